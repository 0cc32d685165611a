// bench-deps: tavorin_grid
//
// The main view's grids over the large school (60 teachers, 30 classes, 6 periods, a full year), each
// in a 1600 x 1200 window as the user sees it: a full repaint (three panes, paint hooks and marks
// included) of the teacher schedule with every mark option and ten warning conditions on, of the week
// pattern's timetable with the candidate swaps of one selected lesson, and of the year plan with the
// detailed display; and the year plan's sizes worked out again after a one-cell edit. Needs a display
// (run it under xvfb-run -a -s '-screen 0 1600x1200x24').

#include "BenchTiming.h"
#include "LargeSchoolDocument.h"

#include "DocEdit.h"
#include "DocOperations.h"
#include "GridCtrlEditClass2.h"
#include "GridCtrlYearSchedule.h"
#include "SettingInfo.h"
#include "WarningConditionKinds.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 15;

void Pump()
{
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

// The three panes of a grid, each painted into a bitmap of its own size.
class PanePainter {
public:
    explicit PanePainter(CGridCtrlBase2& grid) : m_panes{grid.GetColHeader(), grid.GetRowHeader(), grid.GetBody()}
    {
        for (CGridMatrixBase2* pane : m_panes)
            m_bitmaps.emplace_back(std::max(1, pane->GetClientSize().x), std::max(1, pane->GetClientSize().y), 24);
    }
    void PaintAll()
    {
        for (size_t i = 0; i < m_panes.size(); ++i) {
            wxMemoryDC dc(m_bitmaps[i]);
            m_panes[i]->PaintTo(dc);
        }
    }

private:
    std::vector<CGridMatrixBase2*> m_panes;
    std::vector<wxBitmap> m_bitmaps;
};

CellPtr At(const HeaderCellListBase* list, size_t index)
{
    return list->GetCells().at(index);
}

WarningCellList Subjects(CTavorinDoc& doc, const std::vector<size_t>& indexes)
{
    CellVector cells;
    for (size_t i : indexes)
        cells.push_back(At(doc.GetSubjectList().get(), i));
    return MakeWarningCellList(cells);
}

// Ten conditions of the four kinds, in every draw type, that mark lessons all over the year.
void AddWarningConditions(CTavorinDoc& doc)
{
    const HeaderCellListBase* grades = doc.GetYearTypeList();
    const HeaderCellListBase* teachers = doc.GetTeacherList().get();
    const int drawTypes[] = {WARNING_DRAW_BOLD, WARNING_DRAW_BACKGROUND, WARNING_DRAW_FRAME, WARNING_DRAW_CORNER,
                             WARNING_DRAW_UNDERLINE};
    int added = 0;
    const auto add = [&](const WarningConditionPtr& condition, const std::string& name) {
        condition->SetName(name);
        condition->SetDrawType(drawTypes[added % 5]);
        condition->SetColor(RgbColor(40 + 20 * added, 200 - 15 * added, 120));
        DocOperations(doc).AddWarninigCondition(condition, added++);
    };
    auto adjoin = std::make_shared<WarningConditionAdjoin>(&doc);
    adjoin->m_filter1.m_subjects = Subjects(doc, {0, 1, 2});
    adjoin->m_filter2.m_subjects = Subjects(doc, {3, 4, 5, 6});
    add(adjoin, "続けて");
    auto adjoinGrade = std::make_shared<WarningConditionAdjoin>(&doc);
    adjoinGrade->m_direction = 2;
    adjoinGrade->m_filter1.m_subjects = Subjects(doc, {7, 8});
    adjoinGrade->m_filter1.m_targetKind = 1;
    adjoinGrade->m_filter1.m_targets = MakeWarningCellList({At(grades, 0)});
    adjoinGrade->m_filter2.m_subjects = Subjects(doc, {9, 10, 11});
    add(adjoinGrade, "一年の続き");
    auto teacherRun = std::make_shared<WarningConditionMaxNum>(&doc);
    teacherRun->m_countMode = WarningConditionMaxNum::MODE_DAY_RUN;
    teacherRun->m_threshold = 2;
    teacherRun->m_anySubject = true;
    add(teacherRun, "連続授業");
    auto classDay = std::make_shared<WarningConditionMaxNum>(&doc);
    classDay->m_selector = WarningConditionMaxNum::SEL_CLASS;
    classDay->m_subjects = Subjects(doc, {0, 1});
    classDay->m_countMode = WarningConditionMaxNum::MODE_DAY_SUM;
    classDay->m_threshold = 1;
    add(classDay, "一日の時数");
    auto gradeWeek = std::make_shared<WarningConditionMaxNum>(&doc);
    gradeWeek->m_selector = WarningConditionMaxNum::SEL_GRADE;
    gradeWeek->m_targets = MakeWarningCellList({At(grades, 1)});
    gradeWeek->m_anySubject = true;
    gradeWeek->m_countMode = WarningConditionMaxNum::MODE_WEEK_SUM;
    gradeWeek->m_threshold = 30;
    add(gradeWeek, "二年の週時数");
    auto sameGrade = std::make_shared<WarningConditionSameHour>(&doc);
    sameGrade->m_subjects = Subjects(doc, {5, 12});
    sameGrade->m_selector = WarningConditionSameHour::SEL_GRADE;
    sameGrade->m_limit = 1;
    add(sameGrade, "同時間の学年");
    auto sameAny = std::make_shared<WarningConditionSameHour>(&doc);
    sameAny->m_subjects = Subjects(doc, {6, 7, 13});
    sameAny->m_ignoreClass = true;
    sameAny->m_limit = 2;
    add(sameAny, "同時間の全体");
    auto monday = std::make_shared<WarningConditionPinpoint>(&doc);
    monday->m_subjects = Subjects(doc, {14, 15});
    monday->SetDays({1});
    add(monday, "月曜の教科");
    auto firstPeriod = std::make_shared<WarningConditionPinpoint>(&doc);
    firstPeriod->m_teachers = MakeWarningCellList({At(teachers, 0), At(teachers, 1), At(teachers, 2), At(teachers, 3)});
    firstPeriod->SetPeriods({0});
    add(firstPeriod, "一時間目の先生");
    auto lastPeriod = std::make_shared<WarningConditionPinpoint>(&doc);
    lastPeriod->m_selector = WarningConditionPinpoint::SEL_GRADE;
    lastPeriod->m_targets = MakeWarningCellList({At(grades, 2)});
    lastPeriod->m_subjects = Subjects(doc, {16, 17, 18});
    lastPeriod->SetPeriods({5});
    add(lastPeriod, "三年の六時間目");
}

// Limits that the school's lessons break here and there, so the maxima and same-day marks have work.
void SetSubjectLimits(CTavorinDoc& doc)
{
    const CellVector& subjects = doc.GetSubjectList()->GetCells();
    for (size_t i = 0; i < subjects.size(); ++i) {
        auto* subject = static_cast<CellSubject2*>(subjects[i].get());
        subject->m_sameDayCheck = i % 2 == 0;
        subject->m_maxOverall = static_cast<std::uint8_t>(i % 3 == 0 ? 2 : 0);
        subject->m_maxPerGrade = static_cast<std::uint8_t>(i % 4 == 1 ? 1 : 0);
    }
}

// Week pattern A's timetable: the lessons of the plan's first Monday to Friday, as one edit.
void FillWeekPattern(CTavorinDoc& doc)
{
    const int periods = doc.GetPeriodsPerDay();
    const auto& days = doc.GetYearSchedule()->GetDayList();
    size_t monday = 0;
    while (monday < days.size() && days[monday].GetDate().GetDayOfWeek() != 1)
        ++monday;
    MatrixBase2& dated = *doc.GetMatrixTeacherHour();
    MatrixBase2& week = *doc.GetTeacherScheduleMatrix(0);
    DocEdit edit(doc);
    for (int t = 0; t < large_school::kTeachers; ++t)
        for (int d = 0; d < 5; ++d)
            for (int p = 0; p < periods; ++p) {
                const CellBase2* lesson = dated.GetCell(CPoint((static_cast<int>(monday) + d) * periods + p, t));
                if (lesson && !lesson->GetName().empty())
                    edit.Record(week.SetCell(CPoint(d * periods + p, t), lesson->Clone()));
            }
    edit.Commit();
}

// A few lessons of the actual schedule that differ from the plan, early in the year.
void ChangeSomeLessons(CTavorinDoc& doc)
{
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    DocEdit edit(doc);
    for (int t = 0; t < large_school::kTeachers; t += 3)
        for (int x = t % 7; x < 40; x += 7) {
            const CellBase2* lesson = actual.GetCell(CPoint(x, t));
            if (lesson && !lesson->GetName().empty())
                edit.Record(actual.SetCell(CPoint(x, t), std::make_shared<CellClass2>()));
        }
    edit.Commit();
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

const unsigned kMarkOptions[] = {
    SettingInfo::BOOL_DISP_CLASS_DUPULICATE_ROOM, SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS,
    SettingInfo::BOOL_DISP_DIFF_WEEKAB_CLASS,     SettingInfo::BOOL_DISP_DIFF_PLAN_CLASS,
    SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY,   SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER,
    SettingInfo::BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR,
};

void SetMarks(CTavorinDoc& doc, bool on)
{
    for (unsigned option : kMarkOptions)
        SettingInfo::Instance().SetBool(option, on);
    doc.GetWarningConditions().SetEnable(on);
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

size_t Count(const std::vector<CGridMatrixBase2::FrameMark>& marks)
{
    return marks.size();
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the application (no display?)\n");
        return 1;
    }
    {
        CTavorinDoc doc;
        SetActiveDoc(&doc);
        large_school::BuildLargeSchool(doc);
        SetSubjectLimits(doc);
        FillWeekPattern(doc);
        ChangeSomeLessons(doc);
        AddWarningConditions(doc);
        doc.SetModifiedFlag(false);
        SetMarks(doc, true);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1600, 1200));
        frame->Show();
        Pump();

        // The teacher schedule, every mark on.
        doc.SetViewMatrixType(2);
        auto* schedule = MakeGrid<CGridCtrlEditClass2>(frame, doc, doc.GetCurrentMatrix());
        const Figures teacher = TimeRepaints(*schedule);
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
