/*
 * Drives a combo box and a check list box bound to one shared header list inside a real frame, and
 * checks that both refill when the list changes. The changes go through the list's own commands,
 * so a test can undo them and look at the controls again. By default the combo puts an empty entry
 * before the cells, so its entry n shows list cell n - 1, while the check list uses the list's own
 * indexes. The last test needs no list: it loads a dialog resource and looks up the custom
 * controls in it.
 */
#include "GuiHarness.h"

#include "CellMaster.h"
#include "DateTimeCtrlEx.h"
#include "DrawTypeComboBox.h"
#include "HeaderCellListT.h"
#include "HeaderListCheckListBox.h"
#include "HeaderListComboBox.h"
#include "ListCtrlEx.h"
#include "WxColorRef.h"

#include <wx/frame.h>

#include <gtest/gtest.h>

#include <functional>

using namespace gui_test;

namespace {

using SubjectList = HeaderCellListT<CellSubject2>;

CellPtr Subject(const std::string& name, ColorRef color = 0)
{
    auto cell = std::make_shared<CellSubject2>();
    cell->SetName(name);
    cell->SetTextColor(color);
    return cell;
}

// Renames a clone and leaves the listed cell alone, so the list keeps the old name until SetCell
// puts the clone in.
CellPtr Renamed(const HeaderCellListBase& list, unsigned index, const std::string& name)
{
    CellPtr copy = list.GetCells()[index]->Clone();
    copy->SetName(name);
    return copy;
}

std::vector<std::string> Entries(const CHeaderListComboBox& combo)
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        texts.push_back(combo.GetString(i).utf8_string());
    return texts;
}

// A null cell becomes a readable entry in the comparison instead of being dereferenced.
std::vector<std::string> Names(const CellVector& cells)
{
    std::vector<std::string> names;
    for (const CellPtr& cell : cells)
        names.push_back(cell ? cell->GetName() : "<null>");
    return names;
}

class BoundControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ColorRef keeps red in its low byte, so 国語 is red, 数学 is blue and 理科 has the default 0.
        m_list->SetCells({Subject("国語", 0x0000FF), Subject("数学", 0xFF0000), Subject("理科")}, true);
        m_frame = new wxFrame(nullptr, wxID_ANY, "bound");
        m_combo = new CHeaderListComboBox(m_frame, wxID_ANY, wxPoint(10, 10), wxSize(200, -1));
        m_checks = new CHeaderListCheckListBox(m_frame, wxID_ANY, wxPoint(10, 60), wxSize(200, 200), wxLB_MULTIPLE);
        m_combo->SetHeaderCellList(m_list);
        m_checks->SetHeaderCellList(m_list);
        m_frame->Show();
        Pump();
    }
    void TearDown() override
    {
        // Null when the test has already destroyed the frame itself.
        if (m_frame)
            m_frame->Destroy();
        // wxWidgets defers the deletion of a top-level window, so the events must run for the
        // frame and its controls to go before the next test.
        Pump();
    }

    std::string Current() const { return m_combo->GetItemText(m_combo->GetSelection()).utf8_string(); }

    // The fixture holds its own reference, so the list outlives the controls that listen to it.
    std::shared_ptr<SubjectList> m_list = std::make_shared<SubjectList>();
    wxFrame* m_frame = nullptr;
    CHeaderListComboBox* m_combo = nullptr;
    CHeaderListCheckListBox* m_checks = nullptr;
};

} // namespace

