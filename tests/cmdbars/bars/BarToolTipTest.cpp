// The tips of bar controls: which control gets one and with what text.
#include "FixedBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Tip {
    INT_PTR id;
    std::wstring text;
};

Tip HitTest(CTKPCommandBar* bar, CPoint point)
{
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    Tip tip{bar->OnToolHitTest(point, &info), info.lpszText ? info.lpszText : L""};
    std::free(info.lpszText);
    return tip;
}

struct TipHost {
    TipHost()
    {
        bar = host.bars->AddToolBar(L"Standard", TKPBAR_TOP);
        const struct {
            int id;
            const wchar_t* tip;
        } buttons[] = {{801, L"Save"}, {0, L"Nothing"}, {802, L""}};
        for (const auto& b : buttons) {
            auto* button = new CTKPControlButton;
            button->Id = b.id;
            button->TooltipText = b.tip;
            bar->GetControls()->AddControl(button);
            const int i = button->m_nIndex;
            button->SetRect(CRect(i * 30, 0, i * 30 + 30, 20));
        }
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
    EXPECT_EQ(HitTest(t.bar, CPoint(200, 10)).id, -1);  // no control

    t.host.bars->options->toolBarAccelTips = TRUE;
    save = HitTest(t.bar, CPoint(10, 10));
    EXPECT_EQ(save.text, L"Save (Ctrl+S)");
    t.bar->GetControls()->GetAt(0)->ShortcutText = L"F12";
    EXPECT_EQ(HitTest(t.bar, CPoint(10, 10)).text, L"Save (F12)");

    t.host.bars->options->toolBarScreenTips = FALSE;
    EXPECT_EQ(HitTest(t.bar, CPoint(10, 10)).id, -1);
}

TEST(BarToolTips, NoneWhileAPopupIsOpenOrOnMenusUnlessAsked)
{
    TipHost t;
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
    item->Flags &= ~0x40u;
    t.host.bars->options->popupScreenTips = TRUE;
    EXPECT_EQ(HitTest(menu, CPoint(5, 5)).text, L"Item");
    menu->InternalRelease();
}

}  // namespace
