// A button's menu: its sub-items stacked in a popup below it, opened by the
// mouse or its key tip, walked and chosen with the keys, nested menus beside
// their item; a Windows menu in a library popup menu.
#include "RibbonFixtures.h"
#include "RibbonImages.h"

#include "UiHarness.h"
#include "tests/officeui/IdlePass.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonKeyTip.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/ribbon/DARARibbonMessages.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

using ribbontest::RibbonFrameTest;

namespace {

// Fixture with one button, File, whose five sub-items the tests address by position: 0 New, 1
// Open, 2 the separator, 3 Save As, 4 Print. Those numbers appear as literals in the tests, so an
// item may be appended, as the repeat test does, but one inserted earlier would shift them all.
class ButtonMenuTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since bar and frame, used from the next statement on,
        // come from it.
        RibbonFrameTest::SetUp();
        CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
        CDARARibbonPanel* panel = home->AddPanel(L"File");
        file = new CDARARibbonButton(0, L"File");
        file->AddSubItem(new CDARARibbonButton(7001, L"&New"));
        file->AddSubItem(new CDARARibbonButton(7002, L"&Open"));
        // The separator takes position 2. It counts in GetCount() and in the stacking of the rows,
        // but the keys pass over it and it gets no key tip.
        file->AddSubItem(new CDARARibbonSeparator);
        // Id 0 leaves Save As without a command of its own, so choosing it can only open its two
        // items. Tests that need a split item give it an id afterwards.
        auto* saveAs = new CDARARibbonButton(0, L"Save &As");
        saveAs->AddSubItem(new CDARARibbonButton(7011, L"&Text"));
        saveAs->AddSubItem(new CDARARibbonButton(7012, L"&Mail"));
        file->AddSubItem(saveAs);
        auto* print = new CDARARibbonButton(7004, L"&Print");
        file->AddSubItem(print);
        panel->Add(file);
        frame->ShowWindow(SW_SHOWNA);
        // The layout gives file the m_rect that the tests click in. A button added later in a test
        // has to be laid out again before its rectangle can be used.
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        // Menus nest, so GetActive() is asked again after each close until it returns null. This
        // clears up after tests that end with a menu open, and it happens before the base takes
        // the frame down.
        while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
        RibbonFrameTest::TearDown();
    }
    // Returns the panel of the active, that is innermost, popup, or null when no ribbon popup is
    // open. Its elements are the popup's own objects, not necessarily those added to the button,
    // so tests look positions up here or go through FindByOrigin.
    CDARARibbonPanel* OpenPanel() const
    {
        CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
        return popup ? popup->GetRibbonMenuBar()->GetPanel() : nullptr;
    }
    // Sends the key to whichever popup is active at that moment, so after a nested menu opens the
    // same call drives the nested one. The message is sent, not posted, and its effect can be
    // checked on return. A failed ASSERT leaves only this helper and the calling test goes on.
    // Letters are passed as capitals, since WM_KEYDOWN carries virtual key codes.
    void Key(UINT nChar) const
    {
        ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
        CDARARibbonPanelMenu::GetActive()->SendMessage(WM_KEYDOWN, nChar);
    }
    // Gives the highlighted element's raw label, ampersand included, hence expectations such as
    // "&New". Without a popup or without a highlight the result is "(none)", so a comparison fails
    // with a readable text instead of a null access.
    CString Highlighted() const
    {
        CDARARibbonPanel* panel = OpenPanel();
        return panel && panel->GetHighlighted() ? panel->GetHighlighted()->m_strText : CString(L"(none)");
    }
    // Pumps messages for up to two seconds until a command is recorded, then compares the whole
    // list with the one id. An extra command recorded by then fails the test too. The list must be
    // empty beforehand, so a test that runs two commands clears it in between.
    void ExpectCommand(UINT nID)
    {
        EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
        EXPECT_EQ(std::vector<UINT>{nID}, frame->m_commands);
    }
    CDARARibbonButton* file = nullptr;
};

}  // namespace

