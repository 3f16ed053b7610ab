// Popup bars: the menu layout, personalized menus with their expand button,
// the default item, and context menus run by TrackPopupMenu.
#include "FixedBar.h"
#include "MenuLoopDriver.h"
#include "UiHarness.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/SoundPlayer.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/Edit.h"
#include "cmdbars/common/Hooks.h"
#include "cmdbars/common/ImageManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class CSizedItem : public CTKPControlButton {
public:
    explicit CSizedItem(CSize size) : m_size(size) {}
    CSize GetSize(CDC*) override { return m_size; }
    CSize m_size;
};

// A popup bar of a frame's collection in the classic theme, filled with
// items of fixed sizes and ids 200, 201, ...
struct PopupHost {
    explicit PopupHost(const std::vector<CSize>& sizes)
    {
        UseClassicTheme(host.bars);
        popup = CTKPPopupBar::CreatePopupBar(host.bars);
        int id = 200;
        for (CSize size : sizes)
            popup->GetControls()->AddControl(new CSizedItem(size), id++, L"", -1, FALSE);
    }
    ~PopupHost()
    {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
        popup->InternalRelease();
    }
    CTKPControl* At(int i) const { return popup->GetControls()->GetAt(i); }

    CBarsHost host;
    CTKPPopupBar* popup;
};

TEST(PopupBar, MenuLayoutIsOneColumnOfEqualWidth)
{
    PopupHost p({{60, 18}, {90, 20}, {40, 18}});
    p.At(2)->BeginGroup = TRUE;
    CRect borders = p.host.bars->GetPaintManager()->GetBarBorders(p.popup);
    CClientDC dc(nullptr);
    const int separator = p.host.bars->GetPaintManager()->DrawSeparator(&dc, p.popup, nullptr, FALSE).cy;
    CSize size = p.popup->CalcDynamicLayout(-1, 0);
    EXPECT_EQ(size.cx, borders.left + 90 + borders.right);
    EXPECT_EQ(size.cy, borders.top + 18 + 20 + separator + 18 + borders.bottom);
    EXPECT_EQ(p.At(0)->GetRect(), CRect(borders.left, borders.top, borders.left + 90, borders.top + 18));
    EXPECT_EQ(p.At(1)->GetRect().top, borders.top + 18);
    EXPECT_EQ(p.At(2)->GetRect().top, borders.top + 38 + separator);
    EXPECT_EQ(p.At(2)->GetRect().Width(), 90);
}

TEST(PopupBar, EmptyMenuAndOverwideItems)
{
    PopupHost empty({});
    CRect borders = empty.host.bars->GetPaintManager()->GetBarBorders(empty.popup);
    EXPECT_EQ(empty.popup->CalcDynamicLayout(-1, 0), CSize(22, 22 + borders.bottom));

    // An item wider than a third of the work area's right edge is cut.
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    PopupHost wide({{5000, 20}});
    wide.popup->CalcDynamicLayout(-1, 0);
    EXPECT_EQ(wide.At(0)->GetRect().Width(), static_cast<int>(work.right * 0.3333333333333333));
}

struct Personalized : PopupHost {
    Personalized() : PopupHost({{60, 18}, {60, 18}, {60, 18}})
    {
        host.bars->options->alwaysShowFullMenus = FALSE;
    }
};

TEST(PopupBar, RarelyUsedCommandsHideBehindTheExpandButton)
{
    Personalized p;
    p.host.bars->HideCommand(201);
    p.popup->CalcDynamicLayout(-1, 0);
    EXPECT_TRUE(p.popup->HasHidden());
    EXPECT_EQ(p.At(1)->HideFlags, static_cast<DWORD>(TKPHIDE_MRU));
    CTKPControl* expand = p.popup->GetControls()->FindControl(TKP_ID_EXPAND_MENU);
    ASSERT_NE(expand, nullptr);
    EXPECT_TRUE(expand->m_bTemporary);
    EXPECT_EQ(expand->HideFlags, 0u);
    EXPECT_GE(expand->GetRect().top, p.At(2)->GetRect().bottom);
    EXPECT_EQ(expand->GetRect().Width(), 60);

    // Expanded, every command shows and the button goes.
    p.popup->m_bExpanded = TRUE;
    p.popup->CalcDynamicLayout(-1, 0);
    EXPECT_FALSE(p.popup->HasHidden());
    EXPECT_EQ(p.At(1)->HideFlags, 0u);
    EXPECT_NE(expand->HideFlags, 0u);

    // A used command shows again.
    p.popup->m_bExpanded = FALSE;
    p.host.bars->SetCommandUsed(201);
    p.popup->CalcDynamicLayout(-1, 0);
    EXPECT_FALSE(p.popup->HasHidden());
}

