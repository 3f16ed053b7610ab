// Popup bars: the menu layout, personalized menus with their expand button,
// the default item, and context menus run by TrackPopupMenu.
#include "FixedBar.h"
#include "MenuLoopDriver.h"
#include "UiHarness.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/Hooks.h"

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
        CTKPColorTable::Get().Refresh();
        auto* theme = new CTKPBarThemeDefault;
        theme->RefreshMetrics();
        host.bars->SetPaintManager(theme);
        theme->InternalRelease();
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
    EXPECT_TRUE(p.popup->OnKeyNavigate(TKPNAV_NEXT));
    EXPECT_TRUE(p.popup->IsExpanded());
    EXPECT_EQ(p.At(2)->HideFlags, 0u);
    EXPECT_EQ(p.popup->GetSelected(), 2);
    CRect after;
    p.popup->GetWindowRect(&after);
    EXPECT_GT(after.Height(), before.Height());
    // The expansion holds for the rest of this menu session.
    EXPECT_TRUE(CTKPMouseTracker::Get()->m_bPopupExpanded);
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
    struct Owner : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_COMMAND)
                commands.push_back(LOWORD(wParam));
            if (message == WM_COMMAND || message == TKPM_EXECUTE)
                return 0;
            return CWnd::WindowProc(message, wParam, lParam);
        }
        std::vector<UINT> commands;
    } owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    LoopDriver driver({'T'});
    EXPECT_EQ(CTKPCommandBars::TrackPopupMenu(&menu, TPM_NONOTIFY, 40, 40, &owner, nullptr, &owner, nullptr), 1u);
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0], 302u);
    owner.DestroyWindow();
    EXPECT_EQ(CTKPCommandBars::TrackPopupMenu(static_cast<CMenu*>(nullptr), 0, 0, 0, nullptr, nullptr, nullptr,
                                              nullptr),
              0u);
}

}  // namespace