TEST_F(ButtonMenuTest, AClickOpensTheItemsStackedBelowTheButtonAndAnItemRunsItsCommand)
{
    file->OnLButtonDown(file->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(file->IsDroppedDown());
    EXPECT_EQ(popup, file->GetPopupMenu());
    CDARARibbonPanel* items = OpenPanel();
    // Four items and the separator.
    ASSERT_EQ(5, items->GetCount());
    EXPECT_TRUE(items->m_bMenuMode);
    // One item under the other, all as wide as the menu; the separator is
    // thin and starts after no image column (no category images here).
    for (int i = 1; i < items->GetCount(); ++i) {
        // Each row is compared with the one before it, which is why the loop starts at 1. Equal
        // bottom and top mean neither gap nor overlap, and equal right edges mean one common width
        // limit.
        const CRect above = items->GetElement(i - 1)->m_rect, below = items->GetElement(i)->m_rect;
        EXPECT_EQ(above.bottom, below.top) << i;
        EXPECT_EQ(above.right, below.right) << i;
    }
    EXPECT_EQ(4, items->GetElement(2)->m_rect.Height());
    EXPECT_GT(items->GetElement(0)->m_rect.Width(), items->GetElement(0)->m_rect.Height());
    CRect popupRect, buttonRect = file->m_rect;
    popup->GetWindowRect(&popupRect);
    // m_rect is in the bar's client coordinates and GetWindowRect in screen coordinates, so the
    // button's rectangle is converted before the edges are compared.
    bar->ClientToScreen(&buttonRect);
    EXPECT_EQ(buttonRect.left, popupRect.left);
    EXPECT_EQ(buttonRect.bottom, popupRect.top);
    // The frame sends its keys and outside clicks to the popup.
    EXPECT_EQ(popup, CDARAFrameImpl::GetActivePopupMenu());

    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    const CPoint at = items->GetElement(1)->m_rect.CenterPoint();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    // The item is chosen by press and release together, after a move that lets the bar find the
    // element under the pointer. All three points are in the client coordinates of the menu bar
    // inside the popup, not of the ribbon.
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // From here on popup, items and menuBar belong to a closed menu and are not touched again. The
    // checks use only the static GetActive(), the button and the frame.
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(file->IsDroppedDown());
    EXPECT_EQ(nullptr, file->GetPopupMenu());
    ExpectCommand(7002);
}

TEST_F(ButtonMenuTest, APlainMenusSeparatorLeavesTheImageColumnClear)
{
    file->OnLButtonDown(file->m_rect.CenterPoint());
    CDARARibbonPanel* items = OpenPanel();
    ASSERT_NE(nullptr, items);
    CDARABaseRibbonElement* separator = items->GetElement(2);
    ASSERT_TRUE(separator->IsSeparator());
    ASSERT_TRUE(separator->m_bIsDefaultMenuLook);
    const CRect r = separator->m_rect;
    const COLORREF paper = RGB(255, 0, 255);
    // Magenta paper stands for "not painted". The canvas is four pixels larger than the item's
    // right and bottom edges, so the whole item fits at its own coordinates.
    uitest::DibCanvas canvas(r.right + 4, r.bottom + 4, paper);
    separator->OnDraw(CDC::FromHandle(canvas.Dc()));
    // Without images the column shrinks to a margin on both sides plus 2 pixels. With a margin of
    // 2, for example, that is 2 * 2 + 2 = 6.
    const int column = 2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin() + 2;
    const int width = r.Width() - column;
    // If the item were no wider than the column, the line check below would count pixels in an
    // empty rectangle and pass without testing anything.
    ASSERT_GT(width, 0);
    // The expected count is the full area of the column, so a single painted pixel fails it. A
    // column of 6 in a row 4 high must give 24.
    EXPECT_EQ(column * r.Height(), canvas.CountColor(CRect(r.left, r.top, r.left + column, r.bottom), paper));
    // The line runs on from there to the item's end.
    const int y = (r.top + r.bottom) / 2 - 1;
    // The rectangle is one pixel high, at the row just above the middle. For an item from 50 to 54
    // that is (50 + 54) / 2 - 1 = 51. No paper left in it means the line has no gap up to the
    // item's right edge.
    EXPECT_EQ(0, canvas.CountColor(CRect(r.left + column, y, r.right, y + 1), paper));
}

TEST_F(ButtonMenuTest, TheKeysWalkTheItemsWrappingAndSkipTheSeparator)
{
    // The key tip opens the menu with its first item selected.
    EXPECT_FALSE(file->OnKey(FALSE));  // a ribbon popup carries on with its own key tips
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_STREQ(L"&New", (LPCTSTR)Highlighted());
    // Each step starts from where the one before it left the highlight, so the order of the table
    // matters. Down from Print wraps to New and Up from New wraps to Print. Down from Open and Up
    // from Print both land on Save As, once from each side of the list, with the separator never
    // highlighted.
    struct Step {
        UINT key;
        const wchar_t* highlighted;
    } steps[] = {
        {VK_DOWN, L"&Open"}, {VK_DOWN, L"Save &As"}, {VK_DOWN, L"&Print"}, {VK_DOWN, L"&New"},
        {VK_UP, L"&Print"},  {VK_HOME, L"&New"},     {VK_END, L"&Print"},  {VK_UP, L"Save &As"},
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_STREQ(step.highlighted, (LPCTSTR)Highlighted()) << step.key;
    }
    // Moving the highlight alone must run nothing, and the same check after Escape shows that
    // leaving the menu runs nothing either.
    EXPECT_TRUE(frame->m_commands.empty());
    Key(VK_ESCAPE);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(file->IsDroppedDown());
    EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(ButtonMenuTest, EnterAndAMnemonicRunTheirItemButADisabledItemIgnoresItsMnemonic)
{
    // The menu opens with New highlighted, so a single Down reaches Open and Enter must give 7002.
    file->OnKey(TRUE);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    ExpectCommand(7002);

    // ExpectCommand compares the complete list, so the 7002 of the first half has to go before the
    // second half runs.
    frame->m_commands.clear();
    file->OnKey(TRUE);
    // The flag is set on the element in the open popup, after opening, because that is the object
    // the key handling looks at.
    OpenPanel()->GetElement(4)->m_bIsDisabled = TRUE;
    // P is the mnemonic of the item just disabled: the menu stays open. The later
    // ExpectCommand(7001) also proves that this key recorded no 7004, since the list may hold
    // nothing but 7001.
    Key('P');
    EXPECT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    Key('N');
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    ExpectCommand(7001);
}

TEST_F(ButtonMenuTest, AnItemWithItsOwnItemsOpensThemBesideItAndACommandThereClosesBoth)
{
    file->OnKey(TRUE);
    CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
    Key('A');  // the item with a menu opens it
    CDARARibbonPanelMenu* inner = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, inner);
    ASSERT_NE(outer, inner);
    EXPECT_STREQ(L"&Text", (LPCTSTR)Highlighted());
    // The nested menu is held against the outer popup's element, whose rectangle is in the
    // coordinates of the outer menu bar. The inner popup starts at that element's right edge and
    // is level with its top.
    CDARABaseRibbonElement* item = outer->GetRibbonMenuBar()->GetPanel()->GetElement(3);
    EXPECT_TRUE(item->IsDroppedDown());
    CRect itemRect = item->m_rect, innerRect;
    outer->GetRibbonMenuBar()->ClientToScreen(&itemRect);
    inner->GetWindowRect(&innerRect);
    EXPECT_EQ(itemRect.right, innerRect.left);
    EXPECT_EQ(itemRect.top, innerRect.top);

    // Left goes back to the outer menu, Right opens the inner one again.
    Key(VK_LEFT);
    // Two places have to agree again after Left: the active ribbon popup and the frame's active
    // popup. If the frame still pointed to the closed inner menu, later keys and clicks would go
    // astray.
    EXPECT_EQ(outer, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(item->IsDroppedDown());
    EXPECT_EQ(outer, CDARAFrameImpl::GetActivePopupMenu());
    Key(VK_RIGHT);
    inner = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(outer, inner);
    // The reopened menu starts at its first item, Text (7011), so one Down and Enter choose Mail
    // (7012).
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(file->IsDroppedDown());
    ExpectCommand(7012);
}

TEST_F(ButtonMenuTest, ACommandFromTheWindowsMenuOfAnItemClosesTheMenuRoundTheItem)
{
    frame->m_bAutoMenuEnable = FALSE;  // the command has no handler to find
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 7101, L"&First");
    auto* more = new CDARARibbonButton(0, L"More");
    auto* sub = new CDARARibbonButton(0, L"&Windows");
    sub->SetMenu(menu.GetSafeHmenu());
    // A second button is built here because this test needs an outer ribbon popup round an item
    // that opens a Windows menu. The item itself has no sub-items, since those would be shown in
    // place of the menu.
    more->AddSubItem(sub);
    bar->GetCategory(0)->GetPanel(0)->Add(more);
    frame->RecalcLayout();
    // The button was added after the set-up's layout, so it needs a layout of its own before its
    // menu can be placed.
    bar->ForceRecalcLayout();
    more->OnKey(TRUE);
    CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, outer);
    Key('W');
    // The popup is looked up through the frame, since a library popup menu is not what
    // CDARARibbonPanelMenu::GetActive() reports. The ribbon popup class derives from
    // CDARAPopupMenu, so the first cast would accept both kinds and the second has to rule the
    // ribbon kind out.
    auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, CDARAFrameImpl::GetActivePopupMenu());
    ASSERT_NE(nullptr, popup);
    ASSERT_EQ(nullptr, DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, popup));
    // The pointer rests on the outer menu: only the command may close it.
    CRect outerRect;
    outer->GetWindowRect(&outerRect);
    ::SetCursorPos(outerRect.CenterPoint().x, outerRect.CenterPoint().y);
    // F is the mnemonic of First in the Windows menu. The key goes to the inner popup directly, so
    // closing the outer one can only follow from the command.
    popup->SendMessage(WM_KEYDOWN, 'F');
    ExpectCommand(7101);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive()) << "the menu round the item closed";
    EXPECT_FALSE(more->IsDroppedDown());
    // The local CMenu destroys its handle at the end of the test body, which is before TearDown
    // runs. The button therefore lets go of the handle first.
    sub->SetMenu(nullptr);
}

TEST_F(ButtonMenuTest, AnItemWithoutACommandClosesOnlyItsOwnMenu)
{
    auto* more = new CDARARibbonButton(0, L"More");
    auto* sub = new CDARARibbonButton(0, L"&Sub");
    // Idle has neither an id nor items, so Enter on it has nothing to run and nothing to open.
    // Run, beside it, has a command and shows the contrast: the same nested menu then closes
    // together with the outer one.
    sub->AddSubItem(new CDARARibbonButton(0, L"&Idle"));
    sub->AddSubItem(new CDARARibbonButton(7301, L"&Run"));
    more->AddSubItem(sub);
    bar->GetCategory(0)->GetPanel(0)->Add(more);
    frame->RecalcLayout();
    bar->ForceRecalcLayout();
    more->OnKey(TRUE);
    CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, outer);
    Key('S');
    CDARARibbonPanelMenu* inner = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, inner);
    ASSERT_NE(outer, inner);
    EXPECT_STREQ(L"&Idle", (LPCTSTR)Highlighted());
    Key(VK_RETURN);
    EXPECT_EQ(outer, CDARARibbonPanelMenu::GetActive()) << "the outer menu stays open";
    // A command chosen there closes both.
    Key('S');
    // S opened the nested menu a second time. Without this check the R below could be sent to the
    // outer menu and the test would fail for a less obvious reason.
    ASSERT_NE(outer, CDARARibbonPanelMenu::GetActive());
    Key('R');
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    ExpectCommand(7301);
}

TEST_F(ButtonMenuTest, AWindowsMenuOpensInALibraryPopupMenuAndItemsWinOverIt)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 7101, L"First");
    menu.AppendMenu(MF_STRING, 7102, L"Second");
    auto* plain = new CDARARibbonButton(0, L"Plain");
    plain->SetMenu(menu.GetSafeHmenu());
    bar->GetCategory(0)->GetPanel(0)->Add(plain);
    frame->RecalcLayout();
    plain->OnLButtonDown(plain->m_rect.CenterPoint());
    CWnd* open = CDARAFrameImpl::GetActivePopupMenu();
    ASSERT_NE(nullptr, open);
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, open));
    auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, open);
    ASSERT_NE(nullptr, popup);
    // Both entries of the Windows menu arrive in the library popup.
    EXPECT_EQ(2, popup->GetMenuItemCount());
    EXPECT_TRUE(plain->IsDroppedDown());
    // Closing the popup from outside has to reset the button's dropped-down state, which otherwise
    // would stay set with no menu on screen.
    popup->SendMessage(WM_CLOSE);
    EXPECT_FALSE(plain->IsDroppedDown());
    EXPECT_TRUE(::IsMenu(menu.GetSafeHmenu()));  // the button keeps its menu

    // Sub-items are shown rather than the menu.
    plain->AddSubItem(new CDARARibbonButton(7103, L"Item"));
    // The Windows menu is still attached at this point. The single element in the ribbon popup
    // shows that the sub-item was chosen over the two menu entries.
    plain->OnLButtonDown(plain->m_rect.CenterPoint());
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_EQ(1, OpenPanel()->GetCount());
    plain->ClosePopupMenu();
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(plain->IsDroppedDown());
    // The handle is detached before the local CMenu destroys it at the end of the test body.
    plain->SetMenu(nullptr);
}

