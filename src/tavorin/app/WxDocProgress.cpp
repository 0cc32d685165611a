#include "WxDocProgress.h"

#include "DialogCentring.h"

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/thread.h>

#include <algorithm>

void WxDocProgress::Destroyer::operator()(wxProgressDialog* dialog) const
{
    dialog->Hide();
    dialog->Destroy();
}

WxDocProgress::WxDocProgress() : m_alive(std::make_shared<bool>(true)) {}

WxDocProgress::~WxDocProgress()
{
    m_alive.reset();
    m_dialog.reset();
}

void WxDocProgress::Begin(const std::string& title, int total)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_title = title;
        m_text.clear();
        m_total = std::max(total, 0);
        m_done = 0;
        m_cancelled = false;
        ++m_run;
        m_open = true;
    }
    Queue();
}

bool WxDocProgress::Step(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_cancelled)
            return false;
        if (m_done < m_total)
            ++m_done;
        m_text = text;
    }
    Queue();
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_cancelled;
}

bool WxDocProgress::IsCancelled()
{
    const bool clicked = wxIsMainThread() && m_dialog && m_dialog->WasCancelled();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (clicked && m_open)
        m_cancelled = true;
    return m_cancelled;
}

void WxDocProgress::Finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = m_total;
    }
    Queue();
}

void WxDocProgress::End()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }
    Queue();
}

void WxDocProgress::Queue()
{
    if (wxIsMainThread()) {
        Show();
        return;
    }
    if (wxTheApp)
        wxTheApp->CallAfter([this, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.lock())
                Show();
        });
}

void WxDocProgress::Show()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_open) {
        lock.unlock();
        m_dialog.reset();
        return;
    }
    const unsigned run = m_run;
    const wxString title = wxString::FromUTF8(m_title);
    const wxString text = wxString::FromUTF8(m_text);
    const int range = std::max(m_total, 1);
    const int done = std::min(m_done, range);
    lock.unlock();

    // A new job gets a new dialog: the range of a shown one is fixed.
    if (m_dialog && m_shownRun != run)
        m_dialog.reset();
    if (!m_dialog) {
        m_shownRun = run;
        m_dialog.reset(new wxProgressDialog(title, text, range, wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                                            wxPD_APP_MODAL | wxPD_CAN_ABORT));
        // It shows as it is made; the display places it when the window manager frames it.
        CentreOverParent(*m_dialog);
        // A click on Cancel refuses the job's very next step, not only the one after the next repaint.
        auto cancel = [this, run](wxEvent& event) {
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                if (m_open && run == m_run)
                    m_cancelled = true;
            }
            event.Skip();
        };
        m_dialog->Bind(wxEVT_BUTTON, cancel, wxID_CANCEL);
        m_dialog->Bind(wxEVT_CLOSE_WINDOW, cancel);
    }
    // Update lets the dialog's own events run, among them a click on its cancel button.
    const bool goOn = m_dialog->Update(done, text);
    lock.lock();
    if (!goOn && m_open && run == m_run)
        m_cancelled = true;
}
