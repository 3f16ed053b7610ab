/*
 * Runs the ribbon bar's window: it measures and places the application button, toolbar, tabs,
 * caption strip and active category, paints them, and passes mouse and command messages on to
 * them. CalcFixedLayout works out the strip heights, UpdatePositionRecord turns them into
 * rectangles, and painting and hit testing read those rectangles, where an empty one means the
 * part is not there. Mouse input meets in TrackMouse, PressAt and OnLButtonUp, which share the
 * highlighted and the pressed element. If the bar replaces the frame's caption, it draws the strip
 * itself and sends presses on its bare parts to the frame.
 */
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/frames/DARAFrameImpl.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/ribbon/DARARibbonCmdUI.h"
#include "officeui/ribbon/DARARibbonDialogBar.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonMessages.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARARibbonBar, CDARAControlBar)

namespace {

// CheckFrameSize posts this id and the message map routes it to OnPostRecalcLayout, so both have
// to read the same variable.
UINT g_uiPostRecalcLayout = DARARibbonMessages().m_uiPostRecalcLayout;

// Selects the bar's font into a DC for the life of the object.
class CRibbonDC : public CClientDC {
public:
    explicit CRibbonDC(CDARARibbonBar* pBar) : CClientDC(pBar) { m_pOld = SelectObject(pBar->GetRibbonFont()); }
    // The old font goes back in here, while the DC still exists: the base class destructor, which
    // releases it, runs after this body.
    ~CRibbonDC() override { SelectObject(m_pOld); }

private:
    CFont* m_pOld;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDARARibbonBar, CDARAControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_REGISTERED_MESSAGE(g_uiPostRecalcLayout, OnPostRecalcLayout)
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiUpdateToolTips, OnUpdateToolTips)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_CANCELMODE, OnCancelModeMessage)
    ON_WM_SHOWWINDOW()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnNeedToolTipText)
END_MESSAGE_MAP()

CDARARibbonBar::CDARARibbonBar(BOOL bReplaceFrameCaption) : m_bReplaceFrameCaption(bReplaceFrameCaption)
{
    m_QAToolbar.SetParentRibbonBar(this);
    m_TabElements.SetParentRibbonBar(this);
}

// The bar owns its categories and context captions. The application button is deleted only with
// m_bAutoDestroyMainButton set; otherwise it stays the property of whoever passed it in.
CDARARibbonBar::~CDARARibbonBar()
{
    RemoveKeyTips();
    if (m_bAutoDestroyMainButton)
        delete m_pMainButton;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        delete m_arCategories[i];
    for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i)
        delete m_arContextCaptions[i];
}

BOOL CDARARibbonBar::PreCreateWindow(CREATESTRUCT& cs)
{
    m_dwStyle &= ~0x0F80;  // no bar borders
    return CDARAControlBar::PreCreateWindow(cs);
}

BOOL CDARARibbonBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

// Creates an empty window first and then goes by the parent's type: a frame or MDI frame docks the
// bar and remembers it if it is the main ribbon, a ribbon dialog bar just hosts it, and any other
// parent makes the call fail. The extended style argument is ignored.
BOOL CDARARibbonBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID)
{
    auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, pParentWnd);
    auto* mdiFrame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, pParentWnd);
    m_dwStyle |= CBRS_HIDE_INPLACE;
    // The CBRS bits belong to the bar's own style. They are masked out of the window style passed
    // to Create below, where the same bits would be taken for ordinary window styles.
    SetBarStyle(dwStyle & CBRS_ALL);
    const CString className = DARAGlobals().RegisterWindowClass(L"DARARibbonBar");
    if (!CDARAControlBar::Create(className, StyleForCaption(dwStyle & ~CBRS_ALL) | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                                 pParentWnd, nID, 0))
        return FALSE;
    if (frame) {
        frame->AddControlBar(this, TRUE);
        if (IsMainRibbonBar())
            frame->m_pRibbonBar = this;
    } else if (mdiFrame) {
        mdiFrame->AddControlBar(this, TRUE);
        if (IsMainRibbonBar())
            mdiFrame->m_pRibbonBar = this;
    } else if (DYNAMIC_DOWNCAST(CDARARibbonDialogBar, pParentWnd)) {
        // Hosted by a ribbon dialog bar, which places it itself.
        m_bInDialogBar = TRUE;
        return TRUE;
    } else {
        // A ribbon belongs to a frame; do not leave a window behind that a
        // caller who deletes the object on failure would orphan.
        DestroyWindow();
        return FALSE;
    }
    if (!IsMainRibbonBar())
        return TRUE;
    // Reached by the main ribbon alone, which stands in for the frame's menu and may take its
    // caption too.
    pParentWnd->SetMenu(nullptr);
    TakeOverFrameCaption(pParentWnd);
    return TRUE;
}

// Stores the button without deleting the one before it and without a new layout; the size counts
// from the next CalcFixedLayout on. Null sets the size to zero, so the bar's height no longer
// depends on a button.
void CDARARibbonBar::SetApplicationButton(CDARARibbonMainButton* pButton, CSize sizeButton)
{
    m_pMainButton = pButton;
    m_sizeMainButton = pButton ? sizeButton : CSize(0, 0);
    if (pButton)
        pButton->SetParentRibbonBar(this);
}

int CDARARibbonBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The order fixes the indices that UpdatePositionRecord relies on: 0 is minimise, 1 maximise,
    // 2 close.
    const UINT commands[3] = {SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    for (int i = 0; i < 3; ++i) {
        m_CaptionButtons[i].SetID(commands[i]);
        m_CaptionButtons[i].SetParentRibbonBar(this);
    }
    m_QAToolbar.SetParentRibbonBar(this);
    CreateRibbonToolTip();
    if (CWnd* parent = GetParent()) {
        CString title;
        parent->GetWindowText(title);
        SetWindowText(title);
    }
    return 0;
}

void CDARARibbonBar::CreateRibbonToolTip()
{
    if (!CDARATooltipManager::CreateToolTip(m_pToolTip, this, kRibbonTipType) || !m_pToolTip)
        return;
    m_pToolTip->SetMaxTipWidth(640);
    // Both tools start with empty rectangles and ask for their text when a tip is due, which
    // arrives at OnNeedToolTipText as TTN_NEEDTEXT.
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, CRect(), 1);
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, CRect(), 2);
}

LRESULT CDARARibbonBar::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    // The tooltip settings changed: a tip of the new kind over the same tools.
    if (wParam & kRibbonTipType) {
        // A tooltip made anew has its tools on empty rectangles, so the rectangles have to be set
        // again straight after.
        CreateRibbonToolTip();
        UpdateToolTipsRect();
    }
    return 0;
}

