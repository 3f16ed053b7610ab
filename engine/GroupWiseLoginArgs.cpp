// Login arguments from the converter's login request: the switch strings of
// each login mode, the share to connect, and the retry bounds.
#include "engine/GroupWiseLogin.h"

namespace {

std::wstring Quoted(const std::wstring& value)
{
    return L"\"" + value + L"\"";
}

}  // namespace

CLoginArguments BuildLoginArguments(const CEngineLoginRecord& request)
{
    CLoginArguments args;
    const std::wstring userId = FieldText(request.userId);
    const std::wstring password = FieldText(request.password);
    auto setUser = [&] {
        args.hasUserId = !userId.empty();
        args.userId = userId;
    };
    auto setPassword = [&] {
        args.hasPassword = !password.empty();
        args.password = password;
    };
    auto setCommandLine = [&](const std::wstring& text) {
        args.hasCommandLine = !text.empty();
        args.commandLine = text;
    };
    args.prompt = request.mode == 1 ? 0 : 1;
    switch (request.mode) {
    case 1:
        setCommandLine(L"/@u-?");
        break;
    case 2: {
        // Online means the post office agent: the caching path that the
        // converter fills in every mode has no say here.
        std::wstring address = FieldText(request.address);
        std::wstring port = FieldText(request.port);
        std::wstring line;
        if (!address.empty())
            line += L"/ipa-" + Quoted(address);
        if (!port.empty())
            line += L"/ipp" + Quoted(port);
        setCommandLine(line);
        setUser();
        setPassword();
        break;
    }
    case 3: {
        std::wstring path = FieldText(request.cachingPath);
        setCommandLine(path.empty() ? std::wstring() : L"/pc-" + Quoted(path));
        setUser();
        setPassword();
        break;
    }
    case 4: {
        std::wstring path = FieldText(request.remotePath);
        setCommandLine(path.empty() ? std::wstring() : L"/pr-" + Quoted(path));
        setPassword();
        break;
    }
    case 5:
        setCommandLine(FieldText(request.commandLine));
        setUser();
        setPassword();
        break;
    default:
        break;
    }
    return args;
}

std::wstring ShareConnectPath(const CEngineLoginRecord& request)
{
    const std::wstring computer = FieldText(request.computerName);
    if (FieldText(request.shareUser).empty() || FieldText(request.sharePassword).empty() || computer.empty())
        return std::wstring();
    // Whatever the mode: the remote mailbox's path, else the caching mailbox's, else the computer.
    const std::wstring remote = FieldText(request.remotePath);
    if (!remote.empty())
        return remote;
    const std::wstring caching = FieldText(request.cachingPath);
    return caching.empty() ? computer : caching;
}

int LoginAttempts(const CEngineLoginRecord& request)
{
    if (request.retryLogin != 1 || request.batchRun != 1 || request.retryCount <= 1)
        return 1;
    return request.retryCount;
}

unsigned long LoginRetryWaitMs(const CEngineLoginRecord& request)
{
    // A negative delay would be read as a wait of weeks, and one beyond what a wait can hold
    // would wrap round to a short one (or to no end at all): the engine, and every request the
    // converter sends it meanwhile, would be held that long.
    if (request.retryDelaySeconds <= 0)
        return 0;
    const unsigned long long ms = static_cast<unsigned long long>(request.retryDelaySeconds) * 1000ULL;
    const unsigned long long longest = 0xFFFFFFFEULL;  // one below the "wait for ever" value
    return static_cast<unsigned long>(ms < longest ? ms : longest);
}
