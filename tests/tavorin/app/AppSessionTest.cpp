#include "AppSession.h"

#include "ActiveDocumentScope.h"
#include "CellMaster.h"
#include "WindowPlacement.h"
#include "TextUtils.h"
#include "Registry.h"
#include "IniFile.h"
#include "AppTestSupport.h"
#include "AutoSaveOrigin.h"
#include "AutoSaveScheduler.h"
#include "CellPropHourCtrl.h"
#include "CellPropYearTypeDlg.h"
#include "CommandIds.h"
#include "DocFileIO.h"
#include "DocNewYear.h"
#include "DialogFocus.h"
#include "DocPassword.h"
#include "DocSchoolBuilder.h"
#include "DockPanes.h"
#include "EditYearScheduleFldDlg.h"
#include "HeaderCellListEditDlg.h"
#include "IMportDiffYearSchedule.h"
#include "ListCtrlEx.h"
#include "Log.h"
#include "MainFrame.h"
#include "MasterEditListDlg.h"
#include "MultiValueEdit.h"
#include "NewProjDlg.h"
#include "OpenerTestSupport.h"
#include "ResizeLayout.h"
#include "SelFileDlg.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TavorinView.h"
#include "TemplateFiles.h"
#include "TermEditDlg.h"
#include "ToolkitFocus.h"
#include "UpdatePlanDlg.h"
#include "WindowOnScreen.h"
#include "FrameOnDisplay.h"
#include "WxDocShell.h"
#include "YearSchedule.h"
#include "FileKinds.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

// While it lives, the start choice is cancelled at once; how often it came up is counted.
class StartChoiceCancel : public wxModalDialogHook {
public:
    StartChoiceCancel() { Register(); }
    ~StartChoiceCancel() override { Unregister(); }
    int shown = 0;
    bool active = true;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (!active || !dynamic_cast<CSelFileDlg*>(dialog))
            return wxID_NONE;
        ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// While it lives, every file chooser is cancelled at once and counted.
class FileChooserCount : public wxModalDialogHook {
public:
    FileChooserCount() { Register(); }
    ~FileChooserCount() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (!dynamic_cast<wxFileDialog*>(dialog))
            return wxID_NONE;
        ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Each dialog of the start, once the display shows it framed in the middle of the main window (of the
// frame it comes back with while it is not on the screen), or after a while when it never comes there:
// whether it stands over the main window (its transient window) and how far off the middle, and whether
// the main window was on the screen; then it is cancelled (a message box answered No). A file chooser's
// kind is "chooser".
class StartDialogLook : public wxModalDialogHook {
public:
    struct Seen {
        std::string kind;
        std::string title;
        bool active = false;
        // In the first control a user can change, where there is one.
        bool firstFocused = true;
        bool overMain = false;
        bool mainOnScreen = false;
        int offCentre = -1;
        // The frame as it stood when looked at.
        FrameRect frame;
        // Whether Escape on the display's keyboard closed it (with escape set; a toolkit's dialog is
        // cancelled).
        bool escaped = false;
        bool chooser = false;
        // The static texts shown cut: smaller than their text, or reaching past the window they stand in.
        std::vector<std::string> cutTexts;
        // The questions it asked as Escape closed it, in turn.
        std::vector<std::string> questions;
    };

    // With keyboard, it waits for each dialog to have the keyboard too (a window manager gives it).
    explicit StartDialogLook(wxWindow& main, bool keyboard = false) : m_main(main), m_keyboard(keyboard)
    {
        Register();
    }
    ~StartDialogLook() override { Unregister(); }
    std::vector<Seen> seen;
    // Where the dialog of a title stands when it comes up; in the middle of its parent when not named.
    std::map<std::string, FrameRect> expectedAt;
    // How far the user moves the dialog of a title, and how much larger he makes it, dragging its frame,
    // before closing it.
    std::map<std::string, FrameRect> dragBy;
    // The program's own dialogs are closed by Escape on the display's keyboard rather than cancelled.
    bool escape = false;
    // The keys on the display's keyboard that answer, in turn, the questions a dialog asks as Escape closes
    // it, once the question has the keyboard; an answer that leaves the dialog open is followed by Escape again.
    std::vector<std::string> answers;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (m_closing && dynamic_cast<wxMessageDialog*>(dialog)) {
            Ask(dialog);
            return wxID_NONE;
        }
        // A file chooser's showing passes the hook twice.
        if (m_looking && dialog == m_dialog)
            return wxID_NONE;
        m_looking = true;
        m_dialog = dialog;
        m_seen = Seen();
        m_seen.chooser = dynamic_cast<wxFileDialog*>(dialog) != nullptr;
        m_seen.kind = dynamic_cast<wxMessageDialog*>(dialog)  ? "box"
                      : dynamic_cast<wxFileDialog*>(dialog) ? "chooser"
                                                            : dialog->GetName().utf8_string();
        // Left once the program has taken in the display's reports so far too: the look at the display itself
        // is ahead of them, and other hooks see the dialog through them.
        PollFromLoop(
            [this] {
                return Look() && Placed() && Settled() && m_seen.firstFocused && (m_seen.active || !m_keyboard);
            },
            [this, dialog] { dialog->CallAfter([this] { Leave(); }); });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (m_closing && dynamic_cast<wxMessageDialog*>(dialog))
            ++m_questionsGone;
    }

private:
    // The question's box is made inside its showing: answered once the display shows it with the keyboard.
    void Ask(wxDialog* box)
    {
        PollFromLoop(
            [box] {
                GtkWidget* shown = box->GetHandle();
                return shown && IsFramedOnDisplay(shown) && gtk_window_is_active(GTK_WINDOW(shown));
            },
            [this, box] {
                gchar* text = nullptr;
                g_object_get(box->GetHandle(), "text", &text, nullptr);
                m_seen.questions.push_back(text ? text : "");
                g_free(text);
                if (m_seen.questions.size() > answers.size()) {
                    gtk_dialog_response(GTK_DIALOG(box->GetHandle()), GTK_RESPONSE_CANCEL);
                    return;
                }
                gui_test::DisplayKeyboard keyboard(box);
                keyboard.Type({answers[m_seen.questions.size() - 1]});
            });
    }

    // A message box makes its toolkit dialog inside its showing: it is found among the windows.
    GtkWidget* Shown() const
    {
        if (!dynamic_cast<wxMessageDialog*>(m_dialog))
            return m_dialog->GetHandle();
        GtkWidget* box = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
                box = GTK_WIDGET(item->data);
        g_list_free(windows);
        return box;
    }

    bool Look()
    {
        GtkWidget* dialog = Shown();
        if (!dialog || !IsFramedOnDisplay(dialog))
            return false;
        GtkWidget* main = m_main.GetHandle();
        m_seen.mainOnScreen = IsOnScreen(m_main) && IsFramedOnDisplay(main);
        m_seen.overMain = gtk_window_get_transient_for(GTK_WINDOW(dialog)) == GTK_WINDOW(main);
        const char* title = gtk_window_get_title(GTK_WINDOW(dialog));
        m_seen.title = title ? title : "";
        m_seen.active = gtk_window_is_active(GTK_WINDOW(dialog));
        // The program's own dialogs: the toolkit's make their own choice.
        if (!dynamic_cast<wxMessageDialog*>(m_dialog) && !dynamic_cast<wxFileDialog*>(m_dialog)) {
            wxWindow* first = FirstChangeableControl(*m_dialog);
            m_seen.firstFocused = !first || GetToolkitFocus(*m_dialog) == first;
            m_seen.cutTexts.clear();
            FindCutTexts(*m_dialog);
        }
        m_seen.frame = FrameOnDisplay(dialog);
        // A main window not on the screen comes back with the frame it was given.
        wxRect coming;
        const FrameRect over = m_seen.mainOnScreen           ? FrameOnDisplay(main)
                               : FrameToComeBack(main, coming) ? FrameRect{coming.x, coming.y, coming.width, coming.height}
                                                               : WorkAreaOf(dialog);
        m_seen.offCentre = OffCentre(m_seen.frame, over);
        return true;
    }

    void FindCutTexts(wxWindow& parent)
    {
        // The dialog's own area as the display has it, which the toolkit's idea can be ahead of.
        wxRect inside(wxPoint(0, 0), parent.GetClientSize());
        if (&parent == m_dialog) {
            GdkWindow* shown = gtk_widget_get_window(m_dialog->GetHandle());
            inside.SetSize(wxSize(gdk_window_get_width(shown), gdk_window_get_height(shown)));
        }
        for (wxWindow* child : parent.GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown())
                continue;
            if (auto* text = wxDynamicCast(child, wxStaticText)) {
                const wxSize needed = text->GetBestSize();
                const wxRect has = text->GetRect();
                if (needed.x > has.width || needed.y > has.height || !inside.Contains(has))
                    m_seen.cutTexts.push_back(text->GetLabel().utf8_string());
            }
            FindCutTexts(*child);
        }
    }

    // A fixed-size dialog is looked at once the display has it at the size the toolkit last asked for.
    bool Settled() const
    {
        GtkWidget* dialog = Shown();
        if (dynamic_cast<wxMessageDialog*>(m_dialog) || dynamic_cast<wxFileDialog*>(m_dialog) ||
            gtk_window_get_resizable(GTK_WINDOW(dialog)))
            return true;
        GtkRequisition natural;
        gtk_widget_get_preferred_size(dialog, nullptr, &natural);
        GdkWindow* shown = gtk_widget_get_window(dialog);
        return gdk_window_get_width(shown) == natural.width && gdk_window_get_height(shown) == natural.height;
    }

    bool Placed() const
    {
        const auto at = expectedAt.find(m_seen.title);
        return at == expectedAt.end() ? m_seen.offCentre == 0 : SameRect(m_seen.frame, at->second);
    }

