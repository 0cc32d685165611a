/*
 * Reads cell texts directly from the parts of a workbook package and checks that its sheets and
 * shared strings fit together. WorksheetReader tracks the nesting of a sheet's XML and hands on
 * each cell as it closes; BlockTexts gathers the cells of one block and looks up shared strings at
 * the end, since they live in a part of their own. Two outcomes are kept apart throughout: content
 * whose reading is uncertain gives nullopt, while a package that contradicts itself raises
 * BrokenPackage.
 */
#include "PackageCells.h"

#include "CellText.h"
#include "SheetSurvey.h"
#include "ZipEntries.h"

#include <algorithm>
#include <charconv>

namespace package_cells {

using xml_stream::XmlElement;

// Turns a reference such as "AB12" into zero-based numbers: A is 1, then 1 * 26 + 2 = 28, so
// column 27 and row 11. Lower case, "$" signs, a missing part or trailing characters fail, and pos
// is then left as it was.
bool ParseCellRef(std::string_view ref, ExcelCellPos& pos)
{
    size_t i = 0;
    int column = 0;
    while (i < ref.size() && i < 3 && ref[i] >= 'A' && ref[i] <= 'Z')
        column = column * 26 + (ref[i++] - 'A' + 1);
    const size_t digits = i;
    long row = 0;
    // The bound stops the row at eight digits, so it can neither overflow nor lose anything in the
    // cast to int; a digit left over fails the test below.
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && row < 10000000)
        row = row * 10 + (ref[i++] - '0');
    if (digits == 0 || i == digits || i != ref.size() || row < 1)
        return false;
    pos = {column - 1, static_cast<int>(row - 1)};
    return true;
}

namespace {

// A cell without a type counts as a number, like "n". Types that end up as Other make BlockTexts
// give up on the block.
CellKind KindOf(std::string_view type)
{
    if (type.empty() || type == "n")
        return CellKind::Plain;
    if (type == "s")
        return CellKind::Shared;
    return type == "inlineStr" ? CellKind::Inline : CellKind::Other;
}

} // namespace

// Works out the state of an element being opened from its parent's state, and sets up the row or
// cell it begins. Whatever is not expected in its place becomes Other, and so does everything
// inside it, which keeps foreign or misplaced elements from being taken for cells.
WorksheetReader::In WorksheetReader::Within(const XmlElement& element, In parent)
{
    if (!element.main)
        return In::Other;
    const std::string_view name = element.local;
    switch (parent) {
    case In::Other:
        // Called before the element is pushed, so a size of 1 means that only the root is open: a
        // sheetData nested deeper does not count.
        return m_open.size() == 1 && name == "sheetData" ? In::Data : In::Other;
    case In::Data:
        if (name != "row")
            return In::Other;
        if (const xml_stream::XmlAttribute* r = element.Find("r")) {
            int row = 0;
            // from_chars stops quietly at the first character that is no digit, so the end is
            // compared too; otherwise "12x" would pass as row 12.
            const auto [end, error] = std::from_chars(r->value.data(), r->value.data() + r->value.size(), row);
            if (error != std::errc() || end != r->value.data() + r->value.size() || row < 1) {
                Unsure();
                return In::Other;
            }
            m_row = row - 1;
        } else {
            // A row without a number follows the one before it.
            ++m_row;
        }
        // One before the first column, so that a first cell without a reference lands in column 0.
        m_column = -1;
        return In::Row;
    case In::Row:
        if (name != "c")
            return In::Other;
        // Cleared rather than made anew: its texts keep their room for the next cell.
        m_cell.referenced = m_cell.formula = m_cell.value = m_cell.inlineText = m_cell.phonetic = false;
        m_cell.valueText.clear();
        m_cell.text.clear();
        if (const xml_stream::XmlAttribute* r = element.Find("r")) {
            if (!ParseCellRef(r->value, m_cell.pos)) {
                Unsure();
                return In::Other;
            }
            m_cell.referenced = true;
        } else {
            // A cell without a reference stands right of the previous one: after C5, which set
            // m_column to 2, it gets column 3 of the same row.
            m_cell.pos = {m_column + 1, m_row};
        }
        m_column = m_cell.pos.column;
        m_cell.kind = KindOf(element.Value("t"));
        return In::Cell;
    case In::Cell:
        // Only the presence of a formula is noted. The element itself ends up as Other, so its
        // text is not collected.
        if (name == "f")
            m_cell.formula = true;
        if (name == "v") {
            m_cell.value = true;
            return In::Value;
        }
        if (name == "is") {
            m_cell.inlineText = true;
            return In::Inline;
        }
        return In::Other;
    case In::Inline:
        // The phonetic run becomes Other, which keeps its own <t> out of the cell's text; the flag
        // lets BlockTexts reject the cell.
        if (name == "rPh")
            m_cell.phonetic = true;
        return name == "t" ? In::InlineText : name == "r" ? In::Run : In::Other;
    case In::Run:
        return name == "t" ? In::InlineText : In::Other;
    default:
        return In::Other;
    }
}

