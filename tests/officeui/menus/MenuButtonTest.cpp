// The menu button's menu: Win32 menus to sub-items and back, archives with
// the palette fields read exactly as they were written, and when a button
// opens no popup.
#include "MenuFixture.h"
#include "ToolbarFixtures.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "tests/officeui/LookRestorer.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

using namespace menutest;

namespace {

struct Snapshot {
    // The command, or kSub for an item that opens a submenu.
    UINT id;
    CString text;
    UINT state;
    // The number of items in the submenu, or -1 for an item without one, so that an empty submenu
    // (0) differs from a plain command.
    int children;
};

// Lists a menu depth first, each submenu's items right after the item that opens it. Together with
// the child counts this fixes the tree, so two equal lists mean equal menus in the fields
// compared. The menu of the next test gives seven entries: New, Open, the separator, Recent (2
// children), One, Two and Exit.
std::vector<Snapshot> Describe(HMENU menu)
{
    std::vector<Snapshot> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // Zeroed, so a separator, which has no string to copy, is listed with an empty text.
        wchar_t text[257] = {};
        ::GetMenuStringW(menu, i, text, 256, MF_BYPOSITION);
        HMENU sub = ::GetSubMenu(menu, i);
        // For an item with a submenu Windows also packs the item count into the high byte of this
        // value. The mask below drops it, along with the check mark, which the button does not
        // carry over.
        const UINT raw = ::GetMenuState(menu, i, MF_BYPOSITION);
        // Greyed or disabled count alike: the button keeps one flag.
        const UINT state = (raw & MF_MENUBREAK) | ((raw & (MF_DISABLED | MF_GRAYED)) ? MF_DISABLED : 0);
        items.push_back({sub ? kSub : ::GetMenuItemID(menu, i), text, state, sub ? ::GetMenuItemCount(sub) : -1});
        if (sub) {
            for (const Snapshot& child : Describe(sub))
                items.push_back(child);
        }
    }
    return items;
}

TEST(MenuButton, RoundTripKeepsTheMenu)
{
    HMENU source = MakeMenu({{L"&New", ID_FIRST},
                             {L"&Open...\tCtrl+O", ID_FIRST + 1, MF_GRAYED},
                             {nullptr, 0},
                             {L"&Recent", kSub},
                             {L"One", ID_FIRST + 2},
                             {L"Two", ID_FIRST + 3, MF_MENUBREAK},
                             {nullptr, kEnd},
                             {L"E&xit", ID_FIRST + 4}});
    ::SetMenuDefaultItem(source, ID_FIRST + 4, FALSE);
    CDARAToolbarMenuButton button(0, source, -1, L"&File");
    // Five at the top level: the separator counts as a sub-item, and One and Two belong to Recent.
    ASSERT_EQ(button.GetCommands().GetCount(), 5);
    HMENU built = button.CreateMenu();
    ASSERT_NE(built, nullptr);
    const auto before = Describe(source);
    const auto after = Describe(built);
    // Fatal on a difference, since the loop indexes both lists by the length of the first.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].id, after[i].id) << i;
        EXPECT_EQ(before[i].text, after[i].text) << i;
        EXPECT_EQ(before[i].state, after[i].state) << i;
        EXPECT_EQ(before[i].children, after[i].children) << i;
    }
    // The default item is not part of a snapshot, so it is compared on its own. The flag makes the
    // search include disabled items.
    EXPECT_EQ(::GetMenuDefaultItem(built, FALSE, GMDI_USEDISABLED), ID_FIRST + 4);
    ::DestroyMenu(built);
    ::DestroyMenu(source);
}

TEST(MenuButton, PlainCommandHasNoMenu)
{
    CDARAToolbarMenuButton command(ID_FIRST, nullptr, -1, L"Go");
    // With neither sub-items nor the menu-only flag there is no menu to build, and so nothing to
    // open either; the null parent passed below is enough for the refusal.
    EXPECT_EQ(command.CreateMenu(), nullptr);
    EXPECT_FALSE(command.OpenPopupMenu(nullptr));
    EXPECT_FALSE(command.IsPopupOpen());
    // Menu only: an empty menu is still a menu.
    command.m_bMenuOnly = TRUE;
    HMENU empty = command.CreateMenu();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(::GetMenuItemCount(empty), 0);
    ::DestroyMenu(empty);
    // Not a menu handle: no sub-items.
    CDARAToolbarMenuButton bad(0, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x7777)), -1, L"x");
    EXPECT_EQ(bad.GetCommands().GetCount(), 0);
}

