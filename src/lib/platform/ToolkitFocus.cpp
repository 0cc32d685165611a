/*
 * Translates between the GTK widget focused in a top-level window and the wxWindow it belongs to.
 */
#include "ToolkitFocus.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

wxWindow* FindByWidget(wxWindow& parent, GtkWidget* widget)
{
    for (wxWindow* child : parent.GetChildren()) {
        // Skipped with everything inside it, so controls of a dialog owned by this window are not
        // found.
        if (child->IsTopLevel())
            continue;
        if (child->GetHandle() == widget)
            return child;
        if (wxWindow* inner = FindByWidget(*child, widget))
            return inner;
    }
    return nullptr;
}

} // namespace

wxWindow* GetToolkitFocus(wxWindow& topLevel)
{
    GtkWidget* window = topLevel.GetHandle();
    if (!window || !GTK_IS_WINDOW(window))
        return nullptr;
    // The focus may sit on an inner widget that is no wxWindow's handle; climbing the parents
    // finds the nearest one that is.
    for (GtkWidget* widget = gtk_window_get_focus(GTK_WINDOW(window)); widget && widget != window;
         widget = gtk_widget_get_parent(widget))
        if (wxWindow* control = FindByWidget(topLevel, widget))
            return control;
    return nullptr;
}

void SetToolkitFocus(wxWindow& topLevel, wxWindow* control)
{
    GtkWidget* window = topLevel.GetHandle();
    if (window && GTK_IS_WINDOW(window))
        gtk_window_set_focus(GTK_WINDOW(window), control ? control->GetHandle() : nullptr);
}
