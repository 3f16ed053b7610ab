/*
 * Implements a dockable pane: it creates the window, draws a caption with buttons in its own
 * non-client area, follows the mouse for button presses and drags, and moves the pane between
 * frame edges, groups, tabs and floating frames. OnNcCalcSize reserves the caption and places the
 * buttons, and painting, hit testing and tooltips then read those rectangles. Mouse tracking keeps
 * the hot button in m_nHit and the pressed one in m_nPressedHit, and the action runs on release
 * when the two agree. A docked pane is tied to its group by m_hDefaultSlider, while
 * m_recentDockInfo remembers where it stood so that it can go back. A place has to be recorded
 * before the pane is undocked, because undocking cuts the slider link it is read from.
 */
#include "officeui/docking/DARADockingControlBar.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARABarContainerManager.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARASmartDocking.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/toolbars/DARAPopupMenu.h"

// With VERSIONABLE_SCHEMA, MFC hands an object stored under another schema number to Serialize
// instead of throwing a bad-schema exception. The part of Serialize in this class reads the same
// three values whatever the number.
IMPLEMENT_SERIAL(CDARADockingControlBar, CDARAControlBar, VERSIONABLE_SCHEMA | 2)

CSize CDARADockingControlBar::s_sizeDragThreshold(::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
// Space above and below the caption text, so it counts twice in the height EnableGripper works
// out.
int CDARADockingControlBar::s_nCaptionMargin = 2;
// Gap between the client edge and the first caption button, and between neighbouring buttons.
int CDARADockingControlBar::s_nCaptionButtonMargin = 2;
// When set, the pin is hidden on a pane that cannot auto-hide and the close button on one that
// cannot be closed.
BOOL CDARADockingControlBar::s_bHideUnusableButtons = TRUE;
// The menu button is created in any case and merely hidden while this is FALSE, so the tooltip
// numbers do not depend on it.
BOOL CDARADockingControlBar::s_bShowMenuButton = FALSE;
BOOL CDARADockingControlBar::s_bMinSizeMode = FALSE;
// Distance in pixels handed to the docking checks when no smart docking marker decides the target.
int CDARADockingControlBar::s_nDockSensitivity = 15;
BOOL CDARADockingControlBar::s_bHideInAutoHideMode = FALSE;

BEGIN_MESSAGE_MAP(CDARADockingControlBar, CDARAControlBar)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_CLOSE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_WM_NCMOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETTINGCHANGE()
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiUpdateToolTips, OnUpdateToolTips)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedTipText)
END_MESSAGE_MAP()

namespace {

// Tooltip type of the caption buttons.
const UINT kCaptionTipType = 0x10;

}  // namespace

// A pane takes the slide mode the class has when it is made.
CDARADockingControlBar::CDARADockingControlBar() : m_ahSlideMode(s_ahSlideModeDefault)
{
    // CreateEx may replace this default according to the tabbed style it is given.
    m_pTabbedControlBarRTC = RUNTIME_CLASS(CDARATabbedControlBar);
}

CDARADockingControlBar::~CDARADockingControlBar()
{
    // OnDestroy frees the buttons too. The array is emptied each time, so a second call finds
    // nothing left to delete.
    RemoveCaptionButtons();
}

// Takes a size instead of a rectangle: the pane starts at 0,0 of its parent and gets no create
// context.
BOOL CDARADockingControlBar::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper,
                                    UINT nID, DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle)
{
    const CRect rect(0, 0, sizeDefault.cx, sizeDefault.cy);
    return CreateEx(0, lpszCaption, pParentWnd, rect, bHasGripper, nID, dwStyle, dwTabbedStyle, dwControlBarStyle,
                      nullptr);
}

BOOL CDARADockingControlBar::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper,
                                    UINT nID, DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle,
                                    CCreateContext* pContext)
{
    return CreateEx(0, lpszCaption, pParentWnd, rect, bHasGripper, nID, dwStyle, dwTabbedStyle, dwControlBarStyle,
                      pContext);
}

// Settles the runtime classes and the gripper first, then creates the base window, and only then
// applies alignment, caption height and title. That order matters: base creation sends WM_CREATE,
// so the caption buttons already exist when EnableGripper makes Windows recalculate the frame.
BOOL CDARADockingControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect,
                                        BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle,
                                        DWORD dwControlBarStyle, CCreateContext* pContext)
{
    if (dwStyle & CBRS_FLOAT_MULTI)
        m_pMiniFrameRTC = RUNTIME_CLASS(CDARAMultiMiniFrameWnd);
    // Bit 0x40 is tested first, so a style with both bits, 0x60, gives the outlook bar. With
    // neither bit the class set in the constructor stays.
    if (dwTabbedStyle & 0x40)
        m_pTabbedControlBarRTC = RUNTIME_CLASS(CDARAOutlookBar);
    else if (dwTabbedStyle & 0x20)
        m_pTabbedControlBarRTC = RUNTIME_CLASS(CDARATabbedControlBar);
    // WS_CAPTION and bHasGripper ask for the same thing here. The style bit is taken out so that
    // Windows does not add a system caption to the one the pane draws itself.
    if ((dwStyle & WS_CAPTION) || bHasGripper) {
        m_bHasGripper = TRUE;
        dwStyle &= ~WS_CAPTION;
        bHasGripper = TRUE;
    }
    // The title is withheld from the base call and set below with SetWindowText, once the window
    // and its buttons exist.
    if (!CDARAControlBar::CreateEx(dwStyleEx, nullptr, dwStyle, rect, pParentWnd, nID, dwControlBarStyle, pContext))
        return FALSE;
    m_rectRestored = rect;
    SetCurrentAlignment(dwStyle & CBRS_ALIGN_ANY);
    EnableGripper(bHasGripper);
    // A dialog's size covers its content alone, so the caption is added on top. With a 200 by 100
    // dialog and a caption of 23, the restored rectangle becomes 200 by 123. This has to follow
    // EnableGripper, which sets the height GetCaptionHeight reads.
    if (m_sizeDialog != CSize(0, 0)) {
        m_sizeDialog.cy += GetCaptionHeight();
        m_rectRestored.right = m_rectRestored.left + m_sizeDialog.cx;
        m_rectRestored.bottom = m_rectRestored.top + m_sizeDialog.cy;
    }
    if (lpszCaption)
        SetWindowText(lpszCaption);
    return TRUE;
}

int CDARADockingControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The buttons come before the tooltip, because CreateCaptionToolTip adds one tool for each
    // button it finds.
    SetCaptionButtons();
    CreateCaptionToolTip();
    return 0;
}

// Tool numbers are the button index plus one, which is how ButtonTipText and OnNeedTipText find
// their button again. The tools start with empty rectangles and show nothing until UpdateTooltips
// places them. The text is not stored: the callback value makes the tooltip ask for it through
// TTN_NEEDTEXTW.
void CDARADockingControlBar::CreateCaptionToolTip()
{
    // A pane without tooltips still works.
    if (CDARATooltipManager::MakeTip(m_pToolTip, this, kCaptionTipType)) {
        for (int i = 0; i < GetCaptionButtonCount(); ++i)
            m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKW, CRect(0, 0, 0, 0), static_cast<UINT_PTR>(i + 1));
    }
}

LRESULT CDARADockingControlBar::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    // The message carries a mask of tooltip types, and a change to other types leaves this tooltip
    // alone. A rebuilt tooltip has empty tool rectangles, hence the UpdateTooltips call after it.
    if (wParam & kCaptionTipType) {
        CDARATooltipManager::DropTip(m_pToolTip);
        CreateCaptionToolTip();
        UpdateTooltips();
    }
    return 0;
}

// The order close, pin, menu is fixed for two reasons: ArrangeCaptionButtons fills the caption
// from the right in array order, and ButtonTipText knows the buttons as tools 1, 2 and 3. Earlier
// buttons are deleted first, so the method can be called again.
void CDARADockingControlBar::SetCaptionButtons()
{
    RemoveCaptionButtons();
    m_arrButtons.Add(new CDARACaptionButton(DARA_HTCLOSE, FALSE));
    m_arrButtons.Add(new CDARACaptionButton(DARA_HTPIN, FALSE));
    m_arrButtons.Add(new CDARACaptionButton(DARA_HTMENU, FALSE));
}

// The array owns its buttons. Pointers obtained from FindButtonByHit are dead after this.
void CDARADockingControlBar::RemoveCaptionButtons()
{
    for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i)
        delete m_arrButtons[i];
    m_arrButtons.RemoveAll();
}

// Returns nullptr when no button has the code. RedrawButton accepts that, so the tracking code can
// pass on a hit of 0, meaning no button, without a test.
CDARACaptionButton* CDARADockingControlBar::FindButtonByHit(UINT nHit) const
{
    for (int i = 0; i < GetCaptionButtonCount(); ++i)
        if (GetCaptionButton(i)->m_nHit == nHit)
            return GetCaptionButton(i);
    return nullptr;
}

// Changes the flag alone and repaints nothing. A code without a button is ignored.
void CDARADockingControlBar::EnableCaptionButton(UINT nHit, BOOL bEnable)
{
    if (CDARACaptionButton* button = FindButtonByHit(nHit))
        button->m_bEnabled = bEnable;
}

