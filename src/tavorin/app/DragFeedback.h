#pragma once

// What the main window shows while cells are dragged in one of the main view's grids: popups with the
// texts of all dragged cells, laid out as the cells lie in the grid (one popup per run of neighbouring
// columns in a row), following the pointer inside the window; each line says whether its cell may be
// dropped where it would land, and in the timetable the lessons that would clash there and the
// candidates of a swap carry the document's drag and candidate marks.
//
// The frame owns it; the view starts it at a drag's start, updates it on every move and ends it when
// the drag ends, however it ends. The popups never take the focus.

#include "CellBase2.h"
#include "CellPosition.h"

#include <wx/gdicmn.h>

#include <string>
#include <vector>

class CGridCtrlBase2;
class CGridMatrixBase2;
class CTavorinDoc;
class DragPopupDlg;
class wxWindow;

class DragFeedback {
public:
    enum Kind : int { None = 0, FromTimetable = 1, FromWorkArea = 2, FromYearPlan = 3 };

    DragFeedback(wxWindow& frame, CTavorinDoc& doc) : m_frame(frame), m_doc(doc) {}
    ~DragFeedback();
    DragFeedback(const DragFeedback&) = delete;
    DragFeedback& operator=(const DragFeedback&) = delete;

    // Builds the popups of the selection the dragged cell belongs to; corner is the screen position of
    // the top-left corner of the source pane's cell under the press point.
    void Begin(int kind, CellBase2* dragged, CGridMatrixBase2* source, const wxPoint& pressPoint, const wxPoint& corner);
    // Moves the popups with the pointer and, once the pointer is in another cell, decides each cell's
    // flag and the marks. Both positions are cells of the source pane: the one under the pointer now
    // and the one at the previous move. With holdRow the drag stays in the row it began in.
    void Update(CGridCtrlBase2* source, CGridCtrlBase2* target, CGridCtrlBase2* timetable, bool holdRow,
                const wxPoint& mouse, const CPoint& previous, const CPoint& targetPos);
    // Destroys the popups and forgets the drag.
    void Clear();

    int GetKind() const { return m_kind; }
    const std::vector<DragPopupDlg*>& GetPopups() const { return m_popups; }
    const std::vector<CPoint>& GetPositions() const { return m_positions; }
    // How often a popup was repainted for a changed flag since the drag began.
    int GetRepaintCount() const { return m_repaints; }

private:
    // Where a popup that started at rect goes for a pointer moved by delta: kept inside the frame's
    // client area, correcting the first side it crosses only.
    wxRect Placed(const wxRect& rect, const wxPoint& delta) const;
    void SetFlag(size_t cell, bool droppable);

    wxWindow& m_frame;
    CTavorinDoc& m_doc;
    int m_kind = None;
    wxPoint m_start;
    // One entry per dragged cell, the pressed one first.
    CellVector m_cells;
    std::vector<CPoint> m_positions;
    std::vector<wxRect> m_cellRects; // in the source pane's content
    std::vector<size_t> m_popupOf;
    std::vector<size_t> m_lineOf;
    std::vector<DragPopupDlg*> m_popups;
    std::vector<wxRect> m_popupStarts;
    int m_repaints = 0;
};
