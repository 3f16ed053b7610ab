#include "officeui/ribbon/DARARibbonElements.h"

IMPLEMENT_DYNCREATE(CDARARibbonSlider, CDARABaseRibbonElement)
