#include "DialogFitting.h"

#include <gtk/gtk.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

namespace {

void ForgetBestSizes(wxWindow& window)
{
    window.InvalidateBestSize();
    for (wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel())
            ForgetBestSizes(*child);
}

// Between the toolkit's realising of the window and its first framing on the display.
void OnRealised(GtkWidget* widget, gpointer data)
{
    auto* dialog = static_cast<wxTopLevelWindow*>(data);
    wxSizer* sizer = dialog->GetSizer();
    // A resizable dialog's size is the user's, or the one the program restores.
    if (!sizer || gtk_window_get_resizable(GTK_WINDOW(widget)))
        return;
    // The controls take their places as the toolkit is about to show them, then are measured as it
    // measures them after showing. Only the window's content is placed: placing the window itself here
    // would spend the place it was asked to come up at, and the manager would put it where it likes.
    if (GtkWidget* content = gtk_bin_get_child(GTK_BIN(widget))) {
        GtkRequisition natural;
        gtk_widget_get_preferred_size(content, nullptr, &natural);
        GtkAllocation area = {0, 0, natural.width, natural.height};
        gtk_widget_size_allocate(content, &area);
    }
    ForgetBestSizes(*dialog);
    sizer->SetSizeHints(dialog);
}

} // namespace

void FitWhenRealised(wxTopLevelWindow& dialog)
{
    if (GtkWidget* widget = dialog.GetHandle())
        g_signal_connect(widget, "realize", G_CALLBACK(OnRealised), &dialog);
}
