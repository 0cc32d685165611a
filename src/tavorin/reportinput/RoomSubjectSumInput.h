#pragma once

#include "CellBase2.h"
#include "YearSheetsInput.h"

#include <optional>
#include <string>
#include <vector>

class CTavorinDoc;

// The class-by-subject summary workbook: exactly what the summary grid shows, copied on the
// user-interface thread.

// What the class-by-subject grid shows, as its pane hands it over: the export needs no window.
struct RoomSubjectSumView {
    std::vector<int> columns;   // matrix columns in display order
    std::vector<int> rows;      // matrix rows in display order
    int colorType = 1;          // 0 none, 1 against the grade, 2 against the plan
    bool showAll = false;       // "全表示"
    bool sumWithTT = true;      // "TT合算"
    CellVector chosenSubjects;  // "任意教科"
};

// One displayed column; a column whose header is no subject has no name and gets no values.
struct RoomSubjectSumColumn {
    bool isSubject = false;
    std::string name;
    bool standard = false;
    bool chosen = false;
};

// One class's value pair in one subject, after the correction type; emphasis 1 bold, -1 grey.
struct RoomSubjectSumValue {
    int actual = 0;
    int planned = 0;
    int emphasis = 0;
};

// One displayed row; a row whose header is no class has no name and gets no values.
struct RoomSubjectSumRow {
    bool isRoom = false;
    std::string name;
    int grade = -1;
    std::vector<std::optional<RoomSubjectSumValue>> values;  // per displayed column; none: no sum cell
};

struct RoomSubjectSumInput {
    std::string path;          // the workbook to write
    std::string templatePath;  // the resolved template
    ReportReplacements replacements;
    bool emphasisHigh = true;
    bool emphasisLow = true;
    std::vector<RoomSubjectSumColumn> columns;
    std::vector<RoomSubjectSumRow> rows;
};

// The period's label: "1学期", "週連携(第05週 A週)", "月連携(4月)", ...; empty for a week whose Monday is
// not in the plan and for an unknown type.
std::string RoomSubjectSumPeriodLabel(CTavorinDoc& doc);

// The workbook's default file name, from the document's period and correction type and the grid's
// choices.
std::string RoomSubjectSumFileName(CTavorinDoc& doc, const RoomSubjectSumView& view);

// Brings the summary up to date and copies what the grid shows.
RoomSubjectSumInput GatherRoomSubjectSum(CTavorinDoc& doc, const RoomSubjectSumView& view, const std::string& path,
                                         const std::string& templatePath);
