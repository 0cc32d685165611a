#pragma once

#include "Date.h"
#include "TermInfo.h"

#include <vector>

// A span of days, both ends included.
struct DateRange {
    Date start;
    Date end;

    bool operator==(const DateRange& other) const { return start == other.start && end == other.end; }
};

// The date rules of the document: the year's bounds, the sum period types and the teacher-schedule
// range types, resolved against the terms. Every rule checks the term list before it reads it, so a
// type stored for an earlier document never reads past the terms of the current one.
namespace DocDateRules {

// Sum period types (the summary panes' span).
enum SumPeriodType {
    SUM_STORED = 0,
    SUM_TERM1 = 1,
    SUM_TERM2 = 2,
    SUM_TERM3 = 3,
    SUM_TERM1_2 = 4,
    SUM_TERM2_3 = 5,
    SUM_YEAR = 6,
    SUM_WEEK = 7,
    SUM_MONTH = 8,
};

// Teacher-schedule range types: the values behind the view's period choice.
enum RangeType {
    RANGE_WHOLE_YEAR = -1, // "全期間"
    RANGE_STORED = 0,      // "任意期間"
    RANGE_TERM1 = 1,
    RANGE_TERM2 = 2,
    RANGE_TERM1_2 = 3,
    RANGE_TERM3 = 4,
    RANGE_TERM2_3 = 6,
};

// Before the year's first day gives the first day, after its last day the last day.
Date ClampToYear(const Date& date, const DateRange& year);

// The span of a sum period type; false, with span left as it was, for a type whose terms are
// missing and for an unknown type. Type 0 keeps the span as it is.
bool SumPeriodSpan(int type, const std::vector<TermInfo>& terms, const Date& current, const DateRange& year,
                   DateRange& span);

// The sum period type that stands in for one whose terms are missing (the whole year).
int FallbackSumPeriodType(int type, int termCount);

// The range type, or the whole year when it needs a term the count does not give.
int CheckTermRangeType(int type, int termCount);

// The span of a range type; a type whose terms are missing, and any unknown type, gives the stored
// range.
DateRange RangeTypeSpan(int type, const std::vector<TermInfo>& terms, const DateRange& year, const DateRange& stored);

// Index of the term holding the date, searched from the last term; a term reaches back to the Monday
// of its first week. -1 when none holds it.
int FindTermIndex(const std::vector<TermInfo>& terms, const Date& date);

// Same length, and every term with the same number and days.
bool SameTerms(const std::vector<TermInfo>& a, const std::vector<TermInfo>& b);

} // namespace DocDateRules
