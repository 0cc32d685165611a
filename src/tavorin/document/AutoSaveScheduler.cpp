#include "AutoSaveScheduler.h"

#include "AutoSaveFiles.h"
#include "AutoSaveOrigin.h"
#include "DocFileIO.h"
#include "DocNewYear.h"
#include "DocShell.h"
#include "Log.h"
#include "TavorinDoc.h"

namespace {

// Takes the notice down even when the write throws.
class NoticeScope {
public:
    explicit NoticeScope(const std::function<void(bool)>& notice) : m_notice(notice)
    {
        if (m_notice)
            m_notice(true);
    }
    ~NoticeScope()
    {
        if (m_notice)
            m_notice(false);
    }
    NoticeScope(const NoticeScope&) = delete;
    NoticeScope& operator=(const NoticeScope&) = delete;

private:
    const std::function<void(bool)>& m_notice;
};

} // namespace

AutoSaveScheduler::AutoSaveScheduler(CTavorinDoc& doc, DocFileIO& io, AutoSaveFiles& files)
    : m_doc(doc), m_io(io), m_files(files)
{
    m_doc.SetSavedListener([this] { OnSaved(); });
}

AutoSaveScheduler::~AutoSaveScheduler()
{
    m_doc.SetSavedListener({});
}

void AutoSaveScheduler::OnSaved()
{
    if (m_doc.IsModified())
        return;
    m_files.DeleteOwnCopies();
    m_copiedKey.clear();
}

bool AutoSaveScheduler::IsBlocked() const
{
    return m_doc.IsInUse() || DocNewYear::IsRunning() || (m_isModal && m_isModal());
}

std::string AutoSaveScheduler::DocumentKey() const
{
    // A title may hold a dot ("school.v2" restored from a copy): the extension keeps it whole.
    return m_doc.GetPathName().empty() ? m_doc.GetTitle() + ".tavo" : m_doc.GetPathName();
}

std::string AutoSaveScheduler::CopyPath() const
{
    return m_files.CopyPathFor(m_doc.GetPathName().empty() && m_doc.GetTitle().empty() ? std::string()
                                                                                        : DocumentKey());
}

void AutoSaveScheduler::ForgetCopiesOfAnotherDocument()
{
    if (m_copiedKey.empty() || m_copiedKey == DocumentKey())
        return;
    m_files.DeleteOwnCopies();
    m_copiedKey.clear();
}

bool AutoSaveScheduler::OnIdle()
{
    ForgetCopiesOfAnotherDocument();
    // Blocked first: an open edit may be what makes the document modified.
    if (!m_due || IsBlocked())
        return false;
    m_due = false;
    return m_doc.IsModified() && WriteNow();
}

bool AutoSaveScheduler::WriteNow()
{
    ForgetCopiesOfAnotherDocument();
    const std::string path = CopyPath();
    if (path.empty())
        return false;
    // Before the copy, so that no copy of a file stands without the file's state beside it: a later
    // change of that state tells the next start that the file is newer than the copy.
    if (const std::string& file = m_doc.GetPathName(); !file.empty() && !AutoSaveOrigin::Of(file).WriteFor(path)) {
        Log log("AutoSaveScheduler", true, false);
        log.Write("autosave origin not recorded [%s]", path.c_str());
    }
    std::string error;
    std::string refusal;
    bool written = false;
    {
        const NoticeScope notice(m_notice);
        written = m_io.WriteCopy(m_doc, path, error, &refusal);
    }
    if (!written) {
        Log log("AutoSaveScheduler", true, false);
        log.Write("autosave failed [%s] %s", path.c_str(), error.c_str());
        if (!refusal.empty() && refusal != m_shownRefusal) {
            m_shownRefusal = refusal; // before the box: idle passes run while it is up
            DocMessageBox(std::string(kRefusalIntro) + refusal);
        }
        return false;
    }
    m_shownRefusal.clear();
    m_copiedKey = DocumentKey();
    return true;
}
