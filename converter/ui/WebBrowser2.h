// The preview's HTML view: the platform's WebBrowser control hosted in a window of ours.
// Where the control cannot be made (not registered, or no HTML engine), Create fails and
// every later call does nothing: the preview then shows the body as text.
#pragma once
#include "classlib/Afx.h"
#include "classlib/AfxOle.h"

#include <string>

class CWebBrowser2 : public CWnd {
  DECLARE_DYNCREATE(CWebBrowser2)

 public:
  static const CLSID kClassId;  // {8856F961-340A-11D0-A96B-00C04FD705A2}
  // Navigation flags: no history, no read from and no write to the cache.
  static const long kNoHistoryNoCache = 2 | 4 | 8;

  CWebBrowser2() = default;
  ~CWebBrowser2() override = default;

  // Makes the control (the class name and the context are not used).
  BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              CCreateContext* context = nullptr) override;
  bool HasControl() const { return m_pCtrlSite != nullptr; }
  void SetVisible(BOOL visible);
  void Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData, VARIANT* headers);
  // Shows a file without touching the history or the cache.
  void NavigateFile(const std::wstring& path);
};
