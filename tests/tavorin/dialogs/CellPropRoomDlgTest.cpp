/*
 * Drives the class dialog through its controls and checks what OK writes into the document's
 * classes. A test takes a Snapshot where it needs one, builds the dialog for some classes, and
 * acts inside the RunModal callback, because the controls are live only while the modal loop runs.
 * Classes are looked up by name again after OK, so a renamed class is found under its new name.
 * The cases cover one class, several classes with differing values, new classes, compound classes
 * with members, and the question asked when a grade is missing.
 */
#include "CellPropTestSupport.h"

#include "CellMaster.h"
#include "CellPropRoomDlg.h"
#include "MultiValueControls.h"

#include <wx/app.h>

#include <algorithm>

using namespace gui_test;
using namespace celltest;

namespace {

class CellPropRoomDlgTest : public CellPropDlgTest {
protected:
    CellRoom2& Room(const std::string& name) { return static_cast<CellRoom2&>(*Master(doc, CellKind::Room, name)); }

    // Only builds the dialog and sets its targets, in the order of names. That order matters with
    // several classes, since the first one decides what the member list shows.
    std::unique_ptr<CCellPropRoomDlg> Dialog(const std::vector<std::string>& names)
    {
        auto dialog = std::make_unique<CCellPropRoomDlg>(doc.GetRoomList());
        Target(*dialog, CellKind::Room, names);
        return dialog;
    }

    static std::vector<std::string> NamesOf(const CellVector& cells)
    {
        std::vector<std::string> names;
        for (const CellPtr& cell : cells)
            names.push_back(cell->GetName());
        return names;
    }

    // The classes the member list offers, in order.
    static std::vector<std::string> Offered(const CHeaderListCheckListBox* list)
    {
        std::vector<std::string> names;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            names.push_back(list->GetCell(static_cast<int>(i))->GetName());
        return names;
    }

