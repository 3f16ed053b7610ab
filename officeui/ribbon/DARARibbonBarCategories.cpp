// The ribbon bar's categories: adding, removing, showing and activating
// them, context captions, and finding elements by command.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonFloaty.h"
#include "officeui/ribbon/DARARibbonMessages.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include <algorithm>

// Keeps the ordered list of categories behind the ribbon's tabs, together with the records that
// depend on it: the active category, the indexes of hidden categories and the print preview
// category. Adding and removing edit the list first and then correct those records, so that they
// go on meaning the same categories. A context category is added hidden and tied to a caption that
// is found by its context ID. Activation checks its argument, moves the active state, lays the bar
// out or opens a popup, and tells the parent window. The lookups by command walk the same list
// along with the main category, the quick access toolbar and the tab elements.
CDARARibbonCategory* CDARARibbonBar::MakeCategory(LPCTSTR lpszName, UINT uiSmallImagesResID, UINT uiLargeImagesResID,
                                                  CSize sizeSmallImage, CSize sizeLargeImage, CRuntimeClass* pRTI)
{
    if (!pRTI)
        return new CDARARibbonCategory(this, lpszName, uiSmallImagesResID, uiLargeImagesResID, sizeSmallImage,
                                       sizeLargeImage);
    CObject* object = pRTI->CreateObject();
    // The cast gives null both when nothing was created and when the runtime class makes some
    // other kind of object. That other object is deleted here, since nobody else holds it; delete
    // does nothing on null.
    auto* category = DYNAMIC_DOWNCAST(CDARARibbonCategory, object);
    if (!category) {
        delete object;
        return nullptr;
    }
    // CreateObject runs the default constructor, so the values that the branch above passes to a
    // constructor are handed over here.
    category->CommonInit(this, lpszName, uiSmallImagesResID, uiLargeImagesResID, sizeSmallImage, sizeLargeImage);
    return category;
}

// The category is made before the list is touched, so a refused index or a failed creation leaves
// the bar unchanged. A negative index appends. With three categories and the print preview
// category behind them at index 3, end is 3: -1 inserts at 3 and moves the preview to 4, while an
// index of 4 is refused.
CDARARibbonCategory* CDARARibbonBar::AddCategory(LPCTSTR lpszName, UINT uiSmallImagesResID, UINT uiLargeImagesResID,
                                                 CSize sizeSmallImage, CSize sizeLargeImage, int nInsertAt,
                                                 CRuntimeClass* pRTI)
{
    // The print preview category, made by the first layout, stays last: the
    // application's categories keep the indexes it gave them however early
    // the ribbon was first laid out. An index past them is refused: the list
    // holds no empty entries.
    const int end = GetCategoryCount();
    if (nInsertAt > end)
        return nullptr;
    CDARARibbonCategory* category =
        MakeCategory(lpszName, uiSmallImagesResID, uiLargeImagesResID, sizeSmallImage, sizeLargeImage, pRTI);
    if (!category)
        return nullptr;
    const int at = nInsertAt < 0 ? end : nInsertAt;
    m_arCategories.InsertAt(at, category);
    // Hidden categories are recorded by index, so those at or past the insertion point move up
    // with their category: with 1 and 3 recorded, an insertion at 2 leaves 1 and 4.
    for (INT_PTR i = 0; i < m_arHiddenCategories.GetSize(); ++i)
        if (m_arHiddenCategories[i] >= at)
            ++m_arHiddenCategories[i];
    // With no active category the new one takes the place directly, without the layout and parent
    // message that SetActiveCategory brings.
    if (!m_pActiveCategory) {
        m_pActiveCategory = category;
        category->m_bIsActive = TRUE;
    }
    m_bRecalcCategoryHeight = TRUE;
    return category;
}

