// The system buttons of a maximised MDI child at the end of the ribbon's tab
// row, bound to the active child.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/ribbon/DARARibbonCaptionButtons.h"

// Removes the old system buttons and, on entering the mode, adds those that the child's style
// allows. A call that does not change the mode returns at once, so a switch between maximised
// children has to go through SetActiveMDIChild.
void CDARARibbonBar::SetMaximizeMode(BOOL bMax, CWnd* pWnd)
{
    if (bMax == m_bMaximizeMode)
        return;
    CDARARibbonElementArray& tabs = m_TabElements.m_arButtons;
    // This relies on the system buttons being the last m_nSystemButtonsNum entries of the tab row.
    for (; m_nSystemButtonsNum > 0 && tabs.GetSize() > 0; --m_nSystemButtonsNum) {
        const INT_PTR last = tabs.GetSize() - 1;
        delete tabs[last];
        tabs.RemoveAt(last);
    }
    m_nSystemButtonsNum = 0;
    const HWND child = bMax && pWnd ? pWnd->GetSafeHwnd() : nullptr;
    HMENU system = child ? ::GetSystemMenu(child, FALSE) : nullptr;
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
    const DWORD style = child ? pWnd->GetStyle() : 0;
    // A child without WS_SYSMENU still gets buttons when it is a frame with m_pNotifyHook set.
    if (system && ::IsMenu(system) && ((style & WS_SYSMENU) || (frame && frame->m_pNotifyHook))) {
        auto add = [this, child](UINT nCommand) {
            auto* button = new CDARARibbonCaptionButton(nCommand, child);
            AddToTabs(button);
            ++m_nSystemButtonsNum;
            return button;
        };
        if (style & WS_MINIMIZEBOX)
            add(SC_MINIMIZE);
        if (style & WS_MAXIMIZEBOX)
            add(SC_RESTORE);
        CDARARibbonCaptionButton* close = add(SC_CLOSE);
        close->m_bIsDisabled = DARAIsSystemCloseDisabled(system);
    }
    m_bMaximizeMode = bMax;
    // Either pointer may name a button deleted above.
    m_pHighlighted = m_pPressed = nullptr;
    m_bForceRedraw = TRUE;
    UpdatePositionRecord();
    if (GetSafeHwnd())
        RedrawWindow();
}

// Binds the existing buttons to another child without rebuilding them; a null pWnd leaves them
// with a null handle.
void CDARARibbonBar::SetActiveMDIChild(CWnd* pWnd)
{
    const HWND child = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    for (INT_PTR i = 0; i < m_TabElements.m_arButtons.GetSize(); ++i)
        if (auto* button = DYNAMIC_DOWNCAST(CDARARibbonCaptionButton, m_TabElements.m_arButtons[i]))
            button->m_hwndMDIChild = child;
}
