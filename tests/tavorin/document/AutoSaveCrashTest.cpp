#include "AutoSaveOrigin.h"
#include "AutoSaveRestore.h"

#include "AutoSaveTestSupport.h"
#include "CellMaster.h"
#include "FileKinds.h"
#include "../../lib/utils/TestClock.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

using Answer = DocShell::Answer;
using namespace std::chrono_literals;

std::time_t CopyTime(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// A run of the program on the school's file in a process of its own, killed where its work ends as a
// crash would end it; then the next start in this process, with an empty, untitled document. The wall
// clock stands still but where a step moves it, so nothing waits for an interval.
class AutoSaveCrashTest : public AutoSaveTest {
protected:
    void SetUp() override
    {
        AutoSaveTest::SetUp();
        file = dir / "school.tavo";
        Edit("保存済み");
        ASSERT_TRUE(doc.DoSave(file));
        // The run that crashes takes the file's lock itself, and it must die with that run.
        io.ReleaseLock();
    }

    void CrashedRun(const std::function<bool(AutoSaveScheduler&)>& work)
    {
        OtherProgram run([&](const auto& park) {
            AutoSaveFiles runFiles(files.GetFolder());
            AutoSaveScheduler runScheduler(doc, io, runFiles);
            const bool done = runFiles.Start() && doc.OpenDocumentFile(file) && work(runScheduler);
            park(done ? 'S' : 'F');
        });
        ASSERT_EQ(run.Answer(), 'S');
        run.Kill();
        doc.ResetContents();
        doc.ClearPathName();
        doc.SetModifiedFlag(false);
    }

    // The first subject's name stands for the work.
    bool Edit(const std::string& subject)
    {
        clock.Advance(60s);
        doc.GetSubjectList()->GetCells().at(0)->SetName(subject);
        doc.SetModifiedFlag(true);
        return true;
    }
    bool Autosave(AutoSaveScheduler& runScheduler)
    {
        clock.Advance(std::chrono::seconds(AutoSaveScheduler::kIntervalMs / 1000));
        runScheduler.OnTimer();
        return runScheduler.OnIdle();
    }
    std::string Work() { return doc.GetSubjectList()->GetCells().at(0)->GetName(); }
    // The copies left in the folder by runs that ended.
    std::vector<std::string> LeftCopies()
    {
        std::vector<std::string> copies;
        for (const std::string& name : EntryNames(files.GetFolder()))
            if (const std::string id = AutoSaveFiles::SessionIdOfCopy(name); !id.empty() && id != files.GetSessionId())
                copies.push_back(files.GetFolder() + "/" + name);
        return copies;
    }

    PinnedWallClock clock{2025, 6, 2, 9, 0};
    std::string file;
};

// What the run did after its autosave before it died.
enum class LastStep { None, Save, FileWritten };

struct CrashCase {
    const char* name;
    LastStep last;
    bool asked;           // a copy is offered at the next start
    bool fileNewer;       // ... as older than its file
    Answer answer;
    std::string restored; // the work the document holds after the start; empty: none restored
    bool fileChosen;      // the start is to open the file instead
};

class AutoSaveAcrossCrashes : public AutoSaveCrashTest, public ::testing::WithParamInterface<CrashCase> {};

const CrashCase kCrashCases[] = {
    {"AnAutosavedEditIsOfferedAndComesBack", LastStep::None, true, false, Answer::Yes, "自動保存", false},
    {"ASaveLeavesNothingToOffer", LastStep::Save, false, false, Answer::Yes, "", false},
    // The file written and the program dead before the save ended: the copy survives, older than it.
    {"ACopyOlderThanItsFileIsSaidSoAndNoChoosesTheFile", LastStep::FileWritten, true, true, Answer::No, "", true},
    {"ACopyOlderThanItsFileStillComesBackWhenChosen", LastStep::FileWritten, true, true, Answer::Yes, "自動保存",
     false},
};

} // namespace

