#pragma once

// The whole state of a document as lines of text, to compare two moments of one document (before and
// after an undo of everything, each step of a history, a refused edit) or a document with its reopened
// file: every master item with its record and links, every place of the dated timetables, the week
// patterns, the holding places and the standard week, the year plan's texts, the pair rows and every
// correction the user entered, each summary's counts as a reader sees them first, and what a save
// writes. A reference that is not the object its kind's list holds under that name is marked "!".
// RecountAfresh binds the summaries to their sources again, which counts everything anew.

#include "Archive.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellSum.h"
#include "DocFileTestSupport.h"
#include "DocFileVersions.h"
#include "DocHeldColumnReturn.h"
#include "MatrixSumHost.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace statetext {

using Lines = std::vector<std::string>;

// What the dump holds: everything, or what a save and an open give back (a week pattern's file record
// holds no lesson comments, colours or emphasis, the file keeps the corrections of listed pairs only,
// and no counted subject that was deleted).
enum class Kept { Everything, AsTheFileKeepsIt };

inline std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    for (std::uint8_t b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        out += hex;
    }
    return out;
}

inline std::string NameOr(const CellBase2* cell)
{
    return cell ? cell->GetName() : std::string("-");
}

// A reference by name, "!" when it is not the object its kind's list holds under that name.
inline std::string Ref(CTavorinDoc& doc, const CellBase2* cell)
{
    if (!cell)
        return "-";
    const HeaderCellListPtr list = doc.GetHeaderCellList(cell->GetCellType());
    const CellPtr listed = list ? list->GetCellByName(cell->GetName()) : CellPtr();
    return cell->GetName() + (listed.get() == cell ? "" : "!");
}

inline std::string Record(CellBase2& cell)
{
    CArchive ar(CArchive::store);
    SerializeArchive sar(ar, DocFileVersion::kWritten);
    cell.Serialize(sar);
    return Hex(ar.GetData());
}

// Every item of a master list with its record, its references, members and subjects in charge.
inline void AddList(CTavorinDoc& doc, int kind, Lines& out)
{
    out.push_back("== list " + std::to_string(kind));
    for (const CellPtr& cell : doc.GetHeaderCellList(kind)->GetCells()) {
        if (!cell) {
            out.push_back("<none>");
            continue;
        }
        std::string line = cell->GetName() + " " + Record(*cell);
        // A teacher's slots after its home room are its subjects, shown below as a reader sees them.
        const auto* teacher = dynamic_cast<const CellTeacher2*>(cell.get());
        for (unsigned i = 0; i < (teacher ? 1u : 3u); ++i)
            line += " r" + std::to_string(i) + "=" + Ref(doc, cell->GetRefCell(i).get());
        for (const CellPtr& member : cell->GetMemberCells())
            line += " m=" + Ref(doc, member.get());
        if (teacher)
            for (const CellPtr& subject : teacher->GetSubjects())
                line += " s=" + Ref(doc, subject.get());
        out.push_back(line);
    }
}

// A place: "." for none, "_" for a lesson without teacher, class or subject, a lesson by its teacher (one
// no longer listed by its name after "~"), class and subject with its comment, colours and emphasis unless
// told not to (then a lesson naming no class and no subject is a teacher's empty place, "." too), a
// carried period by its lessons.
inline std::string Place(CTavorinDoc& doc, const CellBase2* cell, bool details = true)
{
    if (!cell)
        return ".";
    if (cell->GetCellType() == CellKind::Lesson) {
        const auto& lesson = static_cast<const CellClass2&>(*cell);
        if (!details && !lesson.GetRoom() && !lesson.GetSubject())
            return ".";
        if (lesson.IsEmpty() && !lesson.GetTeacher())
            return "_";
        // A teacher no longer listed, by the name the lesson was given: what a held column puts back.
        const std::string given = lesson.GetTeacher() ? std::string() : DocRules::GivenName(lesson, 0);
        std::string text = (given.empty() ? Ref(doc, lesson.GetTeacher()) : "~" + given) + "/" + Ref(doc, lesson.GetRoom()) +
                           "/" + Ref(doc, lesson.GetSubject());
        if (details)
            text += (lesson.GetFreeComment().empty() ? "" : "[" + lesson.GetFreeComment() + "]") +
                    FormatStr("/%x/%x%s", lesson.GetTextColor(), lesson.GetBkColor(), lesson.IsEmphasis() ? "!" : "");
        return text;
    }
    std::string out = std::to_string(cell->GetCellType()) + ":" + cell->GetName();
    if (const CellVector* list = const_cast<CellBase2*>(cell)->GetCellList()) {
        out += "{";
        for (const CellPtr& inner : *list)
            out += Place(doc, inner.get()) + ",";
        out += "}";
    }
    return out;
}

