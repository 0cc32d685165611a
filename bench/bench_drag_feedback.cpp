// bench-deps: tavorin_app
//
// What one mouse move of a drag costs in the teacher schedule of the large school (60 teachers, a full
// year): two neighbouring lessons of one teacher dragged along their row, the same-teacher limit on so
// that candidate swaps are planned, every mark option on. Each move is one feedback update (placement
// rules, clashes, the candidate-swap plan and its check, the document's marks, the popups' flags) and
// the repaint of the schedule's body that the new marks ask for. Needs a display (run it under
// xvfb-run -a -s '-screen 0 1600x1200x24').

#include "BenchTiming.h"
#include "LargeSchoolDocument.h"
#include "WxBenchSupport.h"

#include "DragFeedback.h"
#include "GridCtrlEditClass2.h"
#include "SettingInfo.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kMoves = 41;

using wx_bench::Pump;

wxPoint ScreenCenter(CGridMatrixBase2* pane, const CPoint& pos)
{
    const GridRect r = pane->GetCellRect(pos);
    const wxPoint origin = pane->GetScrollOrigin();
    return pane->ClientToScreen(wxPoint((r.left + r.right) / 2 - origin.x, (r.top + r.bottom) / 2 - origin.y));
}

} // namespace

int main(int argc, char** argv)
{
    if (!wx_bench::Start(argc, argv))
        return 1;
    {
        CTavorinDoc doc;
        SetActiveDoc(&doc);
        large_school::BuildLargeSchool(doc);
        doc.SetModifiedFlag(false);
        SettingInfo& settings = SettingInfo::Instance();
        for (unsigned option : {SettingInfo::BOOL_ENABLE_MOVE_LIMIT, SettingInfo::BOOL_LIMIT_SAME_TEACHER,
                                SettingInfo::BOOL_LIMIT_SAME_TEACHERS_SUBJECT, SettingInfo::BOOL_ENABLE_CANDIDATE_SWAP_CLASS,
                                SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS,
                                SettingInfo::BOOL_DISP_CLASS_DUPULICATE_ROOM, SettingInfo::BOOL_DISP_DIFF_PLAN_CLASS})
            settings.SetBool(option, true);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1600, 1200));
        frame->Show();
        Pump();
        doc.SetViewMatrixType(2);
        auto* grid = new CGridCtrlEditClass2();
        grid->Create(frame);
        doc.AddReceiver(grid);
        grid->SetMatrix(doc.GetCurrentMatrix(), true, true);
        grid->SetSize(frame->GetClientSize());
        grid->RecalcLayout();
        Pump();
        CGridMatrixBase2* body = grid->GetBody();
        MatrixBase2& schedule = *doc.GetCurrentMatrix();

        // Two neighbouring lessons of teacher 10 early in the year.
        const int row = 10;
        CPoint first(-1, -1);
        for (int x = 0; x + 1 < 60 && first.x < 0; ++x) {
            const CellBase2* a = schedule.GetCell(CPoint(x, row));
            const CellBase2* b = schedule.GetCell(CPoint(x + 1, row));
            if (a && !a->IsEmpty() && b && !b->IsEmpty())
                first = CPoint(x, row);
        }
        if (first.x < 0) {
            std::fprintf(stderr, "no two neighbouring lessons\n");
            return 1;
        }
        const CPoint second(first.x + 1, row);
        doc.SetSelection({SelCellInfo(&schedule, first, SELKIND_CELL), SelCellInfo(&schedule, second, SELKIND_CELL)},
                         false);

        DragFeedback feedback(*frame, doc);
        const wxPoint press = ScreenCenter(body, first);
        feedback.Begin(DragFeedback::FromTimetable, schedule.GetCell(first), body, press,
                       body->CellOriginAtScreenPoint(press));
        wxBitmap bitmap(std::max(1, body->GetClientSize().x), std::max(1, body->GetClientSize().y), 24);

        std::vector<double> updates;
        std::vector<double> moves;
        std::vector<double> moveCpu;
        size_t clashMarks = 0;
        size_t swapMarks = 0;
        CPoint previous = first;
        for (int i = 1; i <= kMoves; ++i) {
            // Along the row, one period per move, forth and back.
            const CPoint target(first.x + (i % 20 < 10 ? i % 10 : 10 - i % 10) + 1, row);
            const wxPoint mouse = ScreenCenter(body, target);
            const double cpuStart = ThreadMillis();
            const double update =
                Millis([&] { feedback.Update(grid, grid, grid, true, mouse, previous, target); });
            const double paint = Millis([&] {
                wxMemoryDC dc(bitmap);
                body->PaintTo(dc);
            });
            moveCpu.push_back(ThreadMillis() - cpuStart);
            updates.push_back(update);
            moves.push_back(update + paint);
            for (const CellRow& cells : schedule.GetCells())
                for (const CellPtr& cell : cells)
                    if (cell) {
                        clashMarks += (cell->GetFlags() & CellBase2::FlagDrag) ? 1 : 0;
                        swapMarks += (cell->GetFlags() & CellBase2::FlagCandidate) ? 1 : 0;
                    }
            previous = target;
        }
        feedback.Clear();
        Pump();

        std::printf("teacher schedule: %u teachers x %u periods; lessons (%d, %d) and (%d, %d) dragged along their row\n",
                    schedule.GetRowCount(), schedule.GetColCount(), first.x, first.y, second.x, second.y);
        std::printf("  over %d moves: %zu clash marks and %zu candidate marks set in all\n", kMoves, clashMarks,
                    swapMarks);
        std::printf("(medians of %d moves, wall clock)\n", kMoves);
        std::printf("feedback update per move            %8.2f ms\n", Median(updates));
        std::printf("update and repaint of the body      %8.2f ms  cpu %8.2f ms (target under 16 ms)\n",
                    Median(moves), Median(moveCpu));
        std::printf("result: drag_feedback_update=%.2f drag_move_with_repaint=%.2f drag_move_with_repaint_cpu=%.2f\n",
                    Median(updates), Median(moves), Median(moveCpu));

        doc.RemoveReceiver(grid);
        frame->Destroy();
        Pump();
        SetActiveDoc(nullptr);
    }
    wx_bench::End();
    return 0;
}
