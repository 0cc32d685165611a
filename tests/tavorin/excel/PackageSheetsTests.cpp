/*
 * Checks that whole sheets can be taken out of a package together with the parts, relationships,
 * content types and local names that belong to them, and that the file stays byte for byte the
 * same when anything else might refer to them. Package describes a workbook of five sheets through
 * strings that a case may replace, and Build() turns them into zip entries. One test takes out two
 * sheets and compares the workbook XML in full before opening and saving it through ExcelAccess.
 * The other goes through a table of reasons to refuse.
 */
#include "ExcelAccess.h"
#include "OfficeTestEnvironment.h"
#include "PackageKeptWhole.h"
#include "PackageParts.h"
#include "PackageSheets.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using package_parts::Entries;
using package_parts::kMain;
using package_parts::kRel;
const std::string kSheetType = kRel + "/worksheet";

// Puts the text in A1 and, when a formula is given, the formula in B1 with a stored value of 0.
// Without one there is no B1 at all, which is why 後!B1 later reads as blank. Both strings go into
// the XML unescaped.
std::string SheetPart(const std::string& text, const std::string& formula = "")
{
    std::string cells = "<c r=\"A1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    if (!formula.empty())
        cells += "<c r=\"B1\"><f>" + formula + "</f><v>0</v></c>";
    return "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>";
}

// Five sheets, "前" and "後" around the two to leave out, each with a local name; the first left out
// has printer settings and an external link of its own.
struct Package {
    // One local name for each sheet, by zero-based position, and 合計 for the whole workbook. With
    // positions 1 and 3 left out, 間 moves from 2 to 1 and 後 from 4 to 2; their names have to
    // follow.
    std::string names = "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'前'!$1:$2</definedName>"
                        "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">'時間割2'!$1:$2</definedName>"
                        "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"2\">'間'!$1:$1</definedName>"
                        "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"3\">'時間割3'!$A$1:$B$2</definedName>"
                        "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"4\">'後'!$1:$3</definedName>"
                        "<definedName name=\"合計\">'後'!$A$1</definedName>";
    // Also zero-based positions: the first visible tab is 時間割2, which is to go, and the active one
    // is 後, which stays but moves.
    std::string view = "<workbookView firstSheet=\"1\" activeTab=\"4\"/>";
    // Written after the defined names, where the workbook format puts its later elements.
    std::string workbookExtra;
    // The printer settings are a part, and the target, taken from xl/worksheets, means
    // xl/printerSettings/printerSettings1.bin. The hyperlink is marked External, so no part
    // belongs to it.
    std::string sheet2Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                             "<Relationship Id=\"rId1\" Type=\"" + kRel + "/printerSettings\" "
                             "Target=\"../printerSettings/printerSettings1.bin\"/>"
                             "<Relationship Id=\"rId2\" Type=\"" + kRel + "/hyperlink\" Target=\"http://example.com/\" "
                             "TargetMode=\"External\"/></Relationships>";
    // Given to the last sheet alone, one that is kept.
    std::string lastFormula;
    Entries extra;

    Entries Build() const
    {
        const char* const sheets[] = {"前", "時間割2", "間", "時間割3", "後"};
        // The default for bin covers the printer settings, which have no Override of their own.
        std::string types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                            "<Default Extension=\"bin\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings\"/>"
                            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
        std::string workbook = "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"><bookViews>" + view +
                               "</bookViews><sheets>";
        std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        Entries entries;
        // i counts from 1, as the ids and part names do: i = 2 is sheets[1], 時間割2, with rId2 and
        // the absolute target /xl/worksheets/sheet2.xml, while odd numbers get a target relative
        // to the xl folder.
        for (int i = 1; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
            workbook += std::string("<sheet name=\"") + sheets[i - 1] + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            // Relative and absolute targets both name a part.
            rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kSheetType + "\" Target=\"" +
                    (i % 2 == 0 ? "/xl/" : "") + "worksheets/sheet" + n + ".xml\"/>";
            // Passes the formula to the fifth sheet and an empty one to the others, which leaves
            // their B1 out.
            entries.push_back({"xl/worksheets/sheet" + n + ".xml", SheetPart(sheets[i - 1], i == 5 ? lastFormula : "")});
        }
        workbook += "</sheets><definedNames>" + names + "</definedNames>" + workbookExtra + "</workbook>";
        // Put in front of the sheet parts collected in the loop, since types, workbook and rels
        // were complete only after it.
        entries.insert(entries.begin(), {{"[Content_Types].xml", types + "</Types>"},
                                         {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                                         "<Relationship Id=\"rId1\" Type=\"" + kRel + "/officeDocument\" "
                                                         "Target=\"xl/workbook.xml\"/></Relationships>"},
                                         {"xl/workbook.xml", workbook},
                                         {"xl/_rels/workbook.xml.rels", rels + "</Relationships>"}});
        // Sheet 2 is the one sheet with relationships of its own, so leaving it out also has to
        // remove this entry and the part it leads to.
        entries.push_back({"xl/worksheets/_rels/sheet2.xml.rels", sheet2Rels});
        // A hex escape runs on as long as hex digits follow; the p of printer is none, so the
        // second byte stays 2.
        entries.push_back({"xl/printerSettings/printerSettings1.bin", "\x01\x02printer"});
        entries.insert(entries.end(), extra.begin(), extra.end());
        return entries;
    }
};

