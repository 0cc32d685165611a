/*
 * Collects the contents of one weekly plan workbook per teacher. GatherWeekPlans first lets
 * BeginWeekInput settle the week and stops if there is none; it then works out once what the
 * teachers share, namely headings, events, folder and the two summary columns. For each teacher it
 * adds the replacements, the lesson texts by slot and the lines from TeacherLines. Those lines
 * take their counts from the pair-by-week summary through SumCounts, and WeekPlanLineTexts turns
 * the counts into printed totals.
 */
#include "WeekPlanInput.h"

#include "CellDate.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellSum.h"
#include "DocUserSettings.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "ReportFiles.h"
#include "ReportWeek.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <chrono>
#include <optional>

namespace {

// The summary's week column starting on the Monday; 0 when there is none.
int WeekColumnOr0(MatrixBase2& sums, const Date& monday)
{
    const HeaderCellListPtr& weeks = sums.GetColHeaderList();
    if (!weeks)
        return 0;
    const CellVector& cells = weeks->GetCells();
    // The position in the header list serves as the matrix column, so headers that are not weeks
    // are passed over but still counted.
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto* week = dynamic_cast<const CellWeek*>(cells[i].get());
        if (week != nullptr && week->GetDate() == monday)
            return static_cast<int>(i);
    }
    return 0;
}

// Read without making the place's cell: a report walks every pair.
std::optional<CellSumSubjectRoomWeek::Counts> SumCounts(MatrixSumSubjectRoomWeek& sums, int column, int row)
{
    CellSumSubjectRoomWeek::Counts counts;
    // GetCounts takes the row first, whereas this function takes the column first; keep the swap
    // when changing either call.
    if (!sums.GetCounts(row, column, counts))
        return std::nullopt;
    return counts;
}

// A free comment replaces the whole text. Otherwise class and subject are joined without a
// separator, "1-1" and "国語" giving "1-1国語", and a missing part is simply left out.
std::string LessonText(const CellClass2& lesson)
{
    if (!lesson.GetFreeComment().empty())
        return lesson.GetFreeComment();
    std::string text;
    if (const CellRoom2* room = lesson.GetRoom())
        text += room->GetName();
    if (const CellSubject2* subject = lesson.GetSubject())
        text += subject->GetName();
    return text;
}

std::optional<std::string> DayEvents(YearSchedule& plan, const Date& day)
{
    const YearSchedule::DayInfo* info = plan.GetDayInfo(day.GetTime());
    if (info == nullptr)
        return std::nullopt;
    std::string events = info->GetFldText(YearSchedule::FLD_WEEK_PLAN_EVENT);
    // The school events stand in only when the weekly-plan field is empty; the two are not merged.
    // A plan day with neither gives an empty string, which is different from none.
    if (events.empty())
        events = info->GetFldText(YearSchedule::FLD_SCHOOL_EVENT);
    return events;
}

