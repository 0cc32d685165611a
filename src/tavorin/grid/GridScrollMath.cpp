/*
 * Computes scroll ranges, step distances and message filtering from plain integers. The free
 * functions keep nothing between calls, while the wheel and thumb classes depend on getting their
 * input in order of arrival.
 */
#include "GridScrollMath.h"

#include <cstdlib>

int ScrollUnitForExtent(int extentPx)
{
    if (extentPx < 32000)
        return 1;
    if (extentPx < 60000)
        return 2;
    return 4;
}

int GridScrollRange::Clamp(int pos) const
{
    if (pos > nMax - nPage)
        pos = nMax - nPage;
    // The lower bound comes last and wins when the page exceeds the range: nMax 100 and nPage 150
    // give -50, then 0.
    if (pos < nMin)
        pos = nMin;
    return pos;
}

GridScrollRange MakeScrollRange(int extentPx, int visiblePx, int unit)
{
    if (unit <= 0)
        unit = 1;
    GridScrollRange range;
    range.nMin = 0;
    range.nMax = extentPx / unit;
    range.nPage = visiblePx > 0 ? visiblePx / unit : 0;
    return range;
}

int RowLineStepUnits(int rowTop, int rowBottom, bool firstRow, int aboveHeight, int scrollPos, int unit, bool down)
{
    if (unit <= 0)
        unit = 1;
    // For a row from 101 to 130 and position 110 in unit 1, e is 9: down moves 21, to 131, and up
    // past a row of height 30 moves -39, to 71.
    const int e = std::abs(rowTop - scrollPos * unit);
    if (down)
        return ((rowBottom - rowTop) - e + 1) / unit;
    if (firstRow)
        return 0;
    return -((e + aboveHeight) / unit);
}

int ColumnWheelDistancePx(int colLeft, int colRight, bool firstCol, int beforeWidth, int scrollPos, int unit,
                          bool right)
{
    const int e = std::abs(colLeft - scrollPos * unit);
    if (right)
        return (colRight - colLeft) - e + 1;
    return e + (firstCol ? 0 : beforeWidth);
}

int WheelAccumulator::Add(int rotation)
{
    if ((rotation > 0 && m_pending < 0) || (rotation < 0 && m_pending > 0))
        m_pending = 0;
    m_pending += rotation;
    // Three turns of 50 give 150: one notch is returned and 30 kept.
    const int notches = m_pending / kNotch;
    m_pending -= notches * kNotch;
    return notches * kNotch;
}

void ThumbDragGuard::Begin(int cursorAlongAxis, int scrollPos)
{
    if (IsActive())
        return;
    m_startCursor = cursorAlongAxis;
    m_startPos = scrollPos;
}

void ThumbDragGuard::End()
{
    m_startCursor = kNone;
    m_startPos = kNone;
}

bool ThumbDragGuard::ShouldIgnore(int messagePos, int currentPos, int cursorAlongAxis) const
{
    if (!IsActive())
        return false;
    // Only a jump to or from the start position is suspect; other messages pass.
    if (messagePos != m_startPos && currentPos != m_startPos)
        return false;
    return std::abs(cursorAlongAxis - m_startCursor) > 4;
}
