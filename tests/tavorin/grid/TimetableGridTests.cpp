#include "TimetableGridFixture.h"

#include "GridPeriodLists.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace gui_test;

namespace {

using FrameMarks = std::vector<CGridMatrixBase2::FrameMark>;

class TimetableGrid : public TimetableGridFixture {
protected:
    CGridMatrixBase2* Body() { return grid->GetBody(); }
    wxImage PaintBody() { return Paint(Body()); }
};

// Each option alone: the marks it makes, where, in which colour, and that they reach the screen.
TEST_F(TimetableGrid, EachMarkOptionMarksItsLessons)
{
    struct Case {
        const char* what;
        unsigned option;
        bool bars; // else frames A
        std::set<CPoint> expected;
        unsigned color;
    };
    const std::vector<Case> cases = {
        {"same-day duplicates", SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY, true, {{0, 0}, {2, 0}},
         SettingInfo::COLOR_DUPLICATE_CLASS_DAY},
        {"per-period maxima", SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER, false, {{7, 0}, {7, 1}, {8, 0}, {8, 1}},
         SettingInfo::COLOR_DISP_MAX_NUM_PER_HOUR_OVER},
        // In period 14 the combined class brings 国語 to 1-1; 数A counts as 数学.
        {"a class taught two subjects", SettingInfo::BOOL_DISP_CLASS_DUPULICATE_ROOM, false,
         {{13, 0}, {13, 1}, {14, 0}, {14, 1}, {14, 3}}, SettingInfo::COLOR_CLASS_DUPULICATE_ROOM_DAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ColorRef color = SettingInfo::Instance().GetColor(c.color);
        SettingInfo::Instance().SetBool(c.option, true);
        const wxImage image = PaintBody();
        const FrameMarks& marks = c.bars ? Body()->GetBarMarks() : Body()->GetFrameMarksA();
        EXPECT_EQ(Positions(marks), c.expected);
        for (const CGridMatrixBase2::FrameMark& mark : marks) {
            EXPECT_EQ(mark.color, color);
            EXPECT_EQ(mark.width, 2);
        }
        const CPoint first = *c.expected.begin();
        const GridRect r = ClientRect(Body(), first);
        if (c.bars)
            EXPECT_EQ(Pixel(image, (r.left + r.right) / 2, r.bottom - 1), color);
        else
            EXPECT_EQ(Pixel(image, r.left, (r.top + r.bottom) / 2), color);
        // The same mark on a lesson the rule does not concern is absent on screen.
        const GridRect free = ClientRect(Body(), CPoint(1, 0));
        EXPECT_NE(Pixel(image, free.left, (free.top + free.bottom) / 2), color);

        SettingInfo::Instance().SetBool(c.option, false);
        PaintBody();
        EXPECT_TRUE(Body()->GetFrameMarksA().empty());
        EXPECT_TRUE(Body()->GetBarMarks().empty());
    }
}

TEST_F(TimetableGrid, TheToolTipKnowsWhatTheLastBodyPaintFound)
{
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY, true);
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER, true);
    PaintBody();
    EXPECT_EQ(grid->GetSameDayPositions(), (std::vector<CPoint>{{0, 0}, {2, 0}}));
    EXPECT_EQ(grid->GetMaxOverallPositions(), (std::vector<CPoint>{{7, 0}, {7, 1}}));
    EXPECT_EQ(grid->GetMaxPerGradePositions(), (std::vector<CPoint>{{8, 0}, {8, 1}}));
    EXPECT_EQ(grid->GetToolTipText(CPoint(0, 0), Body()->GetMatrixRaw(), GRID_PANE_BODY),
              "同じ日に同じクラス＆同じ教科のコマが複数あります。 ");
    // Another pane's paint empties what the body found.
    Paint(grid->GetRowHeader());
    EXPECT_TRUE(grid->GetSameDayPositions().empty());
    EXPECT_EQ(grid->GetToolTipText(CPoint(0, 0), Body()->GetMatrixRaw(), GRID_PANE_BODY), "");
}

