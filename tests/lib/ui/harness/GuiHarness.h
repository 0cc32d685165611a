#pragma once

// Support for tests that drive real widgets under a (virtual) display. A GUI test program
// links tavorin_gui_harness (not gtest_main), labels its tests "gui", and its main is
//     int main(int argc, char** argv) { return gui_test::RunGuiTests(argc, argv, {folders}); }
// The application is created once and every layout loaded; each test creates its own
// windows, destroys them before it ends, and pumps events after each simulated action.
// Actions go to the widgets directly, never through the shared display's pointer or
// keyboard, except the keys a DisplayKeyboard types (under the desktop lock). The display has no
// window manager, so the keyboard focus follows the pointer, which the harness puts at the screen's centre before each test (PointerRest): programs whose windows
// cover it take the desktop lock, and those running beside them (TAVORIN_TEST_DESKTOP=shared)
// fail a test that shows a window over it.

#include "../../utils/ScratchFolder.h"

#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/modalhook.h>
#include <wx/xrc/xmlres.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxTextCtrl;
class wxWindow;

namespace gui_test {

// Runs the program's tests with the shipped layouts indexed (each file loads when a window first
// asks for one of its layouts, as in the program; see LayoutCatalog.h) and the tests' own loaded. Only listing
// the tests needs no display. A program whose layouts name controls of higher libraries passes
// the function that registers their handlers; it runs before any layout is loaded.
int RunGuiTests(int argc, char** argv, const std::vector<std::filesystem::path>& testLayoutFolders,
                void (*registerHandlers)() = nullptr);

// The wall clock when the program's main began, after the static initialisers ran. The harness
// also sets the program's zone to Japan time.
std::int64_t StartedAt();

// Where the display's pointer rests while a test runs: the screen's centre, where a window comes up
// centred. Test programs beside each other all put it there, so none moves it from under another.
wxPoint PointerRest();

// Handles what is pending, several rounds, so that follow-up events get their turn too.
void Pump();
// Pumps until the condition holds or the time runs out; the condition's last value. The bound
// only ends a wait that would never succeed: on a busy machine the display server's answers
// can take seconds.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000);
// Whether the display server has answered the top-level window's latest size request: the
// toolkit reports a requested size at once, while the answers to earlier requests may still
// be on their way and move the controls again. Under a window manager, also that the display shows
// the window framed: until then the toolkit leaves the frame out of the window's size.
bool ServerHasSize(wxWindow* topLevel);
// Whether the toolkit's idea of the top-level window's place and size is the display's. Under a window
// manager the toolkit takes the window's place from each configure report, and a report the server
// sent before the manager framed the window gives it a place off by the frame for a while.
bool ServerHasRect(wxWindow* topLevel);

// A control of a loaded layout by its resource name, of the expected class.
template <class T>
T* Find(wxWindow* parent, const char* name)
{
    return dynamic_cast<T*>(parent->FindWindow(XRCID(name)));
}

// Shows the dialog modally, runs the action inside the modal loop and returns the code the
// dialog ended with. A dialog the action leaves open is ended with wxID_ABORT.
int RunModal(wxDialog& dialog, const std::function<void()>& whileShown);

// A key press as the window hooks see it; true when no hook consumed it, so the native
// control would get it (Enter then activates the default button). modifiers: wxMOD_SHIFT,
// wxMOD_CONTROL, wxMOD_ALT held with the key.
bool PressKey(wxWindow* focus, int keyCode, int modifiers = 0);
// A key press that goes on as the toolkit passes it: the hook first, then, unless a hook consumed
// it, key down and character to the window itself (a text field's Enter presses the default button).
void PressKeyThrough(wxWindow* focus, int keyCode, int modifiers = 0);
// The key coming up again (with the modifiers still held).
void ReleaseKey(wxWindow* focus, int keyCode, int modifiers = 0);
// Text an input method commits: one character event per character, as the toolkit delivers it.
void CommitText(wxWindow* focus, const std::string& text);

// The display's keyboard, as a user types on it: keys go through the display server (its test
// extension) to the window that has the server's keyboard focus, and reach the program as a real
// keyboard's do. While it lives Num Lock is on (the number pad types digits). The target's top-level
// window takes the display's focus first, as a user's click on it gives it (make it before the test's
// own clicks: under a window manager the window becoming active moves the program's focus). A message
// box is typed in while it is shown, its wxMessageDialog the target.
class DisplayKeyboard {
public:
    explicit DisplayKeyboard(wxWindow* target);
    ~DisplayKeyboard();
    DisplayKeyboard(const DisplayKeyboard&) = delete;
    DisplayKeyboard& operator=(const DisplayKeyboard&) = delete;

