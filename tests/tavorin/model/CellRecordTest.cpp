/*
 * Checks the bytes that cell records take in an archive, both ways and over several format
 * versions. Store and Load wrap a cell or a byte vector in a CArchive and a SerializeArchive that
 * carries the version, and RecordBytes spells the expected bytes by hand, so a mistake made alike
 * in writing and reading still shows. The kind table feeds the general tests: round trip, cut
 * records and corrupted bytes. The later tests pin exact layouts, the defaults that older formats
 * fall back on, and the separate text form of field names.
 */
#include "Archive.h"
#include "CellDate.h"
#include "CellField.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellSum.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds expected record bytes by hand from the layout.
struct RecordBytes {
    Bytes b;
    RecordBytes& Byte(std::uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    // Low byte first: 0x102 becomes 02 01 00 00.
    RecordBytes& U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // The same order over eight bytes. The cast to unsigned makes the shifts work on the plain bit
    // pattern, so negative values come out in two's complement.
    RecordBytes& I64(std::int64_t v)
    {
        for (int i = 0; i < 8; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return *this;
    }
    // A short text already in CP932 bytes.
    RecordBytes& Text(const Bytes& cp932)
    {
        // The length takes one byte and counts CP932 bytes, not characters: 国語 gives 4. The cast
        // would wrap a text of 256 bytes or more, so keep expected texts shorter.
        b.push_back(static_cast<std::uint8_t>(cp932.size()));
        b.insert(b.end(), cp932.begin(), cp932.end());
        return *this;
    }
    // Copies the characters without conversion, so it fits texts whose bytes are the same in
    // CP932, as ASCII letters and digits are.
    RecordBytes& Ascii(const std::string& s) { return Text(Bytes(s.begin(), s.end())); }
    // A date takes twelve bytes: a fixed 32-bit marker, then the 64-bit value of GetTime.
    RecordBytes& DateOf(const Date& d) { return U32(0x8000000A).I64(d.GetTime()); }
    // Kind, name, colours and (V >= 2) short name.
    RecordBytes& Common(int kind, const Bytes& name, std::uint32_t text, std::uint32_t bk, const Bytes* shortName)
    {
        Byte(static_cast<std::uint8_t>(kind)).Text(name).U32(text).U32(bk);
        // A null pointer leaves the short name out altogether, as format 1 needs, while a pointer
        // to kEmpty still writes its zero length byte.
        if (shortName)
            Text(*shortName);
        return *this;
    }
};

// Given as bytes rather than converted from the source text, so the expected records do not depend
// on the conversion that the cells use.
const Bytes kKokugo{0x8D, 0x91, 0x8C, 0xEA}; // 国語
const Bytes kTsuki1{0x8C, 0x8E, 0x82, 0x50};  // 月１
const Bytes kEmpty{};

// Serialize writes the kind byte too, so the result is a whole record that Load can take. The
// version picks the layout to write.
Bytes Store(CellBase2& cell, std::uint32_t version = DocFormat::kCurrent)
{
    CArchive ar(CArchive::store);
    SerializeArchive sa(ar, version);
    cell.Serialize(sa);
    return ar.GetData();
}

// Reads the kind byte, makes the matching cell and fills it. The check on leftover bytes turns a
// field skipped for the given version into a failure in whichever test calls this; a field read
// too many runs out of data and throws instead.
CellPtr Load(const Bytes& data, std::uint32_t version = DocFormat::kCurrent)
{
    CArchive ar(CArchive::load, data);
    SerializeArchive sa(ar, version);
    CellPtr cell = ReadCellRecord(sa);
    EXPECT_EQ(ar.BytesLeft(), 0u);
    return cell;
}

// ---------------------------------------------------------------------------------------------------
// Round trips over every stored kind

struct KindCase {
    const char* label;
    std::function<CellPtr()> make;
};

// The round-trip, cut and corruption tests all walk this table, so a new stored kind gets their
// cover by gaining an entry here.
std::vector<KindCase> KindCases()
{
    return {
        {"subject", [] {
             auto s = std::make_shared<CellSubject2>("国語", "国", true, false, true, false, true, false, true, 0x112233);
             s->m_teamTeaching = true;
             // This limit is stored in one byte, and 200 lies above 127, so reading it back as a
             // signed byte would give -56.
             s->m_maxPerGrade = 200;
             s->m_maxOverall = 3;
             // A negative offset fills all four bytes of its field: -5 is FB FF FF FF.
             s->m_currOffset = -5;
             s->m_planOffset = 7;
             s->SetTextColor(0xFF);
             return CellPtr(s);
         }},
        {"class", [] {
             auto r = std::make_shared<CellRoom2>();
             r->SetName("1-1");
             r->m_lessonCheck = false;
             r->m_alwaysInSums = false;
             return CellPtr(r);
         }},
        {"teacher", [] {
             auto t = std::make_shared<CellTeacher2>();
             t->SetName("佐藤", "佐藤花子");
             t->m_last = true;
             return CellPtr(t);
         }},
        {"period", [] { return CellPtr(std::make_shared<CellHour2>(Date(2024, 4, 1), 3)); }},
        {"hour type", [] {
             return CellPtr(std::make_shared<CellHourType>("行事", "行", "", 0x00FF00, true, false, true, true));
         }},
        {"lesson", [] {
             auto l = std::make_shared<CellClass2>();
             l->SetFreeComment("");
             l->SetName("x");
             return CellPtr(l);
         }},
        {"class-by-subject", [] { return CellPtr(std::make_shared<CellSumRoomSubject2>()); }},
        {"pair", [] { return CellPtr(std::make_shared<CellSubjectRoom>()); }},
        {"pair-by-week", [] { return CellPtr(std::make_shared<CellSumSubjectRoomWeek>()); }},
        {"hour-type-by-grade", [] { return CellPtr(std::make_shared<CellYearScheduleSum>()); }},
        {"week", [] {
             auto w = std::make_shared<CellWeek>();
             w->SetName("4/1");
             return CellPtr(w);
         }},
        {"grade", [] {
             auto g = std::make_shared<CellYearType>();
             g->SetName("1年");
             g->m_gradeNumber = 4;
             return CellPtr(g);
         }},
        {"date", [] { return CellPtr(std::make_shared<CellDate>(Date(2024, 4, 1), "")); }},
        {"text", [] { return CellPtr(std::make_shared<CellText>("始業式", 0)); }},
        {"number", [] {
             auto n = std::make_shared<CellInt>();
             n->SetValue(-42);
             return CellPtr(n);
         }},
        {"field name", [] {
             // Widths and flags travel in the text form; the record holds the field type.
             auto f = std::make_shared<CellFldName>();
             f->SetName("行事");
             f->m_fieldType = 3;
             return CellPtr(f);
         }},
        {"hour-type reference", [] { return CellPtr(std::make_shared<CellHourTypeRef>()); }},
        {"teacher-by-subject", [] { return CellPtr(std::make_shared<CellSumTeacherSubject>()); }},
    };
}

TEST(CellRecord, EveryStoredKindReadsBackEqual)
{
    for (const KindCase& c : KindCases()) {
        // Names the kind in failure messages, since the assertions are shared by the whole table.
        SCOPED_TRACE(c.label);
        CellPtr cell = c.make();
        const Bytes data = Store(*cell);
        // Must stop the test here, because the next check reads the first byte.
        ASSERT_FALSE(data.empty());
        EXPECT_EQ(data[0], cell->GetCellType());
        CellPtr back = Load(data);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetCellType(), cell->GetCellType());
        EXPECT_TRUE(back->IsEqual(*cell)) << back->GetName() << "|" << back->GetRawShortName() << "|"
                                          << cell->GetName() << "|" << cell->GetRawShortName();
        // Storing the read cell again also catches a stored field that was lost on reading but
        // that IsEqual does not compare.
        EXPECT_EQ(Store(*back), data);
    }
}

TEST(CellRecord, CutRecordsOfEveryKindGiveTheReadError)
{
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.label);
        CellPtr cell = c.make();
        const Bytes data = Store(*cell);
        // Tries each length from zero to one byte short of the whole record. All of them must
        // throw, so a record of the current format cannot end in a part that may be missing; the
        // empty input shows that a missing kind byte is an error too.
        for (size_t cut = 0; cut < data.size(); ++cut) {
            CArchive ar(CArchive::load, Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut)));
            SerializeArchive sa(ar, DocFormat::kCurrent);
            EXPECT_THROW(ReadCellRecord(sa), CArchiveException) << "cut at " << cut;
        }
    }
}

