#include "DocLockFile.h"

#include "FileErrorText.h"
#include "LockFileTaking.h"
#include "PathEntry.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Far beyond the largest document, so that the byte-range lock of a file system that
// enforces such locks (a Windows share) never stands in the way of a reader.
constexpr off_t kIdentityByte = off_t(1) << 30;

std::string Canonical(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    std::string text(real);
    std::free(real);
    return text;
}

// The document where its symbolic links lead, when its lock file would lie elsewhere than the
// lock beside the path as given (links in the folders alone lead to that same lock); empty otherwise.
std::string LinkedDocPath(const std::string& docPath)
{
    const std::string real = Canonical(docPath);
    if (real.empty())
        return std::string();
    std::string typed = Canonical(lock_files::FolderOf(docPath));
    if (typed.empty())
        return std::string();
    const std::string name = lock_files::NameOf(docPath);
    typed += typed == "/" ? name : "/" + name;
    return real == typed ? std::string() : real;
}

bool IsIdentityLock(const struct flock& found)
{
    return found.l_start == kIdentityByte && found.l_len == 1;
}

// Whether the lock in the way of `type` on the file's identity is a holder's of this program, which
// locks that one byte alone, rather than another program's lock spanning it.
bool IdentityHeldByThisProgram(int fd, short type)
{
    struct flock found = {};
    // Asked as a reader, only a writer's lock answers, and a writer's lock stands alone on its bytes.
    if (lock_files::FindLock(fd, F_RDLCK, kIdentityByte, 1, found) && found.l_type == F_WRLCK)
        return IsIdentityLock(found);
    // Only readers' locks: one of ours answers unless another program's comes first.
    return type == F_WRLCK && lock_files::FindLock(fd, F_WRLCK, kIdentityByte, 1, found) && found.l_type != F_UNLCK
        && IsIdentityLock(found);
}

// Locks the document file's identity; false when a holder of this program has it. fd stays -1 where
// there is no regular file to lock, its file system locks nothing, or another program's lock of the
// file stands in the way, which leaves the lock files alone to stand. A file that sharedFd holds
// already is shared with it.
bool LockIdentity(const std::string& docPath, int& fd, int sharedFd)
{
    fd = -1;
    const std::string real = Canonical(docPath);
    struct stat there = {};
    // Looked at before it is opened, as the lock files are.
    if (real.empty() || ::lstat(real.c_str(), &there) != 0 || !S_ISREG(there.st_mode))
        return true;
    bool writable = true;
    int opened = ::open(real.c_str(), O_RDWR | lock_files::kOpenFlags);
    if (opened < 0) {
        writable = false;
        opened = ::open(real.c_str(), O_RDONLY | lock_files::kOpenFlags);
    }
    if (opened < 0)
        return true;
    struct stat st = {};
    if (::fstat(opened, &st) != 0 || !lock_files::SameFile(st, there)) {
        ::close(opened);
        return true;
    }
    struct stat shared = {};
    if (sharedFd >= 0 && ::fstat(sharedFd, &shared) == 0 && lock_files::SameFile(shared, st)) {
        // One open file description: its lock is one lock, held until the last of the two is closed.
        ::close(opened);
        fd = ::fcntl(sharedFd, F_DUPFD_CLOEXEC, 0);
        return true;
    }
    const short type = writable ? F_WRLCK : F_RDLCK;
    if (lock_files::SetLock(opened, type, kIdentityByte, 1)) {
        fd = opened;
        return true;
    }
    const int error = errno;
    const bool ours = (error == EAGAIN || error == EACCES) && IdentityHeldByThisProgram(opened, type);
    ::close(opened);
    return !ours;
}

} // namespace

DocLockFile::RecordLockCall DocLockFile::ReplaceRecordLockCall(RecordLockCall call)
{
    return lock_files::ReplaceRecordLockCall(call);
}

DocLockFile::~DocLockFile()
{
    Release();
}

DocLockFile::DocLockFile(DocLockFile&& other) noexcept
    : m_main(std::exchange(other.m_main, HeldFile())), m_linked(std::exchange(other.m_linked, HeldFile())),
      m_identityFd(std::exchange(other.m_identityFd, -1)), m_docPath(std::move(other.m_docPath)),
      m_linkedLockPath(std::move(other.m_linkedLockPath)), m_refusedLockPath(std::move(other.m_refusedLockPath)),
      m_refusedError(other.m_refusedError), m_refusedHolderHost(std::move(other.m_refusedHolderHost)),
      m_refusedHolderUnknown(other.m_refusedHolderUnknown), m_refusedAskOwner(std::move(other.m_refusedAskOwner))
{
    other.m_docPath.clear();
    other.m_linkedLockPath.clear();
}

