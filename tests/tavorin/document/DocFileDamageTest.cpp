// Damaged and hostile files: every one either opens or fails with the program's or the archive's
// error, never anything else (a crash, a sanitizer report, an allocation a size in the file asked for).

#include "ActiveDocumentScope.h"
#include "DocFileFixture.h"

#include "DocFileVersions.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace docfile;

namespace {

// Empty when the bytes opened or failed as a damaged file should; else what went wrong. A password
// is never entered: its digest takes long on purpose, and the block is read before the question.
std::string LoadProblem(CTavorinDoc& doc, const Bytes& bytes)
{
    try {
        LoadDocument(doc, bytes, [](const std::string&, PasswordCheck&) { return false; });
    } catch (const ThrowException&) {
    } catch (const CArchiveException&) {
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

class DocFileDamage : public ::testing::Test {
protected:
    // A few kilobytes holding every kind of block: lists, combined classes, patterns with lessons,
    // both holding places, terms, conditions, corrections, the custom count subjects, an unknown tag.
    Bytes SmallFile(bool password = false)
    {
        BuildSchool(doc, SchoolSize{.periods = 2, .grades = 2, .roomsPerGrade = 1, .subjects = 3, .teachers = 2,
                                    .calendar = false});
        if (password)
            DocPassword().SetPassword(doc.GetPasswordState(), "abc", "hint");
        return SaveDocument(doc);
    }

    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(DocFileDamage, ANewDocumentsFirstAndLastBytes)
{
    doc.ResetContents();
    doc.FinishLoading();
    const Bytes file = SaveDocument(doc);

    FixtureBytes head;
    head.U32(DocFileVersion::kWritten).I32(doc.GetEditLock());
    for (int list = 0; list < 6; ++list) {
        head.U32(0).U32(0); // no cells, no member names
        if (list == 4)
            head.U32(0); // subjects: no subject counts as another
    }
    head.U32(0).U32(0).U32(0); // three empty cell maps
    ASSERT_GE(file.size(), head.Get().size());
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), file.begin()));

    FixtureBytes beforeSections;
    for (int block = 0; block < 4; ++block)
        beforeSections.U32(0).U32(0); // two timetables, two holding places: no rows, no columns
    for (const Date& date : {doc.GetCurrentDate(), doc.GetSumStartDate(), doc.GetSumEndDate()}) {
        const auto time = static_cast<std::uint64_t>(date.GetTime());
        beforeSections.U32(0x8000000A).U32(static_cast<std::uint32_t>(time)).U32(static_cast<std::uint32_t>(time >> 32));
    }
    beforeSections.I32(doc.GetSumPeriodType()).I32(0).U32(0);
    beforeSections.Text("HeaderDayOnlyList");
    const Bytes& middle = beforeSections.Get();
    EXPECT_NE(std::search(file.begin(), file.end(), middle.begin(), middle.end()), file.end());

    const Bytes tail = FixtureBytes().Text("CustumDispCountSubjectList").Text("0").Get();
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.end() - static_cast<std::ptrdiff_t>(tail.size())));
}

TEST_F(DocFileDamage, EveryTruncationFailsCleanly)
{
    for (bool password : {false, true}) {
        const Bytes file = SmallFile(password);
        ASSERT_LT(file.size(), 8u * 1024);
        // With a password only the block in front differs.
        const size_t end = password ? 256 : file.size();
        for (size_t length = 0; length < end; ++length) {
            const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
            const std::string problem = LoadProblem(doc, cut);
            ASSERT_EQ(problem, "") << "cut at " << length << (password ? " with password" : "");
        }
    }
}

// Four bytes of the file in turn replaced by a hostile count: windows that overlap, so that every
// count, length and position of the file is hit, and the bytes after it are read as they now stand.
TEST_F(DocFileDamage, HostileCountsAnywhereFailCleanly)
{
    const Bytes file = SmallFile();
    const struct {
        std::uint32_t value;
        size_t first;
        size_t step;
    } sweeps[] = {{0xFFFFFFFFu, 4, 3}, {0x7FFFFFFFu, 5, 6}, {0x00FFFFFFu, 7, 6}, {0x00010000u, 8, 6}};
    for (const auto& [value, first, step] : sweeps)
        for (size_t at = first; at + 4 <= file.size(); at += step) {
            Bytes damaged = file;
            for (int i = 0; i < 4; ++i)
                damaged[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
            const std::string problem = LoadProblem(doc, damaged);
            ASSERT_EQ(problem, "") << "value " << value << " at " << at;
        }
}

// Inputs that once broke the reader (found by the fuzz target) stay as files.
TEST_F(DocFileDamage, KnownBadFilesFailCleanly)
{
    const std::filesystem::path folder = std::filesystem::path(TAVORIN_TEST_DATA_DIR) / "fuzz-regressions";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with("README"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LoadProblem(doc, bytes), "") << entry.path().filename();
    }
}

} // namespace
