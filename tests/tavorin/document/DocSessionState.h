#pragma once

// What a long editing session is checked against: the whole state of a document as lines of text (to
// compare before and after a reopen, an undo of everything or a redo of everything), the summaries'
// counts against counting afresh, and the references of lessons and summary places against the lists.

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellSum.h"
#include "DocFileTestSupport.h"
#include "ListedReferences.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace session {

// The small school the sessions edit: two grades of two classes and a combined class each, five
// subjects (the twin of the hour type "行事" among them), six teachers, four periods a day.
inline void BuildSmallSchool(CTavorinDoc& doc)
{
    docfile::SchoolSize size;
    size.periods = 4;
    size.grades = 2;
    size.roomsPerGrade = 2;
    size.subjects = 5;
    size.teachers = 6;
    docfile::BuildSchool(doc, size);
}

inline std::string NameOr(const CellBase2* cell)
{
    return cell ? cell->GetName() : std::string("-");
}

// A lesson by each of its parts, so that a lesson that lost a part shows it, with its comment, colours
// and emphasis unless told not to; a carried period by its lessons.
inline std::string CellText(const CellBase2* cell, bool full = true)
{
    if (!cell || cell->IsEmpty())
        return ".";
    if (cell->GetCellType() == CellKind::Lesson) {
        const auto& lesson = static_cast<const CellClass2&>(*cell);
        // Without its comment, a lesson that names no class and no subject is a teacher's empty place.
        if (!full && !lesson.GetRoom() && !lesson.GetSubject())
            return ".";
        std::string text = NameOr(lesson.GetRoom()) + "/" + NameOr(lesson.GetSubject()) + "/" + NameOr(lesson.GetTeacher());
        if (full)
            text += (lesson.GetFreeComment().empty() ? "" : "/" + lesson.GetFreeComment()) +
                    FormatStr("/%x/%x%s", lesson.GetTextColor(), lesson.GetBkColor(), lesson.IsEmphasis() ? "!" : "");
        return text;
    }
    std::string text = cell->GetName();
    if (auto* list = const_cast<CellBase2*>(cell)->GetCellList()) {
        text += "[";
        for (const CellPtr& held : *list)
            text += CellText(held.get()) + ";";
        text += "]";
    }
    return text;
}

inline void AddMatrix(const std::string& label, MatrixBase2* matrix, std::vector<std::string>& out, bool comments = true)
{
    if (!matrix) {
        out.push_back(label + " none");
        return;
    }
    int row = 0;
    for (const CellRow& cells : matrix->GetCells()) {
        std::string line = label + " " + std::to_string(row++) + ":";
        for (const CellPtr& c : cells)
            line += CellText(c.get(), comments) + "|";
        out.push_back(line);
    }
}

inline std::string Names(const CellVector& cells)
{
    std::string text;
    for (const CellPtr& c : cells)
        text += NameOr(c.get()) + ",";
    return text;
}

// Every item of the master lists with what the user set on it.
inline void AddLists(CTavorinDoc& doc, std::vector<std::string>& out)
{
    out.push_back("grades " + Names(doc.GetYearTypeListPtr()->GetCells()));
    out.push_back("hour types " + Names(doc.GetHourTypeList()->GetCells()));
    for (const CellPtr& c : doc.GetRoomList()->GetCells()) {
        const auto& room = static_cast<const CellRoom2&>(*c);
        out.push_back("class " + room.GetName() + " grade " + room.GetYearTypeRef().GetName() + " members " +
                      Names(room.GetMemberCells()));
    }
    for (const CellPtr& c : doc.GetSubjectList()->GetCells()) {
        const auto& s = static_cast<const CellSubject2&>(*c);
        out.push_back(FormatStr("subject %s short %s std %d shared %d tt %d as %s correction %d/%d", s.GetName().c_str(),
                                s.GetShortName().c_str(), s.m_standard, s.m_sharedWithHourTypes, s.m_teamTeaching,
                                NameOr(s.GetSameSubject().get()).c_str(), s.m_currOffset, s.m_planOffset));
    }
    for (const CellPtr& c : doc.GetTeacherList()->GetCells()) {
        const auto& t = static_cast<const CellTeacher2&>(*c);
        out.push_back("teacher " + t.GetName() + " grade " + t.GetYearTypeRef().GetName() + " subjects " +
                      Names(t.GetSubjects()));
    }
}

