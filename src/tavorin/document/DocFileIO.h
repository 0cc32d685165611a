#pragma once

#include "DocLockFile.h"
#include "DocPassword.h"
#include "TavorinDoc.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// The document's file layer: opening and saving a ".tavo" file under its lock file, with backup
// copies before each save and a write that replaces the old file whole or not at all. Messages go
// through the document shell, which also asks the password of a protected file and gives the
// installation settings (the password words and the backup limits), read at every open and save.
//
// One lock is held at a time, that of the file the document is bound to. A new lock is taken before
// anything else happens and the old one is let go only once the new file has been read or written,
// so a refused open and a refused or failed save leave the file that is open locked. A failed read
// has emptied the document, which then holds no lock at all. Where a file system takes no locks, the
// first lock taken there by the lock files' presence alone is said once in the run.
class DocFileIO : public CTavorinDoc::FileIO {
public:
    DocFileIO();
    ~DocFileIO() override;
    DocFileIO(const DocFileIO&) = delete;
    DocFileIO& operator=(const DocFileIO&) = delete;

    bool Read(CTavorinDoc& doc, const std::string& path) override;
    bool Write(CTavorinDoc& doc, const std::string& path) override;
    void ReleaseLock() override;
    bool PrepareRead(const std::string& path) override { return LockForOpen(path); }
    bool ReadIsUnsaved() const override { return m_readUnsaved; }
    // The words of the installation settings, read afresh at every call.
    DocPassword Password() const override;

    // Takes the lock of a file about to be opened, showing why when it is refused, before the
    // document empties itself; Read then uses the lock taken here. The path already open answers
    // true and keeps its lock.
    bool LockForOpen(const std::string& path);

    // How the read of an autosave copy went.
    enum class CopyRead {
        Read,
        Refused,    // its password was not given or not the right one (said as an open says it)
        Damaged,    // its bytes were read and are no document: cut short, damaged, or of no format this
                    // program writes
        Unreadable, // anything else: its bytes could not be had (no access, a failing disk, far too
                    // large) or held (the memory ran out), which proves nothing of the copy
    };

    // An autosave copy: the document written to path, or read back from it, without taking a lock and
    // without touching the lock held, and leaving the modified flag as it was. A write shows nothing
    // and answers false with the reason in error; a read shows the password's questions and refusals
    // as an open does, and nothing of a copy it could not read, which the caller names (with why, in
    // reason, for an unreadable one). When the document holds a text the file cannot hold, refusal
    // gets the message a save would show.
    bool WriteCopy(CTavorinDoc& doc, const std::string& path, std::string& error, std::string* refusal = nullptr);
    CopyRead ReadCopy(CTavorinDoc& doc, const std::string& path, std::string* reason = nullptr);
    // A document read back from an autosave copy becomes its file's: the file's lock is taken as an
    // open takes it (showing why when it is refused) and held for the document. False keeps the
    // locks as they were.
    bool TakeOverLock(const std::string& path);

    // The path whose lock is held; empty when none is.
    const std::string& GetLockedPath() const { return m_lock.GetDocPath(); }

    // The read-error text of a file that is not a readable document.
    static std::string ReadErrorMessage();

private:
    // Reads the file into the document, showing why when it cannot.
    bool ReadFile(CTavorinDoc& doc, const std::string& path);
    // Reads the file into the document; what failed, the document then empty and unmodified.
    // Without followLinks a symbolic link at path is not read.
    std::exception_ptr Load(CTavorinDoc& doc, const std::string& path, bool followLinks = true);
    // Writes the file after its backup copy; throws on failure, the modified flag then as it was.
    // backupSkipped gets why no backup copy was made where one should have been. True when the bytes
    // went into the file itself rather than into a new file put under its name.
    bool WriteFile(CTavorinDoc& doc, const std::string& path, std::string* backupSkipped = nullptr);
    // Reads the whole copy of a write into the file at path that was cut short; false, having said
    // why, when it cannot.
    bool ReadCutShortFile(CTavorinDoc& doc, const std::string& path, const std::string& copy);
    // Answers true when path's lock is held (as the open file, or taken ahead into m_pending).
    bool TakeLock(const std::string& path);
    bool HoldsOpen(const std::string& path) const;
    // The lock taken for path becomes the one held; the old one goes.
    void Adopt(const std::string& path);

    DocLockFile m_lock;    // the file the document is bound to
    DocLockFile m_pending; // a file being opened or saved under, until that succeeds
    bool m_presenceOnlySaid = false; // a lock taken by its lock files' presence alone was said
    bool m_readUnsaved = false;
    std::vector<std::uint8_t> m_saveBuffer; // the room of the last save's bytes, for the next one
};
