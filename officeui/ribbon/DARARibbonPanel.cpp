/*
 * Holds the elements of a ribbon panel together with two built-in buttons: the default button it
 * collapses to and the launch button. Queries and notifications mostly walk the element list and
 * then ask the built-in buttons. For the mouse, Highlight finds the element under the pointer and
 * keeps it in m_pHighlighted; MouseButtonDown and MouseButtonUp act on that element without a new
 * hit test, so Highlight has to run first. An empty rectangle means hidden throughout, and a
 * default button with a non-empty one means the panel is collapsed. ShowPopup then opens the
 * panel's content in a popup.
 */
#include "officeui/ribbon/DARARibbonPanel.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

IMPLEMENT_DYNCREATE(CDARARibbonPanel, CObject)

namespace {

// Shared by all panels and counted downwards: the first panel gets -10, the next -11.
int s_nNextDefaultID = -10;

}  // namespace

// The counter jumps over the taken range. After -101 is handed out it stands at -102, so the next
// call returns -109 and leaves it at -110.
UINT CDARARibbonPanel::NextDefaultButtonID()
{
    // -102 to -108 are taken by other commands of the library.
    if (s_nNextDefaultID <= -102 && s_nNextDefaultID >= -108)
        s_nNextDefaultID = -109;
    return (UINT)s_nNextDefaultID--;
}

// Default buttons that already exist keep their IDs, so numbers can repeat after a reset.
void CDARARibbonPanel::ResetDefaultButtonIDs() { s_nNextDefaultID = -10; }

CDARARibbonPanel::CDARARibbonPanel(LPCTSTR lpszName, HICON hIcon, BOOL bAutoDestroyIcon)
{
    CommonInit(lpszName, hIcon, bAutoDestroyIcon);
}

// The panel only borrows the gallery: neither the destructor nor RemoveAll deletes it.
CDARARibbonPanel::CDARARibbonPanel(CDARARibbonPaletteButton* pPaletteButton)
{
    CommonInit(nullptr, nullptr, TRUE);
    m_pPaletteButton = pPaletteButton;
}

// An open menu is closed first, while the element it belongs to still exists. RemoveAll then
// deletes the elements.
CDARARibbonPanel::~CDARARibbonPanel()
{
    if (CDARABaseRibbonElement* open = GetDroppedDown())
        open->ClosePopupMenu();
    RemoveAll();
}

// The name may carry the key tip after a line feed: "Font\nF" gives the name "Font" and the keys
// "F". Without a line feed the whole text is the name. A null name becomes an empty one.
void CDARARibbonPanel::CommonInit(LPCTSTR lpszName, HICON hIcon, BOOL bAutoDestroyIcon)
{
    m_strName = lpszName ? lpszName : L"";
    const int lf = m_strName.Find(L'\n');
    if (lf >= 0) {
        m_btnDefault.SetKeys(m_strName.Mid(lf + 1));
        m_strName = m_strName.Left(lf);
    }
    m_btnDefault.m_hPanelIcon = hIcon;
    m_btnDefault.m_bAutoDestroyIcon = bAutoDestroyIcon;
    m_btnDefault.m_pPanel = this;
    // The keys are kept aside across SetText, so the ones taken from the name hold whatever
    // SetText does to them.
    const CString keys = m_btnDefault.m_strKeys;
    m_btnDefault.SetText(m_strName);
    m_btnDefault.m_strKeys = keys;
    m_btnDefault.m_nID = NextDefaultButtonID();
    m_btnLaunch.m_pParentPanel = this;
}

CDARABaseRibbonElement* CDARARibbonPanel::GetElement(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arElements.GetSize() ? m_arElements[nIndex] : nullptr;
}

// Both -1 and the current count append. On refusal the element has not been touched.
BOOL CDARARibbonPanel::Insert(CDARABaseRibbonElement* pElem, int nIndex)
{
    if (!pElem)
        return FALSE;
    if (nIndex == -1)
        nIndex = (int)m_arElements.GetSize();
    if (nIndex < 0 || nIndex > m_arElements.GetSize())
        return FALSE;
    pElem->SetParentCategory(m_pParent);
    // The panel gives up column alignment with the second element that does not want it. The new
    // element is not in the list yet, so the loop sees earlier ones only: the first such element
    // leaves the flag on, the next one clears it. From then on it stays off until RemoveAll.
    if (!pElem->IsAlignByColumn() && m_bAlignByColumn) {
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            if (!m_arElements[i]->IsAlignByColumn()) {
                m_bAlignByColumn = FALSE;
                break;
            }
    }
    m_arElements.InsertAt(nIndex, pElem);
    return TRUE;
}

