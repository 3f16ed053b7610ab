// What the menu tests share: a library frame that records the commands it
// receives, menus made from a short description, and a fixed work area.
#pragma once

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <gtest/gtest.h>

#include <vector>

namespace menutest {
using ::testing::Test;

constexpr UINT ID_FIRST = 0x8100;

// A frame that handles (and records) the commands ID_FIRST..ID_FIRST + 0xFF.
class MenuFrame : public CDARAFrameWnd {
public:
    MenuFrame();
    ~MenuFrame() override;
    std::vector<UINT> m_commands;
    // The wParam of each "VIVOVADODE_RESETMENU" the frame received.
    std::vector<WPARAM> m_resetMenus;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {}
    void OnTestCommand(UINT id);
    DECLARE_MESSAGE_MAP()
};

// Items of a menu description: text (with "&"), command id (0 separator,
// -1 sub-menu built from the next items up to the matching End).
struct Item {
    const wchar_t* text;
    UINT id;
    UINT flags = 0;
};
constexpr UINT kSub = static_cast<UINT>(-1);
constexpr UINT kEnd = static_cast<UINT>(-3);
HMENU MakeMenu(std::initializer_list<Item> items, BOOL popup = TRUE);
// A menu button made from the menu (which it destroys), laid out at the end
// of the bar; with a tear-off id when one is given.
CDARAToolbarMenuButton* AddMenuButton(CDARAToolBar& bar, HMENU menu, LPCTSTR text, UINT tearOffId = 0);

// Fixed settings for one test: no animation, no shadows, a 800 x 600 work
// area at the origin; everything is put back afterwards.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The key as the message loop delivers it: pre-translation from the
    // focused window up to the frame, then the window itself.
    void Key(UINT vk);
    // Opens a popup of the menu at the screen point (the popup owns the menu).
    CDARAPopupMenu* Open(HMENU menu, int x, int y);
    // The deepest popup of the chain that starts at the popup.
    static CDARAPopupMenu* Deepest(CDARAPopupMenu* popup);

    MenuFrame* frame = nullptr;
    int savedAnimation = 0;
    BOOL savedShadows = TRUE;
};

// A 500 x 24 menu bar in the frame showing File (New, Open), a separator,
// Edit (Copy) and the Help command.
class MenuBarTest : public MenuTest {
protected:
    void SetUp() override;
    void TearDown() override;
    CDARAToolbarMenuButton* Menu(int index) { return DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(index)); }

    CDARAMenuBar* bar = nullptr;
    HMENU main = nullptr;
};

}  // namespace menutest
