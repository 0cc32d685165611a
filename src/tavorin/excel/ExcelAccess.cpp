/*
 * Opens a spreadsheet through the office's UNO interface, reads and writes blocks of cells as
 * texts, and saves the workbook. Open fills the shared state in Impl: document, sheets, current
 * sheet, null date and the generation of the office process. Calls that take an address go through
 * GetRange, which turns it into areas of the current sheet and may switch that sheet first. Office
 * work runs inside RunGuarded, so a step inside gives up by raising. Close drops the shared state,
 * and a new Open begins with it. Save moves to the first sheet before storing and afterwards puts
 * back the revision that was read before loading.
 */
#include "ExcelAccessImpl.h"

#include "Log.h"
#include "OfficeSession.h"
#include "OfficeUrl.h"
#include "WorkbookLock.h"
#include "WorkbookPackage.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/document/XViewDataSupplier.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellDeleteMode.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/util/Date.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// The generic failure code that the program exception shows for office failures.
constexpr unsigned kOfficeFailure = 0x80004005u;

// The name has to be plain ASCII, since createFromAscii does no decoding.
css::beans::PropertyValue Property(const char* name, const Any& value)
{
    css::beans::PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// The value of the first property called name; an empty Any when there is none.
Any ValueNamed(const Sequence<css::beans::PropertyValue>& properties, const char* name)
{
    for (const css::beans::PropertyValue& p : properties)
        if (p.Name.equalsAscii(name))
            return p.Value;
    // Extracting from an empty Any with >>= fails and leaves the target as it was, so callers
    // chain the two without testing for a missing property first.
    return Any();
}

// The filter the office's own type detection picks for the file at url; empty when it finds none.
rtl::OUString DetectedFilter(const OfficeProcess::Connection& office, const rtl::OUString& url)
{
    // Detection works in two steps: the descriptor may come back with a filter already in it, and
    // otherwise the detected type is looked up for its preferred filter.
    const Reference<css::document::XTypeDetection> detection(
        office.context->getServiceManager()->createInstanceWithContext("com.sun.star.document.TypeDetection",
                                                                       office.context),
        UNO_QUERY_THROW);
    Sequence<css::beans::PropertyValue> descriptor(1);
    descriptor.getArray()[0] = Property("URL", Any(url));
    // The descriptor goes in with the URL and comes back with what detection added, which is why
    // the filter is searched in it afterwards. The true allows a look into the file's content, not
    // just at its name.
    const rtl::OUString type = detection->queryTypeByDescriptor(descriptor, true);
    rtl::OUString filter;
    ValueNamed(descriptor, "FilterName") >>= filter;
    // An empty type must not go further: getByName throws for a name it does not know.
    if (!filter.isEmpty() || type.isEmpty())
        return filter;
    // The detection service is also the container of the known types, so the same object is asked
    // under its other interface.
    const Reference<css::container::XNameAccess> types(detection, UNO_QUERY_THROW);
    Sequence<css::beans::PropertyValue> typeProperties;
    if (types->getByName(type) >>= typeProperties)
        ValueNamed(typeProperties, "PreferredFilter") >>= filter;
    return filter;
}

// The spreadsheet at url as a document without a frame or view; empty when the office's detection
// gives no filter for it or it does not load so.
Reference<css::lang::XComponent> LoadModelOnly(const OfficeProcess::Connection& office, const rtl::OUString& url,
                                               const Sequence<css::beans::PropertyValue>& options)
{
    // The filter must be known beforehand because the document is created first and then told to
    // load itself, with no frame loader choosing a filter for it.
    const rtl::OUString filter = DetectedFilter(office, url);
    if (filter.isEmpty())
        return {};
    const Reference<css::frame::XLoadable> loadable(
        office.context->getServiceManager()->createInstanceWithContext("com.sun.star.sheet.SpreadsheetDocument",
                                                                       office.context),
        UNO_QUERY_THROW);
    // The caller's options are kept and two are added behind them: with 5 options the sequence
    // grows to 7, URL goes to index 5 and FilterName to index 6.
    Sequence<css::beans::PropertyValue> args(options);
    args.realloc(options.getLength() + 2);
    args.getArray()[options.getLength()] = Property("URL", Any(url));
    args.getArray()[options.getLength() + 1] = Property("FilterName", Any(filter));
    try {
        // A failure here is traced and not passed on, so that Open can still load the file in the
        // ordinary way.
        loadable->load(args);
    } catch (const css::uno::Exception&) {
        TraceExcelFailure("Open", "loading without a view failed: " + DescribeCaughtUnoException());
        // The document object exists even though its loading failed, so it is closed before the
        // reference is dropped; a failure of that close changes nothing for the caller.
        const Reference<css::util::XCloseable> closeable(loadable, UNO_QUERY);
        try {
            if (closeable.is())
                closeable->close(true);
        } catch (const css::uno::Exception&) {
        }
        return {};
    }
    return Reference<css::lang::XComponent>(loadable, UNO_QUERY_THROW);
}

// The sheet a workbook without a view was stored with as its active one; empty when it tells none.
Reference<css::sheet::XSpreadsheet> StoredActiveSheet(const Reference<css::lang::XComponent>& document,
                                                      const Reference<css::sheet::XSpreadsheets>& sheets)
{
    // Without a controller the active sheet can be learned only from the view settings kept with
    // the document. The first view is taken, and its ActiveTable entry holds a sheet name.
    const Reference<css::document::XViewDataSupplier> supplier(document, UNO_QUERY);
    const Reference<css::container::XIndexAccess> views = supplier.is() ? supplier->getViewData() : nullptr;
    Sequence<css::beans::PropertyValue> view;
    rtl::OUString name;
    // The tests run from left to right and each relies on the one before. The final hasByName
    // keeps a name that matches no sheet from making getByName throw.
    if (!views.is() || views->getCount() == 0 || !(views->getByIndex(0) >>= view) ||
        !(ValueNamed(view, "ActiveTable") >>= name) || !sheets->hasByName(name))
        return {};
    return Reference<css::sheet::XSpreadsheet>(sheets->getByName(name), UNO_QUERY);
}

// What a cell's number format makes of its value: the office hands dates and booleans over as
// plain numbers, and a text format keeps typed numbers as text.
enum class ValueKind : unsigned char { Plain, Date, Boolean, Text };

} // namespace

