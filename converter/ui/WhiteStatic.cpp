/*
 * Routes the control's own colour request to CtlColor's white brush.
 */
#include "WhiteStatic.h"

BEGIN_MESSAGE_MAP(CWhiteStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()
