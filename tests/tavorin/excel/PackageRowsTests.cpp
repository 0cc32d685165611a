/*
 * Checks that rows can be taken out of a sheet by rewriting the package, and that the package is
 * left untouched when something in it might refer to those rows. A test varies single fields of
 * Package, writes the result of Build() to a file and calls LeaveRowsOutOfPackage, which hands the
 * texts of a block to a callback and gets back the runs to remove. Runs are a zero-based first row
 * and a count, while the XML and cell names count from 1. Successful cuts are checked in the
 * sheet's XML and, for one of them, by opening the workbook; refusals by comparing the file's
 * bytes.
 */
#include "ExcelAccess.h"
#include "OfficeTestEnvironment.h"
#include "PackageKeptWhole.h"
#include "PackageParts.h"
#include "PackageRows.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace package_rows_tests {

using package_parts::Entries;
using package_parts::kMain;

// Two sheets: "月" with six rows of cells written each way a text can be (a shared string with rich
// runs, an inline string with an entity and blanks) and numbers beside them, a merged cell and a print
// title above the rows to leave out; "他" with one text.
struct Package {
    // On row 1, above the rows the tests remove, so the cursor does not stand in the way. Cases
    // move it to A5 to make it do so.
    std::string selection = "<selection activeCell=\"A1\" sqref=\"A1\"/>";
    // Written ahead of the selection, where the sheet format expects a pane.
    std::string viewExtra;
    // Follows directly after sheetData. The merged cell lies in row 1, so taking out lower rows
    // leaves it as it is.
    std::string sheetTail = "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>";
    // localSheetId is a zero-based position among the sheets, so 0 means 月. The title row is row
    // 1, which stays.
    std::string names = "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'月'!$1:$1</definedName>";
    std::string otherCell = "<c r=\"A1\" t=\"inlineStr\"><is><t>他</t></is></c>";
    // The cell in the middle of the block that cases replace with something not surely readable as
    // text.
    std::string fifthCell = "<c r=\"A5\" t=\"inlineStr\"><is><t>r5</t></is></c>";
    // Entry 0 of the shared strings, used by A1. Its two runs join to "$day01", which shows that
    // the text is gathered across formatting.
    std::string firstString = "<si><r><t>$day</t></r><r><rPr><b/></rPr><t>01</t></r></si>";
    Entries extra;

    Entries Build() const
    {
        // A1 and A3 hold indexes into the shared strings, 0 and 1, and the other cells of column A
        // their text. Row 6 has a height and a number of its own, so a test can tell that a row
        // moves up with everything belonging to it.
        const std::string month =
            "<worksheet xmlns=\"" + kMain + "\"><dimension ref=\"A1:B6\"/><sheetViews><sheetView workbookViewId=\"0\">" +
            viewExtra + selection + "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
            "<cols><col min=\"1\" max=\"2\" width=\"12\" customWidth=\"1\"/></cols><sheetData>"
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> r2 &amp; &#x4E00; </t></is></c>"
            "<c r=\"B2\"><v>2</v></c></row>"
            "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c></row>"
            "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>r4</t></is></c></row>"
            "<row r=\"5\">" + fifthCell + "</row>"
            "<row r=\"6\" ht=\"30\" customHeight=\"1\"><c r=\"A6\" t=\"inlineStr\"><is><t>r6</t></is></c>"
            "<c r=\"B6\"><v>6</v></c></row></sheetData>" +
            sheetTail + "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
        const std::string strings = "<sst xmlns=\"" + kMain + "\" count=\"2\" uniqueCount=\"2\">" + firstString +
                                    "<si><t>r3</t></si></sst>";
        Entries entries = package_parts::WorkbookParts({"月", "他"}, names, true);
        // These names must be those WorkbookParts has already related the workbook to; sheets are
        // numbered in the order given there.
        entries.insert(entries.end(),
                       {{"xl/worksheets/sheet1.xml", month},
                        {"xl/worksheets/sheet2.xml",
                         "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\">" + otherCell + "</row></sheetData></worksheet>"},
                        {"xl/sharedStrings.xml", strings}});
        entries.insert(entries.end(), extra.begin(), extra.end());
        return entries;
    }
};

// Column A alone: the numbers in B2 and B6 stay outside. Inside the block a number keeps the
// package whole, as a case below shows.
inline const ExcelCellRect kBlock{0, 1, 0, 6}; // A1:A6

} // namespace package_rows_tests

using package_rows_tests::kBlock;
using package_rows_tests::Package;

