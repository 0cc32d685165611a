#pragma once

#include <cstddef>
#include <algorithm>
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
    // Every row unwritten; the blocks' memory stays for the next fill.
    void Assign(std::size_t rows, std::size_t cols)
    {
        m_rows = rows;
        m_cols = cols;
        m_blockOf.assign(rows, kNone);
        // The chunks made stay, their blocks given out again from the first.
        m_made = 0;
        m_free.clear();
        if (m_chunkCols != cols) {
            m_chunks.clear();
            m_chunkCols = cols;
        }
    }
    void Clear()
    {
        Assign(0, 0);
        m_blockOf.shrink_to_fit();
        m_chunks.clear();
        m_chunks.shrink_to_fit();
        m_free.shrink_to_fit();
    }
    std::size_t Rows() const { return m_rows; }
    std::size_t Cols() const { return m_cols; }
    bool Fits(std::size_t rows, std::size_t cols) const { return m_rows == rows && m_cols == cols; }
    bool HasRow(std::size_t y) const { return y < m_rows && m_blockOf[y] != kNone; }

    // Null for an unwritten row.
    const T* Row(std::size_t y) const
    {
        return HasRow(y) ? Block(m_blockOf[y]) : nullptr;
    }
    const T& At(std::size_t y, std::size_t x) const
    {
        const T* row = Row(y);
        return row ? row[x] : Empty();
    }
    // Gives the row its block when it has none. A block stays where it is until its row is dropped.
    T* MutableRow(std::size_t y)
    {
        if (m_blockOf[y] == kNone) {
            std::uint32_t block;
            if (!m_free.empty()) {
                block = m_free.back();
                m_free.pop_back();
            } else {
                block = m_made++;
                if (block / kChunkRows == m_chunks.size())
                    m_chunks.push_back(std::make_unique<T[]>(kChunkRows * m_cols));
                else
                    std::fill_n(Block(block), m_cols, T());
            }
            m_blockOf[y] = block;
        }
        return Block(m_blockOf[y]);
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
        for (const auto& [y, block] : copies)
            std::copy_n(Block(block), m_cols, MutableRow(y));
    }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    // Blocks are made this many at once, in memory that never moves.
    static constexpr std::uint32_t kChunkRows = 64;
    T* Block(std::uint32_t block) const
    {
        return m_chunks[block / kChunkRows].get() + static_cast<std::size_t>(block % kChunkRows) * m_cols;
    }
    static const T& Empty()
    {
        static const T empty{};
        return empty;
    }

    std::size_t m_rows = 0;
    std::size_t m_cols = 0;
    std::vector<std::uint32_t> m_blockOf; // per row, its block, or kNone
    std::vector<std::unique_ptr<T[]>> m_chunks; // kChunkRows blocks of m_chunkCols places each
    std::size_t m_chunkCols = 0;
    std::uint32_t m_made = 0;                   // blocks given out of the chunks, dropped ones included
    std::vector<std::uint32_t> m_free;          // blocks of dropped rows, all T()
};
