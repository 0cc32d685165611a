/*
 * Checks the functions that open a cell property dialog for the current selection: which dialog
 * they choose, which indexes or positions they hand over and what they return. A test puts lessons
 * into the document, selects cells with Select and calls an opener inside wxTEST_DIALOG, where
 * ExpectOpened looks at the dialog and answers it with a chosen button. What the dialog held is
 * copied into captured locals and compared after the opener returns. An opener gives true for OK,
 * and false for Cancel or when it opens nothing. The second fixture adds the two summaries, built
 * after the lessons they count.
 */
#include "CellPropTestSupport.h"
#include "OpenerTestSupport.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPropClassDlg.h"
#include "CellPropOpeners.h"
#include "CellPropRoomDlg.h"
#include "CellPropSubjectDlg.h"
#include "CellPropSumCorrectionDlg.h"
#include "CellPropTeacherDlg.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"

#include <functional>

using namespace gui_test;
using namespace celltest;

namespace {

// A null cell becomes "-", so the result has one entry per cell and its size can stand for the
// number of cells.
std::vector<std::string> Names(const CellVector& cells)
{
    std::vector<std::string> names;
    for (const CellPtr& cell : cells)
        names.push_back(cell ? cell->GetName() : std::string("-"));
    return names;
}

// Rows of the dated timetable are the teachers 佐藤, 鈴木, 高橋 in list order.
class CellPropOpenersTest : public CellPropDlgTest {
protected:
    void SetUp() override
    {
        CellPropDlgTest::SetUp();
        doc.SetViewMatrixType(0, true);
    }

    // Looked up on each call, because it is the matrix of the current view: after a change of view
    // type the same call can give another matrix.
    MatrixBase2& Timetable() { return *doc.GetCurrentMatrix(); }

