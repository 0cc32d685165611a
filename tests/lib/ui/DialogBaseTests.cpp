/*
 * Checks how dialogs and form views built on the shared base classes keep their settings, answer
 * keys, choose files and address their controls. SettingsTestDlg is the main probe: validators
 * carry its values between members and controls, while LoadSetting and SaveSetting carry them
 * between members and the ini file. DialogBaseTest points the static s_iniFolder at a temporary
 * folder during a test, so that what one dialog wrote can be read by the next or compared as text.
 * Modal dialogs are driven from a lambda given to RunModal, and FileDialogAnswer supplies the
 * answer of a file chooser.
 */
#include "GuiHarness.h"
#include "NativeFunction.h"

#include "DialogBase.h"
#include "FormViewBase.h"
#include "IniFile.h"
#include "PathUtils.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valgen.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <stdexcept>

using namespace gui_test;

namespace {

// Keeps a name and a flag; reads and writes them under "Setting".
class SettingsTestDlg : public CDialogBase {
public:
    explicit SettingsTestDlg(const std::string& iniName, bool allowEscape = false,
                             bool allowEnter = false, bool keepEscape = false)
        : CDialogBase("IDD_TEST_SETTINGS", nullptr), m_iniName(iniName)
    {
        m_allowEscape = allowEscape;
        m_allowEnter = allowEnter;
        m_keepEscape = keepEscape;
        // The validators hold the addresses of m_name and m_show. A transfer to the window fills
        // the controls from them and a transfer back stores what was typed, so LoadSetting and
        // SaveSetting need to touch only the members.
        Find<wxTextCtrl>(this, "IDC_EDIT_NAME")->SetValidator(wxGenericValidator(&m_name));
        Find<wxCheckBox>(this, "IDC_CHECK_SHOW")->SetValidator(wxGenericValidator(&m_show));
    }

    std::string GetIniFileName() override { return m_iniName; }
    void LoadSetting(IniFile& file) override
    {
        // The default is what a showing without a usable file displays, and the tests take it as
        // the sign that nothing was read.
        m_name = wxString::FromUTF8(file.GetString("Setting", "Name", "既定の名前"));
        m_show = file.GetBool("Setting", "Show", false);
    }
    void SaveSetting(IniFile& file) override
    {
        // Thrown before the first SetString, so a save fails here with no value gathered yet.
        if (m_failSaving)
            throw std::runtime_error("cannot gather the settings");
        file.SetString("Setting", "Name", m_name.utf8_string());
        // Written as a number, so an unticked box appears in the file as Show=0 and not as a word.
        file.SetInt("Setting", "Show", m_show ? 1 : 0);
    }

    wxTextCtrl* NameEdit() { return Find<wxTextCtrl>(this, "IDC_EDIT_NAME"); }

    std::string m_iniName;
    wxString m_name;
    bool m_show = false;
    bool m_failSaving = false;
};

class DialogBaseTest : public ::testing::Test {
protected:
    // The folder is static and shared by the dialogs of the whole program. It is cleared after
    // each test so that a later one does not resolve its path into a temporary folder that is
    // gone.
    void SetUp() override { DialogBaseCore::s_iniFolder = m_folder.Folder(); }
    void TearDown() override { DialogBaseCore::s_iniFolder.clear(); }

    std::filesystem::path IniPath() const { return m_folder.Path() / "SettingsTestDlg.ini"; }

    // Shows the dialog, types the name and closes it with the button.
    int EditAndClose(const std::string& name, wxWindowID button)
    {
        SettingsTestDlg dialog("SettingsTestDlg.ini");
        const int result = RunModal(dialog, [&] {
            // With the old text selected, the typed name replaces the loaded one instead of being
            // added to it.
            dialog.NameEdit()->SelectAll();
            TypeText(dialog.NameEdit(), name);
            ClickButton(dialog.FindWindow(button));
        });
        return result;
    }

