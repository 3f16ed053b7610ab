// A toolbar created in the command sink while the bars are customized, with
// a helper that adds buttons showing what a case needs.
#pragma once

#include "ColorFixture.h"

#include "officeui/toolbars/DARAToolBar.h"

#include "UiHarness.h"

namespace colortest {

class CustomizingBarTest : public ColorBarTest {
protected:
    void SetUp() override
    {
        ColorBarTest::SetUp();
        ASSERT_TRUE(bar.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9301));
        bar.SetOwner(&sink);
        CDARAToolBar::s_bCustomizing = TRUE;
    }
    void TearDown() override
    {
        CDARAToolBar::s_bCustomizing = FALSE;
        bar.DestroyWindow();
        ColorBarTest::TearDown();
    }
    // Image 0 and no text unless given.
    CDARAToolbarButton* Add(UINT id, int image = 0, BOOL text = FALSE, BOOL showImage = TRUE)
    {
        const int at = bar.InsertButton(CDARAToolbarButton(id, image, L"Label"));
        CDARAToolbarButton* button = bar.GetButton(at);
        button->m_bText = text;
        button->m_bImage = showImage;
        return button;
    }
    void Layout()
    {
        bar.MoveWindow(CRect(0, 0, 360, 60));
        bar.AdjustLayout();
    }
    // Selects the button at the index and chooses the menu item, as the
    // customization menu sends it (to the fixture's bar unless given).
    void Choose(int index, UINT command, CDARAToolBar* target = nullptr)
    {
        CDARAToolBar& to = target ? *target : bar;
        if (index >= 0) {
            ASSERT_TRUE(to.SetHotButton(to.GetButton(index)));
        }
        to.PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
        uitest::PumpPending();
    }
    CDARAToolBar bar;
};

}  // namespace colortest
