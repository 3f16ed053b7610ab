// The toolbar edit-box button: its archive bytes per data version (golden,
// after the toolbar button's own part), copying only from its own kind, the
// field made on a bar, one owner notification per typed change, the redraw
// rectangle and the field's keys.
#include "officeui/controls/DARAToolbarEditBoxButton.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include "classlib/MemFile.h"

#include <gtest/gtest.h>

#include <vector>

using controls_test::CRecordingLook;
using controls_test::LookScope;
using controls_test::RecordingHost;

namespace {

// The field menu of the test resources: one popup with "Clear".
constexpr UINT kFieldMenu = 910;
constexpr UINT kFieldMenuClear = 911;

// Serializes an object into memory and returns the raw bytes. The last four are the sentinel,
// stored low byte first as EE FF C0 00, so a caller can cut it off or look for it after loading.
std::vector<BYTE> Store(CObject& object)
{
    CMemFile file;
    {
        // The archive buffers its writes, so it has to be closed before the file's length is taken
        // and its bytes are read.
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar << static_cast<DWORD>(0xC0FFEE);  // a sentinel after the object
        ar.Close();
    }
    const ULONGLONG length = file.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(length));
    return bytes;
}

// Puts a workspace state of the given version in force for its lifetime. The library is handed a
// pointer to the member, so the scope must outlive each store and load done under it. A negative
// major version installs nothing; the destructor sets the state to null in either case.
struct VersionScope {
    CDARAWorkspaceState state;
    VersionScope(int major, int minor)
    {
        state.m_nVerMajor = major;
        state.m_nVerMinor = minor;
        if (major >= 0)
            DARASetWorkspaceState(&state, FALSE);
    }
    ~VersionScope() { DARASetWorkspaceState(nullptr, FALSE); }
};

