#pragma once

// A drop-down list of a master list's cells (classes, subjects, teachers, hour types), each drawn
// in its cell's text colour, with the multi-value behaviour of CSCombBox. Item data is the cell's
// key (its raw pointer, a key only): GetSelectedCell and GetCell resolve it through the bound list.
//
// While bound it follows every change of the list: it refills and keeps the current entry by
// name (the renamed entry itself by its cell), and keeps the collected values and the user's
// choice. The binding ends with SetHeaderCellList(nullptr) or with the window.

#include "HeaderListBinding.h"
#include "MultiValueCombo.h"

#include <wx/odcombo.h>

class CHeaderListComboBox : public CSCombBoxT<wxOwnerDrawnComboBox, const CellBase2*>, public HeaderListBinding {
public:
    static constexpr int kItemHeight = 22;

    CHeaderListComboBox() = default;
    CHeaderListComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = wxASCII_STR(wxComboBoxNameStr));
    ~CHeaderListComboBox() override;
    // Always a drop-down list: typing a text that is no cell would mean nothing.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxComboBoxNameStr));

    // Binds the list and fills the entries: an empty first entry (no cell) when asked, then the
    // list's cells, only those of the restriction's kinds and names when it is not empty.
    void SetHeaderCellList(const HeaderCellListPtr& list, bool emptyFirstItem = true, CellVector restriction = {});

    // The cell of an entry or of the selected one; empty for the empty and blank entries and for a
    // cell that has left the list.
    CellPtr GetCell(int index) const;
    CellPtr GetSelectedCell() const;
    // The text colour an entry is drawn in.
    wxColour GetItemColour(int index) const;
    // The background of the shown entry in the closed control (an invalid colour: the window's); a
    // pane marks the row and column it follows with it.
    void SetFieldColour(const wxColour& colour);
    const wxColour& GetFieldColour() const { return m_fieldColour; }

protected:
    void OnListChanged() override;
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

private:
    bool m_emptyFirstItem = true;
    wxColour m_fieldColour;
};

// An hour-type combo of the day pane: reached by Tab only in the columns the refresh marks.
class DayHourCombo : public CHeaderListComboBox {
public:
    DayHourCombo() = default;
    void SetTabStop(bool tabStop) { m_tabStop = tabStop; }
    bool IsTabStop() const { return m_tabStop; }
    bool AcceptsFocusFromKeyboard() const override
    {
        return m_tabStop && CHeaderListComboBox::AcceptsFocusFromKeyboard();
    }
    // Shows the drop button as images of the toolkit's own button, drawn once per state and height:
    // the toolkit builds a style for every button it draws, most of what repainting a combo costs,
    // and the day pane repaints dozens of them on every change of day.
    void UseDrawnButton();

private:
    void DrawButtonImages();

    bool m_tabStop = false;
    bool m_drawnButton = false;
    int m_buttonWidth = 0;
    int m_buttonImageHeight = 0;
    wxDECLARE_DYNAMIC_CLASS(DayHourCombo);
};
