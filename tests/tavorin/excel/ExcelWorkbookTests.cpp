/*
 * Drives a real office process through ExcelAccess and checks what cells, files and trace show
 * afterwards. Most tests build a small .xlsx in the scratch folder, change it in an inner scope,
 * save, and reopen it with a second ExcelAccess, so that the final checks see the stored file and
 * not the state in memory. Some look straight into the zip parts for what reading cells cannot
 * show. The office process, its call time-out, its profile folder, the TMPDIR variable and the
 * trace switch are shared by the whole program, so a test that changes one of them puts it back
 * before its next normal open.
 */
#include "ExcelAccess.h"
#include "Log.h"
#include "OfficeSession.h"
#include "OfficeTestEnvironment.h"
#include "WorkbookPackage.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Kind = XlsxCell::Kind;

using Loading = ExcelAccess::Loading;
// Each way a workbook can be loaded; whatever a test asks of a loaded workbook holds for both.
const Loading kLoadings[] = {Loading::WithView, Loading::ModelOnly};

// Labels a failure with the loading in use, as the tests that loop over both loadings would
// otherwise report the same line twice.
const char* NameOf(Loading loading)
{
    return loading == Loading::WithView ? "with a view" : "model only";
}

// 2024/04/08 counted from 1899/12/30, the spreadsheet's day zero.
const char* const kApril8 = "45390";

// Writes a new file at each call and returns its path, so tests cannot disturb one another's
// workbook. C2 is left out on purpose of the first sheet's cells: reading A1:D2 then meets an
// empty cell between filled ones. Without a revision the book is written with none, which differs
// from an empty one.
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

// Traces into a fresh folder while it lives.
class TraceCapture {
public:
    TraceCapture() : m_folder(ScratchPath("-log"))
    {
        // The folder has to exist before the tracing starts, since the log file is created inside
        // it.
        std::filesystem::create_directories(m_folder);
        m_started = Log::StartTracing(m_folder);
    }
    // Runs also when a failed ASSERT leaves the test early, so tracing does not go on into the
    // next test. After Text() it switches off what is already off.
    ~TraceCapture() { Log::SetTrace(false); }
    // A copy would switch the tracing off at its own end while the first object still counts on
    // it.
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    bool Started() const { return m_started; }
    // Ends the tracing and gives what was written.
    std::string Text() const
    {
        // Tracing ends before the file is read, so steps made after this call leave nothing in the
        // text. Call it once the steps to be checked are done.
        Log::SetTrace(false);
        std::ifstream in(m_folder + "/TavorinKunlog.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::string m_folder;
    bool m_started = false;
};

// Gives fewer bytes than asked for when the file is shorter, and an empty string when it cannot be
// opened: the buffer is cut to the count really read.
std::string ReadFileHead(const std::string& path, size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

TEST(ExcelWorkbook, ReadsTheConversionTable)
{
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(MixedBook()));
    // Numbers come back with six decimals (12.5 as "12.500000"), texts without their outer blanks,
    // dates as padded year/month/day. The boolean in D1 and the unfilled C2 both read as empty
    // text.
    const TextGrid expected = {{"12.500000", "余白つき", "2024/04/08", ""}, {"3.000000", "$NENDO", "", "-0.250000"}};
    EXPECT_EQ(excel.ReadValues("A1:D2"), expected);
    // Dollar signs and small letters in an address make no difference: this is A1:B1.
    EXPECT_EQ(excel.ReadValues("$a$1:$b$1"), (TextGrid{{"12.500000", "余白つき"}}));
    EXPECT_EQ(excel.ReadValues("A1:A2"), (TextGrid{{"12.500000"}, {"3.000000"}}));
    // One cell is no block.
    EXPECT_TRUE(excel.ReadValues("B2").empty());
    EXPECT_TRUE(excel.ReadValues("B2:B2").empty());
    EXPECT_TRUE(excel.ReadValues("B2:").empty());
    EXPECT_TRUE(excel.ReadValues("").empty());
    EXPECT_TRUE(excel.Close());
    // Closing a second time, with nothing open any more, still answers yes.
    EXPECT_TRUE(excel.Close());
}

TEST(ExcelWorkbook, WritesTextsAsIfTypedAndKeepsThemAcrossSaving)
{
    const std::string path = MixedBook();
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        // The short second row must clear what stood in the rest of its cells.
        const TextGrid grid = {{"'1-1", "12", "2024/4/8", "=A2*2", " 3.000000 "}, {"short"}};
        EXPECT_TRUE(excel.WriteValues("A1:E2", grid));
        // The block is written within the address: one cell takes the grid's first text only.
        EXPECT_TRUE(excel.WriteValues("G1", {{"only", "not this"}, {"nor this"}}));
        // The prefix names the sheet to write to. The apostrophe keeps the leading zeros of 0012,
        // which would be lost in a number.
        EXPECT_TRUE(excel.WriteValues("一覧!A4:B4", {{"'0012", "令和6年度"}}));
        EXPECT_TRUE(excel.Save());
    }
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(path));
    // Column F and row 3 lie outside the three written addresses and stay empty; G1 holds "only"
    // while G2 is empty, so the larger grid did not spill over.
    const TextGrid expected = {{"1-1", "12.000000", "2024/04/08", "=A2*2", "3.000000", "", "only"},
                               {"short", "", "", "", "", "", ""},
                               {"", "", "", "", "", "", ""},
                               {"0012", "令和6年度", "", "", "", "", ""}};
    EXPECT_EQ(excel.ReadValues("A1:G4"), expected);
    // The stored format has no padding, yet the cell read as "2024/04/08" above: the text that
    // ReadValues gives does not follow the cell's own format.
    EXPECT_EQ(CellStyleOf(path, 1, "C1").numberFormat, "yyyy/m/d");
}

