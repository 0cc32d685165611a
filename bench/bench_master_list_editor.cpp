// bench-deps: tavorin_dialogs
//
// The master-list editor on a list of 255 teachers (the most a list holds), as the user sees it: the
// table rebuilt with a selection kept by name, and one move of the selected teacher down and back up
// (the swap as one undo step of the document, then the table rebuilt), each followed by the repaint.
// Each should fit in one frame (16 ms).
// Needs a display: run it under xvfb-run -a -s '-screen 0 1600x1200x24'.

#include "BenchTiming.h"
#include "WxBenchSupport.h"
#include "CellMaster.h"
#include "DialogXmlHandlers.h"
#include "HeaderCellListEditDlg.h"
#include "ListCtrlEx.h"
#include "PathUtils.h"
#include "TavorinDoc.h"
#include "UiXmlHandlers.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kTeachers = 255;
constexpr int kRuns = 41;

template <class Cell>
std::shared_ptr<Cell> Named(const std::string& name)
{
    auto cell = std::make_shared<Cell>();
    cell->SetName(name);
    return cell;
}

// Three grades, 25 subjects, 255 teachers, each of a grade and with three subjects in charge.
void BuildSchool(CTavorinDoc& doc)
{
    CellVector grades;
    for (int g = 1; g <= 3; ++g)
        grades.push_back(Named<CellYearType>(std::to_string(g) + "年"));
    doc.GetYearTypeListPtr()->SetCells(grades, false);
    CellVector subjects;
    for (int s = 1; s <= 25; ++s)
        subjects.push_back(Named<CellSubject2>("教科" + std::to_string(s)));
    doc.GetSubjectList()->SetCells(subjects, false);
    CellVector teachers;
    for (int t = 0; t < kTeachers; ++t) {
        auto teacher = Named<CellTeacher2>("先生" + std::to_string(t + 1));
        teacher->GetYearTypeRef().SetName(std::to_string(1 + t * 3 / kTeachers) + "年");
        for (int s = 0; s < 3; ++s)
            teacher->AddSubject(subjects[static_cast<size_t>((t + s * 7) % 25)]);
        teacher->SetTextColor(static_cast<ColorRef>(t * 0x010203));
        teachers.push_back(teacher);
    }
    doc.GetTeacherList()->SetCells(teachers, false);
    doc.RebuildReferenceMap();
}

} // namespace

using wx_bench::Pump;

int main(int argc, char** argv)
{
    if (!wx_bench::Start(argc, argv))
        return 1;
    RegisterDialogXmlHandlers();
    // The layouts as the build stages them beside the program.
    LoadLayoutFolder(std::filesystem::path(GetModuleFolder()) / ".." / "stage" / "xrc");

    double refresh = 0;
    double move = 0;
    {
        CTavorinDoc doc;
        SetActiveDoc(&doc);
        BuildSchool(doc);
        auto* editor = new CHeaderCellListEditDlg(nullptr, doc);
        editor->SetListKind(CellKind::Teacher);
        editor->Show();
        if (editor->Table()->GetItemCount() == 0)
            editor->InitDialog();
        Pump();
        // In the middle of a grade, so that both moves stay inside it.
        editor->Table()->SetSelected(true, 100);
        editor->UpdateControls();
        refresh = Median(kRuns, [] {}, [&] {
            editor->RefreshList();
            editor->Update();
        });
        bool down = true;
        move = Median(kRuns, [] {}, [&] {
            if (down)
                editor->MoveDown();
            else
                editor->MoveUp();
            down = !down;
            editor->Update();
        });
        const std::vector<int> selected = editor->Table()->GetSelectedIndexes();
        std::printf("table rebuilt with the selection kept, %d teachers: %.2f ms (median of %d)\n", kTeachers, refresh,
                    kRuns);
        std::printf("one move of the selected teacher (swap, table rebuilt): %.2f ms; selection at row %d\n", move,
                    selected.empty() ? -1 : selected.front());
        editor->Destroy();
        Pump();
        SetActiveDoc(nullptr);
    }
    std::printf("result: refresh_255=%.2f move_255=%.2f\n", refresh, move);
    wx_bench::End();
    return 0;
}
