/*
 * Shows the hidden columns of a grid in a small floating window from which they can be dragged
 * back. The frame holds the list as a member; while the list is created it measures the captions,
 * resizes the frame and fills itself, and the frame then moves into the work area. A press on an
 * entry hands the drag to the grid, which calls UpdateList once a column's visibility has changed.
 * Closing hides the window; destroying it clears the grid's pointer and frees the object.
 */
#include "officeui/grid/DARAGridColumnChooser.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/grid/DARAGridCtrl.h"

#include <algorithm>

namespace {

// The library's own strings of the chooser: its caption, the text it shows
// while no column is hidden, and its system menu's Hide item.
constexpr UINT kChooserCaption = 17065;
constexpr UINT kChooserEmptyText = 17106;
constexpr UINT kChooserHide = 61457;
constexpr int kMaxShownEntries = 10;

// Gives an empty string when the resource can't be loaded, which OnPaint tests for. Text beyond
// 255 characters is cut to fit the buffer.
CString LoadLibraryString(UINT nID)
{
    CDARAResourceScope scope;
    WCHAR buffer[256];
    const int length = ::LoadStringW(AfxGetResourceHandle(), nID, buffer, 256);
    return length > 0 ? CString(buffer, length) : CString();
}

int TextWidth(CDC& dc, const CString& text) { return text.IsEmpty() ? 0 : dc.GetTextExtent(text).cx; }

}  // namespace

// ---- the list ----

BEGIN_MESSAGE_MAP(CDARAGridColumnChooserList, CListBox)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

int CDARAGridColumnChooserList::TextHeight()
{
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_pGrid->GetGridFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    ::SelectObject(dc.GetSafeHdc(), old);
    return tm.tmHeight;
}

int CDARAGridColumnChooserList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetFont(CFont::FromHandle(m_pGrid->GetGridFont()), FALSE);
    // Three pixels above and below the text: a font 16 high gives rows of 22. MeasureItem has to
    // come to the same height.
    const int itemHeight = TextHeight() + 6;
    SetItemHeight(0, static_cast<UINT>(itemHeight));
    // Room for up to ten entries, as wide as the widest caption (or the
    // chooser's own title); the chooser is fitted around it.
    const int height = itemHeight * std::min(kMaxShownEntries, m_columns.GetColumnCount());
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_pGrid->GetGridFont());
    CString title;
    if (CWnd* parent = GetParent())
        parent->GetWindowText(title);
    int width = TextWidth(dc, title) + 20;
    // Visible columns are measured too, since they may be hidden later and Fill doesn't fit the
    // frame again.
    for (int column = 0; column < m_columns.GetColumnCount(); ++column)
        width = std::max(width, TextWidth(dc, m_columns.GetColumnName(column)));
    ::SelectObject(dc.GetSafeHdc(), old);
    // Resizing the parent sends it WM_SIZE, and its OnSize lays this list over the new client
    // area. With a widest text of 120 and a scroll bar of 17 the frame becomes 157 wide.
    if (CWnd* parent = GetParent())
        parent->SetWindowPos(nullptr, 0, 0, width + ::GetSystemMetrics(SM_CXHSCROLL) + 20, height + 20,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Fill();
    return 0;
}

void CDARAGridColumnChooserList::Fill()
{
    ResetContent();
    for (int column = 0; column < m_columns.GetColumnCount(); ++column) {
        if (m_columns.IsColumnVisible(column))
            continue;
        // The list has no LBS_HASSTRINGS style, so it keeps no copy of the text; the value
        // AddString stores is replaced by the column index, from which DrawItem fetches the
        // caption. With columns 1 and 4 hidden, rows 0 and 1 carry 1 and 4.
        const int index = AddString(m_columns.GetColumnName(column));
        if (index >= 0)
            SetItemData(index, static_cast<DWORD_PTR>(column));
    }
    // The frame reads this flag to decide whether to paint its own text. The list is created
    // without WS_VISIBLE, so the call below is also what first shows it, without taking the focus.
    m_bEmpty = GetCount() == 0;
    ShowWindow(m_bEmpty ? SW_HIDE : SW_SHOWNOACTIVATE);
}