    // Each key pressed and let go in turn, all sent before the program handles the first (a fast
    // typist, a busy machine). Keys by their X names: "a", "A" (with Shift), "KP_1", "Return"; held
    // with Ctrl after "Control+", with Alt after "Alt+": "Control+c", "Alt+m".
    // Returns at once: the test waits for what the keys should do.
    void Type(const std::vector<std::string>& keys);

private:
    void TakeFocus();

    wxWindow* m_topLevel = nullptr;
    unsigned long m_window = 0;
    bool m_numLockWas = false;
    bool m_focusWasPointerRoot = false;
};

// Mouse input as the window's own handlers get it, at a point in its client coordinates. The
// left button is held from MousePress to MouseRelease (MouseMove passes leftDown for a drag).
void MousePress(wxWindow* window, const wxPoint& at, int modifiers = 0);
void MouseMove(wxWindow* window, const wxPoint& at, int modifiers = 0, bool leftDown = true);
void MouseRelease(wxWindow* window, const wxPoint& at, int modifiers = 0);
void MouseDoubleClick(wxWindow* window, const wxPoint& at, int modifiers = 0);
void MouseRightClick(wxWindow* window, const wxPoint& at, int modifiers = 0);
// A wheel turn: rotation in the toolkit's units (120 a notch; touchpads send less).
void MouseWheel(wxWindow* window, int rotation, bool horizontal = false);
// The window loses the mouse capture it holds, as when another window takes it.
void LoseCapture(wxWindow* window);

// What a mouse click or typing by the user does to the native widget.
void ClickButton(wxWindow* button);
void ChooseEntry(wxChoice* choice, int index);
void ChooseEntry(wxComboBox* combo, int index);
// Whether the drop-down list of a native combo box (wxChoice, wxComboBox) is open; CloseList closes it.
bool IsListShown(wxWindow* combo);
void CloseList(wxWindow* combo);
// Replaces the selection with the text, as typing it would.
void TypeText(wxTextCtrl* edit, const std::string& text);

// While it lives, the next file or folder dialog that opens is answered from inside its
// loop with the path, as if the user chose it and pressed the accept button; an empty path
// cancels.
class FileDialogAnswer : public wxModalDialogHook {
public:
    explicit FileDialogAnswer(std::string choice);
    ~FileDialogAnswer() override;
    // The folder the chooser showed when it came up (empty: none, as on its recent files).
    const std::string& StartFolder() const { return m_startFolder; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::string m_choice;
    std::string m_startFolder;
    bool m_answered = false;
};

// While it lives, every message box is answered at once instead of being shown; what it would
// have shown is kept.
class MessageBoxRecorder : public wxModalDialogHook {
public:
    struct Box {
        std::string message;
        std::string caption;
        long style = 0;
    };

    // Every box with the given button; whileOpen, when given, runs as each box comes up, before it
    // is answered.
    explicit MessageBoxRecorder(int answer = wxID_OK, std::function<void()> whileOpen = {});
    // The boxes in turn with the answers, those past the list with wxID_CANCEL.
    explicit MessageBoxRecorder(std::vector<int> answers);
    ~MessageBoxRecorder() override;
    const std::vector<Box>& Boxes() const { return m_boxes; }
    std::vector<std::string> Messages() const;
    std::vector<std::string> Captions() const;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::vector<int> m_answers;
    bool m_repeatLast = false;
    std::function<void()> m_whileOpen;
    std::vector<Box> m_boxes;
};

// A scratch folder that also gives its path as the settings folders take it.
class TempDir : public ScratchFolder {
public:
    // The path as text with a trailing separator.
    std::string Folder() const { return Path().string() + "/"; }
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

} // namespace gui_test
