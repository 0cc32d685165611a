#pragma once

#include <cstddef>

// Memory for cells. Reading a year's timetables makes hundreds of thousands of small cells at once, and
// taking each from fresh heap pages costs a page fault per 4 KB, which is slow in virtual machines. The
// pool takes its memory in pieces of 2 MB mapped in huge pages where the system allows, one block size
// per piece, and keeps freed blocks for the next cells of that size (the memory is not given back to the
// system). Larger blocks, other systems and sanitizer builds (which must see each block) use the heap.
// Safe to use from several threads.
namespace CellBlockPool {

void* Allocate(std::size_t bytes);
// Takes back a block of Allocate, whatever size it was asked for.
void Free(void* block) noexcept;

} // namespace CellBlockPool
