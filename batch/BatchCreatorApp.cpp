/*
 * Starts and stops gwbatch. InitInstance brings up GDI+ and the rich-edit library, registers the
 * document template, and lets the shell command create the main window before it is shown and
 * given the command line's file. ExitInstance undoes the start-up.
 */
#include "BatchCreatorApp.h"

#include <objbase.h>
#include <gdiplus.h>

#include "BatchIds.h"
#include "LogoDialog.h"
#include "MainFrame.h"
#include "RecordListView.h"
#include "classlib/CommandLineInfo.h"
#include "classlib/DocTemplate.h"

BEGIN_MESSAGE_MAP(CBatchCreatorApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT_BOX, OnAppAbout)
END_MESSAGE_MAP()

CBatchCreatorApp::CBatchCreatorApp() : CWinApp(L"gwbatch") {}

BOOL CBatchCreatorApp::InitInstance() {
  Gdiplus::GdiplusStartupInput gdiplus;
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplus, nullptr);
  AfxEnableControlContainer();
  // The import's report is a rich-edit control of the class "RICHEDIT".
  m_hRichEdit = LoadLibraryW(L"riched32.dll");
  SetRegistryKey(L"Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  AddDocTemplate(new CSingleDocTemplate(IDR_BATCH_MAIN, RUNTIME_CLASS(CMorvaExchangeProfileExplorerDoc),
                                        RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMorvaExchangeProfileExplorerView)));
  CCommandLineInfo info;
  ParseCommandLine(info);
  if (!ProcessShellCommand(info)) return FALSE;
  std::wstring commandLine = m_lpCmdLine ? m_lpCmdLine : L"";
  // m_pMainWnd is used without a test, so this must stay after ProcessShellCommand has succeeded.
  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  m_pMainWnd->UpdateWindow();
  if (!commandLine.empty())
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) frame->LoadCommandLineFile(commandLine);
  return TRUE;
}

int CBatchCreatorApp::ExitInstance() {
  if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
  int result = CWinApp::ExitInstance();
  // Freed last, after the base class has finished, so the control's code stays loaded until then.
  if (m_hRichEdit) FreeLibrary(m_hRichEdit);
  return result;
}

void CBatchCreatorApp::OnAppAbout() {
  CBatchAboutDialog about;
  about.DoModal();
}

// The one application object, constructed as a global before the program's entry function runs.
CBatchCreatorApp theApp;
