#pragma once

#include <functional>
#include <string>

class RecentFileList;

// The small document manager of the one document of a run: its title, the path it is bound to, the
// modified flag, the recent-file list and the save prompt. File > New, Open, Save and Save As end in
// the virtual operations, which the document fills.
class DocumentBase {
public:
    DocumentBase() = default;
    virtual ~DocumentBase() = default;
    DocumentBase(const DocumentBase&) = delete;
    DocumentBase& operator=(const DocumentBase&) = delete;

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetPathName() const { return m_pathName; }
    // Binds the document to the path: the title becomes the file name without extension, and the
    // path goes to the top of the recent files when asked.
    void SetPathName(const std::string& path, bool addToRecent = true);
    // Bound to no file: empty path and title.
    void ClearPathName();
    // Where Save As of a document bound to no file opens (a restored copy: the folder of the file it
    // was made of); empty: the user's home. Bound, it opens in the file's own folder.
    void SetSaveFolder(const std::string& folder) { m_saveFolder = folder; }
    // The document's own folder, where its choosers open: the bound file's folder, else the one set
    // above; empty when it has none.
    std::string GetSaveFolder() const;

    // Read back from an autosave copy and not saved since; a new path (an open, a save) or none ends
    // it. The window's title says so.
    bool IsRestored() const { return m_restored; }
    void SetRestored(bool restored) { m_restored = restored; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // True while an edit transaction is open or a report job reads the contents (see DocUseGuard):
    // the contents may be half-changed or must not change, so no autosave copy is written.
    bool IsInUse() const { return m_uses > 0; }

    // Called after every save that wrote the document's file (never for an autosave copy); one
    // listener, empty: none.
    void SetSavedListener(std::function<void()> saved) { m_saved = std::move(saved); }

    // Not owned; null: no list.
    void SetRecentFileList(RecentFileList* recent) { m_recent = recent; }
    RecentFileList* GetRecentFileList() const { return m_recent; }

    // The save prompt before the contents go: true when the caller may go on (nothing to save, saved,
    // or the user chose not to save), false for Cancel or a failed save.
    virtual bool SaveModified();

    // File > New: the prompt, then OnNewDocument.
    bool NewDocument();
    // File > Open of one path (also a recent file): the prompt, then OnOpenDocument. A success binds
    // the document to the path and puts it first in the recent files; a failure leaves it untitled,
    // except a refusal of PrepareOpen, which leaves the open document as it was.
    bool OpenDocumentFile(const std::string& path);
    // File > Open with the file chosen by the user.
    bool FileOpen();
    // File > Save: to the bound path, or as Save As when there is none.
    bool DoFileSave();
    // Save As: the path chosen by the user (suggested: the title).
    bool DoSaveAs();
    // Writes to the path; a success binds the document to it and clears the modified flag.
    bool DoSave(const std::string& path);

    // The texts of the save prompt; the title is "無題" for an untitled document.
    static std::string SavePromptText(const std::string& title);

protected:
    // Runs before anything of the open document changes (the lock of the file to open is taken
    // here): false refuses the open.
    virtual bool PrepareOpen(const std::string& path)
    {
        (void)path;
        return true;
    }
    // What the open read is not yet the file's (a copy of a save that was cut short): the document
    // stays modified.
    virtual bool IsUnsavedAfterOpen() const { return false; }
    virtual bool OnNewDocument() = 0;
    virtual bool OnOpenDocument(const std::string& path) = 0;
    virtual bool OnSaveDocument(const std::string& path) = 0;

private:
    friend class DocUseGuard;

    std::string m_title;
    std::string m_pathName;
    std::string m_saveFolder;
    bool m_modified = false;
    bool m_restored = false;
    RecentFileList* m_recent = nullptr;
    std::function<void()> m_saved;
    int m_uses = 0;
};

// Marks the document in use for its lifetime; nests. An edit transaction holds one, and so does a
// report job for as long as it reads the document.
class DocUseGuard {
public:
    explicit DocUseGuard(DocumentBase& doc) : m_doc(doc) { ++m_doc.m_uses; }
    ~DocUseGuard() { --m_doc.m_uses; }
    DocUseGuard(const DocUseGuard&) = delete;
    DocUseGuard& operator=(const DocUseGuard&) = delete;

private:
    DocumentBase& m_doc;
};