// The expected record is put together from the plain button's bytes without the sentinel, the
// fields common to all versions, the optional fields of the version and the sentinel again.
// Loading the same bytes then shows that reader and writer agree on the layout.
TEST(EditBoxButtonArchive, GoldenBytesAndRoundTripPerDataVersion)
{
    // Numbers are stored low byte first: 0x78 is 120, and the style reads 0x50000080, which is
    // WS_CHILD, WS_VISIBLE and ES_AUTOHSCROLL. FF FE FF announces a Unicode string and 02 is its
    // length in characters, followed by two bytes for each.
    const std::vector<BYTE> common = {0x78, 0x00, 0x00, 0x00,              // width 120
                                      0x80, 0x00, 0x00, 0x50,              // style
                                      0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0};  // "ab"
    const std::vector<BYTE> menuId = {0x34, 0x12, 0x00, 0x00};
    const std::vector<BYTE> calculator = {0x01, 0x00, 0x00, 0x00};
    // The optional fields do not simply add up as versions rise: 6.72 has both, 7.0 has neither
    // and 8.0 has both again. The name only labels a failure.
    struct Case {
        const char* name;
        int major, minor;
        bool menu, calc;
    } const cases[] = {
        {"no saved state", -1, -1, false, false}, {"0x60400", 6, 40, false, false},
        {"0x60410", 6, 41, true, false},          {"0x60720", 6, 72, true, true},
        {"0x70000", 7, 0, false, false},          {"0x80000", 8, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Covers storing and loading alike, because both decide by the current state which
        // optional fields are in the stream.
        VersionScope version(c.major, c.minor);
        CDARAToolbarEditBoxButton button;
        button.m_nID = 300;
        button.OnSize(120);
        button.SetFieldText(L"ab");
        button.m_uiMenuResID = 0x1234;
        button.m_bCalculatorMode = TRUE;
        // A plain button with the same id yields the leading part of the record, so the base
        // class's layout need not be spelled out here.
        CDARAToolbarButton plain;
        plain.m_nID = 300;
        const std::vector<BYTE> base = Store(plain);
        const std::vector<BYTE> bytes = Store(button);
        // The toolbar button's own part comes first and ends with the sentinel
        // in the plain record.
        ASSERT_GE(bytes.size(), base.size());
        // The last four bytes are the sentinel; they are left out here and appended again after
        // the edit box's own fields.
        std::vector<BYTE> expected(base.begin(), base.end() - 4);
        expected.insert(expected.end(), common.begin(), common.end());
        if (c.menu)
            expected.insert(expected.end(), menuId.begin(), menuId.end());
        if (c.calc)
            expected.insert(expected.end(), calculator.begin(), calculator.end());
        expected.insert(expected.end(), base.end() - 4, base.end());
        EXPECT_EQ(expected, bytes);

        // Read back under the same state: every stored field, and the
        // sentinel right after (the stream stays aligned).
        CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        CDARAToolbarEditBoxButton loaded;
        loaded.Serialize(ar);
        DWORD sentinel = 0;
        ar >> sentinel;
        // A field read too many or too few would shift the stream, and this value would come out
        // wrong.
        EXPECT_EQ(0xC0FFEEu, sentinel);
        EXPECT_EQ(120, loaded.GetWidth());
        // The stream's edit-box part holds a single width; loading has to carry it into the
        // rectangle too.
        EXPECT_EQ(120, loaded.m_rect.Width());
        EXPECT_EQ(static_cast<DWORD>(0x50000080), loaded.m_dwStyle);
        EXPECT_EQ(CString(L"ab"), loaded.GetContents());
        // A field the version leaves out keeps the new button's own value: 0 for the menu, FALSE
        // for the calculator mode.
        EXPECT_EQ(c.menu ? 0x1234u : 0u, loaded.m_uiMenuResID);
        EXPECT_EQ(c.calc ? TRUE : FALSE, loaded.m_bCalculatorMode);
    }
}

// CopyFrom accepts any toolbar button. From its own kind it takes the edit box's fields as well;
// from a plain one it takes the common part only.
TEST(EditBoxButtonCopy, OnlyFromAnotherEditBoxButton)
{
    CDARAToolbarEditBoxButton source;
    source.m_nID = 7;
    source.OnSize(90);
    source.SetFieldText(L"find");
    source.m_uiMenuResID = 5;
    CDARAToolbarEditBoxButton copy;
    copy.CopyFrom(source);
    EXPECT_EQ(7u, copy.m_nID);
    EXPECT_EQ(90, copy.GetWidth());
    EXPECT_EQ(CString(L"find"), copy.GetContents());
    EXPECT_EQ(5u, copy.m_uiMenuResID);

    CDARAToolbarButton plain;
    plain.m_nID = 8;
    CDARAToolbarEditBoxButton other;
    other.CopyFrom(plain);
    EXPECT_EQ(8u, other.m_nID);
    // 150 is the width of a newly made button, here untouched by the copy.
    EXPECT_EQ(150, other.GetWidth());  // its own fields are kept
    EXPECT_TRUE(other.GetContents().IsEmpty());
}

// A class built on the button hears that its field is hidden whenever an
// invisible button is measured, also before the button has a field.
TEST(EditBoxFieldShown, AnInvisibleButtonReportsItsFieldHiddenEvenWithoutOne)
{
    // Collects the notifications in order, so the test sees both their number and their values.
    struct CWatching : CDARAToolbarEditBoxButton {
        void OnFieldShown(BOOL bShown) override { calls.push_back(bShown); }
        std::vector<BOOL> calls;
    } button;
    button.SetVisible(FALSE);
    uitest::DibCanvas canvas(10, 10);
    // The button has never been on a bar and so has no field window. Measuring still has to give
    // an empty size and send exactly one FALSE.
    EXPECT_EQ(CSize(0, 0), button.CalculateSize(CDC::FromHandle(canvas.Dc()), CSize(23, 22), TRUE));
    EXPECT_EQ(std::vector<BOOL>{FALSE}, button.calls);
}

// Two edit-box buttons of command 400, each on a bar of its own under a
// host that records what the bars pass on to their owner.
class EditBoxOnBar : public ::testing::Test {
protected:
    // Builds both bars and their buttons, then lays them out. The two buttons share command 400,
    // which is what ties their texts together in the tests below.
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(m_bars[i].Create(m_host.Wnd(), WS_CHILD | WS_VISIBLE | CBRS_TOP, 100 + i));
            // Allocated with new because the bar takes ownership on insertion; the array keeps
            // plain pointers for access.
            m_buttons[i] = new CDARAToolbarEditBoxButton;
            m_buttons[i]->m_nID = 400;
            // Only the first button starts with a text. The second stays empty, so a test can tell
            // whether a text was passed on from one to the other.
            if (i == 0)
                m_buttons[i]->SetFieldText(L"old");
            ASSERT_EQ(0, m_bars[i].InsertButton(m_buttons[i]));
        }
        Layout();
    }
    void Layout()
    {
        for (int i = 0; i < 2; ++i) {
            // Measure first, then size the window to the measured height, then place the buttons.
            // The tests rely on m_rect, so they need this done before they run. The bars lie 60
            // pixels apart and do not overlap at their usual height.
            const CSize size = m_bars[i].CalcFixedLayout(FALSE, TRUE);
            m_bars[i].SetWindowPos(nullptr, 0, i * 60, 380, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
            m_bars[i].AdjustLocations();
        }
    }
    CDARAToolbarEditBoxButton& First() { return *m_buttons[0]; }
    CDARAToolbarEditBoxButton& Second() { return *m_buttons[1]; }
    // Reads the window's own text, which the tests compare separately with the button's stored
    // contents. The field must exist.
    CString FieldText(CDARAToolbarEditBoxButton& b)
    {
        CString text;
        b.GetField()->GetWindowText(text);
        return text;
    }
    // The edit notifications the bars passed on to their owner.
    int OwnerNotifications()
    {
        // Lets messages still in the queue reach the host before they are counted.
        uitest::PumpPending();
        int count = 0;
        // The log is not cleared in between, so the count covers the whole test so far: after a
        // second typed change it is 2, not 1.
        for (const auto& m : m_host.Of(WM_COMMAND))
            count += LOWORD(m.wParam) == 400 && HIWORD(m.wParam) == EN_UPDATE;
        return count;
    }
    // Declared first and so destroyed last: the bars go before their parent window does.
    RecordingHost m_host;
    CDARAToolBar m_bars[2];
    CDARAToolbarEditBoxButton* m_buttons[2] = {};  // owned by the bars
};

