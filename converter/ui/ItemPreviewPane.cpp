/*
 * Drives the preview pane through two entry points: SetState shows one of a fixed table of
 * messages, ShowItem shows a real item. Both fill two tabs, the Html container and a plain edit,
 * and finish in Relayout, which places the windows from m_bShowAttachments and repaints the
 * header. The container holds a rich-text window and, where it could be made, a browser, and shows
 * one of them at a time. The header is drawn from m_strSubject, m_strSender, m_strDate and
 * m_nIcon, so these need to be set before the repaint. The child windows are made in OnCreate, and
 * nothing can be shown before that.
 */
#include "ItemPreviewPane.h"

#include "DialogTemplateBuffer.h"
#include "PreviewText.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/GlobalData.h"

namespace {
// One row per state. SetState reads the flags, so a new state needs a row here as well as its enum
// value.
struct StateSpec {
  int state;
  const wchar_t* message;
  // Picks kRedHead instead of kBlueHead for the Html tab; the Text tab has no colour.
  bool red;
  bool resetsHeader;  // icon none, strip off, subject = message (or empty)
  // Read only when resetsHeader is set, as SetState looks at it inside that branch.
  bool emptySubject;
};

// The values 7 and 8 have no row, so FindState gives null for them. PREVIEW_LOGIN_FAILED does not
// reset the header, yet SetState still puts its message in the subject.
const StateSpec kStates[] = {
    {PREVIEW_ENUMERATING, L"Please wait while enumerating folders", false, true, false},
    {PREVIEW_NO_FOLDER, L"No folder found in file...", true, true, false},
    {PREVIEW_EMPTY_FOLDER, L"No Item present in folder please select another folder", true, true, false},
    {PREVIEW_SELECT_ITEM,
     L"Please select item to see preview. \r\n Item can be Email ,Calendar , Contacts , Documents , Checklist , "
     L"Work In Progress... ",
     false, true, true},
    {PREVIEW_GENERATING, L"Please wait while generating preview...", false, false, false},
    {PREVIEW_NO_BODY, L"Either User Abort preview or no body present", false, false, false},
    {PREVIEW_FILLING_LIST, L"Please wait while filling list", false, true, false},
    {PREVIEW_LOGIN_FAILED, L"Fail to logon , Please check login details", false, false, false},
    {PREVIEW_NO_SERVICE, L"Can not communicate with service...", true, true, false},
};

const StateSpec* FindState(int state) {
  for (const StateSpec& spec : kStates)
    if (spec.state == state) return &spec;
  return nullptr;
}

// The message is joined on right after \fs28 with no escaping. It therefore has to start with a
// letter: a digit would be read as part of the font size and a leading space would be swallowed.
// It must hold no backslash or brace either. RTF ignores raw line breaks, so the \r\n in the
// PREVIEW_SELECT_ITEM text breaks the line in the Text tab only.
const wchar_t kBlueHead[] =
    L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}{\\colortbl ;\\red0\\green0\\blue255;}"
    L"{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs20\\par\\pard\\qc\\cf1\\b\\fs28";
// Differs from kBlueHead in the colour table alone, where \cf1 picks the first entry after the
// empty default one.
const wchar_t kRedHead[] =
    L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}{\\colortbl ;\\red255\\green0\\blue0;}"
    L"{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs20\\par\\pard\\qc\\cf1\\b\\fs28";
// Its closing brace ends the RTF group that both heads leave open.
const wchar_t kTail[] = L"\\cf0\\b0\\fs20\\par\\pardpar}";

// A directory counts as no file, so ShowItem falls back to the item's text for it.
bool FileExists(const CString& path) {
  if (path.IsEmpty()) return false;
  DWORD attributes = ::GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}


