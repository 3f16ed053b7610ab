// Customizing toolbars by drag and drop: the drag source's cursors, the
// drop target that accepts buttons only while customizing, and the bar's
// part: where a dropped button goes, moving or copying it, removing it when
// it was dragged off every bar.
#include "officeui/toolbars/DARAToolbarDragDrop.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/toolbars/DARACommandText.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>
#include <vector>

namespace {

// The insertion mark: 6 pixels across, centred on the edge it marks.
constexpr int kMarkThickness = 6;

// A bar shown as a tab of a toolbar's tab window: that toolbar records its
// new place and size.
void UpdateTabOwnerPosition(CWnd* pBar)
{
    CWnd* parent = pBar->GetParent();
    if (!parent || !parent->IsKindOf(RUNTIME_CLASS(CDARATabWnd)))
        return;
    if (auto* owner = DYNAMIC_DOWNCAST(CDARAToolBar, parent->GetParent()))
        owner->UpdatePositionRecord();
}

CRect MarkAt(int edge, const CRect& rect, BOOL bHorz, const CRect& client)
{
    int from = (std::max)(edge - kMarkThickness / 2, static_cast<int>(bHorz ? client.left : client.top));
    const int limit = bHorz ? client.right : client.bottom;
    if (from + kMarkThickness > limit)
        from = limit - kMarkThickness;
    return bHorz ? CRect(from, rect.top, from + kMarkThickness, rect.bottom)
                 : CRect(rect.left, from, rect.right, from + kMarkThickness);
}

// A pointer at `pos` along the bar against button `i`, which spans its rect
// along that axis: ahead of the button, the drop goes before it; on it, at
// its nearer edge. Gives the insertion index and marks the edge, or -1 when
// the pointer is past the button.
int DropAtButton(int pos, const CRect& rect, BOOL bHorz, const CRect& client, int i, CRect& rectDrag)
{
    const int start = bHorz ? rect.left : rect.top, end = bHorz ? rect.right : rect.bottom;
    if (pos >= end)
        return -1;
    const BOOL after = pos >= start && pos - start > end - pos;
    rectDrag = MarkAt(after ? end : start, rect, bHorz, client);
    return after ? i + 1 : i;
}

}  // namespace

// ---- the drag source ----

IMPLEMENT_DYNAMIC(CDARAToolbarDropSource, COleDropSource)

CDARAToolbarDropSource::~CDARAToolbarDropSource()
{
    for (HCURSOR cursor : {m_hcurDelete, m_hcurMove, m_hcurCopy}) {
        if (cursor)
            ::DestroyCursor(cursor);
    }
}

void CDARAToolbarDropSource::LoadCursors()
{
    if (m_bCursorsLoaded)
        return;
    m_bCursorsLoaded = TRUE;
    HINSTANCE module = AfxGetResourceHandle();
    m_hcurDelete = ::LoadCursorW(module, MAKEINTRESOURCEW(kDeleteCursor));
    m_hcurMove = ::LoadCursorW(module, MAKEINTRESOURCEW(kMoveCursor));
    m_hcurCopy = ::LoadCursorW(module, MAKEINTRESOURCEW(kCopyCursor));
}

BOOL CDARAToolbarDropSource::OnBeginDrag(CWnd* pWnd)
{
    LoadCursors();
    m_bDragStarted = TRUE;
    return COleDropSource::OnBeginDrag(pWnd);
}

SCODE CDARAToolbarDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    if (m_bDeleteOn && m_hcurDelete)
        ::SetCursor(m_hcurDelete);
    m_bEscapePressed = bEscapePressed;
    return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
}

HCURSOR CDARAToolbarDropSource::CursorFor(DROPEFFECT dropEffect) const
{
    if (dropEffect & DROPEFFECT_COPY)
        return m_hcurCopy;
    if (dropEffect & DROPEFFECT_MOVE)
        return m_hcurMove;
    return m_hcurDelete;  // no bar takes it: the button would go
}

SCODE CDARAToolbarDropSource::GiveFeedback(DROPEFFECT dropEffect)
{
    HCURSOR cursor = CursorFor(dropEffect);
    if (!cursor)
        return COleDropSource::GiveFeedback(dropEffect);
    ::SetCursor(cursor);
    return S_OK;
}

// ---- the drop target ----

IMPLEMENT_DYNAMIC(CDARAToolbarDropTarget, COleDropTarget)