TEST_F(EditBoxOnBar, TheFieldIsMadeInTheButtonWithItsText)
{
    ASSERT_NE(nullptr, First().GetField());
    EXPECT_EQ(400, First().GetField()->GetDlgCtrlID());
    EXPECT_EQ(CString(L"old"), FieldText(First()));
    EXPECT_EQ(CString(L""), FieldText(Second()));
    CRect field;
    First().GetField()->GetWindowRect(&field);
    // The button's rectangle is in the bar's coordinates, so the field's is brought there too.
    m_bars[0].ScreenToClient(&field);
    // The field is inset by 3 pixels on each side: a button 150 wide has a field of 144, and the
    // frame one pixel around it is 146 wide.
    EXPECT_EQ(First().m_rect.left + 3, field.left);
    EXPECT_EQ(First().m_rect.Width() - 6, field.Width());
    EXPECT_EQ(150, First().m_rect.Width());
    CRect frame;
    First().GetFieldFrame(frame);
    EXPECT_EQ(CRect(field.left - 1, field.top - 1, field.right + 1, field.bottom + 1), frame);
    // On another bar the field is made again and keeps its text.
    CDARAToolBar other;
    ASSERT_TRUE(other.Create(m_host.Wnd(), WS_CHILD | WS_VISIBLE | CBRS_TOP, 102));
    // Written into the window directly, so the move has to fetch the text from the old field
    // before that is destroyed.
    First().GetField()->SetWindowText(L"kept");
    First().OnChangeParentWnd(&other);
    ASSERT_NE(nullptr, First().GetField());
    EXPECT_EQ(other.GetSafeHwnd(), First().GetField()->GetParent()->GetSafeHwnd());
    EXPECT_EQ(CString(L"kept"), FieldText(First()));
    // Without a parent the field goes away, while its text stays in the button's contents.
    First().OnChangeParentWnd(nullptr);
    EXPECT_EQ(nullptr, First().GetField());
    EXPECT_EQ(CString(L"kept"), First().GetContents());
}

