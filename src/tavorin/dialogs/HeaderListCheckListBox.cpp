/*
 * Keeps a check list box in step with a bound master list and translates between its check marks
 * and cells. Each item carries a cell pointer as data, which is compared as a key and turned back
 * into a cell through Resolve. A change of the list arrives at OnListChanged, which rebuilds the
 * items from a refill plan and carries the ticks over by key.
 */
#include "HeaderListCheckListBox.h"

#include "WxColorRef.h"

#include <wx/settings.h>

#include <set>

CHeaderListCheckListBox::~CHeaderListCheckListBox()
{
    // Ends the binding while the control still exists, so that no change of the list reaches it
    // during the base destructors.
    UnbindList();
}

void CHeaderListCheckListBox::SetHeaderCellList(const HeaderCellListPtr& list, CellVector restriction, CellPtr leftOut)
{
    BindList(list, std::move(restriction), std::move(leftOut));
}

CellPtr CHeaderListCheckListBox::GetCell(int index) const
{
    if (index < 0 || static_cast<unsigned>(index) >= GetCount())
        return nullptr;
    return Resolve(KeyOf(static_cast<unsigned>(index)));
}

void CHeaderListCheckListBox::SetCheckedCells(const CellVector& cells)
{
    // Each given cell is replaced by the bound list's cell of the same name, so cells from another
    // list match too. Null cells and unknown names add no key; without a bound list the set stays
    // empty and every item is unchecked.
    std::set<const CellBase2*> keys;
    if (const HeaderCellListPtr& list = GetBoundList()) {
        for (const CellPtr& cell : cells) {
            if (cell) {
                if (const CellPtr inList = list->GetCellByName(cell->GetName()))
                    keys.insert(inList.get());
            }
        }
    }
    for (unsigned i = 0; i < GetCount(); ++i)
        Check(i, keys.count(KeyOf(i)) != 0);
}

CellVector CHeaderListCheckListBox::GetCheckedCells() const
{
    CellVector cells;
    for (unsigned i = 0; i < GetCount(); ++i) {
        if (!IsChecked(i))
            continue;
        // A ticked item whose cell has left the list resolves to null and is dropped.
        if (CellPtr cell = Resolve(KeyOf(i)))
            cells.push_back(std::move(cell));
    }
    return cells;
}

std::string CHeaderListCheckListBox::GetCheckedText(const std::string& noneText, const std::string& allText) const
{
    const CellVector cells = GetCheckedCells();
    if (cells.empty())
        return noneText;
    // The test for none comes first: a box without items would otherwise give the all text, as 0
    // equals 0.
    if (cells.size() == GetCount())
        return allText;
    std::string text;
    for (const CellPtr& cell : cells) {
        if (!text.empty())
            text += ",";
        text += cell->GetName();
    }
    return text;
}

void CHeaderListCheckListBox::OnListChanged()
{
    const std::string currentText = GetString(static_cast<unsigned>(GetCurrentItem())).utf8_string();
    // Read before SetItems replaces the items. Keys rather than names are kept, so a cell renamed
    // in place keeps its tick.
    std::set<const CellBase2*> checkedKeys;
    for (unsigned i = 0; i < GetCount(); ++i) {
        if (IsChecked(i))
            checkedKeys.insert(KeyOf(i));
    }

    Freeze();
    const HeaderListBinding::Plan plan = MakeRefillPlan(currentText, false);
    std::vector<NewItem> items;
    std::vector<ColorRef> textColors;
    for (const HeaderListBinding::Item& item : plan.items) {
        // A user's ticks are input too: the cells still listed keep theirs.
        items.push_back({wxString::FromUTF8(item.name), reinterpret_cast<ItemData>(item.key),
                         checkedKeys.count(item.key) != 0});
        textColors.push_back(item.textColor);
    }
    SetItems(items);
    SetTextColors(std::move(textColors));
    SetBackColors(std::vector<ColorRef>(plan.items.size(), ToColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))));
    SetDrawBits(std::vector<int>(plan.items.size(), 0));
    if (!plan.items.empty()) {
        const int current = plan.current >= 0 ? plan.current : 0;
        // A list of several choices only gets its focus back: selecting would change what the
        // user selected.
        if (HasMultipleSelection())
            SetCurrentItem(current);
        else
            SetSelection(current);
    }
    Thaw();
}
