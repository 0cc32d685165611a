// The tagged sections: unknown tags kept and written back, what cannot be a tag, and the sections
// whose payload this routine reads itself.

#include "ActiveDocumentScope.h"
#include "DocFileFixture.h"

#include "DocFileTags.h"
#include "DocOperations.h"
#include "DocFileVersions.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace docfile;

namespace {

// Takes a small saved document apart at its tagged sections and puts it together again with
// hand-made bytes, so that each test can load a tail of its own design. The fixture splits the
// saved file into a body and a run of sections, and its two builders join these with the bytes
// under test. Tests then load the result into the same document and compare the tags, subjects,
// conditions and warnings it holds, or save it again and compare bytes. The last test needs no
// document and checks the rule for tag bytes directly.
const std::string kCustomCountTag = "CustumDispCountSubjectList";

Bytes TagBytes(const std::string& tag)
{
    return FixtureBytes().Text(tag).Get();
}

// Answers the offset of the first match, or the size of the searched bytes when there is none.
// Callers therefore check for a result below the size before using it.
size_t Find(const Bytes& in, const Bytes& what)
{
    const auto at = std::search(in.begin(), in.end(), what.begin(), what.end());
    return at == in.end() ? in.size() : static_cast<size_t>(at - in.begin());
}

// The body and sections are copied out once in SetUp, so a test may load into the document or
// change it and still build its next file from the same bytes.
class DocFileSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSchool(doc, SchoolSize{.grades = 1, .roomsPerGrade = 2, .subjects = 3, .teachers = 2, .lessonStride = 50});
        // BuildSchool leaves "FutureSection" among the unclaimed tags. Cleared, the saved file
        // ends with the custom count subjects, and only tags a test adds turn up as unclaimed.
        doc.GetUnclaimedTags().clear();
        const Bytes file = SaveDocument(doc);
        // The body ends where the first section of this small school starts.
        const size_t sections = std::min(Find(file, TagBytes("HeaderSubjectRoomCellList_OffsetInfo")),
                                         Find(file, TagBytes("HeaderDayOnlyList")));
        ASSERT_LT(sections, file.size());
        body.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(sections));
        tags.assign(file.begin() + static_cast<std::ptrdiff_t>(sections), file.end());
        // This offset counts from the start of the sections, not of the file.
        customCount = Find(tags, TagBytes(kCustomCountTag));
        ASSERT_LT(customCount, tags.size());
    }

    // The body, the writer's sections up to the custom count subjects, then the given bytes.
    Bytes BeforeCustomCount(const Bytes& more) const
    {
        Bytes file = body;
        file.insert(file.end(), tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(customCount));
        file.insert(file.end(), more.begin(), more.end());
        return file;
    }
    // The added bytes come after a complete custom count section, so a test that loses them still
    // finds the two chosen subjects.
    Bytes WithAllSections(const Bytes& more) const
    {
        Bytes file = body;
        file.insert(file.end(), tags.begin(), tags.end());
        file.insert(file.end(), more.begin(), more.end());
        return file;
    }
    // Keeps the stored order, which is the order of choosing and not that of the subject list: the
    // fixture gives 教科3 before 教科1.
    std::vector<std::string> CustomCountNames()
    {
        std::vector<std::string> names;
        for (const CellPtr& subject : doc.GetCustumDispCountSubjectList())
            names.push_back(subject->GetName());
        return names;
    }

    CTavorinDoc doc;
    // Must stay below the document: it is built from it and has to be destroyed first.
    ActiveDocumentScope active{doc};
    Bytes body;
    Bytes tags;
    size_t customCount = 0;
};

TEST_F(DocFileSections, TheWriterEndsWithTheCustomCountSubjectsThenTheUnclaimedTags)
{
    doc.GetUnclaimedTags() = {"NewerA", "NewerB"};
    const Bytes file = SaveDocument(doc);
    // The count 2 comes first, then the chosen positions 2 and 0, all as decimal texts.
    const Bytes tail = FixtureBytes().Text(kCustomCountTag).Text("2").Text("2").Text("0").Text("NewerA").Text("NewerB").Get();
    ASSERT_GE(file.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.end() - static_cast<std::ptrdiff_t>(tail.size())));
}

TEST_F(DocFileSections, AnUnknownTagIsKeptAndWrittenBackBareAtTheEnd)
{
    const std::vector<std::string> warnings = LoadDocument(doc, WithAllSections(TagBytes("FromANewerWriter")));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(doc.GetUnclaimedTags(), std::vector<std::string>{"FromANewerWriter"});
    const Bytes saved = SaveDocument(doc);
    const Bytes tail = TagBytes("FromANewerWriter");
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), saved.end() - static_cast<std::ptrdiff_t>(tail.size())));
}

