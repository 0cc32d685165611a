#pragma once

// A tooltip the toolkit shows over a button stays drawn while the window the button opened is up: the
// pointer that called it up stays where it was, the new window takes every event that would take the
// tip down, and the toolkit even calls the tip up again as a modal window takes the pointer's events
// (it hears the pointer enter the button anew). Tips are closed as such a window comes up, and while a
// modal window is up only a tip over it is let stand.

#include <wx/modalhook.h>

#include <vector>

// Takes down every tooltip the toolkit shows in this program.
void CloseToolTips();
// Whether the toolkit shows a tooltip of this program.
bool IsToolTipShown();

// Closes the tooltips as any modal window (dialog, message box, file chooser) comes up and keeps
// those of the windows under it down, for as long as it lives.
class ToolTipsClosedForDialogs : public wxModalDialogHook {
public:
    ToolTipsClosedForDialogs();
    ~ToolTipsClosedForDialogs() override;
    ToolTipsClosedForDialogs(const ToolTipsClosedForDialogs&) = delete;
    ToolTipsClosedForDialogs& operator=(const ToolTipsClosedForDialogs&) = delete;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<wxDialog*> m_modal;
    unsigned long m_mapHook = 0;
};
