#include "MessageBox.h"

#include <wx/msgdlg.h>

int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    if (!(style & wxICON_MASK))
        style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    wxMessageDialog box(parent, text, caption, style | wxCENTRE);
    const wxString yes = wxString::FromUTF8("はい(&Y)");
    const wxString no = wxString::FromUTF8("いいえ(&N)");
    const wxString cancel = wxString::FromUTF8("キャンセル");
    if (style & wxYES_NO) {
        if (style & wxCANCEL)
            box.SetYesNoCancelLabels(yes, no, cancel);
        else
            box.SetYesNoLabels(yes, no);
    } else if (style & wxCANCEL) {
        box.SetOKCancelLabels("OK", cancel);
    } else {
        box.SetOKLabel("OK");
    }
    switch (box.ShowModal()) {
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_OK: return wxOK;
    default: return wxCANCEL;
    }
}
