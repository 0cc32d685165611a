#include "FileUtils.h"

#include "AtomicFileWriter.h"
#include "IniFile.h"
#include "Registry.h"
#include "ScratchFolder.h"
#include "ThrowException.h"
#include "../../support/FileKinds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns the exception of a failed copy into a number the tests can compare; 0 means nothing was
// thrown. An exception of another type is not caught here and fails the calling test.
int ErrTypeOfCopy(const fs::path& source, const fs::path& target)
{
    try {
        CopyFileReplace(source, target);
    } catch (const ThrowException& e) {
        return e.GetErrType();
    }
    return 0;
}

TEST(FileUtilsTest, AtomicWriteReplacesWholeAndKeepsMode)
{
    ScratchFolder folder;
    const std::string file = folder.Write("a.txt", "old content that is long");
    ::chmod(file.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(ScratchFolder::Read(file), "new");
    struct stat info {};
    ::stat(file.c_str(), &info);
    // st_mode also carries the file type, so the mask reduces a regular file's 0100600 to 0600
    // before the comparison.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The target is the only entry, so the write left no temporary file beside it.
    EXPECT_EQ(folder.CountEntries(), 1u);

    // Writing through a symbolic link changes the file it points to and keeps the link.
    fs::create_symlink(file, folder.Path() / "link.txt");
    ASSERT_TRUE(WriteFileAtomically(folder.File("link.txt"), "via link"));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.txt"));
    EXPECT_EQ(ScratchFolder::Read(file), "via link");

    // The parent folder does not exist, and the write fails rather than making it.
    EXPECT_FALSE(WriteFileAtomically(folder.File("missing/x.txt"), "x"));
    std::string bytes;
    EXPECT_FALSE(ReadWholeFile(folder.File("missing.txt"), bytes));
    // On Linux a folder can be opened for reading although no bytes can be read from it, so a
    // successful open alone must not count as success.
    EXPECT_FALSE(ReadWholeFile(folder.Path(), bytes));
    // A socket of the test's own stands for a device: a test never points at the machine's devices.
    ASSERT_TRUE(file_kinds::MakeSocket(folder.File("socket")));
    EXPECT_FALSE(ReadWholeFile(folder.File("socket"), bytes));
}

// A pipe nobody writes to, or a link to a device, is refused at once rather than waited on or read.
TEST(FileUtilsTest, ReadingTakesOnlyRegularFilesAndASmallReadOnlyUpToItsBound)
{
    ScratchFolder folder;
    const std::string pipe = folder.File("pipe");
    // A plain blocking open of a pipe for reading waits until a writer comes. None comes here, so
    // a helper that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string bytes;
    EXPECT_FALSE(ReadWholeFile(pipe, bytes));
    EXPECT_FALSE(ReadSmallFile(pipe, 100, bytes));

    const std::string file = folder.Write("small.txt", "12345");
    // The bound is inclusive: five bytes pass with a bound of 5 and are refused with a bound of 4.
    ASSERT_TRUE(ReadSmallFile(file, 5, bytes));
    EXPECT_EQ(bytes, "12345");
    EXPECT_FALSE(ReadSmallFile(file, 4, bytes));
    // The buffer still held "12345" from the read before, so this shows that a refused read
    // empties it.
    EXPECT_EQ(bytes, "");
    fs::create_symlink(file, folder.Path() / "link.txt");
    EXPECT_TRUE(ReadWholeFile(folder.File("link.txt"), bytes));
    // The file behind the link fits the bound of 5, so the link itself is the reason for the
    // refusal. ReadWholeFile follows the same link.
    EXPECT_FALSE(ReadSmallFile(folder.File("link.txt"), 5, bytes));
    fs::create_symlink(pipe, folder.Path() / "link-to-pipe");
    EXPECT_FALSE(ReadSmallFile(folder.File("link-to-pipe"), 5, bytes));
}

// A check of written bytes holds only the file that is exactly those bytes, over more than one buffer's
// worth: one byte different at either end or past a buffer's edge, one byte more or less, or no regular
// file fails it.
TEST(FileUtilsTest, AFileHoldsBytesOnlyWhenItIsExactlyThem)
{
    ScratchFolder folder;
    std::string expected(200000, 'a');
    // The pattern repeats every 23 bytes, which does not divide a power-of-two buffer size: 65536
    // % 23 is 9, so the byte there is 'j', not 'a'. Comparing a later block with the start of the
    // expected bytes would therefore fail.
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<char>('a' + i % 23);
    // Changes a copy, so expected stays intact for the other cases. The pattern only uses 'a' to
    // 'w', so '#' differs from the old byte at whatever position is chosen.
    const auto changedAt = [&](std::size_t at) {
        std::string bytes = expected;
        bytes[at] = '#';
        return bytes;
    };
    struct Case {
        const char* name;
        std::string content;
        bool holds;
    };
    const Case cases[] = {
        {"the same bytes", expected, true},
        {"the first byte changed", changedAt(0), false},
        {"a byte past the first buffer changed", changedAt(65537), false},
        {"the last byte changed", changedAt(expected.size() - 1), false},
        {"one byte short", expected.substr(0, expected.size() - 1), false},
        {"one byte more", expected + "x", false},
        {"empty", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileHoldsBytes(folder.Write("file", c.content), expected), c.holds);
    }
    // An empty file holds the empty string, but a missing file or a folder does not: having no
    // bytes to compare is not enough, there must be a regular file.
    EXPECT_TRUE(FileHoldsBytes(folder.Write("empty", ""), ""));
    EXPECT_FALSE(FileHoldsBytes(folder.File("missing"), ""));
    EXPECT_FALSE(FileHoldsBytes(folder.Path(), ""));
}

// A document is read only from a regular file, no further than its bound, and what is refused is said
// in the user's words. A pipe is neither opened nor waited on, whatever leads to it.
TEST(FileUtilsTest, ABoundedReadRefusesAtOnceWhatIsNoRegularFileOrTooLargeAndSaysWhy)
{
    ScratchFolder folder;
    const std::string pipe = folder.File("x.tavo");
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    ASSERT_TRUE(file_kinds::MakeSocket(folder.File("socket.tavo")));
    fs::create_directory(folder.Path() / "w.tavo");
    fs::create_symlink(pipe, folder.Path() / "y.tavo");
    // The link leads to itself, so following it never reaches a file.
    fs::create_symlink(folder.File("loop.tavo"), folder.Path() / "loop.tavo");
    // 300 << 20 is 314572800 bytes, above the bound of 256 << 20, which is 268435456. A sparse
    // file has that size without its data being written to disk.
    ASSERT_TRUE(file_kinds::MakeSparseFile(folder.File("z.tavo"), off_t{300} << 20));
    folder.Write("eleven.tavo", "12345678901");
    folder.Write("ten.tavo", "1234567890");
    const std::size_t bound = std::size_t{256} << 20;
    struct Case {
        const char* name;
        std::size_t maxBytes;
        FileReadFailure::Cause cause;
        std::string reason;
    };
    // The reasons tell a pipe from a link to a pipe, and give sizes in a unit that fits: MB for
    // the large file, single bytes for the eleven-byte one.
    const Case cases[] = {
        {"missing.tavo", bound, FileReadFailure::Cause::Missing, "ファイルが見つかりません。"},
        {"x.tavo", bound, FileReadFailure::Cause::NotRegular, "名前付きパイプで、通常のファイルではありません。"},
        {"y.tavo", bound, FileReadFailure::Cause::NotRegular,
         "名前付きパイプへのシンボリックリンクで、通常のファイルではありません。"},
        {"socket.tavo", bound, FileReadFailure::Cause::NotRegular, "ソケットで、通常のファイルではありません。"},
        {"w.tavo", bound, FileReadFailure::Cause::NotRegular, "フォルダで、通常のファイルではありません。"},
        {"loop.tavo", bound, FileReadFailure::Cause::NotRegular,
         "行き先を辿れないシンボリックリンクで、通常のファイルではありません。"},
        {"z.tavo", bound, FileReadFailure::Cause::TooLarge,
         "大きさが300MB以上あり、読み込める上限の256MBを超えています。"},
        {"eleven.tavo", 10, FileReadFailure::Cause::TooLarge,
         "大きさが11バイト以上あり、読み込める上限の10バイトを超えています。"},
    };
    // The watch has to exist before the first read, since it is asked after the loop whether any
    // of the reads opened the pipe.
    file_kinds::PipeReaderWatch watch(pipe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer starts with three bytes so that finding it empty proves the failed read
        // cleared it. A new failure for each case keeps an earlier cause from passing for this
        // one.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        FileReadFailure failure;
        EXPECT_FALSE(ReadBoundedFile(folder.File(c.name), c.maxBytes, bytes, failure));
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(failure.cause, c.cause);
        EXPECT_EQ(failure.Describe(), c.reason);
    }
    EXPECT_FALSE(watch.ReaderCame());
    EXPECT_EQ(file_kinds::KindOf(pipe), static_cast<mode_t>(S_IFIFO));

    std::vector<std::uint8_t> bytes;
    FileReadFailure failure;
    // Ten bytes with a bound of 10 are accepted, the counterpart of the eleven-byte refusal above.
    ASSERT_TRUE(ReadBoundedFile(folder.File("ten.tavo"), 10, bytes, failure));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "1234567890");
    EXPECT_EQ(failure.cause, FileReadFailure::Cause::None);
    fs::create_symlink(folder.File("ten.tavo"), folder.Path() / "link.tavo");
    EXPECT_TRUE(ReadBoundedFile(folder.File("link.tavo"), 10, bytes, failure));
}