// The tab strip of the preview: a white header with a black frame that names the first tab
// in blue, and yellow tabs.
class CPreviewTabColorSet : public CTKPTabColorSetFlat {
 public:
  void FillHeader(CDC* dc, CRect rect, CTKPTabManager* manager) override {
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, rect.Width(), rect.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    CRect local(0, 0, rect.Width(), rect.Height());
    // Both gradient colours are equal, which gives a flat fill. The black fill covers the whole
    // strip and the white one is a pixel smaller on each side, so a one-pixel black frame remains.
    CTKPDrawUtil::GradientFill(&memory, &local, RGB(0, 0, 0), RGB(0, 0, 0), FALSE);
    local.DeflateRect(1, 1);
    CTKPDrawUtil::GradientFill(&memory, &local, RGB(255, 255, 255), RGB(255, 255, 255), FALSE);
    if (manager->GetItemCount() > 0) {
      CFont* font = memory.SelectObject(&CTKGlobalData::Get().font);
      memory.SetBkMode(TRANSPARENT);
      memory.SetTextColor(RGB(0, 0, 255));
      memory.TextOut(20, 4, manager->GetItem(0)->GetCaption());
      memory.SelectObject(font);
    }
    dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory DC, being declared after it, and GDI cannot delete
    // a bitmap that is still selected.
    memory.SelectObject(old);
  }
  COLORREF FillPropertyButton(CDC* dc, CRect rect, CTKPTabManagerItem*) override {
    dc->FillSolidRect(rect, RGB(255, 254, 0));
    return RGB(255, 254, 0);
  }
};

class CPreviewTabPainter : public CTKPTabPainter {
 public:
  ~CPreviewTabPainter() override = default;
  CString m_strText;
};
}  // namespace

const wchar_t* PreviewStateMessage(int state) {
  const StateSpec* spec = FindState(state);
  return spec ? spec->message : nullptr;
}

// --- The container of the "Html" tab ---------------------------------------------------------

const CLSID CPreviewContainerDlg::kHtmlEngineClassId = {
    0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

// Tests by really creating the engine object and releasing it. COM must already be initialised on
// the calling thread, otherwise the creation fails and the answer is false.
bool CPreviewContainerDlg::HtmlEngineAvailable() {
  IUnknown* engine = nullptr;
  if (FAILED(::CoCreateInstance(kHtmlEngineClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&engine))))
    return false;
  engine->Release();
  return true;
}

BEGIN_MESSAGE_MAP(CPreviewContainerDlg, CDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CPreviewContainerDlg::CreateContainer(CWnd* parent) {
  // Built on the first call and kept for later ones. WS_CHILD with DS_CONTROL lets the dialog
  // serve as a page inside the tab control.
  static const CDialogTemplateBuffer kTemplate(
      L"", 374, 74,
      {{L"BUTTON", L"", IDC_FOCUS_SINK, BS_PUSHBUTTON, 0, 0, 0, 0},
       {L"SysTabControl32", L"Tab1", IDC_UNUSED_TAB, 0, 0, 0, 0, 0}},
      WS_CHILD | DS_CONTROL, L"MS Sans Serif");
  return CreateIndirect(kTemplate.Get(), parent);
}

BOOL CPreviewContainerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_focusSink.SubclassDlgItem(IDC_FOCUS_SINK, this);
  CRect client;
  GetClientRect(&client);
  m_richText.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, client, this, IDC_RICH_TEXT);
  // Without the platform's HTML engine a browser would show nothing: the text window stands in.
  if (HtmlEngineAvailable()) m_browser.Create(nullptr, L"", WS_CHILD, client, this, IDC_BROWSER);
  return TRUE;
}

void CPreviewContainerDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_richText.GetSafeHwnd()) m_richText.MoveWindow(0, 0, cx, cy);
  if (m_browser.GetSafeHwnd()) m_browser.MoveWindow(0, 0, cx, cy);
  // Kept at zero size, so it is never seen but can still take the focus in PreTranslateMessage.
  if (m_focusSink.GetSafeHwnd()) m_focusSink.MoveWindow(0, 0, 0, 0);
}

