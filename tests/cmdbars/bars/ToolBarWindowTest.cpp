// The toolbar's window: the toolbars menu of a right click, the caption row
// of a floating toolbar, and Tab out of a toolbar placed in a dialog.
#include "DemoFrame.h"
#include "FixedBar.h"
#include "TestWindows.h"
#include "MenuLoopDriver.h"
#include "UiHarness.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/PopupBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ToolbarsHost {
    ToolbarsHost()
    {
        host.bars->SetMenu(L"Menu Bar", 0);
        standard = host.bars->AddToolBar(L"Standard", TKPBAR_TOP);
        format = host.bars->AddToolBar(L"Format", TKPBAR_TOP);
        hidden = host.bars->AddToolBar(L"Not listed", TKPBAR_TOP);
        hidden->ContextMenuPresent = FALSE;
        for (CTKPToolBar* bar : {standard, format, hidden})
            bar->GetControls()->Add(TKPCONTROL_BUTTON, 57600);
        host.frame.ShowWindow(SW_SHOWNA);
        host.Layout();
    }
    CBarsHost host;
    CTKPToolBar* standard;
    CTKPToolBar* format;
    CTKPToolBar* hidden;
};

TEST(ToolBarWindow, ToolbarListNamesTheBarsThatMayBeClosed)
{
    ToolbarsHost t;
    t.format->SetVisible(FALSE);
    CTKPPopupBar* popup = t.host.bars->CreateToolbarsPopup();
    CTKPControls* items = popup->GetControls();
    ASSERT_EQ(items->GetCount(), 2);  // neither the menu bar nor a bar kept out of the menu
    EXPECT_EQ(items->GetAt(0)->GetCaption(), CString(L"Standard"));
    EXPECT_TRUE(items->GetAt(0)->GetChecked());
    EXPECT_EQ(items->GetAt(1)->GetCaption(), CString(L"Format"));
    EXPECT_FALSE(items->GetAt(1)->GetChecked());
    EXPECT_EQ(items->GetAt(0)->GetID(), static_cast<int>(TKP_ID_VIEW_TOOLBAR));
    EXPECT_TRUE(items->GetAt(0)->m_bTemporary);
    popup->InternalRelease();

    // With a customizable collection the customize command follows.
    t.host.bars->customizable = TRUE;
    popup = t.host.bars->CreateToolbarsPopup();
    ASSERT_EQ(popup->GetControls()->GetCount(), 3);
    EXPECT_EQ(popup->GetControls()->GetAt(2)->GetID(), static_cast<int>(TKP_ID_CUSTOMIZE));
    EXPECT_TRUE(popup->GetControls()->GetAt(2)->BeginGroup);
    popup->InternalRelease();
}

TEST(ToolBarWindow, RightClickShowsTheToolbarsMenu)
{
    ToolbarsHost t;
    LoopDriver driver({VK_DOWN, VK_DOWN, VK_RETURN});  // "Format"
    t.standard->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(t.format->IsVisible());
    EXPECT_TRUE(t.standard->IsVisible());
    EXPECT_EQ(CTKPMouseTracker::Get()->GetTrackedCount(), 0);
}

TEST(ToolBarWindow, FloatingToolbarHasItsCloseButtonInTheCaptionRow)
{
    ToolbarsHost t;
    ASSERT_TRUE(t.format->SetPosition(TKPBAR_FLOATING));
    CTKPBarPaintManager* manager = t.format->GetPaintManager();
    CClientDC dc(t.format);
    const int caption = manager->DrawGripper(&dc, t.format, FALSE).cy;
    CSize size = t.format->CalcDynamicLayout(-1, TKPLM_HORZ | TKPLM_MRUWIDTH | TKPLM_COMMIT);
    CTKPControl* close = t.format->GetControls()->FindControl(TKP_ID_CLOSE_TOOLBAR);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->HideFlags, 0u);
    EXPECT_EQ(close->GetRect(), CRect(size.cx - 3 - caption, 3, size.cx - 3, 3 + caption));
    CTKPControl* expand = t.format->GetControls()->FindControl(TKP_ID_EXPAND_TOOLBAR);
    ASSERT_NE(expand, nullptr);
    if (expand->HideFlags == 0) {
        EXPECT_EQ(expand->GetRect().right, close->GetRect().left);
    }
    // The button sits below the caption row.
    EXPECT_GE(t.format->GetControls()->GetAt(0)->GetRect().top, caption + 4);
    EXPECT_EQ(::GetWindowLongPtrW(t.format->GetSafeHwnd(), GWL_STYLE) & WS_POPUP, WS_POPUP);
}

