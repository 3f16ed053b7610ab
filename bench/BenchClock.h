// Seconds from the performance counter, for the benchmark programs' timings.
#pragma once

#include <windows.h>

inline double BenchSeconds()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// The seconds one call of `work` takes.
template <class Work>
double BenchTime(Work work)
{
    const double start = BenchSeconds();
    work();
    return BenchSeconds() - start;
}
