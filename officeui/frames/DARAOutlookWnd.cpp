// The Outlook window: page buttons stacked in the classic or the 2003 look,
// the active page between them, the splitter of the 2003 stack.
#include "officeui/frames/DARAOutlookWnd.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/frames/DARAOutlookOptionsDlg.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARAOutlookWnd, CDARABaseTabWnd)

BOOL CDARAOutlookWnd::s_bEnableAnimation = FALSE;
// The pause after each 30-pixel step of AnimatePageSwitch; a page 300 pixels high takes 9 steps,
// so at least 90 ms. 0 leaves the pause out.
UINT CDARAOutlookWnd::s_nAnimationStepMs = 10;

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
// RecalcLayout puts this strip directly above the button stack, and the page area ends at its top.
const int kSplitterHeight = 8;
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
    // RecalcLayout returns at once while the row height is 0, so the height has to be known before
    // a layout can place anything.
    RecalcTabRowHeight();
    return TRUE;
}

int CDARAOutlookWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARABaseTabWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without ids of their own: their commands are told apart by window.
    const struct {
        CDARAButton* button;
        int glyph;
    } buttons[] = {{&m_btnUp, 24}, {&m_btnDown, 13}};
    // The buttons start hidden and empty: ShowScrollButtons shows them and RecalcLayout gives them
    // their place. One that cannot be created is skipped and does not fail the window.
    for (const auto& b : buttons) {
        if (!b.button->Create(L"", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, static_cast<UINT>(-1)))
            continue;
        b.button->SetStandardGlyph(b.glyph);
        b.button->SetAutoRepeatMode(100);
        b.button->m_bDrawFocus = FALSE;
    }
    if (m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, 0xE800)) {
        // The page buttons run over the pane's edges: no frame round them.
        m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & ~(CBRS_BORDER_ANY | CBRS_GRIPPER));
        m_wndToolBar.SetBorders(0, 0, 0, 0);
        // As the owner, this window gets the toolbar's commands, which OnCommand turns back into
        // pages.
        m_wndToolBar.SetOwner(this);
    }
    return 0;
}

BOOL CDARAOutlookWnd::IsMode2003() const
{
    // The look is asked of the parent each time and not stored here; under a parent that is no
    // Outlook bar the window has the classic look.
    auto* bar = DYNAMIC_DOWNCAST(CDARAOutlookBar, GetParent());
    return bar && bar->IsMode2003();
}

BOOL CDARAOutlookWnd::IsTabDetachable(int iTab) const
{
    return IsMode2003() ? FALSE : CDARABaseTabWnd::IsTabDetachable(iTab);
}

// In the classic look with 20-pixel buttons at 0, 20 and 201, the top row is 0 to 40 and the
// bottom row 201 to 221. The 2003 stack has no gap, so its buttons all fall into rectTop and
// rectBottom stays empty.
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
            // From the first gap on, later buttons belong to the bottom row, even where they touch
            // one another.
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
    // A double click on a page button has no other target; anywhere else it goes to the parent
    // bar.
    return TabFromPoint(point) != -1 ? nullptr : GetParent();
}