TEST(PopupBar, NothingHidesWithoutACommandInUseOrWithFullMenus)
{
    Personalized p;
    for (int id : {200, 201, 202})
        p.host.bars->HideCommand(static_cast<UINT>(id));
    p.popup->CalcDynamicLayout(-1, 0);
    EXPECT_FALSE(p.popup->HasHidden());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.At(i)->HideFlags, 0u);
    EXPECT_EQ(p.popup->GetControls()->FindControl(TKP_ID_EXPAND_MENU), nullptr);

    Personalized full;
    full.host.bars->options->alwaysShowFullMenus = TRUE;
    full.host.bars->HideCommand(201);
    full.popup->CalcDynamicLayout(-1, 0);
    EXPECT_FALSE(full.popup->HasHidden());
    EXPECT_EQ(full.At(1)->HideFlags, 0u);
}

TEST(PopupBar, DownOnTheLastUsedItemExpands)
{
    Personalized p;
    p.host.bars->HideCommand(202);
    p.host.frame.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(p.popup->PopupAt(100, 100));
    ASSERT_TRUE(p.popup->HasHidden());
    p.popup->SetSelected(1, TRUE);
    CRect before;
    p.popup->GetWindowRect(&before);
    p.host.bars->GetPaintManager()->m_nAnimationSteps = 0;  // no frames to wait for
    // Tab moves on as it does everywhere: back to the first item.
    EXPECT_EQ(p.popup->OnHookKeyDown(VK_TAB, 0), TKPHOOK_HANDLED);
    EXPECT_FALSE(p.popup->IsExpanded());
    EXPECT_EQ(p.popup->GetSelected(), 0);
    p.popup->SetSelected(1, TRUE);
    // Down on the last used item shows the rest.
    EXPECT_EQ(p.popup->OnHookKeyDown(VK_DOWN, 0), TKPHOOK_HANDLED);
    EXPECT_TRUE(p.popup->IsExpanded());
    EXPECT_EQ(p.At(2)->HideFlags, 0u);
    EXPECT_EQ(p.popup->GetSelected(), 2);
    CRect after;
    p.popup->GetWindowRect(&after);
    EXPECT_GT(after.Height(), before.Height());
    // Its frame keeps the active look while it shows.
    EXPECT_EQ(p.popup->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE, 0), 1);
    // The expansion holds for the rest of this menu session.
    EXPECT_TRUE(CTKPMouseTracker::Get()->m_bPopupExpanded);
}

TEST(PopupBar, TallerThanTheWorkAreaItScrolls)
{
    PopupHost p(std::vector<CSize>(200, CSize(60, 20)));  // 4000 pixels of items
    p.host.frame.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(p.popup->PopupAt(100, 10));
    CRect window;
    p.popup->GetWindowRect(&window);
    const CRect work = CTKPDrawUtil::GetWorkAreaAtPoint(CPoint(100, 10));
    EXPECT_LE(window.bottom, work.bottom);
    EXPECT_TRUE(p.popup->m_bScrolling);
    EXPECT_TRUE(p.popup->m_scrollUp.rect.IsRectEmpty());
    EXPECT_FALSE(p.popup->m_scrollDown.rect.IsRectEmpty());
    EXPECT_EQ(p.At(0)->HideFlags, 0u);
    EXPECT_EQ(p.At(199)->HideFlags, static_cast<DWORD>(TKPHIDE_SCROLL));
    // The keyboard reaches a scrolled-out item and brings it into view.
    p.popup->OnKeyNavigate(TKPNAV_LAST);
    EXPECT_EQ(p.popup->GetSelected(), 199);
    EXPECT_EQ(p.At(199)->HideFlags, 0u);
    EXPECT_FALSE(p.popup->m_scrollUp.rect.IsRectEmpty());
    EXPECT_TRUE(p.popup->m_scrollDown.rect.IsRectEmpty());
    CRect client;
    p.popup->GetClientRect(&client);
    EXPECT_LE(p.At(199)->GetRect().bottom, client.bottom);
    EXPECT_GE(p.At(199)->GetRect().top, p.popup->m_scrollUp.rect.bottom);
    p.popup->OnKeyNavigate(TKPNAV_FIRST);
    EXPECT_EQ(p.At(0)->HideFlags, 0u);
    EXPECT_EQ(p.At(0)->GetRect().top, p.At(1)->GetRect().top - 20);
}