    std::string NameShownByNextShowing()
    {
        // A new dialog object is used for the look, so a name other than the default can only have
        // come from the file.
        SettingsTestDlg dialog("SettingsTestDlg.ini");
        std::string shown;
        RunModal(dialog, [&] {
            shown = dialog.NameEdit()->GetValue().utf8_string();
            dialog.EndModal(wxID_CANCEL);
        });
        return shown;
    }

    TempDir m_folder;
};

} // namespace

TEST_F(DialogBaseTest, SettingsAreWrittenOnOkAndReadByTheNextShowing)
{
    EXPECT_EQ(NameShownByNextShowing(), "既定の名前");
    EXPECT_EQ(EditAndClose("山田", wxID_OK), wxID_OK);
    // Compared as whole text: the keys stand in the order SaveSetting sets them, and a blank line
    // closes the section.
    EXPECT_EQ(ReadFile(IniPath()), "[Setting]\nName=山田\nShow=0\n\n");
    EXPECT_EQ(NameShownByNextShowing(), "山田");
}

TEST_F(DialogBaseTest, CancelSavesWhatTheControlsHeld)
{
    EXPECT_EQ(EditAndClose("佐藤", wxID_CANCEL), wxID_CANCEL);
    IniFile file;
    ASSERT_TRUE(file.Load(IniPath().string()));
    EXPECT_EQ(file.GetString("Setting", "Name", ""), "佐藤");
}

