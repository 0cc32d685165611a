#include "CellPropOpeners.h"

#include "CellLesson.h"
#include "CellPropClassDlg.h"
#include "CellPropSumCorrectionDlg.h"
#include "DocOperations.h"
#include "MasterItemDialogs.h"
#include "PopupHourType.h"
#include "TavorinDoc.h"

#include <set>

namespace {

bool ShowMasterItemDlg(int kind, bool indexByColumn)
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    std::unique_ptr<CCellPropDlgBase> dialog = CreateMasterItemDialog(*doc, kind);
    if (!dialog)
        return false;
    std::vector<CPoint> positions;
    CellVector cells;
    doc->GetSelectedCells(nullptr, positions, cells, false);
    std::vector<int> indexes;
    for (const CPoint& pos : positions)
        indexes.push_back(indexByColumn ? pos.x : pos.y);
    dialog->SetTargetItems(indexes, cells);
    return dialog->ShowModal() == wxID_OK;
}

void CloneAll(CellVector& cells)
{
    for (CellPtr& cell : cells)
        cell = cell->Clone();
}

// The sum cells of the class-by-subject summary under the pairs' classes and subjects.
void SumCellsOfPairs(CTavorinDoc& doc, const CellVector& pairs, std::vector<CPoint>& positions, CellVector& cells)
{
    MatrixBase2& sums = *doc.GetSumRoomSubjectMatrix();
    for (const CellPtr& cell : pairs) {
        const auto& pair = static_cast<const CellSubjectRoom&>(*cell);
        if (!pair.GetRoom() || !pair.GetSubject())
            continue;
        sums.BringUpToDate();
        const int col = sums.GetColHeaderList()->IndexOf(pair.GetSubject());
        const int row = sums.GetRowHeaderList()->IndexOf(pair.GetRoom());
        if (col < 0 || row < 0 || col >= static_cast<int>(sums.GetColCount()) ||
            row >= static_cast<int>(sums.GetRowCount()))
            continue;
        const CPoint pos(col, row);
        if (const CellPtr& sum = sums.GetCellPtr(pos)) {
            positions.push_back(pos);
            cells.push_back(sum->Clone());
        }
    }
}

// The hour-type indexes of the selected hour-type cells.
std::set<int> SelectedHourTypes(CTavorinDoc& doc)
{
    std::vector<CPoint> positions;
    CellVector cells;
    doc.GetSelectedCells(nullptr, positions, cells, false);
    std::set<int> indexes;
    for (const CellPtr& cell : cells)
        if (cell->GetCellType() == CellKind::HourTypeRef)
            indexes.insert(doc.GetHourTypeList()->IndexOf(cell->GetRefCell(0).get()));
    return indexes;
}

// The picker, preset when the cells share one hour type; false on Cancel, else the chosen type in
// chosen (none for "空白", Enter without a click, or an index outside the list).
bool PickHourType(CTavorinDoc& doc, const std::set<int>& current, CellPtr& chosen)
{
    HeaderCellListBase& types = *doc.GetHourTypeList();
    CPopupHourType picker(types, doc.GetPeriodsPerDay());
    if (current.size() == 1)
        picker.SetInitialIndex(*current.begin());
    if (picker.ShowModal() != wxID_OK)
        return false;
    const int index = picker.GetChosenIndex();
    chosen = index >= 0 && index < static_cast<int>(types.GetCount()) ? types.GetCells()[static_cast<size_t>(index)]
                                                                        : CellPtr();
    return true;
}

} // namespace

bool ShowCellPropTeacherDlg() { return ShowMasterItemDlg(CellKind::Teacher, false); }

bool ShowCellPropRoomDlg() { return ShowMasterItemDlg(CellKind::Room, false); }

bool ShowCellPropSubjectDlg() { return ShowMasterItemDlg(CellKind::Subject, true); }

bool ShowCellPropClassDlg(const CPoint& /*clicked*/)
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    const MatrixPtr& main = doc->GetCurrentMatrix();
    if (!main || main->IsSharedCells())
        return false;
    std::vector<CPoint> positions;
    CellVector cells;
    doc->GetSelectedCells(main.get(), positions, cells, true);
    if (positions.empty())
        return false;
    CloneAll(cells);
    const CellVector& teachers = doc->GetTeacherList()->GetCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        CellPtr& cell = cells[i];
        if (cell->GetCellType() != CellKind::Lesson || static_cast<CellClass2&>(*cell).GetTeacher())
            continue;
        // The blank lesson keeps the teacher it stands under; both copies have it, so it is no change.
        const int row = positions[i].y;
        cell->SetRefCell(0, row >= 0 && row < static_cast<int>(teachers.size()) ? teachers[row] : CellPtr(),
                         CellKind::Teacher);
    }
    CCellPropClassDlg dialog(main);
    dialog.SetTargetCells(positions, cells);
    dialog.SetClassChoice(true);
    dialog.SetSubjectChoice(true);
    dialog.SetTeacherChoice(false);
    return dialog.ShowModal() == wxID_OK;
}

bool ShowCellPropSumRoomSubjectDlg()
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    std::vector<CPoint> positions;
    CellVector cells;
    doc->GetSelectedCells(nullptr, positions, cells, false);
    CloneAll(cells);
    CCellPropSumRoomSubjectDlg dialog(doc->GetSumRoomSubjectMatrix());
    dialog.SetTargetCells(positions, cells);
    return dialog.ShowModal() == wxID_OK;
}

bool ShowCellPropSubjectRoomWeekDlg()
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc || (doc->GetViewMatrixType() != 2 && doc->GetViewMatrixType() != 3))
        return false;
    std::vector<CPoint> positions;
    CellVector cells;
    doc->GetSelectedCells(nullptr, positions, cells, false);
    std::vector<CPoint> teacherPositions;
    CellVector teacherGroup;
    CellVector classGroup;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]->GetCellType() != CellKind::SubjectRoom)
            continue;
        CellPtr clone = cells[i]->Clone();
        const auto& pair = static_cast<const CellSubjectRoom&>(*clone);
        if (!pair.GetRoom())
            continue;
        if (pair.GetTeacher()) {
            teacherPositions.push_back(positions[i]);
            teacherGroup.push_back(std::move(clone));
        } else {
            classGroup.push_back(std::move(clone));
        }
    }
    if (!teacherGroup.empty()) {
        CCellPropSubjectRoomTeacherDlg dialog(doc->GetSumSubjectRoomWeekMatrix());
        dialog.SetTargetCells(teacherPositions, teacherGroup);
        return dialog.ShowModal() == wxID_OK;
    }
    if (classGroup.empty())
        return false;
    std::vector<CPoint> sumPositions;
    CellVector sumCells;
    SumCellsOfPairs(*doc, classGroup, sumPositions, sumCells);
    CCellPropSumRoomSubjectDlg dialog(doc->GetSumRoomSubjectMatrix());
    dialog.SetTargetCells(sumPositions, sumCells);
    return dialog.ShowModal() == wxID_OK;
}

bool ShowPopupHourType()
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    const std::set<int> current = SelectedHourTypes(*doc);
    CellPtr chosen;
    if (current.empty() || !PickHourType(*doc, current, chosen))
        return false;
    return DocOperations(*doc).SetSelectedDefaultHourType(chosen ? chosen->GetName() : std::string());
}