// The windows of controls (edit fields) live in the popup's window; when that
// window goes they are left to the site, hidden. A submenu asked to open
// while its menu has no window makes its window, lays out its field, and
// destroys the window again.
TEST(PopupBar, DestroyingTheWindowKeepsTheWindowsOfItsControls)
{
    PopupHost p({{60, 18}});
    CTKPControl* more = p.popup->GetControls()->Add(TKPCONTROL_POPUP, 0);
    more->SetCaption(L"&More");
    auto* submenu = DYNAMIC_DOWNCAST(CTKPPopupBar, more->GetCommandBar());
    ASSERT_NE(submenu, nullptr);
    auto* edit = DYNAMIC_DOWNCAST(CTKPControlEdit, submenu->GetControls()->Add(TKPCONTROL_EDIT, 211));
    ASSERT_NE(edit, nullptr);
    p.host.frame.ShowWindow(SW_SHOWNA);
    ASSERT_FALSE(p.popup->GetSafeHwnd());
    EXPECT_FALSE(submenu->Popup(DYNAMIC_DOWNCAST(CTKPControlPopup, more), FALSE));
    EXPECT_FALSE(submenu->GetSafeHwnd());
    ASSERT_NE(edit->GetEditCtrl(), nullptr);
    const HWND field = edit->GetEditCtrl()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(field));
    ASSERT_NE(submenu->GetSite(), nullptr);
    EXPECT_EQ(::GetParent(field), submenu->GetSite()->GetSafeHwnd());
    EXPECT_FALSE(::IsWindowVisible(field));
}