// DescribeCaughtUnoException is handed no exception object, so call this from inside the catch
// block. With timedOut set the text names the time limit instead and the caught exception is not
// described.
void RaiseCaughtUnoFailure(const char* operation, bool timedOut)
{
    const std::string cause =
        timedOut ? "the office did not answer within " + std::to_string(GetOfficeCallTimeout().count()) +
                       " ms and was ended"
                 : DescribeCaughtUnoException();
    ThrowInternalError(ThrowException(__FILE__, __LINE__), kOfficeFailure, std::string(operation) + ": " + cause);
}

// For failures this code finds itself, with no UNO exception behind them. Callers go on as if it
// does not return: GetRange uses currentSheet right after the test that raises here.
void RaiseExcelFailure(const char* operation, const std::string& text)
{
    ThrowInternalError(ThrowException(__FILE__, __LINE__), kOfficeFailure, std::string(operation) + ": " + text);
}

// Writes to the log and lets the caller continue, for failures that have a fallback.
void TraceExcelFailure(const char* operation, const std::string& text)
{
    Log log("ExcelAccess", false, false);
    log.WriteString(std::string(operation) + ": " + text);
}

// ---------------------------------------------------------------------------------------------
// Impl

void ExcelAccess::Impl::RequireWorkbook(const char* operation) const
{
    // Two separate conditions are tested. The workbook reference stays set when the office process
    // ends, so a reference alone does not show that there is still something to call; the
    // generation noted by Open tells whether that same process is running.
    if (!workbook.is())
        RaiseExcelFailure(operation, "no workbook is open");
    if (!OfficeProcess::Instance().IsRunning(generation))
        RaiseExcelFailure(operation, "the office that held the workbook has ended");
}

// Holds are counted so they can be nested, and only the outermost pair reaches the office. Taking
// two holds goes 0 to 1 (switch off) and 1 to 2 (nothing); releasing them goes 2 to 1 (nothing)
// and 1 to 0 (switch on). A release at 0 does nothing and does not take the count below zero.
void ExcelAccess::Impl::HoldRowHeights(bool hold)
{
    // A workbook closed meanwhile took its holds with it.
    if (hold ? heightHolds++ > 0 : heightHolds == 0 || --heightHolds > 0)
        return;
    // The count has already changed by now, so holds taken with no document open still pair up.
    if (!document.is())
        return;
    RunGuarded("HoldRowHeights", [&] {
        RequireWorkbook("HoldRowHeights");
        const Reference<css::beans::XPropertySet> settings(document, UNO_QUERY);
        if (!settings.is())
            return;
        try {
            // The property says whether adjusting is enabled, hence the inverted value. An office
            // that does not know it goes on adjusting heights, and the hold then has no effect.
            settings->setPropertyValue("IsAdjustHeightEnabled", Any(!hold));
        } catch (const css::beans::UnknownPropertyException&) {
        }
    });
}

// Drops the references and resets what was learned about the workbook, without closing anything in
// the office; Close keeps its own reference for that. The path and the revision are left as they
// are.
void ExcelAccess::Impl::ReleaseAll()
{
    heightHolds = 0;
    sheetOfArea.clear();
    sheetOfMovement.clear();
    movement.clear();
    currentSheet.clear();
    worksheets.clear();
    workbook.clear();
    document.clear();
    // Format keys belong to one document's format table, so a key found for this workbook must not
    // be used in the next. A negative value means not looked up yet.
    dateFormatKey = -1;
    // True is the careful default: WriteValues then asks for the cell formats instead of assuming
    // that none is a text format.
    textFormats = true;
}

// Shows the sheet in the view and puts the selection on A1. A workbook loaded without a view has
// no controller; both queries then give empty references and nothing happens, while currentSheet
// still serves the other methods.
void ExcelAccess::Impl::ActivateWithA1(const Reference<css::sheet::XSpreadsheet>& sheet)
{
    const Reference<css::frame::XModel> model(document, UNO_QUERY);
    if (!model.is())
        return;
    const Reference<css::frame::XController> controller = model->getCurrentController();
    const Reference<css::sheet::XSpreadsheetView> view(controller, UNO_QUERY);
    if (view.is())
        view->setActiveSheet(sheet);
    const Reference<css::view::XSelectionSupplier> selection(controller, UNO_QUERY);
    if (selection.is())
        selection->select(Any(sheet->getCellRangeByName("A1")));
}

// Gathers several areas into one object with cell properties, so that a property set on it reaches
// them all in one call. With merge the container may join areas that touch or overlap; without it
// they stay as given.
Reference<css::beans::XPropertySet>
ExcelAccess::Impl::CellsOf(const std::vector<css::table::CellRangeAddress>& areas, bool merge)
{
    const Reference<css::lang::XMultiServiceFactory> factory(document, UNO_QUERY_THROW);
    const Reference<css::sheet::XSheetCellRangeContainer> container(
        factory->createInstance("com.sun.star.sheet.SheetCellRanges"), UNO_QUERY_THROW);
    Sequence<css::table::CellRangeAddress> addresses(static_cast<sal_Int32>(areas.size()));
    std::copy(areas.begin(), areas.end(), addresses.getArray());
    container->addRangeAddresses(addresses, merge);
    return Reference<css::beans::XPropertySet>(container, UNO_QUERY_THROW);
}

