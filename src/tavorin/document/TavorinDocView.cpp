/*
 * Switches the document between its view types, week patterns, edit lock and display settings. The
 * setters mostly share one course: return false if nothing changes, store the value, save or apply
 * it, then tell the receivers. A view switch does more: receivers may refuse it, the current
 * matrix and work area are bound anew, and CarrySelection translates the selection between days in
 * the year schedule and columns in the week grid. Display settings go to the user settings, while
 * changes to document data set the modified flag.
 */
#include "TavorinDoc.h"

#include "DocUserSettings.h"
#include "YearScheduleFiledType.h"

// ---------------------------------------------------------------------------------------------------
// View type

void CTavorinDoc::ApplyViewBinding(int type)
{
    // Type 2 takes the default branch and differs from type 3 in the matrix and in m_planDisplay.
    // Types 0 and 1 leave m_planDisplay as it was last set.
    switch (type) {
    case 0:
        m_currentMatrix = m_matrixTeacherHour;
        m_currentWorkArea = m_workAreas[0];
        break;
    case 1:
        m_currentMatrix = GetTeacherScheduleMatrix(-1);
        m_currentWorkArea = m_workAreas[1];
        break;
    case 3:
        m_currentMatrix = m_matrixTeacherHourPlan;
        m_currentWorkArea = m_workAreas[0];
        m_planDisplay = true;
        break;
    default:
        m_currentMatrix = m_matrixTeacherHour;
        m_currentWorkArea = m_workAreas[0];
        m_planDisplay = false;
        break;
    }
}

bool CTavorinDoc::SetViewMatrixType(int type, bool force)
{
    if (type == m_viewType && !force)
        return false;
    const int oldType = m_viewType;
    // Asked before anything is stored, so a refusal leaves the view type, the saved setting and
    // the binding untouched. A forced call can be refused too.
    if (SendUntilTrue(&CTavorinDocReceiver::VetoViewMatrixType, this, oldType, type))
        return false;
    m_viewType = type;
    WriteUserSettingInt(DocSettingKey::kViewMatrixType, type);
    // The binding comes before the message and before CarrySelection, which both have to find the
    // matrix of the new type in m_currentMatrix.
    if (type >= 0 && type <= 3)
        ApplyViewBinding(type);
    Send(&CTavorinDocReceiver::OnViewMatrixTypeChanged, this, oldType, type);
    CarrySelection(oldType, type);
    return true;
}

void CTavorinDoc::AnnounceDate()
{
    Send(&CTavorinDocReceiver::OnCurDateChanged, this, m_currentDate);
}

void CTavorinDoc::SelectDayRow(int day)
{
    // Column -1 with a row kind addresses the day's whole row; here the row number is the day's
    // index in the year schedule.
    const SelCellInfo record(m_matrixYearSchedule.get(), CPoint(-1, day), SELKIND_ROW);
    SelectCell(record, false);
    EnsureCellVisible(record.GetMatrix(), record.GetPos());
}

void CTavorinDoc::SelectDayColumn(int day)
{
    // The first column of the day, as each day takes one column per period: with 7 periods, day 3
    // starts at column 21. CarrySelection goes back by integer division, so columns 21 to 27 all
    // give day 3.
    const SelCellInfo record(m_currentMatrix.get(), CPoint(GetPeriodsPerDay() * day, -1), SELKIND_COL);
    SelectCell(record, false);
    EnsureCellVisible(record.GetMatrix(), record.GetPos());
}