TEST(ToolBarWindow, FloatingToolbarsSeparatorLeavesTheCaptionRowAlone)
{
    const int saved = CTKPBarPaintManager::GetCurrent()->GetThemeCode();
    for (int theme : {0, 1, 2}) {
        SCOPED_TRACE(theme);
        CTKPBarPaintManager::SetTheme(theme);
        ToolbarsHost t;
        t.format->SetTitle(L"");  // nothing written in the row but the line could cross
        CTKPControl* grouped = t.format->GetControls()->Add(TKPCONTROL_BUTTON, 57601);
        grouped->SetCaption(L"Group");
        grouped->Style = TKPSTYLE_CAPTION;
        grouped->BeginGroup = TRUE;
        ASSERT_TRUE(t.format->SetPosition(TKPBAR_FLOATING));
        t.format->CalcDynamicLayout(-1, TKPLM_HORZ | TKPLM_MRUWIDTH | TKPLM_COMMIT);
        CRect client;
        t.format->GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height());
        RenderWindowTree(t.format->GetSafeHwnd(), canvas);
        canvas.SavePng(L"tkbars-floating-group-" + std::to_wstring(theme));  // for people to look at
        const CRect button = grouped->GetRect();
        const int line = button.left - 4, beside = button.left - 7;
        // Across the caption row the line's column looks like its neighbour.
        for (int y = 3; y < button.top - 2; ++y)
            EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(line, y), canvas.Pixel(beside, y), 8))
                << "y " << y << ": " << uitest::DescribeColor(canvas.Pixel(line, y));
        // Beside the buttons the line is there.
        const int middle = button.CenterPoint().y;
        EXPECT_FALSE(uitest::ColorNear(canvas.Pixel(line, middle), canvas.Pixel(beside, middle), 8));
    }
    CTKPBarPaintManager::SetTheme(saved);
}

TEST(ToolBarWindow, TabLeavesAToolbarInADialog)
{
    uitest::ScopedWindow dialog(CRect(0, 0, 300, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 50, 100, 20, dialog, nullptr,
                                  nullptr, nullptr);
    auto* bar = new CTKPToolBar;
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                              CRect(0, 0, 200, 30), CWnd::FromHandle(dialog), 1));
    bar->GetControls()->Add(TKPCONTROL_BUTTON, 57600)->SetRect(CRect(0, 0, 20, 20));
    ::SetActiveWindow(dialog);
    bar->SetFocus();
    ASSERT_EQ(::GetFocus(), bar->GetSafeHwnd());
    EXPECT_EQ(bar->m_nTrackingMode, 1);  // focused, it is worked by the keyboard
    EXPECT_EQ(bar->GetSelected(), 0);
    EXPECT_EQ(bar->OnHookKeyDown(VK_TAB, 0), TKPHOOK_HANDLED);
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(bar->m_nTrackingMode, 0);
    bar->InternalRelease();
}

}  // namespace

namespace {

TEST(ToolBarWindow, ToolbarStraightInAFrameTakesTheTopOfItsArea)
{
    CTestFrame frame(WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300));
    auto* bar = new CTKPToolBar;
    bar->m_pSite = &frame;
    ASSERT_TRUE(bar->CreateToolBarWindow(&frame, FALSE));
    CTKPControl* button = bar->GetControls()->Add(TKPCONTROL_BUTTON, 57600);
    ASSERT_NE(button, nullptr);
    frame.RecalcLayout();
    CRect rect;
    bar->GetWindowRect(&rect);
    frame.ScreenToClient(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(0, 0));
    EXPECT_GT(rect.Height(), 0);
    EXPECT_LT(rect.Height(), 100);
    EXPECT_FALSE(button->GetRect().IsRectEmpty());  // laid out by the committed layout
    // Hidden, it takes nothing.
    bar->SetVisible(FALSE);
    AFX_SIZEPARENTPARAMS layout{nullptr, {0, 0, 400, 300}, {0, 0}, FALSE};
    bar->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(layout.rect.top, 0);
    bar->InternalRelease();
}

// A window that notes the toolbar visibility notifications it hears.
class CVisibilitySite : public CWnd {
public:
    CVisibilitySite() { CreateEx(0, AfxRegisterWndClass(0), L"site", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0); }
    ~CVisibilitySite() override { DestroyWindow(); }
    std::vector<LPARAM> heard;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TKPM_TOOLBARVISIBLECHANGED)
            heard.push_back(lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Outside a collection the visibility changes without notification, and
// asking for the visibility a toolbar already has does nothing.
TEST(ToolBarWindow, VisibilityOutsideACollection)
{
    CVisibilitySite site;
    auto* bar = new CTKPToolBar;
    bar->m_pSite = &site;
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP, CRect(0, 0, 100, 30), &site, 0));
    bar->SetVisible(TRUE);  // already wanted shown
    EXPECT_FALSE(bar->IsWindowVisible());
    bar->SetVisible(FALSE);
    EXPECT_FALSE(bar->IsVisible());
    bar->SetVisible(TRUE);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_TRUE(site.heard.empty());
    bar->InternalRelease();
}