// Resolves an address in stages and stops at what reach asks for: Areas gives the parsed and
// numeric addresses, Range adds the cell range of the first area, and beyond that cells covers all
// the areas. A sheet name in the address changes the current sheet, and that stays so for later
// calls whose address names none.
ExcelAccess::Impl::Target ExcelAccess::Impl::GetRange(const char* operation, const std::string& address, Reach reach)
{
    std::string sheetName, areaText;
    if (SplitSheetPrefix(address, sheetName, areaText))
        owner.SelectSheet(sheetName); // a missing sheet leaves none current, which fails below
    if (!currentSheet.is())
        RaiseExcelFailure(operation, "no current sheet for \"" + address + "\"");
    // Comes before the first call to the sheet below, so an ended office is reported as such.
    RequireWorkbook(operation);
    Target target;
    // The code below and the callers take the front of the area list, so a successful parse has to
    // yield at least one area.
    if (!ParseAreaList(areaText, target.parsed))
        RaiseExcelFailure(operation, "the address \"" + address + "\" does not parse");
    target.sheet = currentSheet;
    // The extent of the whole sheet is asked for once and reused as long as the same sheet is
    // current. Code that moves sheets to another index must clear sheetOfArea, because sheetArea
    // also holds the index.
    if (sheetOfArea.get() != currentSheet.get()) {
        const Reference<css::sheet::XCellRangeAddressable> whole(currentSheet, UNO_QUERY_THROW);
        sheetArea = whole->getRangeAddress();
        sheetOfArea = currentSheet;
    }
    for (const ExcelArea& area : target.parsed) {
        // Whole rows and columns are stretched to the sheet's own limits. An area with wholeRows,
        // top 2 and bottom 4 becomes rows 2 to 4 from column 0 to the last column of the sheet.
        css::table::CellRangeAddress a;
        a.Sheet = sheetArea.Sheet;
        a.StartColumn = area.wholeRows ? 0 : area.left;
        a.EndColumn = area.wholeRows ? sheetArea.EndColumn : area.right;
        a.StartRow = area.wholeColumns ? 0 : area.top;
        a.EndRow = area.wholeColumns ? sheetArea.EndRow : area.bottom;
        // An end that was taken from sheetArea passes by itself, so this test bears on the ends
        // that were written in the address.
        if (a.EndColumn > sheetArea.EndColumn || a.EndRow > sheetArea.EndRow)
            RaiseExcelFailure(operation, "the address \"" + address + "\" lies outside the sheet");
        target.areas.push_back(a);
    }
    // No range object has been asked for so far, which keeps this reach cheap; first and cells
    // stay empty.
    if (reach == Reach::Areas)
        return target;
    // Only the first area gets a range here, however many the address lists.
    const css::table::CellRangeAddress& a = target.areas.front();
    target.first = currentSheet->getCellRangeByPosition(a.StartColumn, a.StartRow, a.EndColumn, a.EndRow);
    if (reach == Reach::Range)
        return target;
    // A single range has cell properties itself, so the container is needed only for several
    // areas. They are not merged, which keeps them as the address listed them.
    if (target.areas.size() == 1)
        target.cells.set(target.first, UNO_QUERY_THROW);
    else
        target.cells = CellsOf(target.areas, false);
    return target;
}

// Keeps the movement interface of the current sheet, so that repeated deletions query it once.
// Call it after GetRange, which makes sure that there is a current sheet.
const Reference<css::sheet::XCellRangeMovement>& ExcelAccess::Impl::Movement()
{
    if (sheetOfMovement.get() != currentSheet.get()) {
        movement.set(currentSheet, UNO_QUERY_THROW);
        sheetOfMovement = currentSheet;
    }
    return movement;
}

// ---------------------------------------------------------------------------------------------
// Workbook

ExcelAccess::ExcelAccess() : m_impl(std::make_unique<Impl>(*this)) {}

// The body runs before the members are destroyed, so m_impl is still there for Close. Its result
// is dropped, as a destructor has nobody to give it to.
ExcelAccess::~ExcelAccess()
{
    Close();
}

// Gives the revision that Open read from the file and that Save puts back. It is a reference into
// m_impl, so a later Open changes what it shows.
const std::string& ExcelAccess::GetRevisionText() const
{
    return m_impl->revision;
}

// Set by Open as soon as the file is known to exist and kept after Close. Like the revision it is
// a reference to a member, not a copy.
const std::string& ExcelAccess::GetPath() const
{
    return m_impl->path;
}

