/*
 * Checks how autosave copies are named, owned, found after a crash and deleted. Several
 * AutoSaveFiles objects on one temporary folder stand for separate program runs, and what they
 * share is the files in that folder. A run gets its session id from Start, puts it into the names
 * of its copies and its session lock, and removes both in Finish. What a dead run left comes back
 * from FindLeftovers as Leftover objects, which hold a claim on the copies until they are
 * discarded or let go. The checks compare the folder's whole list of names, so a file deleted or
 * left by mistake shows up either way.
 */
#include "AutoSaveFiles.h"

#include "DocBackup.h"
#include "DocTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Names = std::set<std::string>;

// Strips the folder, since EntryNames and SessionIdOfCopy deal in bare names while CopyPathFor
// gives a full path.
std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

TEST(AutoSaveFiles, CopyNamesAreUniquePerRun)
{
    TempFolder dir;
    // Both runs live in this one process, so the process id that begins a session id is the same
    // for both; the part after the dash has to tell them apart.
    AutoSaveFiles a(dir / "AutoSave");
    AutoSaveFiles b(dir / "AutoSave");
    EXPECT_EQ(a.CopyPathFor("/d/school.tavo"), ""); // not started
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    EXPECT_TRUE(AutoSaveFiles::IsSessionId(a.GetSessionId()));
    EXPECT_NE(a.GetSessionId(), b.GetSessionId());
    // With the session id 123-0badcafe, /d/school.tavo would get the copy
    // AutoSave/school.123-0badcafe.tavo. The document's own folder plays no part in the copy's
    // name.
    EXPECT_EQ(a.CopyPathFor("/d/school.tavo"), dir / ("AutoSave/school." + a.GetSessionId() + ".tavo"));
    EXPECT_EQ(a.CopyPathFor(""), dir / ("AutoSave/無題." + a.GetSessionId() + ".tavo"));
    EXPECT_NE(a.CopyPathFor("/d/school.tavo"), b.CopyPathFor("/d/school.tavo"));
    // The id is read from the end of the name, so the extra dot in a.b does not shift it.
    EXPECT_EQ(AutoSaveFiles::SessionIdOfCopy(NameOf(a.CopyPathFor("/d/a.b.tavo"))), a.GetSessionId());
}

TEST(AutoSaveFiles, ARunDeletesOnlyItsOwnCopies)
{
    TempFolder dir;
    const std::string folder = dir / "AutoSave";
    AutoSaveFiles mine(folder);
    AutoSaveFiles other(folder);
    ASSERT_TRUE(mine.Start());
    ASSERT_TRUE(other.Start());
    WriteBytes(mine.CopyPathFor("/d/school.tavo"), "mine");
    WriteBytes(other.CopyPathFor("/d/school.tavo"), "other");
    WriteBytes(folder + "/school.tavo", "a user's file");
    // Has the shape of a copy, but the middle part is no session id, so no run may take it for its
    // own.
    WriteBytes(folder + "/school.notanid.tavo", "a user's file");
    const Names before = EntryNames(folder);

    // Both names are taken before Finish, because a run that is not started gets an empty path
    // from CopyPathFor.
    const std::string myCopy = NameOf(mine.CopyPathFor("/d/school.tavo"));
    const std::string mySession = "session-" + mine.GetSessionId() + ".lock";
    mine.Finish();
    Names expected = before;
    expected.erase(myCopy);
    expected.erase(mySession);
    EXPECT_EQ(EntryNames(folder), expected);
    EXPECT_FALSE(mine.IsStarted());
}

TEST(AutoSaveFiles, LeftoversOfAKilledRunAreFoundAndClaimedOnce)
{
    TempFolder dir;
    const std::string folder = dir / "AutoSave";
    OtherProgram other([&](const auto& park) {
        // The run is still in scope when the child parks, so the kill ends it with neither Finish
        // nor a destructor having run, and its copy and session file stay behind.
        AutoSaveFiles run(folder);
        const bool started = run.Start();
        if (started)
            WriteBytes(run.CopyPathFor("/d/school.tavo"), "unsaved work");
        park(started ? 'S' : 'F');
    });
    ASSERT_EQ(other.Answer(), 'S');
    const pid_t child = other.Pid();

    AutoSaveFiles me(folder);
    ASSERT_TRUE(me.Start());
    EXPECT_TRUE(me.FindLeftovers().empty()); // still running

    other.Kill();
    std::vector<AutoSaveFiles::Leftover> found = me.FindLeftovers();
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].GetCopies().size(), 1u);
    EXPECT_EQ(ReadBytes(found[0].GetCopies()[0]), "unsaved work");
    // A session id begins with the process id of its run: 123-0badcafe is cut at the dash to 123.
    EXPECT_EQ(found[0].GetSessionId().substr(0, found[0].GetSessionId().find('-')), std::to_string(child));

    // Another program starting now does not offer the same copies.
    AutoSaveFiles second(folder);
    ASSERT_TRUE(second.Start());
    // The leftover in found is still claimed here, and that hides it from the second run. Were
    // found let go first, the copy would be offered again.
    EXPECT_TRUE(second.FindLeftovers().empty());

    const std::string copy = found[0].GetCopies()[0];
    found[0].Discard();
    EXPECT_EQ(EntryNames(folder).count(NameOf(copy)), 0u);
    EXPECT_TRUE(second.FindLeftovers().empty());
}

