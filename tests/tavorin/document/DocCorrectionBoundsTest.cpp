// Every correction, of a subject, a class and subject or a pair, lies within one bound: the edit door
// refuses one beyond it, one at the bound opens as it was saved, and a file holding one beyond it opens
// with the bound in its place, named in the warning after opening.

#include "CellSum.h"
#include "DocFileIOTestFixture.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "TextUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Where a correction is entered; each case enters one, of the value given, and nothing else.
struct BoundCase {
    const char* name;
    // Enters the value as the plan correction when plan is true and as the actual one otherwise,
    // and returns whether the edit was taken.
    std::function<bool(CTavorinDoc&, std::int32_t, bool plan)> enter;
    // Reads the correction from the document as it stands at the call. Items are looked up afresh
    // each time, because opening a file replaces those known before.
    std::function<CorrectionValues(CTavorinDoc&)> shown;
    // How the warning after opening names the place.
    const char* named;
};

// GoogleTest finds this by the type of its argument and prints the case's name in its output;
// without it the parameter would be shown as raw bytes.
void PrintTo(const BoundCase& c, std::ostream* out)
{
    *out << c.name;
}

// The four bytes of the value as they stand in the file, lowest first: 99999 is 0x0001869F and
// gives 9F 86 01 00, while -99999 gives 61 79 FE FF. The shift is made on the unsigned value so
// that negative ones yield their two's complement bytes.
std::string Int32Bytes(std::int32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
    return bytes;
}

class CorrectionBoundInTheFile : public DocFileIOFixture, public ::testing::WithParamInterface<BoundCase> {
protected:
    void SetUp() override
    {
        DocFileIOFixture::SetUp();
        Rebuild();
    }
    // Kept apart from SetUp because the test starts each of its rounds from a new school. The
    // weekly summary is updated at the end, since the pair case enters its correction there.
    void Rebuild()
    {
        doc.ResetContents();
        BuildSchool(doc, TwoClassShape());
        doc.GetSummary<MatrixSumSubjectRoomWeek>()->Update();
    }
};

TEST_P(CorrectionBoundInTheFile, OneBeyondTheBoundOpensAsTheBoundAndIsNamed)
{
    for (const bool plan : {false, true})
        for (const std::int32_t bound : {kMaxCorrection, -kMaxCorrection}) {
            SCOPED_TRACE(FormatStr("%s %d", plan ? "plan" : "actual", bound));
            // Drops the correction of the round before, so that the file holds the one value
            // entered next and its bytes can be found without doubt.
            Rebuild();
            ASSERT_TRUE(GetParam().enter(doc, bound, plan));
            const std::string path = dir / "school.tavo";
            doc.SetModifiedFlag(true);
            ASSERT_TRUE(doc.DoSave(path));

            // At the bound it reads back, without a word.
            ASSERT_TRUE(doc.OpenDocumentFile(path));
            const CorrectionValues shown = GetParam().shown(doc);
            EXPECT_EQ(plan ? shown.plan : shown.curr, bound);
            EXPECT_TRUE(shell.messages.empty());

            // Beyond it, by one or as far as the file can hold, the rest of the year opens and the place
            // shows the bound.
            const std::string saved = ReadBytes(path);
            const std::string at = Int32Bytes(bound);
            // The place of the correction in the file is found by its bytes, not by knowledge of
            // the layout. They must occur exactly once; with a second match the test might patch
            // some other number.
            const size_t found = saved.find(at);
            ASSERT_NE(found, std::string::npos);
            ASSERT_EQ(saved.find(at, found + 1), std::string::npos);
            const std::int32_t far = bound > 0 ? std::numeric_limits<std::int32_t>::max()
                                               : std::numeric_limits<std::int32_t>::min();
            // One step past the bound, such as 100000 for 99999, catches a comparison that is off
            // by one; the extreme of the 32-bit range catches arithmetic that overflows.
            for (const std::int32_t beyond : {bound > 0 ? bound + 1 : bound - 1, far}) {
                std::string bytes = saved;
                // Each round patches a copy of the file as saved, and replaces four bytes by four,
                // so everything after the correction keeps its place.
                bytes.replace(found, 4, Int32Bytes(beyond));
                WriteBytes(path, bytes);
                shell.messages.clear();
                ASSERT_TRUE(doc.OpenDocumentFile(path)) << beyond;
                EXPECT_EQ(doc.GetMasterCount(CellKind::Room), 2);
                const CorrectionValues clamped = GetParam().shown(doc);
                EXPECT_EQ(plan ? clamped.plan : clamped.curr, bound);
                ASSERT_EQ(shell.messages.size(), 1u);
                EXPECT_EQ(shell.messages.front(),
                          "範囲(-99999から99999まで)を超える補正値を、範囲の端の値にして読み込みました。(" +
                              std::string(GetParam().named) + ")");
            }
            // The last warning would otherwise still be there when the next round checks that a
            // value at the bound opens without a message.
            shell.messages.clear();
        }
}

// On the class-by-subject summary the column is the subject and the row the class. Both are looked
// up by name in the document given.
CPoint ClassPlace(CTavorinDoc& d)
{
    return CPoint(d.GetSubjectList()->IndexOfName("B"), d.GetRoomList()->IndexOfName("1-2"));
}

