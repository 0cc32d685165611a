/*
 * Checks cutting rows and columns out of a sheet directly in the package. Sheet builds a small
 * workbook from a few replaceable XML pieces, and Cut runs the cut on the written file. The
 * results are compared with expected XML, and with what the office stores after deleting the same
 * rows and columns. The last test swaps one piece at a time for something that may refer to
 * columns and expects the package to stay whole.
 */
#include "ExcelAccess.h"
#include "OfficeTestEnvironment.h"
#include "PackageKeptWhole.h"
#include "PackageParts.h"
#include "PackageRows.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace package_columns_tests {

using package_parts::Entries;
using package_parts::kMain;

// One sheet "表" of columns A to H: widths over single columns and a span, merged cells on both sides
// of the columns C and E, texts in every column of row 2, a number right of the texts' block.
struct Sheet {
    // B2 lies left of the cut columns and above the cut row, so the default selection does not
    // stand in the way.
    std::string selection = "<selection activeCell=\"B2\" sqref=\"B2\"/>";
    std::string secondRow = "<row r=\"2\">";
    std::string merges = "<mergeCell ref=\"A1:B1\"/><mergeCell ref=\"F1:G1\"/>";
    // The print titles name row 1, which lies above the cut row and keeps its number.
    std::string names = "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'表'!$1:$1</definedName>";
    // Lands between the merged cells and the page margins, where the format's element order puts
    // data validations and hyperlinks.
    std::string tail;

    Entries Build() const
    {
        // Each text is its own first address in lower case, such as "g2" in G2. After a cut it
        // still tells where a cell came from.
        std::string second;
        for (const char column : std::string("ABCDEFG"))
            second += std::string("<c r=\"") + column + "2\" t=\"inlineStr\"><is><t>" +
                      static_cast<char>(column - 'A' + 'a') + "2</t></is></c>";
        const std::string sheet =
            "<worksheet xmlns=\"" + kMain + "\"><dimension ref=\"A1:H4\"/><sheetViews><sheetView workbookViewId=\"0\">" +
            selection + "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><cols>"
            "<col min=\"1\" max=\"1\" width=\"12\" customWidth=\"1\"/><col min=\"2\" max=\"6\" width=\"5\" customWidth=\"1\"/>"
            "<col min=\"7\" max=\"7\" width=\"20\" customWidth=\"1\"/></cols><sheetData>"
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>題</t></is></c><c r=\"F1\" t=\"inlineStr\"><is><t>右</t></is></c></row>" +
            secondRow + second + "</row>"
            "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>a3</t></is></c><c r=\"D3\" t=\"inlineStr\"><is><t>d3</t></is></c></row>"
            "<row r=\"4\" ht=\"30\" customHeight=\"1\"><c r=\"A4\" t=\"inlineStr\"><is><t>a4</t></is></c><c r=\"H4\"><v>8</v></c></row>"
            "</sheetData><mergeCells count=\"2\">" + merges + "</mergeCells>" + tail +
            "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
        Entries entries = package_parts::WorkbookParts({"表"}, names, false);
        entries.push_back({"xl/worksheets/sheet1.xml", sheet});
        return entries;
    }
};

// Columns count from 0 here but rows from 1, while the runs in a SheetCut count from 0 for both.
// Column H lies outside the block, yet its cells must move as well.
inline const ExcelCellRect kBlock{0, 1, 6, 4}; // A1:G4
// Row 3 and the columns C and E.
inline const SheetCut kCut{{{2, 1}}, {{2, 1}, {4, 1}}};

// The callback returns the given cut whatever the texts are. The result has one flag per
// SheetCuts, so one here, and true means the cut was made.
std::vector<bool> Cut(const std::string& path, const SheetCut& cut)
{
    return LeaveCutsOutOfPackage(path, {SheetCuts{"表", kBlock, [cut](const TextGrid&) { return cut; }}});
}

// The office deletes the row, then the columns, as the report fill does.
void DeleteInOffice(ExcelAccess& excel, const SheetCut& cut)
{
    for (const auto& [kind, runs] : {std::pair{ExcelAccess::RangeInfo::Rows, cut.rows}, std::pair{ExcelAccess::RangeInfo::Columns, cut.columns}}) {
        // An empty list is skipped, because Apply must report more than 0 below.
        if (runs.empty())
            continue;
        ExcelAccess::RangeInfo range(excel, kind);
        // The runs are marked by their places before any deletion, so E is still column 4 although
        // C goes too.
        for (const RowRun& run : runs)
            range.Mark(run.first, run.count);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_GT(range.Apply(), 0);
        ASSERT_FALSE(range.HasFailed());
    }
}

} // namespace package_columns_tests

using namespace package_columns_tests;