// The counts, corrections and marks of a class-by-subject or teacher-by-subject summary, row by row.
template <class Cell>
void AddCountRows(const std::string& label, const CellGrid& grid, std::vector<std::string>& out)
{
    int row = 0;
    for (const CellRow& cells : grid) {
        std::string line = label + " " + std::to_string(row++) + ":";
        for (const CellPtr& c : cells) {
            const auto& cell = static_cast<const Cell&>(*c);
            line += FormatStr("%d/%d/%d/%d/%d/%d/%d/%d ", cell.m_currNum, cell.m_planNum, cell.m_weekNum,
                              cell.m_currOffset, cell.m_planOffset, cell.m_currRank, cell.m_offsetRank, cell.m_weekRank);
        }
        out.push_back(line);
    }
}

// The three summaries as the document hands them out, read as a pane reads them.
struct Summaries {
    std::shared_ptr<MatrixSumRoomSubject2> classes;
    std::shared_ptr<MatrixSumSubjectRoomWeek> pairs;
    std::shared_ptr<MatrixSumTeacherSubject> teachers;

    explicit Summaries(CTavorinDoc& doc)
        : classes(doc.GetSummary<MatrixSumRoomSubject2>()), pairs(doc.GetSummary<MatrixSumSubjectRoomWeek>()),
          teachers(doc.GetSummary<MatrixSumTeacherSubject>())
    {
    }

    // The counting period the panes set for the whole year.
    void WholeYear(CTavorinDoc& doc)
    {
        classes->SetDateRange(doc.GetSumStartDate(), doc.GetSumEndDate());
        classes->SetWholeYear(true);
        teachers->SetDateRange(doc.GetSumStartDate(), doc.GetSumEndDate());
        teachers->SetWholeYear(true);
    }

    // Every count, correction and mark, row by row.
    std::vector<std::string> Counts()
    {
        std::vector<std::string> out;
        out.push_back(FormatStr("tt %d", classes->IsSumWithTT()));
        AddCountRows<CellSumRoomSubject2>("class sum", classes->GetCells(), out);
        AddCountRows<CellSumTeacherSubject>("teacher sum", teachers->GetCells(), out);
        out.push_back(FormatStr("work %d slots %d", teachers->GetWorkPeriodCount(), teachers->GetWorkSlotCount()));
        pairs->Update();
        pairs->RecalcPendingRows();
        int row = 0;
        for (const CellRow& cells : pairs->GetCells()) {
            std::string line = "pair sum " + std::to_string(row++) + ":";
            for (const CellPtr& c : cells) {
                const auto& cell = static_cast<const CellSumSubjectRoomWeek&>(*c);
                for (int set = 0; set < 2; ++set)
                    line += FormatStr("%d/%d/%d/%d/%d/%d ", cell.GetWeekNum(false, false, set),
                                      cell.GetYearTotalNum(false, false, set), cell.GetTermTotalNum(false, false, set),
                                      cell.GetCorrectionNum(set), cell.GetOrder1Num(0, false, set),
                                      cell.GetOrder2Num(1, false, set));
            }
            line += FormatStr("%zu", cells.size());
            out.push_back(line);
        }
        return out;
    }

    // The same after binding every summary afresh to the document's sources, which counts everything
    // again.
    std::vector<std::string> Recounted(CTavorinDoc& doc)
    {
        const MatrixPtr week = doc.GetTeacherScheduleMatrix(-1);
        classes->Bind(doc.GetMatrixTeacherHour(), doc.GetMatrixTeacherHourPlan(), week);
        teachers->Bind(doc.GetMatrixTeacherHour(), doc.GetMatrixTeacherHourPlan(), week);
        pairs->Bind(doc.GetMatrixTeacherHour(), doc.GetMatrixTeacherHourPlan(), week, doc.GetTeacherList().get(),
                    doc.GetRoomList().get(), doc.GetSubjectList().get());
        return Counts();
    }
};

