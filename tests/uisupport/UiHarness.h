// Support for user-interface tests: windows made in the test process,
// message pumping with a deadline, input (posted, or real through SendInput
// under Xvfb), drawing into memory over a 32-bit DIB section with pixel
// probes, and PNG files of what a test saw, written under the build tree for
// a person to look at.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace uitest {

// Dispatches queued messages until done() holds or timeoutMs has passed
// (idle waits sleep in MsgWaitForMultipleObjects, not in a busy loop).
// Returns done()'s last answer. The time is scaled as ScaledWait says.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// A wait's time as the harness's waits take it: a wait only ends a test that
// would hang, and on a loaded machine everything takes longer, so it grows
// with the time limits' scale that ctest passes on (1 when run by hand).
DWORD ScaledWait(DWORD timeoutMs);
// As PumpUntil, but asks done() after every message: for a state that a
// stream of messages only passes through (a count on its way up while a busy
// peer keeps the queue full), which a wait that asks only once the queue is
// empty would miss.
bool PumpUntilPassing(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Dispatches what is queued now (sent, posted, paint and timer messages
// that are due), without waiting.
void PumpPending();

// A registry path (under HKEY_CURRENT_USER) or profile name of this
// process's own: the last name with the process id added ("Software\Tests\"
// gives "Software\Tests-1234\"), so that copies of a test program running at
// the same time in one prefix never overwrite or delete each other's state.
std::wstring ProcessKey(const wchar_t* path);

// The clipboard belongs to the window station, which every test program
// shares even on a desktop of its own: a test that puts something on the
// clipboard and reads it back holds the turn for that long, so that copies
// of test programs running at the same time never empty or replace it in
// between. Waits at most timeoutMs (scaled as ScaledWait says) for the turn; a program that ended while
// holding it gives it up.
class ClipboardTurn {
public:
    explicit ClipboardTurn(DWORD timeoutMs = 60000);
    ~ClipboardTurn();
    ClipboardTurn(const ClipboardTurn&) = delete;
    ClipboardTurn& operator=(const ClipboardTurn&) = delete;
    bool Held() const { return m_held; }

private:
    HANDLE m_mutex = nullptr;
    bool m_held = false;
};

// A memory DC over a top-down 32-bit DIB section (BGRA in memory).
class DibCanvas {
public:
    DibCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixel as a COLORREF; CLR_INVALID outside the canvas. Flushes GDI
    // first so that what was drawn is in memory.
    COLORREF Pixel(int x, int y) const;
    uint32_t RawPixel(int x, int y) const;  // 0xAARRGGBB as stored
    const uint32_t* Bits() const { return m_bits; }
    void Fill(COLORREF color);
    // Number of pixels in the rectangle of exactly this colour.
    int CountColor(const RECT& area, COLORREF color) const;
    // Bounding box of the pixels of this colour (empty when none).
    RECT BoundsOfColor(COLORREF color) const;
    // Writes the canvas as a PNG; see OutputPath for where.
    bool SavePng(const std::wstring& name) const;

private:
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    uint32_t* m_bits = nullptr;
};

// Pixels whose inkiness differs between two equally placed areas of the canvas (compared over
// the smaller of the two): text of different characters in a face without their glyphs draws
// the same boxes, so two such texts differ by (almost) nothing.
int DifferingInk(const DibCanvas& canvas, const RECT& a, const RECT& b, const std::function<bool(COLORREF)>& isInk);

// |channel difference| <= tolerance for each of red, green and blue.
bool ColorNear(COLORREF a, COLORREF b, int tolerance = 0);
std::string DescribeColor(COLORREF color);  // "RGB(r,g,b)", for failure messages

// Copies a window and its children into the canvas at its top-left corner:
// from the screen when there is a display and the window shows, else by
// asking the window to draw itself (PrintWindow). The canvas must be at
// least the window's size.
bool CaptureWindow(HWND hwnd, DibCanvas& canvas, bool clientOnly = false);
// Repaints the window now through its own WM_PAINT and copies its client
// area, as painted, into the canvas at its top-left corner.
bool CapturePaintedClient(HWND hwnd, DibCanvas& canvas);

// Writes 32-bit BGRA pixels (top-down rows of `stride` bytes) as an RGB PNG.
bool WritePng(const std::wstring& path, int width, int height, const uint32_t* bgra, int stride);
// Where review images go: <build tree>/ui-shots/<name>.png (the folder is
// made); the test's folder when the build tree is unknown.
std::wstring OutputPath(const std::wstring& name);

// Input posted to a window's queue (no real input devices needed).
void PostClick(HWND hwnd, POINT client, bool right = false);
void PostKey(HWND hwnd, UINT vk, bool ctrl = false);
// Real input through SendInput (needs a display: under Xvfb).
bool RealInputAvailable();
void SendMouseClick(POINT screen, bool right = false);
// One mouse event; with MOUSEEVENTF_ABSOLUTE the point is a screen point.
void SendMouseInput(DWORD flags, POINT screen = POINT());
// The pointer to the point, then the wheel turned by `notches` (positive: away from the user).
void SendMouseWheel(POINT screen, int notches);
void SendKeyPress(UINT vk, bool ctrl = false, bool shift = false);
void SendText(const std::wstring& text);

// A plain top-level or child window with the default procedure, for hosting
// controls and bars in tests; destroyed with the object.
class ScopedWindow {
public:
    ScopedWindow(const RECT& rect, DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, HWND parent = nullptr,
                 LPCWSTR title = L"test");
    ~ScopedWindow();
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;
    HWND Get() const { return m_hwnd; }
    operator HWND() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

// A thread timer's procedure that ends whatever menu loop is still open and
// stops itself: the safety net of tests that open a menu and wait in its loop.
inline void CALLBACK EndMenuOnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

}  // namespace uitest
