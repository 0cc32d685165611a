/*
 * Turns the mouse and key events of a grid pane into a current cell, a selection, drags, edit
 * requests and context menus, and reports each outcome to the pane's receivers. A left press sets
 * the anchors and arms a drag, motion starts and feeds that drag or stretches the fill handle's
 * range, and release drops and ends it. Keys come first to the key hook, which moves the cell or
 * acts at once, and printable ones return later as characters that are gathered for one edit
 * request. The press flags are shared by these paths, so a path that interrupts a press goes
 * through EndPressState, which pairs an accepted OnBeginDrag with its OnEndDrag.
 */
#include "GridMatrixBase2.h"

#include "DocOperations.h"
#include "GridCtrlBase2.h"
#include "PendingKeyPress.h"
#include "TavorinDoc.h"
#include "ToolkitFocus.h"

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <memory>

namespace {

// Packs the buttons and modifiers held during the event into one mask for the receivers; a move
// with the left button and Shift held gives LButton | Shift.
unsigned KeyFlagsOf(const wxMouseEvent& e)
{
    unsigned flags = 0;
    if (e.LeftIsDown())
        flags |= GridKeyFlags::LButton;
    if (e.RightIsDown())
        flags |= GridKeyFlags::RButton;
    if (e.MiddleIsDown())
        flags |= GridKeyFlags::MButton;
    if (e.ShiftDown())
        flags |= GridKeyFlags::Shift;
    if (e.ControlDown())
        flags |= GridKeyFlags::Control;
    if (e.AltDown())
        flags |= GridKeyFlags::Alt;
    return flags;
}

// Being a local static, the loader is constructed at the first call, so it can be installed even
// during another file's static initialization. All panes share it.
GridContextMenuLoader& MenuLoader()
{
    static GridContextMenuLoader loader;
    return loader;
}

// A key that only changes what the next one means.
bool IsModifierKey(int key)
{
    // OnKeyHook tests this while typed text waits: pressing Shift for a capital letter must not
    // open the editor before that letter has arrived.
    switch (key) {
    case WXK_SHIFT:
    case WXK_CONTROL:
    case WXK_ALT:
    case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT:
    case WXK_CAPITAL:
    case WXK_NUMLOCK:
    case WXK_SCROLL: return true;
    default: return false;
    }
}

// While it lives, the first modal dialog that comes up gets the key from inside its own loop, as its
// focused control would have got it had it been up already: the toolkit's own press, before any key typed
// after it (an Enter confirms what was typed before it, a Backspace takes its last character), or for a
// press the program made up, the key's hook event.
class KeyForNextDialog : public wxModalDialogHook {
public:
    // The press is claimed on construction and the hook registered at once, so the object has to
    // exist before the call that may open the dialog. The hook goes away with the object.
    explicit KeyForNextDialog(const wxKeyEvent& key) : m_key(key), m_press(PendingKeyPress::Take(key)) { Register(); }
    ~KeyForNextDialog() override { Unregister(); }
    KeyForNextDialog(const KeyForNextDialog&) = delete;
    KeyForNextDialog& operator=(const KeyForNextDialog&) = delete;
    bool IsTaken() const { return m_taken; }

protected:
    // Returning wxID_NONE lets the dialog go on and show itself. A second dialog opened while this
    // object lives gets nothing, because the key may be delivered once.
    int Enter(wxDialog* dialog) override
    {
        if (m_taken)
            return wxID_NONE;
        m_taken = true;
        if (m_press) {
            PendingKeyPress::HandTo(std::move(m_press), *dialog);
            return wxID_NONE;
        }
        // The call is queued because the dialog's own loop is not running yet at this point. By
        // the time it runs the dialog may be gone or no longer modal, hence the weak reference and
        // the check.
        dialog->CallAfter([shown = wxWeakRef<wxDialog>(dialog), key = m_key]() mutable {
            if (!shown || !shown->IsModal())
                return;
            // The focused control is looked up when the key is delivered, since the dialog sets
            // its focus while it opens; with no focus the dialog itself gets the key. The event is
            // a private copy, readdressed to that target.
            wxWindow* target = GetToolkitFocus(*shown);
            if (!target)
                target = shown.get();
            key.SetEventObject(target);
            key.SetId(target->GetId());
            target->GetEventHandler()->ProcessEvent(key);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxKeyEvent m_key;
    std::unique_ptr<PendingKeyPress> m_press;
    bool m_taken = false;
};

} // namespace

void SetGridContextMenuLoader(GridContextMenuLoader loader)
{
    MenuLoader() = std::move(loader);
}

// ---------------------------------------------------------------------------------------------------
// Press state

void CGridMatrixBase2::ReleaseCapture()
{
    // wx asserts when a window releases a mouse it has not captured. The test also lets callers
    // release twice, as OnLeftUp does.
    if (HasCapture())
        ReleaseMouse();
}

void CGridMatrixBase2::SetPaneCursor(int cursorId)
{
    // Motion asks for a cursor on each move, so an unchanged one returns early. Id 0 gives the
    // window back its default cursor.
    if (m_cursorId == cursorId)
        return;
    m_cursorId = cursorId;
    SetCursor(cursorId ? wxCursor(static_cast<wxStockCursor>(cursorId)) : wxNullCursor);
}

void CGridMatrixBase2::RaiseEndDrag()
{
    if (m_endDragRaised)
        return;
    // Set before the receivers run, so one that ends the press again from inside OnEndDrag does
    // not raise it twice. The next left press resets it.
    m_endDragRaised = true;
    Send(&CGridMatrixBase2EventReceiver::OnEndDrag, this);
}

void CGridMatrixBase2::EndPressState()
{
    // The flag is copied first because everything is cleared before OnEndDrag goes out: receivers
    // then see a pane that is no longer dragging. m_keyboardRange is left to the callers, since
    // MoveCurrentCell comes through here on each step and still needs it to tell a first Shift
    // step from a later one.
    const bool begun = m_dragBegun;
    m_dragAllowed = false;
    m_dragging = false;
    m_dragBegun = false;
    m_handleDrag = false;
    ReleaseCapture();
    if (begun)
        RaiseEndDrag();
}

// ---------------------------------------------------------------------------------------------------
// Mouse

void CGridMatrixBase2::OnLeftDown(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    const unsigned flags = KeyFlagsOf(event);
    HideTip();
    // Recorded before the receivers are told and the focus moves, so that both find the new
    // position.
    m_lastPressed = CellAtClientPoint(pt);
    Send(&CGridMatrixBase2EventReceiver::OnLButtonDown, this, flags, ClientToScreen(pt));
    SetFocus();
    m_handleDrag = false;
    m_endDragRaised = false;
    m_dragBegun = false;
    if (!m_matrix) {
        SetPaneCursor(0);
        return;
    }
    const wxPoint origin = GetScrollOrigin();
    // The handle is tested before the cells because it lies over them. The rectangle is in content
    // pixels, so the scroll origin is added: client x 30 at origin 200 tests x 230. This path
    // leaves m_pressed and m_rangeAnchor from the earlier press, and the handle drag extends the
    // range from there.
    if (GetFillHandleRect().Contains(pt.x + origin.x, pt.y + origin.y)) {
        m_handleDrag = true;
        m_dragging = false;
        m_moved = false;
        m_keyboardRange = false;
        SetPaneCursor(wxCURSOR_CROSS);
        if (!HasCapture())
            CaptureMouse();
        return;
    }
    SetPaneCursor(0);
    const CPoint p = CellAtClientPoint(pt);
    SetCurrentCell(p);
    CTavorinDoc* doc = Doc();
    // A press outside the cells clears the selection and arms no drag.
    if (p.x < 0) {
        m_companions.clear();
        if (doc && m_selectEnabled)
            doc->ClearSelection();
        return;
    }
    // Shift extends from the anchor of the last press without Shift, which stays put, so several
    // Shift presses in a row share one starting point. Shift on the cell pressed last falls to the
    // other branch and counts as an ordinary press.
    if (event.ShiftDown() && p != m_pressed) {
        SelectRange(m_rangeAnchor, DisplayCellAtClientPoint(pt), true);
        m_pressed = p;
        m_prevMouse = p;
    } else {
        m_anchor = p;
        m_pressed = p;
        m_prevMouse = p;
        m_rangeAnchor = MatrixToDisplay(p);
        m_rangeEnd = m_rangeAnchor;
        if (event.ControlDown()) {
            SelectCell(p, true);
        } else {
            CellBase2* cell = GetCell(p);
            const bool selected = cell && doc && doc->IsCellSelected(cell);
            // A press on a selected cell keeps the selection, so that all of it can be dragged.
            if (!selected || (IsTeacherHoursBody() && p.y < 0))
                SelectCell(p, false);
        }
    }
    // A press arms the drag here; it starts in OnMotion once the pointer has gone far enough. The
    // capture keeps motion and release coming when the pointer leaves the pane, and is taken for a
    // read-only matrix too, where no drag is allowed.
    if (GetCell(p)) {
        m_pressPoint = pt;
        m_dragAllowed = IsValidPos(m_pressed) && !IsMatrixReadOnly();
        m_dragging = false;
        m_moved = false;
        m_keyboardRange = false;
        if (!HasCapture())
            CaptureMouse();
    }
}

void CGridMatrixBase2::OnMotion(wxMouseEvent& event)
{
    m_moved = true;
    if (!m_matrix)
        return;
    const wxPoint pt = event.GetPosition();
    const unsigned flags = KeyFlagsOf(event);
    CPoint d = DisplayCellAtClientPoint(pt);
    if (m_handleDrag) {
        const wxPoint origin = GetScrollOrigin();
        // During a handle drag, a pointer within 8 pixels of the pressed cell is taken as that
        // cell's centre. With a cell from x 100 to 160, a pointer at 165 counts as 130, so a
        // slight overshoot does not pull in the neighbour.
        const GridRect pressed = GetCellRect(m_pressed).Offset(-origin.x, -origin.y);
        if (!pressed.IsEmpty() && pressed.Inflate(8, 8, 8, 8).Contains(pt.x, pt.y))
            d = DisplayCellAtClientPoint(wxPoint((pressed.left + pressed.right) / 2, (pressed.top + pressed.bottom) / 2));
    }
    const CPoint p = Normalize(DisplayToMatrix(d));

    const std::string tip = GetDispClass().GetToolTipText(p, m_matrix.get(), m_kind);
    // The delay restarts when the cell or its text changes, not on each move. HideTip also cancels
    // a tip still due, so it has to come before StartOnce.
    if (p != m_tipPos || tip != m_tipText) {
        if (p != m_tipPos)
            HideTip();
        m_tipPos = p;
        m_tipText = tip;
        m_tipTimer.StartOnce(kTipDelayMs);
    }

    if (m_handleDrag && IsValidPos(p)) {
        SetCurrentCell(p);
        RepaintNow();
    }

    CellBase2* pressedCell = GetCell(m_pressed);
    const bool writable = !IsMatrixReadOnly();
    if (m_dragEnabled && writable && pressedCell && !pressedCell->IsEmpty() && !m_handleDrag && m_dragAllowed &&
        !m_dragging && IsValidPos(m_pressed)) {
        const GridSize cell = GetDefaultCellSize();
        // The drag starts after more than half a default cell in either direction; comparing
        // doubled distances avoids rounding the half. With a cell of 60 by 20 that is 31 pixels
        // across or 11 down.
        const bool farEnough = 2 * std::abs(pt.x - m_pressPoint.x) > cell.cx || 2 * std::abs(pt.y - m_pressPoint.y) > cell.cy;
        if (farEnough) {
            CTavorinDoc* doc = Doc();
            // Where one cell at most may be dragged, the selection shrinks to the pressed cell
            // before the receivers hear of the drag.
            if (!m_multiCellDrag && doc && doc->GetSelection().size() > 1)
                SelectCell(m_pressed, false);
            m_dragging = true;
            m_keyboardRange = false;
            const bool accepted = Query(&CGridMatrixBase2EventReceiver::OnBeginDrag, true, this, flags,
                                        ClientToScreen(m_pressPoint), m_pressed, m_companions, pressedCell);
            // A refusal disarms the whole press, so further motion does not ask again. m_dragBegun
            // stays false and no OnEndDrag follows.
            if (accepted) {
                m_dragBegun = true;
            } else {
                m_dragAllowed = false;
                m_dragging = false;
                m_moved = false;
                m_keyboardRange = false;
                m_handleDrag = false;
                SetPaneCursor(0);
                ReleaseCapture();
            }
        }
    }

    if (m_dragging || m_handleDrag) {
        // The range is selected again just when the pointer enters another cell; m_prevMouse is
        // updated after the receivers have been given both positions.
        if (m_handleDrag && p != m_prevMouse)
            SelectRange(m_rangeAnchor, d, true);
        // Looked up again because the receivers called above run their own code and may have
        // replaced the cell.
        pressedCell = GetCell(m_pressed);
        if (m_dragging && m_dragEnabled && writable && pressedCell && !pressedCell->IsEmpty())
            Send(&CGridMatrixBase2EventReceiver::OnDragOver, this, flags, ClientToScreen(pt), m_pressed, p, m_prevMouse,
                 m_companions, pressedCell);
        m_prevMouse = p;
        RepaintNow();
    }
    // Catches up on a repaint that had to be put off while a pane was painting.
    if (m_repaintPending && !IsPainting())
        Update();

    const wxPoint origin = GetScrollOrigin();
    // The cross wins over the hand at the fill handle, except once a cell drag is running. The
    // hand already shows while a drag is merely armed.
    if (!m_dragging && !m_keyboardRange &&
        (m_handleDrag || GetFillHandleRect().Contains(pt.x + origin.x, pt.y + origin.y)))
        SetPaneCursor(wxCURSOR_CROSS);
    else if (m_dragEnabled && writable && (m_dragging || m_dragAllowed))
        SetPaneCursor(wxCURSOR_HAND);
    else
        SetPaneCursor(0);
}

void CGridMatrixBase2::OnLeftUp(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    const unsigned flags = KeyFlagsOf(event);
    ReleaseCapture();
    m_handleDrag = false;
    SetPaneCursor(0);
    // Worked out before the flags are cleared below. An armed press counts too, so with dragging
    // enabled a plain click on a cell also raises OnEndDrag, with no OnBeginDrag before it.
    const bool endsDrag = m_dragEnabled && !IsMatrixReadOnly() && (m_dragging || m_dragAllowed);
    if (endsDrag) {
        const CPoint drop = CellAtClientPoint(pt);
        // A drop on the pressed cell itself is no drop. OnDrop goes out while m_dragging is still
        // set, and before OnEndDrag.
        if (m_dragging && drop != m_pressed) {
            m_moved = true;
            Send(&CGridMatrixBase2EventReceiver::OnDrop, this, flags, ClientToScreen(pt), m_pressed, drop, m_companions,
                 GetCell(m_pressed));
        }
    }
    const bool begun = m_dragBegun;
    m_dragAllowed = false;
    m_dragging = false;
    m_dragBegun = false;
    m_keyboardRange = false;
    ReleaseCapture();
    // An accepted drag is owed its OnEndDrag even if dragging was switched off or the matrix
    // became read-only in the meantime.
    if (endsDrag || begun) {
        RaiseEndDrag();
        Refresh();
    }
}

void CGridMatrixBase2::OnLeftDClick(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    const unsigned flags = KeyFlagsOf(event);
    m_lastPressed = CellAtClientPoint(pt);
    SetFocus();
    const CPoint p = CellAtClientPoint(pt);
    SetCurrentCell(p);
    // Shift and Ctrl both add the one cell here; no range is extended as in OnLeftDown.
    SelectCell(p, event.ShiftDown() || event.ControlDown());
    RaiseEditRequest(flags, ClientToScreen(pt), p, GetCell(p), 0, std::string());
}

void CGridMatrixBase2::RaiseEditRequest(unsigned keyFlags, const wxPoint& screen, const CPoint& pos, CellBase2* cell,
                                        int keyCode, const std::string& typed)
{
    // What the request opens comes in front of the cell: its tip, shown or due, goes.
    HideTip();
    const bool accepted = Query(&CGridMatrixBase2EventReceiver::OnEditRequest, true, this, keyFlags, screen, pos,
                                m_companions, cell, keyCode, typed);
    // A refused request also ends the press that the double click or key belonged to, including a
    // drag in progress.
    if (!accepted) {
        EndPressState();
        SetPaneCursor(0);
    }
}

// Just reports the press; current cell, selection and menu wait for the button to come up.
void CGridMatrixBase2::OnRightDown(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    HideTip();
    m_lastPressed = CellAtClientPoint(pt);
    Send(&CGridMatrixBase2EventReceiver::OnRButtonDown, this, KeyFlagsOf(event), ClientToScreen(pt));
}

void CGridMatrixBase2::OnRightUp(wxMouseEvent& event)
{
    // A right click in the middle of a left-button drag must not open a menu over it.
    if (m_dragging || m_handleDrag)
        return;
    m_keyboardRange = false;
    SetFocus();
    ShowContextMenu(event.GetPosition());
}

void CGridMatrixBase2::ShowContextMenu(const wxPoint& client)
{
    if (!m_matrix)
        return;
    HideTip();
    const CPoint p = CellAtClientPoint(client);
    // The current cell and its companions are brought up to date first, because the receivers
    // choose the menu id from them. Id 0 means no menu and leaves the selection as it was.
    SetCurrentCell(p);
    QueryCompanions(p, GetCell(p));
    const wxPoint screen = ClientToScreen(client);
    const int id = Query(&CGridMatrixBase2EventReceiver::GetContextMenuId, 0, this, screen, p, m_companions, GetCell(p));
    if (id == 0)
        return;
    CTavorinDoc* doc = Doc();
    // A click inside the selection keeps it, so the command can act on all of it; a click
    // elsewhere selects that cell alone.
    if (!doc || !doc->IsCellSelected(GetCell(p)))
        SelectCell(p, false);
    // The loader is tested first because calling an empty std::function throws. The menu is owned
    // here and outlives PopupMenu, which returns after the menu has closed.
    std::unique_ptr<wxMenu> menu = MenuLoader() ? MenuLoader()(id) : nullptr;
    if (!menu)
        return;
    Send(&CGridMatrixBase2EventReceiver::OnPrepareContextMenu, this, menu.get(), screen, p, m_companions, GetCell(p));
    PopupMenu(menu.get(), client);
}

void CGridMatrixBase2::OnMenu(wxCommandEvent& event)
{
    // A command no receiver handles is skipped and travels on to the parent windows.
    if (!Query(&CGridMatrixBase2EventReceiver::OnMenuCommand, false, this, event.GetId(), 0L))
        event.Skip();
}

void CGridMatrixBase2::OnLeave(wxMouseEvent& event)
{
    m_tipTimer.Stop();
    m_tipText.clear();
    // Forgetting the position makes a return to the same cell count as new, so its tip comes up
    // again.
    m_tipPos = CPoint(-1, -1);
    m_lastPressed = CPoint(-1, -1);
    HideTip();
    event.Skip();
}

void CGridMatrixBase2::OnWheel(wxMouseEvent& event)
{
    HideTip();
    // The control scrolls, as the panes share its positions; axis 0 is horizontal and 1 vertical.
    // The event is not skipped, so no parent handles it a second time.
    if (m_grid)
        m_grid->HandlePaneWheel(event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? 0 : 1, event.GetWheelRotation());
}

void CGridMatrixBase2::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture ends with the press: whatever the press was doing stops here.
    EndPressState();
    // Cleared separately because EndPressState leaves it alone.
    m_keyboardRange = false;
    SetPaneCursor(0);
}

void CGridMatrixBase2::OnSetCursor(wxSetCursorEvent& event)
{
    if (m_cursorId)
        event.SetCursor(wxCursor(static_cast<wxStockCursor>(m_cursorId)));
    else
        event.Skip();
}

void CGridMatrixBase2::OnFocus(wxFocusEvent& event)
{
    // The cell is the one already current, so force is passed to have it set again all the same.
    SetCurrentCell(GetCurrentCell(), true, false);
    event.Skip();
}

// ---------------------------------------------------------------------------------------------------
// Keys

void CGridMatrixBase2::OnKeyHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool shift = event.ShiftDown();
    const bool ctrl = event.ControlDown();
    // A key after typed text that waits for its editor: the editor comes first and gets the key (Enter
    // then confirms the text). A key that types a character (the numeric pad's too) goes on to become
    // more of the text.
    const bool printable = !ctrl && !event.AltDown() && KeyTypesCharacter(event);
    if (!m_typedText.empty() && key != WXK_NONE && !printable && !IsModifierKey(key)) {
        // The forwarder must be in place before the request, which may open the editor's dialog.
        // If "ab" waits and Enter comes, the editor opens with "ab" and gets the Enter. If no
        // dialog came up, the key goes on below and acts on the pane.
        KeyForNextDialog forward(event);
        RaiseTypedEditRequest();
        if (forward.IsTaken())
            return;
    }
    // Alt combinations and the Ctrl ones the pane does not use belong to the menus.
    if (key == WXK_NONE || event.AltDown()) {
        event.Skip();
        return;
    }
    CTavorinDoc* doc = Doc();
    // Tab moves the current cell, as the key table asks; in a dialog Ctrl+Tab leaves the grid (GridDialogKeys.h).
    if (key == WXK_TAB && ctrl && wxDynamicCast(wxGetTopLevelParent(this), wxDialog)) {
        event.Skip();
        return;
    }
    // Arrows and Tab are handled before the general Ctrl test because Ctrl turns their step into a
    // jump.
    switch (key) {
    case WXK_TAB:
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: MoveCurrentCell(1, 0, shift, ctrl); return;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: MoveCurrentCell(-1, 0, shift, ctrl); return;
    case WXK_UP:
    case WXK_NUMPAD_UP: MoveCurrentCell(0, -1, shift, ctrl); return;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: MoveCurrentCell(0, 1, shift, ctrl); return;
    default: break;
    }
    // The remaining keys have no Ctrl meaning in the pane, so such combinations go on to the
    // menus.
    if (ctrl) {
        event.Skip();
        return;
    }
    switch (key) {
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: {
        const CPoint step = GetDispClass().GetPageUpStep();
        MoveCurrentCell(step.x, step.y, shift, false);
        return;
    }
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: {
        const CPoint step = GetDispClass().GetPageDownStep();
        MoveCurrentCell(step.x, step.y, shift, false);
        return;
    }
    case WXK_ESCAPE:
        CancelDrag();
        m_companions.clear();
        if (doc && m_selectEnabled)
            doc->ClearSelection();
        Refresh();
        // In a dialog the key goes on to close it, as its Cancel button does.
        if (wxDynamicCast(wxGetTopLevelParent(this), wxDialog))
            event.Skip();
        return;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        // The press ends first, so that no drag is still under way on cells about to be deleted.
        EndPressState();
        if (doc)
            DocOperations(*doc).DeleteSelection(shift);
        return;
    // Enter and F2 ask for the editor as a double click does: no typed character comes with them.
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_F2: RaiseKeyEditRequest(0, std::string()); return;
    case WXK_MENU:
    case WXK_WINDOWS_MENU: {
        const wxPoint origin = GetScrollOrigin();
        const GridRect r = GetCellRect(GetCurrentCell()).Offset(-origin.x, -origin.y);
        // Two pixels inside the bottom-right corner still hits the same cell when ShowContextMenu
        // looks it up: a corner at (160, 40) gives (158, 38). A cell without a rectangle gets no
        // menu.
        if (!r.IsEmpty())
            ShowContextMenu(wxPoint(r.right - 2, r.bottom - 2));
        return;
    }
    default: break;
    }
    // A printable key goes on and comes back as the character it types (OnChar).
    event.Skip();
}

void CGridMatrixBase2::OnChar(wxKeyEvent& event)
{
    const wxChar ch = event.GetUnicodeKey();
    // Every character typed on the year plan, from the keyboard or committed by an input method (one
    // commit comes as several characters at once), is gathered until the loop is free again, and the
    // editor opens once with all of them, in order.
    if (ch != WXK_NONE && IsTypedCharacter(static_cast<unsigned>(ch)) && IsYearPlan() && !event.ControlDown() &&
        !event.AltDown()) {
        // Only the first character queues the request and later ones are appended. If "a" and "b"
        // arrive before the loop is free, one request carries "ab".
        const bool first = m_typedText.empty();
        m_typedText += wxString(ch).utf8_string();
        if (first)
            CallAfter([this] { RaiseTypedEditRequest(); });
        return;
    }
    event.Skip();
}

void CGridMatrixBase2::RaiseTypedEditRequest()
{
    // The queued call may find nothing left, when a key in OnKeyHook has already sent the text
    // ahead of it.
    if (m_typedText.empty())
        return;
    // The text is taken out before the request goes out: the editor may run its own loop
    // meanwhile, and the same text must not be sent twice. A moved-from string has no defined
    // content, hence the clear.
    const std::string text = std::move(m_typedText);
    m_typedText.clear();
    RaiseKeyEditRequest(0, text);
}

void CGridMatrixBase2::OnKeyUp(wxKeyEvent& event)
{
    // A Shift still held keeps the keyboard range alive between arrow steps. The release of Shift
    // itself ends it, even if that event still reports Shift as down.
    const bool shiftHeld = event.ShiftDown() && event.GetKeyCode() != WXK_SHIFT;
    if (!shiftHeld) {
        EndPressState();
        m_keyboardRange = false;
        SetPaneCursor(0);
    }
    event.Skip();
}

void CGridMatrixBase2::RaiseKeyEditRequest(int keyCode, const std::string& typed)
{
    if (!m_matrix)
        return;
    const CPoint cur = GetCurrentCell();
    const wxPoint origin = GetScrollOrigin();
    GridRect r = GetCellRect(cur).Offset(-origin.x, -origin.y);
    // In the teacher hours body, row -1 is the band below the last row and has no cell rectangle.
    // One is made from the last row's bottom to the client's bottom: with 300 and 340, the request
    // is placed at y 338.
    if (r.IsEmpty()) {
        if (!IsTeacherHoursBody() || cur.x < 0)
            return;
        const int rows = static_cast<int>(m_matrix->GetRowCount());
        const GridRect column = GetCellRect(CPoint(cur.x, rows - 1)).Offset(-origin.x, -origin.y);
        r = GridRect(column.left, column.bottom, column.right, GetClientSize().y);
    }
    RaiseEditRequest(0, ClientToScreen(wxPoint(r.right - 2, r.bottom - 2)), cur, GetCell(cur), keyCode, typed);
}

void CGridMatrixBase2::MoveCurrentCell(int dx, int dy, bool shift, bool ctrl)
{
    EndPressState();
    SetPaneCursor(0);
    if (!m_matrix)
        return;
    CTavorinDoc* doc = Doc();
    // Ctrl multiplies the step by the periods of a day, or by 6 without a document; with 8
    // periods, Ctrl+Right goes 8 columns on. At least 1 is kept, as the value is also a divisor
    // below.
    const int periods = doc ? std::max(1, doc->GetPeriodsPerDay()) : 6;
    if (ctrl) {
        dx *= periods;
        dy *= periods;
    }
    const CPoint cur = GetCurrentCell();
    const int rows = static_cast<int>(m_matrix->GetRowCount());
    const int cols = static_cast<int>(m_matrix->GetColCount());
    // The step is taken in display coordinates and mapped back, so the cell moves to the neighbour
    // seen on screen even where the display order differs from the matrix.
    CPoint target = Normalize(DisplayToMatrix(CPoint(m_curDisp.x + dx, m_curDisp.y + dy)));
    bool valid = IsValidPos(target);
    // The band of the teacher hours body is no matrix row, so its moves are worked out here: down
    // from the last row enters it, up returns to the last row, and further down stops.
    if (IsTeacherHoursBody() && cur.x >= 0 && cur.x < cols) {
        const bool onBand = cur.y < 0;
        if (onBand && dy < 0) {
            target = CPoint(cur.x, rows - 1);
            valid = IsValidPos(target);
        } else if (onBand && dy > 0) {
            valid = false;
        } else if (onBand && dx != 0) {
            // Along the band a step is a whole day.
            const int day = cur.x / periods + (dx > 0 ? 1 : -1);
            // Only the direction counts here, so Ctrl changes nothing. With 8 periods, a step
            // right from column 10 goes from day 1 to day 2, column 16, and a step left goes to
            // column 0.
            target = CPoint(day * periods, -1);
            valid = day >= 0 && target.x < cols;
        } else if (!onBand && dy > 0 && cur.y == rows - 1) {
            target = CPoint(cur.x, -1);
            valid = true;
        }
    }
    // A step past the edge is dropped, not shortened to the last cell; the current cell and the
    // selection stay.
    if (!valid) {
        Refresh();
        return;
    }
    if (shift) {
        // The first Shift step remembers the starting cell and adds the target to the selection.
        // Later steps replace the selection with the range from that start, so it can shrink
        // again: from column 2, two steps right give 2 to 4, and one back gives 2 to 3.
        if (!m_keyboardRange) {
            m_kbAnchor = cur;
            m_kbAnchorDisp = m_curDisp;
            m_keyboardRange = true;
            SetCurrentCell(target);
            SelectCell(target, true);
        } else {
            SetCurrentCell(target);
            SelectRange(m_kbAnchorDisp, MatrixToDisplay(target), false);
        }
    } else {
        m_keyboardRange = false;
        SetCurrentCell(target);
        SelectCell(target, false);
    }
    Refresh();
}
