#include "TemplateLayout.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

namespace {

// Cells the writers colour by adding to the present colour (or colour plainly over the template's
// look) start unfilled, so that the result is the colour the report means. Read from the stored
// package, since the office gives no fills through the writers' interface.
struct UnfilledCase {
    const char* file;
    int sheet; // from 1, in workbook order
    std::vector<const char*> cells;
};

const UnfilledCase kUnfilled[] = {
    // marks of the standard and chosen subjects, values and totals
    {"クラス教科集計表テンプレート.xlsx", 1, {"F2", "BM2", "F3", "BM3", "C5", "F5", "BM6", "E200", "BM200"}},
    // per-subject sums: corrections and week values of both blocks, first and last band
    {"月報テンプレート.xlsx", 2, {"C6", "D6", "U85", "Y6", "Z6", "AQ85", "D753", "AQ832"}},
    // teacher rows (alternate shading, plan colouring): names, lessons, the closing column
    {"先生週日課表テンプレート.xlsx", 1, {"A7", "B7", "BE7", "BF7", "A26", "B173", "BF173"}},
    {"先生週日課表テンプレート.xlsx", 2, {"A6", "B6", "BE6", "BF6", "A165", "BF165"}},
    // lessons of the timetable patterns (highlighted where week patterns differ)
    {"年間計画表テンプレート.xlsx", 3, {"C4", "C5", "CT5", "C337", "CT337"}},
};

TEST(TemplateLooks, CellsTheWritersColourStartUnfilled)
{
    for (const UnfilledCase& c : kUnfilled)
        for (const char* cell : c.cells)
            EXPECT_EQ(CellStyleOf(TemplatePath(c.file), c.sheet, cell).fillRgb, "") << c.file << " " << cell;
}

TEST(TemplateLooks, DaysOfTheYearlyPlanHaveADateFormat)
{
    // The writer types "2024/4/8"; the cell's format decides how the date shows.
    for (const char* cell : {"A3", "A200", "A400"})
        EXPECT_EQ(CellStyleOf(TemplatePath("年間計画表テンプレート.xlsx"), 1, cell).numberFormat, "m/d") << cell;
}

std::vector<ExcelCellRect> MergedAreas(const std::string& path, int sheet)
{
    std::vector<ExcelCellRect> areas;
    const std::string xml = SheetXml(path, sheet);
    for (size_t at = xml.find("<mergeCell "); at != std::string::npos; at = xml.find("<mergeCell ", at + 1))
        areas.push_back(ParseCellRange(AttributeOf(xml.substr(at, xml.find('>', at) - at + 1), "mergeCell", "ref").c_str()));
    return areas;
}

// A band of whole columns or rows a writer may delete: first and last, zero-based columns or
// one-based rows as ParseCellRange gives them.
struct Band {
    bool columns;
    int first;
    int last;
};

// A merged area either misses a band or lies within it; one across its edge would be cut.
bool Crosses(const ExcelCellRect& area, const Band& band)
{
    const int a = band.columns ? area.left : area.top;
    const int b = band.columns ? area.right : area.bottom;
    const bool overlaps = a <= band.last && b >= band.first;
    return overlaps && (a < band.first || b > band.last);
}

struct MergeCase {
    const char* file;
    int sheet;
    std::vector<Band> bands;
};

std::vector<Band> EachColumn(int first, int last)
{
    std::vector<Band> bands;
    for (int c = first; c <= last; ++c)
        bands.push_back({true, c, c});
    return bands;
}

std::vector<Band> EachRowRun(int first, int last, int height)
{
    std::vector<Band> bands;
    for (int r = first; r + height - 1 <= last; r += height)
        bands.push_back({false, r, r + height - 1});
    return bands;
}

std::vector<Band> Join(std::vector<Band> a, const std::vector<Band>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TemplateLooks, MergedAreasNeverCrossABandAWriterDeletes)
{
    const MergeCase cases[] = {
        // A/B week, custom and grade columns; day rows
        {"年間計画表テンプレート.xlsx", 1, Join(EachColumn(9, 81), EachRowRun(3, 400, 1))},
        // grade slots (heading pair and teacher pairs) and lesson columns
        {"年間計画表テンプレート.xlsx", 3, Join(EachColumn(2, 97), EachRowRun(2, 337, 2))},
        // A/B week, custom, grade and combined custom columns; whole days and single period rows
        {"月報テンプレート.xlsx", 1, Join(Join(EachColumn(4, 26), EachRowRun(5, 252, 8)), EachRowRun(5, 252, 1))},
        // the bands of 83 rows, from any band to the end
        {"月報テンプレート.xlsx", 2, EachRowRun(3, 915, 83)},
        {"週報テンプレート.xlsx", 1, Join(EachColumn(3, 25), EachRowRun(5, 60, 1))},
        // day and period columns; teacher and grade rows
        {"先生週日課表テンプレート.xlsx", 1, Join(EachColumn(1, 56), EachRowRun(6, 173, 1))},
        {"先生週日課表テンプレート.xlsx", 2, Join(EachColumn(1, 56), EachRowRun(6, 165, 1))},
        // weekend columns; period lines 7 and 8
        {"週案テンプレート.xlsx", 1, Join(EachColumn(12, 13), EachRowRun(44, 55, 6))},
        {"クラス時間割テンプレート.xlsx", 1, Join(EachColumn(6, 7), EachRowRun(12, 13, 1))},
        // subject columns; class row pairs
        {"クラス教科集計表テンプレート.xlsx", 1, Join(EachColumn(5, 64), EachRowRun(5, 200, 2))},
    };
    for (const MergeCase& c : cases)
        for (const ExcelCellRect& area : MergedAreas(TemplatePath(c.file), c.sheet))
            for (const Band& band : c.bands)
                EXPECT_FALSE(Crosses(area, band))
                    << c.file << " sheet " << c.sheet << ": " << CellAddress(area.left, area.top - 1) << ":"
                    << CellAddress(area.right, area.bottom - 1) << " crosses " << (band.columns ? "column" : "row")
                    << " band " << band.first << "-" << band.last;
}

} // namespace