// A scrolling menu keeps the scroll buttons' 16 pixels free at both ends:
// an item that would reach into them is scrolled out and the button shows.
TEST(PopupBar, ScrolledItemsLeaveTheScrollButtonsRoom)
{
    const struct {
        const char* name;
        int count;
        BOOL fromTop;  // lay out from the first shown item down, else from the last up
    } cases[] = {{"from the top", 5, TRUE}, {"from the bottom", 3, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopupHost p(std::vector<CSize>(c.count, CSize(60, 20)));
        p.host.frame.ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(p.popup->PopupAt(100, 100));
        const CRect borders = p.host.bars->GetPaintManager()->GetBarBorders(p.popup);
        // Room for three items, and for the top button when it shows.
        const int height = borders.top + (c.fromTop ? 16 : 0) + 3 * 20 + borders.bottom;
        p.popup->SetWindowPos(nullptr, 0, 0, 80, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        p.popup->GetClientRect(&client);
        ASSERT_EQ(client.Height(), height);
        p.popup->m_bScrolling = TRUE;
        const int target = c.fromTop ? 2 : c.count - 1;
        p.At(target)->HideFlags = TKPHIDE_SCROLL;
        p.popup->m_nLastVisible = c.fromTop ? c.count : c.count - 1;
        p.popup->SetSelected(target, TRUE);  // scrolls the item into view
        const int limit = height - borders.bottom;
        if (c.fromTop) {
            // Items 2 and 3 show below the top button; item 4 would end on the bottom border.
            EXPECT_EQ(p.popup->m_nFirstVisible, 2);
            EXPECT_EQ(p.popup->m_scrollUp.rect, CRect(borders.left, borders.top, 80 - borders.right, borders.top + 16));
            EXPECT_EQ(p.At(2)->GetRect().top, borders.top + 16);
            EXPECT_EQ(p.At(3)->HideFlags, 0u);
            EXPECT_EQ(p.At(4)->HideFlags, static_cast<DWORD>(TKPHIDE_SCROLL));
            EXPECT_EQ(p.popup->m_nLastVisible, 4);
            EXPECT_EQ(p.popup->m_scrollDown.rect, CRect(borders.left, limit - 16, 80 - borders.right, limit));
        } else {
            // Items 2 and 1 show above the bottom border; item 0 would start on the top border.
            EXPECT_EQ(p.popup->m_nLastVisible, 3);
            EXPECT_TRUE(p.popup->m_scrollDown.rect.IsRectEmpty());
            EXPECT_EQ(p.At(2)->GetRect().bottom, limit);
            EXPECT_EQ(p.At(1)->HideFlags, 0u);
            EXPECT_EQ(p.At(0)->HideFlags, static_cast<DWORD>(TKPHIDE_SCROLL));
            EXPECT_EQ(p.popup->m_nFirstVisible, 1);
            EXPECT_EQ(p.popup->m_scrollUp.rect, CRect(borders.left, borders.top, 80 - borders.right, borders.top + 16));
        }
    }
}

TEST(PopupBar, SubmenusOpenAndCloseAfterTheMenuDelay)
{
    PopupHost p({{60, 18}});
    CTKPControl* more = p.popup->GetControls()->Add(TKPCONTROL_POPUP, 0);
    more->SetCaption(L"&More");
    more->GetCommandBar()->GetControls()->Add(TKPCONTROL_BUTTON, 210);
    p.host.frame.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(p.popup->PopupAt(100, 100));
    auto* submenu = DYNAMIC_DOWNCAST(CTKPPopupBar, more->GetCommandBar());

    // The mouse rests on the submenu's item: it opens when the delay ends.
    p.popup->SetSelected(1, FALSE);
    EXPECT_FALSE(submenu->GetSafeHwnd());
    p.popup->SendMessage(WM_TIMER, TKPTIMER_MENUDELAY, 0);
    ASSERT_TRUE(submenu->GetSafeHwnd());
    EXPECT_EQ(p.popup->GetPopuped(), 1);
    EXPECT_EQ(submenu->GetParentCommandBar(), p.popup);
    // It opens beside its item.
    CRect item = more->GetRect(), window;
    p.popup->ClientToScreen(&item);
    submenu->GetWindowRect(&window);
    EXPECT_TRUE(window.left >= item.right - 4 || window.right <= item.left + 4);

    // On to a plain item: the submenu closes when the delay ends.
    p.popup->SetSelected(0, FALSE);
    EXPECT_TRUE(submenu->GetSafeHwnd());
    p.popup->SendMessage(WM_TIMER, TKPTIMER_MENUDELAY, 0);
    EXPECT_FALSE(submenu->GetSafeHwnd());
    EXPECT_EQ(p.popup->GetPopuped(), -1);
    EXPECT_TRUE(p.popup->IsTracking());

    // Escape in the submenu closes it alone.
    p.popup->SetSelected(1, TRUE);
    p.popup->OnKeyNavigate(TKPNAV_EXPAND);
    ASSERT_TRUE(submenu->GetSafeHwnd());
    submenu->OnKeyNavigate(TKPNAV_ESCAPE);
    EXPECT_FALSE(submenu->GetSafeHwnd());
    EXPECT_TRUE(p.popup->GetSafeHwnd());
    EXPECT_EQ(p.popup->m_nTrackingMode, 1);
}

TEST(PopupBar, DefaultItemByPositionOrId)
{
    PopupHost p({{60, 18}, {60, 18}, {60, 18}});
    EXPECT_EQ(p.popup->GetDefaultItem(TRUE), -1);
    p.At(2)->DefaultItem = TRUE;
    EXPECT_EQ(p.popup->GetDefaultItem(TRUE), 2);
    EXPECT_EQ(p.popup->GetDefaultItem(FALSE), 202);
    p.At(2)->HideFlags = TKPHIDE_GENERIC;
    EXPECT_EQ(p.popup->GetDefaultItem(TRUE), -1);
}

TEST(PopupBar, TrackPopupMenuAnswersTheChosenCommand)
{
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        UINT flags;
        UINT result;
    };
    const Case cases[] = {
        // No update handler answers for these commands: TPM_NONOTIFY keeps
        // them enabled.
        {"second item chosen", {VK_DOWN, VK_DOWN, VK_RETURN}, TPM_RETURNCMD | TPM_NONOTIFY, 201},
        {"escape chooses nothing", {VK_DOWN, VK_ESCAPE}, TPM_RETURNCMD | TPM_NONOTIFY, 0},
        {"without the flag the answer is success", {VK_DOWN, VK_RETURN}, TPM_NONOTIFY, 1},
    };
    for (const Case& c : cases) {
        PopupHost p({{60, 18}, {60, 18}});
        LoopDriver driver(c.keys);
        UINT result = CTKPCommandBars::TrackPopupMenu(p.popup, c.flags, 50, 50, &p.host.frame);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_FALSE(p.popup->GetSafeHwnd()) << c.name;
        EXPECT_EQ(p.popup->m_pReturnCmd, nullptr) << c.name;
    }
}

TEST(PopupBar, TrackPopupMenuOfAWindowsMenuSendsTheCommandToItsOwner)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 301, L"&One");
    menu.AppendMenu(MF_STRING, 302, L"&Two");
    CCommandSite owner;
    LoopDriver driver({'T'});
    EXPECT_EQ(CTKPCommandBars::TrackPopupMenu(&menu, TPM_NONOTIFY, 40, 40, &owner, nullptr, &owner, nullptr), 1u);
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0], 302u);
    EXPECT_EQ(CTKPCommandBars::TrackPopupMenu(static_cast<CMenu*>(nullptr), 0, 0, 0, nullptr, nullptr, nullptr,
                                              nullptr),
              0u);
}

