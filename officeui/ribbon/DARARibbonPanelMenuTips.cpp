// The ribbon popup's tooltips: one tool over the bar's client area whose
// text is asked for when it shows, from the element under the pointer.
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include "officeui/controls/DARAToolTipCtrl.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCmdUI.h"

// Supplies tooltip text on demand and keeps the popup's command states current. CreateTipControl
// registers the client area as a single tool with a text callback, and UpdateTipTool keeps that
// area in step with the window. When the control asks for text, OnNotify finds the element through
// GetTipTextAt and fills in text, description and position. m_pTipCtrl can stay null, so the
// methods that use it test it first. OnUpdateCmdUI also shows key tips that were left pending.
BOOL CDARARibbonPanelMenuBar::IsPlainFloaty() const
{
    return m_bIsFloaty && !m_bIsQATPopup;
}

void CDARARibbonPanelMenuBar::CreateTipControl()
{
    if (IsPlainFloaty())
        return;
    if (!CDARATooltipManager::CreateToolTip(m_pTipCtrl, this, 0x200) || !m_pTipCtrl)
        return;
    // Setting a maximum width also lets the control break long text into several lines.
    m_pTipCtrl->SetMaxTipWidth(640);
    CRect client;
    GetClientRect(&client);
    // The callback value makes the control send TTN_NEEDTEXT instead of storing a text. The
    // control ID names the tool, and UpdateTipTool must pass the same one to reach it.
    m_pTipCtrl->AddTool(this, LPSTR_TEXTCALLBACK, &client, GetDlgCtrlID());
}

void CDARARibbonPanelMenuBar::UpdateTipTool()
{
    if (!m_pTipCtrl || !m_pTipCtrl->GetSafeHwnd() || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    m_pTipCtrl->SetToolRect(this, GetDlgCtrlID(), &client);
}

void CDARARibbonPanelMenuBar::PopTooltip()
{
    if (m_pTipCtrl && m_pTipCtrl->GetSafeHwnd())
        m_pTipCtrl->SendMessage(TTM_POP);
}

CString CDARARibbonPanelMenuBar::GetTipTextAt(CPoint point, CDARABaseRibbonElement** ppElement) const
{
    // Cleared first, so the caller gets null on each early return. A non-null element does not
    // promise a text, as its tooltip may be empty.
    if (ppElement)
        *ppElement = nullptr;
    CDARARibbonBar* ribbon = GetRibbonBar();
    if (ribbon && !ribbon->m_bToolTip)
        return CString();
    CDARABaseRibbonElement* element = HitTest(point);
    // The main panel's commands with items say what they hold by opening.
    if (!element || (m_pPanel && m_pPanel->IsMainPanel() && element->HasMenu()))
        return CString();
    if (ppElement)
        *ppElement = element;
    return element->GetToolTipText();
}

BOOL CDARARibbonPanelMenuBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || !m_pTipCtrl || header->hwndFrom != m_pTipCtrl->GetSafeHwnd() || header->code != TTN_NEEDTEXTW)
        return CDARAPopupMenuBar::OnNotify(wParam, lParam, pResult);
    // The control reads the text after the call returns.
    static CString s_strTip;
    s_strTip.Empty();
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    // Under a popup opened from this one, only that one shows tips.
    CWnd* active = CDARAFrameImpl::GetActivePopupMenu();
    // The bar's parent window is the popup itself, so this compares popup with popup. When another
    // one is active the text stays empty, and an empty text shows no tip.
    const BOOL mine = !active || active->GetSafeHwnd() == ::GetParent(m_hWnd);
    CDARABaseRibbonElement* element = nullptr;
    if (mine)
        s_strTip = GetTipTextAt(CursorPoint(), &element);
    auto* tip = DYNAMIC_DOWNCAST(CDARAToolTipCtrl, m_pTipCtrl);
    if (tip && element) {
        CDARARibbonBar* ribbon = GetRibbonBar();
        // An empty description is set when the ribbon has descriptions turned off, which also
        // clears the one left by the previous element.
        tip->SetDescription(!ribbon || ribbon->m_bToolTipDescr ? element->GetDescription() : CString());
        tip->SetRibbonElement(element);
        if (ribbon) {
            tip->m_nFixedWidthRegular = ribbon->m_nTooltipWidthRegular;
            tip->m_nFixedWidthWithImage = ribbon->m_nTooltipWidthLargeImage;
        }
        // Below the bar at the element's left edge, except in item lists
        // and the application menu.
        if (!m_bIsItemsMenu && !(m_pPanel && m_pPanel->IsMainPanel())) {
            CRect window;
            GetWindowRect(&window);
            // Only x is taken from the element; y comes from the bar's bottom edge. With the
            // element at 40, the client area starting at screen x 300 and the bar ending at 500,
            // the tip goes to (340, 500).
            CPoint at(element->m_rect.left, 0);
            ClientToScreen(&at);
            tip->SetLocation(CPoint(at.x, window.bottom));
        }
    }
    // Over the key tips while they show.
    if (m_bKeyTipsShown && !s_strTip.IsEmpty())
        m_pTipCtrl->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The control gets a pointer, not a copy, which is why the string is static. With hinst null
    // the pointer is read as text and not as a resource number.
    info->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_strTip));
    info->szText[0] = 0;
    info->hinst = nullptr;
    if (pResult)
        *pResult = 0;
    return TRUE;
}

void CDARARibbonPanelMenuBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CDARARibbonCmdUI state;
    state.m_pOther = this;
    if (m_pCategory)
        m_pCategory->OnUpdateCmdUI(&state, pTarget, bDisableIfNoHndler);
    else if (m_pPanel)
        m_pPanel->OnUpdateCmdUI(&state, pTarget, bDisableIfNoHndler);
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
    // Pending key tips wait for a pass that may disable commands without a handler, and come after
    // the states above have been brought up to date.
    if (!bDisableIfNoHndler || !m_bShowKeyTipsPending)
        return;
    CDARARibbonBar* ribbon = GetRibbonBar();
    if (ribbon && ribbon->GetSafeHwnd()) {
        if (m_pPanel && !m_pPanel->GetDroppedDown())
            ribbon->ShowKeyTips(m_pPanel.get(), FALSE);
        else if (m_pCategory)
            ribbon->ShowKeyTips(m_pCategory, FALSE);
    }
    // Cleared even if no tips could be shown, so the request is tried once and not on each later
    // update.
    m_bShowKeyTipsPending = FALSE;
    CDARAPopupMenu::UpdateAllShadows();
}
