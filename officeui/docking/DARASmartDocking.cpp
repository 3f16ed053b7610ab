#include "officeui/docking/DARASmartDocking.h"

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"

IMPLEMENT_DYNCREATE(CDARASmartDockingMarker, CObject)
IMPLEMENT_DYNCREATE(CDARASDCentralGroup, CObject)

CDARASmartDockingSettings CDARASmartDockingManager::s_settings;

namespace {

const COLORREF kMarkerFill = RGB(47, 103, 190);
const COLORREF kMarkerHot = RGB(65, 113, 202);
const COLORREF kArrow = RGB(255, 255, 255);

// What a marker window draws: a square with an arrow toward its side, or a
// plain square for the centre.
struct MarkerLook {
    int marker = -1;
    BOOL hot = FALSE;
};

void DrawMarker(HDC dc, const RECT& rect, int marker, BOOL hot)
{
    HBRUSH fill = ::CreateSolidBrush(hot ? kMarkerHot : kMarkerFill);
    ::FillRect(dc, &rect, fill);
    ::DeleteObject(fill);
    HBRUSH frame = ::CreateSolidBrush(hot ? RGB(255, 200, 60) : RGB(198, 198, 198));
    ::FrameRect(dc, &rect, frame);
    ::DeleteObject(frame);
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2, r = 6;
    POINT arrow[3];
    switch (marker % 4) {
    case sdLEFT:
        arrow[0] = {cx - r, cy}, arrow[1] = {cx + r / 2, cy - r}, arrow[2] = {cx + r / 2, cy + r};
        break;
    case sdRIGHT:
        arrow[0] = {cx + r, cy}, arrow[1] = {cx - r / 2, cy - r}, arrow[2] = {cx - r / 2, cy + r};
        break;
    case sdTOP:
        arrow[0] = {cx, cy - r}, arrow[1] = {cx - r, cy + r / 2}, arrow[2] = {cx + r, cy + r / 2};
        break;
    default:
        arrow[0] = {cx, cy + r}, arrow[1] = {cx - r, cy - r / 2}, arrow[2] = {cx + r, cy - r / 2};
        break;
    }
    if (marker == sdCMIDDLE) {
        RECT centre = {cx - r, cy - r, cx + r, cy + r};
        HBRUSH white = ::CreateSolidBrush(kArrow);
        ::FrameRect(dc, &centre, white);
        ::DeleteObject(white);
        return;
    }
    HBRUSH white = ::CreateSolidBrush(kArrow);
    HGDIOBJ oldBrush = ::SelectObject(dc, white);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::Polygon(dc, arrow, 3);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(white);
}

LRESULT CALLBACK MarkerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT client;
        ::GetClientRect(hwnd, &client);
        auto* look = reinterpret_cast<MarkerLook*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (look && look->marker >= 0) {
            DrawMarker(dc, client, look->marker, look->hot);
        } else {
            // The hint and the group's back: the hint colour.
            const COLORREF colour = CDARASmartDockingManager::s_settings.m_bUseCaptionColor
                                        ? ::GetSysColor(COLOR_ACTIVECAPTION)
                                        : kMarkerFill;
            HBRUSH brush = ::CreateSolidBrush(colour);
            ::FillRect(dc, &client, brush);
            ::DeleteObject(brush);
        }
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        return 0;
    case WM_NCDESTROY:
        delete reinterpret_cast<MarkerLook*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

const wchar_t* MarkerClass()
{
    static const wchar_t name[] = L"DARASmartDockingMarker";
    static const bool registered = [] {
        WNDCLASSW wc = {};
        wc.style = CS_OWNDC | CS_SAVEBITS;
        wc.lpfnWndProc = MarkerProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        return ::RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return name;
}

HWND MakeMarkerWindow(CWnd* owner, int marker, DWORD exStyle)
{
    HWND hwnd = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | exStyle, MarkerClass(), L"",
                                  WS_POPUP, 0, 0, 0, 0, owner ? owner->GetSafeHwnd() : nullptr, nullptr,
                                  AfxGetInstanceHandle(), nullptr);
    if (hwnd) {
        auto* look = new MarkerLook;
        look->marker = marker;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(look));
    }
    return hwnd;
}

void SetMarkerHot(HWND hwnd, BOOL hot)
{
    if (auto* look = reinterpret_cast<MarkerLook*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        look->hot = hot;
        ::InvalidateRect(hwnd, nullptr, FALSE);
    }
}

