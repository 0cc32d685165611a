/*
 * Builds a menu item for labels with no key, one key and two, and checks what the user sees apart
 * from what the toolkit acts on. The recorder in each round starts before the menu exists, so
 * anything logged while the label is parsed fails that case.
 */
#include "MenuItemTexts.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps what the toolkit logs while it lives.
class LogRecorder : public wxLog {
public:
    LogRecorder() : m_previous(wxLog::SetActiveTarget(this)) {}
    // Puts the earlier target back even when a failed ASSERT leaves the test early.
    ~LogRecorder() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> lines;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { lines.push_back(text.utf8_string()); }

private:
    wxLog* m_previous;
};

TEST(MenuItemTextsTest, SeveralKeysShowAsWrittenWhileTheFirstStaysTheAccelerator)
{
    struct Case {
        const char* label;
        const char* shownKeys;
        int accelFlags;
        int accelKey;
    };
    const Case cases[] = {
        {"切り取り(&T)\tCtrl+X,Del", "Ctrl+X,Del", wxACCEL_CTRL, 'X'},
        {"削除(&X)\tCtrl+X,Del", "Ctrl+X,Del", wxACCEL_CTRL, 'X'},
        // One key is the toolkit's own to show.
        {"コピー(&C)\tCtrl+C", "", wxACCEL_CTRL, 'C'},
        {"編集(&E)", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogRecorder log;
        wxMenu menu;
        wxMenuItem* item = AppendWithKeys(&menu, 1000, c.label, "説明");
        // The message is evaluated only on failure, so front() never meets an empty vector.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        EXPECT_EQ(ShownMenuKeys(item), c.shownKeys);
        EXPECT_EQ(item->GetHelp().utf8_string(), "説明");
        const std::string label = c.label;
        // The plain name ends before the mnemonic: 切り取り(&T) gives 切り取り.
        EXPECT_EQ(item->GetItemLabelText().utf8_string(), label.substr(0, label.find('(')));
        // GetAccel gives the caller a new entry to delete, or null without a key.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (c.accelKey == 0) {
            EXPECT_FALSE(accel);
        } else {
            ASSERT_TRUE(accel);
            EXPECT_EQ(accel->GetFlags(), c.accelFlags);
            EXPECT_EQ(accel->GetKeyCode(), c.accelKey);
        }
    }
}

} // namespace
