/*
 * A panel whose single grid follows the document's current matrix. It registers as a receiver on
 * construction, rebinds on each rebuild or view type change, and leaves the document in Detach.
 */
#include "StandInView.h"

#include "GridCtrlBase2.h"
#include "TavorinDoc.h"

#include <wx/sizer.h>

StandInView::StandInView(wxWindow* parent, CTavorinDoc& doc)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "StandInView"), m_doc(doc)
{
    m_grid = new CGridCtrlBase2();
    m_grid->Create(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    m_doc.AddReceiver(this);
    Rebind();
}

StandInView::~StandInView()
{
    Detach();
}

void StandInView::Detach()
{
    // Detach may be called early and runs again from the destructor; the flag makes the second
    // call do nothing.
    if (!m_attached)
        return;
    m_attached = false;
    m_doc.RemoveReceiver(this);
}

void StandInView::OnDocumentRebuilt(CTavorinDoc*)
{
    Rebind();
}

void StandInView::OnViewMatrixTypeChanged(CTavorinDoc*, int, int)
{
    Rebind();
}

void StandInView::Rebind()
{
    // Without a current matrix the grid keeps the one it has.
    if (const MatrixPtr& matrix = m_doc.GetCurrentMatrix()) {
        m_grid->SetMatrix(matrix, true, true);
        m_grid->RecalcLayout();
    }
}