TEST_F(EditBoxOnBar, TypingShowsEverywhereAndNotifiesTheOwnerOnce)
{
    // Making the fields with their texts told the owner nothing.
    EXPECT_EQ(0, OwnerNotifications());
    // Puts the caret behind "old", so the typed character is appended.
    First().GetField()->SetSel(3, 3);
    First().GetField()->SendMessage(WM_CHAR, L'!', 1);
    // The other bar's field has changed by the time the sent character returns. That second change
    // must not be reported as an edit of its own, or the count below would be 2.
    EXPECT_EQ(CString(L"old!"), FieldText(Second()));
    EXPECT_EQ(CString(L"old!"), Second().GetContents());
    EXPECT_EQ(1, OwnerNotifications());
    // The same in the other direction: neither button is the master of the text.
    Second().GetField()->SetSel(4, 4);
    Second().GetField()->SendMessage(WM_CHAR, L'?', 1);
    EXPECT_EQ(CString(L"old!?"), FieldText(First()));
    EXPECT_EQ(2, OwnerNotifications());
}

TEST_F(EditBoxOnBar, AddingToTheCustomizeListCopiesTheSameKindOnly)
{
    CDARAToolbarEditBoxButton fresh;
    fresh.m_nID = 400;
    // The new button is on no bar. Its text has to come from a button with the same command
    // already in use, here the first one.
    fresh.OnAddToCustomizeList();
    EXPECT_EQ(CString(L"old"), fresh.GetContents());
}

TEST_F(EditBoxOnBar, WithoutItsFieldTheButtonSizesAndDrawsAsAPlainButton)
{
    First().SetImage(0);
    First().m_strText = L"Find";
    First().m_bText = TRUE;
    First().m_nStyle = DARA_TBBS_CHECKED;
    CDARAToolbarButton plain;
    // Copied after the image, caption and checked style are set, so both buttons start the
    // comparison with the same look.
    plain.CopyFrom(First());
    uitest::DibCanvas canvas(200, 200), plainCanvas(200, 200);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    const CSize sizeDefault(23, 22);

    // FALSE asks for the vertical layout, in which the field is hidden and the button measures
    // like a plain one.
    const CSize vertical = First().CalculateSize(dc, sizeDefault, FALSE);
    EXPECT_EQ(plain.CalculateSize(dc, sizeDefault, FALSE), vertical);
    EXPECT_GT(vertical.cy, sizeDefault.cy) << "the caption counts as the plain button's";
    EXPECT_FALSE(First().GetField()->IsWindowVisible());
    // With the field hidden the button gets the hot border and does not take the click itself.
    // Both answers turn round once the field shows again in the horizontal layout.
    EXPECT_TRUE(First().DrawsHotBorder());
    EXPECT_FALSE(First().OnClick(nullptr));
    const CRect rect(10, 10, 10 + vertical.cx, 10 + vertical.cy);
    First().OnDraw(dc, rect, nullptr, FALSE);
    plain.OnDraw(CDC::FromHandle(plainCanvas.Dc()), rect, nullptr, FALSE);
    // Guards the comparison below, since two canvases left blank would be equal as well.
    EXPECT_LT(plainCanvas.CountColor(rect, RGB(255, 255, 255)), rect.Width() * rect.Height()) << "drawn";
    int differing = 0;
    // Runs over the whole canvas, so anything drawn outside the button's rectangle counts as a
    // difference too.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            differing += canvas.Pixel(x, y) != plainCanvas.Pixel(x, y);
    EXPECT_EQ(0, differing);

    const CSize horizontal = First().CalculateSize(dc, sizeDefault, TRUE);
    // The width is the field button's own 150; the height is that of the default size passed in.
    EXPECT_EQ(CSize(150, 22), horizontal);
    EXPECT_TRUE(First().GetField()->IsWindowVisible());
    EXPECT_FALSE(First().DrawsHotBorder());
    EXPECT_TRUE(First().OnClick(nullptr));

    // A field the bar hid for lack of room stays hidden; an invisible button
    // takes no room.
    First().m_bOverflowHidden = TRUE;
    First().OnShow(FALSE);
    // Measuring horizontally normally shows the field; with the overflow flag set it has to leave
    // it hidden.
    First().CalculateSize(dc, sizeDefault, TRUE);
    EXPECT_FALSE(First().GetField()->IsWindowVisible());
    // Both are put back first, so that the hidden field below is due to the invisible button
    // alone.
    First().m_bOverflowHidden = FALSE;
    First().OnShow(TRUE);
    First().SetVisible(FALSE);
    EXPECT_EQ(CSize(0, 0), First().CalculateSize(dc, sizeDefault, TRUE));
    EXPECT_FALSE(First().GetField()->IsWindowVisible());
}