// Repainted after a scroll as the view has it done, the panes the scroll moves are each painted once:
// a pane painted twice doubles the wait of every scroll.
// What the main view does with its grids' scrolls.
struct RedrawOnScroll : CGridCtrlBase2EventReceiver {
    void OnScrolled(CGridCtrlBase2* scrolled, int bar, int pos) override { scrolled->RedrawAfterScroll(scrolled, bar, pos); }
};

TEST_F(TimetableGrid, AScrollPaintsEachPaneItMovesOnce)
{
    RedrawOnScroll redraw;
    grid->AddReceiver(&redraw);
    frame->SetClientSize(300, 90);
    ASSERT_TRUE(WaitFor([&] { return ServerHasSize(frame); }));
    // The count outlives the test: the panes' handlers stay bound until the fixture's frame goes, and a
    // late paint (the display answers when it answers) still counts into it.
    const auto counts = std::make_shared<std::map<CGridMatrixBase2*, int>>();
    std::map<CGridMatrixBase2*, int>& paints = *counts;
    const std::vector<CGridMatrixBase2*> panes = {grid->GetColHeader(), grid->GetRowHeader(), Body()};
    for (CGridMatrixBase2* pane : panes)
        pane->Bind(wxEVT_PAINT, [counts, pane](wxPaintEvent& event) {
            event.Skip();
            ++(*counts)[pane];
        });
    // The toolkit holds back a resized frame's painting until it has drawn the frame once. Each pane has
    // painted what the resize showed before the scrolls are counted: on a busy machine a late paint
    // counted for a pane the scroll leaves.
    for (CGridMatrixBase2* pane : panes)
        pane->Refresh();
    ASSERT_TRUE(WaitFor([&] {
        return std::all_of(panes.begin(), panes.end(), [&](CGridMatrixBase2* pane) { return paints[pane] > 0; });
    }));
    struct Case {
        int bar;
        CGridMatrixBase2* header;
        CGridMatrixBase2* still;
    };
    for (const Case& c : {Case{CGridCtrlBase2::BAR_HORZ, grid->GetColHeader(), grid->GetRowHeader()},
                          Case{CGridCtrlBase2::BAR_VERT, grid->GetRowHeader(), grid->GetColHeader()}}) {
        SCOPED_TRACE(c.bar == CGridCtrlBase2::BAR_HORZ ? "across" : "down");
        ASSERT_GT(grid->GetBarRange(c.bar).nMax, grid->GetBarRange(c.bar).nPage);
        // What another window beside this one left to repaint (it covered the frame, or left it) is
        // painted now, not by the scroll's own painting.
        Pump();
        for (CGridMatrixBase2* pane : panes)
            pane->Update();
        paints.clear();
        grid->ScrollBy(c.bar, 1);
        EXPECT_EQ(paints[c.header], 1);
        EXPECT_EQ(paints[Body()], 1);
        EXPECT_EQ(paints[c.still], 0);
    }
    grid->RemoveReceiver(&redraw);
}

// Every mark the last body paint left, with its colour and size, and what the tool tips read.
std::vector<std::string> MarksLeft(CGridCtrlEditClass2& grid)
{
    std::vector<std::string> marks;
    const auto at = [](const CPoint& pos) { return std::to_string(pos.x) + "," + std::to_string(pos.y); };
    const auto frames = [&](const char* kind, const std::vector<CGridMatrixBase2::FrameMark>& list) {
        for (const CGridMatrixBase2::FrameMark& mark : list)
            marks.push_back(std::string(kind) + " " + at(mark.pos) + " " + std::to_string(mark.color) + " " +
                            std::to_string(mark.width));
    };
    CGridMatrixBase2* body = grid.GetBody();
    frames("frameA", body->GetFrameMarksA());
    frames("frameB", body->GetFrameMarksB());
    frames("bar", body->GetBarMarks());
    for (const auto& [pos, color] : body->GetFillMarks())
        marks.push_back("fill " + at(pos) + " " + std::to_string(color));
    for (const CGridMatrixBase2::LinkMark& link : body->GetLinkMarks())
        marks.push_back("link " + at(link.first) + " " + at(link.second) + " " + std::to_string(link.color));
    for (const CPoint& pos : grid.GetSameDayPositions())
        marks.push_back("same day " + at(pos));
    for (const CPoint& pos : grid.GetMaxOverallPositions())
        marks.push_back("max " + at(pos));
    for (const CPoint& pos : grid.GetBoldPositions())
        marks.push_back("bold " + at(pos));
    for (const auto& [pos, names] : grid.GetWarningNames())
        marks.push_back("warned " + at(pos) + " " + ::testing::PrintToString(names));
    return marks;
}

