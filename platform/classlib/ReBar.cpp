#include "classlib/ReBar.h"

#include "classlib/WndClasses.h"

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndPassOn)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParentMessage)
    ON_NOTIFY_REFLECT_EX(RBN_HEIGHTCHANGE, OnHeightChange)
END_MESSAGE_MAP()

CReBar::CReBar()
{
    SetBorders(0, 0, 0, 0);
}

BOOL CReBar::Create(CWnd* parent, DWORD controlStyle, DWORD style, UINT id)
{
    AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);
    m_dwStyle = style & CBRS_ALL;
    if (!CWnd::Create(REBARCLASSNAMEW, nullptr, ControlWindowStyle(controlStyle, style), CRect(0, 0, 0, 0), parent,
                      id))
        return FALSE;
    REBARINFO info{};
    info.cbSize = sizeof info;
    SendMessage(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    return TRUE;
}

CReBarCtrl& CReBar::GetReBarCtrl() const
{
    // The bar's window is the control; the wrapper only adds members.
    return *reinterpret_cast<CReBarCtrl*>(const_cast<CReBar*>(this));
}

BOOL CReBar::AddBand(CWnd* bar, REBARBANDINFOW& band)
{
    if (!m_hWnd || !bar || !bar->m_hWnd)
        return FALSE;
    if (::GetParent(bar->m_hWnd) != m_hWnd)
        bar->SetParent(this);
    bool vertical = (GetStyle() & CCS_VERT) != 0;
    CSize size;
    CWnd* permanent = CWnd::FromHandlePermanent(bar->m_hWnd);
    if (permanent && permanent->IsKindOf(RUNTIME_CLASS(CControlBar))) {
        size = static_cast<CControlBar*>(permanent)->CalcFixedLayout(FALSE, !vertical);
    } else {
        CRect rect;
        bar->GetWindowRect(&rect);
        size = rect.Size();
    }
    band.cbSize = sizeof band;
    band.fMask |= RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    band.hwndChild = bar->m_hWnd;
    band.cxMinChild = static_cast<UINT>(vertical ? size.cy : size.cx);
    band.cyMinChild = static_cast<UINT>(vertical ? size.cx : size.cy);
    band.cx = band.cxMinChild;
    if (!SendMessage(RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)))
        return FALSE;
    if (CFrameWnd* frame = GetParentFrame())
        frame->DelayRecalcLayout();
    return TRUE;
}

BOOL CReBar::AddBar(CWnd* bar, LPCWSTR text, CBitmap* background, DWORD bandStyle)
{
    REBARBANDINFOW band{};
    band.fStyle = bandStyle;
    if (text) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<LPWSTR>(text);
    }
    if (background && background->m_hObject) {
        band.fMask |= RBBIM_BACKGROUND;
        band.hbmBack = static_cast<HBITMAP>(background->m_hObject);
    }
    return AddBand(bar, band);
}

BOOL CReBar::AddBar(CWnd* bar, COLORREF foreground, COLORREF background, LPCWSTR text, DWORD bandStyle)
{
    REBARBANDINFOW band{};
    band.fStyle = bandStyle;
    band.fMask = RBBIM_COLORS;
    band.clrFore = foreground;
    band.clrBack = background;
    if (text) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<LPWSTR>(text);
    }
    return AddBand(bar, band);
}

CSize CReBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    if (!m_hWnd)
        return CSize(0, 0);
    // The rows depend on the length the bands have: lay the control out at
    // the length the frame offers, then ask for the height of its rows.
    int length = m_layoutWidth;
    if (length <= 0 && GetParent()) {
        CRect client;
        GetParent()->GetClientRect(&client);
        length = horizontal ? client.Width() : client.Height();
    }
    return FixedLayoutAt(*this, length, stretch, horizontal);
}

DWORD CReBar::ControlWindowStyle(DWORD controlStyle, DWORD style)
{
    DWORD windowStyle = (style & ~CBRS_ALL) | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | RBS_VARHEIGHT |
                        controlStyle;
    if (style & CBRS_ORIENT_VERT)
        windowStyle |= CCS_VERT;
    return windowStyle;
}

CSize CReBar::FixedLayoutAt(CWnd& rebar, int length, BOOL stretch, BOOL horizontal)
{
    CRect rect;
    rebar.GetWindowRect(&rect);
    int currentLength = horizontal ? rect.Width() : rect.Height();
    if (length > 0 && currentLength != length) {
        int cx = horizontal ? length : rect.Width(), cy = horizontal ? rect.Height() : length;
        rebar.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    int thickness = static_cast<int>(rebar.SendMessage(RB_GETBARHEIGHT));
    if (!rebar.SendMessage(RB_GETBANDCOUNT))
        thickness = 0;
    int along = stretch ? 32767 : (length > 0 ? length : 0);
    return horizontal ? CSize(along, thickness) : CSize(thickness, along);
}

CSize CReBar::CalcDynamicLayout(int, DWORD mode)
{
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

LRESULT CReBar::OnSizeParentMessage(WPARAM wParam, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const RECT& r = layout->rect;
    m_layoutWidth = (m_dwStyle & CBRS_ORIENT_HORZ) ? r.right - r.left : r.bottom - r.top;
    LRESULT result = OnSizeParent(wParam, lParam);
    m_layoutWidth = 0;
    return result;
}

BOOL CReBar::OnHeightChange(NMHDR*, LRESULT*)
{
    // A band moved to another row: the frame gives the bar its new height.
    if (CFrameWnd* frame = GetParentFrame())
        frame->DelayRecalcLayout();
    return FALSE;  // the frame may want to hear of it too
}

LRESULT CReBar::OnPaintMessage(WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(WM_PAINT, wParam, lParam);
}

LRESULT CReBar::OnEraseBkgndPassOn(WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(WM_ERASEBKGND, wParam, lParam);
}
