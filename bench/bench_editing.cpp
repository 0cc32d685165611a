// bench-deps: tavorin_document
//
// Editing the document of a large school (at size 1: 30 classes, 60 teachers, 25 subjects, 6 periods
// over the full calendar of one school year, about 100,000 dated lessons, 4,410 subject-class pairs; the
// plan follows the standard week) with the four summaries set up and read as their panes show them: a
// single lesson moved in the timetable, its undo and redo, and the paste of a block of 6 teachers x 30
// weekly periods, each followed by bringing the document and every summary up to date; and that bring-up
// when nothing changed. Usage: bench_editing [size] [--paste-only N], size 1, 2 or 4 (classes and teachers
// times size); --paste-only runs N pastes (with their undo and redo) and no moves, for a profiler.

#include "LargeSchoolDocument.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocOperations.h"
#include "SettingInfo.h"
#include "ShownSummaries.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    const unsigned grades = doc.GetYearTypeListPtr()->GetCount();
    for (unsigned d = 0; d < plan.GetDayCount(); ++d) {
        const int weekday = plan.GetDayList()[d].GetDate().GetDayOfWeek();
        if (weekday < 1 || weekday > 5)
            continue;
        for (unsigned g = 0; g < grades; ++g)
            for (unsigned p = 0; p < kPeriods; ++p)
                plan.DoSetHourType(d, g, p, DayHourText(weekday, static_cast<int>(p)));
    }
    MatrixBase2& timetable = *doc.GetTeacherScheduleMatrix(0);
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    const int teachers = static_cast<int>(doc.GetTeacherList()->GetCount());
    for (int t = 0; t < teachers; ++t)
        for (int slot = 0; slot < 5 * kPeriods; ++slot) {
            // The lesson the dated schedule holds on the first Monday-to-Friday of the year.
            const CPoint dated((slot / kPeriods) * kPeriods + slot % kPeriods, t);
            if (const CellBase2* lesson = actual.GetCell(dated); lesson && !lesson->IsEmpty())
                timetable.DoSetCell(CPoint(slot, t), lesson->Clone());
        }
}

struct Stats {
    double median = 0;
    double max = 0;
};

Stats Report(const char* what, std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values)
        sum += v;
    std::printf("%-52s median %8.2f ms  mean %8.2f ms  max %8.2f ms  (%zu runs)\n", what, values[values.size() / 2],
                sum / static_cast<double>(values.size()), values.back(), values.size());
    return {values[values.size() / 2], values.back()};
}

} // namespace

int main(int argc, char** argv)
{
    LargeSchoolShape shape;
    shape.size = SizeArgument(argc, argv);
    int pasteRounds = 5;
    bool moveRounds = true;
    for (int a = 1; a + 1 < argc; ++a)
        if (std::strcmp(argv[a], "--paste-only") == 0) {
            pasteRounds = std::max(1, std::atoi(argv[a + 1]));
            moveRounds = false;
        }
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, false);
    auto doc = std::make_unique<CTavorinDoc>();
    SetActiveDoc(doc.get());
    BuildLargeSchool(*doc, shape);
    FillTimetable(*doc);
    doc->SetViewMatrixType(1, true);
    SetUpShownSummaries(*doc);
    const double firstBringUp = Millis([&] { doc->BringUpToDate(); });
    DocOperations ops(*doc);
    MatrixBase2& timetable = *doc->GetCurrentMatrix();
    const int teachers = static_cast<int>(doc->GetTeacherList()->GetCount());
    // An edit as the user sees it: the change, then the document and every shown summary brought up to date.
    auto shown = [&](const std::function<void()>& edit) {
        return Millis([&] {
            edit();
            doc->BringUpToDate();
        });
    };

    const int kRounds = moveRounds ? 50 : 0;
    std::vector<double> moves, undos, redos, pastes, pasteUndos, pasteRedos, idle;
    for (int i = 0; i < kRounds; ++i) {
        const int row = i * 7 % teachers;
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
        moves.push_back(shown([&] { moved = ops.MoveCellsInMatrix(CPoint(from, row), {}, CPoint(to, row)); }));
        if (!moved)
            std::printf("move %d changed nothing\n", i);
        undos.push_back(shown([&] { doc->Undo(); }));
        redos.push_back(shown([&] { doc->Redo(); }));
        idle.push_back(Millis([&] { doc->BringUpToDate(); }));
    }

    for (int i = 0; i < pasteRounds; ++i) {
        std::vector<SelCellInfo> block;
        const int first = i * 6 % std::max(1, teachers - 12);
        for (int t = 0; t < 6; ++t)
            for (int slot = 0; slot < 5 * kPeriods; ++slot)
                block.emplace_back(&timetable, CPoint(slot, first + t), SELKIND_CELL);
        doc->ClearSelection();
        doc->SetSelection(block, false);
        ops.Copy();
        doc->ClearSelection();
        doc->SelectCell(SelCellInfo(&timetable, CPoint(0, first + 6), SELKIND_CELL), false);
        pastes.push_back(shown([&] { ops.Paste(); }));
        pasteUndos.push_back(shown([&] { doc->Undo(); }));
        // The redo is undone again, so the next paste drops an undone paste from the history.
        pasteRedos.push_back(shown([&] { doc->Redo(); }));
        doc->Undo();
        doc->BringUpToDate();
    }

    std::printf("school: size %d, %u classes, %u teachers, %u days, %u dated periods, %u pairs\n", shape.size,
                doc->GetRoomList()->GetCount(), doc->GetTeacherList()->GetCount(),
                doc->GetYearSchedule()->GetDayCount(), doc->GetHourList()->GetCount(),
                doc->GetSubjectRoomList()->GetCount());
    std::printf("first bring-up with the summaries bound: %.1f ms\n", firstBringUp);
    const Stats move = Report("move of one lesson, summaries up to date", moves);
    const Stats undo = Report("undo of the move, summaries up to date", undos);
    const Stats redo = Report("redo of the move, summaries up to date", redos);
    const Stats paste = Report("paste of 6 x 30 lessons, summaries up to date", pastes);
    const Stats pasteUndo = Report("undo of the paste, summaries up to date", pasteUndos);
    const Stats pasteRedo = Report("redo of the paste, summaries up to date", pasteRedos);
    const Stats still = Report("bring-up with nothing changed", idle);
    SetActiveDoc(nullptr);
    doc.reset();
    std::printf("result: size=%d move_summaries_median_ms=%.2f move_summaries_max_ms=%.2f undo_summaries_median_ms=%.2f "
                "undo_summaries_max_ms=%.2f redo_summaries_median_ms=%.2f redo_summaries_max_ms=%.2f "
                "paste6x30_summaries_median_ms=%.2f paste_undo_summaries_median_ms=%.2f paste_redo_summaries_median_ms=%.2f "
                "idle_bring_up_ms=%.3f\n",
                shape.size, move.median, move.max, undo.median, undo.max, redo.median, redo.max, paste.median,
                pasteUndo.median, pasteRedo.median, still.median);
    return 0;
}
