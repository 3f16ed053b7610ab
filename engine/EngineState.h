// State that the whole engine process shares: where replies go, the
// GroupWise objects of the login, the settings of the last requests, and
// whether the converter has asked the engine to stop.
#pragma once

#include "engine/AttachmentNamesFile.h"
#include "engine/RequestIntake.h"

#include <oaidl.h>

struct CEngineState {
    // Every reply goes to this window; each WM_COPYDATA that carries a
    // window handle replaces it.
    HWND m_replyWindow = nullptr;

    // GroupWise objects, null when absent. Each holds one reference that
    // LogoutGroupWise releases.
    IDispatch* m_session = nullptr;
    IDispatch* m_account = nullptr;
    IDispatch* m_trash = nullptr;

    CSaveOptions m_saveOptions;             // of the last save request
    uint8_t m_showAllAddressBooks = 0;      // of the last login request
    uint8_t m_useSentItemsFolder = 0;       // of the last login request

    // "AttachmentNamesInfo.txt" of the item being exported; closed at exit.
    CAttachmentNamesFile m_attachmentNamesFile;

    // Set when the converter closed the engine while work was running: every
    // loop ends at its next reply and no further work starts.
    bool m_stopRequested = false;
};

CEngineState& EngineState();

inline bool EngineStopRequested()
{
    return EngineState().m_stopRequested;
}
