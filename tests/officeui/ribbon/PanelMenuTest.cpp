// A collapsed panel opens a copy of itself in a popup; a click on a command
// there runs it and closes the popup, as does Escape.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonMessages.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "tests/officeui/LookRestorer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using ribbontest::RibbonFrameTest;

namespace {

// Drives ribbon popups through real windows: tests build a ribbon on a frame, open a popup through
// a button, a tab or a direct Create, send it messages and check the frame and both sets of
// elements. A popup shows copies, so a test goes from the ribbon's element to the copy with
// FindByOrigin or FindByID and aims at the copy's rectangle in the menu bar's client coordinates.
// The fixture leaves its fourth panel collapsed, so that panel's default button opens a popup.
// GetActive names the current popup for the whole program, so a test leaves none open behind it.
// Commands may arrive after the click returns, so tests pump messages before reading m_commands.
class PanelMenuTest : public RibbonFrameTest {
protected:
    // Puts four equal panels in one category and then lays the ribbon out at a width that is too
    // small for them, which collapses the last one. Tests that depend on the collapse assert it
    // first, since it follows from the measured text and not from a flag.
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
        for (int p = 0; p < 4; ++p) {
            CDARARibbonPanel* added = home->AddPanel(L"Panel");
            // The ID carries both indices: panel p = 3 holds 6000 + 30 + i, so its buttons are
            // 6030 to 6033 and the second one is 6031. Tests compare the frame's commands with
            // these numbers, so a change here must be made there too.
            for (int i = 0; i < 4; ++i)
                added->Add(new CDARARibbonButton(6000 + 10 * p + i, L"Command with a long name"));
        }
        // All four panels have the same name, so the one under test is taken by its index.
        panel = home->GetPanel(3);
        frame->ShowWindow(SW_SHOWNA);
        // The narrow layout comes after the panels are filled, because the widths of the buttons
        // decide which panels collapse.
        SetLayoutWidth(260);
    }
    // Opens the collapsed panel's popup and forgets where its copy's elements
    // were placed; `placed` is where the first one was.
    CDARARibbonPanelMenu* OpenWithElementsUnplaced(CDARABaseRibbonElement*& first, CRect& placed)
    {
        CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
        // The click is a direct call with a point in the bar's client coordinates, so no mouse
        // message and no real pointer position takes part in opening the popup.
        button.OnClick(button.m_rect.CenterPoint());
        CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
        if (!popup)
            return nullptr;
        CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
        first = menuBar.FindByOrigin(panel->GetElement(0));
        if (!first)
            return nullptr;
        // Saved before the loop below, which empties this rectangle along with those of the other
        // elements.
        placed = first->m_rect;
        CDARARibbonPanel* shown = menuBar.GetPanel();
        // An empty rectangle is the marker the callers look for: an element that has one again
        // later was laid out in between, and one that is still empty was not.
        for (int i = 0; i < shown->GetCount(); ++i)
            shown->GetElement(i)->m_rect.SetRectEmpty();
        return popup;
    }
    // The panel at index 3, set in SetUp. The tests only borrow it and never delete it.
    CDARARibbonPanel* panel = nullptr;
};

}  // namespace

// Follows one click from start to end: the default button opens the popup, the copy of the second
// command gets move, press and release, and the frame must receive that command once while the
// button returns to its closed state.
TEST_F(PanelMenuTest, ACollapsedPanelOpensItsCopyAndAClickRunsTheCommand)
{
    ASSERT_TRUE(panel->IsCollapsed());
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(button.IsDroppedDown());
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARARibbonPanel* copy = menuBar.GetPanel();
    ASSERT_EQ(4, copy->GetCount());
    // The copy is laid out in full although the panel it comes from is collapsed. That is why its
    // elements have rectangles to aim at.
    EXPECT_FALSE(copy->IsCollapsed());
    CDARABaseRibbonElement* second = menuBar.FindByOrigin(panel->GetElement(1));
    ASSERT_NE(nullptr, second);
    EXPECT_FALSE(second->m_rect.IsRectEmpty());
    // The popup opens below the button.
    CRect popupRect, buttonRect = button.m_rect;
    popup->GetWindowRect(&popupRect);
    // Element rectangles are in the bar's client coordinates and GetWindowRect answers in screen
    // coordinates, so the button is converted before the two edges are compared.
    bar->ClientToScreen(&buttonRect);
    EXPECT_EQ(buttonRect.bottom, popupRect.top);
    // The point is taken by value before the click. The release closes the popup, so the lines
    // after it use neither the copy nor the menu bar.
    const CPoint at = second->m_rect.CenterPoint();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(button.IsDroppedDown());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    // Command 6031 is panel 3, element 1. The vector must match as a whole, so a command that ran
    // twice would fail here as well.
    EXPECT_EQ(std::vector<UINT>{6031}, frame->m_commands);
}

// Opens the popup twice from the same button, which also shows that closing by Escape leaves the
// button able to open it again. Neither way of closing may leave a command in the frame's list.
TEST_F(PanelMenuTest, EscapeAndAClickOutsideCloseThePopup)
{
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    // The active popup is asked for again at each step and not kept in a variable, because the
    // first one is gone once Escape has been handled.
    CDARARibbonPanelMenu::GetActive()->GetRibbonMenuBar()->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    button.OnClick(button.m_rect.CenterPoint());
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    // The message goes to the menu bar with a point above and to the left of its client area. Each
    // coordinate travels as a signed 16-bit half of lParam, so -50 is packed as 0xFFCE and read
    // back as -50 by a handler that keeps the sign.
    CDARARibbonPanelMenu::GetActive()->GetRibbonMenuBar()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-50, -50));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(button.IsDroppedDown());
    EXPECT_TRUE(frame->m_commands.empty());
}

// Uses the base fixture, since the gallery must be laid out inline and not inside a collapsed
// panel. The edge button opens the popup on the press, and the icons there are elements of the
// popup's panel.
TEST_F(RibbonFrameTest, AGalleryOpensAllItsIconsAndAPickSelectsAndRuns)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0, CSize(16, 16), CSize(32, 32));
    auto* gallery = new CDARARibbonPaletteButton(6500, L"Styles", -1, -1, CSize(30, 30), 10);
    home->AddPanel(L"Styles")->Add(gallery);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    ASSERT_TRUE(gallery->IsInline());
    CDARARibbonPaletteIcon* menu = gallery->GetEdgeButton(CDARARibbonPaletteIcon::MenuButton);
    ASSERT_NE(nullptr, menu);
    menu->OnLButtonDown(menu->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* copy = popup->GetRibbonMenuBar()->GetPanel();
    ASSERT_EQ(10, copy->GetCount());
    // Six columns of large icons, in order.
    EXPECT_EQ(copy->GetElement(0)->m_rect.top, copy->GetElement(5)->m_rect.top);
    // Ten icons in six columns give indices 0 to 5 in the first row and 6 to 9 in the second.
    // Element 5 therefore shares its top with element 0, and element 6 starts lower.
    EXPECT_GT(copy->GetElement(6)->m_rect.top, copy->GetElement(5)->m_rect.top);
    EXPECT_LT(copy->GetElement(3)->m_rect.left, copy->GetElement(4)->m_rect.left);
    // Index 7 is the second icon of the second row, so a pick that ignored the row would end on a
    // different index.
    CDARABaseRibbonElement* eighth = copy->GetElement(7);
    const CPoint at = eighth->m_rect.CenterPoint();
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    // The pick is stored as the icon's index, while the command that runs is the gallery's own ID,
    // 6500. The frame learns that the gallery changed and asks the gallery which icon it was.
    EXPECT_EQ(7, gallery->GetSelectedItem());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{6500}, frame->m_commands);
}