    // Hands the document one selection record per place, in the order given; the openers are
    // expected to keep that order. An ASSERT that fails in here ends only this helper, not the
    // test that called it.
    void Select(MatrixBase2& matrix, const std::vector<CPoint>& places)
    {
        std::vector<SelCellInfo> records;
        for (const CPoint& place : places)
            records.emplace_back(&matrix, place, SELKIND_CELL);
        // SetSelection may report false for an empty list; with real places a false would leave
        // the test working on the wrong cells.
        ASSERT_TRUE(doc.SetSelection(records, false) || places.empty());
    }
};

TEST_F(CellPropOpenersTest, MasterItemOpenersTakeRowsOrColumnsAsIndexes)
{
    // A coordinate of -1 names a header: CPoint(-1, 2) is the header of row 2. The rows are given
    // out of order so that the expected {2, 0} also shows that nothing sorts them.
    Select(Timetable(), {CPoint(-1, 2), CPoint(-1, 0)});
    std::vector<int> indexes;
    bool ok = false;
    wxTEST_DIALOG(ok = ShowCellPropTeacherDlg(),
                  ExpectOpened<CCellPropTeacherDlg>([&](CCellPropTeacherDlg& d) { indexes = d.GetItemIndexes(); },
                                                    wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(indexes, (std::vector<int>{2, 0}));

    // The room opener gets the same row selection and must read it the same way; Cancel makes it
    // return false although the dialog did open.
    wxTEST_DIALOG(ok = ShowCellPropRoomDlg(),
                  ExpectOpened<CCellPropRoomDlg>([&](CCellPropRoomDlg& d) { indexes = d.GetItemIndexes(); },
                                                 wxID_CANCEL));
    EXPECT_FALSE(ok);
    EXPECT_EQ(indexes, (std::vector<int>{2, 0}));

    // Subjects are read from the x coordinate instead: the column header (3, -1) gives 3 and the
    // body cell (1, 2) gives 1, its row being ignored.
    Select(Timetable(), {CPoint(3, -1), CPoint(1, 2)});
    wxTEST_DIALOG(ok = ShowCellPropSubjectDlg(),
                  ExpectOpened<CCellPropSubjectDlg>([&](CCellPropSubjectDlg& d) { indexes = d.GetItemIndexes(); },
                                                    wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(indexes, (std::vector<int>{3, 1}));
}

// The blank lesson stands in row 1, whose teacher is 鈴木. The work cell must show that teacher, yet
// filling it in must not count as a change by the user, so OK stays disabled.
TEST_F(CellPropOpenersTest, ABlankLessonShowsTheTeacherOfItsRowAsNoChange)
{
    ASSERT_TRUE(PutLesson(doc, Timetable(), CPoint(0, 0), "佐藤", "1-1", "国語"));
    auto list = std::make_shared<CommandList>();
    // A CellClass2 built without arguments has no teacher, class or subject. It is placed as a
    // recorded edit, the way a user's change would be.
    list->Add(Timetable().SetCell(CPoint(2, 1), std::make_shared<CellClass2>()));
    ASSERT_TRUE(RecordAsEdit(doc, list));
    Select(Timetable(), {CPoint(2, 1), CPoint(0, 0)});
    // With no places the record list is empty, so this matrix never reaches SetSelection. The
    // opener is still expected to find both timetable lessons afterwards.
    Select(*doc.GetSumRoomSubjectMatrix(), {});
    std::vector<std::string> teachers;
    std::vector<CPoint> places;
    bool unchanged = false;
    // Starts at the opposite of the expected value, as unchanged does, so a callback that never
    // ran would fail the checks below.
    bool okEnabled = true;
    bool ok = false;
    wxTEST_DIALOG(ok = ShowCellPropClassDlg(CPoint(2, 1)),
                  ExpectOpened<CCellPropClassDlg>(
                      [&](CCellPropClassDlg& d) {
                          for (const CellPtr& cell : d.GetWorkCells())
                              teachers.push_back(cell->GetRefCell(0) ? cell->GetRefCell(0)->GetName() : "");
                          places = d.GetCellPositions();
                          // The modal hook answers in place of a shown dialog, so the controls are
                          // filled by hand here before their state is read.
                          d.InitDialog();
                          Pump();
                          unchanged = d.IsNoChange();
                          okEnabled = OkEnabled(&d);
                      },
                      wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(teachers, (std::vector<std::string>{"鈴木", "佐藤"}));
    EXPECT_EQ(places, (std::vector<CPoint>{CPoint(2, 1), CPoint(0, 0)}));
    EXPECT_TRUE(unchanged);
    EXPECT_FALSE(okEnabled);
    // The dialog worked on clones: the stored blank lesson still has no teacher.
    EXPECT_EQ(static_cast<CellClass2&>(*Timetable().GetCellPtr(CPoint(2, 1))).GetTeacher(), nullptr);
}

TEST_F(CellPropOpenersTest, TheLessonDialogOpensNothingOnALockedTimetableOrWithoutLessons)
{
    ASSERT_TRUE(PutLesson(doc, Timetable(), CPoint(0, 0), "佐藤", "1-1", "国語"));
    // Selected cells of another matrix are not lessons of the timetable.
    Select(*doc.GetSumRoomSubjectMatrix(), {CPoint(0, 0)});
    EXPECT_FALSE(ShowCellPropClassDlg(CPoint(-1, 0)));

    Select(Timetable(), {CPoint(0, 0)});
    // Sharing the cells is what locks the timetable here. The selected lesson would otherwise be a
    // valid target, so the lock alone explains the false result.
    ASSERT_TRUE(Timetable().SetSharedCells(true));
    EXPECT_FALSE(ShowCellPropClassDlg(CPoint(0, 0)));
    Timetable().SetSharedCells(false);
}

// Adds lessons with and without a teacher, so the weekly summary has rows of both kinds: 国語/1-1/佐藤
// and 数学/2-1/佐藤 have one, 数学/1-1 has none.
class CellPropPairOpenersTest : public CellPropOpenersTest {
protected:
    void SetUp() override
    {
        CellPropOpenersTest::SetUp();
        ASSERT_TRUE(PutLesson(doc, Timetable(), CPoint(0, 0), "佐藤", "1-1", "国語"));
        ASSERT_TRUE(PutLesson(doc, Timetable(), CPoint(1, 0), "佐藤", "2-1", "数学"));
        auto list = std::make_shared<CommandList>();
        // The null first argument is the missing teacher. The lesson stands in 鈴木's row, but its
        // pair is still found without a teacher.
        list->Add(Timetable().SetCell(CPoint(3, 1), std::make_shared<CellClass2>(CellPtr(), Master(doc, CellKind::Room, "1-1"),
                                                                                 Master(doc, CellKind::Subject, "数学"))));
        ASSERT_TRUE(RecordAsEdit(doc, list));
        // Both summaries are requested after the lessons are in place, and before a test asks for
        // their matrices.
        doc.GetSummary<MatrixSumRoomSubject2>();
        doc.GetSummary<MatrixSumSubjectRoomWeek>();
        // View type 2 is one of the two in which these tests expect the pair opener to work; 3 is
        // the other.
        doc.SetViewMatrixType(2, true);
    }

    // An empty teacher name searches with a null teacher, which matches the row of the pair that
    // has none. Callers check that the row is not negative before they select it.
    int PairRow(const std::string& subject, const std::string& room, const std::string& teacher)
    {
        auto& pairs = static_cast<MatrixSumSubjectRoomWeek&>(*doc.GetSumSubjectRoomWeekMatrix());
        return pairs.FindRow(Master(doc, CellKind::Subject, subject).get(), Master(doc, CellKind::Room, room).get(),
                             teacher.empty() ? nullptr : Master(doc, CellKind::Teacher, teacher).get());
    }

    // In this summary subjects are the columns and classes the rows, so the subject gives x and
    // the class gives y.
    CPoint SumPos(const std::string& room, const std::string& subject)
    {
        MatrixBase2& sums = *doc.GetSumRoomSubjectMatrix();
        return CPoint(sums.GetColHeaderList()->IndexOfName(subject), sums.GetRowHeaderList()->IndexOfName(room));
    }
};

TEST_F(CellPropPairOpenersTest, PairsWithATeacherGoToThePairDialogAtTheirOwnPlaces)
{
    const int kokugo = PairRow("国語", "1-1", "佐藤");
    const int sugaku = PairRow("数学", "2-1", "佐藤");
    const int noTeacher = PairRow("数学", "1-1", "");
    ASSERT_GE(kokugo, 0);
    ASSERT_GE(sugaku, 0);
    ASSERT_GE(noTeacher, 0);
    // The pair without a teacher is put between the other two, so the expected places show that it
    // is dropped and that the rest keep their selection order.
    Select(*doc.GetSumSubjectRoomWeekMatrix(), {CPoint(-1, sugaku), CPoint(-1, noTeacher), CPoint(-1, kokugo)});
    std::vector<CPoint> places;
    std::vector<std::string> names;
    bool ok = false;
    wxTEST_DIALOG(ok = ShowCellPropSubjectRoomWeekDlg(),
                  ExpectOpened<CCellPropSubjectRoomTeacherDlg>(
                      [&](CCellPropSubjectRoomTeacherDlg& d) {
                          places = d.GetCellPositions();
                          names = Names(d.GetWorkCells());
                      },
                      wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(places, (std::vector<CPoint>{CPoint(-1, sugaku), CPoint(-1, kokugo)}));
    EXPECT_EQ(names.size(), 2u);
}

// A pair without a teacher has no place in the pair dialog, so the opener turns to the
// class-subject sums. The place it hands over is then a cell of that other matrix, not the
// selected row.
TEST_F(CellPropPairOpenersTest, PairsWithOnlyAClassGoToTheClassSubjectSums)
{
    const int noTeacher = PairRow("数学", "1-1", "");
    ASSERT_GE(noTeacher, 0);
    Select(*doc.GetSumSubjectRoomWeekMatrix(), {CPoint(-1, noTeacher)});
    std::vector<CPoint> places;
    std::vector<int> kinds;
    // Starts true, so the false below can come only from the opener's answer to Cancel.
    bool ok = true;
    wxTEST_DIALOG(ok = ShowCellPropSubjectRoomWeekDlg(),
                  ExpectOpened<CCellPropSumRoomSubjectDlg>(
                      [&](CCellPropSumRoomSubjectDlg& d) {
                          places = d.GetCellPositions();
                          for (const CellPtr& cell : d.GetWorkCells())
                              kinds.push_back(cell->GetCellType());
                      },
                      wxID_CANCEL));
    EXPECT_FALSE(ok);
    EXPECT_EQ(places, (std::vector<CPoint>{SumPos("1-1", "数学")}));
    EXPECT_EQ(kinds, (std::vector<int>{CellKind::SumRoomSubject}));
}

TEST_F(CellPropPairOpenersTest, PairCorrectionsOpenOnlyInTeacherSchedulesAndOnPairs)
{
    const int kokugo = PairRow("国語", "1-1", "佐藤");
    Select(*doc.GetSumSubjectRoomWeekMatrix(), {CPoint(-1, kokugo)});
    doc.SetViewMatrixType(0, true);
    EXPECT_FALSE(ShowCellPropSubjectRoomWeekDlg());
    doc.SetViewMatrixType(3, true);
    // Selected again after the view change, so the result does not depend on what that change did
    // to the earlier selection.
    Select(*doc.GetSumSubjectRoomWeekMatrix(), {CPoint(-1, kokugo)});
    bool ok = false;
    wxTEST_DIALOG(ok = ShowCellPropSubjectRoomWeekDlg(),
                  ExpectOpened<CCellPropSubjectRoomTeacherDlg>([](CCellPropSubjectRoomTeacherDlg&) {}, wxID_OK));
    EXPECT_TRUE(ok);
    // A lesson is no pair.
    Select(*doc.GetCurrentMatrix(), {CPoint(0, 0)});
    EXPECT_FALSE(ShowCellPropSubjectRoomWeekDlg());
}

TEST_F(CellPropPairOpenersTest, TheSumOpenerHandsClonesOfTheSelectedSums)
{
    MatrixBase2& sums = *doc.GetSumRoomSubjectMatrix();
    const CPoint place = SumPos("2-1", "数学");
    Select(sums, {place});
    std::vector<CPoint> places;
    // Starts true so that only a real comparison can clear it. The work cell must be another
    // object than the stored sum, or edits in the dialog would reach the document before OK.
    bool sameObject = true;
    bool ok = false;
    wxTEST_DIALOG(ok = ShowCellPropSumRoomSubjectDlg(),
                  ExpectOpened<CCellPropSumRoomSubjectDlg>(
                      [&](CCellPropSumRoomSubjectDlg& d) {
                          places = d.GetCellPositions();
                          sameObject = d.GetWorkCells().at(0).get() == sums.GetCell(place);
                      },
                      wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(places, (std::vector<CPoint>{place}));
    EXPECT_FALSE(sameObject);
}

} // namespace
