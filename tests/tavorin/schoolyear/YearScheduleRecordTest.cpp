/*
 * Tests how a year plan is stored and read back. A stored plan is a main record followed by tagged
 * sections: Save writes both, and Load reads the record and then hands the plan one tag after
 * another until the archive is empty. RecordWriter builds records and sections by hand, so old
 * versions, wrong counts and cut data can be fed in without the plan's own writer. Depending on
 * where damage lies, it ends in an exception or in a warning with the readable part kept.
 */
#include "YearScheduleTestSupport.h"

#include "Archive.h"
#include "TextUtils.h"
#include "ToolTipVariables.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace ystest;

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr unsigned P = 6;

Bytes Save(YearSchedule& plan)
{
    CArchive ar(CArchive::store);
    SerializeArchive sa(ar, DocFormat::kCurrent);
    // The record has no tag in front, so it must come first; a reader would otherwise take its
    // numbers for a tag.
    plan.Serialize(sa);
    plan.WriteTaggedSections(sa);
    return ar.GetData();
}

// Reads the record and then every tag up to the end, as the document file does; answers the
// warnings.
std::vector<std::string> Load(YearSchedule& plan, const Bytes& bytes, std::uint32_t version = DocFormat::kCurrent)
{
    CArchive ar(CArchive::load, bytes);
    SerializeArchive sa(ar, version);
    plan.Serialize(sa);
    // The tag is read here and the section's contents by the plan. Should a tag be refused, its
    // contents stay in the archive and the loop would take them for further tags.
    while (ar.BytesLeft() > 0) {
        const std::string tag = ar.ReadString();
        EXPECT_TRUE(plan.ReadTaggedSection(tag, sa)) << tag;
    }
    return sa.warnings;
}

// A record written field by field from its layout.
struct RecordWriter {
    // ar must be declared before sa: members are initialised in this order, and sa is built on ar.
    CArchive ar{CArchive::store};
    SerializeArchive sa{ar, DocFormat::kCurrent};

    RecordWriter& u32(std::uint32_t v)
    {
        sa.WriteUInt32(v);
        return *this;
    }
    RecordWriter& text(const std::string& s)
    {
        sa.WriteString(s);
        return *this;
    }
    // The tagged sections store their numbers as text, unlike the binary numbers of the main
    // record.
    RecordWriter& number(std::uint32_t v)
    {
        sa.WriteUIntText(v);
        return *this;
    }
    // Days from Monday 2024-04-01 with texts 0 to 9 (less the weekly-plan field when old), then
    // S * P hour texts; textCount cuts the last day's texts.
    RecordWriter& days(unsigned count, unsigned yearNum, bool oldRow, unsigned textCount = 0)
    {
        u32(count);
        // A textCount of 0 means a full row; another value reaches the last day alone, and the
        // earlier ones stay complete.
        for (unsigned d = 0; d < count; ++d)
            day(d, yearNum, oldRow, d + 1 == count ? textCount : 0);
        return *this;
    }
    RecordWriter& day(unsigned d, unsigned yearNum, bool oldRow, unsigned textCount = 0)
    {
        Date date(2024, 4, 1);
        date.AddTimeSpan(std::chrono::seconds(86400LL * d));
        // Ten texts in the order of types 0 to 9; the empty one at 7 is the holiday. The custom
        // types 10 to 29 have no place in a record, so the hours follow at once.
        std::vector<std::string> texts = {date.Format("%04d/%02d/%02d"), WeekdayKanji(date.GetTime(), "", ""),
                                          "in", "out", "plan", "note", "duty", "", d % 7 == 0 ? "1" : "", ""};
        if (oldRow)
            texts.erase(texts.begin() + YearSchedule::FLD_WEEK_PLAN_EVENT);
        const int weekday = date.GetDayOfWeek();
        for (unsigned k = 0; k < yearNum * P; ++k)
            texts.push_back(weekday <= 5 ? DayHourText(weekday, static_cast<int>(k % P)) : "");
        if (textCount)
            texts.resize(textCount);
        // The count is one byte, so a row may hold at most 255 texts; three grades make 10 + 18 =
        // 28.
        sa.WriteByte(static_cast<std::uint8_t>(texts.size()));
        for (const std::string& t : texts)
            text(t);
        return *this;
    }
    Bytes bytes() const { return ar.GetData(); }
};

