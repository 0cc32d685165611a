#include "MasterEditListDlg.h"

#include "CellBase2.h"
#include "HeaderCellListEditDlg.h"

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