inline Lines Grid(CTavorinDoc& doc, MatrixBase2* matrix, bool details = true)
{
    if (!matrix)
        return {"<none>"};
    Lines out;
    int row = 0;
    for (const CellRow& cells : matrix->GetCells()) {
        std::string line = std::to_string(row++) + ":";
        for (const CellPtr& cell : cells)
            line += Place(doc, cell.get(), details) + "|";
        out.push_back(line);
    }
    return out;
}

inline void AddGrid(const std::string& title, const Lines& grid, Lines& out)
{
    out.push_back("== " + title);
    out.insert(out.end(), grid.begin(), grid.end());
}

// The counts, corrections and marks of a class-by-subject or teacher-by-subject summary, row by row;
// correction(place, cell) is what the place shows.
template <class Cell, class Correction>
void AddCountRows(const CellGrid& grid, Correction correction, Lines& out)
{
    for (size_t y = 0; y < grid.size(); ++y) {
        std::string line = std::to_string(y) + ":";
        for (size_t x = 0; x < grid[y].size(); ++x) {
            const auto& cell = static_cast<const Cell&>(*grid[y][x]);
            const CorrectionValues shown = correction(CPoint(static_cast<int>(x), static_cast<int>(y)), cell);
            line += FormatStr("%d/%d/%d/%d/%d/%d/%d/%d ", cell.m_currNum, cell.m_planNum, cell.m_weekNum, shown.curr,
                              shown.plan, cell.m_currRank, cell.m_offsetRank, cell.m_weekRank);
        }
        out.push_back(line);
    }
}

// Every count, correction and mark of the summaries the document hands out, read as their panes read
// them. The teacher summary is read first: its corrections come from the weekly summary and the pair
// list, which nothing may have read yet.
inline Lines SummaryLines(CTavorinDoc& doc)
{
    Lines out{"== teacher sum"};
    MatrixSumTeacherSubject& teachers = *doc.GetSummary<MatrixSumTeacherSubject>();
    AddCountRows<CellSumTeacherSubject>(
        teachers.GetCells(),
        [](const CPoint&, const CellSumTeacherSubject& cell) { return CorrectionValues{cell.m_currOffset, cell.m_planOffset}; },
        out);
    out.push_back(FormatStr("work %d slots %d", teachers.GetWorkPeriodCount(), teachers.GetWorkSlotCount()));
    out.push_back("== pair sum");
    MatrixSumSubjectRoomWeek& pairs = *doc.GetSummary<MatrixSumSubjectRoomWeek>();
    pairs.Update();
    pairs.RecalcPendingRows();
    int row = 0;
    for (const CellRow& cells : pairs.GetCells()) {
        std::string line = std::to_string(row++) + ":";
        for (const CellPtr& c : cells) {
            const auto& cell = static_cast<const CellSumSubjectRoomWeek&>(*c);
            for (int set = 0; set < 2; ++set)
                line += FormatStr("%d/%d/%d/%d/%d/%d ", cell.GetWeekNum(false, false, set),
                                  cell.GetYearTotalNum(false, false, set), cell.GetTermTotalNum(false, false, set),
                                  cell.GetCorrectionNum(set), cell.GetOrder1Num(0, false, set), cell.GetOrder2Num(1, false, set));
        }
        out.push_back(line + FormatStr("%zu", cells.size()));
    }
    MatrixSumRoomSubject2& classes = *doc.GetSummary<MatrixSumRoomSubject2>();
    out.push_back(FormatStr("== class sum tt %d", classes.IsSumWithTT()));
    AddCountRows<CellSumRoomSubject2>(
        classes.GetCells(), [&](const CPoint& at, const CellSumRoomSubject2&) { return classes.CorrectionAt(at); }, out);
    return out;
}

