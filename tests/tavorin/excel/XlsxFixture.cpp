/*
 * Writes small xlsx and other zip packages for tests, alters single entries in them, and reads
 * back parts, row heights and cell styles. WriteXlsx builds a whole workbook; the functions that
 * alter or read one open the finished file anew by its path, so it must exist first, and no state
 * is kept between calls. Entries are added and removed through libzip, while stated sizes,
 * checksums and names are patched straight in the file's bytes, because libzip would write
 * matching ones. Large entries are produced piece by piece as the archive is written. XML is
 * searched as plain text, without a parser.
 */
#include "XlsxFixture.h"

#include "ExcelAddress.h"
#include "PackageParts.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace {

using package_parts::kMain;

// Serves element text and double-quoted attributes alike. Each character of the input is looked at
// once, so the ampersand of a replacement is not escaped again: A&B becomes A&amp;B.
std::string Escape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Throws when libzip refuses the entry. With flags 0 a name already in the archive is refused;
// ZIP_FL_OVERWRITE replaces that entry instead.
void AddEntry(zip_t* archive, const std::string& name, const std::string& text, zip_flags_t flags = 0)
{
    // libzip reads the buffer only when the archive is closed, by which time text may be gone, so
    // it gets its own copy. The closing argument 1 below makes libzip release it with free, hence
    // malloc and not new. The extra byte keeps the request above zero for empty text.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    zip_source_t* source = zip_source_buffer(archive, copy, text.size(), 1);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | flags) < 0)
        throw std::runtime_error("cannot add " + name);
}

std::string SheetXmlOf(const XlsxSheet& sheet)
{
    // The maps put cells given in any order into ascending rows and columns, as readers of the
    // format expect. They point into sheet.cells, and a reference given twice keeps the later
    // cell.
    std::map<int, std::map<int, const XlsxCell*>> rows;
    for (const XlsxCell& cell : sheet.cells) {
        const ExcelCellRect at = ParseCellRange(cell.ref.c_str());
        rows[at.top][at.left] = &cell;
    }
    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"") +
                      kMain + "\"><sheetViews><sheetView workbookViewId=\"0\"><selection activeCell=\"B2\" sqref=\"B2\"/>"
                      "</sheetView></sheetViews><sheetData>";
    for (const auto& [row, cells] : rows) {
        xml += "<row r=\"" + std::to_string(row) + "\">";
        for (const auto& [column, cell] : cells) {
            // The map holds rows as the sheet numbers them, while CellAddress counts from 0: row 3
            // is written as r="3" and addressed with 2.
            const std::string ref = CellAddress(column, row - 1);
            // Text is escaped, but numbers, booleans and dates go in as given, so they must
            // already be valid content of a v element. The s attribute is a position in the
            // cellXfs that WriteXlsx writes: 1 is the date format, 2 the text format, and without
            // s entry 0 applies.
            switch (cell->kind) {
            case XlsxCell::Kind::Text:
                // An inline string needs no shared strings part in the package, and xml:space
                // keeps blanks at either end of the text.
                xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + Escape(cell->value) +
                       "</t></is></c>";
                break;
            case XlsxCell::Kind::Number:
                xml += "<c r=\"" + ref + "\"><v>" + cell->value + "</v></c>";
                break;
            case XlsxCell::Kind::Boolean:
                xml += "<c r=\"" + ref + "\" t=\"b\"><v>" + cell->value + "</v></c>";
                break;
            case XlsxCell::Kind::TextFormatted:
                xml += "<c r=\"" + ref + "\" s=\"2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                       Escape(cell->value) + "</t></is></c>";
                break;
            case XlsxCell::Kind::Date:
                xml += "<c r=\"" + ref + "\" s=\"1\"><v>" + cell->value + "</v></c>";
                break;
            }
        }
        xml += "</row>";
    }
    xml += "</sheetData>";
    // The schema fixes the order of a worksheet's children, and pageSetup comes after sheetData.
    if (sheet.landscape)
        xml += "<pageSetup paperSize=\"9\" orientation=\"landscape\"/>";
    xml += "</worksheet>";
    return xml;
}

} // namespace

