/*
 * Checks how the year plan grid sizes, colours and explains its days, with a row for each day and
 * a column for each field. The tests change the plan through DocOperations or the display
 * settings, then either read the body's widths and heights or paint a pane and examine the pixels
 * of single cells. Heights of rows with text are computed from the measured line height, which
 * depends on the installed font, while the fixed widths are plain pixel numbers for a font size.
 * Row 0 is Monday 2024-04-01, so row 5 is a Saturday.
 */
#include "GridTestFixture.h"

#include "DocOperations.h"
#include "GridCtrlYearSchedule.h"
#include "GridDC.h"

#include <wx/dcmemory.h>

using namespace gui_test;

namespace {

using FT = YearScheduleFiledType;

class YearPlanGrid : public GridFixtureT<CGridCtrlYearSchedule> {
protected:
    // The grid is registered with the document before it is bound, so edits made by the tests
    // reach it and a row's height can be read right after a change.
    void SetUp() override
    {
        GridFixtureT<CGridCtrlYearSchedule>::SetUp();
        doc.AddReceiver(grid);
        Bind(doc.GetMatrixYearSchedule());
    }

    YearSchedule& Plan() { return *doc.GetYearSchedule(); }
    // Looks the column up by field type, so the tests do not depend on the order of the columns.
    int Col(int type) { return Plan().GetFldColIdx(type); }
    void SetText(int day, int type, const std::string& text)
    {
        // A failed ASSERT_ returns from this helper only; the calling test records the failure and
        // goes on.
        ASSERT_TRUE(DocOperations(doc).SetDayFldText(day, type, text));
    }
    // at() throws on a bad index; a negative one turns into a huge size_t and is caught the same
    // way.
    int Width(int col) { return grid->GetBody()->GetColWidths().at(static_cast<size_t>(col)); }
    int Height(int row) { return grid->GetBody()->GetRowHeights().at(static_cast<size_t>(row)); }
    // The height of one line of the body's font.
    int LineHeight()
    {
        // A memory DC needs a bitmap before it can measure text; one pixel is enough, since
        // nothing is drawn.
        wxBitmap bitmap(1, 1);
        wxMemoryDC memory(bitmap);
        GridDC dc(memory, GetGridTextCache());
        dc.SetFont(grid->GetBody()->GetPaneFont());
        return dc.LineHeight();
    }
    static int DarkPixels(const wxImage& image, const GridRect& r)
    {
        // A pixel counts as dark when its three channels add up to less than 384, about half of
        // the 765 of white. Pure red (200, 0, 0) therefore counts as ink too.
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384;
        return count;
    }

    // The most inked pixel of the rectangle: text is drawn smoothed, only its cores have the full colour.
    static ColorRef DarkestPixel(const wxImage& image, const GridRect& rect)
    {
        // Starting from white means that an empty or wholly white rectangle answers white.
        ColorRef darkest = kGridWhite;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const ColorRef p = Pixel(image, x, y);
                if (RedOf(p) + GreenOf(p) + BlueOf(p) < RedOf(darkest) + GreenOf(darkest) + BlueOf(darkest))
                    darkest = p;
            }
        return darkest;
    }

    SavedSettings saved;
};

// Margins and the fixed widths by font size; a blank day is two font heights tall.
TEST_F(YearPlanGrid, FixedSizesFollowTheFontSize)
{
    struct Case {
        int fontSize;
        bool detail;
        int holidayWidth;
        int eventWidth;
        int blankRow;
    };
    // Each sum is the content plus a margin that grows with the font: 3, 4, 5 across and 4, 5, 6
    // down. At size 18 a blank row is 2 * 18 + 6 = 42. The last case has the detailed display off,
    // and the same rule holds.
    const std::vector<Case> cases = {
        {14, true, 10 + 3, 200 + 3, 28 + 4},
        {16, true, 14 + 4, 230 + 4, 32 + 5},
        {18, false, 16 + 5, 260 + 5, 36 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize);
        grid->SetShowDetail(c.detail);
        grid->SetGridFontSize(c.fontSize);
        EXPECT_EQ(Width(Col(FT::FLD_HOLIDAY)), c.holidayWidth);
        EXPECT_EQ(Width(Col(FT::FLD_SCHOOL_EVENT)), c.eventWidth);
        EXPECT_EQ(Height(1), c.blankRow);
    }
}

