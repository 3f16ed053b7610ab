// The toolkit's own tooltip windows: they speak the tooltip messages the
// controller sends, show a tip after the initial delay (at once when the
// pointer moves on within the reshow threshold) and draw a plain, Office
// or rich-text tip.
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/OSVersionInfo.h"
#include "cmdbars/common/ToolTipController.h"

#include <richedit.h>

#include <algorithm>
#include <string>

namespace {

// One mouse hook serves the thread's tips. It is set together with g_hookOwner, the tip that
// installed it, and both are cleared together.
HHOOK g_hook = nullptr;

CString LoadModuleString(HINSTANCE module, LPCWSTR id)
{
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself. That text need
    // not end in a null, so the returned length bounds the copy.
    const int length = ::LoadStringW(module, static_cast<UINT>(reinterpret_cast<UINT_PTR>(id)),
                                     reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? CString(text, length) : CString();
}
CTKPToolTipWnd* g_hookOwner = nullptr;

LPCWSTR RegisterTipClass(bool shadow)
{
    // The drop shadow is a class style, so tips with and without it need separate window classes.
    static const wchar_t* names[2] = {L"TKPToolTipWnd", L"TKPToolTipWndShadow"};
    static bool registered[2] = {false, false};
    const int i = shadow ? 1 : 0;
    if (!registered[i]) {
        WNDCLASSW wc = {};
        wc.style = CS_SAVEBITS | CS_OWNDC | (shadow ? CS_DROPSHADOW : 0);
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = names[i];
        // A class that already exists counts as registered. After any other failure the flag stays
        // false and the next call tries again.
        registered[i] = ::RegisterClassW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return registered[i] ? names[i] : nullptr;
}

}  // namespace

CTKPToolTipWnd::CTKPToolTipWnd(CTKPToolTipController* controller) : m_pController(controller)
{
    CTKNonClientInfo info;
    // The status bar font is also the one Windows uses for tooltips.
    m_font.CreateFontIndirect(&info.lfStatusFont);
}

CTKPToolTipWnd::~CTKPToolTipWnd()
{
    // The hook has to go before the object does, or the next mouse message would reach a deleted
    // tip through g_hookOwner.
    if (g_hookOwner == this) {
        ::UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
        g_hookOwner = nullptr;
    }
    if (GetSafeHwnd())
        DestroyWindow();
    for (Tool* tool : m_tools)
        delete tool;
}

BOOL CTKPToolTipWnd::Create(CWnd* topLevel, DWORD style)
{
    // A shadow needs version 6.0 (6 * 65536 = 0x60000) or later and a style without bit 0x2000.
    const bool shadow = m_pController->m_dwComCtlVersion >= 0x60000 && !(style & 0x2000);
    LPCWSTR className = RegisterTipClass(shadow);
    if (!className)
        return FALSE;
    // Kept because GetToolText sends its requests for callback text to this window.
    m_hwndOwner = topLevel ? topLevel->GetSafeHwnd() : nullptr;
    return CreateEx(WS_EX_TOOLWINDOW, className, L"", style | WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, m_hwndOwner, nullptr);
}

HWND CTKPToolTipWnd::AdjustedWindowFromPoint(POINT screen)
{
    HWND hwnd = ::WindowFromPoint(screen);
    // A child that answers 1 is replaced by its parent. This goes up one level, and the parent is
    // not asked in turn.
    if (hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) && ::SendMessageW(hwnd, TKP_WM_TIPPARENT, 0, 0) == 1)
        hwnd = ::GetParent(hwnd);
    return hwnd;
}

CTKPToolTipWnd::Tool* CTKPToolTipWnd::FindTool(HWND hwnd, UINT_PTR id)
{
    // Window and id together are the key; among duplicates the tool registered first is found.
    for (Tool* tool : m_tools)
        if (tool->hwnd == hwnd && tool->id == id)
            return tool;
    return nullptr;
}

void CTKPToolTipWnd::RemoveTool(Tool* tool)
{
    // Each pointer to the tool is dropped before the delete. Hiding the tip first also takes the
    // hook away if this window holds it.
    if (tool == m_pCurrent)
        ShowTip(nullptr);
    if (tool == m_pClicked)
        m_pClicked = nullptr;
    if (tool == m_pPending)
        KillPendingTimer();
    m_tools.erase(std::remove(m_tools.begin(), m_tools.end(), tool), m_tools.end());
    delete tool;
}

const CTKPToolTipWnd::Tool* CTKPToolTipWnd::ToolFromPoint(POINT screen) const
{
    if (::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 || ::GetKeyState(VK_MBUTTON) < 0)
        return nullptr;
    for (const Tool* tool : m_tools) {
        // A tool whose window has been destroyed stays in the list but is passed over.
        if (!::IsWindow(tool->hwnd))
            continue;
        CRect rect;
        // With TTF_IDISHWND the id is a window handle and its whole window is the area; otherwise
        // the rectangle is in client coordinates and is mapped to the screen.
        if (tool->flags & TTF_IDISHWND) {
            ::GetWindowRect(reinterpret_cast<HWND>(tool->id), &rect);
        } else {
            rect = tool->rect;
            ::MapWindowPoints(tool->hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        }
        if (!rect.PtInRect(screen))
            continue;
        // A rectangle counts just where its own window is the one under the pointer, so a window
        // lying over the item keeps the tip away.
        if (!(tool->flags & TTF_IDISHWND) && AdjustedWindowFromPoint(screen) != tool->hwnd)
            continue;
        return tool;
    }
    return nullptr;
}

CString CTKPToolTipWnd::GetToolText(const Tool* tool)
{
    if (!tool)
        return CString();
    CString text = tool->text;
    // Callback text is asked for on each call, once when the tip is measured and again whenever it
    // is painted, so the owner should give the same answer while the tip is up.
    if (tool->callback) {
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = m_hWnd;
        info.hdr.idFrom = tool->id;
        info.hdr.code = TTN_GETDISPINFOW;
        info.hinst = tool->module;
        info.uFlags = tool->flags;
        info.lpszText = info.szText;
        HWND target = m_hwndOwner ? m_hwndOwner : ::GetParent(m_hWnd);
        if (target)
            ::SendMessageW(target, WM_NOTIFY, tool->id, reinterpret_cast<LPARAM>(&info));
        text = info.szText;
    }
    if (!(m_pController->GetStyle() & TTS_NOPREFIX))
        CTKPDrawUtil::StripMnemonics(text);
    return text;
}

// Returns 0 x 0 for empty text, which ShowTip takes as nothing to show. Otherwise the size is the
// wrapped text plus title, margins and 3 pixels on each side. Text of 100 x 16 with no margins
// gives 106 x 22; a title of 60 x 16 adds 16 + 8 to the height, giving 106 x 46.
CSize CTKPToolTipWnd::CalcTipSize(const Tool* tool)
{
    const CString text = GetToolText(tool);
    if (text.IsEmpty())
        return CSize(0, 0);
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, m_font.GetSafeHandle());
    int maxWidth = m_pController->GetMaxTipWidth();
    if (maxWidth <= 0)
        maxWidth = ::GetSystemMetrics(SM_CXSCREEN);
    // DT_CALCRECT draws nothing: it wraps the text at the given width, then sets the rectangle to
    // the width and height really used.
    RECT body = {0, 0, maxWidth, 0};
    ::DrawTextW(dc, text, text.GetLength(), &body, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    RECT title = {0, 0, 0, 0};
    if (!m_strTitle.IsEmpty())
        ::DrawTextW(dc, m_strTitle, m_strTitle.GetLength(), &title, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    const CRect& margin = m_pController->GetMargin();
    const int width = std::max(body.right - body.left, title.right - title.left);
    int height = body.bottom - body.top;
    if (!m_strTitle.IsEmpty())
        height += title.bottom - title.top + 8;
    return CSize(width + margin.left + margin.right + 6, height + margin.top + margin.bottom + 6);
}

void CTKPToolTipWnd::ShowTip(const Tool* tool)
{
    if (tool == m_pCurrent)
        return;
    CSize size(0, 0);
    if (tool)
        size = CalcTipSize(tool);
    // A tool without text is treated as no tool, so the code below hides the tip and records no
    // current tool.
    if (size.cx == 0 && size.cy == 0)
        tool = nullptr;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (tool) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, cursor.x, cursor.y + 21, size.cx, size.cy,
                       SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
        Invalidate();
        // The controller hears of the mouse just from owners that report it. The hook lets a
        // visible tip notice when the pointer moves on to some other window of the thread.
        if (!g_hook) {
            g_hook = ::SetWindowsHookExW(WH_MOUSE, &MouseHook, nullptr, ::GetCurrentThreadId());
            g_hookOwner = g_hook ? this : nullptr;
        }
        m_pClicked = nullptr;
    } else {
        if (g_hookOwner == this) {
            ::UnhookWindowsHookEx(g_hook);
            g_hook = nullptr;
            g_hookOwner = nullptr;
        }
        m_pPending = nullptr;
    }
    m_pCurrent = tool;
    // Hiding counts as well as showing, so moving from one item to the next within the threshold
    // brings up the next tip without the initial delay.
    m_dwLastShowHide = ::GetTickCount();
}

LRESULT CALLBACK CTKPToolTipWnd::MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    // OnRelayEvent may hide the tip, which unhooks and clears g_hook, so the handle is copied
    // first for CallNextHookEx.
    HHOOK hook = g_hook;
    CTKPToolTipWnd* tip = g_hookOwner;
    if (code == HC_ACTION && tip && tip->GetSafeHwnd()) {
        const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        const HWND toolWindow = tip->m_pCurrent ? tip->m_pCurrent->hwnd : nullptr;
        // Moves over the tool's own window arrive through the controller. Elsewhere a mouse move
        // is made up, holding just what OnRelayEvent reads, so that the tip is hidden when no tool
        // is found there.
        if (AdjustedWindowFromPoint(info->pt) != toolWindow) {
            MSG msg = {};
            msg.hwnd = info->hwnd;
            msg.message = WM_MOUSEMOVE;
            msg.pt = info->pt;
            tip->OnRelayEvent(msg);
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

void CTKPToolTipWnd::OnRelayEvent(const MSG& msg)
{
    if (!m_bActive)
        return;
    const bool mouse = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MBUTTONDBLCLK) ||
                       (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK);
    if (!mouse)
        return;
    const Tool* tool = ToolFromPoint(msg.pt);
    if (msg.message == WM_LBUTTONDOWN) {
        m_pClicked = tool;
        tool = nullptr;
    } else if (tool && tool == m_pClicked) {
        tool = nullptr;  // a clicked tool shows no tip until the pointer leaves it
    } else {
        m_pClicked = nullptr;
    }
    // The pointer has left the tool that was waiting for its delay, so that wait is given up.
    if (m_pPending && m_pPending != tool)
        KillPendingTimer();
    if (!tool) {
        ShowTip(nullptr);
        return;
    }
    if (tool == m_pCurrent)
        return;
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms. With the default values, a tip hidden 150 ms ago lets the next one show at once,
    // while after 300 ms the pointer has to wait 500 ms.
    if (::GetTickCount() - m_dwLastShowHide >= m_dwReshowThreshold) {
        // Further moves over the pending tool do not restart the timer, so the delay runs from the
        // pointer's arrival.
        if (m_pPending != tool) {
            m_pPending = tool;
            m_nPendingTimer = SetTimer(TIMER_PENDING, m_dwInitialDelay, nullptr);
        }
    } else {
        ShowTip(tool);
    }
}

void CTKPToolTipWnd::KillPendingTimer()
{
    if (m_nPendingTimer)
        KillTimer(m_nPendingTimer);
    m_nPendingTimer = 0;
    m_pPending = nullptr;
}

void CTKPToolTipWnd::OnPendingTimer(POINT cursor)
{
    // KillPendingTimer clears m_pPending, so the tool is saved first. Killing the timer also makes
    // it fire once, as a Windows timer otherwise repeats.
    const Tool* pending = m_pPending;
    KillPendingTimer();
    // The pointer may have moved off without a message being relayed, so its position is tested
    // again before the tip appears.
    if (pending && ToolFromPoint(cursor) == pending)
        ShowTip(pending);
}

void CTKPToolTipWnd::DrawBackground(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(client, m_pController->GetTipBkColor());
    // Style bit 0x1000 gives the top and left edges the button face colour; without it the whole
    // frame is black.
    const COLORREF topLeft = (GetStyle() & 0x1000) ? ::GetSysColor(COLOR_BTNFACE) : RGB(0, 0, 0);
    dc->Draw3dRect(client, topLeft, RGB(0, 0, 0));
}

void CTKPToolTipWnd::DrawTip(CDC* dc)
{
    CRect area;
    GetClientRect(&area);
    const CRect& margin = m_pController->GetMargin();
    // The 3 pixels on each side are the 6 that CalcTipSize adds; change both together or the text
    // will wrap differently from how it was measured.
    area.DeflateRect(margin.left + 3, margin.top + 3, margin.right + 3, margin.bottom + 3);
    HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), m_font.GetSafeHandle());
    dc->SetTextColor(m_pController->GetTipTextColor());
    dc->SetBkMode(TRANSPARENT);
    if (!m_strTitle.IsEmpty()) {
        CRect title = area;
        dc->DrawText(m_strTitle, &title, DT_NOPREFIX | DT_SINGLELINE | DT_CALCRECT);
        CRect drawn = area;
        dc->DrawText(m_strTitle, &drawn, DT_NOPREFIX | DT_SINGLELINE);
        // Mirrors the 8 pixels in CalcTipSize. In a tip 46 high without margins, a title 16 high
        // moves the text from 3 to 27, with the line at 23, and leaves 16 pixels for the text.
        area.top += title.Height() + 8;
        dc->FillSolidRect(area.left, area.top - 4, area.Width(), 1, RGB(0, 0, 0));
    }
    const CString text = GetToolText(m_pCurrent);
    dc->DrawText(text, &area, DT_NOPREFIX | DT_WORDBREAK);
    ::SelectObject(dc->GetSafeHdc(), old);
}

LRESULT CTKPToolTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TTM_ADDTOOLW: {
        const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (!info)
            return FALSE;
        auto* tool = new Tool;
        // The callback marker is not a readable pointer, so it is ruled out before the value is
        // taken as a resource id or a string. The text is copied, which lets the controller free
        // its own after the call.
        if (info->lpszText == LPSTR_TEXTCALLBACKW)
            tool->callback = TRUE;
        else if (info->lpszText && info->hinst && IS_INTRESOURCE(info->lpszText))
            tool->text = LoadModuleString(info->hinst, info->lpszText);
        else if (info->lpszText)
            tool->text = info->lpszText;
        tool->flags = info->uFlags;
        tool->rect = info->rect;
        tool->module = info->hinst;
        tool->hwnd = info->hwnd;
        tool->id = info->uId;
        m_tools.push_back(tool);
        return TRUE;
    }
    case TTM_UPDATETIPTEXTW: {
        const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
        Tool* tool = info ? FindTool(info->hwnd, info->uId) : nullptr;
        if (tool) {
            tool->callback = info->lpszText == LPSTR_TEXTCALLBACKW;
            // A null text becomes empty, and a tool with empty text shows no tip.
            tool->text = tool->callback || !info->lpszText ? L"" : info->lpszText;
        }
        return 0;
    }
    case TTM_DELTOOLW: {
        const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (Tool* tool = info ? FindTool(info->hwnd, info->uId) : nullptr)
            RemoveTool(tool);
        return 0;
    }
    case TTM_ACTIVATE:
        // Switching off keeps the tools; OnRelayEvent just ignores the mouse until the tip is
        // switched on again.
        m_bActive = wParam ? TRUE : FALSE;
        if (!m_bActive) {
            KillPendingTimer();
            if (IsWindowVisible())
                ShowTip(nullptr);
        }
        return 0;
    case TTM_RELAYEVENT:
        if (lParam)
            OnRelayEvent(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_SETTITLEW:
        // A null text removes the title, and with it the title's share of the height in
        // CalcTipSize.
        m_strTitle = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        if (!(m_pController->GetStyle() & TTS_NOPREFIX))
            CTKPDrawUtil::StripMnemonics(m_strTitle);
        return TRUE;
    case TTM_WINDOWFROMPOINT:
        return lParam ? reinterpret_cast<LRESULT>(AdjustedWindowFromPoint(*reinterpret_cast<POINT*>(lParam))) : 0;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area, so erasing first would just add flicker.
        return TRUE;
    case WM_PAINT: {
        CPaintDC paint(this);
        CRect client;
        GetClientRect(&client);
        DrawBackground(&paint, client);
        DrawTip(&paint);
        return 0;
    }
    case WM_MOUSEMOVE:
        // The pointer has reached the tip itself, which must not stay in the way of what lies
        // beneath it.
        ShowTip(nullptr);
        return 0;
    case WM_TIMER:
        if (m_nPendingTimer && wParam == m_nPendingTimer) {
            POINT cursor = {};
            ::GetCursorPos(&cursor);
            OnPendingTimer(cursor);
            return 0;
        }
        break;
    default:
        if (message >= WM_USER && message < WM_USER + 0x100)
            return 0;  // other tooltip messages: read from the controller instead
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- Office look

void CTKPToolTipOfficeWnd::DrawBackground(CDC* dc, const CRect& client)
{
    const int theme = CTKPDrawUtil::GetSystemTheme();
    COLORREF border = RGB(0, 0, 0);
    // Themes 1 to 3 share one gradient and differ in the border, picked by theme - 1. The
    // constants are in COLORREF order, blue first: theme 2 gives 0x385D3F, which is RGB(63, 93,
    // 56). Other values run from the tip colour to white inside a black border.
    if (theme >= 1 && theme <= 3) {
        CTKPDrawUtil::GradientFill(dc, &client, 0x97D4FF, 0xC8F2FF, FALSE);
        const COLORREF borders[] = {0x800000, 0x385D3F, 0x6F4B4B};
        border = borders[theme - 1];
    } else {
        CTKPDrawUtil::GradientFill(dc, &client, m_pController->GetTipBkColor(), RGB(255, 255, 255), FALSE);
    }
    dc->Draw3dRect(client, border, border);
}

// ---------------------------------------------------------------- rich text

BOOL CTKPToolTipRichWnd::EnsureRichEdit()
{
    if (m_hwndRich && ::IsWindow(m_hwndRich))
        return TRUE;
    // The child is not meant to be seen: it lays out and measures the text, and DrawTip prints
    // from it. It is kept for later tips and made again if its window is gone.
    m_hwndRich = ::CreateWindowExW(0, L"RICHEDIT", L"", WS_CHILD | ES_READONLY | ES_MULTILINE, 0, 0, 1, 1, m_hWnd,
                                   nullptr, AfxGetInstanceHandle(), nullptr);
    // Without this event mask the control sends no EN_REQUESTRESIZE, and RequestSize would report
    // 0 x 0.
    if (m_hwndRich)
        ::SendMessageW(m_hwndRich, EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    return m_hwndRich != nullptr;
}

CSize CTKPToolTipRichWnd::RequestSize(int width)
{
    ::MoveWindow(m_hwndRich, 0, 0, width, 1, FALSE);
    RECT rect = {0, 0, width, 1};
    ::SendMessageW(m_hwndRich, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    // The answer arrives while EM_REQUESTRESIZE is being sent: the control notifies this window,
    // and WindowProc stores the size here. Clearing it first keeps an old size from passing for a
    // new one.
    m_sizeRequested = CSize(0, 0);
    ::SendMessageW(m_hwndRich, EM_REQUESTRESIZE, 0, 0);
    return m_sizeRequested;
}

CSize CTKPToolTipRichWnd::CalcTipSize(const Tool* tool)
{
    const CString text = GetToolText(tool);
    if (text.IsEmpty() || !EnsureRichEdit())
        return CSize(0, 0);
    ::SetWindowPos(m_hwndRich, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    ::SendMessageW(m_hwndRich, EM_SETBKGNDCOLOR, 0, m_pController->GetTipBkColor());
    CHARFORMATW format = {};
    format.cbSize = sizeof(format);
    // The effects named in the mask are left at zero in dwEffects, which switches bold, italic and
    // the others off and makes crTextColor count.
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_COLOR;
    format.crTextColor = m_pController->GetTipTextColor();
    ::SendMessageW(m_hwndRich, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    ::SendMessageW(m_hwndRich, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);

    // The text is streamed as bytes, so it is converted to the ANSI code page; the first call just
    // asks for the length.
    const int bytes = ::WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), &ansi[0], bytes, nullptr, nullptr);
    // When nothing is read as RTF, the same bytes are loaded as plain text.
    if (AfxStreamInRichEdit(m_hwndRich, ansi, SF_RTF) == 0)
        AfxStreamInRichEdit(m_hwndRich, ansi, SF_TEXT);

    int maxWidth = m_pController->GetMaxTipWidth();
    if (maxWidth < 0)
        maxWidth = ::GetSystemMetrics(SM_CXSCREEN) / 2;
    // Finds the narrowest width at which the text is no taller than at the maximum width. With a
    // maximum of 400 and a single line needing 120, the search runs over 0 to 800: 400 and 199
    // fit, 99 wraps and is too tall, and it closes in on 120.
    const int reference = RequestSize(maxWidth).cy;
    int low = 0, high = 2 * maxWidth;
    while (low <= high) {
        const int probe = (low + high) / 2;
        if (RequestSize(probe).cy > reference)
            low = probe + 1;
        else
            high = probe - 1;
    }
    int width = low;
    if (RequestSize(width).cy > reference)
        width = high + 1;
    const CSize answer = RequestSize(width);
    ::MoveWindow(m_hwndRich, 0, 0, answer.cx + 2, answer.cy + 2, FALSE);
    ::ShowWindow(m_hwndRich, SW_HIDE);

    const CRect& margin = m_pController->GetMargin();
    // An answer of 120 x 16 without margins makes a tip of 124 x 18.
    CSize size(answer.cx + margin.left + margin.right + 4, answer.cy + margin.top + margin.bottom + 2);
    const int q = text.Find(L"\\q");
    // Right-aligned (\qr) or centred (\qc) text gets 5 more pixels of width. Just the first \q in
    // the text is looked at.
    if (q >= 0 && q + 2 < text.GetLength() && (text[q + 2] == L'r' || text[q + 2] == L'c'))
        size.cx += 5;
    return size;
}

LRESULT CTKPToolTipRichWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Resize requests from the tip's own child are taken here for RequestSize; other
        // notifications go on to the base class.
        if (header && header->hwndFrom == m_hwndRich && header->code == EN_REQUESTRESIZE) {
            const auto* request = reinterpret_cast<const REQRESIZE*>(lParam);
            m_sizeRequested = CSize(request->rc.right - request->rc.left, request->rc.bottom - request->rc.top);
            return 0;
        }
    }
    return CTKPToolTipWnd::WindowProc(message, wParam, lParam);
}

void CTKPToolTipRichWnd::DrawTip(CDC* dc)
{
    if (!m_hwndRich)
        return;
    CRect client;
    GetClientRect(&client);
    const CRect& margin = m_pController->GetMargin();
    client.DeflateRect(margin.left + 3, margin.top + 2, 1, 1);
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX), dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    FORMATRANGE range = {};
    range.hdc = range.hdcTarget = dc->GetSafeHdc();
    // EM_FORMATRANGE measures in twips, 1440 to the inch, so 3 pixels at 96 dpi become 45.
    range.rc = {::MulDiv(client.left, 1440, dpiX), ::MulDiv(client.top, 1440, dpiY), ::MulDiv(client.right, 1440, dpiX),
                ::MulDiv(client.bottom, 1440, dpiY)};
    range.rcPage = range.rc;
    range.chrg.cpMin = 0;
    // -1 prints through to the end of the text. The second EM_FORMATRANGE, with a null range,
    // makes the control release what it cached for this device context.
    range.chrg.cpMax = -1;
    ::SendMessageW(m_hwndRich, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    ::SendMessageW(m_hwndRich, EM_FORMATRANGE, FALSE, 0);
}
