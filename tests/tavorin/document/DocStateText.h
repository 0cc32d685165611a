#pragma once

#include "Archive.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellSum.h"
#include "DocFileVersions.h"
#include "MatrixSumRoomSubject2.h"
#include "TavorinDoc.h"

#include <cstdio>
#include <string>

// The document's whole state as text, for comparing two moments of one document or a document with
// its reopened file: every master item with its record and links, every place of the dated
// timetables, the week patterns, the holding places and the standard week, the corrections and the
// class-by-subject counts. A reference to an item that is not the listed item of its name is marked
// with "!".
namespace statetext {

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

inline std::string Master(CTavorinDoc& doc, int kind)
{
    std::string out;
    for (const CellPtr& cell : doc.GetHeaderCellList(kind)->GetCells()) {
        if (!cell) {
            out += "<none>\n";
            continue;
        }
        out += cell->GetName() + " " + Record(*cell);
        for (unsigned i = 0; i < 3; ++i)
            out += " r" + std::to_string(i) + "=" + Ref(doc, cell->GetRefCell(i).get());
        for (const CellPtr& member : cell->GetMemberCells())
            out += " m=" + Ref(doc, member.get());
        if (const auto* teacher = dynamic_cast<const CellTeacher2*>(cell.get()))
            for (const CellPtr& subject : teacher->GetSubjects())
                out += " s=" + Ref(doc, subject.get());
        out += "\n";
    }
    return out;
}

inline std::string Place(CTavorinDoc& doc, const CellBase2* cell)
{
    if (!cell)
        return ".";
    if (const auto* lesson = dynamic_cast<const CellClass2*>(cell)) {
        if (lesson->IsEmpty() && !lesson->GetTeacher())
            return "_";
        return Ref(doc, lesson->GetTeacher()) + "/" + Ref(doc, lesson->GetRoom()) + "/" + Ref(doc, lesson->GetSubject()) +
               (lesson->GetFreeComment().empty() ? "" : "[" + lesson->GetFreeComment() + "]") +
               (lesson->GetTextColor() ? "c" + std::to_string(lesson->GetTextColor()) : "") +
               (lesson->IsEmphasis() ? "e" : "");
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

inline std::string Grid(CTavorinDoc& doc, MatrixBase2* matrix)
{
    if (!matrix)
        return "<none>\n";
    std::string out;
    for (const CellRow& row : matrix->GetCells()) {
        for (const CellPtr& cell : row)
            out += Place(doc, cell.get()) + "|";
        out += "\n";
    }
    return out;
}

inline std::string Corrections(CTavorinDoc& doc)
{
    std::string out;
    MatrixSumRoomSubject2& sum = *doc.GetSummary<MatrixSumRoomSubject2>();
    sum.Update();
    for (const CellRow& row : sum.GetCells())
        for (const CellPtr& cell : row)
            if (const auto* s = dynamic_cast<const CellSumRoomSubject2*>(cell.get()))
                out += Ref(doc, s->GetRefCell(0).get()) + "x" + Ref(doc, s->GetRefCell(1).get()) + " " +
                       std::to_string(s->m_currNum) + "/" + std::to_string(s->m_planNum) + "/" +
                       std::to_string(s->m_weekNum) + "+" + std::to_string(s->m_currOffset) + "/" +
                       std::to_string(s->m_planOffset) + "\n";
    doc.BuildSubjectRoomList();
    for (const CellPtr& cell : doc.GetSubjectRoomList()->GetCells())
        if (const auto* pair = dynamic_cast<const CellSubjectRoom*>(cell.get()))
            out += "pair " + Ref(doc, pair->GetSubject()) + " " + Ref(doc, pair->GetRoom()) + " " +
                   Ref(doc, pair->GetTeacher()) + " " + std::to_string(pair->m_currOffset) + "/" +
                   std::to_string(pair->m_planOffset) + "\n";
    for (const CellPtr& subject : doc.GetCustumDispCountSubjectList())
        out += "counted " + Ref(doc, subject.get()) + "\n";
    return out;
}

inline std::string Of(CTavorinDoc& doc)
{
    std::string out;
    const int kinds[] = {CellKind::YearType, CellKind::HourType, CellKind::Room, CellKind::Subject, CellKind::Teacher};
    for (int kind : kinds)
        out += "list " + std::to_string(kind) + "\n" + Master(doc, kind);
    out += "actual\n" + Grid(doc, doc.GetMatrixTeacherHour().get());
    out += "planned\n" + Grid(doc, doc.GetMatrixTeacherHourPlan().get());
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        out += "pattern " + std::to_string(i) + "\n" + Grid(doc, doc.GetTeacherScheduleMatrix(i).get());
    out += "held 0\n" + Grid(doc, doc.GetWorkArea(0).get());
    out += "held 1\n" + Grid(doc, doc.GetWorkArea(1).get());
    out += "standard week\n" + Grid(doc, doc.GetMatrixYearHour().get());
    return out + Corrections(doc);
}

// The first line where two states part, with its neighbours.
inline std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return {};
    auto lineAround = [at](const std::string& s) {
        const size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t start = from == std::string::npos ? 0 : from + 1;
        size_t section = s.rfind("\nlist ", start);
        for (const char* head : {"\nactual", "\nplanned", "\npattern", "\nheld", "\nstandard", "\npair"}) {
            const size_t h = s.rfind(head, start);
            if (h != std::string::npos && (section == std::string::npos || h > section))
                section = h;
        }
        const std::string title = section == std::string::npos ? "" : s.substr(section + 1, s.find('\n', section + 1) - section - 1);
        return "[" + title + "] " + s.substr(start, s.find('\n', at) - start);
    };
    return lineAround(a) + "\n  became\n" + lineAround(b);
}

} // namespace statetext
