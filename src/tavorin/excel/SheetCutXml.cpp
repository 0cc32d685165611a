/*
 * Takes whole rows and columns out of a worksheet's XML and closes the gaps. CutFollowed first
 * decides from a survey of the sheet whether everything that names a position can be moved or lies
 * clear of the cut. CutSheet then streams the part through SheetRewriter, which drops the removed
 * elements and renumbers the rest, and SurveyAfterCut applies the same move to the surveyed cells
 * without reading the sheet again. CutSheet does not ask CutFollowed itself, so the caller has to
 * do it beforehand. Removed counts from 1, as the XML does, while ExcelCellPos counts from 0,
 * hence the many steps of one.
 */
#include "SheetCutXml.h"

#include "ExcelAddress.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace sheet_cut {

using xml_stream::XmlElement;

Removed::Removed(const std::vector<RowRun>& runs)
{
    // Runs count rows from 0, so a run with first 3 and count 2 removes rows 4 and 5. Sorting and
    // dropping duplicates lets runs overlap and makes the binary search in Before valid.
    for (const RowRun& run : runs)
        for (int r = run.first; r < run.first + run.count; ++r)
            m_indexes.push_back(r + 1);
    std::sort(m_indexes.begin(), m_indexes.end());
    m_indexes.erase(std::unique(m_indexes.begin(), m_indexes.end()), m_indexes.end());
}

int Removed::First() const
{
    // With nothing removed the largest int stands in, so comparisons against the first removed
    // index treat ordinary positions as lying before the cut.
    return m_indexes.empty() ? std::numeric_limits<int>::max() : m_indexes.front();
}

int Removed::Before(int index) const
{
    // Gives how many removed indexes lie before this one, or -1 when it is removed itself. With 4
    // and 5 removed, 3 gives 0, 5 gives -1 and 8 gives 2.
    const auto at = std::lower_bound(m_indexes.begin(), m_indexes.end(), index);
    if (at != m_indexes.end() && *at == index)
        return -1;
    return static_cast<int>(at - m_indexes.begin());
}

// Checks each run of digits wherever it stands, without parsing the reference: "A1:C4" passes for
// row 5 and fails for row 4. A text without digits passes.
bool NumbersAbove(std::string_view text, int row)
{
    for (size_t at = 0; at < text.size();) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        long long number = 0;
        // The cap keeps long digit runs from overflowing, and as it lies above the range of int, a
        // capped number still counts as reaching the row.
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            number = std::min<long long>(number * 10 + (text[at] - '0'), 1LL << 40);
        if (number >= row)
            return false;
    }
    return true;
}

bool ColumnsLeftOf(std::string_view text, int column)
{
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // Lower-case letters and bytes outside ASCII are refused, as they could belong to a name
        // or a column written in a way this does not read.
        if (c >= 0x80 || (c >= 'a' && c <= 'z'))
            return false;
        if (c < 'A' || c > 'Z') {
            ++at;
            continue;
        }
        int named = 0;
        size_t letters = 0;
        // Letters are digits in base 26 from A = 1, so "AB" is 1 * 26 + 2 = 28.
        for (; at < text.size() && text[at] >= 'A' && text[at] <= 'Z'; ++at, ++letters)
            named = named * 26 + (text[at] - 'A' + 1);
        if (letters > 3 || named >= column)
            return false;
    }
    return true;
}

