/*
 * Runs the start-up dialogue over leftover autosave copies. Offer flattens the leftovers into one
 * list sorted by time, asks about one copy after another, and hands an accepted one to ReadInto,
 * which loads it and decides whether the document is bound to a file or only titled. The three
 * text functions only build messages; asking and deleting happen elsewhere. A restore ends the
 * loop once the scheduler has been asked for a fresh copy, while a failed read moves on to the
 * next copy.
 */
#include "AutoSaveRestore.h"

#include "AutoSaveFiles.h"
#include "AutoSaveOrigin.h"
#include "AutoSaveScheduler.h"
#include "DocFileIO.h"
#include "DocShell.h"
#include "PathUtils.h"
#include "RecentFileList.h"
#include "TavorinDoc.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

// Points into the vector held by Offer, so that vector must neither grow nor go while copies are
// being offered. The path is a string of its own and does not depend on the leftover's list, which
// a discard may change.
struct OfferedCopy {
    AutoSaveFiles::Leftover* leftover;
    std::string path;
    std::time_t time;
};

// Gives 0 when the file cannot be examined, which places such a copy after those with later times
// instead of dropping it.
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
    // Sorts across runs, not within each: times 100 and 300 from one leftover and 200 from another
    // come out as 300, 200, 100. Equal times keep the order in which they were found.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const OfferedCopy& a, const OfferedCopy& b) { return a.time > b.time; });
    return copies;
}

// For a copy that names no file: the folder of the most recent file it may have been made of, as the
// recent files know them. Empty when none bears the name.
std::string FolderOfRecentFile(const CTavorinDoc& doc, const std::string& documentName)
{
    if (const RecentFileList* recent = doc.GetRecentFileList())
        for (const std::string& file : recent->GetEntries())
            if (AutoSaveFiles::CopyStemFor(file) == documentName)
                return GetParentFolder(file);
    return std::string();
}

// The document read from the copy; false when it was not. The copy becomes its file's only when the
// record names the file, the file holds no work newer than the copy and its lock can be had.
bool ReadInto(CTavorinDoc& doc, DocFileIO& io, const OfferedCopy& copy, const std::string& documentName,
              const std::optional<AutoSaveOrigin>& origin, bool fileNewer)
{
    doc.ResetContents();
    doc.GetRememberedAnswers() = {-1, -1, -1};
    std::string reason;
    const DocFileIO::CopyRead read = io.ReadCopy(doc, copy.path, &reason);
    // Never bound to the copy, which takes no lock.
    doc.ClearPathName();
    if (read != DocFileIO::CopyRead::Read) {
        // A failed read may leave part of a document behind; clearing it and the modified flag
        // hands the next copy, or the normal start, an empty one.
        doc.ResetContents();
        doc.SetModifiedFlag(false);
        // Only a copy proven damaged is offered to go by Enter: one that merely could not be read now
        // may be the only copy of the work, and Enter keeps it.
        const bool damaged = read == DocFileIO::CopyRead::Damaged;
        // A refused read asks nothing here and keeps the copy.
        if (read != DocFileIO::CopyRead::Refused
            && DocAskYesNo(AutoSaveRestore::UnreadableCopyText(copy.path, damaged, reason), std::string(),
                           damaged ? DocShell::Answer::Yes : DocShell::Answer::No))
            copy.leftover->DiscardCopy(copy.path);
        return false;
    }
    // The lock is tried last, so it is not taken for a file the document will not be bound to.
    if (origin && !fileNewer && origin->FileExists() && io.TakeOverLock(origin->filePath)) {
        doc.SetPathName(origin->filePath);
    } else {
        doc.SetTitle(documentName);
        // A record still gives the folder when its file is gone; the recent files are searched
        // only without a record.
        doc.SetSaveFolder(origin ? GetParentFolder(origin->filePath) : FolderOfRecentFile(doc, documentName));
    }
    doc.SetRestored(true);
    doc.SetModifiedFlag(true);
    return true;
}

