#include "PackageCells.h"

#include "CellText.h"
#include "PackageXml.h"
#include "TextCodec.h"
#include "ZipEntries.h"

#include <charconv>
#include <cstdlib>

namespace package_cells {

using xml_stream::XmlElement;

bool ParseCellRef(std::string_view ref, ExcelCellPos& pos)
{
    size_t i = 0;
    int column = 0;
    while (i < ref.size() && i < 3 && ref[i] >= 'A' && ref[i] <= 'Z')
        column = column * 26 + (ref[i++] - 'A' + 1);
    const size_t digits = i;
    long row = 0;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && row < 10000000)
        row = row * 10 + (ref[i++] - '0');
    if (digits == 0 || i == digits || i != ref.size() || row < 1)
        return false;
    pos = {column - 1, static_cast<int>(row - 1)};
    return true;
}

WorksheetReader::In WorksheetReader::Within(const XmlElement& element, In parent)
{
    if (element.ns != xml_stream::kMainNs)
        return In::Other;
    const std::string_view name = element.local;
    switch (parent) {
    case In::Other:
        return m_open.size() == 1 && name == "sheetData" ? In::Data : In::Other;
    case In::Data:
        if (name != "row")
            return In::Other;
        if (const xml_stream::XmlAttribute* r = element.Find("r")) {
            int row = 0;
            const auto [end, error] = std::from_chars(r->value.data(), r->value.data() + r->value.size(), row);
            if (error != std::errc() || end != r->value.data() + r->value.size() || row < 1) {
                Unsure();
                return In::Other;
            }
            m_row = row - 1;
        } else {
            ++m_row;
        }
        m_column = -1;
        return In::Row;
    case In::Row:
        if (name != "c")
            return In::Other;
        m_cell = StoredCell();
        if (const xml_stream::XmlAttribute* r = element.Find("r")) {
            if (!ParseCellRef(r->value, m_cell.pos)) {
                Unsure();
                return In::Other;
            }
            m_cell.referenced = true;
        } else {
            m_cell.pos = {m_column + 1, m_row};
        }
        m_column = m_cell.pos.column;
        m_cell.type = element.Value("t");
        return In::Cell;
    case In::Cell:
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
    Element(element, static_cast<int>(m_open.size()) + 1);
    if (m_open.empty() && !element.Is("worksheet"))
        return Unsure();
    m_open.push_back(Within(element, m_open.empty() ? In::Other : m_open.back()));
}

void WorksheetReader::End(const XmlElement&)
{
    const In closed = m_open.back();
    m_open.pop_back();
    if (closed == In::Cell)
        Cell(m_cell);
}

void WorksheetReader::Text(std::string_view text)
{
    if (m_open.empty())
        return;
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
    return text.find('\r') == std::string_view::npos && text.find("_x") == std::string_view::npos;
}

// The items of a shared string table: a text of <t> elements, direct or in runs; nothing for an item with
// a phonetic run (the office keeps it apart) or a text not read as written.
class SharedStringsReader : public xml_stream::XmlHandler {
public:
    void Start(const XmlElement& element) override
    {
        const size_t depth = ++m_depth;
        if (depth == 1 && !element.Is("sst"))
            return Unsure();
        if (depth == 2 && element.Is("si")) {
            items.emplace_back(std::string());
        } else if (depth == 3 && element.Is("rPh")) {
            items.back().reset();
        } else if (element.Is("t") && ((depth == 3 && m_parent == "si") || (depth == 4 && m_parent == "r"))) {
            m_inText = true;
        }
        if (depth == 3)
            m_parent = element.ns == xml_stream::kMainNs ? element.local : std::string_view();
    }
    void End(const XmlElement&) override
    {
        m_inText = false;
        if (m_depth-- == 3)
            m_parent = "si";
    }
    void Text(std::string_view text) override
    {
        if (m_inText && items.back())
            *items.back() += text;
    }

    std::vector<std::optional<std::string>> items;

private:
    size_t m_depth = 0;
    std::string_view m_parent = "si"; // of a <t> at depth 3 or 4: "si" or "r"
    bool m_inText = false;
};

// A cell of the block, its text unsure, shared or not.
enum class CellText { Unsure, Text, Shared };

} // namespace

