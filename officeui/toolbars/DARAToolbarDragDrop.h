// The two OLE objects of customizing by drag and drop: the drag source that
// shows the library's cursors while a button is dragged and records how the
// drag ended, and the drop target (one per toolbar) that accepts buttons
// only while toolbars are customized and forwards every event to its bar.
#pragma once

#include "classlib/AfxOle.h"
#include "classlib/OleDragDrop.h"

class CDARAToolBar;

class CDARAToolbarDropSource : public COleDropSource {
    DECLARE_DYNAMIC(CDARAToolbarDropSource)
public:
    CDARAToolbarDropSource() = default;
    ~CDARAToolbarDropSource() override;

    BOOL OnBeginDrag(CWnd* pWnd) override;
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    // Loads the three cursors once (a missing one stays null).
    void LoadCursors();
    // The cursor the feedback shows for an effect (null: the platform's).
    HCURSOR CursorFor(DROPEFFECT dropEffect) const;

    BOOL m_bDeleteOn = TRUE;
    BOOL m_bEscapePressed = FALSE;
    HCURSOR m_hcurDelete = nullptr;
    HCURSOR m_hcurMove = nullptr;
    HCURSOR m_hcurCopy = nullptr;

    static constexpr UINT kDeleteCursor = 16133;
    static constexpr UINT kMoveCursor = 16146;
    static constexpr UINT kCopyCursor = 16004;

private:
    BOOL m_bCursorsLoaded = FALSE;
};

// The toolbar's name for the drag source all its bars share.
using CBarButtonDropSource = CDARAToolbarDropSource;

class CDARAToolbarDropTarget : public COleDropTarget {
    DECLARE_DYNAMIC(CDARAToolbarDropTarget)
public:
    CDARAToolbarDropTarget() = default;

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;

    CDARAToolBar* m_pOwner = nullptr;

private:
    BOOL Accepts(COleDataObject* pDataObject) const;
};

// The toolbar's name for its drop target (one per bar, registered with its window).
using CBarButtonDropTarget = CDARAToolbarDropTarget;
