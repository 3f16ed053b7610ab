// The menu bar of a multiple-document frame: the maximized child's system
// menu icon and window buttons come and go with the maximized state.
#include "BarsTestApp.h"
#include "TestWindows.h"
#include "UiHarness.h"
#include "classlib/MdiFrameWnd.h"
#include "classlib/WinApp.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/MenuBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CTestMdiFrame : public CMDIFrameWnd {
public:
    // Times the frame was asked to put its window menu up to date.
    int menuUpdates = 0;
    void OnUpdateFrameMenu(HMENU menuAlt) override
    {
        ++menuUpdates;
        CMDIFrameWnd::OnUpdateFrameMenu(menuAlt);
    }

protected:
    void PostNcDestroy() override {}  // lives on the test's stack
};

std::vector<int> Ids(CTKPControls* controls)
{
    std::vector<int> ids;
    for (int i = 0; i < controls->GetCount(); ++i)
        ids.push_back(controls->GetAt(i)->GetID());
    return ids;
}

struct MdiHost {
    MdiHost()
    {
        frame.Create(nullptr, L"mdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400));
        frame.ShowWindow(SW_SHOWNA);
        bars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
        bars->SetSite(&frame);
        bars->CreateDockBars();
        menuBar = bars->SetMenu(L"Menu Bar", 128);
        frame.RecalcLayout();
    }
    ~MdiHost()
    {
        frame.DestroyWindow();
        bars->InternalRelease();
    }
    CMDIChildWnd* NewChild(DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW)
    {
        auto* child = new CMDIChildWnd;
        child->Create(nullptr, L"doc", style, CFrameWnd::rectDefault, &frame);
        return child;
    }
    // Lets the bar's posted refresh run.
    void Settle() { uitest::PumpPending(); }

    CTestMdiFrame frame;
    CTKPCommandBars* bars;
    CTKPMenuBar* menuBar;
};

// The collection gives the menu bar the controls a reset brings back; the
// bar's own loading only fills it.
TEST(MenuBarLoading, TheCollectionMakesTheOriginals)
{
    MdiHost h;
    ASSERT_NE(h.menuBar, nullptr);
    ASSERT_NE(h.menuBar->GetControls()->GetOriginalControls(), nullptr);
    EXPECT_EQ(Ids(h.menuBar->GetControls()->GetOriginalControls()), Ids(h.menuBar->GetControls()));
    auto* alone = new CTKPMenuBar;
    alone->m_pSite = &h.frame;
    ASSERT_TRUE(alone->LoadMenuBar(128));
    EXPECT_EQ(alone->GetControls()->GetCount(), 2);
    EXPECT_EQ(alone->GetControls()->GetOriginalControls(), nullptr);
    alone->InternalRelease();
}

// Alt pressed alone reaches the frame as SC_KEYMENU: the collection makes its
// menu bar the keyboard-tracking bar; a menu bar without collection only
// takes the message.
TEST(MenuBarLoading, AltAloneWithoutCollectionTracksNothing)
{
    CTestFrame frame;
    frame.ShowWindow(SW_SHOWNA);
    auto* bar = new CTKPMenuBar;
    bar->m_pSite = &frame;
    ASSERT_TRUE(bar->CreateToolBarWindow(&frame, FALSE));
    ASSERT_TRUE(bar->LoadMenuBar(128));
    bar->ShowWindow(SW_SHOWNA);
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_FALSE(bar->IsTracking());
    bar->SetTrackingMode(0, TRUE, FALSE);
    bar->InternalRelease();
}

TEST(MenuBarMdi, MaximizedChildBringsItsIconAndButtons)
{
    MdiHost h;
    ASSERT_NE(h.menuBar, nullptr);
    ASSERT_TRUE(h.frame.m_hWndMDIClient);
    h.menuBar->Flags |= 0x2000;
    CMDIChildWnd* child = h.NewChild();
    h.Settle();
    EXPECT_EQ(Ids(h.menuBar->GetControls()), (std::vector<int>{0, 0}));  // File, Help

    child->MDIMaximize();
    h.Settle();
    BOOL maximized = FALSE;
    EXPECT_EQ(h.menuBar->GetActiveMdiChild(&maximized), child->GetSafeHwnd());
    EXPECT_TRUE(maximized);
    EXPECT_EQ(Ids(h.menuBar->GetControls()), (std::vector<int>{9406, 0, 0, 9405, 9404, 9403}));
    CTKPControl* system = h.menuBar->GetControls()->GetAt(0);
    ASSERT_NE(system->GetCommandBar(), nullptr);
    EXPECT_GT(system->GetCommandBar()->GetControls()->GetCount(), 0);  // the child's system menu
    CRect exclude(10, 10, 26, 26);
    auto* systemPopup = dynamic_cast<CTKPControlPopup*>(system);
    ASSERT_NE(systemPopup, nullptr);
    systemPopup->AdjustExcludeRect(exclude);
    EXPECT_EQ(exclude, CRect(9, 9, 27, 27));  // the menu opens just clear of the icon
    EXPECT_TRUE(h.menuBar->GetControls()->GetAt(3)->m_bTemporary);
    EXPECT_EQ(::GetMenu(h.frame.GetSafeHwnd()), nullptr);

    child->MDIRestore();
    h.Settle();
    EXPECT_EQ(Ids(h.menuBar->GetControls()), (std::vector<int>{0, 0}));

    // The close button sends its command to the child, which goes.
    child->MDIMaximize();
    h.Settle();
    const HWND childWnd = child->GetSafeHwnd();
    CTKPControl* close = h.menuBar->GetControls()->FindControl(9403);
    ASSERT_NE(close, nullptr);
    close->OnExecute();
    h.Settle();
    EXPECT_FALSE(::IsWindow(childWnd));
    EXPECT_EQ(Ids(h.menuBar->GetControls()), (std::vector<int>{0, 0}));
}

TEST(MenuBarMdi, ButtonsFollowTheChildsStyleAndTheBarsFlags)
{
    MdiHost h;
    h.menuBar->Flags |= 0x1000;  // no close button
    CMDIChildWnd* child = h.NewChild(WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX);
    child->MDIMaximize();
    h.Settle();
    // No icon without flag 0x2000, no minimize button without the style.
    EXPECT_EQ(Ids(h.menuBar->GetControls()), (std::vector<int>{0, 0, 9404}));
}

TEST(MenuBarMdi, DocumentMenusKeepTheirOwnControls)
{
    MdiHost h;
    h.bars->customizable = TRUE;
    // The bar shows a document type's menu (id 129) that the user changed;
    // the frame's default menu (128) comes back.
    h.menuBar->m_hMenuFrame = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    ASSERT_TRUE(h.menuBar->LoadMenuBar(129));
    h.menuBar->GetControls()->RemoveAt(0);
    CTKPControls* documentControls = h.menuBar->GetControls();
    h.menuBar->SwitchMdiMenu(h.menuBar->m_hMenuFrame);
    EXPECT_EQ(h.menuBar->m_nCurrentMenuId, 129);  // LoadMenuBar made 129 the default
    h.menuBar->ResourceId = 128;
    h.menuBar->m_nCurrentMenuId = 129;
    h.menuBar->SwitchMdiMenu(h.menuBar->m_hMenuFrame);
    EXPECT_EQ(h.menuBar->m_nCurrentMenuId, 128);
    EXPECT_NE(h.menuBar->GetControls(), documentControls);
    EXPECT_EQ(Ids(h.menuBar->GetControls()), (std::vector<int>{0, 0}));  // File, Help
    ASSERT_EQ(h.menuBar->m_mapMdiMenus.count(129), 1u);
    EXPECT_EQ(h.menuBar->m_mapMdiMenus[129], documentControls);
    EXPECT_EQ(documentControls->GetCount(), 0);  // the user's change is kept there

    // Before a save, a changed document menu stays and an unchanged one goes.
    h.menuBar->RemoveUnchangedMdiMenus();
    EXPECT_EQ(h.menuBar->m_mapMdiMenus.count(129), 1u);
    documentControls->ClearOriginalControls();
    documentControls->CreateOriginalControls();
    h.menuBar->RemoveUnchangedMdiMenus();
    EXPECT_EQ(h.menuBar->m_mapMdiMenus.count(129), 0u);
}

// A stored document menu keeps the user's controls, even when none are left;
// what it is compared with is the menu itself.
TEST(MenuBarMdi, AStoredDocumentMenuWithoutOriginalsTakesThemFromTheMenu)
{
    MdiHost h;
    h.bars->customizable = TRUE;
    ASSERT_TRUE(h.menuBar->LoadMenuBar(129));
    h.menuBar->ResourceId = 128;
    h.menuBar->m_hMenuFrame = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    auto* stored = new CTKPControls;  // as loaded from a save without originals
    h.menuBar->m_mapMdiMenus[128] = stored;
    h.menuBar->SwitchMdiMenu(h.menuBar->m_hMenuFrame);
    ASSERT_EQ(h.menuBar->GetControls(), stored);
    EXPECT_EQ(stored->GetCount(), 0);
    ASSERT_NE(stored->GetOriginalControls(), nullptr);
    EXPECT_EQ(Ids(stored->GetOriginalControls()), (std::vector<int>{0, 0}));  // File, Help
    EXPECT_TRUE(stored->IsChanged());
}

BOOL ConfirmEveryReset(CTKPToolBar*) { return TRUE; }

// Reset goes back to the bar's originals, which the host may have set up
// differently from the menu resource; with document menus stored it is the
// shown menu resource again.
TEST(MenuBarMdi, ResetRestoresTheOriginalsUnlessDocumentMenusAreStored)
{
    auto* previous = CTKPToolBar::s_pfnConfirmReset;
    CTKPToolBar::s_pfnConfirmReset = &ConfirmEveryReset;
    MdiHost h;
    h.bars->customizable = TRUE;
    CTKPControls* controls = h.menuBar->GetControls();
    controls->RemoveAt(1);  // the host keeps File only
    controls->ClearOriginalControls();
    controls->CreateOriginalControls();
    controls->Add(TKPCONTROL_BUTTON, 57600);  // the user's change
    h.menuBar->ResetToolBar();
    EXPECT_EQ(Ids(h.menuBar->GetControls()), (std::vector<int>{0}));
    EXPECT_FALSE(h.menuBar->GetControls()->IsChanged());

    h.menuBar->m_mapMdiMenus[129] = new CTKPControls;
    h.menuBar->ResetToolBar();
    EXPECT_EQ(Ids(h.menuBar->GetControls()), (std::vector<int>{0, 0}));  // menu 128 again
    CTKPToolBar::s_pfnConfirmReset = previous;
}

// A copy of the menu bar carries copies of the stored document menus.
TEST(MenuBarMdi, ACopyCarriesTheDocumentMenus)
{
    MdiHost h;
    auto* document = new CTKPControls;
    document->Add(TKPCONTROL_BUTTON, 57665);
    h.menuBar->m_mapMdiMenus[129] = document;
    auto* copy = DYNAMIC_DOWNCAST(CTKPMenuBar, h.menuBar->Clone(TRUE));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ResourceId, 128);
    ASSERT_EQ(copy->m_mapMdiMenus.count(129), 1u);
    EXPECT_NE(copy->m_mapMdiMenus[129], document);
    EXPECT_EQ(Ids(copy->m_mapMdiMenus[129]), (std::vector<int>{57665}));
    copy->InternalRelease();
}

