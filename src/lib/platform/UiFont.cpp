#include "UiFont.h"

#include <wx/window.h>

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
    return WithFace(wxFont(wxFontInfo(wxSize(0, pixelHeight)).Family(wxFONTFAMILY_SWISS)), bold);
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
