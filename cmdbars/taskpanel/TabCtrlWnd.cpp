// The tab control window: hosts one tab strip and shows the page window of
// the selected tab.
#include "cmdbars/taskpanel/TabManager.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"

// Turns window messages into calls on the tab manager it derives from, and supplies the window
// side of what the manager asks for: layout, redraw, icons, page switching and notification. Mouse
// and key handlers pass their input to the manager's Perform methods, which come back through
// OnItemClick, SetSelectedItem and Reposition. Reposition is the meeting point: it has the painter
// lay out the strip, fits the current page into the remaining area and invalidates the window, and
// OnPaint then draws the result off screen. The painter, image manager and tooltip controller are
// counted references released in the destructor, while the drop target is owned outright.
IMPLEMENT_DYNAMIC(CTKPTabCtrlWnd, CWnd)

BEGIN_MESSAGE_MAP(CTKPTabCtrlWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CTKPTabCtrlWnd::CTKPTabCtrlWnd() : m_pPaintManager(new CTKPTabPainter)
{
    m_pPaintManager->SetStyleFlag(TRUE);
    m_pPaintManager->m_bNoPrefix = FALSE;
    m_bAllowReorder = FALSE;
    m_pDropTarget = new CTKPTabCtrlDropTarget(this);
    m_pImageManager = new CTKPImageManager;
    m_pToolTipContext = new CTKPToolTipController;
}

CTKPTabCtrlWnd::~CTKPTabCtrlWnd()
{
    // The painter may serve other managers: let go of it through its count.
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    // Each pointer is cleared once released, because Reposition, OnPaint, DrawIcon and OnWndMsg
    // decide by a null test whether they may use it.
    m_pPaintManager = nullptr;
    if (m_pImageManager)
        m_pImageManager->InternalRelease();
    m_pImageManager = nullptr;
    if (m_pToolTipContext)
        m_pToolTipContext->InternalRelease();
    m_pToolTipContext = nullptr;
    delete m_pDropTarget;  // revokes the window's registration
    m_pDropTarget = nullptr;
    // The manager part goes next, then the window (the class library's
    // destructor destroys it).
}

BOOL CTKPTabCtrlWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The class has no background brush, as painting covers the whole client area. It also lacks
    // CS_DBLCLKS, so the second press of a double click arrives as another WM_LBUTTONDOWN.
    LPCWSTR className = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!CWnd::CreateEx(0, className, nullptr, style, rect, parent, id))
        return FALSE;
    // Registration needs a window handle, so it waits until creation has succeeded.
    m_pDropTarget->Register(this);
    return TRUE;
}

DROPEFFECT CTKPTabCtrlDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point)
{
    CTKPTabPainter* painter = m_pTabs->GetPaintManager();
    if (painter && painter->m_bSelectOnDragOver)
        if (CTKPTabManagerItem* item = m_pTabs->HitTest(point))
            m_pTabs->SetSelectedItem(item);
    // Dragging over a tab can switch pages, but the strip itself accepts no drop.
    return DROPEFFECT_NONE;
}

BOOL CTKPTabCtrlWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The tooltip controller sees every message first.
    if (m_pToolTipContext)
        m_pToolTipContext->RelayHover(this, message, wParam, lParam);
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

INT_PTR CTKPTabCtrlWnd::OnToolHitTest(CPoint point, TOOLINFOW* ti) const
{
    return PerformToolHitTest(m_hWnd, HitTest(point), ti);
}

void CTKPTabCtrlWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // The handle is attached by now, so Reposition does not return early and the strip gets its
    // first layout.
    Reposition();
}

CTKPTabManagerItem* CTKPTabCtrlWnd::InsertItem(int index, LPCWSTR caption, HWND hwndClient, int image)
{
    CTKPTabManagerItem* item = AddItem(index);
    item->SetCaption(caption);
    item->SetHandle(hwndClient);
    item->m_nImage = image;
    Reposition();
    // A page starts hidden and is shown when its tab is selected. The test below looks at the
    // index passed in, so inserting at 0 selects the new tab while appending leaves the selection
    // alone.
    if (hwndClient)
        ::ShowWindow(hwndClient, SW_HIDE);
    if (index == 0)
        SetCurSel(0);
    return item;
}