// The corrections a user entered: every class-by-subject place's and every pair's that is not zero.
inline void AddCorrections(CTavorinDoc& doc, Summaries& sums, std::vector<std::string>& out)
{
    for (const CellRow& cells : sums.classes->GetCells())
        for (const CellPtr& c : cells) {
            const auto& cell = static_cast<const CellSumRoomSubject2&>(*c);
            if (cell.m_currOffset || cell.m_planOffset)
                out.push_back(FormatStr("class correction %s %s %d/%d", NameOr(cell.GetRefCell(0).get()).c_str(),
                                        NameOr(cell.GetRefCell(1).get()).c_str(), cell.m_currOffset, cell.m_planOffset));
        }
    doc.BuildSubjectRoomList();
    for (const CellPtr& c : doc.GetSubjectRoomList()->GetCells()) {
        const auto& pair = static_cast<const CellSubjectRoom&>(*c);
        if (pair.m_currOffset || pair.m_planOffset)
            out.push_back(FormatStr("pair correction %s %s %s %d/%d", NameOr(pair.GetSubject()).c_str(),
                                    NameOr(pair.GetRoom()).c_str(), NameOr(pair.GetTeacher()).c_str(), pair.m_currOffset,
                                    pair.m_planOffset));
    }
}

// The whole state of the document: every list, the dated and planned lessons, the three timetables,
// both holding places, the year plan's texts, every correction and every summary count, and last what
// a save of it writes.
inline std::vector<std::string> WholeState(CTavorinDoc& doc, Summaries& sums)
{
    std::vector<std::string> out;
    AddLists(doc, out);
    AddMatrix("actual", doc.GetMatrixTeacherHour().get(), out);
    AddMatrix("planned", doc.GetMatrixTeacherHourPlan().get(), out);
    // A week pattern's file record holds no lesson comments, colours or emphasis.
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        AddMatrix("timetable" + std::to_string(i), doc.GetTeacherScheduleMatrix(i).get(), out, false);
    AddMatrix("held0", doc.GetWorkArea(0).get(), out);
    AddMatrix("held1", doc.GetWorkArea(1).get(), out);
    int day = 0;
    for (const YearSchedule::DayInfo& info : doc.GetYearSchedule()->GetDayList()) {
        std::string line = "day " + std::to_string(day++) + ":";
        for (const std::string& t : info.GetTexts())
            line += t + "|";
        out.push_back(line);
    }
    AddCorrections(doc, sums, out);
    const std::vector<std::string> counts = sums.Counts();
    out.insert(out.end(), counts.begin(), counts.end());
    // The bytes in runs, so that a difference shows where in the file it is.
    const docfile::Bytes bytes = docfile::SaveDocument(doc);
    out.push_back(FormatStr("file %zu bytes", bytes.size()));
    const size_t run = 48;
    for (size_t at = 0; at < bytes.size(); at += run) {
        std::string line = FormatStr("file at %zu:", at);
        for (size_t i = at; i < std::min(bytes.size(), at + run); ++i)
            line += FormatStr(" %02x", bytes[i]);
        out.push_back(line);
    }
    return out;
}

// The first line where two states differ, with both versions; empty when they are equal.
inline std::string FirstDifference(const std::vector<std::string>& want, const std::vector<std::string>& got)
{
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string a = i < want.size() ? want[i] : "<none>";
        const std::string b = i < got.size() ? got[i] : "<none>";
        if (a != b)
            return "line " + std::to_string(i) + "\n want: " + a + "\n  got: " + b;
    }
    return "";
}

// The first reference that is not the listed object of its name: a lesson's teacher, class or subject
// in every timetable and holding place, a summary place's row and column, a pair's items.
inline std::string BadReference(CTavorinDoc& doc)
{
    const std::vector<std::string> faults = listedrefs::ListedReferenceFaults(doc);
    return faults.empty() ? std::string() : faults.front();
}

} // namespace session
