#pragma once

#include "LargeArrayAllocator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Rows x columns of T where most rows hold nothing but T(): a row is given its block of columns when
// first written, and an unwritten row reads as T() everywhere. The pair-by-week counts are such: a
// teacher's subjects make pairs with every class, most of which never count a lesson, and a full
// array of them grows with the school's size squared.
template <class T>
class SparseRowArray {
public:
    // Every row unwritten. Room for a block per row is reserved, not touched: only the blocks written
    // take memory, packed from the start.
    void Assign(std::size_t rows, std::size_t cols)
    {
        m_rows = rows;
        m_cols = cols;
        m_blockOf.assign(rows, kNone);
        m_free.clear();
        m_blocks.clear();
        if (m_blocks.capacity() < rows * cols) {
            decltype(m_blocks) fresh;
            fresh.reserve(rows * cols);
            m_blocks.swap(fresh);
        }
    }
    void Clear()
    {
        Assign(0, 0);
        m_blockOf.shrink_to_fit();
        m_blocks.shrink_to_fit();
        m_free.shrink_to_fit();
    }
    std::size_t Rows() const { return m_rows; }
    std::size_t Cols() const { return m_cols; }
    bool Fits(std::size_t rows, std::size_t cols) const { return m_rows == rows && m_cols == cols; }
    bool HasRow(std::size_t y) const { return y < m_rows && m_blockOf[y] != kNone; }

    // Null for an unwritten row.
    const T* Row(std::size_t y) const { return HasRow(y) ? Block(m_blockOf[y]) : nullptr; }
    const T& At(std::size_t y, std::size_t x) const
    {
        const T* row = Row(y);
        return row ? row[x] : Empty();
    }
    // Gives the row its block when it has none. Blocks may move when one is made: the pointer is for
    // this row's work alone.
    T* MutableRow(std::size_t y)
    {
        std::uint32_t& block = m_blockOf[y];
        if (block == kNone) {
            if (!m_free.empty()) {
                block = m_free.back();
                m_free.pop_back();
            } else {
                block = static_cast<std::uint32_t>(m_blocks.size() / (m_cols ? m_cols : 1));
                m_blocks.resize(m_blocks.size() + m_cols);
            }
        }
        return Block(block);
    }
    T& MutableAt(std::size_t y, std::size_t x) { return MutableRow(y)[x]; }
    // The row reads as T() again and its block goes to the next row written.
    void DropRow(std::size_t y)
    {
        if (!HasRow(y))
            return;
        std::fill_n(Block(m_blockOf[y]), m_cols, T());
        m_free.push_back(m_blockOf[y]);
        m_blockOf[y] = kNone;
    }
    // Row y of the new rows is old row newToOld[y], or unwritten for -1; old rows not taken are dropped.
    void MoveRows(const std::vector<int>& newToOld)
    {
        std::vector<std::uint32_t> blockOf(newToOld.size(), kNone);
        std::vector<char> taken(m_rows, 0);
        // Rows that take an old row another row took already: (row, the old row's block).
        std::vector<std::pair<std::size_t, std::uint32_t>> copies;
        for (std::size_t y = 0; y < newToOld.size(); ++y) {
            const int o = newToOld[y];
            if (o < 0 || static_cast<std::size_t>(o) >= m_rows || m_blockOf[static_cast<std::size_t>(o)] == kNone)
                continue;
            if (taken[static_cast<std::size_t>(o)])
                copies.emplace_back(y, m_blockOf[static_cast<std::size_t>(o)]);
            else
                blockOf[y] = m_blockOf[static_cast<std::size_t>(o)];
            taken[static_cast<std::size_t>(o)] = 1;
        }
        for (std::size_t o = 0; o < m_rows; ++o)
            if (!taken[o])
                DropRow(o);
        m_blockOf.swap(blockOf);
        m_rows = newToOld.size();
        for (const auto& [y, block] : copies) {
            T* to = MutableRow(y);
            std::copy_n(Block(block), m_cols, to);
        }
    }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    static const T& Empty()
    {
        static const T empty{};
        return empty;
    }
    T* Block(std::uint32_t block) { return m_blocks.data() + static_cast<std::size_t>(block) * m_cols; }
    const T* Block(std::uint32_t block) const { return m_blocks.data() + static_cast<std::size_t>(block) * m_cols; }

    std::size_t m_rows = 0;
    std::size_t m_cols = 0;
    std::vector<std::uint32_t> m_blockOf;             // per row, its block, or kNone
    std::vector<T, LargeArrayAllocator<T>> m_blocks; // m_cols places a block, in the order made
    std::vector<std::uint32_t> m_free;                // blocks of dropped rows, all T()
};