TEST_P(AutoSaveAcrossCrashes, TheNextStartOffersOnlyWorkNewerThanTheFile)
{
    const CrashCase& c = GetParam();
    CrashedRun([&](AutoSaveScheduler& run) {
        if (!Edit("自動保存") || !Autosave(run))
            return false;
        switch (c.last) {
        case LastStep::None: return true;
        case LastStep::Save: return Edit("保存") && doc.DoFileSave();
        case LastStep::FileWritten: return Edit("保存") && io.Write(doc, file);
        }
        return false;
    });
    const std::vector<std::string> left = LeftCopies();
    ASSERT_EQ(left.size(), c.asked ? 1u : 0u);
    const std::string fileBytes = ReadBytes(file);
    const std::time_t copyTime = c.asked ? CopyTime(left[0]) : 0;

    shell.answers = {c.answer};
    const AutoSaveRestore::Outcome outcome = AutoSaveRestore::Offer(doc, io, files, scheduler);

    const std::vector<RecordingDocShell::Call> asked = shell.CallsOf("yesnocancel");
    ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(asked[0].text, c.fileNewer ? AutoSaveRestore::NewerFileQuestionText("school", copyTime, file,
                                                                                       AutoSaveOrigin::Of(file).FileTime())
                                             : AutoSaveRestore::QuestionText("school", copyTime, file));
        // Enter chooses the file over an older copy.
        EXPECT_EQ(asked[0].buttons, c.fileNewer ? "YesNoCancel/No" : "YesNoCancel");
    }
    EXPECT_EQ(outcome.restored, !c.restored.empty());
    EXPECT_EQ(outcome.newerFile, c.fileChosen ? file : "");
    if (!c.restored.empty()) {
        EXPECT_EQ(Work(), c.restored);
        // A copy older than its file never takes the file's place: Save asks where, in the file's folder.
        EXPECT_EQ(doc.GetPathName(), c.fileNewer ? "" : file);
        EXPECT_EQ(io.GetLockedPath(), c.fileNewer ? "" : file);
        if (c.fileNewer) {
            shell.savePaths = {std::nullopt};
            EXPECT_FALSE(doc.DoFileSave());
            EXPECT_EQ(shell.saveFolders, std::vector<std::string>{dir.Path().string()});
        }
    }
    // Whatever was answered, the leftover copy is gone and the file untouched.
    EXPECT_TRUE(LeftCopies().empty());
    EXPECT_TRUE(ReadBytes(file) == fileBytes);
    EXPECT_TRUE(shell.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(AutoSave, AutoSaveAcrossCrashes, ::testing::ValuesIn(kCrashCases),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

// A restored copy of a file is that file's again, as an open makes it: Save writes the file under the
// file's lock, without asking where, and ends the restored mark.
TEST_F(AutoSaveCrashTest, ARestoredCopyIsItsFilesAndSaveWritesTheFile)
{
    CrashedRun([&](AutoSaveScheduler& run) { return Edit("自動保存") && Autosave(run); });
    shell.answers = {Answer::Yes};
    ASSERT_TRUE(AutoSaveRestore::Offer(doc, io, files, scheduler).restored);
    EXPECT_EQ(doc.GetPathName(), file);
    EXPECT_EQ(doc.GetTitle(), "school");
    EXPECT_EQ(io.GetLockedPath(), file);
    EXPECT_TRUE(doc.IsRestored());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(recent.Get(0), file);
    // Another program cannot open the file meanwhile.
    DocLockFile other;
    EXPECT_EQ(other.Lock(file), DocLockFile::Result::HeldElsewhere);

    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(shell.saveFolders.empty());
    EXPECT_FALSE(doc.IsRestored());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ReadBytes(file) == CurrentBytes());
    // The file holds the work now: this run's copy of it went with the save.
    EXPECT_FALSE(std::filesystem::exists(scheduler.CopyPath()));
}

// Where the copy cannot be its file's, it is restored bound to no file, and its Save As opens in the
// file's folder.
TEST_F(AutoSaveCrashTest, ACopyWhoseFileIsHeldOrGoneIsRestoredUnboundAndSavedAsInTheFilesFolder)
{
    struct Case {
        const char* name;
        std::function<void()> before; // between the crash and the start
        std::vector<std::string> messages;
    };
    DocLockFile holder;
    const std::string folder = dir.Path().string();
    const Case cases[] = {
        {"file open in another program",
         [&] { ASSERT_EQ(holder.Lock(file), DocLockFile::Result::Locked); },
         {DocLockFile::HeldElsewhereMessage(file)}},
        {"file gone", [&] { std::filesystem::remove(file); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashedRun([&](AutoSaveScheduler& run) { return Edit("自動保存") && Autosave(run); });
        c.before();
        shell.messages.clear();
        shell.saveFolders.clear();
        shell.answers = {Answer::Yes};
        ASSERT_TRUE(AutoSaveRestore::Offer(doc, io, files, scheduler).restored);
        EXPECT_EQ(shell.messages, c.messages);
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_EQ(doc.GetTitle(), "school");
        EXPECT_EQ(io.GetLockedPath(), "");
        EXPECT_TRUE(doc.IsRestored());
        EXPECT_EQ(Work(), "自動保存");
        shell.savePaths = {std::nullopt};
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_EQ(shell.saveFolders, std::vector<std::string>{folder});
        holder.Release();
        // The next case starts from the saved file again.
        Edit("保存済み");
        ASSERT_TRUE(doc.DoSave(file));
        io.ReleaseLock();
    }
}

// A record that cannot be read (damaged, or none, as a copy of an unsaved document has) counts as no
// file: the copy is offered as before. So does one that does not prove itself ours: only a small regular
// file naming by an absolute path, as the system reads it, a file whose copy bears the copy's name.
TEST_F(AutoSaveCrashTest, AnOriginRecordReadsBackAndOneThatDoesNotProveItselfNamesNoFile)
{
    const std::string copy = files.GetFolder() + "/school.123-0badcafe.tavo";
    const std::string record = AutoSaveFiles::OriginRecordFor(copy);
    const AutoSaveOrigin written = AutoSaveOrigin::Of(file);
    ASSERT_TRUE(written.WriteFor(copy));
    const std::string state = std::to_string(written.modifiedNs) + " " + std::to_string(written.size) + "\n";
    const std::string valid = ReadBytes(record);
    const std::optional<AutoSaveOrigin> read = AutoSaveOrigin::ReadFor(copy);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->filePath, file);
    EXPECT_EQ(read->modifiedNs, written.modifiedNs);
    EXPECT_EQ(read->size, written.size);
    EXPECT_FALSE(read->IsFileNewer());

    // Each names a file that exists, so that only the check refuses it.
    for (const char* other : {"other.tavo", "school.txt", "school"})
        WriteBytes(dir / other, "x");
    std::filesystem::create_directories(dir / "a\tb");
    WriteBytes(dir / "a\tb/school.tavo", "x");
    std::string padded = dir.Path().string();
    while (padded.size() < 8300)
        padded += "/.";
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const auto text = [&](const std::string& bytes) { return [&, bytes] { WriteBytes(record, bytes); }; };
    const Case cases[] = {
        {"empty", text("")},
        {"no state", text("/d/school.tavo\n")},
        {"state not numbers", text("/d/school.tavo\n12 x\n")},
        {"three numbers", text("/d/school.tavo\n12 34 5\n")},
        {"a line more", text(file + "\n" + state + "x\n")},
        {"NUL ending the path", text(file + std::string(1, '\0') + "\n1 2\n")},
        {"NUL in the state", text(file + "\n" + std::to_string(written.modifiedNs) + std::string(1, '\0') + " 2\n")},
        {"relative path", text("school.tavo\n" + state)},
        {"another file", text((dir / "other.tavo") + "\n" + state)},
        {"another name without an extension", text((dir / "schools") + "\n" + state)},
        {"the name in other letter case", text((dir / "School.tavo") + "\n" + state)},
        {"a folder's path", text(dir.Path().string() + "/\n" + state)},
        {"dots only", text((dir / "..") + "\n" + state)},
        {"control character", text((dir / "a\tb/school.tavo") + "\n" + state)},
        {"longer than any path", text(padded + "/school.tavo\n" + state)},
        {"link to a record", [&] {
             WriteBytes(dir / "record", valid);
             std::filesystem::create_symlink(dir / "record", record);
         }},
        // The test's own socket stands for a device: a test never points at the machine's devices.
        {"link to a socket", [&] {
             ASSERT_TRUE(file_kinds::MakeSocket(dir / "socket"));
             std::filesystem::create_symlink(dir / "socket", record);
         }},
        // Opened without waiting for a writer that never comes.
        {"pipe", [&] { ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0); }},
        {"folder", [&] { std::filesystem::create_directories(record); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(record);
        c.plant();
        EXPECT_FALSE(AutoSaveOrigin::ReadFor(copy).has_value());
    }
    EXPECT_FALSE(AutoSaveOrigin::Of(file + "\nx").WriteFor(copy));
}

// A record naming a file cut short by a NUL: the system reads the lock's name as the file's own, and the
// lock's release deleted the file. Whatever is answered at the start, the file stays.
TEST_F(AutoSaveCrashTest, ARecordWhosePathANulCutsShortNeverCostsTheFile)
{
    const std::string copy = files.GetFolder() + "/school.123-0badcafe.tavo";
    const std::string fileBytes = ReadBytes(file);
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        std::string error;
        ASSERT_TRUE(io.WriteCopy(doc, copy, error)) << error;
        WriteBytes(AutoSaveFiles::OriginRecordFor(copy), file + std::string(1, '\0') + "\n1 2\n");
        doc.ClearPathName();
        shell.answers = {answer};
        const AutoSaveRestore::Outcome outcome = AutoSaveRestore::Offer(doc, io, files, scheduler);
        // The start opens the file of a copy declined as older than it; then the run ends.
        if (!outcome.newerFile.empty())
            doc.OpenDocumentFile(outcome.newerFile);
        EXPECT_EQ(doc.GetPathName().find('\0'), std::string::npos);
        EXPECT_EQ(io.GetLockedPath().find('\0'), std::string::npos);
        doc.SetModifiedFlag(false);
        io.ReleaseLock();
        ASSERT_TRUE(Exists(file));
        EXPECT_TRUE(ReadBytes(file) == fileBytes);
        files.DeleteOwnCopies();
    }
}

// The program's own record is believed whatever the name of the file it opened and saved: in capitals, with
// no extension or another, hidden behind a dot, with dots inside. The copy comes back as that file's, and a
// copy older than the file is said to be so.
TEST_F(AutoSaveCrashTest, TheProgramsOwnRecordIsBelievedWhateverTheFilesName)
{
    struct Case {
        const char* name;
        const char* shown; // the name the question gives the copy
    };
    const Case cases[] = {
        {"SCHOOL.TAVO", "SCHOOL"}, {"school", "school"},          {"school.txt", "school"},
        {".school.tavo", "school"}, {"年度.2025.tavo", "年度.2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file = dir / c.name;
        Edit("保存済み");
        ASSERT_TRUE(doc.DoSave(file));
        io.ReleaseLock();

        CrashedRun([&](AutoSaveScheduler& run) { return Edit("自動保存") && Autosave(run); });
        std::vector<std::string> left = LeftCopies();
        ASSERT_EQ(left.size(), 1u);
        std::time_t copyTime = CopyTime(left[0]);
        shell.calls.clear();
        shell.answers = {Answer::Yes};
        ASSERT_TRUE(AutoSaveRestore::Offer(doc, io, files, scheduler).restored);
        ASSERT_EQ(shell.CallsOf("yesnocancel").size(), 1u);
        EXPECT_EQ(shell.CallsOf("yesnocancel")[0].text, AutoSaveRestore::QuestionText(c.shown, copyTime, file));
        EXPECT_EQ(doc.GetPathName(), file);
        EXPECT_EQ(io.GetLockedPath(), file);
        EXPECT_EQ(Work(), "自動保存");
        ASSERT_TRUE(doc.DoFileSave());
        io.ReleaseLock();

        // The file written after the copy, and the run dead before its save ended.
        CrashedRun([&](AutoSaveScheduler& run) {
            return Edit("自動保存") && Autosave(run) && Edit("保存") && io.Write(doc, file);
        });
        left = LeftCopies();
        ASSERT_EQ(left.size(), 1u);
        copyTime = CopyTime(left[0]);
        shell.calls.clear();
        shell.answers = {Answer::No};
        EXPECT_EQ(AutoSaveRestore::Offer(doc, io, files, scheduler).newerFile, file);
        ASSERT_EQ(shell.CallsOf("yesnocancel").size(), 1u);
        EXPECT_EQ(shell.CallsOf("yesnocancel")[0].text,
                  AutoSaveRestore::NewerFileQuestionText(c.shown, copyTime, file, AutoSaveOrigin::Of(file).FileTime()));
        EXPECT_TRUE(LeftCopies().empty());
        // The start opens the file instead, and the next case is saved from it.
        ASSERT_TRUE(doc.OpenDocumentFile(file));
        io.ReleaseLock();
    }
}

// A record naming a file other than the copy's is believed in nothing: the copy comes back bound to no
// file, the question names none, and Save asks where rather than writing over the file named.
TEST_F(AutoSaveCrashTest, ARecordNamingAnotherFileBindsTheCopyToNothing)
{
    const std::string copy = files.GetFolder() + "/school.123-0badcafe.tavo";
    for (const char* name : {"other.tavo", "School.txt"}) {
        SCOPED_TRACE(name);
        const std::string other = dir / name;
        WriteBytes(other, "not to be written over");
        std::string error;
        ASSERT_TRUE(io.WriteCopy(doc, copy, error)) << error;
        ASSERT_TRUE(AutoSaveOrigin::Of(other).WriteFor(copy));
        doc.ClearPathName();
        shell.answers = {Answer::Yes};
        shell.questions.clear();
        shell.savePaths = {std::nullopt};
        shell.saveFolders.clear();
        ASSERT_TRUE(AutoSaveRestore::Offer(doc, io, files, scheduler).restored);
        ASSERT_EQ(shell.questions.size(), 1u);
        EXPECT_EQ(shell.questions[0].find(dir.Path().string()), std::string::npos) << shell.questions[0];
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_EQ(io.GetLockedPath(), "");
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_EQ(shell.saveFolders.size(), 1u);
        EXPECT_EQ(ReadBytes(other), "not to be written over");
        files.DeleteOwnCopies();
    }
}
