/*
 * Sends the control's context-menu message to a handler that does nothing.
 */
#include "StepTabCtrl.h"

BEGIN_MESSAGE_MAP(CStepTabCtrl, CTKPTabCtrlWnd)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()
