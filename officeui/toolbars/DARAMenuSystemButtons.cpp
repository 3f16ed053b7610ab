#include "officeui/toolbars/DARAMenuSystemButtons.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

IMPLEMENT_SERIAL(CDARAToolbarSystemMenuButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CDARAToolbarMenuButtonsButton, CDARAToolbarButton)

BOOL CDARAShowAllButton::s_bShowAllAfterDelay = TRUE;

CSize CDARAShowAllButton::CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL /*bHorz*/)
{
    return CSize(50, CDARAVisualManager::GetInstance()->GetShowAllMenuItemsHeight(pDC, sizeDefault));
}

void CDARAShowAllButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* /*pImages*/, BOOL /*bHorz*/,
                                BOOL /*bCustomizeMode*/, BOOL bHighlight, BOOL /*bDrawBorder*/, BOOL /*bGray*/)
{
    FillInterior(pDC, rect, bHighlight, FALSE);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    const BOOL pressed = (m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED) != 0;
    const int state = bHighlight ? 2 : pressed ? 1 : 0;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    look->OnDrawShowAllMenuItems(pDC, inner, state);
    if (pressed)
        look->OnDrawButtonBorder(pDC, this, inner, 1);
    else if (bHighlight)
        look->OnDrawButtonBorder(pDC, this, inner, 2);
}

BOOL CDARAShowAllButton::OnClick(CWnd* /*pWnd*/, BOOL /*bDelay*/)
{
    // Only a popup menu's bar holds the item; the popup menus that expand
    // are the menu chain's, which asks the item nothing more.
    return FALSE;
}

CDARAToolbarSystemMenuButton::CDARAToolbarSystemMenuButton(HMENU hSystemMenu, HICON hIcon)
    : m_hSysIcon(hIcon), m_hSystemMenu(hSystemMenu)
{
    m_bImage = FALSE;
}

void CDARAToolbarSystemMenuButton::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);  // nothing of its own: it is made anew for each child
}

void CDARAToolbarSystemMenuButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarButton::CopyFrom(src);
    if (const auto* other = DYNAMIC_DOWNCAST(CDARAToolbarSystemMenuButton, const_cast<CDARAToolbarButton*>(&src))) {
        m_hSysIcon = other->m_hSysIcon;
        m_hSystemMenu = other->m_hSystemMenu;
    }
}

CSize CDARAToolbarSystemMenuButton::CalculateSize(CDC* /*pDC*/, const CSize& sizeDefault, BOOL /*bHorz*/)
{
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), sizeDefault.cy);
}

void CDARAToolbarSystemMenuButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* /*pImages*/, BOOL, BOOL, BOOL,
                                          BOOL, BOOL)
{
    if (!m_hSysIcon)
        return;
    const int cx = (std::min)(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXMENUSIZE));
    const int cy = (std::min)(::GetSystemMetrics(SM_CYSMICON), ::GetSystemMetrics(SM_CYMENUSIZE));
    ::DrawIconEx(pDC->GetSafeHdc(), rect.left, rect.top + (rect.Height() - cy) / 2, m_hSysIcon, cx, cy, 0, nullptr,
                 DI_NORMAL);
}

void CDARAToolbarSystemMenuButton::OnDoubleClick(CWnd* pWnd)
{
    if (CDARAToolBar::s_bCustomizeMode || !pWnd)
        return;
    OnCancelMode();
    auto* frame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pWnd->GetTopLevelFrame());
    CWnd* child = frame ? frame->MDIGetActive() : nullptr;
    if (!child)
        return;
    HMENU menu = ::GetSystemMenu(child->GetSafeHwnd(), FALSE);
    if (menu && (::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & (MFS_GRAYED | MFS_DISABLED)))
        return;  // the child may not be closed
    child->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

void CDARAToolbarMenuButtonsButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarButton::CopyFrom(src);
    if (const auto* other = DYNAMIC_DOWNCAST(CDARAToolbarMenuButtonsButton, const_cast<CDARAToolbarButton*>(&src)))
        m_uiSystemCommand = other->m_uiSystemCommand;
}

CSize CDARAToolbarMenuButtonsButton::CalculateSize(CDC* /*pDC*/, const CSize& /*sizeDefault*/, BOOL /*bHorz*/)
{
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
}

void CDARAToolbarMenuButtonsButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* /*pImages*/, BOOL, BOOL,
                                           BOOL bHighlight, BOOL, BOOL)
{
    CDARAVisualManager::GetInstance()->OnDrawMenuSystemButton(pDC, rect, m_uiSystemCommand, m_nStyle, bHighlight);
}