// Hands the summaries out and has them count the whole year, as their panes set them.
inline void CountWholeYear(CTavorinDoc& doc)
{
    MatrixSumRoomSubject2& classes = *doc.GetSummary<MatrixSumRoomSubject2>();
    classes.SetDateRange(doc.GetSumStartDate(), doc.GetSumEndDate());
    classes.SetWholeYear(true);
    doc.GetSummary<MatrixSumSubjectRoomWeek>();
    MatrixSumTeacherSubject& teachers = *doc.GetSummary<MatrixSumTeacherSubject>();
    teachers.SetDateRange(doc.GetSumStartDate(), doc.GetSumEndDate());
    teachers.SetWholeYear(true);
}

// Binds the document's summaries to its sources again, as a pane first binds them: each counts
// everything anew when next read.
inline void RecountAfresh(CTavorinDoc& doc)
{
    const MatrixPtr& actual = doc.GetMatrixTeacherHour();
    const MatrixPtr& plan = doc.GetMatrixTeacherHourPlan();
    const MatrixPtr week = doc.GetTeacherScheduleMatrix(-1);
    doc.GetSumRoomSubjectMatrix()->Bind(actual, plan, week);
    doc.GetSumTeacherSubjectMatrix()->Bind(actual, plan, week);
    doc.GetSumSubjectRoomWeekMatrix()->Bind(actual, plan, week, doc.GetTeacherList().get(), doc.GetRoomList().get(),
                                            doc.GetSubjectList().get());
}

// The pair rows with what each shows, every correction entered (the class-by-subject places', and
// both stores as kept, entries of items gone from the lists included) and the subjects chosen to be
// counted.
inline void AddCorrections(CTavorinDoc& doc, Kept kept, Lines& out)
{
    out.push_back("== corrections");
    MatrixSumRoomSubject2& classes = *doc.GetSummary<MatrixSumRoomSubject2>();
    const CellGrid& places = classes.GetCells();
    for (size_t y = 0; y < places.size(); ++y)
        for (size_t x = 0; x < places[y].size(); ++x) {
            const CellBase2& cell = *places[y][x];
            const CorrectionValues shown = classes.CorrectionAt(CPoint(static_cast<int>(x), static_cast<int>(y)));
            if (shown.curr || shown.plan)
                out.push_back("class " + Ref(doc, cell.GetRefCell(0).get()) + " " + Ref(doc, cell.GetRefCell(1).get()) +
                              FormatStr(" %d/%d", shown.curr, shown.plan));
        }
    for (const CellPtr& cell : doc.GetHeaderCellList(CellKind::SubjectRoom)->GetCells()) {
        const auto& pair = static_cast<const CellSubjectRoom&>(*cell);
        const CorrectionValues shown =
            doc.GetCorrections().OfPair(pair.PeekRefCell(0), pair.PeekRefCell(1), pair.PeekRefCell(2));
        out.push_back("pair " + Ref(doc, pair.GetSubject()) + " " + Ref(doc, pair.GetRoom()) + " " +
                      Ref(doc, pair.GetTeacher()) + FormatStr(" %d/%d", shown.curr, shown.plan));
    }
    if (kept == Kept::Everything) {
        Lines stored;
        doc.GetCorrections().ForEachEntry([&](bool pair, const CellBase2* teacher, const CellBase2* room,
                                              const CellBase2* subject, const CorrectionValues& values) {
            if (pair)
                stored.push_back("stored " + NameOr(subject) + " " + NameOr(room) + " " + NameOr(teacher) +
                                 FormatStr(" %d/%d", values.curr, values.plan));
            else
                stored.push_back("stored class " + NameOr(room) + " " + NameOr(subject) +
                                 FormatStr(" %d/%d", values.curr, values.plan));
        });
        std::sort(stored.begin(), stored.end());
        out.insert(out.end(), stored.begin(), stored.end());
    }
    // What every pair of listed items shows once it is listed, listed now or not: a file keeps it.
    Lines showable;
    doc.GetCorrections().ForEachPair(
        [&](const CellBase2* teacher, const CellBase2* room, const CellBase2* subject, const CorrectionValues& values) {
            if (values.curr || values.plan)
                showable.push_back("showable " + NameOr(subject) + " " + NameOr(room) + " " + NameOr(teacher) +
                                   FormatStr(" %d/%d", values.curr, values.plan));
        });
    std::sort(showable.begin(), showable.end());
    out.insert(out.end(), showable.begin(), showable.end());
    // A chosen subject deleted since is kept for the deletion's undo; a file has no place for it.
    for (const CellPtr& subject : doc.GetCustumDispCountSubjectList())
        if (kept == Kept::Everything || doc.GetSubjectList()->IndexOf(subject.get()) >= 0)
            out.push_back("counted " + Ref(doc, subject.get()));
}