TEST(ToolBarWindow, FloatingToolbarFollowsItsFrame)
{
    ToolbarsHost t;
    ASSERT_TRUE(t.format->SetPosition(TKPBAR_FLOATING));
    t.format->ShowWindow(SW_SHOWNA);
    EXPECT_EQ(t.format->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE, 0), 1);
    EXPECT_EQ(t.standard->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE, 0), 0);
    t.format->SendMessage(WM_FLOATSTATUS, FS_HIDE, 0);
    EXPECT_FALSE(t.format->IsWindowVisible());
    t.format->SendMessage(WM_FLOATSTATUS, FS_SHOW, 0);
    EXPECT_TRUE(t.format->IsWindowVisible());
    t.format->SendMessage(WM_FLOATSTATUS, FS_DISABLE, 0);
    EXPECT_FALSE(t.format->IsWindowEnabled());
    t.format->SendMessage(WM_FLOATSTATUS, FS_ENABLE, 0);
    EXPECT_TRUE(t.format->IsWindowEnabled());
    // Without syncing, the frame's state is not followed.
    t.host.bars->options->syncFloatingBars = FALSE;
    t.format->SendMessage(WM_FLOATSTATUS, FS_HIDE, 0);
    EXPECT_TRUE(t.format->IsWindowVisible());
}

// A floating toolbar's window carries the bar-sync bit; a right-to-left
// collection's toolbars are laid out from the right, floating or docked.
TEST(ToolBarWindow, TheWindowsStylesFollowItsPlaceAndTheCollection)
{
    ToolbarsHost t;
    ASSERT_TRUE(t.format->SetPosition(TKPBAR_FLOATING));
    EXPECT_EQ(t.format->GetStyle() & (WS_POPUP | WS_CHILD | MFS_SYNCACTIVE), static_cast<DWORD>(WS_POPUP | MFS_SYNCACTIVE));
    EXPECT_FALSE(t.format->GetExStyle() & WS_EX_LAYOUTRTL);
    ASSERT_TRUE(t.format->SetPosition(TKPBAR_LEFT));
    EXPECT_EQ(t.format->GetStyle() & (WS_POPUP | WS_CHILD), static_cast<DWORD>(WS_CHILD));

    // The window takes the collection's direction when it is made.
    t.host.bars->rightToLeft = TRUE;
    CTKPToolBar* bar = t.host.bars->AddToolBar(L"Right to left", TKPBAR_TOP);
    ASSERT_TRUE(bar && bar->GetSafeHwnd());
    EXPECT_TRUE(bar->GetExStyle() & WS_EX_LAYOUTRTL);
    ASSERT_TRUE(bar->SetPosition(TKPBAR_FLOATING));
    EXPECT_TRUE(bar->GetExStyle() & WS_EX_LAYOUTRTL);
    ASSERT_TRUE(bar->SetPosition(TKPBAR_LEFT));
    EXPECT_TRUE(bar->GetExStyle() & WS_EX_LAYOUTRTL);
}