TEST(ExcelWorkbook, EveryLineEndIsStoredAsOneLineBreak)
{
    const std::string path = MixedBook();
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        // Covers the pair, the lone line feed, the lone carriage return and two pairs in a row.
        // The last must give two breaks: "e\r\n\r\nf" reads back as "e\n\nf", neither four breaks
        // nor one.
        EXPECT_TRUE(excel.WriteValues("A6:D6", {{"行1\r\n行2", "a\nb", "c\rd", "e\r\n\r\nf"}}));
        EXPECT_TRUE(excel.Save());
    }
    // A carriage return that reached the file would show in other programs as "_x000D_".
    const std::string stored = ReadZipEntry(path, "xl/sharedStrings.xml") + SheetXml(path, 1);
    // The texts searched are the shared strings and the sheet together, so it does not matter in
    // which of the two a text was stored. The three searches cover the escaped, the character
    // reference and the raw form of a carriage return.
    EXPECT_EQ(stored.find("_x000D_"), std::string::npos);
    EXPECT_EQ(stored.find("&#13;"), std::string::npos);
    EXPECT_EQ(stored.find('\r'), std::string::npos);
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(path));
    EXPECT_EQ(excel.ReadValues("A6:D6"), (TextGrid{{"行1\n行2", "a\nb", "c\nd", "e\n\nf"}}));
}

TEST(ExcelWorkbook, CellsFormattedAsTextKeepTypedNumbersAsText)
{
    // A block with a plain cell beside the text cells, and a block of text cells only.
    struct Case {
        const char* address;
        TextGrid written;
        TextGrid read;
    };
    // In the first case D1 is not among the text cells, so the same "001" stays "001" in A1 and
    // becomes 1.000000 in D1. The apostrophe of "'7" is dropped even in a text cell.
    const std::vector<Case> cases = {
        {"A1:D1", {{"001", "2024/4/8", "'7", "001"}}, {{"001", "2024/4/8", "7", "1.000000"}}},
        {"A1:C1", {{"002", "12", "2024/4/8"}}, {{"002", "12", "2024/4/8"}}},
    };
    for (const Case& c : cases) {
        // The book is built anew for each case, so the second does not start from cells that the
        // first has written.
        XlsxBook book;
        book.sheets.push_back({"S", {{"A1", Kind::TextFormatted, "x"}, {"B1", Kind::TextFormatted, "y"},
                                     {"C1", Kind::TextFormatted, "z"}}});
        const std::string path = ScratchPath(".xlsx");
        WriteXlsx(path, book);
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        EXPECT_TRUE(excel.WriteValues(c.address, c.written));
        EXPECT_EQ(excel.ReadValues(c.address), c.read) << c.address;
    }
}

