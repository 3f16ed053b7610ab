/*
 * Paints a push button from an image set with masks and keeps its hover state in step with the
 * mouse. Mouse, focus and enable handlers change m_bHover and invalidate; the repaint arrives as
 * DrawItem, which copies the item state into members and runs the Paint methods, which choose
 * colours and image from them. SetBitmaps must succeed before an image can appear, since painting
 * relies on the masks and blackened pixels that MakeMask prepares. The tooltip is made on demand,
 * and its text also feeds the status window and tab caption.
 */
#include "HoverBitmapButton.h"

#include <commctrl.h>

#include "cmdbars/taskpanel/TabManager.h"

// The extern declaration in the header gives this array external linkage; a const array defined
// without it would be visible here only.
const wchar_t kHoverLeaveStatus[] = L"http://www.tarvos-tools.example";

// BM_SETCHECK and BM_GETCHECK are answered with 0 and do not reach the button control, so it holds
// no check state.
BEGIN_MESSAGE_MAP(CHoverBitmapButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_KILLFOCUS()
  ON_WM_CANCELMODE()
  ON_WM_GETDLGCODE()
  ON_WM_ACTIVATE()
  ON_WM_ENABLE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
  ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
  ON_MESSAGE(BM_SETCHECK, OnSetCheck)
  ON_MESSAGE(BM_GETCHECK, OnGetCheck)
END_MESSAGE_MAP()

CHoverBitmapButton::CHoverBitmapButton() { SetDefaultColors(FALSE); }

CHoverBitmapButton::~CHoverBitmapButton() { FreeImages(); }

// All six colours are overwritten, including any that the owner assigned to the public fields, and
// a change of system colours comes through here too.
void CHoverBitmapButton::SetDefaultColors(BOOL repaint) {
  m_clrBkHot = m_clrBkNormal = m_clrBkFocus = ::GetSysColor(COLOR_BTNFACE);
  m_clrTextHot = m_clrTextNormal = m_clrTextFocus = ::GetSysColor(COLOR_BTNTEXT);
  if (repaint && GetSafeHwnd()) Invalidate();
}

int CHoverBitmapButton::SetPressedStyle(int style, BOOL repaint) {
  // An unknown style leaves the offset as it was.
  if (style != 0 && style != 1) return 6;
  m_ptPressedOffset = style == 0 ? CPoint(1, 1) : CPoint(0, 2);
  if (repaint && GetSafeHwnd()) Invalidate();
  return 0;
}

// Resetting each slot clears its handles, so a second call deletes nothing twice.
void CHoverBitmapButton::FreeImages() {
  for (CImage& image : m_aImages) {
    if (image.bitmap) ::DeleteObject(image.bitmap);
    if (image.mask) ::DeleteObject(image.mask);
    image = CImage();
  }
}

// Needs bitmap, size and transparent colour filled in, and changes the bitmap's own pixels.
// Copying to the monochrome mask turns pixels equal to the background colour into 1 and the others
// into 0. Copied back, 1 becomes black and 0 white, so the AND blackens the transparent pixels and
// keeps the rest.
bool CHoverBitmapButton::MakeMask(CImage& image) {
  image.mask = ::CreateBitmap(image.width, image.height, 1, 1, nullptr);
  if (!image.mask) return false;
  HDC imageDc = ::CreateCompatibleDC(nullptr), maskDc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ oldImage = ::SelectObject(imageDc, image.bitmap), oldMask = ::SelectObject(maskDc, image.mask);
  // Transparent pixels become 1 in the mask, then black in the image, so that the mask ANDed
  // and the image ORed leave the face there.
  COLORREF oldBk = ::SetBkColor(imageDc, image.transparent);
  ::BitBlt(maskDc, 0, 0, image.width, image.height, imageDc, 0, 0, SRCCOPY);
  ::SetTextColor(imageDc, RGB(255, 255, 255));
  ::SetBkColor(imageDc, RGB(0, 0, 0));
  ::BitBlt(imageDc, 0, 0, image.width, image.height, maskDc, 0, 0, SRCAND);
  ::SetBkColor(imageDc, oldBk);
  ::SelectObject(imageDc, oldImage);
  ::SelectObject(maskDc, oldMask);
  ::DeleteDC(imageDc);
  ::DeleteDC(maskDc);
  return true;
}

// The button takes over each handle it stores, alters its pixels and deletes it later. The handles
// must therefore differ from each other and from those already held, which are deleted first.
int CHoverBitmapButton::SetBitmaps(HBITMAP hot, COLORREF hotTransparent, HBITMAP normal, COLORREF normalTransparent,
                                   HBITMAP third) {
  FreeImages();
  const HBITMAP handles[3] = {hot, normal, third};
  const COLORREF transparent[3] = {hotTransparent, normalTransparent, normalTransparent};
  for (int i = 0; i < 3; ++i) {
    // A null handle leaves its slot empty, and painting treats that image as absent.
    if (!handles[i]) continue;
    BITMAP info{};
    // GetObject fills a whole BITMAP for a bitmap handle only, so another size means the wrong
    // kind of object.
    if (::GetObjectW(handles[i], sizeof info, &info) != sizeof info) {
      FreeImages();
      return 1;
    }
    // Stored before the mask is made, so that FreeImages also deletes this bitmap if MakeMask
    // fails.
    m_aImages[i].bitmap = handles[i];
    m_aImages[i].width = info.bmWidth;
    m_aImages[i].height = info.bmHeight;
    m_aImages[i].transparent = transparent[i];
    if (!MakeMask(m_aImages[i])) {
      FreeImages();
      return 2;
    }
  }
  if (GetSafeHwnd()) Invalidate();
  return 0;
}

int CHoverBitmapButton::SetBitmapIds(UINT hotId, COLORREF hotTransparent, UINT normalId, COLORREF normalTransparent,
                                     UINT thirdId) {
  // Zero sizes without LR_DEFAULTSIZE load the resource at its own size. An id that fails to load
  // gives null, which SetBitmaps takes as no image rather than as an error.
  auto load = [](UINT id) {
    return id ? static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0))
              : nullptr;
  };
  return SetBitmaps(load(hotId), hotTransparent, load(normalId), normalTransparent, load(thirdId));
}

