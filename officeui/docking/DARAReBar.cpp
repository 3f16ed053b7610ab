#include "officeui/docking/DARAReBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "classlib/ReBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARAReBar, CDARAControlBar)

BEGIN_MESSAGE_MAP(CDARAReBar, CDARAControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_NOTIFY_REFLECT_EX(RBN_HEIGHTCHANGE, OnHeightChange)
END_MESSAGE_MAP()

namespace {

// A band record of the size the library hands to the control.
REBARBANDINFOW BandRecord(UINT mask)
{
    REBARBANDINFOW band{};
    band.cbSize = static_cast<UINT>(DARAGlobals().GetConstant80());
    band.fMask = mask;
    return band;
}

// The windows the bands of a rebar control hold, one per band in band
// order (null for a band without one).
std::vector<HWND> BandChildren(HWND hwndReBar)
{
    std::vector<HWND> children;
    if (!hwndReBar || !::IsWindow(hwndReBar))
        return children;
    const int count = static_cast<int>(::SendMessageW(hwndReBar, RB_GETBANDCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOW band = BandRecord(RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE);
        const bool read =
            ::SendMessageW(hwndReBar, RB_GETBANDINFOW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&band)) != 0;
        children.push_back(read ? band.hwndChild : nullptr);
    }
    return children;
}

}  // namespace

CDARAReBar::CDARAReBar()
{
    // The control draws its own band borders.
    SetBorders(0, 0, 0, 0);
}

BOOL CDARAReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle)
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_COOL_CLASSES};
    ::InitCommonControlsEx(&init);
    // The dock bar sizes and places the bar.
    if (!CDARAControlBar::Create(REBARCLASSNAMEW, CReBar::ControlWindowStyle(dwCtrlStyle, dwStyle), CRect(0, 0, 0, 0),
                                 pParentWnd, nID, dwControlBarStyle))
        return FALSE;
    SetBarStyle(dwStyle & CBRS_ALL);
    REBARINFO info{};
    info.cbSize = sizeof info;
    SendMessage(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    return TRUE;
}

CReBarCtrl& CDARAReBar::GetReBarCtrl() const
{
    // The bar's window is the control; the wrapper only adds members.
    return *reinterpret_cast<CReBarCtrl*>(const_cast<CDARAReBar*>(this));
}

BOOL CDARAReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap* pbmp, DWORD dwStyle)
{
    if (!GetSafeHwnd() || !pBar || !pBar->GetSafeHwnd())
        return FALSE;
    // A docked bar leaves its dock bar's rows first.
    auto* dockable = DYNAMIC_DOWNCAST(CDARAControlBar, CWnd::FromHandlePermanent(pBar->GetSafeHwnd()));
    if (dockable && dockable->GetParentDockBar())
        dockable->UndockControlBar(FALSE);
    if (::GetParent(pBar->GetSafeHwnd()) != GetSafeHwnd()) {
        pBar->SetParent(this);
        // Its frame may change in a band (no gripper of its own).
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const bool vertical = (GetStyle() & CCS_VERT) != 0;
    CSize size;
    auto* libraryBar = DYNAMIC_DOWNCAST(CDARABaseControlBar, CWnd::FromHandlePermanent(pBar->GetSafeHwnd()));
    if (libraryBar) {
        size = libraryBar->CalcFixedLayout(FALSE, !vertical);
    } else {
        CRect rect;
        pBar->GetWindowRect(&rect);
        size = rect.Size();
    }
    REBARBANDINFOW band = BandRecord(RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID);
    band.fStyle = dwStyle;
    band.hwndChild = pBar->GetSafeHwnd();
    band.wID = static_cast<UINT>(pBar->GetDlgCtrlID());
    band.cxMinChild = static_cast<UINT>(vertical ? size.cy : size.cx);
    band.cyMinChild = static_cast<UINT>(vertical ? size.cx : size.cy);
    band.cx = band.cxMinChild;
    if (pszText) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<LPWSTR>(pszText);
    }
    if (pbmp && pbmp->m_hObject) {
        band.fMask |= RBBIM_BACKGROUND;
        band.hbmBack = static_cast<HBITMAP>(pbmp->m_hObject);
    }
    if (!SendMessage(RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)))
        return FALSE;
    if (libraryBar) {
        // A bar that knows its band (a toolbar) sizes it; the band then
        // opens to the width the bar would like.
        libraryBar->AdjustLayout();
        const int index = FindBandOfChild(GetSafeHwnd(), pBar->GetSafeHwnd());
        REBARBANDINFOW sized = BandRecord(RBBIM_IDEALSIZE);
        if (index >= 0 &&
            SendMessage(RB_GETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sized)) &&
            sized.cxIdeal > 0) {
            CRect borders;
            SendMessage(RB_GETBANDBORDERS, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&borders));
            sized.fMask = RBBIM_SIZE;
            sized.cx = sized.cxIdeal + static_cast<UINT>((std::max)(0, static_cast<int>(borders.left + borders.right)));
            SendMessage(RB_SETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sized));
        }
    }
    // The new band may change the rebar's height.
    RecalcFixedSize(TRUE);
    return TRUE;
}

int CDARAReBar::FindBandOfChild(HWND hwndReBar, HWND hwndChild)
{
    if (!hwndChild)
        return -1;
    const std::vector<HWND> children = BandChildren(hwndReBar);
    const auto found = std::find(children.begin(), children.end(), hwndChild);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

std::vector<HWND> CDARAReBar::GetBandChildren() const
{
    return BandChildren(GetSafeHwnd());
}

CDARAControlBar* CDARAReBar::FindChildBar(UINT nID) const
{
    if (!GetSafeHwnd())
        return nullptr;
    HWND child = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(nID));
    return child ? DYNAMIC_DOWNCAST(CDARAControlBar, CWnd::FromHandlePermanent(child)) : nullptr;
}

CSize CDARAReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (!GetSafeHwnd())
        return CSize(0, 0);
    // The rows depend on the length the bands get: lay the control out at
    // the length of its parent, then ask how tall its rows are.
    int length = 0;
    if (CWnd* parent = GetParent()) {
        CRect client;
        parent->GetClientRect(&client);
        length = bHorz ? client.Width() : client.Height();
    }
    return CReBar::FixedLayoutAt(*this, length, bStretch, bHorz);
}

// The control moves and sizes its bands with the mouse: it gets the button
// and move messages, the bar's own drag code does not.
void CDARAReBar::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CDARAReBar::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CDARAReBar::OnLButtonUp(UINT, CPoint)
{
    Default();
}

BOOL CDARAReBar::OnEraseBkgnd(CDC* pDC)
{
    // The look fills the background; the control draws its bands on it.
    if (pDC)
        DoPaint(pDC);
    return TRUE;
}

void CDARAReBar::OnPaint()
{
    Default();
}

BOOL CDARAReBar::OnHeightChange(NMHDR*, LRESULT*)
{
    // A band moved to another row: the dock bar gives the bar its height.
    RecalcFixedSize(TRUE);
    return FALSE;
}
