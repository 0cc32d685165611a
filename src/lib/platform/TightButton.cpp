#include "TightButton.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void MakeButtonTight(wxWindow* button)
{
    if (!button || !button->GetHandle())
        return;
    static GtkCssProvider* provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, "button { padding: 0; min-height: 0; min-width: 0; }", -1, nullptr);
        return css;
    }();
    GtkStyleContext* context = gtk_widget_get_style_context(GTK_WIDGET(button->GetHandle()));
    gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}