TEST_F(DialogBaseTest, ModelessDialogSavesWhenHiddenAndOnlyOncePerShowing)
{
    // A modeless dialog lives on the heap and is ended with Destroy(), which puts off the deletion
    // until the event loop is idle; the Pump() after it lets that happen.
    auto* dialog = new SettingsTestDlg("SettingsTestDlg.ini");
    dialog->Show();
    Pump();
    TypeText(dialog->NameEdit(), "鈴木");
    dialog->Hide();
    Pump();
    // The file is read while the dialog still exists, so it was the hiding that saved and not the
    // destruction.
    EXPECT_NE(ReadFile(IniPath()).find("Name=鈴木"), std::string::npos);

    // Destroying the hidden dialog writes nothing more.
    std::filesystem::remove(IniPath());
    dialog->Destroy();
    Pump();
    // The file was removed after the first save, so a second save would show by bringing it back.
    EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

// Covers two failures: SaveSetting throws before there is anything to write, and then the write
// itself is refused. In both cases the earlier file must survive unchanged.
TEST_F(DialogBaseTest, FailedWriteKeepsTheOldFile)
{
    const std::string old = "[Setting]\nName=元の名前\n\n";
    WriteFile(IniPath(), old);

    {
        SettingsTestDlg dialog("SettingsTestDlg.ini");
        dialog.m_failSaving = true;
        RunModal(dialog, [&] { ClickButton(dialog.FindWindow(wxID_OK)); });
    }
    EXPECT_EQ(ReadFile(IniPath()), old);

    {
        // The file system refuses every byte: the write itself fails.
        SettingsTestDlg dialog("SettingsTestDlg.ini");
        RunModal(dialog, [&] {
            TypeText(dialog.NameEdit(), "新しい名前");
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            // A write beyond the size limit raises SIGXFSZ, which by default ends the process.
            // Ignored, the signal leaves the write to fail with an error that the saving code can
            // handle.
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            rlimit tiny = saved;
            // Only the soft limit is lowered. The hard limit stays as it was, so the process may
            // raise the soft one again without special rights.
            tiny.rlim_cur = 1;
            setrlimit(RLIMIT_FSIZE, &tiny);
            // The save has to run inside this call, because the limit is lifted right after it.
            // The limit holds for the whole process, so it covers as little other work as
            // possible.
            dialog.EndModal(wxID_OK);
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
        });
    }
    EXPECT_EQ(ReadFile(IniPath()), old);
    // The one entry expected is the old settings file itself.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        ++files;
    EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

TEST_F(DialogBaseTest, ASettingsFileThatCannotBeReadIsNeitherUsedNorReplaced)
{
    // Larger than any settings file may be: refused unread, as a file without read permission is.
    WriteFile(IniPath(), "[Setting]\nName=残す名前\n\n");
    // Growing the file keeps its first bytes and fills the rest with zeros. The text at the front
    // would still give a name if it were read, so seeing the default proves that the file was
    // refused. One byte over the limit is the smallest size that is too large.
    std::filesystem::resize_file(IniPath(), IniFile::kMaxFileBytes + 1);
    struct stat before = {};
    ASSERT_EQ(::stat(IniPath().c_str(), &before), 0);

    EXPECT_EQ(NameShownByNextShowing(), "既定の名前");
    EXPECT_EQ(EditAndClose("新しい名前", wxID_OK), wxID_OK);

    struct stat after = {};
    ASSERT_EQ(::stat(IniPath().c_str(), &after), 0);
    // A file written aside and renamed into place would have another inode, even with the same
    // content. The size and the leading text cover a change made in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    const std::string kept = "[Setting]\nName=残す名前\n";
    EXPECT_EQ(ReadFile(IniPath()).compare(0, kept.size(), kept), 0);
}

TEST_F(DialogBaseTest, DialogWithoutFileNameReadsAndWritesNothing)
{
    SettingsTestDlg dialog("");
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog.NameEdit()->GetValue(), "");
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_FALSE(dialog.ResolveIniPath());
    // The folder was empty at the start of the test, so a file found here would have been written
    // by this dialog.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(DialogBaseTest, SettingsPathComesFromTheFolderOrElseTheApplicationData)
{
    SettingsTestDlg inFolder("UpdatePlanDlg.ini");
    ASSERT_TRUE(inFolder.ResolveIniPath());
    // The path is the folder text joined directly to the name, so the folder has to bring its own
    // closing slash.
    EXPECT_EQ(inFolder.GetIniPath(), m_folder.Folder() + "UpdatePlanDlg.ini");
    // Resolved once: a later change of the folder does not move it.
    DialogBaseCore::s_iniFolder = "/elsewhere/";
    EXPECT_EQ(inFolder.GetIniPath(), m_folder.Folder() + "UpdatePlanDlg.ini");

    DialogBaseCore::s_iniFolder.clear();
    // A second dialog is needed because the first keeps the path it has already resolved.
    SettingsTestDlg fallback("UpdatePlanDlg.ini");
    ASSERT_TRUE(fallback.ResolveIniPath());
    EXPECT_EQ(fallback.GetIniPath(), GetAppDataFolder() + GetModuleTitle() + "/UpdatePlanDlg.ini");
}

// Enter follows the dialog's flag. Escape in a modal dialog is its Cancel button whatever the flag, and
// nothing while that button cannot be pressed (never another button in its place) or where the dialog
// keeps the key.
TEST_F(DialogBaseTest, EscapeIsTheCancelButtonOfAModalDialogAndEnterFollowsItsFlag)
{
    struct Case {
        bool allowEscape;
        bool allowEnter;
        bool cancelEnabled;
        bool keepEscape;
        bool escapeCancels;
    };
    // The first three cases vary the two flags with Cancel enabled, and Escape cancels in each of
    // them. The fourth disables Cancel and the fifth keeps the key, and in both the dialog must
    // stay open. Only the third lets Enter through.
    for (const Case c : {Case{false, false, true, false, true}, Case{true, false, true, false, true},
                         Case{false, true, true, false, true}, Case{false, false, false, false, false},
                         Case{false, false, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.allowEscape << c.allowEnter << c.cancelEnabled << c.keepEscape);
        SettingsTestDlg dialog("", c.allowEscape, c.allowEnter, c.keepEscape);
        dialog.FindWindow(wxID_CANCEL)->Enable(c.cancelEnabled);
        bool enterWentOn = false;
        bool openAfterEscape = false;
        const int result = RunModal(dialog, [&] {
            // The result of PressKey is taken as whether the key went on past the dialog's own
            // handling.
            enterWentOn = PressKey(dialog.NameEdit(), WXK_RETURN);
            PressKey(dialog.NameEdit(), WXK_ESCAPE);
            openAfterEscape = dialog.IsModal();
            // A dialog that Escape has closed must not be ended a second time. One still open is
            // ended with wxID_APPLY, a result neither OK nor Cancel gives, so the final check can
            // tell the two outcomes apart.
            if (dialog.IsModal())
                dialog.EndModal(wxID_APPLY);
        });
        EXPECT_EQ(enterWentOn, c.allowEnter);
        EXPECT_EQ(openAfterEscape, !c.escapeCancels);
        EXPECT_EQ(result, c.escapeCancels ? wxID_CANCEL : wxID_APPLY);
    }
}

// Escape a dialog lets through, typed on the keyboard, is its Cancel button and never OK: a dialog without a
// Cancel button closes as cancelled, and while its Cancel button cannot be pressed the key does nothing.
// The toolkit pressed OK in the last three cases.
TEST_F(DialogBaseTest, EscapeLetThroughNeverPressesOk)
{
    enum class Cancel { Enabled, Disabled, Hidden, None };
    struct Case {
        Cancel cancel;
        int result; // wxID_APPLY: still open after the key
    };
    for (const Case c : {Case{Cancel::Enabled, wxID_CANCEL}, Case{Cancel::Disabled, wxID_APPLY},
                         Case{Cancel::Hidden, wxID_APPLY}, Case{Cancel::None, wxID_CANCEL}}) {
        SCOPED_TRACE(static_cast<int>(c.cancel));
        // Escape is allowed here, so the key passes the dialog's own filter and reaches the
        // toolkit's handling.
        SettingsTestDlg dialog("", true);
        wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        if (c.cancel == Cancel::Disabled)
            cancel->Disable();
        else if (c.cancel == Cancel::Hidden)
            cancel->Hide();
        else if (c.cancel == Cancel::None)
            cancel->Destroy();
        bool okPressed = false;
        dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
            okPressed = true;
            // Skipping passes the press on to the normal OK handling, so watching the button does
            // not change what it does.
            event.Skip();
        }, wxID_OK);
        const int result = RunModal(dialog, [&] {
            DisplayKeyboard keyboard(dialog.NameEdit());
            // The letter after the key shows that the key has been handled where the dialog stays.
            keyboard.Type({"Escape", "x"});
            // Keys typed on the display arrive later through the event loop. The wait ends when
            // the dialog has closed or when the x has reached the field, which can only be after
            // Escape was dealt with.
            EXPECT_TRUE(WaitFor([&] { return !dialog.IsModal() || dialog.NameEdit()->GetValue().EndsWith("x"); }));
            if (dialog.IsModal())
                dialog.EndModal(wxID_APPLY);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(okPressed);
    }
}

TEST_F(DialogBaseTest, PaneSavesFromItsTeardown)
{
    class PaneTestDlg : public CPaneDialogBase {
    public:
        explicit PaneTestDlg(wxWindow* parent) : CPaneDialogBase("IDD_TEST_PANE", parent) {}
        std::string GetIniFileName() override { return "PaneTestDlg.ini"; }
        void LoadSetting(IniFile& file) override { m_loaded = file.GetString("Setting", "Name", ""); }
        void SaveSetting(IniFile& file) override
        {
            // The text is taken straight from the control, not from a member filled by a
            // validator, so the control must still exist when the settings are stored.
            file.SetString("Setting", "Name", GetItemText(XRCID("IDC_EDIT_NAME")));
        }
        std::string m_loaded;
    };

    WriteFile(m_folder.Path() / "PaneTestDlg.ini", "[Setting]\nName=前回\n");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pane");
    auto* pane = new PaneTestDlg(frame);
    // A panel is not shown modally, so its start is asked for here. This is the call that loads
    // the settings.
    pane->InitDialog();
    EXPECT_EQ(pane->m_loaded, "前回");
    pane->SetItemText(XRCID("IDC_EDIT_NAME"), "今回");
    // Stored while the edit control is still alive; the frame's destruction afterwards takes the
    // pane and its controls with it.
    pane->StoreSettings();
    frame->Destroy();
    Pump();
    IniFile file;
    ASSERT_TRUE(file.Load((m_folder.Path() / "PaneTestDlg.ini").string()));
    EXPECT_EQ(file.GetString("Setting", "Name", ""), "今回");
}

// The box has a title, the program's name, as every window has.
TEST(WndUtilsTest, MessageBoxShowsUserTextAsTextWithOnlyAnOkButton)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* view = new CFormViewBase("IDD_TEST_PANE", frame);
    MessageBoxRecorder boxes;
    // The text holds percent signs that would be read as conversions if it became part of the
    // format. Passed as an argument, it must come out letter for letter.
    const std::string userText = "100%の%sと%d";
    view->MessageBoxF("「%s」は%d件です。", userText.c_str(), 3);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].message, "「100%の%sと%d」は3件です。");
    EXPECT_EQ(boxes.Boxes()[0].caption, wxTheApp->GetAppDisplayName().utf8_string());
    EXPECT_NE(boxes.Boxes()[0].caption, "");
    // The mask leaves only the button bits, so an icon or another style flag does not affect the
    // comparison.
    EXPECT_EQ(boxes.Boxes()[0].style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
    frame->Destroy();
    Pump();
}

TEST(WndUtilsTest, UnusedControlIdSkipsTheTakenOnes)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "ids");
    EXPECT_EQ(GetUnusedDlgCtrlId(dialog), 100);
    // The dialog owns the buttons, so they need no delete. They take 100, 101 and 102, which makes
    // 103 the first free id.
    for (int id = 100; id <= 102; ++id)
        new wxButton(dialog, id, "b");
    EXPECT_EQ(GetUnusedDlgCtrlId(dialog), 103);
    dialog->Destroy();
    Pump();
}

