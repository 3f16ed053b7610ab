// The Outlook window: page buttons stacked in the classic or the 2003 look,
// the active page between them, the splitter of the 2003 stack.
#include "officeui/frames/DARAOutlookWnd.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAOutlookOptionsDlg.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARAOutlookWnd, CDARABaseTabWnd)

BOOL CDARAOutlookWnd::s_bEnableAnimation = FALSE;

BEGIN_MESSAGE_MAP(CDARAOutlookWnd, CDARABaseTabWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_UPDATE_COMMAND_UI_RANGE(CDARAOutlookWnd::kShowMoreId, CDARAOutlookWnd::kLastCommandId, OnUpdateCommand)
END_MESSAGE_MAP()

namespace {
const int kSplitterHeight = 8;
const int kScrollUpId = 1;
const int kScrollDownId = 2;
}  // namespace

CDARAOutlookWnd::CDARAOutlookWnd()
{
    m_bActivateOnRelease = TRUE;
    m_bReorderByDrag = FALSE;
}

BOOL CDARAOutlookWnd::Create(const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    m_bHighLightTabs = TRUE;
    if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd,
                      nID))
        return FALSE;
    RecalcTabRowHeight();
    return TRUE;
}

int CDARAOutlookWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARABaseTabWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const struct {
        CDARAButton* button;
        int glyph;
        UINT id;
    } buttons[] = {{&m_btnUp, 24, kScrollUpId}, {&m_btnDown, 13, kScrollDownId}};
    for (const auto& b : buttons) {
        if (!b.button->Create(L"", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, b.id))
            continue;
        b.button->SetStandardGlyph(b.glyph);
        b.button->SetAutoRepeatMode(100);
        b.button->m_bDrawFocus = FALSE;
    }
    if (m_wndToolBar.Create(this, WS_CHILD | CBRS_TOP | CBRS_HIDE_INPLACE, 0xE800)) {
        // The page buttons run over the pane's edges: no frame round them.
        m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & ~(CBRS_BORDER_ANY | CBRS_GRIPPER));
        m_wndToolBar.SetBorders(0, 0, 0, 0);
        m_wndToolBar.SetOwner(this);
    }
    return 0;
}

BOOL CDARAOutlookWnd::IsMode2003() const
{
    auto* bar = DYNAMIC_DOWNCAST(CDARAOutlookBar, GetParent());
    return bar && bar->IsMode2003();
}

BOOL CDARAOutlookWnd::IsTabDetachable(int iTab) const
{
    return IsMode2003() ? FALSE : CDARABaseTabWnd::IsTabDetachable(iTab);
}

void CDARAOutlookWnd::GetTabRowRects(CRect& rectTop, CRect& rectBottom) const
{
    // The first button and the buttons touching it; the rest from the
    // first that does not touch.
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    BOOL inBottom = FALSE;
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CRect& r = m_arTabs[i]->m_rect;
        if (r.IsRectEmpty())
            continue;
        if (!inBottom) {
            if (rectTop.IsRectEmpty() || r.top == rectTop.bottom) {
                rectTop.UnionRect(rectTop.IsRectEmpty() ? r : rectTop, r);
                continue;
            }
            inBottom = TRUE;
        }
        rectBottom.UnionRect(rectBottom.IsRectEmpty() ? r : rectBottom, r);
    }
}

BOOL CDARAOutlookWnd::IsInTabRow(int x, int y) const
{
    CRect top, bottom;
    GetTabRowRects(top, bottom);
    return top.PtInRect(CPoint(x, y)) || bottom.PtInRect(CPoint(x, y));
}

CWnd* CDARAOutlookWnd::FindDblClkTarget(CPoint point)
{
    return TabFromPoint(point) != -1 ? nullptr : GetParent();
}

