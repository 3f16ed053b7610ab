// A frame to host bars in the command-bar tests.
#pragma once

#include "UiHarness.h"
#include "classlib/Afx.h"
#include "classlib/FrameWnd.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/common/ColorTable.h"

#include <vector>

// A frame made for a test, destroyed with the object.
class CTestFrame : public CFrameWnd {
public:
    explicit CTestFrame(DWORD style = WS_OVERLAPPEDWINDOW, CRect rect = CRect(0, 0, 600, 400));
    ~CTestFrame() override;

protected:
    void PostNcDestroy() override {}  // lives on the test's stack
};

// A hidden window that records the commands it is sent (WM_COMMAND, after
// the bars' execute notification that it leaves unanswered).
class CCommandSite : public CWnd {
public:
    CCommandSite();
    ~CCommandSite() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::vector<UINT> commands;
};

// Gives a bar or a collection the classic theme, made after the colour
// table is refreshed and with its metrics taken.
template <class Target>
void UseClassicTheme(Target* target)
{
    CTKPColorTable::Get().Refresh();
    auto* theme = new CTKPBarThemeDefault;
    theme->RefreshMetrics();
    target->SetPaintManager(theme);
    theme->InternalRelease();
}
