// The frame's side of the collection: loading drops the frame's own table
// when the collection has a default one, control notifications reach the
// frame's handlers, layout requests reach frames and other sites.
#include "BarsTestApp.h"
#include "FixedBar.h"
#include "cmdbars/bars/TKPFrameWnd.h"

#include <gtest/gtest.h>

namespace {

// Builds its collection while its window is made, as the programs do.
class CLoadedFrame : public CTKPFrameWnd {
public:
    explicit CLoadedFrame(bool defaultTable) : m_bDefaultTable(defaultTable) { BarsApp(); }
    ~CLoadedFrame() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    int OnCreate(LPCREATESTRUCT create)
    {
        if (CTKPFrameWnd::OnCreate(create) == -1)
            return -1;
        m_pCommandBars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
        m_pCommandBars->SetSite(this);
        m_pCommandBars->CreateDockBars();
        if (m_bDefaultTable) {
            ACCEL record{FVIRTKEY | FCONTROL, 'K', 4242};
            HACCEL table = ::CreateAcceleratorTableW(&record, 1);
            m_pCommandBars->shortcuts->SetDefaultAccelerators(table);
            ::DestroyAcceleratorTable(table);
        }
        return 0;
    }
    void OnExecute(NMHDR* header, LRESULT* result)
    {
        lastCode = header->code;
        *result = 77;
    }

    bool m_bDefaultTable;
    UINT lastCode = 0;

protected:
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoadedFrame, CTKPFrameWnd)
    ON_WM_CREATE()
    ON_NOTIFY(100, 9315, OnExecute)
END_MESSAGE_MAP()

TEST(FrameRouting, LoadFrameDropsTheFramesTableOnlyForADefaultTable)
{
    CLoadedFrame plain(false);
    ASSERT_TRUE(plain.LoadFrame(129, WS_OVERLAPPEDWINDOW));
    EXPECT_NE(plain.m_hAccelTable, nullptr);
    CLoadedFrame customized(true);
    ASSERT_TRUE(customized.LoadFrame(129, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(customized.m_hAccelTable, nullptr);
    EXPECT_NE(customized.m_pCommandBars->shortcuts->GetAccelTable(), nullptr);
}

TEST(FrameRouting, ControlNotificationReachesTheFramesHandler)
{
    CLoadedFrame frame(false);
    ASSERT_TRUE(frame.LoadFrame(129, WS_OVERLAPPEDWINDOW));
    NMHDR header{nullptr, 9315, 100};
    LRESULT result = frame.SendMessage(TKPM_EXECUTE, 9315, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(frame.lastCode, 100u);
    EXPECT_EQ(result, 77);
    NMHDR other{nullptr, 9316, 100};
    frame.lastCode = 0;
    frame.SendMessage(TKPM_EXECUTE, 9316, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(frame.lastCode, 0u);
}

TEST(FrameRouting, KeysAreTranslatedByTheCollectionsTable)
{
    CLoadedFrame frame(true);
    ASSERT_TRUE(frame.LoadFrame(129, WS_OVERLAPPEDWINDOW));
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    BYTE saved = state[VK_CONTROL];
    state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    MSG msg{frame.GetSafeHwnd(), WM_KEYDOWN, 'K', 1};
    EXPECT_TRUE(frame.PreTranslateMessage(&msg));
    frame.m_pCommandBars->OnSetPreviewMode(TRUE);
    EXPECT_FALSE(frame.PreTranslateMessage(&msg));
    frame.m_pCommandBars->OnSetPreviewMode(FALSE);
    state[VK_CONTROL] = saved;
    ::SetKeyboardState(state);
    MSG pending;
    while (::PeekMessageW(&pending, frame.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
}

TEST(FrameRouting, LayoutRequestsAtIdleAndAtOnce)
{
    CBarsHost host;
    CFixedBar* bar = host.Add(0, 100, 24, 11);
    host.frame.m_nIdleFlags = 0;
    host.bars->RecalcFrameLayout(TRUE);
    EXPECT_TRUE(host.frame.m_nIdleFlags & CFrameWnd::idleLayout);
    bar->m_width = 150;
    host.bars->FlushFrameLayout();
    EXPECT_FALSE(host.frame.m_nIdleFlags & CFrameWnd::idleLayout);
    EXPECT_EQ(host.BarRect(bar).Width(), 150);
    // Locked: requests are ignored.
    host.bars->layoutLocked = TRUE;
    host.frame.m_nIdleFlags = 0;
    host.bars->RecalcFrameLayout(TRUE);
    EXPECT_EQ(host.frame.m_nIdleFlags & CFrameWnd::idleLayout, 0u);
    host.bars->layoutLocked = FALSE;
}

// A site that is not a frame learns of layouts through WM_SIZE.
class CSizeCounter : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE) {
            ++sizes;
            lastSize = lParam;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int sizes = 0;
    LPARAM lastSize = 0;
};

TEST(FrameRouting, OtherSitesGetWmSize)
{
    BarsApp();
    CSizeCounter site;
    site.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 120, 80), nullptr, 0);
    CTKPCommandBars* bars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
    bars->SetSite(&site);
    int before = site.sizes;
    bars->RecalcFrameLayout(FALSE);
    EXPECT_EQ(site.sizes, before + 1);
    CRect client;
    site.GetClientRect(&client);
    EXPECT_EQ(site.lastSize, MAKELPARAM(client.Width(), client.Height()));
    bars->RecalcFrameLayout(TRUE);  // posted
    EXPECT_TRUE(uitest::PumpUntil([&] { return site.sizes == before + 2; }, 2000));
    bars->InternalRelease();
    site.DestroyWindow();
}

TEST(FrameRouting, CustomToolBarAskedOfTheSite)
{
    CBarsHost host;
    CTKPToolBar* bar = host.bars->AddCustomToolBar(L"Custom 1", 4100);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->BarID, 4100);
    EXPECT_FALSE(bar->BuiltIn);
    EXPECT_EQ(bar->GetPosition(), TKPBAR_TOP);
    EXPECT_EQ(bar->GetFlags(), 0x3Fu);
    EXPECT_EQ(host.bars->FindBar(4100), bar);
    CTKPToolBar* tearOff = host.bars->AddCustomToolBar(L"Torn", 4101, TRUE);
    ASSERT_NE(tearOff, nullptr);
    EXPECT_TRUE(tearOff->TearOff);
    EXPECT_EQ(tearOff->GetPosition(), TKPBAR_FLOATING);
}

}  // namespace
