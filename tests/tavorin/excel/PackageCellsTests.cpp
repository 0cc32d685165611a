/*
 * Checks two readers that work on the xlsx package without the office: one gives a block's texts
 * or declines, the other raises an error naming a broken part. StoredBook writes an ordinary
 * workbook and then replaces parts of it with raw XML, which allows forms the fixture would not
 * write, broken ones included. Texts that are read are compared with what the office reads from
 * the same file. The broken cases go through the same builder, and some change the finished
 * package once more before the check.
 */
#include "ExcelAccess.h"
#include "OfficeTestEnvironment.h"
#include "PackageCells.h"
#include "XlsxFixture.h"
#include "XmlStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string kSheetMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Three rows by three columns. What lies outside must not matter: the first stored case has a
// number in D4 and a formula in A4 and is still answered.
const char* const kStoredBlock = "A1:C3";

// A sheet's cells as the package holds them, and the shared strings (each an <si> element) if any.
struct StoredCase {
    const char* name;
    // Goes unchanged between the sheetData tags, so a case may hold XML that is broken on purpose.
    std::string cells;
    std::string shared;
    bool answered; // whether the package may be read without the office
};

// The text is not escaped here, so callers pass entities such as &amp; themselves.
// xml:space="preserve" keeps spaces at either end part of the text.
std::string Inline(const std::string& ref, const std::string& text)
{
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text + "</t></is></c>";
}

// A workbook of the sheets "前" and "表" (the second holding cells) written as an office would.
std::string StoredBook(const StoredCase& c)
{
    const std::string path = ScratchPath(".xlsx");
    XlsxBook book;
    book.sheets.push_back({"前", {{"A1", XlsxCell::Kind::Text, "other"}}});
    book.sheets.push_back({"表", {{"A1", XlsxCell::Kind::Text, "x"}}});
    WriteXlsx(path, book);
    // Replaces the part the fixture wrote for "表", the second sheet; "前" stays as the fixture made
    // it.
    PutZipEntry(path, "xl/worksheets/sheet2.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"" + kSheetMain +
                    "\"><sheetData>" + c.cells + "</sheetData></worksheet>");
    // A shared string table takes three entries: the part, the workbook's relationship to it and
    // its content type. With an empty string none is added, so cells of type "s" then point into a
    // table that is not there.
    if (!c.shared.empty()) {
        PutZipEntry(path, "xl/sharedStrings.xml", "<sst xmlns=\"" + kSheetMain + "\">" + c.shared + "</sst>");
        std::string rels = ReadZipEntry(path, "xl/_rels/workbook.xml.rels");
        // The new element goes in just before the closing tag. If that tag were not found, insert
        // would throw, so a changed fixture cannot slip through.
        rels.insert(rels.find("</Relationships>"),
                    "<Relationship Id=\"rIdShared\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>");
        PutZipEntry(path, "xl/_rels/workbook.xml.rels", rels);
        std::string types = ReadZipEntry(path, "[Content_Types].xml");
        types.insert(types.find("</Types>"),
                     "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>");
        PutZipEntry(path, "[Content_Types].xml", types);
    }
    return path;
}

