// Menu items drawn into memory: the check mark of a checked item without
// image, the image of one with, the highlight of the hot item, and the
// sub-menu arrow, probed by pixels; the divider of a split item drawn by
// the current look.
#include "MenuFixture.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "tests/uisupport/UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace menutest;

namespace {

using MenuDrawTest = MenuTest;

// Pixels of exactly this colour inside the rectangle.
int Count(const uitest::DibCanvas& canvas, const CRect& rect, COLORREF colour)
{
    return canvas.CountColor(rect, colour);
}

// A single painting serves all the probes below, so the menu must be in its final state before
// DoPaint: Plain hot, Checked ticked but not hot.
TEST_F(MenuDrawTest, CheckMarksHighlightAndArrow)
{
    // The entries between kSub and kEnd form the sub-menu of More, so x is not a row of this popup
    // and its bar holds three buttons.
    HMENU menu = MakeMenu({{L"&Plain", ID_FIRST},
                           {L"&Checked", ID_FIRST + 1, MF_CHECKED},
                           {L"&More", kSub},
                           {L"x", ID_FIRST + 2},
                           {nullptr, kEnd}});
    CDARAPopupMenu* popup = Open(menu, 100, 100);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    ASSERT_EQ(bar->GetCount(), 3);
    EXPECT_TRUE(bar->GetButton(1)->m_nStyle & DARA_TBBS_CHECKED);
    popup->SendMessage(WM_KEYDOWN, VK_HOME);  // Plain is hot

    CRect client;
    bar->GetClientRect(&client);
    // The canvas starts in a near-black that is not exactly black. CountColor matches exact
    // colours, so pixels the bar leaves unpainted are not mistaken for the check glyph or the
    // arrow.
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    bar->DoPaint(CDC::FromHandle(canvas.Dc()));
    auto* checked = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(1));
    const CRect image = checked->GetImageRect(checked->m_rect);
    const COLORREF black = RGB(0, 0, 0);
    // The check glyph in the image column of the checked row, none in the plain row's.
    EXPECT_GT(Count(canvas, image, black), 5);
    auto* plain = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(0));
    EXPECT_EQ(Count(canvas, plain->GetImageRect(plain->m_rect), black), 0);
    // The hot row is filled with the selection colour to the right of its image column.
    const COLORREF selection = DARAGlobals().m_clrSelection;
    // Only part of the row right of the image column is measured, and more than half of it must be
    // selection colour. The rest is left for the label's own pixels.
    CRect hotText = plain->m_rect;
    hotText.left = plain->GetImageRect(plain->m_rect).right + 4;
    EXPECT_GT(Count(canvas, hotText, selection), hotText.Width() * hotText.Height() / 2);
    EXPECT_EQ(Count(canvas, checked->m_rect, selection), 0);
    // The sub-menu's arrow at the right end of its row.
    auto* more = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(2));
    CRect arrow = more->m_rect;
    arrow.left = arrow.right - 16;
    EXPECT_GT(Count(canvas, arrow, black), 3);
    uitest::DibCanvas copy(1, 1);
    canvas.SavePng(L"menu_items");
    popup->DestroyWindow();
}

}  // namespace

#include "officeui/controls/DARATabWnd.h"

