#include "officeui/toolbars/DARAMenuSounds.h"

#include <atomic>
#include <mmsystem.h>
#include <process.h>

namespace {

constexpr int kNotStarted = -2;

// Read by the worker while the user-interface thread writes it: atomic, so
// that the polling loop sees every change.
std::atomic<int> g_request{kNotStarted};
std::atomic<bool> g_workerAlive{false};
uintptr_t g_thread = 0;
CRITICAL_SECTION g_startLock;
std::atomic<bool> g_lockReady{false};

BOOL DefaultPlaySound(LPCWSTR lpszAlias, DWORD dwFlags)
{
    return ::PlaySoundW(lpszAlias, nullptr, dwFlags);
}

uintptr_t DefaultStartThread(void (*pfnWorker)(void*))
{
    return _beginthread(pfnWorker, 0, nullptr);
}

void DeleteStartLock()
{
    if (g_lockReady.exchange(false))
        ::DeleteCriticalSection(&g_startLock);
}

}  // namespace

BOOL (*CDARAMenuSounds::s_pfnPlaySound)(LPCWSTR, DWORD) = DefaultPlaySound;
uintptr_t (*CDARAMenuSounds::s_pfnStartThread)(void (*)(void*)) = DefaultStartThread;

int CDARAMenuSounds::GetRequest()
{
    return g_request.load();
}

BOOL CDARAMenuSounds::HasWorker()
{
    return g_thread != 0;
}

void CDARAMenuSounds::PlayMenuSound(int nSound)
{
    if (g_request.load() != kNotStarted) {
        g_request.store(nSound);
        if (nSound == kStop)
            g_thread = 0;
        return;
    }
    if (nSound == kStop)
        return;
    if (!g_lockReady.load()) {
        ::InitializeCriticalSection(&g_startLock);
        g_lockReady.store(true);
        atexit(DeleteStartLock);
    }
    ::EnterCriticalSection(&g_startLock);
    // The handle only tells that the worker started: _beginthread closes it
    // when the thread ends, which may already have happened, and the value
    // may then name another object. Until the request is stored the worker
    // finds nothing to play.
    const uintptr_t thread = s_pfnStartThread(Worker);
    if (thread != 0 && thread != static_cast<uintptr_t>(-1)) {
        g_thread = thread;
        g_request.store(nSound);
    } else {
        // The sound is lost; the next request tries to start a worker again.
        g_thread = 0;
    }
    ::LeaveCriticalSection(&g_startLock);
}

void __cdecl CDARAMenuSounds::Worker(void*)
{
    g_workerAlive.store(true);
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    int request;
    while ((request = g_request.load()) != kStop) {
        if (request == kCommand || request == kPopup) {
            s_pfnPlaySound(request == kCommand ? L"MenuCommand" : L"MenuPopup",
                           SND_ALIAS | SND_NOWAIT | SND_NODEFAULT);
            // Done: a request that came in while the sound played is
            // dropped, but a stop is kept, or the worker would poll forever.
            int current = g_request.load();
            while (current != kStop && !g_request.compare_exchange_weak(current, kNone)) {
            }
        }
        ::Sleep(5);
    }
    s_pfnPlaySound(nullptr, SND_PURGE);
    g_workerAlive.store(false);
}

BOOL CDARAMenuSounds::StopAndWait(DWORD dwTimeoutMs)
{
    if (g_request.load() == kNotStarted && !g_workerAlive.load())
        return TRUE;
    PlayMenuSound(kStop);
    const DWORD start = ::GetTickCount();
    while (g_workerAlive.load()) {
        if (::GetTickCount() - start > dwTimeoutMs)
            return FALSE;
        ::Sleep(1);
    }
    // As in a fresh process: the next request starts a worker.
    g_request.store(kNotStarted);
    g_thread = 0;
    return TRUE;
}