CFont* CDARARibbonBar::GetRibbonFont() const
{
    // A font set by WM_SETFONT wins over the global one. The object from FromHandle may be a
    // temporary, so callers should use the pointer at once and not store it.
    return m_hFont ? CFont::FromHandle(m_hFont) : &DARAGlobals().m_fontRegular;
}

LRESULT CDARARibbonBar::OnSetFont(WPARAM wParam, LPARAM)
{
    // Just the handle is kept and the bar does not delete it, so the sender must keep the font
    // alive while it is set. A zero handle brings back the global font. The message's redraw flag
    // is ignored, because a new font changes the sizes and needs a full layout anyway.
    m_hFont = (HFONT)wParam;
    ForceRecalcLayout();
    return 0;
}

void CDARARibbonBar::OnSysColorChange()
{
    CDARAControlBar::OnSysColorChange();
    // The global colours are refreshed before the visual manager, so that its own refresh can
    // build on the new values; the repaint comes last.
    DARAGlobals().UpdateSysColors();
    CDARAVisualManager::GetInstance()->RefreshColors();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void CDARARibbonBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CDARAControlBar::OnSettingChange(uFlags, lpszSection);
    // Fonts, metrics and the work area decide the bar's sizes.
    if (uFlags == SPI_SETICONTITLELOGFONT || uFlags == SPI_SETNONCLIENTMETRICS || uFlags == SPI_SETWORKAREA)
        ForceRecalcLayout();
}

// Answers with the font really in use, so a sender gets the global font's handle, not null, when
// none was set.
LRESULT CDARARibbonBar::OnGetFont(WPARAM, LPARAM) { return (LRESULT)GetRibbonFont()->GetSafeHandle(); }

LRESULT CDARARibbonBar::OnPostRecalcLayout(WPARAM, LPARAM)
{
    if (CFrameWnd* frame = GetParentFrame_())
        frame->RecalcLayout(TRUE);
    return 0;
}

// Null when the parent is no CFrameWnd; the callers here test for that and then skip the frame's
// layout.
CFrameWnd* CDARARibbonBar::GetParentFrame_() const { return DYNAMIC_DOWNCAST(CFrameWnd, GetParent()); }

// Drops the cached sizes before the fonts are refreshed and everything is laid out again.
// CalcFixedLayout uses up m_bRecalcCategoryHeight when it measures the categories, and
// UpdatePositionRecord uses up m_bForceRedraw when it repaints the whole bar. The frame's layout
// comes afterwards because the bar's height may have changed and the other windows have to make
// room.
void CDARARibbonBar::ForceRecalcLayout()
{
    m_bRecalcCategoryHeight = TRUE;
    if (m_pMainCategory)
        m_pMainCategory->CleanUpSizes();
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        m_arCategories[i]->CleanUpSizes();
    DARAGlobals().UpdateFonts();
    m_bForceRedraw = TRUE;
    UpdatePositionRecord();
    if (CFrameWnd* frame = GetParentFrame_()) {
        frame->RecalcLayout(TRUE);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    }
}

void CDARARibbonBar::OnRTLChanged(BOOL bIsRTL)
{
    CDARAControlBar::OnRTLChanged(bIsRTL);
    if (m_pMainButton)
        m_pMainButton->OnRTLChanged(bIsRTL);
    m_QAToolbar.OnRTLChanged(bIsRTL);
    m_TabElements.OnRTLChanged(bIsRTL);
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        m_arCategories[i]->OnRTLChanged(bIsRTL);
    // A change of direction can move everything, so invalidating just the usual parts would not be
    // enough.
    m_bForceRedraw = TRUE;
    UpdatePositionRecord();
}

void CDARARibbonBar::CheckFrameSize(int cx, int cy)
{
    // The body shows from 300 by 250 upwards: 299 by 400 hides it, 300 by 250 does not. Bit 2 of
    // m_dwHideFlags holds the state, and an unchanged state returns early, so a drag posts one
    // message for each crossing of the limit and not one for each size.
    const BOOL hide = cy < 250 || cx < 300;
    if (hide == ((m_dwHideFlags & 2) != 0))
        return;
    if (hide) {
        // The button's rectangle is emptied at once, as the layout that would do it is only posted
        // and hit tests may come before it.
        m_dwHideFlags |= 2;
        if (m_pMainButton)
            m_pMainButton->m_rect.SetRectEmpty();
    } else {
        m_dwHideFlags &= ~2;
    }
    if (GetSafeHwnd())
        PostMessage(g_uiPostRecalcLayout);
}

// Works out the bar's height and stores the caption, tab and category heights that
// UpdatePositionRecord later places things by, so it has to run before that. Both arguments are
// ignored. The width 32767 stands for as wide as the frame allows.
CSize CDARARibbonBar::CalcFixedLayout(BOOL, BOOL)
{
    CRibbonDC dc(this);
    const BOOL glass = m_bReplaceFrameCaption && DARAGlobals().IsDwmCompositionEnabled();
    // On glass the client area also covers the frame's top border, so that is added. With a
    // caption metric of 23 and a border of 4 the strip is 24 high, or 28 on glass.
    m_nCaptionHeight = m_bReplaceFrameCaption ? ::GetSystemMetrics(SM_CYCAPTION) + 1 : 0;
    if (glass)
        m_nCaptionHeight += ::GetSystemMetrics(SM_CYSIZEFRAME);
    const int mainHeight = GetScaledMainButtonSize().cy;
    // With the body hidden just the caption strip is left. The tab and category heights keep their
    // last values, and a pending measurement of the categories stays pending until the body is
    // back.
    if (m_dwHideFlags & 2)
        return CSize(32767, m_nCaptionHeight);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    m_nTabsHeight = tm.tmHeight + 10;
    // The tallest category sets the height for all, hidden ones included, so changing tabs does
    // not change the bar's height. The result is kept until m_bRecalcCategoryHeight is set again,
    // as ForceRecalcLayout does.
    if (m_bRecalcCategoryHeight) {
        m_nCategoryHeight = 0;
        for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
            m_nCategoryHeight = std::max(m_nCategoryHeight, m_arCategories[i]->GetMaxHeight(&dc));
        m_bRecalcCategoryHeight = FALSE;
    }
    const CSize qat = m_QAToolbar.GetRegularSize(&dc);
    const bool qatOnTop = m_bQuickAccessToolbarOnTop && m_bReplaceFrameCaption;
    if (qatOnTop)
        m_nCaptionHeight = std::max(m_nCaptionHeight, (int)qat.cy + 4);
    // The application button reaches over caption and tabs, so the taller of the two counts. With
    // category 95, tabs 25, caption 24, button 36 and toolbar 20 the height is 95 + max(49, 38) =
    // 144 with the toolbar on top, and 164 with it below. Minimised, the 95 drops out.
    int height = (IsMinimized() ? 0 : m_nCategoryHeight) + std::max(m_nTabsHeight + m_nCaptionHeight, mainHeight + 2) +
                 (qatOnTop ? 0 : qat.cy);
    // A maximised frame's glass reaches above the screen: the layout moves
    // the strip down out of it, and the bar grows by as much.
    CWnd* frame = GetParent();
    if (glass && frame && frame->GetSafeHwnd() && frame->IsZoomed())
        height += ::GetSystemMetrics(SM_CYSIZEFRAME) - 2;
    return CSize(32767, height);
}

