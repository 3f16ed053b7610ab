// The saved layout: its bytes, a round trip through the registry, and
// damaged or foreign values that must leave the current layout alone.
#include "ArchiveBytes.h"
#include "DockingFixture.h"

#include "officeui/docking/DARAAutoHideBarRecord.h"
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/frames/DARABaseTabWnd.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_layoutRoot = uitest::ProcessKey(L"Software\\gwmigrate-tests\\dockstate");

const std::wstring kLayoutProfileKey = g_layoutRoot + L"\\";
const wchar_t* const kLayoutProfile = kLayoutProfileKey.c_str();
const std::wstring kLayoutKeyKey = g_layoutRoot + L"\\DARADockManager-0";
const wchar_t* const kLayoutKey = kLayoutKeyKey.c_str();

class LayoutStateTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_layoutRoot.c_str());
    }
    void TearDown() override
    {
        docktest::DockingFrameTest::TearDown();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_layoutRoot.c_str());
    }
    std::vector<BYTE> SavedValue() { return docktest::ReadSavedLayout(kLayoutKey); }
    // Loads the saved layout and applies it; FALSE when it was refused.
    BOOL LoadSaved()
    {
        const BOOL loaded = Manager()->LoadLayout(kLayoutProfile, 0);
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
        return loaded;
    }
    void WriteValue(const std::vector<BYTE>& data) { ASSERT_TRUE(docktest::WriteSavedLayout(kLayoutKey, data)); }
    // Writes the value and loads it: it must be refused, leaving nothing
    // to apply, and the layout is applied and laid out all the same.
    void ExpectRefused(const std::vector<BYTE>& value, const char* name)
    {
        WriteValue(value);
        EXPECT_FALSE(Manager()->LoadLayout(kLayoutProfile, 0)) << name;
        EXPECT_FALSE(Manager()->HasLoadedLayout()) << name;
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
    }
    struct Damaged {
        const char* name;
        std::vector<BYTE> value;
    };
    // Each damaged value is refused with the pane kept where it is; the
    // undamaged one then loads and puts the pane at the expected place.
    void ExpectRefusedThenLoaded(const std::vector<Damaged>& cases, const std::vector<BYTE>& good, CWnd* pane,
                                 const CRect& expected)
    {
        const CRect kept = InFrame(pane);
        for (const Damaged& c : cases) {
            ExpectRefused(c.value, c.name);
            EXPECT_EQ(kept, InFrame(pane)) << c.name;
        }
        WriteValue(good);
        EXPECT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
        EXPECT_EQ(expected, InFrame(pane));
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

// The value with the ints at the given indices replaced.
std::vector<BYTE> Patched(const std::vector<BYTE>& value, std::initializer_list<std::pair<size_t, long long>> changes)
{
    std::vector<BYTE> data = value;
    for (const auto& change : changes) {
        const std::vector<BYTE> v = Ints({change.second});
        std::copy(v.begin(), v.end(), data.begin() + change.first * 4);
    }
    return data;
}

// One pane docked alone at the left, 150 pixels wide, as saved today.
std::vector<BYTE> OnePaneOnTheLeft()
{
    return Ints({
        0,                       // tabbed bars
        2,                       // entries
        0,                       // a slider:
        CBRS_ALIGN_LEFT, 1,      //   its side and visibility
        -1, -1,                  //   id and resize step
        150, 0, 154, 400,        //   rectangle
        1,                       //   visible
        WS_VISIBLE | 0x2, 4, 1,  //   style, thickness, default slider
        0, 0,                    //   drag offsets
        601, 0,                  //   its group: the root's panes,
        0,                       //   no slider between them,
        0, 0,                    //   no sub-trees;
        1, 601,                  //   the group's one pane
        1, 601,                  // the pane
        0,                       // floating frames
        0,                       // auto-hidden panes
        0,                       // hidden bars
    });
}

// The same layout as the builds before this form saved it: the group's
// thickness, its panes with their shares and a tree with extents.
std::vector<BYTE> OnePaneOnTheLeftEarlierForm()
{
    return Ints({
        0, 2, 0, CBRS_ALIGN_LEFT, 1, -1, -1, 150, 0, 154, 400, 1, WS_VISIBLE | 0x2, 4, 1, 0, 0,
        150, 1, 601, 100,  // group thickness, one pane with its share
        0, 0, 0,           // its tree: a root holding
        1, 601, 0,         // the pane in its first part only
        1, 601, 0, 0, 0,
    });
}

}  // namespace

namespace {

std::vector<BYTE> Cat(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> bytes;
    for (const std::vector<BYTE>& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// An archived object's class, met for the first time: the new-class tag,
// the schema and the class name.
std::vector<BYTE> NewClass(const char* name, WORD schema = 2)
{
    const WORD length = static_cast<WORD>(std::strlen(name));
    std::vector<BYTE> bytes = {0xFF, 0xFF, static_cast<BYTE>(schema), static_cast<BYTE>(schema >> 8),
                               static_cast<BYTE>(length), static_cast<BYTE>(length >> 8)};
    bytes.insert(bytes.end(), name, name + length);
    return bytes;
}

// A short wide string as an archive keeps it.
std::vector<BYTE> Text(const wchar_t* text)
{
    const size_t length = std::wcslen(text);
    std::vector<BYTE> bytes = {0xFF, 0xFE, 0xFF, static_cast<BYTE>(length)};
    for (size_t i = 0; i < length; ++i) {
        bytes.push_back(static_cast<BYTE>(text[i]));
        bytes.push_back(static_cast<BYTE>(text[i] >> 8));
    }
    return bytes;
}

std::vector<BYTE> RectBytes(const CRect& rect)
{
    return Ints({rect.left, rect.top, rect.right, rect.bottom});
}

// Where a byte string first occurs in the value, or npos.
// Where two values part, in words, for a failure's message.
std::string FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    std::ostringstream out;
    out << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << at << ":";
    for (const std::vector<BYTE>* value : {&a, &b}) {
        out << "\n ";
        for (size_t i = at - std::min<size_t>(at, 16); i < std::min(value->size(), at + 32); ++i)
            out << " " << static_cast<int>((*value)[i]);
    }
    return out.str();
}

size_t Find(const std::vector<BYTE>& value, const std::vector<BYTE>& what)
{
    auto at = std::search(value.begin(), value.end(), what.begin(), what.end());
    return at == value.end() ? std::string::npos : static_cast<size_t>(at - value.begin());
}

}  // namespace

TEST_F(LayoutStateTest, AnEmptyLayoutIsFiveZeros)
{
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    EXPECT_EQ(Ints({0, 0, 0, 0, 0}), SavedValue());
}

TEST_F(LayoutStateTest, AGroupIsItsSliderThenItsPanes)
{
    CDARADockingControlBar* pane = MakePane(601, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    EXPECT_EQ(OnePaneOnTheLeft(), SavedValue());
}

TEST_F(LayoutStateTest, AGroupOfPanesSideBySideKeepsItsTree)
{
    CDARADockingControlBar* first = MakePane(601, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(602, CSize(100, 100));
    CDARADockingControlBar* third = MakePane(603, CSize(60, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(third->DockToWindow(second, CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    const std::vector<BYTE> saved = SavedValue();
    // The group's archive follows the slider's 17 ints: a root whose first
    // part is a sub-tree, whose first part is the first pane and whose
    // second part is a sub-tree of the other two.
    const std::vector<BYTE> root = Ints({0, 0, 0, 1, 601, 0});
    const size_t at = 4 * 17;
    ASSERT_GE(saved.size(), at + root.size());
    EXPECT_EQ(root, std::vector<BYTE>(saved.begin() + at, saved.begin() + at + root.size()));
    // The panes of the group close its archive, in docking order; three
    // pane entries (two ints each) and three empty counts follow.
    const std::vector<BYTE> panes = Ints({3, 601, 602, 603});
    const size_t after = 4 * (3 * 2 + 3);
    ASSERT_GE(saved.size(), after + panes.size());
    EXPECT_EQ(panes, std::vector<BYTE>(saved.end() - after - panes.size(), saved.end() - after));

    // Taken apart and loaded, the group comes back as it was.
    const CRect rects[] = {InFrame(first), InFrame(second), InFrame(third)};
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    Manager()->DockControlBar(third, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    ASSERT_TRUE(LoadSaved());
    EXPECT_EQ(rects[0], InFrame(first));
    EXPECT_EQ(rects[1], InFrame(second));
    EXPECT_EQ(rects[2], InFrame(third));
    EXPECT_EQ(first->GetDefaultSlider(), third->GetDefaultSlider());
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
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));

    // Move everything elsewhere.
    Manager()->DockControlBar(left, AFX_IDW_DOCKBAR_BOTTOM);
    Manager()->DockControlBar(below, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(right->FloatControlBar(CRect(Screen(100, 100), CSize(100, 100)), DM_UNKNOWN, true));
    floating->GetParentMiniFrame()->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    frame->RecalcLayout();
    ASSERT_NE(leftRect, InFrame(left));

    ASSERT_TRUE(LoadSaved());
    EXPECT_EQ(leftRect, InFrame(left));
    EXPECT_EQ(belowRect, InFrame(below));
    EXPECT_EQ(rightRect, InFrame(right));
    ASSERT_NE(nullptr, floating->GetParentMiniFrame());
    CRect restored;
    floating->GetParentMiniFrame()->GetWindowRect(&restored);
    EXPECT_EQ(floatRect, restored);
    EXPECT_EQ(Manager()->GetInnerRect(), CRect(leftRect.right + 4, 0, rightRect.left - 4, 400));
}

TEST_F(LayoutStateTest, AGroupALoadLeavesWithNothingToHoldGoes)
{
    CDARADockingControlBar* left = MakePane(601, CSize(150, 120));
    Manager()->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));

    // A side's group with no pane, and one whose pane left but keeps its
    // place there.
    CDARASlider* empty = left->CreateDefaultSlider(CBRS_ALIGN_RIGHT, frame);
    ASSERT_NE(nullptr, empty);
    Manager()->AddControlBar(empty, TRUE);
    CDARADockingControlBar* away = MakePane(602, CSize(110, 120));
    Manager()->DockControlBar(away, AFX_IDW_DOCKBAR_BOTTOM);
    CDARASlider* kept = away->GetDefaultSlider();
    ASSERT_NE(nullptr, kept);
    kept->RecordBarPlace(away, away);
    away->m_recentDockInfo.m_hRecentDefaultSlider = kept->GetSafeHwnd();
    away->UndockControlBar(FALSE);
    ASSERT_TRUE(kept->GetContainerManager()->IsEmpty());
    const HWND emptyWnd = empty->GetSafeHwnd(), keptWnd = kept->GetSafeHwnd();

    ASSERT_TRUE(LoadSaved());
    EXPECT_FALSE(::IsWindow(emptyWnd));
    EXPECT_EQ(nullptr, Manager()->GetBarList().Find(empty));
    EXPECT_TRUE(::IsWindow(keptWnd));
    EXPECT_NE(nullptr, Manager()->GetBarList().Find(kept));
}

TEST_F(LayoutStateTest, ABarOutsideTheRowsGetsItsSavedVisibilityAndPlaceBack)
{
    const UINT indicators[] = {0, 7001};
    auto* status = new CDARAStatusBar;
    bars.emplace_back(status);
    ASSERT_TRUE(status->Create(frame));
    ASSERT_TRUE(status->SetIndicators(indicators, 2));
    ASSERT_TRUE(Manager()->AddControlBar(status));
    // A bar of no side that cannot float: the layout pass leaves it where it is.
    auto* fixed = new docktest::SizedBar(CSize(90, 24));
    bars.emplace_back(fixed);
    ASSERT_TRUE(fixed->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 90, 24), frame, 0x7310, 0));
    ASSERT_TRUE(Manager()->AddControlBar(fixed));
    ASSERT_FALSE(status->CanFloat());
    ASSERT_FALSE(fixed->CanFloat());
    const struct {
        const char* name;
        BOOL visible;
    } cases[] = {{"saved hidden", FALSE}, {"saved shown", TRUE}};
    for (const auto& c : cases) {
        status->ShowControlBar(c.visible, FALSE, FALSE);
        fixed->SetWindowPos(nullptr, 200, 150, 90, 24, SWP_NOZORDER | SWP_NOACTIVATE);
        fixed->ShowControlBar(c.visible, FALSE, FALSE);
        frame->RecalcLayout();
        const CRect statusRect = InFrame(status);
        ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0)) << c.name;

        status->ShowControlBar(!c.visible, FALSE, FALSE);
        fixed->SetWindowPos(nullptr, 20, 30, 90, 24, SWP_NOZORDER | SWP_NOACTIVATE);
        fixed->ShowControlBar(!c.visible, FALSE, FALSE);
        frame->RecalcLayout();

        ASSERT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0)) << c.name;
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
        EXPECT_EQ(c.visible, status->IsWindowVisible()) << c.name;
        EXPECT_EQ(c.visible, fixed->IsWindowVisible()) << c.name;
        EXPECT_EQ(CRect(200, 150, 290, 174), InFrame(fixed)) << c.name;
        if (c.visible) {
            EXPECT_EQ(statusRect, InFrame(status)) << c.name;
        }
    }
}