TEST_F(BoundControlsTest, ComboFollowsEveryListChangeAndKeepsTheCurrentEntry)
{
    struct Case {
        const char* what;
        std::function<CommandPtr(HeaderCellListBase&)> change;
        std::vector<std::string> entries;
        std::string current;
    };
    // Each case starts with 数学 selected at combo entry 2. Inserting 音楽 at list index 0 moves 数学 to
    // list index 2 and so to entry 3, which means that keeping the old number would show 国語.
    const Case cases[] = {
        {"insert", [](HeaderCellListBase& l) { return l.AddCell(0, Subject("音楽")); },
         {"", "音楽", "国語", "数学", "理科"}, "数学"},
        {"delete another", [](HeaderCellListBase& l) { return l.DelCell(0); }, {"", "数学", "理科"}, "数学"},
        {"rename another", [](HeaderCellListBase& l) { return l.SetCell(2, Renamed(l, 2, "生物")); },
         {"", "国語", "数学", "生物"}, "数学"},
        {"swap", [](HeaderCellListBase& l) { return l.SwapCell(1, 2); }, {"", "国語", "理科", "数学"}, "数学"},
        // The shown cell itself renamed stays shown: falling back to the empty entry would
        // write "no subject" over every edited item.
        {"rename the current", [](HeaderCellListBase& l) { return l.SetCell(1, Renamed(l, 1, "算数")); },
         {"", "国語", "算数", "理科"}, "算数"},
        {"delete the current", [](HeaderCellListBase& l) { return l.DelCell(1); }, {"", "国語", "理科"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh cells for each case, so that a rename or deletion from the case before cannot
        // carry over.
        m_list->SetCells({Subject("国語"), Subject("数学"), Subject("理科")}, true);
        m_combo->SetSelection(2);
        ASSERT_EQ(Current(), "数学");

        CommandPtr command = c.change(*m_list);
        // Stops here when the list returned no command, because Undo is called on it below.
        ASSERT_TRUE(command);
        EXPECT_EQ(Entries(*m_combo), c.entries);
        EXPECT_EQ(Current(), c.current);
        command->Undo();
        EXPECT_EQ(Entries(*m_combo), (std::vector<std::string>{"", "国語", "数学", "理科"}));
    }

    // None of the old cells is left, so the selection falls back to the empty entry, which stands
    // for no cell.
    m_list->SetCells({Subject("英語")}, true);
    EXPECT_EQ(Entries(*m_combo), (std::vector<std::string>{"", "英語"}));
    EXPECT_EQ(m_combo->GetSelection(), 0);
    EXPECT_EQ(m_combo->GetSelectedCell(), nullptr);
}

TEST_F(BoundControlsTest, ComboEntriesResolveToTheListsCellsAndTheirColours)
{
    EXPECT_EQ(m_combo->GetCell(0), nullptr);
    EXPECT_EQ(m_combo->GetCell(2), m_list->GetCells()[1]);
    EXPECT_EQ(m_combo->GetItemColour(1), ToWxColour(0x0000FF));
    EXPECT_EQ(m_combo->GetItemColour(2), ToWxColour(0xFF0000));
    // The item data is the address of the cell itself, which lets an entry be traced to its cell
    // whatever its position.
    EXPECT_EQ(m_combo->GetItemData(2), m_list->GetCells()[1].get());

    // The third argument limits the entries. The subject passed is a new object, so it is not
    // matched by address; with the flag false the empty entry goes too.
    m_combo->SetHeaderCellList(m_list, false, {Subject("理科")});
    EXPECT_EQ(Entries(*m_combo), (std::vector<std::string>{"理科"}));
    // 体育 is not in the list, so the empty entry alone remains.
    m_combo->SetHeaderCellList(m_list, true, {Subject("体育")});
    EXPECT_EQ(Entries(*m_combo), (std::vector<std::string>{""}));
}

TEST_F(BoundControlsTest, ComboKeepsDifferingValuesAndTheUsersChoiceAcrossARefill)
{
    // A copy of the pointers, so cells[2] still means 理科 after the list has been reordered.
    const CellVector cells = m_list->GetCells();
    // The flag is true on the last value of a series. Two different cells leave the combo
    // undecided, with a special blank selected on top.
    m_combo->AddValue(false, cells[0].get());
    m_combo->AddValue(true, cells[2].get());
    ASSERT_TRUE(m_combo->IsUndecided());
    ASSERT_EQ(m_combo->GetSelection(), 0);
    ASSERT_EQ(m_combo->GetItemData(0), m_combo->BlankKey());

    m_list->AddCell(0, Subject("音楽"));
    EXPECT_EQ(m_combo->GetItemData(0), m_combo->BlankKey());
    EXPECT_EQ(m_combo->GetSelection(), 0);
    // A refill is not a choice by the user, so it must not count as a change.
    EXPECT_FALSE(m_combo->IsChanged());

    // The user picks 数学; a further change of the list leaves that choice and its change.
    m_combo->SetSelection(4);
    // While undecided, the special blank stands above the ordinary empty entry: blank, empty, 音楽,
    // 国語, 数学 puts 数学 at 4, not at 3.
    ASSERT_EQ(Current(), "数学");
    ASSERT_TRUE(m_combo->IsChanged());
    m_list->DelCell(0);
    EXPECT_EQ(Current(), "数学");
    EXPECT_TRUE(m_combo->IsChanged());
    EXPECT_EQ(m_combo->GetSelectedCell(), m_list->GetCells()[1]);

    // One agreeing value is found again by its cell wherever it moves.
    m_combo->Reset();
    m_combo->AddValue(true, cells[2].get());
    m_list->SwapCell(0, 2);
    EXPECT_EQ(Current(), "理科");
    EXPECT_FALSE(m_combo->IsChanged());
}

TEST_F(BoundControlsTest, CheckListRefillsKeepingTheCurrentItemAndTheTicksOfListedCells)
{
    ASSERT_EQ(m_checks->GetCount(), 3u);
    EXPECT_EQ(m_checks->GetTextColors(), (std::vector<ColorRef>{0x0000FF, 0xFF0000, 0}));
    // Given out of order, as new objects and with one subject the list lacks. The ticks are read
    // back in list order, and 体育 is dropped.
    m_checks->SetCheckedCells({Subject("理科"), Subject("国語"), Subject("体育")});
    EXPECT_EQ(Names(m_checks->GetCheckedCells()), (std::vector<std::string>{"国語", "理科"}));
    // The two texts stand for no tick and for all ticked; anything between is the names joined
    // with commas.
    EXPECT_EQ(m_checks->GetCheckedText("なし", "全て"), "国語,理科");
    m_checks->SetCurrentItem(1);

    CommandPtr add = m_list->AddCell(0, Subject("音楽"));
    ASSERT_EQ(m_checks->GetCount(), 4u);
    EXPECT_EQ(m_checks->GetString(0).utf8_string(), "音楽");
    // 数学 was current at 1, and the insertion before it moved it to 2. Following it must not select
    // it, which in a multiple-selection list is a separate state.
    EXPECT_EQ(m_checks->GetCurrentItem(), 2);
    EXPECT_TRUE(m_checks->GetSelections().empty());
    EXPECT_EQ(Names(m_checks->GetCheckedCells()), (std::vector<std::string>{"国語", "理科"}));

    // Index 3 is 理科 now that 音楽 stands at 0, so its tick goes with it.
    CommandPtr del = m_list->DelCell(3);
    EXPECT_EQ(Names(m_checks->GetCheckedCells()), (std::vector<std::string>{"国語"}));
    // Undone newest first, because the deletion was made on the list that already had 音楽 in it.
    del->Undo();
    add->Undo();
    EXPECT_EQ(m_checks->GetCount(), 3u);
    EXPECT_EQ(m_checks->GetCurrentItem(), 1);

    m_checks->CheckAll();
    EXPECT_EQ(m_checks->GetCheckedText("なし", "全て"), "全て");
    m_checks->UncheckAll();
    EXPECT_EQ(m_checks->GetCheckedText("なし", "全て"), "なし");
}

TEST_F(BoundControlsTest, AKeyHeldAcrossADeletionResolvesToNothing)
{
    // The key is only an address. Resolve looks for it among the listed cells and gives null once
    // its cell has left the list.
    const CellBase2* key = m_combo->GetItemData(2);
    CommandPtr del = m_list->DelCell(1);
    EXPECT_EQ(m_combo->Resolve(key), nullptr);
    EXPECT_EQ(m_combo->GetCell(2)->GetName(), "理科");
    EXPECT_EQ(m_checks->GetCell(1)->GetName(), "理科");
}

TEST_F(BoundControlsTest, ControlsDestroyedWithTheirWindowNoLongerHearTheList)
{
    // One receiver for the combo and one for the check list.
    ASSERT_EQ(m_list->GetReceiverCount(), 2u);
    m_frame->Destroy();
    // Keeps TearDown from destroying the frame a second time.
    m_frame = nullptr;
    Pump();
    EXPECT_EQ(m_list->GetReceiverCount(), 0u);
    // With the controls gone, a change, its undo and a full replacement must all run without
    // reaching them.
    CommandPtr add = m_list->AddCell(0, Subject("音楽"));
    ASSERT_TRUE(add);
    add->Undo();
    m_list->SetCells({}, true);
}

TEST(ControlLayoutTest, LayoutsNameEveryCustomControl)
{
    wxDialog* dialog = wxXmlResource::Get()->LoadDialog(nullptr, "IDD_TEST_CONTROLS");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(Find<CDateTimeCtrlEx>(dialog, "IDC_DATETIMEPICKER1"), nullptr);
    EXPECT_NE(Find<CHeaderListComboBox>(dialog, "IDC_COMBO_SUBJECT"), nullptr);
    auto* teachers = Find<CHeaderListCheckListBox>(dialog, "IDC_LIST_TEACHER");
    ASSERT_NE(teachers, nullptr);
    // The multiple selection has to come from the style in the layout, since nothing here sets it.
    EXPECT_TRUE(teachers->HasMultipleSelection());
    EXPECT_NE(Find<CCheckListBoxEx>(dialog, "IDC_LIST_DAY"), nullptr);
    EXPECT_NE(Find<CDrawTypeComboBox>(dialog, "IDC_COMBO_DRAW_TYPE"), nullptr);
    EXPECT_NE(Find<CListCtrlEx>(dialog, "IDC_LIST1"), nullptr);
    dialog->Destroy();
    Pump();
}
