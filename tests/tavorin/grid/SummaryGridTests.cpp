/*
 * Checks what the summary grids show: the text pieces of their cells with place and colour, their
 * tooltips, and which rows, columns and header marks appear. Each fixture puts a grid over a
 * summary of a small school, then a test adds lessons through the document or writes counts
 * straight into the summary's cells and asks the grid for its texts. Counts written by hand must
 * come after whatever makes the summary count again, or they are replaced. A few tests paint a
 * header and read pixels, for marks and fit that the texts alone cannot show.
 */
#include "GridTestFixture.h"

#include "CellDate.h"
#include "CellMaster.h"
#include "CellSum.h"
#include "GridCtrlRoomSubject2.h"
#include "GridCtrlSubjectRoomWeek.h"
#include "GridCtrlTeacherSubject.h"
#include "GridCtrlYearScheduleSum.h"
#include "GridDC.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "MatrixYearScheduleSum.h"
#include "PaintedTexts.h"
#include "TextUtils.h"

#include <algorithm>

using namespace gui_test;

namespace {

// The high, low and plain colours all differ, so an expected text also tells which emphasis was
// chosen.
constexpr ColorRef kHigh = RgbColor(200, 0, 0);
constexpr ColorRef kLow = RgbColor(0, 0, 200);
constexpr ColorRef kCellColor = RgbColor(0, 0, 0);

// These helpers build expected pieces, which are compared by place, text and colour together. The
// padding inside a text is part of the expectation, so "    5" and "   5" are different results.
SumText Top(const std::string& text, ColorRef color = kCellColor) { return {SumText::Top, text, color}; }
SumText Lower(const std::string& text, ColorRef color = kCellColor) { return {SumText::Lower, text, color}; }
SumText Then(const std::string& text, ColorRef color = kCellColor) { return {SumText::Run, text, color}; }
// Takes no colour: the right-hand pieces, which hold corrections, are expected in plain black in
// these tests.
SumText Right(const std::string& text) { return {SumText::Right, text, kGridBlack}; }

// Used in failure messages only; place and colour appear as plain numbers.
std::string Describe(const SumTexts& texts)
{
    std::string out;
    for (const SumText& t : texts)
        out += "[" + std::to_string(t.place) + " '" + t.text + "' " + std::to_string(t.color) + "]";
    return out;
}

// A summary grid over the document's summary, with the high and low colours set apart.
template <class Grid>
class SummaryGridT : public GridFixtureT<Grid> {
protected:
    // The base SetUp comes first because the lines after it work on the document it prepares.
    // Derived fixtures call this one before they bind a matrix, so the grid starts with these
    // colours and types.
    void SetUp() override
    {
        GridFixtureT<Grid>::SetUp();
        SettingInfo::Instance().SetColor(SettingInfo::COLOR_SUM_HIGH_NUM, kHigh);
        SettingInfo::Instance().SetColor(SettingInfo::COLOR_SUM_LOW_NUM, kLow);
        // Type 0 shows counts without corrections, 1 counts with corrections added, and 2 the
        // corrections alone. Tests that expect bare counts therefore set 0 themselves.
        this->doc.SetDrawSumOffsetType(1);
        this->doc.SetViewMatrixType(0);
    }
    void Lesson(int day, int period, int teacherRow, const std::string& room, const std::string& subject,
                bool plan = false)
    {
        CTavorinDoc& d = this->doc;
        // The name is read from the list at the same row the lesson goes into, so the lesson's
        // teacher and its row cannot disagree.
        const std::string teacher = d.GetTeacherList()->GetCells()[static_cast<size_t>(teacherRow)]->GetName();
        MatrixBase2& m = plan ? *d.GetMatrixTeacherHourPlan() : *d.GetMatrixTeacherHour();
        // A failed assertion leaves this helper only, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(PutLesson(d, m, CPoint(PeriodColumn(d, day, period), teacherRow), teacher, room, subject));
    }
    // Gives the document's own subject, so a flag or correction written through it reaches the
    // grid without going through an edit.
    CellSubject2& Subject(const std::string& name)
    {
        return static_cast<CellSubject2&>(*Master(this->doc, CellKind::Subject, name));
    }
    // The index is not checked, and the pointer owns nothing: the header list keeps the cell.
    CellBase2* ColHeader(int col) { return this->grid->GetMatrix()->GetColHeaderList()->GetCells()[col].get(); }
    CellBase2* RowHeader(int row) { return this->grid->GetMatrix()->GetRowHeaderList()->GetCells()[row].get(); }
    // The displayed matrix rows and columns of the body.
    std::vector<int> ShownRows()
    {
        // A row counts as shown when its cell in column 0 has an area, and a hidden column has
        // none either. Column 0 must therefore be shown itself, or every row looks hidden;
        // ShownCols leans on row 0 in the same way. The results are matrix indexes in ascending
        // order.
        std::vector<int> rows;
        const int count = static_cast<int>(this->grid->GetMatrix()->GetRowCount());
        for (int r = 0; r < count; ++r)
            if (!this->grid->GetBody()->GetCellRect(CPoint(0, r)).IsEmpty())
                rows.push_back(r);
        return rows;
    }
    std::vector<int> ShownCols()
    {
        std::vector<int> cols;
        const int count = static_cast<int>(this->grid->GetMatrix()->GetColCount());
        for (int c = 0; c < count; ++c)
            if (!this->grid->GetBody()->GetCellRect(CPoint(c, 0)).IsEmpty())
                cols.push_back(c);
        return cols;
    }

