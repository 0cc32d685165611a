/*
 * Fills a read-only, owner-drawn combo with a bound list's cells and draws each in its own text
 * colour. Binding a list and every later change of it lead to OnListChanged, which clears and
 * refills the entries, works out which one to keep and hands it to ShowValuesAgain. An entry's
 * cell pointer is resolved through the binding whenever a cell or a colour is wanted. The day
 * pane's variant also swaps the drop button for bitmaps and redraws them when the height or the
 * system colours change.
 */
#include "HeaderListComboBox.h"

#include "ComboListKeys.h"
#include "UiFont.h"
#include "WxColorRef.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

CHeaderListComboBox::CHeaderListComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

CHeaderListComboBox::~CHeaderListComboBox()
{
    // A list still open would be asked to measure its entries by a combo half destroyed.
    if (IsPopupShown())
        HidePopup();
    UnbindList();
}

bool CHeaderListComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
{
    if (!wxOwnerDrawnComboBox::Create(parent, id, wxString(), pos, size, 0, nullptr, style | wxCB_READONLY,
                                      wxDefaultValidator, name))
        return false;
    ApplyUiFontFace(this);
    KeepListKeysInList(*this);
    return true;
}

void CHeaderListComboBox::SetHeaderCellList(const HeaderCellListPtr& list, bool emptyFirstItem, CellVector restriction)
{
    // Set before BindList, because the refill reads it to decide on the empty first entry.
    m_emptyFirstItem = emptyFirstItem;
    BindList(list, std::move(restriction));
}

CellPtr CHeaderListComboBox::GetCell(int index) const
{
    const CellBase2* key = GetItemData(index);
    // The blank key stands for no cell, so it is answered here instead of being looked up in the
    // list.
    if (key == BlankKey())
        return nullptr;
    return Resolve(key);
}

CellPtr CHeaderListComboBox::GetSelectedCell() const
{
    return GetCell(GetSelection());
}

wxColour CHeaderListComboBox::GetItemColour(int index) const
{
    if (const CellPtr cell = GetCell(index))
        return ToWxColour(cell->GetTextColor());
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

void CHeaderListComboBox::SetFieldColour(const wxColour& colour)
{
    // Two invalid colours count as equal, so resetting a colour that was not set causes no
    // repaint.
    if (colour == m_fieldColour || (!colour.IsOk() && !m_fieldColour.IsOk()))
        return;
    m_fieldColour = colour;
    Refresh();
}

void CHeaderListComboBox::OnListChanged()
{
    Freeze();
    // The selection, its text, its key and the user's choice are read before Clear removes the
    // entries they depend on.
    const int selected = GetSelection();
    const std::string currentText = GetItemText(selected).utf8_string();
    const CellBase2* currentKey = GetItemData(selected);
    const bool userChose = UserChoseOtherEntry();

    Clear();
    // The plan counts cells only. With the empty entry in front, its item 2 is entry 3 of the
    // combo.
    const int offset = m_emptyFirstItem ? 1 : 0;
    if (m_emptyFirstItem)
        AppendItem(wxString(), nullptr);
    const Plan plan = MakeRefillPlan(currentText, true);
    int chosen = plan.current >= 0 ? plan.current + offset : -1;
    for (const Item& item : plan.items)
        AppendItem(wxString::FromUTF8(item.name), item.key);
    // The current cell renamed: its entry stays chosen under the new name.
    if (chosen < 0 && currentKey && currentKey != BlankKey() && Resolve(currentKey)) {
        for (size_t i = 0; i < plan.items.size(); ++i) {
            if (plan.items[i].key == currentKey)
                chosen = static_cast<int>(i) + offset;
        }
    }
    // Neither the name nor the key found an entry. The first one is taken, which means no cell
    // when the list starts with the empty entry.
    if (chosen < 0 && GetCount() > 0)
        chosen = 0;
    ShowValuesAgain(chosen, userChose);
    Thaw();
    Refresh();
}

wxCoord CHeaderListComboBox::OnMeasureItem(size_t) const
{
    return kItemHeight;
}

void CHeaderListComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // Entries fill their own background.
    if (item < 0)
        wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
}

void CHeaderListComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (item < 0)
        return;
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    const bool field = (flags & wxODCB_PAINTING_CONTROL) != 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (selected)
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    else if (field && m_fieldColour.IsOk())
        dc.SetBrush(wxBrush(m_fieldColour));
    else
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect);
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString text = GetString(static_cast<unsigned>(item));
    const int x = rect.x + 1;
    // Centres the line: a height of 22 and characters 16 high leave 3 pixels above. The lower
    // limit of 0 keeps a font taller than the entry from starting above it.
    const int y = rect.y + std::max(0, (rect.height - dc.GetCharHeight()) / 2);
    if (selected) {
        // The entry keeps its own colour on the highlight, outlined so that it stays readable.
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0)
                    dc.DrawText(text, x + dx, y + dy);
            }
        }
    }
    dc.SetTextForeground(GetItemColour(item));
    dc.DrawText(text, x, y);
    // The renderer wants a non-const window, hence the cast in this const method.
    if ((flags & wxODCB_PAINTING_CONTROL) == 0 && selected)
        wxRendererNative::Get().DrawFocusRect(const_cast<CHeaderListComboBox*>(this), dc, rect, 0);
}

void DayHourCombo::UseDrawnButton()
{
    // A second call would bind both handlers again, and would measure the button after its own
    // images had replaced it.
    if (m_drawnButton)
        return;
    m_drawnButton = true;
    m_buttonWidth = GetButtonSize().x;
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the combo's own size handling run as well.
        event.Skip();
        DrawButtonImages();
    });
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        event.Skip();
        // The height alone tells whether the images are current, so it is zeroed to force a redraw
        // in the new colours at an unchanged height.
        m_buttonImageHeight = 0;
        DrawButtonImages();
    });
    DrawButtonImages();
}

void DayHourCombo::DrawButtonImages()
{
    // The button fills the control's height, as the toolkit's own does.
    const bool outside = (m_iFlags & wxCC_IFLAG_BUTTON_OUTSIDE) != 0;
    // A button inside the border loses it at top and bottom: a client height of 24 with a border
    // of 1 gives 22, while a button outside gets the full 24.
    const int height = GetClientSize().GetHeight() - (outside ? 0 : 2 * m_widthCustomBorder);
    if (m_buttonWidth <= 0 || height <= 0 || height == m_buttonImageHeight)
        return;
    m_buttonImageHeight = height;
    const wxColour back = outside ? GetParent()->GetBackgroundColour() : GetBackgroundColour();
    const wxSize size(m_buttonWidth, height);
    auto draw = [&](int state) {
        wxBitmap image(size, 24);
        {
            // The inner block ends the memory DC, and with it its hold on the bitmap, before the
            // image is returned.
            wxMemoryDC dc(image);
            dc.SetBackground(wxBrush(back));
            dc.Clear();
            wxRendererNative::Get().DrawComboBoxDropButton(this, dc, wxRect(size), state);
        }
        return image;
    };
    SetButtonBitmaps(draw(0), false, draw(wxCONTROL_PRESSED), draw(wxCONTROL_CURRENT), draw(wxCONTROL_DISABLED));
}

wxIMPLEMENT_DYNAMIC_CLASS(DayHourCombo, wxOwnerDrawnComboBox);