// A sound that takes its time: it tells when it starts and plays until let
// go.
struct SlowSound {
    static HANDLE& Started()
    {
        static HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        return event;
    }
    static HANDLE& Release()
    {
        static HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        return event;
    }
    static void Play(int)
    {
        ::SetEvent(Started());
        ::WaitForSingleObject(Release(), uitest::ScaledWait(10000));
    }
};

TEST(PopupBar, MenuSoundsNeverHoldTheMenus)
{
    ::ResetEvent(SlowSound::Started());
    ::ResetEvent(SlowSound::Release());
    auto previous = CTKPSoundPlayer::SetPlayFunction(&SlowSound::Play);
    {
        PopupHost p({{60, 18}, {60, 18}});
        p.host.frame.ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(p.popup->PopupAt(100, 100));  // asks for "MenuPopup"
        ASSERT_EQ(::WaitForSingleObject(SlowSound::Started(), uitest::ScaledWait(5000)), WAIT_OBJECT_0);
        // While that sound still plays the menus go on: closed, opened again,
        // a command run.
        CTKPMouseTracker::Get()->CloseAllTracking();
        ASSERT_TRUE(p.popup->PopupAt(120, 120));
        p.popup->GetControls()->GetAt(0)->OnExecute();
        EXPECT_FALSE(p.popup->GetSafeHwnd());
        EXPECT_EQ(::WaitForSingleObject(SlowSound::Release(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        ::SetEvent(SlowSound::Release());
    }
    CTKPSoundPlayer::SetPlayFunction(previous);
}

// Drags the tear-off strip of an open popup: the moves (client points of
// the popup) and the release go into the drag's own loop.
void DragTearOff(CTKPPopupBar* popup, const std::vector<CPoint>& moves)
{
    const HWND hwnd = popup->GetSafeHwnd();
    for (CPoint move : moves)
        ::PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(move.x, move.y));
    ::PostMessageW(hwnd, WM_LBUTTONUP, 0, 0);
    CPoint strip = popup->m_rcTearOff.CenterPoint();
    popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(strip.x, strip.y));
}

TEST(PopupBar, TearingOffMakesAFloatingToolbarOnce)
{
    PopupHost p({{60, 18}, {60, 18}});
    p.host.frame.ShowWindow(SW_SHOWNA);
    p.popup->TearOffPopup = TRUE;
    p.popup->TearOffCaption = L"Tools";
    p.popup->TearOffId = 0xE810;
    ASSERT_TRUE(p.popup->PopupAt(100, 100));
    ASSERT_FALSE(p.popup->m_rcTearOff.IsRectEmpty());
    EXPECT_LE(p.popup->m_rcTearOff.bottom, p.At(0)->GetRect().top);  // the strip above the items
    const int bars = p.host.bars->GetCount();

    // Dropped back on the strip: nothing is torn off and the menu stays.
    DragTearOff(p.popup, {{30, 300}, {30, 2}});
    EXPECT_TRUE(p.popup->GetSafeHwnd() && p.popup->IsWindowVisible());
    EXPECT_EQ(p.host.bars->GetCount(), bars);

    // Dropped away from it: a floating toolbar with the menu's commands.
    DragTearOff(p.popup, {{30, 300}});
    EXPECT_FALSE(p.popup->GetSafeHwnd());  // the menus closed
    ASSERT_EQ(p.host.bars->GetCount(), bars + 1);
    CTKPToolBar* torn = p.host.bars->FindBar(0xE810);
    ASSERT_NE(torn, nullptr);
    EXPECT_TRUE(torn->TearOff);
    EXPECT_EQ(torn->GetPosition(), TKPBAR_FLOATING);
    EXPECT_EQ(torn->Title, CString(L"Tools"));
    // The menu's two commands (beside the toolbar's own temporary buttons).
    std::vector<int> commands;
    for (int i = 0; i < torn->GetControls()->GetCount(); ++i)
        if (!torn->GetControls()->GetAt(i)->m_bTemporary)
            commands.push_back(torn->GetControls()->GetAt(i)->GetID());
    EXPECT_EQ(commands, (std::vector<int>{200, 201}));

    // The same tear-off again shows that toolbar; none is added.
    torn->SetVisible(FALSE);
    ASSERT_TRUE(p.popup->PopupAt(100, 100));
    DragTearOff(p.popup, {{30, 300}});
    EXPECT_EQ(p.host.bars->GetCount(), bars + 1);
}

// A menu closed while the pointer was on its tear-off strip opens again with
// the strip drawn plain.
TEST(PopupBar, TheTearOffStripIsNotHotWhenTheMenuOpensAgain)
{
    PopupHost p({{60, 18}, {60, 18}});
    p.host.frame.ShowWindow(SW_SHOWNA);
    p.popup->TearOffPopup = TRUE;
    ASSERT_TRUE(p.popup->PopupAt(100, 100));
    // The pointer rests on the strip (the strip's timer found it there).
    p.popup->m_bTearOffHot = TRUE;
    p.popup->SetTrackingMode(0);
    ASSERT_TRUE(p.popup->PopupAt(100, 100));
    EXPECT_FALSE(p.popup->m_bTearOffHot);
    p.popup->SetTrackingMode(0);
}

TEST(PopupBar, EditFieldMenusArePopupBarsOnceCommandBarsExist)
{
    PopupHost p({});
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 401, L"&Cut");
    menu.AppendMenu(MF_STRING, 402, L"&Paste");
    LoopDriver driver({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(TrackToolkitPopupMenu(&menu, TPM_RETURNCMD | TPM_NONOTIFY, 30, 30, &p.host.frame, 0), 402u);
}

// What the images of an edit field's menu looked like while it showed: read by a timer inside
// its loop.
struct EditMenuProbe {
    static bool& SawImage()
    {
        static bool saw = false;
        return saw;
    }
    static void CALLBACK Look(HWND, UINT, UINT_PTR id, DWORD)
    {
        CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny();
        if (!tracker || tracker->GetTrackedCount() == 0)
            return;
        auto* bar = dynamic_cast<CTKPCommandBar*>(tracker->GetTrackedBar(0));
        if (!bar || bar->GetControls()->GetCount() == 0)
            return;
        ::KillTimer(nullptr, id);
        SawImage() = bar->GetControls()->GetAt(0)->GetImage(16) != nullptr;
    }
};

TEST(PopupBar, AnEditFieldMenuKeepsItsImagesToItself)
{
    // The images of the menu's toolbar show on its items, yet the process-wide manager, which
    // the program's bars draw with, gets none of them.
    PopupHost p({});
    CTKPImageManager* global = CTKPImageManager::Get();
    for (UINT id : {57600u, 57601u})
        if (CTKPImageIconSet* set = global->GetIconSet(id))
            set->RemoveAll();
    ASSERT_EQ(global->GetImage(57600, 16), nullptr);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 57600, L"&New");
    menu.AppendMenu(MF_STRING, 57601, L"&Open");
    EditMenuProbe::SawImage() = false;
    UINT_PTR look = ::SetTimer(nullptr, 0, 5, &EditMenuProbe::Look);
    {
        LoopDriver driver({0, 0, 0, 0, 0, 0, VK_ESCAPE});
        TrackToolkitPopupMenu(&menu, TPM_RETURNCMD | TPM_NONOTIFY, 30, 30, &p.host.frame, 9016);
    }
    ::KillTimer(nullptr, look);
    EXPECT_TRUE(EditMenuProbe::SawImage()) << "the menu's items show the toolbar's images";
    EXPECT_EQ(global->GetImage(57600, 16), nullptr) << "the process-wide images are untouched";
    EXPECT_EQ(global->GetImage(57601, 16), nullptr);
}

}  // namespace

