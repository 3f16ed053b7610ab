// A toolbar created in the command sink while the bars are customized, with
// a helper that adds buttons showing what a case needs.
#pragma once

#include "ColorFixture.h"

#include "officeui/toolbars/DARAToolBar.h"

namespace colortest {

class CustomizingBarTest : public ColorBarTest {
protected:
    void SetUp() override
    {
        ColorBarTest::SetUp();
        ASSERT_TRUE(bar.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9301));
        bar.SetOwner(&sink);
        CDARAToolBar::s_bCustomizeMode = TRUE;
    }
    void TearDown() override
    {
        CDARAToolBar::s_bCustomizeMode = FALSE;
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
    CDARAToolBar bar;
};

}  // namespace colortest
