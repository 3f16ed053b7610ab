// Drives the modal dialogs of the wizard's tests: an action runs on a dialog as soon as a
// modal loop of this thread shows it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../TestEnvironment.h"

// Runs an action on the dialog with this caption once it is shown by a modal loop of this
// thread; a dialog still open after the action is cancelled, so no loop waits for ever.
class CWhenDialogShows {
 public:
  CWhenDialogShows(const wchar_t* caption, std::function<void(HWND)> action) : m_caption(caption), m_action(action) {
    s_current = this;
    m_timer = SetTimer(nullptr, 0, 20, &Tick);
  }
  ~CWhenDialogShows() {
    KillTimer(nullptr, m_timer);
    s_current = nullptr;
  }
  bool Ran() const { return m_ran; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    CWhenDialogShows* self = s_current;
    if (!self) return;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &Match, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    if (!self->m_ran) {
      self->m_ran = true;
      self->m_action(dialog);
    } else if (++self->m_ticksAfter * 20 > static_cast<int>(ScaledWaitMs(2000))) {  // ticks of 20 ms
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  }
  static inline CWhenDialogShows* s_current = nullptr;
  static BOOL CALLBACK Match(HWND window, LPARAM found) {
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    if (IsWindowVisible(window) && std::wstring(text) == s_current->m_caption) {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  }
  std::wstring m_caption;
  std::function<void(HWND)> m_action;
  UINT_PTR m_timer = 0;
  bool m_ran = false;
  int m_ticksAfter = 0;
};

// The same for a run in which several dialogs come up in an order the test does not fix (a
// batch run's questions, say): each action runs once, on the first dialog of its caption.
class CWhenDialogsShow {
 public:
  explicit CWhenDialogsShow(std::vector<std::pair<std::wstring, std::function<void(HWND)>>> actions)
      : m_actions(std::move(actions)), m_ran(m_actions.size(), 0) {
    s_current = this;
    m_timer = SetTimer(nullptr, 0, 20, &Tick);
  }
  ~CWhenDialogsShow() {
    KillTimer(nullptr, m_timer);
    s_current = nullptr;
  }
  // How often the dialog of this caption was seen (an action runs on the first only; later
  // ones are cancelled).
  int Seen(const std::wstring& caption) const {
    for (size_t i = 0; i < m_actions.size(); ++i)
      if (m_actions[i].first == caption) return m_ran[i];
    return 0;
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    CWhenDialogsShow* self = s_current;
    if (!self) return;
    for (size_t i = 0; i < self->m_actions.size(); ++i) {
      s_caption = &self->m_actions[i].first;
      HWND dialog = nullptr;
      EnumThreadWindows(GetCurrentThreadId(), &Match, reinterpret_cast<LPARAM>(&dialog));
      if (!dialog || dialog == self->m_last[i]) continue;
      self->m_last[i] = dialog;
      // An action may open a dialog of another caption modally: that one is served meanwhile.
      if (self->m_ran[i]++ == 0)
        self->m_actions[i].second(dialog);
      else
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  }
  static BOOL CALLBACK Match(HWND window, LPARAM found) {
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    if (IsWindowVisible(window) && *s_caption == text) {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  }
  static inline CWhenDialogsShow* s_current = nullptr;
  static inline const std::wstring* s_caption = nullptr;
  std::vector<std::pair<std::wstring, std::function<void(HWND)>>> m_actions;
  std::vector<int> m_ran;
  std::vector<HWND> m_last = std::vector<HWND>(m_actions.size(), nullptr);
  UINT_PTR m_timer = 0;
};

// Presses a dialog's push button as a click does: BN_CLICKED to the dialog (a button's own
// click needs the focus, which a dialog of a background test program may not get).
inline void PressButton(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Sets a check box or radio button as clicking it would, and tells the dialog.
inline void ChooseButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  const LONG type = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
  if (check == BST_CHECKED && type == BS_AUTORADIOBUTTON) {
    // Clicking an automatic radio button clears the other radio buttons of its group.
    for (HWND other = GetNextDlgGroupItem(dialog, button, FALSE); other && other != button;
         other = GetNextDlgGroupItem(dialog, other, FALSE))
      if (SendMessageW(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
  }
  CheckDlgButton(dialog, id, check);
  PressButton(dialog, id);
}