    SavedSettings saved;
};

// At each font size the row header draws every text of its rows whole and inside their cells, as its
// pixels show, and draws the given texts among them; each of those, measured in the header's font, is
// narrower than the header.
void ExpectRowHeaderHolds(CGridCtrlBase2* grid, const std::vector<std::string>& texts)
{
    // Changes the grid's font size and leaves it at the last one, so a caller that needs another
    // size afterwards has to set it again.
    CGridMatrixBase2* header = grid->GetRowHeader();
    for (const int size : {14, 16, 18}) {
        grid->SetGridFontSize(size);
        gui_test::Pump();
        const painted_texts::Painted painted = painted_texts::PaintPane(header);
        const wxPoint origin = header->GetScrollOrigin();
        // Collects the texts of all the rows looked at, so a wanted text may stand in any of them,
        // but it must be in a row that is completely in view.
        std::vector<std::string> drawn;
        for (int row = 0; row < header->GetDisplayCount().cy; ++row) {
            const GridRect cell = header->GetDisplayCellRect(CPoint(0, row)).Offset(-origin.x, -origin.y);
            // A row cut by the top or bottom of the pane would be reported as a fault of its text,
            // so it is left out.
            if (cell.IsEmpty() || cell.top < 0 || cell.bottom > header->GetClientSize().y)
                continue;
            EXPECT_EQ(painted_texts::TextInkFault(header, painted, cell, &drawn), "")
                << "row " << row << " at font size " << size;
        }
        // Row 0 stands for the whole header, whose rows share one width.
        const int width = header->GetCellRect(CPoint(0, 0)).Width();
        for (const std::string& text : texts) {
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end())
                << "'" << text << "' not drawn at font size " << size;
            wxBitmap bitmap(1, 1);
            wxMemoryDC memory(bitmap);
            GridDC dc(memory, GetGridTextCache());
            dc.SetFont(header->GetPaneFont());
            const int w = dc.TextWidth(text);
            // Strictly narrower: a text measured at 80 in a header 80 wide fails although its ink
            // might just fit.
            EXPECT_LT(w, width) << "'" << text << "' at font size " << size;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Class by subject

class RoomSubjectGrid : public SummaryGridT<CGridCtrlRoomSubject2> {
protected:
    // The summary is switched to the whole year before the grid is bound to it, so the first
    // layout already sees the counts of that range.
    void SetUp() override
    {
        SummaryGridT<CGridCtrlRoomSubject2>::SetUp();
        doc.GetSummary<MatrixSumRoomSubject2>()->SetWholeYear(true);
        Bind(doc.GetSummary<MatrixSumRoomSubject2>());
    }
    MatrixSumRoomSubject2& Sum() { return *grid->GetSumMatrix(); }
    CellSumRoomSubject2& Cell(int col, int row)
    {
        // The cast relies on this summary holding its own cell type at every place; col is the
        // subject's index and row the class's.
        return static_cast<CellSumRoomSubject2&>(*Sum().GetCell(CPoint(col, row)));
    }
    SumTexts Body(int col, int row) { return grid->CellTexts(CPoint(col, row), &Cell(col, row), GRID_PANE_BODY); }
    SumTexts RowHeaderTexts(int row) { return grid->CellTexts(CPoint(0, row), RowHeader(row), GRID_PANE_ROW_HEADER); }
    // The correction of the place's class and subject, as the document takes it.
    void Correct(int col, int row, int curr, int plan)
    {
        // Goes through the document, so it is a real correction the summary reacts to, unlike an
        // offset written straight into a subject. Row and column are used as indexes into the
        // class and subject lists, which the summary follows in order.
        doc.PutCorrection(CorrectionPlace::OfClass(doc.GetRoomList()->GetCells()[static_cast<size_t>(row)],
                                                   doc.GetSubjectList()->GetCells()[static_cast<size_t>(col)]),
                          CorrectionValues{curr, plan});
    }
};

// Runs one cell through the correction and colour types. The counts are made up, so each case
// isolates a single rule without lessons to produce its numbers.
TEST_F(RoomSubjectGrid, BodyCellsShowCountsCorrectionsAndEmphasisByTheChosenTypes)
{
    struct Case {
        int correction;
        // Type 0 gives no emphasis, 1 follows the rank marks, and 2 compares actual with planned:
        // 5 of 7 is low, 8 of 7 high, 7 of 7 plain.
        int colorType;
        // currOffset and planOffset belong to the class and subject together, subjectCurr and
        // subjectPlan to the subject alone; the grid adds both kinds.
        int currNum, planNum, currOffset, planOffset, subjectCurr, subjectPlan;
        // A positive rank means high and a negative one low. With colour type 1, currRank decides
        // for bare counts and offsetRank for counts with corrections, so the same pair 1 and -1
        // turns from high to low between two cases.
        int currRank, offsetRank;
        SumTexts expected;
    };
    // The second case works out as 5 + 1 + 2 = 8 over 7 + 0 + 0 = 7. The third shows only the
    // corrections, 1 + 2 = +3 over 0: a positive actual correction gets a plus sign and a zero
    // gets none.
    const std::vector<Case> cases{
        {0, 0, 5, 7, 1, 0, 0, 0, 0, 0, {Top("    5"), Lower("/  7")}},
        {1, 0, 5, 7, 1, 0, 2, 0, 0, 0, {Top("    8"), Lower("/  7")}},
        {2, 0, 5, 7, 1, 0, 2, 0, 0, 0, {Top("  +3"), Lower("/  0")}},
        {2, 0, 5, 7, -1, -2, 0, 0, 0, 0, {Top("  -1"), Lower("/-2")}},
        {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, {}},       // nothing counted: blank whatever the corrections
        {2, 0, 5, 7, 0, 0, 0, 0, 0, 0, {}},       // corrections only, none
        {0, 1, 5, 7, 0, 0, 0, 0, 1, -1, {Top("    5", kHigh), Lower("/  7", kHigh)}},
        {1, 1, 5, 7, 0, 0, 0, 0, 1, -1, {Top("    5", kLow), Lower("/  7", kLow)}},
        {2, 1, 5, 7, 1, 0, 0, 0, 1, -1, {Top("  +1"), Lower("/  0")}}, // no emphasis of corrections alone
        {0, 2, 5, 7, 0, 0, 0, 0, 1, 1, {Top("    5", kLow), Lower("/  7", kLow)}},
        {0, 2, 8, 7, 0, 0, 0, 0, 0, 0, {Top("    8", kHigh), Lower("/  7", kHigh)}},
        {2, 2, 5, 7, 3, 0, 0, 0, 0, 0, {Top("  +3", kHigh), Lower("/  0", kHigh)}}, // plan compares corrections
        {0, 2, 7, 7, 0, 0, 0, 0, 0, 0, {Top("    7"), Lower("/  7")}},
    };
    for (const Case& c : cases) {
        doc.SetDrawSumOffsetType(c.correction);
        grid->SetColorType(c.colorType);
        // Entered first: the summary ranks again after a correction, before the marks are set by hand.
        Correct(0, 0, c.currOffset, c.planOffset);
        Sum().Update();
        // Fetched after the update and then overwritten, so the counts and ranks under test are
        // the ones the grid reads.
        CellSumRoomSubject2& cell = Cell(0, 0);
        cell.m_currNum = c.currNum;
        cell.m_planNum = c.planNum;
        cell.m_currRank = c.currRank;
        cell.m_offsetRank = c.offsetRank;
        // Written directly and not as an edit, because an edit here could make the summary count
        // again and replace the numbers just set. Every case sets both values, so nothing is left
        // from the case before.
        Subject("国語").m_currOffset = c.subjectCurr;
        Subject("国語").m_planOffset = c.subjectPlan;
        EXPECT_EQ(Body(0, 0), c.expected) << "correction " << c.correction << " colour " << c.colorType << " "
                                          << c.currNum << "/" << c.planNum << ": " << Describe(Body(0, 0));
    }
}

// The dated count of 9 is there to be ignored: the timetable reads weekNum only, and a weekNum of
// 0 leaves the cell blank even though dated lessons exist.
TEST_F(RoomSubjectGrid, TheTimetableShowsOnlyTheWeeklyCountsAndNoSubjectTips)
{
    Cell(1, 0).m_weekNum = 4;
    Cell(1, 0).m_weekRank = -1;
    Cell(1, 0).m_currNum = 9;
    Cell(2, 0).m_weekNum = 0;
    Cell(2, 0).m_currNum = 9;
    doc.SetViewMatrixType(1);
    grid->SetColorType(0);
    EXPECT_EQ(Body(1, 0), (SumTexts{Top("   4")}));
    EXPECT_EQ(Body(2, 0), SumTexts{});
    // The rank of -1 was set from the start, but the cell stayed plain under type 0; it turns low
    // once a colour type is chosen.
    grid->SetColorType(2);
    EXPECT_EQ(Body(1, 0), (SumTexts{Top("   4", kLow)}));
    EXPECT_EQ(grid->GetToolTipText(CPoint(1, 0), &Sum(), GRID_PANE_COL_HEADER), "");
    EXPECT_EQ(grid->GetToolTipText(CPoint(1, 0), &Sum(), GRID_PANE_BODY), "");
    // The header pads the week's total to three places and the tip to four. The 4 is the sum of
    // the two cells with a weekly count set, 4 and 0.
    EXPECT_EQ(grid->GetClassTotalText(0, false), "  4");
    EXPECT_EQ(grid->GetClassTotalText(0, true), "時間割内の合計時数\r\n   4");
}

// A correction appears when either of its two numbers is non-zero, here 2 actual and 0 planned.
// The header writes it without padding, the tip with two places for each number.
TEST_F(RoomSubjectGrid, SubjectHeadersShowTheShortNameAndNonZeroCorrections)
{
    Subject("数学").SetShortName("数");
    Subject("数学").m_currOffset = 2;
    EXPECT_EQ(grid->CellTexts(CPoint(0, 0), ColHeader(0), GRID_PANE_COL_HEADER), (SumTexts{Top("国語")}));
    EXPECT_EQ(grid->CellTexts(CPoint(1, 0), ColHeader(1), GRID_PANE_COL_HEADER), (SumTexts{Top("数"), Right("2/0")}));
    EXPECT_EQ(grid->GetToolTipText(CPoint(1, 0), &Sum(), GRID_PANE_COL_HEADER), "補正値:  2/ 0 (実績/計画) ");
    // With both corrections zero, the tip offers to edit them instead of listing zeros.
    EXPECT_EQ(grid->GetToolTipText(CPoint(0, 0), &Sum(), GRID_PANE_COL_HEADER), "ダブルクリックで編集(時数補正値設定)");
}

// The counts 1, 10 and 100 are chosen so that a total tells which subjects went into it: 111 is
// all three, 11 leaves out the third, 10 is the second alone.
TEST_F(RoomSubjectGrid, ClassTotalsCountTheSubjectsOfTheCountType)
{
    // 国語 and 数学 are standard subjects, 英語 is not.
    Subject("英語").m_standard = false;
    Cell(0, 0).m_currNum = 1;
    Cell(1, 0).m_currNum = 10;
    Cell(2, 0).m_currNum = 100;
    Cell(2, 0).m_planNum = 3;
    Correct(1, 0, 5, 0);
    Subject("英語").m_planOffset = 2;

    struct Case {
        // Type 0 counts the subjects that belong in the sums, 1 the standard ones, 2 those whose
        // header is selected, and 3 a list given by the user.
        int countType;
        int correction;
        std::string total;
    };
    // With corrections, type 0 gives 111 + 5 = 116 over 3 + 2 = 5. Type 1 drops 英語 together with
    // its planned count and correction, leaving 11 + 5 = 16 over 0. An empty choice gives zeros,
    // not a blank.
    const std::vector<Case> cases{
        {0, 0, " 111/   3"}, {0, 1, " 116/   5"}, {0, 2, "   5/   2"},
        {1, 0, "  11/   0"}, {1, 1, "  16/   0"},
        {2, 0, "   0/   0"}, // no subject selected
        {3, 0, "   0/   0"}, // no custom subject
    };
    for (const Case& c : cases) {
        grid->SetDispCountType(c.countType);
        doc.SetDrawSumOffsetType(c.correction);
        EXPECT_EQ(grid->GetClassTotalText(0, false), c.total) << c.countType << "/" << c.correction;
    }

    grid->SetDispCountType(3);
    // The list now holds 英語 alone, so the total is its 100 over 3; the row header shows that total
    // beneath the class name in a colour of its own.
    grid->SetCustomCountSubjects({std::static_pointer_cast<CellSubject2>(Master(doc, CellKind::Subject, "英語"))});
    doc.SetDrawSumOffsetType(0);
    EXPECT_EQ(grid->GetClassTotalText(0, false), " 100/   3");
    EXPECT_EQ(RowHeaderTexts(0), (SumTexts{Top("1-1"), Lower(" 100/   3", RgbColor(64, 64, 34))}));

    grid->SetDispCountType(2);
    // The selection is a mark on the subject's header cell, and 数学 alone gives 10 over 0. It is
    // taken back afterwards so the header is left as it was.
    ColHeader(1)->SetSelect(true);
    EXPECT_EQ(grid->GetClassTotalText(0, false), "  10/   0");
    ColHeader(1)->SetSelect(false);
}

TEST_F(RoomSubjectGrid, AYearsClassTotalFitsItsRowHeaderAtEveryFontSize)
{
    // Corrections are switched off so that the total is exactly the counts set below.
    doc.SetDrawSumOffsetType(0);
    Cell(0, 0).m_currNum = 1015;
    Cell(0, 0).m_planNum = 1015;
    const std::string total = grid->GetClassTotalText(0, false);
    // Four digits fill both padded fields, so no space is left in the text. Asserted before the
    // fit check, which would otherwise search the header for a text it never draws.
    ASSERT_EQ(total, "1015/1015");
    ExpectRowHeaderHolds(grid, {total});
}

// The class is corrected by 1/0 and the subject by 0/-2. With corrections the total is 4 + 0 + 1 =
// 5 over 6 - 2 + 0 = 4; corrections alone are 1/-2, and the last line lists the subject's part
// before the class's.
TEST_F(RoomSubjectGrid, ClassTotalTipSaysEveryForm)
{
    Cell(0, 0).m_currNum = 4;
    Cell(0, 0).m_planNum = 6;
    Correct(0, 0, 1, 0);
    Subject("国語").m_planOffset = -2;
    EXPECT_EQ(grid->GetClassTotalText(0, true),
              "[1-1] クラス合計時数(常に集計の教科合計)\r\n補正値無し：   4/   6 (実績/計画)\r\n"
              "補正値込み：   5/   4\r\n補正値のみ：   1/  -2\r\n　　　　　=( 0+ 1)/(-2+ 0)  (教科＋教科-ｸﾗｽ 補正値)");
    grid->SetDispCountType(1);
    // Lengths are in bytes: in UTF-8 the first 40 end just after the word that names the count
    // type (6 + 21 + 1 + 12), so only the heading is compared and the numbers after it are left
    // out.
    EXPECT_EQ(grid->GetToolTipText(CPoint(0, 0), &Sum(), GRID_PANE_ROW_HEADER).substr(0, 40),
              std::string("[1-1] クラス合計時数(選択教科合計)\r\n").substr(0, 40));
}

// Column 1 is 数学 and row 2 is 3-1. The subject is later corrected by 2/0 and the place by 0/1, so
// the corrected counts are 3 + 2 = 5 and 4 + 1 = 5, and the line offering to edit gives way to
// that breakdown.
TEST_F(RoomSubjectGrid, BodyTipsOfferEditingUntilACorrectionExists)
{
    Cell(1, 2).m_currNum = 3;
    Cell(1, 2).m_planNum = 4;
    EXPECT_EQ(grid->GetToolTipText(CPoint(1, 2), &Sum(), GRID_PANE_BODY),
              "[数学]-[3-1]\r\n補正値無し：   3/   4 (実績/計画)\r\nダブルクリックで時数補正値設定");
    Subject("数学").m_currOffset = 2;
    Correct(1, 2, 0, 1);
    EXPECT_EQ(grid->GetToolTipText(CPoint(1, 2), &Sum(), GRID_PANE_BODY),
              "[数学]-[3-1]\r\n補正値無し：   3/   4 (実績/計画)\r\n補正値込み：   5/   5\r\n補正値のみ：   2/   1\r\n"
              "　　　　　=( 2+ 0)/( 0+ 1)  (教科＋教科-ｸﾗｽ 補正値)");
    // A position beyond the matrix has to give an empty tip, since the pointer can rest where
    // there is no cell.
    EXPECT_EQ(grid->GetToolTipText(CPoint(9, 9), &Sum(), GRID_PANE_BODY), "");
}

TEST_F(RoomSubjectGrid, CountedColumnsAreMarkedForStandardAndCustomSubjects)
{
    Subject("数学").m_standard = false;
    grid->SetDispCountType(1);
    // The marks are built again after each change of the count type or the custom list, before
    // IsCountedColumn is asked.
    grid->BuildCountedColumns();
    EXPECT_TRUE(grid->IsCountedColumn(0));
    EXPECT_FALSE(grid->IsCountedColumn(1));
    EXPECT_TRUE(grid->IsCountedColumn(2));

    // The mark is an orange triangle in the header's top-right corner.
    const wxImage image = Paint(grid->GetColHeader());
    const GridRect counted = ClientRect(grid->GetColHeader(), CPoint(0, 0));
    const GridRect plain = ClientRect(grid->GetColHeader(), CPoint(1, 0));
    // Two pixels in from the right and down from the top lies inside the triangle and clear of the
    // cell's border; the uncounted column is probed at the same spot.
    EXPECT_EQ(Pixel(image, counted.right - 2, counted.top + 2), RgbColor(255, 153, 51));
    EXPECT_NE(Pixel(image, plain.right - 2, plain.top + 2), RgbColor(255, 153, 51));

    grid->SetDispCountType(3);
    grid->BuildCountedColumns();
    // A custom count with no list yet marks no column, not even the standard subjects marked a
    // moment ago.
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(grid->IsCountedColumn(c)) << c;
    grid->SetCustomCountSubjects({std::static_pointer_cast<CellSubject2>(Master(doc, CellKind::Subject, "数学"))});
    grid->BuildCountedColumns();
    EXPECT_TRUE(grid->IsCountedColumn(1));
    EXPECT_FALSE(grid->IsCountedColumn(0));
    // Giving the same list again answers false, which tells the caller that nothing changed.
    EXPECT_FALSE(grid->SetCustomCountSubjects(
        {std::static_pointer_cast<CellSubject2>(Master(doc, CellKind::Subject, "数学"))}));
}

TEST_F(RoomSubjectGrid, HiddenClassesAndSubjectsComeBackWithDrawAll)
{
    static_cast<CellRoom2&>(*Master(doc, CellKind::Room, "2-1")).m_alwaysInSums = false;
    Subject("英語").m_alwaysInSums = false;
    // The flags above were written directly, so the filter has to be applied again. Whichever
    // state the grid starts in, the second call is a real change, and a change is what makes it
    // choose its rows and columns anew.
    grid->SetDrawAllCell(true);
    grid->SetDrawAllCell(false);
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(ShownCols(), (std::vector<int>{0, 1}));
    // The answer tells whether the setting changed, so the same call repeated gives false.
    EXPECT_TRUE(grid->SetDrawAllCell(true));
    EXPECT_FALSE(grid->SetDrawAllCell(true));
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ShownCols(), (std::vector<int>{0, 1, 2}));
}

TEST_F(RoomSubjectGrid, TeamTeachingSummingReachesTheSummary)
{
    EXPECT_TRUE(Sum().IsSumWithTT());
    // The grid passes the setting on to its summary and answers whether it was new; the second
    // call with the same value is therefore false.
    EXPECT_TRUE(grid->SetSumWithTT(false));
    EXPECT_FALSE(Sum().IsSumWithTT());
    EXPECT_FALSE(grid->SetSumWithTT(false));
}

// No count is set by hand and no update is called: two dated lessons and one planned lesson
// entered through the document must reach the bound summary by themselves and read 2 over 1.
TEST_F(RoomSubjectGrid, CountsComeFromTheDocumentsLessons)
{
    Lesson(0, 1, 0, "1-1", "数学");
    Lesson(1, 1, 0, "1-1", "数学");
    Lesson(0, 1, 0, "1-1", "数学", true);
    doc.SetDrawSumOffsetType(0);
    grid->SetColorType(0);
    EXPECT_EQ(Body(1, 0), (SumTexts{Top("    2"), Lower("/  1")}));
}

// ---------------------------------------------------------------------------------------------------
// Pairs by week

class PairWeekGrid : public SummaryGridT<CGridCtrlSubjectRoomWeek> {
protected:
    void SetUp() override
    {
        SummaryGridT<CGridCtrlSubjectRoomWeek>::SetUp();
        // These lessons decide which pairs have hours: 国語 in 1-1 has a dated and a planned lesson
        // with the first teacher, 数学 in 2-1 only a dated one with the second. The tests on hidden
        // rows and planned hours depend on that difference.
        Lesson(0, 1, 0, "1-1", "国語");
        Lesson(1, 1, 0, "1-1", "国語", true);
        Lesson(0, 2, 1, "2-1", "数学");
        Bind(doc.GetSummary<MatrixSumSubjectRoomWeek>());
    }
    // The pair's own correction, as the document takes it.
    void Correct(int row, int curr, int plan)
    {
        // The place is dereferenced unchecked, so the row must be a pair for which
        // CorrectionPlace::Of gives one.
        doc.PutCorrection(*CorrectionPlace::Of(Pair(row)), CorrectionValues{curr, plan});
    }
    MatrixSumSubjectRoomWeek& Sum() { return *grid->GetSumMatrix(); }
    // An empty class or teacher name becomes null and asks for the pair without that part, so 国語
    // and 1-1 alone name a different row from the same two with 佐藤. A negative answer means there
    // is no such row.
    int Row(const std::string& subject, const std::string& room, const std::string& teacher)
    {
        return Sum().FindRow(Master(doc, CellKind::Subject, subject).get(),
                             room.empty() ? nullptr : Master(doc, CellKind::Room, room).get(),
                             teacher.empty() ? nullptr : Master(doc, CellKind::Teacher, teacher).get());
    }
    CellSubjectRoom& Pair(int row) { return static_cast<CellSubjectRoom&>(*RowHeader(row)); }
    // The column is the week and the row the pair.
    CellSumSubjectRoomWeek& Cell(int col, int row)
    {
        return static_cast<CellSumSubjectRoomWeek&>(*Sum().GetCell(CPoint(col, row)));
    }
    SumTexts Body(int col, int row) { return grid->CellTexts(CPoint(col, row), &Cell(col, row), GRID_PANE_BODY); }
};

TEST_F(PairWeekGrid, RowsShowByKindHoursAndTheAlwaysShowFlags)
{
    const int classRow = Row("国語", "1-1", "");
    const int bothRow = Row("国語", "1-1", "佐藤");
    const int mathBoth = Row("数学", "2-1", "鈴木");
    ASSERT_GE(classRow, 0);
    ASSERT_GE(bothRow, 0);
    ASSERT_GE(mathBoth, 0);
    // Reads the rows anew on every call, so each check sees the effect of the setting changed just
    // before it.
    const auto shown = [&](int row) {
        const std::vector<int> rows = ShownRows();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    EXPECT_TRUE(shown(classRow));
    EXPECT_TRUE(shown(bothRow));
    EXPECT_TRUE(shown(mathBoth));
    // A pair without hours is hidden until "全表示".
    const int idle = Row("英語", "3-1", "");
    ASSERT_GE(idle, 0);
    EXPECT_FALSE(shown(idle));
    EXPECT_TRUE(grid->SetDrawAllCell(true));
    EXPECT_TRUE(shown(idle));
    grid->SetDrawAllCell(false);

    // Each kind of pair has its own switch: turning off the pairs with a teacher leaves the class
    // pair, which then goes with the second switch. Both are turned on again for the checks that
    // follow.
    grid->SetDrawTeacherRoom(false);
    EXPECT_TRUE(shown(classRow));
    EXPECT_FALSE(shown(bothRow));
    grid->SetDrawRoom(false);
    EXPECT_FALSE(shown(classRow));
    grid->SetDrawRoom(true);
    grid->SetDrawTeacherRoom(true);

    // Planned hours only: 国語 of 1-1 has a planned lesson, 数学 of 2-1 none.
    EXPECT_TRUE(grid->SetDrawPlan(true));
    EXPECT_TRUE(shown(classRow));
    EXPECT_FALSE(shown(mathBoth));
    grid->SetDrawPlan(false);

    // Here the flag wins over drawing everything: the pair stays hidden although it has hours. In
    // the grid of classes by subject, drawing everything brings such subjects back.
    Subject("数学").m_alwaysInSums = false;
    grid->SetDrawAllCell(true);
    EXPECT_FALSE(shown(mathBoth));
}

// Index 0 of each count is the actual set and index 1 the planned one. The actual set is on show
// here, so only index 0 is filled.
TEST_F(PairWeekGrid, WeekCellsShowTheWeekAndTheRunningTotal)
{
    const int row = Row("国語", "1-1", "");
    doc.SetDrawSumOffsetType(0);
    grid->SetColorType(0);
    // A reference into the summary's own cell, so each change below is seen by the next call
    // without an update.
    CellSumSubjectRoomWeek::Counts& counts = Cell(2, row).m_counts;
    counts = {};
    counts.weekNum[0] = 3;
    counts.yearTotal[0] = 12;
    counts.termTotal[0] = 5;
    counts.offset[0] = 2;
    // Week, slash and running total are separate pieces, which lets the number on either side be
    // coloured by itself.
    EXPECT_EQ(Body(2, row), (SumTexts{Top(" 3"), Then("/"), Then(" 12")}));
    grid->SetDrawTermTotal(true);
    EXPECT_EQ(Body(2, row), (SumTexts{Top(" 3"), Then("/"), Then("  5")}));
    doc.SetDrawSumOffsetType(1);
    // The correction of 2 is added on both sides: 3 + 2 = 5 for the week and 5 + 2 = 7 for the
    // term so far.
    EXPECT_EQ(Body(2, row), (SumTexts{Top(" 5"), Then("/"), Then("  7")}));
    doc.SetDrawSumOffsetType(2);
    // Corrections alone take a single right-hand piece in place of the week and total; a zero is
    // still written, but without a sign.
    EXPECT_EQ(Body(2, row), (SumTexts{Right("+2 ")}));
    counts.offset[0] = 0;
    EXPECT_EQ(Body(2, row), (SumTexts{Right("0 ")}));

    // A running total of 0 or less leaves the cell blank, whatever the week's count.
    counts.termTotal[0] = 0;
    EXPECT_EQ(Body(2, row), SumTexts{});
    grid->SetDrawTermTotal(false);
    // The term total is out of use now, so the year's total decides, and a negative one blanks the
    // cell just as zero did.
    counts.yearTotal[0] = -1;
    EXPECT_EQ(Body(2, row), SumTexts{});
}

// The three ranks are given different signs so that the colour shows which one was read. Only
// index 1, the planned set, is filled, and drawing the plan makes the grid use it.
TEST_F(PairWeekGrid, ColourTypesRankTheWeeksOrTheTotalsInUse)
{
    const int row = Row("国語", "1-1", "");
    doc.SetDrawSumOffsetType(0);
    CellSumSubjectRoomWeek::Counts& counts = Cell(2, row).m_counts;
    counts = {};
    counts.weekNum[1] = 1;
    counts.yearTotal[1] = 4;
    counts.termTotal[1] = 2;
    counts.order1[0][1] = 1;  // week: high
    counts.order2[0][1] = -1; // year total: low
    counts.order3[0][1] = 1;  // term total: high
    grid->SetDrawPlan(true);
    // Type 1 colours the week's number by its own rank and leaves the total plain; type 2 does the
    // reverse. With the term total in use, the total's colour comes from the term's rank, here
    // high, and no longer from the year's, here low.
    grid->SetColorType(1);
    EXPECT_EQ(Body(2, row), (SumTexts{Top(" 1", kHigh), Then("/"), Then("  4")}));
    grid->SetColorType(2);
    EXPECT_EQ(Body(2, row), (SumTexts{Top(" 1"), Then("/"), Then("  4", kLow)}));
    grid->SetDrawTermTotal(true);
    EXPECT_EQ(Body(2, row), (SumTexts{Top(" 1"), Then("/"), Then("  2", kHigh)}));
}

// The subject's correction is added to the pair's own: 1 + 1 = +2 for the actual set, -3 + 0 = -3
// for the planned one. Only the set on show is written.
TEST_F(PairWeekGrid, PairHeadersShowTheirPartsAndTheCorrectionOfTheShownSet)
{
    const int row = Row("国語", "1-1", "佐藤");
    Subject("国語").m_currOffset = 1;
    Subject("国語").m_planOffset = -3;
    Correct(row, 1, 0);
    const SumTexts texts = grid->CellTexts(CPoint(0, row), RowHeader(row), GRID_PANE_ROW_HEADER);
    EXPECT_EQ(texts, (SumTexts{Top("国語"), Then("1-1"), Then("佐藤"), Right("+2 ")})) << Describe(texts);
    grid->SetDrawPlan(true);
    EXPECT_EQ(grid->CellTexts(CPoint(0, row), RowHeader(row), GRID_PANE_ROW_HEADER).back(), Right("-3 "));
    // The planned corrections now sum to zero while the actual ones remain; the header writes the
    // zero instead of dropping the piece.
    Subject("国語").m_planOffset = 0;
    EXPECT_EQ(grid->CellTexts(CPoint(0, row), RowHeader(row), GRID_PANE_ROW_HEADER).back(), Right("0 "));
}

// The expected texts are taken from the week cell itself, so the test holds for whatever year the
// document covers.
TEST_F(PairWeekGrid, WeekHeadersShowNumberAndMonday)
{
    auto* week = static_cast<CellWeek*>(ColHeader(0));
    EXPECT_EQ(grid->CellTexts(CPoint(0, 0), week, GRID_PANE_COL_HEADER),
              (SumTexts{Top("第" + std::to_string(week->GetWeekNumber()) + "週"), Lower(week->GetName())}));
    EXPECT_EQ(grid->GetToolTipText(CPoint(0, 0), &Sum(), GRID_PANE_COL_HEADER), "");
}

// A tip lists one term for each level the pair has: subject and class for a class pair, and the
// pair's own correction as a third when a teacher belongs to it.
TEST_F(PairWeekGrid, TipsComposeTheCorrectionsOfThePairsKind)
{
    const int both = Row("国語", "1-1", "佐藤");
    const int classOnly = Row("国語", "1-1", "");
    const auto tip = [&](int col, int row, int pane) { return grid->GetToolTipText(CPoint(col, row), &Sum(), pane); };
    // Without corrections a pair offers the double-click where it edits them: in the teacher schedule.
    doc.SetViewMatrixType(2);
    EXPECT_EQ(tip(0, classOnly, GRID_PANE_ROW_HEADER), "ダブルクリックで編集(時数補正値設定)");
    doc.SetViewMatrixType(1);
    EXPECT_EQ(tip(0, classOnly, GRID_PANE_ROW_HEADER), "");

    // Set by hand after each change the summary counts again at.
    const auto setCounts = [&] {
        // Counts first, because a later count would replace the two numbers written below.
        Sum().Update();
        Cell(1, both).m_counts.weekNum[0] = 2;
        Cell(1, both).m_counts.weekNum[1] = 1;
    };
    setCounts();
    const std::string name = Pair(both).GetName();
    const int weekNo = static_cast<CellWeek*>(ColHeader(1))->GetWeekNumber();
    // Both body tips start with this text. It ends in a line break, and without corrections
    // nothing follows it.
    const std::string head = "[第" + std::to_string(weekNo) + "週]-[" + name + "]\r\n補正値無し：   2/   1 (実績/計画)\r\n";
    EXPECT_EQ(tip(1, both, GRID_PANE_BODY), head);

    // Subject 1/0 and pair 0/2 make 1/2 together, so counts of 2/1 become 3/3 with corrections.
    // The values are set again afterwards because the correction makes the summary count anew.
    Subject("国語").m_currOffset = 1;
    Correct(both, 0, 2);
    setCounts();
    EXPECT_EQ(tip(0, both, GRID_PANE_ROW_HEADER),
              "[" + name + "]\r\n補正値： 1/ 2(実績/計画) \r\n　　  =( 1+ 0+ 0)/( 0+ 0+ 2)\r\n"
                           "　　　 (教科＋教科-ｸﾗｽ＋教科-ｸﾗｽ-先生 補正値)");
    EXPECT_EQ(tip(1, both, GRID_PANE_BODY),
              head + "補正値込み：   3/   3 \r\n補正値のみ：   1/   2 \r\n　　  　　=( 1+ 0+ 0)/( 0+ 0+ 2)\r\n"
                     "　　　 (教科＋教科-ｸﾗｽ＋教科-ｸﾗｽ-先生 補正値)");
    // The correction of the pair with the teacher does not reach the pair without one, whose tip
    // shows just the subject's 1/0.
    EXPECT_EQ(tip(0, classOnly, GRID_PANE_ROW_HEADER),
              "[" + Pair(classOnly).GetName() +
                  "]\r\n補正値： 1/ 0(実績/計画) \r\n　　  =( 1+ 0)/( 0+ 0)\r\n　　　 (教科＋教科-ｸﾗｽ 補正値)");
}

TEST_F(PairWeekGrid, FindRowFallsBackToTheSubjectAndClassThenTheSubject)
{
    const CellBase2* kokugo = Master(doc, CellKind::Subject, "国語").get();
    const CellBase2* room = Master(doc, CellKind::Room, "1-1").get();
    const CellBase2* sato = Master(doc, CellKind::Teacher, "佐藤").get();
    // Neither of these two is in the document, so no row can match them and the search has to fall
    // back to a wider pair.
    CellTeacher2 newcomer;
    CellRoom2 newRoom;
    EXPECT_EQ(grid->FindRow(kokugo, room, sato, false), Row("国語", "1-1", "佐藤"));
    EXPECT_EQ(grid->FindRow(kokugo, room, &newcomer, false), Row("国語", "1-1", ""));
    // With class and teacher both unknown, the search gives the first row of the subject; the loop
    // below shows that no earlier row belongs to it.
    const int subjectRow = grid->FindRow(kokugo, &newRoom, &newcomer, false);
    ASSERT_GE(subjectRow, 0);
    EXPECT_EQ(Pair(subjectRow).GetSubject(), kokugo);
    for (int r = 0; r < subjectRow; ++r)
        EXPECT_NE(Pair(r).GetSubject(), kokugo) << r;
    // The first displayed row of the subject: rows without hours are passed over.
    const int shown = grid->FindRow(kokugo, &newRoom, &newcomer, true);
    EXPECT_EQ(shown, ShownRows().front());
    // A class passed where the subject belongs matches no row, and the answer is -1.
    EXPECT_EQ(grid->FindRow(room, nullptr, nullptr, false), -1);
}

TEST_F(PairWeekGrid, ScrollingToAWeekNeedsOneOfItsColumns)
{
    // Week 20 lies far enough right that reaching it must move the bar away from 0, which a nearer
    // week might not.
    auto* week = static_cast<CellWeek*>(ColHeader(20));
    EXPECT_TRUE(grid->ScrollToWeek(week));
    EXPECT_GT(grid->GetScrollPosition(CGridCtrlBase2::BAR_HORZ), 0);
    // A week that is not one of the header's columns cannot be scrolled to, and the answer says
    // so.
    CellWeek stranger;
    EXPECT_FALSE(grid->ScrollToWeek(&stranger));
}

// ---------------------------------------------------------------------------------------------------
// Teacher by subject

class TeacherSubjectGrid : public SummaryGridT<CGridCtrlTeacherSubject> {
protected:
    // As with the classes, the range is set to the whole year before the grid is bound, so it is
    // laid out with that range's counts.
    void SetUp() override
    {
        SummaryGridT<CGridCtrlTeacherSubject>::SetUp();
        doc.GetSummary<MatrixSumTeacherSubject>()->SetWholeYear(true);
        Bind(doc.GetSummary<MatrixSumTeacherSubject>());
    }
    MatrixSumTeacherSubject& Sum() { return *grid->GetSumMatrix(); }
    CellSumTeacherSubject& Cell(int col, int row)
    {
        return static_cast<CellSumTeacherSubject&>(*Sum().GetCell(CPoint(col, row)));
    }
    SumTexts Body(int col, int row) { return grid->CellTexts(CPoint(col, row), &Cell(col, row), GRID_PANE_BODY); }
};

TEST_F(TeacherSubjectGrid, TeacherHeadersShowFreeOrWorkingHoursByCountType)
{
    // 佐藤 teaches one period; 鈴木 works in two, so that 佐藤 is free in one.
    Lesson(0, 1, 0, "1-1", "国語");
    Lesson(0, 1, 1, "2-1", "数学");
    Lesson(0, 2, 1, "2-1", "数学");
    const int a = Sum().GetWorkPeriodCount();
    const int f = Sum().GetFreePeriods().at(0);
    // The expected percentages below divide by this number.
    ASSERT_GT(a, 0);
    struct Case {
        int type;
        std::string text;
    };
    // With 2 worked periods and 1 of them free, the four texts show 1, 1, 50% and 50%. Working
    // time is 100 minus the free percentage, not a division of its own, so the two add up to 100
    // even when the division rounds down: 1 of 3 gives 33% and 67%.
    const std::vector<Case> cases{
        {0, FormatStr("空%4d", f)},
        {1, FormatStr("稼%4d", a - f)},
        {2, FormatStr("空%3d%%", f * 100 / a)},
        {3, FormatStr("稼%3d%%", 100 - f * 100 / a)},
    };
    for (const Case& c : cases) {
        grid->SetCountType(c.type);
        EXPECT_EQ(grid->CellTexts(CPoint(0, 0), RowHeader(0), GRID_PANE_ROW_HEADER),
                  (SumTexts{Top("佐藤"), Lower(c.text, RgbColor(64, 64, 34))}))
            << c.type;
    }
    // The timetable divides by the weekly slots, of which none is worked here.
    doc.SetViewMatrixType(1);
    // With no slot worked there is nothing to divide by, and the percentages turn into dashes for
    // both count types.
    ASSERT_EQ(Sum().GetWorkSlotCount(), 0);
    grid->SetCountType(2);
    EXPECT_EQ(grid->GetTeacherCountText(0), "空----");
    grid->SetCountType(3);
    EXPECT_EQ(grid->GetTeacherCountText(0), "稼----");
}

TEST_F(TeacherSubjectGrid, AYearsFreeOrWorkingHoursFitTheRowHeaderAtEveryFontSize)
{
    // 鈴木 teaches in every period of the year, so each is worked and 佐藤 is free in each.
    MatrixBase2& dated = *doc.GetMatrixTeacherHour();
    // One list gathers all the lessons, so the whole year is recorded as a single edit and not as
    // more than a thousand.
    auto lessons = std::make_shared<CommandList>();
    for (int col = 0; col < static_cast<int>(dated.GetColCount()); ++col)
        lessons->Add(dated.SetCell(CPoint(col, 1), std::make_shared<CellClass2>(Master(doc, CellKind::Teacher, "鈴木"),
                                                                              Master(doc, CellKind::Room, "2-1"),
                                                                              Master(doc, CellKind::Subject, "数学"))));
    ASSERT_TRUE(RecordAsEdit(doc, lessons));
    const int year = Sum().GetWorkPeriodCount();
    // Makes sure the number really has four digits; a shorter year would leave padding and test
    // less than the widest text.
    ASSERT_GE(year, 1000);
    // Indexed by count type, then by teacher: the first is free all year and the second works all
    // year, so each type shows its two extremes, including 100%, the longest percentage.
    const std::vector<std::vector<std::string>> shown{
        {FormatStr("空%4d", year), "空   0"},
        {"稼   0", FormatStr("稼%4d", year)},
        {"空100%", "空  0%"},
        {"稼  0%", "稼100%"},
    };
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        grid->SetCountType(type);
        const std::vector<std::string>& texts = shown[static_cast<size_t>(type)];
        // Checked before the fit, so that the texts searched for in the painted header are known
        // to be the ones the grid composes.
        ASSERT_EQ(grid->GetTeacherCountText(0), texts[0]);
        ASSERT_EQ(grid->GetTeacherCountText(1), texts[1]);
        ExpectRowHeaderHolds(grid, texts);
    }
}

// The corrections are fields of the cell here, so each case sets them with the counts. For
// corrections alone under colour type 1 the cell follows offsetRank and turns high, where the
// class grid leaves them plain.
TEST_F(TeacherSubjectGrid, BodyCellsColourCorrectionsByTheirRankToo)
{
    struct Case {
        int correction;
        int colorType;
        SumTexts expected;
    };
    const std::vector<Case> cases{
        {0, 0, {Top("    4"), Lower("/  6")}},
        {1, 0, {Top("    5"), Lower("/  6")}},
        {2, 0, {Top("  +1"), Lower("/  0")}},
        {0, 1, {Top("    4", kLow), Lower("/  6", kLow)}},
        {2, 1, {Top("  +1", kHigh), Lower("/  0", kHigh)}}, // unlike the class grid
        {0, 2, {Top("    4", kLow), Lower("/  6", kLow)}},
    };
    for (const Case& c : cases) {
        doc.SetDrawSumOffsetType(c.correction);
        grid->SetColorType(c.colorType);
        CellSumTeacherSubject& cell = Cell(1, 1);
        cell.m_currNum = 4;
        cell.m_planNum = 6;
        cell.m_currOffset = 1;
        cell.m_planOffset = 0;
        cell.m_currRank = -1;
        cell.m_offsetRank = 1;
        EXPECT_EQ(Body(1, 1), c.expected) << c.correction << "/" << c.colorType << ": " << Describe(Body(1, 1));
    }
    // With nothing actual and nothing planned the cell is blank, not 0 over 0.
    Cell(2, 1).m_currNum = 0;
    Cell(2, 1).m_planNum = 0;
    doc.SetDrawSumOffsetType(0);
    EXPECT_EQ(Body(2, 1), SumTexts{});
}

TEST_F(TeacherSubjectGrid, OnlySubjectColumnsAreFilteredAndMarkedByTheirTeacherFlags)
{
    // This flag is separate from the one the class grid filters by, and it hides only columns: all
    // three teachers stay. The two calls after it make the filter run again after the direct
    // write.
    Subject("数学").m_alwaysInTeacherSums = false;
    grid->SetDrawAllCell(true);
    grid->SetDrawAllCell(false);
    EXPECT_EQ(ShownCols(), (std::vector<int>{0, 2}));
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2}));
    // Brings the hidden column back so that all three headers can be painted and compared.
    grid->SetDrawAllCell(true);

    // Not counted as work wins over counted as free: one red line, else a blue one.
    Subject("国語").m_teacherSumsNoCount = true;
    Subject("国語").m_teacherSumsFreeHours = true;
    Subject("英語").m_teacherSumsFreeHours = true;
    const wxImage image = Paint(grid->GetColHeader());
    // Whether the colour lies along the header's bottom edge (text may cover parts of the line).
    const auto hasLine = [&](int col, ColorRef color) {
        const GridRect r = ClientRect(grid->GetColHeader(), CPoint(col, 0));
        for (int y = r.bottom - 5; y < r.bottom; ++y)
            for (int x = r.left; x < r.right - 2; ++x)
                if (Pixel(image, x, y) == color)
                    return true;
        return false;
    };
    // Column 0 carries both flags and must show red alone; column 2 has just the free-hours flag
    // and shows blue; column 1 has neither and shows no line.
    EXPECT_TRUE(hasLine(0, RgbColor(230, 0, 0)));
    EXPECT_FALSE(hasLine(0, RgbColor(0, 0, 230)));
    EXPECT_TRUE(hasLine(2, RgbColor(0, 0, 230)));
    EXPECT_FALSE(hasLine(1, RgbColor(230, 0, 0)));
    EXPECT_FALSE(hasLine(1, RgbColor(0, 0, 230)));
}