// Derives each rectangle from the client area, the active page and the wanted button count, then
// moves the pages, scroll buttons and toolbar and repaints at once. Whatever changes one of these
// inputs has to call it afterwards, because painting and hit testing read the stored rectangles.
void CDARAOutlookWnd::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    const int H = GetTabRowHeight();
    // Without a row height nothing can be placed, and the stack limit below would divide by zero.
    if (H == 0)
        return;
    const BOOL mode2003 = IsMode2003();
    m_nToolbarHeight = 0;
    if (mode2003) {
        // The strip is the image height plus a margin of 12, scaled and rounded: with images 16
        // high it is 28, and at a scale of 1.5 it is 16 + 18 = 34.
        const int images = m_imagesToolbar.GetSafeHandle() ? m_sizeToolbarImage.cy : 16;
        const CDARAGlobals& g = DARAGlobals();
        const int margin = g.m_bScaleImages ? static_cast<int>(12 * g.m_dblScale + 0.5) : 12;
        m_nToolbarHeight = images + margin;
    }
    if (m_btnUp.GetSafeHwnd()) {
        // Ends a press still held on a scroll button before the button is moved.
        m_btnUp.SendMessage(WM_CANCELMODE);
        m_btnDown.SendMessage(WM_CANCELMODE);
    }

    CRect client;
    GetClientRect(&client);
    // Inside the border lies the one-pixel frame that DrawWindow draws, hence the extra 1.
    client.DeflateRect(m_nBorderSize + 1, m_nBorderSize + 1);
    m_rectWndArea = client;
    const int visible = GetVisibleTabCount();
    const BOOL lone = visible == 1 && m_bHideSingleTab;

    int y = client.top;
    if (mode2003) {
        // -1 means that no count was chosen yet, so every visible page gets a button. A count
        // above the number of visible pages is cut for good and does not grow back here when pages
        // return.
        if (m_nVisiblePageButtons == -1)
            m_nVisiblePageButtons = visible;
        m_nVisiblePageButtons = (std::min)(m_nVisiblePageButtons, visible);
        // The stack may take half of the height left after one row and the toolbar. With a client
        // height of 400, rows of 24 and a toolbar of 28, (400 - 24 - 28) / 48 gives 7 buttons; a
        // very low window gives 0, not a negative count.
        m_nMaxVisiblePageButtons =
            (std::max)(0, (std::min)(visible, static_cast<int>((client.bottom - H - client.top - m_nToolbarHeight) / (2 * H))));
        // The limit is applied to a local value, so the wanted count survives a small window and
        // the stack grows again with the height.
        const int stack = (std::min)(m_nMaxVisiblePageButtons, m_nVisiblePageButtons);
        const int textHeight = DARAGlobals().m_nTextHeight;
        m_rectCaption = CRect(client.left, client.top + 3, client.right, client.top + 8 + textHeight);
        // The stack is measured from the bottom up: with a bottom of 400, 3 rows of 24 and a
        // toolbar of 28, the splitter ends at 300 and the page area at 292.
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
        // Counts the visible buttons below the active one, since their rows have to be kept free
        // at the bottom before the page area can be set.
        int after = 0;
        for (int i = m_iActiveTab + 1; i < m_iTabsNum; ++i)
            if (m_arTabs[i]->m_bVisible)
                ++after;
        for (int i = 0; i < m_iTabsNum; ++i) {
            CDARATabInfo* tab = m_arTabs[i];
            if (!tab->m_bVisible) {
                // An empty rectangle means no button on screen; drawing and GetTabRowRects pass
                // over it.
                tab->m_rect.SetRectEmpty();
                continue;
            }
            // A button that would start in the toolbar's strip moves to the toolbar.
            if (mode2003 && y >= client.bottom - m_nToolbarHeight) {
                // Visible but with an empty rectangle is how GetOverflowPages knows a page for the
                // toolbar. With the stack from 300 and a toolbar from 372, rows of 24 start at
                // 300, 324 and 348; the fourth would start at 372 and goes there.
                tab->m_rect.SetRectEmpty();
                continue;
            }
            tab->m_rect = CRect(client.left, y, client.right + 1, y + H);
            y += H;
            if (!mode2003 && i == m_iActiveTab) {
                // The page opens right under its button. With a client from 0 to 400, rows of 24,
                // the second of five pages active, the page runs from 48 to 400 - 72 = 328 and the
                // next button starts at 329; the row at 328 is left for the line DrawWindow draws.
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

    // The scroll buttons are cut out of the page buttons' right ends as squares of one row height:
    // up from the active page's button, down from the next visible one. An active button from 1 to
    // 200 with rows of 24 keeps 1 to 176.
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
                // No button follows the active one, so the down button gets a bottom row of its
                // own and the page gives up that height.
                down = CRect(client.right - H + 1, client.bottom - H + 1, client.right + 1, client.bottom + 1);
                m_rectWndArea.bottom -= H;
            }
            m_btnDown.SetWindowPos(nullptr, down.left, down.top, down.Width(), down.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    // Hidden pages behind the active one are sized too, but the flags neither show them nor change
    // their order.
    for (int i = 0; i < m_iTabsNum; ++i) {
        CWnd* wnd = m_arTabs[i]->m_pWnd;
        if (!m_arTabs[i]->m_bVisible || !wnd || !wnd->GetSafeHwnd())
            continue;
        // A pane of large buttons learns its page's width first, and while
        // the user forces the layout it only moves its buttons.
        auto* pane = DYNAMIC_DOWNCAST(CDARAOutlookBarPane, GetUnwrappedTabWnd(i));
        // The pane's own flag is kept and put back after the resize, so the on-demand setting
        // holds for this one SetWindowPos. Width and flag must both be set before it, because the
        // pane handles its new size inside that call.
        const BOOL dontAdjust = pane ? pane->m_bDontAdjustLayout : FALSE;
        if (pane) {
            pane->m_nPageWidth = m_rectWndArea.Width();
            pane->m_bDontAdjustLayout = m_bLayoutOnDemand;
        }
        wnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                          m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (pane)
            pane->m_bDontAdjustLayout = dontAdjust;
    }

    if (m_wndToolBar.GetSafeHwnd()) {
        if (mode2003) {
            CRect bar(client.left, client.bottom - m_nToolbarHeight, client.right, client.bottom);
            m_wndToolBar.SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            // Has to follow the button loop: the overflow pages are read from the rectangles set
            // there.
            RebuildPageToolbar();
        } else {
            m_wndToolBar.ShowWindow(SW_HIDE);
        }
    }
    // In the classic look a window without visible pages hides itself and comes back with the
    // first visible page. The 2003 look still has its caption and toolbar to show.
    if (visible > 0 || mode2003) {
        // The window's own style bit is tested because IsWindowVisible would also be false while
        // only a parent is hidden.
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
    if (CWnd* parent = GetParent())
        parent->Invalidate();
}

// Lists the pages in tab order, from the rectangles of the last RecalcLayout. The place in this
// list is what the toolbar's command ids count, so the order matters to callers.
void CDARAOutlookWnd::GetOverflowPages(CArray<int, int>& arPages) const
{
    arPages.RemoveAll();
    if (!IsMode2003())
        return;
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible && m_arTabs[i]->m_rect.IsRectEmpty())
            arPages.Add(i);
}

CSize CDARAOutlookWnd::GetToolbarImageSize() const
{
    // The toolbar's own images decide the size, then the tab images, and 16 by 16 when neither has
    // a size.
    if (m_imagesToolbar.GetSafeHandle())
        return m_sizeToolbarImage;
    const CSize tab = GetImageSize();
    return tab.cx > 0 && tab.cy > 0 ? tab : CSize(16, 16);
}

// The old images go first, so resource id 0, or a bitmap that cannot be loaded, leaves the toolbar
// without its own images and returns FALSE. The bitmap is a row of images, each cx wide and as
// high as the bitmap.
BOOL CDARAOutlookWnd::SetToolbarImageList(UINT uiImagesResId, int cx, BOOL bAlphaIcons, COLORREF clrTransparent)
{
    m_imagesToolbar.DeleteImageList();
    m_sizeToolbarImage = CSize(0, 0);
    m_bToolbarAlphaIcons = bAlphaIcons;
    HBITMAP bmp = uiImagesResId ? static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(),
                                                                    MAKEINTRESOURCEW(uiImagesResId), IMAGE_BITMAP, 0,
                                                                    0, LR_CREATEDIBSECTION))
                                : nullptr;
    BOOL loaded = FALSE;
    if (bmp) {
        BITMAP info = {};
        ::GetObjectW(bmp, sizeof(info), &info);
        if (cx > 0 && info.bmHeight > 0) {
            // A 32-bit bitmap needs a 32-bit list to keep its alpha channel; others are stored
            // with 24 bits.
            const UINT depth = info.bmBitsPixel >= 32 ? ILC_COLOR32 : ILC_COLOR24;
            // A transparent colour of -1 asks for no mask, and the images are then added as they
            // are.
            const UINT mask = clrTransparent == static_cast<COLORREF>(-1) ? 0 : ILC_MASK;
            if (m_imagesToolbar.Create(cx, info.bmHeight, depth | mask, 0, 0)) {
                // Either call copies the pixels into the list, so the bitmap can be deleted
                // afterwards.
                if (mask)
                    ImageList_AddMasked(m_imagesToolbar.GetSafeHandle(), bmp, clrTransparent);
                else
                    ImageList_Add(m_imagesToolbar.GetSafeHandle(), bmp, nullptr);
                m_sizeToolbarImage = CSize(cx, info.bmHeight);
                loaded = TRUE;
            }
        }
        ::DeleteObject(bmp);
    }
    // The toolbar's height depends on the image height, so the layout runs on failure as well.
    if (GetSafeHwnd())
        RecalcLayout();
    return loaded;
}

