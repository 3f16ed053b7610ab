// A window object of class T in storage of its own, which its deletion
// fills with a poison as a debugging heap would: whatever still uses the
// object once it is gone reads garbage pointers and fails at once, instead
// of reading what the freed memory happened to keep.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

namespace uitest {

template <class T>
class Poisoned : public T {
public:
    using T::T;
    // One object of the class at a time.
    static void* operator new(std::size_t size)
    {
        if (size > sizeof s_storage)
            throw std::bad_alloc();
        return s_storage;
    }
    static void operator delete(void* p, std::size_t size) { std::memset(p, 0xFE, size); }

private:
    alignas(std::max_align_t) static inline unsigned char s_storage[16384];
};

}  // namespace uitest
