// bench-deps: tavorin_app
//
// The windows of the program as a user meets them, over the bench school (LargeSchoolDocument.h with every
// mark's data, MarkedSchool.h; written once as a document file), side by side in one run:
// - start: the program started (this program again, running the real session) until its main window with
//   the empty document has been painted, over bench_windows_minimal (one window painted) started the same
//   way, interleaved round by round;
// - open: the bench school named on the command line, from the request to open it until the main grid has
//   been drawn (in the started program, interleaved with the starts);
// - dialogs: in this process's own session with the school open, each property dialog, the export dialog,
//   the master-list editors and the import dialog, from the request until the dialog's first paint;
// - grids: the teacher schedule (every mark on, ten warning conditions), the week pattern with the
//   candidate swaps of a selected lesson and the year plan (detailed display) of the main view, each
//   repainted (three panes) and scrolled by one row, one column and one page (the panes the scroll moves).
// Medians of wall-clock milliseconds; a busy machine inflates them, the ratios taken in one run less so.
// Usage (under xvfb-run -a -s '-screen 0 1600x1200x24'): bench_windows [size] [rounds] [program]; size 1, 2
// or 4; program: another build of this bench to start instead of this one (a before-and-after comparison of
// the start and the open in one run).

#include "BenchTiming.h"
#include "GridPanePainter.h"
#include "MarkedSchool.h"
#include "WxBenchSupport.h"

#include "AppSession.h"
#include "CellPropClassDlg.h"
#include "CellPropSumCorrectionDlg.h"
#include "DocFileIO.h"
#include "ExportFileDlg.h"
#include "GridCtrlEditClass2.h"
#include "GridCtrlYearSchedule.h"
#include "HeaderCellListEditDlg.h"
#include "IMportDiffYearSchedule.h"
#include "MainFrame.h"
#include "MasterItemDialogs.h"
#include "TavorinView.h"
#include "ToolkitBackend.h"

#include <wx/modalhook.h>
#include <wx/timer.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- the started program (this program with --start or --open FILE) ----

// Says "ready <milliseconds>" on the standard output and ends the process at once: what follows the
// measured moment is not the user's wait.
[[noreturn]] void Ready(double ms)
{
    std::printf("ready %.3f\n", ms);
    std::fflush(stdout);
    std::_Exit(0);
}

// Once the pane has painted (after its own handler ran), calls done.
void AfterNextPaint(wxWindow* pane, std::function<void()> done)
{
    auto fired = std::make_shared<bool>(false);
    pane->Bind(wxEVT_PAINT, [pane, fired, done](wxPaintEvent& event) {
        event.Skip();
        if (*fired)
            return;
        *fired = true;
        pane->CallAfter(done);
    });
    pane->Refresh();
}

class StartedProgram : public wxApp {
public:
    StartedProgram(std::string file) : m_file(std::move(file)) {}

    bool OnInit() override
    {
        ForgetToolkitEnvironment();
        m_session = std::make_unique<AppSession>();
        AppSession::Options options;
        options.file = m_file;
        if (!m_session->Start(options))
            return false;
        CMainFrame* frame = m_session->GetFrame();
        SetTopWindow(frame);
        frame->Show();
        if (m_file.empty()) {
            AfterNextPaint(frame->GetView()->GetCurrentGrid()->GetBody(), [] { Ready(0); });
            return true;
        }
        CallAfter([this] {
            const auto start = Clock::now();
            if (!m_session->StartDocument()) {
                std::printf("failed\n");
                std::fflush(stdout);
                std::_Exit(1);
            }
            AfterNextPaint(m_session->GetFrame()->GetView()->GetCurrentGrid()->GetBody(),
                           [start] { Ready(Since(start)); });
        });
        return true;
    }

private:
    std::string m_file;
    std::unique_ptr<AppSession> m_session;
};

int RunStartedProgram(char* program, const std::string& file)
{
    // As the program's own main does.
    PrepareToolkitEnvironment();
    wxApp::SetInstance(new StartedProgram(file));
    int argc = 1;
    char* argv[] = {program, nullptr};
    return wxEntry(argc, argv);
}

// ---- the starting side ----

struct StartFigures {
    double wall = NAN;  // from the spawn until "ready" was read
    double inner = NAN; // what the started program measured itself
    double cpu = NAN;   // the processor time of the whole started process, which ends at "ready"
};