    static bool SameRect(const FrameRect& a, const FrameRect& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    // Moved and resized as a user drags its frame, once the display has it there.
    void Leave()
    {
        const auto drag = dragBy.find(m_seen.title);
        if (drag == dragBy.end()) {
            Answer();
            return;
        }
        const FrameRect target{m_seen.frame.x + drag->second.x, m_seen.frame.y + drag->second.y,
                               m_seen.frame.width + drag->second.width, m_seen.frame.height + drag->second.height};
        GtkWindow* window = GTK_WINDOW(m_dialog->GetHandle());
        int width = 0;
        int height = 0;
        gtk_window_get_size(window, &width, &height);
        gtk_window_resize(window, width + target.width - m_seen.frame.width,
                          height + target.height - m_seen.frame.height);
        gtk_window_move(window, target.x, target.y);
        PollFromLoop([this, target] {
                         return SameRect(FrameOnDisplay(m_dialog->GetHandle()), target) &&
                                gui_test::ServerHasRect(m_dialog);
                     },
                     [this] {
                         m_seen.frame = FrameOnDisplay(m_dialog->GetHandle());
                         Answer();
                     });
    }

    void Answer()
    {
        if (escape && !dynamic_cast<wxMessageDialog*>(m_dialog) && !dynamic_cast<wxFileDialog*>(m_dialog)) {
            wxDialog* dialog = m_dialog;
            dialog->CallAfter([this, dialog] {
                m_closing = true;
                m_questionsGone = 0;
                for (std::size_t typed = 0; typed < std::max<std::size_t>(answers.size(), 1); ++typed) {
                    {
                        gui_test::DisplayKeyboard keyboard(dialog);
                        keyboard.Type({"Escape"});
                    }
                    // Closed, or its question answered and gone.
                    if (!gui_test::WaitFor([&] { return !dialog->IsModal() || m_questionsGone > typed; }) ||
                        !dialog->IsModal())
                        break;
                }
                m_closing = false;
                m_seen.escaped = !dialog->IsModal();
                m_looking = false;
                seen.push_back(m_seen);
                if (!m_seen.escaped)
                    dialog->EndModal(wxID_ABORT);
            });
            return;
        }
        m_looking = false;
        seen.push_back(m_seen);
        if (dynamic_cast<wxMessageDialog*>(m_dialog)) {
            if (GtkWidget* box = Shown())
                gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
        } else if (dynamic_cast<wxFileDialog*>(m_dialog)) {
            gtk_dialog_response(GTK_DIALOG(m_dialog->GetHandle()), GTK_RESPONSE_CANCEL);
        } else {
            m_dialog->EndModal(wxID_CANCEL);
        }
    }

    wxWindow& m_main;
    bool m_keyboard = false;
    wxDialog* m_dialog = nullptr;
    bool m_looking = false;
    // While Escape is closing the dialog: a message box then is its question.
    bool m_closing = false;
    std::size_t m_questionsGone = 0;
    Seen m_seen;
};

// A frame as the failures say it.
std::string Described(const FrameRect& frame)
{
    return std::to_string(frame.x) + "," + std::to_string(frame.y) + " " + std::to_string(frame.width) + "x" +
           std::to_string(frame.height);
}

// Runs of the program in a per-user folder and an installation folder of their own.
class AppSessionTest : public ::testing::Test {
protected:
    // Each test is a run of its own: the resizable dialogs come back where they last closed in a run.
    void SetUp() override { ResizeLayout::s_lastPlacements.clear(); }
    void TearDown() override
    {
        End();
        Log::SetTrace(false);
    }

    AppSession& Begin(const std::string& file = std::string(), bool show = true)
    {
        session = std::make_unique<AppSession>();
        AppSession::Options options;
        options.file = file;
        options.settingFolder = install.Path();
        EXPECT_TRUE(session->Start(options));
        if (show)
            session->GetFrame()->Show();
        gui_test::Pump();
        return *session;
    }
    // The window closed, then the run's end, as the program ends.
    void End()
    {
        if (!session)
            return;
        if (CMainFrame* frame = session->GetFrame())
            frame->Destroy();
        gui_test::Pump();
        session->Shutdown();
        session.reset();
    }

    // A school's file opened with the main window at place, once the display has framed it, and its
    // document started.
    void BeginFramedAt(const wxRect& place)
    {
        const std::string file = install.Folder() + "school.tavo";
        WriteSchool(file);
        Begin(file, false);
        CMainFrame& frame = *session->GetFrame();
        frame.SetSize(place);
        ShowAsPlaced(frame);
        ASSERT_TRUE(gui_test::WaitFor([&] { return IsFramedOnDisplay(frame.GetHandle()); }));
        // The toolkit settles the window's size after its first framing, on a busy display a while later: a
        // dialog that came before would stand over the frame as it was.
        gui_test::WaitFor([&] {
            const FrameRect shown = FrameOnDisplay(frame.GetHandle());
            return shown.x == place.x && shown.y == place.y && shown.width == place.width &&
                   shown.height == place.height && gui_test::ServerHasRect(&frame);
        });
        ASSERT_TRUE(session->StartDocument());
    }

    // A school written as a document file.
    void WriteSchool(const std::string& path, const std::string& password = std::string(),
                     const SchoolShape& shape = SchoolShape())
    {
        CTavorinDoc school;
        ActiveDocumentScope scope(school);
        BuildSchool(school, shape);
        if (!password.empty()) {
            ASSERT_EQ(DocPassword().SetPassword(school.GetPasswordState(), password, "ヒント"),
                      DocPassword::SetResult::Set);
        }
        DocFileIO io;
        std::string error;
        ASSERT_TRUE(io.WriteCopy(school, path, error)) << error;
    }

    UserFolderScope user;
    gui_test::TempDir install;
    std::unique_ptr<AppSession> session;
    StartChoiceCancel startChoice;
};

TEST_F(AppSessionTest, OptionsAndRecentFilesLastFromRunToRunAndNoTraceIsWrittenWithoutItsFolder)
{
    const bool option = SettingInfo::Instance().GetBool(SettingInfo::BOOL_MOVE_SERIES_CLASS);
    Begin();
    ASSERT_TRUE(session->StartDocument());
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_MOVE_SERIES_CLASS, !option);
    session->GetRecentFiles().Add("/schools/2024.tavo");
    End();

    IniFile written;
    written.Load(user.UserFolder() + "Tavorin.ini");
    EXPECT_EQ(written.GetBool("BoolVal", "BOOL_MOVE_SERIES_CLASS", option), !option);
    IniFile profile;
    profile.Load(user.UserFolder() + "Profile.ini");
    EXPECT_EQ(profile.GetString("Recent File List", "File1", ""), "/schools/2024.tavo");
    EXPECT_FALSE(fs::exists(Log::GetDefaultPath()));
    EXPECT_TRUE(fs::is_directory(user.UserFolder() + "AutoSave"));

    SettingInfo::Instance().SetBool(SettingInfo::BOOL_MOVE_SERIES_CLASS, option);
    Begin();
    EXPECT_EQ(SettingInfo::Instance().GetBool(SettingInfo::BOOL_MOVE_SERIES_CLASS), !option);
    EXPECT_EQ(session->GetDocument()->GetRecentFileList()->Get(0), "/schools/2024.tavo");
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_MOVE_SERIES_CLASS, option);
}

TEST_F(AppSessionTest, TheTraceFolderSwitchesTracingOnForTheRun)
{
    fs::create_directories(user.UserFolder() + "log");
    gui_test::WriteFile(install.Folder() + "TavorinSetting.ini", "[Setting]\n");
    Begin();
    session->StartDocument();
    End();
    const std::string trace = gui_test::ReadFile(user.UserFolder() + "log/TavorinKunlog.txt");
    for (const char* line : {">>>> CTavorinApp::InitInstance", " Load ", " CreatePath OK  ", " m_historyIni.Load OK  ",
                             " ParseCommandLine parse OK  ", ">>>> CTavorinApp::ExitInstance", "SaveIni",
                             "RemoveFolderEnd", "CWinAppEx::ExitInstance() End"})
        EXPECT_NE(trace.find(line), std::string::npos) << line;
}

TEST_F(AppSessionTest, TheRunsStartInstallsTheWindowShellWithEveryHookAndItsEndUninstallsIt)
{
    AppSession& run = Begin();
    auto* shell = dynamic_cast<WxDocShell*>(GetInstalledDocShell());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(DocUserSettings(), &run.GetUserSettings());
    EXPECT_EQ(DocInstallSettings(), &run.GetInstallSettings());
    const DocDialogs& hooks = shell->Dialogs();
    EXPECT_TRUE(hooks.askPassword && hooks.editPassword && hooks.chooseStart && hooks.newYear &&
                hooks.masterListEditor && hooks.confirmImport && hooks.updatePlan && hooks.chooseImport &&
                hooks.runImport);
    // Every hook without a window of its own is one of the listed placeholders.
    EXPECT_TRUE(shell->GetPlaceholders().empty());
    End();
    EXPECT_EQ(GetInstalledDocShell(), nullptr);
}

TEST_F(AppSessionTest, WithoutCopiesOrAFileTheRunStartsWithFileNewWhichReachesTheNewYear)
{
    Begin();
    CTavorinDoc& doc = *session->GetDocument();
    ASSERT_TRUE(doc.IsFirstNew());
    ASSERT_TRUE(session->StartDocument());
    EXPECT_EQ(startChoice.shown, 1);
    EXPECT_FALSE(doc.IsFirstNew());
    EXPECT_TRUE(doc.GetPathName().empty());

    for (int command : {Cmd::FileNew, Cmd::CreateNewYear}) {
        gui_test::MessageBoxRecorder boxes(wxID_NO);
        ASSERT_TRUE(session->GetFrame()->RunCommand(command));
        ASSERT_EQ(boxes.Boxes().size(), 1u) << command;
        EXPECT_EQ(boxes.Boxes()[0].message, DocNewYear::kAskCreate);
    }
}

