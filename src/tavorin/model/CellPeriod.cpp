/*
 * Builds and parses the headers of time slots. A dated period derives its name from date and
 * period, while hour types and the two simple headers work the other way and parse weekday or
 * period out of the name, so UpdateByName has to run after a name changes. Column headers share
 * carried cells on assignment but duplicate them on cloning. The two functions at the end turn a
 * subject into its twin hour type and back, carrying the link to another subject as a name, since
 * an hour type holds no reference to it.
 */
#include "CellPeriod.h"

#include "Archive.h"
#include "CellMaster.h"
#include "DocumentServices.h"
#include "TextCodec.h"
#include "TextUtils.h"

namespace {

// Slot 0 is a filler so that digit n sits at index n; GetFullWidthDigit keeps the index within
// 1..9.
const char* const kFullWidthDigits[] = {"", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
const char* const kWeekdayKanji[] = {"月", "火", "水", "木", "金", "土", "日"};

// 1..7 for a text that begins with a weekday kanji (first match in order), else 0.
int LeadingWeekday(const std::string& text)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "日曜" gives 7, while a kanji further along the text is ignored.
    for (int i = 0; i < 7; ++i)
        if (text.rfind(kWeekdayKanji[i], 0) == 0)
            return i + 1;
    return 0;
}

} // namespace

std::string GetFullWidthDigit(int n)
{
    return n >= 1 && n <= 9 ? kFullWidthDigits[n] : std::string();
}

std::string DayHourText(int weekday, int period)
{
    // The period counts from 0 here but GetFullWidthDigit counts from 1, hence the + 1 below: (1,
    // 0) gives "月１" and (5, 8) gives "金９".
    if (weekday < 1 || weekday > 7 || period < 0 || period > 8)
        return {};
    return std::string(kWeekdayKanji[weekday - 1]) + GetFullWidthDigit(period + 1);
}

// ---------------------------------------------------------------------------------------------------
// CellColumnHeader

void CellColumnHeader::CopyColumn(const CellColumnHeader& from)
{
    m_lists = from.m_lists;
    m_carried = from.m_carried;
}

void CellColumnHeader::CloneColumnInto(CellColumnHeader& to) const
{
    // The lists hold weak references and are copied as they are, so the clone points at the same
    // cells as the original; the carried cells are duplicated, so changing one in the clone leaves
    // the original's alone.
    to.m_lists = m_lists;
    to.m_carried.cells = m_carried.Cloned();
}

// ---------------------------------------------------------------------------------------------------
// CellHour2

CellHour2::CellHour2(const Date& date, int period) : m_period(period), m_date(date)
{
    SetNamesRaw(NameOf(date, period), std::string());
}

std::string CellHour2::NameOf(const Date& date, int period)
{
    // A dated period counts from 1, unlike an hour type: period 1 here and period 0 there are both
    // written "月１". The test for 9 comes first because GetFullWidthDigit would turn 9 into "９" and
    // return nothing from 10 up.
    return WeekdayKanji(date.GetTime(), "", "") + (period >= 9 ? std::string("＊") : GetFullWidthDigit(period));
}

CellPtr CellHour2::CreateNew() const { return std::make_shared<CellHour2>(); }

void CellHour2::CopyFields(const CellBase2& other)
{
    // The cast is unchecked, so the caller must pass a cell of this same kind; the other copy and
    // compare methods below rely on this too.
    const auto& o = static_cast<const CellHour2&>(other);
    m_date = o.m_date;
    m_period = o.m_period;
    CopyColumn(o);
}

void CellHour2::CopyFieldsTo(CellBase2& newCell) const
{
    auto& to = static_cast<CellHour2&>(newCell);
    to.m_date = m_date;
    to.m_period = m_period;
    CloneColumnInto(to);
}

bool CellHour2::IsEqualFields(const CellBase2& other) const
{
    const auto& o = static_cast<const CellHour2&>(other);
    // The lists and the carried cells are left out, so two periods with the same date and number
    // are equal whatever they carry.
    return m_date == o.m_date && m_period == o.m_period;
}

bool CellHour2::IsSameName(const CellBase2& other) const
{
    const auto& o = static_cast<const CellHour2&>(other);
    // Compares date and number instead of the text, because "月１" comes back every week and would
    // make periods of different dates look the same.
    return m_period == o.m_period && m_date == o.m_date;
}

void CellHour2::SerializeFields(SerializeArchive& ar)
{
    // Date first, then period, in both directions; changing the order would make existing records
    // unreadable.
    m_date.Serialize(*ar.archive);
    if (ar.IsStoring())
        ar.WriteInt32(m_period);
    else
        m_period = ar.ReadInt32();
}

// ---------------------------------------------------------------------------------------------------
// CellHourType

