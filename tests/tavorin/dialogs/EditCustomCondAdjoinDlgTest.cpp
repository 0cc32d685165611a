/*
 * Runs the dialog that edits a warning about neighbouring lessons and checks that its controls,
 * working condition, summary texts and OK button stay in step. A condition describes two cells,
 * whose controls end in _SRC and _DST, plus the days and period pairs it applies to. Each test
 * acts from inside the RunModal callback and finds controls by their ID names. Edits go to the
 * dialog's working condition; the document's list and its undo history are looked at once the
 * dialog has been confirmed or cancelled.
 */
#include "EditCustomCondTestSupport.h"

#include "EditCustomCondAdjoinDlg.h"

#include <wx/stattext.h>

#include <functional>

using namespace gui_test;
using namespace condtest;

namespace {

class AdjoinDlgTest : public CondDlgTest {
protected:
    // The working condition is held under its base type and the cast is unchecked: it holds
    // because this dialog edits adjoin conditions only. The object belongs to the dialog, so the
    // reference must not outlive it.
    WarningConditionAdjoin& Work(CEditCustomCondAdjoinDlg& dialog)
    {
        return static_cast<WarningConditionAdjoin&>(*dialog.m_workCondition);
    }
    // Caption of the second cell's class or grade list. It has to change with the kind chosen for
    // the first cell, between "クラス" and "学年".
    std::string Label(wxWindow* dialog) { return Find<wxStaticText>(dialog, "IDC_STATIC_ROOM_DST")->GetLabel().utf8_string(); }
};

TEST_F(AdjoinDlgTest, ANewConditionOpensWithTheDefaultsAndNeedsASubjectInEachCell)
{
    CEditCustomCondAdjoinDlg dialog(nullptr);
    RunModal(dialog, [&] {
        EXPECT_EQ(Find<wxTextCtrl>(&dialog, "IDC_EDIT_TITLE")->GetValue().utf8_string(), "隣接警告");
        EXPECT_EQ(Checked(&dialog, "IDC_LIST_WEEK"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
        // The entries are pairs of neighbouring periods, so six periods make five pairs, from
        // index 0 for 1～2 to index 4 for 5～6.
        EXPECT_EQ(List(&dialog, "IDC_LIST_HOUR")->GetCount(), 5u);
        EXPECT_EQ(Checked(&dialog, "IDC_LIST_HOUR"), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(Combo(&dialog, "IDC_COMBO_DIR_TYPE")->GetStringSelection().utf8_string(), "の前後が");
        EXPECT_EQ(Combo(&dialog, "IDC_COMBO_ROOM_YEAR_SRC")->GetStringSelection().utf8_string(), "クラス");
        EXPECT_TRUE(Shown(&dialog, "IDC_LIST_ROOM_SRC"));
        EXPECT_FALSE(Shown(&dialog, "IDC_LIST_ROOM_YEAR_SRC"));
        EXPECT_TRUE(Shown(&dialog, "IDC_LIST_ROOM_DST"));
        EXPECT_FALSE(Shown(&dialog, "IDC_LIST_ROOM_YEAR_DST"));
        EXPECT_EQ(Label(&dialog), "クラス");
        EXPECT_TRUE(Checked(&dialog, "IDC_LIST_SUBJECT_SRC").empty());
        EXPECT_TRUE(List(&dialog, "IDC_LIST_DRAW")->IsChecked(0));
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_DAY_HOUR"), "全日の全時間");
        // The three lines are subjects in <>, classes in () and teachers in []. No class or
        // teacher chosen means all of them, but no subject stays blank, since a subject is
        // required. For the second cell, no class chosen means the same class as in the first.
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY_SRC"), "<>\r\n(全クラス)\r\n[全先生]");
        EXPECT_EQ(dialog.GetSummaryText("IDC_EDIT_SUMMARY_DST"), "<>\r\n(←同じ)\r\n[全先生]");
        // The control holds the same text with plain \n line ends, while GetSummaryText returns it
        // with \r\n.
        EXPECT_EQ(Find<wxTextCtrl>(&dialog, "IDC_EDIT_SUMMARY_DST")->GetValue().utf8_string(), "<>\n(←同じ)\n[全先生]");
        EXPECT_FALSE(OkEnabled(&dialog));

        ClickCheck(&dialog, "IDC_LIST_SUBJECT_SRC", 0);
        // One subject is not enough: OK waits until both cells have one.
        EXPECT_FALSE(OkEnabled(&dialog));
        ClickCheck(&dialog, "IDC_LIST_SUBJECT_DST", 1);
        EXPECT_TRUE(OkEnabled(&dialog));
        // An empty title blocks OK as well, even with both subjects chosen.
        Retype(&dialog, "");
        EXPECT_FALSE(OkEnabled(&dialog));
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(doc.GetWarningConditions().GetConditions().empty());
    // A cancelled dialog leaves neither a condition nor an undo step.
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
}

TEST_F(AdjoinDlgTest, EachControlWritesItsFieldAndTheSummaries)
{
    // One row per control or group of controls: act works the controls and check reads the result,
    // both while the dialog is open. Each row gets a new dialog, so it starts from the defaults
    // and does not depend on the rows before it.
    struct Case {
        const char* what;
        std::function<void(CEditCustomCondAdjoinDlg&)> act;
        std::function<void(CEditCustomCondAdjoinDlg&)> check;
    };
    const std::vector<Case> cases = {
        {"AM checks the first three pairs",
         [](auto& d) { Click(&d, "IDC_BUTTON_HOUR_AM"); },
         [this](auto& d) {
             EXPECT_EQ(Work(d).GetPeriods(), (std::vector<std::int32_t>{0, 1, 2}));
             EXPECT_EQ(d.GetSummaryText("IDC_EDIT_DAY_HOUR"), "全日の午前");
         }},
        {"PM checks from 5～6 on",
         [](auto& d) { Click(&d, "IDC_BUTTON_HOUR_PM"); },
         [this](auto& d) {
             // Only index 4 is left. The pair at index 3, 4～5, crosses from morning to afternoon
             // and is set by neither button.
             EXPECT_EQ(Work(d).GetPeriods(), (std::vector<std::int32_t>{4}));
             EXPECT_EQ(d.GetSummaryText("IDC_EDIT_DAY_HOUR"), "全日の5～6");
         }},
        {"平日 and unchecking every pair",
         [](auto& d) {
             Click(&d, "IDC_BUTTON_DAY_WEEKDAY");
             // All five pairs start checked, so one click on each unchecks them all.
             for (int i = 0; i < 5; ++i)
                 ClickCheck(&d, "IDC_LIST_HOUR", i);
         },
         [this](auto& d) {
             EXPECT_EQ(Work(d).GetDays(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
             // An empty choice of pairs is stored as all of them, although the list shows no check
             // mark. The condition therefore never ends up without a period.
             EXPECT_EQ(Work(d).GetPeriods(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
             EXPECT_TRUE(Checked(&d, "IDC_LIST_HOUR").empty());
             EXPECT_EQ(d.GetSummaryText("IDC_EDIT_DAY_HOUR"), "平日の全時間");
         }},
        {"grades for both cells",
         [](auto& d) {
             Choose(&d, "IDC_COMBO_ROOM_YEAR_SRC", 1);
             ClickCheck(&d, "IDC_LIST_ROOM_YEAR_SRC", 1);
         },
         [this](auto& d) {
             EXPECT_TRUE(Shown(&d, "IDC_LIST_ROOM_YEAR_SRC"));
             EXPECT_FALSE(Shown(&d, "IDC_LIST_ROOM_SRC"));
             EXPECT_TRUE(Shown(&d, "IDC_LIST_ROOM_YEAR_DST"));
             EXPECT_FALSE(Shown(&d, "IDC_LIST_ROOM_DST"));
             EXPECT_EQ(Label(&d), "学年");
             // The shown list takes the whole place, as tall as its neighbours.
             EXPECT_EQ(List(&d, "IDC_LIST_ROOM_YEAR_SRC")->GetSize().y, List(&d, "IDC_LIST_SUBJECT_SRC")->GetSize().y);
             EXPECT_EQ(List(&d, "IDC_LIST_ROOM_YEAR_DST")->GetSize().y, List(&d, "IDC_LIST_SUBJECT_DST")->GetSize().y);
             // Only the first cell's combo was changed, yet both filters take the new kind: the
             // two cells always compare classes with classes or grades with grades.
             EXPECT_EQ(Work(d).m_filter1.m_targetKind, 1);
             EXPECT_EQ(Work(d).m_filter2.m_targetKind, 1);
             EXPECT_EQ(Names(Work(d).m_filter1.m_targets), std::vector<std::string>{"2年"});
             EXPECT_EQ(d.GetSummaryText("IDC_EDIT_SUMMARY_SRC"), "<>\r\n(2年)\r\n[全先生]");
             EXPECT_EQ(d.GetSummaryText("IDC_EDIT_SUMMARY_DST"), "<>\r\n(←同じ)\r\n[全先生]");
         }},
        {"every class of cell 2, then ←同じ",
         [](auto& d) {
             for (int i = 0; i < 3; ++i)
                 ClickCheck(&d, "IDC_LIST_ROOM_DST", i);
             // Checked here because the button below undoes it. Choosing every class by hand
             // differs from choosing none: it reads "全クラス", and an empty choice reads "←同じ".
             EXPECT_EQ(d.GetSummaryText("IDC_EDIT_SUMMARY_DST"), "<>\r\n(全クラス)\r\n[全先生]");
             Click(&d, "IDC_BUTTON_ROOM_DST_CLEAR");
         },
         [this](auto& d) {
             EXPECT_TRUE(Work(d).m_filter2.m_targets.empty());
             EXPECT_EQ(d.GetSummaryText("IDC_EDIT_SUMMARY_DST"), "<>\r\n(←同じ)\r\n[全先生]");
         }},
        {"subjects, teachers and their clear buttons",
         [](auto& d) {
             // Clicked in the order 2, 0 on purpose: the names are expected in list order, 国語
             // before 英語, and not in the order of the clicks.
             ClickCheck(&d, "IDC_LIST_SUBJECT_SRC", 2);
             ClickCheck(&d, "IDC_LIST_SUBJECT_SRC", 0);
             ClickCheck(&d, "IDC_LIST_TEACHER_DST", 1);
             ClickCheck(&d, "IDC_LIST_TEACHER_SRC", 0);
             Click(&d, "IDC_BUTTON_TEACHER_SRC_CLEAR");
         },
         [this](auto& d) {
             EXPECT_EQ(Names(Work(d).m_filter1.m_subjects), (std::vector<std::string>{"国語", "英語"}));
             EXPECT_TRUE(Work(d).m_filter1.m_teachers.empty());
             EXPECT_EQ(Names(Work(d).m_filter2.m_teachers), std::vector<std::string>{"鈴木"});
             EXPECT_EQ(d.GetSummaryText("IDC_EDIT_SUMMARY_SRC"), "<国語,英語>\r\n(全クラス)\r\n[全先生]");
             EXPECT_EQ(d.GetSummaryText("IDC_EDIT_SUMMARY_DST"), "<>\r\n(←同じ)\r\n[鈴木]");
             // The subject button is pressed only now, after the summary with both subjects has
             // been read.
             Click(&d, "IDC_BUTTON_SUBJECT_SRC_CLEAR");
             EXPECT_TRUE(Work(d).m_filter1.m_subjects.empty());
         }},
        {"direction and the display state",
         [](auto& d) {
             Choose(&d, "IDC_COMBO_DIR_TYPE", 0);
             ClickCheck(&d, "IDC_LIST_DRAW", 0);
         },
         [this](auto& d) {
             // The stored value is not the combo's index: the first entry, index 0, gives 1. The
             // display box starts checked, so a single click turned it off.
             EXPECT_EQ(Work(d).m_direction, 1);
             EXPECT_FALSE(Work(d).IsShow());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEditCustomCondAdjoinDlg dialog(nullptr);
        RunModal(dialog, [&] {
            c.act(dialog);
            c.check(dialog);
            dialog.EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(AdjoinDlgTest, AnUnchangedConditionCannotBeConfirmedAndTheFirstChangeEnablesOk)
{
    WarningConditionPtr stored = AddCondition(WARNING_KIND_ADJOIN, "A");
    auto& adjoin = static_cast<WarningConditionAdjoin&>(*stored);
    adjoin.m_filter1.m_subjects = Refs(CellKind::Subject, {"数学"});
    adjoin.m_filter2.m_subjects = Refs(CellKind::Subject, {"英語"});
    // Both filters get the same kind, as the dialog keeps them when the combo is used.
    adjoin.m_filter1.m_targetKind = adjoin.m_filter2.m_targetKind = 1;
    adjoin.m_filter1.m_targets = Refs(CellKind::YearType, {"3年"});
    adjoin.m_direction = 2;
    adjoin.SetPeriods({}); // every pair, as the dialog stores it
    CEditCustomCondAdjoinDlg dialog(nullptr);
    dialog.m_srcCondition = stored;
    dialog.m_index = 0;
    RunModal(dialog, [&] {
        EXPECT_EQ(Combo(&dialog, "IDC_COMBO_ROOM_YEAR_SRC")->GetSelection(), 1);
        EXPECT_EQ(Combo(&dialog, "IDC_COMBO_DIR_TYPE")->GetStringSelection().utf8_string(), "の後が");
        EXPECT_EQ(Checked(&dialog, "IDC_LIST_SUBJECT_SRC"), std::vector<int>{1});
        EXPECT_EQ(Checked(&dialog, "IDC_LIST_SUBJECT_DST"), std::vector<int>{2});
        EXPECT_EQ(Checked(&dialog, "IDC_LIST_ROOM_YEAR_SRC"), std::vector<int>{2});
        EXPECT_FALSE(OkEnabled(&dialog));
        Click(&dialog, "IDC_BUTTON_DAY_ALL"); // already all: still the same condition
        EXPECT_FALSE(OkEnabled(&dialog));
        Click(&dialog, "IDC_BUTTON_DAY_WEEKDAY");
        EXPECT_TRUE(OkEnabled(&dialog));
        // OK depends on a comparison with the source condition and not on whether something was
        // touched, so going back to all days disables it again.
        Click(&dialog, "IDC_BUTTON_DAY_ALL");
        EXPECT_FALSE(OkEnabled(&dialog));
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(AdjoinDlgTest, OkAddsOrReplacesAsOneUndoStepAndADuplicateNameKeepsTheDialogOpen)
{
    AddCondition(WARNING_KIND_MAX_NUM, "A");
    AddCondition(WARNING_KIND_MAX_NUM, "B");
    // Runs the dialog without a source condition, which makes it add one. The index is the place
    // to insert at, and -1 appends: with A and B present, 1 puts X between them.
    auto addNew = [&](int index, const std::string& name) {
        CEditCustomCondAdjoinDlg dialog(nullptr);
        dialog.m_index = index;
        return RunModal(dialog, [&] {
            Retype(&dialog, name);
            ClickCheck(&dialog, "IDC_LIST_SUBJECT_SRC", 0);
            ClickCheck(&dialog, "IDC_LIST_SUBJECT_DST", 0);
            Ok(&dialog);
        });
    };
    EXPECT_EQ(addNew(1, "X"), wxID_OK);
    EXPECT_EQ(ConditionNames(), (std::vector<std::string>{"A", "X", "B"}));
    EXPECT_EQ(addNew(-1, "Y"), wxID_OK);
    EXPECT_EQ(ConditionNames(), (std::vector<std::string>{"A", "X", "B", "Y"}));
    // The two conditions put in by AddCondition leave no undo step, so the count of 2 comes from
    // the two dialogs alone, one step each.
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 2u);
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(ConditionNames(), (std::vector<std::string>{"A", "B"}));

    {
        // Collects the message boxes raised while it is in scope, so that the refusal can be read
        // by the test.
        MessageBoxRecorder boxes;
        CEditCustomCondAdjoinDlg dialog(nullptr);
        const int result = RunModal(dialog, [&] {
            Retype(&dialog, "B");
            ClickCheck(&dialog, "IDC_LIST_SUBJECT_SRC", 0);
            ClickCheck(&dialog, "IDC_LIST_SUBJECT_DST", 0);
            Ok(&dialog);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].message, "既に同じ名前が登録済みです。名前を変更して登録してください。");
            // The refusal keeps the dialog and its choices, so only the name has to be changed
            // before OK is pressed again.
            EXPECT_TRUE(dialog.IsShown());
            EXPECT_EQ(Checked(&dialog, "IDC_LIST_SUBJECT_SRC"), std::vector<int>{0});
            Retype(&dialog, "C");
            Ok(&dialog);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(ConditionNames(), (std::vector<std::string>{"A", "B", "C"}));
    }

    // Replacing: the source stays as it was in the history.
    const WarningConditionPtr source = doc.GetWarningConditions().GetCondition(2);
    // An independent copy is needed for the comparison at the end. The source pointer refers to
    // the document's own object, and comparing with that would not reveal an edit made in place.
    const WarningConditionPtr before = CopyWarningCondition(source);
    CEditCustomCondAdjoinDlg dialog(nullptr);
    dialog.m_srcCondition = source;
    dialog.m_index = 2;
    EXPECT_EQ(RunModal(dialog, [&] {
        Click(&dialog, "IDC_BUTTON_HOUR_AM");
        Ok(&dialog);
    }), wxID_OK);
    // Keeping the name C is accepted: a condition being replaced does not count as a duplicate of
    // itself.
    EXPECT_EQ(ConditionNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(doc.GetWarningConditions().GetCondition(2)->GetPeriods(), (std::vector<std::int32_t>{0, 1, 2}));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.GetWarningConditions().GetCondition(2)->IsSameCondition(before.get()));
}

TEST_F(AdjoinDlgTest, EscapeCancelsAndLeavesTheDocumentAlone)
{
    CEditCustomCondAdjoinDlg dialog(nullptr);
    const int result = RunModal(dialog, [&] {
        ClickCheck(&dialog, "IDC_LIST_SUBJECT_SRC", 0);
        PressKey(&dialog, WXK_ESCAPE);
        // The callback returns only after Escape has ended the modal loop, as no EndModal call is
        // made here.
        WaitFor([&] { return !dialog.IsModal(); });
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(doc.GetWarningConditions().GetConditions().empty());
    EXPECT_FALSE(doc.IsModified());
    // The settings file is written on cancel too, into the test's own folder.
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "EditCustomCondAdjoinDlg"));
}

} // namespace