StartFigures StartAndWait(const std::vector<std::string>& arguments)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    StartFigures figures;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned == 0) {
        FILE* reader = fdopen(out[0], "r");
        char line[128] = {};
        if (reader && std::fgets(line, sizeof line, reader) && std::string(line).rfind("ready", 0) == 0) {
            figures.wall = Since(start);
            double inner = 0;
            if (std::sscanf(line, "ready %lf", &inner) == 1)
                figures.inner = inner;
        }
        if (reader)
            std::fclose(reader);
        else
            close(out[0]);
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && !std::isnan(figures.wall))
            figures.cpu = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0);
    } else {
        close(out[0]);
    }
    return figures;
}

double MedianOf(const std::vector<double>& values)
{
    std::vector<double> kept;
    for (double value : values)
        if (!std::isnan(value))
            kept.push_back(value);
    return kept.empty() ? NAN : Median(kept);
}

// ---- dialogs, in this process's session ----

// While it lives, every modal dialog is ended once it has painted, and the time from the request to
// that paint is noted.
class ShowTimer : public wxModalDialogHook {
public:
    ShowTimer() { Register(); }
    ~ShowTimer() override { Unregister(); }

    // The request: the dialog is made and shown by show; NaN when it never painted.
    double Time(const std::function<void()>& show)
    {
        m_painted = NAN;
        m_made = NAN;
        m_start = Clock::now();
        show();
        return m_painted;
    }
    // Of the last request, the part until the modal showing began (the dialog made and prepared).
    double Made() const { return m_made; }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_made = Since(m_start);
        auto fired = std::make_shared<bool>(false);
        dialog->Bind(wxEVT_PAINT, [this, dialog, fired](wxPaintEvent& event) {
            event.Skip();
            if (*fired)
                return;
            *fired = true;
            m_painted = Since(m_start);
            dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
        });
        // A dialog that never paints would hold the bench: it is ended unmeasured.
        auto* guard = new wxTimer();
        guard->Bind(wxEVT_TIMER, [dialog, fired](wxTimerEvent&) {
            if (!*fired) {
                *fired = true;
                dialog->EndModal(wxID_CANCEL);
            }
        });
        guard->StartOnce(20000);
        m_guards.emplace_back(guard);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        for (auto& guard : m_guards)
            guard->Stop();
        m_guards.clear();
    }

private:
    Clock::time_point m_start;
    double m_painted = NAN;
    double m_made = NAN;
    std::vector<std::unique_ptr<wxTimer>> m_guards;
};

struct NamedTime {
    std::string name;
    double ms;
    double made; // of it, until the modal showing began
};

std::vector<NamedTime> TimeDialogs(CTavorinDoc& doc, wxWindow* frame, int rounds)
{
    struct Request {
        std::string name;
        std::function<void()> show;
    };
    std::vector<Request> requests;
    const std::pair<const char*, int> masterKinds[] = {{"subject", CellKind::Subject},
                                                       {"class", CellKind::Room},
                                                       {"teacher", CellKind::Teacher},
                                                       {"hour_type", CellKind::HourType},
                                                       {"grade", CellKind::YearType}};
    for (const auto& [name, kind] : masterKinds) {
        requests.push_back({std::string("prop_") + name, [&doc, kind = kind] {
                                std::unique_ptr<CCellPropDlgBase> dialog = CreateMasterItemDialog(doc, kind);
                                const HeaderCellListBase* list = nullptr;
                                switch (kind) {
                                case CellKind::Subject: list = doc.GetSubjectList().get(); break;
                                case CellKind::Room: list = doc.GetRoomList().get(); break;
                                case CellKind::Teacher: list = doc.GetTeacherList().get(); break;
                                case CellKind::HourType: list = doc.GetHourTypeList().get(); break;
                                default: list = doc.GetYearTypeListPtr().get(); break;
                                }
                                dialog->SetTargetItems({0}, {list->GetCells().at(0)});
                                dialog->ShowModal();
                            }});
    }
    requests.push_back({"prop_lesson", [&doc] {
                            const MatrixPtr& matrix = doc.GetMatrixTeacherHour();
                            CCellPropClassDlg dialog(matrix);
                            dialog.SetTargetCells({CPoint(1, 1)}, {matrix->GetCell(CPoint(1, 1))->Clone()});
                            dialog.SetClassChoice(true);
                            dialog.SetSubjectChoice(true);
                            dialog.SetTeacherChoice(false);
                            dialog.ShowModal();
                        }});
    requests.push_back({"prop_class_subject_sum", [&doc] {
                            const MatrixPtr sums = doc.GetSumRoomSubjectMatrix();
                            sums->BringUpToDate();
                            CCellPropSumRoomSubjectDlg dialog(sums);
                            dialog.SetTargetCells({CPoint(0, 0)}, {sums->GetCell(CPoint(0, 0))->Clone()});
                            dialog.ShowModal();
                        }});
    requests.push_back({"export", [&doc, frame] {
                            // As File > "エクセルファイル出力" shows it.
                            CExportFileDlg::Kept(frame, doc).ShowModal();
                        }});
    for (const auto& [name, kind] : masterKinds)
        requests.push_back({std::string("list_editor_") + name,
                            [&doc, frame, kind = kind] { RunHeaderCellListEditor(frame, doc, kind); }});
    requests.push_back({"import", [&doc, frame] {
                            CIMportDiffYearSchedule dialog(doc, frame);
                            dialog.ShowModal();
                        }});

    ShowTimer timer;
    std::vector<NamedTime> times;
    std::vector<std::vector<double>> runs(requests.size()), made(requests.size());
    std::vector<double> first(requests.size(), NAN);
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < requests.size(); ++i) {
            runs[i].push_back(timer.Time(requests[i].show));
            made[i].push_back(timer.Made());
            if (round == 0)
                first[i] = runs[i].back();
            wx_bench::Pump();
        }
    for (size_t i = 0; i < requests.size(); ++i) {
        times.push_back({requests[i].name, MedianOf(runs[i]), MedianOf(made[i])});
        times.push_back({requests[i].name + "_first", first[i], NAN});
    }
    return times;
}

