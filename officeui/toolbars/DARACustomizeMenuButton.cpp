// The add-or-remove-buttons list of a toolbar and its items.
#include "officeui/toolbars/DARACustomizeMenuButton.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARACommandText.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

IMPLEMENT_SERIAL(CDARACustomizeMenuButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

HWND CDARACustomizeMenuButton::s_hwndCustomizedToolbar = nullptr;
std::set<UINT> CDARACustomizeMenuButton::s_listedCommands;

namespace {

constexpr UINT kCustomizeMenuButtonResetText = 16300;
constexpr int kSeparatorHeight = 4;
// The style bit by which a look that marks hot checked items knows one.
constexpr UINT kMenuButtonMarkStyle = 0x800000;

// The width of the check column, as wide as the image column.
int CheckColumnWidth()
{
    return CDARAToolBar::GetMenuImageSize().cx + 2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin();
}

// A button without text is listed by the name the customization sheet's
// catalogue gives its command; without one the item falls back to the
// command's string when it is measured.
CString ListedText(const CString& strText, UINT uiCmd)
{
    if (!strText.IsEmpty() || uiCmd == 0 || uiCmd == static_cast<UINT>(-1))
        return strText;
    const CDARAToolbarCustomize* sheet = CDARAToolbarCustomize::GetCurrent();
    LPCTSTR name = sheet ? sheet->GetCommandName(uiCmd) : nullptr;
    return name ? CString(name) : strText;
}

}  // namespace

void CDARACustomizeMenuButton::SetCustomizedToolbar(CDARAToolBar* pToolBar)
{
    s_hwndCustomizedToolbar = pToolBar ? pToolBar->GetSafeHwnd() : nullptr;
}

CDARAToolBar* CDARACustomizeMenuButton::GetCustomizedToolbar()
{
    // By window, so that a toolbar destroyed meanwhile is not used.
    if (!s_hwndCustomizedToolbar || !::IsWindow(s_hwndCustomizedToolbar))
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(s_hwndCustomizedToolbar));
}

void CDARACustomizeMenuButton::SetItem(int iTarget, BOOL bIsToolbarButton, BOOL bSeparatorFollows)
{
    m_iTarget = iTarget;
    m_bIsToolbarButton = bIsToolbarButton;
    m_bSeparatorFollows = bSeparatorFollows;
    CDARAToolBar* toolbar = GetCustomizedToolbar();
    if (iTarget == kResetTarget || m_bSeparatorItem || !bIsToolbarButton) {
        m_bChecked = FALSE;
        // A toolbar the user made has no original buttons to go back to.
        if (iTarget == kResetTarget && toolbar && toolbar->IsUserDefined()) {
            m_bEnabled = FALSE;
            m_nStyle |= DARA_TBBS_DISABLED;
        }
        return;
    }
    CDARAToolbarButton* button = toolbar ? toolbar->GetButton(iTarget) : nullptr;
    m_bChecked = button && button->IsVisible();
}

void CDARACustomizeMenuButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarMenuButton::CopyFrom(src);
    const auto* other = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, const_cast<CDARAToolbarButton*>(&src));
    if (!other)
        return;
    m_iTarget = other->m_iTarget;
    m_bChecked = other->m_bChecked;
    m_bSeparatorItem = other->m_bSeparatorItem;
    m_bIsToolbarButton = other->m_bIsToolbarButton;
    m_bSeparatorFollows = other->m_bSeparatorFollows;
    m_bEnabled = other->m_bEnabled;
    m_bRowToggle = other->m_bRowToggle;
}

CSize CDARACustomizeMenuButton::CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (m_bSeparatorItem)
        return CSize(0, kSeparatorHeight);
    if (m_bRowToggle)
        return CDARAToolbarMenuButton::CalculateSize(pDC, sizeDefault, bHorz);
    const int tab = m_strText.Find(L'\t');
    if (tab >= 0)
        m_strText = m_strText.Left(tab);
    if (m_strText.IsEmpty() && m_nID != kNoCommand)
        m_strText = DARAGetCommandMenuText(m_nID);
    // The menu item's measure adds the command's keys to the text.
    const CSize base = CDARAToolbarMenuButton::CalculateSize(pDC, sizeDefault, bHorz);
    TEXTMETRICW metrics{};
    pDC->GetTextMetrics(&metrics);
    const int margin = CDARAVisualManager::GetInstance()->GetMenuImageMargin();
    const int width = m_strText.GetLength() * metrics.tmAveCharWidth + 2 * CDARAToolBar::GetMenuImageSize().cx +
                      3 * margin + 50;
    return CSize(width, base.cy + 2 + (m_bMenuMode ? 0 : margin));
}

