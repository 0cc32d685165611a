#pragma once

#include "TavorinDocReceiver.h"

#include <wx/panel.h>

class CGridCtrlBase2;
class CTavorinDoc;

// The centre of the main window until the main view exists: one grid showing the document's
// current matrix, so that the keys and the edit commands with the focus in a grid reach the
// document as they will from the view's grids.
class StandInView : public wxPanel, public CTavorinDocReceiver {
public:
    StandInView(wxWindow* parent, CTavorinDoc& doc);
    ~StandInView() override;

    CGridCtrlBase2* GetGrid() const { return m_grid; }
    // Stops following the document, before its model is torn down.
    void Detach();

    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnViewMatrixTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;

private:
    void Rebind();

    CTavorinDoc& m_doc;
    CGridCtrlBase2* m_grid = nullptr;
    bool m_attached = true;
};
