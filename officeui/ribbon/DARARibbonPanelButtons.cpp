/*
 * Draws and drives two buttons whose m_rect is set by the layout of the panel that owns them. An
 * empty rectangle is the off switch: both OnDraw methods, the tool tip and the launcher's key tip
 * test it instead of a flag. The collapsed panel's button opens the panel as a popup on press,
 * click or key, each time through OnShowPopupMenu, and m_pPopup ties the two together while the
 * popup is open. A copy of that button shares its source's panel and paints through m_pOriginal.
 */
#include "officeui/ribbon/DARARibbonPanelButtons.h"
#include "officeui/ribbon/DARARibbonAccess.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

IMPLEMENT_DYNCREATE(CDARARibbonLaunchButton, CDARARibbonButton)
IMPLEMENT_DYNCREATE(CDARARibbonDefaultPanelButton, CDARARibbonButton)

CSize CDARARibbonLaunchButton::GetRegularSize(CDC* pDC)
{
    // Inside a panel the caption places it.
    return m_pParentPanel ? CSize(0, 0) : CDARARibbonButton::GetRegularSize(pDC);
}

void CDARARibbonLaunchButton::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    if (m_pParentPanel)
        CDARAVisualManager::GetInstance()->OnDrawRibbonLaunchButton(pDC, this, m_pParentPanel);
    else
        CDARARibbonButton::OnDraw(pDC);
}

// Inside a panel the tip is right-aligned to the panel, not to the button, and sits just below the
// button. With the panel's right edge at 200, the button's bottom at 90 and a tip of 16 by 14, the
// result is (184, 90, 200, 104).
CRect CDARARibbonLaunchButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu)
{
    if (!m_pParentPanel)
        return CDARARibbonButton::GetKeyTipRect(pDC, bIsMenu);
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty())
        return CRect();
    const int right = m_pParentPanel->m_rect.right;
    return CRect(right - size.cx, m_rect.bottom, right, m_rect.bottom + size.cy);
}

void CDARARibbonLaunchButton::OnClick(CPoint pt)
{
    // In a popup the menu bar takes the click, since it may have to close the popup before the
    // command goes out.
    if (m_pParentMenu)
        m_pParentMenu->OnClickButton(this, pt);
    else
        NotifyCommand(FALSE);
}

void CDARARibbonDefaultPanelButton::ClosePopupMenu()
{
    if (m_pPopup)
        m_pPopup->CloseMenu();  // clears m_pPopup
}

CDARARibbonDefaultPanelButton::~CDARARibbonDefaultPanelButton()
{
    // The popup holds a raw pointer to this button and drops it as its window is destroyed, so it
    // must close while the button still exists.
    ClosePopupMenu();
    if (m_bAutoDestroyIcon && m_hPanelIcon)
        ::DestroyIcon(m_hPanelIcon);
}

CString CDARARibbonDefaultPanelButton::GetToolTipText() const
{
    return m_rect.IsRectEmpty() ? CString() : m_strText;
}

CSize CDARARibbonDefaultPanelButton::GetImageSize(int) const
{
    const CDARAGlobals& g = DARAGlobals();
    // Adding 0.5 rounds to the nearest pixel: a scale of 1.1 gives 17.6 and so 18, where plain
    // truncation would give 17.
    const int side = (g.m_bScaleImages && g.m_dblScale != 1.0) ? (int)(g.m_dblScale * 16 + 0.5) : 16;
    return CSize(side, side);
}

void CDARARibbonDefaultPanelButton::DrawImage(CDC* pDC, int nType, CRect rectImage)
{
    // CopyFrom does not hand over m_hPanelIcon, so a copy lets its original draw. A null original,
    // or one of another class, falls through to the code below.
    if (auto* source = DYNAMIC_DOWNCAST(CDARARibbonDefaultPanelButton, m_pOriginal)) {
        source->DrawImage(pDC, nType, rectImage);
        return;
    }
    if (!m_hPanelIcon) {
        CDARAVisualManager::GetInstance()->OnDrawDefaultRibbonImage(pDC, rectImage, m_bIsDisabled, m_bIsPressed,
                                                                   m_bIsHighlighted);
        return;
    }
    const int side = GetImageSize(nType).cx;
    const int x = (rectImage.left + rectImage.right) / 2 - side / 2;
    const int y = (rectImage.top + rectImage.bottom) / 2 - side / 2;
    // At its own size in a left-to-right host DrawState draws the icon;
    // scaled, or in a right-to-left host (whose DC mirrors, the icon must
    // not), DrawIconEx does.
    CWnd* host = GetParentWnd();
    const BOOL rtl = host && host->GetSafeHwnd() && (host->GetExStyle() & WS_EX_LAYOUTRTL);
    const CDARAGlobals& g = DARAGlobals();
    if (!rtl && !(g.m_bScaleImages && g.m_dblScale != 1.0)) {
        ::DrawState(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_hPanelIcon), 0, x, y, side, side,
                    DST_ICON);
        return;
    }
    ::DrawIconEx(pDC->GetSafeHdc(), x, y, m_hPanelIcon, side, side, 0, nullptr,
                 DI_NORMAL | (rtl ? DI_NOMIRROR : 0));
}