// Sets the caption height from the current menu text metrics, or 0 when the gripper is off or the
// pane was created without one. With a margin of 2, a text height of 18 and a text margin of 2 it
// comes to 4 + 18 - 2 + 3 = 23.
void CDARADockingControlBar::EnableGripper(BOOL bEnable)
{
    CDARAGlobals& g = DARAGlobals();
    m_cyGripper = (bEnable && m_bHasGripper) ? 2 * s_nCaptionMargin + g.m_nTextHeight - g.m_nTextMargin + 3 : 0;
    // A main frame that is closing lays nothing out any more.
    CWnd* main = AfxGetMainWnd();
    auto* sdi = DYNAMIC_DOWNCAST(CDARAFrameWnd, main);
    auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, main);
    if ((sdi && sdi->IsClosing()) || (mdi && mdi->IsClosing()))
        return;
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE, where the new height is taken off the
    // client area. Without it the old client area would stay until the next resize.
    if (GetSafeHwnd())
        CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A floating pane or a tabbed document has no caption of its own, even if m_cyGripper is set.
// Callers take 0 to mean that there is no caption to lay out or draw.
int CDARADockingControlBar::GetCaptionHeight() const
{
    if (IsFloating() || IsMDITabbed() || m_cyGripper == 0)
        return 0;
    return m_cyGripper + CDARAVisualManager::GetInstance()->GetDockingBarCaptionExtra();
}

// A pinned pane is judged by its strip and not by its own window: it counts as visible when it is
// of the kind that hides in auto-hide mode and the strip exists and shows. Otherwise the base
// class answers.
BOOL CDARADockingControlBar::IsVisible() const
{
    if (IsAutoHideMode()) {
        if (!IsHideInAutoHideMode())
            return FALSE;
        return m_pAutoHideBar && m_pAutoHideBar->GetSafeHwnd() && m_pAutoHideBar->IsWindowVisible();
    }
    return CDARAControlBar::IsVisible();
}

BOOL CDARADockingControlBar::CanAcceptBar(const CDARABaseControlBar* pBar) const
{
    // Another pane docks beside or joins this one only where this one stands
    // docked or floats in a group frame.
    if (!DYNAMIC_DOWNCAST(CDARADockingControlBar, const_cast<CDARABaseControlBar*>(pBar)))
        return FALSE;
    return IsDocked() || IsInFloatingMultiPaneFrameWnd();
}

BOOL CDARADockingControlBar::IsInFloatingMultiPaneFrameWnd() const
{
    return DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, GetParentMiniFrame(TRUE)) != nullptr;
}

// Auto-hide needs a slider, since the slider's side is the one the pane would be pinned to. That
// side must be among the sides the dock manager allows: if left and right are allowed, a pane
// docked at the top gives 0 in the mask and FALSE.
BOOL CDARADockingControlBar::CanAutoHide() const
{
    if (!CDARAControlBar::CanAutoHide())
        return FALSE;
    CDARASlider* slider = GetDefaultSlider();
    CDARADockManager* manager = GetDockManager();
    return slider && manager && (manager->GetAutoHideSides() & slider->GetCurrentAlignment()) != 0;
}

BOOL CDARADockingControlBar::CanAcceptMiniFrame(CDARAMiniFrameWnd* pMiniFrame) const
{
    return pMiniFrame && pMiniFrame->CanBeDockedToBar(this);
}

// The pane keeps the size it has, whatever stretch or direction is asked for. Before the window
// exists the answer is 0 by 0.
CSize CDARADockingControlBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/)
{
    CRect rect;
    if (GetSafeHwnd())
        GetWindowRect(&rect);
    return rect.Size();
}

// ---- caption and non-client area ----

CRect CDARADockingControlBar::GetCaptionRect() const
{
    CRect window;
    GetWindowRect(&window);
    // In window coordinates, with the origin at the window's top left corner, as the button
    // rectangles are.
    return CRect(0, 0, window.Width(), GetCaptionHeight());
}

// Expects the client rectangle in window coordinates, with the caption lying directly above its
// top. It first decides which buttons are hidden, then places the right-hand ones, then the
// left-hand ones in the room that is left.
void CDARADockingControlBar::ArrangeCaptionButtons(const CRect& rectWindowClient)
{
    const int caption = GetCaptionHeight();
    CSize button = CDARAMenuGlyphs::GetGlyphSize();
    // Padding around the glyph: a 9 by 9 glyph gives a 15 by 17 button before the visual manager
    // adds its extra size.
    button.cx += 2 * 3;
    button.cy += 2 * 4;
    CSize extra(0, 0);
    CDARAVisualManager::GetInstance()->GetButtonExtraSize(&extra);
    button += extra;
    // Centres the buttons in the caption. With the client top at 23, a caption of 23, a button
    // height of 17 and no offset, the top is 23 - 23 + 3 = 3.
    const int top = rectWindowClient.top - caption + (caption - button.cy) / 2 - m_nCaptionButtonsOffset;
    int right = rectWindowClient.right - s_nCaptionButtonMargin;
    int left = rectWindowClient.left + s_nCaptionButtonMargin;
    for (int i = 0; i < GetCaptionButtonCount(); ++i) {
        CDARACaptionButton* b = GetCaptionButton(i);
        // A button may end up somewhere else or hidden, so the pushed and hot looks of the former
        // layout are dropped.
        b->m_bPushed = b->m_bFocused = FALSE;
        b->m_bHidden = caption == 0;
        if (s_bHideUnusableButtons && ((b->m_nHit == DARA_HTPIN && !CanAutoHide()) ||
                                       (b->m_nHit == DARA_HTCLOSE && !CanBeClosed())))
            b->m_bHidden = TRUE;
        if (b->m_nHit == DARA_HTMENU && !s_bShowMenuButton)
            b->m_bHidden = TRUE;
    }
    // Runs from the right edge inwards. With a client right of 200, a margin of 2 and buttons 15
    // wide, the first visible button starts at 183 and the second at 166. A hidden button takes no
    // room.
    for (int i = 0; i < GetCaptionButtonCount(); ++i) {
        CDARACaptionButton* b = GetCaptionButton(i);
        if (b->m_bHidden || b->m_bLeftAlign)
            continue;
        right -= button.cx;
        b->Move(CPoint(right, top));
        right -= s_nCaptionButtonMargin;
    }
    // Has to follow the right-hand pass, because it uses what that pass left in right. That value
    // lies one margin beyond the leftmost placed button, so adding the margin gives the button's
    // edge again: 164 + 2 = 166 in the case of two buttons.
    for (int i = 0; i < GetCaptionButtonCount(); ++i) {
        CDARACaptionButton* b = GetCaptionButton(i);
        if (b->m_bHidden || !b->m_bLeftAlign)
            continue;
        // It gives way once its left edge reaches the right-hand group.
        if (left >= right + s_nCaptionButtonMargin) {
            b->m_bHidden = TRUE;
            continue;
        }
        b->Move(CPoint(left, top));
        left += button.cx + s_nCaptionButtonMargin;
    }
}

void CDARADockingControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The proposed window rectangle, before the borders come off.
    const CRect proposed = lpncsp->rgrc[0];
    // On entry the first rectangle is the proposed window; after the base call it is the client
    // area without the borders. The caption is then taken off what remains.
    CDARAControlBar::OnNcCalcSize(bCalcValidRects, lpncsp);
    // A floating pane has its title in the frame around it. The buttons are marked hidden so that
    // hit testing, which checks that flag, cannot find them at old positions.
    if (IsFloating()) {
        for (int i = 0; i < GetCaptionButtonCount(); ++i)
            GetCaptionButton(i)->m_bHidden = TRUE;
        return;
    }
    RECT& client = lpncsp->rgrc[0];
    client.top += GetCaptionHeight();
    // A window smaller than its borders and caption would give a client area of negative size. It
    // is held at zero instead: a client area from 0 to 10 with a caption of 23 ends as top 23,
    // bottom 23.
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    // The buttons live in window coordinates.
    ArrangeCaptionButtons(CRect(client.left - proposed.left, client.top - proposed.top, client.right - proposed.left,
                                client.bottom - proposed.top));
    UpdateTooltips();
}

void CDARADockingControlBar::OnEraseNCBackground(CDC* pDC, CRect rectBar)
{
    CDARAVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rectBar, rectBar, TRUE);
}

