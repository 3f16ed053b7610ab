// The frame's side of the collection: loading drops the frame's own table
// when the collection has a default one, control notifications reach the
// frame's handlers, layout requests reach frames and other sites.
#include "BarsTestApp.h"
#include "FixedBar.h"
#include "UiHarness.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/TKPFrameWnd.h"
#include "cmdbars/common/MouseTracker.h"

#include <gtest/gtest.h>

namespace {

// Builds its collection while its window is made, as the programs do.
class CLoadedFrame : public CTKPFrameWnd {
public:
    explicit CLoadedFrame(bool defaultTable) : m_bDefaultTable(defaultTable) { BarsApp(); }
    ~CLoadedFrame() override
    {
        // The window is destroyed while the object is still a CLoadedFrame, so messages sent on
        // the way down still meet this class's message map and PostNcDestroy override.
        if (m_hWnd)
            DestroyWindow();
    }
    int OnCreate(LPCREATESTRUCT create)
    {
        if (CTKPFrameWnd::OnCreate(create) == -1)
            return -1;
        // This runs inside LoadFrame, while the window is being made, so the collection and its
        // default table are in place before LoadFrame returns.
        m_pCommandBars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
        m_pCommandBars->SetSite(this);
        m_pCommandBars->CreateDockBars();
        if (m_bDefaultTable) {
            // Ctrl+K stands for command 4242; the key tests below send exactly this key.
            ACCEL record{FVIRTKEY | FCONTROL, 'K', 4242};
            HACCEL table = ::CreateAcceleratorTableW(&record, 1);
            m_pCommandBars->shortcuts->SetDefaultAccelerators(table);
            ::DestroyAcceleratorTable(table);
        }
        return 0;
    }
    void OnExecute(NMHDR* header, LRESULT* result)
    {
        // Both values are marks for the test: the code shows which notification arrived, and 77
        // must come back as the result of SendMessage.
        lastCode = header->code;
        *result = 77;
    }

