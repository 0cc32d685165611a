/*
 * Checks the import confirmation dialog in two ways: built directly with fixed texts, and opened
 * by the writer of imported lessons when a slot is already taken. In the second case ConfirmAnswer
 * registers itself as a modal dialog hook, recognises the dialog as it opens and queues the answer
 * for its modal loop, so SetImportedHours returns only after the question is settled. The tests
 * then compare the slot and the remembered answer with what was chosen.
 */
#include "DialogTestFixture.h"
#include "DocEditTestSupport.h"
#include "DocImportExport.h"
#include "ImportPatternConfirmDlg.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

using namespace gui_test;
using namespace edittest;

namespace {

// How the user ends the question.
enum class End { Yes, No, Escape };

// While it lives, the next confirmation that opens is answered from inside its loop: what it showed
// is kept, the remember box is set as told and the dialog ended as told.
class ConfirmAnswer : public wxModalDialogHook {
public:
    ConfirmAnswer(bool remember, End end) : m_remember(remember), m_end(end) { Register(); }
    ~ConfirmAnswer() override { Unregister(); }

    std::string title;
    std::string message;
    bool shown = false;

protected:
    // Runs before the modal loop starts, so the answer cannot be given here; CallAfter leaves it
    // to the loop. Returning wxID_NONE lets the dialog open normally, while another value would
    // become the result of ShowModal without opening it.
    int Enter(wxDialog* dialog) override
    {
        // One object answers one confirmation; a second one, or a dialog of another class, passes
        // through untouched.
        if (shown || !dynamic_cast<CImportPatternConfirmDlg*>(dialog))
            return wxID_NONE;
        shown = true;
        // The queued call writes to this object, which must therefore outlive the modal loop.
        dialog->CallAfter([this, dialog] {
            WaitFor([dialog] { return dialog->IsModal(); });
            title = Find<wxTextCtrl>(dialog, "IDC_EDIT_TITLE")->GetValue().utf8_string();
            message = Find<wxTextCtrl>(dialog, "IDC_EDIT_MESSAGE")->GetValue().utf8_string();
            auto* box = Find<wxCheckBox>(dialog, "IDC_CHECK_REMEMBER");
            // The box has to start clear because the click toggles it: a box already ticked would
            // end up unticked.
            EXPECT_FALSE(box->GetValue());
            if (m_remember)
                ClickButton(box);
            switch (m_end) {
            case End::Yes: ClickButton(dialog->FindWindow(wxID_OK)); break;
            case End::No: ClickButton(dialog->FindWindow(wxID_CANCEL)); break;
            case End::Escape: PressKey(box, WXK_ESCAPE); break;
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    bool m_remember;
    End m_end;
};

TEST(ImportPatternConfirmDlgTest, ShowsTheQuestionWithYesAsDefault)
{
    CImportPatternConfirmDlg dialog(nullptr, "2024/04/01(月) 第01週 の1時間目 [佐藤先生]",
                                    "すでに[1-2英語佐藤]が\r\n[1-1国語佐藤]を");
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.GetTitle().utf8_string(), "取り込み方の確認");
        EXPECT_EQ(Find<wxTextCtrl>(&dialog, "IDC_EDIT_TITLE")->GetValue().utf8_string(),
                  "2024/04/01(月) 第01週 の1時間目 [佐藤先生]");
        EXPECT_FALSE(Find<wxTextCtrl>(&dialog, "IDC_EDIT_TITLE")->IsEditable());
        // The message went in with "\r\n" and is read back from the control with a bare "\n".
        EXPECT_EQ(Find<wxTextCtrl>(&dialog, "IDC_EDIT_MESSAGE")->GetValue().utf8_string(),
                  "すでに[1-2英語佐藤]が\n[1-1国語佐藤]を");
        EXPECT_EQ(dialog.GetDefaultItem(), dialog.FindWindow(wxID_OK));
        EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel().utf8_string(), "はい(&Y)");
        EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), "いいえ(&N)");
        EXPECT_EQ(Find<wxCheckBox>(&dialog, "IDC_CHECK_REMEMBER")->GetLabel().utf8_string(),
                  "以後同じように処理する。(&R)");
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_FALSE(dialog.IsRemember());
}

// The question reached through the writer of imported lessons with the dialog installed as the
// document's hook: the answer decides the slot, and the ticked box is remembered for both answers.
class ImportConfirmThroughWriterTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        shell.Dialogs().confirmImport = ConfirmImportWithDialog;
        grid.assign(doc.GetTeacherList()->GetCount(), CellRow(4));
    }

    CellGrid grid;
};

TEST_F(ImportConfirmThroughWriterTest, TheRememberBoxCountsForBothAnswers)
{
    // The last field is the expected overwriteAnswer: 1 for a remembered Yes, 0 for a remembered
    // No or Escape, -1 when the box stayed clear.
    struct Case {
        bool remember;
        End end;
        const char* slot;
        int remembered;
    };
    const Case cases[] = {
        {true, End::Yes, "1-1国語佐藤", 1},
        {true, End::No, "1-2英語佐藤", 0},
        {true, End::Escape, "1-2英語佐藤", 0},
        {false, End::Yes, "1-1国語佐藤", -1},
        {false, End::No, "1-2英語佐藤", -1},
        {false, End::Escape, "1-2英語佐藤", -1},
    };
    // The matrix holds the lesson to be written and the grid the one already there, so Yes puts
    // 1-1国語佐藤 into the slot and No leaves 1-2英語佐藤.
    doc.GetTeacherScheduleMatrix(0)->DoSetCell(CPoint(0, 0), MakeLesson(doc, "佐藤", "1-1", "国語"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slot) + (c.remember ? " remembered" : "") + " " +
                     std::to_string(static_cast<int>(c.end)));
        // Filled anew on each pass, since a Yes in an earlier one has replaced the slot.
        grid[0][0] = MakeLesson(doc, "佐藤", "1-2", "英語");
        int doubleAnswer = -1;
        int overwriteAnswer = -1;
        ConfirmAnswer answer(c.remember, c.end);
        DocImportExport(doc).SetImportedHours(0, 0, grid, 0, doubleAnswer, overwriteAnswer);
        ASSERT_TRUE(answer.shown);
        EXPECT_NE(answer.title.find("[佐藤先生]"), std::string::npos) << answer.title;
        EXPECT_EQ(answer.message,
                  "すでに[1-2英語佐藤]が書き込まれているところに\n[1-1国語佐藤]を書き込もうとしていますが、よいですか？");
        // An empty slot reads as "", so a lost lesson fails the comparison instead of
        // dereferencing null.
        EXPECT_EQ(grid[0][0] ? grid[0][0]->GetName() : "", c.slot);
        EXPECT_EQ(overwriteAnswer, c.remembered);
        EXPECT_EQ(doubleAnswer, -1);
    }
}

} // namespace
