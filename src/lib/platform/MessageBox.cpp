#include "MessageBox.h"

#include "DialogCentring.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

// The toolkit's message box comes up where the window manager puts it, or without one at the screen's
// corner: while one is shown, each message dialog that comes up over a window is put in the middle of
// it (DialogCentring.h). The box makes its dialog inside its own showing, so it is caught as it is
// realised, before its place is asked for.
class CentredMessageDialogs {
public:
    CentredMessageDialogs()
        : m_signal(g_signal_lookup("realize", GTK_TYPE_WIDGET)),
          m_hook(g_signal_add_emission_hook(m_signal, 0, &CentredMessageDialogs::OnRealize, nullptr, nullptr))
    {
    }
    ~CentredMessageDialogs() { g_signal_remove_emission_hook(m_signal, m_hook); }
    CentredMessageDialogs(const CentredMessageDialogs&) = delete;
    CentredMessageDialogs& operator=(const CentredMessageDialogs&) = delete;

private:
    static gboolean OnRealize(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
    {
        auto* object = count > 0 ? static_cast<GObject*>(g_value_get_object(&values[0])) : nullptr;
        if (object && GTK_IS_MESSAGE_DIALOG(object) && gtk_window_get_transient_for(GTK_WINDOW(object)))
            CentreOverParent(GTK_WINDOW(object));
        return TRUE; // stays for the next one
    }

    guint m_signal;
    gulong m_hook;
};

} // namespace

int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    if (!(style & wxICON_MASK))
        style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    // Every window has a title: the program's name where the caller gives none.
    const wxString title = caption.empty() && wxTheApp ? wxTheApp->GetAppDisplayName() : caption;
    wxMessageDialog box(parent, text, title, style | wxCENTRE);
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
    const CentredMessageDialogs centred;
    switch (box.ShowModal()) {
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_OK: return wxOK;
    default: return wxCANCEL;
    }
}
