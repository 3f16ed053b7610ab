/*
 * Draws three special ribbon elements and turns mouse and key input on them into system commands,
 * a change of tab or an open menu. System commands are posted to a window and not carried out
 * here. The context caption scans the bar's categories for its context id. The application button
 * asks the top-level bar for the main category and hangs a popup made from that category's first
 * panel on itself; without a main category it behaves as an ordinary button.
 */
#include "officeui/ribbon/DARARibbonCaptionButtons.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

IMPLEMENT_DYNCREATE(CDARARibbonCaptionButton, CDARARibbonButton)
IMPLEMENT_DYNCREATE(CDARARibbonContextCaption, CDARARibbonButton)
IMPLEMENT_DYNCREATE(CDARARibbonMainButton, CDARARibbonButton)

// ---- caption buttons ----

CDARARibbonCaptionButton::CDARARibbonCaptionButton(UINT uiCmdID, HWND hwndMDIChild) : m_hwndMDIChild(hwndMDIChild)
{
    // The id goes out later as the WM_SYSCOMMAND parameter, so it must be an SC_ code and not an
    // ordinary command id.
    m_nID = uiCmdID;
}

CSize CDARARibbonCaptionButton::GetRegularSize(CDC*)
{
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
}

void CDARARibbonCaptionButton::OnDraw(CDC* pDC)
{
    if (!m_rect.IsRectEmpty())
        CDARAVisualManager::GetInstance()->OnDrawRibbonCaptionButton(pDC, this);
}

void CDARARibbonCaptionButton::OnLButtonUp(CPoint)
{
    // A release outside the button (no longer highlighted) sends nothing.
    if (!m_bIsPressed || !m_bIsHighlighted)
        return;
    // A stored MDI child takes the command; only without one does it go to the bar's parent
    // window.
    HWND target = m_hwndMDIChild;
    if (!target && m_pRibbonBar && m_pRibbonBar->GetSafeHwnd() && m_pRibbonBar->GetParent())
        target = m_pRibbonBar->GetParent()->GetSafeHwnd();
    // Posted and not sent: a close may destroy the window this button belongs to, and the
    // highlight flag is still written below.
    if (target)
        ::PostMessageW(target, WM_SYSCOMMAND, m_nID, 0);
    m_bIsHighlighted = FALSE;
}

// ---- context captions ----

CDARARibbonContextCaption::CDARARibbonContextCaption(LPCTSTR lpszName, UINT uiID, COLORREF clrContext)
    : m_uiID(uiID), m_Color(clrContext)
{
    SetText(lpszName);
}

void CDARARibbonContextCaption::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    const COLORREF text = CDARAVisualManager::GetInstance()->OnDrawRibbonCategoryCaption(pDC, this);
    // A colour of -1 means the look has no preference. The current colour is then only read, so
    // restoring it at the end is right in both cases.
    const COLORREF old = text != (COLORREF)-1 ? pDC->SetTextColor(text) : pDC->GetTextColor();
    CRect rectText = m_rect;
    rectText.left += 7;
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    CDARARibbonBar* bar = m_pRibbonBar;
    if (bar && bar->m_bIsTransparentCaption) {
        // On glass the name glows; over a maximised frame it is white.
        CWnd* frame = bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
        const BOOL maximized = frame && frame->IsZoomed();
        CDARAVisualManager::GetInstance()->DrawTextOnGlass(pDC, m_strText, rectText, format, maximized ? 0 : 10,
                                                           maximized ? RGB(255, 255, 255) : (COLORREF)-1);
    } else {
        pDC->DrawText(m_strText, &rectText, format);
    }
    pDC->SetTextColor(old);
}

void CDARARibbonContextCaption::OnLButtonUp(CPoint)
{
    CDARARibbonBar* bar = m_pRibbonBar;
    if (!bar)
        return;
    CDARARibbonCategory* active = bar->GetActiveCategory();
    // A tab of this context is already open, so it stays. On a minimised ribbon the click goes on
    // and picks the first tab of the context.
    if (active && active->m_uiContextID == m_uiID && !bar->IsMinimized())
        return;
    for (int i = 0; i < bar->GetCategoryCount(); ++i) {
        CDARARibbonCategory* category = bar->GetCategory(i);
        if (category->m_uiContextID == m_uiID) {
            // The first category with the id wins. The flag passed is the bit that
            // ShowElements(FALSE) sets on the bar.
            bar->SetActiveCategory(category, bar->m_dwHideFlags & 1);
            return;
        }
    }
}

// ---- application button ----

CSize CDARARibbonMainButton::GetImageSize(int) const
{
    return m_Image.GetCount() > 0 ? m_Image.GetImageSize() : CSize(0, 0);
}

