// A property grid on a host window whose owner records every PGWM_NOTIFY, and refuses or
// rewrites edits when asked to; one category with a plain item and one with two choices.
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "UiHarness.h"
#include "classlib/Afx.h"
#include "cmdbars/additions/PropertyGrid.h"

namespace {

// The owner: records every notification, and refuses or rewrites edits when asked to.
class COwnerWnd : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> heard;
  bool refuseBegin = false, refuseEnd = false;
  CString replaceWith;
  COLORREF drawRows = 0;  // non-zero: the owner draws every row in this colour
  // Stands for a frame's accelerators: takes every key that reaches it in pre-translation.
  bool swallowKeys = false;
  int keysSwallowed = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (swallowKeys && msg->message == WM_KEYDOWN) {
      ++keysSwallowed;
      return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == PGWM_NOTIFY) {
      heard.emplace_back(wParam, lParam);
      auto* notify = reinterpret_cast<PropertyGridEditNotify*>(lParam);
      if (wParam == PGN_BEGINEDIT && refuseBegin) notify->bCancel = TRUE;
      if (wParam == PGN_ENDEDIT && refuseEnd) notify->bCancel = TRUE;
      if (wParam == PGN_ENDEDIT && !replaceWith.IsEmpty()) notify->strValue = replaceWith;
      if (wParam == PGN_DRAWITEM && drawRows) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        ::SetBkColor(draw->hDC, drawRows);
        ::ExtTextOutW(draw->hDC, 0, 0, ETO_OPAQUE, &draw->rcItem, nullptr, 0, nullptr);
        return 1;
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// An item of its own kind that takes the keys typed on its row: no edit opens for them.
class CKeyTakingItem : public CTKPPropertyGridItem {
 public:
  using CTKPPropertyGridItem::CTKPPropertyGridItem;
  CString typed;
  BOOL OnChar(UINT key) override {
    typed += static_cast<wchar_t>(key);
    return TRUE;
  }
};

// A key as the keyboard gives it: the key-down message, then the character message of Enter,
// Escape and Tab.
inline void Press(CWnd* window, UINT key) {
  window->SendMessage(WM_KEYDOWN, key, 0);
  if (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB)
    window->SendMessage(WM_CHAR, key == VK_RETURN ? L'\r' : key == VK_ESCAPE ? 27 : L'\t', 0);
}

struct GridHost {
  uitest::ScopedWindow host{CRect(0, 0, 400, 400)};
  COwnerWnd owner;
  CTKPPropertyGrid grid;
  CTKPPropertyGridItem* category = nullptr;
  CTKPPropertyGridItem* name = nullptr;
  CTKPPropertyGridItem* kind = nullptr;
  GridHost() {
    owner.SubclassWindow(host);
    grid.Create(CRect(0, 0, 300, 300), &owner, 7);
    category = grid.GetGridView()->AddCategory(L"General");
    name = category->AddChildItem(new CTKPPropertyGridItem(L"Name", L"first"));
    kind = category->AddChildItem(new CTKPPropertyGridItem(L"Kind", L"A"));
    kind->AddConstraint(L"A");
    kind->AddConstraint(L"B");
    kind->SetFlags(pgiHasEdit | pgiHasComboButton);
    kind->SetConstraintEdit(TRUE);
  }
  ~GridHost() {
    grid.DestroyWindow();
    owner.UnsubclassWindow();
  }
  // An item of the first category that can only take the given options; its value is "No".
  CTKPPropertyGridItem* AddConstraintItem(std::initializer_list<const wchar_t*> options) {
    CTKPPropertyGridItem* item = category->AddChildItem(new CTKPPropertyGridItem(L"Answer", L"No"));
    for (const wchar_t* option : options) item->AddConstraint(option);
    item->SetConstraintEdit(TRUE);
    category->Expand();
    return item;
  }
  int RowOf(CTKPPropertyGridItem* item) {
    CTKPPropertyGridView* view = grid.GetGridView();
    for (int r = 0; r < view->GetCount(); ++r)
      if (view->GetItem(r) == item) return r;
    return -1;
  }
  int Count(WPARAM code) {
    int n = 0;
    for (auto& h : owner.heard) n += h.first == code;
    return n;
  }
};

}  // namespace
