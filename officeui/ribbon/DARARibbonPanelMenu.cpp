#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include "officeui/docking/DARADockingMessages.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonEdit.h"
#include "officeui/ribbon/DARARibbonGallery.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDARARibbonPanelMenuBar, CDARAPopupMenuBar)
IMPLEMENT_DYNAMIC(CDARARibbonPanelMenu, CDARAPopupMenu)

BEGIN_MESSAGE_MAP(CDARARibbonPanelMenuBar, CDARAPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiUpdateToolTips, OnUpdateToolTips)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDARARibbonPanelMenu, CDARAPopupMenu)
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDARARibbonPanelMenu* CDARARibbonPanelMenu::s_pActive = nullptr;

// ---- the bar ----

CDARARibbonPanelMenuBar::CDARARibbonPanelMenuBar()
{
    m_bNoGutter = TRUE;
}

CDARARibbonPanelMenuBar::~CDARARibbonPanelMenuBar()
{
    // The ribbon's key tips of a copy go before the copy, the focus staying
    // where it is.
    CDARARibbonBar* ribbon = GetRibbonBar();
    const BOOL live = ribbon && ::IsWindow(ribbon->GetSafeHwnd());
    if (m_pPanel) {
        if (live && ribbon->m_pKeyboardNavLevelCurrent == m_pPanel.get())
            ribbon->DeactivateKeyboardFocus(FALSE);
        m_pPanel.reset();
    }
    if (m_pCategory) {
        if (live && ribbon->m_pKeyboardNavLevelCurrent == m_pCategory)
            ribbon->DeactivateKeyboardFocus(FALSE);
        delete m_pCategory;
        m_pCategory = nullptr;
        // The tab the category dropped from shows idle again, at once.
        CDARARibbonCategory* active = live ? ribbon->GetActiveCategory() : nullptr;
        if (active && !(ribbon->m_bQuickAccessToolbarOnTop && ribbon->m_bReplaceFrameCaption)) {
            CDARARibbonTab& tab = active->GetTab();
            tab.m_bIsHighlighted = tab.m_bIsDroppedDown = FALSE;
            CRect area(tab.m_rect.left, tab.m_rect.top, tab.m_rect.right, ribbon->GetQuickAccessToolbar().m_rect.bottom);
            area.InflateRect(1, 1);
            ribbon->RedrawWindow(&area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    if (m_bKeyTipsShown) {
        CWnd* active = CDARAFrameImpl::GetActivePopupMenu();
        if (active && active->GetSafeHwnd() && active->IsWindowVisible())
            CDARAPopupMenu::UpdateAllShadows();
    }
}

void CDARARibbonPanelMenuBar::SetPanel(CDARARibbonPanel& source)
{
    m_pPanelOrigin = &source;
    // A copy of the panel's own class: the main panel lays itself out and
    // draws as one in the application menu.
    CObject* made = source.GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CDARARibbonPanel*>(made);
    if (!copy) {
        delete made;
        copy = new CDARARibbonPanel;
    }
    m_pPanel.reset(copy);
    m_pPanel->CopyFrom(source);
    m_pPanel->m_pParentMenuBar = this;
    m_bIsMenuFromElements = FALSE;
    for (int i = 0; i < m_pPanel->GetCount(); ++i)
        m_pPanel->GetElement(i)->SetParentMenu(this);
    m_pPanel->m_btnLaunch.SetParentMenu(this);
    if (CDARARibbonCategory* category = source.GetParentCategory())
        m_pRibbonBar = category->GetParentRibbonBar();
}

void CDARARibbonPanelMenuBar::SetElements(const CDARARibbonElementArray& arElements)
{
    CDARARibbonBar* ribbon = nullptr;
    for (INT_PTR i = 0; !ribbon && i < arElements.GetSize(); ++i)
        ribbon = arElements[i]->GetTopLevelRibbonBar();
    AddButtons(ribbon, arElements, TRUE);
}

void CDARARibbonPanelMenuBar::AddButtons(CDARARibbonBar* pRibbonBar, const CDARARibbonElementArray& arElements,
                                         BOOL bFloatyMode)
{
    m_pPanelOrigin = nullptr;
    m_bIsMenuFromElements = TRUE;
    m_pRibbonBar = pRibbonBar;
    m_pPanel = std::make_unique<CDARARibbonPanel>();
    m_pPanel->m_bFloatyMode = bFloatyMode;
    m_pPanel->m_pParentMenuBar = this;
    m_pPanel->m_nXMargin = m_pPanel->m_nYMargin = 2;
    for (INT_PTR i = 0; i < arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = arElements[i];
        auto* copy = static_cast<CDARABaseRibbonElement*>(element->GetRuntimeClass()->CreateObject());
        if (!copy)
            continue;
        copy->CopyFrom(*element);
        copy->SetOriginal(element);
        // Every copy starts compact: a menu's layout grows each item back a
        // step (to its image and label), a gallery's items keep their small
        // look. An element that never leaves its large size stays large
        // outside a floaty: grown back from compact it would take a small
        // row and draw its large image over the rows below it.
        copy->m_bCompactMode = bFloatyMode || !copy->IsAlwaysLarge();
        copy->SetParentMenu(this);
        if (!m_pPanel->Add(copy))
            delete copy;
    }
}

void CDARARibbonPanelMenuBar::SetCategory(CDARARibbonCategory& category, CSize size)
{
    m_pPanelOrigin = nullptr;
    m_pPanel.reset();
    delete m_pCategory;
    // A copy of the category's own class: the ribbon keeps its category in
    // its own place while the popup shows this one.
    CObject* made = category.GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CDARARibbonCategory*>(made);
    if (!copy) {
        delete made;
        copy = new CDARARibbonCategory;
    }
    copy->CopyFrom(category);
    m_pCategory = copy;
    copy->m_pParentMenuBar = this;
    for (int p = 0; p < copy->GetPanelCount(); ++p) {
        CDARARibbonPanel* panel = copy->GetPanel(p);
        panel->m_pParentMenuBar = this;
        panel->GetDefaultButton().SetParentMenu(this);
        panel->GetLaunchButton().SetParentMenu(this);
        for (int i = 0; i < panel->GetCount(); ++i)
            panel->GetElement(i)->SetParentMenu(this);
    }
    m_sizeCategory = size;
    m_pRibbonBar = category.GetParentRibbonBar();
}

CDARARibbonBar* CDARARibbonPanelMenuBar::GetRibbonBar() const
{
    if (m_pRibbonBar)
        return m_pRibbonBar;
    CDARARibbonCategory* category = m_pPanelOrigin ? m_pPanelOrigin->GetParentCategory() : nullptr;
    return category ? category->GetParentRibbonBar() : nullptr;
}

CDARARibbonPanelMenu* CDARARibbonPanelMenuBar::GetPopup() const
{
    return GetSafeHwnd() ? DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, GetParent()) : nullptr;
}

CDARABaseRibbonElement* CDARARibbonPanelMenuBar::GetParentRibbonElement() const
{
    CDARARibbonPanelMenu* popup = GetPopup();
    return popup ? popup->GetParentRibbonElement() : nullptr;
}

void CDARARibbonPanelMenuBar::SetPreferredSize(CSize size)
{
    // A gallery's popup is never narrower than its menu items and one
    // icon need; the scroll bar beside the icons is not counted.
    if (m_pPanel && m_pPanel->m_pPaletteButton)
        m_sizePreferred = CSize(std::max(size.cx, m_pPanel->GetPaletteMenuSize().cx -
                                                      (::GetSystemMetrics(SM_CXVSCROLL) + 2)),
                                size.cy);
    else
        m_sizePreferred = CSize(std::max(size.cx, 0L), size.cy);
}

CSize CDARARibbonPanelMenuBar::CalcSize(BOOL)
{
    if (m_pCategory)
        return m_sizeCategory;
    if (!m_pPanel)
        return CSize(10, 10);
    m_pPanel->m_bIsQATPopup = m_bIsQATPopup;
    CDARARibbonBar* bar = GetRibbonBar();
    CWnd* measure = bar && bar->GetSafeHwnd() ? static_cast<CWnd*>(bar) : CWnd::GetDesktopWindow();
    CClientDC dc(measure);
    CFont* old = dc.SelectObject(bar ? bar->GetRibbonFont() : &DARAGlobals().m_fontRegular);
    CSize result;
    m_bCutToPreferredHeight = FALSE;
    if (m_bIsItemsMenu) {
        m_pPanel->m_bMenuMode = TRUE;
        m_pPanel->m_bIsDefaultMenuLook = m_bDefaultMenuLook;
        m_pPanel->Reposition(&dc, CRect(0, 0, m_sizePreferred.cx, m_sizePreferred.cy));
        const CSize natural = m_pPanel->m_rect.Size();
        if (m_sizePreferred == CSize(0, 0)) {
            result = natural;
        } else {
            result.cx = std::max(natural.cx, m_sizePreferred.cx);
            // A gallery grows to what it shows; other items keep the
            // preferred height and scroll.
            if (m_sizePreferred.cy <= 0)
                result.cy = natural.cy;
            else if (m_pPanel->m_pPaletteButton)
                result.cy = std::max(natural.cy, m_sizePreferred.cy);
            else
                result.cy = m_sizePreferred.cy;
            m_bCutToPreferredHeight = result.cy < natural.cy;
        }
        // The stack takes the final width, so that every row is as wide.
        m_pPanel->Reposition(&dc, CRect(0, 0, result.cx, result.cy));
        m_pPanel->OnAfterChangeRect(&dc);
    } else {
        result = CalcPanelSize(&dc);
    }
    dc.SelectObject(old);
    return result;
}

CSize CDARARibbonPanelMenuBar::CalcPanelSize(CDC* pDC)
{
    CDARARibbonPanel& panel = *m_pPanel;
    if (m_bIsMenuFromElements && panel.m_arWidths.GetSize() == 0) {
        AfxLockTempMaps();
        panel.RecalcWidths(pDC, 32767);
        AfxUnlockTempMaps();
    }
    const INT_PTR stages = panel.m_arWidths.GetSize();
    if (stages == 0)
        return CSize(10, 10);
    CDARARibbonBar* bar = GetRibbonBar();
    int height = bar ? bar->m_nCategoryHeight : 0;
    if (height <= 0)
        height = panel.GetHeight(pDC) + panel.GetCaptionSize(pDC).cy;
    CRect layout;
    int stage = 0;
    if (panel.m_bAlignByColumn && !panel.m_bFloatyMode && !panel.IsMenuSizeFixed()) {
        layout = CRect(0, 0, 32767, height - 2 * panel.m_nYMargin);
    } else if (m_bIsQATPopup) {
        layout = CRect(0, 0, panel.m_arWidths[0] + 2 * panel.m_nXMargin, 32767);
    } else if (panel.m_bFloatyMode) {
        stage = stages >= 3 && !m_bUseSecondWidth ? 1 : 0;
        layout = CRect(0, 0, panel.m_arWidths[stage] + 4 * panel.m_nXMargin, 32767);
    } else {
        layout = CRect(0, 0, panel.m_arWidths[0] + 4 * panel.m_nXMargin, height - 2 * panel.m_nYMargin);
    }
    panel.m_nCurrWidthIndex = stage;
    panel.m_bForceCollapse = FALSE;
    panel.Reposition(pDC, layout);
    panel.OnAfterChangeRect(pDC);
    if (!m_bIsMenuFromElements || m_bIsQATPopup)
        return panel.m_rect.Size();
    // The bounding box of what was placed, with the margins round it.
    CRect bounds;
    for (int i = 0; i < panel.GetCount(); ++i) {
        const CRect& r = panel.GetElement(i)->m_rect;
        if (!r.IsRectEmpty())
            bounds.UnionRect(bounds, r);
    }
    return CSize(bounds.Width() + 2 * panel.m_nXMargin, bounds.Height() + 2 * panel.m_nYMargin);
}

void CDARARibbonPanelMenuBar::AdjustLocations()
{
    if (!GetSafeHwnd())
        return;
    // While the popup moves or sizes its window the elements stay where
    // they are; the popup lays the bar out once its window is in place.
    CDARARibbonPanelMenu* popup = GetPopup();
    if (popup && popup->m_bLayoutLocked)
        return;
    CDARARibbonBar* bar = GetRibbonBar();
    if (m_pCategory) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(bar ? bar->GetRibbonFont() : &DARAGlobals().m_fontRegular);
        GetClientRect(&m_pCategory->m_rect);
        m_pCategory->RecalcLayout(&dc);
        dc.SelectObject(old);
        return;
    }
    if (!m_pPanel)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(bar ? bar->GetRibbonFont() : &DARAGlobals().m_fontRegular);
    m_pPanel->m_nScrollOffset = GetOffset();
    // The user is dragging the popup's size: a gallery keeps its lower items
    // at the bottom and scrolls its icons in what is left.
    m_pPanel->m_bSizeIsLocked = m_bResizeTracking;
    // A gallery of a size it chose grows by its scroll bar: the icons get
    // the client area less the bar, which then fits inside.
    CRect layout = client;
    if (m_pPanel->m_pPaletteButton && !m_pPanel->m_bSizeIsLocked)
        layout.right = std::max(layout.left, layout.right - ::GetSystemMetrics(SM_CXVSCROLL));
    m_pPanel->Reposition(&dc, layout);
    m_pPanel->OnAfterChangeRect(&dc);
    // Key tips shown for this panel follow its elements.
    if (bar && bar->GetSafeHwnd() && bar->m_pKeyboardNavLevelCurrent == m_pPanel.get())
        bar->UpdateKeyTips(TRUE);
    m_pPanel->m_bSizeIsLocked = FALSE;
    dc.SelectObject(old);
}

int CDARARibbonPanelMenuBar::GetRowHeight() const
{
    // A menu scrolls by its items; the first one gives the step.
    if (m_pPanel && m_pPanel->GetCount() > 0) {
        const CRect& first = m_pPanel->GetElement(0)->m_rect;
        if (first.Height() > 0)
            return first.Height();
    }
    return 1;
}

void CDARARibbonPanelMenuBar::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CDARABufferedDC buffered(pDC, client);
    CDC* draw = buffered.GetDrawDC();
    CRect around = client;
    around.InflateRect(3, 3);
    // A panel copied from the ribbon knows its category (a list of element
    // copies has none): the look tells this popup from the ribbon by the
    // category's menu bar while it draws.
    CDARARibbonCategory* category = m_pCategory;
    if (!category && m_pPanel)
        category = m_pPanel->GetParentCategory();
    if (m_pCategory) {
        CDARAVisualManager::GetInstance()->OnDrawRibbonCategory(draw, m_pCategory, around);
    } else if (category) {
        CDARARibbonPanelMenuBar* previous = category->m_pParentMenuBar;
        category->m_pParentMenuBar = this;
        CDARAVisualManager::GetInstance()->OnDrawRibbonCategory(draw, category, around);
        category->m_pParentMenuBar = previous;
    } else if (m_pPanel && m_pPanel->m_bIsQATPopup) {
        CDARAVisualManager::GetInstance()->OnFillRibbonQATPopup(draw, this, client);
    } else {
        CDARAVisualManager::GetInstance()->OnFillBarBackground(draw, this, client, client, FALSE);
    }
    draw->SetBkMode(TRANSPARENT);
    CDARARibbonBar* bar = GetRibbonBar();
    CFont* old = draw->SelectObject(bar ? bar->GetRibbonFont() : &DARAGlobals().m_fontRegular);
    if (m_pCategory)
        m_pCategory->OnDraw(draw);
    else if (m_pPanel)
        m_pPanel->OnDraw(draw);
    draw->SelectObject(old);
}

