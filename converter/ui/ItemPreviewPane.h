// The preview of the folder step: a painted header (icon, subject, sender, date), a strip with
// the item's attachment names when it has any, and two tabs: "Html" with the engine's body
// file in a browser (or the item's text in a rich-text window) and "Text" with the item's
// text. While the step waits, or when something fails, it shows one of its fixed states.
#pragma once
#include "classlib/Afx.h"

#include <string>

#include "RichText.h"
#include "WebBrowser2.h"
#include "StepTabCtrl.h"

// The preview's states and their texts.
enum PreviewState : int {
  PREVIEW_ENUMERATING = 0,
  PREVIEW_NO_FOLDER = 1,
  PREVIEW_EMPTY_FOLDER = 2,
  PREVIEW_SELECT_ITEM = 3,
  PREVIEW_GENERATING = 4,
  PREVIEW_NO_BODY = 5,
  PREVIEW_FILLING_LIST = 6,
  PREVIEW_LOGIN_FAILED = 9,
  PREVIEW_NO_SERVICE = 10,
};

// The message of a state; null for a value that is no state.
const wchar_t* PreviewStateMessage(int state);

// The child dialog of the "Html" tab: the rich-text window and, where the platform can show
// HTML, the browser, both filling it; a hidden button takes the focus away from the text.
class CPreviewContainerDlg : public CDialog {
 public:
  enum { IDD = 192, IDC_FOCUS_SINK = 1003, IDC_RICH_TEXT = 1015, IDC_BROWSER = 1018, IDC_UNUSED_TAB = 1019 };

  // The HTML engine the browser control renders with ({25336920-03F9-11CF-8FD0-00AA00686F13}):
  // without it (Wine without Gecko, say) a browser would show nothing, so none is made.
  static const CLSID kHtmlEngineClassId;
  static bool HtmlEngineAvailable();

  BOOL CreateContainer(CWnd* parent);
  // RTF (or plain text) in the rich-text window; the browser is hidden.
  void ShowRtf(const std::wstring& text);
  // A body file in the browser; without a browser, the file's text in the rich-text window.
  void ShowFile(const std::wstring& path);
  bool ShowsBrowser() const { return m_bBrowserShown; }
  bool HasBrowser() const { return m_browser.HasControl(); }

  BOOL PreTranslateMessage(MSG* msg) override;

  CButton m_focusSink;
  CRichText m_richText;
  CWebBrowser2 m_browser;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bBrowserShown = false;
};

class CItemPreviewPane : public CEdit {
 public:
  static const int kHeaderHeight = 70;
  static const int kStripHeight = 40;
  static const UINT kTabsId = 400, kTextId = 300, kAttachmentListId = 1;
  static const int kAttachmentImage = 16;
  static const COLORREF kSenderColour = RGB(226, 98, 0);
  static const COLORREF kRuleColour = RGB(172, 192, 205);
  static const wchar_t kNoPreviewText[];

  CItemPreviewPane() = default;

  void SetSender(const CString& text) { m_strSender = text; }
  void SetSubject(const CString& text) { m_strSubject = text; }
  void SetDate(const CString& text) { m_strDate = text; }
  void SetState(int state);
  // An item: its text (as the engine writes it), its body file, its attachment names
  // (joined by ";").
  void ShowItem(const CString& text, const CString& bodyFilePath, const CString& attachmentNames);
  // The attachment strip: the names (joined by ";") as one entry, or no strip when there are none.
  void SetAttachments(const CString& attachmentNames);
  void InvalidateContent();
  // The frame's 16x16 images: the strip's attachment picture is one of them.
  void SetImageList(CImageList* images) { m_pImages = images; }
  // The header icon of an item kind of the list.
  static int IconOfItemKind(int kind);
  // The bitmap resource of a header icon; 0 for none.
  static UINT BitmapOfIcon(int icon);
  // Draws the header (the top 70 pixels) at the pane's width.
  void PaintHeader(CDC* dc, int width);

  CString m_strSender, m_strSubject, m_strDate;
  int m_nIcon = -1;
  CListCtrl m_attachmentList;
  int m_bShowAttachments = 0;
  CPreviewContainerDlg m_container;
  CEdit m_textEdit;
  CStepTabCtrl m_tabs;
  CImageList* m_pImages = nullptr;

 protected:
  void Relayout();
  int OnCreate(LPCREATESTRUCTW create);
  void OnSize(UINT type, int cx, int cy);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
