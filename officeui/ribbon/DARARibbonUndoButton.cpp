/*
 * Keeps the texts of undoable actions and shows them as the rows of a palette popup, with a line
 * underneath telling how many are covered. Changing the list zeroes m_sizeItem, which makes the
 * next OnShowPopupMenu measure the rows again. While the popup is open, NotifyHighlightListItem
 * turns the row under the pointer into m_nActionNumber and rewrites the line, and
 * OnDrawPaletteIcon highlights the rows whose index is below that number. Opening the popup,
 * clicking the button or clearing the list sets the number back to -1.
 */
#include "officeui/ribbon/DARARibbonUndoButton.h"

#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARARibbonUndoLabel, CDARARibbonButton)
IMPLEMENT_DYNCREATE(CDARARibbonUndoButton, CDARARibbonPaletteButton)

void CDARARibbonUndoLabel::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CRect rect = m_rect;
    rect.DeflateRect(5, 0);
    DrawRibbonText(pDC, m_strText, rect, DT_SINGLELINE | DT_VCENTER);
}

CDARARibbonUndoButton::CDARARibbonUndoButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex)
    : CDARARibbonPaletteButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex, CSize(0, 0), 0)
{
    m_bIsOwnerDraw = FALSE;
    m_bIsButtonMode = TRUE;
    m_nIconsInMenuRow = 1;
    m_bIsDefaultCommand = TRUE;
    // The strings are loaded first because the label made below starts with the cancel text.
    LoadRibbonString(17101, m_strCancel);
    LoadRibbonString(17103, m_strUndoOne);
    LoadRibbonString(17102, m_strUndoFmt);
    AddSubItem(new CDARARibbonUndoLabel(m_strCancel));
}

// Goes by class, not by position; nullptr when no sub-item is such a label.
CDARARibbonUndoLabel* CDARARibbonUndoButton::GetUndoLabel() const
{
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        if (auto* label = DYNAMIC_DOWNCAST(CDARARibbonUndoLabel, m_arSubItems[i]))
            return label;
    return nullptr;
}

void CDARARibbonUndoButton::AddUndoAction(LPCTSTR lpszLabel)
{
    m_arActions.Add(lpszLabel ? lpszLabel : L"");
    m_nIcons = (int)m_arActions.GetSize();
    // A zero size marks the rows as unmeasured, since the new text may be wider.
    m_sizeItem = CSize(0, 0);
    RemoveIcons();
}

void CDARARibbonUndoButton::CleanUpUndoList()
{
    m_arActions.RemoveAll();
    m_nIcons = 0;
    m_nActionNumber = -1;
    m_sizeItem = CSize(0, 0);
    RemoveIcons();
}

// For 3 the format makes the text, or a bare "3" when the format string is empty; 0 and -1 both
// give the cancel text.
CString CDARARibbonUndoButton::GetUndoLabelText(int nActions) const
{
    if (nActions <= 0)
        return m_strCancel;
    if (nActions == 1)
        return m_strUndoOne;
    CString text;
    text.Format(m_strUndoFmt.IsEmpty() ? CString(L"%d") : m_strUndoFmt, nActions);
    return text;
}

int CDARARibbonUndoButton::NotifyHighlightListItem(int nIndex)
{
    auto* popup = dynamic_cast<CDARARibbonPanelMenu*>(GetPopupMenu());
    if (popup && popup->GetSafeHwnd()) {
        // Index 2 covers rows 0, 1 and 2, hence 3; off the list, -1 becomes 0 and so the cancel
        // text.
        m_nActionNumber = nIndex + 1;
        CDARARibbonPanel* panel = popup->GetRibbonMenuBar()->GetPanel();
        for (int i = 0; panel && i < panel->GetCount(); ++i) {
            CDARABaseRibbonElement* element = panel->GetElement(i);
            if (element->GetID() == 0 && DYNAMIC_DOWNCAST(CDARARibbonUndoLabel, element)) {
                element->SetText(GetUndoLabelText(m_nActionNumber));
                element->Redraw();
                break;
            }
        }
        // One move of the pointer can change the look of several rows, not just the one under it.
        RedrawIcons();
    }
    return CDARARibbonPaletteButton::NotifyHighlightListItem(nIndex);
}

