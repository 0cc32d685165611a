#include "GuiHarness.h"

#include "Clock.h"
#include "DisplayHold.h"
#include "FrameOnDisplay.h"
#include "../../utils/PollUntil.h"
#include "LayoutCatalog.h"
#include "NativeFunction.h"
#include "UiXmlHandlers.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/gdicmn.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <fstream>
#include <thread>

namespace gui_test {

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void LoadLayouts(const std::filesystem::path& folder)
{
    for (const std::string& file : LoadLayoutFolder(folder))
        ADD_FAILURE() << "cannot load layout " << file;
}

// A failed wx assertion fails the test instead of opening a message box nobody answers.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
        << msg.utf8_string();
}

// A text of the native chooser that the toolkit hands over to be freed.
std::string NativeChooserText(wxWindow* chooser, const char* getter)
{
    using Get = char* (*)(void*);
    using Free = void (*)(void*);
    const auto get = NativeFunction<Get>(getter);
    static const auto release = NativeFunction<Free>("g_free");
    char* text = get(chooser->GetHandle());
    const std::string value = text ? text : "";
    release(text);
    return value;
}

std::string NativeChooserPath(wxWindow* chooser)
{
    return NativeChooserText(chooser, "gtk_file_chooser_get_filename");
}

std::string NativeChooserFolder(wxWindow* chooser)
{
    return NativeChooserText(chooser, "gtk_file_chooser_get_current_folder");
}

// With no window manager the display gives the keyboard focus to the window under its pointer. A test
// program that shares the display with the ones that read the focus (ctest tells it so) must keep its
// windows clear of the pointer, or it takes their focus at random moments: a window shown over it
// fails the test that showed it, every time rather than now and then elsewhere.
class PointerClearance : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown())
            return Event_Skip;
        const auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (!window || !window->IsTopLevel())
            return Event_Skip;
        const wxPoint pointer = wxGetMousePosition();
        if (window->GetScreenRect().Contains(pointer))
            ADD_FAILURE() << "a window shown over the display's pointer (" << pointer.x << ", " << pointer.y
                          << ") takes the keyboard focus from the tests beside it: run its test under the "
                             "desktop lock or keep the window clear of the pointer";
        return Event_Skip;
    }
};

// Before each test the pointer is put where it rests (PointerRest), whatever moved it: the keyboard
// focus of the tests then never depends on where the display happened to put it.
class PointerPlacement : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        using GetDisplay = void* (*)();
        using OfDisplay = void* (*)(void*);
        using Warp = void (*)(void*, void*, int, int);
        static const auto display = NativeFunction<GetDisplay>("gdk_display_get_default");
        static const auto seat = NativeFunction<OfDisplay>("gdk_display_get_default_seat");
        static const auto pointer = NativeFunction<OfDisplay>("gdk_seat_get_pointer");
        static const auto screen = NativeFunction<OfDisplay>("gdk_display_get_default_screen");
        static const auto warp = NativeFunction<Warp>("gdk_device_warp");
        const wxPoint rest = PointerRest();
        if (wxGetMousePosition() == rest)
            return;
        void* shown = display();
        warp(pointer(seat(shown)), screen(shown), rest.x, rest.y);
        if (!WaitFor([&] { return wxGetMousePosition() == rest; }))
            ADD_FAILURE() << "the display's pointer did not come to rest at (" << rest.x << ", " << rest.y << ")";
    }
};

} // namespace

wxPoint PointerRest()
{
    const wxSize screen = wxGetDisplaySize();
    return wxPoint(screen.x / 2, screen.y / 2);
}

namespace {

// The display's rectangle of the framed top-level window (the window alone without a window manager);
// empty until the display shows the window framed. Until a manager has framed a window, the display's
// rectangle is the bare window's, and the toolkit learns of the frame later still, when it adds the frame
// to the window's size: a size read before then is not the one the window keeps.
wxRect ServerFrameRect(wxWindow* topLevel)
{
    if (!IsFramedOnDisplay(topLevel->GetHandle()))
        return {};
    const FrameRect frame = FrameOnDisplay(topLevel->GetHandle());
    return {frame.x, frame.y, frame.width, frame.height};
}

} // namespace

