// The library's global data exist before the program's own code runs: its
// optional system libraries are bound when main starts.
#include "officeui/foundation/DARAGlobals.h"

#include <gtest/gtest.h>

TEST(LibraryStartup, GlobalDataAreBuiltBeforeTheProgramStarts)
{
    // Nothing in this program has asked for the global data yet; only their
    // constructor loads dwmapi.
    EXPECT_NE(nullptr, ::GetModuleHandleW(L"dwmapi.dll"));
    const CRect& area = DARAGlobals().m_rectWorkArea;
    EXPECT_GT(area.Width(), 0);
    EXPECT_GT(area.Height(), 0);
}
