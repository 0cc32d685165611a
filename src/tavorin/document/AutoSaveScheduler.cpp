#include "AutoSaveScheduler.h"

#include "AutoSaveFiles.h"
#include "AutoSaveOrigin.h"
#include "DocFileIO.h"
#include "DocNewYear.h"
#include "DocShell.h"
#include "FileErrorText.h"
#include "Log.h"
#include "PathEntry.h"
#include "TavorinDoc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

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

// Room the probe asks for, about what a copy of a school takes.
constexpr off_t kProbeBytes = 1 << 20;

// Why no copy can be written into folder, in the user's words, found by making a file of a copy's size
// there; the write's own error when the folder takes one.
std::string WriteProblem(const std::string& folder, const std::string& copyPath, const std::string& error)
{
    std::string probe = folder + "/.tavorin-probe-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    int cause = fd < 0 ? errno : 0;
    if (fd >= 0) {
        ::unlink(probe.c_str());
        cause = ::posix_fallocate(fd, 0, kProbeBytes);
        ::close(fd);
    }
    switch (cause) {
    case 0: {
        const PathEntry copy = PathEntry::At(copyPath);
        if (!copy.IsNothing() && !copy.IsRegularFile())
            return "自動保存のファイル[" + copyPath + "]が" + copy.NotRegularReason();
        return error;
    }
    case ENOENT: return "フォルダがありません。";
    case ENOTDIR: return "フォルダの場所に" + PathEntry::At(folder).Describe() + "があります。";
    default: return FileErrorText(cause);
    }
}

} // namespace

std::string AutoSaveScheduler::UnwritableMessage(const std::string& folder, const std::string& reason)
{
    return std::string(kRefusalIntro) + "フォルダ[" + folder + "]に書き込めません。" + reason
           + "\n書き込めるようになるまで、作業内容は自動保存されません。";
}

std::string AutoSaveScheduler::WritableAgainMessage(const std::string& folder)
{
    return "自動保存できるようになりました。フォルダ[" + folder + "]に書き込めました。";
}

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
    // A folder that cannot be made again leaves the write to fail and say why.
    m_files.Resume();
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
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!written) {
        Log log("AutoSaveScheduler", true, false);
        log.Write("autosave failed [%s] %s", path.c_str(), error.c_str());
        // The states are set before the box: idle passes run while it is up.
        if (!refusal.empty() && refusal != m_shownRefusal) {
            m_shownRefusal = refusal;
            DocMessageBox(std::string(kRefusalIntro) + refusal);
        } else if (refusal.empty() && !m_unwritableShown) {
            m_unwritableShown = true;
            DocMessageBox(UnwritableMessage(folder, WriteProblem(folder, path, error)));
        }
        return false;
    }
    m_shownRefusal.clear();
    m_copiedKey = DocumentKey();
    if (m_unwritableShown) {
        m_unwritableShown = false;
        DocMessageBox(WritableAgainMessage(folder));
    }
    return true;
}
