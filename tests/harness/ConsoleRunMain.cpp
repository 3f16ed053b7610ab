// gwconsolerun PROGRAM [ARGS...]: runs a Windows program on this console and
// ends with its exit code. tools/wine-run.sh starts programs of the windows
// subsystem through it: such a program has no console of its own, so the
// debugger Wine starts when it crashes would print its backtrace on a new,
// unseen console; started from here it prints it on this one, and so into
// the run's output. The program gets the command line it would have had
// started directly, and ends when this launcher is ended.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The first token of a command line as the system reads a program's name: up
// to the closing quote when quoted, else up to the first blank. Returns what
// follows it.
const wchar_t* ReadProgramToken(const wchar_t* line, std::wstring& token)
{
    token.clear();
    if (*line == L'"') {
        for (++line; *line && *line != L'"'; ++line)
            token.push_back(*line);
        if (*line == L'"')
            ++line;
    } else {
        for (; *line && *line != L' ' && *line != L'\t'; ++line)
            token.push_back(*line);
    }
    return line;
}

const wchar_t* SkipBlanks(const wchar_t* line)
{
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

}  // namespace

int main()
{
    std::wstring self, program;
    const wchar_t* rest = SkipBlanks(ReadProgramToken(::GetCommandLineW(), self));
    const wchar_t* arguments = ReadProgramToken(rest, program);
    if (program.empty()) {
        std::fwprintf(stderr, L"usage: gwconsolerun PROGRAM [ARGS...]\n");
        return 2;
    }
    // Ended with this launcher: a job whose last handle closes ends its process; the
    // program's own children break away silently and live as they would have.
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags =
            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
        ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    std::wstring commandLine = L"\"" + program + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // On a loaded machine the system now and then fails to start a process with an internal
    // error; the program never ran (it starts suspended), so it is started again.
    BOOL started = FALSE;
    DWORD error = 0;
    for (int attempt = 0; attempt < 4 && !started; ++attempt) {
        if (attempt)
            ::Sleep(1000);
        started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                                   nullptr, nullptr, &startup, &process);
        error = started ? 0 : ::GetLastError();
        if (!started && error != ERROR_INTERNAL_ERROR)
            break;
    }
    if (!started) {
        std::fwprintf(stderr, L"gwconsolerun: cannot start %ls (error %lu)\n", program.c_str(), error);
        return 127;
    }
    if (job)
        ::AssignProcessToJobObject(job, process.hProcess);
    ::ResumeThread(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    // The exit status the caller sees keeps the low byte only: an exception's whole code is
    // said here.
    if (code >= 0x80000000u)
        std::fwprintf(stderr, L"gwconsolerun: %ls ended with code 0x%08lX\n", program.c_str(), code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (job)
        ::CloseHandle(job);
    return static_cast<int>(code);
}
