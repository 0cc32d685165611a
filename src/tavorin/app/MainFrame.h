#pragma once

#include <wx/frame.h>

// The main window. Until the views exist it holds only the status bar, whose first pane shows the
// idle text, or the autosave notice while an autosave copy is written.
class CMainFrame : public wxFrame {
public:
    static const char* const kTitle;
    static const char* const kIdleMessage;
    static const char* const kAutoSaveNotice;

    CMainFrame();

    // Shows the notice, painted at once since the write that follows keeps the loop busy; false
    // brings the idle text back.
    void ShowAutoSaveNotice(bool shown);
};