// A plan the user has worked on: renamed columns, comments, custom columns, events.
void Edit(FakeDoc& doc)
{
    YearSchedule& plan = *doc.plan;
    using FT = YearSchedule::FiledType;
    ASSERT_NE(plan.SetFldStdNameList({FT::FLD_SCHOOL_EVENT, FT::FLD_DUTY}, {"学校行事", "当番"}), nullptr);
    std::vector<CellPtr> cells;
    for (const CellPtr& cell : plan.GetCustomFldCells())
        cells.push_back(cell->Clone());
    static_cast<CellFldName&>(*cells[FT::FLD_CUSTOM1 - 10]).m_shown = true;
    static_cast<CellFldName&>(*cells[FT::FLD_CUSTOM1 - 10]).m_perWeek = true;
    static_cast<CellFldName&>(*cells[FT::FLD_WEEK_SCHEDULE_HEADER - 10]).m_shown = false;
    cells[FT::FLD_CUSTOM2 - 10]->SetName("自由");
    ASSERT_NE(plan.SetFldCustomNameList(cells), nullptr);
    // Quotes and a comma here, and the line break in the event text, have to survive being stored.
    ASSERT_NE(plan.SetFldText(3, FT::FLD_MONTH_REPORT_COMMENT, "\"April\",\"notes, too\""), nullptr);
    ASSERT_NE(plan.SetFldText(40, FT::FLD_CUSTOM1, "週の任意"), nullptr);
    ASSERT_NE(plan.SetFldText(10, FT::FLD_SCHOOL_EVENT, "始業式\r\n入学式"), nullptr);
    // Day 28 counted from 1 April is 29 April.
    ASSERT_NE(plan.SetFldText(28, FT::FLD_HOLIDAY, "昭和の日"), nullptr);
    CellPtr event = doc.hourTypeList->GetCellByName("行事");
    ASSERT_NE(plan.SetHourType(10, 2, 1, event.get()), nullptr);
    // A hidden field keeps its texts in the day rows, and in the file.
    plan.GetDayList()[5].GetTexts()[FT::FLD_WEEK_SCHEDULE_HEADER] = "hidden";
}

TEST(YearScheduleRecord, PlanWrittenAndReadBackIsEqual)
{
    FakeDoc saved;
    ASSERT_TRUE(saved.NewYear(2024));
    Edit(saved);
    const Bytes bytes = Save(*saved.plan);
    const PlanState expected = StateOf(*saved.plan);
    const std::vector<CellPtr> customCells = saved.plan->GetCustomFldCells();

    FakeDoc loaded;
    EXPECT_TRUE(Load(*loaded.plan, bytes).empty());
    EXPECT_EQ(StateOf(*loaded.plan), expected);
    EXPECT_EQ(loaded.plan->GetWeekABNum(), 2);
    ASSERT_EQ(loaded.plan->GetCustomFldCells().size(), customCells.size());
    for (size_t i = 0; i < customCells.size(); ++i)
        EXPECT_TRUE(loaded.plan->GetCustomFldCells()[i]->IsEqual(*customCells[i])) << i;
    // The renamed duty title must also reach the tooltip variables, which are looked up by the
    // fixed name 日直.
    EXPECT_EQ(ToolTipVariables::GetAll().at("$日直$"), "当番");
    // Written again, the same bytes.
    EXPECT_EQ(Save(*loaded.plan), bytes);
}

TEST(YearScheduleRecord, RecordLeavesOutTheCustomFields)
{
    FakeDoc doc;
    ASSERT_TRUE(doc.NewYear(2024));
    CArchive ar(CArchive::store);
    SerializeArchive sa(ar, DocFormat::kCurrent);
    doc.plan->Serialize(sa);
    CArchive in(CArchive::load, ar.GetData());
    SerializeArchive rd(in, DocFormat::kCurrent);
    // The layout read here: grade slots, periods, week kinds, day count, then for a day a byte
    // with its text count and the texts.
    EXPECT_EQ(rd.ReadUInt32(), 3u);
    EXPECT_EQ(rd.ReadUInt32(), P);
    EXPECT_EQ(rd.ReadInt32(), 2);
    EXPECT_EQ(rd.ReadUInt32(), 371u);
    // 28 texts are written although the row in memory has 48: the 20 custom fields go into a
    // tagged section.
    EXPECT_EQ(rd.ReadByte(), 10 + 18);
    EXPECT_EQ(rd.ReadString(), "2024/04/01");
}