// Measures the visible buttons first, so that the title gets the gap between the left-hand and the
// right-hand group. The visual manager fills the background and returns the text colour, which the
// title and the buttons then share.
void CDARADockingControlBar::DrawCaption(CDC* pDC, CRect rectCaption)
{
    // Starts as an empty rectangle at the right edge, which is what the visual manager gets when
    // no right-hand button shows. Otherwise it becomes the rectangle of the leftmost right-hand
    // button.
    CRect buttons(rectCaption.right, rectCaption.top, rectCaption.right, rectCaption.bottom);
    int textLeft = rectCaption.left, textRight = rectCaption.right;
    for (int i = 0; i < GetCaptionButtonCount(); ++i) {
        CDARACaptionButton* b = GetCaptionButton(i);
        if (b->m_bHidden)
            continue;
        if (b->m_bLeftAlign) {
            textLeft = std::max<int>(textLeft, b->m_rect.right);
        } else {
            textRight = std::min<int>(textRight, b->m_rect.left);
            if (b->m_rect.left < buttons.left)
                buttons = b->m_rect;
        }
    }
    const COLORREF text =
        CDARAVisualManager::GetInstance()->OnFillDockingBarCaption(pDC, this, m_bActive, rectCaption, buttons);
    // CDARACaptionButton painting follows in OnNcPaint, which resets this colour after each
    // button.
    for (int i = 0; i < GetCaptionButtonCount(); ++i)
        GetCaptionButton(i)->m_clrForeground = text;
    const CString title = GetWindowText();
    if (title.IsEmpty())
        return;
    CRect textRect(textLeft, rectCaption.top + 1, textRight, rectCaption.bottom + 1);
    // Keeps the title four pixels off the buttons or the edges: a gap from 0 to 166 leaves 4 to
    // 162 for the text. A longer title ends in an ellipsis.
    textRect.DeflateRect(4, 0);
    CFont* old = pDC->SelectObject(&DARAGlobals().m_fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(text);
    pDC->DrawText(title, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(old);
}

// Draws the whole bar area and the caption, while the clip region limits what reaches the screen.
// RedrawButton uses this by setting m_rectRedraw, so a single button is refreshed by the same
// code.
void CDARADockingControlBar::OnNcPaint()
{
    // The shared flag is read once, so that entering and leaving the critical section match even
    // if the flag changes during the paint.
    const bool locked = s_bPaintLocked != FALSE;
    if (locked)
        ::EnterCriticalSection(PaintLock());
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    // Both rectangles are moved to window coordinates, the ones CWindowDC and the caption buttons
    // use.
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    // The copy at the end covers the whole window, so without this exclusion it would wipe out the
    // client area.
    dc.ExcludeClipRect(&client);
    if (!m_rectRedraw.IsRectEmpty())
        dc.IntersectClipRect(&m_rectRedraw);
    // Drawn off screen when a bitmap of the window's size can be had, then
    // copied out in one go.
    CDC memory;
    CBitmap bitmap;
    CBitmap* oldBitmap = nullptr;
    CDC* target = &dc;
    // If either the memory device context or the bitmap cannot be made, target stays on the window
    // itself and the drawing goes straight to the screen.
    if (memory.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, window.Width(), window.Height())) {
        oldBitmap = memory.SelectObject(&bitmap);
        target = &memory;
    }
    OnEraseNCBackground(target, window);
    const int caption = GetCaptionHeight();
    if (caption > 0) {
        // The caption is drawn two pixels shorter than its height, so the bar's background shows
        // in the last two rows: a height of 23 is filled from 0 to 21.
        CRect rectCaption(client.left, 0, window.right, caption - 2);
        DrawCaption(target, rectCaption);
        for (int i = 0; i < GetCaptionButtonCount(); ++i) {
            CDARACaptionButton* b = GetCaptionButton(i);
            const BOOL state = b->m_nHit == DARA_HTMENU ? TRUE : (b->m_nHit == DARA_HTPIN ? IsAutoHideMode() : FALSE);
            b->Paint(target, m_bActive, IsHorizontal(), state, FALSE);
            // The colour from DrawCaption holds for this paint only.
            b->m_clrForeground = (COLORREF)-1;
        }
    }
    if (target == &memory) {
        dc.BitBlt(0, 0, window.Width(), window.Height(), &memory, 0, 0, SRCCOPY);
        // The bitmap is declared after the device context and so destroyed before it. It must be
        // selected out first, as GDI does not delete a bitmap that is still selected.
        memory.SelectObject(oldBitmap);
    }
    if (locked)
        ::LeaveCriticalSection(PaintLock());
}

// Without validation the update region would stay, and Windows would send WM_PAINT over and over.
void CDARADockingControlBar::OnPaint()
{
    // The pane's own window paints its child; only validate here.
    ValidateRect(nullptr);
}

// Hands the button's rectangle to OnNcPaint through m_rectRedraw. SendMessage returns after the
// paint is done, so the member can be emptied at once; left set, it would clip the next full paint
// to this button. A null or disabled button is ignored.
void CDARADockingControlBar::RedrawButton(const CDARACaptionButton* pButton)
{
    if (!pButton || !pButton->m_bEnabled)
        return;
    m_rectRedraw = pButton->m_rect;
    SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    UpdateWindow();
}

// Takes a screen point. The result is 0 outside the window, a button's own code, HTCLIENT,
// HTCAPTION on the caption when bDetectCaption is set, or -2 for the rest of the frame, which the
// caller leaves to the base class.
int CDARADockingControlBar::HitTest(CPoint point, BOOL bDetectCaption)
{
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(point))
        return 0;
    CDARADockManager* manager = GetDockManager();
    // While the dock manager has updates locked, the buttons are not reported and a point on them
    // counts as plain caption.
    if (!manager || !manager->IsUpdateLocked()) {
        const CPoint inWindow = point - window.TopLeft();
        for (int i = 0; i < GetCaptionButtonCount(); ++i) {
            CDARACaptionButton* b = GetCaptionButton(i);
            if (!b->m_bHidden && b->m_rect.PtInRect(inWindow))
                return static_cast<int>(b->m_nHit);
        }
    }
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (client.PtInRect(point))
        return HTCLIENT;
    if (IsFloating())
        return -2;
    // The band begins one pixel below the window's top: with the top at 100 and a caption of 23 it
    // covers rows 101 to 123. Row 100 falls through to -2.
    const CRect band(window.left, window.top + 1, window.right, window.top + 1 + GetCaptionHeight());
    if (band.PtInRect(point))
        return bDetectCaption ? HTCAPTION : HTCLIENT;
    return -2;
}

LRESULT CDARADockingControlBar::OnNcHitTest(CPoint point)
{
    // With caption detection off, the caption answers HTCLIENT. Windows then sends ordinary client
    // mouse messages for it, so a press there arrives in OnLButtonDown, where dragging begins.
    const int hit = HitTest(point, FALSE);
    return hit == -2 ? CDARAControlBar::OnNcHitTest(point) : hit;
}

// Takes a screen point, works out which button is hot, updates the looks and repaints the two
// buttons concerned if the hot one changed. It also takes or gives back the mouse capture.
void CDARADockingControlBar::OnTrackCaptionButtons(CPoint point)
{
    // An open library menu (the tasks pane's pages list, a bar's drop-down)
    // has the mouse: the caption's buttons neither light up nor take it.
    if (CDARAFrameImpl::GetActivePopupMenu())
        return;
    const UINT old = m_nHit;
    const int hit = HitTest(point, TRUE);
    UINT hot = 0;
    if (hit == static_cast<int>(DARA_HTCLOSE) || hit == static_cast<int>(DARA_HTPIN) ||
        hit == static_cast<int>(DARA_HTMENU))
        hot = static_cast<UINT>(hit);
    // While a button is held down no other button can light up. If close is pressed and the cursor
    // moves on to the pin, nothing is hot; back on close, it is hot again.
    if (m_nPressedHit != 0 && hot != m_nPressedHit)
        hot = 0;
    m_nHit = hot;
    for (int i = 0; i < GetCaptionButtonCount(); ++i)
        GetCaptionButton(i)->m_bFocused = GetCaptionButton(i)->m_nHit == hot && hot != 0;
    if (old != hot) {
        RedrawButton(FindButtonByHit(old));
        RedrawButton(FindButtonByHit(hot));
    }
    // The capture is taken as soon as a button is hot, so that the pane still gets mouse moves
    // when the cursor leaves the window and can put the light out. While a button is pressed the
    // capture is left as it is.
    if (m_nPressedHit == 0) {
        if (hot && !m_bCaptionButtonsCaptured) {
            SetCapture();
            m_bCaptionButtonsCaptured = TRUE;
        } else if (!hot && m_bCaptionButtonsCaptured) {
            ::ReleaseCapture();
            m_bCaptionButtonsCaptured = FALSE;
        }
    }
}

// Forgets the hot and the pressed button without running any action. The buttons are looked up
// before the hits are cleared, since they are found by those codes. The capture is released only
// if this window still holds it, so another window's capture is not disturbed.
void CDARADockingControlBar::StopCaptionButtonsTracking()
{
    CDARACaptionButton* pressed = FindButtonByHit(m_nPressedHit);
    CDARACaptionButton* hot = FindButtonByHit(m_nHit);
    m_nPressedHit = m_nHit = 0;
    if (pressed) {
        pressed->m_bPushed = pressed->m_bFocused = FALSE;
        RedrawButton(pressed);
    }
    if (hot) {
        hot->m_bPushed = hot->m_bFocused = FALSE;
        RedrawButton(hot);
    }
    if (m_bCaptionButtonsCaptured && ::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    m_bCaptionButtonsCaptured = FALSE;
}

// ---- mouse ----

void CDARADockingControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on a hot button is only recorded and drawn. The action waits for OnLButtonUp, which
    // gives the user the chance to move off and cancel.
    if (m_nHit != 0) {
        SetFocus();
        m_nPressedHit = m_nHit;
        if (CDARACaptionButton* b = FindButtonByHit(m_nHit)) {
            b->m_bPushed = TRUE;
            RedrawButton(b);
        }
        return;
    }
    if (GetWindow(GW_CHILD) && !GetWindow(GW_CHILD)->GetWindow(GW_HWNDNEXT))
        GetWindow(GW_CHILD)->SetFocus();
    // A pinned or tabbed pane starts no drag from here. For the others m_bPrepareToFloat makes the
    // following mouse moves count as a drag, provided the pane can float.
    if (!IsAutoHideMode() && !IsTabbed()) {
        if (CanFloat())
            m_bPrepareToFloat = TRUE;
        CDARAControlBar::OnLButtonDown(nFlags, point);
    }
    SetFocus();
}

