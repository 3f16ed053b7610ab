// A gallery's popup: resized by dragging its grip (when the gallery allows
// it), the icons scrolled by its scroll bar, the wheel and the keys so that
// an item shows whole.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/ribbon/DARARibbonGallery.h"
#include "officeui/controls/DARAScrollBar.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/ribbon/DARARibbonMessages.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "tests/officeui/LookRestorer.h"

#include <oleacc.h>
#include <vector>

using ribbontest::RibbonFrameTest;

namespace {

// 30 icons of 30 x 30 in 4 columns: 8 rows of 38 pixels.
class GalleryPopupTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0, CSize(16, 16), CSize(32, 32));
        gallery = new CDARARibbonPaletteButton(6600, L"Shapes", -1, -1, CSize(30, 30), 30);
        gallery->m_nIconsInMenuRow = 4;
        gallery->SetButtonMode();
        home->AddPanel(L"Shapes")->Add(gallery);
        frame->MoveWindow(100, 40, 640, 400);
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        if (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
        RibbonFrameTest::TearDown();
    }
    CDARARibbonPanelMenu* Open()
    {
        gallery->OnShowPopupMenu();
        popup = CDARARibbonPanelMenu::GetActive();
        if (popup) {
            menuBar = popup->GetRibbonMenuBar();
            panel = menuBar->GetPanel();
        }
        return popup;
    }
    CRect PopupRect() const
    {
        CRect rect;
        popup->GetWindowRect(&rect);
        return rect;
    }
    // A screen point on the popup's resize grip (its corner when it has
    // one), or (-1, -1) when the popup has no grip.
    CPoint FindGrip() const
    {
        const CRect rect = PopupRect();
        for (int inset = 1; inset < 40; ++inset) {
            const CPoint at(rect.right - inset, rect.bottom - inset);
            const LRESULT hit = popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
            if (hit == HTBOTTOMRIGHT || hit == HTBOTTOM)
                return at;
        }
        return CPoint(-1, -1);
    }
    // Presses on the grip, drags to the grip moved by the offset and lets
    // go: the press reaches the popup's bar, which holds the mouse.
    void DragGrip(CPoint grip, CSize by)
    {
        const CPoint to = grip + by;
        ::SetCursorPos(to.x, to.y);
        menuBar->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        menuBar->PostMessage(WM_LBUTTONUP, 0, 0);
        CPoint client = grip;
        menuBar->ScreenToClient(&client);
        menuBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    }
    CDARARibbonPaletteIcon* IconCopy(int index) const
    {
        for (int i = 0; i < panel->GetCount(); ++i)
            if (auto* icon = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, panel->GetElement(i)))
                if (icon->m_nIndex == index)
                    return icon;
        return nullptr;
    }
    SCROLLINFO ScrollInfo() const
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        ::GetScrollInfo(menuBar->GetPaletteScrollBar().GetSafeHwnd(), SB_CTL, &info);
        return info;
    }

    CDARARibbonPaletteButton* gallery = nullptr;
    CDARARibbonPanelMenu* popup = nullptr;
    CDARARibbonPanelMenuBar* menuBar = nullptr;
    CDARARibbonPanel* panel = nullptr;
};

}  // namespace