TEST(MenuButton, ChecksAreLeftToTheCommandUpdate)
{
    // A check in the menu does not become a checked sub-item ...
    HMENU source = MakeMenu({{L"&Ruler", ID_FIRST, MF_CHECKED}, {L"&Grid", ID_FIRST + 1}});
    CDARAToolbarMenuButton button(0, source, -1, L"&View");
    ::DestroyMenu(source);
    ASSERT_EQ(button.GetCommands().GetCount(), 2);
    // The list keeps menu order, so its head is Ruler, the item checked in the source menu. The
    // count was asserted first because an empty list has no head.
    auto* ruler = static_cast<CDARAToolbarButton*>(button.GetCommands().GetHead());
    EXPECT_FALSE(ruler->m_nStyle & DARA_TBBS_CHECKED);
    // ... and a checked sub-item gives an unchecked menu item.
    ruler->m_nStyle |= DARA_TBBS_CHECKED;
    HMENU built = button.CreateMenu();
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(::GetMenuState(built, ID_FIRST, MF_BYCOMMAND) & MF_CHECKED);
    ::DestroyMenu(built);
}

// Being a menu button is not a difference in itself. The command must be equal, and a sub-item on
// one side only is enough to make the match fail.
TEST(MenuButton, MatchesAButtonOfItsCommandWhenNeitherHasAMenu)
{
    CDARAToolbarButton plain;
    plain.m_nID = ID_FIRST;
    CDARAToolbarMenuButton empty(ID_FIRST, nullptr, -1, L"Go");
    EXPECT_TRUE(empty.Matches(plain));
    CDARAToolbarMenuButton other(ID_FIRST + 1, nullptr, -1, L"Go");
    EXPECT_FALSE(other.Matches(plain)) << "another command";
    HMENU menu = MakeMenu({{L"A", ID_FIRST + 2}});
    CDARAToolbarMenuButton withMenu(ID_FIRST, menu, -1, L"Go");
    ::DestroyMenu(menu);
    EXPECT_FALSE(withMenu.Matches(plain)) << "a sub-item the plain button lacks";
}

// Records the separator lines a button asks the look for.
class SeparatorLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(SeparatorLook)
public:
    struct Call {
        CRect rect;
        int state;
        BOOL vert;
    };
    // Records the request and draws nothing, as the base class is not called.
    void OnDrawButtonSeparator(CDC*, CDARAToolbarButton*, CRect rect, int state, BOOL bVert) override
    {
        s_calls.push_back({rect, state, bVert});
    }
    static std::vector<Call> s_calls;
};
IMPLEMENT_DYNCREATE(SeparatorLook, CDARAVisualManager)
std::vector<SeparatorLook::Call> SeparatorLook::s_calls;

