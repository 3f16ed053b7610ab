// The ribbon bar in a frame: creation, categories and their activation,
// tab widths, commands from clicks, command-UI and the stored state.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include <vector>

using ribbontest::FixedElement;
using ribbontest::RibbonFrameTest;


// Drives a ribbon bar through creation, category changes, layout, painting, command updates,
// stored state and print preview, and inspects the members and messages that result. Most tests
// take bar and frame from RibbonFrameTest, add categories, panels and elements, then call
// RecalcLayout, because clicks and pixel checks need the rectangles it assigns. Tests that need
// their own bar or frame class build the pair by hand: frame, docking, then bar, with the frame's
// window destroyed before the bar is deleted. Some states, such as m_dwHideFlags, are set directly
// on the bar.
TEST(RibbonBarCreate, AWrongParentLeavesNoWindowBehind)
{
    CWnd parent;
    // A plain static window is a valid window but not a frame that can hold the bar, so Create has
    // to fail because of the parent's kind.
    ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CDARARibbonBar bar;
    EXPECT_FALSE(bar.Create(&parent));
    // A failed Create must not leave a half-made window attached to the object.
    EXPECT_EQ(nullptr, bar.GetSafeHwnd());
    parent.DestroyWindow();
}

namespace {

// An application's own kind of category.
class OwnCategory : public CDARARibbonCategory {
    // Gives the class the runtime information through which AddMainCategory can create it.
    DECLARE_DYNCREATE(OwnCategory)
};
IMPLEMENT_DYNCREATE(OwnCategory, CDARARibbonCategory)

}  // namespace

TEST(RibbonBarMainCategory, TheClassGivenMakesTheCategoryWhosePanelIsAMainPanel)
{
    // The bar gets no window in this test; adding the main category has to work without one.
    CDARARibbonBar bar;
    CDARARibbonMainPanel* panel =
        bar.AddMainCategory(L"File", 0, 0, CSize(16, 16), CSize(32, 32), RUNTIME_CLASS(OwnCategory));
    ASSERT_NE(nullptr, panel);
    ASSERT_NE(nullptr, bar.GetMainCategory());
    EXPECT_TRUE(bar.GetMainCategory()->IsKindOf(RUNTIME_CLASS(OwnCategory)));
    // The panel handed back must be wired to the new category and be the one the bar reports as
    // its main panel.
    EXPECT_EQ(bar.GetMainCategory(), panel->m_pParent);
    EXPECT_EQ(bar.GetMainPanel(), panel);
    EXPECT_STREQ(L"File", (LPCTSTR)bar.GetMainCategory()->m_strName);
    // A class that makes no category gives nothing.
    EXPECT_EQ(nullptr, bar.AddMainCategory(L"x", 0, 0, CSize(16, 16), CSize(32, 32),
                                           RUNTIME_CLASS(CDARARibbonMainPanel)));
}

TEST_F(RibbonFrameTest, ARefusedActivationKeepsTheActiveCategory)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    // The context ID is 5. The category belongs to the bar but starts hidden, so it tests a
    // different refusal from the stranger below, which is in no bar at all.
    CDARARibbonCategory* context = bar->AddContextCategory(L"Table", L"Tools", 5, 2, 0, 0);
    // The first category added became active without being asked to.
    EXPECT_EQ(home, bar->GetActiveCategory());
    EXPECT_FALSE(bar->SetActiveCategory(context));  // hidden
    EXPECT_EQ(home, bar->GetActiveCategory());
    EXPECT_TRUE(home->IsActive());
    CDARARibbonCategory stranger;
    EXPECT_FALSE(bar->SetActiveCategory(&stranger));
    EXPECT_TRUE(home->IsActive());
    // A refusal must change nothing, while a successful call has to switch one category off and
    // the other on.
    EXPECT_TRUE(bar->SetActiveCategory(view));
    EXPECT_FALSE(home->IsActive());
    EXPECT_TRUE(view->IsActive());
    // Two context categories of one context share one caption.
    bar->AddContextCategory(L"Layout", L"Table Tools", 5, 3, 0, 0);
    // The second category uses context 5 again with a new caption text. The later text replaces
    // "Table", and the caption count stays at one.
    CString name;
    EXPECT_TRUE(bar->GetContextName(5, name));
    EXPECT_STREQ(L"Table Tools", (LPCTSTR)name);
    EXPECT_EQ(1, (int)bar->m_arContextCaptions.GetSize());
    // Zero names no context, so no name is found for it.
    EXPECT_FALSE(bar->GetContextName(0, name));
}

