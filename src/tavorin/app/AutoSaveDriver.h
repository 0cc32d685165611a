#pragma once

#include "AutoSaveScheduler.h"
#include "ModalDialogCounter.h"

#include <wx/timer.h>
#include <wx/weakref.h>

class CMainFrame;
class wxIdleEvent;

// Runs the autosave scheduler in the application's event loop: the interval timer makes a copy
// due and the copy is written from the application's idle pass, so never inside another handler.
// An idle pass of a modal window's loop, or of a yield inside a handler, writes nothing.
class AutoSaveDriver : public wxEvtHandler {
public:
    AutoSaveDriver(AutoSaveScheduler& scheduler, CMainFrame& frame,
                   int intervalMs = AutoSaveScheduler::kIntervalMs);
    ~AutoSaveDriver() override;
    AutoSaveDriver(const AutoSaveDriver&) = delete;
    AutoSaveDriver& operator=(const AutoSaveDriver&) = delete;

    // Whether the loop that runs now may write a copy.
    bool IsMainLoopFree() const;

private:
    void OnTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);

    AutoSaveScheduler& m_scheduler;
    wxWeakRef<CMainFrame> m_frame;
    ModalDialogCounter m_modal;
    wxTimer m_timer;
};