TEST_F(YearPlanGrid, LongTextsWidenTheColumnOnlyWithTheDetailedDisplay)
{
    std::string longEvent;
    for (int i = 0; i < 4; ++i)
        longEvent += "体育祭の予行練習と実行委員会の打ち合わせ";
    SetText(2, FT::FLD_SCHOOL_EVENT, longEvent);
    SetText(4, FT::FLD_WEEK_SCHEDULE_COMMENT, "一行目,二行目");
    const int lh = LineHeight();
    const int event = Col(FT::FLD_SCHOOL_EVENT);

    ASSERT_TRUE(grid->IsShowDetail());
    EXPECT_GT(Width(event), 600);
    // A row is as tall as its lines but never below two font heights, plus the margin of 4. With a
    // line height of 17, one line gives 28 + 4 = 32 and the two-part comment 34 + 4 = 38.
    EXPECT_EQ(Height(2), std::max(28, lh) + 4);
    EXPECT_EQ(Height(4), std::max(28, 2 * lh) + 4) << "the comment's two parts, one per line";

    // The return value tells whether the setting changed, so the same call answers false the
    // second time.
    EXPECT_TRUE(grid->SetShowDetail(false));
    EXPECT_FALSE(grid->SetShowDetail(false));
    EXPECT_EQ(Width(event), 203);
    // The text has 80 full-width characters and cannot fit into 200 pixels. Only a lower bound is
    // checked, because the number of wrapped lines depends on the font's widths.
    EXPECT_GE(Height(2), 3 * lh + 4) << "wrapped within the column";
    EXPECT_EQ(Height(4), std::max(28, 2 * lh) + 4);
    EXPECT_EQ(Height(3), 28 + 4);
}

// One character per line: a holiday of five full-width characters is at least five font heights
// tall, and a one-cell edit resizes the row at once.
TEST_F(YearPlanGrid, AHolidayNameStandsOneCharacterPerLine)
{
    // A line is never lower than the font size of 14, even if the font itself measures less.
    const int line = std::max(14, LineHeight());
    SetText(3, FT::FLD_HOLIDAY, "海の日祝日");
    EXPECT_EQ(Height(3), 5 * line + 4);
    // With two bytes for a full-width character and one for the letter, the text has 2 + 2 + 1 = 5
    // bytes; half of that, rounded up, is 3 lines.
    SetText(3, FT::FLD_HOLIDAY, "祝日a");
    EXPECT_EQ(Height(3), 3 * line + 4) << "five bytes round up to three lines";
    // Clearing the name must shrink the row again, down to the blank height of 32.
    SetText(3, FT::FLD_HOLIDAY, "");
    EXPECT_EQ(Height(3), 2 * 14 + 4);
}

TEST_F(YearPlanGrid, DatesAreColouredByHolidayAndWeekday)
{
    SettingInfo::Instance().SetColor(SettingInfo::COLOR_HOLIDAY, RgbColor(0, 160, 0));
    SettingInfo::Instance().SetColor(SettingInfo::COLOR_SUNDAY, RgbColor(200, 0, 0));
    SettingInfo::Instance().SetColor(SettingInfo::COLOR_SATDAY, RgbColor(0, 0, 200));
    SetText(5, FT::FLD_HOLIDAY, "記念日"); // 2024-04-06, a Saturday
    struct Case {
        int day;
        ColorRef color;
    };
    // Day 5 is both a Saturday and a holiday, and the holiday's colour wins. Day 6 is a Sunday,
    // day 12 a Saturday without a holiday, and day 1 a plain Tuesday in black.
    const std::vector<Case> cases = {
        {5, RgbColor(0, 160, 0)}, {6, RgbColor(200, 0, 0)}, {12, RgbColor(0, 0, 200)}, {1, RgbColor(0, 0, 0)}};
    CGridMatrixBase2* rows = grid->GetRowHeader();
    const wxImage image = Paint(rows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const GridRect r = ClientRect(rows, CPoint(0, c.day));
        EXPECT_TRUE(HasColorNear(image, r, c.color));
        for (const Case& other : cases) {
            // Black is left out of the negative check: the plain weekday is still tested against
            // the three set colours, but the coloured days are not tested for black.
            if (other.color != c.color && other.color != RgbColor(0, 0, 0)) {
                EXPECT_FALSE(HasColorNear(image, r, other.color));
            }
        }
    }
}

