// Keys through the display server's test extension. Compiled alone: the X headers define names (None,
// Status, Bool) that clash with the toolkit's.

#include "GuiHarness.h"
#include "NativeFunction.h"

#include <wx/toplevel.h>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace gui_test {

namespace {

// The toolkit's own connection: keys sent on it are in the server's queue before anything the
// toolkit asks afterwards.
Display* ToolkitDisplay()
{
    using GetDefault = void* (*)();
    using GetXDisplay = Display* (*)(void*);
    static const auto getDefault = NativeFunction<GetDefault>("gdk_display_get_default");
    static const auto getXDisplay = NativeFunction<GetXDisplay>("gdk_x11_display_get_xdisplay");
    return getXDisplay(getDefault());
}

::Window NativeWindow(wxWindow* window)
{
    using GetWindow = void* (*)(void*);
    using GetXid = ::Window (*)(void*);
    static const auto getWindow = NativeFunction<GetWindow>("gtk_widget_get_window");
    static const auto getXid = NativeFunction<GetXid>("gdk_x11_window_get_xid");
    void* shown = getWindow(window->GetHandle());
    return shown ? getXid(shown) : 0;
}

// A message box is the toolkit's own dialog, made inside its showing: the library neither counts it shown
// nor hears it become active, so the toolkit is asked.
bool OnScreen(wxWindow* window)
{
    using Mapped = int (*)(void*);
    static const auto mapped = NativeFunction<Mapped>("gtk_widget_get_mapped");
    return window->IsShown() ? window->IsShownOnScreen() : window->GetHandle() && mapped(window->GetHandle());
}

bool Active(wxWindow* window)
{
    using IsActive = int (*)(void*);
    static const auto isActive = NativeFunction<IsActive>("gtk_window_is_active");
    return window->IsShown() ? static_cast<wxTopLevelWindow*>(window)->IsActive() : isActive(window->GetHandle());
}

unsigned NumLockMask(Display* display)
{
    return XkbKeysymToModifiers(display, XK_Num_Lock);
}

bool NumLockOn(Display* display)
{
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    return (state.locked_mods & NumLockMask(display)) != 0;
}

void SetNumLock(Display* display, bool on)
{
    const unsigned mask = NumLockMask(display);
    XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(display, False);
}

// A key as the keyboard has it: the key's code and whether Shift is held for the symbol. A symbol of
// the number pad's second level is typed with Num Lock on, as a user has it for digits.
struct KeyStroke {
    KeyCode code = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

KeyStroke StrokeOf(Display* display, const std::string& given)
{
    static const std::string kControl = "Control+";
    static const std::string kAlt = "Alt+";
    const bool control = given.rfind(kControl, 0) == 0;
    const bool alt = given.rfind(kAlt, 0) == 0;
    const std::string name = control ? given.substr(kControl.size()) : alt ? given.substr(kAlt.size()) : given;
    const KeySym symbol = XStringToKeysym(name.c_str());
    KeyStroke stroke;
    stroke.control = control;
    stroke.alt = alt;
    if (symbol == NoSymbol) {
        ADD_FAILURE() << "no key named " << name;
        return stroke;
    }
    stroke.code = XKeysymToKeycode(display, symbol);
    if (stroke.code == 0) {
        ADD_FAILURE() << "the display's keyboard has no key for " << name;
        return stroke;
    }
    const bool secondLevel = XkbKeycodeToKeysym(display, stroke.code, 0, 0) != symbol &&
                             XkbKeycodeToKeysym(display, stroke.code, 0, 1) == symbol;
    stroke.shift = secondLevel && !IsKeypadKey(symbol);
    return stroke;
}

void Press(Display* display, KeyCode code, bool down)
{
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
}

} // namespace

DisplayKeyboard::DisplayKeyboard(wxWindow* target) : m_topLevel(wxGetTopLevelParent(target))
{
    Display* display = ToolkitDisplay();
    m_numLockWas = NumLockOn(display);
    SetNumLock(display, true);
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    m_focusWasPointerRoot = focus == PointerRoot;
    if (!WaitFor([&] { return OnScreen(m_topLevel) && NativeWindow(m_topLevel) != 0; }))
        ADD_FAILURE() << "the window to type in is not on the screen";
    m_window = NativeWindow(m_topLevel);
    TakeFocus();
}

DisplayKeyboard::~DisplayKeyboard()
{
    Display* display = ToolkitDisplay();
    // Num Lock, and without a window manager the focus, as the tests after this one expect them.
    SetNumLock(display, m_numLockWas);
    if (m_focusWasPointerRoot)
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

void DisplayKeyboard::TakeFocus()
{
    using OfDisplay = void (*)(void*);
    using GetDefault = void* (*)();
    static const auto getDefault = NativeFunction<GetDefault>("gdk_display_get_default");
    static const auto trapPush = NativeFunction<OfDisplay>("gdk_x11_display_error_trap_push");
    static const auto trapPop = NativeFunction<OfDisplay>("gdk_x11_display_error_trap_pop_ignored");
    Display* display = ToolkitDisplay();
    const auto window = static_cast<::Window>(m_window);
    // A window manager maps a window a while after the program showed it, and only a mapped window takes
    // the focus: asked until the server says the window has it and the toolkit has heard so.
    const bool focused = WaitFor([&] {
        trapPush(getDefault());
        XWindowAttributes attributes{};
        const bool mapped = XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
        if (mapped)
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        trapPop(getDefault());
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return mapped && focus == window && Active(m_topLevel);
    });
    if (!focused)
        ADD_FAILURE() << "the window to type in did not get the display's keyboard focus";
}

void DisplayKeyboard::Type(const std::vector<std::string>& keys)
{
    Display* display = ToolkitDisplay();
    std::vector<KeyStroke> strokes;
    for (const std::string& key : keys)
        strokes.push_back(StrokeOf(display, key));
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    TakeFocus();
    // Each key let go before the next is pressed, all sent at once: the server has queued them all for
    // the program before it handles the first.
    for (const KeyStroke& stroke : strokes) {
        if (stroke.code == 0)
            continue;
        if (stroke.control)
            Press(display, control, true);
        if (stroke.alt)
            Press(display, alt, true);
        if (stroke.shift)
            Press(display, shift, true);
        Press(display, stroke.code, true);
        Press(display, stroke.code, false);
        if (stroke.shift)
            Press(display, shift, false);
        if (stroke.alt)
            Press(display, alt, false);
        if (stroke.control)
            Press(display, control, false);
    }
    XSync(display, False);
}

} // namespace gui_test
