/*
 * Checks how warning conditions are created, normalised, written to an archive and read back.
 * WriteList and Texts turn conditions into the texts of their records, while Bytes and ReadList go
 * the other way, so a test can compare a record field by field or feed in one that it composed by
 * hand. Further tests cover lists that cannot be read to the end, and conditions whose named cells
 * are missing, deleted, restored or renamed. FillSchool supplies the master cells that these names
 * refer to.
 */
#include "Archive.h"
#include "WarningConditionKinds.h"
#include "WarningConditionTestDoc.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace wtest;

namespace {

// The period count comes before AddWeekSlots, which reads it: Monday alone then gives six slots,
// matching the six-column rows used below. X is added first, so it has index 0 in the subject
// list.
void FillSchool(TestDoc& doc)
{
    doc.periods = 6;
    for (const char* s : {"X", "Y"})
        doc.AddSubject(s);
    doc.AddGrade("G1");
    doc.AddRoom("1A", "G1");
    doc.AddRoom("1B", "G1");
    for (const char* t : {"T0", "T1"})
        doc.AddTeacher(t);
    doc.AddWeekSlots({1});
}

std::vector<std::uint8_t> WriteList(const std::vector<WarningConditionPtr>& conditions)
{
    CArchive out(CArchive::store);
    SerializeArchive ar(out, DocFormat::kCurrent);
    WriteWarningConditionList(ar, conditions);
    return out.GetData();
}

// Every field of the records is a text: the bytes as the texts they hold.
std::vector<std::string> Texts(const std::vector<std::uint8_t>& bytes)
{
    CArchive in(CArchive::load, bytes);
    std::vector<std::string> texts;
    while (in.BytesLeft() > 0)
        texts.push_back(in.ReadString());
    return texts;
}

// The inverse of Texts. It lets a test compose records by hand, including ones with an unknown
// kind or selector.
std::vector<std::uint8_t> Bytes(const std::vector<std::string>& texts)
{
    CArchive out(CArchive::store);
    for (const std::string& t : texts)
        out.WriteString(t);
    return out.GetData();
}

// When complete is false the list ended early, and conditions holds those read up to that point.
struct ReadResult {
    bool complete;
    std::vector<WarningConditionPtr> conditions;
    std::vector<std::string> warnings;
};

// The warnings are copied out because the archive ends with this call. An exception from the
// archive passes through to the caller.
ReadResult ReadList(TestDoc& doc, const std::vector<std::uint8_t>& bytes)
{
    CArchive in(CArchive::load, bytes);
    SerializeArchive ar(in, DocFormat::kCurrent);
    ReadResult r;
    r.complete = ReadWarningConditionList(ar, &doc, r.conditions);
    r.warnings = ar.warnings;
    return r;
}

// The common fields of a record with the defaults of a new condition in a six-period document.
std::vector<std::string> CommonTexts(const std::string& kind, const std::string& name)
{
    // In order: kind, a zero, name, mask, day count and days, period count and periods, show flag,
    // draw type and color. The mask has the days in its upper half and the periods in its lower
    // half: days 1 to 7 set bits 17 to 23 (0x00FE), periods 0 to 5 set bits 0 to 5 (0x003F).
    return {kind, "0", name, std::to_string(0x00FE003F), "7", "1", "2", "3", "4", "5", "6", "7",
            "6",  "0", "1",  "2", "3", "4", "5", "1", "2", "0"};
}

TEST(WarningConditionRecordTest, NewConditionsTakeTheirKindsDefaults)
{
    struct Expected {
        int kind;
        const char* name;
        ColorRef color;
        std::int32_t drawType;
    };
    const Expected table[] = {
        {1, "隣接警告", RgbColor(200, 0, 200), 16},
        {2, "回数警告", RgbColor(255, 0, 128), 8},
        {3, "同時コマ数警告", RgbColor(215, 215, 0), 16},
        {4, "特定コマ警告", RgbColor(0, 128, 64), 2},
    };
    TestDoc doc;
    FillSchool(doc);
    for (const Expected& e : table) {
        SCOPED_TRACE(e.kind);
        WarningConditionPtr c = CreateWarningCondition(&doc, e.kind);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetType(), e.kind);
        EXPECT_EQ(c->GetName(), e.name);
        EXPECT_EQ(c->GetColor(), e.color);
        EXPECT_EQ(c->GetDrawType(), e.drawType);
        EXPECT_TRUE(c->IsShow());
        EXPECT_EQ(c->GetDays(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(c->GetPeriods(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(c->GetMask(), 0x00FE003Fu);
        // The adjoining kind's periods start pairs, so the last period cannot be one.
        c->SetPeriods({});
        // An empty list is refilled, not stored as empty. Kind 1 gets periods 0 to 4, so the low
        // half of its mask is 0x001F, although it was created with all six; the other kinds get 0
        // to 5, which is 0x003F.
        const bool adjoin = e.kind == 1;
        EXPECT_EQ(c->GetPeriods().size(), adjoin ? 5u : 6u);
        EXPECT_EQ(c->GetMask(), adjoin ? 0x00FE001Fu : 0x00FE003Fu);
    }
    // Kinds run from 1 to 4; a number on either side of that range gives a null pointer.
    EXPECT_FALSE(CreateWarningCondition(&doc, 0));
    EXPECT_FALSE(CreateWarningCondition(&doc, 5));
}

TEST(WarningConditionRecordTest, DaysArePutInOrderAndMaskFollows)
{
    TestDoc doc;
    WarningConditionPinpoint c(&doc);
    // Days are sorted and duplicates dropped: 5, 1, 5 becomes 1, 5.
    c.SetDays({5, 1, 5});
    EXPECT_EQ(c.GetDays(), (std::vector<std::int32_t>{1, 5}));
    c.SetPeriods({5, 0, 1, 2, 3, 4});
    c.SetDays({1, 2, 3, 4, 5});
    // Days 1 to 5 set bits 17 to 21, which is 0x003E in the upper half. Periods 0 to 5 give
    // 0x003F, whatever order they were passed in.
    EXPECT_EQ(c.GetMask(), 0x003E003Fu);
    c.SetDays({});
    EXPECT_EQ(c.GetDays().size(), 7u);
    // Called directly with two empty lists, the mask function sets all 32 bits instead of
    // returning zero.
    EXPECT_EQ(ComputeConditionMask({}, {}), 0xFFFFFFFFu);
}

TEST(WarningConditionRecordTest, SameHourRecordTexts)
{
    TestDoc doc;
    FillSchool(doc);
    auto c = std::make_shared<WarningConditionSameHour>(&doc);
    c->SetName("同時");
    // Passed in reverse to show that the record holds the sorted order, 1 then 2.
    c->SetDays({2, 1});
    c->SetPeriods({0});
    c->SetShow(false);
    c->SetDrawType(4);
    c->SetColor(RgbColor(1, 2, 3));
    c->m_ignoreSubject = true;
    c->m_ignoreClass = true;
    c->m_selector = WarningConditionSameHour::SEL_GRADE;
    c->m_limit = 2;
    c->m_subjects = Refs(doc, CellKind::Subject, {"X"});
    c->m_targets = Refs(doc, CellKind::YearType, {"G1"});
    // The leading 1 is the number of conditions. Days 1 and 2 with period 0 give the mask
    // 0x00060001, and the color has red in its lowest byte, so (1, 2, 3) becomes 0x030201. After
    // the common fields come the selector, the two ignore flags, the limit, and then the subjects
    // and targets, each list preceded by its count.
    EXPECT_EQ(Texts(WriteList({c})),
              (std::vector<std::string>{"1", "3", "0", "同時", std::to_string(0x00060001), "2", "1", "2", "1", "0",
                                        "0", "4", std::to_string(0x030201), "2", "1", "1", "2", "1", "X", "1",
                                        "G1"}));
}

TEST(WarningConditionRecordTest, EveryKindReadsBackTheSame)
{
    TestDoc doc;
    FillSchool(doc);
    auto adjoin = std::make_shared<WarningConditionAdjoin>(&doc);
    // The two filters differ on purpose: the first sets a target kind and names a grade, the
    // second keeps the default kind and names a class. If the reader mixed them up, the comparison
    // would fail.
    adjoin->m_direction = 1;
    adjoin->m_filter1.m_subjects = Refs(doc, CellKind::Subject, {"X", "Y"});
    adjoin->m_filter1.m_targetKind = 1;
    adjoin->m_filter1.m_targets = Refs(doc, CellKind::YearType, {"G1"});
    adjoin->m_filter2.m_subjects = Refs(doc, CellKind::Subject, {"Y"});
    adjoin->m_filter2.m_targets = Refs(doc, CellKind::Room, {"1B"});
    adjoin->m_filter2.m_teachers = Refs(doc, CellKind::Teacher, {"T1"});
    auto maxNum = std::make_shared<WarningConditionMaxNum>(&doc);
    maxNum->m_selector = WarningConditionMaxNum::SEL_CLASS;
    maxNum->m_targets = Refs(doc, CellKind::Room, {"1A", "1B"});
    maxNum->m_subjects = Refs(doc, CellKind::Subject, {"Y"});
    maxNum->m_anySubject = true;
    maxNum->m_countMode = WarningConditionMaxNum::MODE_WEEK_SUM;
    maxNum->m_threshold = 12;
    maxNum->SetDays({1, 3});
    auto sameHour = std::make_shared<WarningConditionSameHour>(&doc);
    sameHour->m_subjects = Refs(doc, CellKind::Subject, {"X"});
    sameHour->m_ignoreClass = true;
    sameHour->m_limit = 3;
    auto pinpoint = std::make_shared<WarningConditionPinpoint>(&doc);
    pinpoint->m_teachers = Refs(doc, CellKind::Teacher, {"T0"});
    pinpoint->SetShow(false);
    pinpoint->SetPeriods({2, 3});
    // One condition of each kind in a single list: a reader that took too many or too few fields
    // for one kind would misread the record after it.
    const std::vector<WarningConditionPtr> written = {adjoin, maxNum, sameHour, pinpoint};

    const ReadResult r = ReadList(doc, WriteList(written));
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.warnings.empty());
    ASSERT_EQ(r.conditions.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(r.conditions[i]->IsSameCondition(written[i].get()));
        // The copy is held to the same comparison, so a field that the copying leaves out shows up
        // here as well.
        EXPECT_TRUE(CopyWarningCondition(written[i])->IsSameCondition(written[i].get()));
    }
    // Conditions that differ in one teacher of a list are not the same.
    auto other = CopyWarningCondition(adjoin);
    // The original names T1. The list keeps its length of one, so the comparison has to look at
    // the entries and not just at their number. The cast holds because a copy keeps the kind of
    // its source.
    static_cast<WarningConditionAdjoin&>(*other).m_filter2.m_teachers = Refs(doc, CellKind::Teacher, {"T0"});
    EXPECT_FALSE(other->IsSameCondition(adjoin.get()));
    EXPECT_FALSE(adjoin->IsSameCondition(maxNum.get()));
}

// A record this version cannot read ends the list: the conditions before it are kept, and the warning
// says what is lost.
TEST(WarningConditionRecordTest, AnUnreadableRecordKeepsTheConditionsReadBeforeIt)
{
    using Texts = std::vector<std::string>;
    // Joins the parts of a list into one run of texts. Inside this test the alias Texts hides the
    // helper function of the same name.
    const auto join = [](std::initializer_list<Texts> parts) {
        Texts all;
        for (const Texts& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // One hand-made list, the type and name of the single condition that must survive, and a text
    // that the warning must contain.
    struct Case {
        const char* what;
        Texts texts;
        int keptType;
        const char* keptName;
        const char* warned;
    };
    // The first list announces three conditions, but kind 7 comes second, so reading stops after
    // one. The second list announces two; the second of these is of a known kind with an unknown
    // selector, and the warning must contain that condition's name, 回数.
    const Case cases[] = {
        // A kind of a later version, whose record this version cannot measure.
        {"unknown kind",
         join({{"3"}, CommonTexts("4", "特定"), {"0", "0", "1", "X", "0", "0"}, {"7", "0", "新種", "1", "what", "ever"}}),
         4, "特定", "このまま保存すると失われます"},
        {"unknown selector",
         join({{"2"}, CommonTexts("3", "同時"), {"0", "0", "0", "1", "1", "X", "0"}, CommonTexts("2", "回数"),
               {"0", "5", "0", "0", "1", "0", "0"}}),
         3, "同時", "回数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each case, so that nothing carries over from the one before.
        TestDoc doc;
        FillSchool(doc);
        const ReadResult r = ReadList(doc, Bytes(c.texts));
        EXPECT_FALSE(r.complete);
        ASSERT_EQ(r.conditions.size(), 1u);
        EXPECT_EQ(r.conditions[0]->GetType(), c.keptType);
        EXPECT_EQ(r.conditions[0]->GetName(), c.keptName);
        ASSERT_EQ(r.warnings.size(), 1u);
        EXPECT_NE(r.warnings[0].find(c.warned), std::string::npos);
    }
}

TEST(WarningConditionRecordTest, ATruncatedListIsTheArchivesReadError)
{
    TestDoc doc;
    FillSchool(doc);
    std::vector<std::uint8_t> bytes = WriteList({std::make_shared<WarningConditionMaxNum>(&doc)});
    // The count still promises one whole condition, but the end of its record is gone. This raises
    // an exception, whereas an unknown kind or selector gives an incomplete result and a warning.
    bytes.resize(bytes.size() - 2);
    EXPECT_THROW(ReadList(doc, bytes), CArchiveException);
    // A count of four million with nothing behind it must also end in the read error.
    EXPECT_THROW(ReadList(doc, Bytes({"4000000"})), CArchiveException);
}

TEST(WarningConditionRecordTest, AnUnknownNameIsKeptAndMatchesNothing)
{
    TestDoc doc;
    FillSchool(doc);
    std::vector<std::string> texts = {"1"};
    for (const std::string& t : CommonTexts("4", "特定"))
        texts.push_back(t);
    // The subject list holds Ghost, which the document lacks, the next list is empty, and the
    // teacher list holds T0, which exists.
    for (const char* t : {"0", "0", "1", "Ghost", "0", "1", "T0"})
        texts.push_back(t);
    const ReadResult r = ReadList(doc, Bytes(texts));
    ASSERT_EQ(r.conditions.size(), 1u);
    // The record has kind 4, which is read back as a pinpoint condition, so the cast fits.
    const auto& pinpoint = static_cast<const WarningConditionPinpoint&>(*r.conditions[0]);
    ASSERT_EQ(pinpoint.m_subjects.size(), 1u);
    EXPECT_EQ(pinpoint.m_subjects[0].GetName(), "Ghost");

    // T0 teaches this lesson, so the teacher matches and only the subject can rule it out. If the
    // unknown name were dropped on reading, the subject list would be empty and the lesson would
    // count.
    auto matrix = MakeTimetable(doc, {Row(6, {{0, "1A/X"}})});
    WarningResult result;
    // A condition for one subject never widens into one for every subject.
    EXPECT_EQ(pinpoint.Check(*matrix, CPoint(0, 0), CPoint(6, 1), result), 0);
    // Written back as it was read.
    const std::vector<std::string> back = Texts(WriteList(r.conditions));
    // The leading count is skipped on both sides; the texts of the record itself must be
    // identical.
    EXPECT_EQ(std::vector<std::string>(back.begin() + 1, back.end()), std::vector<std::string>(texts.begin() + 1, texts.end()));
    // A subject of that name, once there, is found.
    doc.AddSubject("Ghost");
    auto ghostMatrix = MakeTimetable(doc, {Row(6, {{0, "1A/Ghost"}})});
    // The condition was not read again: the same object now finds the subject by its name, so
    // names are looked up at the time of the check.
    EXPECT_EQ(pinpoint.Check(*ghostMatrix, CPoint(0, 0), CPoint(6, 1), result), 1);
}

TEST(WarningConditionRecordTest, AConditionStillMatchesAfterItsSubjectWasDeletedAndRestored)
{
    TestDoc doc;
    FillSchool(doc);
    WarningConditionPinpoint pinpoint(&doc);
    pinpoint.m_subjects = Refs(doc, CellKind::Subject, {"X"});
    auto matrix = MakeTimetable(doc, {Row(6, {{0, "1A/X"}})});
    // Each call starts with an empty result, so the marks of one check cannot reach the next.
    auto check = [&] {
        WarningResult result;
        return pinpoint.Check(*matrix, CPoint(0, 0), CPoint(6, 1), result);
    };
    EXPECT_EQ(check(), 1);
    // Index 0 is X. The command is kept because it is what brings the subject back below.
    auto command = doc.m_subjects->DelCell(0);
    ASSERT_TRUE(command);
    EXPECT_EQ(check(), 0);
    // Undo puts a new object of the same name back.
    ASSERT_TRUE(command->Undo());
    // The condition was not touched in between. It refers to the subject by name as well as by
    // object, so the restored cell matches again.
    EXPECT_EQ(check(), 1);
    // A rename is followed while the cell object lives.
    CellPtr x = doc.Subject("X");
    x->SetName("X2");
    // The entry reports the new name without being told of it: while it is tied to a cell, its
    // name comes from that cell and not from a stored text.
    EXPECT_EQ(pinpoint.m_subjects[0].GetName(), "X2");
    EXPECT_EQ(check(), 1);
}

} // namespace
