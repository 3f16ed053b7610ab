// A static control on a white ground (the About box's texts).
#pragma once
#include "classlib/Afx.h"

class CWhiteStatic : public CStatic {
 public:
  CWhiteStatic() : m_brWhite(::CreateSolidBrush(RGB(255, 255, 255))) {}
  ~CWhiteStatic() override { ::DeleteObject(m_brWhite); }
  CWhiteStatic(const CWhiteStatic&) = delete;
  CWhiteStatic& operator=(const CWhiteStatic&) = delete;

 protected:
  HBRUSH CtlColor(CDC*, UINT) { return m_brWhite; }
  DECLARE_MESSAGE_MAP()

 private:
  HBRUSH m_brWhite;
};
