/*
 * Drives windows from inside a test process and records what they drew. The waits share one loop
 * that dispatches this thread's messages and asks a condition, so posted input takes effect only
 * once the test pumps. Real input goes through SendInput to wherever the pointer or the focus is.
 * Pictures land in a DIB canvas, and its pixel probes and PNG output read that memory after a GDI
 * flush, so that batched drawing has arrived. Windows, canvases and the clipboard turn release
 * what they hold in their destructors.
 */
#include "UiHarness.h"

#include "../TestEnvironment.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace uitest {

namespace {

// Dispatches queued messages until the queue is empty or, after any message,
// stop() holds; true when stop() ended it.
bool DispatchQueued(const std::function<bool()>& stop = nullptr)
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave it for whoever runs the outer loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        // Asked only after a dispatch, so with an empty queue stop() is not called at all; Pump
        // therefore asks done() itself as well.
        if (stop && stop())
            return true;
    }
    return false;
}

bool Pump(const std::function<bool()>& done, DWORD timeoutMs, bool askAfterEveryMessage)
{
    const ULONGLONG deadline = ::GetTickCount64() + ScaledWait(timeoutMs);
    for (;;) {
        // When done() itself ended the dispatching, the short circuit keeps it from being asked
        // again: a state that only passes through could be gone by the second question.
        if (DispatchQueued(askAfterEveryMessage ? done : nullptr) || done())
            return true;
        ULONGLONG now = ::GetTickCount64();
        // One last question at the deadline, so a condition met during the final sleep still
        // counts.
        if (now >= deadline)
            return done();
        // Cannot wrap, because now is below the deadline here. Sleeps are cut to 50 ms so that a
        // change that brings no message is still noticed; with 20 ms left the sleep is 20 ms.
        DWORD wait = static_cast<DWORD>(deadline - now);
        ::MsgWaitForMultipleObjectsEx(0, nullptr, wait < 50 ? wait : 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

std::wstring Widen(const char* text)
{
    std::wstring out;
    // The cast to unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9. A null text gives an empty string.
    for (; text && *text; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    return out;
}

// A Unix path of the build tree (from ctest's environment) as Wine sees it.
std::wstring WinePath(const std::wstring& unixPath)
{
    // Only an absolute Unix path is rewritten, "/b/x" to "Z:\b\x"; anything else passes through
    // unchanged.
    if (unixPath.empty() || unixPath[0] != L'/')
        return unixPath;
    std::wstring out = L"Z:";
    for (wchar_t c : unixPath)
        out.push_back(c == L'/' ? L'\\' : c);
    return out;
}

}  // namespace

DWORD ScaledWait(DWORD timeoutMs)
{
    return ::ScaledWaitMs(timeoutMs);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    return Pump(done, timeoutMs, false);
}

bool PumpUntilPassing(const std::function<bool()>& done, DWORD timeoutMs)
{
    return Pump(done, timeoutMs, true);
}

// Messages posted by the handlers meanwhile are dispatched too, since the loop ends only at an
// empty queue or at WM_QUIT.
void PumpPending()
{
    DispatchQueued();
}

std::wstring ProcessKey(const wchar_t* path)
{
    std::wstring key = path;
    // A closing backslash is taken off first and put back last, so that the id extends the last
    // name instead of becoming a subkey of it.
    const bool slash = !key.empty() && key.back() == L'\\';
    if (slash)
        key.pop_back();
    key += L'-' + std::to_wstring(::GetCurrentProcessId());
    if (slash)
        key += L'\\';
    return key;
}

// The mutex is created unowned and then waited for, so creator and latecomers take the same path.
// A mutex belongs to a thread: the object must be destroyed on the thread that made it.
ClipboardTurn::ClipboardTurn(DWORD timeoutMs)
    : m_mutex(::CreateMutexW(nullptr, FALSE, L"gw-uitests-clipboard-turn"))
{
    if (m_mutex) {
        const DWORD waited = ::WaitForSingleObject(m_mutex, ScaledWait(timeoutMs));
        // An abandoned mutex is owned by the waiter just like a signalled one. After a timeout or
        // a failed creation m_held stays false, and the caller has to ask Held().
        m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
}

ClipboardTurn::~ClipboardTurn()
{
    // Released before closing, because closing the handle does not give up ownership; a thread
    // that never got the turn must not release it.
    if (m_held)
        ::ReleaseMutex(m_mutex);
    if (m_mutex)
        ::CloseHandle(m_mutex);
}

DibCanvas::DibCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At four bytes a pixel the rows need no padding, which is why RawPixel can index by y * width
    // + x.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dc = ::CreateCompatibleDC(nullptr);
    // The pixel memory belongs to the bitmap, so m_bits is valid only as long as m_bitmap. If
    // creation fails it stays null, which the pixel probes and WritePng check for.
    m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<uint32_t*>(bits);
    // Kept for the destructor: a bitmap must be selected out of its DC before it can be deleted.
    m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
    Fill(fill);
}

DibCanvas::~DibCanvas()
{
    ::SelectObject(m_dc, m_oldBitmap);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_dc);
}

uint32_t DibCanvas::RawPixel(int x, int y) const
{
    ::GdiFlush();
    // The 0 returned outside the canvas looks the same as a stored black pixel with zero alpha.
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_bits[static_cast<size_t>(y) * m_width + x];
}

COLORREF DibCanvas::Pixel(int x, int y) const
{
    // Checked here as well, since RawPixel's 0 would otherwise be reported as black.
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    uint32_t p = RawPixel(x, y);
    // Stored pixels have red in the high byte and a COLORREF has it in the low one: 0x00FF8000
    // becomes RGB(255,128,0). Alpha is dropped.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void DibCanvas::Fill(COLORREF color)
{
    RECT all = { 0, 0, m_width, m_height };
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_dc, &all, brush);
    ::DeleteObject(brush);
    ::GdiFlush();
}

// Right and bottom are exclusive. Parts of the area outside the canvas read as CLR_INVALID and so
// match no real colour.
int DibCanvas::CountColor(const RECT& area, COLORREF color) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (Pixel(x, y) == color)
                ++count;
    return count;
}

RECT DibCanvas::BoundsOfColor(COLORREF color) const
{
    // Starts inside out, so that the first match sets all four sides: a single pixel at (3,4)
    // gives {3,4,4,5}.
    RECT box = { m_width, m_height, 0, 0 };
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (Pixel(x, y) == color) {
                if (x < box.left) box.left = x;
                if (y < box.top) box.top = y;
                if (x + 1 > box.right) box.right = x + 1;
                if (y + 1 > box.bottom) box.bottom = y + 1;
            }
    // Still inside out means that nothing matched.
    if (box.left >= box.right)
        box = RECT{ 0, 0, 0, 0 };
    return box;
}

bool DibCanvas::SavePng(const std::wstring& name) const
{
    ::GdiFlush();
    return WritePng(OutputPath(name), m_width, m_height, m_bits, m_width * 4);
}

int DifferingInk(const DibCanvas& canvas, const RECT& a, const RECT& b, const std::function<bool(COLORREF)>& isInk)
{
    // The parentheses keep a min macro from windows.h from expanding here. Areas 40 and 38 wide
    // are compared over 38 columns.
    const int width = (std::min)(a.right - a.left, b.right - b.left);
    const int height = (std::min)(a.bottom - a.top, b.bottom - b.top);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isInk(canvas.Pixel(a.left + x, a.top + y)) != isInk(canvas.Pixel(b.left + x, b.top + y)))
                ++differing;
    return differing;
}