// Three cases: with immediate docking a prepared drag tears the pane off here, with standard
// docking it is left to the base class, and without a prepared drag the move merely tracks the
// caption buttons.
void CDARADockingControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    const int mode = GetDockingMode();
    if ((mode & DT_IMMEDIATE) && m_bPrepareToFloat) {
        const BOOL holdsCapture = ::GetCapture() == GetSafeHwnd();
        // If the button is up, or the real capture no longer agrees with m_bCaptured, the drag was
        // lost somewhere else. Its state is dropped, so the pane does not float on a later move.
        if ((holdsCapture != (m_bCaptured != 0) || !(nFlags & MK_LBUTTON)) && !m_bCaptionButtonsCaptured) {
            if (!m_bCaptionButtonsCaptured && ::GetCapture() == GetSafeHwnd())
                ::ReleaseCapture();
            m_bPrepareToFloat = FALSE;
            m_bCaptured = 0;
            return;
        }
        CRect window;
        GetWindowRect(&window);
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        if (window.PtInRect(cursor))
            m_bReadyToFloat = TRUE;
        // The wanted rectangle follows the cursor.
        const CPoint moved = cursor - m_dragFrameImpl.m_ptHot;
        OffsetVirtualRect(moved.x, moved.y);
        // Moving the hot point along means that each move adds only its own distance: from 100 to
        // 103 and on to 105 the rectangle shifts by 3 and then by 2.
        m_dragFrameImpl.m_ptHot = cursor;
        CPoint grab = m_ptClientHotSpot;
        ClientToScreen(&grab);
        // The pane stays put while both distances from the grab point are below the system drag
        // size. With a size of 4 by 4, a move of 3 by 3 waits and one of 5 by 0 goes on.
        if (std::abs(cursor.x - grab.x) < s_sizeDragThreshold.cx && std::abs(cursor.y - grab.y) < s_sizeDragThreshold.cy)
            return;
        if (m_bReadyToFloat) {
            // The pane's own drag state and capture end before the move to another frame. A tab is
            // detached through its tab window, while a pane on its own floats at its last floating
            // rectangle.
            m_bPrepareToFloat = FALSE;
            if (m_bCaptured) {
                ::ReleaseCapture();
                m_bCaptured = 0;
            }
            HWND hwndTab = nullptr;
            CDARABaseTabWnd* tabs = IsTabbed() ? GetParentTabWnd(hwndTab) : nullptr;
            if (tabs)
                tabs->DetachTab(DM_MOUSE);
            else
                FloatControlBar(m_recentDockInfo.m_rectRecentFloatingRect, DM_MOUSE, true);
            CDARAGlobalUtils::Instance().ForceAdjustLayout(GetDockManager(), FALSE, FALSE);
        }
        return;
    }
    if ((mode & DT_STANDARD) && m_bPrepareToFloat) {
        CDARAControlBar::OnMouseMove(nFlags, point);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    OnTrackCaptionButtons(screen);
}

// WM_NCMOUSEMOVE already carries screen coordinates, so unlike OnMouseMove nothing is converted.
void CDARADockingControlBar::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    if (!m_bPrepareToFloat)
        OnTrackCaptionButtons(point);
    CDARAControlBar::OnNcMouseMove(nHitTest, point);
}

void CDARADockingControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bPrepareToFloat = FALSE;
    if (m_nPressedHit == 0) {
        CDARAControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    // Both codes are copied first, because StopCaptionButtonsTracking sets them to 0. The action
    // runs only if the button was released where it was pressed.
    const UINT pressed = m_nPressedHit;
    const UINT hot = m_nHit;
    StopCaptionButtonsTracking();
    if (hot != pressed) {
        Default();
        return;
    }
    switch (pressed) {
    case DARA_HTMENU:
        if (s_bShowMenuButton) {
            CDARACaptionButton* b = FindButtonByHit(DARA_HTMENU);
            CRect window;
            GetWindowRect(&window);
            // The menu opens one pixel below the button, at its left edge or, in a right-to-left
            // layout, at its right edge. The button rectangle is in window coordinates, so the
            // window's origin is added.
            CPoint at = (GetExStyle() & WS_EX_LAYOUTRTL) ? CPoint(b->m_rect.right, b->m_rect.bottom + 1)
                                                          : CPoint(b->m_rect.left, b->m_rect.bottom + 1);
            at += window.TopLeft();
            // A command from the menu may destroy the pane. The handle is kept in a local
            // variable, so the check afterwards touches neither the pane nor its button unless the
            // window still exists.
            const HWND self = GetSafeHwnd();
            b->m_bDroppedDown = TRUE;
            RedrawButton(b);
            OnShowControlBarMenu(at);
            if (::IsWindow(self)) {
                b->m_bDroppedDown = FALSE;
                RedrawButton(b);
            }
        }
        return;
    case DARA_HTPIN:
        // With Ctrl held the pin works on the whole side, if the pane allows that. The tooltip
        // text changes with the same condition.
        if (::GetKeyState(VK_CONTROL) < 0 && IsAutoHideAllEnabled()) {
            PinOrUnpinSide();
            return;
        }
        // A pinned pane is unpinned. Another one is pinned to the side its slider stands on, and
        // nothing happens if it has no slider or the manager does not allow that side.
        if (IsAutoHideMode()) {
            SetAutoHideMode(FALSE, GetCurrentAlignment(), nullptr, TRUE);
        } else if (CDARASlider* slider = GetDefaultSlider()) {
            CDARADockManager* manager = GetDockManager();
            if (manager && (manager->GetAutoHideSides() & slider->GetCurrentAlignment()))
                SetAutoHideMode(TRUE, slider->GetCurrentAlignment(), nullptr, TRUE);
        }
        return;
    case DARA_HTCLOSE: {
        CFrameWnd* frame = CDARAFrameImpl::GetTopLevelFrameOverride();
        if (!frame)
            frame = GetTopLevelFrame();
        // The frame is asked first, and the pane carries on with closing only if the answer is
        // nonzero.
        if (DARAFrameCloseDockingBar(frame, this))
            OnPressCloseButton();
        break;
    }
    default:
        OnPressButtons(pressed);
        break;
    }
    // Closing or a custom button may have destroyed the window, so the default handling needs a
    // handle that is still valid.
    if (::IsWindow(GetSafeHwnd()))
        Default();
}

void CDARADockingControlBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (!IsFloating())
        return;
    CDARAControlBar::OnNcLButtonDown(nHitTest, point);
}

void CDARADockingControlBar::OnClose()
{
    DestroyWindow();
}

// A double click on a tabbed pane acts on its whole tab group.
CDARADockingControlBar* CDARADockingControlBar::DoubleClickSubject()
{
    if (CDARABaseTabbedBar* group = IsTabbed() ? GetParentTabbedBar() : nullptr)
        return group;
    return this;
}

// Sends the pane, or its tab group, to the other kind of place: from a group frame back to the
// main frame, or from a docked place to floating. On a caption button or a pinned pane it does
// nothing but the default handling.
void CDARADockingControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    const int hit = HitTest(screen, TRUE);
    if (hit == static_cast<int>(DARA_HTCLOSE) || hit == static_cast<int>(DARA_HTPIN) ||
        hit == static_cast<int>(DARA_HTMENU) || IsAutoHideMode()) {
        Default();
        return;
    }
    CDARADockingControlBar* subject = DoubleClickSubject();
    // In a group frame the pane goes back to where it was docked.
    if (auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, subject->GetParentMiniFrame(TRUE))) {
        LeaveDragMode();
        group->DockRecentControlBarToMainFrame(subject);
        return;
    }
    if (subject->GetDefaultSlider() && !subject->IsFloating()) {
        // Docked: back to the group frame it floated in, when that still holds its place.
        auto* recent = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd,
                                        CWnd::FromHandlePermanent(subject->m_recentDockInfo.m_hRecentMiniFrame));
        // The recorded handle may be out of date, so it must still belong to a window that MFC
        // knows as a group frame. At least one of the two recorded containers must be left as
        // well, otherwise there is no place in the frame to return to.
        if (recent && ::IsWindow(subject->m_recentDockInfo.m_hRecentMiniFrame) &&
            (subject->m_recentDockInfo.RecentContainer(TRUE) || subject->m_recentDockInfo.RecentContainer(FALSE))) {
            CRect rect = subject->m_recentDockInfo.m_rectRecentFloatingRect;
            subject->OnBeforeFloat(rect, DM_DBL_CLICK);
            LeaveDragMode();
            const HWND self = subject->GetSafeHwnd();
            subject->UndockControlBar(FALSE);
            recent->AddRecentControlBar(subject);
            if (::IsWindow(self))
                subject->OnAfterFloat();
            if (subject->CanFocus())
                recent->SetFocus();
            return;
        }
        // The point is in this pane's client coordinates, so the base handler gets it only when
        // the pane itself is moved. A tab group is floated directly.
        if (subject == this)
            CDARAControlBar::OnLButtonDblClk(nFlags, point);
        else {
            LeaveDragMode();
            subject->FloatControlBar(subject->m_recentDockInfo.m_rectRecentFloatingRect, DM_DBL_CLICK, true);
        }
        return;
    }
    LeaveDragMode();
}

// Abandons a button press or a prepared drag without carrying it out. Esc arrives here too, as
// PreTranslateMessage turns it into WM_CANCELMODE.
void CDARADockingControlBar::OnCancelMode()
{
    StopCaptionButtonsTracking();
    m_bPrepareToFloat = FALSE;
    CDARAControlBar::OnCancelMode();
}

void CDARADockingControlBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (CDARAPopupMenu::s_pActivePopup)
        CDARAPopupMenu::UpdateAllShadows();
    CDARAControlBar::OnRButtonDown(nFlags, point);
}

void CDARADockingControlBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CDARAControlBar::OnSettingChange(uFlags, lpszSection);
    // The text height may have changed with the settings, so the caption is measured again. A pane
    // without a caption is left as it is.
    if (m_cyGripper > 0)
        EnableGripper(TRUE);
}

void CDARADockingControlBar::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // No menu opens in the middle of a prepared drag. In other cases button tracking is stopped
    // first, so that the capture is free before the menu appears.
    if (m_bPrepareToFloat)
        return;
    StopCaptionButtonsTracking();
    CDARAControlBar::OnContextMenu(pWnd, point);
}

void CDARADockingControlBar::OnSetFocus(CWnd* pOldWnd)
{
    CDARAControlBar::OnSetFocus(pOldWnd);
    // A group frame gives the focus back to the pane that had it last.
    if (auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, GetParentMiniFrame(TRUE)))
        group->m_hWndLastFocused = GetSafeHwnd();
}

