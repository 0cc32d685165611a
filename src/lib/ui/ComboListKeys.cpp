#include "ComboListKeys.h"

#include <wx/combo.h>

void KeepListKeysInList(wxComboCtrl& combo)
{
    combo.Bind(wxEVT_CHAR_HOOK, [&combo](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool listKey = key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
        if (!listKey || !combo.IsPopupShown()) {
            event.Skip();
            return;
        }
        // The list has the key whichever window the toolkit gave it to: Escape closes it, Enter takes
        // its entry. No window above sees the key.
        wxKeyEvent down(event);
        down.SetEventType(wxEVT_KEY_DOWN);
        wxComboPopup* popup = combo.GetPopupControl();
        wxWindow* list = popup ? popup->GetControl() : nullptr;
        if (list) {
            down.SetEventObject(list);
            down.SetId(list->GetId());
        }
        if (!list || !list->GetEventHandler()->ProcessEvent(down))
            combo.Dismiss();
    });
}
