// The small windows: the logo at the frame's top right corner, which opens the product page
// when clicked, and the About box.
#pragma once
#include "classlib/Afx.h"
#include "classlib/Dialog.h"
#include "cmdbars/common/HyperLink.h"
#include "WhiteStatic.h"

extern const wchar_t kProductPage[];

// A link that draws nothing: the logo bitmap under it shows, the hand cursor and click stay.
class CLogoLink : public CTKHyperLink {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CLogoDialog : public CDialog {
 public:
  CLogoDialog() = default;
  CLogoLink m_link;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
};

class CBatchAboutDialog : public CDialog {
 public:
  CBatchAboutDialog();
  ~CBatchAboutDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CWhiteStatic m_staticVersion;  // the product and version text
  CTKHyperLink m_linkHome, m_linkSales, m_linkContact;
  HBRUSH m_hWhite = nullptr;
};
