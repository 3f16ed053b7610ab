/*
 * Supplies the grid control's runtime class, which allows creation by class.
 */
#include "officeui/grid/DARAGridCtrl.h"

IMPLEMENT_DYNCREATE(CDARAGridCtrl, CDARAWnd)