CDARARibbonButton* CDARARibbonPanelMenuBar::GetDroppedDown() const
{
    CDARABaseRibbonElement* dropped = m_pCategory ? m_pCategory->GetDroppedDown()
                                                  : (m_pPanel ? m_pPanel->GetDroppedDown() : nullptr);
    return dropped ? DYNAMIC_DOWNCAST(CDARARibbonButton, dropped) : nullptr;
}

CDARABaseRibbonElement* CDARARibbonPanelMenuBar::GetFocused() const
{
    if (m_pCategory)
        return m_pCategory->GetFocused();
    return m_pPanel ? m_pPanel->GetFocused() : nullptr;
}

CDARABaseRibbonElement* CDARARibbonPanelMenuBar::HitTest(CPoint point, BOOL bCheckPanelCaption) const
{
    if (m_pCategory)
        return m_pCategory->HitTest(point, bCheckPanelCaption);
    return m_pPanel ? m_pPanel->HitTest(point, bCheckPanelCaption) : nullptr;
}

int CDARARibbonPanelMenuBar::HitTestIndex(CPoint point) const
{
    if (m_pCategory)
        return m_pCategory->HitTestEx(point);
    return m_pPanel ? m_pPanel->HitTestEx(point) : -1;
}

CDARABaseRibbonElement* CDARARibbonPanelMenuBar::FindByOrigin(CDARABaseRibbonElement* pOriginal) const
{
    for (int i = 0; m_pPanel && i < m_pPanel->GetCount(); ++i)
        if (CDARABaseRibbonElement* found = m_pPanel->GetElement(i)->FindByOriginal(pOriginal))
            return found;
    return nullptr;
}

BOOL CDARARibbonPanelMenuBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && OnKey(VK_TAB))
        return TRUE;
    if (pMsg->message == WM_LBUTTONDOWN) {
        if (CDARARibbonEditCtrl* edit = CDARARibbonEditCtrl::GetFocusedEdit()) {
            CPoint point = pMsg->pt;
            ScreenToClient(&point);
            edit->GetOwnerEdit().ProcessClickOutside(point);
        }
    }
    return CDARAToolBar::PreTranslateMessage(pMsg);
}

BOOL CDARARibbonPanelMenuBar::OnKey(UINT nChar)
{
    if ((nChar == VK_F10 && ::GetKeyState(VK_SHIFT) < 0) || nChar == VK_APPS) {
        OnContextMenu(this, CPoint(-1, -1));
        return TRUE;
    }
    // While the ribbon shows key tips a typed key may name one. Only then:
    // the ribbon hands keys it does not take to the open popup, which must
    // not come back here with the same key.
    static BOOL s_bAskingRibbon = FALSE;
    CDARARibbonBar* ribbon = GetRibbonBar();
    if (ribbon && ribbon->GetSafeHwnd() && ribbon->GetKeyboardNavLevel() >= 0 && !s_bAskingRibbon) {
        s_bAskingRibbon = TRUE;
        const BOOL taken = ribbon->ProcessKey(nChar);
        s_bAskingRibbon = FALSE;
        if (taken)
            return TRUE;
    }
    if (!m_pPanel && !m_pCategory)
        return FALSE;
    // A menu the key opens shows at once, not unfolding.
    const int animation = CDARAPopupMenu::GetAnimationType();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    const BOOL inKey = m_bInKey;
    m_bInKey = TRUE;
    const HWND self = m_hWnd;
    const BOOL used = m_pPanel ? m_pPanel->OnKey(nChar) : OnCategoryKey(nChar);
    if (::IsWindow(self))
        m_bInKey = inKey;
    CDARAPopupMenu::SetAnimationType(animation);
    return used;
}

