/*
 * Keeps two child windows stacked over the same client area, a rich-text window and, where the
 * HTML engine can be created, a browser, and shows one of them at a time. CreatePane has to
 * succeed before either Show method is called; ShowHtmlFile hands over to ShowRtf when there is no
 * browser control.
 */
#include "PreviewPane.h"

namespace {
const UINT kTextId = 1, kBrowserId = 2;
}  // namespace

bool HtmlEngineAvailable() {
  IUnknown* engine = nullptr;
  if (FAILED(::CoCreateInstance(CPreviewPane::kHtmlEngineClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&engine))))
    return false;
  engine->Release();
  return true;
}

const CLSID CPreviewPane::kHtmlEngineClassId = {
    0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

BEGIN_MESSAGE_MAP(CPreviewPane, CWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CPreviewPane::CreatePane(CWnd* parent, const RECT& rect, UINT id) {
  if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
  CRect client(0, 0, rect.right - rect.left, rect.bottom - rect.top);
  if (!m_text.Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, client, this, kTextId)) return FALSE;
  m_text.SetProperty22(TRUE);
  // Without the browser the pane still previews everything, as text.
  if (HtmlEngineAvailable()) m_browser.Create(nullptr, L"", WS_CHILD | WS_BORDER, client, this, kBrowserId);
  return TRUE;
}

// WM_SIZE can arrive while the pane itself is being created, before its children exist, so each
// child is moved only once it has a window.
void CPreviewPane::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (m_text.GetSafeHwnd()) m_text.MoveWindow(0, 0, cx, cy);
  if (m_browser.GetSafeHwnd()) m_browser.MoveWindow(0, 0, cx, cy);
}

void CPreviewPane::ShowRtf(const std::string& rtf) {
  m_browser.SetVisible(FALSE);
  if (m_browser.GetSafeHwnd()) m_browser.ShowWindow(SW_HIDE);
  m_bBrowserShown = false;
  m_text.ShowWindow(SW_SHOW);
  // Bytes travel one to a character: the text window takes them back the same way.
  std::wstring text(rtf.begin(), rtf.end());
  // The cast keeps a byte above 0x7F from being sign-extended: 0xE9 becomes 0x00E9 and not 0xFFE9.
  for (size_t i = 0; i < rtf.size(); ++i) text[i] = static_cast<unsigned char>(rtf[i]);
  m_text.SetText(text);
}

void CPreviewPane::ShowHtmlFile(const std::wstring& path, const std::string& fallbackRtf) {
  if (!HasBrowser()) {
    ShowRtf(fallbackRtf);
    return;
  }
  m_browser.SetVisible(TRUE);
  m_browser.ShowWindow(SW_SHOW);
  m_text.ShowWindow(SW_HIDE);
  m_bBrowserShown = true;
  m_browser.NavigateFile(path);
}