TEST(PackageRows, AnIndexMovesUpByTheRemovedIndexesBelowIt)
{
    // A run is a first index and a count. The result is the index less the removed ones below it,
    // or -1 when the index itself is removed.
    struct Case {
        int index;
        std::vector<RowRun> runs;
        int expected;
    };
    // In {5, {{1, 2}}} indexes 1 and 2 go, so 5 becomes 3; {3, 3} covers 3 to 5 and takes 5 with
    // it. The four runs for 10 cover 1 to 4 and 7 to 9, seven distinct indexes, hence 3, though
    // their counts add up to 8. For 16384 the runs take 8 and 3 indexes, giving 16373. An index of
    // -1 stays -1.
    const std::vector<Case> cases = {
        {5, {}, 5},
        {5, {{1, 2}}, 3},
        {5, {{5, 1}}, -1},
        {5, {{6, 3}}, 5},
        {5, {{3, 3}}, -1},
        // Out of order, touching and overlapping runs: each removed index counts once.
        {10, {{7, 2}, {1, 2}, {2, 3}, {9, 1}}, 3},
        {8, {{1, 4}, {2, 2}}, 4},
        {-1, {{0, 1}}, -1},
        {16384, {{20, 8}, {50, 3}}, 16373},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexAfterRuns(c.index, c.runs), c.expected) << c.index;
}

TEST(PackageRows, ThePlannedRowsLeaveAndTheRowsBelowMoveUp)
{
    const std::string path = ScratchPath(".xlsx");
    WriteZip(path, Package().Build());
    TextGrid seen;
    // The callback keeps a copy of what it was shown, so the texts can be compared after the cut.
    // Its runs {1, 1} and {3, 2} are rows 2, 4 and 5, which leaves rows 1, 3 and 6.
    ASSERT_TRUE(LeaveRowsOutOfPackage(path, "月", kBlock, [&](const TextGrid& texts) {
        seen = texts;
        return std::vector<RowRun>{{1, 1}, {3, 2}};
    }));
    // Texts as the office reads them.
    EXPECT_EQ(seen, (TextGrid{{"$day01"}, {"r2 & 一"}, {"r3"}, {"r4"}, {"r5"}, {"r6"}}));

    const std::string sheet = SheetXml(path, 1);
    // Three of six rows are gone, so the used range has to end at row 3.
    EXPECT_EQ(AttributeOf(sheet, "dimension", "ref"), "A1:B3");
    // Row 6 is now row 3: the row's number and the references of its cells must change together,
    // while its height goes along unchanged.
    EXPECT_NE(sheet.find("<row r=\"3\" ht=\"30\" customHeight=\"1\"><c r=\"A3\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"B3\"><v>6</v>"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("r4"), std::string::npos);

    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(path, ExcelAccess::Loading::ModelOnly));
    // Reads one row more than is left, so a leftover row 4 would show. B holds 6 beside r6, the
    // number that stood in its row before.
    EXPECT_EQ(excel.ReadValues("月!A1:B4"), (TextGrid{{"$day01", ""}, {"r3", ""}, {"r6", "6.000000"}, {"", ""}}));
    // The other sheet lost no rows and must read as before.
    EXPECT_EQ(excel.ReadValues("他!A1:B1"), (TextGrid{{"他", ""}}));
}

TEST(PackageRows, AnythingThatCouldReferToTheRowsKeepsThePackageWhole)
{
    // change alters one field of a package that would otherwise be cut, so a refusal can be put
    // down to that field.
    struct Case {
        const char* what;
        std::function<void(Package&)> change;
    };
    // The plan below removes row 2 alone. The references here mostly point at rows further down,
    // which are not removed but would move, and that is enough to refuse.
    const std::vector<Case> cases = {
        {"a formula in another sheet", [](Package& p) { p.otherCell = "<c r=\"A1\"><f>月!A6</f><v>0</v></c>"; }},
        {"a merged cell reaching the rows", [](Package& p) { p.sheetTail = "<mergeCells count=\"1\"><mergeCell ref=\"A5:B6\"/></mergeCells>"; }},
        {"conditional formatting",
         [](Package& p) {
             p.sheetTail = "<conditionalFormatting sqref=\"A6\"><cfRule type=\"expression\" priority=\"1\"><formula>TRUE</formula>"
                           "</cfRule></conditionalFormatting>";
         }},
        {"a name reaching below", [](Package& p) { p.names += "<definedName name=\"下\">'月'!$A$6</definedName>"; }},
        {"a local name without its sheet", [](Package& p) { p.names += "<definedName name=\"x\" localSheetId=\"0\">1</definedName>"; }},
        {"a selection below", [](Package& p) { p.selection = "<selection activeCell=\"A5\" sqref=\"A5\"/>"; }},
        {"a frozen pane", [](Package& p) { p.viewExtra = "<pane ySplit=\"1\" topLeftCell=\"A2\" state=\"frozen\"/>"; }},
        {"a drawing", [](Package& p) { p.extra.push_back({"xl/drawings/drawing1.xml", "<wsDr/>"}); }},
    };
    for (const Case& c : cases) {
        Package package;
        c.change(package);
        ExpectPackageKeptWhole(
            package.Build(),
            [](const std::string& path) {
                // Returns a plan that the unchanged fixture would accept, so false has to come
                // from what the case added.
                return LeaveRowsOutOfPackage(path, "月", kBlock, [](const TextGrid&) { return std::vector<RowRun>{{1, 1}}; });
            },
            c.what);
    }
}

