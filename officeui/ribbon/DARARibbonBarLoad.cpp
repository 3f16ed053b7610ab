// The ribbon bar's two ways of building itself from a description.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/ribbon/DARARibbonDescBuilder.h"
#include "officeui/ribbon/DARARibbonDescLoader.h"

namespace {

// Both ways of loading meet here, each passing null for the source it does not use.
BOOL Load(CDARARibbonBar& bar, LPCTSTR lpszResourceName, LPCTSTR lpszText)
{
    return CDARARibbonDescLoader::LoadAndBuild(
        CDARARibbonDescription::PartRibbonBar, lpszResourceName, lpszText,
        [&bar](const CDARARibbonDescription& description) { CDARARibbonDescBuilder(description).BuildRibbonBar(bar); });
}

}  // namespace

BOOL CDARARibbonBar::LoadFromResource(LPCTSTR lpszResourceName)
{
    return lpszResourceName ? Load(*this, lpszResourceName, nullptr) : FALSE;
}

BOOL CDARARibbonBar::LoadFromResourceID(UINT uiResID)
{
    // MAKEINTRESOURCEW carries a 16-bit number in the pointer, so the upper half of the ID is
    // dropped. An ID of 0 becomes a null name and gives FALSE.
    return LoadFromResource(MAKEINTRESOURCEW(LOWORD(uiResID)));
}

BOOL CDARARibbonBar::LoadFromXML(LPCTSTR lpszXml) { return Load(*this, nullptr, lpszXml); }
