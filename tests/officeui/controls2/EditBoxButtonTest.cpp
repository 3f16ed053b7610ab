// The toolbar edit-box button: its archive bytes per data version (golden,
// after the toolbar button's own part), copying only from its own kind, the
// field made on a bar, one owner notification per typed change, the redraw
// rectangle and the field's keys.
#include "officeui/controls/DARAToolbarEditBoxButton.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include "classlib/MemFile.h"

#include <gtest/gtest.h>

using controls_test::CRecordingLook;
using controls_test::LookScope;
using controls_test::RecordingHost;

namespace {

std::vector<BYTE> Store(CObject& object)
{
    CMemFile file;
    {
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

TEST(EditBoxButtonArchive, GoldenBytesAndRoundTripPerDataVersion)
{
    const std::vector<BYTE> common = {0x78, 0x00, 0x00, 0x00,              // width 120
                                      0x80, 0x00, 0x00, 0x50,              // style
                                      0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0};  // "ab"
    const std::vector<BYTE> menuId = {0x34, 0x12, 0x00, 0x00};
    const std::vector<BYTE> calculator = {0x01, 0x00, 0x00, 0x00};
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
        VersionScope version(c.major, c.minor);
        CDARAToolbarEditBoxButton button;
        button.m_nID = 300;
        button.OnSize(120);
        button.SetFieldText(L"ab");
        button.m_uiMenuResID = 0x1234;
        button.m_bCalculatorMode = TRUE;
        CDARAToolbarButton plain;
        plain.m_nID = 300;
        const std::vector<BYTE> base = Store(plain);
        const std::vector<BYTE> bytes = Store(button);
        // The toolbar button's own part comes first and ends with the sentinel
        // in the plain record.
        ASSERT_GE(bytes.size(), base.size());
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
        EXPECT_EQ(0xC0FFEEu, sentinel);
        EXPECT_EQ(120, loaded.GetWidth());
        EXPECT_EQ(120, loaded.m_rect.Width());
        EXPECT_EQ(static_cast<DWORD>(0x50000080), loaded.m_dwStyle);
        EXPECT_EQ(CString(L"ab"), loaded.GetContents());
        EXPECT_EQ(c.menu ? 0x1234u : 0u, loaded.m_uiMenuResID);
        EXPECT_EQ(c.calc ? TRUE : FALSE, loaded.m_bCalculatorMode);
    }
}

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
    EXPECT_EQ(150, other.GetWidth());  // its own fields are kept
    EXPECT_TRUE(other.GetContents().IsEmpty());
}

// Two edit-box buttons of command 400 on a host that plays the bar: it
// passes the fields' notifications to their buttons and counts the owner
// notifications they ask for.
class EditBoxOnBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.m_handler = [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT*) {
            if (msg != WM_COMMAND)
                return FALSE;
            for (CDARAToolbarEditBoxButton* b : {&m_first, &m_second})
                if (b->GetHwnd() == reinterpret_cast<HWND>(lp) && b->OnControlNotify(HIWORD(wp)))
                    ++m_ownerNotifications;
            return FALSE;
        };
        for (CDARAToolbarEditBoxButton* b : {&m_first, &m_second}) {
            b->m_nID = 400;
            b->m_rect = CRect(10, 10 + (b == &m_second ? 40 : 0), 160, 32 + (b == &m_second ? 40 : 0));
        }
        m_first.SetFieldText(L"old");
        m_first.OnChangeParentWnd(m_host.Wnd());
        m_second.OnChangeParentWnd(m_host.Wnd());
    }
    CString FieldText(CDARAToolbarEditBoxButton& b)
    {
        CString text;
        b.GetField()->GetWindowText(text);
        return text;
    }
    RecordingHost m_host;
    CDARAToolbarEditBoxButton m_first, m_second;
    int m_ownerNotifications = 0;
};

