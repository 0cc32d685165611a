// Memory running out while a file is read is the read error, like any other damage: nothing escapes
// the open, and the document is left empty, bound to no file and holding no lock.

#include "DocFileIOTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Armed with n, the n-th allocation from then on fails, once; counts down to 0 while armed.
std::atomic<long> g_countdown{0};

void* Allocate(std::size_t size)
{
    if (g_countdown.load(std::memory_order_relaxed) > 0 && g_countdown.fetch_sub(1) == 1)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class DocOpenOutOfMemory : public DocFileIOFixture {};

TEST_F(DocOpenOutOfMemory, AFailedAllocationAnywhereInTheReadIsTheReadError)
{
    const std::string path = dir / "school.tavo";
    {
        DocFileIO writer;
        ASSERT_TRUE(writer.Write(doc, path));
    }
    const int teachers = doc.GetMasterCount(CellKind::Teacher);
    ASSERT_GT(teachers, 0);

    // How many allocations a whole open takes; the failures go well inside the reading.
    constexpr long kUncounted = 1L << 40;
    g_countdown = kUncounted;
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    const long total = kUncounted - g_countdown.exchange(0);
    ASSERT_GT(total, 100);
    ASSERT_TRUE(doc.GetMasterCount(CellKind::Teacher) == teachers);

    for (const int percent : {40, 60, 80, 95}) {
        ASSERT_TRUE(doc.OpenDocumentFile(path));
        shell.messages.clear();
        bool opened = true;
        g_countdown = total * percent / 100;
        EXPECT_NO_THROW(opened = doc.OpenDocumentFile(path)) << percent << "%";
        g_countdown = 0;
        EXPECT_FALSE(opened) << percent << "%";
        EXPECT_EQ(shell.messages, std::vector<std::string>{DocFileIO::ReadErrorMessage()}) << percent << "%";
        EXPECT_EQ(doc.GetMasterCount(CellKind::Teacher), 0) << percent << "%";
        EXPECT_EQ(io.GetLockedPath(), "") << percent << "%";
        EXPECT_TRUE(doc.GetPathName().empty()) << percent << "%";
        EXPECT_FALSE(doc.IsModified()) << percent << "%";
    }
}

} // namespace

namespace {

// The same one allocation in every few of the read, so that the short steps between the readings (the
// count of the pairs once both timetables are in) are met too, wherever they fall.
TEST_F(DocOpenOutOfMemory, AFailedAllocationAtEveryFewOfTheReadIsTheReadError)
{
    const std::string path = dir / "school.tavo";
    {
        DocFileIO writer;
        ASSERT_TRUE(writer.Write(doc, path));
    }
    constexpr long kUncounted = 1L << 40;
    g_countdown = kUncounted;
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    const long total = kUncounted - g_countdown.exchange(0);
    ASSERT_GT(total, 1000);
    // A failed read leaves the document empty, over which the next read starts: a few allocations fewer.
    const long first = total * 30 / 100, end = total * 97 / 100, step = std::max(1L, (end - first) / 150);
    int failures = 0;
    for (long at = first; at < end && failures < 3; at += step) {
        shell.messages.clear();
        bool opened = true;
        g_countdown = at;
        EXPECT_NO_THROW(opened = doc.OpenDocumentFile(path)) << at << " of " << total;
        g_countdown = 0;
        if (opened || shell.messages != std::vector<std::string>{DocFileIO::ReadErrorMessage()} ||
            doc.GetMasterCount(CellKind::Teacher) != 0) {
            ++failures;
            ADD_FAILURE() << "allocation " << at << " of " << total << ": opened " << opened;
        }
    }
}

} // namespace
