// The tab window's creation, looks, geometry and scrolling.
#include "officeui/controls/DARATabWnd.h"

#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CDARATabWnd, CDARABaseTabWnd)
IMPLEMENT_DYNCREATE(CDARATabButton, CDARAButton)

HCURSOR CDARATabWnd::s_hCursorSplitHorz = nullptr;
// Both split cursors are shared by the tab windows and loaded by the first OnCreate that finds the
// horizontal one null.
HCURSOR CDARATabWnd::s_hCursorSplitVert = nullptr;
BOOL CDARATabWnd::s_bScrollReentrancy = FALSE;
BOOL CDARATabWnd::s_bEnableFocus = TRUE;
CMap<UINT, UINT, HICON, HICON> CDARATabWnd::s_mapTabListIcons;

// Registering the same string gives the same number for the whole session, so other code that
// registers these names agrees on the values.
CDARATabWndMessages::CDARATabWndMessages()
    : m_uiOnHScroll(::RegisterWindowMessageW(L"VUZU_ON_HSCROLL")),
      m_uiGetDragBounds(::RegisterWindowMessageW(L"VUZU_GETDRAGBOUNDS")),
      m_uiDragComplete(::RegisterWindowMessageW(L"VUZU_ON_DRAGCOMPLETE")),
      m_uiTabGroupMouseMove(::RegisterWindowMessageW(L"VUZU_ON_TABGROUPMOUSEMOVE")),
      m_uiCancelTabMove(::RegisterWindowMessageW(L"VUZU_ON_CANCELTABMOVE")),
      m_uiMoveTabComplete(::RegisterWindowMessageW(L"VUZU_ON_MOVETABCOMPLETE"))
{
}

const CDARATabWndMessages& DARATabWndMessages()
{
    // Built on the first call, so code that runs during the static initialisation of another
    // source file still gets a finished object.
    static const CDARATabWndMessages messages;
    return messages;
}

namespace {
// Binding this reference calls the function, so the messages are registered at program start and
// not at their first use.
const CDARATabWndMessages& g_tabWndMessagesAtStart = DARATabWndMessages();

}  // namespace

CDARATabWnd::CDARATabWnd()
{
    s_mapTabListIcons.InitHashTable(17);
}

CDARATabWnd::~CDARATabWnd()
{
    // The list holds pointers to the button members and owns nothing; emptying it deletes no
    // button.
    m_lstButtons.RemoveAll();
    for (CDARATabButton* button : {&m_btnScrollLeft, &m_btnScrollRight, &m_btnScrollFirst, &m_btnScrollLast,
                                   &m_btnClose})
        if (button->GetSafeHwnd())
            button->DestroyWindow();
    if (m_wndScrollWnd.GetSafeHwnd())
        m_wndScrollWnd.DestroyWindow();
}

// The style flags must be set before the window is created: OnCreate runs inside CWnd::Create and
// reads them to decide which buttons, scroll bar and tooltips to make.
BOOL CDARATabWnd::Create(int nStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, int nLocation, BOOL bCloseBtn)
{
    m_bFlat = nStyle == STYLE_FLAT || nStyle == STYLE_FLAT_SHARED_HORZ_SCROLL;
    m_bSharedScroll = nStyle == STYLE_FLAT_SHARED_HORZ_SCROLL;
    // The two styles excluded here shrink their tabs to fit the strip instead of scrolling; see
    // the second half of AdjustTabs.
    m_bScroll = nStyle != STYLE_3D && nStyle != STYLE_3D_ROUNDED;
    m_bIsStyle4 = nStyle == STYLE_3D_VS2005;
    m_bIsStyle5 = nStyle == STYLE_3D_ONENOTE;
    m_bIsStyle6 = nStyle == STYLE_3D_ROUNDED || nStyle == STYLE_3D_ROUNDED_SCROLL;
    m_bHighLightTabs = m_bIsStyle4;
    m_nTabLocation = nLocation;
    m_bCloseBtn = bCloseBtn;
    // Label editing is for flat tabs, the same rule as in EnableLabelEdit.
    if (!m_bFlat)
        m_bIsInPlaceEdit = FALSE;
    const CString className = DARAGlobals().RegisterWindowClass(L"DARATabWnd");
    return CWnd::Create(className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd,
                        nID);
}

// Changes the look and the strip height, but leaves the scroll flags and the child windows as
// Create made them. It does not lay the window out, so a RecalcLayout has to follow before the new
// height shows.
BOOL CDARATabWnd::ModifyTabStyle(int nStyle)
{
    m_bFlat = nStyle == STYLE_FLAT;
    m_bIsStyle4 = nStyle == STYLE_3D_VS2005;
    m_bHighLightTabs = m_bIsStyle4;
    m_bIsStyle5 = nStyle == STYLE_3D_ONENOTE;
    m_bIsStyle6 = nStyle == STYLE_3D_ROUNDED || nStyle == STYLE_3D_ROUNDED_SCROLL;
    SetButtonGlyphs();
    RecalcTabRowHeight();
    return TRUE;
}

void CDARATabWnd::SetButtonGlyphs()
{
    const int variant = IsOverlappingStyle() ? 0 : 4;
    // In tab list mode the right button opens a menu, so holding it down must not repeat the
    // command.
    const BOOL repeat = !m_bIsStyle4 && !m_bTabListMode;
    if (m_btnScrollLeft.GetSafeHwnd()) {
        m_btnScrollLeft.SetStandardGlyph(21, variant, 23);
        m_btnScrollLeft.SetAutoRepeatMode(repeat ? 50 : 0);
    }
    if (m_btnScrollRight.GetSafeHwnd()) {
        // The first glyph differs while AdjustTabs has had to leave tabs out of the strip, a hint
        // that the list holds more than is shown.
        if (m_bTabListMode)
            m_btnScrollRight.SetStandardGlyph(m_bTabsHidden ? 33 : 13, variant, 13);
        else
            m_btnScrollRight.SetStandardGlyph(20, variant, 22);
        m_btnScrollRight.SetAutoRepeatMode(repeat ? 50 : 0);
    }
    if (m_btnClose.GetSafeHwnd())
        m_btnClose.SetStandardGlyph(5, variant);
}