void CDARAGridColumnChooserList::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    lpMIS->itemHeight = static_cast<UINT>(TextHeight() + 6);
}

void CDARAGridColumnChooserList::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // An empty list box asks for item -1 to draw its focus; there is no column behind it.
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rect(lpDIS->rcItem);
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(rect, &g.m_brFace);
    // A header cell's look: two nested raised frames.
    CRect frame = rect;
    pDC->Draw3dRect(frame, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    frame.DeflateRect(1, 1);
    pDC->Draw3dRect(frame, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    const int column = static_cast<int>(lpDIS->itemData);
    HGDIOBJ old = ::SelectObject(pDC->GetSafeHdc(), m_pGrid->GetGridFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CRect text = rect;
    text.DeflateRect(5, 0);
    pDC->DrawText(m_columns.GetColumnName(column), text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(pDC->GetSafeHdc(), old);
    // Inverts the finished cell, so it has to come after the text.
    if (lpDIS->itemState & ODS_SELECTED)
        pDC->InvertRect(rect);
}

void CDARAGridColumnChooserList::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The base class goes first so that the entry is selected before the grid takes over the
    // mouse.
    CListBox::OnLButtonDown(nFlags, point);
    BOOL outside = TRUE;
    // ItemFromPoint names the nearest entry even for a point beyond the last one, so the flag has
    // to be tested as well as the index.
    const UINT index = ItemFromPoint(point, outside);
    if (outside || index >= static_cast<UINT>(GetCount()))
        return;
    CRect rect;
    // StartDragColumn expects the rectangle in the grid's client coordinates and converts it to
    // the screen itself.
    GetItemRect(static_cast<int>(index), rect);
    ClientToScreen(rect);
    m_pGrid->ScreenToClient(rect);
    // The drag shows its window on the first move, wherever it starts.
    m_pGrid->m_ptDragStart = CPoint(0, 0);
    m_pGrid->StartDragColumn(static_cast<int>(GetItemData(static_cast<int>(index))), rect, FALSE, TRUE);
}

void CDARAGridColumnChooserList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The click leaves the keyboard focus in the list while the grid holds the mouse capture, so
    // Escape during a drag arrives here. The coordinates don't matter for a cancelled drag.
    if (nChar == VK_ESCAPE && m_pGrid->m_dragColumn >= 0) {
        m_pGrid->StopDragColumn(-1, -1, FALSE);
        return;
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---- the chooser ----

BEGIN_MESSAGE_MAP(CDARAGridColumnChooser, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDARAGridColumnChooser::CDARAGridColumnChooser(CDARAGridCtrl* pGrid)
    : m_pGrid(pGrid), m_list(pGrid->GetColumnsInfo(), pGrid)
{
}

BOOL CDARAGridColumnChooser::Create(const CRect& rect, CWnd* pParent)
{
    const CString className =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    const DWORD exStyle = pParent && (pParent->GetExStyle() & WS_EX_LAYOUTRTL) ? WS_EX_LAYOUTRTL : 0;
    if (!CMiniFrameWnd::CreateEx(exStyle, className, LoadLibraryString(kChooserCaption),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE | MFS_MOVEFRAME |
                                     MFS_BLOCKSYSMENU,
                                 rect, pParent, 0))
        return FALSE;
    // Only moving and hiding are offered.
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        menu->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
        menu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
        menu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
        menu->DeleteMenu(SC_RESTORE, MF_BYCOMMAND);
        // The item gets a new text but keeps SC_CLOSE, so choosing it still ends in OnClose.
        menu->ModifyMenu(SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, LoadLibraryString(kChooserHide));
    }
    return TRUE;
}

int CDARAGridColumnChooser::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(client);
    // Runs the list's OnCreate, which resizes this frame before the call returns.
    if (!m_list.Create(WS_CHILD | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED, client, this, 1))
        return -1;
    // Kept whole inside the work area of its monitor.
    CRect window;
    // Read only now, because the size passed to Create no longer holds once the list has fitted
    // the frame.
    GetWindowRect(window);
    CRect work;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromPoint(window.TopLeft(), MONITOR_DEFAULTTONEAREST);
    if (monitor && ::GetMonitorInfo(monitor, &info))
        work = info.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CPoint to = window.TopLeft();
    // The lower limit is applied last, so a window larger than the work area keeps its left and
    // top edges in view. In a work area from 0 to 1920, a window 200 wide at 1800 moves to 1720.
    to.x = std::max(static_cast<int>(work.left), std::min(static_cast<int>(to.x), static_cast<int>(work.right) - window.Width()));
    to.y = std::max(static_cast<int>(work.top), std::min(static_cast<int>(to.y), static_cast<int>(work.bottom) - window.Height()));
    if (to != window.TopLeft())
        SetWindowPos(nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void CDARAGridColumnChooser::UpdateList()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_list.Fill();
    // The text for an empty list is painted by the frame, so it has to be redrawn when the list
    // appears or disappears.
    Invalidate();
}

int CDARAGridColumnChooser::ColumnAt(CPoint ptScreen)
{
    if (!m_list.GetSafeHwnd() || m_list.m_bEmpty)
        return -1;
    CPoint pt = ptScreen;
    m_list.ScreenToClient(&pt);
    BOOL outside = TRUE;
    const UINT index = m_list.ItemFromPoint(pt, outside);
    if (outside || index >= static_cast<UINT>(m_list.GetCount()))
        return -1;
    return static_cast<int>(m_list.GetItemData(static_cast<int>(index)));
}

void CDARAGridColumnChooser::OnSize(UINT nType, int cx, int cy)
{
    // Calls CWnd directly, past the frame classes' own layout, because the list is placed by hand
    // below. WM_SIZE also arrives before the list exists.
    CWnd::OnSize(nType, cx, cy);
    if (m_list.GetSafeHwnd())
        m_list.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDARAGridColumnChooser::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CMiniFrameWnd::OnWindowPosChanged(lpwndpos);
    // The grid saves the chooser's place with its state.
    if (m_pGrid && GetSafeHwnd())
        GetWindowRect(m_pGrid->m_rectChooser);
}

// The base class is not called, as its OnClose would destroy the window.
void CDARAGridColumnChooser::OnClose()
{
    // Closing only hides: the grid keeps the window and its place.
    ShowWindow(SW_HIDE);
    if (m_pGrid) {
        // Cleared before the notice goes out, so its receiver already finds the chooser marked as
        // hidden.
        m_pGrid->m_chooserVisible = FALSE;
        m_pGrid->OnHideColumnChooser();
    }
}

void CDARAGridColumnChooser::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    CDARAGlobals& g = DARAGlobals();
    // The whole client area is filled here because OnEraseBkgnd paints nothing and reports the
    // work as done.
    dc.FillRect(client, &g.m_brFace);
    if (!m_list.GetSafeHwnd() || !m_list.m_bEmpty)
        return;
    const CString text = LoadLibraryString(kChooserEmptyText);
    if (text.IsEmpty())
        return;
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), g.m_fontRegular.GetSafeHandle());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
    CRect rect = client;
    // Starts half a line above the middle: a client area 100 high and a text height of 16 give a
    // top of 42. Wrapped lines grow downwards from there.
    rect.top = client.CenterPoint().y - g.m_nTextHeight / 2;
    dc.DrawText(text, rect, DT_CENTER | DT_WORDBREAK);
    ::SelectObject(dc.GetSafeHdc(), old);
}

void CDARAGridColumnChooser::PostNcDestroy()
{
    // Clears the grid's pointer only if it still names this window. The object must come from new,
    // as in ShowColumnsChooser, and must not be touched after this call.
    if (m_pGrid && m_pGrid->m_pColumnChooser == this)
        m_pGrid->m_pColumnChooser = nullptr;
    delete this;
}
