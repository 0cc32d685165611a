/*
 * Turns a grid of cells or a selection into tab-separated text, and remembers per document which
 * held cells the last cut produced. SelectionClipboardText lays the records out on a rectangle and
 * leaves the writing to BuildClipboardText. The memo of cut cells is one map for the whole
 * program, filled by Set and searched newest first by Find and Take.
 */
#include "DocClipboardText.h"

#include "TextUtils.h"

#include <algorithm>
#include <climits>
#include <map>

std::string BuildClipboardText(const std::vector<CellVector>& grid)
{
    std::string text;
    for (size_t r = 0; r < grid.size(); ++r) {
        if (r > 0)
            text += '\n';
        for (size_t c = 0; c < grid[r].size(); ++c) {
            // The tab is written before the cell is looked at, so an empty field still holds its
            // column: A, no cell, B gives A, two tabs, B.
            if (c > 0)
                text += '\t';
            if (const CellPtr& cell = grid[r][c])
                text += QuoteCell(cell->GetText());
        }
    }
    return text;
}

std::string SelectionClipboardText(std::vector<SelCellInfo>& selection)
{
    if (selection.empty())
        return std::string();
    int minX = INT_MAX;
    int minY = INT_MAX;
    int maxX = INT_MIN;
    int maxY = INT_MIN;
    for (const SelCellInfo& record : selection) {
        minX = std::min(minX, record.GetPos().x);
        minY = std::min(minY, record.GetPos().y);
        maxX = std::max(maxX, record.GetPos().x);
        maxY = std::max(maxY, record.GetPos().y);
    }
    // Offsets from the minimum make header positions usable as indexes: x from -1 to 2 gives 4
    // columns, with -1 at index 0. Positions not selected stay null and become empty fields.
    std::vector<CellVector> grid(static_cast<size_t>(maxY - minY + 1), CellVector(static_cast<size_t>(maxX - minX + 1)));
    for (SelCellInfo& record : selection)
        grid[static_cast<size_t>(record.GetPos().y - minY)][static_cast<size_t>(record.GetPos().x - minX)] =
            record.GetCell();
    return BuildClipboardText(grid);
}

namespace {

// Weak pointers, so the memo does not keep a cell alive that has been dropped everywhere else;
// such an entry fails to lock and is passed over.
std::map<const CTavorinDoc*, std::vector<std::weak_ptr<CellBase2>>>& CutMemos()
{
    static std::map<const CTavorinDoc*, std::vector<std::weak_ptr<CellBase2>>> memos;
    return memos;
}

} // namespace

void LastCutCells::Set(const CTavorinDoc& doc, const CellVector& held)
{
    // Creates the document's entry if need be, and assign replaces whatever an earlier cut left in
    // it.
    auto& memo = CutMemos()[&doc];
    memo.assign(held.begin(), held.end());
}

void LastCutCells::Clear(const CTavorinDoc& doc)
{
    CutMemos().erase(&doc);
}

CellPtr LastCutCells::Find(const CTavorinDoc& doc, const CellBase2* like)
{
    const auto found = CutMemos().find(&doc);
    if (found == CutMemos().end() || !like)
        return nullptr;
    const auto& memo = found->second;
    for (auto it = memo.rbegin(); it != memo.rend(); ++it)
        if (CellPtr cell = it->lock(); cell && cell->IsSameTypeAndName(like))
            return cell;
    return nullptr;
}

CellPtr LastCutCells::Take(const CTavorinDoc& doc, const CellBase2* like)
{
    const auto found = CutMemos().find(&doc);
    if (found == CutMemos().end() || !like)
        return nullptr;
    auto& memo = found->second;
    for (auto it = memo.rbegin(); it != memo.rend(); ++it) {
        CellPtr cell = it->lock();
        if (cell && cell->IsSameTypeAndName(like)) {
            // erase needs a forward iterator, and base() of a reverse one points one element
            // further on, hence the step: for the last of 3 entries this gives index 2. The
            // iterators are invalid afterwards, so the method returns at once.
            memo.erase(std::next(it).base());
            return cell;
        }
    }
    return nullptr;
}