// The field's frame is the current look's edit border, around the field
// frame, highlighted while hot (or always without the flat field).
TEST_F(EditBoxOnBar, TheFieldFrameIsTheLooksEditBorder)
{
    First().CalculateSize(nullptr, CSize(23, 22), TRUE);
    // Tests the field's own style bit, which does not depend on whether its parents are visible.
    ASSERT_TRUE(First().GetField()->GetStyle() & WS_VISIBLE);
    CRect frame;
    First().GetFieldFrame(frame);
    uitest::DibCanvas canvas(200, 80);
    auto draw = [&] {
        // Starts each drawing from the same background, so a frame left from the previous one
        // cannot pass for a new one.
        canvas.Fill(RGB(1, 2, 3));
        First().OnDraw(CDC::FromHandle(canvas.Dc()), First().m_rect, nullptr, TRUE, FALSE, FALSE, TRUE, TRUE);
    };
    {
        LookScope look(RUNTIME_CLASS(CRecordingLook));
        // A flat field is highlighted only while hot; one that is not flat is highlighted without
        // being hot. Disabled travels as a flag of its own and does not highlight.
        struct Case {
            BOOL flat, hot, disabled;
            BOOL highlighted;
        } const cases[] = {
            {TRUE, FALSE, FALSE, FALSE}, {TRUE, TRUE, FALSE, TRUE}, {TRUE, FALSE, TRUE, FALSE}, {FALSE, FALSE, FALSE, TRUE}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "flat " << c.flat << " hot " << c.hot << " disabled " << c.disabled);
            // The flag is static and shared by all edit-box buttons, so it is put back right after
            // drawing, ahead of the ASSERT that could leave the test early.
            const BOOL savedFlat = CDARAToolbarEditBoxButton::s_bFlatField;
            CDARAToolbarEditBoxButton::s_bFlatField = c.flat;
            First().SetFieldHot(c.hot);
            First().SetStyle(c.disabled ? DARA_TBBS_DISABLED : 0);
            // Cleared after the state changes, so that only the calls of the one drawing below are
            // counted.
            CRecordingLook::Calls().clear();
            draw();
            CDARAToolbarEditBoxButton::s_bFlatField = savedFlat;
            const auto calls = CRecordingLook::CallsOf("edit border");
            ASSERT_EQ(1u, calls.size());
            EXPECT_EQ(frame, calls[0].rect);
            EXPECT_EQ(c.disabled, calls[0].flag1);
            EXPECT_EQ(c.highlighted, calls[0].flag2);
        }
        First().SetStyle(0);
    }
    // What shows: the base look's sunken edge, the XP look's one-pixel frame.
    const CPoint left(frame.left, frame.CenterPoint().y);
    // Now under the base look: a hot field shows the shadow colour at the frame's left edge, and a
    // flat one that is not hot leaves the background there.
    First().SetFieldHot(TRUE);
    draw();
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), canvas.Pixel(left.x, left.y));
    First().SetFieldHot(FALSE);
    draw();
    EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(left.x, left.y));
    LookScope xp(RUNTIME_CLASS(CDARAVisualManagerXP));
    // The XP look's border colour is read from the live instance, so the test holds no colour
    // value of its own.
    auto* look = DYNAMIC_DOWNCAST(CDARAVisualManagerXP, CDARAVisualManager::GetInstance());
    ASSERT_NE(nullptr, look);
    First().SetFieldHot(TRUE);
    draw();
    EXPECT_EQ(look->m_clrMenuItemBorder, canvas.Pixel(left.x, left.y));
    EXPECT_NE(::GetSysColor(COLOR_BTNSHADOW), look->m_clrMenuItemBorder) << "the probe tells the looks apart";
    First().SetFieldHot(FALSE);
}

