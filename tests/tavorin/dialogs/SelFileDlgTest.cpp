/*
 * Opens the start dialog modally and checks which buttons it offers, which choice each one
 * answers, and how its layout follows a resize. Most tests hand RunModal a lambda that runs while
 * the dialog is open and must bring it to an end, by a button, a key or EndModal. The last test
 * calls ChooseStartWithDialog, which creates its dialog itself, so a modal hook does the clicking
 * there.
 */
#include "DialogTestFixture.h"

#include "ResizeLayout.h"
#include "SelFileDlg.h"

#include <wx/button.h>

using namespace gui_test;

namespace {

class SelFileDlgTest : public DialogTest {
protected:
    // Every opening starts at the layout's own size.
    void SetUp() override
    {
        DialogTest::SetUp();
        // The placements are static and outlive a dialog, so a size left by one test would
        // otherwise shift the widths measured in the next.
        ResizeLayout::s_lastPlacements.clear();
    }
};

// Builds distinct short paths: Paths(2) gives "/学校/2020.tavo" and "/学校/2021.tavo". A count of zero
// gives an empty list.
std::vector<std::string> Paths(size_t count)
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < count; ++i)
        paths.push_back("/学校/" + std::to_string(2020 + i) + ".tavo");
    return paths;
}

TEST_F(SelFileDlgTest, OnlyTheRecentEntriesGivenShowAsEnabledButtonsCaptionedWithTheirPaths)
{
    for (size_t count = 0; count <= 4; ++count) {
        CSelFileDlg dialog(nullptr, Paths(count), false);
        RunModal(dialog, [&] {
            for (int i = 0; i < CSelFileDlg::kRecentCount; ++i) {
                wxButton* button = dialog.RecentButton(i);
                // With two paths, buttons 0 and 1 are offered and the later ones must be both
                // hidden and disabled.
                const bool offered = static_cast<size_t>(i) < count;
                EXPECT_EQ(button->IsShown(), offered) << count << " " << i;
                EXPECT_EQ(button->IsEnabled(), offered) << count << " " << i;
                if (offered) {
                    EXPECT_EQ(button->GetLabelText().utf8_string(), Paths(count)[static_cast<size_t>(i)]);
                }
            }
            dialog.EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(SelFileDlgTest, EachButtonAnswersItsChoiceAndCancelAnswersNothing)
{
    // Recent files answer their position counted from 1, the new year answers 0, file selection 5
    // and the old import -1.
    const std::pair<const char*, int> cases[] = {
        {"IDC_BUTTON_RECENT_FILE1", 1}, {"IDC_BUTTON_RECENT_FILE2", 2},   {"IDC_BUTTON_RECENT_FILE3", 3},
        {"IDC_BUTTON_RECENT_FILE4", 4}, {"IDC_BUTTON_NEW_YEAR", 0},       {"IDC_BUTTON_SELECT_FILE", 5},
        {"IDC_BUTTON_NEW_YEAR_OLD_XLS", -1},
    };
    for (const auto& [name, choice] : cases) {
        CSelFileDlg dialog(nullptr, Paths(4), true);
        // 99 is no button's answer, so a click that leaves the choice untouched fails.
        dialog.m_choice = 99;
        const int result = RunModal(dialog, [&] { ClickButton(dialog.FindWindow(XRCID(name))); });
        EXPECT_EQ(result, wxID_OK) << name;
        EXPECT_EQ(dialog.m_choice, choice) << name;
    }
    CSelFileDlg dialog(nullptr, Paths(2), false);
    EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog.FindWindow(wxID_CANCEL)); }), wxID_CANCEL);
}

