// The ribbon bar's two ways of building itself from a description.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/ribbon/DARARibbonDescBuilder.h"
#include "officeui/ribbon/DARARibbonDescLoader.h"

BOOL CDARARibbonBar::LoadFromResource(LPCTSTR lpszResourceName)
{
    CDARARibbonDescription description;
    CDARARibbonDescLoader loader(description, CDARARibbonDescription::PartRibbonBar);
    if (!loader.LoadFromResource(lpszResourceName, L"DARA_RIBBON_XML", nullptr))
        return FALSE;
    CDARARibbonDescBuilder(description).BuildRibbonBar(*this);
    return TRUE;
}

BOOL CDARARibbonBar::LoadFromText(LPCTSTR lpszXml)
{
    CDARARibbonDescription description;
    CDARARibbonDescLoader loader(description, CDARARibbonDescription::PartRibbonBar);
    if (!loader.LoadFromText(lpszXml))
        return FALSE;
    CDARARibbonDescBuilder(description).BuildRibbonBar(*this);
    return TRUE;
}
