#pragma once

// The range every date picker of the program accepts: the first and last day of the year plan.
// The plan publishes it whenever it is rebuilt; the picker controls subscribe and apply it to
// themselves, so the model never reaches a window. User-interface thread only.

#include "Date.h"
#include "ListenerList.h"

class DatePickerRange {
public:
    using Listener = ListenerList::Listener;
    using Subscription = ListenerList::Subscription;

    // Stores the range and tells every listener. A minimum later than the maximum clears it.
    static void SetRangeAll(Date::TimeValue minimum, Date::TimeValue maximum);
    // False when no range is set (the pickers take any date).
    static bool GetRange(Date::TimeValue& minimum, Date::TimeValue& maximum);
    static void Clear();
    static Subscription Subscribe(Listener listener);

private:
    struct State {
        bool set = false;
        Date::TimeValue minimum = 0;
        Date::TimeValue maximum = 0;
    };
    static State& Range();
    static ListenerList& Listeners();
};
