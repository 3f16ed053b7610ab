/*
 * Lays out, draws and routes input for one ribbon page: a row of panels, its tab and two scroll
 * buttons. RecalcLayout has RecalcPanelWidths measure the width stages of the panels, FitPanels
 * choose a stage for each and ReposPanels place them from m_nScrollOffset; UpdateScrollButtons
 * then follows. OnScrollHorz shifts the row without running FitPanels again. A -1 in
 * m_nLastCategoryWidth or m_nMinWidth means the value must be worked out anew, so code that
 * changes panels or sizes has to reset them. The tab activates the page, or hides and shows its
 * panels through the bar's m_dwHideFlags.
 */
#include "officeui/ribbon/DARARibbonCategory.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include <algorithm>
#include <ctime>

IMPLEMENT_DYNCREATE(CDARARibbonCategory, CObject)

namespace {

// Pixels moved when OnScrollHorz is given an offset of 0, as OnAutoRepeat does.
const int kDefaultScrollStep = 50;

}  // namespace

CDARARibbonCategory::CDARARibbonCategory() { CommonInit(nullptr, nullptr, 0, 0, CSize(0, 0), CSize(0, 0)); }

BOOL CDARARibbonCategory::IsMainButtonInTabRow() const
{
    return m_pParentRibbonBar && m_pParentRibbonBar->m_bMainButtonInTabRow;
}

// Null unless the category is shown in a popup menu.
CDARABaseRibbonElement* CDARARibbonCategory::GetParentButton() const
{
    return m_pParentMenuBar ? m_pParentMenuBar->GetParentRibbonElement() : nullptr;
}

CDARARibbonCategory::CDARARibbonCategory(CDARARibbonBar* pRibbonBar, LPCTSTR lpszName, UINT uiSmallImagesResID,
                                         UINT uiLargeImagesResID, CSize sizeSmallImage, CSize sizeLargeImage)
{
    CommonInit(pRibbonBar, lpszName, uiSmallImagesResID, uiLargeImagesResID, sizeSmallImage, sizeLargeImage);
}

// The category owns its panels and its hidden elements, so pointers handed out by AddPanel or
// FindByID die with it.
CDARARibbonCategory::~CDARARibbonCategory()
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        delete m_arPanels[i];
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        delete m_arElements[i];
}

void CDARARibbonCategory::CommonInit(CDARARibbonBar* pRibbonBar, LPCTSTR lpszName, UINT uiSmallImagesResID,
                                     UINT uiLargeImagesResID, CSize sizeSmallImage, CSize sizeLargeImage)
{
    m_pParentRibbonBar = pRibbonBar;
    CString name = lpszName ? lpszName : L"";
    CString keys;
    // Text after the first line feed holds the key-tip keys: "Home\nH" gives the name "Home" and
    // the keys "H".
    const int lf = name.Find(L'\n');
    if (lf >= 0) {
        keys = name.Mid(lf + 1);
        name = name.Left(lf);
    }
    SetName(name);
    // SetName stores keys of its own from the & markers, so explicit ones must come after it.
    // "&Home\nX" ends with the keys "X".
    if (lf >= 0)
        m_Tab.SetKeys(keys);
    if (sizeSmallImage != CSize(0, 0))
        m_SmallImages.SetImageSize(sizeSmallImage);
    if (sizeLargeImage != CSize(0, 0))
        m_LargeImages.SetImageSize(sizeLargeImage);
    if (uiSmallImagesResID)
        m_SmallImages.Load(uiSmallImagesResID, nullptr, FALSE);
    if (uiLargeImagesResID)
        m_LargeImages.Load(uiLargeImagesResID, nullptr, FALSE);
    const CDARAGlobals& g = DARAGlobals();
    if (g.m_bScaleImages && g.m_dblScale != 1.0) {
        // The test looks at the size passed in, so only the standard 16 and 32 pixel strips are
        // scaled. A strip of 20x20 images keeps its size even at a scale of 1.5.
        if (sizeSmallImage == CSize(16, 16)) {
            m_SmallImages.CreateDerivedImage(0);
            m_SmallImages.ResizeImages(g.m_dblScale);
        }
        if (sizeLargeImage == CSize(32, 32)) {
            m_LargeImages.CreateDerivedImage(0);
            m_LargeImages.ResizeImages(g.m_dblScale);
        }
    }
    m_Tab.SetParentCategory(this);
    m_ScrollLeft.SetParentCategory(this);
    m_ScrollRight.SetParentCategory(this);
    // Both scroll buttons are of one class; this flag alone tells OnAutoRepeat which way to move.
    m_ScrollLeft.m_bIsLeft = TRUE;
    m_nScrollOffset = 0;
}

// Splits the & markers off the name. "&Home" gives the key H and the name "Home", because the
// marked letter is added to the name on the next pass.
void CDARARibbonCategory::SetName(LPCTSTR lpszName)
{
    const CString raw = lpszName ? lpszName : L"";
    CString name, keys;
    for (int i = 0; i < raw.GetLength(); ++i) {
        if (raw[i] == L'&' && i + 1 < raw.GetLength()) {
            keys += raw[i + 1];
            name += raw[i + 1] == L'&' ? CString(L"&") : CString();
            // A doubled ampersand puts one into the name, so "R&&D" is shown as "R&D". The second
            // must be skipped here or it would be read as a new marker.
            if (raw[i + 1] == L'&')
                ++i;
            continue;
        }
        // Only an ampersand at the very end gets this far without having been handled, and it is
        // dropped: "Save&" becomes "Save".
        if (raw[i] != L'&')
            name += raw[i];
    }
    m_strName = name;
    m_Tab.SetKeys(keys);
    m_Tab.m_strText = name;
}