// Closes the workbook held so far and opens nothing if that fails. The order inside matters: the
// facts read from the file come first, then the load, and the document is recorded before anything
// that may raise, so that a later Close finds it.
bool ExcelAccess::Open(const std::string& path, Loading loading)
{
    Log log("ExcelAccess::Open", false, true);
    log.WriteString(path);
    if (!Close())
        return false;
    Impl& m = *m_impl;
    return RunGuarded("Open", [&] {
        // With the error code this overload does not throw on a path that cannot be examined; it
        // answers false and the path is reported as not found.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            THROW_ERROR(ERRTYPE_FILE_NOT_FOUND, path.c_str());
        // These three are asked of the file before the office loads it. Revision and text formats
        // wait in locals and are stored as the last step, so until then textFormats keeps the
        // default that ReleaseAll gave it.
        const std::string revision = ReadWorkbookRevision(path);
        const bool textFormats = MayHoldTextFormat(path);
        const bool readOnly = IsLockedByAnotherUser(path);
        m.path = path;
        const OfficeProcess::Connection office = OfficeProcess::Instance().Connect();
        const Reference<css::frame::XComponentLoader> loader(office.desktop, UNO_QUERY_THROW);
        // A chosen workbook must never run its macros or refresh its links; a template is opened
        // as the file itself so that Save stores it in place.
        Sequence<css::beans::PropertyValue> args(5);
        args.getArray()[0] = Property("Hidden", Any(true));
        args.getArray()[1] = Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE));
        args.getArray()[2] = Property("UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE));
        args.getArray()[3] = Property("AsTemplate", Any(false));
        args.getArray()[4] = Property("ReadOnly", Any(readOnly));
        const rtl::OUString url = ToOUString(FileUrlFromPath(path));
        Reference<css::lang::XComponent> component;
        // Loading without a view is an attempt: an empty result leads to the ordinary hidden load
        // below, which is also the way for the other loading mode.
        if (loading == Loading::ModelOnly)
            component = LoadModelOnly(office, url, args);
        if (!component.is())
            component = loader->loadComponentFromURL(url, "_blank", 0, args);
        if (!component.is())
            RaiseExcelFailure("Open", "the office could not load " + path);
        // Document and generation are stored together and before the type test, because Close
        // needs both to shut down a document that turns out not to be a spreadsheet.
        m.document = component;
        m.generation = office.generation;
        // A plain query gives an empty reference for other document types, where UNO_QUERY_THROW
        // would raise with a less telling message.
        m.workbook.set(component, UNO_QUERY);
        if (!m.workbook.is()) {
            Close();
            RaiseExcelFailure("Open", path + " is no spreadsheet");
        }
        m.worksheets = m.workbook->getSheets();
        // Nothing is ever undone in a workbook the program fills: without the undo copies each
        // write, deletion and format costs the office less. An office without the setting keeps
        // its undo.
        const Reference<css::beans::XPropertySet> settings(component, UNO_QUERY);
        if (settings.is()) {
            try {
                settings->setPropertyValue("IsUndoEnabled", Any(false));
            } catch (const css::uno::Exception&) {
            }
            // A loaded workbook has no table of the characters a line may not start or end with, so
            // the office looks the locale's defaults up afresh for every cell it measures (a tenth
            // of a millisecond each for Japanese text). Asking for the table gives the workbook an
            // empty one, which keeps those defaults once found: the same line breaks, measured once.
            try {
                settings->getPropertyValue("ForbiddenCharacters");
            } catch (const css::uno::Exception&) {
            }
        }

        // Date cells are day counts from the workbook's null date, which differs between
        // workbooks, so it is read from this one. ReadValues and WriteValues both convert with it
        // and would shift dates if it were wrong.
        const Reference<css::util::XNumberFormatsSupplier> formats(component, UNO_QUERY_THROW);
        css::util::Date nullDate;
        if (formats->getNumberFormatSettings()->getPropertyValue("NullDate") >>= nullDate)
            m.nullDate = CellDate{nullDate.Year, nullDate.Month, nullDate.Day};

        // The current sheet is found in three ways, in this order: the one active in the view, the
        // one stored in the view settings when there is no view, and the first sheet when neither
        // gives one.
        const Reference<css::frame::XModel> model(component, UNO_QUERY_THROW);
        const Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
        if (view.is())
            m.currentSheet = view->getActiveSheet();
        else
            m.currentSheet = StoredActiveSheet(component, m.worksheets);
        if (!m.currentSheet.is()) {
            const Reference<css::container::XIndexAccess> sheets(m.worksheets, UNO_QUERY_THROW);
            m.currentSheet.set(sheets->getByIndex(0), UNO_QUERY_THROW);
        }
        m.revision = revision;
        m.textFormats = textFormats;
    });
}

// Holds row height adjustment for as long as the object lives. It keeps a reference, so the
// ExcelAccess must outlive it.
ExcelAccess::RowHeightsHeld::RowHeightsHeld(ExcelAccess& excel) : m_excel(excel)
{
    m_excel.m_impl->HoldRowHeights(true);
}

// If the workbook was closed meanwhile, the count is already 0 and this release does nothing.
ExcelAccess::RowHeightsHeld::~RowHeightsHeld()
{
    m_excel.m_impl->HoldRowHeights(false);
}

// Drops the shared state first and then closes through a local reference. Even when the office
// refuses to close and the result is false, the object no longer holds the workbook and a second
// Close succeeds.
bool ExcelAccess::Close()
{
    Impl& m = *m_impl;
    // The reset is needed here too, as holds may have been counted with no document open.
    if (!m.document.is()) {
        m.ReleaseAll();
        return true;
    }
    // Both values are copied before ReleaseAll, which clears the document reference.
    const Reference<css::lang::XComponent> document = m.document;
    const unsigned generation = m.generation;
    m.ReleaseAll();
    // A workbook whose office has gone went with it: nothing is left to close.
    if (!OfficeProcess::Instance().IsRunning(generation))
        return true;
    return RunGuarded("Close", [&] {
        const Reference<css::util::XCloseable> closeable(document, UNO_QUERY);
        // Passing true hands over ownership: if someone vetoes the close, that party has to close
        // the document later. Components that cannot be closed in this way are disposed of.
        if (closeable.is())
            closeable->close(true);
        else
            document->dispose();
    });
}

// Stores the workbook in place with its first sheet active and A1 selected where there is a view.
// The first sheet also stays the current one afterwards, so a later address without a sheet name
// refers to it. With no workbook open SelectFirstSheet merely returns false, and RequireWorkbook
// reports the failure.
bool ExcelAccess::Save()
{
    Log log("ExcelAccess::Save", false, true);
    SelectFirstSheet();
    Impl& m = *m_impl;
    return RunGuarded("Save", [&] {
        m.RequireWorkbook("Save");
        const Reference<css::frame::XStorable> storable(m.document, UNO_QUERY_THROW);
        // The file has to be stored before FinishStoredWorkbook works on it, since a later store
        // would count the revision up again.
        storable->store();
        // The office counts every store into the revision; ours must leave it as it was.
        if (!FinishStoredWorkbook(m.path, m.revision))
            RaiseExcelFailure("Save", "cannot put the revision and the active sheet of " + m.path + " back");
    });
}

// Makes the named sheet current and shows it. An empty name or a missing workbook returns false
// and leaves the current sheet alone, but once the lookup starts a failure leaves none current, so
// that later calls cannot write to the previous sheet by mistake.
bool ExcelAccess::SelectSheet(const std::string& name)
{
    Impl& m = *m_impl;
    if (name.empty() || !m.worksheets.is())
        return false;
    m.currentSheet.clear();
    return RunGuarded("SelectSheet", [&] {
        m.RequireWorkbook("SelectSheet");
        // getByName throws for an unknown name, which ends the block before currentSheet is set.
        const Reference<css::sheet::XSpreadsheet> sheet(m.worksheets->getByName(ToOUString(name)), UNO_QUERY_THROW);
        m.currentSheet = sheet;
        m.ActivateWithA1(sheet);
    });
}

