/*
 * Lays out, draws and owns a row of ribbon elements that stand side by side and act as one
 * element. Calls about parents, visibility, lookup, key lists and command updates are passed on to
 * the children, and lookups give back a child's answer. Sizes come first: GetRegularSize measures
 * the children, then OnAfterChangeRect hands each one a part of the group's rectangle, and OnDraw
 * and HitTest rely on those rectangles. An empty child rectangle means the child is not shown.
 * Children are deleted with the group, and CopyFrom builds its own copies, so two groups never
 * share a child.
 */
#include "officeui/ribbon/DARARibbonButtonsGroup.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARARibbonButtonsGroup, CDARABaseRibbonElement)

namespace {

// A null bar counts as not being a status bar, so a group that is not yet attached can be
// measured.
bool IsOnStatusBar(const CDARARibbonBar* pBar)
{
    return pBar && pBar->IsKindOf(RUNTIME_CLASS(CDARARibbonStatusBar));
}

}  // namespace

CDARARibbonButtonsGroup::~CDARARibbonButtonsGroup() { RemoveAll(); }

// The group takes ownership: RemoveAll deletes the child later, so it must be on the heap and
// belong to no other owner. Null is ignored. The ribbon bar is not set here; it reaches the
// children through SetParentRibbonBar.
void CDARARibbonButtonsGroup::AddButton(CDARABaseRibbonElement* pButton)
{
    if (!pButton)
        return;
    pButton->SetParentCategory(m_pParent);
    pButton->m_pParentGroup = this;
    m_arButtons.Add(pButton);
}

// Deletes the children before emptying the array, so pointers to them kept elsewhere are dead
// afterwards.
void CDARARibbonButtonsGroup::RemoveAll()
{
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        delete m_arButtons[i];
    m_arButtons.RemoveAll();
}

void CDARARibbonButtonsGroup::OnDrawImage(CDC* pDC, CRect rectImage, CDARABaseRibbonElement* pButton,
                                          int nImageIndex)
{
    // The disabled strip goes before the hot one, and an empty strip is never chosen over the
    // normal one. A disabled element that is highlighted therefore gets the hot strip when there
    // are no disabled images.
    CDARAImageStrip* strip = &m_Images;
    if (pButton->IsDisabled() && m_DisabledImages.GetCount() > 0)
        strip = &m_DisabledImages;
    else if (pButton->IsHighlighted() && m_HotImages.GetCount() > 0)
        strip = &m_HotImages;
    if (strip->GetCount() == 0)
        return;
    // Faded and shadow copies made before a change of system colours are
    // made again.
    strip->RefreshDerivedImages();
    CDARAImageDrawInfo info;
    if (!strip->PrepareDrawing(info, CSize(0, 0), FALSE))
        return;
    strip->RefreshDerivedImages();
    // The disabled flag is passed only when there is no disabled strip, so pictures from that
    // strip are not treated as disabled a second time.
    strip->DrawImage(pDC, rectImage.left + 1, rectImage.top, nImageIndex, FALSE,
                     pButton->IsDisabled() && m_DisabledImages.GetCount() == 0, FALSE, FALSE, FALSE);
    // Reached only after PrepareDrawing succeeded; the two calls must stay paired.
    strip->EndDrawing(info);
}

// The result is the index from the last child, or -1 for an empty group.
int CDARARibbonButtonsGroup::AddToListBox(CListBox* pWndListBox, BOOL bDeep)
{
    int index = -1;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        index = m_arButtons[i]->AddToListBox(pWndListBox, bDeep);
    return index;
}

// Widths add up and the tallest child sets the height: children of 22x22 and 30x24 give 52x24, or
// 54x24 on a status bar.
CSize CDARARibbonButtonsGroup::GetRegularSize(CDC* pDC)
{
    CSize size(0, 0);
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        CDARABaseRibbonElement* button = m_arButtons[i];
        button->SetInitialMode(TRUE);
        // Text is measured before GetSize, because a child's size can depend on its text extents.
        button->OnCalcTextSize(pDC);
        const CSize child = button->GetSize(pDC);
        size.cx += child.cx;
        size.cy = std::max(size.cy, child.cy);
    }
    if (IsOnStatusBar(m_pRibbonBar))
        size.cx += 2;
    return size;
}

