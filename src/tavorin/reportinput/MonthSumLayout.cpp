/*
 * Decides which pairs the summary sheet shows, formats their values and gives each a block and
 * slot. LayOutSumSheet takes the pairs in input order: Admitted filters by settings, one of the
 * two value functions fills the weeks and reports whether there is anything to show, and the rest
 * get a place. The block, slot and previous subject carry over from one placed pair to the next,
 * so the input order decides the gaps and block breaks. The template's revision chooses the form,
 * and with it the block shape and value rules.
 */
#include "MonthSumInput.h"

#include <algorithm>
#include <charconv>

namespace {

struct FormShape {
    int slots;
    int blocks;
};

FormShape ShapeOf(SumSheetForm form)
{
    return form == SumSheetForm::TwoRow ? FormShape{40, 20} : FormShape{100, 5};
}

// Both forms need a subject and the always-shown setting. The one-row form then asks only for a
// teacher; the two-row form follows the display switch for teacher with room, teacher alone or
// room alone, and refuses a pair with neither.
bool Admitted(const MonthSumInput& in, const SumPairInput& pair, SumSheetForm form)
{
    if (pair.subject < 0 || !pair.alwaysShown)
        return false;
    if (form == SumSheetForm::OneRow)
        return pair.hasTeacher;
    if (pair.hasTeacher)
        return pair.hasRoom ? in.showTeacherRoom : in.showTeacher;
    return pair.hasRoom && in.showRoom;
}

// Corrections are not looked at: zero counts with a correction of 3 are still zero here.
// OneRowValues differs, as it tests the corrected sums.
bool IsZero(const SumWeekCounts& c)
{
    for (int s = 0; s < 2; ++s)
        if (c.week[s] != 0 || c.term[s] != 0 || c.year[s] != 0)
            return false;
    return true;
}

// The shown value of a count by the display type: the count, the count with the correction, or the
// correction alone.
int Shown(int count, int correction, int displayType)
{
    switch (displayType) {
    case 0:
        return count;
    case 2:
        return correction;
    default:
        return count + correction;
    }
}

using WeekValues = std::array<std::array<SumValue, 3>, 2>;

// The weeks of a pair in the two-row form; false when every week is empty.
bool TwoRowValues(const MonthSumInput& in, const SumPairInput& pair, const std::vector<int>& headingCounts,
                  int block, std::vector<std::optional<WeekValues>>& out)
{
    const bool emphasis = (in.emphasisHigh || in.emphasisLow) && in.displayType != 2;
    // Marks are ranked separately for plain and corrected counts, so the kind must match what is
    // displayed. Type 2 shows corrections alone and gets no emphasis at all.
    const int orderKind = in.displayType != 0 ? 1 : 0;
    bool emptySoFar = true;
    out.assign(pair.weeks.size(), std::nullopt);
    for (size_t w = 0; w < pair.weeks.size(); ++w) {
        // A week without enough headings for this block, or without counts, stays an empty
        // optional and does not affect emptySoFar.
        if (w >= headingCounts.size() || headingCounts[w] < block || !pair.weeks[w])
            continue;
        const SumWeekCounts& c = *pair.weeks[w];
        // Once a week with a count is met this stays false. For weeks counting 0, 0, 3, 0 the
        // first two keep blank texts, while the last is written out, zeros included.
        emptySoFar = emptySoFar && IsZero(c);
        WeekValues values;
        if (!emptySoFar) {
            for (int s = 0; s < 2; ++s) {
                const int counts[3] = {c.week[s], c.term[s], c.year[s]};
                for (int m = 0; m < 3; ++m) {
                    SumValue& v = values[static_cast<size_t>(s)][static_cast<size_t>(m)];
                    // The set's one correction applies to all three measures. Counts 2, 10, 30
                    // with correction 1 give "3", "11", "31" for type 1 and "1", "1", "1" for type
                    // 2.
                    v.text = std::to_string(Shown(counts[m], c.correction[s], in.displayType));
                    if (!emphasis)
                        continue;
                    const int mark = c.order[static_cast<size_t>(m)][static_cast<size_t>(orderKind)][static_cast<size_t>(s)];
                    if (mark > 0 && in.emphasisHigh)
                        v.emphasis = 1;
                    else if (mark < 0 && in.emphasisLow)
                        v.emphasis = -1;
                }
            }
        }
        out[w] = values;
    }
    return !emptySoFar;
}

// Uses the actual set alone and adds the correction whatever the display type is. Row 1 and the
// emphasis keep their defaults. Counts of 0 with a correction of 2 make the pair shown; counts
// that the corrections cancel out in every week do not.
bool OneRowValues(const SumPairInput& pair, const std::vector<int>& headingCounts, int block,
                  std::vector<std::optional<WeekValues>>& out)
{
    bool any = false;
    out.assign(pair.weeks.size(), std::nullopt);
    for (size_t w = 0; w < pair.weeks.size(); ++w) {
        if (w >= headingCounts.size() || headingCounts[w] < block || !pair.weeks[w])
            continue;
        const SumWeekCounts& c = *pair.weeks[w];
        const int counts[3] = {c.week[0], c.term[0], c.year[0]};
        WeekValues values;
        for (int m = 0; m < 3; ++m) {
            const int value = counts[m] + c.correction[0];
            any = any || value != 0;
            values[0][static_cast<size_t>(m)].text = std::to_string(value);
        }
        out[w] = values;
    }
    return any;
}

} // namespace

