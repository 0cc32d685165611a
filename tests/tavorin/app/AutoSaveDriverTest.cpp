#include "AutoSaveDriver.h"

#include "AutoSaveFiles.h"
#include "DocFileIO.h"
#include "GuiHarness.h"
#include "MainFrame.h"
#include "TavorinDoc.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

// The main window, noting what its status bar shows and whether the copy was on disk by then.
class WatchedFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    void SetStatusText(const wxString& text, int number = 0) override
    {
        CMainFrame::SetStatusText(text, number);
        if (watching)
            seen.emplace_back(text.utf8_string(), std::filesystem::exists(copyPath));
    }

    bool watching = false;
    std::string copyPath;
    std::vector<std::pair<std::string, bool>> seen;
};

// Runs a real event loop, as the program's own, until the condition holds or the time is up (a
// bound for a wait that would never succeed, generous for a busy machine).
bool RunLoopUntil(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    wxGUIEventLoop loop;
    wxTimer poll;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (condition() || std::chrono::steady_clock::now() > end)
            loop.Exit();
    });
    poll.Start(10);
    loop.Run();
    return condition();
}

class AutoSaveDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.Start());
        doc.SetFileIO(&io);
        doc.SetTitle("school");
        doc.SetModifiedFlag(true);
        frame = new WatchedFrame(doc);
        frame->copyPath = scheduler.CopyPath();
        frame->Show();
    }
    void TearDown() override
    {
        driver.reset();
        frame->Destroy();
        gui_test::Pump();
        doc.SetFileIO(nullptr);
    }

    gui_test::TempDir dir;
    DocFileIO io;
    CTavorinDoc doc;
    AutoSaveFiles files{dir.Folder() + "AutoSave"};
    AutoSaveScheduler scheduler{doc, io, files};
    WatchedFrame* frame = nullptr;
    std::unique_ptr<AutoSaveDriver> driver;
};

} // namespace

TEST_F(AutoSaveDriverTest, TheTimerAndAnIdlePassWriteTheCopyUnderTheStatusBarNotice)
{
    frame->watching = true;
    driver = std::make_unique<AutoSaveDriver>(scheduler, *frame, 20);
    ASSERT_TRUE(RunLoopUntil([&] { return std::filesystem::exists(frame->copyPath); }));
    // Later ticks may have written again by now; the first write tells.
    using Seen = std::vector<std::pair<std::string, bool>>;
    ASSERT_GE(frame->seen.size(), 2u);
    EXPECT_EQ(Seen(frame->seen.begin(), frame->seen.begin() + 2),
              (Seen{{CMainFrame::kAutoSaveNotice, false}, {CMainFrame::kIdleMessage, true}}));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0).utf8_string(), CMainFrame::kIdleMessage);
    EXPECT_TRUE(doc.IsModified());

    // An ordinary save shows nothing there.
    frame->seen.clear();
    ASSERT_TRUE(doc.DoSave(dir.Folder() + "school.tavo"));
    EXPECT_TRUE(frame->seen.empty());
}

TEST_F(AutoSaveDriverTest, NothingIsWrittenWhileAModalDialogIsUp)
{
    driver = std::make_unique<AutoSaveDriver>(scheduler, *frame, 20);
    wxDialog dialog(frame, wxID_ANY, "modal");
    gui_test::RunModal(dialog, [&] {
        // A timer tick makes the copy due while the dialog is up; idle passes of its loop come and go.
        EXPECT_TRUE(gui_test::WaitFor([&] { return scheduler.IsDue(); }));
        for (int pass = 0; pass < 20; ++pass) {
            wxTheApp->ProcessIdle();
            wxYield();
        }
        EXPECT_TRUE(scheduler.IsDue());
        EXPECT_FALSE(std::filesystem::exists(frame->copyPath));
        dialog.EndModal(wxID_OK);
    });
    ASSERT_TRUE(RunLoopUntil([&] { return std::filesystem::exists(frame->copyPath); }));
}
