// bench-deps: tavorin_excel
// Times the phases of a report: starting the office, loading a workbook, writing a block of
// 400 rows by 40 columns of mixed texts and numbers, and storing it.

#include "ExcelAccess.h"
#include "ExcelAddress.h"
#include "OfficeSession.h"

#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void AddEntry(zip_t* archive, const char* name, const std::string& text)
{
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
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    int error = 0;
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
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavorin-bench-excel";
    std::filesystem::create_directories(folder);
    const std::string warmUp = (folder / "start.xlsx").string();
    const std::string report = (folder / "report.xlsx").string();
    WriteEmptyWorkbook(warmUp);
    WriteEmptyWorkbook(report);

    constexpr int kRows = 400;
    constexpr int kColumns = 40;
    TextGrid grid(kRows, TextRow(kColumns));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            switch (c % 4) {
            case 0: grid[r][c] = "1年" + std::to_string(r % 9 + 1) + "組"; break;
            case 1: grid[r][c] = std::to_string(r * kColumns + c); break;
            case 2: grid[r][c] = "'" + std::to_string(r % 12 + 1) + "-" + std::to_string(c); break;
            default: grid[r][c] = std::to_string(r) + ".500000"; break;
            }
        }
    }
    const std::string block = "A1:" + CellAddress(kColumns - 1, kRows - 1);

    auto t = std::chrono::steady_clock::now();
    {
        ExcelAccess start;
        if (!start.Open(warmUp)) {
            std::fprintf(stderr, "the office did not start\n");
            return 1;
        }
    }
    const double startMs = MillisecondsSince(t);

    ExcelAccess excel;
    t = std::chrono::steady_clock::now();
    const bool loaded = excel.Open(report);
    const double loadMs = MillisecondsSince(t);

    t = std::chrono::steady_clock::now();
    const bool written = loaded && excel.WriteValues(block, grid);
    const double writeMs = MillisecondsSince(t);

    t = std::chrono::steady_clock::now();
    const bool stored = written && excel.Save();
    const double storeMs = MillisecondsSince(t);

    t = std::chrono::steady_clock::now();
    const bool read = stored && excel.ReadValues(block).size() == kRows;
    const double readMs = MillisecondsSince(t);
    excel.Close();

    std::printf("office start (first open of an empty workbook): %8.1f ms\n", startMs);
    std::printf("load                                          : %8.1f ms\n", loadMs);
    std::printf("write %d x %d cells                          : %8.1f ms\n", kRows, kColumns, writeMs);
    std::printf("store                                         : %8.1f ms\n", storeMs);
    std::printf("read back                                     : %8.1f ms\n", readMs);
    ShutdownOffice();
    std::filesystem::remove_all(folder);
    return loaded && written && stored && read ? 0 : 1;
}