void CDARARibbonButtonsGroup::OnAfterChangeRect(CDC* pDC)
{
    const bool qat = IsQAT() != FALSE;
    const bool inCaption = qat && m_pRibbonBar && m_pRibbonBar->m_bQuickAccessToolbarOnTop &&
                           m_pRibbonBar->m_bReplaceFrameCaption;
    const bool statusBar = IsOnStatusBar(m_pRibbonBar);
    // Insets are in pixels. With a quick access group outside the caption and a height of 25, the
    // top inset is 2 and the bottom one 1, so the row is 22 high.
    const int topInset = qat && !inCaption ? 2 : (statusBar ? 1 : 0);
    const int bottomInset = qat || statusBar ? 1 : 0;
    const int rowHeight = m_rect.Height() - topInset - bottomInset;
    const INT_PTR count = m_arButtons.GetSize();
    // In a quick access group the last child keeps its place whatever else is dropped, so its
    // width is taken off the limit for the others.
    CDARABaseRibbonElement* reserved = qat && count > 0 ? m_arButtons[count - 1] : nullptr;
    int limit = m_rect.right;
    if (reserved)
        limit -= reserved->GetSize(pDC).cx;
    // Set before the empty case below returns, so hidden children get the flag too.
    for (INT_PTR i = 0; i < count; ++i)
        m_arButtons[i]->m_bGroupLayoutFlag =
            m_arButtons[i]->m_pRibbonBar == nullptr || m_arButtons[i]->m_pRibbonBar->IsExtendedElement(this);
    // An empty group empties its children as well; otherwise their old rectangles would still
    // answer HitTest.
    if (m_rect.IsRectEmpty()) {
        for (INT_PTR i = 0; i < count; ++i) {
            m_arButtons[i]->m_rect.SetRectEmpty();
            m_arButtons[i]->OnAfterChangeRect(pDC);
        }
        return;
    }
    int x = m_rect.left + (qat ? 2 : 0);
    bool overflowed = false;
    for (INT_PTR i = 0; i < count; ++i) {
        CDARABaseRibbonElement* button = m_arButtons[i];
        // Set again on each layout, which also covers children made by CopyFrom, where no category
        // is assigned.
        button->SetParentCategory(m_pParent);
        const CSize size = button->GetSize(pDC);
        if (button == reserved) {
            button->m_rect = CRect(x, m_rect.top, x + size.cx, m_rect.top + rowHeight - 1);
        } else {
            button->m_rect = CRect(x, m_rect.top + topInset, x + size.cx, m_rect.top + topInset + rowHeight);
            // A child that crosses the limit is hidden and does not advance x, so a narrower one
            // after it may still take the space. With a group from 0 to 100 and a last child 12
            // wide, the limit is 88: from x = 2, two children of 30 end at 62, a third would end
            // at 92 and is hidden, and the last child lands at 62 to 74. Once something is hidden,
            // later separators are hidden too, even if they would fit.
            if (button->m_rect.right > limit || (overflowed && button->IsSeparator())) {
                button->m_rect.SetRectEmpty();
                overflowed = true;
            }
        }
        if (!button->m_rect.IsRectEmpty())
            x += size.cx;
        button->OnAfterChangeRect(pDC);
        // Place in the row by index, hidden children included: 1 for an only child, 2 for the
        // first, 3 for the last, 4 for those between.
        button->m_Location = i == 0 ? (count == 1 ? 1 : 2) : (i == count - 1 ? 3 : 4);
    }
}

void CDARARibbonButtonsGroup::OnShow(BOOL bShow)
{
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->OnShow(bShow);
}

// Answers with the direct child under the point and does not descend further. Hidden children
// cannot match, since an empty rectangle contains no point.
CDARABaseRibbonElement* CDARARibbonButtonsGroup::HitTest(CPoint point)
{
    return FirstOf([&](CDARABaseRibbonElement* b) { return b->m_rect.PtInRect(point) ? b : nullptr; });
}