void CDARATabWnd::SetOptionAndRelayout(int nResizeMode)
{
    m_nResizeMode = nResizeMode;
    RecalcLayout();
}

void CDARATabWnd::HideNoTabs(BOOL bHide)
{
    if (m_bHideNoTabs == bHide)
        return;
    m_bHideNoTabs = bHide;
    // Before the window exists only the option is stored; the first OnSize lays out with it.
    if (GetSafeHwnd()) {
        RecalcLayout();
        SynchronizeScrollBar();
    }
}

void CDARATabWnd::SetActiveTabBoldFont(BOOL bIsBold)
{
    // Flat tabs ignore the request, so their widths are measured with the regular font.
    m_bIsActiveTabBold = m_bFlat ? FALSE : bIsBold;
    if (GetSafeHwnd()) {
        RecalcLayout();
        SynchronizeScrollBar();
    }
}

void CDARATabWnd::HideSingleTab(BOOL bHide)
{
    if (m_bHideSingleTab == bHide)
        return;
    m_bHideSingleTab = bHide;
    if (GetSafeHwnd()) {
        RecalcLayout();
        SynchronizeScrollBar();
    }
}

void CDARATabWnd::ShowScrollButtons(BOOL bShow)
{
    m_bShowButtons = bShow;
    if (GetSafeHwnd())
        RecalcLayout();
}

void CDARATabWnd::SetTabListMode(BOOL bOn)
{
    if (m_bFlat && !m_bScroll)
        return;
    m_bTabListMode = bOn;
    if (m_btnScrollRight.GetSafeHwnd())
        m_btnScrollRight.SetTooltip(bOn ? DARALoadTabString(17043, L"Active Files") : DARALoadTabString(16035, L"Scroll Right"));
    SetButtonGlyphs();
    if (!GetSafeHwnd())
        return;
    RecalcLayout();
    // Tab list mode leaves out tabs that do not fit instead of scrolling, so an old offset would
    // push the first tabs out of the strip for good. EnsureVisible then lays the tabs out again
    // from 0.
    m_nTabsHorzOffset = 0;
    m_nFirstVisibleTab = 0;
    if (m_iActiveTab != -1)
        EnsureVisible(m_iActiveTab);
}

void CDARATabWnd::EnableLabelEdit(BOOL bEnable)
{
    if (!m_bFlat)
        return;
    m_bIsInPlaceEdit = bEnable;
}

void CDARATabWnd::AdjustEditRect(CRect& rectEdit)
{
    // Half the strip height stays free at each end, the same amount AdjustTabs adds to the right
    // of a flat tab: with a height of 18 the edit field starts 9 pixels in.
    const int half = GetTabsHeight() / 2;
    rectEdit.DeflateRect(half, 1);
}

BOOL CDARATabWnd::SetImageList(HIMAGELIST hImageList)
{
    // Flat tabs take no images, so the call fails without reaching the base class.
    return m_bFlat ? FALSE : CDARABaseTabWnd::SetImageList(hImageList);
}

BOOL CDARATabWnd::SetImageList(UINT uiID, int cx, COLORREF clrTransp)
{
    return m_bFlat ? FALSE : CDARABaseTabWnd::SetImageList(uiID, cx, clrTransp);
}

BOOL CDARATabWnd::IsTabStripHidden() const
{
    const int visible = GetVisibleTabCount();
    // Hiding a single tab covers having no tabs too, while m_bHideNoTabs alone still shows a strip
    // with one tab. Only visible tabs count.
    return (m_bHideSingleTab && visible < 2) || (m_bHideNoTabs && visible == 0);
}

int CDARATabWnd::GetTabsHeight() const
{
    // Height 0 tells the layout code that there is no strip. With a shared scroll bar the height
    // stays even when the tabs are hidden, because AdjustSharedScrollBar then gives the whole
    // strip to the bar.
    if (!m_bSharedScroll && IsTabStripHidden())
        return 0;
    return m_nTabsHeight;
}

void CDARATabWnd::GetTabRowRects(CRect& rectTop, CRect& rectBottom) const
{
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    if (m_nTabLocation == LOCATION_TOP)
        rectTop = m_rectTabsArea;
    else
        rectBottom = m_rectTabsArea;
}

BOOL CDARATabWnd::IsInMDIClientArea() const
{
    // The loop below climbs through the base classes, so a parent derived from the client area
    // class matches as well.
    CWnd* parent = GetParent();
    if (!parent)
        return FALSE;
    // The MDI client area is known by its class name: it lives with the frames.
    for (CRuntimeClass* rtc = parent->GetRuntimeClass(); rtc; rtc = rtc->m_pfnGetBaseClass ? rtc->m_pfnGetBaseClass() : nullptr)
        if (strcmp(rtc->m_lpszClassName, "CDARAMainClientAreaWnd") == 0)
            return TRUE;
    return FALSE;
}

int CDARATabWnd::GetButtonGlyphStyle(CDARATabButton* pButton) const
{
    // A result of -1 means the look states no preference; the default is then the one
    // SetButtonGlyphs uses.
    const int style = CDARAVisualManager::GetInstance()->GetTabButtonGlyphStyle(pButton, this);
    if (style != -1)
        return style;
    return IsOverlappingStyle() ? 0 : 4;
}

// ---- tab height ----

