/*
 * Checks how the subject dialog reads its number edits and what OK stores in the subjects. The
 * first test calls the two parsing functions directly; the others act on the controls inside
 * RunModal, then look the subjects up by name and, in several cases, verify that one undo restores
 * the Snapshot taken before. Two different limits matter: parsing holds a number within what its
 * type can take, while OK refuses a correction beyond ±99999 with a message.
 */
#include "CellPropTestSupport.h"

#include "CellMaster.h"
#include "CellPropSubjectDlg.h"
#include "MultiValueControls.h"

#include <climits>

using namespace gui_test;
using namespace celltest;

namespace {

using Flag = CCellPropSubjectDlg::Flag;

class CellPropSubjectDlgTest : public CellPropDlgTest {
protected:
    CellSubject2& Subject(const std::string& name)
    {
        return static_cast<CellSubject2&>(*Master(doc, CellKind::Subject, name));
    }

    // The targets are set before the dialog runs, in the order of names; one name gives the
    // single-subject state and several give the mixed state.
    std::unique_ptr<CCellPropSubjectDlg> Dialog(const std::vector<std::string>& names)
    {
        auto dialog = std::make_unique<CCellPropSubjectDlg>(doc.GetSubjectList());
        Target(*dialog, CellKind::Subject, names);
        return dialog;
    }