    // The user ticks the class of that name in the member list.
    static void Tick(CHeaderListCheckListBox* list, const std::string& name)
    {
        const std::vector<std::string> offered = Offered(list);
        const auto at = std::find(offered.begin(), offered.end(), name);
        ASSERT_NE(at, offered.end()) << name;
        ClickCheck(list, static_cast<int>(at - offered.begin()));
    }
};

TEST_F(CellPropRoomDlgTest, OneClassTakesNameGradeFlagsAndMembers)
{
    // Taken before the dialog exists, so the final check can compare one undo with the untouched
    // classes.
    const CellVector before = Snapshot(CellKind::Room);
    auto dialog = Dialog({"3-1"});
    const int result = RunModal(*dialog, [&] {
        EXPECT_EQ(dialog->GradeCombo()->GetItemText(dialog->GradeCombo()->GetSelection()).utf8_string(), "3年");
        Retype(dialog->NameEdit(), "3-A");
        Choose(dialog->GradeCombo(), EntryOf(dialog->GradeCombo(), "2年"));
        // The class starts with both flags on, so one click turns this one off. It maps to
        // m_alwaysInSums, while m_lessonCheck belongs to the other box and stays on.
        ClickButton(dialog->AlwaysShownCheck());
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    CellRoom2& room = Room("3-A");
    EXPECT_EQ(room.GetYearTypeRef().GetName(), "2年");
    EXPECT_TRUE(room.m_lessonCheck);
    EXPECT_FALSE(room.m_alwaysInSums);
    EXPECT_TRUE(room.GetMemberCells().empty());
    // Only the name was retyped; the short name must not be filled in with the new or the old
    // name.
    EXPECT_EQ(room.GetRawShortName(), "");
    ExpectOneUndoStep(CellKind::Room, before);
}

TEST_F(CellPropRoomDlgTest, ChangingOneControlOfDifferingClassesKeepsEveryOtherValue)
{
    // One differing class per flag is enough to make each box undetermined: 1-1 breaks the first
    // flag, 2-1 the second, and 3-1 has both on.
    Room("1-1").m_lessonCheck = false;
    Room("2-1").m_alwaysInSums = false;
    const CellVector before = Snapshot(CellKind::Room);
    auto dialog = Dialog({"1-1", "2-1", "3-1"});
    MessageBoxRecorder boxes(wxID_OK);
    const int result = RunModal(*dialog, [&] {
        // Names and members belong to a single class, so both controls are off for several.
        EXPECT_FALSE(dialog->NameEdit()->IsEnabled());
        EXPECT_FALSE(dialog->MemberList()->IsEnabled());
        EXPECT_EQ(dialog->FilledCheck()->Get3StateValue(), wxCHK_UNDETERMINED);
        EXPECT_EQ(dialog->AlwaysShownCheck()->Get3StateValue(), wxCHK_UNDETERMINED);
        EXPECT_EQ(dialog->GradeCombo()->GetSelection(), 0); // the blank of differing grades
        EXPECT_FALSE(OkEnabled(dialog.get()));
        // Set3StateValue sends no event in wxWidgets, so the click is delivered by hand; without
        // it the dialog would not learn of the change and OK would stay disabled.
        dialog->AlwaysShownCheck()->Set3StateValue(wxCHK_CHECKED);
        wxCommandEvent click(wxEVT_CHECKBOX, dialog->AlwaysShownCheck()->GetId());
        dialog->AlwaysShownCheck()->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(OkEnabled(dialog.get()));
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    // Differing grades ask the grade question; its OK goes on.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, wxTheApp->GetAppDisplayName().utf8_string());
    const char* grades[] = {"1年", "2年", "3年"};
    // The untouched flag keeps each class's own value: 1-1 was cleared above and must still be
    // false, although the dialog wrote all three classes.
    const bool filled[] = {false, true, true};
    const char* names[] = {"1-1", "2-1", "3-1"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(Room(names[i]).m_alwaysInSums);
        EXPECT_EQ(Room(names[i]).m_lessonCheck, filled[i]);
        EXPECT_EQ(Room(names[i]).GetYearTypeRef().GetName(), grades[i]);
    }
    ExpectOneUndoStep(CellKind::Room, before);
}

TEST_F(CellPropRoomDlgTest, TheGradeQuestionIsAskedWithoutAGradeUnlessTheLastGradeStandsIn)
{
    const char* question = "マスタ編集の[学年編集]で[末尾を標準学年に設定]にチェックを入れない状態で、\n";
    struct Case {
        bool lastGradeStandsIn;
        int answer;
        size_t boxes;
        bool applied;
    };
    for (const Case& c : {Case{false, wxID_CANCEL, 1, false}, Case{false, wxID_OK, 1, true}, Case{true, wxID_CANCEL, 0, true}}) {
        SetLastYearRoom2DefaultFlag(c.lastGradeStandsIn);
        auto dialog = Dialog({"2-1"});
        MessageBoxRecorder boxes(c.answer);
        RunModal(*dialog, [&] {
            // Entry 0 is the blank one, so this removes the grade 2年 from the class.
            Choose(dialog->GradeCombo(), 0);
            Ok(dialog.get());
            EXPECT_EQ(dialog->IsModal(), !c.applied);
            // A refused OK leaves the modal loop running; it has to be ended here or RunModal
            // would not return.
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        ASSERT_EQ(boxes.Boxes().size(), c.boxes);
        if (c.boxes) {
            // rfind with position 0 can match only at the start, so this compares the beginning of
            // the message and leaves its remaining text open.
            EXPECT_EQ(boxes.Boxes()[0].message.rfind(question, 0), 0u);
            EXPECT_NE(boxes.Boxes()[0].style & wxCANCEL, 0);
        }
        EXPECT_EQ(Room("2-1").GetYearTypeRef().GetName(), c.applied ? "" : "2年");
        // Gives the class its grade 2年 back, which the next case starts from.
        if (c.applied)
            doc.Undo();
    }
}

// Ticking members turns 1-1 into a compound class, and both flags go off in the dialog at once,
// not only when OK stores them.
TEST_F(CellPropRoomDlgTest, CheckingAMemberClearsBothFlagsAndMakesACompoundClass)
{
    auto dialog = Dialog({"1-1"});
    const int result = RunModal(*dialog, [&] {
        EXPECT_TRUE(dialog->MemberList()->IsEnabled());
        Tick(dialog->MemberList(), "2-1");
        Tick(dialog->MemberList(), "3-1");
        EXPECT_EQ(dialog->FilledCheck()->Get3StateValue(), wxCHK_UNCHECKED);
        EXPECT_EQ(dialog->AlwaysShownCheck()->Get3StateValue(), wxCHK_UNCHECKED);
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_FALSE(Room("1-1").m_lessonCheck);
    EXPECT_FALSE(Room("1-1").m_alwaysInSums);
    EXPECT_EQ(NamesOf(Room("1-1").GetMemberCells()), (std::vector<std::string>{"2-1", "3-1"}));

    // Several classes show the first one's members and never change members or names.
    auto several = Dialog({"1-1", "2-1"});
    RunModal(*several, [&] {
        // The second dialog is built after the first was stored, so it reads the members from the
        // document: 1-1 comes first and has 2-1 and 3-1.
        EXPECT_EQ(NamesOf(several->MemberList()->GetCheckedCells()), (std::vector<std::string>{"2-1", "3-1"}));
        several->EndModal(wxID_CANCEL);
    });
}

// A class is never its own member (the file cannot hold that): its member list leaves it out, so every
// class the user ticks is a member that a save keeps, with both flags as OK left them. With several
// classes the list shows the first one's members and leaves that one out; a new class is not listed yet.
TEST_F(CellPropRoomDlgTest, TheClassIsNotOfferedAsItsOwnMember)
{
    auto dialog = Dialog({"2-1"});
    RunModal(*dialog, [&] {
        EXPECT_EQ(Offered(dialog->MemberList()), (std::vector<std::string>{"1-1", "3-1"}));
        // Ticks every class on offer, the strongest case for the rule: no choice the list allows
        // may lead to a member that a save drops.
        for (unsigned i = 0; i < dialog->MemberList()->GetCount(); ++i)
            ClickCheck(dialog->MemberList(), static_cast<int>(i));
        Ok(dialog.get());
    });
    const std::vector<std::string> members{"1-1", "3-1"};
    ASSERT_EQ(NamesOf(Room("2-1").GetMemberCells()), members);
    ASSERT_FALSE(Room("2-1").m_lessonCheck);
    // Save, load and save again: the members and flags must survive the load, and equal bytes show
    // that nothing was altered on the way.
    const docfile::Bytes saved = Saved();
    docfile::LoadDocument(doc, saved);
    EXPECT_EQ(NamesOf(Room("2-1").GetMemberCells()), members);
    EXPECT_FALSE(Room("2-1").m_lessonCheck);
    EXPECT_FALSE(Room("2-1").m_alwaysInSums);
    EXPECT_EQ(Saved(), saved);

    // 3-1 is given first although 1-1 precedes it in the class list, so the class left out follows
    // the target order and not the list order.
    auto several = Dialog({"3-1", "1-1"});
    RunModal(*several, [&] {
        EXPECT_EQ(Offered(several->MemberList()), (std::vector<std::string>{"1-1", "2-1"}));
        several->EndModal(wxID_CANCEL);
    });
    auto added = std::make_unique<CCellPropRoomDlg>(doc.GetRoomList());
    // In add mode the target is a fresh object and not a class of the list, so there is nothing to
    // leave out and all three are offered.
    added->SetAddMode(true);
    added->SetTargetItems({0}, {std::make_shared<CellRoom2>()});
    RunModal(*added, [&] {
        EXPECT_EQ(Offered(added->MemberList()), (std::vector<std::string>{"1-1", "2-1", "3-1"}));
        added->EndModal(wxID_CANCEL);
    });
}

// The colour follows the grade as long as the user has not picked one: 1年 gives 0x0000AA, then 2年
// gives 0x00BB00. After 0x123456 is picked, going back to 1年 changes the grade but no longer the
// colour.
TEST_F(CellPropRoomDlgTest, ANewClassTakesItsGradesColourUntilAColourIsChosen)
{
    Master(doc, CellKind::YearType, "1年")->SetTextColor(0x0000AA);
    Master(doc, CellKind::YearType, "2年")->SetTextColor(0x00BB00);
    auto dialog = std::make_unique<CCellPropRoomDlg>(doc.GetRoomList());
    dialog->SetAddMode(true);
    dialog->SetTargetItems({0}, {std::make_shared<CellRoom2>()});
    const int result = RunModal(*dialog, [&] {
        EXPECT_FALSE(OkEnabled(dialog.get()));
        Retype(dialog->NameEdit(), "1-2");
        Choose(dialog->GradeCombo(), EntryOf(dialog->GradeCombo(), "1年"));
        EXPECT_EQ(dialog->GetCommonColor(), 0x0000AAu);
        Choose(dialog->GradeCombo(), EntryOf(dialog->GradeCombo(), "2年"));
        // Read from the work cell this time, so the colour is shown to reach the object that OK
        // will store.
        EXPECT_EQ(dialog->GetWorkCells()[0]->GetTextColor(), 0x00BB00u);
        // The colour chooser opens inside the running dialog; the hook answers this inner one with
        // the given colour.
        wxTEST_DIALOG(ClickButton(dialog->FindWindow(XRCID("IDC_BUTTON_COLOR"))), ExpectColor(0x123456));
        Choose(dialog->GradeCombo(), EntryOf(dialog->GradeCombo(), "1年"));
        EXPECT_EQ(dialog->GetCommonColor(), 0x123456u);
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Room("1-2").GetTextColor(), 0x123456u);
    EXPECT_EQ(Room("1-2").GetYearTypeRef().GetName(), "1年");
}

TEST_F(CellPropRoomDlgTest, AnEmptyNameOfOneClassDisablesOk)
{
    auto dialog = Dialog({"1-1"});
    RunModal(*dialog, [&] {
        // The name was valid before, so clearing it is a change, yet the empty name must still
        // keep OK disabled.
        Retype(dialog->NameEdit(), "");
        EXPECT_FALSE(OkEnabled(dialog.get()));
        dialog->EndModal(wxID_CANCEL);
    });
}

} // namespace
