/*
 * Drives the document's set-password command through a recording shell instead of real dialogs. A
 * test queues the current-password answers in shell.prompts and the editor's results in
 * shell.edits, calls OnSetPassword, then checks the password state, the modified flag, the
 * messages and the hints the user was shown. Where the file matters too, the document is saved and
 * reopened by a second document with its own file layer. The fixture's doc, io and shell are
 * shared by the steps of a test, so answers and records left by one step must be cleared before
 * the next is judged.
 */
#include "DocFileIOTestFixture.h"
#include "DocFileVersions.h"
#include "IniFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <utility>

using namespace docfile;

namespace {

const char* const kWrong = "パスワードが違います。";
const char* const kNotSet = "パスワードは設定しませんでした。";
const char* const kNotChanged = "パスワードの変更はしませんでした。";
const char* const kHintFailed = "ヒントの暗号化に失敗しました。別のキーワードを試してください。";

class DocPasswordCommandTest : public DocFileIOFixture {
protected:
    // Sets a password through the command on a document that has none.
    void SetThroughCommand(const std::string& password, const std::string& hint)
    {
        // With a password already set, the command would ask for the current one first, and no
        // prompt is queued here.
        ASSERT_FALSE(doc.GetPasswordState().HasPassword());
        shell.edits.push_back(RecordingDocShell::Edit{password, hint});
        doc.OnSetPassword();
        ASSERT_TRUE(doc.GetPasswordState().HasPassword());
        // Forget what this set-up recorded, so that the caller's checks count only its own
        // command.
        shell.messages.clear();
        shell.askedHints.clear();
        shell.calls.clear();
    }

    size_t EditorsShown() const { return shell.CallsOf("editPassword").size(); }

    std::uint32_t FormatWordOf(const std::string& path)
    {
        // The first four bytes are the format word, least significant byte first. The loop goes
        // from byte 3 down to byte 0, so 04 00 02 00 becomes 0x00020004.
        const std::string bytes = ReadBytes(path);
        EXPECT_GE(bytes.size(), 4u);
        std::uint32_t word = 0;
        for (int i = 3; i >= 0; --i)
            word = (word << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
        return word;
    }
};

// Runs the ways the command can end without effect. An edit is queued even where the editor must
// not appear, so a command that ignored a failed prompt would really change the password and be
// noticed.
TEST_F(DocPasswordCommandTest, EndingsThatChangeNothing)
{
    using Prompt = RecordingDocShell::Prompt;
    using Edit = RecordingDocShell::Edit;
    struct Case {
        const char* name;
        bool hasPassword;
        std::optional<Prompt> prompt; // none: the document has no password to ask for
        std::optional<Edit> edit;     // none: the editor is cancelled
        bool editShown;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"no password, editor cancelled", false, std::nullopt, std::nullopt, true, {kNotSet}},
        {"current password cancelled", true, Prompt{std::nullopt, false}, Edit{"new", ""}, false, {}},
        {"current password wrong", true, Prompt{"wrong", true}, Edit{"new", ""}, false, {kWrong}},
        {"current password right, editor cancelled", true, Prompt{"secret", true}, std::nullopt, true, {kNotChanged}},
        {"hint the file cannot hold", true, Prompt{"secret", true}, Edit{"new", "\xF0\x9F\x98\x80"}, true,
         {kHintFailed}},
        {"hint the file cannot hold, no password before", false, std::nullopt, Edit{"new", "\xF0\x9F\x98\x80"}, true,
         {kHintFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document, and SetThroughCommand insists on starting without a
        // password.
        doc.GetPasswordState() = DocPassword().NoPassword();
        if (c.hasPassword)
            SetThroughCommand("secret", "いつもの");
        if (c.prompt)
            shell.prompts.push_back(*c.prompt);
        shell.edits.push_back(c.edit);
        // Setting the first password marks the document modified; without this reset the check
        // below could not tell whose change it sees.
        doc.SetModifiedFlag(false);
        const DocPasswordState before = doc.GetPasswordState();

        doc.OnSetPassword();

        // The stored hint appears once when there is a password to ask for, and no prompt appears
        // when there is none.
        EXPECT_EQ(shell.askedHints, c.prompt ? std::vector<std::string>{"いつもの"} : std::vector<std::string>{});
        EXPECT_EQ(EditorsShown(), c.editShown ? 1u : 0u);
        EXPECT_EQ(shell.messages, c.messages);
        // The whole state is compared, digest included. Setting even the same password again would
        // draw a new salt and show up here.
        EXPECT_EQ(doc.GetPasswordState(), before);
        EXPECT_FALSE(doc.IsModified());
        // A case that stops at the prompt leaves its edit unused. Left in the queue, it would be
        // taken by the next case's SetThroughCommand.
        shell.prompts.clear();
        shell.edits.clear();
        shell.askedHints.clear();
        shell.calls.clear();
        shell.messages.clear();
    }
}

TEST_F(DocPasswordCommandTest, ASetPasswordIsAskedForOnReopeningAndKeepsItsJapaneseHint)
{
    const std::string path = dir / "school.tavo";
    shell.edits.push_back(RecordingDocShell::Edit{"ひみつ2024", "担任の名前＋年度"});
    doc.SetModifiedFlag(false);
    doc.OnSetPassword();
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPasswordState().method, DocPassword().Words().saltedDigestMethod);
    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_TRUE(DocFileVersion::HasPassword(FormatWordOf(path)));
    // The saving layer gives up its lock before another one opens the same path.
    io.ReleaseLock();

    struct Case {
        const char* entry;
        bool opens;
    };
    // The wrong entry differs only in its last digit. It runs first, which also shows that a
    // refused opening leaves the file usable for the right one.
    for (const Case& c : {Case{"ひみつ2023", false}, Case{"ひみつ2024", true}}) {
        SCOPED_TRACE(c.entry);
        DocFileIO readerIo;
        CTavorinDoc reader;
        reader.SetFileIO(&readerIo);
        shell.askedHints.clear();
        // Assigned, not appended, so that an answer left from the previous pass cannot be used.
        shell.prompts = {{c.entry, true}};
        EXPECT_EQ(reader.OpenDocumentFile(path), c.opens);
        // The hint is shown whether or not the entry turns out to be right.
        EXPECT_EQ(shell.askedHints, std::vector<std::string>{"担任の名前＋年度"});
        if (c.opens) {
            // The reopened document knows its password: changing it asks for this one.
            EXPECT_EQ(reader.GetPasswordState(), doc.GetPasswordState());
            shell.askedHints.clear();
            shell.prompts.push_back({"ひみつ2024", true});
            shell.edits.push_back(std::nullopt);
            reader.OnSetPassword();
            EXPECT_EQ(shell.askedHints, std::vector<std::string>{"担任の名前＋年度"});
            // Messages are not cleared between the passes, so only the last one is compared.
            EXPECT_EQ(shell.messages.back(), kNotChanged);
        }
        // The reader is detached and its lock released before both go out of scope, because the
        // next pass opens the same path. The fixture's document then becomes the active one again,
        // not one about to be destroyed.
        reader.SetFileIO(nullptr);
        readerIo.ReleaseLock();
        SetActiveDoc(&doc);
    }
}

TEST_F(DocPasswordCommandTest, AnEmptyPasswordRemovesPasswordAndHintAndTheFileHasNoBlock)
{
    const std::string path = dir / "school.tavo";
    SetThroughCommand("secret", "ヒント");
    shell.prompts.push_back({"secret", true});
    // A hint entered together with an empty password must be dropped, not stored on its own.
    shell.edits.push_back(RecordingDocShell::Edit{"", "残るはずのないヒント"});
    doc.SetModifiedFlag(false);
    doc.OnSetPassword();
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.GetPasswordState().HasPassword());
    EXPECT_EQ(doc.GetPasswordState().hint, "");
    ASSERT_TRUE(doc.DoSave(path));
    // This is the word in which the reopening test finds the password flag; comparing it whole
    // shows that no such flag is left.
    EXPECT_EQ(FormatWordOf(path), 0x00020004u);

