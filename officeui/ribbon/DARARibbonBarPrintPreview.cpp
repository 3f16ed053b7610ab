// The print preview category: its panels of preview commands, and the mode
// in which it stands alone on the ribbon while a preview is open.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/ribbon/DARARibbonElements.h"

namespace {

constexpr UINT kPreviewClose = 0xE300, kPreviewNumPage = 0xE301, kPreviewNext = 0xE302, kPreviewPrev = 0xE303,
               kPreviewPrint = 0xE304, kPreviewZoomIn = 0xE305, kPreviewZoomOut = 0xE306;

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

}  // namespace

void CDARARibbonBar::EnablePrintPreview(BOOL bEnable)
{
    m_bIsPrintPreview = bEnable;
    if (!bEnable && m_pPrintPreviewCategory) {
        if (m_bPrintPreviewMode)
            SetPrintPreviewMode(FALSE);
        RemoveCategory(GetCategoryIndex(m_pPrintPreviewCategory));
        m_pPrintPreviewCategory = nullptr;
    }
}

CDARARibbonCategory* CDARARibbonBar::AddPrintPreviewCategory()
{
    CDARARibbonCategory* category =
        AddCategory(Text(17091, L"Print Preview"), 17090, 17089, CSize(16, 16), CSize(32, 32));
    if (!category)
        return nullptr;
    category->m_bIsVisible = FALSE;
    auto add = [](CDARARibbonPanel* panel, UINT nID, LPCTSTR lpszLabel, int nSmall, int nLarge) {
        panel->Add(new CDARARibbonButton(nID, lpszLabel, nSmall, nLarge));
    };
    CDARARibbonPanel* print = category->AddPanel(Text(17092, L"Print"));
    add(print, kPreviewPrint, CommandLabel(kPreviewPrint, L"Print"), 4, 0);
    CDARARibbonPanel* zoom = category->AddPanel(Text(17093, L"Zoom"));
    add(zoom, kPreviewZoomIn, CommandLabel(kPreviewZoomIn, L"Zoom In"), 6, 1);
    add(zoom, kPreviewZoomOut, CommandLabel(kPreviewZoomOut, L"Zoom Out"), 7, 2);
    const CString one = Text(0xF041, L"One Page"), two = Text(0xF042, L"Two Pages");
    add(zoom, kPreviewNumPage, one.GetLength() >= two.GetLength() ? one : two, 1, 4);
    CDARARibbonPanel* preview = category->AddPanel(Text(17094, L"Preview"));
    add(preview, kPreviewNext, CommandLabel(kPreviewNext, L"Next Page"), 2, -1);
    add(preview, kPreviewPrev, CommandLabel(kPreviewPrev, L"Previous Page"), 3, -1);
    preview->AddSeparator();
    add(preview, kPreviewClose, CommandLabel(kPreviewClose, L"Close Print Preview"), 5, 3);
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
    } keys[] = {{kPreviewNext, L"x"},    {kPreviewPrev, L"v"},     {kPreviewClose, L"c"},   {kPreviewZoomIn, L"qi"},
                {kPreviewZoomOut, L"qo"}, {kPreviewPrint, L"p"}, {kPreviewNumPage, L"1"}};
    for (const auto& k : keys)
        SetElementKeys(k.id, k.keys);
}

void CDARARibbonBar::SetPrintPreviewMode(BOOL bSet)
{
    if (!m_bIsPrintPreview || bSet == m_bPrintPreviewMode)
        return;
    // The category is made when first needed, so that a ribbon that never
    // previews keeps only its own categories.
    if (bSet && !m_pPrintPreviewCategory && !AddPrintPreviewCategory())
        return;
    m_bPrintPreviewMode = bSet;
    CDARARibbonCategory* preview = m_pPrintPreviewCategory;
    if (bSet) {
        SetPrintPreviewKeys(preview->GetPanel(0), preview->GetPanel(1), preview->GetPanel(2));
        m_arHiddenCategories.RemoveAll();
        for (int i = 0; i < GetCategoryCount(); ++i) {
            if (m_arCategories[i] != preview && m_arCategories[i]->m_bIsVisible) {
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
        if (m_pActiveCategorySaved && GetCategoryIndex(m_pActiveCategorySaved) >= 0) {
            m_pActiveCategory = m_pActiveCategorySaved;
            m_pActiveCategory->SetActive(TRUE);
        }
        m_pActiveCategorySaved = nullptr;
    }
    m_bForceRedraw = TRUE;
    UpdatePositionRecord();
}
