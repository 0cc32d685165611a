/*
 * Copies names, day texts, counts and lessons out of the document into value structures for the
 * workbook writer. GatherYearSheets is the main entry: DayMarkerCount decides how many markers the
 * block holds, one entry is made for each, and day texts are read just for those within the used
 * count. It adds the master sheet for every kind, and the summary and timetable sheets for the
 * yearly plan alone. Name lists keep an entry for null cells, so that an index means the same in a
 * list and in the document's matrices. A configured yearly block should pass CheckYearPlanBlock
 * first, as an unusable one yields no markers.
 */
#include "YearSheetsGather.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "Log.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "YearSchedule.h"

#include <algorithm>
#include <chrono>
#include <regex>

// Position i means the same field here, in kStdDayFieldTypes, in DayFieldsInput::fields and in
// YearSheetsInput::headers, so a reordering must change them together. AB週 must stay at
// kWeekABFieldIndex.
const std::array<const char*, kStdDayFieldCount> kStdDayFieldKeys = {
    "祝日", "校内行事", "校外行事", "週案行事", "備考", "日直", "曜日", "週№", "AB週"};
const std::array<unsigned, kStdDayFieldCount> kStdDayFieldTypes = {
    YearSchedule::FLD_HOLIDAY, YearSchedule::FLD_SCHOOL_EVENT, YearSchedule::FLD_OUTSIDE_EVENT,
    YearSchedule::FLD_WEEK_PLAN_EVENT, YearSchedule::FLD_NOTE, YearSchedule::FLD_DUTY,
    YearSchedule::FLD_DAYOFWEEK, YearSchedule::FLD_WEEK_NO, YearSchedule::FLD_WEEK_AB};
const char* const kDefaultYearPlanBlock = "A1:CE400";

namespace {

// Null cells become empty names, so that positions still match the source list; a null list gives
// no names. UpdateName runs before GetName so that the refreshed name is the one copied.
std::vector<std::string> NamesOf(const HeaderCellListBase* list)
{
    std::vector<std::string> names;
    if (list == nullptr)
        return names;
    for (const CellPtr& cell : list->GetCells()) {
        if (cell) {
            cell->UpdateName();
            names.push_back(cell->GetName());
        } else {
            names.emplace_back();
        }
    }
    return names;
}

// A custom field's title as the header shows it: for the per-grade fields the title of the first
// grade's column, without its grade tag and the line break before it.
std::string CustomTitle(const CellFldName* cell, bool perGrade)
{
    if (cell == nullptr)
        return {};
    std::string title = cell->GetName();
    if (perGrade) {
        // The tag is six characters long. In "Memo\r\n$YEAR0" it is found at 6; erasing it leaves
        // "Memo\r\n", and the step below cuts that to "Memo". The order matters, because the line
        // break is at the end only once the tag is gone.
        if (const size_t at = title.find("$YEAR0"); at != std::string::npos)
            title.erase(at, 6);
        if (title.size() >= 2 && title.compare(title.size() - 2, 2, "\r\n") == 0)
            title.resize(title.size() - 2);
    }
    return title;
}

// The caller passes grades and periods already capped. They size hourTypes, while custom fields 3
// and 4 fill all their grade slots even when the document has fewer grades.
DayFieldsInput DayFields(const YearSchedule::DayInfo& day, unsigned grades, unsigned periods)
{
    DayFieldsInput out;
    for (int i = 0; i < kStdDayFieldCount; ++i)
        out.fields[static_cast<size_t>(i)] = day.GetFldText(kStdDayFieldTypes[static_cast<size_t>(i)]);
    out.hourTypes.resize(grades);
    for (unsigned g = 0; g < grades; ++g) {
        for (unsigned p = 0; p < periods; ++p) {
            // A missing hour type still takes a place as an empty text, so that hourTypes[g][p]
            // stays aligned with the period.
            const CellBase2* type = day.GetHourType(g, p, false);
            out.hourTypes[g].push_back(type != nullptr ? type->GetName() : std::string());
        }
    }
    out.custom1 = day.GetFldText(YearSchedule::FLD_CUSTOM1);
    out.custom2 = day.GetFldText(YearSchedule::FLD_CUSTOM2);
    for (unsigned k = 0; k < kSheetGradeSlots; ++k) {
        // The per-grade fields have consecutive type numbers: grade slot k is read from the base
        // type plus k.
        out.custom3[k] = day.GetFldText(YearSchedule::FLD_CUSTOM3 + k);
        out.custom4[k] = day.GetFldText(YearSchedule::FLD_CUSTOM4 + k);
    }
    return out;
}

} // namespace

