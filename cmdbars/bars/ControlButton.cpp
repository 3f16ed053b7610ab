#include "cmdbars/bars/ControlButton.h"

IMPLEMENT_DYNCREATE(CTKPControlButton, CTKPControl)
