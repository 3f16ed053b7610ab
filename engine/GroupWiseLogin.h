// Turning the converter's login request into the GroupWise session's login
// call, and the network share some mailboxes live on.
#pragma once

#include "engine/EngineProtocol.h"

#include <string>

// The three string arguments of the session's Login (user id, command line,
// password; each only when "has" is set) and its prompt flag.
struct CLoginArguments {
    bool hasUserId = false;
    bool hasCommandLine = false;
    bool hasPassword = false;
    std::wstring userId;
    std::wstring commandLine;
    std::wstring password;
    short prompt = 1;  // 0: the client may prompt (default mode only), 1: never
};

CLoginArguments BuildLoginArguments(const CEngineLoginRecord& request);

// The share to connect before the login: empty unless the share user, its
// password and the computer name are all given; then, whatever the mode, the
// remote path when given, else the caching path when given, else the
// computer name.
std::wstring ShareConnectPath(const CEngineLoginRecord& request);

// Connects the share (two backslashes are put in front when missing) with
// the given credentials; 0 when no connection was made.
int ConnectNetworkShare(const std::wstring& path, const std::wstring& user, const std::wstring& password);

// After a login-only request: the trash, so that the trash can be listed.
void OpenTrashFolder();

// Attempts allowed (retryCount with retrying on, at least one) and the wait
// after a failed one (retryDelaySeconds in milliseconds, none when negative).
int LoginAttempts(const CEngineLoginRecord& request);
unsigned long LoginRetryWaitMs(const CEngineLoginRecord& request);

class CGroupWiseEngineDlg;
// The retry loop shared by both login requests: logs in with the dialog's request,
// retrying as it allows (with reply 1144 after each failure when asked); true when
// logged in.
bool LoginWithRetries(CGroupWiseEngineDlg& dialog, bool reportRetries);
// The wait between login attempts: a sleep; tests put a clock of their own here.
extern void (*g_loginRetryPause)(unsigned long milliseconds);