using MarkChange = std::pair<const char*, std::function<void()>>;

// Each change, which comes with no repaint of its own, followed by a scroll along the bar one way or the
// other: the scroll's paint leaves the marks a full paint leaves, and a change that matters shows in them.
void ScrollsShowFreshMarks(CGridCtrlEditClass2& grid, int bar, const std::vector<MarkChange>& changes)
{
    SettingInfo& settings = SettingInfo::Instance();
    const ColorRef swapColor = settings.GetColor(SettingInfo::COLOR_CANDIDATE_SWAP_ROOM);
    RedrawOnScroll redraw;
    grid.AddReceiver(&redraw);
    // The count outlives this function, as the handler does: the test calls it again on the same grid.
    const auto count = std::make_shared<int>(0);
    int& painted = *count;
    CGridMatrixBase2* body = grid.GetBody();
    body->Bind(wxEVT_PAINT, [count](wxPaintEvent& event) {
        event.Skip();
        ++*count;
    });
    body->Refresh();
    ASSERT_TRUE(WaitFor([&] { return painted > 0; }));
    ASSERT_GT(grid.GetBarRange(bar).nMax, grid.GetBarRange(bar).nPage);
    const auto paintFresh = [&] {
        const wxSize size = body->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        body->PaintTo(dc);
    };
    paintFresh();
    std::vector<std::string> before = MarksLeft(grid);
    int step = 1;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const int paints = painted;
        grid.ScrollBy(bar, step);
        step = -step;
        ASSERT_EQ(painted, paints + 1) << "the scroll painted the body";
        const std::vector<std::string> shown = MarksLeft(grid);
        paintFresh();
        const std::vector<std::string> fresh = MarksLeft(grid);
        EXPECT_EQ(shown, fresh);
        EXPECT_EQ(fresh == before, std::string(what) == "nothing") << "the change shows in the marks";
        before = fresh;
    }
    grid.RemoveReceiver(&redraw);
    settings.SetColor(SettingInfo::COLOR_CANDIDATE_SWAP_ROOM, swapColor);
}

TEST_F(TimetableGrid, AScrollShowsTheMarksAFullPaintWouldWhateverChangedBefore)
{
    for (unsigned option : {SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS, SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER,
                            SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY, SettingInfo::BOOL_DISP_CLASS_DUPULICATE_ROOM})
        SettingInfo::Instance().SetBool(option, true);
    AddClassCondition("1-1の授業", "1-1", WARNING_DRAW_FRAME, RgbColor(200, 0, 40));
    Select(CPoint(15, 2));
    frame->SetClientSize(600, 60);
    Pump();
    ScrollsShowFreshMarks(
        *grid, CGridCtrlBase2::BAR_VERT,
        {{"nothing", [] {}},
         {"a lesson the same day as another of its subject",
          [&] { ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), CPoint(1, 0), "佐藤", "1-1", "国語")); }},
         {"another lesson selected", [&] { Select(CPoint(7, 1)); }},
         {"an option off", [] { SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER, false); }},
         {"the swaps' colour",
          [] { SettingInfo::Instance().SetColor(SettingInfo::COLOR_CANDIDATE_SWAP_ROOM, RgbColor(1, 2, 3)); }},
         {"a warning condition hidden", [&] { doc.GetWarningConditions().GetConditions().back()->SetShow(false); }}});
}

