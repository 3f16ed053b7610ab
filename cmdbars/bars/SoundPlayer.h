// The system's menu sounds ("MenuCommand", "MenuPopup"), played on a worker
// thread so that the user-interface thread never waits for the sound
// system. One player serves the whole process.
#pragma once

#include "classlib/Afx.h"

class CTKPSoundPlayer {
public:
    enum Request : LONG { None = 0, Command = 1, Popup = 2, StopRequest = 3 };

    CTKPSoundPlayer() = default;
    ~CTKPSoundPlayer() { Stop(); }
    CTKPSoundPlayer(const CTKPSoundPlayer&) = delete;
    CTKPSoundPlayer& operator=(const CTKPSoundPlayer&) = delete;

    static CTKPSoundPlayer& Get();

    // kind 1 (command) or 2 (popup); starts the worker when there is none.
    void PlaySystemSound(int kind);
    void Start();
    // Asks the worker to end and waits at most 100 ms; the handle is closed
    // and forgotten either way.
    void Stop();
    BOOL IsRunning() const { return thread != nullptr; }

    // How a sound is played; tests replace it (null: PlaySound by alias).
    using PlayFunction = void (*)(int kind);
    static PlayFunction SetPlayFunction(PlayFunction play);
    // Workers of all players still running.
    static LONG RunningWorkers();

    volatile LONG request = None;
    BOOL enabled = TRUE;

private:
    static DWORD WINAPI WorkerProc(LPVOID parameter);
    HANDLE thread = nullptr;
    // Each worker serves one generation; a stop starts the next, so that a
    // worker still busy with a long sound when it was stopped ends even if
    // a new worker has been started and the request reset meanwhile.
    volatile LONG m_generation = 0;
};