void WorksheetReader::Start(const XmlElement& element)
{
    if (m_open.empty() && !element.Is("worksheet"))
        return Unsure();
    // The state is pushed before Element is called, so the depth passed on includes the element
    // itself: 1 for the root.
    m_open.push_back(m_open.empty() ? In::Other : Within(element, m_open.back()));
    Element(element, static_cast<int>(m_open.size()));
}

void WorksheetReader::End(const XmlElement&)
{
    // A cell is reported only when it closes, as its value and texts arrive after its opening tag.
    // m_cell is reused, so its contents hold only until the next cell opens.
    const In closed = m_open.back();
    m_open.pop_back();
    if (closed == In::Cell)
        Cell(m_cell);
}

void WorksheetReader::Text(std::string_view text)
{
    if (m_open.empty())
        return;
    // Appended rather than assigned: an inline text may be spread over several runs.
    if (m_open.back() == In::Value)
        m_cell.valueText += text;
    else if (m_open.back() == In::InlineText)
        m_cell.text += text;
}

namespace {

// A text the office could read otherwise than the package writes it: a carriage return (a character
// reference: the parser turns written ones into line feeds), or the package's own "_xHHHH_" escapes.
bool ReadAsWritten(std::string_view text)
{
    // Deliberately broad: any "_x" is refused, even in a text like "a_xb" that holds no escape.
    return text.find('\r') == std::string_view::npos && text.find("_x") == std::string_view::npos;
}

// The items of a shared string table: a text of <t> elements, direct or in runs; nothing for an item with
// a phonetic run (the office keeps it apart) or a text not read as written.
class SharedStringsReader : public xml_stream::XmlHandler {
public:
    // Goes by depth: 1 is the table, 2 an item, 3 its direct text, run or phonetic run, 4 the text
    // within a run.
    void Start(const XmlElement& element) override
    {
        const size_t depth = ++m_depth;
        if (depth == 1 && !element.Is("sst"))
            return Unsure();
        if (depth == 2) {
            m_inItem = element.Is("si");
            if (m_inItem)
                items.emplace_back(std::string());
            return;
        }
        if (!m_inItem)
            return;
        if (depth == 3) {
            m_inRun = element.Is("r");
            // The item is emptied but keeps its place, because cells refer to items by position;
            // Text then skips it.
            if (element.Is("rPh"))
                items.back().reset();
        }
        // The <t> of a phonetic run is at depth 4 as well, but m_inRun is false there.
        m_inText = element.Is("t") && (depth == 3 || (depth == 4 && m_inRun));
    }
    void End(const XmlElement&) override
    {
        m_inText = false;
        --m_depth;
    }
    void Text(std::string_view text) override
    {
        if (m_inText && items.back())
            *items.back() += text;
    }

