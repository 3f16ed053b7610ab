// The folders a test reads come from the environment ctest gives it. Run by
// hand without it, a test stops with a clear message rather than guessing at
// some tree that may be another checkout.
#pragma once

#include <cstdio>
#include <cstdlib>

inline const char* RequiredTestEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value && *value)
        return value;
    std::fprintf(stderr, "%s is not set: run this test through ctest, or set %s yourself\n", name, name);
    std::fflush(stderr);
    std::exit(2);
}