BOOL CDARAToolbarDropTarget::Accepts(COleDataObject* pDataObject) const
{
    return m_pOwner && CDARAToolBar::s_bCustomizing && pDataObject &&
           pDataObject->IsDataAvailable(CDARAToolbarButton::GetClipboardFormat());
}

DROPEFFECT CDARAToolbarDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return Accepts(pDataObject) ? m_pOwner->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CDARAToolbarDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return Accepts(pDataObject) ? m_pOwner->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CDARAToolbarDropTarget::OnDropEx(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                           CPoint point)
{
    if (!Accepts(pDataObject))
        return DROPEFFECT_NONE;
    return m_pOwner->OnDrop(pDataObject, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
}

void CDARAToolbarDropTarget::OnDragLeave(CWnd*)
{
    if (m_pOwner)
        m_pOwner->OnDragLeave();
}

// ---- the bar's part ----

CDARAToolBar* CDARAToolBar::s_pDragSourceBar = nullptr;
int CDARAToolBar::s_iDragSourceIndex = -1;
BOOL CDARAToolBar::s_bDropHandledBySource = FALSE;

CBarButtonDropSource& CDARAToolBar::GetDropSource()
{
    static CBarButtonDropSource s_source;
    return s_source;
}

int CDARAToolBar::FindInsertionIndex(CPoint point, CRect& rectDrag) const
{
    rectDrag.SetRectEmpty();
    auto* self = const_cast<CDARAToolBar*>(this);
    if (const auto* menu = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, self))
        return menu->FindDropIndex(point, rectDrag);
    const int index = RowDropIndex(point, rectDrag);
    // The menu bar keeps its system-menu and caption buttons in place.
    if (const auto* menuBar = DYNAMIC_DOWNCAST(CDARAMenuBar, self))
        return index < 0 ? index : menuBar->AdjustDropIndex(index, rectDrag);
    return index;
}

int CDARAToolBar::RowDropIndex(CPoint point, CRect& rectDrag) const
{
    CRect client;
    GetClientRect(&client);
    const BOOL horz = IsHorizontal();
    const int count = GetCount();
    if (point.y < 0)
        point.y = 0;
    std::vector<int> shown;
    if (horz) {
        for (int i = 0; i < count; ++i) {
            const CDARAToolbarButton* button = GetButton(i);
            if (button->IsVisible() && !button->IsHidden())
                shown.push_back(i);
        }
    }
    if (count == 0 || (count == 1 && GetButton(0) == m_pChevron) || (horz && shown.empty())) {
        // Nothing to go before or after: the first place, marked at the
        // client's start.
        rectDrag = MarkAt(horz ? client.left : client.top, client, horz, client);
        return 0;
    }
    int index = -1;
    if (horz) {
        // Rows are as far apart as the first button's bottom is from the
        // first button wholly below it; a single row counts its own height.
        const int rowHeight = GetRowHeight();
        const CRect& first = GetButton(shown.front())->m_rect;
        int gap = rowHeight;
        for (size_t k = 1; k < shown.size(); ++k) {
            const CRect& rect = GetButton(shown[k])->m_rect;
            if (rect.top >= first.bottom) {
                gap = rect.top - first.bottom;
                break;
            }
        }
        const int pitch = (std::max)(rowHeight + gap, 1);
        const int pointerRow = point.y / pitch;
        int row = 0;
        int lastInRow = -1;
        const CRect* previous = nullptr;
        for (const int i : shown) {
            const CRect& rect = GetButton(i)->m_rect;
            if (previous && rect.top >= previous->bottom)
                ++row;
            previous = &rect;
            if (row < pointerRow)
                continue;
            if (row > pointerRow) {
                // Right of the pointer's row: after its last button.
                if (lastInRow >= 0) {
                    const CRect& last = GetButton(lastInRow)->m_rect;
                    rectDrag = MarkAt(last.right, last, TRUE, client);
                    index = lastInRow + 1;
                }
                break;
            }
            index = DropAtButton(point.x, rect, TRUE, client, i, rectDrag);
            if (index >= 0)
                break;
            lastInRow = i;
        }
        if (index < 0 && row == pointerRow && lastInRow >= 0) {
            // The list ended in the pointer's row: after everything.
            const CRect& last = GetButton(lastInRow)->m_rect;
            rectDrag = MarkAt(last.right, last, TRUE, client);
            index = count;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            index = DropAtButton(point.y, GetButton(i)->m_rect, FALSE, client, i, rectDrag);
            if (index >= 0)
                break;
        }
    }
    if (index < 0) {
        rectDrag.SetRectEmpty();
        return -1;
    }
    // A dropped button goes before the customize button, never after it.
    if (m_pChevron && index == count)
        index = ButtonToIndex(m_pChevron);
    return index;
}