TEST_F(GalleryPopupTest, AResizableGalleryShrinksByItsGripAndScrollsAnItemIntoView)
{
    gallery->EnableMenuResize();
    ASSERT_NE(nullptr, Open());
    // Measured whole: every row shows and nothing scrolls yet.
    EXPECT_EQ(8 * 38, panel->GetPaletteRect().Height());
    CScrollBar& scrollBar = menuBar->GetPaletteScrollBar();
    ASSERT_TRUE(scrollBar.GetSafeHwnd());
    EXPECT_TRUE(scrollBar.IsWindowVisible());
    EXPECT_FALSE(scrollBar.IsWindowEnabled());
    // The scroll bar stands right of the four columns.
    CRect barRect;
    scrollBar.GetWindowRect(&barRect);
    menuBar->ScreenToClient(&barRect);
    EXPECT_GE(barRect.left, IconCopy(3)->m_rect.right);

    const CRect before = PopupRect();
    const CPoint grip = FindGrip();
    ASSERT_NE(CPoint(-1, -1), grip);
    DragGrip(grip, CSize(0, -120));
    const CRect after = PopupRect();
    EXPECT_EQ(before.top, after.top);
    EXPECT_LE(after.Height(), before.Height() - 100);
    EXPECT_GE(after.Height(), before.Height() - 140);
    EXPECT_TRUE(popup->IsSizeLocked());
    // The panel was laid out at the size the user was dragging; the flag
    // lasted for those layouts only.
    EXPECT_FALSE(panel->m_bSizeIsLocked);
    // Now the icons outgrow their area: the scroll bar takes over.
    const CRect area = panel->GetPaletteRect();
    EXPECT_LT(area.Height(), 8 * 38);
    EXPECT_TRUE(scrollBar.IsWindowEnabled());
    // The range is the icons' height; at a size the user chose the icons
    // end 4 pixels above the bottom, so 4 fewer of them show.
    SCROLLINFO info = ScrollInfo();
    EXPECT_EQ(8 * 38, info.nMax);
    EXPECT_EQ(area.Height() - 4, (int)info.nPage);

    // The last icon is brought into view at the bottom of the area.
    CDARARibbonPaletteIcon* last = IconCopy(29);
    ASSERT_NE(nullptr, last);
    EXPECT_GT(last->m_rect.bottom, area.bottom);
    panel->MakePaletteItemVisible(last);
    EXPECT_EQ(area.bottom, last->m_rect.bottom);
    EXPECT_EQ(8 * 38 - area.Height(), panel->m_nScrollOffset);
    EXPECT_EQ(panel->m_nScrollOffset, scrollBar.GetScrollPos());
    // And the first back at the top.
    CDARARibbonPaletteIcon* first = IconCopy(0);
    panel->MakePaletteItemVisible(first);
    EXPECT_EQ(area.top, first->m_rect.top);
    EXPECT_EQ(0, panel->m_nScrollOffset);
}

TEST_F(GalleryPopupTest, AGalleryWithoutResizingHasNoGripAndKeepsItsSize)
{
    struct Case {
        BOOL resize, vertical;
    } cases[] = {{FALSE, FALSE}, {TRUE, TRUE}};
    for (const Case& c : cases) {
        gallery->EnableMenuResize(c.resize, c.vertical);
        ASSERT_NE(nullptr, Open());
        const CRect before = PopupRect();
        const CPoint grip = FindGrip();
        if (!c.resize) {
            // No grip: a press on the popup's edge is a press outside the
            // menu, which ends it unchanged.
            EXPECT_EQ(CPoint(-1, -1), grip);
            // The icons all show: the scroll bar beside them has nothing
            // to scroll.
            CScrollBar& scrollBar = menuBar->GetPaletteScrollBar();
            EXPECT_FALSE(scrollBar.IsWindowVisible() && scrollBar.IsWindowEnabled());
            // (The popup of a ribbon element casts its shadow through a
            // window of its own: just past its corner is outside it.)
            DragGrip(CPoint(before.right + 2, before.bottom + 2), CSize(-60, -120));
            EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
            continue;
        }
        // Only in height: the width stays whatever the drag does.
        ASSERT_NE(CPoint(-1, -1), grip);
        DragGrip(grip, CSize(-60, -120));
        const CRect after = PopupRect();
        EXPECT_EQ(before.Width(), after.Width());
        EXPECT_LT(after.Height(), before.Height() - 100);
        popup->CloseMenu();
    }
}