BOOL CDARACustomizeMenuButton::DrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlight)
{
    if (!m_bChecked)
        return FALSE;
    rect.right -= 1;
    rect.bottom -= 1;
    rect.top += 1;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    // A look that keeps checked image columns plain draws only the mark;
    // the others get the face of a checked button, marked as hot when the
    // look marks hot checked items.
    if (!look->IsMenuImageAreaPlain()) {
        const UINT style = m_nStyle;
        const BOOL marked = bHighlight && look->m_bMenuButtonMark;
        m_nStyle |= DARA_TBBS_CHECKED;
        if (marked)
            m_nStyle |= kMenuButtonMarkStyle;
        FillInterior(pDC, rect, marked, TRUE);
        look->OnDrawMenuImageBorder(pDC, this, rect, 1);
        m_nStyle = style;
    }
    look->OnDrawMenuCheck(pDC, this, rect, bHighlight, FALSE);
    return TRUE;
}

void CDARACustomizeMenuButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                      BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    const int column = CheckColumnWidth();
    if (m_bSeparatorItem) {
        CRect line = rect;
        line.left += column + CDARAToolBar::GetMenuImageSize().cx;
        look->OnDrawSeparator(pDC, DYNAMIC_DOWNCAST(CDARABaseControlBar, GetParentWnd()), line, FALSE);
        return;
    }
    if (m_bRowToggle) {
        CDARAToolbarMenuButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                       bGrayDisabledButtons);
        return;
    }
    const BOOL disabled = !m_bEnabled || (m_nStyle & DARA_TBBS_DISABLED) != 0;
    const UINT savedStyle = m_nStyle;
    // First the check box column; the check box of a disabled item is drawn
    // disabled.
    if (disabled)
        m_nStyle |= DARA_TBBS_DISABLED;
    DrawCheckBox(pDC, CRect(rect.left, rect.top, rect.left + column, rect.bottom), bHighlight && m_bChecked);
    // Then the item as a menu item right of the check column; its own check
    // mark is the column's, and the reset item shows no image.
    const int savedImage = m_iImage;
    const BOOL savedShowImage = m_bImage;
    m_nStyle &= ~DARA_TBBS_CHECKED;
    if (m_iTarget == kResetTarget || disabled || !m_bImage)
        m_iImage = -1;
    CRect item = rect;
    item.left += column;
    DrawMenuItem(pDC, item, pImages, bCustomizeMode, bHighlight, bGrayDisabledButtons);
    m_iImage = savedImage;
    m_bImage = savedShowImage;
    m_nStyle = savedStyle;
}

void CDARACustomizeMenuButton::CloseMenu()
{
    if (auto* bar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd()))
        bar->InvokeCommand(0, nullptr);  // closes the chain; this item goes with it
}

BOOL CDARACustomizeMenuButton::OnClickMenuItem()
{
    if (m_bSeparatorItem || !m_bEnabled || (m_nStyle & DARA_TBBS_DISABLED))
        return TRUE;
    auto* menuBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd());
    // The clicked item is the list's highlighted one.
    if (menuBar)
        menuBar->HighlightItem(menuBar->ButtonToIndex(this));
    CDARAToolBar* toolbar = GetCustomizedToolbar();
    if (!toolbar) {
        CloseMenu();
        return TRUE;
    }
    if (m_bRowToggle) {
        // The toolbar whose customize button opened the menu, even when
        // another toolbar's list was looked at meanwhile.
        if (CDARAToolBar* owner = menuBar ? menuBar->GetChainToolBar() : nullptr)
            toolbar = owner;
        if (toolbar->IsPairOnOneRow())
            toolbar->SplitPairRow();
        else
            toolbar->MoveToPairedRow();
        if (CFrameWnd* frame = toolbar->GetParentFrame())
            frame->RecalcLayout();
        CloseMenu();
        return TRUE;
    }
    if (m_iTarget == kResetTarget) {
        toolbar->PostMessage(VIVOVADODE_RESETRPROMPT);
        CloseMenu();
        return TRUE;
    }
    if (!m_bIsToolbarButton) {
        if (PutBackOriginal(*toolbar))
            RelayoutToolbar(*toolbar);
        return TRUE;
    }
    CDARAToolbarButton* button = toolbar->GetButton(m_iTarget);
    if (!button || button == toolbar->GetCustomizeButton())
        return TRUE;
    const BOOL show = !button->IsVisible();
    button->SetVisible(show);
    m_bChecked = show;
    // A separator right after the button comes and goes with it.
    if (CDARAToolbarButton* next = toolbar->GetButton(m_iTarget + 1); next && next->IsSeparator())
        next->SetVisible(show);
    RelayoutToolbar(*toolbar);
    return TRUE;
}

