// The title tip window.
#include "gridctrl/CellTitleTip.h"

namespace {

const wchar_t kTitleTipClass[] = L"CellTitleTip";

BOOL AppHasFocus()
{
    return ::GetFocus() != nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCellTitleTip, CWnd)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CCellTitleTip::CCellTitleTip()
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSW wc{};
    if (!::GetClassInfoW(instance, kTitleTipClass, &wc)) {
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
        wc.lpszClassName = kTitleTipClass;
        if (!::RegisterClassW(&wc))
            AfxThrowResourceException();
    }
    m_dwDblClickMsecs = ::GetDoubleClickTime();
}

CCellTitleTip::~CCellTitleTip()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCellTitleTip::Create(CWnd* parent)
{
    if (m_bCreated)
        return TRUE;
    m_pParentWnd = parent;
    m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTitleTipClass, nullptr, WS_POPUP | WS_BORDER,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
    return m_bCreated;
}

BOOL CCellTitleTip::DestroyWindow()
{
    m_bCreated = FALSE;
    return CWnd::DestroyWindow();
}

void CCellTitleTip::Show(CRect titleRect, LPCWSTR text, int xOffset, LPCRECT hoverRect, const LOGFONTW* font,
                         COLORREF textColor, COLORREF backColor)
{
    if (!m_hWnd && !Create(m_pParentWnd))
        return;
    if (titleRect.IsRectEmpty() || IsWindowVisible() || !m_pParentWnd)
        return;

    m_rectHover = hoverRect ? CRect(*hoverRect) : titleRect;
    m_rectHover.right++;
    m_rectHover.bottom++;
    m_pParentWnd->ClientToScreen(&m_rectHover);
    ScreenToClient(&m_rectHover);

    if (!AppHasFocus())
        return;

    m_pParentWnd->ClientToScreen(&titleRect);
    CClientDC dc(this);
    CString shown = CString(L" ") + (text ? text : L"") + L" ";

    CFont made;
    CFont* useFont;
    if (font) {
        made.CreateFontIndirect(font);
        useFont = &made;
    } else {
        useFont = m_pParentWnd->GetFont();
    }
    CFont* oldFont = useFont && useFont->GetSafeHandle() ? dc.SelectObject(useFont) : nullptr;

    // Semicolons break lines, and so do line breaks the text holds itself.
    shown.Replace(L";", L"\r\n");
    const BOOL multiLine = shown.Find(L"\r\n") >= 0;
    CSize size;
    if (multiLine) {
        // Measured as drawn, every line with the font in use.
        CRect calc(0, 0, 0, 0);
        dc.DrawText(shown, -1, calc, DT_CALCRECT | DT_NOPREFIX);
        size = CSize(calc.Width(), calc.Height());
    } else {
        size = dc.GetTextExtent(shown);
    }
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    size.cx += tm.tmOverhang;

    CRect display;
    display.left = titleRect.left + xOffset;
    display.top = titleRect.top;
    display.right = display.left + size.cx + xOffset;
    display.bottom = display.top + size.cy;

    if (display.right > titleRect.right - xOffset || multiLine) {
        SetWindowPos(&wndTop, display.left, display.top, display.Width(), display.Height(),
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
        if (backColor != CLR_DEFAULT) {
            CBrush brush;
            brush.CreateSolidBrush(backColor);
            CBrush* old = dc.SelectObject(&brush);
            CRect clip;
            dc.GetClipBox(clip);
            dc.PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
            dc.SelectObject(old);
        }
        if (textColor != CLR_DEFAULT)
            dc.SetTextColor(textColor);
        dc.SetBkMode(TRANSPARENT);
        CRect area(0, 0, display.Width(), size.cy);
        dc.DrawText(shown, -1, area, DT_WORDBREAK | DT_NOPREFIX);
        SetCapture();
    }
    if (oldFont)
        dc.SelectObject(oldFont);
}

void CCellTitleTip::Hide()
{
    if (!::IsWindow(m_hWnd))
        return;
    if (GetCapture() == this)
        ::ReleaseCapture();
    ShowWindow(SW_HIDE);
}

BOOL CCellTitleTip::ForwardMouse(UINT message, WPARAM wParam, CPoint screen)
{
    HWND target = ::WindowFromPoint(screen);
    if (!target)
        return FALSE;
    if (target == m_hWnd && m_pParentWnd)
        target = m_pParentWnd->GetSafeHwnd();
    LRESULT hit = ::SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTCLIENT) {
        CPoint client = screen;
        ::ScreenToClient(target, &client);
        ::PostMessageW(target, message, wParam, MAKELPARAM(client.x, client.y));
    } else {
        UINT nc = message;
        switch (message) {
        case WM_MOUSEMOVE: nc = WM_NCMOUSEMOVE; break;
        case WM_LBUTTONDOWN: nc = WM_NCLBUTTONDOWN; break;
        case WM_LBUTTONDBLCLK: nc = WM_NCLBUTTONDBLCLK; break;
        case WM_RBUTTONDOWN: nc = WM_NCRBUTTONDOWN; break;
        case WM_MBUTTONDOWN: nc = WM_NCMBUTTONDOWN; break;
        default: break;
        }
        ::PostMessageW(target, nc, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    }
    return TRUE;
}

void CCellTitleTip::OnMouseMove(UINT flags, CPoint point)
{
    if (m_rectHover.PtInRect(point))
        return;
    Hide();
    ClientToScreen(&point);
    ForwardMouse(WM_MOUSEMOVE, flags, point);
}

BOOL CCellTitleTip::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        UINT message = msg->message;
        if (message == WM_LBUTTONDOWN) {
            DWORD now = ::GetTickCount();
            if (m_dwLastLButtonDown != ULONG_MAX && now - m_dwLastLButtonDown <= m_dwDblClickMsecs)
                message = WM_LBUTTONDBLCLK;
            m_dwLastLButtonDown = now;
        }
        CPoint point(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
        ::ClientToScreen(msg->hwnd, &point);
        Hide();
        if (!ForwardMouse(message, msg->wParam, point))
            return CWnd::PreTranslateMessage(msg);
        return TRUE;
    }
    case WM_MOUSEWHEEL:
        // The tip holds the mouse while it shows: the wheel is the grid's (its point is on the screen).
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Hide();
        if (m_pParentWnd)
            m_pParentWnd->PostMessage(msg->message, msg->wParam, msg->lParam);
        return TRUE;
    default:
        break;
    }
    if (!AppHasFocus()) {
        Hide();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}
