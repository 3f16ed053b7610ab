// The more-colours dialog and its pages, run modeless on the library's
// templates: typed values and their limits, the honeycombs following each
// other, the clipboard text, picking from the screen and its endings, and
// the palette the dialog makes or borrows.
#include "officeui/controls/DARAColorPages.h"
#include "officeui/controls/DARAColorPickerDialog.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"
#include "classlib/HandleMap.h"
#include "officeui/foundation/DARAGlobals.h"

#include <gtest/gtest.h>

using controls_test::RecordingHost;

namespace {

// Field values 0 to 255 and components 0.0 to 1.0 are not exact inverses: field 0 becomes half a
// step, 0.5 / 255, and 400 is held at 1.0. On the way back 0.5 gives 127.5, which comes out as
// 128.
TEST(ColorFields, ConversionsAndLimits)
{
    EXPECT_DOUBLE_EQ(0.5 / 255, DARAFieldToComponent(0));
    EXPECT_DOUBLE_EQ(1.0, DARAFieldToComponent(255));
    EXPECT_DOUBLE_EQ(1.0, DARAFieldToComponent(400));
    EXPECT_EQ(0u, DARAComponentToField(0.0));
    EXPECT_EQ(128u, DARAComponentToField(0.5));
    EXPECT_EQ(255u, DARAComponentToField(1.0));
    // A negative component comes out as 255, while the integer clamp below turns negative numbers
    // into 0.
    EXPECT_EQ(255u, DARAComponentToField(-0.5));
    // The clamp works on the whole number, not its low byte: 300 would otherwise be 44 and -5
    // would be 251. -256 has a low byte of 0, so it gives 0 either way.
    struct Case {
        int in;
        int out;
    } const cases[] = {{300, 255}, {255, 255}, {0, 0}, {-5, 0}, {-256, 0}, {128, 128}};
    for (const Case& c : cases)
        EXPECT_EQ(c.out, DARAClampColorField(c.in)) << c.in;
    EXPECT_EQ(CString(L"RGB (255, 0, 0)"), CDARAColorPickerDialog::FormatColorText(RGB(255, 0, 0)));
}

// The dialog gets its covering window from a virtual function, so a test can make that step fail
// on demand. The flag starts FALSE, which leaves the real window in place for the other tests.
class NoOverlayDialog : public CDARAColorPickerDialog {
public:
    using CDARAColorPickerDialog::CDARAColorPickerDialog;
    CDARAPickOverlayWnd* CreatePickOverlay() override
    {
        return m_bRefuseOverlay ? nullptr : CDARAColorPickerDialog::CreatePickOverlay();
    }
    BOOL m_bRefuseOverlay = FALSE;
};

// Each test gets a freshly created modeless dialog. A failed ASSERT in SetUp keeps the test body
// from running, so the tests use both pages without checking them for null.
class ColorDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dialog.Create(16961, m_host.Wnd()));
        ASSERT_NE(nullptr, m_dialog.GetCustomPage());
        ASSERT_NE(nullptr, m_dialog.GetStandardPage());
        m_dialog.ShowWindow(SW_SHOWNA);
        // Both pages get their windows.
        m_sheetPage(1);
        // Selecting index 1 and then 0 activates both pages once and leaves the sheet on index 0
        // for the test.
        m_sheetPage(0);
    }
    void TearDown() override
    {
        if (::IsWindow(m_dialog.GetSafeHwnd()))
            m_dialog.DestroyWindow();
    }
    // The sheet is the parent of the custom page's window. While that page has no window,
    // GetParent yields null, and the first child of the dialog class is taken instead. With a null
    // page handle in lParam, PSM_SETCURSEL goes by the index.
    void m_sheetPage(int i)
    {
        HWND sheet = ::GetParent(m_dialog.GetCustomPage()->GetSafeHwnd());
        if (!sheet)
            sheet = ::FindWindowExW(m_dialog.GetSafeHwnd(), nullptr, L"#32770", nullptr);
        ::SendMessageW(sheet, PSM_SETCURSEL, i, 0);
    }
    CString Field(int id)
    {
        CString text;
        m_dialog.GetCustomPage()->GetDlgItemText(id, text);
        return text;
    }
    // Setting the text makes the edit control notify its parent before the call returns, so the
    // tests check the result without pumping messages.
    void Type(int id, LPCWSTR text) { m_dialog.GetCustomPage()->SetDlgItemText(id, text); }

    // Declared before the dialog, so the host window outlives it: members are destroyed in reverse
    // order.
    RecordingHost m_host;
    NoOverlayDialog m_dialog{RGB(10, 20, 30), nullptr, nullptr};
};

