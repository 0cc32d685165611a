#include "FlatIndex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace {

struct SameHash {
    std::size_t operator()(int) const { return 42; }
};

} // namespace

// Keys whose hashes all agree still find their own numbers, the first given stays, and after a clear
// nothing of the earlier fill answers, also where the next fill is smaller.
TEST(FlatIndex, KeysAreFoundByTheirFirstNumberAndForgottenWhenCleared)
{
    struct Case {
        const char* name;
        bool sameHash;
    };
    for (const Case& c : {Case{"spread", false}, Case{"all alike", true}}) {
        SCOPED_TRACE(c.name);
        auto check = [&](auto& index) {
            index.reserve(3);
            for (int k = 0; k < 600; ++k)
                EXPECT_TRUE(index.emplace(k * 16, k));
            EXPECT_FALSE(index.emplace(32, 99));
            for (int k = 0; k < 600; ++k)
                ASSERT_EQ(index.find(k * 16), k) << k;
            EXPECT_EQ(index.find(8), -1);
            index.clear();
            EXPECT_EQ(index.find(32), -1);
            EXPECT_TRUE(index.emplace(7, 0));
            EXPECT_TRUE(index.emplace(32, 5));
            EXPECT_EQ(index.find(32), 5);
            EXPECT_EQ(index.find(7), 0);
            for (int k : {0, 16, 48, 9584})
                EXPECT_EQ(index.find(k), -1) << k;
        };
        if (c.sameHash) {
            FlatIndex<int, SameHash> index;
            check(index);
        } else {
            FlatIndex<int, std::hash<int>> index;
            check(index);
        }
    }
}
