#pragma once

#include <string>

struct flock;

// Exclusive use of a document file across programs, whatever path leads to it.
// Three locks, each an open-file-description lock held for as long as the
// document is open:
// - "<path>.lock" beside the path as given (a link to the folder meets the same one);
// - "<file>.lock" beside the file the path's symbolic links lead to, when that is
//   elsewhere, so a link from another folder meets the lock of the file itself;
// - the document file itself, locked on a byte far beyond any document's end so no
//   reader is hindered: a hard link, another name of the same file, meets it. Taken
//   for writing where the file may be written, else for reading, so two holders only
//   share a file neither may write. Only a lock on that byte alone is this program's:
//   another program's lock of the whole file (a backup's, a synchronising tool's)
//   refuses nothing, and while it stands the file's own lock is left out. A save may
//   replace the file, so the lock is taken again on the one under its name (Renew).
// Every lock file holds the record of its holder (LockHolderRecord: computer, the computer's own id and
// start, process and its start), written before it takes its name, whether or not its file system locks:
// a program whose file system takes no locks can only read it.
// The locks die with the open files, so a program that was killed never blocks the document; a lock file
// left behind is locked again and its record replaced. A new lock file is made aside, locked and recorded
// before it takes its name, with the document's group, and writable by its group (and by everyone) where
// the document is, so that whoever may write the document can lock it. One found under the name is
// locked, then checked to be still the one named. A lock file this user may not write is asked whether
// anyone holds it through a descriptor for reading, under a read lock, which keeps every program that
// would lock it for writing out while it is judged and deleted: held, the document is open elsewhere; not
// held, it is deleted, as the folder's permission allows, and made anew. Where it cannot be deleted (a
// sticky folder, a folder this user may not write) it stays held for reading, and the second lock file
// "<lock>.2", writable by everyone, is taken beside it; every program that takes a lock file looks at
// the second after, and one holding it looks at the stuck file again after taking the second, so that
// of two at once one gives way. Only where the stuck file can be neither deleted nor passed by (no second
// can be made) is the user told whom to ask.
//
// On a file system that takes no locks (fcntl answers ENOLCK, ENOSYS or EOPNOTSUPP, as an NFS mount
// without its lock service, which may be so on one computer of a staff room and not the next) the lock
// files' presence is the lock: each is made whole with its record under its name at once, and stands
// until its holder deletes it. One is deleted first only where its holder is known to have ended, which
// only its own computer can know; an empty one (an older program's, which locked it) cannot be judged
// there and refuses. The file's own lock cannot be had there, so its other names (hard links) are not kept
// out (LocksByPresence tells the caller). The details are lock_files' (LockFileTaking.h).
//
// A lock file is only ever deleted by the one who holds it, or as one nobody holds (one at a time, each
// by its breaker file ".<lock>.break", which one taking over a recorded lock file keeps as well), and only
// while it is one (an empty regular file, or one holding a record): whatever else lies under its name,
// or under the second's or the breaker's, is never locked or deleted, and is named where it is in the way.
// Hidden files of a maker killed between making one and naming it (".<lock>~XXXXXX") go at the next take.
//
// Two DocLockFile objects in one process are two holders: the second is
// refused like another program would be, except where it is asked to share the
// file's own lock with the first (LockSharing).
class DocLockFile {
public:
    enum class Result {
        Locked,        // this object now holds the lock
        HeldElsewhere, // another holder has the document open
        CannotCreate,  // a lock file could not be opened or locked (folder not writable...)
        NotALockFile,  // something else lies under a lock's name (a file with content, a link, a pipe...)
    };

    // One lock file held open, with the second where it was stuck.
    struct HeldFile {
        int fd = -1;
        bool borrowed = false; // a stuck lock file nobody holds, never deleted by us
        int secondFd = -1;
        bool byPresence = false;
    };

    DocLockFile() = default;
    ~DocLockFile();
    DocLockFile(const DocLockFile&) = delete;
    DocLockFile& operator=(const DocLockFile&) = delete;
    DocLockFile(DocLockFile&& other) noexcept;
    DocLockFile& operator=(DocLockFile&& other) noexcept;

