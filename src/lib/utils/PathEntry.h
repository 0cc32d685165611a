#pragma once

#include <cstdint>
#include <string>

// What lies at a path, looked at without opening it: a reader or writer of regular files must know
// it before it opens a pipe (and waits for a writer), reads a device without end or renames a file
// onto something that is no file.
struct PathEntry {
    enum class Kind { None, Regular, Folder, Pipe, Socket, Device, Other };

    Kind kind = Kind::None;  // what the path leads to, its links followed; None: nothing there
    bool link = false;       // the path itself is a symbolic link
    std::uintmax_t size = 0; // of a regular file
    int error = 0;           // why it could not be looked at (ELOOP: links without end); 0 when it could

    // The path itself (whether it is a link) and what it leads to.
    static PathEntry At(const std::string& path);

    bool IsNothing() const { return kind == Kind::None && error == 0; }
    bool IsRegularFile() const { return kind == Kind::Regular; }

    // What it is in the user's words: "フォルダ", "名前付きパイプへのシンボリックリンク", "中身のあるファイル"...
    std::string Describe() const;
    // The sentence a refusal of it as no regular file gives: "<Describe>で、通常のファイルではありません。"
    std::string NotRegularReason() const;
};

// Where a writer that replaces path whole puts its new file: path itself, or where the symbolic links
// it leads through end, when that is a regular file or nothing yet. Empty for anything else there (a
// folder, a pipe, a socket, a device, links without end), with what was found in found.
std::string ReplaceablePathOf(const std::string& path, PathEntry& found);
// The same, raising ThrowException of errType instead of answering empty: "[path] ファイルに書き込めません。"
// and the reason, in the user's words.
std::string ReplaceablePathOrThrow(const std::string& path, int errType);