void CDARATabWnd::RecalcTabRowHeight()
{
    CDARAGlobals& g = DARAGlobals();
    if (m_bFlat) {
        // The strip height comes first, from the system's horizontal scroll bar, and the font is
        // then made to fit it.
        m_nTabsHeight = ::GetSystemMetrics(SM_CYHSCROLL) + kTextMargin / 2;
        LOGFONTW lf = {};
        g.m_fontRegular.GetLogFont(&lf);
        wcscpy_s(lf.lfFaceName, L"Arial");
        HDC screen = ::GetDC(nullptr);
        for (;;) {
            // The font can be deleted because the end of the previous round put the old one back
            // into the DC; a font still selected could not be.
            m_fntTabs.DeleteObject();
            m_fntTabs.CreateFontIndirect(&lf);
            HGDIOBJ old = ::SelectObject(screen, m_fntTabs.GetSafeHandle());
            TEXTMETRICW tm = {};
            ::GetTextMetricsW(screen, &tm);
            ::SelectObject(screen, old);
            // Stops when the text fits, or at height 0, which to GDI means a default size and not
            // a smaller one.
            if (tm.tmHeight + kTextMargin / 2 <= m_nTabsHeight || lf.lfHeight == 0)
                break;
            // Moves one step towards 0 from either sign, since negative heights give the character
            // size and positive ones the cell size: -12 becomes -11, and 12 becomes 11.
            lf.lfHeight += lf.lfHeight < 0 ? 1 : -1;
        }
        ::ReleaseDC(nullptr, screen);
        // The bold font takes the height found for the regular one and is not measured again.
        lf.lfWeight = FW_BOLD;
        m_fntTabsBold.DeleteObject();
        m_fntTabsBold.CreateFontIndirect(&lf);
        return;
    }
    if (m_bIsStyle5) {
        const int imageHeight = m_sizeImage.cy > 0 ? m_sizeImage.cy + 7 : 0;
        // The taller of image and text wins: 16-pixel images give 23, and a text height of 20 with
        // a margin of 5 gives 21, so the strip is 23 high.
        m_nTabsHeight = (std::max)(imageHeight, g.m_nTextHeight - g.m_nTextMargin + 6);
        return;
    }
    CDARABaseTabWnd::RecalcTabRowHeight();
}

// ---- layout ----

int CDARATabWnd::ButtonSize() const
{
    CSize extra(0, 0);
    if (CDARAVisualManager* vm = CDARAVisualManager::GetInstance())
        vm->GetButtonExtraSize(&extra);
    const int glyph = CDARAMenuGlyphs::GetGlyphSize().cx;
    if (m_bFlat)
        return glyph + extra.cx + 4;
    // A button stays at least 4 pixels below the strip height. With a strip of 22, a glyph of 9
    // and no extra size this is min(18, 15) = 15.
    return (std::min)(GetTabsHeight() - 4, static_cast<int>(glyph + extra.cx + 6));
}

// Divides the client area into resize edge, tab strip, button row and window area, then places
// buttons, tab windows and tabs. Everything is worked out afresh from the client rectangle, so it
// may be called after any change of option or size; without a window it does nothing.
void CDARATabWnd::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    const BOOL hidden = IsTabStripHidden();
    const int h = GetTabsHeight();
    // A hidden strip takes the border with it, so the tab windows can use that space.
    const int b = h < 1 ? 0 : m_nTabBorderSize;

    CRect client;
    GetClientRect(&client);
    m_rectResize.SetRectEmpty();
    if (m_nResizeMode == RESIZE_VERT) {
        // The edge takes 5 pixels and one more stays free beside it: in a client area 200 wide the
        // edge runs from 195 to 200 and the rest ends at 194.
        m_rectResize = CRect(client.right - 5, client.top, client.right, client.bottom);
        client.right -= 6;
    } else if (m_nResizeMode == RESIZE_HORIZ) {
        m_rectResize = CRect(client.left, client.bottom - 5, client.right, client.bottom);
        client.bottom -= 6;
    }

    m_rectTabsArea = client;
    // The look may keep the strip's ends clear for its tab edges.
    m_rectTabsArea.DeflateRect(2 + (std::max)(0, CDARAVisualManager::GetInstance()->GetTabsMargin(this)), 0);

    int s = 0;
    int rowWidth = 0;
    if (m_bScroll) {
        s = ButtonSize();
        int n = static_cast<int>(m_lstButtons.GetCount());
        // The close button is in the list even when it is not shown in the row, so it is taken off
        // the count here.
        if (!m_bCloseBtn || m_bCloseOnActiveTab)
            n = (std::max)(0, n - (m_btnClose.GetSafeHwnd() ? 1 : 0));
        // In tab list mode the first button is hidden too. Three buttons of size 15 need 3 * 18 =
        // 54 pixels, or 36 in tab list mode.
        if (!hidden && m_bShowButtons)
            rowWidth = (m_bTabListMode ? n - 1 : n) * (s + 3);
    }

    const BOOL top = m_nTabLocation == LOCATION_TOP;
    if (m_bFlat) {
        if (top) {
            if (b > 1)
                m_rectTabsArea.top += b - 1;
            m_rectTabsArea.bottom = m_rectTabsArea.top + h;
        } else {
            if (b > 1)
                m_rectTabsArea.bottom -= b - 1;
            m_rectTabsArea.top = m_rectTabsArea.bottom - h;
        }
        // In a flat window the buttons stand to the left of the tabs; in the other styles the row
        // is taken from the right end.
        m_rectTabsArea.left += rowWidth + 1;
        m_rectTabsArea.right -= 1;
        // When the buttons leave no room, the strip falls back to the client width, less the
        // border if there is one.
        if (m_rectTabsArea.right < m_rectTabsArea.left) {
            if (b < 1) {
                m_rectTabsArea.left = client.left;
                m_rectTabsArea.right = client.right;
            } else {
                m_rectTabsArea.left = client.left + b + 1;
                m_rectTabsArea.right = client.right - b - 1;
            }
        }
        // In a window too low for strip and border, the strip gets no width; GetTabFromPoint then
        // finds no tab and EnsureVisible leaves the scroll position alone.
        if (client.Height() < m_rectTabsArea.Height() + b) {
            m_rectTabsArea.left = 0;
            m_rectTabsArea.right = 0;
        }
        const int y = m_rectTabsArea.top + (std::max)(0, (m_rectTabsArea.Height() - s) / 2);
        LayoutButtons(client.left + b + 1, y, s, m_rectTabsArea.Height() > 0 ? s : 0);
    } else {
        if (top)
            m_rectTabsArea.bottom = m_rectTabsArea.top + h;
        else
            m_rectTabsArea.top = m_rectTabsArea.bottom - h;
        if (m_bScroll) {
            m_rectTabsArea.right -= rowWidth;
            // In these styles the first button stands before the tabs. The strip has already been
            // shortened for the whole row, so moving it right by one button keeps its width and
            // opens the gap.
            if (IsOverlappingStyle() && !m_bTabListMode)
                m_rectTabsArea.OffsetRect(s, 0);
            LayoutButtons(m_rectTabsArea.right + 1, m_rectTabsArea.CenterPoint().y - s / 2, s, s);
        }
    }

    // The shared scroll bar ends here, one vertical scroll bar's width short of the strip's end.
    m_nScrollBarRight = m_rectTabsArea.right - ::GetSystemMetrics(SM_CXVSCROLL);

    m_rectWndArea = client;
    if (b > 0)
        m_rectWndArea.DeflateRect(b + 1, b + 1);
    if (m_bFlat) {
        if (top) {
            m_rectWndArea.top = m_rectTabsArea.bottom + b;
            // Without a border, one pixel stays free at the left and on the side away from the
            // tabs.
            if (b == 0) {
                m_rectWndArea.bottom -= 1;
                m_rectWndArea.left += 1;
            }
        } else {
            m_rectWndArea.bottom = m_rectTabsArea.top;
            if (b == 0) {
                m_rectWndArea.top += 1;
                m_rectWndArea.left += 1;
            }
        }
    } else if (top) {
        m_rectWndArea.top = m_rectTabsArea.bottom + b;
    } else {
        m_rectWndArea.bottom = m_rectTabsArea.top - b;
    }

    // The window of each visible tab gets the area, not just the active one, so the others already
    // fit when their turn comes.
    if (m_bResizeWindows)
        for (int i = 0; i < m_iTabsNum; ++i) {
            CWnd* wnd = m_arTabs[i]->m_pWnd;
            if (m_arTabs[i]->m_bVisible && wnd && wnd->GetSafeHwnd())
                wnd->SetWindowPos(nullptr, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                                  m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }

    // The order matters: the shared bar may shorten the strip, AdjustTabs places the tabs in what
    // is left and sums their widths, and AdjustTabsScroll needs that sum to limit the offset.
    AdjustSharedScrollBar();
    AdjustTabs();
    AdjustTabsScroll();
    CRect strip = m_rectTabsArea;
    strip.InflateRect(b + 2, b + 2);
    InvalidateRect(&strip);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    UpdateWindow();
}

