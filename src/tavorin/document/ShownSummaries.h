#pragma once

// The summaries as their panes set them up: the windows and the benches that measure what a user with the
// panes open waits for share this code, so neither counts over a period the program never uses.

#include "Date.h"

class CTavorinDoc;

// The counting period a pane gives the class or teacher summary it shows: the dates, and the whole year
// when the period chosen is the year. Setting the same whole-year option again would recount.
template <class Summary>
void ApplySumPeriod(Summary& sum, const Date& from, const Date& to, bool wholeYear)
{
    sum.SetDateRange(from, to);
    if (sum.IsWholeYear() != wholeYear)
        sum.SetWholeYear(wholeYear);
}

// Hands out the four summaries and sets them up as their panes do when they first show: the class and
// teacher summaries count over the document's sum period, the class summary with team teaching (the
// pane's default choice); the document links the corrections between them.
void SetUpShownSummaries(CTavorinDoc& doc);