bool ServerHasSize(wxWindow* topLevel)
{
    // The toolkit counts a window manager's frame into a top-level's size, so the display's rectangle
    // of the framed window is compared; it changes only when the server's configure answer arrives.
    const wxRect frame = ServerFrameRect(topLevel);
    return !frame.IsEmpty() && frame.GetSize() == topLevel->GetSize();
}

bool ServerHasRect(wxWindow* topLevel)
{
    const wxRect frame = ServerFrameRect(topLevel);
    return !frame.IsEmpty() && frame == topLevel->GetScreenRect();
}

namespace {
std::int64_t g_startedAt = 0;
} // namespace

std::int64_t StartedAt()
{
    return g_startedAt;
}

int RunGuiTests(int argc, char** argv, const std::vector<std::filesystem::path>& testLayoutFolders,
                void (*registerHandlers)())
{
    g_startedAt = Clock::WallSeconds();
    // Days are Japan-time days, and what a window shows of the machine's own zone (a calendar's
    // today) must not depend on where the tests run.
    setenv("TZ", "JST-9", 1);
    tzset();
    bool listOnly = false;
    for (int i = 1; i < argc; ++i)
        listOnly = listOnly || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    ::testing::InitGoogleTest(&argc, argv);
    if (listOnly)
        return RUN_ALL_TESTS();

    // The native dialogs keep their settings in memory, not in the user's configuration.
    setenv("GSETTINGS_BACKEND", "memory", 0);
    // Logged errors go to the test output, never into a message box nobody closes; from the
    // start, so that the reason a start fails is shown too.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new TestApp);
    const DisplayHold display;
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        const char* display = std::getenv("DISPLAY");
        std::cerr << "cannot start the application on display \"" << (display ? display : "")
                  << "\"\n";
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    PointerClearance clearance;
    const char* desktop = std::getenv("TAVORIN_TEST_DESKTOP");
    const bool shared = desktop && std::strcmp(desktop, "shared") == 0;
    if (shared)
        wxEvtHandler::AddFilter(&clearance);
    // Handed over to the test framework, which deletes it.
    ::testing::UnitTest::GetInstance()->listeners().Append(new PointerPlacement);
    if (registerHandlers)
        registerHandlers();
    // The program's layouts load as the program loads them: each file when a window first needs it.
    for (const std::string& file : IndexLayoutFolder(TAVORIN_XRC_DIR))
        ADD_FAILURE() << "cannot read layout " << file;
    for (const auto& folder : testLayoutFolders)
        LoadLayouts(folder);

    const int result = RUN_ALL_TESTS();
    if (shared)
        wxEvtHandler::RemoveFilter(&clearance);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

void Pump()
{
    for (int round = 0; round < 5; ++round) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return PollUntil(condition, Pump, std::chrono::milliseconds(timeoutMs));
}

int RunModal(wxDialog& dialog, const std::function<void()>& whileShown)
{
    bool done = false;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        ADD_FAILURE() << "modal dialog still open after the action";
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    dialog.CallAfter([&dialog, &whileShown, &done, &guard] {
        Pump();
        whileShown();
        done = true;
        Pump();
        if (dialog.IsModal())
            guard.StartOnce(5000);
    });
    const int result = dialog.ShowModal();
    guard.Stop();
    if (!done)
        ADD_FAILURE() << "the action did not run inside the modal loop";
    return result;
}

namespace {

void SetModifiers(wxKeyboardState& state, int modifiers)
{
    state.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
    state.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    state.SetRawControlDown((modifiers & wxMOD_CONTROL) != 0);
    state.SetAltDown((modifiers & wxMOD_ALT) != 0);
}

void SendMouse(wxWindow* window, wxEventType type, const wxPoint& at, int modifiers, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetLeftDown(leftDown);
    SetModifiers(event, modifiers);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
    Pump();
}

} // namespace

void MousePress(wxWindow* window, const wxPoint& at, int modifiers)
{
    SendMouse(window, wxEVT_LEFT_DOWN, at, modifiers, true);
}

void MouseMove(wxWindow* window, const wxPoint& at, int modifiers, bool leftDown)
{
    SendMouse(window, wxEVT_MOTION, at, modifiers, leftDown);
}

void MouseRelease(wxWindow* window, const wxPoint& at, int modifiers)
{
    SendMouse(window, wxEVT_LEFT_UP, at, modifiers, false);
}

void MouseDoubleClick(wxWindow* window, const wxPoint& at, int modifiers)
{
    SendMouse(window, wxEVT_LEFT_DOWN, at, modifiers, true);
    SendMouse(window, wxEVT_LEFT_UP, at, modifiers, false);
    SendMouse(window, wxEVT_LEFT_DCLICK, at, modifiers, true);
    SendMouse(window, wxEVT_LEFT_UP, at, modifiers, false);
}

void MouseRightClick(wxWindow* window, const wxPoint& at, int modifiers)
{
    SendMouse(window, wxEVT_RIGHT_DOWN, at, modifiers, false);
    SendMouse(window, wxEVT_RIGHT_UP, at, modifiers, false);
}

void MouseWheel(wxWindow* window, int rotation, bool horizontal)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_linesPerAction = 3;
    event.m_wheelAxis = horizontal ? wxMOUSE_WHEEL_HORIZONTAL : wxMOUSE_WHEEL_VERTICAL;
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
    Pump();
}

