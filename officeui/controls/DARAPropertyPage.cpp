/*
 * Puts the dialog look in front of the platform page for commands, activation and control colours.
 * When the parent is a CDARAPropertySheet the page also works with it: the controls move down once
 * to free the header strip, the sheet draws that strip during erasing, and it hears of each
 * activation and apply. Under another kind of parent those steps are skipped.
 */
#include "officeui/controls/DARAPropertyPage.h"

#include "officeui/controls/DARAPropertySheet.h"
#include "officeui/foundation/DARAVisualManager.h"

IMPLEMENT_DYNCREATE(CDARAPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CDARAPropertyPage, CPropertyPage)
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CDARAPropertyPage::CDARAPropertyPage() : m_Impl(*this)
{
}

CDARAPropertyPage::CDARAPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption), m_Impl(*this)
{
}

void CDARAPropertyPage::EnableVisualManagerStyle(BOOL bEnable, const CList<UINT, UINT>* plstNonSubclassedItems)
{
    // A page never takes over a caption.
    m_Impl.EnableVisualManagerLook(bEnable, FALSE, plstNonSubclassedItems);
}

BOOL CDARAPropertyPage::OnInitDialog()
{
    const BOOL result = CPropertyPage::OnInitDialog();
    // The style can be switched on before the window exists, as the sheet's AddPage does, so it is
    // applied again now that the controls are there.
    if (m_Impl.m_bVisualManagerStyle)
        m_Impl.EnableVisualManagerLook(TRUE, FALSE, nullptr);
    auto* sheet = DYNAMIC_DOWNCAST(CDARAPropertySheet, GetParent());
    if (sheet && sheet->GetHeaderHeight() > 0) {
        const int header = sheet->GetHeaderHeight();
        // Moves every direct child down by the header height, keeping size and stacking order.
        // With a header of 30, a control at top 12 goes to 42.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            CRect rect;
            ::GetWindowRect(child, &rect);
            ScreenToClient(&rect);
            ::SetWindowPos(child, nullptr, rect.left, rect.top + header, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return result;
}

BOOL CDARAPropertyPage::OnSetActive()
{
    // The sheet is told before the base class runs, so its navigation is already updated when the
    // platform's own activation follows.
    if (auto* sheet = DYNAMIC_DOWNCAST(CDARAPropertySheet, GetParent()))
        sheet->OnActivatePage(this);
    return CPropertyPage::OnSetActive();
}

BOOL CDARAPropertyPage::OnApply()
{
    const BOOL result = CPropertyPage::OnApply();
    // The refresh is only posted, so the buttons repaint after this call has returned.
    if (auto* sheet = DYNAMIC_DOWNCAST(CDARAPropertySheet, GetParent()))
        sheet->RefreshOwnerDrawnButtons();
    return result;
}

BOOL CDARAPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    if (m_Impl.PreTranslateMessage(pMsg))
        return TRUE;
    return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CDARAPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_Impl.OnCommand(wParam, lParam))
        return TRUE;
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CDARAPropertyPage::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    m_Impl.OnActivate(nState, pWndOther);
    CPropertyPage::OnActivate(nState, pWndOther, bMinimized);
}

BOOL CDARAPropertyPage::OnNcActivate(BOOL bActive)
{
    m_Impl.OnNcActivate(bActive);
    return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, bActive, 0));
}

BOOL CDARAPropertyPage::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The platform fills the background when the style is off or the visual manager declines.
    if (!m_Impl.m_bVisualManagerStyle || !CDARAVisualManager::GetInstance()->OnFillDialog(pDC, this, client))
        CPropertyPage::OnEraseBkgnd(pDC);
    auto* sheet = DYNAMIC_DOWNCAST(CDARAPropertySheet, GetParent());
    if (sheet && sheet->GetHeaderHeight() > 0) {
        CRect header(client.left, client.top, client.right, client.top + sheet->GetHeaderHeight());
        const int look = sheet->GetLook();
        if (look == CDARAPropertySheet::LookNavigationBar || look == CDARAPropertySheet::LookTree ||
            look == CDARAPropertySheet::LookList) {
            // With a bar beside the pages, the header's right edge comes from the sheet's window,
            // less the dialog frame, instead of from the page.
            CRect sheetRect;
            sheet->GetWindowRect(&sheetRect);
            ScreenToClient(&sheetRect);
            header.right = sheetRect.right - ::GetSystemMetrics(SM_CXDLGFRAME);
        }
        sheet->OnDrawPageHeader(pDC, sheet->GetPageIndex(this), header);
    }
    return TRUE;
}

HBRUSH CDARAPropertyPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (m_Impl.m_bVisualManagerStyle) {
        // A null brush means the look has no colour for this control, so the platform chooses.
        if (HBRUSH brush = m_Impl.OnCtlColor(pDC, pWnd, nCtlColor))
            return brush;
    }
    return CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDARAPropertyPage::OnDestroy()
{
    m_Impl.OnDestroy();
    CPropertyPage::OnDestroy();
}

void CDARAPropertyPage::OnNcPaint()
{
    // In the visual manager's style a page has no border.
    if (!m_Impl.m_bVisualManagerStyle)
        Default();
}
