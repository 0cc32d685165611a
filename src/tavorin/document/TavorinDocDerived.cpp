#include "TavorinDoc.h"

#include "CellSum.h"
#include "ItemChange.h"
#include "TextUtils.h"
#include "YearScheduleFiledType.h"

#include <algorithm>

namespace {

// One new sum cell per (row, column), referring to its row header in rowSlot and its column header in
// the other of slots 0 and 1. The cells of a row are clones of one cell bound to the row header: a
// reference records its cell's name, and a pair's name is built anew each time it is read.
template <class Cell>
CellGrid MakeSumGrid(const HeaderCellListBase& rows, int rowKind, const HeaderCellListBase& cols, int colKind,
                     unsigned rowSlot = 0)
{
    const unsigned colSlot = rowSlot == 0 ? 1 : 0;
    CellGrid grid;
    grid.reserve(rows.GetCount());
    for (const CellPtr& row : rows.GetCells()) {
        auto rowCell = std::make_shared<Cell>();
        if (row)
            rowCell->SetRefCell(rowSlot, row, rowKind);
        CellRow line;
        line.reserve(cols.GetCount());
        for (const CellPtr& col : cols.GetCells()) {
            CellPtr cell = rowCell->Clone();
            if (col)
                cell->SetRefCell(colSlot, col, colKind);
            line.push_back(std::move(cell));
        }
        grid.push_back(std::move(line));
    }
    return grid;
}

} // namespace

void CTavorinDoc::BuildWeekList()
{
    if (m_weekList->GetCount() != 0)
        return;
    CellVector weeks;
    for (const YearSchedule::DayInfo& day : m_yearSchedule->GetDayList()) {
        Date date;
        try {
            date = day.GetDate();
        } catch (const DateException&) {
            continue;
        }
        if (date.GetDayOfWeek() != 1)
            continue;
        auto week = std::make_shared<CellWeek>();
        week->SetName(date.FormatMonthDay("%d/%d"));
        week->SetWeekNumber(ParseIntPrefix(day.GetFldText(YearScheduleFiledType::FLD_WEEK_NO)));
        week->SetDate(date);
        weeks.push_back(std::move(week));
    }
    if (!weeks.empty())
        m_weekList->SetCells(weeks, false);
}

void CTavorinDoc::BuildSubjectRoomList()
{
    if (!m_subjectRoomStale)
        return;
    // Cleared first: building reads lessons, whose lookups may ask for the list again.
    m_subjectRoomStale = false;
    // The watch has just counted what the lessons name (a file read, an edit): no need to read them again.
    std::vector<LessonCombination> combinations;
    const bool counted = m_subjectRoomWatch.CollectCombinations(combinations);
    CellVector pairs = MakeSubjectRoomCells(*m_teacherList, *m_roomList, *m_subjectList, m_matrixTeacherHour.get(),
                                            m_matrixTeacherHourPlan.get(), m_previousSubjectRooms,
                                            counted ? &combinations : nullptr);
    m_subjectRoomList->SetCells(pairs, true);
}

bool CTavorinDoc::ResetSubjectRoomList()
{
    const bool held = m_subjectRoomList->GetCount() != 0;
    if (held) {
        // Handed out again by the next build where they can be.
        m_previousSubjectRooms = m_subjectRoomList->GetCells();
        m_subjectRoomList->SetCells({}, true);
    }
    m_subjectRoomStale = true;
    return held;
}

bool CTavorinDoc::PairsNameByName(int kind, const std::string& one, const std::string& other) const
{
    // A reference stands by name for an item that left its list, which the list keeps while its contents
    // live (new contents reset the pair list): with no such item under either name, the pairs are not
    // read, so that a rename costs nothing per pair.
    const HeaderCellListBase* items = nullptr;
    switch (kind) {
    case CellKind::Teacher: items = m_teacherList.get(); break;
    case CellKind::Room: items = m_roomList.get(); break;
    case CellKind::Subject: items = m_subjectList.get(); break;
    default: return false;
    }
    const CellVector& leavers = items->GetLeavers();
    const bool left = std::any_of(leavers.begin(), leavers.end(), [&](const CellPtr& item) {
        return item && (item->GetName() == one || item->GetName() == other);
    });
    return left && ListNamesByName(*m_subjectRoomList, kind, one, other);
}

