#pragma once

#include "TavorinDoc.h"

#include "CellBase2.h"
#include "CellMaster.h"
#include "DocHeldColumnReturn.h"
#include "HeaderCellListBase.h"
#include "MatrixBase2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

// Whether every reference the document's readers follow to a teacher, class or subject is the object its
// list holds under that name: a lesson's three items (both dated timetables, the week patterns, the
// holding places; in a teacher's row, that teacher), the pairs' triples and the class-by-subject and
// teacher-by-subject places' row and column. A reference that is gone (no item of its name listed) is sound; one that reaches an object the
// list does not hold, or not the item of its own row or column, is not: a save would write it as none.
// Reads the summaries and the pair list as a pane does, which brings them up to date.
namespace listedrefs {

inline std::string KindName(int kind)
{
    switch (kind) {
    case CellKind::Teacher: return "teacher";
    case CellKind::Room: return "class";
    case CellKind::Subject: return "subject";
    default: return "kind " + std::to_string(kind);
    }
}

// What is wrong with the reference in slot of cell, empty when it is sound. expected: the item the place
// stands for (a summary's row or column), null when any listed item will do.
inline std::string RefFault(CTavorinDoc& doc, const CellBase2& cell, unsigned slot, int kind,
                            const CellBase2* expected = nullptr)
{
    const HeaderCellListPtr list = doc.GetHeaderCellList(kind);
    const CellBase2* item = slot < cell.PeekRefStorageCount() ? cell.PeekRefStorage()[slot].Peek() : nullptr;
    const std::string name = item ? item->GetName() : std::string();
    if (expected && item != expected)
        return KindName(kind) + " [" + name + "] in place of its own [" + expected->GetName() + "]";
    if (!item)
        return {};
    if (item->GetCellType() != kind)
        return KindName(kind) + " slot holds a cell of kind " + std::to_string(item->GetCellType());
    if (list->IndexOf(item) < 0)
        return KindName(kind) + " [" + name + "] is not the listed object" +
               (list->IndexOfName(name) >= 0 ? " of that name" : " (none of that name listed)");
    return {};
}

// teacherRows: the matrix has a row per teacher, and a lesson there names the teacher of its row.
inline void AddLessonFaults(CTavorinDoc& doc, const std::string& where, MatrixBase2* matrix,
                            std::vector<std::string>& out, bool teacherRows = true)
{
    if (!matrix)
        return;
    const CellGrid& grid = matrix->GetCells();
    for (size_t y = 0; y < grid.size(); ++y) {
        const CellPtr rowTeacher = teacherRows ? matrix->GetRowHeaderCell(CPoint(0, static_cast<int>(y))) : nullptr;
        for (size_t x = 0; x < grid[y].size(); ++x) {
            const CellBase2* cell = grid[y][x].get();
            if (!cell || cell->GetCellType() != CellKind::Lesson)
                continue;
            const int kinds[] = {CellKind::Teacher, CellKind::Room, CellKind::Subject};
            for (unsigned slot = 0; slot < 3; ++slot) {
                const CellBase2* own = slot == 0 && teacherRows && !cell->IsEmpty() ? rowTeacher.get() : nullptr;
                if (std::string fault = RefFault(doc, *cell, slot, kinds[slot], own); !fault.empty())
                    out.push_back(where + " (" + std::to_string(x) + "," + std::to_string(y) + ") [" +
                                  cell->GetName() + "]: " + fault);
            }
        }
    }
}

// A summary whose place (x, y) refers to row item y in rowSlot and column item x in colSlot.
inline void AddPlaceFaults(CTavorinDoc& doc, const std::string& where, MatrixBase2* matrix, int rowKind,
                           unsigned rowSlot, int colKind, unsigned colSlot, std::vector<std::string>& out)
{
    if (!matrix)
        return;
    const CellGrid& grid = matrix->GetCells();
    const CellVector& rows = doc.GetHeaderCellList(rowKind)->GetCells();
    const CellVector& cols = doc.GetHeaderCellList(colKind)->GetCells();
    if (grid.size() != rows.size())
        out.push_back(where + ": " + std::to_string(grid.size()) + " rows for " + std::to_string(rows.size()) +
                      " listed");
    for (size_t y = 0; y < grid.size() && y < rows.size(); ++y) {
        if (grid[y].size() != cols.size())
            out.push_back(where + " row " + std::to_string(y) + ": " + std::to_string(grid[y].size()) +
                          " places for " + std::to_string(cols.size()) + " listed");
        for (size_t x = 0; x < grid[y].size() && x < cols.size(); ++x) {
            const CellBase2* cell = grid[y][x].get();
            if (!cell)
                continue;
            for (const auto& [slot, kind, expected] : {std::tuple{rowSlot, rowKind, rows[y].get()},
                                                       std::tuple{colSlot, colKind, cols[x].get()}})
                if (std::string fault = RefFault(doc, *cell, slot, kind, expected); !fault.empty())
                    out.push_back(where + " (" + std::to_string(x) + "," + std::to_string(y) + "): " + fault);
        }
    }
}

// Each lesson of both holding places, held on its own or carried by a held column, with where it is.
inline void ForEachHeldLesson(CTavorinDoc& doc, const std::function<void(const std::string&, const CellBase2&)>& f)
{
    for (int area = 0; area < 2; ++area) {
        const CellGrid& rows = doc.GetWorkArea(area)->GetCells();
        for (size_t row = 0; row < rows.size(); ++row)
            for (const CellPtr& held : rows[row]) {
                const std::string where = "holding place " + std::to_string(area) + " row " + std::to_string(row);
                if (held && held->GetCellType() == CellKind::Lesson)
                    f(where, *held);
                if (const CellVector* carried = held ? held->GetCellList() : nullptr)
                    for (size_t place = 0; place < carried->size(); ++place) {
                        const CellBase2* lesson = (*carried)[place].get();
                        if (lesson && lesson->GetCellType() == CellKind::Lesson)
                            f(where + " place " + std::to_string(place), *lesson);
                    }
            }
    }
}

// Whether every held lesson names the item of the name it gives (the name its question and the file
// use): the listed item of that name, or none when none of that name is listed.
inline std::vector<std::string> GivenNameFaults(CTavorinDoc& doc)
{
    std::vector<std::string> out;
    ForEachHeldLesson(doc, [&](const std::string& where, const CellBase2& lesson) {
        const int kinds[] = {CellKind::Teacher, CellKind::Room, CellKind::Subject};
        for (unsigned slot = 0; slot < 3; ++slot) {
            const std::string given = DocRules::GivenName(lesson, slot);
            if (given.empty())
                continue;
            const CellPtr listed = doc.GetHeaderCellList(kinds[slot])->GetCellByName(given);
            const CellPtr named = lesson.GetRefCell(slot);
            if (named != listed)
                out.push_back(where + " [" + lesson.GetName() + "]: gives the " + KindName(kinds[slot]) + " name [" +
                              given + "] but names " + (named ? "[" + named->GetName() + "]" : "none") +
                              (listed ? " rather than the one listed" : ", none of that name listed"));
        }
    });
    return out;
}

// Whether every list of references names each item once: a teacher's subjects, any item's members, a
// period's classes taught twice or missing.
inline std::vector<std::string> RepeatedReferenceFaults(CTavorinDoc& doc)
{
    std::vector<std::string> out;
    const auto check = [&out](const CellBase2& owner, const char* what, const CellVector& cells) {
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (std::find(cells.begin(), it, *it) != it)
                out.push_back("[" + owner.GetName() + "] names its " + what + " [" + (*it)->GetName() + "] twice");
    };
    for (int kind : {CellKind::Teacher, CellKind::Room, CellKind::Subject, CellKind::Hour, CellKind::HourType})
        for (const CellPtr& item : doc.GetHeaderCellList(kind)->GetCells()) {
            if (!item)
                continue;
            check(*item, "member", item->GetMemberCells());
            if (const auto* teacher = dynamic_cast<const CellTeacher2*>(item.get()))
                check(*item, "subject", teacher->GetSubjects());
            check(*item, "class taught twice", item->GetRefCellsA());
            check(*item, "class missing", item->GetRefCellsB());
        }
    return out;
}

// Every fault found, each a line naming the place; empty when every reference is sound.
inline std::vector<std::string> ListedReferenceFaults(CTavorinDoc& doc)
{
    std::vector<std::string> out;
    AddLessonFaults(doc, "dated", doc.GetMatrixTeacherHour().get(), out);
    AddLessonFaults(doc, "dated plan", doc.GetMatrixTeacherHourPlan().get(), out);
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        AddLessonFaults(doc, "week pattern " + std::to_string(i), doc.GetTeacherScheduleMatrix(i).get(), out);
    AddLessonFaults(doc, "holding place 0", doc.GetWorkArea(0).get(), out, false);
    AddLessonFaults(doc, "holding place 1", doc.GetWorkArea(1).get(), out, false);
    AddPlaceFaults(doc, "class summary", doc.GetSumRoomSubjectMatrix().get(), CellKind::Room, 0, CellKind::Subject, 1,
                   out);
    AddPlaceFaults(doc, "teacher summary", doc.GetSumTeacherSubjectMatrix().get(), CellKind::Teacher, 0,
                   CellKind::Subject, 1, out);
    doc.BuildSubjectRoomList();
    const CellVector& pairs = doc.GetSubjectRoomList()->GetCells();
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (!pairs[i])
            continue;
        const int kinds[] = {CellKind::Teacher, CellKind::Room, CellKind::Subject};
        for (unsigned slot = 0; slot < 3; ++slot)
            if (std::string fault = RefFault(doc, *pairs[i], slot, kinds[slot]); !fault.empty())
                out.push_back("pair " + std::to_string(i) + " [" + pairs[i]->GetName() + "]: " + fault);
    }
    return out;
}

} // namespace listedrefs

// Every cell reference is the listed object of its name (see ListedReferenceFaults).
inline void ExpectReferencesAreListed(CTavorinDoc& doc)
{
    EXPECT_EQ(listedrefs::ListedReferenceFaults(doc), std::vector<std::string>{});
}
