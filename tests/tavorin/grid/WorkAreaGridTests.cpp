#include "GridTestFixture.h"

#include "DocEdit.h"
#include "GridCtrlWorkArea2.h"
#include "SettingInfo.h"

using namespace gui_test;

namespace {

class PaintCounter : public CGridMatrixBase2EventReceiver {
public:
    void OnPaint(CGridMatrixBase2*, const CPoint&, const CPoint&) override { ++paints; }
    int paints = 0;
};

// Counts the grid's own requests to be drawn again: the window system may add paints of its own (late
// exposures on a busy machine), so "no repaint" is asked of the requests, not of the paints.
class RefreshCountingWorkArea : public CGridCtrlWorkArea2 {
public:
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        CGridCtrlWorkArea2::Refresh(eraseBackground, rect);
    }
    int refreshes = 0;
};

class WorkAreaGrid : public GridFixtureT<RefreshCountingWorkArea> {
protected:
    void SetUp() override
    {
        GridFixtureT<RefreshCountingWorkArea>::SetUp();
        doc.AddReceiver(grid);
        doc.SetWorkAreaDistType(1);
    }

    MatrixWorkAreaList2& Held() { return *doc.GetCurrentWorkArea(); }

    CellPtr Lesson(const std::string& room, const std::string& subject, const std::string& comment = "")
    {
        auto lesson = std::make_shared<CellClass2>(CellPtr(),
                                                   room.empty() ? CellPtr() : Master(doc, CellKind::Room, room),
                                                   subject.empty() ? CellPtr() : Master(doc, CellKind::Subject, subject));
        lesson->SetFreeComment(comment);
        return lesson;
    }

    // Puts the cells at the end of the holding place as one undo step.
    void Hold(const CellVector& cells)
    {
        DocEdit edit(doc);
        for (const CellPtr& cell : cells)
            ASSERT_TRUE(edit.Record(Held().Insert(-1, cell)));
        ASSERT_TRUE(edit.Commit());
    }

    void Relayout()
    {
        grid->SetSize(frame->GetClientSize());
        grid->RecalcLayout();
        Pump();
    }

    CGridMatrixBase2* Body() { return grid->GetBody(); }
    int Shown() { return Body()->GetDisplayCount().cy; }
};

