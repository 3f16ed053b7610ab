// The tooltip factory: single-bit types only, one control per pointer, and
// tooltip texts held once per control instead of copied on each request.
#include "officeui/docking/DARATooltipManager.h"

#include "officeui/controls/DARAToolTipCtrl.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

// Exercises the static calls of the tooltip factory against a plain popup window as owner. A tip's
// life runs from MakeTip, which fills the caller's pointer, through SetTipText, which answers a
// text request, to DropTip, which sets the pointer back to null. The installed manager and the
// count of held texts are shared by the whole process, so tests drop their tips, uninstall their
// managers and compare counts with a value read beforehand.
class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.Create(nullptr, L"owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0)); }
    void TearDown() override { owner.DestroyWindow(); }
    CWnd owner;
};

}  // namespace

TEST_F(TooltipTest, OnlySingleBitTypesMakeTips)
{
    const struct {
        UINT type;
        // 0 has no bit set and 0x3 has two; 0x2000 is a single bit but still refused, while
        // 0x1000, the bit below it, is accepted.
        BOOL made;
    } cases[] = {{0, FALSE}, {0x3, FALSE}, {0x2000, FALSE}, {0x1, TRUE}, {0x1000, TRUE}, {0x10, TRUE}};
    for (const auto& c : cases) {
        CToolTipCtrl* tip = nullptr;
        EXPECT_EQ(c.made, CDARATooltipManager::MakeTip(tip, &owner, c.type)) << c.type;
        EXPECT_EQ(c.made != FALSE, tip != nullptr) << c.type;
        // Also runs for the refused types, so DropTip has to accept a null pointer.
        CDARATooltipManager::DropTip(tip);
        EXPECT_EQ(nullptr, tip);
    }
}

TEST_F(TooltipTest, ARefusedTypeKeepsTheOldTipAndASecondMakeReplacesIt)
{
    CToolTipCtrl* tip = nullptr;
    ASSERT_TRUE(CDARATooltipManager::MakeTip(tip, &owner, 0x8));
    CToolTipCtrl* first = tip;
    const HWND firstWindow = first->GetSafeHwnd();
    EXPECT_FALSE(CDARATooltipManager::MakeTip(tip, &owner, 0x3));
    EXPECT_EQ(first, tip);
    ASSERT_TRUE(CDARATooltipManager::MakeTip(tip, &owner, 0x8));
    EXPECT_FALSE(::IsWindow(firstWindow));
    CDARATooltipManager::DropTip(tip);
}

TEST_F(TooltipTest, TextsAreHeldPerControlNotCopiedPerRequest)
{
    CToolTipCtrl* tip = nullptr;
    ASSERT_TRUE(CDARATooltipManager::MakeTip(tip, &owner, 0x10));
    // Read after MakeTip and before the first text, so the 100 requests below must add exactly
    // one.
    const int before = CDARATooltipManager::HeldTextCount();
    TOOLINFOW info = {};
    for (int i = 0; i < 100; ++i)
        CDARATooltipManager::SetTipText(&info, tip, 0x10, L"Close", nullptr);
    EXPECT_STREQ(L"Close", info.lpszText);
    EXPECT_EQ(before + 1, CDARATooltipManager::HeldTextCount());
    CDARATooltipManager::SetTipText(&info, tip, 0x10, L"Auto Hide", L"");
    EXPECT_STREQ(L"Auto Hide", info.lpszText);
    // Compares the pointer and not the text: a refused type must leave the structure as it was.
    LPWSTR untouched = info.lpszText;
    CDARATooltipManager::SetTipText(&info, tip, 0x3, L"refused", nullptr);
    EXPECT_EQ(untouched, info.lpszText);
    CDARATooltipManager::DropTip(tip);
    EXPECT_EQ(before, CDARATooltipManager::HeldTextCount());
}

TEST_F(TooltipTest, AnInstalledManagerKnowsTheOwnersAndShowsTitles)
{
    CDARATooltipManager manager;
    // The index is the number of the type's bit: 4 stands for the type 0x10 used below, since 1 <<
    // 4 is 0x10.
    manager.SetTooltipClass(4, nullptr, TRUE);
    CDARATooltipManager::s_pInstalled = &manager;
    CToolTipCtrl* tip = nullptr;
    ASSERT_TRUE(CDARATooltipManager::MakeTip(tip, &owner, 0x10));
    EXPECT_TRUE(manager.m_lstOwners.Find(owner.GetSafeHwnd()) != nullptr);
    TOOLINFOW info = {};
    CDARATooltipManager::SetTipText(&info, tip, 0x10, L"Title", L"Description");
    EXPECT_STREQ(L"Description", info.lpszText);
    CDARATooltipManager::DropTip(tip);
    EXPECT_TRUE(manager.m_lstOwners.IsEmpty());
    // The manager is a local object, so the static pointer must not outlive this test.
    CDARATooltipManager::s_pInstalled = nullptr;
}

TEST_F(TooltipTest, AManagersLibraryTipsTakeTheirTypesLookAndDescription)
{
    CDARATooltipManager manager;
    manager.SetTooltipClass(2, RUNTIME_CLASS(CDARAToolTipCtrl), FALSE);
    // Set before MakeTip, as the new control gets its look from the entry of its type: index 2 for
    // type 0x4.
    manager.m_params[2].m_bRoundedCorners = TRUE;
    manager.m_params[2].m_nMaxDescrWidth = 321;
    CDARATooltipManager::s_pInstalled = &manager;
    CToolTipCtrl* tip = nullptr;
    const BOOL made = CDARATooltipManager::MakeTip(tip, &owner, 0x4);
    // Uninstalled before the assertion, because a failed ASSERT returns at once and would leave
    // the pointer aimed at a dead local. The calls below therefore run with no manager installed.
    CDARATooltipManager::s_pInstalled = nullptr;
    ASSERT_TRUE(made);
    auto* library = DYNAMIC_DOWNCAST(CDARAToolTipCtrl, tip);
    ASSERT_NE(nullptr, library);
    EXPECT_TRUE(library->GetParams().m_bRoundedCorners);
    EXPECT_EQ(321, library->GetParams().m_nMaxDescrWidth);

    TOOLINFOW info = {};
    CDARATooltipManager::SetTipText(&info, tip, 0x4, L"Label", L"What it does");
    EXPECT_STREQ(L"Label", info.lpszText);
    EXPECT_EQ(CString(L"What it does"), library->GetDescription());
    // A null description must clear the one set before, or the tip would show it under the new
    // label.
    CDARATooltipManager::SetTipText(&info, tip, 0x4, L"Other", nullptr);
    EXPECT_EQ(CString(), library->GetDescription());
    CDARATooltipManager::DropTip(tip);
}
