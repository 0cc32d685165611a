// Every text a grid draws into a cell stays inside that cell, at each of the three font sizes: the cell
// sizes are fixed in pixels for the grids' narrow font, so a face drawn wider than that font cuts them.

#include "GridTestFixture.h"

#include "DocOperations.h"
#include "GridCtrlEditClass2.h"
#include "GridCtrlRoomSubject2.h"
#include "GridCtrlSubjectRoomWeek.h"
#include "GridCtrlTeacherSubject.h"
#include "GridCtrlYearSchedule.h"
#include "GridCtrlYearScheduleSum.h"
#include "GridDC.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "MatrixYearScheduleSum.h"
#include "PaintedTexts.h"

#include <functional>
#include <memory>
#include <sstream>

namespace {

using namespace painted_texts;

// One grid to check. The test sets viewType on the document first, then calls make and matrix once
// per font size, so both must give something usable each time. The same grid class can stand in
// several cases that differ by view type alone, as the timetable and the teacher schedule do.
struct FitCase {
    const char* grid;
    std::function<CGridCtrlBase2*()> make;
    std::function<MatrixPtr(CTavorinDoc&)> matrix;
    int viewType;
    // The panes whose cells are looked at, and which cells of them.
    std::vector<int> panes;
    // Gets null for a display position that holds no cell. Both predicates in use answer false for
    // it, so such a position is passed over before its pixels are examined.
    std::function<bool(const CellBase2*)> looked;
};

bool Any(const CellBase2* cell)
{
    return cell != nullptr;
}

bool OfKind(const CellBase2* cell, int kind)
{
    return cell && cell->GetCellType() == kind;
}

class GridTextFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        SchoolShape shape;
        shape.rooms = {"1-1", "1-2", "2-1", "3-1"};
        shape.subjects = {"国語", "数学", "英語", "社会"};
        shape.teachers = {"佐藤", "鈴木", "高橋", "長谷川"};
        BuildSchool(doc, shape);
        // Enough lessons that the counts take three digits; every period of the first weeks.
        MatrixBase2& actual = *doc.GetMatrixTeacherHour();
        MatrixBase2& plan = *doc.GetMatrixTeacherHourPlan();
        // 150 lessons of one teacher, class and subject, dated and planned alike, so one pair of
        // counts reaches 150/150 where two digits would leave room to spare.
        for (int col = 0; col < 150; ++col) {
            ASSERT_TRUE(PutLesson(doc, actual, CPoint(col, 0), "佐藤", "1-1", "国語"));
            ASSERT_TRUE(PutLesson(doc, plan, CPoint(col, 0), "佐藤", "1-1", "国語"));
        }
        for (int col = 0; col < 12; ++col)
            ASSERT_TRUE(PutLesson(doc, actual, CPoint(col, 1), "鈴木", "1-2", "数学"));
        MatrixBase2& week = *doc.GetTeacherScheduleMatrix(0);
        // Row 2 takes slots 0 to 11 and row 3 slots 12 to 23, so the two teachers never share a
        // slot.
        for (int slot = 0; slot < 12; ++slot) {
            ASSERT_TRUE(PutLesson(doc, week, CPoint(slot, 2), "高橋", "2-1", "英語"));
            ASSERT_TRUE(PutLesson(doc, week, CPoint(slot + 12, 3), "長谷川", "3-1", "社会"));
        }
        // Hour types off their standard slot are drawn twice, a pixel apart, under the option.
        const int firstHour = doc.GetYearSchedule()->GetFirstHourCol();
        // SetSelectedHourTypes works on the selection, so the six cells are selected before it and
        // released after it; a selection left behind would be painted with the cells under test.
        for (int col = firstHour; col < firstHour + 6; ++col)
            doc.SelectCell(SelCellInfo(doc.GetMatrixYearSchedule().get(), CPoint(col, 0), SELKIND_CELL), true);
        ASSERT_TRUE(DocOperations(doc).SetSelectedHourTypes(Master(doc, CellKind::HourType, "木４")));
        doc.ClearSelection();
        SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR, true);
        doc.SetDrawSumOffsetType(1);
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(1600, 1200));
        frame->Show();
        gui_test::Pump();
    }
    void TearDown() override
    {
        // A top-level window's Destroy only queues its deletion. The pump lets that happen while
        // the document, a member of this fixture, still exists.
        frame->Destroy();
        gui_test::Pump();
    }

    // Every looked-at cell of the pane whose texts' ink does not stay inside it, or is not all drawn.
    // Answers how many texts were looked at.
    int CheckPane(const std::string& where, CGridMatrixBase2* pane, const FitCase& c, std::vector<std::string>& faults)
    {
        // One painting serves every cell of the pane, so the texts recorded and the pixels
        // compared belong to the same drawing.
        const Painted painted = PaintPane(pane);
        const wxSize client = pane->GetClientSize();
        const wxPoint origin = pane->GetScrollOrigin();
        const GridSize shown = pane->GetDisplayCount();
        int looked = 0;
        for (int dy = 0; dy < shown.cy; ++dy)
            for (int dx = 0; dx < shown.cx; ++dx) {
                const CPoint disp(dx, dy);
                GridRect cell = pane->GetDisplayCellRect(disp);
                if (cell.IsEmpty())
                    continue;
                // The display rectangle counts from the start of the scrolled content, the picture
                // from the pane's corner. With a scroll origin of 40, a cell whose top is 60 lies
                // at 20 in the picture.
                cell = cell.Offset(-origin.x, -origin.y);
                // A cell the pane's edge cuts would be reported as cutting its text, so only cells
                // wholly in view count. One that ends exactly on the edge is kept, since right and
                // bottom are exclusive.
                if (cell.left < 0 || cell.top < 0 || cell.right > client.x || cell.bottom > client.y)
                    continue;
                if (!c.looked(pane->GetCell(pane->DisplayToMatrix(disp))))
                    continue;
                std::vector<std::string> drawn;
                const std::string fault = TextInkFault(pane, painted, cell, &drawn);
                // Counts texts, not cells: a pane that paints its cells but no text adds 0, which
                // the caller's check for a positive count can then notice.
                looked += static_cast<int>(drawn.size());
                if (!fault.empty()) {
                    std::ostringstream out;
                    out << where << " cell (" << dx << "," << dy << ") " << cell.Width() << "x" << cell.Height() << " "
                        << fault;
                    faults.push_back(out.str());
                }
            }
        return looked;
    }

    // Declared before scope, which is built from it. Members are destroyed in reverse order, so
    // the document outlives the scope.
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
    SavedSettings saved;
    // Not deleted here: wxWidgets owns the window once it is made, and TearDown gives it up
    // through Destroy.
    wxFrame* frame = nullptr;
};

