/*
 * Trims, parses, formats, quotes and folds short texts without any shared state. Most functions
 * return a new string, while the two zero trimmers edit their argument in place. For half-width
 * text, ToHalfWidth decodes one UTF-8 sequence at a time, HalfWidthOf finds its replacement and
 * AppendUtf8 writes it; FoldForSearch then lowers the ASCII letters of that result. Validation and
 * message shortening walk the text with the same decoder.
 */
#include "TextUtils.h"

#include <algorithm>

#include <climits>
#include <cstdarg>
#include <cstdio>

bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimLeftBlanks(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsBlankChar(text[begin]))
        ++begin;
    return std::string(text.substr(begin));
}

std::string TrimRightBlanks(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlankChar(text[end - 1]))
        --end;
    return std::string(text.substr(0, end));
}

std::string TrimBlanks(std::string_view text)
{
    return TrimLeftBlanks(TrimRightBlanks(text));
}

bool TrimDecimalZeros(std::string& number)
{
    const std::string trimmed = TrimBlanks(number);
    // Trimming can only remove characters, so comparing the sizes is enough to detect a change.
    bool changed = trimmed.size() != number.size();
    number = trimmed;

    const std::size_t dot = number.rfind('.');
    if (dot != std::string::npos) {
        const std::size_t before = number.size();
        while (number.size() > dot + 1 && number.back() == '0')
            number.pop_back();
        // With all decimals gone the dot goes too. That can leave nothing or a bare sign, so .0
        // ends as 0 and -.0 as -0.
        if (number.size() == dot + 1)
            number.pop_back();
        if (number.size() != before) {
            changed = true;
            if (number.empty())
                number = "0";
            else if (number == "-" || number == "+")
                number += '0';
        }
    }
    // Reached with an empty text when the input was empty or all blanks.
    if (number.empty()) {
        number = "0";
        changed = true;
    }
    return changed;
}

// The sign is set aside while the zeros are removed and put back at the end: -007 becomes -7 and
// 00.5 becomes 0.5.
bool TrimLeadingZeros(std::string& number)
{
    const std::string trimmed = TrimBlanks(number);
    bool changed = trimmed.size() != number.size();
    if (trimmed.empty()) {
        number = "0";
        return true;
    }

    std::string sign;
    std::string digits = trimmed;
    if (digits[0] == '-' || digits[0] == '+') {
        sign = digits.substr(0, 1);
        digits.erase(0, 1);
    }
    const std::size_t first = digits.find_first_not_of('0');
    // There are only zeros, or no digits after the sign; one zero is kept, so +000 and a lone +
    // both become +0.
    if (first == std::string::npos) {
        digits = "0";
        changed = true;
    } else if (first > 0) {
        digits.erase(0, first);
        changed = true;
    }
    // digits cannot be empty here. Removing the zeros may have exposed the dot, which gets one
    // zero back in front.
    if (digits[0] == '.') {
        digits.insert(0, "0");
        changed = true;
    }
    number = sign + digits;
    return changed;
}

std::string IntToStr(int value)
{
    return std::to_string(value);
}

std::string FormatStr(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatStrV(format, args);
    va_end(args);
    return result;
}

