#pragma once

#include "ExcelAccess.h"
#include "OfficeTestEnvironment.h"
#include "ReportFill.h"
#include "ReportSchool.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The shipped template of a report, and the report tests' fixture workbooks.
inline std::string ShippedTemplate(const std::string& name)
{
    return std::string(TAVORIN_TEMPLATE_DIR) + "/" + name;
}
inline std::string TemplateFixture(const std::string& name)
{
    return std::string(TAVORIN_TEMPLATE_FIXTURE_DIR) + "/" + name;
}

// A fresh output folder of the test program.
inline std::string OutputFolder(const std::string& name)
{
    const std::string folder = ScratchPath("-" + name);
    return folder;
}

// The sheets of a written workbook read back as texts from A1, as the import would read them.
class WrittenBook {
public:
    // sheets: name to the area read ("A1:CZ420").
    WrittenBook(const std::string& path, const std::map<std::string, std::string>& sheets)
    {
        ExcelAccess excel;
        if (!excel.Open(path)) {
            ADD_FAILURE() << "cannot open " << path;
            return;
        }
        for (const auto& [sheet, area] : sheets)
            if (excel.SelectSheet(sheet))
                m_sheets[sheet] = excel.ReadValues(area);
    }

    bool Has(const std::string& sheet) const { return m_sheets.count(sheet) != 0; }

    // The text of a cell ("B3"); empty outside what was read.
    std::string At(const std::string& sheet, const std::string& address) const
    {
        const auto it = m_sheets.find(sheet);
        if (it == m_sheets.end())
            return "<no sheet>";
        const ExcelCellRect r = ParseCellRange(address.c_str());
        const TextGrid& grid = it->second;
        const size_t row = static_cast<size_t>(r.top - 1);
        if (row >= grid.size() || static_cast<size_t>(r.left) >= grid[row].size())
            return {};
        return grid[row][static_cast<size_t>(r.left)];
    }

    // The texts read of a sheet; none for a sheet not read.
    TextGrid Values(const std::string& sheet) const
    {
        const auto it = m_sheets.find(sheet);
        return it == m_sheets.end() ? TextGrid() : it->second;
    }

    // Every cell that still holds a "$" marker; the writers leave none.
    std::vector<std::string> Markers(const std::string& sheet) const
    {
        std::vector<std::string> found;
        const auto it = m_sheets.find(sheet);
        if (it == m_sheets.end())
            return found;
        for (size_t r = 0; r < it->second.size(); ++r)
            for (size_t c = 0; c < it->second[r].size(); ++c)
                if (it->second[r][c].find("$") != std::string::npos)
                    found.push_back(CellAddress(static_cast<int>(c), static_cast<int>(r)) + " " + it->second[r][c]);
        return found;
    }

    // The last row holding any text, from 1; 0 for an empty sheet.
    int LastRow(const std::string& sheet) const
    {
        const auto it = m_sheets.find(sheet);
        if (it == m_sheets.end())
            return 0;
        for (size_t r = it->second.size(); r > 0; --r)
            for (const std::string& text : it->second[r - 1])
                if (!text.empty())
                    return static_cast<int>(r);
        return 0;
    }

    // The last column holding any text, as letters.
    std::string LastColumn(const std::string& sheet) const
    {
        const auto it = m_sheets.find(sheet);
        int last = -1;
        if (it != m_sheets.end())
            for (const TextRow& row : it->second)
                for (size_t c = 0; c < row.size(); ++c)
                    if (!row[c].empty())
                        last = std::max(last, static_cast<int>(c));
        return last < 0 ? "" : ColumnLetters(last);
    }

private:
    std::map<std::string, TextGrid> m_sheets;
};

// The names of the files in a folder, sorted.
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The active sheet of a written workbook as the office's own converter reads it (CSV, UTF-8, quoted
// texts), so that what a report wrote is checked by other code than ours; empty when it failed.
inline std::string ConvertedCsv(const std::string& workbook)
{
    const std::string out = ScratchPath("-csv");
    const std::string command = "timeout 180 soffice --headless --norestore -env:UserInstallation=file://" + out +
                                "-profile --convert-to csv:\"Text - txt - csv (StarCalc)\":44,34,76 --outdir '" +
                                out + "' '" + workbook + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::string();
    std::ifstream in(std::filesystem::path(out) / std::filesystem::path(workbook).filename().replace_extension(".csv"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program's exception a call raised; empty when none.
template <class Work>
std::string ExceptionOf(Work work, int* errType = nullptr)
{
    try {
        work();
    } catch (const ThrowException& e) {
        if (errType != nullptr)
            *errType = e.GetErrType();
        return e.GetMessage();
    }
    return {};
}