// Places the parts in an order that matters. The title's rectangle begins as the whole caption
// strip, and the caption buttons, application button, toolbar and context captions each cut their
// share from it, so each step needs the ones before it. The heights are those of the last
// CalcFixedLayout. Without a window there is nothing to do.
void CDARARibbonBar::UpdatePositionRecord()
{
    if (!GetSafeHwnd())
        return;
    CRibbonDC dc(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    // In a dialog bar there is no caption, toolbar or tab row: the active category fills the whole
    // client area.
    if (m_bInDialogBar) {
        if (m_pActiveCategory) {
            m_pActiveCategory->m_rect = rectClient;
            m_pActiveCategory->RecalcLayout(&dc);
        }
        return;
    }
    DeactivateKeyboardFocus(TRUE);
    // Stays off until the glass has really been extended further down; painting and the button
    // tips go by this flag and not by the wish for glass.
    m_bIsTransparentCaption = FALSE;
    if (!m_pPrintPreviewCategory && m_bIsPrintPreview)
        AddPrintPreviewCategory();
    // LayoutTabs only ever raises this to the worst ratio it meets, so it has to start from zero
    // each time.
    m_nTabTruncateRatio = 0;
    CDARAControlBar::UpdatePositionRecord();
    m_rectSysButtons.SetRectEmpty();
    const bool glass = m_bReplaceFrameCaption && DARAGlobals().IsDwmCompositionEnabled();
    const int cySizeFrame = ::GetSystemMetrics(SM_CYSIZEFRAME);
    const bool hidden = (m_dwHideFlags & 2) != 0;
    const int categoryHeight = IsMinimized() ? 0 : m_nCategoryHeight;
    // Caption strip, when the bar draws the frame's caption.
    for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i)
        m_arContextCaptions[i]->m_rect.SetRectEmpty();
    if (m_bReplaceFrameCaption) {
        m_rectCaption = rectClient;
        m_rectCaption.bottom = m_rectCaption.top + m_nCaptionHeight;
        // The frame's buttons, close first, from the right.
        CWnd* frame = GetParent();
        const DWORD frameStyle = frame ? frame->GetStyle() : 0;
        NONCLIENTMETRICSW metrics{sizeof(metrics)};
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        // The button height is capped at two pixels less than the strip and centred in it: a
        // metric of 22 in a strip 24 high gives buttons 22 high, one pixel below the top.
        const int h = std::min((int)metrics.iCaptionHeight, m_rectCaption.Height() - 2);
        const int w = metrics.iCaptionWidth;
        const int y = m_rectCaption.top + std::max(0, (m_rectCaption.Height() - h) / 2);
        int xRight = m_rectCaption.right;
        if (glass) {
            // On glass the frame draws its own buttons; the bar keeps clear of them.
            if (frame && frame->IsZoomed()) {
                // The client's top moves along with the strip, since the application button is
                // placed from it; otherwise the two would drift apart. A border of 8 moves both
                // down by 6.
                rectClient.top += cySizeFrame / 2 + 2;
                m_rectCaption.OffsetRect(0, cySizeFrame / 2 + 2);
            }
            for (CDARARibbonCaptionButton& button : m_CaptionButtons)
                button.m_rect.SetRectEmpty();
            // Close is counted in any case, the other two by the frame's style. Three buttons 36
            // wide reserve 108 pixels on the right; the rectangle is kept so that PressAt and
            // OnLButtonDblClk leave that area alone.
            const int count = 1 + ((frameStyle & WS_MINIMIZEBOX) ? 1 : 0) + ((frameStyle & WS_MAXIMIZEBOX) ? 1 : 0);
            xRight -= metrics.iCaptionWidth * count;
            m_rectSysButtons = m_rectCaption;
            m_rectSysButtons.left = xRight;
        }
        // Goes from right to left, so a button the frame lacks leaves no gap. With a right edge of
        // 800 and a width of 36, close takes 764 to 800 and maximise 728 to 764; without a
        // maximise box, minimise moves into that second place.
        for (int i = 2; i >= 0 && !glass; --i) {
            CDARARibbonCaptionButton& button = m_CaptionButtons[i];
            const bool placed = i == 2 || (i == 1 && (frameStyle & WS_MAXIMIZEBOX)) ||
                                (i == 0 && (frameStyle & WS_MINIMIZEBOX));
            if (!placed) {
                button.m_rect.SetRectEmpty();
                continue;
            }
            button.m_rect = CRect(xRight - w, y, xRight, y + h);
            xRight -= w;
            // The id follows the frame's state, and UpdateCaptionButtonTips later looks up the
            // tip's text by it.
            if (i == 1)
                button.SetID(frame && frame->IsZoomed() ? SC_RESTORE : SC_MAXIMIZE);
            if (i == 2) {
                // As the frame's system menu has its close command.
                HMENU system = frame ? ::GetSystemMenu(frame->GetSafeHwnd(), FALSE) : nullptr;
                button.m_bIsDisabled = system && ::IsMenu(system) && DARAIsSystemCloseDisabled(system);
            }
        }
        m_rectCaptionText = m_rectCaption;
        if (glass)
            m_rectCaptionText.top += cySizeFrame / 2;
        m_rectCaptionText.right = xRight - 2;
    } else {
        // The empty strip is also a signal: it makes the tabs start at the client's top and keeps
        // OnDrawBar from drawing a caption.
        m_rectCaption.SetRectEmpty();
        m_rectCaptionText.SetRectEmpty();
        for (CDARARibbonCaptionButton& button : m_CaptionButtons)
            button.m_rect.SetRectEmpty();
    }
    int cxMain = 0;
    if (m_pMainButton) {
        cxMain = GetScaledMainButtonSize().cx;
        if (hidden) {
            m_pMainButton->m_rect.SetRectEmpty();
        } else {
            const int y0 = glass ? cySizeFrame / 2 + 2 : 2;
            m_pMainButton->m_rect = CRect(CPoint(rectClient.left, rectClient.top + y0), GetScaledMainButtonSize());
            m_rectCaptionText.left = m_pMainButton->m_rect.right + 2;
        }
    }
    const CSize qat = m_QAToolbar.GetRegularSize(&dc);
    int bottomQAT = 0;
    if (hidden) {
        m_QAToolbar.m_rect.SetRectEmpty();
        m_TabElements.m_rect.SetRectEmpty();
    } else if (m_bQuickAccessToolbarOnTop && m_bReplaceFrameCaption) {
        CRect rect = m_rectCaptionText;
        rect.top += std::max(0, (rect.Height() - (int)qat.cy) / 2);
        rect.bottom = rect.top + qat.cy;
        // On glass the frame's caption sits lower: so does the toolbar's top.
        if (glass)
            rect.top += 2;
        // At least 50 pixels of the strip are kept for the title. In a text area from 40 to 700 a
        // toolbar 120 wide ends at 160, while one 640 wide is cut at 650.
        rect.right = std::min((int)(rect.left + qat.cx), (int)(m_rectCaptionText.right - 50));
        m_QAToolbar.m_rect = rect;
        // The toolbar has to take up its rectangle before GetActualWidth is asked, as the width is
        // that of the buttons in place. The rectangle then shrinks to it, the title starts behind
        // it, and the call after this block lets the toolbar settle in the final rectangle.
        m_QAToolbar.OnAfterChangeRect(&dc);
        m_QAToolbar.m_rect.right = std::min((int)m_QAToolbar.m_rect.right, (int)rect.left + 2 + m_QAToolbar.GetActualWidth());
        m_rectCaptionText.left = m_QAToolbar.m_rect.right + CDARAVisualManager::GetInstance()->GetRibbonQATChevronOffset();
    } else {
        // Below the category the toolbar takes the full width, and bottomQAT lifts the category
        // and the tabs by its height.
        bottomQAT = qat.cy;
        m_QAToolbar.m_rect = CRect(rectClient.left, rectClient.bottom - qat.cy, rectClient.right, rectClient.bottom);
    }
    m_QAToolbar.OnAfterChangeRect(&dc);
    const int yTabs = m_rectCaption.IsRectEmpty() ? rectClient.top : m_rectCaption.bottom;
    // Counted from the bottom up, so the tab row takes whatever height is left. With a client
    // height of 164, toolbar 20 and category 95 the tabs end at 49; under a caption 24 high that
    // leaves 25. A tall application button makes the row higher.
    const int yTabsBottom = rectClient.bottom - bottomQAT - categoryHeight;
    if (!hidden) {
        const CSize te = m_TabElements.GetCount() > 0 ? m_TabElements.GetCompactSize(&dc) : CSize(0, 0);
        // Centres the elements at the right end of the tab row: in a row from 24 to 49, elements
        // 19 high start at 27. Their width goes to LayoutTabs, which keeps the tabs clear of them.
        const int top = yTabs + std::max(0, (yTabsBottom - (int)te.cy - yTabs) / 2);
        m_TabElements.m_rect = te.cx > 0 ? CRect(rectClient.right - te.cx, top, rectClient.right,
                                                 top + std::min(m_nTabsHeight, (int)te.cy))
                                         : CRect();
        LayoutTabs(&dc, rectClient, yTabs, yTabsBottom, cxMain, te.cx);
    }
    m_TabElements.OnAfterChangeRect(&dc);
    const CRect area = hidden ? CRect() : CRect(rectClient.left, yTabsBottom, rectClient.right, rectClient.bottom - bottomQAT);
    // Left of a last panel that kept its place nothing of the category moved.
    CRect categoryInvalid = area;
    if (m_pActiveCategory) {
        const int panels = m_pActiveCategory->GetPanelCount();
        CDARARibbonPanel* last = panels > 0 ? m_pActiveCategory->GetPanel(panels - 1) : nullptr;
        // The old place has to be read before RecalcLayout overwrites it. If the last panel still
        // ends at 600 in an area that reaches to 900, just 600 to 900 is invalidated.
        const CRect lastBefore = last ? last->m_rect : CRect();
        m_pActiveCategory->m_rect = area;
        if (!IsMinimized()) {
            m_pActiveCategory->RecalcLayout(&dc);
            if (last && !lastBefore.IsRectEmpty() && last->m_rect == lastBefore)
                categoryInvalid.left = std::max(categoryInvalid.left, lastBefore.right);
        }
    }
    if (glass) {
        // The caption strip becomes part of the frame's glass.
        if (CWnd* frame = GetParent()) {
            frame->ModifyStyleEx(0, WS_EX_WINDOWEDGE);
            // MARGINS runs left, right, top, bottom, so the third value extends the glass from the
            // top down to the caption's lower edge. The result of the call decides whether the
            // strip counts as transparent.
            const MARGINS margins{0, 0, (int)m_rectCaption.bottom, 0};
            m_bIsTransparentCaption = DARAGlobals().ExtendFrameIntoClientArea(frame->GetSafeHwnd(), &margins);
        }
    }
    if (m_bForceRedraw) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        m_bForceRedraw = FALSE;
    } else {
        // Only the parts a layout moves: the caption, the tab strip, the
        // toolbar and the category area.
        InvalidateRect(m_rectCaption, TRUE);
        InvalidateRect(CRect(rectClient.left, yTabs, rectClient.right, yTabs + m_nTabsHeight + 10), TRUE);
        InvalidateRect(m_QAToolbar.m_rect, TRUE);
        InvalidateRect(categoryInvalid, TRUE);
        UpdateWindow();
    }
    // Has to follow the layout: it needs the maximise button's current id and the final state of
    // the transparent caption.
    UpdateCaptionButtonTips();
    UpdateToolTipsRect();
}

