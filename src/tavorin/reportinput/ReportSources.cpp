#include "ReportSources.h"

#include "TavorinDoc.h"

ReportSources::ReportSources(CTavorinDoc& doc) : m_doc(doc)
{
    // Asking binds what no visible pane has asked for yet; otherwise a report would count no lessons.
    doc.GetSummary<MatrixSumSubjectRoomWeek>();
    doc.GetSummary<MatrixYearScheduleSum>();
    doc.BuildSubjectRoomList();
    doc.BringUpToDate();
}