// Unlike Insert, this refuses -1. The index is checked before the separator is allocated, so a
// refusal leaves nothing behind. Column alignment is not looked at here.
BOOL CDARARibbonPanel::InsertSeparator(int nIndex)
{
    if (nIndex < 0 || nIndex > m_arElements.GetSize())
        return FALSE;
    auto* separator = new CDARARibbonSeparator(FALSE);
    separator->SetParentCategory(m_pParent);
    m_arElements.InsertAt(nIndex, separator);
    return TRUE;
}

// Besides deleting the elements this clears m_pHighlighted, which could otherwise point to a
// deleted one, and gives an empty panel its column alignment back.
void CDARARibbonPanel::RemoveAll()
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        delete m_arElements[i];
    m_arElements.RemoveAll();
    m_bAlignByColumn = TRUE;
    m_pHighlighted = nullptr;
}

int CDARARibbonPanel::GetIndex(CDARABaseRibbonElement* pElem) const
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i] == pElem)
            return (int)i;
    return -1;
}

// Hidden elements cannot be hit. Where rectangles overlap, the first in the list wins.
int CDARARibbonPanel::HitTestEx(CPoint point) const
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (!m_arElements[i]->m_rect.IsRectEmpty() && m_arElements[i]->m_rect.PtInRect(point))
            return (int)i;
    return -1;
}

// The listed elements are asked first, so one of them with the same ID hides the launch and
// default buttons from the caller.
CDARABaseRibbonElement* CDARARibbonPanel::FindByID(UINT nID)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arElements[i]->FindByID(nID))
            return found;
    if (CDARABaseRibbonElement* found = m_btnLaunch.FindByID(nID))
        return found;
    return m_btnDefault.GetID() == nID ? &m_btnDefault : nullptr;
}

// Searches the listed elements only: the panel's own default and launch buttons give FALSE.
BOOL CDARARibbonPanel::Find(const CDARABaseRibbonElement* pElem) const
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->Find(pElem))
            return TRUE;
    return FALSE;
}

CDARABaseRibbonElement* CDARARibbonPanel::GetPressed() const
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arElements[i]->GetPressed())
            return found;
    return nullptr;
}

// The default button counts only while the panel is collapsed. The destructor relies on this
// method to find the menu it must close.
CDARABaseRibbonElement* CDARARibbonPanel::GetDroppedDown()
{
    if (IsRectVisible() && m_btnDefault.IsDroppedDown())
        return &m_btnDefault;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arElements[i]->GetDroppedDown())
            return found;
    return nullptr;
}

CDARABaseRibbonElement* CDARARibbonPanel::GetFocused()
{
    if (IsRectVisible() && m_btnDefault.IsFocused())
        return &m_btnDefault;
    if (m_btnLaunch.IsFocused())
        return &m_btnLaunch;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arElements[i]->GetFocused())
            return found;
    return nullptr;
}

// A launch button with ID 0 is unused and left out, and a main panel does not offer its default
// button.
void CDARARibbonPanel::GetElements(CDARARibbonElementArray& arElements)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->GetElements(arElements);
    if (m_btnLaunch.GetID() != 0)
        arElements.Add(&m_btnLaunch);
    if (!IsMainPanel())
        arElements.Add(&m_btnDefault);
}

void CDARARibbonPanel::GetElementsByID(UINT nID, CDARARibbonElementArray& arElements)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->GetElementsByID(nID, arElements);
    m_btnDefault.GetElementsByID(nID, arElements);
    m_btnLaunch.GetElementsByID(nID, arElements);
}

void CDARARibbonPanel::GetVisibleElements(CDARARibbonElementArray& arElements)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->GetVisibleElements(arElements);
    m_btnDefault.GetVisibleElements(arElements);
    m_btnLaunch.GetVisibleElements(arElements);
}

