/*
 * Keeps the ordered condition list and runs it against a matrix. Each editing call checks its
 * arguments first, then changes the list, then announces, so a refused call has no effect.
 * Conditions are copied on the way in, which keeps later changes to the caller's object out of the
 * list.
 */
#include "WarningConditionManager.h"

#include "WarningConditionGrid.h"

#include <algorithm>

void WarningConditionManager::Clear()
{
    m_conditions.clear();
    m_enable = true;
}

// Skips the entry at except, so SetCondition can keep an entry's own name; AddCondition passes the
// list size, which no entry has, to compare them all.
bool WarningConditionManager::HasName(const std::string& name, size_t except) const
{
    for (size_t i = 0; i < m_conditions.size(); ++i)
        if (i != except && m_conditions[i] && m_conditions[i]->GetName() == name)
            return true;
    return false;
}

// The index names a condition replaced in place; -1 stands for an insertion, removal or move,
// where positions shift.
void WarningConditionManager::Announce(int index)
{
    if (m_doc)
        m_doc->NotifyWarningConditionChanged(index);
}

bool WarningConditionManager::AddCondition(const WarningConditionPtr& condition, unsigned index)
{
    if (!condition || HasName(condition->GetName(), m_conditions.size()))
        return false;
    // An index past the end appends: with 3 conditions, index 10 inserts at 3.
    const size_t at = std::min<size_t>(index, m_conditions.size());
    m_conditions.insert(m_conditions.begin() + static_cast<std::ptrdiff_t>(at), CopyWarningCondition(condition));
    Announce(-1);
    return true;
}

bool WarningConditionManager::SetCondition(unsigned index, const WarningConditionPtr& condition)
{
    if (!condition || index >= m_conditions.size() || HasName(condition->GetName(), index))
        return false;
    m_conditions[index] = CopyWarningCondition(condition);
    Announce(static_cast<int>(index));
    return true;
}

bool WarningConditionManager::DelCondition(unsigned index)
{
    if (index >= m_conditions.size())
        return false;
    m_conditions.erase(m_conditions.begin() + static_cast<std::ptrdiff_t>(index));
    Announce(-1);
    return true;
}

bool WarningConditionManager::UpConditionIdx(unsigned index)
{
    if (index == 0 || index >= m_conditions.size())
        return false;
    std::swap(m_conditions[index - 1], m_conditions[index]);
    Announce(-1);
    return true;
}

bool WarningConditionManager::DownConditionIdx(unsigned index)
{
    // Adding 1 on the left, rather than subtracting from the size, keeps an empty list from
    // wrapping around.
    if (static_cast<size_t>(index) + 1 >= m_conditions.size())
        return false;
    std::swap(m_conditions[index], m_conditions[index + 1]);
    Announce(-1);
    return true;
}

WarningConditionPtr WarningConditionManager::GetCondition(unsigned index) const
{
    // This is the list's own entry, not a copy.
    return index < m_conditions.size() ? m_conditions[index] : WarningConditionPtr();
}

std::vector<WarningConditionManager::Marks> WarningConditionManager::RunChecks(MatrixBase2& matrix, const CPoint& from,
                                                                               const CPoint& to) const
{
    std::vector<Marks> marks;
    if (!m_enable)
        return marks;
    // One grid serves all the conditions, so columns read for one are reused by the next.
    const WarningConditionGrid grid(matrix);
    for (const WarningConditionPtr& condition : m_conditions) {
        if (!condition || !condition->IsShow())
            continue;
        // Needs to be fresh for each condition, since the count returned may include marks already
        // in it.
        WarningResult result;
        if (condition->CheckGrid(grid, from, to, result) > 0)
            marks.emplace_back(condition, std::move(result));
    }
    return marks;
}
