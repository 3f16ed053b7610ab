// What the folder step's panes ignore while the step waits for the engine: the navigation key
// codes (Space up to Help) and the mouse buttons and wheel.
#pragma once
#include <windows.h>

inline bool IsNavigationInput(const MSG& msg) {
  if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) return msg.wParam >= 0x20 && msg.wParam <= 0x2F;
  return msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MOUSEWHEEL;
}