// The week pattern plans its swaps over every column: a scroll across may take them from the last paint.
TEST_F(TimetableGrid, AScrollAcrossTheWeekPatternShowsTheSwapsAFullPaintWould)
{
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS, true);
    doc.SetViewMatrixType(1);
    Bind(doc.GetCurrentMatrix());
    PutTimetableLesson(3, 2, "2-1", "英語");
    PutTimetableLesson(9, 1, "2-1", "数学");
    Select(CPoint(3, 2));
    frame->SetClientSize(300, 200);
    Pump();
    ScrollsShowFreshMarks(*grid, CGridCtrlBase2::BAR_HORZ,
                          {{"nothing", [] {}},
                           {"a lesson of the class where a swap went", [&] { PutTimetableLesson(20, 0, "2-1", "国語"); }},
                           {"another lesson selected", [&] { Select(CPoint(9, 1)); }},
                           {"the swaps' colour", [] {
                                SettingInfo::Instance().SetColor(SettingInfo::COLOR_CANDIDATE_SWAP_ROOM, RgbColor(4, 5, 6));
                            }}});
}

TEST_F(TimetableGrid, CandidateSwapsOfOneSelectedLesson)
{
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS, true);
    PaintBody();
    EXPECT_TRUE(Body()->GetFrameMarksA().empty()) << "nothing selected";

    Select(CPoint(15, 2));
    const wxImage image = PaintBody();
    const ColorRef color = SettingInfo::Instance().GetColor(SettingInfo::COLOR_CANDIDATE_SWAP_ROOM);
    const std::set<CPoint> frames = Positions(Body()->GetFrameMarksA());
    // Free periods of the same teacher where no other lesson of the class stands.
    EXPECT_TRUE(frames.count(CPoint(0, 2)));
    EXPECT_TRUE(frames.count(CPoint(16, 2)));
    // Period 7 holds another lesson of 2-1: both lessons change places with the free ones.
    EXPECT_TRUE(frames.count(CPoint(7, 2)));
    EXPECT_TRUE(frames.count(CPoint(7, 1)));
    EXPECT_TRUE(frames.count(CPoint(15, 1)));
    EXPECT_FALSE(frames.count(CPoint(15, 2))) << "the lesson's own place";
    EXPECT_FALSE(frames.count(CPoint(16, 0))) << "another teacher's free period";
    bool linked = false;
    for (const CGridMatrixBase2::LinkMark& link : Body()->GetLinkMarks()) {
        EXPECT_EQ(link.color, color);
        EXPECT_EQ(link.width, 1);
        linked = linked || (link.first == CPoint(15, 2) && link.second == CPoint(7, 2));
    }
    EXPECT_TRUE(linked);
    for (const CGridMatrixBase2::FrameMark& mark : Body()->GetFrameMarksA())
        EXPECT_EQ(mark.color, color);
    const GridRect r = ClientRect(Body(), CPoint(16, 2));
    EXPECT_EQ(Pixel(image, r.left, (r.top + r.bottom) / 2), color);
    // The link from the lesson to period 7 runs through the empty places between them.
    const GridRect between = ClientRect(Body(), CPoint(11, 2));
    EXPECT_EQ(Pixel(image, (between.left + between.right) / 2, (r.top + r.bottom) / 2), color);

    // Three selected lessons are more than a swap moves.
    Select(CPoint(0, 0), true);
    Select(CPoint(7, 1), true);
    PaintBody();
    EXPECT_TRUE(Body()->GetFrameMarksA().empty());
    EXPECT_TRUE(Body()->GetLinkMarks().empty());
}

