// Login with retries, the archive switch, the network share and the logout.
#include "engine/GroupWiseLogin.h"

#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/ClientMembers.h"
#include "engine/EngineDlg.h"
#include "engine/EngineState.h"
#include "engine/EngineUtil.h"
#include "engine/EngineWork.h"
#include "engine/FolderTree.h"
#include "groupwise/GwInterfaceIds.h"

#include <winnetwk.h>

#include <cstdio>

namespace {

// The login keeps a COM initialisation of its own (the window pairs its
// own): made once by the first attempt, released once by the logout however
// often the logout runs.
bool g_comInitialized = false;

// The attempt fails: the fixed text goes to the diagnostic sink.
int LoginFailed(const wchar_t* diagnostic)
{
    ReportDiagnostic(diagnostic);
    return 0;
}

// Takes the pointer by reference and nulls it, so releasing the same field twice is harmless: both
// a new login attempt and the logout run over these fields.
void ReleaseRef(IDispatch*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// Logs out of a session and lets it go, whatever the log-out call says.
void ReleaseSession()
{
    CEngineState& state = EngineState();
    if (!state.m_session)
        return;
    // The log-out call needs a live object, so it comes before the release; its result is ignored
    // and the reference is dropped either way.
    CallClientMember(state.m_session, L"Logout", nullptr);
    ReleaseRef(state.m_session);
}

// An argument that is not given stays empty.
VARIANT OmittedArgument()
{
    VARIANT v;
    ::VariantInit(&v);
    return v;
}

// The caller owns the result and must pass it to VariantClear, which frees the string. Text that
// is given but empty still goes as a string, unlike an omitted argument.
VARIANT TextArgument(bool given, const std::wstring& text)
{
    if (!given)
        return OmittedArgument();
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return v;
}

}  // namespace

int ConnectNetworkShare(const std::wstring& path, const std::wstring& user, const std::wstring& password)
{
    // "server\vol" becomes "\\server\vol"; a path that already starts with two backslashes is
    // taken as it stands.
    std::wstring remote = path.compare(0, 2, L"\\\\") == 0 ? path : L"\\\\" + path;
    NETRESOURCEW resource = {};
    resource.dwType = RESOURCETYPE_ANY;
    resource.lpLocalName = nullptr;
    resource.lpRemoteName = &remote[0];
    resource.lpProvider = nullptr;
    HWND owner = EngineState().m_replyWindow;
    LPCWSTR pw = password.c_str();
    LPCWSTR name = user.c_str();
    DWORD rc = ::WNetAddConnection3W(owner, &resource, pw, name, CONNECT_INTERACTIVE);
    // Windows refuses a second set of credentials for a server the user is already connected to.
    // The old connection is dropped, even with files open on it (the TRUE), and the connection is
    // tried once more.
    if (rc == ERROR_SESSION_CREDENTIAL_CONFLICT && !user.empty()) {
        std::fputs("[-] Credentials mismatch. Removing old connection\n", stdout);
        std::fflush(stdout);
        ::WNetCancelConnection2W(remote.c_str(), 0, TRUE);
        rc = ::WNetAddConnection3W(owner, &resource, pw, name, CONNECT_INTERACTIVE);
    }
    return rc == NO_ERROR ? 1 : 0;
}

// Returns 1 with the session and account held in the engine state, 0 on failure. A failed attempt
// may leave its session there; the next attempt or LogoutGroupWise lets it go.
int CGroupWiseEngineDlg::Login()
{
    CEngineState& state = EngineState();
    // CoInitialize also succeeds when the thread is already initialised, and each success needs
    // its own CoUninitialize. The flag keeps repeated attempts to one; a failed call leaves it
    // false, so the logout does not undo what was never done.
    if (!g_comInitialized && SUCCEEDED(::CoInitialize(nullptr)))
        g_comInitialized = true;

    // A previous attempt's objects go first: each attempt has a session of its own.
    ReleaseRef(state.m_trash);
    ReleaseRef(state.m_account);
    ReleaseSession();

    IDispatch* session = nullptr;
    HRESULT hr = ::CoCreateInstance(CLSID_GWSession, nullptr,
                                    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                    IID_IGWSession, reinterpret_cast<void**>(&session));
    if (FAILED(hr) || !session)
        return LoginFailed(L"Could not create session object");
    // From here the engine state owns the reference and the local pointer only borrows it, so the
    // failure returns below release nothing.
    state.m_session = session;

    CLoginArguments args = BuildLoginArguments(m_loginRequest);

    // The share comes before the login because the mailbox path may lie on it. Its result is not
    // checked: the login is tried regardless and decides the outcome.
    std::wstring share = ShareConnectPath(m_loginRequest);
    if (!share.empty())
        ConnectNetworkShare(share, FieldText(m_loginRequest.shareUser), FieldText(m_loginRequest.sharePassword));

    VARIANT login[5];
    login[0] = TextArgument(args.hasUserId, args.userId);
    login[1] = TextArgument(args.hasCommandLine, args.commandLine);
    login[2] = TextArgument(args.hasPassword, args.password);
    ::VariantInit(&login[3]);
    V_VT(&login[3]) = VT_I2;
    V_I2(&login[3]) = static_cast<SHORT>(args.prompt);
    login[4] = OmittedArgument();
    VARIANT result;
    hr = CComDispatch::CallMethod(session, L"Login", &result, login, 5);
    // Cleared ahead of the result check, so the argument strings are freed on failure too.
    for (VARIANT& v : login)
        ::VariantClear(&v);
    if (FAILED(hr))
        return LoginFailed(L"Could not login");
    IUnknown* returned = (V_VT(&result) == VT_DISPATCH || V_VT(&result) == VT_UNKNOWN) ? V_UNKNOWN(&result) : nullptr;
    if (!returned) {
        ::VariantClear(&result);
        return LoginFailed(L"Could not login");
    }
    // The account interface must be obtained before the result is cleared, since clearing releases
    // the returned object.
    IDispatch* account = CComDispatch::Query(returned, IID_IGWAccount);
    ::VariantClear(&result);  // the returned object itself
    if (!account)
        return LoginFailed(L"QueryInterface on IID_IGWAccount Failed");
    state.m_account = account;

    // The archive is reached through the mailbox's account, so the normal login has to succeed
    // first. If the archive cannot be had, the attempt fails with no account held.
    if (m_loginRequest.openArchive) {
        VARIANT path = TextArgument(true, FieldText(m_loginRequest.archivePath));
        VARIANT archive;
        ::VariantInit(&archive);
        hr = CallClientMember(account, L"GetArchiveAccount", &archive, &path, 1);
        ::VariantClear(&path);
        // Either way the mailbox's account goes: the request is for the archive.
        ReleaseRef(state.m_account);
        if (FAILED(hr)) {
            ::VariantClear(&archive);
            return LoginFailed(L"GetArchiveAccount Failed");
        }
        IUnknown* object =
            (V_VT(&archive) == VT_DISPATCH || V_VT(&archive) == VT_UNKNOWN) ? V_UNKNOWN(&archive) : nullptr;
        IDispatch* archiveAccount = object ? CComDispatch::Query(object, IID_IGWAccount) : nullptr;
        ::VariantClear(&archive);
        if (!archiveAccount)
            return LoginFailed(L"QueryInterface on IID_IGWAccount Failed");
        state.m_account = archiveAccount;
    }
    return 1;
}

void OpenTrashFolder()
{
    CEngineState& state = EngineState();
    if (!state.m_account)
        return;
    IDispatch* root = CComDispatch::GetObject(state.m_account, L"RootFolder", IID_IGWFolder);
    if (!root)
        return;
    // The root folder serves only as a test: without one, the trash is not fetched.
    root->Release();
    FetchTrash();
}

void LogoutGroupWise()
{
    CEngineState& state = EngineState();
    ReleaseRef(state.m_trash);
    ReleaseRef(state.m_account);
    ReleaseSession();
    // COM goes last, after every object held in the state has been released.
    if (g_comInitialized) {
        ::CoUninitialize();
        g_comInitialized = false;
    }
}

void (*g_loginRetryPause)(unsigned long milliseconds) = [](unsigned long milliseconds) { ::Sleep(milliseconds); };

bool LoginWithRetries(CGroupWiseEngineDlg& dialog, bool reportRetries)
{
    const CEngineLoginRecord& request = dialog.m_loginRequest;
    const bool retrying = request.retryLogin == 1 && request.batchRun == 1;
    int remaining = LoginAttempts(request);
    const unsigned long wait = LoginRetryWaitMs(request);
    // With retryCount 3 and a delay of 10 seconds, three failed logins give three waits of 10000
    // ms, the last one included, before false is returned. Stop requests are checked after the
    // wait, so one present by then prevents another login.
    for (;;) {
        if (dialog.Login())
            return true;
        if (!retrying)
            return false;
        if (reportRetries)
            CGroupWiseEngineDlg::SendReply(ENG_REP_LOGIN_RETRY);
        --remaining;
        g_loginRetryPause(wait);
        if (remaining <= 0 || EngineStopRequested())
            return false;
    }
}

namespace {

LRESULT FailLogin(CGroupWiseEngineDlg& dialog)
{
    // Everything is released before the reply, so the session is already gone when the converter
    // hears of the failure.
    LogoutGroupWise();
    CGroupWiseEngineDlg::SendReply(ENG_REP_LOGIN_FAILED);
    dialog.EndDialog(0);
    return 1;
}

}  // namespace

LRESULT CGroupWiseEngineDlg::OnLoginAndFolders(WPARAM, LPARAM)
{
    if (!LoginWithRetries(*this, true))
        return FailLogin(*this);
    // Sends the closing 1136 itself, so none is sent here.
    SendFolderTree();
    return 1;
}

LRESULT CGroupWiseEngineDlg::OnLoginOnly(WPARAM, LPARAM)
{
    if (!LoginWithRetries(*this, false))
        return FailLogin(*this);
    OpenTrashFolder();
    SendReply(ENG_REP_FOLDERS_DONE);
    return 1;
}
