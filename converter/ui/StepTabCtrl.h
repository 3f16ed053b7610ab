// The toolkit's tab control as the wizard uses it: the host view's pages and the preview's
// "Html" and "Text" tabs. A right click shows no menu.
#pragma once
#include "classlib/Afx.h"

#include "cmdbars/taskpanel/TabManager.h"

class CStepTabCtrl : public CTKPTabCtrlWnd {
 protected:
  void OnContextMenu(CWnd*, CPoint) {}
  DECLARE_MESSAGE_MAP()
};
