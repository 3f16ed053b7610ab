// Window classes of the framework: the named classes its windows use, and
// classes registered on demand by style, cursor, brush and icon.
#pragma once

#include "classlib/AfxCore.h"

// Flags for AfxDeferRegisterClass (registered once per process).
#define AFX_WND_REG 0x00001
#define AFX_WNDCONTROLBAR_REG 0x00002
#define AFX_WNDMDIFRAME_REG 0x00004
#define AFX_WNDFRAMEORVIEW_REG 0x00008
#define AFX_WNDCOMMCTLS_REG 0x00010
#define AFX_WNDOLECONTROL_REG 0x00020
#define AFX_WNDCOMMCTL_UPDOWN_REG 0x00040

#define AFX_WND L"AfxWnd"
#define AFX_WNDCONTROLBAR L"AfxControlBar"
#define AFX_WNDMDIFRAME L"AfxMDIFrame"
#define AFX_WNDFRAMEORVIEW L"AfxFrameOrView"
#define AFX_WNDOLECONTROL L"AfxOleControl"

BOOL AfxDeferRegisterClass(LONG toRegister);
BOOL AfxEndDeferRegisterClass(LONG toRegister);
// A class with these attributes, named "Afx:<instance>:<style>:<cursor>:
// <brush>:<icon>" and registered on first use. The name stays valid for the
// life of the process.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
// Registers the class unless a class of the name exists already.
BOOL AfxRegisterClass(WNDCLASSW* wndClass);
