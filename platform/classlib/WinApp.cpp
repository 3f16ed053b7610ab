/*
 * Implements the application object and the global helpers around it. The constructor registers
 * the object in the module state, AfxWinInit then gives it the startup values, and InitApplication
 * fills in the names that were not set. Document work is forwarded to a document manager that is
 * created on first need, and the calls that find none report an empty result. The printer settings
 * are a pair of global handles owned by the application and shared by the print dialog, direct
 * printing and preview. Message boxes go through DoMessageBox when an application exists, or
 * straight to the system when not.
 */
#include "classlib/WinApp.h"

#include "classlib/AfxRes.h"
#include "classlib/CmdUI.h"
#include "classlib/CommonDialogs.h"
#include "classlib/Dc.h"
#include "classlib/DocTemplate.h"
#include "classlib/FrameWnd.h"
#include "classlib/LayerResources.h"
#include "classlib/RecentFileList.h"

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {
// Set by AfxEnableControlContainer and not cleared again here.
bool g_controlContainer = false;
// While set, it answers message boxes in place of MessageBoxW. The pointer is not owned, so the
// object must outlive its registration.
GwMessageBoxSeam* g_messageBoxSeam = nullptr;
}  // namespace

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName)
{
    m_hInstance = ::GetModuleHandleW(nullptr);
    m_nThreadID = ::GetCurrentThreadId();
    m_bAutoDelete = FALSE;  // a static object
    AFX_MODULE_STATE* state = AfxGetModuleState();
    state->m_pCurrentWinApp = this;
    state->m_hCurrentInstanceHandle = m_hInstance;
    state->m_lpszCurrentAppName = appName;
}

// The registration is cleared only if it still points here, so an application registered later
// keeps its place. The printer handles are freed here because the application owns them.
CWinApp::~CWinApp()
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (state->m_pCurrentWinApp == this)
        state->m_pCurrentWinApp = nullptr;
    delete m_pDocManager;
    delete m_pRecentFileList;
    if (m_hDevMode)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames)
        ::GlobalFree(m_hDevNames);
}

// Needs the application object to be constructed already; without one it returns FALSE and stores
// nothing. The instance handle given here replaces the one the constructor looked up.
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine;
    app->m_nCmdShow = showCommand;
    app->m_nThreadID = ::GetCurrentThreadId();
    return TRUE;
}

BOOL CWinApp::InitApplication()
{
    // Names from the program file: the exe name, the profile file beside
    // the program's settings, the title from the string table.
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(m_hInstance ? m_hInstance : ::GetModuleHandleW(nullptr), path, MAX_PATH);
    CString exe = path;
    // For a path ending in \Demo.exe this leaves "Demo", and the profile name below becomes
    // "Demo.INI". Without a backslash ReverseFind gives -1, so Mid(0) keeps the whole text. The
    // dot must lie past position 0, so a name that starts with its only dot is not cut to nothing.
    int slash = exe.ReverseFind(L'\\');
    exe = exe.Mid(slash + 1);
    int dot = exe.ReverseFind(L'.');
    if (dot > 0)
        exe = exe.Left(dot);
    if (!m_pszExeName) {
        m_exeName = exe;
        // The pointer refers to the buffer of the member string, so m_exeName must not change
        // while it is in use. The same holds for the title and profile names below. Names that
        // were set beforehand are left alone.
        m_pszExeName = m_exeName;
    }
    if (!m_pszAppName) {
        CString title = AfxLoadFrameworkString(AFX_IDS_APP_TITLE);
        // An empty title, or the text "Application", counts as no title, and the exe name takes
        // its place.
        m_appName = title.IsEmpty() || title == L"Application" ? exe : title;
        m_pszAppName = m_appName;
    }
    if (!m_pszProfileName) {
        m_profileName = exe + L".INI";
        m_pszProfileName = m_profileName;
    }
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG count)
{
    return CWinThread::OnIdle(count);
}

