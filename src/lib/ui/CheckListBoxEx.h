#pragma once

// The check list of the editing dialogs and panes, drawn by the program itself so that each item
// can carry its own text colour, a mark colour and a warning draw style (the bits of
// CDrawTypeComboBox: 1 bold, 2 background, 4 frame, 8 corner mark, 16 underline).
//
// Items have a text, a check, an enabled state and an integer item data. The three per-item
// vectors (text colours, mark colours, draw bits) may be shorter than the list: an item beyond
// them draws in the window-text colour on the window colour with the background bit set.
//
// A click on an item's box, or Space on the current item, toggles its check and sends one
// wxEVT_CHECKLISTBOX (GetInt: the item) from the control's id; clicks elsewhere select items as
// a list box does (several at once with wxLB_MULTIPLE) and send wxEVT_LISTBOX. Disabled items
// and a disabled control do not toggle.

#include "ColorRef.h"

#include <wx/bitmap.h>
#include <wx/vlbox.h>

#include <cstdint>
#include <string>
#include <vector>

class CCheckListBoxEx : public wxVListBox {
public:
    // Draw bits of an item.
    enum DrawBits { DrawBold = 1, DrawBack = 2, DrawFrame = 4, DrawCorner = 8, DrawUnderline = 16 };
    // Wide enough for a pointer used as a key.
    using ItemData = std::intptr_t;

    CCheckListBoxEx() = default;
    CCheckListBoxEx(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = wxASCII_STR(wxVListBoxNameStr));
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxVListBoxNameStr));
    bool SetFont(const wxFont& font) override;

    // --- items ---
    struct NewItem {
        wxString text;
        ItemData data = 0;
        bool checked = false;
    };
    // Replaces every item at once: one layout and one repaint however long the list.
    void SetItems(const std::vector<NewItem>& items);
    int Append(const wxString& text, ItemData itemData = 0);
    void Clear();
    unsigned int GetCount() const { return static_cast<unsigned int>(m_items.size()); }
    wxString GetString(unsigned int index) const;
    ItemData GetItemData(unsigned int index) const;
    void Check(unsigned int index, bool check = true);
    bool IsChecked(unsigned int index) const;
    void EnableItem(unsigned int index, bool enable = true);
    bool IsItemEnabled(unsigned int index) const;
    // The selected items in list order (empty when none is).
    std::vector<int> GetSelections() const;
    // The item with the keyboard focus (Space toggles it), -1 when none is.
    int GetCurrentItem() const;
    // Moves the keyboard focus to the item without selecting it.
    void SetCurrentItem(int index);

    // --- colours and draw bits; each change repaints the control ---
    void SetTextColors(std::vector<ColorRef> colors);
    void SetBackColors(std::vector<ColorRef> colors);
    void SetDrawBits(std::vector<int> bits);
    const std::vector<ColorRef>& GetTextColors() const { return m_textColors; }
    const std::vector<ColorRef>& GetBackColors() const { return m_backColors; }
    const std::vector<int>& GetDrawBits() const { return m_drawBits; }

    // --- fillers: each empties the list first ---
    // 月..日, item data 1..7, 土 blue and 日 red; checked: zero-based weekdays, Monday first.
    void SetDays(const std::vector<int>& checked);
    // "1".."count"; checked: zero-based indexes.
    void SetHours(int count, const std::vector<int>& checked);
    // "1～2" .. "count-1～count".
    void SetHourPairs(int count, const std::vector<int>& checked);
    // One item showing how a warning will look.
    void SetSampleItem(const wxString& text, bool checked, ColorRef markColor, int drawBits);

    // --- checks ---
    bool CheckAll();
    bool UncheckAll();
    // Item i is checked exactly when i is in the indexes.
    bool SetCheckedIndexes(const std::vector<int>& indexes);
    // The ticked entries in list order, zero-based; empty when every entry is ticked (or the
    // list is empty), which means no restriction.
    std::vector<int> GetCheckedIndexes() const;
    // The same, one-based.
    std::vector<int> GetCheckedNumbers() const;

    // --- summaries of the checked items ---
    // "全日" (none or all), "平日" (Monday to Friday), "<day>以外" (six), else the days run together.
    std::string GetDaysText() const;
    // "全時間", "午前" (periods 1-4), "午後" (5 to the last), "<period>以外" (six), else joined by ",".
    std::string GetHoursText() const;
    // As GetHoursText with "午前" for pairs 1-3 and "午後" for pairs 4 to the last.
    std::string GetHourPairsText() const;

    // Texts wider than the list break onto further lines (at any character: Japanese has no spaces)
    // instead of running past its edge; the items grow with their lines and follow the list's width.
    void SetWrapText(bool wrap);
    bool GetWrapText() const { return m_wrap; }
    // The lines an item shows at the list's present width.
    wxArrayString GetItemLines(size_t index) const;

    // Draws one item as the list shows it, into any device context.
    void PaintItem(wxDC& dc, const wxRect& rect, size_t index) const;
    // The box's rectangle inside an item's rectangle.
    wxRect GetCheckBoxRect(const wxRect& itemRect) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    struct Item {
        wxString text;
        ItemData data = 0;
        bool checked = false;
        bool enabled = true;
    };

    void BindInput();
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSizeWrap(wxSizeEvent& event);
    // Toggles an enabled item and tells the owner; false when the item cannot be toggled.
    bool ToggleByUser(int index);
    void ItemsChanged();
    // Black on the window colour, as the period lists show.
    void ColourAsNumbers();
    std::string SummaryText(const char* allText, int morningCount, const char* separator) const;

    // The system's colours, read once: asking the toolkit for each item costs more than drawing it.
    struct Palette {
        ColorRef window = 0;
        ColorRef windowText = 0;
        ColorRef highlight = 0;
        ColorRef highlightText = 0;
    };
    const Palette& GetPalette() const;
    wxSize BoxSize() const;
    // The box of a state, drawn once on the window colour: the toolkit builds its style for every
    // box it draws, which costs milliseconds a box.
    const wxBitmap& BoxImage(bool checked, bool disabled) const;

    // The lines of a text within a width.
    wxArrayString WrapLines(const wxString& text, int width) const;
    int TextWidth() const;

    std::vector<Item> m_items;
    bool m_wrap = false;
    int m_wrapWidth = -1;
    mutable Palette m_palette;
    mutable bool m_paletteRead = false;
    mutable wxSize m_boxSize;
    mutable wxBitmap m_boxImages[4];
    mutable int m_rowHeight = 0;
    std::vector<ColorRef> m_textColors;
    std::vector<ColorRef> m_backColors;
    std::vector<int> m_drawBits;
};