void CDARATabWnd::LayoutButtons(int x, int y, int size, int height)
{
    const BOOL hidden = IsTabStripHidden();
    // This means first in the list: m_btnScrollFirst in a flat window, m_btnScrollLeft in the
    // others, as OnCreateButtons adds them.
    BOOL first = TRUE;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos;) {
        CDARATabButton* button = m_lstButtons.GetNext(pos);
        if (!button->GetSafeHwnd())
            continue;
        const BOOL isClose = button == &m_btnClose;
        const BOOL hide = hidden || (isClose && (!m_bCloseBtn || m_bCloseOnActiveTab)) ||
                          (first && m_bTabListMode) || !m_bShowButtons;
        if (hide) {
            // A button not wanted is shrunk to nothing and not hidden, so a later layout only has
            // to give it a size again.
            button->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            int bx = x;
            if (first && IsOverlappingStyle())
                bx = m_rectTabsArea.left - size - 1;
            button->SetWindowPos(nullptr, bx, y, size, height, SWP_NOZORDER | SWP_NOACTIVATE);
            // A button placed before the tabs takes no room in the row. The rest follow at 3-pixel
            // gaps: with size 15 and a start of 300 they stand at 300, 318 and 336.
            if (!(first && IsOverlappingStyle()))
                x += size + 3;
        }
        first = FALSE;
        button->Invalidate();
        button->UpdateWindow();
    }
}