// Docking and floating keep the bar's window: what holds its handle (a
// tooltip, a hook, the frame's layout) goes on holding the bar. Only the
// styles and the parent change, and the bar shows in its new place.
TEST(ToolBarWindow, DockingAndFloatingRestyleTheSameWindow)
{
    ToolbarsHost t;
    const HWND window = t.format->GetSafeHwnd();
    ASSERT_TRUE(window);
    const HWND frame = t.host.frame.GetSafeHwnd();
    ASSERT_TRUE(t.format->SetPosition(TKPBAR_FLOATING));
    EXPECT_EQ(t.format->GetSafeHwnd(), window);
    EXPECT_EQ(t.format->GetStyle() & (WS_POPUP | WS_CHILD), static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(::GetAncestor(window, GA_PARENT), ::GetDesktopWindow());
    EXPECT_EQ(::GetWindow(window, GW_OWNER), frame);
    EXPECT_TRUE(::IsWindowVisible(window));
    // It floats where it floated last, with room for its button.
    CRect floating, client;
    ::GetWindowRect(window, &floating);
    ::GetClientRect(window, &client);
    ASSERT_NE(t.format->m_pDockContext, nullptr);
    EXPECT_EQ(floating.TopLeft(), t.format->m_pDockContext->m_ptMRUFloatPos);
    const CRect button = t.format->GetControls()->GetAt(0)->GetRect();
    EXPECT_FALSE(button.IsRectEmpty());
    EXPECT_GE(button.left, client.left);
    EXPECT_GE(button.top, client.top);
    EXPECT_LE(button.right, client.right);
    EXPECT_LE(button.bottom, client.bottom);

    ASSERT_TRUE(t.format->SetPosition(TKPBAR_LEFT));
    EXPECT_EQ(t.format->GetSafeHwnd(), window);
    EXPECT_EQ(t.format->GetStyle() & (WS_POPUP | WS_CHILD | MFS_SYNCACTIVE), static_cast<DWORD>(WS_CHILD));
    ASSERT_NE(t.format->GetDockBar(), nullptr);
    EXPECT_EQ(::GetParent(window), t.format->GetDockBar()->GetSafeHwnd());
    EXPECT_EQ(::GetAncestor(window, GA_ROOT), frame);
    t.host.Layout();
    EXPECT_TRUE(::IsWindowVisible(window));
    // Docked at the left, the bar stands inside its dock bar.
    CRect docked, dockBar;
    ::GetWindowRect(window, &docked);
    t.format->GetDockBar()->GetWindowRect(&dockBar);
    EXPECT_TRUE(CRect().IntersectRect(docked, dockBar));
    EXPECT_GE(docked.left, dockBar.left);
    EXPECT_LE(docked.right, dockBar.right);

    // A bar the user has hidden stays hidden through the move.
    t.format->SetVisible(FALSE);
    ASSERT_TRUE(t.format->SetPosition(TKPBAR_FLOATING));
    EXPECT_EQ(t.format->GetSafeHwnd(), window);
    EXPECT_FALSE(::IsWindowVisible(window));
}

// Print preview hides the bars for a while: they say they are not shown, and
// afterwards they are shown again.
TEST(ToolBarWindow, TemporarilyHiddenBarsAreNotVisibleMeanwhile)
{
    ToolbarsHost t;
    t.format->SetVisible(FALSE);
    t.host.bars->OnSetPreviewMode(TRUE);
    EXPECT_FALSE(t.standard->IsVisible());
    EXPECT_FALSE(t.standard->IsWindowVisible());
    EXPECT_FALSE(t.host.bars->menuBar->IsVisible());
    t.host.bars->OnSetPreviewMode(FALSE);
    EXPECT_TRUE(t.standard->IsVisible());
    EXPECT_TRUE(t.standard->IsWindowVisible());
    EXPECT_TRUE(t.host.bars->menuBar->IsVisible());
    EXPECT_FALSE(t.format->IsVisible());  // hidden before, hidden after
    EXPECT_FALSE(t.format->IsWindowVisible());
}

// Clicking a docked toolbar while typing into a palette (a mini frame of the
// same window) leaves the palette active; with the focus elsewhere the click
// activates as usual.
TEST(ToolBarWindow, AClickLeavesAMiniFrameOfTheWindowActive)
{
    ToolbarsHost t;
    auto* palette = new CMiniFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(palette->CreateEx(0, AfxRegisterWndClass(0), L"Palette", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                  CRect(50, 50, 250, 150), &t.host.frame));
    HWND field = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, palette->GetSafeHwnd(),
                                   nullptr, nullptr, nullptr);
    ::SetFocus(field);
    ASSERT_EQ(::GetFocus(), field);
    const WPARAM top = reinterpret_cast<WPARAM>(t.host.frame.GetSafeHwnd());
    EXPECT_EQ(t.standard->SendMessage(WM_MOUSEACTIVATE, top, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATE);
    ::SetFocus(t.host.frame.GetSafeHwnd());
    EXPECT_NE(t.standard->SendMessage(WM_MOUSEACTIVATE, top, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATE);
    palette->DestroyWindow();
}

TEST(ToolBarWindow, ContextHelpModeAnswersMenusAndHelpIds)
{
    ToolbarsHost t;
    CTKPControl* popup = t.standard->GetControls()->Add(TKPCONTROL_POPUP, 0);
    t.host.Layout();
    CTKPControl* button = t.standard->GetControls()->GetAt(0);
    auto screen = [&](CTKPControl* control) {
        CPoint point = control->GetRect().CenterPoint();
        t.standard->ClientToScreen(&point);
        return MAKELPARAM(point.x, point.y);
    };
    t.host.frame.m_bHelpMode = TRUE;
    EXPECT_EQ(t.standard->SendMessage(WM_NCHITTEST, 0, screen(popup)), HTMENU);
    EXPECT_EQ(t.standard->SendMessage(WM_NCHITTEST, 0, screen(button)), HTCLIENT);
    t.host.frame.m_bHelpMode = FALSE;
    EXPECT_EQ(t.standard->SendMessage(WM_NCHITTEST, 0, screen(popup)), HTCLIENT);  // the default
    CPoint inside = button->GetRect().CenterPoint();
    EXPECT_EQ(t.standard->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(inside.x, inside.y)), 0x10000 + 57600);
    EXPECT_EQ(t.standard->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(-5, -5)),
              0x50000 + t.standard->GetDlgCtrlID());
}

}  // namespace
