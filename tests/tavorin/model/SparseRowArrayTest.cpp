#include "SparseRowArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each row's values, unwritten rows as zeros.
std::vector<std::vector<int>> Values(const SparseRowArray<int>& a)
{
    std::vector<std::vector<int>> out(a.Rows(), std::vector<int>(a.Cols(), 0));
    for (size_t y = 0; y < a.Rows(); ++y)
        for (size_t x = 0; x < a.Cols(); ++x)
            out[y][x] = a.At(y, x);
    return out;
}

// Rows 0..rows-1 written with y * 10 + x + 1 where written[y].
SparseRowArray<int> Filled(size_t rows, size_t cols, const std::vector<bool>& written)
{
    SparseRowArray<int> a;
    a.Assign(rows, cols);
    for (size_t y = 0; y < rows; ++y)
        if (written[y])
            for (size_t x = 0; x < cols; ++x)
                a.MutableAt(y, x) = static_cast<int>(y * 10 + x + 1);
    return a;
}

} // namespace

// A row moves with its values whatever the order, a row taken twice is copied, a dropped row's block
// comes back empty to the next row written, and a refill starts from nothing.
TEST(SparseRowArray, RowsKeepTheirValuesThroughMovesDropsAndRefills)
{
    struct Case {
        const char* name;
        std::vector<int> newToOld;
    };
    const std::vector<bool> written = {true, false, true, true};
    for (const Case& c : {Case{"kept in order, one new", {0, -1, 2, 3, -1}},
                          Case{"reversed, one dropped", {3, 2, 1}},
                          Case{"one row twice", {2, 2, 0}},
                          Case{"all new", {-1, -1}}}) {
        SCOPED_TRACE(c.name);
        SparseRowArray<int> a = Filled(4, 3, written);
        const std::vector<std::vector<int>> before = Values(a);
        a.MoveRows(c.newToOld);
        std::vector<std::vector<int>> expected;
        for (int o : c.newToOld)
            expected.push_back(o >= 0 ? before[static_cast<size_t>(o)] : std::vector<int>(3, 0));
        EXPECT_EQ(Values(a), expected);
        // Blocks given back by the move are handed out zeroed.
        for (size_t y = 0; y < a.Rows(); ++y)
            if (!a.HasRow(y)) {
                const int* row = a.MutableRow(y);
                for (size_t x = 0; x < 3; ++x)
                    EXPECT_EQ(row[x], 0) << y << "," << x;
            }
        EXPECT_EQ(Values(a), expected);
    }

    SparseRowArray<int> a = Filled(200, 5, std::vector<bool>(200, true));
    a.DropRow(7);
    EXPECT_FALSE(a.HasRow(7));
    EXPECT_EQ(a.At(7, 2), 0);
    EXPECT_EQ(a.MutableRow(7)[2], 0);
    a.Assign(3, 5);
    EXPECT_EQ(Values(a), std::vector<std::vector<int>>(3, std::vector<int>(5, 0)));
    for (size_t y = 0; y < 3; ++y)
        EXPECT_EQ(a.MutableRow(y)[4], 0) << y;
}