BOOL CDARARibbonPanelMenuBar::OnCategoryKey(UINT nChar)
{
    // The element that has the keys first (an edit box), then the category.
    CDARABaseRibbonElement* focused = m_pCategory->GetFocused();
    if (focused && focused->OnProcessKey(nChar))
        return TRUE;
    return m_pCategory->OnKey(nChar);
}

BOOL CDARARibbonPanelMenuBar::IsRibbonPanelInRegularMode() const
{
    return !m_bIsItemsMenu && !(m_pPanel && m_pPanel->IsMainPanel());
}

void CDARARibbonPanelMenuBar::NotifyHighlight(BOOL bHighlight)
{
    if (CDARARibbonPanelMenu* popup = GetPopup())
        popup->OnChangePanelHighlight(bHighlight);
}

void CDARARibbonPanelMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const HWND self = m_hWnd;
    OnLButtonDown(nFlags, point);
    if (!::IsWindow(self) || !m_pPanel)
        return;
    // On a panel the second click closes what the first one opened.
    if (IsRibbonPanelInRegularMode())
        if (CDARABaseRibbonElement* dropped = m_pPanel->GetDroppedDown())
            dropped->ClosePopupMenu();
    if (!::IsWindow(self))
        return;
    if (CDARABaseRibbonElement* hit = m_pPanel->HitTest(point))
        hit->OnLButtonDblClk(point);
}

