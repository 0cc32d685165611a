/*
 * Hands out the summary matrices and binds each to its sources only when it is first asked for.
 * Two flags per summary steer this: handed out, which is never reset here, and bound, which
 * UnbindSummaries clears. RebindSummaries uses them to renew the bindings of summaries already in
 * use.
 */
#include "TavorinDoc.h"

template <>
const std::shared_ptr<MatrixSumRoomSubject2>& CTavorinDoc::GetSummary<MatrixSumRoomSubject2>()
{
    HandOutSummary(SUM_ROOM_SUBJECT);
    return m_sumRoomSubject;
}

template <>
const std::shared_ptr<MatrixSumSubjectRoomWeek>& CTavorinDoc::GetSummary<MatrixSumSubjectRoomWeek>()
{
    HandOutSummary(SUM_SUBJECT_ROOM_WEEK);
    return m_sumSubjectRoomWeek;
}

template <>
const std::shared_ptr<MatrixSumTeacherSubject>& CTavorinDoc::GetSummary<MatrixSumTeacherSubject>()
{
    HandOutSummary(SUM_TEACHER_SUBJECT);
    return m_sumTeacherSubject;
}

template <>
const std::shared_ptr<MatrixYearScheduleSum>& CTavorinDoc::GetSummary<MatrixYearScheduleSum>()
{
    HandOutSummary(SUM_YEAR_SCHEDULE);
    return m_sumYearSchedule;
}

void CTavorinDoc::HandOutSummary(SummaryIndex index)
{
    m_summaryHandedOut[index] = true;
    if (!m_summaryBound[index])
        BindSummary(index);
}

void CTavorinDoc::BindSummary(SummaryIndex index)
{
    // The sources are fetched anew on each call, so binding again after the week pattern has
    // changed picks up the other timetable.
    const MatrixPtr actual = m_matrixTeacherHour;
    const MatrixPtr plan = m_matrixTeacherHourPlan;
    const MatrixPtr week = GetTeacherScheduleMatrix(-1);
    switch (index) {
    case SUM_ROOM_SUBJECT: m_sumRoomSubject->Bind(actual, plan, week); break;
    case SUM_SUBJECT_ROOM_WEEK:
        m_sumSubjectRoomWeek->Bind(actual, plan, week, m_teacherList.get(), m_roomList.get(), m_subjectList.get());
        break;
    case SUM_TEACHER_SUBJECT: m_sumTeacherSubject->Bind(actual, plan, week); break;
    case SUM_YEAR_SCHEDULE: m_sumYearSchedule->Bind(m_matrixYearSchedule, m_yearSchedule.get()); break;
    // Not a summary but the number of them; returning here keeps it from being used as an index
    // below.
    case SUM_COUNT: return;
    }
    m_summaryBound[index] = true;
}

void CTavorinDoc::RebindSummaries()
{
    for (int i = 0; i < SUM_COUNT; ++i) {
        const auto index = static_cast<SummaryIndex>(i);
        // Binding the pair-by-week summary counts it whole: that waits for its next reader.
        if (m_summaryHandedOut[index] && (index != SUM_SUBJECT_ROOM_WEEK || m_summaryBound[index]))
            BindSummary(index);
    }
}

void CTavorinDoc::UnbindSummaries()
{
    // The handed-out flags stay set, so a later RebindSummaries binds these summaries again,
    // except the pair-by-week one, which waits for GetSummary.
    m_sumYearSchedule->Unbind();
    m_sumSubjectRoomWeek->Unbind();
    m_sumTeacherSubject->Unbind();
    m_sumRoomSubject->Unbind();
    m_summaryBound.fill(false);
}
