#pragma once

#include <string>
#include <string_view>

// The hidden copy of the new bytes that a write into a file keeps beside the name it writes through until
// the file is whole again (InPlaceFileWriter): ".<name>.saving", or ".<name>.saving-XXXXXX" where that name
// is taken by what has to stay (the copy a write that was cut short left, which its mark names) or by what
// this user may not remove (a colleague's leftover in a sticky folder, a folder).
//
// Whoever may write into the folder may put anything under such a name, so a copy is always a file this
// program makes new: an unnamed file, locked, then given the name (which never follows or replaces what is
// there), or where the file system has no unnamed files one made with O_CREAT | O_EXCL | O_NOFOLLOW and
// locked at once. It is never written through a symbolic link, nor into a file that stood there. It stays
// locked (flock) while its writer lives; a copy nobody holds and no mark names is a leftover of a writer
// that was killed, removed by the next write beside the same name as far as the folder lets the user.
namespace saving_copy {

// The copy's first name beside writePath: ".<name>.saving".
std::string FirstPathFor(const std::string& writePath);

// Whether copyName is the name of a copy of the file named fileName.
bool IsCopyName(std::string_view copyName, std::string_view fileName);

// The name of the file a copy of this name belongs to; empty for a name no copy has.
std::string FileNameOf(std::string_view copyName);

// A new copy beside writePath, open for reading and writing and locked; its path in path. keep names a copy
// that must stay where it is (it is neither removed nor taken over). -1 with errno when none can be made.
int Create(const std::string& writePath, const std::string& keep, std::string& path);

// Removes the copies beside writePath that no living writer holds, other than keep, and the temporaries
// older versions of the program left while making one; quietly leaves what the user may not remove.
void RemoveLeftovers(const std::string& writePath, const std::string& keep);

// Whether copyPath may be taken for a copy of the file at path: a regular file (no link) named as copies
// are, beside a name of that very file, its path absolute and free of control bytes.
bool IsCopyBesideANameOf(const std::string& copyPath, const std::string& path);

// A copy is made beside the name written through, which a write through another name of the file (a hard
// link) cannot see: the file itself records its latest copy (an extended attribute, where the file system
// keeps them), so that a write through any name removes that copy once it is a leftover. Quietly does
// nothing where the file system keeps no such record.
void RecordOn(int fileFd, const std::string& copyPath);
void ForgetRecordOn(int fileFd);
// Removes the copy the file at path (open as fileFd) records, where it is one and no living writer holds
// it, unless it is keep.
void RemoveRecordedLeftover(int fileFd, const std::string& path, const std::string& keep);

} // namespace saving_copy
