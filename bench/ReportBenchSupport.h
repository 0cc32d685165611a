#pragma once

// What the report benchmarks share: the template folder they write from, whether a workbook was
// written, and the median of their per-workbook times.

#include "BenchTiming.h"
#include "ReportResult.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace report_bench {

// The folder given on the command line, else the staged templates beside the program; empty (with a
// message) when the template the benchmark starts from is not there.
inline std::string TemplateFolder(int argc, char** argv, const std::string& probe)
{
    const std::filesystem::path self = std::filesystem::absolute(argv[0]).parent_path();
    const std::string templates =
        argc > 1 ? argv[1] : (self / ".." / "stage" / "Setting" / "template").lexically_normal().string();
    if (!std::filesystem::exists(templates + "/" + probe)) {
        std::fprintf(stderr, "no templates in %s\n", templates.c_str());
        return std::string();
    }
    return templates;
}

inline bool Written(const ReportResult& result)
{
    if (result.status != ReportStatus::Written)
        std::fprintf(stderr, "not written: %s\n", result.path.c_str());
    return result.status == ReportStatus::Written;
}

} // namespace report_bench