    std::vector<std::optional<std::string>> items;

private:
    size_t m_depth = 0;
    bool m_inItem = false; // within an <si>
    bool m_inRun = false;  // within one of its runs (<r>)
    bool m_inText = false;
};

// The whole text has to be a plain decimal number; an empty text, a sign, a blank or an overflow
// fails.
bool ParseSharedIndex(std::string_view text, unsigned long& index)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

// Both borders belong to the block, hence the + 1: columns 1 to 3 make three texts a row. A block
// with its borders reversed gets an empty grid instead of a huge size.
BlockTexts::BlockTexts(const ExcelArea& block)
    : m_block(block), m_grid(static_cast<size_t>(std::max(0, block.bottom - block.top + 1)),
                             TextRow(static_cast<size_t>(std::max(0, block.right - block.left + 1)))),
      m_seen(m_grid.empty() ? 0 : m_grid.size() * m_grid.front().size(), false)
{
}

void BlockTexts::Take(const KeptCell& cell, std::string_view text)
{
    // Noted before the cell is filtered, so shared cells outside the block count as well and make
    // Grid check that the part they need exists.
    m_anyShared = m_anyShared || cell.kind == CellKind::Shared;
    if (!m_sure || cell.pos.column < m_block.left || cell.pos.column > m_block.right || cell.pos.row < m_block.top ||
        cell.pos.row > m_block.bottom)
        return;
    // A cell written twice: which the office keeps is not followed.
    const size_t at = static_cast<size_t>(cell.pos.row - m_block.top) * m_grid.front().size() +
                      static_cast<size_t>(cell.pos.column - m_block.left);
    // Cells are numbered row by row: in a block three columns wide, the second cell of the second
    // row is 1 * 3 + 1 = 4.
    if (m_seen[at]) {
        m_sure = false;
        return;
    }
    m_seen[at] = true;
    std::string& grid = m_grid[static_cast<size_t>(cell.pos.row - m_block.top)][static_cast<size_t>(cell.pos.column - m_block.left)];
    // A formula makes the whole block unsure, whatever value is stored with it. Since the test at
    // the top returns once m_sure is false, no later cell can make it true again.
    if (cell.formula) {
        m_sure = false;
        return;
    }
    switch (cell.kind) {
    case CellKind::Plain:
        // A cell without a value is empty; a number needs its cell's format.
        m_sure = !cell.value;
        break;
    case CellKind::Inline:
        m_sure = !cell.phonetic && ReadAsWritten(text);
        grid = TrimCellText(std::string(text));
        break;
    // Only the place and the index are kept here; Grid fills in the text once it has read the
    // table.
    case CellKind::Shared: {
        unsigned long index = 0;
        m_sure = cell.value && ParseSharedIndex(text, index);
        m_shared.push_back({static_cast<size_t>(cell.pos.row - m_block.top),
                            static_cast<size_t>(cell.pos.column - m_block.left), index});
        break;
    }
    case CellKind::Other:
        m_sure = false;
        break;
    }
}

namespace {

// Builds the exception for the caller to throw. what is set into the middle of the sentence, so it
// has to be a fragment that fits there, such as an item number in brackets.
package_xml::BrokenPackage MissingSharedStrings(const std::string& part, const std::string& sheet, const std::string& what)
{
    return package_xml::BrokenPackage(part, sheet, 0, 0, "セルが参照する共有文字列" + what + "がありません。");
}

// The shared strings part that the cells of a sheet index; raises BrokenPackage when it is not there.
std::string SharedStringsPart(zip_t* archive, const package_xml::WorkbookLayout& workbook, const std::string& sheet,
                              const std::string& part)
{
    const package_xml::PartRelationship* shared = workbook.Related("/sharedStrings");
    if (shared == nullptr || shared->external || shared->part.empty())
        throw MissingSharedStrings(part, sheet, "の部品");
    if (zip_name_locate(archive, shared->part.c_str(), 0) < 0)
        throw MissingSharedStrings(part, sheet, "の部品(" + shared->part + ")");
    return shared->part;
}

} // namespace

std::optional<TextGrid> BlockTexts::Grid(zip_t* archive, const package_xml::WorkbookLayout& workbook,
                                         const std::string& sheet, const std::string& part)
{
    if (!m_anyShared)
        return m_sure ? std::optional<TextGrid>(m_grid) : std::nullopt;
    // Looked up before m_sure is tested, so that a missing part raises BrokenPackage even where
    // the block would only have given nullopt.
    const std::string sharedPart = SharedStringsPart(archive, workbook, sheet, part);
    if (!m_sure)
        return std::nullopt;
    // The shared cells were all outside the block, so the table need not be read.
    if (m_shared.empty())
        return m_grid;
    SharedStringsReader reader;
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive, sharedPart, reader);
    package_xml::ThrowIfBroken(reading, sharedPart);
    if (!reading.Read())
        return std::nullopt;
    for (const Shared& cell : m_shared) {
        // An index past the end is a fault of the package: with five items, 4 is the last valid
        // one and 5 raises. An item that exists but is not certain only gives nullopt.
        if (cell.index >= reader.items.size())
            throw MissingSharedStrings(part, sheet, "(" + std::to_string(cell.index) + "番)");
        const std::optional<std::string>& item = reader.items[cell.index];
        if (!item || !ReadAsWritten(*item))
            return std::nullopt;
        m_grid[cell.row][cell.column] = TrimCellText(*item);
    }
    return m_grid;
}

} // namespace package_cells

