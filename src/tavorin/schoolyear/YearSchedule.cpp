/*
 * Answers lookups on a school year's plan: field types to columns and back, dates to day rows,
 * days to the row ranges of their week or month, and a grade's hour type at a period. m_hourNum
 * fixes the numbering of the hour fields, so the counts, the column index and the day rows must
 * agree on it. RebuildColIndex derives both column vectors from the field-name cells, and the hour
 * type lookups of DayInfo start from the column found there. DayInfo holds the texts of a day but
 * goes through its owner to the matrix and the hour type list.
 */
#include "YearSchedule.h"

#include "DocumentServices.h"
#include "TextUtils.h"
#include "YearScheduleHost.h"

#include <algorithm>
#include <cctype>

unsigned YearSchedule::GetDayCount() const
{
    return static_cast<unsigned>(m_days.size());
}

// Null when there are no active services or when they do not implement YearScheduleHost, so
// callers have to check the result.
YearScheduleHost* GetYearScheduleHost()
{
    return dynamic_cast<YearScheduleHost*>(GetActiveDocServices());
}

const std::vector<std::string>& PeriodDigitTexts()
{
    static const std::vector<std::string> digits{"１", "２", "３", "４", "５", "６", "７", "８", "９"};
    return digits;
}

// The period counts from 0: period 0 is titled "１", and period 11 takes the lower path and becomes
// "１２".
std::string YearSchedule::MakeHourColTitle(const std::string& gradeName, unsigned period)
{
    const std::vector<std::string>& digits = PeriodDigitTexts();
    if (period < digits.size())
        return gradeName + "\r\n" + digits[period];
    // Past the ninth period the number is written out in full-width digits ("１０").
    static const char* const kWide[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string number;
    for (char c : std::to_string(period + 1))
        number += kWide[c - '0'];
    return gradeName + "\r\n" + number;
}

// ---------------------------------------------------------------------------------------------------
// Construction

YearSchedule::YearSchedule(const std::shared_ptr<HourTypeList>& hourTypes, const std::shared_ptr<GradeList>& grades,
                           const std::shared_ptr<DateList>& dates)
    : m_hourTypeList(hourTypes.get()), m_gradeList(grades.get()), m_dateList(dates),
      m_fldNameList(std::make_shared<FldNameList>())
{
    // The hour type and grade lists are held as plain pointers although they arrive as shared
    // ones. They must outlive the plan, because the destructor calls them again to remove the
    // receiver.
    if (m_hourTypeList)
        m_hourTypeList->AddReceiver(this);
    if (m_gradeList)
        m_gradeList->AddReceiver(this);
    m_fldNameList->AddReceiver(this);
}

YearSchedule::~YearSchedule()
{
    m_fldNameList->RemoveReceiver(this);
    if (m_gradeList)
        m_gradeList->RemoveReceiver(this);
    if (m_hourTypeList)
        m_hourTypeList->RemoveReceiver(this);
    // The plan starts without a matrix, so there may be none to leave.
    if (m_matrix)
        m_matrix->RemoveReceiver(this);
}

// ---------------------------------------------------------------------------------------------------
// Counts and field types

bool YearSchedule::SetHourNum(unsigned hourNum)
{
    // The result tells whether the number changed. Day rows and column index are not touched, and
    // until they are rebuilt the hour fields no longer line up with them: grade slot 1, period 0
    // is field 36 with 6 periods a day but 37 with 7.
    if (m_hourNum == hourNum)
        return false;
    m_hourNum = hourNum;
    return true;
}

bool YearSchedule::SetYearNum(unsigned yearNum)
{
    if (m_yearNum == yearNum)
        return false;
    m_yearNum = yearNum;
    return true;
}

unsigned YearSchedule::GetGradeCount() const
{
    return m_gradeList ? m_gradeList->GetCount() : 0;
}

bool YearSchedule::IsTextFld(unsigned type)
{
    return (type >= FLD_SCHOOL_EVENT && type <= FLD_HOLIDAY) || IsCustomFld(type);
}

bool YearSchedule::IsCustomFld(unsigned type)
{
    return type >= FLD_MONTH_REPORT_COMMENT && type < FLD_HOUR;
}

bool YearSchedule::IsHourFld(unsigned type) const
{
    return type >= FLD_HOUR && type < GetFldCount();
}

unsigned YearSchedule::GetHourFldYearIdx(unsigned type) const
{
    // The test also guards the division: with m_hourNum 0, GetFldCount equals FLD_HOUR and no type
    // passes. With 6 periods, type 47 lies 17 past FLD_HOUR, which gives slot 2 here and period 5
    // in GetHourFldHourIdx. A type that is no hour field yields 0 as well, so use IsHourFld to
    // tell it from slot 0.
    return IsHourFld(type) ? (type - FLD_HOUR) / m_hourNum : 0;
}

unsigned YearSchedule::GetHourFldHourIdx(unsigned type) const
{
    return IsHourFld(type) ? (type - FLD_HOUR) % m_hourNum : 0;
}

bool YearSchedule::IsValidWeekAB(int weekABNum, const std::string& text)
{
    // An empty text is valid for every count, and for a count other than 2 or 3 it is the only
    // valid one.
    if (text.empty())
        return true;
    if (text.size() != 1)
        return false;
    // std::tolower needs a value in the range of unsigned char, which a plain char above 127 may
    // not be.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (weekABNum == 2)
        return c == 'a' || c == 'b';
    if (weekABNum == 3)
        return c == 'a' || c == 'b' || c == 'c';
    return false;
}

std::vector<YearSchedule::FiledType> YearSchedule::GetStdFldTypeList()
{
    return {FLD_SCHOOL_EVENT, FLD_OUTSIDE_EVENT, FLD_WEEK_PLAN_EVENT, FLD_NOTE, FLD_DUTY};
}

// ---------------------------------------------------------------------------------------------------
// Columns

int YearSchedule::GetFldColIdx(int type) const
{
    if (type < 0 || static_cast<size_t>(type) >= m_colIndex.size())
        return -1;
    return m_colIndex[static_cast<size_t>(type)];
}

int YearSchedule::GetColFldType(int col) const
{
    if (col < 0 || static_cast<size_t>(col) >= m_colTypes.size())
        return -1;
    return m_colTypes[static_cast<size_t>(col)];
}

// The period must be below m_hourNum, which is not checked: with 6 periods, slot 0 and period 6
// would name the same field as slot 1 and period 0.
int YearSchedule::GetTableValue(unsigned gradeSlot, unsigned period) const
{
    return GetFldColIdx(static_cast<int>(FLD_HOUR + gradeSlot * m_hourNum + period));
}

int YearSchedule::GetFirstHourCol() const
{
    return m_colIndex.size() > FLD_HOUR ? m_colIndex[FLD_HOUR] : -1;
}

void YearSchedule::ClearColIndex()
{
    m_colIndex.clear();
    m_colTypes.clear();
}

void YearSchedule::RebuildColIndex(const CellVector& cells)
{
    if (!m_colIndex.empty() && !m_colTypes.empty())
        return;
    ClearColIndex();
    const int gradeCount = static_cast<int>(GetGradeCount());
    for (const CellPtr& cell : cells) {
        int type = -1;
        if (cell && cell->GetCellType() == CellKind::FldName) {
            const auto& fld = static_cast<const CellFldName&>(*cell);
            // Applies to extended fields bound to a grade slot; a slot of -1 is exempt. With 3
            // grades, slots 0 to 2 keep their type and slot 3 loses it.
            const bool goneGrade = fld.IsExtendedField() && fld.m_gradeSlot != -1 && fld.m_gradeSlot >= gradeCount;
            if (!goneGrade)
                type = fld.GetFldType();
        }
        // Every column keeps its entry, so the columns after a skipped one keep their positions.
        m_colTypes.push_back(type);
    }
    // The inverse of m_colTypes. Should two columns carry one type, the later column wins; a type
    // at or past GetFldCount stays in m_colTypes but gets no entry here.
    m_colIndex.assign(GetFldCount(), -1);
    for (size_t i = 0; i < m_colTypes.size(); ++i) {
        const int type = m_colTypes[i];
        if (type >= 0 && static_cast<size_t>(type) < m_colIndex.size())
            m_colIndex[static_cast<size_t>(type)] = static_cast<int>(i);
    }
}

std::vector<std::string> YearSchedule::GetFldNameList(const std::vector<FiledType>& types)
{
    std::vector<std::string> names;
    // Without a matrix the list has no entries at all. Otherwise it has one per type, in the order
    // of types, so callers can pair the two by index.
    if (!m_matrix)
        return names;
    const HeaderCellListPtr& cols = m_matrix->GetColHeaderList();
    for (FiledType type : types) {
        const int col = GetFldColIdx(static_cast<int>(type));
        std::string name;
        if (cols && col >= 0 && static_cast<unsigned>(col) < cols->GetCount()) {
            if (const CellPtr& cell = cols->GetCells()[static_cast<size_t>(col)]) {
                cell->UpdateName();
                name = cell->GetName();
            }
        }
        names.push_back(name);
    }
    return names;
}

CellFldName* YearSchedule::GetCustomFldCell(int type) const
{
    // A negative type becomes a large unsigned number in the cast and is turned away here, so the
    // subtraction below cannot wrap.
    if (!IsCustomFld(static_cast<unsigned>(type)))
        return nullptr;
    const size_t i = static_cast<size_t>(type) - FLD_MONTH_REPORT_COMMENT;
    if (i >= m_customCells.size() || !m_customCells[i] || m_customCells[i]->GetCellType() != CellKind::FldName)
        return nullptr;
    return static_cast<CellFldName*>(m_customCells[i].get());
}

int YearSchedule::FindFirstHourColInList() const
{
    // Searches the list itself instead of m_colIndex, so the answer does not depend on the index
    // being up to date.
    const CellVector& cells = m_fldNameList->GetCells();
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] && cells[i]->GetCellType() == CellKind::FldName &&
            static_cast<const CellFldName&>(*cells[i]).GetFldType() >= static_cast<int>(FLD_HOUR))
            return static_cast<int>(i);
    return static_cast<int>(cells.size());
}