// Lets Windows store the title first, and refreshes nothing if that fails. After that the title is
// updated where it shows: on the tab, on the auto-hide strip, in the floating frame or in the
// pane's own caption.
LRESULT CDARADockingControlBar::OnSetText(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    if (!result)
        return result;
    const UINT kRefreshFrame = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (IsTabbed()) {
        // The tab carries the pane's title.
        HWND hwndTab = nullptr;
        if (CDARABaseTabWnd* tabs = GetParentTabWnd(hwndTab)) {
            const int tab = tabs->TabFromWindow(hwndTab);
            CString label;
            const CString title = GetWindowText();
            // The tab is renamed only if its label cannot be read or differs, which spares the tab
            // window an update when the same title is set again.
            if (tab >= 0 && (!tabs->GetTabLabel(tab, label) || label != title))
                tabs->SetTabLabel(tab, title);
        }
    } else if (IsAutoHideMode()) {
        // The strip shows the title on the pane's button.
        if (m_pAutoHideBar && m_pAutoHideBar->GetSafeHwnd())
            m_pAutoHideBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CWnd::SetWindowPos(nullptr, 0, 0, 0, 0, kRefreshFrame);
        AdjustDockingLayout();
    } else if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE)) {
        mini->SetWindowText(GetWindowText());
        mini->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return result;
}

// Brings the tool rectangles in line with the buttons. If the client area starts 23 pixels below
// the window's top, the offset is -23 and a button at row 3 gets a tool at row -20. A hidden
// button gets an empty rectangle, so no tip shows for it.
void CDARADockingControlBar::UpdateTooltips()
{
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd())
        return;
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    // Tools are in client coordinates; the buttons lie above the client.
    const CPoint offset = window.TopLeft() - client.TopLeft();
    for (int i = 0; i < GetCaptionButtonCount(); ++i) {
        CRect rect = GetCaptionButton(i)->m_bHidden ? CRect() : GetCaptionButton(i)->m_rect;
        rect.OffsetRect(offset);
        m_pToolTip->SetToolRect(this, static_cast<UINT_PTR>(i + 1), &rect);
    }
}

// The text comes from the string resources, with the English text as fallback when the string is
// missing. Resource strings longer than 127 characters are cut to the buffer. An unknown tool
// number gives an empty text.
CString CDARADockingControlBar::ButtonTipText(UINT nTool, BOOL bAllBars)
{
    UINT id = 0;
    const wchar_t* fallback = L"";
    switch (nTool) {
    case 1:
        id = 16032;
        fallback = L"Close";
        break;
    case 2:
        id = bAllBars ? 16036 : 16033;
        fallback = bAllBars ? L"Auto Hide All" : L"Auto Hide";
        break;
    case 3:
        id = 17038;
        fallback = L"Options";
        break;
    default:
        return CString();
    }
    wchar_t buffer[128] = {};
    if (::LoadStringW(AfxGetResourceHandle(), id, buffer, 128) > 0)
        return CString(buffer);
    return CString(fallback);
}

BOOL CDARADockingControlBar::OnNeedTipText(UINT /*nID*/, NMHDR* pNMH, LRESULT* pResult)
{
    // Returning FALSE leaves requests from other tooltips to other handlers in the message
    // routing.
    if (!m_pToolTip || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd())
        return FALSE;
    // One buffer serves every request; the tooltip copies the text at once.
    static CString s_text;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMH);
    // A button with a text of its own shows that.
    const INT_PTR index = static_cast<INT_PTR>(pNMH->idFrom) - 1;
    if (index >= 0 && index < GetCaptionButtonCount() && !GetCaptionButton(static_cast<int>(index))->m_strToolTip.IsEmpty()) {
        s_text = GetCaptionButton(static_cast<int>(index))->m_strToolTip;
    } else {
        // The text is chosen at the moment it is asked for, so holding Ctrl switches the pin's tip
        // to the one for the whole side.
        const BOOL allBars = ::GetKeyState(VK_CONTROL) < 0 && IsAutoHideAllEnabled();
        s_text = CaptionButtonTipText(static_cast<UINT>(pNMH->idFrom), allBars);
    }
    if (s_text.IsEmpty())
        return FALSE;
    info->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_text));
    if (pResult)
        *pResult = 0;
    return TRUE;
}

// Cuts the pane's ties to timers, strip, floating frame or slider, and dock manager while its
// window handle is still valid. The base class comes last, when nothing refers to the window
// through those any more.
void CDARADockingControlBar::OnDestroy()
{
    RemoveCaptionButtons();
    // A pane going away while pinned leaves no timer running and no button
    // on the strip pointing at it.
    if (m_nSlideTimer)
        KillTimer(m_nSlideTimer);
    if (m_nAutoHideConditionTimerID)
        KillTimer(m_nAutoHideConditionTimerID);
    if (m_pAutoHideBar)
        m_pAutoHideBar->RemoveButtonOf(this);
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
        mini->RemoveControlBar(this, FALSE, FALSE);
    else
        UndockControlBar(TRUE);
    if (IsMDITabbed()) {
        // Its tabbed document closes after it.
        if (CDARADockManager* manager = GetDockManager())
            manager->ForgetHiddenBar(this);
        // Posted and not sent, so that the document window closes after this WM_DESTROY has been
        // handled and not in the middle of it.
        if (CWnd* child = GetParent())
            child->PostMessage(WM_CLOSE);
    }
    CDARATooltipManager::DropTip(m_pToolTip);
    CDARAControlBar::OnDestroy();
}

void CDARADockingControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
    CWnd* focus = CWnd::GetFocus();
    const BOOL active = focus && (focus == this || IsChild(focus));
    // Compared with the last known state, because the caption needs repainting only when the focus
    // enters or leaves the pane or one of its children.
    if (active != m_bActive) {
        m_bActive = active;
        SendMessage(WM_NCPAINT);
    }
}

// Feeds the caption tooltip first, then looks for a drag that Esc can end: the pane's own, that of
// its tab group or the group's frame, and last a floating frame under smart docking. TRUE keeps
// the key from going any further.
BOOL CDARADockingControlBar::PreTranslateMessage(MSG* pMsg)
{
    CDARATooltipManager::RelayCaptionKeyAndMouse(m_pToolTip, pMsg);
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        // Esc ends whichever drag this pane is part of.
        if (m_bPrepareToFloat && (GetDockingMode() & DT_STANDARD) && m_bCaptured) {
            PostMessage(WM_CANCELMODE);
            return TRUE;
        }
        if (CDARABaseTabbedBar* group = IsTabbed() ? GetParentTabbedBar() : nullptr) {
            CDARAMiniFrameWnd* groupFrame = group->GetParentMiniFrame(TRUE);
            if (groupFrame && groupFrame->IsMoving()) {
                groupFrame->PostMessage(WM_CANCELMODE);
                return TRUE;
            }
            if (group->m_bCaptured || group->IsDragMode()) {
                group->PostMessage(WM_CANCELMODE);
                return TRUE;
            }
        }
        if (GetDockingMode() & DT_SMART) {
            CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE);
            CDARADockManager* manager = GetDockManager();
            // The frame must hold the capture and the docking markers must be up; otherwise no
            // such drag is running and Esc goes on to the base class.
            if (mini && ::GetCapture() == mini->GetSafeHwnd() && manager && manager->GetActiveSmartDocking()) {
                mini->PostMessage(WM_CANCELMODE);
                return TRUE;
            }
        }
    }
    return CDARAControlBar::PreTranslateMessage(pMsg);
}

// The top frame hears of it first and can stop the closing with a nonzero answer.
void CDARADockingControlBar::OnPressCloseButton()
{
    CFrameWnd* top = GetTopLevelFrame();
    if (top && top->SendMessage(DARAMessages().m_uiPressCloseButton, 0, reinterpret_cast<LPARAM>(this)))
        return;
    // A pinned pane is unpinned before it is hidden. Otherwise ShowControlBar would take its
    // auto-hide branch and not the one for a docked pane.
    if (IsAutoHideMode())
        SetAutoHideMode(FALSE, GetCurrentAlignment(), nullptr, TRUE);
    ShowControlBar(FALSE, FALSE, FALSE);
    AdjustDockingLayout();
}