std::string LocalTimeText(std::time_t time)
{
    // Zeroed first, so a failed conversion prints 1900/01/00 00:00 rather than stray values.
    std::tm local = {};
    ::localtime_r(&time, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

} // namespace

std::string AutoSaveRestore::QuestionText(const std::string& documentName, std::time_t copyTime,
                                          const std::string& filePath)
{
    return "前回正常に終了しなかったときの自動保存ファイルがあります。\n\n" + documentName + " (" +
           LocalTimeText(copyTime) + ")\n" + (filePath.empty() ? std::string() : "元のファイル: " + filePath + "\n") +
           "\n復元しますか？";
}

std::string AutoSaveRestore::NewerFileQuestionText(const std::string& documentName, std::time_t copyTime,
                                                   const std::string& filePath, std::time_t fileTime)
{
    return "前回正常に終了しなかったときの自動保存ファイルがありますが、元のファイルの方が後で保存されています。\n\n"
           "自動保存ファイル: " + documentName + " (" + LocalTimeText(copyTime) + ")\n"
           "元のファイル: " + filePath + " (" + LocalTimeText(fileTime) + ")\n\n"
           "古い自動保存ファイルを復元しますか？\n（「いいえ」を選ぶと自動保存ファイルを削除します。）";
}

std::string AutoSaveRestore::UnreadableCopyText(const std::string& copyPath, bool damaged, const std::string& reason)
{
    if (damaged)
        return "自動保存ファイル[" + copyPath + "]が壊れているため、読み込めませんでした。\n\n"
               "この自動保存ファイルを削除しますか？";
    return "自動保存ファイル[" + copyPath + "]が読み込めませんでした。\n" + reason +
           "\n\n壊れているとは限らないため、残しておけば次回の起動時にもう一度確かめます。\n"
           "この自動保存ファイルを削除しますか？";
}

AutoSaveRestore::Outcome AutoSaveRestore::Offer(CTavorinDoc& doc, DocFileIO& io, AutoSaveFiles& files,
                                                AutoSaveScheduler& scheduler)
{
    Outcome outcome;
    std::vector<AutoSaveFiles::Leftover> leftovers = files.FindLeftovers();
    for (const OfferedCopy& copy : NewestFirst(leftovers)) {
        const std::string name =
            AutoSaveFiles::DocumentStemOfCopy(std::filesystem::path(copy.path).filename().string());
        const std::optional<AutoSaveOrigin> origin = AutoSaveOrigin::ReadFor(copy.path);
        const bool fileNewer = origin && origin->IsFileNewer();
        const std::string file = origin && origin->FileExists() ? origin->filePath : std::string();
        const DocShell::Answer answer =
            fileNewer ? DocAskYesNoCancel(NewerFileQuestionText(name, copy.time, file, origin->FileTime()),
                                          std::string(), DocShell::Answer::No)
                      : DocAskYesNoCancel(QuestionText(name, copy.time, file));
        switch (answer) {
        case DocShell::Answer::Cancel: return outcome;
        case DocShell::Answer::No:
            copy.leftover->DiscardCopy(copy.path);
            // Copies come newest first, so the first declined one settles the file and later ones
            // do not replace it.
            if (fileNewer && outcome.newerFile.empty())
                outcome.newerFile = origin->filePath;
            break;
        case DocShell::Answer::Yes:
            // Leaves the switch only; the loop goes on to the next copy.
            if (!ReadInto(doc, io, copy, name, origin, fileNewer))
                break;
            // If the new copy cannot be written, the leftover stays on disk, yet the restore still
            // counts.
            if (scheduler.WriteNow())
                copy.leftover->DiscardCopy(copy.path);
            outcome.restored = true;
            // Drops a file chosen by an earlier No, since the document now holds the restored
            // work.
            outcome.newerFile.clear();
            return outcome;
        }
    }
    return outcome;
}