// What the user entered as corrections and what no lesson decides: the class-by-subject places', the
// subjects' and both stores. A rebuild of the daily schedules changes the pairs listed, never these.
inline Lines EnteredCorrections(CTavorinDoc& doc)
{
    Lines out;
    AddCorrections(doc, Kept::Everything, out);
    out.erase(std::remove_if(out.begin(), out.end(), [](const std::string& line) { return line.rfind("pair ", 0) == 0; }),
              out.end());
    for (const CellPtr& cell : doc.GetSubjectList()->GetCells()) {
        const auto& subject = static_cast<const CellSubject2&>(*cell);
        out.push_back("subject " + subject.GetName() + FormatStr(" %d/%d", subject.m_currOffset, subject.m_planOffset));
    }
    return out;
}

// The whole state. The summaries are read before anything else reads the pair list.
inline Lines Of(CTavorinDoc& doc, Kept kept = Kept::Everything)
{
    Lines out = SummaryLines(doc);
    for (int kind : {CellKind::YearType, CellKind::HourType, CellKind::Room, CellKind::Subject, CellKind::Teacher})
        AddList(doc, kind, out);
    AddGrid("actual", Grid(doc, doc.GetMatrixTeacherHour().get()), out);
    AddGrid("planned", Grid(doc, doc.GetMatrixTeacherHourPlan().get()), out);
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        AddGrid("pattern " + std::to_string(i),
                Grid(doc, doc.GetTeacherScheduleMatrix(i).get(), kept == Kept::Everything), out);
    AddGrid("held 0", Grid(doc, doc.GetWorkArea(0).get()), out);
    AddGrid("held 1", Grid(doc, doc.GetWorkArea(1).get()), out);
    AddGrid("standard week", Grid(doc, doc.GetMatrixYearHour().get()), out);
    out.push_back("== days");
    for (const YearSchedule::DayInfo& info : doc.GetYearSchedule()->GetDayList()) {
        std::string line;
        for (const std::string& t : info.GetTexts())
            line += t + "|";
        out.push_back(line);
    }
    AddCorrections(doc, kept, out);
    // The bytes in runs, so that a difference shows where in the file it is.
    const docfile::Bytes bytes = docfile::SaveDocument(doc);
    out.push_back(FormatStr("== file %zu bytes", bytes.size()));
    const size_t run = 48;
    for (size_t at = 0; at < bytes.size(); at += run)
        out.push_back(FormatStr("at %zu: ", at) +
                      Hex(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(at),
                                                    bytes.begin() + static_cast<long>(std::min(bytes.size(), at + run)))));
    return out;
}

// The first line where two states part, under its section's title; empty when they are equal.
inline std::string FirstDifference(const Lines& want, const Lines& got)
{
    std::string section;
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string a = i < want.size() ? want[i] : "<none>";
        const std::string b = i < got.size() ? got[i] : "<none>";
        if (a.rfind("== ", 0) == 0)
            section = a;
        if (a != b)
            return "[" + section + "] line " + std::to_string(i) + "\n want: " + a + "\n  got: " + b;
    }
    return "";
}

// Each pair by its name and by the items it stands for now, read from the pairs given.
inline Lines PairLines(CTavorinDoc& doc, const CellVector& pairs)
{
    Lines out;
    for (const CellPtr& pair : pairs)
        out.push_back(pair ? pair->GetName() + " " + Ref(doc, pair->PeekRefCell(0)) + "/" +
                                 Ref(doc, pair->PeekRefCell(1)) + "/" + Ref(doc, pair->PeekRefCell(2))
                           : std::string("."));
    return out;
}

// Where the document's pair list, as a reader gets it, parts from a build from nothing; empty when
// they are the same.
inline std::string PairListFault(CTavorinDoc& doc)
{
    const CellVector listed = doc.GetHeaderCellList(CellKind::SubjectRoom)->GetCells();
    const CellVector fresh =
        MakeSubjectRoomCells(*doc.GetTeacherList(), *doc.GetRoomList(), *doc.GetSubjectList(),
                             doc.GetMatrixTeacherHour().get(), doc.GetMatrixTeacherHourPlan().get(), {});
    const std::string fault = FirstDifference(PairLines(doc, fresh), PairLines(doc, listed));
    return fault.empty() ? fault : "the pair list is not a fresh build's: " + fault;
}

} // namespace statetext