// Each entered as its dialog enters it.
const BoundCase kBoundCases[] = {
    {"Subject",
     [](CTavorinDoc& d, std::int32_t value, bool plan) {
         const int at = d.GetSubjectList()->IndexOfName("B");
         // The value is set on a clone and handed in through the edit. Writing to the listed
         // subject itself would go round the check being tested.
         CellPtr subject = d.GetSubjectList()->GetCells()[static_cast<size_t>(at)]->Clone();
         auto& corrected = static_cast<CellSubject2&>(*subject);
         (plan ? corrected.m_planOffset : corrected.m_currOffset) = value;
         return DocOperations(d).SetHeaderCells({at}, {subject});
     },
     [](CTavorinDoc& d) {
         const auto& subject = static_cast<const CellSubject2&>(*Master(d, CellKind::Subject, "B"));
         return CorrectionValues{subject.m_currOffset, subject.m_planOffset};
     },
     "教科「B」"},
    {"ClassAndSubject",
     [](CTavorinDoc& d, std::int32_t value, bool plan) {
         // Only the count under test gets the value and the other is 0, which keeps the bytes
         // searched for in the file single.
         return CorrectClassOnSummary(d, "1-2", "B", plan ? 0 : value, plan ? value : 0);
     },
     [](CTavorinDoc& d) { return d.GetSummary<MatrixSumRoomSubject2>()->CorrectionAt(ClassPlace(d)); },
     "「B-1-2」"},
    {"Pair",
     [](CTavorinDoc& d, std::int32_t value, bool plan) {
         return CorrectPairOnWeeklySummary(d, "B", "1-2", "T2", plan ? 0 : value, plan ? value : 0);
     },
     [](CTavorinDoc& d) {
         return d.GetCorrections().OfPair(Master(d, CellKind::Teacher, "T2").get(), Master(d, CellKind::Room, "1-2").get(),
                                          Master(d, CellKind::Subject, "B").get());
     },
     "「B-1-2-T2」"},
};

INSTANTIATE_TEST_SUITE_P(Corrections, CorrectionBoundInTheFile, ::testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The edit door takes no correction beyond the bound, of a subject changed or added as of a place.
class CorrectionBoundAtTheDoor : public DocFileIOFixture {
protected:
    void SetUp() override
    {
        DocFileIOFixture::SetUp();
        doc.ResetContents();
        BuildSchool(doc, TwoClassShape());
        // Building the school may leave steps behind. With the history emptied, a count of 0 later
        // means that the refused edits recorded none.
        doc.GetCommandManager().Clear();
    }
};

TEST_F(CorrectionBoundAtTheDoor, RefusesASubjectCorrectionBeyondTheBound)
{
    // The lowest 32-bit value has no positive counterpart, so a check that compared the magnitude
    // alone could let it through.
    const std::int32_t beyond[] = {kMaxCorrection + 1, -kMaxCorrection - 1, std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()};
    for (const std::int32_t value : beyond)
        for (const bool plan : {false, true}) {
            SCOPED_TRACE(FormatStr("%s %d", plan ? "plan" : "actual", value));
            const int at = doc.GetSubjectList()->IndexOfName("B");
            CellPtr changed = doc.GetSubjectList()->GetCells()[static_cast<size_t>(at)]->Clone();
            (plan ? static_cast<CellSubject2&>(*changed).m_planOffset : static_cast<CellSubject2&>(*changed).m_currOffset) =
                value;
            EXPECT_FALSE(DocOperations(doc).SetHeaderCells({at}, {changed}));
            // Adding is tried beside changing, as the two come in by different calls and each must
            // refuse the value. The name C is new to the school, so finding no such subject below
            // shows that nothing was added.
            auto added = std::make_shared<CellSubject2>("C", "", true, false, true, true, false, false, false, 0);
            (plan ? added->m_planOffset : added->m_currOffset) = value;
            EXPECT_FALSE(DocOperations(doc).AddHeaderCell(-1, added));

            // Looked up again from the list: both counts must still be 0, not the refused value
            // and not the bound. Unlike opening a file, an edit does not pull the value back into
            // range.
            const auto& kept = static_cast<const CellSubject2&>(*Master(doc, CellKind::Subject, "B"));
            EXPECT_EQ(kept.m_currOffset, 0);
            EXPECT_EQ(kept.m_planOffset, 0);
            EXPECT_FALSE(Master(doc, CellKind::Subject, "C"));
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
        }
    // At the bound both are taken.
    const int at = doc.GetSubjectList()->IndexOfName("B");
    CellPtr changed = doc.GetSubjectList()->GetCells()[static_cast<size_t>(at)]->Clone();
    static_cast<CellSubject2&>(*changed).m_currOffset = -kMaxCorrection;
    EXPECT_TRUE(DocOperations(doc).SetHeaderCells({at}, {changed}));
    auto added = std::make_shared<CellSubject2>("C", "", true, false, true, true, false, false, false, 0);
    added->m_planOffset = kMaxCorrection;
    EXPECT_TRUE(DocOperations(doc).AddHeaderCell(-1, added));
}

TEST_F(CorrectionBoundAtTheDoor, RefusesAPlaceCorrectionBeyondTheBoundAndEntersNoneOfTheEdit)
{
    const CorrectionPlace classPlace =
        CorrectionPlace::OfClass(Master(doc, CellKind::Room, "1-1"), Master(doc, CellKind::Subject, "A"));
    const CorrectionPlace pairPlace = CorrectionPlace::OfPair(
        Master(doc, CellKind::Teacher, "T1"), Master(doc, CellKind::Room, "1-1"), Master(doc, CellKind::Subject, "A"));
    // The first entry is within the bound and only the plan value of the second is beyond it. The
    // edit is taken whole or not at all, so the valid class correction must not be entered either.
    EXPECT_FALSE(DocOperations(doc).SetCorrections(
        {{classPlace, CorrectionValues{1, 1}}, {pairPlace, CorrectionValues{0, kMaxCorrection + 1}}}));
    EXPECT_EQ(doc.GetCorrections().OfClass(classPlace.room.get(), classPlace.subject.get()), CorrectionValues());
    EXPECT_TRUE(doc.GetCorrections().NoEntryShown());
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
}

} // namespace