CDARARibbonPanel* CDARARibbonCategory::AddPanel(LPCTSTR lpszName, HICON hIcon, CRuntimeClass* pRTI,
                                                BOOL bAutoDestroyIcon, int nInsertAt)
{
    CDARARibbonPanel* panel = nullptr;
    if (pRTI) {
        CObject* object = pRTI->CreateObject();
        panel = DYNAMIC_DOWNCAST(CDARARibbonPanel, object);
        // The class may fail to create an object or create something that is no panel. The object
        // is deleted (null is harmless) and the caller gets null, with the category unchanged.
        if (!panel) {
            delete object;
            return nullptr;
        }
        panel->CommonInit(lpszName, hIcon, bAutoDestroyIcon);
    } else {
        panel = new CDARARibbonPanel(lpszName, hIcon, bAutoDestroyIcon);
    }
    // An index out of range appends. With three panels, -1 and 7 both put the new one last, and 3
    // does the same through InsertAt.
    if (nInsertAt < 0 || nInsertAt > m_arPanels.GetSize())
        m_arPanels.Add(panel);
    else
        m_arPanels.InsertAt(nInsertAt, panel);
    panel->m_pParent = this;
    // These two buttons are members of the panel and not among its elements, so they are given
    // their category separately.
    panel->m_btnDefault.SetParentCategory(this);
    panel->m_btnLaunch.SetParentCategory(this);
    // Forces the next RecalcLayout to fit the row again, even when the category's own width has
    // not changed.
    m_nLastCategoryWidth = m_nMinWidth = -1;
    return panel;
}

CDARARibbonPanel* CDARARibbonCategory::GetPanel(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arPanels.GetSize() ? m_arPanels[nIndex] : nullptr;
}

// Takes ownership of an element that belongs to the category but to no panel. It can be found and
// listed, yet is never placed or drawn here.
void CDARARibbonCategory::AddHidden(CDARABaseRibbonElement* pElem)
{
    if (!pElem)
        return;
    pElem->SetParentCategory(this);
    m_arElements.Add(pElem);
}

CSize CDARARibbonCategory::GetImageSize(BOOL bLarge) const
{
    return bLarge ? m_LargeImages.GetImageSize() : m_SmallImages.GetImageSize();
}

int CDARARibbonCategory::GetImageCount(BOOL bLarge) const
{
    return bLarge ? m_LargeImages.GetCount() : m_SmallImages.GetCount();
}

// The tallest panel, plus one line of text, plus 7. Panels of 60 and 66 with text 15 high give 66
// + 15 + 7 = 88. The text height comes from the font selected in pDC.
int CDARARibbonCategory::GetMaxHeight(CDC* pDC)
{
    int height = 0;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        height = std::max(height, m_arPanels[i]->GetHeight(pDC));
    // An empty string would measure zero high, so a space stands in for a missing name.
    const CSize name = pDC->GetTextExtent(m_strName.IsEmpty() ? CString(L" ") : m_strName);
    return height + name.cy + 7;
}

// The width of the row with each panel shrunk to its default button. Three buttons of 40 give 2 +
// 3 * 42 = 128.
int CDARARibbonCategory::GetMinWidth(CDC* pDC)
{
    int width = 2;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        width += m_arPanels[i]->GetDefaultButtonWidth(pDC) + 2;
    return width;
}

CDARABaseRibbonElement* CDARARibbonCategory::FindByID(UINT nID, BOOL bVisibleOnly)
{
    // Hidden elements come first, so one of them wins over a panel's element with the same id
    // unless bVisibleOnly is set.
    if (!bVisibleOnly)
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            if (m_arElements[i]->GetID() == nID)
                return m_arElements[i];
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arPanels[i]->FindByID(nID))
            return found;
    return nullptr;
}

// Appends to what the array already holds, unlike GetElements, which empties it first. Panel
// elements come before hidden ones, the reverse of the order in FindByID.
void CDARARibbonCategory::GetElementsByID(UINT nID, CDARARibbonElementArray& arElements)
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->GetElementsByID(nID, arElements);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->GetID() == nID)
            arElements.Add(m_arElements[i]);
}

void CDARARibbonCategory::GetElements(CDARARibbonElementArray& arElements)
{
    arElements.RemoveAll();
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->GetElements(arElements);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        arElements.Add(m_arElements[i]);
}

void CDARARibbonCategory::GetVisibleElements(CDARARibbonElementArray& arElements)
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->GetVisibleElements(arElements);
}

void CDARARibbonCategory::GetKeyTipElements(CDARARibbonElementArray& arElements)
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->GetKeyTipElements(arElements);
}

CDARARibbonPanel* CDARARibbonCategory::FindPanelWithElem(const CDARABaseRibbonElement* pElem) const
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CDARARibbonPanel* panel = m_arPanels[i];
        // The default and launch buttons are compared by address because they are members of the
        // panel.
        if (panel->Find(pElem) || pElem == &panel->m_btnDefault || pElem == &panel->m_btnLaunch)
            return panel;
    }
    return nullptr;
}

CDARABaseRibbonElement* CDARARibbonCategory::GetDroppedDown()
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arPanels[i]->GetDroppedDown())
            return found;
    return nullptr;
}

CDARABaseRibbonElement* CDARARibbonCategory::GetFocused()
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arPanels[i]->GetFocused())
            return found;
    return nullptr;
}

// Panels scrolled out of sight have an empty rectangle, which contains no point, so they are never
// returned.
CDARARibbonPanel* CDARARibbonCategory::GetPanelFromPoint(CPoint point) const
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (m_arPanels[i]->m_rect.PtInRect(point))
            return m_arPanels[i];
    return nullptr;
}

CDARABaseRibbonElement* CDARARibbonCategory::HitTestScrollButtons(CPoint point)
{
    if (m_ScrollLeft.m_rect.PtInRect(point))
        return &m_ScrollLeft;
    if (m_ScrollRight.m_rect.PtInRect(point))
        return &m_ScrollRight;
    return nullptr;
}

CDARABaseRibbonElement* CDARARibbonCategory::HitTest(CPoint point, BOOL bCheckPanelCaption)
{
    // The scroll buttons lie over the ends of the row, so they must be asked before the panel
    // beneath them.
    if (CDARABaseRibbonElement* scroll = HitTestScrollButtons(point))
        return scroll;
    CDARARibbonPanel* panel = GetPanelFromPoint(point);
    return panel ? panel->HitTest(point, bCheckPanelCaption) : nullptr;
}

int CDARARibbonCategory::HitTestEx(CPoint point) const
{
    CDARARibbonPanel* panel = GetPanelFromPoint(point);
    return panel ? panel->HitTestEx(point) : -1;
}

void CDARARibbonCategory::RecalcPanelWidths(CDC* pDC)
{
    int height = -1;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        // A filled m_arWidths serves as a cache: only new panels, or those emptied by
        // CleanUpSizes, are measured.
        if (m_arPanels[i]->m_arWidths.GetSize() != 0)
            continue;
        // The common height is worked out once, and only if some panel needs measuring, since it
        // asks each panel for its own height.
        if (height < 0)
            height = GetMaxHeight(pDC);
        m_arPanels[i]->RecalcWidths(pDC, height);
        // New stages make the old fit stale. The -1 makes the width comparison in RecalcLayout
        // fail, so the row is laid out.
        m_nLastCategoryWidth = -1;
    }
    m_nMinWidth = -1;
}

