#include "TemplateLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassSubjectSumTemplate, HasSubjectsAcrossClassPairsDownAndMarkRowsAboveTheSubjects)
{
    const auto excel = OpenWorkbook(TemplatePath("クラス教科集計表テンプレート.xlsx"));
    EXPECT_EQ(excel->GetRevisionText(), KeptRevision("class_subject_sum.txt"));
    EXPECT_GE(std::atoi(excel->GetRevisionText().c_str()), 100);

    const SheetBlock block = ReadBlock(*excel, "クラス教科集計表", "A1:BX200");
    PositionTable table;
    for (int n = 1; n <= 60; ++n)
        table.Add(Numbered("$SUBJECT%03d", n), 4 + n, 3);
    for (int n = 1; n <= 98; ++n) {
        const int row = 4 + 2 * (n - 1);
        table.Add(Numbered("$ROOM%03d", n), 0, row);
        EXPECT_EQ(block.Text(1, row), "実績");
        EXPECT_EQ(block.Text(1, row + 1), "計画");
    }
    ExpectPlaceholders(block, table,
                       {{"$SCHOOL_NAME", "$NENDO", "$WAREKI_NENDO", "$GENGO", "$OFFSET_TYPE", "$TT_MODE",
                         "$ALL_ROOM_MODE", "$EMPHASIS_TYPE", "$TERM"},
                        {}});
    ExpectTextsStayTexts(block);
    EXPECT_EQ(block.Text("A4"), "クラス");
    EXPECT_EQ(block.Text("B4"), "");
    EXPECT_EQ(block.Text("C4"), "合計");
    EXPECT_EQ(block.Text("D4"), "標準計");
    EXPECT_EQ(block.Text("E4"), "任意計");
    // The marks of the standard and the chosen subjects, and every value and total, start empty.
    ExpectEmptyArea(block, "F2:BM3");
    ExpectEmptyArea(block, "C5:BM200");
    // Unused subject columns and class rows are deleted: nothing lies right of or below them.
    ExpectNothingOutside(block, "A1:BM200");
}

} // namespace