TEST_F(EditBoxOnBar, TheFieldIsMadeInTheButtonWithItsText)
{
    ASSERT_NE(nullptr, m_first.GetField());
    EXPECT_EQ(400, m_first.GetField()->GetDlgCtrlID());
    EXPECT_EQ(CString(L"old"), FieldText(m_first));
    CRect field;
    m_first.GetField()->GetWindowRect(&field);
    m_host.ScreenToClient(&field);
    EXPECT_EQ(13, field.left);
    EXPECT_EQ(144, field.Width());
    CRect frame;
    m_first.GetFieldFrame(frame);
    EXPECT_EQ(CRect(field.left - 1, field.top - 1, field.right + 1, field.bottom + 1), frame);
    // On another bar the field is made again and keeps its text.
    RecordingHost other;
    m_first.GetField()->SetWindowText(L"kept");
    m_first.OnChangeParentWnd(other.Wnd());
    ASSERT_NE(nullptr, m_first.GetField());
    EXPECT_EQ(other.Get(), m_first.GetField()->GetParent()->GetSafeHwnd());
    EXPECT_EQ(CString(L"kept"), FieldText(m_first));
    m_first.OnChangeParentWnd(nullptr);
    EXPECT_EQ(nullptr, m_first.GetField());
    EXPECT_EQ(CString(L"kept"), m_first.GetContents());
}

TEST_F(EditBoxOnBar, TypingShowsEverywhereAndNotifiesTheOwnerOnce)
{
    m_ownerNotifications = 0;
    m_first.GetField()->SetSel(3, 3);
    m_first.GetField()->SendMessage(WM_CHAR, L'!', 1);
    EXPECT_EQ(CString(L"old!"), FieldText(m_second));
    EXPECT_EQ(CString(L"old!"), m_second.GetContents());
    EXPECT_EQ(1, m_ownerNotifications);
    m_second.GetField()->SendMessage(WM_CHAR, L'?', 1);
    EXPECT_EQ(FieldText(m_second), FieldText(m_first));
    EXPECT_EQ(2, m_ownerNotifications);
}

TEST_F(EditBoxOnBar, AddingToTheCustomizeListCopiesTheSameKindOnly)
{
    CDARAToolbarEditBoxButton fresh;
    fresh.m_nID = 400;
    fresh.OnAddToCustomizeList();
    EXPECT_EQ(CString(L"old"), fresh.GetContents());
}

TEST_F(EditBoxOnBar, VerticalLayoutHidesTheField)
{
    const CSize vertical = m_first.CalculateSize(nullptr, CSize(23, 22), FALSE);
    EXPECT_EQ(CSize(23, 22), vertical);
    EXPECT_FALSE(m_first.GetField()->IsWindowVisible());
    EXPECT_TRUE(m_first.DrawsHotBorder());
    const CSize horizontal = m_first.CalculateSize(nullptr, CSize(23, 22), TRUE);
    EXPECT_EQ(CSize(150, 22), horizontal);
    EXPECT_TRUE(m_first.GetField()->IsWindowVisible());
    EXPECT_FALSE(m_first.DrawsHotBorder());
    EXPECT_TRUE(m_first.OnClick(nullptr));
}

// The field's frame is the current look's edit border, around the field
// frame, highlighted while hot (or always without the flat field).
TEST_F(EditBoxOnBar, TheFieldFrameIsTheLooksEditBorder)
{
    m_first.CalculateSize(nullptr, CSize(23, 22), TRUE);
    ASSERT_TRUE(m_first.GetField()->GetStyle() & WS_VISIBLE);
    CRect frame;
    m_first.GetFieldFrame(frame);
    uitest::DibCanvas canvas(200, 80);
    auto draw = [&] {
        canvas.Fill(RGB(1, 2, 3));
        m_first.OnDraw(CDC::FromHandle(canvas.Dc()), m_first.m_rect, nullptr, TRUE, FALSE, FALSE, TRUE, TRUE);
    };
    {
        LookScope look(RUNTIME_CLASS(CRecordingLook));
        struct Case {
            BOOL flat, hot, disabled;
            BOOL highlighted;
        } const cases[] = {
            {TRUE, FALSE, FALSE, FALSE}, {TRUE, TRUE, FALSE, TRUE}, {TRUE, FALSE, TRUE, FALSE}, {FALSE, FALSE, FALSE, TRUE}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "flat " << c.flat << " hot " << c.hot << " disabled " << c.disabled);
            const BOOL savedFlat = CDARAToolbarEditBoxButton::s_bFlatField;
            CDARAToolbarEditBoxButton::s_bFlatField = c.flat;
            m_first.SetFieldHot(c.hot);
            m_first.SetStyle(c.disabled ? DARA_TBBS_DISABLED : 0);
            CRecordingLook::Calls().clear();
            draw();
            CDARAToolbarEditBoxButton::s_bFlatField = savedFlat;
            const auto calls = CRecordingLook::CallsOf("edit border");
            ASSERT_EQ(1u, calls.size());
            EXPECT_EQ(frame, calls[0].rect);
            EXPECT_EQ(c.disabled, calls[0].flag1);
            EXPECT_EQ(c.highlighted, calls[0].flag2);
        }
        m_first.SetStyle(0);
    }
    // What shows: the base look's sunken edge, the XP look's one-pixel frame.
    const CPoint left(frame.left, frame.CenterPoint().y);
    m_first.SetFieldHot(TRUE);
    draw();
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), canvas.Pixel(left.x, left.y));
    m_first.SetFieldHot(FALSE);
    draw();
    EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(left.x, left.y));
    LookScope xp(RUNTIME_CLASS(CDARAVisualManagerXP));
    auto* look = DYNAMIC_DOWNCAST(CDARAVisualManagerXP, CDARAVisualManager::GetInstance());
    ASSERT_NE(nullptr, look);
    m_first.SetFieldHot(TRUE);
    draw();
    EXPECT_EQ(look->m_clrMenuItemBorder, canvas.Pixel(left.x, left.y));
    EXPECT_NE(::GetSysColor(COLOR_BTNSHADOW), look->m_clrMenuItemBorder) << "the probe tells the looks apart";
    m_first.SetFieldHot(FALSE);
}

