/*
 * Builds the two tables of the weekly timetable workbook, one by teacher and one by class, from
 * the same teacher-by-hour lessons. GatherWeekTimetables settles the week, then fills texts,
 * headings and grade names; the grade names have to be there before GatherHourTypes, which sizes
 * its table by them. Teacher rows follow the timetable directly and take their border marks from
 * TeacherBorderMarks, while GatherClassRows regroups the lessons by class. Both kinds of row pass
 * through PlaceRow, which gives them a slot in their grade's group or adds them to one common list
 * of names left out.
 */
#include "WeekTimetablesInput.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CombinedSubjectLabel.h"
#include "DocUserSettings.h"
#include "ReportFiles.h"
#include "ReportWeek.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <chrono>
#include <set>

namespace {

// Indexed by sheet, 0 or 1: FillHeaders uses them to pick that sheet's text from the day's comment
// fields.
constexpr int kHeaderKey[2] = {256, 257};
constexpr int kCommentKey[2] = {4096, 4097};

// Places rows in their groups in list order; those beyond a group's rows are named as left out.
void PlaceRow(WeekTableRow row, std::array<int, kWeekTableGroups>& placed, std::vector<WeekTableRow>& rows,
              std::vector<std::string>& leftOut)
{
    // A reference, so the increment below carries over to the caller's next row. The group must be
    // a valid index, which WeekTableGroup ensures.
    int& count = placed[static_cast<size_t>(row.group)];
    // A full group drops the row and keeps only its name; the rows already placed are not moved.
    if (count >= kWeekTableSlotsPerGroup) {
        leftOut.push_back(row.name);
        return;
    }
    // The slot counts from 0 within the group: the third row placed gets slot 2 and leaves the
    // count at 3.
    row.slot = count++;
    rows.push_back(std::move(row));
}

std::string TeacherCellText(const CellClass2& lesson, bool twoLines)
{
    if (lesson.IsEmpty())
        return {};
    if (!lesson.GetFreeComment().empty())
        return lesson.GetFreeComment();
    std::string text;
    if (const CellRoom2* room = lesson.GetRoom())
        text += room->GetName();
    // The break is added even when there is no class, so the subject stays on the second line.
    if (twoLines)
        text += "\r\n";
    if (const CellSubject2* subject = lesson.GetSubject())
        text += subject->GetName();
    return text;
}

// The lessons of one class in one period, in the actual and the planned timetable.
struct ClassSlot {
    // Holds actual lessons only and supplies the cell's text; the planned ones are kept just as
    // names.
    ClassCellLessons lessons;
    // Multisets, so the order of the teachers does not matter but the number of equal names does:
    // one lesson and two lessons of the same name are different.
    std::multiset<std::string> names;
    std::multiset<std::string> plannedNames;
    // One emphasised lesson is enough to emphasise the whole slot.
    bool emphasis = false;
};

void FillHeaders(CTavorinDoc& doc, const ReportWeek& week, WeekTimetablesInput& in)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    Date day = week.monday;
    for (int d = 0; d < 7; ++d) {
        // A day outside the plan leaves its comments as they were, but the date still advances.
        if (const YearSchedule::DayInfo* info = plan.GetDayInfo(day.GetTime())) {
            for (int sheet = 0; sheet < 2; ++sheet) {
                // The header applies to the whole week and is taken from Monday; the comments are
                // taken day by day.
                if (d == 0)
                    in.headers[static_cast<size_t>(sheet)] =
                        info->GetCommentText(YearSchedule::FLD_WEEK_SCHEDULE_HEADER, kHeaderKey[sheet]);
                in.comments[static_cast<size_t>(sheet)][static_cast<size_t>(d)] =
                    info->GetCommentText(YearSchedule::FLD_WEEK_SCHEDULE_COMMENT, kCommentKey[sheet]);
            }
        }
        day.AddTimeSpan(std::chrono::hours(24));
    }
}

