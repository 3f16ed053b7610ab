/*
 * Lays out, draws and hit-tests a status bar made of two element lists, and lets menu items show
 * or hide single elements. Each list has a label array that must grow in step with it, because the
 * customisation items pair the two by index. UpdatePositionRecord computes the rectangles that
 * drawing, hit-testing and sizing then read, so a change of visibility or information text needs a
 * new layout before a repaint. An empty rectangle marks an element that has no place.
 * Customisation items hold bare pointers to elements, so the methods that change the lists discard
 * the items.
 */
#include "officeui/ribbon/DARARibbonStatusBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/ribbon/DARARibbonCmdUI.h"
#include "officeui/ribbon/DARARibbonStatusBarPane.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARARibbonStatusBar, CDARARibbonBar)
IMPLEMENT_DYNCREATE(CDARARibbonStatusBarCustomizeButton, CDARARibbonButton)

BEGIN_MESSAGE_MAP(CDARARibbonStatusBar, CDARARibbonBar)
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_WM_SYSCOMMAND()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_USER + 101, OnUpdateShadows)
END_MESSAGE_MAP()

namespace {

// Pixels left free between neighbouring elements and at both ends of the row.
const int kElementGap = 2;

// Empties the array as well, so a second call finds nothing to delete twice. Label arrays are left
// to the caller.
void RibbonStatusBarDeleteAll(CDARARibbonElementArray& elements)
{
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        delete elements[i];
    elements.RemoveAll();
}

}  // namespace

CDARARibbonStatusBar::CDARARibbonStatusBar() : CDARARibbonBar(FALSE) {}

CDARARibbonStatusBar::~CDARARibbonStatusBar()
{
    // The items go first, so that none outlives the element it points to.
    RemoveCustomizeButtons();
    RibbonStatusBarDeleteAll(m_arElements);
    RibbonStatusBarDeleteAll(m_arExElements);
}

BOOL CDARARibbonStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CDARARibbonBar::CreateEx(pParentWnd, 0, dwStyle, nID);
}

// Ownership passes to the bar, and a null element is ignored. Nothing is laid out here: the
// element gets its place at the next UpdatePositionRecord.
void CDARARibbonStatusBar::AddElement(CDARABaseRibbonElement* pElement, LPCTSTR lpszLabel, BOOL bIsVisible)
{
    if (!pElement)
        return;
    pElement->SetParentRibbonBar(this);
    pElement->m_bIsVisible = bIsVisible;
    m_arElements.Add(pElement);
    // A null label still adds an entry, which keeps both arrays at the same length.
    m_arElementLabels.Add(lpszLabel ? lpszLabel : L"");
    RemoveCustomizeButtons();
}

void CDARARibbonStatusBar::AddExtendedElement(CDARABaseRibbonElement* pElement, LPCTSTR lpszLabel, BOOL bIsVisible)
{
    if (!pElement)
        return;
    pElement->SetParentRibbonBar(this);
    pElement->m_bIsVisible = bIsVisible;
    // Only panes carry a flag of their own; for other elements, IsExtendedElement finds out by
    // searching the list.
    if (auto* pane = dynamic_cast<CDARARibbonStatusBarPane*>(pElement))
        pane->m_bIsExtended = TRUE;
    m_arExElements.Add(pElement);
    m_arExElementLabels.Add(lpszLabel ? lpszLabel : L"");
    RemoveCustomizeButtons();
}

void CDARARibbonStatusBar::AddSeparator()
{
    auto* separator = new CDARARibbonSeparator(FALSE);
    separator->SetParentRibbonBar(this);
    m_arElements.Add(separator);
    // The separator never gets a menu item, but without this entry later labels would slip to the
    // wrong element.
    m_arElementLabels.Add(L"");
    RemoveCustomizeButtons();
}

void CDARARibbonStatusBar::RemoveAll()
{
    RemoveCustomizeButtons();
    // Both may point at an element that is about to be deleted.
    m_pHighlighted = m_pPressed = nullptr;
    RibbonStatusBarDeleteAll(m_arElements);
    RibbonStatusBarDeleteAll(m_arExElements);
    m_arElementLabels.RemoveAll();
    m_arExElementLabels.RemoveAll();
}

void CDARARibbonStatusBar::RemoveCustomizeButtons() { RibbonStatusBarDeleteAll(m_arCustomizeButtons); }

CDARABaseRibbonElement* CDARARibbonStatusBar::GetElement(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arElements.GetSize() ? m_arElements[nIndex] : nullptr;
}

CDARABaseRibbonElement* CDARARibbonStatusBar::GetExElement(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arExElements.GetSize() ? m_arExElements[nIndex] : nullptr;
}

