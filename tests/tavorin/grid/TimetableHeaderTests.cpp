/*
 * Checks what the timetable grid's period headers work out, draw and say in their tooltips, and
 * what the tooltips of the lessons say. A period header carries a flag and two lists: the classes
 * placed twice in its period and the classes with no lesson in it. A raised flag means the lists
 * are out of date; painting the header or calling UpdatePeriodLists works them out and lowers it,
 * so tests that read lists or marks do one of these first. Columns count periods from Monday 4/1,
 * six to a day, so column 13 is Wednesday's second period.
 */
#include "TimetableGridFixture.h"

#include "GridPeriodLists.h"

using namespace gui_test;

namespace {

// A null entry becomes "<gone>", so a lost reference shows up as a readable mismatch in the
// comparison and not as a crash.
std::vector<std::string> Names(const CellVector& cells)
{
    std::vector<std::string> names;
    for (const CellPtr& cell : cells)
        names.push_back(cell ? cell->GetName() : "<gone>");
    return names;
}

class SelectionCounter : public CTavorinDocReceiver {
public:
    void OnSelectionChanged(CTavorinDoc*) override { ++count; }
    int count = 0;
};

class TimetableHeaders : public TimetableGridFixture {
protected:
    // Fetches the current matrix again on each call, so it follows a change of view. The index is
    // not checked: col must lie within the header list.
    CellBase2* Header(int col) { return doc.GetCurrentMatrix()->GetColHeaderList()->GetCells()[static_cast<size_t>(col)].get(); }
    MatrixBase2* Matrix() { return doc.GetCurrentMatrix().get(); }
    std::string Tip(const CPoint& pos, int pane) { return grid->GetToolTipText(pos, Matrix(), pane); }
};

TEST_F(TimetableHeaders, PaintingTheHeaderWorksOutTheListsOfTheVisiblePeriods)
{
    SelectionCounter counter;
    doc.AddReceiver(&counter);
    // The window may have painted its header already: raise every flag again so that this paint does
    // the work.
    for (const CellPtr& header : Matrix()->GetColHeaderList()->GetCells())
        header->SetListFlag(true);
    Paint(grid->GetColHeader());
    struct Case {
        int col;
        std::vector<std::string> duplicates;
        std::vector<std::string> missing;
    };
    // Columns 0, 5 and 8 have missing classes only; 13 and 14 also hold 1-1 twice. A class can be
    // in just one of the lists: in column 13, 1-1 is a duplicate and the other three are missing.
    const std::vector<Case> cases = {
        {0, {}, {"1-2", "2-1", "3-1"}},
        {5, {}, {"1-1", "1-2", "2-1", "3-1"}},
        {8, {}, {"2-1", "3-1"}},
        {13, {"1-1"}, {"1-2", "2-1", "3-1"}},
        // 数学 and 数A are one subject; the combined class brings 国語 to 1-1 and to 1-2.
        {14, {"1-1"}, {"2-1", "3-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        EXPECT_FALSE(Header(c.col)->GetListFlag());
        EXPECT_EQ(Names(Header(c.col)->GetRefCellsA()), c.duplicates);
        EXPECT_EQ(Names(Header(c.col)->GetRefCellsB()), c.missing);
    }
    // The selection is refreshed once, after the paint.
    EXPECT_EQ(counter.count, 0);
    // The count was still 0 when Paint returned, so the notification comes later and has to be
    // waited for. Several headers were brought up to date, yet they share one notification.
    ASSERT_TRUE(WaitFor([&] { return counter.count == 1; })) << counter.count;
    Paint(grid->GetColHeader());
    // Gives a late notification the chance to arrive; without it the count could still read 1
    // simply because it was read too early.
    Pump();
    EXPECT_EQ(counter.count, 1) << "nothing changed";

    // A lesson changing raises the flag again; the next paint brings the lists back up to date.
    ASSERT_TRUE(PutLesson(doc, *Matrix(), CPoint(0, 2), "高橋", "2-1", "英語"));
    EXPECT_TRUE(Header(0)->GetListFlag());
    Paint(grid->GetColHeader());
    // Class 2-1 now has a lesson in period 0, so {1-2, 2-1, 3-1} shrinks to {1-2, 3-1}.
    EXPECT_EQ(Names(Header(0)->GetRefCellsB()), (std::vector<std::string>{"1-2", "3-1"}));
    doc.RemoveReceiver(&counter);
}

TEST_F(TimetableHeaders, ADayWithoutHourTypesExpectsNoClass)
{
    // Day 5 counted from Monday is Saturday; with six periods its first column is 5 * 6 = 30.
    const int saturday = 5 * doc.GetPeriodsPerDay();
    // The order of the two calls matters: the first finds the flag up, works out the lists and
    // lowers it, and the second then has nothing to do.
    ASSERT_EQ(UpdatePeriodLists(doc, *Matrix(), saturday), PeriodListUpdate::Changed);
    EXPECT_TRUE(Header(saturday)->GetRefCellsB().empty());
    EXPECT_EQ(UpdatePeriodLists(doc, *Matrix(), saturday), PeriodListUpdate::Unchanged) << "flag down";
}

TEST_F(TimetableHeaders, HeadersFromADayBeyondThePlanKeepTheirLists)
{
    const int periods = doc.GetPeriodsPerDay();
    const int firstBeyond = static_cast<int>(doc.GetYearSchedule()->GetDayCount()) * periods;
    const int cols = static_cast<int>(Matrix()->GetColCount());
    // The matrix runs two days past the plan, which gives the test real columns that have no plan
    // day behind them.
    ASSERT_EQ(cols, firstBeyond + 2 * periods);
    EXPECT_EQ(UpdatePeriodLists(doc, *Matrix(), firstBeyond), PeriodListUpdate::BeyondPlan);
    // Scrolling to the last column brings both sides of the plan's end into view, so one paint
    // must lower the flag on the near side and leave it up on the far side.
    grid->ScrollToCell(cols - 1, -1, true);
    Pump();
    Paint(grid->GetColHeader());
    EXPECT_FALSE(Header(firstBeyond - 1)->GetListFlag()) << "the plan's last period in view";
    EXPECT_TRUE(Header(firstBeyond)->GetListFlag());
    EXPECT_TRUE(Header(cols - 1)->GetListFlag());
}

TEST_F(TimetableHeaders, HeadersShowTheDateTheWeekLetterAndTheirMarks)
{
    // The date and week letter stand only on the first period of a day: column 7 is Tuesday's
    // second period and has an empty first line. Column 7 * 6 = 42 is the Monday after, where the
    // letter turns from A to B.
    EXPECT_EQ(CGridCtrlEditClass2::PeriodHeaderLines(Header(0)), (std::array<std::string, 2>{" 4/ 1 A", "月１"}));
    EXPECT_EQ(CGridCtrlEditClass2::PeriodHeaderLines(Header(7)), (std::array<std::string, 2>{"", "火２"}));
    EXPECT_EQ(CGridCtrlEditClass2::PeriodHeaderLines(Header(7 * doc.GetPeriodsPerDay())),
              (std::array<std::string, 2>{" 4/ 8 B", "月１"}));

    CGridMatrixBase2* header = grid->GetColHeader();
    Paint(header);
    // Taken from a second paint, so the image is drawn from lists that the first one has already
    // brought up to date.
    const wxImage image = Paint(header);
    const ColorRef duplicate = SettingInfo::Instance().GetColor(SettingInfo::COLOR_HOUR_DUPULICATE_ROOM2);
    const ColorRef empty = SettingInfo::Instance().GetColor(SettingInfo::COLOR_HOUR_EMPTY_ROOM2);
    const auto lowerHalf = [&](int col) {
        GridRect r = ClientRect(header, CPoint(col, 0));
        r.top += r.Height() / 2;
        return r;
    };
    // Column 13 has both a duplicate and missing classes, column 0 missing ones only. The negative
    // check on column 0 shows that the duplicate colour is not simply part of each header.
    EXPECT_TRUE(HasColorNear(image, lowerHalf(13), duplicate));
    EXPECT_TRUE(HasColorNear(image, lowerHalf(13), empty));
    EXPECT_FALSE(HasColorNear(image, lowerHalf(0), duplicate));
    EXPECT_TRUE(HasColorNear(image, lowerHalf(0), empty));
}

TEST_F(TimetableHeaders, ToolTipsOfHeaders)
{
    Paint(grid->GetColHeader());
    struct Case {
        CPoint pos;
        int pane;
        std::string tip;
    };
    // The class names in the header tips match the lists of the painting test. Column 30 is the
    // Saturday without hour types: its year lines end empty and no class is reported missing.
    const std::vector<Case> cases = {
        {{0, 0}, GRID_PANE_ROW_HEADER, "担当教科\r\n　[国語]\r\n　[数学]\r\n　[英語]\r\n　[数A]"},
        {{0, 0}, GRID_PANE_COL_HEADER,
         "1年:月１\r\n2年:月１\r\n3年:月１\r\n未設定クラスがあります。\r\n  [1-2]\r\n  [2-1]\r\n  [3-1]"},
        {{13, 0}, GRID_PANE_COL_HEADER,
         "1年:水２\r\n2年:水２\r\n3年:水２\r\n未設定クラスがあります。\r\n  [1-2]\r\n  [2-1]\r\n  [3-1]"
         "\r\n重複クラスがあります。\r\n　[1-1]"},
        {{30, 0}, GRID_PANE_COL_HEADER, "1年:\r\n2年:\r\n3年:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        EXPECT_EQ(Tip(c.pos, c.pane), c.tip);
    }
}

TEST_F(TimetableHeaders, ToolTipsOfLessonsSayEachMarkInWords)
{
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY, true);
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER, true);
    AddClassCondition("一組の警告", "1-1", WARNING_DRAW_BACKGROUND, RgbColor(200, 200, 0));
    AddClassCondition("一組の線", "1-1", WARNING_DRAW_UNDERLINE, RgbColor(0, 200, 200));
    Paint(grid->GetColHeader());
    Paint(grid->GetBody());
    struct Case {
        CPoint pos;
        std::string tip;
    };
    // Marks on one lesson are joined in a fixed order, with the class conditions last in the order
    // they were added. The last two cases are cells without a mark, which give an empty tip.
    const std::vector<Case> cases = {
        {{2, 0}, "計画と異なります。 \r\n計画コマ：[]\r\n同じ日に同じクラス＆同じ教科のコマが複数あります。 "
                 "\r\n一組の警告\r\n一組の線"},
        {{7, 1}, "最大同時間数/全体を超えています。"},
        {{8, 1}, "最大同時間数/学年を超えています。"},
        // Duplicated in its period: the plan line gives way to the class's lessons of the period.
        {{13, 1}, "クラスが重複しています。\r\n　[1-1国佐藤]\r\n　[1-1数鈴木]\r\n一組の警告\r\n一組の線"},
        {{15, 2}, ""},
        {{16, 2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        EXPECT_EQ(Tip(c.pos, GRID_PANE_BODY), c.tip);
    }
}

TEST_F(TimetableHeaders, ToolTipsOfDifferencesInTheOtherViews)
{
    doc.SetViewMatrixType(3);
    // The current matrix changes with the view type, so the grid has to be bound again after each
    // switch.
    Bind(doc.GetCurrentMatrix());
    EXPECT_EQ(Tip(CPoint(2, 0), GRID_PANE_BODY), "実績と異なります。 \r\n実績コマ：[1-1国佐藤]");
    EXPECT_EQ(Tip(CPoint(0, 0), GRID_PANE_BODY), "");

    doc.SetViewMatrixType(1);
    Bind(doc.GetCurrentMatrix());
    // Only teacher schedule 0 gets the lesson, so the two weeks differ at (0, 1). The tip has a
    // line for each week, and the one without a lesson shows just the teacher.
    ASSERT_TRUE(PutLesson(doc, *doc.GetTeacherScheduleMatrix(0), CPoint(0, 1), "鈴木", "2-1", "英語"));
    EXPECT_EQ(Tip(CPoint(0, 1), GRID_PANE_BODY), "AB週で異なるコマです。 \r\n[2-1英鈴木]\r\n[鈴木]");
    EXPECT_EQ(Tip(CPoint(1, 1), GRID_PANE_BODY), "");
}

} // namespace