int DayMarkerCount(DaySheetKind kind, const std::string& blockAddress)
{
    switch (kind) {
    case DaySheetKind::WeekReport:
        return 7;
    case DaySheetKind::MonthReport:
        return 31;
    case DaySheetKind::YearPlan:
        break;
    }
    // Seven digits at most keep the row number within the range of std::stoi. "A1:CE400" gives row
    // 400 and so 398 markers; "A1:C2" matches but has no row below the titles and gives -1, as
    // does "B1:CE400", which the pattern rejects.
    static const std::regex fromA1(R"(^[Aa]1:[A-Za-z]{1,3}([0-9]{1,7})$)");
    std::smatch match;
    if (!std::regex_match(blockAddress, match, fromA1))
        return -1;
    const int lastRow = std::stoi(match[1].str());
    return lastRow >= 3 ? lastRow - 2 : -1;
}

std::string CheckYearPlanBlock(const std::string& configured)
{
    if (configured.empty())
        return kDefaultYearPlanBlock;
    // The setting is judged by the function that later counts the markers, so an accepted block
    // has at least one.
    if (DayMarkerCount(DaySheetKind::YearPlan, configured) < 0) {
        Log log("CheckYearPlanBlock", false, false);
        log.Write(" YearScheduleTemplateRange %s is no range from A1; %s is used", configured.c_str(),
                  kDefaultYearPlanBlock);
        return kDefaultYearPlanBlock;
    }
    return configured;
}

YearSheetsInput GatherYearSheets(const ReportSources& sources, const DaySheetRequest& request)
{
    CTavorinDoc& doc = sources.Doc();
    YearSchedule& plan = *doc.GetYearSchedule();
    YearSheetsInput in;
    in.kind = request.kind;
    in.blockAddress = request.blockAddress;
    in.usedDayCount = std::max(0, request.usedDayCount);
    in.replacements = request.replacements;
    in.autoFit = request.autoFit;

    const std::vector<std::string> titles =
        plan.GetFldNameList({YearSchedule::FLD_SCHOOL_EVENT, YearSchedule::FLD_OUTSIDE_EVENT,
                             YearSchedule::FLD_WEEK_PLAN_EVENT, YearSchedule::FLD_NOTE, YearSchedule::FLD_DUTY});
    in.headers[0] = "祝\r\n日";
    // The five titles go to headers 1 to 5, between the holiday and the weekday, and rely on the
    // order of the request above. If fewer come back, the remaining headers stay empty.
    for (size_t i = 0; i < titles.size() && i < 5; ++i)
        in.headers[i + 1] = titles[i];
    in.headers[6] = "曜\r\n日";
    in.headers[7] = "週\r\n№";
    in.headers[8] = "AB\r\n週";
    for (size_t p = 0; p < kSheetPeriods; ++p)
        in.periodTexts[p] = PeriodDigitTexts()[p];

    in.grades = NamesOf(doc.GetYearTypeList());
    in.periods = static_cast<int>(plan.GetHourNum());
    const int customTypes[4] = {YearSchedule::FLD_CUSTOM1, YearSchedule::FLD_CUSTOM2, YearSchedule::FLD_CUSTOM3,
                                YearSchedule::FLD_CUSTOM4};
    for (size_t i = 0; i < 4; ++i) {
        // A field without a cell in the plan counts as not shown and gets an empty title. The test
        // i >= 2 picks custom 3 and 4, the per-grade fields.
        const CellFldName* cell = plan.GetCustomFldCell(customTypes[i]);
        in.custom[i].shown = cell != nullptr && cell->IsShow();
        in.custom[i].title = CustomTitle(cell, i >= 2);
    }
    in.weekKinds = plan.GetWeekABNum();

    // The grade list and period count stored above stay uncut; just the hour types of each day are
    // capped. With 9 grades and 6 periods, a day holds 7 lists of 6 names.
    const unsigned grades = std::min<unsigned>(static_cast<unsigned>(in.grades.size()), kSheetGradeSlots);
    const unsigned periods = std::min<unsigned>(plan.GetHourNum(), kSheetPeriods);
    // An unusable yearly block counts as -1 and is taken as no markers, which leaves the day list
    // empty.
    const int markers = std::max(0, DayMarkerCount(request.kind, request.blockAddress));
    Date date = request.start;
    for (int d = 0; d < markers; ++d) {
        DayMarkerInput marker;
        marker.value = request.kind == DaySheetKind::YearPlan ? date.Format("%d/%d/%d")
                                                               : FormatStr("%d", date.GetDay());
        // The days past the used ones are deleted by the writer: their texts are not needed.
        if (d < in.usedDayCount) {
            // A date outside the plan leaves marker.day unset, but the marker keeps its date text.
            if (const YearSchedule::DayInfo* day = plan.GetDayInfo(date.GetTime()))
                marker.day = DayFields(*day, grades, periods);
        }
        in.days.push_back(std::move(marker));
        // The date also moves on for days without texts, so that the marker values stay
        // consecutive.
        date.AddTimeSpan(std::chrono::hours(24));
    }

    in.master = GatherMasterSheet(sources);
    if (request.kind == DaySheetKind::YearPlan) {
        in.summary = GatherSummarySheet(sources);
        in.timetables = GatherTimetableSheets(sources);
    }
    return in;
}

