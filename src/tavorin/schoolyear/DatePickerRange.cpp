#include "DatePickerRange.h"

#include <vector>

DatePickerRange::State& DatePickerRange::Range()
{
    static State state;
    return state;
}

std::list<std::shared_ptr<DatePickerRange::Listener>>& DatePickerRange::Listeners()
{
    static std::list<std::shared_ptr<Listener>> listeners;
    return listeners;
}

DatePickerRange::Subscription& DatePickerRange::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_listener = std::move(other.m_listener);
    }
    return *this;
}

DatePickerRange::Subscription::~Subscription()
{
    Reset();
}

void DatePickerRange::Subscription::Reset()
{
    if (auto listener = m_listener.lock())
        Listeners().remove(listener);
    m_listener.reset();
}

void DatePickerRange::SetRangeAll(Date::TimeValue minimum, Date::TimeValue maximum)
{
    State& range = Range();
    range.set = minimum <= maximum;
    range.minimum = range.set ? minimum : 0;
    range.maximum = range.set ? maximum : 0;
    Notify();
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
    Notify();
}

DatePickerRange::Subscription DatePickerRange::Subscribe(Listener listener)
{
    auto shared = std::make_shared<Listener>(std::move(listener));
    Listeners().push_back(shared);
    Subscription subscription;
    subscription.m_listener = shared;
    return subscription;
}

void DatePickerRange::Notify()
{
    // A listener may end its own or another's subscription while it runs.
    std::vector<std::weak_ptr<Listener>> snapshot(Listeners().begin(), Listeners().end());
    for (const auto& weak : snapshot) {
        if (auto listener = weak.lock())
            (*listener)();
    }
}