// Surveys every sheet that has a part, then reads the shared string table once. The highest index
// in use is enough to check, because if that item exists, so do all below it.
void ThrowIfSheetsBroken(const std::string& path)
{
    const zip_entries::Archive archive(zip_entries::OpenForReading(path));
    if (!archive)
        return;
    const std::optional<package_xml::WorkbookLayout> workbook = package_xml::ReadWorkbookLayout(archive.get());
    // Checked before the copy already; the office would load sheets empty or lose every format.
    package_xml::ThrowIfNamedPartsMissing(archive.get(), workbook);
    if (!workbook)
        return;
    // The sheet whose cells name the last shared string, and that string.
    const package_xml::WorkbookSheet* sharing = nullptr;
    unsigned long last = 0;
    for (const package_xml::WorkbookSheet& sheet : workbook->sheets) {
        if (sheet.part.empty())
            continue;
        const sheet_survey::Surveyed surveyed = sheet_survey::SurveyPart(archive.get(), sheet.part);
        package_xml::ThrowIfBroken(surveyed.reading, sheet.part, sheet.name);
        if (!surveyed.reading.Read())
            continue;
        for (const package_cells::KeptCell& cell : surveyed.survey->cells) {
            unsigned long index = 0;
            if (cell.kind != package_cells::CellKind::Shared || !cell.value ||
                !package_cells::ParseSharedIndex(surveyed.survey->TextOf(cell), index))
                continue;
            // The null test lets the first cell in even with index 0, which is not greater than
            // the initial last. On equal indexes the earlier sheet stays the one named in the
            // error.
            if (sharing == nullptr || index > last) {
                sharing = &sheet;
                last = index;
            }
        }
    }
    if (sharing == nullptr)
        return;
    const std::string sharedPart = package_cells::SharedStringsPart(archive.get(), *workbook, sharing->name, sharing->part);
    package_cells::SharedStringsReader reader;
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive.get(), sharedPart, reader);
    package_xml::ThrowIfBroken(reading, sharedPart);
    if (reading.Read() && last >= reader.items.size())
        throw package_cells::MissingSharedStrings(sharing->part, sharing->name, "(" + std::to_string(last) + "番)");
}

// Gives the texts of one bounded block, or nullopt when they cannot be told for certain from the
// package alone. Damage to the parts it reads is raised instead, so callers have to expect both.
std::optional<TextGrid> ReadStoredTexts(const std::string& path, const std::string& sheet, const std::string& address)
{
    std::vector<ExcelArea> areas;
    // The grid is sized from the area's borders, so whole columns or rows and lists of several
    // areas are turned down.
    if (!ParseAreaList(address, areas) || areas.size() != 1 || areas.front().wholeColumns || areas.front().wholeRows)
        return std::nullopt;
    const zip_entries::Archive archive(zip_entries::OpenForReading(path));
    if (!archive)
        return std::nullopt;
    const std::optional<package_xml::WorkbookLayout> workbook = package_xml::ReadWorkbookLayout(archive.get());
    // An unreadable workbook layout and an unknown sheet name both end as a negative index.
    const int index = workbook ? workbook->SheetIndex(sheet) : -1;
    if (index < 0 || workbook->sheets[static_cast<size_t>(index)].part.empty())
        return std::nullopt;
    const std::string& part = workbook->sheets[static_cast<size_t>(index)].part;
    // Read whole, so that a part broken past the block is found too; a part read so before is not read again.
    const sheet_survey::Surveyed surveyed = sheet_survey::SurveyPart(archive.get(), part);
    package_xml::ThrowIfBroken(surveyed.reading, part, sheet);
    // An empty cell of a sheet with notes or sparklines holds more than no text.
    if (!surveyed.reading.Read() || surveyed.survey->annotated)
        return std::nullopt;
    return surveyed.survey->Texts(areas.front()).Grid(archive.get(), *workbook, sheet, part);
}
