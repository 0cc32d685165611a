#include "ExcelAccess.h"
#include "OfficeSession.h"
#include "OfficeTestEnvironment.h"
#include "WorkbookRevision.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

namespace {

using Kind = XlsxCell::Kind;

// 2024/04/08 counted from 1899/12/30, the spreadsheet's day zero.
const char* const kApril8 = "45390";

std::string MixedBook(const std::optional<std::string>& revision = std::nullopt)
{
    XlsxBook book;
    book.revision = revision;
    book.sheets.push_back({"一覧", {{"A1", Kind::Number, "12.5"},
                                     {"B1", Kind::Text, "  余白つき  "},
                                     {"C1", Kind::Date, kApril8},
                                     {"D1", Kind::Boolean, "1"},
                                     {"A2", Kind::Number, "3"},
                                     {"B2", Kind::Text, "$NENDO"},
                                     {"D2", Kind::Number, "-0.25"}}});
    book.sheets.push_back({"Second", {{"A1", Kind::Text, "second sheet"}, {"B1", Kind::Number, "7"}}});
    const std::string path = ScratchPath(".xlsx");
    WriteXlsx(path, book);
    return path;
}

TEST(ExcelWorkbook, ReadsTheConversionTable)
{
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(MixedBook()));
    const TextGrid grid = excel.ReadValues("A1:D2");
    const TextGrid expected = {{"12.500000", "余白つき", "2024/04/08", ""}, {"3.000000", "$NENDO", "", "-0.250000"}};
    EXPECT_EQ(grid, expected);
    EXPECT_TRUE(excel.Close());
}

} // namespace
