#include "TavorinDoc.h"

#include "DocShell.h"
#include "TextUtils.h"

#include <algorithm>
#include <set>

// Sets the document's re-entrancy guard for its lifetime, when it was clear: the changes a receiver
// makes must not come back into the receivers.
class CTavorinDoc::Guard {
public:
    explicit Guard(bool& flag)
        : m_flag(flag), m_entered(!flag)
    {
        m_flag = true;
    }
    ~Guard()
    {
        if (m_entered)
            m_flag = false;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool& m_flag;
    bool m_entered;
};

namespace {

// Marks the cell at index, or every cell when index is outside the list, as needing its lists
// rebuilt; whether any mark changed.
bool SetListFlags(const CellVector& cells, int index)
{
    if (index >= 0 && static_cast<size_t>(index) < cells.size())
        return cells[static_cast<size_t>(index)] && cells[static_cast<size_t>(index)]->SetListFlag(true);
    bool any = false;
    for (const CellPtr& cell : cells)
        if (cell && cell->SetListFlag(true))
            any = true;
    return any;
}

bool Contains(const std::vector<std::weak_ptr<CellBase2>>& cells, const CellBase2* cell)
{
    return std::any_of(cells.begin(), cells.end(), [&](const std::weak_ptr<CellBase2>& w) { return w.lock().get() == cell; });
}

bool IsSharedSubject(const CellBase2* cell)
{
    const auto* subject = dynamic_cast<const CellSubject2*>(cell);
    return subject && subject->m_sharedWithHourTypes;
}

// The shared subject read for the named hour type at place (counted among the named ones): the one of its
// name; else, when the file pairs each named hour type with a shared subject as the twins are kept, the
// one at that place if no named hour type bears its name: an earlier build renamed a shared subject
// without its hour type.
CellPtr ReadTwin(const CellVector& read, size_t place, const std::string& name, const std::set<std::string>& namedHourTypes)
{
    for (const CellPtr& cell : read)
        if (IsSharedSubject(cell.get()) && cell->GetName() == name)
            return cell;
    const bool paired = read.size() == namedHourTypes.size() &&
                        std::all_of(read.begin(), read.end(), [](const CellPtr& cell) { return IsSharedSubject(cell.get()); });
    if (paired && place < read.size() && !namedHourTypes.count(read[place]->GetName()))
        return read[place];
    return nullptr;
}

// The twin made from an hour type takes what the user set on the subject it replaces that the hour type
// does not hold, and the subject's short name as set when it reads the same.
void KeepOwnSettings(const CellSubject2& kept, CellSubject2& twin)
{
    twin.m_sameDayCheck = kept.m_sameDayCheck;
    twin.m_teamTeaching = kept.m_teamTeaching;
    twin.m_maxPerGrade = kept.m_maxPerGrade;
    twin.m_maxOverall = kept.m_maxOverall;
    twin.m_currOffset = kept.m_currOffset;
    twin.m_planOffset = kept.m_planOffset;
    if (!twin.GetSameSubject())
        twin.SetSameSubject(kept.GetSameSubject());
    if (kept.GetShortName() == twin.GetShortName())
        twin.SetShortName(kept.GetRawShortName());
}

// The subject read, holding the made one with what it kept; the made one when none was read. The read one
// keeps its name: its hour type takes it once the file is read.
CellPtr KeepReadSubject(const CellPtr& read, const CellPtr& made)
{
    if (!read)
        return made;
    const auto& kept = static_cast<const CellSubject2&>(*read);
    auto& twin = static_cast<CellSubject2&>(*made);
    if (kept.GetName() != twin.GetName())
        twin.SetName(kept.GetName(), kept.GetRawShortName());
    KeepOwnSettings(kept, twin);
    *read = *made;
    return read;
}

std::string HomeRoomName(const CellBase2* teacher)
{
    if (!teacher)
        return {};
    const CellPtr room = teacher->GetRefCell(0);
    return room ? room->GetName() : std::string();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Events the document sends

void CTavorinDoc::NotifyDataChanged() { Send(&CTavorinDocReceiver::OnRedraw, this); }

void CTavorinDoc::NotifyDocumentReset()
{
    // The panes find their summaries bound to the new contents when they are told.
    RebindSummaries();
    Send(&CTavorinDocReceiver::OnDocumentRebuilt, this);
}

void CTavorinDoc::NotifyWarningConditionChanged(int index)
{
    Send(&CTavorinDocReceiver::OnWarningConditionChanged, this, index);
}

void CTavorinDoc::NotifyWarningConditionShowChanged(int index)
{
    Send(&CTavorinDocReceiver::OnWarningConditionShowChanged, this, index);
}

// ---------------------------------------------------------------------------------------------------
// Reference map of composite classes

CellVector CTavorinDoc::FindReferringCells(const CellBase2* roomCell)
{
    auto it = m_referenceMap.find(roomCell);
    if (it == m_referenceMap.end() || it->second.room.lock().get() != roomCell)
        return {};
    CellVector out;
    for (const std::weak_ptr<CellBase2>& w : it->second.related)
        if (CellPtr cell = w.lock())
            out.push_back(std::move(cell));
    return out;
}

bool CTavorinDoc::RebuildReferenceMap()
{
    m_referenceMap.clear();
    auto relate = [this](const CellPtr& a, const CellPtr& b) {
        RelatedRooms& entry = m_referenceMap[a.get()];
        entry.room = a;
        if (!Contains(entry.related, b.get()))
            entry.related.push_back(b);
    };
    for (const CellPtr& room : m_roomList->GetCells()) {
        if (!room)
            continue;
        for (const CellPtr& member : room->GetMemberCells()) {
            relate(room, member);
            relate(member, room);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Subjects shared with hour types and their twins

int CTavorinDoc::FirstSharedSubjectIndex()
{
    const CellVector& subjects = m_subjectList->GetCells();
    for (size_t i = 0; i < subjects.size(); ++i)
        if (IsSharedSubject(subjects[i].get()))
            return static_cast<int>(i);
    return static_cast<int>(subjects.size());
}

int CTavorinDoc::SubjectToHourTypeIndex(int subjectIndex)
{
    const int first = FirstSharedSubjectIndex();
    if (subjectIndex < first || subjectIndex >= static_cast<int>(m_subjectList->GetCount()))
        return -1;
    return GetPeriodsPerDay() * 5 + (subjectIndex - first);
}

int CTavorinDoc::HourTypeToSubjectIndex(int hourTypeIndex)
{
    return FirstSharedSubjectIndex() + hourTypeIndex - GetPeriodsPerDay() * 5;
}

bool CTavorinDoc::RebuildSharedSubjects()
{
    Guard guard(m_guard);
    const int first = FirstSharedSubjectIndex();
    // The subjects read stay the objects the teachers and the lessons read with them name, and keep what
    // the user set on them that their hour types do not hold.
    const CellVector& listed = m_subjectList->GetCells();
    const CellVector readShared(listed.begin() + std::min<std::ptrdiff_t>(first, static_cast<std::ptrdiff_t>(listed.size())),
                                listed.end());
    const bool wasMuted = m_subjectList->IsMuted();
    m_subjectList->SetMute(true);
    while (static_cast<int>(m_subjectList->GetCount()) > first) {
        const unsigned before = m_subjectList->GetCount();
        m_subjectList->DoDelete(before - 1, nullptr);
        // A damaged file can leave an empty entry, which the list will not delete: stop there
        // rather than spin.
        if (m_subjectList->GetCount() >= before)
            break;
    }
    auto named = [](const CellPtr& cell) {
        const auto* hourType = dynamic_cast<const CellHourType*>(cell.get());
        return hourType && hourType->GetWeekday() == 0 ? hourType : nullptr;
    };
    std::set<std::string> namedHourTypes;
    for (const CellPtr& cell : m_hourTypeList->GetCells())
        if (named(cell))
            namedHourTypes.insert(cell->GetName());
    size_t place = 0;
    for (const CellPtr& cell : m_hourTypeList->GetCells()) {
        const CellHourType* hourType = named(cell);
        if (!hourType)
            continue;
        const CellPtr read = ReadTwin(readShared, place++, hourType->GetName(), namedHourTypes);
        CellPtr subject = CreateSubjectFromHourType(cell);
        if (!subject)
            continue;
        auto* made = static_cast<CellSubject2*>(subject.get());
        if (!hourType->m_twinSubjectName.empty())
            if (CellPtr same = m_subjectList->GetCellByName(hourType->m_twinSubjectName))
                made->SetSameSubject(same);
        made->m_alwaysInSums = hourType->m_alwaysInSums;
        made->m_alwaysInTeacherSums = hourType->m_alwaysInTeacherSums;
        m_subjectList->DoInsert(m_subjectList->GetCount(), KeepReadSubject(read, subject), nullptr, false);
    }
    m_subjectList->SetMute(wasMuted);
    return true;
}

void CTavorinDoc::FollowSharedSubjectNames()
{
    Guard guard(m_guard);
    const CellVector& subjects = m_subjectList->GetCells();
    for (int s = FirstSharedSubjectIndex(); s < static_cast<int>(subjects.size()); ++s) {
        const int at = SubjectToHourTypeIndex(s);
        if (at < 0 || at >= static_cast<int>(m_hourTypeList->GetCount()))
            break;
        const CellPtr& subject = subjects[static_cast<size_t>(s)];
        const auto* hourType = dynamic_cast<const CellHourType*>(m_hourTypeList->GetCells()[static_cast<size_t>(at)].get());
        if (!subject || !hourType || hourType->GetWeekday() != 0 || subject->GetName() == hourType->GetName() ||
            m_hourTypeList->IndexOfName(subject->GetName()) >= 0)
            continue;
        const CellPtr made = CreateHourTypeFromSubject(subject);
        const auto* renamed = dynamic_cast<const CellHourType*>(made.get());
        if (renamed && renamed->GetWeekday() == 0)
            m_hourTypeList->DoSet(static_cast<unsigned>(at), made, nullptr, false);
    }
}

bool CTavorinDoc::CheckListCapacity(HeaderCellListBase* list)
{
    const char* what = list == m_teacherList.get() ? "先生"
                       : list == m_roomList.get()  ? "クラス"
                       : list == m_subjectList.get() ? "教科"
                                                     : nullptr;
    if (!what || list->GetCount() < static_cast<unsigned>(kMaxMasterCount))
        return true;
    DocMessageBox(FormatStr("%sは%d件までしか登録できません。", what, kMaxMasterCount));
    return false;
}

// ---------------------------------------------------------------------------------------------------
// The document as receiver of its matrices and the settings

void CTavorinDoc::RefreshOtherMatrices(MatrixBase2* matrix)
{
    Guard guard(m_guard);
    if (!guard.Entered())
        return;
    // Every summary's update comes here: no list of the matrices is built for it.
    auto refresh = [matrix](MatrixBase2* other) {
        if (other != matrix)
            other->SendRefresh();
    };
    refresh(m_matrixTeacherHour.get());
    for (const auto& schedule : m_matrixTeacherSchedules)
        refresh(schedule.get());
    refresh(m_matrixYearSchedule.get());
    refresh(m_workAreas[0].get());
    refresh(m_workAreas[1].get());
}

bool CTavorinDoc::InvalidateHourCells(int index)
{
    return SetListFlags(m_hourList->GetCells(), index);
}

bool CTavorinDoc::InvalidateHourTypeCells(int index)
{
    return SetListFlags(m_hourTypeList->GetCells(), index);
}

void CTavorinDoc::OnChanged(MatrixBase2* matrix)
{
    RefreshOtherMatrices(matrix);
    // The periods' class lists read the timetables and the year plan only. A holding place tells a whole
    // change for each lesson a paste moves into it, and each summary tells one after every edit it
    // follows: marking every period each time cost more than the edit.
    if (matrix == m_workAreas[0].get() || matrix == m_workAreas[1].get() || matrix == m_sumRoomSubject.get() ||
        matrix == m_sumTeacherSubject.get() || matrix == m_sumSubjectRoomWeek.get() || matrix == m_sumYearSchedule.get())
        return;
    InvalidateHourCells(-1);
    InvalidateHourTypeCells(-1);
}

void CTavorinDoc::OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2*, CellBase2*)
{
    RefreshOtherMatrices(matrix);
    if (!pos)
        return;
    if (matrix == m_matrixTeacherHour.get())
        InvalidateHourCells(pos->x);
    else if (std::any_of(m_matrixTeacherSchedules.begin(), m_matrixTeacherSchedules.end(),
                         [&](const auto& m) { return m.get() == matrix; }))
        InvalidateHourTypeCells(pos->x);
}

bool CTavorinDoc::OnRefresh(MatrixBase2* matrix)
{
    RefreshOtherMatrices(matrix);
    return false;
}

void CTavorinDoc::SendMatrixRefreshes()
{
    m_matrixTeacherHour->SendRefresh();
    for (const auto& schedule : m_matrixTeacherSchedules)
        schedule->SendRefresh();
    m_matrixYearSchedule->SendRefresh();
    m_workAreas[0]->SendRefresh();
    m_workAreas[1]->SendRefresh();
}

void CTavorinDoc::OnSettingChanged(SettingInfo*)
{
    Guard guard(m_guard);
    if (guard.Entered())
        SendMatrixRefreshes();
}

// ---------------------------------------------------------------------------------------------------
// The document as receiver of its master lists

void CTavorinDoc::OnBeforeInsert(HeaderCellListBase*, int, CellBase2*, CommandList*)
{
    if (!m_guard)
        ClearSelection();
}

void CTavorinDoc::OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList*)
{
    if (list == m_hourList.get())
        m_periodIndex.clear();
    {
        Guard guard(m_guard);
        if (!guard.Entered())
            return;
        const int slots = GetPeriodsPerDay() * 5;
        if (list == m_hourTypeList.get()) {
            // Only hour types beyond the weekly slots have twins.
            const auto* hourType = dynamic_cast<const CellHourType*>(cell);
            if (hourType && hourType->GetWeekday() == 0 && index >= slots && CheckListCapacity(m_subjectList.get())) {
                const int at = HourTypeToSubjectIndex(index);
                if (at >= 0)
                    if (CellPtr subject = CreateSubjectFromHourType(m_hourTypeList->GetSharedCell(cell)))
                        m_subjectList->DoInsert(static_cast<unsigned>(at), subject, nullptr, false);
            }
        } else if (list == m_subjectList.get() && IsSharedSubject(cell)) {
            const int at = SubjectToHourTypeIndex(index);
            if (at >= 0)
                if (CellPtr hourType = CreateHourTypeFromSubject(m_subjectList->GetSharedCell(cell)))
                    m_hourTypeList->DoInsert(static_cast<unsigned>(at), hourType, nullptr, false);
        }
    }
    OnReset(list);
}

void CTavorinDoc::OnBeforeDelete(HeaderCellListBase* list, int index, CellBase2*, CommandList* followers)
{
    // The twin's followers join the deletion's own, so that its undo puts back what the twin's
    // deletion cleared (the week patterns' column of a shared subject).
    Guard guard(m_guard);
    if (!guard.Entered())
        return;
    if (list == m_hourTypeList.get()) {
        if (index >= GetPeriodsPerDay() * 5) {
            const int at = HourTypeToSubjectIndex(index);
            if (at >= 0 && at < static_cast<int>(m_subjectList->GetCount()))
                m_subjectList->DoDelete(static_cast<unsigned>(at), followers);
        }
    } else if (list == m_subjectList.get()) {
        const int at = SubjectToHourTypeIndex(index);
        if (at >= 0 && at < static_cast<int>(m_hourTypeList->GetCount()))
            m_hourTypeList->DoDelete(static_cast<unsigned>(at), followers);
    }
    ClearSelection();
}

void CTavorinDoc::OnAfterDelete(HeaderCellListBase* list, int, CellBase2*, CommandList*)
{
    if (list == m_hourList.get())
        m_periodIndex.clear();
    if (!m_guard)
        OnReset(list);
}

void CTavorinDoc::OnSwap(HeaderCellListBase* list, int first, int second)
{
    if (list == m_hourList.get())
        m_periodIndex.clear();
    {
        Guard guard(m_guard);
        if (!guard.Entered())
            return;
        if (list == m_hourTypeList.get()) {
            const int slots = GetPeriodsPerDay() * 5;
            const int a = HourTypeToSubjectIndex(first);
            const int b = HourTypeToSubjectIndex(second);
            const int count = static_cast<int>(m_subjectList->GetCount());
            if (first >= slots && second >= slots && a >= 0 && b >= 0 && a < count && b < count)
                m_subjectList->DoSwap(static_cast<unsigned>(a), static_cast<unsigned>(b));
        } else if (list == m_subjectList.get()) {
            const int a = SubjectToHourTypeIndex(first);
            const int b = SubjectToHourTypeIndex(second);
            const int count = static_cast<int>(m_hourTypeList->GetCount());
            if (a >= 0 && b >= 0 && a < count && b < count)
                m_hourTypeList->DoSwap(static_cast<unsigned>(a), static_cast<unsigned>(b));
        }
    }
    OnReset(list);
}

void CTavorinDoc::OnClear(HeaderCellListBase* list) { OnSet(list, -1, nullptr, nullptr, nullptr); }

void CTavorinDoc::OnReset(HeaderCellListBase* list) { OnSet(list, -1, nullptr, nullptr, nullptr); }

void CTavorinDoc::FollowHomeRoom(int teacherIndex, CellBase2* oldCopy, CellBase2* newCell)
{
    if (teacherIndex < 0 || !newCell || HomeRoomName(oldCopy) == HomeRoomName(newCell))
        return;
    const CellPtr room = newCell->GetRefCell(0);
    const unsigned cols = m_matrixTeacherHour->GetColCount();
    for (MatrixBase2* matrix : {static_cast<MatrixBase2*>(m_matrixTeacherHour.get()),
                                static_cast<MatrixBase2*>(m_matrixTeacherHourPlan.get())}) {
        bool changed = false;
        for (unsigned col = 0; col < cols; ++col) {
            CellBase2* cell = matrix->GetCell(CPoint(static_cast<int>(col), teacherIndex));
            const auto* lesson = dynamic_cast<const CellClass2*>(cell);
            if (lesson && IsSharedSubject(lesson->GetSubject()))
                changed = cell->SetRefCell(1, room, CellKind::Room) || changed;
        }
        // Whatever counts the lessons counts them again.
        if (changed)
            matrix->TellChangedInPlace();
    }
}

void CTavorinDoc::OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell, CommandList*)
{
    if (list == m_hourList.get())
        m_periodIndex.clear();
    Guard guard(m_guard);
    if (!guard.Entered())
        return;
    // The twin is made from the listed item, which now holds the new contents: the cell told is the
    // caller's, which the list does not hold.
    if (index >= 0 && static_cast<unsigned>(index) < list->GetCount() && newCell) {
        const CellPtr& listed = list->GetCells()[static_cast<size_t>(index)];
        if (list == m_hourTypeList.get() && newCell->GetCellType() == CellKind::HourType &&
            index >= GetPeriodsPerDay() * 5) {
            const int at = HourTypeToSubjectIndex(index);
            if (at >= 0 && at < static_cast<int>(m_subjectList->GetCount()))
                if (CellPtr subject = CreateSubjectFromHourType(listed)) {
                    // What the hour type does not hold stays as the user set it, through an undo too.
                    if (const auto* current = dynamic_cast<const CellSubject2*>(m_subjectList->GetCells()[static_cast<size_t>(at)].get()))
                        KeepOwnSettings(*current, static_cast<CellSubject2&>(*subject));
                    m_subjectList->DoSet(static_cast<unsigned>(at), subject, nullptr, false);
                }
        } else if (list == m_subjectList.get() && newCell->GetCellType() == CellKind::Subject) {
            const int at = SubjectToHourTypeIndex(index);
            if (at >= 0 && at < static_cast<int>(m_hourTypeList->GetCount()))
                if (CellPtr hourType = CreateHourTypeFromSubject(listed))
                    m_hourTypeList->DoSet(static_cast<unsigned>(at), hourType, nullptr, false);
        }
    }
    if (list == m_roomList.get())
        RebuildReferenceMap();
    if (list == m_hourTypeList.get())
        InvalidateHourTypeCells(index);
    if (list == m_teacherList.get())
        FollowHomeRoom(index, oldCopy, newCell);

    SendMatrixRefreshes();
    m_sumRoomSubject->SendRefresh();
    m_sumTeacherSubject->SendRefresh();
    m_sumSubjectRoomWeek->SendRefresh();
    m_sumYearSchedule->SendRefresh();
    m_matrixYearHour->SendRefresh();
}

// ---------------------------------------------------------------------------------------------------

void CTavorinDoc::BringUpToDate()
{
    static constexpr int kKinds[] = {CellKind::Subject,     CellKind::Room, CellKind::Teacher,  CellKind::Hour,
                                     CellKind::HourType,    CellKind::SubjectRoom, CellKind::Week, CellKind::YearType,
                                     CellKind::Date,        CellKind::FldName};
    // The lists' cells are walked only when one of them was replaced, touched or flagged since.
    auto bringListsUp = [&] {
        std::vector<ListCellStamp>& stamps = m_listStampsTaken;
        stamps.clear();
        stamps.reserve(m_listStamps.size());
        for (int kind : kKinds) {
            HeaderCellListPtr list = GetHeaderCellList(kind);
            list->UpdateIndex();
            for (const CellPtr& cell : list->GetCells())
                if (cell)
                    stamps.push_back({cell.get(), cell->GetChangeTime(), cell->GetFlags()});
            stamps.push_back({nullptr, 0, 0});
        }
        if (stamps != m_listStamps) {
            for (int kind : kKinds)
                for (const CellPtr& cell : GetHeaderCellList(kind)->GetCells())
                    if (cell)
                        cell->BringUpToDate();
            m_listStamps.swap(stamps);
        }
    };
    bringListsUp();
    EnsurePeriodIndex();
    m_corrections->BringUpToDate();
    // The matrices' axes are these lists: the matrices leave them to the walk above and below.
    std::vector<const HeaderCellListBase*> listsDone;
    for (int kind : kKinds)
        listsDone.push_back(GetHeaderCellList(kind).get());
    // Sources before the summaries that read them, so that no recount marks a finished one dirty again.
    m_matrixYearSchedule->BringUpToDate(listsDone);
    m_sumRoomSubject->BringUpToDate(listsDone);
    // The weekly summary's own bring-up also ranks the weeks still pending.
    m_sumSubjectRoomWeek->RecalcPendingRows();
    m_sumSubjectRoomWeek->MatrixBase2::BringUpToDate(listsDone);
    m_sumTeacherSubject->BringUpToDate(listsDone);
    m_sumYearSchedule->BringUpToDate(listsDone);
    // A recount may have rebuilt a list (the pairs): its new cells are walked now.
    bringListsUp();
}