void LoseCapture(wxWindow* window)
{
    wxMouseCaptureLostEvent event(window->GetId());
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    Pump();
}

void ReleaseKey(wxWindow* focus, int keyCode, int modifiers)
{
    wxKeyEvent event(wxEVT_KEY_UP);
    event.m_keyCode = keyCode;
    SetModifiers(event, modifiers);
    event.SetEventObject(focus);
    event.SetId(focus->GetId());
    focus->GetEventHandler()->ProcessEvent(event);
    Pump();
}

void CommitText(wxWindow* focus, const std::string& text)
{
    for (wxUniChar ch : wxString::FromUTF8(text)) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = WXK_NONE;
        event.m_uniChar = static_cast<wxChar>(ch.GetValue());
        event.SetEventObject(focus);
        event.SetId(focus->GetId());
        focus->GetEventHandler()->ProcessEvent(event);
    }
    Pump();
}

bool PressKey(wxWindow* focus, int keyCode, int modifiers)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = keyCode;
    SetModifiers(event, modifiers);
    event.SetEventObject(focus);
    event.SetId(focus->GetId());
    // The hook goes to the focused window first and on up to its top-level window, whose
    // own default handling (Escape cancels a dialog) comes last.
    const bool consumed = focus->GetEventHandler()->ProcessEvent(event);
    Pump();
    return !consumed;
}

void PressKeyThrough(wxWindow* focus, int keyCode, int modifiers)
{
    if (!PressKey(focus, keyCode, modifiers))
        return;
    // A one-line text field takes Enter natively: it activates the window's default button.
    auto* field = dynamic_cast<wxTextCtrl*>(focus);
    if (field && !field->IsMultiLine() && (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER)) {
        using Activate = int (*)(void*);
        static const auto activate = NativeFunction<Activate>("gtk_widget_activate");
        activate(field->GetHandle());
        Pump();
        return;
    }
    for (const wxEventType type : {wxEVT_KEY_DOWN, wxEVT_CHAR}) {
        wxKeyEvent event(type);
        event.m_keyCode = keyCode;
        SetModifiers(event, modifiers);
        event.SetEventObject(focus);
        event.SetId(focus->GetId());
        if (focus->GetEventHandler()->ProcessEvent(event))
            break;
    }
    Pump();
}

void ClickButton(wxWindow* button)
{
    using Clicked = void (*)(void*);
    static const auto clicked = NativeFunction<Clicked>("gtk_button_clicked");
    clicked(button->GetHandle());
    Pump();
}

void ChooseEntry(wxChoice* choice, int index)
{
    using SetActive = void (*)(void*, int);
    static const auto setActive = NativeFunction<SetActive>("gtk_combo_box_set_active");
    setActive(choice->GetHandle(), index);
    Pump();
}

void ChooseEntry(wxComboBox* combo, int index)
{
    using SetActive = void (*)(void*, int);
    static const auto setActive = NativeFunction<SetActive>("gtk_combo_box_set_active");
    setActive(combo->GetHandle(), index);
    Pump();
}

bool IsListShown(wxWindow* combo)
{
    using GetProperty = void (*)(void*, const char*, ...);
    static const auto get = NativeFunction<GetProperty>("g_object_get");
    int shown = 0; // a gboolean
    get(combo->GetHandle(), "popup-shown", &shown, nullptr);
    return shown != 0;
}

