/*
 * Tests a table control in a real window: how wide its columns and how tall its header become for
 * given texts, which rows stay selected when it is refilled, and what a row paints. SetTable takes
 * the titles from the first row and the items from the rest, so item index 0 is the second row of
 * the data. Expected widths are measured in the table's own font, which keeps the tests
 * independent of the fonts installed.
 */
#include "GuiHarness.h"

#include "HeaderCtrlEx.h"
#include "ListCtrlEx.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/vlbox.h>

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

using Table = std::vector<std::vector<std::string>>;

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "table", wxDefaultPosition, wxSize(500, 400));
        m_table = new CListCtrlEx(m_frame, wxID_ANY, wxDefaultPosition, wxSize(480, 360));
        m_frame->Show();
        Pump();
    }
    // Destroying the frame takes the table, its child, with it. The toolkit deletes a top-level
    // window later rather than at once, so events are pumped before the next test makes its own.
    void TearDown() override
    {
        m_frame->Destroy();
        Pump();
    }

    int TextWidth(const std::string& text) const
    {
        wxClientDC dc(m_table);
        dc.SetFont(m_table->GetFont());
        return dc.GetTextExtent(wxString::FromUTF8(text)).x;
    }

    wxFrame* m_frame = nullptr;
    CListCtrlEx* m_table = nullptr;
};

// Four rows make three items. Column 1 has a title of two lines and, in 数学, a cell longer than
// either; the empty last cell of 理科 is what a later test fills to make that row a different one.
const Table kSubjects = {
    {"教科名", "略称\n(時間割表示用の名前)", "標準"},
    {"国語", "国", "○"},
    {"数学", "数学の時間割表示名がとても長い教科", "○"},
    {"理科", "理", ""},
};

} // namespace

TEST_F(ListCtrlTest, ColumnsAreAsWideAsTheirWidestTitleLineOrCellPlusPadding)
{
    m_table->SetTable(kSubjects);
    ASSERT_EQ(m_table->GetColumnCount(), 3);
    ASSERT_EQ(m_table->GetItemCount(), 3);
    EXPECT_EQ(m_table->GetHeader()->GetLineCount(), 2);
    EXPECT_EQ(m_table->GetHeader()->GetItemText(1).utf8_string(), "略称\n(時間割表示用の名前)");

    // The longest cell beats the title's longer line; the title's longer line beats short cells.
    EXPECT_EQ(m_table->GetColumnWidth(1), TextWidth("数学の時間割表示名がとても長い教科") + 16);
    // The title of three characters is wider than the cells of two below it; 16 is the padding the
    // column adds to the measured text.
    EXPECT_EQ(m_table->GetColumnWidth(0), TextWidth("教科名") + 16);
    EXPECT_EQ(m_table->GetHeader()->GetItemWidth(2), TextWidth("標準") + 16);

    // With the long cell cut to one character, the second line of the title is the widest text
    // left in column 1.
    Table shortCells = kSubjects;
    shortCells[2][1] = "数";
    m_table->SetTable(shortCells);
    EXPECT_EQ(m_table->GetColumnWidth(1), TextWidth("(時間割表示用の名前)") + 16);

    // Two title lines need a taller strip than one.
    const int twoLines = m_table->GetHeader()->GetBestSize().y;
    m_table->SetTable({{"教科名", "略称", "標準"}, {"国語", "国", ""}});
    EXPECT_EQ(m_table->GetHeader()->GetLineCount(), 1);
    EXPECT_LT(m_table->GetHeader()->GetBestSize().y, twoLines);
}

TEST_F(ListCtrlTest, RefillKeepsTheSelectionOfRowsWithTheSameTexts)
{
    m_table->SetTable(kSubjects);
    m_table->SetSelected(true, 0);
    m_table->SetSelected(true, 2);
    ASSERT_EQ(m_table->GetSelectedIndexes(), (std::vector<int>{0, 2}));

    m_table->SetTable(kSubjects);
    EXPECT_EQ(m_table->GetSelectedIndexes(), (std::vector<int>{0, 2}));

    // 国語 moves down and keeps its selection; 理科 changed a cell and loses it.
    Table changed = {kSubjects[0], {"音楽", "音", ""}, kSubjects[1], kSubjects[2], {"理科", "理", "○"}};
    // Items 0 and 2 were selected, 国語 and 理科. In the new table 国語 is item 1 and 理科 is item 3 with
    // "○" in its last cell, so matching by whole rows leaves only 1; matching by position would
    // give 0 and 2.
    m_table->SetTable(changed);
    EXPECT_EQ(m_table->GetSelectedIndexes(), (std::vector<int>{1}));

    // An index of -1 stands for all rows, both to select and to clear.
    m_table->SetSelected(true, -1);
    EXPECT_EQ(m_table->GetSelectedIndexes().size(), 4u);
    m_table->SetSelected(false, 1);
    EXPECT_EQ(m_table->GetSelectedIndexes(), (std::vector<int>{0, 2, 3}));
    m_table->SetSelected(false, -1);
    EXPECT_TRUE(m_table->GetSelectedIndexes().empty());
}

TEST_F(ListCtrlTest, RowsShadeTheirFirstCellAndSelectedRowsTurnItBlue)
{
    m_table->SetTable(kSubjects);
    m_table->SetSelected(true, 2);
    const int height = m_table->GetRowHeight();
    // Paints one row into a bitmap of its own and reads the colour one pixel below its top edge,
    // so nothing depends on what the screen shows. The bitmap is taken out of the DC before it is
    // converted, as the toolkit wants it free of any DC for that.
    auto pixel = [&](size_t row, int x) {
        wxBitmap bitmap(400, height, 24);
        wxMemoryDC dc(bitmap);
        m_table->PaintRow(dc, wxRect(0, 0, 400, height), row);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(x, 1), image.GetGreen(x, 1), image.GetBlue(x, 1));
    };
    // Inside the first cell's shaded area, above its text; then well inside the second column.
    const int beyondLabel = TextWidth("国語") + 6 + 4;
    EXPECT_EQ(pixel(0, 1), wxColour(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(pixel(1, 1), wxColour(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(pixel(2, 1), wxColour(0, 0, 255));
    EXPECT_EQ(pixel(0, beyondLabel), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(pixel(2, beyondLabel), wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
}

// The same texts are set twice, so widths remembered by text alone would come out unchanged the
// second time.
TEST_F(ListCtrlTest, ARefillInAnotherFontMeasuresItsTextsAgain)
{
    m_table->SetTable(kSubjects);
    const int before = m_table->GetColumnWidth(1);
    // The rows are drawn by a list box inside the table, found here by its type; its font is the
    // one that is doubled, not that of the table around it.
    wxWindow* rows = nullptr;
    for (wxWindow* child : m_table->GetChildren())
        if (dynamic_cast<wxVListBox*>(child))
            rows = child;
    ASSERT_NE(rows, nullptr);
    wxFont font = rows->GetFont();
    font.SetPointSize(font.GetPointSize() * 2);
    rows->SetFont(font);
    m_table->SetTable(kSubjects);
    EXPECT_GT(m_table->GetColumnWidth(1), before + 100);
}
