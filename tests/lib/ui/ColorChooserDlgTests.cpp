/*
 * Drives the colour dialog through its controls while it runs modally, and checks that the made
 * colour, the number fields and the custom slots stay in step. Slots() supplies a table with one
 * colour in each slot, so a slot that was written to stands out from the rest. The lambda given to
 * RunModal does the pressing and ends by closing the dialog with OK or Cancel; the colour can
 * still be read from the dialog object afterwards.
 */
#include "GuiHarness.h"

#include "ColorChooserDlg.h"

#include <wx/spinctrl.h>

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

CColorChooserDlg::CustomColors Slots(ColorRef fill)
{
    CColorChooserDlg::CustomColors slots{};
    slots.fill(fill);
    return slots;
}

TEST(ColorChooserDlgTest, SwatchesAndValuesMakeTheColourAndTheAddButtonFillsTheSlots)
{
    CColorChooserDlg dialog(nullptr, RgbColor(10, 20, 30), Slots(0xFFFFFF));
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(Find<wxSpinCtrl>(&dialog, "IDC_EDIT_RED")->GetValue(), 10);
        EXPECT_EQ(Find<wxSpinCtrl>(&dialog, "IDC_EDIT_BLUE")->GetValue(), 30);
        MousePress(dialog.FindWindow(XRCID("IDC_BASIC_COLOR_8")), wxPoint(5, 5));
        // The number in the control's name is the index in BasicColors(), so swatch 8 gives entry
        // 8.
        EXPECT_EQ(dialog.GetColor(), CColorChooserDlg::BasicColors()[8]);
        EXPECT_EQ(Find<wxSpinCtrl>(&dialog, "IDC_EDIT_RED")->GetValue(), RedOf(CColorChooserDlg::BasicColors()[8]));
        // Without a chosen slot the add button fills the slots in turn.
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_ADD_CUSTOM")));
        dialog.SetMadeColor(RgbColor(1, 2, 3));
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_ADD_CUSTOM")));
        EXPECT_EQ(dialog.GetCustomColors()[0], CColorChooserDlg::BasicColors()[8]);
        EXPECT_EQ(dialog.GetCustomColors()[1], RgbColor(1, 2, 3));
        // A clicked slot gives its colour and takes the next add.
        MousePress(dialog.FindWindow(XRCID("IDC_CUSTOM_COLOR_5")), wxPoint(5, 5));
        EXPECT_EQ(dialog.GetColor(), 0xFFFFFFu);
        dialog.SetMadeColor(RgbColor(9, 9, 9));
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_ADD_CUSTOM")));
        EXPECT_EQ(dialog.GetCustomColors()[5], RgbColor(9, 9, 9));
        // Slot 2 was next in turn after slots 0 and 1. Still white, it shows that the add went to
        // the clicked slot instead.
        EXPECT_EQ(dialog.GetCustomColors()[2], 0xFFFFFFu);
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetColor(), RgbColor(9, 9, 9));
}

TEST(ColorChooserDlgTest, TypedValuesMakeTheColour)
{
    CColorChooserDlg dialog(nullptr, 0, Slots(0));
    RunModal(dialog, [&] {
        auto* green = Find<wxSpinCtrl>(&dialog, "IDC_EDIT_GREEN");
        green->SetValue(200);
        // SetValue changes the number without sending wxEVT_SPINCTRL, so the event is made by
        // hand; otherwise the dialog would not be told of the 200.
        wxSpinEvent event(wxEVT_SPINCTRL, green->GetId());
        event.SetEventObject(green);
        green->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(dialog.GetColor(), RgbColor(0, 200, 0));
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
}

} // namespace
