#include "AutoSaveDriver.h"

#include "MainFrame.h"

#include <wx/app.h>
#include <wx/evtloop.h>

AutoSaveDriver::AutoSaveDriver(AutoSaveScheduler& scheduler, CMainFrame& frame, int intervalMs)
    : m_scheduler(scheduler), m_frame(&frame), m_timer(this)
{
    m_scheduler.SetModalCheck([this] { return !IsMainLoopFree(); });
    m_scheduler.SetNotice([this](bool shown) {
        if (m_frame)
            m_frame->ShowAutoSaveNotice(shown);
    });
    Bind(wxEVT_TIMER, &AutoSaveDriver::OnTimer, this, m_timer.GetId());
    wxTheApp->Bind(wxEVT_IDLE, &AutoSaveDriver::OnIdle, this);
    m_timer.Start(intervalMs);
}

AutoSaveDriver::~AutoSaveDriver()
{
    m_timer.Stop();
    if (wxTheApp)
        wxTheApp->Unbind(wxEVT_IDLE, &AutoSaveDriver::OnIdle, this);
    m_scheduler.SetModalCheck({});
    m_scheduler.SetNotice({});
}

bool AutoSaveDriver::IsMainLoopFree() const
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (m_modal.IsModalUp() || !loop || loop->IsYielding())
        return false;
    // Without a main loop (a program that runs its own, as the tests do) the running one stands in.
    const wxEventLoopBase* main = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
    return !main || loop == main;
}

void AutoSaveDriver::OnTimer(wxTimerEvent&)
{
    m_scheduler.OnTimer();
    // The copy is written at the next idle pass, which a quiet program would not have otherwise.
    wxWakeUpIdle();
}

void AutoSaveDriver::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    m_scheduler.OnIdle();
}
