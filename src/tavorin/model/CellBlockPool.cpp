/*
 * Serves blocks of up to 1024 bytes from 2 MB pieces and sends other requests to the heap.
 * Allocate rounds a request up to a multiple of 16, which picks a size class; the class hands out
 * its last freed block first, then cuts a new one from its newest piece. Free clears the low bits
 * of the block's address to find the piece, whose head tells the class to return the block to. One
 * spin lock guards the free lists, the cut positions and the sorted piece list. In the builds that
 * define TAVORIN_CELL_POOL_OFF, both functions go straight to the heap.
 */
#include "CellBlockPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TAVORIN_CELL_POOL_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__linux__)
#define TAVORIN_CELL_POOL_OFF 1
#endif

#if !defined(TAVORIN_CELL_POOL_OFF)
#include <sys/mman.h>
#endif

namespace CellBlockPool {

#if defined(TAVORIN_CELL_POOL_OFF)

void* Allocate(std::size_t bytes)
{
    return ::operator new(bytes);
}

void Free(void* block) noexcept
{
    ::operator delete(block);
}

#else

namespace {

constexpr std::size_t kPiece = std::size_t{2} << 20;
constexpr std::size_t kStep = 16; // the blocks' alignment
constexpr std::size_t kMaxBlock = 1024;
constexpr std::size_t kClasses = kMaxBlock / kStep;

// The link lies in the freed block's own first bytes, so a free list takes no extra memory; the
// smallest block, 16 bytes, has room for it.
struct FreeBlock {
    FreeBlock* next;
};

// The start of every piece: the block size it is cut into.
struct PieceHead {
    std::size_t blockSize;
};
// Rounded up to the alignment so that the first block stays aligned: an 8-byte head gives (8 + 15)
// / 16 * 16 = 16.
constexpr std::size_t kHeadRoom = (sizeof(PieceHead) + kStep - 1) / kStep * kStep;

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr; // uncut part of the newest piece
    char* end = nullptr;
};

class Pool {
public:
    void* Allocate(std::size_t bytes)
    {
        // For 20 bytes: 35 / 16 - 1 = index 1, size 32. Zero counts as one byte and gets index 0;
        // 1024 gives 63, the last class.
        const std::size_t index = (std::max<std::size_t>(bytes, 1) + kStep - 1) / kStep - 1;
        const std::size_t size = (index + 1) * kStep;
        Lock lock(m_busy);
        SizeClass& sizeClass = m_classes[index];
        if (FreeBlock* block = sizeClass.free) {
            sizeClass.free = block->next;
            return block;
        }
        // A class without a piece has two null pointers, so the difference is 0 and its first
        // request maps one. A rest too small for a block stays unused.
        if (static_cast<std::size_t>(sizeClass.end - sizeClass.next) < size) {
            char* piece = NewPiece(size);
            if (!piece)
                return nullptr;
            sizeClass.next = piece + kHeadRoom;
            sizeClass.end = piece + kPiece;
        }
        void* block = sizeClass.next;
        sizeClass.next += size;
        return block;
    }

    // False when the block is not in a piece of the pool.
    bool Free(void* block)
    {
        const auto base = reinterpret_cast<std::uintptr_t>(block) & ~(kPiece - 1);
        Lock lock(m_busy);
        // The search must come before the head is read: for a heap block, base is just a rounded
        // address that may not be mapped.
        if (!std::binary_search(m_pieces.begin(), m_pieces.end(), base))
            return false;
        const std::size_t size = reinterpret_cast<PieceHead*>(base)->blockSize;
        SizeClass& sizeClass = m_classes[size / kStep - 1];
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = sizeClass.free;
        sizeClass.free = freed;
        return true;
    }

private:
    class Lock {
    public:
        explicit Lock(std::atomic_flag& flag) : m_flag(flag)
        {
            while (m_flag.test_and_set(std::memory_order_acquire))
                std::this_thread::yield();
        }
        ~Lock() { m_flag.clear(std::memory_order_release); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::atomic_flag& m_flag;
    };

    // A piece aligned to its size, so that a block finds its piece's head by its address alone.
    char* NewPiece(std::size_t blockSize)
    {
        // Twice the size is mapped so that an aligned piece fits wherever the mapping starts. With
        // a start at 3 MB, aligned is 4 MB, and the 1 MB before it and the 1 MB after it are
        // unmapped again.
        void* mapped = mmap(nullptr, 2 * kPiece, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kPiece - 1) & ~(kPiece - 1);
        if (aligned > start)
            munmap(mapped, aligned - start);
        if (const std::uintptr_t tail = start + 2 * kPiece - (aligned + kPiece); tail > 0)
            munmap(reinterpret_cast<void*>(aligned + kPiece), tail);
        auto* piece = reinterpret_cast<char*>(aligned);
        // The result is ignored because the piece works with ordinary pages too.
        madvise(piece, kPiece, MADV_HUGEPAGE);
        reinterpret_cast<PieceHead*>(piece)->blockSize = blockSize;
        // Inserted in order, as the binary search in Free needs; the caller already holds the
        // lock.
        m_pieces.insert(std::upper_bound(m_pieces.begin(), m_pieces.end(), aligned), aligned);
        return piece;
    }

    std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
    std::array<SizeClass, kClasses> m_classes{};
    std::vector<std::uintptr_t> m_pieces; // sorted
};

// Never destroyed: cells may be freed by other static objects' destructors.
Pool& ThePool()
{
    static Pool* pool = new Pool();
    return *pool;
}

} // namespace

void* Allocate(std::size_t bytes)
{
    // When no piece can be mapped, the request falls through to the heap, and Free later
    // recognizes such a block by its address.
    if (bytes <= kMaxBlock)
        if (void* block = ThePool().Allocate(bytes))
            return block;
    return ::operator new(bytes);
}

void Free(void* block) noexcept
{
    if (block && !ThePool().Free(block))
        ::operator delete(block);
}

#endif

} // namespace CellBlockPool
