/*
 * Hosts the browser control and drives it through late-bound calls by dispatch number.
 * NavigateFile packs a path and flags into variants for Navigate2, and calls on the control do
 * nothing until Create has made its site.
 */
#include "WebBrowser2.h"

IMPLEMENT_DYNCREATE(CWebBrowser2, CWnd)

const CLSID CWebBrowser2::kClassId = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

BOOL CWebBrowser2::Create(LPCWSTR, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                          CCreateContext*) {
  return CreateControl(kClassId, windowName, style, rect, parent, id);
}

void CWebBrowser2::SetVisible(BOOL visible) {
  if (!m_pCtrlSite) return;
  static const BYTE params[] = VTS_BOOL;
  InvokeHelper(402, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, visible);
}

void CWebBrowser2::Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData,
                             VARIANT* headers) {
  if (!m_pCtrlSite) return;
  static const BYTE params[] = VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
  // The parameter string must match the arguments in number and type, because InvokeHelper reads
  // its variable arguments by it.
  InvokeHelper(500, DISPATCH_METHOD, VT_EMPTY, nullptr, params, url, flags, targetFrameName, postData, headers);
}

void CWebBrowser2::NavigateFile(const std::wstring& path) {
  COleVariant url(path.c_str());
  COleVariant flags(kNoHistoryNoCache, VT_I4);
  Navigate2(&url, &flags, nullptr, nullptr, nullptr);
}
