#include "MessageBox.h"

#include <gtk/gtk.h>
#include <wx/msgdlg.h>

#include <algorithm>

namespace {

// The toolkit's message box comes up where the window manager puts it, or without one at the screen's
// corner: while one is shown, each message dialog that comes up over a window is moved to the middle of
// it, within the window's monitor. The box makes its dialog inside its own showing, so it is caught as
// it is realised, before its place is asked for. The place is the program's own (as a move gives it):
// a manager may place a dialog that only asks to be centred on its parent where it likes.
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
        if (object && GTK_IS_MESSAGE_DIALOG(object))
            MoveOverParent(GTK_WINDOW(object));
        return TRUE; // stays for the next one
    }

    static void MoveOverParent(GtkWindow* dialog)
    {
        GtkWindow* parent = gtk_window_get_transient_for(dialog);
        GdkWindow* over = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
        if (!over || !gdk_window_is_viewable(over))
            return;
        GdkRectangle frame;
        gdk_window_get_frame_extents(over, &frame);
        GtkRequisition size;
        gtk_widget_get_preferred_size(GTK_WIDGET(dialog), nullptr, &size);
        GdkRectangle area;
        gdk_monitor_get_workarea(gdk_display_get_monitor_at_window(gdk_window_get_display(over), over), &area);
        const auto within = [](int place, int length, int from, int span) {
            return std::max(from, std::min(place, from + span - length));
        };
        gtk_window_move(dialog, within(frame.x + (frame.width - size.width) / 2, size.width, area.x, area.width),
                        within(frame.y + (frame.height - size.height) / 2, size.height, area.y, area.height));
    }

    guint m_signal;
    gulong m_hook;
};

} // namespace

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
    const CentredMessageDialogs centred;
    switch (box.ShowModal()) {
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_OK: return wxOK;
    default: return wxCANCEL;
    }
}
