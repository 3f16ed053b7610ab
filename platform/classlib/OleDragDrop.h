// Drag and drop: the source side (when the drag starts, whether it goes on,
// what the cursor shows) and the target side (a window that accepts drops).
#pragma once

#include "classlib/OleDataObject.h"
#include "classlib/Wnd.h"

class COleDropSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropSource)
public:
    COleDropSource();

    // Waits, with the mouse captured by wnd, until the mouse leaves the
    // start rectangle (TRUE) or the drag is abandoned (FALSE).
    virtual BOOL OnBeginDrag(CWnd* wnd);
    // Escape or the right button cancel; releasing the left button drops.
    virtual SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState);
    virtual SCODE GiveFeedback(DROPEFFECT effect);

    BOOL m_bDragStarted = FALSE;
    CRect m_rectStartDrag;
    UINT m_nDragDelay;  // milliseconds after which a waiting drag starts anyway

    BEGIN_INTERFACE_PART(DropSource, IDropSource)
        STDMETHOD(QueryContinueDrag)(BOOL escapePressed, DWORD keyState) override;
        STDMETHOD(GiveFeedback)(DWORD effect) override;
    END_INTERFACE_PART(DropSource)
    DECLARE_INTERFACE_MAP()
};

class COleDropTarget : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget();
    ~COleDropTarget() override;  // revokes

    // Makes the window accept drops through this target.
    BOOL Register(CWnd* wnd);
    virtual void Revoke();

    // What a drop here would do (points are in the window's client
    // coordinates). The defaults accept nothing.
    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT effect, CPoint point);
    // The drop with the effects allowed; (DROPEFFECT)-1 lets OnDrop decide.
    virtual DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);
    // Scrolling when the drag rests near the window's edges; the default
    // does not scroll (DROPEFFECT_NONE).
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point);

    HWND m_hWnd = nullptr;

protected:
    // The data of the drag now over the window, null between drags: for the
    // overrides that are called without it, such as OnDragScroll.
    COleDataObject* GetDataObject() { return m_dataObject.GetIDataObject(FALSE) ? &m_dataObject : nullptr; }

public:
    BEGIN_INTERFACE_PART(DropTarget, IDropTarget)
        STDMETHOD(DragEnter)(LPDATAOBJECT dataObject, DWORD keyState, POINTL point, LPDWORD effect) override;
        STDMETHOD(DragOver)(DWORD keyState, POINTL point, LPDWORD effect) override;
        STDMETHOD(DragLeave)() override;
        STDMETHOD(Drop)(LPDATAOBJECT dataObject, DWORD keyState, POINTL point, LPDWORD effect) override;
    END_INTERFACE_PART(DropTarget)
    DECLARE_INTERFACE_MAP()

private:
    CPoint ClientPoint(POINTL screen) const;
    COleDataObject m_dataObject;
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};