TEST(PackageSheets, SheetsAreLeftOutWithTheirPartsAndLocalNames)
{
    const std::string path = ScratchPath(".xlsx");
    WriteZip(path, Package().Build());
    // Named in the reverse of their order in the workbook, so the result cannot depend on the
    // order of the request.
    ASSERT_TRUE(RemoveSheetsFromPackage(path, {"時間割3", "時間割2"}));

    // An entry that is gone is expected to read as empty text. Besides the two sheets these are
    // the relationships of sheet 2 and its printer settings, which nothing else uses.
    for (const char* gone : {"xl/worksheets/sheet2.xml", "xl/worksheets/sheet4.xml", "xl/worksheets/_rels/sheet2.xml.rels",
                             "xl/printerSettings/printerSettings1.bin"})
        EXPECT_EQ(ReadZipEntry(path, gone), "") << gone;
    // The kept parts are not renumbered: 後 is now the third sheet but its part is still
    // sheet5.xml.
    const std::string types = ReadZipEntry(path, "[Content_Types].xml");
    EXPECT_EQ(types.find("sheet2.xml"), std::string::npos);
    EXPECT_EQ(types.find("sheet4.xml"), std::string::npos);
    EXPECT_NE(types.find("/xl/worksheets/sheet5.xml"), std::string::npos);
    // The ids are searched with their quotes, so that only the whole id matches. The kept
    // relationships hold on to their ids as well.
    const std::string rels = ReadZipEntry(path, "xl/_rels/workbook.xml.rels");
    EXPECT_EQ(rels.find("\"rId2\""), std::string::npos);
    EXPECT_EQ(rels.find("\"rId4\""), std::string::npos);
    EXPECT_NE(rels.find("Target=\"worksheets/sheet5.xml\""), std::string::npos);

    // The kept sheets' local names follow them down; the views point at the sheets they showed, or
    // the one now in the place of a sheet left out.
    const std::string workbook = ReadZipEntry(path, "xl/workbook.xml");
    // firstSheet stays 1, now meaning 間 in the place of 時間割2, and activeTab goes from 4 to 2 with
    // 後. Positions are counted anew while sheetId and r:id keep their values 1, 3 and 5. The
    // declaration in front was not in the text Build() wrote.
    const std::string kept = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                             "\"><bookViews><workbookView firstSheet=\"1\" activeTab=\"2\"/></bookViews><sheets>"
                             "<sheet name=\"前\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"間\" sheetId=\"3\" r:id=\"rId3\"/>"
                             "<sheet name=\"後\" sheetId=\"5\" r:id=\"rId5\"/></sheets><definedNames>"
                             "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'前'!$1:$2</definedName>"
                             "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">'間'!$1:$1</definedName>"
                             "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"2\">'後'!$1:$3</definedName>"
                             "<definedName name=\"合計\">'後'!$A$1</definedName></definedNames></workbook>";
    EXPECT_EQ(workbook, kept);

    // The office reads what is left as the workbook it is.
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(path));
    for (const char* sheet : {"前", "間", "後"})
        EXPECT_TRUE(excel.HasSheet(sheet)) << sheet;
    EXPECT_FALSE(excel.HasSheet("時間割2"));
    EXPECT_EQ(excel.ReadValues("後!A1:B1"), (TextGrid{{"後", ""}}));
    // Saving writes the workbook out again through the library, in a form of its own. The checks
    // after this therefore search for pieces instead of comparing the whole text.
    ASSERT_TRUE(excel.Save());
    excel.Close();
    // The last sheet's print titles stayed its own.
    const std::string stored = ReadZipEntry(path, "xl/workbook.xml");
    // The closing < makes sure that the range ends there. The sheet name is searched without the
    // quotes it had before saving.
    const size_t titles = stored.find("後!$1:$3<");
    ASSERT_NE(titles, std::string::npos) << stored;
    // Goes back from the match to the nearest opening tag, which is that of the same name. The
    // piece between the two holds its attributes, so a localSheetId from another name cannot
    // satisfy the check.
    const size_t name = stored.rfind("<definedName ", titles);
    EXPECT_NE(stored.substr(name, titles - name).find("localSheetId=\"2\""), std::string::npos) << stored;
}

