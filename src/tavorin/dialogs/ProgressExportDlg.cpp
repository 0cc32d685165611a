/*
 * Runs a report job on a worker thread while the modal loop shows its progress. Opening the dialog
 * makes it the shell's progress view and starts the worker, whose SetTotal, Step and Finish calls
 * change the counters under m_mutex and queue a redraw to the user-interface thread. The job's end
 * arrives through the m_result future, which a timer polls; End then restores the previous view
 * and closes the dialog.
 */
#include "ProgressExportDlg.h"

#include "Log.h"
#include "MessageBox.h"
#include "ReportResult.h"
#include "TavorinDoc.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <chrono>
#include <cstdio>
#include <exception>

CProgressExportDlg::CProgressExportDlg(wxWindow* parent, ExecBase& job)
    : CDialogBase("IDD_PROGRESS_EXPORT_DLG", parent), m_job(job), m_timer(this, kPollTimerId)
{
    // Esc, like the button and the close box, only asks whether to cancel.
    m_allowEscape = true;
    Bind(wxEVT_BUTTON, &CProgressExportDlg::OnCancelButton, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CProgressExportDlg::OnClose, this);
    Bind(wxEVT_TIMER, &CProgressExportDlg::OnPoll, this, kPollTimerId);
}

CProgressExportDlg::~CProgressExportDlg()
{
    m_timer.Stop();
    if (m_worker.joinable()) {
        // Only a dialog torn down without its modal end gets here: stop the job at its next step.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_cancelled = true;
            // Cleared as well, since a worker waiting in LockAfterQuestion would otherwise never
            // wake and the join below would hang.
            m_questionOpen = false;
        }
        m_questionClosed.notify_all();
        m_worker.join();
    }
    // Null once End has restored the previous view, so it is not set a second time.
    if (m_viewShell)
        m_viewShell->SetProgressView(m_previousView);
}

wxGauge* CProgressExportDlg::GetBar() const
{
    return XRCCTRL(*this, "IDC_PROGRESS_EXPORT", wxGauge);
}

std::string CProgressExportDlg::GetStatusText() const
{
    return GetItemText(XRCID("IDC_STATIC_PROGRESS"));
}

bool CProgressExportDlg::IsQuestionOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_questionOpen;
}

bool CProgressExportDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = false;
        m_total = 0;
        m_done = 0;
    }
    m_viewShell = &GetDocShell();
    m_previousView = m_viewShell->GetProgressView();
    m_viewShell->SetProgressView(this);

    std::promise<std::string> result;
    m_result = result.get_future();
    CTavorinDoc* doc = GetActiveDoc();
    try {
        // The job's exceptions become text inside the thread, because one that left the thread
        // function would terminate the program.
        m_worker = std::thread([this, doc, result = std::move(result)]() mutable {
            std::string failure;
            try {
                m_job.Run(doc);
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "unknown exception";
            }
            result.set_value(failure);
        });
    } catch (const std::exception& e) {
        Log log("CProgressExportDlg", true, false);
        log.Write("worker not started: %s", e.what());
        // End calls EndModal, so it is queued to run after initialisation, not inside it.
        CallAfter([this, failure = std::string(e.what())] { End(failure); });
        return true;
    }
    m_timer.Start(kPollMs);
    return true;
}

std::unique_lock<std::mutex> CProgressExportDlg::LockAfterQuestion()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The wait releases the mutex, so RequestCancel can store the answer. The lock is held again
    // on return, and the caller acts on that answer before it can change.
    m_questionClosed.wait(lock, [this] { return !m_questionOpen; });
    return lock;
}

void CProgressExportDlg::SetTotal(int total)
{
    {
        auto lock = LockAfterQuestion();
        m_cancelled = false;
        m_total = static_cast<unsigned>(total < 0 ? 0 : total);
        m_done = 0;
    }
    Post(0);
}