TEST_F(GalleryPopupTest, TheScrollBarTheWheelAndTheKeysScrollTheIcons)
{
    gallery->EnableMenuResize();
    ASSERT_NE(nullptr, Open());
    // Whole, the popup has nothing to scroll: the wheel changes nothing.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(0, panel->m_nScrollOffset);

    const CPoint grip = FindGrip();
    ASSERT_NE(CPoint(-1, -1), grip);
    DragGrip(grip, CSize(0, -150));
    const CRect area = panel->GetPaletteRect();
    const int limit = 8 * 38 - area.Height();
    ASSERT_GT(limit, 38);
    // The scroll bar's range is the icons' height and its page what shows
    // of them: at the size the user chose they end 4 pixels above the
    // bottom, and scrolling stops where the last row comes into sight.
    const int page = area.Height() - 4;
    const int bottom = 8 * 38 - page;
    CScrollBar& scrollBar = menuBar->GetPaletteScrollBar();
    const LPARAM handle = reinterpret_cast<LPARAM>(scrollBar.GetSafeHwnd());
    const int top0 = IconCopy(0)->m_rect.top;

    struct Step {
        UINT code;
        int expected;
    } steps[] = {{SB_LINEDOWN, 38}, {SB_LINEDOWN, 76}, {SB_LINEUP, 38}, {SB_BOTTOM, bottom}, {SB_LINEDOWN, bottom},
                 {SB_TOP, 0},       {SB_LINEUP, 0},     {SB_PAGEDOWN, std::min(bottom, page)}};
    for (const Step& s : steps) {
        menuBar->SendMessage(WM_VSCROLL, s.code, handle);
        EXPECT_EQ(s.expected, panel->m_nScrollOffset) << "code " << s.code;
        EXPECT_EQ(s.expected, scrollBar.GetScrollPos()) << "code " << s.code;
        EXPECT_EQ(top0 - s.expected, IconCopy(0)->m_rect.top) << "code " << s.code;
    }

    // Two notches of the wheel: two rows each way.
    menuBar->SendMessage(WM_VSCROLL, SB_TOP, handle);
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
    EXPECT_EQ(76, panel->m_nScrollOffset);
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(38, panel->m_nScrollOffset);

    // End takes the highlight to the last icon, which scrolls into view;
    // Home back to the first.
    popup->SendMessage(WM_KEYDOWN, VK_END);
    EXPECT_EQ(IconCopy(29), panel->GetHighlighted());
    EXPECT_EQ(area.bottom, IconCopy(29)->m_rect.bottom);
    EXPECT_EQ(limit, scrollBar.GetScrollPos());
    popup->SendMessage(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(IconCopy(0), panel->GetHighlighted());
    EXPECT_EQ(area.top, IconCopy(0)->m_rect.top);
    EXPECT_EQ(0, scrollBar.GetScrollPos());
    // Down walks the first column past the rows that show, each new row
    // scrolled in at the bottom.
    for (int row = 1; row < 8; ++row) {
        popup->SendMessage(WM_KEYDOWN, VK_DOWN);
        ASSERT_EQ(IconCopy(4 * row), panel->GetHighlighted()) << "row " << row;
        EXPECT_GE(IconCopy(4 * row)->m_rect.top, area.top) << "row " << row;
        EXPECT_LE(IconCopy(4 * row)->m_rect.bottom, area.bottom) << "row " << row;
    }
    EXPECT_EQ(limit, panel->m_nScrollOffset);
    // And Up back to the top, each row scrolled in above.
    for (int row = 6; row >= 0; --row) {
        popup->SendMessage(WM_KEYDOWN, VK_UP);
        ASSERT_EQ(IconCopy(4 * row), panel->GetHighlighted()) << "row " << row;
        EXPECT_GE(IconCopy(4 * row)->m_rect.top, area.top) << "row " << row;
    }
    EXPECT_EQ(0, panel->m_nScrollOffset);
    EXPECT_EQ(0, scrollBar.GetScrollPos());
}

TEST_F(GalleryPopupTest, TheSmallestSizeHoldsOneRowBesideTheScrollBar)
{
    auto* more = new CDARARibbonButton(6601, L"More Shapes...");
    gallery->AddSubItem(more);
    ASSERT_NE(nullptr, Open());
    const CSize least = panel->GetPaletteMenuSize();
    EXPECT_GE(least.cx, 38 + ::GetSystemMetrics(SM_CXVSCROLL));
    // One row of icons and the item.
    CDARABaseRibbonElement* item = menuBar->FindByOrigin(more);
    ASSERT_NE(nullptr, item);
    EXPECT_GT(least.cy, 38);
    EXPECT_LT(least.cy, 2 * 38 + item->m_rect.Height());
    // Outside a gallery there is no such size.
    CDARARibbonPanel plain;
    EXPECT_EQ(CSize(-1, -1), plain.GetPaletteMenuSize());
}

TEST_F(GalleryPopupTest, AnIconsTooltipComesFromTheElementUnderThePointerUnlessTheRibbonHasNone)
{
    gallery->SetIconToolTip(5, L"Arrow");
    ASSERT_NE(nullptr, Open());
    CToolTipCtrl* tip = menuBar->GetToolTip();
    ASSERT_NE(nullptr, tip);
    ASSERT_TRUE(tip->GetSafeHwnd());
    // The control asks the bar as it would when it shows over the icon.
    auto ask = [&](CPoint client) {
        CPoint screen = client;
        menuBar->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = tip->GetSafeHwnd();
        info.hdr.idFrom = 1;
        info.hdr.code = TTN_NEEDTEXTW;
        menuBar->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
        return CString(info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW ? info.lpszText : L"");
    };
    const CPoint onIcon = IconCopy(5)->m_rect.CenterPoint();
    EXPECT_STREQ(L"Arrow", (LPCTSTR)ask(onIcon));
    EXPECT_STREQ(L"Arrow", (LPCTSTR)menuBar->GetTipTextAt(onIcon));
    EXPECT_STREQ(L"", (LPCTSTR)ask(CPoint(-5, -5)));
    bar->EnableToolTips(FALSE);
    EXPECT_STREQ(L"", (LPCTSTR)ask(onIcon));
    bar->EnableToolTips(TRUE);
}

namespace {

// A gallery among a button's items, opened as a sub-menu of theirs; its
// copies in the popups are made from its class.
class ClosingGallery : public CDARARibbonPaletteButton {
    DECLARE_DYNCREATE(ClosingGallery)
public:
    ClosingGallery() = default;
    using CDARARibbonPaletteButton::CDARARibbonPaletteButton;
    BOOL IsLeftKeyClosingMenu() const override { return s_bCloses; }
    static BOOL s_bCloses;
};
BOOL ClosingGallery::s_bCloses = FALSE;

}  // namespace

IMPLEMENT_DYNCREATE(ClosingGallery, CDARARibbonPaletteButton)

TEST_F(RibbonFrameTest, TheLeftKeyOnAGalleryInASubMenuMovesAmongItsIconsUnlessTheGallerySaysClose)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0, CSize(16, 16), CSize(32, 32));
    auto* bullets = new CDARARibbonButton(6700, L"Bullets");
    auto* gallery = new ClosingGallery(6701, L"Library", -1, -1, CSize(20, 20), 8);
    gallery->m_nIconsInMenuRow = 4;
    bullets->AddSubItem(gallery);
    home->AddPanel(L"Paragraph")->Add(bullets);
    frame->MoveWindow(100, 40, 640, 400);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    for (BOOL closes : {FALSE, TRUE}) {
        SCOPED_TRACE(closes ? "the gallery closes on Left" : "Left moves");
        ClosingGallery::s_bCloses = closes;
        bullets->OnShowPopupMenu();
        CDARARibbonPanelMenu* items = CDARARibbonPanelMenu::GetActive();
        ASSERT_NE(nullptr, items);
        // Down to the gallery, Right opens its icons beside it.
        items->SendMessage(WM_KEYDOWN, VK_DOWN);
        items->SendMessage(WM_KEYDOWN, VK_RIGHT);
        CDARARibbonPanelMenu* icons = CDARARibbonPanelMenu::GetActive();
        ASSERT_NE(nullptr, icons);
        ASSERT_NE(items, icons);
        const HWND iconsWindow = icons->GetSafeHwnd();
        CDARARibbonPanel* panel = icons->GetRibbonMenuBar()->GetPanel();
        icons->SendMessage(WM_KEYDOWN, VK_RIGHT);
        icons->SendMessage(WM_KEYDOWN, VK_RIGHT);
        auto* second = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, panel->GetHighlighted());
        ASSERT_NE(nullptr, second);
        const int secondIndex = second->m_nIndex;
        icons->SendMessage(WM_KEYDOWN, VK_LEFT);
        if (closes) {
            EXPECT_FALSE(::IsWindow(iconsWindow));
            EXPECT_EQ(items, CDARARibbonPanelMenu::GetActive());
        } else {
            ASSERT_TRUE(::IsWindow(iconsWindow));
            auto* now = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, panel->GetHighlighted());
            ASSERT_NE(nullptr, now);
            EXPECT_EQ(secondIndex - 1, now->m_nIndex);
        }
        while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
    }
    ClosingGallery::s_bCloses = FALSE;
}

