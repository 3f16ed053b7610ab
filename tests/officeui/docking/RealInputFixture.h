// A docking frame driven by the real mouse (SendInput under Xvfb), as a
// person drags: skipped where there is no display to send input to.
#pragma once

#include "DockingFixture.h"

#include "UiHarness.h"

#include "officeui/docking/DARADragFrameImpl.h"

#include <gtest/gtest.h>

namespace docktest {

class RealInputFrameTest : public DockingFrameTest {
protected:
    void SetUp() override
    {
        if (!uitest::RealInputAvailable())
            GTEST_SKIP() << "no display: real input needs Xvfb";
        DockingFrameTest::SetUp();
        // The real cursor, not the one other docking tests move themselves.
        CDARADragFrameImpl::s_pfnGetCursorPos = ::GetCursorPos;
    }
};

}  // namespace docktest