TEST(PackageSheets, AnythingThatMightNameTheSheetsKeepsThePackageWhole)
{
    // Unless a case gives names of its own, it asks for the same two sheets the test above removes
    // successfully.
    struct Case {
        const char* what;
        std::function<void(Package&)> change;
        std::vector<std::string> names = {"時間割3", "時間割2"};
    };
    const std::vector<Case> cases = {
        {"a kept sheet's formula", [](Package& p) { p.lastFormula = "'時間割2'!A1"; }},
        {"a workbook name", [](Package& p) { p.names += "<definedName name=\"x\">'時間割3'!$A$1</definedName>"; }},
        {"another sheet's local name", [](Package& p) {
             // The name belongs to 前, which is kept, but its reference leads to a sheet that would
             // be gone.
             p.names += "<definedName name=\"y\" localSheetId=\"0\">'時間割2'!$A$1</definedName>"; }},
        {"a calculation chain", [](Package& p) { p.extra.push_back({"xl/calcChain.xml", "<calcChain/>"}); }},
        {"a pivot table", [](Package& p) { p.extra.push_back({"xl/pivotTables/pivotTable1.xml", "<pivotTableDefinition/>"}); }},
        {"an external link", [](Package& p) {
             p.workbookExtra = "<externalReferences><externalReference r:id=\"rId9\"/></externalReferences>";
             p.extra.push_back({"xl/externalLinks/externalLink1.xml", "<externalLink/>"}); }},
        {"a macro project", [](Package& p) { p.extra.push_back({"xl/vbaProject.bin", "\x01vba"}); }},
        {"a part named in capitals", [](Package& p) {
             // Only the extension is in capitals: the part must still be searched for the sheet's
             // name.
             p.extra.push_back({"xl/charts/chart1.XML", "<chartSpace><f>'時間割3'!$A$1</f></chartSpace>"}); }},
        {"a drawing of the sheet", [](Package& p) {
             // Replaces the relationships of sheet 2 as a whole. The drawing itself is not added
             // to the package, so the relationship alone is what leads to the refusal.
             p.sheet2Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Type=\"" + kRel + "/drawing\" Target=\"../drawings/drawing1.xml\"/>"
                            "</Relationships>"; }},
        {"a sheet that is not there", [](Package&) {}, {"時間割2", "時間割9"}},
        {"every sheet", [](Package&) {}, {"前", "時間割2", "間", "時間割3", "後"}},
    };
    for (const Case& c : cases) {
        Package package;
        c.change(package);
        // The names are asked for together or not at all: with 時間割9 unknown, 時間割2 stays as well.
        // Asking for all five is refused too, as a workbook needs at least one sheet.
        ExpectPackageKeptWhole(package.Build(), [&](const std::string& path) { return RemoveSheetsFromPackage(path, c.names); },
                               c.what);
    }

    // A file that is no zip at all is answered with false, like the cases above, and its bytes
    // stay as they were.
    const std::string notZip = ScratchPath(".xlsx");
    WriteTextFile(notZip, "no package");
    EXPECT_FALSE(RemoveSheetsFromPackage(notZip, {"時間割2"}));
    EXPECT_EQ(FileBytes(notZip), "no package");
}

} // namespace
