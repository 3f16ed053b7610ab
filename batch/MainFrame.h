// gwbatch's main window: command bars, status bar, logo, and a splitter with the record
// details pane on the left and the record list on the right. It holds the state every file
// command shares: the modified flag and the current file path.
#pragma once
#include <string>

#include "classlib/Afx.h"
#include "classlib/Splitter.h"
#include "cmdbars/bars/StatusBar.h"
#include "cmdbars/bars/TKPFrameWnd.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/additions/SplitterWnd.h"

class CLogoDialog;
class CRecordListCtrl;

// The splitter with gwbatch's settings: 4-pixel bars, no live dragging, a flat border.
class CBatchCreatorSplitter : public CTKSplitterWnd {
 public:
  CBatchCreatorSplitter();
};

// The default bar theme with the dock bars filled in the window's beige.
class CBatchCreatorBarTheme : public CTKPBarThemeDefault {
 public:
  void FillDockBar(CDC* dc, CTKPDockBar* dockBar) override;
};

// The folder the help file is looked up in: the program's own, ending with a backslash.
extern CString g_strStartFolder;

class CMainFrame : public CTKPFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  void SetRecordList(CRecordListCtrl* list);
  void ShowRecord(int row);
  // Reads a batch file named on the command line (quotes removed) into the list.
  void LoadCommandLineFile(const std::wstring& commandLine);
  CWnd* GetListView() const;
  CWnd* GetDetailsPane() const;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The class library's help requests (F1's command, context help) open gwbatch's help file.
  void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;

  CTKPStatusBar m_wndStatusBar;
  CBatchCreatorSplitter m_wndSplitter;
  CRecordListCtrl* m_pRecordList = nullptr;
  int m_bModified = 0;
  CString m_strFilePath;
  int m_bRecordComplete = 0;
  CLogoDialog* m_pLogoDialog = nullptr;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) override;
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  void OnClose();
  void OnNewFile();
  void OnAddRecord();
  void OnOpenFile();
  void OnSaveFile();
  void OnSaveFileAs();
  void OnImportExcel();
  void OnCustomize();
  void OnHelpFile();
  void OnHomePage();
  LRESULT OnHelpMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT SendToList(UINT message) const;
  // Where the command-bar customization sheet is opened (see the .cpp).
  void RunCustomizeSheet();
};