TEST(AutoSaveFiles, LeftoverKeptForLaterIsOfferedAgain)
{
    TempFolder dir;
    const std::string folder = dir / "AutoSave";
    AutoSaveFiles me(folder);
    ASSERT_TRUE(me.Start());
    // A copy whose run left no session file at all.
    WriteBytes(folder + "/school.123-0badcafe.tavo", "work");
    {
        // The inner scope matters: leaving it destroys the Leftover without a Discard, which gives
        // up the claim and keeps the copy for the next search.
        std::vector<AutoSaveFiles::Leftover> found = me.FindLeftovers();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].GetSessionId(), "123-0badcafe");
    }
    std::vector<AutoSaveFiles::Leftover> again = me.FindLeftovers();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(NameOf(again[0].GetCopies().at(0)), "school.123-0badcafe.tavo");
}

TEST(AutoSaveFiles, DiscardTakesUnfinishedWritesAndEmptySessionsAreCleaned)
{
    TempFolder dir;
    const std::string folder = dir / "AutoSave";
    AutoSaveFiles me(folder);
    ASSERT_TRUE(me.Start());
    WriteBytes(folder + "/school.123-0badcafe.tavo", "work");
    WriteBytes(folder + "/.school.123-0badcafe.tavo~Ab12Cd", "half a write");
    WriteBytes(folder + "/session-456-deadbeef.lock", ""); // ended without copies
    WriteBytes(folder + "/notes.txt", "a user's file");

    // Only session 123-0badcafe is reported: 456-deadbeef has a lock but no copy, so there is
    // nothing of it to offer.
    std::vector<AutoSaveFiles::Leftover> found = me.FindLeftovers();
    ASSERT_EQ(found.size(), 1u);
    found[0].Discard();
    // The hidden half-written file went with the copy, as it bears the same session id. The lock
    // of the session without copies is gone too, while this run's own lock stays.
    EXPECT_EQ(EntryNames(folder), (Names{"notes.txt", "session-" + me.GetSessionId() + ".lock"}));
}

TEST(AutoSaveFiles, NoFolderNoAutosave)
{
    TempFolder dir;
    // A regular file stands where a parent folder would have to be, so the autosave folder cannot
    // be created and Start fails.
    WriteBytes(dir / "file", "");
    AutoSaveFiles run(dir / "file/AutoSave");
    EXPECT_FALSE(run.Start());
    EXPECT_EQ(run.CopyPathFor("/d/school.tavo"), "");
    EXPECT_TRUE(run.FindLeftovers().empty());
}