// Sections carry no length: a payload after an unknown tag is read as the next tags.
TEST_F(DocFileSections, AnUnknownTagsPayloadIsReadAsTags)
{
    // The last text mixes two single-byte katakana with one double-byte character whose second
    // byte is 0x5C, the backslash in ASCII. It has to come back as one tag of three characters.
    LoadDocument(doc, WithAllSections(FixtureBytes().Text("Unknown").Text("Payload").Text("\xb6\xc5\x95\x5c").Get()));
    EXPECT_EQ(doc.GetUnclaimedTags(), (std::vector<std::string>{"Unknown", "Payload", "ｶﾅ表"}));
}

// What cannot be a tag ends the sections: the document opens with what was read, and says that the
// rest is lost on saving.
TEST_F(DocFileSections, BytesThatCannotBeATagEndTheSectionsWithAWarning)
{
    // The number shows how binary data looks to the tag reader: 12345 is stored as 39 30 00 00, so
    // a length of 57 is followed by a "0" and zero bytes. Fewer than 57 bytes remain in the file,
    // yet a warning is expected, unlike for a plausible tag that is merely cut short.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a number", FixtureBytes().Text("Unknown").U32(12345).Get()},
        {"a control character", FixtureBytes().Text("Unknown").Text("a\tb").Get()},
        {"an empty text", FixtureBytes().Text("Unknown").U8(0).Get()},
        {"a long text", FixtureBytes().Text("Unknown").Text(std::string(65, 'x')).Get()},
        {"a half character", FixtureBytes().Text("Unknown").Text("ab\x82").Get()},
        {"the long length form", FixtureBytes().Text("Unknown").U8(0xFF).U8(3).U8(0).Get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes more = c.bytes;
        // A well-formed section follows the bad bytes. The chosen list staying empty proves that
        // reading stopped there and did not pick up again at the next good tag.
        const Bytes custom = FixtureBytes().Text(kCustomCountTag).Text("1").Text("0").Get();
        more.insert(more.end(), custom.begin(), custom.end());
        const std::vector<std::string> warnings = LoadDocument(doc, BeforeCustomCount(more));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], DocFileTags::UnreadablePartWarning());
        EXPECT_EQ(doc.GetUnclaimedTags(), std::vector<std::string>{"Unknown"});
        EXPECT_TRUE(doc.GetCustumDispCountSubjectList().empty());
        // The conditions stand before the custom count section, so all four were read before the
        // bad bytes.
        EXPECT_EQ(doc.GetWarningConditions().GetCount(), 4u);
    }
}

TEST_F(DocFileSections, TheFileMayEndInsideATag)
{
    Bytes file = WithAllSections(TagBytes("Unfinished"));
    // The length byte still says 10, but only the 7 bytes "Unfinis" follow. The fragment is
    // dropped without a warning and is not kept as an unclaimed tag.
    file.resize(file.size() - 3);
    EXPECT_TRUE(LoadDocument(doc, file).empty());
    EXPECT_TRUE(doc.GetUnclaimedTags().empty());
    EXPECT_EQ(CustomCountNames(), (std::vector<std::string>{"教科3", "教科1"}));
}

// The second copy is a bare tag written back as unclaimed by an older reader.
TEST_F(DocFileSections, TheStandardFieldNamesTagIsReadOnceAndItsRepeatSkipped)
{
    // The repeat has no payload. Reading one after it would swallow "After", which must instead
    // arrive as the next tag.
    LoadDocument(doc, WithAllSections(FixtureBytes().Text("YearScheduleStdNameFld").Text("After").Get()));
    EXPECT_EQ(doc.GetUnclaimedTags(), std::vector<std::string>{"After"});
}

TEST_F(DocFileSections, CustomCountPositionsOutsideTheSubjectListAreSkipped)
{
    // Of the five positions only 1 and 0 exist. The others are passed over one by one, so the 0
    // after them still counts and the order stays 教科2, 教科1.
    const Bytes custom = FixtureBytes()
                             .Text(kCustomCountTag)
                             .Text("5")
                             .Text("1")
                             .Text("4294967295")
                             .Text("999")
                             .Text("-7")
                             .Text("0")
                             .Get();
    LoadDocument(doc, BeforeCustomCount(custom));
    EXPECT_EQ(CustomCountNames(), (std::vector<std::string>{"教科2", "教科1"}));
}

