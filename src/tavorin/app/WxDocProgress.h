#pragma once

#include <memory>
#include <mutex>
#include <string>

class wxProgressDialog;

// A modal progress dialog driven from any thread. The job's thread only changes the shared state and
// queues a repaint; the dialog itself lives on the user-interface thread, where a click on its cancel
// button is taken up the next time it is repainted or asked.
class WxDocProgress {
public:
    WxDocProgress();
    ~WxDocProgress();
    WxDocProgress(const WxDocProgress&) = delete;
    WxDocProgress& operator=(const WxDocProgress&) = delete;

    void Begin(const std::string& title, int total);
    // False once cancelled; the count stops at the total.
    bool Step(const std::string& text);
    bool IsCancelled();
    // The bar at its end; the dialog stays until End.
    void Finish();
    void End();

    // The dialog while one is up (user-interface thread only).
    wxProgressDialog* GetDialog() const { return m_dialog.get(); }

private:
    // Top-level windows go at the next idle time: deleting one inside the event handling that may
    // be running (the dialog's own Update) pulls the ground from under it.
    struct Destroyer {
        void operator()(wxProgressDialog* dialog) const;
    };

    // On the user-interface thread: brings the dialog in line with the state.
    void Show();
    void Queue();

    std::mutex m_mutex;
    std::string m_title;
    std::string m_text;
    int m_total = 0;
    int m_done = 0;
    bool m_cancelled = false;
    unsigned m_run = 0; // which Begin the state belongs to; a stale repaint does nothing
    bool m_open = false;
    unsigned m_shownRun = 0; // the run the dialog was made for (user-interface thread only)
    std::unique_ptr<wxProgressDialog, Destroyer> m_dialog;
    std::shared_ptr<bool> m_alive; // repaints queued after the object has gone do nothing
};