// The subject's correction of 2/0 turns 3 over 5 into 5 over 5. Teacher headers have no tip, and
// in the timetable the body has none either.
TEST_F(TeacherSubjectGrid, TipsNameSubjectAndTeacherWithTheSubjectsCorrections)
{
    Cell(0, 2).m_currNum = 3;
    Cell(0, 2).m_planNum = 5;
    Subject("国語").m_currOffset = 2;
    EXPECT_EQ(grid->GetToolTipText(CPoint(0, 2), &Sum(), GRID_PANE_BODY),
              "[国語]-[高橋]\r\n補正値無し：   3/   5 \r\n補正値込み：   5/   5 \r\n補正値のみ：   2/   0 (教科補正値)");
    EXPECT_EQ(grid->GetToolTipText(CPoint(0, 0), &Sum(), GRID_PANE_COL_HEADER), "補正値： 2/ 0(実績/計画) ");
    EXPECT_EQ(grid->GetToolTipText(CPoint(1, 0), &Sum(), GRID_PANE_COL_HEADER), "ダブルクリックで編集(時数補正値設定)");
    EXPECT_EQ(grid->GetToolTipText(CPoint(0, 2), &Sum(), GRID_PANE_ROW_HEADER), "");
    doc.SetViewMatrixType(1);
    EXPECT_EQ(grid->GetToolTipText(CPoint(0, 2), &Sum(), GRID_PANE_BODY), "");
}

