#include "PackageRows.h"

#include "PackageCells.h"
#include "PackageWorkbook.h"
#include "SheetCutXml.h"
#include "SheetSurvey.h"
#include "ZipEntries.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

namespace {

using package_xml::WorkbookLayout;

// What every sheet's removal looks at of the package as a whole, read once for all of them.
class PackageLook {
public:
    // surveyed: the worksheet parts already read whole, and whether each holds a formula.
    PackageLook(zip_t* archive, const WorkbookLayout& workbook, std::map<std::string, bool> surveyed)
        : m_archive(archive), m_workbook(workbook), m_surveyed(std::move(surveyed))
    {
    }

    // No part that may point into cells, and no formula in any worksheet but part.
    bool NothingPointsIn(const std::string& part)
    {
        if (!m_looked)
            Look();
        return m_sure && (m_withFormula.empty() || (m_withFormula.size() == 1 && *m_withFormula.begin() == part));
    }

private:
    void Look()
    {
        m_looked = true;
        if (m_workbook.externalReferences || m_workbook.pivotCaches)
            return;
        const std::optional<std::vector<std::string>> entries = zip_entries::Names(m_archive);
        if (!entries)
            return;
        for (const std::string& name : *entries)
            for (const char* pointing : {"calcChain", "pivot", "externalLink", "vbaProject", "drawings/", "charts/",
                                         "tables/", "queryTables/", "comments", "threadedComments", "slicer",
                                         "timeline", "connections", "macrosheets/", "dialogsheets/"})
                if (name.find(pointing) != std::string::npos)
                    return;
        for (const package_xml::WorkbookSheet& sheet : m_workbook.sheets) {
            if (sheet.part.empty())
                return;
            if (const auto surveyed = m_surveyed.find(sheet.part); surveyed != m_surveyed.end()) {
                if (surveyed->second)
                    m_withFormula.insert(sheet.part);
                continue;
            }
            // Kept for the block readings after the office loads the copy.
            const sheet_survey::Surveyed surveyed = sheet_survey::SurveyPart(m_archive, sheet.part, sheet_survey::Need::FormulaLook);
            package_xml::ThrowIfBroken(surveyed.reading, sheet.part, sheet.name);
            if (!surveyed.reading.Read() || surveyed.survey->formula)
                m_withFormula.insert(sheet.part);
        }
        m_sure = true;
    }

    zip_t* m_archive;
    const WorkbookLayout& m_workbook;
    std::map<std::string, bool> m_surveyed;
    bool m_looked = false;
    bool m_sure = false;
    std::set<std::string> m_withFormula;
};

// Nothing else in the package can refer to the sheet's cells: no formulas, no parts that point into
// cells, and names of the sheet only above row and left of column (as written; column is checked only
// when columns are removed).
bool NothingRefersToRemoved(PackageLook& look, const WorkbookLayout& workbook, int index, int row, std::optional<int> column)
{
    const package_xml::WorkbookSheet& sheet = workbook.sheets[static_cast<size_t>(index)];
    if (!look.NothingPointsIn(sheet.part))
        return false;
    for (const package_xml::WorkbookName& name : workbook.names) {
        std::string refers = name.formula;
        if (refers.find(sheet.name) == std::string::npos) {
            if (name.localSheet == index)
                return false;
            continue;
        }
        for (size_t at = refers.find(sheet.name); at != std::string::npos; at = refers.find(sheet.name, at))
            refers.erase(at, sheet.name.size());
        if (!sheet_cut::NumbersAbove(refers, row) || (column && !sheet_cut::ColumnsLeftOf(refers, *column)))
            return false;
    }
    return true;
}

// A sheet to cut, read whole for its block's texts and what could refer to its rows and columns.
struct SurveyedSheet {
    int index = -1;
    std::string part;
    std::shared_ptr<const sheet_survey::SheetSurvey> survey;
};

// The sheet's survey; nothing when it has no worksheet part or cannot be read for sure.
std::optional<SurveyedSheet> Survey(zip_t* archive, const WorkbookLayout& workbook, const SheetCuts& cuts)
{
    SurveyedSheet surveyed;
    surveyed.index = workbook.SheetIndex(cuts.sheet);
    if (surveyed.index < 0 || workbook.sheets[static_cast<size_t>(surveyed.index)].part.empty())
        return std::nullopt;
    surveyed.part = workbook.sheets[static_cast<size_t>(surveyed.index)].part;
    sheet_survey::Surveyed read = sheet_survey::SurveyPart(archive, surveyed.part, sheet_survey::Need::Whole);
    package_xml::ThrowIfBroken(read.reading, surveyed.part, cuts.sheet);
    if (!read.reading.Read())
        return std::nullopt;
    surveyed.survey = std::move(read.survey);
    return surveyed;
}

// A sheet's part once cut, and its cells there.
struct CutPart {
    std::string part;
    std::string xml;
    std::shared_ptr<const sheet_survey::SheetSurvey> survey;
};

// The sheet's XML without the planned rows in shorter (left empty when the plan picks none); false
// when its rows stay.
bool PlannedSheet(zip_t* archive, PackageLook& look, const WorkbookLayout& workbook, const SheetCuts& cuts,
                  SurveyedSheet& surveyed, CutPart& shorter)
{
    const sheet_survey::SheetSurvey& survey = *surveyed.survey;
    const ExcelCellRect& block = cuts.block;
    const std::optional<TextGrid> texts = survey.Texts(ExcelArea{block.left, block.top - 1, block.right, block.bottom - 1})
                                              .Grid(archive, workbook, cuts.sheet, surveyed.part);
    if (!texts)
        return false;
    const SheetCut cut = cuts.plan(*texts);
    const sheet_cut::Removed rows(cut.rows);
    const sheet_cut::Removed columns(cut.columns);
    if (rows.Empty() && columns.Empty())
        return true;
    // The sheet's own relationships may only be its printer settings.
    const std::optional<std::vector<package_xml::PartRelationship>> own = package_xml::ReadRelationships(
        archive, surveyed.part, workbook.sheets[static_cast<size_t>(surveyed.index)].rels);
    if (!own)
        return false;
    for (const package_xml::PartRelationship& rel : *own)
        if (!rel.external && !package_xml::EndsWith(rel.type, "/printerSettings"))
            return false;
    if (!sheet_cut::CutFollowed(survey, rows, columns) ||
        !NothingRefersToRemoved(look, workbook, surveyed.index, rows.First(),
                                columns.Empty() ? std::nullopt : std::optional<int>(columns.First())))
        return false;
    std::optional<std::string> cutSheet = sheet_cut::CutSheet(archive, surveyed.part, rows, columns);
    if (!cutSheet)
        return false;
    shorter = {surveyed.part, std::move(*cutSheet), sheet_cut::SurveyAfterCut(survey, rows, columns)};
    return true;
}

} // namespace

