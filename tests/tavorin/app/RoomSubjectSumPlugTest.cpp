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

namespace {

// Stands for the user at the save dialog: notes what it proposes and cancels.
class CancelSave : public wxModalDialogHook {
public:
    CancelSave() { Register(); }
    ~CancelSave() override { Unregister(); }
    std::string folder;
    std::string name;

protected:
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
        shell.SetSettingFiles(&settings, nullptr);
        BuildSchool(doc, SchoolShape());
        OpenFrame(doc, [](CMainFrame& made) { HostSummaryPanes(made); });
        panes = FindSummaryPanes(*frame);
    }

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
    for (size_t d = 0; d < view.columns.size(); ++d)
        EXPECT_EQ(view.columns[d], grid.GetBody()->DisplayToMatrix(CPoint(static_cast<int>(d), 0)).x);

    settings.SetString("Setting", "CGridRoomSubjectCtrl2FileName", "/tmp/前回/前回.xlsx");
    CancelSave user;
    gui_test::ClickButton(button);
    EXPECT_EQ(user.folder, "/tmp/前回");
    EXPECT_EQ(user.name, RoomSubjectSumFileName(doc, view));
    EXPECT_EQ(settings.GetString("Setting", "CGridRoomSubjectCtrl2FileName", ""), "/tmp/前回/前回.xlsx");
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
