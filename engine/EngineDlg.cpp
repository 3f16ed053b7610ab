#include "engine/EngineDlg.h"

#include "classlib/Gdi.h"
#include "classlib/WinApp.h"
#include "engine/EmlAssembly.h"
#include "engine/EngineState.h"
#include "engine/EngineUtil.h"
#include "engine/EngineWork.h"
#include "engine/ItemExport.h"
#include "engine/RequestIntake.h"

#include <objbase.h>
#include <cstring>

namespace {

const wchar_t kTitleMarker[] = L"<GUID>";
const wchar_t kCalendarWindowClass[] = L"OFCalView";

// A GroupWise calendar window that ignores WM_CLOSE must not keep the engine,
// and with it the converter's WM_CLOSE, waiting forever.
const int kCalendarCloseRounds = 5;
const UINT kCalendarCloseTimeoutMs = 5000;
const DWORD kCalendarCloseWaitMs = 1000;

void CloseCalendarWindows()
{
    for (int round = 0; round < kCalendarCloseRounds; ++round) {
        HWND calendar = ::FindWindowW(kCalendarWindowClass, nullptr);
        if (!calendar)
            return;
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(calendar, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kCalendarCloseTimeoutMs, &ignored);
        ::Sleep(kCalendarCloseWaitMs);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CGroupWiseEngineDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_ENGINE_LOGIN_FOLDERS, OnLoginAndFolders)
    ON_MESSAGE(WM_ENGINE_LIST_ITEMS, OnListItems)
    ON_MESSAGE(WM_ENGINE_ITEM_TEXT, OnItemText)
    ON_MESSAGE(WM_ENGINE_SAVE_ITEMS, OnSaveItems)
    ON_MESSAGE(WM_ENGINE_LOGIN, OnLoginOnly)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGroupWiseEngineDlg::CGroupWiseEngineDlg(CWnd* parent) : CDialog(IDD, parent)
{
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
    std::memset(&m_loginRequest, 0, sizeof m_loginRequest);
    m_currentFolderKey[0] = 0;
    m_previewFolderKey[0] = 0;
    m_previewItemId[0] = 0;

    CEngineState& state = EngineState();
    state.m_session = nullptr;
    state.m_account = nullptr;
    state.m_trash = nullptr;

    // An open GroupWise calendar window holds the client's mailbox; ask it
    // to close, without waiting.
    if (HWND calendar = ::FindWindowW(kCalendarWindowClass, nullptr))
        ::PostMessageW(calendar, WM_CLOSE, 0, 0);
}

int CGroupWiseEngineDlg::OnCreate(LPCREATESTRUCT create)
{
    if (CDialog::OnCreate(create) == -1)
        return -1;
    m_comInitialized = SUCCEEDED(::CoInitialize(nullptr));
    return 0;
}

BOOL CGroupWiseEngineDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The converter finds us by the title it passed after the marker; without
    // the marker nobody can, so there is nothing to do.
    const wchar_t* commandLine = ::GetCommandLineW();
    const wchar_t* marker = commandLine ? wcsstr(commandLine, kTitleMarker) : nullptr;
    if (!marker)
        ::ExitProcess(0);
    // The engine's files go into a folder of its own, named after its title, where the
    // converter that started it looks for them; what killed engines left behind goes. Both
    // before the title is set: whoever finds the window finds the folder ready.
    SetEngineWorkFolderName(EngineWorkFolderName(marker).c_str());
    ClaimEngineWorkFolder();
    RemoveAbandonedEngineFolders();
    SetWindowText(marker);
    return TRUE;
}

BOOL CGroupWiseEngineDlg::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape would end the dialog, and with it the engine.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CGroupWiseEngineDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int iconWidth = ::GetSystemMetrics(SM_CXICON);
    int iconHeight = ::GetSystemMetrics(SM_CYICON);
    CRect client;
    GetClientRect(&client);
    dc.DrawIcon((client.Width() - iconWidth + 1) / 2, (client.Height() - iconHeight + 1) / 2, m_hIcon);
}

HCURSOR CGroupWiseEngineDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CGroupWiseEngineDlg::OnWindowPosChanging(WINDOWPOS* pos)
{
    // The window exists only to be found and sent to: never show it.
    pos->flags &= ~SWP_SHOWWINDOW;
    CDialog::OnWindowPosChanging(pos);
}

BOOL CGroupWiseEngineDlg::OnCopyData(CWnd* sender, COPYDATASTRUCT* data)
{
    HWND replyWindow = sender ? sender->m_hWnd : nullptr;
    CEngineState& state = EngineState();
    if (replyWindow && ::IsWindow(replyWindow))
        state.m_replyWindow = replyWindow;
    if (!data)
        return TRUE;

    CRequestSlots slots{ &m_loginRequest, m_currentFolderKey, m_previewFolderKey, m_previewItemId,
                         &state.m_saveOptions, &state.m_showAllAddressBooks, &state.m_useSentItemsFolder };
    CRequestOutcome outcome =
        AcceptRequest(static_cast<uint32_t>(data->dwData), data->lpData, data->cbData, slots);
    if (outcome.postMessage && !state.m_stopRequested)
        PostMessage(outcome.postMessage, 0, 0);
    return static_cast<BOOL>(outcome.answer);
}

LRESULT CGroupWiseEngineDlg::OnSaveItems(WPARAM, LPARAM)
{
    // The export folder starts empty for every folder that is saved.
    CString exportFolder = AttachmentFolder();
    DeleteFolderTree(exportFolder);
    CreateFolderPath(exportFolder);
    OnListItems(1, 0);
    return 1;
}

bool CGroupWiseEngineDlg::IsWorkMessage(UINT message)
{
    return message >= WM_ENGINE_LOGIN_FOLDERS && message <= WM_ENGINE_LOGIN;
}

LRESULT CGroupWiseEngineDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWorkMessage(message))
        return CDialog::WindowProc(message, wParam, lParam);

    // No new work once the converter has closed the engine.
    if (EngineStopRequested())
        return 0;
    ++m_workDepth;
    LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    --m_workDepth;

    // A WM_CLOSE that came in during the work waited for it to unwind.
    if (m_workDepth == 0 && m_closePending && m_hWnd) {
        m_closePending = false;
        ReleaseEverything();
        EndDialog(IDCANCEL);
    }
    return result;
}

void CGroupWiseEngineDlg::ReleaseEverything()
{
    m_closing = true;
    RemoveEngineWorkFolder();
    LogoutGroupWise();
    CloseCalendarWindows();
}

void CGroupWiseEngineDlg::OnClose()
{
    CEngineState& state = EngineState();
    state.m_stopRequested = true;
    if (m_closing)
        return;  // a second WM_CLOSE while the first one is closing calendar windows
    if (m_workDepth > 0) {
        // A loop is waiting in a send to the converter further down this
        // stack: releasing its objects or deleting its files now would pull
        // them from under it. It stops at its next reply; clean up then.
        m_closePending = true;
        return;
    }
    ReleaseEverything();
    CDialog::OnClose();  // the dialog's default: cancel, which ends the modal loop
}

void CGroupWiseEngineDlg::OnDestroy()
{
    CDialog::OnDestroy();
    RemoveEngineWorkFolder();
    LogoutGroupWise();
    EngineState().m_attachmentNamesFile.Close();
    // Pairs the initialisation of WM_CREATE; the login keeps its own pair.
    ReleaseCdoClassFactories();
    if (m_comInitialized) {
        ::CoUninitialize();
        m_comInitialized = false;
    }
}
