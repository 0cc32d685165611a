#pragma once

#include "TavorinDoc.h"

// Gathers the edits made while it is open into one command group of the document's history, so that
// several edits (a dialog's, and what follows from them) become one undo step. End makes the group one
// step (none when nothing was recorded), Cancel takes it back; the destructor ends it. Inside a group
// that is already open it does nothing, and the outer group takes the edits.
class DocHistoryGroup {
public:
    explicit DocHistoryGroup(CTavorinDoc& doc)
        : m_history(doc.GetCommandManager()), m_open(!m_history.IsGroupOpen())
    {
        if (m_open)
            m_history.BeginGroup();
    }
    ~DocHistoryGroup() { End(); }
    DocHistoryGroup(const DocHistoryGroup&) = delete;
    DocHistoryGroup& operator=(const DocHistoryGroup&) = delete;

    void End()
    {
        if (m_open)
            m_history.EndGroup();
        m_open = false;
    }
    void Cancel()
    {
        if (m_open)
            m_history.CancelGroup();
        m_open = false;
    }

private:
    CommandManager& m_history;
    bool m_open;
};
