// bench-deps: tavorin_grid
//
// A grid bound to a dated timetable of 400 teachers by 2,000 periods in a 1600 x 1200 window, most
// places holding a lesson. Times what a user waits for: a full repaint of the three panes, the repaint
// after scrolling down one row, and a hit test of the cell under the pointer. Needs a display
// (run it under xvfb-run -a -s '-screen 0 1600x1200x24').

#include "BenchTiming.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "GridCtrlBase2.h"
#include "GridDC.h"
#include "HeaderLists.h"
#include "MatrixKinds.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// 800,000 places, of which Build fills three in four: 600,000 lessons.
constexpr int kRows = 400;
constexpr int kCols = 2000;

// The memory DC lives for one paint only. wxWidgets allows a bitmap to be selected into one DC at
// a time, and the destructor releases it for the next paint.
void PaintPane(CGridMatrixBase2* pane, wxBitmap& bitmap)
{
    wxMemoryDC dc(bitmap);
    pane->PaintTo(dc);
}

// Handling events can queue more events and idle work, such as layout or deferred deletion, hence
// several passes. Needs a running wxTheApp.
void Pump()
{
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

struct School {
    std::shared_ptr<HeaderTeacherCellList> teachers = std::make_shared<HeaderTeacherCellList>();
    std::shared_ptr<HeaderHourCellList> periods = std::make_shared<HeaderHourCellList>();
    CellVector teacherCells, rooms, subjects;
    std::shared_ptr<MatrixTeacherHour2> matrix = std::make_shared<MatrixTeacherHour2>();
};

// The header cells come first because the lessons point to them: a lesson shares its teacher, room
// and subject cells with many others and does not own copies.
void Build(School& s)
{
    for (int i = 0; i < kRows; ++i) {
        auto t = std::make_shared<CellTeacher2>();
        t->SetName("先生" + std::to_string(i));
        s.teacherCells.push_back(t);
    }
    s.teachers->SetCells(s.teacherCells, true);
    const char* subjectNames[] = {"国語", "数学", "英語", "理科", "社会", "音楽", "美術", "体育", "技家", "道徳"};
    for (int i = 0; i < 24; ++i) {
        auto r = std::make_shared<CellRoom2>();
        r->SetName(std::to_string(i / 8 + 1) + "-" + std::to_string(i % 8 + 1));
        s.rooms.push_back(r);
    }
    for (const char* name : subjectNames)
        s.subjects.push_back(std::make_shared<CellSubject2>(name, "", true, false, true, true, false, false, false, 0));
    CellVector periodCells;
    const Date monday(2026, 4, 6);
    // Six periods a day on consecutive dates, weekends included: x = 13 is two days after the
    // Monday, period 2. The 2,000 columns span 334 dates, the last with two periods.
    for (int x = 0; x < kCols; ++x)
        periodCells.push_back(std::make_shared<CellHour2>(Date(monday.GetTime() + (x / 6) * 86400LL), x % 6 + 1));
    s.periods->SetCells(periodCells, true);
    // Places where (x + y) is a multiple of 4 stay null, so the gaps run diagonally. At x = 5, y =
    // 2 the sum 7 gives room 7, "1-8", and subject 5, "音楽".
    CellGrid grid(kRows, CellRow(kCols));
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            if ((x + y) % 4 != 0)
                grid[y][x] = std::make_shared<CellClass2>(s.teacherCells[y], s.rooms[(x + y) % s.rooms.size()],
                                                          s.subjects[x % s.subjects.size()]);
    s.matrix->Init(s.periods, s.teachers, grid, std::make_shared<CellClass2>());
}

} // namespace

