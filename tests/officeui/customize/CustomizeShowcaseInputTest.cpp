// The colour demo's customization under the real mouse (SendInput under
// Xvfb), as a person uses it: the sheet's tabs change its page, a category
// and a command are picked in its lists, a command dragged out of the sheet
// lands on the demo's toolbar, and the caption's close button ends the
// customization. The demo's palette is dropped down the whole time.
#include "CustomizeShowcase.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARACustomizePage.h"
#include "officeui/toolbars/DARAOptionsPage.h"
#include "officeui/toolbars/DARAToolbarsPage.h"

#include "DemoWindow.h"
#include "RealMouse.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using customizedemo::CustomizeShowcase;

// Waits (without pumping: the hand runs beside the program) until the
// condition holds; FALSE after the timeout.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 5000)
{
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(timeoutMs);
    while (!done()) {
        if (::GetTickCount64() >= deadline)
            return false;
        ::Sleep(5);
    }
    return true;
}

bool CursorAt(CPoint at)
{
    POINT now;
    ::GetCursorPos(&now);
    return CPoint(now) == at;
}

// A person's hand on the mouse, on a thread of its own, so that its moves
// and presses go on while the program sits in a loop of its own (a drag's).
// Every move waits until the cursor is there.
class Hand {
public:
    ~Hand()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Presses at `from`, moves in steps to `to` and lets go (a click when
    // both are the same point).
    void Drag(CPoint from, CPoint to, int steps = 8)
    {
        m_done = false;
        m_ok = true;
        m_thread = std::thread([=] {
            auto move = [&](CPoint at) {
                realmouse::Send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at);
                if (!WaitFor([&] { return CursorAt(at); }))
                    m_ok = false;
            };
            move(from);
            realmouse::Send(MOUSEEVENTF_LEFTDOWN);
            if (from != to) {
                for (int i = 1; i <= steps; ++i)
                    move(from + CPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
            }
            realmouse::Send(MOUSEEVENTF_LEFTUP);
            m_done = true;
        });
    }
    void Click(CPoint at) { Drag(at, at); }
    // Pumps the program's messages until the hand is done and the state
    // holds; FALSE when either does not come.
    bool FinishUntil(const std::function<bool()>& state, DWORD timeoutMs = 10000)
    {
        const bool reached = uitest::PumpUntil([&] { return m_done && state(); }, timeoutMs);
        if (m_thread.joinable())
            m_thread.join();
        uitest::PumpPending();
        return reached && m_ok;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_done{true};
    std::atomic<bool> m_ok{true};
};

CPoint ScreenCenter(CWnd& wnd, CRect rect)
{
    wnd.ClientToScreen(&rect);
    return rect.CenterPoint();
}

class CustomizeShowcaseInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::RealInputAvailable())
            GTEST_SKIP() << "no display: real input needs Xvfb";
        DARAGlobals();
        // No quit message when it goes: the next test's input would wait behind it.
        demo = uitest::MakeDemoWindow(::GetModuleHandleW(nullptr), ::DefWindowProcW, L"GwCustomizeShowcase",
                                      L"colour demo", 960, 440, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                      reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        ASSERT_NE(nullptr, demo);
        showcase = std::make_unique<CustomizeShowcase>();
        ASSERT_TRUE(showcase->Build(demo));
        ::SetForegroundWindow(demo);
        uitest::PumpPending();
        sheet = showcase->sheet;
        sheetWnd = sheet->GetSafeHwnd();
    }
    void TearDown() override
    {
        if (demo && ::IsWindow(demo))
            ::DestroyWindow(demo);
        showcase.reset();
        uitest::PumpPending();
    }

    // The screen point of the sheet's close button: where its caption
    // answers HTCLOSE.
    CPoint CloseButton() const
    {
        CRect window;
        ::GetWindowRect(sheetWnd, &window);
        const int y = window.top + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2;
        for (int x = window.right - 2; x > window.CenterPoint().x; --x) {
            const LRESULT hit = ::SendMessageW(sheetWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y));
            if (hit == HTCLOSE) {
                // The middle of the run of HTCLOSE points.
                int left = x;
                while (::SendMessageW(sheetWnd, WM_NCHITTEST, 0, MAKELPARAM(left - 1, y)) == HTCLOSE)
                    --left;
                return CPoint((left + x) / 2, y);
            }
        }
        return CPoint(-1, -1);
    }

    HWND demo = nullptr;
    std::unique_ptr<CustomizeShowcase> showcase;
    CDARAToolbarCustomize* sheet = nullptr;
    HWND sheetWnd = nullptr;
    Hand hand;
};

