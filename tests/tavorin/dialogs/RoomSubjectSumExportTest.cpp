/*
 * Drives the room and subject sum export from end to end, with lambdas standing in for the file
 * chooser and for the step that prepares the job. The export asks for a path, stores it, prepares
 * on the calling thread and hands the returned function to a worker. A 20 ms timer in the fixture
 * plays the part of the application's loop: each tick runs the calls queued in the shell, then an
 * optional hook that a test uses to act as the user.
 */
#include "DialogTestFixture.h"

#include "ActiveDocumentScope.h"
#include "DocSchoolBuilder.h"
#include "IniFile.h"
#include "ProgressExportDlg.h"
#include "RecordingDocShell.h"
#include "RoomSubjectSumExport.h"

#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace gui_test;

namespace {

class RoomSubjectSumExportTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        BuildSchool(doc, SchoolShape());
        doc.SetSumPeriodType(6);
        // The ini file lies in the temporary folder, so relative paths kept in it resolve against
        // that folder.
        settings.SetPath((m_folder.Path() / "Tavorin.ini").string());
        shell.SetSettingFiles(&settings, nullptr);
        // The worker's calls to the user-interface thread are run from its loop.
        pump.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            shell.RunPending();
            if (onTick)
                onTick();
        });
        pump.Start(20);
    }
    void TearDown() override
    {
        // Stopped before the base teardown, so no tick reaches the shell or the hook while the
        // fixture is being taken apart.
        pump.Stop();
        DialogTest::TearDown();
    }

    std::string Stored() { return settings.GetString("Setting", kRoomSubjectSumFileKey, ""); }

    CTavorinDoc doc;
    // Declared after the document, and so destroyed before it.
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
    IniFile settings;
    wxTimer pump;
    std::function<void()> onTick;
};

TEST_F(RoomSubjectSumExportTest, ProposesTheLastFolderWithAFreshNameAndRunsTheJobOnAWorker)
{
    settings.SetString("Setting", kRoomSubjectSumFileKey, "old/クラス教科集計表_前回.xlsx");
    RoomSubjectSumView view;
    view.colorType = 0;
    std::string proposed;
    const std::string chosen = (m_folder.Path() / "chosen" / "mine.xlsx").string();
    std::thread::id worker;
    bool inUse = false;
    ExportRoomSubjectSumWorkbook(
        nullptr, doc, view,
        [&](std::string& path) {
            proposed = path;
            path = chosen;
            return true;
        },
        [&](CTavorinDoc& prepared, const RoomSubjectSumView&, const std::string& path) {
            EXPECT_EQ(&prepared, &doc);
            EXPECT_EQ(path, chosen);
            inUse = doc.IsInUse();
            // The job captures the test's locals by reference, which holds because the export
            // returns after the job has ended.
            return std::function<void()>([&] {
                worker = std::this_thread::get_id();
                DocProgress progress("", 2);
                progress.Step("ひな形チェック");
                progress.Step("クラス教科集計表出力");
                progress.Finish();
            });
        });
    // The folder comes from the stored path and the name is new: "old/..." becomes the temporary
    // folder plus "old" plus the composed name.
    EXPECT_EQ(proposed, (m_folder.Path() / "old" / RoomSubjectSumFileName(doc, view)).string());
    // The chosen file lies below the ini file's folder, so the absolute path is stored as
    // "./chosen/mine.xlsx".
    EXPECT_EQ(Stored(), "./chosen/mine.xlsx");
    EXPECT_TRUE(inUse) << "no autosave from the gather on";
    EXPECT_FALSE(doc.IsInUse());
    // A default id belongs to no thread, so this fails if the job never ran.
    EXPECT_NE(worker, std::thread::id());
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(shell.messages.empty()) << ::testing::PrintToString(shell.messages);

    // The next export proposes the folder chosen, with the name composed anew.
    view.colorType = 2;
    ExportRoomSubjectSumWorkbook(
        nullptr, doc, view,
        [&](std::string& path) {
            proposed = path;
            return false;
        },
        [&](CTavorinDoc&, const RoomSubjectSumView&, const std::string&) {
            ADD_FAILURE() << "a cancelled choice runs nothing";
            return std::function<void()>();
        });
    EXPECT_EQ(proposed, (m_folder.Path() / "chosen" / RoomSubjectSumFileName(doc, view)).string());
    // Cancelling the choice leaves the stored path as the first export wrote it.
    EXPECT_EQ(Stored(), "./chosen/mine.xlsx");
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(RoomSubjectSumExportTest, ACancelledProgressIsTold)
{
    // The user's answer to the progress dialog's cancel question.
    MessageBoxRecorder user(wxID_YES);
    bool clicked = false;
    onTick = [&] {
        if (clicked)
            return;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* progress = dynamic_cast<CProgressExportDlg*>(window);
            // Waits for the first step's text, so the click falls while the worker is inside its
            // job.
            if (progress && progress->IsModal() && progress->GetStatusText().find("ひな形チェック") != std::string::npos) {
                // Set before the click, so a tick arriving while the click is handled does not
                // click again.
                clicked = true;
                ClickButton(progress->FindWindow(wxID_CANCEL));
            }
        }
    };
    bool refused = false;
    ExportRoomSubjectSumWorkbook(
        nullptr, doc, RoomSubjectSumView(), [](std::string&) { return true; },
        [&](CTavorinDoc&, const RoomSubjectSumView&, const std::string&) {
            return std::function<void()>([&] {
                DocProgress progress("", 2);
                progress.Step("ひな形チェック");
                // The user's answer arrives from the user-interface thread.
                for (int i = 0; i < 6000 && !progress.IsCancelled(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // After a cancel, Step returns false, which tells the job to stop. The loop above
                // gives up after 6000 waits of 5 ms, at least 30 seconds, so a lost cancel fails
                // the test instead of hanging it.
                refused = !progress.Step("クラス教科集計表出力");
            });
        });
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(refused);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"キャンセルしました。"});
}

} // namespace