// Arms of the central group: drawn by the group's window, hit-tested by
// their place in it.
class GroupArm : public CDARASmartDockingMarker {
public:
    GroupArm(int marker, CPoint offset)
    {
        m_nMarker = marker;
        m_offset = offset;
    }
    BOOL Create(int, CWnd*) override { return TRUE; }
    void Destroy() override {}
    void Show(BOOL bShow) override { m_bShown = bShow; }
    void PlaceOn(const CRect& rectGroup) override { m_rectScreen = CRect(rectGroup.TopLeft() + m_offset, ImageSize()); }
    void SetHot(BOOL bHot) override { m_bHot = bHot; }
    BOOL Contains(CPoint ptScreen) const override { return m_bShown && m_bVisible && m_rectScreen.PtInRect(ptScreen); }
    CPoint m_offset;
    BOOL m_bVisible = TRUE;
};

}  // namespace

// ---- side marker ----

CDARASmartDockingMarker::~CDARASmartDockingMarker()
{
    CDARASmartDockingMarker::Destroy();
}

BOOL CDARASmartDockingMarker::Create(int nMarker, CWnd* pOwner)
{
    m_nMarker = nMarker;
    m_hWnd = MakeMarkerWindow(pOwner, nMarker, 0);
    if (m_hWnd) {
        const CSize size = ImageSize();
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return m_hWnd != nullptr;
}

void CDARASmartDockingMarker::Destroy()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_bShown = FALSE;
}

