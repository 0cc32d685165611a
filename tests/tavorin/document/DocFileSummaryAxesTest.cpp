/*
 * Saves a small school from one document, loads it into a second one and checks the summary tables
 * found there. Each table's cells must point to the header objects of the loaded document, and the
 * pair and week lists must carry the same names as in the source. Both documents stay alive
 * through a test so that they can be compared.
 */
#include "DocFileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using docfile::BuildSchool;
using docfile::LoadDocument;
using docfile::SaveDocument;
using docfile::SchoolSize;

// A missing cell becomes "(none)", so gaps count in the comparison and later names keep their
// positions.
std::vector<std::string> Names(const HeaderCellListPtr& list)
{
    std::vector<std::string> names;
    for (const CellPtr& cell : list->GetCells())
        names.push_back(cell ? cell->GetName() : std::string("(none)"));
    return names;
}

class SummaryAxesAfterLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetActiveDoc(&original);
        BuildSchool(original, SchoolSize{.grades = 2, .roomsPerGrade = 2, .subjects = 4, .teachers = 5});
        const docfile::Bytes bytes = SaveDocument(original);
        // The active document is switched before the load, so that reading takes place with the
        // target active.
        SetActiveDoc(&loaded);
        LoadDocument(loaded, bytes);
    }
    void TearDown() override { SetActiveDoc(nullptr); }

    CTavorinDoc original;
    CTavorinDoc loaded;
};

// Every cell of a summary is its own object, bound to the header of its row and to that of its column.
TEST_F(SummaryAxesAfterLoad, EverySummaryCellRefersToItsRowAndColumnHeaders)
{
    struct Case {
        const char* what;
        MatrixBase2* matrix;
        // Number of the reference slot that holds the row header; the column header is in the
        // other of slots 0 and 1. Only the hour type table has its row in slot 1.
        unsigned rowSlot;
    };
    const Case cases[] = {
        {"class by subject", loaded.GetSumRoomSubjectMatrix().get(), 0},
        {"teacher by subject", loaded.GetSumTeacherSubjectMatrix().get(), 0},
        {"pair by week", loaded.GetSumSubjectRoomWeekMatrix().get(), 0},
        {"hour type by grade", loaded.GetSumYearScheduleMatrix().get(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned colSlot = c.rowSlot == 0 ? 1 : 0;
        const CellVector& rows = c.matrix->GetRowHeaderList()->GetCells();
        const CellVector& cols = c.matrix->GetColHeaderList()->GetCells();
        // With a single row or column, a cell bound to the wrong header on that axis could not be
        // told from a correct one.
        ASSERT_GT(rows.size(), 1u);
        ASSERT_GT(cols.size(), 1u);
        ASSERT_EQ(c.matrix->GetRowCount(), rows.size());
        ASSERT_EQ(c.matrix->GetColCount(), cols.size());
        const CellBase2* previous = nullptr;
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < cols.size(); ++x) {
                const CellBase2* cell = c.matrix->GetCell(CPoint(static_cast<int>(x), static_cast<int>(y)));
                ASSERT_NE(cell, nullptr);
                // Compares with the cell visited just before, across row ends too, so one shared
                // object filling a table fails at the second cell.
                ASSERT_NE(cell, previous);
                // Compares pointers, so a different header with the same name does not pass.
                EXPECT_EQ(cell->GetRefCell(c.rowSlot), rows[y]) << y << "," << x;
                EXPECT_EQ(cell->GetRefCell(colSlot), cols[x]) << y << "," << x;
                previous = cell;
            }
    }
}

TEST_F(SummaryAxesAfterLoad, PairsAndWeeksAreThoseOfTheSavedDocument)
{
    EXPECT_EQ(Names(loaded.GetSubjectRoomList()), Names(original.GetSubjectRoomList()));
    EXPECT_EQ(Names(loaded.GetWeekList()), Names(original.GetWeekList()));
    // Here the list object itself must be the same, not just its names: the table's rows are the
    // document's own pair list.
    EXPECT_EQ(loaded.GetSumSubjectRoomWeekMatrix()->GetRowHeaderList(), loaded.GetSubjectRoomList());
}

} // namespace