// Throws away both the panels' own sizes and their stages, so the next RecalcLayout measures
// everything again.
void CDARARibbonCategory::CleanUpSizes()
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        m_arPanels[i]->CleanUpSizes();
        m_arPanels[i]->m_arWidths.RemoveAll();
    }
    m_nLastCategoryWidth = m_nMinWidth = -1;
}

void CDARARibbonCategory::ResetPanelsLayout()
{
    // Stage 0 is where fitting starts; higher indexes are the steps by which a panel gives way.
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->m_nCurrWidthIndex = 0;
    m_nScrollOffset = 0;
}

// Tells whether the panels fit at their current stages and, on the way, marks those at their last
// stage as collapsed. A panel with a single stage is never marked.
BOOL CDARARibbonCategory::SetPanelsLayoutFits(int nWidth)
{
    int sum = 0;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CDARARibbonPanel* panel = m_arPanels[i];
        const int stages = (int)panel->m_arWidths.GetSize();
        panel->m_bForceCollapse = stages > 1 && panel->m_nCurrWidthIndex == stages - 1;
        // A stage of 100 with a margin of 4 takes 100 + 8 + 2 = 110, the last 2 being the gap to
        // the next panel.
        if (stages > 0)
            sum += panel->m_arWidths[panel->m_nCurrWidthIndex] + 2 * panel->m_nXMargin + 2;
        // Leaving early keeps the collapse marks of later panels as they were. A pass that returns
        // TRUE has visited them all.
        if (sum > nWidth)
            return FALSE;
    }
    return TRUE;
}

void CDARARibbonCategory::FitPanels(int nWidth)
{
    // At this width nothing but collapsed panels can fit, so the search is skipped and scrolling
    // handles what still sticks out.
    if (nWidth <= m_nMinWidth) {
        for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
            CDARARibbonPanel* panel = m_arPanels[i];
            panel->m_bForceCollapse = TRUE;
            // The last stage is the collapsed one; the lower bound keeps the index at 0 for a
            // panel without stages.
            panel->m_nCurrWidthIndex = std::max(0, (int)panel->m_arWidths.GetSize() - 1);
        }
        return;
    }
    while (!SetPanelsLayoutFits(nWidth)) {
        // The panel with the most stages left gives way; the rightmost of equals.
        CDARARibbonPanel* best = nullptr;
        int bestLeft = 0;
        for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
            CDARARibbonPanel* panel = m_arPanels[i];
            const int left = (int)panel->m_arWidths.GetSize() - 1 - panel->m_nCurrWidthIndex;
            // With 2, 3 and 3 stages left, the third panel gives way first, then the second, then
            // the third again. Taking >= and not > is what lets the rightmost win.
            if (left >= 1 && left >= bestLeft) {
                best = panel;
                bestLeft = left;
            }
        }
        // No panel can shrink further. Without this exit the loop would never end, because nothing
        // would change between passes.
        if (!best)
            break;
        best->m_nCurrWidthIndex++;
    }
}

void CDARARibbonCategory::RepaintArea()
{
    if (m_pParentRibbonBar && m_pParentRibbonBar->GetSafeHwnd())
        m_pParentRibbonBar->RedrawWindow(&m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDARARibbonCategory::RecalcLayout(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    // In a popup menu nothing is taken from the cache; the panels are measured anew at each
    // layout.
    if (m_pParentMenuBar)
        CleanUpSizes();
    RecalcPanelWidths(pDC);
    if (m_arPanels.GetSize() == 0)
        return;
    // The stacked layout returns before the scroll buttons and the minimum width are worked out.
    if (m_bIsVerticalLayout) {
        ReposPanelsVertical(pDC);
        RepaintArea();
        return;
    }
    if (m_nMinWidth < 0)
        m_nMinWidth = GetMinWidth(pDC);
    bool changed = false;
    const DWORD hide = m_pParentRibbonBar ? m_pParentRibbonBar->m_dwHideFlags : 0;
    // Either of the two low bits hides the panels in the bar. A popup menu shows them all the
    // same, so it is left out.
    if ((hide & 3) && !m_pParentMenuBar) {
        for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
            m_arPanels[i]->Reposition(pDC, CRect());
            m_arPanels[i]->OnShow(FALSE);
        }
        // When the panels come back at the same width, the row must still be laid out, since their
        // rectangles are now empty.
        m_nLastCategoryWidth = m_nMinWidth = -1;
    } else if (m_rect.Width() != m_nLastCategoryWidth || m_rect.top != m_nLastCategoryOffsetY) {
        // A changed width or top edge, or a -1 from elsewhere, leads here; a change of height
        // alone does not.
        m_nLastCategoryWidth = m_rect.Width();
        m_nLastCategoryOffsetY = m_rect.top;
        CRect r = m_rect;
        // ReposPanels takes off the same margins. The two must agree, or panels would be fitted to
        // one width and placed in another.
        r.DeflateRect(4, 3, 4, 4);
        // Fitting only ever moves to higher stages, so it must start from 0 or panels would not
        // widen again when the window grows. This also scrolls the row back to its start.
        ResetPanelsLayout();
        FitPanels(r.Width());
        ReposPanels(pDC);
        changed = true;
    }
    // Runs after the reset above, since the scroll offset and the minimum width decide which
    // buttons appear.
    UpdateScrollButtons();
    const bool scrolling = !m_ScrollLeft.m_rect.IsRectEmpty() || !m_ScrollRight.m_rect.IsRectEmpty();
    if (changed && scrolling)
        RepaintArea();
}

// Places the panels from left to right at their chosen stages, moved by the scroll offset. It
// relies on RecalcLayout having measured the stages and the minimum width.
void CDARARibbonCategory::ReposPanels(CDC* pDC)
{
    CRect r = m_rect;
    r.DeflateRect(4, 3, 4, 4);
    // The same test as in FitPanels, repeated because OnScrollHorz comes here without fitting.
    const bool allCollapsed = r.Width() <= m_nMinWidth;
    // With the category at 0 and an offset of 50, the first panel starts at 4 - 50 = -46.
    int x = r.left - m_nScrollOffset;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CDARARibbonPanel* panel = m_arPanels[i];
        if (allCollapsed) {
            panel->m_bForceCollapse = TRUE;
            panel->m_nCurrWidthIndex = std::max(0, (int)panel->m_arWidths.GetSize() - 1);
        }
        const int stage = panel->m_arWidths.GetSize() > 0 ? panel->m_arWidths[panel->m_nCurrWidthIndex] : 0;
        const CRect given(x, r.top, x + stage + 2 * panel->m_nXMargin, r.bottom);
        panel->Reposition(pDC, given);
        // Taken from the rectangle the panel really got, which may differ from the one given. It
        // must be read before the panel is emptied below, or the following panels would lose their
        // place.
        x = panel->m_rect.right + 2;
        if (given.right <= r.left + 4 || given.left >= r.right - 4)
            panel->Reposition(pDC, CRect());  // scrolled out of sight
        // Showing its own button cleared the flag: the panel stays collapsed
        // at the next layout of its own.
        if (allCollapsed)
            panel->m_bForceCollapse = TRUE;
        panel->OnAfterChangeRect(pDC);
    }
}