void CDARARibbonButtonsGroup::SetParentRibbonBar(CDARARibbonBar* pBar)
{
    CDARABaseRibbonElement::SetParentRibbonBar(pBar);
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->SetParentRibbonBar(pBar);
}

void CDARARibbonButtonsGroup::SetParentCategory(CDARARibbonCategory* pCategory)
{
    CDARABaseRibbonElement::SetParentCategory(pCategory);
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->SetParentCategory(pCategory);
}

void CDARARibbonButtonsGroup::SetParentMenu(CDARARibbonPanelMenuBar* pMenuBar)
{
    CDARABaseRibbonElement::SetParentMenu(pMenuBar);
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->SetParentMenu(pMenuBar);
}

void CDARARibbonButtonsGroup::SetOriginal(CDARABaseRibbonElement* pOriginal)
{
    CDARABaseRibbonElement::SetOriginal(pOriginal);
    auto* group = DYNAMIC_DOWNCAST(CDARARibbonButtonsGroup, pOriginal);
    // Children are paired with their originals by index, which is only meaningful when both groups
    // have the same number. If CopyFrom skipped a child, the counts differ and no child is linked.
    if (group && group->GetCount() > 0 && group->GetCount() == GetCount())
        for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
            m_arButtons[i]->SetOriginal(group->m_arButtons[i]);
}

void CDARARibbonButtonsGroup::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARABaseRibbonElement::CopyFrom(s);
    auto* src = DYNAMIC_DOWNCAST(CDARARibbonButtonsGroup, const_cast<CDARABaseRibbonElement*>(&s));
    if (!src)
        return;
    RemoveAll();
    for (INT_PTR i = 0; i < src->m_arButtons.GetSize(); ++i) {
        CDARABaseRibbonElement* child = src->m_arButtons[i];
        // Creating through the runtime class keeps the child's real type. A class without dynamic
        // creation yields null and is left out of the copy.
        auto* copy = static_cast<CDARABaseRibbonElement*>(child->GetRuntimeClass()->CreateObject());
        if (!copy)
            continue;
        copy->CopyFrom(*child);
        copy->m_pParentGroup = this;
        m_arButtons.Add(copy);
    }
    src->m_Images.CopyTo(m_Images);
    src->m_HotImages.CopyTo(m_HotImages);
    src->m_DisabledImages.CopyTo(m_DisabledImages);
}

void CDARARibbonButtonsGroup::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    const COLORREF text = CDARAVisualManager::GetInstance()->OnDrawRibbonButtonsGroup(pDC, this, m_rect);
    // A colour of -1 from the visual manager means keep the current one. Either way old holds the
    // colour that was set before, so the restore at the end is right in both cases.
    const COLORREF old = text != (COLORREF)-1 ? pDC->SetTextColor(text) : pDC->GetTextColor();
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        CDARABaseRibbonElement* button = m_arButtons[i];
        if (button->m_rect.IsRectEmpty())
            continue;
        // Inside a group a child with an image shows the image only.
        const bool imageOnly = button->GetImageSize(ImageSmall) != CSize(0, 0);
        // The text is emptied only while the child draws and is put back straight after, so
        // lookups and measuring still see it. Nothing may leave the loop between the two steps.
        const CString label = button->m_strText;
        if (imageOnly)
            button->m_strText.Empty();
        button->OnDraw(pDC);
        if (imageOnly)
            button->m_strText = label;
    }
    pDC->SetTextColor(old);
}

// Drops the text extents cached by the children; GetRegularSize measures them again.
void CDARARibbonButtonsGroup::CleanUpSizes()
{
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->CleanUpSizes();
}

// Children are asked first, then the base class. The lookups by ID, data and original below ask
// the children only.
CDARABaseRibbonElement* CDARARibbonButtonsGroup::Find(const CDARABaseRibbonElement* pElement)
{
    if (CDARABaseRibbonElement* found = FirstOf([&](CDARABaseRibbonElement* b) { return b->Find(pElement); }))
        return found;
    return CDARABaseRibbonElement::Find(pElement);
}

