/*
 * Checks the hour type dialog: which controls it opens for which targets, how it keeps values the
 * user did not touch, and where new hour types go. The fixture adds two hour types to the
 * document, 行事 linked to 数学 and 集会 without a link; tests run the dialog modally and then look the
 * hour types up by name. Weekday periods share the list with them but accept a new colour alone.
 */
#include "CellPropTestSupport.h"

#include "CellPeriod.h"
#include "CellPropHourTypeDlg.h"
#include "DocOperations.h"
#include "MultiValueControls.h"

using namespace gui_test;
using namespace celltest;

namespace {

// The values are the indexes passed to FlagCheck, so their order has to match that of the dialog's
// check boxes.
enum { AlwaysInSums, AlwaysInTeacherSums, TeacherNoCount, TeacherFreeHours };

class CellPropHourTypeDlgTest : public CellPropDlgTest {
protected:
    void SetUp() override
    {
        CellPropDlgTest::SetUp();
        auto event = std::make_shared<CellHourType>("行事");
        event->m_twinSubjectName = "数学";
        ASSERT_TRUE(DocOperations(doc).AddHeaderCell(-1, event));
        ASSERT_TRUE(DocOperations(doc).AddHeaderCell(-1, std::make_shared<CellHourType>("集会")));
        // Forgets the steps of the set-up, so the undo checks see only what the dialog records.
        doc.GetCommandManager().Clear();
    }

    // The cast is unchecked, so the name has to belong to an hour type. Writing through the
    // reference prepares the document's own cell without a dialog.
    CellHourType& HourType(const std::string& name)
    {
        return static_cast<CellHourType&>(*Master(doc, CellKind::HourType, name));
    }