void CTavorinDoc::PutCorrection(const CorrectionPlace& place, const std::optional<CorrectionValues>& values)
{
    m_corrections->Put(place, values);
}

void CTavorinDoc::PutCorrections(const std::vector<std::pair<CorrectionPlace, CorrectionValues>>& entries)
{
    m_corrections->PutAll(entries);
}

void CTavorinDoc::ClearClassCorrections() { m_corrections->ClearClasses(); }

void CTavorinDoc::RebuildDerivedHeaders()
{
    m_sumRoomSubject->Init(m_subjectList, m_roomList,
                           MakeSumGrid<CellSumRoomSubject2>(*m_roomList, CellKind::Room, *m_subjectList, CellKind::Subject),
                           std::make_shared<CellSumRoomSubject2>());
    m_sumTeacherSubject->Init(
        m_subjectList, m_teacherList,
        MakeSumGrid<CellSumTeacherSubject>(*m_teacherList, CellKind::Teacher, *m_subjectList, CellKind::Subject),
        std::make_shared<CellSumTeacherSubject>());
    BuildSubjectRoomList();
    BuildWeekList();
    // Its places are made when it is first read.
    m_sumSubjectRoomWeek->Init(m_weekList, m_subjectRoomList, CellGrid(), std::make_shared<CellSumSubjectRoomWeek>());
    // Its cells name their grade first.
    m_sumYearSchedule->Init(m_yearTypeList, m_hourTypeList,
                            MakeSumGrid<CellYearScheduleSum>(*m_hourTypeList, CellKind::HourType, *m_yearTypeList,
                                                             CellKind::YearType, 1),
                            std::make_shared<CellYearScheduleSum>());
    // Bound, it counts eagerly: the fresh cells must not stay at zero until the plan next changes.
    if (m_sumYearSchedule->GetPlan())
        m_sumYearSchedule->OnChanged(m_sumYearSchedule->GetSource().get());
    m_sumTeacherSubject->SetCorrectionHost(this);
}

void CTavorinDoc::RebuildStandardHours()
{
    const int periods = GetPeriodsPerDay();
    // The matrix lets go of its lists before they are refilled under it.
    m_matrixYearHour->Reset();

    CellVector hours;
    for (int i = 0; i < periods; ++i) {
        auto hour = std::make_shared<CellSimpleHour>();
        hour->SetName(GetFullWidthDigit(i + 1));
        hours.push_back(std::move(hour));
    }
    m_simpleHourList->SetCells(hours, true);

    static const char* const kWeekdays[] = {"月", "火", "水", "木", "金"};
    CellVector days;
    for (const char* name : kWeekdays) {
        auto day = std::make_shared<CellSimpleDayOfWeek>();
        day->SetName(name);
        days.push_back(std::move(day));
    }
    m_weekdayList->SetCells(days, true);

    CellGrid grid;
    for (int w = 1; w <= 5; ++w) {
        CellRow row;
        for (int p = 0; p < periods; ++p) {
            const std::string name = DayHourText(w, p);
            CellPtr hourType = name.empty() ? CellPtr() : m_hourTypeList->GetCellByName(name);
            row.push_back(hourType ? std::make_shared<CellHourTypeRef>(hourType) : std::make_shared<CellHourTypeRef>());
        }
        grid.push_back(std::move(row));
    }
    m_matrixYearHour->Init(m_simpleHourList, m_weekdayList, grid, std::make_shared<CellHourTypeRef>());
}
