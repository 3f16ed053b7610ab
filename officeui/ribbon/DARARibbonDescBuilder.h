// Turns a ribbon description into the categories, panels and elements of a
// ribbon bar, or the elements of a ribbon status bar. Every step is virtual
// so that an application can build its own element classes.
#pragma once

#include "officeui/ribbon/DARARibbonDesc.h"

class CDARABaseRibbonElement;
class CDARARibbonBar;
class CDARARibbonButton;
class CDARARibbonCategory;
class CDARARibbonMainButton;
class CDARARibbonMainPanel;
class CDARARibbonPanel;
class CDARARibbonStatusBar;

class CDARARibbonDescBuilder {
public:
    explicit CDARARibbonDescBuilder(const CDARARibbonDescription& description);
    virtual ~CDARARibbonDescBuilder();
    CDARARibbonDescBuilder(const CDARARibbonDescBuilder&) = delete;
    CDARARibbonDescBuilder& operator=(const CDARARibbonDescBuilder&) = delete;

    // Adds to what the bar holds already; removes nothing.
    virtual void BuildRibbonBar(CDARARibbonBar& bar) const;
    virtual void BuildStatusBar(CDARARibbonStatusBar& bar) const;
    // A new element for the description, null for a type not built here.
    virtual CDARABaseRibbonElement* CreateElement(const CDARARibbonBaseElementDesc& info) const;
    virtual CDARARibbonPanel* CreatePanel(CDARARibbonCategory& category, const CDARARibbonPanelDesc& info) const;
    virtual CDARARibbonCategory* CreateCategory(CDARARibbonBar& bar, const CDARARibbonCategoryDesc& info) const;
    virtual CDARARibbonCategory* CreateContextCategory(CDARARibbonBar& bar, const CDARARibbonContextDesc& context,
                                                       const CDARARibbonCategoryDesc& info) const;
    virtual CDARARibbonMainPanel* CreateMainCategory(CDARARibbonBar& bar, const CDARARibbonMainCategoryDesc& info) const;
    virtual CDARARibbonMainButton* CreateMainButton(CDARARibbonBar& bar) const;
    virtual void SetElementID(CDARABaseRibbonElement& element, const CDARARibbonDescID& id) const;
    // The strip's icon for the button's small (or large) image index; the
    // button then owns its icons and the index is cleared.
    virtual void SetElementIcon(CDARARibbonButton& button, BOOL bLargeIcon, CDARAImageStrip& images,
                                BOOL bLargeIndex) const;
    virtual void SetupElement(CDARABaseRibbonElement& element, const CDARARibbonBaseElementDesc& info) const;
    virtual void SetupSpecialElement(CDARABaseRibbonElement& element, const CDARARibbonBaseElementDesc& info) const;
    virtual void BuildQuickAccessToolbar(CDARARibbonBar& bar, const CDARARibbonBarDesc& info) const;
    virtual void BuildTabElements(CDARARibbonBar& bar, const CDARARibbonBarDesc& info) const;
    virtual void BuildPanel(CDARARibbonPanel& panel, const CDARARibbonPanelDesc& info) const;
    virtual void BuildCategory(CDARARibbonCategory& category, const CDARARibbonCategoryDesc& info) const;
    virtual void BuildMainCategory(CDARARibbonBar& bar, const CDARARibbonMainCategoryDesc& info) const;

protected:
    CDARAImageStrip& Images(const CDARARibbonDescImage& image) const
    {
        return const_cast<CDARAImageStrip&>(image.m_Image);
    }

    const CDARARibbonDescription& m_Description;
};
