// The application object. A program defines exactly one, statically; the
// library's WinMain finds it and runs InitInstance, then Run or ExitInstance.
// It keeps the program's settings (registry or .ini profile), its recent
// files, its document templates and the default file and exit commands.
#pragma once

#include "classlib/CommandLineInfo.h"
#include "classlib/ModuleState.h"
#include "classlib/WinThread.h"

#include <commdlg.h>

class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CDC;
class CPrintDialog;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG count) override;

    // Settings. With a registry key they live under
    // HKCU\Software\<key>\<profile name>\<section>; without one in the
    // profile file (<program>.ini). A null entry deletes the section, a
    // null value the entry; sections may nest with "\".
    void SetRegistryKey(LPCWSTR key);
    void SetRegistryKey(UINT id);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCWSTR section);
    UINT GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value);
    CString GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value);
    // The data is the caller's to free with delete[].
    BOOL GetProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE* data, UINT* bytes);
    BOOL WriteProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE data, UINT bytes);
    // The recent-file list (size entries) and the preview page count.
    void LoadStdProfileSettings(UINT maxMRU = 4);
    void SaveStdProfileSettings();

    // Documents.
    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& position) const;
    virtual CDocument* OpenDocumentFile(LPCWSTR path);
    virtual void AddToRecentFileList(LPCWSTR path);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    int GetOpenDocumentCount();
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                          CDocTemplate* docTemplate);

    // The command line.
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // Printing.
    BOOL GetPrinterDeviceDefaults(PRINTDLGW* printDialog);
    BOOL CreatePrinterDC(CDC& dc);
    void SelectPrinter(HANDLE devNames, HANDLE devMode, BOOL freeOld = TRUE);
    virtual INT_PTR DoPrintDialog(CPrintDialog* dialog);

    // User interface.
    virtual int DoMessageBox(LPCWSTR prompt, UINT type, UINT promptContext);
    virtual void DoWaitCursor(int code);
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    virtual void EnableModeless(BOOL enable);
    void HideApplication();
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }
    HICON LoadIcon(UINT id) const;
    HICON LoadIcon(LPCWSTR name) const;
    HICON LoadStandardIcon(LPCWSTR name) const { return ::LoadIconW(nullptr, name); }
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadStandardCursor(LPCWSTR name) const { return ::LoadCursorW(nullptr, name); }

    HINSTANCE m_hInstance = nullptr;
    LPWSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCWSTR m_pszAppName = nullptr;
    LPCWSTR m_pszExeName = nullptr;
    LPCWSTR m_pszHelpFilePath = nullptr;
    LPCWSTR m_pszProfileName = nullptr;
    LPCWSTR m_pszRegistryKey = nullptr;
    CDocManager* m_pDocManager = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    DWORD m_dwPromptContext = 0;
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;
    UINT m_nNumPreviewPages = 0;
    int m_exitCode = 0;

    // The default commands a program maps (ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)...).
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();

protected:
    BOOL OnOpenRecentFile(UINT id);
    void OnUpdateRecentFileMenu(CCmdUI* cmdUI);
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // Owned copies of the names set here.
    CString m_appName;
    CString m_registryKey;
    CString m_profileName;
    CString m_exeName;
};

// Fills in the application object's instance, command line and show
// command (WinMain does it; tests that make an application call it).
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
// A DC for the printer the DEVNAMES / DEVMODE handles name.
HDC AfxCreateDC(HGLOBAL devNames, HGLOBAL devMode);

// Our dialogs host no OLE controls; kept so that programs state the need.
void AfxEnableControlContainer();
bool AfxControlContainerEnabled();

// Message boxes of the framework, captioned with the application's name and
// owned by its main window (or the active window).
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = (UINT)-1);

// Where message boxes go. A test installs one to read the text and give the
// answer instead of showing a box.
class GwMessageBoxSeam {
public:
    virtual ~GwMessageBoxSeam() = default;
    virtual int Show(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) = 0;
};
// Null restores the real message box; returns the previous seam.
GwMessageBoxSeam* GwSetMessageBoxSeam(GwMessageBoxSeam* seam);

// "%1" in the string of an id replaced by a text.
void AfxFormatString1(CString& result, UINT id, LPCWSTR text);
void AfxFormatString2(CString& result, UINT id, LPCWSTR text1, LPCWSTR text2);
BOOL AfxExtractSubString(CString& result, LPCWSTR fullString, int index, wchar_t separator = L'\n');
// Rich edit controls need their library loaded before a dialog makes one.
BOOL AfxInitRichEdit();
BOOL AfxInitRichEdit2();
