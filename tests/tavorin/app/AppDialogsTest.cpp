/*
 * Drives three small dialogs through their real controls and checks what each leaves behind. A
 * test prepares stored settings, constructs the dialog, then hands RunModal a callback that looks
 * controls up by resource name, acts on them and closes the dialog from inside its modal loop.
 * Results are read after RunModal returns: from the dialog's members, from the values under the
 * notice's key, or from the settings file. Stored values and the message locale outlive a single
 * dialog, so the order of writing, constructing and reading matters.
 */
#include "AboutDlg.h"
#include "AppTestSupport.h"
#include "AppVersion.h"
#include "ChkVersionDlg.h"
#include "DocUserSettings.h"
#include "IniFile.h"
#include "RecordingDocShell.h"
#include "Registry.h"
#include "SchoolNameDlg.h"
#include "UserLanguage.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <clocale>

namespace {

constexpr const char* kKey = NoticeMemory::kNoticeKey;

std::string LabelOf(wxWindow* dialog, const char* name)
{
    return gui_test::Find<wxStaticText>(dialog, name)->GetLabel().utf8_string();
}

TEST(ChkVersionDlg, ShowsBothVersionsAndKeepsTheChoiceHoweverItCloses)
{
    // Three ways out: the exit button sets m_quit, while Cancel and Escape leave it false. The
    // changed choice has to survive all three.
    struct Case {
        const char* button; // null: Escape
        bool quit;
    };
    for (const Case& c : {Case{"IDC_BUTTON_EXIT_APP", true}, Case{"wxID_CANCEL", false}, Case{nullptr, false}}) {
        CChkVersionDlg dialog(nullptr, "1.6.10.0", "");
        // Set before the dialog runs, since the selection checked below comes from it. It differs
        // from the 1 picked later, so a choice that was never taken back would show.
        dialog.m_choice = 2;
        gui_test::RunModal(dialog, [&] {
            EXPECT_EQ(LabelOf(&dialog, "IDC_STATIC_VERSION"), "Version 1.6.8.0");
            EXPECT_EQ(LabelOf(&dialog, "IDC_STATIC_SERVER_VERSION"), "Version 1.6.10.0");
            auto* choice = gui_test::Find<wxChoice>(&dialog, "IDC_COMBO_SKIP_MONTH");
            ASSERT_EQ(choice->GetCount(), 5u);
            EXPECT_EQ(choice->GetString(0).utf8_string(), "次回も表示");
            EXPECT_EQ(choice->GetString(4).utf8_string(), "次のバージョンまで非表示");
            EXPECT_EQ(choice->GetSelection(), 2);
            // No download page set: the link does nothing.
            EXPECT_FALSE(gui_test::Find<wxHyperlinkCtrl>(&dialog, "IDC_MFCLINK_DOWNLOAD")->IsEnabled());
            gui_test::ChooseEntry(choice, 1);
            if (c.button)
                gui_test::ClickButton(dialog.FindWindow(wxXmlResource::GetXRCID(c.button)));
            else
                gui_test::PressKey(choice, WXK_ESCAPE);
        });
        EXPECT_EQ(dialog.m_choice, 1);
        EXPECT_EQ(dialog.m_quit, c.quit);
    }
}

// GTK's link shows its address as a tip, an empty black box over the words below it when it has none.
TEST(DownloadLink, ItsTipIsTheAddressItOpensAndThereIsNoneWithoutOne)
{
    UserFolderScope user;
    struct Case {
        const char* address;
        const char* tip; // null: none
    };
    // A file address is treated like an empty one: only the https address yields a tip.
    const Case cases[] = {
        {"", nullptr},
        {"file:///etc/passwd", nullptr},
        {"https://example.jp/download", "https://example.jp/download"},
    };
    // Keeps "no tip" apart from "a tip without text": nullopt when GTK has the tooltip switched
    // off, an empty string when it is on but has nothing to show. The second is the black box, and
    // must not pass for the first.
    const auto tipOf = [](wxWindow* dialog) -> std::optional<std::string> {
        GtkWidget* link = gui_test::Find<wxHyperlinkCtrl>(dialog, "IDC_MFCLINK_DOWNLOAD")->GetHandle();
        if (!gtk_widget_get_has_tooltip(link))
            return std::nullopt;
        // GTK hands over a newly allocated string, or null, so it is copied before being freed.
        gchar* text = gtk_widget_get_tooltip_text(link);
        const std::string tip = text ? text : "";
        g_free(text);
        return tip;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A null tip must become nullopt here, because a std::string cannot be built from a null
        // pointer.
        const std::optional<std::string> expected = c.tip ? std::optional<std::string>(c.tip) : std::nullopt;
        CAboutDlg about(nullptr, std::nullopt, c.address);
        gui_test::RunModal(about, [&] {
            EXPECT_EQ(tipOf(&about), expected);
            gui_test::ClickButton(about.FindWindow(wxID_OK));
        });
        CChkVersionDlg notice(nullptr, "1.6.10.0", c.address);
        gui_test::RunModal(notice, [&] {
            EXPECT_EQ(tipOf(&notice), expected);
            gui_test::ClickButton(notice.FindWindow(wxID_CANCEL));
        });
    }
}

// The text a button shows, as GTK draws it.
std::string ShownCaption(GtkWidget* widget)
{
    // A label ends the recursion. Its text comes without the mnemonic underscore, so "_OK" is read
    // as "OK".
    if (GTK_IS_LABEL(widget))
        return gtk_label_get_text(GTK_LABEL(widget));
    std::string caption;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        // Goes depth first and stops at the first text found; children without text, such as an
        // image, are passed over.
        for (GList* item = children; item && caption.empty(); item = item->next)
            caption = ShownCaption(GTK_WIDGET(item->data));
        // Only the list belongs to the caller; the widgets in it stay the container's.
        g_list_free(children);
    }
    return caption;
}