// ---- grids of the main view ----

struct GridFigures {
    double repaint = 0;
    double row = 0;
    double column = 0;
    double page = 0;

    double WorstScroll() const { return std::max({row, column, page}); }
};

// A scroll repaints the panes it moves in the window itself, and tells the view (which follows the
// timetable's left date). It moves one way and back, so that every step has somewhere to go.
double TimeScroll(int runs, const std::function<void(bool)>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const bool forward = i % 2 == 0;
        times.push_back(Millis([&] { step(forward); }));
    }
    return Median(times);
}

GridFigures TimeGrid(CGridCtrlBase2& grid, int runs)
{
    wx_bench::Pump();
    wx_bench::PanePainter painter(grid);
    painter.PaintAll(); // the text caches and the header lists filled
    GridFigures figures;
    figures.repaint = Median(runs, [] {}, [&] { painter.PaintAll(); });
    figures.row = TimeScroll(runs, [&](bool forward) { grid.OnGridVWheel(forward ? -1 : 1); });
    figures.column = TimeScroll(runs, [&](bool forward) {
        grid.OnGridHWheel(forward ? WheelAccumulator::kNotch : -WheelAccumulator::kNotch);
    });
    const int page = grid.GetBarRange(CGridCtrlBase2::BAR_VERT).nPage;
    figures.page = TimeScroll(runs, [&](bool forward) { grid.ScrollBy(CGridCtrlBase2::BAR_VERT, forward ? page : -page); });
    wx_bench::Pump();
    return figures;
}

void PrintGrid(const char* name, const GridFigures& figures)
{
    std::printf("%-34s repaint %7.2f  row %7.2f  column %7.2f  page %7.2f ms\n", name, figures.repaint, figures.row,
                figures.column, figures.page);
}

struct Session {
    double dialogMax = 0;
    GridFigures teacher, week, plan;
};

