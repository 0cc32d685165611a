#include "Clipboard.h"
#include "MessageBox.h"
#include "CompactPathForWnd.h"
#include "MonitorFit.h"
#include "PopupPlacement.h"
#include "UiFont.h"
#include "WindowOnScreen.h"
#include "WxColorRef.h"
#include "FrameOnDisplay.h"
#include "PlatformTestLoop.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

TEST(ClipboardTest, TextGoesOnTheClipboardWholeAndComesBack)
{
    const std::string text = "1組\t国語\n\"2組\"\t数学";
    ASSERT_TRUE(SetClipboardText(text));
    EXPECT_EQ(GetClipboardText(), text);
    ASSERT_TRUE(SetClipboardText("second"));
    EXPECT_EQ(GetClipboardText(), "second");
}

TEST(MonitorFitTest, ShiftsInsideWithoutResizing)
{
    const wxRect monitor(0, 0, 1600, 1200);
    struct Case {
        wxRect rect;
        wxRect expected;
    };
    const Case cases[] = {
        {{1600 - 300, 100, 400, 300}, {1600 - 400, 100, 400, 300}}, // 100 beyond the right edge
        {{-50, -20, 400, 300}, {0, 0, 400, 300}},
        {{100, 1000, 400, 300}, {100, 900, 400, 300}},
        {{100, 100, 400, 300}, {100, 100, 400, 300}},
        {{300, 200, 2000, 1500}, {0, 0, 2000, 1500}}, // too big: top-left wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRectInside(c.rect, monitor), c.expected) << c.rect.x << "," << c.rect.y;

    // A second monitor to the right, offset: its own edges count.
    const wxRect right(1600, 200, 1280, 1024);
    EXPECT_EQ(FitRectInside({2800, 100, 200, 100}, right), wxRect(2680, 200, 200, 100));
}

TEST(PopupPlacementTest, OpensAtTheCursorAndEndsOnePixelInsideTheWorkArea)
{
    const wxRect area(0, 0, 1600, 1200);
    const wxSize size(300, 200);
    struct Case {
        wxPoint cursor;
        wxPoint expected;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}},
        {{1299, 999}, {1299, 999}},    // ends at 1598/1198: inside
        {{1300, 1000}, {1299, 999}},   // would touch the edge
        {{1590, 50}, {1299, 50}},      // near the right edge
        {{50, 1190}, {50, 999}},       // near the bottom edge
        {{-40, -10}, {0, 0}},          // a monitor left of and above the primary one
        {{-40, 1195}, {0, 999}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacePopup(c.cursor, size, area), c.expected) << c.cursor.x << "," << c.cursor.y;
    // A panel at the top of the screen: the work area's own edges count.
    EXPECT_EQ(PlacePopup({1500, 1150}, size, wxRect(0, 30, 1600, 1170)), wxPoint(1299, 999));
}

TEST(PopupPlacementTest, MovesTheWindowToTheCursorItIsGiven)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "popup", wxDefaultPosition, wxSize(200, 100));
    const wxRect area = wxDisplay(0u).GetClientArea();
    {
        PopupCursorOverride cursor({area.x + 20, area.y + 30});
        MovePopupToCursor(*frame);
    }
    EXPECT_EQ(frame->GetPosition(), wxPoint(area.x + 20, area.y + 30));
    {
        PopupCursorOverride cursor({area.GetRight(), area.GetBottom()});
        MovePopupToCursor(*frame);
    }
    EXPECT_EQ(frame->GetPosition(), wxPoint(area.GetRight() - frame->GetSize().x, area.GetBottom() - frame->GetSize().y));
    frame->Destroy();
    Pump();
}

TEST(MonitorFitTest, PicksTheNearestMonitor)
{
    const std::vector<wxRect> monitors = {{0, 0, 1600, 1200}, {1600, 0, 1280, 1024}};
    EXPECT_EQ(NearestMonitor({1500, 10, 400, 300}, monitors), monitors[1]); // mostly on the right one
    EXPECT_EQ(NearestMonitor({1200, 10, 300, 300}, monitors), monitors[0]);
    EXPECT_EQ(NearestMonitor({-900, 50, 300, 300}, monitors), monitors[0]); // off screen to the left
    EXPECT_EQ(NearestMonitor({3500, 50, 300, 300}, monitors), monitors[1]);
    EXPECT_TRUE(NearestMonitor({0, 0, 10, 10}, {}).IsEmpty());
}