// A look of an application's own that frames toolbar edit fields its way.
class EditBoxFrameLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(EditBoxFrameLook)
public:
    void OnDrawEditBoxFrame(CDC* pDC, CRect rect, BOOL, BOOL, CDARAToolbarButton* pButton) override
    {
        s_button = pButton;
        s_rect = rect;
        pDC->FillSolidRect(&rect, kFrame);
    }
    static constexpr COLORREF kFrame = RGB(250, 20, 160);
    static CDARAToolbarButton* s_button;
    static CRect s_rect;
};
IMPLEMENT_DYNCREATE(EditBoxFrameLook, CDARAVisualManager)
CDARAToolbarButton* EditBoxFrameLook::s_button = nullptr;
CRect EditBoxFrameLook::s_rect;

TEST_F(EditBoxOnBar, ALookThatFramesEditFieldsItselfIsAsked)
{
    m_first.CalculateSize(nullptr, CSize(23, 22), TRUE);
    CRect frame;
    m_first.GetFieldFrame(frame);
    LookScope look(RUNTIME_CLASS(EditBoxFrameLook));
    EditBoxFrameLook::s_button = nullptr;
    uitest::DibCanvas canvas(200, 80, RGB(1, 2, 3));
    m_first.OnDraw(CDC::FromHandle(canvas.Dc()), m_first.m_rect, nullptr, TRUE, FALSE, FALSE, TRUE, TRUE);
    EXPECT_EQ(&m_first, EditBoxFrameLook::s_button);
    EXPECT_EQ(frame, EditBoxFrameLook::s_rect);
    EXPECT_EQ(EditBoxFrameLook::kFrame, canvas.Pixel(frame.left, frame.CenterPoint().y));
}

TEST_F(EditBoxOnBar, RedrawRectangleCoversTheCaptionBelow)
{
    EXPECT_EQ(m_first.m_rect, m_first.GetRedrawRect());
    CDARAToolbarEditBoxButton::s_pfnTextLabels = [](CWnd*) { return TRUE; };
    m_first.m_strText = L"Find";
    HDC screen = ::GetDC(nullptr);
    const CSize size = m_first.CalculateSize(CDC::FromHandle(screen), CSize(23, 22), TRUE);
    ::ReleaseDC(nullptr, screen);
    const CRect redraw = m_first.GetRedrawRect();
    CDARAToolbarEditBoxButton::s_pfnTextLabels = nullptr;
    EXPECT_GT(m_first.m_sizeCaption.cy, 0);
    EXPECT_EQ(22 + m_first.m_sizeCaption.cy, size.cy);
    EXPECT_EQ(m_first.m_rect.top, redraw.top);
    EXPECT_EQ(m_first.m_rect.bottom + m_first.m_sizeCaption.cy, redraw.bottom);
    EXPECT_LE(redraw.left, m_first.m_rect.left);
    EXPECT_GE(redraw.right, m_first.m_rect.right);
}

