#include "TavorinDoc.h"

#include "CellSum.h"
#include "ListedItems.h"
#include "TextUtils.h"
#include "YearScheduleFiledType.h"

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

// Gives a listed pair the correction the store holds for it, told as a change of the pair so that the
// summaries reading it count again; a pair already showing it is left alone.
void ShowPairCorrection(HeaderCellListBase& list, unsigned index, const CellSubjectRoom& pair,
                        const PairCorrections::Values& shown)
{
    if (pair.m_currOffset == shown.curr && pair.m_planOffset == shown.plan)
        return;
    CellPtr copy = pair.Clone();
    auto& corrected = static_cast<CellSubjectRoom&>(*copy);
    corrected.m_currOffset = shown.curr;
    corrected.m_planOffset = shown.plan;
    list.DoSet(index, copy, nullptr, true);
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
                                            m_matrixTeacherHourPlan.get(), m_previousSubjectRooms, &m_pairCorrections,
                                            counted ? &combinations : nullptr);
    m_subjectRoomList->SetCells(pairs, true);
}

bool CTavorinDoc::ResetSubjectRoomList()
{
    const bool held = m_subjectRoomList->GetCount() != 0;
    if (held) {
        // Handed out again by the next build where they can be; what they show comes from the store.
        m_previousSubjectRooms = m_subjectRoomList->GetCells();
        m_subjectRoomList->SetCells({}, true);
    }
    m_subjectRoomStale = true;
    return held;
}

PairCorrections::Values CTavorinDoc::PairCorrectionOf(const CellBase2* teacher, const CellBase2* room,
                                                      const CellBase2* subject) const
{
    if (m_pairCorrections.Empty())
        return {};
    ListedItems teachers, rooms, subjects;
    teachers.Assign(m_teacherList->GetCells());
    rooms.Assign(m_roomList->GetCells());
    subjects.Assign(m_subjectList->GetCells());
    return m_pairCorrections.Resolve(teachers, rooms, subjects).Of(teacher, room, subject);
}

void CTavorinDoc::PutPairCorrection(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject,
                                    const std::optional<PairCorrections::Values>& values)
{
    m_pairCorrections.Put(teacher, room, subject, values);
    // The teacher summary reads the store itself, also while the pair list waits to be built.
    m_sumTeacherSubject->OnPairCorrectionsChanged();
    if (m_subjectRoomStale)
        return;
    HeaderCellListBase& list = *m_subjectRoomList;
    const CellVector& pairs = list.GetCells();
    for (unsigned i = 0; i < pairs.size(); ++i) {
        // The pair is the only cell of its kind; its slots are teacher, class, subject.
        const CellBase2* cell = pairs[i].get();
        if (!cell || cell->GetCellType() != CellKind::SubjectRoom || cell->PeekRefCell(0) != teacher.get() ||
            cell->PeekRefCell(1) != room.get() || cell->PeekRefCell(2) != subject.get())
            continue;
        ShowPairCorrection(list, i, static_cast<const CellSubjectRoom&>(*cell),
                           PairCorrectionOf(teacher.get(), room.get(), subject.get()));
        return;
    }
}

void CTavorinDoc::PutPairCorrections(const std::vector<PairCorrectionEntry>& entries)
{
    for (const PairCorrectionEntry& entry : entries)
        m_pairCorrections.Put(entry.teacher, entry.room, entry.subject, entry.values);
    if (m_subjectRoomStale || entries.empty())
        return;
    ListedItems teachers, rooms, subjects;
    teachers.Assign(m_teacherList->GetCells());
    rooms.Assign(m_roomList->GetCells());
    subjects.Assign(m_subjectList->GetCells());
    const PairCorrections::Resolved resolved = m_pairCorrections.Resolve(teachers, rooms, subjects);
    HeaderCellListBase& list = *m_subjectRoomList;
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        const CellBase2* cell = list.GetCells()[i].get();
        if (!cell || cell->GetCellType() != CellKind::SubjectRoom)
            continue;
        ShowPairCorrection(list, i, static_cast<const CellSubjectRoom&>(*cell),
                           resolved.Of(cell->PeekRefCell(0), cell->PeekRefCell(1), cell->PeekRefCell(2)));
    }
}

void CTavorinDoc::PutRoomSubjectCorrection(const CellPtr& room, const CellPtr& subject,
                                           const std::optional<CorrectionValues>& values)
{
    m_sumRoomSubject->PutCorrection(room, subject, values);
}

CorrectionValues CTavorinDoc::RoomSubjectCorrectionOf(const CellBase2* room, const CellBase2* subject) const
{
    return m_sumRoomSubject->CorrectionOf(room, subject);
}

void CTavorinDoc::ClearRoomSubjectCorrections()
{
    m_sumRoomSubject->ClearCorrections();
}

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
    m_sumSubjectRoomWeek->SetClassSum(m_sumRoomSubject.get());
    m_sumTeacherSubject->SetClassSum(m_sumRoomSubject.get());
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