MasterSheetInput GatherMasterSheet(const ReportSources& sources)
{
    CTavorinDoc& doc = sources.Doc();
    MasterSheetInput in;
    const std::vector<std::string>& digits = PeriodDigitTexts();
    // A period beyond the digit texts gets an empty entry, which keeps the list as long as the
    // plan's day.
    for (size_t p = 0; p < doc.GetYearSchedule()->GetHourNum(); ++p)
        in.periods.push_back(p < digits.size() ? digits[p] : std::string());
    in.grades = NamesOf(doc.GetHeaderCellList(CellKind::YearType).get());
    in.hourTypes = NamesOf(doc.GetHeaderCellList(CellKind::HourType).get());
    in.rooms = NamesOf(doc.GetHeaderCellList(CellKind::Room).get());
    in.subjects = NamesOf(doc.GetHeaderCellList(CellKind::Subject).get());
    in.teachers = NamesOf(doc.GetHeaderCellList(CellKind::Teacher).get());
    return in;
}

SummarySheetInput GatherSummarySheet(const ReportSources& sources)
{
    CTavorinDoc& doc = sources.Doc();
    constexpr size_t kHourTypeSlots = 72;
    SummarySheetInput in;
    in.grades = NamesOf(doc.GetYearTypeList());
    // Cutting from the end keeps the remaining indexes equal to the matrix positions used below.
    if (in.grades.size() > kSheetGradeSlots)
        in.grades.resize(kSheetGradeSlots);
    in.hourTypes = NamesOf(doc.GetHourTypeList().get());
    if (in.hourTypes.size() > kHourTypeSlots)
        in.hourTypes.resize(kHourTypeSlots);
    MatrixYearScheduleSum& sums = *doc.GetSumYearScheduleMatrix();
    in.counts.assign(in.hourTypes.size(), std::vector<int>(in.grades.size(), 0));
    for (size_t i = 0; i < in.hourTypes.size(); ++i) {
        for (size_t g = 0; g < in.grades.size(); ++g) {
            // The matrix has grades across and hour types down, the reverse of counts: position
            // (2, 5) goes to counts[5][2]. Positions outside the matrix and cells of another type
            // keep the 0 assigned above.
            const CPoint pos(static_cast<int>(g), static_cast<int>(i));
            if (!sums.IsValidPos(pos))
                continue;
            if (const auto* cell = dynamic_cast<const CellYearScheduleSum*>(sums.GetCell(pos)))
                in.counts[i][g] = cell->m_count;
        }
    }
    return in;
}

