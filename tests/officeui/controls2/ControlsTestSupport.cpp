#include "ControlsTestSupport.h"

#include "officeui/controls/DARAScrollBar.h"
#include "officeui/foundation/DARADCPainter.h"

#include <cstring>

namespace controls_test {

IMPLEMENT_DYNCREATE(CScrollDrawingLook, CDARAVisualManager)

std::vector<DrawnPart>& CScrollDrawingLook::Parts()
{
    static std::vector<DrawnPart> parts;
    return parts;
}

void CScrollDrawingLook::OnDrawScrollBarThumb(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz,
                                              BOOL bHighlighted, BOOL bPressed, BOOL bDisabled)
{
    Parts().push_back({2, rect, FALSE, bHighlighted, bPressed, bDisabled});
    CDARAVisualManager::OnDrawScrollBarThumb(pDC, pBar, rect, bHorz, bHighlighted, bPressed, bDisabled);
}

void CScrollDrawingLook::OnDrawScrollBarArrow(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz,
                                              BOOL bHighlighted, BOOL bPressed, BOOL bFirst, BOOL bDisabled)
{
    Parts().push_back({1, rect, bFirst, bHighlighted, bPressed, bDisabled});
    CDARAVisualManager::OnDrawScrollBarArrow(pDC, pBar, rect, bHorz, bHighlighted, bPressed, bFirst, bDisabled);
}

void CScrollDrawingLook::OnDrawScrollBarTrack(CDC* pDC, CDARAScrollBar* pBar, CRect rect, BOOL bHorz,
                                              BOOL bHighlighted, BOOL bPressed, BOOL bFirst, BOOL bDisabled)
{
    Parts().push_back({0, rect, bFirst, bHighlighted, bPressed, bDisabled});
    CDARAVisualManager::OnDrawScrollBarTrack(pDC, pBar, rect, bHorz, bHighlighted, bPressed, bFirst, bDisabled);
}

IMPLEMENT_DYNCREATE(CRecordingLook, CDARAVisualManager)
COLORREF CRecordingLook::s_clrRowText = (COLORREF)-1;

std::vector<LookCall>& CRecordingLook::Calls()
{
    static std::vector<LookCall> calls;
    return calls;
}

std::vector<LookCall> CRecordingLook::CallsOf(const char* what)
{
    std::vector<LookCall> out;
    for (const LookCall& c : Calls())
        if (strcmp(c.what, what) == 0)
            out.push_back(c);
    return out;
}

void CRecordingLook::OnDrawSpinButtons(CDC* pDC, CRect rectSpin, int nState, BOOL bOrientation, CWnd* pSpinCtrl)
{
    Calls().push_back({"spin", rectSpin, nState, bOrientation, CDARADCPainter::m_bIsDrawOnGlass});
    CDARAVisualManager::OnDrawSpinButtons(pDC, rectSpin, nState, bOrientation, pSpinCtrl);
}

void CRecordingLook::OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* pWndCtrl, BOOL bDrawOnGlass)
{
    Calls().push_back({"border", rect, 0, bDrawOnGlass, FALSE});
    CDARAVisualManager::OnDrawControlBorder(pDC, rect, pWndCtrl, bDrawOnGlass);
}

COLORREF CRecordingLook::OnFillListBoxItem(CDC* pDC, int, int nIndex, CRect rect, BOOL bHighlighted, BOOL bSelected)
{
    Calls().push_back({"row", rect, nIndex, bHighlighted, bSelected});
    pDC->FillSolidRect(&rect, RGB(255, 200, 0));
    return s_clrRowText;
}

BOOL CRecordingLook::OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd* pEdit, int state, int n)
{
    Calls().push_back({"browse", rect, state, FALSE, FALSE});
    return CDARAVisualManager::OnDrawBrowseButton(pDC, rect, pEdit, state, n);
}

ScrollLookScope::ScrollLookScope()
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CScrollDrawingLook));
    CDARAVisualManager::GetInstance();
    CScrollDrawingLook::Parts().clear();
}

ScrollLookScope::~ScrollLookScope()
{
    CDARAVisualManager::ChangeVisualManager(nullptr);
}

RecordingHost::RecordingHost(DWORD exStyle)
{
    RECT r{0, 0, 400, 300};
    ::AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, exStyle);
    CreateEx(exStyle, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
             L"host", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, r.right - r.left,
             r.bottom - r.top, nullptr, nullptr, nullptr);
}

RecordingHost::~RecordingHost()
{
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

std::vector<HostMessage> RecordingHost::Of(UINT message) const
{
    std::vector<HostMessage> out;
    for (const HostMessage& m : m_log)
        if (m.message == message)
            out.push_back(m);
    return out;
}

LRESULT RecordingHost::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    const bool interesting = msg == WM_HSCROLL || msg == WM_VSCROLL || msg == WM_COMMAND || msg >= 0xC000 ||
                             (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) || msg == WM_NOTIFY;
    if (interesting)
        m_log.push_back({msg, wp, lp});
    LRESULT result = 0;
    if (m_handler && m_handler(msg, wp, lp, &result))
        return result;
    return CWnd::WindowProc(msg, wp, lp);
}

void DrawItemInto(CWnd& control, HDC dc, const CRect& item)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = control.GetSafeHwnd();
    dis.hDC = dc;
    dis.rcItem = item;
    control.SendMessage(WM_REFLECT_BASE + WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

}  // namespace controls_test
