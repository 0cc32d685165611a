#pragma once

// What a summary grid's cell shows, as data: the texts with their colours and places. The summary
// grids compute these and draw them through DrawSumTexts, so what a cell says can be read without
// reading pixels.

#include "ColorRef.h"
#include "GridTypes.h"

#include <memory>
#include <string>
#include <vector>

class GridDC;
class CellBase2;
class CGridMatrixBase2;
class HeaderCellListBase;

struct SumText {
    enum Place : int {
        Top,   // from the cell's top-left corner
        Lower, // from the top-left corner of the cell's lower half
        Run,   // where the previous text ended
        Right, // right-aligned into the whole cell
    };
    Place place = Top;
    std::string text;
    ColorRef color = kGridBlack;

    bool operator==(const SumText&) const = default;
};

using SumTexts = std::vector<SumText>;

void DrawSumTexts(GridDC& dc, const GridRect& rect, const SumTexts& texts);
// The rectangle to draw a cell's Top and Lower texts in when they are two lines of the line height, so
// that the cell, less its grid line in the last row, is shared evenly above, between and below them.
GridRect SpreadTwoLines(const GridRect& cell, int lineHeight);

// "%+2d" with a zero, which printf signs, shown unsigned as "  0".
std::string FormatSignedNum(int value);

// The colours of high and low values; black where the settings hold no such colour.
ColorRef SumHighColor();
ColorRef SumLowColor();
// A rank mark's colour: positive high, negative low, else the given one.
ColorRef RankColor(int mark, ColorRef otherwise);
// Low below the plan, high above it, else the given one.
ColorRef PlanCompareColor(int actual, int plan, ColorRef otherwise);

// A count cell's two lines, actual over plan; signed where the cell shows the corrections alone.
void AppendActualOverPlan(SumTexts& out, int actual, int plan, bool correctionsAlone, ColorRef color);
// The timetable mode's weekly count, in its rank's colour where the colour type ranks.
void AppendWeekCount(SumTexts& out, int weekNum, int weekRank, bool ranked, ColorRef color);

// The width the widest of the texts takes in the pane's font, with room for the cell's line; 0 without
// a pane. Headers size themselves by it where their table width would cut a total off.
int WidestTextWidth(const CGridMatrixBase2* pane, const std::vector<std::string>& texts);

// The header cell at the index of the list; null outside it.
CellBase2* SumHeaderCell(const std::shared_ptr<HeaderCellListBase>& list, int index);