TEST_F(GridTextFit, GridTextsFitTheirCells)
{
    // The year plan looks at the body's hour type cells alone; the other grids are checked in both
    // headers and the body, with any cell that exists.
    const FitCase cases[] = {
        {"year plan", [] { return new CGridCtrlYearSchedule(); }, [](CTavorinDoc& d) { return d.GetMatrixYearSchedule(); },
         0, {GRID_PANE_BODY}, [](const CellBase2* cell) { return OfKind(cell, CellKind::HourTypeRef); }},
        {"timetable", [] { return new CGridCtrlEditClass2(); }, [](CTavorinDoc& d) { return d.GetCurrentMatrix(); }, 1,
         {GRID_PANE_COL_HEADER, GRID_PANE_ROW_HEADER, GRID_PANE_BODY}, Any},
        {"teacher schedule", [] { return new CGridCtrlEditClass2(); }, [](CTavorinDoc& d) { return d.GetCurrentMatrix(); },
         2, {GRID_PANE_COL_HEADER, GRID_PANE_ROW_HEADER, GRID_PANE_BODY}, Any},
        {"class by subject", [] { return new CGridCtrlRoomSubject2(); },
         [](CTavorinDoc& d) { return d.GetSummary<MatrixSumRoomSubject2>(); }, 0,
         {GRID_PANE_COL_HEADER, GRID_PANE_ROW_HEADER, GRID_PANE_BODY}, Any},
        {"weekly sums", [] { return new CGridCtrlSubjectRoomWeek(); },
         [](CTavorinDoc& d) { return d.GetSummary<MatrixSumSubjectRoomWeek>(); }, 2,
         {GRID_PANE_COL_HEADER, GRID_PANE_ROW_HEADER, GRID_PANE_BODY}, Any},
        {"teacher by subject", [] { return new CGridCtrlTeacherSubject(); },
         [](CTavorinDoc& d) { return d.GetSummary<MatrixSumTeacherSubject>(); }, 0,
         {GRID_PANE_COL_HEADER, GRID_PANE_ROW_HEADER, GRID_PANE_BODY}, Any},
        {"year-plan sums", [] { return new CGridCtrlYearScheduleSum(); },
         [](CTavorinDoc& d) { return d.GetSummary<MatrixYearScheduleSum>(); }, 0,
         {GRID_PANE_COL_HEADER, GRID_PANE_ROW_HEADER, GRID_PANE_BODY}, Any},
    };
    std::vector<std::string> faults;
    for (const FitCase& c : cases) {
        // Has to come before c.matrix is called, because the two cases that ask for the current
        // matrix differ in nothing but this view type.
        doc.SetViewMatrixType(c.viewType);
        for (const int size : {14, 16, 18}) {
            // A new grid for each size, so no width or line height worked out for the previous
            // size can carry over. Create makes it a child of the frame, which also disposes of it
            // if an assertion ends the test early.
            CGridCtrlBase2* grid = c.make();
            ASSERT_TRUE(grid->Create(frame));
            grid->SetGridFontSize(size);
            grid->SetMatrix(c.matrix(doc), true, true);
            grid->SetSize(frame->GetClientSize());
            // Layout follows the font, the matrix and the window size because cell positions
            // depend on all three; the pump then handles pending events before anything is
            // painted.
            grid->RecalcLayout();
            gui_test::Pump();
            int looked = 0;
            for (const int kind : c.panes) {
                // Any kind that is neither body nor row header is taken as the column header, so a
                // new pane kind in the table needs a branch here.
                CGridMatrixBase2* pane = kind == GRID_PANE_BODY         ? grid->GetBody()
                                         : kind == GRID_PANE_ROW_HEADER ? grid->GetRowHeader()
                                                                        : grid->GetColHeader();
                looked += CheckPane(std::string(c.grid) + " at " + std::to_string(size) + ", pane " + std::to_string(kind), pane,
                          c, faults);
            }
            // Without this a grid that drew nothing, or had all its cells skipped, would pass with
            // an empty list of faults.
            EXPECT_GT(looked, 0) << c.grid << " drew no text to look at, at " << size;
            grid->Destroy();
            gui_test::Pump();
        }
    }
    // Faults are gathered over all grids and sizes and reported together, so one run shows every
    // cell that does not fit.
    std::string all;
    for (const std::string& fault : faults)
        all += fault + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// The rows of an area that hold ink, as runs: where each run of inked rows starts and ends.
std::vector<std::pair<int, int>> InkedRowRuns(const wxImage& image, const GridRect& area, ColorRef background)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = area.top; y < area.bottom; ++y) {
        // Tests a strip one pixel high, so a single inked pixel anywhere in the width marks the
        // row.
        if (InkBox(image, GridRect(area.left, y, area.right, y + 1), background).IsEmpty())
            continue;
        // Runs are half-open, so a row continues the last run when it equals that run's end. Inked
        // rows 3, 4, 5 and 9 give [3,6) and [9,10).
        if (!runs.empty() && runs.back().second == y)
            runs.back().second = y + 1;
        else
            runs.emplace_back(y, y + 1);
    }
    return runs;
}

