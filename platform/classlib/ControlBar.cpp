/*
 * Lays out, paints and docks the bars along a frame's edges. On WM_SIZEPARENT a bar measures
 * itself through CalcDynamicLayout, cuts its strip from the rectangle passed in the message and
 * moves there, so the next bar sees only what is left. DelayShow only records a show or hide;
 * RecalcDelayShow applies it during the next layout. A dock bar measures and positions the bars in
 * its list, while a dialog bar gets its size from its template. m_dwStyle drives alignment,
 * borders and gripper, so it has to be set before the window is created.
 */
#include "classlib/ControlBar.h"

#include "classlib/WndClasses.h"

#include <commctrl.h>

namespace {
const int kBorder = 2;           // the etched edge of a bordered side
const int kGripper = 3;          // width of the gripper's raised line
const int kGripperBorder = 2;    // space around it
}  // namespace

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMessage)
    ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorMessage)
    ON_MESSAGE(WM_CTLCOLORBTN, OnCtlColorMessage)
    ON_MESSAGE(WM_CTLCOLORDLG, OnCtlColorMessage)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // OnDestroy clears m_pDockSite, so this acts only when the object dies without that handler
    // having run; the frame would otherwise keep a dangling pointer in its list.
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

int CControlBar::OnCreate(LPCREATESTRUCT create)
{
    // Returning -1 makes Windows abandon the creation of the window.
    if (CWnd::OnCreate(create) == -1)
        return -1;
    if (m_dwStyle & CBRS_TOOLTIPS)
        EnableToolTips();
    // The frame the bar belongs to lays it out and routes its commands.
    CFrameWnd* frame = GetParentFrame();
    if (frame) {
        m_pDockSite = frame;
        frame->AddControlBar(this);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    // Frame and dock bar hold plain pointers to this bar, so both must drop it while it still
    // exists. Clearing the members keeps the destructor from removing it a second time.
    if (m_pDockSite) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    if (m_pDockBar) {
        m_pDockBar->RemoveControlBar(this);
        m_pDockBar = nullptr;
    }
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    // The window is gone by now, so a bar allocated with new, such as the dock bars of
    // CFrameWnd::EnableDocking, can free itself. Nothing may touch the object after this; bars
    // without the flag belong to whoever made them.
    if (m_bAutoDelete)
        delete this;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Commands and notifications of the bar's controls go on to the owner
    // (the frame) when the bar itself does not handle them.
    switch (message) {
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        LRESULT result = 0;
        // The bar's own message map gets the first try. What the owner answers is returned to the
        // control, which matters for messages such as WM_COMPAREITEM and WM_NOTIFY whose result is
        // used; without an owner the result is 0.
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        CWnd* owner = GetOwner();
        return owner ? owner->SendMessage(message, wParam, lParam) : 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CControlBar::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    // Fly-by prompts: the command under the mouse in the status bar.
    if ((m_dwStyle & CBRS_FLYBY) && msg->message == WM_MOUSEMOVE) {
        // The position is relative to the window under the mouse, which may be a control on the
        // bar, so it is mapped to the bar's own coordinates before the hit test.
        CPoint point(msg->lParam);
        if (msg->hwnd != m_hWnd)
            ::MapWindowPoints(msg->hwnd, m_hWnd, &point, 1);
        INT_PTR hit = OnToolHitTest(point, nullptr);
        // A miss is reported as a negative number; it becomes 0, the value that stands for no
        // command.
        UINT id = hit > 0 ? static_cast<UINT>(hit) : 0;
        // The owner hears only about changes. Moving within one button sends nothing more, and
        // moving from command 101 to an empty spot sends one WM_POPMESSAGESTRING, which brings the
        // idle text back.
        if (id != m_nFlyByLast) {
            CWnd* owner = GetOwner();
            if (owner)
                owner->SendMessage(id ? WM_SETMESSAGESTRING : WM_POPMESSAGESTRING, id ? id : AFX_IDS_IDLEMESSAGE);
            m_nFlyByLast = id;
        }
    }
    // The message was only watched, so it still has to be dispatched to its window.
    return FALSE;
}

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    // 32767 stands for as long as possible; OnSizeParent cuts it down to the room there is. A
    // stretched horizontal bar gives (32767, 0).
    return CSize(stretch && horizontal ? 32767 : 0, stretch && !horizontal ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode)
{
    // The length is ignored here; only the stretch and direction bits of the mode count.
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL horizontal) const
{
    // The etched edges belong to fixed sides of the window, so they are taken off the same way in
    // both directions, unlike the borders below.
    if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += kBorder;
    if (m_dwStyle & CBRS_BORDER_TOP) rect.top += kBorder;
    if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= kBorder;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= kBorder;
    // Testing both bits together is true only for a bar that has a gripper and is not floating.
    bool gripper = (m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER;
    if (horizontal) {
        // With the default borders, a gripper and CBRS_TOP, (0, 0, 200, 30) becomes (13, 1, 194,
        // 27): 6 + 7 on the left, 1 on top, 6 on the right, 2 + 1 at the bottom.
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
        if (gripper)
            rect.left += kGripperBorder + kGripper + kGripperBorder;
    } else {
        // A vertical bar is the horizontal one turned: the left border now lies at the top, the
        // top border at the left, and the gripper takes its 7 pixels from the top.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
        if (gripper)
            rect.top += kGripperBorder + kGripper + kGripperBorder;
    }
}

void CControlBar::SetBarStyle(DWORD style)
{
    if (m_dwStyle == style)
        return;
    DWORD old = m_dwStyle;
    // The new style is stored before the hook runs, so an override reads it from m_dwStyle and
    // gets the old one only as its argument.
    m_dwStyle = style;
    OnBarStyleChange(old, style);
}

void CControlBar::OnBarStyleChange(DWORD, DWORD)
{
    // This only repaints. A changed alignment or border moves windows at the frame's next layout.
    if (m_hWnd)
        Invalidate();
}

void CControlBar::SetBorders(int left, int top, int right, int bottom)
{
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
}

void CControlBar::EnableDocking(DWORD dockStyle)
{
    // CFrameWnd::DockControlBar reads these edges when it has to pick a dock bar itself.
    m_dwDockStyle = dockStyle;
}

BOOL CControlBar::IsFloating() const
{
    // The answer comes from the dock bar that holds this bar, not from the CBRS_FLOATING bit in
    // its style.
    return m_pDockBar && m_pDockBar->m_bFloating;
}

BOOL CControlBar::IsVisible() const
{
    // A pending change counts as already made, so a layout reserves room for the coming state. The
    // hide test comes first because the window still has WS_VISIBLE at that point.
    if (m_nStateFlags & delayHide)
        return FALSE;
    return (m_nStateFlags & delayShow) || (m_hWnd && (GetStyle() & WS_VISIBLE));
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return m_pDockSite ? m_pDockSite : GetParentFrame();
}

void CControlBar::DelayShow(BOOL show)
{
    // At most one flag is left set, and a request for the present state cancels a pending one:
    // DelayShow(FALSE) and then DelayShow(TRUE) on a visible bar leaves nothing to do.
    m_nStateFlags &= ~(delayHide | delayShow);
    if (!m_hWnd)
        return;
    bool visible = (GetStyle() & WS_VISIBLE) != 0;
    if (show && !visible)
        m_nStateFlags |= delayShow;
    else if (!show && visible)
        m_nStateFlags |= delayHide;
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* layout)
{
    // Visibility and alignment use different bits, so one value can carry both to OnSizeParent.
    DWORD style = (GetStyle() & WS_VISIBLE) | (m_dwStyle & CBRS_ALIGN_ANY);
    if (m_nStateFlags & (delayHide | delayShow)) {
        UINT swp;
        if (m_nStateFlags & delayHide) {
            style &= ~WS_VISIBLE;
            swp = SWP_HIDEWINDOW;
        } else {
            style |= WS_VISIBLE;
            swp = SWP_SHOWWINDOW;
        }
        // Cleared here so that the change is applied once, not again at each layout.
        m_nStateFlags &= ~(delayHide | delayShow);
        swp |= SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        // With a batch the change takes effect along with the other windows. DeferWindowPos may
        // return a different handle, which has to replace the old one.
        if (layout->hDWP)
            layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0, swp);
        else
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, swp);
    }
    return style;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // This runs before the visibility test, so a bar with a pending show takes its space in this
    // same pass. Hidden bars and bars without an edge leave the rectangle untouched.
    DWORD style = RecalcDelayShow(layout);
    if (!(style & WS_VISIBLE) || !(style & CBRS_ALIGN_ANY))
        return 0;

    // A copy, because layout->rect shrinks below while the bar's own place is still being worked
    // out. In (0, 0, 800, 600) a top bar 30 high gets (0, 0, 800, 30) and leaves top at 30; a
    // bottom bar gets (0, 570, 800, 600) and leaves bottom at 570.
    CRect rect(layout->rect);
    CSize available = rect.Size();
    DWORD mode = layout->bStretch ? LM_STRETCH : 0;
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
        mode |= LM_HORZ | LM_MRUWIDTH;
    else if (style & CBRS_ORIENT_HORZ)
        mode |= LM_HORZ | LM_HORZDOCK;
    else
        mode |= LM_VERTDOCK;
    CSize size = CalcDynamicLayout(-1, mode);
    if (size.cx > available.cx) size.cx = available.cx;
    if (size.cy > available.cy) size.cy = available.cy;
    // The room itself can be negative once earlier bars have taken more than the frame had.
    if (size.cx < 0) size.cx = 0;
    if (size.cy < 0) size.cy = 0;

    if (style & CBRS_ORIENT_HORZ) {
        // Bars on one edge stack, so their thickness adds up, while the length needed is that of
        // the longest.
        layout->sizeTotal.cy += size.cy;
        if (layout->sizeTotal.cx < size.cx)
            layout->sizeTotal.cx = size.cx;
        if (style & CBRS_ALIGN_TOP) {
            layout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        if (layout->sizeTotal.cy < size.cy)
            layout->sizeTotal.cy = size.cy;
        if (style & CBRS_ALIGN_LEFT) {
            layout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // Without a batch handle the pass only measures: the rectangle and totals are updated, but the
    // bar is not moved.
    if (layout->hDWP)
        AfxRepositionWindow(layout, m_hWnd, &rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Controls nobody can see are left alone until an idle pass finds the bar shown.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // The owner when it is a frame, else the frame the bar sits in.
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CControlBar::OnEraseBkgndMessage(WPARAM wParam, LPARAM)
{
    CRect client;
    GetClientRect(&client);
    ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // Nonzero tells Windows that the background is done.
    return TRUE;
}

LRESULT CControlBar::OnCtlColorMessage(WPARAM wParam, LPARAM)
{
    // Controls on the bar share its face colour.
    HDC dc = reinterpret_cast<HDC>(wParam);
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    // Windows paints the control's background with this brush. It is a system brush, so nobody
    // deletes it.
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CControlBar::DoPaint(CDC* dc)
{
    CRect rect;
    GetClientRect(&rect);
    // DrawBorders shrinks the rectangle, so it must come first for the gripper to land inside the
    // edges.
    DrawBorders(dc, rect);
    DrawGripper(dc, rect);
}

void CControlBar::DrawBorders(CDC* dc, CRect& rect)
{
    DWORD style = m_dwStyle;
    if (!(style & CBRS_BORDER_ANY))
        return;
    // A shadow line on each bordered side with a highlight inside it: the
    // edge looks etched.
    auto edges = [&](int inset, COLORREF color) {
        if (style & CBRS_BORDER_LEFT)
            dc->FillSolidRect(rect.left + inset, rect.top, 1, rect.Height(), color);
        if (style & CBRS_BORDER_TOP)
            dc->FillSolidRect(rect.left, rect.top + inset, rect.Width(), 1, color);
        if (style & CBRS_BORDER_RIGHT)
            dc->FillSolidRect(rect.right - 1 - inset, rect.top, 1, rect.Height(), color);
        if (style & CBRS_BORDER_BOTTOM)
            dc->FillSolidRect(rect.left, rect.bottom - 1 - inset, rect.Width(), 1, color);
    };
    // Both passes need the full rectangle, which is why it shrinks only afterwards. With a bottom
    // border and bottom at 30, the shadow is row 29, the highlight row 28, and the caller gets
    // bottom 28 back.
    edges(0, ::GetSysColor(COLOR_BTNSHADOW));
    edges(1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    if (style & CBRS_BORDER_LEFT) rect.left += kBorder;
    if (style & CBRS_BORDER_TOP) rect.top += kBorder;
    if (style & CBRS_BORDER_RIGHT) rect.right -= kBorder;
    if (style & CBRS_BORDER_BOTTOM) rect.bottom -= kBorder;
}

void CControlBar::DrawGripper(CDC* dc, const CRect& rect)
{
    if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER)
        return;
    COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // The gripper stands at the left of a horizontal bar and lies across the top of a vertical
    // one, where the top and bottom borders act as left and right.
    if (m_dwStyle & CBRS_ORIENT_HORZ)
        dc->Draw3dRect(rect.left + kGripperBorder, rect.top + m_cyTopBorder, kGripper,
                       rect.Height() - m_cyTopBorder - m_cyBottomBorder, light, shadow);
    else
        dc->Draw3dRect(rect.left + m_cyTopBorder, rect.top + kGripperBorder,
                       rect.Width() - m_cyTopBorder - m_cyBottomBorder, kGripper, light, shadow);
}

// --- Dock bars --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

CDockBar::CDockBar(BOOL floating) : m_bFloating(floating)
{
    // No borders, so docked bars reach right to the edges of the dock bar.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // The bar bits are kept here and stripped from the window style, since Windows would read them
    // as its own: CBRS_GRIPPER has the value of WS_DLGFRAME. OnCreate already reads m_dwStyle, so
    // it is stored before the window exists.
    m_dwStyle = style & CBRS_ALL;
    if (!AfxDeferRegisterClass(AFX_WNDCONTROLBAR_REG))
        return FALSE;
    style &= ~CBRS_ALL;
    style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::Create(AFX_WNDCONTROLBAR, nullptr, style, CRect(0, 0, 0, 0), parent, id);
}

int CDockBar::GetDockedVisibleCount() const
{
    int count = 0;
    for (CControlBar* bar : m_arrBars)
        if (bar->IsVisible())
            ++count;
    return count;
}

CSize CDockBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    // The bars side by side along the edge, each at its fixed size; the
    // dock bar is as thick as the thickest and stretches along the edge.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, horizontal);
    int along = 0, across = 0;
    std::vector<std::pair<CControlBar*, CSize>> placed;
    for (CControlBar* bar : m_arrBars) {
        if (!bar->IsVisible())
            continue;
        // Asked without stretch, so a bar reports its real length and not 32767. Horizontal bars
        // of 200 x 26 and 120 x 30 give along 320 and across 30, and start at 0 and 200.
        CSize size = bar->CalcFixedLayout(FALSE, horizontal);
        placed.emplace_back(bar, size);
        along += horizontal ? size.cx : size.cy;
        int thick = horizontal ? size.cy : size.cx;
        if (thick > across)
            across = thick;
    }
    int offset = 0;
    for (auto& p : placed) {
        CRect r = horizontal ? CRect(offset, 0, offset + p.second.cx, p.second.cy)
                             : CRect(0, offset, p.second.cx, offset + p.second.cy);
        offset += horizontal ? p.second.cx : p.second.cy;
        if (p.first->m_nStateFlags & (delayShow | delayHide)) {
            // An empty structure has no batch handle, so RecalcDelayShow shows the bar at once.
            AFX_SIZEPARENTPARAMS none{};
            p.first->RecalcDelayShow(&none);
        }
        // Measuring also moves the docked bars; calling this method is not free of side effects.
        AfxRepositionWindow(nullptr, p.first->m_hWnd, &r);
    }
    // With no bar to show, the dock bar takes no room on its edge.
    if (placed.empty())
        return CSize(0, 0);
    CSize size = horizontal ? CSize(stretch ? 32767 : along, across) : CSize(across, stretch ? 32767 : along);
    return size;
}

void CDockBar::DockControlBar(CControlBar* bar, LPCRECT)
{
    // Docking again in the same place does nothing, not even a new layout. The rectangle is
    // ignored: a new bar goes to the end of the list.
    if (bar->m_pDockBar == this)
        return;
    // Leaving the old dock bar first keeps a bar from being in two lists at once.
    if (bar->m_pDockBar)
        bar->m_pDockBar->RemoveControlBar(bar);
    // The bar keeps its frame as owner: its commands still reach it.
    CFrameWnd* frame = GetParentFrame();
    bar->m_hWndOwner = frame ? frame->m_hWnd : bar->m_hWndOwner;
    bar->SetParent(this);
    bar->m_pDockBar = this;
    // The bar takes over this dock bar's edge and keeps its own borders, gripper and other bits.
    bar->m_dwStyle = (bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (m_dwStyle & CBRS_ALIGN_ANY);
    m_arrBars.push_back(bar);
    // Last, because the layout has to find the bar in the list with its new edge.
    if (frame)
        frame->RecalcLayout();
}

BOOL CDockBar::RemoveControlBar(CControlBar* bar)
{
    for (auto it = m_arrBars.begin(); it != m_arrBars.end(); ++it)
        if (*it == bar) {
            // The iterator is invalid after the erase, so the loop ends here. The bar is not
            // deleted, keeps its parent window, and no layout is started.
            m_arrBars.erase(it);
            bar->m_pDockBar = nullptr;
            return TRUE;
        }
    return FALSE;
}

void CDockBar::DoPaint(CDC* dc)
{
    CRect rect;
    GetClientRect(&rect);
    // No gripper here; the docked bars draw their own.
    DrawBorders(dc, rect);
}

void CFrameWnd::EnableDocking(DWORD dockStyle)
{
    // One dock bar per allowed edge, top, bottom, left, right in that order.
    static const struct {
        UINT id;
        DWORD style;
    } kDockBars[4] = {
        { AFX_IDW_DOCKBAR_TOP, CBRS_TOP },
        { AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM },
        { AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT },
        { AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT },
    };
    m_dwDockStyle = dockStyle;
    for (const auto& d : kDockBars) {
        // The mask limits the test to edges, as the table's styles also hold a border bit. Edges
        // that already have a dock bar are skipped, so a second call only adds missing ones and
        // removes none.
        if (!(dockStyle & d.style & CBRS_ALIGN_ANY) || GetControlBar(d.id))
            continue;
        auto* dock = new CDockBar;
        dock->m_bAutoDelete = TRUE;
        if (!dock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | d.style, d.id))
            delete dock;
    }
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    static const struct {
        UINT id;
        DWORD align;
    } kOrder[4] = {
        { AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP },
        { AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM },
        { AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT },
        { AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT },
    };
    CDockBar* dock = nullptr;
    if (dockBarId)
        dock = dynamic_cast<CDockBar*>(GetControlBar(dockBarId));
    // Runs when no id was given or the id names no dock bar. The first allowed edge with a dock
    // bar wins: a bar that may go left or bottom goes to the bottom. If none fits, the bar stays
    // as it is.
    for (int i = 0; !dock && i < 4; ++i)
        if (bar->m_dwDockStyle & kOrder[i].align)
            dock = dynamic_cast<CDockBar*>(GetControlBar(kOrder[i].id));
    if (dock)
        dock->DockControlBar(bar, rect);
}

// --- Dialog bars ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar()
{
    m_cxLeftBorder = m_cxRightBorder = 6;
    m_cyTopBorder = m_cyBottomBorder = 1;
}

BOOL CDialogBar::Create(CWnd* parent, LPCWSTR templateName, UINT style, UINT id)
{
    m_dwStyle = style & CBRS_ALL;
    if (!CreateDlg(templateName, parent))
        return FALSE;
    SetDlgCtrlID(static_cast<int>(id));
    CRect rect;
    GetWindowRect(&rect);
    // Taken before any layout can stretch the window, since CalcFixedLayout uses it as the bar's
    // natural size from then on.
    m_sizeDefault = rect.Size();
    // Bars made from templates are not visible until laid out.
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOWNA);
    if (m_dwStyle & CBRS_TOOLTIPS)
        EnableToolTips();
    if (CFrameWnd* frame = GetParentFrame()) {
        m_pDockSite = frame;
        frame->AddControlBar(this);
        frame->RecalcLayout();
    }
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    // A 300 x 40 template gives (32767, 40) along the top and (300, 32767) along a side; only the
    // thickness comes from the template.
    if (stretch)
        return horizontal ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateDialogControls(target, disableIfNoHandler);
}