// Each sheet is named in the content types, the workbook's sheet list and the relationships, and
// these must agree with the part's own path or the workbook does not open properly.
void WriteXlsx(const std::string& path, const XlsxBook& book)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot create " + path);
    std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
    std::string sheets, sheetRels;
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        // One number ties a sheet together: the second sheet gets sheetId 2, rId2 and sheet2.xml.
        // It is also the sheetIndex that SheetXml takes, counted from 1.
        const std::string n = std::to_string(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        sheets += "<sheet name=\"" + Escape(book.sheets[i].name) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        sheetRels += "<Relationship Id=\"rId" + n +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                     "Target=\"worksheets/sheet" + n + ".xml\"/>";
        AddEntry(archive, "xl/worksheets/sheet" + n + ".xml", SheetXmlOf(book.sheets[i]));
    }
    types += "</Types>";
    // Added after the loop, because each sheet puts its own line into the types.
    AddEntry(archive, "[Content_Types].xml", types);
    AddEntry(archive, "_rels/.rels",
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
             "Target=\"xl/workbook.xml\"/>"
             "<Relationship Id=\"rId2\" "
             "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
             "Target=\"docProps/core.xml\"/></Relationships>");
    // activeTab counts sheets from 0, unlike sheetId. Each r:id is resolved through the
    // relationships written next.
    AddEntry(archive, "xl/workbook.xml",
             std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"") + kMain +
                 "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                 "<bookViews><workbookView activeTab=\"" + std::to_string(book.activeSheet) + "\"/></bookViews>"
                 "<sheets>" + sheets + "</sheets></workbook>");
    // The id rIdStyles cannot clash with the numbered ids of the sheets.
    AddEntry(archive, "xl/_rels/workbook.xml.rels",
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + sheetRels +
                 "<Relationship Id=\"rIdStyles\" "
                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                 "Target=\"styles.xml\"/></Relationships>");
    // The order of the xf elements in cellXfs is what SheetXmlOf's s values rely on, so a new one
    // belongs at the end, with the count raised. Format 164 is declared here as yyyy/m/d, while 49
    // is the built-in text format and needs no declaration. Spreadsheet programs reserve the first
    // two fills for none and gray125.
    AddEntry(archive, "xl/styles.xml",
             std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet xmlns=\"") + kMain +
                 "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d\"/></numFmts>"
                 "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                 "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                 "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                 "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                 "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                 "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                 "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                 "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                 "</cellXfs></styleSheet>");
    std::string core =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator>tests</dc:creator>";
    // An unset revision leaves the element out; an empty string still writes an empty element.
    if (book.revision)
        core += "<cp:revision>" + Escape(*book.revision) + "</cp:revision>";
    core += "</cp:coreProperties>";
    AddEntry(archive, "docProps/core.xml", core);
    // The file is written only here. A failed close leaves the archive open, so it has to be
    // discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

