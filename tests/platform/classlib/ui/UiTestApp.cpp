#include "UiTestApp.h"

#include "UiTestIds.h"
#include "UiHarness.h"

#include <cstdlib>

namespace {

CUiTestApp theApp;

// The modal loop the watchdog ends, and its result.
CWnd* g_watched = nullptr;
int g_watchResult = 0;

void CALLBACK EndWatched(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_watched)
        g_watched->EndModalLoop(g_watchResult);
}

}  // namespace

BEGIN_MESSAGE_MAP(CUiTestApp, CWinApp)
    ON_COMMAND(ID_TEST_APP, OnAppCommand)
    ON_COMMAND(ID_TEST_EVERYONE, OnAppCommand)
    ON_UPDATE_COMMAND_UI(ID_TEST_EVERYONE, OnUpdateEveryone)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

CUiTestApp::CUiTestApp() : CWinApp(L"GwClasslibUiTests") {}

CUiTestApp& TestApp()
{
    return theApp;
}

void CUiTestApp::EnsureStarted()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOWNORMAL);
    theApp.InitApplication();
    // A company key of this process's own: copies of the program running at the same time
    // share HKEY_CURRENT_USER. It goes when the program ends, so that runs leave no keys behind.
    theApp.SetRegistryKey(uitest::ProcessKey(L"GwClasslibTests").c_str());
    std::atexit([] { ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + uitest::ProcessKey(L"GwClasslibTests")).c_str()); });
}

RecordingMessageBoxes::RecordingMessageBoxes(int answer) : m_answer(answer)
{
    m_previous = GwSetMessageBoxSeam(this);
}

RecordingMessageBoxes::~RecordingMessageBoxes()
{
    GwSetMessageBoxSeam(m_previous);
}

int RecordingMessageBoxes::Show(HWND, LPCWSTR text, LPCWSTR, UINT type)
{
    m_texts.push_back(text ? text : L"");
    m_types.push_back(type);
    return m_answer;
}

ModalWatchdog::ModalWatchdog(CWnd* wnd, UINT ms, int result)
{
    g_watched = wnd;
    g_watchResult = result;
    m_timer = ::SetTimer(nullptr, 0, ms, EndWatched);
}

ModalWatchdog::~ModalWatchdog()
{
    ::KillTimer(nullptr, m_timer);
    g_watched = nullptr;
}