TEST(YearScheduleRecord, CommentRunsAreWrittenOncePerChange)
{
    FakeDoc doc;
    ASSERT_TRUE(doc.NewYear(2024));
    for (unsigned d = 10; d < 13; ++d)
        doc.plan->GetDayList()[d].GetTexts()[YearSchedule::FLD_MONTH_REPORT_COMMENT] = "X";
    CArchive ar(CArchive::store);
    SerializeArchive sa(ar, DocFormat::kCurrent);
    doc.plan->WriteTaggedSections(sa);
    CArchive in(CArchive::load, ar.GetData());
    EXPECT_EQ(in.ReadString(), "YearScheduleCustomFldNum");
    EXPECT_EQ(in.ReadString(), "20");
    // The cells are read into a throwaway object to reach the next tag. The position belongs to
    // the archive, so a new wrapper per cell goes on where the last one stopped.
    for (int i = 0; i < 20; ++i) {
        CellFldName skip;
        SerializeArchive rd(in, DocFormat::kCurrent);
        skip.SerializeText(rd);
    }
    EXPECT_EQ(in.ReadString(), "YearScheduleCustomFldList");
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i)
        texts.push_back(in.ReadString());
    // Types 10 up to but not including 30, then 371 days. Type 10 follows as runs of start day and
    // text: empty from 0, X from 10, empty from 13, closed by 371. Three equal days thus cost one
    // run.
    EXPECT_EQ(texts, (std::vector<std::string>{"10", "30", "371", "0", "", "10", "X", "13", "", "371"}));
}

TEST(YearScheduleRecord, OldRecordWithoutWeeklyPlanField)
{
    RecordWriter w;
    // These old rows lack the weekly-plan text, so they hold 9 + 18 = 27 texts. The stored 1 means
    // two week kinds.
    w.u32(3).u32(P).u32(1).days(14, 3, true);
    FakeDoc doc;
    EXPECT_TRUE(Load(*doc.plan, w.bytes(), 16).empty());
    YearSchedule& plan = *doc.plan;
    ASSERT_EQ(plan.GetDayCount(), 14u);
    EXPECT_EQ(plan.GetWeekABNum(), 2); // stored minus one before version 20
    EXPECT_EQ(plan.GetDayList()[0].GetTexts().size(), 48u);
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_OUTSIDE_EVENT), "out");
    // The absent field reads as empty, and the note after it must not slide into its place.
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_WEEK_PLAN_EVENT), "");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_NOTE), "note");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_HOUR), "月１");
    EXPECT_EQ(Text(plan, 8, YearSchedule::FLD_HOUR + 2 * P + 5), "火６");
}

TEST(YearScheduleRecord, WeekKindCountByVersion)
{
    struct Case {
        std::uint32_t version;
        std::uint32_t stored;
        int count;
    };
    // Version 15 stores the count less one, so 2 gives 3. Results outside 1 to 3 fall back to 1;
    // 0xFFFFFFFF plus one wraps to 0 and ends there too.
    const Case cases[] = {
        {15, 0, 1}, {15, 1, 2}, {15, 2, 3}, {15, 3, 1}, {15, 0xFFFFFFFF, 1},
        {DocFormat::kCurrent, 1, 1}, {DocFormat::kCurrent, 2, 2}, {DocFormat::kCurrent, 3, 3},
        {DocFormat::kCurrent, 0, 1}, {DocFormat::kCurrent, 4, 1}, {DocFormat::kCurrent, 0xFFFFFFFF, 1},
    };
    for (const Case& c : cases) {
        RecordWriter w;
        w.u32(1).u32(P).u32(c.stored).days(0, 1, false);
        FakeDoc doc({"1年"});
        Load(*doc.plan, w.bytes(), c.version);
        EXPECT_EQ(doc.plan->GetWeekABNum(), c.count) << c.version << " " << c.stored;
    }
    // Before version 11 nothing is stored: the count stays.
    RecordWriter w;
    w.u32(1).u32(P).days(0, 1, false);
    FakeDoc doc({"1年"});
    // The count is set to 3 first, since an untouched default would not show that the reader left
    // it alone. The record goes straight from the periods to the days.
    doc.plan->SetWeekABNum(3);
    Load(*doc.plan, w.bytes(), 10);
    EXPECT_EQ(doc.plan->GetWeekABNum(), 3);
}