std::string FormatStrV(const char* format, va_list args)
{
    // The first vsnprintf only measures. It uses up its argument list, so it works on a copy and
    // args is still fresh for the second call, which writes the text.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return {};
    // vsnprintf also writes a terminating null, hence the extra byte, which the resize below drops
    // again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Parsing stops at the first character that is not a digit, and a text without digits gives 0:
// 12px is 12, abc is 0.
int ParseIntPrefix(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsBlankChar(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // The cap is one above INT_MAX so that the negative side can reach INT_MIN: -99999999999
        // stops at 2147483648 and returns -2147483648. Capping at each digit also keeps the
        // multiplication far from overflowing long long.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Only CR LF counts as a line end, and empty lines at the start are skipped: CR LF, ab, CR LF, cd
// gives ab.
std::string GetFirstLine(const std::string& text)
{
    if (text.size() < 2)
        return text;
    std::size_t start = 0;
    // start may reach the end of the text; compare then sees an empty piece, which does not match,
    // and the loop ends.
    while (text.compare(start, 2, "\r\n") == 0)
        start += 2;
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos)
        return start == 0 ? text : text.substr(start);
    return text.substr(start, end - start);
}

std::string UnquoteField(const std::string& text)
{
    // The size check keeps a single quote character from serving as both the opening and the
    // closing quote.
    if (text.size() <= 1 || text.front() != '"' || text.back() != '"')
        return text;
    std::string result;
    const std::string inner = text.substr(1, text.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        result += inner[i];
        // The first quote of a doubled pair has been copied, so the second is skipped: a""b inside
        // the quotes gives a"b.
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return result;
}

std::string FixSignedZero(const std::string& text, const std::string& zeroText)
{
    // Only these exact texts match; -0.0, for example, is returned unchanged.
    return (text == "+0" || text == "-0") ? zeroText : text;
}

namespace {

// Decodes one UTF-8 sequence at pos; returns its length, or 0 for an invalid sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(pos + i) & 0x3F);
    }
    // Refuses overlong forms, values above U+10FFFF and surrogates. codePoint has been overwritten
    // by then, so callers must go by the returned length.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The half-width forms have no combined voiced letters, so these marks follow the base letter as
// characters of their own.
constexpr char32_t VoicedMark = 0xFF9E;
constexpr char32_t SemiVoicedMark = 0xFF9F;

// A base of 0 means that there is no half-width form, and a mark of 0 that the base stands alone.
struct HalfWidthForm {
    char32_t base = 0;
    char32_t mark = 0;
};

// The half-width katakana block FF61..FF9F in order, as the full-width characters they stand for.
constexpr char32_t HalfWidthKatakanaSources[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};

char32_t HalfWidthOfPlain(char32_t cp)
{
    // The position in the table gives the result: 0x30A2 is entry 16 counted from 0, so it yields
    // 0xFF71. Adding or removing an entry would shift every one after it.
    char32_t half = 0xFF61;
    for (char32_t source : HalfWidthKatakanaSources) {
        if (source == cp)
            return half;
        ++half;
    }
    return 0;
}

HalfWidthForm HalfWidthOf(char32_t cp)
{
    // The full-width forms run parallel to ASCII from the exclamation mark on: 0xFF21 gives 0x41,
    // the letter A.
    if (cp >= 0xFF01 && cp <= 0xFF5E)
        return {cp - 0xFF01 + 0x21, 0};
    if (cp == 0x3000)
        return {0x20, 0};
    // Plain letters have to be tested before the ranges below, which contain plain and voiced
    // letters side by side.
    if (const char32_t plain = HalfWidthOfPlain(cp))
        return {plain, 0};
    // Voiced and semi-voiced katakana are the plain letter plus one or two code points.
    if (cp == 0x30F4)
        return {HalfWidthOfPlain(0x30A6), VoicedMark};
    if (cp == 0x30F7)
        return {HalfWidthOfPlain(0x30EF), VoicedMark};
    if (cp == 0x30FA)
        return {HalfWidthOfPlain(0x30F2), VoicedMark};
    // In this range a voiced letter directly follows its plain one: 0x30AC looks up 0x30AB and
    // gives 0xFF76 plus the voiced mark. The check on plain rejects neighbours outside the rows
    // that can be voiced.
    if (cp >= 0x30AC && cp <= 0x30C9) {
        const char32_t plain = HalfWidthOfPlain(cp - 1);
        if (plain >= 0xFF76 && plain <= 0xFF84)
            return {plain, VoicedMark};
    }
    if (cp >= 0x30D0 && cp <= 0x30DD) {
        // From 0x30CF on the letters come in threes: plain, voiced, semi-voiced. 0x30D1 has offset
        // 2, so it gives the form of 0x30CF, 0xFF8A, plus the semi-voiced mark.
        const int offset = static_cast<int>(cp - 0x30CF) % 3;
        const char32_t plain = HalfWidthOfPlain(cp - static_cast<char32_t>(offset));
        if (plain != 0 && offset != 0)
            return {plain, offset == 1 ? VoicedMark : SemiVoicedMark};
    }
    return {};
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    char32_t cp;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = DecodeUtf8(text, pos, cp);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

char32_t Utf8CharAt(std::string_view text, std::size_t pos, std::size_t& length)
{
    char32_t cp = 0;
    length = DecodeUtf8(text, pos, cp);
    if (length == 0) {
        length = 1;
        return 0xFFFD;
    }
    return cp;
}

std::string ShortTextForMessage(std::string_view text, std::size_t maxChars)
{
    const std::size_t lineEnd = text.find_first_of("\r\n");
    // Without a line break lineEnd is npos, and substr then takes the whole text.
    const std::string_view line = text.substr(0, lineEnd);
    std::size_t pos = 0;
    // The limit counts characters, not bytes, so the cut falls between the sequences.
    for (std::size_t chars = 0; pos < line.size() && chars < maxChars; ++chars) {
        std::size_t length = 0;
        Utf8CharAt(line, pos, length);
        pos += length;
    }
    std::string shown(line.substr(0, pos));
    // Compared with the whole text, not the line, so the ellipsis also appears when only further
    // lines were dropped.
    if (pos < text.size())
        shown += "…";
    return shown;
}

std::string ToHalfWidth(std::string_view text)
{
    std::string result;
    std::size_t chars = 0;
    // The limit is checked for each character written, because one voiced letter produces two:
    // with room for just one, the base is kept and the mark dropped.
    const auto append = [&](char32_t cp) {
        if (chars < ToHalfWidthMaxChars) {
            AppendUtf8(result, cp);
            ++chars;
        }
    };
    for (std::size_t pos = 0; pos < text.size() && chars < ToHalfWidthMaxChars;) {
        char32_t cp;
        const std::size_t length = DecodeUtf8(text, pos, cp);
        if (length == 0) {
            // A stray byte is kept as it is: this helper folds text, it does not validate it.
            result += text[pos++];
            ++chars;
            continue;
        }
        pos += length;
        const HalfWidthForm half = HalfWidthOf(cp);
        // No half-width form, as for kanji or plain ASCII: the original bytes are copied.
        if (half.base == 0) {
            result.append(text.substr(pos - length, length));
            ++chars;
            continue;
        }
        append(half.base);
        if (half.mark != 0)
            append(half.mark);
    }
    return result;
}

std::string FoldForSearch(std::string_view text)
{
    // Full-width letters turn into ASCII first, so the lowering below reaches them too. The length
    // limit applies as well: characters beyond it take no part in a search.
    std::string folded = ToHalfWidth(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return folded;
}

// A cell without line breaks or quotes is returned bare. Otherwise it is wrapped and its inner
// quotes are doubled, so a"b becomes "a""b".
std::string QuoteCell(const std::string& cell)
{
    if (cell.find_first_of("\r\n\"") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

std::string UnquoteMultilineCell(const std::string& cell)
{
    if (cell.size() <= 2 || cell.front() != '"' || cell.back() != '"')
        return cell;
    // Quotes are removed only from a cell that spans lines; "abc" on one line keeps them. Inner
    // doubled quotes are not reduced here, as TSVMatrix::Parse has done that already.
    const std::size_t lineFeed = cell.find('\n');
    if (lineFeed == std::string::npos || lineFeed < 2)
        return cell;
    return cell.substr(1, cell.size() - 2);
}
