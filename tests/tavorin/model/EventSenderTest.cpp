/*
 * Checks a sender that keeps an ordered list of receivers and calls member functions on them.
 * PingSender wraps three ways to dispatch: calling everyone, asking until an answer differs from a
 * default, and asking until one says yes. The Recorders of a test write into one shared log, so a
 * single comparison proves both who was called and in which order. The onPing hook runs in the
 * middle of a dispatch, and through it the tests remove, add, destroy and nest while the sender is
 * still going through its receivers.
 */
#include "EventSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class PingSender;

// The base is looked up inside EventSenderT while both of its arguments are still incomplete, so
// that template must not need their full definitions when its class is instantiated.
class TestReceiver : public EventSenderT<PingSender, TestReceiver>::EventReceiver {
public:
    virtual void OnPing(int /*value*/) {}
    // The same pair that Pos() passes as its default, so a receiver that doesn't override this
    // never ends the query.
    virtual std::pair<int, int> QueryPos() { return {-1, -1}; }
    virtual bool AskYes() { return false; }
};

class PingSender : public EventSenderT<PingSender, TestReceiver> {
public:
    void Ping(int v) { Send(&TestReceiver::OnPing, v); }
    // The pair is both the value that means "no answer" and the result when nobody answers
    // otherwise.
    std::pair<int, int> Pos() { return Query(&TestReceiver::QueryPos, std::pair<int, int>(-1, -1)); }
    bool Yes() { return SendUntilTrue(&TestReceiver::AskYes); }
};

// Records every call into a shared log.
class Recorder : public TestReceiver {
public:
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    // Counts registrations, not senders: registering again with the same sender raises it too.
    void OnAddSender(PingSender*) override { ++added; }
    void OnPing(int v) override
    {
        // Logged before the hook runs, so whatever the hook triggers appears after this entry.
        log->push_back(name + std::to_string(v));
        if (onPing)
            onPing();
    }
    std::pair<int, int> QueryPos() override
    {
        log->push_back(name + "?");
        return answer;
    }
    bool AskYes() override
    {
        log->push_back(name + "?");
        return yes;
    }
    std::string name;
    std::vector<std::string>* log;
    int added = 0;
    std::pair<int, int> answer{-1, -1};
    bool yes = false;
    // Empty unless a test sets it; OnPing checks first, since calling an empty std::function
    // throws.
    std::function<void()> onPing;
};

TEST(EventSender, CallsInRegistrationOrderAndReRegistrationMovesToEnd)
{
    std::vector<std::string> log;
    PingSender s;
    Recorder r1("a", &log), r2("b", &log), r3("c", &log);
    s.AddReceiver(&r1);
    s.AddReceiver(&r2);
    s.AddReceiver(&r3);
    s.Ping(1);
    // Already registered, so it moves from first to last: a, b, c becomes b, c, a, and the count
    // stays 3.
    s.AddReceiver(&r1);
    s.Ping(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "b2", "c2", "a2"}));
    EXPECT_EQ(r1.added, 2);
    EXPECT_EQ(r1.GetSenders().size(), 1u);
    EXPECT_EQ(s.GetReceiverCount(), 3u);
}

TEST(EventSender, AReceiverAddedBeforeAnotherTakesItsTurnOnce)
{
    std::vector<std::string> log;
    PingSender s;
    Recorder a("a", &log), b("b", &log), c("c", &log), d("d", &log), stranger("x", &log);
    s.AddReceiver(&b);
    s.AddReceiver(&d);
    // Two inserts into b, d: a goes before b and c before d, giving a, b, c, d.
    s.AddReceiverBefore(&a, &b);
    s.AddReceiverBefore(&c, &d);
    // A null receiver is ignored; the count below stays at 4.
    s.AddReceiverBefore(nullptr, &b);
    s.Ping(1);
    // A registered receiver moves; before one not registered is the end.
    s.AddReceiverBefore(&d, &a);
    // The move of d gave d, a, b, c. The stranger isn't registered, so a goes to the end: d, b, c,
    // a.
    s.AddReceiverBefore(&a, &stranger);
    s.Ping(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "d1", "d2", "b2", "c2", "a2"}));
    EXPECT_EQ(a.added, 2);
    EXPECT_EQ(a.GetSenders().size(), 1u);
    EXPECT_EQ(s.GetReceiverCount(), 4u);
    EXPECT_TRUE(stranger.GetSenders().empty());
}

TEST(EventSender, MutedSenderCallsNobodyButStillRegisters)
{
    std::vector<std::string> log;
    PingSender s;
    Recorder r1("a", &log);
    r1.answer = {3, 4};
    r1.yes = true;
    // The result tells whether the state changed: switching on twice answers true, then false.
    EXPECT_TRUE(s.SetMute(true));
    EXPECT_FALSE(s.SetMute(true));
    s.AddReceiver(&r1);
    s.Ping(1);
    // The receiver would answer 3, 4 and yes; getting the defaults shows that it wasn't asked.
    EXPECT_EQ(s.Pos(), std::make_pair(-1, -1));
    EXPECT_FALSE(s.Yes());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(s.IsReceiver(&r1));
    EXPECT_TRUE(s.SetMute(false));
    s.Ping(5);
    EXPECT_EQ(log, std::vector<std::string>{"a5"});
}