CellHourType::CellHourType(const std::string& name, const std::string& shortName, const std::string& twinSubjectName,
                           ColorRef textColor, bool alwaysInSums, bool alwaysInTeacherSums, bool teacherSumsNoCount,
                           bool teacherSumsFreeHours)
    : CellColumnHeader(name, textColor), m_twinSubjectName(twinSubjectName), m_alwaysInSums(alwaysInSums),
      m_alwaysInTeacherSums(alwaysInTeacherSums), m_teacherSumsNoCount(teacherSumsNoCount),
      m_teacherSumsFreeHours(teacherSumsFreeHours)
{
    SetShortName(shortName);
    // The base constructor sets the name but cannot reach this class's override, so the name is
    // parsed here; otherwise "月１" would keep weekday 0 and period -1.
    CellHourType::UpdateByName();
    Touch();
}

CellHourType::CellHourType(const std::string& name) : CellColumnHeader(name, 0)
{
    CellHourType::UpdateByName();
    Touch();
}

CellPtr CellHourType::CreateNew() const { return std::make_shared<CellHourType>(); }

// The weekday alone decides: "月x" has no valid period but still gets key 0 like the weekly slots,
// while a named hour gets 1.
int CellHourType::GetSortKey() const { return m_weekday >= 1 && m_weekday <= 7 ? 0 : 1; }

// Used by both assignment and cloning, which differ only in how they treat the carried cells. A
// new field belongs here and in IsEqualFields.
void CellHourType::CopyOwn(const CellHourType& from)
{
    m_twinSubjectName = from.m_twinSubjectName;
    m_alwaysInSums = from.m_alwaysInSums;
    m_alwaysInTeacherSums = from.m_alwaysInTeacherSums;
    m_teacherSumsNoCount = from.m_teacherSumsNoCount;
    m_teacherSumsFreeHours = from.m_teacherSumsFreeHours;
    m_weekday = from.m_weekday;
    m_period = from.m_period;
}

void CellHourType::CopyFields(const CellBase2& other)
{
    const auto& o = static_cast<const CellHourType&>(other);
    CopyOwn(o);
    CopyColumn(o);
}

void CellHourType::CopyFieldsTo(CellBase2& newCell) const
{
    auto& to = static_cast<CellHourType&>(newCell);
    to.CopyOwn(*this);
    CloneColumnInto(to);
}

bool CellHourType::IsEqualFields(const CellBase2& other) const
{
    const auto& o = static_cast<const CellHourType&>(other);
    return m_twinSubjectName == o.m_twinSubjectName && m_alwaysInSums == o.m_alwaysInSums &&
           m_alwaysInTeacherSums == o.m_alwaysInTeacherSums && m_teacherSumsNoCount == o.m_teacherSumsNoCount &&
           m_teacherSumsFreeHours == o.m_teacherSumsFreeHours && m_weekday == o.m_weekday && m_period == o.m_period;
}

void CellHourType::UpdateByName()
{
    // Reset before parsing, because the early returns below leave these values standing; a slot
    // renamed to an event must lose its old weekday and period.
    m_weekday = 0;
    m_period = -1;
    const std::string halfWidth = ToHalfWidth(GetName());
    // The name counts in document bytes: a weekday kanji (two bytes) and one single-byte character.
    const std::string bytes = TextCodec::Utf8ToCp932(halfWidth).text;
    // "月１" becomes "月1", three bytes, and ends as weekday 1, period 0. "月10" has four bytes and
    // stays a named hour.
    if (bytes.size() != 3)
        return;
    m_weekday = LeadingWeekday(halfWidth);
    if (m_weekday == 0)
        return;
    // A third character outside 1..9 clears only the period: "月0" gives digit -1, so the period is
    // -1 while the weekday stays 1.
    const int digit = static_cast<unsigned char>(bytes[2]) - '1';
    m_period = digit >= 0 && digit <= 8 ? digit : -1;
}

void CellHourType::SerializeFields(SerializeArchive& ar)
{
    // Each flag is written and read under the same version limit and in the same order, or the
    // rest of the record would shift. Weekday and period are not stored, as CellBase2::Serialize
    // parses them from the name afterwards.
    const std::uint32_t v = ar.version;
    if (ar.IsStoring()) {
        if (v >= 16)
            ar.WriteBool(m_alwaysInSums);
        if (v >= 24)
            ar.WriteBool(m_alwaysInTeacherSums);
        if (v >= 26)
            ar.WriteBool(m_teacherSumsFreeHours);
        if (v >= 27)
            ar.WriteBool(m_teacherSumsNoCount);
        return;
    }
    // Flags that an older format lacks get the same values as a newly made hour type. Version 24,
    // for example, reads the first two and sets the last two to false.
    m_alwaysInSums = v >= 16 ? ar.ReadBool() : false;
    m_alwaysInTeacherSums = v >= 24 ? ar.ReadBool() : true;
    m_teacherSumsFreeHours = v >= 26 ? ar.ReadBool() : false;
    m_teacherSumsNoCount = v >= 27 ? ar.ReadBool() : false;
}

// ---------------------------------------------------------------------------------------------------
// CellHourTypeRef

CellHourTypeRef::CellHourTypeRef() { SetRefSlotCount(1); }