TEST_F(RibbonFrameTest, AMinimisedRibbonsOpenElementIsTheCategorysWhenItsTabHasNone)
{
    auto* button = new CDARARibbonButton(701, L"Paste");
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Clipboard")->Add(button);
    // The flag is set directly, so no popup window is needed to make the button count as open.
    button->m_bIsDroppedDown = TRUE;
    const struct {
        DWORD hideFlags;
    } cases[] = {{0}, {1}};
    // The button has to be found with the hide flags clear and with them set to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hideFlags);
        bar->m_dwHideFlags = c.hideFlags;
        EXPECT_EQ(button, bar->GetDroppedDown());
    }
    bar->m_dwHideFlags = 0;
    button->m_bIsDroppedDown = FALSE;
    EXPECT_EQ(nullptr, bar->GetDroppedDown());
}

namespace {

// Notes the layout directions it is told of.
class DirectionProbe : public FixedElement {
public:
    // Notes each call and not just the latest value, so a missed or repeated notification shows up
    // in the comparison.
    void OnRTLChanged(BOOL bIsRTL) override { m_told.push_back(bIsRTL); }
    std::vector<BOOL> m_told;
};

}  // namespace

TEST_F(RibbonFrameTest, AChangeOfLayoutDirectionReachesTheCategoriesAndTheTabRow)
{
    auto* inCategory = new DirectionProbe;
    auto* inTabRow = new DirectionProbe;
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(inCategory);
    bar->AddToTabs(inTabRow);
    // The style is switched on and off once each, so each probe should be told TRUE and then
    // FALSE, with nothing in between.
    bar->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    bar->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    const std::vector<BOOL> expected{TRUE, FALSE};
    EXPECT_EQ(expected, inCategory->m_told);
    EXPECT_EQ(expected, inTabRow->m_told);
    // The global flag has to follow the second change as well, or later tests in the process would
    // run mirrored.
    EXPECT_FALSE(DARAGlobals().m_bIsRTL);
}

TEST_F(RibbonFrameTest, AToolbarWithoutCommandsBelowTheRibbonStillTakesItsRow)
{
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new FixedElement);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // An empty toolbar is the precondition: with buttons the row would be higher than the 3 pixels
    // expected below.
    ASSERT_EQ(0, bar->GetQuickAccessToolbar().GetCount());
    const int height = bar->CalcFixedLayout(FALSE, TRUE).cy;
    // The empty group's row: its height plus the toolbar's 3 pixels.
    EXPECT_EQ(bar->m_nCategoryHeight + bar->m_nTabsHeight + 3, height);
    CRect client;
    bar->GetClientRect(&client);
    // The row is a strip across the full width at the bottom edge. In a client area 150 pixels
    // high it would run from 147 to 150.
    EXPECT_EQ(CRect(client.left, client.bottom - 3, client.right, client.bottom), bar->m_QAToolbar.m_rect);
}

namespace {

// Notes what each paint of the bar was asked to repaint.
class PaintRecordingBar : public CDARARibbonBar {
public:
    ~PaintRecordingBar() override
    {
        if (m_hPainted)
            ::DeleteObject(m_hPainted);
    }
    // The update region has to be read before the base class handles WM_PAINT, because painting
    // validates it and leaves it empty. Regions are merged with RGN_OR, so several paints add up
    // until Forget is called.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            // GetUpdateRgn fills a region that already exists, hence the empty one made here.
            HRGN update = ::CreateRectRgn(0, 0, 0, 0);
            ::GetUpdateRgn(m_hWnd, update, FALSE);
            ::CombineRgn(m_hPainted, m_hPainted, update, RGN_OR);
            ::DeleteObject(update);
        }
        return CDARARibbonBar::WindowProc(message, wParam, lParam);
    }
    // Empties the region in place, so the handle stays usable for the next paint.
    void Forget() { ::SetRectRgn(m_hPainted, 0, 0, 0, 0); }
    BOOL Painted(CPoint point) const { return ::PtInRegion(m_hPainted, point.x, point.y); }
    // Made together with the object, so it exists before the window gets its first paint; the
    // destructor frees it.
    HRGN m_hPainted = ::CreateRectRgn(0, 0, 0, 0);
};

}  // namespace