void CPreviewContainerDlg::ShowRtf(const std::wstring& text) {
  m_browser.SetVisible(FALSE);
  if (m_browser.GetSafeHwnd()) m_browser.ShowWindow(SW_HIDE);
  m_bBrowserShown = false;
  m_richText.ShowWindow(SW_SHOW);
  m_richText.SetText(text);
}

void CPreviewContainerDlg::ShowFile(const std::wstring& path) {
  if (!m_browser.HasControl()) {
    // Shown as text: the body of an HTML file or of a MIME source, never the raw file.
    std::string rtf = PreviewRtf(path, std::wstring());
    // Widens byte by byte with no code page conversion, which holds as long as the RTF is plain
    // ASCII.
    ShowRtf(std::wstring(rtf.begin(), rtf.end()));
    return;
  }
  m_browser.SetVisible(TRUE);
  m_browser.ShowWindow(SW_SHOW);
  m_richText.ShowWindow(SW_HIDE);
  m_bBrowserShown = true;
  m_browser.NavigateFile(path);
}

BOOL CPreviewContainerDlg::PreTranslateMessage(MSG* msg) {
  // The preview is for reading: no caret, no selection, no typing in the text window. Its
  // scroll bar stays usable (the last 20 pixels of its width).
  HWND text = m_richText.GetSafeHwnd();
  // Covers the text window and its children. Messages that are not listed below, such as the mouse
  // wheel, go on as usual.
  if (text && (msg->hwnd == text || ::IsChild(text, msg->hwnd))) {
    const UINT m = msg->message;
    bool swallow = false;
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN) {
      CRect client;
      ::GetClientRect(text, &client);
      // In a window 300 pixels wide, a click at x = 279 is swallowed and one at x = 280 passes.
      // The cast to short keeps the sign of a coordinate left of the window.
      swallow = static_cast<short>(LOWORD(msg->lParam)) < client.Width() - 20;
    } else if (m == WM_MOUSEMOVE) {
      // Only a move with the left button held is stopped, since that would extend a selection.
      swallow = (msg->wParam & MK_LBUTTON) != 0;
    } else if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_KEYUP) {
      swallow = true;
    }
    if (swallow) {
      if (m_focusSink.GetSafeHwnd()) m_focusSink.SetFocus();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// --- The pane ----------------------------------------------------------------------------------

const wchar_t CItemPreviewPane::kNoPreviewText[] =
    L"Can not show preview , the reson can be one of the following \r\n\r\n1. User abort Preview. \r\n2. No body "
    L"present\r\n3. Its some forwarded message\r\n4. Html preview is available";

BEGIN_MESSAGE_MAP(CItemPreviewPane, CEdit)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
END_MESSAGE_MAP()

int CItemPreviewPane::IconOfItemKind(int kind) {
  switch (kind) {
    case 3: return 1;
    case 4: return 3;
    case 5: return 2;
    case 11: return 5;
    default: return 0;
  }
}

UINT CItemPreviewPane::BitmapOfIcon(int icon) {
  static const UINT kBitmaps[] = {187, 188, 191, 189, 190, 251};
  // The range check also handles m_nIcon = -1, for which 0 tells PaintHeader to draw no icon.
  return icon >= 0 && icon < 6 ? kBitmaps[icon] : 0;
}

int CItemPreviewPane::OnCreate(LPCREATESTRUCTW create) {
  if (CEdit::OnCreate(create) == -1) return -1;
  m_attachmentList.Create(0x5000090B, CRect(10, 10, 410, 210), this, kAttachmentListId);
  // The tab control has to exist before the edit and the container, which are created as its
  // children and then inserted as pages by window handle.
  m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabsId);
  m_textEdit.Create(0x50301984, CRect(0, 0, 0, 0), &m_tabs, kTextId);
  m_container.CreateContainer(&m_tabs);
  m_tabs.InsertItem(0, L"Html", m_container.GetSafeHwnd(), -1);
  m_tabs.InsertItem(1, L"Text", m_textEdit.GetSafeHwnd(), -1);
  m_tabs.SetPosition(0);
  m_tabs.SetAppearance(7);
  m_textEdit.SetFont(&CTKGlobalData::Get().fontBold);
  m_container.ShowWindow(SW_SHOW);
  m_tabs.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  // The painter and its colour set are handed on as raw pointers; this class keeps no pointer to
  // them and does not delete them.
  auto* painter = new CPreviewTabPainter;
  painter->SetAppearance(7);
  painter->SetStyleFlag(FALSE);
  painter->m_strText = L"ssss";
  painter->SetColorSet(new CPreviewTabColorSet);
  m_tabs.SetPaintManager(painter);
  // The parent of both pages is the tab control, so the pane is named as their owner explicitly.
  m_textEdit.SetOwner(this);
  m_container.SetOwner(this);
  m_container.m_richText.SetProperty22(TRUE);
  return 0;
}

