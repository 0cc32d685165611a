#pragma once

// The range every date picker of the program accepts: the first and last day of the year plan.
// The plan publishes it whenever it is rebuilt; the picker controls subscribe and apply it to
// themselves, so the model never reaches a window. User-interface thread only.

#include "Date.h"

#include <functional>
#include <list>
#include <memory>

class DatePickerRange {
public:
    using Listener = std::function<void()>;

    // Ends the listening when it is destroyed or reset.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&&) noexcept;
        ~Subscription();
        void Reset();

    private:
        friend class DatePickerRange;
        std::weak_ptr<Listener> m_listener;
    };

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
    static std::list<std::shared_ptr<Listener>>& Listeners();
    static void Notify();
};