// Saving the customized bars puts the default menu into the save; the frame
// is then asked to bring its menu up to date, so the menu bar follows the
// active document again.
TEST(MenuBarMdi, SavingDocumentMenusBringsTheFramesMenuBack)
{
    const std::wstring profile = uitest::ProcessKey(L"MdiMenus");
    for (bool documentMenus : {false, true}) {
        SCOPED_TRACE(documentMenus ? "with document menus" : "without");
        MdiHost h;
        h.bars->customizable = TRUE;
        h.menuBar->m_hMenuFrame = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
        if (documentMenus) {
            ASSERT_TRUE(h.menuBar->LoadMenuBar(129));
            h.menuBar->ResourceId = 128;
            h.menuBar->SwitchMdiMenu(h.menuBar->m_hMenuFrame);  // 129 stored, 128 shown
            h.menuBar->m_mapMdiMenus[129]->RemoveAt(0);       // the user changed it
        }
        h.frame.menuUpdates = 0;
        h.bars->SaveBarState(profile.c_str());
        EXPECT_EQ(h.frame.menuUpdates, documentMenus ? 1 : 0);
        EXPECT_EQ(h.menuBar->m_bMdiMenusSaved, documentMenus ? TRUE : FALSE);
        const CString file = h.bars->GetControlsFileName(profile.c_str());
        ::SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(file);
    }
    if (HKEY key = AfxGetApp()->GetAppRegistryKey()) {
        for (const wchar_t* suffix : {L"-Controls", L"-Summary", L"-Bar0", L"-DockBar0", L"-DockBar1", L"-DockBar2",
                                      L"-DockBar3"})
            ::RegDeleteKeyW(key, (profile + suffix).c_str());
        ::RegDeleteKeyW(key, profile.c_str());
        ::RegCloseKey(key);
    }
}

}  // namespace
