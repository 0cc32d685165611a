/*
 * Runs 120 randomly chosen operations per seed on a grid of a dozen lessons and checks the
 * document after each. The lesson counts and a consistent state are recorded before the loop, so a
 * later mismatch comes from an operation. Each step lists the lessons in the first twelve columns,
 * picks an operation that can use them, and compares counts and dated schedules. Every tenth step
 * also compares the running totals of the class-by-subject summary with a full recount.
 */
#include "DocEditTestSupport.h"

#include "CellSum.h"
#include "DocStateText.h"
#include "MatrixSumRoomSubject2.h"

#include <numeric>
#include <random>

using namespace edittest;

namespace {

// Random moves, swaps, holds, drops, cuts and pastes with undo and redo on a small timetable: after
// every step no lesson is lost or doubled, and the dated schedules of the first weeks still show the
// timetable of their weekdays.
class DocEditRandomTest : public EditFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    // Returns an empty text when all agrees, otherwise the first mismatch with day, period and
    // row, which the assertion then prints.
    std::string Consistency()
    {
        YearSchedule& plan = *doc.GetYearSchedule();
        MatrixBase2& actual = *doc.GetMatrixTeacherHour();
        MatrixBase2& planned = *doc.GetMatrixTeacherHourPlan();
        const int periods = static_cast<int>(plan.GetHourNum());
        for (int d = 0; d < 21; ++d) {
            // Weekend days have no timetable columns and are skipped, yet they do take up columns
            // in the dated schedules, so d counts them.
            const int weekday = plan.GetDayList()[static_cast<size_t>(d)].GetDate().GetDayOfWeek();
            if (weekday < 1 || weekday > 5)
                continue;
            for (int p = 0; p < periods; ++p)
                for (int t = 0; t < static_cast<int>(Main().GetRowCount()); ++t) {
                    // The timetable holds one week, Monday first. With six periods, Wednesday's
                    // second period (weekday 3, p = 1) is column 2 * 6 + 1 = 13, and for day 9 the
                    // dated column is 9 * 6 + 1 = 55.
                    const std::string want = NameAt(Main(), CPoint((weekday - 1) * periods + p, t));
                    const CPoint dated(d * periods + p, t);
                    if (NameAt(actual, dated) != want || NameAt(planned, dated) != want)
                        return "day " + std::to_string(d) + " period " + std::to_string(p) + " row " +
                               std::to_string(t) + ": " + NameAt(actual, dated) + " / " + want;
                }
        }
        return "";
    }

    // The class-by-subject counts as the summary keeps them up to date, edit by edit.
    std::vector<int> SumCounts()
    {
        MatrixSumRoomSubject2& sum = *doc.GetSumRoomSubjectMatrix();
        std::vector<int> counts;
        for (const CellRow& row : sum.GetCells())
            for (const CellPtr& c : row)
                if (const auto* cell = dynamic_cast<const CellSumRoomSubject2*>(c.get())) {
                    // Three numbers per counted cell in grid order, so two results can be compared
                    // position by position.
                    counts.push_back(cell->m_currNum);
                    counts.push_back(cell->m_planNum);
                    counts.push_back(cell->m_weekNum);
                }
        return counts;
    }

    // The same counts after binding the summary afresh, which counts everything again.
    std::vector<int> RecountedSumCounts()
    {
        statetext::RecountAfresh(doc);
        return SumCounts();
    }

    CPoint RandomCell(std::mt19937& rng)
    {
        std::uniform_int_distribution<int> col(0, 11);
        std::uniform_int_distribution<int> row(0, static_cast<int>(Main().GetRowCount()) - 1);
        return CPoint(col(rng), row(rng));
    }

    // Looks only at the twelve columns that RandomCell draws from. A dragged lesson can land
    // further right; it is then no longer picked, but CountLessons still has to find it.
    std::vector<CPoint> Lessons()
    {
        std::vector<CPoint> found;
        for (int y = 0; y < static_cast<int>(Main().GetRowCount()); ++y)
            for (int x = 0; x < 12; ++x)
                if (!NameAt(Main(), CPoint(x, y)).empty())
                    found.emplace_back(x, y);
        return found;
    }
};