TEST(RibbonBarRepaint, ALayoutRepaintsTheTabsAndOnlyTheCategoryAreaRightOfAnUnmovedLastPanel)
{
    auto* frame = new ribbontest::RecordingFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"repaint", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 640, 400)));
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    auto* bar = new PaintRecordingBar;
    ASSERT_TRUE(bar->Create(frame));
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    auto* first = new FixedElement;
    auto* last = new FixedElement;
    home->AddPanel(L"One")->Add(first);
    home->AddPanel(L"Two")->Add(last);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // Gets the first full paint out of the way, so that what is recorded after Forget comes from
    // the calls under test.
    bar->UpdateWindow();
    CDARARibbonPanel* lastPanel = home->GetPanel(1);
    ASSERT_FALSE(lastPanel->m_rect.IsRectEmpty());
    CRect client;
    bar->GetClientRect(&client);
    // The checks below need bare category area right of the last panel; a panel reaching the edge
    // would leave none to probe.
    ASSERT_LT(lastPanel->m_rect.right + 5, client.right);

    // Nothing moved: the tab strip and the room right of the panels only.
    bar->Forget();
    // No UpdateWindow follows here, and regions are recorded only on WM_PAINT, so the call has to
    // paint before it returns.
    bar->UpdatePositionRecord();
    EXPECT_TRUE(bar->Painted(CPoint(client.right - 5, home->m_Tab.m_rect.CenterPoint().y)));
    EXPECT_TRUE(bar->Painted(CPoint(lastPanel->m_rect.right + 2, lastPanel->m_rect.CenterPoint().y)));
    // The panels kept their places, so their elements must stay out of the update region.
    EXPECT_FALSE(bar->Painted(first->m_rect.CenterPoint()));
    EXPECT_FALSE(bar->Painted(last->m_rect.CenterPoint()));

    // A full redraw asked for: everything.
    bar->Forget();
    // The same unmoved layout now has to repaint the elements too, so the flag overrides the
    // comparison of positions.
    bar->m_bForceRedraw = TRUE;
    bar->UpdatePositionRecord();
    bar->UpdateWindow();
    EXPECT_TRUE(bar->Painted(first->m_rect.CenterPoint()));
    frame->DestroyWindow();
    // The bar object is deleted only after its window has gone with the frame's.
    delete bar;
}

TEST_F(RibbonFrameTest, RemovingTheActiveCategoryActivatesANeighbour)
{
    bar->AddCategory(L"A", 0, 0);
    bar->AddCategory(L"B", 0, 0);
    CDARARibbonCategory* c = bar->AddCategory(L"C", 0, 0);
    ASSERT_TRUE(bar->SetActiveCategory(c));
    // B is hidden so that the neighbour which would otherwise take over is not available.
    bar->ShowCategory(1, FALSE);
    // Three categories have the indices 0 to 2, so 3 is refused and nothing is removed.
    EXPECT_FALSE(bar->RemoveCategory(3));
    EXPECT_TRUE(bar->RemoveCategory(2));
    // The new last one is hidden: the first visible one takes over.
    EXPECT_EQ(bar->GetCategory(0), bar->GetActiveCategory());
    // Two categories are left, so position 5 lies beyond the end and no category is made.
    EXPECT_EQ(nullptr, bar->AddCategory(L"Far", 0, 0, CSize(16, 16), CSize(32, 32), 5));
}

TEST_F(RibbonFrameTest, TabsTakeTheirTextWidthOrAShareWhenTooWide)
{
    bar->AddCategory(L"", 0, 0);
    bar->AddCategory(L"Home", 0, 0);
    frame->RecalcLayout();
    // An empty name adds no text width, so 28 pixels is what a tab takes besides its text.
    EXPECT_EQ(28, bar->GetCategory(0)->m_Tab.m_nFullWidth);
    EXPECT_EQ(28, bar->GetCategory(0)->m_Tab.m_rect.Width());
    EXPECT_FALSE(bar->GetCategory(1)->m_Tab.m_bIsTruncated);
    bar->AddCategory(L"A rather long category name that cannot fit", 0, 0);
    // At 200 pixels the three tabs no longer fit at full width, so the long one is cut and the bar
    // reports a ratio above zero.
    SetLayoutWidth(200);
    EXPECT_TRUE(bar->GetCategory(2)->m_Tab.m_bIsTruncated);
    EXPECT_GT(bar->m_nTabTruncateRatio, 0);
}

