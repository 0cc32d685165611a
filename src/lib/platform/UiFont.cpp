#include "UiFont.h"

#include <wx/dcscreen.h>
#include <wx/window.h>

#include <algorithm>
#include <map>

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

// The character height the toolkit measures a font's pixel height by.
int CharHeightAt(wxFont font, int points)
{
    wxScreenDC dc;
    font.SetPointSize(points);
    dc.SetFont(font);
    return dc.GetCharHeight();
}

// The largest point size of font whose character height is at most pixelHeight; 0 when none is.
int LargestFittingPointSize(const wxFont& font, int pixelHeight)
{
    const int start = font.GetPointSize();
    const int startHeight = CharHeightAt(font, start);
    if (start <= 0 || startHeight <= 0)
        return 0;
    int size = std::max(1, pixelHeight * start / startHeight);
    if (CharHeightAt(font, size) <= pixelHeight) {
        // A point is more than a pixel: the bound only stops a font that measures nothing.
        while (size < 4 * pixelHeight && CharHeightAt(font, size + 1) <= pixelHeight)
            ++size;
        return size;
    }
    while (--size > 0 && CharHeightAt(font, size) > pixelHeight) {
    }
    return size;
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
    // The toolkit's own search for a pixel height halves, doubles and bisects the point size from the
    // default one, and each size it tries loads a font and shapes a sample text in it. The character
    // height grows with the point size, so one measured size predicts the answer and its neighbours
    // confirm it: the same size, the largest whose character height fits, found in two or three tries.
    static auto* found = new std::map<int, int>;
    wxFont font(wxFontInfo().Family(wxFONTFAMILY_SWISS));
    auto points = found->find(pixelHeight);
    if (points == found->end()) {
        const int size = LargestFittingPointSize(font, pixelHeight);
        if (size <= 0)
            return WithFace(wxFont(wxFontInfo(wxSize(0, pixelHeight)).Family(wxFONTFAMILY_SWISS)), bold);
        points = found->emplace(pixelHeight, size).first;
    }
    font.SetPointSize(points->second);
    return WithFace(font, bold);
}

wxFont MakeUiFontPt(double points, bool bold)
{
    return WithFace(wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS)), bold);
}

wxFont WithUiFontFace(wxFont font)
{
    if (font.IsOk() && font.GetFaceName() != wxString::FromUTF8(Face()))
        font.SetFaceName(wxString::FromUTF8(Face()));
    return font;
}

void ApplyUiFontFace(wxWindow* window)
{
    if (!window)
        return;
    const wxFont font = window->GetFont();
    if (font.IsOk() && font.GetFaceName() != wxString::FromUTF8(Face()))
        window->SetFont(WithUiFontFace(font));
    for (wxWindow* child : window->GetChildren())
        ApplyUiFontFace(child);
}