TEST_F(EditBoxOnBar, CtrlZUndoesAndTabLeavesTheField)
{
    CEdit next;
    ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 100, 100, 120), m_host.Wnd(), 401));
    auto* field = static_cast<CDARAEditBoxField*>(m_first.GetField());
    field->ModifyStyle(0, WS_TABSTOP);
    field->SetFocus();
    field->SetSel(3, 3);
    field->SendMessage(WM_CHAR, L'x', 1);
    ASSERT_EQ(CString(L"oldx"), FieldText(m_first));
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    MSG undo{field->GetSafeHwnd(), WM_KEYDOWN, 'Z', 1};
    const BOOL taken = field->PreTranslateMessage(&undo);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(taken);
    EXPECT_EQ(CString(L"old"), FieldText(m_first));
    MSG tab{field->GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 1};
    EXPECT_TRUE(field->PreTranslateMessage(&tab));
    EXPECT_NE(field->GetSafeHwnd(), ::GetFocus());
    EXPECT_FALSE(m_first.IsHot());  // the field lost the focus
}

}  // namespace

namespace {

TEST_F(EditBoxOnBar, AccessibleAsATextFieldThatKnowsItsFocus)
{
    m_first.m_strText = L"&Find";
    CDARAAccessibilityData data;
    ASSERT_TRUE(m_first.FillAccessibilityData(m_host.Wnd(), data));
    EXPECT_EQ(ROLE_SYSTEM_TEXT, data.m_nAccRole);
    EXPECT_EQ(static_cast<DWORD>(STATE_SYSTEM_FOCUSABLE), data.m_bAccState);
    EXPECT_EQ(CString(L"Edit"), data.m_strAccDefAction);
    EXPECT_EQ(CString(L"&Find"), data.m_strAccValue);
    EXPECT_EQ(CString(L"Find"), data.m_strAccName);
    m_first.GetField()->SetFocus();
    ASSERT_TRUE(m_first.FillAccessibilityData(m_host.Wnd(), data));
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
    EXPECT_FALSE(loose.OnUpdateToolTip(m_host.Wnd(), 0, tips, text));
    EXPECT_EQ(0, tips.GetToolCount());

    ASSERT_TRUE(m_first.OnUpdateToolTip(m_host.Wnd(), 0, tips, text));
    WCHAR buffer[80] = {};
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = m_host.Get();
    info.uId = reinterpret_cast<UINT_PTR>(m_first.GetHwnd());
    info.lpszText = buffer;
    ASSERT_TRUE(tips.SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
    EXPECT_STREQ(L"Search the mailbox", buffer);

    CTippedEditBox tipped;
    tipped.m_nID = 401;
    tipped.m_rect = CRect(10, 100, 160, 122);
    tipped.OnChangeParentWnd(m_host.Wnd());
    ASSERT_TRUE(tipped.OnUpdateToolTip(m_host.Wnd(), 1, tips, text));
    info.uId = reinterpret_cast<UINT_PTR>(tipped.GetHwnd());
    buffer[0] = 0;
    ASSERT_TRUE(tips.SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_STREQ(L"Own tip", buffer);
    tipped.OnChangeParentWnd(nullptr);
    tips.DestroyWindow();
}

TEST(EditBoxCommandList, TheRowEndsInAMiniatureField)
{
    const COLORREF paper = RGB(1, 2, 3);
    CDARAGlobals& g = DARAGlobals();
    struct Case {
        int width;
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
        EXPECT_EQ(c.width, button.DrawInCommandList(dc, row, FALSE));
        // Window colour inside, the bar shadow on the frame, 2 pixels in from
        // the right and the bottom.
        EXPECT_TRUE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.width - 3, 12)))
            << uitest::DescribeColor(canvas.Pixel(c.width - 3, 12));
        EXPECT_TRUE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.width - 5, 24 - 3)));
        EXPECT_TRUE(uitest::ColorNear(g.m_clrWindow, canvas.Pixel(c.width - 5, 12)));
        EXPECT_FALSE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.width - 2, 12)));
        if (c.fieldLeft >= 0) {
            EXPECT_TRUE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.fieldLeft, 12)));
            EXPECT_FALSE(uitest::ColorNear(g.m_clrBarShadow, canvas.Pixel(c.fieldLeft - 1, 12)));
        } else {
            // A wide row leaves most of its width to the field.
            EXPECT_TRUE(uitest::ColorNear(g.m_clrWindow, canvas.Pixel(c.width / 2, 12)));
        }
    }
}

}  // namespace
