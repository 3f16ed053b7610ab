// Customizing by drag and drop, driven by synthetic drag events: what the
// drop target accepts, where a dropped button lands on a bar or a menu,
// moving within a bar, moving and copying between bars, dragging a button
// off every bar, and the drag source's cursors.
#include "ColorFixture.h"

#include "officeui/toolbars/DARAToolBar.h"

#include "UiHarness.h"

#include <algorithm>

namespace colortest {
namespace {

// Drives button drag and drop by calling the toolbar's drag methods directly, without running an
// OLE drag loop. A test fills a data object with BeginButtonDrag on the source bar, hands it to
// the receiving bar's drop target or OnDrop, and then tells the source bar the outcome with
// OnDragFinished, using the index the button had when the drag began. Drop points are derived from
// the buttons' laid-out rectangles, and results are checked by comparing command ids in bar order.
// The static customizing flag, shared by the bars, has to be on for a drop to be taken.
constexpr UINT kA = 0x8500;

// A data object over a new data source; both released at the end.
struct DragData {
    DragData() : source(new COleDataSource)
    {
        // GetInterface hands out the pointer without adding a reference, so it is attached with
        // FALSE: the data object must not release what it does not own.
        object.Attach(static_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject)), FALSE);
    }
    ~DragData()
    {
        // The borrowed pointer is let go first, because InternalRelease gives up the reference
        // that came with new and so ends the source.
        object.Release();
        source->InternalRelease();
    }
    COleDataSource* source;
    COleDataObject object;
};

// Two bars of three buttons each, one above the other: the first holds kA to kA + 2 and the second
// kA + 10 to kA + 12, so an id tells which bar a button came from.
class DragDropTest : public ColorBarTest {
protected:
    void SetUp() override
    {
        ColorBarTest::SetUp();
        for (CDARAToolBar* bar : {&first, &second}) {
            ASSERT_TRUE(bar->Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, bar == &first ? 0x9201 : 0x9202));
            for (UINT i = 0; i < 3; ++i)
                bar->InsertButton(CDARAToolbarButton(kA + (bar == &first ? 0 : 10) + i, -1, L"Btn"));
            bar->MoveWindow(CRect(0, bar == &first ? 0 : 40, 300, bar == &first ? 30 : 70));
            // The tests read m_rect to find their drop points, so the layout has to run after the
            // buttons are in and the bar has its size.
            bar->AdjustLayout();
            bar->AdjustLocations();
        }
        CDARAToolBar::s_bCustomizing = TRUE;
    }
    void TearDown() override
    {
        // The flag is static and would otherwise stay on for later tests; TearDown also runs when
        // an ASSERT ended the test early.
        CDARAToolBar::s_bCustomizing = FALSE;
        first.DestroyWindow();
        second.DestroyWindow();
        ColorBarTest::TearDown();
    }
    static std::vector<UINT> Ids(CDARAToolBar& bar)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i)
            ids.push_back(bar.GetButton(i)->m_nID);
        return ids;
    }
    // One pixel inside the left edge at middle height, in the bar's client coordinates; a drop
    // here goes before button i.
    static CPoint LeftHalf(CDARAToolBar& bar, int i)
    {
        const CRect r = bar.GetButton(i)->m_rect;
        return CPoint(r.left + 1, r.CenterPoint().y);
    }
    // The right edge of a CRect is exclusive, so right - 2 is safely inside the button; a drop
    // here goes after button i, at i + 1.
    static CPoint RightHalf(CDARAToolBar& bar, int i)
    {
        const CRect r = bar.GetButton(i)->m_rect;
        return CPoint(r.right - 2, r.CenterPoint().y);
    }
    CDARAToolBar first;
    CDARAToolBar second;
};