TEST_F(YearPlanGrid, HourTypesOffTheirStandardSlotAreBoldUnderTheOption)
{
    const int firstHour = Plan().GetFirstHourCol();
    // SetSelectedHourTypes works on the selection, so the cell is selected first. 火１ belongs to
    // Tuesday and is put on Monday's first period, off its standard slot. The selection is cleared
    // again before pixels are counted.
    doc.SelectCell(SelCellInfo(doc.GetMatrixYearSchedule().get(), CPoint(firstHour, 0), SELKIND_CELL), false);
    ASSERT_TRUE(DocOperations(doc).SetSelectedHourTypes(Master(doc, CellKind::HourType, "火１")));
    doc.ClearSelection();
    CGridMatrixBase2* body = grid->GetBody();
    // Paints anew on each call, so a setting changed between two calls shows in the count.
    const auto dark = [&](const CPoint& pos) { return DarkPixels(Paint(body), ClientRect(body, pos)); };

    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR, false);
    // Each cell is compared with itself, option off against option on, since different texts have
    // different amounts of ink. Bold type adds dark pixels to the moved hour, while the standard
    // one must keep exactly the same count.
    const int moved = dark(CPoint(firstHour, 0));
    const int standard = dark(CPoint(firstHour + 1, 1)); // 火２ on a Tuesday
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR, true);
    EXPECT_GT(dark(CPoint(firstHour, 0)), moved);
    EXPECT_EQ(dark(CPoint(firstHour + 1, 1)), standard);
}