TEST_F(GalleryPopupTest, APopupIsNeverNarrowerThanAnIconAndItsItems)
{
    gallery->AddSubItem(new CDARARibbonButton(6601, L"A menu item with a rather long name"), -1, FALSE);
    ASSERT_TRUE(Open());
    const int least = panel->GetPaletteMenuSize().cx - (::GetSystemMetrics(SM_CXVSCROLL) + 2);
    ASSERT_GT(least, 1);
    const struct {
        int asked;
        int given;
    } cases[] = {{1, least}, {least + 50, least + 50}, {-5, least}};
    for (const auto& c : cases) {
        menuBar->SetPreferredSize(CSize(c.asked, 7));
        EXPECT_EQ(CSize(c.given, 7), menuBar->m_sizePreferred) << c.asked;
    }
}

TEST_F(GalleryPopupTest, AnInlineGallerysPopupCoversItAndBelongsToItsMenuButton)
{
    gallery->SetButtonMode(FALSE);
    bar->ForceRecalcLayout();
    ASSERT_TRUE(gallery->IsInline());
    CDARARibbonPaletteIcon* menuButton = gallery->GetEdgeButton(CDARARibbonPaletteIcon::MenuButton);
    ASSERT_NE(nullptr, menuButton);
    ASSERT_NE(nullptr, Open());
    CRect galleryRect = gallery->m_rect;
    bar->ClientToScreen(&galleryRect);
    EXPECT_EQ(galleryRect.left, PopupRect().left);
    EXPECT_EQ(galleryRect.top + 3, PopupRect().top);
    EXPECT_TRUE(menuButton->IsDroppedDown());
    EXPECT_EQ(menuButton, gallery->GetDroppedDown());
    // Its accessibility says so.
    CDARAAccessibilityData data;
    menuButton->SetACCData(bar, data);
    EXPECT_EQ(ROLE_SYSTEM_BUTTONDROPDOWNGRID, data.m_nAccRole);
    EXPECT_NE(0, data.m_bAccState & STATE_SYSTEM_PRESSED);
    EXPECT_STREQ(L"Close", (LPCTSTR)data.m_strAccDefAction);
    popup->CloseMenu();
    EXPECT_FALSE(menuButton->IsDroppedDown());
    EXPECT_EQ(nullptr, gallery->GetDroppedDown());
}

