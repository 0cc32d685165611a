#pragma once

// Internal to this folder: the UNO side of ExcelAccess, shared by its workbook and its
// formatting halves.

#include "CellText.h"
#include "ExcelAccess.h"
#include "OfficeProcess.h"
#include "ThrowException.h"
#include "UnoText.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <exception>
#include <string>
#include <vector>

namespace css = com::sun::star;

// The office's exception (or the watchdog's verdict) as a program exception of type 17,
// traced and thrown. Call only inside a catch block of a css::uno::Exception.
[[noreturn]] void RaiseCaughtUnoFailure(const char* operation, bool timedOut);
// A failure found on our side of the bridge, as a program exception of type 17.
[[noreturn]] void RaiseExcelFailure(const char* operation, const std::string& text);
// A trace line for a failure that is no program exception.
void TraceExcelFailure(const char* operation, const std::string& text);

// Runs body under the watchdog and turns every failure into false; the program exception that
// carries the cause has been traced by then.
template <class Body>
bool RunGuarded(const char* operation, Body&& body) noexcept
{
    try {
        OfficeCall call;
        try {
            body();
            return true;
        } catch (const css::uno::Exception&) {
            RaiseCaughtUnoFailure(operation, call.TimedOut());
        }
    } catch (const ThrowException&) {
        // Traced where it was raised.
    } catch (const std::exception& e) {
        TraceExcelFailure(operation, e.what());
    } catch (...) {
        TraceExcelFailure(operation, "unknown failure");
    }
    return false;
}

struct ExcelAccess::Impl {
    explicit Impl(ExcelAccess& owner) : owner(owner) {}

    ExcelAccess& owner;
    unsigned generation = 0;
    css::uno::Reference<css::lang::XComponent> document;
    css::uno::Reference<css::sheet::XSpreadsheetDocument> workbook;
    css::uno::Reference<css::sheet::XSpreadsheets> worksheets;
    css::uno::Reference<css::sheet::XSpreadsheet> currentSheet;
    std::string revision;
    std::string path;
    CellDate nullDate{1899, 12, 30};
    sal_Int32 dateFormatKey = -1;
    int heightHolds = 0;
    // False when the loaded package surely has no number format that keeps a typed number as text;
    // nothing the program does to a workbook adds one (written dates get a date format).
    bool textFormats = true;
    // The whole area of sheetOfArea, kept while it stays the current sheet and no sheet is deleted
    // before it: asking again costs two round trips per range.
    css::uno::Reference<css::sheet::XSpreadsheet> sheetOfArea;
    css::table::CellRangeAddress sheetArea;
    css::uno::Reference<css::sheet::XSpreadsheet> sheetOfMovement;
    css::uno::Reference<css::sheet::XCellRangeMovement> movement;

    // Turns the office's measuring of row heights off for the first hold and on again after the
    // last. An office without the setting measures as before.
    void HoldRowHeights(bool hold);

    // Raises when no workbook is held or its office has gone.
    void RequireWorkbook(const char* operation) const;
    void ReleaseAll();

    // The cells an address names on the current sheet (a "Sheet!" prefix selects that sheet
    // first, as SelectSheet does). Raises when no sheet is current or the address does not parse.
    struct Target {
        css::uno::Reference<css::sheet::XSpreadsheet> sheet;
        std::vector<css::table::CellRangeAddress> areas;       // never empty
        std::vector<ExcelArea> parsed;                         // the same areas as written
        css::uno::Reference<css::table::XCellRange> first;     // the first area
        css::uno::Reference<css::beans::XPropertySet> cells;   // every area, for formatting
    };
    // What of the target a caller needs besides the areas: the first area as a range (values and
    // lines), or also every area's cells (formats). Each costs a round trip to the office.
    enum class Reach { Areas, Range, Cells };
    Target GetRange(const char* operation, const std::string& address, Reach reach = Reach::Cells);
    // The current sheet's row and column movements, asked for once while it stays current.
    const css::uno::Reference<css::sheet::XCellRangeMovement>& Movement();

    // Makes sheet the view's active sheet with "A1" selected, so a stored file opens there; nothing
    // for a workbook without a view (Save puts the first sheet and "A1" into the stored package).
    void ActivateWithA1(const css::uno::Reference<css::sheet::XSpreadsheet>& sheet);
    // A container of many areas of one sheet, as one property set.
    css::uno::Reference<css::beans::XPropertySet>
    CellsOf(const std::vector<css::table::CellRangeAddress>& areas, bool merge);
};
