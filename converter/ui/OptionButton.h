// A radio or check-box button that tells its parent of a click before it changes its own
// state: the parent unchecks the other options of its group, then the button checks itself
// (a radio) or flips (a toggle). The click itself goes no further.
#pragma once
#include "classlib/Afx.h"

// wParam: 1 when the button was unchecked before the click; lParam: its option number.
const UINT WM_OPTION_CLICKED = WM_USER + 106;

class COptionButton : public CButton {
 public:
  BYTE m_bToggle = 0;
  int m_nOption = 0;

  // The width at which the button shows its whole text in the font it has now.
  int TextFittingWidth() const;

 protected:
  void OnClicked();
  DECLARE_MESSAGE_MAP()
};
