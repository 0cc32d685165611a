#pragma once

// Small builders and recorders shared by the header-list, matrix and selection tests.

#include "CellLesson.h"
#include "CellMaster.h"
#include "HeaderCellListT.h"
#include "MatrixBase2.h"

#include <memory>
#include <string>
#include <vector>

namespace mtest {

inline CellPtr Subject(const std::string& name)
{
    auto cell = std::make_shared<CellSubject2>();
    cell->SetName(name);
    return cell;
}

inline CellPtr Teacher(const std::string& name)
{
    auto cell = std::make_shared<CellTeacher2>();
    cell->SetName(name);
    return cell;
}

inline CellPtr Room(const std::string& name)
{
    auto cell = std::make_shared<CellRoom2>();
    cell->SetName(name);
    return cell;
}

inline std::shared_ptr<HeaderCellListT<CellSubject2>> SubjectList(const std::vector<std::string>& names)
{
    auto list = std::make_shared<HeaderCellListT<CellSubject2>>();
    CellVector cells;
    for (const std::string& n : names)
        cells.push_back(Subject(n));
    list->SetCells(cells, true);
    return list;
}

inline std::vector<std::string> Names(const HeaderCellListBase& list)
{
    std::vector<std::string> out;
    for (const CellPtr& c : list.GetCells())
        out.push_back(c ? c->GetName() : std::string("<null>"));
    return out;
}

// A matrix with nothing of its own, and a count of its recounts.
class PlainMatrix : public MatrixBase2 {
public:
    explicit PlainMatrix(bool shared = false) : MatrixBase2(shared) {}
    int GetMatrixType() const override { return 99; }
    bool onUpdate() override
    {
        ++updates;
        return true;
    }
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>&) override {}
    // The grid as a kind's own recount writes it.
    CellGrid& KindCells() { return MutableCells(); }
    int updates = 0;
};

// The grid as names, "-" for an empty place: enough to compare whole states.
inline std::vector<std::string> GridNames(MatrixBase2& m)
{
    std::vector<std::string> out;
    for (const CellRow& row : m.GetCells()) {
        std::string line;
        for (const CellPtr& c : row)
            line += (c ? (c->GetName().empty() ? std::string("_") : c->GetName()) : std::string("-")) + "|";
        out.push_back(line);
    }
    return out;
}

// Records the matrix events in order as short texts.
class MatrixRecorder : public MatrixBase2EventReceiver {
public:
    void OnChanged(MatrixBase2*) override { events.push_back("changed"); }
    void OnCellChanged(MatrixBase2*, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override
    {
        events.push_back("cell(" + std::to_string(pos->x) + "," + std::to_string(pos->y) + ")" +
                         (oldCell ? oldCell->GetName() : std::string("null")) + "->" +
                         (newCell ? newCell->GetName() : std::string("null")));
    }
    void OnSizeChanged(MatrixBase2*) override { events.push_back("size"); }
    bool OnRefresh(MatrixBase2*) override
    {
        events.push_back("refresh");
        return true;
    }
    std::vector<std::string> events;
};

} // namespace mtest