TEST_F(DragDropTest, TargetTakesButtonsOnlyWhileCustomizing)
{
    DragData data;
    ASSERT_TRUE(first.BeginButtonDrag(0, *data.source));
    CDARAToolbarDropTarget& target = second.GetDropTarget();
    const CPoint at = LeftHalf(second, 1);
    // The same button over the same point is a move without a key and a copy with Ctrl held.
    EXPECT_EQ(target.OnDragEnter(&second, &data.object, 0, at), DROPEFFECT_MOVE);
    EXPECT_EQ(target.OnDragOver(&second, &data.object, MK_CONTROL, at), DROPEFFECT_COPY);
    // Hovering records the insertion place, here 1 for the left half of button 1; leaving resets
    // it to -1.
    EXPECT_EQ(second.GetDragIndex(), 1);
    target.OnDragLeave(&second);
    EXPECT_EQ(second.GetDragIndex(), -1);
    // The data still holds a button, so only the flag can be the reason for the refusals that
    // follow, both while hovering and on the drop itself.
    CDARAToolBar::s_bCustomizing = FALSE;
    EXPECT_EQ(target.OnDragOver(&second, &data.object, 0, at), DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDropEx(&second, &data.object, DROPEFFECT_MOVE, DROPEFFECT_MOVE, at), DROPEFFECT_NONE);
    CDARAToolBar::s_bCustomizing = TRUE;
    // Text is not a button.
    DragData text;
    // CacheGlobalData takes over the memory handle, so the test does not free it.
    text.source->CacheGlobalData(CF_UNICODETEXT, ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8));
    EXPECT_EQ(target.OnDragOver(&second, &text.object, 0, at), DROPEFFECT_NONE);
    EXPECT_EQ(Ids(second), (std::vector<UINT>{kA + 10, kA + 11, kA + 12}));
    first.OnDragFinished(0, DROPEFFECT_NONE, TRUE);
}

TEST_F(DragDropTest, DropLandsBeforeTheButtonWhoseHalfItHits)
{
    struct Case {
        bool right;
        int button;
        int index;
    };
    // The left half of button i gives i and the right half gives i + 1, so the right half of the
    // last button, 2, gives 3, which appends.
    for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 1}, Case{false, 2, 2}, Case{true, 2, 3}}) {
        CRect mark;
        const CPoint at = c.right ? RightHalf(second, c.button) : LeftHalf(second, c.button);
        EXPECT_EQ(second.FindInsertionIndex(at, mark), c.index) << c.button << (c.right ? " right" : " left");
        EXPECT_FALSE(mark.IsRectEmpty());
    }
    // Left of the first button (outside the client area), also above the
    // bar: the first place, marked at the first button's left edge.
    const int firstLeft = second.GetButton(0)->m_rect.left;
    for (const CPoint at : {CPoint(-5, 5), CPoint(-5, -8)}) {
        CRect mark;
        EXPECT_EQ(second.FindInsertionIndex(at, mark), 0) << at.x << "," << at.y;
        // The mark is 6 wide and centred on the edge, but is shifted rather than cut at the
        // window's border: a first button at 5 gives 2 to 8, one at 0 gives 0 to 6.
        EXPECT_EQ(mark.left, (std::max)(firstLeft - 3, 0)) << at.x << "," << at.y;
        EXPECT_EQ(mark.Width(), 6) << at.x << "," << at.y;
    }
}

// A bar taller than its row: a single row reaches down by its own height
// again (its gap), so the gap under it still belongs to it, but below that a
// drop has no place.
TEST_F(DragDropTest, BelowEveryRowADropHasNoPlace)
{
    second.MoveWindow(CRect(0, 40, 300, 120));
    CRect client;
    second.GetClientRect(&client);
    const CRect button = second.GetButton(1)->m_rect;
    // The row's height plus a gap of the same size; y values below this belong to the row, and y
    // equal to it is the first that does not.
    const int pitch = 2 * second.GetRowHeight();
    // These two checks guard the premises of the cases: the gap point must lie within the row's
    // reach, and the point below it still inside the client area.
    ASSERT_LT(button.bottom + 2, pitch) << "the gap under the row";
    ASSERT_LT(pitch, client.bottom) << "room below the row";
    const struct {
        const char* name;
        CPoint at;
        int index;
    } cases[] = {{"in the gap under the row, under a button's left half", CPoint(button.left + 1, button.bottom + 2), 1},
                 {"in the gap under the row, right of every button", CPoint(client.right - 2, button.bottom + 2), 3},
                 {"below every row", CPoint(button.left + 1, pitch), -1}};
    for (const auto& c : cases) {
        CRect mark;
        EXPECT_EQ(second.FindInsertionIndex(c.at, mark), c.index) << c.name;
        // The mark must be empty exactly when there is no place, so nothing is drawn for a drop
        // that would be refused.
        EXPECT_EQ(mark.IsRectEmpty(), c.index < 0) << c.name;
    }
}