TEST_F(RibbonFrameTest, ClickingAButtonSendsItsCommandAndUpdatesDisableIt)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    CDARARibbonPanel* panel = home->AddPanel(L"Clipboard");
    auto* button = new CDARARibbonButton(501, L"Paste");
    panel->Add(button);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    ASSERT_FALSE(button->m_rect.IsRectEmpty());
    const CPoint at = button->m_rect.CenterPoint();
    // The move comes first, as with a real mouse: it highlights the button that the press then
    // acts on. SendMessage returns only after handling, so the state can be checked at once.
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(button->IsHighlighted());
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(button->IsPressed());
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The command is sent once for the whole click, and the press alone had only changed the
    // button's look.
    EXPECT_EQ(std::vector<UINT>{501}, frame->m_commands);
    // No handler for the command: the update disables the button.
    bar->OnUpdateCmdUI(frame, TRUE);
    EXPECT_TRUE(button->IsDisabled());
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The count is still one from the first click, so the disabled button sent nothing.
    EXPECT_EQ(1u, frame->m_commands.size());
}

TEST_F(RibbonFrameTest, AnUpdateThatChangesAnElementLeavesItsRectangleToTheNextPaint)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    auto* button = new CDARARibbonButton(631, L"Cut");
    home->AddPanel(L"Edit")->Add(button);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    ASSERT_FALSE(button->m_rect.IsRectEmpty());
    bar->UpdateWindow();
    // Nothing may be waiting for a paint at this point, or GetUpdateRect would return more than
    // the button's rectangle.
    bar->ValidateRect(nullptr);
    // No handler: the update disables the button, and its rectangle (only
    // it) waits for the bar's next paint.
    bar->OnUpdateCmdUI(frame, TRUE);
    ASSERT_TRUE(button->IsDisabled());
    CRect update;
    ASSERT_TRUE(bar->GetUpdateRect(&update));
    EXPECT_EQ(button->m_rect, update);
    // The same state again changes nothing and marks nothing.
    bar->ValidateRect(nullptr);
    // The button is already disabled. Marking it again on each update would repaint the bar for no
    // visible change.
    bar->OnUpdateCmdUI(frame, TRUE);
    EXPECT_FALSE(bar->GetUpdateRect(&update));
}

namespace {

// Answers the update of one command with a radio choice.
class RadioUpdateFrame : public ribbontest::RecordingFrame {
public:
    // For this code pExtra points to the CCmdUI being updated. Returning TRUE counts as a handler,
    // so the button is not disabled. The cast is needed because CN_UPDATE_COMMAND_UI is an
    // unsigned constant and nCode is an int.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == m_nRadioID && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra) {
            static_cast<CCmdUI*>(pExtra)->SetRadio(m_bRadioOn);
            return TRUE;
        }
        return ribbontest::RecordingFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    UINT m_nRadioID = 0;
    BOOL m_bRadioOn = TRUE;
};

// Notes the commands whose update it is asked for, in order.
class UpdateOrderFrame : public ribbontest::RecordingFrame {
public:
    // Only IDs 620 to 629 are noted, which keeps the frame's other commands out of the list. The
    // call goes on to the base class, so noting it does not change how it is answered.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && nID >= 620 && nID < 630)
            m_asked.push_back(nID);
        return ribbontest::RecordingFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    std::vector<UINT> m_asked;
};

}  // namespace

TEST(RibbonBarCmdUI, ARadioUpdateMarksTheElementAsARadioChoiceAndChecksIt)
{
    auto* frame = new RadioUpdateFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"radio", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 640, 400)));
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    auto* bar = new CDARARibbonBar;
    ASSERT_TRUE(bar->Create(frame));
    auto* button = new CDARARibbonButton(611, L"Left");
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Align")->Add(button);
    frame->m_nRadioID = 611;
    // The unchecked case runs second, on a button already marked, so it also shows that both marks
    // are taken off again.
    const struct {
        BOOL on;
    } cases[] = {{TRUE}, {FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        frame->m_bRadioOn = c.on;
        // The update asks the frame through OnCmdMsg, where RadioUpdateFrame answers for command
        // 611.
        bar->OnUpdateCmdUI(frame, TRUE);
        EXPECT_EQ(c.on, button->m_bIsRadio);
        EXPECT_EQ(c.on, button->IsChecked());
    }
    frame->DestroyWindow();
    delete bar;
}