TEST_F(LayoutStateTest, DamagedValuesLeaveTheLayoutAsItIs)
{
    CDARADockingControlBar* pane = MakePane(601, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    const std::vector<BYTE> good = SavedValue();
    ASSERT_EQ(OnePaneOnTheLeft(), good);
    // Dock it elsewhere: the layout a failed load must keep.
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();

    auto patched = [&](std::initializer_list<std::pair<size_t, long long>> changes) { return Patched(good, changes); };
    std::vector<BYTE> longer = good;
    longer.push_back(0);
    const std::vector<Damaged> cases = {
        {"cut short", std::vector<BYTE>(good.begin(), good.begin() + 60)},
        {"cut in the group's pane list", std::vector<BYTE>(good.begin(), good.begin() + 4 * 23)},
        {"empty", {}},
        {"entry count out of bounds", patched({{1, 0x7FFFFFFF}})},
        {"tabbed bars it cannot have", patched({{0, 1}})},
        {"not a side", patched({{3, 0x3000}})},
        {"not a default slider", patched({{14, 0}})},
        {"slider thickness out of bounds", patched({{13, 500}})},
        {"a pane the frame does not have", patched({{17, 999}, {23, 999}, {25, 999}})},
        {"pane list naming another pane than the tree", patched({{23, 602}})},
        {"pane list longer than the tree", patched({{22, 2}})},
        {"pane list count out of bounds", patched({{22, 100000}})},
        {"a tab group without an id in the pane list", patched({{23, -1}})},
        {"a pane without an id in the tree", patched({{17, -1}})},
        {"two parts and no slider between them", patched({{18, 601}})},
        {"sub-tree flag out of bounds", patched({{20, 2}})},
        {"pane entry not in its group", patched({{25, 602}})},
        {"unknown entry kind", patched({{24, 7}})},
        {"bytes after the end", longer},
    };
    // The untouched value still loads.
    ExpectRefusedThenLoaded(cases, good, pane, CRect(0, 0, 150, 400));
}

TEST_F(LayoutStateTest, AValueInTheEarlierFormStillLoadsOrIsRefusedWhole)
{
    CDARADockingControlBar* pane = MakePane(601, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();

    const std::vector<BYTE> good = OnePaneOnTheLeftEarlierForm();
    auto patched = [&](std::initializer_list<std::pair<size_t, long long>> changes) { return Patched(good, changes); };
    std::vector<BYTE> longer = good;
    longer.push_back(0);
    const std::vector<Damaged> cases = {
        {"cut short", std::vector<BYTE>(good.begin(), good.begin() + 40)},
        {"negative count", patched({{1, -3}})},
        {"not a side", patched({{3, 0x3000}})},
        {"pane count out of bounds", patched({{18, 100000}})},
        {"a pane the frame does not have", patched({{19, 999}, {25, 999}, {28, 999}})},
        {"pane entry not in its group", patched({{28, 602}})},
        {"unknown entry kind", patched({{27, 7}})},
        {"share out of bounds", patched({{20, 0}})},
        {"tree naming a pane not in its group", patched({{25, 602}})},
        {"tree with two parts and no direction", patched({{26, 1}, {27, 601}})},
        {"tree part of unknown kind", patched({{24, 5}})},
        {"tree orientation out of bounds", patched({{21, 9}})},
        {"tree direction without two parts", patched({{21, 1}})},
        {"tree extent out of bounds", patched({{22, -5}})},
        {"bytes after the end", longer},
    };
    // Whole, it puts the pane back at the left with its saved thickness.
    ExpectRefusedThenLoaded(cases, good, pane, CRect(0, 0, 150, 400));
    EXPECT_EQ(CBRS_ALIGN_LEFT, pane->GetCurrentAlignment());
}

TEST_F(LayoutStateTest, AHandMadeValueDocksItsGroupAsItsTreeSays)
{
    CDARADockingControlBar* top = MakePane(601, CSize(150, 120));
    CDARADockingControlBar* below = MakePane(602, CSize(150, 120));
    Manager()->DockControlBar(top, AFX_IDW_DOCKBAR_BOTTOM);
    Manager()->DockControlBar(below, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    // Two panes stacked in one group on the right side; no pane has a
    // saved place of its own, so the group keeps the sizes it makes.
    WriteValue(Ints({
        0,                                       // tabbed bars
        3,                                       // entries
        0, CBRS_ALIGN_RIGHT, 1, -1, -1,          // the group's slider
        300, 0, 304, 400, 1, WS_VISIBLE | 0x2, 4, 1, 0, 0,
        601, 602,                                // the root's two panes
        9,                                       // split by slider 9:
        0, 1, 9, -1, 0, 200, 150, 204, 1,        //   its fields,
        WS_VISIBLE | 0x1, 4, 0, 0, 0,            //   stacked
        0, 0,                                    // no sub-trees
        2, 601, 602,                             // the group's panes
        1, 601, 1, 602,                          // the panes
        0, 0, 0,                                 // no frames, pinned or hidden panes
    }));
    ASSERT_TRUE(LoadSaved());
    for (CDARADockingControlBar* pane : {top, below})
        EXPECT_EQ(CBRS_ALIGN_RIGHT, pane->GetCurrentAlignment());
    ASSERT_NE(nullptr, top->GetDefaultSlider());
    EXPECT_EQ(top->GetDefaultSlider(), below->GetDefaultSlider());
    const CRect topRect = InFrame(top), belowRect = InFrame(below);
    EXPECT_EQ(topRect.left, belowRect.left);
    EXPECT_EQ(topRect.right, belowRect.right);
    EXPECT_LT(topRect.bottom, belowRect.top);
    EXPECT_EQ(0, topRect.top);
    EXPECT_EQ(400, belowRect.bottom);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(client.right, topRect.right);
}

TEST_F(LayoutStateTest, AMissingValueLoadsNothing)
{
    EXPECT_FALSE(Manager()->LoadLayout(kLayoutProfile, 3));
    EXPECT_FALSE(Manager()->HasLoadedLayout());
}

namespace {

CRect InGroup(CWnd* wnd)
{
    CRect rect;
    CDARABarContainer::WindowRectInParent(wnd, rect);
    return rect;
}

using GroupLayoutStateTest = docktest::WithFloatingGroup<LayoutStateTest>;

}  // namespace

namespace {

// The floating group of the fixture as the builds before the documented
// form saved it: its frame's fields and its panes after the five sections.
std::vector<BYTE> FloatingGroupAsFields(const CRect& frameRect)
{
    return Ints({
        0, 0, 0, 0, 0,                                                   // nothing docked, no single frames
        1,                                                               // one floating group:
        frameRect.left, frameRect.top, frameRect.right, frameRect.bottom,  //   its frame
        1, 0,                                                            //   shown, not pinned
        2, 601, 1, 602, 1,                                               //   its panes, both shown
        0, 0, 0,                                                         //   its tree: a root holding
        2,                                                               //   a node
        2, 196, 100,                                                     //   side by side, their widths
        1, 601, 1, 602,                                                  //   the two panes
        0,                                                               //   and nothing else
    });
}

}  // namespace

TEST_F(GroupLayoutStateTest, AFloatingGroupSavedAsFieldsStillLoads)
{
    CRect frameRect;
    group->GetWindowRect(&frameRect);
    const CRect rects[] = {InGroup(first), InGroup(second)};
    const HWND groupHandle = group->GetSafeHwnd();
    ASSERT_TRUE(first->DockToFrameWindow(CBRS_ALIGN_LEFT));
    ASSERT_TRUE(second->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    ASSERT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(groupHandle); }, 2000));

    WriteValue(FloatingGroupAsFields(frameRect));
    ASSERT_TRUE(LoadSaved());
    auto* restored = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, first->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(restored, second->GetParentMiniFrame(TRUE));
    CRect restoredRect;
    restored->GetWindowRect(&restoredRect);
    EXPECT_EQ(frameRect, restoredRect);
    EXPECT_EQ(rects[0], InGroup(first));
    EXPECT_EQ(rects[1], InGroup(second));
}

TEST_F(GroupLayoutStateTest, AFloatingGroupComesBackAsSaved)
{
    CDARADockingControlBar* third = MakePane(603, CSize(100, 80), DARA_CBRS_FULL, L"third");
    docktest::FloatWithOthers(third);
    Manager()->DockControlBar(third, AFX_IDW_DOCKBAR_LEFT);
    CRect window;
    second->GetWindowRect(&window);
    docktest::SetCursor(window.CenterPoint().x, window.bottom - 5);
    ASSERT_EQ(0, group->DockBar(third));
    third->ShowControlBar(FALSE, FALSE, FALSE);
    CRect frameRect;
    group->GetWindowRect(&frameRect);
    const CRect rects[] = {InGroup(first), InGroup(second)};
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));

    // Every pane elsewhere, the group frame gone.
    const HWND groupHandle = group->GetSafeHwnd();
    ASSERT_TRUE(first->DockToFrameWindow(CBRS_ALIGN_LEFT));
    ASSERT_TRUE(second->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(third->DockToFrameWindow(CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    ASSERT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(groupHandle); }, 2000));

    ASSERT_TRUE(LoadSaved());
    auto* restored = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, first->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(restored, second->GetParentMiniFrame(TRUE));
    EXPECT_EQ(restored, third->GetParentMiniFrame(TRUE));
    EXPECT_EQ(nullptr, first->GetDefaultSlider());
    CRect restoredRect;
    restored->GetWindowRect(&restoredRect);
    EXPECT_EQ(frameRect, restoredRect);
    EXPECT_EQ(rects[0], InGroup(first));
    EXPECT_EQ(rects[1], InGroup(second));
    EXPECT_TRUE(restored->IsWindowVisible());
    EXPECT_FALSE(third->IsWindowVisible());
    EXPECT_EQ(2, restored->GetVisibleBarCount());
    EXPECT_EQ(CRect(0, 0, 600, 400), Manager()->GetInnerRect());
    EXPECT_EQ(third, CDARAMiniFrameWnd::FindFloatingBarByID(603));
}

