/*
 * Tests the replacing of $name$ variables in a text and the telling of subscribers when values are
 * published. Published values stay in a store shared by the whole program, so the tests use names
 * of their own; a subscription lasts as long as the object that Subscribe returns.
 */
#include "ToolTipVariables.h"

#include <gtest/gtest.h>

TEST(ToolTipVariablesTest, ExpandsEveryOccurrenceInNameOrder)
{
    // Each name is applied once, in the order of the map: "$A$と$A$" becomes "x$B$とx$B$", then
    // "xyとxy".
    const ToolTipVariables::Map values = {{"$A$", "x$B$"}, {"$B$", "y"}, {"$C$", "$A$"}};
    struct Case {
        const char* text;
        const char* expanded;
        bool changed;
    };
    const Case cases[] = {
        {"", "", false},
        {"変数なし", "変数なし", false},
        {"$A$と$A$", "xyとxy", true},  // the value of $A$ holds $B$, applied later
        {"$C$", "$A$", true},           // $A$ came before $C$: not expanded again
        {"$D$", "$D$", false},
        {"$", "$", false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ToolTipVariables::Expand(text, values), c.changed) << c.text;
        EXPECT_EQ(text, c.expanded) << c.text;
    }
}

TEST(ToolTipVariablesTest, PublishingTellsSubscribersUntilTheyLeave)
{
    int calls = 0;
    std::string seen;
    {
        auto subscription = ToolTipVariables::Subscribe([&] {
            ++calls;
            // The subscriber reads the store from inside Publish, so the new value must be stored
            // before subscribers are called.
            seen = ToolTipVariables::GetAll().at("$テスト購読$");
        });
        ToolTipVariables::Publish({{"$テスト購読$", "一"}});
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, "一");
        ToolTipVariables::Publish({{"$テスト購読$", "二"}});
        EXPECT_EQ(seen, "二");
    }
    // The subscription ended with the block: the value is still stored, but calls stays at 2.
    ToolTipVariables::Publish({{"$テスト購読$", "三"}});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ToolTipVariables::GetAll().at("$テスト購読$"), "三");
}

TEST(ToolTipVariablesTest, ASubscriberMayEndAnotherWhilePublishing)
{
    ToolTipVariables::Subscription second;
    int secondCalls = 0;
    // The first subscriber is called first and ends the second before its turn, so the second must
    // not be called even in the round already under way.
    auto first = ToolTipVariables::Subscribe([&] { second.Reset(); });
    second = ToolTipVariables::Subscribe([&] { ++secondCalls; });
    ToolTipVariables::Publish({{"$テスト解除$", "x"}});
    EXPECT_EQ(secondCalls, 0);
}