TEST(MonitorFitTest, AWindowLargerThanTheWorkAreaIsMadeSmallerToFitIt)
{
    const wxRect area(0, 30, 1366, 738); // a panel across the top
    const std::pair<wxRect, wxRect> cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},  // fits: left alone
        {{0, 0, 1280, 860}, {0, 30, 1280, 738}},       // too tall: as tall as the area, below the panel
        {{200, 300, 1280, 700}, {86, 68, 1280, 700}},  // fits once moved up and left
        {{-50, 500, 2000, 1500}, {0, 30, 1366, 738}},  // larger both ways
    };
    for (const auto& [rect, fitted] : cases)
        EXPECT_EQ(FitRectWithin(rect, area), fitted) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

TEST(MonitorFitTest, MovesARealWindowBack)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fit");
    const wxRect placed(screen.x + screen.width - 200, screen.y + 50, 300, 200);
    frame->SetSize(placed);
    frame->Show();
    // The display server's answers to the showing, which also report the place, have come.
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen() && frame->GetScreenRect() == placed; }));
    ASSERT_TRUE(FitRectToMonitor(frame));
    EXPECT_TRUE(WaitFor([&] { return frame->GetScreenRect().GetRight() == screen.x + screen.width - 1; }));
    EXPECT_EQ(frame->GetRect().GetRight(), screen.x + screen.width - 1);
    EXPECT_EQ(frame->GetSize(), wxSize(300, 200));
    EXPECT_FALSE(FitRectToMonitor(frame));
    frame->Destroy();
    Pump();
}

TEST(CompactPathForWndTest, CellsFromTheFontHeight)
{
    // A 12-pixel font gives cells of 8 pixels; one cell stays free.
    EXPECT_EQ(PathCellsForWidth(200, 12), 24);
    EXPECT_EQ(PathCellsForWidth(200, -12), 24);
    EXPECT_EQ(PathCellsForWidth(0, 12), 0);
    EXPECT_EQ(PathCellsForWidth(200, 1), 0);
}

TEST(CompactPathForWndTest, FitsTheControl)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "compact");
    auto* panel = new wxPanel(frame); // a frame's only child would fill it
    auto* label = new wxStaticText(panel, wxID_ANY, "", wxPoint(0, 0), wxSize(200, 20), wxST_NO_AUTORESIZE);
    label->SetFont(wxFont(wxFontInfo(9))); // 12 pixels high at 96 dots per inch
    frame->Show();
    Pump();
    const std::string path = "/home/user/documents/school/2024/plan.tavo";
    const int cells = PathCellsForWidth(label->GetClientSize().GetWidth(), 12);
    const std::string compact = CompactPathForWnd(path, label);
    ASSERT_LT(cells, static_cast<int>(path.size()));
    EXPECT_EQ(compact.size(), static_cast<std::size_t>(cells));
    EXPECT_NE(compact.find("..."), std::string::npos);
    EXPECT_EQ(compact.substr(compact.size() - 10), "/plan.tavo");
    EXPECT_EQ(CompactPathForWnd("/short", label), "/short");
    EXPECT_EQ(CompactPathForWnd(path, nullptr), path);
    frame->Destroy();
    Pump();
}

} // namespace

namespace {

// Restores the face the other tests expect.
struct UiFontFaceScope {
    ~UiFontFaceScope() { SetUiFontFace(kDefaultUiFontFace); }
};

} // namespace

