#pragma once

#include "CellBase2.h"

#include <string>
#include <utility>
#include <vector>

class CTavorinDoc;

namespace DocRules {

// Where the lessons a period column carries go when it is put on a column of the current main matrix
// (a held column put back, or a copied column pasted): each to the row of its own teacher, whatever
// teachers were added, deleted or reordered since. A lesson that has no such row (its teacher is no
// longer listed, it names none, or another lesson of the column names the same teacher) cannot go; the
// rest go without it only when the user says so.
struct HeldColumnReturn {
    // Row of the main matrix and the lesson that goes there, naming the listed items it stands for; and
    // for each, the index of the lesson it is among those the column carries.
    std::vector<std::pair<int, CellPtr>> rows;
    std::vector<size_t> carried;
    // One line per lesson that cannot go: the lesson and why.
    std::vector<std::string> reasons;
    // Those lessons (and the unlisted ones below), in the column's order: a held column put back leaves
    // them held.
    CellVector left;
    // One line per lesson whose class and subject both left the list: it shows nothing and does not go
    // (it keeps their names, and shows when they are listed again). Its lesson is in left too.
    std::vector<std::string> unlisted;

    bool AllGo() const { return reasons.empty() && unlisted.empty(); }
    // Also when the column carries no lesson that shows: put on a column, it would change nothing seen.
    bool NoneGoes() const { return rows.empty(); }
    // Whether nothing may go: none can, or the column is held and carries a lesson that shows nothing,
    // which the holding place (which keeps no nameless lesson) could not keep once the column left it.
    bool Refused(bool held) const { return NoneGoes() || (held && !unlisted.empty()); }
    // held: the column is held (it is put back), otherwise a copy (it is pasted).
    // When Refused: the column, each lesson that cannot go with why, and what to do.
    std::string Refusal(const std::string& column, bool held) const;
    // When some cannot: the same, and whether the rest go without them (yes; a held column's stay held)
    // or nothing is done (no).
    std::string Question(const std::string& column, bool held) const;

private:
    // The lessons that cannot go, under why.
    std::string Unplaced(bool held) const;
};

HeldColumnReturn ReturnOfHeldColumn(CTavorinDoc& doc, CellBase2& column);

// Several texts shown as one, a blank line between each two.
std::string Paragraphs(const std::vector<std::string>& texts);

// The name of the item a lesson was given in the slot (0 teacher, 1 class, 2 subject), also when that
// item has left the list since (CellWeakRef::GivenName); empty when it names none.
std::string GivenName(const CellBase2& lesson, unsigned slot);

} // namespace DocRules