// The subject-class lines of a teacher, in the order of the pair-by-week summary's rows.
std::vector<WeekPlanLine> TeacherLines(CTavorinDoc& doc, const CellTeacher2& teacher, int weekColumn,
                                       int termColumn, const ExportOptions& options)
{
    std::vector<WeekPlanLine> lines;
    MatrixSumSubjectRoomWeek& sums = *doc.GetSumSubjectRoomWeekMatrix();
    const HeaderCellListPtr& pairs = doc.GetSubjectRoomList();
    if (!pairs)
        return lines;
    // The yearTotal of a column runs up to its week, so the last column holds the total of the
    // whole year.
    const int lastColumn = static_cast<int>(sums.GetColCount()) - 1;
    const CellVector& cells = pairs->GetCells();
    for (size_t row = 0; row < cells.size(); ++row) {
        const auto* pair = dynamic_cast<const CellSubjectRoom*>(cells[row].get());
        // Teachers are compared by address: the pair has to refer to the very cell of the teacher
        // list. The row index still advances for skipped pairs, because it is also the row in the
        // summary.
        if (pair == nullptr || pair->GetTeacher() != &teacher)
            continue;
        const CellSubject2* subject = pair->GetSubject();
        const CellRoom2* room = pair->GetRoom();
        // Leaves out subjects not flagged for constant display and combined classes, which have
        // more than one member. A pair without a class is kept and gets an empty class name.
        if (subject == nullptr || !subject->IsSumAlwaysShow() || (room != nullptr && room->GetMemberRooms().size() > 1))
            continue;
        const int r = static_cast<int>(row);
        const auto week = SumCounts(sums, weekColumn, r);
        const auto last = SumCounts(sums, lastColumn, r);
        // Both totals must be positive, so a pair whose first lesson comes after this week has no
        // line yet.
        if (!week || !last || last->yearTotal[0] <= 0 || week->yearTotal[0] <= 0)
            continue;
        WeekPlanCounts counts;
        counts.week = week->weekNum[0];
        counts.yearThroughWeek = week->yearTotal[0];
        counts.correction = week->offset[0];
        // Without counts in the term's first week termStartFound stays false, and the term total
        // then equals the year total.
        if (const auto start = SumCounts(sums, termColumn, r)) {
            counts.termStartFound = true;
            counts.termStartWeek = start->weekNum[0];
            counts.termStartYear = start->yearTotal[0];
        }
        WeekPlanLine line = WeekPlanLineTexts(counts, options.includeCurrentWeek, options.totalsWithOffset);
        subject->UpdateName();
        line.subject = subject->GetName();
        if (room != nullptr) {
            room->UpdateName();
            line.room = room->GetName();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

WeekPlanLine WeekPlanLineTexts(const WeekPlanCounts& counts, bool includeThisWeek, bool withOffset)
{
    // Example: 3 lessons this week and 40 through it give 40 with this week included, else 37.
    const int year = counts.yearThroughWeek - (includeThisWeek ? 0 : counts.week);
    // The total before the term is the first week's running total less that week's own lessons.
    // With 12 and 2 that is 10, so a year total of 40 leaves 30 for the term.
    const int term = year - (counts.termStartFound ? counts.termStartYear - counts.termStartWeek : 0);
    auto total = [&](int value) {
        // The plus flag prints a sign even for zero: 30 with corrections 1, 0 and -2 reads "30+1",
        // "30+0" and "30-2". In the other form they are added, giving 31, 30 and 28. The same
        // correction goes into both the term and the year total.
        return withOffset ? FormatStr("%d%+d", value, counts.correction) : FormatStr("%d", value + counts.correction);
    };
    WeekPlanLine line;
    line.week = FormatStr("%d", counts.week);
    line.term = total(term);
    line.year = total(year);
    return line;
}

WeekPlanInput GatherWeekPlans(const ReportSources& sources, const ReportRequest& request, const Date& date,
                              const ExportOptions& options)
{
    CTavorinDoc& doc = sources.Doc();
    YearSchedule& plan = *doc.GetYearSchedule();
    WeekPlanInput in;
    const std::optional<ReportWeek> week = BeginWeekInput(doc, request, date, in);
    if (!week)
        return in;
    in.templatePath = request.templatePath;
    const bool lettered = plan.GetWeekABNum() != 1;
    Date day = week->monday;
    // Headings and events are pushed in the same pass, so one day index fits both lists. Days
    // outside the plan still take their place.
    for (int d = 0; d < 7; ++d) {
        std::string heading = DayHeading(day, "");
        if (lettered)
            heading += " " + plan.GetWeekABText(day.GetTime(), 1, "", "", "");
        in.dayHeadings.push_back(std::move(heading));
        in.events.push_back(DayEvents(plan, day));
        day.AddTimeSpan(std::chrono::hours(24));
    }

    for (int p = 1; p <= week->periods; ++p)
        in.periodHeadings.push_back(GetFullWidthDigit(p));

    const WeekTexts texts = GatherWeekTexts(doc, *week);
    const std::string stem = "週案_" + texts.nendoFull + "_第" + texts.weekNo + "週_" + ReportDateStamp(week->monday);
    in.folder = JoinReportPath(request.folder, stem);
    const std::string schoolName = ReadSchoolName();

    // The term's first week: the Monday on or before the first day of the term holding the Monday, or
    // of the plan.
    const std::optional<TermInfo> term = doc.FindTermOfDay(week->mondayRow);
    // Week columns are looked up by their Monday, so a term that begins on a Wednesday must be
    // moved back to the Monday of that week to be found.
    const Date termMonday = (term ? term->GetStart() : plan.GetStartDate()).GetMonday();
    MatrixBase2& sums = *doc.GetSumSubjectRoomWeekMatrix();
    const int weekColumn = WeekColumnOr0(sums, week->monday);
    const int termColumn = WeekColumnOr0(sums, termMonday);

    const CellVector& teachers = doc.GetTeacherList()->GetCells();
    const int slots = week->Slots();
    // The index t is the teacher's row in the timetable as well as the source of the file number,
    // so it must count list cells that are no teachers too. The number, "_01_" for the first cell,
    // also keeps the files of teachers with the same name apart.
    for (size_t t = 0; t < teachers.size(); ++t) {
        const auto* teacher = dynamic_cast<const CellTeacher2*>(teachers[t].get());
        if (teacher == nullptr)
            continue;
        teacher->UpdateName();
        const std::string name = teacher->GetName();
        WeekPlanTeacher out;
        out.stepText = FormatStr("週案出力((%d月/%d日) %s)", date.GetMonth(), date.GetDay(), name.c_str());
        out.fileName = stem + FormatStr("_%02d_", static_cast<int>(t) + 1) + SafeFileNamePart(name) +
                       TemplateExtension(request.templatePath);
        out.leftOutName = name;
        out.replacements = WeekSpanReplacements(*week);
        const ReportReplacements rest = {{"$TEACHER", teacher->GetShortNameCopy()},
                                         {"$YEAR_TYPE", GradeName(doc, teacher->GetYearTypeIndex())},
                                         {"平成", texts.gengo},
                                         {"$GENGO", texts.gengo},
                                         {"$SCHOOL_NAME", schoolName},
                                         {"$NENDO", texts.nendo},
                                         {"$WAREKI_NENDO", texts.nendo},
                                         {"$WEEK_NO", texts.weekNo},
                                         {"$WEEK_AB", texts.weekAB},
                                         {"$GAKKI", texts.term},
                                         {"$STAMP_NAME1", options.stampNames[0]},
                                         {"$STAMP_NAME2", options.stampNames[1]},
                                         {"$STAMP_NAME3", options.stampNames[2]},
                                         {"$STAMP_NAME4", options.stampNames[3]}};
        out.replacements.insert(out.replacements.end(), rest.begin(), rest.end());
        // Starts all slots as none; only those with a lesson are filled, possibly with an empty
        // text.
        out.lessons.resize(static_cast<size_t>(slots));
        for (int s = 0; s < slots; ++s)
            if (const CellClass2* lesson = WeekLesson(doc, *week, s, static_cast<int>(t)))
                out.lessons[static_cast<size_t>(s)] = LessonText(*lesson);
        out.lines = TeacherLines(doc, *teacher, weekColumn, termColumn, options);
        in.teachers.push_back(std::move(out));
    }
    return in;
}
