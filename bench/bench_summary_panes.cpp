// bench-deps: tavorin_grid
//
// What the user waits for when a summary pane first shows after a file was opened, and when the week
// pattern is switched while it shows, on the school of bench_docfile (3 grades of 11 classes, 25
// subjects, 60 teachers, 6 periods, a full year of lessons) or a larger one: at size n it has n times
// the classes and teachers (the first argument, 1 without one); a second argument times that pane alone
// (pair_week, class_subject, teacher_subject, year_plan). A first showing: the document hands
// out the summary and the pane sets its counting period (ShownSummaries.h), the grid lays it out
// through its display filter and its three panes paint, in a pane-sized window. A switch: the view's
// choice of the other week pattern (the document's pattern, then the timetable view forced to it),
// the pane telling its summary of the view's new timetable as it does on that event, and the grid
// laid out and painted again. Each first showing starts from a freshly built document (untimed); the
// switches follow one first showing, back and forth. Medians of the wall clock and of this thread's
// processor time, which on a shared machine leaves out the time other programs had the processor.
// Needs a display (xvfb-run -a).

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
#include "TextUtils.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kSwitches = 9;

void PaintPanes(CGridCtrlBase2& grid)
{
    for (CGridMatrixBase2* pane : {grid.GetColHeader(), grid.GetRowHeader(), grid.GetBody()}) {
        wxBitmap bitmap(std::max(1, pane->GetClientSize().x), std::max(1, pane->GetClientSize().y), 24);
        wxMemoryDC dc(bitmap);
        pane->PaintTo(dc);
    }
}

// Sums whose counts follow the view's timetable (the class and teacher summaries) are told of it by
// their pane, as the period panes do when the view type changes.
template <class Summary>
void TellViewChange(Summary&, CTavorinDoc&)
{
}
template <>
void TellViewChange(MatrixSumRoomSubject2& sum, CTavorinDoc& doc)
{
    sum.OnChanged(doc.GetCurrentMatrix().get());
}
template <>
void TellViewChange(MatrixSumTeacherSubject& sum, CTavorinDoc& doc)
{
    sum.OnChanged(doc.GetCurrentMatrix().get());
}

// Medians of the wall clock and of the thread's processor time.
struct Timing {
    std::vector<double> wall;
    std::vector<double> cpu;
    void Add(const std::function<void()>& work)
    {
        const double cpuStart = ThreadMillis();
        wall.push_back(Millis(work));
        cpu.push_back(ThreadMillis() - cpuStart);
    }
    double Wall() const { return Median(wall); }
    double Cpu() const { return Median(cpu); }
};

struct Timings {
    Timing firstShow;
    Timing weekSwitch;
};

// One pane's medians: its first showing over fresh documents, then switches of the week pattern while
// it shows. show hands the summary out as the pane does when it first shows.
template <class Grid, class Summary>
Timings TimePane(wxFrame* frame, int size, const std::function<std::shared_ptr<Summary>(CTavorinDoc&)>& show)
{
    std::unique_ptr<CTavorinDoc> doc;
    std::shared_ptr<Summary> shown;
    Grid* grid = nullptr;
    auto fresh = [&] {
        if (grid)
            grid->Destroy();
        shown.reset();
        SetActiveDoc(nullptr);
        doc = std::make_unique<CTavorinDoc>();
        SetActiveDoc(doc.get());
        docfile::BuildSchool(*doc, docfile::SchoolSize{.grades = 3,
                                                       .roomsPerGrade = 11 * size,
                                                       .subjects = 25,
                                                       .teachers = 60 * size});
        // Two week patterns, the view on the timetable where the user chooses between them.
        doc->SetWeekPatternCount(2);
        doc->SetViewMatrixType(1, true);
        grid = new Grid();
        grid->Create(frame);
        grid->SetSize(frame->GetClientSize());
        wx_bench::Pump();
    };
    Timings t;
    for (int i = 0; i < kRuns; ++i) {
        fresh();
        t.firstShow.Add([&] {
            shown = show(*doc);
            grid->SetMatrix(shown, true, true);
            grid->RecalcLayout();
            PaintPanes(*grid);
        });
    }
    for (int i = 0; i < kSwitches; ++i)
        t.weekSwitch.Add([&] {
            doc->SetTeacherScheduleIndex(1 - doc->GetTeacherScheduleIndex());
            doc->SetViewMatrixType(1, true);
            TellViewChange(*shown, *doc);
            grid->RecalcLayout();
            PaintPanes(*grid);
        });
    grid->Destroy();
    shown.reset();
    SetActiveDoc(nullptr);
    doc.reset();
    return t;
}