void CloseList(wxWindow* combo)
{
    using Popdown = void (*)(void*);
    static const auto popdown = NativeFunction<Popdown>("gtk_combo_box_popdown");
    popdown(combo->GetHandle());
    Pump();
}

void TypeText(wxTextCtrl* edit, const std::string& text)
{
    using DeleteSelection = void (*)(void*);
    using GetPosition = int (*)(void*);
    using InsertText = void (*)(void*, const char*, int, int*);
    using SetPosition = void (*)(void*, int);
    static const auto deleteSelection =
        NativeFunction<DeleteSelection>("gtk_editable_delete_selection");
    static const auto getPosition = NativeFunction<GetPosition>("gtk_editable_get_position");
    static const auto insertText = NativeFunction<InsertText>("gtk_editable_insert_text");
    static const auto setPosition = NativeFunction<SetPosition>("gtk_editable_set_position");

    wxKeyEvent keyDown(wxEVT_KEY_DOWN);
    keyDown.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(keyDown);

    void* entry = edit->GetHandle();
    deleteSelection(entry);
    int position = getPosition(entry);
    wxString expected = edit->GetValue();
    expected.insert(static_cast<std::size_t>(position), wxString::FromUTF8(text));
    insertText(entry, text.c_str(), static_cast<int>(text.size()), &position);
    // The caret follows the typed text unless a filter took the text back.
    if (edit->GetValue() == expected)
        setPosition(entry, position);
    Pump();
}

FileDialogAnswer::FileDialogAnswer(std::string choice) : m_choice(std::move(choice))
{
    Register();
}

FileDialogAnswer::~FileDialogAnswer()
{
    Unregister();
    EXPECT_TRUE(m_answered) << "no file dialog opened";
}

int FileDialogAnswer::Enter(wxDialog* dialog)
{
    auto* fileChooser = dynamic_cast<wxFileDialog*>(dialog);
    auto* folderChooser = dynamic_cast<wxDirDialog*>(dialog);
    if ((!fileChooser && !folderChooser) || m_answered)
        return wxID_NONE;
    m_answered = true;
    // The native chooser knows a path only while it is up, and its buttons answer through
    // its response.
    dialog->CallAfter([this, dialog, fileChooser, folderChooser, choice = m_choice] {
        m_startFolder = NativeChooserFolder(dialog);
        if (!choice.empty()) {
            const wxString path = wxString::FromUTF8(choice);
            if (fileChooser)
                fileChooser->SetPath(path);
            else
                folderChooser->SetPath(path);
            // The chooser selects the path once it has read the folder.
            WaitFor([&] { return NativeChooserPath(dialog) == choice; });
        }
        using Respond = void (*)(void*, int);
        static const auto respond = NativeFunction<Respond>("gtk_dialog_response");
        const int accept = -3;
        const int cancel = -6;
        respond(dialog->GetHandle(), choice.empty() ? cancel : accept);
    });
    return wxID_NONE;
}

MessageBoxRecorder::MessageBoxRecorder(int answer, std::function<void()> whileOpen)
    : m_answers{answer}, m_repeatLast(true), m_whileOpen(std::move(whileOpen))
{
    Register();
}

MessageBoxRecorder::MessageBoxRecorder(std::vector<int> answers) : m_answers(std::move(answers))
{
    Register();
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    Unregister();
}

std::vector<std::string> MessageBoxRecorder::Messages() const
{
    std::vector<std::string> texts;
    for (const Box& box : m_boxes)
        texts.push_back(box.message);
    return texts;
}

std::vector<std::string> MessageBoxRecorder::Captions() const
{
    std::vector<std::string> texts;
    for (const Box& box : m_boxes)
        texts.push_back(box.caption);
    return texts;
}

int MessageBoxRecorder::Enter(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (!box)
        return wxID_NONE;
    m_boxes.push_back({box->GetMessage().utf8_string(), box->GetTitle().utf8_string(),
                       box->GetMessageDialogStyle()});
    if (m_whileOpen)
        m_whileOpen();
    const size_t turn = m_boxes.size() - 1;
    if (turn < m_answers.size())
        return m_answers[turn];
    return m_repeatLast ? m_answers.back() : wxID_CANCEL;
}

std::string ReadFile(const std::filesystem::path& path)
{
    return ScratchFolder::Read(path);
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace gui_test
