// Where windows come up and when, as the display has them: these tests also run with a window manager
// on the display (label "wm"), where they tell more.

#include "DialogCentring.h"
#include "FrameOnDisplay.h"
#include "WindowOnScreen.h"
#include "PlatformTestLoop.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/Xatom.h>

#include <chrono>
#include <functional>

namespace {

bool Framed(wxWindow& window)
{
    return IsFramedOnDisplay(window.GetHandle());
}

bool StandsAt(wxWindow& window, const wxRect& place)
{
    const FrameRect frame = FrameOnDisplay(window.GetHandle());
    return Framed(window) && wxRect(frame.x, frame.y, frame.width, frame.height) == place;
}

// A dialog laid out by a sizer: the toolkit fits it again as it shows, when its look is known.
class SizedDialog : public wxDialog {
public:
    explicit SizedDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, wxString::FromUTF8("確認"))
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("パスワードを入力してください。")), 0,
                    wxALL, 12);
        column->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL | wxALIGN_RIGHT, 12);
        SetSizerAndFit(column);
    }
};

// From inside the dialog's loop: once the display shows it framed and in the middle of the rectangle the
// expectation gives (or after a while when it never comes there), takes down how far off it stands and
// ends it.
int OffCentreOnceShown(wxDialog& dialog, const std::function<FrameRect()>& over)
{
    int offCentre = -1;
    dialog.CallAfter([&] {
        PollFromLoop(
            [&] {
                if (!Framed(dialog))
                    return false;
                offCentre = OffCentre(FrameOnDisplay(dialog.GetHandle()), over());
                return offCentre == 0;
            },
            [&] { dialog.EndModal(wxID_OK); });
    });
    dialog.ShowModal();
    return offCentre;
}

} // namespace

// The first window a manager frames the toolkit holds back until it knows the frame, and then mapped it
// at the screen's corner: the main window lost the place the user left it at.
TEST(WindowOnScreenTest, AWindowShownAsPlacedComesUpAtItsPlace)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "placed");
    const wxRect place(400, 250, 700, 500);
    frame->SetSize(place);
    ShowAsPlaced(*frame);
    EXPECT_TRUE(WaitFor([&] { return StandsAt(*frame, place); }));
    frame->Destroy();
    Pump();
}

// A manager maximising a window may report its new size before its new state, first with the margins of
// the normal frame, in reports the program takes in apart on a busy display: a frame on the way looked
// like the user's, and the window came back un-maximised at the size of the screen ("-1,-1,1602,1206").
// Here the test is the manager, reporting one at a time.
TEST(WindowOnScreenTest, AMaximisingReportedSizeFirstKeepsTheNormalFrameBefore)
{
    if (WindowManagerOnDisplay())
        GTEST_SKIP() << "the test reports as a window manager";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "maximised");
    const wxRect place(300, 200, 600, 400);
    frame->SetSize(place);
    ShowAsPlaced(*frame);
    GtkWidget* widget = frame->GetHandle();
    const auto followed = [&] { return FollowedNormalFrame(widget).value_or(NormalFrame{}); };
    const auto described = [](const wxRect& r) {
        return wxString::Format("%d,%d %dx%d", r.x, r.y, r.width, r.height).utf8_string();
    };
    ASSERT_TRUE(WaitFor([&] { return StandsAt(*frame, place) && followed().frame == place; }));

    GdkWindow* shown = gtk_widget_get_window(widget);
    Display* display = GDK_WINDOW_XDISPLAY(shown);
    const FrameRect area = WorkAreaOf(widget);
    const wxRect filling(area.x, area.y, area.width, area.height);
    // The new size with the margins of the normal frame first, then with those of a maximised one.
    for (const wxRect& reported : {wxRect(filling.x - 1, filling.y - 1, filling.width + 2, filling.height + 6), filling}) {
        XMoveResizeWindow(display, GDK_WINDOW_XID(shown), reported.x, reported.y, reported.width, reported.height);
        XFlush(display);
        ASSERT_TRUE(WaitFor([&] { return followed().frame == reported; }));
    }
    const Atom state = gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(shown), "_NET_WM_STATE");
    const Atom maximised[] = {
        gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(shown), "_NET_WM_STATE_MAXIMIZED_VERT"),
        gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(shown), "_NET_WM_STATE_MAXIMIZED_HORZ")};
    XChangeProperty(display, GDK_WINDOW_XID(shown), state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(maximised), 2);
    XFlush(display);
    EXPECT_TRUE(WaitFor([&] { return followed().maximised; }));
    EXPECT_EQ(described(followed().frame), described(place));
    frame->Destroy();
    Pump();
}

// A manager may start a window minimised, as a rule of the user's: it is never mapped then, and what
// waited for it waited until the user brought it back. The bound lies beyond the test's wait, so only
// the window's being minimised (or, without a manager, mapped) can run the task.
TEST(WindowOnScreenTest, ATaskRunsForAWindowThatStartsMinimised)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "minimised");
    frame->SetSize(wxRect(300, 200, 600, 400));
    frame->Iconize();
    bool ran = false;
    CallWhenOnScreen(*frame, [&] { ran = true; }, std::chrono::hours(1));
    ShowAsPlaced(*frame);
    EXPECT_TRUE(WaitFor([&] { return ran; }));
    frame->Destroy();
    Pump();
}

// A manager that never maps the window nor says it minimised it holds the task only so long.
TEST(WindowOnScreenTest, ATaskWaitsForItsWindowOnlySoLong)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "never");
    bool ran = false;
    CallWhenOnScreen(*frame, [&] { ran = true; }, std::chrono::milliseconds(0));
    EXPECT_TRUE(WaitFor([&] { return ran; }));
    EXPECT_FALSE(IsOnScreen(*frame));
    frame->Destroy();
    Pump();
}

// Centred frame on frame as the display has them, after the toolkit has fitted the dialog again as it
// showed and the manager has framed it; a minimised parent gives the middle of the frame it comes back with.
TEST(DialogCentringTest, ADialogComesUpInTheMiddleOfItsWindowOrOfTheWorkArea)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "parent");
    frame->SetSize(wxRect(150, 100, 900, 700));
    ShowAsPlaced(*frame);
    ASSERT_TRUE(WaitFor([&] { return Framed(*frame); }));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SizedDialog dialog(frame);
        CentreOverParent(dialog);
        EXPECT_EQ(OffCentreOnceShown(dialog, [&] { return FrameOnDisplay(frame->GetHandle()); }), 0);
    }

    // Minimised: a manager may bring it back with the dialog; either way the dialog comes to the middle of
    // the frame it comes back with.
    const FrameRect stood = FrameOnDisplay(frame->GetHandle());
    frame->Iconize();
    Pump();
    {
        SizedDialog dialog(frame);
        CentreOverParent(dialog);
        EXPECT_EQ(OffCentreOnceShown(dialog,
                                     [&] { return Framed(*frame) ? FrameOnDisplay(frame->GetHandle()) : stood; }),
                  0);
    }
    frame->Destroy();
    Pump();
}
