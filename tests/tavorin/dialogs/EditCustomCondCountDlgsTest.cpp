/*
 * Drives three condition dialogs with simulated clicks and compares what the controls show, what
 * the working condition holds and what ends up in the document. A test builds a dialog and hands
 * RunModal a lambda that acts while the dialog is open. Tests that look only at the working
 * condition leave through EndModal(wxID_CANCEL); those that check the document's list press OK and
 * read it after RunModal has returned. To edit a stored condition, m_srcCondition and m_index are
 * set before RunModal; without them the dialog starts a new condition.
 */
#include "EditCustomCondTestSupport.h"

#include "CellPropTestSupport.h"

#include "EditCustomCondMaxNumDlg.h"
#include "EditCustomCondPinpointDlg.h"
#include "EditCustomCondSameNumDlg.h"

#include <functional>
#include <memory>

using namespace gui_test;
using namespace condtest;

// The maximum-count, specific-cell and same-hour dialogs.

namespace {

// Adds readers that give control text as UTF-8, so it can be compared directly with the Japanese
// literals in the tests.
class CountDlgsTest : public CondDlgTest {
protected:
    static std::string Selected(wxWindow* dialog, const char* name)
    {
        return Combo(dialog, name)->GetStringSelection().utf8_string();
    }
    static std::string Text(wxWindow* dialog, const char* name)
    {
        return Find<wxTextCtrl>(dialog, name)->GetValue().utf8_string();
    }
    // Gives the dialog's own working condition as its concrete type. The cast is unchecked, so
    // Condition has to be the class that this dialog edits. The result refers into m_workCondition
    // and must not be used once the dialog is gone.
    template <class Condition>
    static Condition& Work(CEditCustomCondDlgBase& dialog)
    {
        return static_cast<Condition&>(*dialog.m_workCondition);
    }
};

// Lets one test loop over the kinds. Every kind other than the two named cases falls through to
// the pinpoint dialog, so another kind would need its own case here.
std::unique_ptr<CEditCustomCondDlgBase> MakeDialog(int kind)
{
    switch (kind) {
    case WARNING_KIND_MAX_NUM: return std::make_unique<CEditCustomCondMaxNumDlg>(nullptr);
    case WARNING_KIND_SAME_HOUR: return std::make_unique<CEditCustomCondSameNumDlg>(nullptr);
    default: return std::make_unique<CEditCustomCondPinpointDlg>(nullptr);
    }
}

// Each dialog gets its own block, so it is destroyed before the next one is built. The defaults
// restrict nothing: no subject, class or teacher is picked, and the summaries use their "all"
// wording.
TEST_F(CountDlgsTest, ANewConditionOpensWithItsKindsDefaults)
{
    {
        CEditCustomCondMaxNumDlg dialog(nullptr);
        RunModal(dialog, [&] {
            EXPECT_EQ(Text(&dialog, "IDC_EDIT_TITLE"), "回数警告");
            EXPECT_EQ(Selected(&dialog, "IDC_COMBO_TEACHER_OR_ROOM"), "先生");
            EXPECT_TRUE(Shown(&dialog, "IDC_LIST_TEACHER"));
            EXPECT_FALSE(Shown(&dialog, "IDC_LIST_ROOM"));
            EXPECT_FALSE(Shown(&dialog, "IDC_LIST_YEAR"));
            EXPECT_EQ(Selected(&dialog, "IDC_COMBO_SUBJECT_COND"), "それぞれ");
            EXPECT_EQ(Selected(&dialog, "IDC_COMBO_TERM"), "午前に連続");
            EXPECT_EQ(Selected(&dialog, "IDC_COMBO_COUNT"), "1");
            EXPECT_EQ(Combo(&dialog, "IDC_COMBO_COUNT")->GetCount(), 30u); // 6 periods x 5
            // All seven days start out checked, and the day text then reads as every day instead
            // of listing them.
            EXPECT_EQ(Checked(&dialog, "IDC_LIST_WEEK").size(), 7u);
            EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_DAY_HOUR"), "全日");
            // The kinds are told apart by brackets: teachers in [ ], classes and years in ( ),
            // subjects in < >. An empty choice is written as "all" of its kind.
            EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "[全先生]\r\n<全教科>");
            EXPECT_TRUE(OkEnabled(&dialog));
            dialog.EndModal(wxID_CANCEL);
        });
    }
    {
        CEditCustomCondSameNumDlg dialog(nullptr);
        RunModal(dialog, [&] {
            EXPECT_EQ(Text(&dialog, "IDC_EDIT_TITLE"), "同時コマ数警告");
            EXPECT_EQ(Selected(&dialog, "IDC_COMBO_ROOM_YEAR_SRC"), "クラス");
            EXPECT_TRUE(Shown(&dialog, "IDC_LIST_ROOM_SRC"));
            EXPECT_FALSE(Shown(&dialog, "IDC_LIST_ROOM_YEAR_SRC"));
            EXPECT_EQ(Selected(&dialog, "IDC_COMBO_SUBJECT_COND"), "それぞれ");
            EXPECT_EQ(Selected(&dialog, "IDC_COMBO_CLASS_COND"), "それぞれ");
            EXPECT_EQ(Selected(&dialog, "IDC_COMBO_COUNT"), "1");
            EXPECT_EQ(Combo(&dialog, "IDC_COMBO_COUNT")->GetCount(), 20u);
            // Periods are counted from 0, so the six periods of the default school are the items 0
            // to 5.
            EXPECT_EQ(Checked(&dialog, "IDC_LIST_HOUR"), (std::vector<int>{0, 1, 2, 3, 4, 5}));
            EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_DAY_HOUR"), "全日の全時間");
            EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "(全クラス)それぞれの\r\n<全教科>それぞれ");
            // The same summary in two forms: GetSummaryText has CR LF between the lines, while the
            // text read from the control has a bare LF.
            EXPECT_EQ(Text(&dialog, "IDC_EDIT_SUMMARY"), "(全クラス)それぞれの\n<全教科>それぞれ");
            EXPECT_TRUE(OkEnabled(&dialog));
            dialog.EndModal(wxID_CANCEL);
        });
    }
    {
        CEditCustomCondPinpointDlg dialog(nullptr);
        RunModal(dialog, [&] {
            EXPECT_EQ(Text(&dialog, "IDC_EDIT_TITLE"), "特定コマ警告");
            EXPECT_EQ(Selected(&dialog, "IDC_COMBO_ROOM_YEAR"), "クラス");
            EXPECT_TRUE(Shown(&dialog, "IDC_LIST_ROOM"));
            EXPECT_FALSE(Shown(&dialog, "IDC_LIST_ROOM_YEAR"));
            EXPECT_EQ(Checked(&dialog, "IDC_LIST_HOUR").size(), 6u);
            // This summary puts subjects first, then classes, then teachers, unlike the
            // maximum-count dialog, which begins with its targets.
            EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "<全教科>\r\n(全クラス)\r\n[全先生]");
            EXPECT_TRUE(OkEnabled(&dialog));
            dialog.EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(CountDlgsTest, MaxNumControlsWriteTheirFields)
{
    CEditCustomCondMaxNumDlg dialog(nullptr);
    RunModal(dialog, [&] {
        // Taken once and read after every click, which works only as long as the dialog changes
        // this object in place and does not swap it for another.
        auto& work = Work<WarningConditionMaxNum>(dialog);
        ClickCheck(&dialog, "IDC_LIST_TEACHER", 1);
        EXPECT_EQ(Names(work.m_targets), std::vector<std::string>{"鈴木"});
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "[鈴木]\r\n<全教科>");

        // Another target kind: its list shows and the targets become its checks, none yet.
        Choose(&dialog, "IDC_COMBO_TEACHER_OR_ROOM", 1);
        EXPECT_TRUE(Shown(&dialog, "IDC_LIST_ROOM"));
        EXPECT_FALSE(Shown(&dialog, "IDC_LIST_TEACHER"));
        // The class list takes the teacher list's place, so being visible is not enough: it must
        // also have been given the same height as the subject list beside it.
        EXPECT_EQ(List(&dialog, "IDC_LIST_ROOM")->GetSize().y, List(&dialog, "IDC_LIST_SUBJECT")->GetSize().y);
        EXPECT_EQ(work.m_selector, 1);
        EXPECT_TRUE(work.m_targets.empty());
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "(全クラス)\r\n<全教科>");
        ClickCheck(&dialog, "IDC_LIST_ROOM", 2);
        // The school has one class per year, listed 1-1, 2-1, 3-1, so item 2 is 3-1.
        EXPECT_EQ(Names(work.m_targets), std::vector<std::string>{"3-1"});
        // Clearing has to reach both sides: the check marks in the list that is now shown and the
        // targets stored in the condition.
        Click(&dialog, "IDC_BUTTON_TEACHER_ROOM_CLEAR");
        EXPECT_TRUE(Checked(&dialog, "IDC_LIST_ROOM").empty());
        EXPECT_TRUE(work.m_targets.empty());
        Choose(&dialog, "IDC_COMBO_TEACHER_OR_ROOM", 2);
        EXPECT_TRUE(Shown(&dialog, "IDC_LIST_YEAR"));
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "(全学年)\r\n<全教科>");

        ClickCheck(&dialog, "IDC_LIST_SUBJECT", 0);
        ClickCheck(&dialog, "IDC_LIST_SUBJECT", 1);
        EXPECT_EQ(Names(work.m_subjects), (std::vector<std::string>{"国語", "数学"}));
        // Several names share one pair of brackets, separated by a comma without a space.
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "(全学年)\r\n<国語,数学>");
        Click(&dialog, "IDC_BUTTON_SUBJECT_CLEAR");
        EXPECT_TRUE(work.m_subjects.empty());

        // The choices map by position: subject entry 1 sets m_anySubject, and term entry 6 is the
        // weekly sum. The counts start at 1, so entry 29, the last of the 30, stores a threshold
        // of 30.
        Choose(&dialog, "IDC_COMBO_SUBJECT_COND", 1);
        Choose(&dialog, "IDC_COMBO_TERM", 6);
        Choose(&dialog, "IDC_COMBO_COUNT", 29);
        Click(&dialog, "IDC_BUTTON_DAY_WEEKDAY");
        EXPECT_TRUE(work.m_anySubject);
        EXPECT_EQ(work.m_countMode, WarningConditionMaxNum::MODE_WEEK_SUM);
        EXPECT_EQ(work.m_threshold, 30);
        // Days are stored as numbers from 1, and the weekday button leaves 1 to 5.
        EXPECT_EQ(work.GetDays(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_DAY_HOUR"), "平日");
        dialog.EndModal(wxID_CANCEL);
    });
}