// The line appears only if the button has a command of its own beside its menu, is enabled, and is
// highlighted or pressed. The last four cases each break one of these conditions and expect no
// call.
TEST(MenuButton, SplitButtonAsksForTheLineBeforeItsArrowWhenFramed)
{
    struct Case {
        const char* name;
        UINT id;
        BOOL menuOnly, horz, highlight, pressed, disabled;
        int state;  // 0: no line
    } cases[] = {
        {"highlighted", ID_FIRST, FALSE, TRUE, TRUE, FALSE, FALSE, 2},
        {"pressed", ID_FIRST, FALSE, TRUE, FALSE, TRUE, FALSE, 1},
        {"vertical bar", ID_FIRST, FALSE, FALSE, TRUE, FALSE, FALSE, 2},
        {"idle", ID_FIRST, FALSE, TRUE, FALSE, FALSE, FALSE, 0},
        {"disabled", ID_FIRST, FALSE, TRUE, TRUE, FALSE, TRUE, 0},
        {"menu only", ID_FIRST, TRUE, TRUE, TRUE, FALSE, FALSE, 0},
        {"no command", 0, FALSE, TRUE, TRUE, FALSE, FALSE, 0},
    };
    // Puts the look back when it goes out of scope, also when an assertion leaves the test early.
    const LookRestorer restoreLook(RUNTIME_CLASS(SeparatorLook));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // A new memory DC has only a one-pixel monochrome bitmap, so one larger than the 40 by 40
    // button is selected into it.
    CBitmap bitmap;
    bitmap.CreateBitmap(80, 80, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = MakeMenu({{L"A", ID_FIRST + 7}});
        CDARAToolbarMenuButton button(c.id, menu, -1, L"");
        ::DestroyMenu(menu);
        button.m_bDrawDownArrow = TRUE;
        button.m_bMenuOnly = c.menuOnly;
        // A press counts for the arrow's line through two settings, this flag and the pressed
        // style below, so the case sets them together.
        button.m_bClickedOnMenu = c.pressed;
        button.m_nStyle = (c.pressed ? DARA_TBBS_PRESSED : 0) | (c.disabled ? DARA_TBBS_DISABLED : 0);
        SeparatorLook::s_calls.clear();
        button.OnDraw(&dc, CRect(0, 0, 40, 40), nullptr, c.horz, FALSE, c.highlight, TRUE, TRUE);
        if (c.state == 0) {
            EXPECT_TRUE(SeparatorLook::s_calls.empty());
            continue;
        }
        ASSERT_EQ(1u, SeparatorLook::s_calls.size());
        const SeparatorLook::Call& call = SeparatorLook::s_calls[0];
        EXPECT_EQ(c.state, call.state);
        // The line runs across the button's direction: a horizontal button is split by a vertical
        // line, a vertical one by a horizontal line. That is why the two flags are equal.
        EXPECT_EQ(c.horz, call.vert);
        EXPECT_EQ(button.m_rectArrow, call.rect);
        // The arrow's part: at the right end of a horizontal button, the bottom of a vertical one.
        if (c.horz) {
            EXPECT_EQ(40, call.rect.right);
            // More than half of the 40 units lie before the arrow, so its part is the smaller one
            // at the end.
            EXPECT_GT(call.rect.left, 20);
        } else {
            EXPECT_EQ(40, call.rect.bottom);
            EXPECT_GT(call.rect.top, 20);
        }
    }
    // A bitmap still selected into a DC cannot be deleted, and this one is destroyed before the
    // DC, being declared after it.
    dc.SelectObject(old);
}

TEST(MenuButton, BarSizeLeavesRoomForTheArrowAndTheImageMargins)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Text is measured in the font selected into the DC, so the plain button and the menu button
    // are measured with the same one.
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    const CSize def(23, 22);
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    const int margins = 2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin();
    struct Case {
        BOOL horz, large, arrow;
    } const cases[] = {{TRUE, FALSE, FALSE}, {TRUE, FALSE, TRUE}, {FALSE, FALSE, TRUE}, {TRUE, TRUE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horz << c.large << c.arrow);
        HMENU menu = MakeMenu({{L"A", ID_FIRST + 7}});
        // Command 0: nothing goes into the process's command image map.
        CDARAToolbarMenuButton button(0, menu, 0, L"Go");
        ::DestroyMenu(menu);
        button.m_bDrawDownArrow = c.arrow;
        // A plain button with the same text and no menu gives the base size. What the menu button
        // adds to it is the arrow's room alone.
        CDARAToolbarButton plain(0, 0, L"Go");
        const CSize base = plain.CalculateSize(&dc, def, c.horz);
        // Large icons are a static setting of all toolbars, so it is on just for the one
        // measurement. The base size was taken without it, which leaves the doubled glyph as the
        // only difference: for a glyph 6 wide and margins of 4 in all, the extra width is 6 - 2 +
        // 4 = 8 normally and 12 - 2 + 4 = 14 with large icons.
        CDARAToolBar::s_bLargeIcons = c.large;
        const CSize size = button.CalculateSize(&dc, def, c.horz);
        CDARAToolBar::s_bLargeIcons = FALSE;
        // The arrow's room is there with or without the arrow.
        const int extra = (c.horz ? glyph.cx : glyph.cy) * (c.large ? 2 : 1) - 2 + margins;
        if (c.horz)
            EXPECT_EQ(size, CSize(base.cx + extra, base.cy));
        else
            EXPECT_EQ(size, CSize(base.cx, base.cy + extra));
    }
    dc.SelectObject(old);
}