// Builds the items anew, ordinary elements first. Ordinary elements A, separator, B and an
// extended element C give three items: A, B and C.
void CDARARibbonStatusBar::BuildCustomizeButtons()
{
    RemoveCustomizeButtons();
    auto add = [this](CDARARibbonElementArray& elements, CStringArray& labels) {
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
            if (elements[i]->IsSeparator())
                continue;
            auto* item = new CDARARibbonStatusBarCustomizeButton(labels[i]);
            // A pointer without ownership, which the item's GetElement reads back.
            item->m_dwData = reinterpret_cast<DWORD_PTR>(elements[i]);
            item->SetParentRibbonBar(this);
            m_arCustomizeButtons.Add(item);
        }
    };
    add(m_arElements, m_arElementLabels);
    add(m_arExElements, m_arExElementLabels);
}

// A non-empty text takes the place of the ordinary elements until an empty or null text is set;
// extended elements stay. The layout runs before the immediate repaint because it empties the
// ordinary elements' rectangles, so they no longer react to the mouse. Without a window only the
// text is stored.
void CDARARibbonStatusBar::SetInformation(LPCTSTR lpszInfo)
{
    m_strInfo = lpszInfo ? lpszInfo : L"";
    if (GetSafeHwnd()) {
        UpdatePositionRecord();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

BOOL CDARARibbonStatusBar::IsExtendedElement(CDARABaseRibbonElement* pElement) const
{
    for (INT_PTR i = 0; i < m_arExElements.GetSize(); ++i)
        if (m_arExElements[i] == pElement)
            return TRUE;
    return FALSE;
}

// The height is the larger of the font height plus 8 and the tallest element plus 4. A font height
// of 16 gives 24, and an element 22 high raises that to 26. Hidden elements count too, so showing
// or hiding one leaves the height alone.
CSize CDARARibbonStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetRibbonFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    int height = tm.tmHeight + 8;
    for (const CDARARibbonElementArray* part : {&m_arElements, &m_arExElements})
        for (INT_PTR i = 0; i < part->GetSize(); ++i) {
            CDARABaseRibbonElement* element = (*part)[i];
            // The same preparation as in UpdatePositionRecord, so that both measure the same size.
            element->OnCalcTextSize(&dc);
            element->SetInitialMode(TRUE);
            height = std::max(height, (int)element->GetSize(&dc).cy + 4);
        }
    dc.SelectObject(old);
    return CSize(32767, height);
}

// Extended elements are placed first, because where they end on the left limits the room for the
// ordinary ones.
void CDARARibbonStatusBar::UpdatePositionRecord()
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetRibbonFont());
    CRect client;
    GetClientRect(&client);
    // The grip sits in the corner while the frame can be sized from there.
    CWnd* frame = GetParent();
    const bool sizable = frame && (frame->GetStyle() & WS_THICKFRAME) && !frame->IsZoomed();
    // Left empty for a maximised or fixed frame, which turns the grip off in OnDrawBar and
    // OnNcHitTest alike.
    m_rectSizeBox.SetRectEmpty();
    m_rectBottomBorder.SetRectEmpty();
    if (sizable) {
        // The grip is a square: a bar 26 high with scroll bars 17 wide gets a side of 17.
        const int side = std::min(client.Height(), (int)::GetSystemMetrics(SM_CXVSCROLL));
        m_rectSizeBox = CRect(client.right - side, client.bottom - side, client.right, client.bottom);
        if (m_bBottomFrame)
            m_rectBottomBorder = CRect(client.left, client.bottom - 3, client.right, client.bottom);
    }
    const int top = client.top + 2, bottom = client.bottom - 2;
    // Takes x as the element's right or left edge and returns its width; the caller moves x on by
    // itself.
    auto place = [&](CDARABaseRibbonElement* element, int x, bool fromRight) {
        element->OnCalcTextSize(&dc);
        element->SetInitialMode(TRUE);
        const CSize size = element->GetSize(&dc);
        // Centres the element between top and bottom. In a client area 26 high the band runs from
        // 2 to 24, so an element 16 high starts at 2 + 3 = 5. One that is too tall starts at the
        // top instead of above it.
        const int y = top + std::max(0, (bottom - top - (int)size.cy) / 2);
        element->m_rect = fromRight ? CRect(x - size.cx, y, x, y + size.cy) : CRect(x, y, x + size.cx, y + size.cy);
        if (element->IsSeparator()) {
            element->m_rect.top = top;
            element->m_rect.bottom = bottom;
        }
        // Comes last, when m_rect is final, including the stretched height of a separator.
        element->OnAfterChangeRect(&dc);
        return (int)size.cx;
    };
    // Extended elements from the right, before the grip.
    int right = (m_rectSizeBox.IsRectEmpty() ? client.right : m_rectSizeBox.left) - kElementGap;
    // Runs backwards so that the elements read from left to right in the order they were added.
    // With a client width of 800 and a grip of 17, the last one ends at 781; if it is 60 wide, the
    // one before it ends at 719.
    for (INT_PTR i = m_arExElements.GetSize() - 1; i >= 0; --i) {
        CDARABaseRibbonElement* element = m_arExElements[i];
        if (!element->m_bIsVisible) {
            element->m_rect.SetRectEmpty();
            continue;
        }
        right -= place(element, right, true) + kElementGap;
    }
    const int limit = right;
    int x = client.left + kElementGap;
    // The information text may use all the room of the ordinary elements.
    m_rectInfo = CRect(x, top, limit, bottom);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (!element->m_bIsVisible || !m_strInfo.IsEmpty()) {
            element->m_rect.SetRectEmpty();
            continue;
        }
        // x moves on even when the element is dropped below, so those after it are dropped too and
        // a narrow one cannot fill the gap. With a limit of 300, an element from 280 to 320 is
        // dropped and the next would start at 322.
        x += place(element, x, false) + kElementGap;
        // What does not fit before the extended part is not shown.
        if (element->m_rect.right > limit)
            element->m_rect.SetRectEmpty();
    }
    dc.SelectObject(old);
    Invalidate();
}

