#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Replaces a file as a whole or not at all: the bytes go to a temporary file
// beside the target, which is flushed to disk and renamed over the target only
// in Commit. Until then, and after any failure, the target keeps its old bytes
// and no temporary file is left behind (the destructor removes it).
//
// A crash cannot leave the temporary either: it is an unnamed file, given its
// name ("." + target name + "~XXXXXX") only for the rename, where the file
// system allows that. Where it does not, the named temporary is locked while it
// is written, and every writer of a target first removes the temporaries of its
// pattern that nobody holds, left by a writer that was killed.
//
// Only a regular file is replaced, or one made where nothing is. A target that
// is a symbolic link keeps its link: the file it leads to is replaced, or made
// where it leads to nothing; a target that is, or leads to, anything else (a
// folder, a pipe, a socket, a device) is refused before anything is written,
// and again just before the rename, so nothing is ever renamed onto it.
// Failures raise ThrowException with the write-error type, naming the target
// and the system's cause in the user's words (a refused target with the reason
// alone).
//
// The new file keeps the owner, group and permission bits of the file it
// replaces where the system lets it have them (the owner only for root, the
// group where the user is in it). Where it cannot, or where the old file has
// other names that a rename would leave with the old bytes, it does not stand
// in for the old file (ReplacesTheTargetWhole), and a caller that must keep
// them writes into the file itself instead (InPlaceFileWriter).
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string targetPath);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(const void* data, std::size_t size);

    // Gives the new file these permission bits instead of the target's.
    void SetMode(unsigned mode);
    // Gives the new file this group where the user may (root, or a member of it), keeping its
    // permission bits; false where it may not.
    bool SetGroup(unsigned group);

    // Whether the renamed new file will be the old one for everyone who shares it: there was no old
    // file, or the new one has its owner, group and permission bits and the old one no other name.
    bool ReplacesTheTargetWhole() const { return m_replacesWhole; }

    // Flushes, renames over the target, then flushes the folder entry. Calling
    // it twice, or writing after it, is a programming error (std::logic_error).
    void Commit();

    // Drops the temporary file; the target is left as it was.
    void Abort();

    const std::string& GetTargetPath() const { return m_targetPath; }
    const std::string& GetTempPath() const { return m_tempPath; }

    // Removes the temporaries of targetPath's pattern that no living writer
    // holds; quietly does nothing where the folder cannot be read or changed.
    static void RemoveStrayTemporaries(const std::string& targetPath);
    // The same for every target in folder whose name ours accepts: writers of
    // names that change from write to write (time-stamped copies) sweep their
    // own pattern of names.
    static void RemoveStrayTemporariesIn(const std::string& folder,
                                         const std::function<bool(const std::string& targetName)>& ours);

    // The whole file in one call.
    static void WriteFile(const std::string& targetPath, const void* data, std::size_t size);
    // The same, answering false instead of raising.
    static bool TryWriteFile(const std::string& targetPath, const void* data, std::size_t size) noexcept;

private:
    // The write failed with the system's error; place, when not empty, says where it was refused.
    [[noreturn]] void Fail(int error, const std::string& place = std::string());
    // Gives the unnamed temporary a free name of the pattern.
    void LinkTemporary();
    // Gives the temporary the old file's owner, group and permission bits as far as the system lets
    // it, and answers whether it has them all.
    bool TakeOver(unsigned owner, unsigned group, unsigned mode);

    std::string m_targetPath;
    std::string m_writePath; // the target, or the file its symbolic link names
    std::string m_tempPath; // empty while the temporary is unnamed
    int m_fd = -1;
    bool m_done = false;
    bool m_replacesWhole = true;
};