TEST_F(ButtonMenuTest, ASplitButtonShowsItsMenuStateToAccessibility)
{
    CDARAAccessibilityData data;
    file->SetACCData(bar, data);
    EXPECT_EQ(0x38, data.m_nAccRole);
    // m_bAccState is a set of bits despite its prefix, so single flags are tested with & and other
    // bits may be set as well.
    EXPECT_TRUE(data.m_bAccState & STATE_SYSTEM_HASPOPUP);
    EXPECT_FALSE(data.m_bAccState & STATE_SYSTEM_PRESSED);
    EXPECT_STREQ(L"Open", (LPCTSTR)data.m_strAccDefAction);
    file->OnShowPopupMenu();
    // The same record is filled again on purpose: state and default action must be written anew
    // for the open menu rather than kept from the first call.
    file->SetACCData(bar, data);
    EXPECT_TRUE(data.m_bAccState & STATE_SYSTEM_PRESSED);
    EXPECT_STREQ(L"Close", (LPCTSTR)data.m_strAccDefAction);
    // A button with an id and no items is the counterpart: its role is that of a push button, and
    // the role left in the record by the split button is overwritten.
    CDARARibbonButton lone(7300, L"Lone");
    lone.SetACCData(bar, data);
    EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, data.m_nAccRole);
}

TEST_F(RibbonFrameTest, ItemsOfAButtonMadeBeforeItsCategoryShowTheirLargeImagesInThePopup)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    ribbontest::FillStrip(home->m_LargeImages, 32, {RGB(255, 0, 0)});
    // The button and its items are made before the category is known:
    // then no item has an image yet.
    auto* paste = new CDARARibbonButton(0, L"Paste");
    // The last two arguments are the small and the large image index. -1 means no small image, and
    // 0 picks the only image of the category's large strip.
    auto* large = new CDARARibbonButton(7101, L"&Keep", -1, 0);
    auto* plain = new CDARARibbonButton(7102, L"&Text");
    paste->AddSubItem(large);
    paste->AddSubItem(plain);
    // Only here do the button and its items get to know a category. The popup must therefore look
    // for images when it opens and not rely on what was found at construction.
    home->AddPanel(L"Clipboard")->Add(paste);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    paste->OnShowPopupMenu();
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    // One item with a large image is enough to take the popup as a whole out of the plain menu
    // look, while each element still has its own flag, checked below.
    EXPECT_FALSE(menuBar.m_bDefaultMenuLook);
    CDARARibbonPanel* items = menuBar.GetPanel();
    ASSERT_EQ(2, items->GetCount());
    // The item with the large image is a ribbon button as tall as its
    // image; the other stays a menu item.
    EXPECT_GE(items->GetElement(0)->m_rect.Height(), 32);
    EXPECT_FALSE(items->GetElement(0)->m_bIsDefaultMenuLook);
    EXPECT_TRUE(items->GetElement(1)->m_bIsDefaultMenuLook);
    EXPECT_LT(items->GetElement(1)->m_rect.Height(), 32);
    popup->CloseMenu();
}

TEST_F(RibbonFrameTest, AButtonsItemsShowTheirSmallImageInAMenuRowAndAnItemWithOnlyALargeOneKeepsItsLargeRow)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    // Every image has a colour of its own, and none equals the magenta paper, so the bounds of a
    // colour on the canvas tell where that image was drawn and whether it was drawn at all.
    const COLORREF kSmall = RGB(0, 160, 0), kBothLarge = RGB(200, 0, 0), kOnlyLarge = RGB(0, 0, 200);
    ribbontest::FillStrip(home->m_SmallImages, 16, {kSmall});
    ribbontest::FillStrip(home->m_LargeImages, 32, {kBothLarge, kOnlyLarge});
    auto* paste = new CDARARibbonButton(0, L"Paste");
    // The three items cover the cases: Both has small image 0 and large image 0, Large has only
    // large image 1, and Text has none and gives the height of a plain row.
    paste->AddSubItem(new CDARARibbonButton(7111, L"&Both", 0, 0));
    paste->AddSubItem(new CDARARibbonButton(7112, L"&Large", -1, 1));
    paste->AddSubItem(new CDARARibbonButton(7113, L"&Text"));
    home->AddPanel(L"Clipboard")->Add(paste);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    paste->OnShowPopupMenu();
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* items = popup->GetRibbonMenuBar()->GetPanel();
    ASSERT_EQ(3, items->GetCount());
    // The rectangles are copied by value because the menu is closed before they are compared with
    // the drawing, and its elements should not be used after that.
    const CRect both = items->GetElement(0)->m_rect;
    const CRect large = items->GetElement(1)->m_rect;
    const CRect text = items->GetElement(2)->m_rect;
    const CRect bounds = items->m_rect;
    uitest::DibCanvas canvas(bounds.right + 2, bounds.bottom + 2, RGB(255, 0, 255));
    CDC* dc = CDC::FromHandle(canvas.Dc());
    // The panel is drawn to a memory canvas and not by its window, so the test selects the
    // ribbon's font itself and puts the old one back afterwards.
    CFont* old = dc->SelectObject(bar->GetRibbonFont());
    items->OnDraw(dc);
    dc->SelectObject(old);
    popup->CloseMenu();
    // An item with a small and a large image is a row of its small image
    // and label, as high as a plain item's row; its large image is not drawn.
    const CRect small = canvas.BoundsOfColor(kSmall);
    EXPECT_EQ(CSize(16, 16), small.Size());
    // The intersection of the image and its row equals the image only when the image lies wholly
    // inside the row.
    EXPECT_EQ(small, small & both) << both;
    EXPECT_TRUE(CRect(canvas.BoundsOfColor(kBothLarge)).IsRectEmpty());
    EXPECT_LT(both.Height(), 32);
    EXPECT_EQ(text.Height(), both.Height());
    // An item with only a large image keeps a row its large image fits in.
    const CRect only = canvas.BoundsOfColor(kOnlyLarge);
    EXPECT_EQ(CSize(32, 32), only.Size());
    EXPECT_EQ(only, only & large) << large;
    // The row must be strictly higher than the 32 pixel image, which leaves room round it.
    EXPECT_GT(large.Height(), 32);
}

TEST_F(RibbonFrameTest, AButtonsItemsAreDrawnWithoutTheFrameOfARibbonPanel)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    ribbontest::FillStrip(home->m_SmallImages, 16, {RGB(0, 160, 0)});
    ribbontest::FillStrip(home->m_LargeImages, 32, {RGB(0, 0, 200)});
    auto* paste = new CDARARibbonButton(0, L"Paste");
    paste->AddSubItem(new CDARARibbonButton(7121, L"&Keep", -1, 0));
    // This item is the reverse of Keep, with a small image and no large one, so both kinds of row
    // are present when the edges are checked.
    paste->AddSubItem(new CDARARibbonButton(7122, L"&Text", 0, -1));
    home->AddPanel(L"Clipboard")->Add(paste);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    paste->OnShowPopupMenu();
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* items = popup->GetRibbonMenuBar()->GetPanel();
    ASSERT_EQ(2, items->GetCount());
    // The items of a list are not a panel of a page of the ribbon.
    EXPECT_EQ(nullptr, items->GetParentCategory());
    const CRect bounds = items->m_rect;
    const COLORREF kPaper = RGB(255, 0, 255);
    uitest::DibCanvas canvas(bounds.right + 2, bounds.bottom + 2, kPaper);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    CFont* old = dc->SelectObject(bar->GetRibbonFont());
    items->OnDraw(dc);
    dc->SelectObject(old);
    popup->CloseMenu();
    // Nothing frames the list: the idle items leave their edges unpainted.
    const CRect top(bounds.left, bounds.top, bounds.right, bounds.top + 1);
    const CRect right(bounds.right - 1, bounds.top, bounds.right, bounds.bottom);
    // The two strips are one pixel thick, along the top and right edges. The count of paper pixels
    // has to equal the strip's full length, so even one pixel of a border line would fail.
    EXPECT_EQ(top.Width(), canvas.CountColor(top, kPaper));
    EXPECT_EQ(right.Height(), canvas.CountColor(right, kPaper));
}

