// The ribbon bar's application-menu category.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/ribbon/DARARibbonMainPanel.h"

CDARARibbonMainPanel* CDARARibbonBar::AddMainCategory(LPCTSTR lpszName, UINT uiSmallImagesResID,
                                                      UINT uiLargeImagesResID, CSize sizeSmallImage,
                                                      CSize sizeLargeImage, CRuntimeClass* pRTI)
{
    if (pRTI && !pRTI->IsDerivedFrom(RUNTIME_CLASS(CDARARibbonMainPanel)))
        return nullptr;
    m_pMainCategory.reset(new CDARARibbonCategory(this, lpszName, uiSmallImagesResID, uiLargeImagesResID,
                                                  sizeSmallImage, sizeLargeImage));
    CDARARibbonPanel* panel =
        m_pMainCategory->AddPanel(lpszName, nullptr, pRTI ? pRTI : RUNTIME_CLASS(CDARARibbonMainPanel));
    auto* main = dynamic_cast<CDARARibbonMainPanel*>(panel);
    if (main)
        main->m_pMainButton = m_pMainButton;
    return main;
}

CDARARibbonMainPanel* CDARARibbonBar::GetMainPanel() const
{
    return m_pMainCategory ? dynamic_cast<CDARARibbonMainPanel*>(m_pMainCategory->GetPanel(0)) : nullptr;
}
