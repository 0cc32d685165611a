/*
 * Checks how a document asks about unsaved changes, binds to a path and feeds the recent file
 * list. ScriptedDocument replaces the actual reading and writing with preset results and a call
 * log, while RecordingDocShell supplies the user's answers. The tests therefore compare three
 * things: what was asked, which hooks ran and what state the document is left in. The shell is
 * created before the document, so it is still installed when the document is destroyed.
 */
#include "DocumentBase.h"

#include "DocShell.h"
#include "IniFile.h"
#include "RecentFileList.h"
#include "RecordingDocShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScriptedDocument : public DocumentBase {
public:
    // The results the hooks report; a test changes them to play a failed open or save.
    bool openResult = true;
    bool saveResult = true;
    // Hook calls in order, each with its path, such as "save /s/plan.tavo".
    std::vector<std::string> calls;

protected:
    bool OnNewDocument() override
    {
        calls.push_back("new");
        return true;
    }
    bool OnOpenDocument(const std::string& path) override
    {
        calls.push_back("open " + path);
        return openResult;
    }
    bool OnSaveDocument(const std::string& path) override
    {
        calls.push_back("save " + path);
        return saveResult;
    }
};

TEST(RecentFileList, NewestFirstAtMostFourWithoutRepeats)
{
    RecentFileList recent;
    // After the first five paths the list is e, d, c, b, with a pushed out by the limit of four.
    // Adding c again moves it to the front, giving c, e, d, b, and the empty path is ignored.
    for (const char* path : {"/a.tavo", "/b.tavo", "/c.tavo", "/d.tavo", "/e.tavo", "/c.tavo", ""})
        recent.Add(path);
    EXPECT_EQ(recent.GetEntries(), (std::vector<std::string>{"/c.tavo", "/e.tavo", "/d.tavo", "/b.tavo"}));
    // Index 4 is past the last entry and gives an empty string, not an error.
    EXPECT_EQ(recent.Get(4), "");

    IniFile profile;
    recent.Save(profile);
    EXPECT_EQ(profile.GetString("Recent File List", "File1", ""), "/c.tavo");
    RecentFileList reread;
    reread.Load(profile);
    EXPECT_EQ(reread.GetEntries(), recent.GetEntries());

    EXPECT_TRUE(reread.Remove("/e.tavo"));
    // Saves three entries over a profile that already holds four; the old fourth must not come
    // back on loading.
    reread.Save(profile);
    RecentFileList shorter;
    shorter.Load(profile);
    EXPECT_EQ(shorter.GetEntries(), (std::vector<std::string>{"/c.tavo", "/d.tavo", "/b.tavo"}));
}

TEST(DocumentBase, SavePromptAnswers)
{
    struct Case {
        DocShell::Answer answer;
        bool saveResult;
        bool mayGoOn;
        std::vector<std::string> calls;
    };
    // Going on is allowed after a successful save or a No. A failed save blocks just as Cancel
    // does, though the save was attempted.
    const std::vector<Case> cases = {
        {DocShell::Answer::Yes, true, true, {"save /s/plan.tavo"}},
        {DocShell::Answer::Yes, false, false, {"save /s/plan.tavo"}},
        {DocShell::Answer::No, true, true, {}},
        {DocShell::Answer::Cancel, true, false, {}},
    };
    for (const Case& c : cases) {
        RecordingDocShell shell;
        shell.answers.push_back(c.answer);
        ScriptedDocument doc;
        doc.SetPathName("/s/plan.tavo", false);
        doc.SetModifiedFlag();
        doc.saveResult = c.saveResult;
        EXPECT_EQ(doc.SaveModified(), c.mayGoOn);
        EXPECT_EQ(doc.calls, c.calls);
        // The question shows the title, which is the path without its folder and extension.
        EXPECT_EQ(shell.questions, std::vector<std::string>{"plan への変更を保存しますか?"});
    }
}

TEST(DocumentBase, UnmodifiedDocumentIsNotAskedAbout)
{
    RecordingDocShell shell;
    ScriptedDocument doc;
    // No answer is scripted, so a question would be taken as Cancel and make this false.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(shell.questions.empty());
}

TEST(DocumentBase, UntitledSaveAsksForAPathAndBindsToIt)
{
    RecordingDocShell shell;
    RecentFileList recent;
    ScriptedDocument doc;
    doc.SetRecentFileList(&recent);
    doc.SetModifiedFlag();
    // Two answers are used up in turn: Yes to the question, then the path for the file choice.
    shell.answers.push_back(DocShell::Answer::Yes);
    shell.savePaths.push_back(std::string("/s/new.tavo"));
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(doc.GetPathName(), "/s/new.tavo");
    EXPECT_EQ(doc.GetTitle(), "new");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(recent.Get(0), "/s/new.tavo");
    EXPECT_EQ(shell.questions.front(), "無題 への変更を保存しますか?");

    // Cancel in the file choice saves nothing and keeps the document modified.
    doc.ClearPathName();
    doc.SetModifiedFlag();
    shell.answers.push_back(DocShell::Answer::Yes);
    // No save path is left in the script, so the file choice counts as cancelled.
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());
}

TEST(DocumentBase, OpenBindsOnSuccessAndLeavesUntitledOnFailure)
{
    RecordingDocShell shell;
    RecentFileList recent;
    ScriptedDocument doc;
    doc.SetRecentFileList(&recent);
    ASSERT_TRUE(doc.OpenDocumentFile("/s/a.tavo"));
    EXPECT_EQ(doc.GetTitle(), "a");
    EXPECT_EQ(recent.Get(0), "/s/a.tavo");

    doc.openResult = false;
    EXPECT_FALSE(doc.OpenDocumentFile("/s/b.tavo"));
    // A failed open also drops the earlier binding to a.tavo, but the recent list keeps that entry
    // and does not gain b.tavo.
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "");
    EXPECT_EQ(recent.GetEntries(), std::vector<std::string>{"/s/a.tavo"});

    // A modified document asks first; Cancel leaves it alone.
    doc.openResult = true;
    doc.SetModifiedFlag();
    doc.calls.clear();
    // The empty answer script means Cancel, so the open hook must not run at all.
    EXPECT_FALSE(doc.OpenDocumentFile("/s/c.tavo"));
    EXPECT_TRUE(doc.calls.empty());
}

} // namespace