TEST(RibbonBarCmdUI, TheCategoryIsUpdatedBeforeTheToolbarAndTheTabRow)
{
    auto* frame = new UpdateOrderFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"order", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 640, 400)));
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    auto* bar = new CDARARibbonBar;
    ASSERT_TRUE(bar->Create(frame));
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(621, L"Cut"));
    bar->AddToTabs(new CDARARibbonButton(623, L"Help"));
    // A command of a category not shown, on the toolbar.
    bar->AddCategory(L"Other", 0, 0)->AddPanel(L"More")->Add(new CDARARibbonButton(622, L"Find"));
    // Command 622 is on the toolbar while its own category is inactive, so it can be asked for
    // only through the toolbar's copy. That gives the toolbar a place of its own in the order.
    CList<UINT, UINT> commands;
    commands.AddTail(622);
    bar->SetQuickAccessCommands(commands, FALSE);
    bar->OnUpdateCmdUI(frame, FALSE);
    // Comparing the whole list also shows that each command is asked for just once.
    const std::vector<UINT> expected{621, 622, 623};
    EXPECT_EQ(expected, frame->m_asked);
    frame->DestroyWindow();
    delete bar;
}

TEST_F(RibbonFrameTest, StateRoundTripsAndMalformedCommandsAreIgnored)
{
    const std::wstring key = uitest::ProcessKey(L"Software\\GwRibbonTest");
    const std::wstring profileText = key + L"\\";
    // Points into profileText, which has to stay alive and unchanged while profile is used.
    const LPCWSTR profile = profileText.c_str();
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    CDARARibbonPanel* panel = home->AddPanel(L"Edit");
    panel->Add(new CDARARibbonButton(601, L"Cut"));
    panel->Add(new CDARARibbonButton(602, L"Copy"));
    CList<UINT, UINT> commands;
    commands.AddTail(601u);
    commands.AddTail(0u);
    commands.AddTail(602u);
    commands.AddTail(999u);  // not on the ribbon: skipped
    bar->SetQuickAccessCommands(commands, FALSE);
    CList<UINT, UINT> shown;
    bar->GetQuickAccessCommands(shown);
    // 601, the separator and 602 remain of the four entries.
    ASSERT_EQ(3, shown.GetCount());
    bar->m_bQuickAccessToolbarOnTop = FALSE;
    ASSERT_TRUE(bar->SaveState(profile, 59398, (UINT)-1));
    // The key name ends in the control ID. A second ID of -1 adds nothing, while 0x2A is appended
    // in hex, which turns 59398 into 593982a.
    const CString stateKey = bar->GetStateKey(profile, 59398, (UINT)-1);
    EXPECT_EQ(profileText + L"VAVRibbonBar-59398", (LPCTSTR)stateKey);
    EXPECT_NE(-1, bar->GetStateKey(profile, 59398, 0x2A).Find(L"\\VAVRibbonBar-593982a"));
    {
        CDARARegistryHolder regHolder;
        CDARARegistry& reg = *regHolder.Create(FALSE, TRUE);
        ASSERT_TRUE(reg.Open(stateKey));
        // Read allocates the buffer and leaves it to the caller, who frees it with delete[] below.
        BYTE* data = nullptr;
        UINT size = 0;
        ASSERT_TRUE(reg.Read(L"QuickAccessToolbarCommands", data, size));
        // A count of 3, then four bytes for each entry, low byte first: 601 is 0x259, stored as 59
        // 02 00 00, then the separator as zeros, then 602 as 5A 02 00 00. That makes 14 bytes.
        const std::vector<BYTE> golden{3, 0, 0x59, 2, 0, 0, 0, 0, 0, 0, 0x5A, 2, 0, 0};
        EXPECT_EQ(golden, std::vector<BYTE>(data, data + size));
        delete[] data;
    }
    // Another toolbar content, then the saved one comes back.
    CList<UINT, UINT> other;
    other.AddTail(602u);
    bar->SetQuickAccessCommands(other, FALSE);
    // The position is flipped as well, so that loading has to bring back both the commands and the
    // place.
    bar->m_bQuickAccessToolbarOnTop = TRUE;
    ASSERT_TRUE(bar->LoadState(profile, 59398, (UINT)-1));
    bar->GetQuickAccessCommands(shown);
    EXPECT_EQ(3, shown.GetCount());
    EXPECT_FALSE(bar->m_bQuickAccessToolbarOnTop);
    // A corrupt value leaves the toolbar as it is.
    {
        CDARARegistryHolder regHolder;
        CDARARegistry& reg = *regHolder.Create(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(stateKey));
        // FF FF announces a long count, here 0x0FFFFFFF, but only two bytes of data follow it.
        BYTE corrupt[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 1, 2};
        ASSERT_TRUE(reg.Write(L"QuickAccessToolbarCommands", corrupt, sizeof(corrupt)));
    }
    // One command is put on the toolbar first. A count of one afterwards then tells an untouched
    // toolbar from one that was emptied or refilled with the three saved entries.
    bar->SetQuickAccessCommands(other, FALSE);
    bar->LoadState(profile, 59398, (UINT)-1);
    bar->GetQuickAccessCommands(shown);
    EXPECT_EQ(1, shown.GetCount());
    // A missing key loads nothing.
    EXPECT_FALSE(bar->LoadState(L"NoSuchProfile", 1, (UINT)-1));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

TEST_F(RibbonFrameTest, PrintPreviewShowsOnlyItsCategoryAndGivesTheRibbonBack)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    home->AddPanel(L"Edit")->Add(new CDARARibbonButton(9201, L"Undo"));
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    view->AddPanel(L"Show")->Add(new CDARARibbonButton(9202, L"Ruler"));
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // View is made active so that leaving the preview has to restore the remembered category and
    // not simply the first one.
    bar->SetActiveCategory(view);
    // The layout made the preview category; it is not one of the application's.
    EXPECT_EQ(2, bar->GetCategoryCount());
    // The close command can be found although the count says two: the search covers the preview
    // category, the count leaves it out.
    ASSERT_NE(nullptr, bar->FindByID(0xE300, FALSE));
    bar->SetPrintPreviewMode(TRUE);
    ASSERT_TRUE(bar->IsPrintPreviewMode());
    CDARARibbonCategory* preview = bar->GetActiveCategory();
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(2, bar->GetCategoryCount());
    // Active, yet without an index, so code that walks the categories by index will not meet it.
    EXPECT_EQ(-1, bar->GetCategoryIndex(preview));
    EXPECT_EQ(1, bar->GetVisibleCategoryCount());
    EXPECT_FALSE(home->IsVisible());
    ASSERT_EQ(3, preview->GetPanelCount());
    // Print; zoom in, zoom out and pages; next, previous, a line and close.
    const std::vector<std::vector<UINT>> panels{{0xE304}, {0xE305, 0xE306, 0xE301}, {0xE302, 0xE303, 0, 0xE300}};
    // Each panel's IDs are gathered in order and compared as a whole, so a missing, extra or
    // misplaced element fails. A separator reports ID 0.
    for (int p = 0; p < 3; ++p) {
        std::vector<UINT> ids;
        for (int i = 0; i < preview->GetPanel(p)->GetCount(); ++i)
            ids.push_back(preview->GetPanel(p)->GetElement(i)->GetID());
        EXPECT_EQ(panels[p], ids) << p;
    }
    EXPECT_STREQ(L"qi", (LPCTSTR)bar->FindByID(0xE305, FALSE)->m_strKeys);
    EXPECT_STREQ(L"c", (LPCTSTR)bar->FindByID(0xE300, FALSE)->m_strKeys);

    bar->SetPrintPreviewMode(FALSE);
    EXPECT_EQ(view, bar->GetActiveCategory());
    EXPECT_EQ(2, bar->GetVisibleCategoryCount());
    EXPECT_FALSE(preview->IsVisible());
    // Disabling removes the category at once, so the preview pointer is not read after this call.
    bar->EnablePrintPreview(FALSE);
    EXPECT_EQ(2, bar->GetCategoryCount());
    EXPECT_EQ(nullptr, bar->FindByID(0xE300, FALSE)) << "the preview category is removed";
    // A layout is what made the category in the first place, so another one is run to show that it
    // respects the setting.
    frame->RecalcLayout();
    EXPECT_EQ(nullptr, bar->FindByID(0xE300, FALSE)) << "and not made again";
    bar->SetPrintPreviewMode(TRUE);  // disabled: nothing happens
    EXPECT_FALSE(bar->IsPrintPreviewMode());
    EXPECT_EQ(view, bar->GetActiveCategory());
}