// Takes the sheet by position, so no name is needed. As in SelectSheet, the old current sheet is
// given up before the lookup.
bool ExcelAccess::SelectFirstSheet()
{
    Impl& m = *m_impl;
    if (!m.worksheets.is())
        return false;
    m.currentSheet.clear();
    return RunGuarded("SelectFirstSheet", [&] {
        m.RequireWorkbook("SelectFirstSheet");
        const Reference<css::container::XIndexAccess> sheets(m.worksheets, UNO_QUERY_THROW);
        const Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
        m.currentSheet = sheet;
        m.ActivateWithA1(sheet);
    });
}

// False means either that there is no such sheet or that the question failed; the two cannot be
// told apart here. RunGuarded stands on the left of && because it has to run before has is read.
bool ExcelAccess::HasSheet(const std::string& name)
{
    Impl& m = *m_impl;
    if (name.empty() || !m.worksheets.is())
        return false;
    bool has = false;
    return RunGuarded("HasSheet", [&] {
        m.RequireWorkbook("HasSheet");
        has = m.worksheets->hasByName(ToOUString(name));
    }) && has;
}

// An unknown name makes removeByName throw, so it counts as a failure and not as already deleted.
bool ExcelAccess::DeleteSheet(const std::string& name)
{
    Impl& m = *m_impl;
    if (name.empty() || !m.worksheets.is())
        return false;
    return RunGuarded("DeleteSheet", [&] {
        m.RequireWorkbook("DeleteSheet");
        // The sheets after it move to a lower index.
        m.sheetOfArea.clear();
        // With the cache empty the next GetRange asks for the extent again. Otherwise a sheet
        // cached at index 3 would still be addressed as 3 after the removal of sheet 1 had moved
        // it to 2.
        m.worksheets->removeByName(ToOUString(name));
    });
}

// ---------------------------------------------------------------------------------------------
// Blocks

namespace {

// The kind of every cell of a block, row by row. Cells sharing one format come as one group, so
// this costs a call per format, not per cell.
std::vector<ValueKind> ValueKinds(const Reference<css::lang::XComponent>& document,
                                  const Reference<css::table::XCellRange>& range,
                                  const css::table::CellRangeAddress& block)
{
    // Both ends belong to the block, hence the + 1: columns 2 to 4 are 3 columns.
    const sal_Int32 columns = block.EndColumn - block.StartColumn + 1;
    const sal_Int32 rows = block.EndRow - block.StartRow + 1;
    std::vector<ValueKind> kinds(static_cast<size_t>(columns) * static_cast<size_t>(rows), ValueKind::Plain);

    const Reference<css::util::XNumberFormatsSupplier> supplier(document, UNO_QUERY_THROW);
    const Reference<css::util::XNumberFormats> formats = supplier->getNumberFormats();
    std::map<sal_Int32, ValueKind> kindOfKey;
    // Looks a format key up once and remembers its kind, as several groups may share a number
    // format while differing in other attributes.
    const auto kindOf = [&](sal_Int32 key) {
        auto found = kindOfKey.find(key);
        if (found == kindOfKey.end()) {
            // Stays 0 when the format or its type cannot be had, which matches none of the tests
            // below and gives Plain.
            sal_Int16 type = 0;
            const Reference<css::beans::XPropertySet> format = formats->getByKey(key);
            if (format.is())
                format->getPropertyValue("Type") >>= type;
            ValueKind kind = ValueKind::Plain;
            // The type is a set of bits, so it is tested with masks and the first match wins. A
            // format with only a time counts as Date too.
            if (type & (css::util::NumberFormat::DATE | css::util::NumberFormat::TIME))
                kind = ValueKind::Date;
            else if (type & css::util::NumberFormat::LOGICAL)
                kind = ValueKind::Boolean;
            else if (type & css::util::NumberFormat::TEXT)
                kind = ValueKind::Text;
            found = kindOfKey.emplace(key, kind).first;
        }
        return found->second;
    };
    // Mostly the whole block has one number format, which one question tells; the format groups
    // are asked for one by one only when it has several.
    const Reference<css::beans::XPropertyState> state(range, UNO_QUERY_THROW);
    // Ambiguous means that the cells differ in this property. In the other states one value holds
    // for the whole range and can be read from it directly.
    if (state->getPropertyState("NumberFormat") != css::beans::PropertyState_AMBIGUOUS_VALUE) {
        const Reference<css::beans::XPropertySet> props(range, UNO_QUERY_THROW);
        sal_Int32 key = 0;
        props->getPropertyValue("NumberFormat") >>= key;
        std::fill(kinds.begin(), kinds.end(), kindOf(key));
        return kinds;
    }
    // The groups are formed by all the cell attributes, not just the number format, and each may
    // consist of several separate ranges.
    const Reference<css::sheet::XUniqueCellFormatRangesSupplier> unique(range, UNO_QUERY_THROW);
    const Reference<css::container::XIndexAccess> groups = unique->getUniqueCellFormatRanges();
    for (sal_Int32 g = 0; g < groups->getCount(); ++g) {
        const Reference<css::sheet::XSheetCellRanges> group(groups->getByIndex(g), UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> props(group, UNO_QUERY_THROW);
        sal_Int32 key = 0;
        props->getPropertyValue("NumberFormat") >>= key;
        const ValueKind kind = kindOf(key);
        // The vector was filled with Plain at the start, so such groups need no visit to their
        // cells.
        if (kind == ValueKind::Plain)
            continue;
        for (const css::table::CellRangeAddress& a : group->getRangeAddresses()) {
            // Limits the group's range to the block, so that the index stays inside the vector. In
            // a block of 3 columns starting at row 4, column 2, the cell at row 5, column 4 has
            // the index 1 * 3 + 2 = 5.
            for (sal_Int32 r = std::max(a.StartRow, block.StartRow); r <= std::min(a.EndRow, block.EndRow); ++r) {
                for (sal_Int32 c = std::max(a.StartColumn, block.StartColumn);
                     c <= std::min(a.EndColumn, block.EndColumn); ++c)
                    kinds[static_cast<size_t>(r - block.StartRow) * static_cast<size_t>(columns) +
                          static_cast<size_t>(c - block.StartColumn)] = kind;
            }
        }
    }
    return kinds;
}

// The kinds of the cells of block (row by row), asked of the office only over the cells of within,
// a part of block: the cells that need them. The others read Plain.
std::vector<ValueKind> ValueKindsWithin(const Reference<css::lang::XComponent>& document,
                                        const Reference<css::sheet::XSpreadsheet>& sheet,
                                        const css::table::CellRangeAddress& block,
                                        const css::table::CellRangeAddress& within)
{
    // The part must lie inside block, because the copy below computes offsets from the start of
    // block without checking them.
    const Reference<css::table::XCellRange> range =
        sheet->getCellRangeByPosition(within.StartColumn, within.StartRow, within.EndColumn, within.EndRow);
    const std::vector<ValueKind> inner = ValueKinds(document, range, within);
    const size_t columns = static_cast<size_t>(block.EndColumn - block.StartColumn + 1);
    const size_t innerColumns = static_cast<size_t>(within.EndColumn - within.StartColumn + 1);
    std::vector<ValueKind> kinds(columns * static_cast<size_t>(block.EndRow - block.StartRow + 1), ValueKind::Plain);
    // Copies each row of the small grid to its place in the large one. With block columns 1 to 5
    // and within columns 3 to 4, two kinds per row are copied to offset 2 of a row that is 5 wide.
    for (sal_Int32 r = within.StartRow; r <= within.EndRow; ++r)
        std::copy_n(inner.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r - within.StartRow) * innerColumns),
                    innerColumns,
                    kinds.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r - block.StartRow) * columns +
                                                                static_cast<size_t>(within.StartColumn - block.StartColumn)));
    return kinds;
}