// Follows the day, hour and list buttons of one dialog in sequence; each step starts from the
// state that the one before it left.
TEST_F(CountDlgsTest, PinpointClearButtonsEmptyTheirListsAndShowTheAllTexts)
{
    CEditCustomCondPinpointDlg dialog(nullptr);
    RunModal(dialog, [&] {
        auto& work = Work<WarningConditionPinpoint>(dialog);
        Click(&dialog, "IDC_BUTTON_DAY_WEEKDAY");
        Click(&dialog, "IDC_BUTTON_HOUR_AM");
        // The morning is the first four periods, 0 to 3. The afternoon button below replaces this
        // choice instead of adding to it, which leaves 4 and 5.
        EXPECT_EQ(work.GetPeriods(), (std::vector<std::int32_t>{0, 1, 2, 3}));
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_DAY_HOUR"), "平日の午前");
        Click(&dialog, "IDC_BUTTON_HOUR_PM");
        EXPECT_EQ(work.GetPeriods(), (std::vector<std::int32_t>{4, 5}));
        Click(&dialog, "IDC_BUTTON_DAY_CLEAR");
        Click(&dialog, "IDC_BUTTON_HOUR_CLEAR");
        // The list and the condition differ on purpose here: nothing is checked, yet the condition
        // stores all seven days and all six periods. An empty choice means no restriction, so the
        // summary returns to the "all" text.
        EXPECT_TRUE(Checked(&dialog, "IDC_LIST_WEEK").empty());
        EXPECT_EQ(work.GetDays(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(work.GetPeriods(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_DAY_HOUR"), "全日の全時間");

        ClickCheck(&dialog, "IDC_LIST_SUBJECT", 2);
        ClickCheck(&dialog, "IDC_LIST_ROOM", 0);
        ClickCheck(&dialog, "IDC_LIST_TEACHER", 2);
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "<英語>\r\n(1-1)\r\n[高橋]");
        // Changing from classes to years drops the class 1-1 picked above, because the targets
        // follow the list now shown, and nothing is checked in that one.
        Choose(&dialog, "IDC_COMBO_ROOM_YEAR", 1);
        EXPECT_TRUE(Shown(&dialog, "IDC_LIST_ROOM_YEAR"));
        EXPECT_FALSE(Shown(&dialog, "IDC_LIST_ROOM"));
        EXPECT_EQ(work.m_selector, 1);
        EXPECT_TRUE(work.m_targets.empty());
        ClickCheck(&dialog, "IDC_LIST_ROOM_YEAR", 0);
        EXPECT_EQ(Names(work.m_targets), std::vector<std::string>{"1年"});

        Click(&dialog, "IDC_BUTTON_SUBJECT_CLEAR");
        Click(&dialog, "IDC_BUTTON_ROOM_CLEAR");
        Click(&dialog, "IDC_BUTTON_TEACHER_CLEAR");
        EXPECT_TRUE(work.m_subjects.empty());
        EXPECT_TRUE(work.m_targets.empty());
        EXPECT_TRUE(work.m_teachers.empty());
        // The target kind outlives the clear button: m_selector still stands for years, so the
        // middle line says all years and not all classes.
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "<全教科>\r\n(全学年)\r\n[全先生]");
        dialog.EndModal(wxID_CANCEL);
    });
}

// Covers a school whose day ends with the morning. With four periods the morning button checks 0
// to 3, and the afternoon, which begins at item 4, has nothing to check. An empty hour choice is
// stored as every period, so the condition still holds 0 to 3.
TEST_F(CountDlgsTest, PmOnFourPeriodsChecksNothingAndStoresEveryPeriod)
{
    CTavorinDoc small;
    SchoolShape shape;
    shape.periods = 4;
    BuildSchool(small, shape);
    // Makes the small school the active document before the dialog is built, so the dialog shows
    // four periods instead of the fixture's six. Locals are destroyed in reverse order: the dialog
    // goes first, then the scope, then the document they use.
    ActiveDocumentScope active(small);
    CEditCustomCondSameNumDlg dialog(nullptr);
    RunModal(dialog, [&] {
        Click(&dialog, "IDC_BUTTON_HOUR_AM");
        EXPECT_EQ(Checked(&dialog, "IDC_LIST_HOUR"), (std::vector<int>{0, 1, 2, 3}));
        Click(&dialog, "IDC_BUTTON_HOUR_PM");
        EXPECT_TRUE(Checked(&dialog, "IDC_LIST_HOUR").empty());
        EXPECT_EQ(dialog.m_workCondition->GetPeriods(), (std::vector<std::int32_t>{0, 1, 2, 3}));
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(CountDlgsTest, SameHourControlsWriteTheirFieldsAndTheSentence)
{
    CEditCustomCondSameNumDlg dialog(nullptr);
    RunModal(dialog, [&] {
        auto& work = Work<WarningConditionSameHour>(dialog);
        ClickCheck(&dialog, "IDC_LIST_SUBJECT_SRC", 1);
        ClickCheck(&dialog, "IDC_LIST_ROOM_SRC", 0);
        ClickCheck(&dialog, "IDC_LIST_ROOM_SRC", 1);
        Choose(&dialog, "IDC_COMBO_CLASS_COND", 1);
        Choose(&dialog, "IDC_COMBO_SUBJECT_COND", 1);
        // The entries count from 1, so entry 19, the last of the 20, stores a limit of 20.
        Choose(&dialog, "IDC_COMBO_COUNT", 19);
        EXPECT_EQ(Names(work.m_subjects), std::vector<std::string>{"数学"});
        EXPECT_EQ(Names(work.m_targets), (std::vector<std::string>{"1-1", "2-1"}));
        EXPECT_TRUE(work.m_ignoreClass);
        EXPECT_TRUE(work.m_ignoreSubject);
        EXPECT_EQ(work.m_limit, 20);
        // Both conditions were switched to entry 1, so the sentence says "any of" where the
        // defaults say "each", once for the classes and once for the subjects.
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "(1-1,2-1)いずれかの\r\n<数学>いずれか");

        Choose(&dialog, "IDC_COMBO_ROOM_YEAR_SRC", 1);
        EXPECT_TRUE(Shown(&dialog, "IDC_LIST_ROOM_YEAR_SRC"));
        EXPECT_EQ(work.m_selector, 1);
        EXPECT_TRUE(work.m_targets.empty());
        // With all three years checked, the summary uses the "all years" wording and does not list
        // them.
        for (int i = 0; i < 3; ++i)
            ClickCheck(&dialog, "IDC_LIST_ROOM_YEAR_SRC", i);
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "(全学年)いずれかの\r\n<数学>いずれか");
        Click(&dialog, "IDC_BUTTON_ROOM_SRC_CLEAR");
        Click(&dialog, "IDC_BUTTON_SUBJECT_SRC_CLEAR");
        EXPECT_TRUE(work.m_targets.empty());
        EXPECT_TRUE(work.m_subjects.empty());
        dialog.EndModal(wxID_CANCEL);
    });
}

// Runs three dialogs in a row for each kind: the first stores an empty name, the second is stopped
// when it tries the same name again, and the third opens a condition that has a name and must find
// OK enabled before anything is changed.
TEST_F(CountDlgsTest, AnEmptyNameCanBeConfirmedOnceAndAnUnchangedNamedConditionToo)
{
    for (int kind : {WARNING_KIND_MAX_NUM, WARNING_KIND_SAME_HOUR, WARNING_KIND_PINPOINT}) {
        SCOPED_TRACE(kind);
        // Starts each kind from an empty list. A name left from the previous kind would make the
        // first dialog's empty name a repeat, and the fixed index 1 used below would be wrong.
        doc.GetWarningConditions().SetConditions({});
        auto first = MakeDialog(kind);
        EXPECT_EQ(RunModal(*first, [&] {
            Retype(first.get(), "");
            EXPECT_TRUE(OkEnabled(first.get()));
            Ok(first.get());
        }), wxID_OK);
        EXPECT_EQ(ConditionNames(), std::vector<std::string>{""});

        // Created only after the first dialog has closed, so the single box counted below belongs
        // to the second.
        MessageBoxRecorder boxes;
        auto second = MakeDialog(kind);
        EXPECT_EQ(RunModal(*second, [&] {
            Retype(second.get(), "");
            Ok(second.get());
            EXPECT_EQ(boxes.Boxes().size(), 1u);
            // The refused OK leaves the dialog open, so the test has to close it itself for
            // RunModal to return.
            second->EndModal(wxID_CANCEL);
        }), wxID_CANCEL);
        EXPECT_EQ(ConditionNames(), std::vector<std::string>{""});

        // An unchanged condition with a name: OK stays offered.
        auto third = MakeDialog(kind);
        // The unnamed condition from the first dialog is at position 0, so the one appended here
        // is at position 1, and m_index has to match it.
        third->m_srcCondition = AddCondition(kind, "named");
        third->m_index = 1;
        RunModal(*third, [&] {
            EXPECT_TRUE(OkEnabled(third.get()));
            Retype(third.get(), "");
            EXPECT_TRUE(OkEnabled(third.get())); // the name changed
            third->EndModal(wxID_CANCEL);
        });
    }
}

// The lambda never ends the dialog itself: RunModal returns wxID_OK only because Enter in the
// title field pressed OK. The condition keeps its default title and lands behind the existing one.
TEST_F(CountDlgsTest, EnterPressesOkAndTheNewConditionIsAppended)
{
    AddCondition(WARNING_KIND_ADJOIN, "A");
    CEditCustomCondMaxNumDlg dialog(nullptr);
    const int result = RunModal(dialog, [&] {
        ClickCheck(&dialog, "IDC_LIST_SUBJECT", 0);
        PressKey(Find<wxTextCtrl>(&dialog, "IDC_EDIT_TITLE"), WXK_RETURN);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(ConditionNames(), (std::vector<std::string>{"A", "回数警告"}));
    // AddCondition cleared the command history, so this one undo can only take back what the
    // dialog did. "A" has to remain.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(ConditionNames(), std::vector<std::string>{"A"});
}

// The first character is U+20BB7, outside the 16-bit range, and the message names both the
// character and its code. The ordinary form of the character is accepted afterwards in the same
// dialog, which shows that a refusal neither closes it nor blocks a second OK.
TEST_F(CountDlgsTest, ANameTheFileCannotHoldIsRefused)
{
    MessageBoxRecorder boxes;
    CEditCustomCondPinpointDlg dialog(nullptr);
    EXPECT_EQ(RunModal(dialog, [&] {
        Retype(&dialog, "𠮷田");
        Ok(&dialog);
        // Stops the lambda here if no box came up, since the next line indexes the first one.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].message, "ファイルに保存できない文字が含まれています。「𠮷」(U+20BB7)");
        EXPECT_TRUE(dialog.IsModal());
        Retype(&dialog, "吉田");
        Ok(&dialog);
    }), wxID_OK);
    EXPECT_EQ(ConditionNames(), std::vector<std::string>{"吉田"});
}

// Edits a stored condition at position 0. Each change is checked on the working condition and on
// the sample list, and the document is read only after OK.
TEST_F(CountDlgsTest, DrawTypeAndColourChangeTheConditionAndItsSample)
{
    WarningConditionPtr stored = AddCondition(WARNING_KIND_SAME_HOUR, "S");
    CEditCustomCondSameNumDlg dialog(nullptr);
    dialog.m_srcCondition = stored;
    dialog.m_index = 0;
    EXPECT_EQ(RunModal(dialog, [&] {
        CCheckListBoxEx* sample = List(&dialog, "IDC_LIST_DRAW");
        EXPECT_EQ(Combo(&dialog, "IDC_COMBO_DRAW_TYPE")->GetStringSelection().utf8_string(), "アンダーライン");
        Choose(&dialog, "IDC_COMBO_DRAW_TYPE", 2);
        EXPECT_EQ(dialog.m_workCondition->GetDrawType(), WARNING_DRAW_FRAME);
        EXPECT_EQ(sample->GetDrawBits(), std::vector<int>{WARNING_DRAW_FRAME});
        // The colour dialog is answered with Cancel although a colour was set in it, so the
        // working condition must keep the stored colour. The next click accepts the same colour.
        wxTEST_DIALOG(Click(&dialog, "IDC_BUTTON_COLOR2"), celltest::ExpectColor(0x123456, -1, wxID_CANCEL));
        EXPECT_EQ(dialog.m_workCondition->GetColor(), stored->GetColor());
        wxTEST_DIALOG(Click(&dialog, "IDC_BUTTON_COLOR2"), celltest::ExpectColor(0x123456));
        EXPECT_EQ(dialog.m_workCondition->GetColor(), 0x123456u);
        EXPECT_EQ(sample->GetBackColors(), std::vector<ColorRef>{0x123456});
        Ok(&dialog);
    }), wxID_OK);
    EXPECT_EQ(doc.GetWarningConditions().GetCondition(0)->GetColor(), 0x123456u);
    EXPECT_EQ(doc.GetWarningConditions().GetCondition(0)->GetDrawType(), WARNING_DRAW_FRAME);
}

// A stored list can name a teacher that the school does not have. The list must come through an
// edit of the days unharmed, and is rewritten only when the teacher checks themselves change.
TEST_F(CountDlgsTest, NamesThatNoLongerResolveSurviveAnEditOfAnotherPart)
{
    WarningConditionPtr stored = AddCondition(WARNING_KIND_PINPOINT, "P");
    auto& pinpoint = static_cast<WarningConditionPinpoint&>(*stored);
    // The first reference is made from the school's own teacher cell, the second from a bare name
    // that matches no teacher in the list.
    pinpoint.m_teachers = {WarningCellRef(Master(doc, CellKind::Teacher, "佐藤")), WarningCellRef(CellKind::Teacher, "退職")};
    // A separate copy, so that the state after the undo is compared with the values from before
    // the edit.
    const WarningConditionPtr before = CopyWarningCondition(stored);

    CEditCustomCondPinpointDlg dialog(nullptr);
    dialog.m_srcCondition = stored;
    dialog.m_index = 0;
    EXPECT_EQ(RunModal(dialog, [&] {
        // Only the teacher that resolves can be checked, and the summary likewise leaves the other
        // name out.
        EXPECT_EQ(Checked(&dialog, "IDC_LIST_TEACHER"), std::vector<int>{0});
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY"), "<全教科>\r\n(全クラス)\r\n[佐藤]");
        Click(&dialog, "IDC_BUTTON_DAY_WEEKDAY");
        Ok(&dialog);
    }), wxID_OK);
    auto& saved = static_cast<WarningConditionPinpoint&>(*doc.GetWarningConditions().GetCondition(0));
    EXPECT_EQ(saved.GetDays(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Names(saved.m_teachers), (std::vector<std::string>{"佐藤", "退職"}));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.GetWarningConditions().GetCondition(0)->IsSameCondition(before.get()));

    // Changing the teachers' checks replaces the list with what is checked.
    CEditCustomCondPinpointDlg again(nullptr);
    // Read from the document again, because the OK and the undo in between have been at work on
    // its list.
    again.m_srcCondition = doc.GetWarningConditions().GetCondition(0);
    again.m_index = 0;
    EXPECT_EQ(RunModal(again, [&] {
        // Teacher 0 is still checked and teacher 1 joins it. The stored list is then built from
        // these two checks, so the unresolved name disappears.
        ClickCheck(&again, "IDC_LIST_TEACHER", 1);
        Ok(&again);
    }), wxID_OK);
    auto& replaced = static_cast<WarningConditionPinpoint&>(*doc.GetWarningConditions().GetCondition(0));
    EXPECT_EQ(Names(replaced.m_teachers), (std::vector<std::string>{"佐藤", "鈴木"}));
}

} // namespace
