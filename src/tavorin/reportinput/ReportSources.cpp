#include "ReportSources.h"

#include "TavorinDoc.h"

ReportSources::ReportSources(CTavorinDoc& doc) : m_doc(doc)
{
    // The summary panes bind their summaries when a document is loaded; a report read from one no pane
    // has bound would show no lessons at all.
    if (!doc.GetSumSubjectRoomWeekMatrix()->GetActualSource())
        doc.GetSumSubjectRoomWeekMatrix()->Bind(doc.GetMatrixTeacherHour(), doc.GetMatrixTeacherHourPlan(),
                                                doc.GetTeacherScheduleMatrix(-1), doc.GetTeacherList().get(),
                                                doc.GetRoomList().get(), doc.GetSubjectList().get());
    if (!doc.GetSumYearScheduleMatrix()->GetSource())
        doc.GetSumYearScheduleMatrix()->Bind(doc.GetMatrixYearSchedule(), doc.GetYearSchedule().get());
    doc.BuildSubjectRoomList();
    doc.BringUpToDate();
}