// Tries the page's own icon, then the toolbar's images, then the tab images. The toolbar's images
// go by place n, not by page: when pages 3 and 4 overflow, page 3 takes image 0 and page 4 image
// 1. With bOwned TRUE the caller must destroy the icon.
HICON CDARAOutlookWnd::GetToolbarIcon(int iPage, int n, BOOL& bOwned) const
{
    bOwned = FALSE;
    if (HICON icon = GetTabIconHandle(iPage))
        return icon;
    bOwned = TRUE;
    if (m_imagesToolbar.GetSafeHandle() && n < ImageList_GetImageCount(m_imagesToolbar.GetSafeHandle()))
        return ImageList_GetIcon(m_imagesToolbar.GetSafeHandle(), n, ILD_NORMAL);
    const int image = static_cast<int>(GetTabImage(iPage));
    CImageList* list = GetImageList();
    // An image number that is negative or beyond the list gives no icon, and the button shows its
    // label.
    if (list && list->GetSafeHandle() && image >= 0 && image < ImageList_GetImageCount(list->GetSafeHandle()))
        return ImageList_GetIcon(list->GetSafeHandle(), image, ILD_NORMAL);
    bOwned = FALSE;
    return nullptr;
}

void CDARAOutlookWnd::RebuildPageToolbar()
{
    if (!IsMode2003() || !m_wndToolBar.GetSafeHwnd())
        return;
    m_wndToolBar.RemoveAllButtons();
    // The list is renewed together with the buttons: OnCommand finds a page through it, so old
    // buttons with a new list would open the wrong pages.
    GetOverflowPages(m_arToolbarPages);
    // The page icons live in the toolbar's own strip, never in the class-wide
    // toolbar images, whose image n belongs to some other command.
    const CSize image = GetToolbarImageSize();
    // Images of 16 by 16 give buttons of 22 by 30.
    m_wndToolBar.SetLockedSizes(CSize(image.cx + 6, image.cy + 14), image);
    CDARAImageStrip& strip = m_wndToolBar.GetLockedImages();
    strip.Clear();
    strip.SetImageSize(image);
    for (int n = 0; n < m_arToolbarPages.GetSize(); ++n) {
        const int page = m_arToolbarPages[n];
        CString label;
        GetTabLabel(page, label);
        BOOL owned = FALSE;
        HICON icon = GetToolbarIcon(page, n, owned);
        const int index = icon ? strip.AddIcon(icon, m_bToolbarAlphaIcons) : -1;
        // Only an icon extracted from an image list is destroyed, and only after AddIcon has used
        // it; a tab's own icon stays with the tab.
        if (owned)
            ::DestroyIcon(icon);
        // A page without an image still shows on its button: by its label.
        m_wndToolBar.InsertButton(new CDARAOutlookPageButton(kFirstPageButtonId + n, index, label));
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

// The flag is TRUE only during this one layout, where RecalcLayout hands it to the panes; an
// ordinary resize lets them adjust fully.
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
    // One step below 0 would be -1, which RecalcLayout takes for no choice made and turns into all
    // pages, so the test above has to come first.
    --m_nVisiblePageButtons;
    LayoutOnDemand();
}

void CDARAOutlookWnd::ShowScrollButtons(BOOL bShow, BOOL bEnableUp, BOOL bEnableDown)
{
    if (IsMode2003())
        bShow = FALSE;
    // Compared before the new value is stored. Showing or hiding changes the room of the page
    // buttons and needs a layout; a change of the enabled state alone needs only a repaint.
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

// Returns FALSE for an index without a page and TRUE, with nothing done, for the page already
// active. Otherwise it swaps the page windows, with or without the slide, then updates the bar's
// title and moves the focus.
BOOL CDARAOutlookWnd::SetActiveTab(int iTab)
{
    CDARATabInfo* tab = GetTabInfo(iTab);
    if (!tab)
        return FALSE;
    if (iTab == m_iActiveTab)
        return TRUE;
    const int oldActive = m_iActiveTab;
    // Fetched before the index changes, while the old page is still the active one.
    CWnd* oldWnd = GetActiveWnd();
    auto* outlookBar = DYNAMIC_DOWNCAST(CDARAOutlookBar, GetParent());
    // Only a click on a page button slides the pages.
    const BOOL animate = m_iHighlighted == m_iPressed && m_iPressed != -1 && s_bEnableAnimation && !IsMode2003() &&
                         outlookBar && outlookBar->AllowPageAnimation(iTab) && !DARAGlobals().m_bNoAnimation &&
                         oldWnd && oldWnd->GetSafeHwnd() && oldActive != -1;
    m_iActiveTab = iTab;
    CWnd* wnd = tab->m_pWnd;
    if (!wnd || !wnd->GetSafeHwnd())
        return FALSE;
    if (animate && oldWnd != wnd) {
        AnimatePageSwitch(oldActive, iTab, oldWnd);
        oldWnd->ShowWindow(SW_HIDE);
        // The slide has shifted the buttons' stored rectangles and shrunk the old page; this
        // layout puts all of them where they belong.
        RecalcLayout();
        outlookBar->OnPageAnimated(iTab);
        wnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    } else {
        if (oldWnd && oldWnd->GetSafeHwnd() && oldWnd != wnd)
            oldWnd->ShowWindow(SW_HIDE);
        // The layout comes before the page is shown, so it appears at its final place and size.
        RecalcLayout();
        wnd->ShowWindow(SW_SHOW);
        wnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // A size change, so that the page lays itself out again.
        const BOOL suspended = CDARADockManager::s_bLayoutSuspended;
        // Docking layout is held back during the two artificial sizes; the former value is
        // restored, so a suspension set by a caller stays in force.
        CDARADockManager::s_bLayoutSuspended = TRUE;
        const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        // SetWindowPos with an unchanged size sends no WM_SIZE, so a width of 200 goes to 201 and
        // back.
        wnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width() + 1, m_rectWndArea.Height(), flags);
        wnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width(), m_rectWndArea.Height(), flags);
        CDARADockManager::s_bLayoutSuspended = suspended;
    }

    if (auto* bar = DYNAMIC_DOWNCAST(CDARAOutlookBar, GetParent()))
        if (bar->TitleFollowsTab()) {
            bar->SetWindowText(tab->m_strText);
            // The caption is drawn by the bar's frame, or by its floating frame.
            CWnd* frame = bar->GetParentMiniFrame(TRUE);
            (frame ? frame : static_cast<CWnd*>(bar))->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        }
    Invalidate();
    // The first activation has no page to switch from and leaves the focus where it is.
    if (oldActive == -1)
        return TRUE;
    // A view is made the frame's active view, unless m_bFocusOnly is set; any other page window
    // takes the focus directly.
    if (auto* view = DYNAMIC_DOWNCAST(CView, wnd)) {
        if (!m_bFocusOnly)
            if (CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(this))
                frame->SetActiveView(view);
    } else {
        wnd->SetFocus();
    }
    return TRUE;
}

