/*
 * Converts between zero-based cell positions and spreadsheet address text such as "B3", in both
 * directions. Reading comes in two strengths: one reader accepts whatever it can and counts the
 * rest as 0, the other refuses the whole list at the first part that does not parse. The strict
 * path cuts the text at commas, each area at its colon and each corner into column and row.
 * ApplyInChunks groups finished addresses for its callback. Nothing here keeps state between
 * calls.
 */
#include "ExcelAddress.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

std::string ColumnLetters(int column)
{
    if (column < 0)
        return std::string();
    // Bijective base 26: A..Z are the digits 1..26.
    std::string letters;
    // Counting from 1 leaves 0 free to end the loop. Column 27 starts as 28: digit 1 gives "B", 27
    // / 26 leaves 1, digit 0 puts "A" in front, so the result is "AB".
    long long n = static_cast<long long>(column) + 1;
    while (n > 0) {
        const long long digit = (n - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        n = (n - 1) / 26;
    }
    return letters;
}

std::string CellAddress(int column, int row)
{
    return ColumnLetters(column) + RowNumberText(row);
}

std::string RowNumberText(int row)
{
    // Widened before the addition, so the largest int does not overflow.
    return std::to_string(static_cast<long long>(row) + 1);
}

std::string JoinAddresses(const std::vector<ExcelCellPos>& cells)
{
    std::string joined;
    for (const ExcelCellPos& cell : cells) {
        if (!joined.empty())
            joined += ',';
        joined += CellAddress(cell.column, cell.row);
    }
    return joined;
}

namespace {

// Plain ranges keep the test independent of the locale, and no byte of a multibyte UTF-8 character
// counts as a letter.
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads letters then digits from p; saturates instead of overflowing on absurd input.
void ReadCell(const char*& p, std::int32_t& column, std::int32_t& row)
{
    long long col = 0;
    while (IsAsciiLetter(*p)) {
        const int value = (std::toupper(static_cast<unsigned char>(*p)) - 'A') + 1;
        col = col * 26 + value;
        // Clamped after each letter, so the next multiplication by 26 still fits in long long.
        if (col > std::numeric_limits<std::int32_t>::max())
            col = std::numeric_limits<std::int32_t>::max();
        ++p;
    }
    long long r = 0;
    while (IsDigit(*p)) {
        r = r * 10 + (*p - '0');
        if (r > std::numeric_limits<std::int32_t>::max())
            r = std::numeric_limits<std::int32_t>::max();
        ++p;
    }
    // Without letters the column is 0, the same as for "A". The row is not reduced by one, so 0
    // means that no row was read.
    column = col > 0 ? static_cast<std::int32_t>(col - 1) : 0;
    row = static_cast<std::int32_t>(r);
}

} // namespace

ExcelCellRect ParseCellRange(const char* text)
{
    ExcelCellRect rect;
    if (text == nullptr)
        return rect;
    const char* p = text;
    for (const char* q = text; *q != '\0'; ++q) {
        if (*q == '!') {
            p = q + 1;
            break;
        }
    }
    ReadCell(p, rect.left, rect.top);
    rect.right = rect.left;
    rect.bottom = rect.top;
    if (*p == ':') {
        ++p;
        ReadCell(p, rect.right, rect.bottom);
        // Each axis is ordered on its own: "D2:B5" becomes columns 1 to 3, rows 2 to 5.
        if (rect.bottom < rect.top)
            std::swap(rect.top, rect.bottom);
        if (rect.right < rect.left)
            std::swap(rect.left, rect.right);
    }
    return rect;
}

void ApplyInChunks(const std::vector<std::string>& addresses, const std::function<void(const std::string&)>& apply)
{
    std::string chunk;
    for (const std::string& address : addresses) {
        if (!chunk.empty()) {
            // Tested before the address is added, so a chunk may pass 200: one of 199 characters
            // still takes ",D10:F11" and ends at 207. An address is never split.
            if (chunk.size() < 200) {
                chunk += ',';
            } else {
                apply(chunk);
                chunk.clear();
            }
        }
        chunk += address;
    }
    if (!chunk.empty())
        apply(chunk);
}

namespace {

// Column letters of at most three letters ("XFD" is the widest sheet) and rows below 2^31.
bool ParseColumnPart(const std::string& s, size_t& i, int& column)
{
    if (i < s.size() && s[i] == '$')
        ++i;
    const size_t start = i;
    long long col = 0;
    while (i < s.size() && IsAsciiLetter(s[i]) && i - start < 3) {
        col = col * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
        ++i;
    }
    // A fourth letter fails here, which also keeps the column small: "ZZZ" is 18277.
    if (i == start || (i < s.size() && IsAsciiLetter(s[i])))
        return false;
    column = static_cast<int>(col - 1);
    return true;
}

bool ParseRowPart(const std::string& s, size_t& i, int& row)
{
    if (i < s.size() && s[i] == '$')
        ++i;
    const size_t start = i;
    long long r = 0;
    while (i < s.size() && IsDigit(s[i])) {
        r = r * 10 + (s[i] - '0');
        // Checked at each digit, before a long run of them could overflow r as well.
        if (r > std::numeric_limits<int>::max())
            return false;
        ++i;
    }
    // Rows are written from 1, so "0" is refused instead of becoming row -1.
    if (i == start || r == 0)
        return false;
    row = static_cast<int>(r - 1);
    return true;
}

enum class PartKind { Cell, Column, Row };

bool ParseAreaPart(const std::string& s, PartKind& kind, int& column, int& row)
{
    size_t i = 0;
    // Looks past a "$" without consuming it, since "$2" and "$B" differ only in the next
    // character; the part parsers skip the "$" themselves.
    size_t probe = i;
    if (probe < s.size() && s[probe] == '$')
        ++probe;
    if (probe < s.size() && IsDigit(s[probe])) {
        kind = PartKind::Row;
        return ParseRowPart(s, i, row) && i == s.size();
    }
    if (!ParseColumnPart(s, i, column))
        return false;
    if (i == s.size()) {
        kind = PartKind::Column;
        return true;
    }
    kind = PartKind::Cell;
    return ParseRowPart(s, i, row) && i == s.size();
}

bool ParseArea(const std::string& text, ExcelArea& area)
{
    const size_t colon = text.find(':');
    const std::string first = text.substr(0, colon);
    // A lone cell serves as both corners.
    const std::string second = colon == std::string::npos ? first : text.substr(colon + 1);
    PartKind k1, k2;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!ParseAreaPart(first, k1, c1, r1) || !ParseAreaPart(second, k2, c2, r2) || k1 != k2)
        return false;
    // A whole column or row needs its colon: "C:C" is accepted, "C" is not.
    if (colon == std::string::npos && k1 != PartKind::Cell)
        return false;
    area = ExcelArea();
    // For "C:E" top and bottom both stay 0, so without this flag the area would look like C1:E1.
    area.wholeColumns = k1 == PartKind::Column;
    area.wholeRows = k1 == PartKind::Row;
    area.left = std::min(c1, c2);
    area.right = std::max(c1, c2);
    area.top = std::min(r1, r2);
    area.bottom = std::max(r1, r2);
    return true;
}

} // namespace

bool ParseAreaList(const std::string& text, std::vector<ExcelArea>& areas)
{
    areas.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        while (!part.empty() && part.front() == ' ')
            part.erase(part.begin());
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        ExcelArea area;
        // An empty part fails too, so "A1," and an empty text are refused.
        if (!ParseArea(part, area)) {
            areas.clear();
            return false;
        }
        areas.push_back(area);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

bool SplitSheetPrefix(const std::string& text, std::string& sheet, std::string& address)
{
    const size_t bang = text.find('!');
    if (bang == std::string::npos) {
        sheet.clear();
        address = text;
        return false;
    }
    // sheet is written before text is read again, so the two must not be the same string.
    sheet = text.substr(0, bang);
    address = text.substr(bang + 1);
    return true;
}
