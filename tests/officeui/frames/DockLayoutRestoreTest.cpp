// A saved layout puts the docked bars back: whatever the user did with them
// since, each comes back to its saved side, row and place; saved values
// that name rows no layout has, and bars the frame no longer has, are
// dealt with without harm.
#include "FrameBars.h"

#include "officeui/toolbars/DARAToolBar.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using frametest::FrameBarsTest;
using frametest::SizedBar;

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_restoreRoot = uitest::ProcessKey(L"Software\\gwmigrate-tests\\dockrestore");

const wchar_t* const kRestoreRoot = g_restoreRoot.c_str();
const std::wstring kRestoreProfileKey = g_restoreRoot + L"\\";
const wchar_t* const kRestoreProfile = kRestoreProfileKey.c_str();

// Where a bar is docked: its dock bar, its row there and its rectangle.
struct Place {
    CDARADockBar* dockBar = nullptr;
    int row = -1;
    CRect rect;
    bool operator==(const Place& other) const
    {
        return dockBar == other.dockBar && row == other.row && rect == other.rect;
    }
};

void PrintTo(const Place& place, std::ostream* os)
{
    *os << "dock bar " << place.dockBar << " row " << place.row << " ";
    ::PrintTo(place.rect, os);
}

class DockLayoutRestoreTest : public FrameBarsTest {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kRestoreRoot);
        FrameBarsTest::SetUp();
    }
    void TearDown() override
    {
        FrameBarsTest::TearDown();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kRestoreRoot);
    }
    CDARADockBar* Left() { return Manager()->DockBarOfSide(CBRS_ALIGN_LEFT); }
    Place PlaceOf(CDARAControlBar* bar)
    {
        Place place;
        place.dockBar = bar->GetParentDockBar();
        if (place.dockBar)
            place.row = place.dockBar->FindRowIndex(bar->GetDockBarRow());
        place.rect = InFrame(bar);
        return place;
    }
    // Top: "first" (200 x 26) at 0 and "third" (100 x 26) at 300 in row 0,
    // "second" (100 x 20) in row 1; left: "side" (30 x 80).
    void DockFour()
    {
        DockTwoRows(first, second);
        third = MakeBar(103, CSize(100, 26));
        DockAt(third, 300, 0);
        side = MakeBar(104, CSize(30, 80));
        Manager()->DockControlBar(side, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
    }
    void Load()
    {
        ASSERT_TRUE(Manager()->LoadLayout(kRestoreProfile, 0));
        Manager()->ApplyLoadedLayout();
        frame->RecalcLayout();
    }
    // The key a bar of that id keeps its docked place under.
    static std::wstring BarKey(UINT id) { return std::wstring(kRestoreProfile) + L"DARAControlBar-" + std::to_wstring(id); }

    SizedBar* first = nullptr;
    SizedBar* second = nullptr;
    SizedBar* third = nullptr;
    SizedBar* side = nullptr;
};

}  // namespace

