#pragma once

#include <string>

// Exclusive use of a document file across programs: "<path>.lock" held open
// with an open-file-description lock for as long as the document is open.
// The lock dies with the open file, so a program that was killed never blocks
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
        CannotCreate,  // the lock file could not be opened or locked (folder not writable...)
        NotALockFile,  // something else lies under the lock's name (a file with content, a link, a pipe...)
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

    // Deletes the lock file while still holding it, then closes it; false when
    // nothing was held.
    bool Release();

    bool IsHeld() const { return m_fd >= 0; }
    const std::string& GetDocPath() const { return m_docPath; } // empty when nothing is held
    std::string GetLockPath() const { return IsHeld() ? LockPathFor(m_docPath) : std::string(); }

    static std::string LockPathFor(const std::string& docPath) { return docPath + ".lock"; }

    // The texts shown for a refused lock (UTF-8).
    static std::string HeldElsewhereMessage(const std::string& docPath);
    static std::string CannotCreateMessage(const std::string& docPath);
    // Says what lies under the lock's name now.
    static std::string NotALockFileMessage(const std::string& docPath);

private:
    int m_fd = -1;
    std::string m_docPath;
};
