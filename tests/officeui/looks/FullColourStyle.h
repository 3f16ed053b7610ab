// A fixture for tests of the 2007 look on a full-colour display: no style
// chosen before or after, system colours reloaded after.
#pragma once

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "Look2007WithStyle.h"

#include <gtest/gtest.h>

struct FullColourStyle : ::testing::Test {
    void SetUp() override
    {
        CDARAVisualManager2007::CleanUpResources();
        CDARAGlobals& g = DARAGlobals();
        g.UpdateSysColors();
        g.m_nBitsPerPixel = 32;
        g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
    }
    void TearDown() override
    {
        CDARAVisualManager2007::CleanUpResources();
        DARAGlobals().UpdateSysColors();
    }
};