    // Finds the button by its resource name, for the plus and minus buttons that have no accessor
    // in use here.
    static void Click(wxWindow* dialog, const char* name) { ClickButton(dialog->FindWindow(XRCID(name))); }
};

// Corrections are held within the int range and limits within 0 to 255. An empty text counts as 0.
// The step is added to a correction only: "-5" with step 1 gives -4, while the same text as a
// limit gives 0.
TEST_F(CellPropSubjectDlgTest, ValuesReadFromTheEditsAreHeldWithinTheirRanges)
{
    struct Case {
        const char* text;
        int step;
        int correction;
        int limit;
    };
    const Case cases[] = {
        {"", 0, 0, 0},          {"12", 0, 12, 12},    {"-5", 1, -4, 0},
        {"300", 0, 300, 255},   {"99999999999", 0, INT_MAX, 255},
        {"2147483647", 1, INT_MAX, 255},  // a step at the limit stays there
        {"-2147483648", -1, INT_MIN, 0},
        {"-99999999999", 0, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CorrectionValue(c.text, c.step), c.correction) << c.text;
        EXPECT_EQ(LimitValue(c.text), c.limit) << c.text;
    }
}

TEST_F(CellPropSubjectDlgTest, OneSubjectTakesEveryField)
{
    // Gives the subject a short name that differs from its name, so that its loss after the rename
    // can be seen.
    Subject("数学").SetName("数学", "数");
    const CellVector before = Snapshot(CellKind::Subject);
    auto dialog = Dialog({"数学"});
    const int result = RunModal(*dialog, [&] {
        EXPECT_EQ(dialog->ShortNameEdit()->GetValue().utf8_string(), "数");
        // A new name without touching the short name leaves no short name.
        Retype(dialog->NameEdit(), "算数");
        // These two flags cannot be changed on an existing subject; they are enabled when a
        // subject is added.
        EXPECT_FALSE(dialog->FlagCheck(Flag::Standard)->IsEnabled());
        EXPECT_FALSE(dialog->FlagCheck(Flag::SharedWithHourTypes)->IsEnabled());
        ClickButton(dialog->FlagCheck(Flag::SameDayCheck));
        ClickButton(dialog->FlagCheck(Flag::TeamTeaching));
        Choose(dialog->SameSubjectCombo(), EntryOf(dialog->SameSubjectCombo(), "国語"));
        // Above the range of a limit, so 255 is what gets stored, without a message.
        Retype(dialog->MaxPerGradeEdit(), "300");
        Retype(dialog->MaxOverallEdit(), "7");
        Retype(dialog->PlannedCorrectionEdit(), "-3");
        // Two steps down from 0 leave -2 in the actual correction, while the planned one was typed
        // as -3. The different values show that the two are not mixed up.
        Click(dialog.get(), "IDC_BUTTON_CURR_MINUS");
        Click(dialog.get(), "IDC_BUTTON_CURR_MINUS");
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    CellSubject2& subject = Subject("算数");
    EXPECT_EQ(subject.GetRawShortName(), "");
    EXPECT_TRUE(subject.m_sameDayCheck);
    EXPECT_TRUE(subject.m_teamTeaching);
    ASSERT_TRUE(subject.GetSameSubject());
    EXPECT_EQ(subject.GetSameSubject()->GetName(), "国語");
    EXPECT_EQ(subject.m_maxPerGrade, 255);
    EXPECT_EQ(subject.m_maxOverall, 7);
    EXPECT_EQ(subject.m_currOffset, -2);
    EXPECT_EQ(subject.m_planOffset, -3);
    EXPECT_TRUE(subject.m_standard);
    ExpectOneUndoStep(CellKind::Subject, before);
}

TEST_F(CellPropSubjectDlgTest, ATeamTeachingSubjectNeedsItsSameSubject)
{
    auto dialog = Dialog({"英語"});
    MessageBoxRecorder boxes;
    const int result = RunModal(*dialog, [&] {
        ClickButton(dialog->FlagCheck(Flag::TeamTeaching));
        // The first OK comes without the same subject: a message appears and the dialog stays
        // open. After the choice the second OK passes silently, so just one box is recorded.
        Ok(dialog.get());
        EXPECT_TRUE(dialog->IsModal());
        Choose(dialog->SameSubjectCombo(), EntryOf(dialog->SameSubjectCombo(), "数学"));
        Ok(dialog.get());
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].message,
              "TT教科の場合「コマが埋まっているかチェックするとき同じとみなす教科」を設定する必要があります。");
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(Subject("英語").m_teamTeaching);
}

// The subject's corrections share the bound of every correction: beyond it the dialog stays open with
// the bound named; a step stops at it.
TEST_F(CellPropSubjectDlgTest, ACorrectionBeyondTheBoundIsRefused)
{
    const CellVector before = Snapshot(CellKind::Subject);
    auto dialog = Dialog({"国語"});
    MessageBoxRecorder boxes;
    const int result = RunModal(*dialog, [&] {
        // Each edit is tried in turn and then set to a valid value, so the second refusal comes
        // from the planned correction alone. That makes two messages in all.
        for (CSEditBase* edit : {dialog->ActualCorrectionEdit(), dialog->PlannedCorrectionEdit()}) {
            Retype(edit, "-100000");
            Ok(dialog.get());
            EXPECT_TRUE(dialog->IsModal());
            Retype(edit, "-99999");
        }
        // The value already stands at the lower bound, so the step must leave it there and not
        // produce a number that OK would refuse.
        Click(dialog.get(), "IDC_BUTTON_CURR_MINUS");
        EXPECT_EQ(dialog->ActualCorrectionEdit()->GetValue(), "-99999");
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(boxes.Messages(), std::vector<std::string>(2, "補正値は-99999から99999までの整数で入力してください。"));
    EXPECT_EQ(Subject("国語").m_currOffset, -99999);
    EXPECT_EQ(Subject("国語").m_planOffset, -99999);
    ExpectOneUndoStep(CellKind::Subject, before);
}

// Differing corrections show as an empty edit, which counts as 0, so one step up gives 1. That 1
// replaces 4 and -6 alike; the step is not added to each subject's own value.
TEST_F(CellPropSubjectDlgTest, AStepOnDifferingCorrectionsGivesEverySubjectTheSameValue)
{
    Subject("国語").m_currOffset = 4;
    Subject("数学").m_currOffset = -6;
    Subject("国語").m_maxOverall = 3;
    const CellVector before = Snapshot(CellKind::Subject);
    auto dialog = Dialog({"国語", "数学", "英語"});
    const int result = RunModal(*dialog, [&] {
        EXPECT_FALSE(dialog->NameEdit()->IsEnabled());
        EXPECT_EQ(dialog->ActualCorrectionEdit()->GetValue(), "");
        Click(dialog.get(), "IDC_BUTTON_CURR_PLUS");
        EXPECT_EQ(dialog->ActualCorrectionEdit()->GetValue(), "1");
        EXPECT_TRUE(OkEnabled(dialog.get()));
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    for (const char* name : {"国語", "数学", "英語"}) {
        EXPECT_EQ(Subject(name).m_currOffset, 1) << name;
        EXPECT_EQ(Subject(name).m_planOffset, 0) << name;
    }
    // The mixed limit kept each subject's own value.
    EXPECT_EQ(Subject("国語").m_maxOverall, 3);
    // The limits 3 and 0 differ too, but their edit was never touched, so neither value may spread
    // to the other subject.
    EXPECT_EQ(Subject("数学").m_maxOverall, 0);
    ExpectOneUndoStep(CellKind::Subject, before);
}

TEST_F(CellPropSubjectDlgTest, StandardAndSharedExcludeEachOtherInAddMode)
{
    auto dialog = std::make_unique<CCellPropSubjectDlg>(doc.GetSubjectList());
    dialog->SetAddMode(true);
    auto prototype = std::make_shared<CellSubject2>();
    // The new subject starts with the shared flag on, so that ticking the standard flag has
    // something to clear.
    prototype->m_sharedWithHourTypes = true;
    // The index is -1 because the prototype is not in the subject list yet.
    dialog->SetTargetItems({-1}, {prototype});
    const int result = RunModal(*dialog, [&] {
        CSCheckBtn* standard = dialog->FlagCheck(Flag::Standard);
        CSCheckBtn* shared = dialog->FlagCheck(Flag::SharedWithHourTypes);
        EXPECT_TRUE(standard->IsEnabled());
        EXPECT_TRUE(shared->IsEnabled());
        ClickButton(standard);
        EXPECT_EQ(shared->Get3StateValue(), wxCHK_UNCHECKED);
        // Not counting the teacher makes the free hours flag meaningless, so its box is disabled
        // as soon as this one is ticked.
        ClickButton(dialog->FlagCheck(Flag::TeacherNoCount));
        EXPECT_FALSE(dialog->FlagCheck(Flag::TeacherFreeHours)->IsEnabled());
        Retype(dialog->NameEdit(), "理科");
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(Subject("理科").m_standard);
    EXPECT_FALSE(Subject("理科").m_sharedWithHourTypes);
    EXPECT_TRUE(Subject("理科").m_teacherSumsNoCount);
}

TEST_F(CellPropSubjectDlgTest, AShortNameAloneEnablesOkAndOneEqualToTheNameLeavesNone)
{
    auto dialog = Dialog({"国語"});
    const int result = RunModal(*dialog, [&] {
        Retype(dialog->ShortNameEdit(), "国");
        EXPECT_TRUE(OkEnabled(dialog.get()));
        // A short name equal to the name counts as none. 国語 had none to begin with, so this is the
        // starting state again and OK goes off; 国 is a real change and turns it back on.
        Retype(dialog->ShortNameEdit(), "国語");
        EXPECT_FALSE(OkEnabled(dialog.get()));
        Retype(dialog->ShortNameEdit(), "国");
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Subject("国語").GetRawShortName(), "国");
}

} // namespace