void GatherHourTypes(CTavorinDoc& doc, const ReportWeek& week, WeekTimetablesInput& in)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    // The last group is for rows without a grade of their own, so at most one grade fewer than
    // there are groups gets hour types.
    const size_t grades = std::min<size_t>(in.grades.size(), kWeekTableGroups - 1);
    // Indexed by grade, day and period, all none at first. An hour without a type therefore stays
    // none and does not turn into an empty name.
    in.hourTypes.assign(grades, std::vector<std::vector<std::optional<std::string>>>(
                                    7, std::vector<std::optional<std::string>>(static_cast<size_t>(week.periods))));
    Date day = week.monday;
    for (size_t d = 0; d < 7; ++d) {
        if (const YearSchedule::DayInfo* info = plan.GetDayInfo(day.GetTime())) {
            for (size_t g = 0; g < grades; ++g) {
                for (int p = 0; p < week.periods; ++p) {
                    if (const CellBase2* type =
                            info->GetHourType(static_cast<unsigned>(g), static_cast<unsigned>(p), false)) {
                        type->UpdateName();
                        in.hourTypes[g][d][static_cast<size_t>(p)] = type->GetName();
                    }
                }
            }
        }
        day.AddTimeSpan(std::chrono::hours(24));
    }
}

void GatherTeacherRows(CTavorinDoc& doc, const ReportWeek& week, const std::vector<bool>& marks,
                       WeekTimetablesInput& in, bool twoLines)
{
    const SettingInfo& settings = SettingInfo::Instance();
    const bool emphasis = settings.GetBool(SettingInfo::BOOL_OUTPUT_XLS_EMPHASIS_CLASS_TEACHER_WEEK_REPORT);
    const bool differs = settings.GetBool(SettingInfo::BOOL_OUTPUT_XLS_DIFF_PLAN_CLASS);
    const CellVector& teachers = doc.GetTeacherList()->GetCells();
    const int slots = week.Slots();
    std::array<int, kWeekTableGroups> placed{};
    for (size_t t = 0; t < teachers.size(); ++t) {
        const auto* teacher = dynamic_cast<const CellTeacher2*>(teachers[t].get());
        if (teacher == nullptr)
            continue;
        WeekTableRow row;
        teacher->UpdateName();
        row.name = teacher->GetName();
        const int grade = teacher->GetYearTypeIndex();
        // A teacher whose grade has no name goes to the last group, just like one without a grade.
        row.group = WeekTableGroup(grade, !GradeName(doc, grade).empty());
        row.cells.resize(static_cast<size_t>(slots));
        for (int s = 0; s < slots; ++s) {
            WeekTableCell& cell = row.cells[static_cast<size_t>(s)];
            // Set before the lesson is looked up, so a mark also survives in a place without a
            // lesson. The index uses the position in the full teacher list: with 30 slots,
            // position 2 and slot 5 give 65.
            cell.thick = marks[t * static_cast<size_t>(slots) + static_cast<size_t>(s)];
            const CellClass2* lesson = WeekLesson(doc, week, s, static_cast<int>(t));
            if (lesson == nullptr)
                continue;
            cell.text = TeacherCellText(*lesson, twoLines);
            cell.thick = cell.thick || (emphasis && lesson->IsEmphasis());
            // The comparison with the plan needs the absolute hour column, hence firstHour + s,
            // and runs only when the setting is on.
            cell.differs = differs && !doc.IsSameAsPlan(CPoint(week.firstHour + s, static_cast<int>(t)));
        }
        PlaceRow(std::move(row), placed, in.teachers, in.leftOut);
    }
}