// Keeps the entries in the given order and does not check that they form a document. A name given
// twice makes AddEntry throw.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot create " + path);
    for (const auto& [name, text] : entries) {
        AddEntry(archive, name, text);
        // OpenDocument wants this entry uncompressed, so that the type can be read straight from
        // the file's bytes. The entry was just added, so the lookup finds it.
        if (name == "mimetype")
            zip_set_file_compression(archive, zip_name_locate(archive, name.c_str(), 0), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Opened without ZIP_CREATE, so the package must exist. An entry of that name is replaced,
// otherwise the text is added as a new one.
void PutZipEntry(const std::string& path, const std::string& entry, const std::string& text)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot open " + path);
    AddEntry(archive, entry, text, ZIP_FL_OVERWRITE);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

void RemoveZipEntry(const std::string& path, const std::string& entry)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot open " + path);
    const zip_int64_t index = zip_name_locate(archive, entry.c_str(), 0);
    // The steps run left to right and stop at the first that fails. In each of those cases the
    // archive is still open, so one discard serves them all; after a successful close it must not
    // be touched again.
    if (index < 0 || zip_delete(archive, static_cast<zip_uint64_t>(index)) != 0 || zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot remove " + entry + " from " + path);
    }
}

// A file that cannot be opened gives an empty string, not an error.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

std::uint32_t LittleEndian(const std::string& bytes, size_t at, int count)
{
    std::uint32_t value = 0;
    // Goes from the highest byte down: 34 12 with count 2 gives 0x12, then 0x1234. The cast keeps
    // bytes above 0x7F from being sign-extended, and at() throws when the field lies outside the
    // data.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<size_t>(i)));
    return value;
}

// Overwrites four bytes in place, lowest first, so the length of bytes and all later offsets stay
// the same.
void PutLittleEndian(std::string& bytes, size_t at, std::uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Where the entry's directory record begins in the package's bytes.
size_t EntryRecord(const std::string& bytes, const std::string& entry)
{
    // The end record follows all entries and the directory, so the search runs from the back; the
    // same four bytes could turn up earlier in an entry's data.
    const size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos)
        throw std::runtime_error("no zip directory");
    // The end record holds the directory's offset at 16 and the number of its records at 10.
    size_t at = LittleEndian(bytes, end + 16, 4);
    for (std::uint32_t i = LittleEndian(bytes, end + 10, 2); i > 0; --i) {
        const size_t nameLength = LittleEndian(bytes, at + 28, 2);
        // A record has 46 fixed bytes, then the name. The whole stored name is compared, so an
        // entry that merely begins alike does not match.
        if (bytes.compare(at + 46, nameLength, entry) == 0)
            return at;
        // Steps over the name, the extra field and the comment: a 15-byte name with neither of the
        // others moves on by 61.
        at += 46 + nameLength + LittleEndian(bytes, at + 30, 2) + LittleEndian(bytes, at + 32, 2);
    }
    throw std::runtime_error("no entry " + entry);
}

// Sets a 4-byte field of the entry's directory record and local header, at the offsets each has.
void PatchEntryField(const std::string& path, const std::string& entry, size_t recordAt, size_t headerAt,
                     std::uint32_t value)
{
    std::string bytes = FileBytes(path);
    const size_t at = EntryRecord(bytes, entry);
    PutLittleEndian(bytes, at + recordAt, value);
    // The directory record holds the offset of the entry's local header at 42. Both places are
    // changed, so the two agree with each other while the entry's data stays as it was.
    PutLittleEndian(bytes, LittleEndian(bytes, at + 42, 4) + headerAt, value);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// An entry's text: head, count copies of fill, tail; given out as the archive is written.
struct Filling {
    std::string head;
    char fill = 0;
    std::uint64_t count = 0;
    std::string tail;
    // How many bytes have been handed out since the source was opened; always a position in head,
    // fill and tail taken as one text.
    std::uint64_t given = 0;
    zip_error_t error;

    std::uint64_t Size() const { return head.size() + count + tail.size(); }
    // Continues from where the last call stopped and may cross from one section into the next.
    // With head "ab", five fills and tail "yz", pieces of 4 give "ab" and two fills, then three
    // fills and "y", and a last piece of 1 gives "z". The length must not exceed what is left.
    void Give(char* out, std::uint64_t length)
    {
        const std::uint64_t end = given + length;
        const std::uint64_t tailFrom = head.size() + count;
        for (; given < std::min<std::uint64_t>(end, head.size()); ++given)
            *out++ = head[given];
        // Both ends are capped at the tail's start, so a piece that lies wholly in the tail gets 5
        // - 5, that is no fills, when the tail starts at 5.
        const std::uint64_t fills = std::min(end, tailFrom) - std::min(given, tailFrom);
        out = std::fill_n(out, fills, fill);
        for (given += fills; given < end; ++given)
            *out++ = tail[given - tailFrom];
    }
};

// The callback libzip drives while it writes the archive. state is the Filling, which makes the
// text as it is asked for, so a huge entry never has to stand in memory.
zip_int64_t FillingSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    Filling& filling = *static_cast<Filling*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Starts from the beginning again, so the source can be read more than once.
        filling.given = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Capped at what is left; at the end this is 0, which tells libzip that the data is
        // finished.
        const zip_uint64_t piece = std::min<zip_uint64_t>(length, filling.Size() - filling.given);
        filling.Give(static_cast<char*>(data), piece);
        return static_cast<zip_int64_t>(piece);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t* stat = static_cast<zip_stat_t*>(data);
        // Only the size is known beforehand, so only its flag is set as valid.
        zip_stat_init(stat);
        stat->size = filling.Size();
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&filling.error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&filling.error);
        // Once a source exists, this is where the filling is deleted; libzip sends this command
        // last, and the filling must not be used after it.
        delete &filling;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Lists the commands answered here; the -1 ends the argument list. Seeking is not among
        // them, so the data is read from front to back.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// Adds the entry, or replaces it, deflated at level (1 fastest, 9 tightest).
void PutFilling(const std::string& path, const std::string& entry, Filling* filling, int level)
{
    // Has to come before every path below, since each way of releasing the filling also finishes
    // this error.
    zip_error_init(&filling->error);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    // No source has taken the filling yet, so it is released by hand.
    if (archive == nullptr) {
        zip_error_fini(&filling->error);
        delete filling;
        throw std::runtime_error("cannot open " + path);
    }
    // The source owns the filling from here.
    zip_source_t* source = zip_source_function(archive, FillingSource, filling);
    const zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE);
    // An entry that was refused leaves the source with the caller. Freeing it sends
    // ZIP_SOURCE_FREE, which deletes the filling; after a successful add the archive owns the
    // source.
    if (index < 0 && source != nullptr)
        zip_source_free(source);
    const auto compression = static_cast<zip_uint32_t>(level);
    // The text is generated and deflated during zip_close, so errors in either show up there. A
    // negative index stops the chain before it could be cast to an unsigned one.
    if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, compression) != 0 ||
        zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot add " + entry + " to " + path);
    }
}

} // namespace