TEST(ExcelWorkbook, DatesWrittenAnywhereGetADateFormat)
{
    const std::string path = MixedBook();
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        // Row 10 is empty in the fixture, so these cells bring no date format of their own as C1
        // does; the format must come from the writing.
        EXPECT_TRUE(excel.WriteValues("A10:B10", {{"2025/1/2", "2025/12/31"}}));
        EXPECT_TRUE(excel.Save());
    }
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(path));
    EXPECT_EQ(excel.ReadValues("A10:B10"), (TextGrid{{"2025/01/02", "2025/12/31"}}));
    // Only the presence of a format is checked. Without one the stored date would be a plain day
    // count in other programs.
    EXPECT_FALSE(CellStyleOf(path, 1, "A10").numberFormat.empty());
}

TEST(ExcelWorkbook, SheetsAreSelectedByNameOrPrefix)
{
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(MixedBook()));
    // Selecting goes by the exact sheet name, and addresses without a prefix refer to that sheet
    // from here on.
    EXPECT_TRUE(excel.SelectSheet("Second"));
    EXPECT_EQ(excel.ReadValues("A1:B1"), (TextGrid{{"second sheet", "7.000000"}}));
    EXPECT_EQ(excel.ReadValues("一覧!A2:B2"), (TextGrid{{"3.000000", "$NENDO"}}));
    EXPECT_EQ(excel.ReadValues("A2:B2"), (TextGrid{{"3.000000", "$NENDO"}})); // the prefix stays selected

    // A missing sheet leaves no current sheet until the next selection.
    EXPECT_FALSE(excel.SelectSheet("Missing"));
    EXPECT_TRUE(excel.ReadValues("A1:B1").empty());
    // A write without a current sheet is refused and does not fall back to the first sheet; the
    // reading after SelectFirstSheet() finds A1 still at 12.5.
    EXPECT_FALSE(excel.WriteValues("A1:B1", {{"x", "y"}}));
    EXPECT_TRUE(excel.ReadValues("Missing!A1:B1").empty());
    // An empty name selects nothing either; SelectFirstSheet() is what brings back a current sheet
    // without knowing a name.
    EXPECT_FALSE(excel.SelectSheet(""));
    EXPECT_TRUE(excel.SelectFirstSheet());
    EXPECT_EQ(excel.ReadValues("A1:A2"), (TextGrid{{"12.500000"}, {"3.000000"}}));

    EXPECT_FALSE(excel.DeleteSheet(""));
    EXPECT_FALSE(excel.DeleteSheet("Missing"));
    EXPECT_TRUE(excel.HasSheet("Second"));
    EXPECT_FALSE(excel.HasSheet("Missing"));
    EXPECT_TRUE(excel.DeleteSheet("Second"));
    EXPECT_FALSE(excel.HasSheet("Second"));
    EXPECT_FALSE(excel.SelectSheet("Second"));
    // This is the only sheet left after "Second" was deleted above, so the refusal comes from the
    // count and not from the name.
    EXPECT_FALSE(excel.DeleteSheet("一覧")); // a workbook keeps one sheet at least
}