// Called for each message and each new text, so both steps check first whether their work is
// already done.
void CHoverBitmapButton::EnsureTooltip() {
  if (!GetSafeHwnd()) return;
  if (!m_wndToolTip.GetSafeHwnd()) {
    m_wndToolTip.Create(this);
    m_wndToolTip.Activate(FALSE);
    // Setting a maximum width also lets the tip break into several lines.
    m_wndToolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 400);
  }
  if (m_wndToolTip.SendMessage(TTM_GETTOOLCOUNT) == 0) {
    CRect client;
    GetClientRect(&client);
    // The window handle and the id 1 identify the tool; SetTooltipText must use the same pair to
    // change its text.
    m_wndToolTip.AddTool(this, m_strTooltip.c_str(), &client, 1);
    // A text given before the window existed shows now, as it was asked then.
    if (!m_strTooltip.empty()) m_wndToolTip.Activate(m_bTooltipActivate);
  }
}

// Null keeps the present text. Without a window the text and the flag are only stored, and
// EnsureTooltip applies them later.
void CHoverBitmapButton::SetTooltipText(const wchar_t* text, BOOL activate) {
  if (!text) return;
  m_strTooltip = text;
  m_bTooltipActivate = activate;
  if (!GetSafeHwnd()) return;
  EnsureTooltip();
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = GetSafeHwnd();
  info.uId = 1;
  info.lpszText = const_cast<wchar_t*>(m_strTooltip.c_str());
  m_wndToolTip.SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  m_wndToolTip.Activate(activate);
}