TEST_F(GroupLayoutStateTest, DamagedGroupsLeaveTheLayoutAsItIs)
{
    // In the form of the builds before the documented one.
    CRect frameRect;
    group->GetWindowRect(&frameRect);
    const std::vector<BYTE> good = FloatingGroupAsFields(frameRect);
    ASSERT_EQ(29u * 4, good.size());
    // The layout a failed load must keep: both panes docked.
    ASSERT_TRUE(first->DockToFrameWindow(CBRS_ALIGN_LEFT));
    ASSERT_TRUE(second->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    const CRect kept[] = {InFrame(first), InFrame(second)};

    auto patched = [&](std::initializer_list<std::pair<size_t, long long>> changes) { return Patched(good, changes); };
    const struct {
        const char* name;
        std::vector<BYTE> value;
    } cases[] = {
        {"group count cut short", std::vector<BYTE>(good.begin(), good.begin() + 22)},
        {"group count out of bounds", patched({{5, 100000}})},
        {"negative group count", patched({{5, -1}})},
        {"a frame of no size", patched({{8, 0}, {6, 0}})},
        {"no panes", patched({{12, 0}})},
        {"pane count out of bounds", patched({{12, 0x40000000}})},
        {"a pane the frame does not have", patched({{13, 999}, {25, 999}})},
        {"a pane named twice", patched({{15, 601}, {27, 601}})},
        {"tree naming a pane not listed", patched({{27, 603}})},
        {"tree part of unknown kind", patched({{20, 4}})},
        {"tree cut short", std::vector<BYTE>(good.begin(), good.end() - 4)},
        {"a second group that is not there", patched({{5, 2}})},
        {"a frame too wide", patched({{6, -40000}, {8, 40000}})},
    };
    for (const auto& c : cases) {
        ExpectRefused(c.value, c.name);
        EXPECT_EQ(kept[0], InFrame(first)) << c.name;
        EXPECT_EQ(kept[1], InFrame(second)) << c.name;
        EXPECT_EQ(nullptr, first->GetParentMiniFrame(TRUE)) << c.name;
    }
    WriteValue(good);
    EXPECT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
    Manager()->ApplyLoadedLayout();
    EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, first->GetParentMiniFrame(TRUE)));
    EXPECT_EQ(first->GetParentMiniFrame(TRUE), second->GetParentMiniFrame(TRUE));
}

namespace {

class PinnedLayoutStateTest : public LayoutStateTest {
protected:
    void SetUp() override
    {
        LayoutStateTest::SetUp();
        ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
        pinned = MakePane(611, CSize(150, 120), DARA_CBRS_FULL, L"pinned");
        Manager()->DockControlBar(pinned, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
        ASSERT_NE(nullptr, pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
        frame->RecalcLayout();
    }
    CDARADockingControlBar* pinned = nullptr;
};

}  // namespace

TEST_F(PinnedLayoutStateTest, APinnedPaneIsARecordOfItsSideAndSize)
{
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    const std::vector<BYTE> saved = SavedValue();
    const std::vector<BYTE> head = Ints({0, 0, 0, 1, 611, CBRS_ALIGN_LEFT, 1, 0});
    ASSERT_EQ(16u * 4, saved.size());
    EXPECT_EQ(head, std::vector<BYTE>(saved.begin(), saved.begin() + head.size()));
    // The rectangle's size, then three flags and no hidden bars.
    const std::vector<BYTE> tail = Ints({1, 1, 1, 0});
    EXPECT_EQ(tail, std::vector<BYTE>(saved.end() - tail.size(), saved.end()));
    CRect rect;
    std::copy(saved.begin() + 32, saved.begin() + 48, reinterpret_cast<BYTE*>(&rect));
    EXPECT_EQ(CSize(150, 400), rect.Size());
}

TEST_F(PinnedLayoutStateTest, APinnedPanesRecordIsItsFieldsInTheirOrder)
{
    CDARAAutoHideBarRecord record;
    record.RecordBar(pinned);
    EXPECT_EQ(pinned, record.m_pBar);
    CRect rect;
    pinned->GetWindowRect(&rect);
    if (rect.IsRectEmpty())
        rect = pinned->m_rectRestored;
    const std::vector<BYTE> expected = Cat({Ints({611, CBRS_ALIGN_LEFT, 1, 0}), RectBytes(rect), Ints({1, 1, 1})});
    const std::vector<BYTE> written = docktest::ArchiveBytes([&](CArchive& ar) { record.Serialize(ar); });
    EXPECT_EQ(expected, written);

    // Read back: sibling ids of -1 are skipped, the bar is not archived.
    CDARAAutoHideBarRecord read;
    const std::vector<BYTE> withSiblings =
        Cat({Ints({611, CBRS_ALIGN_TOP, 0, 3, 5, -1, 7}), RectBytes(CRect(1, 2, 30, 40)), Ints({0, 1, 2})});
    ASSERT_TRUE(docktest::ReadArchiveBytes(withSiblings, [&](CArchive& ar) {
        read.Serialize(ar);
        return TRUE;
    }));
    EXPECT_EQ(611, read.m_nBarID);
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_TOP), read.m_dwAlignment);
    EXPECT_FALSE(read.m_bVisible);
    EXPECT_EQ((std::vector<int>{5, 7}), read.m_lstSiblingIds);
    EXPECT_EQ(CRect(1, 2, 30, 40), read.m_rectBar);
    EXPECT_EQ(0, read.m_nToolbarFlags[0]);
    EXPECT_EQ(2, read.m_nToolbarFlags[2]);
    EXPECT_EQ(nullptr, read.m_pBar);
    // A side that is none of the four is refused.
    EXPECT_FALSE(docktest::ReadArchiveBytes(Patched(withSiblings, {{1, 0}}), [&](CArchive& ar) {
        read.Serialize(ar);
        return TRUE;
    }));
}

