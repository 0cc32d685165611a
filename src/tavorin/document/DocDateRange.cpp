/*
 * Resolves period types, given as numbers, to spans of days with the help of the term list, and
 * finds the term a date belongs to. The functions keep no state and work only on what they are
 * given. The spans of terms go through TermSpan, which writes its result only when the list is
 * long enough; the two functions that take a term count instead swap a type that needs more terms
 * for the whole year.
 */
#include "DocDateRange.h"

#include <chrono>

namespace DocDateRules {

namespace {

// Terms are numbered 1..3 here; false when the list does not hold them all.
bool TermSpan(const std::vector<TermInfo>& terms, unsigned first, unsigned last, DateRange& span)
{
    // The test for first below 1 keeps first - 1 from wrapping round, as both are unsigned. With 3
    // terms, 2 to 3 runs from the start of terms[1] to the end of terms[2].
    if (first < 1 || last < first || terms.size() < last)
        return false;
    span.start = terms[first - 1].GetStart();
    span.end = terms[last - 1].GetEnd();
    return true;
}

} // namespace

Date ClampToYear(const Date& date, const DateRange& year)
{
    if (date < year.start)
        return year.start;
    if (date > year.end)
        return year.end;
    return date;
}

bool SumPeriodSpan(int type, const std::vector<TermInfo>& terms, const Date& current, const DateRange& year,
                   DateRange& span)
{
    switch (type) {
    case SUM_STORED: return true;
    case SUM_TERM1: return TermSpan(terms, 1, 1, span);
    case SUM_TERM2: return TermSpan(terms, 2, 2, span);
    case SUM_TERM3: return TermSpan(terms, 3, 3, span);
    case SUM_TERM1_2: return TermSpan(terms, 1, 2, span);
    case SUM_TERM2_3: return TermSpan(terms, 2, 3, span);
    case SUM_YEAR: span = year; return true;
    case SUM_WEEK:
        // Monday plus six days, both ends included: a Wednesday the 10th gives the 8th to the
        // 14th. Neither week nor month is cut to the year, so both can reach beyond its bounds.
        span.start = current.GetMonday();
        span.end = span.start;
        span.end.AddTimeSpan(std::chrono::hours(24 * 6));
        return true;
    case SUM_MONTH:
        span.start = current;
        span.start.ToFirstOfMonth();
        span.end = current;
        span.end.ToLastOfMonth();
        return true;
    default: return false;
    }
}

int FallbackSumPeriodType(int type, int termCount)
{
    // Relies on the term types being numbered 1 to 5 without a gap. Type 4, terms 1 and 2, becomes
    // the whole year with one term and stays as it is with two.
    const bool missing = (termCount <= 0 && type >= SUM_TERM1 && type <= SUM_TERM2_3) ||
                         (termCount == 1 && type >= SUM_TERM2 && type <= SUM_TERM2_3) ||
                         (termCount == 2 && (type == SUM_TERM3 || type == SUM_TERM2_3));
    return missing ? SUM_YEAR : type;
}

int CheckTermRangeType(int type, int termCount)
{
    // These numbers differ from the sum period types: 3 is terms 1 and 2, and 4 is term 3, so the
    // needed count cannot be read off the order. Type 4 with two terms gives -1; an unknown type
    // such as 5 comes back unchanged.
    switch (type) {
    case RANGE_TERM1: return termCount >= 1 ? type : RANGE_WHOLE_YEAR;
    case RANGE_TERM2:
    case RANGE_TERM1_2: return termCount >= 2 ? type : RANGE_WHOLE_YEAR;
    case RANGE_TERM3:
    case RANGE_TERM2_3: return termCount >= 3 ? type : RANGE_WHOLE_YEAR;
    default: return type;
    }
}

DateRange RangeTypeSpan(int type, const std::vector<TermInfo>& terms, const DateRange& year, const DateRange& stored)
{
    DateRange span = stored;
    switch (type) {
    case RANGE_WHOLE_YEAR: return year;
    case RANGE_TERM1: return TermSpan(terms, 1, 1, span) ? span : stored;
    case RANGE_TERM2: return TermSpan(terms, 2, 2, span) ? span : stored;
    case RANGE_TERM3: return TermSpan(terms, 3, 3, span) ? span : stored;
    case RANGE_TERM1_2: return TermSpan(terms, 1, 2, span) ? span : stored;
    case RANGE_TERM2_3: return TermSpan(terms, 2, 3, span) ? span : stored;
    default: return stored;
    }
}

int FindTermIndex(const std::vector<TermInfo>& terms, const Date& date)
{
    // The order matters where terms meet within a week: if term 1 ends on Tuesday and term 2
    // starts on Wednesday, that Tuesday lies in both, and index 1 is returned. Testing before the
    // decrement lets the unsigned index end at 0 without wrapping.
    for (size_t i = terms.size(); i-- > 0;) {
        if (!(date < terms[i].GetStart().GetMonday()) && !(date > terms[i].GetEnd()))
            return static_cast<int>(i);
    }
    return -1;
}

bool SameTerms(const std::vector<TermInfo>& a, const std::vector<TermInfo>& b)
{
    // Has to come before the loop, which reads b at the indexes of a.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].GetNumber() != b[i].GetNumber() || !(a[i].GetStart() == b[i].GetStart()) ||
            !(a[i].GetEnd() == b[i].GetEnd()))
            return false;
    }
    return true;
}

} // namespace DocDateRules