// A drag of lesson (15,2) of 高橋 ending over 佐藤's row at period 16: whether the drop is taken follows the
// move-limit options. Bound to its teacher, the drop means the lesson's own row, where period 16 is free.
TEST_F(TimetableGrid, ARangeDropFollowsTheMoveLimitOptions)
{
    struct Case {
        const char* name;
        bool limit, sameTeacher, swaps;
        CPoint target;
        bool expected;
    };
    const Case cases[] = {
        {"bound to its teacher, read as a swap in its own row", true, true, true, {16, 0}, true},
        {"bound to its teacher without swaps: another teacher's row", true, true, false, {16, 0}, false},
        {"bound to its teacher without swaps: its own row", true, true, false, {16, 2}, true},
        {"free of its teacher", true, false, true, {16, 0}, true},
        {"no move limit at all", false, true, true, {16, 0}, true},
    };
    SettingInfo& settings = SettingInfo::Instance();
    settings.SetBool(SettingInfo::BOOL_LIMIT_SAME_TEACHERS_SUBJECT, false);
    CellBase2* lesson = doc.GetCurrentMatrix()->GetCell(CPoint(15, 2));
    ASSERT_NE(lesson, nullptr);
    const wxPoint screen = Body()->ClientToScreen(CellCenter(Body(), CPoint(16, 0)));
    for (const Case& c : cases) {
        settings.SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, c.limit);
        settings.SetBool(SettingInfo::BOOL_LIMIT_SAME_TEACHER, c.sameTeacher);
        settings.SetBool(SettingInfo::BOOL_ENABLE_CANDIDATE_SWAP_CLASS, c.swaps);
        EXPECT_EQ(grid->CanDropRangeAt(screen, CPoint(15, 2), c.target, lesson), c.expected) << c.name;
    }
}

// Draw type of a condition -> where its mark goes; two conditions on one lesson keep their order.
TEST_F(TimetableGrid, WarningConditionsMarkByTheirDrawType)
{
    struct Case {
        int drawType;
        std::function<void(CGridCtrlEditClass2&, ColorRef)> check;
    };
    const CPoint pos(0, 0);
    const std::vector<Case> cases = {
        {WARNING_DRAW_BOLD, [&](CGridCtrlEditClass2& t, ColorRef) { EXPECT_TRUE(t.GetBoldPositions().count(pos)); }},
        {WARNING_DRAW_BACKGROUND,
         [&](CGridCtrlEditClass2& t, ColorRef color) { EXPECT_EQ(t.GetBody()->GetFillMarks().at(pos), color); }},
        {WARNING_DRAW_FRAME,
         [&](CGridCtrlEditClass2& t, ColorRef color) {
             ASSERT_FALSE(t.GetBody()->GetFrameMarksB().empty());
             EXPECT_EQ(t.GetBody()->GetFrameMarksB().front().color, color);
             EXPECT_EQ(t.GetBody()->GetFrameMarksB().front().width, 3);
         }},
        {WARNING_DRAW_CORNER,
         [&](CGridCtrlEditClass2& t, ColorRef color) { EXPECT_EQ(t.GetCornerColors().at(pos), color); }},
        {WARNING_DRAW_UNDERLINE,
         [&](CGridCtrlEditClass2& t, ColorRef color) {
             ASSERT_FALSE(t.GetBody()->GetBarMarks().empty());
             EXPECT_EQ(t.GetBody()->GetBarMarks().front().color, color);
             EXPECT_EQ(t.GetBody()->GetBarMarks().front().width, 3);
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].drawType);
        const ColorRef color = RgbColor(200, static_cast<int>(20 * i), 40);
        const std::string name = "条件" + std::to_string(i);
        AddClassCondition(name, "1-1", cases[i].drawType, color);
        PaintBody();
        cases[i].check(*grid, color);
        ASSERT_TRUE(DocOperations(doc).SetEnableWarninigConditionFlag(false));
        PaintBody();
        EXPECT_TRUE(grid->GetWarningNames().empty());
        ASSERT_TRUE(DocOperations(doc).SetEnableWarninigConditionFlag(true));
    }
    // Five conditions now mark every lesson of 1-1; each lists their names in condition order.
    PaintBody();
    EXPECT_EQ(grid->GetWarningNames().at(pos), (std::vector<std::string>{"条件0", "条件1", "条件2", "条件3", "条件4"}));
    EXPECT_FALSE(grid->GetWarningNames().count(CPoint(7, 1))) << "a lesson of 2-1";
}

