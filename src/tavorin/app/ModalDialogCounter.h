#pragma once

#include <wx/modalhook.h>

// Counts the modal windows that are up (dialogs, message boxes, file dialogs) for as long as it
// lives.
class ModalDialogCounter : public wxModalDialogHook {
public:
    ModalDialogCounter() { Register(); }
    ~ModalDialogCounter() override { Unregister(); }
    ModalDialogCounter(const ModalDialogCounter&) = delete;
    ModalDialogCounter& operator=(const ModalDialogCounter&) = delete;

    bool IsModalUp() const { return m_open > 0; }

protected:
    int Enter(wxDialog*) override
    {
        ++m_open;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        if (m_open > 0)
            --m_open;
    }

private:
    int m_open = 0;
};
