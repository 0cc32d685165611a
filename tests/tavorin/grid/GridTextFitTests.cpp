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

#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace {

struct DrawnText {
    std::string text;
    GridRect extent;
};

struct Painted {
    std::vector<DrawnText> texts; // in client coordinates
    wxImage image;
};

// What the pane draws when painted: its pixels and where it placed each line of text.
Painted PaintPane(CGridMatrixBase2* pane)
{
    Painted painted;
    GridDC::SetDrawnTextObserver([&](std::string_view text, const GridRect& extent) {
        painted.texts.push_back({std::string(text), extent});
    });
    const wxSize size = pane->GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        pane->PaintTo(dc);
    }
    GridDC::SetDrawnTextObserver({});
    painted.image = bitmap.ConvertToImage();
    return painted;
}

struct FitCase {
    const char* grid;
    std::function<CGridCtrlBase2*()> make;
    std::function<MatrixPtr(CTavorinDoc&)> matrix;
    int viewType;
    // The panes whose cells are looked at, and which cells of them.
    std::vector<int> panes;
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

// The box holding the pixels of an image that differ from the background by more than a faint edge of
// smoothing; empty when there are none.
GridRect InkBox(const wxImage& image, const GridRect& area, ColorRef background)
{
    GridRect box(area.right, area.bottom, area.left, area.top);
    for (int y = std::max(0, area.top); y < std::min(area.bottom, image.GetHeight()); ++y)
        for (int x = std::max(0, area.left); x < std::min(area.right, image.GetWidth()); ++x) {
            const int distance = std::abs(image.GetRed(x, y) - RedOf(background)) +
                                 std::abs(image.GetGreen(x, y) - GreenOf(background)) +
                                 std::abs(image.GetBlue(x, y) - BlueOf(background));
            if (distance <= 96)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box.IsEmpty() ? GridRect() : box;
}

// The colour most pixels of the area have.
ColorRef Background(const wxImage& image, const GridRect& area)
{
    std::map<ColorRef, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ++counts[RgbColor(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))];
    ColorRef most = kGridWhite;
    int best = -1;
    for (const auto& [color, count] : counts)
        if (count > best) {
            most = color;
            best = count;
        }
    return most;
}

// The cell less its last column and row where a separator line is drawn over them.
GridRect Unlined(const wxImage& image, const GridRect& cell)
{
    const auto dark = [&](int x, int y) { return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 96; };
    GridRect inside = cell;
    bool line = true;
    for (int y = cell.top; y < cell.bottom && line; ++y)
        line = dark(cell.right - 1, y);
    if (line)
        --inside.right;
    line = true;
    for (int x = cell.left; x < cell.right && line; ++x)
        line = dark(x, cell.bottom - 1);
    if (line)
        --inside.bottom;
    return inside;
}

GridRect Union(const GridRect& a, const GridRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return GridRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
}

std::string Describe(const GridRect& r, const GridRect& cell)
{
    std::ostringstream out;
    out << "[" << r.left - cell.left << "," << r.top - cell.top << " - " << r.right - cell.left << ","
        << r.bottom - cell.top << ")";
    return out.str();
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
        for (int col = 0; col < 150; ++col) {
            ASSERT_TRUE(PutLesson(doc, actual, CPoint(col, 0), "佐藤", "1-1", "国語"));
            ASSERT_TRUE(PutLesson(doc, plan, CPoint(col, 0), "佐藤", "1-1", "国語"));
        }
        for (int col = 0; col < 12; ++col)
            ASSERT_TRUE(PutLesson(doc, actual, CPoint(col, 1), "鈴木", "1-2", "数学"));
        MatrixBase2& week = *doc.GetTeacherScheduleMatrix(0);
        for (int slot = 0; slot < 12; ++slot) {
            ASSERT_TRUE(PutLesson(doc, week, CPoint(slot, 2), "高橋", "2-1", "英語"));
            ASSERT_TRUE(PutLesson(doc, week, CPoint(slot + 12, 3), "長谷川", "3-1", "社会"));
        }
        // Hour types off their standard slot are drawn twice, a pixel apart, under the option.
        const int firstHour = doc.GetYearSchedule()->GetFirstHourCol();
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
        frame->Destroy();
        gui_test::Pump();
    }