int YearSchedule::FindLastColOfType(int type) const
{
    const CellVector& cells = m_fldNameList->GetCells();
    // The index is compared before it is decremented, so the unsigned loop ends after entry 0 and
    // does not run for an empty list.
    for (size_t i = cells.size(); i-- > 0;)
        if (cells[i] && cells[i]->GetCellType() == CellKind::FldName &&
            static_cast<const CellFldName&>(*cells[i]).GetFldType() == type)
            return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------------
// Days

int YearSchedule::GetDayIdx(Date::TimeValue time) const
{
    // The key must match exactly: a time later on the same day is not found.
    auto it = m_dateMap.find(time);
    return it == m_dateMap.end() ? -1 : it->second;
}

// The pointer leads into m_days and is no longer valid once that vector is resized or reallocated.
YearSchedule::DayInfo* YearSchedule::GetDayInfo(Date::TimeValue time)
{
    const int i = GetDayIdx(time);
    if (i < 0 || static_cast<size_t>(i) >= m_days.size())
        return nullptr;
    return &m_days[static_cast<size_t>(i)];
}

Date YearSchedule::GetStartDate() const
{
    return m_days.empty() ? Date() : m_days.front().GetDate();
}

Date YearSchedule::GetEndDate() const
{
    return m_days.empty() ? Date() : m_days.back().GetDate();
}

std::pair<unsigned, unsigned> YearSchedule::GetWeekRange(unsigned day) const
{
    if (day >= m_days.size())
        return {0, 0};
    const Date date = m_days[day].GetDate();
    // Here b is the number of days since Monday. Day 9 on a Wednesday has b = 2 and gives (7, 14);
    // day 1 on a Thursday has b = 3 and is clipped from (-2, 5) to (0, 5). This relies on
    // consecutive rows being consecutive dates. The arithmetic is signed so that the start may
    // drop below 0 before clipping.
    const long long b = date.DiffDays(date.GetMonday());
    const long long first = std::max(0LL, static_cast<long long>(day) - b);
    const long long end = std::min(static_cast<long long>(m_days.size()), static_cast<long long>(day) - b + 7);
    return {static_cast<unsigned>(first), static_cast<unsigned>(end)};
}

std::pair<unsigned, unsigned> YearSchedule::GetMonthRange(unsigned day) const
{
    if (day >= m_days.size())
        return {0, 0};
    const Date date = m_days[day].GetDate();
    // Worked out on copies, since both calls change the date they are made on. For day 40 on the
    // 10th of a 30-day month, b is 9 and m is 30, giving (31, 61), or (31, 50) in a plan of 50
    // days.
    Date firstOfMonth = date;
    firstOfMonth.ToFirstOfMonth();
    Date firstOfNext = firstOfMonth;
    firstOfNext.ToFirstOfNextMonth();
    const long long b = date.DiffDays(firstOfMonth);
    const long long m = firstOfNext.DiffDays(firstOfMonth);
    const long long first = std::max(0LL, static_cast<long long>(day) - b);
    const long long end = std::min(static_cast<long long>(m_days.size()), static_cast<long long>(day) - b + m);
    return {static_cast<unsigned>(first), static_cast<unsigned>(end)};
}

std::string YearSchedule::GetWeekScheduleText(unsigned day) const
{
    if (day >= m_days.size())
        return std::string();
    const DayInfo& info = m_days[day];
    return info.GetFldText(FLD_WEEK_SCHEDULE_HEADER) + "\r\n" + info.GetFldText(FLD_WEEK_SCHEDULE_COMMENT);
}

// Joins the letters of count days from date on, or gives a single letter when all agree: A, A, A
// becomes "A" and A, A, B becomes "AAB", between prefix and suffix. A week count of 1 or a date
// outside the plan gives an empty text without prefix or suffix.
std::string YearSchedule::GetWeekABText(Date::TimeValue date, unsigned count, const std::string& prefix,
                                        const std::string& suffix, const std::string& defaultText) const
{
    if (m_weekABNum == 1)
        return std::string();
    const int start = GetDayIdx(date);
    if (start < 0)
        return std::string();
    std::vector<std::string> letters;
    bool allSame = true;
    for (unsigned k = 0; k < count; ++k) {
        const size_t i = static_cast<size_t>(start) + k;
        std::string letter = i < m_days.size() ? m_days[i].GetFldText(FLD_WEEK_AB) : std::string();
        // Days past the end of the plan and days without a letter both take defaultText, which
        // then takes part in the comparison. Upper and lower case count as different.
        if (letter.empty())
            letter = defaultText;
        if (!letters.empty() && letter != letters.front())
            allSame = false;
        letters.push_back(letter);
    }
    std::string kept;
    if (allSame) {
        if (!letters.empty())
            kept = letters.front();
    } else {
        for (const std::string& letter : letters)
            kept += letter;
    }
    return prefix + kept + suffix;
}

// ---------------------------------------------------------------------------------------------------
// Day rows

YearSchedule::DayInfo& YearSchedule::DayInfo::operator=(const DayInfo& other)
{
    // m_owner is left alone so that a row assigned from another plan still looks up counts, matrix
    // and hour types in its own. The copy constructor, by contrast, takes the owner along.
    if (this != &other) {
        m_texts = other.m_texts;
        m_row = other.m_row;
    }
    return *this;
}

Date YearSchedule::DayInfo::GetDate() const
{
    return Date(m_texts.empty() ? std::string() : m_texts[FLD_DATE]);
}

std::string YearSchedule::DayInfo::GetFldText(unsigned type) const
{
    // The limit follows the owner's present counts, so texts a row still holds beyond them are not
    // returned.
    if (m_owner && type >= m_owner->GetFldCount())
        return std::string();
    return type < m_texts.size() ? m_texts[type] : std::string();
}

void YearSchedule::DayInfo::SetFldText(unsigned type, const std::string& text)
{
    // Grows the row when needed, without comparing the type with the owner's field count.
    if (type >= m_texts.size())
        m_texts.resize(type + 1);
    m_texts[type] = text;
}

int YearSchedule::DayInfo::GetWeekNo() const
{
    return ParseIntPrefix(GetFldText(FLD_WEEK_NO));
}

std::string YearSchedule::DayInfo::GetWeekNoText(const std::string& defaultText) const
{
    const int weekNo = GetWeekNo();
    // A week number of 0 stands for no number and gives defaultText; 5 gives "05".
    return weekNo != 0 ? FormatStr("%02d", weekNo) : defaultText;
}

int YearSchedule::DayInfo::GetWeekABIdx() const
{
    const std::string letter = GetFldText(FLD_WEEK_AB);
    if (letter.empty())
        return -1;
    switch (letter[0]) {
    case 'A':
    case 'a':
        return 0;
    case 'B':
    case 'b':
        return 1;
    case 'C':
    case 'c':
        return 2;
    default:
        return -1;
    }
}

void YearSchedule::DayInfo::SetWeekNoAB(const std::string& weekNo, const std::string& weekAB)
{
    SetFldText(FLD_WEEK_NO, weekNo);
    SetFldText(FLD_WEEK_AB, weekAB);
}

// Locates the hour type without taking ownership; the pointers in the result are borrowed from the
// matrix and the hour type list. For an existing grade the standard argument has no effect. For a
// slot past the last grade it asks for the standard week's entry.
YearSchedule::DayInfo::HourTypeAt YearSchedule::DayInfo::FindHourType(unsigned gradeSlot, unsigned period,
                                                                      bool standard) const
{
    if (!m_owner || m_row < 0)
        return {};
    const unsigned hourNum = m_owner->m_hourNum;
    MatrixYearSchedule* matrix = m_owner->m_matrix.get();
    if (period >= hourNum || !matrix)
        return {};
    const int c30 = m_owner->GetFirstHourCol();
    if (c30 < 0)
        return {};
    const unsigned colCount = matrix->GetColCount();
    // Read without taking a reference: a timetable edit asks for every grade and period of the year.
    auto refAt = [&](unsigned grade) -> const CellBase2* {
        // Hour columns are taken to run without gaps, grade by grade, from the column of field
        // type 30. If that is column 12, then with 6 periods slot 2, period 3 is column 12 + 12 +
        // 3 = 27. The sum is 64 bits wide so that a large slot cannot wrap around into a valid
        // column.
        const long long col = static_cast<long long>(c30) + static_cast<long long>(grade) * hourNum + period;
        if (col >= colCount)
            return nullptr;
        const CellBase2* cell = matrix->GetCell(CPoint(static_cast<int>(col), m_row));
        if (!cell || cell->GetCellType() != CellKind::HourTypeRef)
            return nullptr;
        return cell;
    };
    const unsigned gradeCount = m_owner->GetGradeCount();
    if (gradeSlot < gradeCount)
        return {refAt(gradeSlot), nullptr};
    if (!standard)
        return {};
    // The standard entry is given only if some grade has a named hour type at this period of the
    // day; the first such grade is enough. A day on which no grade has one yields nothing.
    for (unsigned k = 0; k < gradeCount; ++k) {
        const CellBase2* ref = refAt(k);
        if (!ref)
            continue;
        const CellBase2* hourType = ref->PeekRefCell(0);
        if (!hourType || hourType->GetName().empty())
            continue;
        // Rows begin on a Monday, so the row modulo 7 is the weekday's standard slot.
        const size_t idx = static_cast<size_t>(m_row % 7) * hourNum + period;
        // With 6 periods, row 8 is weekday slot 1, and its period 2 is entry 1 * 6 + 2 = 8 of the
        // list. A list too short for that gives nothing.
        HourTypeList* hourTypes = m_owner->m_hourTypeList;
        if (!hourTypes || idx >= hourTypes->GetCount())
            return {};
        return {nullptr, &hourTypes->GetCells()[idx]};
    }
    return {};
}

// The sharing counterpart of GetHourType, for callers that hold on to the cell; both rest on
// FindHourType and find the same place.
CellPtr YearSchedule::DayInfo::GetHourTypeSp(unsigned gradeSlot, unsigned period, bool standard) const
{
    const HourTypeAt at = FindHourType(gradeSlot, period, standard);
    if (at.ref)
        return at.ref->GetRefCell(0);
    return at.standard ? *at.standard : nullptr;
}

CellBase2* YearSchedule::DayInfo::GetHourType(unsigned gradeSlot, unsigned period, bool standard) const
{
    const HourTypeAt at = FindHourType(gradeSlot, period, standard);
    if (at.ref)
        return at.ref->PeekRefCell(0);
    return at.standard ? at.standard->get() : nullptr;
}

void YearSchedule::DayInfo::GetHourTypes(unsigned grades, unsigned periods, std::vector<CellBase2*>& out) const
{
    // One extra slot per period holds the standard entry. For 3 grades the stride is 4, so grade 1
    // at period 2 is out[9] and the standard entry of that period is out[11].
    const size_t perPeriod = static_cast<size_t>(grades) + 1;
    out.assign(perPeriod * periods, nullptr);
    MatrixYearSchedule* matrix = m_owner ? m_owner->m_matrix.get() : nullptr;
    const int c30 = m_owner ? m_owner->GetFirstHourCol() : -1;
    if (matrix && m_row >= 0 && c30 >= 0) {
        const CellGrid& grid = matrix->GetCells();
        if (static_cast<size_t>(m_row) < grid.size()) {
            const CellRow& row = grid[static_cast<size_t>(m_row)];
            const size_t first = static_cast<size_t>(c30);
            const size_t end =
                std::min(row.size(), first + static_cast<size_t>(m_owner->GetGradeCount()) * m_owner->m_hourNum);
            // Both loops merely hint the processor to load memory and do not affect the result.
            // The second one reads the cells themselves, so it runs after all of them have been
            // requested.
            for (size_t c = first; c < end; ++c)
                __builtin_prefetch(row[c].get());
            for (size_t c = first; c < end; ++c)
                if (const CellBase2* cell = row[c].get())
                    __builtin_prefetch(cell->PeekRefStorage());
        }
    }
    // Slot grades is looked up as standard, which takes effect only if grades is not below the
    // plan's grade count; otherwise that slot is a real grade.
    for (unsigned p = 0; p < periods; ++p)
        for (unsigned g = 0; g <= grades; ++g)
            out[p * perPeriod + g] = GetHourType(g, p, g == grades);
}

std::vector<std::string> YearSchedule::DayInfo::GetFldItems(unsigned type) const
{
    return SplitCommentItems(GetFldText(type), type);
}

YearSchedule::CommentMap YearSchedule::DayInfo::GetCommentMap(unsigned type) const
{
    // Types that are not comment fields give an empty map without their text being parsed.
    if (!IsCommentFld(type))
        return CommentMap();
    return ParseCommentText(GetFldText(type), type);
}

std::string YearSchedule::DayInfo::GetCommentText(unsigned type, int subKey) const
{
    return FindCommentText(GetFldText(type), type, subKey);
}

std::string YearSchedule::DayInfo::GetCommentDisplayText(unsigned type) const
{
    return FormatCommentText(GetFldText(type), type, 0);
}

std::vector<std::string> YearSchedule::DayInfo::GetCommentDisplayLines(unsigned type, int mode) const
{
    return GetCommentLines(type, mode, GetFldText(type));
}
