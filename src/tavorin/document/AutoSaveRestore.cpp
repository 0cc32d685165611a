#include "AutoSaveRestore.h"

#include "AutoSaveFiles.h"
#include "AutoSaveScheduler.h"
#include "DocFileIO.h"
#include "DocShell.h"
#include "PathUtils.h"
#include "RecentFileList.h"
#include "TavorinDoc.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace {

struct OfferedCopy {
    AutoSaveFiles::Leftover* leftover;
    std::string path;
    std::time_t time;
};

std::time_t ModificationTime(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

std::vector<OfferedCopy> NewestFirst(std::vector<AutoSaveFiles::Leftover>& leftovers)
{
    std::vector<OfferedCopy> copies;
    for (AutoSaveFiles::Leftover& leftover : leftovers) {
        for (const std::string& path : leftover.GetCopies())
            copies.push_back({&leftover, path, ModificationTime(path)});
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const OfferedCopy& a, const OfferedCopy& b) { return a.time > b.time; });
    return copies;
}

// The folder of the most recent file the copy may have been made of: the recent files are where the
// program knows them. Empty when none bears the name.
std::string FolderOfRecentFile(const CTavorinDoc& doc, const std::string& documentName)
{
    if (const RecentFileList* recent = doc.GetRecentFileList())
        for (const std::string& file : recent->GetEntries())
            if (GetFileNameNoExt(file) == documentName)
                return GetParentFolder(file);
    return std::string();
}

bool ReadInto(CTavorinDoc& doc, DocFileIO& io, const std::string& path, const std::string& documentName)
{
    doc.ResetContents();
    doc.GetRememberedAnswers() = {-1, -1, -1};
    const bool read = io.ReadCopy(doc, path);
    if (!read)
        doc.ResetContents();
    // Never bound to the copy: a save asks where to, and the copy takes no lock.
    doc.ClearPathName();
    if (read) {
        doc.SetTitle(documentName);
        doc.SetSaveFolder(FolderOfRecentFile(doc, documentName));
    }
    doc.SetModifiedFlag(read);
    return read;
}

} // namespace

std::string AutoSaveRestore::QuestionText(const std::string& documentName, std::time_t copyTime)
{
    std::tm local = {};
    ::localtime_r(&copyTime, &local);
    char when[40];
    std::snprintf(when, sizeof when, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return "前回正常に終了しなかったときの自動保存ファイルがあります。\n\n" + documentName + " (" + when +
           ")\n\n復元しますか？";
}

bool AutoSaveRestore::Offer(CTavorinDoc& doc, DocFileIO& io, AutoSaveFiles& files, AutoSaveScheduler& scheduler)
{
    std::vector<AutoSaveFiles::Leftover> leftovers = files.FindLeftovers();
    for (const OfferedCopy& copy : NewestFirst(leftovers)) {
        const std::string name =
            AutoSaveFiles::DocumentStemOfCopy(std::filesystem::path(copy.path).filename().string());
        switch (DocAskYesNoCancel(QuestionText(name, copy.time))) {
        case DocShell::Answer::Cancel: return false;
        case DocShell::Answer::No: copy.leftover->DiscardCopy(copy.path); break;
        case DocShell::Answer::Yes:
            if (!ReadInto(doc, io, copy.path, name))
                break;
            if (scheduler.WriteNow())
                copy.leftover->DiscardCopy(copy.path);
            return true;
        }
    }
    return false;
}
