#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAVisualManager.h"


namespace {

// A new look redraws the floating frames.
const bool s_redrawHookSet = [] {
    CDARADockingSwitches::s_pfnRedrawMiniFrames = &CDARAMiniFrameWnd::RedrawAll;
    return true;
}();

}  // namespace