// Opens a whole category in a popup instead of one panel. The test first checks that the ribbon's
// category and its button are untouched, then runs the command through the copy, and then checks
// the originals again after the popup has gone.
TEST_F(PanelMenuTest, AMinimisedRibbonOpensTheClickedCategoryBelowItsTab)
{
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    auto* ruler = new CDARARibbonButton(6901, L"Ruler");
    view->AddPanel(L"Show")->Add(ruler);
    SetClientWidth(600);
    // Read while the ribbon is still expanded, as the popup must later be exactly this high.
    const int categoryHeight = bar->m_nCategoryHeight;
    ASSERT_GT(categoryHeight, 0);
    bar->ToggleMinimizeState();
    ASSERT_TRUE(bar->IsMinimized());
    // The tab is clicked at its rectangle, so the bar is laid out in its minimised state before
    // that rectangle is read.
    frame->RecalcLayout();
    CDARARibbonTab& tab = view->GetTab();
    // The pointer is on the tab it clicks (a popup ignores moves that stay
    // near where the pointer was when it opened).
    CPoint onTab = tab.m_rect.CenterPoint();
    bar->ClientToScreen(&onTab);
    ::SetCursorPos(onTab.x, onTab.y);
    tab.OnLButtonDown(tab.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(view, bar->GetActiveCategory());
    EXPECT_TRUE(bar->IsMinimized());
    // The popup shows a copy of the category, which the popup owns; the
    // ribbon's own category and its elements stay where they were.
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARARibbonCategory* copy = menuBar.GetCategory();
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(view, copy);
    EXPECT_STREQ(view->GetName(), copy->GetName());
    EXPECT_EQ(&menuBar, copy->m_pParentMenuBar);
    EXPECT_EQ(nullptr, view->m_pParentMenuBar);
    EXPECT_EQ(nullptr, ruler->m_pParentMenu);
    // The ribbon is minimised, so its own button has no place. A filled rectangle here would mean
    // that the popup had laid out the original and not its copy.
    EXPECT_TRUE(ruler->m_rect.IsRectEmpty());
    CRect barClient, popupRect, tabRect = tab.m_rect;
    bar->GetClientRect(&barClient);
    bar->ClientToScreen(&tabRect);
    popup->GetRibbonMenuBar()->GetWindowRect(&popupRect);
    // The size is checked on the inner menu bar and the position on the popup's outer window. The
    // bar alone has the ribbon's client width and the category's height; the popup's border is not
    // part of it.
    EXPECT_EQ(CSize(barClient.Width(), categoryHeight), popupRect.Size());
    CRect frameRect;
    popup->GetWindowRect(&frameRect);
    EXPECT_EQ(tabRect.bottom, frameRect.top);
    // The copy lays itself out in the popup and its command runs there,
    // with the ID of the ribbon's own button.
    CDARABaseRibbonElement* rulerCopy = copy->FindByID(6901);
    ASSERT_NE(nullptr, rulerCopy);
    EXPECT_NE(ruler, rulerCopy);
    EXPECT_EQ(ruler, rulerCopy->m_pOriginal);
    ASSERT_FALSE(rulerCopy->m_rect.IsRectEmpty());
    EXPECT_EQ(&menuBar, rulerCopy->m_pParentMenu);
    const CPoint at = rulerCopy->m_rect.CenterPoint();
    // Shows that the point really leads to the copy before the mouse messages rely on it.
    EXPECT_EQ(rulerCopy, menuBar.HitTest(at));
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    // The originals are checked once more after the popup has closed, so that a parent pointer set
    // during the click and left behind would be noticed.
    EXPECT_EQ(nullptr, ruler->m_pParentMenu);
    EXPECT_EQ(nullptr, view->m_pParentMenuBar);
    EXPECT_TRUE(bar->IsMinimized());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{6901}, frame->m_commands);
}

namespace {

// Two monitors stacked one above the other, the lower one starting further
// right, with the line between them just below the ribbon's top edge.
struct StackedMonitors {
    // Static because the hook that reads them is a plain function pointer and gets no object. For
    // the same reason two of these objects must not be alive at once.
    static CRect s_upper, s_lower;
    // The row s_lower.top already belongs to the lower monitor. With the ribbon's top at 100 the
    // border is 101, so a point at y = 100 gets the upper area and one at y = 101 the lower.
    static CRect WorkAreaAt(CPoint pt) { return pt.y < s_lower.top ? s_upper : s_lower; }
    StackedMonitors(const CRect& ribbon)
    {
        // For a ribbon at left 0 and top 100, the upper area spans x from -50 to 150 and y from
        // -900 to 101, and the lower one x from 20 to 5000 and y from 101 to 5100. The upper would
        // cut the popup on the right, the lower on the left, so the result shows which one was
        // asked.
        s_upper = CRect(ribbon.left - 50, ribbon.top - 1000, ribbon.left + 150, ribbon.top + 1);
        s_lower = CRect(ribbon.left + 20, ribbon.top + 1, ribbon.left + 5000, ribbon.top + 5000);
        // The former function is kept before it is replaced, and the destructor puts it back.
        // Without that, later tests would place their popups on these invented monitors.
        m_saved = CDARARibbonCategory::s_pfnMonitorWorkArea;
        CDARARibbonCategory::s_pfnMonitorWorkArea = &WorkAreaAt;
    }
    ~StackedMonitors() { CDARARibbonCategory::s_pfnMonitorWorkArea = m_saved; }
    CRect (*m_saved)(CPoint) = nullptr;
};
CRect StackedMonitors::s_upper, StackedMonitors::s_lower;

}  // namespace

// The category of a minimised ribbon opens below its tab and fits the
// monitor it opens on, not the one the ribbon's top edge lies on.
TEST_F(PanelMenuTest, AMinimisedRibbonsCategoryFitsTheMonitorItOpensOn)
{
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    view->AddPanel(L"Show")->Add(new CDARARibbonButton(6902, L"Ruler"));
    SetClientWidth(600);
    bar->ToggleMinimizeState();
    ASSERT_TRUE(bar->IsMinimized());
    frame->RecalcLayout();
    CRect ribbon, client;
    bar->GetWindowRect(&ribbon);
    bar->GetClientRect(&client);
    bar->ClientToScreen(&client);
    // Built from the measured ribbon and before the tab is pressed, because the popup takes its
    // position while it opens.
    StackedMonitors monitors(ribbon);
    // The client area must reach past the upper monitor's right edge. Otherwise that edge would
    // cut nothing, and the width check below could not tell the two monitors apart.
    ASSERT_GT(client.right, StackedMonitors::s_upper.right);
    CDARARibbonTab& tab = view->GetTab();
    CPoint onTab = tab.m_rect.CenterPoint();
    bar->ClientToScreen(&onTab);
    ::SetCursorPos(onTab.x, onTab.y);
    tab.OnLButtonDown(tab.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CRect window, shown;
    popup->GetWindowRect(&window);
    popup->GetRibbonMenuBar()->GetWindowRect(&shown);
    // The lower monitor's left edge cuts it; the upper monitor's right edge
    // does not.
    EXPECT_EQ(StackedMonitors::s_lower.left, window.left);
    // With a client area from 0 to 600 and the ribbon's left edge at 0, the lower monitor starts
    // at 20, so the popup runs from 20 to 600 and is 580 wide.
    EXPECT_EQ(client.right - StackedMonitors::s_lower.left, shown.Width());
    // Closed while the invented monitors are still in force; they are taken back when the local
    // object goes at the end of the test.
    popup->CloseMenu();
}

namespace {

// Records the list-item highlight notices the frame gets, as sent.
std::vector<int> g_highlights;
HHOOK g_highlightHook = nullptr;
// A WH_CALLWNDPROC hook is shown messages that are sent, before the window gets them; posted
// messages do not pass through it. It only observes, and hands each call on to the next hook.
LRESULT CALLBACK RecordHighlights(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The code is tested first, so the message structure is read only when the system says that
    // there is one to act on.
    if (code == HC_ACTION && msg->message == DARARibbonMessages().m_uiHighlightListItem)
        g_highlights.push_back(static_cast<int>(msg->wParam));
    return ::CallNextHookEx(g_highlightHook, code, wParam, lParam);
}

}  // namespace

// One key must open two popups, first that of the collapsed panel and then the menu of the copied
// button inside it. The test works back from the inner menu to the copy, and from the copy to the
// bar that holds it.
TEST_F(PanelMenuTest, AKeyTipOfACollapsedElementWithAMenuOpensThePanelAndTheMenu)
{
    auto* menuButton = new CDARARibbonButton(6100, L"Menu");
    menuButton->AddSubItem(new CDARARibbonButton(6101, L"Item"));
    panel->Add(menuButton);
    // The button was added after the fixture's layout. The two width changes lay the ribbon out
    // with it and end at the narrow width, where the panel is collapsed and the new button has no
    // place of its own.
    SetClientWidth(600);
    SetLayoutWidth(260);
    ASSERT_TRUE(panel->IsCollapsed());
    ASSERT_TRUE(menuButton->m_rect.IsRectEmpty());

    // The panel's popup opens with the copy's menu dropped down in it.
    menuButton->OnKey(FALSE);
    // The active popup is the innermost one, so this is the button's menu and not the panel's
    // popup.
    CDARARibbonPanelMenu* menu = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, menu);
    // The menu was opened by the button's copy. It cannot have been opened by the original, whose
    // rectangle is empty.
    CDARABaseRibbonElement* copy = menu->GetParentRibbonElement();
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(menuButton, copy);
    EXPECT_TRUE(copy->IsDroppedDown());
    EXPECT_FALSE(copy->m_rect.IsRectEmpty());
    // The copy knows the panel its popup shows.
    auto* panelBar = dynamic_cast<CDARARibbonPanelMenuBar*>(copy->GetParentWnd());
    ASSERT_NE(nullptr, panelBar);
    EXPECT_EQ(panelBar->GetPanel(), copy->GetParentPanel());
    EXPECT_EQ(copy, panelBar->FindByOrigin(menuButton));
    EXPECT_FALSE(copy->IsScrolledOut());
    menu->SendMessage(WM_CLOSE);
    // Closing the inner menu may or may not take the panel's popup along. Whatever is still active
    // is closed here, so that the last part of the test starts without a popup.
    if (CDARARibbonPanelMenu* rest = CDARARibbonPanelMenu::GetActive())
        rest->SendMessage(WM_CLOSE);
    EXPECT_TRUE(frame->m_commands.empty());

    // An element without a menu runs its command from the collapsed panel.
    EXPECT_TRUE(panel->GetElement(0)->OnKey(FALSE));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{6030}, frame->m_commands);
}