// ---------------------------------------------------------------------------------------------------
// Year-plan sums and the standard week

class YearSumGrid : public SummaryGridT<CGridCtrlYearScheduleSum> {
protected:
    // This summary needs no range setting, so the fixture only binds it.
    void SetUp() override
    {
        SummaryGridT<CGridCtrlYearScheduleSum>::SetUp();
        Bind(doc.GetSummary<MatrixYearScheduleSum>());
    }
};

// Unlike the other summaries, where a place without counts is blank, a zero is written out here.
// The text takes the cell's own colour instead of a high or low one.
TEST_F(YearSumGrid, CountsShowInTheBodyOnlyAndZeroIsShown)
{
    CellBase2* zero = grid->GetMatrix()->GetCell(CPoint(0, 0));
    ASSERT_NE(zero, nullptr);
    static_cast<CellYearScheduleSum&>(*zero).m_count = 0;
    EXPECT_EQ(grid->CellTexts(zero, GRID_PANE_BODY), (SumTexts{Top("   0", zero->GetTextColor())}));
    EXPECT_EQ(grid->CellTexts(RowHeader(0), GRID_PANE_ROW_HEADER), (SumTexts{Top("月１", RowHeader(0)->GetTextColor())}));
    // The qualified name calls this version of the method directly, without virtual dispatch.
    EXPECT_EQ(grid->GridDispClassBase::GetToolTipText(CPoint(0, 0), grid->GetMatrix().get(), GRID_PANE_BODY), "");
}

