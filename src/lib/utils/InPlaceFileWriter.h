#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes new bytes into a file itself rather than renaming a new file over it: for a file whose other
// names must show the new bytes too (hard links), or whose owner or group a new file could not have.
//
// A kill or a failure in the middle must not cost the bytes, so the write runs as a journal:
// 1. the new bytes go whole into a hidden copy beside the file (".<name>.saving", through
//    AtomicFileWriter, with the file's group and permission bits), which is read back and compared;
// 2. the file's start is overwritten with a mark naming that copy;
// 3. the rest of the new bytes go in after the mark, and the file is cut to their length;
// 4. the new bytes' start replaces the mark: from here on the file is whole;
// 5. the copy is removed.
// Killed anywhere in 2 to 4, the file carries the mark (through every name it has), and an open finds
// the whole copy it names (CutShortCopyOf). A write that fails there puts the old bytes back the same
// way where it read them, else leaves the mark and the copy. Failures raise ThrowException with the
// write-error type, naming the file and the system's cause.
class InPlaceFileWriter {
public:
    // The points between the steps, for a test that kills the writer at one of them.
    enum class Step { CopyChecked, Marked, BodyWritten, HeadWritten };

    static void WriteFile(const std::string& targetPath, const void* data, std::size_t size);

    // The hidden copy of a write into the file at writePath (links already followed).
    static std::string CopyPathFor(const std::string& writePath);

    // The whole copy of a write into the file at path that was cut short, from the mark at the file's
    // start; empty when the file carries no mark (or cannot be read).
    static std::string CutShortCopyOf(const std::string& path);

    // After the file at path was written whole another way, the copy of an earlier write into it that
    // was cut short is no more needed. Quietly does nothing where there is none.
    static void RemoveCopyFor(const std::string& path);

    // Called at each step while set; empty: none.
    static void SetStepHook(std::function<void(Step)> hook);
};