DROPEFFECT CDARAToolBar::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CDARAToolBar::OnDragOver(COleDataObject* /*pDataObject*/, DWORD dwKeyState, CPoint point)
{
    if (m_bPrivate)
        return DROPEFFECT_NONE;  // a private bar takes no part in customizing
    m_bDragCopies = (dwKeyState & MK_CONTROL) != 0;
    // A drag coming from another bar ends the selection here.
    if (s_pDragSourceBar != this && m_nCustomizeSelIndex >= 0) {
        InvalidateButton(m_nCustomizeSelIndex);
        m_nCustomizeSelIndex = -1;
    }
    CRect mark;
    int index = FindInsertionIndex(point, mark);
    // The button that opened a menu cannot move into that menu.
    if (index >= 0 && !MenuTakesDraggedButton((dwKeyState & MK_CONTROL) != 0)) {
        index = -1;
        mark.SetRectEmpty();
    }
    if (index != m_nInsertIndex || mark != m_rectInsertMark) {
        // The mark is painted with the bar: the old one and the new one
        // are redrawn.
        if (GetSafeHwnd()) {
            CRect old = m_rectInsertMark;
            old.InflateRect(2, 2);
            if (!m_rectInsertMark.IsRectEmpty())
                InvalidateRect(&old);
            if (!mark.IsRectEmpty())
                InvalidateRect(&mark);
        }
        m_nInsertIndex = index;
        m_rectInsertMark = mark;
        if (GetSafeHwnd())
            UpdateWindow();
    }
    // The keyboard's item follows the pointer: a menu button under it opens
    // its menu, so that the button can go into the menu.
    if (const int hit = HitTest(point); hit != m_nKeyboardIndex)
        SetKeyboardHot(hit);
    if (index < 0)
        return DROPEFFECT_NONE;
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

BOOL CDARAToolBar::MenuTakesDraggedButton(BOOL bCopy) const
{
    const auto* menu = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, const_cast<CDARAToolBar*>(this));
    if (!menu || !s_pDragSourceBar || s_iDragSourceIndex < 0)
        return TRUE;
    return menu->CanDropButton(s_pDragSourceBar->GetButton(s_iDragSourceIndex), bCopy);
}

void CDARAToolBar::OnDragLeave()
{
    if (!m_rectInsertMark.IsRectEmpty() && GetSafeHwnd()) {
        CRect old = m_rectInsertMark;
        old.InflateRect(2, 2);
        InvalidateRect(&old);
    }
    m_rectInsertMark.SetRectEmpty();
    m_nInsertIndex = -1;
}

void CDARAToolBar::ToggleSeparatorByDrag(CDARAToolbarButton* pButton, CPoint ptOrigin, CPoint ptDrop)
{
    const int index = ButtonToIndex(pButton);
    if (index <= 0)
        return;
    const BOOL horz = IsHorizontal();
    const int moved = horz ? ptDrop.x - ptOrigin.x : ptDrop.y - ptOrigin.y;
    if (moved > -6 && moved < 6)
        return;
    CDARAToolbarButton* before = GetButton(index - 1);
    if (moved > 0) {
        if (!before->IsSeparator())
            InsertSeparator(index);
    } else if (before->IsSeparator() && before->IsVisible()) {
        RemoveButton(index - 1);
    }
    AdjustLayout();
    if (GetParentDockBar())
        RecalcFixedSize(TRUE);
    m_nCustomizeSelIndex = -1;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CDARAToolBar::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CRect mark;
    int index = FindInsertionIndex(point, mark);
    OnDragLeave();
    if (index < 0)
        return FALSE;
    const BOOL bCopy = (dropEffect & DROPEFFECT_MOVE) == 0;
    if (!MenuTakesDraggedButton(bCopy))
        return FALSE;
    // A menu makes a menu item of what is dropped into it.
    CDARAToolbarButton* button = MakeButtonFromDrop(pDataObject);
    if (!button)
        return FALSE;
    if (!button->CanDropOnBar(this)) {
        delete button;
        return FALSE;
    }
    // The button may still turn this bar down: its copy goes.
    if (!button->AcceptDrop(this)) {
        delete button;
        return FALSE;
    }
    button->m_bDragFromCollection = FALSE;
    if ((dropEffect & DROPEFFECT_MOVE) && s_pDragSourceBar == this && s_iDragSourceIndex >= 0) {
        s_bDropHandledBySource = TRUE;
        // Dropped back where it was: no move, but a push of 6 pixels or
        // more starts or ends the group before the button.
        if (index == s_iDragSourceIndex || index == s_iDragSourceIndex + 1) {
            delete button;
            if (CDARAToolbarButton* dragged = GetButton(s_iDragSourceIndex); dragged && m_ptDragOrigin.x >= 0)
                ToggleSeparatorByDrag(dragged, m_ptDragOrigin, point);
            return TRUE;
        }
        if (s_iDragSourceIndex < index)
            --index;
        RemoveButton(s_iDragSourceIndex);
    }
    const int at = InsertButton(button, index);
    if (at < 0) {
        delete button;
        return FALSE;
    }
    if (s_bAltDragging)
        button->OnAltDrop();
    AdjustLayout();
    // A docked bar grows with its new button now, and its row with it: the
    // button is not left clipped until the sheet closes.
    if (GetParentDockBar())
        RecalcFixedSize(TRUE);
    UpdateTabOwnerPosition(this);
    m_nCustomizeSelIndex = -1;
    // Shown now, not when the sheet closes; a menu shows its new item too.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    if (CWnd* parent = GetParent(); parent && parent->IsKindOf(RUNTIME_CLASS(CDARAPopupMenu)))
        parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    return TRUE;
}


