#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

// What an autosave copy was made of, kept in a record beside the copy (AutoSaveFiles names it): the
// document's file and the state that file was in when the copy was written (its modification time
// and size, as the file system gives them). A file whose state differs from the record's was written
// after the copy, by a save of this run or another: the copy is older than it. The state is compared
// with itself only, never with the copy's time, so that a file on another machine's clock or a
// coarser file system compares as well.
struct AutoSaveOrigin {
    std::string filePath;
    // The file's state; -1 for a file that did not exist.
    std::int64_t modifiedNs = -1;
    std::int64_t size = -1;

    // The file's state now.
    static AutoSaveOrigin Of(const std::string& filePath);
    // The record of the copy at copyPath; none when there is none, it cannot be read, or it is not
    // a small regular file naming, by an absolute path, a file whose copy bears the copy's name.
    static std::optional<AutoSaveOrigin> ReadFor(const std::string& copyPath);
    // Replaces the record of the copy at copyPath whole; false when it cannot be written (a path
    // holding a line break is never recorded).
    bool WriteFor(const std::string& copyPath) const;

    bool FileExists() const { return Of(filePath).size >= 0; }
    // The file exists and was written since the record was made.
    bool IsFileNewer() const;
    // When the file was last written; 0 when it is gone.
    std::time_t FileTime() const;
};
