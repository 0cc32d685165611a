#pragma once

#include "PackageRows.h"
#include "SheetSurvey.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The worksheet part of a sheet losing rows and columns before the office loads it: what the part holds
// that a cut depends on, and the part written anew without them.
namespace sheet_cut {

// Rows (or columns) removed, numbered as written (from 1).
class Removed {
public:
    explicit Removed(const std::vector<RowRun>& runs);
    bool Empty() const { return m_indexes.empty(); }
    // The first removed; past any sheet when none is.
    int First() const;
    // How many removed lie before one; -1 for a removed one itself.
    int Before(int index) const;
    // Where one that stays lies after the removal.
    int Moved(int index) const { return index - Before(index); }

private:
    std::vector<int> m_indexes; // sorted, each once
};

// Every number written in text lies above row (as written): a reference that cannot reach it.
bool NumbersAbove(std::string_view text, int row);
// Every column named in text (a run of capitals) lies left of column (from 1, as written), and nothing
// else in it is written in letters: a reference that cannot reach the column.
bool ColumnsLeftOf(std::string_view text, int column);

// Whether what the survey found lets the rows and then the columns go, as the office deleting them
// would move everything: nothing in the sheet reaches the rows or columns removed or lies beyond them.
bool CutFollowed(const sheet_survey::SheetSurvey& survey, const Removed& rows, const Removed& columns);

// The cells of a survey where the cut moves them, for the part CutSheet writes.
std::shared_ptr<const sheet_survey::SheetSurvey> SurveyAfterCut(const sheet_survey::SheetSurvey& survey, const Removed& rows,
                                                                const Removed& columns);

// The worksheet part with the rows gone and the rows below moved up, then the columns gone and the cells,
// column entries, merged cells and dimension right of them moved left; nothing when it cannot be read as
// it was surveyed.
std::optional<std::string> CutSheet(zip_t* archive, const std::string& part, const Removed& rows, const Removed& columns);

} // namespace sheet_cut
