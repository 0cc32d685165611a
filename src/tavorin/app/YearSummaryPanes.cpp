/*
 * Shows two matrices of the document in grids: the year plan's sums and the standard week. Each
 * pane creates its grid and then follows the document's notifications, laying the grid out again
 * when contents may have changed and only repainting when the look has. The sums pane fetches its
 * matrix from the document itself, whereas the standard-week pane waits for the dialog to bind
 * one. The dialog builds that pane while it initialises, and from then on keeps it sized above its
 * two buttons.
 */
#include "YearSummaryPanes.h"

#include "CellPropOpeners.h"
#include "GridCtrlYearScheduleSum.h"
#include "MatrixYearScheduleSum.h"
#include "TavorinDoc.h"

#include <wx/button.h>

// ---------------------------------------------------------------------------------------------------
// The year plan's sums

CGridYearScheduleSumCtrl::CGridYearScheduleSumCtrl(wxWindow* parent, CTavorinDoc& doc)
    : CSummaryPaneBase(kTemplate, parent, doc, new CGridCtrlYearScheduleSum(), kFontSizeKey)
{
    // The base class stores the grid under its base type. The cast is sound because the
    // constructor call above created exactly this class.
    m_grid = static_cast<CGridCtrlYearScheduleSum*>(GetGridBase());
}

void CGridYearScheduleSumCtrl::OnInitPane()
{
    m_grid->SetMatrix(m_doc.GetSummary<MatrixYearScheduleSum>(), true, true);
}

// Leaves 8 pixels on each side: a client area of 400 by 300 gives a grid of 384 by 284. The clamp
// keeps the size from going negative while the pane is narrower or lower than 16.
wxRect CGridYearScheduleSumCtrl::GridRect()
{
    const wxSize client = GetClientSize();
    return wxRect(8, 8, std::max(0, client.x - 16), std::max(0, client.y - 16));
}

void CGridYearScheduleSumCtrl::OnDocumentRebuilt(CTavorinDoc* doc)
{
    // The summary is fetched from the document again and bound before the layout is reset, so that
    // the layout is worked out from the new matrix.
    m_grid->SetMatrix(doc->GetSummary<MatrixYearScheduleSum>(), true, true);
    ResetGridLayout();
}

void CGridYearScheduleSumCtrl::OnDispRangeChanged(CTavorinDoc* /*doc*/)
{
    RepaintGrid();
    m_grid->RecalcLayout();
}

void CGridYearScheduleSumCtrl::OnMatrixChanged(CTavorinDoc* doc, MatrixBase2* matrix)
{
    // The pane follows the room and subject sums, not the matrix it displays. The null test comes
    // first because a null notification would otherwise equal a sum matrix that does not exist.
    if (matrix && matrix == doc->GetSumRoomSubjectMatrix().get())
        ResetGridLayout();
}

void CGridYearScheduleSumCtrl::OnFontSizeChanged(CTavorinDoc* doc)
{
    FollowFontSize(doc->GetFontSize());
}

// ---------------------------------------------------------------------------------------------------
// The standard week

CGridYearHourCtrl::CGridYearHourCtrl(wxWindow* parent, CTavorinDoc& doc)
    : CSummaryPaneBase(kTemplate, parent, doc, new CGridCtrlYearHour(), kFontSizeKey)
{
    m_grid = static_cast<CGridCtrlYearHour*>(GetGridBase());
}

CGridYearHourCtrl::~CGridYearHourCtrl()
{
    // Undoes the registration from OnInitPane while the grid pointer is still good, so that the
    // document does not go on notifying a grid that is going away with its pane.
    m_doc.RemoveReceiver(m_grid);
}

// The grid listens to the document in its own right, beside the pane. No matrix is bound here; the
// dialog does that after this has run.
void CGridYearHourCtrl::OnInitPane()
{
    m_doc.AddReceiver(m_grid);
}

wxRect CGridYearHourCtrl::GridRect()
{
    return wxRect(wxPoint(0, 0), GetClientSize());
}

// Only the body of the grid opens the hour-type popup. A request from another part of the grid is
// also answered true, but nothing opens.
bool CGridYearHourCtrl::OnEditRequest(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* pane, unsigned /*keyFlags*/,
                                      const wxPoint& /*screen*/, const CPoint& /*pos*/,
                                      std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/, int /*keyCode*/,
                                      const std::string& /*typed*/)
{
    if (pane == m_grid->GetBody())
        ShowPopupHourType();
    return true;
}

