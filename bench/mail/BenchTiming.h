// Timing the mail benchmarks share: the best time of one call of `fn` over
// three rounds, each repeating it until at least `minSeconds` have passed.
#pragma once

#include <chrono>
#include <functional>

inline double bestSecondsPerCall(const std::function<void()>& fn, double minSeconds)
{
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        int reps = 0;
        auto start = std::chrono::steady_clock::now();
        double elapsed;
        do {
            fn();
            ++reps;
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } while (elapsed < minSeconds);
        if (elapsed / reps < best)
            best = elapsed / reps;
    }
    return best;
}