// Grows the part of block that covers the cells seen so far (at column c, row r of block).
void Cover(css::table::CellRangeAddress& part, bool& any, const css::table::CellRangeAddress& block, sal_Int32 r,
           sal_Int32 c)
{
    // The arguments r and c count from the corner of block, while part holds sheet positions. For
    // a block starting at row 10, column 2, the cell r 1, c 3 gives row 11, column 5; adding r 4,
    // c 0 widens the part to rows 11 to 14 and columns 2 to 5.
    const sal_Int32 row = block.StartRow + r;
    const sal_Int32 column = block.StartColumn + c;
    // The first cell sets the part outright: a default address starts at row 0 and column 0, and
    // taking the minimum with it would stretch the part to the sheet's corner.
    if (!any) {
        part = css::table::CellRangeAddress(block.Sheet, column, row, column, row);
        any = true;
        return;
    }
    part.StartColumn = std::min(part.StartColumn, column);
    part.EndColumn = std::max(part.EndColumn, column);
    part.StartRow = std::min(part.StartRow, row);
    part.EndRow = std::max(part.EndRow, row);
}

// Finds or creates the format once per workbook and keeps its key until ReleaseAll.
sal_Int32 DateFormatKey(ExcelAccess::Impl& m)
{
    if (m.dateFormatKey >= 0)
        return m.dateFormatKey;
    // The format the spreadsheet gives a typed "2024/4/8" in a Japanese locale.
    const Reference<css::util::XNumberFormatsSupplier> supplier(m.document, UNO_QUERY_THROW);
    const Reference<css::util::XNumberFormats> formats = supplier->getNumberFormats();
    const css::lang::Locale japanese("ja", "JP", "");
    const rtl::OUString code("YYYY/M/D");
    // A negative key means that the document has no such format yet. It is asked first because
    // addNew raises for a format that already exists.
    sal_Int32 key = formats->queryKey(code, japanese, false);
    if (key < 0)
        key = formats->addNew(code, japanese);
    m.dateFormatKey = key;
    return key;
}

// Written dates keep a date format their cells already have, and get one where they have none.
void FormatWrittenDates(ExcelAccess::Impl& m, const Reference<css::table::XCellRange>& range,
                        const css::table::CellRangeAddress& block, const std::vector<std::pair<sal_Int32, sal_Int32>>& dates)
{
    // Must run after the values are written: the query finds cells that hold a number under a date
    // or time format, so before the write it would judge the old contents.
    const Reference<css::sheet::XCellRangesQuery> query(range, UNO_QUERY_THROW);
    const Reference<css::sheet::XSheetCellRanges> dated = query->queryContentCells(css::sheet::CellFlags::DATETIME);
    const sal_Int32 columns = block.EndColumn - block.StartColumn + 1;
    std::vector<bool> hasDateFormat(static_cast<size_t>(columns) * static_cast<size_t>(block.EndRow - block.StartRow + 1));
    if (dated.is()) {
        for (const css::table::CellRangeAddress& a : dated->getRangeAddresses()) {
            // The ranges come from a query on this very block, so they need no limiting before
            // they are turned into indexes.
            for (sal_Int32 r = a.StartRow; r <= a.EndRow; ++r) {
                for (sal_Int32 c = a.StartColumn; c <= a.EndColumn; ++c)
                    hasDateFormat[static_cast<size_t>(r - block.StartRow) * static_cast<size_t>(columns) +
                                  static_cast<size_t>(c - block.StartColumn)] = true;
            }
        }
    }
    std::vector<css::table::CellRangeAddress> unformatted;
    // The positions in dates count from the corner of the block and are turned into sheet
    // positions here.
    for (const auto& [r, c] : dates) {
        if (hasDateFormat[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)])
            continue;
        css::table::CellRangeAddress a;
        a.Sheet = block.Sheet;
        a.StartColumn = a.EndColumn = block.StartColumn + c;
        a.StartRow = a.EndRow = block.StartRow + r;
        unformatted.push_back(a);
    }
    // The cells are collected one by one, so merging lets neighbours join into larger ranges, and
    // a single call sets the format for all of them.
    if (!unformatted.empty())
        m.CellsOf(unformatted, true)->setPropertyValue("NumberFormat", Any(DateFormatKey(m)));
}

} // namespace