TEST(CellRecord, CorruptedBytesEitherReadOrGiveTheReadError)
{
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.label);
        const Bytes data = Store(*c.make());
        for (size_t at = 0; at < data.size(); ++at) {
            // At position 0 these values replace the kind itself: 0 gives an empty entry and 0xFF
            // an unknown kind. Further on they hit text lengths, colours, numbers and flags.
            for (std::uint8_t value : {0x00, 0x01, 0x7F, 0xFE, 0xFF}) {
                // A new copy for each value keeps the damage to one byte at a time.
                Bytes bad = data;
                bad[at] = value;
                CArchive ar(CArchive::load, bad);
                SerializeArchive sa(ar, DocFormat::kCurrent);
                // Both a finished read and a CArchiveException pass, so nothing is asserted about
                // the result. An exception of another type is not caught here and fails the test.
                try {
                    ReadCellRecord(sa);
                } catch (const CArchiveException&) {
                }
            }
        }
    }
}

TEST(CellRecord, UnknownKindByteIsReadErrorAndZeroIsAnEmptyEntry)
{
    for (std::uint8_t kind : {19, 20, 21, 0xFF}) {
        CArchive ar(CArchive::load, Bytes{kind, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        SerializeArchive sa(ar, DocFormat::kCurrent);
        // The cast prints the kind as a number; a std::uint8_t would go to the stream as a
        // character.
        EXPECT_THROW(ReadCellRecord(sa), CArchiveException) << int(kind);
    }
    // Kind 0 stands for no cell and has no body: the reader takes that one byte, returns null and
    // leaves the 7 for whatever comes next.
    CArchive ar(CArchive::load, Bytes{0, 7});
    SerializeArchive sa(ar, DocFormat::kCurrent);
    EXPECT_EQ(ReadCellRecord(sa), nullptr);
    EXPECT_EQ(ar.BytesLeft(), 1u);
}

TEST(CellRecord, StoringTouchesTheCellAndTellsItsParent)
{
    // Counts the change notices; selection changes play no part here.
    struct Parent : CellBase2ParentEventReceiver {
        void OnCellSelectChanged(CellBase2*) override {}
        void OnCellChanged(CellBase2*) override { ++changed; }
        int changed = 0;
    } parent;
    PinnedSteadyClock clock;
    CellInt cell;
    cell.SetParent(&parent);
    // Made long before: only a touch makes it new.
    clock.Advance(std::chrono::seconds(5));
    // The switch is static and so shared by all cells, which is why it goes off again right after
    // the one store under test.
    CellBase2::EnableCellChangeTracking(true);
    Store(cell);
    EXPECT_EQ(parent.changed, 1);
    CellBase2::EnableCellChangeTracking(false);
    // Without a touch during the store the cell would be at least five seconds old.
    EXPECT_LT(cell.GetElapsedSec(), 1.0);
    // Unhooks the cell while both objects still exist.
    cell.SetParent(nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Byte layouts

TEST(CellRecord, SubjectBytesAtTheCurrentFormat)
{
    // The record does not keep the order of these flags. True, true, false, true, false, true,
    // true come out as 1, 1, 0, 1 before the two limits and 1, 1, 0 after the team-teaching byte.
    CellSubject2 s("国語", "", true, true, false, true, false, true, true, 0x00000102);
    s.m_maxPerGrade = 2;
    s.m_maxOverall = 200;
    s.m_teamTeaching = true;
    s.m_currOffset = -1;
    s.m_planOffset = 3;
    RecordBytes expected;
    // A cell made with a name keeps that name as its short name.
    expected.Common(1, kKokugo, 0x102, 0xFFFFFF, &kKokugo);
    // standard, shared, always in sums, same day, max/grade, max/all, TT, teacher sums, free, no count
    expected.Byte(1).Byte(1).Byte(0).Byte(1).Byte(2).Byte(200).Byte(1).Byte(1).Byte(1).Byte(0);
    // The two corrections close the record, current before plan, with -1 written as 0xFFFFFFFF.
    expected.U32(0xFFFFFFFF).U32(3);
    EXPECT_EQ(Store(s), expected.b);
}

TEST(CellRecord, SubjectFromOlderFormatsGetsTheDefaultsOfItsTime)
{
    // Format 5: standard and shared only; always-in-sums follows standard; same-day check from the name.
    RecordBytes v5;
    // Just two flag bytes follow the common part at this version. Standard is 1, so always-in-sums
    // must come out true without a byte of its own.
    v5.Common(1, kKokugo, 0, 0xFFFFFF, &kEmpty).Byte(1).Byte(0);
    auto s = std::dynamic_pointer_cast<CellSubject2>(Load(v5.b, 5));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->m_standard);
    EXPECT_TRUE(s->m_alwaysInSums);
    EXPECT_TRUE(s->m_sameDayCheck);
    EXPECT_TRUE(s->m_alwaysInTeacherSums);
    EXPECT_EQ(s->m_currOffset, 0);

    RecordBytes music;
    // Standard is 0 and the third byte is 1, so a true always-in-sums can come only from the
    // record here, not from standard. The same-day check still has no byte and is off for this
    // name, where 国語 above had it on.
    music.Common(1, Bytes{0x89, 0xB9, 0x8A, 0x79}, 0, 0xFFFFFF, &kEmpty).Byte(0).Byte(0).Byte(1); // 音楽, V = 20
    auto m = std::dynamic_pointer_cast<CellSubject2>(Load(music.b, 20));
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->m_sameDayCheck);
    EXPECT_TRUE(m->m_alwaysInSums);

    // Format 23: through team teaching; teacher-sum flag absent, so true.
    RecordBytes v23;
    // The bytes are standard, shared, always in sums, same day, max per grade 1, max overall 2 and
    // team teaching. The name 国語 alone would switch the same-day check on, so reading false proves
    // that its byte is used.
    v23.Common(1, kKokugo, 0, 0xFFFFFF, &kEmpty).Byte(0).Byte(0).Byte(0).Byte(0).Byte(1).Byte(2).Byte(0);
    auto t = std::dynamic_pointer_cast<CellSubject2>(Load(v23.b, 23));
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->m_sameDayCheck);
    EXPECT_EQ(t->m_maxPerGrade, 1);
    EXPECT_TRUE(t->m_alwaysInTeacherSums);
}

TEST(CellRecord, FormatOneHasNoShortName)
{
    CellYearType g;
    // The short name is set so that its absence from the bytes and from the cell read back means
    // something.
    g.SetName("1年", "一年");
    const Bytes data = Store(g, 1);
    RecordBytes expected;
    expected.Common(12, Bytes{'1', 0x94, 0x4E}, 0, 0xFFFFFF, nullptr);
    EXPECT_EQ(data, expected.b);
    CellPtr back = Load(data, 1);
    EXPECT_EQ(back->GetRawShortName(), "");
    // The grade number is not part of this record, so the new cell keeps -1.
    EXPECT_EQ(std::static_pointer_cast<CellYearType>(back)->m_gradeNumber, -1);
}

TEST(CellRecord, ClassAndTeacherBytesCarryGradeIndexAndName)
{
    // Without a document no grade is known: index -1 and an empty name.
    CellRoom2 room;
    room.SetName("1-1");
    room.m_alwaysInSums = false;
    RecordBytes expected;
    // After the grade index come the lesson check, always in sums and then the grade name.
    expected.Common(2, Bytes{'1', '-', '1'}, 0, 0xFFFFFF, &kEmpty).U32(0xFFFFFFFF).Byte(1).Byte(0).Ascii("");
    EXPECT_EQ(Store(room), expected.b);

    CellTeacher2 teacher;
    teacher.SetName("T");
    teacher.m_last = true;
    RecordBytes t;
    // A teacher has the grade name straight after the index and its flag last, unlike a class,
    // where the flags come before the name.
    t.Common(3, Bytes{'T'}, 0, 0xFFFFFF, &kEmpty).U32(0xFFFFFFFF).Ascii("").Byte(1);
    EXPECT_EQ(Store(teacher), t.b);

    // Format 4 has no always-in-sums byte: it follows "no members" while loading.
    RecordBytes v4;
    // Grade index 0 and the lesson check are all that follows the common part; the grade name is
    // absent as well.
    v4.Common(2, Bytes{'A'}, 0, 0xFFFFFF, &kEmpty).U32(0).Byte(0);
    auto r = std::dynamic_pointer_cast<CellRoom2>(Load(v4.b, 4));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->m_alwaysInSums);
    EXPECT_FALSE(r->m_lessonCheck);
}

