#pragma once

// The arithmetic of the grid's scrolling, apart from any window so that it can be checked alone.
//
// Scroll positions count scroll units of 1, 2 or 4 pixels: the content extent is divided by the unit
// so that positions stay within 16 bits on the platforms whose scroll messages carry no more.

#include "GridTypes.h"

#include <climits>

// 1 below 32000 pixels, 2 from 32000, 4 from 60000.
int ScrollUnitForExtent(int extentPx);

// One scroll bar's range in units: positions run from nMin to nMax - nPage.
struct GridScrollRange {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;

    int Clamp(int pos) const;
    // Whether the bar has anything to scroll (the whole range does not fit on one page).
    bool IsScrollable() const { return nPage <= nMax - nMin && nMax > nPage; }
};

GridScrollRange MakeScrollRange(int extentPx, int visiblePx, int unit);

// The distance in units of one line step of the vertical bar. rowTop and rowBottom are the content
// rectangle of the row-header cell at the top of the pane (top = row top + 1, bottom = row top +
// height); aboveHeight is the height of the row above it (0 when there is none, which for the first
// row gives 0 going up). Negative going up.
int RowLineStepUnits(int rowTop, int rowBottom, bool firstRow, int aboveHeight, int scrollPos, int unit, bool down);

// The pixel distance one notch of the horizontal wheel moves: the rest of the leftmost visible column
// going right, the part of it out of view plus the column before it going left.
int ColumnWheelDistancePx(int colLeft, int colRight, bool firstCol, int beforeWidth, int scrollPos, int unit,
                          bool right);

// Collects wheel rotation per axis and hands it on in whole notches, keeping the rest: a touchpad's
// small deltas add up to a notch instead of scrolling a row each. A turn the other way drops what was
// collected the first way.
class WheelAccumulator {
public:
    static constexpr int kNotch = 120;
    // The rotation to act on now: a multiple of kNotch, 0 while less than a notch has gathered.
    int Add(int rotation);
    int Pending() const { return m_pending; }
    void Reset() { m_pending = 0; }

private:
    int m_pending = 0;
};

// Ignores the stray messages of a thumb drag that snap back to where the drag began once the pointer
// has wandered off along the bar's axis. Begin on the first thumb message, End on the end of the drag.
class ThumbDragGuard {
public:
    static constexpr int kNone = INT_MAX;

    bool IsActive() const { return m_startPos != kNone; }
    // Records the drag start when none is recorded.
    void Begin(int cursorAlongAxis, int scrollPos);
    void End();
    // A message at messagePos while the bar stands at currentPos, the pointer now at cursorAlongAxis.
    bool ShouldIgnore(int messagePos, int currentPos, int cursorAlongAxis) const;
    int StartPos() const { return m_startPos; }

private:
    int m_startCursor = kNone;
    int m_startPos = kNone;
};
