// The sections of the document file that hold the corrections below a subject's own: the classes', the
// listed pairs' and those of pairs that nothing lists now, built from their byte layouts.

#include "DocFileIOTestFixture.h"
#include "DocFileTags.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "TextCodec.h"
#include "TextUtils.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kClassTag = "MatrixSumRoomSubject2_OffsetInfo";
const char* const kPairTag = "HeaderSubjectRoomCellList_OffsetInfo";
const char* const kUnlistedTag = "SubjectRoomCorrectionsUnlisted";

void PutText(Bytes& bytes, const std::string& cp932)
{
    bytes.push_back(static_cast<std::uint8_t>(cp932.size()));
    bytes.insert(bytes.end(), cp932.begin(), cp932.end());
}

void PutInt(Bytes& bytes, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
}

void PutPairEntry(Bytes& bytes, const std::string& subject, const std::string& room, const std::string& teacher,
                  std::int32_t curr, std::int32_t plan)
{
    PutText(bytes, subject);
    PutText(bytes, room);
    PutText(bytes, teacher);
    PutInt(bytes, curr);
    PutInt(bytes, plan);
}

// A record as texts a reader that does not know its tag keeps: a decimal count, then texts of at most
// 64 hexadecimal digits.
Bytes AsTagTexts(const Bytes& record)
{
    std::vector<std::string> texts;
    for (std::uint8_t byte : record) {
        if (texts.empty() || texts.back().size() == 64)
            texts.emplace_back();
        texts.back() += FormatStr("%02X", byte);
    }
    Bytes out;
    PutText(out, std::to_string(texts.size()));
    for (const std::string& text : texts)
        PutText(out, text);
    return out;
}

// One grade 1年 with classes 1-1 and 1-2, subjects A and B; T1 is in charge of A, T2 of nothing.
class CorrectionSections : public DocFileIOFixture {
protected:
    void SetUp() override
    {
        DocFileIOFixture::SetUp();
        Build(doc);
    }
    static void Build(CTavorinDoc& d)
    {
        d.ResetContents();
        SchoolShape shape = TwoClassShape();
        shape.teacherSubjects = {{"A"}, {}};
        BuildSchool(d, shape);
        d.GetCommandManager().Clear();
    }
    static Bytes Written(CTavorinDoc& d, void (DocSerialize::*write)(SerializeArchive&))
    {
        CArchive out(CArchive::store);
        SerializeArchive ar(out, DocFormat::kCurrent);
        (DocSerialize(d).*write)(ar);
        return out.GetData();
    }
    CorrectionPlace Pair(const std::string& teacher, const std::string& room, const std::string& subject)
    {
        return CorrectionPlace::OfPair(Master(doc, CellKind::Teacher, teacher), Master(doc, CellKind::Room, room),
                                       Master(doc, CellKind::Subject, subject));
    }
    CorrectionValues ShownPair(CTavorinDoc& d, const std::string& teacher, const std::string& room,
                               const std::string& subject)
    {
        return d.GetCorrections().OfPair(Master(d, CellKind::Teacher, teacher).get(), Master(d, CellKind::Room, room).get(),
                                         Master(d, CellKind::Subject, subject).get());
    }
};

// ---- the classes' section ----

TEST_F(CorrectionSections, NoClassSectionIsWrittenWithoutCorrections)
{
    EXPECT_TRUE(Written(doc, &DocSerialize::WriteRoomSubjectOffsetInfo).empty());
}

TEST_F(CorrectionSections, TheClassSectionHoldsTagCountAndEntriesByteForByte)
{
    ASSERT_TRUE(CorrectClassOnSummary(doc, "1-2", "B", 2, -1));
    Bytes expected;
    PutText(expected, kClassTag);
    PutInt(expected, 1);
    PutText(expected, "B");
    PutText(expected, "1-2");
    PutInt(expected, 2);
    PutInt(expected, -1);
    EXPECT_EQ(Written(doc, &DocSerialize::WriteRoomSubjectOffsetInfo), expected);
}

TEST_F(CorrectionSections, TheClassSectionReadsBackIntoTheSamePlacesWithoutAnUndoStep)
{
    ASSERT_TRUE(CorrectClassOnSummary(doc, "1-1", "A", 3, 0));
    ASSERT_TRUE(CorrectClassOnSummary(doc, "1-2", "B", 0, -4));
    const Bytes bytes = Written(doc, &DocSerialize::WriteRoomSubjectOffsetInfo);

    CTavorinDoc other;
    SetActiveDoc(&other);
    Build(other);
    CArchive in(CArchive::load, bytes);
    SerializeArchive ar(in, DocFormat::kCurrent);
    DocSerialize reader(other);
    EXPECT_FALSE(reader.ReadRoomSubjectOffsetInfo("OtherTag", ar));
    ASSERT_EQ(ar.ReadString(), kClassTag);
    EXPECT_TRUE(reader.ReadRoomSubjectOffsetInfo(kClassTag, ar));
    const auto shown = [&](const char* room, const char* subject) {
        return other.GetCorrections().OfClass(Master(other, CellKind::Room, room).get(),
                                              Master(other, CellKind::Subject, subject).get());
    };
    EXPECT_EQ(shown("1-1", "A"), (CorrectionValues{3, 0}));
    EXPECT_EQ(shown("1-2", "B"), (CorrectionValues{0, -4}));
    EXPECT_EQ(shown("1-2", "A"), CorrectionValues());
    EXPECT_EQ(other.GetCommandManager().GetCount(), 0u);
    other.ClearAll();
    SetActiveDoc(&doc);
}

