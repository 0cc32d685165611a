/*
 * Checks that a workbook is reported as free of text formats only when its package shows it, and
 * that cell writes give the same result with and without that finding. String helpers assemble the
 * styles texts, TextFormatBook turns a TextFormatCase into package entries, and WriteZip stores
 * them at a scratch path for MayHoldTextFormat to judge. The broken packages and the write
 * comparison both start from kWithoutTextFormat, whose answer is false, so that a changed answer
 * comes from the one thing altered. The last two tests go through ExcelAccess and compare the
 * values it reads back.
 */
#include "ExcelAccess.h"
#include "OfficeTestEnvironment.h"
#include "PackageParts.h"
#include "WorkbookPackage.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

namespace {

using package_parts::Entries;

const std::string kStylesType = package_parts::kRel + "/styles";

// A styles part: its numFmt elements, its style xfs and its cell xfs.
std::string StylesXml(const std::string& numFmts, const std::string& styleXfs, const std::string& cellXfs)
{
    // The fixed xf takes index 0 in both lists, so the caller's first cell xf is the one a cell
    // names with s="1". With an empty cellXfs a cell with s="0" still has a format to refer to.
    return "<styleSheet xmlns=\"" + package_parts::kMain + "\"><numFmts>" + numFmts + "</numFmts>" +
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>" + styleXfs + "</cellStyleXfs>"
           "<cellXfs><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>" + cellXfs + "</cellXfs>"
           "</styleSheet>";
}

std::string CellXf(const std::string& id)
{
    return "<xf numFmtId=\"" + id + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
}

// Dates, times and numbers, built in and custom, as a report template has them: the cell formats 1-5.
const std::string kDateAndNumberFormats =
    "<numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"#,##0.0;[Red]\\-#,##0.0\"/>";
// A cell's s attribute counts into this list after the fixed xf 0: s="2" is 164, the custom date,
// and s="5" is 20, the time. The values expected on reading back depend on this order.
const std::string kDateAndNumberXfs = CellXf("14") + CellXf("164") + CellXf("165") + CellXf("3") + CellXf("20");
// Strings at namespace scope are built from top to bottom, so this must stay below the formats and
// xfs it joins and above the cases that copy it.
const std::string kDatesAndNumbers = StylesXml(kDateAndNumberFormats, "", kDateAndNumberXfs);

struct TextFormatCase {
    const char* name;
    std::string stylesTarget; // the workbook's styles relationship; none when empty
    std::vector<std::pair<std::string, std::string>> parts; // further parts, each by its name
    // The answer expected of MayHoldTextFormat. True also covers "cannot tell", as with a styles
    // part that is missing or is no XML.
    bool mayHold;
};

// Where the office is asked about no cell.
const TextFormatCase kWithoutTextFormat = {"only dates and numbers", "styles.xml",
                                           {{"xl/styles.xml", kDatesAndNumbers}}, false};

// Doubt counts as true. The quoted @ is only a literal in front of a number, and the 49 on a cell
// style sits beside a cell xf of format 0, yet both expect true. False is expected where the
// styles part the relationship names has neither 49 nor an @, or where no styles relationship
// exists.
const TextFormatCase kTextFormatCases[] = {
    {"49 on a cell format", "styles.xml", {{"xl/styles.xml", StylesXml("", "", CellXf("14") + CellXf("49"))}}, true},
    {"49 on a cell style", "styles.xml",
     {{"xl/styles.xml", StylesXml("", "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>", CellXf("0"))}},
     true},
    {"49 quoted and padded otherwise", "styles.xml",
     {{"xl/styles.xml", StylesXml("", "", "<xf numFmtId = ' 049 ' fontId=\"0\"/>")}}, true},
    {"a custom text format", "styles.xml",
     {{"xl/styles.xml", StylesXml("<numFmt numFmtId=\"164\" formatCode=\"@\"/>", "", CellXf("164"))}}, true},
    {"a text section", "styles.xml",
     {{"xl/styles.xml", StylesXml("<numFmt numFmtId=\"164\" formatCode=\"0;-0;0;@\"/>", "", CellXf("164"))}}, true},
    {"a quoted @", "styles.xml",
     {{"xl/styles.xml", StylesXml("<numFmt numFmtId=\"164\" formatCode=\"&quot;@&quot;0\"/>", "", CellXf("164"))}},
     true},
    {"an @ as a character reference", "styles.xml",
     {{"xl/styles.xml", StylesXml("<numFmt numFmtId=\"164\" formatCode=\"&#64;\"/>", "", CellXf("164"))}}, true},
    kWithoutTextFormat,
    // The styles part is the one the workbook's relationship names, wherever it lies.
    {"dates and numbers under another name", "/xl/formats/book.xml",
     {{"xl/formats/book.xml", kDatesAndNumbers}, {"xl/styles.xml", StylesXml("", "", CellXf("49"))}}, false},
    {"a text format under another name", "../xl/formats/book.xml",
     {{"xl/formats/book.xml", StylesXml("", "", CellXf("49"))}, {"xl/styles.xml", kDatesAndNumbers}}, true},
    {"no styles part", "", {}, false},
    {"the styles part missing", "styles.xml", {}, true},
    {"a styles part of something else", "styles.xml", {{"xl/styles.xml", "no XML"}}, true},
};

// A one-sheet workbook with the case's styles, its empty cells B2:H3 of the cell formats 0-5 in turn;
// the content types list every part.
Entries TextFormatBook(const TextFormatCase& c)
{
    Entries entries = package_parts::WorkbookParts({"S"}, "", false);
    for (auto& [name, text] : entries) {
        // An empty target adds no relationship. That separates "no styles part", which expects
        // false, from "the styles part missing", where the relationship names a part the package
        // lacks and the answer is true.
        if (name == "xl/_rels/workbook.xml.rels" && !c.stylesTarget.empty())
            text.insert(text.find("</Relationships>"), "<Relationship Id=\"rIdStyles\" Type=\"" + kStylesType +
                                                           "\" Target=\"" + c.stylesTarget + "\"/>");
        if (name == "[Content_Types].xml")
            for (const auto& [part, ignored] : c.parts)
                text.insert(text.find("</Types>"),
                            "<Override PartName=\"/" + part +
                                "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>");
    }
    std::string rows;
    // The counter runs on across both rows: B2 to G2 take 0 to 5, H2 takes 0 again, and row 3
    // starts at 1. So C3 has the custom date (2) and F3 the time (5).
    int format = 0;
    for (const char* row : {"2", "3"}) {
        rows += "<row r=\"" + std::string(row) + "\">";
        for (const char* column : {"B", "C", "D", "E", "F", "G", "H"})
            rows += "<c r=\"" + std::string(column) + row + "\" s=\"" + std::to_string(format++ % 6) + "\"/>";
        rows += "</row>";
    }
    entries.push_back({"xl/worksheets/sheet1.xml",
                       "<worksheet xmlns=\"" + package_parts::kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>"});
    // The parts go in as given. Nothing here ties them to stylesTarget, so a case can name a part
    // it does not supply or supply one that no relationship names.
    entries.insert(entries.end(), c.parts.begin(), c.parts.end());
    return entries;
}

TEST(PackageTextFormats, OnlyAWorkbookSurelyWithoutOneSkipsTheQuestion)
{
    for (const TextFormatCase& c : kTextFormatCases) {
        SCOPED_TRACE(c.name);
        const std::string path = ScratchPath(".xlsx");
        WriteZip(path, TextFormatBook(c));
        EXPECT_EQ(MayHoldTextFormat(path), c.mayHold);
    }
}

// Begins with paths that hold no package, then breaks one part at a time of a workbook that
// otherwise gives false, and ends with an unusual but readable package that must still give false.
TEST(PackageTextFormats, WhateverCannotBeFollowedMayHoldOne)
{
    const TextFormatCase& plain = kWithoutTextFormat;
    const std::string text = ScratchPath(".xlsx");
    WriteTextFile(text, "no zip");
    EXPECT_TRUE(MayHoldTextFormat(text));
    EXPECT_TRUE(MayHoldTextFormat(ScratchPath(".xlsx"))); // no file at all

    struct Broken {
        const char* name;
        std::string part;
        std::string text; // replaces the part; removes it when empty
    };
    // None of the replacement texts contains a text format, so true can come only from the
    // structure. With two styles relationships, for example, styles.xml is present and plain, but
    // which of the two counts is open.
    const Broken broken[] = {
        {"no workbook part", "xl/workbook.xml", ""},
        {"no package relationships", "_rels/.rels", ""},
        {"no workbook relationships", "xl/_rels/workbook.xml.rels", ""},
        {"two styles relationships", "xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + package_parts::kPackageRel + "\"><Relationship Id=\"a\" Type=\"" + kStylesType +
             "\" Target=\"styles.xml\"/><Relationship Id=\"b\" Type=\"" + kStylesType +
             "\" Target=\"other.xml\"/></Relationships>"},
        {"styles outside the package", "xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + package_parts::kPackageRel + "\"><Relationship Id=\"a\" Type=\"" + kStylesType +
             "\" Target=\"file:///tmp/styles.xml\" TargetMode=\"External\"/></Relationships>"},
        {"a styles part of another namespace", "xl/styles.xml",
         "<styleSheet xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\"><cellXfs><xf numFmtId=\"0\"/></cellXfs></styleSheet>"},
        {"a styles part not well-formed", "xl/styles.xml",
         "<styleSheet xmlns=\"" + package_parts::kMain + "\"><cellXfs><xf numFmtId=\"0\"/></styleSheet>"},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        Entries entries;
        // Copies the plain package except for the one part. A part name that matches no entry
        // would leave the package plain, and the expectation of true below would then fail.
        for (const auto& entry : TextFormatBook(plain)) {
            if (entry.first != b.part)
                entries.push_back(entry);
            else if (!b.text.empty())
                entries.push_back({entry.first, b.text});
        }
        const std::string path = ScratchPath(".xlsx");
        WriteZip(path, entries);
        EXPECT_TRUE(MayHoldTextFormat(path));
    }

    // Attributes in single quotes and the part named through its relationship are read like any other.
    Entries quoted = TextFormatBook(plain);
    // The whole part is replaced, so the styles relationship is the only one left in it. The
    // expected false shows that the part was really found and read, since anything that cannot be
    // followed gives true.
    for (auto& [name, text] : quoted)
        if (name == "xl/_rels/workbook.xml.rels")
            text = "<Relationships xmlns='" + package_parts::kPackageRel + "'><Relationship Id='a' Type='" + kStylesType +
                   "' Target='styles.xml'/></Relationships>";
    const std::string path = ScratchPath(".xlsx");
    WriteZip(path, quoted);
    EXPECT_FALSE(MayHoldTextFormat(path));
}

// The same texts written into a workbook without a text format and into its twin whose styles
// hold one no cell uses (whose cells the office is asked about): the office reads the same values
// and kinds back from both after they are stored, texts as texts, numbers and dates as such.
TEST(PackageTextFormats, WritesWithoutTheQuestionStoreWhatTheyStoredWithIt)
{
    const TextFormatCase& plain = kWithoutTextFormat;
    TextFormatCase twin = plain;
    // Format 166 is declared but no xf refers to it, so the cells look the same as in the plain
    // book while the package may no longer be judged free of text formats. The indexes 0 to 5 keep
    // their meaning.
    twin.parts = {{"xl/styles.xml", StylesXml(kDateAndNumberFormats + "<numFmt numFmtId=\"166\" formatCode=\"@\"/>", "",
                                              kDateAndNumberXfs)}};
    // The same kind of text is stored according to its cell's format: "001" in the general B2
    // becomes the number 1, "12" in the date cell C2 becomes a day, and "'7" loses its apostrophe
    // and stays text. The second row is two values short, and G3 and H3 read back empty.
    const TextGrid written = {{"001", "12", "2024/4/8", "-3.5", "=A1", "'7", "abc"},
                              {"2025/1/2", "0012", "1,234", "", "12:30"}};
    // The cells' formats: general, date, custom date, custom number, number, time.
    const TextGrid read = {{"1.000000", "1900/01/11", "2024/04/08", "-3.500000", "=A1", "7", "abc"},
                           {"2025/01/02", "1900/01/11", "1,234", "", "12:30", "", ""}};
    // Pointers, because the checks below tell the two books apart by address. The twin's mayHold
    // is still the false it copied from the plain case and is not used.
    const TextFormatCase* const books[] = {&plain, &twin};
    for (const TextFormatCase* c : books) {
        SCOPED_TRACE(c == &plain ? "without a text format" : "with an unused text format");
        const std::string path = ScratchPath(".xlsx");
        WriteZip(path, TextFormatBook(*c));
        // Without this difference both books would take the same way through the write, and equal
        // results would show nothing.
        ASSERT_EQ(MayHoldTextFormat(path), c != &plain);
        {
            // The inner scope ends the writing object before another one opens the file, so the
            // values compared come from what Save stored and not from the open workbook.
            ExcelAccess excel;
            ASSERT_TRUE(excel.Open(path, ExcelAccess::Loading::ModelOnly));
            ASSERT_TRUE(excel.WriteValues("B2:H3", written));
            ASSERT_TRUE(excel.Save());
        }
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        EXPECT_EQ(excel.ReadValues("B2:H3"), read);
    }
}

// A workbook opened after one without a text format is asked about its cells again.
TEST(PackageTextFormats, TheNextWorkbookIsJudgedOnItsOwn)
{
    const std::string plain = ScratchPath(".xlsx");
    WriteZip(plain, TextFormatBook(kWithoutTextFormat));
    XlsxBook book;
    book.sheets.push_back(
        {"S", {{"A1", XlsxCell::Kind::TextFormatted, "x"}, {"B1", XlsxCell::Kind::TextFormatted, "y"}}});
    const std::string text = ScratchPath(".xlsx");
    WriteXlsx(text, book);
    // One object opens both workbooks, so a judgement kept from the first would show in the
    // second.
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(plain));
    ASSERT_TRUE(excel.WriteValues("B2:C2", {{"001", "2"}}));
    // B2 has the general format 0 and C2 the date format 1, so "001" becomes the number 1 and "2"
    // a day.
    EXPECT_EQ(excel.ReadValues("B2:C2"), (TextGrid{{"1.000000", "1900/01/01"}}));
    ASSERT_TRUE(excel.Open(text));
    // The same two texts as before, now into text-formatted cells, where they must stay as typed.
    // If the first workbook's answer still held, "001" would lose its zeros.
    ASSERT_TRUE(excel.WriteValues("A1:B1", {{"001", "2"}}));
    EXPECT_EQ(excel.ReadValues("A1:B1"), (TextGrid{{"001", "2"}}));
}

} // namespace
