#pragma once

#include <functional>
#include <string>

class AutoSaveFiles;
class CTavorinDoc;
class DocFileIO;

// Decides when the document is copied into the autosave folder, and writes the copy.
//
// The interval timer makes a copy due (OnTimer); it is written at the next idle pass of the main
// loop (OnIdle) at which nothing works on the document: no modal window is up, no edit transaction
// is open, no report job reads it and no new school year is being built. A blocked copy stays due
// and is tried at every idle pass until it can be written. Only a modified document is copied, and
// copying changes nothing of it: not its modified flag, path, title, lock or recent files.
//
// Before each copy a folder that is gone is made again, under the run's session lock taken again
// (AutoSaveFiles::Resume). A failed copy is traced, and the earlier copy stays as it was; the next
// interval tries again. That the folder cannot be written (a file in its place, no space, no permission) is said once, naming
// the folder and why, and once more when a copy is written again: the user must not believe the work is
// kept, nor get a box every ten minutes. A text the file cannot hold is shown as a save shows it,
// once: again only after a copy was written or for another refusal. When the document changes to another file, this run's copies of
// the old one go; so do they when a save leaves the document unmodified, since the file then holds
// all of the work and a copy would only be older than it.
//
// It listens to the document's saves from its making to its end.
class AutoSaveScheduler {
public:
    static constexpr int kIntervalMs = 600000;
    // Put before a save's refusal when a copy is refused.
    static constexpr const char* kRefusalIntro = "自動保存できません。";

    // What is said when copies cannot be written into the folder, and when they can again.
    static std::string UnwritableMessage(const std::string& folder, const std::string& reason);
    static std::string WritableAgainMessage(const std::string& folder);

    AutoSaveScheduler(CTavorinDoc& doc, DocFileIO& io, AutoSaveFiles& files);
    ~AutoSaveScheduler();
    AutoSaveScheduler(const AutoSaveScheduler&) = delete;
    AutoSaveScheduler& operator=(const AutoSaveScheduler&) = delete;

    // Called with true just before a copy is written and with false once it ends, however it ends.
    void SetNotice(std::function<void(bool shown)> notice) { m_notice = std::move(notice); }
    // Whether a modal window is up, or the loop running is not the main one.
    void SetModalCheck(std::function<bool()> isModal) { m_isModal = std::move(isModal); }

    // The interval has passed.
    void OnTimer() { m_due = true; }
    bool IsDue() const { return m_due; }
    // An idle pass of the main loop; true when a copy was written.
    bool OnIdle();
    // Writes the copy at once, blocked or not (a document just restored from a leftover copy); true
    // when it was written.
    bool WriteNow();

    bool IsBlocked() const;
    // Where the copy of the document as it is now goes; empty when autosave has not started.
    std::string CopyPath() const;

private:
    // The file the document is, or for an unsaved one its title.
    std::string DocumentKey() const;
    void ForgetCopiesOfAnotherDocument();
    void OnSaved();

    CTavorinDoc& m_doc;
    DocFileIO& m_io;
    AutoSaveFiles& m_files;
    std::function<void(bool)> m_notice;
    std::function<bool()> m_isModal;
    bool m_due = false;
    std::string m_copiedKey; // the document this run's copies are of; empty: none written
    std::string m_shownRefusal; // the refusal last shown, until a copy is written
    bool m_unwritableShown = false; // said that the folder cannot be written, until a copy is written
};