void CDARARibbonCategory::ReposPanelsVertical(CDC* pDC)
{
    // Panels stacked, each as wide as the category.
    ResetPanelsLayout();
    CRect r = m_rect;
    r.DeflateRect(4, 6, 4, 8);
    const CDARAGlobals& g = DARAGlobals();
    // Added to the height of each panel and rounded to the nearest pixel: 16 unscaled, 24 at a
    // scale of 1.5.
    const int extra = g.m_bScaleImages && g.m_dblScale != 1.0 ? (int)(g.m_dblScale * 16 + 0.5) : 16;
    int y = r.top;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CDARARibbonPanel* panel = m_arPanels[i];
        const int last = (int)panel->m_arWidths.GetSize() - 1;
        // Stops at the first stage that fits the width, or at the last one if none does.
        while (panel->m_nCurrWidthIndex < last &&
               panel->m_arWidths[panel->m_nCurrWidthIndex] + 2 * panel->m_nXMargin > r.Width())
            panel->m_nCurrWidthIndex++;
        // Ending at the last stage would mean a collapsed panel. A stacked one goes back to its
        // first stage instead, even if that is wider than the column.
        if (panel->m_nCurrWidthIndex == last && last > 0)
            panel->m_nCurrWidthIndex = 0;
        // The height is asked for only now, after the stage is settled.
        const CRect given(r.left, y, r.right, y + panel->GetHeight(pDC) + extra);
        panel->Reposition(pDC, given);
        // Reposition may leave the panel narrower than the column, so its edge is drawn out, and
        // the launch button and caption have to follow.
        panel->m_rect.right = r.right;
        CDARARibbonLaunchButton& launch = panel->GetLaunchButton();
        // The launch button ends one pixel inside the new edge: with the panel ending at 200 and
        // the button at 150, it moves by 49 to 199.
        if (!launch.m_rect.IsRectEmpty())
            launch.m_rect.OffsetRect(panel->m_rect.right - 1 - launch.m_rect.right, 0);
        if (!panel->m_rectCaption.IsRectEmpty())
            panel->m_rectCaption.right = panel->m_rect.right;
        // Read before the panel may be emptied below, as the next one starts from it.
        y = panel->m_rect.bottom + 8;
        if (given.bottom <= r.top + 6 || given.top >= r.bottom - 8)
            panel->Reposition(pDC, CRect());  // out of sight
        panel->OnAfterChangeRect(pDC);
    }
}