void CDARARibbonPanel::GetKeyTipElements(CDARARibbonElementArray& arElements)
{
    if (IsRectVisible()) {
        arElements.Add(&m_btnDefault);
        return;
    }
    // The listed elements are added themselves, without being asked for inner ones as GetElements
    // does.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (!m_arElements[i]->IsSeparator())
            arElements.Add(m_arElements[i]);
    if (m_btnLaunch.GetID() != 0)
        arElements.Add(&m_btnLaunch);
}

// The default button is not updated here; its ID comes from the shared counter.
void CDARARibbonPanel::OnUpdateCmdUI(CDARARibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnUpdateCmdUI(pCmdUI, pTarget, bDisableIfNoHndler);
    m_btnLaunch.OnUpdateCmdUI(pCmdUI, pTarget, bDisableIfNoHndler);
}

// Stops at the first element that takes the notification, so list order decides when several
// could.
BOOL CDARARibbonPanel::NotifyControlCommand(int nCode, int nNotifyCode, WPARAM wParam, LPARAM lParam)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->NotifyControlCommand(nCode, nNotifyCode, wParam, lParam))
            return TRUE;
    return FALSE;
}

void CDARARibbonPanel::OnRTLChanged(BOOL bIsRTL)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnRTLChanged(bIsRTL);
    m_btnDefault.OnRTLChanged(bIsRTL);
    m_btnLaunch.OnRTLChanged(bIsRTL);
}

// Emptying m_arWidths also makes ShowPopup measure the width stages again, since it takes an empty
// array as never laid out.
void CDARARibbonPanel::CleanUpSizes()
{
    m_arWidths.RemoveAll();
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->CleanUpSizes();
    m_btnDefault.CleanUpSizes();
}

// To be called once the rectangles are set: each element is shown or hidden by whether its
// rectangle is empty, and only then told about the change.
void CDARARibbonPanel::OnAfterChangeRect(CDC* pDC)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        m_arElements[i]->OnShow(!m_arElements[i]->m_rect.IsRectEmpty());
        m_arElements[i]->OnAfterChangeRect(pDC);
    }
    m_btnDefault.OnShow(!m_btnDefault.m_rect.IsRectEmpty());
    m_btnDefault.OnAfterChangeRect(pDC);
    m_btnLaunch.OnAfterChangeRect(pDC);
}

// Showing the panel does not bring up elements that the layout gave no room; hiding it hides them
// all.
void CDARARibbonPanel::OnShow(BOOL bShow)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnShow(bShow && !m_arElements[i]->m_rect.IsRectEmpty());
}

BOOL CDARARibbonPanel::IsMainButtonInTabRow() const { return m_pParent && m_pParent->IsMainButtonInTabRow(); }

CDARABaseRibbonElement* CDARARibbonPanel::GetParentButton() const
{
    return m_pParentMenuBar ? m_pParentMenuBar->GetParentRibbonElement() : nullptr;
}

// The popup's menu bar comes before the ribbon bar, because a panel in a popup can have a category
// too: CopyFrom takes m_pParent over. Redrawing must go to the window that really shows the panel.
CWnd* CDARARibbonPanel::GetParentWnd() const
{
    if (m_pParentMenuBar)
        return m_pParentMenuBar;
    if (m_pParent)
        return m_pParent->GetParentRibbonBar();
    return nullptr;
}

void CDARARibbonPanel::RedrawElement(CDARABaseRibbonElement* pElem)
{
    CWnd* host = GetParentWnd();
    if (!pElem || pElem->m_rect.IsRectEmpty() || !host || !host->GetSafeHwnd())
        return;
    // UpdateWindow paints at once, so callers have to set an element's flags before they call
    // this.
    host->InvalidateRect(&pElem->m_rect, TRUE);
    host->UpdateWindow();
}