TEST_F(DragDropTest, MoveToAnotherBarTakesTheButtonFromTheFirst)
{
    DragData data;
    ASSERT_TRUE(first.BeginButtonDrag(1, *data.source));
    const CPoint at = RightHalf(second, 0);
    EXPECT_EQ(second.GetDropTarget().OnDropEx(&second, &data.object, DROPEFFECT_MOVE, DROPEFFECT_MOVE, at),
              DROPEFFECT_MOVE);
    first.OnDragFinished(1, DROPEFFECT_MOVE, FALSE);
    // The right half of button 0 is place 1, so kA + 1 lands between kA + 10 and kA + 11.
    EXPECT_EQ(Ids(second), (std::vector<UINT>{kA + 10, kA + 1, kA + 11, kA + 12}));
    EXPECT_EQ(Ids(first), (std::vector<UINT>{kA, kA + 2}));
}

// A button that turns down the second bar of the fixture.
class ChoosyButton : public CDARAToolbarButton {
    // MFC serialization creates objects by class through the default constructor, which is why the
    // class has one beside the constructor the test uses.
    DECLARE_SERIAL(ChoosyButton)
public:
    ChoosyButton() = default;
    ChoosyButton(UINT id, LPCTSTR text) : CDARAToolbarButton(id, -1, text) {}
    BOOL AcceptDrop(CDARAToolBar* pTarget) override { return pTarget != s_pRefused; }
    // Static, so an object created anew from the dragged data gives the same answer as the
    // original; null refuses no bar.
    static CDARAToolBar* s_pRefused;
};
IMPLEMENT_SERIAL(ChoosyButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)
CDARAToolBar* ChoosyButton::s_pRefused = nullptr;

TEST_F(DragDropTest, ABarTheButtonTurnsDownGetsNothingAndAnAcceptedCopyLeavesItsCollection)
{
    ChoosyButton::s_pRefused = &second;
    first.InsertButton(ChoosyButton(kA + 5, L"Choosy"));
    first.AdjustLayout();
    {
        DragData data;
        ASSERT_TRUE(first.BeginButtonDrag(3, *data.source));
        // OnDrop is called directly here, so its FALSE shows the button's own refusal even though
        // the bars are being customized.
        EXPECT_FALSE(second.OnDrop(&data.object, DROPEFFECT_COPY, LeftHalf(second, 0)));
        first.OnDragFinished(3, DROPEFFECT_NONE, TRUE);  // let go with Esc: the button stays where it was
    }
    EXPECT_EQ(Ids(second), (std::vector<UINT>{kA + 10, kA + 11, kA + 12}));
    EXPECT_EQ(Ids(first), (std::vector<UINT>{kA, kA + 1, kA + 2, kA + 5}));

    // Another bar takes it; the copy there is no longer one from a collection.
    ChoosyButton::s_pRefused = nullptr;
    // Set on the original only, to show that the copy arrives with the flag cleared.
    first.GetButton(3)->m_bDragFromCollection = TRUE;
    {
        DragData data;
        ASSERT_TRUE(first.BeginButtonDrag(3, *data.source));
        EXPECT_TRUE(second.OnDrop(&data.object, DROPEFFECT_COPY, LeftHalf(second, 0)));
        first.OnDragFinished(3, DROPEFFECT_COPY, FALSE);
    }
    ASSERT_EQ(Ids(second), (std::vector<UINT>{kA + 5, kA + 10, kA + 11, kA + 12}));
    // The copy keeps its derived class and does not become a plain CDARAToolbarButton.
    EXPECT_TRUE(second.GetButton(0)->IsKindOf(RUNTIME_CLASS(ChoosyButton)));
    EXPECT_FALSE(second.GetButton(0)->m_bDragFromCollection);
}