// GTK translated the OK button that wx handed it as GTK's own: "OK(O)" in Japanese.
TEST(ProgramButtons, KeepTheirCaptionsAndKeysInTheDesktopsLanguage)
{
    // Copied into a string because later setlocale calls may overwrite the buffer this one
    // returns.
    const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
    for (const char* language : {"ja_JP.UTF-8", "C"}) {
        SCOPED_TRACE(language);
        // LC_ALL and LC_MESSAGES both outrank LANG in the locale lookup, so they have to be out of
        // the way for LANG to decide.
        EnvironmentScope all("LC_ALL", nullptr);
        EnvironmentScope category("LC_MESSAGES", nullptr);
        EnvironmentScope lang("LANG", language);
        // Comes after the environment is set and before the dialogs are constructed, so that their
        // buttons are made under the language being tested.
        TakeUserLanguage();
        ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), language) << "not generated on this machine";
        CAboutDlg about(nullptr, std::nullopt, "");
        CChkVersionDlg notice(nullptr, "1.6.10.0", "");
        for (wxWindow* button : {about.FindWindow(wxID_OK), notice.FindWindow(XRCID("IDC_BUTTON_EXIT_APP"))}) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(ShownCaption(button->GetHandle()), button->GetLabel().utf8_string());
        }
        // Alt+O presses OK, as it always did.
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(about.FindWindow(wxID_OK)->GetHandle())), "_OK");
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_MESSAGES, messages.c_str());
}

class AboutDlgTest : public ::testing::Test {
protected:
    // Googletest constructs the fixture anew for each test, so this scope begins and ends with the
    // test.
    UserFolderScope user;

    // Ticks "notice at the next start" as a click does: the box and what the dialog hears of it.
    static void TickNextStart(CAboutDlg& dialog)
    {
        auto* nextStart = gui_test::Find<wxCheckBox>(&dialog, "IDC_CHECK_NEXT_START");
        nextStart->SetValue(true);
        // SetValue changes the box without sending an event, so the dialog would not hear of the
        // tick. The event is made by hand, with 1 as its checked state, and has been handled by
        // the time ProcessEvent returns.
        wxCommandEvent clicked(wxEVT_CHECKBOX, nextStart->GetId());
        clicked.SetEventObject(nextStart);
        clicked.SetInt(1);
        nextStart->GetEventHandler()->ProcessEvent(clicked);
    }
};

TEST_F(AboutDlgTest, ShowsTheVersionWithItsStandingAndWhenTheNoticeComesNext)
{
    WriteRegString(kKey, "SkipMonth", "1");
    WriteRegString(kKey, "StartDate", "2024/05/01");
    WriteRegString(kKey, "SkipServerVer", "1.6.10.0");
    CAboutDlg dialog(nullptr, std::string("1.6.10.0"), "https://example.jp/");
    gui_test::RunModal(dialog, [&] {
        EXPECT_EQ(LabelOf(&dialog, "IDC_STATIC_VERSION"), "Version 1.6.8.0 (新しいバージョンがあります)");
        // One month from 2024/05/01 is shown as ending on 2024/05/31, 30 days later, not on
        // 2024/06/01.
        EXPECT_EQ(LabelOf(&dialog, "IDC_STATIC_CHECK_TIMING"), "2024/05/31以降起動時　（1ヶ月非表示設定）");
        auto* nextStart = gui_test::Find<wxCheckBox>(&dialog, "IDC_CHECK_NEXT_START");
        EXPECT_FALSE(nextStart->GetValue());
        EXPECT_TRUE(nextStart->IsEnabled());
        EXPECT_TRUE(gui_test::Find<wxHyperlinkCtrl>(&dialog, "IDC_MFCLINK_DOWNLOAD")->IsEnabled());
        gui_test::ClickButton(dialog.FindWindow(wxID_OK));
    });
    // OK without ticking the box changes nothing.
    EXPECT_EQ(ReadRegString(kKey, "SkipMonth"), "1");

    // Runs over the same stored values, still in place after the first OK; this time the latest
    // version equals the program's own.
    CAboutDlg again(nullptr, std::string("1.6.8.0"), "");
    gui_test::RunModal(again, [&] {
        EXPECT_EQ(LabelOf(&again, "IDC_STATIC_VERSION"), "Version 1.6.8.0 (最新です)");
        TickNextStart(again);
        gui_test::ClickButton(again.FindWindow(wxID_OK));
    });
    for (const char* name : {"SkipMonth", "StartDate", "SkipServerVer"})
        EXPECT_EQ(ReadRegString(kKey, name), "") << name;
    ReadProfile([](const IniFile& profile) { EXPECT_EQ(profile.GetString(kKey, "SkipMonth", "<none>"), "<none>"); });
}