TEST_F(PinnedLayoutStateTest, APinnedPaneIsPinnedAgainWhereItWas)
{
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    pinned->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_TRUE(pinned->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    ASSERT_FALSE(pinned->IsAutoHideMode());

    ASSERT_TRUE(LoadSaved());
    EXPECT_TRUE(pinned->IsAutoHideMode());
    ASSERT_NE(nullptr, pinned->GetDefaultSlider());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), pinned->GetDefaultSlider()->GetCurrentAlignment());
    EXPECT_FALSE(pinned->IsWindowVisible());
    // Only the strip takes room: the view has the rest.
    EXPECT_GT(Manager()->GetInnerRect().left, 0);
    EXPECT_LT(Manager()->GetInnerRect().left, 40);
    EXPECT_EQ(600, Manager()->GetInnerRect().right);

    // A layout that docks the pane takes it off the strip.
    pinned->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    ASSERT_FALSE(pinned->IsAutoHideMode());
    frame->RecalcLayout();
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 1));
    ASSERT_NE(nullptr, pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_TRUE(Manager()->LoadLayout(kLayoutProfile, 1));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    EXPECT_FALSE(pinned->IsAutoHideMode());
    EXPECT_EQ(CRect(0, 0, 150, 400), InFrame(pinned));
}

TEST_F(PinnedLayoutStateTest, APinnedPanesStripKeepsTheVisibilityItsRecordHad)
{
    // The pane pinned on the left, and docked on the right first: either
    // way its strip answers the visibility of the record.
    const struct {
        const char* name;
        int visible;
        bool dockedFirst;
    } cases[] = {{"shown, pinned already", 1, false}, {"hidden, pinned already", 0, false},
                 {"shown, docked first", 1, true},    {"hidden, docked first", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dockedFirst && pinned->IsAutoHideMode()) {
            pinned->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
            ASSERT_TRUE(pinned->DockToFrameWindow(CBRS_ALIGN_RIGHT));
            frame->RecalcLayout();
        }
        WriteValue(Cat({Ints({0, 0, 0, 1, 611, CBRS_ALIGN_LEFT, c.visible, 0}), RectBytes(CRect(0, 0, 150, 400)),
                        Ints({1, 1, 1, 0})}));
        ASSERT_TRUE(LoadSaved());
        ASSERT_TRUE(pinned->IsAutoHideMode());
        ASSERT_NE(nullptr, pinned->m_pAutoHideBar);
        EXPECT_EQ(c.visible, pinned->m_pAutoHideBar->GetRecentVisibleState() != FALSE ? 1 : 0);
    }
}

TEST_F(PinnedLayoutStateTest, ALayoutThatPinsNothingBringsThePinnedPaneBack)
{
    // Saved with nothing pinned: the pane leaves its strip for its place
    // on the left, and the strip takes no room.
    WriteValue(Ints({0, 0, 0, 0, 0}));
    ASSERT_TRUE(LoadSaved());
    EXPECT_FALSE(pinned->IsAutoHideMode());
    EXPECT_EQ(nullptr, pinned->m_pAutoHideBar);
    EXPECT_TRUE(pinned->IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 150, 400), InFrame(pinned));
    EXPECT_EQ(CRect(154, 0, 600, 400), Manager()->GetInnerRect());
}

TEST_F(PinnedLayoutStateTest, DamagedRecordsLeaveTheLayoutAsItIs)
{
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    const std::vector<BYTE> good = SavedValue();
    pinned->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE);
    frame->RecalcLayout();
    const CRect kept = InFrame(pinned);
    auto patched = [&](size_t index, long long value) { return Patched(good, {{index, value}}); };
    const struct {
        const char* name;
        std::vector<BYTE> value;
    } cases[] = {
        {"record count out of bounds", patched(3, 100000)},
        {"a pane the frame does not have", patched(4, 999)},
        {"not a side", patched(5, CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)},
        {"sibling count out of bounds", patched(7, -2)},
        {"cut inside the record", std::vector<BYTE>(good.begin(), good.begin() + 40)},
    };
    for (const auto& c : cases) {
        ExpectRefused(c.value, c.name);
        EXPECT_FALSE(pinned->IsAutoHideMode()) << c.name;
        EXPECT_EQ(kept, InFrame(pinned)) << c.name;
    }
}

TEST_F(GroupLayoutStateTest, AGroupSavedOffTheScreenComesBackOnIt)
{
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    std::vector<BYTE> value = SavedValue();
    // Its rectangle moved far to the right and below, as on a screen that
    // is not there any more.
    CRect rect;
    group->GetWindowRect(&rect);
    const size_t at = Find(value, RectBytes(rect));
    ASSERT_NE(std::string::npos, at);
    rect.OffsetRect(20000, 15000);
    std::copy(reinterpret_cast<const BYTE*>(&rect), reinterpret_cast<const BYTE*>(&rect) + 16, value.begin() + at);
    WriteValue(value);
    ASSERT_TRUE(first->DockToFrameWindow(CBRS_ALIGN_LEFT));
    ASSERT_TRUE(second->DockToFrameWindow(CBRS_ALIGN_RIGHT));

    ASSERT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
    Manager()->ApplyLoadedLayout();
    CDARAMiniFrameWnd* restored = first->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, restored);
    CRect placed, work;
    restored->GetWindowRect(&placed);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(rect.Size(), placed.Size());
    CRect seen;
    EXPECT_TRUE(seen.IntersectRect(&placed, &work)) << placed.left << "," << placed.top;
}

// ---- the documented form: tab groups in the trees, frames as objects ----