void CDARADockingControlBar::DrawDragRect(LPCRECT lpRectNew, LPCRECT lpRectOld)
{
    // DCX_LOCKWINDOWUPDATE allows drawing on the desktop even while LockWindowUpdate holds back
    // other output, as it may during a drag.
    HDC dc = ::GetDCEx(::GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (!dc)
        return;
    CDC cdc;
    cdc.Attach(dc);
    const CSize size(1, 1);
    cdc.DrawDragRect(lpRectNew, size, lpRectOld, size);
    // The CDC has to let go of the handle. It belongs to the window manager and goes back through
    // ReleaseDC; a CDC that still held it would delete it in its destructor.
    cdc.Detach();
    ::ReleaseDC(::GetDesktopWindow(), dc);
}

// Never refuses to float. When the mouse does it, the prepared drag is over, so later moves do not
// tear the pane off a second time.
BOOL CDARADockingControlBar::OnBeforeFloat(CRect& /*rectFloat*/, DARA_DOCK_METHOD dockMethod)
{
    if (dockMethod == DM_MOUSE)
        m_bPrepareToFloat = FALSE;
    return TRUE;
}

BOOL CDARADockingControlBar::EnterDragMode(BOOL bChangeHotPoint)
{
    // Set before the base call, so that the moves that follow are treated as a drag by
    // OnMouseMove.
    m_bPrepareToFloat = TRUE;
    return CDARAControlBar::EnterDragMode(bChangeHotPoint);
}

// The state of the pane decides who does the showing, tested in this order: the auto-hide button,
// the document window, the floating frame or tab group, and last the slider of a docked pane.
// bDelay spares a docked pane the layout, for callers that change several panes and lay out once.
void CDARADockingControlBar::ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    if (IsAutoHideMode()) {
        // This kind of pane is shown or hidden through its button on the strip. Its window is slid
        // in first if it happens to be open.
        if (IsHideInAutoHideMode()) {
            if (!bShow && IsWindowVisible() && m_pAutoHideButton)
                m_pAutoHideButton->ShowBarWindow(FALSE);
            if (m_pAutoHideBar)
                m_pAutoHideBar->ShowButtonOf(this, bShow);
            return;
        }
        if (m_pAutoHideButton)
            m_pAutoHideButton->ShowBarWindow(bShow);
        if (bShow && bActivate) {
            SetFocus();
            m_bActive = TRUE;
        }
        return;
    }
    if (IsMDITabbed()) {
        // Shown, it becomes a tabbed document again; hidden, its document closes.
        if (bShow) {
            ConvertToTabbedDocument(TRUE);
            ShowWindow(SW_SHOWNOACTIVATE);
        } else if (CWnd* child = GetParent()) {
            child->SendMessage(WM_CLOSE);
        }
        return;
    }
    if (IsFloating() || IsTabbed()) {
        const BOOL tabbed = IsTabbed();
        CDARAControlBar::ShowControlBar(bShow, bDelay, bActivate);
        if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
            mini->OnShowControlBar(this, bShow);
        if (tabbed && bShow) {
            CDARABaseTabbedBar* group = GetParentTabbedBar();
            if (group && bDelay)
                group->UpdatePositionRecord();
            HWND hwndTab = nullptr;
            // The tab comes to the front only when activation was asked for. Without it tabs stays
            // null, the index stays -1 and the present tab remains active.
            CDARABaseTabWnd* tabs = bActivate ? GetParentTabWnd(hwndTab) : nullptr;
            const int tab = tabs ? tabs->TabFromWindow(hwndTab) : -1;
            if (tab >= 0)
                tabs->SetActiveTab(tab);
        }
        return;
    }
    ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    CDARASlider* slider = GetDefaultSlider();
    if (bShow && slider)
        AdjustToSlider(slider);
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE)) {
        mini->OnShowControlBar(this, bShow);
    } else if (slider) {
        // Rises by one each time up to 50: 10 becomes 11, while 50 and 80 both give 50.
        m_nLastPercent = m_nLastPercent < 50 ? m_nLastPercent + 1 : 50;
        slider->ShowBarInGroup(this, bShow);
    }
    if (!bDelay)
        AdjustDockingLayout();
}

// ---- docking ----

CDARASlider* CDARADockingControlBar::GetDefaultSlider() const
{
    // The slider is kept as a handle and looked up each time, so after it is destroyed the result
    // is nullptr and not a stale pointer.
    return DYNAMIC_DOWNCAST(CDARASlider, CWnd::FromHandlePermanent(m_hDefaultSlider));
}

// Leaves the old group and notes the new one, but does not add the pane to the new slider. The
// member is emptied before RemoveBar is called, so during that call the pane no longer names the
// slider it is leaving.
void CDARADockingControlBar::SetDefaultSlider(HWND hSliderWnd)
{
    if (hSliderWnd == m_hDefaultSlider)
        return;
    CDARASlider* old = GetDefaultSlider();
    m_hDefaultSlider = nullptr;
    if (old)
        old->RemoveBar(this);
    m_hDefaultSlider = hSliderWnd;
}

void CDARADockingControlBar::RemoveFromDefaultSlider()
{
    if (m_hDefaultSlider)
        SetDefaultSlider(nullptr);
}

