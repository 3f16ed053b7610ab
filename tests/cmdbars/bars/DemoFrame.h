// A frame as the programs build theirs: menu bar, one toolbar and a status
// bar with the message pane and the three key indicators, for looking at
// the themes and for tests of the whole arrangement.
#pragma once

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/StatusBar.h"
#include "cmdbars/bars/TKPFrameWnd.h"
#include "UiHarness.h"

class CDemoFrame : public CTKPFrameWnd {
public:
    // Made with the current theme, at the rectangle; `owned` frames delete
    // themselves when their window goes (as programs' frames do).
    explicit CDemoFrame(CRect rect = CRect(0, 0, 640, 300), bool owned = false);
    ~CDemoFrame() override;

    CTKPMenuBar* menuBar = nullptr;
    CTKPToolBar* toolBar = nullptr;
    CTKPStatusBar statusBar;

protected:
    void PostNcDestroy() override;
    bool m_owned;
};

// Draws the window and every visible descendant into the canvas through
// WM_PRINTCLIENT, each at its place in the root's client area.
void RenderWindowTree(HWND root, uitest::DibCanvas& canvas);