TEST_F(ColorDialog, StartsWithTheCurrentColourOnEveryPage)
{
    EXPECT_EQ(RGB(10, 20, 30), m_dialog.GetColor());
    EXPECT_EQ(CString(L"10"), Field(16964));
    EXPECT_EQ(CString(L"20"), Field(16965));
    EXPECT_EQ(CString(L"30"), Field(16966));
    EXPECT_EQ(RGB(10, 20, 30), m_dialog.GetStandardPage()->m_hexColors.GetColor());
}

TEST_F(ColorDialog, TypedRedGreenBlueAreLimitedAndShown)
{
    Type(16964, L"300");
    // The limited value is written back into the field, so 300 is shown as 255 as well as counted
    // as 255.
    EXPECT_EQ(CString(L"255"), Field(16964));
    EXPECT_EQ(RGB(255, 20, 30), m_dialog.GetColor());
    // The preview's lower half keeps the current colour; the honeycombs follow.
    EXPECT_EQ(RGB(255, 20, 30), m_dialog.GetStandardPage()->m_hexColors.GetColor());
    // Emptying a field changes nothing until it holds a value again.
    Type(16965, L"");
    // Green is still the 20 the dialog started with; an empty field is not read as 0.
    EXPECT_EQ(RGB(255, 20, 30), m_dialog.GetColor());
    Type(16965, L"40");
    EXPECT_EQ(RGB(255, 40, 30), m_dialog.GetColor());
    // A negative value is 0, not its low eight bits.
    Type(16966, L"-5");
    EXPECT_EQ(RGB(255, 40, 0), m_dialog.GetColor());
    EXPECT_EQ(CString(L"0"), Field(16966));
}

TEST_F(ColorDialog, TypedHueLightnessSaturationGiveTheColour)
{
    Type(16967, L"255");  // lightness: white whatever the rest
    EXPECT_EQ(RGB(255, 255, 255), m_dialog.GetColor());
    EXPECT_EQ(CString(L"255"), Field(16964));
    Type(16967, L"0");  // 0.5 / 255: nearly black, not the field's 0
    EXPECT_EQ(CString(L"0"), Field(16964));
}

TEST_F(ColorDialog, HoneycombsFollowEachOther)
{
    CDARAColorPage1* page = m_dialog.GetStandardPage();
    // Paints at once instead of waiting for the message loop, because the cells are read on the
    // next line.
    page->m_hexColors.UpdateWindow();
    ASSERT_FALSE(page->m_hexColors.GetCells().empty());
    // A copy, not a reference, so the position and colour stay valid whatever the clicks below do
    // to the cell list.
    const CDARAColorCell white = page->m_hexColors.GetCells()[0];
    page->m_hexColors.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(white.m_x, white.m_y));
    page->m_hexColors.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(white.m_x, white.m_y));
    EXPECT_EQ(RGB(255, 255, 255), m_dialog.GetColor());
    EXPECT_EQ(RGB(255, 255, 255), page->m_hexGreyScales.GetColor());  // its white cell is framed
    EXPECT_EQ(CString(L"255"), Field(16965));
    const CDARAColorCell red = page->m_hexColors.GetCells()[1];
    page->m_hexColors.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(red.m_x, red.m_y));
    page->m_hexColors.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(red.m_x, red.m_y));
    EXPECT_EQ(red.m_color, m_dialog.GetColor());
    EXPECT_EQ(red.m_color, page->m_hexGreyScales.GetColor());  // no grey cell has it: no frame
}

TEST_F(ColorDialog, CopiesTheNewColourAsText)
{
    m_dialog.ShowNewColor(RGB(255, 0, 0));
    ASSERT_TRUE(m_dialog.CopyColorToClipboard());
    ASSERT_TRUE(::OpenClipboard(m_host.Get()));
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    // The text is copied into the CString while the memory is locked and the clipboard open, as
    // the handle stays the clipboard's. Missing data gives an empty string, which fails the
    // comparison below.
    CString text = data ? static_cast<LPCWSTR>(::GlobalLock(data)) : L"";
    if (data)
        ::GlobalUnlock(data);
    ::CloseClipboard();
    EXPECT_EQ(CString(L"RGB (255, 0, 0)"), text);
}

