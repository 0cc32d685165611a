#pragma once

#include "DocLockFile.h"

#include <string>
#include <vector>

// The autosave copies of one program run in the per-user autosave folder.
//
// Each run has a session id ("<pid>-<8 hex digits>") and holds the lock of
// "session-<id>.lock" there for as long as it runs; its copies are named
// "<stem>.<id>.tavo". A session whose lock nobody holds belongs to a run that
// ended without cleaning up (a crash, a kill): its copies are leftovers. A run
// only ever deletes its own copies, or leftovers it has claimed. A copy's backup
// folder ("<stem>.<id>.backup", made when a later copy replaced it) and the record
// of the file it was made of ("<copy name>.origin", AutoSaveOrigin) go with it: the
// names are new in every run, so nobody else would ever clear them.
class AutoSaveFiles {
public:
    // Copies of one ended run, claimed by holding that run's session lock, so
    // that two starting programs never offer the same copies.
    class Leftover {
    public:
        const std::string& GetSessionId() const { return m_sessionId; }
        const std::vector<std::string>& GetCopies() const { return m_copies; } // full paths, sorted
        // Deletes the copies (and temporary files and backup folders the run left) and the claim.
        void Discard();
        // Deletes one of the copies with its backup folder; the last one goes with the claim.
        void DiscardCopy(const std::string& copyPath);

    private:
        friend class AutoSaveFiles;
        std::string m_folder;
        std::string m_sessionId;
        std::vector<std::string> m_copies;
        DocLockFile m_claim; // released (not discarded) copies are offered again next time
    };

    // "<per-user folder>/AutoSave"; empty when there is no per-user folder.
    static std::string DefaultFolder();

    explicit AutoSaveFiles(std::string folder);
    // Deletes this run's copies and ends its session.
    ~AutoSaveFiles();
    AutoSaveFiles(const AutoSaveFiles&) = delete;
    AutoSaveFiles& operator=(const AutoSaveFiles&) = delete;

    // Creates the folder and takes the session lock; false (and no autosave)
    // when either fails.
    bool Start();
    // Before a copy is written: makes the folder again when it is gone, and takes the session lock
    // again when its file is no longer there (the folder was removed or replaced), so that nobody takes
    // this run's copies for a crash's; false when autosave cannot go on now. The session is kept while
    // the folder cannot be written, and given up for a new one only where another program took it.
    bool Resume();
    bool IsStarted() const { return m_session.IsHeld(); }
    const std::string& GetFolder() const { return m_folder; }
    const std::string& GetSessionId() const { return m_sessionId; }

    // Where this run writes the copy of the document at docPath (an untitled
    // document gives an empty path); empty before Start.
    std::string CopyPathFor(const std::string& docPath) const;

    // Every copy this run wrote; call when the document changes to another file.
    void DeleteOwnCopies();
    // Deletes this run's copies and releases its session.
    void Finish();

    // The leftovers of runs that are no longer running, each claimed; runs
    // that left no copies are cleaned up on the way.
    std::vector<Leftover> FindLeftovers() const;

    // The record beside a copy of the file the copy was made of.
    static std::string OriginRecordFor(const std::string& copyPath) { return copyPath + kOriginSuffix; }

    // "<pid>-<8 lower-case hex digits>".
    static bool IsSessionId(const std::string& text);
    // The session id in a copy's name, empty when the name is not a copy's.
    static std::string SessionIdOfCopy(const std::string& name);
    // The name of the document a copy was made of, without extension ("school" for
    // "school.<id>.tavo"); empty when the name is not a copy's.
    static std::string DocumentStemOfCopy(const std::string& name);
    // The name a copy of the document at docPath takes before its session id: the file's name without
    // its extension, whatever that is ("SCHOOL" for "SCHOOL.TAVO", "school" for "school"), and
    // without leading dots, so that the copy is no hidden file; empty for a path naming no file.
    static std::string CopyStemFor(const std::string& docPath);
    // Whether a copy of this name can have been made of the document file at filePath: the copy takes
    // the name the file gives it (CopyStemFor), so a file that gives another name is not its.
    static bool IsCopyOf(const std::string& copyName, const std::string& filePath);

private:
    static constexpr const char* kOriginSuffix = ".origin";

    bool MakeFolder() const;
    bool TakeSession(const std::string& id);
    std::vector<std::string> CopiesOf(const std::string& sessionId) const;
    static void DeleteFilesOf(const std::string& folder, const std::string& sessionId);

    std::string m_folder;
    std::string m_sessionId;
    DocLockFile m_session;
};