// Works in two passes: the first measures the width each visible tab would like, the second places
// the tabs from left to right, cut if the sum does not fit, and stretches the context captions
// over them. It needs the caption and toolbar rectangles in place already.
void CDARARibbonBar::LayoutTabs(CDC* pDC, const CRect& rectClient, int yTabs, int yTabsBottom, int cxMain, int cxTE)
{
    const int visible = GetVisibleCategoryCount();
    if (visible == 0)
        return;
    int x = rectClient.left + cxMain + 1;
    const int available = rectClient.Width() - cxMain - cxTE - 3;
    const int share = available / visible;
    // The context captions end where the caption buttons begin.
    const int captionLimit = m_rectCaptionText.right;
    int sum = 0;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CDARARibbonCategory* category = m_arCategories[i];
        CDARARibbonTab& tab = category->m_Tab;
        if (!category->m_bIsVisible) {
            tab.m_nFullWidth = 0;
            tab.m_rect.SetRectEmpty();
            continue;
        }
        CRect calc(0, 0, share, m_nTabsHeight);
        pDC->DrawText(category->m_strName, &calc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        const int text = category->m_strName.IsEmpty() ? 0 : calc.Width();
        // The padding grows with the text by integer steps: a text 80 wide gives 80 + 4 + 28 =
        // 112, one 39 wide gives 39 + 0 + 28 = 67.
        tab.m_nFullWidth = text + 2 * (text / 40) + 28;
        // A lone category of its context is at least as wide as the context's caption.
        if (category->m_uiContextID && m_bReplaceFrameCaption) {
            int inContext = 0;
            for (INT_PTR j = 0; j < m_arCategories.GetSize(); ++j)
                inContext += m_arCategories[j]->m_uiContextID == category->m_uiContextID ? 1 : 0;
            const CDARARibbonContextCaption* caption = FindContextCaption(category->m_uiContextID);
            if (inContext == 1 && caption)
                tab.m_nFullWidth = std::max(tab.m_nFullWidth, (int)pDC->GetTextExtent(caption->m_strText).cx + 28);
        }
        sum += tab.m_nFullWidth;
    }
    const bool truncate = sum > available;
    BOOL firstCaption = TRUE, titleBehind = FALSE;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CDARARibbonCategory* category = m_arCategories[i];
        if (!category->m_bIsVisible)
            continue;
        CDARARibbonTab& tab = category->m_Tab;
        int width = tab.m_nFullWidth;
        // Just the tabs wider than an equal share are cut. With 300 available, tabs of 150, 60 and
        // 120 want 330; the share is 100, so they get 100, 60 and 100. The ratio is the largest
        // cut in percent: for 150 it is 100 - 66 = 34.
        if (truncate && width > share) {
            width = share;
            tab.m_bIsTruncated = TRUE;
            m_nTabTruncateRatio = std::max(m_nTabTruncateRatio, 100 - share * 100 / tab.m_nFullWidth);
        } else {
            tab.m_bIsTruncated = FALSE;
        }
        tab.m_rect = CRect(x, yTabs, x + width, yTabsBottom);
        x += width;
        // A context's caption spans its tabs in the caption strip.
        CDARARibbonContextCaption* caption =
            category->m_uiContextID && m_bReplaceFrameCaption ? FindContextCaption(category->m_uiContextID) : nullptr;
        if (!caption)
            continue;
        // UpdatePositionRecord emptied these rectangles, so an empty one marks the first tab of
        // its context. Later tabs keep the left edge and move the right one on.
        const int left = caption->m_rect.IsRectEmpty() ? tab.m_rect.left : caption->m_rect.left;
        const int right = std::min(captionLimit, (int)tab.m_rect.right);
        const CRect placed(left, m_rectCaption.top, right, m_rectCaption.bottom);
        // The first context tab decides on which side of the captions the title goes. If it went
        // behind, each further context tab pushes it on to the right.
        if (firstCaption) {
            PlaceFirstContextCaption(pDC, placed, tab.m_rect, titleBehind);
            firstCaption = FALSE;
        } else if (titleBehind) {
            m_rectCaptionText.left = placed.right + 14;
        }
        caption->m_rect = placed;
        // -1 says that the last tab under the caption is truncated and offers no right edge to go
        // by.
        caption->m_nRightTabX = tab.m_bIsTruncated ? -1 : tab.m_rect.right;
    }
}