namespace {

// The hook procedure has no parameter for user data, so it reports through these two file-level
// variables. The test resets the counter before installing the hook and reads the element only
// along with the count.
UINT s_beforeShowSeen = 0;
LPARAM s_beforeShowElement = 0;

// Runs for messages sent to windows of the hooked thread, before the window procedure gets them.
// For WH_CALLWNDPROC lParam points to a CWPSTRUCT, whose own lParam carries the element in the
// message watched here.
LRESULT CALLBACK RecordBeforeShow(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The code is tested first, so the structure is read only when the hook is told to process a
    // message.
    if (code == HC_ACTION && msg->message == DARARibbonMessages().m_uiBeforeShowItemMenu) {
        ++s_beforeShowSeen;
        s_beforeShowElement = msg->lParam;
    }
    // Every message is passed on, whether counted or not, so other hooks keep working. The first
    // argument is ignored by the system and may be null.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_F(ButtonMenuTest, AButtonWithNothingToOpenStillTellsTheFrameAndIsNotDroppedDown)
{
    auto* bare = new CDARARibbonButton(7301, L"Bare");
    bar->GetCategory(0)->GetPanel(0)->Add(bare);
    // The new button needs a layout before its menu is asked for.
    bar->ForceRecalcLayout();
    s_beforeShowSeen = 0;
    // With a null module and the current thread's id the hook covers this thread only, which is
    // enough because the frame lives on it.
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, RecordBeforeShow, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    // No ASSERT stands between a successful installation and the removal below: it would return
    // from the test and leave the hook in place for later tests.
    bare->OnShowPopupMenu();
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(1u, s_beforeShowSeen);
    // The message names the button itself, so a frame that hears it could still fill the menu.
    // Here nobody does, and the button must not end up marked as dropped down.
    EXPECT_EQ(reinterpret_cast<LPARAM>(bare), s_beforeShowElement);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(bare->IsDroppedDown());
}

TEST_F(RibbonFrameTest, TheApplicationButtonOpensTheMainCategoryFromItsMiddle)
{
    auto* appButton = new CDARARibbonMainButton;
    bar->SetApplicationButton(appButton, CSize(40, 40));
    bar->m_bAutoDestroyMainButton = TRUE;
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(7603, L"Undo"));
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    ASSERT_FALSE(appButton->m_rect.IsRectEmpty());
    // Without a main category the button opens nothing.
    EXPECT_FALSE(appButton->ShowMainMenu());
    appButton->OnLButtonDown(appButton->m_rect.CenterPoint());
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());