TEST(YearScheduleRecord, Version17CarriesTheTerms)
{
    RecordWriter w;
    // After the week kinds come the term count 2 and the number of stored terms 1. The days follow
    // the terms, so the 7 days read at the end show that the term was consumed exactly.
    w.u32(1).u32(P).u32(1).u32(2).u32(1);
    TermInfo term(1, Date(2024, 4, 1), Date(2024, 9, 30));
    term.Serialize(w.sa);
    w.days(7, 1, false);
    FakeDoc doc({"1年"});
    Load(*doc.plan, w.bytes(), 17);
    EXPECT_EQ(doc.termCount, 2);
    ASSERT_EQ(doc.termList.size(), 1u);
    EXPECT_EQ(doc.termList[0].GetEnd().GetTime(), Date(2024, 9, 30).GetTime());
    EXPECT_EQ(doc.plan->GetDayCount(), 7u);
}

TEST(YearScheduleRecord, BadSizesAreReadErrors)
{
    struct Case {
        std::uint32_t yearNum;
        std::uint32_t hourNum;
    };
    // Eight grade slots exceed the seven that exist, zero periods leave no hours, and 7 * 40 = 280
    // hour texts would not fit the one-byte count.
    for (const Case& c : {Case{8, 6}, Case{3, 0}, Case{7, 40}}) {
        RecordWriter w;
        w.u32(c.yearNum).u32(c.hourNum).u32(2).days(0, 0, false);
        FakeDoc doc;
        EXPECT_THROW(Load(*doc.plan, w.bytes()), ThrowException) << c.yearNum << "x" << c.hourNum;
    }
    // A day count the data cannot hold, and data that ends inside a day.
    RecordWriter huge;
    // The record claims a million days but ends there; running out of data gives
    // CArchiveException, while impossible sizes give ThrowException.
    huge.u32(1).u32(P).u32(2).u32(1000000);
    FakeDoc doc({"1年"});
    EXPECT_THROW(Load(*doc.plan, huge.bytes()), CArchiveException);
    RecordWriter cut;
    cut.u32(1).u32(P).u32(2).days(3, 1, false);
    Bytes bytes = cut.bytes();
    bytes.resize(bytes.size() - 3);
    EXPECT_THROW(Load(*doc.plan, bytes), CArchiveException);
}

// A file whose plan keeps fewer grade slots than the document has grades: the grades without
// slots have columns but no fields; every edit and list change stays inside the rows.
TEST(YearScheduleRecord, FewerSlotsThanGradesStayInsideTheRows)
{
    RecordWriter w;
    w.u32(1).u32(P).u32(2).days(14, 1, false);
    FakeDoc doc;
    EXPECT_TRUE(Load(*doc.plan, w.bytes()).empty());
    YearSchedule& plan = *doc.plan;
    EXPECT_EQ(plan.GetDayList()[0].GetTexts().size(), 36u);
    EXPECT_EQ(plan.GetDayList()[0].GetHourTypeSp(2, 0, false), nullptr);
    CellPtr event = doc.hourTypeList->GetCellByName("行事");
    // Null means the edit was refused: the third grade's text would lie at 30 + 12 = 42, beyond
    // the row's 36. The next line shows that the same edit works for a grade with a slot.
    EXPECT_EQ(plan.SetHourType(0, 2, 0, event.get()), nullptr);
    EXPECT_NE(plan.SetHourType(0, 0, 0, event.get()), nullptr);
    EXPECT_NE(plan.SwapHour(0, 13), nullptr);
    EXPECT_NE(doc.gradeList->SwapCell(0, 2), nullptr);
    EXPECT_NE(doc.gradeList->DelCell(1), nullptr);
    auto grade = std::make_shared<CellYearType>();
    grade->SetName("0年");
    EXPECT_NE(doc.gradeList->AddCell(0, grade), nullptr);
    // The invariant the edits must keep: a day's row is as long as the plan's field count.
    for (const YearSchedule::DayInfo& day : plan.GetDayList())
        EXPECT_EQ(day.GetTexts().size(), plan.GetFldCount());
}