// Dragging a large button over a page button opens that page, so the drop can then be made inside
// it. The window itself offers an effect only over its page buttons, copy with Ctrl held and move
// otherwise.
DROPEFFECT CDARAOutlookWnd::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // This button is built only to learn its kind, and is deleted at once; a failed read gives
    // null and counts as no large button.
    CDARAToolbarButton* button = pDataObject ? CDARAToolbarButton::CreateFromOleData(pDataObject) : nullptr;
    const BOOL large = button && button->IsKindOf(RUNTIME_CLASS(CDARAOutlookButton));
    delete button;
    const int page = large ? TabFromPoint(point) : -1;
    if (page == -1)
        return DROPEFFECT_NONE;
    // Drag-over repeats while the cursor rests, so the page is activated and announced only on a
    // change.
    if (page != m_iActiveTab)
        ActivateAndNotify(page);
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Slides the buttons between the two pages in steps while the old page shrinks, and returns with
// the stored rectangles shifted; the caller has to run RecalcLayout afterwards.
void CDARAOutlookWnd::AnimatePageSwitch(int iOld, int iNew, CWnd* pOldWnd)
{
    CRect page;
    pOldWnd->GetWindowRect(&page);
    ScreenToClient(&page);
    const int height = page.Height();
    const BOOL down = iNew > iOld;  // the buttons between move up, the old page shrinks from below
    // The same buttons move either way: from page 1 to 3, buttons 2 and 3 go up; from 3 back to 1,
    // buttons 2 and 3 go down.
    const int first = down ? iOld + 1 : iNew + 1;
    const int last = down ? iNew : iOld;
    const BOOL scrollButtons = m_bScrollButtons;
    if (scrollButtons && m_btnUp.GetSafeHwnd()) {
        m_btnUp.ShowWindow(SW_HIDE);
        m_btnDown.ShowWindow(SW_HIDE);
        CRect client;
        GetClientRect(&client);
        // With the scroll buttons hidden, the page buttons get back the right ends that
        // RecalcLayout cut off.
        for (int i = 0; i < m_iTabsNum; ++i)
            if (!m_arTabs[i]->m_rect.IsRectEmpty())
                m_arTabs[i]->m_rect.right = client.right - m_nBorderSize;
    }
    const DWORD style = GetStyle();
    // Lets the client DC paint where child windows lie. The style is put back below only if it was
    // set before.
    ModifyStyle(WS_CLIPCHILDREN, 0);
    const BOOL suspended = CDARADockManager::s_bLayoutSuspended;
    CDARADockManager::s_bLayoutSuspended = TRUE;
    {
        CClientDC dc(this);
        CDARAGlobals& g = DARAGlobals();
        CFont* oldFont = dc.SelectObject(&g.m_fontRegular);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(g.m_clrBarText);
        const int step = 30;
        // A page 100 high is drawn at offsets 30, 60 and 90; the last 10 pixels are left to the
        // caller's layout. A page of 30 or less does not slide at all.
        for (int offset = step; offset < height; offset += step) {
            CRect shrunk = page;
            CRect strip = page;
            if (down) {
                shrunk.bottom -= offset;
                strip.top = shrunk.bottom;
            } else {
                shrunk.top += offset;
                strip.bottom = shrunk.top;
            }
            pOldWnd->SetWindowPos(nullptr, shrunk.left, shrunk.top, shrunk.Width(), shrunk.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
            for (int i = first; i <= last && i < m_iTabsNum; ++i) {
                CRect& rect = m_arTabs[i]->m_rect;
                if (rect.IsRectEmpty())
                    continue;
                rect.OffsetRect(0, down ? -step : step);
                strip.SubtractRect(strip, rect);
            }
            // The freed strip is filled before the buttons are drawn, so they end up on top of it.
            dc.FillRect(&strip, &g.m_brFace);
            for (int i = first; i <= last && i < m_iTabsNum; ++i)
                DrawPageButton(&dc, i, FALSE);
            if (s_nAnimationStepMs > 0)
                ::Sleep(s_nAnimationStepMs);
        }
        dc.SelectObject(oldFont);
    }
    CDARADockManager::s_bLayoutSuspended = suspended;
    if (style & WS_CLIPCHILDREN)
        ModifyStyle(0, WS_CLIPCHILDREN);
    if (scrollButtons && m_btnUp.GetSafeHwnd()) {
        m_btnUp.ShowWindow(SW_SHOWNOACTIVATE);
        m_btnDown.ShowWindow(SW_SHOWNOACTIVATE);
    }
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
    // In the 2003 look the active page's button stays pressed; otherwise only the button under a
    // held mouse does, and the slide turns that off through bDrawPressed.
    const BOOL pressed = (bDrawPressed && iTab == m_iPressed) || (mode2003 && iTab == m_iActiveTab);
    COLORREF textColour = static_cast<COLORREF>(-1);
    vm->OnFillOutlookPageButton(this, pDC, rect, !mode2003, iTab == GetHighlightedTab(), pressed, &textColour);
    vm->OnDrawOutlookPageButtonBorder(this, pDC, rect, pressed, !mode2003);
    // -1: the colour the window's painting chose.
    const COLORREF oldText = pDC->GetTextColor();
    if (textColour != static_cast<COLORREF>(-1))
        pDC->SetTextColor(textColour);

    // The label starts 8 pixels after the image, whose place is 4 pixels
    // from the left; a button without an image gives it no width.
    CRect text = rect;
    // With an image 16 wide the label starts 4 + 16 + 8 = 28 pixels from the left, without one at
    // 12.
    text.left = rect.left + 4 + 8;
    const CSize image = GetImageSize();
    // A button too narrow for the image and its margin is drawn without it. The page's own icon
    // comes before the image list.
    if (rect.Width() >= image.cx + 4 && TabHasImage(iTab)) {
        const int top = rect.top + (rect.Height() - image.cy) / 2;
        if (tab->m_hIcon)
            pDC->DrawState(CPoint(rect.left + 4, top), image, tab->m_hIcon, DSS_NORMAL, static_cast<CBrush*>(nullptr));
        else if (CImageList* list = GetImageList())
            ImageList_Draw(list->GetSafeHandle(), static_cast<int>(tab->m_uiIcon), pDC->GetSafeHdc(), rect.left + 4,
                           top, ILD_TRANSPARENT);
        text.left = rect.left + 4 + image.cx + 8;
    }
    // The gripper takes the last 11 pixels and the label ends before them; after the margins, 3
    // pixels of width are left for the grip itself.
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
    // Without room, even the ellipsis would land on the image.
    if (text.left < text.right)
        pDC->DrawText(tab->m_strText, &text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // Puts back the window's colour, so one button's colour does not carry over to the next.
    pDC->SetTextColor(oldText);
}

void CDARAOutlookWnd::OnPaint()
{
    CPaintDC paintDC(this);
    CDARABufferedDC buffered(&paintDC, this);
    DrawWindow(buffered.GetDrawDC());
}

// Painting goes from back to front: the face, the frame and the line under the page, then the
// buttons, and last the caption and splitter or the down button's row. It only reads the
// rectangles of the last layout.
void CDARAOutlookWnd::DrawWindow(CDC* pDC)
{
    CDC& dc = *pDC;
    CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();

    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &g.m_brFace);
    // The border is of the face the client was filled with, one pixel
    // wider on the right.
    if (m_nBorderSize > 0)
        client.DeflateRect(m_nBorderSize, m_nBorderSize, m_nBorderSize + 1, m_nBorderSize);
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
        // Clears the frame line above the caption. Without a border the caption starts at row 4
        // and the fill covers rows -1 to 3, and with them the line at row 0.
        CRect above(m_rectCaption.left, m_rectCaption.top - 5, m_rectCaption.right, m_rectCaption.top);
        dc.FillRect(&above, &g.m_brFace);
        // The fill returns the text colour that suits it, so it comes before the label.
        const COLORREF text = vm->OnFillOutlookBarCaption(&dc, m_rectCaption, 0);
        CString label;
        GetTabLabel(m_iActiveTab, label);
        CRect caption = m_rectCaption;
        caption.DeflateRect(4, 0);
        dc.SetTextColor(text);
        dc.DrawText(label, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        vm->OnDrawOutlookBarSplitter(this, &dc, &m_rectSplitter, FALSE);
    } else if (m_bScrollButtons) {
        // The last page active: the down button sits alone in the bottom
        // row, on the plain face.
        int lastVisible = -1;
        GetLastVisibleTab(lastVisible);
        if (lastVisible != -1 && lastVisible == m_iActiveTab) {
            const int H = GetTabRowHeight();
            CRect strip(client.left, client.bottom - H, client.right, client.bottom);
            dc.FillRect(&strip, &g.m_brFace);
        }
    }
    dc.SelectObject(oldFont);
}

// ---- mouse ----

BOOL CDARAOutlookWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // The splitter exists only in the 2003 look and is tested first, as in OnLButtonDown.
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
        // Capture keeps the moves coming when the cursor leaves the window. The base class does
        // not see this press, so no page is pressed or dragged by it.
        m_bIsTracking = TRUE;
        SetCapture();
        return;
    }
    CDARABaseTabWnd::OnLButtonDown(nFlags, point);
}