SumSheetForm SumSheetFormOfRevision(const std::string& revisionText)
{
    long revision = 0;
    const char* first = revisionText.data();
    const char* last = first + revisionText.size();
    const auto [end, error] = std::from_chars(first, last, revision);
    // The whole text must be a number. "13" gives the two-row form; "12", "13a", " 13" and a
    // number too large for long give the one-row form.
    if (error != std::errc() || end != last)
        revision = 0;
    return revision > 12 ? SumSheetForm::TwoRow : SumSheetForm::OneRow;
}

SumSheetLayout LayOutSumSheet(const MonthSumInput& in, SumSheetForm form, const std::vector<int>& headingCounts)
{
    const FormShape shape = ShapeOf(form);
    SumSheetLayout layout;
    int block = 1;
    int slot = 0;  // none placed yet
    int previousSubject = -1;
    for (size_t i = 0; i < in.pairs.size(); ++i) {
        const SumPairInput& pair = in.pairs[i];
        if (!Admitted(in, pair, form))
            continue;
        PlacedSumPair placed;
        // Past the last block the values only tell whether the pair was to be shown.
        const int valuesBlock = std::min(block, shape.blocks);
        const bool shown = form == SumSheetForm::TwoRow
                               ? TwoRowValues(in, pair, headingCounts, valuesBlock, placed.weeks)
                               : OneRowValues(pair, headingCounts, valuesBlock, placed.weeks);
        // Show-all rescues an all-zero pair in the two-row form only, and its value texts then
        // stay blank.
        if (!shown && !(form == SumSheetForm::TwoRow && in.showAll))
            continue;
        // Once the last block has overflowed, block stays above the limit, so each later pair that
        // would be shown is listed by name and none is placed.
        if (block > shape.blocks) {
            layout.leftOut.push_back(pair.name);
            continue;
        }
        // A change of subject leaves one slot blank. With 40 slots, a new subject after slot 37
        // goes to 39, and after slot 39 to slot 1 of the next block. The same subject runs on
        // without a gap, also across a block break.
        int next = 1;
        if (slot > 0) {
            next = pair.subject == previousSubject ? slot + 1 : slot + 2;
            // No free slot is left at a block's end: the next subject starts the next block.
            if (pair.subject != previousSubject && slot + 1 == shape.slots)
                next = shape.slots + 1;
        }
        if (next > shape.slots) {
            ++block;
            next = 1;
        }
        if (block > shape.blocks) {
            layout.leftOut.push_back(pair.name);
            continue;
        }
        // Updated for placed pairs only, so a pair that is filtered out neither uses a slot nor
        // causes a gap.
        slot = next;
        previousSubject = pair.subject;
        placed.pair = i;
        placed.block = block;
        placed.slot = slot;
        if (form == SumSheetForm::TwoRow) {
            placed.currCorrection = std::to_string(pair.currOffset);
            placed.planCorrection = std::to_string(pair.planOffset);
        }
        layout.blocksStarted = block;
        layout.placed.push_back(std::move(placed));
    }
    return layout;
}
