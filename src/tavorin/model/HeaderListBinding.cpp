/*
 * Ties a derived control to one list at a time and turns the list's events into a single refill
 * hook. BindList registers this object as a receiver and calls OnListChanged at once; later events
 * arrive at the overrides here and call it again. The control then takes its visible items from
 * MakeRefillPlan and hands an item's key to Resolve when it needs the cell itself.
 */
#include "HeaderListBinding.h"

HeaderListBinding::~HeaderListBinding()
{
    // Ends the registration, so the list keeps no pointer to a destroyed receiver. UnbindList does
    // not call OnListChanged, which is pure virtual here.
    UnbindList();
}

void HeaderListBinding::BindList(const HeaderCellListPtr& list, CellVector restriction, CellPtr leftOut)
{
    UnbindList();
    m_restriction = std::move(restriction);
    m_leftOut = std::move(leftOut);
    m_list = list;
    if (m_list)
        m_list->AddReceiver(this);
    // Runs for an empty list too: the plan is then empty, so the control can clear itself.
    OnListChanged();
}

void HeaderListBinding::UnbindList()
{
    if (m_list)
        m_list->RemoveReceiver(this);
    m_list.reset();
}

bool HeaderListBinding::IsShown(const CellBase2& cell) const
{
    if (&cell == m_leftOut.get())
        return false;
    if (m_restriction.empty())
        return true;
    // Empty entries match nothing, so a restriction made only of them hides every cell.
    for (const CellPtr& allowed : m_restriction) {
        if (allowed && cell.IsSameTypeAndName(allowed.get()))
            return true;
    }
    return false;
}

HeaderListBinding::Plan HeaderListBinding::MakeRefillPlan(const std::string& rememberedName, bool lastMatch) const
{
    Plan plan;
    if (!m_list)
        return plan;
    for (const CellPtr& cell : m_list->GetCells()) {
        if (!cell || !IsShown(*cell))
            continue;
        const std::string& name = cell->GetName();
        // The position counts shown items, not list entries, and is taken before the push. With A,
        // B, A shown and A remembered, current is 2 with lastMatch and 0 without.
        if (!rememberedName.empty() && name == rememberedName && (lastMatch || plan.current < 0))
            plan.current = static_cast<int>(plan.items.size());
        plan.items.push_back({name, cell->GetTextColor(), cell.get()});
    }
    return plan;
}

CellPtr HeaderListBinding::Resolve(const CellBase2* key) const
{
    if (!m_list || !key)
        return nullptr;
    return m_list->GetSharedCell(key);
}

int HeaderListBinding::IndexOfNameIn(const CellBase2& cell) const
{
    if (!m_list)
        return -1;
    return m_list->IndexOfName(cell.GetName());
}

void HeaderListBinding::OnSet(HeaderCellListBase*, int, CellBase2*, CellBase2*, CommandList*)
{
    OnListChanged();
}

void HeaderListBinding::OnAfterDelete(HeaderCellListBase*, int, CellBase2*, CommandList*)
{
    OnListChanged();
}

void HeaderListBinding::OnAfterInsert(HeaderCellListBase*, int, CellBase2*, CommandList*)
{
    OnListChanged();
}

void HeaderListBinding::OnSwap(HeaderCellListBase*, int, int)
{
    OnListChanged();
}

void HeaderListBinding::OnClear(HeaderCellListBase*)
{
    OnListChanged();
}

void HeaderListBinding::OnReset(HeaderCellListBase*)
{
    OnListChanged();
}
