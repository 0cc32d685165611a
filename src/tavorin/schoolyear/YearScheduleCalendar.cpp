/*
 * Builds the day-by-day table of a school year and binds it to the plan's grid. InitCalendar
 * writes a fresh calendar as plain text rows and sends them through RebuildMatrix, the same path
 * that given rows with a header take. There the columns are made, the header is mapped to field
 * types, DayInfo::ReadRow turns each row into texts indexed by field type, the dates are checked,
 * and the texts become cells. m_colCells, m_days, m_dateMap and m_cutRow are reset first and
 * filled along the way, so the order of the steps matters. Bad input ends in RaiseMessage, which
 * throws.
 */
#include "YearSchedule.h"

#include "DatePickerRange.h"
#include "TextUtils.h"
#include "ThrowException.h"
#include "YearScheduleHost.h"

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

constexpr std::chrono::seconds kOneDay{86400};

// Being noreturn lets DateOfText and MakeColumnMap end in a call to this without a return value.
[[noreturn]] void RaiseMessage(const std::string& message)
{
    THROW_ERROR(ERRTYPE_MESSAGE, message.c_str());
}

// Header names in the order they are tried; the per-grade custom fields have none.
struct HeaderName {
    const char* name;
    int type;
};
// Names are stored in the form NormaliseHeader produces (no line breaks, capitals, full-width １),
// because MatchHeader compares bytes.
constexpr HeaderName kHeaderNames[] = {
    {"月日", 0},         {"曜日", 1},           {"校内行事", 2},     {"校外行事", 3},   {"週案行事", 4},
    {"備考", 5},         {"日直", 6},           {"祝日", 7},         {"週", 8},         {"AB", 9},
    {"月報備考", 10},    {"週報備考", 11},      {"週日課表ヘッダ", 12}, {"週日課表備考", 13}, {"任意１", 14},
    {"任意２", 15},      {"１", YearScheduleFiledType::FLD_HOUR},
};

// Brings a title to the form of kHeaderNames: "ab\r\n週" becomes "AB週" and "1" becomes "１". In
// UTF-8 the single-byte tests cannot hit part of a multi-byte character.
std::string NormaliseHeader(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '1') {
            out += "１";
            continue;
        }
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

// The exact name first, then the longest name the text begins with, so that "週報備考" is not
// taken for the week number's "週".
int MatchHeader(const std::string& text)
{
    for (const HeaderName& h : kHeaderNames)
        if (text == h.name)
            return h.type;
    // Stays -1 when no name fits; ReadRow then skips that column.
    int best = -1;
    size_t bestLength = 0;
    for (const HeaderName& h : kHeaderNames) {
        const std::string name(h.name);
        // For "週報備考欄" the entry "週" matches first, then the longer "週報備考" replaces it. A text
        // shorter than the name never compares equal.
        if (name.size() > bestLength && text.compare(0, name.size(), name) == 0) {
            best = h.type;
            bestLength = name.size();
        }
    }
    return best;
}

// Works in two passes, so that an existing CR LF is not doubled: "a\r\nb\nc" becomes
// "a\r\nb\r\nc". A CR without an LF after it is kept.
std::string WithCrLf(const std::string& text)
{
    std::string lf;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        lf += text[i];
    }
    std::string out;
    for (char c : lf) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

Date DateOfText(const std::string& text)
{
    try {
        return Date(text);
    } catch (const DateException&) {
        // Replaces the parser's exception with a message that quotes the offending text, so the
        // user can find the row.
        RaiseMessage(FormatStr("日付が正しくありません。日付:[%s]", text.c_str()));
    }
}

