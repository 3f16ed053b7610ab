// The palette of a drop-down toolbar button and the frame that shows it.
#include "officeui/toolbars/DARADropDownToolBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAMenuSounds.h"
#include "officeui/toolbars/DARAPopupMenu.h"

IMPLEMENT_SERIAL(CDARADropDownToolBar, CDARAToolBar, 1)

namespace {

constexpr UINT kEmbeddedBarId = 59431;
constexpr UINT kDropDownToolBarIdlePrompt = 0xE001;  // AFX_IDS_IDLEMESSAGE
// The style bit that marks a palette's hot button (drawn pressed).
constexpr UINT kDropDownToolBarHotMark = DARA_TBBS_PRESSED;

// Null unless the bar's parent is a drop-down frame. The source palette has the same class but
// need not sit in such a frame, so callers test the result.
CDARADropDownFrame* FrameOf(const CWnd* pBar)
{
    return pBar ? DYNAMIC_DOWNCAST(CDARADropDownFrame, pBar->GetParent()) : nullptr;
}

// Whether the user holds a mouse button down now (the physical state: the
// palette may be dropped before the press reaches any queue).
BOOL MouseButtonHeld()
{
    // The high bit means the key is down at this moment. Both buttons are tested, so swapped mouse
    // buttons make no difference.
    return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 || (::GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
}

}  // namespace

// ---- the palette's toolbar ----

BEGIN_MESSAGE_MAP(CDARADropDownToolBar, CDARAToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

void CDARADropDownToolBar::ForgetSharedButtons()
{
    // The buttons live on in the source palette, so a mark left on them would show up there and in
    // the next copy. RemoveAll drops only the pointers.
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARAToolbarButton*>(m_buttons.GetNext(pos));
        button->m_nStyle &= ~kDropDownToolBarHotMark;
    }
    m_buttons.RemoveAll();
}

void CDARADropDownToolBar::MarkHot(int iOld, int iNew)
{
    if (iOld == iNew)
        return;
    if (CDARAToolbarButton* old = GetButton(iOld)) {
        old->m_nStyle &= ~kDropDownToolBarHotMark;
        InvalidateButton(iOld);
    }
    if (CDARAToolbarButton* hot = GetButton(iNew)) {
        hot->m_nStyle |= kDropDownToolBarHotMark;
        InvalidateButton(iNew);
    }
    // Paints at once instead of waiting for the queue to empty, so the mark keeps up with the
    // mouse.
    UpdateWindow();
}

void CDARADropDownToolBar::OnMouseLeave()
{
    // Done before the base handler, which may change m_nHotIndex and so lose the index of the
    // marked button.
    MarkHot(m_nHotIndex, -1);
    CDARAToolBar::OnMouseLeave();
}

BOOL CDARADropDownToolBar::LoadToolBar(UINT uiResID, UINT uiColdResID, UINT uiMenuResID, BOOL /*bPrivate*/,
                                       UINT uiDisabledResID, UINT uiMenuDisabledResID, UINT uiHotResID)
{
    return CDARAToolBar::LoadToolBar(uiResID, uiColdResID, uiMenuResID, TRUE, uiDisabledResID,
                                     uiMenuDisabledResID, uiHotResID);
}

BOOL CDARADropDownToolBar::LoadToolBarFromIds(UINT uiResID, const CDARAToolBarImageIds& ids, BOOL /*bPrivate*/)
{
    return CDARAToolBar::LoadToolBarFromIds(uiResID, ids, TRUE);
}

void CDARADropDownToolBar::OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL bDisableIfNoHndler)
{
    UpdateButtonsFrom(GetCommandTarget(), bDisableIfNoHndler);
}

void CDARADropDownToolBar::CopyLockedLook(CDARADropDownToolBar& source)
{
    SetOwnSizes(source.m_sizeOwnButton, source.m_sizeOwnImage, source.m_bOwnImagesUnscaled);
    m_bFollowsLargeIcons = source.m_bFollowsLargeIcons;
    source.GetLockedImages().CopyTo(GetLockedImages());
    source.GetLockedLargeImages().CopyTo(GetLockedLargeImages());
    source.GetLockedMenuImages().CopyTo(GetLockedMenuImages());
}