// Measures the tabs and sets their rectangles from the current strip and scroll offset, along with
// the total width that AdjustTabsScroll uses. The rectangles include the offset, so this must run
// again whenever the offset, the strip, a text or the active tab changes.
void CDARATabWnd::AdjustTabs()
{
    m_bTabsHidden = FALSE;
    m_rectCloseButton.SetRectEmpty();
    const int visibleCount = GetVisibleTabCount();
    if (visibleCount == 0 || GetTabsHeight() == 0)
        return;
    // Reached only with a shared scroll bar, whose strip keeps its height while the tabs are
    // hidden; empty rectangles keep the hidden tab from being hit.
    if (m_bHideSingleTab && visibleCount <= 1) {
        for (int i = 0; i < m_iTabsNum; ++i)
            m_arTabs[i]->m_rect.SetRectEmpty();
        return;
    }
    // The one tool for the close button is added on first need with an empty rectangle; the end of
    // this method gives it its place.
    if (m_pToolTipClose && m_pToolTipClose->GetSafeHwnd() && m_pToolTipClose->GetToolCount() == 0)
        m_pToolTipClose->AddTool(this, LPSTR_TEXTCALLBACKW, CRect(0, 0, 0, 0), 1);

    CClientDC dc(this);
    CFont* regular = m_bFlat ? &m_fntTabs : &DARAGlobals().m_fontRegular;
    CFont* bold = m_bFlat ? &m_fntTabsBold : &DARAGlobals().m_fontBold;
    CFont* oldFont = dc.SelectObject(regular);

    const int H = m_rectTabsArea.Height();
    const BOOL top = m_nTabLocation == LOCATION_TOP;
    int x = m_rectTabsArea.left - m_nTabsHorzOffset;
    m_nTabsTotalWidth = 0;
    int overlap = 0;
    BOOL firstVisible = TRUE;

    for (int i = 0; i < m_iTabsNum; ++i) {
        CDARATabInfo* tab = m_arTabs[i];
        const int imageWidth = TabHasImage(i) ? m_sizeImage.cx : 0;
        if (!tab->m_bVisible) {
            tab->m_nFullWidth = 0;
            tab->m_rect.SetRectEmpty();
            continue;
        }
        // Styles 4 and 5 measure all tabs in bold, so widths do not jump when another tab becomes
        // active. Elsewhere only the active tab is measured that way.
        const BOOL useBold = m_bIsActiveTabBold && (m_bIsStyle4 || m_bIsStyle5 || i == m_iActiveTab);
        dc.SelectObject(useBold ? bold : regular);
        int labelWidth = 0;
        if (!tab->m_bIconOnly && !tab->m_strText.IsEmpty())
            labelWidth = dc.GetTextExtent(tab->m_strText).cx;
        int width = labelWidth + 2 * kTextMargin + kImageMargin + imageWidth;
        // The styles below widen the tab for its shaped edge and let the next tab cover part of
        // it; overlap is that shared part. In style 6 with H = 20 both are 10.
        overlap = 0;
        if (m_bIsStyle6) {
            width += H / 2;
            overlap = H / 2;
        } else if (m_bIsStyle4) {
            width += H + 2 * kImageMargin;
            overlap = H - kImageMargin - 1;
        } else if (m_bIsStyle5) {
            width += H;
            overlap = H - kImageMargin - 1;
        }
        // Room for the close button that is placed at the end of this method.
        if (i == m_iActiveTab && m_bCloseOnActiveTab)
            width += H - 2;
        tab->m_nFullWidth = width;

        // Tabs are 2 pixels lower than the strip; the shift below puts that gap on the outer side
        // when the strip is at the top.
        tab->m_rect = CRect(x, m_rectTabsArea.top, x + width, m_rectTabsArea.bottom - 2);
        if (top)
            tab->m_rect.OffsetRect(0, 2);

        if (m_bTabListMode && tab->m_rect.right > m_rectTabsArea.right) {
            // The first tab, when active, may be cut at the strip's end if enough of it remains,
            // so that a narrow window still shows the active tab. Others that do not fit are left
            // out; as x does not advance for them, a narrower tab further on can still take the
            // place.
            const BOOL keepCut = i == m_iActiveTab && i == 0 &&
                                 m_rectTabsArea.right - tab->m_rect.left >= overlap + 2 * kTextMargin;
            if (keepCut) {
                tab->m_rect.right = m_rectTabsArea.right;
            } else {
                tab->m_nFullWidth = 0;
                tab->m_rect.SetRectEmpty();
                m_bTabsHidden = TRUE;
                continue;
            }
        }

        if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
            // An empty tool rectangle switches the tip off, so by default a tip appears just for a
            // tab that is partly out of view.
            const BOOL sticksOut = tab->m_rect.left < m_rectTabsArea.left || tab->m_rect.right > m_rectTabsArea.right;
            const CRect toolRect =
                tab->m_bAlwaysShowToolTip || m_bCustomToolTips || sticksOut ? tab->m_rect : CRect(0, 0, 0, 0);
            m_pToolTip->SetToolRect(this, static_cast<UINT_PTR>(tab->m_iTabID), &toolRect);
        }

        // The next tab starts inside this one. With a width of 90 and an overlap of 10 it begins
        // 81 pixels further on.
        x += tab->m_rect.Width() - overlap + 1;
        // The first tab counts in full and later ones less their overlap: two such tabs give 91 +
        // 81 = 172.
        m_nTabsTotalWidth += tab->m_rect.Width() + 1 - (firstVisible ? 0 : overlap);
        firstVisible = FALSE;
        // Added after x has moved on, so neighbouring flat tabs overlap by half the strip height.
        if (m_bFlat)
            tab->m_rect.right += GetTabsHeight() / 2;
    }

    const int areaWidth = m_rectTabsArea.Width();
    if (m_bScroll || x < m_rectTabsArea.right) {
        m_nTabsTotalWidth += GetTabsHeight() / 2;
    } else {
        // Too many tabs for a strip that does not scroll: shrink them.
        int imageWidth = m_sizeImage.cx;
        int t = m_bIsStyle6 ? (std::max)((areaWidth - H / 3) / visibleCount, imageWidth + H / 2)
                            : areaWidth / visibleCount - 1;
        // Tabs narrower than the equal share give their spare width to the wider ones. With 300
        // pixels and full widths of 50, 60, 120 and 130, the share is 74, the spare width 24 + 14
        // = 38, and the two wide tabs get 74 + 19 = 93 each.
        int freeWidth = 0, wideCount = 0;
        for (int i = 0; i < m_iTabsNum; ++i) {
            const CDARATabInfo* tab = m_arTabs[i];
            if (!tab->m_bVisible)
                continue;
            if (tab->m_nFullWidth < t)
                freeWidth += t - tab->m_nFullWidth;
            else
                ++wideCount;
        }
        // There may be no wide tab at all, and then nothing to divide by.
        if (wideCount > 0)
            t += freeWidth / wideCount;
        x = m_rectTabsArea.left;
        for (int i = 0; i < m_iTabsNum; ++i) {
            CDARATabInfo* tab = m_arTabs[i];
            if (!tab->m_bVisible)
                continue;
            const int tabImage = TabHasImage(i) ? m_sizeImage.cx : 0;
            int width;
            // When not even the image fits, the tabs simply share the strip equally.
            if (t < tabImage + kImageMargin)
                width = (areaWidth + 2 * m_nTabBorderSize) / visibleCount;
            else if (tab->m_strText.IsEmpty() || tab->m_bIconOnly)
                width = tabImage + 2 * kTextMargin;
            else
                width = (std::min)(t, tab->m_nFullWidth);
            int next = x + width;
            if (m_bIsStyle6) {
                // The tab is widened for the part its neighbour covers: with H = 20 a width of 60
                // becomes 69, while the next tab still starts 59 pixels on.
                width += H / 2 - 1;
                next = x + width - H / 2;
            }
            tab->m_rect.left = x;
            tab->m_rect.right = x + width;
            x = next + (freeWidth > 0 ? 1 : 0);
            // A shortened tab no longer shows its full text, so it gets a tip even where the first
            // pass switched it off.
            if (width < tab->m_nFullWidth && m_pToolTip && m_pToolTip->GetSafeHwnd())
                m_pToolTip->SetToolRect(this, static_cast<UINT_PTR>(tab->m_iTabID), &tab->m_rect);
        }
    }

    if (m_bCloseOnActiveTab && GetTabInfo(m_iActiveTab) && m_arTabs[m_iActiveTab]->m_bVisible) {
        CDARATabInfo* active = m_arTabs[m_iActiveTab];
        const int side = GetTabsHeight();
        // A square as high as the strip at the tab's right end, then 2 pixels smaller on each
        // side: a strip of 22 leaves 18 by 18. The look may move it left, and it shifts one pixel
        // towards the window area.
        m_rectCloseButton = CRect(active->m_rect.right - side, active->m_rect.top, active->m_rect.right,
                                  active->m_rect.top + side);
        m_rectCloseButton.DeflateRect(2, 2);
        m_rectCloseButton.OffsetRect(-CDARAVisualManager::GetInstance()->GetTabCloseButtonOffset(this), top ? 1 : -1);
        if (m_pToolTipClose && m_pToolTipClose->GetSafeHwnd())
            m_pToolTipClose->SetToolRect(this, 1, &m_rectCloseButton);
        if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
            CRect toolRect = active->m_rect;
            // The tab's own tip ends before the button, so the two tips do not compete for the
            // same spot.
            toolRect.right = m_rectCloseButton.left - 1;
            m_pToolTip->SetToolRect(this, static_cast<UINT_PTR>(active->m_iTabID), &toolRect);
        }
    }
    dc.SelectObject(oldFont);
}