void CItemPreviewPane::OnSize(UINT type, int cx, int cy) {
  CEdit::OnSize(type, cx, cy);
  // A size message can arrive while the pane is being created, before its children exist.
  if (!m_tabs.GetSafeHwnd()) return;
  // At a height of 500 the tabs start at 110 and are 390 high with the strip, and start at 70 and
  // are 430 high without it.
  if (m_bShowAttachments == 1) {
    m_attachmentList.MoveWindow(0, kHeaderHeight, cx, kStripHeight);
    m_tabs.MoveWindow(0, kHeaderHeight + kStripHeight, cx, cy - kHeaderHeight - kStripHeight);
  } else {
    m_attachmentList.MoveWindow(0, 0, 0, 0);
    m_tabs.MoveWindow(0, kHeaderHeight, cx, cy - kHeaderHeight);
  }
}

void CItemPreviewPane::Relayout() {
  CRect client;
  GetClientRect(&client);
  // Called directly because the pane's own size has not changed, so Windows would send no size
  // message when only the strip appears or goes.
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  if (m_tabs.GetSafeHwnd()) {
    m_tabs.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
    m_tabs.Reposition();
  }
  Invalidate(FALSE);
}

void CItemPreviewPane::SetState(int state) {
  const StateSpec* spec = FindState(state);
  // An unknown value empties the Html tab and leaves the header and the Text tab as they were.
  if (!spec) {
    m_container.ShowRtf(std::wstring());
    Relayout();
    return;
  }
  // States without this flag keep the icon, the strip and, except for a failed login, the subject
  // of the item being shown. Sender and date are not touched by any state.
  if (spec->resetsHeader) {
    m_nIcon = -1;
    m_bShowAttachments = 0;
    m_strSubject = spec->emptySubject ? L"" : spec->message;
  } else if (state == PREVIEW_LOGIN_FAILED) {
    m_strSubject = spec->message;
  }
  m_textEdit.SetWindowText(spec->message);
  m_textEdit.Invalidate();
  m_container.ShowRtf(std::wstring(spec->red ? kRedHead : kBlueHead) + spec->message + kTail);
  Relayout();
}

// Sets only the tabs and the strip. Sender, subject, date and icon come from the caller, best
// before this call, because the repaint at its end uses them.
void CItemPreviewPane::ShowItem(const CString& text, const CString& bodyFilePath, const CString& attachmentNames) {
  if (FileExists(bodyFilePath)) {
    m_container.ShowFile(std::wstring(bodyFilePath.GetString()));
  } else if (!text.IsEmpty()) {
    // No body file (or one that went missing): the item's text, never the previous item's.
    std::string rtf = TextToRtf(std::wstring(text.GetString()));
    m_container.ShowRtf(std::wstring(rtf.begin(), rtf.end()));
  } else {
    // When a body file was named but is missing and there is no text either, this state's message
    // stays in the Html tab.
    SetState(PREVIEW_NO_BODY);
    // No body file asked for and no text: the "Html" tab shows the empty text.
    if (bodyFilePath.IsEmpty()) m_container.ShowRtf(std::wstring());
  }
  // Must follow SetState, which writes its own message into this edit.
  m_textEdit.SetWindowText(text.IsEmpty() ? CString(kNoPreviewText) : text);
  SetAttachments(attachmentNames);
}