int IndexAfterRuns(int index, const std::vector<RowRun>& runs)
{
    if (index < 0)
        return -1;
    std::vector<RowRun> sorted = runs;
    std::sort(sorted.begin(), sorted.end(), [](const RowRun& a, const RowRun& b) { return a.first < b.first; });
    int below = 0;
    int covered = std::numeric_limits<int>::min();  // the end of the runs taken so far
    for (const RowRun& run : sorted) {
        const int first = std::max(run.first, covered);
        const int end = run.first + run.count;
        if (end <= first)
            continue;
        if (index >= first && index < end)
            return -1;
        if (first < index)
            below += std::min(end, index) - first;
        covered = end;
    }
    return index - below;
}

std::vector<bool> LeaveCutsOutOfPackage(const std::string& path, const std::vector<SheetCuts>& sheets)
{
    std::vector<bool> left(sheets.size(), false);
    int error = 0;
    zip_entries::Archive archive(zip_open(path.c_str(), 0, &error));
    if (!archive)
        return left;
    const std::optional<package_xml::WorkbookLayout> workbook = package_xml::ReadWorkbookLayout(archive.get());
    if (!workbook)
        return left;
    // Each sheet read once: its survey tells the others' removals whether it holds a formula.
    std::vector<std::optional<SurveyedSheet>> surveyed(sheets.size());
    std::map<std::string, bool> formulas;
    for (size_t i = 0; i < sheets.size(); ++i) {
        // A sheet named twice would have its second cut made from the first's original.
        surveyed[i] = Survey(archive.get(), *workbook, sheets[i]);
        if (surveyed[i] && !formulas.emplace(surveyed[i]->part, surveyed[i]->survey->formula).second)
            surveyed[i].reset();
    }
    PackageLook look(archive.get(), *workbook, formulas);
    std::map<size_t, CutPart> shorter; // by sheet
    for (size_t i = 0; i < sheets.size(); ++i) {
        CutPart cut;
        left[i] = surveyed[i] && PlannedSheet(archive.get(), look, *workbook, sheets[i], *surveyed[i], cut);
        if (left[i] && !cut.xml.empty())
            shorter[i] = std::move(cut);
    }
    // Only now: an entry replaced cannot be read again before the archive is written.
    std::vector<size_t> changed;
    for (auto& [i, sheet] : shorter) {
        if (zip_entries::Replace(archive.get(), sheet.part, sheet.xml, zip_entries::Packing::Stored))
            changed.push_back(i);
        else
            left[i] = false;
    }
    if (!changed.empty() && !zip_entries::Close(archive)) {
        for (const size_t i : changed)
            left[i] = false;
        return left;
    }
    // The block readings after the office loads the copy find the cut sheets' cells without reading them.
    for (const size_t i : changed)
        sheet_survey::KeepSurvey(std::move(shorter[i].xml), std::move(shorter[i].survey));
    return left;
}

std::vector<bool> LeaveRowsOutOfPackage(const std::string& path, const std::vector<SheetRows>& sheets)
{
    std::vector<SheetCuts> cuts;
    for (const SheetRows& rows : sheets)
        cuts.push_back({rows.sheet, rows.block, [plan = rows.plan](const TextGrid& texts) { return SheetCut{plan(texts), {}}; }});
    return LeaveCutsOutOfPackage(path, cuts);
}

bool LeaveRowsOutOfPackage(const std::string& path, const std::string& sheet, const ExcelCellRect& block,
                           const RowPlan& plan)
{
    return LeaveRowsOutOfPackage(path, {SheetRows{sheet, block, plan}}).front();
}
