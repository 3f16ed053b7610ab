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

// The suite's load scale: ctest passes GW_TEST_TIMEOUT_SCALE (each test's time limit is its own
// limit times this); 1 when a test is run by hand.
inline unsigned long TestLoadScale()
{
    static const unsigned long scale = [] {
        const char* text = std::getenv("GW_TEST_TIMEOUT_SCALE");
        const long value = text ? std::strtol(text, nullptr, 10) : 1;
        return value > 1 ? static_cast<unsigned long>(value) : 1ul;
    }();
    return scale;
}

// A wait's time in milliseconds as the suite takes it: a wait only ends a test that would hang,
// and on a loaded machine everything takes longer, so it grows with the load scale (short of
// INFINITE, 0xFFFFFFFF).
inline unsigned long ScaledWaitMs(unsigned long ms)
{
    const unsigned long long scaled = static_cast<unsigned long long>(ms) * TestLoadScale();
    return scaled < 0xFFFFFFFEull ? static_cast<unsigned long>(scaled) : 0xFFFFFFFEul;
}