CDARAToolbarButton* CDARAToolBar::MakeButtonFromDrop(COleDataObject* pDataObject)
{
    // A menu makes a menu item of what is dropped into it.
    const auto* menu = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, this);
    return menu ? menu->CreateDroppedButton(pDataObject) : CDARAToolbarButton::CreateFromOleData(pDataObject);
}

void CDARAToolBar::OnDragFinished(int iIndex, DROPEFFECT dropEffect, BOOL bEscaped)
{
    const BOOL handledHere = s_bDropHandledBySource;
    s_pDragSourceBar = nullptr;
    s_iDragSourceIndex = -1;
    s_bDropHandledBySource = FALSE;
    if (handledHere || bEscaped || (dropEffect & DROPEFFECT_COPY) || !GetButton(iIndex))
        return;
    if (!CanLoseDraggedButton(GetButton(iIndex), dropEffect))
        return;
    // Moved to another bar, or dropped where no bar takes it.
    RemoveButton(iIndex);
    AdjustLayout();
    if (GetParentDockBar())
        RecalcFixedSize(TRUE);
    if (CWnd* parent = GetParent())
        parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    UpdateTabOwnerPosition(this);
}

BOOL CDARAToolBar::BeginButtonDrag(int iIndex, COleDataSource& source)
{
    CDARAToolbarButton* button = GetButton(iIndex);
    if (!button || button == m_pChevron || button->IsSeparator() || !button->PrepareForDrag() ||
        !button->ExportToDataSource(source))
        return FALSE;
    s_pDragSourceBar = this;
    s_iDragSourceIndex = iIndex;
    s_bDropHandledBySource = FALSE;
    return TRUE;
}

BOOL CDARAToolBar::DragButton(int iIndex)
{
    COleDataSource* source = new COleDataSource;
    if (!BeginButtonDrag(iIndex, *source)) {
        source->InternalRelease();
        return FALSE;
    }
    CBarButtonDropSource& dropSource = GetDropSource();
    dropSource.m_bDragStarted = FALSE;
    m_pDraggedButton = GetButton(iIndex);
    CPoint origin;
    ::GetCursorPos(&origin);
    ScreenToClient(&origin);
    if (m_ptDragOrigin.x < 0)
        m_ptDragOrigin = origin;
    // The drag waits for the mouse to leave the press point with the
    // capture held: a press released in place stays a click.
    if (::GetCapture() != m_hWnd)
        SetCapture();
    const HWND self = m_hWnd;
    const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
    source->InternalRelease();
    if (!::IsWindow(self))
        return TRUE;  // the bar went during its own drag: its state went with it
    m_pDraggedButton = nullptr;
    m_ptDragOrigin = CPoint(-1, -1);
    // A drag that never started leaves the button where it is.
    OnDragFinished(iIndex, dropSource.m_bDragStarted ? effect : DROPEFFECT_COPY, dropSource.m_bEscapePressed);
    return TRUE;
}

BOOL CDARAToolBar::GetDefaultButtonText(UINT uiID, CString& strText) const
{
    if (uiID == 0 || uiID == static_cast<UINT>(-1))
        return FALSE;
    strText = DARAGetCommandMenuText(uiID);
    return !strText.IsEmpty();
}