// Reads the first area of the address in one call and turns every cell into a text. Dates and
// booleans arrive as plain numbers, so the formats are asked for afterwards, and just over the
// part of the block that holds numbers. A single cell or a failure gives an empty grid.
TextGrid ExcelAccess::ReadValues(const std::string& address)
{
    Impl& m = *m_impl;
    TextGrid grid;
    const bool read = RunGuarded("ReadValues", [&] {
        const Impl::Target target = m.GetRange("ReadValues", address, Impl::Reach::Range);
        const css::table::CellRangeAddress& block = target.areas.front();
        // One cell is a plain value, not a block.
        if (block.StartColumn == block.EndColumn && block.StartRow == block.EndRow)
            return;
        const Reference<css::sheet::XCellRangeData> data(target.first, UNO_QUERY_THROW);
        // One sequence per row, each cell a string, a double or something else such as an error.
        const Sequence<Sequence<Any>> values = data->getDataArray();
        // Only numbers need their cells' formats: a date or a boolean comes as a number.
        bool anyNumber = false;
        css::table::CellRangeAddress numbers;
        for (sal_Int32 r = 0; r < values.getLength(); ++r)
            for (sal_Int32 c = 0; c < values[r].getLength(); ++c)
                if (values[r][c].getValueTypeClass() == css::uno::TypeClass_DOUBLE)
                    Cover(numbers, anyNumber, block, r, c);
        std::vector<ValueKind> kinds;
        if (anyNumber)
            kinds = ValueKindsWithin(m.document, target.sheet, block, numbers);
        // The width must be that of the block, since kinds is laid out by it.
        const size_t columns = static_cast<size_t>(block.EndColumn - block.StartColumn + 1);
        grid.reserve(static_cast<size_t>(values.getLength()));
        for (sal_Int32 r = 0; r < values.getLength(); ++r) {
            TextRow row;
            row.reserve(static_cast<size_t>(values[r].getLength()));
            for (sal_Int32 c = 0; c < values[r].getLength(); ++c) {
                const Any& value = values[r][c];
                double number = 0;
                rtl::OUString text;
                // A failed extraction leaves the Any untouched, so the value can then be tried as
                // a number.
                if (value >>= text) {
                    row.push_back(TrimCellText(ToUtf8(text)));
                } else if (value.getValueTypeClass() == css::uno::TypeClass_DOUBLE && (value >>= number)) {
                    const size_t at = static_cast<size_t>(r) * columns + static_cast<size_t>(c);
                    // With no number in the block kinds is empty, and the bounds test then stands
                    // for Plain.
                    const ValueKind kind = at < kinds.size() ? kinds[at] : ValueKind::Plain;
                    // With a null date of 1899-12-30, 45390.75 in a date cell reads "2024/04/08",
                    // while the same value in a plain cell reads "45390.750000". A boolean gives
                    // an empty text, not 0 or 1.
                    if (kind == ValueKind::Date)
                        row.push_back(DateCellText(number, m.nullDate));
                    else if (kind == ValueKind::Boolean)
                        row.emplace_back();
                    else
                        row.push_back(NumberCellText(number));
                } else {
                    row.emplace_back(); // errors and anything else
                }
            }
            grid.push_back(std::move(row));
        }
    });
    // A failure may come after some rows were added, and a partial grid could be taken for a
    // complete one.
    if (!read)
        grid.clear();
    return grid;
}