namespace {

// A small icon of one colour, opaque.
HICON SolidIcon(COLORREF colour)
{
    const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
    HDC screen = ::GetDC(nullptr);
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
    // a bitmap compatible with that would lose the colour.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
    HDC memory = ::CreateCompatibleDC(screen);
    // The previous bitmap is kept so that it can be selected back before the DC is deleted.
    // CreateIconIndirect then gets a colour bitmap that is selected into no DC.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    HBRUSH brush = ::CreateSolidBrush(colour);
    const RECT all{0, 0, cx, cy};
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    // Rows of a one-bit mask are padded to 16 bits: a width of 16 gives 31 / 16 * 2 = 2 bytes a
    // row, a width of 20 gives 4. Zero bits in the mask make the pixels opaque.
    std::vector<BYTE> zeros(((cx + 15) / 16) * 2 * cy, 0);
    HBITMAP mask = ::CreateBitmap(cx, cy, 1, 1, zeros.data());
    ICONINFO info{TRUE, 0, 0, mask, bitmap};
    // The icon gets its own copies of both bitmaps, so they are deleted right after. The caller
    // owns the returned icon and must release it with DestroyIcon.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(bitmap);
    return icon;
}

// What the tab list's popup showed in the image column of each row.
struct TabListSeen {
    // One entry per row, from top to bottom. A row whose button is not a CDARAToolbarMenuButton is
    // entered as -1, which keeps the indexes in step with the rows.
    std::vector<int> redPixels;
};
// DrawTabList is installed as a plain function pointer and can carry no state, so it leaves its
// result here. The test empties it before showing the menu.
TabListSeen g_seen;

// Takes the place of tracking the tab list: it creates the popup, paints its bar into memory,
// counts and destroys it without waiting for input. If Create fails, nothing is added to g_seen,
// and the test's check for two rows catches that.
UINT DrawTabList(CMenu& menu, CPoint, CWnd* pOwner)
{
    auto* popup = new CDARAPopupMenu;
    popup->m_bAutoDestroyMenu = FALSE;  // the tab window's menu
    if (!popup->Create(pOwner, 100, 100, menu.GetSafeHmenu(), FALSE, TRUE))
        return 0;
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    CRect client;
    bar->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    bar->DoPaint(CDC::FromHandle(canvas.Dc()));
    for (int i = 0; i < bar->GetCount(); ++i) {
        auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(i));
        g_seen.redPixels.push_back(
            item ? canvas.CountColor(item->GetImageRect(item->m_rect), RGB(255, 0, 0)) : -1);
    }
    popup->DestroyWindow();
    return 0;
}

TEST_F(MenuDrawTest, TabListRowsShowTheirWindowsIcons)
{
    CDARATabWnd tabs;
    ASSERT_TRUE(tabs.Create(CDARATabWnd::STYLE_3D_SCROLLED, CRect(0, 0, 150, 100), frame, 900,
                            CDARATabWnd::LOCATION_BOTTOM));
    HICON red = SolidIcon(RGB(255, 0, 0));
    ASSERT_NE(red, nullptr);
    // The page objects are owned here while the tab window works with plain pointers to them. They
    // stay alive until after tabs.DestroyWindow() has taken their windows down.
    std::vector<std::unique_ptr<CWnd>> pages;
    for (LPCWSTR label : {L"Archive", L"Inbox"}) {
        auto page = std::make_unique<CWnd>();
        // The child IDs come from the number of pages stored so far: 910 for Archive, 911 for
        // Inbox.
        ASSERT_TRUE(page->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &tabs,
                                 910 + static_cast<UINT>(pages.size())));
        tabs.AddTab(page.get(), label, (UINT)-1, FALSE);
        pages.push_back(std::move(page));
    }
    // The icon is given to the page's window, not to its tab, so a red row shows that the list
    // took it from the window. WM_SETICON passes no ownership, so the test still destroys the icon
    // itself.
    pages[1]->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red));  // Inbox only
    // The hook is static and would outlast this test. It is put back right after the call and
    // before the next ASSERT, since a failing ASSERT leaves the function at once.
    auto* saved = CDARATabWnd::s_pfnTrackTabListMenu;
    CDARATabWnd::s_pfnTrackTabListMenu = DrawTabList;
    g_seen = {};
    tabs.ShowTabListMenu(0, 0);
    CDARATabWnd::s_pfnTrackTabListMenu = saved;
    ASSERT_EQ(g_seen.redPixels.size(), 2u);
    EXPECT_EQ(g_seen.redPixels[0], 0) << "Archive's window has no icon";
    // With small icons of 16 by 16 at least 128 of the 256 pixels must be red, so the icon need
    // not fill the column exactly.
    const int side = std::min(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
    EXPECT_GE(g_seen.redPixels[1], side * side / 2) << "Inbox's icon in its image column";
    EXPECT_EQ(CDARATabWnd::GetTabListMenuIcon(static_cast<UINT>(-101)), nullptr) << "forgotten with the menu";
    // The windows go first, so that no page still refers to the icon when it is destroyed.
    tabs.DestroyWindow();
    ::DestroyIcon(red);
}

}  // namespace

