// The planner window's drag source side: it remembers whether the user
// pressed Escape and whether the drag began, and shows a move or copy
// cursor of the program's own when one is set (the default cursors
// otherwise). The window resets it before every drag.
#pragma once

#include "classlib/OleDragDrop.h"

class CDARAPlannerDropSource : public COleDropSource {
    DECLARE_DYNAMIC(CDARAPlannerDropSource)
public:
    CDARAPlannerDropSource() = default;
    ~CDARAPlannerDropSource() override { Reset(); }

    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    BOOL OnBeginDrag(CWnd* pWnd) override;
    // Both flags cleared and both cursors destroyed.
    virtual void Reset();

    BOOL m_bEscapePressed = FALSE;
    BOOL m_bDragBegan = FALSE;  // what OnBeginDrag answered
    // Owned: destroyed by Reset.
    HCURSOR m_hcurMove = nullptr;
    HCURSOR m_hcurCopy = nullptr;
};
