/*
 * Checks how a class and subject pair adds up its corrections: the one in the summary grid for its
 * class and subject, its own, and its subject's. The pair finds the summary cell through the
 * grid's header lists, so the test builds those lists and hands the grid in on each call.
 */
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellSum.h"
#include "HeaderCellListT.h"
#include "MatrixBase2.h"

#include <gtest/gtest.h>

namespace {

// The class-by-subject summary is built elsewhere; a plain grid of its cells is all the pair reads.
class SumGrid : public MatrixBase2 {
public:
    SumGrid() : MatrixBase2(false) {}
    int GetMatrixType() const override { return 3; }
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>&) override {}
};

template <class T>
std::shared_ptr<T> Named(const std::string& name)
{
    auto cell = std::make_shared<T>();
    cell->SetName(name);
    return cell;
}

TEST(CellSubjectRoomOffset, AddsSummaryPairAndSubjectCorrections)
{
    auto rooms = std::make_shared<HeaderCellListT<CellRoom2>>();
    auto subjects = std::make_shared<HeaderCellListT<CellSubject2>>();
    rooms->SetCells({Named<CellRoom2>("1-1"), Named<CellRoom2>("1-2")}, false);
    subjects->SetCells({Named<CellSubject2>("国語"), Named<CellSubject2>("数学")}, false);
    auto sum = std::make_shared<CellSumRoomSubject2>();
    sum->m_currOffset = 3;
    sum->m_planOffset = -2;
    // The cell with corrections sits in the second row and second column, matching 1-2 and 数学,
    // both second in their lists. The others hold none, so a wrong lookup would give 0.
    CellGrid grid{CellRow{std::make_shared<CellSumRoomSubject2>(), std::make_shared<CellSumRoomSubject2>()},
                  CellRow{std::make_shared<CellSumRoomSubject2>(), sum}};
    SumGrid matrix;
    matrix.Init(subjects, rooms, grid, std::make_shared<CellSumRoomSubject2>());

    auto subject = std::static_pointer_cast<CellSubject2>(subjects->GetCellByName("数学"));
    subject->m_currOffset = 10;
    subject->m_planOffset = 20;
    CellSubjectRoom pair;
    // Slot 1 takes the class and slot 2 the subject.
    pair.SetRefCell(1, rooms->GetCellByName("1-2"), CellKind::Room);
    pair.SetRefCell(2, subject, CellKind::Subject);
    pair.m_currOffset = 100;
    pair.m_planOffset = 200;
    EXPECT_EQ(pair.GetSumCurrOffset(&matrix), 3);
    EXPECT_EQ(pair.GetSumPlanOffset(&matrix), -2);
    // 3 + 100 + 10 = 113, and for the plan -2 + 200 + 20 = 218.
    EXPECT_EQ(pair.GetCurrOffset(&matrix), 113);
    EXPECT_EQ(pair.GetPlanOffset(&matrix), 218);
    // Without a grid the summary share drops out: 100 + 10.
    EXPECT_EQ(pair.GetCurrOffset(nullptr), 110);

    // A class the summary does not list, or a pair without a subject, reads no summary correction.
    CellSubjectRoom stranger;
    stranger.SetRefCell(1, Named<CellRoom2>("3-1"), CellKind::Room);
    stranger.SetRefCell(2, subject, CellKind::Subject);
    EXPECT_EQ(stranger.GetSumCurrOffset(&matrix), 0);
    CellSubjectRoom noSubject;
    noSubject.SetRefCell(1, rooms->GetCellByName("1-2"), CellKind::Room);
    EXPECT_EQ(noSubject.GetCurrOffset(&matrix), 0);
}

} // namespace
