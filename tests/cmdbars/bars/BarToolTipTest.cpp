// The tips of bar controls: which control gets one and with what text.
#include "FixedBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/StatusBar.h"
#include "cmdbars/common/ToolTipController.h"

#include "BarTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The outcome of one hit test: the control's command id, or -1 when there is no tip, and a copy of
// the text.
struct Tip {
    INT_PTR id;
    std::wstring text;
};

Tip HitTest(CTKPCommandBar* bar, CPoint point)
{
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    // Braced initializers run left to right, so the hit test has filled info before lpszText is
    // read. The text is copied here because the buffer is freed on the next line; with no tip the
    // pointer is still null, which free accepts.
    Tip tip{bar->OnToolHitTest(point, &info), info.lpszText ? info.lpszText : L""};
    std::free(info.lpszText);
    return tip;
}

// A toolbar with four buttons placed by hand, each 30 wide and 20 high, so a test picks one by x
// alone: 10 hits the first, 40 the second, 70 the third, 100 the fourth, and 200 is past them all.
struct TipHost {
    TipHost()
    {
        bar = host.bars->AddToolBar(L"Standard", TKPBAR_TOP);
        const struct {
            int id;
            const wchar_t* tip;
        } buttons[] = {{801, L"Save"}, {0, L"Nothing"}, {802, L""}, {803, L""}};
        for (const auto& b : buttons) {
            auto* button = new CTKPControlButton;
            button->Id = b.id;
            button->TooltipText = b.tip;
            bar->GetControls()->AddControl(button);
            // Only this button gets a caption, which sets "caption but no tip text" apart from the
            // button before it.
            if (b.id == 803)
                button->SetCaption(L"&Open");
            const int i = button->m_nIndex;
            button->SetRect(CRect(i * 30, 0, i * 30 + 30, 20));
        }
        // Ctrl+S belongs to the first button's command; it shows in the tip only once
        // toolBarAccelTips is on.
        ACCEL accel{FCONTROL | FVIRTKEY, 'S', 801};
        host.bars->GetShortcutManager()->SetAccelerators(&accel, 1);
    }
    CBarsHost host;
    CTKPToolBar* bar;
};

TEST(BarToolTips, TextIdAndShortcut)
{
    TipHost t;
    Tip save = HitTest(t.bar, CPoint(10, 10));
    EXPECT_EQ(save.id, 801);
    EXPECT_EQ(save.text, L"Save");
    EXPECT_EQ(HitTest(t.bar, CPoint(40, 10)).id, -1);  // command id 0
    EXPECT_EQ(HitTest(t.bar, CPoint(70, 10)).id, -1);  // neither tip text nor caption
    EXPECT_EQ(HitTest(t.bar, CPoint(100, 10)).id, -1);  // a caption is no tip
    EXPECT_EQ(HitTest(t.bar, CPoint(200, 10)).id, -1);  // no control

    t.host.bars->options->toolBarAccelTips = TRUE;
    save = HitTest(t.bar, CPoint(10, 10));
    EXPECT_EQ(save.text, L"Save (Ctrl+S)");
    // The control's own ShortcutText wins over the accelerator table, which still holds Ctrl+S.
    t.bar->GetControls()->GetAt(0)->ShortcutText = L"F12";
    EXPECT_EQ(HitTest(t.bar, CPoint(10, 10)).text, L"Save (F12)");

    // Turning screen tips off silences the bar even though toolBarAccelTips is still on.
    t.host.bars->options->toolBarScreenTips = FALSE;
    EXPECT_EQ(HitTest(t.bar, CPoint(10, 10)).id, -1);
}

TEST(BarToolTips, NoneWhileAPopupIsOpenOrOnMenusUnlessAsked)
{
    TipHost t;
    // The point is over the button with the "Save" tip, so the -1 comes from the tracking mode
    // alone.
    t.bar->m_nTrackingMode = 2;
    EXPECT_EQ(HitTest(t.bar, CPoint(10, 10)).id, -1);
    t.bar->m_nTrackingMode = 0;

    CTKPPopupBar* menu = CTKPPopupBar::CreatePopupBar(t.host.bars);
    CTKPControl* item = menu->GetControls()->Add(TKPCONTROL_BUTTON, 803);
    item->TooltipText = L"Item";
    item->SetRect(CRect(0, 0, 100, 20));
    EXPECT_EQ(HitTest(menu, CPoint(5, 5)).id, -1);
    item->Flags |= 0x40;
    EXPECT_EQ(HitTest(menu, CPoint(5, 5)).id, 803);
    // The flag is cleared again so that the next check shows the collection's option is enough by
    // itself.
    item->Flags &= ~0x40u;
    t.host.bars->options->popupScreenTips = TRUE;
    EXPECT_EQ(HitTest(menu, CPoint(5, 5)).text, L"Item");
    menu->InternalRelease();
}

