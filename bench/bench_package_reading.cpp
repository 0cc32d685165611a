// bench-deps: tavorin_excel
// What the report writers do to a staged copy of the shipped templates before and while the office has
// it, without the office: the yearly plan's unused timetable sheets left out, the day rows of the yearly
// plan and the monthly report left out, the weekly timetables' rows cut, every block read from the copy,
// and the template's package checked before it is staged. Each step on a fresh copy, as if it were the first to read the copy's parts; then each report's
// steps in the order of its export (the template's package checked, the staged copy's parts changed, its
// sheets checked before the office loads it, its blocks read), on one copy, as the first export of a run
// makes them and as a later one of the same template does. Medians in milliseconds (thread time beside
// wall time).
// Usage: bench_package_reading [template folder] [rounds] [step]
// With a step (a part of its name, say "main block") only the steps it names are timed.

#include "BenchTiming.h"
#include "PackageBenchPlans.h"

#include "PackageCells.h"
#include "PackageDamage.h"
#include "PackageRows.h"
#include "PackageSheets.h"
#include "SheetSurvey.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Step {
    std::string name;
    const char* book;
    std::function<bool(const std::string& copy)> work;
    // Whether the sheets read by the rounds before are forgotten: every round reads as the first.
    bool cold = true;
};

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path self = std::filesystem::absolute(argv[0]).parent_path();
    const std::string templates =
        argc > 1 ? argv[1] : (self / ".." / "stage" / "Setting" / "template").lexically_normal().string();
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
    const std::string only = argc > 3 ? argv[3] : "";
    const std::string copy =
        (std::filesystem::temp_directory_path() / ("tavorin-bench-package-reading-" + std::to_string(::getpid()) + ".xlsx"))
            .string();
    const auto read = [](const std::string& sheet, const std::string& block) {
        return [sheet, block](const std::string& path) { return ReadStoredTexts(path, sheet, block).has_value(); };
    };
    const auto cut = [](const std::string& sheet, const ExcelCellRect& block) {
        return [sheet, block](const std::string& path) { return LeaveRowsOutOfPackage(path, sheet, block, LastTextRows); };
    };
    const char* const year = "年間計画表テンプレート.xlsx";
    const char* const month = "月報テンプレート.xlsx";
    const char* const tables = "先生週日課表テンプレート.xlsx";
    // The template's package checked before it is staged.
    const auto damage = [](const std::string& path) {
        ThrowIfPackageDamaged(path);
        return true;
    };
    std::vector<Step> steps = {
        {"year: sheets left out", year, [](const std::string& path) { return RemoveSheetsFromPackage(path, {"時間割3", "時間割2"}); }},
        {"year: day rows left out", year, cut("年間計画表", {0, 1, 82, 400})},
        {"year: main block read", year, read("年間計画表", "A1:CZ420")},
        {"year: summary block read", year, read("集計表", "A1:I100")},
        {"year: timetable block read", year, read("時間割", "A1:CZ338")},
        {"month: day rows left out", month, cut("月報", {0, 1, 27, 300})},
        {"month: sums block read", month, read("個別集計表", "A1:AX850")},
        {"tables: both sheets' rows cut", tables,
         [](const std::string& path) {
             const ExcelCellRect block{0, 1, 77, 250};
             std::vector<SheetRows> sheets;
             for (const char* sheet : {"先生週日課表", "クラス週日課表"})
                 sheets.push_back({sheet, block, LastTextRows});
             bool all = true;
             for (const bool left : LeaveRowsOutOfPackage(path, sheets))
                 all = all && left;
             return all;
         }},
        {"tables: teachers' block read", tables, read("先生週日課表", "A1:BZ250")},
        {"year: template checked", year, damage},
        {"month: template checked", month, damage},
        {"tables: template checked", tables, damage},
    };
    // Each report's package steps as its export makes them.
    const auto sequence = [](std::vector<std::function<bool(const std::string&)>> parts) {
        return [parts](const std::string& path) {
            for (const auto& part : parts)
                if (!part(path))
                    return false;
            return true;
        };
    };
    // Every sheet checked before the office loads the staged copy.
    const auto broken = [](const std::string& path) {
        ThrowIfSheetsBroken(path);
        return true;
    };
    const std::vector<std::pair<std::string, Step>> reports = {
        {"year", {"", year, sequence({damage, steps[0].work, broken, steps[3].work, steps[4].work, steps[2].work})}},
        {"month", {"", month, sequence({damage, steps[5].work, broken, steps[6].work, read("月報", "A1:AA300")})}},
        {"tables", {"", tables, sequence({damage, steps[7].work, broken, steps[8].work, read("クラス週日課表", "A1:BZ250")})}},
    };
    for (const auto& [report, sequenced] : reports)
        for (const bool cold : {true, false}) {
            Step whole = sequenced;
            whole.name = std::string(report) + (cold ? ": export, first of a run" : ": export, a later one");
            whole.cold = cold;
            steps.push_back(whole);
        }
    double total = 0;
    for (const Step& step : steps) {
        if (step.name.find(only) == std::string::npos)
            continue;
        std::vector<double> wall;
        std::vector<double> thread;
        for (int r = 0; r < rounds; ++r) {
            std::filesystem::copy_file(templates + "/" + step.book, copy, std::filesystem::copy_options::overwrite_existing);
            if (step.cold)
                sheet_survey::ForgetSurveys();
            bool done = false;
            const double before = ThreadMillis();
            wall.push_back(Millis([&] { done = step.work(copy); }));
            thread.push_back(ThreadMillis() - before);
            if (!done) {
                std::fprintf(stderr, "%s: not done\n", step.name.c_str());
                return 1;
            }
        }
        std::printf("%-36s %7.2f ms (thread %7.2f ms)\n", step.name.c_str(), Median(wall), Median(thread));
        if (step.name.find("export") == std::string::npos)
            total += Median(thread);
    }
    std::printf("result: package_steps_thread_ms=%.1f\n", total);
    std::filesystem::remove(copy);
    return 0;
}
