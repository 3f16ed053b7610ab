// The ribbon status bar's two ways of building its elements from the status
// bar of a description.
#include "officeui/ribbon/DARARibbonStatusBar.h"

#include "officeui/ribbon/DARARibbonDescBuilder.h"
#include "officeui/ribbon/DARARibbonDescLoader.h"

namespace {

BOOL RibbonStatusBarLoadLoad(CDARARibbonStatusBar& bar, LPCTSTR lpszResourceName, LPCTSTR lpszText)
{
    const BOOL loaded = CDARARibbonDescLoader::LoadAndBuild(
        CDARARibbonDescription::PartStatusBar, lpszResourceName, lpszText,
        [&bar](const CDARARibbonDescription& description) { CDARARibbonDescBuilder(description).BuildStatusBar(bar); });
    if (loaded && bar.GetSafeHwnd())
        bar.ForceRecalcLayout();
    return loaded;
}

}  // namespace

BOOL CDARARibbonStatusBar::LoadFromResource(LPCTSTR lpszResourceName)
{
    return lpszResourceName ? RibbonStatusBarLoadLoad(*this, lpszResourceName, nullptr) : FALSE;
}

BOOL CDARARibbonStatusBar::LoadFromText(LPCTSTR lpszXml) { return RibbonStatusBarLoadLoad(*this, nullptr, lpszXml); }