// Settles who gives way when the first context caption enters the strip: the toolbar is shortened
// if it reaches into it, and the title takes the space before or behind the caption. bTitleBehind
// tells LayoutTabs to keep moving the title.
void CDARARibbonBar::PlaceFirstContextCaption(CDC* pDC, const CRect& caption, const CRect& tab, BOOL& bTitleBehind)
{
    const BOOL toolbarInCaption = m_bQuickAccessToolbarOnTop && !m_QAToolbar.m_rect.IsRectEmpty();
    // Keeps a gap of 14 pixels: with the caption starting at 200, a toolbar that ends at 195 is
    // cut back to 186. If no width remains, its rectangle is emptied, so it is neither drawn nor
    // hit.
    if (toolbarInCaption && caption.left - 14 < m_QAToolbar.m_rect.right) {
        // The toolbar gives way to the caption; what it loses goes to its menu.
        m_QAToolbar.m_rect.right = caption.left - 14;
        if (m_QAToolbar.m_rect.right <= m_QAToolbar.m_rect.left)
            m_QAToolbar.m_rect.SetRectEmpty();
        m_QAToolbar.OnAfterChangeRect(pDC);
        m_rectCaptionText.left = caption.right + 14;
        bTitleBehind = TRUE;
        return;
    }
    CString title;
    if (CWnd* frame = GetParent())
        frame->GetWindowText(title);
    const int titleWidth = pDC->GetTextExtent(title).cx;
    const int roomLeft = std::min((int)m_rectCaptionText.right, (int)tab.left) - m_rectCaptionText.left;
    const int roomRight = m_rectCaption.right - caption.right - 14;
    // The title moves behind the caption only if it does not fit in front and there is more room
    // behind. A title 200 wide with 150 in front moves for 300 behind, but stays for 100 and then
    // ends at the tab's left edge.
    if (titleWidth > roomLeft && roomLeft < roomRight) {
        m_rectCaptionText.left = caption.right + 14;
        bTitleBehind = TRUE;
    } else {
        m_rectCaptionText.right = std::min((int)m_rectCaptionText.right, (int)tab.left);
    }
}

// Both the height calculation and the placement use this size, so they agree. It enlarges but does
// not shrink: a scale of 1 or less returns the plain size. Halves round up: 37 at 1.5 is 55.5 and
// becomes 56.
CSize CDARARibbonBar::GetScaledMainButtonSize() const
{
    const CDARAGlobals& g = DARAGlobals();
    if (!g.m_bScaleImages || g.m_dblScale <= 1.0)
        return m_sizeMainButton;
    return CSize(static_cast<int>(m_sizeMainButton.cx * g.m_dblScale + 0.5),
                 static_cast<int>(m_sizeMainButton.cy * g.m_dblScale + 0.5));
}

// Takes the tips from the frame's system menu, so they match its wording. On a transparent caption
// the frame draws its own buttons and none are needed.
void CDARARibbonBar::UpdateCaptionButtonTips()
{
    CWnd* frame = GetParent();
    if (!m_bReplaceFrameCaption || !frame || !frame->GetSafeHwnd() || m_bIsTransparentCaption)
        return;
    HMENU system = ::GetSystemMenu(frame->GetSafeHwnd(), FALSE);
    if (!system)
        return;
    for (CDARARibbonCaptionButton& button : m_CaptionButtons) {
        wchar_t text[256] = {};
        // A command missing from the menu leaves the button's tip as it was. Otherwise the
        // shortcut after the tab and the ampersands go: "&Close\tAlt+F4" becomes "Close".
        if (::GetMenuStringW(system, button.GetID(), text, 256, MF_BYCOMMAND) <= 0)
            continue;
        CString tip(text);
        const int tabAt = tip.Find(L'\t');
        if (tabAt >= 0)
            tip = tip.Left(tabAt);
        tip.Remove(L'&');
        button.SetToolTipText(tip);
    }
}