void CTavorinDoc::CarrySelection(int oldType, int newType)
{
    const int periods = GetPeriodsPerDay();
    const int dayCount = static_cast<int>(m_yearSchedule->GetDayCount());
    // Positions can be -1 for a header or lie past the last day, so a day is checked before it is
    // used as an index into the day list.
    auto dayExists = [&](int day) { return day >= 0 && day < dayCount; };
    auto moveToMondayOf = [&](int day) {
        try {
            // A date that cannot be formed must not break off the switch; the selection is still
            // carried over afterwards.
            SetCurrentDate(m_yearSchedule->GetDayList()[static_cast<size_t>(day)].GetDate().GetMonday());
        } catch (const DateException&) {
        }
    };
    auto announceAndClear = [&] {
        AnnounceDate();
        ClearSelection();
    };

    // Type 1 shows no selection from the other views, so it is set aside here and picked up when
    // the view goes back to 0, 2 or 3. The copy has to be taken before ClearSelection empties
    // m_selection.
    if (newType == 1) {
        InvalidateHourCells(-1);
        m_carriedSelection = m_selection;
        ClearSelection();
        return;
    }
    if (newType == 0 && oldType == 1) {
        if (m_carriedSelection.empty())
            return announceAndClear();
        const SelCellInfo first = m_carriedSelection.front();
        // A selection made in the year schedule fits this view and returns unchanged. One from the
        // week grid becomes the row of its day, and one from a matrix that is not current is
        // dropped.
        if (first.GetMatrix() == m_matrixYearSchedule.get()) {
            AnnounceDate();
            SetSelection(m_carriedSelection, false);
            EnsureCellVisible(first.GetMatrix(), first.GetPos());
        } else if (first.GetMatrix() == m_currentMatrix.get() && first.GetPos().x >= 0) {
            AnnounceDate();
            SelectDayRow(first.GetPos().x / periods);
        } else {
            announceAndClear();
        }
        return;
    }
    if (newType == 0 && (oldType == 2 || oldType == 3)) {
        if (m_selection.empty())
            return announceAndClear();
        const SelCellInfo first = m_selection.front();
        if (first.GetMatrix() && first.GetMatrix()->GetMatrixType() == MatrixKind::TeacherHour) {
            // A row header has no column and gives day -1, which dayExists refuses; the selection
            // then stays as it is and only the date is announced.
            const int day = first.GetPos().x >= 0 ? first.GetPos().x / periods : -1;
            if (dayExists(day))
                moveToMondayOf(day);
            AnnounceDate();
            if (dayExists(day))
                SelectDayRow(day);
        } else {
            AnnounceDate();
        }
        return;
    }
    if (newType == 2 || newType == 3) {
        InvalidateHourCells(-1);
        if (oldType == 1) {
            if (m_carriedSelection.empty())
                return announceAndClear();
            const SelCellInfo first = m_carriedSelection.front();
            // The reverse of the way back to type 0: a week grid selection returns unchanged if
            // its matrix is the current one, and a year schedule row becomes the first column of
            // its day.
            if (first.GetMatrix() == m_currentMatrix.get()) {
                AnnounceDate();
                SetSelection(m_carriedSelection, false);
                EnsureCellVisible(first.GetMatrix(), first.GetPos());
            } else if (first.GetMatrix() == m_matrixYearSchedule.get()) {
                AnnounceDate();
                SelectDayColumn(first.GetPos().y);
            } else {
                announceAndClear();
            }
            return;
        }
        if (oldType == 0 && !m_selection.empty()) {
            // A copy, because its column is read only after the date messages, and receivers may
            // have changed m_selection by then.
            const SelCellInfo first = m_selection.front();
            const int day = first.GetPos().y;
            if (dayExists(day))
                moveToMondayOf(day);
            AnnounceDate();
            const int col = first.GetPos().x;
            // A selection in the week header or comment column is not turned into a day column and
            // stays where it is.
            if (col != m_yearSchedule->GetFldColIdx(YearScheduleFiledType::FLD_WEEK_SCHEDULE_HEADER) &&
                col != m_yearSchedule->GetFldColIdx(YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT))
                SelectDayColumn(day);
            return;
        }
    }
    // Reached by the switches without a rule of their own, such as between 2 and 3, or from 0 with
    // nothing selected.
    announceAndClear();
}

// ---------------------------------------------------------------------------------------------------
// Week patterns and the edit lock

bool CTavorinDoc::SetTeacherScheduleIndex(int index)
{
    // An index out of range falls back to the first pattern: with 2 patterns, index 2 becomes 0,
    // and if 0 is already current nothing is sent.
    if (index < 0 || index >= GetWeekPatternCount())
        index = 0;
    if (index == m_weekPatternIndex)
        return false;
    const int oldIndex = m_weekPatternIndex;
    m_weekPatternIndex = index;
    // The summaries count the timetable of the current week pattern.
    RebindSummaries();
    if (m_viewType == 1)
        Send(&CTavorinDocReceiver::OnViewMatrixTypeChanged, this, 1, 1);
    Send(&CTavorinDocReceiver::OnCurWeekABChanged, this, oldIndex, index);
    return true;
}