// A look that records the divider calls of split menu items.
class SplitDividerLook : public CDARAVisualManager {
    // The look is installed through its RUNTIME_CLASS, so it must be creatable from that alone,
    // with a default constructor.
    DECLARE_DYNCREATE(SplitDividerLook)
public:
    struct Call {
        int x, top, unused, bottom;
        BOOL shortLine;
        int extra;
    };
    // Static because the tests hold no pointer to the installed look. The calls add up over
    // drawings, so a test clears the list before each drawing it checks.
    static std::vector<Call> s_calls;
    void OnDrawMenuImageSeparator(CDC*, CDARAToolbarMenuButton*, int x, int yTop, int nUnused, int yBottom,
                                  BOOL bShort, int nExtra) override
    {
        // The values fill Call in the order of its fields, so the two must be changed together.
        // The base class is not called, and no divider is painted under this look.
        s_calls.push_back({x, yTop, nUnused, yBottom, bShort, nExtra});
    }
};
IMPLEMENT_DYNCREATE(SplitDividerLook, CDARAVisualManager)
std::vector<SplitDividerLook::Call> SplitDividerLook::s_calls;

namespace {

using LookInstall = LookRestorer;

constexpr COLORREF kPaper = RGB(1, 2, 3);
// The item starts at the origin and fills its canvas, so item coordinates are also canvas pixels.
const CRect kItem(0, 0, 180, 22);

// An item that can be drawn without a menu or bar around it: the constructor sets by hand the
// state the drawing reads, and split turns the separate arrow part on or off.
class SplitItem : public CDARAToolbarMenuButton {
public:
    SplitItem()
    {
        m_nID = ID_FIRST;
        m_bMenuMode = TRUE;
        m_bDrawDownArrow = TRUE;
    }
    BOOL split = TRUE;
    BOOL HasSplitArrow() const override { return split; }
};

// The item drawn alone into a fresh canvas.
void DrawItem(SplitItem& item, uitest::DibCanvas& canvas, BOOL hot)
{
    // The tests draw several cases into one canvas, so the ink of the previous case has to be
    // wiped first.
    canvas.Fill(kPaper);
    item.DrawMenuItem(CDC::FromHandle(canvas.Dc()), kItem, nullptr, FALSE, hot, TRUE);
}

// The width of an arrow character in the library's Marlett font.
int ArrowWidth(uitest::DibCanvas& canvas, const wchar_t* arrow)
{
    // The width depends on the font as created on this machine, so the expected divider position
    // is measured, not fixed: an arrow 12 pixels wide would put it at 180 - 12 = 168.
    HGDIOBJ old = ::SelectObject(canvas.Dc(), DARAGlobals().m_fontMarlett.GetSafeHandle());
    SIZE size{};
    ::GetTextExtentPoint32W(canvas.Dc(), arrow, 1, &size);
    ::SelectObject(canvas.Dc(), old);
    return size.cx;
}

// Where a canvas differs from the paper.
std::vector<bool> Inked(const uitest::DibCanvas& canvas)
{
    // Stored row by row, pixel (x, y) at y * width + x, so two canvases of the same size can be
    // compared with ==. Only the shape is kept, not the colours.
    std::vector<bool> inked;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            inked.push_back(canvas.Pixel(x, y) != kPaper);
    return inked;
}

// Draws the expected arrow with GDI and compares its shape with the item's. The item has no label,
// no split part and no highlight, so the arrow is the only ink there should be.
TEST_F(MenuDrawTest, SubMenuArrowIsTheMarlettTriangleAtTheRightEnd)
{
    uitest::DibCanvas drawn(kItem.Width(), kItem.Height()), expected(kItem.Width(), kItem.Height());
    struct Case {
        BOOL down;
        // In Marlett the character 4 is a triangle pointing right and 6 one pointing down.
        const wchar_t* arrow;
    } const cases[] = {{FALSE, L"4"}, {TRUE, L"6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        SplitItem item;
        item.split = FALSE;
        item.m_bMenuArrowDown = c.down;
        DrawItem(item, drawn, FALSE);

        expected.Fill(kPaper);
        HDC dc = expected.Dc();
        // The background mode is transparent, as an opaque one would fill the character's cell and
        // count as ink.
        HGDIOBJ old = ::SelectObject(dc, DARAGlobals().m_fontMarlett.GetSafeHandle());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, CDARAVisualManager::GetInstance()->GetMenuItemTextColor(&item, FALSE, FALSE));
        RECT all = kItem;
        ::DrawTextW(dc, c.arrow, 1, &all, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        ::SelectObject(dc, old);
        const std::vector<bool> want = Inked(expected);
        // Guards the comparison below: if the font drew nothing, two blank canvases would be equal
        // and the test would pass without any arrow.
        EXPECT_GT(std::count(want.begin(), want.end(), true), 10);
        EXPECT_TRUE(Inked(drawn) == want) << "the arrow is the font's character, right-aligned";
    }
}

TEST_F(MenuDrawTest, SplitItemDividerGoesThroughTheLook)
{
    // Must stand before the drawing, because the item asks the look that is current at that moment
    // for its divider.
    LookInstall look(RUNTIME_CLASS(SplitDividerLook));
    uitest::DibCanvas canvas(kItem.Width(), kItem.Height());
    const int arrowLeft = kItem.right - ArrowWidth(canvas, L"4");
    struct Case {
        BOOL hot, disabled;
    } const cases[] = {{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}, {TRUE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hot " << c.hot << " disabled " << c.disabled);
        SplitItem item;
        if (c.disabled)
            item.m_nStyle |= DARA_TBBS_DISABLED;
        SplitDividerLook::s_calls.clear();
        DrawItem(item, canvas, c.hot);
        ASSERT_EQ(1u, SplitDividerLook::s_calls.size());
        const SplitDividerLook::Call& call = SplitDividerLook::s_calls[0];
        EXPECT_EQ(arrowLeft, call.x);
        EXPECT_EQ(item.m_rectButton.left, call.x) << "at the split part's leading edge";
        EXPECT_EQ(kItem.top, call.top);
        // The parameter named unused still receives a value, the item's right edge, here 180.
        EXPECT_EQ(kItem.right, call.unused);
        EXPECT_EQ(kItem.bottom, call.bottom);
        // The last two arguments carry the item's state: bShort is the hot flag and nExtra is 1
        // for a disabled item, 0 otherwise. All four combinations are tried, so the two cannot be
        // swapped unnoticed.
        EXPECT_EQ(c.hot, call.shortLine);
        EXPECT_EQ(c.disabled, call.extra);
    }
    // An item without a split part has no divider.
    SplitItem plain;
    plain.split = FALSE;
    SplitDividerLook::s_calls.clear();
    // Drawn hot, to show that the highlight alone brings no divider.
    DrawItem(plain, canvas, TRUE);
    EXPECT_TRUE(SplitDividerLook::s_calls.empty());
}

TEST_F(MenuDrawTest, SplitItemDividerOfTheBaseLook)
{
    CDARAGlobals& g = DARAGlobals();
    uitest::DibCanvas canvas(kItem.Width(), kItem.Height());
    // The divider is two lines side by side: the shadow in the column just left of the arrow part,
    // the highlight in the part's first column.
    const int x = kItem.right - ArrowWidth(canvas, L"4");
    // Row 11 of 22 lies within both the long and the short line, so it is inked whether hot or
    // not.
    const int middle = kItem.Height() / 2;
    for (BOOL hot : {FALSE, TRUE}) {
        SCOPED_TRACE(hot ? "hot" : "cold");
        SplitItem item;
        DrawItem(item, canvas, hot);
        EXPECT_EQ(g.m_clrBarShadow, canvas.Pixel(x - 1, middle));
        EXPECT_EQ(g.m_clrBarHighlight, canvas.Pixel(x, middle));
        // Shortened by one pixel at each end when hot, by four otherwise.
        EXPECT_EQ(hot ? g.m_clrBarShadow : kPaper, canvas.Pixel(x - 1, 2));
        // The item has rows 0 to 21. A hot divider runs from row 1 to row 20 and covers rows 2 and
        // 19; a cold one runs from 4 to 17 and leaves both as paper.
        EXPECT_EQ(hot ? g.m_clrBarHighlight : kPaper, canvas.Pixel(x, kItem.bottom - 3));
    }
}

}  // namespace

namespace {

// A frame that draws the images of its menus' items itself, in magenta.
class ImageDrawingFrame : public MenuFrame {
public:
    // The IDs in the order the items asked. Comparing the whole list also shows that one painting
    // asks just once for each item.
    std::vector<UINT> asked;
    BOOL OnDrawMenuImage(CDC* pDC, const CDARAToolbarMenuButton* pMenuButton, const CRect& rectImage) override
    {
        asked.push_back(pMenuButton->m_nID);
        pDC->FillSolidRect(rectImage, RGB(255, 0, 255));
        return TRUE;
    }
};

TEST_F(MenuDrawTest, FrameDrawsTheImagesItemsLack)
{
    ImageDrawingFrame owner;
    HMENU menu = MakeMenu({{L"&Plain", ID_FIRST}, {L"&Checked", ID_FIRST + 1, MF_CHECKED}});
    auto* popup = new CDARAPopupMenu;
    // The popup is created directly, with the drawing frame as its owner, since that is the window
    // whose OnDrawMenuImage is to be called.
    ASSERT_TRUE(popup->Create(&owner, 100, 100, menu, FALSE, TRUE));
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    ASSERT_EQ(bar->GetCount(), 2);
    CRect client;
    bar->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    bar->DoPaint(CDC::FromHandle(canvas.Dc()));
    EXPECT_EQ(owner.asked, (std::vector<UINT>{ID_FIRST, ID_FIRST + 1}));
    const COLORREF magenta = RGB(255, 0, 255);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(i));
        const CRect image = item->GetImageRect(item->m_rect);
        EXPECT_GT(Count(canvas, image, magenta), image.Width() * image.Height() / 2);
        CRect text = item->m_rect;
        // The text part starts just past the image column, and any magenta there would mean that
        // the frame was given too wide a rectangle.
        text.left = image.right + 1;
        EXPECT_EQ(Count(canvas, text, magenta), 0);
    }
    // The frame's image counts as the checked item's image: no check glyph over it.
    auto* checked = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(1));
    EXPECT_EQ(Count(canvas, checked->GetImageRect(checked->m_rect), RGB(0, 0, 0)), 0);
    popup->DestroyWindow();
    owner.DestroyWindow();
}

}  // namespace