TEST_F(AppSessionTest, TheFileNamedOnTheCommandLineOpensAndOneThatDoesNotEndsTheRun)
{
    const std::string path = install.Folder() + "school.tavo";
    WriteSchool(path);
    Begin(path);
    ASSERT_TRUE(session->StartDocument());
    CTavorinDoc& doc = *session->GetDocument();
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(doc.IsFirstNew()); // no File > New
    EXPECT_EQ(doc.GetTeacherList()->GetCount(), 3u);
    EXPECT_EQ(doc.GetRecentFileList()->Get(0), path);
    End();

    Begin(install.Folder() + "missing.tavo");
    gui_test::MessageBoxRecorder boxes(wxID_OK);
    EXPECT_FALSE(session->StartDocument());
    EXPECT_FALSE(boxes.Boxes().empty());
}

// A pipe, or a folder, named on the command line as the document is refused at once with what it is, and
// the run ends with no lock left behind; the pipe is never opened, so the start does not wait for a writer.
TEST_F(AppSessionTest, APipeOrAFolderOnTheCommandLineIsRefusedAtOnceSayingWhatItIs)
{
    const std::string pipe = install.Folder() + "x.tavo";
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    fs::create_directory(install.Folder() + "w.tavo");
    file_kinds::PipeReaderWatch watch(pipe);
    for (const auto& [name, found] : {std::pair<std::string, std::string>{"x.tavo", "名前付きパイプ"},
                                      std::pair<std::string, std::string>{"w.tavo", "フォルダ"}}) {
        SCOPED_TRACE(name);
        const std::string path = install.Folder() + name;
        Begin(path);
        gui_test::MessageBoxRecorder boxes(wxID_OK);
        EXPECT_FALSE(session->StartDocument());
        EXPECT_EQ(boxes.Messages(), std::vector<std::string>{"[" + path + "] ファイルが開けません。" + found
                                                             + "で、通常のファイルではありません。"});
        EXPECT_FALSE(fs::exists(path + ".lock"));
        End();
    }
    EXPECT_FALSE(watch.ReaderCame());
    EXPECT_EQ(file_kinds::KindOf(pipe), static_cast<mode_t>(S_IFIFO));
}

// A pipe among the recent files: choosing it says what it is and leaves the run as it was, at once, every
// time it is chosen.
TEST_F(AppSessionTest, APipeAmongTheRecentFilesIsRefusedAtOnceEachTimeItIsChosen)
{
    const std::string pipe = install.Folder() + "x.tavo";
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    file_kinds::PipeReaderWatch watch(pipe);
    Begin();
    ASSERT_TRUE(session->StartDocument());
    session->GetRecentFiles().Add(pipe);
    session->GetFrame()->RefreshRecentFiles();
    for (int choice = 0; choice < 2; ++choice) {
        gui_test::MessageBoxRecorder boxes(wxID_OK);
        ASSERT_TRUE(session->GetFrame()->RunCommand(Cmd::RecentFirst));
        EXPECT_EQ(boxes.Messages(), std::vector<std::string>{"[" + pipe + "] ファイルが開けません。"
                                                             "名前付きパイプで、通常のファイルではありません。"});
    }
    EXPECT_FALSE(fs::exists(pipe + ".lock"));
    EXPECT_TRUE(session->GetDocument()->GetPathName().empty());
    EXPECT_FALSE(watch.ReaderCame());
}

// The settings files linked to a pipe or a socket, the test's own (never a device of the machine), or too
// large to be a settings file: the run starts and ends, says once that the file is neither read nor
// replaced and why, and the file, or the link and what it leads to, stay as they were, whatever the run
// changed that would have been saved.
TEST_F(AppSessionTest, ASettingsFileThatCannotBeReadIsSaidOnceAndNeverReplaced)
{
    gui_test::TempDir elsewhere;
    const bool option = SettingInfo::Instance().GetBool(SettingInfo::BOOL_MOVE_SERIES_CLASS);
    fs::create_directories(user.UserFolder());
    struct Case {
        const char* file;
        const char* target; // "large": the file itself, a gigabyte that takes no room on the disk
        std::string reason;
    };
    const std::string notRegular = "で、通常のファイルではありません。";
    const std::string tooLarge = "大きさが1024MB以上あり、読み込める上限の16MBを超えています。";
    const Case cases[] = {
        {"Tavorin.ini", "pipe", "名前付きパイプへのシンボリックリンク" + notRegular},
        {"Tavorin.ini", "socket", "ソケットへのシンボリックリンク" + notRegular},
        {"Profile.ini", "pipe", "名前付きパイプへのシンボリックリンク" + notRegular},
        {"Tavorin.ini", "large", tooLarge},
        {"Profile.ini", "large", tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.target);
        const std::string settings = user.UserFolder() + c.file;
        const std::string target = std::string(c.target) == "large" ? settings : elsewhere.Folder() + c.target;
        fs::remove(settings);
        fs::remove(target);
        if (std::string(c.target) == "large") {
            ASSERT_TRUE(file_kinds::MakeSparseFile(target, off_t{1} << 30));
        } else {
            ASSERT_TRUE(std::string(c.target) == "pipe" ? file_kinds::MakePipe(target)
                                                        : file_kinds::MakeSocket(target));
            fs::create_symlink(target, settings);
        }
        struct stat before = {};
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        const mode_t kind = file_kinds::KindOf(settings);
        {
            gui_test::MessageBoxRecorder boxes(wxID_OK);
            Begin();
            ASSERT_TRUE(session->StartDocument());
            SettingInfo::Instance().SetBool(SettingInfo::BOOL_MOVE_SERIES_CLASS, !option);
            session->GetRecentFiles().Add("/schools/2024.tavo");
            End();
            EXPECT_EQ(boxes.Messages(),
                      std::vector<std::string>{"設定ファイル[" + settings + "]は" + c.reason + "\n"
                                               + "そのため設定を読み込めず、変更した設定も保存されません"
                                                 "（このファイルは置き換えません）。"});
        }
        SettingInfo::Instance().SetBool(SettingInfo::BOOL_MOVE_SERIES_CLASS, option);
        EXPECT_EQ(file_kinds::KindOf(settings), kind);
        struct stat after = {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        fs::remove(settings);
    }
}

TEST_F(AppSessionTest, TheDayPaneNamesTheGradesOfTheOpenedSchoolBeforeAnythingIsSelected)
{
    const std::string path = install.Folder() + "school.tavo";
    WriteSchool(path);
    Begin(path);
    ASSERT_TRUE(session->StartDocument());
    gui_test::Pump();
    auto* pane = dynamic_cast<CCellPropHourCtrl*>(session->GetFrame()->GetPane(PaneId::Day)->GetContent());
    ASSERT_NE(pane, nullptr);
    const auto& grades = session->GetDocument()->GetYearTypeListPtr()->GetCells();
    ASSERT_EQ(grades.size(), 3u);
    for (size_t i = 0; i < grades.size(); ++i) {
        EXPECT_EQ(pane->GradeLabel(static_cast<int>(i))->GetLabel().utf8_string(), grades[i]->GetName()) << i;
        EXPECT_TRUE(pane->GradeLabel(static_cast<int>(i))->IsShown()) << i;
    }
    EXPECT_FALSE(pane->GradeLabel(3)->IsShown());
}

TEST_F(AppSessionTest, TheYearPlanFieldCommandRetitlesTheOpenSchoolsColumnsAsOneStep)
{
    const std::string path = install.Folder() + "school.tavo";
    WriteSchool(path);
    Begin(path);
    ASSERT_TRUE(session->StartDocument());
    CTavorinDoc& doc = *session->GetDocument();
    const size_t steps = doc.GetCommandManager().GetCount();
    bool opened = false;
    {
        DriveModal<CEditYearScheduleFldDlg> retitle([&opened](CEditYearScheduleFldDlg& fields) {
            opened = true;
            XRCCTRL(fields, "IDC_EDIT_DUTY", wxTextCtrl)->ChangeValue(wxString::FromUTF8("当番"));
            gui_test::ClickButton(fields.FindWindow(wxID_OK));
        });
        ASSERT_TRUE(session->GetFrame()->RunCommand(Cmd::YearScheduleFields));
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(doc.GetYearSchedule()->GetFldNameList({YearScheduleFiledType::FLD_DUTY}),
              std::vector<std::string>{"当番"});
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps + 1);
    doc.SetModifiedFlag(false);
}

TEST_F(AppSessionTest, ARestoredCopyTakesThePlaceOfTheStartUpFileNewAndOfTheCommandLineFile)
{
    // A run that died left a copy of its school.
    fs::create_directories(user.UserFolder() + "AutoSave");
    WriteSchool(user.UserFolder() + "AutoSave/school.123-0badcafe.tavo");
    const std::string path = install.Folder() + "other.tavo";
    WriteSchool(path);

    Begin(path);
    gui_test::MessageBoxRecorder boxes(wxID_YES);
    ASSERT_TRUE(session->StartDocument());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    CTavorinDoc& doc = *session->GetDocument();
    EXPECT_TRUE(doc.IsFirstNew());
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.GetTitle(), "school");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTeacherList()->GetCount(), 3u);
    // Closed without saving.
    doc.SetModifiedFlag(false);
}

// A run that died left a copy of the school file it had open, with the state of that file it was made
// over; "stale" stands for a file written since.
void LeaveCrashedCopy(const std::string& copy, const std::string& file, bool stale)
{
    AutoSaveOrigin origin = AutoSaveOrigin::Of(file);
    if (stale)
        --origin.size;
    ASSERT_TRUE(origin.WriteFor(copy));
}