TEST_F(CustomizeShowcaseInput, ClickingATabShowsItsPage)
{
    CTabCtrl* tabs = sheet->GetTabControl();
    ASSERT_NE(nullptr, tabs);
    struct Case {
        int tab;
        CPropertyPage* page;
    } const cases[] = {{1, sheet->GetToolbarsPage()}, {2, sheet->GetOptionsPage()}, {0, sheet->GetCommandsPage()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        CRect item;
        ASSERT_TRUE(tabs->GetItemRect(c.tab, &item));
        hand.Click(ScreenCenter(*tabs, item));
        EXPECT_TRUE(hand.FinishUntil([&] { return sheet->GetActivePage() == c.page; }))
            << "the sheet shows page " << sheet->GetActiveIndex();
        if (c.page == sheet->GetToolbarsPage()) {
            // The showcase's toolbar is among the frame's bars listed there.
            auto* list = static_cast<CListBox*>(c.page->GetDlgItem(CDARAToolbarsPage::kToolbarList));
            ASSERT_NE(nullptr, list);
            EXPECT_GE(list->FindStringExact(-1, L"Mail"), 0) << "the toolbar is not listed";
        }
        // For a person to look at: the sheet on that page.
        CRect window;
        sheet->GetWindowRect(&window);
        uitest::DibCanvas canvas(window.Width(), window.Height());
        if (uitest::CaptureWindow(sheetWnd, canvas))
            canvas.SavePng(L"customize_showcase_tab" + std::to_wstring(c.tab));
    }
}

TEST_F(CustomizeShowcaseInput, PickingACategoryAndACommandShowsThemInTheLists)
{
    CDARACustomizePage* page = sheet->GetCommandsPage();
    CListBox& categories = page->GetCategoriesList();
    CListBox& commands = page->GetCommandsList();
    const int all = categories.FindStringExact(-1, sheet->GetAllCommandsName());
    ASSERT_GE(all, 0);
    CRect row;
    ASSERT_NE(LB_ERR, categories.GetItemRect(all, &row));
    hand.Click(ScreenCenter(categories, row));
    const auto* allCommands = sheet->GetCategory(sheet->GetAllCommandsName());
    ASSERT_NE(nullptr, allCommands);
    EXPECT_TRUE(hand.FinishUntil([&] {
        return categories.GetCurSel() == all && commands.GetCount() == static_cast<int>(allCommands->GetCount());
    })) << "category " << categories.GetCurSel() << ", " << commands.GetCount() << " commands";

    // A command of that category, picked: its description shows.
    const int newMessage = commands.FindStringExact(-1, L"New Message");
    ASSERT_GE(newMessage, 0);
    ASSERT_NE(LB_ERR, commands.GetItemRect(newMessage, &row));
    hand.Click(ScreenCenter(commands, row));
    EXPECT_TRUE(hand.FinishUntil([&] { return commands.GetCurSel() == newMessage; }));
    EXPECT_STREQ(L"Write a new message", static_cast<LPCWSTR>(page->GetDescription()));
}

TEST_F(CustomizeShowcaseInput, ACommandDraggedOntoTheToolbarAppearsThere)
{
    CDARACustomizePage* page = sheet->GetCommandsPage();
    CListBox& commands = page->GetCommandsList();
    const UINT forward = customizedemo::kFirstMailCommand + 2;
    const int index = commands.FindStringExact(-1, L"Forward");
    ASSERT_GE(index, 0);
    ASSERT_EQ(-1, showcase->tools.CommandToIndex(forward));
    const int before = showcase->tools.GetCount();
    CRect row;
    ASSERT_NE(LB_ERR, commands.GetItemRect(index, &row));
    // Onto the toolbar, right of its buttons.
    CDARAToolbarButton* last = showcase->tools.GetButton(before - 1);
    ASSERT_NE(nullptr, last);
    CRect target = last->m_rect;
    target.OffsetRect(target.Width() + 8, 0);
    hand.Drag(ScreenCenter(commands, row), ScreenCenter(showcase->tools, target), 12);
    EXPECT_TRUE(hand.FinishUntil([&] { return showcase->tools.CommandToIndex(forward) >= 0; }))
        << "the toolbar holds " << showcase->tools.GetCount() << " buttons";
    EXPECT_EQ(before + 1, showcase->tools.GetCount());
    // It is drawn there: its name's dark letters inside its place.
    const int dropped = showcase->tools.CommandToIndex(forward);
    if (CDARAToolbarButton* button = showcase->tools.GetButton(dropped)) {
        showcase->tools.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect client;
        showcase->tools.GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height());
        ASSERT_TRUE(uitest::CaptureWindow(showcase->tools.GetSafeHwnd(), canvas, true));
        canvas.SavePng(L"customize_showcase_dropped");
        int dark = 0;
        const CRect place = button->m_rect & client;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x)
                dark += GetRValue(canvas.Pixel(x, y)) < 80 && GetGValue(canvas.Pixel(x, y)) < 80 &&
                        GetBValue(canvas.Pixel(x, y)) < 80;
        EXPECT_GT(dark, 10) << "the dropped button is not drawn";
    }
    // The sheet's catalogue keeps the command.
    EXPECT_EQ(index, commands.FindStringExact(-1, L"Forward"));
}

TEST_F(CustomizeShowcaseInput, TheCloseButtonEndsTheCustomization)
{
    ASSERT_TRUE(CDARAToolBar::s_bCustomizing);
    const CPoint close = CloseButton();
    ASSERT_NE(CPoint(-1, -1), close) << "no close button on the sheet's caption";
    hand.Click(close);
    EXPECT_TRUE(hand.FinishUntil([&] { return !::IsWindow(sheetWnd); })) << "the sheet is still open";
    EXPECT_FALSE(CDARAToolBar::s_bCustomizing);
    EXPECT_EQ(nullptr, CDARAToolbarCustomize::GetCurrent());
    showcase->sheet = nullptr;
}

}  // namespace
