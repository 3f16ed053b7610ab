// A key message meant for a dialog: typed in the dialog itself or in one of its controls.
#pragma once
#include "classlib/Afx.h"

inline bool IsDialogKey(HWND dialog, const MSG* msg, WPARAM key) {
  return msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && msg->wParam == key &&
         (msg->hwnd == dialog || ::IsChild(dialog, msg->hwnd));
}