// Shared string numbers count from 0: in the runs case A1 has 1 and gets "太" and "郎 " joined,
// while C3 has 0 and gets "$SCHOOL_NAME". Only si elements count, so the extLst before them shifts
// nothing. Numbers, booleans, formula texts, _x000D_ escapes and rPh phonetic runs inside the
// block are declined. In the last case the texts land in A2 and C2, and the row without a number
// becomes row 3, so "b" is in A3.
const StoredCase kStoredCases[] = {
    {"texts, references and empty cells",
     "<row r=\"1\">" + Inline("A1", "  年&#24230;&amp;&lt;b&gt; ") + "<c r=\"B1\" s=\"0\"/><c r=\"C1\" t=\"n\"></c></row>" +
         "<row r=\"2\">" + Inline("B2", "改行\nあり") + Inline("C2", "$TEACHER001") + "</row>" +
         "<row r=\"4\"><c r=\"D4\"><v>12</v></c><c r=\"A4\"><f>1+1</f><v>2</v></c></row>",
     "", true},
    {"shared strings in runs",
     "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"C3\" t=\"s\"><v>0</v></c></row>",
     "<si><t>$SCHOOL_NAME</t></si><si><r><rPr><b/><family val=\"3\"/><vertAlign val=\"baseline\"/></rPr><t>太</t></r>"
     "<r><t xml:space=\"preserve\">郎 </t></r></si>",
     true},
    {"shared strings beside other elements of the table",
     "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>",
     "<extLst><t>外</t></extLst><si><t>甲</t><phoneticPr fontId=\"0\"/></si><si><r><t>乙</t></r></si>", true},
    {"a number", "<row r=\"2\"><c r=\"B2\"><v>12</v></c></row>", "", false},
    {"a boolean", "<row r=\"2\"><c r=\"B2\" t=\"b\"><v>1</v></c></row>", "", false},
    {"a formula's text", "<row r=\"2\"><c r=\"B2\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c></row>", "", false},
    {"an escaped character", "<row r=\"2\">" + Inline("B2", "a_x000D_b") + "</row>", "", false},
    {"a phonetic run", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
     "<si><t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>カンジ</t></rPh></si>", false},
    // Placed after the cell before it in the row, or first in it; a row without its number follows the
    // row before it.
    {"cells and rows without their addresses",
     "<row r=\"2\"><c t=\"inlineStr\"><is><t>a</t></is></c><c r=\"B2\"/><c t=\"inlineStr\"><is><t>c</t></is></c></row>"
     "<row><c t=\"inlineStr\"><is><t>b</t></is></c></row>",
     "", true},
};

// Where the package answers, it answers exactly as the office reads the same file.
TEST(PackageCells, StoredTextsAreWhatTheOfficeReads)
{
    for (const StoredCase& c : kStoredCases) {
        SCOPED_TRACE(c.name);
        const std::string path = StoredBook(c);
        const std::optional<TextGrid> stored = ReadStoredTexts(path, "表", kStoredBlock);
        // Declining is checked as strictly as answering: a text given for a case marked false
        // fails too.
        EXPECT_EQ(stored.has_value(), c.answered);
        if (!stored)
            continue;
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path, ExcelAccess::Loading::ModelOnly));
        ASSERT_TRUE(excel.SelectSheet("表"));
        EXPECT_EQ(*stored, excel.ReadValues(kStoredBlock));
    }
}

TEST(PackageCells, NoSheetOrNoPackageIsNoAnswer)
{
    // The first stored case is known to be answered, so a refusal below comes from the sheet name
    // or the file, not from the cells.
    const std::string path = StoredBook(kStoredCases[0]);
    EXPECT_FALSE(ReadStoredTexts(path, "裏", kStoredBlock).has_value());
    EXPECT_TRUE(ReadStoredTexts(path, "前", kStoredBlock).has_value());
    const std::string text = ScratchPath(".xlsx");
    WriteTextFile(text, "no zip");
    EXPECT_FALSE(ReadStoredTexts(text, "表", kStoredBlock).has_value());
}

// A part that inflates to more than the readers take is not read at all: the office reads it.
TEST(PackageCells, APartInflatingPastTheLimitIsLeftToTheOffice)
{
    const std::string path = StoredBook(kStoredCases[0]);
    // The unchanged file is answered first, so the refusal after the change can only come from the
    // part's size.
    ASSERT_TRUE(ReadStoredTexts(path, "表", kStoredBlock).has_value());
    std::string sheet = ReadZipEntry(path, "xl/worksheets/sheet2.xml");
    // The spaces alone reach the limit and the rest of the part goes past it. As an XML comment
    // they change no cell.
    sheet.insert(sheet.find("<sheetData>"), "<!--" + std::string(xml_stream::kPartLimit, ' ') + "-->");
    PutZipEntry(path, "xl/worksheets/sheet2.xml", sheet);
    EXPECT_FALSE(ReadStoredTexts(path, "表", kStoredBlock).has_value());
}

