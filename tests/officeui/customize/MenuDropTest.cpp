// Menus while they are customized or torn off: a button dropped into a
// menu without a caption takes the one the chain's first toolbar knows for
// its command (a menu bar: its menu's text), else the command's own string;
// a palette menu comes off as a toolbar laid out in the palette's rows.
#include "MenuFrameFixture.h"
#include "customize_sheet_res.h"

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kNew = 0x8B00, kZap = 0x8B01, kNowhere = 0x8B02;
constexpr UINT kFirstColour = 0x8B10;

class MenuDropTest : public menuframetest::MenuFrameTest {
protected:
    // The popup of the bar's button, opened.
    static CDARAPopupMenuBar* Open(CDARAToolBar& bar, int index)
    {
        auto* button = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar.GetButton(index));
        if (!button)
            return nullptr;
        if (!button->GetPopupMenu())
            button->OnClick(&bar, FALSE);
        return button->GetPopupMenu() ? button->GetPopupMenu()->GetMenuBar() : nullptr;
    }
    // The caption a dropped button without one gets in the menu; "-" when
    // the menu refuses it.
    static CString DroppedCaption(CDARAPopupMenuBar& menu, UINT id)
    {
        std::unique_ptr<CDARAToolbarMenuButton> item(menu.MakeMenuItem(CDARAToolbarButton(id, -1, L"")));
        return item ? item->m_strText : CString(L"-");
    }

};

TEST_F(MenuDropTest, DroppedButtonTakesTheCaptionOfTheChainsFirstToolbar)
{
    CMenu file, edit, more, top;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, kNew, L"&New");
    more.CreatePopupMenu();
    more.AppendMenu(MF_STRING, kNew, L"New &Again");
    file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(more.Detach()), L"&More");
    edit.CreatePopupMenu();
    edit.AppendMenu(MF_STRING, kZap, L"&Zap\tCtrl+Z");
    top.CreateMenu();
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), L"&File");
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(edit.Detach()), L"&Edit");
    CDARAMenuBar menuBar;
    ASSERT_TRUE(menuBar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    menuBar.BuildFromMenu(top.GetSafeHmenu(), TRUE, TRUE);
    menuBar.MoveWindow(CRect(0, 0, 400, 24));
    menuBar.AdjustLocations();

    CDARAPopupMenuBar* fileMenu = Open(menuBar, 0);
    ASSERT_NE(fileMenu, nullptr);
    CDARAPopupMenuBar* moreMenu = Open(*fileMenu, 1);
    ASSERT_NE(moreMenu, nullptr);
    EXPECT_EQ(moreMenu->GetChainToolBar(), &menuBar);
    struct Case {
        UINT id;
        LPCWSTR caption;
    } const cases[] = {
        {kZap, L"&Zap\tCtrl+Z"},     // from another menu of the bar
        {kNew, L"&New"},             // the first place the command stands
        {ID_SHEET_OPEN, L"Open"},    // not in the menu: the command's own string
        {kNowhere, L"-"},            // no caption anywhere: refused
    };
    for (CDARAPopupMenuBar* menu : {fileMenu, moreMenu}) {
        for (const Case& c : cases)
            EXPECT_EQ(DroppedCaption(*menu, c.id), c.caption) << std::hex << c.id;
    }
    // A caption of its own is kept.
    std::unique_ptr<CDARAToolbarMenuButton> named(moreMenu->MakeMenuItem(CDARAToolbarButton(kZap, -1, L"Mine")));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->m_strText, L"Mine");
    CDARAFrameImpl::GetActivePopupMenu()->DestroyWindow();
    uitest::PumpPending();
    menuBar.DestroyWindow();
    DARAGetMenuStateStore().DiscardAll();
}

TEST_F(MenuDropTest, MenuOfAPlainToolbarUsesTheCommandsString)
{
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE830));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kZap, L"&Zap");
    bar.InsertButton(new CDARAToolbarMenuButton(0, menu.GetSafeHmenu(), -1, L"Tools"));
    bar.MoveWindow(CRect(0, 0, 300, 26));
    bar.AdjustLocations();
    CDARAPopupMenuBar* tools = Open(bar, 0);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(DroppedCaption(*tools, ID_SHEET_SAVE), L"Save");
    EXPECT_EQ(DroppedCaption(*tools, kZap), L"-") << "a toolbar knows no menu texts";
    CDARAFrameImpl::GetActivePopupMenu()->DestroyWindow();
    uitest::PumpPending();
    bar.DestroyWindow();
}

// The rows of the bar's buttons (a row ends at a wrapping button).
std::vector<int> Rows(const CDARAToolBar& bar)
{
    std::vector<int> rows(1, 0);
    for (int i = 0; i < bar.GetCount(); ++i) {
        ++rows.back();
        if (bar.GetButton(i)->m_bWrap && i + 1 < bar.GetCount())
            rows.push_back(0);
    }
    return rows;
}

TEST_F(MenuDropTest, TornOffPaletteKeepsItsRows)
{
    constexpr int kColours = 12;
    CMenu palette;
    palette.CreatePopupMenu();
    for (int i = 0; i < kColours; ++i) {
        CDARAToolBar::s_commandImages[kFirstColour + i] = i % 3;
        CString text;
        text.Format(L"Colour %d", i);
        palette.AppendMenu(MF_STRING, kFirstColour + i, text);
    }
    struct Case {
        BOOL palette;
        int rows;
        std::vector<int> expected;
    } const cases[] = {
        {TRUE, 3, {4, 4, 4}},
        {TRUE, 2, {6, 6}},
        {FALSE, 1, {kColours}},  // an ordinary menu comes off as one row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        CDARAToolBar bar;
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE831));
        auto* button = new CDARAToolbarMenuButton(0, palette.GetSafeHmenu(), -1, L"Colours");
        button->SetMenuPaletteMode(c.palette, c.rows);
        bar.InsertButton(button);
        bar.MoveWindow(CRect(0, 0, 300, 26));
        bar.AdjustLocations();
        ASSERT_NE(Open(bar, 0), nullptr);
        std::unique_ptr<CDARAToolBar> torn(button->GetPopupMenu()->CreateTearOffBar(frame, 0xE900, L"Colours"));
        ASSERT_TRUE(torn);
        ASSERT_EQ(torn->GetCount(), kColours);
        EXPECT_GE(torn->GetButton(0)->GetImage(), 0) << "the command's image";
        EXPECT_EQ(Rows(*torn), c.expected);
        // Floating, it wraps to the same rows.
        torn->CalcLayout(LM_HORZ | LM_MRUWIDTH);
        EXPECT_EQ(Rows(*torn), c.expected);
        torn->DestroyWindow();
        button->GetPopupMenu()->DestroyWindow();
        uitest::PumpPending();
        bar.DestroyWindow();
    }
    for (int i = 0; i < kColours; ++i)
        CDARAToolBar::s_commandImages.erase(kFirstColour + i);
}

}  // namespace