BOOL CDARACustomizeMenuButton::PutBackOriginal(CDARAToolBar& toolbar)
{
    const CDARAToolbarButton* original = nullptr;
    for (POSITION pos = toolbar.GetOriginalButtons().GetHeadPosition(); pos && !original;) {
        const auto* candidate = static_cast<const CDARAToolbarButton*>(toolbar.GetOriginalButtons().GetNext(pos));
        if (!candidate->IsSeparator() && candidate->m_nID == m_nID)
            original = candidate;
    }
    if (!original)
        return FALSE;
    int index = toolbar.InsertButton(*original, m_iTarget);
    if (index < 0)
        index = toolbar.InsertButton(*original);
    if (index < 0)
        return FALSE;
    CDARAToolbarButton* inserted = toolbar.GetButton(index);
    if (inserted->GetImage() < 0)
        inserted->SetImage(CDARAToolBar::GetDefaultImage(inserted->m_nID));
    inserted->SetVisible(TRUE);
    // The buttons from the new one on moved one place further.
    if (auto* menuBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd())) {
        for (int i = 0; i < menuBar->GetCount(); ++i) {
            auto* item = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, menuBar->GetButton(i));
            if (item && item != this && item->m_bIsToolbarButton && item->m_iTarget != kResetTarget &&
                item->m_iTarget >= index)
                ++item->m_iTarget;
        }
    }
    m_iTarget = index;
    m_bIsToolbarButton = TRUE;
    m_bChecked = TRUE;
    return TRUE;
}

void CDARACustomizeMenuButton::RelayoutToolbar(CDARAToolBar& toolbar)
{
    auto* menuBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd());
    CDARAPopupMenu* top = menuBar ? menuBar->GetParentPopupMenu() : nullptr;
    while (top && top->GetParentPopupMenu())
        top = top->GetParentPopupMenu();
    // The menus stay out of the way while the bars and the frame move.
    const BOOL shown = top && top->GetSafeHwnd();
    if (shown)
        top->ShowWindow(SW_HIDE);
    // The toolbar takes its new size, its dock row and the frame with it.
    toolbar.AdjustLayout();
    toolbar.RecalcFixedSize(TRUE);
    if (CWnd* parent = toolbar.GetParent())
        parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    toolbar.AdjustLocations();
    if (menuBar && menuBar->GetSafeHwnd())
        menuBar->Invalidate();
    if (shown && top->GetSafeHwnd()) {
        top->ShowWindow(SW_SHOWNOACTIVATE);
        // The shadows of the chain take again what lies under the menu.
        CRect area;
        top->GetWindowRect(&area);
        if (menuBar && menuBar->GetSafeHwnd())
            CDARAPopupMenu::UpdateChainShadows(menuBar->GetParentPopupMenu(), &area);
    }
}

int CDARACustomizeMenuButton::InsertListItem(CDARAPopupMenu& popup, UINT uiCmd, int iImage, const CString& strText,
                                             int iTarget, BOOL bChecked, BOOL bSeparator, int iInsertAt)
{
    const BOOL noCommand = uiCmd == 0 || uiCmd == static_cast<UINT>(-1);
    CDARACustomizeMenuButton item(noCommand ? kNoCommand : uiCmd, nullptr, iImage, ListedText(strText, uiCmd));
    item.m_bSeparatorItem = bSeparator;
    item.m_bImage = iImage >= 0;
    item.SetItem(iTarget, bChecked, FALSE);
    return popup.InsertItem(item, iInsertAt);
}

void CDARACustomizeMenuButton::FillAddRemoveList(CDARAToolBar& toolbar, CDARAPopupMenu& popup)
{
    SetCustomizedToolbar(&toolbar);
    s_listedCommands.clear();
    int added = 0;
    for (int i = 0; i < toolbar.GetCount(); ++i) {
        CDARAToolbarButton* button = toolbar.GetButton(i);
        if (button == toolbar.GetCustomizeButton())
            continue;
        const UINT id = button->m_nID;
        InsertListItem(popup, id, button->GetImage(), button->m_strText, i, TRUE, button->IsSeparator());
        s_listedCommands.insert(id);
        ++added;
    }
    int index = 0;
    for (POSITION pos = toolbar.GetOriginalButtons().GetHeadPosition(); pos; ++index) {
        const auto* original = static_cast<const CDARAToolbarButton*>(toolbar.GetOriginalButtons().GetNext(pos));
        if (original->IsSeparator() || s_listedCommands.count(original->m_nID))
            continue;
        const int image = CDARAToolBar::GetDefaultImage(original->m_nID);
        InsertListItem(popup, original->m_nID, image, original->m_strText, index, FALSE);
        s_listedCommands.insert(original->m_nID);
        ++added;
    }
    if (added > 0)
        popup.InsertSeparator();
    CDARACustomizeMenuButton reset(kNoCommand, nullptr, -1, CDARAToolbarCustomize::LoadLibraryString(kCustomizeMenuButtonResetText));
    reset.SetItem(kResetTarget, TRUE, FALSE);
    popup.InsertItem(reset);
}
