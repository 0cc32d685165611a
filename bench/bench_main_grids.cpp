// bench-deps: tavorin_grid
//
// The main view's grids over the large school (60 teachers, 30 classes, 6 periods, a full year), each
// in a 1600 x 1200 window as the user sees it: a full repaint (three panes, paint hooks and marks
// included) of the teacher schedule with every mark option and ten warning conditions on, of the week
// pattern's timetable with the candidate swaps of one selected lesson, and of the year plan with the
// detailed display; and the year plan's sizes worked out again after a one-cell edit. Needs a display
// (run it under xvfb-run -a -s '-screen 0 1600x1200x24').
// Usage: bench_main_grids [folder]; with a folder, also writes each grid's panes as PNG files there, as
// first shown and scrolled by a page down and a column right, so that two builds' pictures can be compared.

#include "BenchTiming.h"
#include "Clock.h"
#include "GridPanePainter.h"
#include "MarkedSchool.h"

#include "GridCtrlEditClass2.h"
#include "GridCtrlYearSchedule.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using marked_school::kMarkOptions;
using marked_school::SetMarks;
using wx_bench::PanePainter;

constexpr int kRuns = 15;

void Pump()
{
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

struct Figures {
    double first = 0;
    double full = 0; // wall clock
    double cpu = 0;  // this thread's processor time
};

// The first paint fills the text caches and the header lists; the medians are of the repaints after it.
Figures TimeRepaints(CGridCtrlBase2& grid)
{
    PanePainter painter(grid);
    Figures figures;
    figures.first = Millis([&] { painter.PaintAll(); });
    Pump();
    figures.full = Median(kRuns, [] {}, [&] { painter.PaintAll(); });
    std::vector<double> cpu;
    for (int i = 0; i < kRuns; ++i) {
        const double start = ThreadMillis();
        painter.PaintAll();
        cpu.push_back(ThreadMillis() - start);
    }
    figures.cpu = Median(cpu);
    return figures;
}

template <class Grid>
Grid* MakeGrid(wxFrame* frame, CTavorinDoc& doc, const MatrixPtr& matrix)
{
    auto* grid = new Grid();
    grid->Create(frame);
    doc.AddReceiver(grid);
    grid->SetMatrix(matrix, true, true);
    grid->SetSize(frame->GetClientSize());
    grid->RecalcLayout();
    Pump();
    return grid;
}

// Where the pictures go; empty for none.
std::string g_pngFolder;

// The cells' change clock a minute ahead: no cell is recent enough to be painted flashing, so that a
// picture does not depend on how fast the machine ran.
std::int64_t g_ahead = 0;
std::int64_t MinuteAhead()
{
    return g_ahead;
}

// The grid's panes painted and written at the top left, then a page down and a column right, and back.
void SavePictures(CGridCtrlBase2& grid, const std::string& name)
{
    if (g_pngFolder.empty())
        return;
    g_ahead = Clock::SteadyMs() + 60000;
    const Clock::Source previous = Clock::SetSteadySource(&MinuteAhead);
    PanePainter painter(grid);
    painter.PaintAll();
    painter.SavePng(g_pngFolder + "/" + name);
    const int page = grid.GetBarRange(CGridCtrlBase2::BAR_VERT).nPage;
    const int column = grid.GetBody()->GetDefaultCellSize().cx / std::max(1, grid.GetScrollUnit(CGridCtrlBase2::BAR_HORZ));
    grid.ScrollBy(CGridCtrlBase2::BAR_VERT, page);
    grid.ScrollBy(CGridCtrlBase2::BAR_HORZ, column);
    Pump();
    painter.PaintAll();
    painter.SavePng(g_pngFolder + "/" + name + "_scrolled");
    grid.ScrollBy(CGridCtrlBase2::BAR_VERT, -page);
    grid.ScrollBy(CGridCtrlBase2::BAR_HORZ, -column);
    Pump();
    Clock::SetSteadySource(previous);
}

size_t Count(const std::vector<CGridMatrixBase2::FrameMark>& marks)
{
    return marks.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_pngFolder = argv[1];
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1; // the folder is not the toolkit's
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the application (no display?)\n");
        return 1;
    }
    wxImage::AddHandler(new wxPNGHandler);
    {
        CTavorinDoc doc;
        SetActiveDoc(&doc);
        marked_school::BuildMarkedSchool(doc);
        SetMarks(doc, true);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1600, 1200));
        frame->Show();
        Pump();

        // The teacher schedule, every mark on.
        doc.SetViewMatrixType(2);
        auto* schedule = MakeGrid<CGridCtrlEditClass2>(frame, doc, doc.GetCurrentMatrix());
        const Figures teacher = TimeRepaints(*schedule);
        SavePictures(*schedule, "teacher_schedule");
        CGridMatrixBase2* body = schedule->GetBody();
        const GridSize shown = body->GetDisplayCount();
        std::printf("teacher schedule: %u teachers x %u periods; visible %d x %d pixels\n",
                    doc.GetCurrentMatrix()->GetRowCount(), doc.GetCurrentMatrix()->GetColCount(),
                    body->GetClientSize().x, body->GetClientSize().y);
        std::printf("  marks of the last paint: frames %zu, under-frames %zu, fills %zu, bars %zu, bold %zu, "
                    "corners %zu, warned lessons %zu (displayed %d x %d)\n",
                    Count(body->GetFrameMarksA()), Count(body->GetFrameMarksB()), body->GetFillMarks().size(),
                    Count(body->GetBarMarks()), schedule->GetBoldPositions().size(),
                    schedule->GetCornerColors().size(), schedule->GetWarningNames().size(), shown.cx, shown.cy);
        // What the marks cost: the same grid with every option and the warnings off, then each alone.
        SetMarks(doc, false);
        const Figures plain = TimeRepaints(*schedule);
        std::printf("  processor time of a repaint with one kind of mark alone:");
        for (unsigned option : kMarkOptions) {
            SettingInfo::Instance().SetBool(option, true);
            std::printf(" option %u %.2f ms;", option, TimeRepaints(*schedule).cpu);
            SettingInfo::Instance().SetBool(option, false);
        }
        doc.GetWarningConditions().SetEnable(true);
        std::printf(" warnings %.2f ms\n", TimeRepaints(*schedule).cpu);
        SetMarks(doc, true);
        doc.RemoveReceiver(schedule);
        schedule->Destroy();

        // The week pattern's timetable with one lesson selected.
        doc.SetViewMatrixType(1);
        auto* timetable = MakeGrid<CGridCtrlEditClass2>(frame, doc, doc.GetCurrentMatrix());
        CPoint selected(-1, -1);
        for (int x = 0; x < 30 && selected.x < 0; ++x) {
            const CellBase2* lesson = doc.GetCurrentMatrix()->GetCell(CPoint(x, 10));
            if (lesson && !lesson->GetName().empty())
                selected = CPoint(x, 10);
        }
        doc.SelectCell(SelCellInfo(doc.GetCurrentMatrix().get(), selected, SELKIND_CELL), false);
        Pump();
        const Figures swaps = TimeRepaints(*timetable);
        SavePictures(*timetable, "week_pattern");
        std::printf("week pattern A: %u x %u, lesson (%d, %d) selected: %zu swap frames, %zu links\n",
                    doc.GetCurrentMatrix()->GetRowCount(), doc.GetCurrentMatrix()->GetColCount(), selected.x,
                    selected.y, Count(timetable->GetBody()->GetFrameMarksA()),
                    timetable->GetBody()->GetLinkMarks().size());
        doc.ClearSelection();
        doc.RemoveReceiver(timetable);
        timetable->Destroy();

        // The year plan, detailed display on, with texts in its event and comment columns.
        doc.SetViewMatrixType(0);
        for (int day = 0; day < 360; day += 3) {
            DocOperations(doc).SetDayFldText(day, YearScheduleFiledType::FLD_SCHOOL_EVENT,
                                             "始業式\r\n学級活動" + std::to_string(day));
            DocOperations(doc).SetDayFldText(day, YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT,
                                             "持ち物,体操服,上履き");
        }
        for (int day = 10; day < 360; day += 30)
            DocOperations(doc).SetDayFldText(day, YearScheduleFiledType::FLD_HOLIDAY, "記念日");
        auto* plan = MakeGrid<CGridCtrlYearSchedule>(frame, doc, doc.GetMatrixYearSchedule());
        plan->SetShowDetail(true);
        const Figures yearPlan = TimeRepaints(*plan);
        SavePictures(*plan, "year_plan");
        std::printf("year plan: %u days x %u fields\n", doc.GetMatrixYearSchedule()->GetRowCount(),
                    doc.GetMatrixYearSchedule()->GetColCount());

        // One cell edited: the edit itself works the sizes out again; then the sizes alone.
        int edits = 0;
        const double edit = Median(
            kRuns, [] {},
            [&] {
                DocOperations(doc).SetDayFldText(100, YearScheduleFiledType::FLD_SCHOOL_EVENT,
                                                 "遠足" + std::to_string(edits++));
            });
        const double sizes = Median(
            kRuns, [&] { plan->BeforeRefreshCellSizes(); }, [&] { plan->GetRowHeights(); });
        doc.RemoveReceiver(plan);
        plan->Destroy();

        std::printf("(medians of %d runs after a first paint; painting into off-screen bitmaps of each pane's size;\n"
                    " wall clock, then this thread's processor time)\n",
                    kRuns);
        std::printf("teacher schedule full repaint      %8.2f ms  cpu %8.2f ms (first paint %.2f ms)\n", teacher.full,
                    teacher.cpu, teacher.first);
        std::printf("  the same without marks           %8.2f ms  cpu %8.2f ms\n", plain.full, plain.cpu);
        std::printf("week pattern with candidate swaps  %8.2f ms  cpu %8.2f ms (first paint %.2f ms)\n", swaps.full,
                    swaps.cpu, swaps.first);
        std::printf("year plan full repaint             %8.2f ms  cpu %8.2f ms (first paint %.2f ms)\n", yearPlan.full,
                    yearPlan.cpu, yearPlan.first);
        std::printf("year plan one-cell edit, all told  %8.2f ms\n", edit);
        std::printf("year plan sizes worked out again   %8.2f ms\n", sizes);
        std::printf("result: teacher_schedule_repaint=%.2f teacher_schedule_repaint_cpu=%.2f "
                    "teacher_schedule_plain_repaint=%.2f week_pattern_swaps_repaint=%.2f week_pattern_swaps_repaint_cpu=%.2f "
                    "year_plan_repaint=%.2f year_plan_repaint_cpu=%.2f year_plan_edit=%.2f year_plan_sizes=%.2f\n",
                    teacher.full, teacher.cpu, plain.full, swaps.full, swaps.cpu, yearPlan.full, yearPlan.cpu, edit,
                    sizes);

        frame->Destroy();
        Pump();
        SetActiveDoc(nullptr);
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