// A menu item's accelerator text comes from the keyboard's table when the
// item is measured: one the table no longer has is not shown.
TEST(MenuButton, AnItemWithoutAnAcceleratorLosesTheOldAcceleratorText)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    CDARAToolbarMenuButton item(ID_FIRST + 3, nullptr, -1, L"&Open\tCtrl+Q");
    // Menu mode is what makes this button a menu's row with accelerator text.
    item.m_bMenuMode = TRUE;
    // Measuring changes the button: the text after the tab is dropped from m_strText itself, as no
    // accelerator is found for the command. The returned size is of no interest here.
    item.CalculateSize(&dc, CSize(23, 22), TRUE);
    EXPECT_EQ(CString(L"&Open"), item.m_strText);
    // A system command keeps its text whole.
    CDARAToolbarMenuButton close(SC_CLOSE, nullptr, -1, L"&Close\tAlt+F4");
    close.m_bMenuMode = TRUE;
    close.CalculateSize(&dc, CSize(23, 22), TRUE);
    EXPECT_EQ(CString(L"&Close\tAlt+F4"), close.m_strText);
    dc.SelectObject(old);
}

// Records what a menu button asks the look while it draws.
class AskedLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(AskedLook)
public:
    // The flat setting is copied when the look is created, so s_flat must be set before the look
    // is switched; a later change would not reach the existing look.
    AskedLook() { m_bFlatFrames = s_flat; }
    // Answers white whatever the state, a variant the test can find again in the drawn pixels.
    int GetMenuButtonArrowState(CDARAToolbarMenuButton*, BOOL bHighlight, UINT nPressed, BOOL bDisabled) override
    {
        s_arrowAsked.push_back({bHighlight, nPressed, bDisabled});
        return CDARAMenuGlyphs::kWhite;
    }
    // Notes the state and leaves the colour to the base class, so the caption is still drawn as
    // usual.
    COLORREF GetToolbarButtonTextColor(CDARAToolbarButton* pButton, int state) override
    {
        s_textStates.push_back(state);
        return CDARAVisualManager::GetToolbarButtonTextColor(pButton, state);
    }
    void OnDrawMenuButtonArrowArea(CDC*, CRect rect, BOOL bHighlighted) override
    {
        s_arrowAreas.push_back({rect, bHighlighted});
    }
    struct Arrow {
        BOOL highlight;
        UINT pressed;
        BOOL disabled;
    };
    static std::vector<Arrow> s_arrowAsked;
    static std::vector<int> s_textStates;
    static std::vector<std::pair<CRect, BOOL>> s_arrowAreas;
    static BOOL s_flat;
};
IMPLEMENT_DYNCREATE(AskedLook, CDARAVisualManager)
std::vector<AskedLook::Arrow> AskedLook::s_arrowAsked;
std::vector<int> AskedLook::s_textStates;
std::vector<std::pair<CRect, BOOL>> AskedLook::s_arrowAreas;
BOOL AskedLook::s_flat = FALSE;

