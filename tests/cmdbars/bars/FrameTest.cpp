// The collection in its frame: creation as the programs do it, layout of
// menu bar, toolbar and status bar, bar look-ups and removal, message
// routing, and the saved layout in the registry.
#include "BarTestKit.h"
#include "BarsTestApp.h"
#include "FixedBar.h"
#include "cmdbars/bars/BarState.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/StatusBar.h"
#include "cmdbars/bars/TKPFrameWnd.h"

#include <gtest/gtest.h>

namespace {

// A frame built the way the programs build theirs.
class CProgramFrame : public CTKPFrameWnd {
public:
    CProgramFrame()
    {
        BarsApp();
        Create(nullptr, L"program", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480));
        // The status bar first, as both programs make it: the frame lays its bars
        // out in that order, so it is the bottom row across the whole width.
        statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR);
        statusBar.SetIndicators(kIndicators, 4);
        m_pCommandBars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBarsEx)->CreateObject());
        m_pCommandBars->SetSite(this);
        m_pCommandBars->CreateDockBars();
        menuBar = m_pCommandBars->SetMenu(L"Menu Bar", 128);
        // SetSite decides this flag from the site's handlers, so it has to be set after that call
        // or it would be overwritten.
        m_pCommandBars->customizable = FALSE;
        toolBar = m_pCommandBars->AddToolBar(L"Standard", TKPBAR_TOP);
        // The saved layout names bars by this id, so it must be the same in each frame a layout is
        // loaded into. It must not be 0 either, since FindBar(0) finds nothing.
        if (toolBar)
            toolBar->BarID = 215;
        RecalcLayout();
    }
    ~CProgramFrame() override
    {
        // Done while the object is still a CProgramFrame, so its own PostNcDestroy override is the
        // one that is called.
        if (m_hWnd)
            DestroyWindow();
    }
    void OnCustomize() { ++customizeCalls; }

    CTKPMenuBar* menuBar = nullptr;
    CTKPToolBar* toolBar = nullptr;
    CTKPStatusBar statusBar;
    int customizeCalls = 0;

protected:
    // Keeps the base class from deleting a frame that lives on the test's stack.
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProgramFrame, CTKPFrameWnd)
END_MESSAGE_MAP()

// A frame with a customize command.
class CCustomizingFrame : public CTestFrame {
public:
    void OnCustomize() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCustomizingFrame, CTestFrame)
    ON_COMMAND(TKP_ID_CUSTOMIZE, OnCustomize)
END_MESSAGE_MAP()

TEST(Collection, ProgramFrameLaysOutMenuBarToolbarAndStatusBar)
{
    CProgramFrame frame;
    CTKPCommandBars* bars = frame.m_pCommandBars;
    ASSERT_NE(frame.menuBar, nullptr);
    ASSERT_NE(frame.toolBar, nullptr);
    // The menu bar and the toolbar; the status bar belongs to the frame and is not counted in the
    // collection.
    EXPECT_EQ(bars->GetCount(), 2);
    EXPECT_EQ(bars->GetMenuBar(), frame.menuBar);
    EXPECT_EQ(bars->menuId, 128u);
    EXPECT_EQ(frame.menuBar->BarID, 1);
    EXPECT_EQ(frame.menuBar->GetType(), TKPBARTYPE_MENUBAR);
    EXPECT_EQ(frame.menuBar->GetFlags(), 0x5Fu);
    EXPECT_EQ(frame.toolBar->GetFlags(), 0x3Fu);
    EXPECT_EQ(frame.toolBar->Title, CString(L"Standard"));
    EXPECT_FALSE(bars->customizable);
    EXPECT_EQ(bars->FindBar(215), frame.toolBar);
    EXPECT_EQ(bars->FindBar(1), frame.menuBar);
    EXPECT_EQ(bars->IndexOf(frame.toolBar), 1);
    // Two bars have the indices 0 and 1; an index past the end gives null.
    EXPECT_EQ(bars->GetAt(2), nullptr);

    // The menu bar stretches over its own row, the toolbar lies below it,
    // the status bar along the bottom.
    CRect client;
    frame.GetClientRect(&client);
    CRect menu = InFrame(&frame, frame.menuBar), tool = InFrame(&frame, frame.toolBar);
    CRect status = InFrame(&frame, &frame.statusBar), top = InFrame(&frame, bars->dockBars[0]);
    EXPECT_EQ(menu.top, 0);
    EXPECT_EQ(menu.Width(), client.Width());
    EXPECT_EQ(tool.top, menu.bottom);
    EXPECT_EQ(tool.left, 0);
    EXPECT_EQ(top.bottom, tool.bottom);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.Width(), client.Width());
    // The dock bars are indexed top 0, bottom 1, left 2, right 3. The side ones begin only where
    // the top one ends.
    CRect left = InFrame(&frame, bars->dockBars[2]);
    EXPECT_EQ(left.top, top.bottom);
}

