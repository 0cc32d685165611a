#include "UiFont.h"

#include <wx/window.h>

#include <map>
#include <tuple>

namespace {

std::string& Face()
{
    static std::string face = kDefaultUiFontFace;
    return face;
}

wxFont WithFace(wxFont font, bool bold)
{
    font.SetFaceName(wxString::FromUTF8(Face()));
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    return font;
}

} // namespace

void SetUiFontFace(const std::string& face)
{
    Face() = face.empty() ? std::string(kDefaultUiFontFace) : face;
}

const std::string& GetUiFontFace()
{
    return Face();
}

wxFont MakeUiFontPx(int pixelHeight, bool bold)
{
    // The toolkit finds a pixel height's point size by measuring text at one size after another: each
    // font is made once (a copy shares it until changed). Never freed: fonts outlive the toolkit's end.
    static auto* made = new std::map<std::tuple<std::string, int, bool>, wxFont>;
    auto key = std::make_tuple(Face(), pixelHeight, bold);
    if (const auto found = made->find(key); found != made->end())
        return found->second;
    const wxFont font = WithFace(wxFont(wxFontInfo(wxSize(0, pixelHeight)).Family(wxFONTFAMILY_SWISS)), bold);
    made->emplace(std::move(key), font);
    return font;
}

wxFont MakeUiFontPt(double points, bool bold)
{
    return WithFace(wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS)), bold);
}

void ApplyUiFontFace(wxWindow* window)
{
    if (!window)
        return;
    wxFont font = window->GetFont();
    if (font.IsOk() && font.GetFaceName() != wxString::FromUTF8(Face())) {
        font.SetFaceName(wxString::FromUTF8(Face()));
        window->SetFont(font);
    }
    for (wxWindow* child : window->GetChildren())
        ApplyUiFontFace(child);
}
