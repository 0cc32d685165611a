/*
 * Fills two tables, name to index and cell to index, whose name keys point into character blocks
 * reused from one fill to the next. Clear rewinds to the first block and frees none; Keep adds a
 * block only when no remaining one has room.
 */
#include "ListIndex.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

} // namespace

void ListIndex::Clear()
{
    m_named = 0;
    m_names.clear();
    m_cells.clear();
    m_block = 0;
    m_used = 0;
}

void ListIndex::Reserve(std::size_t count)
{
    m_names.reserve(count);
    m_cells.reserve(count);
}

std::string_view ListIndex::Keep(std::string_view name)
{
    if (name.empty())
        return std::string_view();
    // The tail of a block passed over stays unused until the next Clear: with 65,530 of 65,536
    // bytes taken, a 10-byte name moves on.
    while (m_block < m_blocks.size() && m_used + name.size() > m_blockSizes[m_block]) {
        ++m_block;
        m_used = 0;
    }
    if (m_block == m_blocks.size()) {
        // A name longer than kBlockBytes gets a block of its own size.
        const std::size_t size = std::max(kBlockBytes, name.size());
        m_blocks.push_back(std::make_unique<char[]>(size));
        m_blockSizes.push_back(size);
        m_used = 0;
    }
    char* at = m_blocks[m_block].get() + m_used;
    std::memcpy(at, name.data(), name.size());
    m_used += name.size();
    return std::string_view(at, name.size());
}

bool ListIndex::Add(std::string_view name, const CellBase2* cell, int index)
{
    // Keep has to copy before the table can say whether the name is new, so the fill position is
    // remembered first.
    const std::size_t block = m_block;
    const std::size_t used = m_used;
    const bool added = m_names.emplace(Keep(name), index);
    if (added) {
        ++m_named;
    } else {
        // A name held already: its copy is given back.
        m_block = block;
        m_used = used;
    }
    m_cells.emplace(cell, index);
    return added;
}