namespace {

bool ParseNumber(std::string_view text, int& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be the number: an empty text, a leading space or anything left over
    // fails.
    return error == std::errc() && end == text.data() + text.size();
}

// An area "A1:C4" as written; false for anything else.
bool ParseArea(std::string_view ref, ExcelCellPos& from, ExcelCellPos& to)
{
    const size_t colon = ref.find(':');
    return colon != std::string_view::npos && package_cells::ParseCellRef(ref.substr(0, colon), from) &&
           package_cells::ParseCellRef(ref.substr(colon + 1), to);
}

// The merged area moved left of the removed columns; nothing when one of them lies in it.
std::optional<std::string> MovedMerge(std::string_view ref, const Removed& columns)
{
    ExcelCellPos from;
    ExcelCellPos to;
    if (!ParseArea(ref, from, to) || to.column < from.column)
        return std::nullopt;
    for (int column = from.column + 1; column <= to.column + 1; ++column)
        if (columns.Before(column) < 0)
            return std::nullopt;
    // No removed column lies inside the area, so both edges move by the same amount. With column 2
    // removed, "D1:E2" becomes "C1:D2". Rows stay as written because CutFollowed accepts only
    // merges above the first removed row.
    const int shift = columns.Before(from.column + 1);
    return CellAddress(from.column - shift, from.row) + ":" + CellAddress(to.column - shift, to.row);
}

// A column entry's columns that stay, moved left (min, max); {0, 0} when none stays, nothing when it
// cannot be read.
std::optional<std::pair<int, int>> MovedColumns(std::string_view min, std::string_view max, const Removed& columns)
{
    int first = 0;
    int last = 0;
    // The upper limit also bounds the loop below, whatever number the file states.
    if (!ParseNumber(min, first) || !ParseNumber(max, last) || first < 1 || last < first || last > kSheetColumns)
        return std::nullopt;
    int moved = 0;
    int kept = 0;
    // The columns that stay are adjacent once the gaps close, so the first one's new number and
    // their count describe them all. For 2 to 5 with column 3 removed, 2, 4 and 5 stay and give 2
    // to 4.
    for (int column = first; column <= last; ++column) {
        if (columns.Before(column) < 0)
            continue;
        if (kept++ == 0)
            moved = columns.Moved(column);
    }
    if (kept == 0)
        return std::pair{0, 0};
    return std::pair{moved, moved + kept - 1};
}

// The dimension after the removal; nothing when it cannot be followed.
std::optional<std::string> MovedDimension(std::string_view ref, const Removed& rows, const Removed& columns)
{
    ExcelCellPos topLeft;
    ExcelCellPos bottomRight;
    if (!ParseArea(ref, topLeft, bottomRight))
        return std::nullopt;
    // Rows and columns as written from here.
    const int top = topLeft.row + 1;
    const int left = topLeft.column + 1;
    // The top left cell has to lie before both cuts, since its text is copied unchanged into the
    // result.
    if (top >= rows.First() || left >= columns.First())
        return std::nullopt;
    int bottom = bottomRight.row + 1;
    // Steps back from a removed last row to the nearest one that stays, which must happen before
    // Moved is asked. With rows 9 and 10 and column 3 removed, "A1:F10" goes from 10 to 8 and from
    // F to E, giving "A1:E8".
    while (bottom >= rows.First() && rows.Before(bottom) < 0)
        --bottom;
    bottom = rows.Moved(bottom);
    int right = bottomRight.column + 1;
    while (right >= columns.First() && columns.Before(right) < 0)
        --right;
    right = columns.Moved(right);
    return std::string(ref.substr(0, ref.find(':') + 1)) + ColumnLetters(std::max(right, left) - 1) +
           std::to_string(std::max(bottom, top));
}

} // namespace

// Tests merges, column entries and the dimension with the helpers SheetRewriter uses, so an entry
// refused there is found before anything is written. A sheet without a dimension passes that test.
bool CutFollowed(const sheet_survey::SheetSurvey& survey, const Removed& rows, const Removed& columns)
{
    if (survey.foreign || survey.misplaced || (!columns.Empty() && survey.spans))
        return false;
    // SheetRewriter copies the elements naming these cells as they are, so the cells must lie
    // wholly before the cut.
    for (const std::string& named : survey.viewCells)
        if (!NumbersAbove(named, rows.First()) || (!columns.Empty() && !ColumnsLeftOf(named, columns.First())))
            return false;
    for (const std::string& merge : survey.merges)
        if (!NumbersAbove(merge, rows.First()) || (!columns.Empty() && !MovedMerge(merge, columns)))
            return false;
    if (!columns.Empty())
        for (const auto& [min, max] : survey.columnEntries)
            if (!MovedColumns(min, max, columns))
                return false;
    return !survey.dimension || MovedDimension(*survey.dimension, rows, columns).has_value();
}

// Carries over only the cells that stay and the annotated flag; merges, column entries and the
// dimension are not filled in, which cellsOnly records.
std::shared_ptr<const sheet_survey::SheetSurvey> SurveyAfterCut(const sheet_survey::SheetSurvey& survey, const Removed& rows,
                                                                const Removed& columns)
{
    auto after = std::make_shared<sheet_survey::SheetSurvey>();
    after->cellsOnly = true;
    after->annotated = survey.annotated;
    for (const package_cells::KeptCell& cell : survey.cells) {
        const int row = cell.pos.row + 1;
        const int column = cell.pos.column + 1;
        if (rows.Before(row) < 0 || columns.Before(column) < 0)
            continue;
        package_cells::KeptCell moved = cell;
        moved.pos = {columns.Moved(column) - 1, rows.Moved(row) - 1};
        // The text is asked of the old survey with the unmoved cell, while the new survey keeps it
        // under the moved position.
        after->Keep(moved, survey.TextOf(cell));
        // Gathered anew from the cells that stay, so a formula that was cut away no longer counts.
        after->formula = after->formula || cell.formula;
    }
    return after;
}

namespace {

// Writes the worksheet as read, without the removed rows and columns and with everything below or right
// of them moved.
class SheetRewriter : public package_cells::WorksheetReader {
public:
    SheetRewriter(std::string& out, const Removed& rows, const Removed& columns)
        : m_writer(out), m_rows(rows), m_columns(columns)
    {
    }

