#pragma once

#include <cstdint>

// A place in a matrix: x counts columns, y rows, both from 0. A negative x names the row-header column
// (the header cell of row y), a negative y the column-header row; the grids use -1 for both.
struct CPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(std::int32_t px, std::int32_t py) : x(px), y(py) {}

    constexpr bool operator==(const CPoint& other) const = default;
};

// Every ordered set and map of positions walks the grid row by row, left to right; header positions
// (negative coordinates) therefore come before the cells of the grid.
constexpr bool operator<(const CPoint& a, const CPoint& b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// Key of intermediate position sets (move planning, the adjoining-lesson checks).
class CPointEx : public CPoint {
public:
    CPointEx(std::int32_t px, std::int32_t py) : CPoint(px, py) {}
    CPointEx(const CPointEx&) = default;
    CPointEx& operator=(const CPointEx&) = default;
    virtual ~CPointEx() = default;
};

namespace Utils {

// Key of the sets of cell positions (warning results, drag targets, painting).
class CPointCmp : public CPoint {
public:
    CPointCmp(std::int32_t px, std::int32_t py) : CPoint(px, py) {}
    CPointCmp(const CPointCmp&) = default;
    CPointCmp& operator=(const CPointCmp&) = default;
    virtual ~CPointCmp() = default;
};

} // namespace Utils
