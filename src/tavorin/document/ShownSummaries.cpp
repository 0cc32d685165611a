#include "ShownSummaries.h"

#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "MatrixYearScheduleSum.h"
#include "TavorinDoc.h"

void SetUpShownSummaries(CTavorinDoc& doc)
{
    const Date& from = doc.GetSumStartDate();
    const Date& to = doc.GetSumEndDate();
    const bool wholeYear = doc.GetSumPeriodType() == DocDateRules::SUM_YEAR;
    MatrixSumRoomSubject2& classSum = *doc.GetSummary<MatrixSumRoomSubject2>();
    if (!classSum.IsSumWithTT())
        classSum.SetSumWithTT(true);
    ApplySumPeriod(classSum, from, to, wholeYear);
    doc.GetSummary<MatrixSumSubjectRoomWeek>();
    // As the teacher pane does before it shows: pairs left stale by an edit are made again.
    if (doc.IsSubjectRoomListStale())
        doc.BuildSubjectRoomList();
    ApplySumPeriod(*doc.GetSummary<MatrixSumTeacherSubject>(), from, to, wholeYear);
    doc.GetSummary<MatrixYearScheduleSum>();
}