    // And the next change asks for no current password.
    shell.edits.push_back(std::nullopt);
    doc.OnSetPassword();
    // Still only the entry from the removal above: a second prompt would have added another.
    EXPECT_EQ(shell.askedHints, std::vector<std::string>{"ヒント"});
    EXPECT_EQ(shell.messages, std::vector<std::string>{kNotSet});
}

TEST_F(DocPasswordCommandTest, AnOldPlainDigestIsAcceptedAndReplacedByASaltedOne)
{
    const DocPassword password;
    // The state is filled in directly because the command itself only produces salted digests.
    doc.GetPasswordState() = {"古いヒント", password.Words().digestMethod, DocPassword::PlainDigest("昔の合言葉")};
    shell.prompts.push_back({"昔の合言葉", true});
    // The same password and hint are entered again, so the form of the digest is the only thing
    // that can change.
    shell.edits.push_back(RecordingDocShell::Edit{"昔の合言葉", "古いヒント"});
    doc.OnSetPassword();
    EXPECT_TRUE(shell.messages.empty());
    const DocPasswordState& state = doc.GetPasswordState();
    EXPECT_EQ(state.method, password.Words().saltedDigestMethod);
    EXPECT_EQ(state.digest.size(), DocPassword::kSaltedDigestBytes);
    EXPECT_TRUE(password.Verify("昔の合言葉", state.method, state.digest));
}

// A password set under the installation's own words must open under them: the command digests with
// the words of the file layer, not with the built-in ones.
TEST_F(DocPasswordCommandTest, TheCommandDigestsUnderTheWordsTheFilesUse)
{
    // The three words differ from each other, as they must: equal words would make the settings
    // fall back to the built-in ones.
    const std::string settingPath = dir / "TavorinSetting.ini";
    WriteBytes(settingPath,
               "[Password]\nDigestMethodWord=0x1001\nSaltedDigestMethodWord=0x2002\nHintScrambleWord=0x3003\n");
    IniFile settings;
    settings.Load(settingPath);
    shell.SetSettingFiles(nullptr, &settings);

    shell.edits.push_back(RecordingDocShell::Edit{"secret", "hint"});
    doc.OnSetPassword();
    // The salted word from the settings file, not the built-in one.
    EXPECT_EQ(doc.GetPasswordState().method, 0x2002u);
    const std::string path = dir / "school.tavo";
    ASSERT_TRUE(doc.DoSave(path));
    io.ReleaseLock();

    shell.prompts = {{"secret", true}};
    DocFileIO readerIo;
    CTavorinDoc reader;
    reader.SetFileIO(&readerIo);
    EXPECT_TRUE(reader.OpenDocumentFile(path));
    EXPECT_TRUE(shell.messages.empty());
    reader.SetFileIO(nullptr);
    readerIo.ReleaseLock();
    SetActiveDoc(&doc);
    // The shell holds a pointer to the local settings, so it is taken back before they are
    // destroyed.
    shell.SetSettingFiles(nullptr, nullptr);
}

} // namespace
