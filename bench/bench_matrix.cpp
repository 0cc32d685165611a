// bench-deps: tavorin_model
//
// The dated timetable of a large school: 40 rows by 35 periods a week over 52 weeks (1820 columns,
// 72,800 lessons). Times a full bind, a column swap with its undo, and a period inserted at the front
// of the column list (which shifts every row) with its undo.

#include "BenchTiming.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "HeaderLists.h"
#include "MatrixKinds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 40;
constexpr int kPeriodsPerWeek = 35;
constexpr int kWeeks = 52;
constexpr int kCols = kPeriodsPerWeek * kWeeks;

} // namespace

int main()
{
    auto teachers = std::make_shared<HeaderTeacherCellList>();
    CellVector teacherCells;
    for (int i = 0; i < kRows; ++i) {
        auto t = std::make_shared<CellTeacher2>();
        t->SetName("T" + std::to_string(i));
        teacherCells.push_back(t);
    }
    teachers->SetCells(teacherCells, true);

    CellVector rooms, subjects;
    for (int i = 0; i < 12; ++i) {
        auto r = std::make_shared<CellRoom2>();
        r->SetName("R" + std::to_string(i));
        rooms.push_back(r);
        auto s = std::make_shared<CellSubject2>();
        s->SetName("S" + std::to_string(i));
        subjects.push_back(s);
    }

    auto periods = std::make_shared<HeaderHourCellList>();
    CellVector periodCells;
    const Date monday(2026, 4, 6);
    // Five days of seven periods make the 35 of kPeriodsPerWeek, so these bounds and that constant
    // must change together or the list no longer matches the grid's width. Stepping by week * 7 +
    // day leaves the weekends out: week 1, day 0 is 7 days on, 13 April 2026.
    for (int week = 0; week < kWeeks; ++week)
        for (int day = 0; day < 5; ++day)
            for (int p = 1; p <= 7; ++p)
                periodCells.push_back(
                    std::make_shared<CellHour2>(Date(monday.GetTime() + (week * 7 + day) * 86400LL), p));
    periods->SetCells(periodCells, true);

    CellGrid grid(kRows, CellRow(kCols));
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            if ((x + y) % 3 != 0)
                grid[y][x] = std::make_shared<CellClass2>(teacherCells[y], rooms[(x + y) % 12], subjects[x % 12]);
    auto lessonTemplate = std::make_shared<CellClass2>();

    auto matrix = std::make_shared<MatrixTeacherHour2>();
    // The last round leaves the matrix bound to both lists, which the swaps and inserts below
    // depend on.
    const double bind = Median(
        5, [&] { matrix->Reset(); }, [&] { matrix->Init(periods, teachers, grid, lessonTemplate); });

    std::shared_ptr<CommandBase> swap;
    // No undo is needed between rounds: swapping the same two columns again is the same amount of
    // work, whichever way round they stand.
    const double swapDo = Median(
        9, [] {}, [&] { swap = matrix->SwapCol(0, kCols - 1); });
    const double swapUndo = Median(
        9, [&] { swap = matrix->SwapCol(0, kCols - 1); }, [&] { swap->Undo(); });

    std::shared_ptr<CommandBase> insert;
    // The insert goes through the period list, not the matrix. Taking back the previous round's
    // insert first keeps the list from growing by a column each round; in the first round there is
    // none, hence the null check.
    const double insertDo = Median(
        9, [&] { if (insert) insert->Undo(); },
        [&] { insert = periods->AddCell(0, std::make_shared<CellHour2>(Date(2027, 3, 29), 1)); });
    // Each round makes a new insert for its undo, so no command is undone twice.
    const double insertUndo = Median(
        9, [&] { insert = periods->AddCell(0, std::make_shared<CellHour2>(Date(2027, 3, 29), 1)); },
        [&] { insert->Undo(); });

    // Places count the empty ones too.
    std::printf("matrix %d rows x %d columns (%d periods a week, %d weeks), %d places\n", kRows, kCols,
                kPeriodsPerWeek, kWeeks, kRows * kCols);
    std::printf("full bind (Init)                 %8.2f ms\n", bind);
    std::printf("column swap first<->last         %8.2f ms, its undo %8.2f ms\n", swapDo, swapUndo);
    std::printf("period insert at column 0        %8.2f ms, its undo %8.2f ms\n", insertDo, insertUndo);
    std::printf("(medians; the insert shifts every row, its undo clears and removes the column)\n");
    return 0;
}
