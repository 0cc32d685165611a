/*
 * Draws a white glyph on a rounded tile, and makes the program's bitmap and its icons of five
 * sizes through that one routine.
 */
#include "AppIcons.h"

#include "UiFont.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/image.h>

#include <memory>

wxBitmap MakeGlyphBitmap(const std::string& glyph, int size, const wxColour& background)
{
    wxImage image(size, size);
    image.InitAlpha();
    // InitAlpha leaves the image opaque, so the alpha is zeroed to keep the corners outside the
    // tile transparent.
    std::fill_n(image.GetAlpha(), size * size, 0);
    {
        // The context writes its drawing back into the image when it is destroyed, so this block
        // must end before the bitmap is made.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc) {
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            gc->SetBrush(wxBrush(background));
            gc->SetPen(*wxTRANSPARENT_PEN);
            gc->DrawRoundedRectangle(0.5, 0.5, size - 1.0, size - 1.0, size / 5.0);
            gc->SetFont(MakeUiFontPx(size * 3 / 4, true), *wxWHITE);
            const wxString text = wxString::FromUTF8(glyph);
            double width = 0, height = 0;
            gc->GetTextExtent(text, &width, &height);
            gc->DrawText(text, (size - width) / 2, (size - height) / 2);
        }
    }
    return wxBitmap(image);
}

wxBitmap MakeAppBitmap(int size)
{
    return MakeGlyphBitmap("時", size, wxColour(0x2E, 0x6D, 0xB4));
}

wxIconBundle MakeAppIcons()
{
    wxIconBundle icons;
    for (int size : {16, 24, 32, 48, 64}) {
        wxIcon icon;
        icon.CopyFromBitmap(MakeAppBitmap(size));
        icons.AddIcon(icon);
    }
    return icons;
}