// Makes a slider of the given class if it derives from CDARASlider, otherwise a standard one.
// Returns nullptr if the window cannot be created.
CDARASlider* CDARADockingControlBar::CreateDefaultSlider(DWORD dwAlignment, CWnd* pParent, CRuntimeClass* pSliderRTC)
{
    CDARASlider* slider = nullptr;
    if (pSliderRTC && pSliderRTC->IsDerivedFrom(RUNTIME_CLASS(CDARASlider))) {
        slider = static_cast<CDARASlider*>(pSliderRTC->CreateObject());
        if (slider) {
            slider->m_bDefaultSlider = TRUE;
            slider->m_pParentForCreation = pParent;
        }
    }
    if (!slider)
        slider = CDARASlider::NewSlider(TRUE, pParent);
    // A group at the left or right side is sized sideways and needs a vertical slider; top and
    // bottom get a horizontal one.
    const DWORD style = WS_VISIBLE | ((dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? DARA_SS_VERT : DARA_SS_HORZ);
    if (!slider->Create(style, CRect(0, 0, CDARASlider::s_nDefaultThickness, CDARASlider::s_nDefaultThickness),
                        pParent, static_cast<UINT>(-1))) {
        delete slider;
        return nullptr;
    }
    slider->SetCurrentAlignment(dwAlignment);
    return slider;
}

// Pulls the pane into the area of its group if any part of it lies outside. In a group of 300 by
// 200, a pane of 400 by 150 goes to the group's corner and becomes 300 by 150. An empty group
// rectangle changes nothing.
void CDARADockingControlBar::AdjustToSlider(CDARASlider* pSlider)
{
    if (!pSlider)
        return;
    CRect group = pSlider->PlacedBarsRect();
    CRect window;
    GetWindowRect(&window);
    if (group.IsRectEmpty())
        return;
    CRect inside;
    // The overlap equals the window only when the window lies wholly inside the group.
    if (inside.IntersectRect(&window, &group) && inside == window)
        return;
    CWnd* parent = GetParent();
    CRect local = group;
    if (parent)
        parent->ScreenToClient(&local);
    CWnd::SetWindowPos(nullptr, local.left, local.top, std::min<int>(window.Width(), group.Width()),
                       std::min<int>(window.Height(), group.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Docks the pane at a side of the frame behind a new slider of its own. The order is parent,
// leaving the old group, new slider, size, registration with the dock manager, and layout last.
// FALSE means that there is no frame or manager, or that the slider could not be created.
BOOL CDARADockingControlBar::DockToFrameWindow(DWORD dwAlignment, LPCRECT lpRect, DWORD /*dwDockFlags*/,
                                               CDARABaseControlBar* /*pTargetBar*/, int /*nMRUWidth*/,
                                               BOOL bOuterEdge)
{
    CFrameWnd* site = GetDockSite();
    CDARADockManager* manager = GetDockManager();
    if (!site || !manager)
        return FALSE;
    // One repaint for the whole move, once the pane is in place.
    LockWindowUpdate();
    CWnd* top = site;
    if (GetParent() != top)
        ChangeParentForDock(top, DM_UNKNOWN);
    // The pane must be out of its old group before the new slider takes it, or it would be listed
    // in both.
    if (GetDefaultSlider())
        UndockControlBar(FALSE);

    CDARASlider* slider = CreateDefaultSlider(dwAlignment, site);
    if (!slider) {
        ShowWindow(SW_SHOWNOACTIVATE);
        UnlockWindowUpdate();
        return FALSE;
    }
    CRect window;
    GetWindowRect(&window);
    CSize minimum;
    GetMinSize(minimum);
    // Brings the pane up to its minimum size: 80 by 300 with a minimum of 100 by 50 becomes 100 by
    // 300.
    const BOOL grew = window.Width() < minimum.cx || window.Height() < minimum.cy;
    window.right = window.left + std::max<int>(window.Width(), minimum.cx);
    window.bottom = window.top + std::max<int>(window.Height(), minimum.cy);
    // The frame keeps its share for the view: a pane too large for it is cut down.
    // (Before the first layout there is no view to keep a share for.)
    const BOOL limited = !manager->GetInnerRect().IsRectEmpty() && manager->LimitToClientShare(window, dwAlignment);
    if (limited || grew)
        CWnd::SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    slider->AddBar(this);
    if (bOuterEdge) {
        manager->AddControlBar(slider, TRUE, FALSE, TRUE);
        manager->AddControlBar(this, TRUE, FALSE, TRUE);
    } else {
        manager->AddControlBar(this, TRUE);
        manager->AddControlBar(slider, TRUE);
    }
    SetCurrentAlignment(dwAlignment);
    slider->SetCurrentAlignment(dwAlignment);
    // Remembered so that Dock can bring the pane back to this side after it has floated or been
    // hidden.
    m_recentDockInfo.m_dwRecentAlignmentToFrame = dwAlignment;
    EnableGripper(TRUE);
    // Only the size of the rectangle counts; where the pane ends up is left to the layout.
    if (lpRect)
        CWnd::SetWindowPos(nullptr, 0, 0, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Docking keeps the pane shown or hidden as it was.
    UnlockWindowUpdate();
    AdjustDockingLayout();
    OnAfterDock(this, nullptr, DM_UNKNOWN);
    return TRUE;
}

// Docks the pane into the group of another docked pane, on the side given or at the rectangle. A
// target without a slider is not docked, so there is no group to join; the pane is shown and the
// call fails.
BOOL CDARADockingControlBar::DockToWindow(CDARADockingControlBar* pTargetWindow, DWORD dwAlignment, LPCRECT lpRect)
{
    CDARASlider* slider = pTargetWindow ? pTargetWindow->GetDefaultSlider() : nullptr;
    if (!slider) {
        ShowWindow(SW_SHOWNOACTIVATE);
        return FALSE;
    }
    // TRUE puts off the layout, which would otherwise run once without the pane and again at the
    // end.
    if (GetDefaultSlider() || m_pParentDockBar)
        UndockControlBar(TRUE);
    CFrameWnd* site = GetDockSite();
    if (site && GetParent() != site)
        ChangeParentForDock(site, DM_UNKNOWN);
    if (!slider->InsertBar(this, pTargetWindow, dwAlignment, lpRect)) {
        ShowWindow(SW_SHOWNOACTIVATE);
        return FALSE;
    }
    if (CDARADockManager* manager = GetDockManager())
        manager->InsertControlBar(this, pTargetWindow, TRUE);
    SetCurrentAlignment(slider->GetCurrentAlignment());
    // Set directly, since the old slider was dealt with by the undocking above and the new one
    // already took the pane in InsertBar.
    m_hDefaultSlider = slider->GetSafeHwnd();
    EnableGripper(TRUE);
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    AdjustDockingLayout();
    OnAfterDock(this, nullptr, DM_UNKNOWN);
    return TRUE;
}

// Moves the panes of another group into the group of this pane. It fails if this pane has no
// group, if both groups are the same or if the other one is empty.
BOOL CDARADockingControlBar::DockContainer(CDARABarContainerManager& containerManager, DWORD dwAlignment,
                                           DARA_DOCK_METHOD /*dockMethod*/)
{
    CDARASlider* slider = GetDefaultSlider();
    CDARABarContainerManager* group = slider ? slider->GetContainerManager() : nullptr;
    if (!group || &containerManager == group || containerManager.IsEmpty())
        return FALSE;
    // What shows comes over; hidden panes stay in the group they are in.
    std::vector<CDARADockingControlBar*> joining;
    containerManager.CollectBars(&joining, nullptr);
    // The list of panes and the old slider are read before the merge, which takes the panes out of
    // that container.
    CDARASlider* emptied = containerManager.GetDefaultSlider();
    if (!slider->MergeManagerBeside(this, &containerManager, dwAlignment))
        return FALSE;
    CDARADockManager* manager = GetDockManager();
    // The group they left has nothing more to stand for.
    if (emptied && emptied != slider && emptied->GetSafeHwnd() && containerManager.IsEmpty() &&
        containerManager.TotalUseCount() == 0) {
        // Taken out of the manager before it is destroyed, so that no later layout meets a slider
        // without a window.
        if (manager)
            manager->RemoveControlBar(emptied, FALSE, FALSE, emptied->IsAutoHideMode(), nullptr);
        emptied->DestroyWindow();
    }
    // Each pane is registered next to the one before it: when A and B join, the order becomes this
    // pane, A, B.
    CDARABaseControlBar* after = this;
    for (CDARADockingControlBar* bar : joining) {
        if (manager) {
            manager->RemoveControlBar(bar, FALSE, FALSE, FALSE, nullptr);
            manager->InsertControlBar(bar, after, TRUE);
        }
        after = bar;
        // The merge moved the panes between containers, and here each one is pointed to its new
        // slider, its side and a caption to match.
        bar->m_hDefaultSlider = slider->GetSafeHwnd();
        bar->SetCurrentAlignment(slider->GetCurrentAlignment());
        bar->EnableGripper(TRUE);
    }
    slider->UpdateVisibility();
    AdjustDockingLayout();
    return TRUE;
}

// Puts another pane in this one's place. A floating frame does the exchange itself; for a docked
// pane the slider does it, and the dock manager's entry is exchanged as well if bRegisterWithFrame
// is set.
BOOL CDARADockingControlBar::ReplaceControlBar(CDARADockingControlBar* pNewBar, DARA_DOCK_METHOD /*dockMethod*/,
                                               BOOL bRegisterWithFrame)
{
    if (!pNewBar || pNewBar == this)
        return FALSE;
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE)) {
        mini->ReplaceControlBar(this, pNewBar);
        return TRUE;
    }
    CDARASlider* slider = GetDefaultSlider();
    if (!slider || !slider->ReplaceBar(this, pNewBar))
        return FALSE;
    if (bRegisterWithFrame)
        if (CDARADockManager* manager = GetDockManager())
            manager->RemoveControlBar(this, FALSE, FALSE, FALSE, pNewBar);
    return TRUE;
}

// Three ways to dock: back to the recorded place for a double click or a show, by the cursor for a
// mouse drag, or at a given rectangle beside a target. A target that does not accept the pane, or
// DM_RECT without a rectangle, is refused before anything changes.
BOOL CDARADockingControlBar::Dock(CDARABaseControlBar* pDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod)
{
    auto* target = DYNAMIC_DOWNCAST(CDARADockingControlBar, pDockBar);
    if ((target && target != this && !target->CanAcceptBar(this)) || (dockMethod == DM_RECT && !lpRect))
        return FALSE;
    m_bPrepareToFloat = FALSE;

    if (dockMethod == DM_DBL_CLICK || dockMethod == DM_SHOW) {
        ShowWindow(SW_HIDE);
        ChangeParentForDock(GetDockSite(), DM_UNKNOWN);
        SetCurrentAlignment(m_recentDockInfo.m_dwRecentAlignmentToFrame);
        CDARASlider* recent = m_recentDockInfo.RecentSlider();
        // A slider object whose window is gone cannot take the pane, so it counts as if none were
        // recorded.
        if (recent && !recent->GetSafeHwnd())
            recent = nullptr;
        m_hDefaultSlider = recent ? recent->GetSafeHwnd() : nullptr;
        // A former tab goes back into the tabbed bar it left, while that
        // bar still holds its place.
        if (CDARADockingControlBar* host = GetRecentTabbedBar()) {
            const BOOL attached = AttachToTabWnd(host, DM_DBL_CLICK, TRUE) != nullptr;
            if (attached) {
                ShowControlBar(TRUE, FALSE, TRUE);
                AdjustDockingLayout();
            }
            return attached;
        }
        // The old group no longer exists. The pane gets a new slider at the side it was last
        // docked to, with the recorded size unless the caller gave one.
        if (!recent) {
            ShowWindow(SW_SHOWNOACTIVATE);
            CRect recentRect = m_recentDockInfo.RecentRect(TRUE);
            return DockToFrameWindow(m_recentDockInfo.m_dwRecentAlignmentToFrame, lpRect ? lpRect : &recentRect, 1,
                                     nullptr, -1, FALSE);
        }
        EnableGripper(TRUE);
        AdjustToSlider(recent);
        if (CDARADockManager* manager = GetDockManager())
            manager->InsertControlBar(this, recent, FALSE);
        ShowWindow(SW_SHOWNOACTIVATE);
        // The result says who took the place: the pane itself, another pane it joined as a tab, or
        // nobody.
        CDARADockingControlBar* placed = recent->AddBarAtRecentPlace(this);
        // A group that kept no place for the pane takes it at its end:
        // otherwise it would show in no group, outside every layout.
        if (!placed && recent->AddBar(this))
            placed = this;
        if (!placed)
            return FALSE;
        if (placed != this) {
            // It joined a pane there as a tab: the tab group re-lays out.
            placed->AdjustDockingLayout();
            return TRUE;
        }
        AdjustDockingLayout();
        return TRUE;
    }
    if (dockMethod == DM_MOUSE || dockMethod == DM_STANDARD) {
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        // Without a target the cursor must be near an edge of the frame, and that edge becomes the
        // side. With a target, the side of the target nearest to the cursor is looked up within
        // s_nDockSensitivity.
        if (!target) {
            DWORD side = 0;
            BOOL outer = FALSE;
            if (!IsPointNearDockSite(cursor, side, outer))
                return FALSE;
            return DockToFrameWindow(side, nullptr, 1, nullptr, -1, outer);
        }
        DWORD side = 0;
        CDARAGlobalUtils::Instance().CheckAlignment(cursor, target, s_nDockSensitivity, nullptr, FALSE, side,
                                                    CBRS_ALIGN_ANY);
        return DockToWindow(target, side, nullptr);
    }
    if (lpRect && target)
        return DockToWindow(target, 0, lpRect);
    return FALSE;
}

// Tells what a drop at this screen point would do. Caption and resize areas ask for a tab. With a
// sensitivity the border of the body docks beside: a 300 by 200 window at 0,0 with a caption of
// 20, no resize areas and a sensitivity of 15 has an inner part from 15,35 to 285,185, so 150,100
// gives DS_NONE and 5,100 gives DS_DOCK_BESIDE. With -1 the whole body docks beside.
DARA_DOCK_STATUS CDARADockingControlBar::GetDockingStatus(CPoint pt, int nSensitivity)
{
    CRect window;
    GetWindowRect(&window);
    CRect caption(window.left, window.top, window.right, window.top + GetCaptionHeight());
    CRect top, bottom;
    GetResizeRects(top, bottom);
    if ((!caption.IsRectEmpty() && caption.PtInRect(pt)) || top.PtInRect(pt) || bottom.PtInRect(pt))
        return DS_ATTACH_TAB;
    // The centre marker of smart docking asks for a tab too.
    CDARADockManager* manager = GetDockManager();
    CDARASmartDockingManager* markers = manager ? manager->GetActiveSmartDocking() : nullptr;
    if (markers && markers->GetHighlightedMarker() == sdCMIDDLE)
        return DS_ATTACH_TAB;
    CRect body = window;
    body.top += GetCaptionHeight();
    body.top += top.Height();
    body.bottom -= bottom.Height();
    if (nSensitivity != -1) {
        body.DeflateRect(nSensitivity, nSensitivity);
        return body.PtInRect(pt) ? DS_NONE : DS_DOCK_BESIDE;
    }
    return body.PtInRect(pt) ? DS_DOCK_BESIDE : DS_NONE;
}

// The return value is the docking status of the point under the cursor, which
// DockControlBarStandard compares with the DS_ values. Without a dock manager ppTargetBar is not
// written, so the caller has to initialise its pointer.
BOOL CDARADockingControlBar::IsChangeState(int nOffset, CDARABaseControlBar** ppTargetBar) const
{
    CDARADockManager* manager = GetDockManager();
    if (!manager)
        return FALSE;
    CPoint cursor;
    CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
    CDARABaseControlBar* target = nullptr;
    const DARA_DOCK_STATUS status =
        manager->DetermineDockTarget(cursor, nOffset, GetEnabledAlignment(), this, &target);
    if (ppTargetBar)
        *ppTargetBar = target;
    return status;
}

// Ends a standard drag. Success is reported in bWasDocked and not by the return value: docking at
// a frame edge or beside a docked pane returns nullptr even when it worked, while joining a group
// frame or a tab returns a pane.
CDARABaseControlBar* CDARADockingControlBar::DockControlBarStandard(BOOL& bWasDocked)
{
    bWasDocked = FALSE;
    CDARADockManager* manager = GetDockManager();
    if (manager && manager->GetActiveSmartDocking()) {
        // The highlighted marker decides: a frame edge, or a side of the
        // pane under the cursor. Without one nothing docks.
        DWORD side = 0;
        BOOL frameEdge = FALSE;
        // Holding Ctrl while dropping keeps the pane floating; the branch without markers has the
        // same rule.
        if (::GetKeyState(VK_CONTROL) < 0)
            return nullptr;
        // The centre marker over a pane: this one joins it as a tab.
        if (manager->GetActiveSmartDocking()->GetHighlightedMarker() == sdCMIDDLE) {
            CPoint cursor;
            CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
            auto* target = DYNAMIC_DOWNCAST(
                CDARADockingControlBar,
                manager->BarFromPoint(cursor, 0, true, RUNTIME_CLASS(CDARADockingControlBar), TRUE, this));
            return JoinAsTab(target, bWasDocked);
        }
        if (!manager->SmartDockingTarget(side, frameEdge))
            return nullptr;
        if (frameEdge) {
            bWasDocked = DockToFrameWindow(side, nullptr, 1, nullptr, -1, TRUE);
            return nullptr;
        }
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        auto* target = DYNAMIC_DOWNCAST(
            CDARADockingControlBar,
            manager->BarFromPoint(cursor, 0, true, RUNTIME_CLASS(CDARADockingControlBar), TRUE, this));
        if (!target || target == this || !target->CanAcceptBar(this))
            return nullptr;
        if (auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, target->GetParentMiniFrame(TRUE))) {
            // A group frame takes only a pane that floats in groups itself.
            if (!(GetBarStyle() & CBRS_FLOAT_MULTI))
                return nullptr;
            // InsertBarAt reports success as 0, hence the comparison.
            bWasDocked = group->InsertBarAt(this, target, side) == 0;
            return this;
        }
        bWasDocked = DockToWindow(target, side, nullptr);
        return nullptr;
    }
    CDARABaseControlBar* target = nullptr;
    // Without markers the dock manager judges by the distance to the panes and edges near the
    // cursor.
    const int status = IsChangeState(s_nDockSensitivity, &target);
    if (target == this || ::GetKeyState(VK_CONTROL) < 0)
        return nullptr;
    if (status == DS_DOCK_BESIDE) {
        // A pane of a group frame takes this one into its frame, and only a
        // pane that floats in groups itself.
        auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, target);
        if (auto* group = pane ? DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, pane->GetParentMiniFrame(TRUE)) : nullptr) {
            if (!(GetBarStyle() & CBRS_FLOAT_MULTI))
                return nullptr;
            bWasDocked = group->DockBar(this) == 0;
            return this;
        }
        bWasDocked = DockControlBar(target, nullptr, DM_STANDARD);
        return nullptr;
    }
    if (status == DS_ATTACH_TAB)
        return JoinAsTab(DYNAMIC_DOWNCAST(CDARADockingControlBar, target), bWasDocked);
    return nullptr;
}

