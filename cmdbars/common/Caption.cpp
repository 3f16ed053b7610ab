/*
 * Draws a caption bar and lets its button open a pane's child window in a temporary popup.
 * SetChildWindow records the child, its pane and their sizes; ShowPopup then makes the popup,
 * which takes the child over by changing its parent. While open, the popup polls the focus and
 * posts a cancel message to the caption when focus leaves it, or a pushpin message when the pin is
 * clicked. The caption answers both by destroying the popup, whose WM_DESTROY handler gives the
 * child back to its pane, and then tells its owner. Painting goes through theme objects that read
 * colours, text and border straight from the caption.
 */
#include "cmdbars/common/Caption.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/GlobalData.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/res/TkCommonRes.h"

IMPLEMENT_DYNCREATE(CTKCaptionThemeFactory, CTKThemeManagerStyleFactory)
IMPLEMENT_DYNCREATE(CTKCaptionButtonThemeFactory, CTKThemeManagerStyleFactory)

namespace {

constexpr int kIconArea = 18;  // room kept at the right for the icon

// Gives null for a button of another class, one without an owner caption, or one whose caption has
// no window. The themes below then fall back to the plain button theme or draw no text.
CTKCaption* OwnerCaptionOf(CTKButton* button)
{
    auto* captionButton = dynamic_cast<CTKCaptionButton*>(button);
    CTKCaption* caption = captionButton ? captionButton->m_pOwnerCaption : nullptr;
    return caption && caption->GetSafeHwnd() ? caption : nullptr;
}

// The image list of bitmap 9002 (sideways pin, upright pin, cross).
BOOL LoadPins(CImageList& list)
{
    CBitmap bitmap;
    if (!CTKPResourceLoader::Get()->LoadBitmap(bitmap, IDB_TK_PINS))
        return FALSE;
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    // The list is emptied first so that one already filled can be passed in. Add cuts the bitmap
    // into images 16 pixels wide and makes its magenta pixels transparent.
    list.DeleteImageList();
    return list.Create(16, info.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1) && list.Add(&bitmap, RGB(255, 0, 255)) >= 0;
}

}  // namespace

// ---------------------------------------------------------------- themes

void CTKCaptionTheme::RefreshMetrics()
{
    // Only the standard values are renewed here; an override set on either colour is left as it
    // is.
    m_clrShadow.m_clrStandard = CTKPColorTable::Get().GetColor(COLOR_3DSHADOW);
    m_clrHighlight.m_clrStandard = CTKPColorTable::Get().GetColor(COLOR_3DHILIGHT);
}

// Paints from the outside in: border colour over the whole area, frame lines on top, then the
// background inside. What the last fill leaves uncovered is the visible border. With TKCS_RAISED
// and m_nBorder 3, the frame line is pixel 0, border colour shows in pixels 1 and 2, and the
// background starts at 3. The rectangle is a copy, so the caller's stays unchanged.
void CTKCaptionTheme::DrawCaptionBack(CDC* dc, CTKCaption* caption, CRect rect)
{
    dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(rect, caption->m_clrBorder);
    const COLORREF shadow = m_clrShadow.GetEffective(), highlight = m_clrHighlight.GetEffective();
    const DWORD frame = caption->m_dwCaptionStyle & (TKCS_ETCHED | TKCS_RAISED);
    // Etched wins when both bits are set. Two nested rectangles with swapped colours look like a
    // groove, and rect stays one pixel smaller afterwards, so the border is counted from the inner
    // line.
    if (frame & TKCS_ETCHED) {
        dc->Draw3dRect(rect, shadow, highlight);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, highlight, shadow);
    } else if (frame & TKCS_RAISED) {
        dc->Draw3dRect(rect, highlight, shadow);
    }
    // With no border the background fill would cover the innermost frame line, so one more pixel
    // is kept. Etched with m_nBorder 0 thus starts its background at pixel 2, raised at pixel 1.
    if (frame && caption->m_nBorder == 0)
        rect.DeflateRect(1, 1);
    rect.DeflateRect(caption->m_nBorder, caption->m_nBorder);
    dc->FillSolidRect(rect, caption->m_clrBackground);
}