TEST_F(LayoutStateTest, AFloatingPaneIsItsFrameArchivedAsAnObject)
{
    CDARADockingControlBar* pane = MakePane(601, CSize(130, 90));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(pane->FloatControlBar(CRect(Screen(250, 150), CSize(140, 100)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    ASSERT_FALSE(mini->IsKindOf(RUNTIME_CLASS(CDARAMultiMiniFrameWnd)));
    CRect rect;
    mini->GetWindowRect(&rect);
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    // Nothing docked, one frame: its class, then its style, rectangle,
    // visibility, pane, caption buttons and pin; no pinned or hidden panes.
    const std::vector<BYTE> expected = Cat({
        Ints({0, 0, 1}),
        NewClass("CDARAMiniFrameWnd"),
        Ints({static_cast<long long>(mini->GetStyle())}),
        RectBytes(rect),
        Ints({1, 601, static_cast<long long>(mini->m_dwCaptionButtons), 0}),
        Ints({0, 0}),
    });
    EXPECT_EQ(expected, SavedValue());
    EXPECT_EQ(0x02u, mini->m_dwCaptionButtons & 0x02u) << "the pane can close";
}

TEST_F(GroupLayoutStateTest, AFloatingGroupIsItsFrameWithItsGroupsArchive)
{
    CRect frameRect;
    group->GetWindowRect(&frameRect);
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    const std::vector<BYTE> saved = SavedValue();
    const std::vector<BYTE> head = Cat({
        Ints({0, 0, 1}),
        NewClass("CDARAMultiMiniFrameWnd"),
        Ints({static_cast<long long>(group->GetStyle())}),
        RectBytes(frameRect),
        Ints({1}),
    });
    ASSERT_GT(saved.size(), head.size());
    EXPECT_EQ(head, std::vector<BYTE>(saved.begin(), saved.begin() + head.size()));
    // Its group's archive ends with its two panes; no pinned or hidden
    // panes follow.
    const std::vector<BYTE> tail = Ints({2, 601, 602, 0, 0});
    EXPECT_EQ(tail, std::vector<BYTE>(saved.end() - tail.size(), saved.end()));
}

namespace {

// A value made by hand in the documented order: on the right a group of a
// tab group ("One", shown, and "Two", hidden) above pane 613, and pane 614
// floating in its own frame.
std::vector<BYTE> TabGroupAndFrameByHand(const CRect& floatRect)
{
    return Cat({
        Ints({0}),                                                 // 1. no fixed tabbed bars
        Ints({3}),                                                 // 2. three entries:
        Ints({0, CBRS_ALIGN_RIGHT, 1, -1, -1, 300, 0, 304, 400, 1,  //   the group's slider
              WS_VISIBLE | 0x2, 4, 1, 0, 0}),
        Ints({-1, 2, 611, 612}),                                   //   its root's first part: a tab group
        NewClass("CDARATabbedControlBar"),                         //     the tabbed bar,
        Ints({CBRS_ALIGN_RIGHT, 1}),                               //     its side and visibility,
        Ints({0, 0, 0, 0, 304, 0, 600, 200, 0, 1}),                //     places, not floating, delete self
        Ints({WS_CHILD | WS_VISIBLE}),                             //     its style
        Ints({2}), Text(L"One"), Ints({1, 611, 1, 0, 0}),          //     its tab window's tabs
        Text(L"Two"), Ints({0, 612, 1, 0, 0}),
        Ints({0, 0}),                                              //     active tab, location
        Ints({613}),                                               //   the second part: a pane
        Ints({9, 0, 1, 9, -1, 304, 200, 600, 204, 1,               //   slider 9 between them, stacked
              WS_VISIBLE | 0x1, 4, 0, 0, 0}),
        Ints({0, 0}),                                              //   no sub-trees
        Ints({2, -1, 611, 613}),                                   //   the group's panes
        Ints({1, -1, 611, 1, 613}),                                // the group's panes in the bar list
        Ints({1}),                                                 // 3. one frame:
        NewClass("CDARAMiniFrameWnd"),
        Ints({WS_POPUP | WS_CAPTION | WS_VISIBLE}), RectBytes(floatRect), Ints({1, 614, 0x02, 0}),
        Ints({0}),                                                 // 4. nothing pinned
        Ints({0}),                                                 // 5. nothing hidden
    });
}

}  // namespace

TEST_F(LayoutStateTest, AHandMadeValueInTheDocumentedOrderLoads)
{
    CDARADockingControlBar* one = MakePane(611, CSize(150, 120), DARA_CBRS_FULL, L"One");
    CDARADockingControlBar* two = MakePane(612, CSize(150, 120), DARA_CBRS_FULL, L"Two");
    CDARADockingControlBar* below = MakePane(613, CSize(150, 120), DARA_CBRS_FULL, L"Below");
    CDARADockingControlBar* floating = MakePane(614, CSize(120, 90), DARA_CBRS_FULL, L"Floating");
    for (CDARADockingControlBar* pane : {one, two, below, floating})
        Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    const CRect floatRect(Screen(200, 120), CSize(150, 110));
    WriteValue(TabGroupAndFrameByHand(floatRect));
    ASSERT_TRUE(LoadSaved());

    CDARABaseTabbedBar* tabs = one->GetParentTabbedBar();
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(tabs, two->GetParentTabbedBar());
    ASSERT_EQ(2, tabs->TabCount());
    EXPECT_EQ(one, tabs->TabBarAt(0));
    EXPECT_EQ(two, tabs->TabBarAt(1));
    EXPECT_TRUE(tabs->TabWindow()->IsTabVisible(0));
    EXPECT_FALSE(tabs->TabWindow()->IsTabVisible(1));
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), tabs->GetCurrentAlignment());
    ASSERT_NE(nullptr, tabs->GetDefaultSlider());
    EXPECT_EQ(tabs->GetDefaultSlider(), below->GetDefaultSlider());
    EXPECT_LT(InFrame(tabs).bottom, InFrame(below).top) << "the tab group above the pane";
    EXPECT_EQ(InFrame(tabs).left, InFrame(below).left);

    CDARAMiniFrameWnd* mini = floating->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    EXPECT_FALSE(mini->IsKindOf(RUNTIME_CLASS(CDARAMultiMiniFrameWnd)));
    CRect placed;
    mini->GetWindowRect(&placed);
    EXPECT_EQ(floatRect, placed);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(floating->IsWindowVisible());
}

TEST_F(LayoutStateTest, DamagedValuesInTheDocumentedOrderAreRefusedWhole)
{
    CDARADockingControlBar* one = MakePane(611, CSize(150, 120), DARA_CBRS_FULL, L"One");
    CDARADockingControlBar* two = MakePane(612, CSize(150, 120), DARA_CBRS_FULL, L"Two");
    CDARADockingControlBar* below = MakePane(613, CSize(150, 120), DARA_CBRS_FULL, L"Below");
    CDARADockingControlBar* floating = MakePane(614, CSize(120, 90), DARA_CBRS_FULL, L"Floating");
    Manager()->DockControlBar(one, AFX_IDW_DOCKBAR_LEFT);
    Manager()->DockControlBar(two, AFX_IDW_DOCKBAR_TOP);
    Manager()->DockControlBar(below, AFX_IDW_DOCKBAR_BOTTOM);
    Manager()->DockControlBar(floating, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CDARABaseControlBar* panes[] = {one, two, below, floating};
    std::vector<CRect> kept;
    for (CDARABaseControlBar* pane : panes)
        kept.push_back(InFrame(pane));
    const int frames = static_cast<int>(CDARAMiniFrameWnd::GetFrameList().GetCount());

    const std::vector<BYTE> good = TabGroupAndFrameByHand(CRect(Screen(200, 120), CSize(150, 110)));
    auto replaced = [&good](const std::vector<BYTE>& what, const std::vector<BYTE>& with) {
        std::vector<BYTE> value = good;
        const size_t at = Find(value, what);
        EXPECT_NE(std::string::npos, at);
        if (at != std::string::npos)
            std::copy(with.begin(), with.end(), value.begin() + at);
        return value;
    };
    std::vector<Damaged> cases = {
        {"a frame of a class that is not one", replaced(NewClass("CDARAMiniFrameWnd"), NewClass("CDARAMiniFrameWnX"))},
        {"a tab group of a class that is not one",
         replaced(NewClass("CDARATabbedControlBar"), NewClass("CDARADockManagerXXXX"))},
        {"tab lists that disagree", replaced(Ints({0, 612, 1, 0, 0}), Ints({0, 613, 1, 0, 0}))},
        {"a tab list without tabs", replaced(Ints({-1, 2, 611, 612}), Ints({-1, 0, 611, 612}))},
        {"a tab list too long", replaced(Ints({-1, 2, 611, 612}), Ints({-1, 100000, 611, 612}))},
        {"an active tab out of range", replaced(Ints({0, 0, 613}), Ints({5, 0, 613}))},
        {"a group naming its tab group by another tab", replaced(Ints({2, -1, 611, 613}), Ints({2, -1, 612, 613}))},
        {"a bar entry naming no group's pane", replaced(Ints({1, -1, 611, 1, 613}), Ints({1, -1, 611, 1, 615}))},
        {"a frame's pane the frame does not have and twice", replaced(Ints({1, 614, 0x02}), Ints({1, 613, 0x02}))},
        {"a tab that is also a pane of the group", replaced(Ints({-1, 2, 611, 612}), Ints({-1, 2, 611, 613}))},
    };
    // The frame's rectangle emptied.
    {
        std::vector<BYTE> value = good;
        const size_t at = Find(value, Ints({WS_POPUP | WS_CAPTION | WS_VISIBLE}));
        ASSERT_NE(std::string::npos, at);
        const std::vector<BYTE> empty = RectBytes(CRect(10, 10, 10, 10));
        std::copy(empty.begin(), empty.end(), value.begin() + at + 4);
        cases.push_back({"a frame of no size", value});
    }
    // Cut short anywhere.
    for (size_t length = 0; length < good.size(); length += 3)
        cases.push_back({"cut short", std::vector<BYTE>(good.begin(), good.begin() + length)});
    std::vector<BYTE> longer = good;
    longer.push_back(0);
    cases.push_back({"bytes after the end", longer});

    for (const Damaged& c : cases) {
        ExpectRefused(c.value, c.name);
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i], InFrame(panes[i])) << c.name << " " << i;
        EXPECT_EQ(nullptr, one->GetParentTabbedBar()) << c.name;
        EXPECT_EQ(nullptr, floating->GetParentMiniFrame(TRUE)) << c.name;
        EXPECT_EQ(frames, static_cast<int>(CDARAMiniFrameWnd::GetFrameList().GetCount())) << c.name;
    }
    WriteValue(good);
    EXPECT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
    Manager()->ApplyLoadedLayout();
    EXPECT_NE(nullptr, one->GetParentTabbedBar());
    EXPECT_NE(nullptr, floating->GetParentMiniFrame(TRUE));
}

TEST_F(LayoutStateTest, TheHiddenBarsAreTakenOnlyFromDataVersionsAbove0x901FF)
{
    CDARADockingControlBar* pane = MakePane(601, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    // The one pane on the left, and named in the hidden bars' block.
    std::vector<BYTE> value = OnePaneOnTheLeft();
    value.resize(value.size() - 4);
    const std::vector<BYTE> hidden = Ints({1, 601});
    value.insert(value.end(), hidden.begin(), hidden.end());

    // The packed version of 9.19 is the highest below 0x90200 a workspace
    // can have (0x90190); 9.2 is 0x90200.
    const struct {
        const char* name;
        int major, minor;
        bool taken;
    } cases[] = {{"no workspace state", -1, -1, false}, {"9.19", 9, 19, false}, {"9.2", 9, 2, true}};
    for (const auto& c : cases) {
        CDARAWorkspaceState state;
        state.m_nVerMajor = c.major;
        state.m_nVerMinor = c.minor;
        if (c.major != -1)
            DARASetWorkspaceState(&state, FALSE);
        pane->ShowControlBar(TRUE, FALSE, FALSE);
        WriteValue(value);
        const BOOL loaded = Manager()->LoadLayout(kLayoutProfile, 0);
        Manager()->ApplyLoadedLayout();
        DARASetWorkspaceState(nullptr, FALSE);
        frame->RecalcLayout();
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), pane->GetCurrentAlignment()) << c.name;
        EXPECT_EQ(!c.taken, pane->IsWindowVisible() != FALSE) << c.name;
    }
}

