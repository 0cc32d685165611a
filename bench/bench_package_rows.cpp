// bench-deps: tavorin_excel
// Rows left out of both sheets of the shipped weekly timetables template before the office loads it:
// one sheet at a time (the package opened, looked through and written once per sheet) against both in
// one pass, interleaved round by round on fresh copies; medians in milliseconds.
// Usage: bench_package_rows [template folder] [rounds]

#include "BenchTiming.h"
#include "PackageBenchPlans.h"

#include "PackageRows.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::vector<std::string> kSheets = {"先生週日課表", "クラス週日課表"};
const ExcelCellRect kBlock{0, 1, 77, 250}; // A1:BZ250

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path self = std::filesystem::absolute(argv[0]).parent_path();
    const std::string templates =
        argc > 1 ? argv[1] : (self / ".." / "stage" / "Setting" / "template").lexically_normal().string();
    const std::string source = templates + "/先生週日課表テンプレート.xlsx";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
    if (!std::filesystem::exists(source)) {
        std::fprintf(stderr, "no template %s\n", source.c_str());
        return 1;
    }
    const std::string copy =
        (std::filesystem::temp_directory_path() / ("tavorin-bench-package-rows-" + std::to_string(::getpid()) + ".xlsx"))
            .string();
    const auto fresh = [&] { std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing); };

    std::vector<double> apart;
    std::vector<double> together;
    bool allLeft = true;
    for (int r = 0; r < rounds; ++r) {
        fresh();
        apart.push_back(Millis([&] {
            for (const std::string& sheet : kSheets)
                allLeft = LeaveRowsOutOfPackage(copy, sheet, kBlock, LastTextRows) && allLeft;
        }));
        fresh();
        std::vector<SheetRows> sheets;
        for (const std::string& sheet : kSheets)
            sheets.push_back({sheet, kBlock, LastTextRows});
        together.push_back(Millis([&] {
            for (const bool left : LeaveRowsOutOfPackage(copy, sheets))
                allLeft = left && allLeft;
        }));
    }
    std::filesystem::remove(copy);
    if (!allLeft) {
        std::fprintf(stderr, "the rows did not leave both sheets\n");
        return 1;
    }
    std::printf("result: sheet_by_sheet_ms=%.2f one_pass_ms=%.2f\n", Median(apart), Median(together));
    return 0;
}
