#pragma once

#include "DialogBase.h"
#include "DocShell.h"

#include <wx/timer.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

class CTavorinDoc;
class wxGauge;

// The modal progress dialog of a report job: it runs the job on a worker thread, shows which step
// runs and how many of how many have begun, and offers to cancel. While it runs it is the shell's
// progress view, so the job reports through DocProgress from its thread; nothing of the job touches
// a window (what it shows goes through the shell, on the user-interface thread).
//
// Cancelling only sets a flag: the job's next Step is refused and the job stops there. The dialog
// ends at the first poll (every second) after the worker has ended: wxID_CANCEL when the user
// confirmed the cancel question, wxID_OK otherwise. A job that lets an exception escape, or a worker
// that cannot be started, gives the file-creation error message and wxID_OK.
class CProgressExportDlg : public CDialogBase, public DocProgressView {
public:
    // A long job run on the worker thread. The dialog neither owns nor deletes it; it outlives the
    // modal run.
    class ExecBase {
    public:
        // doc: the open document (null when there is none).
        virtual void Run(CTavorinDoc* doc) = 0;

    protected:
        ~ExecBase() = default;
    };

    static constexpr int kPollTimerId = 555;
    static constexpr int kPollMs = 1000;
    static constexpr int kJoinMs = 100;

    CProgressExportDlg(wxWindow* parent, ExecBase& job);
    ~CProgressExportDlg() override;

    // From the job's thread.
    void SetTotal(int total) override;
    bool Step(const std::string& text) override;
    bool IsCancelled() override;
    void Finish() override;

    wxGauge* GetBar() const;
    std::string GetStatusText() const;
    bool IsQuestionOpen() const;

private:
    bool OnInitDialog() override;

    // Waits while the cancel question is open: the worker takes the user's answer at its next call.
    std::unique_lock<std::mutex> LockAfterQuestion();
    void Post(int extra);
    void OnProgress(int extra);
    void OnPoll(wxTimerEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void RequestCancel();
    void End(const std::string& failure);

    ExecBase& m_job;
    std::thread m_worker;
    std::future<std::string> m_result; // the failure text of the job, empty when it returned
    DocShell* m_viewShell = nullptr;   // the shell this dialog is the progress view of
    DocProgressView* m_previousView = nullptr;
    wxTimer m_timer;

    mutable std::mutex m_mutex; // guards the five members below
    std::condition_variable m_questionClosed;
    bool m_questionOpen = false;
    bool m_cancelled = false;
    unsigned m_total = 0;
    unsigned m_done = 0;
    std::string m_stepText;
};
