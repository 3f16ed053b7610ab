// The folder step's controls set up as the step sets them up: a step window that records what
// they tell it, the tree and a splitter holding the item list over the preview, both inside a
// second splitter, so that each control finds the step where the real one is.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FolderTreeCtrl.h"
#include "ItemListHost.h"
#include "ItemPreviewPane.h"
#include "SplitterBar.h"
#include "UiHarness.h"
#include "WizardIds.h"

namespace folderstep {

// What the step was told: the message, the text it carried, its lParam.
struct Told {
  UINT message;
  std::wstring text;
  LPARAM lParam;
};

class CRecordingStep : public CWnd {
 public:
  std::vector<Told> told;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_FOLDER_SELECTED || message == WM_ITEM_SELECTED || message == WM_MAILBOX_ROOT_SELECTED) {
      told.push_back({message, wParam ? std::wstring(reinterpret_cast<const wchar_t*>(wParam)) : std::wstring(),
                      lParam});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Dispatches queued messages as the program's loop does, the windows' own pre-translation
// first, until done() holds or the time is up.
inline bool PumpAsTheProgram(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
  const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(timeoutMs);
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return done();
      }
      if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (::GetTickCount64() >= deadline) return done();
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// Flat 16x16 images of distinct colours: image i is ImageColour(i).
inline COLORREF ImageColour(int i) { return RGB(40 + i * 9, 200 - i * 7, (i * 37) % 256); }

class Stage {
 public:
  explicit Stage(int x = 40, int y = 40, int width = 900, int height = 640) {
    static CWinApp app(L"gwmbox-folder-controls");
    static bool keyed = false;
    if (!keyed) {
      app.SetRegistryKey(uitest::ProcessKey(L"GwmboxFolderControlsTests").c_str());
      keyed = true;
    }
    step.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                  L"folder step", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(x, y, x + width, y + height),
                  nullptr, 0);
    tree.Create(0x50010137, CRect(0, 0, 10, 10), &step, IDC_FOLDER_TREE);
    list.Create(L"", 0x50010001, CRect(0, 0, 10, 10), &step, IDC_ITEM_LIST);
    preview.Create(0x50010800, CRect(0, 0, 10, 10), &step, IDC_PREVIEW);
    splitListPreview.Create(0x52000002, &step, &list, &preview, IDC_ITEM_SPLITTER, CRect(0, 0, 10, 10), 10, 10);
    splitTreeRight.Create(0x52000001, &step, &tree, &splitListPreview, IDC_FOLDER_SPLITTER, CRect(0, 0, 10, 10), 10,
                          10);
    splitTreeRight.MoveWindow(0, 0, width, height);
    images.Create(16, 16, ILC_COLOR32, 0, 20);
    HDC screen = ::GetDC(nullptr);
    for (int i = 0; i < 20; ++i) {
      HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
      HDC dc = ::CreateCompatibleDC(screen);
      HGDIOBJ old = ::SelectObject(dc, bitmap);
      HBRUSH brush = ::CreateSolidBrush(ImageColour(i));
      RECT all{0, 0, 16, 16};
      ::FillRect(dc, &all, brush);
      ::DeleteObject(brush);
      ::SelectObject(dc, old);
      ::DeleteDC(dc);
      ::ImageList_Add(images.GetSafeHandle(), bitmap, nullptr);
      ::DeleteObject(bitmap);
    }
    ::ReleaseDC(nullptr, screen);
    tree.SetImageList(&images, TVSIL_NORMAL);
    list.m_grid.SetImageList(&images);
    preview.SetImageList(&images);
    uitest::PumpPending();
  }
  ~Stage() {
    if (step.GetSafeHwnd()) step.DestroyWindow();
  }

  // A notification the step got; null when none.
  const Told* Last(UINT message) const {
    for (auto it = step.told.rbegin(); it != step.told.rend(); ++it)
      if (it->message == message) return &*it;
    return nullptr;
  }

  CRecordingStep step;
  CFolderTreeCtrl tree;
  CItemListHost list;
  CItemPreviewPane preview;
  CSplitterBar splitListPreview;
  CSplitterBar splitTreeRight;
  CImageList images;
};

// The middle of a cell of the item list, in the grid's client area (or on the screen).
inline CPoint CellCentre(CItemListHost& list, int row, int col, bool screen = false) {
  CRect r;
  list.m_grid.GetCellRect(row, col, &r);
  CPoint at = r.CenterPoint();
  if (screen) list.m_grid.ClientToScreen(&at);
  return at;
}

// An engine record filled as the engine fills it.
inline std::unique_ptr<CItemSummaryRecord> Summary(const wchar_t* cls, const wchar_t* sender, const wchar_t* subject,
                                                   const wchar_t* date, const wchar_t* id, bool unread,
                                                   const wchar_t* attachments = L"") {
  std::unique_ptr<CItemSummaryRecord> r(new CItemSummaryRecord());
  wcsncpy(r->className, cls, 499);
  wcsncpy(r->sender, sender, 3999);
  wcsncpy(r->subject, subject, 1999);
  wcsncpy(r->dateText, date, 199);
  wcsncpy(r->itemId, id, 499);
  wcsncpy(r->attachmentNames, attachments, ENG_LONG_TEXT_CHARS - 1);
  r->unread = unread ? 1 : 0;
  r->percent = 50;
  return r;
}

}  // namespace folderstep
