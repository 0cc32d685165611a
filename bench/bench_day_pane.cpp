// bench-deps: tavorin_app
//
// The day pane beside the main grid of a large school (7 grades, 8 periods, 60 teachers, 30 classes, a
// full year): its refresh after the user selects another day, with the repaint it causes, in the year
// plan (a date row: texts, week and the 56 hour-type combos) and in the teacher schedule (a period
// header: the same, and the lists of the classes without and with clashing lessons of the day's eight
// periods, worked out again as an edit leaves them). Each should fit in one frame (16 ms).
// Needs a display: run it under xvfb-run -a -s '-screen 0 1600x1200x24'.

#include "BenchTiming.h"
#include "LargeSchoolDocument.h"

#include "CellPropHourCtrl.h"
#include "DialogXmlHandlers.h"
#include "DlgCtrlWnd.h"
#include "PathUtils.h"
#include "DocEdit.h"
#include "SelCellInfo.h"
#include "UiXmlHandlers.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr int kRuns = 31;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void Pump()
{
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "needs a display: run under xvfb-run\n");
        return 1;
    }
    RegisterDialogXmlHandlers();
    // The layouts as the build stages them beside the program.
    LoadLayoutFolder(std::filesystem::path(GetModuleFolder()) / ".." / "stage" / "xrc");

    double planMs = 0;
    double scheduleMs = 0;
    {
        CTavorinDoc doc;
        SetActiveDoc(&doc);
        large_school::LargeSchoolShape shape;
        shape.grades = 7;
        shape.periods = 8;
        large_school::BuildLargeSchool(doc, shape);
        YearSchedule& plan = *doc.GetYearSchedule();
        const int periods = doc.GetPeriodsPerDay();
        const int days = static_cast<int>(plan.GetDayCount());
        // Every day has its hour types and texts, as a planned year does.
        for (int d = 0; d < days; d += 1) {
            DocEdit edit(doc);
            for (int g = 0; g < 7; ++g)
                for (int p = 0; p < periods; ++p)
                    edit.SetHourType(d, g, p, doc.GetHourTypeList()->GetCells()[static_cast<size_t>((d + p) % 40)].get());
            edit.SetFldText(d, YearScheduleFiledType::FLD_SCHOOL_EVENT, "行事" + std::to_string(d));
            edit.SetFldText(d, YearScheduleFiledType::FLD_NOTE, "備考\r\n" + std::to_string(d));
            edit.Commit();
        }

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(360, 900));
        auto* host = new CDlgCtrlWnd(frame);
        auto* pane = new CCellPropHourCtrl(host, doc);
        host->SetHostedDialog(pane);
        frame->Show();
        Pump();

        int day = 10;
        auto nextDay = [&] { day = day + 1 < days ? day + 1 : 10; };
        planMs = Median(kRuns, nextDay, [&] {
            doc.SetSelection({SelCellInfo(doc.GetMatrixYearSchedule().get(), CPoint(-1, day), SELKIND_ROW)}, false);
            pane->Update();
        });
        doc.SetViewMatrixType(2);
        Pump();
        MatrixBase2& actual = *doc.GetMatrixTeacherHour();
        scheduleMs = Median(
            kRuns,
            [&] {
                nextDay();
                // A lesson of the day changed: its period lists are out of date.
                for (int p = 0; p < periods; ++p)
                    if (CellPtr header = actual.GetColHeaderCell(CPoint(day * periods + p, -1)))
                        header->SetListFlag(true);
            },
            [&] {
                doc.SetSelection({SelCellInfo(&actual, CPoint(day * periods + 3, -1), SELKIND_COL)}, false);
                pane->Update();
            });
        std::printf("day pane, %d days, 7 grades, %d periods: year plan day %.2f ms, teacher schedule day %.2f ms "
                    "(medians of %d)\n",
                    days, periods, planMs, scheduleMs, kRuns);
        pane->Detach();
        frame->Destroy();
        Pump();
        SetActiveDoc(nullptr);
    }
    std::printf("result: day_pane_year_plan=%.2f day_pane_teacher_schedule=%.2f\n", planMs, scheduleMs);
    wxEntryCleanup();
    return 0;
}
