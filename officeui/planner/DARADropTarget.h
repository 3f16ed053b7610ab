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
    // A drag resting near the edges of the planner's view: when the planner
    // asks for it (DROPEFFECT_SCROLL), a point in the band nScrollInset
    // wide inside the view rectangle scrolls the view that way, the first
    // line after nScrollDelay and then one every nScrollInterval
    // milliseconds, as long as the drag goes on there.
    DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) override;

    // The system's drag-scroll band and pace.
    static int nScrollInset;
    static UINT nScrollDelay;
    static UINT nScrollInterval;
    // The scroll code of the band the drag rests in (low byte horizontal,
    // high byte vertical, 0xFF for neither); kNoScroll outside it.
    enum : UINT { kNoScroll = 0xFFFF };
    UINT GetScrollCode() const { return m_nScrollCode; }

protected:
    // The scroll code for a point of the band, kNoScroll elsewhere or when
    // the planner's view does not scroll that way.
    UINT GetScrollCodeAt(CPoint point) const;
    void EndScroll() { m_nScrollCode = kNoScroll; }

    CDARAPlannerManagerCtrl* m_pPlanner = nullptr;
    CDARACalendar* m_pCalendar = nullptr;
    // The drag's data while a drag is over the window.
    COleDataObject* m_pDataObject = nullptr;
    UINT m_nScrollCode = kNoScroll;
    DWORD m_dwLastScrollTick = 0;
    UINT m_nNextScrollDelay = 0;
};