void CTKPTabCtrlWnd::Reposition()
{
    if (!m_hWnd || !m_pPaintManager)
        return;
    CRect client;
    CWnd::GetClientRect(client);
    {
        // The inner block releases this DC before the page window is moved.
        CClientDC dc(this);
        m_pPaintManager->RepositionTabControl(this, &dc, client);
    }
    if (m_hwndClient && ::IsWindow(m_hwndClient)) {
        // The page area is worked out after the strip, starting from the full client rectangle
        // that the painter then adjusts.
        CRect page = client;
        m_pPaintManager->AdjustClientRect(this, &page);
        ::MoveWindow(m_hwndClient, page.left, page.top, page.Width(), page.Height(), TRUE);
    }
    CWnd::InvalidateRect(nullptr, FALSE);
}

void CTKPTabCtrlWnd::SetSelectedItem(CTKPTabManagerItem* item)
{
    if (item != m_pSelected) {
        if (m_hwndClient && ::IsWindow(m_hwndClient))
            ::ShowWindow(m_hwndClient, SW_HIDE);
        // The page handle must change before the base call, which runs Reposition: that sizes
        // whatever m_hwndClient names. IsWindow guards against pages destroyed in the meantime.
        m_hwndClient = item ? item->GetHandle() : nullptr;
        if (m_hwndClient && ::IsWindow(m_hwndClient))
            ::ShowWindow(m_hwndClient, SW_SHOW);
        CTKPTabManager::SetSelectedItem(item);
    }
    if (!m_hWnd)
        return;
    // The notification is sent even when the same tab is selected again. It is synchronous, so the
    // owner already finds the new selection in place.
    NMHDR header{};
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = static_cast<UINT>(TCN_SELCHANGE);
    CWnd* owner = GetOwner();
    if (owner && ::IsWindow(owner->GetSafeHwnd()))
        owner->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CTKPTabCtrlWnd::OnKeyboardSelect(CTKPTabManagerItem* item)
{
    CTKPTabManager::OnKeyboardSelect(item);
    CWnd* parent = GetParent();
    if (parent) {
        // Keyboard use makes focus cues visible again. HeaderHasFocus reads the same parent state,
        // so without this the focused header would stay unmarked.
        LRESULT state = parent->SendMessage(WM_QUERYUISTATE);
        if (state & UISF_HIDEFOCUS)
            parent->SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
    }
}

void CTKPTabCtrlWnd::SetPaintManager(CTKPTabPainter* painter)
{
    // Passing the current painter must do nothing, since releasing it could destroy the object
    // about to be stored. No reference is added here: the caller's reference passes to this
    // window.
    if (!painter || painter == m_pPaintManager)
        return;
    // Painters are reference counted: one may serve several managers.
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    m_pPaintManager = painter;
    m_pPaintManager->RefreshMetrics();
    Reposition();
}

void CTKPTabCtrlWnd::RedrawControl()
{
    if (m_hWnd)
        CWnd::InvalidateRect(nullptr, FALSE);
}

BOOL CTKPTabCtrlWnd::DrawIcon(CDC* dc, CPoint point, CTKPTabManagerItem* item, BOOL draw, CSize* size)
{
    // Without an item the call asks whether icons are shown at all. With an item and draw FALSE it
    // asks whether that tab has an image, which lets layout reserve room without painting.
    if (!item)
        return m_pPaintManager ? m_pPaintManager->m_bShowIcons : FALSE;
    if (item->m_nImage == -1 || !m_pPaintManager || !m_pPaintManager->m_bShowIcons || !m_pImageManager || !size)
        return FALSE;
    CTKPImageIcon* image = m_pImageManager->GetImage(static_cast<UINT>(item->m_nImage), static_cast<UINT>(size->cx));
    if (!image)
        return FALSE;
    if (!draw)
        return TRUE;
    CTKPIconHandle* picture;
    // Disabled outranks hot, and hot outranks selected.
    if (!item->IsEnabled())
        picture = &image->GetShadowIcon(TRUE);  // the grey form, made on first demand
    else if (item->IsHighlighted())
        picture = &image->GetHotIcon();
    else if (item->IsSelected())
        picture = &image->GetCheckedIcon();
    else
        picture = &image->GetIcon();
    if (dc)
        image->Draw(dc, point, *picture, size->cx, size->cy);
    return TRUE;
}

void CTKPTabCtrlWnd::OnItemClick(CTKPTabManagerItem* item)
{
    CTKPTabManager::OnItemClick(item);
    if (!m_hwndClient || !::IsWindow(m_hwndClient) || !::IsWindowVisible(m_hwndClient))
        return;
    HWND focus = ::GetFocus();
    // Focus stays put if it is on the strip, so arrow keys keep working from tab to tab, or
    // already inside the page. Otherwise it goes to the page's first tab stop.
    if (focus == m_hWnd || focus == m_hwndClient || ::IsChild(m_hwndClient, focus))
        return;
    HWND first = ::GetNextDlgTabItem(m_hwndClient, nullptr, FALSE);
    ::SetFocus(first ? first : m_hwndClient);
}

void CTKPTabCtrlWnd::OnNavigateButtonClick(int id)
{
    if (id == 2 && m_pSelected)
        DeleteItem(m_pSelected->m_nIndex);
}

BOOL CTKPTabCtrlWnd::HeaderHasFocus() const
{
    if (!m_hWnd || !(CWnd::GetStyle() & WS_TABSTOP) || ::GetFocus() != m_hWnd)
        return FALSE;
    HWND parent = ::GetParent(m_hWnd);
    return !parent || !(::SendMessageW(parent, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

BOOL CTKPTabCtrlWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CTKPTabCtrlWnd::OnPaint()
{
    // Constructed before the painter test, because it validates the update region; returning
    // without it would make WM_PAINT come again endlessly.
    CPaintDC paint(this);
    CRect client;
    CWnd::GetClientRect(client);
    if (!m_pPaintManager)
        return;
    // Declared after the paint DC and therefore destroyed before it, while that DC is still valid.
    CTKPOffscreenDC memory(paint.GetSafeHdc(), client);
    m_pPaintManager->DrawTabControl(this, &memory, client);
}

void CTKPTabCtrlWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    Reposition();
}

void CTKPTabCtrlWnd::OnLButtonDown(UINT, CPoint point)
{
    // Clicking the tab that is already selected moves focus to the strip. This precedes
    // PerformClick so that OnItemClick sees the focus here and does not send it to the page.
    if ((CWnd::GetStyle() & WS_TABSTOP) && m_pSelected && HitTest(point) == m_pSelected)
        SetFocus();
    PerformClick(m_hWnd, point, FALSE);
}

void CTKPTabCtrlWnd::OnMouseMove(UINT flags, CPoint point)
{
    PerformMouseMove(m_hWnd, point);
    CWnd::OnMouseMove(flags, point);
}

void CTKPTabCtrlWnd::OnMouseLeave()
{
    PerformMouseMove(m_hWnd, CPoint(-1, -1));
}

void CTKPTabCtrlWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    PerformKeyDown(m_hWnd, ch);
    CWnd::OnKeyDown(ch, repeat, flags);
}

UINT CTKPTabCtrlWnd::OnGetDlgCode()
{
    // Keeps a dialog from using the arrow keys to move between controls.
    if (::GetFocus() == m_hWnd)
        return DLGC_WANTARROWS;
    return CWnd::OnGetDlgCode();
}

void CTKPTabCtrlWnd::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    CWnd::InvalidateRect(nullptr, FALSE);
}

void CTKPTabCtrlWnd::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    CWnd::InvalidateRect(nullptr, FALSE);
}

void CTKPTabCtrlWnd::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    // The colour table is refreshed before the painter's metrics, and the layout follows both.
    CTKPColorTable::RefreshIfDue();
    if (m_pPaintManager)
        m_pPaintManager->RefreshMetrics();
    Reposition();
}