TEST_F(AppSessionTest, ACrashedRunsCopyOfAFileComesBackAsThatFilesAndSaveWritesTheFile)
{
    const std::string file = install.Folder() + "school.tavo";
    WriteSchool(file);
    const std::string copy = user.UserFolder() + "AutoSave/school.123-0badcafe.tavo";
    fs::create_directories(user.UserFolder() + "AutoSave");
    // The copy holds work the file lacks: a teacher added before the crash.
    SchoolShape newer;
    newer.teachers.push_back("伊藤");
    WriteSchool(copy, std::string(), newer);
    LeaveCrashedCopy(copy, file, false);
    const std::string before = gui_test::ReadFile(file);
    const std::string restored = gui_test::ReadFile(copy);

    Begin();
    {
        gui_test::MessageBoxRecorder boxes(wxID_YES);
        ASSERT_TRUE(session->StartDocument());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_FALSE(boxes.Boxes()[0].style & wxNO_DEFAULT);
    }
    CTavorinDoc& doc = *session->GetDocument();
    EXPECT_EQ(doc.GetPathName(), file);
    EXPECT_TRUE(doc.IsModified());
    CMainFrame& frame = *session->GetFrame();
    EXPECT_TRUE(gui_test::WaitFor([&] { return frame.GetTitle().utf8_string() == "school [自動保存から復元] - タヴォリ"; }))
        << frame.GetTitle().utf8_string();

    // Save writes the file itself: no chooser comes up (one that did is cancelled and counted).
    FileChooserCount choosers;
    ASSERT_TRUE(frame.RunCommand(Cmd::FileSave));
    EXPECT_EQ(choosers.shown, 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(gui_test::ReadFile(file), before);
    EXPECT_EQ(gui_test::ReadFile(file), restored);
    EXPECT_TRUE(gui_test::WaitFor([&] { return frame.GetTitle().utf8_string() == "school - タヴォリ"; }))
        << frame.GetTitle().utf8_string();
}

TEST_F(AppSessionTest, ACopyOlderThanItsFileIsDeclinedByEnterAndTheStartOpensTheFile)
{
    const std::string file = install.Folder() + "school.tavo";
    WriteSchool(file);
    const std::string copy = user.UserFolder() + "AutoSave/school.123-0badcafe.tavo";
    fs::create_directories(user.UserFolder() + "AutoSave");
    WriteSchool(copy);
    LeaveCrashedCopy(copy, file, true);

    Begin();
    {
        gui_test::MessageBoxRecorder boxes(wxID_NO);
        ASSERT_TRUE(session->StartDocument());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].message.find("元のファイルの方が後で保存されています"), std::string::npos);
        EXPECT_TRUE(boxes.Boxes()[0].style & wxNO_DEFAULT);
    }
    CTavorinDoc& doc = *session->GetDocument();
    EXPECT_EQ(doc.GetPathName(), file);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(startChoice.shown, 0);
    EXPECT_FALSE(fs::exists(copy));
}

// A record whose path a NUL cuts short names the file the system reads the lock's name as: whatever is
// answered, the run that starts and ends without an edit leaves the file as it was.
TEST_F(AppSessionTest, ARecordWhosePathANulCutsShortLeavesTheFileWhateverTheStartIsAnswered)
{
    const std::string file = install.Folder() + "school.tavo";
    WriteSchool(file);
    const std::string before = gui_test::ReadFile(file);
    const std::string copy = user.UserFolder() + "AutoSave/school.123-0badcafe.tavo";
    fs::create_directories(user.UserFolder() + "AutoSave");
    for (const int answer : {wxID_YES, wxID_NO}) {
        SCOPED_TRACE(answer == wxID_YES ? "yes" : "no");
        WriteSchool(copy);
        gui_test::WriteFile(copy + ".origin", file + std::string(1, '\0') + "\n1 2\n");
        Begin();
        {
            gui_test::MessageBoxRecorder boxes(answer);
            ASSERT_TRUE(session->StartDocument());
            EXPECT_EQ(boxes.Boxes().size(), 1u);
        }
        session->GetDocument()->SetModifiedFlag(false);
        End();
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(gui_test::ReadFile(file), before);
        EXPECT_FALSE(fs::exists(file + ".lock"));
    }
}

// Under a window manager the main window comes on the screen a while after it is shown: the start's
// dialogs wait for it, and then each comes up over it and in its middle, frame on frame, so that it stays
// above it. A manager may start the window minimised (a rule of the user's): the dialogs come all the
// same, in the middle of the frame the window comes back with, whether or not the manager brings it back
// with them. The
// start's wait is bound beyond the test's, so only the window's coming on the screen or being minimised
// can start it.
TEST_F(AppSessionTest, EveryDialogOfTheStartComesUpOverTheMainWindowOnceItIsOnTheScreen)
{
    startChoice.active = false;
    const std::string file = install.Folder() + "school.tavo";
    WriteSchool(file, "ひみつ");
    fs::create_directories(user.UserFolder() + "AutoSave");
    WriteSchool(user.UserFolder() + "AutoSave/other.123-0badcafe.tavo");
    struct Case {
        const char* name;
        std::string file;
        bool minimised;
        std::vector<std::string> dialogs;
    };
    // The copy is declined, which deletes it, then the file's password cancelled, and the failed open
    // said, which ends the run; without either the start choice comes.
    const Case cases[] = {
        {"restore and password", file, false, {"box", "IDD_PASSWORD_DLG", "box"}},
        {"password, minimised", file, true, {"IDD_PASSWORD_DLG", "box"}},
        {"start choice", "", false, {"IDD_SEL_FILE_DLG"}},
        {"start choice, minimised", "", true, {"IDD_SEL_FILE_DLG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a run of its own: the start choice comes back where it last closed in a run.
        ResizeLayout::s_lastPlacements.clear();
        Begin(c.file, false);
        CMainFrame& frame = *session->GetFrame();
        frame.SetSize(wxRect(150, 100, 1100, 800));
        if (c.minimised)
            frame.Iconize();
        StartDialogLook look(frame);
        std::optional<bool> started;
        session->StartDocumentWhenShown([&](bool answer) { started = answer; }, std::chrono::hours(1));
        gui_test::Pump();
        EXPECT_TRUE(look.seen.empty());
        EXPECT_FALSE(started.has_value());

        ShowAsPlaced(frame);
        ASSERT_TRUE(gui_test::WaitFor([&] { return started.has_value(); }));
        EXPECT_EQ(*started, c.file.empty());
        std::vector<std::string> kinds;
        for (const StartDialogLook::Seen& seen : look.seen) {
            kinds.push_back(seen.kind);
            if (!c.minimised) {
                EXPECT_TRUE(seen.mainOnScreen) << seen.kind;
            }
            EXPECT_TRUE(seen.overMain) << seen.kind;
            EXPECT_EQ(seen.offCentre, 0) << seen.kind << " " << kinds.size() << " " << Described(seen.frame) << " main " << Described(FrameOnDisplay(frame.GetHandle())) << " on " << seen.mainOnScreen;
        }
        EXPECT_EQ(kinds, c.dialogs);
        End();
    }
}

// Where the display first has each of the program's own dialogs and file choosers framed, and whether the
// main window was on the screen then.
class FirstMapLook : public wxModalDialogHook {
public:
    struct Mapped {
        std::string kind;
        GtkWidget* dialog = nullptr;
        FrameRect frame;
        bool mainOnScreen = false;
    };
    FirstMapLook() { Register(); }
    ~FirstMapLook() override { Unregister(); }
    std::vector<Mapped> mapped;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxMessageDialog*>(dialog))
            return wxID_NONE;
        auto* look = new std::pair<FirstMapLook*, std::string>(this, dialog->GetName().utf8_string());
        g_signal_connect_data(
            dialog->GetHandle(), "map-event", G_CALLBACK(OnMapped), look,
            [](gpointer data, GClosure*) { delete static_cast<std::pair<FirstMapLook*, std::string>*>(data); },
            GConnectFlags(0));
        // The manager may tell the frame after the last move or mapping.
        for (const char* signal : {"configure-event", "property-notify-event", "window-state-event"})
            g_signal_connect(dialog->GetHandle(), signal, G_CALLBACK(OnMapped), look);
        // A file chooser passes here a second time once it is on the screen.
        OnMapped(dialog->GetHandle(), nullptr, look);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog->GetHandle())
            g_signal_handlers_disconnect_matched(dialog->GetHandle(), G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                             reinterpret_cast<gpointer>(OnMapped), nullptr);
    }

private:
    static gboolean OnMapped(GtkWidget* dialog, GdkEvent*, gpointer data)
    {
        auto* look = static_cast<std::pair<FirstMapLook*, std::string>*>(data);
        std::vector<Mapped>& mapped = look->first->mapped;
        // Once per showing: the frame as the display first has it around the dialog.
        if (!IsFramedOnDisplay(dialog) || (!mapped.empty() && mapped.back().dialog == dialog))
            return FALSE;
        GtkWindow* main = gtk_window_get_transient_for(GTK_WINDOW(dialog));
        mapped.push_back({look->second, dialog, FrameOnDisplay(dialog), main && IsFramedOnDisplay(GTK_WIDGET(main))});
        return FALSE;
    }
};