void CDARARibbonCategory::UpdateScrollButtons()
{
    m_ScrollLeft.m_pParentMenu = m_ScrollRight.m_pParentMenu = m_pParentMenuBar;
    const CDARAGlobals& g = DARAGlobals();
    // The fraction is cut off: a scale of 1.5 gives 19 pixels, not 20.
    const int w = g.m_bScaleImages ? (int)(13 * g.m_dblScale) : 13;
    // Kept so that the strip the right button leaves can be repainted once the button is gone.
    const CRect oldRight = m_ScrollRight.m_rect;
    // An empty rectangle is how a scroll button is hidden; drawing, hit testing and the layout all
    // test for it.
    if (m_nScrollOffset > 0)
        m_ScrollLeft.m_rect = CRect(m_rect.left, m_rect.top, m_rect.left + w, m_rect.bottom);
    else
        m_ScrollLeft.m_rect.SetRectEmpty();
    // Shown while the row reaches past the right edge. With 300 pixels for a minimum of 400, the
    // button stays until the offset is 100.
    if (m_rect.Width() + m_nScrollOffset < m_nMinWidth)
        m_ScrollRight.m_rect = CRect(m_rect.right - w, m_rect.top, m_rect.right, m_rect.bottom);
    else
        m_ScrollRight.m_rect.SetRectEmpty();
    if (!oldRight.IsRectEmpty() && m_ScrollRight.m_rect.IsRectEmpty() && m_pParentRibbonBar &&
        m_pParentRibbonBar->GetSafeHwnd())
        m_pParentRibbonBar->RedrawWindow(&oldRight, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Moves the row by the given number of pixels and returns TRUE only if it really moved. Callers
// that scroll in a loop depend on the FALSE at either end to stop.
BOOL CDARARibbonCategory::OnScrollHorz(BOOL bScrollLeft, int nScrollOffset)
{
    if (nScrollOffset == 0)
        nScrollOffset = kDefaultScrollStep;
    const int old = m_nScrollOffset;
    int offset = bScrollLeft ? m_nScrollOffset - nScrollOffset : m_nScrollOffset + nScrollOffset;
    offset = std::max(0, offset);
    // With a minimum of 400, a width of 300 and an offset of 80, a step of 50 is cut from 130 to
    // 100. A row that fits, or has a minimum of -1, allows only 0.
    offset = std::min(offset, std::max(0, m_nMinWidth - m_rect.Width()));
    m_nScrollOffset = offset;
    // Without a window the offset still changes, but no panel is moved.
    if (m_pParentRibbonBar && m_pParentRibbonBar->GetSafeHwnd()) {
        CClientDC dc(m_pParentRibbonBar);
        CFont* oldFont = dc.SelectObject(m_pParentRibbonBar->GetRibbonFont());
        ReposPanels(&dc);
        UpdateScrollButtons();
        dc.SelectObject(oldFont);
        // In a popup the whole parent window is repainted with its children, because the panels
        // are shown there and not in the bar.
        if (m_pParentMenuBar && m_pParentMenuBar->GetSafeHwnd()) {
            if (CWnd* popup = m_pParentMenuBar->GetParent())
                popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        } else {
            RepaintArea();
        }
    }
    return m_nScrollOffset != old;
}

// Has a side effect: a scrolled row is brought back to its start, so that the element returned has
// a place on screen.
CDARABaseRibbonElement* CDARARibbonCategory::GetFirstVisibleElement()
{
    if (m_arPanels.GetSize() == 0)
        return nullptr;
    if (m_nScrollOffset > 0)
        OnScrollHorz(TRUE, m_nScrollOffset);
    CDARARibbonPanel* panel = m_arPanels[0];
    // A collapsed panel shows only its default button, so that stands for its elements.
    if (panel->IsCollapsed())
        return &panel->GetDefaultButton();
    return panel->GetCount() > 0 ? panel->GetElement(0) : nullptr;
}

// The counterpart for the right end, which scrolls the row as far as it goes. Only the last panel
// is asked, so null comes back if it is open and empty.
CDARABaseRibbonElement* CDARARibbonCategory::GetLastVisibleElement()
{
    if (m_arPanels.GetSize() == 0)
        return nullptr;
    // Each step moves the row; the bound keeps a row that cannot move from looping.
    for (int guard = 0; guard < 1000 && !m_ScrollRight.m_rect.IsRectEmpty() && OnScrollHorz(FALSE); ++guard) {
    }
    CDARARibbonPanel* panel = m_arPanels[m_arPanels.GetSize() - 1];
    if (panel->IsCollapsed())
        return &panel->GetDefaultButton();
    return panel->GetCount() > 0 ? panel->GetElement(panel->GetCount() - 1) : nullptr;
}

// ClipToMonitor calls through this pointer without a test, so another function may be put here but
// never null.
CRect (*CDARARibbonCategory::s_pfnMonitorWorkArea)(CPoint) = &CDARARibbonCategory::GetMonitorWorkArea;

CRect CDARARibbonCategory::GetMonitorWorkArea(CPoint ptScreen)
{
    // GetMonitorInfo fails unless the structure's size is filled in first.
    MONITORINFO info{sizeof(info)};
    CRect work;
    if (::GetMonitorInfoW(::MonitorFromPoint(ptScreen, MONITOR_DEFAULTTONEAREST), &info))
        work = info.rcWork;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

void CDARARibbonCategory::ClipToMonitor(CWnd*, CRect& rect)
{
    // The rectangle's own corner decides: a ribbon whose top edge lies on
    // one monitor opens its popup below on another when the two are
    // stacked, and the popup must fit the monitor it appears on. The
    // nearest monitor serves a corner that lies on none (a frame partly
    // off the screen), where the desktop's work area could be another
    // monitor's.
    const CRect work = s_pfnMonitorWorkArea(rect.TopLeft());
    // Only the sides are cut; top and bottom stay. On a work area from 0 to 1920, a rectangle from
    // 1800 to 2100 becomes 1800 to 1920 and is narrowed, not moved.
    rect.left = std::max(rect.left, work.left);
    rect.right = std::min(rect.right, work.right);
}

void CDARARibbonCategory::EnsureVisible(CDARABaseRibbonElement* pElem)
{
    if (m_rect.IsRectEmpty() || !pElem)
        return;
    CRect v = m_rect;
    v.DeflateRect(4, 3, 4, 4);
    // An element with a place needs one scroll by the exact distance. With the category at 0 and
    // the element at -40, the row moves 44 and the element lands at 4. Overhangs of up to 2 pixels
    // are left alone.
    if (!pElem->m_rect.IsRectEmpty()) {
        if (pElem->m_rect.left < m_rect.left - 2)
            OnScrollHorz(TRUE, v.left - pElem->m_rect.left);
        else if (pElem->m_rect.right > m_rect.right + 2)
            OnScrollHorz(FALSE, pElem->m_rect.right - v.right);
        return;
    }
    // Scrolled out of sight (or in a collapsed panel): the row moves
    // towards the element's panel, one step at a time.
    CDARARibbonPanel* panel = pElem->GetParentPanel();
    int index = -1, firstShown = -1, lastShown = -1;
    for (int i = 0; i < (int)m_arPanels.GetSize(); ++i) {
        if (m_arPanels[i] == panel)
            index = i;
        if (!m_arPanels[i]->m_rect.IsRectEmpty()) {
            if (firstShown < 0)
                firstShown = i;
            lastShown = i;
        }
    }
    // Also covers an element with no panel or one of another category: index stays -1, so panel is
    // not used further down.
    if (index < 0 || firstShown < 0)
        return;
    if (index < firstShown) {
        // The scroll comes first in the test, so at least one step is made, and a row at its end
        // stops the loop even if the panel never shows.
        while (OnScrollHorz(TRUE) && (panel->m_rect.IsRectEmpty() || panel->m_rect.left < v.left)) {
        }
    } else if (index > lastShown) {
        while (OnScrollHorz(FALSE) && (panel->m_rect.IsRectEmpty() || panel->m_rect.right > v.right)) {
        }
    }
}

void CDARARibbonCategory::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CDARAVisualManager::GetInstance()->OnDrawRibbonCategory(pDC, this, m_rect);
    const bool scrolling = !m_ScrollLeft.m_rect.IsRectEmpty() || !m_ScrollRight.m_rect.IsRectEmpty();
    if (scrolling) {
        CRect clip = m_rect;
        // Keeps panels that are partly scrolled out from painting over the category's border.
        clip.DeflateRect(2, 3, 2, 4);
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        // The device context takes a copy of the region, so the local object may be destroyed at
        // the end of this block.
        pDC->SelectClipRgn(&region);
    }
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->OnDraw(pDC);
    // The clip has to go before the scroll buttons are drawn: they lie at the edges it cuts off,
    // and on top of the panels.
    if (scrolling)
        pDC->SelectClipRgn(nullptr);
    m_ScrollLeft.OnDraw(pDC);
    m_ScrollRight.OnDraw(pDC);
}

void CDARARibbonCategory::OnCancelMode()
{
    m_bMouseIsPressed = FALSE;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->ResetHighlight();
}

// Leaves at most pPanel highlighted; null clears them all. The panel returned is one that was
// highlighted before, which may be pPanel itself.
CDARARibbonPanel* CDARARibbonCategory::HighlightPanel(CDARARibbonPanel* pPanel, CPoint point)
{
    CDARARibbonPanel* previous = nullptr;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CDARARibbonPanel* panel = m_arPanels[i];
        if (panel->m_bIsHighlighted) {
            previous = panel;
            if (panel != pPanel)
                panel->Highlight(FALSE, point);
        }
    }
    if (pPanel)
        pPanel->Highlight(TRUE, point);
    // The panels are painted in the popup menu when there is one, otherwise in the bar. Its
    // pending paint is carried out at once.
    CWnd* host = m_pParentMenuBar ? static_cast<CWnd*>(m_pParentMenuBar) : m_pParentRibbonBar;
    if (host && host->GetSafeHwnd())
        host->UpdateWindow();
    return previous;
}

CDARABaseRibbonElement* CDARARibbonCategory::OnMouseMove(CPoint point)
{
    // Both buttons hear of each move, even when the pointer is elsewhere, so that the one just
    // left drops its highlight.
    m_ScrollLeft.OnMouseMove(point);
    m_ScrollRight.OnMouseMove(point);
    if (m_ScrollLeft.IsHighlighted())
        return &m_ScrollLeft;
    if (m_ScrollRight.IsHighlighted())
        return &m_ScrollRight;
    CDARARibbonPanel* panel = GetPanelFromPoint(point);
    HighlightPanel(panel, point);
    return panel ? panel->GetHighlighted() : nullptr;
}

CDARABaseRibbonElement* CDARARibbonCategory::OnLButtonDown(CPoint point)
{
    if (CDARABaseRibbonElement* scroll = HitTestScrollButtons(point)) {
        // The row moves on the press itself, without waiting for the release.
        scroll->OnAutoRepeat();
        // That step may have reached the end of the row and hidden the button, so its rectangle is
        // tested again. Null then says that nothing is held down.
        return scroll->m_rect.PtInRect(point) ? scroll : nullptr;
    }
    CDARARibbonPanel* panel = GetPanelFromPoint(point);
    if (!panel)
        return nullptr;
    m_bMouseIsPressed = TRUE;
    return panel->MouseButtonDown(point);
}

void CDARARibbonCategory::OnLButtonUp(CPoint point)
{
    // Cleared wherever the button is released, even outside the category.
    m_ScrollLeft.m_bIsHighlighted = m_ScrollRight.m_bIsHighlighted = FALSE;
    if (CDARARibbonPanel* panel = GetPanelFromPoint(point)) {
        m_bMouseIsPressed = FALSE;
        panel->MouseButtonUp(point);
    }
}

void CDARARibbonCategory::OnUpdateCmdUI(CDARARibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->OnUpdateCmdUI(pCmdUI, pTarget, bDisableIfNoHndler);
}

// The first panel that handles the notification ends the search; later ones do not see it.
BOOL CDARARibbonCategory::NotifyControlCommand(int nCode, int nNotifyCode, WPARAM wParam, LPARAM lParam)
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (m_arPanels[i]->NotifyControlCommand(nCode, nNotifyCode, wParam, lParam))
            return TRUE;
    return FALSE;
}

