// How often the screen follows work that arrives while the engine waits for our answer (the
// item list's new rows, the saving step's log): at the floor when drawing is cheap, otherwise
// far enough apart that drawing takes about a twentieth of the time, however slowly the
// machine draws, and never less often than the ceiling.
#pragma once
#include <windows.h>

inline UINT PacedInterval(double lastUpdateMs, UINT floorMs, UINT ceilingMs) {
  const double paced = lastUpdateMs * 20;
  if (!(paced > floorMs)) return floorMs;
  return paced >= ceilingMs ? ceilingMs : static_cast<UINT>(paced);
}

// Milliseconds between two performance-counter readings.
inline double ElapsedMs(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}