void CDARARibbonBar::OnFillBackground(CDC* pDC, CRect rect)
{
    // On glass the strip is left out here, as OnDrawBar fills it with black itself.
    if (m_bIsTransparentCaption)
        rect.top = m_rectCaption.bottom;
    CDARAVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rect, rect, FALSE);
}

void CDARARibbonBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Declared after the paint DC, so it is destroyed first, while the DC it draws for still
    // exists.
    CDARABufferedDC buffered(&paint, client);
    CDC* pDC = buffered.GetDrawDC();
    pDC->SetBkMode(TRANSPARENT);
    OnFillBackground(pDC, client);
    OnDrawBar(pDC, client);
}

void CDARARibbonBar::OnDrawBar(CDC* pDC, const CRect& client)
{
    CFont* oldFont = pDC->SelectObject(GetRibbonFont());
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    if (!m_rectCaption.IsRectEmpty()) {
        // On glass the strip starts black, which the composition shows through.
        if (m_bIsTransparentCaption) {
            pDC->FillSolidRect(m_rectCaption.left, 0, m_rectCaption.Width(), m_rectCaption.bottom, RGB(0, 0, 0));
            // The flag is static and so shared by all painters. Each stretch that sets it clears
            // it again, or the parts off the glass would be drawn as if they lay on it.
            CDARADCPainter::m_bIsDrawOnGlass = TRUE;
        }
        vm->OnDrawRibbonCaption(pDC, this, m_rectCaption, m_rectCaptionText);
        for (CDARARibbonCaptionButton& button : m_CaptionButtons)
            if (!button.m_rect.IsRectEmpty())
                button.OnDraw(pDC);
        for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i)
            m_arContextCaptions[i]->OnDraw(pDC);
        CDARADCPainter::m_bIsDrawOnGlass = FALSE;
    }
    // A toolbar in the caption strip lies on the glass with it.
    const BOOL qatOnGlass = m_bIsTransparentCaption && m_bQuickAccessToolbarOnTop && m_bReplaceFrameCaption;
    if (qatOnGlass)
        CDARADCPainter::m_bIsDrawOnGlass = TRUE;
    const COLORREF qatText = vm->GetRibbonQATTextColor(FALSE);
    // The manager answers -1 when it has no colour of its own; the DC's current one then stays.
    // Either way the colour is put back after the toolbar.
    const COLORREF oldText = qatText != (COLORREF)-1 ? pDC->SetTextColor(qatText) : pDC->GetTextColor();
    m_QAToolbar.OnDraw(pDC);
    pDC->SetTextColor(oldText);
    if (qatOnGlass)
        CDARADCPainter::m_bIsDrawOnGlass = FALSE;
    // Any hide flag keeps the category from being drawn, not just the bit for a small frame.
    if (m_pActiveCategory && m_dwHideFlags == 0)
        m_pActiveCategory->OnDraw(pDC);
    const int yTabs = m_rectCaption.IsRectEmpty() ? client.top : m_rectCaption.bottom;
    const COLORREF tabsText = vm->OnDrawRibbonTabsFrame(pDC, this, CRect(client.left, yTabs, client.right, yTabs + m_nTabsHeight));
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (m_arCategories[i]->m_bIsVisible)
            m_arCategories[i]->m_Tab.OnDraw(pDC);
    const COLORREF oldTabs = tabsText != (COLORREF)-1 ? pDC->SetTextColor(tabsText) : pDC->GetTextColor();
    m_TabElements.OnDraw(pDC);
    pDC->SetTextColor(oldTabs);
    // Drawn last, because the button reaches over the caption strip and the tab row.
    if (m_pMainButton && !m_pMainButton->m_rect.IsRectEmpty()) {
        vm->OnDrawRibbonApplicationButton(pDC, m_pMainButton);
        if (m_bIsTransparentCaption)
            CDARADCPainter::m_bIsDrawOnGlass = TRUE;
        m_pMainButton->OnDraw(pDC);
        if (m_bIsTransparentCaption)
            CDARADCPainter::m_bIsDrawOnGlass = FALSE;
    }
    pDC->SelectObject(oldFont);
}

void CDARARibbonBar::OnSize(UINT nType, int cx, int cy)
{
    CDARAControlBar::OnSize(nType, cx, cy);
    CWnd* frame = GetParent();
    const BOOL maximized = frame && frame->GetSafeHwnd() && frame->IsZoomed();
    // Maximising or restoring can shift the whole layout on glass, so the next one repaints
    // everything instead of single parts.
    if (maximized != m_bIsMaximized) {
        m_bIsMaximized = maximized;
        m_bForceRedraw = TRUE;
    }
    UpdatePositionRecord();
    UpdateToolTipsRect();
}

// ---- element lookup ----

CDARABaseRibbonElement* CDARARibbonBar::HitTest(CPoint point, BOOL bCheckActiveCategory, BOOL bCheckPanelCaption)
{
    // The button's target reaches up to the client's corner: a button at 0,2 to 40,38 is hit from
    // 0,0 on. The parts below are asked in order of precedence, the toolbar before the caption
    // buttons and the page last. A bare spot of the caption strip matches none of the bar's own
    // parts, and PressAt then treats it as the frame's caption.
    if (m_pMainButton && !m_pMainButton->m_rect.IsRectEmpty() &&
        CRect(0, 0, m_pMainButton->m_rect.right, m_pMainButton->m_rect.bottom).PtInRect(point))
        return m_pMainButton;
    if (CDARABaseRibbonElement* hit = m_QAToolbar.HitTest(point))
        return hit;
    if (CDARABaseRibbonElement* hit = m_TabElements.HitTest(point))
        return hit->HitTest(point);
    for (CDARARibbonCaptionButton& button : m_CaptionButtons)
        if (button.m_rect.PtInRect(point))
            return &button;
    for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i)
        if (m_arContextCaptions[i]->m_rect.PtInRect(point))
            return m_arContextCaptions[i];
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CDARARibbonTab& tab = m_arCategories[i]->m_Tab;
        if (m_arCategories[i]->m_bIsVisible && tab.m_rect.PtInRect(point))
            return &tab;
    }
    if (bCheckActiveCategory && m_pActiveCategory && !IsMinimized())
        return m_pActiveCategory->HitTest(point, bCheckPanelCaption);
    return nullptr;
}