    CDARARibbonPanel* main = bar->AddMainCategory(L"File", 0, 0);
    ASSERT_NE(nullptr, main);
    main->Add(new CDARARibbonButton(7601, L"&New"));
    main->Add(new CDARARibbonButton(7602, L"&Open"));
    // The item of the main category is found by its id as the very object that was added, not as a
    // copy.
    EXPECT_EQ(main->GetElement(1), bar->FindByID(7602, FALSE, TRUE));
    appButton->OnLButtonDown(appButton->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(appButton->IsDroppedDown());
    EXPECT_EQ(2, popup->GetRibbonMenuBar()->GetPanel()->GetCount());
    CRect buttonRect = appButton->m_rect, popupRect;
    // The popup is aligned with the button's left edge but starts at half its height. A button
    // from 0 to 40 has the popup's top at 20, so the menu covers its lower half.
    bar->ClientToScreen(&buttonRect);
    popup->GetWindowRect(&popupRect);
    EXPECT_EQ(buttonRect.left, popupRect.left);
    EXPECT_EQ(buttonRect.CenterPoint().y, popupRect.top);
    popup->CloseMenu();
    EXPECT_FALSE(appButton->IsDroppedDown());

    // Its key tip opens the menu too, and key-tip mode goes on inside it.
    EXPECT_FALSE(appButton->OnKey(FALSE));
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    CDARARibbonPanelMenu::GetActive()->CloseMenu();
}

// An item that repeats while held, three times at most.
class RepeatingMenuItem : public CDARARibbonButton {
    DECLARE_DYNCREATE(RepeatingMenuItem)
public:
    // The dynamic creation macro builds objects without arguments, so a default constructor has to
    // exist beside the one the test uses.
    RepeatingMenuItem() = default;
    RepeatingMenuItem(UINT nID, LPCTSTR lpszText) : CDARARibbonButton(nID, lpszText) {}
    // The delay is handed back through the reference. Its length has no influence on the test,
    // which sends the timer messages by hand.
    BOOL IsAutoRepeatMode(int& nDelay) const override
    {
        nDelay = 40;
        return TRUE;
    }
    // The counter is raised before the comparison: the first two calls give 1 and 2 and return
    // TRUE, the third gives 3 and returns FALSE. The third repeat therefore still counts and is
    // the one that stops the timer.
    BOOL OnAutoRepeat() override { return ++s_repeats < 3; }
    // Static because the popup shows a different object from the one added to the button. Both
    // share this count, which the test sets back to 0 before use.
    static int s_repeats;
};
IMPLEMENT_DYNCREATE(RepeatingMenuItem, CDARARibbonButton)
int RepeatingMenuItem::s_repeats = 0;

namespace {

// The pointer comes to an element of a popup's bar: the cursor goes there
// and the window that holds the mouse hears of the move.
void PointAt(CDARARibbonPanelMenuBar& owner, CDARABaseRibbonElement* element, CWnd* receiver = nullptr)
{
    // The point goes from the owner's client area to the screen and then to the receiver's client
    // area. With the owner at (100, 100), the element's centre at (50, 30) and the receiver at
    // (200, 160), the screen point is (150, 130) and the message carries (-50, -30). Negative
    // values are normal here, and MAKELPARAM keeps them only as signed 16-bit halves.
    CPoint screen = element->m_rect.CenterPoint();
    owner.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    // Without a receiver the owner gets the move itself. With a nested popup open its bar is
    // passed instead, because that window holds the mouse.
    CWnd* to = receiver ? receiver : &owner;
    CPoint client = screen;
    to->ScreenToClient(&client);
    to->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
}

}  // namespace

TEST_F(ButtonMenuTest, ANestedMenuOpensAndClosesWhenItsTimerRunsUnlessThePointerCameBack)
{
    file->OnLButtonDown(file->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARARibbonPanel* items = menuBar.GetPanel();
    CDARABaseRibbonElement* open = items->GetElement(1);
    CDARABaseRibbonElement* saveAs = items->GetElement(3);
    CDARABaseRibbonElement* print = items->GetElement(4);

    PointAt(menuBar, saveAs);
    EXPECT_EQ(saveAs, items->GetHighlighted());
    EXPECT_FALSE(saveAs->IsDroppedDown());  // not before the delay
    // The timer message is sent by hand, so the test need not wait for the real delay and decides
    // exactly when it runs out.
    menuBar.SendMessage(WM_TIMER, CDARARibbonPanelMenuBar::kShowMenuTimer);
    ASSERT_TRUE(saveAs->IsDroppedDown());
    CDARARibbonPanelMenu* nested = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(popup, nested);
    CDARARibbonPanelMenuBar& nestedBar = *nested->GetRibbonMenuBar();

    // On to Print (the nested popup holds the mouse and passes the move
    // back): Save As stays open for the delay, and when the pointer is
    // back on it by then, after it too.
    PointAt(menuBar, print, &nestedBar);
    EXPECT_EQ(print, items->GetHighlighted());
    EXPECT_TRUE(saveAs->IsDroppedDown());
    PointAt(menuBar, saveAs, &nestedBar);
    // The timer was started by the move to Print, but the highlight is back on Save As when it
    // runs out, so there is nothing to close.
    menuBar.SendMessage(WM_TIMER, CDARARibbonPanelMenuBar::kCloseMenuTimer);
    EXPECT_TRUE(saveAs->IsDroppedDown());
    EXPECT_EQ(nested, CDARARibbonPanelMenu::GetActive());

    // The close timer finds the pointer over Save As before any move told
    // of it: the menu stays and nothing else changes until the pointer moves.
    PointAt(menuBar, print, &nestedBar);
    CPoint over = saveAs->m_rect.CenterPoint();
    menuBar.ClientToScreen(&over);
    ::SetCursorPos(over.x, over.y);
    menuBar.SendMessage(WM_TIMER, CDARARibbonPanelMenuBar::kCloseMenuTimer);
    EXPECT_TRUE(saveAs->IsDroppedDown());
    // Only the cursor was moved, without a mouse message. The highlight therefore still says Print
    // although the pointer is over Save As, which tells that the timer looks at the real cursor
    // position and not at the highlight alone.
    EXPECT_EQ(print, items->GetHighlighted());
    EXPECT_EQ(nested, CDARARibbonPanelMenu::GetActive());

    // Away to Open: the close timer closes it, and no menu opens for Open.
    PointAt(menuBar, open, &nestedBar);
    EXPECT_EQ(open, items->GetHighlighted());
    EXPECT_TRUE(saveAs->IsDroppedDown());
    menuBar.SendMessage(WM_TIMER, CDARARibbonPanelMenuBar::kCloseMenuTimer);
    EXPECT_FALSE(saveAs->IsDroppedDown());
    EXPECT_EQ(popup, CDARARibbonPanelMenu::GetActive());
    // Open is highlighted but has no items of its own, so a show timer that runs out on it must
    // leave the outer popup as the active one.
    menuBar.SendMessage(WM_TIMER, CDARARibbonPanelMenuBar::kShowMenuTimer);
    EXPECT_EQ(popup, CDARARibbonPanelMenu::GetActive());

    // Back to Save As and off again before the open timer: nothing opens.
    PointAt(menuBar, saveAs);
    PointAt(menuBar, print);
    // The show timer fires with Print highlighted. The element under the pointer at that time
    // decides, not the one that started the timer.
    menuBar.SendMessage(WM_TIMER, CDARARibbonPanelMenuBar::kShowMenuTimer);
    EXPECT_FALSE(saveAs->IsDroppedDown());
    EXPECT_TRUE(frame->m_commands.empty());
}

// A library menu (a Windows menu) opened from a command of the application
// menu and closed from outside (as the frame closes the open menu) takes the
// application menu with it, also while the pointer rests on the application
// menu; the menu round a button's items stays open then.
TEST_F(ButtonMenuTest, AMenuOfTheApplicationMenuClosedFromOutsideTakesTheApplicationMenuAlong)
{
    // One Windows menu serves both cases: it is attached to a command of the application menu and
    // to an item of the More button.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 7101, L"&First");
    CDARARibbonMainButton* appButton = ribbontest::AddApplicationButton(*bar);
    CDARARibbonMainPanel* main = bar->AddMainCategory(L"File", 0, 0);
    ASSERT_NE(nullptr, main);
    auto* mainSend = new CDARARibbonMainPanelButton(0, L"&Send");
    mainSend->SetMenu(menu.GetSafeHmenu());
    main->Add(mainSend);
    main->Add(new CDARARibbonMainPanelButton(7613, L"&Print"));
    auto* more = new CDARARibbonButton(0, L"More");
    auto* windows = new CDARARibbonButton(0, L"&Windows");
    windows->SetMenu(menu.GetSafeHmenu());
    more->AddSubItem(windows);
    bar->GetCategory(0)->GetPanel(0)->Add(more);
    frame->RecalcLayout();
    bar->ForceRecalcLayout();
    struct Case {
        const char* what;
        bool application;
        bool outerCloses;
    } const cases[] = {
        {"the application menu", true, true},
        {"a button's items", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.application)
            ASSERT_TRUE(appButton->ShowMainMenu());
        else
            more->OnShowPopupMenu();
        CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
        ASSERT_NE(nullptr, outer);
        // The popup displays its own elements, so the original button is translated to the one on
        // show. Opening the menu from the original would not tie the inner popup to the outer one.
        CDARABaseRibbonElement* opener = outer->GetRibbonMenuBar()->FindByOrigin(c.application ? mainSend : windows);
        ASSERT_NE(nullptr, opener);
        opener->OnShowPopupMenu();
        auto* inner = DYNAMIC_DOWNCAST(CDARAPopupMenu, CDARAFrameImpl::GetActivePopupMenu());
        ASSERT_NE(nullptr, inner);
        ASSERT_NE(static_cast<CDARAPopupMenu*>(outer), inner);
        // The link to the parent popup is what the closing rule depends on, so it is made sure of
        // before the inner menu is closed.
        ASSERT_EQ(static_cast<CDARAPopupMenu*>(outer), inner->GetParentPopupMenu());
        CRect outerRect;
        outer->GetWindowRect(&outerRect);
        ::SetCursorPos(outerRect.left + 2, outerRect.bottom - 3);
        // Plain window handles are kept, because the popup objects may be gone once the menus
        // close. IsWindow can be asked about a handle without touching the object.
        const HWND outerWnd = outer->GetSafeHwnd();
        const HWND innerWnd = inner->GetSafeHwnd();
        inner->SendMessage(WM_CLOSE);
        // Closing may be finished through queued messages, so the queue is emptied before the
        // windows are looked at.
        uitest::PumpPending();
        EXPECT_FALSE(::IsWindow(innerWnd));
        // The comparison with FALSE turns the BOOL into a bool that can be held against the
        // negated flag. For the application menu outerCloses is true, so the window must be gone;
        // for the button's items it must still exist.
        EXPECT_EQ(!c.outerCloses, ::IsWindow(outerWnd) != FALSE);
        // The outer object is used only while its window exists; in the first case it has closed
        // already. The loop needs both menus gone before the next case opens its own.
        if (::IsWindow(outerWnd))
            outer->CloseMenu();
        uitest::PumpPending();
    }
    mainSend->SetMenu(nullptr);
    windows->SetMenu(nullptr);
}

TEST_F(ButtonMenuTest, AHeldRepeatingItemRepeatsWhileThePointerStaysOnIt)
{
    auto* zoom = new RepeatingMenuItem(7020, L"Zoom");
    // Appended last, so it takes position 5 and Print, used below as the place to move away to,
    // stays at 4.
    file->AddSubItem(zoom);
    RepeatingMenuItem::s_repeats = 0;
    file->OnLButtonDown(file->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARABaseRibbonElement* copy = menuBar.FindByOrigin(zoom);
    ASSERT_NE(nullptr, copy);
    CDARABaseRibbonElement* print = menuBar.GetPanel()->GetElement(4);

    PointAt(menuBar, copy);
    const CPoint at = copy->m_rect.CenterPoint();
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    // Repeating starts with the press and stays on while the button is held, even when the pointer
    // leaves the item.
    EXPECT_TRUE(menuBar.IsAutoRepeating());
    const UINT_PTR repeat = CDARARibbonPanelMenuBar::kAutoRepeatTimer;
    menuBar.SendMessage(WM_TIMER, repeat);
    EXPECT_EQ(1, RepeatingMenuItem::s_repeats);
    // Off the item it pauses; back on it, it goes on until the item stops.
    CPoint away = print->m_rect.CenterPoint();
    menuBar.ClientToScreen(&away);
    ::SetCursorPos(away.x, away.y);
    menuBar.SendMessage(WM_TIMER, repeat);
    // The count stands still because the timer handler finds the cursor over Print. The repeat
    // mode is kept, though, so coming back needs no new press.
    EXPECT_EQ(1, RepeatingMenuItem::s_repeats);
    EXPECT_TRUE(menuBar.IsAutoRepeating());
    CPoint back = at;
    menuBar.ClientToScreen(&back);
    ::SetCursorPos(back.x, back.y);
    menuBar.SendMessage(WM_TIMER, repeat);
    menuBar.SendMessage(WM_TIMER, repeat);
    // The two ticks after the return raise the count from 1 to 3. The third repeat answers FALSE,
    // which ends the mode, and the extra tick after that changes nothing.
    EXPECT_EQ(3, RepeatingMenuItem::s_repeats);
    EXPECT_FALSE(menuBar.IsAutoRepeating());
    menuBar.SendMessage(WM_TIMER, repeat);
    EXPECT_EQ(3, RepeatingMenuItem::s_repeats);
}

TEST_F(RibbonFrameTest, AMainPanelCommandOpensItsItemsOverThePanelsRightSide)
{
    auto* appButton = new CDARARibbonMainButton;
    bar->SetApplicationButton(appButton, CSize(40, 40));
    bar->m_bAutoDestroyMainButton = TRUE;
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(7603, L"Undo"));
    CDARARibbonMainPanel* main = bar->AddMainCategory(L"File", 0, 0);
    ASSERT_NE(nullptr, main);
    auto* saveAs = new CDARARibbonMainPanelButton(0, L"Save &As");
    saveAs->AddSubItem(new CDARARibbonButton(7611, L"&Text"));
    saveAs->AddSubItem(new CDARARibbonButton(7612, L"&Mail"));
    main->Add(saveAs);
    main->Add(new CDARARibbonMainPanelButton(7613, L"&Print"));
    // The label gives the main panel a right part, which is the area the items of a command are to
    // cover.
    main->AddToRight(new CDARARibbonLabel(L"Recent documents"), 220);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    ASSERT_TRUE(appButton->ShowMainMenu());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARARibbonPanel* shown = menuBar.GetPanel();
    ASSERT_TRUE(shown->IsMainPanel());
    CRect area;
    // The rectangle comes back in the coordinates of the menu bar and is converted for the
    // comparison with the popup's window rectangle.
    ASSERT_TRUE(shown->GetMenuRect(area));
    menuBar.ClientToScreen(&area);
    CDARABaseRibbonElement* copy = menuBar.FindByOrigin(saveAs);
    ASSERT_NE(nullptr, copy);
    copy->OnShowPopupMenu();
    CDARARibbonPanelMenu* items = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, items);
    ASSERT_NE(popup, items);
    CRect itemsRect, itemsBar;
    items->GetWindowRect(&itemsRect);
    items->GetRibbonMenuBar()->GetWindowRect(&itemsBar);
    EXPECT_EQ(area.TopLeft(), itemsRect.TopLeft());
    EXPECT_GE(itemsBar.Width(), area.Width());
    EXPECT_FALSE(items->GetRibbonMenuBar()->m_bDefaultMenuLook);
    // The inner menu is closed before the outer one, so neither call is made on a popup that has
    // already gone with its parent.
    items->CloseMenu();
    popup->CloseMenu();
}

namespace {

struct WinEventRecord {
    DWORD event;
    HWND hwnd;
    LONG object, child;
};
std::vector<WinEventRecord> g_winEvents;
// Has the signature of the notification pointer in the library's globals and takes its place, so
// events are collected here and not passed on to the system.
void WINAPI RecordWinEvent(DWORD event, HWND hwnd, LONG object, LONG child)
{
    g_winEvents.push_back({event, hwnd, object, child});
}

// Accessibility switched on and its events recorded, for the scope's life.
struct AccessibilityEvents {
    // Clears the shared record and keeps the old callback. An instance must be created before the
    // menu opens if events from the opening are to be recorded.
    AccessibilityEvents()
    {
        g_winEvents.clear();
        saved = DARAGlobals().m_pfnNotifyWinEvent;
        DARAGlobals().m_pfnNotifyWinEvent = RecordWinEvent;
        DARAGlobals().m_bAccessibilitySupport = TRUE;
    }
    // Puts the callback back and leaves accessibility support off, also when an ASSERT ends the
    // test early, because the object goes out of scope then as well.
    ~AccessibilityEvents()
    {
        DARAGlobals().m_bAccessibilitySupport = FALSE;
        DARAGlobals().m_pfnNotifyWinEvent = saved;
    }
    // Keeps only focus events for the client area of the given window, in the order they came.
    // Tests can thus compare the whole sequence without being disturbed by other events or by
    // other windows.
    std::vector<LONG> FocusChildren(HWND hwnd) const
    {
        std::vector<LONG> children;
        for (const WinEventRecord& e : g_winEvents)
            if (e.event == EVENT_OBJECT_FOCUS && e.hwnd == hwnd && e.object == OBJID_CLIENT)
                children.push_back(e.child);
        return children;
    }
    CDARAGlobals::PFN_NotifyWinEvent saved;
};

}  // namespace

TEST_F(ButtonMenuTest, TheItemThePointerRestsOnIsAnnouncedAsFocusedOnce)
{
    AccessibilityEvents events;
    file->OnShowPopupMenu();
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARARibbonPanel* panel = menuBar.GetPanel();
    ASSERT_NE(nullptr, panel);
    const HWND window = menuBar.GetSafeHwnd();

    // The pointer rests on the second item: after the delay it is announced
    // with its one-based child id, and the bar's record names it.
    PointAt(menuBar, panel->GetElement(1));
    // Here the real timer is waited for, with three seconds as the limit. The lambda ends the wait
    // as soon as the first focus event is in.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !events.FocusChildren(window).empty(); }, 3000));
    // Element index 1 is announced as child 2, since child ids begin at 1 and 0 stands for the
    // object itself. The accessible name has lost the ampersand of the label.
    EXPECT_EQ(std::vector<LONG>{2}, events.FocusChildren(window));
    EXPECT_STREQ(L"Open", (LPCTSTR)menuBar.m_AccData.m_strAccName);

    // Moving within the same item announces nothing more; another item is
    // announced once the pointer rests on it.
    PointAt(menuBar, panel->GetElement(1));
    // The earlier move within the same item must add nothing. The sequence stays at {2} until the
    // pointer rests on element 0, which makes it {2, 1}.
    PointAt(menuBar, panel->GetElement(0));
    EXPECT_TRUE(uitest::PumpUntil([&] { return events.FocusChildren(window).size() >= 2; }, 3000));
    EXPECT_EQ((std::vector<LONG>{2, 1}), events.FocusChildren(window));

    // An accessibility client asking at a screen point gets that item.
    CPoint screen = panel->GetElement(0)->m_rect.CenterPoint();
    menuBar.ClientToScreen(&screen);
    // The screen point is packed into a single value. The record then names New, the element under
    // that point.
    EXPECT_TRUE(menuBar.OnSetAccData(CDARAWnd::PackAccChild(screen.x, screen.y)));
    EXPECT_STREQ(L"New", (LPCTSTR)menuBar.m_AccData.m_strAccName);
}

TEST_F(ButtonMenuTest, WithoutAccessibilityNoAnnouncementIsScheduled)
{
    file->OnShowPopupMenu();
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    PointAt(menuBar, menuBar.GetPanel()->GetElement(1));
    // -1 means no item is waiting to be announced. The index is zero-based, unlike the child id:
    // for the same element it becomes 1 further down, where the child id would be 2.
    EXPECT_EQ(-1, menuBar.m_nAccIndex);
    // With it, the same move schedules the item's announcement.
    DARAGlobals().m_bAccessibilitySupport = TRUE;
    PointAt(menuBar, menuBar.GetPanel()->GetElement(1));
    // Support is switched off again right after the move, so the global setting does not reach
    // into the tear-down or other tests.
    DARAGlobals().m_bAccessibilitySupport = FALSE;
    EXPECT_EQ(1, menuBar.m_nAccIndex);
}

TEST_F(ButtonMenuTest, ADisabledButtonWithAMenuDoesNotOpenIt)
{
    // Not even one without a command of its own, which is drawn enabled.
    file->m_bIsDisabled = TRUE;
    // The canvas is a temporary, but it lives until the end of the full statement, so its device
    // context is valid for the whole of OnDraw.
    file->OnDraw(CDC::FromHandle(uitest::DibCanvas(200, 200).Dc()));
    file->OnLButtonDown(file->m_rect.CenterPoint());
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(file->IsDroppedDown());
    // The counter-check: the same click on the same button opens the menu once it is enabled, so
    // the flag alone made the difference.
    file->m_bIsDisabled = FALSE;
    file->OnLButtonDown(file->m_rect.CenterPoint());
    EXPECT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
}

TEST_F(ButtonMenuTest, ASplitItemsOpenMenuLooksClosedWhileThePointerIsOnItsCommandPart)
{
    // Save As runs a command of its own and is drawn as a ribbon item, so
    // that it has a command part and a menu part.
    auto* saveAs = static_cast<CDARARibbonButton*>(file->m_arSubItems[3]);
    // The sub-item is changed before the menu opens, so that the popup's element is set up from
    // the changed state.
    saveAs->SetID(7010);
    saveAs->m_bIsDefaultMenuLook = FALSE;
    file->OnLButtonDown(file->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    // Paints the popup now rather than at the next pass of the message loop, so that the command
    // and menu rectangles read below are up to date.
    menuBar.UpdateWindow();
    auto* item = static_cast<CDARARibbonButton*>(menuBar.GetPanel()->GetElement(3));
    ASSERT_FALSE(item->m_rectMenu.IsRectEmpty());
    ASSERT_FALSE(item->m_rectCommand.IsRectEmpty());
    CWnd* receiver = &menuBar;
    // The receiver is captured by reference: assigning it later redirects the same lambda to the
    // nested popup's bar. Points are given in the outer bar's client coordinates and converted for
    // whoever receives the move.
    auto moveTo = [&](CPoint client) {
        CPoint screen = client;
        menuBar.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        receiver->ScreenToClient(&screen);
        receiver->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(screen.x, screen.y));
    };
    moveTo(item->m_rectMenu.CenterPoint());
    menuBar.SendMessage(WM_TIMER, CDARARibbonPanelMenuBar::kShowMenuTimer);
    ASSERT_TRUE(item->IsDroppedDown());
    CDARARibbonPanelMenu* nested = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(popup, nested);
    EXPECT_FALSE(item->m_bNoDroppedDownLook);
    // Onto its command part (the nested popup holds the mouse and passes
    // the move back) and back onto its arrow.
    receiver = nested->GetRibbonMenuBar();
    moveTo(item->m_rectCommand.CenterPoint());
    EXPECT_TRUE(item->IsDroppedDown());
    // The menu is in fact still open; only its look changes. The flag is set over the command part
    // and cleared over the arrow, while IsDroppedDown() stays true throughout.
    EXPECT_TRUE(item->m_bNoDroppedDownLook);
    moveTo(item->m_rectMenu.CenterPoint());
    EXPECT_TRUE(item->IsDroppedDown());
    EXPECT_FALSE(item->m_bNoDroppedDownLook);
}

TEST_F(ButtonMenuTest, BesideALargeImageASplitButtonsMenuPartIsTwoArrowsWide)
{
    HICON icon = ribbontest::SolidIcon(32, RGB(0, 128, 0));
    auto* split = new CDARARibbonButton(7020, L"Paste", icon);
    split->SetTextAlwaysOnRight();
    split->AddSubItem(new CDARARibbonButton(7021, L"Paste &Special"));
    bar->GetCategory(0)->AddPanel(L"Clipboard")->Add(split);
    bar->ForceRecalcLayout();
    bar->UpdateWindow();
    // The case under test exists only if the layout chose the large image, so this is asserted
    // first and the message prints the modes and size that decide it.
    ASSERT_TRUE(split->m_bIsLargeImage) << split->m_bCompactMode << split->m_bIntermediateMode << " " << split->m_rect.Width() << "x" << split->m_rect.Height();
    // A press one and a half arrows in from the menu part's usual edge
    // opens the menu; further left it does not.
    const int arrow = split->GetDropDownImageWidth();
    // With the right edge at 200, a gap of 3 and an arrow of 5, the usual edge is 200 - 3 - 5 - 1
    // = 191. The first press then lands at 191 - 5 - 2 = 184 and opens nothing, the second at 191
    // - 2 = 189 and opens the menu, so the boundary lies between the two.
    const int usualEdge = split->m_rect.right - split->m_nMenuArrowGap - arrow - 1;
    const int y = split->m_rect.CenterPoint().y;
    split->OnLButtonDown(CPoint(usualEdge - arrow - 2, y));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    split->OnLButtonDown(CPoint(usualEdge - arrow / 2, y));
    EXPECT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_TRUE(split->IsDroppedDown());
    split->ClosePopupMenu();
    ::DestroyIcon(icon);
}

TEST_F(ButtonMenuTest, AnItemWhoseMenuIsOpenStaysLitWhileNothingElseIs)
{
    file->OnKey(TRUE);
    CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, outer);
    Key('A');  // Save As opens its items
    CDARARibbonPanel* items = outer->GetRibbonMenuBar()->GetPanel();
    CDARABaseRibbonElement* saveAs = items->GetElement(3);
    CDARABaseRibbonElement* open = items->GetElement(1);
    ASSERT_TRUE(saveAs->IsDroppedDown());
    // The highlight is taken away while the nested menu stays open, so any lit row in the drawing
    // can come only from the dropped-down state.
    items->ResetHighlight();
    ASSERT_EQ(nullptr, items->GetHighlighted());
    const CRect bounds = items->m_rect;
    uitest::DibCanvas canvas(bounds.right + 2, bounds.bottom + 2, RGB(255, 0, 255));
    CDC* dc = CDC::FromHandle(canvas.Dc());
    CFont* old = dc->SelectObject(&DARAGlobals().m_fontRegular);
    items->OnDraw(dc);
    dc->SelectObject(old);
    // Right of the labels both rows show their background: Save As lit.
    const int x = saveAs->m_rect.right - 20;
    EXPECT_NE(canvas.Pixel(x, open->m_rect.CenterPoint().y), canvas.Pixel(x, saveAs->m_rect.CenterPoint().y));
    // The item is drawn lit without its highlight flag being left set, so painting does not change
    // what GetHighlighted() and the keys work with.
    EXPECT_FALSE(saveAs->m_bIsHighlighted);
}