namespace {

// Every kind of place a pane can have: a tab group docked on the left, a
// tab group inside a split group on the right, a pane floating alone, a
// group frame holding a tab group above a pane, and a hidden pane at the
// bottom.
class WholeLayoutStateTest : public LayoutStateTest {
protected:
    static constexpr UINT kFirst = 621, kLast = 630;
    void SetUp() override
    {
        LayoutStateTest::SetUp();
        // Made as a new session would: all docked along the top.
        for (UINT id = kFirst; id <= kLast; ++id) {
            CString title;
            title.Format(L"pane %u", id);
            CDARADockingControlBar* pane = MakePane(id, CSize(140, 110), DARA_CBRS_FULL, title);
            ASSERT_NE(nullptr, pane);
            if (id >= 627 && id <= 629)
                docktest::FloatWithOthers(pane);
            Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_TOP);
        }
        frame->RecalcLayout();
    }
    CDARADockingControlBar* Pane(UINT id) { return Manager()->FindPaneWithId(id); }
    // A new frame made as a new session makes it, with the whole profile
    // carried over: the layout and the bars' own keys.
    void NewSession()
    {
        const std::wstring carried = g_layoutRoot + L"-carried";
        ::RegDeleteTreeW(HKEY_CURRENT_USER, carried.c_str());
        ASSERT_TRUE(docktest::CopyKey(g_layoutRoot, carried));
        TearDown();
        SetUp();
        ASSERT_TRUE(docktest::CopyKey(carried, g_layoutRoot));
        ::RegDeleteTreeW(HKEY_CURRENT_USER, carried.c_str());
    }
    void Arrange()
    {
        Manager()->DockControlBar(Pane(621), AFX_IDW_DOCKBAR_LEFT);
        ASSERT_NE(nullptr, Pane(622)->AttachToTabWnd(Pane(621), DM_UNKNOWN, FALSE));
        Manager()->DockControlBar(Pane(623), AFX_IDW_DOCKBAR_RIGHT);
        ASSERT_TRUE(Pane(624)->DockToWindow(Pane(623), CBRS_ALIGN_BOTTOM));
        ASSERT_NE(nullptr, Pane(625)->AttachToTabWnd(Pane(624), DM_UNKNOWN, TRUE));
        ASSERT_TRUE(Pane(626)->FloatControlBar(CRect(Screen(180, 120), CSize(150, 120)), DM_UNKNOWN, true));
        ASSERT_TRUE(Pane(627)->FloatControlBar(CRect(Screen(300, 90), CSize(160, 200)), DM_UNKNOWN, true));
        auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, Pane(627)->GetParentMiniFrame(TRUE));
        ASSERT_NE(nullptr, group);
        CDARADockingControlBar* tabbed = nullptr;
        ASSERT_NE(nullptr, Pane(628)->AttachToTabWnd(Pane(627), DM_UNKNOWN, FALSE, &tabbed));
        ASSERT_NE(nullptr, tabbed);
        ASSERT_EQ(group, tabbed->GetParentMiniFrame(TRUE));
        ASSERT_EQ(0, group->InsertBarAt(Pane(629), tabbed, CBRS_ALIGN_BOTTOM));
        Manager()->DockControlBar(Pane(630), AFX_IDW_DOCKBAR_BOTTOM);
        frame->RecalcLayout();
        Pane(630)->ShowControlBar(FALSE, FALSE, FALSE);
        frame->RecalcLayout();
    }
    // Where a pane is, in words: its tab group and place in it, its frame
    // (class, rectangle, panes) or its side, its rectangle and whether it
    // shows.
    std::string Where(UINT id)
    {
        CDARADockingControlBar* pane = Pane(id);
        if (!pane)
            return "gone";
        std::ostringstream out;
        CDARADockingControlBar* subject = pane;
        if (CDARABaseTabbedBar* tabs = pane->GetParentTabbedBar()) {
            out << "tab of [";
            for (int i = 0; i < tabs->TabCount(); ++i)
                out << tabs->TabBarAt(i)->GetDlgCtrlID() << (tabs->TabWindow()->IsTabVisible(i) ? "" : " hidden") << ",";
            out << "] ";
            subject = tabs;
        }
        CRect rect;
        if (CDARAMiniFrameWnd* mini = subject->GetParentMiniFrame(TRUE)) {
            mini->GetWindowRect(&rect);
            out << mini->GetRuntimeClass()->m_lpszClassName << " ";
            PrintTo(rect, &out);
            out << (mini->IsWindowVisible() ? " shown" : " hidden");
            if (auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, mini)) {
                std::vector<CDARADockingControlBar*> held;
                group->CollectBars(held, FALSE);
                out << " holding " << held.size();
                CDARABarContainer::WindowRectInParent(subject, rect);
                out << " at ";
                PrintTo(rect, &out);
            }
        } else {
            // A hidden pane has no place to show.
            out << "side " << subject->GetCurrentAlignment() << " ";
            if (subject->IsWindowVisible())
                PrintTo(InFrame(subject), &out);
            // The group it is in, by its first pane (a tab group's by its
            // first tab: a tab group made again may take another id).
            CDARADockingControlBar* head = subject->GetDefaultSlider() ? subject->GetDefaultSlider()->FirstBar() : nullptr;
            if (auto* headTabs = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, head))
                head = DYNAMIC_DOWNCAST(CDARADockingControlBar, headTabs->TabBarAt(0));
            out << " group of " << (head ? head->GetDlgCtrlID() : 0);
        }
        out << (pane->IsWindowVisible() ? " visible" : " not visible");
        return out.str();
    }
    std::vector<std::string> Places()
    {
        std::vector<std::string> places;
        for (UINT id = kFirst; id <= kLast; ++id)
            places.push_back(std::to_string(id) + ": " + Where(id));
        // And no other frame shows.
        int shown = 0;
        for (POSITION pos = CDARAMiniFrameWnd::GetFrameList().GetHeadPosition(); pos;)
            shown += ::IsWindowVisible(CDARAMiniFrameWnd::GetFrameList().GetNext(pos)) ? 1 : 0;
        places.push_back("frames shown: " + std::to_string(shown));
        return places;
    }
};

}  // namespace

TEST_F(WholeLayoutStateTest, EveryPaneComesBackToItsPlace)
{
    Arrange();
    if (HasFatalFailure())
        return;
    const std::vector<std::string> saved = Places();
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));

    const struct {
        const char* name;
        bool newSession;
    } cases[] = {{"the same frame, loaded over itself", false},
                 {"the same frame, its panes moved", false},
                 {"a new frame", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::strstr(c.name, "moved")) {
            // The group frame's lower pane and the lone pane docked, a tab
            // of the left tab group floated.
            ASSERT_TRUE(Pane(629)->DockToFrameWindow(CBRS_ALIGN_BOTTOM));
            Manager()->DockControlBar(Pane(626), AFX_IDW_DOCKBAR_TOP);
            if (CDARABaseTabbedBar* tabs = Pane(622)->GetParentTabbedBar()) {
                ASSERT_TRUE(tabs->TearOffTab(Pane(622)));
            }
            frame->RecalcLayout();
            uitest::PumpPending();
            ASSERT_NE(saved, Places());
        }
        if (c.newSession) {
            NewSession();
            if (HasFatalFailure())
                return;
            ASSERT_NE(saved, Places());
        }
        ASSERT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
        uitest::PumpPending();
        const std::vector<std::string> loaded = Places();
        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_EQ(saved[i], loaded[i]);
    }
}

TEST_F(WholeLayoutStateTest, APinnedPaneComesBackPinnedBesideTheOthersInANewFrame)
{
    Arrange();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    // The upper pane of the right side pinned to the right edge.
    ASSERT_NE(nullptr, Pane(623)->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, nullptr, FALSE));
    frame->RecalcLayout();
    uitest::PumpPending();
    const std::vector<std::string> saved = Places();
    const CRect inner = Manager()->GetInnerRect();
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));

    NewSession();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Manager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
    ASSERT_FALSE(Pane(623)->IsAutoHideMode());
    ASSERT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    uitest::PumpPending();

    const std::vector<std::string> loaded = Places();
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(saved[i], loaded[i]);
    ASSERT_TRUE(Pane(623)->IsAutoHideMode());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), Pane(623)->GetCurrentAlignment());
    EXPECT_FALSE(Pane(623)->IsWindowVisible());
    ASSERT_NE(nullptr, Pane(623)->m_pAutoHideBar);
    EXPECT_TRUE(Pane(623)->m_pAutoHideBar->IsWindowVisible());
    EXPECT_TRUE(Pane(623)->m_pAutoHideBar->GetRecentVisibleState());
    // The strip along the right edge takes the room it took.
    EXPECT_EQ(inner, Manager()->GetInnerRect());
}

TEST_F(WholeLayoutStateTest, ALayoutLoadedInANewSessionSavesTheSameBytes)
{
    Arrange();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    const std::vector<BYTE> first = SavedValue();

    NewSession();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    uitest::PumpPending();
    // The sides' groups and the group frame with their trees, sliders (by
    // place and id) and tab groups (by id and tabs) as they were saved.
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    const std::vector<BYTE> second = SavedValue();
    EXPECT_TRUE(first == second) << FirstDifference(first, second);
}

TEST_F(WholeLayoutStateTest, ATabGroupComesBackUnderItsOwnId)
{
    Arrange();
    if (HasFatalFailure())
        return;
    // Ids other than the first free ones, as when other groups were closed
    // before these were made: a group docked on a side and one in a group
    // frame.
    const UINT left = CDARADockManager::s_nFirstTabGroupId + 9;
    const UINT floating = CDARADockManager::s_nFirstTabGroupId + 7;
    ASSERT_NE(nullptr, Pane(621)->GetParentTabbedBar());
    ASSERT_NE(nullptr, Pane(627)->GetParentTabbedBar());
    Pane(621)->GetParentTabbedBar()->SetDlgCtrlID(static_cast<int>(left));
    Pane(627)->GetParentTabbedBar()->SetDlgCtrlID(static_cast<int>(floating));
    const UINT right = static_cast<UINT>(Pane(624)->GetParentTabbedBar()->GetDlgCtrlID());
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));

    NewSession();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
    Manager()->ApplyLoadedLayout();
    frame->RecalcLayout();
    uitest::PumpPending();

    const struct {
        UINT tab;
        UINT group;
    } cases[] = {{621, left}, {622, left}, {624, right}, {625, right}, {627, floating}, {628, floating}};
    for (const auto& c : cases) {
        CDARABaseTabbedBar* tabs = Pane(c.tab) ? Pane(c.tab)->GetParentTabbedBar() : nullptr;
        ASSERT_NE(nullptr, tabs) << c.tab;
        EXPECT_EQ(c.group, static_cast<UINT>(tabs->GetDlgCtrlID())) << c.tab;
        EXPECT_EQ(tabs, Manager()->FindBarWithId(c.group, TRUE)) << c.tab;
        // The tab group's own group finds it by a tab its part recorded.
        const CDARABarContainerManager* holder = nullptr;
        if (CDARASlider* slider = tabs->GetDefaultSlider()) {
            EXPECT_EQ(tabs, slider->FindBarWithId(c.tab)) << c.tab;
            holder = slider->GetContainerManager();
        } else if (auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, tabs->GetParentMiniFrame(TRUE))) {
            holder = &group->GetContainerManager();
        }
        ASSERT_NE(nullptr, holder) << c.tab;
        EXPECT_EQ(tabs, holder->FindBarWithId(static_cast<int>(c.tab))) << c.tab;
    }
}