namespace {

// A popup bar that notes the frame-activation states it is told.
class CActivationPopup : public CTKPPopupBar {
    DECLARE_DYNCREATE(CActivationPopup)
public:
    std::vector<WPARAM> told;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_FLOATSTATUS)
            told.push_back(wParam);
        return CTKPPopupBar::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CActivationPopup, CTKPPopupBar)

// A popup toolbar of the program's own class.
class COwnPopupToolBar : public CTKPPopupToolBar {
    DECLARE_DYNCREATE(COwnPopupToolBar)
};
IMPLEMENT_DYNCREATE(COwnPopupToolBar, CTKPPopupToolBar)

// The command bars make popup bars and popup toolbars of the classes the
// process names.
TEST(PopupBar, TheProcessNamesThePopupClasses)
{
    CBarsHost host;
    CTKPPopupToolBar::s_pPopupToolBarClass = RUNTIME_CLASS(COwnPopupToolBar);
    CTKPPopupToolBar* own = CTKPPopupToolBar::CreatePopupToolBar(host.bars);
    CTKPPopupToolBar::s_pPopupToolBarClass = nullptr;
    CTKPPopupToolBar* plain = CTKPPopupToolBar::CreatePopupToolBar(host.bars);
    EXPECT_TRUE(own->IsKindOf(RUNTIME_CLASS(COwnPopupToolBar)));
    EXPECT_EQ(own->m_pCommandBars, host.bars);
    EXPECT_EQ(own->GetType(), TKPBARTYPE_NORMAL);
    EXPECT_FALSE(plain->IsKindOf(RUNTIME_CLASS(COwnPopupToolBar)));
    own->InternalRelease();
    plain->InternalRelease();
}