void CDARATabWnd::AdjustTabsScroll()
{
    // With nothing to scroll, a leftover offset would shift the tabs at the next AdjustTabs.
    if (!m_bScroll || m_iTabsNum == 0) {
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        UpdateScrollButtonsState();
        return;
    }
    // The offset at which the last tab's end meets the strip's end: a total of 500 in a strip from
    // 10 to 310 gives 200, and tabs that fit give 0.
    m_nTabsHorzOffsetMax = (std::max)(0, static_cast<int>(m_nTabsTotalWidth + m_rectTabsArea.left - m_rectTabsArea.right));
    int offset = (std::max)(0, m_nTabsHorzOffset);
    // Overlapping styles scroll by whole tabs, so their offset may pass this limit and is not cut
    // back to it.
    if (!IsOverlappingStyle())
        offset = (std::min)(offset, m_nTabsHorzOffsetMax);
    if (offset != m_nTabsHorzOffset) {
        m_nTabsHorzOffset = offset;
        // The tab rectangles were made with the old offset and have to be worked out again.
        AdjustTabs();
        InvalidateRect(&m_rectTabsArea);
    }
    UpdateScrollButtonsState();
}

void CDARATabWnd::UpdateScrollButtonsState()
{
    // The buttons of a flat window stay enabled; at either end OnCommand's limits leave the offset
    // as it is, so a press changes nothing.
    if (!m_bScroll || m_bFlat || !m_btnScrollLeft.GetSafeHwnd())
        return;
    BOOL left = FALSE, right = FALSE;
    if (m_iTabsNum > 0) {
        if (IsOverlappingStyle()) {
            left = m_nFirstVisibleTab > 0;
            const CDARATabInfo* last = m_arTabs[m_iTabsNum - 1];
            // In tab list mode this button opens the menu of tabs, so it stays enabled however far
            // the tabs are scrolled.
            right = m_bTabListMode ||
                    (last->m_rect.right > m_rectTabsArea.right && m_nFirstVisibleTab < m_iTabsNum - 1);
        } else {
            left = m_nTabsHorzOffset > 0;
            right = m_bTabListMode || m_nTabsHorzOffset < m_nTabsHorzOffsetMax;
        }
    }
    if (m_bTabListMode)
        m_btnScrollRight.SetStandardGlyph(m_bTabsHidden ? 33 : 13, GetButtonGlyphStyle(&m_btnScrollRight), 13);
    for (auto [button, enable] : {std::pair<CDARATabButton*, BOOL>{&m_btnScrollLeft, left},
                                  std::pair<CDARATabButton*, BOOL>{&m_btnScrollRight, right}}) {
        // Ends a press still under way before the button is disabled, so that it is not left
        // looking pressed.
        if (!enable)
            button->SendMessage(WM_CANCELMODE);
        if ((button->IsWindowEnabled() != FALSE) != (enable != FALSE)) {
            button->EnableWindow(enable);
            button->Invalidate();
        }
    }
}

// Scrolls, or in tab list mode moves, the tab into view. FALSE means that there is no such tab; a
// strip that cannot scroll or has no width counts as success.
BOOL CDARATabWnd::EnsureVisible(int iTab)
{
    CDARATabInfo* tab = GetTabInfo(iTab);
    if (!tab)
        return FALSE;
    if (!m_bScroll || m_rectTabsArea.Width() <= 0)
        return TRUE;
    if (m_bTabListMode) {
        // A tab left out of the strip is moved to the front, so iTab may name another tab
        // afterwards. The base class is called directly, because this class's MoveTab can call
        // EnsureVisible again.
        if (tab->m_rect.left >= m_rectTabsArea.right || tab->m_rect.IsRectEmpty())
            CDARABaseTabWnd::MoveTab(iTab, 0);
    } else if (IsOverlappingStyle()) {
        if (tab->m_rect.left >= m_rectTabsArea.left && tab->m_rect.right <= m_rectTabsArea.right)
            return TRUE;
        // The overlap AdjustTabs uses for styles 4 and 5; a tab's width less this is about how far
        // it moves the next one on.
        const int d = m_rectTabsArea.Height() - kImageMargin - 1;
        int sum = 0;
        for (int i = 0; i <= iTab; ++i)
            sum += m_arTabs[i]->m_rect.Width() - d;
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        // Drops whole tabs from the left until the rest up to iTab fits, but keeps the tab just
        // before it. With a strip of 200, steps of 80 and iTab = 3, the sum falls from 320 to 240
        // and 160, giving an offset of 160 and a first tab of 2.
        while (m_nFirstVisibleTab + 1 < iTab && m_rectTabsArea.Width() < sum) {
            const int step = m_arTabs[m_nFirstVisibleTab]->m_rect.Width() - d;
            m_nTabsHorzOffset += step;
            sum -= step;
            ++m_nFirstVisibleTab;
        }
    } else {
        // Scrolls just far enough to bring the cut edge into view: a tab ending at 350 in a strip
        // ending at 310 adds 40. A tab wider than the strip is not moved for its right end.
        if (tab->m_rect.left < m_rectTabsArea.left)
            m_nTabsHorzOffset -= m_rectTabsArea.left - tab->m_rect.left;
        else if (tab->m_rect.right > m_rectTabsArea.right && tab->m_rect.Width() <= m_rectTabsArea.Width())
            m_nTabsHorzOffset += tab->m_rect.right - m_rectTabsArea.right;
    }
    AdjustTabs();
    AdjustTabsScroll();
    RedrawWindow();
    return TRUE;
}

