// The wizard's application object: single instance, file association, settings, main frame.
#pragma once
#include "classlib/Afx.h"

class CTarvosEmlConverterGuiApp : public CWinApp {
 public:
  CTarvosEmlConverterGuiApp();
  BOOL InitInstance() override;
  int ExitInstance() override;

 protected:
  // The class library's New and Open; the frame reports Open disabled at all times.
  DECLARE_MESSAGE_MAP()

 private:
  ULONG_PTR m_gdiplusToken = 0;
};

// "Another Instance of gwmbox is running " (with its trailing blank).
extern const wchar_t kAnotherInstance[];
// Creates the program's named mutex once; true when another instance already holds it.
bool AnotherInstanceRunning();
