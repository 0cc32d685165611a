/*
 * Checks the popup that shows dragged items as boxes: how it wraps text, how it paints, and how it
 * answers keys. WrapText is tested alone with a measuring function that counts characters.
 * PaintBoxes draws into a bitmap whose pixels are then examined, so the popup need not be shown.
 * For the keys, real popups are shown over the fixture's frame, which counts the EVT_DRAG_CANCEL
 * events that reach it.
 */
#include "GuiHarness.h"

#include "DragPopupDlg.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

class DragPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "owner");
        m_frame->Bind(EVT_DRAG_CANCEL, [this](wxCommandEvent&) { ++m_cancels; });
        m_frame->Show();
        Pump();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Pump();
    }

    wxFrame* m_frame = nullptr;
    int m_cancels = 0;
};

// Each character as wide as its count: easy widths for the wrapping rules.
int Chars(const wxString& text)
{
    return static_cast<int>(text.length());
}

std::vector<std::string> Utf8(const std::vector<wxString>& lines)
{
    std::vector<std::string> out;
    for (const wxString& line : lines)
        out.push_back(line.utf8_string());
    return out;
}

} // namespace

TEST(DragPopupWrap, EveryBreakKindIsOneLineAndLongLinesWrap)
{
    // A line breaks at a space where it can: "abc def" is exactly 7 wide, and the space before
    // "ghi" is dropped. A word that is too long is cut at the width, so ten letters at 4 give 4, 4
    // and 2. A lone break makes two empty lines, and an empty text still makes one.
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"1組\r\n国語", 10, {"1組", "国語"}},
        {"a\rb\nc\r\n\r\nd", 10, {"a", "b", "c", "", "d"}},
        {"\n", 10, {"", ""}},
        {"abc def ghi", 7, {"abc def", "ghi"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"数学の時間割", 3, {"数学の", "時間割"}},
        {"", 5, {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(DragPopupDlg::WrapText(wxString::FromUTF8(c.text), c.width, Chars)), c.lines) << c.text;
}

TEST_F(DragPopupTest, BoxesAreGreyOrRedWithTheirLinesInside)
{
    DragPopupDlg popup(m_frame);
    popup.SetSize(220, 120);
    // Box 0 droppable, box 1 not, box 2 without a flag: not filled.
    popup.SetItems({"国語\n数学", "■■■■■■■■■■■■■■■■■■■■", "x"},
                   {wxRect(0, 0, 100, 60), wxRect(110, 0, 100, 60), wxRect(0, 70, 100, 40)}, {true, false});
    wxBitmap bitmap(220, 120, 24);
    {
        // The DC holds the bitmap while it exists, so the block ends it before the bitmap is
        // converted to an image.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        popup.PaintBoxes(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    auto at = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    EXPECT_EQ(at(95, 55), wxColour(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(at(205, 55), wxColour(200, 0, 0));
    EXPECT_EQ(at(95, 110), *wxWHITE);

    // Dark text pixels: in both lines of box 0, wrapped in box 1, never outside the boxes.
    auto darkIn = [&](const wxRect& area) {
        // Both red and green must be below 80. The grey fill has 220 in each and the red fill has
        // 200 in red, so neither is counted as text.
        int dark = 0;
        for (int y = area.y; y <= area.GetBottom(); ++y) {
            for (int x = area.x; x <= area.GetRight(); ++x)
                dark += image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80 ? 1 : 0;
        }
        return dark;
    };
    const int lineHeight = popup.GetCharHeight();
    EXPECT_GT(darkIn(wxRect(0, 0, 100, lineHeight)), 0);
    EXPECT_GT(darkIn(wxRect(0, lineHeight, 100, lineHeight)), 0);
    // The twenty squares have no break of their own, so dark pixels at the height of a second line
    // can only come from wrapping.
    EXPECT_GT(darkIn(wxRect(110, lineHeight, 100, lineHeight)), 0);
    // These two strips are the gaps between the boxes: x 100 to 109 and y 60 to 69.
    EXPECT_EQ(darkIn(wxRect(100, 0, 10, 120)), 0);
    EXPECT_EQ(darkIn(wxRect(0, 60, 220, 10)), 0);
}

TEST_F(DragPopupTest, EscapeCancelsOnceAndEnterDoesNothing)
{
    auto* first = new DragPopupDlg(m_frame);
    auto* second = new DragPopupDlg(m_frame);
    first->SetItems({"国語"}, {wxRect(0, 0, 60, 20)}, {true});
    second->SetItems({"数学"}, {wxRect(0, 0, 60, 20)}, {false});
    first->SetSize(100, 100, 60, 20);
    second->SetSize(100, 130, 60, 20);
    first->Show();
    second->Show();
    ASSERT_TRUE(WaitFor([&] { return first->IsShown() && second->IsShown(); }));

    EXPECT_FALSE(PressKey(first, WXK_RETURN));
    // False means that the popup consumed the key. Enter is consumed too, but without a cancel.
    EXPECT_FALSE(PressKey(first, WXK_ESCAPE));
    EXPECT_TRUE(WaitFor([&] { return m_cancels > 0; }));
    // Handles what is still queued after the first cancel, so a second one from the other open
    // popup would be counted before the check.
    Pump();
    EXPECT_EQ(m_cancels, 1);
    EXPECT_TRUE(PressKey(second, 'A'));
    EXPECT_EQ(m_cancels, 1);

    first->Destroy();
    second->Destroy();
    Pump();
}
