/*
 * Shows the preview's text through whichever of two windows could be made. Create tries the
 * installed control first and records in m_bStandIn when it had to settle for the rich edit
 * window; SetText then picks its route by that outcome. Create has to succeed first, as the other
 * calls do nothing without a window.
 */
#include "RichText.h"

#include <richedit.h>

#include "PreviewText.h"

IMPLEMENT_DYNCREATE(CRichText, CWnd)

const CLSID CRichText::kClassId = {0x3B7C8860, 0xD78F, 0x101B, {0xB9, 0xB5, 0x04, 0x02, 0x1C, 0x00, 0x94, 0x02}};

BOOL CRichText::Create(LPCWSTR, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext*) {
  m_bStandIn = false;
  if (CreateControl(kClassId, windowName, style, rect, parent, id)) return TRUE;
  // Not installed: a read-only rich edit window shows the same texts.
  if (!AfxInitRichEdit2()) return FALSE;
  if (!CWnd::Create(RICHEDIT_CLASSW, windowName, style | ES_MULTILINE | ES_READONLY | WS_VSCROLL, rect, parent, id))
    return FALSE;
  m_bStandIn = true;
  return TRUE;
}

void CRichText::SetProperty22(BOOL value) {
  if (!m_pCtrlSite) return;
  static const BYTE params[] = VTS_BOOL;
  InvokeHelper(22, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, value);
}

void CRichText::SetText(const std::wstring& text) {
  if (m_pCtrlSite) {
    static const BYTE params[] = VTS_BSTR;
    InvokeHelper(10, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, text.c_str());
    return;
  }
  if (!m_bStandIn || !GetSafeHwnd()) return;
  if (text.compare(0, 5, L"{\\rtf") == 0) {
    // RTF is bytes: each character carries one (as the preview widens them).
    std::string rtf;
    rtf.reserve(text.size());
    // A character of 256 or above fits no single byte: U+00E9 becomes byte E9, but U+20AC becomes
    // '?'.
    for (wchar_t c : text) rtf += c < 256 ? static_cast<char>(c) : '?';
    StreamRtfInto(GetSafeHwnd(), rtf);
  } else {
    StreamRtfInto(GetSafeHwnd(), TextToRtf(text));
  }
}
