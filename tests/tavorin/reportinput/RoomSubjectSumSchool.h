#pragma once

#include "MatrixSumRoomSubject2.h"
#include "ReportSchool.h"
#include "RoomSubjectSumInput.h"

#include <numeric>

// The class-by-subject tests' school: three grades of two classes and twelve subjects, 社会 not
// standard and chosen by the grid; the whole year counted.
//   1-1 国語 3/3 (佐藤), 社会 1/1; 1-2 国語 1/1 (鈴木); 2-1 数学 1 actual, 2 planned;
//   3-2 英語 2 actual, 1 planned; 2-2 and 3-1 nothing.
inline const std::vector<std::string> kSumSubjects = {"国語", "社会", "数学", "理科", "音楽", "美術",
                                                      "保体", "技家", "英語", "道徳", "総合", "学活"};

inline ReportSchoolShape RoomSubjectSumShape()
{
    ReportSchoolShape shape;
    shape.grades = {"1年", "2年", "3年"};
    shape.rooms = {"1-1", "1-2", "2-1", "2-2", "3-1", "3-2"};
    shape.subjects = kSumSubjects;
    return shape;
}

// A lesson in the planned timetable alone.
inline bool PutPlannedLesson(CTavorinDoc& doc, const Date& date, int period, const std::string& teacher,
                             const std::string& room, const std::string& subject)
{
    const CPoint pos(PeriodColumn(doc, DayRow(doc, date), period), doc.GetTeacherList()->IndexOfName(teacher));
    return PutLesson(doc, *doc.GetMatrixTeacherHourPlan(), pos, teacher, room, subject);
}

inline bool BuildRoomSubjectSumSchool(CTavorinDoc& doc)
{
    BuildReportSchool(doc, RoomSubjectSumShape());
    static_cast<CellSubject2&>(*Master(doc, CellKind::Subject, "社会")).m_standard = false;
    bool ok = true;
    for (int p = 1; p <= 3; ++p)
        ok = PutDatedLesson(doc, Date(2024, 4, 1), p, "佐藤", "1-1", "国語") && ok;
    ok = PutDatedLesson(doc, Date(2024, 4, 2), 1, "佐藤", "1-1", "社会") && ok;
    ok = PutDatedLesson(doc, Date(2024, 4, 1), 1, "鈴木", "1-2", "国語") && ok;
    ok = PutDatedLesson(doc, Date(2024, 4, 3), 1, "高橋", "2-1", "数学") && ok;
    ok = PutPlannedLesson(doc, Date(2024, 4, 3), 2, "高橋", "2-1", "数学") && ok;
    ok = PutDatedLesson(doc, Date(2024, 4, 4), 1, "高橋", "3-2", "英語") && ok;
    ok = PutDatedLesson(doc, Date(2024, 4, 4), 2, "高橋", "3-2", "英語", false) && ok;
    doc.SetSumPeriodType(DocDateRules::SUM_YEAR);
    doc.GetSummary<MatrixSumRoomSubject2>()->SetDateRange(doc.GetSumStartDate(), doc.GetSumEndDate());
    return ok;
}

// Every column and row of the summary in order, as the grid shows them with nothing hidden.
inline RoomSubjectSumView WholeSumView(CTavorinDoc& doc, int colorType)
{
    MatrixSumRoomSubject2& sums = *doc.GetSummary<MatrixSumRoomSubject2>();
    RoomSubjectSumView view;
    view.columns.resize(sums.GetColCount());
    std::iota(view.columns.begin(), view.columns.end(), 0);
    view.rows.resize(sums.GetRowCount());
    std::iota(view.rows.begin(), view.rows.end(), 0);
    view.colorType = colorType;
    view.chosenSubjects = {Master(doc, CellKind::Subject, "社会")};
    return view;
}