TimetableSheetsInput GatherTimetableSheets(const ReportSources& sources)
{
    CTavorinDoc& doc = sources.Doc();
    const YearSchedule& plan = *doc.GetYearSchedule();
    const int weekKinds = plan.GetWeekABNum();
    TimetableSheetsInput in;
    in.hourTypes = NamesOf(doc.GetHourTypeList().get());
    in.grades = NamesOf(doc.GetYearTypeList());
    // The first grade past the seven slots, at index 7, gives its name; with seven grades or fewer
    // the default name stays.
    if (in.grades.size() > kSheetGradeSlots)
        in.otherGradeName = in.grades[kSheetGradeSlots];
    in.periods = static_cast<int>(plan.GetHourNum());
    for (const CellPtr& cell : doc.GetTeacherList()->GetCells()) {
        TimetableTeacherInput teacher;
        // A cell of another type still adds an entry with default values, since an entry's index
        // is the teacher's row in the matrices below.
        if (const auto* t = dynamic_cast<const CellTeacher2*>(cell.get())) {
            t->UpdateName();
            teacher.name = t->GetName();
            teacher.grade = t->GetYearTypeIndex();
            if (const CellPtr room = t->GetHomeRoom()) {
                room->UpdateName();
                teacher.homeRoom = room->GetName();
            }
        }
        in.teachers.push_back(std::move(teacher));
    }
    const SettingInfo& settings = SettingInfo::Instance();
    // With a single week kind there are no patterns to compare, so the user's option has no effect
    // then.
    in.highlight = weekKinds > 1 && settings.GetBool(SettingInfo::BOOL_OUTPUT_XLS_WEEKAB_PLAN_CLASS);
    in.highlightColor = settings.GetColor(SettingInfo::COLOR_XLS_DIFF_WEEKAB_CLASS);

    const size_t teachers = in.teachers.size();
    const size_t slots = in.hourTypes.size();
    // Sized and set to false even without highlighting, so that differs[t][i] exists for each
    // teacher and slot.
    in.differs.assign(teachers, std::vector<bool>(slots, false));
    if (in.highlight) {
        for (size_t t = 0; t < teachers; ++t)
            for (size_t i = 0; i < slots; ++i)
                in.differs[t][i] = doc.IsWeekPatternDifferent(CPoint(static_cast<int>(i), static_cast<int>(t)));
    }
    static const char* const kLabels[3] = {"A週", "B週", "C週"};
    for (int p = 0; p < 3; ++p) {
        // Labels are set before the pattern check, so a plan with two week kinds still labels the
        // third sheet C週 although its pattern stays empty. Pattern 0 is always gathered, pattern 1
        // from two kinds on and pattern 2 from three.
        in.weekLabels[static_cast<size_t>(p)] = weekKinds > 1 ? kLabels[p] : "";
        if (p > 0 && weekKinds < p + 1)
            continue;
        MatrixBase2& matrix = *doc.GetTeacherScheduleMatrix(p);
        auto& lessons = in.patterns[static_cast<size_t>(p)];
        lessons.assign(teachers, std::vector<TimetableLessonInput>(slots));
        for (size_t t = 0; t < teachers; ++t) {
            for (size_t i = 0; i < slots; ++i) {
                // Matrix positions are slot first, then teacher, while the copied lessons are
                // indexed teacher first.
                const CPoint pos(static_cast<int>(i), static_cast<int>(t));
                const auto* lesson =
                    matrix.IsValidPos(pos) ? dynamic_cast<const CellClass2*>(matrix.GetCell(pos)) : nullptr;
                if (lesson == nullptr)
                    continue;
                TimetableLessonInput& out = lessons[t][i];
                // Set before the texts, because a lesson without comment, room or subject is still
                // present, with both texts empty.
                out.present = true;
                if (!lesson->GetFreeComment().empty()) {
                    out.upper = lesson->GetFreeComment();
                } else {
                    if (const CellRoom2* room = lesson->GetRoom())
                        out.upper = room->GetName();
                    if (const CellSubject2* subject = lesson->GetSubject())
                        out.lower = subject->GetName();
                }
            }
        }
    }
    return in;
}