    // The ink of a line of text drawn alone in the font, in a box far wider than the text: where its
    // glyphs reach, relative to where the text is placed.
    static GridRect LooseInk(CGridMatrixBase2* pane, const std::string& text)
    {
        static std::map<std::string, GridRect> known;
        const std::string key = std::to_string(pane->GetFontIndex()) + '\x1f' + text;
        if (const auto it = known.find(key); it != known.end())
            return it->second;
        constexpr int kPad = 40;
        wxBitmap bitmap(20 * kPad, 3 * kPad, 24);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            GridDC dc(memory, GetGridTextCache());
            dc.SetFont(pane->GetPaneFont());
            dc.SetTextColor(kGridBlack);
            dc.DrawText(text, GridRect(kPad, kPad, bitmap.GetWidth() - kPad, kPad + dc.LineHeight()),
                        GridTextFormat::Left | GridTextFormat::SingleLine);
        }
        const wxImage image = bitmap.ConvertToImage();
        const GridRect ink = InkBox(image, GridRect(0, 0, image.GetWidth(), image.GetHeight()), kGridWhite);
        return known[key] = ink.IsEmpty() ? ink : ink.Offset(-kPad, -kPad);
    }

    // Every looked-at cell of the pane whose texts' ink does not stay inside it, or is not all drawn.
    // Answers how many texts were looked at.
    int CheckPane(const std::string& where, CGridMatrixBase2* pane, const FitCase& c, std::vector<std::string>& faults)
    {
        const Painted painted = PaintPane(pane);
        const wxImage& image = painted.image;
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
                cell = cell.Offset(-origin.x, -origin.y);
                if (cell.left < 0 || cell.top < 0 || cell.right > client.x || cell.bottom > client.y)
                    continue;
                if (!c.looked(pane->GetCell(pane->DisplayToMatrix(disp))))
                    continue;
                GridRect expected;
                std::string drawn;
                for (const DrawnText& t : painted.texts) {
                    const int cx = (t.extent.left + t.extent.right) / 2;
                    const int cy = (t.extent.top + t.extent.bottom) / 2;
                    if (cx < cell.left || cx >= cell.right || cy < cell.top || cy >= cell.bottom)
                        continue;
                    ++looked;
                    drawn += "'" + t.text + "' ";
                    const GridRect ink = LooseInk(pane, t.text);
                    if (!ink.IsEmpty())
                        expected = Union(expected, ink.Offset(t.extent.left, t.extent.top));
                }
                if (expected.IsEmpty())
                    continue;
                const GridRect inside = Unlined(image, cell);
                const GridRect ink = InkBox(image, inside, Background(image, inside));
                std::ostringstream out;
                out << where << " cell (" << dx << "," << dy << ") " << cell.Width() << "x" << cell.Height() << " "
                    << drawn;
                if (expected.left < inside.left || expected.top < inside.top || expected.right > inside.right ||
                    expected.bottom > inside.bottom)
                    faults.push_back(out.str() + "needs the ink " + Describe(expected, cell));
                else if (ink.IsEmpty() || ink.left > expected.left + 1 || ink.top > expected.top + 1 ||
                         ink.right < expected.right - 1 || ink.bottom < expected.bottom - 1)
                    faults.push_back(out.str() + "is cut: drawn " + Describe(ink, cell) + " of " +
                                     Describe(expected, cell));
            }
        return looked;
    }

    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
    SavedSettings saved;
    wxFrame* frame = nullptr;
};

TEST_F(GridTextFit, GridTextsFitTheirCells)
{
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
        doc.SetViewMatrixType(c.viewType);
        for (const int size : {14, 16, 18}) {
            CGridCtrlBase2* grid = c.make();
            ASSERT_TRUE(grid->Create(frame));
            grid->SetGridFontSize(size);
            grid->SetMatrix(c.matrix(doc), true, true);
            grid->SetSize(frame->GetClientSize());
            grid->RecalcLayout();
            gui_test::Pump();
            int looked = 0;
            for (const int kind : c.panes) {
                CGridMatrixBase2* pane = kind == GRID_PANE_BODY         ? grid->GetBody()
                                         : kind == GRID_PANE_ROW_HEADER ? grid->GetRowHeader()
                                                                        : grid->GetColHeader();
                looked += CheckPane(std::string(c.grid) + " at " + std::to_string(size) + ", pane " + std::to_string(kind), pane,
                          c, faults);
            }
            EXPECT_GT(looked, 0) << c.grid << " drew no text to look at, at " << size;
            grid->Destroy();
            gui_test::Pump();
        }
    }
    std::string all;
    for (const std::string& fault : faults)
        all += fault + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// What a grid measures a text to take is where its glyphs end up: drawn with room to spare, a text's ink
// stays inside the width and the line it was measured by, so a cell sized by the measure holds it.
TEST_F(GridTextFit, TextsDrawWithinTheWidthAndLineTheyAreMeasuredBy)
{
    auto* grid = new CGridCtrlYearScheduleSum();
    ASSERT_TRUE(grid->Create(frame));
    for (const int size : {14, 16, 18}) {
        grid->SetGridFontSize(size);
        CGridMatrixBase2* pane = grid->GetBody();
        for (const char* text : {"月１", "1-1国語", "158/158", "第10週", "ｸﾗｽ先生", "長谷川", "WWW"}) {
            wxBitmap bitmap(1, 1);
            wxMemoryDC memory(bitmap);
            GridDC dc(memory, GetGridTextCache());
            dc.SetFont(pane->GetPaneFont());
            const GridRect ink = LooseInk(pane, text);
            ASSERT_FALSE(ink.IsEmpty()) << text << " at " << size << " drew nothing";
            EXPECT_GE(ink.left, 0) << text << " at " << size;
            EXPECT_LE(ink.right, dc.TextWidth(text)) << text << " at " << size;
            EXPECT_GE(ink.top, 0) << text << " at " << size;
            EXPECT_LE(ink.bottom, dc.LineHeight()) << text << " at " << size;
        }
    }
    grid->Destroy();
}

} // namespace