// The pointer over a point of the window, or false when it cannot be put
// there on this display.
bool PointerOver(CWnd* wnd, CPoint client)
{
    CPoint screen = client;
    wnd->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    // The position is read back because the display may refuse or clip the move; callers skip
    // their test then.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return cursor.x == screen.x && cursor.y == screen.y;
}

// The text of the tip window's only tool.
std::wstring ToolText(CWnd* tip)
{
    wchar_t text[128] = {};
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszText = text;
    // Index 0 asks for the first tool, whose text is copied into the local buffer. A null window
    // or one without tools gives an empty string.
    if (!tip || !tip->SendMessage(TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)))
        return L"";
    return text;
}

// What a person resting the pointer on a control sees: the collection's
// tooltip controller hears the bar's mouse move and registers the control's
// tip, with the control's id and rectangle.
TEST(BarToolTips, TheCollectionsControllerShowsTheTipOfTheControlUnderThePointer)
{
    TipHost t;
    CTKPToolTipController* tips = t.host.bars->GetToolTipContext();
    ASSERT_NE(tips, nullptr);
    ASSERT_EQ(t.bar->GetToolTipContext(), tips);
    const CPoint on(10, 10);
    if (!PointerOver(t.bar, on))
        GTEST_SKIP() << "the pointer cannot be placed here";
    // Sent, not posted, so the bar has handled the move before the checks below run.
    t.bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    ASSERT_NE(tips->GetToolTipWnd(), nullptr);
    EXPECT_EQ(tips->GetLastInfo().uId, 801u);
    EXPECT_EQ(CRect(tips->GetLastInfo().rect), t.bar->GetControls()->GetAt(0)->GetRect());
    EXPECT_EQ(ToolText(tips->GetToolTipWnd()), L"Save");
}

// The pointer resting on a bar's edit field: the field's window hands its
// mouse moves to the bar's controller, which shows the edit control's tip.
TEST(BarToolTips, AnEditFieldOnABarShowsItsControlsTip)
{
    TipHost t;
    auto* edit = new CTKPControlEdit;
    edit->Id = 810;
    edit->TooltipText = L"Find";
    t.bar->GetControls()->AddControl(edit);
    // Starts at 150, clear of the four buttons, which end at 120.
    edit->SetRect(CRect(150, 0, 250, 22));
    CTKPEdit* window = edit->GetEditCtrl();
    ASSERT_TRUE(window && window->GetSafeHwnd());
    CRect inside;
    window->GetClientRect(&inside);
    const CPoint on = inside.CenterPoint();
    if (!PointerOver(window, on))
        GTEST_SKIP() << "the pointer cannot be placed here";
    // The move goes to the field's own window, in that window's client coordinates, and not to the
    // bar.
    window->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    CTKPToolTipController* tips = t.host.bars->GetToolTipContext();
    ASSERT_NE(tips->GetToolTipWnd(), nullptr);
    EXPECT_EQ(tips->GetLastInfo().uId, 810u);
    EXPECT_EQ(ToolText(tips->GetToolTipWnd()), L"Find");
}

TEST(BarToolTips, TheStatusBarsControllerShowsAPanesTip)
{
    // The frame is declared first, so the bar is destroyed before its parent.
    CTestFrame frame;
    CTKPStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    // The layout comes before GetItemRect so that the pane's rectangle is the one for the bar's
    // final size.
    frame.RecalcLayout();
    bar.GetPane(2)->toolTip = L"Num Lock";
    CRect pane;
    bar.GetItemRect(2, &pane);
    if (!PointerOver(&bar, pane.CenterPoint()))
        GTEST_SKIP() << "the pointer cannot be placed here";
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pane.CenterPoint().x, pane.CenterPoint().y));
    ASSERT_NE(bar.toolTips->GetToolTipWnd(), nullptr);
    // The tool carries the pane's indicator id, not its index: pane 2 is the third entry of
    // kIndicators.
    EXPECT_EQ(bar.toolTips->GetLastInfo().uId, static_cast<UINT_PTR>(ID_INDICATOR_NUM));
    EXPECT_EQ(CRect(bar.toolTips->GetLastInfo().rect), pane);
    EXPECT_EQ(ToolText(bar.toolTips->GetToolTipWnd()), L"Num Lock");
}

}  // namespace