// The counting period the class and teacher panes give their summaries.
template <class Summary>
std::shared_ptr<Summary> WithPanePeriod(CTavorinDoc& doc)
{
    std::shared_ptr<Summary> sum = doc.GetSummary<Summary>();
    ApplySumPeriod(*sum, doc.GetSumStartDate(), doc.GetSumEndDate(), doc.GetSumPeriodType() == DocDateRules::SUM_YEAR);
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    const int size = argc > 1 && std::atoi(argv[1]) >= 1 && std::atoi(argv[1]) <= 16 ? std::atoi(argv[1]) : 1;
    // A second argument names the one pane to time.
    const std::string only = argc > 2 ? argv[2] : "";
    wxApp::SetInstance(new wx_bench::BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the application (no display?)\n");
        return 1;
    }
    struct Pane {
        const char* name;
        std::function<Timings(wxFrame*)> time;
    };
    std::vector<Pane> panes = {
        {"pair_week",
         [size](wxFrame* frame) {
             return TimePane<CGridCtrlSubjectRoomWeek, MatrixSumSubjectRoomWeek>(
                 frame, size, [](CTavorinDoc& doc) { return doc.GetSummary<MatrixSumSubjectRoomWeek>(); });
         }},
        {"class_subject",
         [size](wxFrame* frame) {
             return TimePane<CGridCtrlRoomSubject2, MatrixSumRoomSubject2>(frame, size,
                                                                          WithPanePeriod<MatrixSumRoomSubject2>);
         }},
        {"teacher_subject",
         [size](wxFrame* frame) {
             return TimePane<CGridCtrlTeacherSubject, MatrixSumTeacherSubject>(frame, size,
                                                                              WithPanePeriod<MatrixSumTeacherSubject>);
         }},
        {"year_plan",
         [size](wxFrame* frame) {
             return TimePane<CGridCtrlYearScheduleSum, MatrixYearScheduleSum>(
                 frame, size, [](CTavorinDoc& doc) { return doc.GetSummary<MatrixYearScheduleSum>(); });
         }},
    };
    if (!only.empty())
        std::erase_if(panes, [&](const Pane& p) { return only != p.name; });
    if (panes.empty()) {
        std::fprintf(stderr, "no pane named %s: pair_week, class_subject, teacher_subject or year_plan\n", only.c_str());
        return 1;
    }
    std::vector<Timings> timings;
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(340, 700));
        frame->Show();
        wx_bench::Pump();
        for (const Pane& pane : panes)
            timings.push_back(pane.time(frame));
        frame->Destroy();
        wx_bench::Pump();
    }
    std::printf("school size %dx; medians, ms, wall clock / processor time of this thread:\n", size);
    std::printf("%-16s %20s %20s\n", "pane", "first showing", "week pattern switch");
    for (size_t i = 0; i < panes.size(); ++i) {
        const Timings& t = timings[i];
        std::printf("%-16s %9.1f / %8.1f %9.1f / %8.1f\n", panes[i].name, t.firstShow.Wall(), t.firstShow.Cpu(),
                    t.weekSwitch.Wall(), t.weekSwitch.Cpu());
    }
    std::printf("(first showings: %d documents built afresh; switches: %d back and forth after one)\n", kRuns,
                kSwitches);
    std::string result = "result:";
    for (size_t i = 0; i < panes.size(); ++i) {
        const char* name = panes[i].name;
        const Timings& t = timings[i];
        result += FormatStr(" %s_first_show=%.1f %s_first_show_cpu=%.1f %s_switch=%.1f %s_switch_cpu=%.1f", name,
                            t.firstShow.Wall(), name, t.firstShow.Cpu(), name, t.weekSwitch.Wall(), name,
                            t.weekSwitch.Cpu());
    }
    std::printf("%s\n", result.c_str());
    wxEntryCleanup();
    return 0;
}