// Only the closing is watched: the hook goes in after the popup has opened and comes out straight
// after Escape, so the list holds just the notices sent in between.
TEST_F(PanelMenuTest, ClosingThePopupClearsTheHighlightAndTellsTheFrame)
{
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(&button, popup->GetParentRibbonElement());  // the popup knows its element
    // Set by hand, as no pointer is over the button. Without it the later check that the highlight
    // is cleared would pass even if closing did nothing.
    button.m_bIsHighlighted = TRUE;
    g_highlights.clear();
    g_highlightHook = ::SetWindowsHookExW(WH_CALLWNDPROC, RecordHighlights, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, g_highlightHook);
    popup->GetRibbonMenuBar()->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    ::UnhookWindowsHookEx(g_highlightHook);
    EXPECT_FALSE(button.IsDroppedDown());
    EXPECT_FALSE(button.IsHighlighted());
    EXPECT_FALSE(button.IsPressed());
    // Exactly one notice is expected, and its wParam reads as -1 once it is cast to int.
    EXPECT_EQ(std::vector<int>{-1}, g_highlights);
}

// The name of the modifier key can differ between systems, so the test fixes only what surrounds
// it: the tip, a space, the opening bracket, a K somewhere in the key text and the closing bracket
// at the end.
TEST_F(PanelMenuTest, TooltipsCarryTheCommandsAccelerator)
{
    CDARABaseRibbonElement* first = panel->GetElement(0);  // command 6030
    first->SetToolTipText(L"Tip");
    EXPECT_EQ(CString(L"Tip"), first->GetToolTipText());
    ACCEL accel = {FVIRTKEY | FCONTROL, 'K', 6030};
    frame->m_hAccelTable = ::CreateAcceleratorTableW(&accel, 1);
    const CString tip = first->GetToolTipText();
    EXPECT_EQ(0, tip.Find(L"Tip (")) << tip.GetString();
    EXPECT_EQ(tip.GetLength() - 1, tip.ReverseFind(L')')) << tip.GetString();
    // The text "Tip (" fills positions 0 to 4, so the key text starts at 5 and the K cannot come
    // before that.
    EXPECT_GE(tip.Find(L"K"), 5) << tip.GetString();
    // Without a tip of its own the command still shows its key.
    first->SetToolTipText(nullptr);
    // Mid(5) drops "Tip (" and keeps the key text with its closing bracket. Putting a space and a
    // bracket in front gives what a command without its own tip must show.
    EXPECT_EQ(CString(L" (") + tip.Mid(5), first->GetToolTipText());
    first->SetToolTipText(L"Tip");
    // Switched off, or for a command without a key, the tip stays as it is.
    first->m_bShowShortcutKeys = FALSE;
    EXPECT_EQ(CString(L"Tip"), first->GetToolTipText());
    // Element 1 is command 6031, and the table has an entry for 6030 only.
    panel->GetElement(1)->SetToolTipText(L"Other");
    EXPECT_EQ(CString(L"Other"), panel->GetElement(1)->GetToolTipText());
    ::DestroyAcceleratorTable(frame->m_hAccelTable);
    // Cleared together with the table, so that the frame does not keep the handle of a table that
    // no longer exists.
    frame->m_hAccelTable = nullptr;
}

// Asks the same button three times: collapsed, with its popup open, and with the panel laid out in
// full. Role, action and state must follow the panel's situation at the time of the question.
TEST_F(PanelMenuTest, ThePanelsDefaultButtonSaysWhatItStandsFor)
{
    // Collapsed: a drop-down that opens the panel.
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    ASSERT_TRUE(panel->IsCollapsed());
    CDARAAccessibilityData data;
    ASSERT_TRUE(button.SetACCData(bar, data));
    EXPECT_EQ(ROLE_SYSTEM_BUTTONDROPDOWNGRID, data.m_nAccRole);
    EXPECT_TRUE(data.m_bAccState & STATE_SYSTEM_HASPOPUP);
    EXPECT_EQ(CString(L"Open"), data.m_strAccDefAction);
    button.OnClick(button.m_rect.CenterPoint());
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    // A fresh object for each question, so that no value from the previous answer can satisfy the
    // checks.
    data = CDARAAccessibilityData();
    button.SetACCData(bar, data);
    EXPECT_TRUE(data.m_bAccState & STATE_SYSTEM_PRESSED);
    EXPECT_EQ(CString(L"Close"), data.m_strAccDefAction);
    CDARARibbonPanelMenu::GetActive()->GetRibbonMenuBar()->SendMessage(WM_KEYDOWN, VK_ESCAPE);

    // Laid out: the panel as a group, where it is on the screen.
    SetClientWidth(2400);
    ASSERT_FALSE(panel->IsCollapsed());
    data = CDARAAccessibilityData();
    ASSERT_TRUE(button.SetACCData(bar, data));
    EXPECT_EQ(ROLE_SYSTEM_TOOLBAR, data.m_nAccRole);
    EXPECT_EQ(CString(L"group"), data.m_strAccValue);
    // The panel's rectangle is in the bar's client coordinates and the accessible location is in
    // screen coordinates.
    CRect screen = panel->m_rect;
    bar->ClientToScreen(&screen);
    EXPECT_EQ(screen, data.m_rectAccLocation);
}

// Pretends that the popup opened under the pointer by writing the start position, then sends one
// short move and one long one. The real cursor is never moved, so the result does not depend on
// where it happens to be.
TEST_F(PanelMenuTest, APopupOpenedUnderThePointerWaitsForItToMove)
{
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARABaseRibbonElement* first = menuBar.FindByOrigin(panel->GetElement(0));
    CDARABaseRibbonElement* second = menuBar.FindByOrigin(panel->GetElement(1));
    ASSERT_NE(nullptr, second);
    // The popup opened with the pointer over the second element.
    const CPoint at = second->m_rect.CenterPoint();
    CPoint screen = at;
    menuBar.ClientToScreen(&screen);
    menuBar.m_ptStartCursor = screen;
    // Three pixels across and two down is still close to the start, so the move must be ignored
    // even though it lies on an element.
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 3, at.y + 2));
    EXPECT_FALSE(second->IsHighlighted());
    // Ten pixels on, moves count.
    const CPoint firstAt = first->m_rect.CenterPoint();
    // Guards the step after it: the two centres must be at least ten pixels apart in one
    // direction, or the longer move could be ignored as well.
    ASSERT_GE(std::max(std::abs(firstAt.y - at.y), std::abs(firstAt.x - at.x)), 10);
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(firstAt.x, firstAt.y));
    EXPECT_TRUE(first->IsHighlighted());
    // The pair (-1, -1) stands for no start position. From here on even short moves count, and
    // other tests write this value to skip the wait.
    EXPECT_EQ(CPoint(-1, -1), menuBar.m_ptStartCursor);
    popup->CloseMenu();
}

// Measures the natural height of the list first, then opens it once with too little height and
// once with more than it needs. Only the first may scroll.
TEST_F(RibbonFrameTest, AnItemsMenuHeldBelowItsItemsHeightScrolls)
{
    CDARARibbonPanel* source = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Many");
    CDARARibbonElementArray items;
    for (UINT id = 6500; id < 6512; ++id) {
        source->Add(new CDARARibbonButton(id, L"An item of the list"));
        items.Add(source->GetElement(source->GetCount() - 1));
    }
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // Gives back an open popup, or null if the window could not be made, in which case the object
    // is deleted here. A popup that did open is ended with CloseMenu and not with delete. The kind
    // of menu and the preferred size are set before Create so that they hold when the window takes
    // its size.
    auto open = [&](int preferredHeight) {
        auto* popup = new CDARARibbonPanelMenu(bar, items);
        CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
        menuBar.m_bIsItemsMenu = TRUE;
        menuBar.SetPreferredSize(CSize(120, preferredHeight));
        return popup->Create(frame, CPoint(40, 10), nullptr) ? popup : (delete popup, nullptr);
    };
    // The items' own height, with room on the screen.
    CDARARibbonPanelMenu* natural = open(0);
    ASSERT_NE(nullptr, natural);
    ASSERT_FALSE(natural->IsTooTall());
    CRect naturalClient;
    natural->GetRibbonMenuBar()->GetClientRect(&naturalClient);
    natural->CloseMenu();
    const struct {
        int preferredHeight;
        BOOL scrolls;
    } cases[] = {{60, TRUE}, {naturalClient.Height() + 20, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preferredHeight);
        CDARARibbonPanelMenu* popup = open(c.preferredHeight);
        ASSERT_NE(nullptr, popup);
        CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
        EXPECT_EQ(c.scrolls, popup->IsTooTall());
        CRect client;
        menuBar.GetClientRect(&client);
        if (c.scrolls) {
            EXPECT_LE(client.Height(), c.preferredHeight);
            // The last item lies below what is shown, and the popup can go there.
            EXPECT_GT(menuBar.FindByOrigin(items[11])->m_rect.bottom, client.bottom);
            EXPECT_TRUE(popup->CanScrollDown());
        } else {
            EXPECT_LE(menuBar.FindByOrigin(items[11])->m_rect.bottom, client.bottom);
        }
        popup->CloseMenu();
    }
}