// Appends through AddCategory, then undoes the activation which that call may have made. Several
// categories can share one context ID: the first makes the caption, later ones reuse it, and the
// name and colour given last are the ones the caption keeps. The tab of each category keeps the
// colour it was added with.
CDARARibbonCategory* CDARARibbonBar::AddContextCategory(LPCTSTR lpszName, LPCTSTR lpszContextName, UINT uiContextID,
                                                        COLORREF clrContext, UINT uiSmallImagesResID,
                                                        UINT uiLargeImagesResID, CSize sizeSmallImage,
                                                        CSize sizeLargeImage, CRuntimeClass* pRTI)
{
    CDARARibbonCategory* category =
        AddCategory(lpszName, uiSmallImagesResID, uiLargeImagesResID, sizeSmallImage, sizeLargeImage, -1, pRTI);
    if (!category)
        return nullptr;
    if (m_pActiveCategory == category) {
        // A context category is hidden, so it cannot be the active one.
        category->m_bIsActive = FALSE;
        m_pActiveCategory = nullptr;
    }
    category->m_bIsVisible = FALSE;
    CDARARibbonContextCaption* caption = FindContextCaption(uiContextID);
    if (!caption) {
        caption = new CDARARibbonContextCaption;
        caption->m_uiID = uiContextID;
        caption->SetParentRibbonBar(this);
        m_arContextCaptions.Add(caption);
    }
    caption->SetText(lpszContextName);
    caption->m_Color = clrContext;
    category->m_uiContextID = uiContextID;
    category->m_Tab.m_Color = clrContext;
    return category;
}

int CDARARibbonBar::GetVisibleCategoryCount() const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (m_arCategories[i]->m_bIsVisible)
            ++count;
    return count;
}

// The range covers the application's categories only, so the print preview category cannot be
// reached by index; it gives nullptr like any index out of range.
CDARARibbonCategory* CDARARibbonBar::GetCategory(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCategoryCount() ? m_arCategories[nIndex] : nullptr;
}

// Relies on the print preview category being in the list for as long as its pointer is set: four
// entries with a preview among them count as 3.
int CDARARibbonBar::GetCategoryCount() const
{
    return (int)m_arCategories.GetSize() - (m_pPrintPreviewCategory ? 1 : 0);
}

// Searches the whole list, so unlike GetCategoryIndex it also finds the print preview category.
int CDARARibbonBar::FindCategory(const CDARARibbonCategory* pCategory) const
{
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (m_arCategories[i] == pCategory)
            return (int)i;
    return -1;
}

// An index equal to the count is the print preview category's and is reported as -1, the same as
// an unknown category. FindCategory's own -1 is below the count and passes through.
int CDARARibbonBar::GetCategoryIndex(CDARARibbonCategory* pCategory) const
{
    const int index = FindCategory(pCategory);
    return index < GetCategoryCount() ? index : -1;
}

// Changes the flag only: layout and active category stay as they are, and an index out of range is
// ignored.
void CDARARibbonBar::ShowCategory(int nIndex, BOOL bShow)
{
    if (CDARARibbonCategory* category = GetCategory(nIndex))
        category->m_bIsVisible = bShow;
}

// There are three ways through. A minimised ribbon without bForceRestore shows the category as a
// popup; a category that is already active at most has its elements shown again; otherwise the
// active state moves and the bar is laid out. The parent is told in the first and last case, not
// in the second.
BOOL CDARARibbonBar::SetActiveCategory(CDARARibbonCategory* pCategory, BOOL bForceRestore)
{
    // Everything is checked before anything changes: a refusal leaves the
    // active category as it was.
    if (!pCategory || !pCategory->m_bIsVisible || FindCategory(pCategory) < 0)
        return FALSE;
    // Stands before the test for an already active category, so choosing the active one on a
    // minimised ribbon still opens its popup.
    if (m_dwHideFlags == 1 && !bForceRestore) {
        // Minimised: the category opens as a popup below its tab.
        if (m_pActiveCategory && m_pActiveCategory != pCategory)
            m_pActiveCategory->SetActive(FALSE);
        m_pActiveCategory = pCategory;
        pCategory->SetActive(TRUE);
        ShowCategoryPopup(pCategory);
        // A category can be activated before the bar has a window, and GetParent needs one. The
        // message is sent, not posted, and by then the new category is already the active one.
        if (CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr)
            parent->SendMessage(DARARibbonMessages().m_uiChangeCategory, 0, (LPARAM)this);
        return TRUE;
    }
    if (m_pActiveCategory == pCategory) {
        if (m_dwHideFlags == 1 && bForceRestore) {
            pCategory->ShowElements(TRUE);
            RedrawWindow();
        }
        return TRUE;
    }
    if (m_pActiveCategory)
        m_pActiveCategory->SetActive(FALSE);
    m_pActiveCategory = pCategory;
    pCategory->SetActive(TRUE);
    if (GetSafeHwnd()) {
        if (m_dwHideFlags == 1 && bForceRestore)
            pCategory->ShowElements(TRUE);
        m_bForceRedraw = TRUE;
        UpdatePositionRecord();
    }
    if (CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr)
        parent->SendMessage(DARARibbonMessages().m_uiChangeCategory, 0, (LPARAM)this);
    return TRUE;
}

