/*
 * Builds the window, panes and input that the docking tests share. SetUp swaps the cursor function
 * the drag code calls for one that returns g_cursor, then makes a frame with an exact client size,
 * so tests can check positions to the pixel. Panes go into bars as they are made, and TearDown
 * destroys the windows before those objects. The registry helpers work under the current user's
 * hive and report failure by an empty or false result.
 */
#include "DockingFixture.h"

#include "officeui/docking/DARADragFrameImpl.h"

namespace docktest {

POINT g_cursor = {0, 0};

namespace {

// Reads g_cursor on each call, so a SetCursor between two messages takes effect without installing
// the function again.
BOOL WINAPI FakeCursor(LPPOINT point)
{
    *point = g_cursor;
    return TRUE;
}

}  // namespace

// Only stores the point: no mouse message is sent and the system pointer stays put, so a test must
// send its own messages.
void SetCursor(int x, int y)
{
    g_cursor.x = x;
    g_cursor.y = y;
}

std::vector<BYTE> ReadSavedLayout(const wchar_t* key)
{
    DWORD size = 0;
    // With a null buffer this call only asks for the size; the second one fetches the bytes.
    if (::RegGetValueW(HKEY_CURRENT_USER, key, L"DockingCBAndSliders", RRF_RT_REG_BINARY, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return {};
    std::vector<BYTE> data(size);
    if (::RegGetValueW(HKEY_CURRENT_USER, key, L"DockingCBAndSliders", RRF_RT_REG_BINARY, nullptr, data.data(),
                       &size) != ERROR_SUCCESS)
        return {};
    // The second call stores the count it really copied in size, so the buffer is cut to that.
    data.resize(size);
    return data;
}

bool WriteSavedLayout(const wchar_t* key, const std::vector<BYTE>& data)
{
    HKEY handle;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG written = ::RegSetValueExW(handle, L"DockingCBAndSliders", 0, REG_BINARY, data.data(),
                                          static_cast<DWORD>(data.size()));
    ::RegCloseKey(handle);
    return written == ERROR_SUCCESS;
}

void DockingFrameTest::SetUp()
{
    CDARADragFrameImpl::s_pfnGetCursorPos = FakeCursor;
    frame = NewFrame();
    // Starts from the wanted client area; the adjusted left and top come out negative, and the
    // offset below puts the outer corner at (50, 50).
    CRect outer(0, 0, kWidth, kHeight);
    ::AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    outer.OffsetRect(50 - outer.left, 50 - outer.top);
    ASSERT_TRUE(frame->Create(nullptr, L"docking", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, outer));
    // Grow the window by whatever the frame's edges took.
    CRect client, window;
    frame->GetClientRect(&client);
    frame->GetWindowRect(&window);
    // Adds the client shortfall to the outer size: a 616 wide window with a 596 wide client
    // becomes 616 + 600 - 596 = 620.
    frame->SetWindowPos(nullptr, 0, 0, window.Width() + kWidth - client.Width(),
                        window.Height() + kHeight - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->GetClientRect(&client);
    ASSERT_EQ(kWidth, client.Width());
    ASSERT_EQ(kHeight, client.Height());
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(Manager()->EnableDocking(CBRS_ALIGN_ANY));
}

void DockingFrameTest::TearDown()
{
    if (frame && frame->GetSafeHwnd())
        frame->DestroyWindow();
    // Cleared so that a second TearDown skips the destroyed window.
    frame = nullptr;
    bars.clear();
    CDARADragFrameImpl::s_pfnGetCursorPos = ::GetCursorPos;
}

CPoint DockingFrameTest::Screen(int x, int y) const
{
    CPoint point(x, y);
    frame->ClientToScreen(&point);
    return point;
}

CRect DockingFrameTest::InFrame(CWnd* wnd) const
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    frame->ScreenToClient(&rect);
    return rect;
}

CDARADockingControlBar* DockingFrameTest::MakePane(UINT id, const CSize& size, DWORD controlBarStyle, LPCWSTR title)
{
    auto* pane = new CDARADockingControlBar;
    if (!pane->Create(title, frame, CRect(0, 0, size.cx, size.cy), TRUE, id,
                      WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, controlBarStyle)) {
        // Not yet in bars, so nothing else would free it.
        delete pane;
        return nullptr;
    }
    pane->EnableDocking(CBRS_ALIGN_ANY);
    // From here bars owns the pane; the returned pointer is good until TearDown.
    bars.emplace_back(pane);
    return pane;
}

void FloatWithOthers(CDARADockingControlBar* pane)
{
    pane->SetBarStyle(pane->GetBarStyle() | CBRS_FLOAT_MULTI);
    pane->m_pMiniFrameRTC = RUNTIME_CLASS(CDARAMultiMiniFrameWnd);
}

CDARADockingControlBar* DockingFrameTest::FloatingGroupPane(UINT id, CSize size, CPoint at, LPCWSTR title)
{
    CDARADockingControlBar* pane = MakePane(id, size, DARA_CBRS_FULL, title);
    if (!pane)
        return nullptr;
    FloatWithOthers(pane);
    pane->ShowWindow(SW_SHOWNOACTIVATE);
    if (!pane->FloatControlBar(CRect(Screen(at.x, at.y), size), DM_UNKNOWN, true))
        return nullptr;
    // The frame grows by its caption and borders: the pane keeps its size.
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
    CRect window, client;
    mini->GetWindowRect(&window);
    mini->GetClientRect(&client);
    // The qualified call bypasses any override of SetWindowPos in the mini frame's class.
    mini->CWnd::SetWindowPos(nullptr, 0, 0, window.Width() + size.cx - client.Width(),
                             window.Height() + size.cy - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return pane;
}

bool CopyKey(const std::wstring& from, const std::wstring& to)
{
    HKEY source = nullptr, target = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, from.c_str(), 0, KEY_READ, &source) != ERROR_SUCCESS)
        return false;
    bool copied = false;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, to.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target,
                          nullptr) == ERROR_SUCCESS) {
        // Merges into the target: values already there under other names stay.
        copied = ::RegCopyTreeW(source, nullptr, target) == ERROR_SUCCESS;
        ::RegCloseKey(target);
    }
    ::RegCloseKey(source);
    return copied;
}

