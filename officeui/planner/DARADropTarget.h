// The OLE drop target of planner data: serves either a planner window or a
// calendar that a planner has linked to itself, and passes on only drags
// that carry appointments.
#pragma once

#include "classlib/OleDataObject.h"
#include "classlib/OleDragDrop.h"

class CDARAPlannerManagerCtrl;
class CDARACalendar;

class CDARADropTarget : public COleDropTarget {
    DECLARE_DYNAMIC(CDARADropTarget)
public:
    BOOL Register(CDARAPlannerManagerCtrl* pPlanner);
    BOOL Register(CDARACalendar* pCalendar);
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;
    DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;

protected:
    CDARAPlannerManagerCtrl* m_pPlanner = nullptr;
    CDARACalendar* m_pCalendar = nullptr;
};
