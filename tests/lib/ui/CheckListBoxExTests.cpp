/*
 * Drives a real check list box in a shown frame and checks what it reports and what it draws. The
 * fixture builds the frame and list for each test, feeds the list made-up mouse and key events,
 * and records the toggle events that come back. Drawing is checked off screen: a helper has the
 * list paint one item into a bitmap, whose pixels the tests then compare with expected colours.
 * The tests refill the same list several times, so they rely on a fill replacing the items before
 * it. Size changes reach the list through the event loop, so the wrapping test waits for them
 * before it measures.
 */
#include "GuiHarness.h"

#include "CheckListBoxEx.h"
#include "WxColorRef.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

class CheckListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "check list");
        m_list = new CCheckListBoxEx(m_frame, wxID_ANY, wxDefaultPosition, wxSize(220, 300), wxLB_MULTIPLE);
        // Takes down the index of each toggled item in order, repeats included, so a test can tell
        // one event from two and a silent change from a reported one.
        m_list->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) { m_toggled.push_back(event.GetInt()); });
        m_frame->Show();
        Pump();
    }
    void TearDown() override
    {
        // Destroy() on a frame only queues its deletion. The Pump() after it lets the deletion
        // happen before the next test makes its own frame; the list goes with its parent.
        m_frame->Destroy();
        Pump();
    }

    // Sends a left press at a point worked out from the list's own geometry: the centre of the
    // check box, or 10 pixels in from the item's right edge, well clear of the box.
    void Click(int index, bool onBox)
    {
        const wxRect item = m_list->GetItemRect(static_cast<size_t>(index));
        const wxRect box = m_list->GetCheckBoxRect(item);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(onBox ? wxPoint(box.x + box.width / 2, box.y + box.height / 2)
                               : wxPoint(item.GetRight() - 10, item.y + item.height / 2));
        down.SetEventObject(m_list);
        // The event goes directly to the list's handlers, past the toolkit's input handling. A
        // press therefore arrives even at a disabled list, which has to refuse it by itself.
        m_list->GetEventHandler()->ProcessEvent(down);
        Pump();
    }

    // The key carries no position: it acts on the item that is current, so a test must click an
    // item first.
    void PressSpace()
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_SPACE;
        key.SetEventObject(m_list);
        m_list->GetEventHandler()->ProcessEvent(key);
        Pump();
    }

    wxFrame* m_frame = nullptr;
    CCheckListBoxEx* m_list = nullptr;
    std::vector<int> m_toggled;
};

} // namespace

TEST_F(CheckListTest, SummariesOfDaysPeriodsAndPairs)
{
    enum Kind { Days, Hours, Pairs };
    struct Case {
        Kind kind;
        int count;
        std::vector<int> checked;
        const char* text;
    };
    // The checked indexes count from 0, the texts from 1: {0, 2, 4} of six periods reads "1,3,5".
    // Nothing checked and everything checked give the same summary. The morning is the first four
    // periods, so {0, 1, 2} of four is spelled out, while {4} of five is the whole afternoon.
    const Case cases[] = {
        {Days, 7, {}, "全日"},
        {Days, 7, {0, 1, 2, 3, 4, 5, 6}, "全日"},
        {Days, 7, {0, 1, 2, 3, 4}, "平日"},
        {Days, 7, {0, 2, 4}, "月水金"},
        {Days, 7, {0, 1, 2, 3, 4, 6}, "土以外"},
        {Days, 7, {1, 2, 3, 4, 5, 6}, "月以外"},
        {Days, 7, {5, 6}, "土日"},
        {Hours, 6, {}, "全時間"},
        {Hours, 6, {0, 1, 2, 3}, "午前"},
        {Hours, 6, {4, 5}, "午後"},
        {Hours, 6, {0, 2, 4}, "1,3,5"},
        {Hours, 5, {4}, "午後"},
        {Hours, 4, {0, 1, 2}, "1,2,3"},
        {Hours, 7, {0, 1, 2, 4, 5, 6}, "4以外"},
        // Six of eight: the first period left out names the summary.
        {Hours, 8, {0, 1, 4, 5, 6, 7}, "3以外"},
        {Hours, 8, {4, 5, 6, 7}, "午後"},
        {Hours, 8, {0, 1, 2, 3, 4}, "1,2,3,4,5"},
        {Pairs, 6, {0, 1, 2}, "午前"},
        {Pairs, 6, {3, 4}, "午後"},
        {Pairs, 7, {0, 3}, "1～2,4～5"},
        {Pairs, 8, {}, "全時間"},
        {Pairs, 8, {0, 1, 2, 3, 5, 6}, "5～6以外"},
    };
    for (const Case& c : cases) {
        // The kind prints as its number, so a failing case of six periods starts with "1/6".
        SCOPED_TRACE(::testing::Message() << c.kind << "/" << c.count << " -> " << c.text);
        switch (c.kind) {
        case Days:
            m_list->SetDays(c.checked);
            EXPECT_EQ(m_list->GetDaysText(), c.text);
            break;
        case Hours:
            m_list->SetHours(c.count, c.checked);
            EXPECT_EQ(m_list->GetHoursText(), c.text);
            break;
        case Pairs:
            // The count is of periods, not of pairs: index i stands for periods i+1 and i+2. Eight
            // periods make seven pairs, and with all but index 4 checked the summary names "5～6"
            // as the one left out.
            m_list->SetHourPairs(c.count, c.checked);
            EXPECT_EQ(m_list->GetHourPairsText(), c.text);
            break;
        }
    }
}

