/*
 * Keeps the combo box's default colours and asks the toolkit for them again only when the theme's
 * name or dark preference differs from the last call's.
 */
#include "ThemeColours.h"

#include <gtk/gtk.h>
#include <wx/combobox.h>

#include <string>

namespace {

std::string ThemeKey()
{
    gchar* name = nullptr;
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &name, "gtk-application-prefer-dark-theme", &dark,
                 nullptr);
    std::string key = std::string(name ? name : "") + (dark ? "/dark" : "/light");
    g_free(name);
    return key;
}

} // namespace

const wxVisualAttributes& ComboBoxColours()
{
    static std::string key;
    // Overwritten in place, so a reference returned earlier shows the new colours after a later
    // call.
    static auto* colours = new wxVisualAttributes;
    if (std::string now = ThemeKey(); key.empty() || now != key) {
        *colours = wxComboBox::GetClassDefaultAttributes();
        key = std::move(now);
    }
    return *colours;
}