#include "officeui/visualmanagers/DARAVisualManagerXP.h"

namespace {

TEST_F(MenuDrawTest, MarkingLookFramesAHotCheckedItemAsPressed)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManagerXP));
    // The cast holds only because the line above has just made this class the current look.
    auto* look = static_cast<CDARAVisualManagerXP*>(CDARAVisualManager::GetInstance());
    const COLORREF pressed = RGB(0, 200, 0);
    // A new menu and popup are made for each setting, and the look is set up before the popup
    // opens and paints.
    for (const BOOL mark : {FALSE, TRUE}) {
        SCOPED_TRACE(mark);
        look->m_bMenuButtonMark = mark;
        look->m_clrPressedButtonBorder = pressed;
        CDARAPopupMenu* popup = Open(MakeMenu({{L"&Checked", ID_FIRST, MF_CHECKED}, {L"&Other", ID_FIRST + 1}}), 100, 100);
        ASSERT_NE(popup, nullptr);
        CDARAPopupMenuBar* bar = popup->GetMenuBar();
        popup->SendMessage(WM_KEYDOWN, VK_HOME);  // the checked item is hot
        CRect client;
        bar->GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
        bar->DoPaint(CDC::FromHandle(canvas.Dc()));
        auto* checked = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(0));
        CRect image = checked->GetImageRect(checked->m_rect);
        // The frame lies around the image, so the probe is widened by two pixels on each side.
        image.InflateRect(2, 2);
        // One side of a frame is not enough to pass. For an image 16 pixels high the widened probe
        // is 20 high, while a one-pixel frame around 16 by 16 pixels has 60.
        if (mark)
            EXPECT_GT(Count(canvas, image, pressed), image.Height());
        else
            EXPECT_EQ(Count(canvas, image, pressed), 0);
        popup->DestroyWindow();
    }
    look->m_bMenuButtonMark = FALSE;
}

}  // namespace