TEST(WndUtilsTest, ScrollDeltaStaysWithinTheRange)
{
    // Range 0 to 100, page 10, position 85. The last position is 100 - 10 = 90, so a page down of
    // 10 moves only 5, and a thumb at 99 also gives 5. A thumb at 40 gives 40 - 85 = -45.
    const ScrollInfo info{0, 100, 10, 85};
    struct Case {
        ScrollCode code;
        int thumb;
        int delta;
    };
    const Case cases[] = {
        {ScrollCode::PageDown, 0, 5},  {ScrollCode::LineDown, 0, 3},   {ScrollCode::LineUp, 0, -3},
        {ScrollCode::PageUp, 0, -10},  {ScrollCode::ThumbTrack, 40, -45}, {ScrollCode::Other, 0, 0},
        {ScrollCode::ThumbTrack, 99, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcScrollDelta(c.code, c.thumb, info, 3, 10), c.delta) << static_cast<int>(c.code);
    // From position 4 a full page up would end at -6, so the move is cut to -4 and stops at 0.
    EXPECT_EQ(CalcScrollDelta(ScrollCode::PageUp, 0, ScrollInfo{0, 100, 10, 4}, 3, 10), -4);
}

TEST(FileChoiceTest, WorkbookPatternsMatchAnyLetterCaseAndExtensionIsAppended)
{
    // Each letter becomes a pair of both cases, while the star and the dot stay as they are.
    EXPECT_EQ(AnyCasePattern("*.xlsm"), "*.[xX][lL][sS][mM]");
    const wxString wildcard = ExcelFileWildcard();
    EXPECT_TRUE(wildcard.StartsWith("*.xlsx,*.xls,*.xlsm|*.xlsx;"));
    // The semicolon marks the end of the pattern, so this cannot be satisfied by the beginning of
    // the xlsx or xlsm one.
    EXPECT_NE(wildcard.Find("*.[xX][lL][sS];"), wxNOT_FOUND);
    EXPECT_TRUE(wildcard.EndsWith("|*.*|*"));

    EXPECT_EQ(AppendDefaultExtension("/tmp/年間計画", ".xlsx"), "/tmp/年間計画.xlsx");
    // A name that already has an extension keeps it, whatever its letter case.
    EXPECT_EQ(AppendDefaultExtension("/tmp/plan.XLS", ".xlsx"), "/tmp/plan.XLS");
    // The dot in v1.0 belongs to a folder. Only the last part of the path decides whether an
    // extension is there.
    EXPECT_EQ(AppendDefaultExtension("/tmp/v1.0/plan", ".xlsx"), "/tmp/v1.0/plan.xlsx");
    EXPECT_EQ(AppendDefaultExtension("", ".xlsx"), "");
    // A path ending in a slash has no file name to extend, so it comes back unchanged.
    EXPECT_EQ(AppendDefaultExtension("/tmp/", ".xlsx"), "/tmp/");
}

// Every chooser has a title: the one its caller names, else the usual one of its kind.
TEST(FileChoiceTest, EveryChooserHasATitle)
{
    class TitleLook : public wxModalDialogHook {
    public:
        // The hook sees modal dialogs only between Register and Unregister, so the object's
        // lifetime bounds the watching and other tests are not affected.
        TitleLook() { Register(); }
        ~TitleLook() override { Unregister(); }
        std::vector<std::string> titles;

    protected:
        int Enter(wxDialog* dialog) override
        {
            // As the display shows it: the toolkit's chooser keeps its title to itself.
            using GetTitle = const char* (*)(void*);
            static const auto title = NativeFunction<GetTitle>("gtk_window_get_title");
            const char* shown = title(dialog->GetHandle());
            titles.push_back(shown ? shown : "");
            // A hook result other than wxID_NONE becomes the result of ShowModal and the dialog is
            // never displayed. The choosers therefore return at once as cancelled, and the calls
            // below expect false.
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
    };
    TitleLook look;
    std::string path;
    EXPECT_FALSE(ChooseExcelFile(nullptr, path, true));
    EXPECT_FALSE(ChooseExcelFile(nullptr, path, false));
    EXPECT_FALSE(ChooseFolder(nullptr, "", path));
    EXPECT_FALSE(ChooseFolder(nullptr, "出力フォルダを指定して下さい", path));
    // The titles are in the order of the calls: open, save, folder without a title of its own,
    // folder with one. The true or false argument selects between open and save.
    EXPECT_EQ(look.titles, (std::vector<std::string>{"ファイルを開く", "名前を付けて保存", "フォルダーの参照",
                                                     "出力フォルダを指定して下さい"}));
}

TEST(FormViewBaseTest, HelpersAndTipsAddressTheViewsControls)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "view");
    auto* view = new CFormViewBase("IDD_TEST_PANE", frame);
    frame->Show();
    Pump();
    const int edit = XRCID("IDC_EDIT_NAME");
    view->SetItemText(edit, "時間割");
    EXPECT_EQ(view->GetItemText(edit), "時間割");
    view->EnableItem(edit, false);
    EXPECT_FALSE(view->FindWindow(edit)->IsEnabled());
    // An id with no control behind it gives an empty text rather than a failure.
    EXPECT_EQ(view->GetItemText(XRCID("IDC_NOT_IN_LAYOUT")), "");

    const wxRect rect = view->GetChildClientRect(view->FindWindow(edit));
    // The edit is a direct child of the view, so its place in the view's client area is the same
    // as its own position.
    EXPECT_EQ(rect.GetPosition(), view->FindWindow(edit)->GetPosition());
    EXPECT_EQ(view->GetChildClientRect(nullptr), wxRect());

    view->SetToolTip(edit, "ここに入力");
    EXPECT_EQ(view->FindWindow(edit)->GetToolTipText().utf8_string(), "ここに入力");
    frame->Destroy();
    Pump();
}

