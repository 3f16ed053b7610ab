// The ribbon's element classes in one include, and the elements whose own
// behaviour is not built yet: the looks draw them from these state queries.
#pragma once

#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonButton.h"
#include "officeui/ribbon/DARARibbonButtonsGroup.h"
#include "officeui/ribbon/DARARibbonColorButton.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonEdit.h"
#include "officeui/ribbon/DARARibbonFloaty.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"
#include "officeui/ribbon/DARARibbonGallery.h"
#include "officeui/ribbon/DARARibbonLabel.h"
#include "officeui/ribbon/DARARibbonUndoButton.h"

class CDARARibbonSlider : public CDARABaseRibbonElement {
    DECLARE_DYNCREATE(CDARARibbonSlider)
public:
    CDARARibbonSlider() = default;
    CSize GetRegularSize(CDC*) override { return CSize(0, 0); }
    void OnDraw(CDC*) override {}
    DWORD m_dwStyle = 0;
    BOOL m_bSecondMark = FALSE;
};