// Without command bars a popup lays itself out right to left when its
// images are drawn reverted.
TEST(PopupBar, WithoutCommandBarsTheImagesSayRightToLeft)
{
    BarsApp();
    CTestFrame frame;
    frame.ShowWindow(SW_SHOWNA);
    for (BOOL reverted : {FALSE, TRUE}) {
        CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(nullptr);
        auto* images = new CTKPImageManager;
        images->DrawReverted(reverted);
        popup->SetImageManager(images);
        popup->m_pSite = &frame;
        popup->GetControls()->AddControl(new CSizedItem(CSize(60, 20)), 200, L"", -1, FALSE);
        ASSERT_TRUE(popup->PopupAt(100, 100));
        EXPECT_EQ((popup->GetExStyle() & WS_EX_LAYOUTRTL) != 0, reverted != FALSE) << reverted;
        popup->SetTrackingMode(0, TRUE, FALSE);
        popup->InternalRelease();
    }
}

TEST(PopupBar, FollowsTheActivationOfItsFrame)
{
    // A popup learns as it is made whether its frame is in front; while it
    // shows, the frame deactivated towards it keeps its active caption.
    struct Case {
        const char* name;
        bool frameInFront;
    };
    for (const Case& c : {Case{"frame in front", true}, Case{"another window in front", false}}) {
        SCOPED_TRACE(c.name);
        CTKPPopupBar::s_pPopupBarClass = RUNTIME_CLASS(CActivationPopup);
        PopupHost p({CSize(60, 20)});
        CTKPPopupBar::s_pPopupBarClass = nullptr;
        auto* popup = dynamic_cast<CActivationPopup*>(p.popup);
        ASSERT_NE(popup, nullptr);
        p.host.frame.ShowWindow(SW_SHOW);
        CTestFrame other(WS_OVERLAPPEDWINDOW, CRect(700, 0, 800, 100));
        other.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(c.frameInFront ? p.host.frame.GetSafeHwnd() : other.GetSafeHwnd());
        ASSERT_EQ(::GetForegroundWindow(), c.frameInFront ? p.host.frame.GetSafeHwnd() : other.GetSafeHwnd());
        ASSERT_TRUE(p.popup->PopupAt(100, 100));
        EXPECT_TRUE(p.popup->GetStyle() & MFS_SYNCACTIVE);
        ASSERT_FALSE(popup->told.empty());
        EXPECT_EQ(popup->told.front(), static_cast<WPARAM>(c.frameInFront ? FS_ACTIVATE : FS_DEACTIVATE));
        EXPECT_EQ(p.popup->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE, 0), 1);
        if (c.frameInFront) {
            // Deactivated towards its menu, the frame's caption stays active.
            p.host.frame.SendMessage(WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(p.popup->GetSafeHwnd()));
            EXPECT_TRUE(p.host.frame.m_nFlags & WF_STAYACTIVE);
        }
        other.DestroyWindow();
    }
}

}  // namespace