void CDARARibbonCategory::OnRTLChanged(BOOL bIsRTL)
{
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->OnRTLChanged(bIsRTL);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnRTLChanged(bIsRTL);
    // The width has not changed, but the panels must be placed again for the new direction.
    m_nLastCategoryWidth = -1;
}

BOOL CDARARibbonCategory::DrawImage(CDC* pDC, CRect rect, CDARABaseRibbonElement* pElem, BOOL bLarge, int nIndex,
                                    BOOL bCenter)
{
    CDARAImageStrip& strip = bLarge ? m_LargeImages : m_SmallImages;
    // An index outside the strip draws nothing and returns FALSE, which lets the caller tell that
    // there is no picture.
    if (nIndex < 0 || nIndex >= strip.GetCount())
        return FALSE;
    const CSize size = strip.GetImageSize();
    CPoint at = rect.TopLeft();
    // An image of 16 in a space of 24 is moved in by 4. One of 32 would get a negative shift, so
    // it starts at the corner instead.
    if (bCenter)
        at.Offset(std::max(0, (rect.Width() - (int)size.cx) / 2), std::max(0, (rect.Height() - (int)size.cy) / 2));
    // Faded and shadow copies made before a change of colours are made again.
    strip.RefreshDerivedImages();
    CDARAImageDrawInfo info;
    if (!strip.PrepareDrawing(info, CSize(0, 0), FALSE))
        return FALSE;
    strip.DrawImage(pDC, at.x, at.y, nIndex, FALSE, pElem && pElem->IsDisabled(), FALSE, FALSE, FALSE);
    // Pairs with PrepareDrawing and is reached only when that succeeded.
    strip.EndDrawing(info);
    return TRUE;
}

void CDARARibbonCategory::SetActive(BOOL bActive)
{
    if (m_bIsActive == bActive)
        return;
    // While the panels are hidden only the flag changes. The panels are not shown and the
    // activation time is left alone.
    if (m_pParentRibbonBar && (m_pParentRibbonBar->m_dwHideFlags & 1)) {
        m_bIsActive = bActive;
        return;
    }
    // Shows the panels even when the category is being deactivated, so the loop with
    // OnShow(bActive) has to come after it to hide them again.
    ShowElements(TRUE);
    m_bIsActive = bActive;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->OnShow(bActive);
    // OnLButtonDblClk of the tab compares this with the current clock; -1 marks an inactive
    // category.
    m_nActivationTime = bActive ? (int)clock() : -1;
}

void CDARARibbonCategory::ShowElements(BOOL bShow)
{
    if (!m_pParentRibbonBar)
        return;
    // The whole value is assigned, so showing also clears the other hide bit that RecalcLayout
    // tests.
    m_pParentRibbonBar->m_dwHideFlags = bShow ? 0 : 1;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        m_arPanels[i]->OnShow(bShow);
    // The frame arranges its bars again, as hiding or showing the panels can change the room
    // needed. A parent of another class is left alone.
    if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pParentRibbonBar->GetParent()))
        frame->RecalcLayout(TRUE);
}