TEST(EventSender, QueryStopsAtFirstAnswerDifferentFromDefault)
{
    std::vector<std::string> log;
    PingSender s;
    Recorder r1("a", &log), r2("b", &log), r3("c", &log);
    r2.answer = {3, 4};
    r3.answer = {5, 6};
    for (Recorder* r : {&r1, &r2, &r3})
        s.AddReceiver(r);
    // a gives the default and is passed over, b gives 3, 4 and ends the query, so c never logs.
    EXPECT_EQ(s.Pos(), std::make_pair(3, 4));
    EXPECT_EQ(log, (std::vector<std::string>{"a?", "b?"}));
    log.clear();
    r2.yes = true;
    EXPECT_TRUE(s.Yes());
    EXPECT_EQ(log, (std::vector<std::string>{"a?", "b?"}));
}

TEST(EventSender, DestroyingEitherSideLeavesNoRegistration)
{
    std::vector<std::string> log;
    auto s1 = std::make_unique<PingSender>();
    PingSender s2;
    {
        // Lives only in this block; its destructor must take it off both senders.
        Recorder r("a", &log);
        s1->AddReceiver(&r);
        s2.AddReceiver(&r);
        EXPECT_EQ(r.GetSenders().size(), 2u);
    }
    EXPECT_EQ(s1->GetReceiverCount(), 0u);
    EXPECT_EQ(s2.GetReceiverCount(), 0u);

    Recorder keep("k", &log);
    s1->AddReceiver(&keep);
    s2.AddReceiver(&keep);
    s1.reset();
    ASSERT_EQ(keep.GetSenders().size(), 1u);
    EXPECT_EQ(keep.GetSenders()[0], &s2);

    Recorder stranger("x", &log);
    // Removing a receiver that was never registered changes nothing on either side.
    s2.RemoveReceiver(&stranger);
    EXPECT_EQ(s2.GetReceiverCount(), 1u);
    EXPECT_TRUE(stranger.GetSenders().empty());
}

TEST(EventSender, ReceiverRemovedDuringDispatchIsSkipped)
{
    std::vector<std::string> log;
    PingSender s;
    Recorder r1("a", &log);
    auto r2 = std::make_unique<Recorder>("b", &log);
    Recorder r3("c", &log);
    Recorder late("d", &log);
    s.AddReceiver(&r1);
    s.AddReceiver(r2.get());
    s.AddReceiver(&r3);
    // The first receiver destroys the second (a pane closing) and registers another one.
    r1.onPing = [&] {
        // Destroys b while the sender is between a and b, so the dispatch must not follow a
        // pointer taken at its start without checking it.
        r2.reset();
        s.AddReceiver(&late);
    };
    s.Ping(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1"}));
    r1.onPing = nullptr;
    log.clear();
    s.Ping(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "c2", "d2"}));
}

TEST(EventSender, DispatchOverFewOrManyReceiversSkipsTheRemovedAndLeavesTheAddedForTheNext)
{
    // Few receivers are held in the dispatch itself, more on the heap: both ways keep the same order.
    for (int count : {1, 2, 8, 9, 30}) {
        SCOPED_TRACE(count);
        std::vector<std::string> log;
        PingSender s;
        std::vector<std::unique_ptr<Recorder>> receivers;
        for (int i = 0; i < count; ++i) {
            receivers.push_back(std::make_unique<Recorder>("r" + std::to_string(i) + ":", &log));
            s.AddReceiver(receivers.back().get());
        }
        Recorder late("late:", &log);
        receivers.front()->onPing = [&] {
            // With one receiver the last is also the first, the one now being called, so it is
            // kept.
            if (count > 1)
                s.RemoveReceiver(receivers.back().get());
            s.AddReceiver(&late);
        };
        std::vector<std::string> expected;
        // The last receiver was removed before its turn: with 9 receivers r0 to r7 remain. With
        // one, max keeps r0 itself.
        for (int i = 0; i < std::max(1, count - 1); ++i)
            expected.push_back("r" + std::to_string(i) + ":1");
        s.Ping(1);
        EXPECT_EQ(log, expected);

        receivers.front()->onPing = nullptr;
        log.clear();
        // Only the pinged value at the end changes: "r0:1" becomes "r0:2".
        for (std::string& e : expected)
            e.back() = '2';
        expected.push_back("late:2");
        s.Ping(2);
        EXPECT_EQ(log, expected);
    }
}

TEST(EventSender, SenderDestroyedDuringDispatchStopsIt)
{
    std::vector<std::string> log;
    auto s = std::make_unique<PingSender>();
    Recorder r1("a", &log), r2("b", &log);
    s->AddReceiver(&r1);
    s->AddReceiver(&r2);
    // The sender dies while its own Ping is still on the stack; the dispatch has to end without
    // touching it again.
    r1.onPing = [&] { s.reset(); };
    s->Ping(1);
    EXPECT_EQ(log, std::vector<std::string>{"a1"});
    EXPECT_TRUE(r2.GetSenders().empty());
}

TEST(EventSender, NestedDispatchCompletesBeforeOuterContinues)
{
    std::vector<std::string> log;
    PingSender s;
    Recorder r1("a", &log), r2("b", &log);
    s.AddReceiver(&r1);
    s.AddReceiver(&r2);
    // The nested ping calls this hook again; without the flag it would recurse without end.
    bool once = true;
    r1.onPing = [&] {
        if (once) {
            once = false;
            s.Ping(2);
        }
    };
    s.Ping(1);
    // a1 starts the inner ping, which runs a2 and b2 to the end before the outer one reaches b1.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

} // namespace