TEST_F(WholeLayoutStateTest, ATabGroupFloatingAloneComesBackWhereItWas)
{
    Arrange();
    if (HasFatalFailure())
        return;
    // Pane 626 floats alone in a plain frame; 630 joins it there as a
    // hidden tab, 625 torn off the right tab group joins it as the active one.
    auto addTabs = [this]() {
        Pane(630)->ShowControlBar(TRUE, FALSE, FALSE);
        CDARADockingControlBar* tabbed = nullptr;
        ASSERT_NE(nullptr, Pane(630)->AttachToTabWnd(Pane(626), DM_UNKNOWN, FALSE, &tabbed));
        ASSERT_NE(nullptr, tabbed);
        ASSERT_TRUE(Pane(625)->GetParentTabbedBar()->TearOffTab(Pane(625)));
        ASSERT_NE(nullptr, Pane(625)->AttachToTabWnd(tabbed, DM_UNKNOWN, TRUE));
        CDARAMiniFrameWnd* mini = tabbed->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, mini);
        ASSERT_FALSE(mini->IsKindOf(RUNTIME_CLASS(CDARAMultiMiniFrameWnd)));
        auto* group = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, tabbed);
        ASSERT_NE(nullptr, group);
        group->TabWindow()->ShowTab(group->TabWindow()->TabFromWindow(Pane(630)->GetSafeHwnd()), FALSE);
        frame->RecalcLayout();
        // The frame 625 was torn into closes once it finds itself empty.
        uitest::PumpPending();
    };
    addTabs();
    if (HasFatalFailure())
        return;
    CDARABaseTabbedBar* group = Pane(626)->GetParentTabbedBar();
    const UINT groupId = static_cast<UINT>(group->GetDlgCtrlID());
    const int active = group->TabWindow()->GetActiveTab();
    const std::vector<std::string> saved = Places();
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));

    const struct {
        const char* name;
        bool newSession;
    } cases[] = {{"the same frame, a tab torn off and the frame moved", false}, {"a new frame", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.newSession) {
            NewSession();
            if (HasFatalFailure())
                return;
        } else {
            // A tab torn off and the frame moved.
            CDARABaseTabbedBar* tabs = Pane(626)->GetParentTabbedBar();
            ASSERT_TRUE(tabs->TearOffTab(Pane(625)));
            tabs->GetParentMiniFrame(TRUE)->SetWindowPos(nullptr, Screen(20, 30).x, Screen(20, 30).y, 0, 0,
                                                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            frame->RecalcLayout();
            uitest::PumpPending();
        }
        ASSERT_NE(saved, Places());
        ASSERT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
        uitest::PumpPending();
        const std::vector<std::string> loaded = Places();
        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_EQ(saved[i], loaded[i]);
        CDARABaseTabbedBar* back = Pane(626)->GetParentTabbedBar();
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(groupId, static_cast<UINT>(back->GetDlgCtrlID()));
        EXPECT_EQ(active, back->TabWindow()->GetActiveTab());
    }
}

TEST_F(LayoutStateTest, ASliderReadsBackWhatItWrote)
{
    CDARADockingControlBar* first = MakePane(601, CSize(150, 120));
    CDARADockingControlBar* second = MakePane(602, CSize(150, 100));
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(second->DockToWindow(first, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARASlider* slider = first->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);
    ASSERT_EQ(slider, second->GetDefaultSlider());

    // A drag begun and cancelled leaves the limits it was given.
    CRect window;
    slider->GetWindowRect(&window);
    slider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    const CRect limit = slider->GetLimitRect();
    slider->SendMessage(WM_CANCELMODE);
    ASSERT_FALSE(slider->IsTracking());
    ASSERT_NE(window, limit);

    const std::vector<BYTE> saved = docktest::ArchiveBytes([slider](CArchive& ar) { slider->Serialize(ar); });
    CRect inParent = window;
    frame->ScreenToClient(&inParent);
    // The base's side and visibility, then the id, the resize step (none),
    // the place, visibility, style, thickness, default flag and limits.
    const std::vector<BYTE> head = Cat({
        Ints({CBRS_ALIGN_LEFT, 1, slider->m_nSliderID, -1}),
        RectBytes(inParent),
        Ints({1, static_cast<long long>(slider->m_dwSliderStyle), 4, 1, limit.left - window.left,
              limit.right - window.right}),
    });
    ASSERT_GT(saved.size(), head.size());
    EXPECT_EQ(head, std::vector<BYTE>(saved.begin(), saved.begin() + head.size()));

    // The group taken apart, a new slider reads the bytes: its window where
    // the old one was and both panes in its group, one above the other.
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    Manager()->DockControlBar(second, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    ASSERT_NE(first->GetDefaultSlider(), second->GetDefaultSlider());
    auto* loaded = new CDARASlider(TRUE, frame);
    ASSERT_TRUE(docktest::ReadArchiveBytes(saved, [loaded](CArchive& ar) {
        loaded->Serialize(ar);
        return TRUE;
    }));
    ASSERT_NE(nullptr, loaded->GetSafeHwnd());
    EXPECT_EQ(inParent, InFrame(loaded));
    EXPECT_TRUE(loaded->IsWindowVisible());
    EXPECT_TRUE(loaded->IsDefault());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), loaded->GetCurrentAlignment());
    EXPECT_EQ(limit.left - window.left, loaded->m_nLowerOffset);
    EXPECT_EQ(2, loaded->GetBarCount());
    EXPECT_EQ(loaded, first->GetDefaultSlider());
    EXPECT_EQ(loaded, second->GetDefaultSlider());
    BOOL firstLeft = FALSE, secondLeft = TRUE;
    CDARABarContainer* holder = loaded->ContainerOfBar(first, firstLeft);
    ASSERT_NE(nullptr, holder);
    EXPECT_EQ(holder, loaded->ContainerOfBar(second, secondLeft));
    EXPECT_TRUE(firstLeft);
    EXPECT_FALSE(secondLeft);
    EXPECT_TRUE(holder->QueryBarValue());

    // Without a parent to be made in, the bytes are refused.
    auto* orphan = new CDARASlider(TRUE, nullptr);
    EXPECT_FALSE(docktest::ReadArchiveBytes(saved, [orphan](CArchive& ar) {
        orphan->Serialize(ar);
        return TRUE;
    }));
    EXPECT_EQ(nullptr, orphan->GetSafeHwnd());
    delete orphan;
}

namespace {

// A side's group holding a sub-tree and a tab group of its own id, and a
// tab group floating alone, as a user arranges them.
class GroupArchiveTest : public LayoutStateTest {
protected:
    static constexpr UINT kTabGroupId = CDARADockManager::s_nFirstTabGroupId + 5;
    void SetUp() override
    {
        LayoutStateTest::SetUp();
        for (UINT id = 601; id <= 606; ++id) {
            CString title;
            title.Format(L"pane %u", id);
            panes[id - 601] = MakePane(id, CSize(150 - 10 * static_cast<int>(id - 601), 120), DARA_CBRS_FULL, title);
            ASSERT_NE(nullptr, panes[id - 601]);
        }
    }
    CDARADockingControlBar* panes[6] = {};
    CDARADockingControlBar* Pane(UINT id) { return panes[id - 601]; }
    void Arrange()
    {
        Manager()->DockControlBar(Pane(601), AFX_IDW_DOCKBAR_LEFT);
        ASSERT_TRUE(Pane(602)->DockToWindow(Pane(601), CBRS_ALIGN_BOTTOM));
        ASSERT_TRUE(Pane(603)->DockToWindow(Pane(602), CBRS_ALIGN_RIGHT));
        CDARADockingControlBar* tabbed = nullptr;
        ASSERT_NE(nullptr, Pane(604)->AttachToTabWnd(Pane(601), DM_UNKNOWN, FALSE, &tabbed));
        ASSERT_NE(nullptr, tabbed);
        tabbed->SetDlgCtrlID(static_cast<int>(kTabGroupId));
        ASSERT_TRUE(Pane(605)->FloatControlBar(CRect(Screen(260, 120), CSize(150, 120)), DM_UNKNOWN, true));
        ASSERT_NE(nullptr, Pane(606)->AttachToTabWnd(Pane(605), DM_UNKNOWN, TRUE));
        frame->RecalcLayout();
        // The split between the sub-tree's panes off its middle.
        ASSERT_NE(nullptr, Pane(601)->GetParentTabbedBar());
        CDARASlider* slider = Pane(601)->GetParentTabbedBar()->GetDefaultSlider();
        ASSERT_NE(nullptr, slider);
        BOOL left = TRUE;
        CDARABarContainer* node = slider->ContainerOfBar(Pane(603), left);
        ASSERT_NE(nullptr, node);
        ASSERT_NE(nullptr, node->GetSlider());
        node->GetSlider()->MoveBy(-23);
        frame->RecalcLayout();
        uitest::PumpPending();
    }
    // Each pane's place: its tab group's id, its frame or its rectangle.
    std::vector<std::string> Places()
    {
        std::vector<std::string> places;
        for (UINT id = 601; id <= 606; ++id) {
            std::ostringstream out;
            out << id << ":";
            CDARADockingControlBar* subject = Pane(id);
            if (!subject) {
                places.push_back(out.str() + " gone");
                continue;
            }
            if (CDARABaseTabbedBar* tabs = subject->GetParentTabbedBar()) {
                out << " tab " << tabs->TabWindow()->TabFromWindow(subject->GetSafeHwnd()) << " of "
                    << tabs->GetDlgCtrlID();
                subject = tabs;
            }
            CRect rect;
            if (CDARAMiniFrameWnd* mini = subject->GetParentMiniFrame(TRUE)) {
                mini->GetWindowRect(&rect);
                out << " floating";
            } else {
                rect = InFrame(subject);
                out << " side " << subject->GetCurrentAlignment();
            }
            out << " ";
            PrintTo(rect, &out);
            places.push_back(out.str());
        }
        return places;
    }
};

}  // namespace