int main(int argc, char** argv)
{
    // "--profile N": after the first paint only N more full repaints, for a profiler to look at.
    int profileRuns = 0;
    if (argc > 2 && std::string(argv[1]) == "--profile") {
        profileRuns = std::stoi(argv[2]);
        // Hides the benchmark's own option from the toolkit, which would parse the command line in
        // wxEntryStart.
        argc = 1;
    }
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the application (no display?)\n");
        return 1;
    }
    School school;
    Build(school);

    // Created with new and not deleted here: wxWidgets windows are freed through Destroy, and a
    // parent takes its children with it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1600, 1200));
    auto* grid = new CGridCtrlBase2();
    grid->Create(frame);
    frame->Show();
    grid->SetMatrix(school.matrix, true, true);
    grid->SetSize(frame->GetClientSize());
    // Size and layout have to be settled before the bitmaps are made, since each bitmap takes its
    // pane's client size at that moment.
    grid->RecalcLayout();
    Pump();

    // The order counts: the scroll timings pick the row header and the body as 1 and 2. A vertical
    // scroll leaves the column header as it was, so pane 0 is not repainted there.
    CGridMatrixBase2* panes[] = {grid->GetColHeader(), grid->GetRowHeader(), grid->GetBody()};
    std::vector<wxBitmap> bitmaps;
    // At least one pixel each way, because a bitmap of zero width or height is invalid.
    for (CGridMatrixBase2* pane : panes)
        bitmaps.emplace_back(std::max(1, pane->GetClientSize().x), std::max(1, pane->GetClientSize().y), 24);
    const auto paintAll = [&] {
        for (size_t i = 0; i < 3; ++i)
            PaintPane(panes[i], bitmaps[i]);
    };

    // The first paint fills the text layer's caches, as the first screen after opening a document does.
    const double first = Millis(paintAll);
    if (profileRuns > 0) {
        for (int i = 0; i < profileRuns; ++i)
            paintAll();
        return 0;
    }
    const double full = Median(15, [] {}, paintAll);
    grid->ScrollToCell(0, 100, true);
    // The scroll is the preparing step and the repaint the measured one. Each run moves on by
    // another row and does not go back, so every repaint has a newly uncovered row.
    const double scrolled = Median(
        15, [&] { grid->ScrollBy(CGridCtrlBase2::BAR_VERT, grid->RowLineStep(true)); },
        [&] {
            PaintPane(panes[1], bitmaps[1]);
            PaintPane(panes[2], bitmaps[2]);
        });
    const double scrolledCold = Median(
        5,
        [&] {
            // Both text stores are emptied before each run, so the repaint has to prepare its
            // texts afresh; the gap to the previous figure shows what they save.
            GetGridTextCache().Clear();
            GetGridTextSprites().Clear();
            grid->ScrollBy(CGridCtrlBase2::BAR_VERT, grid->RowLineStep(true));
        },
        [&] {
            PaintPane(panes[1], bitmaps[1]);
            PaintPane(panes[2], bitmaps[2]);
        });

    CGridMatrixBase2* body = grid->GetBody();
    const wxSize view = body->GetClientSize();
    // The fixed seed gives the same points on every run with the same body size, and they are made
    // beforehand so that the generator's cost stays out of the timing.
    std::mt19937 random(7);
    std::vector<wxPoint> points;
    for (int i = 0; i < 10000; ++i)
        points.emplace_back(static_cast<int>(random() % static_cast<unsigned>(view.x)),
                            static_cast<int>(random() % static_cast<unsigned>(view.y)));
    long found = 0;
    const double hits = Median(
        9, [] {},
        [&] {
            // The sum is printed later, which keeps the compiler from dropping the calls as
            // unused.
            for (const wxPoint& p : points)
                found += body->CellAtClientPoint(p).x;
        });
    // The median covers all 10,000 points: 50 ms would be 0.005 ms a test.
    const double hit = hits / static_cast<double>(points.size());

    const GridSize displayed = body->GetDisplayCount();
    // The cells shown here are an estimate at 40 x 16 pixels a cell; the next line prints the
    // grid's own count.
    std::printf("matrix %d rows x %d columns, window 1600 x 1200, body %d x %d pixels (%d x %d cells shown)\n",
                kRows, kCols, view.x, view.y, view.x / 40, view.y / 16);
    std::printf("displayed %d x %d, hits summed %ld\n", displayed.cx, displayed.cy, found);
    std::printf("first paint, empty text cache      %8.2f ms\n", first);
    std::printf("full repaint (three panes)         %8.2f ms\n", full);
    std::printf("repaint after a one-row scroll     %8.2f ms (text caches emptied first: %.2f ms)\n", scrolled,
                scrolledCold);
    std::printf("hit test of a client point         %8.5f ms\n", hit);
    std::printf("(medians; painting into an off-screen bitmap of each pane's size)\n");
    std::printf("result: first_paint=%.2f full_repaint=%.2f scroll_repaint=%.2f scroll_repaint_cold=%.2f hit_test=%.5f\n",
                first, full, scrolled, scrolledCold, hit);

    // Destroy only schedules a top-level window for deletion in idle time, so events are pumped
    // once more before the toolkit is torn down.
    frame->Destroy();
    Pump();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
