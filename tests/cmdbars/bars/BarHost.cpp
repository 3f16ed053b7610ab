/*
 * Builds a visible pop-up site with a toolbar window as its child, and records in the site's
 * vectors the execute notifications and menu-style commands that reach its window procedure.
 */
#include "BarHost.h"
#include "TestWindows.h"

#include "cmdbars/bars/CommandBars.h"

#include <algorithm>

CRecordingSite::CRecordingSite()
{
    BarsApp();
    CreateEx(0, AfxRegisterWndClass(0), L"site", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 120), nullptr, 0);
}

CRecordingSite::~CRecordingSite()
{
    if (m_hWnd)
        DestroyWindow();
}

bool CRecordingSite::Heard(UINT code) const
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

LRESULT CRecordingSite::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TKPM_EXECUTE) {
        codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return answer;
    }
    // A nonzero lParam means a control window sent the command; those go on to CWnd.
    if (message == WM_COMMAND && lParam == 0) {
        commands.push_back(LOWORD(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CBarHost::CBarHost()
{
    bar = new CTKPToolBar;
    bar->Position = TKPBAR_TOP;
    UseClassicTheme(bar);
    bar->CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 40), &site, 0);
}

CBarHost::~CBarHost()
{
    // This runs before the member site is destroyed, so the bar is released while its parent
    // window still exists.
    bar->InternalRelease();
}

void CBarHost::Layout()
{
    CClientDC dc(bar);
    bar->GetControls()->CalcDynamicSize(&dc, 600, TKPLM_HORZ | TKPLM_HORZDOCK | TKPLM_COMMIT, CRect(2, 2, 2, 2));
}