TEST_F(DragDropTest, CopyWithCtrlLeavesTheOriginal)
{
    DragData data;
    ASSERT_TRUE(first.BeginButtonDrag(2, *data.source));
    const CPoint at = LeftHalf(second, 0);
    // The effect answered while hovering is passed on to the drop and to the source, as OLE does
    // in a real drag.
    const DROPEFFECT effect = second.GetDropTarget().OnDragOver(&second, &data.object, MK_CONTROL, at);
    ASSERT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(second.GetDropTarget().OnDropEx(&second, &data.object, effect, effect, at), DROPEFFECT_COPY);
    first.OnDragFinished(2, effect, FALSE);
    EXPECT_EQ(Ids(second), (std::vector<UINT>{kA + 2, kA + 10, kA + 11, kA + 12}));
    EXPECT_EQ(Ids(first), (std::vector<UINT>{kA, kA + 1, kA + 2}));
}

TEST_F(DragDropTest, MoveWithinTheBarReordersIt)
{
    {
        DragData data;
        ASSERT_TRUE(first.BeginButtonDrag(0, *data.source));
        // The place is counted with the original still in the bar: the right half of button 2 is
        // place 3, and once the original at 0 is gone the order is kA + 1, kA + 2, kA.
        EXPECT_TRUE(first.OnDrop(&data.object, DROPEFFECT_MOVE, RightHalf(first, 2)));
        first.OnDragFinished(0, DROPEFFECT_MOVE, FALSE);
        EXPECT_EQ(Ids(first), (std::vector<UINT>{kA + 1, kA + 2, kA}));
    }
    {
        // Dropped back on its own place: nothing changes, nothing is lost.
        DragData data;
        ASSERT_TRUE(first.BeginButtonDrag(1, *data.source));
        // Place 1 is where button 1 already stands; the drop still counts as taken, and the move
        // must not remove the only button.
        EXPECT_TRUE(first.OnDrop(&data.object, DROPEFFECT_MOVE, LeftHalf(first, 1)));
        first.OnDragFinished(1, DROPEFFECT_MOVE, FALSE);
        EXPECT_EQ(Ids(first), (std::vector<UINT>{kA + 1, kA + 2, kA}));
    }
}

TEST_F(DragDropTest, DraggedOffEveryBarTheButtonGoesUnlessEscaped)
{
    DragData data;
    ASSERT_TRUE(first.BeginButtonDrag(1, *data.source));
    // The effect is the same in both endings; only the last argument, TRUE for Escape, separates a
    // cancelled drag from a button thrown away.
    first.OnDragFinished(1, DROPEFFECT_NONE, TRUE);
    EXPECT_EQ(first.GetCount(), 3) << "Escape keeps it";
    ASSERT_TRUE(first.BeginButtonDrag(1, *data.source));
    first.OnDragFinished(1, DROPEFFECT_NONE, FALSE);
    EXPECT_EQ(Ids(first), (std::vector<UINT>{kA, kA + 2}));
}

