#include "WriteAccess.h"

#include "FileErrorText.h"
#include "FileUtils.h"
#include "ScratchFolder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// What the system answered, as another user than root would meet it: the reasons in the user's words.
TEST(WriteAccess, ReasonSaysWhyTheFileMayNotBeWritten)
{
    struct Case {
        const char* name;
        WriteAccess access;
        const char* reason;
    };
    const Case cases[] = {
        {"may be written", {0, 0644, 1000, 1000}, ""},
        {"made read-only", {EACCES, 0444, 1000, 1000}, "読み取り専用のファイルです。"},
        {"read-only, another user's", {EACCES, 0444, 0, 1000}, "読み取り専用のファイルです。"},
        {"another user's", {EACCES, 0644, 0, 1000}, "ほかのユーザーのファイルで、書き込む権限がありません。"},
        {"own file, no right (an access list)", {EACCES, 0644, 1000, 1000}, "書き込む権限がありません。"},
        {"on a read-only mount", {EROFS, 0644, 1000, 1000}, "読み取り専用の場所にあります。"},
        {"a program running from it", {ETXTBSY, 0755, 1000, 1000}, "Text file busy (errno 26)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.access.MayWrite(), c.access.error == 0);
        EXPECT_EQ(c.access.Reason(), c.reason);
    }
}

// The look itself, with the program's own ids: root may write through any mode bits, every other user
// meets them.
TEST(WriteAccess, OfLooksAtTheFileTheLinksLeadTo)
{
    ScratchFolder dir;
    const std::string file = dir.Write("school.tavo", "x");
    ::chmod(file.c_str(), 0444);
    ASSERT_EQ(::symlink(file.c_str(), (dir / "link.tavo").c_str()), 0);
    for (const std::string& path : {file, dir / "link.tavo"}) {
        const WriteAccess access = WriteAccess::Of(path);
        EXPECT_EQ(access.mode, 0444u);
        EXPECT_EQ(access.user, ::geteuid());
        EXPECT_EQ(access.MayWrite(), ::geteuid() == 0);
    }
    EXPECT_TRUE(WriteAccess::Of(dir / "new.tavo").MayWrite());
}

// One wording of the system's causes: a refused write, a failed read and a lock or folder that cannot
// be made say the same cause in the same words, a read's own only where the act shows in them.
TEST(FileErrorText, ACauseReadsTheSameWhereverItIsSaid)
{
    for (const int error : {EACCES, EROFS, ENOSPC, EDQUOT, EIO, ENOMEM, ETXTBSY}) {
        SCOPED_TRACE(error);
        const WriteAccess ownFile{error, 0644, 1000, 1000};
        EXPECT_EQ(ownFile.Reason(), FileErrorText(error));
        FileReadFailure read;
        read.cause = error == EACCES ? FileReadFailure::Cause::NoAccess : FileReadFailure::Cause::ReadError;
        read.error = error;
        EXPECT_EQ(read.Describe(), FileErrorText(error, FileAct::Read));
    }
    EXPECT_EQ(FileErrorText(EACCES, FileAct::Read), "読み取る権限がありません。");
    EXPECT_EQ(FileErrorText(EROFS), "読み取り専用の場所にあります。");
    EXPECT_EQ(FileErrorText(EIO, FileAct::Read), "読み込み中に入出力エラーが起きました。");
}