TEST_F(AboutDlgTest, WithTheNoticeDueAtTheNextStartTheBoxIsTickedAndLocked)
{
    // No notice values are written beforehand, which makes the notice due at the next start.
    // Without a latest version the label carries no standing.
    CAboutDlg dialog(nullptr, std::nullopt, "");
    gui_test::RunModal(dialog, [&] {
        EXPECT_EQ(LabelOf(&dialog, "IDC_STATIC_VERSION"), "Version 1.6.8.0");
        EXPECT_EQ(LabelOf(&dialog, "IDC_STATIC_CHECK_TIMING"), "次回起動時");
        auto* nextStart = gui_test::Find<wxCheckBox>(&dialog, "IDC_CHECK_NEXT_START");
        EXPECT_TRUE(nextStart->GetValue());
        EXPECT_FALSE(nextStart->IsEnabled());
        gui_test::ClickButton(dialog.FindWindow(wxID_OK));
    });
}

// The box has no Cancel button: Escape, typed on the keyboard, closes it without what OK does (the notice
// at the next start, ticked).
TEST_F(AboutDlgTest, EscapeClosesTheBoxWithoutItsOk)
{
    WriteRegString(kKey, "SkipMonth", "2");
    CAboutDlg dialog(nullptr, std::string("1.6.8.0"), "");
    const int result = gui_test::RunModal(dialog, [&] {
        // Ticked so that the two ways of closing differ: OK would now erase SkipMonth, so the "2"
        // read at the end shows that OK did not run.
        TickNextStart(dialog);
        gui_test::DisplayKeyboard keyboard(&dialog);
        keyboard.Type({"Escape"});
        // The key travels through the display and arrives later, so the callback waits until the
        // dialog has stopped being modal.
        EXPECT_TRUE(gui_test::WaitFor([&] { return !dialog.IsModal(); }));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(ReadRegString(kKey, "SkipMonth"), "2");
}

TEST(SchoolNameDlg, OkStoresTheNameAndWritesTheSettingsFile)
{
    gui_test::TempDir dir;
    IniFile ini;
    // The folder is new and holds no such file yet; loading still ties the settings to this path,
    // where OK later writes them.
    ini.Load(dir.Folder() + "Tavorin.ini");
    RecordingDocShell shell;
    // The shell is given the address of ini, which is declared first and therefore outlives it.
    shell.SetSettingFiles(&ini, nullptr);
    EXPECT_EQ(ReadSchoolName(), "");

    CSchoolNameDlg dialog(nullptr);
    gui_test::RunModal(dialog, [&] {
        auto* edit = gui_test::Find<wxTextCtrl>(&dialog, "IDC_EDIT_SCHOOL_NAME");
        EXPECT_TRUE(edit->IsEmpty());
        edit->SelectAll();
        // The spaces around the name are typed on purpose: the stored name is expected without
        // them.
        gui_test::TypeText(edit, " 市立第一中学校 ");
        gui_test::ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(ReadSchoolName(), "市立第一中学校");
    // A second IniFile reads from the disk, so a name held only in memory would not pass.
    IniFile written;
    written.Load(dir.Folder() + "Tavorin.ini");
    EXPECT_EQ(written.GetString("Setting", "SchoolName", ""), "市立第一中学校");

    // Cancel keeps what was there.
    CSchoolNameDlg cancelled(nullptr);
    gui_test::RunModal(cancelled, [&] {
        EXPECT_EQ(gui_test::Find<wxTextCtrl>(&cancelled, "IDC_EDIT_SCHOOL_NAME")->GetValue().utf8_string(),
                  "市立第一中学校");
        gui_test::TypeText(gui_test::Find<wxTextCtrl>(&cancelled, "IDC_EDIT_SCHOOL_NAME"), "別の名前");
        gui_test::ClickButton(cancelled.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(ReadSchoolName(), "市立第一中学校");
}

} // namespace
