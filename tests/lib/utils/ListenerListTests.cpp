#include "ListenerList.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ListenerList, ListenersHearUntilTheirSubscriptionEnds)
{
    ListenerList list;
    int a = 0;
    int b = 0;
    ListenerList::Subscription first = list.Subscribe([&] { ++a; });
    {
        ListenerList::Subscription second = list.Subscribe([&] { ++b; });
        list.Notify();
    }
    list.Notify();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);

    // Taking another subscription over ends the one it held; the moved-from one ends nothing.
    ListenerList::Subscription moved = std::move(first);
    first = list.Subscribe([&] { ++b; });
    moved = list.Subscribe([&] { b += 10; });
    list.Notify();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 12);
    first.Reset();
    first.Reset();
    list.Notify();
    EXPECT_EQ(b, 22);
}

TEST(ListenerList, AListenerMayEndAnotherOrItselfWhileNotified)
{
    ListenerList list;
    ListenerList::Subscription self;
    ListenerList::Subscription other;
    int selfCalls = 0;
    int otherCalls = 0;
    self = list.Subscribe([&] {
        ++selfCalls;
        other.Reset();
        self.Reset();
    });
    other = list.Subscribe([&] { ++otherCalls; });
    list.Notify();
    list.Notify();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);
}

TEST(ListenerList, ASubscriptionMayOutliveItsList)
{
    ListenerList::Subscription kept;
    auto list = std::make_unique<ListenerList>();
    kept = list->Subscribe([] {});
    list.reset();
    kept.Reset(); // touches nothing of the list that is gone (the sanitizer run would see it)
    SUCCEED();
}