// Same-day duplicates and periods over a subject's maximum, per teacher and slot of the week.
std::vector<bool> TeacherBorderMarks(CTavorinDoc& doc, const ReportWeek& week)
{
    const SettingInfo& settings = SettingInfo::Instance();
    const size_t teachers = doc.GetTeacherList()->GetCount();
    const int slots = week.Slots();
    // One flat list, teacher after teacher with the week's slots in order; GatherTeacherRows must
    // index it in the same way.
    std::vector<bool> marks(teachers * static_cast<size_t>(slots), false);
    // Turns an absolute hour into a slot of the week: with firstHour 100, column 103 is slot 3.
    // Points outside the week or the teacher list are dropped, so that a search result from
    // elsewhere cannot write beyond the marks.
    auto mark = [&](const CPoint& pos) {
        const int s = pos.x - week.firstHour;
        if (s >= 0 && s < slots && pos.y >= 0 && static_cast<size_t>(pos.y) < teachers)
            marks[static_cast<size_t>(pos.y) * static_cast<size_t>(slots) + static_cast<size_t>(s)] = true;
    };
    MatrixBase2* actual = doc.GetMatrixTeacherHour().get();
    const int hours = static_cast<int>(actual->GetColCount());
    if (settings.GetBool(SettingInfo::BOOL_OUTPUT_XLS_DUPLICATE_CLASS_DAY_TEACHER_WEEK_REPORT)) {
        // Steps from day to day, asking once per teacher at the day's first hour: with 6 periods
        // the slots are 0, 6, 12 and so on. The second condition ends the loop where the week
        // reaches past the timetable's last column.
        for (int s = 0; s < slots && week.firstHour + s < hours; s += week.periods) {
            for (size_t t = 0; t < teachers; ++t) {
                std::vector<CPoint> found;
                doc.FindSameDayDuplicates(actual, week.firstHour + s, static_cast<int>(t), found);
                for (const CPoint& pos : found)
                    mark(pos);
            }
        }
    }
    if (settings.GetBool(SettingInfo::BOOL_OUTPUT_XLS_MAX_NUM_PER_HOUR_OVER_TEACHER_WEEK_REPORT)) {
        // Here each hour is examined on its own. Excesses over the total and within a grade are
        // marked alike.
        for (int s = 0; s < slots && week.firstHour + s < hours; ++s) {
            std::vector<CPoint> overAll;
            std::vector<CPoint> perGrade;
            doc.FindMaxPerHourOver(actual, week.firstHour + s, overAll, perGrade);
            for (const CPoint& pos : overAll)
                mark(pos);
            for (const CPoint& pos : perGrade)
                mark(pos);
        }
    }
    return marks;
}

void GatherClassRows(CTavorinDoc& doc, const ReportWeek& week, WeekTimetablesInput& in)
{
    const SettingInfo& settings = SettingInfo::Instance();
    const bool emphasis = settings.GetBool(SettingInfo::BOOL_OUTPUT_XLS_EMPHASIS_CLASS_ROOM_WEEK_REPORT);
    const bool differs = settings.GetBool(SettingInfo::BOOL_OUTPUT_XLS_DIFF_PLAN_CLASS);
    HeaderCellListBase& subjects = *doc.GetHeaderCellList(CellKind::Subject);
    const int slots = week.Slots();
    const int teachers = static_cast<int>(doc.GetTeacherList()->GetCount());

    // Only classes of their own have rows; a combined class's lessons go to its members.
    std::array<int, kWeekTableGroups> placed{};
    // Maps a class to its index in rooms, which is also its index in in.classes: both lists start
    // empty and grow together.
    std::map<const CellRoom2*, size_t> rowOf;
    std::vector<const CellRoom2*> rooms;
    for (const CellPtr& cell : doc.GetRoomList()->GetCells()) {
        const auto* room = dynamic_cast<const CellRoom2*>(cell.get());
        if (room == nullptr || room->GetMemberRooms().size() > 1)
            continue;
        WeekTableRow row;
        room->UpdateName();
        row.name = room->GetName();
        row.group = WeekTableGroup(room->GetYearTypeIndex(), true);
        // PlaceRow returns nothing, so growth of the list shows whether the class got a row. One
        // left out is not entered in rowOf, and its lessons are skipped later.
        const size_t before = in.classes.size();
        PlaceRow(std::move(row), placed, in.classes, in.leftOut);
        if (in.classes.size() > before) {
            rowOf[room] = rooms.size();
            rooms.push_back(room);
        }
    }

    std::vector<std::vector<ClassSlot>> grid(rooms.size(), std::vector<ClassSlot>(static_cast<size_t>(slots)));
    // Files a lesson under each member of its class that has a row. A lesson of a combined class
    // with two members thus appears in two rows, and a single class is found only if it is listed
    // as its own member. Places without a lesson or a class add nothing.
    auto place = [&](const CellClass2* lesson, int s, bool planned) {
        const CellRoom2* room = lesson != nullptr ? lesson->GetRoom() : nullptr;
        if (room == nullptr)
            return;
        for (const CellRoom2* member : room->GetMemberRooms()) {
            const auto found = rowOf.find(member);
            if (found == rowOf.end())
                continue;
            ClassSlot& slot = grid[found->second][static_cast<size_t>(s)];
            lesson->UpdateName();
            // A planned lesson counts only for the comparison; it affects neither the text nor the
            // emphasis.
            if (planned) {
                slot.plannedNames.insert(lesson->GetName());
                continue;
            }
            slot.emphasis = slot.emphasis || (emphasis && lesson->IsEmphasis());
            slot.names.insert(lesson->GetName());
            slot.lessons.Add(*lesson, subjects);
        }
    };
    // The timetable is kept by teacher, so all teachers must be gone through before any class slot
    // is complete. The cells are therefore made in a second pass.
    for (int t = 0; t < teachers; ++t) {
        for (int s = 0; s < slots; ++s) {
            place(WeekLesson(doc, week, s, t), s, false);
            place(WeekLesson(doc, week, s, t, true), s, true);
        }
    }
    for (size_t r = 0; r < rooms.size(); ++r) {
        WeekTableRow& row = in.classes[r];
        row.cells.resize(static_cast<size_t>(slots));
        for (int s = 0; s < slots; ++s) {
            ClassSlot& slot = grid[r][static_cast<size_t>(s)];
            WeekTableCell& cell = row.cells[static_cast<size_t>(s)];
            cell.thick = slot.emphasis;
            // With one "国語" planned and two held the sets differ and the cell is flagged; the same
            // names from other teachers do not flag it.
            cell.differs = differs && slot.names != slot.plannedNames;
            // Moves the lessons out of the slot, so this has to be their last use.
            cell.text = MakeCombinedSubjectLabel(std::move(slot.lessons), subjects);
        }
    }
}

} // namespace

