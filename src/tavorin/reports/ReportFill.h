#pragma once

#include <functional>
#include <string>

// What a report's fill step may ask of the export run while it works on the worker thread.
struct ReportFillContext {
    // True once the user has cancelled; checked between the workbooks and sheets of a report.
    std::function<bool()> isCancelled;
    // Announces a step of the report's own (one per teacher or class); false once the user has
    // cancelled, and the report then returns Cancelled. With none set every step goes on.
    std::function<bool(const std::string&)> step;
    // Runs work on the user-interface thread and waits for it (settings writes go there); with none
    // set the work runs in place.
    std::function<void(const std::function<void()>&)> onUiThread;

    bool Cancelled() const { return isCancelled && isCancelled(); }
    bool Step(const std::string& text) const { return !step || step(text); }
    void RunOnUiThread(const std::function<void()>& work) const
    {
        if (onUiThread)
            onUiThread(work);
        else
            work();
    }
};