// A look of an application's own that frames toolbar edit fields its way.
class EditBoxFrameLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(EditBoxFrameLook)
public:
    // Fills the frame without calling the base look, so its colour on the canvas can only come
    // from here.
    void OnDrawEditBoxFrame(CDC* pDC, CRect rect, BOOL, BOOL, CDARAToolbarButton* pButton) override
    {
        s_button = pButton;
        s_rect = rect;
        pDC->FillSolidRect(&rect, kFrame);
    }
    static constexpr COLORREF kFrame = RGB(250, 20, 160);
    // Static, because the library creates the look from its runtime class and the test holds no
    // instance.
    static CDARAToolbarButton* s_button;
    static CRect s_rect;
};
IMPLEMENT_DYNCREATE(EditBoxFrameLook, CDARAVisualManager)
CDARAToolbarButton* EditBoxFrameLook::s_button = nullptr;
CRect EditBoxFrameLook::s_rect;

TEST_F(EditBoxOnBar, ALookThatFramesEditFieldsItselfIsAsked)
{
    First().CalculateSize(nullptr, CSize(23, 22), TRUE);
    CRect frame;
    First().GetFieldFrame(frame);
    LookScope look(RUNTIME_CLASS(EditBoxFrameLook));
    // Reset so that a pointer from an earlier drawing cannot satisfy the check.
    EditBoxFrameLook::s_button = nullptr;
    uitest::DibCanvas canvas(200, 80, RGB(1, 2, 3));
    First().OnDraw(CDC::FromHandle(canvas.Dc()), First().m_rect, nullptr, TRUE, FALSE, FALSE, TRUE, TRUE);
    EXPECT_EQ(&First(), EditBoxFrameLook::s_button);
    EXPECT_EQ(frame, EditBoxFrameLook::s_rect);
    EXPECT_EQ(EditBoxFrameLook::kFrame, canvas.Pixel(frame.left, frame.CenterPoint().y));
}

TEST_F(EditBoxOnBar, RedrawRectangleCoversTheCaptionBelow)
{
    // Without a caption there is nothing to redraw beyond the button itself.
    EXPECT_EQ(First().m_rect, First().GetRedrawRect());
    First().m_strText = L"Find";
    m_bars[0].SetLayoutParameter(TRUE);
    HDC screen = ::GetDC(nullptr);
    // This fills in m_sizeCaption, which the redraw rectangle is worked out from, so it has to
    // come before GetRedrawRect. The screen's DC serves to measure the text.
    const CSize size = First().CalculateSize(CDC::FromHandle(screen), CSize(23, 22), TRUE);
    ::ReleaseDC(nullptr, screen);
    const CRect redraw = First().GetRedrawRect();
    EXPECT_GT(First().m_sizeCaption.cy, 0);
    EXPECT_EQ(22 + First().m_sizeCaption.cy, size.cy);
    EXPECT_EQ(First().m_rect.top, redraw.top);
    EXPECT_EQ(First().m_rect.bottom + First().m_sizeCaption.cy, redraw.bottom);
    // A caption may be wider than its field, so the rectangle may grow sideways but not shrink.
    EXPECT_LE(redraw.left, First().m_rect.left);
    EXPECT_GE(redraw.right, First().m_rect.right);
}

// A look that tells which state the caption under a field is drawn in.
class CaptionStateLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(CaptionStateLook)
public:
    // Records the state and then gives the base look's colour, so drawing goes on as usual.
    COLORREF GetToolbarButtonTextColor(CDARAToolbarButton* pButton, int state) override
    {
        s_states.push_back(state);
        return CDARAVisualManager::GetToolbarButtonTextColor(pButton, state);
    }
    static std::vector<int> s_states;
};
IMPLEMENT_DYNCREATE(CaptionStateLook, CDARAVisualManager)
std::vector<int> CaptionStateLook::s_states;

TEST_F(EditBoxOnBar, TheCaptionIsDrawnInTheButtonsState)
{
    First().m_strText = L"Find";
    m_bars[0].SetLayoutParameter(TRUE);
    ASSERT_TRUE(First().GetField()->IsWindowVisible());
    LookScope look(RUNTIME_CLASS(CaptionStateLook));
    uitest::DibCanvas canvas(400, 120);
    // Checked and pressed are drawn in the same state 1, and highlighting an otherwise normal
    // button gives 2.
    struct Case {
        UINT style;
        BOOL highlight;
        int state;
    } const cases[] = {{0, FALSE, 0}, {DARA_TBBS_CHECKED, FALSE, 1}, {DARA_TBBS_PRESSED, FALSE, 1}, {0, TRUE, 2}};
    for (const Case& c : cases) {
        First().m_nStyle = c.style;
        CaptionStateLook::s_states.clear();
        First().OnDraw(CDC::FromHandle(canvas.Dc()), First().m_rect, nullptr, TRUE, FALSE, c.highlight);
        // Comparing the whole list also proves that the colour is asked for once per drawing.
        EXPECT_EQ(std::vector<int>{c.state}, CaptionStateLook::s_states) << "style " << c.style;
    }
}