// Grades from 0 up to the last group but one keep their index if they have a name. Anything else,
// such as -1, lands in the last group, so the result is always a valid index.
int WeekTableGroup(int gradeIndex, bool hasGradeName)
{
    return gradeIndex >= 0 && gradeIndex < kWeekTableGroups - 1 && hasGradeName ? gradeIndex : kWeekTableGroups - 1;
}

WeekTimetablesInput GatherWeekTimetables(const ReportSources& sources, const ReportRequest& request,
                                         const Date& date, const ExportOptions& options)
{
    CTavorinDoc& doc = sources.Doc();
    YearSchedule& plan = *doc.GetYearSchedule();
    WeekTimetablesInput in;
    const std::optional<ReportWeek> week = BeginWeekInput(doc, request, date, in);
    // Without a week the result holds no more than what BeginWeekInput has set, and no rows.
    if (!week)
        return in;
    in.teacherPaperA3 = options.teacherPaperA3;
    in.classPaperA3 = options.classPaperA3;
    const SettingInfo& settings = SettingInfo::Instance();
    in.gradeHourTypes = settings.GetBool(SettingInfo::BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE);
    in.lastGradeDefault = GetLastYearRoom2DefaultFlag();
    in.differsColor = settings.GetColor(SettingInfo::COLOR_XLS_DIFF_PLAN_CLASS);

    const WeekTexts texts = GatherWeekTexts(doc, *week);
    in.file.folder = request.folder;
    in.file.templatePath = request.templatePath;
    in.file.fileName = "先生週日課表_" + texts.nendoFull + "_第" + texts.weekNo + "週_" +
                       ReportDateStamp(week->monday) + TemplateExtension(request.templatePath);
    in.replacements = {{"$SCHOOL_NAME", ReadSchoolName()}};
    const std::vector<std::pair<std::string, std::string>> weekTexts = WeekTextReplacements(texts);
    in.replacements.insert(in.replacements.end(), weekTexts.begin(), weekTexts.end());
    const bool lettered = plan.GetWeekABNum() != 1;
    Date day = week->monday;
    for (int d = 0; d < 7; ++d) {
        std::string heading = DayHeading(day, "");
        if (lettered)
            heading += plan.GetWeekABText(day.GetTime(), 1, " ", "", "");
        in.dayHeadings.push_back(std::move(heading));
        day.AddTimeSpan(std::chrono::hours(24));
    }
    FillHeaders(doc, *week, in);
    // The position in this list is the grade index that rows and hour types use, so grades without
    // a name are pushed as well.
    for (int g = 0; g < static_cast<int>(doc.GetYearTypeList()->GetCount()); ++g)
        in.grades.push_back(GradeName(doc, g));
    GatherHourTypes(doc, *week, in);

    // Teachers go before classes, which also puts their names first in the list of those left out.
    GatherTeacherRows(doc, *week, TeacherBorderMarks(doc, *week), in, options.twoLineCells);
    GatherClassRows(doc, *week, in);
    return in;
}