// Rows as stored, and grouped: by class and subject in list order, then lessons by name, then periods
// and hour types by name; each group shows once, standing for its largest row.
TEST_F(WorkAreaGrid, GroupingMergesEqualHeldCells)
{
    Hold({Lesson("2-1", "数学"), Lesson("1-1", "国語"), Lesson("", "", "自習"), Lesson("1-1", "国語"),
          std::make_shared<CellHourType>("行事"), Lesson("1-1", "国語"),
          std::make_shared<CellHour2>(Date(2024, 4, 8), 2), Lesson("", "", "自習")});
    grid->SetMatrix(doc.GetCurrentWorkArea(), false, false);
    Relayout();

    struct Case {
        int setting;
        std::vector<int> groups;
        std::vector<int> rowOfShown; // the matrix row each shown row stands for
    };
    const std::vector<Case> cases = {
        {1, {3, 1, 2, 1, 1}, {5, 0, 7, 6, 4}},
        {0, {1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        doc.SetWorkAreaDistType(c.setting);
        ASSERT_EQ(Shown(), static_cast<int>(c.groups.size()));
        EXPECT_EQ(grid->GetGroupSizes(), c.groups);
        for (size_t i = 0; i < c.rowOfShown.size(); ++i)
            EXPECT_EQ(Body()->DisplayToMatrix(CPoint(0, static_cast<int>(i))).y, c.rowOfShown[i]);
    }
}

TEST_F(WorkAreaGrid, TheDocumentTranslatesShownAndStoredRowsThroughTheGrid)
{
    Hold({Lesson("2-1", "数学"), Lesson("1-1", "国語"), Lesson("1-1", "国語"), Lesson("2-1", "数学"),
          Lesson("1-1", "国語")});
    grid->SetMatrix(doc.GetCurrentWorkArea(), false, false);
    Relayout();
    MatrixBase2* held = doc.GetCurrentWorkArea().get();
    EXPECT_EQ(grid->QueryDropCells(&doc, held, CPoint(0, 0)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(grid->QueryDropCells(&doc, held, CPoint(0, 1)), (std::vector<int>{0, 3}));
    EXPECT_EQ(grid->QueryDropPos(&doc, held, CPoint(0, 3)), CPoint(0, 1));
    EXPECT_EQ(grid->QueryDropPos2(&doc, held, CPoint(0, 0)), CPoint(0, 4));
    // Another matrix is none of its business.
    MatrixBase2* other = doc.GetMatrixTeacherHour().get();
    EXPECT_TRUE(grid->QueryDropCells(&doc, other, CPoint(0, 0)).empty());
    EXPECT_EQ(grid->QueryDropPos(&doc, other, CPoint(0, 0)), CPoint(-1, -1));
    EXPECT_EQ(grid->QueryDropPos2(&doc, other, CPoint(0, 0)), CPoint(-1, -1));
}

// The count stands at the right of a grouped row; above 99 it shows 99.
TEST_F(WorkAreaGrid, CountsShowOnlyWhenGroupedAndStopAt99)
{
    CellVector cells;
    for (int i = 0; i < 99; ++i)
        cells.push_back(Lesson("1-1", "国語"));
    for (int i = 0; i < 98; ++i)
        cells.push_back(Lesson("2-1", "国語"));
    for (int i = 0; i < 120; ++i)
        cells.push_back(Lesson("3-1", "国語"));
    Hold(cells);
    grid->SetMatrix(doc.GetCurrentWorkArea(), false, false);
    Relayout();
    ASSERT_EQ(grid->GetGroupSizes(), (std::vector<int>{99, 98, 120}));

    // The area of the count of a shown row (shown rows 0 and 1 have the same background).
    const auto countArea = [&](const wxImage& image, int shown) {
        const GridRect r = ClientRect(Body(), Body()->DisplayToMatrix(CPoint(0, shown)));
        return image.GetSubImage(wxRect(r.right - 10, r.top, 16, r.Height()));
    };
    // The count's pixels (reddish), whatever the row's background.
    const auto countPixels = [](const wxImage& area) {
        std::vector<bool> mask;
        for (int y = 0; y < area.GetHeight(); ++y)
            for (int x = 0; x < area.GetWidth(); ++x)
                mask.push_back(area.GetRed(x, y) - area.GetGreen(x, y) > 60);
        return mask;
    };
    // The count's colour is a red; the lessons are drawn in black.
    ASSERT_GT(RedOf(SettingInfo::Instance().GetColor(SettingInfo::COLOR_WORKAREA_CELL_NUM)), 200);
    const auto hasCount = [&](const wxImage& area) {
        const std::vector<bool> mask = countPixels(area);
        return std::find(mask.begin(), mask.end(), true) != mask.end();
    };
    wxImage image = Paint(Body());
    EXPECT_TRUE(hasCount(countArea(image, 0)));
    EXPECT_EQ(countPixels(countArea(image, 0)), countPixels(countArea(image, 2))) << "120 shows as 99";
    EXPECT_NE(countPixels(countArea(image, 0)), countPixels(countArea(image, 1))) << "98 is not 99";

    doc.SetWorkAreaDistType(0);
    image = Paint(Body());
    EXPECT_FALSE(hasCount(countArea(image, 0)));
}

// A held lesson shows its class and subject in their colours, or only its comment; a period shows its
// date ("%d/%d") before its name.
TEST_F(WorkAreaGrid, HeldCellsShowTheirTexts)
{
    const ColorRef green = RgbColor(0, 170, 0);
    const ColorRef blue = RgbColor(0, 0, 220);
    Master(doc, CellKind::Room, "1-1")->SetTextColor(green);
    Master(doc, CellKind::Subject, "国語")->SetTextColor(blue);
    Hold({Lesson("1-1", "国語"), Lesson("1-1", "国語", "自習"), std::make_shared<CellHour2>(Date(2024, 4, 8), 2),
          std::make_shared<CellHour2>(Date(2024, 11, 28), 2)});
    // The periods' names taken away (the holding place refuses a nameless one): their date alone shows.
    for (int row : {2, 3})
        Held().GetCell(CPoint(0, row))->SetName("");
    doc.SetWorkAreaDistType(0);
    grid->SetMatrix(doc.GetCurrentWorkArea(), false, false);
    Relayout();
    const wxImage image = Paint(Body());
    const auto near = [&](int row, ColorRef color) {
        const GridRect r = ClientRect(Body(), CPoint(0, row));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (std::abs(image.GetRed(x, y) - RedOf(color)) + std::abs(image.GetGreen(x, y) - GreenOf(color)) +
                        std::abs(image.GetBlue(x, y) - BlueOf(color)) <=
                    40)
                    return true;
        return false;
    };
    EXPECT_TRUE(near(0, green));
    EXPECT_TRUE(near(0, blue));
    EXPECT_FALSE(near(1, green)) << "the comment alone";
    EXPECT_FALSE(near(1, blue));
    // "11/28" reaches further right than "4/8".
    const auto inkRight = [&](int row) {
        const GridRect r = ClientRect(Body(), CPoint(0, row));
        int right = r.left;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left; x < r.right - 1; ++x)
                if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384)
                    right = std::max(right, x);
        return right - r.left;
    };
    EXPECT_GT(inkRight(3), inkRight(2));
}

TEST_F(WorkAreaGrid, LeavingAndEnteringDuringADragRepaintsOnce)
{
    Hold({Lesson("1-1", "国語")});
    grid->SetMatrix(doc.GetCurrentWorkArea(), false, false);
    Relayout();
    PaintCounter counter;
    Body()->AddReceiver(&counter);
    Pump();
    const wxPoint inside = grid->ClientToScreen(wxPoint(5, 5));
    const wxPoint outside = grid->ClientToScreen(wxPoint(-20, 5));

    counter.paints = 0;
    grid->refreshes = 0;
    EXPECT_TRUE(grid->TrackDragOver(inside));
    ASSERT_TRUE(WaitFor([&] { return counter.paints >= 1; }));
    EXPECT_TRUE(grid->CanDropAt(inside, nullptr));
    EXPECT_TRUE(grid->CanDropRangeAt(inside, CPoint(0, 0), CPoint(0, 0), nullptr));
    Pump();
    EXPECT_EQ(grid->refreshes, 1) << "still inside: no repaint";

    const int paintsInside = counter.paints;
    EXPECT_FALSE(grid->TrackDragOver(outside));
    ASSERT_TRUE(WaitFor([&] { return counter.paints > paintsInside; }));
    EXPECT_FALSE(grid->TrackDragOver(outside));
    Pump();
    EXPECT_EQ(grid->refreshes, 2) << "still outside: no repaint";
    Body()->RemoveReceiver(&counter);
}

TEST_F(WorkAreaGrid, ThePreferredWidthIsOneColumnOfTheFontSize)
{
    for (const auto& [size, width] : std::vector<std::pair<int, int>>{{14, 48}, {16, 54}, {18, 60}}) {
        grid->SetGridFontSize(size);
        EXPECT_EQ(grid->GetPreferredWidth(), width);
    }
}

} // namespace
