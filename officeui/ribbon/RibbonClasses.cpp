#include "officeui/ribbon/DARARibbonElements.h"