void CDARADropDownToolBar::ShareButtons(const CDARAToolBar& source)
{
    // The cast is unchecked: the source must really be a CDARADropDownToolBar. Both lists then
    // hold the same button objects, so ForgetSharedButtons has to run before this bar is torn
    // down.
    const auto& palette = static_cast<const CDARADropDownToolBar&>(source);
    for (POSITION pos = palette.m_buttons.GetHeadPosition(); pos;)
        m_buttons.AddTail(palette.m_buttons.GetNext(pos));
}

BOOL CDARADropDownToolBar::OnSendCommand(const CDARAToolbarButton* pButton)
{
    // A refused button returns before anything happens: the palette stays open and the holding
    // button keeps its command.
    if (!pButton || (pButton->m_nStyle & DARA_TBBS_DISABLED) || pButton->m_nID == 0 ||
        pButton->m_nID == static_cast<UINT>(-1))
        return FALSE;
    const UINT command = pButton->m_nID;
    CDARADropDownFrame* frame = FrameOf(this);
    if (frame && frame->m_pParentBtn)
        frame->m_pParentBtn->SetDefaultCommand(command);
    // The command is posted before the close, so when both windows belong to one thread it is
    // handled first.
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    if (owner && owner->GetSafeHwnd())
        owner->PostMessage(WM_COMMAND, command, 0);
    // Closed by a posted message: this bar is a member of the frame that goes.
    if (frame && frame->GetSafeHwnd())
        frame->PostMessage(WM_CLOSE);
    return TRUE;
}

void CDARADropDownToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows also sends WM_MOUSEMOVE when the mouse has not moved, for example after a window
    // appears under it. With whole coordinates, a difference below 1 on both axes means the same
    // point.
    if (std::abs(point.x - m_ptLastMouse.x) < 1 && std::abs(point.y - m_ptLastMouse.y) < 1)
        return;
    m_ptLastMouse = point;
    const int before = m_nHotIndex;
    CDARAToolBar::OnMouseMove(nFlags, point);
    MarkHot(before, m_nHotIndex);
    // With the mouse on no button and no popup menu tracked, the owner's message text goes back to
    // the idle prompt.
    if (m_nHotIndex < 0 && !CDARAPopupMenu::GetActiveTrackedPopup()) {
        if (CWnd* owner = GetOwner())
            owner->SendMessage(WM_SETMESSAGESTRING, kDropDownToolBarIdlePrompt);
    }
}

void CDARADropDownToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // The capture taken in OnCreate brings releases from anywhere on the screen here, so the point
    // can lie outside the bar.
    if (!client.PtInRect(point)) {
        // Released elsewhere: nothing is chosen, and the mouse is free again.
        if (::GetCapture() == m_hWnd)
            ReleaseCapture();
        // While customizing, the palette stays open to take dropped buttons.
        if (!s_bCustomizing) {
            if (CDARADropDownFrame* frame = FrameOf(this))
                frame->PostMessage(WM_CLOSE);
            return;
        }
    } else if (CDARAToolbarButton* button = GetButton(m_nHotIndex)) {
        // The hot button is the one released on.
        m_nPressedIndex = m_nHotIndex;
        // The press that dropped the palette went to the holding button, so this bar may have seen
        // no button-down; the pressed index is set by hand for the base handler. The pressed bit
        // is removed because in a palette it only marks the hot button.
        button->SetStyle(button->m_nStyle & ~DARA_TBBS_PRESSED);
    }
    CDARAToolBar::OnLButtonUp(nFlags, point);
}

// ---- the frame ----

