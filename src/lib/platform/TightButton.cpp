#include "TightButton.h"

#include "UiFont.h"

#include <gtk/gtk.h>
#include <wx/settings.h>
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

wxSize ButtonSizeForLabel(wxWindow* button)
{
    if (!button || !button->GetHandle())
        return wxSize();
    // The toolkit's own natural size: wx pads a button's best size to its default button size.
    GtkRequisition minimum;
    GtkRequisition natural;
    gtk_widget_get_preferred_size(GTK_WIDGET(button->GetHandle()), &minimum, &natural);
    return wxSize(natural.width, natural.height);
}

void PlaceTightButton(wxWindow* button, const wxRect& rect)
{
    if (!button || !button->GetHandle())
        return;
    const wxString label = button->GetLabel();
    const auto textHeight = [&](const wxFont& font) {
        int w = 0;
        int h = 0;
        button->GetTextExtent(label, &w, &h, nullptr, nullptr, &font);
        return h;
    };
    // A hidden button has no size from the toolkit yet: the tight style's frame is a pixel a side.
    const int natural = ButtonSizeForLabel(button).y;
    const int frame = natural > 0 ? natural - textHeight(button->GetFont()) : 2;
    wxFont font = MakeUiFontPt(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize());
    constexpr double kSmallestPoints = 5.0;
    while (textHeight(font) + frame > rect.height && font.GetFractionalPointSize() - 0.5 >= kSmallestPoints)
        font.SetFractionalPointSize(font.GetFractionalPointSize() - 0.5);
    // Only a change: a new font makes the toolkit lay the parent out again, which places the button again.
    if (font != button->GetFont())
        button->SetFont(font);
    button->SetSize(rect);
}
