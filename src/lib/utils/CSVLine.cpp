/*
 * Splits a comma-separated line into fields and, the other way, writes a field so that the
 * splitting gives it back. SplitCsvLineAsTyped mends the backslashes before boost's tokenizer sees
 * them; CSVLine builds on it and tidies the blanks of each field, while CsvEscape quotes and
 * escapes for the same three special characters.
 */
#include "CSVLine.h"

#include "TextUtils.h"

#include <boost/tokenizer.hpp>

namespace {

// escaped_list_separator throws on an unknown escape and on a trailing backslash; doubling
// such a backslash beforehand makes it a literal one instead.
std::string EscapeStrayBackslashes(const std::string& line)
{
    std::string result;
    result.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            result += line[i];
            continue;
        }
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        // These pairs are the escapes the tokenizer knows. They are copied and skipped as a pair,
        // or the second half of "\\" would be taken for a new escape; "C:\data" becomes
        // "C:\\data".
        if (next == '\\' || next == ',' || next == '"' || next == 'n') {
            result += line[i];
            result += next;
            ++i;
        } else {
            result += "\\\\";
        }
    }
    return result;
}

std::string FoldBlanks(const std::string& field)
{
    static const std::string ideographicSpace = "\xE3\x80\x80";
    std::string result;
    result.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // compare stops at the field's end, so a character cut off there just does not match.
        if (field.compare(i, ideographicSpace.size(), ideographicSpace) == 0) {
            result += ' ';
            i += ideographicSpace.size() - 1;
        } else {
            result += field[i] == '\t' ? ' ' : field[i];
        }
    }
    return TrimBlanks(result);
}

} // namespace

std::vector<std::string> SplitCsvLineAsTyped(const std::string& line)
{
    const std::string escaped = EscapeStrayBackslashes(line);
    using Separator = boost::escaped_list_separator<char>;
    std::vector<std::string> fields;
    try {
        boost::tokenizer<Separator> tokens(escaped, Separator('\\', ',', '"'));
        fields.assign(tokens.begin(), tokens.end());
    } catch (const boost::escaped_list_error&) {
        // Cannot happen after EscapeStrayBackslashes; should it, no partial list is left.
        fields.clear();
    }
    return fields;
}

CSVLine::CSVLine(const std::string& line)
{
    for (const std::string& field : SplitCsvLineAsTyped(line))
        push_back(FoldBlanks(field));
}

std::string CsvEscape(const std::string& field)
{
    if (field.empty())
        return field;
    std::string escaped = "\"";
    for (char c : field) {
        // Escaped even inside the quotes: a,b"c is written "a\,b\"c".
        if (c == '\\' || c == ',' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    escaped += '"';
    return escaped;
}