// A look with its own menu text colours, whose highlight may give the text
// a colour of its own.
class TextColourLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(TextColourLook)
public:
    // Item text, hot text, highlight and paper all differ, so the colour found on the canvas tells
    // which source the text took it from.
    static constexpr COLORREF kItemText = RGB(0, 160, 0);
    static constexpr COLORREF kHotText = RGB(200, 0, 0);
    static constexpr COLORREF kHighlight = RGB(255, 255, 255);
    static COLORREF s_textFromHighlight;  // -1: the highlight leaves the colour alone
    COLORREF GetMenuItemTextColor(CDARAToolbarMenuButton*, BOOL, BOOL) override { return kItemText; }
    COLORREF GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton*) override { return kHotText; }
    void OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton*, CRect rect, COLORREF& clrText) override
    {
        pDC->FillSolidRect(rect, kHighlight);
        // A COLORREF made by RGB has a zero top byte, so -1 cannot be mistaken for a real colour.
        if (s_textFromHighlight != static_cast<COLORREF>(-1))
            clrText = s_textFromHighlight;
    }
};
IMPLEMENT_DYNCREATE(TextColourLook, CDARAVisualManager)
COLORREF TextColourLook::s_textFromHighlight = static_cast<COLORREF>(-1);

namespace {

TEST_F(MenuDrawTest, HighlightedTextTakesTheItemColourUnlessTheHighlightGivesOne)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(TextColourLook));
    const CRect itemRect(0, 0, 180, 22);
    uitest::DibCanvas canvas(itemRect.Width(), itemRect.Height());
    struct Case {
        // If the highlight leaves clrText alone, the text keeps the colour from
        // GetMenuItemTextColor; if it sets blue, the text is blue.
        COLORREF fromHighlight, expected;
    } const cases[] = {{static_cast<COLORREF>(-1), TextColourLook::kItemText}, {RGB(0, 0, 220), RGB(0, 0, 220)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.fromHighlight);
        TextColourLook::s_textFromHighlight = c.fromHighlight;
        CDARAToolbarMenuButton item(ID_FIRST, nullptr, -1, L"Open\tCtrl+O");
        item.m_bMenuMode = TRUE;
        canvas.Fill(kPaper);
        item.DrawMenuItem(CDC::FromHandle(canvas.Dc()), itemRect, nullptr, FALSE, TRUE, TRUE);
        EXPECT_GT(canvas.CountColor(itemRect, c.expected), 0) << "label and accelerator in the colour";
        // The look does offer a hot text colour, but a highlighted menu item must not use it.
        EXPECT_EQ(canvas.CountColor(itemRect, TextColourLook::kHotText), 0);
    }
    // The colour is static and outlives the look, so it is put back to "none" for later users.
    TextColourLook::s_textFromHighlight = static_cast<COLORREF>(-1);
}

