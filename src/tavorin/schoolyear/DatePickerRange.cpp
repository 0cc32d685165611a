/*
 * Keeps one date range and one listener list for the whole process, both created on first use; a
 * change is stored before Notify runs, so a listener calling GetRange already sees the new state.
 */
#include "DatePickerRange.h"

#include <utility>

DatePickerRange::State& DatePickerRange::Range()
{
    static State state;
    return state;
}

ListenerList& DatePickerRange::Listeners()
{
    static ListenerList listeners;
    return listeners;
}

void DatePickerRange::SetRangeAll(Date::TimeValue minimum, Date::TimeValue maximum)
{
    State& range = Range();
    // Equal ends count as a set range.
    range.set = minimum <= maximum;
    range.minimum = range.set ? minimum : 0;
    range.maximum = range.set ? maximum : 0;
    Listeners().Notify();
}

bool DatePickerRange::GetRange(Date::TimeValue& minimum, Date::TimeValue& maximum)
{
    const State& range = Range();
    minimum = range.minimum;
    maximum = range.maximum;
    return range.set;
}

void DatePickerRange::Clear()
{
    Range() = State();
    Listeners().Notify();
}

DatePickerRange::Subscription DatePickerRange::Subscribe(Listener listener)
{
    return Listeners().Subscribe(std::move(listener));
}