CDARABaseRibbonElement* CDARARibbonButtonsGroup::FindByID(UINT uiCmdID)
{
    return FirstOf([&](CDARABaseRibbonElement* b) { return b->FindByID(uiCmdID); });
}

CDARABaseRibbonElement* CDARARibbonButtonsGroup::FindByData(DWORD_PTR dwData)
{
    return FirstOf([&](CDARABaseRibbonElement* b) { return b->FindByData(dwData); });
}

CDARABaseRibbonElement* CDARARibbonButtonsGroup::FindByOriginal(CDARABaseRibbonElement* pOriginal)
{
    return FirstOf([&](CDARABaseRibbonElement* b) { return b->FindByOriginal(pOriginal); });
}

CDARABaseRibbonElement* CDARARibbonButtonsGroup::GetPressed()
{
    return FirstOf([](CDARABaseRibbonElement* b) { return b->GetPressed(); });
}

CDARABaseRibbonElement* CDARARibbonButtonsGroup::GetDroppedDown()
{
    return FirstOf([](CDARABaseRibbonElement* b) { return b->GetDroppedDown(); });
}

CDARABaseRibbonElement* CDARARibbonButtonsGroup::GetHighlighted()
{
    return FirstOf([](CDARABaseRibbonElement* b) { return b->GetHighlighted(); });
}

CDARABaseRibbonElement* CDARARibbonButtonsGroup::GetFocused()
{
    return FirstOf([](CDARABaseRibbonElement* b) { return b->GetFocused(); });
}

CDARABaseRibbonElement* CDARARibbonButtonsGroup::GetFirstTabStop()
{
    return FirstOf([](CDARABaseRibbonElement* b) { return b->GetFirstTabStop(); });
}

// Walks backwards so that the last child with a tab stop wins.
CDARABaseRibbonElement* CDARARibbonButtonsGroup::GetLastTabStop()
{
    for (INT_PTR i = m_arButtons.GetSize() - 1; i >= 0; --i)
        if (CDARABaseRibbonElement* found = m_arButtons[i]->GetLastTabStop())
            return found;
    return nullptr;
}

void CDARARibbonButtonsGroup::AddToKeyList(CDARARibbonKeyTipArray& arElems)
{
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->AddToKeyList(arElems);
}

void CDARARibbonButtonsGroup::GetElementsByID(UINT uiCmdID, CDARARibbonElementArray& arElements)
{
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->GetElementsByID(uiCmdID, arElements);
}

void CDARARibbonButtonsGroup::GetVisibleElements(CDARARibbonElementArray& arElements)
{
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->GetVisibleElements(arElements);
}

void CDARARibbonButtonsGroup::OnRTLChanged(BOOL bIsRTL)
{
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->OnRTLChanged(bIsRTL);
}

void CDARARibbonButtonsGroup::GetItemIDsList(CList<UINT, UINT>& lstItems) const
{
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->GetItemIDsList(lstItems);
}

void CDARARibbonButtonsGroup::OnUpdateCmdUI(CDARARibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->OnUpdateCmdUI(pCmdUI, pTarget, bDisableIfNoHndler);
}

// Replaces the first match, looking into nested children as it goes. On TRUE the element belongs
// to the group, or to the child that accepted it, and the old one has been deleted; on FALSE the
// caller still owns it.
BOOL CDARARibbonButtonsGroup::ReplaceByID(UINT uiCmdID, CDARABaseRibbonElement* pElem)
{
    if (!pElem)
        return FALSE;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        CDARABaseRibbonElement* child = m_arButtons[i];
        if (child->GetID() == uiCmdID) {
            // The state must be copied while the old child still exists. The parent group is set
            // after the copy, so that whatever CopyFrom writes there cannot override it.
            pElem->CopyFrom(*child);
            pElem->m_pParentGroup = this;
            m_arButtons[i] = pElem;
            delete child;
            return TRUE;
        }
        if (child->ReplaceByID(uiCmdID, pElem))
            return TRUE;
    }
    return FALSE;
}