void CDARARibbonMainButton::SetImage(HBITMAP hBitmap)
{
    // Cleared first, so a new bitmap replaces the old image instead of joining it.
    m_Image.Clear();
    if (!hBitmap)
        return;
    BITMAP bm{};
    ::GetObjectW(hBitmap, sizeof(bm), &bm);
    // One image: the whole bitmap.
    m_Image.SetImageSize(CSize(bm.bmWidth, bm.bmHeight));
    m_Image.AddImage(hBitmap, TRUE);
    // A 24-bit bitmap is converted here, while a 32-bit one is left as it is.
    if (DARAGlobals().m_bIsVistaOrLater && m_Image.GetBitsPerPixel() < 32)
        m_Image.ConvertTo32Bits(::GetSysColor(COLOR_BTNFACE));
}

void CDARARibbonMainButton::DrawImage(CDC* pDC, int, CRect rectImage)
{
    if (m_Image.GetCount() == 0)
        return;
    // Read at each draw because the system colour can change while the program runs; the strip is
    // touched only when it differs.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    if (m_Image.GetTransparentColor() != face)
        m_Image.SetTransparentColor(face);
    const CDARAGlobals& g = DARAGlobals();
    int align = 0;
    if (g.m_bScaleImages && g.m_dblScale != 1.0) {
        const CSize size = m_Image.GetImageSize();
        // One side below 32 is enough for 3: a 16x32 image gets 3 and a 32x32 image gets 1.
        // Without scaling the value stays 0.
        align = (size.cx < 32 || size.cy < 32) ? 3 : 1;
    }
    m_Image.DrawImageAligned(pDC, rectImage, 0, align, align, CRect(0, 0, 0, 0), 255);
}

void CDARARibbonMainButton::OnLButtonDblClk(CPoint)
{
    // Posting lets this handler return before the close is processed.
    if (m_pRibbonBar && m_pRibbonBar->GetSafeHwnd() && m_pRibbonBar->GetParent())
        m_pRibbonBar->GetParent()->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CDARARibbonMainButton::OnLButtonDown(CPoint pt)
{
    CDARARibbonBar* bar = GetTopLevelRibbonBar();
    if (bar && bar->GetMainCategory()) {
        // The base handler is called directly, past the button's own, which runs only when no menu
        // could be opened.
        CDARABaseRibbonElement::OnLButtonDown(pt);
        if (ShowMainMenu())
            return;
    }
    CDARARibbonButton::OnLButtonDown(pt);
}

BOOL CDARARibbonMainButton::ShowMainMenu()
{
    CDARARibbonBar* bar = GetTopLevelRibbonBar();
    CDARARibbonCategory* main = bar ? bar->GetMainCategory() : nullptr;
    // The dropped-down test keeps a second press from opening a second menu over the first.
    if (!main || main->GetPanelCount() == 0 || !bar->GetSafeHwnd() || IsDroppedDown())
        return FALSE;
    CDARABaseRibbonElement::OnShowPopupMenu();
    CRect rect = m_rect;
    bar->ClientToScreen(&rect);
    CDARARibbonPanel* panel = main->GetPanel(0);
    if (auto* mainPanel = DYNAMIC_DOWNCAST(CDARARibbonMainPanel, panel))
        mainPanel->m_pMainButton = this;
    {
        // Widths depend on the font, so the ribbon font is selected for the measuring and put back
        // before the DC goes.
        CClientDC dc(bar);
        CFont* old = dc.SelectObject(bar->GetRibbonFont());
        panel->RecalcWidths(&dc, 32767);
        dc.SelectObject(old);
    }
    auto* popup = new CDARARibbonPanelMenu(*panel);
    const BOOL rtl = (bar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // The menu hangs from the middle of the button, over the tabs, unless
    // the bar wants it below the button.
    const int top = bar->m_bMainMenuBelowButton ? rect.bottom : rect.CenterPoint().y;
    // If creation fails the popup is still this method's to delete; after success it is not
    // touched here again.
    if (!popup->Create(bar, CPoint(rtl ? rect.right : rect.left, top), this)) {
        delete popup;
        return FALSE;
    }
    return TRUE;
}

BOOL CDARARibbonMainButton::OnKey(BOOL bIsMenuKey)
{
    CDARARibbonBar* bar = GetTopLevelRibbonBar();
    // Only at the outermost keyboard level are the tips taken down and the key character typed so
    // far dropped.
    if (bar && bar->m_nKeyboardNavLevel == 0) {
        bar->RemoveKeyTips();
        bar->m_nCurrKeyChar = 0;
    }
    if (!bar || !bar->GetMainCategory())
        return CDARARibbonButton::OnKey(bIsMenuKey);
    ShowMainMenu();
    // The popup is looked up afresh, so Home also reaches a menu that was already open, when
    // ShowMainMenu returned FALSE.
    if (CDARAPopupMenu* popup = GetPopupMenu(); popup && popup->GetSafeHwnd())
        popup->SendMessage(WM_KEYDOWN, VK_HOME);
    // Key-tip mode goes on inside the menu.
    return FALSE;
}
