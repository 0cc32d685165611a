// The section of the document file that holds the corrections of classes and subjects, built from its
// byte layout.

#include "DocFileIOTestFixture.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "TextCodec.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kClassTag = "MatrixSumRoomSubject2_OffsetInfo";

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
    EXPECT_TRUE(doc.GetCorrections().NoneShown());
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

} // namespace
