/*
 * Connects a window of buttons to the editors of five master lists and to a callback for the
 * standard hours, then sizes its labels to their text. Each list button hands the document and a
 * cell kind to RunHeaderCellListEditor, with this window as the parent.
 */
#include "MasterEditListDlg.h"

#include "CellBase2.h"
#include "HeaderCellListEditDlg.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

CMasterEditListDlg::CMasterEditListDlg(wxWindow* parent, CTavorinDoc& doc)
    : CDialogBase("IDD_MASTER_EDIT_LIST_DLG", parent), m_doc(doc)
{
    const struct {
        const char* button;
        int kind;
    } editors[] = {
        {"IDC_BUTTON_YEAR_TYPE", CellKind::YearType}, {"IDC_BUTTON_HOUR_TYPE", CellKind::HourType},
        {"IDC_BUTTON_SUBJECT", CellKind::Subject},    {"IDC_BUTTON_ROOM", CellKind::Room},
        {"IDC_BUTTON_TEACHER", CellKind::Teacher},
    };
    // The kind is captured by value because the table is local to the constructor and gone when a
    // button is pressed.
    for (const auto& editor : editors)
        Bind(
            wxEVT_BUTTON, [this, kind = editor.kind](wxCommandEvent&) { RunHeaderCellListEditor(this, m_doc, kind); },
            XRCID(editor.button));
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_standardHours)
                m_standardHours();
        },
        XRCID("IDC_BUTTON_DEFAULT_YEAR_HOUR"));
}

bool CMasterEditListDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // Each text as wide as it draws in the face the base gave it: the toolkit measured it before.
    for (wxWindow* child : GetChildren()) {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (!text)
            continue;
        wxClientDC dc(text);
        dc.SetFont(text->GetFont());
        const wxSize drawn = dc.GetMultiLineTextExtent(text->GetLabel());
        // The larger of the two widths wins; -1 leaves the height to the toolkit.
        text->SetMinSize(wxSize(std::max(drawn.x, text->GetBestSize().x), -1));
    }
    // Fits the window to the new minimum widths, so it has to follow the loop.
    GetSizer()->SetSizeHints(this);
    return true;
}
