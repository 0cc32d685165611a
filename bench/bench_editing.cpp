// bench-deps: tavorin_document
//
// Editing the document of a large school (30 classes, 60 teachers, 25 subjects, 6 periods over the
// full calendar of one school year, about 100,000 dated lessons; the plan follows the standard week):
// a single lesson moved in the timetable with the recalculation of a whole year of dated schedules,
// the undo of that move, and the paste of a block of 6 teachers x 30 weekly periods.

#include "TavorinDoc.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocOperations.h"
#include "SettingInfo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGrades = 3;
constexpr int kRoomsPerGrade = 10;
constexpr int kTeachers = 60;
constexpr int kSubjects = 25;
constexpr int kPeriods = 6;

double Millis(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class Cell>
std::shared_ptr<Cell> Named(const std::string& name)
{
    auto cell = std::make_shared<Cell>();
    cell->SetName(name);
    return cell;
}

// Fills the document as a loaded file leaves it.
void BuildLargeSchool(CTavorinDoc& doc)
{
    doc.GetYearSchedule()->SetHourNum(kPeriods);
    CellVector grades;
    for (int g = 1; g <= kGrades; ++g)
        grades.push_back(Named<CellYearType>(std::to_string(g) + "年"));
    doc.GetYearTypeListPtr()->SetCells(grades, false);

    CellVector slots;
    for (int w = 1; w <= 5; ++w)
        for (int p = 0; p < kPeriods; ++p)
            slots.push_back(std::make_shared<CellHourType>(DayHourText(w, p)));
    doc.GetHourTypeList()->SetCells(slots, true);

    CellVector rooms;
    for (int g = 1; g <= kGrades; ++g)
        for (int r = 1; r <= kRoomsPerGrade; ++r) {
            auto room = Named<CellRoom2>(std::to_string(g) + "-" + std::to_string(r));
            room->GetYearTypeRef().SetName(std::to_string(g) + "年");
            rooms.push_back(room);
        }
    doc.GetRoomList()->SetCells(rooms, false);

    CellVector subjects;
    for (int s = 0; s < kSubjects; ++s)
        subjects.push_back(std::make_shared<CellSubject2>("教科" + std::to_string(s), "", s < 9, false, true, true, false,
                                                          false, s % 3 == 0, 0));
    doc.GetSubjectList()->SetCells(subjects, false);

    CellVector teachers;
    for (int t = 0; t < kTeachers; ++t) {
        auto teacher = Named<CellTeacher2>("先生" + std::to_string(t));
        teacher->GetYearTypeRef().SetName(std::to_string(t % kGrades + 1) + "年");
        teacher->AddSubject(subjects[static_cast<size_t>(t % kSubjects)]);
        teacher->AddSubject(subjects[static_cast<size_t>((t * 7 + 3) % kSubjects)]);
        if (t < static_cast<int>(rooms.size()))
            teacher->SetHomeRoom(rooms[static_cast<size_t>(t)]);
        teachers.push_back(teacher);
    }
    doc.GetTeacherList()->SetCells(teachers, false);
    doc.RebuildReferenceMap();

    doc.GetYearSchedule()->InitCalendar(doc.GetMatrixYearSchedule(), 2024, kGrades, nullptr);
    CellVector hours;
    for (const YearSchedule::DayInfo& day : doc.GetYearSchedule()->GetDayList())
        for (int p = 1; p <= kPeriods; ++p)
            hours.push_back(std::make_shared<CellHour2>(day.GetDate(), p));
    doc.GetHourList()->SetCells(hours, true);

    // Each teacher teaches four of the six periods of a weekday, the same every week.
    auto lessonAt = [&](int t, int weekday, int period) -> CellPtr {
        if (weekday > 5 || (t + weekday + period) % 3 == 0)
            return std::make_shared<CellClass2>();
        const CellPtr& room = rooms[static_cast<size_t>((t * 5 + weekday * 3 + period) % rooms.size())];
        const CellVector taught = static_cast<const CellTeacher2&>(*teachers[static_cast<size_t>(t)]).GetSubjects();
        const CellPtr subject = taught[static_cast<size_t>(period) % taught.size()];
        return std::make_shared<CellClass2>(teachers[static_cast<size_t>(t)], room, subject);
    };
    CellGrid actual(teachers.size());
    CellGrid plan(teachers.size());
    const auto& days = doc.GetYearSchedule()->GetDayList();
    for (int t = 0; t < kTeachers; ++t)
        for (const YearSchedule::DayInfo& day : days)
            for (int p = 0; p < kPeriods; ++p) {
                const int weekday = day.GetDate().GetDayOfWeek();
                actual[static_cast<size_t>(t)].push_back(lessonAt(t, weekday, p));
                plan[static_cast<size_t>(t)].push_back(lessonAt(t, weekday, p)->Clone());
            }
    doc.GetMatrixTeacherHour()->Init(doc.GetHourList(), doc.GetTeacherList(), actual, std::make_shared<CellClass2>());
    doc.GetMatrixTeacherHourPlan()->Init(doc.GetHourList(), doc.GetTeacherList(), plan, std::make_shared<CellClass2>());
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        doc.GetTeacherSchedule(i)->InitEmpty(i);
    doc.SetTerms(3, MakeDefaultTermList(2024, 3));
    doc.FinishLoading();
}


// Every weekday of the year follows the standard week, and timetable A holds each teacher's lessons.
void FillTimetable(CTavorinDoc& doc)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    for (unsigned d = 0; d < plan.GetDayCount(); ++d) {
        const int weekday = plan.GetDayList()[d].GetDate().GetDayOfWeek();
        if (weekday < 1 || weekday > 5)
            continue;
        for (unsigned g = 0; g < kGrades; ++g)
            for (unsigned p = 0; p < kPeriods; ++p)
                plan.DoSetHourType(d, g, p, DayHourText(weekday, static_cast<int>(p)));
    }
    MatrixBase2& timetable = *doc.GetTeacherScheduleMatrix(0);
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    for (int t = 0; t < kTeachers; ++t)
        for (int slot = 0; slot < 5 * kPeriods; ++slot) {
            // The lesson the dated schedule holds on the first Monday-to-Friday of the year.
            const CPoint dated((slot / kPeriods) * kPeriods + slot % kPeriods, t);
            if (const CellBase2* lesson = actual.GetCell(dated); lesson && !lesson->IsEmpty())
                timetable.DoSetCell(CPoint(slot, t), lesson->Clone());
        }
}

} // namespace

