// The ribbon's element classes in one include.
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
#include "officeui/ribbon/DARARibbonSlider.h"