// Sends keys only. The mark moves between the copies, and Return runs the command of the copy that
// is marked, 6912, which differs from the first button's 6911, so running the wrong one would
// show.
TEST_F(PanelMenuTest, AMinimisedRibbonsCategoryPopupMovesItsMarkAndRunsTheMarkedCommand)
{
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    CDARARibbonPanel* show = view->AddPanel(L"Show");
    auto* ruler = new CDARARibbonButton(6911, L"Ruler");
    auto* grid = new CDARARibbonButton(6912, L"Grid");
    show->Add(ruler);
    show->Add(grid);
    SetClientWidth(600);
    bar->ToggleMinimizeState();
    frame->RecalcLayout();
    CDARARibbonTab& tab = view->GetTab();
    tab.OnLButtonDown(tab.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARARibbonCategory* copy = menuBar.GetCategory();
    ASSERT_NE(nullptr, copy);
    CDARABaseRibbonElement* rulerCopy = copy->FindByID(6911);
    CDARABaseRibbonElement* gridCopy = copy->FindByID(6912);
    ASSERT_NE(nullptr, rulerCopy);
    ASSERT_NE(nullptr, gridCopy);
    // The first key marks the first element, going back too; the next
    // one moves on. The mark is the popup's: the ribbon's own buttons
    // are not marked.
    popup->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_TRUE(rulerCopy->m_bIsFocused);
    EXPECT_FALSE(gridCopy->m_bIsFocused);
    EXPECT_EQ(rulerCopy, menuBar.GetFocused());
    popup->SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_FALSE(rulerCopy->m_bIsFocused);
    EXPECT_TRUE(gridCopy->m_bIsFocused);
    EXPECT_EQ(gridCopy, menuBar.GetFocused());
    // The same buttons exist twice, and a mark on the ribbon's own pair would mean that the keys
    // had worked on the originals.
    EXPECT_FALSE(ruler->m_bIsFocused);
    EXPECT_FALSE(grid->m_bIsFocused);
    popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{6912}, frame->m_commands);
    // The popup may already have closed when the command ran, so it is looked up again and the
    // earlier pointer is not used.
    if (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
        open->CloseMenu();
}

namespace {

// A button that takes every key while marked and notes the popup
// animation in force when it does (its copies in popups too).
class AnimationProbeButton : public CDARARibbonButton {
    // Creation through the runtime class uses a constructor without arguments, which is why the ID
    // and the text are fixed in the one below.
    DECLARE_DYNCREATE(AnimationProbeButton)
public:
    AnimationProbeButton() : CDARARibbonButton(6950, L"Probe") {}
    BOOL OnProcessKey(UINT) override
    {
        s_seen.push_back(CDARAPopupMenu::GetAnimationType());
        return TRUE;
    }
    // Shared by all objects of the class, because the key reaches the popup's copy while the test
    // only made the original.
    static inline std::vector<int> s_seen;
};
IMPLEMENT_DYNCREATE(AnimationProbeButton, CDARARibbonButton)

// Records whether the popup heard the panel's highlight change.
class HighlightRecordingMenu : public CDARARibbonPanelMenu {
public:
    HighlightRecordingMenu(CDARARibbonBar* bar, const CDARARibbonElementArray& items)
        : CDARARibbonPanelMenu(bar, items, TRUE)
    {
    }
    // Only records and does not call the base class. The order of the entries is the order in
    // which the panel reported the changes.
    void OnChangePanelHighlight(BOOL bHighlight) override { m_heard.push_back(bHighlight); }
    std::vector<BOOL> m_heard;
};

}  // namespace

// Sends the same key twice under different conditions. Without key tips the marked item gets it;
// with them the ribbon takes it and changes category. The animation type must be the same after
// the key as before it in both cases.
TEST_F(PanelMenuTest, APopupsKeysRunWithoutAnimationAndGoToTheRibbonOnlyInKeyTipMode)
{
    CDARARibbonCategory* view = bar->AddCategory(L"&View", 0, 0);
    view->AddPanel(L"Show")->Add(new CDARARibbonButton(6960, L"Ruler"));
    auto* more = new CDARARibbonButton(0, L"More");
    more->AddSubItem(new AnimationProbeButton);
    panel->Add(more);
    SetClientWidth(900);
    CDARARibbonCategory* home = bar->GetCategory(0);
    const int saved = CDARAPopupMenu::GetAnimationType();
    for (const bool keyTips : {false, true}) {
        SCOPED_TRACE(keyTips ? "key tips shown" : "no key tips");
        // Both rounds start from the first category, so that a change to the second one can only
        // come from the key.
        bar->SetActiveCategory(home);
        more->OnShowPopupMenu();
        CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
        ASSERT_NE(nullptr, popup);
        CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
        EXPECT_FALSE(menuBar.IsRibbonPanelInRegularMode());  // a list of items
        // Marks the popup's copy of the probe button. A key goes to the marked element, so without
        // this nothing would be recorded in the first round.
        menuBar.GetPanel()->SetFocused(menuBar.GetPanel()->GetElement(0));
        if (keyTips) {
            // Key tips show in the frame the user works in.
            ::SetFocus(frame->GetSafeHwnd());
            bar->ShowKeyTips(nullptr, FALSE);
        }
        // A type other than none is set on purpose, so that it can be seen that animation is off
        // while the key is handled and back afterwards.
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
        AnimationProbeButton::s_seen.clear();
        // V is the letter marked in the second category's name, so it means something to the
        // ribbon as well as to the probe, which takes any key.
        popup->SendMessage(WM_KEYDOWN, 'V', 0);
        if (keyTips) {
            // The tab's key tip took it: the marked button never saw it.
            EXPECT_EQ(view, bar->GetActiveCategory());
            EXPECT_TRUE(AnimationProbeButton::s_seen.empty());
        } else {
            EXPECT_EQ(home, bar->GetActiveCategory());
            EXPECT_EQ(std::vector<int>{DARA_ANIMATION_NONE}, AnimationProbeButton::s_seen);
        }
        EXPECT_EQ(DARA_ANIMATION_SLIDE, CDARAPopupMenu::GetAnimationType());
        // The type belongs to the class and not to this popup, so the value from before the loop
        // is put back for whatever runs next.
        CDARAPopupMenu::SetAnimationType(saved);
        bar->DeactivateKeyboardFocus(FALSE);
        if (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
    }
}

// Builds the popup directly from an array, with no button that opened it, and checks the answers
// that depend on this kind of popup. As nothing opened it from another popup, its parent menu bar
// is null.
TEST_F(PanelMenuTest, PopupHooksAnswerForTheirKindOfPopup)
{
    CDARARibbonElementArray items;
    // A local object and not one from the ribbon. It serves as the source for the popup's copy and
    // outlives the popup, which is closed before the test returns.
    CDARARibbonButton paste(6970, L"Paste");
    items.Add(&paste);
    auto* floaty = new HighlightRecordingMenu(bar, items);
    CRect rect;
    bar->GetWindowRect(&rect);
    ASSERT_TRUE(floaty->Create(bar, rect.BottomRight(), nullptr));
    CDARARibbonPanelMenuBar& menuBar = *floaty->GetRibbonMenuBar();
    // A floaty's panel telling the pointer came and went.
    CDARARibbonPanel* copy = menuBar.GetPanel();
    ASSERT_NE(nullptr, copy);
    copy->Highlight(TRUE, copy->GetElement(0)->m_rect.CenterPoint());
    copy->Highlight(FALSE, CPoint(-1, -1));
    // The two calls must arrive once each and in this order, the pointer coming first and going
    // second.
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), floaty->m_heard);
    // A floaty is a panel in its regular mode; nothing to scroll up; it
    // closes with a child only when a command ran there.
    EXPECT_TRUE(menuBar.IsRibbonPanel());
    EXPECT_TRUE(menuBar.IsRibbonPanelInRegularMode());
    EXPECT_FALSE(floaty->IsScrollUpAvailable());
    EXPECT_FALSE(floaty->IsAlwaysClose());
    floaty->m_bForceClose = TRUE;
    // The answer follows the flag directly, so the flag is set back before the popup is closed.
    EXPECT_TRUE(floaty->IsAlwaysClose());
    floaty->m_bForceClose = FALSE;
    EXPECT_EQ(nullptr, floaty->GetParentRibbonMenuBar());
    floaty->CloseMenu();
}