TEST(ExcelWorkbook, OpenStartsOnTheActiveSheetAndSaveLeavesTheFirstActive)
{
    XlsxBook book;
    book.sheets.push_back({"First", {{"A1", Kind::Text, "first"}, {"B1", Kind::Text, "a"}}});
    book.sheets.push_back({"Second", {{"A1", Kind::Text, "second"}, {"B1", Kind::Text, "b"}}});
    // Counted from zero, so this is "Second", while SheetXml() below counts sheets from one.
    book.activeSheet = 1;
    for (const Loading loading : kLoadings) {
        SCOPED_TRACE(NameOf(loading));
        const std::string path = ScratchPath(".xlsx");
        // Written again for each loading, because the save in the loop moves the active sheet to
        // the first.
        WriteXlsx(path, book);
        {
            ExcelAccess excel;
            ASSERT_TRUE(excel.Open(path, loading));
            // No sheet was selected, so this shows where Open() itself starts. After the save the
            // same address gives the first sheet's cells.
            EXPECT_EQ(excel.ReadValues("A1:B1"), (TextGrid{{"second", "b"}}));
            EXPECT_TRUE(excel.Save());
        }
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path, loading));
        EXPECT_EQ(excel.ReadValues("A1:B1"), (TextGrid{{"first", "a"}}));
        EXPECT_EQ(AttributeOf(ReadZipEntry(path, "xl/workbook.xml"), "workbookView", "activeTab"), "0");
        const std::string first = SheetXml(path, 1);
        EXPECT_EQ(AttributeOf(first, "sheetView", "tabSelected"), "true");
        EXPECT_EQ(AttributeOf(first, "selection", "activeCell"), "A1");
        // The mark has to leave the second sheet as well: with two sheets marked, a spreadsheet
        // program treats them as a group and edits both at once.
        EXPECT_EQ(AttributeOf(SheetXml(path, 2), "sheetView", "tabSelected"), "false");
    }
}

// The same fill stores the same workbook whether the office had a view of it or not.
TEST(ExcelWorkbook, AWorkbookFilledWithoutAViewIsStoredAsWithOne)
{
    // Holds the path stored with a view at index 0 and the one stored without at index 1, in the
    // order of kLoadings.
    std::vector<std::string> stored;
    for (const Loading loading : kLoadings) {
        const std::string path = MixedBook("7");
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path, loading)) << NameOf(loading);
        EXPECT_TRUE(excel.WriteValues("A3:D6", {{"長い見出しの文字列で列幅が変わる", "2024/4/8", "'001", "=A1"},
                                                {"1", "2", "3", "4"},
                                                {"改行\nあり", "", "x"},
                                                {"5.5"}}));
        excel.SetFontBoldCells({{0, 3}, {1, 3}, {2, 4}});
        excel.SetInteriorColorCells({{1, 2}, {3, 3}}, 0x102030, true);
        EXPECT_TRUE(excel.SetBorderWeight("A3:B4", 4, 15));
        // Row 5 holds the third written row, the one with the line break. Deleting it moves "5.5"
        // up from row 6, so the fitting below works on the rows that remain.
        EXPECT_TRUE(excel.InvokeRows("5:5", "Delete"));
        EXPECT_TRUE(excel.DeleteColumns(2, 1));
        EXPECT_TRUE(excel.AutoFitColumns(0, 3));
        EXPECT_TRUE(excel.AutoFitRows(0, 6));
        EXPECT_TRUE(excel.SelectSheet("Second"));
        EXPECT_TRUE(excel.WriteValues("A2:B2", {{"added", "8"}}));
        EXPECT_TRUE(excel.Save());
        EXPECT_TRUE(excel.Close());
        stored.push_back(path);
    }
    // Only these parts are compared, byte for byte; the rest of the package may differ.
    for (const char* part : {"[Content_Types].xml", "xl/workbook.xml", "xl/styles.xml", "xl/sharedStrings.xml",
                             "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
        // Two empty results would compare equal and prove nothing, so the part must first have
        // content.
        EXPECT_FALSE(ReadZipEntry(stored[0], part).empty()) << part;
        EXPECT_EQ(ReadZipEntry(stored[1], part), ReadZipEntry(stored[0], part)) << part;
    }
}

