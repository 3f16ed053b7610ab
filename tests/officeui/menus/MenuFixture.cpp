/*
 * Builds the frame, menus and menu bar that the menu tests run on, and keeps the library's global
 * menu settings from leaking between tests. MakeMenu turns a flat item list into nested Win32
 * menus through the recursive Fill. MenuTest::SetUp saves the animation and shadow settings before
 * it changes them, and TearDown restores them once the frame is gone. MenuBarTest nests inside
 * that: its bar is created after the base SetUp and removed before the base TearDown, because the
 * frame is its parent.
 */
#include "MenuFixture.h"

#include "officeui/toolbars/DARAMenuStateStore.h"
#include "tests/uisupport/UiHarness.h"

namespace menutest {

MenuFrame::MenuFrame()
{
    Create(nullptr, L"menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400));
}

MenuFrame::~MenuFrame()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BEGIN_MESSAGE_MAP(MenuFrame, CDARAFrameWnd)
    ON_COMMAND_RANGE(ID_FIRST, ID_FIRST + 0xFF, OnTestCommand)
END_MESSAGE_MAP()

LRESULT MenuFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Registering the same string gives every caller in the session the same id, so this matches
    // the id the sender registers. The message is only recorded here and still goes on to the base
    // class.
    static const UINT reset = ::RegisterWindowMessageW(L"VIVOVADODE_RESETMENU");
    if (message == reset)
        m_resetMenus.push_back(wParam);
    return CDARAFrameWnd::WindowProc(message, wParam, lParam);
}

void MenuFrame::OnTestCommand(UINT id)
{
    m_commands.push_back(id);
}

namespace {

// Returns where the caller has to go on: one past the kEnd that closes this level, or end when the
// list runs out. For File, New, Open, kEnd, Edit the inner call starts at New and returns Edit.
const Item* Fill(HMENU menu, const Item* item, const Item* end)
{
    while (item != end) {
        if (item->id == kEnd)
            return item + 1;
        if (item->id == 0) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            ++item;
        } else if (item->id == kSub) {
            HMENU sub = ::CreatePopupMenu();
            // Text and flags are read now because the recursive call moves item past the whole
            // sub-menu before the popup is appended.
            const wchar_t* text = item->text;
            const UINT flags = item->flags;
            item = Fill(sub, item + 1, end);
            ::AppendMenuW(menu, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(sub), text);
        } else {
            ::AppendMenuW(menu, MF_STRING | item->flags, item->id, item->text);
            ++item;
        }
    }
    return end;
}

}  // namespace

HMENU MakeMenu(std::initializer_list<Item> items, BOOL popup)
{
    HMENU menu = popup ? ::CreatePopupMenu() : ::CreateMenu();
    Fill(menu, items.begin(), items.end());
    return menu;
}

CDARAToolbarMenuButton* AddMenuButton(CDARAToolBar& bar, HMENU menu, LPCTSTR text, UINT tearOffId)
{
    auto* button = new CDARAToolbarMenuButton(0, menu, -1, text);
    ::DestroyMenu(menu);
    if (tearOffId)
        button->SetTearOffId(tearOffId);
    bar.InsertButton(button);
    bar.AdjustLocations();
    return button;
}

void MenuTest::SetUp()
{
    savedAnimation = CDARAPopupMenu::GetAnimationType();
    savedShadows = CDARAMenuBar::IsMenuShadows();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    CDARAMenuBar::EnableMenuShadows(FALSE);
    CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 800, 600);
    CDARAPopupMenuBar::ResetSubMenuDelay();
    frame = new MenuFrame;
    ASSERT_TRUE(frame->GetSafeHwnd());
}

void MenuTest::TearDown()
{
    // An open popup is closed while its frame still exists.
    if (CWnd* popup = CDARAFrameImpl::GetActivePopupMenu())
        popup->DestroyWindow();
    delete frame;
    frame = nullptr;
    // Messages left over from destroying the windows are handled before the settings change back.
    uitest::PumpPending();
    CDARAPopupMenu::SetAnimationType(savedAnimation);
    CDARAMenuBar::EnableMenuShadows(savedShadows);
    CDARAPopupMenu::s_rectWorkAreaOverride.SetRectEmpty();
    CDARAFrameImpl::SetActivePopupMenu(nullptr);
}

void MenuTest::Key(UINT vk)
{
    HWND focus = ::GetFocus();
    // Without a focused window in this thread the key goes to the frame.
    MSG msg{focus ? focus : frame->GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
    if (!CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &msg))
        ::DispatchMessageW(&msg);
    uitest::PumpPending();
}

CDARAPopupMenu* MenuTest::Open(HMENU menu, int x, int y)
{
    auto* popup = new CDARAPopupMenu;
    if (!popup->Create(frame, x, y, menu, FALSE, TRUE))
        return nullptr;
    return popup;
}

CDARAPopupMenu* MenuTest::Deepest(CDARAPopupMenu* popup)
{
    // A null popup comes back as null. The walk stops at the first level with no dropped-down
    // button, or whose button has no popup yet.
    while (popup) {
        CDARAToolbarMenuButton* open = popup->GetMenuBar()->GetDroppedDownMenu();
        if (!open || !open->GetPopupMenu())
            break;
        popup = open->GetPopupMenu();
    }
    return popup;
}

void MenuBarTest::SetUp()
{
    MenuTest::SetUp();
    bar = new CDARAMenuBar;
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    bar->SetOwner(frame);
    bar->SetWindowPos(nullptr, 0, 0, 500, 24, SWP_NOZORDER);
    main = MakeMenu({{L"&File", kSub},
                     {L"&New", ID_FIRST},
                     {L"&Open", ID_FIRST + 1},
                     {nullptr, kEnd},
                     {nullptr, 0},
                     {L"&Edit", kSub},
                     {L"&Copy", ID_FIRST + 2},
                     {nullptr, kEnd},
                     {L"&Help", ID_FIRST + 3}},
                    FALSE);
    bar->BuildFromMenu(main, TRUE, TRUE);
    bar->AdjustLocations();
}

void MenuBarTest::TearDown()
{
    DARAGetMenuStateStore().DiscardAll();
    bar->DestroyWindow();
    delete bar;
    ::DestroyMenu(main);
    MenuTest::TearDown();
}

}  // namespace menutest