// The refusals come before UndockControlBar, so a pane that may not join stays where it is. It
// then leaves its old place before it is attached, and bWasDocked tells whether that worked.
CDARADockingControlBar* CDARADockingControlBar::JoinAsTab(CDARADockingControlBar* pTarget, BOOL& bWasDocked)
{
    if (!pTarget || pTarget == this || !pTarget->CanAcceptBar(this) || !CanBeAttached())
        return nullptr;
    UndockControlBar(FALSE);
    CDARADockingControlBar* joined = AttachToTabWnd(pTarget, DM_STANDARD, TRUE);
    bWasDocked = joined != nullptr;
    return joined;
}

// Takes the pane out of its floating frame or, if it has none, out of its slider and the dock
// manager. bDelay matters in the second case only, where TRUE leaves the new layout to the caller.
void CDARADockingControlBar::UndockControlBar(BOOL bDelay)
{
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE)) {
        mini->RemoveControlBar(this, FALSE, FALSE);
        return;
    }
    RemoveFromDefaultSlider();
    if (CDARADockManager* manager = GetDockManager())
        manager->RemoveControlBar(this, FALSE, !bDelay, FALSE, nullptr);
    if (!bDelay && !IsFloating())
        AdjustDockingLayout();
}

// A pane going to a floating frame, a tab window or a document gives up its docked place. Any
// other parent, such as the dock site during docking, leaves it in its group.
void CDARADockingControlBar::OnBeforeChangeParent(CWnd* pWndNewParent, BOOL bDelay)
{
    const BOOL toDocument = pWndNewParent && pWndNewParent->IsKindOf(RUNTIME_CLASS(CMDIChildWnd));
    // Must run before UndockControlBar: afterwards the slider that records the place is no longer
    // linked to the pane.
    if (toDocument)
        StoreRecentDockInfo();
    if (pWndNewParent && (pWndNewParent->IsKindOf(RUNTIME_CLASS(CDARAMiniFrameWnd)) ||
                          pWndNewParent->IsKindOf(RUNTIME_CLASS(CDARABaseTabWnd)) || toDocument))
        UndockControlBar(bDelay);
    CDARAControlBar::OnBeforeChangeParent(pWndNewParent, bDelay);
}

void CDARADockingControlBar::OnAfterChangeParent(CWnd* pWndOldParent)
{
    CDARAControlBar::OnAfterChangeParent(pWndOldParent);
    if (GetParentMiniFrame(TRUE))
        CDARAMiniFrameWnd::AddRemoveBarFromGlobalList(this, TRUE);
}

void CDARADockingControlBar::OnAfterDock(CDARABaseControlBar* /*pBar*/, LPCRECT /*lpRect*/,
                                         DARA_DOCK_METHOD dockMethod)
{
    // While a saved layout is being restored the focus stays where it is, otherwise each pane
    // docked in turn would grab it.
    if (!CDARADockManager::s_bRestoringDockState && GetSafeHwnd() && IsWindowVisible())
        SetFocus();
    if (dockMethod == DM_MOUSE) {
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // The pane may now lie elsewhere under the cursor, so the grab point is taken again.
        // OnMouseMove measures the drag distance from it.
        m_ptClientHotSpot = cursor;
    }
    // A pane outside any floating frame does not belong in the list of floating bars. The list is
    // searched by control number, so -1, which stands for no number, is left out.
    if (GetDlgCtrlID() != -1 && !GetParentMiniFrame(TRUE))
        CDARAMiniFrameWnd::RemoveFloatingBar(static_cast<UINT>(GetDlgCtrlID()), this);
}

// Records where the pane can return to. A floating pane stores its frame's rectangle, while for a
// docked one the slider notes the place in the group. With neither, nothing is changed.
void CDARADockingControlBar::StoreRecentDockInfo()
{
    // A tab's place is its group's.
    CDARADockingControlBar* subject = this;
    if (CDARABaseTabbedBar* group = IsTabbed() ? GetParentTabbedBar() : nullptr)
        subject = group;
    if (CDARAMiniFrameWnd* mini = subject->GetParentMiniFrame(TRUE)) {
        mini->GetWindowRect(&subject->m_recentDockInfo.m_rectRecentFloatingRect);
        // The frame is not kept for the subject's return: only where it floated.
        subject->m_recentDockInfo.RecordPlace(nullptr, nullptr);
        return;
    }
    if (CDARASlider* slider = subject->GetDefaultSlider())
        slider->RecordBarPlace(subject, subject);
}

// Copies settings and sizes, but in this class no slider, strip or recorded place, so the copy is
// not docked anywhere because of it.
void CDARADockingControlBar::CopyState(CDARADockingControlBar* pOrgBar)
{
    if (!pOrgBar)
        return;
    CDARAControlBar::CopyState(pOrgBar);
    m_rectRestored = pOrgBar->m_rectRestored;
    m_ahSlideMode = pOrgBar->GetAutoHideSlideMode();
    m_nLastPercent = pOrgBar->m_nLastPercent;
    m_bEnableAutoHideAll = pOrgBar->IsAutoHideAllEnabled();
}

// Stores the floating rectangle, the docked rectangle and the floating flag, in that order, and
// loading must read them in the same order. The rectangle that matches the present state is
// refreshed just before storing.
void CDARADockingControlBar::Serialize(CArchive& ar)
{
    CDARAControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
            mini->GetWindowRect(&m_recentDockInfo.m_rectRecentFloatingRect);
        else
            StoreDockedRect();
        ar << m_recentDockInfo.m_rectRecentFloatingRect;
        ar << m_recentDockInfo.RecentRect(TRUE);
        // Written as a DWORD of 1 or 0; loading treats any nonzero value as floating.
        ar << static_cast<DWORD>(IsFloating() ? 1 : 0);
    } else {
        CRect floating, docked;
        DWORD isFloating = 0;
        ar >> floating;
        ar >> docked;
        ar >> isFloating;
        // Loading only fills in the records. The window is not moved here, and docking or floating
        // can use these rectangles later.
        m_recentDockInfo.m_rectRecentFloatingRect = floating;
        m_rectSavedDockedRect = docked;
        m_recentDockInfo.RecentRect(TRUE) = docked;
        m_bRecentFloatingState = isFloating != 0;
    }
}