// The recent files are saved only when there is both a list and a registry key. A nonzero
// m_exitCode takes precedence over the base class result.
int CWinApp::ExitInstance()
{
    if (m_pRecentFileList && m_pszRegistryKey)
        SaveStdProfileSettings();
    if (m_exitCode)
        return m_exitCode;
    return CWinThread::ExitInstance();
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& position) const
{
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(position) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCWSTR path)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

// Without a document manager there is nothing to save, so the answer is TRUE and closing may go
// on.
BOOL CWinApp::SaveAllModified()
{
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(endSession);
}

int CWinApp::GetOpenDocumentCount()
{
    return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                               CDocTemplate* docTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    return m_pDocManager->DoPromptFileName(fileName, titleId, flags, openFileDialog, docTemplate);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->OnFileOpen();
}

// Asks the main window to close instead of ending the message loop, so its WM_CLOSE handling can
// still refuse.
void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// FALSE means the command was not handled here: there is no list, the id lies outside it, or the
// slot is empty. A failed open still returns TRUE, since the command was dealt with.
// ID_FILE_MRU_FILE1 maps to index 0.
BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return FALSE;
    int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty())
        return FALSE;
    // A file that cannot be opened leaves the list.
    if (!OpenDocumentFile((*m_pRecentFileList)[index]))
        m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI)
{
    if (!m_pRecentFileList) {
        cmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(cmdUI);
}

void CWinApp::OnHelp()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_COMMAND, ID_HELP);
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE);
    DoPrintDialog(&dialog);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    int argc = 0;
    // Splits the line by the system's quoting rules. The array is one block, which the LocalFree
    // below releases, so ParseParam must not keep pointers into it.
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i) {
        LPCWSTR param = argv[i];
        BOOL flag = param[0] == L'-' || param[0] == L'/';
        // "/p" arrives as "p" with the flag set, while "a.txt" arrives whole and unflagged. The
        // last argument tells ParseParam that it is the last one. The loop starts at 1 because
        // argv[0] is the program.
        info.ParseParam(flag ? param + 1 : param, flag, i == argc - 1);
    }
    // Gives ParseParam one final call even when the program was started without arguments.
    if (argc <= 1)
        info.ParseParam(L"", TRUE, TRUE);
    if (argv)
        ::LocalFree(argv);
}

// TRUE means the program should go on running; FALSE means that startup failed or that the
// requested work is finished.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    BOOL result = TRUE;
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Through the command map first: the program may handle it itself.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
            OnFileNew();
        // OnFileNew returns nothing, so success is judged by whether a main window exists now.
        if (!m_pMainWnd)
            result = FALSE;
        break;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(info.m_strFileName))
            result = FALSE;
        break;
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrint:
        // Set before the document opens, so a window shown with m_nCmdShow during the open stays
        // hidden.
        m_nCmdShow = SW_HIDE;
        if (OpenDocumentFile(info.m_strFileName) && m_pMainWnd)
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        result = FALSE;  // printed: the program ends
        break;
    case CCommandLineInfo::FileDDE:
        m_nCmdShow = SW_HIDE;
        break;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        result = FALSE;
        break;
    case CCommandLineInfo::FileNothing:
    default:
        break;
    }
    return result;
}

// The first successful call stores the system's default printer, and later calls reuse it or
// whatever SelectPrinter stored since. The caller only borrows the handles and must not free them.
// FALSE means no printer is known.
BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGW* printDialog)
{
    if (!m_hDevNames) {
        // The default printer, without a dialog.
        PRINTDLGW pd{};
        // The structure starts zeroed because PD_RETURNDEFAULT requires both handles to be null on
        // entry.
        pd.lStructSize = sizeof pd;
        pd.Flags = PD_RETURNDEFAULT;
        if (::PrintDlgW(&pd)) {
            m_hDevMode = pd.hDevMode;
            m_hDevNames = pd.hDevNames;
        }
    }
    printDialog->hDevMode = m_hDevMode;
    printDialog->hDevNames = m_hDevNames;
    return m_hDevNames != nullptr;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    if (!GetPrinterDeviceDefaults(&pd))
        return FALSE;
    HDC hdc = AfxCreateDC(m_hDevNames, m_hDevMode);
    return hdc && dc.Attach(hdc);
}

