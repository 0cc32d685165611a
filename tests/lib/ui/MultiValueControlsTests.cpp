/*
 * Drives controls that gather the values of several items through AddValue and show the common
 * value, or a grey, blank or empty state where the values differ. The tests then click, choose and
 * type as a user would and read IsChanged, which must turn false again when a check box or combo
 * is back in the state it started from. Each fixture test loads the dialog anew, so its controls
 * start without values, and Reset lets one control gather a second time. The rule for typed texts,
 * the draw type list and the ticked numbers of a check list are tested here too.
 */
#include "GuiHarness.h"

#include "CheckListBoxEx.h"
#include "DrawTypeComboBox.h"
#include "MultiValueControls.h"
#include "MultiValueEdit.h"

#include <gtest/gtest.h>

#include <memory>

using namespace gui_test;

namespace {

// The dialog is ended through Destroy, as the toolkit asks for top-level windows, instead of the
// plain delete of unique_ptr. Pumping afterwards lets the delayed deletion happen before the next
// test loads the same layout.
struct DialogDeleter {
    void operator()(wxDialog* dialog) const { dialog->Destroy(); Pump(); }
};

class MultiValueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog.reset(wxXmlResource::Get()->LoadDialog(nullptr, "IDD_TEST_MULTI_VALUE"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // dialog without checking it.
        ASSERT_TRUE(m_dialog);
        m_dialog->Show();
        Pump();
    }

    // Reports a control that is missing or of another class by its name. EXPECT is used because
    // the ASSERT macros return without a value and so need a void function.
    template <class T>
    T* Control(const char* name)
    {
        T* control = Find<T>(m_dialog.get(), name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    std::unique_ptr<wxDialog, DialogDeleter> m_dialog;
};

} // namespace

TEST_F(MultiValueTest, CheckBoxShowsAgreeingValueAndGreyForDifferingOnes)
{
    auto* box = Control<CSCheckBtn>("IDC_CHECK_BOLD");
    // The grey state needs the three-state style from the layout; whether the user may reach it by
    // clicking is a separate setting, checked below.
    ASSERT_TRUE(box->Is3State());

    box->AddValue(false, true);
    box->AddValue(true, true);
    EXPECT_EQ(box->Get3StateValue(), wxCHK_CHECKED);
    EXPECT_FALSE(box->Is3rdStateAllowedForUser());
    EXPECT_FALSE(box->IsChanged());

    box->Reset();
    box->AddValue(true, true);
    box->AddValue(true, false);
    EXPECT_EQ(box->Get3StateValue(), wxCHK_UNDETERMINED);
    // With differing values the user may click back to grey, which means leaving each item as it
    // is.
    EXPECT_TRUE(box->Is3rdStateAllowedForUser());
    EXPECT_FALSE(box->IsChanged());
}

TEST_F(MultiValueTest, CheckBoxClickedAroundBackToGreyCountsAsUnchanged)
{
    auto* box = Control<CSCheckBtn>("IDC_CHECK_BOLD");
    box->AddValue(false, false);
    box->AddValue(true, true);

    ClickButton(box);
    EXPECT_NE(box->Get3StateValue(), wxCHK_UNDETERMINED);
    EXPECT_TRUE(box->IsChanged());
    ClickButton(box);
    // Three clicks go once round the three states: the first leaves grey, the third comes back to
    // it, and the box then counts as untouched.
    ClickButton(box);
    EXPECT_EQ(box->Get3StateValue(), wxCHK_UNDETERMINED);
    EXPECT_FALSE(box->IsChanged());
}

TEST_F(MultiValueTest, CheckBoxWithAgreeingValuesNeverOffersGreyToTheUser)
{
    auto* box = Control<CSCheckBtn>("IDC_CHECK_BOLD");
    // A box that was grey for an earlier selection goes back to two states.
    box->AddValue(false, true);
    box->AddValue(true, false);
    // Without the Reset the earlier true would still differ from the false added next, and the box
    // would stay grey.
    box->Reset();
    box->AddValue(true, false);
    EXPECT_FALSE(box->Is3rdStateAllowedForUser());

    for (int click = 0; click < 4; ++click) {
        ClickButton(box);
        EXPECT_NE(box->Get3StateValue(), wxCHK_UNDETERMINED) << "click " << click;
        // The box starts unticked, so clicks 0 and 2 tick it, a change, and clicks 1 and 3 bring
        // back the gathered value.
        EXPECT_EQ(box->IsChanged(), click % 2 == 0) << "click " << click;
    }
}

namespace {

// The numbers 3, 4 and 7 differ from the positions 0, 1 and 2, so a mix-up of item data and index
// shows in the tests.
void FillKinds(CSCombBox* combo)
{
    combo->Clear();
    combo->AppendItem(wxString::FromUTF8("国語"), 3);
    combo->AppendItem(wxString::FromUTF8("数学"), 4);
    combo->AppendItem(wxString::FromUTF8("理科"), 7);
}

} // namespace

TEST_F(MultiValueTest, ComboSelectsTheEntryOfAgreeingValues)
{
    auto* combo = Control<CSCombBox>("IDC_COMBO_KIND");
    FillKinds(combo);
    // 4 is the number the entry carries, not its position: it selects 数学 at index 1. As the values
    // agree, no blank entry is added and the count stays 3.
    combo->AddValue(false, 4);
    combo->AddValue(true, 4);
    EXPECT_EQ(combo->GetStringSelection().utf8_string(), "数学");
    EXPECT_EQ(combo->GetCount(), 3u);
    EXPECT_FALSE(combo->IsChanged());
    ChooseEntry(combo, 2);
    EXPECT_TRUE(combo->IsChanged());
}

TEST_F(MultiValueTest, ComboWithDifferingValuesShowsBlankEntryOnTop)
{
    auto* combo = Control<CSCombBox>("IDC_COMBO_KIND");
    FillKinds(combo);
    combo->AddValue(true, 3);
    combo->AddValue(true, 4);
    ASSERT_EQ(combo->GetCount(), 4u);
    EXPECT_EQ(combo->GetItemText(0), "");
    EXPECT_EQ(combo->GetItemData(0), CSCombBox::BlankItemData);
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_TRUE(combo->IsUndecided());

    // The blank entry has moved the others down by one, so index 1 is 国語. Going back to the blank
    // means no decision, and so no change.
    ChooseEntry(combo, 1);
    EXPECT_TRUE(combo->IsChanged());
    ChooseEntry(combo, 0);
    EXPECT_FALSE(combo->IsChanged());
    // Only one blank entry, however many values follow.
    combo->AddValue(true, 7);
    EXPECT_EQ(combo->GetCount(), 4u);
}

TEST_F(MultiValueTest, ComboWithAValueNoEntryCarriesShowsBlankSoEveryEntryIsAChange)
{
    auto* combo = Control<CSCombBox>("IDC_COMBO_KIND");
    FillKinds(combo);
    // No entry carries 99. Were 国語 selected instead of the blank, choosing 国語 could not be told
    // from leaving the combo alone.
    combo->AddValue(true, 99);
    ASSERT_EQ(combo->GetCount(), 4u);
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(combo->GetItemText(0), "");
    EXPECT_FALSE(combo->IsChanged());
    ChooseEntry(combo, 1);
    EXPECT_EQ(combo->GetStringSelection().utf8_string(), "国語");
    EXPECT_TRUE(combo->IsChanged());
}

TEST_F(MultiValueTest, ComboItemTextOutsideTheListIsEmpty)
{
    auto* combo = Control<CSCombBox>("IDC_COMBO_KIND");
    FillKinds(combo);
    // The list holds indexes 0 to 2, so 3 is the first past its end; -1 is what the toolkit
    // returns for no selection.
    EXPECT_EQ(combo->GetItemText(-1), "");
    EXPECT_EQ(combo->GetItemText(3), "");
    EXPECT_EQ(combo->GetItemText(2).utf8_string(), "理科");
}

// The entries carry the bits 1, 2, 4, 8 and 16 in list order. 8 selects the fourth entry; 3 has
// two bits and 0 has none, so both fall back to the first.
TEST_F(MultiValueTest, DrawTypeSelectsTheEntryOfOneBitOrTheFirst)
{
    auto* combo = Control<CDrawTypeComboBox>("IDC_COMBO_DRAW_TYPE");
    const struct {
        int value;
        const char* shown;
    } cases[] = {{8, "コーナーマーク"}, {3, "ボールド"}, {16, "アンダーライン"}, {0, "ボールド"}, {2, "背景色"}};
    for (const auto& c : cases) {
        combo->Init(c.value);
        // Init runs again for each case on the same combo, so a count of 5 also shows that it
        // refills the list instead of adding to it.
        ASSERT_EQ(combo->GetCount(), 5u) << "after Init(" << c.value << ")";
        EXPECT_EQ(combo->GetStringSelection().utf8_string(), c.shown) << c.value;
    }
    // The third entry carries its bit, 4, not its position, 2.
    EXPECT_EQ(combo->GetItemData(2), 4);
    // As a multi-value control: two warnings drawn differently show the blank entry.
    combo->Init(1);
    combo->AddValue(false, 1);
    combo->AddValue(true, 4);
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(combo->GetItemData(0), CSCombBox::BlankItemData);
}

// In a rule, "d" admits digits, "-" a leading minus, "." a single point, a leading space a space
// in front, and "s" any text; the empty rule refuses even "1". Texts still being typed, such as
// "-" or the empty one, have to pass, since the fields check the text while it grows. The
// full-width digit is no digit here.
TEST(EditRuleTest, ValidTextsFollowTheRule)
{
    struct Case {
        const char* rule;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"-d", "-12", true}, {"-d", "-", true},  {"-d", "1-2", false}, {"-d", "1.5", false},
        {"-d", "a", false},  {"-d", "", true},   {"d", "-1", false},   {"d", "120", true},
        {"s", "何でも", true}, {"", "1", false},  {"d.", "1.5", true},  {"d.", "1.5.2", false},
        {"d.", ".5", true},  {" -d", " -3", true}, {" -d", "3 ", false}, {"-d", " -3", false},
        {"d", "１", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSEditBase::IsValidText(c.text, c.rule), c.valid)
            << "rule \"" << c.rule << "\" text \"" << c.text << "\"";
}

TEST_F(MultiValueTest, IntegerFieldRejectsTypingThatBreaksTheRule)
{
    auto* edit = Control<CSEditInt>("IDC_EDIT_INT");
    edit->SetFocus();
    TypeText(edit, "-");
    EXPECT_EQ(edit->GetValue(), "-");
    TypeText(edit, "12");
    EXPECT_EQ(edit->GetValue(), "-12");
    TypeText(edit, "a");
    EXPECT_EQ(edit->GetValue(), "-12");
    TypeText(edit, ".");
    EXPECT_EQ(edit->GetValue(), "-12");
    // With the caret after the minus, another one would make "--12". The refused key must leave
    // the caret at 1 as well as the text.
    edit->SetInsertionPoint(1);
    TypeText(edit, "-");
    EXPECT_EQ(edit->GetValue(), "-12");
    EXPECT_EQ(edit->GetInsertionPoint(), 1);

    auto* unsignedEdit = Control<CSEditUInt>("IDC_EDIT_UINT");
    TypeText(unsignedEdit, "-");
    EXPECT_EQ(unsignedEdit->GetValue(), "");
    TypeText(unsignedEdit, "5");
    EXPECT_EQ(unsignedEdit->GetValue(), "5");

    auto* any = Control<CSEditBase>("IDC_EDIT_ANY");
    TypeText(any, "a-1.");
    EXPECT_EQ(any->GetValue(), "a-1.");
}

TEST_F(MultiValueTest, DecimalRuleFromTheLayoutAllowsOnePoint)
{
    auto* edit = Control<CSEditBase>("IDC_EDIT_DECIMAL");
    // The rule is read from the layout, as CSEditBase itself serves fields of differing rules;
    // IDC_EDIT_ANY of the same class takes letters.
    EXPECT_EQ(edit->GetRule(), "d.");
    TypeText(edit, "1.5");
    TypeText(edit, ".");
    EXPECT_EQ(edit->GetValue(), "1.5");
}

TEST_F(MultiValueTest, IntegerFieldTrimsLeadingZerosBeforeComparing)
{
    auto* edit = Control<CSEditInt>("IDC_EDIT_INT");
    // "007" is cut to "7" before it is compared, so it agrees with the 7 formatted by "%d".
    // Compared as plain texts the two would differ and leave the field empty.
    edit->AddValue(false, "%s", "007");
    edit->AddValue(true, "%d", 7);
    EXPECT_FALSE(edit->IsUndecided());
    EXPECT_EQ(edit->GetValue(), "7");
    EXPECT_FALSE(edit->IsChanged());
    TypeText(edit, "0");
    EXPECT_TRUE(edit->IsChanged());
}

TEST_F(MultiValueTest, EditWithDifferingValuesIsEmptyAndChangedOnlyByTyping)
{
    auto* edit = Control<CSEditBase>("IDC_EDIT_ANY");
    edit->AddValue(false, "%s", "a");
    edit->AddValue(true, "%s", "b");
    EXPECT_TRUE(edit->IsUndecided());
    EXPECT_EQ(edit->GetValue(), "");
    EXPECT_FALSE(edit->IsChanged());
    TypeText(edit, "c");
    EXPECT_TRUE(edit->IsChanged());

    edit->Reset();
    edit->AddValue(true, "%s", "x");
    EXPECT_FALSE(edit->IsChanged());
    edit->SelectAll();
    // Typing nothing over the selected text empties the field. That is a change from "x", while
    // the empty field of the differing values above was none: emptiness alone does not decide it.
    TypeText(edit, "");
    EXPECT_TRUE(edit->IsChanged());
}

TEST_F(MultiValueTest, StringEditReportsAgreementAndChangeFromAText)
{
    auto* edit = Control<CSEditStr>("IDC_EDIT_NAME");
    edit->AddValue(false, "");
    edit->AddValue(true, "");
    // The field looks empty both when all values are empty and when they differ; IsAllEmpty tells
    // the first case from the second.
    EXPECT_TRUE(edit->IsAllEmpty());
    EXPECT_FALSE(edit->IsChanged());

    edit->Reset();
    edit->AddValue(false, "1年1組");
    edit->AddValue(true, "1年2組");
    EXPECT_TRUE(edit->IsUndecided());
    EXPECT_FALSE(edit->IsAllEmpty());
    EXPECT_EQ(edit->GetValue(), "");
    TypeText(edit, "1年3組");
    EXPECT_TRUE(edit->IsChanged());
    EXPECT_TRUE(edit->IsChangedFrom("1年1組"));
    // The typed text is compared with the text of one item: an item that is already 1年3組 needs no
    // change, though the field as a whole has changed.
    EXPECT_FALSE(edit->IsChangedFrom("1年3組"));
}

// Numbers count from 1 and indexes from 0, so ticks at 1 and 3 give the numbers 2 and 4. An empty
// list of numbers is returned both for no tick and for all ticked, so a caller cannot tell these
// two apart by it.
TEST_F(MultiValueTest, CheckedNumbersListTickedEntriesOrNoneWhenAllAre)
{
    auto* list = Control<CCheckListBoxEx>("IDC_LIST_SUBJECT");
    EXPECT_TRUE(list->GetCheckedIndexes().empty());
    for (const char* name : {"国語", "社会", "数学", "理科", "英語"})
        list->Append(wxString::FromUTF8(name));
    EXPECT_TRUE(list->GetCheckedNumbers().empty());

    list->Check(1);
    list->Check(3);
    EXPECT_EQ(list->GetCheckedIndexes(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list->GetCheckedNumbers(), (std::vector<int>{2, 4}));

    for (unsigned int i = 0; i < list->GetCount(); ++i)
        list->Check(i);
    EXPECT_TRUE(list->GetCheckedNumbers().empty());
}