// Texts the office could read otherwise than the package writes them leave the plan nothing sure to
// work from: the package stays whole, and the office deletes the rows.
TEST(PackageRows, ABlockNotReadForSureKeepsThePackageWhole)
{
    struct Case {
        const char* what;
        std::function<void(Package&)> change;
    };
    // The cell or string in each case looks much like the one it replaces: the phonetic run leaves
    // the base text at "$day01", and the formula's stored value is the same r5. The way it is
    // written decides, not the value.
    const std::vector<Case> cases = {
        {"a phonetic run",
         [](Package& p) {
             p.firstString = "<si><t>$day01</t><rPh sb=\"0\" eb=\"1\"><t>ヒ</t></rPh><phoneticPr fontId=\"0\"/></si>";
         }},
        {"a number", [](Package& p) { p.fifthCell = "<c r=\"A5\"><v>5</v></c>"; }},
        {"a formula", [](Package& p) { p.fifthCell = "<c r=\"A5\" t=\"str\"><f>\"r5\"</f><v>r5</v></c>"; }},
        {"a carriage return", [](Package& p) { p.fifthCell = "<c r=\"A5\" t=\"inlineStr\"><is><t>r&#13;5</t></is></c>"; }},
    };
    for (const Case& c : cases) {
        Package package;
        c.change(package);
        // Tells a refusal before planning from one after it; the return value is false either way.
        bool planned = false;
        ExpectPackageKeptWhole(
            package.Build(),
            [&](const std::string& path) {
                return LeaveRowsOutOfPackage(path, "月", kBlock, [&](const TextGrid&) {
                    planned = true;
                    return std::vector<RowRun>{{1, 1}};
                });
            },
            c.what);
        // The callback must not have run: it would have been planning on texts the office might
        // read differently.
        EXPECT_FALSE(planned) << c.what;
    }
}

// Several sheets are cut in one writing of the package, each as it would be alone: a sheet whose rows
// must stay keeps them, and the others still lose theirs.
TEST(PackageRows, SeveralSheetsInOnePassEachAsAlone)
{
    // left runs parallel to sheets: whether the rows of the sheet named at that position were
    // taken out.
    struct Case {
        const char* what;
        std::function<void(Package&)> change;
        std::vector<std::string> sheets;
        std::vector<bool> left;
    };
    // A sheet named twice is cut for its first mention, and the second is answered with false. A
    // name that does not exist gets false without holding back the others.
    const std::vector<Case> cases = {
        {"both cut", [](Package&) {}, {"月", "他"}, {true, true}},
        {"the first keeps its rows", [](Package& p) { p.selection = "<selection activeCell=\"A5\" sqref=\"A5\"/>"; },
         {"月", "他"}, {false, true}},
        {"a sheet that is not there", [](Package&) {}, {"無", "他"}, {false, true}},
        {"a sheet named twice", [](Package&) {}, {"他", "他"}, {true, false}},
    };
    // For each sheet, a text that vanishes with the cut and the runs that take it away: {3, 2} is
    // rows 4 and 5 of 月, with r4 among them, and {0, 1} is the single row of 他.
    const std::map<std::string, std::pair<std::string, std::vector<RowRun>>> cut = {
        {"月", {"r4", {{3, 2}}}}, {"他", {"他", {{0, 1}}}}};
    for (const Case& c : cases) {
        Package package;
        c.change(package);
        const std::string path = ScratchPath(".xlsx");
        WriteZip(path, package.Build());
        std::vector<SheetRows> sheets;
        // The callback outlives this turn of the loop, so it takes its own copy of the sheet name;
        // cut stays alive throughout and is captured by reference.
        for (const std::string& sheet : c.sheets)
            sheets.push_back({sheet, kBlock, [&cut, sheet](const TextGrid&) {
                                  // 無 has no entry in cut, and at() would throw for it, hence a
                                  // stand-by run.
                                  return cut.count(sheet) != 0 ? cut.at(sheet).second : std::vector<RowRun>{{0, 1}};
                              }});
        EXPECT_EQ(LeaveRowsOutOfPackage(path, sheets), c.left) << c.what;
        // 月 is the first sheet, 他 the second.
        for (const int index : {1, 2}) {
            const std::string sheet = index == 1 ? "月" : "他";
            // find gives the first mention, whose answer counts: with 他 named twice that is true,
            // and the false of the second mention is passed over. A sheet the case does not name
            // must still have its text.
            const auto named = std::find(c.sheets.begin(), c.sheets.end(), sheet);
            const bool gone = named != c.sheets.end() && c.left[static_cast<size_t>(named - c.sheets.begin())];
            // Compares two truths, so it fails both when rows stayed that should have gone and
            // when rows went that should have stayed.
            EXPECT_EQ(SheetXml(path, index).find(cut.at(sheet).first) == std::string::npos, gone) << c.what << sheet;
        }
    }
}