// The emboss is recognised by its highlight-coloured pixels: a cold disabled item must show some
// in the accelerator's area, a hot one none.
TEST_F(MenuDrawTest, DisabledAcceleratorIsEmbossedLikeItsLabel)
{
    CDARAGlobals& g = DARAGlobals();
    const CRect itemRect(0, 0, 180, 22);
    uitest::DibCanvas canvas(itemRect.Width(), itemRect.Height());
    CDARAToolbarMenuButton item(ID_FIRST, nullptr, -1, L"A\tCtrl+O");
    item.m_bMenuMode = TRUE;
    item.m_nStyle = DARA_TBBS_DISABLED;
    // The accelerator stands right-aligned, clear of the one-letter label.
    const CRect keys(itemRect.right - 80, 0, itemRect.right, itemRect.bottom);
    for (const BOOL hot : {FALSE, TRUE}) {
        SCOPED_TRACE(hot);
        canvas.Fill(kPaper);
        item.DrawMenuItem(CDC::FromHandle(canvas.Dc()), itemRect, nullptr, FALSE, hot, TRUE);
        if (hot)
            EXPECT_EQ(canvas.CountColor(keys, g.m_clrBarHighlight), 0) << "no emboss on the highlight";
        else
            EXPECT_GT(canvas.CountColor(keys, g.m_clrBarHighlight), 0);
    }
}

}  // namespace
