// bench-deps: tavorin_document
//
// Editing the document of a large school (30 classes, 60 teachers, 25 subjects, 6 periods over the
// full calendar of one school year, about 100,000 dated lessons; the plan follows the standard week):
// a single lesson moved in the timetable with the recalculation of a whole year of dated schedules,
// the undo of that move, and the paste of a block of 6 teachers x 30 weekly periods.

#include "LargeSchoolDocument.h"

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

using namespace large_school;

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
