// Login and folder-tree work, until the GroupWise login code is part of the
// build: requests are accepted and their work message runs, but no login is
// made, so nothing is reported.
#include "engine/EngineDlg.h"
#include "engine/EngineState.h"
#include "engine/EngineWork.h"

#include <objbase.h>

LRESULT CGroupWiseEngineDlg::OnLoginAndFolders(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CGroupWiseEngineDlg::OnLoginOnly(WPARAM, LPARAM)
{
    return 1;
}

int CGroupWiseEngineDlg::Login()
{
    return 0;
}

void LogoutGroupWise()
{
    CEngineState& state = EngineState();
    IDispatch** held[] = { &state.m_trash, &state.m_account, &state.m_session };
    for (IDispatch** object : held) {
        if (*object) {
            (*object)->Release();
            *object = nullptr;
        }
    }
    ::CoUninitialize();
}
