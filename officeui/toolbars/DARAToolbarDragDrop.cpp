// Customizing toolbars by drag and drop: the drag source's cursors, the
// drop target that accepts buttons only while customizing, and the bar's
// part: where a dropped button goes, moving or copying it, removing it when
// it was dragged off every bar.
#include "officeui/toolbars/DARAToolbarDragDrop.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARACommandText.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"

namespace {

constexpr int kMarkThickness = 2;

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
    m_bEscapePressed = FALSE;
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
    return m_pOwner && CDARAToolBar::s_bCustomizeMode && pDataObject &&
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

CDARAToolbarDropSource& CDARAToolBar::GetDropSource()
{
    static CDARAToolbarDropSource s_source;
    return s_source;
}

int CDARAToolBar::GetDropIndex(CPoint point, CRect& rectDrag) const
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
    if (!client.PtInRect(point))
        return -1;
    const BOOL horz = IsHorizontal();
    const int last = GetCount() - (m_pChevron ? 1 : 0);
    int lastInLine = -1;
    for (int i = 0; i < last; ++i) {
        const CRect& rect = GetButton(i)->m_rect;
        if (rect.IsRectEmpty())
            continue;
        // Only the buttons of the row (or column) under the point count.
        const BOOL inLine = horz ? (point.y >= rect.top && point.y < rect.bottom)
                                 : (point.x >= rect.left && point.x < rect.right);
        if (!inLine)
            continue;
        lastInLine = i;
        const int centre = horz ? rect.CenterPoint().x : rect.CenterPoint().y;
        if ((horz ? point.x : point.y) < centre) {
            rectDrag = horz ? CRect(rect.left, rect.top, rect.left + kMarkThickness, rect.bottom)
                            : CRect(rect.left, rect.top, rect.right, rect.top + kMarkThickness);
            return i;
        }
    }
    if (lastInLine >= 0) {
        const CRect& rect = GetButton(lastInLine)->m_rect;
        rectDrag = horz ? CRect(rect.right - kMarkThickness, rect.top, rect.right, rect.bottom)
                        : CRect(rect.left, rect.bottom - kMarkThickness, rect.right, rect.bottom);
        return lastInLine + 1;
    }
    // Below (or beside) every row: at the end.
    rectDrag = horz ? CRect(client.left, client.top, client.left + kMarkThickness, client.bottom)
                    : CRect(client.left, client.top, client.right, client.top + kMarkThickness);
    return last;
}

DROPEFFECT CDARAToolBar::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CDARAToolBar::OnDragOver(COleDataObject* /*pDataObject*/, DWORD dwKeyState, CPoint point)
{
    CRect mark;
    int index = GetDropIndex(point, mark);
    // The button that opened a menu cannot move into that menu.
    if (index >= 0 && !MenuTakesDraggedButton((dwKeyState & MK_CONTROL) != 0)) {
        index = -1;
        mark.SetRectEmpty();
    }
    if (index != m_iDragIndex || mark != m_rectDrag) {
        if (!m_rectDrag.IsRectEmpty())
            InvalidateRect(&m_rectDrag);
        m_iDragIndex = index;
        m_rectDrag = mark;
        if (GetSafeHwnd() && !mark.IsRectEmpty()) {
            UpdateWindow();
            CClientDC dc(this);
            dc.FillSolidRect(&mark, DARAGlobals().m_clrButtonText);
        }
    }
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
    if (!m_rectDrag.IsRectEmpty() && GetSafeHwnd())
        InvalidateRect(&m_rectDrag);
    m_rectDrag.SetRectEmpty();
    m_iDragIndex = -1;
}

BOOL CDARAToolBar::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CRect mark;
    int index = GetDropIndex(point, mark);
    OnDragLeave();
    if (index < 0)
        return FALSE;
    const BOOL bCopy = (dropEffect & DROPEFFECT_MOVE) == 0;
    if (!MenuTakesDraggedButton(bCopy))
        return FALSE;
    // A menu makes a menu item of what is dropped into it.
    const auto* menu = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, this);
    CDARAToolbarButton* button =
        menu ? menu->CreateDroppedButton(pDataObject) : CDARAToolbarButton::CreateFromOleData(pDataObject);
    if (!button)
        return FALSE;
    if (!button->CanDropOnBar(this)) {
        delete button;
        return FALSE;
    }
    if ((dropEffect & DROPEFFECT_MOVE) && s_pDragSourceBar == this && s_iDragSourceIndex >= 0) {
        s_bDropHandledBySource = TRUE;
        // Dropped back where it was: nothing moves.
        if (index == s_iDragSourceIndex || index == s_iDragSourceIndex + 1) {
            delete button;
            return TRUE;
        }
        if (s_iDragSourceIndex < index)
            --index;
        RemoveButton(s_iDragSourceIndex);
    }
    if (InsertButton(button, index) < 0) {
        delete button;
        return FALSE;
    }
    AdjustLayout();
    return TRUE;
}

void CDARAToolBar::OnDragFinished(int iIndex, DROPEFFECT dropEffect, BOOL bEscaped)
{
    const BOOL handledHere = s_bDropHandledBySource;
    s_pDragSourceBar = nullptr;
    s_iDragSourceIndex = -1;
    s_bDropHandledBySource = FALSE;
    if (handledHere || bEscaped || (dropEffect & DROPEFFECT_COPY) || !GetButton(iIndex))
        return;
    // Moved to another bar, or dropped where no bar takes it.
    RemoveButton(iIndex);
    AdjustLayout();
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
    CDARAToolbarDropSource& dropSource = GetDropSource();
    dropSource.m_bDragStarted = FALSE;
    const HWND self = m_hWnd;
    const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
    source->InternalRelease();
    if (!::IsWindow(self))
        return TRUE;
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
