/*
 * Copies what the monthly summary sheet needs out of the document into a MonthSumInput, which the
 * layout then reads without the document. The steps run from the texts and display settings to the
 * month's Mondays, then to the pairs with their counts per week. Weeks are matched by position:
 * the headings and each pair's weeks follow the same list of Mondays. When the first Monday is
 * missing from the plan or the summary, gathering ends early with the matching flag false and no
 * pairs.
 */
#include "YearPlanReportsInput.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "DocShell.h"
#include "DocUserSettings.h"
#include "IniFile.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "Wareki.h"
#include "YearSchedule.h"

#include <chrono>

namespace {

constexpr auto kWeek = std::chrono::hours(24 * 7);

// True both without user settings and, through the default passed to GetBool, for a key that is
// not set.
bool UserFlag(const char* key)
{
    const IniFile* ini = DocUserSettings();
    return ini == nullptr || ini->GetBool(DocSettingKey::kSection, key, true);
}

// Set 0 is the actual count and set 1 the planned one, in the source cell as in the copy.
SumWeekCounts CountsOf(const CellSumSubjectRoomWeek::Counts& cell)
{
    SumWeekCounts c;
    for (size_t set = 0; set < 2; ++set) {
        c.week[set] = cell.weekNum[set];
        c.term[set] = cell.termTotal[set];
        c.year[set] = cell.yearTotal[set];
        c.correction[set] = cell.offset[set];
        for (size_t kind = 0; kind < 2; ++kind) {
            c.order[0][kind][set] = cell.order1[kind][set];
            // The source names do not run in index order: order3 fills index 1 and order2 index 2,
            // which the layout pairs with the term and year counts.
            c.order[1][kind][set] = cell.order3[kind][set];
            c.order[2][kind][set] = cell.order2[kind][set];
        }
    }
    return c;
}

// The summary's week column starting on the Monday; -1 when there is none.
int WeekColumn(MatrixBase2& sums, const Date& monday)
{
    const HeaderCellListPtr& weeks = sums.GetColHeaderList();
    if (!weeks)
        return -1;
    const CellVector& cells = weeks->GetCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        // Header cells of another type are passed over but still count in the index, so the result
        // is a true column number of the matrix.
        const auto* week = dynamic_cast<const CellWeek*>(cells[i].get());
        if (week != nullptr && week->GetDate() == monday)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

SumEmphasisFlags ReadSumEmphasisFlags()
{
    return {UserFlag("ExportXlsMonthSumEmphasisHighFlag"), UserFlag("ExportXlsMonthSumEmphasisLogFlag")};
}

MonthSumInput GatherMonthSum(const ReportSources& sources, int month)
{
    CTavorinDoc& doc = sources.Doc();
    YearSchedule& plan = *doc.GetYearSchedule();
    const int year = plan.GetYearOfMonth(static_cast<unsigned>(month));
    const std::string nendo = plan.GetWarekiNendoText();
    const std::string gengo = plan.GetGengoText();

    MonthSumInput in;
    in.month = month;
    // Two keys share the school year text and two the era name. The literal "平成" is a key like the
    // $ words, so an era name typed into a template is replaced too.
    in.replacements = {{"$SCHOOL_NAME", ReadSchoolName()},
                       {"$YEAR", FormatStr("%d", year)},
                       {"$WAREKI_YEAR", FormatStr("%d", Wareki(year).GetGengoYear())},
                       {"$NENDO", nendo},
                       {"$MONTH", FormatStr("%02d", month)},
                       {"$WAREKI_NENDO", nendo},
                       {"平成", gengo},
                       {"$GENGO", gengo}};
    in.displayType = doc.GetDrawSumOffsetType();
    in.showAll = doc.GetDrawSubjectRoomWeekAllCellFlag();
    in.showTeacherRoom = doc.GetDrawSubjectRoomWeekDrawTeacherRoomFlag();
    in.showTeacher = doc.GetDrawSubjectRoomWeekDrawTeancerFlag();
    in.showRoom = doc.GetDrawSubjectRoomWeekDrawRoomFlag();
    const SumEmphasisFlags flags = ReadSumEmphasisFlags();
    in.emphasisHigh = flags.high;
    in.emphasisLow = flags.low;

    // The weeks that touch the month, from the Monday on or before its first day.
    const Date firstMonday = Date(year, month, 1).GetMonday();
    std::vector<Date> mondays{firstMonday};
    for (Date next = firstMonday;;) {
        next.AddTimeSpan(kWeek);
        if (next.GetMonth() != month)
            break;
        mondays.push_back(next);
    }
    for (const Date& monday : mondays) {
        const YearSchedule::DayInfo* day = plan.GetDayInfo(monday.GetTime());
        // A Monday without a plan day still gets an entry, an empty one, so that heading w stays
        // with week w.
        in.weekHeadings.push_back(day == nullptr ? std::string()
                                                 : FormatStr("%2d/%2d %s週", monday.GetMonth(), monday.GetDay(),
                                                             day->GetWeekNoText("--").c_str()));
    }
    in.firstMondayInPlan = plan.GetDayIdx(firstMonday.GetTime()) >= 0;
    // The headings are already filled here; the flag, not an empty list, tells the reader that
    // there is no sheet to write.
    if (!in.firstMondayInPlan)
        return in;

    MatrixSumSubjectRoomWeek& sums = *doc.GetSumSubjectRoomWeekMatrix();
    // Only the first Monday is searched for. The other weeks are read from the columns right after
    // it, which relies on the summary holding its weeks one after another.
    const int firstColumn = WeekColumn(sums, firstMonday);
    in.weekColumnFound = firstColumn >= 0;
    if (!in.weekColumnFound)
        return in;

    const Corrections& corrections = doc.GetCorrections();
    HeaderCellListBase& subjects = *doc.GetSubjectList();
    const HeaderCellListPtr& pairs = doc.GetSubjectRoomList();
    // The conditional yields a temporary vector, and binding it to the reference keeps it alive
    // through the loop. A missing pair list thus becomes an empty one.
    const CellVector& pairCells = pairs ? pairs->GetCells() : CellVector();
    // The index in the pair list is also the row in the summary matrix, so both must be in the
    // same order.
    for (size_t row = 0; row < pairCells.size(); ++row) {
        SumPairInput out;
        const auto* pair = dynamic_cast<const CellSubjectRoom*>(pairCells[row].get());
        // A cell that is no subject-room pair keeps the defaults and is still added below. Its
        // subject of -1 makes the layout pass it over, and in.pairs keeps the numbering of the
        // rows.
        if (pair != nullptr) {
            pair->UpdateName();
            out.name = pair->GetName();
            const CellSubject2* subject = pair->GetSubject();
            const CellRoom2* room = pair->GetRoom();
            out.subject = subject != nullptr ? subjects.IndexOf(subject) : -1;
            out.hasTeacher = pair->GetTeacher() != nullptr;
            out.hasRoom = room != nullptr;
            // A pair without a room depends on the subject's setting alone; with a room, both
            // settings must be on.
            out.alwaysShown = subject != nullptr && subject->IsSumAlwaysShow() && (room == nullptr || room->m_alwaysInSums);
            // Slots: teacher, class, subject.
            const CorrectionValues total =
                corrections.RowTotalOf(pair->PeekRefCell(0), pair->PeekRefCell(1), pair->PeekRefCell(2));
            out.currOffset = total.curr;
            out.planOffset = total.plan;
        }
        for (size_t w = 0; w < mondays.size(); ++w) {
            // Read without making the places' cells: a report walks every pair.
            CellSumSubjectRoomWeek::Counts counts;
            // With the first column at 5, the month's third week (w = 2) reads column 7. A failed
            // read is stored as an empty optional, which keeps it apart from a week whose counts
            // are zero.
            const bool found = sums.GetCounts(static_cast<int>(row), firstColumn + static_cast<int>(w), counts);
            out.weeks.push_back(found ? std::optional<SumWeekCounts>(CountsOf(counts)) : std::nullopt);
        }
        in.pairs.push_back(std::move(out));
    }
    return in;
}
