/*
 * Passes a click to the parent before settling the button's own check, and measures the width its
 * caption needs.
 */
#include "OptionButton.h"

BEGIN_MESSAGE_MAP(COptionButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void COptionButton::OnClicked() {
  // Read before SendMessage, which returns only after the parent's handler has run and perhaps
  // changed this check.
  bool wasUnchecked = GetCheck() == BST_UNCHECKED;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_OPTION_CLICKED, wasUnchecked ? 1 : 0, m_nOption);
  if (!m_bToggle)
    SetCheck(BST_CHECKED);
  else
    SetCheck(GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

int COptionButton::TextFittingWidth() const {
  auto* self = const_cast<COptionButton*>(this);
  CClientDC dc(self);
  CFont* font = self->GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CString text;
  GetWindowText(text);
  const CSize extent = dc.GetTextExtent(text);
  // The button leaves half a digit between its box and its text.
  const CSize digit = dc.GetTextExtent(L"0", 1);
  if (old) dc.SelectObject(old);
  // With a 13-pixel check mark, 7-pixel digit and 80-pixel text: 13 + 3 + 80 + 4 = 100.
  return ::GetSystemMetrics(SM_CXMENUCHECK) + digit.cx / 2 + extent.cx + 4;
}
