// The 2003-look frame for a person to look at and for the screenshot test.
#include <commctrl.h>

#include "Bars2003DemoFrame.h"
#include "DemoWindow.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    CDARAFrameWnd* frame = bars2003demo::MakeFrame();
    if (!frame)
        return 1;
    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