TEST_F(DragDropTest, DropIntoAMenuGoesBetweenItsItems)
{
    CDARAPopupMenuBar menu;
    ASSERT_TRUE(menu.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x9203));
    for (UINT i = 0; i < 3; ++i)
        menu.InsertButton(CDARAToolbarMenuButton(kA + 20 + i, nullptr, -1, L"Item"));
    // The menu gets its own calculated size before its items are located, since the drop point is
    // taken from an item's rectangle.
    const CSize size = menu.CalcSize(TRUE);
    menu.SetWindowPos(nullptr, 0, 100, size.cx, size.cy, SWP_NOZORDER);
    menu.AdjustLocations();
    DragData data;
    ASSERT_TRUE(first.BeginButtonDrag(0, *data.source));
    const CRect second = menu.GetButton(1)->m_rect;
    // Menu items are stacked, so the lower part of an item counts as after it: the bottom of item
    // 1 gives place 2.
    const CPoint at(second.CenterPoint().x, second.bottom - 1);
    EXPECT_EQ(menu.GetDropTarget().OnDragOver(&menu, &data.object, MK_CONTROL, at), DROPEFFECT_COPY);
    EXPECT_EQ(menu.GetDropTarget().OnDropEx(&menu, &data.object, DROPEFFECT_COPY, DROPEFFECT_COPY, at),
              DROPEFFECT_COPY);
    first.OnDragFinished(0, DROPEFFECT_COPY, FALSE);
    ASSERT_EQ(menu.GetCount(), 4);
    EXPECT_EQ(menu.GetButton(2)->m_nID, kA);
    EXPECT_EQ(first.GetCount(), 3);
    menu.DestroyWindow();
}

TEST_F(DragDropTest, SourceShowsTheDeleteCursorWhereNoBarTakesTheButton)
{
    CBarButtonDropSource source;
    source.LoadCursors();
    ASSERT_TRUE(source.m_hcurDelete) << "the delete cursor is among the library's resources";
    EXPECT_EQ(source.CursorFor(DROPEFFECT_NONE), source.m_hcurDelete);
    // S_OK says the source has set a cursor itself; DRAGDROP_S_USEDEFAULTCURSORS leaves that to
    // OLE.
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_NONE), S_OK);
    EXPECT_EQ(::GetCursor(), source.m_hcurDelete);
    // Without a copy or move cursor of its own the platform's are used.
    if (!source.m_hcurCopy) {
        EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    }
    EXPECT_EQ(source.CursorFor(DROPEFFECT_COPY), source.m_hcurCopy);
    EXPECT_EQ(source.CursorFor(DROPEFFECT_MOVE), source.m_hcurMove);
    // Escape ends the drag and is remembered for the bar.
    EXPECT_EQ(source.QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_TRUE(source.m_bEscapePressed);
    // Each query records the Escape state anew, so one without Escape and with the button still
    // held continues the drag and clears the flag.
    EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
    EXPECT_FALSE(source.m_bEscapePressed);
}


TEST_F(DragDropTest, SourceShowsTheLibrarysMoveAndCopyCursors)
{
    CBarButtonDropSource source;
    source.LoadCursors();
    ASSERT_TRUE(source.m_hcurMove) << "the move cursor is among the library's resources";
    ASSERT_TRUE(source.m_hcurCopy) << "the copy cursor is among the library's resources";
    EXPECT_NE(source.m_hcurMove, source.m_hcurCopy);
    EXPECT_NE(source.m_hcurMove, source.m_hcurDelete);
    const struct {
        DROPEFFECT effect;
        HCURSOR cursor;
    } cases[] = {{DROPEFFECT_MOVE, source.m_hcurMove}, {DROPEFFECT_COPY, source.m_hcurCopy}};
    for (const auto& c : cases) {
        EXPECT_EQ(S_OK, source.GiveFeedback(c.effect)) << c.effect;
        EXPECT_EQ(c.cursor, ::GetCursor()) << c.effect;
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(c.cursor, &info));
        // fIcon is FALSE for a cursor, and only then do the hot spot values come from the
        // resource.
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(0u, info.xHotspot) << "the arrow's tip is the hot spot";
        EXPECT_EQ(0u, info.yHotspot);
        // GetIconInfo creates new bitmaps that the caller has to delete; the colour one is null
        // for a monochrome cursor.
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
    }
}

}  // namespace
}  // namespace colortest