TEST(Collection, SiteWithACustomizeHandlerIsCustomizable)
{
    BarsApp();
    CCustomizingFrame customizing;
    CTKPCommandBars* bars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
    bars->SetSite(&customizing);
    // The collection looks for a handler of the customize command in the site. A second SetSite
    // asks again, so moving to a frame without one turns the flag off.
    EXPECT_TRUE(bars->customizable);
    EXPECT_TRUE(bars->m_bCustomizeAvail);
    CTestFrame plain;
    bars->SetSite(&plain);
    EXPECT_FALSE(bars->customizable);
    bars->InternalRelease();
}

TEST(Collection, MissingMenuResourceGivesNoMenuBar)
{
    CBarsHost host;
    // A menu that cannot be loaded must leave nothing behind: no bar in the list, no menu bar, no
    // slot in the top dock bar. Id 0 is different, as it asks for a menu bar without a resource
    // and succeeds.
    EXPECT_EQ(host.bars->SetMenu(L"Menu Bar", 4711), nullptr);
    EXPECT_EQ(host.bars->GetCount(), 0);
    EXPECT_EQ(host.bars->GetMenuBar(), nullptr);
    EXPECT_EQ(host.bars->dockBars[0]->GetBarCount(), 0);
    EXPECT_NE(host.bars->SetMenu(L"Menu Bar", 0), nullptr);
    EXPECT_EQ(host.bars->menuId, 0u);
}

TEST(Collection, FindBarZeroIsNullAndRemoveBarKeepsTheOrder)
{
    CBarsHost host;
    // This bar really has the id 0, and FindBar(0) still returns null. In saved dock bars 0 marks
    // a row break, so it cannot name a bar.
    CFixedBar* a = host.Add(0, 100, 24, 0);
    CFixedBar* b = host.Add(0, 100, 24, 12);
    CFixedBar* c = host.Add(1, 100, 24, 13);
    EXPECT_EQ(host.bars->FindBar(0), nullptr);
    EXPECT_EQ(host.bars->FindBar(12), b);
    // Removing the middle bar closes the gap without reordering, and takes the bar out of its dock
    // bar as well: the top one goes from two bars to one.
    host.bars->RemoveBar(b);
    EXPECT_EQ(host.bars->GetCount(), 2);
    EXPECT_EQ(host.bars->GetAt(0), a);
    EXPECT_EQ(host.bars->GetAt(1), c);
    EXPECT_EQ(host.bars->dockBars[0]->GetBarCount(), 1);
    host.bars->RemoveBar(b);  // no longer there: ignored
    EXPECT_EQ(host.bars->GetCount(), 2);
    // The argument is an index, not an id; after the removal, index 1 is c.
    host.bars->ToggleBarVisible(1);
    EXPECT_FALSE(c->IsVisible());
    EXPECT_FALSE(c->GetStyle() & WS_VISIBLE);
    host.Layout();
    // The bottom dock bar holds only c, so after a layout it shrinks to height 0, and once c is
    // shown again it returns to the bar's 24.
    EXPECT_EQ(host.DockRect(1).Height(), 0);
    host.bars->ToggleBarVisible(1);
    host.Layout();
    EXPECT_EQ(host.DockRect(1).Height(), 24);
}

