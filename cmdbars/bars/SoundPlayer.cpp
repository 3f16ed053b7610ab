/*
 * Plays menu sounds on a background thread that polls one shared request slot. PlaySystemSound
 * starts the worker when there is none and writes the kind into the slot; WorkerProc looks there
 * about every 5 ms, plays what it finds and empties the slot. Stop raises the generation and
 * writes StopRequest, and a worker leaves its loop on seeing either. The slot holds a single
 * value, so a newer request replaces one not yet picked up.
 */
#include "cmdbars/bars/SoundPlayer.h"

#include <mmsystem.h>

namespace {

CTKPSoundPlayer::PlayFunction g_play = nullptr;
volatile LONG g_workers = 0;

void PlayByAlias(int kind)
{
    ::PlaySoundW(kind == CTKPSoundPlayer::Command ? L"MenuCommand" : L"MenuPopup", nullptr,
                 SND_ALIAS | SND_NODEFAULT | SND_NOWAIT);
}

}  // namespace

// The process's player: made before the program starts, stopped when it ends.
static CTKPSoundPlayer g_player;

CTKPSoundPlayer& CTKPSoundPlayer::Get()
{
    return g_player;
}

LONG CTKPSoundPlayer::RunningWorkers()
{
    return ::InterlockedCompareExchange(&g_workers, 0, 0);
}

CTKPSoundPlayer::PlayFunction CTKPSoundPlayer::SetPlayFunction(PlayFunction play)
{
    PlayFunction old = g_play;
    g_play = play;
    return old;
}

void CTKPSoundPlayer::PlaySystemSound(int kind)
{
    if (!enabled)
        return;
    if (!thread)
        Start();
    ::InterlockedExchange(&request, kind);
}

struct TKPSoundWorker {
    CTKPSoundPlayer* player;
    LONG generation;
};

// The slot is emptied first, because a StopRequest left by an earlier Stop would end the new
// worker at once. The thread is created suspended so that its priority is set before it runs.
void CTKPSoundPlayer::Start()
{
    ::InterlockedExchange(&request, None);
    // The worker frees this record once it has copied both fields; Start frees it only when no
    // thread could be created.
    auto* worker = new TKPSoundWorker{this, ::InterlockedCompareExchange(&m_generation, 0, 0)};
    thread = ::CreateThread(nullptr, 0, WorkerProc, worker, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        delete worker;
        return;
    }
    ::SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    ::ResumeThread(thread);
}

void CTKPSoundPlayer::Stop()
{
    if (!thread)
        return;
    ::InterlockedIncrement(&m_generation);
    ::InterlockedExchange(&request, StopRequest);
    ::WaitForSingleObject(thread, 100);
    ::CloseHandle(thread);
    thread = nullptr;
}

DWORD WINAPI CTKPSoundPlayer::WorkerProc(LPVOID parameter)
{
    auto* worker = static_cast<TKPSoundWorker*>(parameter);
    CTKPSoundPlayer* player = worker->player;
    const LONG generation = worker->generation;
    delete worker;
    ::InterlockedIncrement(&g_workers);
    auto retired = [&] { return ::InterlockedCompareExchange(&player->m_generation, 0, 0) != generation; };
    for (;;) {
        LONG kind = ::InterlockedCompareExchange(&player->request, None, None);
        if (kind == StopRequest || retired())
            break;
        if (kind == Command || kind == Popup) {
            (g_play ? g_play : PlayByAlias)(static_cast<int>(kind));
            if (retired())
                break;
            // A request that came while playing is lost; a stop is not.
            const LONG now = ::InterlockedCompareExchange(&player->request, None, None);
            // The exchange succeeds only while the slot still holds the value just read, so a
            // StopRequest written between the two calls stays in place.
            if (now != StopRequest)
                ::InterlockedCompareExchange(&player->request, None, now);
        }
        ::Sleep(5);
    }
    if (!g_play)
        ::PlaySoundW(nullptr, nullptr, SND_PURGE);
    ::InterlockedDecrement(&g_workers);
    return 0;
}