CellPtr FldCell(const char* title, int type, std::uint32_t w14, std::uint32_t w16, std::uint32_t w18)
{
    return std::make_shared<CellFldName>(title, type, w14, w16, w18);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Columns of a new plan

CellVector YearSchedule::MakeDefaultCustomCells()
{
    CellVector cells;
    auto add = [&cells](const std::string& title, const char* description, std::uint32_t w14, std::uint32_t w16,
                        std::uint32_t w18, int slot, bool shown) {
        // The type comes from the position in the list, so the order of the add calls is fixed: a
        // call inserted in the middle would shift the type of each later field. The first six
        // follow the order of kHeaderNames; the grade fields start at offsets 6 and 13.
        const int type = static_cast<int>(FLD_MONTH_REPORT_COMMENT + cells.size());
        auto cell = std::make_shared<CellFldName>(title, type, w14, w16, w18);
        cell->m_extended = true;
        // MakeDefaultColumns gives a column only to cells with this flag set.
        cell->m_shown = shown;
        cell->m_perWeek = false;
        // -1 marks a field for the whole plan; 0 to 6 name the grade a per-grade field belongs to.
        cell->m_gradeSlot = slot;
        cell->m_description = description;
        cells.push_back(cell);
    };
    add("月報\r\n備考", "月報の備考欄", 30, 36, 42, -1, true);
    add("週報\r\n備考", "週報の備考欄", 30, 36, 42, -1, true);
    add("週日課\r\nヘッダ", "先生、クラス週日課表のヘッダ", 30, 36, 42, -1, true);
    add("週日課\r\n備考", "先生、クラス週日課表の備考欄", 30, 36, 42, -1, true);
    add("任意\r\n１", "カスタム項目1", 30, 36, 42, -1, false);
    add("任意\r\n２", "カスタム項目2", 30, 36, 42, -1, false);
    // All seven grade slots are made whatever the plan's grade count, which keeps the types of the
    // following fields constant. The title holds "$YEAR0" to "$YEAR6" literally.
    for (int g = 0; g < 7; ++g)
        add(FormatStr("任意３\r\n$YEAR%d", g), "カスタム項目3(学年単位)", 20, 24, 28, g, false);
    for (int g = 0; g < 7; ++g)
        add(FormatStr("任意４\r\n$YEAR%d", g), "カスタム項目4(学年単位)", 20, 24, 28, g, false);
    return cells;
}

// The type numbers run through all periods of one grade before the next: with 6 periods, grade 1
// and period 2 (both from zero) give FLD_HOUR + 8. Without a grade cell the column is still made,
// with an empty grade name.
CellPtr YearSchedule::MakeHourColCell(unsigned grade, unsigned period) const
{
    std::string gradeName;
    if (m_gradeList && grade < m_gradeList->GetCount())
        if (const CellPtr& cell = m_gradeList->GetCells()[grade]) {
            cell->UpdateName();
            gradeName = cell->GetName();
        }
    return std::make_shared<CellFldName>(MakeHourColTitle(gradeName, period),
                                         static_cast<int>(FLD_HOUR + grade * m_hourNum + period), 16, 17, 20);
}

void YearSchedule::MakeDefaultColumns()
{
    // This is the order on the grid, not the order of type numbers; RebuildMatrix finds each
    // column by its type.
    m_colCells = {
        FldCell("祝日", FLD_HOLIDAY, 10, 14, 16),       FldCell("校内行事", FLD_SCHOOL_EVENT, 200, 230, 260),
        FldCell("校外行事", FLD_OUTSIDE_EVENT, 200, 230, 260), FldCell("週案行事", FLD_WEEK_PLAN_EVENT, 26, 32, 36),
        FldCell("備考", FLD_NOTE, 26, 32, 36),          FldCell("日直", FLD_DUTY, 26, 32, 36),
        FldCell("週\r\n№", FLD_WEEK_NO, 13, 14, 16),
    };
    if (m_weekABNum != 1)
        m_colCells.push_back(FldCell("AB\r\n週", FLD_WEEK_AB, 13, 14, 16));
    m_customCells = MakeDefaultCustomCells();
    // The columns get copies: the plan's own custom cells change apart from the list's cells.
    for (const CellPtr& cell : m_customCells)
        if (static_cast<const CellFldName&>(*cell).IsShow())
            m_colCells.push_back(cell->Clone());
    const unsigned gradeCount = GetGradeCount();
    for (unsigned g = 0; g < gradeCount; ++g)
        for (unsigned p = 0; p < m_hourNum; ++p)
            m_colCells.push_back(MakeHourColCell(g, p));
}

// The field-name list skips a cell whose title an earlier one has, while the grid keeps a column
// for it: given columns (an import) are made distinct before they are bound.
void YearSchedule::MakeTitlesDistinct(CellVector& cells)
{
    // Holds the final titles given so far. "A", "A", "A(2)" become "A", "A(2)", "A(2)(2)", since
    // the invented title counts as taken too.
    std::set<std::string> seen;
    for (const CellPtr& cell : cells) {
        if (!cell)
            continue;
        std::string name = cell->GetName();
        if (seen.count(name) != 0) {
            std::string candidate;
            for (int k = 2;; ++k) {
                candidate = FormatStr("%s(%d)", name.c_str(), k);
                if (seen.count(candidate) == 0)
                    break;
            }
            cell->SetName(candidate, cell->GetRawShortName());
            name = candidate;
        }
        seen.insert(name);
    }
}

// The result gives the field type for each source column and ends at the first hour column, so its
// last index is where the hours begin. ReadRow depends on that.
std::vector<int> YearSchedule::MakeColumnMap(const TextRow& header)
{
    std::vector<int> map;
    // Positions 3 to 7 give types 2 to 6.
    for (size_t i = 0; i < header.size(); ++i) {
        // Positions 3 to 7 are the renamable fields, whatever their titles read.
        const int type = (i >= 3 && i <= 7) ? static_cast<int>(i) - 1 : MatchHeader(NormaliseHeader(header[i]));
        // Unknown headers are stored as -1 rather than dropped, so that later entries keep their
        // source positions.
        map.push_back(type);
        if (type == static_cast<int>(FLD_HOUR))
            return map;
    }
    RaiseMessage("時間の列の見出し「１」がありません。");
}

// ---------------------------------------------------------------------------------------------------
// Rows

double YearSchedule::ParseWeekNumber(const std::string& text)
{
    // Returns 0 for blank, DBL_MAX for text that is no number and INT_MIN for a number out of int
    // range; ReadRow rejects the last two. Fractions are cut, so "3.7" gives 3.
    const std::string number = TrimBlanks(ToHalfWidth(text));
    if (number.empty())
        return 0;
    // Only a decimal number counts: no hexadecimal, no "inf" or "nan".
    if (number.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return DBL_MAX;
    // strtod sets errno on a range error but does not clear it, so an older value would be
    // mistaken for one.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // Text such as "1-2" passes the character check, but strtod stops after the 1.
    if (end != number.c_str() + number.size())
        return DBL_MAX;
    const double whole = std::trunc(value);
    if (errno == ERANGE || whole > INT_MAX || whole < INT_MIN)
        return INT_MIN;
    return whole;
}

// False means the table ends here: no column map, too few columns or no date. A bad week number
// throws instead.
bool YearSchedule::DayInfo::ReadRow(const TextRow& row, const std::vector<int>& colMap, int dayIndex)
{
    m_row = dayIndex;
    const unsigned fldCount = m_owner ? m_owner->GetFldCount() : FLD_HOUR;
    const size_t hourTexts = fldCount - FLD_HOUR;
    m_texts.assign(fldCount, std::string());
    // An empty map would make the size() - 1 below wrap around.
    if (colMap.empty())
        return false;
    // Hours are taken by position from here on. With a map of 10 entries and 12 hour texts, h is 9
    // and the row needs at least 21 columns.
    const size_t h = colMap.size() - 1;
    if (row.size() < h + hourTexts)
        return false;
    for (size_t i = 0; i < colMap.size() && i < row.size(); ++i) {
        const int f = colMap[i];
        // If two source columns map to the same type, the later one wins.
        if (f >= 0 && f <= static_cast<int>(FLD_HOUR) && static_cast<unsigned>(f) < fldCount)
            m_texts[static_cast<size_t>(f)] = row[i];
    }
    // Tested before the week number, so a row without a date ends the table and raises no message.
    if (m_texts[FLD_DATE].empty())
        return false;
    for (size_t k = 0; k < hourTexts; ++k)
        m_texts[FLD_HOUR + k] = row[h + k];

    const double weekNo = ParseWeekNumber(m_texts[FLD_WEEK_NO]);
    if (weekNo < 0 || weekNo == DBL_MAX)
        RaiseMessage(FormatStr("週番号は1以上の整数値または空白を指定して下さい。日付:[%s] 週番号:[%s]",
                               m_texts[FLD_DATE].c_str(), m_texts[FLD_WEEK_NO].c_str()));
    const int whole = static_cast<int>(weekNo);
    // Zero and blank both end up as an empty text, and "03" is stored as "3".
    m_texts[FLD_WEEK_NO] = whole == 0 ? std::string() : FormatStr("%d", whole);

    for (std::string& text : m_texts)
        text = WithCrLf(text);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Calendar and rebuild

bool YearSchedule::InitCalendar(MatrixHolder& holder, int year, unsigned gradeCount,
                                const std::shared_ptr<MatrixYearHour>& stdHours)
{
    m_yearNum = gradeCount;
    Date first(year, 4, 1);
    first.ToMonday();
    Date end(year + 1, 3, 31);
    end.ToMonday();
    // The end is exclusive, and both ends are Mondays, so whole weeks result. For 2024 the range
    // runs from 2024/04/01 up to but not including 2025/04/07: 371 days, or 53 weeks.
    end.AddTimeSpan(7 * kOneDay);
    const int dayCount = end.DiffDays(first);

    std::vector<std::string> letters;
    if (m_weekABNum == 2)
        letters = {"A", "B"};
    else if (m_weekABNum == 3)
        letters = {"A", "B", "C"};

    // Monday to Friday: the name of the standard hour type of each period.
    std::vector<std::vector<std::string>> stdNames(5, std::vector<std::string>(m_hourNum));
    for (int w = 0; w < 5; ++w)
        for (unsigned p = 0; p < m_hourNum; ++p) {
            if (!stdHours) {
                // RebuildMatrix looks these names up in m_hourTypeList, so each non-empty one must
                // be registered there or the rebuild raises a message.
                stdNames[w][p] = DayHourText(w + 1, static_cast<int>(p));
                continue;
            }
            // The period is the x coordinate and the weekday the y coordinate, Monday being row 0.
            // A cell without an hour type leaves the name empty, which means a blank hour.
            const CellPtr& cell = stdHours->GetCellPtr(CPoint(static_cast<int>(p), w));
            if (cell && cell->GetCellType() == CellKind::HourTypeRef)
                if (CellPtr hourType = static_cast<const CellHourTypeRef&>(*cell).GetHourType())
                    stdNames[w][p] = hourType->GetName();
        }

    TextTable rows;
    rows.reserve(static_cast<size_t>(std::max(dayCount, 0)));
    int weekNo = 1;
    size_t letter = 0;
    Date day = first;
    for (int d = 0; d < dayCount; ++d, day.AddTimeSpan(kOneDay)) {
        TextRow row(GetFldCount());
        row[FLD_DATE] = day.Format("%04d/%02d/%02d");
        row[FLD_DAYOFWEEK] = WeekdayKanji(day.GetTime(), "", "");
        row[FLD_WEEK_NO] = FormatStr("%d", weekNo);
        const int weekday = day.GetDayOfWeek();
        if (weekday >= 1 && weekday <= 5)
            for (unsigned g = 0; g < GetGradeCount() && g < m_yearNum; ++g)
                for (unsigned p = 0; p < m_hourNum; ++p)
                    row[FLD_HOUR + g * m_hourNum + p] = stdNames[static_cast<size_t>(weekday - 1)][p];
        if (!letters.empty())
            row[FLD_WEEK_AB] = letters[letter];
        // Number and letter move on after Sunday's row, so Monday to Sunday share them. With two
        // letters, weeks 1, 2 and 3 get A, B and A.
        if (weekday == 7) {
            ++weekNo;
            if (!letters.empty())
                letter = (letter + 1) % letters.size();
        }
        rows.push_back(std::move(row));
    }
    // The empty header means the columns stand in type order, as written above; the empty cell
    // list asks for the default columns.
    return RebuildMatrix(holder, rows, TextRow(), CellVector());
}

// Returns false if a row ended the table early. The plan is then still bound, with the rows before
// that one, and m_cutRow holds the index of the row.
bool YearSchedule::RebuildMatrix(MatrixHolder& holder, const TextTable& rows, const TextRow& header,
                                 const CellVector& colCells)
{
    ClearColIndex();
    m_dateMap.clear();
    m_days.clear();
    m_colCells.clear();
    m_cutRow = -1;

    if (!colCells.empty()) {
        // Cloned, because MakeTitlesDistinct renames cells and the caller's own must keep their
        // titles.
        for (const CellPtr& cell : colCells)
            if (cell)
                m_colCells.push_back(cell->Clone());
        MakeTitlesDistinct(m_colCells);
    } else {
        MakeDefaultColumns();
    }
    RebuildColIndex(m_colCells);

    std::vector<int> colMap;
    if (header.empty()) {
        // FLD_HOUR is included, so that the last entry marks the first hour column, as in
        // MakeColumnMap.
        for (int t = 0; t <= static_cast<int>(FLD_HOUR); ++t)
            colMap.push_back(t);
    } else {
        colMap = MakeColumnMap(header);
    }

    CellVector dateCells;
    std::string weekNo;
    std::string weekAB;
    Date previous;
    for (size_t r = 0; r < rows.size(); ++r) {
        DayInfo day(this);
        if (!day.ReadRow(rows[r], colMap, static_cast<int>(m_days.size()))) {
            m_cutRow = static_cast<int>(r);
            break;
        }
        TextRow& texts = day.GetTexts();
        const Date date = DateOfText(texts[FLD_DATE]);
        // Monday's number and letter are carried to the following days. Days ahead of the first
        // Monday in the rows get both blank, whatever they held.
        if (date.GetDayOfWeek() == 1) {
            weekNo = texts[FLD_WEEK_NO];
            weekAB = texts[FLD_WEEK_AB];
            if (!IsValidWeekAB(m_weekABNum, weekAB))
                RaiseMessage(FormatStr("AB週の指定が間違っています。日付:[%s]AB週:[%s]", texts[FLD_DATE].c_str(),
                                       weekAB.c_str()));
        } else {
            // A day's own week number and letter count only on Mondays.
            texts[FLD_WEEK_NO] = weekNo;
            texts[FLD_WEEK_AB] = weekAB;
        }
        if (!m_days.empty()) {
            // The difference must be exactly 1: a repeated date gives 0 and counts as out of
            // order, while 2 or more is reported as a gap. Row index and date therefore advance
            // together.
            const int diff = date.DiffDays(previous);
            if (diff <= 0)
                RaiseMessage(FormatStr("日付が昇順に並んでいません。昇順に並べて下さい。日付:[%s]", texts[FLD_DATE].c_str()));
            if (diff > 1)
                RaiseMessage(FormatStr("日付が抜けています。日付は抜けなく並べて下さい。[%s]-[%s]の間がありません。",
                                       m_days.back().GetTexts()[FLD_DATE].c_str(), texts[FLD_DATE].c_str()));
        }
        previous = date;
        // The size before push_back is the index this day is about to get.
        m_dateMap[date.GetTime()] = static_cast<int>(m_days.size());
        dateCells.push_back(std::make_shared<CellDate>(date, texts[FLD_HOLIDAY]));
        m_days.push_back(day);
    }

    // The cell grid: the column of each field type among the column cells.
    std::vector<int> colOfType(GetFldCount(), -1);
    for (size_t c = 0; c < m_colCells.size(); ++c) {
        const CellPtr& cell = m_colCells[c];
        if (!cell || cell->GetCellType() != CellKind::FldName)
            continue;
        const int type = static_cast<const CellFldName&>(*cell).GetFldType();
        if (type >= 0 && static_cast<size_t>(type) < colOfType.size())
            colOfType[static_cast<size_t>(type)] = static_cast<int>(c);
    }
    // Cells start out null, and a column whose type got no entry in colOfType stays that way.
    CellGrid grid(m_days.size(), CellRow(m_colCells.size()));
    for (size_t d = 0; d < m_days.size(); ++d) {
        const TextRow& texts = m_days[d].GetTexts();
        // Date and weekday are left out of the grid; the date is in the row's CellDate.
        for (size_t t = FLD_SCHOOL_EVENT; t < texts.size() && t < colOfType.size(); ++t) {
            const int col = colOfType[t];
            // A field without a column, such as a hidden custom one, keeps its text in m_days
            // only.
            if (col < 0)
                continue;
            CellPtr cell;
            if (t >= FLD_HOUR) {
                CellPtr hourType;
                if (!texts[t].empty()) {
                    hourType = m_hourTypeList ? m_hourTypeList->GetCellByName(texts[t]) : nullptr;
                    if (!hourType)
                        RaiseMessage(FormatStr("未登録のコマ名があります日付:[%s] コマ名:[%s]",
                                               texts[FLD_DATE].c_str(), texts[t].c_str()));
                }
                // A blank hour still gets a cell, holding a null hour type.
                cell = std::make_shared<CellHourTypeRef>(hourType);
            } else {
                cell = std::make_shared<CellText>(texts[t], static_cast<int>(t));
            }
            grid[d][static_cast<size_t>(col)] = cell;
        }
    }

    // Bind.
    if (m_matrix)
        m_matrix->RemoveReceiver(this);
    // holder is a reference, so the caller receives the matrix made here.
    if (!holder)
        holder = std::make_shared<MatrixYearSchedule>();
    m_matrix = holder;
    m_matrix->AddReceiver(this);
    if (!m_dateList)
        m_dateList = std::make_shared<DateList>();
    // Both lists are filled before Init, which takes them along with a grid of one row per day and
    // one column per column cell.
    m_fldNameList->SetCells(m_colCells, false);
    m_dateList->SetCells(dateCells, false);
    m_matrix->Init(m_fldNameList, m_dateList, grid, std::make_shared<CellText>());
    PublishRange();
    return m_cutRow < 0;
}

// Runs after m_days is filled and passes on the plan's first and last date. A detached plan leaves
// the shared pickers and the host alone; without a host, only the pickers are set.
void YearSchedule::PublishRange() const
{
    if (m_detached)
        return;
    const Date first = GetStartDate();
    const Date last = GetEndDate();
    DatePickerRange::SetRangeAll(first.GetTime(), last.GetTime());
    if (YearScheduleHost* host = GetYearScheduleHost()) {
        host->SetTeacherScheduleDateStart(first);
        host->SetTeacherScheduleDateEnd(last);
    }
}
