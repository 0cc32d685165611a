#pragma once

// Callbacks that want to hear of one kind of change, each registered for as long as its
// Subscription lives. User-interface thread only.

#include <functional>
#include <list>
#include <memory>

class ListenerList {
public:
    using Listener = std::function<void()>;

    // Ends the listening when it is destroyed or reset. It may outlive its list: once the list is
    // gone the listener is too, and there is nothing left to remove.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&&) noexcept;
        ~Subscription();
        void Reset();

    private:
        friend class ListenerList;
        ListenerList* m_list = nullptr;
        std::weak_ptr<Listener> m_listener;
    };

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    Subscription Subscribe(Listener listener);
    // Calls every listener. One may subscribe or unsubscribe others while it runs: the call goes
    // over a snapshot and skips the ones that left meanwhile.
    void Notify();

private:
    std::list<std::shared_ptr<Listener>> m_listeners;
};