// The uncompressed size stands at 24 in the directory record and at 22 in the local header. The
// data is not changed, so any size may be stated, true or not.
void StateEntrySize(const std::string& path, const std::string& entry, std::uint32_t size)
{
    PatchEntryField(path, entry, 24, 22, size);
}

// The CRC-32 stands at 16 in the directory record and at 14 in the local header; the data itself
// is left alone.
void StateEntryChecksum(const std::string& path, const std::string& entry, std::uint32_t crc)
{
    PatchEntryField(path, entry, 16, 14, crc);
}

void NameEntry(const std::string& path, const std::string& entry, const std::string& name)
{
    // The name is overwritten in place: another length would shift everything behind it and make
    // the stored offsets and name lengths wrong.
    if (name.size() != entry.size())
        throw std::runtime_error("names of another length: " + entry + ", " + name);
    std::string bytes = FileBytes(path);
    const size_t at = EntryRecord(bytes, entry);
    bytes.replace(at + 46, name.size(), name);
    // The local header repeats the name after its 30 fixed bytes. Both copies are changed, as
    // readers may compare them.
    bytes.replace(LittleEndian(bytes, at + 42, 4) + 30, name.size(), name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Fills with bytes of value 0, not the digit. Level 1 keeps the time down for large counts.
void PutZeroFilledEntry(const std::string& path, const std::string& entry, std::uint64_t bytes)
{
    PutFilling(path, entry, new Filling{"", 0, bytes, "", 0, {}}, 1);
}

// head and tail let the entry begin and end as proper text around a long run of one character.
// Level 9 makes the packed entry as small as deflate gets it.
void PutFilledEntry(const std::string& path, const std::string& entry, const std::string& head, char fill,
                    std::uint64_t count, const std::string& tail)
{
    PutFilling(path, entry, new Filling{head, fill, count, tail, 0, {}}, 9);
}

// A missing package, a missing entry and a failed read all give an empty string, so the result
// cannot be told from an entry that is empty.
std::string ReadZipEntry(const std::string& path, const std::string& entry)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return std::string();
    std::string text;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, entry.c_str(), 0, &stat) == 0) {
        zip_file_t* file = zip_fopen(archive, entry.c_str(), 0);
        if (file != nullptr) {
            text.resize(static_cast<size_t>(stat.size));
            // A read that is short or fails, which returns -1, drops the whole text rather than
            // giving part of it.
            if (zip_fread(file, text.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
                text.clear();
            zip_fclose(file);
        }
    }
    // Nothing was changed, so the archive is let go without writing.
    zip_discard(archive);
    return text;
}

namespace {

// The raw text of each child element named element inside the first container element.
std::vector<std::string> Children(const std::string& xml, const std::string& container, const std::string& element)
{
    std::vector<std::string> children;
    // The blank or bracket after the name keeps a longer name that begins alike from matching. A
    // container that is missing or written as an empty tag has no children to give.
    size_t start = xml.find("<" + container + " ");
    if (start == std::string::npos)
        start = xml.find("<" + container + ">");
    if (start == std::string::npos)
        return children;
    const size_t end = xml.find("</" + container + ">", start);
    size_t pos = start;
    for (;;) {
        size_t open = xml.find("<" + element, pos);
        while (open != std::string::npos && open < end) {
            // The name must end here: looking for fill also hits the opening tag of fills, where
            // the next character is s, and that one is passed over.
            const char next = xml[open + 1 + element.size()];
            if (next == ' ' || next == '>' || next == '/')
                break;
            open = xml.find("<" + element, open + 1);
        }
        if (open == std::string::npos || open >= end)
            return children;
        const size_t tagEnd = xml.find('>', open);
        size_t close = tagEnd + 1;
        // A tag that closes itself ends at its own bracket. Otherwise the child runs to the first
        // end tag of its name, so elements nested in others of the same name are not told apart.
        if (xml[tagEnd - 1] != '/') {
            const size_t endTag = xml.find("</" + element + ">", tagEnd);
            // The 3 stands for the two characters before the name in an end tag and the one after
            // it.
            close = endTag + element.size() + 3;
        }
        children.push_back(xml.substr(open, close - open));
        pos = close;
    }
}

int IntAttribute(const std::string& xml, const std::string& element, const std::string& attribute)
{
    const std::string value = AttributeOf(xml, element, attribute);
    // A missing attribute counts as 0, which is also what a cell without s means: the first cell
    // format.
    return value.empty() ? 0 : std::atoi(value.c_str());
}

std::string BorderStyle(const std::string& border, const std::string& edge)
{
    return AttributeOf(border, edge, "style");
}

} // namespace

// Looks at the first element of that exact name only. A missing element and a missing attribute
// both give an empty string, as does an empty value.
std::string AttributeOf(const std::string& xml, const std::string& element, const std::string& attribute)
{
    size_t open = xml.find("<" + element);
    while (open != std::string::npos) {
        const char next = xml[open + 1 + element.size()];
        if (next == ' ' || next == '>' || next == '/')
            break;
        open = xml.find("<" + element, open + 1);
    }
    if (open == std::string::npos)
        return std::string();
    const size_t tagEnd = xml.find('>', open);
    const std::string tag = xml.substr(open, tagEnd - open);
    // The leading blank makes the name match whole: without it, ht would be found at the end of
    // customHeight. Attributes must be set off by blanks and use double quotes.
    const size_t at = tag.find(" " + attribute + "=\"");
    if (at == std::string::npos)
        return std::string();
    // Skips the blank, the name, the equals sign and the quote: for ht found at 10 the value
    // starts at 10 + 2 + 3 = 15.
    const size_t valueStart = at + attribute.size() + 3;
    return tag.substr(valueStart, tag.find('"', valueStart) - valueStart);
}

// Works on the first inline string of the sheet and returns false, leaving the file as it was,
// when there is none or the sheet cannot be read.
bool AddPhoneticRun(const std::string& path, int sheetIndex)
{
    std::string xml = SheetXml(path, sheetIndex);
    const size_t end = xml.find("</t></is>");
    if (end == std::string::npos)
        return false;
    // The 4 characters skipped are the end tag of t, so the phonetic run lands beside the text and
    // still inside the is element.
    xml.insert(end + 4, "<rPh sb=\"0\" eb=\"1\"><t>ウ</t></rPh>");
    PutZipEntry(path, "xl/worksheets/sheet" + std::to_string(sheetIndex) + ".xml", xml);
    return true;
}

std::map<std::string, std::string> RowHeights(const std::string& sheetXml)
{
    std::map<std::string, std::string> heights;
    for (size_t at = sheetXml.find("<row "); at != std::string::npos; at = sheetXml.find("<row ", at + 1)) {
        const std::string tag = sheetXml.substr(at, sheetXml.find('>', at) - at);
        // A row with height 15 and customHeight 1 gives "15 1"; one with neither gives a single
        // blank. The keys are text, so row 10 sorts before row 2.
        heights[AttributeOf(tag, "row", "r")] = AttributeOf(tag, "row", "ht") + " " + AttributeOf(tag, "row", "customHeight");
    }
    return heights;
}

std::string SheetXml(const std::string& path, int sheetIndex)
{
    return ReadZipEntry(path, "xl/worksheets/sheet" + std::to_string(sheetIndex) + ".xml");
}

// Follows the cell's s to its xf in cellXfs, and from there the ids to fill, font and border,
// which are positions in their lists. What cannot be found leaves the style's fields at their
// defaults.
XlsxCellStyle CellStyleOf(const std::string& path, int sheetIndex, const std::string& ref)
{
    XlsxCellStyle style;
    const std::string sheet = SheetXml(path, sheetIndex);
    // The closing quote keeps A1 from matching A10. The r attribute has to come first in the tag.
    const size_t cell = sheet.find("<c r=\"" + ref + "\"");
    if (cell == std::string::npos)
        return style;
    const std::string cellTag = sheet.substr(cell, sheet.find('>', cell) - cell);
    const int xfIndex = IntAttribute(cellTag, "c", "s");
    const std::string styles = ReadZipEntry(path, "xl/styles.xml");
    const std::vector<std::string> xfs = Children(styles, "cellXfs", "xf");
    if (xfIndex < 0 || static_cast<size_t>(xfIndex) >= xfs.size())
        return style;
    const std::string& xf = xfs[static_cast<size_t>(xfIndex)];
    const std::vector<std::string> fills = Children(styles, "fills", "fill");
    const std::vector<std::string> fonts = Children(styles, "fonts", "font");
    const std::vector<std::string> borders = Children(styles, "borders", "border");
    const size_t fill = static_cast<size_t>(IntAttribute(xf, "xf", "fillId"));
    const size_t font = static_cast<size_t>(IntAttribute(xf, "xf", "fontId"));
    const size_t border = static_cast<size_t>(IntAttribute(xf, "xf", "borderId"));
    // In a solid fill the visible colour is the foreground one. Other patterns are not reported,
    // nor is a colour given by theme or index, which has no rgb.
    if (fill < fills.size() && AttributeOf(fills[fill], "patternFill", "patternType") == "solid")
        style.fillRgb = AttributeOf(fills[fill], "fgColor", "rgb");
    if (font < fonts.size()) {
        const std::string& f = fonts[font];
        // Bold can be written in three ways; an element that turns it off, with val 0 or false,
        // matches none of them.
        style.bold = f.find("<b/>") != std::string::npos || f.find("<b val=\"true\"/>") != std::string::npos ||
                     f.find("<b val=\"1\"/>") != std::string::npos;
    }
    if (border < borders.size()) {
        style.left = BorderStyle(borders[border], "left");
        style.top = BorderStyle(borders[border], "top");
        style.bottom = BorderStyle(borders[border], "bottom");
        style.right = BorderStyle(borders[border], "right");
    }
    // Only formats declared in the workbook have a code to find. A built-in id such as 49 is not
    // listed, so numberFormat is not set for it.
    const std::string numFmtId = AttributeOf(xf, "xf", "numFmtId");
    for (const std::string& numFmt : Children(styles, "numFmts", "numFmt")) {
        if (AttributeOf(numFmt, "numFmt", "numFmtId") == numFmtId)
            style.numberFormat = AttributeOf(numFmt, "numFmt", "formatCode");
    }
    return style;
}
