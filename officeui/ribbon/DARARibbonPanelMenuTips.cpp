// The ribbon popup's tooltips: one tool over the bar's client area whose
// text is asked for when it shows, from the element under the pointer.
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include "officeui/controls/DARAToolTipCtrl.h"
#include "officeui/ribbon/DARARibbonBar.h"

namespace {

constexpr UINT_PTR kTipTool = 1;

}  // namespace

void CDARARibbonPanelMenuBar::UpdateTipTool()
{
    if (!m_pTipCtrl || !m_pTipCtrl->GetSafeHwnd() || !GetSafeHwnd())
        return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_hWnd;
    tool.uId = kTipTool;
    const BOOL known = m_pTipCtrl->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
    GetClientRect(&tool.rect);
    if (known) {
        m_pTipCtrl->SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    tool.uFlags = TTF_SUBCLASS;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    m_pTipCtrl->SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CDARARibbonPanelMenuBar::PopTooltip()
{
    if (m_pTipCtrl && m_pTipCtrl->GetSafeHwnd())
        m_pTipCtrl->SendMessage(TTM_POP);
}

CString CDARARibbonPanelMenuBar::GetTipTextAt(CPoint point, CDARABaseRibbonElement** ppElement) const
{
    if (ppElement)
        *ppElement = nullptr;
    CDARARibbonBar* ribbon = GetRibbonBar();
    if (ribbon && !ribbon->m_bToolTip)
        return CString();
    CDARABaseRibbonElement* element = nullptr;
    if (m_pCategory)
        element = m_pCategory->HitTest(point);
    else if (m_pPanel)
        element = m_pPanel->HitTest(point);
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
    CDARABaseRibbonElement* element = nullptr;
    s_strTip = GetTipTextAt(CursorPoint(), &element);
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (auto* tip = DYNAMIC_DOWNCAST(CDARAToolTipCtrl, m_pTipCtrl)) {
        CDARARibbonBar* ribbon = GetRibbonBar();
        tip->SetDescription(element && (!ribbon || ribbon->m_bToolTipDescr) ? element->GetDescription() : CString());
        tip->SetRibbonElement(element);
    }
    info->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_strTip));
    info->szText[0] = 0;
    info->hinst = nullptr;
    if (pResult)
        *pResult = 0;
    return TRUE;
}