bool CProgressExportDlg::Step(const std::string& text)
{
    {
        auto lock = LockAfterQuestion();
        m_stepText = text;
        // Steps beyond the total are accepted but not counted: with a total of 3, the fourth call
        // returns true and leaves m_done at 3.
        if (m_done >= m_total)
            return true;
        if (m_cancelled)
            return false;
        ++m_done;
    }
    Post(0);
    return true;
}

bool CProgressExportDlg::IsCancelled()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cancelled;
}

void CProgressExportDlg::Finish()
{
    {
        auto lock = LockAfterQuestion();
        m_done = m_total;
    }
    Post(1);
}

void CProgressExportDlg::Post(int extra)
{
    // Queued to this dialog: a dialog that has gone takes its queued calls with it.
    CallAfter([this, extra] { OnProgress(extra); });
}

void CProgressExportDlg::OnProgress(int extra)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const unsigned total = m_total;
    const unsigned done = m_done;
    const bool canCancel = done < total && !m_cancelled;
    char counts[48];
    std::snprintf(counts, sizeof counts, "%d/%d ", static_cast<int>(done) - 1, static_cast<int>(total));
    const std::string status = counts + m_stepText;
    // The text was copied under the lock because the worker may replace m_stepText. The controls
    // are updated without it, so the worker is not held up by drawing.
    lock.unlock();

    wxGauge* bar = GetBar();
    // The extra unit keeps the bar short of full while the last step runs: with a total of 5, the
    // fifth step shows 5 of 6 and Finish shows 6 of 6.
    bar->SetRange(static_cast<int>(total) + 1);
    bar->SetValue(static_cast<int>(done) + extra);
    EnableItem(wxID_CANCEL, canCancel);
    SetItemText(XRCID("IDC_STATIC_PROGRESS"), status);
}

void CProgressExportDlg::OnPoll(wxTimerEvent& event)
{
    event.Skip();
    // The timer also ticks inside the question's own loop; the answer must come first.
    if (IsQuestionOpen() || !m_result.valid())
        return;
    if (m_result.wait_for(std::chrono::milliseconds(kJoinMs)) != std::future_status::ready)
        return;
    const std::string failure = m_result.get();
    // The result is set as the thread function's last act, so this waits only for the thread to
    // wind up.
    m_worker.join();
    End(failure);
}

void CProgressExportDlg::End(const std::string& failure)
{
    m_timer.Stop();
    if (m_viewShell) {
        m_viewShell->SetProgressView(m_previousView);
        m_viewShell = nullptr;
    }
    if (!failure.empty()) {
        DocMessageBox(ReportJobErrorText(failure));
        EndModal(wxID_OK);
        return;
    }
    EndModal(IsCancelled() ? wxID_CANCEL : wxID_OK);
}

void CProgressExportDlg::OnCancelButton(wxCommandEvent&)
{
    RequestCancel();
}

void CProgressExportDlg::OnClose(wxCloseEvent& event)
{
    // A close that can be refused becomes the cancel question, as the worker still uses this
    // dialog.
    if (event.CanVeto()) {
        event.Veto();
        RequestCancel();
        return;
    }
    event.Skip();
}

void CProgressExportDlg::RequestCancel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Nothing is asked while a question is already up, without a running worker, or once no
        // step is left to refuse, which includes the time before SetTotal, at 0 of 0.
        if (m_questionOpen || m_done >= m_total || !m_worker.joinable())
            return;
        m_questionOpen = true;
    }
    // Asked without the lock: the question's own loop runs the progress calls queued meanwhile.
    const bool yes = ShowMessageBox(wxString::FromUTF8("処理をキャンセルしますか？"), wxEmptyString, wxYES_NO, this) ==
                     wxYES;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_questionOpen = false;
        if (yes)
            m_cancelled = true;
    }
    // Notified after the answer is stored, so a worker held in Step wakes to the new flag and
    // returns false after a yes.
    m_questionClosed.notify_all();
    if (yes) {
        SetItemText(XRCID("IDC_STATIC_PROGRESS"), "キャンセル処理中");
        EnableItem(wxID_CANCEL, false);
    }
}