void CHoverBitmapButton::PreSubclassWindow() {
  // The type must be read before the style changes: BS_OWNERDRAW (0x0B) replaces BS_DEFPUSHBUTTON
  // (0x01) in the same low bits, and m_bDefault is then the only record of it.
  UINT type = GetStyle() & 0x1F;
  if (type == BS_DEFPUSHBUTTON) m_bDefault = TRUE;
  ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CHoverBitmapButton::PreTranslateMessage(MSG* msg) {
  EnsureTooltip();
  // The tip control learns of mouse movement through these relayed messages.
  if (m_wndToolTip.GetSafeHwnd()) m_wndToolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
  // Quick clicks count as clicks.
  if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

UINT CHoverBitmapButton::OnGetDlgCode() {
  // An owner-drawn type no longer tells whether the button is the default one, so the dialog is
  // answered from m_bDefault.
  return CButton::OnGetDlgCode() | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void CHoverBitmapButton::OnMouseMove(UINT flags, CPoint point) {
  if (m_pStatusWnd) {
    m_pStatusWnd->SetWindowText(m_strTooltip.c_str());
    m_pStatusWnd->Invalidate();
  }
  if (m_pStatusTabItem) m_pStatusTabItem->SetCaption(m_strTooltip.c_str());
  CButton::OnMouseMove(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  // With the mouse captured, moves arrive even when the pointer is outside, so the window under it
  // decides whether the hover goes on.
  HWND under = ::WindowFromPoint(screen);
  // Entering with the button held down starts no hover.
  if ((flags & MK_LBUTTON) && !m_bHover) return;
  if (under == GetSafeHwnd()) {
    if (m_bHover) return;
    m_bHover = TRUE;
    Invalidate();
    // Leave tracking ends once WM_MOUSELEAVE is sent, so it is requested anew at each start of a
    // hover.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, GetSafeHwnd(), 0};
    ::_TrackMouseEvent(&track);
  } else {
    EndHover();
  }
}

void CHoverBitmapButton::OnMouseLeave() {
  EndHover();
  if (m_pStatusWnd) {
    m_pStatusWnd->SetWindowText(kHoverLeaveStatus);
    m_pStatusWnd->Invalidate();
  }
  if (m_pStatusTabItem) m_pStatusTabItem->SetCaption(L"");
}

void CHoverBitmapButton::OnKillFocus(CWnd* next) {
  CButton::OnKillFocus(next);
  EndHover();
}

void CHoverBitmapButton::OnCancelMode() {
  CButton::OnCancelMode();
  EndHover();
}

void CHoverBitmapButton::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CButton::OnActivate(state, other, minimized);
  if (state == WA_INACTIVE) EndHover();
}

void CHoverBitmapButton::OnEnable(BOOL enable) {
  CButton::OnEnable(enable);
  if (!enable) {
    // The focus does not stay on a button that can no longer be used.
    if (CWnd* parent = GetParent()) {
      // With no other tab stop the search can return this button or null; the parent then takes
      // the focus.
      HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), GetSafeHwnd(), FALSE);
      ::SetFocus(next && next != GetSafeHwnd() ? next : parent->GetSafeHwnd());
    }
    // PaintBitmap prefers the hot image to the disabled one, so a hover left on would hide the
    // disabled look.
    EndHover();
  }
}

void CHoverBitmapButton::OnSysColorChange() {
  CButton::OnSysColorChange();
  SetDefaultColors(TRUE);
}

// The hollow brush erases nothing; PaintBackground fills the whole item anyway.
HBRUSH CHoverBitmapButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

BOOL CHoverBitmapButton::OnClicked() {
  SetFocus();
  return FALSE;  // the parent hears of the click too
}

// Only the two push button types change m_bDefault. Clearing 0x14 and setting 0x0B turns any type
// into 0x0B: 0x01 becomes 0x0B, and so does 0x0F.
LRESULT CHoverBitmapButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  UINT type = static_cast<UINT>(wParam) & 0x1F;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) m_bDefault = type == BS_DEFPUSHBUTTON;
  // It stays owner-drawn whatever it is told.
  return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(0x14)) | BS_OWNERDRAW, lParam);
}

void CHoverBitmapButton::EndHover() {
  // Repaints only when a hover really ends, so several handlers may call it for the same event.
  if (!m_bFlat || !m_bHover) return;
  m_bHover = FALSE;
  Invalidate();
}

void CHoverBitmapButton::PaintBitmap(CDC& dc, const CRect& item, CRect& caption) {
  const bool hot = m_bPressed || m_bHover;
  // Disabled, the third image; a button without one shows no image while disabled.
  const CImage* image = hot           ? &m_aImages[0]
                        : m_bDisabled ? &m_aImages[2]
                        : m_aImages[1].bitmap ? &m_aImages[1]
                                              : &m_aImages[0];
  int width = image->width, height = image->height;
  if (m_bPressed && m_bUsePressedImage) {
    // Held down, the third image's size is drawn; with no third image nothing is.
    if (!m_aImages[2].bitmap) return;
    width = m_aImages[2].width;
    height = m_aImages[2].height;
  }
  // Centred alone; beside a caption, at the margin, with the caption after it.
  CPoint at(item.left + (item.Width() - image->width) / 2, item.top + (item.Height() - image->height) / 2);
  // In an item from 0 to 100 with a 16 pixel image and margin 3, the image alone starts at 42;
  // with a caption it starts at 3 and the caption at 3 + 16 + 3 = 22.
  if (GetWindowTextLength() > 0) {
    at.x = item.left + m_nMarginX;
    caption.left = at.x + image->width + m_nMarginX;
  }
  // Shifted after the caption's edge is set, because PaintCaption adds the same offset itself.
  if (m_bPressed) at.Offset(m_ptPressedOffset);
  if (!image->bitmap) return;
  HDC source = ::CreateCompatibleDC(dc.GetSafeHdc());
  // The mask must come first: it blackens the image's shape on the face, and the OR then fills in
  // the colours unmixed.
  HGDIOBJ old = ::SelectObject(source, image->mask);
  ::BitBlt(dc.GetSafeHdc(), at.x, at.y, width, height, source, 0, 0, SRCAND);
  ::SelectObject(source, image->bitmap);
  ::BitBlt(dc.GetSafeHdc(), at.x, at.y, width, height, source, 0, 0, SRCPAINT);
  ::SelectObject(source, old);
  ::DeleteDC(source);
}