TEST_F(RibbonFrameTest, TheFramesPrintPreviewLeavesTheRibbonShown)
{
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(9201, L"Undo"));
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // Checked beforehand, or the later checks could not tell a bar that was hidden from one that
    // had not been shown.
    ASSERT_TRUE(bar->IsWindowVisible());
    // The frame's dock manager hides its bars for the preview; the ribbon
    // stays and shows its preview category there.
    frame->GetDockManager()->SetPrintPreviewMode(TRUE);
    EXPECT_TRUE(bar->IsWindowVisible());
    frame->GetDockManager()->SetPrintPreviewMode(FALSE);
    EXPECT_TRUE(bar->IsWindowVisible());
}

TEST_F(RibbonFrameTest, PrintPreviewCommandsShowTheLibrarysOwnPictures)
{
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(9201, L"Undo"));
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    bar->SetPrintPreviewMode(TRUE);
    CDARARibbonCategory* preview = bar->GetActiveCategory();
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(8, preview->GetImageCount(FALSE));
    EXPECT_EQ(6, preview->GetImageCount(TRUE));  // with two pages and one page
    // Collapsed, each panel shows one of the category's small images.
    ASSERT_EQ(3, preview->GetPanelCount());
    // The panels were given no icon by the application, so the images have to come from the
    // preview category itself.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(nullptr, preview->GetPanel(i)->GetDefaultButton().m_hPanelIcon) << i;
    // Close, small and large: a red cross in a framed square, and what lies
    // round the square is left as it was.
    struct Case {
        BOOL large;
        int index, side;
    } cases[] = {{FALSE, 5, 16}, {TRUE, 3, 32}};
    for (const Case& c : cases) {
        // The canvas is larger than both image sizes and filled with green, so an untouched pixel
        // can be recognised exactly.
        uitest::DibCanvas canvas(40, 40, RGB(0, 255, 0));
        ASSERT_TRUE(preview->DrawImage(CDC::FromHandle(canvas.Dc()), CRect(0, 0, c.side, c.side), nullptr, c.large,
                                       c.index, FALSE));
        // Sample points scale with the image: at side 16 the unit is 1 and the cross is read at
        // (4, 4), at side 32 it is 2 and the point is (8, 8). The frame's edge is read at (1, 8)
        // or (2, 16).
        const int unit = c.side / 16;
        const COLORREF cross = canvas.Pixel(4 * unit, 4 * unit), frameEdge = canvas.Pixel(unit, 8 * unit);
        // Drawn pixels may differ by up to 8, while the corners must still be the exact
        // background.
        EXPECT_TRUE(uitest::ColorNear(RGB(205, 45, 45), cross, 8)) << uitest::DescribeColor(cross);
        EXPECT_TRUE(uitest::ColorNear(RGB(205, 45, 45), frameEdge, 8)) << uitest::DescribeColor(frameEdge);
        EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(0, 0)) << uitest::DescribeColor(canvas.Pixel(0, 0));
        EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(c.side - 1, c.side - 1));
    }
    bar->SetPrintPreviewMode(FALSE);
}