TEST_F(YearPlanGrid, CommentLinesAlternateTheirColours)
{
    // The comma splits each text into two parts, drawn one below the other; the strips examined
    // below are each one line height tall.
    SetText(4, FT::FLD_WEEK_SCHEDULE_COMMENT, "一行目,二行目");
    SetText(4, FT::FLD_WEEK_SCHEDULE_HEADER, "見出し一,見出し二");
    CGridMatrixBase2* body = grid->GetBody();
    const wxImage image = Paint(body);
    const int lh = LineHeight();
    struct Case {
        int type;
        ColorRef first;
        ColorRef second;
    };
    const std::vector<Case> cases = {
        {FT::FLD_WEEK_SCHEDULE_COMMENT, RgbColor(0, 48, 0), RgbColor(0, 128, 0)},
        {FT::FLD_WEEK_SCHEDULE_HEADER, RgbColor(0, 0, 100), RgbColor(0, 0, 160)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const GridRect r = ClientRect(body, CPoint(Col(c.type), 4));
        // Off the separator line that may stand at the right edge.
        const GridRect upper(r.left, r.top, r.right - 2, r.top + lh);
        const GridRect lower(r.left, r.top + lh, r.right - 2, r.top + 2 * lh);
        const ColorRef top = DarkestPixel(image, upper);
        const ColorRef bottom = DarkestPixel(image, lower);
        // The comparisons catch swapped or equal colours; the limit of 80 catches a line whose
        // colour is near neither of the two.
        EXPECT_LT(ColorDistance(top, c.first), ColorDistance(top, c.second));
        EXPECT_LT(ColorDistance(bottom, c.second), ColorDistance(bottom, c.first));
        EXPECT_LT(ColorDistance(top, c.first), 80);
        EXPECT_LT(ColorDistance(bottom, c.second), 80);
    }
}

TEST_F(YearPlanGrid, ToolTipsExplainFieldsAndShowComments)
{
    MatrixBase2* matrix = doc.GetMatrixYearSchedule().get();
    // Looks up the column and asks for the tip at each call, so the same lambda shows the effect
    // of the renaming further down.
    const auto headerTip = [&](int type) { return grid->GetToolTipText(CPoint(Col(type), 0), matrix, GRID_PANE_COL_HEADER); };
    EXPECT_EQ(headerTip(FT::FLD_WEEK_PLAN_EVENT), "週案で出力する行事です。\r\n（空白の場合、校内行事を出力します）");
    // Fields without an explanation, such as the hours, must answer an empty tip.
    const std::vector<std::pair<int, std::string>> cases = {
        {FT::FLD_NOTE, "月報、週報の備考欄に出力します。"},
        {FT::FLD_DUTY, "月報、週報の備考欄に出力します。"},
        {FT::FLD_HOLIDAY, "祝日を設定すると年間計画表、月報、週報を出力するとき、その日を網掛けにします。"},
        {FT::FLD_WEEK_NO, "週Noは昇順数値を自動設定します。"},
        {FT::FLD_SCHOOL_EVENT, ""},
        {FT::FLD_OUTSIDE_EVENT, ""},
        {FT::FLD_MONTH_REPORT_COMMENT, "月報の備考欄"},
        {FT::FLD_WEEK_SCHEDULE_COMMENT, "先生、クラス週日課表の備考欄"},
        {FT::FLD_HOUR, ""},
    };
    for (const auto& [type, tip] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(headerTip(type), tip);
    }

    // The school-events column renamed: the tip names its new title.
    DocOperations(doc).SetYearScheduleFldNames(Plan().GetCustomFldCells(), {FT::FLD_SCHOOL_EVENT}, {"学校行事"});
    EXPECT_EQ(headerTip(FT::FLD_WEEK_PLAN_EVENT), "週案で出力する行事です。\r\n（空白の場合、学校行事を出力します）");

    SetText(4, FT::FLD_WEEK_SCHEDULE_COMMENT, "一行目,二行目");
    const int comment = Col(FT::FLD_WEEK_SCHEDULE_COMMENT);
    EXPECT_EQ(grid->GetToolTipText(CPoint(comment, 4), matrix, GRID_PANE_BODY),
              Plan().GetDayList()[4].GetCommentDisplayText(FT::FLD_WEEK_SCHEDULE_COMMENT));
    // The equality above would also hold for two empty texts, so this asks for the comment's first
    // part itself.
    EXPECT_NE(grid->GetToolTipText(CPoint(comment, 4), matrix, GRID_PANE_BODY).find("一行目"), std::string::npos);
    EXPECT_EQ(grid->GetToolTipText(CPoint(comment, 5), matrix, GRID_PANE_BODY), "") << "no comment that day";
}

TEST_F(YearPlanGrid, ScrollToDateBringsTheDayToTheTop)
{
    grid->ScrollToDate(Date(2024, 6, 3));
    Pump();
    // June 3 is row 63: 30 days of April, 31 of May and two of June come before it. The point (2,
    // 2) lies just inside the topmost visible cell.
    const int row = Plan().GetDayIdx(Date(2024, 6, 3).GetTime());
    EXPECT_EQ(grid->GetBody()->CellAtClientPoint(wxPoint(2, 2)).y, row);
    grid->ScrollToDate(Date(2030, 1, 1));
    Pump();
    // Clamping a huge position yields the bar's own maximum, so the check needs no number that
    // depends on the window's size.
    EXPECT_EQ(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), grid->GetBarRange(CGridCtrlBase2::BAR_VERT).Clamp(1 << 30))
        << "as far down as it goes";
}

} // namespace