void CGridYearHourCtrl::OnDocumentRebuilt(CTavorinDoc* doc)
{
    if (doc->GetHourTypeList())
        ResetGridLayout();
}

void CGridYearHourCtrl::OnMatrixChanged(CTavorinDoc* /*doc*/, MatrixBase2* matrix)
{
    // Only changes to the matrix on display matter; the null test keeps a null notification from
    // matching a grid that has none bound.
    if (matrix && matrix == m_grid->GetMatrix().get())
        ResetGridLayout();
}

void CGridYearHourCtrl::OnEditLockChanged(CTavorinDoc* /*doc*/)
{
    Refresh();
    RepaintGrid();
}

void CGridYearHourCtrl::OnMatrixUndoRedo(CTavorinDoc* /*doc*/, MatrixBase2* matrix)
{
    // Undo and redo are answered with a repaint alone, keeping the layout, unlike OnMatrixChanged.
    if (matrix && matrix == m_grid->GetMatrix().get())
        RepaintGrid();
}

void CGridYearHourCtrl::OnDrawSumOffsetTypeChanged(CTavorinDoc* /*doc*/, int /*oldType*/, int /*newType*/)
{
    RepaintGrid();
}

// ---------------------------------------------------------------------------------------------------
// The standard-hours dialog

namespace {

// The pane's margins in the dialog: 4 pixels around, and a band of 40 more for the buttons below.
constexpr int kMargin = 4;
// The 4 pixel margin at the top plus the 40 for the buttons: the pane's height is the client
// height less this sum.
constexpr int kButtonBand = 44;
constexpr int kButtonWidth = 88;

} // namespace

CEditDefaoutYearHourDlg::CEditDefaoutYearHourDlg(wxWindow* parent, CTavorinDoc& doc)
    : CResizeDialog(kTemplate, parent), m_doc(doc), m_matrix(doc.GetMatrixYearHour())
{
    // The buttons sit in the bottom-right corner of the band below the grid, before the layout measures
    // them as the dialog comes up.
    const wxSize client = GetClientSize();
    wxWindow* ok = FindWindow(wxID_OK);
    wxWindow* cancel = FindWindow(wxID_CANCEL);
    // In a client area of 400 by 300 the buttons start at y 266, Cancel at x 304 and OK at x 210.
    // OK thus ends at 298, 6 pixels before Cancel, and Cancel ends 8 pixels from the right edge.
    const int y = client.y - kButtonBand + 10;
    cancel->SetSize(client.x - 8 - kButtonWidth, y, kButtonWidth, -1);
    ok->SetSize(client.x - 8 - 2 * kButtonWidth - 6, y, kButtonWidth, -1);
}

bool CEditDefaoutYearHourDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    m_pane = new CGridYearHourCtrl(this, m_doc);
    // Runs the pane's own initialisation, which registers the grid with the document. The matrix
    // is bound after it, and the pane is shown only once it has its place.
    m_pane->InitDialog();
    m_pane->GetGrid()->SetMatrix(m_matrix, true, true);
    PlacePane();
    m_pane->Show();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Lets the other size handlers run as well, since the buttons are moved by the base
        // class's layout.
        event.Skip();
        PlacePane();
    });
    return true;
}

void CEditDefaoutYearHourDlg::PlacePane()
{
    // The dialog can be asked to place the pane before OnInitDialog has created it.
    if (!m_pane)
        return;
    const wxSize client = GetClientSize();
    // A client area of 400 by 300 gives a pane of 392 by 256, ending at y 260, 6 pixels above the
    // buttons.
    m_pane->SetSize(kMargin, kMargin, std::max(0, client.x - 2 * kMargin), std::max(0, client.y - kButtonBand));
}

void CEditDefaoutYearHourDlg::GetLayout(std::vector<CtrlLayout>& layouts)
{
    // Only the buttons are listed. The pane is left out because PlacePane sizes it.
    for (const int id : {static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL)}) {
        CtrlLayout layout;
        layout.id = id;
        layout.followTop = layout.followBottom = layout.followLeft = layout.followRight = true;
        layouts.push_back(layout);
    }
}

void CEditDefaoutYearHourDlg::GetMinMaxSize(wxSize& minSize, wxSize& maxSize)
{
    // At a client width of 240 the OK button would start at x 50, so both buttons still fit side
    // by side.
    minSize = wxSize(240, 160);
    maxSize = wxSize(NoLimit, NoLimit);
}
