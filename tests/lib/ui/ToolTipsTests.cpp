/*
 * Tests how a dialog gets its tips: texts are read from a file by section and key, their variables
 * are replaced, and tips already set follow values published later. SetUp writes the file and
 * points the static s_toolTipFile at it before the dialog is made; TearDown clears that path
 * again, as all dialogs share it. Values published through SetVariables outlast a test, which is
 * why the variable names carry a run number.
 */
#include "GuiHarness.h"

#include "DialogBase.h"

#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <gtest/gtest.h>


using namespace gui_test;

namespace {

class TipTestDlg : public CDialogBase {
public:
    TipTestDlg() : CDialogBase("IDD_TEST_SETTINGS", nullptr) {}
};

std::string TipOf(wxWindow* parent, const char* name)
{
    wxWindow* control = parent->FindWindow(XRCID(name));
    return control && control->GetToolTip() ? control->GetToolTipText().utf8_string() : "<none>";
}

class ToolTipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolTipsBase::s_toolTipFile = (m_folder.Path() / "TavorinTooltip.ini").string();
        // Published values last for the run: each test has names of its own.
        static int run = 0;
        const std::string token = std::to_string(++run);
        m_event = "$テスト行事" + token + "$";
        m_first = "$テスト甲" + token + "$";
        m_second = "$テスト乙" + token + "$";
        // The doubled backslashes put a backslash and a letter into the file, not a line break;
        // turning them into breaks is left to the code under test.
        WriteFile(ToolTipsBase::s_toolTipFile,
                  "; tips of the test dialog\n"
                  "[idd_test_settings]\n"
                  "IDC_EDIT_NAME=一行目\\n二行目\\r\\n三行目\n"
                  "IDC_CHECK_SHOW=" + m_event + "を表示する\n"
                  "wxID_OK=" + m_first + "と" + m_second + "\n");
        m_dialog = new TipTestDlg;
    }
    void TearDown() override
    {
        m_dialog->Destroy();
        Pump();
        ToolTipsBase::s_toolTipFile.clear();
    }

    TempDir m_folder;
    TipTestDlg* m_dialog = nullptr;
    std::string m_event;
    std::string m_first;
    std::string m_second;
};

} // namespace

TEST_F(ToolTipsTest, TipComesFromTheFileWithLineBreaks)
{
    // The section is in small letters in the file and in capitals here, the key the other way
    // round, so both must be found regardless of case. "\r\n" in the file ends up as a single line
    // break.
    EXPECT_TRUE(m_dialog->AddToolTip("IDD_TEST_SETTINGS", XRCID("IDC_EDIT_NAME"), "idc_edit_name"));
    EXPECT_EQ(TipOf(m_dialog, "IDC_EDIT_NAME"), "一行目\n二行目\n三行目");
}

TEST_F(ToolTipsTest, MissingTextsGiveNoTip)
{
    // Each of the three calls misses one thing: the section, the key, then the control.
    EXPECT_FALSE(m_dialog->AddToolTip("IDD_OTHER_DLG", XRCID("IDC_EDIT_NAME"), "IDC_EDIT_NAME"));
    EXPECT_FALSE(m_dialog->AddToolTip("IDD_TEST_SETTINGS", XRCID("IDC_EDIT_NAME"), "IDC_NONE"));
    EXPECT_FALSE(m_dialog->AddToolTip("IDD_TEST_SETTINGS", XRCID("IDC_NOT_IN_DIALOG"), "IDC_EDIT_NAME"));
    EXPECT_EQ(TipOf(m_dialog, "IDC_EDIT_NAME"), "<none>");

    // A new dialog is made after the path changes, so no text read earlier for the first one can
    // answer.
    ToolTipsBase::s_toolTipFile = (m_folder.Path() / "missing.ini").string();
    TipTestDlg other;
    EXPECT_FALSE(other.AddToolTip("IDD_TEST_SETTINGS", XRCID("IDC_EDIT_NAME"), "IDC_EDIT_NAME"));
}

TEST_F(ToolTipsTest, VariableTipFollowsEveryPublishedValue)
{
    ToolTipsBase::SetVariables({{m_event, "校内行事"}});
    ASSERT_TRUE(m_dialog->AddToolTip("IDD_TEST_SETTINGS", XRCID("IDC_CHECK_SHOW"), "IDC_CHECK_SHOW"));
    EXPECT_EQ(TipOf(m_dialog, "IDC_CHECK_SHOW"), "校内行事を表示する");

    m_dialog->Show();
    Pump();
    ToolTipsBase::SetVariables({{m_event, "学校行事"}});
    EXPECT_EQ(TipOf(m_dialog, "IDC_CHECK_SHOW"), "学校行事を表示する");
    // After the first replacement the shown tip no longer holds the variable's name, so each new
    // value has to be put into the text as it came from the file.
    ToolTipsBase::SetVariables({{m_event, "行事"}});
    EXPECT_EQ(TipOf(m_dialog, "IDC_CHECK_SHOW"), "行事を表示する");
    m_dialog->Hide();
}

TEST_F(ToolTipsTest, TipWithAnUnpublishedVariableGetsItsValueLater)
{
    ASSERT_TRUE(m_dialog->AddToolTip("IDD_TEST_SETTINGS", wxID_OK, "wxID_OK"));
    EXPECT_EQ(TipOf(m_dialog, "wxID_OK"), m_first + "と" + m_second);
    ToolTipsBase::SetVariables({{m_first, "一"}});
    EXPECT_EQ(TipOf(m_dialog, "wxID_OK"), "一と" + m_second);
    // Only the second name is published here and 一 stays in the tip: publishing adds to the
    // earlier values instead of replacing them all.
    ToolTipsBase::SetVariables({{m_second, "二"}});
    EXPECT_EQ(TipOf(m_dialog, "wxID_OK"), "一と二");
}

TEST_F(ToolTipsTest, OwnTextReplacesAndEmptyTextRemovesTheTip)
{
    // A text given directly uses the same written "\n" as the file.
    m_dialog->SetToolTip(XRCID("IDC_EDIT_NAME"), "名前\\nを入力");
    EXPECT_EQ(TipOf(m_dialog, "IDC_EDIT_NAME"), "名前\nを入力");
    m_dialog->SetToolTip(XRCID("IDC_EDIT_NAME"), "");
    EXPECT_EQ(TipOf(m_dialog, "IDC_EDIT_NAME"), "<none>");
}
