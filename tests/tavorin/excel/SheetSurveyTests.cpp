#include "OfficeTestEnvironment.h"
#include "PackageCells.h"
#include "PackageParts.h"
#include "PackageRows.h"
#include "PackageSheets.h"
#include "SheetSurvey.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

namespace sheet_survey_tests {

using package_parts::Entries;
using package_parts::kMain;

// One sheet "表" of texts in columns A to D over rows 1 to 5: inline strings and shared strings, cells
// and a row written without their references, and empty cells between them.
Entries SheetOfTexts(const std::string& secondRow)
{
    const std::string sheet =
        "<worksheet xmlns=\"" + kMain + "\"><dimension ref=\"A1:D5\"/><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>b1</t></is></c>"
        "<c r=\"D1\" t=\"inlineStr\"><is><t>d1</t></is></c></row>" +
        secondRow +
        "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>a3</t></is></c><c r=\"C3\" s=\"1\"/>"
        "<c r=\"D3\" t=\"s\"><v>1</v></c></row>"
        "<row><c t=\"inlineStr\"><is><t>a4</t></is></c><c t=\"inlineStr\"><is><t>b4</t></is></c><c/>"
        "<c t=\"inlineStr\"><is><t>d4</t></is></c></row>"
        "<row r=\"5\"><c r=\"C5\" t=\"inlineStr\"><is><r><t>c</t></r><r><t>5</t></r></is></c></row>"
        "</sheetData></worksheet>";
    Entries entries = package_parts::WorkbookParts({"表"}, "", true);
    entries.push_back({"xl/worksheets/sheet1.xml", sheet});
    entries.push_back({"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\"><si><t>a1</t></si><si><t>d3</t></si></sst>"});
    return entries;
}

const char* const kTexts = "A1:D5";

} // namespace sheet_survey_tests

using namespace sheet_survey_tests;

// The reading after a cut takes the cells the cut moved from the sheet read before it: they must be
// what reading the cut part itself gives.
TEST(SheetSurvey, TextsAfterACutAreThoseOfTheCutPartReadAnew)
{
    struct Case {
        const char* what;
        std::string secondRow;
        SheetCut cut;
        TextGrid expected;
    };
    const std::string referenced = "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>b2</t></is></c>"
                                   "<c r=\"C2\" t=\"inlineStr\"><is><t>c2</t></is></c></row>";
    const std::string unreferenced = "<row r=\"2\"><c t=\"inlineStr\"><is><t>a2</t></is></c>"
                                     "<c t=\"inlineStr\"><is><t>b2</t></is></c></row>";
    const std::vector<Case> cases = {
        {"rows", referenced, {{{1, 1}, {3, 1}}, {}},
         {{"a1", "b1", "", "d1"}, {"a3", "", "", "d3"}, {"", "", "c5", ""}, {"", "", "", ""}, {"", "", "", ""}}},
        {"a column", referenced, {{}, {{1, 1}}},
         {{"a1", "", "d1", ""}, {"", "c2", "", ""}, {"a3", "", "d3", ""}, {"a4", "", "d4", ""}, {"", "c5", "", ""}}},
        {"rows and columns, cells without references", unreferenced, {{{1, 1}}, {{1, 1}, {2, 1}}},
         {{"a1", "d1", "", ""}, {"a3", "d3", "", ""}, {"a4", "d4", "", ""}, {"", "", "", ""}, {"", "", "", ""}}},
    };
    for (const Case& c : cases) {
        const std::string path = ScratchPath(".xlsx");
        WriteZip(path, SheetOfTexts(c.secondRow));
        sheet_survey::ForgetSurveys();
        ASSERT_TRUE(ReadStoredTexts(path, "表", kTexts).has_value()) << c.what;
        const std::vector<bool> left =
            LeaveCutsOutOfPackage(path, {SheetCuts{"表", ExcelCellRect{0, 1, 3, 5}, [&](const TextGrid&) { return c.cut; }}});
        ASSERT_EQ(left, std::vector<bool>{true}) << c.what;
        const std::optional<TextGrid> kept = ReadStoredTexts(path, "表", kTexts);
        sheet_survey::ForgetSurveys();
        const std::optional<TextGrid> anew = ReadStoredTexts(path, "表", kTexts);
        ASSERT_TRUE(anew.has_value()) << c.what;
        EXPECT_EQ(*anew, c.expected) << c.what;
        EXPECT_EQ(kept, anew) << c.what;
    }
}

// A sheet is known again by its stored bytes, not by its file, name or size: a part written anew with
// other texts of the same length is read anew, and the same part in another file is not.
TEST(SheetSurvey, APartIsKnownAgainByItsBytesAlone)
{
    const std::string path = ScratchPath(".xlsx");
    WriteZip(path, SheetOfTexts(""));
    sheet_survey::ForgetSurveys();
    ASSERT_EQ(ReadStoredTexts(path, "表", "A1:B1"), (TextGrid{{"a1", "b1"}}));

    std::string sheet = ReadZipEntry(path, "xl/worksheets/sheet1.xml");
    sheet.replace(sheet.find("b1"), 2, "x1");
    PutZipEntry(path, "xl/worksheets/sheet1.xml", sheet);
    EXPECT_EQ(ReadStoredTexts(path, "表", "A1:B1"), (TextGrid{{"a1", "x1"}}));

    // The same sheet beside other shared strings: the sheet's cells are kept, the strings read anew.
    Entries entries = SheetOfTexts("");
    entries.back().second = "<sst xmlns=\"" + kMain + "\"><si><t>別</t></si><si><t>d3</t></si></sst>";
    entries[entries.size() - 2].second = sheet;
    const std::string other = ScratchPath(".xlsx");
    WriteZip(other, entries);
    EXPECT_EQ(ReadStoredTexts(other, "表", "A1:B1"), (TextGrid{{"別", "x1"}}));
}

// A later copy of a template is looked through for the names of the sheets it leaves out: a sheet an
// earlier copy found not to name one sheet may name another.
TEST(SheetSurvey, ALaterCopyIsLookedThroughForTheNamesOfTheSheetsItLeavesOut)
{
    Entries entries = package_parts::WorkbookParts({"甲", "乙", "丙"}, "", false);
    for (const char* text : {"甲の表", "丙を見よ", "丙の表"})
        entries.push_back({"xl/worksheets/sheet" + std::to_string(entries.size() - 3) + ".xml",
                           "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                               text + "</t></is></c></row></sheetData></worksheet>"});
    sheet_survey::ForgetSurveys();
    const std::string first = ScratchPath(".xlsx");
    WriteZip(first, entries);
    ASSERT_TRUE(RemoveSheetsFromPackage(first, {"甲"}));
    ASSERT_EQ(ReadZipEntry(first, "xl/worksheets/sheet1.xml"), "");

    for (const auto& [left, removed] : {std::pair{std::string("甲"), true}, std::pair{std::string("丙"), false}}) {
        const std::string copy = ScratchPath(".xlsx");
        WriteZip(copy, entries);
        const std::string before = FileBytes(copy);
        EXPECT_EQ(RemoveSheetsFromPackage(copy, {left}), removed) << left;
        if (!removed) {
            EXPECT_TRUE(FileBytes(copy) == before) << left;
        }
    }
}
