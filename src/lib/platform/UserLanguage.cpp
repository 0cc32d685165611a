#include "UserLanguage.h"

#include <wx/button.h>
#include <wx/control.h>
#include <wx/stockitem.h>

#include <gtk/gtk.h>

#include <clocale>
#include <string>
#include <libintl.h>

namespace {

// The C library's domain, looked for where no catalogue is.
constexpr const char* kLibcDomain = "libc";
constexpr const char* kNoCatalogues = "/dev/null";

// "&OK" as GTK writes it, "_OK"; "&&" is a plain "&", and a plain "_" is doubled.
std::string GtkMnemonics(const std::string& caption)
{
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
            text += '&';
            ++i;
        } else if (caption[i] == '&') {
            text += '_';
        } else if (caption[i] == '_') {
            text += "__";
        } else {
            text += caption[i];
        }
    }
    return text;
}

} // namespace

void TakeUserLanguage()
{
    // GTK's start would take every category from the environment; wx keeps it from doing so, and the
    // messages are the one category taken here.
    if (std::setlocale(LC_MESSAGES, "") == nullptr)
        return;
    bindtextdomain(kLibcDomain, kNoCatalogues);
}

void KeepButtonCaptions(wxWindow& window)
{
    for (wxWindow* child : window.GetChildren())
        KeepButtonCaptions(*child);
    auto* button = dynamic_cast<wxButton*>(&window);
    if (!button || !GTK_IS_BUTTON(button->GetHandle()))
        return;
    GtkButton* native = GTK_BUTTON(button->GetHandle());
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (!gtk_button_get_use_stock(native))
        return;
    gtk_button_set_use_stock(native, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    // wx has no catalogue of its own loaded: its caption of the kind is the untranslated one ("&OK").
    gtk_button_set_use_underline(native, TRUE);
    gtk_button_set_label(native, GtkMnemonics(wxGetStockLabel(button->GetId()).utf8_string()).c_str());
}
