// The columns' arrangement in the registry: the exact bytes, the round
// trip, and saved states that do not fit the grid.
#include "GridTestSupport.h"
#include "officeui/foundation/DARARegistry.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using namespace grid_test;

namespace {

// A company key of this process's own: copies of the program running at the same time share
// HKEY_CURRENT_USER.
const std::wstring g_appKey = uitest::ProcessKey(L"GwGridStateTests");
// Points into g_appKey's buffer, which stays valid because that string is constant and is built
// first.
const wchar_t* const kAppKey = g_appKey.c_str();

// The application keeps its settings under a key of this test's own, with
// a workspace state registered, for the length of a test.
class StateScope {
public:
    // The key is deleted before the state is registered, so values left by a run that ended early
    // cannot reach a test.
    StateScope()
    {
        // Static, so the application object is made once however many scopes are opened. Its name
        // becomes the "gridstate" level of the registry path.
        static CWinApp app(L"gridstate");
        app.SetRegistryKey(kAppKey);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, CString(L"SOFTWARE\\") + kAppKey);
        auto* state = new CDARAWorkspaceState;
        state->m_strRegSection = L"Workspace";
        DARASetWorkspaceState(state, TRUE);
    }
    // Withdraws the workspace state and then deletes the key, so a later test finds neither.
    ~StateScope()
    {
        DARASetWorkspaceState(nullptr, FALSE);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, CString(L"SOFTWARE\\") + kAppKey);
    }
};

std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> out;
    for (int v : values)
        out.push_back(static_cast<BYTE>(v));
    return out;
}

// Columns A (shown, 100), B (hidden, 60), C (shown, 80).
void ThreeColumns(CDARAGridCtrl& grid)
{
    // Clears whatever columns the fixture made, so the indexes 0 to 2 are right for any grid
    // passed in.
    grid.GetColumnsInfo().RemoveAllColumns();
    grid.InsertColumn(0, L"A", 100);
    grid.InsertColumn(1, L"B", 60);
    grid.InsertColumn(2, L"C", 80);
    grid.SetColumnVisible(1, FALSE);
}

}  // namespace

TEST(GridState, SavedBytesOfASimpleArrangement)
{
    GridFixture f(0);
    ThreeColumns(f.Grid());
    CDARAGridCtrl::StateBlobs blobs;
    f.Grid().GetStateBlobs(blobs);
    // A 16-bit count with the low byte first, then one 32-bit value per column: 1 for shown, 0 for
    // hidden.
    EXPECT_EQ(Bytes({3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}), blobs.columns);
    // 0x64, 0x3C and 0x50 are the widths 100, 60 and 80. The hidden column keeps its width in the
    // saved state.
    EXPECT_EQ(Bytes({3, 0, 0x64, 0, 0, 0, 0x3C, 0, 0, 0, 0x50, 0, 0, 0}), blobs.widths);
    // An order that was never changed is saved as a count of zero, not as a list of all columns.
    EXPECT_EQ(Bytes({0, 0}), blobs.order);
    EXPECT_EQ(Bytes({0, 0}), blobs.grouping);
    EXPECT_EQ(Bytes({0, 0}), blobs.sorting);
    // Order, groups and a sort: counts, then 32-bit values (pairs for the map).
    f.Grid().GetColumnsInfo().MoveColumn(0, 2);
    f.Grid().InsertGroupColumn(0, 1);
    f.Grid().SetSortColumn(2, FALSE);
    f.Grid().GetStateBlobs(blobs);
    // Only the shown columns are listed, 2 and then 0; the hidden column 1 is left out.
    EXPECT_EQ(Bytes({2, 0, 2, 0, 0, 0, 0, 0, 0, 0}), blobs.order);
    EXPECT_EQ(Bytes({1, 0, 1, 0, 0, 0}), blobs.grouping);
    // One pair: column 2 and the direction -1, whose four bytes are all 0xFF.
    EXPECT_EQ(Bytes({1, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), blobs.sorting);
}

TEST(GridState, RoundTripThroughTheRegistry)
{
    StateScope scope;
    GridFixture saved(0);
    ThreeColumns(saved.Grid());
    saved.Grid().GetColumnsInfo().MoveColumn(0, 2);
    saved.Grid().InsertGroupColumn(0, 0);
    saved.Grid().SetSortColumn(2, FALSE);
    ASSERT_TRUE(saved.Grid().SaveState(L"ReportGrid", 0));
    HKEY key = nullptr;
    // The last part joins the name given to SaveState, "DARAGrid-" and the index, so each index
    // has a key of its own.
    const CString path = CString(L"SOFTWARE\\") + kAppKey + L"\\gridstate\\Workspace\\DARAGrids\\ReportGridDARAGrid-0";
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key));
    BYTE data[64];
    DWORD size = sizeof(data), type = 0;
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(key, L"LastFieldChooserPos", nullptr, &type, data, &size));
    EXPECT_EQ(16u, size);
    // RegQueryValueExW replaced size with the 16 bytes it returned, so the buffer's full size has
    // to be set again before the next query.
    size = sizeof(data);
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(key, L"IsFieldChooserVisible", nullptr, &type, data, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    ::RegCloseKey(key);

    // This grid starts with three visible columns 50 wide, so the widths, the hidden column and
    // the order checked below can only come from the registry.
    GridFixture loaded(3, 50);
    ASSERT_TRUE(loaded.Grid().LoadState(L"ReportGrid", 0));
    CDARAGridColumnList& columns = loaded.Grid().GetColumnsInfo();
    EXPECT_FALSE(columns.IsColumnVisible(1));
    EXPECT_EQ(100, columns.GetColumnWidth(0));
    EXPECT_EQ(80, columns.GetColumnWidth(2));
    EXPECT_EQ((std::vector<int>{2, 0}), columns.VisibleInOrder());
    EXPECT_EQ(0, columns.GetGroupColumn(0));
    EXPECT_EQ(-1, columns.GetSortState(2));
    // Another index has nothing saved.
    EXPECT_FALSE(loaded.Grid().LoadState(L"ReportGrid", 1));
}