void CDARASmartDockingMarker::Show(BOOL bShow)
{
    m_bShown = bShow;
    if (m_hWnd)
        ::ShowWindow(m_hWnd, bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CDARASmartDockingMarker::PlaceOn(const CRect& rectOuter)
{
    const CSize size = ImageSize();
    const int w = size.cx, h = size.cy;
    const int l = rectOuter.left, t = rectOuter.top, r = rectOuter.right, b = rectOuter.bottom;
    CPoint at;
    switch (m_nMarker) {
    case sdLEFT:
        at = CPoint(l + 16, ((t + b) >> 1) - (h >> 1));
        break;
    case sdRIGHT:
        at = CPoint(r - w - 16, ((t + b) >> 1) - (h >> 1));
        break;
    case sdTOP:
        at = CPoint(((l + r) >> 1) - (w >> 1), t + 16);
        break;
    case sdBOTTOM:
        at = CPoint(((l + r) >> 1) - (w >> 1), b - h - 16);
        break;
    default:
        return;
    }
    m_rectScreen = CRect(at, size);
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void CDARASmartDockingMarker::SetHot(BOOL bHot)
{
    if (m_bHot == bHot)
        return;
    m_bHot = bHot;
    if (m_hWnd)
        SetMarkerHot(m_hWnd, bHot);
}

BOOL CDARASmartDockingMarker::Contains(CPoint ptScreen) const
{
    return m_hWnd && m_bShown && m_rectScreen.PtInRect(ptScreen);
}

// ---- central group ----

CDARASDCentralGroup::~CDARASDCentralGroup()
{
    CDARASDCentralGroup::Destroy();
}

BOOL CDARASDCentralGroup::Create(CWnd* pOwner)
{
    if (m_hWnd)
        return TRUE;
    const CSize total(88, 88);
    const CSize image = CDARASmartDockingMarker::ImageSize();
    const int dx = total.cx - image.cx, dy = total.cy - image.cy;
    const CPoint offsets[5] = {CPoint(0, dy / 2), CPoint(dx, dy / 2), CPoint(dx / 2, 0), CPoint(dx / 2, dy),
                               CPoint(dx / 2, dy / 2)};
    for (int i = 0; i < 5; ++i)
        m_arms[i] = new GroupArm(sdCLEFT + i, offsets[i]);
    m_hWnd = MakeMarkerWindow(pOwner, -1, 0);
    if (!m_hWnd)
        return FALSE;
    // The window is the diamond through the middles of its sides.
    const int inset = 5;
    POINT diamond[4] = {{inset, total.cy / 2}, {total.cx / 2, total.cy - inset}, {total.cx - inset, total.cy / 2},
                        {total.cx / 2, inset}};
    HRGN region = ::CreatePolygonRgn(diamond, 4, ALTERNATE);
    for (int i = 0; i < 5; ++i) {
        HRGN arm = ::CreateRectRgn(offsets[i].x, offsets[i].y, offsets[i].x + image.cx, offsets[i].y + image.cy);
        ::CombineRgn(region, region, arm, RGN_OR);
        ::DeleteObject(arm);
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, total.cx, total.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowRgn(m_hWnd, region, FALSE);
    m_rectScreen = CRect(CPoint(0, 0), total);
    return TRUE;
}

void CDARASDCentralGroup::Destroy()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    for (auto*& arm : m_arms) {
        delete arm;
        arm = nullptr;
    }
    m_bShown = FALSE;
}

void CDARASDCentralGroup::Show(BOOL bShow)
{
    m_bShown = bShow;
    for (int i = 0; i < 5; ++i)
        if (m_arms[i])
            m_arms[i]->Show(bShow && (i != 4 || m_bCentre));
    if (m_hWnd)
        ::ShowWindow(m_hWnd, bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

BOOL CDARASDCentralGroup::PlaceOn(const CRect& rect, int nCentre)
{
    if (nCentre == 0 || nCentre == 1) {
        m_bCentre = nCentre == 1;
        if (m_arms[4])
            m_arms[4]->Show(m_bShown && m_bCentre);
    }
    const CSize size = m_rectScreen.Size();
    const CPoint at((rect.left + rect.right - size.cx) >> 1, (rect.top + rect.bottom - size.cy) >> 1);
    if (at == m_rectScreen.TopLeft())
        return FALSE;
    m_rectScreen = CRect(at, size);
    for (auto* arm : m_arms)
        if (arm)
            arm->PlaceOn(m_rectScreen);
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

CDARASmartDockingMarker* CDARASDCentralGroup::MarkerOf(int nMarker)
{
    return nMarker >= sdCLEFT && nMarker <= sdCMIDDLE ? m_arms[nMarker - sdCLEFT] : nullptr;
}

void CDARASDCentralGroup::SetArms(DWORD dwEnabledAlignment)
{
    const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    for (int i = 0; i < 4; ++i)
        if (auto* arm = static_cast<GroupArm*>(m_arms[i]))
            arm->m_bVisible = (dwEnabledAlignment & sides[i]) != 0;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// ---- hint ----

CDARASmartDockingHintWnd::~CDARASmartDockingHintWnd()
{
    Destroy();
}

BOOL CDARASmartDockingHintWnd::Create(CWnd* pOwner)
{
    CDARAGlobals& g = DARAGlobals();
    const bool layered = g.m_bIsLayeredSupported && g.m_nBitsPerPixel > 8;
    m_hWnd = MakeMarkerWindow(pOwner, -1, layered ? WS_EX_LAYERED : 0);
    if (m_hWnd && layered)
        g.SetLayeredAttributes(m_hWnd, 0, 100, LWA_ALPHA);
    return m_hWnd != nullptr;
}

void CDARASmartDockingHintWnd::Destroy()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_bShown = FALSE;
}

void CDARASmartDockingHintWnd::ShowRect(const CRect& rect)
{
    if (m_bShown && rect == m_rect)
        return;
    m_rect = rect;
    m_bShown = TRUE;
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CDARASmartDockingHintWnd::Hide()
{
    if (!m_bShown)
        return;
    m_bShown = FALSE;
    m_rect.SetRectEmpty();
    if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

// ---- manager ----

CDARASmartDockingManager::~CDARASmartDockingManager()
{
    Destroy();
}

BOOL CDARASmartDockingManager::Create(CWnd* pOwner, CRuntimeClass* pMarkerRTC, CRuntimeClass* pGroupRTC)
{
    Destroy();
    m_pOwner = pOwner;
    CObject* group = (pGroupRTC ? pGroupRTC : RUNTIME_CLASS(CDARASDCentralGroup))->CreateObject();
    m_pCentralGroup = DYNAMIC_DOWNCAST(CDARASDCentralGroup, group);
    if (!m_pCentralGroup) {
        delete group;
        return FALSE;
    }
    for (int i = 0; i < 4; ++i) {
        CObject* object = (pMarkerRTC ? pMarkerRTC : RUNTIME_CLASS(CDARASmartDockingMarker))->CreateObject();
        m_pSideMarkers[i] = DYNAMIC_DOWNCAST(CDARASmartDockingMarker, object);
        if (!m_pSideMarkers[i]) {
            delete object;
            Destroy();
            return FALSE;
        }
        m_pSideMarkers[i]->Create(i, pOwner);
    }
    m_pCentralGroup->Create(pOwner);
    m_hint.Create(pOwner);
    m_bCreated = TRUE;
    return TRUE;
}

void CDARASmartDockingManager::Destroy()
{
    Stop();
    for (auto*& marker : m_pSideMarkers) {
        delete marker;
        marker = nullptr;
    }
    delete m_pCentralGroup;
    m_pCentralGroup = nullptr;
    m_hint.Destroy();
    m_bCreated = FALSE;
}

CDARASmartDockingMarker* CDARASmartDockingManager::GetMarker(int nMarker) const
{
    if (nMarker >= sdLEFT && nMarker <= sdBOTTOM)
        return m_pSideMarkers[nMarker];
    return m_pCentralGroup ? m_pCentralGroup->MarkerOf(nMarker) : nullptr;
}

void CDARASmartDockingManager::Start(CWnd* pDraggedWnd)
{
    if (!m_bCreated || m_bStarted)
        return;
    m_pDraggedWnd = pDraggedWnd;
    m_nHighlighted = sdNONE;
    m_dwEnabledAlignment = CBRS_ALIGN_ANY;
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pDraggedWnd))
        if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, mini->GetFirstControlBar()))
            m_dwEnabledAlignment = pane->GetEnabledAlignment();
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    for (int i = 0; i < 4; ++i) {
        m_pSideMarkers[i]->PlaceOn(m_rectOuter);
        m_pSideMarkers[i]->Show((m_dwEnabledAlignment & sides[i]) != 0);
    }
    m_bCentralGroupShown = FALSE;
    m_bShown = TRUE;
    m_bStarted = TRUE;
}

void CDARASmartDockingManager::Stop()
{
    if (!m_bStarted)
        return;
    m_nHighlighted = sdNONE;
    m_hint.Hide();
    for (auto* marker : m_pSideMarkers)
        if (marker) {
            marker->SetHot(FALSE);
            marker->Show(FALSE);
        }
    if (m_pCentralGroup)
        m_pCentralGroup->Show(FALSE);
    m_bCentralGroupShown = FALSE;
    m_bShown = FALSE;
    m_bStarted = FALSE;
}

void CDARASmartDockingManager::Show(BOOL bShow)
{
    if (!m_bStarted || m_bShown == bShow)
        return;
    m_bShown = bShow;
    if (m_bCentralGroupShown && m_pCentralGroup)
        m_pCentralGroup->Show(bShow);
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    for (int i = 0; i < 4; ++i)
        if (m_dwEnabledAlignment & sides[i])
            m_pSideMarkers[i]->Show(bShow);
    if (!bShow) {
        m_nHighlighted = sdNONE;
        m_hint.Hide();
    }
}

void CDARASmartDockingManager::TrackPoint(CPoint ptScreen)
{
    if (!m_bStarted)
        return;
    m_nHighlighted = sdNONE;
    for (int n = sdCMIDDLE; n >= sdLEFT; --n) {
        CDARASmartDockingMarker* marker = GetMarker(n);
        if (!marker)
            continue;
        const BOOL hit = m_nHighlighted == sdNONE && marker->Contains(ptScreen);
        marker->SetHot(hit);
        if (hit)
            m_nHighlighted = n;
    }
}

void CDARASmartDockingManager::SetDockArea(const CRect& rectClient)
{
    m_rectOuter = rectClient;
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->ClientToScreen(&m_rectOuter);
    if (!m_bStarted)
        return;
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    for (int i = 0; i < 4; ++i) {
        m_pSideMarkers[i]->PlaceOn(m_rectOuter);
        m_pSideMarkers[i]->Show((m_dwEnabledAlignment & sides[i]) != 0);
    }
    if (m_pCentralGroup)
        m_pCentralGroup->PlaceOn(m_rectOuter, -1);
}

void CDARASmartDockingManager::PreviewRect(const CRect& rect)
{
    if (m_bStarted && m_bShown && m_nHighlighted != sdNONE)
        m_hint.ShowRect(rect);
}

void CDARASmartDockingManager::HidePreview()
{
    if (m_bStarted)
        m_hint.Hide();
}

void CDARASmartDockingManager::PlaceDiamond(const CRect& rectTarget, BOOL bCentre, DWORD dwEnabledAlignment)
{
    if (!m_bStarted || !m_pCentralGroup)
        return;
    m_pCentralGroup->SetArms(dwEnabledAlignment);
    if (m_pCentralGroup->PlaceOn(rectTarget, bCentre ? 1 : 0))
        m_nHighlighted = sdNONE;
}

void CDARASmartDockingManager::ShowDiamond(BOOL bShow, DWORD dwEnabledAlignment)
{
    if (m_bStarted && m_bShown && m_pCentralGroup && bShow != m_bCentralGroupShown) {
        m_pCentralGroup->SetArms(dwEnabledAlignment);
        m_pCentralGroup->Show(bShow);
    }
    m_bCentralGroupShown = bShow;
}

void CDARASmartDockingManager::AbortDrag()
{
    if (m_bStarted && m_pDraggedWnd && m_pDraggedWnd->GetSafeHwnd())
        m_pDraggedWnd->SendMessage(WM_CANCELMODE);
}
