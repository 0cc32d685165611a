#include "AutoSaveRestore.h"

#include "AutoSaveTestSupport.h"
#include "CellMaster.h"
#include "RecentFileList.h"

#include "DocPassword.h"
#include "FileKinds.h"

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sys/time.h>

namespace {

using Answer = DocShell::Answer;
using Names = std::set<std::string>;

void SetModificationTime(const std::string& path, std::time_t when)
{
    const struct timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

class AutoSaveRestoreTest : public AutoSaveTest {
protected:
    void SetUp() override
    {
        AutoSaveTest::SetUp();
        // Two runs that died: the older left "first", the newer "second", each a school of its own.
        olderCopy = files.GetFolder() + "/first.123-0badcafe.tavo";
        newerCopy = files.GetFolder() + "/second.456-0badcafe.tavo";
        WriteSchool(olderCopy, "older", 1765500000);
        WriteSchool(newerCopy, "newer", 1765503600);
        // The run that starts has an empty, untitled document.
        doc.ResetContents();
        doc.ClearPathName();
        doc.SetModifiedFlag(false);
    }

    // A copy of the built school whose first subject is renamed, so that copies differ.
    void WriteSchool(const std::string& path, const std::string& subject, std::time_t when)
    {
        doc.GetSubjectList()->GetCells().at(0)->SetName(subject);
        std::string error;
        ASSERT_TRUE(io.WriteCopy(doc, path, error)) << error;
        contents[path] = ReadBytes(path);
        SetModificationTime(path, when);
    }

    // The leftovers and this run's files in the folder, by name.
    Names FolderNames() { return EntryNames(files.GetFolder()); }
    std::string Own(const std::string& stem) { return stem + "." + files.GetSessionId() + ".tavo"; }
    std::string OwnSession() { return "session-" + files.GetSessionId() + ".lock"; }

    std::string olderCopy;
    std::string newerCopy;
    std::map<std::string, std::string> contents;
};

} // namespace

TEST_F(AutoSaveRestoreTest, TheQuestionNamesTheDocumentAndTheLocalTimeOfItsCopy)
{
    const char* oldZone = std::getenv("TZ");
    const std::string kept = oldZone ? oldZone : "";
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    EXPECT_EQ(AutoSaveRestore::QuestionText("school", 1765500000),
              "前回正常に終了しなかったときの自動保存ファイルがあります。\n\nschool (2025/12/12 09:40)\n\n復元しますか？");
    if (oldZone)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

namespace {

struct AnswerCase {
    const char* name;
    std::vector<Answer> answers;
    std::string restored;           // the document restored; empty: none
    std::vector<std::string> asked; // the documents offered, in order
    Names left;                     // leftover copies still in the folder
};

class AutoSaveRestoreAnswers : public AutoSaveRestoreTest, public ::testing::WithParamInterface<AnswerCase> {};

const AnswerCase kAnswerCases[] = {
    {"YesRestoresTheNewestAndTheOlderStays", {Answer::Yes}, "second", {"second"}, {"first.123-0badcafe.tavo"}},
    {"NoDeletesItAndOffersTheNext", {Answer::No, Answer::Yes}, "first", {"second", "first"}, {}},
    {"CancelKeepsAll", {Answer::Cancel}, "", {"second"}, {"first.123-0badcafe.tavo", "second.456-0badcafe.tavo"}},
    {"NoToEachDeletesAll", {Answer::No, Answer::No}, "", {"second", "first"}, {}},
};

} // namespace

TEST_P(AutoSaveRestoreAnswers, DecideWhichCopyIsRestoredAndWhichGo)
{
    const AnswerCase& c = GetParam();
    shell.answers.assign(c.answers.begin(), c.answers.end());

    EXPECT_EQ(AutoSaveRestore::Offer(doc, io, files, scheduler).restored, !c.restored.empty());
    std::vector<std::string> asked;
    for (const std::string& q : shell.questions) {
        const auto from = q.find("\n\n") + 2;
        asked.push_back(q.substr(from, q.find(" (") - from));
    }
    EXPECT_EQ(asked, c.asked);

    Names expected = c.left;
    expected.insert(OwnSession());
    if (!c.restored.empty()) {
        const std::string& bytes = contents[c.restored == "second" ? newerCopy : olderCopy];
        expected.insert(Own(c.restored));
        EXPECT_EQ(doc.GetTitle(), c.restored);
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(io.GetLockedPath(), "");
        // Compared whole, not printed: a document's bytes fill a screen.
        EXPECT_TRUE(CurrentBytes() == Reloaded(bytes));
        // This run's copy holds the restored work before the leftover went.
        EXPECT_TRUE(ReadBytes(files.GetFolder() + "/" + Own(c.restored)) == CurrentBytes());
        EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    } else {
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetTitle(), "");
    }
    EXPECT_EQ(FolderNames(), expected);
    EXPECT_TRUE(shell.messages.empty());

    // What was kept is offered at the next start; what was restored or refused is not.
    files.Finish();
    AutoSaveFiles nextRun(files.GetFolder());
    ASSERT_TRUE(nextRun.Start());
    Names offered;
    for (const AutoSaveFiles::Leftover& leftover : nextRun.FindLeftovers())
        for (const std::string& copy : leftover.GetCopies())
            offered.insert(std::filesystem::path(copy).filename().string());
    EXPECT_EQ(offered, c.left);
}

INSTANTIATE_TEST_SUITE_P(AutoSaveRestore, AutoSaveRestoreAnswers, ::testing::ValuesIn(kAnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// A copy that cannot be read is named as the autosave copy it is, with the offer to delete it; kept, it
// is offered again at the next start. Only a copy proven damaged has Enter delete it: one whose bytes
// merely could not be had (here far too large, as no access or a failing disk would be) is said with
// why, and Enter keeps it. A copy of a protected school whose password is not given is no damage: it is
// said as an open says it, and stays. Either way the next copy is offered.
TEST_F(AutoSaveRestoreTest, ACopyThatCannotBeReadIsNamedWithTheOfferToDeleteIt)
{
    const std::string tooLarge = "[" + newerCopy + "] ファイルが開けません。"
                                 "大きさが300MB以上あり、読み込める上限の256MBを超えています。";
    std::mt19937 random(86);
    std::string noise(4096, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    struct Case {
        const char* name;
        std::function<void()> spoil;
        bool deleted;         // the answer to the offer to delete it
        bool offered;         // the offer to delete it came
        bool passwordRefused; // the password's refusal was said instead
        std::string reason;   // why a copy not proven damaged could not be read; empty for damage
    };
    const Case cases[] = {
        {"cut short, deleted", [&] { WriteBytes(newerCopy, contents[newerCopy].substr(0, 100)); }, true, true, false,
         ""},
        {"not a document, kept", [&] { WriteBytes(newerCopy, "not a document"); }, false, true, false, ""},
        {"random bytes, deleted", [&] { WriteBytes(newerCopy, noise); }, true, true, false, ""},
        {"far too large, kept", [&] { ASSERT_TRUE(file_kinds::MakeSparseFile(newerCopy, off_t{300} << 20)); },
         false, true, false, tooLarge},
        {"far too large, deleted", [&] { ASSERT_TRUE(file_kinds::MakeSparseFile(newerCopy, off_t{300} << 20)); },
         true, true, false, tooLarge},
        {"password not given", [&] {
             CTavorinDoc locked;
             ASSERT_EQ(io.ReadCopy(locked, newerCopy), DocFileIO::CopyRead::Read);
             ASSERT_EQ(DocPassword().SetPassword(locked.GetPasswordState(), "合言葉", "ヒント"),
                       DocPassword::SetResult::Set);
             std::string error;
             ASSERT_TRUE(io.WriteCopy(locked, newerCopy, error)) << error;
             SetActiveDoc(&doc);
         }, false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(olderCopy, contents[olderCopy]);
        WriteBytes(newerCopy, contents[newerCopy]);
        c.spoil();
        SetModificationTime(olderCopy, 1765500000);
        SetModificationTime(newerCopy, 1765503600);
        doc.ResetContents();
        doc.ClearPathName();
        shell.calls.clear();
        shell.messages.clear();
        shell.answers = {Answer::Yes, Answer::Cancel};
        shell.yesNoAnswers = {c.deleted};

        EXPECT_FALSE(AutoSaveRestore::Offer(doc, io, files, scheduler).restored);
        const std::vector<RecordingDocShell::Call> offers = shell.CallsOf("yesno");
        ASSERT_EQ(offers.size(), c.offered ? 1u : 0u);
        if (c.offered) {
            EXPECT_EQ(offers[0].text, AutoSaveRestore::UnreadableCopyText(newerCopy, c.reason.empty(), c.reason));
            // Enter deletes only what is proven damaged.
            EXPECT_EQ(offers[0].buttons, c.reason.empty() ? "YesNo" : "YesNo/No");
        }
        EXPECT_EQ(shell.messages.size(), c.passwordRefused ? 1u : 0u);
        // The next copy was offered, and is kept by Cancel.
        ASSERT_EQ(shell.CallsOf("yesnocancel").size(), 2u);
        EXPECT_NE(shell.CallsOf("yesnocancel")[1].text.find("first"), std::string::npos);
        EXPECT_EQ(Exists(newerCopy), !c.deleted);
        EXPECT_TRUE(Exists(olderCopy));
        EXPECT_EQ(doc.GetTitle(), "");
        EXPECT_FALSE(doc.IsModified());

        // What was kept is offered at the next start.
        AutoSaveFiles nextRun(files.GetFolder());
        ASSERT_TRUE(nextRun.Start());
        std::size_t offered = 0;
        for (const AutoSaveFiles::Leftover& leftover : nextRun.FindLeftovers())
            offered += leftover.GetCopies().size();
        EXPECT_EQ(offered, c.deleted ? 1u : 2u);
    }
}

TEST(AutoSaveRestoreText, ACopyThatCannotBeReadIsNamedAsTheAutosaveCopy)
{
    EXPECT_EQ(AutoSaveRestore::UnreadableCopyText("/home/u/AutoSave/学校.1-0badcafe.tavo", true),
              "自動保存ファイル[/home/u/AutoSave/学校.1-0badcafe.tavo]が壊れているため、読み込めませんでした。\n\n"
              "この自動保存ファイルを削除しますか？");
    EXPECT_EQ(AutoSaveRestore::UnreadableCopyText("/a/s.1-0badcafe.tavo", false,
                                                  "[/a/s.1-0badcafe.tavo] ファイルが開けません。読み取る権限がありません。"),
              "自動保存ファイル[/a/s.1-0badcafe.tavo]が読み込めませんでした。\n"
              "[/a/s.1-0badcafe.tavo] ファイルが開けません。読み取る権限がありません。\n\n"
              "壊れているとは限らないため、残しておけば次回の起動時にもう一度確かめます。\n"
              "この自動保存ファイルを削除しますか？");
}

TEST_F(AutoSaveRestoreTest, TheLeftoverStaysWhenTheRestoredWorkCannotBeCopiedAtOnce)
{
    std::filesystem::create_directories(files.GetFolder() + "/" + Own("second"));
    shell.answers = {Answer::Yes};
    EXPECT_TRUE(AutoSaveRestore::Offer(doc, io, files, scheduler).restored);
    EXPECT_EQ(doc.GetTitle(), "second");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(ReadBytes(newerCopy) == contents[newerCopy]);
}

TEST_F(AutoSaveRestoreTest, SaveAsOfARestoredCopyOpensInTheFolderOfItsFileWhenARecentFileNamesIt)
{
    const std::string folder = files.GetFolder() + "/学校";
    struct Case {
        std::vector<std::string> recent;
        std::string saveFolder;
    };
    const Case cases[] = {
        {{"/elsewhere/first.tavo", folder + "/second.tavo"}, folder},
        {{"/elsewhere/first.tavo"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recent.size());
        RecentFileList recent;
        for (auto it = c.recent.rbegin(); it != c.recent.rend(); ++it)
            recent.Add(*it);
        doc.SetRecentFileList(&recent);
        shell.answers = {Answer::Yes};
        shell.saveFolders.clear();
        shell.savePaths = {std::nullopt};
        ASSERT_TRUE(AutoSaveRestore::Offer(doc, io, files, scheduler).restored);
        ASSERT_EQ(doc.GetTitle(), "second");
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_EQ(shell.saveFolders, std::vector<std::string>{c.saveFolder});
        doc.SetRecentFileList(nullptr);
        // The next case offers the copy again.
        WriteSchool(newerCopy, "newer", 1765503600);
        doc.ClearPathName();
    }
}