namespace {

// Gives the tests public access to the browse helpers of the base and counts UpdateControls, which
// tells whether a choice refreshed the dialog.
class BrowseTestDlg : public SettingsTestDlg {
public:
    BrowseTestDlg() : SettingsTestDlg("") {}
    bool Browse(std::string& path, bool open) { return BrowseExcelFile(path, open); }
    bool BrowseFor(std::string& path) { return BrowseFolder("出力先のフォルダ", path); }
    void UpdateControls() override { ++m_updates; }
    int m_updates = 0;
};

} // namespace

TEST_F(DialogBaseTest, SavedWorkbookNameGetsItsExtensionAndCancelKeepsThePath)
{
    BrowseTestDlg dialog;
    std::string path = (m_folder.Path() / "前回.xlsx").string();
    {
        FileDialogAnswer answer("");
        EXPECT_FALSE(dialog.Browse(path, false));
    }
    EXPECT_EQ(path, (m_folder.Path() / "前回.xlsx").string());
    EXPECT_EQ(dialog.m_updates, 0);

    {
        // The answer has a block of its own, so the cancelled one is gone before this one is set
        // up.
        FileDialogAnswer answer((m_folder.Path() / "年間計画").string());
        EXPECT_TRUE(dialog.Browse(path, false));
    }
    // The caller's path receives the name with .xlsx added, not the bare name the chooser
    // returned.
    EXPECT_EQ(path, (m_folder.Path() / "年間計画.xlsx").string());
    EXPECT_EQ(dialog.m_updates, 1);
}