namespace {

std::vector<int> g_listHighlights;
UINT g_highlightMessage = 0;

LRESULT CALLBACK RecordHighlights(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && msg->message == g_highlightMessage)
        g_listHighlights.push_back((int)msg->wParam);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_F(GalleryPopupTest, MovingFromIconToIconTellsTheApplicationOfTheNewOneOnly)
{
    ASSERT_NE(nullptr, Open());
    g_highlightMessage = DARARibbonMessages().m_uiHighlightListItem;
    g_listHighlights.clear();
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, RecordHighlights, nullptr, ::GetCurrentThreadId());
    auto moveTo = [&](CDARABaseRibbonElement* element) {
        CPoint at = element->m_rect.CenterPoint(), screen = at;
        menuBar->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        menuBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    };
    moveTo(IconCopy(0));
    moveTo(IconCopy(1));
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ((std::vector<int>{0, 1}), g_listHighlights);
}

TEST_F(GalleryPopupTest, AnIconOnTheQuickAccessToolbarPutsItsGalleryThere)
{
    gallery->SetButtonMode(FALSE);
    bar->ForceRecalcLayout();
    CDARARibbonPaletteIcon* icon = nullptr;
    for (INT_PTR i = 0; i < gallery->m_arIcons.GetSize() && !icon; ++i)
        if (auto* candidate = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, gallery->m_arIcons[i]))
            if (candidate->IsIcon())
                icon = candidate;
    ASSERT_NE(nullptr, icon);
    CList<UINT, UINT> none;
    bar->SetQuickAccessCommands(none, FALSE);
    CDARARibbonQuickAccessToolbar& qat = bar->GetQuickAccessToolbar();
    ASSERT_TRUE(icon->OnAddToQAToolbar(qat));
    CList<UINT, UINT> commands;
    qat.GetCommands(commands);
    EXPECT_NE(nullptr, commands.Find(6600u));
    CDARABaseRibbonElement* added = nullptr;
    for (int i = 0; i < qat.GetCount() && !added; ++i)
        if (qat.GetButton(i)->GetID() == 6600u)
            added = qat.GetButton(i);
    ASSERT_NE(nullptr, added);
    EXPECT_TRUE(DYNAMIC_DOWNCAST(CDARARibbonPaletteButton, added) != nullptr);
}