// A week's header holds its number over its Monday's date; at every font size both lines keep clear of
// the header's edges and of each other.
TEST_F(GridTextFit, WeekHeadersLeaveRoomAboveBetweenAndBelowTheirTwoLines)
{
    // The least number of blank pixel rows wanted above, between and below the two lines.
    constexpr int kClear = 2;
    for (const int size : {14, 16, 18}) {
        auto* grid = new CGridCtrlSubjectRoomWeek();
        ASSERT_TRUE(grid->Create(frame));
        grid->SetGridFontSize(size);
        grid->SetMatrix(doc.GetSummary<MatrixSumSubjectRoomWeek>(), true, true);
        grid->SetSize(frame->GetClientSize());
        grid->RecalcLayout();
        gui_test::Pump();
        CGridMatrixBase2* header = grid->GetColHeader();
        const wxImage image = PaintPane(header).image;
        const wxPoint origin = header->GetScrollOrigin();
        int looked = 0;
        for (int dx = 0; dx < header->GetDisplayCount().cx; ++dx) {
            const GridRect cell = header->GetDisplayCellRect(CPoint(dx, 0)).Offset(-origin.x, -origin.y);
            // Only left and right are checked, since this loop walks the header's single row 0;
            // columns the picture does not hold completely are passed over.
            if (cell.IsEmpty() || cell.left < 0 || cell.right > image.GetWidth())
                continue;
            ++looked;
            // Drops the separator lines first: a dark line along the bottom would otherwise count
            // as a third run of ink.
            const GridRect inside = Unlined(image, cell);
            const auto runs = InkedRowRuns(image, inside, Background(image, inside));
            // Built before the checks so that each failure can print the measured rows, counted
            // from the top of the cell.
            std::ostringstream where;
            where << "week " << dx + 1 << " at " << size << ", inked rows";
            for (const auto& [top, bottom] : runs)
                where << " [" << top - cell.top << "," << bottom - cell.top << ")";
            where << " of " << inside.Height();
            // An assertion, not an expectation, because the checks below index runs[0] and
            // runs[1].
            ASSERT_EQ(runs.size(), 2u) << where.str();
            // With inside.top at 0, a height of 27 and runs [3,12) and [15,24), the three gaps are
            // 3, 3 and 3, each at least kClear.
            EXPECT_GE(runs[0].first - inside.top, kClear) << where.str();
            EXPECT_GE(runs[1].first - runs[0].second, kClear) << where.str();
            EXPECT_GE(inside.bottom - runs[1].second, kClear) << where.str();
        }
        EXPECT_GT(looked, 0) << size;
        grid->Destroy();
        gui_test::Pump();
    }
}