TEST_F(ButtonMenuTest, InAMenuTheKeyboardFocusFollowsThePointer)
{
    file->OnKey(TRUE);
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* items = popup->GetRibbonMenuBar()->GetPanel();
    CDARABaseRibbonElement* first = items->GetElement(0);
    CDARABaseRibbonElement* print = items->GetElement(4);
    ASSERT_TRUE(first->IsFocused());
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    menuBar.m_ptStartCursor = CPoint(-1, -1);
    const CPoint at = print->m_rect.CenterPoint();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(print, items->GetHighlighted());
    // The move takes the focus along with the highlight: the first item, focused when the menu
    // opened by key, must lose it.
    EXPECT_TRUE(print->IsFocused());
    EXPECT_FALSE(first->IsFocused());
}

TEST_F(ButtonMenuTest, TheKeysAnnounceTheItemTheyMoveTo)
{
    AccessibilityEvents events;
    file->OnKey(TRUE);
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    const HWND window = popup->GetRibbonMenuBar()->GetSafeHwnd();
    Key(VK_DOWN);
    EXPECT_STREQ(L"&Open", (LPCTSTR)Highlighted());
    ASSERT_FALSE(events.FocusChildren(window).empty());
    // Only the last event is compared, because opening the menu by key may already have announced
    // its first item. Child 2 is Open, at index 1.
    EXPECT_EQ(2, events.FocusChildren(window).back());
    EXPECT_STREQ(L"Open", (LPCTSTR)popup->GetRibbonMenuBar()->m_AccData.m_strAccName);
}