TEST_F(GalleryPopupTest, APopupAsksForOneIconWithoutItsMargin)
{
    ASSERT_NE(nullptr, Open());
    // No items and no captions: one icon of 30 x 30 and the scroll bar beside it.
    EXPECT_EQ(CSize(30 + ::GetSystemMetrics(SM_CXVSCROLL), 30), panel->GetPaletteMenuSize());
}

TEST_F(GalleryPopupTest, AtASizeTheUserChoseTheIconsStartBelowTheUpperItemsWithAGap)
{
    gallery->AddSubItem(new CDARARibbonButton(6601, L"Above"), 0, TRUE);
    gallery->AddSubItem(new CDARARibbonButton(6602, L"Below"), 1, FALSE);
    ASSERT_NE(nullptr, Open());
    panel->m_bSizeIsLocked = TRUE;
    CClientDC dc(menuBar);
    panel->Reposition(&dc, CRect(0, 0, 200, 300));
    CDARABaseRibbonElement* above = nullptr;
    CDARABaseRibbonElement* below = nullptr;
    for (int i = 0; i < panel->GetCount(); ++i) {
        if (panel->GetElement(i)->GetID() == 6601)
            above = panel->GetElement(i);
        if (panel->GetElement(i)->GetID() == 6602)
            below = panel->GetElement(i);
    }
    ASSERT_NE(nullptr, above);
    ASSERT_NE(nullptr, below);
    EXPECT_EQ(above->m_rect.bottom + 4, IconCopy(0)->m_rect.top);
    EXPECT_EQ(300, below->m_rect.bottom);  // the lower items keep to the bottom
    popup->CloseMenu();
}