    std::unique_ptr<CCellPropHourTypeDlg> Dialog(const std::vector<std::string>& names)
    {
        auto dialog = std::make_unique<CCellPropHourTypeDlg>(doc.GetHourTypeList());
        Target(*dialog, CellKind::HourType, names);
        return dialog;
    }
};

TEST_F(CellPropHourTypeDlgTest, ARenameKeepsWhatTheHourTypeShowedAsItsShortName)
{
    const CellVector before = Snapshot(CellKind::HourType);
    auto dialog = Dialog({"行事"});
    const int result = RunModal(*dialog, [&] {
        // The fixture gave no short name, so the edit shows the name itself. After the rename this
        // shown text is stored as a real short name.
        EXPECT_EQ(dialog->ShortNameEdit()->GetValue().utf8_string(), "行事");
        Retype(dialog->NameEdit(), "学校行事");
        EXPECT_EQ(dialog->ShortNameEdit()->GetValue().utf8_string(), "行事");
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(HourType("学校行事").GetRawShortName(), "行事");
    ExpectOneUndoStep(CellKind::HourType, before);
}

TEST_F(CellPropHourTypeDlgTest, AWeekdayPeriodCanOnlyChangeItsColour)
{
    auto one = Dialog({DayHourText(1, 0)});
    RunModal(*one, [&] {
        EXPECT_TRUE(one->FindWindow(XRCID("IDC_BUTTON_COLOR"))->IsEnabled());
        EXPECT_FALSE(one->NameEdit()->IsEnabled());
        EXPECT_FALSE(one->ShortNameEdit()->IsEnabled());
        EXPECT_FALSE(one->SameSubjectCombo()->IsEnabled());
        for (int f = 0; f < 4; ++f)
            EXPECT_FALSE(one->FlagCheck(f)->IsEnabled()) << f;
        one->EndModal(wxID_CANCEL);
    });
    // One weekday period among the targets locks the link and the flags for the whole selection,
    // 行事 included.
    auto several = Dialog({"行事", DayHourText(1, 1)});
    RunModal(*several, [&] {
        EXPECT_FALSE(several->SameSubjectCombo()->IsEnabled());
        for (int f = 0; f < 4; ++f)
            EXPECT_FALSE(several->FlagCheck(f)->IsEnabled()) << f;
        several->EndModal(wxID_CANCEL);
    });
}

TEST_F(CellPropHourTypeDlgTest, NotCountingAsWorkDisablesFreeHoursWithoutChangingIt)
{
    HourType("行事").m_teacherSumsFreeHours = true;
    auto dialog = Dialog({"行事"});
    const int result = RunModal(*dialog, [&] {
        EXPECT_TRUE(dialog->FlagCheck(TeacherFreeHours)->IsEnabled());
        ClickButton(dialog->FlagCheck(TeacherNoCount));
        EXPECT_FALSE(dialog->FlagCheck(TeacherFreeHours)->IsEnabled());
        // The disabled box keeps its tick, and OK stores both flags.
        EXPECT_EQ(dialog->FlagCheck(TeacherFreeHours)->Get3StateValue(), wxCHK_CHECKED);
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(HourType("行事").m_teacherSumsNoCount);
    EXPECT_TRUE(HourType("行事").m_teacherSumsFreeHours);
}

TEST_F(CellPropHourTypeDlgTest, TheLinkedSubjectIsHeldByName)
{
    HourType("集会").m_twinSubjectName = "美術"; // no such subject
    auto dialog = Dialog({"行事", "集会"});
    const int result = RunModal(*dialog, [&] {
        // The last hour type names no subject: the empty entry shows.
        EXPECT_EQ(dialog->SameSubjectCombo()->GetSelection(), 0);
        // Changing a flag makes OK available while the link is left alone. Writing back the empty
        // entry on show would erase both 数学 and 美術.
        ClickButton(dialog->FlagCheck(AlwaysInSums));
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(HourType("行事").m_twinSubjectName, "数学");
    EXPECT_EQ(HourType("集会").m_twinSubjectName, "美術");

    auto clear = Dialog({"行事"});
    RunModal(*clear, [&] {
        EXPECT_EQ(clear->SameSubjectCombo()->GetItemText(clear->SameSubjectCombo()->GetSelection()).utf8_string(), "数学");
        // Choosing the empty entry, unlike merely seeing it, is a change and clears the link.
        Choose(clear->SameSubjectCombo(), 0);
        Ok(clear.get());
    });
    EXPECT_EQ(HourType("行事").m_twinSubjectName, "");
}

TEST_F(CellPropHourTypeDlgTest, ANameTheDocumentRefusesKeepsTheDialogOpen)
{
    const docfile::Bytes before = Saved();
    auto dialog = Dialog({"集会"});
    MessageBoxRecorder boxes;
    RunModal(*dialog, [&] {
        Retype(dialog->NameEdit(), "国語"); // a subject not shared with hour types
        Ok(dialog.get());
        EXPECT_TRUE(dialog->IsModal());
        dialog->EndModal(wxID_CANCEL);
    });
    // The refusal comes when the change is applied to the document, so the message is the general
    // one about restrictions and not the one for duplicate names.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].message, "制限がかかっているため変更出来ませんでした");
    EXPECT_TRUE(Saved() == before);
}

TEST_F(CellPropHourTypeDlgTest, ANewHourTypeGoesAfterTheWeekdayPeriods)
{
    for (int index : {3, -1}) {
        const CellVector before = Snapshot(CellKind::HourType);
        auto dialog = std::make_unique<CCellPropHourTypeDlg>(doc.GetHourTypeList());
        dialog->SetAddMode(true);
        dialog->SetTargetItems({index}, {std::make_shared<CellHourType>()});
        const int result = RunModal(*dialog, [&] {
            Retype(dialog->NameEdit(), "補習");
            Ok(dialog.get());
        });
        EXPECT_EQ(result, wxID_OK);
        // Index 3 lies among the 5 x 6 weekday periods and is raised to 30, while -1 stays as it
        // is. Both ways the new entry ends up behind the earlier ones.
        EXPECT_EQ(dialog->GetItemIndexes()[0], index == -1 ? -1 : 30);
        EXPECT_EQ(doc.GetHourTypeList()->IndexOfName("補習"), static_cast<int>(before.size())) << index;
        ExpectOneUndoStep(CellKind::HourType, before);
        ASSERT_TRUE(doc.Undo());
    }
}

} // namespace
