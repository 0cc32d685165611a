// bench-deps: tavorin_excel
// Times what a user waits for in an export: the office's start on a new profile (cold) and on
// the reused one (warm), the first report of a run whose office was started in the background
// when the export dialog opened (the target: within a warm start plus 1 s), and the phases of
// one report: loading a workbook, writing a block of 400 rows by 40 columns of mixed texts and
// numbers, storing it and reading it back.

#include "BenchTiming.h"
#include "ExcelAccess.h"
#include "ExcelAddress.h"
#include "OfficeSession.h"

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// libzip does not read a buffer source until the archive is closed, so the text, often a temporary
// string, is copied to a heap block first. The last argument of zip_source_buffer (1) hands that
// block to the library, which releases it with free(); it therefore has to come from malloc, and
// nothing here may free it after a successful add.
void AddEntry(zip_t* archive, const char* name, const std::string& text)
{
    // The spare byte keeps the request above zero for an empty text; only text.size() bytes are
    // copied and stored.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    zip_source_t* source = zip_source_buffer(archive, copy, text.size(), 1);
    if (source == nullptr || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        std::fprintf(stderr, "cannot add %s\n", name);
        std::exit(1);
    }
}

// An empty one-sheet workbook.
void WriteEmptyWorkbook(const std::string& path)
{
    // These two namespaces recur in several parts. The reader follows a chain: _rels/.rels leads
    // to xl/workbook.xml, whose sheet names rId1, and xl/_rels/workbook.xml.rels resolves rId1 to
    // worksheets/sheet1.xml. A changed path or id has to change at both ends, and in the content
    // types for a path.
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    int error = 0;
    // ZIP_TRUNCATE drops whatever an existing file holds, so the archive starts with no entries.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        std::exit(1);
    }
    AddEntry(archive, "[Content_Types].xml",
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
             "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>");
    AddEntry(archive, "_rels/.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    AddEntry(archive, "xl/workbook.xml",
             "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>"
             "<sheet name=\"Report\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    AddEntry(archive, "xl/_rels/workbook.xml.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "</Relationships>");
    AddEntry(archive, "xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + main + "\"><sheetData/></worksheet>");
    // The entries are compressed and written here, so a full disk or an unwritable folder shows up
    // at this call and not in AddEntry.
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// std::exit does not unwind the stack, so an ExcelAccess still open in a caller is not destroyed;
// the office is therefore shut down explicitly before the process ends.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    ShutdownOffice();
    std::exit(1);
}

// The first open of a run: the office's start and its first workbook.
double TimeFirstOpen(const std::string& workbook)
{
    const auto t = std::chrono::steady_clock::now();
    ExcelAccess excel;
    if (!excel.Open(workbook))
        Fail("the office did not start");
    // Taken before Close and ShutdownOffice, so the figure leaves out the office's stop. The
    // shutdown makes the next call start the office anew.
    const double ms = MillisecondsSince(t);
    excel.Close();
    ShutdownOffice();
    return ms;
}

// Columns cycle through four kinds of content. With 40 columns, row 10 begins "1年2組" (10 % 9 + 1),
// "401" (10 * 40 + 1), "'11-2" (10 % 12 + 1, then the column) and "10.500000". The leading
// apostrophe is the spreadsheet convention for text that could otherwise be taken for a date.
TextGrid ReportGrid(int rows, int columns)
{
    TextGrid grid(rows, TextRow(columns));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            switch (c % 4) {
            case 0: grid[r][c] = "1年" + std::to_string(r % 9 + 1) + "組"; break;
            case 1: grid[r][c] = std::to_string(r * columns + c); break;
            case 2: grid[r][c] = "'" + std::to_string(r % 12 + 1) + "-" + std::to_string(c); break;
            default: grid[r][c] = std::to_string(r) + ".500000"; break;
            }
        }
    }
    return grid;
}

// Shared by the grid and the ranges, which must agree in size. CellAddress takes the column first
// and counts from zero, so (39, 399) ends the range at AN400.
constexpr int kRows = 400;
constexpr int kColumns = 40;

// One report as a writer makes it: open the copied template, fill it, store it.
bool WriteReport(const std::string& workbook, const TextGrid& grid)
{
    ExcelAccess excel;
    return excel.Open(workbook) && excel.WriteValues("A1:" + CellAddress(kColumns - 1, kRows - 1), grid) &&
           excel.Save();
}

} // namespace