TEST_P(DocEditRandomTest, NoLessonIsLostOrDoubled)
{
    const char* rooms[] = {"1-1", "1-2", "2-1", "3-1"};
    const char* subjects[] = {"国語", "数学", "英語"};
    const char* teachers[] = {"佐藤", "鈴木", "高橋", "田中"};
    std::mt19937 rng(GetParam());
    for (int i = 0; i < 14; ++i) {
        // The first twelve rounds put one lesson in each column. Rounds 12 and 13 come back to (0,
        // 0) and (1, 1), which are taken, so the check below skips them.
        const CPoint at(i % 12, i % 4);
        if (NameAt(Main(), at).empty())
            Put(at, teachers[i % 4], rooms[(i * 7) % 4], subjects[i % 3]);
    }
    const auto counts = CountLessons(doc);
    ASSERT_EQ(Consistency(), "");
    // As the class-by-subject pane binds it: the whole year of both dated schedules and the timetable.
    MatrixSumRoomSubject2& sum = *doc.GetSumRoomSubjectMatrix();
    sum.SetWholeYear(true);
    sum.Bind(doc.GetMatrixTeacherHour(), doc.GetMatrixTeacherHourPlan(), doc.GetTeacherScheduleMatrix(-1));
    const std::vector<int> start = RecountedSumCounts();
    // With all counts at zero, the comparisons in the loop would prove nothing.
    ASSERT_GT(std::accumulate(start.begin(), start.end(), 0), 0) << "the summary counts the lessons";
    std::uniform_int_distribution<int> pick(0, 9);
    for (int step = 0; step < 120; ++step) {
        // About half the steps run with the limits on, so refused moves are mixed with accepted
        // ones.
        const bool limits = rng() % 2 == 0;
        SetOptions(limits, false, false, false, limits);
        shell.answers = {DocShell::Answer::Yes};
        const std::vector<CPoint> lessons = Lessons();
        const int op = pick(rng);
        std::string what;
        // An operation that lacks what it needs falls through to the last branch: a drop with an
        // empty holding list, for example, becomes a selection sent to the holding list. With no
        // lessons left, that branch runs with an empty selection.
        if (op <= 2 && !lessons.empty()) {
            const CPoint from = lessons[rng() % lessons.size()];
            std::vector<CPoint> dragged{from};
            // The second pick may be the grabbed lesson again, so repeated cells in the dragged
            // list are tried too.
            if (rng() % 2 && lessons.size() > 1)
                dragged.push_back(lessons[rng() % lessons.size()]);
            // Half of the drops stay in the grabbed row, where the teacher does not change.
            const CPoint to = rng() % 2 ? CPoint(RandomCell(rng).x, from.y) : RandomCell(rng);
            what = "move";
            ops.MoveCellsInMatrix(from, dragged, to);
        } else if (op == 3 && !lessons.empty()) {
            what = "hold";
            const CPoint from = lessons[rng() % lessons.size()];
            ops.MoveCellsToWorkArea(from, {}, CPoint(0, -1));
        } else if (op == 4 && Held().GetRowCount() > 0) {
            what = "drop";
            const int row = static_cast<int>(rng() % Held().GetRowCount());
            std::vector<CPoint> dragged;
            if (Held().GetRowCount() > 1)
                dragged.emplace_back(0, static_cast<int>(rng() % Held().GetRowCount()));
            ops.MoveCellsFromWorkArea(CPoint(0, row), dragged, RandomCell(rng));
        } else if (op == 5 && !lessons.empty()) {
            what = "cut and paste";
            doc.ClearSelection();
            doc.SelectCell(SelCellInfo(&Main(), lessons[rng() % lessons.size()], SELKIND_CELL), false);
            // Cut and paste form one step here: the counts are compared only after both.
            ops.DeleteSelection(false);
            doc.ClearSelection();
            doc.SelectCell(SelCellInfo(&Main(), RandomCell(rng), SELKIND_CELL), false);
            ops.Paste();
        } else if (op == 6 && !lessons.empty()) {
            what = "column";
            const int from = static_cast<int>(rng() % 12);
            // The grabbed column is 0 to 11, so its neighbour can be column 12, just outside the
            // observed area. The target is 0 to 10 and may equal the grabbed column.
            ops.MoveHourColumns(CPoint(from, -1), {CPoint(from + 1, -1)}, CPoint(static_cast<int>(rng() % 11), -1));
        } else if (op == 7) {
            what = "undo";
            doc.Undo();
        } else if (op == 8) {
            what = "redo";
            doc.Redo();
        } else {
            what = "select to hold";
            doc.ClearSelection();
            if (!lessons.empty())
                doc.SelectCell(SelCellInfo(&Main(), lessons[rng() % lessons.size()], SELKIND_CELL), false);
            ops.MoveSelectionToWorkArea(CPoint(0, 0));
        }
        ASSERT_EQ(CountLessons(doc), counts) << "step " << step << ": " << what;
        ASSERT_EQ(Consistency(), "") << "step " << step << ": " << what;
        if (step % 10 == 9) {
            // The kept counts must be read first, because recounting binds the summary again and
            // overwrites them. Since each recount starts the summary afresh, a mismatch points to
            // one of the last ten steps.
            const std::vector<int> kept = SumCounts();
            ASSERT_EQ(kept, RecountedSumCounts()) << "step " << step << ": " << what;
        }
    }
}

// Fixed seeds make a failing step repeatable with the same standard library; the distributions may
// give other numbers with another one.
INSTANTIATE_TEST_SUITE_P(Seeds, DocEditRandomTest, ::testing::Values(20261212u, 4711u));

} // namespace