void CDARARibbonPanelMenuBar::OnClickButton(CDARARibbonButton* pButton, CPoint)
{
    // The clicked item shows idle at once, before its command runs: a popup
    // that stays open (a floaty) must not keep it drawn pressed.
    if (pButton) {
        pButton->m_bIsPressed = FALSE;
        pButton->m_bIsHighlighted = FALSE;
        if (GetSafeHwnd())
            RedrawWindow(pButton->GetRect(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // The popups go first: the command may change the ribbon under them.
    CDARARibbonPanelMenu* popup = GetPopup();
    // A gallery's own menu items (a colour chooser's entries) come first.
    if (CDARARibbonPaletteButton* palette = m_pPanel ? m_pPanel->m_pPaletteButton : nullptr)
        if (pButton && pButton != palette && pButton->m_pOriginal != palette && !pButton->IsPaletteIcon() &&
            palette->OnClickPaletteSubItem(pButton, this))
            return;
    // Asking a gallery for its ID would use up the palette ID its command
    // is about to go out with.
    auto* gallery = pButton ? DYNAMIC_DOWNCAST(CDARARibbonPaletteButton, pButton) : nullptr;
    const UINT id = pButton ? (gallery ? gallery->GetPendingID() : pButton->GetID()) : 0;
    const BOOL hasCommand = pButton && DARAIsRibbonCommand(id);
    CDARABaseRibbonElement* root = pButton ? (pButton->m_pOriginal ? pButton->m_pOriginal : pButton) : nullptr;
    // A button the popup made for itself (a recent file) is deleted with
    // it: its command is posted now and still arrives after the close.
    if (popup && hasCommand && root == pButton && id != kWindowsListItemID) {
        pButton->NotifyCommand(TRUE);
        root = nullptr;
    }
    if (popup) {
        popup->OnCommandClicked();
        if (popup->ClosesOnCommand()) {
            // A command takes the popups it was chosen through with it (the
            // mark goes up the chain as each closes); an item without one
            // closes only its own.
            popup->m_bForceClose = hasCommand;
            popup->CloseMenu();
        }
    }
    if (!hasCommand || !root)
        return;
    root->NotifyCommand(TRUE);
}

void CDARARibbonPanelMenuBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // The popup menu's own tracking first (a move over a menu bar goes to it).
    // (Not for the move that says the pointer has gone.)
    const HWND self = m_hWnd;
    if (point != CPoint(-1, -1))
        CDARAPopupMenuBar::OnMouseMove(nFlags, point);
    if (!::IsWindow(self))
        return;
    if (DARAGlobals().m_bAccessibilitySupport && m_pPanel) {
        // Announced once the pointer rests, not at every element it crosses.
        const int index = HitTestIndex(point);
        if (index != m_nAccIndex) {
            m_nAccIndex = index;
            SetTimer(kAccessibilityTimer, 500, nullptr);
        }
    }
    // An element's open menu keeps the panel as it is until it closes.
    if ((m_pPanel && !m_pPanel->m_bMenuMode && m_pPanel->GetDroppedDown()) ||
        (m_pCategory && m_pCategory->GetDroppedDown()))
        return;
    const BOOL left = point == CPoint(-1, -1);  // the pointer has gone (see OnMouseLeave)
    if (!left && m_ptStartCursor != CPoint(-1, -1)) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (std::abs(screen.x - m_ptStartCursor.x) < 10 && std::abs(screen.y - m_ptStartCursor.y) < 10)
            return;
        m_ptStartCursor = CPoint(-1, -1);
    }
    if (left) {
        m_bTracked = FALSE;
    } else if (!m_bTracked) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        m_bTracked = ::TrackMouseEvent(&track);
    }
    // A press that was let go elsewhere leaves nothing pressed.
    if (m_pPanel && !(nFlags & MK_LBUTTON))
        if (CDARABaseRibbonElement* pressed = m_pPanel->GetPressed()) {
            pressed->m_bIsPressed = FALSE;
            pressed->Redraw();
        }
    if (m_pCategory) {
        m_pCategory->OnMouseMove(point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    const BOOL inside = client.PtInRect(point);
    if (m_pPanel) {
        const BOOL wasHighlighted = m_pPanel->IsHighlighted();
        m_pPanel->Highlight(inside, point);
        if (!::IsWindow(self))
            return;
        // The pointer came onto the panel: the whole popup shows it.
        if (!wasHighlighted && ::IsWindow(self))
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    if (!::IsWindow(self))
        return;
    if (!inside && !left)
        ForwardMoveToParent(point);
}

LRESULT CDARARibbonPanelMenuBar::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTracked = FALSE;
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(CursorPoint()))
        return 0;  // over a child of the bar: still inside
    const HWND self = m_hWnd;
    OnMouseMove(0, CPoint(-1, -1));
    if (!::IsWindow(self))
        return 0;
    if (m_pPanel)
        m_pPanel->Highlight(FALSE, CPoint(-1, -1));
    m_bTracked = FALSE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 0;
}

BOOL CDARARibbonPanelMenuBar::OnSetAccData(long lVal)
{
    CPoint point = CDARAWnd::UnpackAccChild(lVal);
    ScreenToClient(&point);
    m_AccData.Clear();
    CDARABaseRibbonElement* element = m_pPanel ? m_pPanel->HitTest(point) : nullptr;
    return element ? element->SetACCData(this, m_AccData) : FALSE;
}

void CDARARibbonPanelMenuBar::AnnounceElementUnderCursor()
{
    if (!m_pPanel)
        return;
    const CPoint cursor = CursorPoint();
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(cursor))
        return;
    const int index = HitTestIndex(cursor);
    if (index < 0)
        return;
    m_AccData.Clear();
    m_pPanel->GetElement(index)->SetACCData(this, m_AccData);
    DARAGlobals().NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, index + 1);
}

void CDARARibbonPanelMenuBar::OnLButtonDown(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        if (TrackResizeAt(point))
            return;
        // A click anywhere else ends the popup, unless it is locked open.
        CDARARibbonPanelMenu* popup = GetPopup();
        if (!popup || popup->IsLockedOpen())
            return;
        CPoint screen = point;
        ClientToScreen(&screen);
        if (!PassDoubleClickToTab(screen))
            popup->CloseMenu();
        return;
    }
    const HWND self = m_hWnd;
    // A press ends the sub-menu an element has open, and counts as a move.
    if (m_pPanel)
        if (CDARABaseRibbonElement* dropped = m_pPanel->GetDroppedDown()) {
            dropped->ClosePopupMenu();
            if (!::IsWindow(self))
                return;
        }
    OnMouseMove(MK_LBUTTON, point);
    if (!::IsWindow(self))
        return;
    CDARABaseRibbonElement* pressed = nullptr;
    if (m_pCategory) {
        pressed = m_pCategory->OnLButtonDown(point);
    } else if (m_pPanel) {
        m_pPanel->Highlight(TRUE, point);
        pressed = m_pPanel->MouseButtonDown(point);
    }
    if (!::IsWindow(self))
        return;
    // An element that repeats while held (a scroll arrow, a zoom step, the
    // scroll buttons of a minimised ribbon's page).
    int delay = 100;
    if (pressed && pressed->IsAutoRepeatMode(delay)) {
        m_bAutoRepeat = TRUE;
        m_pPressed = pressed;
        m_rectAutoRepeat = pressed->m_rect;
        SetTimer(kAutoRepeatTimer, static_cast<UINT>(std::max(1, delay)), nullptr);
    }
}