TEST_F(DialogBaseTest, OpenedWorkbookIsTakenAsItIs)
{
    const std::string existing = (m_folder.Path() / "PLAN.XLSM").string();
    // One letter is no workbook, yet Browse succeeds: opening only picks the path and does not
    // look at the content.
    WriteFile(existing, "x");
    BrowseTestDlg dialog;
    std::string path;
    FileDialogAnswer answer(existing);
    EXPECT_TRUE(dialog.Browse(path, true));
    EXPECT_EQ(path, existing);
}

TEST_F(DialogBaseTest, ChosenFolderReplacesThePathAndCancelKeepsIt)
{
    const auto chosen = m_folder.Path() / "出力";
    std::filesystem::create_directory(chosen);
    BrowseTestDlg dialog;
    std::string path = m_folder.Path().string();
    {
        FileDialogAnswer answer("");
        EXPECT_FALSE(dialog.BrowseFor(path));
    }
    EXPECT_EQ(path, m_folder.Path().string());
    {
        FileDialogAnswer answer(chosen.string());
        EXPECT_TRUE(dialog.BrowseFor(path));
    }
    EXPECT_EQ(path, chosen.string());
    // One update for two calls: the accepted choice refreshed the controls and the cancelled one
    // did not.
    EXPECT_EQ(dialog.m_updates, 1);
}