void CDARARibbonDefaultPanelButton::OnShowPopupMenu()
{
    // The popup's Create sets m_pPopup, so the click that follows the opening press, which also
    // ends up here, does not open a second popup.
    if (m_pPanel && !m_pPopup)
        m_pPanel->ShowPopup(this);
}

void CDARARibbonDefaultPanelButton::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARARibbonButton::CopyFrom(s);
    auto* src = DYNAMIC_DOWNCAST(CDARARibbonDefaultPanelButton, const_cast<CDARABaseRibbonElement*>(&s));
    // From a source of another class only the button part is taken; the panel link stays as it
    // was.
    if (!src)
        return;
    m_pPanel = src->m_pPanel;
    m_pParent = src->m_pParent;
    if (m_pPanel)
        m_strToolTip = m_pPanel->m_strName;
}

void CDARARibbonDefaultPanelButton::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CDARAVisualManager::GetInstance()->OnDrawRibbonDefaultPanelButton(pDC, this);
}

int CDARARibbonDefaultPanelButton::AddToListBox(CListBox* pWndListBox, BOOL bDeep)
{
    if (m_pPanel && m_pPanel->IsMainPanel())
        return -1;
    return CDARARibbonButton::AddToListBox(pWndListBox, bDeep);
}

void CDARARibbonDefaultPanelButton::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect,
                                                 BOOL bIsSelected, BOOL bHighlighted)
{
    const BOOL disabled = m_bIsDisabled;
    // The flag is lowered for the label only and restored before the indicator is drawn, so the
    // visual manager sees the button's real state.
    m_bIsDisabled = FALSE;
    DrawListRowText(pDC, strText, nTextOffset, rect);
    m_bIsDisabled = disabled;
    CDARAVisualManager::GetInstance()->OnDrawRibbonDefaultPaneButtonIndicator(pDC, this, rect, bIsSelected,
                                                                            bHighlighted);
}

BOOL CDARARibbonDefaultPanelButton::OnKey(BOOL)
{
    if (m_bIsDisabled)
        return FALSE;
    if (m_pPanel && !m_pPanel->m_rect.IsRectEmpty() && !m_pPanel->IsRectVisible() && !m_bQuickAccessMode)
        return FALSE;
    OnShowPopupMenu();
    // Opened by its key, the popup selects its first element.
    if (m_pPopup && m_pPopup->GetSafeHwnd())
        m_pPopup->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    return FALSE;
}

void CDARARibbonDefaultPanelButton::OnLButtonDown(CPoint pt)
{
    // Calls the element base directly, passing over CDARARibbonButton, and then opens the popup on
    // the press rather than on the release.
    CDARABaseRibbonElement::OnLButtonDown(pt);
    OnShowPopupMenu();
}

void CDARARibbonDefaultPanelButton::OnClick(CPoint) { OnShowPopupMenu(); }

BOOL CDARARibbonLaunchButton::SetACCData(CWnd* pParent, CDARAAccessibilityData& data)
{
    if (!CDARARibbonButton::SetACCData(pParent, data))
        return FALSE;
    data.m_bAccState |= STATE_SYSTEM_HASPOPUP;
    return TRUE;
}

BOOL CDARARibbonDefaultPanelButton::SetACCData(CWnd* pParent, CDARAAccessibilityData& data)
{
    if (!CDARARibbonButton::SetACCData(pParent, data))
        return FALSE;
    // Both sides must be zero here, whereas IsRectEmpty is already true when one of them is.
    if (m_rect.right == m_rect.left && m_rect.bottom == m_rect.top) {
        // The panel is laid out: the button stands for it as a whole.
        data.m_nAccRole = ROLE_SYSTEM_TOOLBAR;
        data.m_strAccValue = L"group";
        data.m_bAccState = 0;
        data.m_strAccDefAction.Empty();
        CRect rect = m_pPanel ? m_pPanel->m_rect : CRect();
        if (pParent && pParent->GetSafeHwnd())
            pParent->ClientToScreen(&rect);
        data.m_rectAccLocation = rect;
        return TRUE;
    }
    data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWNGRID;
    DARASetPopupAccState(data, IsDroppedDown());
    return TRUE;
}