// Every atomic write replaces only a regular file, or makes one where nothing is: a target that is, or
// leads through links to, a pipe, a socket or a folder is refused with the reason naming the path, and
// stays what it was. A link to a regular file is written through and kept, and so is one leading to
// nothing yet.
TEST(FileUtilsTest, AnAtomicWriteReplacesOnlyARegularFileAndRefusesWhatElseALinkLeadsTo)
{
    ScratchFolder folder;
    ASSERT_TRUE(file_kinds::MakePipe(folder.File("pipe")));
    ASSERT_TRUE(file_kinds::MakeSocket(folder.File("socket")));
    fs::create_directory(folder.Path() / "folder");
    fs::create_symlink(folder.File("pipe"), folder.Path() / "to-pipe");
    // Two links in a row: the expected reason names the pipe at the end of the chain, not the link
    // in between.
    fs::create_symlink(folder.File("to-pipe"), folder.Path() / "to-link-to-pipe");
    fs::create_symlink(folder.File("socket"), folder.Path() / "to-socket");
    fs::create_symlink(folder.File("folder"), folder.Path() / "to-folder");
    fs::create_symlink(folder.File("loop"), folder.Path() / "loop");
    struct Case {
        const char* target;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe", "名前付きパイプで"},
        {"socket", "ソケットで"},
        {"folder", "フォルダで"},
        {"to-pipe", "名前付きパイプへのシンボリックリンクで"},
        {"to-link-to-pipe", "名前付きパイプへのシンボリックリンクで"},
        {"to-socket", "ソケットへのシンボリックリンクで"},
        {"to-folder", "フォルダへのシンボリックリンクで"},
        {"loop", "行き先を辿れないシンボリックリンクで"},
    };
    // Each target is tried with four ways of writing: WriteFileAtomically, AtomicFileWriter,
    // CopyFileReplace and IniFile::Save. A new one that must keep the same rule belongs in this
    // loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string target = folder.File(c.target);
        // Recorded before the writes and compared after them, so a target that was replaced by a
        // regular file is noticed.
        const mode_t kind = file_kinds::KindOf(target);
        EXPECT_FALSE(WriteFileAtomically(target, "settings"));
        try {
            AtomicFileWriter::WriteFile(target, "x", 1);
            // Reached only when the write did not throw; without it a write that went through
            // would pass unnoticed.
            ADD_FAILURE() << "written";
        } catch (const ThrowException& e) {
            EXPECT_EQ(e.GetErrType(), ERRTYPE_FILE_WRITE);
            EXPECT_EQ(e.GetMessage(),
                      "[" + target + "] ファイルに書き込めません。" + c.reason + "、通常のファイルではありません。");
        }
        const std::string source = folder.Write("source.txt", "copied");
        EXPECT_THROW(CopyFileReplace(source, target), ThrowException);
        IniFile settings;
        settings.SetString("Setting", "Key", "value");
        EXPECT_FALSE(settings.Save(target));
        EXPECT_EQ(file_kinds::KindOf(target), kind);
    }
    // The loop looked at the targets by their own names; these lines check the things the links
    // lead to. The folder must also be empty, so nothing was written into it.
    EXPECT_EQ(file_kinds::KindOf(folder.File("pipe")), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(file_kinds::KindOf(folder.File("socket")), static_cast<mode_t>(S_IFSOCK));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "folder"));
    EXPECT_TRUE(fs::is_empty(folder.Path() / "folder"));

    // A link leading to nothing yet: the file is made where it leads, and the link stays.
    fs::create_directory(folder.Path() / "elsewhere");
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // so the new file belongs in elsewhere inside the scratch folder.
    fs::create_symlink("elsewhere/new.ini", folder.Path() / "to-nothing");
    ASSERT_TRUE(WriteFileAtomically(folder.File("to-nothing"), "made"));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "to-nothing"));
    EXPECT_EQ(ScratchFolder::Read(folder.Path() / "elsewhere" / "new.ini"), "made");
}