TEST_F(DockLayoutRestoreTest, MovedBarsComeBackToTheirSavedRowsAndPlaces)
{
    DockFour();
    ASSERT_EQ(2, Top()->GetRowCount());
    std::vector<SizedBar*> all = {first, second, third, side};
    std::vector<Place> saved;
    for (SizedBar* bar : all)
        saved.push_back(PlaceOf(bar));
    ASSERT_EQ(CRect(300, 0, 400, 26), saved[2].rect);
    ASSERT_EQ(1, saved[1].row);
    ASSERT_EQ(Left(), saved[3].dockBar);
    ASSERT_TRUE(Manager()->SaveLayout(kRestoreProfile, 0));

    // The user moves every bar: "third" before "first", "second" to the
    // left side, "side" to the top, "first" off the frame to float.
    ASSERT_TRUE(Top()->DockBarBefore(third, first));
    Manager()->DockControlBar(second, AFX_IDW_DOCKBAR_LEFT);
    Manager()->DockControlBar(side, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(first->FloatControlBar(CRect(Screen(200, 200), CSize(200, 26)), DM_RECT, true));
    frame->RecalcLayout();
    ASSERT_NE(nullptr, first->GetParentMiniFrame(TRUE));
    ASSERT_EQ(Left(), second->GetParentDockBar());
    ASSERT_EQ(Top(), side->GetParentDockBar());

    Load();
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(saved[i], PlaceOf(all[i])) << "bar " << all[i]->GetDlgCtrlID();
    EXPECT_EQ(nullptr, first->GetParentMiniFrame(TRUE));
    EXPECT_EQ(2, Top()->GetRowCount());
    EXPECT_EQ(1, Left()->GetRowCount());
    // The dock bars are as thick as their rows again.
    EXPECT_EQ(46, InFrame(Top()).Height());
    EXPECT_EQ(30, InFrame(Left()).Width());
}

TEST_F(DockLayoutRestoreTest, ToolbarsComeBackWithTheirOwnState)
{
    auto makeToolBar = [this](UINT id) {
        auto* bar = new CDARAToolBar;
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        for (UINT command : {0x7501u, 0x7502u, 0x7503u})
            bar->InsertButton(new CDARAToolbarButton(command, -1, L"B"));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        return bar;
    };
    // Each in a row of its own.
    CDARAToolBar* upper = makeToolBar(0x7402);
    CDARAToolBar* lower = makeToolBar(0x7403);
    ASSERT_EQ(2, Top()->GetRowCount());
    const Place upperSaved = PlaceOf(upper), lowerSaved = PlaceOf(lower);
    ASSERT_EQ(0, upperSaved.row);
    ASSERT_EQ(1, lowerSaved.row);
    // Toolbars save and load their places with their buttons.
    for (CDARAToolBar* bar : {upper, lower})
        ASSERT_TRUE(bar->SaveState(kRestoreProfile, -1, (UINT)-1));
    ASSERT_TRUE(Manager()->SaveLayout(kRestoreProfile, 0));

    // Swapped over: "lower" first, "upper" joins it in its row.
    Top()->DockBarBefore(lower, upper);
    Manager()->DockControlBar(upper, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ASSERT_EQ(Left(), upper->GetParentDockBar());

    for (CDARAToolBar* bar : {upper, lower})
        ASSERT_TRUE(bar->LoadState(kRestoreProfile, -1, (UINT)-1));
    Load();
    EXPECT_EQ(upperSaved, PlaceOf(upper));
    EXPECT_EQ(lowerSaved, PlaceOf(lower));
    EXPECT_EQ(3, upper->GetCount());
}

TEST_F(DockLayoutRestoreTest, SavedRowsNoLayoutHasEndInANewLastRow)
{
    const struct {
        const char* name;
        int index;  // saved for "third"
        int row;    // its row after the load
    } cases[] = {
        {"the saved row", 0, 0},
        {"a row just past the last", 2, 2},
        {"rows past the last close up", 9, 2},
        {"a negative index is the first row", -3, 0},
        {"an index no layout has", 1000000, 2},
    };
    DockFour();
    ASSERT_TRUE(Manager()->SaveLayout(kRestoreProfile, 0));
    for (const auto& c : cases) {
        // The saved value is really there to be changed.
        DWORD old = 0, size = sizeof(old);
        ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_CURRENT_USER, BarKey(103).c_str(), L"RecentRowIndex",
                                                RRF_RT_REG_DWORD, nullptr, &old, &size))
            << c.name;
        const DWORD index = static_cast<DWORD>(c.index);
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(HKEY_CURRENT_USER, BarKey(103).c_str(), L"RecentRowIndex",
                                                   REG_DWORD, &index, sizeof(index)))
            << c.name;
        Load();
        EXPECT_EQ(Top(), third->GetParentDockBar()) << c.name;
        EXPECT_EQ(c.row, PlaceOf(third).row) << c.name;
        EXPECT_EQ(300, InFrame(third).left) << c.name;
        // The others keep their rows; no empty row is left behind.
        EXPECT_EQ(0, PlaceOf(first).row) << c.name;
        EXPECT_EQ(1, PlaceOf(second).row) << c.name;
        const int rows = c.row == 2 ? 3 : 2;
        ASSERT_EQ(rows, Top()->GetRowCount()) << c.name;
        for (int i = 0; i < rows; ++i)
            EXPECT_FALSE(Top()->GetRow(i)->IsEmpty()) << c.name << " row " << i;
    }
}