CellHourTypeRef::CellHourTypeRef(const CellPtr& hourType)
    : CellBase2(hourType ? hourType->GetName() : std::string(), 0)
{
    // The slot is created before it is filled, and a cell of another kind leaves it empty.
    SetRefSlotCount(1);
    if (hourType && hourType->GetCellType() == CellKind::HourType)
        SetRefCell(0, hourType, CellKind::HourType);
}

CellPtr CellHourTypeRef::CreateNew() const { return std::make_shared<CellHourTypeRef>(); }

void CellHourTypeRef::UpdateName() const
{
    // The local pointer keeps the hour type alive while its name is used by reference below. Once
    // the hour type is gone, the name becomes empty.
    CellPtr hourType = GetRefCell(0);
    if (!hourType) {
        NameCache().clear();
        return;
    }
    const std::string& name = hourType->GetName();
    if (NameCache() != name)
        NameCache() = name;
}

void CellHourTypeRef::PropagateSelect()
{
    const bool select = IsSelect();
    if (CellPtr hourType = GetRefCell(0))
        hourType->SetSelect(select);
}

// ---------------------------------------------------------------------------------------------------
// CellSimpleHour and CellSimpleDayOfWeek

CellPtr CellSimpleHour::CreateNew() const { return std::make_shared<CellSimpleHour>(); }

void CellSimpleHour::CopyFields(const CellBase2& other) { m_period = static_cast<const CellSimpleHour&>(other).m_period; }

void CellSimpleHour::CopyFieldsTo(CellBase2& newCell) const { static_cast<CellSimpleHour&>(newCell).m_period = m_period; }

bool CellSimpleHour::IsEqualFields(const CellBase2& other) const
{
    return m_period == static_cast<const CellSimpleHour&>(other).m_period;
}

void CellSimpleHour::UpdateByName()
{
    // Starts from "no period", so a name that does not parse drops the earlier value: "３" gives 2,
    // while "10" and "0" leave -1.
    m_period = -1;
    const std::string t = ToHalfWidth(GetName());
    if (t.size() == 1 && t[0] >= '1' && t[0] <= '9')
        m_period = t[0] - '1';
}

CellPtr CellSimpleDayOfWeek::CreateNew() const { return std::make_shared<CellSimpleDayOfWeek>(); }

void CellSimpleDayOfWeek::CopyFields(const CellBase2& other)
{
    m_weekday = static_cast<const CellSimpleDayOfWeek&>(other).m_weekday;
}

void CellSimpleDayOfWeek::CopyFieldsTo(CellBase2& newCell) const
{
    static_cast<CellSimpleDayOfWeek&>(newCell).m_weekday = m_weekday;
}

bool CellSimpleDayOfWeek::IsEqualFields(const CellBase2& other) const
{
    return m_weekday == static_cast<const CellSimpleDayOfWeek&>(other).m_weekday;
}

void CellSimpleDayOfWeek::UpdateByName()
{
    m_weekday = 0;
    const std::string& name = GetName();
    // The prefix test alone would accept "月曜" as 1; comparing the lengths rejects it, and the
    // weekday stays 0.
    const int weekday = LeadingWeekday(name);
    // Exactly one weekday kanji, nothing after it.
    if (weekday != 0 && name.size() == std::string(kWeekdayKanji[weekday - 1]).size())
        m_weekday = weekday;
}

// ---------------------------------------------------------------------------------------------------
// Twins of subjects and hour types

CellPtr CreateHourTypeFromSubject(const CellPtr& subject)
{
    // The cast yields null for an empty pointer as well as for a cell of another kind, so one test
    // covers both.
    const auto* s = dynamic_cast<const CellSubject2*>(subject.get());
    if (!s)
        return {};
    // The subject it counts as is handed over by name, empty when there is none;
    // CreateSubjectFromHourType looks that name up again.
    CellPtr same = s->GetSameSubject();
    return std::make_shared<CellHourType>(s->GetName(), s->GetShortName(), same ? same->GetName() : std::string(),
                                          s->GetTextColor(), s->m_alwaysInSums, s->m_alwaysInTeacherSums,
                                          s->m_teacherSumsNoCount, s->m_teacherSumsFreeHours);
}

CellPtr CreateSubjectFromHourType(const CellPtr& hourType)
{
    const auto* h = dynamic_cast<const CellHourType*>(hourType.get());
    if (!h)
        return {};
    // The bare literals mean: not a standard subject, shared with hour types, and no same-day
    // check.
    auto subject = std::make_shared<CellSubject2>(h->GetName(), h->GetShortName(), false, true, h->m_alwaysInSums,
                                                  h->m_alwaysInTeacherSums, h->m_teacherSumsNoCount,
                                                  h->m_teacherSumsFreeHours, false, h->GetTextColor());
    // The link is optional: with no active document or no subject of that name, the new subject is
    // still returned and counts as itself.
    if (!h->m_twinSubjectName.empty())
        if (DocumentServices* doc = GetActiveDocServices())
            if (CellPtr same = doc->FindMasterCell(CellKind::Subject, h->m_twinSubjectName))
                subject->SetSameSubject(same);
    return subject;
}
