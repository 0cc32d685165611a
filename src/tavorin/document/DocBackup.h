#pragma once

#include <ctime>
#include <string>
#include <vector>

class IniFile;

// How many backup copies to keep, from section "BackupSetting" of the
// installation settings. A negative value switches its limit off; both
// negative switch backups off.
struct BackupLimits {
    int maxFileNum = 20; // "MaxBackupFileNum"
    int maxDays = 120;   // "MaxBackupDays"

    // Read at every save; a value that is no number reads as 0.
    static BackupLimits FromSettings(const IniFile& settingIni);

    bool DoesAnyWork() const { return maxFileNum >= 0 || maxDays >= 0; }
    // "Keep today's copies" (days 0, no count limit) makes one too.
    bool MakesCopy() const { return maxFileNum > 0 || maxDays > 0 || (maxDays == 0 && maxFileNum < 0); }
};

// The copies of a document made before each save: "<stem>.backup/" beside the
// document, one "<stem>_YYYYMMDD_hhmmss.tavo" per save, stamped in Japan time,
// so that name order is age order. Backup failures never stop a save: they
// are traced, and a copy not made is said by the save, which goes on.
class DocBackup {
public:
    static std::string BackupFolderFor(const std::string& docPath);
    static std::string CopyNameFor(const std::string& docPath, std::time_t now);
    // Copies whose name sorts before this one are older than maxDays days
    // (copies of the cut-off day itself stay).
    static std::string CutoffNameFor(const std::string& docPath, int maxDays, std::time_t now);

    // Matched literally, never as a pattern: a stem may hold "*", "?" or "[".
    static bool IsCopyName(const std::string& stem, const std::string& name);
    // The names of the copies in folder, oldest first.
    static std::vector<std::string> ListCopies(const std::string& folder, const std::string& stem);

    // Before a save to docPath: drops the copies beyond the limits, then copies
    // the file as it is now, when it exists, read back and compared where check
    // asks (a save about to write into the file itself). A file whose save into
    // it was cut short is torn: cutShortCopy, the whole copy its mark names, is
    // copied in its place, the newest version of the year, where it is a
    // regular file. Answers why no copy was made where the limits ask for one
    // (the file cannot be read, the folder or the copy cannot be made), with the
    // cause and what the user can do, so that the save that goes on says so;
    // empty otherwise.
    //
    // The backup folder and its copies are shared as the document is: a
    // group-writable document's backup folder takes its group and the group's
    // access (and the setgid bit), so that every colleague who may save the
    // document makes its copies there, also in a sticky folder of another group;
    // one only its owner may write takes the group of the folder it is in, and
    // that folder's group access.
    static std::string BackUpBeforeSave(const std::string& docPath, const BackupLimits& limits, std::time_t now,
                                        bool check = false, const std::string& cutShortCopy = std::string());
};
