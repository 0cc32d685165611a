#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

// Writes new bytes into a file itself rather than renaming a new file over it: for a file whose other
// names must show the new bytes too (hard links), or whose owner or group a new file could not have.
//
// A kill or a failure in the middle must not cost the bytes, so the write runs as a journal:
// 1. the new bytes go whole into a hidden copy beside the file (".<name>.saving", or a name of its own
//    where that is taken: saving_copy), made new with the file's group and permission bits, read back and
//    compared;
// 2. the file's start is overwritten with a mark naming that copy;
// 3. the rest of the new bytes go in after the mark, and the file is cut to their length;
// 4. the new bytes' start replaces the mark: from here on the file is whole;
// 5. the copy is removed.
// Killed anywhere in 2 to 4, the file carries the mark (through every name it has), and an open finds
// the whole copy it names (CutShortCopyOf). A write that fails there puts the old bytes back the same
// way where it read them, else leaves the mark and the copy; a file that carried a mark gets it back,
// naming its copy, which stays. Each write first removes the leftovers of writes beside the same name that
// were killed. Failures raise ThrowException with the write-error type, naming the file and the system's
// cause (GetSystemError).
class InPlaceFileWriter {
public:
    // The points between the steps, for a test that kills the writer at one of them.
    enum class Step { CopyChecked, Marked, BodyWritten, HeadWritten };
    // What a write puts down: the copy, or into the file the mark, the bytes after it, the bytes under it.
    enum class Part { Copy, Mark, Body, Head };
    // pwrite(fd, data, size, offset), for a test that makes a write fail or go astray.
    using WriteCall = std::function<ssize_t(Part part, int fd, const void* data, std::size_t size, off_t offset)>;

    static void WriteFile(const std::string& targetPath, const void* data, std::size_t size);

    // The hidden copy's first name for a write into the file at writePath (links already followed).
    static std::string CopyPathFor(const std::string& writePath);

    // The whole copy of a write into the file at path that was cut short, from the mark at the file's
    // start; empty when the file carries no mark (or cannot be read). The mark is the file's content,
    // which anyone who may write the file writes: the copy it names is believed only where it is a
    // regular file (no link) beside a name of this very file, named as copies are, its path free of
    // control bytes; else the answer is the copy's first name beside path's file, where the write through
    // path would have put it (which the caller reads as a regular file or not at all).
    static std::string CutShortCopyOf(const std::string& path);

    // After the file at path was written whole, the copy of an earlier write into it that was cut short
    // is no more needed: the one beside path, and cutShortCopy, the copy its mark named before that write
    // (CutShortCopyOf), which a write through another name of the file put beside that name; and the
    // leftovers of killed writes beside path that nobody holds. Quietly does nothing where there is none.
    static void RemoveCopyFor(const std::string& path, const std::string& cutShortCopy = std::string());

    // Called at each step while set; empty: none.
    static void SetStepHook(std::function<void(Step)> hook);
    // Every write goes through call while set; empty: the system's.
    static void SetWriteCall(WriteCall call);
};