BOOL CDARARibbonUndoButton::OnClickPaletteSubItem(CDARARibbonButton* pSubItem, CDARARibbonPanelMenuBar*)
{
    if (!DYNAMIC_DOWNCAST(CDARARibbonUndoLabel, pSubItem))
        return FALSE;
    ClosePopupMenu();
    return TRUE;
}

void CDARARibbonUndoButton::MeasureItems(CDC* pDC)
{
    CSize largest(0, 0);
    for (INT_PTR i = 0; i < m_arActions.GetSize(); ++i) {
        const CSize size = pDC->GetTextExtent(m_arActions[i]);
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    for (const CString* text : {&m_strCancel, &m_strUndoOne, &m_strUndoFmt})
        largest.cx = std::max(largest.cx, pDC->GetTextExtent(*text).cx);
    // The 10 makes up for the 5 that drawing takes off at either side: a widest text of 120 needs
    // a row of 130.
    m_sizeItem = CSize(largest.cx + 10, largest.cy);
}

void CDARARibbonUndoButton::OnShowPopupMenu()
{
    CDARABaseRibbonElement::OnShowPopupMenu();
    m_bSmallIcons = FALSE;
    CDARARibbonBar* bar = GetTopLevelRibbonBar();
    // GetIconSize hands out this size, so it has to be ready before the palette's OnShowPopupMenu
    // runs below.
    if (m_sizeItem == CSize(0, 0) && bar && bar->GetSafeHwnd()) {
        CClientDC dc(bar);
        CFont* old = dc.SelectObject(bar->GetRibbonFont());
        MeasureItems(&dc);
        dc.SelectObject(old);
    }
    m_nActionNumber = -1;
    CDARARibbonPaletteButton::OnShowPopupMenu();
}

void CDARARibbonUndoButton::OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CDARARibbonPaletteIcon* pIcon,
                                              COLORREF clrText)
{
    if (!pIcon || nIconIndex < 0 || nIconIndex >= m_arActions.GetSize())
        return;
    // The icon's own flags are borrowed for the drawing and put back at the end: with 3 covered,
    // rows 0 to 2 look highlighted whatever state the icon is in.
    const BOOL highlighted = pIcon->m_bIsHighlighted, checked = pIcon->m_bIsChecked;
    pIcon->m_bIsHighlighted = nIconIndex < m_nActionNumber;
    pIcon->m_bIsChecked = FALSE;
    pIcon->OnFillBackground(pDC);
    CRect rectText = rectIcon;
    rectText.DeflateRect(5, 0);
    // Without a given colour the DC's own stays.
    pIcon->DrawRibbonText(pDC, m_arActions[nIconIndex], rectText, DT_SINGLELINE | DT_VCENTER, clrText);
    pIcon->OnDrawBorder(pDC);
    pIcon->m_bIsHighlighted = highlighted;
    pIcon->m_bIsChecked = checked;
}

void CDARARibbonUndoButton::OnClick(CPoint pt)
{
    m_nActionNumber = -1;
    CDARARibbonPaletteButton::OnClick(pt);
}

void CDARARibbonUndoButton::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARARibbonPaletteButton::CopyFrom(s);
    auto* src = DYNAMIC_DOWNCAST(CDARARibbonUndoButton, const_cast<CDARABaseRibbonElement*>(&s));
    // A source of another class has given its base part by now; the list fields here stay as they
    // are.
    if (!src)
        return;
    m_nActionNumber = src->m_nActionNumber;
    m_arActions.Copy(src->m_arActions);
    m_nIcons = src->m_nIcons;
    m_sizeItem = src->m_sizeItem;
    m_strCancel = src->m_strCancel;
    m_strUndoOne = src->m_strUndoOne;
    m_strUndoFmt = src->m_strUndoFmt;
}