TEST(CellRecord, PeriodHourTypeAndDateBytes)
{
    const Date monday(2024, 4, 1);
    // 1 April 2024 is a Monday, so the name worked out from the date and period 1 is 月１.
    CellHour2 hour(monday, 1);
    RecordBytes h;
    // A period has no short name of its own: made anew it writes what one read from a file writes.
    h.Common(4, kTsuki1, 0, 0xFFFFFF, &kEmpty).DateOf(monday).U32(1);
    EXPECT_EQ(Store(hour), h.b);

    CellHourType type("月１");
    RecordBytes ht;
    // The flags are always in sums, always in teacher sums, then free hours and no count; a new
    // hour type has just the second one on. Unlike a period, it does write its name as its short
    // name.
    ht.Common(5, kTsuki1, 0, 0xFFFFFF, &kTsuki1).Byte(0).Byte(1).Byte(0).Byte(0);
    EXPECT_EQ(Store(type), ht.b);

    // Format 20: always in sums from the record, the rest from their defaults.
    RecordBytes v20;
    v20.Common(5, kTsuki1, 0, 0xFFFFFF, &kEmpty).Byte(1);
    auto loaded = std::dynamic_pointer_cast<CellHourType>(Load(v20.b, 20));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->m_alwaysInSums);
    EXPECT_TRUE(loaded->m_alwaysInTeacherSums);
    EXPECT_FALSE(loaded->m_teacherSumsFreeHours);
    EXPECT_FALSE(loaded->m_teacherSumsNoCount);
    // Weekday and period are worked out from the name, as the record has no field for them. 月
    // gives 1 and １ gives 0: this period counts from zero, while the period cell above stores 1
    // for the same hour.
    EXPECT_EQ(loaded->GetWeekday(), 1);
    EXPECT_EQ(loaded->GetPeriod(), 0);

    CellDate date(monday, "祝日");
    // A date cell is named by its date as eight digits, year first.
    const Bytes name{'2', '0', '2', '4', '0', '4', '0', '1'};
    RecordBytes d;
    d.Common(13, name, 0, 0xFFFFFF, &name).DateOf(monday).Byte(0);
    EXPECT_EQ(Store(date), d.b);

    RecordBytes holiday;
    // Format 12 ends with one byte after the date, and a 1 there reads back as the text 祝日.
    holiday.Common(13, name, 0, 0xFFFFFF, &kEmpty).DateOf(monday).Byte(1);
    auto withHoliday = std::dynamic_pointer_cast<CellDate>(Load(holiday.b, 12));
    ASSERT_TRUE(withHoliday);
    EXPECT_EQ(withHoliday->GetHolidayText(), "祝日");
    RecordBytes v11;
    // Format 11 stops after the date, so the holiday text stays empty.
    v11.Common(13, name, 0, 0xFFFFFF, &kEmpty).DateOf(monday);
    auto old = std::dynamic_pointer_cast<CellDate>(Load(v11.b, 11));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetHolidayText(), "");
    EXPECT_EQ(old->GetDate(), monday);
}