TEST_F(GroupArchiveTest, AGroupReadBackFromItsArchiveSavesTheSameBytes)
{
    Arrange();
    if (HasFatalFailure())
        return;
    const std::vector<std::string> saved = Places();
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    const std::vector<BYTE> first = SavedValue();

    const struct {
        const char* name;
        bool move;
    } cases[] = {{"loaded over itself", false}, {"its panes moved and its tab group taken apart", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.move) {
            Manager()->DockControlBar(Pane(603), AFX_IDW_DOCKBAR_TOP);
            ASSERT_TRUE(Pane(601)->GetParentTabbedBar()->TearOffTab(Pane(604)));
            Manager()->DockControlBar(Pane(604), AFX_IDW_DOCKBAR_RIGHT);
            ASSERT_TRUE(Pane(602)->DockToWindow(Pane(604), CBRS_ALIGN_TOP));
            frame->RecalcLayout();
            uitest::PumpPending();
            ASSERT_NE(saved, Places());
        }
        ASSERT_TRUE(LoadSaved());
        uitest::PumpPending();
        EXPECT_EQ(saved, Places());
        // The tree as it was: its nodes, the sliders' places and ids, the
        // tab group's tabs and id, byte for byte.
        ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
        const std::vector<BYTE> second = SavedValue();
        EXPECT_TRUE(first == second) << FirstDifference(first, second);
        WriteValue(first);
    }
}

TEST_F(GroupArchiveTest, TheTabGroupIsFoundByItsTabsAndThePanesByTheirIds)
{
    Arrange();
    if (HasFatalFailure())
        return;
    CDARASlider* slider = Pane(602)->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);
    const std::vector<BYTE> bytes = docktest::ArchiveBytes([slider](CArchive& ar) { slider->Serialize(ar); });
    Manager()->DockControlBar(Pane(602), AFX_IDW_DOCKBAR_TOP);
    Manager()->DockControlBar(Pane(603), AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();

    auto* loaded = new CDARASlider(TRUE, frame);
    ASSERT_TRUE(docktest::ReadArchiveBytes(bytes, [loaded](CArchive& ar) {
        loaded->Serialize(ar);
        return TRUE;
    }));
    CDARABarContainer* root = loaded->GetContainerManager()->GetRoot();
    ASSERT_NE(nullptr, root);
    auto* tabs = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, root->FindBarByTabId(604));
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(tabs, root->FindBarByTabId(601));
    EXPECT_EQ(nullptr, root->FindBarByTabId(602));
    EXPECT_EQ(tabs, Pane(601)->GetParentTabbedBar());
    EXPECT_EQ(tabs, Pane(604)->GetParentTabbedBar());
    EXPECT_EQ(static_cast<int>(kTabGroupId), tabs->GetDlgCtrlID());
    BOOL left = FALSE;
    CDARABarContainer* holder = loaded->ContainerOfBar(tabs, left);
    ASSERT_NE(nullptr, holder);
    ASSERT_NE(nullptr, holder->TabIdsOf(tabs));
    EXPECT_EQ((std::vector<int>{601, 604}), *holder->TabIdsOf(tabs));
    EXPECT_EQ(nullptr, holder->TabIdsOf(Pane(602)));
    // Each pane sits in the part that recorded its id: a part already
    // bound takes no other.
    EXPECT_EQ(loaded, Pane(602)->GetDefaultSlider());
    EXPECT_EQ(loaded, Pane(603)->GetDefaultSlider());
    BOOL secondLeft = TRUE, thirdLeft = FALSE;
    CDARABarContainer* lower = loaded->ContainerOfBar(Pane(602), secondLeft);
    ASSERT_NE(nullptr, lower);
    EXPECT_EQ(lower, loaded->ContainerOfBar(Pane(603), thirdLeft));
    EXPECT_TRUE(secondLeft);
    EXPECT_FALSE(thirdLeft);
    EXPECT_FALSE(root->SetBarById(602, Pane(605)));
    EXPECT_FALSE(root->SetBarById(999, Pane(605)));
}

TEST_F(GroupArchiveTest, ATruncatedOrCorruptedValueLeavesEveryPaneWhereItIs)
{
    Arrange();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    const std::vector<BYTE> good = SavedValue();
    // Moved on since: the layout a refused value must keep.
    Manager()->DockControlBar(Pane(603), AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    uitest::PumpPending();
    const std::vector<std::string> kept = Places();

    // Where the tab group's part begins: -1, then its two tabs.
    const size_t tabPart = Find(good, Ints({-1, 2, 601, 604}));
    ASSERT_NE(std::string::npos, tabPart);
    auto cut = [&good](size_t length) { return std::vector<BYTE>(good.begin(), good.begin() + length); };
    auto patched = [&good](size_t at, long long value) {
        std::vector<BYTE> bytes = good;
        const std::vector<BYTE> word = Ints({value});
        std::copy(word.begin(), word.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    std::vector<Damaged> cases = {
        {"cut inside the tab group's tab list", cut(tabPart + 8)},
        {"cut inside the tab group's own archive", cut(tabPart + 20)},
        {"cut just before the end", cut(good.size() - 1)},
        {"tab count out of bounds", patched(tabPart + 4, 100000)},
        {"no tabs", patched(tabPart + 4, 0)},
        {"a tab the frame does not have", patched(tabPart + 8, 999)},
        {"the tab group's class tag damaged", patched(tabPart + 16, 0x7FFF7FFF)},
    };
    // Cut at every tenth of its length.
    for (size_t tenth = 1; tenth < 10; ++tenth)
        cases.push_back({"cut at a tenth", cut(good.size() * tenth / 10)});
    for (const Damaged& c : cases) {
        ExpectRefused(c.value, c.name);
        uitest::PumpPending();
        EXPECT_EQ(kept, Places()) << c.name;
    }
}

TEST_F(PinnedLayoutStateTest, APinnedPaneKeepsItsOwnStateWithTheLayout)
{
    pinned->m_nMRUWidth = 77;
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    DWORD width = 0, size = sizeof(width);
    const std::wstring paneKey = g_layoutRoot + L"\\DARAControlBar-611";
    ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_CURRENT_USER, paneKey.c_str(), L"MRUWidth", RRF_RT_REG_DWORD, nullptr,
                                            &width, &size));
    EXPECT_EQ(77u, width);
    pinned->m_nMRUWidth = 5;
    ASSERT_TRUE(Manager()->LoadLayout(kLayoutProfile, 0));
    EXPECT_EQ(77, pinned->m_nMRUWidth);
}

// A floating pane comes back shown or hidden by its own saved state, and its
// frame with it.
TEST_F(LayoutStateTest, AFloatingPaneComesBackShownOrHiddenAsSaved)
{
    CDARADockingControlBar* pane = MakePane(601, CSize(130, 90));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(pane->FloatControlBar(CRect(Screen(250, 150), CSize(140, 100)), DM_UNKNOWN, true));
    ASSERT_NE(nullptr, pane->GetParentMiniFrame(TRUE));

    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "saved shown" : "saved hidden");
        pane->ShowControlBar(shown, FALSE, FALSE);
        uitest::PumpPending();
        ASSERT_EQ(shown, pane->IsVisible() != FALSE);
        ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
        // Since: the other way round.
        pane->ShowControlBar(!shown, FALSE, FALSE);
        uitest::PumpPending();

        ASSERT_TRUE(LoadSaved());
        uitest::PumpPending();
        CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, mini);
        EXPECT_EQ(shown, pane->IsVisible() != FALSE);
        EXPECT_EQ(shown, mini->IsWindowVisible() != FALSE);
        EXPECT_EQ(shown ? 1 : 0, mini->GetVisibleBarCount());
    }
    // Saved hidden and loaded, it still shows when asked to.
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(pane->GetParentMiniFrame(TRUE)->IsWindowVisible());
}

// While restoring is turned off, a layout read is not applied: the frame
// keeps the places its panes have; turned on again, the layout applies.
TEST_F(LayoutStateTest, ALayoutIsNotAppliedWhileRestoringIsOff)
{
    CDARADockingControlBar* pane = MakePane(601, CSize(150, 120));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    const CRect saved = InFrame(pane);
    ASSERT_TRUE(Manager()->SaveLayout(kLayoutProfile, 0));
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    const CRect moved = InFrame(pane);
    ASSERT_NE(saved, moved);

    Manager()->SetRestoreDisabled(TRUE);
    ASSERT_TRUE(LoadSaved());
    EXPECT_EQ(moved, InFrame(pane));
    EXPECT_EQ(CBRS_ALIGN_RIGHT, pane->GetCurrentAlignment());

    Manager()->SetRestoreDisabled(FALSE);
    ASSERT_TRUE(LoadSaved());
    EXPECT_EQ(saved, InFrame(pane));
    EXPECT_EQ(CBRS_ALIGN_LEFT, pane->GetCurrentAlignment());
}
