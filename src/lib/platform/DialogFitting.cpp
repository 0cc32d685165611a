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
    // measures them after showing.
    gtk_container_check_resize(GTK_CONTAINER(widget));
    ForgetBestSizes(*dialog);
    sizer->SetSizeHints(dialog);
}

} // namespace

void FitWhenRealised(wxTopLevelWindow& dialog)
{
    if (GtkWidget* widget = dialog.GetHandle())
        g_signal_connect(widget, "realize", G_CALLBACK(OnRealised), &dialog);
}