int CTavorinDoc::GetWeekPatternCount() const
{
    return m_yearSchedule->GetWeekABNum();
}

bool CTavorinDoc::SetWeekPatternCount(int count, bool force)
{
    // With force, an unchanged count still sends the message, sets the modified flag and goes back
    // to pattern 0.
    if (count != GetWeekPatternCount())
        m_yearSchedule->SetWeekABNum(count);
    else if (!force)
        return false;
    Send(&CTavorinDocReceiver::OnWeekABCountChanged, this);
    SetModifiedFlag();
    SetTeacherScheduleIndex(0);
    return true;
}

bool CTavorinDoc::SetEditLock(int value)
{
    if (value == m_editLock)
        return false;
    // Stored before IsEditLocked is asked, so that the answer is given with the new value in
    // place. The lock then goes to the schedules of all week patterns, not just the current one,
    // and to the work area that belongs to view type 1.
    m_editLock = value;
    const bool readOnly = IsEditLocked();
    for (const auto& matrix : m_matrixTeacherSchedules)
        matrix->SetSharedCells(readOnly);
    m_workAreas[1]->SetSharedCells(readOnly);
    SetModifiedFlag();
    Send(&CTavorinDocReceiver::OnEditLockChanged, this);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Display settings: per user, not document data

bool CTavorinDoc::SetFontSize(int size)
{
    if (size == m_fontSize)
        return false;
    m_fontSize = size;
    WriteUserSettingInt(DocSettingKey::kFontSize, size);
    Send(&CTavorinDocReceiver::OnFontSizeChanged, this);
    return true;
}

bool CTavorinDoc::SetDrawSumOffsetType(int type)
{
    if (type == m_drawSumOffsetType)
        return false;
    const int oldType = m_drawSumOffsetType;
    m_drawSumOffsetType = type;
    WriteUserSettingInt(DocSettingKey::kDrawSumOffsetType, type);
    Send(&CTavorinDocReceiver::OnDrawSumOffsetTypeChanged, this, oldType, type);
    return true;
}

bool CTavorinDoc::SetWorkAreaDistType(int type)
{
    if (type == m_workAreaDistType)
        return false;
    m_workAreaDistType = type;
    WriteUserSettingInt(DocSettingKey::kWorkAreaDistType, type);
    // The cast gives the argument the exact pointer type that OnMatrixChanged declares. Only the
    // current work area is reported.
    Send(&CTavorinDocReceiver::OnMatrixChanged, this, static_cast<MatrixBase2*>(m_currentWorkArea.get()));
    Send(&CTavorinDocReceiver::OnRedraw, this);
    return true;
}

bool CTavorinDoc::OnBoolDrawSetting(bool& member, bool flag, const char* key)
{
    // The setters below pass their own member by reference, so comparing, storing, saving as 1 or
    // 0 and the message are written only once.
    if (flag == member)
        return false;
    member = flag;
    WriteUserSettingInt(key, flag ? 1 : 0);
    Send(&CTavorinDocReceiver::OnDrawSettingChanged, this);
    return true;
}

bool CTavorinDoc::SetDrawSubjectRoomWeekAllCellFlag(bool flag)
{
    return OnBoolDrawSetting(m_drawAllCell, flag, DocSettingKey::kDrawAllCell);
}

bool CTavorinDoc::SetDrawSubjectRoomWeekDrawTeancerFlag(bool flag)
{
    return OnBoolDrawSetting(m_drawTeacher, flag, DocSettingKey::kDrawTeacher);
}

bool CTavorinDoc::SetDrawSubjectRoomWeekDrawRoomFlag(bool flag)
{
    return OnBoolDrawSetting(m_drawRoom, flag, DocSettingKey::kDrawRoom);
}

bool CTavorinDoc::SetDrawSubjectRoomWeekDrawTeacherRoomFlag(bool flag)
{
    return OnBoolDrawSetting(m_drawTeacherRoom, flag, DocSettingKey::kDrawTeacherRoom);
}

bool CTavorinDoc::SetCustumDispCountSubjectList(const CellVector& subjects)
{
    if (subjects == m_customCountSubjects)
        return false;
    m_customCountSubjects = subjects;
    // Unlike the display settings above, this list marks the document as modified and is not
    // written to the user settings.
    SetModifiedFlag();
    Send(&CTavorinDocReceiver::OnCustomCountSubjectsChanged, this);
    return true;
}