void CDARARibbonPanelMenuBar::OnLButtonUp(UINT, CPoint point)
{
    StopAutoRepeat();
    HWND self = m_hWnd;
    if (m_pCategory)
        m_pCategory->OnLButtonUp(point);
    else if (m_pPanel)
        m_pPanel->MouseButtonUp(point);
    if (!::IsWindow(self))
        return;
    // The pointer may rest elsewhere than where the button came up: what
    // lies under it now is lit.
    OnMouseMove(0, CursorPoint());
    // The click may have closed the popup and with it this window, or
    // opened another popup that holds the mouse now.
    CDARARibbonPanelMenu* popup = ::IsWindow(self) ? GetPopup() : nullptr;
    if (popup && popup == CDARARibbonPanelMenu::GetActive() && popup->CapturesMouse() && ::GetCapture() != self)
        SetCapture();
}

BOOL CDARARibbonPanelMenuBar::PassDoubleClickToTab(CPoint ptScreen)
{
    // The popup holds the mouse, so the second press of a double click on
    // the tab that dropped the category down comes to it: it is still that
    // tab's double click, which closes the popup and restores the ribbon.
    CDARARibbonPanelMenu* popup = GetPopup();
    CDARARibbonBar* bar = GetRibbonBar();
    CDARABaseRibbonElement* tab = popup ? popup->GetParentRibbonElement() : nullptr;
    if (!m_pCategory || !bar || !bar->GetSafeHwnd() || !tab || !tab->IsKindOf(RUNTIME_CLASS(CDARARibbonTab)) ||
        popup->IsLockedOpen())
        return FALSE;
    CPoint point = ptScreen;
    bar->ScreenToClient(&point);
    if (!tab->m_rect.PtInRect(point) || (DWORD)(::GetMessageTime() - m_lOpenedAt) > ::GetDoubleClickTime())
        return FALSE;
    popup->CloseMenu();
    if (::IsWindow(bar->GetSafeHwnd()))
        bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    return TRUE;
}

void CDARARibbonPanelMenuBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Keys reach the bar only when it has the focus: the popup handles them.
    if (CDARARibbonPanelMenu* popup = GetPopup())
        popup->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CDARARibbonPanelMenuBar::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse: the popup is no longer in charge,
    // unless it is a popup opened from this one.
    const HWND taker = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (!taker || taker == m_hWnd || ::IsChild(m_hWnd, taker))
        return;
    if (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
        if (open->GetRibbonMenuBar()->GetSafeHwnd() == taker)
            return;
    if (CDARARibbonPanelMenu* popup = GetPopup())
        popup->PostMessage(WM_CLOSE);
}

void CDARARibbonPanelMenuBar::OnContextMenu(CWnd*, CPoint point)
{
    CDARARibbonPanelMenu* popup = GetPopup();
    CDARABaseRibbonElement* opener = popup ? popup->GetParentRibbonElement() : nullptr;
    if (opener && opener->m_bFloatyMode)
        return;
    StopAutoRepeat();
    if ((!m_pPanel && !m_pCategory) || !IsRibbonPanel() || !m_bHasContextMenu || IsPlainFloaty())
        return;
    if (::GetAsyncKeyState(VK_LBUTTON) < 0)
        return;
    CDARARibbonBar* bar = GetRibbonBar();
    if (!bar)
        return;
    if (CDARARibbonButton* dropped = GetDroppedDown())
        dropped->ClosePopupMenu();
    if (m_pDelayedButton)
        KillTimer(kShowMenuTimer);
    CDARABaseRibbonElement* hit = nullptr;
    if (point == CPoint(-1, -1)) {
        // From the keyboard: the focused element (the panel's keyboard
        // mark), at its corner.
        hit = GetFocused();
        if (!hit && m_pPanel)
            hit = m_pPanel->GetHighlighted();
        if (hit) {
            point = hit->m_rect.TopLeft();
            ClientToScreen(&point);
        }
    }
    if (!hit) {
        CPoint client = point;
        ScreenToClient(&client);
        hit = HitTest(client);
    }
    bar->OnShowRibbonContextMenu(this, point.x, point.y, hit);
}

// ---- the popup ----

CDARARibbonPanelMenu::CDARARibbonPanelMenu()
{
    m_wndRibbonBar.AddButtons(nullptr, CDARARibbonElementArray(), FALSE);
}

CDARARibbonPanelMenu::CDARARibbonPanelMenu(CDARARibbonCategory& category, CSize size)
{
    m_wndRibbonBar.SetCategory(category, size);
}

CDARARibbonPanelMenu::CDARARibbonPanelMenu(CDARARibbonPanel& panel)
{
    m_wndRibbonBar.SetPanel(panel);
}

