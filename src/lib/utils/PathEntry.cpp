/*
 * Looks at what a path leads to with lstat and stat, never opening it, and puts the result into
 * words for the user. PathEntry::At fills the record, ReplaceablePathOf reads it to choose where a
 * replacing writer may put its file, and ReplaceablePathOrThrow turns a refusal into an exception.
 * The record is a snapshot: what lies at the path can change between the look and the write.
 */
#include "PathEntry.h"

#include "ThrowException.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The system gives up on a chain of links after 40; so does a writer following one that leads nowhere.
constexpr int kMaxLinkHops = 40;

PathEntry::Kind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return PathEntry::Kind::Regular;
    if (S_ISDIR(mode))
        return PathEntry::Kind::Folder;
    if (S_ISFIFO(mode))
        return PathEntry::Kind::Pipe;
    if (S_ISSOCK(mode))
        return PathEntry::Kind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return PathEntry::Kind::Device;
    return PathEntry::Kind::Other;
}

void Take(PathEntry& entry, const struct stat& st)
{
    entry.kind = KindOf(st.st_mode);
    entry.size = entry.kind == PathEntry::Kind::Regular ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

// Where the links from path end, when they end at nothing: the file a write through them creates.
std::string EndOfDanglingLinks(const std::string& path)
{
    fs::path at = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        // A name that does not exist is no link either, so the walk ends at the first missing
        // name, which is the answer.
        if (!fs::is_symlink(fs::symlink_status(at, ec)))
            return at.string();
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            return std::string();
        // A relative target counts from the folder that holds the link: "/a/b" pointing to "c"
        // goes on at "/a/c".
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return std::string();
}

} // namespace

PathEntry PathEntry::At(const std::string& path)
{
    PathEntry entry;
    struct stat st = {};
    if (::lstat(path.c_str(), &st) != 0) {
        // ENOENT means the place is free, so error stays 0 and IsNothing() holds; other failures,
        // such as EACCES, are kept and make it false.
        entry.error = errno == ENOENT ? 0 : errno;
        return entry;
    }
    if (!S_ISLNK(st.st_mode)) {
        Take(entry, st);
        return entry;
    }
    // Set before the target is looked at, so a link that leads nowhere has link true and kind
    // None.
    entry.link = true;
    if (::stat(path.c_str(), &st) != 0)
        entry.error = errno == ENOENT ? 0 : errno;
    else
        Take(entry, st);
    return entry;
}

std::string PathEntry::Describe() const
{
    std::string what;
    switch (kind) {
    case Kind::None:
        if (link)
            return error == 0 ? "行き先のないシンボリックリンク" : "行き先を辿れないシンボリックリンク";
        return error == 0 ? "何もない場所" : "調べられない場所";
    case Kind::Regular: what = size > 0 ? "中身のあるファイル" : "空のファイル"; break;
    case Kind::Folder: what = "フォルダ"; break;
    case Kind::Pipe: what = "名前付きパイプ"; break;
    case Kind::Socket: what = "ソケット"; break;
    case Kind::Device: what = "デバイス"; break;
    case Kind::Other: what = "特殊なファイル"; break;
    }
    return link ? what + "へのシンボリックリンク" : what;
}

std::string PathEntry::NotRegularReason() const
{
    return Describe() + "で、通常のファイルではありません。";
}

std::string ReplaceablePathOf(const std::string& path, PathEntry& found)
{
    found = PathEntry::At(path);
    if (!found.link) {
        // What cannot be looked at is left to the write itself, which fails as it would have.
        if (found.IsNothing() || found.IsRegularFile() || (found.kind == PathEntry::Kind::None && found.error != 0))
            return path;
        return std::string();
    }
    if (found.IsRegularFile()) {
        std::error_code ec;
        // The target's own path is handed out, so that the replacement lands on the file and the
        // link keeps pointing to it.
        const fs::path linked = fs::canonical(path, ec);
        return ec ? std::string() : linked.string();
    }
    if (found.IsNothing())
        return EndOfDanglingLinks(path);
    return std::string();
}

std::string ReplaceablePathOrThrow(const std::string& path, int errType)
{
    PathEntry found;
    std::string writePath = ReplaceablePathOf(path, found);
    if (writePath.empty())
        ThrowPlainError(ThrowException(__FILE__, __LINE__), errType,
                        "[" + path + "] ファイルに書き込めません。" + found.NotRegularReason());
    return writePath;
}
