// The item preview: a rich-text window for text and RTF bodies and, where the platform's
// browser control can be made, a browser for HTML bodies. Without the browser, HTML bodies
// are shown as their text in the rich-text window.
#pragma once
#include "classlib/Afx.h"

#include <string>

#include "RichText.h"
#include "WebBrowser2.h"

// Whether the platform's HTML engine can be made (a browser would show nothing without it).
bool HtmlEngineAvailable();

class CPreviewPane : public CWnd {
 public:
  BOOL CreatePane(CWnd* parent, const RECT& rect, UINT id);
  // RTF bytes (or plain text made RTF) in the rich-text window; the browser is hidden.
  void ShowRtf(const std::string& rtf);
  // An HTML file in the browser; without one, its text (or 'fallbackRtf') in the rich-text window.
  void ShowHtmlFile(const std::wstring& path, const std::string& fallbackRtf);
  bool HasBrowser() const { return m_browser.HasControl(); }
  // The HTML engine the browser control renders with ({25336920-03F9-11CF-8FD0-00AA00686F13}):
  // without it (Wine without Gecko, say) a browser would show nothing, so none is made.
  static const CLSID kHtmlEngineClassId;
  bool ShowsBrowser() const { return m_bBrowserShown; }
  CRichText& TextWindow() { return m_text; }
  CWebBrowser2& Browser() { return m_browser; }

 protected:
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CRichText m_text;
  CWebBrowser2 m_browser;
  bool m_bBrowserShown = false;
};