TEST_F(EditBoxOnBar, TheContextMenuIsTheLibrarysPopupWhenAManagerExists)
{
    // The field looks for an existing manager when it opens its menu, so this one has to live
    // until the popup is closed.
    CDARAContextMenuManager manager;
    First().m_uiMenuResID = kFieldMenu;
    CRect field;
    First().GetField()->GetWindowRect(&field);
    const CPoint at = field.CenterPoint();
    First().GetField()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(First().GetHwnd()),
                                    MAKELPARAM(at.x, at.y));
    // The popup is already open when the sent message returns, so it can be looked for among the
    // thread's windows.
    CDARAPopupMenu* popup = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM out) -> BOOL {
            // Gives null for windows that have no permanent object, which the cast then passes on
            // as null.
            auto* menu = DYNAMIC_DOWNCAST(CDARAPopupMenu, CWnd::FromHandlePermanent(hwnd));
            if (menu && ::IsWindowVisible(hwnd))
                *reinterpret_cast<CDARAPopupMenu**>(out) = menu;
            // Ends the search at the first popup menu found.
            return !menu;
        },
        reinterpret_cast<LPARAM>(&popup));
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(kFieldMenuClear, ::GetMenuItemID(popup->GetHMenu(), 0));
    popup->SendMessage(WM_CLOSE);
}

TEST_F(EditBoxOnBar, CtrlZUndoesAndTabLeavesTheField)
{
    CEdit next;
    // Gives Tab another stop to move to.
    ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(300, 2, 340, 20), &m_bars[0], 401));
    auto* field = static_cast<CDARAEditBoxField*>(First().GetField());
    field->ModifyStyle(0, WS_TABSTOP);
    field->SetFocus();
    field->SetSel(3, 3);
    field->SendMessage(WM_CHAR, L'x', 1);
    ASSERT_EQ(CString(L"oldx"), FieldText(First()));
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // The message itself does not carry the Ctrl key; it is read from the thread's keyboard state,
    // where 0x80 means down.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    MSG undo{field->GetSafeHwnd(), WM_KEYDOWN, 'Z', 1};
    // Called directly, since no message loop runs here to do it. Ctrl is released again right
    // after, so the Tab below is a plain one.
    const BOOL taken = field->PreTranslateMessage(&undo);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(taken);
    EXPECT_EQ(CString(L"old"), FieldText(First()));
    MSG tab{field->GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 1};
    EXPECT_TRUE(field->PreTranslateMessage(&tab));
    EXPECT_NE(field->GetSafeHwnd(), ::GetFocus());
    EXPECT_FALSE(First().IsHot());  // the field lost the focus
}

}  // namespace

namespace {

TEST_F(EditBoxOnBar, AccessibleAsATextFieldThatKnowsItsFocus)
{
    First().m_strText = L"&Find";
    CDARAAccessibilityData data;
    ASSERT_TRUE(First().FillAccessibilityData(m_host.Wnd(), data));
    EXPECT_EQ(ROLE_SYSTEM_TEXT, data.m_nAccRole);
    EXPECT_EQ(static_cast<DWORD>(STATE_SYSTEM_FOCUSABLE), data.m_bAccState);
    EXPECT_EQ(CString(L"Edit"), data.m_strAccDefAction);
    // The value keeps the caption's ampersand, while the name drops it.
    EXPECT_EQ(CString(L"&Find"), data.m_strAccValue);
    EXPECT_EQ(CString(L"Find"), data.m_strAccName);
    First().GetField()->SetFocus();
    ASSERT_TRUE(First().FillAccessibilityData(m_host.Wnd(), data));
    // The focus is looked up at each call, so the same button now reports a second flag.
    EXPECT_EQ(static_cast<DWORD>(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED), data.m_bAccState);
}

// A button with its own tip text, as a user tool would give.
class CTippedEditBox : public CDARAToolbarEditBoxButton {
public:
    BOOL GetCustomToolTipText(CString& text) override
    {
        text = L"Own tip";
        return TRUE;
    }
};

TEST_F(EditBoxOnBar, TheFieldWindowIsTheToolWithTheRightText)
{
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(m_host.Wnd()));
    CString text = L"Search the mailbox";
    // No field: the bar adds its own tool.
    CDARAToolbarEditBoxButton loose;
    // FALSE tells the caller that no tool was added, which the count confirms.
    EXPECT_FALSE(loose.OnUpdateToolTip(m_host.Wnd(), 0, tips, text));
    EXPECT_EQ(0, tips.GetToolCount());