// True means the folder is there afterwards, whether it was just made or existed already. A file
// at the path or above it, or an empty path, gives false.
TEST(FileUtilsTest, MakeSureFolderExists)
{
    ScratchFolder folder;
    const std::string chain = folder.File("one/two/three");
    EXPECT_TRUE(MakeSureFolderExists(chain));
    EXPECT_TRUE(fs::is_directory(chain));
    EXPECT_TRUE(MakeSureFolderExists(chain + "/"));
    // Backslashes count as separators and ".." is resolved, so one\two\..\other becomes one/other.
    EXPECT_TRUE(MakeSureFolderExists(folder.File("one\\two\\..\\other")));
    EXPECT_TRUE(fs::is_directory(folder.File("one/other")));
    // A web address is answered with true although it names no local folder.
    EXPECT_TRUE(MakeSureFolderExists("http://host/folder"));

    const std::string file = folder.Write("plain.txt", "x");
    EXPECT_FALSE(MakeSureFolderExists(file));
    EXPECT_FALSE(MakeSureFolderExists(file + "/below"));
    EXPECT_FALSE(MakeSureFolderExists(""));
}

// The steps build on each other: each deletion leaves the entries the next one works on, and the
// last must empty the folder.
TEST(FileUtilsTest, DeleteFileFolderAndPattern)
{
    ScratchFolder folder;
    folder.Write("a.tavo", "1");
    folder.Write("b.tavo", "2");
    folder.Write("c.TAVO", "3");
    folder.Write("keep.txt", "4");
    fs::create_directories(folder.Path() / "sub" / "deep");
    folder.Write("sub/deep/f.txt", "5");

    // A link into another folder: deleting the link must not touch what it points to.
    ScratchFolder outside;
    outside.Write("precious.tavo", "keep me");
    fs::create_directory_symlink(outside.Path(), folder.Path() / "link.tavo");

    EXPECT_TRUE(DeleteFileOrFolder(folder.File("*.tavo")));
    EXPECT_FALSE(fs::exists(folder.Path() / "a.tavo"));
    EXPECT_FALSE(fs::exists(folder.Path() / "b.tavo"));
    // symlink_status looks at the link itself. A plain exists follows it, and would also report
    // false for a link that was still there but led nowhere.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "link.tavo")));
    // The pattern is case-sensitive: *.tavo leaves c.TAVO in place.
    EXPECT_TRUE(fs::exists(folder.Path() / "c.TAVO"));
    EXPECT_EQ(ScratchFolder::Read(outside.Path() / "precious.tavo"), "keep me");

    // A trailing backslash is accepted, and the folder goes with all it contains. Deleting it a
    // second time, or using a pattern that matches nothing, gives false.
    EXPECT_TRUE(DeleteFileOrFolder(folder.File("sub\\")));
    EXPECT_FALSE(fs::exists(folder.Path() / "sub"));
    EXPECT_FALSE(DeleteFileOrFolder(folder.File("sub")));
    EXPECT_FALSE(DeleteFileOrFolder(folder.File("*.none")));

    // Only c.TAVO and keep.txt are left at this point, and *.* takes both.
    EXPECT_TRUE(DeleteFileOrFolder(folder.File("*.*")));
    EXPECT_EQ(folder.CountEntries(), 0u);
}

