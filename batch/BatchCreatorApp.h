// gwbatch's application: a single-document program whose frame holds the batch list.
#pragma once
#include "classlib/Afx.h"
#include "classlib/WinApp.h"
#include "BatchDocument.h"

class CBatchCreatorApp : public CWinApp {
 public:
  CBatchCreatorApp();
  BOOL InitInstance() override;
  int ExitInstance() override;

 protected:
  void OnAppAbout();
  DECLARE_MESSAGE_MAP()

 private:
  ULONG_PTR m_gdiplusToken = 0;
  HMODULE m_hRichEdit = nullptr;
};