// Elements without a place are skipped. The element found gives the final answer, which may be one
// of its parts or null.
CDARABaseRibbonElement* CDARARibbonStatusBar::HitTest(CPoint point, BOOL, BOOL)
{
    for (const CDARARibbonElementArray* part : {&m_arElements, &m_arExElements})
        for (INT_PTR i = 0; i < part->GetSize(); ++i) {
            CDARABaseRibbonElement* element = (*part)[i];
            if (!element->m_rect.IsRectEmpty() && element->m_rect.PtInRect(point))
                return element->HitTest(point);
        }
    return nullptr;
}

void CDARARibbonStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CDARARibbonCmdUI state;
    state.m_pOther = this;
    // Hidden elements are updated as well, so their state does not depend on being shown.
    for (const CDARARibbonElementArray* part : {&m_arElements, &m_arExElements})
        for (INT_PTR i = 0; i < part->GetSize(); ++i)
            (*part)[i]->OnUpdateCmdUI(&state, pTarget, bDisableIfNoHndler);
}

void CDARARibbonStatusBar::OnDrawInformation(CDC* pDC, CString& strInfo, CRect rectInfo)
{
    // The rectangle is a copy, so m_rectInfo keeps its full width.
    rectInfo.DeflateRect(4, 0);
    pDC->DrawText(strInfo, &rectInfo, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CDARARibbonStatusBar::OnDrawBar(CDC* pDC, const CRect&)
{
    if (!m_rectSizeBox.IsRectEmpty()) {
        CRect grip = m_rectSizeBox;
        // Moves only the drawing; OnNcHitTest goes on using the full m_rectSizeBox.
        if (m_bBottomFrame)
            grip.OffsetRect(-2, -2);
        CDARAVisualManager::GetInstance()->OnDrawStatusBarSizeBox(pDC, nullptr, grip);
    }
    CFont* old = pDC->SelectObject(GetRibbonFont());
    if (!m_strInfo.IsEmpty()) {
        OnDrawInformation(pDC, m_strInfo, m_rectInfo);
    } else {
        // Hidden elements are called too, so an element's OnDraw has to cope with an empty m_rect.
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            m_arElements[i]->OnDraw(pDC);
    }
    for (INT_PTR i = 0; i < m_arExElements.GetSize(); ++i)
        m_arExElements[i]->OnDraw(pDC);
    pDC->SelectObject(old);
}

// Reports the grip and the bottom strip as sizing borders, so that Windows starts sizing from
// them; OnSysCommand then hands the sizing to the frame. This is left out while an element is
// pressed.
LRESULT CDARARibbonStatusBar::OnNcHitTest(CPoint point)
{
    if (!m_pPressed && !m_rectSizeBox.IsRectEmpty()) {
        CRect grip = m_rectSizeBox, border = m_rectBottomBorder;
        // The point is in screen coordinates, while the stored rectangles are in client
        // coordinates.
        ClientToScreen(&grip);
        grip.NormalizeRect();  // mirrored under a right-to-left layout
        if (grip.PtInRect(point)) {
            OnCancelMode();
            // In a mirrored window the grip lies at the lower left, so the frame must be sized
            // from that corner.
            return (GetExStyle() & WS_EX_LAYOUTRTL) ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        }
        if (!border.IsRectEmpty()) {
            ClientToScreen(&border);
            border.NormalizeRect();
            if (border.PtInRect(point)) {
                OnCancelMode();
                return HTBOTTOM;
            }
        }
    }
    return (LRESULT)Default();
}

void CDARARibbonStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CDARARibbonBar::OnSize(nType, cx, cy);
    // The grip and the extended elements move with the right edge, so repainting just the newly
    // exposed strip would leave old copies behind.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDARARibbonStatusBar::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The low four bits carry the sizing direction and are masked for the comparison: 0xF008, the
    // lower right corner, becomes 0xF000. The frame gets nID unmasked, or it would not know which
    // edge to move.
    if (m_bSizeThroughFrame && (nID & 0xFFF0) == SC_SIZE)
        if (CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(this)) {
            frame->SendMessage(WM_SYSCOMMAND, nID, lParam);
            return;
        }
    Default();
}

void CDARARibbonStatusBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDARARibbonBar::OnShowWindow(bShow, nStatus);
    if (m_bBottomFrame)
        if (CWnd* frame = GetParentFrame())
            frame->PostMessage(CDARAVisualManager::GetChangeMessage(), 0, 0);
}

