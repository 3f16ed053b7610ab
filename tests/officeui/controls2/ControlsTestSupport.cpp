#include "ControlsTestSupport.h"

#include "officeui/controls/DARAScrollBar.h"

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
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &RecordingHost::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"ControlsTestHost";
        return ::RegisterClassW(&wc);
    }();
    (void)atom;
    RECT r{0, 0, 400, 300};
    ::AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, exStyle);
    m_hwnd = ::CreateWindowExW(exStyle, L"ControlsTestHost", L"host", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN,
                               100, 100, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), this);
}

RecordingHost::~RecordingHost()
{
    if (::IsWindow(m_hwnd))
        ::DestroyWindow(m_hwnd);
}

std::vector<HostMessage> RecordingHost::Of(UINT message) const
{
    std::vector<HostMessage> out;
    for (const HostMessage& m : m_log)
        if (m.message == message)
            out.push_back(m);
    return out;
}

LRESULT CALLBACK RecordingHost::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE)
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<RecordingHost*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        const bool interesting = msg == WM_HSCROLL || msg == WM_VSCROLL || msg == WM_COMMAND ||
                                 msg >= 0xC000 || (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) ||
                                 msg == WM_NOTIFY;
        if (interesting)
            self->m_log.push_back({msg, wp, lp});
        LRESULT result = 0;
        if (self->m_handler && self->m_handler(msg, wp, lp, &result))
            return result;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace controls_test