// The popup is as wide as the client area and starts at the bottom of the tab: a tab ending at 50
// and a category height of 90 give the client rows from 50 to 140, which are then turned into
// screen coordinates. Until the bar has a window and a category height the answer is FALSE.
BOOL CDARARibbonBar::ShowCategoryPopup(CDARARibbonCategory* pCategory)
{
    if (!GetSafeHwnd() || m_nCategoryHeight <= 0)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    CRect rect(client.left, pCategory->GetTabRect().bottom, client.right,
               pCategory->GetTabRect().bottom + m_nCategoryHeight);
    ClientToScreen(&rect);
    if (m_nKeyboardNavLevel < 0)
        CDARARibbonCategory::ClipToMonitor(this, rect);
    if (!pCategory->ShowPopup(rect))
        return FALSE;
    pCategory->GetTab().Redraw();
    return TRUE;
}

// GetCategory does the range check, and with it the print preview category's index is refused
// here.
BOOL CDARARibbonBar::RemoveCategory(int nIndex)
{
    if (!GetCategory(nIndex))
        return FALSE;
    RemoveCategoryAt(nIndex);
    return TRUE;
}

// Takes an index into the whole list, the print preview category included, and does not check it.
// The list, the saved pointers and the hidden indexes are corrected before the category is
// deleted; a successor is chosen after that.
void CDARARibbonBar::RemoveCategoryAt(int nIndex)
{
    CDARARibbonCategory* category = m_arCategories[nIndex];
    // Modes in progress are cancelled while the category and its elements still exist.
    OnCancelMode();
    const bool wasActive = category == m_pActiveCategory;
    m_arCategories.RemoveAt(nIndex);
    if (category == m_pPrintPreviewCategory)
        m_pPrintPreviewCategory = nullptr;
    if (category == m_pActiveCategorySaved)
        m_pActiveCategorySaved = nullptr;
    // The categories hidden for a preview keep their places in the record.
    for (INT_PTR i = m_arHiddenCategories.GetSize() - 1; i >= 0; --i) {
        // The walk runs from the end, so RemoveAt does not make it skip an entry. Removing
        // category 2 from a record of 1, 2 and 4 leaves 1 and 3.
        if (m_arHiddenCategories[i] == nIndex)
            m_arHiddenCategories.RemoveAt(i);
        else if (m_arHiddenCategories[i] > nIndex)
            --m_arHiddenCategories[i];
    }
    delete category;
    if (!wasActive)
        return;
    m_pActiveCategory = nullptr;
    if (m_arCategories.GetSize() == 0)
        return;
    // The category that moved into the freed place is preferred, or the last one if the removed
    // one stood at the end: of four categories, removing index 3 gives min(3, 2) = 2. If that one
    // is hidden the first visible one is taken, and with none visible the bar is left without an
    // active category.
    CDARARibbonCategory* next = m_arCategories[std::min<INT_PTR>(nIndex, m_arCategories.GetSize() - 1)];
    if (!next->m_bIsVisible) {
        next = nullptr;
        for (INT_PTR i = 0; i < m_arCategories.GetSize() && !next; ++i)
            if (m_arCategories[i]->m_bIsVisible)
                next = m_arCategories[i];
    }
    if (next) {
        next->m_bIsActive = TRUE;
        m_pActiveCategory = next;
    }
}

CDARARibbonContextCaption* CDARARibbonBar::FindContextCaption(UINT uiContextID) const
{
    for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i)
        if (m_arContextCaptions[i]->m_uiID == uiContextID)
            return m_arContextCaptions[i];
    return nullptr;
}

// An ID of 0 counts as no context and is not looked up. When the answer is FALSE, strName is left
// as it was.
BOOL CDARARibbonBar::GetContextName(UINT uiContextID, CString& strName) const
{
    CDARARibbonContextCaption* caption = uiContextID ? FindContextCaption(uiContextID) : nullptr;
    if (!caption)
        return FALSE;
    strName = caption->m_strText;
    return TRUE;
}

