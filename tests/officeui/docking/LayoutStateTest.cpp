// The saved layout: its bytes, a round trip through the registry, and
// damaged or foreign values that must leave the current layout alone.
#include "DockingFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const wchar_t kProfile[] = L"Software\\gwmigrate-tests\\dockstate\\";
const wchar_t kKey[] = L"Software\\gwmigrate-tests\\dockstate\\DARADockManager-0";

class LayoutStateTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\gwmigrate-tests\\dockstate");
    }
    void TearDown() override
    {
        docktest::DockingFrameTest::TearDown();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\gwmigrate-tests\\dockstate");
    }
    std::vector<BYTE> SavedValue()
    {
        std::vector<BYTE> data(4096);
        DWORD size = static_cast<DWORD>(data.size());
        if (::RegGetValueW(HKEY_CURRENT_USER, kKey, L"DockingCBAndSliders", RRF_RT_REG_BINARY, nullptr, data.data(),
                           &size) != ERROR_SUCCESS)
            return {};
        data.resize(size);
        return data;
    }
    void WriteValue(const std::vector<BYTE>& data)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                   &key, nullptr));
        ::RegSetValueExW(key, L"DockingCBAndSliders", 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
        ::RegCloseKey(key);
    }
};

std::vector<BYTE> Ints(std::initializer_list<long long> values)
{
    std::vector<BYTE> bytes;
    for (long long v : values) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(u >> (8 * i)));
    }
    return bytes;
}

}  // namespace

TEST_F(LayoutStateTest, AnEmptyLayoutIsFiveZeros)
{
    ASSERT_TRUE(Manager()->SaveLayout(kProfile, 0));
    EXPECT_EQ(Ints({0, 0, 0, 0, 0}), SavedValue());
}

TEST_F(LayoutStateTest, AGroupIsItsSliderThenItsPanes)
{
    CDARADockingControlBar* pane = MakePane(601, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_TRUE(Manager()->SaveLayout(kProfile, 0));
    const std::vector<BYTE> expected = Ints({
        0,                        // tabbed bars
        2,                        // entries
        0,                        // a slider:
        CBRS_ALIGN_LEFT, 1,       //   its side and visibility
        -1, -1,                   //   id and resize step
        150, 0, 154, 400,         //   rectangle
        1,                        //   visible
        WS_VISIBLE | 0x2, 4, 1,   //   style, thickness, default slider
        0, 0,                     //   drag offsets
        150, 1, 601, 100,         //   group thickness, one pane with its share
        1, 601,                   // the pane
        0,                        // floating frames
        0,                        // auto-hidden panes
        0,                        // hidden bars
    });
    EXPECT_EQ(expected, SavedValue());
}

TEST_F(LayoutStateTest, ALayoutComesBackAsSaved)
{
    CDARADockingControlBar* left = MakePane(601, CSize(150, 120));
    CDARADockingControlBar* below = MakePane(602, CSize(150, 120));
    CDARADockingControlBar* right = MakePane(603, CSize(110, 120));
    CDARADockingControlBar* floating = MakePane(604, CSize(130, 90));
    Manager()->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(below->DockToWindow(left, CBRS_ALIGN_BOTTOM));
    Manager()->DockControlBar(right, AFX_IDW_DOCKBAR_RIGHT);
    Manager()->DockControlBar(floating, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(floating->FloatControlBar(CRect(Screen(250, 150), CSize(140, 100)), DM_UNKNOWN, true));
    frame->RecalcLayout();
    const CRect leftRect = InFrame(left), belowRect = InFrame(below), rightRect = InFrame(right);
    CRect floatRect;
    floating->GetParentMiniFrame()->GetWindowRect(&floatRect);
    ASSERT_TRUE(Manager()->SaveLayout(kProfile, 0));

    // Move everything elsewhere.
    Manager()->DockControlBar(left, AFX_IDW_DOCKBAR_BOTTOM);
    Manager()->DockControlBar(below, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(right->FloatControlBar(CRect(Screen(100, 100), CSize(100, 100)), DM_UNKNOWN, true));
    floating->GetParentMiniFrame()->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    frame->RecalcLayout();
    ASSERT_NE(leftRect, InFrame(left));

    ASSERT_TRUE(Manager()->LoadLayout(kProfile, 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    EXPECT_EQ(leftRect, InFrame(left));
    EXPECT_EQ(belowRect, InFrame(below));
    EXPECT_EQ(rightRect, InFrame(right));
    ASSERT_NE(nullptr, floating->GetParentMiniFrame());
    CRect restored;
    floating->GetParentMiniFrame()->GetWindowRect(&restored);
    EXPECT_EQ(floatRect, restored);
    EXPECT_EQ(Manager()->GetInnerRect(), CRect(leftRect.right + 4, 0, rightRect.left - 4, 400));
}

TEST_F(LayoutStateTest, DamagedValuesLeaveTheLayoutAsItIs)
{
    CDARADockingControlBar* pane = MakePane(601, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_TRUE(Manager()->SaveLayout(kProfile, 0));
    const std::vector<BYTE> good = SavedValue();
    ASSERT_EQ(26u * 4, good.size());
    // Dock it elsewhere: the layout a failed load must keep.
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    const CRect kept = InFrame(pane);

    // The value with ints at the given indices replaced.
    auto patched = [&](std::initializer_list<std::pair<size_t, long long>> changes) {
        std::vector<BYTE> data = good;
        for (const auto& change : changes) {
            const std::vector<BYTE> v = Ints({change.second});
            std::copy(v.begin(), v.end(), data.begin() + change.first * 4);
        }
        return data;
    };
    std::vector<BYTE> longer = good;
    longer.push_back(0);
    const struct {
        const char* name;
        std::vector<BYTE> value;
    } cases[] = {
        {"cut short", std::vector<BYTE>(good.begin(), good.begin() + 40)},
        {"empty", {}},
        {"entry count out of bounds", patched({{1, 0x7FFFFFFF}})},
        {"negative count", patched({{1, -3}})},
        {"tabbed bars it cannot have", patched({{0, 1}})},
        {"not a side", patched({{3, 0x3000}})},
        {"pane count out of bounds", patched({{18, 100000}})},
        {"a pane the frame does not have", patched({{19, 999}, {22, 999}})},
        {"pane entry not in its group", patched({{22, 602}})},
        {"unknown entry kind", patched({{21, 7}})},
        {"share out of bounds", patched({{20, 0}})},
        {"bytes after the end", longer},
    };
    for (const auto& c : cases) {
        WriteValue(c.value);
        EXPECT_FALSE(Manager()->LoadLayout(kProfile, 0)) << c.name;
        EXPECT_FALSE(Manager()->HasLoadedLayout()) << c.name;
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
        EXPECT_EQ(kept, InFrame(pane)) << c.name;
    }
    // The untouched value still loads.
    WriteValue(good);
    EXPECT_TRUE(Manager()->LoadLayout(kProfile, 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    EXPECT_EQ(CRect(0, 0, 150, 400), InFrame(pane));
}

TEST_F(LayoutStateTest, AMissingValueLoadsNothing)
{
    EXPECT_FALSE(Manager()->LoadLayout(kProfile, 3));
    EXPECT_FALSE(Manager()->HasLoadedLayout());
}