TEST_F(CheckListTest, FillersGiveTextsDataAndColours)
{
    m_list->SetDays({1});
    ASSERT_EQ(m_list->GetCount(), 7u);
    EXPECT_EQ(m_list->GetString(5).utf8_string(), "土");
    EXPECT_EQ(m_list->GetItemData(6), 7);
    EXPECT_EQ(m_list->GetTextColors()[5], 0xFF3232u);
    EXPECT_EQ(m_list->GetTextColors()[6], 0x3232FFu);
    // Numbers are indexes plus one: the day checked as index 1 reads back as 2, just as item 6
    // carries the data 7.
    EXPECT_EQ(m_list->GetCheckedNumbers(), (std::vector<int>{2}));

    m_list->SetHourPairs(6, {});
    // Six periods give five neighbouring pairs, the last of them at index 4.
    ASSERT_EQ(m_list->GetCount(), 5u);
    EXPECT_EQ(m_list->GetString(4).utf8_string(), "5～6");
    m_list->SetSampleItem(wxString::FromUTF8("見本"), true, 0x00FF00, 8);
    ASSERT_EQ(m_list->GetCount(), 1u);
    EXPECT_TRUE(m_list->IsChecked(0));
    EXPECT_EQ(m_list->GetBackColors(), (std::vector<ColorRef>{0x00FF00}));
    EXPECT_EQ(m_list->GetDrawBits(), (std::vector<int>{8}));
}

TEST_F(CheckListTest, ClickOnTheBoxAndSpaceToggleWithOneEventEach)
{
    m_list->SetHours(6, {});
    Click(2, true);
    EXPECT_TRUE(m_list->IsChecked(2));
    EXPECT_EQ(m_toggled, (std::vector<int>{2}));
    // The click made item 2 current: Space toggles it back.
    PressSpace();
    EXPECT_FALSE(m_list->IsChecked(2));
    EXPECT_EQ(m_toggled, (std::vector<int>{2, 2}));

    // A click beside the box selects without toggling.
    Click(4, false);
    EXPECT_FALSE(m_list->IsChecked(4));
    EXPECT_EQ(m_toggled.size(), 2u);
    // Item 2, clicked on its box before, is not in the selection.
    EXPECT_EQ(m_list->GetSelections(), (std::vector<int>{4}));

    m_list->EnableItem(1, false);
    Click(1, true);
    EXPECT_FALSE(m_list->IsChecked(1));
    // Item 3 is itself enabled, so here only the state of the whole list can stop the toggle. The
    // count of events stays at the two from item 2.
    m_list->Disable();
    Click(3, true);
    EXPECT_FALSE(m_list->IsChecked(3));
    EXPECT_EQ(m_toggled.size(), 2u);
}

namespace {

// One item rendered as the list draws it.
class ItemPicture {
public:
    // The item is painted at the origin, 200 pixels wide and as high as the list's first item,
    // whichever index is asked for.
    ItemPicture(const CCheckListBoxEx& list, size_t index)
    {
        m_rect = wxRect(0, 0, 200, list.GetItemRect(0).height);
        wxBitmap bitmap(m_rect.width, m_rect.height, 24);
        {
            // The inner block ends the DC before the bitmap is converted, since a bitmap should
            // not be read while still selected into one. The black ground makes any point the list
            // leaves unpainted differ from a light window colour.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            list.PaintItem(dc, m_rect, index);
        }
        m_image = bitmap.ConvertToImage();
        m_textLeft = list.GetCheckBoxRect(m_rect).GetRight() + 3;
    }