    // Takes the lock of docPath. An object that already holds a lock keeps it
    // unless the new one was taken: only a success releases the old lock. A path
    // holding a NUL, which the system would read cut short, cannot be locked.
    // Another name of the file already held (a hard link) moves the lock there.
    Result Lock(const std::string& docPath);
    // Takes the lock of docPath while `held`, of the same program, keeps its own: where
    // docPath is another name of the file `held` holds, the file's own lock is shared
    // with it rather than refused by it.
    Result LockSharing(const std::string& docPath, const DocLockFile& held);

    // The held document's file may have been replaced (a save renames a new file over it):
    // its identity is locked again, on the file now under its name.
    void Renew();

    // Deletes the lock files while still holding them, then closes them; false
    // when nothing was held.
    bool Release();

    bool IsHeld() const { return m_main.fd >= 0; }
    // Whether the lock files docPath meets are the ones held (the held path in another
    // spelling, or a link leading to it).
    bool Covers(const std::string& docPath) const;
    // Whether the held lock files are still under their names (their folder was not
    // removed or replaced, nobody deleted them).
    bool IsIntact() const;
    // Held by the lock files' presence alone, on a file system that takes no locks.
    bool LocksByPresence() const { return m_main.byPresence || m_linked.byPresence; }
    const std::string& GetDocPath() const { return m_docPath; } // empty when nothing is held
    std::string GetLockPath() const { return IsHeld() ? LockPathFor(m_docPath) : std::string(); }

    // The lock file the last refused Lock was about, and the system's cause of a CannotCreate.
    const std::string& GetRefusedLockPath() const { return m_refusedLockPath; }
    int GetRefusedError() const { return m_refusedError; }
    // The text shown for the last refusal (UTF-8), Result one of the refusals.
    std::string RefusalMessage(Result result, const std::string& docPath) const;

    static std::string LockPathFor(const std::string& docPath) { return docPath + ".lock"; }

    // The texts shown for a refused lock (UTF-8).
    static std::string HeldElsewhereMessage(const std::string& docPath);
    // The line added where the holder is a program on another computer, whose end cannot be seen
    // from here, on a file system that takes no locks.
    static std::string OtherComputerLine(const std::string& host, const std::string& lockPath);
    // The line added where a lock file nobody holds can be neither deleted nor passed by.
    static std::string AskOwnerLine(const std::string& owner);
    // The line added where a lock file cannot tell its holder and no lock can be asked there.
    static std::string UnknownHolderLine(const std::string& lockPath);
    // The sentence of a lock that cannot be made, with its cause when the system gave one.
    static std::string CannotCreateMessage(const std::string& lockPath, int error);
    // Says what lies under the lock's name now.
    static std::string NotALockFileMessage(const std::string& lockPath);
    // Said once where a document was locked by its lock files' presence alone.
    static std::string PresenceOnlyMessage(const std::string& docPath);

    // The system's record-lock call, fcntl(fd, F_OFD_SETLK or F_OFD_GETLK, lock). A test puts
    // another in its place to stand for a file system that takes no locks; answers the one replaced.
    using RecordLockCall = int (*)(int fd, int command, struct flock* lock);
    static RecordLockCall ReplaceRecordLockCall(RecordLockCall call);

private:
    Result Refuse(Result result, const std::string& lockPath, int error, const std::string& holderHost = {},
                  bool holderUnknown = false, const std::string& askOwner = {});
    Result LockAll(const std::string& docPath, const DocLockFile* sharer);
    bool HoldsLockFile(const std::string& lockPath) const;
    void CloseAll();

    HeldFile m_main;        // "<path>.lock"
    HeldFile m_linked;      // "<file>.lock" beside the file the links lead to; fd -1 when it is the same
    int m_identityFd = -1;  // the document file; -1 when there was none, or it could not be locked
    std::string m_docPath;
    std::string m_linkedLockPath;
    std::string m_refusedLockPath;
    int m_refusedError = 0;
    std::string m_refusedHolderHost; // another computer whose program holds the lock by presence
    bool m_refusedHolderUnknown = false;
    std::string m_refusedAskOwner; // whom the user must ask to delete the lock file
};