// Each draw type on screen, on the lesson of 2-1 in period 7, one condition at a time.
TEST_F(TimetableGrid, EachDrawTypeReachesTheScreen)
{
    const CPoint pos(7, 1);
    const auto darkPixels = [&](const wxImage& image) {
        const GridRect r = ClientRect(Body(), pos);
        int count = 0;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x)
                count += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384;
        return count;
    };
    const int plain = darkPixels(PaintBody());
    struct Case {
        int drawType;
        std::function<bool(const wxImage&, const GridRect&, ColorRef)> shown;
    };
    const std::vector<Case> cases = {
        {WARNING_DRAW_BOLD, [&](const wxImage& image, const GridRect&, ColorRef) { return darkPixels(image) > plain; }},
        {WARNING_DRAW_BACKGROUND,
         [&](const wxImage& image, const GridRect& r, ColorRef color) {
             int filled = 0;
             for (int y = r.top; y < r.bottom; ++y)
                 for (int x = r.left; x < r.right; ++x)
                     filled += Pixel(image, x, y) == color;
             return filled * 4 > r.Width() * r.Height();
         }},
        {WARNING_DRAW_FRAME,
         [&](const wxImage& image, const GridRect& r, ColorRef color) {
             return Pixel(image, r.left, (r.top + r.bottom) / 2) == color;
         }},
        {WARNING_DRAW_CORNER,
         [&](const wxImage& image, const GridRect& r, ColorRef color) {
             return Pixel(image, r.right - 2, r.top + 2) == color;
         }},
        {WARNING_DRAW_UNDERLINE,
         [&](const wxImage& image, const GridRect& r, ColorRef color) {
             return Pixel(image, (r.left + r.right) / 2, r.bottom - 1) == color &&
                    Pixel(image, (r.left + r.right) / 2, r.bottom - 3) == color;
         }},
    };
    const ColorRef color = RgbColor(220, 120, 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].drawType);
        auto condition = std::make_shared<WarningConditionPinpoint>(&doc);
        condition->SetName("二組");
        condition->m_targets = MakeWarningCellList({Master(doc, CellKind::Room, "2-1")});
        condition->SetDrawType(cases[i].drawType);
        condition->SetColor(color);
        if (i == 0)
            ASSERT_TRUE(DocOperations(doc).AddWarninigCondition(condition, 0));
        else
            ASSERT_TRUE(DocOperations(doc).SetWarninigCondition(0, condition));
        const wxImage image = PaintBody();
        EXPECT_TRUE(cases[i].shown(image, ClientRect(Body(), pos), color));
        // A lesson of another class keeps its plain look.
        const GridRect other = ClientRect(Body(), CPoint(8, 0));
        EXPECT_FALSE(HasColorNear(image, other, color, 0));
    }
}