int main()
{
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, false);
    auto doc = std::make_unique<CTavorinDoc>();
    SetActiveDoc(doc.get());
    BuildLargeSchool(*doc);
    FillTimetable(*doc);
    doc->SetViewMatrixType(1, true);
    DocOperations ops(*doc);
    MatrixBase2& timetable = *doc->GetCurrentMatrix();

    constexpr int kRounds = 10;
    std::vector<double> moves, undos, redos, pastes, pasteUndos;
    for (int i = 0; i < kRounds; ++i) {
        const int row = i * 5 % kTeachers;
        auto held = [&](int slot) {
            const CellBase2* c = timetable.GetCell(CPoint(slot, row));
            return c && !c->IsEmpty();
        };
        int from = 0;
        while (from < 5 * kPeriods && !held(from))
            ++from;
        int to = 0;
        while (to < 5 * kPeriods && held(to))
            ++to;
        if (from >= 5 * kPeriods || to >= 5 * kPeriods)
            continue;
        bool moved = false;
        moves.push_back(Millis([&] { moved = ops.MoveCellsInMatrix(CPoint(from, row), {}, CPoint(to, row)); }));
        if (!moved)
            std::printf("move %d changed nothing\n", i);
        undos.push_back(Millis([&] { doc->Undo(); }));
        redos.push_back(Millis([&] { doc->Redo(); }));
    }

    for (int i = 0; i < 3; ++i) {
        std::vector<SelCellInfo> block;
        for (int t = 0; t < 6; ++t)
            for (int slot = 0; slot < 5 * kPeriods; ++slot)
                block.emplace_back(&timetable, CPoint(slot, t + 6 * i), SELKIND_CELL);
        doc->ClearSelection();
        doc->SetSelection(block, false);
        ops.Copy();
        doc->ClearSelection();
        doc->SelectCell(SelCellInfo(&timetable, CPoint(0, 30 + 6 * i), SELKIND_CELL), false);
        pastes.push_back(Millis([&] { ops.Paste(); }));
        pasteUndos.push_back(Millis([&] { doc->Undo(); }));
    }

    auto report = [](const char* what, std::vector<double> values) {
        if (values.empty())
            return;
        std::sort(values.begin(), values.end());
        double sum = 0;
        for (double v : values)
            sum += v;
        std::printf("%-44s median %8.2f ms  mean %8.2f ms  max %8.2f ms  (%zu runs)\n", what, values[values.size() / 2],
                    sum / static_cast<double>(values.size()), values.back(), values.size());
    };
    std::printf("school: %u teachers, %u days, %u dated periods\n", doc->GetTeacherList()->GetCount(),
                doc->GetYearSchedule()->GetDayCount(), doc->GetHourList()->GetCount());
    report("move of one lesson, with the recalculation", moves);
    report("undo of the move", undos);
    report("redo of the move", redos);
    report("paste of 6 x 30 lessons, with recalculation", pastes);
    report("undo of the paste", pasteUndos);
    SetActiveDoc(nullptr);
    doc.reset();
    return 0;
}
