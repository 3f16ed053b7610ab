// The grid's OLE drop target: registers the grid window and passes every
// drag event for that window on to the grid's own operations.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDragDrop.h"

class CCellGridCtrl;

class CCellGridDropTarget : public COleDropTarget {
public:
    CCellGridDropTarget() = default;
    ~CCellGridDropTarget() override = default;
    DECLARE_MESSAGE_MAP()

public:
    // FALSE when already registered, while another Register runs anywhere in
    // the program, or for anything but a grid.
    BOOL Register(CCellGridCtrl* grid);
    void Revoke() override;

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;
    DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) override;

protected:
    BOOL IsGridWindow(CWnd* wnd) const;

    CCellGridCtrl* m_pGridCtrl = nullptr;
    BOOL m_bRegistered = FALSE;
};