TEST_F(RibbonFrameTest, ActivatingACategoryShowsAHiddenRibbonBody)
{
    bar->AddCategory(L"Home", 0, 0);
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    frame->RecalcLayout();
    // View is not the active category yet, so the call below is a real change of category, and it
    // has to clear the flag on the way.
    bar->m_dwHideFlags = 2;  // the body hidden, not minimised
    view->SetActive(TRUE);
    EXPECT_EQ(0u, bar->m_dwHideFlags);
}

TEST_F(RibbonFrameTest, ElementKeysReachTheApplicationMenuAndSpareTheToolbar)
{
    CDARARibbonMainPanel* main = bar->AddMainCategory(L"File", 0, 0);
    auto* exit = new CDARARibbonButton(7301, L"Exit");
    main->Add(exit);
    auto* bold = new CDARARibbonButton(7302, L"Bold");
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Font")->Add(bold);
    CList<UINT, UINT> commands;
    commands.AddTail(7302u);
    // The toolbar gets its own copy of the Bold button, so 7302 exists twice when the keys are
    // set.
    bar->SetQuickAccessCommands(commands, FALSE);
    struct Case {
        UINT id;
        BOOL found;
    } cases[] = {{7301, TRUE}, {7302, TRUE}, {7399, FALSE}};
    // 7301 is found in the application menu and 7302 in a category. 7399 is in neither, so the
    // call reports FALSE.
    for (const Case& c : cases)
        EXPECT_EQ(c.found, bar->SetElementKeys(c.id, L"Q", L"W")) << c.id;
    // The first string becomes the element's key, the second the key for its menu.
    EXPECT_STREQ(L"Q", (LPCTSTR)exit->m_strKeys);
    EXPECT_STREQ(L"W", (LPCTSTR)exit->m_strMenuKeys);
    EXPECT_STREQ(L"Q", (LPCTSTR)bold->m_strKeys);
    // The toolbar's copy keeps its own key.
    CDARABaseRibbonElement* copy = bar->GetQuickAccessToolbar().GetButton(0);
    ASSERT_EQ(7302u, copy->GetID());
    // "1" is the key of position 0 and must not be overwritten with "Q", or the toolbar's
    // numbering would break.
    EXPECT_STREQ(L"1", (LPCTSTR)copy->m_strKeys);
}