void CTKCaptionTheme::DrawCaptionText(CDC* dc, CTKCaption* caption)
{
    if (caption->m_strWindowText.IsEmpty())
        return;
    // GetTextRect measures with the caption's font on a DC of its own, so the same font has to be
    // selected here for the text to fit. Text cut short by the limit there ends in an ellipsis.
    CRect rect = caption->GetTextRect();
    HGDIOBJ old = nullptr;
    if (CFont* font = caption->GetFont())
        old = ::SelectObject(dc->GetSafeHdc(), font->GetSafeHandle());
    const COLORREF oldColor = dc->SetTextColor(caption->m_clrText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(caption->m_strWindowText, &rect,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    if (old)
        ::SelectObject(dc->GetSafeHdc(), old);
}

void CTKCaptionTheme::DrawCaptionIcon(CDC* dc, CTKCaption* caption, CRect rect)
{
    if (!caption->m_hIcon)
        return;
    const CSize icon = caption->m_sizeIcon;
    // The icon sits two pixels inside the right border. For a width of 200, a border of 3 and a
    // 16-pixel icon, x is 179.
    int x = rect.right - caption->m_nBorder - icon.cx - 2;
    if (x < caption->m_nBorder)
        x = caption->m_nBorder;
    // y is counted from zero, so rect has to start at the top of the client area, as it does in
    // OnPaint and UpdateCaption.
    const int y = (rect.Height() - icon.cy) / 2;
    // Skips the icon when the bar is too narrow. With no border and a 16-pixel icon, a width of 17
    // moves x from -1 to 0 and still draws, while a width of 16 draws nothing.
    if (x + icon.cx < rect.right - caption->m_nBorder)
        ::DrawIconEx(dc->GetSafeHdc(), x, y, caption->m_hIcon, icon.cx, icon.cy, 0, nullptr, DI_NORMAL);
}

// With an owner caption its text colour applies in every state, disabled included; state matters
// only in the fallback.
COLORREF CTKCaptionButtonTheme::GetTextColor(UINT state, CTKButton* button)
{
    if (CTKCaption* caption = OwnerCaptionOf(button))
        return caption->m_clrText;
    return CTKButtonTheme::GetTextColor(state, button);
}

void CTKCaptionButtonTheme::DrawButtonText(CDC* dc, UINT state, const CRect& rect, CTKButton* button)
{
    CTKCaption* caption = OwnerCaptionOf(button);
    // Create sets m_bTextButton for captions without a close button, and the popup clears it again
    // on its own caption. The text comes from the caption's m_strWindowText, not from the button's
    // window text.
    if (!caption || !caption->m_bTextButton)
        return;
    CRect area(rect);
    HGDIOBJ old = nullptr;
    if (CFont* font = GetThemeFont(button))
        old = ::SelectObject(dc->GetSafeHdc(), font->GetSafeHandle());
    const COLORREF oldColor = dc->SetTextColor(GetTextColor(state, button));
    dc->DrawText(caption->m_strWindowText, &area,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetTextColor(oldColor);
    if (old)
        ::SelectObject(dc->GetSafeHdc(), old);
}

// Copies the caption's background into the theme before each draw, so the button follows the
// caption's current colour. The override stays in the theme afterwards.
BOOL CTKCaptionButtonTheme::DrawButtonBackground(LPDRAWITEMSTRUCT draw, CTKButton* button)
{
    if (CTKCaption* caption = OwnerCaptionOf(button))
        SetFaceColor(caption->m_clrBackground);
    return CTKButtonTheme::DrawButtonBackground(draw, button);
}

// ---------------------------------------------------------------- caption button

DWORD CTKCaptionButton::SetXButtonStyle(DWORD, BOOL redraw)
{
    // The style argument is ignored and the current style is returned. Colours and font come from
    // the parent window, not from m_pOwnerCaption. FromHandlePermanent gives null for a parent
    // without a lasting MFC object, and then nothing changes.
    CWnd* parent = GetSafeHwnd() ? CWnd::FromHandlePermanent(::GetParent(m_hWnd)) : nullptr;
    if (auto* caption = dynamic_cast<CTKCaption*>(parent)) {
        SetFaceColor(caption->m_clrBackground);
        SetTextColor(caption->m_clrText);
        SetShadowColor(CTKPColorTable::Get().GetColor(COLOR_3DDKSHADOW));
        SetButtonFont(caption->GetFont());
        if (redraw)
            Invalidate();
    }
    return m_dwxStyle;
}

// ---------------------------------------------------------------- caption

BEGIN_MESSAGE_MAP(CTKCaption, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_BN_CLICKED(TKCAPTION_BUTTON_ID, OnCaptionButton)
    ON_MESSAGE(XTWM_CAPTION_PUSHPIN, OnPinned)
    ON_MESSAGE(XTWM_CAPTION_CANCEL, OnPopupClosed)
END_MESSAGE_MAP()

CTKCaption::CTKCaption()
    : CTKThemeStyleHost(RUNTIME_CLASS(CTKCaptionThemeFactory)),
      m_clrBorder(::GetSysColor(COLOR_BTNFACE)),
      m_clrBackground(::GetSysColor(COLOR_BTNFACE)),
      m_clrText(::GetSysColor(COLOR_BTNTEXT))
{
    const CTKGlobalData& data = CTKGlobalData::Get();
    // Each side is the system's small icon size, capped at 16: a system size of 20 gives 16, one
    // of 12 stays 12.
    m_sizeIcon = CSize(data.cxSmIcon < 16 ? data.cxSmIcon : 16, data.cySmIcon < 16 ? data.cySmIcon : 16);
}

CTKCaption::~CTKCaption()
{
    DestroyPopup();
}

// The owner is the window given to SetChildWindow. While none is set, GetOwner yields the parent,
// which then gets the notifications.
HWND CTKCaption::GetNotifyWindow() const
{
    CWnd* owner = GetOwner();
    return owner ? owner->GetSafeHwnd() : nullptr;
}

// Builds the static and its one button, in one of two modes. With TKCS_CLOSE_BUTTON the button is
// visible at once and shows a cross. Otherwise it carries the caption text and stays hidden until
// SetChildWindow shows it. WS_CLIPCHILDREN keeps the caption's painting off the button.
BOOL CTKCaption::Create(CWnd* parent, LPCWSTR text, DWORD style, DWORD windowStyle, const RECT& rect, UINT id)
{
    // The caption draws its text itself: the static holds none.
    if (!CStatic::Create(L"", windowStyle | WS_CLIPCHILDREN, rect, parent, id))
        return 0;
    m_strWindowText = text ? text : L"";
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CTKGlobalData::Get().font.GetSafeHandle()), FALSE);
    // The low three bits are caption style; the remaining bits are added as extended window style.
    // A style of 0x201 stores 1 and adds 0x200, which is WS_EX_CLIENTEDGE.
    m_dwCaptionStyle = style & 7;
    if (style & ~7u)
        ModifyStyleEx(0, style & ~7u);
    BOOL made = FALSE;
    if (m_dwCaptionStyle & TKCS_CLOSE_BUTTON) {
        made = m_btnCaption.Create(L"", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_VCENTER | BS_OWNERDRAW,
                                   CRect(0, 0, 0, 0), this, TKCAPTION_BUTTON_ID);
        if (made && LoadPins(m_ilButton)) {
            if (HICON cross = m_ilButton.ExtractIcon(2)) {
                m_btnCaption.SetIcon(CSize(16, 15), cross, static_cast<HICON>(nullptr), FALSE);
                ::DestroyIcon(cross);
            }
        }
    } else {
        made = m_btnCaption.Create(m_strWindowText, WS_CHILD | BS_VCENTER | BS_ICON | BS_OWNERDRAW, CRect(0, 0, 0, 0),
                                   this, TKCAPTION_BUTTON_ID);
        m_bTextButton = 1;
    }
    // A caption without its button is no caption. FALSE in both modes: a caller testing the
    // result would take a non-zero failure for success.
    if (!made)
        return FALSE;
    // The button's theme reaches the caption through this pointer and uses its fallbacks until it
    // is set.
    m_btnCaption.m_pOwnerCaption = this;
    m_btnCaption.SetXButtonStyle(0, FALSE);
    // Makes the system apply the changed extended style to the frame. The resulting
    // WM_WINDOWPOSCHANGED also places the button, which was created with an empty rectangle.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

void CTKCaption::ApplyColorsToButton()
{
    if (!m_btnCaption.GetSafeHwnd())
        return;
    m_btnCaption.SetFaceColor(m_clrBackground);
    m_btnCaption.SetTextColor(m_clrText);
    m_btnCaption.SetShadowColor(::GetSysColor(COLOR_3DDKSHADOW));
}

void CTKCaption::SetCaptionColors(COLORREF border, COLORREF background, COLORREF text)
{
    m_clrBorder = border;
    m_clrBackground = background;
    m_clrText = text;
    // From now on OnSysColorChange leaves the three colours alone.
    m_bUserColors = 1;
    ApplyColorsToButton();
}

// Zero or null means "keep the current value", so this call cannot set the border back to 0 or
// remove the icon. An empty string does clear the text. The icon handle is only stored, so it has
// to stay valid while the caption draws it.
void CTKCaption::ModifyCaptionStyle(int border, CFont* font, LPCWSTR text, HICON icon)
{
    if (border)
        m_nBorder = border;
    if (font && font->GetSafeHandle()) {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
        if (m_btnCaption.GetSafeHwnd())
            m_btnCaption.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    }
    if (text)
        m_strWindowText = text;
    if (icon)
        m_hIcon = icon;
    if (GetSafeHwnd())
        Invalidate();
}

// Call this while the child still sits in its pane, because the pane and the splitter are found
// through the child's parents. The owner is set even when child is null.
void CTKCaption::SetChildWindow(CWnd* child, CWnd* notify)
{
    m_pChild = child;
    SetOwner(notify);
    if (!child || !child->GetSafeHwnd())
        return;
    m_pParentView = child->GetParent();
    m_pSplitterView = m_pParentView ? m_pParentView->GetParent() : nullptr;
    child->GetClientRect(&m_rcChild);
    if (m_pParentView)
        m_pParentView->GetClientRect(&m_rcParent);
    if (m_pSplitterView)
        m_pSplitterView->GetClientRect(&m_rcSplitter);
    // The height of the pane not taken by the child, which OnPinned leaves free above it. A pane
    // 300 high with a child 280 high gives 20.
    m_nOffset = m_rcChild.top + m_rcParent.Height() - m_rcChild.Height();
    if (m_btnCaption.GetSafeHwnd()) {
        m_btnCaption.ShowWindow(SW_SHOW);
        m_btnCaption.UpdateWindow();
    }
    // The popup keeps the pane's top-left corner and is larger by the edges of its frame.
    m_rcParent.right += 2 * ::GetSystemMetrics(SM_CXEDGE);
    m_rcParent.bottom += 2 * ::GetSystemMetrics(SM_CYEDGE);
}

// Returns TRUE at once when the popup is already visible. An existing hidden popup is used again;
// one whose window is gone is replaced.
BOOL CTKCaption::ShowPopup()
{
    if (m_pPopupWnd && m_pPopupWnd->GetSafeHwnd() && m_pPopupWnd->IsWindowVisible())
        return TRUE;
    // The parents are checked before the popup is made: made first, it would take the child
    // out of its pane and keep it in an empty popup while the call fails.
    if (!m_pParentView || !m_pParentView->GetSafeHwnd() || !m_pSplitterView || !m_pSplitterView->GetSafeHwnd())
        return FALSE;
    if (!m_pPopupWnd || !m_pPopupWnd->GetSafeHwnd()) {
        delete m_pPopupWnd;
        m_pPopupWnd = new CTKCaptionPopupWnd;
        if (!m_pPopupWnd->Create(CRect(0, 0, 0, 0), this, m_pChild)) {
            delete m_pPopupWnd;
            m_pPopupWnd = nullptr;
            return FALSE;
        }
    }
    // The remembered pane rectangle is turned into screen coordinates and then corrected for a
    // splitter that has changed height since SetChildWindow. If the splitter was 400 high and is
    // now 460, the popup becomes 60 taller; its width is not adjusted.
    CRect rect = m_rcParent;
    m_pParentView->ClientToScreen(&rect);
    CRect splitter;
    m_pSplitterView->GetClientRect(&splitter);
    if (splitter.Height() != m_rcSplitter.Height())
        rect.bottom += splitter.Height() - m_rcSplitter.Height();
    m_pPopupWnd->MoveWindow(&rect);
    m_pPopupWnd->ShowWindow(SW_SHOW);
    // The popup has no size handler, so its children have to be laid out after each move.
    m_pPopupWnd->RecalcLayout();
    // The button stays pressed while the popup is open; KillPopup and OnPopupClosed release it.
    m_btnCaption.SetState(TRUE);
    return TRUE;
}

void CTKCaption::DestroyPopup()
{
    if (!m_pPopupWnd)
        return;
    // Destroying the window runs the popup's OnDestroy, which returns the child to its pane. The
    // pointer is cleared afterwards, so a second call does nothing and ShowPopup makes a new
    // popup.
    if (m_pPopupWnd->GetSafeHwnd())
        m_pPopupWnd->DestroyWindow();
    delete m_pPopupWnd;
    m_pPopupWnd = nullptr;
}

// Used for pinning: the pane is back for good, so the button is hidden too. OnPopupClosed, by
// contrast, leaves it visible for the next opening.
void CTKCaption::KillPopup()
{
    if (m_btnCaption.GetSafeHwnd()) {
        m_btnCaption.ShowWindow(SW_HIDE);
        m_btnCaption.SetState(FALSE);
    }
    DestroyPopup();
}

void CTKCaption::UpdateCaption(LPCWSTR text, HICON icon)
{
    if (!GetSafeHwnd())
        return;
    // Draws at once instead of invalidating. The background goes first because it covers the whole
    // client area.
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawCaptionBack(&dc, client);
    if (text) {
        // Stored before the update, since the text and button rectangles are both measured from
        // m_strWindowText.
        m_strWindowText = text;
        UpdateCaptionText(&dc);
    }
    if (icon) {
        m_hIcon = icon;
        DrawCaptionIcon(&dc, client);
    }
}

void CTKCaption::UpdateCaptionText(CDC* dc)
{
    if (m_btnCaption.GetSafeHwnd()) {
        m_btnCaption.SetWindowText(m_strWindowText);
        const CRect button = GetButtonRect();
        m_btnCaption.MoveWindow(&button);
    }
    DrawCaptionText(dc);
}

// Measures the text with the caption's font and adds an average character width plus 12 pixels of
// room. For text 80 wide, an average of 6 and no border, 98 is wanted. A client 200 wide grants
// that; one 100 wide with an icon limits it to 82. Empty text or a missing window gives an empty
// rectangle.
CRect CTKCaption::GetTextRect()
{
    if (m_strWindowText.IsEmpty() || !GetSafeHwnd())
        return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    HGDIOBJ old = nullptr;
    if (CFont* font = GetFont())
        old = ::SelectObject(dc.GetSafeHdc(), font->GetSafeHandle());
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), m_strWindowText, m_strWindowText.GetLength(), &size);
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc.GetSafeHdc(), &metrics);
    if (old)
        ::SelectObject(dc.GetSafeHdc(), old);
    const int limit = m_hIcon ? client.Width() - kIconArea : client.Width();
    const int wanted = size.cx + metrics.tmAveCharWidth + 12;
    return CRect(m_nBorder, m_nBorder, (limit < wanted ? limit : wanted) + m_nBorder, client.Height() - m_nBorder);
}