void CHoverBitmapButton::DrawItem(LPDRAWITEMSTRUCT draw) {
  CDC* dc = CDC::FromHandle(draw->hDC);
  // The Paint methods read these flags, so they are set before any part is drawn.
  m_bPressed = (draw->itemState & ODS_SELECTED) != 0;
  m_bFocused = (draw->itemState & ODS_FOCUS) != 0;
  m_bDisabled = (draw->itemState & ODS_DISABLED) != 0;
  dc->SetBkMode(TRANSPARENT);
  CRect item(draw->rcItem);
  PaintBackground(*dc, item);
  PaintBorder(*dc, item);
  CRect caption = item;
  PaintIcon(*dc, item, caption);
  // The hot image is the condition for all of them: without it neither the normal nor the third
  // image is drawn.
  if (m_aImages[0].bitmap) {
    // A monochrome mask drawn on a colour surface shows its 1 bits in the background colour; only
    // white lets the AND keep the face there.
    dc->SetBkColor(RGB(255, 255, 255));
    PaintBitmap(*dc, item, caption);
  }
  if (GetWindowTextLength() > 0) PaintCaption(*dc, caption);
}

void CHoverBitmapButton::PaintBackground(CDC& dc, const CRect& item) {
  // Hover and press outrank focus, as they do for the caption's colour.
  COLORREF face = m_bHover || m_bPressed ? m_clrBkHot : m_bFocused ? m_clrBkFocus : m_clrBkNormal;
  dc.FillSolidRect(&item, face);
}

void CHoverBitmapButton::PaintBorder(CDC& dc, const CRect& item) {
  if (!m_bDrawFlatBorder || !(m_bPressed || m_bHover)) return;
  COLORREF light = ::GetSysColor(COLOR_BTNHILIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  // Draw3dRect takes the top and left colour first; the shadow there makes the button look sunk.
  if (m_bPressed)
    dc.Draw3dRect(&item, shadow, light);
  else
    dc.Draw3dRect(&item, light, shadow);
}

void CHoverBitmapButton::PaintIcon(CDC&, const CRect&, CRect&) {}

void CHoverBitmapButton::PaintCaption(CDC& dc, CRect caption) {
  if (m_bPressed) caption.OffsetRect(m_ptPressedOffset);
  CString text = GetWindowText();
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CRect measured = caption;
  // Only measures: the rectangle shrinks to the wrapped text and nothing is drawn.
  dc.DrawText(text, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  // DT_VCENTER works for single lines only, so the block is centred by hand. A 40 pixel wide text
  // in a caption from 22 to 100 moves by (78 - 40) / 2 = 19 and starts at 41.
  measured.OffsetRect((caption.Width() - measured.Width()) / 2 + caption.left - measured.left,
                      (caption.Height() - measured.Height()) / 2 + caption.top - measured.top);
  dc.SetBkMode(TRANSPARENT);
  if (m_bDisabled) {
    // Embossed: the highlight one pixel down and right, the shadow in place.
    measured.OffsetRect(1, 1);
    // The highlight goes first so that the shadow text, drawn by the shared call at the end, lies
    // over it.
    dc.SetTextColor(::GetSysColor(COLOR_3DHILIGHT));
    dc.DrawText(text, &measured, DT_WORDBREAK | DT_CENTER);
    measured.OffsetRect(-1, -1);
    dc.SetTextColor(::GetSysColor(COLOR_3DSHADOW));
  } else {
    bool hot = m_bHover || m_bPressed;
    dc.SetTextColor(hot ? m_clrTextHot : m_bFocused ? m_clrTextFocus : m_clrTextNormal);
  }
  dc.DrawText(text, &measured, DT_WORDBREAK | DT_CENTER);
  if (old) dc.SelectObject(old);
}