// OnPickColor returns only when picking has ended, so the messages that drive it must be in the
// queue before the call. The move would take the colour under (5, 5); Escape brings back RGB(1, 2,
// 3).
TEST_F(ColorDialog, EscapeEndsPickingWithTheEarlierColour)
{
    m_dialog.ShowNewColor(RGB(1, 2, 3));
    m_dialog.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    m_dialog.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    m_dialog.OnPickColor();
    EXPECT_FALSE(m_dialog.IsPicking());
    EXPECT_EQ(RGB(1, 2, 3), m_dialog.GetColor());
}

TEST_F(ColorDialog, EnterKeepsTheColourUnderTheMouseAndRightClickEndsToo)
{
    m_dialog.ShowNewColor(RGB(1, 2, 3));
    CPoint pt(5, 5);
    m_dialog.ClientToScreen(&pt);
    HDC screen = ::GetDC(nullptr);
    // Read before picking starts, so this is the screen as it was without the covering window.
    // GetPixel gives CLR_INVALID for a point it cannot read, and the colour check is then skipped.
    const COLORREF under = ::GetPixel(screen, pt.x, pt.y);
    ::ReleaseDC(nullptr, screen);
    m_dialog.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    m_dialog.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    m_dialog.OnPickColor();
    EXPECT_FALSE(m_dialog.IsPicking());
    if (under != CLR_INVALID) {
        EXPECT_EQ(under, m_dialog.GetColor());
    }

    // A second pick on the same dialog, with the right button press as the only message that ends
    // it.
    m_dialog.PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    m_dialog.OnPickColor();
    EXPECT_FALSE(m_dialog.IsPicking());
}

TEST_F(ColorDialog, WithoutTheCoveringWindowPickModeIsLeft)
{
    m_dialog.m_bRefuseOverlay = TRUE;
    // No ending message is queued here: with no covering window the call has to return by itself.
    m_dialog.OnPickColor();
    EXPECT_FALSE(m_dialog.IsPicking());
    // A later pick is not refused as "already picking".
    m_dialog.m_bRefuseOverlay = FALSE;
    // This time the covering window is made and picking really starts, so Return must already be
    // waiting to end it.
    m_dialog.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    m_dialog.OnPickColor();
    EXPECT_FALSE(m_dialog.IsPicking());
}

TEST_F(ColorDialog, TheOwnSystemPaletteHasNoStrayEntries)
{
    CPalette* palette = m_dialog.GetPalette();
    ASSERT_NE(nullptr, palette);
    // What the system gives, over a zeroed record: entries it does not
    // fill are 0, and the dialog's palette must hold exactly that.
    PALETTEENTRY system[256] = {};
    HDC screen = ::GetDC(nullptr);
    ::GetSystemPaletteEntries(screen, 0, 256, system);
    ::ReleaseDC(nullptr, screen);
    PALETTEENTRY entries[256];
    // The buffer starts with a pattern other than 0, so an entry that GetPaletteEntries left
    // unwritten would not pass for a zeroed one.
    memset(entries, 0xAB, sizeof(entries));
    ASSERT_EQ(256u, palette->GetPaletteEntries(0, 256, entries));
    for (UINT i = 0; i < 256; ++i) {
        EXPECT_EQ(system[i].peRed, entries[i].peRed) << i;
        EXPECT_EQ(system[i].peGreen, entries[i].peGreen) << i;
        EXPECT_EQ(system[i].peBlue, entries[i].peBlue) << i;
    }
}

TEST(ColorDialogPalette, ACallersPaletteIsNeitherRecreatedNorDeleted)
{
    RecordingHost host;
    LOGPALETTE lp{0x300, 1, {{1, 2, 3, 0}}};
    // Made outside the inner block, so the dialog is fully destroyed before GetObjectType checks
    // that the handle is still a palette.
    HPALETTE own = ::CreatePalette(&lp);
    {
        CDARAColorPickerDialog dialog(RGB(0, 0, 0), nullptr, own);
        ASSERT_TRUE(dialog.Create(16961, host.Wnd()));
        EXPECT_EQ(own, static_cast<HPALETTE>(dialog.GetPalette()->GetSafeHandle()));
        dialog.DestroyWindow();
    }
    EXPECT_EQ(static_cast<DWORD>(OBJ_PAL), ::GetObjectType(own));
    ::DeleteObject(own);
}