// CLR_INVALID has 255 in each channel, so a pixel read outside the canvas compares like white.
bool ColorNear(COLORREF a, COLORREF b, int tolerance)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string DescribeColor(COLORREF color)
{
    if (color == CLR_INVALID)
        return "CLR_INVALID";
    char text[40];
    snprintf(text, sizeof text, "RGB(%d,%d,%d)", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

bool CaptureWindow(HWND hwnd, DibCanvas& canvas, bool clientOnly)
{
    // On a display the screen holds what the window and its children drew;
    // without one the window draws itself (WM_PRINT).
    if (RealInputAvailable() && ::IsWindowVisible(hwnd)) {
        ::UpdateWindow(hwnd);
        // Either way r ends up in screen coordinates, as the copy reads the screen DC; the client
        // rectangle is mapped as its two corner points. Another window lying on top would be
        // copied too.
        RECT r;
        if (clientOnly) {
            ::GetClientRect(hwnd, &r);
            ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
        } else {
            ::GetWindowRect(hwnd, &r);
        }
        HDC screen = ::GetDC(nullptr);
        BOOL copied = ::BitBlt(canvas.Dc(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        ::GdiFlush();
        return copied != FALSE;
    }
    return ::PrintWindow(hwnd, canvas.Dc(), clientOnly ? PW_CLIENTONLY : 0) != FALSE;
}

bool CapturePaintedClient(HWND hwnd, DibCanvas& canvas)
{
    // RDW_UPDATENOW has the window painted before the call returns, so the copy below does not
    // depend on the message loop.
    if (!::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW))
        return false;
    RECT client;
    ::GetClientRect(hwnd, &client);
    HDC dc = ::GetDC(hwnd);
    const BOOL copied = ::BitBlt(canvas.Dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(hwnd, dc);
    ::GdiFlush();
    return copied != FALSE;
}

bool WritePng(const std::wstring& path, int width, int height, const uint32_t* bgra, int stride)
{
    if (!bgra || width <= 0 || height <= 0)
        return false;
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Built before setjmp, so that a jump back from libpng skips no destructor.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    // Set only after the last libpng call in the block, so an error's jump back finds it still
    // false.
    bool ok = false;
    // A libpng error returns here a second time with a nonzero value, which skips the block and
    // goes on to the cleanup.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            // The stride counts bytes, hence the step through a byte pointer; rows may be longer
            // than width * 4.
            const uint32_t* src =
                reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(bgra) + static_cast<size_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                row[x * 3] = (src[x] >> 16) & 0xFF;
                row[x * 3 + 1] = (src[x] >> 8) & 0xFF;
                row[x * 3 + 2] = src[x] & 0xFF;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed even after an error; its result matters
    // because buffered data may fail to be written only then.
    return fclose(file) == 0 && ok;
}

std::wstring OutputPath(const std::wstring& name)
{
    std::wstring folder;
    if (const char* build = getenv("GW_BUILD_DIR")) {
        folder = WinePath(Widen(build)) + L"\\ui-shots";
        ::CreateDirectoryW(folder.c_str(), nullptr);
        folder += L"\\";
    }
    return folder + name + L".png";
}

// The move comes first, as it would with a real mouse. The button-up carries no button flag,
// because the button is no longer down by then.
void PostClick(HWND hwnd, POINT client, bool right)
{
    LPARAM at = MAKELPARAM(client.x, client.y);
    ::PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    ::PostMessageW(hwnd, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
    ::PostMessageW(hwnd, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

void PostKey(HWND hwnd, UINT vk, bool ctrl)
{
    if (ctrl)
        ::PostMessageW(hwnd, WM_KEYDOWN, VK_CONTROL, 1);
    ::PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
    ::PostMessageW(hwnd, WM_KEYUP, vk, 0xC0000001);
    if (ctrl)
        ::PostMessageW(hwnd, WM_KEYUP, VK_CONTROL, 0xC0000001);
}

bool RealInputAvailable()
{
    // The null display driver keeps no cursor: a move does not stick.
    POINT before{};
    ::GetCursorPos(&before);
    // Always differs from the present x, so a pointer that did not move cannot pass for one that
    // did. The old position is restored before the answer.
    POINT target = { before.x == 7 ? 9 : 7, 11 };
    ::SetCursorPos(target.x, target.y);
    POINT after{};
    ::GetCursorPos(&after);
    ::SetCursorPos(before.x, before.y);
    return after.x == target.x && after.y == target.y;
}

void SendMouseInput(DWORD flags, POINT screen)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
        // Absolute coordinates run from 0 to 65535 across the screen, so the last pixel must map
        // to the end: on a width of 1280, x 1279 gives 65535.
        input.mi.dx = ::MulDiv(screen.x, 65535, w - 1);
        input.mi.dy = ::MulDiv(screen.y, 65535, h - 1);
    }
    ::SendInput(1, &input, sizeof(input));
}

void SendMouseClick(POINT screen, bool right)
{
    ::SetCursorPos(screen.x, screen.y);
    // The button events carry no position and land where the pointer is, hence the move before
    // them. Press and release go in one call, so no other input comes between.
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
}

void SendMouseWheel(POINT screen, int notches)
{
    ::SetCursorPos(screen.x, screen.y);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // A negative count survives the cast as its two's complement: -1 notch is sent as -120.
    input.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
    ::SendInput(1, &input, sizeof(INPUT));
}

void SendKeyPress(UINT vk, bool ctrl, bool shift)
{
    std::vector<INPUT> inputs;
    // Events are collected in order, modifiers pressed first and released last in reverse, and
    // sent in one call; Ctrl+Shift with a key makes six.
    auto key = [&](WORD code, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = code;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    };
    if (ctrl) key(VK_CONTROL, false);
    if (shift) key(VK_SHIFT, false);
    key(static_cast<WORD>(vk), false);
    key(static_cast<WORD>(vk), true);
    if (shift) key(VK_SHIFT, true);
    if (ctrl) key(VK_CONTROL, true);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void SendText(const std::wstring& text)
{
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        for (int up = 0; up < 2; ++up) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            // Sends the UTF-16 unit itself rather than a key, so the keyboard layout plays no
            // part. Each unit gets a press and a release: "ab" makes four events.
            in.ki.wScan = c;
            in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(in);
        }
    }
    if (!inputs.empty())
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

namespace {

LPCWSTR PlainClass()
{
    // Registered once, on the first call; registering the same name again would fail.
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        // A system colour used as a class brush is passed as its index plus one, so that index 0
        // is not taken for no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"GwUiTestWindow";
        return ::RegisterClassW(&wc);
    }();
    return atom ? L"GwUiTestWindow" : nullptr;
}

}  // namespace

// The rectangle is the outer window, frame included, in screen coordinates or, for a child, the
// parent's client coordinates. On failure m_hwnd is null.
ScopedWindow::ScopedWindow(const RECT& rect, DWORD style, HWND parent, LPCWSTR title)
{
    m_hwnd = ::CreateWindowExW(0, PlainClass(), title, style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

ScopedWindow::~ScopedWindow()
{
    // The window may already be gone, closed by the test or destroyed with its parent.
    if (m_hwnd && ::IsWindow(m_hwnd))
        ::DestroyWindow(m_hwnd);
}

}  // namespace uitest