void CDARAOutlookWnd::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    const int H = GetTabRowHeight();
    if (H == 0)
        return;
    const BOOL mode2003 = IsMode2003();
    m_nToolbarHeight = 0;
    if (mode2003)
        m_nToolbarHeight = 16 + 12;
    if (m_btnUp.GetSafeHwnd()) {
        m_btnUp.SendMessage(WM_CANCELMODE);
        m_btnDown.SendMessage(WM_CANCELMODE);
    }

    CRect client;
    GetClientRect(&client);
    client.DeflateRect(m_nBorderSize + 1, m_nBorderSize + 1);
    m_rectWndArea = client;
    const int visible = GetVisibleTabCount();
    const BOOL lone = visible == 1 && m_bHideSingleTab;

    int y = client.top;
    if (mode2003) {
        if (m_nVisiblePageButtons == -1)
            m_nVisiblePageButtons = visible;
        m_nVisiblePageButtons = (std::min)(m_nVisiblePageButtons, visible);
        m_nMaxVisiblePageButtons =
            (std::max)(0, (std::min)(visible, static_cast<int>((client.bottom - H - client.top - m_nToolbarHeight) / (2 * H))));
        const int stack = (std::min)(m_nMaxVisiblePageButtons, m_nVisiblePageButtons);
        const int textHeight = DARAGlobals().m_nTextHeight;
        m_rectCaption = CRect(client.left, client.top + 3, client.right, client.top + 8 + textHeight);
        const int splitterBottom = client.bottom - H * stack - m_nToolbarHeight;
        m_rectSplitter = CRect(client.left, splitterBottom - kSplitterHeight, client.right, splitterBottom);
        m_rectWndArea.top = m_rectCaption.bottom;
        m_rectWndArea.bottom = m_rectSplitter.top;
        y = m_rectSplitter.bottom;
    } else {
        m_rectCaption.SetRectEmpty();
        m_rectSplitter.SetRectEmpty();
        if (!lone)
            m_rectWndArea.DeflateRect(0, 1);
    }

    if (!lone) {
        int after = 0;
        for (int i = m_iActiveTab + 1; i < m_iTabsNum; ++i)
            if (m_arTabs[i]->m_bVisible)
                ++after;
        for (int i = 0; i < m_iTabsNum; ++i) {
            CDARATabInfo* tab = m_arTabs[i];
            if (!tab->m_bVisible) {
                tab->m_rect.SetRectEmpty();
                continue;
            }
            if (mode2003 && y >= client.bottom - m_nToolbarHeight - H + 1) {
                tab->m_rect.SetRectEmpty();
                continue;
            }
            tab->m_rect = CRect(client.left, y, client.right + 1, y + H);
            y += H;
            if (!mode2003 && i == m_iActiveTab) {
                m_rectWndArea.top = y;
                m_rectWndArea.bottom = client.bottom - H * after;
                y = m_rectWndArea.bottom + 1;
            }
        }
        if (!mode2003 && m_iActiveTab == -1)
            m_rectWndArea.SetRectEmpty();
    } else {
        for (int i = 0; i < m_iTabsNum; ++i)
            m_arTabs[i]->m_rect.SetRectEmpty();
    }

    if (m_bScrollButtons && !mode2003 && m_btnUp.GetSafeHwnd()) {
        if (CDARATabInfo* active = GetTabInfo(m_iActiveTab)) {
            CRect up = active->m_rect;
            up.left = up.right - H;
            active->m_rect.right -= H;
            m_btnUp.SetWindowPos(nullptr, up.left, up.top, up.Width(), up.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            int next = -1;
            for (int i = m_iActiveTab + 1; i < m_iTabsNum && next == -1; ++i)
                if (m_arTabs[i]->m_bVisible)
                    next = i;
            CRect down;
            if (next != -1) {
                down = m_arTabs[next]->m_rect;
                down.left = down.right - H;
                m_arTabs[next]->m_rect.right -= H;
            } else {
                down = CRect(client.right - H + 1, client.bottom - H + 1, client.right + 1, client.bottom + 1);
                m_rectWndArea.bottom -= H;
            }
            m_btnDown.SetWindowPos(nullptr, down.left, down.top, down.Width(), down.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    for (int i = 0; i < m_iTabsNum; ++i) {
        CWnd* wnd = m_arTabs[i]->m_pWnd;
        if (m_arTabs[i]->m_bVisible && wnd && wnd->GetSafeHwnd())
            wnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                              m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    if (m_wndToolBar.GetSafeHwnd()) {
        if (mode2003) {
            CRect bar(client.left, client.bottom - m_nToolbarHeight, client.right, client.bottom);
            m_wndToolBar.SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            RebuildPageToolbar();
        } else {
            m_wndToolBar.ShowWindow(SW_HIDE);
        }
    }
    if (visible > 0 || mode2003) {
        if (!(GetStyle() & WS_VISIBLE) && visible > 0)
            ShowWindow(SW_SHOWNOACTIVATE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
        ShowWindow(SW_HIDE);
    }
    if (m_btnUp.GetSafeHwnd()) {
        m_btnUp.Invalidate();
        m_btnDown.Invalidate();
    }
}

void CDARAOutlookWnd::GetOverflowPages(CArray<int, int>& arPages) const
{
    arPages.RemoveAll();
    if (!IsMode2003())
        return;
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible && m_arTabs[i]->m_rect.IsRectEmpty())
            arPages.Add(i);
}

void CDARAOutlookWnd::RebuildPageToolbar()
{
    if (!IsMode2003() || !m_wndToolBar.GetSafeHwnd())
        return;
    m_wndToolBar.RemoveAllButtons();
    GetOverflowPages(m_arToolbarPages);
    for (int n = 0; n < m_arToolbarPages.GetSize(); ++n) {
        CString label;
        GetTabLabel(m_arToolbarPages[n], label);
        m_wndToolBar.InsertButton(new CDARAToolbarButton(kFirstPageButtonId + n, n, label));
    }
    // Its menu shows the pages that do not fit and the window's commands;
    // with the options as its own command it shows even when all pages fit.
    m_wndToolBar.ShowCustomizeButton(TRUE, kOptionsId, DARALoadTabString(17031, L"Navigation Pane &Options..."));
    m_wndToolBar.AdjustLayout();
    m_wndToolBar.Invalidate();
}

void CDARAOutlookWnd::OnSize(UINT nType, int cx, int cy)
{
    CDARABaseTabWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CDARAOutlookWnd::LayoutOnDemand()
{
    m_bLayoutOnDemand = TRUE;
    RecalcLayout();
    m_bLayoutOnDemand = FALSE;
}

INT_PTR CDARAOutlookWnd::ShowOptions()
{
    CDARAOutlookOptionsDlg dialog(*this);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        LayoutOnDemand();
    return result;
}

void CDARAOutlookWnd::ShowMoreButtons()
{
    if (!CanShowMoreButtons())
        return;
    ++m_nVisiblePageButtons;
    LayoutOnDemand();
}

void CDARAOutlookWnd::ShowFewerButtons()
{
    if (!CanShowFewerButtons())
        return;
    --m_nVisiblePageButtons;
    LayoutOnDemand();
}

void CDARAOutlookWnd::ShowScrollButtons(BOOL bShow, BOOL bEnableUp, BOOL bEnableDown)
{
    if (IsMode2003())
        bShow = FALSE;
    const BOOL changed = bShow != m_bScrollButtons;
    m_bScrollButtons = bShow;
    if (m_btnUp.GetSafeHwnd()) {
        m_btnUp.ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
        m_btnDown.ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
        m_btnUp.EnableWindow(bEnableUp);
        m_btnDown.EnableWindow(bEnableDown);
        m_btnUp.SetStandardGlyph(24, bEnableUp ? 0 : 1);
        m_btnDown.SetStandardGlyph(13, bEnableDown ? 0 : 1);
        m_btnUp.Invalidate();
        m_btnDown.Invalidate();
    }
    if (changed)
        RecalcLayout();
}

BOOL CDARAOutlookWnd::SetActiveTab(int iTab)
{
    CDARATabInfo* tab = GetTabInfo(iTab);
    if (!tab)
        return FALSE;
    if (iTab == m_iActiveTab)
        return TRUE;
    const int oldActive = m_iActiveTab;
    CWnd* oldWnd = GetActiveWnd();
    m_iActiveTab = iTab;
    CWnd* wnd = tab->m_pWnd;
    if (!wnd || !wnd->GetSafeHwnd())
        return FALSE;
    if (oldWnd && oldWnd->GetSafeHwnd() && oldWnd != wnd)
        oldWnd->ShowWindow(SW_HIDE);
    RecalcLayout();
    wnd->ShowWindow(SW_SHOW);
    wnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A size change, so that the page lays itself out again.
    const BOOL suspended = CDARADockManager::s_bLayoutSuspended;
    CDARADockManager::s_bLayoutSuspended = TRUE;
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    wnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width() + 1, m_rectWndArea.Height(), flags);
    wnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width(), m_rectWndArea.Height(), flags);
    CDARADockManager::s_bLayoutSuspended = suspended;

    if (auto* bar = DYNAMIC_DOWNCAST(CDARAOutlookBar, GetParent()))
        if (bar->TitleFollowsTab()) {
            bar->SetWindowText(tab->m_strText);
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        }
    Invalidate();
    if (oldActive == -1)
        return TRUE;
    if (auto* view = DYNAMIC_DOWNCAST(CView, wnd)) {
        if (!m_bFocusOnly)
            if (CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(this))
                frame->SetActiveView(view);
    } else if (m_bUserSelectedTab) {
        wnd->SetFocus();
    }
    return TRUE;
}

// ---- painting ----

void CDARAOutlookWnd::DrawPageButton(CDC* pDC, int iTab, BOOL bDrawPressed)
{
    CDARATabInfo* tab = GetTabInfo(iTab);
    if (!tab || tab->m_rect.IsRectEmpty())
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const BOOL mode2003 = IsMode2003();
    CRect rect = tab->m_rect;
    const BOOL pressed = (bDrawPressed && iTab == m_iPressed) || (mode2003 && iTab == m_iActiveTab);
    vm->OnFillOutlookPageButton(this, pDC, rect, !mode2003, iTab == GetHighlightedTab(), pressed);
    vm->OnDrawOutlookPageButtonBorder(this, pDC, rect, pressed, !mode2003);

    CRect text = rect;
    const CSize image = GetImageSize();
    if (rect.Width() >= image.cx + 4 && TabHasImage(iTab)) {
        const int top = rect.top + (rect.Height() - image.cy) / 2;
        if (tab->m_hIcon)
            pDC->DrawState(CPoint(rect.left + 4, top), image, tab->m_hIcon, DSS_NORMAL, static_cast<CBrush*>(nullptr));
        else if (CImageList* list = GetImageList())
            ImageList_Draw(list->GetSafeHandle(), static_cast<int>(tab->m_uiIcon), pDC->GetSafeHdc(), rect.left + 4,
                           top, ILD_TRANSPARENT);
        text.left = rect.left + 4 + image.cx + 8;
    }
    if (tab->m_bDetachable && !mode2003) {
        CRect grip(rect.right - 11, rect.top, rect.right, rect.bottom);
        text.right = grip.left;
        grip.DeflateRect(4, 2);
        vm->OnDrawBarGripper(pDC, grip, TRUE, nullptr);
    }
    UINT align = DT_CENTER;
    if (mode2003 || m_nPageButtonTextAlign == TA_LEFT)
        align = DT_LEFT;
    else if (m_nPageButtonTextAlign == TA_RIGHT)
        align = DT_RIGHT;
    text.DeflateRect(4, 0);
    pDC->DrawText(tab->m_strText, &text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void CDARAOutlookWnd::OnPaint()
{
    CPaintDC paintDC(this);
    CDARABufferedDC buffered(&paintDC, this);
    CDC& dc = *buffered.GetDrawDC();
    CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();

    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &g.m_brFace);
    if (m_nBorderSize > 0) {
        for (int i = 0; i < m_nBorderSize; ++i) {
            dc.FrameRect(&client, &g.m_brFace);
            client.DeflateRect(1, 1);
        }
    }
    dc.Draw3dRect(&client, g.m_clrShadow, g.m_clrShadow);
    CPen shadow(PS_SOLID, 1, g.m_clrShadow);
    CPen* oldPen = dc.SelectObject(&shadow);
    dc.MoveTo(m_rectWndArea.left - 1, m_rectWndArea.bottom);
    dc.LineTo(m_rectWndArea.right + 1, m_rectWndArea.bottom);
    dc.SelectObject(oldPen);

    auto* bar = DYNAMIC_DOWNCAST(CDARAOutlookBar, GetParent());
    CFont* oldFont = dc.SelectObject(bar && bar->m_pFontButtons ? bar->m_pFontButtons : &g.m_fontRegular);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(g.m_clrBarText);
    if (!(GetVisibleTabCount() == 1 && m_bHideSingleTab))
        for (int i = 0; i < m_iTabsNum; ++i)
            DrawPageButton(&dc, i, TRUE);

    if (IsMode2003()) {
        CRect above(m_rectCaption.left, m_rectCaption.top - 5, m_rectCaption.right, m_rectCaption.top);
        dc.FillRect(&above, &g.m_brFace);
        const COLORREF text = vm->OnFillOutlookBarCaption(&dc, m_rectCaption);
        CString label;
        GetTabLabel(m_iActiveTab, label);
        CRect caption = m_rectCaption;
        caption.DeflateRect(4, 0);
        dc.SetTextColor(text);
        dc.DrawText(label, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        vm->OnDrawOutlookBarSplitter(this, &dc, &m_rectSplitter, FALSE);
    }
    dc.SelectObject(oldFont);
}

// ---- mouse ----

BOOL CDARAOutlookWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (IsMode2003() && m_rectSplitter.PtInRect(point)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
        return TRUE;
    }
    if (TabFromPoint(point) != -1 && DARAGlobals().m_hcurHand) {
        ::SetCursor(DARAGlobals().m_hcurHand);
        return TRUE;
    }
    return CDARABaseTabWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDARAOutlookWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (IsMode2003() && m_rectSplitter.PtInRect(point)) {
        m_bIsTracking = TRUE;
        SetCapture();
        return;
    }
    CDARABaseTabWnd::OnLButtonDown(nFlags, point);
}

void CDARAOutlookWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bIsTracking) {
        CDARABaseTabWnd::OnMouseMove(nFlags, point);
        return;
    }
    const int H = GetTabRowHeight();
    if (H <= 0)
        return;
    const int delta = (m_rectSplitter.top - point.y) / H;  // whole buttons only
    if (delta == 0)
        return;
    const int visible = GetVisibleTabCount();
    const int wanted = (std::max)(0, (std::min)(visible, m_nVisiblePageButtons + delta));
    if (wanted == m_nVisiblePageButtons)
        return;
    m_nVisiblePageButtons = wanted;
    LayoutOnDemand();
}

void CDARAOutlookWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bIsTracking) {
        m_bIsTracking = FALSE;
        if (GetCapture() == this)
            ReleaseCapture();
        return;
    }
    CDARABaseTabWnd::OnLButtonUp(nFlags, point);
}

