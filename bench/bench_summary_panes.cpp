// bench-deps: tavorin_grid
//
// What the user waits for when a summary pane first shows after a file was opened, on the school of
// bench_docfile (3 grades of 11 classes, 25 subjects, 60 teachers, 6 periods, a full year of lessons):
// the document hands out the summary (binding it, the pair-by-week summary making its places), the
// grid lays it out through its display filter and its three panes paint, in a pane-sized window.
// Each run starts from a freshly built document (untimed). Needs a display (xvfb-run -a).

#include "BenchTiming.h"
#include "WxBenchSupport.h"

#include "../tests/tavorin/document/DocFileTestSupport.h"

#include "GridCtrlRoomSubject2.h"
#include "GridCtrlSubjectRoomWeek.h"
#include "GridCtrlTeacherSubject.h"
#include "GridCtrlYearScheduleSum.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "MatrixYearScheduleSum.h"
#include "ShownSummaries.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;

void PaintPanes(CGridCtrlBase2& grid)
{
    for (CGridMatrixBase2* pane : {grid.GetColHeader(), grid.GetRowHeader(), grid.GetBody()}) {
        wxBitmap bitmap(std::max(1, pane->GetClientSize().x), std::max(1, pane->GetClientSize().y), 24);
        wxMemoryDC dc(bitmap);
        pane->PaintTo(dc);
    }
}

// The median first showing of one pane's grid: the document is built afresh before each run.
template <class Grid>
double FirstShowing(wxFrame* frame, const std::function<MatrixPtr(CTavorinDoc&)>& summary,
                    const std::function<void(Grid&, CTavorinDoc&)>& prepare = {})
{
    std::unique_ptr<CTavorinDoc> doc;
    Grid* grid = nullptr;
    const double ms = Median(
        kRuns,
        [&] {
            if (grid)
                grid->Destroy();
            SetActiveDoc(nullptr);
            doc = std::make_unique<CTavorinDoc>();
            SetActiveDoc(doc.get());
            docfile::BuildSchool(*doc,
                                 docfile::SchoolSize{.grades = 3, .roomsPerGrade = 11, .subjects = 25, .teachers = 60});
            grid = new Grid();
            grid->Create(frame);
            grid->SetSize(frame->GetClientSize());
            if (prepare)
                prepare(*grid, *doc);
            wx_bench::Pump();
        },
        [&] {
            grid->SetMatrix(summary(*doc), true, true);
            grid->RecalcLayout();
            PaintPanes(*grid);
        });
    grid->Destroy();
    SetActiveDoc(nullptr);
    doc.reset();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wx_bench::BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the application (no display?)\n");
        return 1;
    }
    double week = 0, room = 0, teacher = 0, plan = 0;
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(340, 700));
        frame->Show();
        wx_bench::Pump();
        week = FirstShowing<CGridCtrlSubjectRoomWeek>(
            frame, [](CTavorinDoc& doc) { return doc.GetSummary<MatrixSumSubjectRoomWeek>(); },
            [](CGridCtrlSubjectRoomWeek& grid, CTavorinDoc& doc) { grid.SetClassSum(doc.GetSumRoomSubjectMatrix().get()); });
        room = FirstShowing<CGridCtrlRoomSubject2>(frame, [](CTavorinDoc& doc) {
            ApplySumPeriod(*doc.GetSummary<MatrixSumRoomSubject2>(), doc.GetSumStartDate(), doc.GetSumEndDate(),
                           doc.GetSumPeriodType() == DocDateRules::SUM_YEAR);
            return doc.GetSummary<MatrixSumRoomSubject2>();
        });
        teacher = FirstShowing<CGridCtrlTeacherSubject>(frame, [](CTavorinDoc& doc) {
            ApplySumPeriod(*doc.GetSummary<MatrixSumTeacherSubject>(), doc.GetSumStartDate(), doc.GetSumEndDate(),
                           doc.GetSumPeriodType() == DocDateRules::SUM_YEAR);
            return doc.GetSummary<MatrixSumTeacherSubject>();
        });
        plan = FirstShowing<CGridCtrlYearScheduleSum>(
            frame, [](CTavorinDoc& doc) { return doc.GetSummary<MatrixYearScheduleSum>(); });
        frame->Destroy();
        wx_bench::Pump();
    }
    std::printf("first showing of each summary pane's grid after opening (median of %d, ms):\n", kRuns);
    std::printf("  pair by week %.1f, class by subject %.1f, teacher by subject %.1f, year plan %.1f\n", week, room,
                teacher, plan);
    std::printf("result: pair_week_first_show=%.1f class_subject_first_show=%.1f teacher_subject_first_show=%.1f "
                "year_plan_first_show=%.1f\n",
                week, room, teacher, plan);
    wxEntryCleanup();
    return 0;
}
