// The implementation object shared by the library's frame windows. The
// frames code fills it in; the foundation needs the frame list and the
// registered main frame.
#pragma once

#include "classlib/Afx.h"

class CDARAFrameImpl {
public:
    // Every frame window of the library.
    static CList<CFrameWnd*, CFrameWnd*>& GetFrameList();
    static void AddFrame(CFrameWnd* pFrame);
    static void RemoveFrame(CFrameWnd* pFrame);

    // The library's main frame, used to line up the rebar background.
    static CFrameWnd* GetMainFrame() { return s_pMainFrame; }
    static void SetMainFrame(CFrameWnd* pFrame) { s_pMainFrame = pFrame; }

private:
    static CFrameWnd* s_pMainFrame;
};