TEST(YearScheduleRecord, ShortDayRowCutsThePlanWithAWarning)
{
    RecordWriter w;
    // The third day gets 5 texts where one grade needs 10 + 6 = 16.
    w.u32(1).u32(P).u32(2).days(3, 1, false, 5);
    const Bytes bytes = w.bytes();
    FakeDoc doc({"1年"});
    const std::vector<std::string> warnings = Load(*doc.plan, bytes);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "年間予定の3日目のデータが読み込めないため、それより前の2日分だけを読み込みました。");
    EXPECT_EQ(doc.plan->GetDayCount(), 2u);
    EXPECT_EQ(doc.dateList->GetCount(), 2u);
    EXPECT_EQ(doc.matrix->GetRowCount(), 2u);
}

// Sections after a plan of 7 days, one grade.
struct SectionLoad : ::testing::Test {
    SectionLoad() : doc({"1年"})
    {
        RecordWriter w;
        w.u32(1).u32(P).u32(2).days(7, 1, false);
        CArchive ar(CArchive::load, w.bytes());
        SerializeArchive sa(ar, DocFormat::kCurrent);
        // Only the main record is loaded here; the tests supply the tagged sections themselves.
        doc.plan->Serialize(sa);
    }
    std::vector<std::string> Read(const Bytes& bytes)
    {
        CArchive ar(CArchive::load, bytes);
        SerializeArchive sa(ar, DocFormat::kCurrent);
        while (ar.BytesLeft() > 0) {
            const std::string tag = ar.ReadString();
            EXPECT_TRUE(doc.plan->ReadTaggedSection(tag, sa)) << tag;
        }
        return sa.warnings;
    }
    FakeDoc doc;
};

TEST_F(SectionLoad, CustomCellCountOtherThanTwentyIsMadeTwenty)
{
    for (unsigned count : {19u, 21u}) {
        SCOPED_TRACE(count);
        RecordWriter w;
        w.text("YearScheduleCustomFldNum").number(count);
        CellVector cells = doc.plan->GetCustomFldCells();
        for (unsigned i = 0; i < count; ++i) {
            CellPtr cell = cells[i % 20]->Clone();
            static_cast<CellFldName&>(*cell).m_shown = true;
            cell->SetName(FormatStr("c%u", i));
            cell->SerializeText(w.sa);
        }
        const std::vector<std::string> warnings = Read(w.bytes());
        ASSERT_EQ(warnings.size(), 1u);
        ASSERT_EQ(doc.plan->GetCustomFldCells().size(), 20u);
        const CellFldName* last = doc.plan->GetCustomFldCell(29);
        // Type 29 is the 20th cell. With 19 stored cells it is filled in hidden; with 21 it is
        // read as shown and the surplus cell is dropped.
        EXPECT_EQ(last->IsShow(), count > 20);
        EXPECT_EQ(last->GetFldType(), 29);
    }
}

TEST_F(SectionLoad, CustomTitleRepeatingAColumnIsReadHidden)
{
    RecordWriter w;
    w.text("YearScheduleCustomFldNum").number(20);
    CellVector cells = doc.plan->GetCustomFldCells();
    for (unsigned i = 0; i < 20; ++i) {
        CellPtr cell = cells[i]->Clone();
        if (i == YearSchedule::FLD_CUSTOM2 - 10) {
            static_cast<CellFldName&>(*cell).m_shown = true;
            // 日直 is the duty column's title. Shown titles must be distinct, so the cell is kept
            // but gets no column.
            cell->SetName("日直");
        }
        cell->SerializeText(w.sa);
    }
    EXPECT_EQ(Read(w.bytes()).size(), 1u);
    EXPECT_FALSE(doc.plan->GetCustomFldCell(YearSchedule::FLD_CUSTOM2)->IsShow());
    EXPECT_EQ(doc.plan->GetFldColIdx(YearSchedule::FLD_CUSTOM2), -1);
    EXPECT_TRUE(doc.plan->GetCustomFldCell(YearSchedule::FLD_MONTH_REPORT_COMMENT)->IsShow());
}

