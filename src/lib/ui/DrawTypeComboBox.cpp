/*
 * Fills the list and selects by the bit stored with each entry: 4 selects the third entry, while 0
 * or 3 leaves the first.
 */
#include "DrawTypeComboBox.h"

void CDrawTypeComboBox::Init(int value)
{
    static const struct {
        const char* text;
        int bit;
    } kEntries[] = {{"ボールド", 1}, {"背景色", 2}, {"枠線", 4}, {"コーナーマーク", 8}, {"アンダーライン", 16}};
    Clear();
    for (const auto& entry : kEntries)
        AppendItem(wxString::FromUTF8(entry.text), entry.bit);
    SetSelection(0);
    for (int i = 0; i < static_cast<int>(GetCount()); ++i) {
        if (GetItemData(i) == value) {
            SetSelection(i);
            break;
        }
    }
}