IMPLEMENT_SERIAL(CDARADropDownFrame, CMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CDARADropDownFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATEAPP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDARADropDownFrame::~CDARADropDownFrame()
{
    // The buttons belong to the source palette.
    m_wndToolBar.ForgetSharedButtons();
    // The list is already empty at this point, so destroying the bar cannot reach the source
    // palette's buttons.
    if (m_bDestroyToolBar && m_wndToolBar.GetSafeHwnd())
        m_wndToolBar.DestroyWindow();
}

BOOL CDARADropDownFrame::IsHolderHorizontal() const
{
    CDARAToolBar* holder = m_pParentBtn ? DYNAMIC_DOWNCAST(CDARAToolBar, m_pParentBtn->GetParentWnd()) : nullptr;
    return holder ? holder->IsHorizontal() : TRUE;
}

// Set m_pParentBtn before calling: OnCreate runs inside CreateEx and takes the orientation from
// it. The object must come from new, because PostNcDestroy deletes it; a failed creation ends
// there too, so the frame must not be used after FALSE.
BOOL CDARADropDownFrame::Create(CWnd* pParent, int x, int y, CDARADropDownToolBar* pSource)
{
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kPopup);
    static CString s_class;
    if (s_class.IsEmpty())
        s_class = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    m_pSource = pSource;
    // Only -1 for both coordinates means that no position was given. A point such as (-1, 40) is
    // used as it is, since a monitor to the left has negative coordinates.
    if (x != -1 || y != -1) {
        m_ptPosition = CPoint(x, y);
    } else if (pParent && pParent->GetSafeHwnd()) {
        CRect client;
        pParent->GetClientRect(&client);
        pParent->ClientToScreen(&client);
        m_ptPosition = client.TopLeft() + CPoint(5, 5);
    } else {
        m_ptPosition = CPoint(0, 0);
    }
    CWnd* owner = pParent ? (pParent->GetOwner() ? pParent->GetOwner() : pParent) : nullptr;
    // The size is zero only until OnCreate calls RecalcLayout, which measures the bar and places
    // the frame.
    const CRect at(m_ptPosition, CSize(0, 0));
    if (!CMiniFrameWnd::CreateEx(0, s_class, m_strTitle, WS_POPUP, at, owner, 0))
        return FALSE;
    // Shown without activation, so the window the user was working in stays active.
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

int CDARADropDownFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The palette runs across its holder: a horizontal toolbar drops a vertical palette, a
    // vertical one a horizontal palette.
    const DWORD style = IsHolderHorizontal() ? (WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
                                             : (WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    if (!m_wndToolBar.CreateEx(this, 0x0800, style, CRect(1, 1, 1, 1), kEmbeddedBarId))
        return -1;
    m_wndToolBar.m_dwStyle &= ~CBRS_GRIPPER;
    // Look and buttons must both be in place before RecalcLayout, which sizes the frame from them.
    if (m_pSource) {
        m_wndToolBar.CopyLockedLook(*m_pSource);
        // Picked commands and the idle prompt go to the bar's owner, so the copy takes the
        // source's owner.
        if (CWnd* owner = m_pSource->GetOwner())
            m_wndToolBar.SetOwner(owner);
        m_wndToolBar.ShareButtons(*m_pSource);
    }
    RecalcLayout();
    // The palette's bar follows the mouse until the button that dropped it
    // is released, or, dropped with no button held, until the next click
    // (which closes it). While customizing, a release elsewhere keeps the
    // palette open: dropped then with no button held it takes no capture,
    // or the customization sheet would lose its first click.
    if (MouseButtonHeld() || !CDARAToolBar::s_bCustomizing) {
        if (::GetCapture())
            ::ReleaseCapture();
        m_wndToolBar.SetCapture();
    }
    return 0;
}

void CDARADropDownFrame::RecalcLayout(BOOL /*bNotify*/)
{
    if (!GetSafeHwnd() || !m_wndToolBar.GetSafeHwnd())
        return;
    const BOOL horzHolder = IsHolderHorizontal();
    // A layout of 100 by 22 gives a frame of 106 by 28. If the client area is that large too,
    // OnSize makes the bar 102 by 24, one pixel more than the layout on each side.
    CSize size = m_wndToolBar.CalcFixedLayout(FALSE, !horzHolder);
    size.cx += 6;
    size.cy += 6;
    const CRect work = CDARAPopupMenu::GetWorkAreaAt(m_ptPosition);
    CPoint at = m_ptPosition;
    CDARAToolBar* holder = m_pParentBtn ? DYNAMIC_DOWNCAST(CDARAToolBar, m_pParentBtn->GetParentWnd()) : nullptr;
    // Take a frame 106 wide at x 1850 and a work area ending at 1920. Beside a vertical holder
    // whose left edge is 1830 it flips to the other side, at 1724; otherwise it slides left to
    // 1813.
    if (at.x + size.cx > work.right) {
        if (holder && !horzHolder) {
            CRect bar;
            holder->GetWindowRect(&bar);
            at.x = bar.left - size.cx;
        } else {
            at.x = work.right - size.cx - 1;
        }
    }
    // The frame moves above the button with a gap of 4: a button top of 1000 and a height of 28
    // give 968. The button's rectangle is in the holder's client coordinates and is converted
    // first. Without a holder the frame moves up by its own height, but not past 0.
    if (at.y + size.cy > work.bottom) {
        if (m_pParentBtn && holder) {
            CRect button = m_pParentBtn->m_rect;
            holder->ClientToScreen(&button);
            at.y = button.top - size.cy - 4;
        } else {
            at.y = (std::max)(0L, at.y - size.cy);
        }
    }
    SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDARADropDownFrame::OnSize(UINT nType, int cx, int cy)
{
    CMiniFrameWnd::OnSize(nType, cx, cy);
    // The 2 pixels left free on each side hold the two nested edges drawn in OnPaint. The test is
    // needed because WM_SIZE can arrive before the bar has a window.
    if (m_wndToolBar.GetSafeHwnd())
        m_wndToolBar.SetWindowPos(nullptr, 2, 2, cx - 4, cy - 4, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDARADropDownFrame::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CDARAGlobals& g = DARAGlobals();
    dc.Draw3dRect(&client, g.m_clrLight, g.m_clrDarkShadow);
    client.DeflateRect(1, 1);
    dc.Draw3dRect(&client, g.m_clrHighlight, g.m_clrShadow);
}

BOOL CDARADropDownFrame::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Filled here with the current face colour instead of the window class's brush; TRUE tells
    // Windows that the background is done.
    pDC->FillSolidRect(&client, DARAGlobals().m_clrFace);
    return TRUE;
}

void CDARADropDownFrame::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    CMiniFrameWnd::OnActivateApp(bActive, dwThreadID);
    // Closing destroys the window and PostNcDestroy deletes this object before SendMessage
    // returns, so no member may be touched afterwards. While customizing, the palette survives a
    // switch to another application.
    if (!bActive && !CDARAToolBar::s_bCustomizing)
        SendMessage(WM_CLOSE);
}

void CDARADropDownFrame::OnDestroy()
{
    // The button forgets the frame first, so code run by the message below no longer finds a
    // drop-down open. The palette's capture may have kept the release from the holder, so the
    // holder is sent a button-up at the cursor's position, in its own client coordinates.
    if (CDARADropDownToolbarButton* button = m_pParentBtn) {
        button->OnFrameDestroyed();
        button->SetStyle(button->m_nStyle & ~DARA_TBBS_PRESSED);
        if (CWnd* holder = button->GetParentWnd(); holder && holder->GetSafeHwnd()) {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            holder->ScreenToClient(&cursor);
            holder->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
        }
    }
    CMiniFrameWnd::OnDestroy();
}

void CDARADropDownFrame::PostNcDestroy()
{
    // Repaints the button without its pressed look. The button is read once more here, so it has
    // to outlive the frame's window.
    if (CDARADropDownToolbarButton* button = m_pParentBtn) {
        if (CWnd* holder = button->GetParentWnd(); holder && holder->GetSafeHwnd())
            holder->InvalidateRect(&button->m_rect);
    }
    // Stays last: the destructor runs here, and with it go the embedded bar and its list of shared
    // buttons.
    delete this;
}