TEST(UiFontTest, PixelHeightsKeepTheFaceAndGrowWithTheHeight)
{
    UiFontFaceScope scope;
    SetUiFontFace("");
    EXPECT_EQ(GetUiFontFace(), kDefaultUiFontFace);
    const wxFont small = MakeUiFontPx(14);
    const wxFont large = MakeUiFontPx(18, true);
    EXPECT_EQ(small.GetFaceName().ToStdString(wxConvUTF8), kDefaultUiFontFace);
    EXPECT_EQ(large.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_LT(small.GetPixelSize().GetHeight(), large.GetPixelSize().GetHeight());
    EXPECT_EQ(MakeUiFontPt(9).GetFaceName().ToStdString(wxConvUTF8), kDefaultUiFontFace);
}

// The point size of a pixel height is found in fewer tries than the toolkit's search, with its answer.
TEST(UiFontTest, PixelHeightsGetTheToolkitsOwnPointSize)
{
    for (const int pixels : {6, 8, 11, 12, 13, 14, 16, 18, 21, 24, 30, 40, 57, 80})
        for (const bool bold : {false, true}) {
            wxFont expected(wxFontInfo(wxSize(0, pixels)).Family(wxFONTFAMILY_SWISS));
            expected.SetFaceName(wxString::FromUTF8(kDefaultUiFontFace));
            expected.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            const wxFont made = MakeUiFontPx(pixels, bold);
            EXPECT_EQ(made.GetPointSize(), expected.GetPointSize()) << pixels << (bold ? " bold" : "");
            EXPECT_EQ(made.GetNativeFontInfoDesc(), expected.GetNativeFontInfoDesc()) << pixels;
            EXPECT_EQ(MakeUiFontPx(pixels, bold).GetNativeFontInfoDesc(), made.GetNativeFontInfoDesc()) << pixels;
        }
}

TEST(UiFontTest, ApplyingTheFaceKeepsEachControlsSize)
{
    UiFontFaceScope scope;
    SetUiFontFace("DejaVu Sans");
    wxFrame frame(nullptr, wxID_ANY, "font");
    auto* panel = new wxPanel(&frame);
    auto* label = new wxStaticText(panel, wxID_ANY, "国語");
    wxFont big = label->GetFont();
    big.SetPointSize(20);
    label->SetFont(big);
    ApplyUiFontFace(&frame);
    EXPECT_EQ(label->GetFont().GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(label->GetFont().GetPointSize(), 20);
    EXPECT_EQ(panel->GetFont().GetFaceName(), "DejaVu Sans");
}

TEST(WxColorRefTest, RedIsTheLowByteAndTheWayBackIsExact)
{
    // The stored form puts red in the low byte: 0x0000C8 is a red, 0xFF0000 a blue.
    EXPECT_EQ(ToWxColour(0x0000C8), wxColour(200, 0, 0));
    EXPECT_EQ(ToWxColour(0xFF0000), wxColour(0, 0, 255));
    EXPECT_EQ(ToWxColour(0x3232FF), wxColour(255, 50, 50));
    for (ColorRef color : {0x000000u, 0xFFFFFFu, 0x123456u, 0xDCDCDCu})
        EXPECT_EQ(ToColorRef(ToWxColour(color)), color);
    EXPECT_EQ(ToColorRef(wxColour(1, 2, 3, 4)), RgbColor(1, 2, 3));
    EXPECT_EQ(ToColorRef(wxNullColour), 0u);
}

namespace {

// Answers every message box with a set button and keeps the labels it was shown with (in GTK's
// mnemonic form).
class MessageBoxAnswer : public wxModalDialogHook {
public:
    explicit MessageBoxAnswer(int answer) : m_answer(answer) { Register(); }
    ~MessageBoxAnswer() override { Unregister(); }
    std::vector<std::string> labels;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_CANCEL;
        const long style = box->GetMessageDialogStyle();
        if (style & wxYES_NO)
            labels = {box->GetYesLabel().utf8_string(), box->GetNoLabel().utf8_string()};
        else
            labels = {box->GetOKLabel().utf8_string()};
        if (style & wxCANCEL)
            labels.push_back(box->GetCancelLabel().utf8_string());
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

} // namespace

TEST(MessageBoxTest, ButtonsReadInJapaneseAndAnswersAreThoseOfAMessageBox)
{
    struct Case {
        long style;
        int pressed;
        int answer;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {wxOK, wxID_OK, wxOK, {"OK"}},
        {wxOK | wxCANCEL, wxID_CANCEL, wxCANCEL, {"OK", "キャンセル"}},
        {wxYES_NO, wxID_YES, wxYES, {"はい(_Y)", "いいえ(_N)"}},
        {wxYES_NO, wxID_NO, wxNO, {"はい(_Y)", "いいえ(_N)"}},
        {wxYES_NO | wxCANCEL, wxID_CANCEL, wxCANCEL, {"はい(_Y)", "いいえ(_N)", "キャンセル"}},
    };
    for (const Case& c : cases) {
        MessageBoxAnswer hook(c.pressed);
        EXPECT_EQ(ShowMessageBox(wxString::FromUTF8("保存しますか？"), "", c.style, nullptr), c.answer) << c.style;
        EXPECT_EQ(hook.labels, c.labels) << c.style;
    }
}

namespace {

// Lets the box come up, and from inside its loop, once the display shows it framed in the middle of the
// window it stands over (or after a while when it never comes there), takes down where it stands and
// over which window, then answers No.
class MessageBoxOnScreen : public wxModalDialogHook {
public:
    MessageBoxOnScreen() { Register(); }
    ~MessageBoxOnScreen() override { Unregister(); }
    bool seen = false;
    GtkWindow* parent = nullptr;
    int offCentre = -1;

protected:
    int Enter(wxDialog*) override
    {
        PollFromLoop([this] { return Look() && offCentre == 0; },
                     [this] {
                         if (GtkWidget* box = Box())
                             gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
                     });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    static GtkWidget* Box()
    {
        GtkWidget* box = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
                box = GTK_WIDGET(item->data);
        g_list_free(windows);
        return box;
    }

    bool Look()
    {
        GtkWidget* box = Box();
        if (!box || !IsFramedOnDisplay(box))
            return false;
        seen = true;
        parent = gtk_window_get_transient_for(GTK_WINDOW(box));
        offCentre = parent ? OffCentre(FrameOnDisplay(box), FrameOnDisplay(GTK_WIDGET(parent))) : -1;
        return true;
    }
};

} // namespace

// A message box over a window comes up in the middle of it, frame on frame, at a place of the program's
// own: without a window manager the toolkit centres it too, but under one it came up elsewhere about
// half the time at the program's start, the toolkit's idea of the window lagging behind the display, and
// half a title bar low when its frame was left out.
TEST(MessageBoxTest, ABoxOverAWindowComesUpInTheMiddleOfIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "over");
    frame->SetSize(wxRect(500, 300, 800, 600));
    ShowAsPlaced(*frame);
    ASSERT_TRUE(WaitFor([&] { return IsFramedOnDisplay(frame->GetHandle()); }));

    MessageBoxOnScreen look;
    EXPECT_EQ(ShowMessageBox(wxString::FromUTF8("復元しますか？"), "", wxYES_NO | wxCANCEL, frame), wxNO);
    ASSERT_TRUE(look.seen);
    EXPECT_EQ(look.parent, GTK_WINDOW(frame->GetHandle()));
    EXPECT_EQ(look.offCentre, 0);
    frame->Destroy();
    Pump();
}

TEST(WindowOnScreenTest, ATaskWaitsUntilItsWindowIsOnTheScreenAndDiesWithIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "later");
    bool ran = false;
    bool onScreenWhenRun = false;
    CallWhenOnScreen(*frame, [&] {
        ran = true;
        onScreenWhenRun = IsOnScreen(*frame);
    });
    Pump();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(IsOnScreen(*frame));
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return ran; }));
    EXPECT_TRUE(onScreenWhenRun);

    // Already on the screen: at the loop's next turn.
    ran = false;
    CallWhenOnScreen(*frame, [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(WaitFor([&] { return ran; }));
    frame->Destroy();
    Pump();

    // A window that goes before it is shown takes its task with it.
    auto* gone = new wxFrame(nullptr, wxID_ANY, "gone");
    bool goneRan = false;
    CallWhenOnScreen(*gone, [&] { goneRan = true; });
    gone->Destroy();
    Pump();
    EXPECT_FALSE(goneRan);
}