CRect CTKCaption::GetButtonRect()
{
    if (!m_btnCaption.GetSafeHwnd())
        return CRect(0, 0, 0, 0);
    // The close button is 16 by 15, the size its icon is set to, and is centred vertically at the
    // right. A client of 200 by 21 gives left 182, top 3, right 198, bottom 18. In the other mode
    // the button covers exactly the text rectangle.
    if (m_dwCaptionStyle & TKCS_CLOSE_BUTTON) {
        CRect client;
        GetClientRect(&client);
        const int top = (client.Height() - 15) / 2;
        return CRect(client.Width() - 18, top, client.Width() - 2, top + 15);
    }
    return GetTextRect();
}

void CTKCaption::DrawCaptionBack(CDC* dc, CRect rect)
{
    if (CTKCaptionTheme* theme = GetCaptionTheme())
        theme->DrawCaptionBack(dc, this, rect);
}

void CTKCaption::DrawCaptionText(CDC* dc)
{
    if (CTKCaptionTheme* theme = GetCaptionTheme())
        theme->DrawCaptionText(dc, this);
}

void CTKCaption::DrawCaptionIcon(CDC* dc, CRect rect)
{
    if (CTKCaptionTheme* theme = GetCaptionTheme())
        theme->DrawCaptionIcon(dc, this, rect);
}