TEST(AutoSaveFiles, DefaultFolderIsInThePerUserFolder)
{
    TempFolder dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string because setenv may invalidate the pointer from getenv; afterwards old
    // only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(AutoSaveFiles::DefaultFolder(), dir / "ミルテラソフト/Tavorin/AutoSave");
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(AutoSaveFiles, SessionIdsAndCopyNames)
{
    // An id is digits, a dash and eight lower-case hex digits, placed between a non-empty stem and
    // a final .tavo. Each refused name breaks one of these: capitals, seven hex digits, no digits
    // before the dash, a letter among them, no stem, something after the extension, or no id.
    const std::pair<const char*, const char*> cases[] = {
        {"school.123-0badcafe.tavo", "123-0badcafe"},
        {"a.b.123-0badcafe.tavo", "123-0badcafe"},
        {"school.123-0BADCAFE.tavo", ""},
        {"school.123-0badcaf.tavo", ""},
        {"school.-0badcafe.tavo", ""},
        {"school.12a-0badcafe.tavo", ""},
        {".123-0badcafe.tavo", ""},
        {"school.123-0badcafe.tavo.lock", ""},
        {"school.tavo", ""},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(AutoSaveFiles::SessionIdOfCopy(name), id) << name;
}

TEST(AutoSaveFiles, BackupFoldersOfCopiesGoWithTheirRunOnly)
{
    TempFolder dir;
    const std::string folder = dir / "AutoSave";
    AutoSaveFiles mine(folder);
    ASSERT_TRUE(mine.Start());
    const std::string myBackup = DocBackup::BackupFolderFor(mine.CopyPathFor("/d/school.tavo"));
    std::filesystem::create_directories(myBackup);
    // Makes the backup folder non-empty, so Finish has to remove it together with its contents.
    WriteBytes(myBackup + "/school." + mine.GetSessionId() + "_20261212_101010.tavo", "older copy");
    std::filesystem::create_directories(folder + "/school.123-0badcafe.backup");
    std::filesystem::create_directories(folder + "/notes.backup");
    WriteBytes(folder + "/school.123-0badcafe.tavo", "work");
    WriteBytes(mine.CopyPathFor("/d/school.tavo"), "mine");

    mine.Finish();
    EXPECT_EQ(EntryNames(folder), (Names{"notes.backup", "school.123-0badcafe.backup", "school.123-0badcafe.tavo"}));

    AutoSaveFiles next(folder);
    ASSERT_TRUE(next.Start());
    std::vector<AutoSaveFiles::Leftover> found = next.FindLeftovers();
    ASSERT_EQ(found.size(), 1u);
    // Takes the dead run's copy and its backup folder. notes.backup bears no session id and
    // outlives both runs.
    found[0].Discard();
    EXPECT_EQ(EntryNames(folder), (Names{"notes.backup", "session-" + next.GetSessionId() + ".lock"}));
}

TEST(AutoSaveFiles, DiscardingOneCopyKeepsTheOthersAndTheLastTakesTheClaim)
{
    TempFolder dir;
    const std::string folder = dir / "AutoSave";
    AutoSaveFiles me(folder);
    ASSERT_TRUE(me.Start());
    WriteBytes(folder + "/a.123-0badcafe.tavo", "a");
    WriteBytes(folder + "/b.123-0badcafe.tavo", "b");
    std::filesystem::create_directories(folder + "/a.123-0badcafe.backup");

    std::vector<AutoSaveFiles::Leftover> found = me.FindLeftovers();
    ASSERT_EQ(found.size(), 1u);
    // The backup folder of a goes with its copy, but the session lock stays while b is still left,
    // since it covers the whole session.
    found[0].DiscardCopy(folder + "/a.123-0badcafe.tavo");
    EXPECT_EQ(found[0].GetCopies(), std::vector<std::string>{folder + "/b.123-0badcafe.tavo"});
    EXPECT_EQ(EntryNames(folder), (Names{"b.123-0badcafe.tavo", "session-123-0badcafe.lock",
                                         "session-" + me.GetSessionId() + ".lock"}));
    // No copy is left after this one, so the session's lock goes as well.
    found[0].DiscardCopy(folder + "/b.123-0badcafe.tavo");
    EXPECT_EQ(EntryNames(folder), (Names{"session-" + me.GetSessionId() + ".lock"}));
}

TEST(AutoSaveFiles, TheDocumentNameOfACopy)
{
    // The stem is all that precedes the session id, with inner dots and spaces kept. A name
    // without an id, or one ending in .backup, gives an empty stem.
    const std::pair<const char*, const char*> cases[] = {
        {"school.123-0badcafe.tavo", "school"},
        {"a.b.123-0badcafe.tavo", "a.b"},
        {"令和8年度 無題.123-0badcafe.tavo", "令和8年度 無題"},
        {"school.tavo", ""},
        {"school.123-0badcafe.backup", ""},
    };
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(AutoSaveFiles::DocumentStemOfCopy(name), stem) << name;
}

// Whatever the name of the file a document was opened from or saved as, its copy bears a name this run
// and the next find (not hidden behind a dot), and which the file's record can prove; another file's
// record cannot.
TEST(AutoSaveFiles, EveryFileNameGivesACopyThatIsFoundAndThatItsFilesRecordProves)
{
    TempFolder dir;
    AutoSaveFiles files(dir / "AutoSave");
    ASSERT_TRUE(files.Start());
    for (const char* file : {"/d/school.tavo", "/d/SCHOOL.TAVO", "/d/school", "/d/school.txt", "/d/.school.tavo",
                             "/d/a.b.tavo", "/d/a..tavo"}) {
        SCOPED_TRACE(file);
        const std::string copy = std::filesystem::path(files.CopyPathFor(file)).filename().string();
        EXPECT_EQ(AutoSaveFiles::SessionIdOfCopy(copy), files.GetSessionId()) << copy;
        EXPECT_TRUE(AutoSaveFiles::IsCopyOf(copy, file)) << copy;
        EXPECT_FALSE(AutoSaveFiles::IsCopyOf(copy, "/d/other.tavo")) << copy;
    }
    // A path ending in a slash has no file name, so it cannot prove any copy to be its own.
    EXPECT_FALSE(AutoSaveFiles::IsCopyOf("school." + files.GetSessionId() + ".tavo", "/d/"));
}
