/*
 * Runs the colour dialog on a copy of the custom colours in the settings and copies the slots back
 * afterwards.
 */
#include "CustomColorDialog.h"

#include "ColorChooserDlg.h"
#include "SettingInfo.h"

#include <algorithm>

std::optional<ColorRef> ChooseCustomColor(wxWindow* parent, ColorRef initial)
{
    auto& settings = SettingInfo::Instance().GetCustomColors();
    CColorChooserDlg::CustomColors slots{};
    std::copy_n(settings.begin(), std::min(settings.size(), slots.size()), slots.begin());
    CColorChooserDlg dialog(parent, initial, slots);
    const int answer = dialog.ShowModal();
    // Comes before the answer is tested, so slot changes survive a cancel; the smaller size bounds
    // the copy.
    std::copy_n(dialog.GetCustomColors().begin(), std::min(settings.size(), slots.size()), settings.begin());
    if (answer != wxID_OK)
        return std::nullopt;
    return dialog.GetColor();
}