DocLockFile& DocLockFile::operator=(DocLockFile&& other) noexcept
{
    if (this != &other) {
        Release();
        m_main = std::exchange(other.m_main, HeldFile());
        m_linked = std::exchange(other.m_linked, HeldFile());
        m_identityFd = std::exchange(other.m_identityFd, -1);
        m_docPath = std::move(other.m_docPath);
        m_linkedLockPath = std::move(other.m_linkedLockPath);
        m_refusedLockPath = std::move(other.m_refusedLockPath);
        m_refusedError = other.m_refusedError;
        m_refusedHolderHost = std::move(other.m_refusedHolderHost);
        m_refusedHolderUnknown = other.m_refusedHolderUnknown;
        m_refusedAskOwner = std::move(other.m_refusedAskOwner);
        other.m_docPath.clear();
        other.m_linkedLockPath.clear();
    }
    return *this;
}

DocLockFile::Result DocLockFile::Refuse(Result result, const std::string& lockPath, int error,
                                        const std::string& holderHost, bool holderUnknown,
                                        const std::string& askOwner)
{
    m_refusedAskOwner = result == Result::CannotCreate ? askOwner : std::string();
    m_refusedHolderUnknown = result == Result::HeldElsewhere && holderUnknown;
    m_refusedLockPath = lockPath;
    m_refusedError = result == Result::CannotCreate ? error : 0;
    m_refusedHolderHost = result == Result::HeldElsewhere ? holderHost : std::string();
    return result;
}

bool DocLockFile::HoldsLockFile(const std::string& lockPath) const
{
    struct stat named = {};
    if (::stat(lockPath.c_str(), &named) != 0)
        return false;
    for (const int fd : {m_main.fd, m_linked.fd}) {
        struct stat held = {};
        if (fd >= 0 && ::fstat(fd, &held) == 0 && lock_files::SameFile(held, named))
            return true;
    }
    return false;
}

bool DocLockFile::Covers(const std::string& docPath) const
{
    if (!IsHeld() || docPath.empty() || docPath.find('\0') != std::string::npos)
        return false;
    if (HoldsLockFile(LockPathFor(docPath)))
        return true;
    const std::string linked = LinkedDocPath(docPath);
    return !linked.empty() && HoldsLockFile(LockPathFor(linked));
}

bool DocLockFile::IsIntact() const
{
    return IsHeld() && lock_files::NamesHeldFile(m_main.fd, LockPathFor(m_docPath))
        && (m_linked.fd < 0 || lock_files::NamesHeldFile(m_linked.fd, m_linkedLockPath));
}

DocLockFile::Result DocLockFile::Lock(const std::string& docPath)
{
    return LockSharing(docPath, *this);
}

DocLockFile::Result DocLockFile::LockSharing(const std::string& docPath, const DocLockFile& held)
{
    m_refusedLockPath.clear();
    m_refusedError = 0;
    m_refusedHolderHost.clear();
    m_refusedHolderUnknown = false;
    m_refusedAskOwner.clear();
    // The system reads a path only up to a NUL: the lock's name would be cut back to the document's.
    if (docPath.empty() || docPath.find('\0') != std::string::npos)
        return Refuse(Result::CannotCreate, LockPathFor(docPath), 0);
    // Our own lock files (by identity, not by spelling of the path): an
    // open of a second description would conflict with ourselves.
    if (Covers(docPath))
        return Result::Locked;
    return LockAll(docPath, &held);
}

