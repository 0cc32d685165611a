#pragma once

#include "ColorRef.h"
#include "ExcelAddress.h"
#include "Placeholders.h"
#include "TextGrid.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One spreadsheet workbook loaded in the program's headless office (see OfficeSession.h): open
// it, pick a current sheet, read and write blocks of cell texts, format cells, save it in place.
// The report writers copy a template and open the copy; the importers open what the user chose.
//
// Every operation catches every failure and answers false, an empty grid or a count; the cause
// goes to the trace (a program exception of error type 17 carrying the office's own message).
// An office that died or hung is noticed by the next call, which then fails; the next Open
// starts a new office.
//
// An object belongs to the thread that opened it. Several objects may be open at once; they
// share one office, each with its own document.
class ExcelAccess {
public:
    ExcelAccess();
    virtual ~ExcelAccess(); // closes without saving
    ExcelAccess(const ExcelAccess&) = delete;
    ExcelAccess& operator=(const ExcelAccess&) = delete;

    // How Open loads a workbook. WithView: as the office loads a document for a user, in a hidden
    // window. ModelOnly: the document alone, without a window or view, through the filter the
    // office's own detection picks; nothing is then painted or tracked for a view while the
    // workbook is filled, and no window has to be closed. A file that detection does not give a
    // filter for, or that does not load so, is loaded with a view.
    enum class Loading { WithView, ModelOnly };

    // Loads the workbook hidden, with its macros never run and its links never updated; the
    // active sheet becomes the current sheet. Closes an open workbook first.
    bool Open(const std::string& path, Loading loading = Loading::WithView);
    // Drops the workbook without storing it; true also when none was open.
    bool Close();
    // Stores the workbook in place and in its own format, with the first sheet active and "A1"
    // selected, and the revision it had when it was opened.
    bool Save();
    // "Revision Number" of the workbook file when it was opened; empty when it has none.
    const std::string& GetRevisionText() const;
    // The file the workbook was last opened from; it holds what was loaded until the workbook is saved.
    const std::string& GetPath() const;

    bool SelectSheet(const std::string& name);
    bool SelectFirstSheet();
    bool DeleteSheet(const std::string& name);
    // False also when no workbook is open.
    bool HasSheet(const std::string& name);

    // address: "B2:D5", optionally "Sheet!B2:D5" (selects that sheet). Numbers read "%lf"-style
    // ("12.500000"), dates "2024/04/08", texts trimmed; booleans and errors read empty. A single
    // cell is no block and reads as an empty grid; so does any failure.
    TextGrid ReadValues(const std::string& address);
    // Writes grid from the address's top-left cell, within the address's extent. Each text is
    // taken as if typed (see InterpretTypedText): "'1-1" is the text 1-1, "12" a number,
    // "2024/4/8" a date, "=A1" the text =A1; a cell formatted as text keeps "001" as text, and
    // a date lands in its cell's date format or, without one, in "YYYY/M/D". Short rows leave
    // their remaining cells empty.
    // False with no current sheet or when the write failed.
    bool WriteValues(const std::string& address, const TextGrid& grid);
    // member: "AutoFit" (optimal width or height) or "Delete" (the whole columns or rows of
    // the address).
    bool InvokeColumns(const std::string& address, const std::string& member);
    bool InvokeRows(const std::string& address, const std::string& member);

    // Formatting of the current sheet. The range texts may join several addresses with ",".
    // Each returns false with no current sheet or after a failure.
    // add: the colour is added byte by byte (modulo 256) to that of reference's top-left cell (or
    // range's when there is no reference); an unfilled cell counts as white.
    void SetInteriorColorCells(const std::vector<ExcelCellPos>& cells, ColorRef color, bool add,
                               const std::optional<std::string>& reference = std::nullopt);
    bool SetInteriorColor(const std::string& range, ColorRef color, bool add,
                          const std::optional<std::string>& reference = std::nullopt);
    bool SetThickBorderCells(const std::vector<ExcelCellPos>& cells);
    // weight: 4 thick, -4138 medium, 2 thin, 1 hairline; edges: 1 left, 2 top, 4 bottom, 8 right.
    bool SetBorderWeight(const std::string& range, int weight, int edgeMask);
    void SetFontBoldCells(const std::vector<ExcelCellPos>& cells);
    bool SetFontBold(const std::string& range);
    // A3 when large, A4 otherwise, for the current sheet only.
    bool SetPaperSize(bool large);
    bool AutoFitColumns(int first, int count);
    bool AutoFitRows(int first, int count);
    bool DeleteColumns(int first, int count);

    // Adds the placeholder cells ("$" in their text) of the block to map; the map's entry count.
    std::size_t FindPlaceholders(const std::string& address, PlaceholderMap& map);

    // While one lives, the office measures no row heights: writes, deletions and formats leave every
    // row as high as it was. Hold them only where the same rows are measured again afterwards: over
    // all but the last of a sheet's column deletions (each measures every row of the sheet), over
    // formats of cells that a later write covers (a write measures its rows), or over a write and row
    // deletions that a column deletion of the same sheet follows directly. Never over a write that
    // other steps follow before a measure: what the office measures for a row depends on the range it
    // measures with it. AutoFitRows measures nothing while they are held.
    class RowHeightsHeld {
    public:
        explicit RowHeightsHeld(ExcelAccess& excel);
        ~RowHeightsHeld();
        RowHeightsHeld(const RowHeightsHeld&) = delete;
        RowHeightsHeld& operator=(const RowHeightsHeld&) = delete;

    private:
        ExcelAccess& m_excel;
    };

    // Rows or columns marked while a block is filled, deleted together at the end.
    class RangeInfo {
    public:
        enum Kind { Columns = 0, Rows = 1 };
        RangeInfo(ExcelAccess& excel, int kind);
        virtual ~RangeInfo(); // applies what is still marked
        RangeInfo(const RangeInfo&) = delete;
        RangeInfo& operator=(const RangeInfo&) = delete;

        void Mark(int first, int count);
        // Deletes the marked runs from the last one down, so earlier indexes stay valid; the
        // number of deleted indexes. The marks are empty afterwards. Each column deletion
        // measures every row of the sheet, so only the last run measures them.
        int Apply();
        // Whether a deletion the office was asked for failed.
        bool HasFailed() const { return m_failed; }

    private:
        ExcelAccess& m_excel;
        int m_kind;
        std::vector<bool> m_marks;
        bool m_failed = false;
    };

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