void CDARARibbonBar::AddToTabs(CDARABaseRibbonElement* pElement)
{
    if (!pElement)
        return;
    pElement->SetParentRibbonBar(this);
    pElement->m_bIsTabElement = TRUE;
    m_TabElements.AddButton(pElement);
    // An MDI child's system buttons stay last.
    CDARARibbonElementArray& tabs = m_TabElements.m_arButtons;
    // The count includes the new element. With two other elements and three system buttons it is
    // 6: the element is taken from index 5 and put back at 6 - 1 - 3 = 2, just before the buttons.
    const INT_PTR count = tabs.GetSize();
    // The class is compared exactly, so only a plain caption button stays at the end. A count no
    // larger than the number of system buttons would make the insertion index negative.
    if (m_nSystemButtonsNum > 0 && pElement->GetRuntimeClass() != RUNTIME_CLASS(CDARARibbonCaptionButton) &&
        count > m_nSystemButtonsNum) {
        tabs.RemoveAt(count - 1);
        tabs.InsertAt(count - 1 - m_nSystemButtonsNum, pElement);
    }
}

// ShowElements is given the state wanted next: TRUE when the ribbon is minimised now, FALSE when
// it is open.
void CDARARibbonBar::ToggleMinimizeState()
{
    if (!m_pActiveCategory)
        return;
    m_pActiveCategory->ShowElements(m_dwHideFlags == 1);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The first match wins, so the order matters: an element on the quick access toolbar hides the
// ribbon's own one with the same command unless bExcludeQAT is set. bVisibleOnly leaves out hidden
// categories, but the main category is searched without that limit.
CDARABaseRibbonElement* CDARARibbonBar::FindByID(UINT uiCmdID, BOOL bVisibleOnly, BOOL bExcludeQAT)
{
    if (!bExcludeQAT)
        if (CDARABaseRibbonElement* found = m_QAToolbar.FindByID(uiCmdID))
            return found;
    if (m_pMainCategory)
        if (CDARABaseRibbonElement* found = m_pMainCategory->FindByID(uiCmdID, FALSE))
            return found;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CDARARibbonCategory* category = m_arCategories[i];
        if (bVisibleOnly && !category->m_bIsVisible)
            continue;
        if (CDARABaseRibbonElement* found = category->FindByID(uiCmdID, bVisibleOnly))
            return found;
    }
    return m_TabElements.FindByID(uiCmdID);
}

// The array is emptied first, so earlier contents are lost. Hidden categories are searched too.
void CDARARibbonBar::GetElementsByID(UINT uiCmdID, CDARARibbonElementArray& arElements, BOOL bIncludeFloaty)
{
    arElements.RemoveAll();
    if (m_pMainCategory)
        m_pMainCategory->GetElementsByID(uiCmdID, arElements);
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        m_arCategories[i]->GetElementsByID(uiCmdID, arElements);
    m_QAToolbar.GetElementsByID(uiCmdID, arElements);
    m_TabElements.GetElementsByID(uiCmdID, arElements);
    CDARARibbonFloaty* floaty = bIncludeFloaty ? CDARARibbonFloaty::GetCurrent() : nullptr;
    // The current floaty is not fetched through this bar and may serve another ribbon, so its menu
    // bar has to name this one before its panel is searched.
    if (floaty && floaty->GetSafeHwnd() && floaty->GetRibbonMenuBar()->GetRibbonBar() == this)
        if (CDARARibbonPanel* panel = floaty->GetRibbonMenuBar()->GetPanel())
            panel->GetElementsByID(uiCmdID, arElements);
}

// The order is main button, toolbar, tabs, tab elements, active category. A tab with an empty
// rectangle has no place on the bar and is left out, and a minimised ribbon gives none of the
// active category's elements.
void CDARARibbonBar::GetVisibleElements(CDARARibbonElementArray& arElements)
{
    arElements.RemoveAll();
    if (m_pMainButton)
        m_pMainButton->GetVisibleElements(arElements);
    m_QAToolbar.GetVisibleElements(arElements);
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (!m_arCategories[i]->m_Tab.m_rect.IsRectEmpty())
            arElements.Add(&m_arCategories[i]->m_Tab);
    m_TabElements.GetVisibleElements(arElements);
    if (m_pActiveCategory && !IsMinimized())
        m_pActiveCategory->GetVisibleElements(arElements);
}

// Gathers from fewer places than GetElementsByID: elements on the quick access toolbar and the
// floaty are not given these keys. FALSE means that no element with the command was found.
BOOL CDARARibbonBar::SetElementKeys(UINT uiCmdID, LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys)
{
    CDARARibbonElementArray elements;
    if (m_pMainCategory)
        m_pMainCategory->GetElementsByID(uiCmdID, elements);
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        m_arCategories[i]->GetElementsByID(uiCmdID, elements);
    m_TabElements.GetElementsByID(uiCmdID, elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        elements[i]->SetKeys(lpszKeys, lpszMenuKeys);
    return elements.GetSize() > 0;
}
