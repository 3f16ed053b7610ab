// What the tests of menus on a library frame share: the frame, shown, and
// popups that open at once; open popups go with the frame.
#pragma once

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

namespace menuframetest {

class MenuFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAnimation = CDARAPopupMenu::GetAnimationType();
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
        frame = new CDARAFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, L"menus", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 640, 440)));
        frame->ShowWindow(SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        if (CWnd* popup = CDARAFrameImpl::GetActivePopupMenu())
            popup->DestroyWindow();
        uitest::PumpPending();
        if (frame->GetSafeHwnd())
            frame->DestroyWindow();
        CDARAPopupMenu::SetAnimationType(savedAnimation);
    }

    CDARAFrameWnd* frame = nullptr;
    int savedAnimation = 0;
};

}  // namespace menuframetest