// Opens a popup from within a popup and checks the link upwards: the inner one names the menu bar
// of the outer one as its parent.
TEST_F(PanelMenuTest, ACollapsedPanelsPopupIsInItsRegularModeAndItsSubMenuKnowsItsBar)
{
    auto* more = new CDARARibbonButton(0, L"More");
    more->AddSubItem(new CDARARibbonButton(6980, L"Inner"));
    panel->Add(more);
    SetLayoutWidth(260);
    ASSERT_TRUE(panel->IsCollapsed());
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, outer);
    EXPECT_TRUE(outer->GetRibbonMenuBar()->IsRibbonPanelInRegularMode());
    auto* copy = outer->GetRibbonMenuBar()->FindByOrigin(more);
    ASSERT_NE(nullptr, copy);
    copy->OnShowPopupMenu();
    CDARARibbonPanelMenu* inner = CDARARibbonPanelMenu::GetActive();
    // If the sub-menu had not opened, the active popup would still be the outer one, and the
    // parent check would then test the wrong object.
    ASSERT_NE(outer, inner);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(outer->GetRibbonMenuBar(), inner->GetParentRibbonMenuBar());
    outer->CloseMenu();
    // Closing the outer popup must take the sub-menu with it, so nothing is left active.
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
}

// A press that the frame routes while a sub-menu is open. A collapsed
// panel's popup shows the panel as on the ribbon: the element that opened
// the sub-menu closes it again, as a toolbar button does, and a press on
// another element closes it and goes on to the panel. A button's list of
// items is a menu: its item keeps the sub-menu open, and a press elsewhere
// in the list is the list's own.
TEST_F(PanelMenuTest, APressOnTheElementThatOpenedASubMenuClosesItInAPanelButNotInAList)
{
    auto* more = new CDARARibbonButton(0, L"More");
    more->AddSubItem(new CDARARibbonButton(6990, L"Inner"));
    panel->Add(more);
    auto* list = new CDARARibbonButton(0, L"List");
    auto* nested = new CDARARibbonButton(0, L"Nested");
    nested->AddSubItem(new CDARARibbonButton(6991, L"Deep"));
    list->AddSubItem(nested);
    auto* other = new CDARARibbonButton(6992, L"Other");
    list->AddSubItem(other);
    bar->GetCategory(0)->GetPanel(0)->Add(list);
    SetLayoutWidth(260);
    ASSERT_TRUE(panel->IsCollapsed());
    // Each row picks the kind of popup and the element that is pressed. The last two fields are
    // the expected answers: whether the frame keeps the press to itself, and whether the
    // sub-menu's window still exists afterwards.
    const struct {
        const char* name;
        bool panelPopup;
        bool onOpener;
        bool consumed;
        bool subMenuStays;
    } cases[] = {
        {"a collapsed panel's popup, on the element", true, true, true, false},
        {"a collapsed panel's popup, on another element", true, false, false, false},
        {"a button's list of items, on the item", false, true, true, true},
        {"a button's list of items, on another item", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARABaseRibbonElement* origin = nullptr;
        CDARABaseRibbonElement* elsewhere = nullptr;
        if (c.panelPopup) {
            CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
            button.OnClick(button.m_rect.CenterPoint());
            origin = more;
            elsewhere = panel->GetElement(0);
        } else {
            list->OnShowPopupMenu();
            origin = nested;
            elsewhere = other;
        }
        CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
        ASSERT_NE(nullptr, outer);
        CDARARibbonPanelMenuBar& outerBar = *outer->GetRibbonMenuBar();
        EXPECT_EQ(c.panelPopup, outerBar.IsRibbonPanelInRegularMode() != FALSE);
        // The opener is looked up in the outer popup while that is the only one open. It is needed
        // in each case, since the sub-menu must be opened even when the press goes elsewhere.
        CDARABaseRibbonElement* opener = outerBar.FindByOrigin(origin);
        CDARABaseRibbonElement* target = c.onOpener ? opener : outerBar.FindByOrigin(elsewhere);
        ASSERT_NE(nullptr, opener);
        ASSERT_NE(nullptr, target);
        opener->OnShowPopupMenu();
        CDARARibbonPanelMenu* inner = CDARARibbonPanelMenu::GetActive();
        ASSERT_NE(nullptr, inner);
        ASSERT_NE(outer, inner);
        // Window handles are kept because the press may destroy the popup objects. IsWindow can be
        // asked about a handle after its window is gone, while the object could no longer be
        // touched.
        const HWND outerWnd = outer->GetSafeHwnd(), innerWnd = inner->GetSafeHwnd();
        // The press, as the frame sees it before the window under it does.
        const CPoint at = target->m_rect.CenterPoint();
        CPoint screen = at;
        outerBar.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        MSG msg{};
        msg.hwnd = outerBar.GetSafeHwnd();
        msg.message = WM_LBUTTONDOWN;
        msg.wParam = MK_LBUTTON;
        msg.lParam = MAKELPARAM(at.x, at.y);
        // The message is given to the frame's filter directly and is not dispatched afterwards.
        // The return value alone tells whether the window under the press would have received it.
        EXPECT_EQ(c.consumed, frame->PreTranslateMessage(&msg) != FALSE);
        EXPECT_EQ(c.subMenuStays, ::IsWindow(innerWnd) != FALSE);
        EXPECT_TRUE(::IsWindow(outerWnd)) << "the popup the elements sit in stays";
        // Each case starts without a popup, so the outer one is closed here, and the check after
        // it makes sure that a sub-menu that stayed open has gone too.
        if (::IsWindow(outerWnd))
            outer->CloseMenu();
        EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    }
}

namespace {

// CView leaves OnDraw to its subclasses, so even a view that shows nothing must define it before
// it can be created.
class PlainView : public CView {
public:
    void OnDraw(CDC*) override {}
};

}  // namespace

// A press on the document that closes a ribbon popup is kept from the
// view: it only closes the popup.
TEST_F(PanelMenuTest, APressOnTheDocumentThatClosesThePopupIsKeptFromTheView)
{
    ASSERT_TRUE(panel->IsCollapsed());
    CRect client, ribbon;
    frame->GetClientRect(&client);
    bar->GetWindowRect(&ribbon);
    // The view is a child of the frame, so the ribbon's lower edge is needed in the frame's client
    // coordinates to place the view just below it.
    frame->ScreenToClient(&ribbon);
    auto* view = new PlainView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                             CRect(client.left, ribbon.bottom, client.right, client.bottom), frame, 0xE905));
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    const HWND popupWnd = popup->GetSafeHwnd();
    CRect viewRect, popupRect;
    view->GetWindowRect(&viewRect);
    popup->GetWindowRect(&popupRect);
    // Three pixels inside the view's lower left corner, far from the popup at the top. The two
    // assertions below confirm both, because a point on the popup would be a press of a different
    // kind.
    const CPoint at(viewRect.left + 3, viewRect.bottom - 3);
    ASSERT_TRUE(viewRect.PtInRect(at));
    ASSERT_FALSE(popupRect.PtInRect(at));
    ::SetCursorPos(at.x, at.y);
    // The press is offered to the popup directly. TRUE means that it has been used up, which is
    // how it is kept from the view.
    EXPECT_TRUE(popup->ProcessClick(WM_LBUTTONDOWN, at, frame));
    EXPECT_FALSE(::IsWindow(popupWnd));
    // A CView deletes itself when its window is destroyed, so there is no delete for the object
    // made above.
    view->DestroyWindow();
}

// Reads the same tip twice, first without and then with the second frame recorded. The main frame
// has no entry for the command, so the key text can only come from the other frame's table.
TEST_F(PanelMenuTest, TheAcceleratorComesFromTheFrameCommandsGoTo)
{
    CDARABaseRibbonElement* first = panel->GetElement(0);  // command 6030
    first->SetToolTipText(L"Tip");
    // Only the recorded frame (an in-place frame, say) has the key.
    ribbontest::RecordingFrame other;
    ASSERT_TRUE(other.Create(nullptr, L"other", WS_POPUP, CRect(0, 0, 100, 100)));
    ACCEL accel = {FVIRTKEY | FCONTROL, 'K', 6030};
    other.m_hAccelTable = ::CreateAcceleratorTableW(&accel, 1);
    EXPECT_EQ(CString(L"Tip"), first->GetToolTipText());
    CDARAFrameImpl::SetTopLevelFrameOverride(&other);
    const CString tip = first->GetToolTipText();
    // The override is static and points to a local object, so it is withdrawn right after the tip
    // has been read and before any check or clean-up.
    CDARAFrameImpl::SetTopLevelFrameOverride(nullptr);
    EXPECT_EQ(0, tip.Find(L"Tip (")) << tip.GetString();
    EXPECT_GE(tip.Find(L"K"), 5) << tip.GetString();
    ::DestroyAcceleratorTable(other.m_hAccelTable);
    other.m_hAccelTable = nullptr;
    other.DestroyWindow();
}