TEST_F(SelFileDlgTest, TheOldImportButtonShowsOnlyWhenTheInstallationAllowsIt)
{
    for (const bool allowed : {false, true}) {
        CSelFileDlg dialog(nullptr, Paths(1), allowed);
        RunModal(dialog, [&] {
            EXPECT_EQ(dialog.FindWindow(XRCID("IDC_BUTTON_NEW_YEAR_OLD_XLS"))->IsShown(), allowed);
            dialog.EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(SelFileDlgTest, EnterReachesTheMostRecentFileWhichIsTheDefaultButtonAndEscapeCancels)
{
    CSelFileDlg dialog(nullptr, Paths(3), false);
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.GetDefaultItem(), dialog.RecentButton(0));
        // Not swallowed by the dialog: the native default button takes it.
        EXPECT_TRUE(PressKey(dialog.RecentButton(0), WXK_RETURN));
        // Escape is what closes this dialog, as the lambda makes no EndModal call.
        PressKey(dialog.RecentButton(0), WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(SelFileDlgTest, ALongPathIsShortenedInItsMiddleAndShowsMoreWhenTheDialogWidens)
{
    std::string path = "/home/teacher";
    for (int i = 0; i < 12; ++i)
        path += "/年度別の時間割データ" + std::to_string(i);
    path += "/2025.tavo";
    CSelFileDlg dialog(nullptr, {path}, false);
    RunModal(dialog, [&] {
        wxButton* button = dialog.RecentButton(0);
        const std::string narrow = button->GetLabelText().utf8_string();
        EXPECT_NE(narrow.find("..."), std::string::npos) << narrow;
        // "/2025.tavo" is ten ASCII bytes, so cutting ten bytes off the end cannot split a
        // Japanese character. The file name must survive the shortening whole.
        EXPECT_EQ(narrow.substr(narrow.size() - 10), "/2025.tavo");
        const int width = button->GetSize().GetWidth();
        dialog.SetSize(dialog.GetSize().GetWidth() + 300, dialog.GetSize().GetHeight());
        // The new layout may arrive through later events, so the label is read once the button has
        // really grown.
        ASSERT_TRUE(WaitFor([&] { return button->GetSize().GetWidth() >= width + 300; }));
        const std::string wide = button->GetLabelText().utf8_string();
        // Both sizes are UTF-8 byte counts; the wider button shows more of the path but still not
        // all of it.
        EXPECT_GT(wide.size(), narrow.size());
        EXPECT_NE(wide.find("..."), std::string::npos) << wide;

        EXPECT_EQ(dialog.GetMinSize(), wxSize(300, 250));
        // wxDefaultSize means that no maximum is set.
        EXPECT_EQ(dialog.GetMaxSize(), wxDefaultSize);
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(SelFileDlgTest, TheRecentButtonsStretchAndTheRightHandButtonsMoveWithTheRightEdge)
{
    CSelFileDlg dialog(nullptr, Paths(4), true);
    RunModal(dialog, [&] {
        // The rectangles are relative to the parent, so moving the dialog itself would not change
        // them.
        auto rect = [&](const char* name) { return dialog.FindWindow(XRCID(name))->GetRect(); };
        const wxRect recent = rect("IDC_BUTTON_RECENT_FILE4");
        const wxRect select = rect("IDC_BUTTON_SELECT_FILE");
        const wxRect cancel = dialog.FindWindow(wxID_CANCEL)->GetRect();
        const wxRect fixed = rect("IDC_BUTTON_NEW_YEAR");
        const wxRect group = rect("IDC_STATIC_RECENT_FILES");
        dialog.SetSize(dialog.GetSize().GetWidth() + 80, dialog.GetSize().GetHeight() + 40);
        // The stretched button serves as the signal that the resize has been laid out; the other
        // rectangles are compared after it.
        ASSERT_TRUE(WaitFor([&] { return rect("IDC_BUTTON_RECENT_FILE4").GetWidth() == recent.GetWidth() + 80; }));
        EXPECT_EQ(rect("IDC_BUTTON_RECENT_FILE4").GetPosition(), recent.GetPosition());
        // Moves 80 to the right with its size kept, and stays at its height although the dialog
        // grew by 40.
        EXPECT_EQ(rect("IDC_BUTTON_SELECT_FILE"), wxRect(select.GetPosition() + wxPoint(80, 0), select.GetSize()));
        EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetRect(),
                  wxRect(cancel.GetPosition() + wxPoint(80, 0), cancel.GetSize()));
        EXPECT_EQ(rect("IDC_BUTTON_NEW_YEAR"), fixed);
        // The group box keeps its size even though the buttons listed under it stretch.
        EXPECT_EQ(rect("IDC_STATIC_RECENT_FILES"), group);
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(SelFileDlgTest, TheHookAnswersTheChoiceOrNothing)
{
    // The hook runs its own dialog: driven from inside its loop.
    class Drive : public wxModalDialogHook {
    public:
        // Registered for the object's lifetime. The test puts each Drive in its own block, so the
        // first has gone before the second registers; otherwise both would click in the same
        // dialog.
        explicit Drive(const char* button) : m_button(button) { Register(); }
        ~Drive() override { Unregister(); }

    protected:
        int Enter(wxDialog* dialog) override
        {
            // Enter runs before the dialog's loop starts, so the click is queued and handled once
            // the loop is running.
            dialog->CallAfter([dialog, this] { ClickButton(dialog->FindWindow(XRCID(m_button))); });
            // wxID_NONE lets the dialog open normally; another value would be returned as its
            // result without showing it.
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}

    private:
        const char* m_button;
    };
    {
        Drive drive("IDC_BUTTON_RECENT_FILE2");
        EXPECT_EQ(ChooseStartWithDialog(nullptr, Paths(2), false), std::optional<int>(2));
    }
    {
        // XRCID maps the names of stock ids to the ids themselves, so this finds the Cancel
        // button.
        Drive drive("wxID_CANCEL");
        EXPECT_EQ(ChooseStartWithDialog(nullptr, Paths(2), false), std::nullopt);
    }
}

} // namespace
