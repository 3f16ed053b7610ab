// Key material overwritten with zeros through volatile stores, which the
// compiler may not drop as dead stores before the memory is freed.
#pragma once
#include <stddef.h>

inline void wipeSecret(void* p, size_t n)
{
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        b[i] = 0;
}