// Writes a grid into the first area of the address in two passes: the first interprets every text
// and notes where numbers and dates occur, the second builds the values to send. In between, the
// formats of just that part are asked for, since a text format overrules the interpretation.
bool ExcelAccess::WriteValues(const std::string& address, const TextGrid& grid)
{
    Impl& m = *m_impl;
    // Tested before the address is looked at, so a current sheet is required even when the address
    // names one.
    if (!m.currentSheet.is())
        return false;
    return RunGuarded("WriteValues", [&] {
        const Impl::Target target = m.GetRange("WriteValues", address, Impl::Reach::Range);
        const css::table::CellRangeAddress& area = target.areas.front();
        // Rows may differ in length; the widest one sets the width of the block.
        size_t widest = 0;
        for (const TextRow& row : grid)
            widest = std::max(widest, row.size());
        // The block is the overlap of grid and area: 5 rows of 4 texts into an area of 3 rows and
        // 10 columns write 3 rows and 4 columns. The cap of 1 << 30 keeps the size within
        // sal_Int32 before the cast.
        const sal_Int32 rows = std::min<sal_Int32>(static_cast<sal_Int32>(std::min<size_t>(grid.size(), 1u << 30)),
                                                   area.EndRow - area.StartRow + 1);
        const sal_Int32 columns = std::min<sal_Int32>(static_cast<sal_Int32>(std::min<size_t>(widest, 1u << 30)),
                                                      area.EndColumn - area.StartColumn + 1);
        // An empty grid, or one with only empty rows, writes nothing and raises no failure.
        if (rows <= 0 || columns <= 0)
            return;
        // Cells of the area beyond the grid are not part of the block and keep their contents.
        css::table::CellRangeAddress block = area;
        block.EndRow = area.StartRow + rows - 1;
        block.EndColumn = area.StartColumn + columns - 1;
        const bool whole = block.EndRow == area.EndRow && block.EndColumn == area.EndColumn;
        const Reference<css::table::XCellRange> range =
            whole ? target.first
                  : target.sheet->getCellRangeByPosition(block.StartColumn, block.StartRow, block.EndColumn, block.EndRow);

        // Each row is kept as long as it was given, so the second pass can tell a missing cell
        // from an empty text.
        std::vector<std::vector<TypedCell>> typedRows(static_cast<size_t>(rows));
        bool anyValue = false;
        css::table::CellRangeAddress valued;
        for (sal_Int32 r = 0; r < rows; ++r) {
            const TextRow& row = grid[static_cast<size_t>(r)];
            for (sal_Int32 c = 0; c < columns && static_cast<size_t>(c) < row.size(); ++c) {
                typedRows[static_cast<size_t>(r)].push_back(InterpretTypedText(row[static_cast<size_t>(c)]));
                // Only cells that would become numbers or dates can be changed by a text format,
                // so literal texts do not widen the part asked about.
                if (typedRows[static_cast<size_t>(r)].back().kind != TypedCell::Kind::Text)
                    Cover(valued, anyValue, block, r, c);
            }
        }
        // A cell formatted as text keeps a typed number as the text it was given. Where the workbook has
        // no such format, every cell would answer Plain: the question is left out.
        std::vector<ValueKind> kinds;
        if (anyValue && m.textFormats)
            kinds = ValueKindsWithin(m.document, target.sheet, block, valued);

        // The array must have exactly as many rows and columns as the range it is set on, so every
        // row is brought to the full width below.
        Sequence<Sequence<Any>> values(rows);
        std::vector<std::pair<sal_Int32, sal_Int32>> dates;
        Sequence<Any>* valueRows = values.getArray();
        for (sal_Int32 r = 0; r < rows; ++r) {
            const std::vector<TypedCell>& row = typedRows[static_cast<size_t>(r)];
            valueRows[r].realloc(columns);
            Any* cells = valueRows[r].getArray();
            for (sal_Int32 c = 0; c < columns; ++c) {
                // Missing cells of a short row are written empty, never as "no value" (#N/A).
                if (static_cast<size_t>(c) >= row.size()) {
                    cells[c] <<= rtl::OUString();
                    continue;
                }
                // A copy, because a text format may change the kind for this cell.
                TypedCell typed = row[static_cast<size_t>(c)];
                const size_t at = static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
                // The text is taken from the grid as it was given, not rebuilt from the number:
                // "12.50" goes into a text cell as those five characters and not as 12.5.
                if (typed.kind != TypedCell::Kind::Text && at < kinds.size() && kinds[at] == ValueKind::Text) {
                    typed.kind = TypedCell::Kind::Text;
                    typed.text = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
                }
                switch (typed.kind) {
                case TypedCell::Kind::Number:
                    cells[c] <<= typed.number;
                    break;
                case TypedCell::Kind::Date:
                    // Goes in as a day count: 2024/4/8 becomes 45390 with a null date of
                    // 1899-12-30. On its own that is just a number, so the position is noted for
                    // formatting after the write.
                    cells[c] <<= static_cast<double>(DateSerial(typed.date, m.nullDate));
                    dates.emplace_back(r, c);
                    break;
                case TypedCell::Kind::Text:
                    // A string set through the data array stays a string, so a text starting with
                    // "=" is not evaluated as a formula.
                    cells[c] <<= ToOUString(typed.text);
                    break;
                }
            }
        }
        const Reference<css::sheet::XCellRangeData> data(range, UNO_QUERY_THROW);
        // One call writes the whole block. The date formats follow it, because FormatWrittenDates
        // looks at the cells as they are now.
        data->setDataArray(values);
        if (!dates.empty())
            FormatWrittenDates(m, range, block, dates);
    });
}

namespace {

// Carries out "AutoFit" or "Delete" on the columns or rows of the first area; further areas of the
// address are not touched. An unknown member is reported after the address is resolved, so a sheet
// named in it has already become current by then.
bool InvokeOnLines(ExcelAccess::Impl& m, const char* operation, const std::string& address,
                   const std::string& member, bool columns)
{
    return RunGuarded(operation, [&] {
        // Fitting needs the range object to reach its columns or rows, while deleting works on the
        // numeric address alone.
        const bool fit = member == "AutoFit";
        const ExcelAccess::Impl::Target target =
            m.GetRange(operation, address, fit ? ExcelAccess::Impl::Reach::Range : ExcelAccess::Impl::Reach::Areas);
        const css::table::CellRangeAddress& area = target.areas.front();
        const ExcelArea& parsed = target.parsed.front();
        if (fit) {
            const Reference<css::table::XColumnRowRange> lines(target.first, UNO_QUERY_THROW);
            // The property is set on the collection of columns or rows, so one call fits all the
            // lines of the range.
            const Reference<css::beans::XPropertySet> props(
                columns ? Reference<css::uno::XInterface>(lines->getColumns()) : lines->getRows(), UNO_QUERY_THROW);
            props->setPropertyValue(rtl::OUString::createFromAscii(columns ? "OptimalWidth" : "OptimalHeight"),
                                    Any(true));
        } else if (member == "Delete") {
            // The parsed area is asked because the numeric one no longer shows whether whole lines
            // were meant. Whole columns or rows are removed as such; for a smaller area just its
            // cells go, and the rest moves left for columns or up for rows.
            const bool whole = columns ? parsed.wholeColumns : parsed.wholeRows;
            const css::sheet::CellDeleteMode mode =
                columns ? (whole ? css::sheet::CellDeleteMode_COLUMNS : css::sheet::CellDeleteMode_LEFT)
                        : (whole ? css::sheet::CellDeleteMode_ROWS : css::sheet::CellDeleteMode_UP);
            // GetRange has settled the current sheet above, so Movement gives the interface of the
            // sheet that area belongs to.
            m.Movement()->removeRange(area, mode);
        } else {
            RaiseExcelFailure(operation, "unknown member \"" + member + "\"");
        }
    });
}

} // namespace

// With "Delete" on an area that is not whole columns, the cells to its right move left.
bool ExcelAccess::InvokeColumns(const std::string& address, const std::string& member)
{
    return InvokeOnLines(*m_impl, "InvokeColumns", address, member, true);
}

// With "Delete" on an area that is not whole rows, the cells below it move up.
bool ExcelAccess::InvokeRows(const std::string& address, const std::string& member)
{
    return InvokeOnLines(*m_impl, "InvokeRows", address, member, false);
}