// With windows started minimised the start's password prompt comes up once, in the middle of the frame the
// main window comes back with: the one stored for it, or the work area when it was left maximised; the
// manager may bring the window back with the prompt or leave it minimised. It came up 36 pixels above that
// middle, centred on the frame the toolkit guessed for the window, and moved by 16 pixels after its first
// framing. The main window stands off the screen's middle.
TEST_F(AppSessionTest, ThePasswordPromptOfAStartMinimisedComesUpOnceOverTheFrameTheMainWindowComesBackWith)
{
    if (!WindowManagerOnDisplay())
        GTEST_SKIP() << "no window manager frames the windows";
    const std::string file = install.Folder() + "school.tavo";
    WriteSchool(file, "ひみつ");
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised);
        ASSERT_TRUE(UpdateProfile([&](IniFile& profile) {
            profile.SetString(WindowPlacement::kSection, CMainFrame::kPlacementKey,
                              maximised ? "150,100,1000,700,1" : "150,100,1000,700,0");
        }));
        Begin(file, false);
        CMainFrame& frame = *session->GetFrame();
        frame.Iconize();
        FirstMapLook first;
        StartDialogLook look(frame);
        std::optional<bool> started;
        session->StartDocumentWhenShown([&](bool answer) { started = answer; }, std::chrono::hours(1));
        ShowAsPlaced(frame);
        ASSERT_TRUE(gui_test::WaitFor([&] { return started.has_value(); }));
        ASSERT_FALSE(first.mapped.empty());
        ASSERT_FALSE(look.seen.empty());
        EXPECT_EQ(first.mapped[0].kind, "IDD_PASSWORD_DLG");
        const FrameRect& at = first.mapped[0].frame;
        const FrameRect over = maximised ? WorkAreaOf(frame.GetHandle()) : FrameRect{150, 100, 1000, 700};
        EXPECT_EQ(OffCentre(at, over), 0) << "first framed at " << Described(at) << " over " << Described(over);
        EXPECT_EQ(Described(look.seen[0].frame), Described(at));
        End();
    }
}

