#include "ReportBlock.h"
#include "ReportTestSupport.h"
#include "XlsxFixture.h"

namespace {

// A block read from the file and written back leaves the sheet holding exactly the block: texts
// replaced, a cell emptied and one put outside the template's texts, whether the file could be read
// without the office (texts only) or not (a number in the block).
TEST(ReportBlock, ABlockReadFromTheFileIsWrittenWhole)
{
    using Kind = XlsxCell::Kind;
    const char* const address = "A1:F8";
    for (const bool withNumber : {false, true}) {
        SCOPED_TRACE(withNumber ? "with a number" : "texts only");
        XlsxBook book;
        book.sheets.push_back({"前", {{"A1", Kind::Text, "other"}}});
        book.sheets.push_back({"表", {{"B2", Kind::Text, "$NAME"}, {"D3", Kind::Text, "keep"}, {"C4", Kind::Text, "$GONE"}}});
        if (withNumber)
            book.sheets.back().cells.push_back({"F8", Kind::Number, "12"});
        const std::string path = ScratchPath(".xlsx");
        WriteXlsx(path, book);

        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path, ExcelAccess::Loading::ModelOnly));
        ReportBlock block;
        ASSERT_TRUE(block.ReadStored(excel, "表", address));
        EXPECT_EQ(block.Find("$GONE"), (std::vector<ExcelCellPos>{{2, 3}}));
        block.Replace("$NAME", "太郎", true);
        block.Replace("$GONE", "", false);
        EXPECT_TRUE(block.Put(4, 6, "新", true));
        ASSERT_TRUE(excel.SelectSheet("表"));
        EXPECT_TRUE(block.Write(excel));
        EXPECT_TRUE(excel.Save());

        TextGrid expected(8, TextRow(6));
        expected[1][1] = "太郎";
        expected[2][3] = "keep";
        expected[6][4] = "新";
        if (withNumber)
            expected[7][5] = "12.000000";
        EXPECT_EQ(block.Grid(), expected);
        ExcelAccess stored;
        ASSERT_TRUE(stored.Open(path));
        ASSERT_TRUE(stored.SelectSheet("表"));
        EXPECT_EQ(stored.ReadValues(address), expected);
    }
}

// The office measures the height of every row a write reaches: a block read from the file, written
// where it holds text, still has every row it covers measured as the office's own reading and writing
// of the whole block measures them, in a sheet whose rows are higher than the office's own.
TEST(ReportBlock, ABlockReadFromTheFileStoresWhatTheOfficesReadingStores)
{
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>"
        "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>$NAME</t></is></c></row>"
        "<row r=\"5\"><c r=\"D5\" t=\"inlineStr\"><is><t>keep</t></is></c></row></sheetData></worksheet>";
    // All of the block's rows, and fewer (the rest deleted afterwards).
    for (const int rows : {-1, 6}) {
        SCOPED_TRACE(rows);
        std::map<bool, std::string> stored;
        for (const bool fromFile : {true, false}) {
            XlsxBook book;
            book.sheets.push_back({"前", {{"A1", XlsxCell::Kind::Text, "other"}}});
            book.sheets.push_back({"表", {}});
            const std::string path = ScratchPath(".xlsx");
            WriteXlsx(path, book);
            PutZipEntry(path, "xl/worksheets/sheet2.xml", sheet);
            ExcelAccess excel;
            ASSERT_TRUE(excel.Open(path, ExcelAccess::Loading::ModelOnly));
            ReportBlock block;
            ASSERT_TRUE(fromFile ? block.ReadStored(excel, "表", "A1:F8") : excel.SelectSheet("表") && block.Read(excel, "A1:F8"));
            block.Replace("$NAME", "太郎", true);
            ASSERT_TRUE(excel.SelectSheet("表"));
            EXPECT_TRUE(block.Write(excel, rows));
            EXPECT_TRUE(excel.Save());
            excel.Close();
            stored[fromFile] = SheetXml(path, 2);
        }
        EXPECT_NE(stored[false].find("<row r=\"1\""), std::string::npos) << stored[false];
        EXPECT_EQ(stored[true], stored[false]);
    }
}

} // namespace