TEST(MenuButton, ArrowStateFlatLookAndCommandListArrowComeFromTheLook)
{
    // The odd background colour keeps untouched pixels from being counted as the white arrow.
    uitest::DibCanvas canvas(200, 40, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    for (BOOL flat : {FALSE, TRUE}) {
        SCOPED_TRACE(flat);
        AskedLook::s_flat = flat;
        // Made inside the loop and after s_flat, so each pass creates its own look with that
        // pass's setting and gives it back at the end.
        const LookRestorer restoreLook(RUNTIME_CLASS(AskedLook));
        AskedLook::s_arrowAsked.clear();
        AskedLook::s_textStates.clear();
        HMENU menu = MakeMenu({{L"A", ID_FIRST + 7}});
        CDARAToolbarMenuButton button(0, menu, -1, L"Menu");
        ::DestroyMenu(menu);
        button.m_bDrawDownArrow = TRUE;
        button.m_bText = TRUE;
        button.m_nStyle = DARA_TBBS_CHECKED;
        // Without this, white pixels left by the first pass would satisfy the arrow check of the
        // second.
        canvas.Fill(RGB(1, 2, 3));
        button.OnDraw(&dc, CRect(0, 0, 80, 30), nullptr, TRUE, FALSE, FALSE, TRUE, TRUE);
        ASSERT_EQ(AskedLook::s_arrowAsked.size(), 1u);
        EXPECT_FALSE(AskedLook::s_arrowAsked[0].highlight);
        EXPECT_EQ(AskedLook::s_arrowAsked[0].pressed, static_cast<UINT>(DARA_TBBS_CHECKED));
        EXPECT_FALSE(AskedLook::s_arrowAsked[0].disabled);
        // The look's arrow variant (white) is what is drawn at the arrow.
        const CRect arrow(button.m_rectArrow.left, 5, 78, 25);
        EXPECT_GT(canvas.CountColor(arrow, RGB(255, 255, 255)), 0);
        // A flat look draws the caption of a checked button as a normal one.
        ASSERT_FALSE(AskedLook::s_textStates.empty());
        // State 1 is the checked look of the caption and 0 the normal one; only the look's flat
        // frames decide between them here, as the button is checked in both passes.
        EXPECT_EQ(AskedLook::s_textStates[0], flat ? 0 : 1);
        // Emptied after OnDraw, so the one entry expected below comes from the command list's row.
        AskedLook::s_arrowAreas.clear();
        const CRect row(0, 0, 180, 22);
        button.DrawInCommandList(&dc, row, TRUE);
        ASSERT_EQ(AskedLook::s_arrowAreas.size(), 1u) << "a menu's row shows its arrow through the look";
        EXPECT_EQ(AskedLook::s_arrowAreas[0].first, row);
        EXPECT_TRUE(AskedLook::s_arrowAreas[0].second);
    }
    dc.SelectObject(old);
    // The DC belongs to the canvas. Without the detach the CDC would delete it on destruction.
    dc.Detach();
}

// Stores a button and reads it back; the stored length, and the sub-item
// read back.
struct Archived {
    ULONGLONG length;
    // True only if the palette mode came back on and with the 3 rows that were stored.
    BOOL palette;
    UINT subItem;
};

// Writes and reads under the same version, so a field written by one side and not read by the
// other would shift the bytes that follow and spoil the sub-item. The sub-item's command is thus
// the sign that both sides agree.
Archived RoundTrip(int major, int minor)
{
    WorkspaceVersion scope(major, minor);
    HMENU menu = MakeMenu({{L"A", ID_FIRST + 7}});
    CDARAToolbarMenuButton stored(0, menu, -1, L"M");
    ::DestroyMenu(menu);
    stored.SetMenuPaletteMode(TRUE, 3);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        // The archive buffers its output; until it is closed the file's length may be short.
        ar.Close();
    }
    const ULONGLONG length = file.GetLength();
    file.SeekToBegin();
    CDARAToolbarMenuButton loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    auto* item = static_cast<CDARAToolbarMenuButton*>(loaded.GetCommands().GetHead());
    return {length, loaded.IsMenuPaletteMode() && loaded.GetPaletteRows() == 3, item ? item->m_nID : 0};
}

TEST(MenuButton, PaletteFieldsFollowOneRuleOnBothSides)
{
    // 0x60510 has every field but the palette ones (two menu buttons, 8 bytes each).
    const Archived reference = RoundTrip(6, 51);
    EXPECT_FALSE(reference.palette);
    struct Case {
        int major, minor;
        BOOL palette;
    };
    const Case cases[] = {
        {6, 52, TRUE},   // 0x60520
        {7, 0, FALSE},   // 0x70000: neither side has them
        {7, 1, TRUE},
    };
    // The 7.0 case shows that the rule is not simply "from 6.52 on". Where the palette fields are
    // present the file grows by 16 bytes, 8 for the stored button and 8 for its sub-item, which is
    // a menu button too.
    for (const Case& c : cases) {
        const Archived a = RoundTrip(c.major, c.minor);
        // Whatever the version, the sub-items come back in place.
        EXPECT_EQ(a.subItem, ID_FIRST + 7) << c.major << "." << c.minor;
        EXPECT_EQ(a.palette, c.palette) << c.major << "." << c.minor;
        EXPECT_EQ(a.length, reference.length + (c.palette ? 16u : 0u)) << c.major << "." << c.minor;
    }
    // Without a saved-state object there are none either.
    EXPECT_FALSE(RoundTrip(-1, -1).palette);
    // The menu state store's files always carry them.
    CDARAMenuStateStore::s_bSerializing = TRUE;
    // The same version arguments gave no palette fields just above, so the flag alone brings them
    // in. It covers both the writing and the reading, and is cleared before the check so that
    // later tests do not run under it.
    const Archived store = RoundTrip(-1, -1);
    CDARAMenuStateStore::s_bSerializing = FALSE;
    EXPECT_TRUE(store.palette);
}

}  // namespace
