/*
 * Starts and ends the program: a named mutex made during static initialisation tells whether
 * another instance runs, and InitInstance then sets up the libraries, registers the batch file
 * type and opens the main frame through a document template. A second instance shows a message and
 * stops before a window is made.
 */
#include "GwmboxApp.h"

#include <objbase.h>

#include <gdiplus.h>

#include "classlib/OleInit.h"

#include "FileTypeAccess.h"
#include "MainFrame.h"
#include "ReportGrid.h"
#include "WizardDocument.h"

const wchar_t kAnotherInstance[] = L"Another Instance of gwmbox is running ";

namespace {
// Made before the application object runs, closed at process exit.
struct CInstanceMutex {
  HANDLE handle = nullptr;
  DWORD error = 0;
  CInstanceMutex() {
    // The mutex is not owned by anyone; its mere existence is the signal. The Global prefix makes
    // it visible across all sessions of the machine.
    handle = ::CreateMutexW(nullptr, FALSE, L"Global\\{991327F0-DCC6-49b5-9C61-DE9227500088}");
    // Read at once, since a later API call could overwrite it. An existing mutex still gives a
    // valid handle, so the handle alone tells nothing.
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
// Forces the mutex to be made at load time instead of at the first question.
const CInstanceMutex& g_instanceAtLoad = InstanceMutex();

std::wstring ModulePath() {
  wchar_t path[520] = {};
  ::GetModuleFileNameW(nullptr, path, 520);
  return path;
}
}  // namespace

bool AnotherInstanceRunning() { return InstanceMutex().error == ERROR_ALREADY_EXISTS; }

BEGIN_MESSAGE_MAP(CTarvosEmlConverterGuiApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CTarvosEmlConverterGuiApp::CTarvosEmlConverterGuiApp() : CWinApp(L"gwmbox") {}

BOOL CTarvosEmlConverterGuiApp::InitInstance() {
  Gdiplus::GdiplusStartupInput gdiplus;
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplus, nullptr);
  AfxEnableControlContainer();
  Enable3dControls();
  if (AnotherInstanceRunning()) {
    AfxMessageBox(kAnotherInstance, MB_OK);
    return FALSE;
  }
  AfxInitRichEdit2();
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  AfxOleInit();
  RegisterBatchFileType(ModulePath());
  SetRegistryKey(L"Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CTarvosEmlConverterGuiDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CTarvosEmlConverterGuiView)));
  CCommandLineInfo command;
  ParseCommandLine(command);
  // The shell command creates the document, frame and view, so m_pMainWnd is usable after this
  // test.
  if (!ProcessShellCommand(command) || !m_pMainWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  m_pMainWnd->UpdateWindow();
  m_pMainWnd->SetForegroundWindow();
  return TRUE;
}

int CTarvosEmlConverterGuiApp::ExitInstance() {
  ::CoUninitialize();
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
  return CWinApp::ExitInstance();
}

CTarvosEmlConverterGuiApp theApp;