// Paints from back to front: panel background, caption, launch button, then the content. The
// content is the default button when collapsed, the icons for a gallery, and the listed elements
// otherwise. Parts outside the clip box are skipped, and the text colour of the device context is
// put back at the end.
void CDARARibbonPanel::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CRect clip;
    pDC->GetClipBox(&clip);
    CRect meet;
    if (!meet.IntersectRect(&m_rect, &clip))
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const COLORREF saved = pDC->GetTextColor();
    COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    // The visual manager paints the background and answers with the text colour that suits it. A
    // gallery popup, or a panel without a category, keeps the system's button text colour.
    if (m_pParent && !m_pPaletteButton)
        text = vm->OnDrawRibbonPanel(pDC, this, m_rect, m_rectCaption);
    if (!m_rectCaption.IsRectEmpty() && meet.IntersectRect(&m_rectCaption, &clip))
        vm->OnDrawRibbonPanelCaption(pDC, this, m_rectCaption);
    if (!m_btnLaunch.m_rect.IsRectEmpty() && meet.IntersectRect(&m_btnLaunch.m_rect, &clip))
        m_btnLaunch.OnDraw(pDC);
    pDC->SetTextColor(text);
    if (IsRectVisible()) {
        m_btnDefault.OnDraw(pDC);
    } else if (m_pPaletteButton) {
        DrawPaletteMode(pDC);
    } else {
        // A plain menu has the menu bar's background.
        if (m_bIsDefaultMenuLook && m_pParentMenuBar)
            vm->OnFillBarBackground(pDC, m_pParentMenuBar, m_rect, m_rect, FALSE);
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CDARABaseRibbonElement* element = m_arElements[i];
            if (element->m_rect.IsRectEmpty() || !meet.IntersectRect(&element->m_rect, &clip))
                continue;
            // Set again for each element, as drawing the one before may have changed the colour.
            pDC->SetTextColor(text);
            // In a menu the item whose sub-menu is open stays lit while
            // nothing else is.
            const BOOL highlighted = element->m_bIsHighlighted;
            if (m_bMenuMode && !m_pHighlighted && element->IsDroppedDown())
                element->m_bIsHighlighted = TRUE;
            element->OnDraw(pDC);
            // The flag was only borrowed for drawing. Without putting it back, the element would
            // look highlighted to Highlight, which skips OnHighlight for such an element.
            element->m_bIsHighlighted = highlighted;
        }
    }
    pDC->SetTextColor(saved);
}

// The built-in buttons come before the elements. A listed element passes the point on to its own
// HitTest, which may answer with another element. The caption is tried last and stands for the
// default button.
CDARABaseRibbonElement* CDARARibbonPanel::HitTest(CPoint point, BOOL bCheckPanelCaption)
{
    if (!m_btnDefault.m_rect.IsRectEmpty() && m_btnDefault.m_rect.PtInRect(point))
        return &m_btnDefault;
    if (!m_btnLaunch.m_rect.IsRectEmpty() && m_btnLaunch.m_rect.PtInRect(point))
        return &m_btnLaunch;
    const int index = HitTestEx(point);
    if (index >= 0)
        return m_arElements[index]->HitTest(point);
    if (bCheckPanelCaption && m_rectCaption.PtInRect(point))
        return &m_btnDefault;
    return nullptr;
}

// With bHighlight FALSE there is no hit, so the current element loses its highlight. The old
// element is dealt with completely before the new one, which keeps at most one in m_pHighlighted.
void CDARARibbonPanel::Highlight(BOOL bHighlight, CPoint point)
{
    const BOOL wasHighlighted = m_bIsHighlighted;
    m_bIsHighlighted = bHighlight;
    CDARABaseRibbonElement* hit = bHighlight ? HitTest(point) : nullptr;
    // The element hears every move over it, not just the first.
    if (hit)
        hit->OnMouseMove(point);
    const bool changedElement = hit != m_pHighlighted;
    if (changedElement) {
        // The tip of the element left goes; the next one shows the new element's.
        CDARARibbonBar* ribbon = m_pParent ? m_pParent->GetParentRibbonBar() : nullptr;
        if (ribbon && ribbon->GetSafeHwnd() && hit)
            ribbon->PopTooltip();
        if (m_pParentMenuBar)
            m_pParentMenuBar->PopTooltip();
        // In a menu the keyboard focus goes along with the highlight.
        BOOL focused = FALSE;
        if (m_pHighlighted) {
            m_pHighlighted->m_bIsHighlighted = FALSE;
            m_pHighlighted->OnHighlight(FALSE);
            if (m_bMenuMode) {
                // The focus is remembered only if the old element had it. It passes to the new
                // element, or is dropped when the pointer is over none.
                focused = m_pHighlighted->m_bIsFocused;
                m_pHighlighted->m_bIsFocused = FALSE;
                m_pHighlighted->OnSetFocus(FALSE);
            }
            RedrawElement(m_pHighlighted);
            m_pHighlighted = nullptr;
        }
        if (hit) {
            m_pHighlighted = hit;
            // An element whose flag is already set, as SetFocused may leave it, is not notified a
            // second time.
            if (!hit->m_bIsHighlighted) {
                hit->OnHighlight(TRUE);
                hit->m_bIsHighlighted = TRUE;
            }
            if (m_bMenuMode && focused) {
                hit->m_bIsFocused = TRUE;
                hit->OnSetFocus(TRUE);
            }
            RedrawElement(hit);
        }
    }
    CWnd* host = GetParentWnd();
    // The panel's own look depends on its highlight, so the whole rectangle is repainted when that
    // changes. Moving from one element to another inside the panel repaints just those two.
    if (wasHighlighted != m_bIsHighlighted && m_pParent && host && host->GetSafeHwnd()) {
        host->InvalidateRect(&m_rect, TRUE);
        host->UpdateWindow();
    }
    // A floaty hears when the pointer comes onto or leaves its panel.
    if (wasHighlighted != m_bIsHighlighted && m_bFloatyMode && m_pParentMenuBar)
        m_pParentMenuBar->NotifyHighlight(m_bIsHighlighted);
    // The popup times the opening and closing of its items' menus.
    if (changedElement && m_pParentMenuBar && m_pParentMenuBar->GetSafeHwnd())
        m_pParentMenuBar->OnChangeHighlighted(m_pHighlighted);
}

