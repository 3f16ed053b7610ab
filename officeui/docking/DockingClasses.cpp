#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"

IMPLEMENT_DYNAMIC(CDARABaseControlBar, CDARAWnd)
IMPLEMENT_DYNAMIC(CDARAControlBar, CDARABaseControlBar)
IMPLEMENT_DYNAMIC(CDARADockBar, CDARABaseControlBar)
IMPLEMENT_DYNAMIC(CDARADialogBar, CDARAControlBar)
IMPLEMENT_DYNAMIC(CDARACaptionBar, CDARAControlBar)
IMPLEMENT_DYNAMIC(CDARADockingControlBar, CDARAControlBar)
IMPLEMENT_DYNAMIC(CDARASlider, CDARABaseControlBar)
IMPLEMENT_DYNCREATE(CDARAMiniFrameWnd, CMiniFrameWnd)