TEST_F(ButtonMenuTest, EnterOnASplitItemOpensItsMenu)
{
    auto* saveAs = static_cast<CDARARibbonButton*>(file->m_arSubItems[3]);
    // With an id as well as sub-items Save As is a split item, for which Enter has two possible
    // meanings. The id is set before opening so that the popup's element has it too.
    saveAs->SetID(7010);
    file->OnKey(TRUE);
    CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, outer);
    Key(VK_DOWN);
    Key(VK_DOWN);  // the separator is skipped
    ASSERT_STREQ(L"Save &As", (LPCTSTR)Highlighted());
    Key(VK_RETURN);
    CDARARibbonPanelMenu* inner = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(outer, inner);
    EXPECT_STREQ(L"&Text", (LPCTSTR)Highlighted());
    // If Enter had also posted the item's command 7010, it would still be in the queue. Pumping
    // first makes the check for an empty list meaningful.
    uitest::PumpPending();
    EXPECT_TRUE(frame->m_commands.empty());
}

namespace {

// A menu owner that notes where the keys move the highlight of its popup,
// and an item that takes every letter typed in its menu.
class HighlightNotedButton : public CDARARibbonButton {
public:
    using CDARARibbonButton::CDARARibbonButton;
    void OnChangeMenuHighlight(CDARARibbonPanelMenuBar*, CDARABaseRibbonElement* pHot) override
    {
        // The label is copied at once, so the list stays valid after the popup and its elements
        // are gone. A null element means the highlight was cleared.
        m_noted.push_back(pHot ? pHot->m_strText : CString(L"(none)"));
    }
    std::vector<CString> m_noted;
};

class LetterTakingItem : public CDARARibbonButton {
    DECLARE_DYNCREATE(LetterTakingItem)
public:
    // Id and label are fixed in the default constructor, the only one there is, so an object made
    // by dynamic creation starts out the same.
    LetterTakingItem() : CDARARibbonButton(7030, L"&Letters") {}
    // Notes each letter offered to it and claims only Q. Returning FALSE for the others lets the
    // popup go on and look for a mnemonic.
    BOOL OnMenuKey(UINT nUpperChar) override
    {
        s_taken.push_back(nUpperChar);
        return nUpperChar == 'Q';
    }
    // Static because the popup may ask a different object from the one the test added. The test
    // clears it before sending letters.
    static inline std::vector<UINT> s_taken;
};
IMPLEMENT_DYNCREATE(LetterTakingItem, CDARARibbonButton)

}  // namespace

