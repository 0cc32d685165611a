#pragma once

#include <string>

// Exclusive use of a document file across programs, whatever path leads to it.
// Three locks, each an open-file-description lock held for as long as the
// document is open:
// - "<path>.lock" beside the path as given (a link to the folder meets the same one);
// - "<file>.lock" beside the file the path's symbolic links lead to, when that is
//   elsewhere, so a link from another folder meets the lock of the file itself;
// - the document file itself, locked on a byte far beyond any document's end so no
//   reader is hindered: a hard link, another name of the same file, meets it. Taken
//   for writing where the file may be written, else for reading, so two holders only
//   share a file neither may write. Where the file system locks no files, the lock
//   files alone stand. A save replaces the file, so the lock is taken again on the
//   new one (Renew).
// The locks die with the open files, so a program that was killed never blocks
// the document; a lock file left behind is simply locked again. A lock file is
// only ever deleted by the one who holds its lock, and only while it is one (an
// empty regular file): whatever else lies under its name is never locked or deleted.
//
// Two DocLockFile objects in one process are two holders: the second is
// refused like another program would be.
class DocLockFile {
public:
    enum class Result {
        Locked,        // this object now holds the lock
        HeldElsewhere, // another holder has the document open
        CannotCreate,  // a lock file could not be opened or locked (folder not writable...)
        NotALockFile,  // something else lies under a lock's name (a file with content, a link, a pipe...)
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
    Result Lock(const std::string& docPath);

    // The held document's file was replaced (a save renames a new file over it):
    // its identity is locked again, on the file now under its name.
    void Renew();

    // Deletes the lock files while still holding them, then closes them; false
    // when nothing was held.
    bool Release();

    bool IsHeld() const { return m_fd >= 0; }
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
    // The sentence of a lock that cannot be made, with its cause when the system gave one.
    static std::string CannotCreateMessage(const std::string& lockPath, int error);
    // Says what lies under the lock's name now.
    static std::string NotALockFileMessage(const std::string& lockPath);

private:
    Result Refuse(Result result, const std::string& lockPath, int error);
    Result LockAll(const std::string& docPath);
    bool HoldsLockFile(const std::string& lockPath) const;
    void CloseAll();

    int m_fd = -1;          // "<path>.lock"
    int m_linkedFd = -1;    // "<file>.lock" beside the file the links lead to; -1 when it is the same
    int m_identityFd = -1;  // the document file; -1 when there was none or its file system locks nothing
    std::string m_docPath;
    std::string m_linkedLockPath;
    std::string m_refusedLockPath;
    int m_refusedError = 0;
};
