#pragma once

// Internal to this folder: it includes UNO headers.

#include <com/sun/star/uno/XComponentContext.hpp>

#include <string>

// The profile ("user installation") an office starts with.
//
// Building a profile costs an office several seconds on its first start, so each user keeps one
// that every office of ours reuses: a folder in the per-user folder, held by an advisory lock on a
// file beside it for as long as an office runs on it. A second program that finds it held starts
// on a temporary profile, removed again when its office ends. The lock goes with the process, so a
// killed program never leaves the profile blocked.
//
// A reused profile must hold nothing of the workbooks its offices had open: the settings the
// office gets at each start keep it from recording them, and whatever the office may still have
// left (backups, recovery data, its temporary files) is removed before and after each use.
class OfficeProfile {
public:
    OfficeProfile() = default;
    ~OfficeProfile();
    OfficeProfile(OfficeProfile&& other) noexcept;
    OfficeProfile& operator=(OfficeProfile&& other) noexcept;
    OfficeProfile(const OfficeProfile&) = delete;
    OfficeProfile& operator=(const OfficeProfile&) = delete;

    // The reused profile at reusedFolder when no other program holds it (an empty text: none),
    // else a fresh temporary one in tempFolder named after prefix and this process. Empty when
    // neither could be made.
    static OfficeProfile Acquire(const std::string& reusedFolder, const std::string& tempFolder, const std::string& prefix);

    bool IsEmpty() const { return m_folder.empty(); }
    const std::string& Folder() const { return m_folder; }
    bool IsReused() const { return m_lockFd >= 0; }

    // A reused profile an office failed to start on is built afresh the next time.
    void Discard();
    // Removes a temporary profile, or clears a reused one of document traces and lets it go.
    void Release();

    // What every office of ours is told at its start, before it loads a workbook: no lock files
    // beside workbooks (the program checks other users' locks itself, see ExcelAccess::Open), no
    // list of recent documents, no autosave or recovery copies.
    static void ApplySettings(const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext>& office);

private:
    std::string m_folder;
    int m_lockFd = -1;
};
