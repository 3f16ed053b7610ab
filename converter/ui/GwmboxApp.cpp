#include "GwmboxApp.h"

#include <objbase.h>

#include "classlib/OleInit.h"

#include "FileTypeAccess.h"
#include "MainFrame.h"

const wchar_t kAnotherInstance[] = L"Another Instance of gwmbox is running ";

namespace {
// Made before the application object runs, closed at process exit.
struct CInstanceMutex {
  HANDLE handle = nullptr;
  DWORD error = 0;
  CInstanceMutex() {
    handle = ::CreateMutexW(nullptr, FALSE, L"Global\\{991327F0-DCC6-49b5-9C61-DE9227500088}");
    error = ::GetLastError();
  }
  ~CInstanceMutex() {
    if (handle) ::CloseHandle(handle);
  }
};
CInstanceMutex& InstanceMutex() {
  static CInstanceMutex mutex;
  return mutex;
}
const CInstanceMutex& g_instanceAtLoad = InstanceMutex();

std::wstring ModulePath() {
  wchar_t path[520] = {};
  ::GetModuleFileNameW(nullptr, path, 520);
  return path;
}
}  // namespace

bool AnotherInstanceRunning() { return InstanceMutex().error == ERROR_ALREADY_EXISTS; }

CTarvosEmlConverterGuiApp::CTarvosEmlConverterGuiApp() : CWinApp(L"gwmbox") {}

BOOL CTarvosEmlConverterGuiApp::InitInstance() {
  AfxEnableControlContainer();
  if (AnotherInstanceRunning()) {
    AfxMessageBox(kAnotherInstance, MB_OK);
    return FALSE;
  }
  AfxInitRichEdit2();
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  AfxOleInit();
  RegisterBatchFileType(ModulePath());
  SetRegistryKey(L"Local AppWizard-Generated Applications");
  auto* frame = new CMainFrame;
  if (!frame->CreateWizard()) {
    delete frame;
    return FALSE;
  }
  m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  frame->SetForegroundWindow();
  return TRUE;
}

int CTarvosEmlConverterGuiApp::ExitInstance() {
  ::CoUninitialize();
  return CWinApp::ExitInstance();
}

CTarvosEmlConverterGuiApp theApp;