CDARABaseRibbonElement* CDARARibbonBar::GetDroppedDown()
{
    if (m_pMainButton && m_pMainButton->IsDroppedDown())
        return m_pMainButton;
    if (CDARABaseRibbonElement* found = m_QAToolbar.GetDroppedDown())
        return found;
    if (CDARABaseRibbonElement* found = m_TabElements.GetDroppedDown())
        return found;
    if (!m_pActiveCategory)
        return nullptr;
    // While the bar is minimised the popup may hang on the tab itself, so that is asked before the
    // category.
    if (IsMinimized())
        if (CDARABaseRibbonElement* found = m_pActiveCategory->m_Tab.GetDroppedDown())
            return found;
    return m_pActiveCategory->GetDroppedDown();
}

BOOL CDARARibbonBar::IsExtendedElement(CDARABaseRibbonElement*) const { return FALSE; }

CDARABaseRibbonElement* CDARARibbonBar::GetFocused()
{
    if (m_pMainButton && m_pMainButton->IsFocused())
        return m_pMainButton;
    if (CDARABaseRibbonElement* found = m_QAToolbar.GetFocused())
        return found;
    if (CDARABaseRibbonElement* found = m_TabElements.GetFocused())
        return found;
    if (m_pActiveCategory) {
        if (m_pActiveCategory->m_Tab.IsFocused())
            return &m_pActiveCategory->m_Tab;
        if (!IsMinimized())
            if (CDARABaseRibbonElement* found = m_pActiveCategory->GetFocused())
                return found;
    }
    // The focus may be on the tab of a category that is not active, so all the tabs are looked
    // through at the end.
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (m_arCategories[i]->m_Tab.IsFocused())
            return &m_arCategories[i]->m_Tab;
    return nullptr;
}

// ---- mouse ----

void CDARARibbonBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CDARAControlBar::OnMouseMove(nFlags, point);
    TrackMouse(nFlags, point);
}

// Moves the highlight to the element under the point and tells it about the pointer. Mouse moves,
// presses and releases all come through here, so the highlight is right before anything is
// pressed. The point -1,-1 says that the pointer is gone; it lies outside the client area, so the
// usual path below takes the highlight away.
void CDARARibbonBar::TrackMouse(UINT nFlags, CPoint point)
{
    if (point == CPoint(-1, -1)) {
        // The pointer has left the bar.
        m_bTracked = FALSE;
    } else {
        // Windows drops a leave request once it has sent WM_MOUSELEAVE, so it is made anew when
        // m_bTracked is off, and not again with each move.
        if (!m_bTracked) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
            m_bTracked = ::TrackMouseEvent(&track);
        }
        // A press the button no longer holds is over.
        if (!(nFlags & MK_LBUTTON) && m_pPressed && m_pPressed->m_bIsPressed &&
            m_pPressed->GetTopLevelRibbonBar() == this) {
            m_pPressed->m_bIsPressed = FALSE;
            m_pPressed->Redraw();
        }
    }
    CDARABaseRibbonElement* hit = HitTest(point);
    if (hit != m_pHighlighted) {
        PopTooltip();
        // An element that no longer belongs to this bar is left alone; the pointer is just
        // replaced.
        if (m_pHighlighted && m_pHighlighted->GetTopLevelRibbonBar() == this) {
            m_pHighlighted->m_bIsHighlighted = FALSE;
            m_pHighlighted->OnHighlight(FALSE);
            m_pHighlighted->Redraw();
        }
        // Changed before the new element is told, so a call that comes back into the bar from
        // OnHighlight already finds the new one.
        m_pHighlighted = hit;
        if (hit) {
            hit->OnHighlight(TRUE);
            hit->m_bIsHighlighted = TRUE;
            hit->Redraw();
            hit->OnMouseMove(point);
        }
    } else if (hit) {
        // Still over the same element: its highlight comes back if something
        // took it, and it follows the pointer over its parts.
        if (!hit->m_bIsHighlighted) {
            hit->m_bIsHighlighted = TRUE;
            hit->Redraw();
        }
        hit->OnMouseMove(point);
    }
    // The panels and scroll buttons of the page follow the pointer too.
    if (m_pActiveCategory)
        m_pActiveCategory->OnMouseMove(point);
}

LRESULT CDARARibbonBar::OnMouseLeave(WPARAM, LPARAM)
{
    // A move onto a child window of the bar (an edit box) keeps it all.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(cursor))
        TrackMouse(0, CPoint(-1, -1));
    // The leave request is used up either way; the next move over the bar has to ask again.
    m_bTracked = FALSE;
    return 0;
}

LRESULT CDARARibbonBar::OnCancelModeMessage(WPARAM, LPARAM)
{
    CDARAControlBar::OnCancelMode();
    OnCancelMode();
    return 0;
}

// Brings the bar back to rest: no keyboard focus, repeat timer, tip, highlight or press. It can
// run without a window, in which case there is no timer to stop. If one element is both
// highlighted and pressed, the first block resets both states and the second passes it over.
void CDARARibbonBar::OnCancelMode()
{
    DeactivateKeyboardFocus(FALSE);
    if (GetSafeHwnd()) {
        KillTimer(IdAutoRepeatTimer);
        m_bAutoCommandTimer = FALSE;
    }
    m_bTracked = FALSE;
    PopTooltip();
    if (m_pActiveCategory)
        m_pActiveCategory->OnCancelMode();
    if (m_pHighlighted && m_pHighlighted->GetTopLevelRibbonBar() == this) {
        m_pHighlighted->m_bIsHighlighted = m_pHighlighted->m_bIsPressed = FALSE;
        m_pHighlighted->OnHighlight(FALSE);
        m_pHighlighted->Redraw();
    }
    if (m_pPressed && m_pPressed != m_pHighlighted && m_pPressed->GetTopLevelRibbonBar() == this) {
        m_pPressed->m_bIsHighlighted = m_pPressed->m_bIsPressed = FALSE;
        m_pPressed->Redraw();
    }
    m_pHighlighted = m_pPressed = nullptr;
}

void CDARARibbonBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CDARAControlBar::OnLButtonDown(nFlags, point);
    PressAt(nFlags, point);
}