TEST(FileUtilsTest, CopyFileReplace)
{
    ScratchFolder folder;
    const fs::path source = folder.Write("template.ods", "template bytes");
    const fs::path target = folder.Write("out.ods", "old output");

    CopyFileReplace(source, target);
    EXPECT_EQ(ScratchFolder::Read(target), "template bytes");
    CopyFileReplace(source, folder.Path() / "new.ods");
    EXPECT_EQ(ScratchFolder::Read(folder.Path() / "new.ods"), "template bytes");

    // The first copy replaced the target, so its old content is put back for the failure checks
    // below.
    folder.Write("out.ods", "old output");
    // The error type tells the failures apart: 3 for a missing source, 12 for a target that is a
    // folder, 13 for a source that is a folder.
    EXPECT_EQ(ErrTypeOfCopy(folder.Path() / "missing.ods", target), 3);
    EXPECT_EQ(ScratchFolder::Read(target), "old output");

    fs::create_directory(folder.Path() / "dir");
    EXPECT_EQ(ErrTypeOfCopy(source, folder.Path() / "dir"), 12);
    EXPECT_TRUE(fs::is_directory(folder.Path() / "dir"));

    // A source that cannot be read as a file: the old target stays whole, nothing is left over.
    const std::size_t entries = folder.CountEntries();
    EXPECT_EQ(ErrTypeOfCopy(folder.Path() / "dir", target), 13);
    EXPECT_EQ(ScratchFolder::Read(target), "old output");
    EXPECT_EQ(folder.CountEntries(), entries);

    try {
        CopyFileReplace(folder.Path() / "dir", target);
    } catch (const ThrowException& e) {
        // The text is searched for within the message, so other text may stand around it. The
        // source must come before the target.
        EXPECT_NE(e.GetMessage().find("ファイルののコピーに失敗しました。[" + (folder.Path() / "dir").string()
                                      + "]→[" + target.string() + "]"),
                  std::string::npos);
    }
}