CDARARibbonPanelMenu::CDARARibbonPanelMenu(CDARARibbonBar* pRibbonBar, const CDARARibbonElementArray& arElements,
                                           BOOL bFloatyMode)
{
    m_wndRibbonBar.AddButtons(pRibbonBar, arElements, bFloatyMode);
}

CDARARibbonPanelMenu::CDARARibbonPanelMenu(CDARARibbonPaletteButton* pPalette)
{
    // The menu items, then the icons with their captions; the panel's
    // layout puts each in its area.
    CDARARibbonElementArray items;
    pPalette->GetMenuItems(items);
    m_wndRibbonBar.AddButtons(pPalette->GetTopLevelRibbonBar(), items, FALSE);
    m_wndRibbonBar.m_bIsItemsMenu = TRUE;
    CDARARibbonPanel* panel = m_wndRibbonBar.GetPanel();
    panel->m_pPaletteButton = pPalette;
    // A gallery's icons may always need scrolling.
    m_bScrollable = TRUE;
    // A resizable gallery's popup shows at least one row of icons, its
    // items and captions, inside its border (one width on every side).
    if (pPalette->m_bMenuResize) {
        const CSize least = panel->GetPaletteMenuSize();
        const int border = GetBorderSize();
        if (least.cx > 0 && least.cy > 0) {
            if (pPalette->m_bMenuResizeVertical)
                EnableVertResize(least.cy + 2 * border);
            else
                EnableResize(CSize(least.cx + 2 * border, least.cy + 2 * border));
        }
    }
}

CDARARibbonPanelMenu::~CDARARibbonPanelMenu() = default;

int CDARARibbonPanelMenu::GetBorderSize() const
{
    if (m_wndRibbonBar.m_bIsItemsMenu)
        return CDARAPopupMenu::GetBorderSize();
    return CDARAVisualManager::GetInstance()->GetRibbonPopupBorderSize(this);
}

CDARARibbonPanelMenu* CDARARibbonPanelMenu::ShowElements(CWnd* pOwner, CPoint ptScreen,
                                                         const CDARARibbonElementArray& arElements,
                                                         CDARARibbonButton* pButton)
{
    auto* popup = new CDARARibbonPanelMenu;
    popup->m_wndRibbonBar.SetElements(arElements);
    popup->m_wndRibbonBar.m_bIsQATPopup = TRUE;
    CDARARibbonPanel* panel = popup->m_wndRibbonBar.GetPanel();
    if (panel)
        panel->m_bIsQATPopup = TRUE;
    if (!panel || panel->GetCount() == 0 || !popup->Create(pOwner, ptScreen, pButton)) {
        delete popup;
        return nullptr;
    }
    return popup;
}

BOOL CDARARibbonPanelMenu::Create(CWnd* pOwner, CPoint ptScreen, CDARABaseRibbonElement* pParentElement)
{
    // A popup opened from an element of the open popup nests in it; any
    // other takes the place of the open ones.
    CDARARibbonPanelMenu* parent = nullptr;
    if (pParentElement && pParentElement->m_pParentMenu)
        parent = pParentElement->m_pParentMenu->GetPopup();
    if (!parent) {
        while (CDARARibbonPanelMenu* open = s_pActive)
            open->CloseMenu();
    }
    m_pPrevActive = parent;
    m_pParentRibbonElement = pParentElement;
    m_bAutoDelete = FALSE;
    CWnd* owner = pOwner && pOwner->GetSafeHwnd() ? pOwner : nullptr;
    if (!CDARAPopupMenu::Create(owner, ptScreen.x, ptScreen.y, nullptr) || !m_wndRibbonBar.GetSafeHwnd()) {
        if (GetSafeHwnd())
            DestroyWindow();
        m_pPrevActive = nullptr;
        m_pParentRibbonElement = nullptr;
        return FALSE;
    }
    m_bAutoDelete = TRUE;
    m_wndRibbonBar.m_lOpenedAt = ::GetMessageTime();
    if (m_dwExtraExStyle)
        ModifyStyleEx(0, m_dwExtraExStyle);
    // Opened from a key tip: the popup's own key tips follow.
    CDARARibbonBar* ribbon = m_wndRibbonBar.GetRibbonBar();
    m_wndRibbonBar.m_bKeyTipsShown = m_wndRibbonBar.m_bShowKeyTipsPending =
        ribbon && ribbon->GetSafeHwnd() && ribbon->m_nKeyboardNavLevel >= 0;
    s_pActive = this;
    if (pParentElement) {
        pParentElement->SetDroppedDown(this);
        if (auto* panelButton = DYNAMIC_DOWNCAST(CDARARibbonDefaultPanelButton, pParentElement))
            panelButton->m_pPopup = this;
    }
    if (CapturesMouse())
        m_wndRibbonBar.SetCapture();
    return TRUE;
}

BOOL CDARARibbonPanelMenu::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL, BOOL)
{
    if (hMenu)
        ::DestroyMenu(hMenu);
    if (Create(pWndParent, CPoint(x, y), m_pParentRibbonElement))
        return TRUE;
    delete this;
    return FALSE;
}