TEST(Collection, FloatingAndDockingAgain)
{
    CBarsHost host;
    CFixedBar* a = host.Add(0, 100, 24, 11);
    ASSERT_TRUE(host.bars->FloatBar(a));
    // Floating turns the bar into a popup window without a dock bar. Docking turns it back into a
    // child whose parent is the new dock bar, so style, parent and position have to change
    // together.
    EXPECT_EQ(a->GetPosition(), TKPBAR_FLOATING);
    EXPECT_EQ(a->m_pDockBar, nullptr);
    EXPECT_TRUE(a->GetStyle() & WS_POPUP);
    EXPECT_EQ(host.bars->dockBars[0]->GetBarCount(), 0);
    ASSERT_TRUE(host.bars->DockBar(a, host.bars->dockBars[3], nullptr));
    EXPECT_EQ(a->GetPosition(), TKPBAR_RIGHT);
    EXPECT_TRUE(a->GetStyle() & WS_CHILD);
    EXPECT_EQ(a->GetParent(), host.bars->dockBars[3]);
}

TEST(Collection, CloseIsRefusedWhileTheCustomizationWindowIsOpen)
{
    CProgramFrame frame;
    CTestFrame customize;
    frame.m_pCommandBars->GetCustomizeContext()->m_pCustomizeWindow = &customize;
    frame.SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(frame.GetSafeHwnd()));
    // The customize frame is declared later and so destroyed first. The pointer is cleared here so
    // the collection does not keep the address of a dead object while the program frame is torn
    // down.
    frame.m_pCommandBars->GetCustomizeContext()->m_pCustomizeWindow = nullptr;
}

TEST(Collection, SystemSettingChangeRefreshesAndLaysOut)
{
    CProgramFrame frame;
    CTKPBarPaintManager* manager = frame.m_pCommandBars->GetPaintManager();
    // Zeroed by hand, so a positive height afterwards shows that the text has been measured again.
    manager->m_nTextHeight = 0;
    frame.SendMessage(WM_SETTINGCHANGE);
    EXPECT_GT(manager->GetTextHeight(), 0);
}