TEST_F(RibbonFrameTest, APopupsOwnerHearsWhereTheKeysMoveAndItemsMayTakeLetters)
{
    CDARARibbonPanel* panel = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit");
    auto* owner = new HighlightNotedButton(0, L"Menu");
    owner->AddSubItem(new CDARARibbonButton(7031, L"&First"));
    owner->AddSubItem(new LetterTakingItem);
    panel->Add(owner);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    owner->OnKey(TRUE);
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    popup->SendMessage(WM_KEYDOWN, VK_DOWN);
    ASSERT_FALSE(owner->m_noted.empty());
    EXPECT_STREQ(L"&Letters", (LPCTSTR)owner->m_noted.back());
    // A letter goes to each item's own handling first: Q is taken there,
    // F is not and picks the item of its mnemonic.
    LetterTakingItem::s_taken.clear();
    popup->SendMessage(WM_KEYDOWN, 'Q');
    EXPECT_EQ(popup, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(LetterTakingItem::s_taken.empty());
    popup->SendMessage(WM_KEYDOWN, 'F');
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{7031}, frame->m_commands);
    // This test uses the base fixture, which lacks the closing loop of ButtonMenuTest, so it
    // closes a menu that is still open itself.
    if (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
        open->CloseMenu();
}

TEST_F(ButtonMenuTest, LeftBackToTheOuterMenuTakesTheKeyTipsBackWithIt)
{
    // Key tips show in the frame the user works in.
    frame->SetFocus();
    file->OnKey(TRUE);
    CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, outer);
    Key('A');
    CDARARibbonPanelMenu* inner = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(outer, inner);
    CDARARibbonPanel* innerPanel = inner->GetRibbonMenuBar()->GetPanel();
    bar->ShowKeyTips(innerPanel, FALSE);
    ASSERT_EQ(innerPanel, bar->m_pKeyboardNavLevelCurrent);
    // The parent level is remembered before Left is pressed, as the key moves the bar's current
    // level to it and the bar's own parent pointer may change then.
    CObject* parentLevel = bar->m_pKeyboardNavLevelParent;
    Key(VK_LEFT);
    ASSERT_EQ(outer, CDARARibbonPanelMenu::GetActive());
    EXPECT_EQ(parentLevel, bar->m_pKeyboardNavLevelCurrent);
    // The inner panel's menu has closed, so the pointer is only compared as an address and never
    // followed.
    EXPECT_NE(static_cast<CObject*>(innerPanel), bar->m_pKeyboardNavLevelCurrent);
    // The tips now shown are those of the outer menu's items.
    std::vector<CString> tips;
    for (INT_PTR i = 0; i < bar->GetKeyTips().GetSize(); ++i) {
        CDARARibbonKeyTip* tip = bar->GetKeyTips()[i];
        if (tip->GetSafeHwnd() && tip->IsWindowVisible())
            tips.push_back(tip->m_pElement->m_strText);
        // Checked for each tip in the list, shown or not: none may still refer to an element of
        // the closed inner menu. The list of visible tips then has four entries, as the separator
        // has none.
        EXPECT_EQ(outer->GetRibbonMenuBar(), tip->m_pElement->m_pParentMenu) << (LPCTSTR)tip->m_pElement->m_strText;
    }
    EXPECT_EQ((std::vector<CString>{L"&New", L"&Open", L"Save &As", L"&Print"}), tips);
    bar->DeactivateKeyboardFocus(FALSE);
}

TEST_F(ButtonMenuTest, AMenuOpenedByItsKeyTipShowsItsItemsTipsAtTheLoopsIdlePass)
{
    // The frame is the application's window, whose loop runs the idle pass.
    IdlePass idle(frame);
    file->SetKeys(L"F");
    // Key tips show in the frame the user works in.
    frame->SetFocus();
    bar->ShowKeyTips(bar->GetActiveCategory(), FALSE);
    // Level 1 shows that the tips of the category's elements are active, so the F that follows is
    // taken as the key tip of File.
    ASSERT_EQ(1, bar->GetKeyboardNavLevel());
    // Posted and not sent, so that the key comes out of the queue and passes through message
    // pre-translation, as a real key press does.
    bar->PostMessage(WM_KEYDOWN, 'F', 0);
    ASSERT_TRUE(ribbontest::PumpWithPreTranslate([&] {
        CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive();
        return open && open->GetRibbonMenuBar()->IsWindowVisible();
    }));
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    EXPECT_EQ(popup, file->GetPopupMenu());
    // The tips on screen over the popup's items.
    auto itemTipsShown = [&] {
        std::vector<CString> tips;
        for (INT_PTR i = 0; i < bar->GetKeyTips().GetSize(); ++i) {
            CDARARibbonKeyTip* tip = bar->GetKeyTips()[i];
            if (tip->GetSafeHwnd() && tip->IsWindowVisible() &&
                tip->m_pElement->m_pParentMenu == popup->GetRibbonMenuBar())
                tips.push_back(tip->m_pElement->m_strText);
        }
        return tips;
    };
    // The popup is visible already, yet its tips are not. They appear only when the idle pass
    // runs, which the test triggers itself to separate the two moments.
    EXPECT_TRUE(itemTipsShown().empty()) << "before the idle pass";
    idle.Run();
    EXPECT_EQ((std::vector<CString>{L"&New", L"&Open", L"Save &As", L"&Print"}), itemTipsShown());
    bar->DeactivateKeyboardFocus(FALSE);
}

TEST_F(ButtonMenuTest, APressElsewhereOnTheRibbonClosesTheOpenMenu)
{
    file->OnLButtonDown(file->m_rect.CenterPoint());
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    ASSERT_TRUE(file->IsDroppedDown());
    // An empty spot of the category, right of the panel.
    CRect client;
    bar->GetClientRect(&client);
    const CPoint at(client.right - 4, bar->GetActiveCategory()->m_rect.CenterPoint().y);
    // Makes sure the point hits no element. Otherwise the menu might close because another button
    // was pressed, and not because of a press on empty ribbon.
    ASSERT_EQ(nullptr, bar->HitTest(at, TRUE, FALSE));
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(file->IsDroppedDown());
    EXPECT_TRUE(frame->m_commands.empty());
}

namespace {

// A frame whose "Open" command is unavailable now.
class NoOpenFrame : public ribbontest::RecordingFrame {
public:
    static constexpr UINT kOpen = 7402;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // The framework asks for a command's state through this same function, with a CCmdUI in
        // pExtra. CN_UPDATE_COMMAND_UI is an unsigned value, hence the cast for the comparison
        // with the signed code.
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && nID == kOpen && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            // TRUE says the update was handled, so no later handler in the routing can enable the
            // item again.
            return TRUE;
        }
        // All else goes to the recording frame, including a request to run Open. If the disabled
        // item ran its command after all, the test would see it.
        return RecordingFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

}  // namespace

TEST(RibbonMenuCommandState, AnItemTheFrameDisablesRunsNothingInTheOpenMenu)
{
    auto* frame = new NoOpenFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"command state", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 640, 400)));
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    auto* bar = new CDARARibbonBar(FALSE);
    ASSERT_TRUE(bar->Create(frame));
    auto* file = new CDARARibbonButton(0, L"File");
    file->AddSubItem(new CDARARibbonButton(7401, L"&New"));
    file->AddSubItem(new CDARARibbonButton(NoOpenFrame::kOpen, L"&Open"));
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"File")->Add(file);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // One full choice by mouse, with a freshly opened menu each time. The ASSERT returns from the
    // lambda only, which is possible because it returns void.
    const auto click = [&](int index) {
        file->OnLButtonDown(file->m_rect.CenterPoint());
        CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
        ASSERT_NE(nullptr, popup);
        CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
        const CPoint at = menuBar.GetPanel()->GetElement(index)->m_rect.CenterPoint();
        menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        // The condition is never true, so this pumps for the full 200 ms. Proving that no command
        // comes needs a fixed wait, and the same wait lets the command of New arrive.
        uitest::PumpUntil([] { return false; }, 200);
        while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
    };
    click(1);
    EXPECT_TRUE(frame->m_commands.empty());
    // New is the control: the same click runs an enabled item. The exact list also shows that no
    // 7402 came in late from the first click.
    click(0);
    EXPECT_EQ(std::vector<UINT>{7401}, frame->m_commands);
    frame->DestroyWindow();
    // The frame is not used after DestroyWindow, so its recorded commands are read before that.
    // The bar was created with new by the test and is deleted last, when the frame's window, the
    // parent of its own, has gone.
    delete bar;
}