// What a target means depends on what is there: a new name becomes the copy's name, while an
// existing folder receives the copy under the source's name. So tree copied to the new tree2 gives
// tree2/inner/b.txt, not tree2/tree/inner/b.txt.
TEST(FileUtilsTest, ShellCopyFiles)
{
    ScratchFolder folder;
    folder.Write("a.txt", "A");
    fs::create_directories(folder.Path() / "tree" / "inner");
    folder.Write("tree/inner/b.txt", "B");
    fs::create_directory(folder.Path() / "into");

    EXPECT_TRUE(ShellCopyFiles({folder.File("a.txt")}, {folder.File("copy.txt")}));
    EXPECT_EQ(ScratchFolder::Read(folder.Path() / "copy.txt"), "A");
    EXPECT_TRUE(ShellCopyFiles({folder.File("a.txt")}, {folder.File("into")}));
    EXPECT_EQ(ScratchFolder::Read(folder.Path() / "into" / "a.txt"), "A");
    EXPECT_TRUE(ShellCopyFiles({folder.File("tree")}, {folder.File("tree2")}));
    EXPECT_EQ(ScratchFolder::Read(folder.Path() / "tree2" / "inner" / "b.txt"), "B");

    EXPECT_FALSE(ShellCopyFiles({folder.File("missing.txt")}, {folder.File("x.txt")}));
    EXPECT_FALSE(ShellCopyFiles({}, {}));
    // Two sources cannot be matched with three targets, so the call is refused.
    EXPECT_FALSE(ShellCopyFiles({folder.File("a.txt"), folder.File("a.txt")},
                                {folder.File("x"), folder.File("y"), folder.File("z")}));
}

TEST(RegistryTest, ValuesLiveInTheProfileFile)
{
    ScratchFolder folder;
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // Copied because the text getenv points to may change with the next setenv. The pointer itself
    // is later only compared with null, to tell an unset variable from an empty one.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);

    const std::string key = "Software\\ミルテラソフト\\Tavorin\\SkipMsg";
    EXPECT_EQ(ReadRegString(key, "SkipMonth"), "");
    EXPECT_TRUE(WriteRegString(key, "SkipMonth", "202404"));
    // The semicolon must come back as part of the value rather than start a comment.
    EXPECT_TRUE(WriteRegString(key, "StartDate", "2024/04/01;x"));
    EXPECT_EQ(ReadRegString(key, "SkipMonth"), "202404");
    EXPECT_EQ(ReadRegString(key, "StartDate"), "2024/04/01;x");
    // Key and value name are found whatever the case of their Latin letters.
    EXPECT_EQ(ReadRegString("software\\ミルテラソフト\\tavorin\\skipmsg", "skipmonth"), "202404");
    EXPECT_EQ(ReadRegString(key, "Missing"), "");
    EXPECT_EQ(GetProfilePath(), folder.File("ミルテラソフト/Tavorin/Profile.ini"));
    // The exact text fixes the file's format: the whole key as the section name, the values in the
    // order written, and a blank line after the section.
    EXPECT_EQ(ScratchFolder::Read(GetProfilePath()),
              "[" + key + "]\nSkipMonth=202404\nStartDate=2024/04/01;x\n\n");

    // The per-user folder cannot be made: the write says so.
    const std::string blocker = folder.Write("blocked", "a file where a folder should be");
    // The variable now names a regular file, and no folder can be made below one.
    setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
    EXPECT_FALSE(WriteRegString(key, "SkipMonth", "1"));

    // Later tests in the process see this variable, so it must be restored. The checks above are
    // all EXPECT, which carry on after a failure; an ASSERT would return before reaching this.
    if (previous != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
