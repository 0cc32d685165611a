#pragma once

// When a top-level window is really on the screen. Under a window manager the toolkit holds a window
// it was told to show back until the manager has reported the size of the window's frame, and the
// manager maps it later still: a dialog brought up before then has no window to stand over, so the
// manager may place it anywhere and stack the window over it once that comes.

#include <chrono>
#include <functional>
#include <optional>

#include <wx/gdicmn.h>

typedef struct _GtkWidget GtkWidget;
class wxTopLevelWindow;
class wxWindow;

// Shown and mapped by the display.
bool IsOnScreen(const wxWindow& window);

// Whether the display has mapped the window, which a manager does only once it frames it, and undoes
// when it minimises it. The toolkit takes a window it shows for mapped at once.
bool IsMappedOnDisplay(GtkWidget* window);

// How long a task waits at most for a manager that neither maps its window nor minimises it.
inline constexpr std::chrono::milliseconds kOnScreenWaitBound{10000};

// Runs the task from the event loop once the window is on the screen: at the loop's next turn when it
// is already, else once the display has mapped it. A manager may start the window minimised (a rule of
// the user's), which maps nothing: then the task runs once the window is minimised, or at the latest
// after the bound. Never when the window goes first.
void CallWhenOnScreen(wxTopLevelWindow& window, std::function<void()> task,
                      std::chrono::milliseconds bound = kOnScreenWaitBound);

// Lets a hidden window be shown again. A window hidden while the display was still mapping it is
// taken for shown when the display's late report of the mapping comes, though it stays hidden, and
// showing it then does nothing: such a window is marked hidden again.
void ForgetLateMapping(wxTopLevelWindow& window);

// The frame a window stands in when it neither fills the screen nor is minimised (its normal frame), and
// whether it fills the screen (maximised), followed from the display's reports while the display shows
// the window; until then, and while it is minimised, as given (an empty frame: not known). The manager's
// reports of a change come in several (the frame, the state): the frame is taken once they are in.
struct NormalFrame {
    wxRect frame;
    bool maximised = false;
};
void FollowNormalFrame(wxTopLevelWindow& window, const NormalFrame& given);
std::optional<NormalFrame> FollowedNormalFrame(GtkWidget* window);

// Shows the window with the place and size it was given, followed from then on (FollowNormalFrame). The
// first window the toolkit holds back that way it maps at the screen's corner at a size of nothing,
// losing its place: its own area is given the place while it is held, and the size once the manager has
// told its frame, so that a window that comes up maximised returns to the frame given. A window whose
// place was left to the manager keeps that.
bool ShowAsPlaced(wxTopLevelWindow& window);

// The frame a window comes back with from minimised (or from the start, started minimised): its normal
// frame as followed. False for a window not followed, or one that comes back filling the screen.
bool FrameToComeBack(GtkWidget* window, wxRect& frame);
