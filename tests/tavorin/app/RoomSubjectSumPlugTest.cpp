/*
 * Exercises the export of the class-by-subject summary from the user's side: the button is dead
 * until the export is plugged in, and a click then opens a save dialog whose proposed folder and
 * name are checked. The fixture builds a school, opens a main window with the summary panes in it
 * and keeps pointers to them; each test plugs the export into the class pane itself. The last
 * workbook's path lives in the settings object that the shell was given, so the tests write that
 * key to play an earlier export. Dialogs are answered by hooks, since nobody sits at the screen.
 */
#include "RoomSubjectSumPlug.h"

#include "ActiveDocumentScope.h"
#include "AppTestSupport.h"
#include "DocSchoolBuilder.h"
#include "GridCtrlRoomSubject2.h"
#include "IniFile.h"
#include "MainFrameFixture.h"
#include "RecordingDocShell.h"
#include "SumPeriodPanes.h"
#include "SummaryPanes.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/utils.h>

#include <filesystem>

namespace {

// Stands for the user at the save dialog: notes what it proposes and cancels.
class CancelSave : public wxModalDialogHook {
public:
    CancelSave() { Register(); }
    ~CancelSave() override { Unregister(); }
    std::string folder;
    std::string name;

protected:
    // wxWidgets calls this before a dialog is shown. Returning wxID_NONE lets the dialog open as
    // usual, while another value keeps it from opening and becomes the result of ShowModal, so a
    // file dialog is cancelled here with its proposals read first.
    int Enter(wxDialog* dialog) override
    {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files)
            return wxID_NONE;
        folder = files->GetDirectory().utf8_string();
        name = files->GetFilename().utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class RoomSubjectSumPlugTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // The settings come first, so that they are in place when the panes are made.
        shell.SetSettingFiles(&settings, nullptr);
        BuildSchool(doc, SchoolShape());
        OpenFrame(doc, [](CMainFrame& made) { HostSummaryPanes(made); });
        panes = FindSummaryPanes(*frame);
    }

    // Members are destroyed in reverse order: the shell goes before the settings it points to, and
    // the scope before the document it refers to.
    UserFolderScope user;
    IniFile settings;
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
    SummaryPanes panes;
};

TEST_F(RoomSubjectSumPlugTest, TheButtonProposesAWorkbookNamedAfterWhatTheGridShows)
{
    ASSERT_NE(panes.roomSubject, nullptr);
    wxWindow* button = gui_test::Find<wxWindow>(panes.roomSubject, "IDC_BUTTON_EXPORT");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsEnabled());
    PlugRoomSubjectSumExport(*panes.roomSubject, doc);
    EXPECT_TRUE(button->IsEnabled());

    CGridCtrlRoomSubject2& grid = *panes.roomSubject->GetGrid();
    const RoomSubjectSumView view = RoomSubjectSumViewOf(grid);
    EXPECT_EQ(view.colorType, grid.GetColorType());
    EXPECT_EQ(view.sumWithTT, grid.GetSumWithTT());
    EXPECT_EQ(view.showAll, grid.GetDrawAllCell());
    EXPECT_EQ(static_cast<int>(view.columns.size()), grid.GetBody()->GetDisplayCount().cx);
    EXPECT_EQ(static_cast<int>(view.rows.size()), grid.GetBody()->GetDisplayCount().cy);
    // The view lists matrix columns in display order, so entry d must be the matrix column that
    // the grid shows at place d, even where columns are hidden.
    for (size_t d = 0; d < view.columns.size(); ++d)
        EXPECT_EQ(view.columns[d], grid.GetBody()->DisplayToMatrix(CPoint(static_cast<int>(d), 0)).x);

    const gui_test::TempDir written;
    const std::string last = (written.Path() / "前回.xlsx").string();
    // Just the folder of this path is taken up by the dialog; the proposed name is built afresh
    // from the document and the view, not from 前回.xlsx.
    settings.SetString("Setting", "CGridRoomSubjectCtrl2FileName", last);
    CancelSave user;
    gui_test::ClickButton(button);
    EXPECT_EQ(user.folder, written.Path().string());
    EXPECT_EQ(user.name, RoomSubjectSumFileName(doc, view));
    // A cancelled dialog must leave the remembered path alone, or the next export would start from
    // a workbook that was not written.
    EXPECT_EQ(settings.GetString("Setting", "CGridRoomSubjectCtrl2FileName", ""), last);
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(RoomSubjectSumPlugTest, TheSaveDialogOpensWhereTheLastWorkbookWentElseInTheDocumentsFolderElseInTheHome)
{
    PlugRoomSubjectSumExport(*panes.roomSubject, doc);
    wxWindow* button = gui_test::Find<wxWindow>(panes.roomSubject, "IDC_BUTTON_EXPORT");
    ASSERT_NE(button, nullptr);
    // The settings file lives in the program's own folder, which is no place for a user's workbook.
    std::filesystem::create_directories(user.UserFolder());
    settings.SetPath(user.UserFolder() + "Tavorin.ini");
    const gui_test::TempDir school;
    const gui_test::TempDir written;
    const std::string home = wxGetHomeDir().utf8_string();
    // The order of preference, one step per case: the last workbook's folder wins over the
    // document's, as in the third case. In the fourth the folder 消えた was not created, so it is
    // passed over, and with no document path the home folder is left.
    const struct {
        const char* what;
        std::string lastWorkbook;
        std::string document;
        std::string start;
    } cases[] = {
        {"first export of an unsaved school", "", "", home},
        {"first export of a saved school", "", (school.Path() / "学校.tavo").string(), school.Path().string()},
        {"an export before", (written.Path() / "前回.xlsx").string(), (school.Path() / "学校.tavo").string(),
         written.Path().string()},
        {"an export to a folder since removed", (written.Path() / "消えた" / "前回.xlsx").string(), "", home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both paths are set anew each time, empty ones included, so a case can't inherit a folder
        // from the one before it.
        settings.SetString("Setting", "CGridRoomSubjectCtrl2FileName", c.lastWorkbook);
        if (c.document.empty())
            doc.ClearPathName();
        else
            doc.SetPathName(c.document, false);
        gui_test::FileDialogAnswer answer("");
        gui_test::ClickButton(button);
        EXPECT_EQ(answer.StartFolder(), c.start);
    }
    doc.ClearPathName();
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