TEST(ExcelWorkbook, SavingKeepsTheRevision)
{
    // Once with a revision and once without; a missing one is expected to read as empty text and
    // to stay missing after saving.
    for (const std::optional<std::string>& revision : {std::optional<std::string>("12"), std::optional<std::string>()}) {
        const std::string path = MixedBook(revision);
        const std::string expected = revision.value_or("");
        // Checks the fixture first, so that a wrong revision after the save cannot come from the
        // file as it was made.
        EXPECT_EQ(ReadWorkbookRevision(path), expected);
        {
            ExcelAccess excel;
            ASSERT_TRUE(excel.Open(path));
            EXPECT_EQ(excel.GetRevisionText(), expected);
            EXPECT_TRUE(excel.WriteValues("A5:B5", {{"changed", "1"}}));
            EXPECT_TRUE(excel.Save());
            EXPECT_TRUE(excel.Save()); // each store counts in the office
        }
        // Two saves were made, yet "12" is still "12", not "13" or "14".
        EXPECT_EQ(ReadWorkbookRevision(path), expected);
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        EXPECT_EQ(excel.GetRevisionText(), expected);
        EXPECT_EQ(excel.ReadValues("A5:B5"), (TextGrid{{"changed", "1.000000"}}));
    }
}

TEST(ExcelWorkbook, TwoWorkbooksShareTheOffice)
{
    const std::string first = MixedBook();
    const std::string second = MixedBook();
    ExcelAccess a, b;
    ASSERT_TRUE(a.Open(first));
    ASSERT_TRUE(b.Open(second));
    EXPECT_TRUE(a.WriteValues("A1:A2", {{"from a"}, {"1"}}));
    EXPECT_TRUE(b.WriteValues("A1:A2", {{"from b"}, {"2"}}));
    // Read after both have written to the same address: b's texts must not have reached a's
    // workbook.
    EXPECT_EQ(a.ReadValues("A1:A2"), (TextGrid{{"from a"}, {"1.000000"}}));
    EXPECT_TRUE(a.Close());
    // Closing a must leave the shared office running, since b still holds a workbook in it.
    EXPECT_EQ(b.ReadValues("A1:A2"), (TextGrid{{"from b"}, {"2.000000"}}));
}

TEST(ExcelWorkbook, BadFilesAndAddressesFailWithoutHarm)
{
    // One object goes through all the failures, so each failed open has to leave it fit for the
    // next one.
    ExcelAccess excel;
    const std::string corrupt = ScratchPath(".xlsx");
    WriteTextFile(corrupt, "PK\x03\x04 this zip ends here");
    const std::string truncated = ScratchPath(".xlsx");
    // The first 300 bytes of a real workbook: the zip's directory stands at the end of the file
    // and is cut off, though the beginning is genuine.
    WriteTextFile(truncated, ReadFileHead(MixedBook(), 300));
    const std::string image = ScratchPath(".png");
    // The length 16 is given because the header contains zero bytes, at the first of which a plain
    // literal would end.
    WriteTextFile(image, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(64, '\x01'));
    for (const Loading loading : kLoadings) {
        SCOPED_TRACE(NameOf(loading));
        EXPECT_FALSE(excel.Open(ScratchFolder() + "/missing.xlsx", loading));
        EXPECT_FALSE(excel.Open(ScratchFolder(), loading));
        EXPECT_FALSE(excel.Open(corrupt, loading));
        EXPECT_FALSE(excel.Open(truncated, loading));
        EXPECT_FALSE(excel.Open(image, loading));
    }

    // Nothing open: every operation answers no.
    EXPECT_TRUE(excel.ReadValues("A1:B2").empty());
    EXPECT_FALSE(excel.WriteValues("A1:B2", {{"x"}}));
    EXPECT_FALSE(excel.Save());
    EXPECT_FALSE(excel.SelectFirstSheet());
    EXPECT_FALSE(excel.SetFontBold("A1"));
    EXPECT_TRUE(excel.Close());

    // The office is still fine for the next workbook.
    ASSERT_TRUE(excel.Open(MixedBook()));
    // Half addresses, a row 0 where rows count from 1, a wrong separator, and columns past the
    // end: XFD is column 16384, the last one of an .xlsx sheet, and XFE the next.
    for (const char* bad : {"A1:B", "B:2", "A0:B1", "ZZZZ1:A1", "A1;B2", "XFE1:XFE2"}) {
        EXPECT_TRUE(excel.ReadValues(bad).empty()) << bad;
        EXPECT_FALSE(excel.WriteValues(bad, {{"x", "y"}})) << bad;
    }
    EXPECT_FALSE(excel.InvokeColumns("A:B", "Explode"));
    // The refused writes carried "x" and "y"; the old values show that none of them landed in
    // A1:B1.
    EXPECT_EQ(excel.ReadValues("A1:B1"), (TextGrid{{"12.500000", "余白つき"}}));
}

