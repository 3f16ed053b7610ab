// Windows that only hold the wizard's controls (the host view, the steps, the splitter bars)
// pass what the controls report on to the window that carries it out.
#pragma once
#include "classlib/Afx.h"

// False when there is no window to pass it to.
inline bool ForwardCommand(CWnd* to, WPARAM wParam, LPARAM lParam) {
  if (!to) return false;
  to->SendMessage(WM_COMMAND, wParam, lParam);
  return true;
}

inline bool ForwardNotify(CWnd* to, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!to) return false;
  *result = to->SendMessage(WM_NOTIFY, wParam, lParam);
  return true;
}