TEST(GridState, NothingIsKeptWithoutAWorkspace)
{
    // Clears the state explicitly, so the result does not depend on which test ran before.
    DARASetWorkspaceState(nullptr, FALSE);
    GridFixture f(2);
    EXPECT_FALSE(f.Grid().SaveState(L"ReportGrid", 0));
    EXPECT_FALSE(f.Grid().LoadState(L"ReportGrid", 0));
}

TEST(GridState, AStateThatDoesNotFitIsDiscardedWhole)
{
    GridFixture source(0);
    ThreeColumns(source.Grid());
    CDARAGridCtrl::StateBlobs good;
    // Each case replaces one blob of this valid set, so a refusal can only come from that blob.
    source.Grid().GetStateBlobs(good);

    struct Case {
        const char* what;
        // A pointer to member that says which blob the bytes replace. The truncated archive, for
        // example, claims 3 values, which need 12 bytes, and has 2.
        std::vector<BYTE> CDARAGridCtrl::StateBlobs::*field;
        std::vector<BYTE> bytes;
    } const cases[] = {
        {"order names a missing column", &CDARAGridCtrl::StateBlobs::order, Bytes({2, 0, 9, 0, 0, 0, 0, 0, 0, 0})},
        {"order names a hidden column", &CDARAGridCtrl::StateBlobs::order, Bytes({2, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
        {"order repeats a column", &CDARAGridCtrl::StateBlobs::order, Bytes({2, 0, 2, 0, 0, 0, 2, 0, 0, 0})},
        {"grouping by a negative column", &CDARAGridCtrl::StateBlobs::grouping, Bytes({1, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"sorting a missing column", &CDARAGridCtrl::StateBlobs::sorting, Bytes({1, 0, 7, 0, 0, 0, 1, 0, 0, 0})},
        {"sorting with a bad direction", &CDARAGridCtrl::StateBlobs::sorting, Bytes({1, 0, 0, 0, 0, 0, 5, 0, 0, 0})},
        {"a truncated archive", &CDARAGridCtrl::StateBlobs::grouping, Bytes({3, 0, 1, 0})},
        {"four columns saved", &CDARAGridCtrl::StateBlobs::columns, Bytes({4, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        GridFixture target(3, 50);
        CDARAGridCtrl::StateBlobs blobs = good;
        blobs.*(c.field) = c.bytes;
        EXPECT_FALSE(target.Grid().ApplyStateBlobs(blobs)) << c.what;
        CDARAGridColumnList& columns = target.Grid().GetColumnsInfo();
        // The valid blobs would hide column 1 and set the first width to 100. Finding it visible
        // and 50 wide shows that nothing was applied before the bad part was met.
        EXPECT_TRUE(columns.IsColumnVisible(1)) << c.what;
        EXPECT_EQ(50, columns.GetColumnWidth(0)) << c.what;
        EXPECT_EQ(0, columns.GetGroupColumnCount()) << c.what;
        EXPECT_EQ(0, columns.GetSortColumnCount()) << c.what;
    }
    // The unaltered set is accepted by the same kind of grid, which shows that the refusals above
    // were due to the changed bytes.
    GridFixture target(3, 50);
    EXPECT_TRUE(target.Grid().ApplyStateBlobs(good));
    EXPECT_FALSE(target.Grid().GetColumnsInfo().IsColumnVisible(1));
}