void GrabCaption(CDARAMiniFrameWnd* mini)
{
    CRect caption, window;
    mini->GetCaptionRect(caption);
    mini->GetWindowRect(&window);
    // The caption rectangle is relative to the window's corner, hence the sum: a corner at (100,
    // 80) and a caption centre of (103, 13) give (203, 93).
    const CPoint grab = window.TopLeft() + caption.CenterPoint();
    // Set before the press, so code asking for the cursor and code reading the message see the
    // same point.
    SetCursor(grab.x, grab.y);
    mini->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(grab.x, grab.y));
}

CDARAMultiMiniFrameWnd* DockingFrameTest::FloatingGroupPair(CDARADockingControlBar*& first,
                                                            CDARADockingControlBar*& second)
{
    first = FloatingGroupPane(601, CSize(300, 200), CPoint(50, 50), L"first");
    second = FloatingGroupPane(602, CSize(100, 120), CPoint(400, 250), L"second");
    auto* group = first ? DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, first->GetParentMiniFrame(TRUE)) : nullptr;
    if (!group || !second)
        return nullptr;
    CRect window;
    first->GetWindowRect(&window);
    // DockBar is given no position, so the cursor picks the side: 5 pixels inside the right edge,
    // at half height. A fixture using the real cursor must install a function that reads g_cursor
    // around this call.
    SetCursor(window.right - 5, window.CenterPoint().y);
    return group->DockBar(second) == 0 ? group : nullptr;
}

}  // namespace docktest
