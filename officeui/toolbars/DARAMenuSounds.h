// The system's menu sounds ("MenuPopup", "MenuCommand"), played by one
// worker thread so that the menu never waits for a sound and a sound is
// not cut off by the next one.
#pragma once

#include "classlib/Afx.h"

class CDARAMenuSounds {
public:
    enum { kStop = -1, kNone = 0, kCommand = 1, kPopup = 2 };
    // 1 command sound, 2 popup sound, -1 stops the worker for good. The
    // first request starts the worker; a stop request starts none.
    static void PlayMenuSound(int nSound);

    // Seams: what plays a sound (PlaySoundW by default) and what starts the
    // worker (_beginthread by default; returns the handle, 0 or -1 on failure).
    static BOOL (*s_pfnPlaySound)(LPCWSTR lpszAlias, DWORD dwFlags);
    static uintptr_t (*s_pfnStartThread)(void (*pfnWorker)(void*));
    // The pending request: -2 before the worker runs, else 0, 1, 2 or -1.
    static int GetRequest();
    // Whether a worker was started and not stopped since.
    static BOOL HasWorker();
    // Stops the worker and waits (up to the timeout) until it is gone, so
    // that a test starts from the state of a fresh process.
    static BOOL StopAndWait(DWORD dwTimeoutMs);

private:
    static void __cdecl Worker(void*);
};
