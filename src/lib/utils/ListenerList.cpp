/*
 * Ties each callback's life to its Subscription: the list holds the lasting strong reference, the
 * Subscription a weak one with which it takes the callback off the list.
 */
#include "ListenerList.h"

#include <vector>

ListenerList::Subscription& ListenerList::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // The old listener has to leave its list first: once m_listener is overwritten, nothing
        // could remove it.
        Reset();
        m_list = other.m_list;
        m_listener = std::move(other.m_listener);
        other.m_list = nullptr;
    }
    return *this;
}

ListenerList::Subscription::~Subscription()
{
    Reset();
}

void ListenerList::Subscription::Reset()
{
    // The list owns the only strong reference: a listener still alive means its list is too.
    if (auto listener = m_listener.lock())
        m_list->m_listeners.remove(listener);
    m_listener.reset();
    m_list = nullptr;
}

ListenerList::Subscription ListenerList::Subscribe(Listener listener)
{
    auto shared = std::make_shared<Listener>(std::move(listener));
    m_listeners.push_back(shared);
    Subscription subscription;
    subscription.m_list = this;
    subscription.m_listener = shared;
    return subscription;
}

void ListenerList::Notify()
{
    std::vector<std::weak_ptr<Listener>> snapshot(m_listeners.begin(), m_listeners.end());
    for (const auto& weak : snapshot) {
        // The lock keeps the callback alive while it runs, even if it ends its own subscription.
        if (auto listener = weak.lock())
            (*listener)();
    }
}
