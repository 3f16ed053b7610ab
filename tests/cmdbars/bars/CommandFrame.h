// A demo frame that records the commands of its bars: each arrives as the
// execute notification, and as WM_COMMAND when nothing takes that. 57600
// and 57664 have handlers (commands without one are disabled in the menus).
#pragma once

#include "DemoFrame.h"

#include <vector>

class CCommandFrame : public CDemoFrame {
public:
    explicit CCommandFrame(CRect rect = CRect(0, 0, 640, 300)) : CDemoFrame(rect) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnHandled() {}
    std::vector<UINT> commands;
    DECLARE_MESSAGE_MAP()
};