DocLockFile::Result DocLockFile::LockAll(const std::string& docPath, const DocLockFile* sharer)
{
    DocLockFile taken;
    const std::string lockPath = LockPathFor(docPath);
    const std::string linked = LinkedDocPath(docPath);
    const lock_files::Access access = lock_files::AccessFor(docPath);
    lock_files::Outcome outcome = lock_files::Take(lockPath, access, taken.m_main);
    if (outcome.result != Result::Locked)
        return Refuse(outcome.result, outcome.path.empty() ? lockPath : outcome.path, outcome.error,
                      outcome.holderHost, outcome.holderUnknown, outcome.askOwner);
    taken.m_docPath = docPath;

    if (!linked.empty()) {
        taken.m_linkedLockPath = LockPathFor(linked);
        outcome = lock_files::Take(taken.m_linkedLockPath, access, taken.m_linked);
        if (outcome.result != Result::Locked) // `taken` lets go of what it took
            return Refuse(outcome.result, outcome.path.empty() ? taken.m_linkedLockPath : outcome.path,
                          outcome.error, outcome.holderHost, outcome.holderUnknown, outcome.askOwner);
    }
    if (!LockIdentity(docPath, taken.m_identityFd, sharer ? sharer->m_identityFd : -1))
        return Refuse(Result::HeldElsewhere, lockPath, 0);
    *this = std::move(taken);
    return Result::Locked;
}

void DocLockFile::Renew()
{
    if (!IsHeld())
        return;
    // Taken before the old one is let go: a save that wrote into the file itself leaves the same file,
    // which the old description then shares.
    int renewed = -1;
    LockIdentity(m_docPath, renewed, m_identityFd);
    if (m_identityFd >= 0)
        ::close(m_identityFd);
    m_identityFd = renewed;
}

void DocLockFile::CloseAll()
{
    if (m_identityFd >= 0)
        ::close(m_identityFd);
    m_identityFd = -1;
    lock_files::Release(m_linked, m_linkedLockPath);
    lock_files::Release(m_main, LockPathFor(m_docPath));
    m_linkedLockPath.clear();
    m_docPath.clear();
}

bool DocLockFile::Release()
{
    if (m_main.fd < 0)
        return false;
    CloseAll();
    return true;
}

std::string DocLockFile::RefusalMessage(Result result, const std::string& docPath) const
{
    const std::string lockPath = m_refusedLockPath.empty() ? LockPathFor(docPath) : m_refusedLockPath;
    switch (result) {
    case Result::Locked: return std::string();
    case Result::HeldElsewhere:
        return HeldElsewhereMessage(docPath)
             + (!m_refusedHolderHost.empty() ? "\n" + OtherComputerLine(m_refusedHolderHost, lockPath)
                : m_refusedHolderUnknown   ? "\n" + UnknownHolderLine(lockPath)
                                           : "");
    case Result::CannotCreate:
        return CannotCreateMessage(lockPath, m_refusedError)
             + (m_refusedAskOwner.empty() ? "" : "\n" + AskOwnerLine(m_refusedAskOwner));
    case Result::NotALockFile: return NotALockFileMessage(lockPath);
    }
    return std::string();
}

std::string DocLockFile::HeldElsewhereMessage(const std::string& docPath)
{
    return "[" + docPath + "]ファイルは既に開かれています。";
}

std::string DocLockFile::OtherComputerLine(const std::string& host, const std::string& lockPath)
{
    return "コンピュータ[" + host + "]のプログラムが開いています。そのプログラムが終わっているのに開けないときは、"
           "ロックファイル[" + lockPath + "]を削除してください。";
}

std::string DocLockFile::AskOwnerLine(const std::string& owner)
{
    return "どのプログラムも使っていないロックファイルです。持ち主[" + owner + "]かフォルダの管理者に、削除を頼んでください。";
}

std::string DocLockFile::UnknownHolderLine(const std::string& lockPath)
{
    return "開いているプログラムはこのコンピュータからは分かりません。どのプログラムも開いていないのに開けないときは、"
           "ロックファイル[" + lockPath + "]を削除してください。";
}

std::string DocLockFile::CannotCreateMessage(const std::string& lockPath, int error)
{
    const std::string cause = FileErrorText(error);
    return "ロックファイル[" + lockPath + "]が削除できません。" + (cause.empty() ? "" : "\n" + cause);
}

std::string DocLockFile::NotALockFileMessage(const std::string& lockPath)
{
    return "ロックファイルの場所[" + lockPath + "]に、ロックファイルではない" + PathEntry::At(lockPath).Describe()
         + "があります。\n" + "これを移動するか削除してから、もう一度やり直してください。";
}

std::string DocLockFile::PresenceOnlyMessage(const std::string& docPath)
{
    return "[" + docPath + "]のある場所はファイルのロックに対応していません。"
           "ほかのプログラムが同時に開くのはロックファイルだけで防ぎ、このファイルの別の名前(ハードリンク)から"
           "開かれるのは防げません。";
}