void CDARAOutlookWnd::OnCancelMode()
{
    m_bIsTracking = FALSE;
    CDARABaseTabWnd::OnCancelMode();
}

void CDARAOutlookWnd::OnUpdateCommand(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID == kShowMoreId)
        pCmdUI->Enable(CanShowMoreButtons());
    else if (pCmdUI->m_nID == kShowFewerId)
        pCmdUI->Enable(CanShowFewerButtons());
}

BOOL CDARAOutlookWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (lParam && (id == kScrollUpId || id == kScrollDownId)) {
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAOutlookBar, GetParent()))
            bar->OnScroll(id == kScrollDownId);
        CWnd* button = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        if (button && !button->IsWindowEnabled())
            SetFocus();
        return TRUE;
    }
    if (id >= kFirstPageButtonId && id < kFirstPageButtonId + static_cast<UINT>(m_arToolbarPages.GetSize())) {
        // A page from the toolbar: activated as a click on its button would.
        const int page = m_arToolbarPages[static_cast<int>(id - kFirstPageButtonId)];
        m_bUserSelectedTab = TRUE;
        ActivateAndNotify(page);
        m_bUserSelectedTab = FALSE;
        return TRUE;
    }
    switch (id) {
    case kShowMoreId:
        ShowMoreButtons();
        return TRUE;
    case kShowFewerId:
        ShowFewerButtons();
        return TRUE;
    case kOptionsId:
        ShowOptions();
        return TRUE;
    default:
        return CDARABaseTabWnd::OnCommand(wParam, lParam);
    }
}
