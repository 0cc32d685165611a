#pragma once

#include <cstddef>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// For arrays of many megabytes: on Linux they are mapped in huge pages where the system allows it, so
// that filling them does not take one page fault per 4 KB (page faults are slow in virtual machines)
// and reading them here and there does not miss the address cache at every step. Room reserved and not
// yet written takes no memory. Small arrays come from the heap.
template <class T>
class LargeArrayAllocator {
public:
    using value_type = T;

    LargeArrayAllocator() = default;
    template <class U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
#if defined(__linux__)
        if (IsLarge(n)) {
            void* p = mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            madvise(p, n * sizeof(T), MADV_HUGEPAGE);
            return static_cast<T*>(p);
        }
#endif
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
#if defined(__linux__)
        if (IsLarge(n)) {
            munmap(p, n * sizeof(T));
            return;
        }
#endif
        std::allocator<T>().deallocate(p, n);
    }

    template <class U>
    bool operator==(const LargeArrayAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const LargeArrayAllocator<U>&) const noexcept
    {
        return false;
    }

private:
    static bool IsLarge(std::size_t n) { return n * sizeof(T) >= (std::size_t{4} << 20); }
};