    wxColour At(int x, int y) const { return wxColour(m_image.GetRed(x, y), m_image.GetGreen(x, y), m_image.GetBlue(x, y)); }
    // Counts exact matches only, so blended pixels at the edges of letters do not count. It starts
    // right of the check box, which keeps the box's outline and tick out of the result.
    int Count(const wxColour& colour) const
    {
        int count = 0;
        for (int y = 0; y < m_image.GetHeight(); ++y) {
            for (int x = m_textLeft; x < m_image.GetWidth(); ++x)
                count += At(x, y) == colour ? 1 : 0;
        }
        return count;
    }
    // Points of the text area well away from the text (which is short and on the left).
    int Right() const { return m_rect.width - 1; }
    int Bottom() const { return m_rect.height - 1; }
    int MidY() const { return m_rect.height / 2; }
    int TextLeft() const { return m_textLeft; }

private:
    wxRect m_rect;
    wxImage m_image;
    int m_textLeft = 0;
};

const wxColour kMark(0, 0, 200);

} // namespace

TEST_F(CheckListTest, EachDrawBitPaintsItsMarkInTheMarkColour)
{
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    struct Case {
        int bits;
        // Expected colours at: inside the frame, top right corner, bottom row, left edge inside.
        wxColour middle, corner, bottom, edge;
    };
    // Bit 2 fills the item, 4 draws a frame, 8 marks the corner and 16 the bottom row; combined
    // bits show the marks of both. The frame does not reach the last row, which is how 4 alone
    // differs from 4 | 16 there.
    const Case cases[] = {
        {2, kMark, kMark, kMark, kMark},
        {4, window, kMark, window, kMark},
        {8, window, kMark, window, window},
        {16, window, window, kMark, window},
        {4 | 16, window, kMark, kMark, kMark},
        {8 | 16, window, kMark, kMark, window},
        {0, window, window, window, window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bits " << c.bits);
        m_list->SetSampleItem("", false, ToColorRef(kMark), c.bits);
        ItemPicture picture(*m_list, 0);
        // With a width of 200 Right() is 199, so this samples x = 179. The item's text is empty,
        // so no letter can lie under a sampled point.
        EXPECT_EQ(picture.At(picture.Right() - 20, picture.MidY()), c.middle);
        EXPECT_EQ(picture.At(picture.Right() - 1, 1), c.corner);
        EXPECT_EQ(picture.At(picture.Right() - 20, picture.Bottom()), c.bottom);
        EXPECT_EQ(picture.At(picture.TextLeft() + 1, picture.MidY()), c.edge);
    }
}

TEST_F(CheckListTest, BoldTextIsWiderAndTheBoxShowsTheCheck)
{
    m_list->SetSampleItem(wxString::FromUTF8("■■"), false, 0xFFFFFF, 0);
    const int plain = ItemPicture(*m_list, 0).Count(*wxBLACK);
    // Only draw bit 1 differs from the rendering before, so the extra black pixels come from the
    // bold face.
    m_list->SetSampleItem(wxString::FromUTF8("■■"), false, 0xFFFFFF, 1);
    const int bold = ItemPicture(*m_list, 0).Count(*wxBLACK);
    EXPECT_GT(plain, 0);
    EXPECT_GT(bold, plain);

    // The box itself: ticked and unticked differ inside it.
    m_list->SetSampleItem("x", true, 0xFFFFFF, 0);
    ItemPicture ticked(*m_list, 0);
    // The first picture is a finished copy, so unticking the item now does not change it.
    m_list->Check(0, false);
    ItemPicture unticked(*m_list, 0);
    // The same rectangle as ItemPicture paints into, so the box's coordinates fit both pictures.
    const wxRect box = m_list->GetCheckBoxRect(wxRect(0, 0, 200, m_list->GetItemRect(0).height));
    int differing = 0;
    for (int y = box.y; y < box.GetBottom(); ++y) {
        for (int x = box.x; x < box.GetRight(); ++x)
            differing += ticked.At(x, y) == unticked.At(x, y) ? 0 : 1;
    }
    EXPECT_GT(differing, 0);
}

TEST_F(CheckListTest, DisabledItemsAreGreyAndSelectedOnesHighlighted)
{
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxString block = wxString::FromUTF8("■■");

    m_list->SetSampleItem(block, false, ToColorRef(kMark), 2 | 16);
    m_list->EnableItem(0, false);
    ItemPicture disabled(*m_list, 0);
    // Bit 2 would fill this point with the mark colour if the item were enabled; being disabled
    // wins over the fill.
    EXPECT_EQ(disabled.At(disabled.Right() - 20, disabled.MidY()), wxColour(0xC0, 0xC0, 0xC0));
    EXPECT_GT(disabled.Count(wxColour(0x60, 0x60, 0x60)), 0);

    // Selected: the highlight behind; a mark colour of its own stays the text colour.
    m_list->SetSampleItem(block, false, ToColorRef(kMark), 8);
    // The refill above brought a new, enabled item. Bit 8 marks only the corner, so the middle
    // sampled below shows the background alone.
    m_list->SetSelection(0);
    ItemPicture marked(*m_list, 0);
    EXPECT_EQ(marked.At(marked.Right() - 20, marked.MidY()), highlight);
    EXPECT_GT(marked.Count(kMark), 0);

    // With the window colour as mark, or a frame, the text takes the highlight-text colour.
    m_list->SetSampleItem(block, false, ToColorRef(window), 8);
    m_list->SetSelection(0);
    ItemPicture plain(*m_list, 0);
    EXPECT_GT(plain.Count(highlightText), 0);

    // A disabled item shows no selection.
    m_list->EnableItem(0, false);
    ItemPicture disabledSelected(*m_list, 0);
    EXPECT_NE(disabledSelected.At(disabledSelected.Right() - 20, disabledSelected.MidY()), highlight);
}

TEST_F(CheckListTest, CheckedIndexesSetAndReadBack)
{
    // Index 9 lies beyond the six items and is dropped without disturbing the others.
    m_list->SetHours(6, {1, 3, 9});
    EXPECT_EQ(m_list->GetCheckedIndexes(), (std::vector<int>{1, 3}));
    m_list->SetCheckedIndexes({0});
    EXPECT_EQ(m_list->GetCheckedIndexes(), (std::vector<int>{0}));
    m_list->CheckAll();
    // All checked reads back as an empty list, the same as none checked, in line with the
    // summaries. Only IsChecked() tells the two apart, hence the checks on item 5.
    EXPECT_TRUE(m_list->GetCheckedIndexes().empty());
    EXPECT_TRUE(m_list->IsChecked(5));
    m_list->UncheckAll();
    EXPECT_FALSE(m_list->IsChecked(5));
}

TEST_F(CheckListTest, WrappedTextsBreakWithinTheListAndFollowItsWidth)
{
    const wxString longText = wxString::FromUTF8("同じ先生の場合のみ置換可能(ﾄﾞﾗｯｸﾞは横方向のみ)");
    const wxString shortText = wxString::FromUTF8("表示");
    // The frame's only child fills it.
    m_frame->SetClientSize(wxSize(220, 300));
    ASSERT_TRUE(WaitFor([&] { return m_list->GetClientSize().GetWidth() <= 220; }));
    m_list->SetItems({{longText}, {shortText}, {longText}});
    ASSERT_EQ(m_list->GetItemLines(0).size(), 1u) << "no wrapping unless asked";
    m_list->SetWrapText(true);
    Pump();

    // What is left for text: the client width less the box and the 3 pixel gap after it. The empty
    // rectangle at the origin serves to get the box's right edge measured from the list's left.
    const int textWidth = m_list->GetClientSize().GetWidth() - m_list->GetCheckBoxRect(wxRect()).GetRight() - 3;
    const wxArrayString lines = m_list->GetItemLines(0);
    ASSERT_GT(lines.size(), 1u);
    wxString joined;
    for (const wxString& line : lines) {
        EXPECT_LE(m_list->GetTextExtent(line).GetWidth(), textWidth) << line.utf8_string();
        joined += line;
    }
    EXPECT_EQ(joined, longText) << "no character lost or repeated";
    EXPECT_EQ(m_list->GetItemLines(1).size(), 1u);
    const int shortHeight = m_list->GetItemRect(1).height;
    // Each line after the first adds at least one character height: three lines need the short
    // item's height plus two more.
    EXPECT_GE(m_list->GetItemRect(0).height, shortHeight + m_list->GetCharHeight() * static_cast<int>(lines.size() - 1));
    // The third item starts below the whole of the first two.
    EXPECT_EQ(m_list->GetItemRect(2).y, m_list->GetItemRect(0).height + shortHeight);

    // A list wide enough shows every text on one line again.
    m_frame->SetClientSize(wxSize(m_list->GetTextExtent(longText).GetWidth() + 80, 300));
    ASSERT_TRUE(WaitFor([&] { return m_list->GetItemLines(0).size() == 1u; }));
    EXPECT_EQ(m_list->GetItemRect(0).height, shortHeight);
    EXPECT_EQ(m_list->GetItemRect(2).y, 2 * shortHeight);
}
