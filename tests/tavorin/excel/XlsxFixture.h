#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Small .xlsx workbooks written by hand for the tests, and a look into what the office stored.

struct XlsxCell {
    enum class Kind { Text, Number, Boolean, Date, TextFormatted }; // the last: a text in a cell formatted "@"
    std::string ref;   // "B2"
    Kind kind = Kind::Text;
    std::string value; // the text, the number, "1"/"0", or a date serial
};

struct XlsxSheet {
    std::string name;
    std::vector<XlsxCell> cells;
    bool landscape = false; // A4 landscape; portrait (the default) otherwise
};

struct XlsxBook {
    std::vector<XlsxSheet> sheets;
    std::optional<std::string> revision; // cp:revision; none when unset
    int activeSheet = 0;
};

void WriteXlsx(const std::string& path, const XlsxBook& book);
void WriteTextFile(const std::string& path, const std::string& text);
// A zip package of the given entries, in order; an entry named "mimetype" is stored uncompressed.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

// One entry of a zip package; empty when missing.
std::string ReadZipEntry(const std::string& path, const std::string& entry);
// Adds an entry to a zip package, or replaces it.
void PutZipEntry(const std::string& path, const std::string& entry, const std::string& text);
void RemoveZipEntry(const std::string& path, const std::string& entry);
// A file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);

// Damage as a writer leaves it: an entry's directory record and local header changed to state another
// inflated size, or another checksum; the data stays as it was.
void StateEntrySize(const std::string& path, const std::string& entry, std::uint32_t size);
void StateEntryChecksum(const std::string& path, const std::string& entry, std::uint32_t crc);
// Renames an entry in its directory record and local header to a name of as many bytes, which may be
// another entry's: a package holding one name twice.
void NameEntry(const std::string& path, const std::string& entry, const std::string& name);
// Adds an entry, or replaces it, with bytes zero bytes, deflated fast (they take a two hundredth of that).
void PutZeroFilledEntry(const std::string& path, const std::string& entry, std::uint64_t bytes);
// Adds an entry, or replaces it, of head, count copies of fill and tail, deflated as tightly as deflate
// goes (a thousandth of that), written as it is deflated.
void PutFilledEntry(const std::string& path, const std::string& entry, const std::string& head, char fill,
                    std::uint64_t count, const std::string& tail);

// The formatting of one cell of a stored .xlsx, resolved through its style.
struct XlsxCellStyle {
    std::string fillRgb;  // "FF112233", empty without a solid fill
    bool bold = false;
    std::string left, top, bottom, right; // border styles: "thick", "medium", "thin", ... or empty
    std::string numberFormat;             // the format code, empty for built-in formats
};
XlsxCellStyle CellStyleOf(const std::string& path, int sheetIndex, const std::string& ref);
// The sheet's XML (sheetIndex from 1, in workbook order).
std::string SheetXml(const std::string& path, int sheetIndex);
// The value of attribute in the first element named element in xml; empty if none.
std::string AttributeOf(const std::string& xml, const std::string& element, const std::string& attribute);
// Gives the first inline string of the sheet (sheetIndex from 1) a phonetic run, which leaves its text
// as the office reads it; false when the sheet has none.
bool AddPhoneticRun(const std::string& path, int sheetIndex);
// Each stored row's height and whether it is held ("12.8 false"), by row number, of a sheet's XML.
std::map<std::string, std::string> RowHeights(const std::string& sheetXml);