// Takes ownership of both handles, which the destructor or a later call frees. With freeOld set,
// an old handle is freed only if it differs from the new one, so passing the current handles back
// is harmless. With freeOld FALSE the old ones are left to the caller.
void CWinApp::SelectPrinter(HANDLE devNames, HANDLE devMode, BOOL freeOld)
{
    if (freeOld) {
        if (m_hDevMode && m_hDevMode != devMode)
            ::GlobalFree(m_hDevMode);
        if (m_hDevNames && m_hDevNames != devNames)
            ::GlobalFree(m_hDevNames);
    }
    m_hDevMode = devMode;
    m_hDevNames = devNames;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* dialog)
{
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    // Called for its effect on m_hDevMode and m_hDevNames; the local structure is discarded. A
    // failure is ignored, so the dialog opens even when no default printer is found.
    GetPrinterDeviceDefaults(&pd);
    dialog->m_pd.hDevMode = m_hDevMode;
    dialog->m_pd.hDevNames = m_hDevNames;
    INT_PTR result = dialog->DoModal();
    // The dialog may have made new settings: keep them.
    if (result == IDOK)
        SelectPrinter(dialog->m_pd.hDevNames, dialog->m_pd.hDevMode, TRUE);
    return result;
}

int CWinApp::DoMessageBox(LPCWSTR prompt, UINT type, UINT promptContext)
{
    // The icon that goes with the question.
    if (!(type & MB_ICONMASK)) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    DWORD oldContext = m_dwPromptContext;
    // Stays set while the box is open and is put back afterwards, so nested boxes each return to
    // the outer context. A zero context leaves the current one in place.
    if (promptContext)
        m_dwPromptContext = HID_BASE_PROMPT + promptContext;
    HWND topLevel = nullptr;
    CWnd* owner = CWnd::GetSafeOwner(nullptr, &topLevel);
    EnableModeless(FALSE);
    int result = g_messageBoxSeam
                     ? g_messageBoxSeam->Show(owner ? owner->m_hWnd : nullptr, prompt, m_pszAppName, type)
                     : ::MessageBoxW(owner ? owner->m_hWnd : nullptr, prompt, m_pszAppName, type);
    EnableModeless(TRUE);
    m_dwPromptContext = oldContext;
    return result;
}

// Keeps a nesting count: 1 begins a wait, -1 ends one, and 0 only sets the cursor again. The
// cursor to restore is saved at the step from 0 to 1 only; a nested begin would otherwise save the
// wait cursor itself. Surplus ends are clamped to 0.
void CWinApp::DoWaitCursor(int code)
{
    m_nWaitCursorCount += code;
    if (m_nWaitCursorCount > 0) {
        HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        if (code > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = previous;
    } else {
        m_nWaitCursorCount = 0;
        ::SetCursor(m_hcurWaitCursorRestore);
    }
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command)
{
    // The main window is the help's entry point: a program that opens its own help overrides
    // its frame's WinHelp, and every help request of the framework reaches it.
    if (CWnd* main = AfxGetMainWnd()) {
        main->WinHelp(data, command);
        return;
    }
    // Used when there is no main window. Without a help file path nothing happens, and no message
    // appears.
    if (m_pszHelpFilePath && !::WinHelpW(nullptr, m_pszHelpFilePath, command, data))
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

void CWinApp::EnableModeless(BOOL) {}

void CWinApp::HideApplication()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->ShowWindow(SW_HIDE);
}

HICON CWinApp::LoadIcon(UINT id) const
{
    return LoadIcon(MAKEINTRESOURCEW(id));
}

// First finds the module that holds the icon, then loads it from there.
HICON CWinApp::LoadIcon(LPCWSTR name) const
{
    return ::LoadIconW(AfxFindResourceHandle(name, MAKEINTRESOURCEW(14)), name);
}

HCURSOR CWinApp::LoadCursor(UINT id) const
{
    return AfxLoadFrameworkCursor(id);
}

// The caller owns the returned DC. Null comes back when there are no device names, when locking
// them fails, or when CreateDCW fails. A null devMode is allowed and selects the driver's default
// settings.
HDC AfxCreateDC(HGLOBAL devNames, HGLOBAL devMode)
{
    if (!devNames)
        return nullptr;
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(devNames));
    auto* mode = devMode ? static_cast<DEVMODEW*>(::GlobalLock(devMode)) : nullptr;
    HDC dc = nullptr;
    if (names) {
        auto* base = reinterpret_cast<LPCWSTR>(names);
        // The DEVNAMES offsets count characters from the start of the structure, which is why the
        // base is a wide character pointer and not a byte pointer. The block must stay locked
        // until CreateDCW has read the names.
        dc = ::CreateDCW(base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset, mode);
        ::GlobalUnlock(devNames);
    }
    if (mode)
        ::GlobalUnlock(devMode);
    return dc;
}

