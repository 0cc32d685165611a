#pragma once

#include "YearScheduleFiledType.h"

#include <map>
#include <string>
#include <vector>

// The comment fields of a day row (types 10 to 13) each hold two texts in one stored text: a CSV
// line of two escaped fields, part 1 then part 2. Callers ask for a part by its sub-key:
//
//   type 10 monthly-report comment     1 /    2  (header, remarks)
//   type 11 weekly-report comment     16 /   17  (header, remarks)
//   type 12 weekly-timetable header  256 /  257  (teachers', classes' timetable)
//   type 13 weekly-timetable comment 4096 / 4097 (teachers', classes' timetable)
//
// The dialogs and the reports split a stored text the same way, through these functions. Reading
// goes through CSVLine, so each part comes back trimmed with its full-width blanks and tabs made
// blanks; a malformed stored text still splits into fields and never throws.
struct YearScheduleComment : YearScheduleFiledType {
    using CommentMap = std::map<int, std::string>;

    // The two sub-keys of a comment field in order; empty for any other type.
    static std::vector<int> GetCommentSubKeys(unsigned fldType);
    static bool IsCommentFld(unsigned fldType);

    // The CSV fields of a stored text; empty for an empty text or a type that is no comment field.
    static std::vector<std::string> SplitCommentItems(const std::string& text, unsigned fldType);
    // Sub-key to part; fields beyond the second are ignored, a single field gives part 1 only.
    static CommentMap ParseCommentText(const std::string& text, unsigned fldType);
    // The stored text of the parts under the type's sub-keys; other keys are ignored. Empty
    // when both parts are empty.
    static std::string MakeCommentText(unsigned fldType, const CommentMap& parts);
    static std::string FindCommentText(const std::string& text, unsigned fldType, int subKey);

    // Display lines: mode 0 the label and text of each part (four lines), mode 1 the two parts,
    // mode 2 the first line of each part (any other mode as mode 1). A type that is no comment
    // field gives the text itself.
    static std::vector<std::string> GetCommentLines(unsigned fldType, int mode, const std::string& text);
    // GetCommentLines joined by CR LF.
    static std::string FormatCommentText(const std::string& text, unsigned fldType, int mode);
};
