#include "classlib/OleInit.h"

#include "classlib/ModuleState.h"

#include <ole2.h>

BOOL AfxOleInit()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_bOleInitialized)
        return TRUE;
    HRESULT hr = ::OleInitialize(nullptr);
    // S_FALSE: already initialised on this thread by someone else; that
    // initialisation still needs its own uninitialisation.
    if (FAILED(hr))
        return FALSE;
    state->m_bOleInitialized = TRUE;
    state->m_bNeedTerm = TRUE;
    return TRUE;
}

void AfxOleTerm(BOOL justRevoke)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (!state->m_bNeedTerm)
        return;
    ::OleFlushClipboard();
    if (justRevoke)
        return;
    state->m_bNeedTerm = FALSE;
    state->m_bOleInitialized = FALSE;
    ::OleUninitialize();
}

BOOL AfxOleInitialized()
{
    return AfxGetThreadState()->m_bOleInitialized;
}