namespace {

// A look that notes how it is asked to draw text on glass.
class GlassRecordingLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(GlassRecordingLook)
public:
    BOOL DrawTextOnGlass(CDC* pDC, CString strText, CRect rect, DWORD dwFlags, int nGlowSize,
                         COLORREF clrText) override
    {
        // Noted before the call is passed on, so the drawing itself goes on as the base look does
        // it.
        s_calls.push_back({strText, nGlowSize, clrText});
        return CDARAVisualManager::DrawTextOnGlass(pDC, strText, rect, dwFlags, nGlowSize, clrText);
    }
    struct Call {
        CString text;
        int glow;
        COLORREF colour;
    };
    // Static because the look is created from its runtime class and the test holds no pointer to
    // the object.
    static inline std::vector<Call> s_calls;
};
IMPLEMENT_DYNCREATE(GlassRecordingLook, CDARAVisualManager)

}  // namespace

// Draws the same text through one element in three states. Off glass the look must not be called
// at all; on glass it is called once, with the colour that was passed in or, over a maximised
// frame, with white.
TEST_F(PanelMenuTest, OnGlassTheLookDrawsTheTextWhiteOverAMaximisedFrame)
{
    // The class of the look is remembered and not the object, because switching back takes a
    // runtime class, just as switching away did.
    CRuntimeClass* const before = CDARAVisualManager::GetInstance()->GetRuntimeClass();
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(GlassRecordingLook));
    CDARABaseRibbonElement* first = panel->GetElement(0);
    ribbontest::MeasureDC dc;
    const int lineHeight = dc->GetTextExtent(CString(L"Glass")).cy;
    const struct {
        const char* name;
        BOOL glass;
        BOOL maximised;
        size_t calls;
        COLORREF expected;
    } cases[] = {
        {"plain", FALSE, FALSE, 0, 0},
        {"glass", TRUE, FALSE, 1, RGB(10, 20, 30)},
        {"glass, maximised", TRUE, TRUE, 1, RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->ShowWindow(c.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        // Emptied after the frame has changed its state, so that anything drawn by that change is
        // not counted.
        GlassRecordingLook::s_calls.clear();
        // A local of the loop body, so the switch holds for one case and ends before the next one
        // begins.
        CDARAPainterSwitchScope glass(c.glass);
        const int height = first->DrawRibbonText(dc.Get(), L"Glass", CRect(0, 0, 200, 40), DT_SINGLELINE,
                                                 RGB(10, 20, 30));
        EXPECT_EQ(lineHeight, height);
        // An assertion and not an expectation, because the lines below read the first entry, which
        // has to exist.
        ASSERT_EQ(c.calls, GlassRecordingLook::s_calls.size());
        if (c.calls) {
            EXPECT_EQ(CString(L"Glass"), GlassRecordingLook::s_calls[0].text);
            EXPECT_EQ(0, GlassRecordingLook::s_calls[0].glow);
            EXPECT_EQ(c.expected, GlassRecordingLook::s_calls[0].colour);
        }
    }
    frame->ShowWindow(SW_SHOWNORMAL);
    CDARAVisualManager::ChangeVisualManager(before);
}

// Sends the same move twice, first with the sub-menu open and then with it closed. Since the point
// is the same, the open menu is what makes the difference.
TEST_F(PanelMenuTest, WhileAnElementsMenuIsOpenThePointerLeavesThePanelAsItIs)
{
    auto* more = new CDARARibbonButton(0, L"More");
    more->AddSubItem(new CDARARibbonButton(6990, L"Inner"));
    panel->Add(more);
    SetLayoutWidth(260);
    ASSERT_TRUE(panel->IsCollapsed());
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* outer = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, outer);
    CDARARibbonPanelMenuBar& menuBar = *outer->GetRibbonMenuBar();
    CDARARibbonPanel* copy = menuBar.GetPanel();
    ASSERT_FALSE(copy->m_bMenuMode);
    CDARABaseRibbonElement* moreCopy = menuBar.FindByOrigin(more);
    CDARABaseRibbonElement* first = menuBar.FindByOrigin(panel->GetElement(0));
    ASSERT_NE(nullptr, moreCopy);
    ASSERT_NE(nullptr, first);
    // Takes away the wait for a longer pointer move. Otherwise a move might be ignored for that
    // reason, and the first check would prove nothing.
    menuBar.m_ptStartCursor = CPoint(-1, -1);
    moreCopy->OnShowPopupMenu();
    ASSERT_NE(outer, CDARARibbonPanelMenu::GetActive());
    ASSERT_TRUE(moreCopy->IsDroppedDown());
    const CPoint at = first->m_rect.CenterPoint();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_NE(first, copy->GetHighlighted());
    // Once the menu is closed the same move marks the element.
    moreCopy->ClosePopupMenu();
    ASSERT_FALSE(moreCopy->IsDroppedDown());
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(first, copy->GetHighlighted());
    outer->CloseMenu();
}

namespace {

// A look that notes the category it is asked to draw and the menu bar the
// category names while it draws.
class CategoryRecordingLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(CategoryRecordingLook)
public:
    void OnDrawRibbonCategory(CDC* pDC, CDARARibbonCategory* pCategory, CRect rectCategory) override
    {
        s_category = pCategory;
        // Read during the drawing because the category names the popup's bar only for that time.
        // Afterwards the pointer is null again, as the test checks. A null category is allowed
        // for.
        s_menuBar = pCategory ? pCategory->m_pParentMenuBar : nullptr;
        s_rect = rectCategory;
        CDARAVisualManager::OnDrawRibbonCategory(pDC, pCategory, rectCategory);
    }
    static CDARARibbonCategory* s_category;
    static CDARARibbonPanelMenuBar* s_menuBar;
    static CRect s_rect;
};
IMPLEMENT_DYNCREATE(CategoryRecordingLook, CDARAVisualManager)
CDARARibbonCategory* CategoryRecordingLook::s_category = nullptr;
CDARARibbonPanelMenuBar* CategoryRecordingLook::s_menuBar = nullptr;
CRect CategoryRecordingLook::s_rect;

}  // namespace

// Checks the height the bar asks for, then paints the bar onto a bitmap of its client size and
// looks at what the recording look was given. The background is drawn for the ribbon's own
// category, which for a moment carries the popup's bar.
TEST_F(PanelMenuTest, ACollapsedPanelsPopupIsTheCategoryAreasHeightLessItsMarginsOnItsCategorysBackground)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(CategoryRecordingLook));
    SetLayoutWidth(260);
    ASSERT_TRUE(panel->IsCollapsed());
    ASSERT_GT(bar->m_nCategoryHeight, 0);
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARARibbonPanel* copy = menuBar.GetPanel();
    // The margin is taken off at the top and at the bottom: a category height of 100 with a margin
    // of 3 would give 94.
    EXPECT_EQ(bar->m_nCategoryHeight - 2 * copy->m_nYMargin, menuBar.CalcSize().cy);

    // Forgets what was recorded while the popup opened, so that the checks see only the painting
    // started below.
    CategoryRecordingLook::s_category = nullptr;
    CRect client;
    menuBar.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    menuBar.DoPaint(CDC::FromHandle(canvas.Dc()));
    EXPECT_EQ(panel->GetParentCategory(), CategoryRecordingLook::s_category);
    EXPECT_EQ(&menuBar, CategoryRecordingLook::s_menuBar) << "the category names the popup's bar while it draws";
    EXPECT_EQ(nullptr, panel->GetParentCategory()->m_pParentMenuBar) << "and gives it back";
    CRect around = client;
    // The category's area goes three pixels past the client area on each side, so a client of 100
    // by 50 gives a rectangle from -3, -3 to 103, 53.
    around.InflateRect(3, 3);
    EXPECT_EQ(around, CategoryRecordingLook::s_rect);
    popup->CloseMenu();
}