TEST(ExcelWorkbook, AKilledOfficeFailsTheJobAndTheNextOpenStartsANewOne)
{
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(MixedBook()));
    const int pid = OfficeProcessId();
    // Must stop the test here: kill() with process id 0 would signal the test's own process group.
    ASSERT_NE(pid, 0);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // The signal only asks for the end. Waiting makes sure that the calls below meet an office
    // that is gone and not one still ending.
    ASSERT_TRUE(WaitUntilGone(pid));

    // Started after the kill, so the trace holds only what the calls on the dead office wrote.
    const TraceCapture log;
    ASSERT_TRUE(log.Started());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(excel.ReadValues("A1:B2").empty());
    EXPECT_FALSE(excel.WriteValues("A1:B2", {{"x"}}));
    EXPECT_FALSE(excel.Save());
    // Closing succeeds although the office is dead, as there is nothing left to close.
    EXPECT_TRUE(excel.Close());
    // At once: for the dead office, not after a call's time-out (a bound only against a hang).
    EXPECT_LT(std::chrono::steady_clock::now() - start, GetOfficeCallTimeout());
    const std::string trace = log.Text();
    EXPECT_NE(trace.find("[ReadValues: the office that held the workbook has ended]"), std::string::npos) << trace;
    // This text belongs to the time-out; finding it would mean that the death was noticed only by
    // waiting.
    EXPECT_EQ(trace.find("did not answer"), std::string::npos) << trace;

    ASSERT_TRUE(excel.Open(MixedBook()));
    EXPECT_NE(OfficeProcessId(), pid);
    EXPECT_EQ(excel.ReadValues("A1:A2"), (TextGrid{{"12.500000"}, {"3.000000"}}));
}

TEST(ExcelWorkbook, AHangingOfficeIsEndedByTheWatchdog)
{
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(MixedBook()));
    const int pid = OfficeProcessId();
    ASSERT_NE(pid, 0);
    // Kept to be put back below, as the setting outlasts this test.
    const auto timeout = GetOfficeCallTimeout();
    SetOfficeCallTimeout(std::chrono::milliseconds(1500));
    // A stopped process still exists but answers nothing, so unlike a killed one it can only be
    // noticed by the time-out.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);

    const TraceCapture log;
    ASSERT_TRUE(log.Started());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(excel.ReadValues("A1:B2").empty());
    const auto waited = std::chrono::steady_clock::now() - start;
    // A little below the 1500 ms set above, leaving 100 ms for differences between the clocks'
    // start points.
    EXPECT_GE(waited, std::chrono::milliseconds(1400));
    // Ended by the watchdog; the bound is only against a hang.
    const std::string trace = log.Text();
    EXPECT_NE(trace.find("did not answer within 1500 ms and was ended"), std::string::npos) << trace;
    EXPECT_LT(waited, std::chrono::minutes(2));
    EXPECT_TRUE(WaitUntilGone(pid));

    // The next open starts a new office. Under the short bound a loaded machine could take longer
    // than it for loading the workbook alone.
    SetOfficeCallTimeout(timeout);
    ASSERT_TRUE(excel.Open(MixedBook()));
    EXPECT_EQ(excel.ReadValues("A1:A2"), (TextGrid{{"12.500000"}, {"3.000000"}}));
}

} // namespace

