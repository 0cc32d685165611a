#pragma once

#include <algorithm>
#include <vector>

// Observer template shared by every sender of the model and the screen.
//
// S is the sending class and derives from EventSenderT<S, R>; R is its receiver interface and derives
// from EventSenderT<S, R>::EventReceiver. Both sides keep the registration, so either may be destroyed
// first without leaving a dangling pointer on the other side.
//
// Dispatch runs over a snapshot of the receivers taken when it begins and calls them in registration
// order. A receiver removed (or destroyed) while a dispatch runs is skipped; one added during it is not
// called by that dispatch. When the sender itself is destroyed from inside a dispatch, the dispatch stops.
template <class S, class R>
class EventSenderT {
public:
    class EventReceiver {
    public:
        EventReceiver() = default;
        EventReceiver(const EventReceiver&) : EventReceiver() {}
        EventReceiver& operator=(const EventReceiver&) { return *this; }

        virtual ~EventReceiver()
        {
            // Copy first: each removal edits m_senders.
            const std::vector<EventSenderT*> senders = m_senders;
            for (EventSenderT* s : senders)
                s->RemoveReceiverBase(this);
            m_senders.clear();
        }

        virtual bool TestSender(S* /*sender*/) { return false; }
        virtual void OnAddSender(S* /*sender*/) {}
        virtual void OnSenderHook(S* /*sender*/) {}

        void AddSender(EventSenderT* sender) { m_senders.push_back(sender); }
        void RemoveSender(EventSenderT* sender)
        {
            auto it = std::find(m_senders.begin(), m_senders.end(), sender);
            if (it != m_senders.end())
                m_senders.erase(it);
        }
        const std::vector<EventSenderT*>& GetSenders() const { return m_senders; }

    private:
        std::vector<EventSenderT*> m_senders;
    };

    EventSenderT() = default;
    // A copied sender starts without receivers: registrations belong to one object.
    EventSenderT(const EventSenderT&) : EventSenderT() {}
    EventSenderT& operator=(const EventSenderT&) { return *this; }

    virtual ~EventSenderT()
    {
        for (DispatchFrame* f = m_dispatch; f; f = f->outer)
            f->senderGone = true;
        RemoveAllReceivers();
    }

    void AddReceiver(R* receiver) { AddReceiverBefore(receiver, nullptr); }

    // As AddReceiver, but called just before next (at the end when next is not registered): a receiver made
    // after others takes the turn it would have had had it been made before them.
    void AddReceiverBefore(R* receiver, const R* next)
    {
        if (!receiver)
            return;
        EventReceiver* r = receiver;
        RemoveReceiverBase(r);
        const EventReceiver* n = next;
        m_receivers.insert(n ? std::find(m_receivers.begin(), m_receivers.end(), n) : m_receivers.end(), r);
        r->AddSender(this);
        receiver->OnAddSender(static_cast<S*>(this));
    }

    void RemoveReceiver(R* receiver)
    {
        if (receiver)
            RemoveReceiverBase(receiver);
    }

    void RemoveAllReceivers()
    {
        std::vector<EventReceiver*> receivers;
        receivers.swap(m_receivers);
        for (EventReceiver* r : receivers)
            r->RemoveSender(this);
    }

    // Answers whether the state changed.
    bool SetMute(bool mute)
    {
        if (m_muted == mute)
            return false;
        m_muted = mute;
        return true;
    }
    bool IsMuted() const { return m_muted; }

    bool IsReceiver(const R* receiver) const
    {
        const EventReceiver* r = receiver;
        return std::find(m_receivers.begin(), m_receivers.end(), r) != m_receivers.end();
    }
    size_t GetReceiverCount() const { return m_receivers.size(); }
    std::vector<R*> GetReceivers() const
    {
        std::vector<R*> out;
        out.reserve(m_receivers.size());
        for (EventReceiver* r : m_receivers)
            out.push_back(static_cast<R*>(r));
        return out;
    }