TEST_F(GalleryPopupTest, APopupOfAGivenHeightScrollsItsIconsThoughTheUserMayNotResizeIt)
{
    ASSERT_NE(nullptr, Open());
    CClientDC dc(menuBar);
    // Four icons a row; the scroll bar goes beside them.
    panel->Reposition(&dc, CRect(0, 0, 4 * 38, 100));
    CScrollBar& scrollBar = menuBar->GetPaletteScrollBar();
    ASSERT_TRUE(scrollBar.IsWindowVisible());
    EXPECT_TRUE(scrollBar.IsWindowEnabled());
    CRect rect;
    scrollBar.GetWindowRect(&rect);
    menuBar->ScreenToClient(&rect);
    EXPECT_EQ(::GetSystemMetrics(SM_CXVSCROLL), rect.Width());
    EXPECT_EQ(4 * 38, rect.left);
    // Eight rows of 38 pixels, 100 of them in sight.
    const SCROLLINFO info = ScrollInfo();
    EXPECT_EQ(0, info.nMin);
    EXPECT_EQ(8 * 38, info.nMax);
    EXPECT_EQ(100u, info.nPage);
    EXPECT_EQ(0, info.nPos);
}

TEST_F(GalleryPopupTest, ARangeHardlyLongerThanItsPageIsNotScrolled)
{
    ASSERT_NE(nullptr, Open());
    CClientDC dc(menuBar);
    CScrollBar& scrollBar = menuBar->GetPaletteScrollBar();
    const LPARAM handle = reinterpret_cast<LPARAM>(scrollBar.GetSafeHwnd());
    // Eight rows of 38 pixels in an area the given height: the range
    // exceeds the page by 304 - height.
    const struct {
        int height;
        int afterLineDown;
        int afterBottom;
    } cases[] = {{303, 0, 0}, {302, 2, 2}, {200, 38, 104}};
    for (const auto& c : cases) {
        panel->Reposition(&dc, CRect(0, 0, 4 * 38, c.height));
        ASSERT_EQ(8 * 38, ScrollInfo().nMax) << c.height;
        ASSERT_EQ(static_cast<UINT>(c.height), ScrollInfo().nPage) << c.height;
        menuBar->SendMessage(WM_VSCROLL, SB_LINEDOWN, handle);
        EXPECT_EQ(c.afterLineDown, panel->m_nScrollOffset) << c.height;
        menuBar->SendMessage(WM_VSCROLL, SB_BOTTOM, handle);
        EXPECT_EQ(c.afterBottom, panel->m_nScrollOffset) << c.height;
        EXPECT_EQ(c.afterBottom, scrollBar.GetScrollPos()) << c.height;
    }
}

namespace {

// A look that draws the library's scroll bars itself.
class ScrollBarLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(ScrollBarLook)
public:
    BOOL DrawsScrollBars() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(ScrollBarLook, CDARAVisualManager)

}  // namespace

TEST_F(GalleryPopupTest, TheScrollBarBesideTheIconsIsTheLibrarysOwnAndFollowsThePointer)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(ScrollBarLook));
    gallery->EnableMenuResize();
    ASSERT_NE(nullptr, Open());
    CScrollBar& scrollBar = menuBar->GetPaletteScrollBar();
    ASSERT_TRUE(scrollBar.IsWindowVisible());
    // A look that draws scroll bars draws this one: it follows the pointer
    // over its arrows itself.
    auto* own = DYNAMIC_DOWNCAST(CDARAScrollBar, CWnd::FromHandlePermanent(scrollBar.GetSafeHwnd()));
    ASSERT_NE(nullptr, own);
    EXPECT_TRUE(own->IsCustom());
    CRect client;
    scrollBar.GetClientRect(&client);
    scrollBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.Width() / 2, 2));
    EXPECT_EQ(CDARAScrollBar::PartFirstArrow, own->GetHotPart());
}
