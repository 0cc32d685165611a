#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The ends of one ranking kept while values come and go: the lowest and the highest value taking
// part, how many sit at each and how many in all. The rule marks the lowest -1 and, when a third value
// lies between, the highest 1; so while a change leaves the ends' shape, only the places whose values
// changed can change their marks.
namespace rank_ends {

struct Ends {
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t atLow = 0;
    std::int32_t atHigh = 0;
    std::int32_t all = 0;
};

template <class Ends>
void AddValue(Ends& e, int v)
{
    if (e.all == 0) {
        e.low = e.high = v;
        e.atLow = e.atHigh = 0;
    }
    if (v < e.low) {
        e.low = v;
        e.atLow = 0;
    }
    if (v > e.high) {
        e.high = v;
        e.atHigh = 0;
    }
    e.atLow += v == e.low ? 1 : 0;
    e.atHigh += v == e.high ? 1 : 0;
    ++e.all;
}

// False when the ends are no longer known: the last value at one of them left.
template <class Ends>
bool RemoveValue(Ends& e, int v)
{
    if (e.all <= 0)
        return false;
    --e.all;
    e.atLow -= v == e.low ? 1 : 0;
    e.atHigh -= v == e.high ? 1 : 0;
    if (e.all == 0) {
        e = Ends();
        return true;
    }
    // Everything left sits at the other end.
    if (e.atLow == 0 && e.atHigh == e.all) {
        e.low = e.high;
        e.atLow = e.all;
    } else if (e.atHigh == 0 && e.atLow == e.all) {
        e.high = e.low;
        e.atHigh = e.all;
    }
    return e.atLow > 0 && e.atHigh > 0;
}

// A third value lies strictly between the ends.
template <class Ends>
bool HasThird(const Ends& e)
{
    return e.low != e.high && e.all > e.atLow + e.atHigh;
}

template <class Ends>
std::int8_t MarkOf(const Ends& e, int v)
{
    if (e.low == e.high)
        return 0;
    if (v == e.low)
        return -1;
    return HasThird(e) && v == e.high ? 1 : 0;
}

// Whether two ends give every value the same mark.
template <class Ends>
bool SameShape(const Ends& a, const Ends& b)
{
    if (a.all == 0 || b.all == 0)
        return a.all == b.all;
    return a.low == b.low && a.high == b.high && HasThird(a) == HasThird(b);
}

// Follows one group's kept ends through changes of count of its places, the j-th of which was
// wasOf(j) and is isOf(j) (0 takes no part). Where the marks of the changed places alone follow (the
// ends keep their shape, or every place taking part is among them), sets those with setMark(j, mark),
// keeps the new ends and returns true; otherwise leaves the ends as they were for the group to be
// ranked whole.
template <class Ends, class WasOf, class IsOf, class SetMark>
bool FollowChanges(Ends& kept, size_t count, WasOf wasOf, IsOf isOf, SetMark setMark)
{
    Ends span = kept;
    size_t takingPart = 0;
    for (size_t j = 0; j < count; ++j) {
        const int was = wasOf(j);
        const int is = isOf(j);
        takingPart += is != 0 ? 1 : 0;
        if (was == is)
            continue;
        // Added first, so that a value moving out past its end keeps the end known.
        if (is != 0)
            AddValue(span, is);
        if (was != 0 && !RemoveValue(span, was))
            return false;
    }
    if (!SameShape(kept, span) && takingPart != static_cast<size_t>(span.all))
        return false;
    kept = span;
    for (size_t j = 0; j < count; ++j) {
        const int v = isOf(j);
        setMark(j, v != 0 ? MarkOf(span, v) : 0);
    }
    return true;
}

// Follows the kept ends of the groups of some changed places, byGroup holding (group, place) pairs
// sorted: each group's places together through FollowChanges (wasOf, isOf and setMark taking a
// place), rankWhole(group) where its marks do not follow.
template <class Ends, class WasOf, class IsOf, class SetMark, class RankWhole>
void FollowGroups(std::vector<Ends>& ends, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& byGroup,
                  WasOf wasOf, IsOf isOf, SetMark setMark, RankWhole rankWhole)
{
    for (size_t k = 0; k < byGroup.size();) {
        const size_t g = byGroup[k].first;
        size_t next = k;
        while (next < byGroup.size() && byGroup[next].first == g)
            ++next;
        auto place = [&](size_t j) { return byGroup[k + j].second; };
        if (!FollowChanges(
                ends[g], next - k, [&](size_t j) { return wasOf(place(j)); }, [&](size_t j) { return isOf(place(j)); },
                [&](size_t j, int mark) { setMark(place(j), mark); }))
            rankWhole(g);
        k = next;
    }
}

} // namespace rank_ends