TEST_F(DockLayoutRestoreTest, BarsTheFrameNoLongerHasOrNeverSavedAreLeftOut)
{
    DockFour();
    ASSERT_TRUE(Manager()->SaveLayout(kRestoreProfile, 0));
    const Place thirdSaved = PlaceOf(third);

    // "first" is gone, "second" has moved to the left side, and a bar the
    // layout never saw is docked there too.
    first->DestroyWindow();
    Manager()->DockControlBar(second, AFX_IDW_DOCKBAR_LEFT);
    SizedBar* fresh = MakeBar(105, CSize(30, 60));
    Manager()->DockControlBar(fresh, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    const CDARADockBarRow* freshRow = fresh->GetDockBarRow();
    ASSERT_NE(nullptr, freshRow);

    Load();
    EXPECT_EQ(thirdSaved, PlaceOf(third));
    EXPECT_EQ(Top(), second->GetParentDockBar());
    EXPECT_EQ(1, PlaceOf(second).row);
    EXPECT_EQ(Left(), side->GetParentDockBar());
    // Not saved, not moved.
    EXPECT_EQ(Left(), fresh->GetParentDockBar());
    EXPECT_EQ(freshRow, fresh->GetDockBarRow());

    // A side with nothing to dock to leaves a bar where it is.
    const DWORD bottom = CBRS_ALIGN_BOTTOM;
    side->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP);
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(HKEY_CURRENT_USER, BarKey(104).c_str(), L"RecentFrameAlignment",
                                               REG_DWORD, &bottom, sizeof(bottom)));
    Load();
    EXPECT_EQ(Left(), side->GetParentDockBar());
    EXPECT_NE(nullptr, side->GetDockBarRow());
}