// Handles a press from a single click and the second one of a double click. Open menus close
// first, then come the system menu square, the highlight, the bare caption and at last the element
// or category. m_pPressed keeps what was pressed until OnLButtonUp or OnCancelMode clears it.
void CDARARibbonBar::PressAt(UINT nFlags, CPoint point)
{
    DeactivateKeyboardFocus(TRUE);
    // A press anywhere on the bar ends an element's open menu.
    if (CDARABaseRibbonElement* dropped = GetDroppedDown())
        dropped->ClosePopupMenu();
    // Closing a menu can run code that takes the window away, and nothing below works without it.
    if (!GetSafeHwnd())
        return;
    // With the ribbon body hidden, the caption's left square is the
    // frame's system menu.
    if ((m_dwHideFlags & 2) && !m_rectCaption.IsRectEmpty()) {
        // The square is as wide as the strip is high, 24 by 24 in a strip of 24.
        const CRect square(m_rectCaption.left, m_rectCaption.top, m_rectCaption.left + m_rectCaption.Height(),
                           m_rectCaption.bottom);
        if (square.PtInRect(point)) {
            CPoint at(m_rectCaption.left, m_rectCaption.bottom);
            ClientToScreen(&at);
            ShowSysMenu(at);
            return;
        }
    }
    // The pointer may not have moved since the bar last looked (a menu just
    // closed over it): the element under it lights up before it is pressed.
    TrackMouse(nFlags, point);
    CDARABaseRibbonElement* hit = HitTest(point);
    if (!hit && m_rectCaption.PtInRect(point)) {
        // The empty caption strip is the frame's caption: it moves the frame.
        if (CWnd* popup = CDARAFrameImpl::GetActivePopupMenu())
            popup->SendMessage(WM_CLOSE);
        CWnd* frame = GetParent();
        if (frame && !m_rectSysButtons.PtInRect(point)) {
            CPoint screen = point;
            ClientToScreen(&screen);
            // Nonclient messages carry screen coordinates, hence the conversion. With HTCAPTION
            // the frame starts its usual move. Presses over the system buttons' area are not
            // passed on.
            frame->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        }
        return;
    }
    if (hit) {
        // Set before the element handles the press, so that a cancel arriving during OnLButtonDown
        // finds it and can clear it. The window is tested again afterwards for the same sort of
        // reason: the press may have closed it.
        m_pPressed = hit;
        hit->m_bIsPressed = TRUE;
        hit->OnLButtonDown(point);
        CRect rect = hit->GetRect();
        rect.InflateRect(1, 1);
        if (GetSafeHwnd())
            RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else if (m_pActiveCategory && !IsMinimized()) {
        m_pPressed = m_pActiveCategory->OnLButtonDown(point);
    }
    int delay = 100;
    if (m_pPressed && m_pPressed->IsAutoRepeatMode(delay)) {
        // Repeats the press while the button is held; OnLButtonUp and OnCancelMode stop the timer.
        SetTimer(IdAutoRepeatTimer, delay, nullptr);
        m_bAutoCommandTimer = TRUE;
    }
}

void CDARARibbonBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDARAControlBar::OnLButtonUp(nFlags, point);
    KillTimer(IdAutoRepeatTimer);
    m_bAutoCommandTimer = FALSE;
    // Kept in a local because the bar object itself may be gone after a command, so m_hWnd could
    // no longer be read. After each call that may run one, the handle is tested before any member
    // is touched.
    const HWND self = m_hWnd;
    // The release goes to the element under the pointer, then to the
    // category; a command either runs may close the frame and the bar.
    if (CDARABaseRibbonElement* hit = HitTest(point)) {
        hit->OnLButtonUp(point);
        if (!::IsWindow(self))
            return;
        hit->m_bIsPressed = FALSE;
        hit->Redraw();
    }
    if (m_pActiveCategory && !IsMinimized()) {
        m_pActiveCategory->OnLButtonUp(point);
        if (!::IsWindow(self))
            return;
    }
    // The member is cleared before the element is redrawn, so the press is over for the bar by
    // then.
    CDARABaseRibbonElement* pressed = m_pPressed;
    m_pPressed = nullptr;
    if (pressed && pressed->GetTopLevelRibbonBar() == this) {
        pressed->m_bIsPressed = FALSE;
        pressed->Redraw();
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // Uses the cursor's present place and not the message's point, since the pointer may have
    // moved while the command ran.
    TrackMouse(0, cursor);
}

void CDARARibbonBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CDARAControlBar::OnLButtonDblClk(nFlags, point);
    CDARABaseRibbonElement* hit = HitTest(point);
    // A context's caption is part of the frame's caption.
    if (hit && !hit->IsKindOf(RUNTIME_CLASS(CDARARibbonContextCaption))) {
        hit->OnLButtonDblClk(point);
        return;
    }
    if (m_rectCaption.PtInRect(point)) {
        // The rest of the caption strip: the frame's caption (its system
        // menu in the left square while the ribbon body is hidden).
        CWnd* frame = GetParent();
        if (frame && !m_rectSysButtons.PtInRect(point)) {
            const CRect square(m_rectCaption.left, m_rectCaption.top, m_rectCaption.left + m_rectCaption.Height(),
                               m_rectCaption.bottom);
            // The frame reacts as to its own caption: a double click on HTSYSMENU closes it, one
            // on HTCAPTION maximises or restores it.
            const WPARAM area = (m_dwHideFlags & 2) && square.PtInRect(point) ? HTSYSMENU : HTCAPTION;
            CPoint screen = point;
            ClientToScreen(&screen);
            frame->SendMessage(WM_NCLBUTTONDBLCLK, area, MAKELPARAM(screen.x, screen.y));
        }
        return;
    }
    // In the category a double click is a second press: a quick second
    // click on a panel's button counts.
    PressAt(nFlags, point);
}

// ---- command UI ----

BOOL CDARARibbonBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (control) {
        // Notifications of the elements' own windows stay in the ribbon:
        // the elements post their commands themselves.
        if (!ReflectLastMsg(control) && m_pActiveCategory)
            m_pActiveCategory->NotifyControlCommand(FALSE, HIWORD(wParam), wParam, lParam);
        // Returned whether or not the active category dealt with the notification, so it does not
        // travel on to the frame.
        return TRUE;
    }
    // Cancel stops here and reaches nobody. OK is offered to the active category if some window
    // has the focus; other commands return FALSE and go their normal way.
    if (LOWORD(wParam) == IDCANCEL)
        return TRUE;
    if (LOWORD(wParam) == IDOK && ::GetFocus() && m_pActiveCategory)
        return m_pActiveCategory->NotifyControlCommand(TRUE, 0, wParam, lParam);
    return FALSE;
}

// One state object serves all the elements in turn. Of the categories just the active one is
// updated, while the toolbar and the elements beside the tabs are brought up to date whichever
// category is active. The last call sees to ordinary child controls of the bar.
void CDARARibbonBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CDARARibbonCmdUI state;
    state.m_pOther = this;
    if (m_pActiveCategory)
        m_pActiveCategory->OnUpdateCmdUI(&state, pTarget, bDisableIfNoHndler);
    m_QAToolbar.OnUpdateCmdUI(&state, pTarget, bDisableIfNoHndler);
    m_TabElements.OnUpdateCmdUI(&state, pTarget, bDisableIfNoHndler);
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
