#pragma once

#include "ColorRef.h"
#include "DialogBase.h"

#include <array>
#include <vector>

class wxSpinCtrl;
class wxSpinEvent;

// The colour choice: 48 basic colours, 16 custom colours the caller keeps, the red, green and blue
// of the colour made, and a button that puts it into the chosen custom slot (or the next one). The
// toolkit's own chooser keeps its custom colours in the desktop's settings, so the program brings
// its own. The custom colours are read back after the dialog whatever button closed it.
class CColorChooserDlg : public CDialogBase {
public:
    static constexpr int kCustomCount = 16;
    using CustomColors = std::array<ColorRef, kCustomCount>;

    CColorChooserDlg(wxWindow* parent, ColorRef color, const CustomColors& custom);

    ColorRef GetColor() const { return m_color; }
    const CustomColors& GetCustomColors() const { return m_custom; }
    static const std::vector<ColorRef>& BasicColors();

    // What a click on a swatch does.
    void ChooseBasic(int index);
    void ChooseCustom(int index);
    // Sets the colour made as typing its three values does.
    void SetMadeColor(ColorRef color);
    void AddToCustom();

protected:
    bool OnInitDialog() override;

private:
    wxWindow* MakeSwatch(wxWindow* parent, const char* prefix, int index, ColorRef color);
    void ShowColor();
    void OnSpin(wxSpinEvent& event);
    void OnSpinText(wxCommandEvent& event);
    void ReadSpins();

    ColorRef m_color;
    CustomColors m_custom;
    // The slot the add button writes: the custom colour clicked last, else the next one in turn.
    int m_customSlot = -1;
    int m_nextSlot = 0;
    std::vector<wxWindow*> m_customSwatches;
    wxSpinCtrl* m_red = nullptr;
    wxSpinCtrl* m_green = nullptr;
    wxSpinCtrl* m_blue = nullptr;
    wxWindow* m_preview = nullptr;
    bool m_showing = false;
};