TEST_F(RibbonFrameTest, SizingTheBarClosesAnOpenMenu)
{
    auto* menu = new CDARARibbonButton(0, L"Menu");
    menu->AddSubItem(new CDARARibbonButton(7501, L"Item"));
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(menu);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    // Opens the menu directly. The ASSERT that follows makes sure there is something to close.
    menu->OnShowPopupMenu();
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    // WM_SIZING passes the rectangle by pointer, so it must live until SendMessage returns.
    RECT sizing{0, 0, 600, 300};
    bar->SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&sizing));
    // Messages are pumped for up to two seconds, so the menu may close through a posted message
    // and need not be gone at once.
    EXPECT_TRUE(uitest::PumpUntil([] { return CDARARibbonPanelMenu::GetActive() == nullptr; }, 2000));
}

TEST_F(RibbonFrameTest, OnGlassAMaximisedFramesRibbonGrowsByTheSizingFrameItsCaptionDoesNot)
{
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(601, L"Cut"));
    // Saves the function pointer on construction and puts it back in the destructor, so the global
    // is restored even when an ASSERT leaves the test early.
    struct Composition {
        CDARAGlobals::PFN_DwmIsCompositionEnabled saved = DARAGlobals().m_pfnDwmIsCompositionEnabled;
        ~Composition() { DARAGlobals().m_pfnDwmIsCompositionEnabled = saved; }
    } composition;
    // Stands in for the system's answer, so the test takes the glass path whatever the desktop's
    // setting. A lambda without captures converts to the plain function pointer needed here.
    DARAGlobals().m_pfnDwmIsCompositionEnabled = [](BOOL* enabled) -> HRESULT {
        *enabled = TRUE;
        return S_OK;
    };
    bar->m_bReplaceFrameCaption = TRUE;
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    const int sizeFrame = ::GetSystemMetrics(SM_CYSIZEFRAME);
    // Measured while the frame has its normal size, as the base for the maximised height.
    const CSize normal = bar->CalcFixedLayout(FALSE, TRUE);
    const int caption = bar->GetCaptionHeight();
    EXPECT_EQ(::GetSystemMetrics(SM_CYCAPTION) + 1 + sizeFrame, caption);
    frame->ShowWindow(SW_MAXIMIZE);
    // The expected growth holds for a maximised frame only, so the state is confirmed before
    // measuring.
    ASSERT_TRUE(frame->IsZoomed());
    const CSize zoomed = bar->CalcFixedLayout(FALSE, TRUE);
    EXPECT_EQ(caption, bar->GetCaptionHeight());
    // The caption height is the same in both states while the bar gains the sizing frame less 2
    // pixels: with a sizing frame of 4 it grows by 2.
    EXPECT_EQ(normal.cy + sizeFrame - 2, zoomed.cy);
    frame->ShowWindow(SW_RESTORE);
    bar->m_bReplaceFrameCaption = FALSE;
}