// Every dialog the menus and the toolbar bring up stands over the main window and in its middle, frame
// on frame as the display has both, with a title and the keyboard in its first field; so do the file
// choosers and the messages on the way. The master-list editors had a button focused, the standard
// hours the OK button.
// Under a window manager they came up a title bar low, the subjects' editor 150 pixels to the right, and
// the file choosers without a title.
TEST_F(AppSessionTest, EveryDialogOfTheMenusComesUpTitledInTheMiddleOfTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(BeginFramedAt(wxRect(150, 100, 1100, 800)));
    CMainFrame& frame = *session->GetFrame();
    struct Case {
        int command;
        std::vector<std::string> dialogs;
    };
    const std::string lists = "IDD_HEADER_CELL_LIST_EDIT_DLG";
    const Case cases[] = {
        {Cmd::FileOpen, {"chooser"}},
        {Cmd::FileSaveAs, {"chooser"}},
        {Cmd::SetPassword, {"IDD_EDIT_PASSWORD_DLG", "box"}},
        {Cmd::SchoolName, {"IDD_SCHOOL_NAME_DLG"}},
        {Cmd::ExportWorkbook, {"IDD_EXPORT_DLG"}},
        {Cmd::YearScheduleFields, {"IDD_EDIT_YEAR_SCHEDULE_FLD_DLG"}},
        {Cmd::EditGrades, {lists}},
        {Cmd::EditHourTypes, {lists}},
        {Cmd::EditSubjects, {lists}},
        {Cmd::EditClasses, {lists}},
        {Cmd::EditTeachers, {lists}},
        {Cmd::EditTerms, {"IDD_TERM_EDIT_DLG"}},
        {Cmd::EditDefaultYearHours, {"IDD_EDIT_DEFAOUT_YEAR_HOUR_DLG"}},
        {Cmd::UpdatePlan, {"IDD_UPDATE_PLAN_DLG"}},
        {Cmd::AppAbout, {"IDD_ABOUTBOX"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        StartDialogLook look(frame, WindowManagerOnDisplay());
        EXPECT_TRUE(frame.RunCommand(c.command));
        std::vector<std::string> kinds;
        for (const StartDialogLook::Seen& seen : look.seen) {
            kinds.push_back(seen.kind);
            // Without a window manager the keyboard goes to the window under the pointer.
            if (WindowManagerOnDisplay()) {
                EXPECT_TRUE(seen.active) << seen.kind;
            }
            EXPECT_TRUE(seen.firstFocused) << seen.kind;
            EXPECT_TRUE(seen.overMain) << seen.kind;
            EXPECT_EQ(seen.offCentre, 0) << seen.kind;
            EXPECT_NE(seen.title, "") << seen.kind;
        }
        EXPECT_EQ(kinds, c.dialogs);
    }
}

// The dialogs of a fixed size are framed by the window manager first at the size and place they keep, every
// static text whole. They were framed first at the size fitted before the program's face took effect and
// grew a moment later, by a line for each text field: パスワード by 30 pixels, its buttons cut until then;
// then they were framed at that size but placed for the smaller one, and moved: パスワード設定 by 15
// pixels, 学校名 by 5; the first of a run by 2 more, placed for the frame of a resizable window.
TEST_F(AppSessionTest, EveryFixedSizeDialogIsFirstFramedAtTheSizeAndPlaceItKeeps)
{
    if (!WindowManagerOnDisplay())
        GTEST_SKIP() << "no window manager frames the windows";
    ASSERT_NO_FATAL_FAILURE(BeginFramedAt(wxRect(150, 100, 1100, 800)));
    CMainFrame& frame = *session->GetFrame();
    for (int command : {Cmd::SetPassword, Cmd::SchoolName, Cmd::AppAbout, Cmd::UpdatePlan, Cmd::YearScheduleFields,
                        Cmd::EditTerms, Cmd::ExportWorkbook}) {
        SCOPED_TRACE(command);
        FirstMapLook first;
        StartDialogLook look(frame, true);
        look.escape = true;
        EXPECT_TRUE(frame.RunCommand(command));
        ASSERT_GE(look.seen.size(), 1u);
        ASSERT_GE(first.mapped.size(), 1u);
        const StartDialogLook::Seen& kept = look.seen[0];
        EXPECT_EQ(Described(first.mapped[0].frame), Described(kept.frame)) << kept.title;
        EXPECT_EQ(kept.cutTexts, std::vector<std::string>()) << kept.title;
    }
}

// Every dialog of the menus and the toolbar comes back as it was, with the export dialog shown and
// closed by Escape between, every static text whole: at the size it had, in the middle of the main window; a master-list editor, which keeps its place per kind,
// where the user left it, and the next kind in the middle all the same; Escape closes each, also one
// that comes up with the keyboard in a grid. After the export dialog the
// editors came up at the screen's corner, each time larger by the frame, and the export dialog grew
// between showings.
TEST_F(AppSessionTest, EveryDialogOfTheMenusComesBackAsItWasAfterTheExportDialog)
{
    // The frames, and the drags of them, are a window manager's.
    if (!WindowManagerOnDisplay())
        GTEST_SKIP() << "needs a window manager on the display";
    ASSERT_NO_FATAL_FAILURE(BeginFramedAt(wxRect(150, 100, 1100, 800)));
    CMainFrame& frame = *session->GetFrame();
    ASSERT_FALSE(GetLastYearRoom2DefaultFlag());
    const bool manager = WindowManagerOnDisplay();
    struct Case {
        int command;
        // The title the user knows the dialog by.
        std::string title;
        // Whether it comes back where it was left (a master-list editor, per kind), or in the middle.
        bool keepsPlace = false;
        // The keys that answer the question it asks as Escape closes it.
        std::vector<std::string> answers = {};
    };
    // Without the standard grade the grades' editor asks before it closes: Escape (キャンセル) leaves it open,
    // Enter (OK) lets it close; neither changes anything.
    const std::vector<std::string> standardGradeAnswers = {"Escape", "Return"};
    const Case cases[] = {
        {Cmd::EditGrades, "学年設定", true, standardGradeAnswers},
        {Cmd::EditClasses, "クラス設定", true},
        {Cmd::EditTeachers, "先生設定", true},
        {Cmd::EditHourTypes, "時間コマ設定", true},
        {Cmd::EditSubjects, "教科設定", true},
        // It comes up with the keyboard in its grid; resizable, it comes back where it was left in the run.
        {Cmd::EditDefaultYearHours, "標準コマ設定", true},
        {Cmd::UpdatePlan, "計画時数の更新(実績→計画)"},
        {Cmd::SetPassword, ""},
        {Cmd::SchoolName, ""},
        {Cmd::YearScheduleFields, ""},
        {Cmd::EditTerms, ""},
        {Cmd::AppAbout, ""},
        // The toolkit gives a chooser the size it last had as it shows.
        {Cmd::FileOpen, "ファイルを開く"},
        {Cmd::FileSaveAs, "名前を付けて保存"},
    };
    // The size the toolkit keeps for its file choosers, as a user's earlier run left it: other than the one
    // a chooser takes before it shows.
    if (GSettingsSchema* schema = g_settings_schema_source_lookup(g_settings_schema_source_get_default(),
                                                                  "org.gtk.Settings.FileChooser", TRUE)) {
        g_settings_schema_unref(schema);
        GSettings* choosers = g_settings_new("org.gtk.Settings.FileChooser");
        g_settings_set(choosers, "window-size", "(ii)", 900, 640);
        g_object_unref(choosers);
    }
    std::optional<FrameRect> exportFrame;
    const auto runExport = [&] {
        SCOPED_TRACE("export");
        StartDialogLook look(frame, manager);
        look.escape = true;
        EXPECT_TRUE(frame.RunCommand(Cmd::ExportWorkbook));
        ASSERT_EQ(look.seen.size(), 1u);
        const StartDialogLook::Seen& seen = look.seen[0];
        EXPECT_TRUE(seen.escaped);
        EXPECT_EQ(seen.offCentre, 0);
        if (!exportFrame)
            exportFrame = seen.frame;
        EXPECT_EQ(seen.frame.width, exportFrame->width);
        EXPECT_EQ(seen.frame.height, exportFrame->height);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each look ends before the next dialog: a hook that lives on answers the dialogs after it too.
        const auto open = [&](const FrameRect* drag, const FrameRect* at) {
            StartDialogLook look(frame, manager);
            look.escape = true;
            if (drag)
                look.dragBy[c.title] = *drag;
            if (at)
                look.expectedAt[c.title] = *at;
            look.answers = c.answers;
            EXPECT_TRUE(frame.RunCommand(c.command));
            // The password's dialog says after it that nothing was changed.
            EXPECT_GE(look.seen.size(), 1u);
            return look.seen.empty() ? StartDialogLook::Seen() : look.seen[0];
        };
        runExport();
        // Moved and made larger by the user; only a dialog that keeps its place keeps the move.
        const FrameRect drag{-200, -60, 40, 30};
        const StartDialogLook::Seen shown = open(c.keepsPlace ? &drag : nullptr, nullptr);
        if (!c.title.empty()) {
            EXPECT_EQ(shown.title, c.title);
        }
        if (!shown.chooser) {
            EXPECT_TRUE(shown.escaped);
        }
        // Never where another kind was left.
        EXPECT_EQ(shown.offCentre, 0);
        runExport();
        const StartDialogLook::Seen back = open(nullptr, c.keepsPlace ? &shown.frame : nullptr);
        if (!back.chooser) {
            EXPECT_TRUE(back.escaped);
        }
        EXPECT_EQ(back.title, shown.title);
        EXPECT_EQ(shown.cutTexts, std::vector<std::string>());
        EXPECT_EQ(back.cutTexts, std::vector<std::string>());
        const std::vector<std::string> asked(c.answers.size(), CHeaderCellListEditDlg::kCloseWithoutStandardGradeQuestion);
        EXPECT_EQ(shown.questions, asked);
        EXPECT_EQ(back.questions, asked);
        EXPECT_EQ(back.frame.width, shown.frame.width);
        EXPECT_EQ(back.frame.height, shown.frame.height);
        if (!c.keepsPlace) {
            EXPECT_EQ(back.offCentre, 0);
        } else {
            EXPECT_EQ(back.frame.x, shown.frame.x);
            EXPECT_EQ(back.frame.y, shown.frame.y);
        }
    }
    // The questions' answers changed nothing.
    EXPECT_FALSE(GetLastYearRoom2DefaultFlag());
    EXPECT_FALSE(session->GetDocument()->IsModified());
}

namespace {

// While it lives, each of the program's own dialogs runs the script given, from its modal loop, and is
// ended as cancelled after it.
class DialogScript : public wxModalDialogHook {
public:
    explicit DialogScript(std::function<void(wxDialog&)> script) : m_script(std::move(script)) { Register(); }
    ~DialogScript() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxMessageDialog*>(dialog) || dynamic_cast<wxFileDialog*>(dialog))
            return wxID_NONE;
        dialog->CallAfter([this, dialog] {
            m_script(*dialog);
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog&)> m_script;
};

bool MaximisedOnDisplay(wxWindow& window)
{
    return MaximisedOnDisplay(window.GetHandle());
}

bool SameFrame(const FrameRect& a, const FrameRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

// A dialog the user maximised comes back maximised, and un-maximised goes back to the frame it had, after a
// close and after maximising and un-maximising in one showing alike: the master-list editor, whose place
// the profile keeps, and 標準コマ設定, which comes back as left in the run. The editor came back covering
// the screen unmaximised ("-1,-1,1600,1200"), and grew by the frame's difference each time.
TEST_F(AppSessionTest, AMaximisedDialogComesBackMaximisedAndUnmaximisesToTheFrameLeft)
{
    if (!WindowManagerOnDisplay())
        GTEST_SKIP() << "a window manager maximises the windows";
    ASSERT_NO_FATAL_FAILURE(BeginFramedAt(wxRect(150, 100, 1100, 800)));
    CMainFrame& frame = *session->GetFrame();
    struct Case {
        int command;
        // The profile's key of the place, for a dialog that keeps it there.
        std::string key;
    };
    const Case cases[] = {
        {Cmd::EditClasses, FormatStr(CHeaderCellListEditDlg::kPlacementKey, CellKind::Room)},
        {Cmd::EditDefaultYearHours, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each showing: what the display shows once it has framed the dialog, then the user's action.
        const auto show = [&](const std::function<void(wxDialog&, GtkWidget*)>& act) {
            DialogScript script([&](wxDialog& dialog) {
                GtkWidget* shown = dialog.GetHandle();
                ASSERT_TRUE(gui_test::WaitFor([&] { return IsFramedOnDisplay(shown) && gui_test::ServerHasSize(&dialog); }));
                act(dialog, shown);
            });
            EXPECT_TRUE(frame.RunCommand(c.command));
        };
        const auto maximise = [](wxDialog& dialog, GtkWidget* shown, bool on) {
            if (on)
                gtk_window_maximize(GTK_WINDOW(shown));
            else
                gtk_window_unmaximize(GTK_WINDOW(shown));
            EXPECT_TRUE(gui_test::WaitFor([&] { return MaximisedOnDisplay(dialog) == on && gui_test::ServerHasSize(&dialog); }));
        };
        // Where the display has it as normal, once it stands still there: the last report of a frame told.
        const auto normalFrame = [](wxDialog& dialog, GtkWidget* shown, const FrameRect& expected) {
            gui_test::WaitFor([&] {
                return !MaximisedOnDisplay(dialog) && SameFrame(FrameOnDisplay(shown), expected) &&
                       gui_test::ServerHasRect(&dialog);
            });
            return FrameOnDisplay(shown);
        };
        FrameRect left;
        // Moved and made larger by the user, then maximised and un-maximised.
        show([&](wxDialog& dialog, GtkWidget* shown) {
            // Once it stands where it comes up, in the middle of the main window.
            EXPECT_TRUE(gui_test::WaitFor([&] {
                return OffCentre(FrameOnDisplay(shown), FrameOnDisplay(frame.GetHandle())) == 0 &&
                       gui_test::ServerHasRect(&dialog);
            }));
            const FrameRect first = FrameOnDisplay(shown);
            left = {first.x - 60, first.y - 40, first.width + 40, first.height + 30};
            int width = 0;
            int height = 0;
            gtk_window_get_size(GTK_WINDOW(shown), &width, &height);
            gtk_window_resize(GTK_WINDOW(shown), width + 40, height + 30);
            gtk_window_move(GTK_WINDOW(shown), left.x, left.y);
            EXPECT_EQ(Described(normalFrame(dialog, shown, left)), Described(left));
            maximise(dialog, shown, true);
            maximise(dialog, shown, false);
            EXPECT_EQ(Described(normalFrame(dialog, shown, left)), Described(left));
        });
        // Back as left; maximised and closed.
        show([&](wxDialog& dialog, GtkWidget* shown) {
            EXPECT_EQ(Described(normalFrame(dialog, shown, left)), Described(left));
            maximise(dialog, shown, true);
        });
        if (!c.key.empty()) {
            ReadProfile([&](const IniFile& profile) {
                EXPECT_EQ(profile.GetString(WindowPlacement::kSection, c.key, ""),
                          FormatStr("%d,%d,%d,%d,1", left.x, left.y, left.width, left.height));
            });
        }
        // Back maximised; un-maximised to the frame left.
        show([&](wxDialog& dialog, GtkWidget* shown) {
            EXPECT_TRUE(gui_test::WaitFor([&] { return MaximisedOnDisplay(dialog); }));
            maximise(dialog, shown, false);
            EXPECT_EQ(Described(normalFrame(dialog, shown, left)), Described(left));
        });
        show([&](wxDialog& dialog, GtkWidget* shown) {
            EXPECT_EQ(Described(normalFrame(dialog, shown, left)), Described(left));
            EXPECT_FALSE(MaximisedOnDisplay(dialog));
        });
    }
}

namespace {

// While it lives, each file chooser is looked at once the display shows it, then cancelled: for each of
// its filters in order, which of the names it lists.
class ChooserFilters : public wxModalDialogHook {
public:
    explicit ChooserFilters(std::vector<std::string> names) : m_names(std::move(names)) { Register(); }
    ~ChooserFilters() override { Unregister(); }
    std::vector<std::vector<std::string>> listed;

protected:
    int Enter(wxDialog* dialog) override
    {
        // A file chooser's showing passes the hook twice.
        if (!dynamic_cast<wxFileDialog*>(dialog) || dialog == m_dialog)
            return wxID_NONE;
        m_dialog = dialog;
        PollFromLoop([dialog] { return dialog->GetHandle() && gtk_widget_get_visible(dialog->GetHandle()); },
                     [this, dialog] {
                         GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog->GetHandle()));
                         for (GSList* item = filters; item; item = item->next) {
                             std::vector<std::string> names;
                             for (const std::string& name : m_names) {
                                 GtkFileFilterInfo info{};
                                 info.contains = GtkFileFilterFlags(GTK_FILE_FILTER_DISPLAY_NAME |
                                                                    GTK_FILE_FILTER_FILENAME);
                                 info.display_name = name.c_str();
                                 info.filename = name.c_str();
                                 if (gtk_file_filter_filter(GTK_FILE_FILTER(item->data), &info))
                                     names.push_back(name);
                             }
                             listed.push_back(names);
                         }
                         g_slist_free(filters);
                         gtk_dialog_response(GTK_DIALOG(dialog->GetHandle()), GTK_RESPONSE_CANCEL);
                     });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<std::string> m_names;
    wxDialog* m_dialog = nullptr;
};

} // namespace

// The choosers of 開く and 名前を付けて保存 list the school files whatever the letter case of their names,
// which the program opens and saves alike, and offer every file besides. SCHOOL.TAVO was not listed.
TEST_F(AppSessionTest, EveryDialogOfTheFileMenuListsTheSchoolFilesInAnyCaseAndAllFilesBesides)
{
    Begin();
    ASSERT_TRUE(session->StartDocument());
    const std::vector<std::string> names = {"school.tavo", "SCHOOL.TAVO", "School.Tavo", "notes.txt"};
    for (int command : {Cmd::FileOpen, Cmd::FileSaveAs}) {
        SCOPED_TRACE(command);
        ChooserFilters filters(names);
        session->GetFrame()->RunCommand(command);
        ASSERT_EQ(filters.listed.size(), 2u);
        EXPECT_EQ(filters.listed[0], (std::vector<std::string>{"school.tavo", "SCHOOL.TAVO", "School.Tavo"}));
        EXPECT_EQ(filters.listed[1], names);
    }
}

// The choosers of 開く and 名前を付けて保存 come up in the middle of the main window from their first framing,
// with the main window maximised or smaller and off the screen's middle; 開く stood 250 pixels right and
// 177 down, placed before it took its size.
TEST_F(AppSessionTest, EveryDialogOfTheFileMenuIsFramedFirstInTheMiddleOfTheMainWindowMaximisedOrNot)
{
    if (!WindowManagerOnDisplay())
        GTEST_SKIP() << "no window manager frames the windows";
    ASSERT_NO_FATAL_FAILURE(BeginFramedAt(wxRect(300, 250, 900, 650)));
    CMainFrame& frame = *session->GetFrame();
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "smaller");
        frame.Maximize(maximised);
        const FrameRect area = WorkAreaOf(frame.GetHandle());
        ASSERT_TRUE(gui_test::WaitFor([&] {
            const FrameRect at = FrameOnDisplay(frame.GetHandle());
            return maximised ? at.width == area.width : at.x == 300 && at.y == 250 && at.width == 900;
        }));
        const FrameRect main = FrameOnDisplay(frame.GetHandle());
        for (int command : {Cmd::FileOpen, Cmd::FileSaveAs}) {
            SCOPED_TRACE(command);
            FirstMapLook first;
            StartDialogLook look(frame);
            EXPECT_TRUE(frame.RunCommand(command));
            ASSERT_EQ(look.seen.size(), 1u);
            EXPECT_EQ(look.seen[0].offCentre, 0);
            // The toolkit's chooser can be framed before the program's hook sees it.
            if (first.mapped.empty())
                continue;
            const FrameRect& at = first.mapped[0].frame;
            EXPECT_LE(OffCentre(at, main), 16) << "first framed at " << at.x << "," << at.y << " " << at.width
                                               << "x" << at.height << " over " << main.x << "," << main.y << " "
                                               << main.width << "x" << main.height;
        }
    }
}

namespace {

// While it lives, the start choice is answered "新規作成", the first question Yes (make a new year) and
// the others No (take nothing over), and every other dialog of the start is answered by Escape on the
// display's keyboard; each is noted by its layout, with whether the key ended it.
class EscapeOnStartDialogs : public wxModalDialogHook {
public:
    EscapeOnStartDialogs() { Register(); }
    ~EscapeOnStartDialogs() override { Unregister(); }
    std::vector<std::string> answered;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<CSelFileDlg*>(dialog))
            return wxID_OK;
        if (dynamic_cast<wxMessageDialog*>(dialog))
            return m_questions++ == 0 ? wxID_YES : wxID_NO;
        dialog->CallAfter([this, dialog] {
            gui_test::DisplayKeyboard keyboard(dialog);
            keyboard.Type({"Escape"});
            const bool ended = gui_test::WaitFor([&] { return !dialog->IsModal(); });
            answered.push_back(dialog->GetName().utf8_string() + (ended ? " ended" : " stayed"));
            if (!ended)
                dialog->EndModal(wxID_ABORT);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    int m_questions = 0;
};

} // namespace

// Escape on the start's password prompt, or on the new school year's first dialog, gives up as its
// キャンセル does.
TEST_F(AppSessionTest, EscapeOnADialogOfTheStartIsItsCancel)
{
    startChoice.active = false;
    const std::string file = install.Folder() + "school.tavo";
    WriteSchool(file, "ひみつ");
    struct Case {
        std::string file;
        const char* dialog;
    };
    for (const Case& c : {Case{file, "IDD_PASSWORD_DLG"}, Case{"", "IDD_NEW_PROJ_DLG"}}) {
        SCOPED_TRACE(c.dialog);
        EscapeOnStartDialogs escape;
        Begin(c.file);
        session->StartDocument();
        EXPECT_EQ(escape.answered, std::vector<std::string>{std::string(c.dialog) + " ended"});
        EXPECT_TRUE(session->GetDocument()->GetPathName().empty());
        End();
    }
}

TEST_F(AppSessionTest, TheTemplatesResolveFromTheInstallationToTheUsersFolder)
{
    Begin();
    const TemplateContext& context = GetTemplateContext();
    EXPECT_EQ(context.shippedFolder, install.Path() / "template");
    EXPECT_EQ(context.userFolder, fs::path(user.UserFolder()) / "template");
    EXPECT_EQ(context.record, &session->GetUserSettings());
    EXPECT_TRUE(context.askReplace);
    End();
    EXPECT_TRUE(GetTemplateContext().shippedFolder.empty());
}

TEST_F(AppSessionTest, EndingTheRunFromTheNoticeMakesNoWindowAndWritesNothingOfTheUser)
{
    gui_test::WriteFile(install.Folder() + "latest.txt", "9.0.0.0\n");
    gui_test::WriteFile(install.Folder() + "TavorinSetting.ini", "[Update]\nLatestVersionFile=latest.txt\n");
    AppSession run;
    AppSession::Options options;
    options.settingFolder = install.Path();
    std::string shown;
    options.notice = [&shown](const std::string& latest, int) {
        shown = latest;
        return NoticeAnswer{2, true};
    };
    EXPECT_FALSE(run.Start(options));
    EXPECT_EQ(shown, "9.0.0.0");
    EXPECT_EQ(run.GetFrame(), nullptr);
    EXPECT_EQ(run.GetDocument(), nullptr);
    EXPECT_FALSE(fs::exists(user.UserFolder() + "Tavorin.ini"));
    run.Shutdown();
}

} // namespace

TEST_F(AppSessionTest, EachMasterListCommandOpensTheEditorOfItsList)
{
    // Notes the kind and the rows of each editor that comes up, then closes it.
    class EditorWatch : public wxModalDialogHook {
    public:
        EditorWatch() { Register(); }
        ~EditorWatch() override { Unregister(); }
        std::vector<std::pair<int, int>> seen;

    protected:
        int Enter(wxDialog* dialog) override
        {
            auto* editor = dynamic_cast<CHeaderCellListEditDlg*>(dialog);
            if (!editor)
                return wxID_NONE;
            editor->CallAfter([this, editor] {
                seen.emplace_back(editor->GetListKind(), editor->Table()->GetItemCount());
                editor->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
    };

    const std::string path = install.Folder() + "school.tavo";
    WriteSchool(path);
    Begin(path);
    ASSERT_TRUE(session->StartDocument());
    CTavorinDoc& doc = *session->GetDocument();
    const std::pair<int, int> commands[] = {{Cmd::EditGrades, CellKind::YearType},
                                            {Cmd::EditHourTypes, CellKind::HourType},
                                            {Cmd::EditClasses, CellKind::Room},
                                            {Cmd::EditSubjects, CellKind::Subject},
                                            {Cmd::EditTeachers, CellKind::Teacher}};
    EditorWatch watch;
    std::vector<std::pair<int, int>> expected;
    for (const auto& [command, kind] : commands) {
        ASSERT_TRUE(session->GetFrame()->RunCommand(command)) << command;
        expected.emplace_back(kind, static_cast<int>(doc.GetHeaderCellList(kind)->GetCount()));
    }
    EXPECT_EQ(watch.seen, expected);
}

TEST_F(AppSessionTest, LookingAroundWithoutEditingLeavesTheOpenedFileUnmodified)
{
    const std::string path = install.Folder() + "school.tavo";
    WriteSchool(path);
    Begin(path);
    ASSERT_TRUE(session->StartDocument());
    CTavorinDoc& doc = *session->GetDocument();
    CMainFrame& frame = *session->GetFrame();
    ASSERT_FALSE(doc.IsModified());
    const auto click = [&](const char* name) {
        gui_test::ClickButton(frame.GetView()->FindWindow(XRCID(name)));
        gui_test::Pump();
    };
    for (const char* mode : {"IDC_CHECK_TEACHER_SCHEDULE_MAT", "IDC_CHECK_TEACHER_HOUR_MAT", "IDC_CHECK_PLAN_DISP",
                             "IDC_CHECK_PLAN_DISP", "IDC_CHECK_YEAR_SCHEDULE_MAT"}) {
        SCOPED_TRACE(mode);
        click(mode);
        EXPECT_FALSE(doc.IsModified());
    }
    {
        // The export dialog opened and closed again.
        DriveModal<wxDialog> drive([](wxDialog& dialog) { dialog.EndModal(wxID_CANCEL); });
        ASSERT_TRUE(frame.RunCommand(Cmd::ExportWorkbook));
    }
    EXPECT_FALSE(doc.IsModified()) << "export";
    {
        gui_test::MessageBoxRecorder boxes(wxID_OK);
        DriveModal<wxDialog> drive([](wxDialog& dialog) { dialog.EndModal(wxID_CANCEL); });
        ASSERT_TRUE(frame.RunCommand(Cmd::SetPassword));
    }
    EXPECT_FALSE(doc.IsModified()) << "password";
}

TEST_F(AppSessionTest, TheTermCommandEditsTheDocumentsTermsInTheTermDialog)
{
    Begin();
    ASSERT_TRUE(session->StartDocument());
    CTavorinDoc& doc = *session->GetDocument();
    const int year = doc.GetYearSchedule()->GetYearOfMonth(4);
    ASSERT_TRUE(doc.SetTerms(3, MakeDefaultTermList(year, 3)));
    bool shown = false;
    DriveModal<CTermEditDlg> drive([&](CTermEditDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.m_year, year);
        EXPECT_EQ(dialog.TermSystemCombo()->GetStringSelection().utf8_string(), "3学期制");
        gui_test::ChooseEntry(dialog.TermSystemCombo(), 1);
        gui_test::ClickButton(dialog.FindWindow(wxID_OK));
    });
    ASSERT_TRUE(session->GetFrame()->RunCommand(Cmd::EditTerms));
    EXPECT_TRUE(shown);
    ASSERT_EQ(doc.GetTermCount(), 2);
    EXPECT_EQ(doc.GetTerms()[0].GetEnd(), Date(year, 9, 30));
    EXPECT_EQ(doc.GetTerms()[1].GetStart(), Date(year, 10, 1));
}

TEST_F(AppSessionTest, TheFirstFileNewRunsTheNewYearThroughTheRealDialogsAndTheYearSavesAndReopensEqual)
{
    startChoice.active = false;
    Begin();
    CTavorinDoc& doc = *session->GetDocument();
    // The dialog offers this year, which the test moves on by one.
    const PinnedWallClock clock(2026, 6, 15);
    const int year = 2027;
    // Each dialog of the flow notes that it came up.
    std::vector<std::string> shown;
    DriveModal<CSelFileDlg> start([&](CSelFileDlg& dialog) {
        shown.push_back("start");
        EXPECT_FALSE(dialog.FindWindow(XRCID("IDC_BUTTON_NEW_YEAR_OLD_XLS"))->IsShown());
        gui_test::ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_NEW_YEAR")));
    });
    gui_test::MessageBoxRecorder boxes({wxID_YES, wxID_NO});
    DriveModal<CTermEditDlg> terms([&](CTermEditDlg& dialog) {
        shown.push_back("terms");
        gui_test::ChooseEntry(dialog.TermSystemCombo(), 1);
        gui_test::ClickButton(dialog.FindWindow(wxID_OK));
    });
    // A grade added through the grade editor the dialog opens.
    DriveModal<CCellPropYearTypeDlg> grade([&](CCellPropYearTypeDlg& dialog) {
        shown.push_back("grade");
        dialog.NameEdit()->SelectAll();
        gui_test::TypeText(dialog.NameEdit(), "特支");
        gui_test::ClickButton(dialog.FindWindow(wxID_OK));
    });
    DriveModal<CHeaderCellListEditDlg> grades([&](CHeaderCellListEditDlg& editor) {
        shown.push_back("grades");
        EXPECT_EQ(editor.GetListKind(), CellKind::YearType);
        gui_test::ClickButton(editor.AddButton());
    });
    DriveModal<CMasterEditListDlg> launcher([&](CMasterEditListDlg& dialog) {
        shown.push_back("launcher");
        dialog.EndModal(wxID_CANCEL);
    });
    bool copyRefused = false;
    std::string gradesText;
    DriveModal<CNewProjDlg> settings([&](CNewProjDlg& dialog) {
        shown.push_back("settings");
        EXPECT_TRUE(DocNewYear::IsRunning());
        AutoSaveScheduler& autoSave = *session->GetAutoSave();
        autoSave.OnTimer();
        copyRefused = autoSave.IsBlocked() && !autoSave.OnIdle();
        wxSpinEvent up(wxEVT_SPIN_UP, dialog.YearSpin()->GetId());
        up.SetEventObject(dialog.YearSpin());
        dialog.YearSpin()->ProcessWindowEvent(up);
        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
        gui_test::ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_EDIT_TERMS")));
        gui_test::ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_EDIT_GRADES")));
        gradesText = XRCCTRL(dialog, "IDC_EDIT_GRADES", wxTextCtrl)->GetValue().utf8_string();
        gui_test::ChooseEntry(dialog.PeriodsCombo(), 1);
        gui_test::ChooseEntry(dialog.WeekPatternCombo(), 1);
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        gui_test::ClickButton(dialog.FindWindow(wxID_OK));
    });
    ASSERT_TRUE(session->StartDocument());
    EXPECT_EQ(shown, (std::vector<std::string>{"start", "settings", "terms", "grades", "grade", "launcher"}));
    ASSERT_GT(gradesText.size(), 7u);
    EXPECT_EQ(gradesText.substr(gradesText.size() - 7), ",特支");
    EXPECT_TRUE(copyRefused);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_FALSE(DocNewYear::IsRunning());

    auto expectYear = [&](CTavorinDoc& made) {
        const YearSchedule& plan = *made.GetYearSchedule();
        ASSERT_GT(plan.GetDayCount(), 300u);
        EXPECT_EQ(plan.GetYearOfMonth(4), year);
        EXPECT_EQ(plan.GetHourNum(), 7u);
        EXPECT_EQ(made.GetWeekPatternCount(), 2);
        ASSERT_EQ(made.GetTermCount(), 2);
        ASSERT_EQ(made.GetTerms().size(), 2u);
        EXPECT_EQ(made.GetTerms()[0].GetStart(), Date(year, 4, 1));
        EXPECT_EQ(made.GetTerms()[0].GetEnd(), Date(year, 9, 30));
        EXPECT_EQ(made.GetTerms()[1].GetStart(), Date(year, 10, 1));
        EXPECT_EQ(made.GetTerms()[1].GetEnd(), Date(year + 1, 3, 31));
        std::string names;
        for (const CellPtr& item : made.GetYearTypeListPtr()->GetCells())
            names += (names.empty() ? "" : ",") + item->GetName();
        EXPECT_EQ(names, gradesText);
    };
    expectYear(doc);

    const std::string path = install.Folder() + "new-year.tavo";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    CTavorinDoc reopened;
    ActiveDocumentScope scope(reopened);
    DocFileIO io;
    ASSERT_EQ(io.ReadCopy(reopened, path), DocFileIO::CopyRead::Read);
    expectYear(reopened);
}

TEST_F(AppSessionTest, ThePlanCommandsOfTheFrameAndTheViewsLockButtonRunTheDocumentsPlanUpdate)
{
    const std::string path = install.Folder() + "school.tavo";
    WriteSchool(path);
    Begin(path);
    ASSERT_TRUE(session->StartDocument());
    CTavorinDoc& doc = *session->GetDocument();
    {
        // The menu's command opens the dialog as the yes/no question; its OK takes the actual lessons.
        std::string layout = "not shown";
        DriveModal<CUpdatePlanDlg> drive([&layout](CUpdatePlanDlg& dialog) {
            layout = dialog.GetTitle().utf8_string();
            gui_test::ClickButton(dialog.FindWindow(wxID_OK));
        });
        gui_test::MessageBoxRecorder boxes(wxID_OK);
        ASSERT_TRUE(session->GetFrame()->RunCommand(Cmd::UpdatePlan));
        EXPECT_EQ(layout, "計画時数の更新(実績→計画)");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].message, CTavorinDoc::kPlanUpdatedMessage);
    }
    std::vector<std::string> asked;
    std::optional<PlanUpdateChoice> answer = PlanUpdateChoice{PlanUpdateChoice::ActualToPlan, true, Date()};
    GetInstalledDocShell()->Dialogs().updatePlan = [&](const std::string& period) {
        asked.push_back(period);
        return answer;
    };
    {
        gui_test::MessageBoxRecorder boxes(wxID_OK);
        ASSERT_TRUE(session->GetFrame()->RunCommand(Cmd::UpdatePlan));
        EXPECT_EQ(asked, std::vector<std::string>{""});
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].message, CTavorinDoc::kPlanUpdatedMessage);
    }
    {
        gui_test::MessageBoxRecorder boxes(wxID_OK);
        ASSERT_TRUE(session->GetFrame()->RunCommand(Cmd::RebuildTeacherSchedules));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].message, CTavorinDoc::kPlanUpdatedMessage);
        EXPECT_FALSE(doc.GetCommandManager().CanUndo());
    }
    // The lock button, once its question is answered yes, hands its application period to the dialog.
    doc.SetEditLock(CTavorinDoc::kEditUnlocked);
    answer = PlanUpdateChoice{PlanUpdateChoice::LockOnly, false, Date()};
    {
        gui_test::MessageBoxRecorder boxes(wxID_YES);
        wxCommandEvent press(wxEVT_BUTTON, XRCID("IDC_BUTTON_CREATE_TEACHER_HOUR"));
        session->GetFrame()->GetView()->ProcessWindowEvent(press);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].find("～"), std::string::npos);
    EXPECT_EQ(doc.GetEditLock(), CTavorinDoc::kEditLocked);
    doc.SetModifiedFlag(false);
}

TEST_F(AppSessionTest, TheImportCommandShowsTheThreeNoticesThenTheImportDialogWhoseCancelEndsIt)
{
    const std::string path = install.Folder() + "school.tavo";
    WriteSchool(path);
    Begin(path);
    ASSERT_TRUE(session->StartDocument());
    CTavorinDoc& doc = *session->GetDocument();
    std::string caption = "not shown";
    DriveModal<CIMportDiffYearSchedule> drive([&caption](CIMportDiffYearSchedule& dialog) {
        caption = dialog.GetTitle().utf8_string();
        gui_test::ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    gui_test::MessageBoxRecorder boxes(wxID_OK);
    ASSERT_TRUE(session->GetFrame()->RunCommand(Cmd::ImportWorkbook));
    EXPECT_EQ(caption, "年間計画表、時間割取り込み");
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(boxes.Boxes()[i].message, CTavorinDoc::kImportNotices[i]);
    EXPECT_FALSE(doc.GetCommandManager().CanUndo());
    doc.SetModifiedFlag(false);
}