TEST(CellRecord, NumberFieldNameAndSummaryBytes)
{
    CellInt number;
    number.SetValue(-2);
    RecordBytes n;
    // The value is kept as a 32-bit number, -2 being 0xFFFFFFFE, and the name in the common part
    // stays empty.
    n.Common(15, kEmpty, 0, 0xFFFFFF, &kEmpty).U32(0xFFFFFFFE);
    EXPECT_EQ(Store(number), n.b);

    CellFldName field("A", 7, 1, 2, 3);
    RecordBytes f;
    const Bytes a{'A'};
    // Of the four numbers passed in, the record holds the type 7; the widths 1, 2 and 3 are left
    // to the text form.
    f.Common(16, a, 0, 0xFFFFFF, &a).U32(7);
    EXPECT_EQ(Store(field), f.b);

    CellSumRoomSubject2 sum;
    sum.m_currNum = 12;
    RecordBytes s;
    // A summary writes its counts as its name, padded to three places: 12 and 0 give " 12/  0".
    s.Common(7, Bytes{' ', '1', '2', '/', ' ', ' ', '0'}, 0, 0xFFFFFF, &kEmpty);
    EXPECT_EQ(Store(sum), s.b);
    // Loading resets every count: the summaries recount after a load.
    sum.m_weekNum = 4;
    auto back = std::dynamic_pointer_cast<CellSumRoomSubject2>(Load(Store(sum)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_currNum, 0);
    EXPECT_EQ(back->m_weekNum, 0);
    // The count text written as the name is dropped on reading too.
    EXPECT_EQ(back->GetName(), "");
}

// ---------------------------------------------------------------------------------------------------
// The field-name text form

TEST(CellRecord, FieldNameTextFormRoundTripsEveryField)
{
    // The name mixes full-width text, a line break and a $ mark, which must all come back
    // unchanged.
    CellFldName field("任意３\r\n$YEAR0", 22, 40, 50, 60);
    field.m_extended = true;
    field.m_shown = false;
    field.m_perWeek = true;
    field.m_gradeSlot = 0;
    field.m_description = "説明";
    field.m_secondText = "x";
    field.SetShortName("任意");
    field.SetTextColor(0x10203);

    CArchive out(CArchive::store);
    SerializeArchive so(out, DocFormat::kCurrent);
    // The text form is read and written by the cell itself, without a kind byte, so Store and Load
    // cannot be used for it.
    field.SerializeText(so);

    CArchive in(CArchive::load, out.GetData());
    SerializeArchive si(in, DocFormat::kCurrent);
    CellFldName back;
    const std::int64_t before = back.GetChangeTime();
    back.SerializeText(si);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_TRUE(back.IsEqual(field));
    // Reading must not count as an edit, so the change time stays what it was before.
    EXPECT_EQ(back.GetChangeTime(), before);
}

// Joins the texts, each behind its length byte, with no overall count. Numbers are passed as
// decimal digits.
Bytes FieldText(const std::vector<std::string>& texts)
{
    RecordBytes r;
    for (const std::string& t : texts)
        r.Ascii(t);
    return r.b;
}

TEST(CellRecord, LessonRecordIsTheCommonPartNamedByItsComment)
{
    CellClass2 lesson;
    lesson.SetFreeComment("A");
    // Emphasis is on, yet the expected record ends after the common part: it is not stored here.
    lesson.SetEmphasis(true);
    RecordBytes expected;
    expected.Common(6, Bytes{'A'}, 0, 0xFFFFFF, &kEmpty);
    EXPECT_EQ(Store(lesson), expected.b);
}

TEST(CellRecord, FieldNameTextFormBytes)
{
    CellFldName field("A", 12, 40, 50, 60);
    field.m_extended = true;
    field.m_description = "d";
    CArchive out(CArchive::store);
    SerializeArchive so(out, DocFormat::kCurrent);
    field.SerializeText(so);
    // Name, text colour, background (16777215 is 0xFFFFFF), short name, type, three flags, grade
    // slot, the number of widths and the widths themselves, then description and second text.
    EXPECT_EQ(out.GetData(),
              FieldText({"A", "0", "16777215", "A", "12", "1", "1", "0", "-1", "3", "40", "50", "60", "d", ""}));
}

TEST(CellRecord, FieldNameTextGradeSlotOfMinusOneOrMaxUnsignedReadsMinusOne)
{
    // 4294967295 is -1 seen as an unsigned 32-bit number, so both spellings mean the same slot.
    for (const char* slot : {"-1", "4294967295"}) {
        // The width count is 0, so the two closing texts follow it directly.
        CArchive in(CArchive::load, FieldText({"A", "0", "16777215", "", "3", "1", "1", "0", slot, "0", "", ""}));
        SerializeArchive si(in, DocFormat::kCurrent);
        CellFldName back;
        back.SerializeText(si);
        EXPECT_EQ(back.m_gradeSlot, -1) << slot;
        EXPECT_TRUE(back.m_extended);
        EXPECT_EQ(back.GetFldType(), 3);
    }
}

TEST(CellRecord, FieldNameTextWidthCountBeyondTheDataIsReadError)
{
    // Two texts remain after the count. Four widths would run past them, and the largest int and a
    // negative count must end in the same read error.
    for (const char* count : {"4", "2147483647", "-1"}) {
        CArchive in(CArchive::load, FieldText({"A", "0", "0", "", "3", "1", "1", "0", "0", count, "1", "2"}));
        SerializeArchive si(in, DocFormat::kCurrent);
        CellFldName back;
        EXPECT_THROW(back.SerializeText(si), CArchiveException) << count;
    }
}

} // namespace