// A chosen subject deleted since stays chosen for its deletion's undo, but the file names only the listed
// ones: what is read back is written the same.
TEST_F(DocFileSections, ADeletedCustomCountSubjectIsNotWritten)
{
    // Compares backwards from both ends; the size check keeps the comparison from running past the
    // start of a shorter file.
    auto endsWith = [](const Bytes& file, const Bytes& tail) {
        return file.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), file.rbegin());
    };
    // Deleting 教科1 at position 0 moves 教科3 from 2 to 1, so the section becomes count 1, position
    // 1. Undo brings back both entries with their old positions.
    ASSERT_TRUE(DocOperations(doc).DelHeaderCells(CellKind::Subject, {0}));
    const Bytes written = SaveDocument(doc);
    EXPECT_TRUE(endsWith(written, FixtureBytes().Text(kCustomCountTag).Text("1").Text("1").Get()));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(endsWith(SaveDocument(doc), FixtureBytes().Text(kCustomCountTag).Text("2").Text("2").Text("0").Get()));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(SaveDocument(doc), written);

    LoadDocument(doc, written);
    EXPECT_EQ(CustomCountNames(), std::vector<std::string>{"教科3"});
    EXPECT_EQ(SaveDocument(doc), written);
}

TEST_F(DocFileSections, AnUnknownWarningConditionKindKeepsTheConditionsBeforeItAndStops)
{
    Bytes file = body;
    const size_t list = Find(tags, TagBytes("WarningConditionList"));
    ASSERT_LT(list, tags.size());
    file.insert(file.end(), tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(list));
    // One condition of kind 2 copied from the document's own list, then a kind this reader lacks.
    doc.GetWarningConditions().SetConditions({doc.GetWarningConditions().GetCondition(1)});
    // Writes a list of one condition to get its record in the writer's own form. The count in
    // front is a length byte and the digit, hence the two bytes dropped below, where a count of
    // "2" takes its place.
    const Bytes one = RecordOf(DocFileVersion::kWritten, [this](SerializeArchive& ar) {
        WriteWarningConditionList(ar, doc.GetWarningConditions().GetConditions());
    });
    FixtureBytes more;
    more.Text("WarningConditionList").Text("2");
    more.Append(Bytes(one.begin() + 2, one.end())); // past the count "1"
    more.Text("9").Text("0").Text("未来の条件");
    // Would choose one subject if it were reached; the empty list at the end shows that the
    // sections stop at the unknown kind.
    more.Append(FixtureBytes().Text(kCustomCountTag).Text("1").Text("0").Get());
    file.insert(file.end(), more.Get().begin(), more.Get().end());

    const std::vector<std::string> warnings = LoadDocument(doc, file);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("(9)"), std::string::npos) << warnings[0];
    ASSERT_EQ(doc.GetWarningConditions().GetCount(), 1u);
    EXPECT_EQ(doc.GetWarningConditions().GetCondition(0)->GetName(), "条件2");
    EXPECT_TRUE(doc.GetCustumDispCountSubjectList().empty());
}

// A correction that finds no subject fails the whole load with an exception, where an unreadable
// tag only gives a warning.
TEST_F(DocFileSections, ASubjectClassCorrectionWithoutItsPairIsError19)
{
    const Bytes section = FixtureBytes()
                              .Text("HeaderSubjectRoomCellList_OffsetInfo")
                              .U32(1)
                              .Text("NoSuchSubject")
                              .Text("")
                              .Text("")
                              .I32(1)
                              .I32(2)
                              .Get();
    try {
        LoadDocument(doc, WithAllSections(section));
        FAIL() << "opened";
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_MESSAGE);
        EXPECT_NE(e.GetMessage().find("時数補正値の読み込みに失敗しました。"), std::string::npos) << e.GetMessage();
    }
}

TEST(DocFileTagBytes, PlausibleTagsArePrintableCp932OfAtMost64Bytes)
{
    // The limit counts bytes, not characters, so 64 passes and 65 fails. The text with a zero byte
    // is built with its length, since a plain literal would end at the zero and leave the
    // plausible "a".
    const struct {
        std::string bytes;
        bool plausible;
    } cases[] = {
        {"HeaderDayOnlyList", true},
        {"\x8c\x8e\x82\x50", true}, // two double-byte characters
        {"\xb6\xc5", true},         // half-width katakana
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"", false},
        {"a\x7f", false},
        {std::string("a\0b", 3), false},
        {"\x82", false},      // a lead byte without its trail
        {"\x82\x20", false},  // a lead byte with a byte that cannot follow it
        {"\xfd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocFileTags::IsPlausibleTagBytes(c.bytes), c.plausible) << c.bytes;
}

} // namespace