TEST(Collection, PreviewModeHidesBarsAndSuspendsShortcuts)
{
    CProgramFrame frame;
    CTKPCommandBars* bars = frame.m_pCommandBars;
    bars->OnSetPreviewMode(TRUE);
    // Suspension is a count, raised on entering preview and lowered on leaving, so the shortcuts
    // work again only when it is back at 0.
    EXPECT_EQ(bars->shortcuts->suspendCount, 1);
    EXPECT_FALSE(frame.toolBar->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(frame.toolBar->IsVisible());
    bars->OnSetPreviewMode(FALSE);
    EXPECT_EQ(bars->shortcuts->suspendCount, 0);
    EXPECT_TRUE(frame.toolBar->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(frame.toolBar->IsVisible());
}

TEST(Collection, NextVisibleBarWrapsOnce)
{
    CBarsHost host;
    host.Add(0, 50, 20, 1);
    CFixedBar* hidden = host.Add(0, 50, 20, 2);
    host.Add(0, 50, 20, 3);
    hidden->SetVisible(FALSE);
    // Bars 0 and 2 are visible and 1 is hidden. From 0 a step of 1 skips the hidden bar and gives
    // 2; from 2 it wraps round to 0. A start of -1 means no current bar: forward gives the first
    // visible one, 0, and backward the last, 2.
    struct Case {
        int index, step, expected;
    } cases[] = {{0, 1, 2}, {2, 1, 0}, {0, -1, 2}, {2, -1, 0}, {-1, 1, 0}, {-1, -1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(host.bars->NextVisibleBar(c.index, c.step), c.expected) << c.index << " " << c.step;
    CBarsHost empty;
    // With no bars the search ends and answers -1.
    EXPECT_EQ(empty.bars->NextVisibleBar(0, 1), -1);
}

// --- saved layout -------------------------------------------------------

struct CleanProfile {
    // Profile and screen size are reset both before and after, so neither an earlier run nor a
    // failed test can leave a layout or a size for the next one.
    CleanProfile()
    {
        BarsApp();
        ClearProfile();
        CTKPDockState::SetScreenSizeOverride(CSize(0, 0));
    }
    ~CleanProfile()
    {
        ClearProfile();
        CTKPDockState::SetScreenSizeOverride(CSize(0, 0));
    }
};

DWORD Dword(const std::wstring& section, const std::wstring& name)
{
    // A missing value leaves this mark standing, which cannot be mistaken for the 0 many checks
    // expect.
    DWORD value = 0xDEADBEEF;
    ReadProfileDword(section, name, value);
    return value;
}

TEST(SavedLayout, RegistryContentsAfterSaving)
{
    CleanProfile profile;
    CProgramFrame frame;
    CTKPCommandBars* bars = frame.m_pCommandBars;
    frame.toolBar->SetVisible(FALSE);
    frame.ShowControlBar(&frame.statusBar, FALSE, FALSE);
    // Set so that the check further down can show that saving clears it.
    bars->options->customized = TRUE;
    bars->SaveBarState(L"CommandBars", TRUE);

    EXPECT_EQ(Dword(L"CommandBars-Summary", L"Bars"), 2u);
    CSize screen = CTKPDockState::GetScreenSize();
    EXPECT_EQ(Dword(L"CommandBars-Summary", L"ScreenCX"), static_cast<DWORD>(screen.cx));
    EXPECT_EQ(Dword(L"CommandBars-Summary", L"ScreenCY"), static_cast<DWORD>(screen.cy));

    EXPECT_EQ(Dword(L"CommandBars-Bar0", L"BarID"), 1u);
    // Values equal to their defaults are left out, and loading fills them in. The visible menu bar
    // therefore has no entry, while the hidden toolbar below stores 0.
    EXPECT_FALSE(ProfileValueExists(L"CommandBars-Bar0", L"Visible"));  // only "hidden" is written
    EXPECT_FALSE(ProfileValueExists(L"CommandBars-Bar0", L"Floating"));
    EXPECT_FALSE(ProfileValueExists(L"CommandBars-Bar0", L"MRUWidth"));
    EXPECT_EQ(Dword(L"CommandBars-Bar0", L"XPos"), 0u);
    EXPECT_EQ(Dword(L"CommandBars-Bar0", L"YPos"), 0u);
    for (const wchar_t* name : {L"MRUDockID", L"MRUDockLeftPos", L"MRUDockTopPos", L"MRUDockRightPos",
                                L"MRUDockBottomPos", L"MRUFloatXPos", L"MRUFloatYPos", L"DialogBar"})
        EXPECT_TRUE(ProfileValueExists(L"CommandBars-Bar0", name)) << static_cast<LPCWSTR>(name);
    EXPECT_EQ(Dword(L"CommandBars-Bar1", L"BarID"), 215u);
    EXPECT_EQ(Dword(L"CommandBars-Bar1", L"Visible"), 0u);

    // Top dock bar: row break, menu bar, row break, toolbar, row break.
    EXPECT_EQ(Dword(L"CommandBars-DockBar0", L"Bars"), 5u);
    // Each slot is stored as a number: a bar as its id, a row break as 0. Menu bar 1 and toolbar
    // 215 thus lie in separate rows.
    const DWORD expected[] = {0, 1, 0, 215, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Dword(L"CommandBars-DockBar0", L"Bar#" + std::to_wstring(k)), expected[k]) << k;
    // A dock bar without bars writes no section at all.
    EXPECT_TRUE(ProfileValueNames(L"CommandBars-DockBar1").empty());
    // The status bar is not in the collection, so its state is kept apart, under the plain profile
    // name, and only while it is hidden.
    EXPECT_EQ(Dword(L"CommandBars", L"StatusBar"), 0u);
    EXPECT_FALSE(bars->options->customized);

    // Shown again: the value goes; two row breaks in a row are stored once.
    frame.ShowControlBar(&frame.statusBar, TRUE, FALSE);
    // The slots are break, menu bar, break, toolbar, break. Inserting at index 2 puts two breaks
    // side by side, six slots in all, and saving must still write five.
    bars->dockBars[0]->slots.insert(bars->dockBars[0]->slots.begin() + 2, nullptr);
    bars->SaveBarState(L"CommandBars", TRUE);
    EXPECT_FALSE(ProfileValueExists(L"CommandBars", L"StatusBar"));
    EXPECT_EQ(Dword(L"CommandBars-DockBar0", L"Bars"), 5u);
}

TEST(SavedLayout, RoundTripRestoresDockSideOrderAndVisibility)
{
    CleanProfile profile;
    {
        // This frame is destroyed at the end of the block, so the one below starts from the
        // default arrangement and shares nothing with it but the registry.
        CProgramFrame frame;
        CTKPCommandBars* bars = frame.m_pCommandBars;
        bars->DockBar(frame.toolBar, bars->dockBars[2], nullptr);
        frame.RecalcLayout();
        frame.toolBar->SetVisible(FALSE);
        frame.ShowControlBar(&frame.statusBar, FALSE, FALSE);
        bars->SaveBarState(L"CommandBars", TRUE);
    }
    CProgramFrame frame;
    CTKPCommandBars* bars = frame.m_pCommandBars;
    // Confirms that a new frame docks the toolbar at the top, so finding it on the left afterwards
    // is the work of LoadBarState.
    ASSERT_EQ(frame.toolBar->m_pDockBar, bars->dockBars[0]);
    bars->LoadBarState(L"CommandBars", FALSE);
    frame.RecalcLayout();
    EXPECT_EQ(frame.toolBar->m_pDockBar, bars->dockBars[2]);
    EXPECT_EQ(frame.toolBar->GetPosition(), TKPBAR_LEFT);
    EXPECT_EQ(frame.toolBar->GetParent(), bars->dockBars[2]);
    EXPECT_FALSE(frame.toolBar->IsVisible());
    EXPECT_FALSE(frame.toolBar->GetStyle() & WS_VISIBLE);
    // The bar has moved, not been entered twice: its slot in the top dock bar is gone while the
    // menu bar keeps its own.
    EXPECT_EQ(bars->dockBars[0]->Find(frame.toolBar), -1);
    EXPECT_GE(bars->dockBars[0]->Find(frame.menuBar), 0);
    EXPECT_FALSE(frame.statusBar.GetStyle() & WS_VISIBLE);
}

TEST(SavedLayout, LoadingScalesPositionsToTheScreenAndClampsThem)
{
    CleanProfile profile;
    // The layout claims to come from a 1600 by 1200 screen; the override below makes the current
    // one 800 by 600, so positions are halved in both directions.
    WriteProfileDword(L"CommandBars-Summary", L"Bars", 1);
    WriteProfileDword(L"CommandBars-Summary", L"ScreenCX", 1600);
    WriteProfileDword(L"CommandBars-Summary", L"ScreenCY", 1200);
    WriteProfileDword(L"CommandBars-Bar0", L"BarID", 215);
    WriteProfileDword(L"CommandBars-Bar0", L"XPos", 400);
    WriteProfileDword(L"CommandBars-Bar0", L"YPos", 300);
    WriteProfileDword(L"CommandBars-Bar0", L"MRUFloatXPos", 1590);
    WriteProfileDword(L"CommandBars-Bar0", L"MRUFloatYPos", 1000);
    WriteProfileDword(L"CommandBars-Bar0", L"MRUDockLeftPos", 200);
    WriteProfileDword(L"CommandBars-Bar0", L"MRUDockTopPos", 100);
    WriteProfileDword(L"CommandBars-Bar0", L"MRUDockRightPos", 300);
    WriteProfileDword(L"CommandBars-Bar0", L"MRUDockBottomPos", 124);

    CTKPDockState::SetScreenSizeOverride(CSize(800, 600));
    CTKPDockState state;
    state.LoadState(L"CommandBars");
    ASSERT_EQ(state.barStates.size(), 1u);
    EXPECT_TRUE(state.scaling);
    const CTKPBarState& bar = *state.barStates[0];
    EXPECT_EQ(bar.barId, 215);
    // 400 * 800 / 1600 = 200 and 300 * 600 / 1200 = 150.
    EXPECT_EQ(bar.position, CPoint(200, 150));
    // A floating bar has to stay reachable, so its corner is kept an icon's size away from the
    // right and bottom edges. With 32-pixel icons the limits are 768 and 568: 1590 scales to 795
    // and is cut to 768, while 1000 scales to 500 and stays.
    int clampX = 800 - ::GetSystemMetrics(SM_CXICON), clampY = 600 - ::GetSystemMetrics(SM_CYICON);
    EXPECT_EQ(bar.mruFloatPos, CPoint(clampX, std::min(500, clampY)));
    // The corner (200, 100) becomes (100, 50). The size of 100 by 24 is not scaled, which gives a
    // right edge of 200 and a bottom of 74.
    EXPECT_EQ(bar.mruDockRect, CRect(100, 50, 200, 74));  // corner scaled, size kept
    // No width and no visibility were written above, so these two are the defaults for absent
    // values.
    EXPECT_EQ(bar.mruWidth, 32767);
    EXPECT_TRUE(bar.visible);

    // A layout without a recorded screen size is taken as it is (no
    // division by a zero saved size).
    WriteProfileDword(L"CommandBars-Summary", L"ScreenCX", 0);
    CTKPDockState unknown;
    unknown.LoadState(L"CommandBars");
    EXPECT_FALSE(unknown.scaling);
    EXPECT_EQ(unknown.barStates[0]->position, CPoint(400, 300));
    // Puts the recorded width back, so the next case is switched off by equal screen sizes and not
    // by the missing one.
    WriteProfileDword(L"CommandBars-Summary", L"ScreenCX", 1600);

    // The same screen: nothing scaled.
    CTKPDockState::SetScreenSizeOverride(CSize(1600, 1200));
    CTKPDockState same;
    same.LoadState(L"CommandBars");
    EXPECT_FALSE(same.scaling);
    EXPECT_EQ(same.barStates[0]->position, CPoint(400, 300));
}

TEST(SavedLayout, DockBarSectionWithOneEntryIsIgnored)
{
    CleanProfile profile;
    CProgramFrame frame;
    CTKPCommandBars* bars = frame.m_pCommandBars;
    // One entry is too few for a row, which needs a break on each side of its bar, so the section
    // is skipped and the toolbar stays at the top.
    WriteProfileDword(L"CommandBars-DockBar1", L"Bars", 1);
    WriteProfileDword(L"CommandBars-DockBar1", L"Bar#0", 215);
    bars->LoadBarState(L"CommandBars", FALSE);
    EXPECT_EQ(frame.toolBar->m_pDockBar, bars->dockBars[0]);
    // Now the list is complete: break, bar 215, break. The second load accepts it and moves the
    // toolbar to the bottom.
    WriteProfileDword(L"CommandBars-DockBar1", L"Bars", 3);
    WriteProfileDword(L"CommandBars-DockBar1", L"Bar#1", 215);
    WriteProfileDword(L"CommandBars-DockBar1", L"Bar#2", 0);
    WriteProfileDword(L"CommandBars-DockBar1", L"Bar#0", 0);
    bars->LoadBarState(L"CommandBars", FALSE);
    EXPECT_EQ(frame.toolBar->m_pDockBar, bars->dockBars[1]);
    EXPECT_EQ(frame.toolBar->GetPosition(), TKPBAR_BOTTOM);
}

TEST(SavedLayout, ControlsFileNameAndDataFolder)
{
    CleanProfile profile;
    CBarsHost host;
    // A name set by hand wins over the one built from the profile; it is emptied again to reach
    // the second case.
    host.bars->controlsFileName = L"C:\\custom.bin";
    EXPECT_EQ(host.bars->GetControlsFileName(L"CommandBars"), CString(L"C:\\custom.bin"));
    host.bars->controlsFileName.Empty();
    // The backslash in the profile name becomes an underscore, as it would otherwise separate
    // folders in the file's path.
    CString name = host.bars->GetControlsFileName(L"Some\\Profile");
    EXPECT_NE(name.Find(L"Some_Profile"), -1);
    CString path = CTKPCommandBars::GetDataFilePath(L"x.bin");
    // The folder may not be available, in which case the path is empty and there is nothing to
    // compare.
    if (!path.IsEmpty()) {
        EXPECT_EQ(path.Right(6), CString(L"\\x.bin"));
    }
}

}  // namespace
