// Global operator new and delete with a header in front of each block, so
// that a watch can keep freed blocks, filled with a pattern, and look for
// writes into them later.
#include "FreedMemoryWatch.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A stray write of this same value leaves the block looking untouched.
constexpr unsigned char kFreedByte = 0xDB;

// Two words: the blocks behind it stay aligned as malloc's are.
struct Header {
    // The size asked for, so a request for 0 bytes records 0 although one byte is allocated for
    // it.
    std::size_t size;
    Header* next;  // the kept blocks, while watched
};
static_assert(sizeof(Header) == 2 * sizeof(void*), "the header keeps malloc's alignment");

// Initialized statically, so it is ready for allocations made before main. It is not recursive:
// code holding it must not use new or delete.
SRWLOCK g_lock = SRWLOCK_INIT;
bool g_watching = false;
Header* g_kept = nullptr;

// Takes memory from malloc, as using new here would call itself. The caller gets the address just
// past the header, and Release steps back by the same distance.
void* Allocate(std::size_t size) noexcept
{
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + (size ? size : 1)));
    if (!header)
        return nullptr;
    header->size = size;
    header->next = nullptr;
    return header + 1;
}

void Release(void* block) noexcept
{
    if (!block)
        return;
    Header* header = static_cast<Header*>(block) - 1;
    ::AcquireSRWLockExclusive(&g_lock);
    // Tested under the lock, so the watch cannot end between this test and the block joining the
    // list.
    if (g_watching) {
        std::memset(block, kFreedByte, header->size);
        header->next = g_kept;
        g_kept = header;
        // The list owns the block now; freeing null below does nothing.
        header = nullptr;
    }
    ::ReleaseSRWLockExclusive(&g_lock);
    std::free(header);
}

// A block of size 0 has no bytes to compare and counts as untouched.
bool Untouched(const Header* header)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(header + 1);
    for (std::size_t i = 0; i < header->size; ++i)
        if (bytes[i] != kFreedByte)
            return false;
    return true;
}

}  // namespace

void* operator new(std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* block) noexcept
{
    Release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}

// The size passed in is not needed, as the header holds it.
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}

namespace uitest {

FreedMemoryWatch::FreedMemoryWatch()
{
    ::AcquireSRWLockExclusive(&g_lock);
    // Blocks allocated earlier are kept too if they are freed from now on, since each has a
    // header.
    g_watching = true;
    ::ReleaseSRWLockExclusive(&g_lock);
}

FreedMemoryWatch::~FreedMemoryWatch()
{
    ::AcquireSRWLockExclusive(&g_lock);
    g_watching = false;
    Header* kept = g_kept;
    // The list is detached under the lock and freed outside it. The state is global, so the watch
    // that ends takes every kept block, and watches must not overlap.
    g_kept = nullptr;
    ::ReleaseSRWLockExclusive(&g_lock);
    while (kept) {
        // Read before the block is freed, since the link lives inside it.
        Header* next = kept->next;
        std::free(kept);
        kept = next;
    }
}

// Checks all kept blocks afresh on each call and counts a block once, however many of its bytes
// changed.
std::size_t FreedMemoryWatch::Overwritten() const
{
    std::size_t count = 0;
    ::AcquireSRWLockShared(&g_lock);
    for (const Header* header = g_kept; header; header = header->next)
        if (!Untouched(header))
            ++count;
    ::ReleaseSRWLockShared(&g_lock);
    return count;
}

std::size_t FreedMemoryWatch::Kept() const
{
    std::size_t count = 0;
    ::AcquireSRWLockShared(&g_lock);
    for (const Header* header = g_kept; header; header = header->next)
        ++count;
    ::ReleaseSRWLockShared(&g_lock);
    return count;
}

}  // namespace uitest