BlockTexts::BlockTexts(const ExcelArea& block)
    : m_block(block), m_grid(static_cast<size_t>(std::max(0, block.bottom - block.top + 1)),
                             TextRow(static_cast<size_t>(std::max(0, block.right - block.left + 1)))),
      m_seen(m_grid.empty() ? 0 : m_grid.size() * m_grid.front().size(), false)
{
}

void BlockTexts::Take(const StoredCell& cell)
{
    m_anyShared = m_anyShared || cell.type == "s";
    if (!m_sure || cell.pos.column < m_block.left || cell.pos.column > m_block.right || cell.pos.row < m_block.top ||
        cell.pos.row > m_block.bottom)
        return;
    // A cell written twice: which the office keeps is not followed.
    const size_t at = static_cast<size_t>(cell.pos.row - m_block.top) * m_grid.front().size() +
                      static_cast<size_t>(cell.pos.column - m_block.left);
    if (m_seen[at]) {
        m_sure = false;
        return;
    }
    m_seen[at] = true;
    std::string& text = m_grid[static_cast<size_t>(cell.pos.row - m_block.top)][static_cast<size_t>(cell.pos.column - m_block.left)];
    if (cell.formula) {
        m_sure = false;
    } else if (cell.type.empty() || cell.type == "n") {
        // A cell without a value is empty; a number needs its cell's format.
        m_sure = !cell.value;
    } else if (cell.type == "inlineStr") {
        m_sure = !cell.phonetic && ReadAsWritten(cell.text);
        text = TrimCellText(cell.text);
    } else if (cell.type == "s") {
        unsigned long index = 0;
        const std::string& digits = cell.valueText;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        m_sure = cell.value && error == std::errc() && end == digits.data() + digits.size();
        m_shared.push_back({static_cast<size_t>(cell.pos.row - m_block.top),
                            static_cast<size_t>(cell.pos.column - m_block.left), index});
    } else {
        m_sure = false;
    }
}

std::optional<TextGrid> BlockTexts::Grid(zip_t* archive, const package_xml::WorkbookLayout& workbook,
                                         const std::string& sheet, const std::string& part)
{
    if (!m_anyShared)
        return m_sure ? std::optional<TextGrid>(m_grid) : std::nullopt;
    const package_xml::PartRelationship* shared = workbook.Related("/sharedStrings");
    const auto missing = [&](const std::string& what) {
        return package_xml::BrokenPackage(part, sheet, 0, 0, "セルが参照する共有文字列" + what + "がありません。");
    };
    if (shared == nullptr || shared->external || shared->part.empty() ||
        zip_name_locate(archive, shared->part.c_str(), 0) < 0)
        throw missing("の部品(xl/sharedStrings.xml)");
    if (!m_sure)
        return std::nullopt;
    if (m_shared.empty())
        return m_grid;
    SharedStringsReader reader;
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive, shared->part, reader);
    package_xml::ThrowIfBroken(reading, shared->part);
    if (!reading.Read())
        return std::nullopt;
    for (const Shared& cell : m_shared) {
        if (cell.index >= reader.items.size())
            throw missing("(" + std::to_string(cell.index) + "番)");
        const std::optional<std::string>& item = reader.items[cell.index];
        if (!item || !ReadAsWritten(*item))
            return std::nullopt;
        m_grid[cell.row][cell.column] = TrimCellText(*item);
    }
    return m_grid;
}

} // namespace package_cells

namespace {

// The block's texts of a worksheet; not sure for a sheet with notes or sparklines.
class StoredBlockReader : public package_cells::WorksheetReader {
public:
    explicit StoredBlockReader(const ExcelArea& block) : texts(block) {}

    package_cells::BlockTexts texts;
    bool annotated = false;

protected:
    void Element(const xml_stream::XmlElement& element, int) override
    {
        annotated = annotated || element.Is("legacyDrawing") || element.local == "sparklineGroup";
    }
    void Cell(const package_cells::StoredCell& cell) override { texts.Take(cell); }
};

} // namespace