void CTKCaption::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CTKPGradientColor background;
    background.SetStandardValue(CTKPColorTable::Get().GetColor(COLOR_3DFACE));
    CTKMemDC memory(&paint, client, background);
    if (!memory.IsValid())
        return;
    // Keeps the caption's drawing out of the area of a visible button. In text mode that area is
    // the text rectangle, so the button shows the text; once it is hidden, the caption's own text
    // appears there.
    if (m_btnCaption.GetSafeHwnd() && m_btnCaption.IsWindowVisible()) {
        CRect button;
        m_btnCaption.GetWindowRect(&button);
        ScreenToClient(&button);
        memory.ExcludeClipRect(&button);
    }
    DrawCaptionBack(&memory, client);
    DrawCaptionText(&memory);
    DrawCaptionIcon(&memory, client);
}

BOOL CTKCaption::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, because OnPaint fills the whole client area and a separate
    // erase would flicker.
    return TRUE;
}

void CTKCaption::OnSize(UINT type, int cx, int cy)
{
    CStatic::OnSize(type, cx, cy);
    // The icon hangs on the right edge, so after a resize the whole bar is redrawn to remove it
    // from its old place.
    if (m_hIcon)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTKCaption::OnWindowPosChanged(WINDOWPOS* pos)
{
    CStatic::OnWindowPosChanged(pos);
    if (m_btnCaption.GetSafeHwnd()) {
        // The close button follows the right edge, and a text button is fitted to the new width
        // limit.
        const CRect button = GetButtonRect();
        m_btnCaption.MoveWindow(&button);
    }
}

void CTKCaption::OnSysColorChange()
{
    if (CTKThemeStyle* theme = GetTheme())
        theme->RefreshMetrics();
    CStatic::OnSysColorChange();
    // Colours given through SetCaptionColors survive a system colour change; the defaults are read
    // again and passed to the button.
    if (!m_bUserColors) {
        m_clrText = ::GetSysColor(COLOR_BTNTEXT);
        m_clrBorder = ::GetSysColor(COLOR_BTNFACE);
        m_clrBackground = ::GetSysColor(COLOR_BTNFACE);
        ApplyColorsToButton();
    }
}

void CTKCaption::OnSettingChange(UINT flags, LPCWSTR section)
{
    if (CTKThemeStyle* theme = GetTheme())
        theme->RefreshMetrics();
    CStatic::OnSettingChange(flags, section);
}

void CTKCaption::OnCaptionButton()
{
    if (m_dwCaptionStyle & TKCS_CLOSE_BUTTON) {
        // The owner receives this like an ordinary control click: the caption's ID with
        // notification code 0, and the caption's window handle.
        if (HWND notify = GetNotifyWindow())
            ::SendMessageW(notify, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
        return;
    }
    ShowPopup();
}

LRESULT CTKCaption::OnPinned(WPARAM wParam, LPARAM lParam)
{
    // Comes first because it moves the child back to the pane; the rectangle computed below is in
    // the pane's coordinates.
    KillPopup();
    if (m_pChild && m_pChild->GetSafeHwnd() && m_pParentView && m_pParentView->GetSafeHwnd()) {
        // Uses the pane's present size, not the remembered one. With an offset of 20, a pane of
        // 500 by 360 puts the child at top 20, with a height of 340.
        m_pParentView->GetClientRect(&m_rcChild);
        m_rcChild.top += m_nOffset;
        m_pChild->MoveWindow(&m_rcChild);
    }
    if (HWND notify = GetNotifyWindow())
        ::SendMessageW(notify, XTWM_CAPTION_PUSHPIN, wParam, lParam);
    Invalidate();
    return 0;
}

// The child is back in its pane before the owner hears of the closing. Unlike OnPinned, this
// leaves the child's rectangle and the button's visibility alone.
LRESULT CTKCaption::OnPopupClosed(WPARAM wParam, LPARAM lParam)
{
    if (m_btnCaption.GetSafeHwnd())
        m_btnCaption.SetState(FALSE);
    DestroyPopup();
    if (HWND notify = GetNotifyWindow())
        ::SendMessageW(notify, XTWM_CAPTION_CANCEL, wParam, lParam);
    Invalidate();
    return 0;
}

// ---------------------------------------------------------------- popup

BEGIN_MESSAGE_MAP(CTKCaptionPopupWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_BN_CLICKED(TKCAPTION_BUTTON_ID, OnPin)
END_MESSAGE_MAP()

CTKCaptionPopupWnd::CTKCaptionPopupWnd()
{
    // The window class is registered once and shared by later popups. A class that already exists
    // is accepted; another failure throws and leaves the flag false, so the next popup tries
    // again. DefWindowProcW suffices because MFC puts its own window procedure in place during
    // CreateEx.
    static bool s_registered = false;
    if (s_registered)
        return;
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"TKCaptionPopupWnd";
    if (!::RegisterClassW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        AfxThrowResourceException();
    s_registered = true;
}

CTKCaptionPopupWnd::~CTKCaptionPopupWnd()
{
    // The window goes before the objects, so the child is handed back and the caption's window is
    // closed before its object is deleted. The icons were extracted for this popup, which has to
    // destroy them.
    if (GetSafeHwnd())
        DestroyWindow();
    delete m_pCaption;
    if (m_hIconHot)
        ::DestroyIcon(m_hIconHot);
    if (m_hIconNormal)
        ::DestroyIcon(m_hIconNormal);
}

BOOL CTKCaptionPopupWnd::Create(const RECT& rect, CTKCaption* ownerCaption, CWnd* child)
{
    if (!ownerCaption || !ownerCaption->GetSafeHwnd() || !child || !child->GetSafeHwnd())
        return FALSE;
    m_pOwnerCaption = ownerCaption;
    m_pChild = child;
    if (!CreateEx(WS_EX_TOOLWINDOW, L"TKCaptionPopupWnd", L"", WS_POPUP | WS_VISIBLE | WS_DLGFRAME, rect,
                  ownerCaption, 0))
        return FALSE;
    // Must be read before SetParent, after which the popup itself would be the parent.
    // RestoreChild depends on it.
    m_hwndFormerParent = ::GetParent(child->GetSafeHwnd());
    ::SetParent(child->GetSafeHwnd(), m_hWnd);

    CString title;
    CTKPResourceLoader::Get()->LoadString(title, IDS_TK_PUSH_PIN);
    m_pCaption = new CTKCaption;
    const BOOL captionMade =
        m_pCaption->Create(this, title, TKCS_RAISED, WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(0, 0, 0, 0), 0xFFFF);
    // Create has just set this flag for a caption without a close button. Here the caption draws
    // its title itself, and m_btnPin is a separate button of the popup.
    m_pCaption->m_bTextButton = 0;
    if (!captionMade || !m_btnPin.Create(L"", WS_CHILD | WS_VISIBLE | BS_ICON | BS_OWNERDRAW | BS_CENTER | BS_VCENTER,
                                         CRect(0, 0, 0, 0), this, TKCAPTION_BUTTON_ID)) {
        // Without its caption or pin the popup is no use: the child goes home with its destruction.
        DestroyWindow();
        return FALSE;
    }
    CImageList pins;
    if (LoadPins(pins)) {
        // The extracted icons do not depend on the local image list, so they outlive it and are
        // kept for the destructor.
        m_hIconNormal = pins.ExtractIcon(0);
        m_hIconHot = pins.ExtractIcon(1);
        m_btnPin.SetIcon(CSize(16, 15), m_hIconNormal, m_hIconHot, FALSE);
    }
    SetTimer(TIMER_FOCUS, 10, nullptr);
    return TRUE;
}

// Stacks a 19-pixel caption over the child, inside a 2-pixel margin that leaves the line drawn by
// OnPaint visible. For a client of 200 by 300, the caption spans 2 to 21 vertically, the child 21
// to 298, and the pin is 12 by 15 at left 184, top 4.
void CTKCaptionPopupWnd::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(2, 2);
    CRect caption(client.left, client.top, client.right, client.top + 19);
    if (m_pCaption && m_pCaption->GetSafeHwnd())
        m_pCaption->MoveWindow(&caption);
    if (m_pChild && m_pChild->GetSafeHwnd()) {
        const CRect below(client.left, caption.bottom, client.right, client.bottom);
        m_pChild->MoveWindow(&below);
    }
    if (m_btnPin.GetSafeHwnd()) {
        CRect pin(caption.right - 16, caption.top, caption.right, caption.bottom);
        pin.DeflateRect(2, 2);
        m_btnPin.MoveWindow(&pin);
    }
}

void CTKCaptionPopupWnd::OnTimer(UINT_PTR id)
{
    if (id != TIMER_FOCUS) {
        CWnd::OnTimer(id);
        return;
    }
    CheckFocus();
}

void CTKCaptionPopupWnd::CheckFocus()
{
    CheckFocus(::GetFocus());
}

// Returns TRUE when focus has left and the cancel message was posted. GetFocus gives null when
// another thread's window has the focus, so switching to another application closes the popup too.
BOOL CTKCaptionPopupWnd::CheckFocus(HWND focus)
{
    // The child's own controls count as inside too.
    const bool inside = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    if (inside || !m_pOwnerCaption || !m_pOwnerCaption->GetSafeHwnd() || !GetSafeHwnd())
        return FALSE;
    // Stopped before posting; otherwise further ticks could queue more cancel messages before the
    // caption handles the first.
    KillTimer(TIMER_FOCUS);
    // Posted: the caption destroys this popup when it hears of it.
    m_pOwnerCaption->PostMessage(XTWM_CAPTION_CANCEL);
    return TRUE;
}

void CTKCaptionPopupWnd::OnPin()
{
    if (m_pOwnerCaption && m_pOwnerCaption->GetSafeHwnd()) {
        // Without this, a tick that finds the focus elsewhere could post a cancel after the pin
        // message. The pin message is posted because its handler destroys the popup, along with
        // the button whose click is still being processed.
        KillTimer(TIMER_FOCUS);
        m_pOwnerCaption->PostMessage(XTWM_CAPTION_PUSHPIN);
    }
}

void CTKCaptionPopupWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    dc.Draw3dRect(client, CTKPColorTable::Get().GetColor(COLOR_3DSHADOW),
                  CTKPColorTable::Get().GetColor(COLOR_3DHILIGHT));
    if (m_pCaption && m_pCaption->GetSafeHwnd())
        m_pCaption->Invalidate();
}

// Does nothing when the child or its former parent no longer has a window.
void CTKCaptionPopupWnd::RestoreChild()
{
    if (m_pChild && m_pChild->GetSafeHwnd() && m_hwndFormerParent && ::IsWindow(m_hwndFormerParent))
        ::SetParent(m_pChild->GetSafeHwnd(), m_hwndFormerParent);
}

void CTKCaptionPopupWnd::OnDestroy()
{
    // WM_DESTROY reaches a window before its children are destroyed, so moving the child out here
    // keeps it alive. Left in place, it would be destroyed with the popup.
    RestoreChild();
    CWnd::OnDestroy();
}