CDARAOutlookBarPane* CDARAOutlookWnd::GetDraggedPane() const
{
    // Null unless the base class is ready to detach a page and no splitter drag runs; the cast
    // also gives null for a page that is no pane, so callers test only the pointer.
    if (!m_bReadyToDetach || m_bIsTracking)
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARAOutlookBarPane, GetTabWnd(ResolveTabToDetach(-1)));
}

void CDARAOutlookWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bIsTracking) {
        CDARABaseTabWnd::OnMouseMove(nFlags, point);
        // A pane page dragged out of the bar may land in another Outlook bar.
        if (CDARAOutlookBarPane* pane = GetDraggedPane()) {
            CPoint screen = point;
            ClientToScreen(&screen);
            pane->TrackDrag(screen);
            if (pane->HasDropTarget()) {
                CDARAOutlookBar* target = CDARAOutlookBarPane::OutlookBarOf(CWnd::FromHandle(::WindowFromPoint(screen)));
                // The cursor shows beforehand whether a drop would be taken: over no Outlook bar,
                // over the pane's own bar, or over one that refuses, it is the no sign.
                const BOOL accepted = target && target != pane->GetOutlookBar() && target->CanAcceptBar(pane);
                ::SetCursor(::LoadCursorW(nullptr, accepted ? IDC_ARROW : IDC_NO));
            }
        }
        return;
    }
    const int H = GetTabRowHeight();
    if (H <= 0)
        return;
    // With the splitter's top at 292 and rows of 24, a cursor at 240 gives 52 / 24 = 2 more
    // buttons and one at 320 gives -1. Less than a full row, either way, gives 0.
    const int delta = (m_rectSplitter.top - point.y) / H;  // whole buttons only
    if (delta == 0)
        return;
    const int visible = GetVisibleTabCount();
    // Held between no button and all visible pages; RecalcLayout applies the limit of the window's
    // height by itself.
    const int wanted = (std::max)(0, (std::min)(visible, m_nVisiblePageButtons + delta));
    if (wanted == m_nVisiblePageButtons)
        return;
    m_nVisiblePageButtons = wanted;
    // The layout has to run before the cursor is set, since it moves m_rectSplitter, which gives
    // the cursor's new place and the start for the next move.
    LayoutOnDemand();
    // The cursor stays on the splitter, which moved by whole buttons.
    CPoint cursor(point.x, m_rectSplitter.CenterPoint().y);
    ClientToScreen(&cursor);
    ::SetCursorPos(cursor.x, cursor.y);
}

void CDARAOutlookWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bIsTracking) {
        m_bIsTracking = FALSE;
        // The capture is released only while this window still holds it.
        if (GetCapture() == this)
            ReleaseCapture();
        return;
    }
    // The pane is fetched before the base class handles the release and may end the drag that
    // GetDraggedPane reads. The last TrackDrag makes the drop target match the release point.
    CDARAOutlookBarPane* pane = GetDraggedPane();
    if (pane) {
        CPoint screen = point;
        ClientToScreen(&screen);
        pane->TrackDrag(screen);
    }
    CDARABaseTabWnd::OnLButtonUp(nFlags, point);
    // Dropped outside this bar: the pane docks into the Outlook bar under the
    // cursor, or stays here when there is none or it refuses.
    if (pane && pane->HasDropTarget())
        pane->DockControlBar(nullptr, nullptr, DM_DBL_CLICK);
}

void CDARAOutlookWnd::OnCancelMode()
{
    // Done before the base class ends the drag, while the pane can still be found; without a drop
    // target a cancelled drag docks nowhere.
    if (CDARAOutlookBarPane* pane = GetDraggedPane())
        pane->ForgetDropTarget();
    m_bIsTracking = FALSE;
    CDARABaseTabWnd::OnCancelMode();
}

void CDARAOutlookWnd::OnUpdateCommand(CCmdUI* pCmdUI)
{
    // Only these two commands are switched here, by the same tests that guard the methods they
    // call.
    if (pCmdUI->m_nID == kShowMoreId)
        pCmdUI->Enable(CanShowMoreButtons());
    else if (pCmdUI->m_nID == kShowFewerId)
        pCmdUI->Enable(CanShowFewerButtons());
}

BOOL CDARAOutlookWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const HWND from = reinterpret_cast<HWND>(lParam);
    // The window handle is compared because both scroll buttons were created with the same id.
    if (from && (from == m_btnUp.GetSafeHwnd() || from == m_btnDown.GetSafeHwnd())) {
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAOutlookBar, GetParent()))
            bar->OnScroll(from == m_btnDown.GetSafeHwnd());
        CWnd* button = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        // Scrolling to the end may disable the button just pressed; the focus is taken here so
        // that it does not stay on a disabled window.
        if (button && !button->IsWindowEnabled())
            SetFocus();
        return TRUE;
    }
    if (PageOfToolbarCommand(id) != -1) {
        // A page from the toolbar: activated, and the frame told of it.
        const int page = PageOfToolbarCommand(id);
        // Marks the switch as the user's own choice, for the length of this call only.
        m_bUserSelectedTab = TRUE;
        SetActiveTab(page);
        m_bUserSelectedTab = FALSE;
        if (CFrameWnd* frame = GetParentFrame())
            frame->SendMessage(DARATabMessages().m_uiChangeActiveTab, static_cast<WPARAM>(page), 0);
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