int main()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavorin-bench-excel";
    // A run that ends in Fail leaves this folder behind; clearing it first keeps an old profile
    // from turning a cold start into a warm one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string profile = (folder / "OfficeProfile").string();
    // Set before the first open, so that the starts below use the folder that the cold rounds
    // delete.
    SetOfficeProfileFolder(profile);
    const std::string warmUp = (folder / "start.xlsx").string();
    const std::string report = (folder / "report.xlsx").string();
    WriteEmptyWorkbook(warmUp);
    WriteEmptyWorkbook(report);
    const TextGrid grid = ReportGrid(kRows, kColumns);

    std::vector<double> cold, warm, firstReport;
    for (int i = 0; i < 3; ++i) {
        std::filesystem::remove_all(profile);
        cold.push_back(TimeFirstOpen(warmUp));
    }
    // These rounds reuse the profile left by the last cold start, so they have to follow the cold
    // loop and must not delete the folder.
    for (int i = 0; i < 5; ++i)
        warm.push_back(TimeFirstOpen(warmUp));
    for (int i = 0; i < 5; ++i) {
        // The dialog opens (background start) and the user starts the export at once: the worst case.
        const auto t = std::chrono::steady_clock::now();
        // The clock is already running, so the figure covers the rest of the office's start as
        // well as opening, filling and saving the report. The shutdown after the measurement gives
        // the next round a stopped office again.
        StartOfficeInBackground();
        if (!WriteReport(report, grid))
            Fail("the first report failed");
        firstReport.push_back(MillisecondsSince(t));
        ShutdownOffice();
    }

    // The phases of one report in a running office.
    {
        // An untimed open gets the office running, so that the load time below holds no start. The
        // braces end this access before the measured one is created.
        ExcelAccess start;
        if (!start.Open(warmUp))
            Fail("the office did not start");
    }
    ExcelAccess excel;
    auto t = std::chrono::steady_clock::now();
    const bool loaded = excel.Open(report);
    const double loadMs = MillisecondsSince(t);
    t = std::chrono::steady_clock::now();
    // Each phase runs only if the one before it succeeded. A skipped phase still gets a time near
    // zero, but the check after the cleanup stops the run before such a time is printed.
    const bool written = loaded && excel.WriteValues("A1:" + CellAddress(kColumns - 1, kRows - 1), grid);
    const double writeMs = MillisecondsSince(t);
    t = std::chrono::steady_clock::now();
    const bool stored = written && excel.Save();
    const double storeMs = MillisecondsSince(t);
    t = std::chrono::steady_clock::now();
    // Reading back counts as successful when 400 rows return; the cell texts are not compared.
    const bool read = stored && excel.ReadValues("A1:" + CellAddress(kColumns - 1, kRows - 1)).size() == kRows;
    const double readMs = MillisecondsSince(t);
    excel.Close();
    ShutdownOffice();
    // Removed before the result is checked, so a failed phase does not leave the folder behind.
    std::filesystem::remove_all(folder);
    if (!(loaded && written && stored && read))
        Fail("a phase of the report failed");

    const double coldMs = Median(cold), warmMs = Median(warm), firstMs = Median(firstReport);
    std::printf("office start, new profile (first open)       : %8.1f ms\n", coldMs);
    std::printf("office start, reused profile (first open)    : %8.1f ms\n", warmMs);
    // The target moves with the machine: a warm median of 2500 ms gives 3500 ms.
    std::printf("first report, office started in background   : %8.1f ms (target %.1f ms)\n", firstMs, warmMs + 1000);
    std::printf("load                                         : %8.1f ms\n", loadMs);
    std::printf("write %d x %d cells                         : %8.1f ms\n", kRows, kColumns, writeMs);
    std::printf("store                                        : %8.1f ms\n", storeMs);
    std::printf("read back                                    : %8.1f ms\n", readMs);
    std::printf("result: cold_start=%.0f warm_start=%.0f first_report=%.0f load=%.0f write=%.0f store=%.0f read=%.0f\n",
                coldMs, warmMs, firstMs, loadMs, writeMs, storeMs, readMs);
    return 0;
}