// Follows the tooltip window through its life: present when the popup opens, kept on a request
// meant for others, replaced on one meant for popup menus, and gone with the popup.
TEST_F(PanelMenuTest, ThePopupsTooltipIsOfThePopupMenuKindAndIsMadeAgainOnRequest)
{
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CToolTipCtrl* tip = menuBar.GetToolTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(640, tip->SendMessage(TTM_GETMAXTIPWIDTH));
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = menuBar.GetSafeHwnd();
    // A tool is found by its window and its ID together. If either did not match the registered
    // tool, the query would return zero and the assertion would fail.
    tool.uId = static_cast<UINT_PTR>(menuBar.GetDlgCtrlID());
    ASSERT_TRUE(tip->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    CRect client;
    menuBar.GetClientRect(&client);
    // The whole client area is one tool, so the tip does not depend on a separate tool for each
    // element.
    EXPECT_EQ(client, CRect(tool.rect));

    // The popup menus' kind of tooltip (0x200) is made again; the toolbars' is not this bar's.
    const HWND before = tip->GetSafeHwnd();
    // A registered message has the same number wherever its name is registered, so the test can
    // send it knowing only the name.
    menuBar.SendMessage(::RegisterWindowMessageW(L"VUZU_UPDATETOOLTIPS"), 2);
    EXPECT_EQ(before, menuBar.GetToolTip()->GetSafeHwnd());
    menuBar.SendMessage(::RegisterWindowMessageW(L"VUZU_UPDATETOOLTIPS"), 0x200);
    ASSERT_NE(nullptr, menuBar.GetToolTip());
    EXPECT_NE(before, menuBar.GetToolTip()->GetSafeHwnd());
    EXPECT_FALSE(::IsWindow(before));
    EXPECT_EQ(640, menuBar.GetToolTip()->SendMessage(TTM_GETMAXTIPWIDTH));

    // The window going takes its tooltip with it.
    const HWND remade = menuBar.GetToolTip()->GetSafeHwnd();
    // The handle was saved in the line above because the menu bar must not be asked for its
    // tooltip after this call.
    popup->CloseMenu();
    EXPECT_FALSE(::IsWindow(remade));
}

namespace {

// A button with items that keeps what its popup tells it of the pointer.
class HighlightListener : public CDARARibbonButton {
    DECLARE_DYNCREATE(HighlightListener)
public:
    // Needed for creation through the runtime class; the other constructor is the one the test
    // uses.
    HighlightListener() = default;
    HighlightListener(UINT nID, LPCTSTR lpszText) : CDARARibbonButton(nID, lpszText) {}
    void OnChangeMenuHighlight(CDARARibbonPanelMenuBar* pBar, CDARABaseRibbonElement* pHot) override
    {
        m_calls.emplace_back(pBar, pHot);
    }
    // Kept in the object and not in a static, because here it is the ribbon's own button, held by
    // the test, that is told.
    std::vector<std::pair<CDARARibbonPanelMenuBar*, CDARABaseRibbonElement*>> m_calls;
};
IMPLEMENT_DYNCREATE(HighlightListener, CDARARibbonButton)

}  // namespace

// The pointer's path over the popup is reported to the button that opened it, as the menu bar
// together with the element under the pointer. That element is the popup's copy, not the sub-item
// added to the button.
TEST_F(RibbonFrameTest, TheElementThatOpenedAMenuHearsWhereThePointerGoes)
{
    auto* opener = new HighlightListener(6600, L"Arrange");
    opener->AddSubItem(new CDARARibbonButton(6601, L"Bring forward"));
    opener->AddSubItem(new CDARARibbonButton(6602, L"Send backward"));
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Order")->Add(opener);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    opener->OnShowPopupMenu();
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    // With no start position the first move counts, wherever the real pointer is.
    menuBar.m_ptStartCursor = CPoint(-1, -1);
    CDARABaseRibbonElement* second = menuBar.FindByOrigin(opener->m_arSubItems[1]);
    ASSERT_NE(nullptr, second);
    const CPoint at = second->m_rect.CenterPoint();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    ASSERT_FALSE(opener->m_calls.empty());
    EXPECT_EQ(&menuBar, opener->m_calls.back().first);
    EXPECT_EQ(second, opener->m_calls.back().second);
    // Off the items: no element.
    opener->m_calls.clear();
    CRect client;
    menuBar.GetClientRect(&client);
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.right + 20, client.bottom + 20));
    // Leaving the items must be reported exactly once, still with the menu bar but with null for
    // the element.
    ASSERT_EQ(1u, opener->m_calls.size());
    EXPECT_EQ(&menuBar, opener->m_calls.back().first);
    EXPECT_EQ(nullptr, opener->m_calls.back().second);
    popup->CloseMenu();
}

// The key tips belong to the bar but are shown for the popup's panel. Closing the popup must
// therefore also reset the bar, or its current level would point to a panel that no longer exists.
TEST_F(PanelMenuTest, ClosingAPopupWhoseKeyTipsShowEndsTheKeyTips)
{
    // Key tips show in the frame the user works in.
    frame->SetFocus();
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* shown = popup->GetRibbonMenuBar()->GetPanel();
    bar->ShowKeyTips(shown, FALSE);
    // These three checks make sure that key tips are showing for the popup's panel. Without them
    // the values after closing could pass although nothing had been shown.
    ASSERT_EQ(shown, bar->m_pKeyboardNavLevelCurrent);
    ASSERT_EQ(1, bar->GetKeyboardNavLevel());
    ASSERT_GT(bar->GetKeyTips().GetSize(), 0);
    popup->CloseMenu();
    EXPECT_EQ(-1, bar->GetKeyboardNavLevel());
    EXPECT_EQ(nullptr, bar->m_pKeyboardNavLevelCurrent);
    EXPECT_EQ(0, (int)bar->GetKeyTips().GetSize());
}

// Scrolls by one row and compares two distances: how far the item moved inside the popup and how
// far its key tip moved on the screen.
TEST_F(RibbonFrameTest, KeyTipsOfAScrolledItemsMenuFollowTheirItems)
{
    CDARARibbonPanel* source = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Many");
    CDARARibbonElementArray items;
    for (UINT id = 6500; id < 6512; ++id) {
        auto* item = new CDARARibbonButton(id, L"An item of the list");
        // Each item gets its own letter: 6500 gives A and 6511 gives L, so no two key tips share a
        // key.
        item->SetKeys(CString(wchar_t(L'A' + (id - 6500))));
        source->Add(item);
        items.Add(item);
    }
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // Key tips show in the frame the user works in.
    frame->SetFocus();
    auto* popup = new CDARARibbonPanelMenu(bar, items);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    menuBar.m_bIsItemsMenu = TRUE;
    menuBar.SetPreferredSize(CSize(120, 60));
    ASSERT_TRUE(popup->Create(frame, CPoint(40, 200), nullptr));  // clear of the screen's edge
    ASSERT_TRUE(popup->CanScrollDown());
    bar->ShowKeyTips(menuBar.GetPanel(), FALSE);
    CDARABaseRibbonElement* second = menuBar.FindByOrigin(items[1]);
    ASSERT_NE(nullptr, second);
    // Searches the bar's list for the tip that belongs to an element and returns null if there is
    // none, which the assertion below then catches.
    auto tipOf = [&](CDARABaseRibbonElement* element) -> CDARARibbonKeyTip* {
        for (INT_PTR i = 0; i < bar->GetKeyTips().GetSize(); ++i)
            if (bar->GetKeyTips()[i]->m_pElement == element)
                return bar->GetKeyTips()[i];
        return nullptr;
    };
    CDARARibbonKeyTip* tip = tipOf(second);
    ASSERT_TRUE(tip && tip->GetSafeHwnd());
    CRect before;
    tip->GetWindowRect(&before);
    const int top = second->m_rect.top;
    menuBar.SetOffset(1);  // a row down, as the popup's scrolling does
    // The offset alone is only a number; this call gives the items their new places, and the key
    // tips must follow them.
    menuBar.AdjustLocations();
    const int moved = second->m_rect.top - top;
    ASSERT_LT(moved, 0);
    CRect after;
    tip->GetWindowRect(&after);
    // The item's top is in client and the tip's in screen coordinates, but a difference is the
    // same in both. An item that goes from 22 to 0 has moved by -22, and the tip must then stand
    // 22 pixels higher.
    EXPECT_EQ(before.top + moved, after.top);
    bar->DeactivateKeyboardFocus(FALSE);
    popup->CloseMenu();
}

// An item that uses Escape itself (as a box that drops its typing would).
class EscapeTakingItem : public CDARARibbonButton {
    DECLARE_DYNCREATE(EscapeTakingItem)
public:
    EscapeTakingItem() = default;
    EscapeTakingItem(UINT nID, LPCTSTR lpszText) : CDARARibbonButton(nID, lpszText) {}
    // Returning TRUE tells the popup that the key has been used, so Escape does not go on to close
    // it. All other keys are left to the popup, which is how the arrow key can still move on from
    // this item.
    BOOL OnProcessKey(UINT nChar) override
    {
        if (nChar != VK_ESCAPE)
            return FALSE;
        ++s_escapes;
        return TRUE;
    }
    // Counted for the whole class, since the key goes to the copy in the popup. The test sets it
    // to zero first, as the value would outlast a single run.
    static int s_escapes;
};
IMPLEMENT_DYNCREATE(EscapeTakingItem, CDARARibbonButton)
int EscapeTakingItem::s_escapes = 0;