int CDARATabWnd::GetTabFromPoint(const CPoint& pt) const
{
    // Tab rectangles can reach beyond the strip when scrolled, and those parts must not be hit.
    if (!m_rectTabsArea.PtInRect(pt))
        return -1;
    if (IsOverlappingStyle()) {
        if (const CDARATabInfo* active = GetTabInfo(m_iActiveTab)) {
            const CRect& r = active->m_rect;
            if (active->m_bVisible && r.PtInRect(pt)) {
                const int h = r.Height();
                const int dx = pt.x - r.left, dy = pt.y - r.top;
                // The upper left corner of the active tab belongs to the nearest visible tab
                // before it. With h = 20 the point (5, 5) gives 50 < 200 and goes to that tab;
                // (15, 5) gives 250 and stays with the active one.
                if (pt.x < r.left + h && dx * dx + dy * dy < h * h / 2 && m_iActiveTab > 0) {
                    for (int i = m_iActiveTab - 1; i >= 0; --i)
                        if (m_arTabs[i]->m_bVisible)
                            return i;
                }
                return m_iActiveTab;
            }
        }
    }
    // Where rectangles overlap, the lower index wins.
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible && m_arTabs[i]->m_rect.PtInRect(pt))
            return i;
    return -1;
}

void CDARATabWnd::SwapTabs(int nFirst, int nSecond)
{
    CDARABaseTabWnd::SwapTabs(nFirst, nSecond);
    // The offset stands for the widths of the tabs before m_nFirstVisibleTab, so a new order makes
    // both out of date.
    if (IsOverlappingStyle()) {
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
    }
}

void CDARATabWnd::MoveTab(int nSource, int nDest)
{
    CDARABaseTabWnd::MoveTab(nSource, nDest);
    if (IsOverlappingStyle()) {
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        // After the reset the active tab may lie beyond the strip's end, so it is brought back
        // into view.
        EnsureVisible(m_iActiveTab);
    }
}

void CDARATabWnd::AdjustSharedScrollBar()
{
    if (!m_bSharedScroll || !m_wndScrollWnd.GetSafeHwnd())
        return;
    CRect bar;
    m_rectTabSplitter.SetRectEmpty();
    // With no tabs to show, the scroll bar takes over the strip's width and no splitter is left to
    // drag.
    if (GetTabsHeight() == 0 || IsTabStripHidden()) {
        bar = m_rectTabsArea;
        bar.bottom -= 2;
    } else if (m_nHorzScrollWidth < 2 * ::GetSystemMetrics(SM_CXHSCROLL)) {
        // Too narrow for its two arrows, the bar is given no size.
        bar.SetRectEmpty();
    } else {
        bar = CRect(m_nScrollBarRight - m_nHorzScrollWidth, m_rectTabsArea.top + 1, m_nScrollBarRight,
                    m_rectTabsArea.bottom - 2);
        // The splitter lies between tabs and bar and shortens the strip. With a right end of 400
        // and a width of 150 the bar starts at 250, the splitter at 245, and the tabs end at 245.
        m_rectTabSplitter = CRect(bar.left - 5, m_rectTabsArea.top + 2, bar.left, m_rectTabsArea.bottom - 2);
        m_rectTabsArea.right = m_rectTabSplitter.left;
    }
    m_wndScrollWnd.SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

// ---- creation ----

void CDARATabWnd::OnCreateButtons()
{
    struct ButtonSpec {
        CDARATabButton* button;
        int glyph, glyphDisabled, tipId;
        LPCTSTR tip;
        BOOL flatOnly;
    };
    const BOOL flat = m_bFlat;
    // The order here is the order on screen, and LayoutButtons relies on a scroll button coming
    // first.
    const ButtonSpec specs[] = {
        {&m_btnScrollFirst, 18, -1, 0, nullptr, TRUE},
        {&m_btnScrollLeft, flat ? 17 : 21, flat ? -1 : 23, 16034, L"Scroll Left", FALSE},
        {&m_btnScrollRight, flat ? 14 : 20, flat ? -1 : 22, 16035, L"Scroll Right", FALSE},
        {&m_btnScrollLast, 19, -1, 0, nullptr, TRUE},
        {&m_btnClose, 5, -1, 16032, L"Close", FALSE},
    };
    const int variant = (flat || m_bIsStyle4 || m_bIsStyle5) ? 0 : 4;
    for (const ButtonSpec& spec : specs) {
        if (spec.flatOnly && !flat)
            continue;
        // The buttons are told apart by their windows: their control id is -1,
        // so that no command of a tab's window is taken for theirs.
        if (!spec.button->Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this,
                                 static_cast<UINT>(-1)))
            continue;
        spec.button->m_nFlatStyle = CDARAButton::ButtonStyleFlat;
        spec.button->m_bDrawFocus = FALSE;
        spec.button->SetStandardGlyph(spec.glyph, variant, spec.glyphDisabled);
        const BOOL scroll = spec.button == &m_btnScrollLeft || spec.button == &m_btnScrollRight;
        // Styles 4 and 5 get no auto-repeat here, since one press scrolls them by a whole tab and
        // not by a few pixels.
        if (scroll && !m_bIsStyle4 && !m_bIsStyle5)
            spec.button->SetAutoRepeatMode(50);
        if (!flat && spec.tip)
            spec.button->SetTooltip(DARALoadTabString(spec.tipId, spec.tip));
        m_lstButtons.AddTail(spec.button);
    }
}

int CDARATabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARABaseTabWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_bScroll)
        OnCreateButtons();
    if (m_bSharedScroll)
        m_wndScrollWnd.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, static_cast<UINT>(-1));
    if (m_bFlat) {
        m_brActiveTab.DeleteObject();
        m_brActiveTab.CreateSolidBrush(GetActiveTabBackColour());
    } else {
        CDARATooltipManager::MakeTip(m_pToolTip, this, 4);
        if (m_pToolTip && m_pToolTip->GetSafeHwnd())
            m_pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    CDARATooltipManager::MakeTip(m_pToolTipClose, this, 4);
    // The resource module's cursors are tried first, with the system's sizing arrows in their
    // place when one is missing.
    if (!s_hCursorSplitHorz) {
        s_hCursorSplitHorz = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(30980));
        s_hCursorSplitVert = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(30981));
        if (!s_hCursorSplitHorz)
            s_hCursorSplitHorz = ::LoadCursorW(nullptr, IDC_SIZEWE);
        if (!s_hCursorSplitVert)
            s_hCursorSplitVert = ::LoadCursorW(nullptr, IDC_SIZENS);
    }
    // WM_SIZE follows WM_CREATE and lays the window out, so the strip height and the flat fonts
    // must be ready by now.
    RecalcTabRowHeight();
    return 0;
}

void CDARATabWnd::OnDestroy()
{
    m_brActiveTab.DeleteObject();
    // Emptied before the tabs go, so a layout that runs on the way finds no buttons to move.
    m_lstButtons.RemoveAll();
    CDARATooltipManager::DropTip(m_pToolTip);
    CDARATooltipManager::DropTip(m_pToolTipClose);
    RemoveAllTabs();
    CDARABaseTabWnd::OnDestroy();
}

void CDARATabWnd::OnSize(UINT nType, int cx, int cy)
{
    CDARABaseTabWnd::OnSize(nType, cx, cy);
    if (m_bSharedScroll) {
        const int border = GetTabsHeight() < 1 ? 0 : m_nTabBorderSize;
        const int width = cx - 2 * border - 4 * ::GetSystemMetrics(SM_CXVSCROLL);
        const int minimum = 2 * ::GetSystemMetrics(SM_CXHSCROLL);
        // The bar gets half the free width, or all of it if half would not hold more than two
        // arrows; below that it gets 0, which AdjustSharedScrollBar shows as no bar. With a
        // minimum of 34, a free width of 330 gives 165 and one of 60 gives 60.
        if (width > minimum)
            m_nHorzScrollWidth = width / 2 > minimum ? width / 2 : width;
        else
            m_nHorzScrollWidth = 0;
    }
    if (IsOverlappingStyle()) {
        m_nTabsHorzOffset = 0;
        m_nFirstVisibleTab = 0;
        // The layout may run twice here, so painting is held back until both passes are done.
        // Redraws asked for meanwhile are lost, hence the full RedrawWindow afterwards.
        SetRedraw(FALSE);
        RecalcLayout();
        if (m_iActiveTab != -1)
            EnsureVisible(m_iActiveTab);
        SetRedraw(TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    } else {
        RecalcLayout();
    }
    SynchronizeScrollBar();
}

void CDARATabWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CDARABaseTabWnd::OnSettingChange(uFlags, lpszSection);
    // A flat strip takes its height from the system's scroll bar size, which such a change can
    // alter.
    if (m_bFlat) {
        RecalcTabRowHeight();
        RecalcLayout();
        SynchronizeScrollBar();
    }
}

BOOL CDARATabWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND sender = reinterpret_cast<HWND>(lParam);
    int id = 0;
    // Without this test a command with no sender window, such as one from a menu, would match a
    // button that was never created, as both handles are null.
    if (sender) {
        const std::pair<const CDARATabButton*, int> buttons[] = {{&m_btnScrollLeft, kScrollLeftId},
                                                                 {&m_btnScrollRight, kScrollRightId},
                                                                 {&m_btnScrollFirst, kFirstId},
                                                                 {&m_btnScrollLast, kLastId},
                                                                 {&m_btnClose, kCloseId}};
        for (const auto& [button, buttonId] : buttons)
            if (button->GetSafeHwnd() == sender)
                id = buttonId;
    }
    if (id == 0)
        return CDARABaseTabWnd::OnCommand(wParam, lParam);
    const int d = m_rectTabsArea.Height() - kImageMargin;
    int offset = m_nTabsHorzOffset;
    switch (id) {
    case kScrollLeftId:
        if (IsOverlappingStyle()) {
            if (m_nFirstVisibleTab > 0) {
                // The index goes down first, because the width to take back is that of the tab
                // coming into view; to the right it is the tab going out, so there the index
                // changes last.
                --m_nFirstVisibleTab;
                offset -= m_arTabs[m_nFirstVisibleTab]->m_rect.Width() - (d - 2);
            }
        } else {
            offset -= 20;
        }
        break;
    case kScrollRightId:
        // The button opens the tab list here and scrolls nothing. In a right-to-left layout the
        // menu starts from the button's right edge.
        if (m_bTabListMode) {
            CRect rect;
            m_btnScrollRight.GetWindowRect(&rect);
            m_btnScrollRight.m_bPushed = m_btnScrollRight.m_bHighlighted = TRUE;
            m_btnScrollRight.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            m_btnScrollRight.SendMessage(WM_CANCELMODE);
            ShowTabListMenu((GetExStyle() & WS_EX_LAYOUTRTL) ? rect.right : rect.left, rect.bottom + 2);
            return TRUE;
        }
        if (IsOverlappingStyle()) {
            if (m_nFirstVisibleTab < m_iTabsNum - 1) {
                offset += m_arTabs[m_nFirstVisibleTab]->m_rect.Width() - (d - 1);
                ++m_nFirstVisibleTab;
            }
        } else {
            offset += 20;
        }
        break;
    case kFirstId:
        offset = 0;
        break;
    case kLastId:
        offset = m_nTabsHorzOffsetMax;
        break;
    case kCloseId:
        CloseTabWindow(GetActiveWnd());
        return TRUE;
    default:
        break;
    }
    // The same limits as in AdjustTabsScroll: never below 0, and no upper limit for overlapping
    // styles.
    offset = (std::max)(0, offset);
    if (!IsOverlappingStyle())
        offset = (std::min)(offset, m_nTabsHorzOffsetMax);
    if (offset != m_nTabsHorzOffset) {
        m_nTabsHorzOffset = offset;
        // The rectangles hold the offset, so they are renewed before the buttons' state, which
        // reads them, and before the repaint.
        AdjustTabs();
        UpdateScrollButtonsState();
        Invalidate();
        UpdateWindow();
    }
    return TRUE;
}
