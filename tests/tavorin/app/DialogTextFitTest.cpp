// Every text a dialog or pane shows fits the control that shows it, at the shipped face: the layouts
// are walked as the program loads them, and the panes as the main window hosts them in every view.

#include "ActiveDocumentScope.h"
#include "AppTestSupport.h"
#include "DialogBase.h"
#include "DocSchoolBuilder.h"
#include "DlgCtrlWnd.h"
#include "DockPanes.h"
#include "MainFrame.h"
#include "RecordingDocShell.h"
#include "SummaryPanes.h"
#include "TavorinDoc.h"
#include "TavorinView.h"
#include "TightButton.h"
#include "YearSummaryPanes.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/xml/xml.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool IsTextControl(const wxWindow* w)
{
    return wxDynamicCast(w, wxStaticText) || wxDynamicCast(w, wxButton) || wxDynamicCast(w, wxCheckBox) ||
           wxDynamicCast(w, wxRadioButton) || wxDynamicCast(w, wxComboBox);
}

// Shown as far as the walked window goes: a hidden page of a hidden pane still counts as shown.
bool ShownWithin(const wxWindow* w, const wxWindow* root)
{
    for (; w && w != root; w = w->GetParent())
        if (!w->IsShown())
            return false;
    return true;
}

// The size the control needs for its text; a button's best size is padded to the toolkit's default
// button size, which is no part of its text.
wxSize NeededSize(wxWindow* control)
{
    return wxDynamicCast(control, wxButton) ? ButtonSizeForLabel(control) : control->GetBestSize();
}

std::string NameOf(const wxWindow* w)
{
    std::string name = w->GetName().utf8_string();
    const wxString label = w->GetLabel();
    if (!label.empty())
        name += " \"" + label.utf8_string() + "\"";
    return name;
}

// The shortfalls of one dialog or pane: every text control smaller than its text needs, and every two
// text controls of one parent that cover each other.
void CheckWindow(const std::string& dialog, wxWindow* root, std::vector<std::string>& faults)
{
    std::vector<wxWindow*> controls;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (child->IsTopLevel() || !ShownWithin(child, root))
                continue;
            if (IsTextControl(child))
                controls.push_back(child);
            walk(child);
        }
    };
    walk(root);
    for (wxWindow* control : controls) {
        const wxSize best = NeededSize(control);
        const wxSize got = control->GetSize();
        if (best.x > got.x || best.y > got.y) {
            std::ostringstream out;
            out << dialog << ": " << NameOf(control) << " needs " << best.x << "x" << best.y << ", has " << got.x
                << "x" << got.y;
            faults.push_back(out.str());
        }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i]->GetParent() == controls[j]->GetParent() &&
                controls[i]->GetRect().Intersects(controls[j]->GetRect()))
                faults.push_back(dialog + ": " + NameOf(controls[i]) + " overlaps " + NameOf(controls[j]));
}

// The dialogs and panels of the shipped layouts, by name and kind.
std::vector<std::pair<std::string, bool>> ShippedLayouts()
{
    std::vector<std::pair<std::string, bool>> layouts;
    wxArrayString files;
    wxDir::GetAllFiles(TAVORIN_XRC_DIR, &files, "*.xrc", wxDIR_FILES);
    files.Sort();
    for (const wxString& file : files) {
        wxXmlDocument xml;
        if (!xml.Load(file))
            continue;
        for (wxXmlNode* node = xml.GetRoot()->GetChildren(); node; node = node->GetNext()) {
            const wxString kind = node->GetAttribute("class");
            if (node->GetName() == "object" && (kind == "wxDialog" || kind == "wxPanel"))
                layouts.emplace_back(node->GetAttribute("name").utf8_string(), kind == "wxDialog");
        }
    }
    return layouts;
}

class DialogTextFitTest : public ::testing::Test {
protected:
    void SetUp() override { BuildSchool(doc, SchoolShape()); }

    UserFolderScope user;
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
};

TEST_F(DialogTextFitTest, EveryDialogTextFits)
{
    std::vector<std::string> faults;
    const auto layouts = ShippedLayouts();
    ASSERT_FALSE(layouts.empty());

    // The panes and the view as the main window hosts them, in every view with its own controls.
    auto* frame = new CMainFrame(doc);
    HostSummaryPanes(*frame);
    frame->Show();
    // A pane nobody has looked at waits to be made: made now, it is walked as its own class arranges it,
    // not as the bare layout.
    for (const auto& pane : frame->GetPaneHost().GetPanes())
        pane->GetContent();
    gui_test::Pump();
    for (int viewType : {0, 1, 2, 3}) {
        doc.SetViewMatrixType(viewType);
        gui_test::Pump();
        const std::string view = "view " + std::to_string(viewType);
        CheckWindow(view, frame->GetView(), faults);
        for (const auto& pane : frame->GetPaneHost().GetPanes())
            CheckWindow(view + ", pane " + pane->GetCaption(), pane->GetPage(), faults);
    }
    // The layouts the window hosts were looked at as it shows them (one of two buttons in one place, say).
    std::set<std::string> hosted;
    std::function<void(wxWindow*)> note = [&](wxWindow* w) {
        hosted.insert(w->GetName().utf8_string());
        for (wxWindow* child : w->GetChildren())
            note(child);
    };
    note(frame);
    hosted.insert("IDD_TAVORIN_FORM"); // the view names itself after its class

    // The dialogs that place controls of their own.
    {
        CEditDefaoutYearHourDlg dialog(frame, doc);
        dialog.InitDialog();
        CheckWindow(CEditDefaoutYearHourDlg::kTemplate, &dialog, faults);
        hosted.insert(CEditDefaoutYearHourDlg::kTemplate);
        note(&dialog);
    }
    frame->Destroy();
    gui_test::Pump();

    // Every other layout as its dialog or pane base loads it; a pane as large as it asks to be.
    auto* host = new wxFrame(nullptr, wxID_ANY, "host");
    for (const auto& [name, isDialog] : layouts) {
        if (hosted.count(name))
            continue;
        if (isDialog) {
            CDialogBase dialog(name.c_str(), host);
            CheckWindow(name, &dialog, faults);
        } else {
            auto* pane = new CPaneDialogBase(name.c_str(), host);
            pane->SetSize(pane->GetBestSize());
            pane->Layout();
            CheckWindow(name, pane, faults);
            pane->Destroy();
        }
    }
    host->Destroy();

    std::string all;
    for (const std::string& fault : faults)
        all += fault + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

} // namespace
