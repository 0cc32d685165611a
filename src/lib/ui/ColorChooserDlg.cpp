/*
 * Lets a colour be made from a grid of fixed colours, a set of custom ones or three numbers, with
 * m_color holding the result whichever way it came. A click on a swatch ends in SetMadeColor,
 * which writes the colour into the number fields; editing a field runs the other way, through
 * ReadSpins. m_showing keeps the first path from setting off the second. The dialog works on its
 * own copy of the custom colours, which AddToCustom changes together with the swatch that shows
 * them.
 */
#include "ColorChooserDlg.h"

#include "WxColorRef.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include <string>

namespace {

constexpr int kColumns = 8;
constexpr int kSwatchSize = 22;

constexpr ColorRef Rgb(int r, int g, int b) { return RgbColor(r, g, b); }

// One colour square; the chosen one carries a frame.
class ColorSwatch : public wxPanel {
public:
    ColorSwatch(wxWindow* parent, wxWindowID id, const std::string& name, ColorRef color)
        : wxPanel(parent, id, wxDefaultPosition, wxSize(kSwatchSize, kSwatchSize), wxBORDER_SUNKEN, name)
    {
        SetColor(color);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            // The panel's background colour is the only place the swatch keeps its colour, so
            // SetColor needs no more than a repaint.
            dc.SetBackground(wxBrush(GetBackgroundColour()));
            dc.Clear();
            if (m_marked) {
                dc.SetPen(wxPen(*wxBLACK, 2));
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                // A pen two pixels wide straddles the outline; drawn one pixel further in, the
                // frame is not cut off at the edge.
                dc.DrawRectangle(wxRect(GetClientSize()).Deflate(1));
            }
        });
    }
    void SetColor(ColorRef color)
    {
        SetBackgroundColour(ToWxColour(color));
        Refresh();
    }
    void SetMarked(bool marked)
    {
        m_marked = marked;
        Refresh();
    }

private:
    bool m_marked = false;
};

} // namespace

const std::vector<ColorRef>& CColorChooserDlg::BasicColors()
{
    static const std::vector<ColorRef> colors = {
        Rgb(255, 128, 128), Rgb(255, 255, 128), Rgb(128, 255, 128), Rgb(0, 255, 128),
        Rgb(128, 255, 255), Rgb(0, 128, 255), Rgb(255, 128, 192), Rgb(255, 128, 255),
        Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(128, 255, 0), Rgb(0, 255, 64),
        Rgb(0, 255, 255), Rgb(0, 128, 192), Rgb(128, 128, 192), Rgb(255, 0, 255),
        Rgb(128, 64, 64), Rgb(255, 128, 64), Rgb(0, 255, 0), Rgb(0, 128, 128),
        Rgb(0, 64, 128), Rgb(128, 128, 255), Rgb(128, 0, 64), Rgb(255, 0, 128),
        Rgb(128, 0, 0), Rgb(255, 128, 0), Rgb(0, 128, 0), Rgb(0, 128, 64),
        Rgb(0, 0, 255), Rgb(0, 0, 160), Rgb(128, 0, 128), Rgb(128, 0, 255),
        Rgb(64, 0, 0), Rgb(128, 64, 0), Rgb(0, 64, 0), Rgb(0, 64, 64),
        Rgb(0, 0, 128), Rgb(0, 0, 64), Rgb(64, 0, 64), Rgb(64, 0, 128),
        Rgb(0, 0, 0), Rgb(128, 128, 0), Rgb(128, 128, 64), Rgb(128, 128, 128),
        Rgb(64, 128, 128), Rgb(192, 192, 192), Rgb(64, 64, 64), Rgb(255, 255, 255),
    };
    return colors;
}

