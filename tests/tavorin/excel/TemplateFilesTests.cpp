/*
 * Checks how a user's own copy of a shipped template is made, kept or replaced, and what is
 * recorded about it. The fixture lays out a shipped and a user folder in a scratch folder and
 * hands them to the code in a TemplateContext, along with an in-memory record and a question
 * callback with a fixed answer. WriteBook marks each workbook by revision and first cell, and
 * MarkOf later tells which of the two ended up as the copy. The record's revision is compared with
 * the shipped one, so the tests set both before they resolve a template.
 */
#include "TemplateFiles.h"

#include "../../lib/utils/ScratchFolder.h"
#include "IniFile.h"
#include "ThrowException.h"
#include "WorkbookPackage.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace {

// Must be the template name of report type 2, because GetTemplateFile(2) is expected below to give
// the copy of this file.
const std::string kName = "週報テンプレート";
const std::string kFile = kName + ".xlsx";

// A workbook whose revision and first cell tell which one it is.
void WriteBook(const fs::path& path, const std::string& revision, const std::string& mark)
{
    fs::create_directories(path.parent_path());
    WriteXlsx(path.string(), XlsxBook{{XlsxSheet{"週報", {XlsxCell{"A1", XlsxCell::Kind::Text, mark}}}}, revision});
}

// Gives the mark found in the first sheet's XML, or an empty string when it holds neither, which
// matches no expected value in the table.
std::string MarkOf(const fs::path& path)
{
    const std::string sheet = SheetXml(path.string(), 1);
    for (const char* mark : {"shipped", "user"})
        if (sheet.find(mark) != std::string::npos)
            return mark;
    return "";
}

class TemplateFilesTest : public ::testing::Test {
protected:
    // The context points at the fixture's record and its callback captures the fixture, so it must
    // not be used after the test ends. Without an answer no callback is set.
    TemplateContext Context(std::optional<bool> answer)
    {
        TemplateContext context;
        context.shippedFolder = folder.Path() / "Setting" / "template";
        context.userFolder = folder.Path() / "user" / "template";
        context.record = &record;
        if (answer)
            context.askReplace = [this, answer](const std::string& question) {
                questions.push_back(question);
                return *answer;
            };
        return context;
    }
    fs::path Shipped() const { return folder.Path() / "Setting" / "template" / kFile; }
    fs::path Copy() const { return folder.Path() / "user" / "template" / kFile; }
    std::string Recorded() const { return record.GetString("Template", kFile, "<none>"); }

    ScratchFolder folder;
    IniFile record;
    std::vector<std::string> questions;
};

TEST_F(TemplateFilesTest, TheUsersCopyIsRefreshedOnlyWhenTheShippedTemplateChangedSinceItWasMade)
{
    struct Case {
        const char* what;
        const char* shippedRevision;
        std::optional<std::string> copyRevision; // none: no copy yet
        std::optional<std::string> recorded;     // none: no record
        std::optional<bool> answer;              // none: no question expected
        const char* copyAfter;                   // "shipped" or "user"
        const char* recordAfter;
    };
    // The shipped revision is weighed against the record, not against the copy: a copy at 17 with
    // shipped and record both 3 raises no question. Without a record the question comes even when
    // both files are at 3. Answering No leaves the record as it was, so 3 stays although 4 is
    // shipped.
    const Case cases[] = {
        {"first use copies and records", "3", std::nullopt, std::nullopt, std::nullopt, "shipped", "3"},
        {"shipped raised, Yes", "4", "3", "3", true, "shipped", "4"},
        {"shipped raised, No", "4", "3", "3", false, "user", "3"},
        {"copy saved by the office", "3", "17", "3", std::nullopt, "user", "3"},
        {"no record, Yes", "3", "3", std::nullopt, true, "shipped", "3"},
        {"no record, No", "3", "3", std::nullopt, false, "user", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path() / "user");
        record.SetString("Template", kFile, "");
        questions.clear();
        WriteBook(Shipped(), c.shippedRevision, "shipped");
        if (c.copyRevision)
            WriteBook(Copy(), *c.copyRevision, "user");
        if (c.recorded)
            record.SetString("Template", kFile, *c.recorded);

        // The callback is set even where no question is expected, so an unwanted question is noted
        // in questions and fails the next check. The path is that of the copy whichever answer was
        // given.
        EXPECT_EQ(ResolveTemplateFile(kName, ".xlsx", Context(c.answer.value_or(false))), Copy().string());
        EXPECT_EQ(questions, c.answer ? std::vector<std::string>{TemplateReplaceQuestion(kName)} : std::vector<std::string>{});
        EXPECT_EQ(MarkOf(Copy()), c.copyAfter);
        EXPECT_EQ(Recorded(), c.recordAfter);
    }
}

TEST_F(TemplateFilesTest, AMissingShippedTemplateGivesNoPathAndNoCopy)
{
    EXPECT_EQ(ResolveTemplateFile(kName, ".xlsx", Context(true)), "");
    EXPECT_FALSE(fs::exists(Copy()));
    EXPECT_TRUE(questions.empty());
}

TEST_F(TemplateFilesTest, ACopyOfAReadOnlyShippedTemplateIsTheUsersToChange)
{
    WriteBook(Shipped(), "1", "shipped");
    fs::permissions(Shipped(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(ResolveTemplateFile(kName, ".xlsx", Context(true)), Copy().string());
    EXPECT_NE(fs::status(Copy()).permissions() & fs::perms::owner_write, fs::perms::none);
    // Replacing that copy later works as well.
    WriteBook(Shipped().string() + ".new", "2", "shipped");
    // The shipped file is read-only, so the new revision is written beside it and moved into its
    // place.
    fs::remove(Shipped());
    fs::rename(Shipped().string() + ".new", Shipped());
    EXPECT_EQ(ResolveTemplateFile(kName, ".xlsx", Context(true)), Copy().string());
    EXPECT_EQ(ReadWorkbookRevision(Copy().string()), "2");
}

TEST_F(TemplateFilesTest, ReportTypesNameTheirTemplatesThroughTheInstalledContext)
{
    EXPECT_EQ(GetTemplateName(0), "年間計画表テンプレート");
    EXPECT_EQ(GetTemplateName(6), "クラス教科集計表テンプレート");
    EXPECT_EQ(GetTemplateName(7), "");
    EXPECT_EQ(GetTemplateName(-1), "");

    SetTemplateContext(Context(std::nullopt));
    WriteBook(Shipped(), "1", "shipped");
    EXPECT_EQ(GetTemplateFile(2), Copy().string());
    EXPECT_EQ(GetTemplateFile(7), "");
    // Takes the installed context away before the fixture it points into is destroyed. Only EXPECT
    // checks stand before it, so a mismatch there does not skip it.
    SetTemplateContext(TemplateContext());
    EXPECT_EQ(GetTemplateFile(2), "");
}

TEST_F(TemplateFilesTest, AFailingCopyRaisesTheProgramsException)
{
    WriteBook(Shipped(), "1", "shipped");
    // A folder where the copy should go cannot be replaced by a file.
    fs::create_directories(Copy() / "in-the-way");
    // A record of "0" against the shipped "1" calls for the question, and the Yes leads to the
    // replacement that has to fail. The subfolder keeps the folder in the way from being empty.
    record.SetString("Template", kFile, "0");
    EXPECT_THROW(ResolveTemplateFile(kName, ".xlsx", Context(true)), ThrowException);
}

} // namespace