TEST(PackageColumns, TheCutColumnsLeaveAndTheCellsRightOfThemMoveLeft)
{
    const std::string path = ScratchPath(".xlsx");
    WriteZip(path, Sheet().Build());
    ASSERT_EQ(Cut(path, kCut), std::vector<bool>{true});

    const std::string sheet = SheetXml(path, 1);
    // Two columns and one row less turn A1:H4 into A1:F3.
    EXPECT_EQ(AttributeOf(sheet, "dimension", "ref"), "A1:F3");
    // Left of C nothing moves, between C and E cells move by one column, and right of E by two: G2
    // becomes E2, and H4 becomes F3 because row 3 is gone as well. The width span 2 to 6 loses two
    // columns and becomes 2 to 4, so G's width moves from 7 to 5.
    for (const char* moved : {"<c r=\"E2\" t=\"inlineStr\"><is><t>g2</t>", "<c r=\"D1\" t=\"inlineStr\"><is><t>右</t>",
                              "<row r=\"3\" ht=\"30\" customHeight=\"1\"><c r=\"A3\"", "<c r=\"F3\"><v>8</v>",
                              "<mergeCell ref=\"A1:B1\"/><mergeCell ref=\"D1:E1\"/>",
                              "<col min=\"2\" max=\"4\" width=\"5\" customWidth=\"1\"/><col min=\"5\" max=\"5\" width=\"20\""})
        EXPECT_NE(sheet.find(moved), std::string::npos) << moved << "\n" << sheet;
    // The texts are searched for in lower case, so addresses such as C2 do not match. d3 stood in
    // a kept column and goes with row 3.
    for (const char* gone : {"c2", "e2", "d3"})
        EXPECT_EQ(sheet.find(gone), std::string::npos) << gone;
}

// The office's deletion brings columns of its own width in at the sheet's end: deleting as many there
// after the cut gives the workbook the office's own deletions store.
TEST(PackageColumns, StoredAsTheOfficeDeletingThemStoresIt)
{
    const std::string cut = ScratchPath(".xlsx");
    const std::string office = ScratchPath(".xlsx");
    WriteZip(cut, Sheet().Build());
    WriteZip(office, Sheet().Build());
    ASSERT_EQ(Cut(cut, kCut), std::vector<bool>{true});
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(cut, ExcelAccess::Loading::ModelOnly));
        // The last two columns of the sheet, as many as kCut takes out.
        DeleteInOffice(excel, SheetCut{{}, {{kSheetColumns - 2, 2}}});
        ASSERT_TRUE(excel.Save());
    }
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(office, ExcelAccess::Loading::ModelOnly));
        DeleteInOffice(excel, kCut);
        ASSERT_TRUE(excel.Save());
    }
    // Both files were last saved by the office, so they can be compared as plain text without
    // differences in writing style.
    EXPECT_EQ(SheetXml(cut, 1), SheetXml(office, 1));
    EXPECT_EQ(ReadZipEntry(cut, "xl/workbook.xml"), ReadZipEntry(office, "xl/workbook.xml"));
}

TEST(PackageColumns, AnythingThatCouldReferToTheColumnsKeepsThePackageWhole)
{
    struct Case {
        const char* what;
        std::function<void(Sheet&)> change;
    };
    // Some cases touch a moved or cut column directly, such as the merge B1:C1 over C. Others are
    // refused for their kind: the data validation sits on A1, left of the cut, and the hyperlink
    // in A1 points to D2.
    const std::vector<Case> cases = {
        {"a merged cell over a cut column", [](Sheet& s) { s.merges = "<mergeCell ref=\"B1:C1\"/>"; }},
        {"a selection right of the cut", [](Sheet& s) { s.selection = "<selection activeCell=\"D2\" sqref=\"D2\"/>"; }},
        {"a name reaching right of the cut", [](Sheet& s) { s.names += "<definedName name=\"右\">'表'!$D$1</definedName>"; }},
        {"a row naming its columns", [](Sheet& s) { s.secondRow = "<row r=\"2\" spans=\"1:7\">"; }},
        {"a data validation",
         [](Sheet& s) {
             s.tail = "<dataValidations count=\"1\"><dataValidation type=\"list\" sqref=\"A1\"><formula1>\"x\"</formula1>"
                      "</dataValidation></dataValidations>";
         }},
        {"a hyperlink", [](Sheet& s) { s.tail = "<hyperlinks><hyperlink ref=\"A1\" location=\"'表'!D2\"/></hyperlinks>"; }},
    };
    for (const Case& c : cases) {
        // A new Sheet for each case, so that only one change is in play.
        Sheet sheet;
        c.change(sheet);
        // Only column C is cut and no row, so a refusal has to come from the columns.
        ExpectPackageKeptWhole(
            sheet.Build(), [](const std::string& path) -> bool { return Cut(path, SheetCut{{}, {{2, 1}}}).front(); }, c.what);
    }
}