void CItemPreviewPane::SetAttachments(const CString& attachmentNames) {
  // Done on each call, as the images may be set after the list was created.
  if (m_pImages) m_attachmentList.SetImageList(m_pImages, LVSIL_SMALL);
  if (!attachmentNames.IsEmpty()) {
    CString strip = attachmentNames;
    // "a.txt;b.txt" is shown as "a.txt ; b.txt" in a single list entry.
    strip.Replace(L";", L" ; ");
    m_attachmentList.DeleteAllItems();
    m_attachmentList.InsertItem(0, strip, kAttachmentImage);
    m_bShowAttachments = 1;
  } else {
    // The old entry stays in the list; Relayout merely shrinks the strip to nothing.
    m_bShowAttachments = 0;
  }
  Relayout();
}

void CItemPreviewPane::InvalidateContent() {
  m_container.Invalidate();
  m_textEdit.Invalidate();
}

// Composes the header off screen and copies it in one go. Together with OnEraseBkgnd, which erases
// nothing, this avoids flicker.
void CItemPreviewPane::PaintHeader(CDC* dc, int width) {
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, width, kHeaderHeight);
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, width, kHeaderHeight, RGB(255, 255, 255));
  memory.SetBkMode(TRANSPARENT);
  CTKGlobalData& global = CTKGlobalData::Get();
  CString subject = m_strSubject;
  // TextOut does not expand tabs, so they become spaces in this copy; m_strSubject keeps its own.
  subject.Replace(L'\t', L' ');
  CFont* oldFont = memory.SelectObject(&global.fontBold);
  memory.SetTextColor(RGB(0, 0, 0));
  memory.TextOut(80, 20, subject);
  memory.SelectObject(&global.font);
  memory.TextOut(width - 150, 50, m_strDate);
  memory.SelectObject(&global.fontBold);
  memory.SetTextColor(kSenderColour);
  memory.TextOut(80, 40, m_strSender);
  memory.SelectObject(oldFont);
  CPen pen(PS_SOLID, 1, kRuleColour);
  CPen* oldPen = memory.SelectObject(&pen);
  memory.MoveTo(30, 68);
  memory.LineTo(width, 68);
  // Deselects the pen before it is destroyed at the end of the method.
  memory.SelectObject(oldPen);
  if (UINT id = BitmapOfIcon(m_nIcon)) {
    CBitmap icon;
    if (icon.LoadBitmap(id)) {
      BITMAP info{};
      icon.GetBitmap(&info);
      CDC iconDc;
      iconDc.CreateCompatibleDC(&memory);
      CBitmap* oldIcon = iconDc.SelectObject(&icon);
      memory.BitBlt(20, 10, info.bmWidth, info.bmHeight, &iconDc, 0, 0, SRCCOPY);
      iconDc.SelectObject(oldIcon);
    }
  }
  dc->BitBlt(0, 0, width, kHeaderHeight, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(oldBitmap);
}

// Replaces the edit control's own painting altogether. Only the header is drawn, as the strip and
// the tabs cover the rest.
void CItemPreviewPane::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  PaintHeader(&dc, client.Width());
}

LRESULT CItemPreviewPane::OnPrintClient(WPARAM wParam, LPARAM) {
  CRect client;
  GetClientRect(&client);
  // The DC belongs to the sender of the message; FromHandle wraps it without taking ownership.
  PaintHeader(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client.Width());
  return 0;
}
