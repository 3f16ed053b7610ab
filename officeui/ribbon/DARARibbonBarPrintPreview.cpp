// The print preview category: its panels of preview commands, and the mode
// in which it stands alone on the ribbon while a preview is open.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/ribbon/DARARibbonElements.h"

namespace {

CString Text(UINT nID, LPCTSTR lpszDefault)
{
    return CDARABaseRibbonElement::RibbonText(nID, lpszDefault);
}

// A command's label: the part of its string after the first newline,
// without mnemonics.
CString CommandLabel(UINT nID, LPCTSTR lpszDefault)
{
    CString text = Text(nID, L"");
    const int newline = text.Find(L'\n');
    text = newline >= 0 ? text.Mid(newline + 1) : CString();
    text.Remove(L'&');
    return text.IsEmpty() ? CString(lpszDefault) : text;
}

// The pages button names the longer of its two states, so that it keeps its
// width whichever the preview shows.
CString PagesLabel()
{
    CString one = AfxLoadFrameworkString(AFX_IDS_ONEPAGE), two = AfxLoadFrameworkString(AFX_IDS_TWOPAGE);
    CString text = one.GetLength() >= two.GetLength() ? one : two;
    text.Remove(L'&');
    return text.IsEmpty() ? CString(L"Two Page") : text;
}

}  // namespace

void CDARARibbonBar::EnablePrintPreview(BOOL bEnable)
{
    // An open preview closes first, while it is still enabled: closing
    // gives the hidden categories back.
    if (!bEnable && m_bPrintPreviewMode)
        SetPrintPreviewMode(FALSE);
    m_bIsPrintPreview = bEnable;
    if (!bEnable && m_pPrintPreviewCategory)
        RemoveCategoryAt(FindCategory(m_pPrintPreviewCategory));
}

CDARARibbonCategory* CDARARibbonBar::AddPrintPreviewCategory()
{
    CDARARibbonCategory* const active = m_pActiveCategory;
    CDARARibbonCategory* category =
        AddCategory(Text(17091, L"Print Preview"), 17090, 17089, CSize(16, 16), CSize(32, 32));
    if (!category)
        return nullptr;
    // Hidden until a preview opens; a ribbon still without categories of its
    // own does not take it as its active one.
    category->m_bIsVisible = FALSE;
    category->m_bIsActive = FALSE;
    m_pActiveCategory = active;
    auto add = [](CDARARibbonPanel* panel, UINT nID, LPCTSTR lpszLabel, int nSmall, int nLarge) {
        panel->Add(new CDARARibbonButton(nID, lpszLabel, nSmall, nLarge));
    };
    // Each panel shows one of the category's small images when collapsed.
    auto panelIcon = [category](int nImage) { return category->m_SmallImages.ExtractIcon(nImage); };
    CDARARibbonPanel* print = category->AddPanel(Text(17092, L"Print"), panelIcon(4), nullptr, TRUE);
    add(print, AFX_ID_PREVIEW_PRINT, CommandLabel(AFX_ID_PREVIEW_PRINT, L"Print"), 4, 0);
    CDARARibbonPanel* zoom = category->AddPanel(Text(17093, L"Zoom"), panelIcon(6), nullptr, TRUE);
    add(zoom, AFX_ID_PREVIEW_ZOOMIN, CommandLabel(AFX_ID_PREVIEW_ZOOMIN, L"Zoom In"), 6, 1);
    add(zoom, AFX_ID_PREVIEW_ZOOMOUT, CommandLabel(AFX_ID_PREVIEW_ZOOMOUT, L"Zoom Out"), 7, 2);
    add(zoom, AFX_ID_PREVIEW_NUMPAGE, PagesLabel(), 1, 4);
    CDARARibbonPanel* preview = category->AddPanel(Text(17094, L"Preview"), panelIcon(5), nullptr, TRUE);
    add(preview, AFX_ID_PREVIEW_NEXT, CommandLabel(AFX_ID_PREVIEW_NEXT, L"Next Page"), 2, -1);
    add(preview, AFX_ID_PREVIEW_PREV, CommandLabel(AFX_ID_PREVIEW_PREV, L"Previous Page"), 3, -1);
    preview->AddSeparator();
    add(preview, AFX_ID_PREVIEW_CLOSE, CommandLabel(AFX_ID_PREVIEW_CLOSE, L"Close Print Preview"), 5, 3);
    m_pPrintPreviewCategory = category;
    return category;
}

void CDARARibbonBar::SetPrintPreviewKeys(CDARARibbonPanel* pPrint, CDARARibbonPanel* pZoom, CDARARibbonPanel* pPreview)
{
    if (pPrint)
        pPrint->SetKeys(L"zp");
    if (pZoom)
        pZoom->SetKeys(L"zz");
    if (pPreview)
        pPreview->SetKeys(L"zv");
    const struct {
        UINT id;
        LPCWSTR keys;
    } keys[] = {{AFX_ID_PREVIEW_NEXT, L"x"},     {AFX_ID_PREVIEW_PREV, L"v"},  {AFX_ID_PREVIEW_CLOSE, L"c"},
                {AFX_ID_PREVIEW_ZOOMIN, L"qi"},  {AFX_ID_PREVIEW_ZOOMOUT, L"qo"},
                {AFX_ID_PREVIEW_PRINT, L"p"},    {AFX_ID_PREVIEW_NUMPAGE, L"1"}};
    for (const auto& k : keys)
        SetElementKeys(k.id, k.keys);
}

void CDARARibbonBar::SetPrintPreviewMode(BOOL bSet)
{
    if (!m_bIsPrintPreview || bSet == m_bPrintPreviewMode)
        return;
    // The layout makes the category; a bar never laid out makes it here.
    if (bSet && !m_pPrintPreviewCategory && !AddPrintPreviewCategory())
        return;
    m_bPrintPreviewMode = bSet;
    CDARARibbonCategory* preview = m_pPrintPreviewCategory;
    if (bSet) {
        SetPrintPreviewKeys(preview->GetPanel(0), preview->GetPanel(1), preview->GetPanel(2));
        m_arHiddenCategories.RemoveAll();
        for (int i = 0; i < GetCategoryCount(); ++i) {
            if (m_arCategories[i]->m_bIsVisible) {
                m_arHiddenCategories.Add(i);
                m_arCategories[i]->m_bIsVisible = FALSE;
            }
        }
        preview->m_bIsVisible = TRUE;
        if (m_pActiveCategory)
            m_pActiveCategory->SetActive(FALSE);
        m_pActiveCategorySaved = m_pActiveCategory;
        m_pActiveCategory = preview;
        preview->SetActive(TRUE);
    } else {
        for (INT_PTR i = 0; i < m_arHiddenCategories.GetSize(); ++i)
            ShowCategory(m_arHiddenCategories[i], TRUE);
        m_arHiddenCategories.RemoveAll();
        preview->m_bIsVisible = FALSE;
        preview->SetActive(FALSE);
        if (m_pActiveCategory == preview)
            m_pActiveCategory = nullptr;
        CDARARibbonCategory* back = m_pActiveCategorySaved;
        // The category active before was removed meanwhile: the first shown
        // one takes its place rather than leaving the ribbon without one.
        for (int i = 0; !back && i < GetCategoryCount(); ++i)
            if (m_arCategories[i]->m_bIsVisible)
                back = m_arCategories[i];
        if (back) {
            m_pActiveCategory = back;
            back->SetActive(TRUE);
        }
        m_pActiveCategorySaved = nullptr;
    }
    m_bForceRedraw = TRUE;
    UpdatePositionRecord();
}
