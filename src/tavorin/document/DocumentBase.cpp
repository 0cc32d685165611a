/*
 * Runs the new, open and save commands around the virtual operations that do the reading and
 * writing. What would replace the contents goes through SaveModified first, and the saves end in
 * DoSave. Path, title and modified flag follow only once the operation has succeeded.
 */
#include "DocumentBase.h"

#include "DocShell.h"
#include "PathUtils.h"
#include "RecentFileList.h"

void DocumentBase::SetPathName(const std::string& path, bool addToRecent)
{
    m_pathName = path;
    m_title = GetFileNameNoExt(path);
    m_restored = false;
    if (addToRecent && m_recent)
        m_recent->Add(path);
}

void DocumentBase::ClearPathName()
{
    m_pathName.clear();
    m_title.clear();
    m_saveFolder.clear();
    m_restored = false;
}

std::string DocumentBase::SavePromptText(const std::string& title)
{
    return (title.empty() ? std::string("無題") : title) + " への変更を保存しますか?";
}

bool DocumentBase::SaveModified()
{
    if (!IsModified())
        return true;
    switch (DocAskYesNoCancel(SavePromptText(m_title))) {
    // For an untitled document this leads to the Save As chooser, and cancelling there gives false
    // as well, so the contents stay.
    case DocShell::Answer::Yes: return DoFileSave();
    case DocShell::Answer::No: return true;
    case DocShell::Answer::Cancel: break;
    }
    return false;
}

bool DocumentBase::NewDocument()
{
    if (!SaveModified())
        return false;
    return OnNewDocument();
}

bool DocumentBase::OpenDocumentFile(const std::string& path)
{
    // The order counts: the user's changes are saved or given up before PrepareOpen is asked, and
    // its refusal does not undo a save.
    if (path.empty() || !SaveModified() || !PrepareOpen(path))
        return false;
    if (!OnOpenDocument(path)) {
        // With the former path dropped, the next Save asks for a name instead of writing over the
        // former file.
        ClearPathName();
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(IsUnsavedAfterOpen());
    return true;
}

bool DocumentBase::FileOpen()
{
    const std::optional<std::string> path = DocChooseOpenPath();
    return path && OpenDocumentFile(*path);
}

bool DocumentBase::DoFileSave()
{
    if (m_pathName.empty())
        return DoSaveAs();
    return DoSave(m_pathName);
}

std::string DocumentBase::GetSaveFolder() const
{
    return m_pathName.empty() ? m_saveFolder : GetParentFolder(m_pathName);
}

bool DocumentBase::DoSaveAs()
{
    const std::optional<std::string> path = DocChooseSavePath(m_title, GetSaveFolder());
    return path && !path->empty() && DoSave(*path);
}

bool DocumentBase::DoSave(const std::string& path)
{
    if (!OnSaveDocument(path))
        return false;
    // Bound only after the write succeeded, so a failed Save As keeps the former path and the
    // modified flag.
    SetPathName(path);
    SetModifiedFlag(false);
    if (m_saved)
        m_saved();
    return true;
}