// Drops highlight, press and focus in one go. Unlike Highlight, it tells neither the popup's menu
// bar nor the tooltips.
void CDARARibbonPanel::ResetHighlight()
{
    if (m_pHighlighted) {
        m_pHighlighted->m_bIsHighlighted = m_pHighlighted->m_bIsPressed = m_pHighlighted->m_bIsFocused = FALSE;
        m_pHighlighted->OnHighlight(FALSE);
        m_pHighlighted->OnSetFocus(FALSE);
        RedrawElement(m_pHighlighted);
        m_pHighlighted = nullptr;
    }
    if (m_bIsHighlighted) {
        m_bIsHighlighted = FALSE;
        CWnd* host = GetParentWnd();
        if (host && host->GetSafeHwnd()) {
            host->InvalidateRect(&m_rect, TRUE);
            host->UpdateWindow();
        }
    }
}

// Focus and highlight move together here, so the mouse methods act on the focused element
// afterwards. Passing null only takes the focus away. An element that already has the focus gets
// no second notice.
void CDARARibbonPanel::SetFocused(CDARABaseRibbonElement* pElem)
{
    CDARABaseRibbonElement* current = GetFocused();
    if (pElem == current)
        return;
    if (current) {
        current->m_bIsFocused = FALSE;
        current->OnSetFocus(FALSE);
        if (current->m_bIsHighlighted) {
            current->m_bIsHighlighted = FALSE;
            // If the highlight has meanwhile gone to another element, the pointer to that one is
            // kept.
            if (m_pHighlighted == current)
                m_pHighlighted = nullptr;
        }
        RedrawElement(current);
    }
    if (pElem) {
        pElem->m_bIsHighlighted = pElem->m_bIsFocused = TRUE;
        pElem->OnSetFocus(TRUE);
        pElem->OnHighlight(TRUE);
        RedrawElement(pElem);
        m_pHighlighted = pElem;
    }
}

// Returns the highlighted element after the press, or null when there was none or when the press
// closed the popup.
CDARABaseRibbonElement* CDARARibbonPanel::MouseButtonDown(CPoint point)
{
    CDARABaseRibbonElement* element = m_pHighlighted;
    if (!element)
        return nullptr;
    auto* button = DYNAMIC_DOWNCAST(CDARARibbonButton, element);
    // A button with a menu looks pressed only when the point is in its command part. If
    // m_rectCommand is empty the whole button opens the menu, and the flag is not set here.
    if (!button || !button->HasMenu() ||
        (!button->m_rectCommand.IsRectEmpty() && button->m_rectCommand.PtInRect(point))) {
        element->m_bIsPressed = TRUE;
        RedrawElement(element);
    }
    // The handle is copied to a local because the panel may be gone with its popup after
    // OnLButtonDown. The check below must therefore not touch any member before it knows that the
    // window still exists.
    const HWND menu = m_pParentMenuBar ? m_pParentMenuBar->GetSafeHwnd() : nullptr;
    element->OnLButtonDown(point);
    // The element's action may have closed the popup that shows the panel.
    if (menu && !::IsWindow(menu))
        return nullptr;
    return m_pHighlighted;
}