// What a grid measures a text to take is where its glyphs end up: drawn with room to spare, a text's ink
// stays inside the width and the line it was measured by, so a cell sized by the measure holds it.
TEST_F(GridTextFit, TextsDrawWithinTheWidthAndLineTheyAreMeasuredBy)
{
    // One grid serves all the sizes and gets no matrix: only its body's font is used, and no cell
    // is laid out or painted.
    auto* grid = new CGridCtrlYearScheduleSum();
    ASSERT_TRUE(grid->Create(frame));
    for (const int size : {14, 16, 18}) {
        grid->SetGridFontSize(size);
        CGridMatrixBase2* pane = grid->GetBody();
        for (const char* text : {"月１", "1-1国語", "158/158", "第10週", "ｸﾗｽ先生", "長谷川", "WWW"}) {
            // A memory DC needs a bitmap selected to measure text; nothing is drawn on this one,
            // so a single pixel is enough.
            wxBitmap bitmap(1, 1);
            wxMemoryDC memory(bitmap);
            GridDC dc(memory, GetGridTextCache());
            dc.SetFont(pane->GetPaneFont());
            // LooseInk pads the text on all sides and answers relative to where the text was
            // placed, so ink left of or above that point shows as a negative edge instead of being
            // clipped away.
            const GridRect ink = LooseInk(pane, text);
            ASSERT_FALSE(ink.IsEmpty()) << text << " at " << size << " drew nothing";
            EXPECT_GE(ink.left, 0) << text << " at " << size;
            // The right edge is exclusive: for a measured width of 30, ink whose last pixel is in
            // column 29 has its right edge at 30 and still passes.
            EXPECT_LE(ink.right, dc.TextWidth(text)) << text << " at " << size;
            EXPECT_GE(ink.top, 0) << text << " at " << size;
            EXPECT_LE(ink.bottom, dc.LineHeight()) << text << " at " << size;
        }
    }
    grid->Destroy();
}

} // namespace