TEST_F(SectionLoad, FieldListRunsSkipUnknownTypesAndStopAtTheLastDay)
{
    RecordWriter w;
    // Types 8 to 30: 8, 9 and 30 are read past; the run of type 13 reaches beyond the 7 days.
    w.text("YearScheduleCustomFldList").number(8).number(31).number(20);
    // A type's entry is a start day, then pairs of text and end day until the day count is
    // reached. Type 13 is one run over 20 days; the others hold their own name for days 0 and 1
    // and blank from day 2 on.
    for (unsigned t = 8; t < 31; ++t) {
        w.number(0).text(t == 13 ? "wide" : FormatStr("t%u", t));
        if (t == 13)
            w.number(20);
        else
            w.number(2).text("").number(20);
    }
    // This section comes last, so its title is found only if the entries before it, unknown types
    // included, were read past in full.
    w.text("YearScheduleStdNameFld").number(1).number(2).text("外");
    Read(w.bytes());
    YearSchedule& plan = *doc.plan;
    // Types 8 and 9 belong to the main record, so the week number stays 1 and the letter stays
    // blank.
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_WEEK_AB), "");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_WEEK_NO), "1");
    EXPECT_EQ(Text(plan, 1, YearSchedule::FLD_MONTH_REPORT_COMMENT), "t10");
    EXPECT_EQ(Text(plan, 2, YearSchedule::FLD_MONTH_REPORT_COMMENT), "");
    EXPECT_EQ(CellName(plan, 1, YearSchedule::FLD_MONTH_REPORT_COMMENT), "t10");
    // The run ends at 20 but the plan has 7 days, so day 6 is the last one written.
    EXPECT_EQ(Text(plan, 6, YearSchedule::FLD_WEEK_SCHEDULE_COMMENT), "wide");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_CUSTOM4 + 6), "t29"); // no column: the text only
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_HOUR), "月１");
    EXPECT_EQ(plan.GetFldNameList({YearSchedule::FLD_OUTSIDE_EVENT})[0], "外");
}

TEST_F(SectionLoad, StandardTitlesEndQuietlyWithTheFile)
{
    RecordWriter w;
    // Five titles are announced, but the data ends inside the third entry. The number 65535 names
    // no column and is skipped, and the early end raises no warning.
    w.text("YearScheduleStdNameFld").number(5).number(1).text("学校行事").number(65535).text("none").number(5);
    EXPECT_TRUE(Read(w.bytes()).empty());
    EXPECT_EQ(doc.plan->GetFldNameList({YearSchedule::FLD_SCHOOL_EVENT})[0], "学校行事");
    EXPECT_EQ(ToolTipVariables::GetAll().at("$校内行事$"), "学校行事");
    EXPECT_EQ(doc.plan->GetFldNameListPtr()->IndexOfName("学校行事"), 1);

    // A title another column has stays out, with a warning.
    RecordWriter dup;
    // 備考 is already the title of another column, so column 2 keeps 校外行事.
    dup.text("YearScheduleStdNameFld").number(1).number(2).text("備考");
    EXPECT_EQ(Read(dup.bytes()).size(), 1u);
    EXPECT_EQ(doc.plan->GetFldNameList({YearSchedule::FLD_OUTSIDE_EVENT})[0], "校外行事");
}

TEST_F(SectionLoad, OtherTagsAreNotRead)
{
    RecordWriter w;
    w.text("x");
    CArchive ar(CArchive::load, w.bytes());
    SerializeArchive sa(ar, DocFormat::kCurrent);
    // Refusing a tag must not move the archive, so the number of bytes left is still the full one.
    EXPECT_FALSE(doc.plan->ReadTaggedSection("EnableWarninigConditionFlag", sa));
    EXPECT_EQ(ar.BytesLeft(), w.bytes().size());
}

} // namespace