    void Start(const XmlElement& element) override
    {
        // Inside an element left out only the nesting is counted; neither the base class nor the
        // writer hears of its children. For a removed row holding one cell the count goes 1, 2, 1
        // and back to 0.
        if (m_skipped > 0) {
            ++m_skipped;
            return;
        }
        WorksheetReader::Start(element);
    }
    void End(const XmlElement& element) override
    {
        if (m_skipped > 1) {
            --m_skipped;
            return;
        }
        if (m_skipped == 0)
            m_writer.End(element);
        // The base class saw the start of the skipped element itself, so it must also see its end,
        // or its own nesting would no longer match. Only the writer is spared the end tag.
        m_skipped = 0;
        WorksheetReader::End(element);
    }
    void Text(std::string_view text) override
    {
        if (m_skipped == 0)
            m_writer.Text(text);
    }

    // False when something read was not as surveyed.
    bool failed = false;

protected:
    void Element(const XmlElement& element, int depth) override
    {
        using Change = xml_stream::XmlWriter::Change;
        if (OpenedRow()) {
            const int row = RowIndex() + 1;
            if (m_rows.Before(row) < 0)
                return Skip();
            // Remembered for the cells of this row, which take their row number from here.
            m_movedRow = m_rows.Moved(row);
            const std::string number = std::to_string(m_movedRow);
            // A row that does not state its number is given one, even when it has not moved.
            if (m_movedRow != row || element.Find("r") == nullptr)
                return m_writer.Start(element, std::array{Change{"r", number}});
            return m_writer.Start(element);
        }
        if (OpenedCell()) {
            const package_cells::StoredCell& cell = OpenCell();
            const int column = cell.pos.column + 1;
            if (m_columns.Before(column) < 0)
                return Skip();
            const int moved = m_columns.Moved(column);
            // A cell is copied untouched only if neither its column nor its row moved and it
            // states its own address. Otherwise it gets a fresh one: with rows 4 and 5 and column
            // 2 removed, C8 becomes B6.
            if (moved == column && m_movedRow == cell.pos.row + 1 && cell.referenced)
                return m_writer.Start(element);
            const std::string ref = CellAddress(moved - 1, m_movedRow - 1);
            return m_writer.Start(element, std::array{Change{"r", ref}});
        }
        if (element.main) {
            const std::string_view name = element.local;
            if (name == "dimension" && depth == 2) {
                const std::optional<std::string> ref = MovedDimension(element.Value("ref"), m_rows, m_columns);
                if (!ref)
                    return Fail();
                return m_writer.Start(element, std::array{Change{"ref", *ref}});
            }
            // A cut of rows alone leaves merges as written, since CutFollowed let through only
            // those above it.
            if (name == "mergeCell" && !m_columns.Empty()) {
                const std::optional<std::string> ref = MovedMerge(element.Value("ref"), m_columns);
                if (!ref)
                    return Fail();
                return m_writer.Start(element, std::array{Change{"ref", *ref}});
            }
            if (name == "col" && depth == 3 && !m_columns.Empty()) {
                const std::optional<std::pair<int, int>> moved = MovedColumns(element.Value("min"), element.Value("max"), m_columns);
                if (!moved)
                    return Fail();
                // Every column of this entry is removed, so the entry goes too.
                if (moved->first == 0)
                    return Skip();
                const std::string min = std::to_string(moved->first);
                const std::string max = std::to_string(moved->second);
                return m_writer.Start(element, std::array{Change{"min", min}, Change{"max", max}});
            }
        }
        m_writer.Start(element);
    }
    // Cells are already written piece by piece as they are read, so the finished cell needs no
    // further work.
    void Cell(const package_cells::StoredCell&) override {}

private:
    void Skip() { m_skipped = 1; }
    void Fail()
    {
        failed = true;
        Unsure();
    }

    xml_stream::XmlWriter m_writer;
    // Held by reference, so both sets must outlive the rewriter, as the parameters of CutSheet do.
    const Removed& m_rows;
    const Removed& m_columns;
    int m_skipped = 0; // the depth into an element left out, 1 at itself
    int m_movedRow = 0; // the current row's number once moved
};

} // namespace

std::optional<std::string> CutSheet(zip_t* archive, const std::string& part, const Removed& rows, const Removed& columns)
{
    std::string out;
    SheetRewriter rewriter(out, rows, columns);
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive, part, rewriter);
    // The text is written while reading, so after a failure it may be cut short or lack an
    // element; it is dropped and never handed out in part.
    if (!reading.Read() || rewriter.failed)
        return std::nullopt;
    return out;
}

} // namespace sheet_cut