// A separator stands between neighbouring rows whose names begin with different weekdays: 月６ and
// 火１ have one, 月１ and 月２ none.
TEST_F(YearSumGrid, WeekdaysOfTheHourTypesAreSeparated)
{
    const HeaderCellListPtr& list = grid->GetMatrix()->GetRowHeaderList();
    const auto row = [&](const std::string& name) { return list->IndexOfName(name); };
    EXPECT_FALSE(grid->IsRowSeparator(row("月１"), row("月２")));
    EXPECT_TRUE(grid->IsRowSeparator(row("月６"), row("火１")));
    // A name of one byte never separates.
    list->GetCells()[static_cast<size_t>(row("月６"))]->SetName("x");
    EXPECT_FALSE(grid->IsRowSeparator(row("x"), row("火１")));
    EXPECT_FALSE(grid->IsRowSeparator(row("火１"), row("x")));
}

class YearHourGrid : public SummaryGridT<CGridCtrlYearHour> {
protected:
    // Shows the standard week's matrix itself instead of a summary, but shares the colours and
    // types set by the common fixture.
    void SetUp() override
    {
        SummaryGridT<CGridCtrlYearHour>::SetUp();
        Bind(doc.GetMatrixYearHour());
    }
};

TEST_F(YearHourGrid, NoCellHasATipAndShowCellScrollsItsOwnMatrixOnly)
{
    EXPECT_EQ(grid->GridDispClassBase::GetToolTipText(CPoint(0, 0), grid->GetMatrix().get(), GRID_PANE_BODY), "");
    EXPECT_EQ(grid->GridDispClassBase::GetToolTipText(CPoint(0, 0), grid->GetMatrix().get(), GRID_PANE_ROW_HEADER), "");
    // Showing a cell also makes it the current one. A matrix other than the one bound is refused,
    // so a request meant for the year plan is not carried out here.
    EXPECT_TRUE(grid->ShowCell(&doc, grid->GetMatrix().get(), CPoint(1, 2)));
    EXPECT_EQ(grid->GetBody()->GetCurrentCell(), CPoint(1, 2));
    EXPECT_FALSE(grid->ShowCell(&doc, doc.GetMatrixYearSchedule().get(), CPoint(0, 0)));
}

} // namespace