namespace {

TEST(ExcelWorkbook, PathsWithBlanksSignsAndJapaneseNames)
{
    // In a URL "#" starts a fragment, "?" a query and "%" an escape, and blanks and Japanese
    // letters have to be escaped. A path put into one unchanged would name another file.
    const std::string folder = ScratchPath("-報告 #1 100%");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/年間 集計?.xlsx";
    // MixedBook() chooses its own plain file name, so the book is copied to the difficult one.
    std::filesystem::copy_file(MixedBook("3"), path);
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        EXPECT_TRUE(excel.WriteValues("A1:A2", {{"stored"}, {"2"}}));
        EXPECT_TRUE(excel.Save());
    }
    EXPECT_EQ(ReadWorkbookRevision(path), "3");
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(path));
    EXPECT_EQ(excel.ReadValues("A1:A2"), (TextGrid{{"stored"}, {"2.000000"}}));
}

TEST(ExcelWorkbook, AFailureIsTracedWithTheOfficesMessage)
{
    const TraceCapture log;
    ASSERT_TRUE(log.Started());
    {
        // Two kinds of failure: the office itself refuses the first, while the second already
        // fails at parsing the address. Both must leave their reason in the trace.
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(MixedBook()));
        EXPECT_FALSE(excel.DeleteSheet("Missing"));
        EXPECT_TRUE(excel.ReadValues("A1:B").empty());
    }
    const std::string trace = log.Text();
    // The type-17 template with the office's exception (type and message) appended.
    EXPECT_NE(trace.find("errtype(  17) : Innernal Err.hr=80004005[DeleteSheet: "
                         "com.sun.star.container.NoSuchElementException"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("[ReadValues: the address \"A1:B\" does not parse]"), std::string::npos) << trace;
}

} // namespace

namespace {

TEST(ExcelWorkbook, AWorkbookLockedByAnotherUserReadsButIsNotChanged)
{
    const std::string path = MixedBook();
    const std::filesystem::path file(path);
    // LibreOffice's lock file stands beside the document and is named after it: "book.xlsx" is
    // locked by ".~lock.book.xlsx#".
    const std::string lock = (file.parent_path() / (".~lock." + file.filename().string() + "#")).string();
    WriteTextFile(lock, "Other User,other,otherhost,12.12.2026 10:00,file:///home/other/.config/libreoffice/4;");
    // The time is compared after each loading, so even a save that stored the same content would
    // be noticed.
    const auto before = std::filesystem::last_write_time(file);
    for (const Loading loading : kLoadings) {
        SCOPED_TRACE(NameOf(loading));
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path, loading));
        EXPECT_EQ(excel.ReadValues("A1:A2"), (TextGrid{{"12.500000"}, {"3.000000"}}));
        EXPECT_FALSE(excel.WriteValues("A1:A2", {{"x"}, {"y"}}));
        // Opening and reading work in spite of the lock; changing and saving must answer no and
        // not pretend to have worked.
        EXPECT_FALSE(excel.Save());
        EXPECT_TRUE(excel.Close());
        EXPECT_EQ(std::filesystem::last_write_time(file), before);
        EXPECT_TRUE(std::filesystem::exists(lock)); // the other user's lock stays
    }
}

} // namespace

