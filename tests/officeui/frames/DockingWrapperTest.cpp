// The docking wrapper: a plain window or a library bar wrapped into a
// docking pane, filling it, and the wrapper's title kept in the registry.
#include "FrameBars.h"

#include "officeui/frames/DARADockingCBWrapper.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using frametest::FrameBarsTest;
using frametest::SizedBar;

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_wrapperRoot = uitest::ProcessKey(L"Software\\GwTests\\DockingWrapper");

// The trailing backslash makes this a key prefix: a section name appended to it lands below
// g_wrapperRoot, where TearDown deletes the whole tree and where the registry test opens it.
const std::wstring kWrapperProfileKey = g_wrapperRoot + L"\\";
const wchar_t* const kWrapperProfile = kWrapperProfileKey.c_str();

class DockingWrapperTest : public FrameBarsTest {
protected:
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_wrapperRoot.c_str());
        // The first test saves nothing, so the key may not exist here; the delete's result is
        // therefore ignored.
        FrameBarsTest::TearDown();
    }
    CDARADockingCBWrapper* MakeWrapper(UINT id, LPCWSTR title)
    {
        auto* wrapper = new CDARADockingCBWrapper;
        // The bars list takes ownership before Create runs, so a wrapper whose creation fails is
        // still freed.
        bars.emplace_back(wrapper);
        // EXPECT is used because an ASSERT can't return from a function with a result; the caller
        // gets the wrapper even after a failure.
        EXPECT_TRUE(wrapper->Create(title, frame, CRect(0, 0, 160, 220), TRUE, id, WS_CHILD | CBRS_LEFT, 0x20,
                                    DARA_CBRS_FULL));
        return wrapper;
    }
};

}  // namespace

TEST_F(DockingWrapperTest, WrappedWindowTakesTheWholePaneAndItsSettings)
{
    CDARADockingCBWrapper* wrapper = MakeWrapper(0x7201, L"Tree");
    auto* plain = new CWnd;
    bars.emplace_back(plain);
    ASSERT_TRUE(plain->Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 0x7202));
    // The window was created as a child of the frame at 10 x 10, so both its new parent and its
    // later size must come from the wrapper.
    ASSERT_TRUE(wrapper->SetWrappedWnd(plain));
    EXPECT_EQ(wrapper, plain->GetParent());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_ANY), wrapper->GetEnabledAlignment());

    wrapper->SetWindowPos(nullptr, 0, 0, 180, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client, inner;
    wrapper->GetClientRect(&client);
    plain->GetWindowRect(&inner);
    wrapper->ScreenToClient(&inner);
    // The inner window's screen rectangle has been mapped to the wrapper's client area, so
    // equality proves position as well as size.
    EXPECT_EQ(client, inner);

    // A library bar lends its docking sides and recent visibility.
    CDARADockingCBWrapper* second = MakeWrapper(0x7203, L"Bar");
    SizedBar* bar = MakeBar(0x7204, CSize(100, 26));
    bar->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    ASSERT_TRUE(second->SetWrappedWnd(bar));
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM), second->GetEnabledAlignment());
    EXPECT_EQ(bar->GetRecentVisibleState(), second->GetRecentVisibleState());
    EXPECT_FALSE(second->SetWrappedWnd(nullptr));
}

TEST_F(DockingWrapperTest, TitleComesBackFromTheRegistry)
{
    CDARADockingCBWrapper* wrapper = MakeWrapper(0x7211, L"Folders");
    ASSERT_TRUE(wrapper->SaveState(kWrapperProfile));
    HKEY key = nullptr;
    // The section name ends in the wrapper's control id in decimal: 0x7211 is 29201.
    EXPECT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER,
                                             (g_wrapperRoot + L"\\DARADockingCBWrapper-29201").c_str(), 0,
                                             KEY_READ, &key));
    if (key)
        ::RegCloseKey(key);

    // A different title is set first, so that finding "Folders" again can only be the work of
    // LoadState.
    wrapper->SetWindowText(L"renamed");
    EXPECT_TRUE(wrapper->LoadState(kWrapperProfile));
    CString title;
    wrapper->GetWindowText(title);
    EXPECT_EQ(CString(L"Folders"), title);

    // Never saved under another index: nothing changes.
    wrapper->SetWindowText(L"renamed");
    EXPECT_FALSE(wrapper->LoadState(kWrapperProfile, 5));
    wrapper->GetWindowText(title);
    EXPECT_EQ(CString(L"renamed"), title);
}