BOOL CDARARibbonCategory::OnKey(UINT nChar)
{
    CDARABaseRibbonElement* focused = GetFocused();
    if (nChar == VK_RETURN || nChar == VK_SPACE) {
        if (!focused)
            return FALSE;
        // The key counts as handled whatever the element answers.
        focused->OnKey(FALSE);
        return TRUE;
    }
    if (nChar != VK_TAB && nChar != VK_LEFT && nChar != VK_RIGHT && nChar != VK_UP && nChar != VK_DOWN)
        return FALSE;
    CDARARibbonElementArray elements;
    GetVisibleElements(elements);
    if (elements.GetSize() == 0)
        return FALSE;
    CDARABaseRibbonElement* target = nullptr;
    if (!focused) {
        // With no focus yet, the first tab stop that has a place on screen gets it.
        for (INT_PTR i = 0; i < elements.GetSize() && !target; ++i)
            if (elements[i]->IsTabStop() && !elements[i]->m_rect.IsRectEmpty())
                target = elements[i];
    } else {
        int scroll = 0;
        target = CDARARibbonBar::FindNextElement(nChar, ::GetKeyState(VK_SHIFT) < 0, elements, m_rect, focused,
                                                 !m_ScrollLeft.m_rect.IsRectEmpty(),
                                                 !m_ScrollRight.m_rect.IsRectEmpty(), &scroll);
        // FindNextElement may ask for scrolling as well: 1 or -1 moves the row one step right or
        // left and keeps the target, while 2 or -2 jumps to the last or first element.
        if (scroll == 1 || scroll == -1)
            OnScrollHorz(scroll == -1);
        else if (scroll == 2)
            target = GetLastVisibleElement();
        else if (scroll == -2)
            target = GetFirstVisibleElement();
    }
    if (target == focused)
        return TRUE;
    if (!target)
        return FALSE;
    if (m_pParentRibbonBar)
        m_pParentRibbonBar->DeactivateKeyboardFocus(FALSE);
    if (focused) {
        // The flags are cleared before the old element is redrawn, so that it is painted without
        // focus, and before the new one gets its own.
        focused->m_bIsFocused = focused->m_bIsHighlighted = FALSE;
        focused->OnSetFocus(FALSE);
        focused->Redraw();
    }
    target->m_bIsFocused = TRUE;
    target->OnSetFocus(TRUE);
    target->Redraw();
    return TRUE;
}

BOOL CDARARibbonCategory::ShowPopup(CRect rect)
{
    // A popup makes sense only while the panels are hidden in the bar; otherwise the call is
    // refused.
    if (!m_pParentRibbonBar || !m_pParentRibbonBar->GetSafeHwnd() || !(m_pParentRibbonBar->m_dwHideFlags & 1))
        return FALSE;
    // The popup shows this category at the size given.
    auto* popup = new CDARARibbonPanelMenu(*this, rect.Size());
    const BOOL rtl = (m_pParentRibbonBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // The tab is handed over as the popup's owner element. A popup that could not be created is
    // deleted here.
    if (!popup->Create(m_pParentRibbonBar, CPoint(rtl ? rect.right : rect.left, rect.top), &m_Tab)) {
        delete popup;
        return FALSE;
    }
    return TRUE;
}

// Makes this category a copy of src with its own panels. Hidden elements are not copied. Panels
// are appended, so the target should have none before.
void CDARARibbonCategory::CopyFrom(CDARARibbonCategory& src)
{
    m_strName = src.m_strName;
    m_bIsActive = src.m_bIsActive;
    m_bIsVisible = src.m_bIsVisible;
    for (INT_PTR i = 0; i < src.m_arPanels.GetSize(); ++i) {
        CDARARibbonPanel* source = src.m_arPanels[i];
        // Created through the runtime class, so a derived panel stays of its own class. One that
        // cannot be created that way is left out.
        auto* panel = static_cast<CDARARibbonPanel*>(source->GetRuntimeClass()->CreateObject());
        if (!panel)
            continue;
        panel->CopyFrom(*source);
        panel->m_btnDefault.CopyFrom(source->m_btnDefault);
        // Ties the copied default button to the one it was made from.
        panel->m_btnDefault.SetOriginal(&source->m_btnDefault);
        m_arPanels.Add(panel);
    }
    m_pParentRibbonBar = src.m_pParentRibbonBar;
    m_rect = src.m_rect;
    m_Tab.CopyFrom(src.m_Tab);
    m_uiContextID = src.m_uiContextID;
    m_pParentMenuBar = src.m_pParentMenuBar;
    src.m_SmallImages.CopyTo(m_SmallImages);
    src.m_LargeImages.CopyTo(m_LargeImages);
    m_ScrollLeft.CopyFrom(src.m_ScrollLeft);
    // Set after the copy, so that whatever CopyFrom carried over, the button scrolls this category
    // and not the source.
    m_ScrollLeft.SetParentCategory(this);
    m_ScrollRight.CopyFrom(src.m_ScrollRight);
    m_ScrollRight.SetParentCategory(this);
}

// ---- tab ----

IMPLEMENT_DYNAMIC(CDARARibbonTab, CDARABaseRibbonElement)

CString CDARARibbonTab::GetToolTipText() const
{
    // The tip repeats the name only when the tab is too narrow to show it in full.
    return m_bIsTruncated && m_pParent ? StripMnemonics(m_pParent->m_strName) : CString();
}

void CDARARibbonTab::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARABaseRibbonElement::CopyFrom(s);
    // DYNAMIC_DOWNCAST takes no const pointer, hence the cast. A source of another class leaves
    // the colour and full width as they were.
    if (auto* src = DYNAMIC_DOWNCAST(CDARARibbonTab, const_cast<CDARABaseRibbonElement*>(&s))) {
        m_Color = src->m_Color;
        m_nFullWidth = src->m_nFullWidth;
    }
}

void CDARARibbonTab::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty() || !m_pParent)
        return;
    // On a minimised ribbon the tab also looks active while its popup is open.
    const BOOL active = m_pParent->IsActive() || GetDroppedDown() != nullptr;
    const COLORREF text = CDARAVisualManager::GetInstance()->OnDrawRibbonCategoryTab(pDC, this, active);
    const CString& name = m_pParent->m_strName;
    if (name.IsEmpty())
        return;
    const COLORREF old = pDC->SetTextColor(text);
    CRect calc = m_rect;
    pDC->DrawText(name, &calc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    // Centres the name by equal margins: a tab of 80 with text of 50 gets 15 on each side. A tab
    // of 54 would get 2, so the margin becomes 4 and the text loses its end.
    int d = (m_rect.Width() - calc.Width()) / 2;
    if (d <= 3)
        d = 4;
    CRect rectText = m_rect;
    rectText.DeflateRect(d, 0);
    rectText.top += 3;
    pDC->DrawText(name, &rectText, DT_SINGLELINE | DT_VCENTER);
    pDC->SetTextColor(old);
}