TEST_F(DialogBaseTest, TheFolderChooserOpensInTheFolderOrElseInTheHome)
{
    const auto existing = m_folder.Path() / "出力";
    std::filesystem::create_directory(existing);
    // The folder must exist to be used as the start. A path to a folder not yet created falls back
    // to the home folder, just as no path does.
    const struct {
        std::string path;
        std::string start;
    } cases[] = {
        {existing.string(), existing.string()},
        {"", wxGetHomeDir().utf8_string()},
        {(m_folder.Path() / "まだない").string(), wxGetHomeDir().utf8_string()},
    };
    BrowseTestDlg dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        FileDialogAnswer answer("");
        EXPECT_FALSE(dialog.BrowseFor(path));
        EXPECT_EQ(answer.StartFolder(), c.start);
    }
}

TEST_F(DialogBaseTest, TheWorkbookChooserOpensInThePathsFolderOrElseInTheHome)
{
    const std::string home = wxGetHomeDir().utf8_string();
    // The start is the folder part of the path. The workbook in the first case is never created,
    // so it is enough that its folder exists. A bare file name has no folder part, and a folder
    // that is missing cannot be opened, so both fall back to home.
    const struct {
        std::string path;
        std::string start;
    } cases[] = {
        {(m_folder.Path() / "前回.xlsx").string(), m_folder.Path().string()},
        {"", home},
        {"前回.xlsx", home},
        {(m_folder.Path() / "消えた" / "前回.xlsx").string(), home},
    };
    BrowseTestDlg dialog;
    for (const auto& c : cases) {
        // Opening and saving must start in the same place, so each path is tried with both.
        for (const bool open : {true, false}) {
            SCOPED_TRACE(c.path + (open ? " open" : " save"));
            std::string path = c.path;
            FileDialogAnswer answer("");
            EXPECT_FALSE(dialog.Browse(path, open));
            EXPECT_EQ(answer.StartFolder(), c.start);
        }
    }
}
