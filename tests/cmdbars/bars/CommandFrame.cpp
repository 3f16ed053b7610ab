/*
 * Notes the command id in wParam of each TKPM_EXECUTE before the base frame processes the message
 * as usual.
 */
#include "CommandFrame.h"

LRESULT CCommandFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TKPM_EXECUTE)
        commands.push_back(static_cast<UINT>(wParam));
    return CDemoFrame::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CCommandFrame, CDemoFrame)
    ON_COMMAND(57600, OnHandled)
    ON_COMMAND(57664, OnHandled)
END_MESSAGE_MAP()