// A lesson shows its class and its subject in their own colours, or else only its comment; a teacher
// shows the homeroom in the class's colour.
TEST_F(TimetableGrid, CellsShowTheirPartsInTheirColours)
{
    const ColorRef red = RgbColor(220, 0, 0);
    const ColorRef blue = RgbColor(0, 0, 220);
    Master(doc, CellKind::Room, "1-1")->SetTextColor(red);
    Subject("国語")->SetTextColor(blue);
    static_cast<CellTeacher2*>(Master(doc, CellKind::Teacher, "佐藤").get())->SetHomeRoom(Master(doc, CellKind::Room, "1-1"));
    static_cast<CellClass2*>(doc.GetCurrentMatrix()->GetCell(CPoint(13, 0)))->SetFreeComment("自習");
    const wxImage body = PaintBody();
    const wxImage rows = Paint(grid->GetRowHeader());
    struct Case {
        const char* what;
        const wxImage& image;
        GridRect rect;
        bool red;
        bool blue;
    };
    const std::vector<Case> cases = {
        {"1-1 国語", body, ClientRect(Body(), CPoint(0, 0)), true, true},
        {"1-1 数学", body, ClientRect(Body(), CPoint(7, 0)), true, false},
        {"a comment", body, ClientRect(Body(), CPoint(13, 0)), false, false},
        {"佐藤 and the homeroom", rows, ClientRect(grid->GetRowHeader(), CPoint(0, 0)), true, false},
        {"鈴木 without one", rows, ClientRect(grid->GetRowHeader(), CPoint(0, 1)), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HasColorNear(c.image, c.rect, red), c.red);
        EXPECT_EQ(HasColorNear(c.image, c.rect, blue), c.blue);
    }
}

TEST_F(TimetableGrid, ScrollToDateShowsTheDaysFirstPeriod)
{
    const int periods = doc.GetPeriodsPerDay();
    const int cols = static_cast<int>(Body()->GetMatrixRaw()->GetColCount());
    struct Case {
        Date date;
        int col; // the first column in view
    };
    const std::vector<Case> cases = {
        {Date(2024, 5, 1), 30 * periods},
        {Date(2024, 4, 1), 0},
        {Date(2040, 1, 1), -1}, // past every period: as far right as it goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.Format("%04d%02d%02d"));
        grid->ScrollToDate(c.date);
        Pump();
        const int shown = Body()->CellAtClientPoint(wxPoint(2, 2)).x;
        if (c.col >= 0)
            EXPECT_EQ(shown, c.col);
        else
            EXPECT_EQ(Body()->CellAtClientPoint(wxPoint(Body()->GetClientSize().x - 2, 2)).x, cols - 1);
    }
}

TEST_F(TimetableGrid, TheLaterCornerConditionWinsAndCornersAreDrawn)
{
    AddClassCondition("先", "1-1", WARNING_DRAW_CORNER, RgbColor(250, 0, 0));
    AddClassCondition("後", "1-1", WARNING_DRAW_CORNER, RgbColor(0, 0, 250));
    const wxImage image = PaintBody();
    EXPECT_EQ(grid->GetCornerColors().at(CPoint(0, 0)), RgbColor(0, 0, 250));
    const GridRect r = ClientRect(Body(), CPoint(0, 0));
    EXPECT_EQ(Pixel(image, r.right - 2, r.top + 2), RgbColor(0, 0, 250));
    // No condition, no plan difference: no corner.
    const GridRect other = ClientRect(Body(), CPoint(7, 1));
    EXPECT_NE(Pixel(image, other.right - 2, other.top + 2), RgbColor(0, 0, 250));
}

TEST_F(TimetableGrid, PlanDifferencesGetACornerInTheDatedViews)
{
    const ColorRef diff = SettingInfo::Instance().GetColor(SettingInfo::COLOR_DIFF_PLAN_CLASS);
    const auto corner = [&](const CPoint& pos) {
        const wxImage image = PaintBody();
        const GridRect r = ClientRect(Body(), pos);
        return Pixel(image, r.right - 2, r.top + 2);
    };
    EXPECT_NE(corner(CPoint(2, 0)), diff) << "option off";
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_DIFF_PLAN_CLASS, true);
    EXPECT_EQ(corner(CPoint(2, 0)), diff);
    EXPECT_NE(corner(CPoint(0, 0)), diff) << "the same as the plan";
    doc.SetViewMatrixType(3);
    Bind(doc.GetCurrentMatrix());
    EXPECT_EQ(corner(CPoint(2, 0)), diff);
}

