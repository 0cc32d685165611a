#pragma once

// The two event interfaces of the grids.
//
// A pane (CGridMatrixBase2) raises pane events to its receivers; its grid control is the one that
// matters, and relays most of them as control events (CGridCtrlBase2EventReceiver) to the view and
// the panes that host grids. Receivers are called in registration order. Events that ask a question
// stop at the first answer that differs from the default:
//   OnBeginDrag, OnEditRequest   asked while receivers answer true; the first false vetoes
//   GetContextMenuId             the first non-zero menu id wins
//   OnMenuCommand                the first true (handled) wins
// A muted sender calls nobody and a question then gets its default. Every other event goes to all.
//
// Positions are matrix positions (x column, y row); a header pane uses row 0 (column header) or
// column 0 (row header), and -1 in the other coordinate for a whole row or column. Companions are
// the pane's positions selected together with the pressed or current cell; receivers may read and
// extend them. Cells may be null. Screen points are in screen coordinates; key flags are
// GridKeyFlags bits.
//
// Every drag the first receivers accept (OnBeginDrag answered true all along) ends with exactly one
// OnEndDrag, whether it ended with a drop, a release on the pressed cell, Esc, Delete, a key that
// ends the press or the loss of the mouse capture.

#include "CellPosition.h"
#include "EventSender.h"
#include "GridTypes.h"

#include <wx/gdicmn.h>

#include <string>
#include <vector>

class CellBase2;
class CGridCtrlBase2;
class CGridMatrixBase2;
class MatrixBase2;
class wxMenu;

class CGridMatrixBase2EventReceiver : public EventSenderT<CGridMatrixBase2, CGridMatrixBase2EventReceiver>::EventReceiver {
public:
    // The current cell moved: rect (pane client coordinates) should be brought into view; band is true
    // for the band below a weekly timetable's last row, which never scrolls vertically.
    virtual void OnScrollToRect(CGridMatrixBase2* /*pane*/, const GridRect& /*rect*/, bool /*band*/) {}
    virtual void OnCurCellChanged(CGridMatrixBase2* /*pane*/, const CPoint& /*pos*/) {}
    // The bound matrix asked for a refresh.
    virtual void OnMatrixRefreshed(CGridMatrixBase2* /*pane*/, MatrixBase2* /*matrix*/) {}
    virtual void OnEndDrag(CGridMatrixBase2* /*pane*/) {}
    virtual int GetContextMenuId(CGridMatrixBase2* /*pane*/, const wxPoint& /*screen*/, const CPoint& /*pos*/,
                                 std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/)
    {
        return 0;
    }
    // Enable, gray or check the items of the menu about to open.
    virtual void OnPrepareContextMenu(CGridMatrixBase2* /*pane*/, wxMenu* /*menu*/, const wxPoint& /*screen*/,
                                      const CPoint& /*pos*/, std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/) {}
    // A command chosen in the pane's context menu; true when handled.
    virtual bool OnMenuCommand(CGridMatrixBase2* /*pane*/, int /*commandId*/, long /*param*/) { return false; }
    // Append the positions that belong with the cell at pos.
    virtual void OnQueryCompanions(CGridMatrixBase2* /*pane*/, const CPoint& /*pos*/, CellBase2* /*cell*/,
                                   std::vector<CPoint>& /*companions*/) {}
    // False vetoes the drag.
    virtual bool OnBeginDrag(CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/, const wxPoint& /*pressPoint*/,
                             const CPoint& /*pressed*/, std::vector<CPoint>& /*companions*/, CellBase2* /*pressedCell*/)
    {
        return true;
    }
    virtual void OnDragOver(CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/, const wxPoint& /*screen*/,
                            const CPoint& /*pressed*/, const CPoint& /*pos*/, const CPoint& /*previous*/,
                            std::vector<CPoint>& /*companions*/, CellBase2* /*pressedCell*/) {}
    virtual void OnDrop(CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/, const wxPoint& /*screen*/,
                        const CPoint& /*pressed*/, const CPoint& /*drop*/, std::vector<CPoint>& /*companions*/,
                        CellBase2* /*pressedCell*/) {}
    virtual void OnLButtonDown(CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/, const wxPoint& /*screen*/) {}
    virtual void OnRButtonDown(CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/, const wxPoint& /*screen*/) {}
    // Double click, Enter or F2 (typed empty), or text typed on the year plan: every character typed,
    // from the keyboard or an input method, until the request could run, in order, to be handed to the
    // editor that opens. The key code is 0. False stops later receivers.
    virtual bool OnEditRequest(CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/, const wxPoint& /*screen*/,
                               const CPoint& /*pos*/, std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/,
                               int /*keyCode*/, const std::string& /*typed*/)
    {
        return true;
    }
    // Every paint with a matrix, before the cells are drawn: add marks to the pane. end is exclusive.
    virtual void OnPaint(CGridMatrixBase2* /*pane*/, const CPoint& /*first*/, const CPoint& /*end*/) {}
};

class CGridCtrlBase2EventReceiver : public EventSenderT<CGridCtrlBase2, CGridCtrlBase2EventReceiver>::EventReceiver {
public:
    virtual void OnMatrixRefreshed(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, MatrixBase2* /*matrix*/) {}
    virtual void OnQueryCompanions(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, const CPoint& /*pos*/,
                                   CellBase2* /*cell*/, std::vector<CPoint>& /*companions*/) {}
    virtual bool OnBeginDrag(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/,
                             const wxPoint& /*pressPoint*/, const CPoint& /*pressed*/,
                             std::vector<CPoint>& /*companions*/, CellBase2* /*pressedCell*/)
    {
        return true;
    }
    // Carries the previous pointer position where OnDrop carries the pressed one.
    virtual void OnDragOver(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/,
                            const wxPoint& /*screen*/, const CPoint& /*pos*/, const CPoint& /*previous*/,
                            std::vector<CPoint>& /*companions*/, CellBase2* /*pressedCell*/) {}
    virtual void OnDrop(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/,
                        const wxPoint& /*screen*/, const CPoint& /*pressed*/, const CPoint& /*drop*/,
                        std::vector<CPoint>& /*companions*/, CellBase2* /*pressedCell*/) {}
    virtual void OnEndDrag(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/) {}
    virtual void OnLButtonDown(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/,
                               const wxPoint& /*screen*/) {}
    virtual void OnRButtonDown(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/,
                               const wxPoint& /*screen*/) {}
    virtual bool OnEditRequest(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, unsigned /*keyFlags*/,
                               const wxPoint& /*screen*/, const CPoint& /*pos*/, std::vector<CPoint>& /*companions*/,
                               CellBase2* /*cell*/, int /*keyCode*/, const std::string& /*typed*/)
    {
        return true;
    }
    virtual int GetContextMenuId(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, const wxPoint& /*screen*/,
                                 const CPoint& /*pos*/, std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/)
    {
        return 0;
    }
    virtual void OnPrepareContextMenu(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, wxMenu* /*menu*/,
                                      const wxPoint& /*screen*/, const CPoint& /*pos*/,
                                      std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/) {}
    virtual bool OnMenuCommand(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* /*pane*/, int /*commandId*/,
                               long /*param*/)
    {
        return false;
    }
    // After every scroll: bar 0 horizontal, 1 vertical, and the new position in scroll units.
    // ScrollToCell does nothing while this is being raised.
    virtual void OnScrolled(CGridCtrlBase2* /*grid*/, int /*bar*/, int /*pos*/) {}
};
