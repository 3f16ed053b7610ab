// The ribbon bar's application-menu category.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/ribbon/DARARibbonMainPanel.h"

// An earlier main category is destroyed first, so pointers to its panel must not be used after
// this call. The result is null when the category or its panel cannot be made.
CDARARibbonMainPanel* CDARARibbonBar::AddMainCategory(LPCTSTR lpszName, UINT uiSmallImagesResID,
                                                      UINT uiLargeImagesResID, CSize sizeSmallImage,
                                                      CSize sizeLargeImage, CRuntimeClass* pRTI)
{
    // pRTI is the category's class; its one panel is always a main panel.
    m_pMainCategory.reset();
    m_pMainCategory.reset(
        MakeCategory(lpszName, uiSmallImagesResID, uiLargeImagesResID, sizeSmallImage, sizeLargeImage, pRTI));
    if (!m_pMainCategory)
        return nullptr;
    auto* main = dynamic_cast<CDARARibbonMainPanel*>(
        m_pMainCategory->AddPanel(lpszName, nullptr, RUNTIME_CLASS(CDARARibbonMainPanel)));
    // The panel gets the main button the bar has at this moment.
    if (main)
        main->m_pMainButton = m_pMainButton;
    return main;
}

CDARARibbonMainPanel* CDARARibbonBar::GetMainPanel() const
{
    // A first panel of another class also gives null.
    return m_pMainCategory ? dynamic_cast<CDARARibbonMainPanel*>(m_pMainCategory->GetPanel(0)) : nullptr;
}
