// Input that moves through the folder step's panes: the navigation key codes (Space up to Help)
// and the mouse buttons and wheel.
#pragma once
#include <windows.h>

inline bool IsNavigationKeyCode(WPARAM code) { return code >= 0x20 && code <= 0x2F; }
inline bool IsMouseButtonOrWheel(UINT message) { return message >= WM_LBUTTONDOWN && message <= WM_MOUSEWHEEL; }

inline bool IsNavigationInput(const MSG& msg) {
  if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) return IsNavigationKeyCode(msg.wParam);
  return IsMouseButtonOrWheel(msg.message);
}

// What the panes swallow while the step waits: any message carrying one of those key codes in
// its wParam, and the mouse buttons and wheel, so nothing moves under the engine's reply.
inline bool IsInputWhileWaiting(const MSG& msg) {
  return IsNavigationKeyCode(msg.wParam) || IsMouseButtonOrWheel(msg.message);
}