LRESULT CDARARibbonStatusBar::OnUpdateShadows(WPARAM, LPARAM)
{
    CRect window;
    GetWindowRect(&window);
    CDARAPopupMenu::UpdateAllShadows(&window);
    return 0;
}

// ---- customisation item ----

CDARARibbonStatusBarCustomizeButton::CDARARibbonStatusBarCustomizeButton(LPCTSTR lpszLabel)
{
    m_strText = lpszLabel ? lpszLabel : L"";
}

// Reads the element's text at each call, so the item follows a text that changes.
CString CDARARibbonStatusBarCustomizeButton::GetElementLabel() const
{
    CDARABaseRibbonElement* element = GetElement();
    return element ? ItemLabel(element->m_strText) : CString();
}

// A text of 50 characters stays whole, while one of 51 is cut to 49.
CString CDARARibbonStatusBarCustomizeButton::ItemLabel(const CString& strLabel)
{
    return strLabel.GetLength() > 50 ? strLabel.Left(49) : strLabel;
}

CSize CDARARibbonStatusBarCustomizeButton::GetIntermediateSize(CDC* pDC)
{
    CSize size = CDARARibbonButton::GetIntermediateSize(pDC);
    // A button size of 80 by 20, a label 30 wide and a horizontal margin of 3 give 80 + 40 + 30 +
    // 12 = 162. Without a label the width is 120.
    size.cx += 2 * size.cy;
    const CString label = GetElementLabel();
    if (!label.IsEmpty())
        size.cx += pDC->GetTextExtent(label).cx + 4 * m_szMargin.cx;
    return size;
}

void CDARARibbonStatusBarCustomizeButton::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    // A menu item: the label, then the element's own label after a tab,
    // checked while the element shows.
    CDARAToolbarMenuButton item;
    item.m_strText = m_strText;
    const CString label = GetElementLabel();
    if (!label.IsEmpty())
        item.m_strText += L"\t" + label;
    item.m_pWndParent = GetParentWnd();
    item.m_bMenuMode = TRUE;
    // The check shows the user's choice, not the layout: an element dropped for lack of room is
    // still checked.
    if (CDARABaseRibbonElement* element = GetElement(); element && element->m_bIsVisible)
        item.m_nStyle |= DARA_TBBS_CHECKED;
    if (IsDisabled())
        item.m_nStyle |= DARA_TBBS_DISABLED;
    item.OnDraw(pDC, m_rect, nullptr, TRUE, FALSE, IsHighlighted(), TRUE, TRUE);
}

// Flips the element's visibility, then lays out and repaints its bar. The layout must come before
// the repaint, since drawing relies on the new rectangles.
void CDARARibbonStatusBarCustomizeButton::OnClick(CPoint)
{
    CDARABaseRibbonElement* element = GetElement();
    if (!element)
        return;
    element->m_bIsVisible = !element->m_bIsVisible;
    Redraw();
    // This is the controlled element's bar, which need not be the one that shows this item.
    if (CDARARibbonBar* bar = element->m_pRibbonBar) {
        bar->UpdatePositionRecord();
        if (bar->GetSafeHwnd()) {
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            // The bar may cover the frame's bottom border: the frame too.
            if (CFrameWnd* frame = bar->GetParentFrame())
                frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
            // Done after the immediate repaints, which may have painted over the shadows of open
            // popups.
            CRect window;
            bar->GetWindowRect(&window);
            CDARAPopupMenu::UpdateAllShadows(&window);
        }
    }
}