    bool m_bDefaultTable;
    UINT lastCode = 0;

protected:
    // The base class deletes the frame object here. These frames live on the stack or inside
    // EditFrame, so that delete has to be suppressed.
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
    // Without a default table in the collection, the frame keeps the accelerators LoadFrame took
    // from resource 129.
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
    // The fields are window, id and code, so this is code 100 from id 9315, the pair the frame's
    // ON_NOTIFY entry names.
    NMHDR header{nullptr, 9315, 100};
    LRESULT result = frame.SendMessage(TKPM_EXECUTE, 9315, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(frame.lastCode, 100u);
    EXPECT_EQ(result, 77);
    NMHDR other{nullptr, 9316, 100};
    // Cleared so that a leftover 100 from the first message cannot hide the result. Id 9316 has no
    // entry in the map, so the handler must not run and the code stays 0.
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
    // The message carries only the K. Whether Ctrl is down is read from the thread's key state,
    // where the high bit marks a pressed key, so it is set here and the saved value is put back at
    // the end.
    state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    MSG msg{frame.GetSafeHwnd(), WM_KEYDOWN, 'K', 1};
    EXPECT_TRUE(frame.PreTranslateMessage(&msg));
    // Preview mode suspends the shortcuts, so the very same message is no longer taken; leaving
    // the mode again undoes this before the frame goes.
    frame.m_pCommandBars->OnSetPreviewMode(TRUE);
    EXPECT_FALSE(frame.PreTranslateMessage(&msg));
    frame.m_pCommandBars->OnSetPreviewMode(FALSE);
    state[VK_CONTROL] = saved;
    ::SetKeyboardState(state);
    MSG pending;
    // A translated shortcut may leave its WM_COMMAND in the queue. Whatever is there for this
    // frame is removed, so it cannot turn up in a later test that pumps messages.
    while (::PeekMessageW(&pending, frame.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
}

TEST(FrameRouting, LayoutRequestsAtIdleAndAtOnce)
{
    CBarsHost host;
    CFixedBar* bar = host.Add(0, 100, 24, 11);
    // Add has already laid the frame out, so the flags are cleared first; a set idleLayout bit can
    // then only come from the request below.
    host.frame.m_nIdleFlags = 0;
    host.bars->RecalcFrameLayout(TRUE);
    EXPECT_TRUE(host.frame.m_nIdleFlags & CFrameWnd::idleLayout);
    // Changing the field moves nothing by itself. The width of 150 shows up because
    // FlushFrameLayout carries out the waiting layout at once and clears the idle flag, without an
    // idle loop.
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
    // Sizes sent while the window was created are left out of the count by comparing with this
    // value.
    int before = site.sizes;
    bars->RecalcFrameLayout(FALSE);
    EXPECT_EQ(site.sizes, before + 1);
    CRect client;
    site.GetClientRect(&client);
    // The message packs the client size into one value, width in the low word and height in the
    // high word. The popup has no border, so that is 120 and 80.
    EXPECT_EQ(site.lastSize, MAKELPARAM(client.Width(), client.Height()));
    bars->RecalcFrameLayout(TRUE);  // posted
    // A posted message is counted only once the queue is pumped, unlike the direct request above,
    // which had arrived when the call returned.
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
    // With the third argument TRUE the new bar starts out floating instead of docked at the top.
    CTKPToolBar* tearOff = host.bars->AddCustomToolBar(L"Torn", 4101, TRUE);
    ASSERT_NE(tearOff, nullptr);
    EXPECT_TRUE(tearOff->TearOff);
    EXPECT_EQ(tearOff->GetPosition(), TKPBAR_FLOATING);
}

// A shown frame whose toolbar carries an edit field, the field's window
// made by laying the bar out.
struct EditFrame {
    EditFrame() : frame(true)
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(frame.LoadFrame(129, WS_OVERLAPPEDWINDOW));
        frame.ShowWindow(SW_SHOW);
        CTKPToolBar* bar = frame.m_pCommandBars->AddToolBar(L"Find", TKPBAR_TOP);
        edit = new CTKPControlEdit;
        bar->GetControls()->AddControl(edit);
        CClientDC dc(bar);
        // The test needs the field's window, and this pass creates it; the edit tests check for a
        // null GetEditCtrl before they use it.
        bar->GetControls()->CalcDynamicSize(&dc, 600, TKPLM_HORZ | TKPLM_HORZDOCK | TKPLM_COMMIT, CRect(2, 2, 2, 2));
    }
    ~EditFrame()
    {
        // The destructor body runs before the members are destroyed, so open tracking ends while
        // the frame and its bars still exist.
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
    }
    CLoadedFrame frame;
    CTKPControlEdit* edit;
};

TEST(FrameRouting, KeysReachAFocusedBarEditInsteadOfTheShortcuts)
{
    EditFrame f;
    ASSERT_NE(f.edit->GetEditCtrl(), nullptr);
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    BYTE saved = state[VK_CONTROL];
    state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    MSG ctrlK{f.frame.GetSafeHwnd(), WM_KEYDOWN, 'K', 1};
    // The same Ctrl+K message is offered twice and only the focus differs: with the frame focused
    // the shortcut takes it, with the bar's field focused it is left to be typed.
    f.frame.SetFocus();
    EXPECT_EQ(CTKPCommandBars::GetFocusedBarEdit(), nullptr);
    EXPECT_TRUE(f.frame.PreTranslateMessage(&ctrlK));  // the shortcut table takes it
    f.edit->GetEditCtrl()->SetFocus();
    // If the system refused the focus, the checks below would say nothing about the routing, so
    // the test stops here.
    ASSERT_EQ(::GetFocus(), f.edit->GetEditCtrl()->GetSafeHwnd());
    EXPECT_EQ(CTKPCommandBars::GetFocusedBarEdit(), f.edit->GetEditCtrl());
    EXPECT_FALSE(f.frame.PreTranslateMessage(&ctrlK));  // typed into the field
    state[VK_CONTROL] = saved;
    ::SetKeyboardState(state);
    MSG pending;
    while (::PeekMessageW(&pending, f.frame.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
}

TEST(FrameRouting, EditCommandsOfTheFrameActOnTheFocusedBarEdit)
{
    EditFrame f;
    CTKPEdit* window = f.edit->GetEditCtrl();
    ASSERT_NE(window, nullptr);
    window->SetWindowText(L"abcdef");
    window->SetFocus();
    // Selects "abc", so a cut that reaches the field leaves "def".
    window->SetSel(0, 3);
    // Cut from the frame's menu cuts in the field and is answered there.
    EXPECT_EQ(f.frame.SendMessage(WM_COMMAND, MAKEWPARAM(57635, 0), 0), 1);
    CString text;
    window->GetWindowText(text);
    EXPECT_EQ(text, CString(L"def"));
    // Paste is answered by the field too.
    window->SetSel(3, 3);
    EXPECT_EQ(f.frame.SendMessage(WM_COMMAND, MAKEWPARAM(57637, 0), 0), 1);
    // Once the field lost the focus the command goes to the frame as before.
    window->SetWindowText(L"def");
    f.frame.SetFocus();
    // All of "def" is selected, so a cut that wrongly reached the field would empty it. Unchanged
    // text proves the command went elsewhere.
    window->SetSel(0, 3);
    f.frame.SendMessage(WM_COMMAND, MAKEWPARAM(57635, 0), 0);
    window->GetWindowText(text);
    EXPECT_EQ(text, CString(L"def"));
}

TEST(FrameRouting, ContextMenuAndAltUpAreSwallowedWhileAMenuIsOpen)
{
    EditFrame f;
    MSG context{f.frame.GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f.frame.GetSafeHwnd()),
                MAKELPARAM(50, 50)};
    // The flags are those of a real key release: repeat count 1, the previous-state and transition
    // bits at the top, and bit 29 for Alt being held.
    MSG altUp{f.frame.GetSafeHwnd(), WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0000001u | (1u << 29))};
    // First the case without a menu: both messages pass through, so the TRUE results further down
    // are due to the open popup.
    EXPECT_FALSE(f.frame.PreTranslateMessage(&context));
    EXPECT_FALSE(f.frame.PreTranslateMessage(&altUp));
    CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(f.frame.m_pCommandBars);
    popup->GetControls()->Add(TKPCONTROL_BUTTON, 200);
    ASSERT_TRUE(popup->PopupAt(100, 100));
    EXPECT_TRUE(CTKPCommandBars::IsPopupTracked());
    EXPECT_TRUE(f.frame.PreTranslateMessage(&context));
    EXPECT_TRUE(f.frame.PreTranslateMessage(&altUp));
    // Closing the tracking ends the menu, and the context menu message passes again. The popup is
    // released only after that.
    CTKPMouseTracker::Get()->CloseAllTracking();
    EXPECT_FALSE(CTKPCommandBars::IsPopupTracked());
    EXPECT_FALSE(f.frame.PreTranslateMessage(&context));
    popup->InternalRelease();
}

}  // namespace
