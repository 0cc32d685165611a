#include "WxDocShell.h"

#include "GuiHarness.h"
#include "MainFrame.h"

#include <gtest/gtest.h>

#include <wx/msgdlg.h>

TEST(WxDocShell, QuestionsAndMessagesGoIntoBoxesUnderTheProgramsCaption)
{
    WxDocShell shell;
    const std::pair<int, DocShell::Answer> answers[] = {
        {wxID_YES, DocShell::Answer::Yes},
        {wxID_NO, DocShell::Answer::No},
        {wxID_CANCEL, DocShell::Answer::Cancel},
    };
    for (const auto& [button, answer] : answers) {
        gui_test::MessageBoxRecorder boxes(button);
        EXPECT_EQ(shell.AskYesNoCancel("復元しますか？"), answer);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].message, "復元しますか？");
        EXPECT_EQ(boxes.Boxes()[0].caption, CMainFrame::kTitle);
        EXPECT_TRUE(boxes.Boxes()[0].style & wxCANCEL);
    }
    gui_test::MessageBoxRecorder boxes(wxID_OK);
    shell.ShowMessage("読み取りエラーです。");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, CMainFrame::kTitle);
    EXPECT_FALSE(boxes.Boxes()[0].style & wxCANCEL);
}