// The mask drops the top byte, so 0x01FF0000 becomes plain blue, 0xFF0000. The controls are looked
// up by their resource names, which works only once the base constructor has loaded the dialog.
CColorChooserDlg::CColorChooserDlg(wxWindow* parent, ColorRef color, const CustomColors& custom)
    : CDialogBase("IDD_COLOR_CHOOSER_DLG", parent), m_color(color & 0xFFFFFF), m_custom(custom)
{
    m_allowEscape = true;
    m_allowEnter = true;
    m_red = XRCCTRL(*this, "IDC_EDIT_RED", wxSpinCtrl);
    m_green = XRCCTRL(*this, "IDC_EDIT_GREEN", wxSpinCtrl);
    m_blue = XRCCTRL(*this, "IDC_EDIT_BLUE", wxSpinCtrl);
    m_preview = FindWindow(XRCID("IDC_STATIC_PREVIEW"));

    // Returns the swatches in the order of the colours. AddToCustom and ChooseCustom rely on it:
    // swatch i shows m_custom[i].
    auto fill = [this](const char* panelName, const char* prefix, const std::vector<ColorRef>& colors) {
        wxWindow* panel = FindWindow(XRCID(panelName));
        auto* grid = new wxGridSizer(kColumns, 3, 3);
        std::vector<wxWindow*> swatches;
        for (size_t i = 0; i < colors.size(); ++i) {
            swatches.push_back(MakeSwatch(panel, prefix, static_cast<int>(i), colors[i]));
            grid->Add(swatches.back());
        }
        panel->SetSizer(grid);
        return swatches;
    };
    // The returned swatches are not kept, since a fixed colour is neither marked nor changed.
    fill("IDC_BASIC_COLORS", "IDC_BASIC_COLOR_", BasicColors());
    m_customSwatches = fill("IDC_CUSTOM_COLORS", "IDC_CUSTOM_COLOR_", {m_custom.begin(), m_custom.end()});

    for (wxSpinCtrl* spin : {m_red, m_green, m_blue}) {
        // Keeps each value within one byte, so the channels cannot run into each other when
        // ReadSpins packs them.
        spin->SetRange(0, 255);
        spin->Bind(wxEVT_SPINCTRL, &CColorChooserDlg::OnSpin, this);
        spin->Bind(wxEVT_TEXT, &CColorChooserDlg::OnSpinText, this);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddToCustom(); }, XRCID("IDC_BUTTON_ADD_CUSTOM"));
    // Done after the grids are filled, so the smallest size of the dialog has room for the
    // swatches.
    GetSizer()->SetSizeHints(this);
}

wxWindow* CColorChooserDlg::MakeSwatch(wxWindow* parent, const char* prefix, int index, ColorRef color)
{
    const std::string name = prefix + std::to_string(index);
    auto* swatch = new ColorSwatch(parent, XRCID(name.c_str()), name, color);
    // Has to match the prefix the constructor passes for the custom grid; with any other text a
    // click would pick a basic colour.
    const bool custom = std::string(prefix) == "IDC_CUSTOM_COLOR_";
    // The index and the kind are captured by value, as both locals are gone by the time of a
    // click.
    swatch->Bind(wxEVT_LEFT_DOWN, [this, index, custom](wxMouseEvent&) {
        if (custom)
            ChooseCustom(index);
        else
            ChooseBasic(index);
    });
    return swatch;
}

bool CColorChooserDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    ShowColor();
    return true;
}

void CColorChooserDlg::ChooseBasic(int index)
{
    if (index >= 0 && index < static_cast<int>(BasicColors().size()))
        SetMadeColor(BasicColors()[static_cast<size_t>(index)]);
}

void CColorChooserDlg::ChooseCustom(int index)
{
    if (index < 0 || index >= kCustomCount)
        return;
    // The slot stays chosen when a basic colour is clicked later. Clicking custom swatch 3, then a
    // basic colour, then the add button therefore replaces custom colour 3.
    m_customSlot = index;
    for (int i = 0; i < kCustomCount; ++i)
        static_cast<ColorSwatch*>(m_customSwatches[static_cast<size_t>(i)])->SetMarked(i == index);
    SetMadeColor(m_custom[static_cast<size_t>(index)]);
}

void CColorChooserDlg::SetMadeColor(ColorRef color)
{
    m_color = color & 0xFFFFFF;
    ShowColor();
}

// Without a chosen slot, additions take the slots in turn and start again at 0 after the last,
// overwriting what is there. A chosen slot does not move that turn on.
void CColorChooserDlg::AddToCustom()
{
    int slot = m_customSlot;
    if (slot < 0) {
        slot = m_nextSlot;
        m_nextSlot = (m_nextSlot + 1) % kCustomCount;
    }
    m_custom[static_cast<size_t>(slot)] = m_color;
    static_cast<ColorSwatch*>(m_customSwatches[static_cast<size_t>(slot)])->SetColor(m_color);
}

void CColorChooserDlg::ShowColor()
{
    // Setting one value may report a text change before the others are set.
    m_showing = true;
    m_red->SetValue(RedOf(m_color));
    m_green->SetValue(GreenOf(m_color));
    m_blue->SetValue(BlueOf(m_color));
    m_showing = false;
    m_preview->SetBackgroundColour(ToWxColour(m_color));
    m_preview->Refresh();
}

void CColorChooserDlg::ReadSpins()
{
    // While ShowColor is halfway through, the fields mix new and old channels; reading them would
    // put that mixture into m_color, from which the remaining fields are still to be set.
    if (m_showing)
        return;
    // The fields are not written back from here, so a value being typed is left undisturbed.
    m_color = Rgb(m_red->GetValue(), m_green->GetValue(), m_blue->GetValue());
    m_preview->SetBackgroundColour(ToWxColour(m_color));
    m_preview->Refresh();
}

void CColorChooserDlg::OnSpin(wxSpinEvent&) { ReadSpins(); }

void CColorChooserDlg::OnSpinText(wxCommandEvent&) { ReadSpins(); }
