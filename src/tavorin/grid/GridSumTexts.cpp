/*
 * Composes the number texts of sum cells, draws them, and picks their colours from the settings.
 * The Append functions add texts with a place and a colour to a list, which DrawSumTexts draws in
 * order. The order counts, because a Run text is put at the position where the drawing context
 * stands at that moment.
 */
#include "GridSumTexts.h"

#include "GridDC.h"
#include "GridMatrixBase2.h"
#include "HeaderCellListBase.h"
#include "SettingInfo.h"
#include "TextUtils.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>

void DrawSumTexts(GridDC& dc, const GridRect& rect, const SumTexts& texts)
{
    for (const SumText& t : texts) {
        switch (t.place) {
        case SumText::Top:
            DrawTextRun(dc, wxPoint(rect.left, rect.top), t.text, t.color);
            break;
        case SumText::Lower:
            DrawTextRun(dc, wxPoint(rect.left, rect.top + rect.Height() / 2), t.text, t.color);
            break;
        case SumText::Run:
            dc.SetTextColor(t.color);
            dc.OutputText(t.text);
            break;
        case SumText::Right: {
            GridRect out;
            GridRect measured;
            // The position is saved and put back, so a Run text after a right-aligned one
            // continues where the text before it left off.
            const wxPoint keep = dc.GetCurrentPos();
            DrawTextInRect(out, dc, t.text, t.color, rect, measured, GridTextFormat::Right | GridTextFormat::SingleLine);
            dc.SetUpdateCurrentPos(true);
            dc.MoveTo(keep.x, keep.y);
            break;
        }
        }
    }
}

GridRect SpreadTwoLines(const GridRect& cell, int lineHeight)
{
    // A glyph's ink fills its line but for about a pixel, so lines a pixel closer than their height
    // still leave a gap between them; the rest of the room is split above and below.
    const int step = std::max(1, lineHeight - 1);
    // For a cell 41 high and lines of 15, step is 14 and the top moves down by (40 - 14 - 15) / 2
    // = 5. The result is two steps high, so DrawSumTexts, which halves the height, sets the lower
    // line exactly one step below. In a cell too low for both lines the top stays at the cell's.
    const int room = cell.Height() - 1;
    const int top = cell.top + std::max(0, (room - step - lineHeight) / 2);
    return GridRect(cell.left, top, cell.right, top + 2 * step);
}

std::string FormatSignedNum(int value)
{
    // Handled apart because the format would write +0; 5 gives "+5" and -12 gives "-12".
    if (value == 0)
        return "  0";
    return FormatStr("%+2d", value);
}

ColorRef PlanCompareColor(int actual, int plan, ColorRef otherwise)
{
    return actual < plan ? SumLowColor() : actual > plan ? SumHighColor() : otherwise;
}

void AppendActualOverPlan(SumTexts& out, int actual, int plan, bool correctionsAlone, ColorRef color)
{
    if (correctionsAlone) {
        out.push_back({SumText::Top, "  " + FormatSignedNum(actual), color});
        out.push_back({SumText::Lower, "/" + FormatSignedNum(plan), color});
    } else {
        // 25 against 30 gives "   25" above "/ 30".
        out.push_back({SumText::Top, FormatStr("  %3d", actual), color});
        out.push_back({SumText::Lower, FormatStr("/%3d", plan), color});
    }
}

void AppendWeekCount(SumTexts& out, int weekNum, int weekRank, bool ranked, ColorRef color)
{
    // The rank affects the colour alone, and just when ranked is set.
    out.push_back({SumText::Top, FormatStr("%4d", weekNum), ranked ? RankColor(weekRank, color) : color});
}

ColorRef SumHighColor()
{
    return SettingInfo::Instance().GetColor(SettingInfo::COLOR_SUM_HIGH_NUM);
}

ColorRef SumLowColor()
{
    return SettingInfo::Instance().GetColor(SettingInfo::COLOR_SUM_LOW_NUM);
}

ColorRef RankColor(int mark, ColorRef otherwise)
{
    return mark > 0 ? SumHighColor() : mark < 0 ? SumLowColor() : otherwise;
}

// Null for a missing list or an index outside it; the cell still belongs to the list.
CellBase2* SumHeaderCell(const std::shared_ptr<HeaderCellListBase>& list, int index)
{
    if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
        return nullptr;
    return list->GetCells()[static_cast<size_t>(index)].get();
}

int WidestTextWidth(const CGridMatrixBase2* pane, const std::vector<std::string>& texts)
{
    if (!pane)
        return 0;
    // The bitmap is there to give the context something to measure on; CalcRect asks for the size
    // without drawing.
    wxBitmap bitmap(1, 1);
    wxMemoryDC memory(bitmap);
    GridDC dc(memory, GetGridTextCache());
    dc.SetFont(pane->GetPaneFont());
    int widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, dc.DrawText(text, GridRect(0, 0, 0, 0), GridTextFormat::CalcRect).Width());
    // Two pixels are added to the widest text, so an empty list gives 2, while a null pane gives
    // 0.
    return widest + 2;
}