CRect CDARARibbonTab::GetKeyTipRect(CDC* pDC, BOOL)
{
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty())
        return CRect();
    const int x = m_rect.CenterPoint().x - size.cx / 2;
    // The tip is centred under the tab and overlaps its lower edge by 2 pixels.
    const int y = m_rect.bottom - 2;
    return CRect(x, y, x + size.cx, y + size.cy);
}

BOOL CDARARibbonTab::OnKey(BOOL)
{
    if (IsDisabled() || !m_pParent)
        return FALSE;
    // Inside a popup menu the category is already on show, so nothing is switched.
    if (m_pParent->m_pParentMenuBar)
        return TRUE;
    CDARARibbonBar* bar = m_pParent->GetParentRibbonBar();
    if (!bar)
        return FALSE;
    bar->SetActiveCategory(m_pParent, FALSE);
    // Comes after the switch, so that the tips shown are those of the newly active category. A
    // minimised ribbon gets none from here.
    if (!bar->IsMinimized())
        bar->ShowKeyTips(m_pParent, TRUE);
    return FALSE;
}

BOOL CDARARibbonTab::SetACCData(CWnd* pParent, CDARAAccessibilityData& data)
{
    if (!CDARABaseRibbonElement::SetACCData(pParent, data) || !m_pParent)
        return FALSE;
    data.m_bAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    CDARARibbonBar* bar = m_pParent->GetParentRibbonBar();
    // A minimised ribbon makes the tab an opener, described by Open or Close and a popup state.
    // Otherwise it is a selectable page with the action Switch.
    if (bar && bar->IsMinimized()) {
        data.m_bAccState |= STATE_SYSTEM_HASPOPUP;
        if (GetDroppedDown()) {
            data.m_strAccDefAction = L"Close";
            data.m_bAccState |= STATE_SYSTEM_PRESSED | STATE_SYSTEM_SELECTED;
        } else {
            data.m_strAccDefAction = L"Open";
        }
    } else {
        data.m_strAccDefAction = L"Switch";
        if (m_pParent->IsActive())
            data.m_bAccState |= STATE_SYSTEM_SELECTED;
    }
    data.m_strAccName = m_pParent->m_strName;
    data.m_nAccRole = ROLE_SYSTEM_PAGETAB;
    data.m_strAccKeys = L"Alt, " + m_strKeys;
    return TRUE;
}

void CDARARibbonTab::OnLButtonDown(CPoint)
{
    if (m_pParent && m_pParent->GetParentRibbonBar())
        m_pParent->GetParentRibbonBar()->SetActiveCategory(m_pParent, FALSE);
}

// Toggles between shown and hidden panels, but only on the active tab and only some time after
// activation. With a double-click time of 500 ms, a tab activated 300 ms ago ignores the call.
void CDARARibbonTab::OnLButtonDblClk(CPoint)
{
    CDARARibbonBar* bar = m_pParent ? m_pParent->GetParentRibbonBar() : nullptr;
    if (!bar || !m_pParent->IsActive())
        return;
    // Not the click that just activated the category.
    if (m_pParent->m_nActivationTime >= 0 &&
        (clock() - m_pParent->m_nActivationTime) * 1000 / CLOCKS_PER_SEC <= (long)::GetDoubleClickTime())
        return;
    if (bar->IsMinimized()) {
        // An open popup shows the same category, so it is closed before the panels return to the
        // bar.
        if (CDARABaseRibbonElement* open = GetDroppedDown())
            open->ClosePopupMenu();
        m_pParent->ShowElements(TRUE);
    } else {
        m_pParent->ShowElements(FALSE);
    }
    if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, bar->GetParent()))
        frame->RecalcLayout();
    if (bar->GetSafeHwnd())
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDARARibbonTab::Redraw()
{
    CDARARibbonBar* bar = m_pParent ? m_pParent->GetParentRibbonBar() : nullptr;
    if (m_rect.IsRectEmpty() || !bar || !bar->GetSafeHwnd())
        return;
    CRect rect = m_rect;
    // Repaints 10 pixels around the tab too, so that anything the look paints just past its edge
    // is refreshed.
    rect.InflateRect(10, 10);
    bar->RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- scroll buttons ----

IMPLEMENT_DYNCREATE(CDARARibbonCategoryScroll, CDARARibbonButton)

BOOL CDARARibbonCategoryScroll::OnAutoRepeat()
{
    if (m_rect.IsRectEmpty() || !m_pParent)
        return FALSE;
    // An offset of 0 asks for the default step. FALSE means that the row is at its end and
    // repeating is pointless.
    return m_pParent->OnScrollHorz(m_bIsLeft, 0);
}

void CDARARibbonCategoryScroll::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARARibbonButton::CopyFrom(s);
    if (auto* src = DYNAMIC_DOWNCAST(CDARARibbonCategoryScroll, const_cast<CDARABaseRibbonElement*>(&s)))
        m_bIsLeft = src->m_bIsLeft;
}

void CDARARibbonCategoryScroll::OnDraw(CDC* pDC)
{
    if (!m_rect.IsRectEmpty())
        CDARAVisualManager::GetInstance()->OnDrawRibbonCategoryScroll(pDC, this, m_bIsLeft);
}

void CDARARibbonCategoryScroll::OnMouseMove(CPoint pt)
{
    // A button that has just been hidden must not stay highlighted.
    if (m_rect.IsRectEmpty()) {
        m_bIsHighlighted = FALSE;
        return;
    }
    const BOOL hot = m_rect.PtInRect(pt);
    // Only entering or leaving does any work, so moves within the button cause no repaint.
    if (hot != m_bIsHighlighted) {
        m_bIsHighlighted = hot;
        // The tip of whatever the pointer left goes.
        if (m_pParent && m_pParent->m_pParentMenuBar && m_pParent->m_pParentMenuBar->GetSafeHwnd())
            m_pParent->m_pParentMenuBar->PopTooltip();
        else if (CDARARibbonBar* bar = m_pParent ? m_pParent->GetParentRibbonBar() : nullptr)
            bar->PopTooltip();
        Redraw();
    }
}
