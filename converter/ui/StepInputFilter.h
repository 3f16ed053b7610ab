// Input that moves through the folder step's panes: the navigation key codes (Space up to Help)
// and the mouse buttons and wheel.
#pragma once
#include <windows.h>

inline bool IsNavigationInput(const MSG& msg) {
  if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) return msg.wParam >= 0x20 && msg.wParam <= 0x2F;
  return msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MOUSEWHEEL;
}

// What the panes swallow while the step waits: any message carrying one of those key codes in
// its wParam, and the mouse buttons and wheel, so nothing moves under the engine's reply.
inline bool IsInputWhileWaiting(const MSG& msg) {
  if (msg.wParam >= 0x20 && msg.wParam <= 0x2F) return true;
  return msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MOUSEWHEEL;
}