namespace {

TEST(ExcelWorkbook, AnOfficeThatCannotStartFailsTheOpen)
{
    // A running office would serve the open without any start, and the failure wanted here would
    // not occur.
    ShutdownOffice();
    const char* tmp = std::getenv("TMPDIR");
    // A copy, because the setenv() below may invalidate the text that getenv() pointed to.
    // Afterwards the pointer only tells whether the variable was set at all.
    const std::string saved = tmp != nullptr ? tmp : "";
    // No folder for the office's profile, neither the reused one (below a file) nor a temporary
    // one: the start fails before any process is made.
    const std::string file = ScratchPath(".file");
    WriteTextFile(file, "not a folder");
    SetOfficeProfileFolder(file + "/OfficeProfile");
    const TraceCapture log;
    ASSERT_TRUE(log.Started());
    setenv("TMPDIR", (ScratchFolder() + "/no such folder").c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    ExcelAccess excel;
    // The result is kept and checked only after TMPDIR and the profile folder are restored, so a
    // failure here cannot leave later tests without an office.
    const bool opened = excel.Open(MixedBook());
    const auto waited = std::chrono::steady_clock::now() - start;
    if (tmp != nullptr)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    SetOfficeProfileFolder(TestOfficeProfileFolder());
    const std::string trace = log.Text();
    EXPECT_FALSE(opened);
    // At once, for want of a profile folder, not after the start's own bound of a minute (a bound only
    // against a hang).
    EXPECT_NE(trace.find("cannot create the office profile folder"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("did not answer"), std::string::npos) << trace;
    EXPECT_LT(waited, std::chrono::minutes(1));
    // 0 stands for no office process, so the failed start has left none behind.
    EXPECT_EQ(OfficeProcessId(), 0);
    EXPECT_TRUE(excel.ReadValues("A1:B2").empty());

    // The same object opens normally once the folders are back: the failed start is not
    // remembered.
    ASSERT_TRUE(excel.Open(MixedBook()));
    EXPECT_NE(OfficeProcessId(), 0);
}

} // namespace

namespace {

// The binary format, made from a hand-written .xlsx by a converting run of the office itself.
std::string XlsFrom(const std::string& xlsx)
{
    const std::string out = ScratchFolder() + "/converted";
    // The run has a profile folder of its own, because LibreOffice hands a request to an instance
    // already running on the same profile. "timeout" ends a hanging run after 120 seconds with a
    // non-zero status, which gives an empty string below.
    const std::string command = "timeout 120 " TAVORIN_TEST_SOFFICE " --headless --norestore "
                                "-env:UserInstallation=file://" + ScratchFolder() + "/convert-profile "
                                "--convert-to xls --outdir '" + out + "' '" + xlsx + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::string();
    const std::filesystem::path converted =
        std::filesystem::path(out) / std::filesystem::path(xlsx).filename().replace_extension(".xls");
    // The file is looked for even after a good exit status; without it the caller gets an empty
    // string.
    return std::filesystem::exists(converted) ? converted.string() : std::string();
}

TEST(ExcelWorkbook, BinaryWorkbooksAreStoredInTheirOwnFormat)
{
    XlsxBook book;
    book.revision = "12";
    book.sheets.push_back({"First", {{"A1", Kind::Text, "first"}, {"B1", Kind::Number, "2"}}});
    book.sheets.push_back({"Second", {{"A1", Kind::Text, "second"}}});
    book.activeSheet = 1;
    const std::string xlsx = ScratchPath(".xlsx");
    WriteXlsx(xlsx, book);
    const std::string converted = XlsFrom(xlsx);
    ASSERT_FALSE(converted.empty());
    for (const Loading loading : kLoadings) {
        SCOPED_TRACE(NameOf(loading));
        const std::string path = ScratchPath(".xls");
        // Each loading changes its own copy, so one conversion serves both.
        std::filesystem::copy_file(converted, path);
        {
            ExcelAccess excel;
            ASSERT_TRUE(excel.Open(path, loading));
            EXPECT_EQ(excel.GetRevisionText(), ""); // only packages carry one
            // The prefix is needed as the book opens on "Second". "Second" is then selected again,
            // so that the unprefixed reading after the reopening shows that saving made the first
            // sheet active.
            EXPECT_TRUE(excel.WriteValues("First!A2:B2", {{"added", "2024/4/8"}}));
            EXPECT_TRUE(excel.SelectSheet("Second"));
            EXPECT_TRUE(excel.Save());
        }
        // A package stored under the .xls name would begin with "PK" instead.
        EXPECT_EQ(ReadFileHead(path, 4), "\xD0\xCF\x11\xE0");
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path, loading));
        EXPECT_EQ(excel.ReadValues("A1:B2"), (TextGrid{{"first", "2.000000"}, {"added", "2024/04/08"}}));
    }
}

} // namespace
