/*
 * Shows several key combinations on one menu item, which wxWidgets' own label cannot do, and reads
 * shown keys and tips back from the GTK widgets. AppendWithKeys gives wxWidgets the label with its
 * first key only, then ShowKeys swaps the item's label widget for a box holding the text and the
 * whole key list. ShownMenuKeys recognises that box later.
 */
#include "MenuItemTexts.h"

#include <wx/menu.h>

#include <gtk/gtk.h>

namespace {

// The widget name that tells the keys' label from the text's label in the box.
constexpr const char* kKeysLabel = "tavorin-menu-keys";

// The item's text and its keys side by side, the keys drawn as the theme draws accelerators.
void ShowKeys(wxMenuItem* item, const std::string& keys)
{
    GtkWidget* widget = item->GetMenuItem();
    GtkWidget* shown = widget ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    if (!shown || !GTK_IS_LABEL(shown))
        return;
    // The label is read with its mnemonic underscores, and before the old widget is removed, as
    // removal may destroy it.
    GtkWidget* text = gtk_label_new_with_mnemonic(gtk_label_get_label(GTK_LABEL(shown)));
    gtk_label_set_xalign(GTK_LABEL(text), 0.0f);
    gtk_widget_set_hexpand(text, TRUE);
    GtkWidget* keyText = gtk_label_new(keys.c_str());
    gtk_widget_set_name(keyText, kKeysLabel);
    gtk_style_context_add_class(gtk_widget_get_style_context(keyText), "accelerator");
    gtk_widget_set_margin_start(keyText, 24);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_box_pack_start(GTK_BOX(box), text, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(box), keyText, FALSE, FALSE, 0);
    // A menu item holds a single child, so the old label must leave before the box goes in.
    gtk_container_remove(GTK_CONTAINER(widget), shown);
    gtk_container_add(GTK_CONTAINER(widget), box);
    gtk_widget_show_all(box);
}

} // namespace

wxMenuItem* AppendWithKeys(wxMenu* menu, int id, const std::string& label, const std::string& help, wxItemKind kind)
{
    const std::string::size_type tab = label.find('\t');
    // Only a comma after the tab separates keys. For "Cut\tCtrl+X, Shift+Del" the tab is at 3 and
    // the comma at 10: wxWidgets gets "Cut\tCtrl+X", and the item shows "Ctrl+X, Shift+Del". The
    // later keys are only shown, not bound here.
    const std::string::size_type comma = tab == std::string::npos ? std::string::npos : label.find(',', tab);
    const wxString helpText = wxString::FromUTF8(help);
    if (comma == std::string::npos)
        return menu->Append(id, wxString::FromUTF8(label), helpText, kind);
    wxMenuItem* item = menu->Append(id, wxString::FromUTF8(label.substr(0, comma)), helpText, kind);
    ShowKeys(item, label.substr(tab + 1));
    return item;
}

// Empty unless ShowKeys rebuilt the item, so an item with a single key gives an empty string too.
std::string ShownMenuKeys(const wxMenuItem* item)
{
    GtkWidget* widget = item->GetMenuItem();
    GtkWidget* shown = widget ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    if (!shown || !GTK_IS_BOX(shown))
        return std::string();
    std::string keys;
    GList* children = gtk_container_get_children(GTK_CONTAINER(shown));
    for (GList* child = children; child; child = child->next) {
        auto* widgetChild = static_cast<GtkWidget*>(child->data);
        if (GTK_IS_LABEL(widgetChild) && g_strcmp0(gtk_widget_get_name(widgetChild), kKeysLabel) == 0)
            keys = gtk_label_get_text(GTK_LABEL(widgetChild));
    }
    // Frees the list alone; the labels still belong to the box.
    g_list_free(children);
    return keys;
}

void SetMenuItemTip(wxMenuItem* item, const std::string& tip)
{
    if (GtkWidget* widget = item->GetMenuItem())
        gtk_widget_set_tooltip_text(widget, tip.c_str());
}

std::string ShownMenuTip(const wxMenuItem* item)
{
    GtkWidget* widget = item->GetMenuItem();
    // GTK returns a copy of the tip, or null when none is set, which becomes an empty string.
    gchar* tip = widget ? gtk_widget_get_tooltip_text(widget) : nullptr;
    const std::string text = tip ? tip : "";
    g_free(tip);
    return text;
}
