/*
 * Packs the two parts of a comment field into one CSV text and takes them apart again. FindDef
 * maps a field type to its table row; for a type without one, IsCommentFld answers false,
 * GetCommentLines passes the raw text through and the rest give an empty result. Reading runs from
 * SplitCommentItems through ParseCommentText to the lookups and display lines, and MakeCommentText
 * is the way back.
 */
#include "YearScheduleComment.h"

#include "CSVLine.h"
#include "TextUtils.h"

#include <array>
#include <string_view>

namespace {

struct CommentDef {
    int subKeys[2];
    std::string_view labels[2];
};

constexpr std::array<CommentDef, 4> kComments{{
    {{1, 2}, {"【ヘッダ】", "【備考欄】"}},
    {{16, 17}, {"【ヘッダ】", "【備考欄】"}},
    {{256, 257}, {"【先生週日課表ヘッダ】", "【クラス週日課表ヘッダ】"}},
    {{4096, 4097}, {"【先生週日課表備考欄】", "【クラス週日課表備考欄】"}},
}};

const CommentDef* FindDef(unsigned fldType)
{
    // The check keeps the subtraction below inside the table, whose rows must stay in type order:
    // type 12 gives row 12 - 10 = 2, with keys 256 and 257.
    if (fldType < YearScheduleFiledType::FLD_MONTH_REPORT_COMMENT
        || fldType > YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT)
        return nullptr;
    return &kComments[fldType - YearScheduleFiledType::FLD_MONTH_REPORT_COMMENT];
}

}  // namespace

bool YearScheduleComment::IsCommentFld(unsigned fldType)
{
    return FindDef(fldType) != nullptr;
}

std::vector<int> YearScheduleComment::GetCommentSubKeys(unsigned fldType)
{
    const CommentDef* def = FindDef(fldType);
    if (!def)
        return {};
    return {def->subKeys[0], def->subKeys[1]};
}

std::vector<std::string> YearScheduleComment::SplitCommentItems(const std::string& text, unsigned fldType)
{
    if (text.empty() || !IsCommentFld(fldType))
        return {};
    // Full-width blanks are the user's (one indents a report line): only the plain blanks and line
    // breaks around a part go, as CSVLine trims them.
    std::vector<std::string> fields = SplitCsvLineAsTyped(text);
    for (std::string& field : fields)
        field = TrimBlanks(field);
    return fields;
}

YearScheduleComment::CommentMap YearScheduleComment::ParseCommentText(const std::string& text, unsigned fldType)
{
    CommentMap parts;
    const CommentDef* def = FindDef(fldType);
    if (!def)
        return parts;
    const std::vector<std::string> items = SplitCommentItems(text, fldType);
    for (std::size_t i = 0; i < items.size() && i < 2; ++i)
        parts[def->subKeys[i]] = items[i];
    return parts;
}

std::string YearScheduleComment::MakeCommentText(unsigned fldType, const CommentMap& parts)
{
    const CommentDef* def = FindDef(fldType);
    if (!def)
        return {};
    std::string result;
    bool written = false;
    for (int i = 0; i < 2; ++i) {
        // The comma is written even when part 1 is empty, so part 2 keeps its place: an empty
        // header with remarks "x" gives ",x", which parses back as part 2.
        if (i > 0)
            result += ',';
        auto it = parts.find(def->subKeys[i]);
        if (it != parts.end() && !it->second.empty()) {
            result += CsvEscape(it->second);
            written = true;
        }
    }
    // With both parts empty the result would be a lone comma, so an empty text is returned
    // instead.
    return written ? result : std::string();
}

std::string YearScheduleComment::FindCommentText(const std::string& text, unsigned fldType, int subKey)
{
    const CommentMap parts = ParseCommentText(text, fldType);
    auto it = parts.find(subKey);
    // An absent part and an empty one look the same to the caller.
    return it != parts.end() ? it->second : std::string();
}

std::vector<std::string> YearScheduleComment::GetCommentLines(unsigned fldType, int mode, const std::string& text)
{
    const CommentDef* def = FindDef(fldType);
    if (!def)
        return {text};
    const CommentMap parts = ParseCommentText(text, fldType);
    // A part the text lacks stays empty, so the number of lines depends on the mode alone: four
    // for mode 0, two otherwise.
    std::string part[2];
    for (int i = 0; i < 2; ++i) {
        auto it = parts.find(def->subKeys[i]);
        if (it != parts.end())
            part[i] = it->second;
    }
    switch (mode) {
    case 0:
        return {std::string(def->labels[0]), part[0], std::string(def->labels[1]), part[1]};
    case 2:
        return {GetFirstLine(part[0]), GetFirstLine(part[1])};
    default:
        return {part[0], part[1]};
    }
}

std::string YearScheduleComment::FormatCommentText(const std::string& text, unsigned fldType, int mode)
{
    std::string result;
    const std::vector<std::string> lines = GetCommentLines(fldType, mode, text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            result += "\r\n";
        result += lines[i];
    }
    return result;
}