// The dialog keeps a caller's palette past the thread's idle time, which
// frees every temporary wrapper: at 8 bits the preview still shows the
// nearest entry of that palette.
TEST(ColorDialogPalette, ACallersPaletteOutlivesTheIdleTime)
{
    RecordingHost host;
    LOGPALETTE lp{0x300, 1, {{10, 20, 30, 0}}};
    HPALETTE own = ::CreatePalette(&lp);
    // LOGPALETTE declares room for one entry only; this record has the same layout with two, and
    // is cast when the palette is created.
    struct TwoEntries {
        WORD version, count;
        PALETTEENTRY entries[2];
    } const two{0x300, 2, {{0, 0, 0, 0}, {250, 250, 250, 0}}};
    HPALETTE other = ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&two));
    CDARAGlobals& g = DARAGlobals();
    const int depth = g.m_nBitsPerPixel;
    {
        CDARAColorPickerDialog dialog(RGB(0, 0, 0), nullptr, own);
        ASSERT_TRUE(dialog.Create(16961, host.Wnd()));
        // Does directly what idle time would do: a temporary wrapper kept by the dialog would be
        // gone from here on.
        GwDeleteTempMaps();
        // New temporaries take the place the freed ones had.
        for (int i = 0; i < 4; ++i)
            CPalette::FromHandle(other);
        ASSERT_NE(nullptr, dialog.GetPalette());
        EXPECT_EQ(own, static_cast<HPALETTE>(dialog.GetPalette()->GetSafeHandle()));
        // The colour depth is a global shared with other tests, so it is 8 only for the one call
        // that works out the preview colour.
        g.m_nBitsPerPixel = 8;
        dialog.ShowNewColor(RGB(255, 255, 255));
        g.m_nBitsPerPixel = depth;
        // The caller's palette has a single entry, so the nearest to white is index 0. With the
        // other palette it would be index 1, (250, 250, 250).
        EXPECT_EQ(PALETTEINDEX(0), dialog.GetPreview().GetColor());
        EXPECT_EQ(RGB(255, 255, 255), dialog.GetColor());
        dialog.DestroyWindow();
        // Frees the temporaries once more, so the dialog's destructor also runs without them.
        GwDeleteTempMaps();
    }
    EXPECT_EQ(static_cast<DWORD>(OBJ_PAL), ::GetObjectType(own));
    ::DeleteObject(own);
    ::DeleteObject(other);
}

}  // namespace

TEST(ColorDialogLook, TheLibrarysDialogsTakeTheLookOnlyWhenTheApplicationAsks)
{
    RecordingHost host;
    for (BOOL asked : {FALSE, TRUE}) {
        DARAGlobals().m_bDialogsUseVisualManager = asked;
        // Resets the global flag at the end of each round, even when an ASSERT leaves the test
        // early. Being declared before the dialog, it does so after the dialog is destroyed.
        struct Restore {
            ~Restore() { DARAGlobals().m_bDialogsUseVisualManager = FALSE; }
        } restore;
        NoOverlayDialog dialog(RGB(10, 20, 30), nullptr, nullptr);
        ASSERT_TRUE(dialog.Create(16961, host.Wnd()));
        EXPECT_EQ(asked, dialog.IsVisualManagerStyle());
        EXPECT_EQ(asked, dialog.GetCustomPage()->IsVisualManagerStyle());
        EXPECT_EQ(asked, dialog.GetStandardPage()->IsVisualManagerStyle());
        // The pages' sheet shows overlapping tabs in the look.
        auto* sheet = DYNAMIC_DOWNCAST(CDARAPropertySheet, CWnd::FromHandlePermanent(
                                                               ::GetParent(dialog.GetStandardPage()->GetSafeHwnd())));
        ASSERT_NE(nullptr, sheet);
        EXPECT_EQ(asked ? CDARAPropertySheet::LookOverlappingTabs : CDARAPropertySheet::LookTabs,
                  sheet->GetLook());
        if (asked) {
            // Its tab window fills the sheet, without scroll buttons.
            CDARAPropSheetTab& tabs = sheet->GetTab();
            ASSERT_TRUE(tabs.GetSafeHwnd());
            CRect client, tabRect;
            sheet->GetClientRect(&client);
            tabs.GetWindowRect(&tabRect);
            EXPECT_EQ(client.Size(), tabRect.Size());
            // The button window has to exist, so that the empty rectangle below means a window of
            // no size and not a missing one.
            ASSERT_TRUE(tabs.GetScrollLeftButton().GetSafeHwnd());
            CRect button;
            tabs.GetScrollLeftButton().GetWindowRect(&button);
            EXPECT_TRUE(button.IsRectEmpty());
        }
        dialog.DestroyWindow();
    }
}