TEST_F(CorrectionSections, AnEmptyClassSectionLoadsNothing)
{
    Bytes bytes;
    PutInt(bytes, 0);
    CArchive in(CArchive::load, bytes);
    SerializeArchive ar(in, DocFormat::kCurrent);
    EXPECT_TRUE(DocSerialize(doc).ReadRoomSubjectOffsetInfo(kClassTag, ar));
    EXPECT_EQ(ar.BytesLeft(), 0u);
    EXPECT_TRUE(doc.GetCorrections().NoEntryShown());
}

TEST_F(CorrectionSections, AnUnknownSubjectOrClassInTheClassSectionFailsTheLoadNamingBoth)
{
    struct Row {
        const char* subject;
        const char* room;
    };
    for (const Row& row : {Row{"理科", "1-1"}, Row{"A", "3-9"}}) {
        Bytes bytes;
        PutInt(bytes, 1);
        PutText(bytes, TextCodec::Utf8ToCp932(row.subject).text);
        PutText(bytes, row.room);
        PutInt(bytes, 1);
        PutInt(bytes, 1);
        CArchive in(CArchive::load, bytes);
        SerializeArchive ar(in, DocFormat::kCurrent);
        try {
            DocSerialize(doc).ReadRoomSubjectOffsetInfo(kClassTag, ar);
            ADD_FAILURE() << "no failure for " << row.subject << "-" << row.room;
        } catch (const ThrowException& e) {
            EXPECT_EQ(e.GetErrType(), ERRTYPE_MESSAGE);
            const std::string text = std::string("時数補正値の読み込みに失敗しました。") + row.subject + "-" + row.room;
            const std::string& message = e.GetMessage();
            EXPECT_TRUE(message.size() >= text.size() && message.compare(message.size() - text.size(), text.size(), text) == 0)
                << message;
        }
    }
}

TEST_F(CorrectionSections, AClassSectionCountBeyondTheBytesLeftIsAReadError)
{
    Bytes bytes;
    PutInt(bytes, 1000000);
    CArchive in(CArchive::load, bytes);
    SerializeArchive ar(in, DocFormat::kCurrent);
    EXPECT_THROW(DocSerialize(doc).ReadRoomSubjectOffsetInfo(kClassTag, ar), CArchiveException);
}

// ---- pairs that nothing lists ----

// T1's pair of 1-1 B is in no lesson and not among T1's subjects: the pair section, whose every entry a
// reader finds in the pair list it builds, leaves it out, and the section of its own holds it as texts
// that read as tags.
TEST_F(CorrectionSections, AnUnlistedPairIsWrittenApartAsTextsThatReadAsTags)
{
    doc.PutCorrection(Pair("T1", "1-1", "A"), CorrectionValues{1, 2});
    doc.PutCorrection(Pair("T1", "1-1", "B"), CorrectionValues{-3, 4});
    Bytes listed;
    PutText(listed, kPairTag);
    PutInt(listed, 1);
    PutPairEntry(listed, "A", "1-1", "T1", 1, 2);
    EXPECT_EQ(Written(doc, &DocSerialize::WriteSubjectRoomOffsetInfo), listed);

    Bytes record;
    PutInt(record, 1);
    PutPairEntry(record, "B", "1-1", "T1", -3, 4);
    Bytes expected;
    PutText(expected, kUnlistedTag);
    const Bytes texts = AsTagTexts(record);
    expected.insert(expected.end(), texts.begin(), texts.end());
    const Bytes written = Written(doc, &DocSerialize::WriteUnlistedPairCorrections);
    EXPECT_EQ(written, expected);

    // Read as a reader that knows no such section reads it: tag after tag, to the end.
    CArchive in(CArchive::load, written);
    SerializeArchive ar(in, DocFormat::kCurrent);
    int tags = 0;
    std::string tag;
    while (DocFileTags::ReadTag(ar, tag) == DocFileTags::TagRead::Tag)
        ++tags;
    EXPECT_EQ(ar.BytesLeft(), 0u);
    EXPECT_GE(tags, 3);
}

