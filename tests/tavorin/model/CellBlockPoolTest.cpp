#include "CellBlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Block {
    unsigned char* at;
    std::size_t size;
    unsigned char mark;
};

// Blocks of every size class and past the largest, each filled with its own mark: a block handed out
// twice or cut too short shows as another block's mark.
std::vector<Block> FillBlocks(unsigned char firstMark)
{
    std::vector<Block> blocks;
    const std::size_t sizes[] = {1, 8, 16, 17, 40, 100, 255, 1024, 1025, 5000};
    unsigned char mark = firstMark;
    for (int round = 0; round < 300; ++round)
        for (std::size_t size : sizes) {
            auto* at = static_cast<unsigned char*>(CellBlockPool::Allocate(size));
            std::memset(at, mark, size);
            blocks.push_back({at, size, mark});
            mark = static_cast<unsigned char>(mark + 1);
        }
    return blocks;
}

void CheckAndFree(const std::vector<Block>& blocks)
{
    for (const Block& block : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.at) % 16, 0u) << block.size;
        for (std::size_t i = 0; i < block.size; ++i)
            if (block.at[i] != block.mark) {
                ADD_FAILURE() << "a block of " << block.size << " bytes was overwritten at " << i;
                break;
            }
    }
    for (const Block& block : blocks)
        CellBlockPool::Free(block.at);
}

TEST(CellBlockPool, BlocksNeverOverlapAndFreedOnesAreUsedAgain)
{
    std::vector<Block> first = FillBlocks(1);
    // Half freed, then as many asked again: the new blocks must not overlap the kept ones.
    std::vector<Block> kept;
    for (size_t i = 0; i < first.size(); ++i)
        if (i % 2 == 0)
            kept.push_back(first[i]);
        else
            CellBlockPool::Free(first[i].at);
    std::vector<Block> second = FillBlocks(7);
    CheckAndFree(kept);
    CheckAndFree(second);
}

TEST(CellBlockPool, ThreadsTakeAndFreeBlocksTogether)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int round = 0; round < 5; ++round)
                CheckAndFree(FillBlocks(static_cast<unsigned char>(t * 50 + round)));
        });
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace
