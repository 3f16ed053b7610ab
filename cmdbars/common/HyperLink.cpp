/*
 * Turns a static control into a clickable link. InitControl takes the window text as target if
 * none was set, makes the tooltip and hands over the link font. OnPaint prepares a memory device
 * context and lets the static draw into it, while CtlColor picks the text colour from the hover
 * and visited flags. Mouse moves start a timer that keeps the hover flag current, and OnClicked
 * passes the target to GotoURL, whose result sets the visited flag. Cursor, hover and click all
 * ask IsCursorInText.
 */
#include "cmdbars/common/HyperLink.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/OSVersionInfo.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/res/TkCommonRes.h"

#include <shellapi.h>

HINSTANCE(WINAPI* CTKHyperLink::s_pfnShellExecute)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) = &::ShellExecuteW;

BEGIN_MESSAGE_MAP(CTKHyperLink, CStatic)
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_NCHITTEST()
    ON_CONTROL_REFLECT_EX(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CTKHyperLink::CTKHyperLink()
{
    m_hLinkCursor = ::LoadCursorW(nullptr, IDC_HAND);
    if (!m_hLinkCursor)
        m_hLinkCursor = CTKPResourceLoader::Get()->LoadCursor(IDC_TK_HAND);
}

CTKHyperLink::~CTKHyperLink()
{
    if (m_toolTip.GetSafeHwnd())
        m_toolTip.DestroyWindow();
}

BOOL CTKHyperLink::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Runs only when the window is created through this class; OnCreate then does the set-up. A
    // control attached by subclassing, as in a dialog, skips this, keeps the flag and is set up in
    // PreSubclassWindow.
    m_bInitOnSubclass = 0;
    return CStatic::PreCreateWindow(cs);
}

void CTKHyperLink::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    if (m_bInitOnSubclass)
        InitControl();
}

void CTKHyperLink::Redraw()
{
    if (GetSafeHwnd())
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTKHyperLink::SetURL(const CString& url)
{
    m_strURL = url;
    if (m_strTipText.IsEmpty())
        m_strTipText = m_strURL;
    // Before the window exists only the strings are stored; InitControl calls SetURL again later
    // to make the tooltip.
    if (m_strTipText.IsEmpty() || !GetSafeHwnd())
        return;
    if (m_toolTip.GetSafeHwnd()) {
        m_toolTip.UpdateTipText(m_strURL, this, 1);
        return;
    }
    if (!m_toolTip.Create(this))
        return;
    CRect client;
    GetClientRect(&client);
    m_toolTip.AddTool(this, m_strTipText, &client, 1);
    m_toolTip.Activate(m_bToolTip);
}

void CTKHyperLink::SetColors(COLORREF link, COLORREF visited, COLORREF hover)
{
    m_clrLink = link;
    m_clrVisited = visited;
    m_clrHover = hover;
    Redraw();
}

void CTKHyperLink::SetVisited(BOOL visited)
{
    m_bVisited = visited ? 1 : 0;
    Redraw();
}

void CTKHyperLink::SetUnderline(BOOL underline)
{
    m_bUnderline = underline ? 1 : 0;
    SetLinkFont();
}

void CTKHyperLink::SetBackColor(COLORREF color)
{
    m_clrBack = color;
    Redraw();
}

COLORREF CTKHyperLink::GetBackColor() const
{
    // The value -1 stands for no colour set. The face colour is then looked up at every call, so
    // it follows the colour table.
    return m_clrBack == static_cast<COLORREF>(-1) ? CTKPColorTable::Get().GetColor(COLOR_3DFACE) : m_clrBack;
}

BOOL CTKHyperLink::GotoURL(LPCWSTR file, int show, LPCWSTR parameters, LPCWSTR directory)
{
    const CString target = file ? CString(file) : m_strURL;
    HINSTANCE result = s_pfnShellExecute(nullptr, L"open", target, parameters, directory, show);
    const INT_PTR code = reinterpret_cast<INT_PTR>(result);
    // ShellExecute reports success with a value above 32. A missing file, for example, gives 2,
    // which ReportError turns into string 9038.
    if (code > 32)
        return TRUE;
    ReportError(static_cast<int>(code));
    return FALSE;
}

BOOL CTKHyperLink::IsTextControl() const
{
    // Types 0, 1 and 2 are left, centred and right text; SS_ICON is 3. The mask keeps out
    // SS_NOTIFY (0x100), which InitControl adds.
    return GetSafeHwnd() && (GetStyle() & 0xFF) < 3;
}

// Narrows the window rectangle to the width of the text in the control's current font; top and
// bottom stay those of the window.
CRect CTKHyperLink::GetTextRectOnScreen() const
{
    CRect window;
    GetWindowRect(&window);
    if (!IsTextControl())
        return window;
    CString text;
    GetWindowText(text);
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = nullptr;
    if (HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)))
        old = ::SelectObject(screen, font);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(screen, text, text.GetLength(), &size);
    if (old)
        ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    CRect text_rect = window;
    switch (GetStyle() & 3) {
    case SS_LEFT:
        text_rect.right = window.left + size.cx;
        break;
    case SS_CENTER: {
        // The inset is rounded down: a window 200 wide with text of 81 gives 59 on each side, so
        // the rectangle is 82 wide.
        const int inset = (window.Width() - size.cx) / 2;
        text_rect.left = window.left + inset;
        text_rect.right = window.right - inset;
        break;
    }
    case SS_RIGHT:
        text_rect.left = window.right - size.cx;
        break;
    default:
        break;
    }
    return text_rect;
}

BOOL CTKHyperLink::IsCursorInText() const
{
    if (!GetSafeHwnd())
        return FALSE;
    // An icon or bitmap static is a link as a whole, wherever the pointer is.
    if (!IsTextControl())
        return TRUE;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    return GetTextRectOnScreen().PtInRect(cursor);
}

CString CTKHyperLink::GetErrorText(int code)
{
    static const struct {
        int code;
        UINT id;
    } table[] = {{0, 9037},  {2, 9038},  {3, 9039},  {5, 9040},  {8, 9041},  {11, 9042}, {26, 9043},
                 {27, 9044}, {28, 9045}, {29, 9046}, {30, 9047}, {31, 9048}, {32, 9049}};
    CString text;
    // Code 5 finds string 9040, for example; a code not in the table, such as 1, is put as a
    // number into the general text.
    for (const auto& entry : table) {
        if (entry.code == code) {
            CTKPResourceLoader::Get()->LoadString(text, entry.id);
            return text;
        }
    }
    CString format;
    CTKPResourceLoader::Get()->LoadString(format, IDS_TK_SHELL_ERROR_UNKNOWN);
    text.Format(format, code);
    return text;
}

void CTKHyperLink::ReportError(int code)
{
    const CString text = GetErrorText(code);
    ::MessageBeep(MB_ICONEXCLAMATION);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

BOOL CTKHyperLink::InitControl()
{
    if (!GetSafeHwnd())
        return FALSE;
    if (IsTextControl()) {
        if (m_strURL.IsEmpty())
            GetWindowText(m_strURL);
        SetURL(m_strURL);
    }
    // Without this style a static control sends no STN_CLICKED, and OnClicked would not run.
    ModifyStyle(0, SS_NOTIFY);
    return SetLinkFont();
}

BOOL CTKHyperLink::CreateLinkFont(CFont& font, BOOL underline)
{
    LOGFONTW logFont = {};
    HFONT current = GetSafeHwnd() ? reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
    // The link font itself may be the current one: read it before it goes.
    if (!current || !::GetObjectW(current, sizeof(logFont), &logFont)) {
        CTKNonClientInfo info;
        logFont = info.lfStatusFont;
    }
    logFont.lfUnderline = underline ? TRUE : FALSE;
    font.DeleteObject();
    return font.CreateFontIndirect(&logFont);
}

BOOL CTKHyperLink::SetLinkFont()
{
    // The font is rebuilt even without a window, but FALSE is returned then. With one, the control
    // must get the new handle at once, as the rebuild deleted the font it may have been using.
    if (!CreateLinkFont(m_fontLink, m_bUnderline) || !GetSafeHwnd())
        return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontLink.GetSafeHandle()), TRUE);
    Redraw();
    return TRUE;
}

BOOL CTKHyperLink::PreTranslateMessage(MSG* msg)
{
    if (GetSafeHwnd() && m_bToolTip && m_toolTip.GetSafeHwnd())
        m_toolTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

int CTKHyperLink::OnCreate(LPCREATESTRUCT create)
{
    if (CStatic::OnCreate(create) == -1)
        return -1;
    InitControl();
    return 0;
}

BOOL CTKHyperLink::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (m_hLinkCursor && IsCursorInText()) {
        ::SetCursor(m_hLinkCursor);
        return TRUE;
    }
    return CStatic::OnSetCursor(wnd, hitTest, message);
}

HBRUSH CTKHyperLink::CtlColor(CDC* dc, UINT)
{
    if (!IsTextControl())
        return nullptr;
    // Hover wins over visited, and visited over the plain link colour. The transparent mode and
    // null brush keep the background that OnPaint prepared visible behind the text.
    dc->SetTextColor(m_bHover ? m_clrHover : (m_bVisited ? m_clrVisited : m_clrLink));
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CTKHyperLink::OnMouseMove(UINT flags, CPoint point)
{
    // Leaving the text may bring no further mouse move to this control, so a timer checks the
    // pointer every 10 ms. Setting it again under the same id replaces it rather than adding
    // another.
    if (IsTextControl() && IsCursorInText())
        SetTimer(TIMER_HOVER, 10, nullptr);
    CStatic::OnMouseMove(flags, point);
}

void CTKHyperLink::OnTimer(UINT_PTR id)
{
    if (id == TIMER_HOVER && IsTextControl()) {
        if (!IsCursorInText()) {
            // The timer stops itself once the pointer is off the text; the redraw below then
            // brings back the link or visited colour.
            KillTimer(TIMER_HOVER);
            m_bHover = 0;
        } else {
            m_bHover = 1;
        }
        Redraw();
    }
    CStatic::OnTimer(id);
}

BOOL CTKHyperLink::OnEraseBkgnd(CDC*)
{
    // Claims the erasing as done, so that the background is not wiped on screen before OnPaint
    // draws, which would flicker.
    return TRUE;
}

void CTKHyperLink::OnPaint()
{
    if (GetExStyle() & WS_EX_TRANSPARENT) {
        Default();
        return;
    }
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CTKPGradientColor background;
    background.SetStandardValue(GetBackColor());
    CTKMemDC memory(&paint, client, background);
    // Given a device context in wParam, the static control draws into it instead of starting a
    // paint cycle of its own.
    if (memory.IsValid())
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
}

void CTKHyperLink::OnWindowPosChanged(WINDOWPOS* pos)
{
    CStatic::OnWindowPosChanged(pos);
    Redraw();
}

LRESULT CTKHyperLink::OnNcHitTest(CPoint)
{
    // The whole window counts as client area, so mouse messages arrive everywhere in it;
    // IsCursorInText then decides whether the link reacts.
    return HTCLIENT;
}

BOOL CTKHyperLink::OnClicked()
{
    if (IsCursorInText()) {
        // When following, a failed open clears the visited flag even if an earlier click had set
        // it. When not following, the click alone marks the link visited, and opening the target
        // is left to others.
        if (m_bFollow)
            m_bVisited = GotoURL(m_strURL, SW_SHOW) ? 1 : 0;
        else
            m_bVisited = 1;
        if (GetSafeHwnd() && m_bToolTip && m_toolTip.GetSafeHwnd())
            m_toolTip.Pop();
    }
    // Text links let the parent hear of the click too.
    return IsTextControl() ? FALSE : TRUE;
}