Session RunSession(const std::string& path, int rounds)
{
    Session result;
    AppSession session;
    AppSession::Options options;
    options.file = path;
    if (!session.Start(options)) {
        std::fprintf(stderr, "the session did not start\n");
        return result;
    }
    CMainFrame* frame = session.GetFrame();
    frame->SetSize(1600, 1200);
    frame->Show();
    wx_bench::Pump();
    if (!session.StartDocument()) {
        std::fprintf(stderr, "the bench school did not open\n");
        return result;
    }
    wx_bench::Pump();
    CTavorinDoc& doc = *session.GetDocument();

    std::printf("dialogs shown (median of %d; of it until the modal showing began; the first showing):\n",
                rounds);
    const std::vector<NamedTime> dialogs = TimeDialogs(doc, frame, rounds);
    for (size_t i = 0; i + 1 < dialogs.size(); i += 2) {
        std::printf("  %-28s %8.1f ms  (made %8.1f ms; first %8.1f ms)\n", dialogs[i].name.c_str(), dialogs[i].ms,
                    dialogs[i].made, dialogs[i + 1].ms);
        result.dialogMax = std::max(result.dialogMax, dialogs[i].ms);
    }

    const int runs = std::max(15, rounds * 3);
    CTavorinView* view = frame->GetView();
    marked_school::SetMarks(doc, true);
    doc.SetViewMatrixType(2);
    wx_bench::Pump();
    result.teacher = TimeGrid(*view->GetTimetableGrid(), runs);

    doc.SetViewMatrixType(1);
    wx_bench::Pump();
    const MatrixPtr& week = doc.GetCurrentMatrix();
    for (int x = 0; x < 30; ++x) {
        const CellBase2* lesson = week->GetCell(CPoint(x, 10));
        if (lesson && !lesson->GetName().empty()) {
            doc.SelectCell(SelCellInfo(week.get(), CPoint(x, 10), SELKIND_CELL), false);
            break;
        }
    }
    result.week = TimeGrid(*view->GetTimetableGrid(), runs);
    doc.ClearSelection();

    doc.SetViewMatrixType(0);
    wx_bench::Pump();
    view->GetYearPlanGrid()->SetShowDetail(true);
    result.plan = TimeGrid(*view->GetYearPlanGrid(), runs);

    std::printf("grids of the main view (median of %d; painted off-screen at each pane's size):\n", runs);
    PrintGrid("  teacher schedule, every mark", result.teacher);
    PrintGrid("  week pattern, candidate swaps", result.week);
    PrintGrid("  year plan, detailed", result.plan);

    doc.SetModifiedFlag(false);
    frame->Destroy();
    wx_bench::Pump();
    session.Shutdown();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--start")
        return RunStartedProgram(argv[0], std::string());
    if (argc > 2 && std::string(argv[1]) == "--open")
        return RunStartedProgram(argv[0], argv[2]);

    const int size = large_school::SizeArgument(argc, argv);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    // A per-user folder of this run alone: no autosave copies of other runs, no settings of the user's.
    char folderTemplate[] = "/tmp/bench_windows.XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path folder = folderTemplate;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::string school = (folder / "bench school.tavo").string();
    {
        CTavorinDoc doc;
        SetActiveDoc(&doc);
        large_school::LargeSchoolShape shape;
        shape.size = size;
        marked_school::BuildMarkedSchool(doc, shape);
        DocFileIO io;
        std::string error;
        if (!io.WriteCopy(doc, school, error)) {
            std::fprintf(stderr, "cannot write the bench school: %s\n", error.c_str());
            return 1;
        }
        SetActiveDoc(nullptr);
    }
    std::printf("bench school: size %d, %ju bytes\n", size, static_cast<std::uintmax_t>(fs::file_size(school)));

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string program = argc > 3 ? fs::absolute(argv[3]).string() : self;
    const std::string minimal = (fs::path(self).parent_path() / "bench_windows_minimal").string();
    std::vector<double> minimalStarts, minimalCpu, starts, startCpu, openWalls, opens;
    for (int round = 0; round < rounds; ++round) {
        const StartFigures floor = StartAndWait({minimal});
        minimalStarts.push_back(floor.wall);
        minimalCpu.push_back(floor.cpu);
        const StartFigures started = StartAndWait({program, "--start"});
        starts.push_back(started.wall);
        startCpu.push_back(started.cpu);
        const StartFigures open = StartAndWait({program, "--open", school});
        openWalls.push_back(open.wall);
        opens.push_back(open.inner);
    }
    const double minimalStart = MedianOf(minimalStarts);
    const double start = MedianOf(starts);
    const double openRequest = MedianOf(opens);
    std::printf("started processes (median of %d rounds, interleaved; wall clock, then the process's processor time):\n",
                rounds);
    std::printf("  minimal wx program to its window painted    %8.1f ms  cpu %8.1f ms\n", minimalStart,
                MedianOf(minimalCpu));
    std::printf("  this program to its main window painted     %8.1f ms  cpu %8.1f ms  (%.2fx the minimal)\n", start,
                MedianOf(startCpu), start / minimalStart);
    std::printf("  started with the school to its grid drawn   %8.1f ms\n", MedianOf(openWalls));
    std::printf("  of which the open request to the grid drawn %8.1f ms\n", openRequest);

    if (!wx_bench::Start(argc, argv))
        return 1;
    const Session session = RunSession(school, rounds);
    wx_bench::End();

    std::error_code ignored;
    fs::remove_all(folder, ignored);
    std::printf("result: start_over_minimal=%.2f start_ms=%.1f minimal_start_ms=%.1f start_cpu_over_minimal=%.2f "
                "open_bench_school_ms=%.1f dialog_show_max_ms=%.1f grid_paint_marks_ms=%.2f grid_scroll_marks_ms=%.2f "
                "year_plan_ms=%.2f\n",
                start / minimalStart, start, minimalStart, MedianOf(startCpu) / MedianOf(minimalCpu), openRequest,
                session.dialogMax,
                std::max(session.teacher.repaint, session.week.repaint),
                std::max(session.teacher.WorstScroll(), session.week.WorstScroll()),
                std::max(session.plan.repaint, session.plan.WorstScroll()));
    return 0;
}