CDARABaseRibbonElement* CDARARibbonPanel::MouseButtonUp(CPoint point)
{
    CDARABaseRibbonElement* element = m_pHighlighted;
    if (!element)
        return nullptr;
    // Called while m_bIsPressed is still set, so the element can tell a release after a press from
    // a stray one. The flag is cleared only afterwards.
    element->OnLButtonUp(point);
    CWnd* host = GetParentWnd();
    if (host && host->GetSafeHwnd() && element->m_bIsPressed) {
        element->m_bIsPressed = FALSE;
        RedrawElement(element);
        // The release may have moved the highlight to another element, which then needs painting
        // as well.
        if (m_pHighlighted && m_pHighlighted != element)
            RedrawElement(m_pHighlighted);
    }
    return element;
}

// Without an argument the popup opens under the panel's own default button. A copy of that button
// elsewhere can be passed instead, and the popup then belongs to the window that the copy is in.
CWnd* CDARARibbonPanel::ShowPopup(CDARARibbonDefaultPanelButton* pButton)
{
    if (!pButton)
        pButton = &m_btnDefault;
    CWnd* host = pButton->GetParentWnd();
    if (!host || !host->GetSafeHwnd())
        return nullptr;
    // The category scrolls the button into view first, because its rectangle is read further down
    // to place the popup. A button on the quick access toolbar needs no such scrolling.
    if (m_pParent && !pButton->m_bQuickAccessMode)
        m_pParent->EnsureVisible(pButton);
    if (m_arWidths.GetSize() == 0 && m_pParent) {
        // Never laid out yet: the stages are measured as the ribbon would.
        CClientDC dc(host);
        // Text is measured in the host's own font. The former font goes back into the device
        // context before that is released.
        CFont* font = host->GetFont();
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        RecalcWidths(&dc, m_pParent->GetMaxHeight(&dc));
        if (old)
            dc.SelectObject(old);
    }
    auto* popup = new CDARARibbonPanelMenu(*this);
    CRect rect = pButton->m_rect;
    host->ClientToScreen(&rect);
    // The popup hangs from the button's leading edge. With screen edges 100 and 160 and bottom 50
    // it opens at (100, 50), and in a mirrored window at (160, 50).
    const bool rtl = (host->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // The popup deletes itself when its window goes; one that never got a
    // window is deleted here.
    if (!popup->Create(host, CPoint(rtl ? rect.right : rect.left, rect.bottom), pButton)) {
        delete popup;
        return nullptr;
    }
    return popup;
}

// Meant for a newly made panel: widths and elements are added to those already there, not put in
// their place. The default button is not copied, so the target keeps its own with its own ID.
void CDARARibbonPanel::CopyFrom(CDARARibbonPanel& src)
{
    m_strName = src.m_strName;
    m_pParent = src.m_pParent;
    m_nXMargin = src.m_nXMargin;
    m_nYMargin = src.m_nYMargin;
    m_bShowCaption = src.m_bShowCaption;
    m_bAlignByColumn = src.m_bAlignByColumn;
    m_bCenterColumnVert = src.m_bCenterColumnVert;
    m_bJustifyColumns = src.m_bJustifyColumns;
    m_nMaxRows = src.m_nMaxRows;
    m_arWidths.Append(src.m_arWidths);
    for (INT_PTR i = 0; i < src.m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = src.m_arElements[i];
        // Each copy is made through its runtime class, so subclasses keep their type. A class that
        // does not support dynamic creation gives null, and its element is left out of the copy.
        auto* copy = static_cast<CDARABaseRibbonElement*>(element->GetRuntimeClass()->CreateObject());
        if (!copy)
            continue;
        copy->CopyFrom(*element);
        // The copy remembers the element it stands for.
        copy->SetOriginal(element);
        // Added directly and not through Insert, which could change the m_bAlignByColumn just
        // copied. The new element belongs to this panel, and RemoveAll deletes it.
        m_arElements.Add(copy);
    }
    m_btnLaunch.CopyFrom(src.m_btnLaunch);
    m_btnLaunch.SetOriginal(&src.m_btnLaunch);
}