// A reader that kept the section as tags may have saved the file after one of its items went: that
// entry is dropped and named, and one beyond the bound is read as the bound and named.
TEST_F(CorrectionSections, AnUnlistedPairOfItemsGoneIsDroppedAndOneBeyondTheBoundIsReadAsTheBound)
{
    Bytes record;
    PutInt(record, 3);
    PutPairEntry(record, "B", "1-1", "T9", 5, 5);
    PutPairEntry(record, "B", "1-2", "T1", 100000, -7);
    PutPairEntry(record, "B", "", "T2", 0, -2147483647 - 1);
    CArchive in(CArchive::load, AsTagTexts(record));
    SerializeArchive ar(in, DocFormat::kCurrent);
    EXPECT_TRUE(DocSerialize(doc).ReadUnlistedPairCorrections(kUnlistedTag, ar));
    EXPECT_EQ(ar.BytesLeft(), 0u);

    EXPECT_EQ(ShownPair(doc, "T1", "1-2", "B"), (CorrectionValues{kMaxCorrection, -7}));
    EXPECT_EQ(doc.GetCorrections().OfPair(Master(doc, CellKind::Teacher, "T2").get(), nullptr,
                                          Master(doc, CellKind::Subject, "B").get()),
              (CorrectionValues{0, -kMaxCorrection}));
    EXPECT_EQ(ar.warnings, std::vector<std::string>{"先生・クラス・教科が見つからないため、補正値を読み込みませんでした。(「B-1-1-T9」)"});
    EXPECT_EQ(ar.clampedCorrections, (std::vector<std::string>{"「B-1-2-T1」", "「B-T2」"}));
}

// The pair section read before it names the pair too (a reader that lists the pair again saved its
// own value there): that value stands.
TEST_F(CorrectionSections, AnUnlistedEntryDoesNotReplaceThePairSectionsOwn)
{
    doc.PutCorrection(Pair("T1", "1-1", "A"), CorrectionValues{1, 2});
    Bytes record;
    PutInt(record, 1);
    PutPairEntry(record, "A", "1-1", "T1", 9, 9);
    CArchive in(CArchive::load, AsTagTexts(record));
    SerializeArchive ar(in, DocFormat::kCurrent);
    EXPECT_TRUE(DocSerialize(doc).ReadUnlistedPairCorrections(kUnlistedTag, ar));
    EXPECT_EQ(ShownPair(doc, "T1", "1-1", "A"), (CorrectionValues{1, 2}));
}

// Damage inside the section keeps the entries read before it, is named in the warning after opening,
// and leaves the rest of the file to be read.
struct UnlistedDamage {
    const char* name;
    std::function<Bytes()> section; // the section's payload
    CorrectionValues kept;          // what T1's pair of 1-1 B, the first entry, shows
    unsigned from;                  // the entry the reading stopped at
};

class UnlistedSectionDamage : public CorrectionSections, public ::testing::WithParamInterface<UnlistedDamage> {};

TEST_P(UnlistedSectionDamage, KeepsWhatCameBeforeAndIsNamed)
{
    Bytes bytes = GetParam().section();
    const Bytes after = {2, 'O', 'K'};
    bytes.insert(bytes.end(), after.begin(), after.end());
    CArchive in(CArchive::load, bytes);
    SerializeArchive ar(in, DocFormat::kCurrent);
    EXPECT_TRUE(DocSerialize(doc).ReadUnlistedPairCorrections(kUnlistedTag, ar));
    EXPECT_EQ(ar.ReadString(), "OK");
    EXPECT_EQ(ShownPair(doc, "T1", "1-1", "B"), GetParam().kept);
    EXPECT_EQ(ar.warnings, std::vector<std::string>{FormatStr(
                               "一覧にない組み合わせの時数補正値の記録が壊れているため、%u件目から後を読み込めませんでした。",
                               GetParam().from)});
}

Bytes UnlistedRecord(std::uint32_t count, int entries)
{
    Bytes record;
    PutInt(record, static_cast<std::int32_t>(count));
    for (int i = 0; i < entries; ++i)
        PutPairEntry(record, "B", i == 0 ? "1-1" : "1-2", "T1", 1, 2);
    return record;
}

const UnlistedDamage kUnlistedDamage[] = {
    {"NotDigits",
     [] {
         Bytes bytes;
         PutText(bytes, "1");
         PutText(bytes, "01000000XY");
         return bytes;
     },
     {}, 1},
    {"NoEntries", [] { return AsTagTexts(UnlistedRecord(0, 0)); }, {}, 1},
    {"CountOneShort", [] { return AsTagTexts(UnlistedRecord(1, 2)); }, {1, 2}, 2},
    {"CountBeyondTheBytes", [] { return AsTagTexts(UnlistedRecord(1000, 2)); }, {}, 1},
    {"EntryCut",
     [] {
         Bytes record = UnlistedRecord(2, 2);
         record.resize(record.size() - 3);
         return AsTagTexts(record);
     },
     {1, 2}, 2},
};

INSTANTIATE_TEST_SUITE_P(Corrections, UnlistedSectionDamage, ::testing::ValuesIn(kUnlistedDamage),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