TEST_F(DockLayoutRestoreTest, BarsSavedFloatingFloatAgainWhereTheyWere)
{
    DockFour();
    ASSERT_TRUE(third->FloatControlBar(CRect(Screen(200, 200), CSize(100, 26)), DM_RECT, true));
    frame->RecalcLayout();
    CDARAMiniFrameWnd* mini = third->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    CRect saved;
    mini->GetWindowRect(&saved);
    ASSERT_TRUE(Manager()->SaveLayout(kRestoreProfile, 0));

    // Since: docked to the left side, or floated elsewhere.
    const struct {
        const char* name;
        bool docked;
    } cases[] = {{"docked since", true}, {"moved since", false}};
    for (const auto& c : cases) {
        if (c.docked) {
            Manager()->DockControlBar(third, AFX_IDW_DOCKBAR_LEFT);
            frame->RecalcLayout();
            ASSERT_EQ(Left(), third->GetParentDockBar()) << c.name;
        } else {
            CDARAMiniFrameWnd* now = third->GetParentMiniFrame(TRUE);
            ASSERT_NE(nullptr, now) << c.name;
            now->SetWindowPos(nullptr, saved.left + 70, saved.top + 40, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Load();
        CDARAMiniFrameWnd* again = third->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, again) << c.name;
        EXPECT_EQ(nullptr, third->GetParentDockBar()) << c.name;
        CRect now;
        again->GetWindowRect(&now);
        EXPECT_EQ(saved, now) << c.name;
        EXPECT_TRUE(again->IsWindowVisible()) << c.name;
        // The bars saved docked stay in their places.
        EXPECT_EQ(Left(), side->GetParentDockBar()) << c.name;
        EXPECT_EQ(0, PlaceOf(first).row) << c.name;
    }
}

// A toolbar keeps the row its dock bar puts it in, told again whenever rows
// come, go or change places; that row is what its saved state names, and a
// loaded layout puts it back there. A plain bar keeps no row of its own.
TEST_F(DockLayoutRestoreTest, ToolbarsKeepTheRowTheirDockBarTellsThemAndComeBackToIt)
{
    auto makeToolBar = [this](UINT id) {
        auto* bar = new CDARAToolBar;
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        bar->InsertButton(new CDARAToolbarButton(0x7501, -1, L"B"));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        return bar;
    };
    auto toldRow = [](CDARABaseControlBar* bar) {
        int row = -1;
        return bar->GetRowIndex(row) ? row : -1;
    };
    // One row each, top to bottom.
    std::vector<CDARAToolBar*> tools;
    for (UINT id : {0x7411u, 0x7412u, 0x7413u}) {
        tools.push_back(makeToolBar(id));
        Manager()->DockControlBar(tools.back(), AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
    }
    SizedBar* plain = MakeBar(0x7414, CSize(100, 20));
    Manager()->DockControlBar(plain, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    ASSERT_EQ(4, Top()->GetRowCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, toldRow(tools[i])) << "toolbar " << i;
    EXPECT_EQ(-1, toldRow(plain));

    // Rows that change places, or a row that goes, renumber the rows after.
    Top()->SwapRows(Top()->GetRow(1), Top()->GetRow(2));
    EXPECT_EQ(2, toldRow(tools[1]));
    EXPECT_EQ(1, toldRow(tools[2]));
    ASSERT_TRUE(tools[0]->FloatControlBar(CRect(Screen(200, 200), CSize(100, 26)), DM_RECT, true));
    frame->RecalcLayout();
    ASSERT_EQ(3, Top()->GetRowCount());
    EXPECT_EQ(1, toldRow(tools[1]));
    EXPECT_EQ(0, toldRow(tools[2]));
    // A row put in first moves every row on; taken out again, back.
    CDARAControlBar* upper = tools[2];
    POSITION first = nullptr;
    ASSERT_NE(nullptr, Top()->GetNextVisibleRow(first, TRUE));
    CDARADockBarRow* added = Top()->AddRow(first, 20);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(2, toldRow(tools[1]));
    EXPECT_EQ(1, toldRow(upper));
    Top()->RemoveRow(added);
    EXPECT_EQ(1, toldRow(tools[1]));
    EXPECT_EQ(0, toldRow(upper));

    // The saved state names the row the toolbar was told.
    ASSERT_TRUE(tools[1]->SaveState(kRestoreProfile, -1, (UINT)-1));
    DWORD saved = 0, size = sizeof(saved);
    ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_CURRENT_USER, BarKey(0x7412).c_str(), L"RecentRowIndex",
                                            RRF_RT_REG_DWORD, nullptr, &saved, &size));
    EXPECT_EQ(1u, saved);

    // Saved, moved to another row, loaded: back in its row. Toolbars keep
    // their places with their own state.
    for (CDARAToolBar* bar : tools)
        ASSERT_TRUE(bar->SaveState(kRestoreProfile, -1, (UINT)-1));
    ASSERT_TRUE(Manager()->SaveLayout(kRestoreProfile, 0));
    Top()->DockBarBefore(tools[1], upper);
    frame->RecalcLayout();
    ASSERT_EQ(0, PlaceOf(tools[1]).row);
    ASSERT_EQ(0, toldRow(tools[1]));
    for (CDARAToolBar* bar : tools)
        ASSERT_TRUE(bar->LoadState(kRestoreProfile, -1, (UINT)-1));
    Load();
    EXPECT_EQ(1, PlaceOf(tools[1]).row);
    EXPECT_EQ(1, toldRow(tools[1]));
    EXPECT_EQ(0, PlaceOf(upper).row);
}

// While a layout comes back, a bar saved hidden but shown since counts as
// hidden in its row: the bars restored beside it do not push it off its
// own place, where it shows again when the user asks for it.
TEST_F(DockLayoutRestoreTest, ABarSavedHiddenIsNotPushedOffItsPlaceAsTheLayoutComesBack)
{
    // "last" may no longer dock at the top: the load leaves it in its row,
    // where it is, and hides it only when its turn comes, after "middle".
    std::vector<SizedBar*> row = DockRow({{111, CSize(100, 26), CSize(0, 0), 0},
                                          {112, CSize(100, 26), CSize(0, 0), 150},
                                          {113, CSize(100, 26), CSize(0, 0), 300}});
    SizedBar* middle = row[1];
    SizedBar* last = row[2];
    ASSERT_EQ(middle->GetDockBarRow(), last->GetDockBarRow());
    ASSERT_EQ(row[0]->GetDockBarRow(), last->GetDockBarRow());
    last->ShowControlBar(FALSE, FALSE, FALSE);
    frame->RecalcLayout();
    ASSERT_FALSE(last->IsWindowVisible());
    // "middle" dragged over the hidden bar's place.
    PressOn(middle);
    MoveMouseBy(middle, 50, 0);
    MoveMouseBy(middle, 50, 0);
    Release(middle);
    frame->RecalcLayout();
    ASSERT_EQ(CRect(250, 0, 350, 26), InFrame(middle));
    ASSERT_EQ(middle->GetDockBarRow(), last->GetDockBarRow());
    ASSERT_TRUE(Manager()->SaveLayout(kRestoreProfile, 0));

    // Since: "last" shown again (it pushes "middle" back) and kept from the
    // top.
    last->ShowControlBar(TRUE, FALSE, FALSE);
    frame->RecalcLayout();
    ASSERT_TRUE(last->IsWindowVisible());
    ASSERT_EQ(CRect(300, 0, 400, 26), InFrame(last));
    last->EnableDocking(CBRS_ALIGN_LEFT);

    Load();
    EXPECT_FALSE(last->IsWindowVisible());
    EXPECT_EQ(CRect(0, 0, 100, 26), InFrame(row[0]));
    EXPECT_EQ(CRect(250, 0, 350, 26), InFrame(middle));

    // Shown again, "last" comes back at its own place.
    last->ShowControlBar(TRUE, FALSE, FALSE);
    frame->RecalcLayout();
    EXPECT_EQ(CRect(300, 0, 400, 26), InFrame(last));
    EXPECT_EQ(middle->GetDockBarRow(), last->GetDockBarRow());
}

// A bar the layout does not know keeps its room in its row while the
// layout comes back: the restored bars do not land on it.
TEST_F(DockLayoutRestoreTest, ABarTheLayoutDoesNotKnowKeepsItsRoomAsTheLayoutComesBack)
{
    std::vector<SizedBar*> row = DockRow({{121, CSize(100, 26), CSize(0, 0), 0},
                                          {123, CSize(100, 26), CSize(0, 0), 150}});
    ASSERT_TRUE(Manager()->SaveLayout(kRestoreProfile, 0));
    SizedBar* fresh = MakeBar(122, CSize(100, 26));
    DockAt(fresh, 100, 0);
    ASSERT_EQ(row[0]->GetDockBarRow(), fresh->GetDockBarRow());

    ASSERT_TRUE(Manager()->LoadLayout(kRestoreProfile, 0));
    Manager()->ApplyLoadedLayout();
    EXPECT_EQ(row[0]->GetDockBarRow(), row[1]->GetDockBarRow());
    EXPECT_EQ(CRect(0, 0, 100, 26), InFrame(row[0]));
    EXPECT_EQ(CRect(100, 0, 200, 26), InFrame(fresh));
    EXPECT_EQ(CRect(200, 0, 300, 26), InFrame(row[1]));
}