BOOL CDARARibbonPanelMenu::InitMenuBar()
{
    // The items show the frame's command state from the start.
    if (CFrameWnd* frame = GetMenuFrame(this))
        m_wndRibbonBar.OnUpdateCmdUI(frame, FALSE);
    // The frame routes keys and outside clicks to the open popup; a floaty
    // lets both through to the windows under it.
    if (!AllowsClickThrough() && !ActivatePopupMenu(GetMenuFrame(this), this))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

void CDARARibbonPanelMenu::RecalcLayout(BOOL bNotify)
{
    CDARAPopupMenu::RecalcLayout(bNotify);
    // The popup frame only knows of the screen's limits; the rows this
    // popup could not show get the scroll arrows too.
    CDARARibbonPanel* panel = m_wndRibbonBar.GetPanel();
    const BOOL gallery = panel && panel->m_pPaletteButton;
    if ((gallery || (m_wndRibbonBar.m_bCutToPreferredHeight && !IsSizeLocked())) && !m_bScrollable && GetSafeHwnd()) {
        m_bScrollable = TRUE;
        PlaceMenuBar(TRUE);
    }
}

BOOL CDARARibbonPanelMenu::IsScrollUpAvailable()
{
    return m_wndRibbonBar.GetOffset() > 0;
}

BOOL CDARARibbonPanelMenu::IsScrollDnAvailable()
{
    CDARARibbonPanel* panel = m_wndRibbonBar.GetPanel();
    return !panel || panel->m_bScrollDownAvailable;
}

BOOL CDARARibbonPanelMenu::IsAlwaysClose() const
{
    CDARARibbonPanel* panel = m_wndRibbonBar.GetPanel();
    return m_bForceClose || (panel && panel->IsMainPanel());
}

CDARARibbonPanelMenuBar* CDARARibbonPanelMenu::GetParentRibbonMenuBar() const
{
    if (m_pPrevActive)
        return m_pPrevActive->GetRibbonMenuBar();
    // Opened from a library menu: its bar is a ribbon one only when that
    // menu is a ribbon popup too.
    CDARAPopupMenu* parent = GetParentPopupMenu();
    return parent ? DYNAMIC_DOWNCAST(CDARARibbonPanelMenuBar, parent->GetMenuBar()) : nullptr;
}

BOOL CDARARibbonPanelMenu::DestroyWindow()
{
    // The window is hidden before it hears of its end, and the keyboard
    // leaves it then: whether it had the keyboard is noted first.
    const HWND focus = ::GetFocus();
    m_bHadKeyboard = focus && GetSafeHwnd() && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    return CDARAPopupMenu::DestroyWindow();
}

void CDARARibbonPanelMenu::CloseMenu()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

void CDARARibbonPanelMenu::OnLButtonDown(UINT nFlags, CPoint point)
{
    CDARAPopupMenu::OnLButtonDown(nFlags, point);
    CDARARibbonPanel* panel = m_wndRibbonBar.GetPanel();
    if (GetSafeHwnd() && panel && panel->IsMainPanel())
        panel->MouseButtonDown(point);
}

void CDARARibbonPanelMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // What the panel leaves is the popup menu's: Escape closes it, Left and
    // Right move to the neighbouring menu of a toolbar that opened this one.
    if (!m_wndRibbonBar.OnKey(nChar))
        CDARAPopupMenu::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDARARibbonPanelMenu::OnDestroy()
{
    const BOOL closeParent = IsAlwaysClose();
    CDARARibbonPanelMenu* parent = m_pPrevActive && ::IsWindow(m_pPrevActive->GetSafeHwnd()) ? m_pPrevActive : nullptr;
    // Popups opened from this one go first.
    for (CDARARibbonPanelMenu* open = s_pActive; open && open != this; open = open->m_pPrevActive) {
        if (open->m_pPrevActive == this) {
            open->m_bForceClose = FALSE;
            open->CloseMenu();
            break;
        }
    }
    m_pPrevActive = nullptr;
    if (s_pActive == this)
        s_pActive = parent;
    if (m_pParentRibbonElement) {
        if (auto* panelButton = DYNAMIC_DOWNCAST(CDARARibbonDefaultPanelButton, m_pParentRibbonElement))
            panelButton->m_pPopup = nullptr;
        if (m_pParentRibbonElement->m_pPopupMenu == this) {
            m_pParentRibbonElement->m_bIsHighlighted = FALSE;
            m_pParentRibbonElement->SetDroppedDown(nullptr);
        }
        m_pParentRibbonElement = nullptr;
    }
    if (::GetCapture() == m_wndRibbonBar.GetSafeHwnd())
        ::ReleaseCapture();
    // A category that had the keyboard gives it back to the frame the
    // ribbon is in.
    const HWND focus = ::GetFocus();
    const BOOL hasKeyboard = m_bHadKeyboard || (focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus)));
    if (m_wndRibbonBar.GetCategory() && hasKeyboard) {
        CDARARibbonBar* ribbon = m_wndRibbonBar.GetRibbonBar();
        CWnd* frame = ribbon && ribbon->GetSafeHwnd() ? ribbon->GetTopLevelFrame() : nullptr;
        if (frame && frame->GetSafeHwnd())
            frame->SetFocus();
    }
    CDARAPopupMenu::OnDestroy();
    if (parent) {
        // The frame's open popup is the parent again.
        ActivatePopupMenu(GetMenuFrame(parent), parent);
        if (closeParent) {
            parent->m_bForceClose = TRUE;
            parent->CloseMenu();
        } else if (parent->CapturesMouse()) {
            parent->m_wndRibbonBar.SetCapture();
        }
    }
}

void CDARARibbonPanelMenu::PostNcDestroy()
{
    // The popup machinery forgets the popup everywhere, tells a toolbar
    // button that opened it, and deletes it.
    if (m_bAutoDelete) {
        CDARAPopupMenu::PostNcDestroy();
        return;
    }
    if (s_pActivePopup == this)
        s_pActivePopup = nullptr;
    if (s_pOpenMenu == this)
        s_pOpenMenu = nullptr;
}