// The background of each display mode, by view type.
TEST_F(TimetableGrid, DisplayModesColourTheBackground)
{
    struct Case {
        int view;
        int mode;
        ColorRef header;
        ColorRef body;
    };
    const std::vector<Case> cases = {
        {1, 2, RgbColor(210, 220, 210), RgbColor(255, 255, 255)},
        {2, 0, RgbColor(210, 210, 210), RgbColor(255, 255, 255)},
        // The plan beside it is read-only: 15 darker.
        {3, 1, RgbColor(185, 185, 195), RgbColor(230, 230, 240)},
        {0, 1, RgbColor(200, 200, 210), RgbColor(245, 245, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        doc.SetViewMatrixType(c.view);
        Bind(doc.GetCurrentMatrix());
        EXPECT_EQ(grid->GetDisplayMode(), c.mode);
        const GridRect body = ClientRect(Body(), CPoint(3, 0));
        EXPECT_EQ(Pixel(PaintBody(), body.right - 3, body.bottom - 3), c.body);
        CGridMatrixBase2* header = grid->GetColHeader();
        const GridRect cell = ClientRect(header, CPoint(3, 0));
        EXPECT_EQ(Pixel(Paint(header), cell.right - 3, cell.bottom - 3), c.header);
    }
}

// The band below the teachers shows the day's weekly-timetable header and remarks; it is at least ten
// rows high and grows with the longest text.
TEST_F(TimetableGrid, TheBandOfATeacherScheduleSizesToItsTexts)
{
    EXPECT_EQ(grid->GetExtraHeaderSize(), (GridSize{0, 16 * 10}));
    std::string longText = "\"";
    for (int i = 0; i < 12; ++i)
        longText += "行" + std::to_string(i) + "\r\n";
    longText += "\"";
    ASSERT_TRUE(DocOperations(doc).SetDayFldText(0, YearScheduleFiledType::FLD_WEEK_SCHEDULE_HEADER, longText));
    ASSERT_TRUE(DocOperations(doc).SetDayFldText(0, YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT, "備考"));
    EXPECT_EQ(grid->GetExtraHeaderSize(), (GridSize{0, 16 * 14}));
    EXPECT_EQ(grid->GetToolTipText(CPoint(3, -1), Body()->GetMatrixRaw(), GRID_PANE_BODY),
              doc.GetYearSchedule()->GetDayList()[0].GetFldText(YearScheduleFiledType::FLD_WEEK_SCHEDULE_HEADER) +
                  "\r\n備考");
    EXPECT_EQ(grid->GetToolTipText(CPoint(7 * 6, -1), Body()->GetMatrixRaw(), GRID_PANE_BODY), "\r\n")
        << "a day of the next week";

    doc.SetViewMatrixType(1);
    Bind(doc.GetCurrentMatrix());
    EXPECT_EQ(grid->GetExtraHeaderSize(), (GridSize{0, 0}));
}

// Over the band, the pointer brings up the day's remarks, and nothing over a day without them.
TEST_F(TimetableGrid, TheBandShowsATipOnlyOverADayWithRemarks)
{
    ASSERT_TRUE(DocOperations(doc).SetDayFldText(0, YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT, "備考"));
    const int lastRow = static_cast<int>(Body()->GetMatrixRaw()->GetRowCount()) - 1;
    const struct {
        int column;
        bool shown;
    } cases[] = {{3, true}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const GridRect last = ClientRect(Body(), CPoint(c.column, lastRow));
        const wxPoint band((last.left + last.right) / 2, last.bottom + 20);
        ASSERT_EQ(Body()->CellAtClientPoint(band), CPoint(c.column, -1));
        gui_test::MouseMove(Body(), band, 0, false);
        ASSERT_TRUE(gui_test::WaitFor([&] { return !Body()->IsTipTimerRunning(); }));
        EXPECT_EQ(Body()->IsTipShown(), c.shown);
        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        leave.SetEventObject(Body());
        Body()->GetEventHandler()->ProcessEvent(leave);
    }
}

} // namespace
