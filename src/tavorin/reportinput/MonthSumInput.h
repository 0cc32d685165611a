#pragma once

#include "YearSheetsInput.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The sheet "個別集計表" of a monthly report: the counted lessons of every subject-class pair in each
// week that touches the month, copied from the pair-by-week summary on the user-interface thread.

// One pair in one week, both count sets (0 actual, 1 planned).
struct SumWeekCounts {
    std::array<int, 2> week{};
    std::array<int, 2> term{};
    std::array<int, 2> year{};
    std::array<int, 2> correction{};
    // Order marks [measure: 0 week, 1 term, 2 year][0 plain, 1 corrected][set]; above 0 the highest of
    // the pair's group, below 0 the lowest.
    std::array<std::array<std::array<int, 2>, 2>, 3> order{};
};

struct SumPairInput {
    std::string name;
    int subject = -1;  // index in the subject list; -1 without a subject
    bool hasTeacher = false;
    bool hasRoom = false;
    bool alwaysShown = false;  // the subject's and the class's "集計表で常に表示する"
    int currOffset = 0;        // actual correction of the pair, its subject and its class-subject cell
    int planOffset = 0;
    // One entry per week of the month; none where the summary has no cell.
    std::vector<std::optional<SumWeekCounts>> weeks;
};

struct MonthSumInput {
    int month = 0;
    ReportReplacements replacements;
    // The first Monday has a day of the plan and the summary a week starting on it; without both
    // the sheet is not written.
    bool firstMondayInPlan = false;
    bool weekColumnFound = false;
    // One entry per week of the month: "%2d/%2d %s週", empty when its Monday is not in the plan.
    std::vector<std::string> weekHeadings;

    // The summary pane's display settings.
    int displayType = 1;  // 0 counts, 1 counts with corrections, 2 corrections alone
    bool showAll = false;
    bool showTeacherRoom = true;
    bool showTeacher = true;
    bool showRoom = true;
    bool emphasisHigh = true;
    bool emphasisLow = true;

    std::vector<SumPairInput> pairs;
};

// The per-user emphasis choices of the summary sheets, both on unless the user turned them off.
struct SumEmphasisFlags {
    bool high = true;  // bold
    bool low = true;   // grey
};
SumEmphasisFlags ReadSumEmphasisFlags();

// The two forms of the sheet; a template's revision chooses.
enum class SumSheetForm {
    OneRow,  // revision 12 or less: actual counts with corrections, 5 blocks of 100 slots
    TwoRow,  // above 12: actual and planned, 20 blocks of 40 slots, emphasis
};
SumSheetForm SumSheetFormOfRevision(const std::string& revisionText);

// One written value and its emphasis: 1 bold, -1 grey, 0 none.
struct SumValue {
    std::string text;
    int emphasis = 0;
};

// A pair as the sheet shows it.
struct PlacedSumPair {
    size_t pair = 0;  // index in MonthSumInput::pairs
    int block = 1;    // from 1
    int slot = 1;     // from 1
    std::string currCorrection;
    std::string planCorrection;
    // Per week: none for a week the block has no heading for, else [row: 0 actual, 1 planned]
    // [0 week, 1 term, 2 year]. The one-row form fills row 0 only.
    std::vector<std::optional<std::array<std::array<SumValue, 3>, 2>>> weeks;
};

struct SumSheetLayout {
    std::vector<PlacedSumPair> placed;
    std::vector<std::string> leftOut;  // pairs beyond the last block
    int blocksStarted = 0;
};

// Which pairs are shown, with which values, in which slots. headingCounts[w]: how often the template
// holds the heading of week w (the b-th one belongs to block b).
SumSheetLayout LayOutSumSheet(const MonthSumInput& in, SumSheetForm form, const std::vector<int>& headingCounts);