    // Calls fn on every receiver. Arguments are passed as lvalues to each, never moved.
    template <class... P, class... A>
    void Send(void (R::*fn)(P...), A&&... args)
    {
        ForEachReceiver([&](R* r) { (r->*fn)(args...); });
    }

    // Asks the receivers in order; the first answer that differs from the default wins.
    template <class T, class... P, class D, class... A>
    T Query(T (R::*fn)(P...), const D& defaultAnswer, A&&... args)
    {
        const T def = defaultAnswer;
        if (m_muted)
            return def;
        Dispatch dispatch(*this);
        for (EventReceiver* r : dispatch.snapshot) {
            if (!dispatch.StillRegistered(r))
                continue;
            T answer = (static_cast<R*>(r)->*fn)(args...);
            if (!(answer == def))
                return answer;
            if (dispatch.frame.senderGone)
                return def;
        }
        return def;
    }

    // Calls fn(receiver) on every receiver, as Send does.
    template <class F>
    void ForEachReceiver(F&& fn)
    {
        if (m_muted)
            return;
        Dispatch dispatch(*this);
        for (EventReceiver* r : dispatch.snapshot) {
            if (!dispatch.StillRegistered(r))
                continue;
            fn(static_cast<R*>(r));
            if (dispatch.frame.senderGone)
                return;
        }
    }

    template <class... P, class... A>
    bool SendUntilTrue(bool (R::*fn)(P...), A&&... args)
    {
        if (m_muted)
            return false;
        Dispatch dispatch(*this);
        for (EventReceiver* r : dispatch.snapshot) {
            if (!dispatch.StillRegistered(r))
                continue;
            if ((static_cast<R*>(r)->*fn)(args...))
                return true;
            if (dispatch.frame.senderGone)
                return false;
        }
        return false;
    }

private:
    struct DispatchFrame {
        DispatchFrame* outer = nullptr;
        bool senderGone = false;
    };

    // The receivers as a dispatch began. A sender has a handful, and a summary's update dispatches
    // dozens of times: those are kept without a heap block.
    class Snapshot {
    public:
        explicit Snapshot(const std::vector<EventReceiver*>& from)
            : m_size(from.size())
        {
            if (m_size <= kInline)
                std::copy(from.begin(), from.end(), m_inline);
            else
                m_heap.assign(from.begin(), from.end());
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        EventReceiver* const* begin() const { return m_size <= kInline ? m_inline : m_heap.data(); }
        EventReceiver* const* end() const { return begin() + m_size; }

    private:
        static constexpr size_t kInline = 8;
        size_t m_size;
        EventReceiver* m_inline[kInline];
        std::vector<EventReceiver*> m_heap;
    };

    // One running dispatch: its snapshot and its frame on the sender's chain (popped also on throw).
    struct Dispatch {
        explicit Dispatch(EventSenderT& s) : sender(s), snapshot(s.m_receivers)
        {
            frame.outer = s.m_dispatch;
            s.m_dispatch = &frame;
        }
        ~Dispatch()
        {
            if (!frame.senderGone)
                sender.m_dispatch = frame.outer;
        }
        bool StillRegistered(EventReceiver* r) const
        {
            if (frame.senderGone)
                return false;
            const auto& now = sender.m_receivers;
            return std::find(now.begin(), now.end(), r) != now.end();
        }
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

        EventSenderT& sender;
        Snapshot snapshot;
        DispatchFrame frame;
    };

    void RemoveReceiverBase(EventReceiver* r)
    {
        auto it = std::find(m_receivers.begin(), m_receivers.end(), r);
        if (it == m_receivers.end())
            return;
        r->RemoveSender(this);
        m_receivers.erase(it);
    }

    // Receivers are kept as their base so that removal from a receiver's destructor needs no downcast
    // of a half-destroyed object.
    std::vector<EventReceiver*> m_receivers;
    bool m_muted = false;
    DispatchFrame* m_dispatch = nullptr;
};
