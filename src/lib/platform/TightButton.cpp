#include "TightButton.h"

#include "UiFont.h"

#include <gtk/gtk.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr double kStepPoints = 0.5;
constexpr double kSmallestPoints = 5.0;

// wxFont's own equality with its one costly part, the pixel sizes it measures with a screen device,
// asked last: fonts that differ in their size or face are told apart without measuring.
bool SameFont(const wxFont& a, const wxFont& b)
{
    if (a.IsSameAs(b))
        return true;
    return a.IsOk() == b.IsOk() && a.GetPointSize() == b.GetPointSize() && a.GetFamily() == b.GetFamily() &&
           a.GetStyle() == b.GetStyle() && a.GetNumericWeight() == b.GetNumericWeight() &&
           a.GetUnderlined() == b.GetUnderlined() && a.GetStrikethrough() == b.GetStrikethrough() &&
           a.GetFaceName().IsSameAs(b.GetFaceName(), false) && a.GetEncoding() == b.GetEncoding() &&
           a.GetPixelSize() == b.GetPixelSize();
}

} // namespace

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

double TightLabelPoints(double start, double guess, const std::function<bool(double)>& fits)
{
    int last = 0; // the steps down there are
    while (start - kStepPoints * (last + 1) >= kSmallestPoints)
        ++last;
    const auto size = [start](int step) { return start - kStepPoints * step; };
    // Each size tried loads the font at that size: begin at the step nearest the guess.
    int step = static_cast<int>(std::ceil((start - guess) / kStepPoints - 1e-9));
    step = std::min(std::max(step, 0), last);
    if (fits(size(step))) {
        while (step > 0 && fits(size(step - 1)))
            --step;
        return size(step);
    }
    while (step < last && !fits(size(step + 1)))
        ++step;
    return size(std::min(step + 1, last));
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
    const double start = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize();
    // A pane lays its grid out on every size event and font step: each label and height is searched once,
    // and the font kept, so that the button's own font is the very one found.
    using Key = std::tuple<std::string, std::string, double, int, int>;
    static auto* found = new std::map<Key, wxFont>;
    const Key key{label.utf8_string(), GetUiFontFace(), start, frame, rect.height};
    auto it = found->find(key);
    if (it == found->end()) {
        wxFont font = MakeUiFontPt(start);
        const int startHeight = textHeight(font);
        // The text's height grows about as its size: the guess is where it meets the room there is.
        const double guess = startHeight > 0 ? start * (rect.height - frame) / startHeight : start;
        const double points = TightLabelPoints(start, guess, [&](double size) {
            if (size == start)
                return startHeight + frame <= rect.height;
            font.SetFractionalPointSize(size);
            return textHeight(font) + frame <= rect.height;
        });
        font.SetFractionalPointSize(points);
        it = found->emplace(key, font).first;
    }
    // Only a change: a new font makes the toolkit lay the parent out again, which places the button again.
    if (!SameFont(it->second, button->GetFont()))
        button->SetFont(it->second);
    button->SetSize(rect);
}
