// Window lifetime: PostNcDestroy runs exactly once however creation fails
// (objects that delete themselves there must not leak or go twice), tool
// texts that OnToolHitTest hands out as heap copies reach the tip, and
// worker threads that wrapped foreign handles end cleanly.
#include "TestWindows.h"
#include "../../TestEnvironment.h"
#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

enum class Failure { none, badClass, preCreate, ncCreate, create };

int g_postNcDestroys = 0;

// Deletes itself when its window goes, as popups do.
class CSelfDeleting : public CWnd {
public:
    explicit CSelfDeleting(Failure failure) : m_failure(failure) {}
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override
    {
        return m_failure != Failure::preCreate && CWnd::PreCreateWindow(cs);
    }
    BOOL OnNcCreate(LPCREATESTRUCT create)
    {
        return m_failure == Failure::ncCreate ? FALSE : CWnd::OnNcCreate(create);
    }
    int OnCreate(LPCREATESTRUCT create) { return m_failure == Failure::create ? -1 : CWnd::OnCreate(create); }
    void PostNcDestroy() override
    {
        ++g_postNcDestroys;
        delete this;
    }
    Failure m_failure;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSelfDeleting, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
END_MESSAGE_MAP()

struct LifetimeCase {
    const char* name;
    Failure failure;
    bool created;
};

// Names its one tool with a text of its own on the heap.
class CHeapTipWindow : public CWnd {
public:
    INT_PTR OnToolHitTest(CPoint, TOOLINFOW* ti) const override
    {
        if (ti) {
            ti->hwnd = m_hWnd;
            ti->uId = 7;
            ::GetClientRect(m_hWnd, &ti->rect);
            ti->lpszText = _wcsdup(L"Heap tip");
        }
        return 7;
    }
};

}  // namespace

TEST(WndLifetime, PostNcDestroyRunsOnceWhateverEndsTheCreation)
{
    const LifetimeCase cases[] = {
        { "made", Failure::none, true },
        { "unknown class", Failure::badClass, false },
        { "PreCreateWindow refuses", Failure::preCreate, false },
        { "WM_NCCREATE refuses", Failure::ncCreate, false },
        { "WM_CREATE refuses", Failure::create, false },
    };
    for (const auto& c : cases) {
        g_postNcDestroys = 0;
        auto* wnd = new CSelfDeleting(c.failure);
        LPCWSTR className = c.failure == Failure::badClass ? L"GwNoSuchWindowClass" : nullptr;
        BOOL created = wnd->CreateEx(0, className, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        EXPECT_EQ(c.created, created != FALSE) << c.name;
        if (created) {
            EXPECT_EQ(0, g_postNcDestroys) << c.name;
            wnd->DestroyWindow();  // deletes it
        }
        EXPECT_EQ(1, g_postNcDestroys) << c.name;
    }
}

TEST(WndLifetime, HeapToolTextsReachTheTip)
{
    CHeapTipWindow wnd;
    ASSERT_TRUE(wnd.CreateEx(WS_EX_TOPMOST, nullptr, L"tips", WS_POPUP | WS_VISIBLE, 100, 100, 80, 40, nullptr,
                             nullptr));
    wnd.EnableToolTips();
    MSG move{};
    move.hwnd = wnd.m_hWnd;
    move.message = WM_MOUSEMOVE;
    move.pt = { 120, 110 };
    move.lParam = MAKELPARAM(20, 10);
    wnd.FilterToolTipMessage(&move);
    wnd.FilterToolTipMessage(&move);  // the same tool again: not added twice

    // The tip belongs to the window; its one tool carries the text.
    HWND tip = nullptr;
    for (HWND popup = ::GetWindow(::GetDesktopWindow(), GW_CHILD); popup; popup = ::GetWindow(popup, GW_HWNDNEXT)) {
        wchar_t cls[64] = {};
        ::GetClassNameW(popup, cls, 64);
        if (::GetWindow(popup, GW_OWNER) == wnd.m_hWnd && std::wcscmp(cls, TOOLTIPS_CLASSW) == 0)
            tip = popup;
    }
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(1, ::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    wchar_t text[80] = {};
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = wnd.m_hWnd;
    ti.uId = 7;
    ti.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(L"Heap tip", text);
    CWnd::CancelToolTips();
    wnd.DestroyWindow();
}

namespace {

struct WrappedHandles {
    HWND window;
    HMENU menu;
    HBRUSH brush;
    bool wrapped;
};

// Wraps handles that no object of this thread owns, then ends.
DWORD WINAPI WrapOnWorker(LPVOID param)
{
    auto* h = static_cast<WrappedHandles*>(param);
    CWnd* wnd = CWnd::FromHandle(h->window);
    CMenu* menu = CMenu::FromHandle(h->menu);
    CGdiObject* brush = CGdiObject::FromHandle(h->brush);
    CClientDC dc(wnd);
    h->wrapped = wnd && wnd->m_hWnd == h->window && menu && menu->m_hMenu == h->menu && brush &&
                 brush->m_hObject == h->brush && CDC::FromHandle(dc.m_hDC) == &dc;
    return 0;
}

}  // namespace

// Temporary wrappers made on a worker thread go with the thread, and the
// thread's end frees them safely (a map of them freed at the wrong moment
// of the thread's end corrupted the heap).
TEST(WndLifetime, WorkerThreadsThatWrapForeignHandlesEndCleanly)
{
    HWND window = GwTestWindow(nullptr);
    HMENU menu = ::CreatePopupMenu();
    HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
    WrappedHandles handles{ window, menu, brush, false };
    for (int round = 0; round < 3; ++round) {
        handles.wrapped = false;
        HANDLE thread = ::CreateThread(nullptr, 0, &WrapOnWorker, &handles, 0, nullptr);
        ASSERT_NE(nullptr, thread);
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, ScaledWaitMs(10000)));
        ::CloseHandle(thread);
        EXPECT_TRUE(handles.wrapped) << round;
    }
    // The handles were only wrapped: they are still alive.
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_TRUE(::IsMenu(menu));
    EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), ::GetObjectType(brush));
    ::DeleteObject(brush);
    ::DestroyMenu(menu);
    ::DestroyWindow(window);
}