// What the office would load only in part is told, naming the part; what the package readers cannot
// read for sure is left to the office.
TEST(PackageCells, ASheetTheOfficeWouldLoadInPartIsFoundBroken)
{
    // Asks for string 1, the second entry, so the table needs at least two si elements for this
    // cell to be whole.
    const std::string sharedCell = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>";
    struct Case {
        const char* name;
        StoredCase stored;
        // Runs on the finished file, for damage that StoredBook's own pieces cannot express.
        std::function<void(const std::string& path)> change;
        std::string brokenPart; // empty: nothing raised
    };
    const auto none = [](const std::string&) {};
    // The part named is where the fault shows. A string number beyond the table, or with no table
    // at all, is blamed on the sheet that uses it, while a table with bad XML is blamed itself.
    const Case cases[] = {
        {"well-formed sheets and shared strings", {"", sharedCell, "<si><t>a</t></si><si><t>b</t></si>", true}, none, ""},
        {"a row's end missing", {"", "<row r=\"1\">" + Inline("A1", "a"), "", true}, none, "xl/worksheets/sheet2.xml"},
        {"a shared string past the table's end", {"", sharedCell, "<si><t>a</t></si>", true}, none,
         "xl/worksheets/sheet2.xml"},
        {"a shared string table that is not well-formed", {"", sharedCell, "<si><t>a</t></si><si><t>b</si>", true},
         none, "xl/sharedStrings.xml"},
        {"the shared string table missing", {"", sharedCell, "", true}, none, "xl/worksheets/sheet2.xml"},
        {"a workbook part that is not well-formed", kStoredCases[0],
         [](const std::string& path) {
             std::string workbook = ReadZipEntry(path, "xl/workbook.xml");
             // Nine characters is the length of "</sheets>", so just the end tag goes and the
             // element stays open.
             PutZipEntry(path, "xl/workbook.xml", workbook.erase(workbook.find("</sheets>"), 9));
         },
         "xl/workbook.xml"},
        // The office loads a sheet it does not find empty.
        {"a sheet part missing", kStoredCases[0],
         [](const std::string& path) { RemoveZipEntry(path, "xl/worksheets/sheet2.xml"); }, "xl/worksheets/sheet2.xml"},
        {"the relationship to a sheet missing", kStoredCases[0],
         [](const std::string& path) {
             std::string rels = ReadZipEntry(path, "xl/_rels/workbook.xml.rels");
             // Renaming the id keeps the relationships part well-formed; only the link the
             // workbook asks for is lost.
             PutZipEntry(path, "xl/_rels/workbook.xml.rels", rels.replace(rels.find("rId2"), 4, "rIdX"));
         },
         "xl/_rels/workbook.xml.rels"},
        {"the workbook's relationships missing", kStoredCases[0],
         [](const std::string& path) { RemoveZipEntry(path, "xl/_rels/workbook.xml.rels"); }, "xl/_rels/workbook.xml.rels"},
        // A document type leaves the whole package to the office.
        {"a broken sheet under a workbook with a document type", {"", "<row r=\"1\">", "", true},
         [](const std::string& path) {
             std::string workbook = ReadZipEntry(path, "xl/workbook.xml");
             // The +2 steps over "?>", putting the document type right after the XML declaration.
             // The sheet's row is never closed, yet nothing may be raised.
             PutZipEntry(path, "xl/workbook.xml", workbook.insert(workbook.find("?>") + 2, "<!DOCTYPE workbook>"));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = StoredBook(c.stored);
        c.change(path);
        try {
            ThrowIfSheetsBroken(path);
            // Reached only when nothing was thrown, so a break that goes unnoticed fails here.
            EXPECT_EQ(c.brokenPart, "");
        } catch (const package_xml::BrokenPackage& broken) {
            // Told as "part: problem".
            EXPECT_FALSE(c.brokenPart.empty()) << broken.what();
            // rfind from position 0 finds a match only at the very start, making this a prefix
            // test. The ": " after the name keeps a longer part name from passing.
            EXPECT_EQ(std::string(broken.what()).rfind(c.brokenPart + ": ", 0), 0u) << broken.what();
        }
    }
}

} // namespace