TEST_F(RibbonFrameTest, EscapeGoesToTheLitItemBeforeItClosesThePopup)
{
    CDARARibbonPanel* source = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Few");
    source->Add(new EscapeTakingItem(6530, L"Takes Escape"));
    source->Add(new CDARARibbonButton(6531, L"Plain"));
    CDARARibbonElementArray items;
    items.Add(source->GetElement(0));
    items.Add(source->GetElement(1));
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    EscapeTakingItem::s_escapes = 0;
    auto* popup = new CDARARibbonPanelMenu(bar, items);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    menuBar.m_bIsItemsMenu = TRUE;
    ASSERT_TRUE(popup->Create(frame, CPoint(40, 200), nullptr));
    const HWND window = popup->GetSafeHwnd();
    // The first press of the arrow lights the first item, the next one the second. The assertions
    // after each press make sure that Escape is sent to the intended item.
    popup->SendMessage(WM_KEYDOWN, VK_DOWN);
    ASSERT_EQ(menuBar.FindByOrigin(items[0]), menuBar.GetPanel()->GetHighlighted());
    // The lit item uses the key: the popup stays.
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(1, EscapeTakingItem::s_escapes);
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(popup, CDARARibbonPanelMenu::GetActive());
    // An item that leaves it: Escape closes the popup.
    popup->SendMessage(WM_KEYDOWN, VK_DOWN);
    ASSERT_EQ(menuBar.FindByOrigin(items[1]), menuBar.GetPanel()->GetHighlighted());
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    // The window is given time to go, and its handle is checked and not the object, which may no
    // longer exist.
    uitest::PumpUntil([&] { return !::IsWindow(window); }, 2000);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    // Still one, so the second Escape did not reach the item that is no longer lit.
    EXPECT_EQ(1, EscapeTakingItem::s_escapes);
}

// The press is sent at the first item while the real pointer rests on the third. After the release
// the popup must take the lit item from where the pointer is and forget the press.
TEST_F(RibbonFrameTest, AfterAReleaseTheItemUnderThePointerIsTheLitOne)
{
    CDARARibbonPanel* source = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Few");
    CDARARibbonElementArray items;
    for (UINT id = 6520; id < 6523; ++id) {
        source->Add(new CDARARibbonButton(id, L"An item of the list"));
        items.Add(source->GetElement(source->GetCount() - 1));
    }
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // The pointer starts well away from the popup.
    ::SetCursorPos(2, 2);
    auto* popup = new CDARARibbonPanelMenu(bar, items);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    menuBar.m_bIsItemsMenu = TRUE;
    ASSERT_TRUE(popup->Create(frame, CPoint(40, 200), nullptr));
    CDARABaseRibbonElement* first = menuBar.FindByOrigin(items[0]);
    CDARABaseRibbonElement* third = menuBar.FindByOrigin(items[2]);
    ASSERT_TRUE(first && third);
    // Pressed, the first item does nothing: it is disabled.
    first->m_bIsDisabled = TRUE;
    const CPoint press = first->m_rect.CenterPoint();
    const CPoint release = third->m_rect.CenterPoint();
    CPoint screen = release;
    menuBar.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Some displays do not let a program place the pointer. The test is then skipped, as its
    // result would say nothing, but the popup is closed first.
    if (cursor != screen) {
        popup->CloseMenu();
        GTEST_SKIP() << "the display cannot place the cursor";
    }
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    ASSERT_EQ(first, menuBar.GetPanel()->GetHighlighted());
    // Let go with the pointer over another item: the item it rests on is
    // lit, not the one pressed.
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    ASSERT_EQ(popup, CDARARibbonPanelMenu::GetActive());
    EXPECT_TRUE(frame->m_commands.empty());
    EXPECT_EQ(third, menuBar.GetPanel()->GetHighlighted());
    EXPECT_FALSE(first->IsPressed());
    EXPECT_FALSE(first->IsHighlighted());
    popup->CloseMenu();
}

// One notch down and one notch up must bring the list back to where it was. Both the offset and
// the place of the first item are checked, so that one cannot change without the other.
TEST_F(RibbonFrameTest, TheWheelScrollsAnItemsMenuARowAtATime)
{
    CDARARibbonPanel* source = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Many");
    CDARARibbonElementArray items;
    for (UINT id = 6500; id < 6512; ++id) {
        source->Add(new CDARARibbonButton(id, L"An item of the list"));
        items.Add(source->GetElement(source->GetCount() - 1));
    }
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    auto* popup = new CDARARibbonPanelMenu(bar, items);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    menuBar.m_bIsItemsMenu = TRUE;
    menuBar.SetPreferredSize(CSize(120, 60));
    ASSERT_TRUE(popup->Create(frame, CPoint(40, 10), nullptr));
    ASSERT_TRUE(popup->CanScrollDown());
    CDARABaseRibbonElement* first = menuBar.FindByOrigin(items[0]);
    ASSERT_NE(nullptr, first);
    const int top = first->m_rect.top;
    // The turn is the signed upper half of wParam. One notch towards the user is -120, which is
    // stored as 0xFF88.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(1, menuBar.GetOffset());
    EXPECT_LT(first->m_rect.top, top);
    EXPECT_TRUE(popup->CanScrollUp());
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(0, menuBar.GetOffset());
    EXPECT_EQ(top, first->m_rect.top);
    popup->CloseMenu();
}

// The rectangles were emptied on purpose, so finding the first element at its old place proves
// that the layout was worked out again from the client area.
TEST_F(PanelMenuTest, ACollapsedPanelsPopupLaysItsPanelOutAgainInItsClientArea)
{
    CDARABaseRibbonElement* first = nullptr;
    CRect placed;
    CDARARibbonPanelMenu* popup = OpenWithElementsUnplaced(first, placed);
    ASSERT_NE(nullptr, popup);
    ASSERT_FALSE(placed.IsRectEmpty());
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    menuBar.AdjustLocations();
    EXPECT_EQ(placed, first->m_rect);
    CRect client;
    menuBar.GetClientRect(&client);
    EXPECT_TRUE(client.PtInRect(first->m_rect.TopLeft()));
    popup->CloseMenu();
}

// With the lock on, neither a change of size nor a direct request may place the elements; with it
// off, a change of size alone is enough. The empty rectangles make the difference visible.
TEST_F(PanelMenuTest, WhileThePopupMovesOrSizesItsWindowTheElementsStayWhereTheyAre)
{
    CDARABaseRibbonElement* first = nullptr;
    CRect placed;
    CDARARibbonPanelMenu* popup = OpenWithElementsUnplaced(first, placed);
    ASSERT_NE(nullptr, popup);
    ASSERT_FALSE(placed.IsRectEmpty());
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CRect client;
    menuBar.GetClientRect(&client);
    // The popup has its window in hand (its shadow, a drag): the bar's
    // size changes meanwhile and nothing is laid out.
    popup->m_bLayoutLocked = TRUE;
    menuBar.SetWindowPos(nullptr, 0, 0, client.Width() + 10, client.Height() + 10,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    menuBar.AdjustLocations();
    EXPECT_TRUE(first->m_rect.IsRectEmpty());
    // Once the window stands the bar lays its panel out again.
    popup->m_bLayoutLocked = FALSE;
    // Back to the original size, so the first element must return to exactly the place it had when
    // the popup opened. No direct layout call is made here: the change of size has to cause it.
    menuBar.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(placed, first->m_rect);
    popup->CloseMenu();
}

// An edit box in the popup is a real child window that can hold the keyboard. When the popup
// closes, that window goes with it, so the focus has to be handed to the frame.
TEST_F(PanelMenuTest, AMinimisedRibbonsCategoryPopupThatHadTheKeyboardGivesItToTheFrame)
{
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    view->AddPanel(L"Zoom")->Add(new CDARARibbonEdit(6921, 60, L"Zoom"));
    SetClientWidth(600);
    bar->ToggleMinimizeState();
    frame->RecalcLayout();
    CDARARibbonTab& tab = view->GetTab();
    tab.OnLButtonDown(tab.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonCategory* copy = popup->GetRibbonMenuBar()->GetCategory();
    ASSERT_NE(nullptr, copy);
    auto* zoom = DYNAMIC_DOWNCAST(CDARARibbonEdit, copy->FindByID(6921));
    ASSERT_NE(nullptr, zoom);
    ASSERT_NE(nullptr, zoom->GetEditCtrl());
    zoom->GetEditCtrl()->SetFocus();
    // Confirms that the keyboard really is in the popup. Otherwise the frame might have had it all
    // along, and the last check would pass without any handover.
    ASSERT_EQ(zoom->GetEditCtrl()->GetSafeHwnd(), ::GetFocus());
    popup->CloseMenu();
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_EQ(frame->GetSafeHwnd(), ::GetFocus());
}