    ASSERT_TRUE(First().OnUpdateToolTip(m_host.Wnd(), 0, tips, text));
    WCHAR buffer[80] = {};
    // The tooltip finds a tool by its owner window and id together. Here the id is the field's
    // window handle, so the lookup succeeds only if the field itself was registered.
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = m_host.Get();
    info.uId = reinterpret_cast<UINT_PTR>(First().GetHwnd());
    info.lpszText = buffer;
    ASSERT_TRUE(tips.SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
    EXPECT_STREQ(L"Search the mailbox", buffer);

    CTippedEditBox tipped;
    tipped.m_nID = 401;
    // This button is on no bar, so it gets its rectangle by hand before the parent change makes
    // its field.
    tipped.m_rect = CRect(10, 100, 160, 122);
    tipped.OnChangeParentWnd(m_host.Wnd());
    ASSERT_TRUE(tipped.OnUpdateToolTip(m_host.Wnd(), 1, tips, text));
    info.uId = reinterpret_cast<UINT_PTR>(tipped.GetHwnd());
    // Emptied so that the first tool's text cannot pass for the second's.
    buffer[0] = 0;
    ASSERT_TRUE(tips.SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    // The button's own tip wins over the text handed in.
    EXPECT_STREQ(L"Own tip", buffer);
    // Removes the field while its parent and the tooltip still exist.
    tipped.OnChangeParentWnd(nullptr);
    tips.DestroyWindow();
}

TEST(EditBoxCommandList, TheRowEndsInAMiniatureField)
{
    const COLORREF paper = RGB(1, 2, 3);
    CDARAGlobals& g = DARAGlobals();
    struct Case {
        int width;
        // In the narrow row the field's space starts at 20 - 8 = 12 and its frame 2 further in, at
        // column 14. In the wide row the edge depends on the text's width, so -1 leaves it
        // unchecked.
        int fieldLeft;  // expected left edge of the miniature's frame
    } const cases[] = {
        {300, -1},  // room: after the row's text plus 10
        {20, 20 - 8 + 2},  // no room: at least 8 wide at the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        uitest::DibCanvas canvas(c.width, 24, paper);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CDARAToolbarEditBoxButton button;
        button.m_strText = L"Find";
        button.m_nID = 402;
        const CRect row(0, 0, c.width, 24);
        // The answer is the full width of the row, also when the text leaves no room.
        EXPECT_EQ(c.width, button.DrawInCommandList(dc, row, FALSE));
        // Window colour inside, the bar shadow on the frame, 2 pixels in from
        // the right and the bottom.
        EXPECT_TRUE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.width - 3, 12)))
            << uitest::DescribeColor(canvas.Pixel(c.width - 3, 12));
        EXPECT_TRUE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.width - 5, 24 - 3)));
        // In the row of 20 the frame's sides are columns 14 and 17, so column 15 is still inside.
        EXPECT_TRUE(uitest::ColorNear(g.m_clrWindow, canvas.Pixel(c.width - 5, 12)));
        EXPECT_FALSE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.width - 2, 12)));
        if (c.fieldLeft >= 0) {
            EXPECT_TRUE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.fieldLeft, 12)));
            // One pixel further left must not be frame, which pins the edge to the exact column.
            EXPECT_FALSE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.fieldLeft - 1, 12)));
        } else {
            // A wide row leaves most of its width to the field.
            EXPECT_TRUE(uitest::ColorNear(g.m_clrWindow, canvas.Pixel(c.width / 2, 12)));
        }
    }
}

}  // namespace