void AfxEnableControlContainer()
{
    g_controlContainer = true;
}

bool AfxControlContainerEnabled()
{
    return g_controlContainer;
}

// Returns the previous object so that a caller can put it back afterwards; null brings back the
// system's message box.
GwMessageBoxSeam* GwSetMessageBoxSeam(GwMessageBoxSeam* seam)
{
    GwMessageBoxSeam* old = g_messageBoxSeam;
    g_messageBoxSeam = seam;
    return old;
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT helpId)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    HWND owner = ::GetActiveWindow();
    return g_messageBoxSeam ? g_messageBoxSeam->Show(owner, text, nullptr, type)
                            : ::MessageBoxW(owner, text, nullptr, type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    CString text = AfxLoadFrameworkString(promptId);
    // -1 stands for "use the prompt's own id as the help context".
    if (helpId == static_cast<UINT>(-1))
        helpId = promptId;
    return AfxMessageBox(text, type, helpId);
}

void AfxFormatString1(CString& result, UINT id, LPCWSTR text)
{
    result = AfxLoadFrameworkString(id);
    result.Replace(L"%1", text ? text : L"");
}

// Scans the format once and never rescans inserted text. With the format "%1 to %2" and the texts
// "a%2" and "b" the result is "a%2 to b"; two Replace calls in a row would give "ab to b". Null
// texts insert nothing.
void AfxFormatString2(CString& result, UINT id, LPCWSTR text1, LPCWSTR text2)
{
    // Both at once: a %2 inside the first text stays as it is.
    CString format = AfxLoadFrameworkString(id);
    result.Empty();
    for (int i = 0; i < format.GetLength(); ++i) {
        if (format[i] == L'%' && i + 1 < format.GetLength() && (format[i + 1] == L'1' || format[i + 1] == L'2')) {
            result += format[i + 1] == L'1' ? (text1 ? text1 : L"") : (text2 ? text2 : L"");
            ++i;
        } else {
            result += format[i];
        }
    }
}

// Index counts from 0, and empty fields count too. In "a,,c" with a comma, index 1 gives an empty
// string and TRUE, index 2 gives "c", and index 3 gives FALSE because no third separator is found.
// The result is emptied first, so it holds no old text after a failure.
BOOL AfxExtractSubString(CString& result, LPCWSTR fullString, int index, wchar_t separator)
{
    result.Empty();
    if (!fullString)
        return FALSE;
    CString full = fullString;
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int next = full.Find(separator, start);
        if (next < 0)
            return FALSE;
        start = next + 1;
    }
    int end = full.Find(separator, start);
    result = end < 0 ? full.Mid(start) : full.Mid(start, end - start);
    return TRUE;
}

// The static makes the load happen once, on the first call, and later calls repeat its outcome
// even if it failed. The library is not released here, so its window classes stay available.
BOOL AfxInitRichEdit()
{
    static HMODULE module = ::LoadLibraryW(L"riched32.dll");
    return module != nullptr;
}

BOOL AfxInitRichEdit2()
{
    static HMODULE module = ::LoadLibraryW(L"riched20.dll");
    return module != nullptr;
}