std::optional<TextGrid> ReadStoredTexts(const std::string& path, const std::string& sheet, const std::string& address)
{
    std::vector<ExcelArea> areas;
    if (!ParseAreaList(address, areas) || areas.size() != 1 || areas.front().wholeColumns || areas.front().wholeRows)
        return std::nullopt;
    int error = 0;
    const zip_entries::Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive)
        return std::nullopt;
    const std::optional<package_xml::WorkbookLayout> workbook = package_xml::ReadWorkbookLayout(archive.get());
    const int index = workbook ? workbook->SheetIndex(sheet) : -1;
    if (index < 0 || workbook->sheets[static_cast<size_t>(index)].part.empty())
        return std::nullopt;
    const std::string& part = workbook->sheets[static_cast<size_t>(index)].part;
    // Read whole, so that a part broken past the block is found too.
    StoredBlockReader reader(areas.front());
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive.get(), part, reader);
    package_xml::ThrowIfBroken(reading, part, sheet);
    if (!reading.Read() || reader.annotated)
        return std::nullopt;
    return reader.texts.Grid(archive.get(), *workbook, sheet, part);
}

// The reading by text search, until the row removal reads through the parser.
namespace {
// Named apart: the package readers beside this one share a build unit and names of their own.
namespace stored_cells {

using namespace package_xml;

// The package parts are read by plain text search, as the office writes them; whatever does not
// match that shape makes the reading unsure.

// XML character data as text; false for what the office could read otherwise: a carriage return
// (XML turns it into a line feed), a character reference to one or to nothing printable, the
// package's own "_xHHHH_" escapes, an unknown entity.
bool DecodeXmlText(const std::string& xml, size_t begin, size_t end, std::string& out)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    for (size_t i = begin; i < end;) {
        const char c = xml[i];
        if (c == '\r' || (c == '_' && xml.compare(i, 2, "_x") == 0))
            return false;
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        const size_t semicolon = xml.find(';', i);
        if (semicolon == std::string::npos || semicolon >= end)
            return false;
        if (xml[i + 1] == '#') {
            const bool hex = xml[i + 2] == 'x';
            const std::string digits = xml.substr(i + (hex ? 3 : 2), semicolon - i - (hex ? 3 : 2));
            char* stop = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            if (digits.empty() || *stop != '\0' || code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            TextCodec::AppendUtf8(out, static_cast<char32_t>(code));
        } else {
            bool known = false;
            for (const auto& [name, replacement] : kEntities) {
                if (xml.compare(i + 1, semicolon - i, name) == 0) {
                    out += replacement;
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
        }
        i = semicolon + 1;
    }
    return true;
}

// The text of a string item (<is> or <si>) from begin to end: its <t> elements joined. False with
// phonetic runs, which the office keeps apart.
bool ItemText(const std::string& xml, size_t begin, size_t end, std::string& text)
{
    if (StartTag(xml, "rPh", begin, end).begin != std::string::npos)
        return false;
    for (Span tag = StartTag(xml, "t", begin, end); tag.begin != std::string::npos; tag = StartTag(xml, "t", tag.end, end)) {
        if (tag.end > end)
            return false;
        if (SelfClosing(xml, tag))
            continue;
        const size_t stop = xml.find("</t>", tag.end);
        if (stop == std::string::npos || stop > end || !DecodeXmlText(xml, tag.end, stop, text))
            return false;
        tag.end = stop;
    }
    return true;
}

// The part a relationship of the workbook names, when it is one inside the package written plainly.
std::string WorkbookPart(const Relationship& rel)
{
    if (rel.external || rel.target.find("..") != std::string::npos)
        return std::string();
    return PartOfTarget("xl", rel.target);
}

// The shared string table; false when it cannot be read whole.
bool ReadSharedStrings(zip_t* archive, const std::string& rels, std::vector<std::string>& strings)
{
    std::string part;
    for (const Relationship& rel : Relationships(rels))
        if (EndsWith(rel.type, "/sharedStrings"))
            part = WorkbookPart(rel);
    std::string xml;
    if (part.empty() || !zip_entries::Read(archive, part, xml))
        return false;
    for (Span tag = StartTag(xml, "si", 0); tag.begin != std::string::npos; tag = StartTag(xml, "si", tag.end)) {
        std::string text;
        if (!SelfClosing(xml, tag)) {
            const size_t end = xml.find("</si>", tag.end);
            if (end == std::string::npos || !ItemText(xml, tag.end, end, text))
                return false;
            tag.end = end;
        }
        strings.push_back(std::move(text));
    }
    return true;
}

} // namespace stored_cells
} // namespace

namespace package_cells_text {

SheetPart FindSheetPart(zip_t* archive, const std::string& workbook, const std::string& name)
{
    using namespace stored_cells;
    SheetPart found;
    const Span sheets = StartTag(workbook, "sheets", 0);
    if (sheets.begin == std::string::npos || !zip_entries::Read(archive, "xl/_rels/workbook.xml.rels", found.workbookRels))
        return found;
    const size_t sheetsEnd = workbook.find("</sheets>", sheets.end);
    int index = 0;
    for (Span tag = StartTag(workbook, "sheet", sheets.end, sheetsEnd); tag.begin != std::string::npos;
         tag = StartTag(workbook, "sheet", tag.end, sheetsEnd), ++index) {
        const std::string text = workbook.substr(tag.begin, tag.end - tag.begin);
        bool named = false;
        const std::string written = Attribute(text, "name", &named);
        std::string own;
        if (!named || !DecodeXmlText(written, 0, written.size(), own) || own != name)
            continue;
        const std::string id = Attribute(text, "r:id");
        for (const Relationship& rel : Relationships(found.workbookRels))
            if (!id.empty() && rel.id == id && EndsWith(rel.type, "/worksheet"))
                found.part = WorkbookPart(rel);
        found.index = index;
        return found;
    }
    return found;
}

std::optional<TextGrid> BlockTextsInXml(zip_t* archive, const std::string& workbookRels, const std::string& xml,
                                   const ExcelArea& block)
{
    using namespace stored_cells;
    const Span data = StartTag(xml, "sheetData", 0);
    if (data.begin == std::string::npos || block.left < 0 || block.top < 0 || block.right < block.left ||
        block.bottom < block.top)
        return std::nullopt;
    TextGrid grid(static_cast<size_t>(block.bottom - block.top + 1),
                  TextRow(static_cast<size_t>(block.right - block.left + 1)));
    if (SelfClosing(xml, data))
        return grid;
    const size_t dataEnd = xml.find("</sheetData>", data.end);
    if (dataEnd == std::string::npos)
        return std::nullopt;
    std::vector<std::string> shared;
    bool sharedRead = false;
    // Names made once: this loop runs for every cell of sheets with tens of thousands.
    static const std::string kCell = "c", kFormula = "f", kValue = "v";
    const std::string_view sheet(xml);
    for (Span tag = StartTag(xml, kCell, data.end, dataEnd); tag.begin != std::string::npos;
         tag = StartTag(xml, kCell, tag.end, dataEnd)) {
        if (tag.end > dataEnd)
            return std::nullopt;
        const std::string_view text(xml.data() + tag.begin, tag.end - tag.begin);
        bool found = false;
        ExcelCellPos pos;
        if (!package_cells::ParseCellRef(Attribute(text, "r", &found), pos))
            return std::nullopt;
        const bool empty = SelfClosing(xml, tag);
        const size_t content = tag.end;
        const size_t end = empty ? content : sheet.find("</c>", content);
        if (end == std::string::npos || end > dataEnd)
            return std::nullopt;
        tag.end = end;
        if (pos.column < block.left || pos.column > block.right || pos.row < block.top || pos.row > block.bottom)
            continue;
        // An empty element holds neither formula nor value.
        if (content != end && StartTag(xml, kFormula, content, end).begin != std::string::npos)
            return std::nullopt;
        const std::string type = Attribute(text, "t", &found);
        std::string value;
        if (!found || type == "n") {
            // A cell without a value is empty; a number needs its cell's format.
            if (content != end && StartTag(xml, kValue, content, end).begin != std::string::npos)
                return std::nullopt;
        } else if (type == "inlineStr") {
            if (!empty && !ItemText(xml, content, end, value))
                return std::nullopt;
        } else if (type == "s") {
            const size_t v = xml.find("<v>", content);
            if (v == std::string::npos || v > end)
                return std::nullopt;
            char* stop = nullptr;
            const unsigned long index = std::strtoul(xml.c_str() + v + 3, &stop, 10);
            if (*stop != '<')
                return std::nullopt;
            if (!sharedRead && !ReadSharedStrings(archive, workbookRels, shared))
                return std::nullopt;
            sharedRead = true;
            if (index >= shared.size())
                return std::nullopt;
            value = shared[index];
        } else {
            return std::nullopt;
        }
        grid[static_cast<size_t>(pos.row - block.top)][static_cast<size_t>(pos.column - block.left)] =
            TrimCellText(value);
    }
    return grid;
}
} // namespace package_cells_text
