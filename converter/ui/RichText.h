// The preview's rich-text window: the platform's RichTextBox control when it is installed,
// otherwise a read-only rich edit window of our own that takes the same calls (the control
// is not part of Windows or Wine).
#pragma once
#include "classlib/Afx.h"
#include "classlib/AfxOle.h"

#include <string>

class CRichText : public CWnd {
  DECLARE_DYNCREATE(CRichText)

 public:
  static const CLSID kClassId;  // {3B7C8860-D78F-101B-B9B5-04021C009402}

  CRichText() = default;
  ~CRichText() override = default;

  // Makes the control (the class name and the context are not used); FALSE when neither the
  // control nor the rich edit window in its place could be made.
  BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              CCreateContext* context = nullptr) override;
  // Property 22, set once after creation.
  void SetProperty22(BOOL value);
  // The text shown: RTF (it starts with "{\rtf") or plain text.
  void SetText(const std::wstring& text);
  // Whether the rich edit window stands in for the control.
  bool IsStandIn() const { return m_bStandIn; }

 private:
  bool m_bStandIn = false;
};
