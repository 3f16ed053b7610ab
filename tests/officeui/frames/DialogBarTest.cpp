// The dialog bar: a docking pane built from a dialog template, its
// background, where clicks go, and its minimum size across its side.
#include "FrameBars.h"
#include "TestControl.h"
#include "UiHarness.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARADialogBar.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "classlib/AfxOle.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using frametest::FrameBarsTest;

namespace {

// Resource ids that have to agree with the dialog template: MakeDialogBar builds the bar from
// kTemplate, and the click test looks kButton up in it.
constexpr UINT kTemplate = 3101;
constexpr UINT kButton = 3102;

class DialogBarTest : public FrameBarsTest {
protected:
    // The bar goes into the fixture's list before Create runs, so it is on record there even when
    // Create fails. The check is an EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value.
    CDARADialogBar* MakeDialogBar(UINT id, DWORD side, DWORD controlBarStyle)
    {
        auto* bar = new CDARADialogBar;
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->Create(L"Search", frame, TRUE, kTemplate, WS_VISIBLE | side, id, 0x20, controlBarStyle));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        return bar;
    }
    // The colour WM_ERASEBKGND leaves in the middle of the bar.
    static COLORREF ErasedColour(CWnd* wnd)
    {
        CRect client;
        wnd->GetClientRect(&client);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = client.Width();
        // A negative height makes the DIB top-down, so row 0 is the top row, as in client
        // coordinates.
        info.bmiHeader.biHeight = -client.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = ::CreateCompatibleDC(nullptr);
        HBITMAP dib = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The DC's former bitmap is kept so that it can be selected back at the end: a bitmap
        // cannot be deleted properly while a DC still holds it.
        HGDIOBJ old = ::SelectObject(dc, dib);
        ::PatBlt(dc, 0, 0, client.Width(), client.Height(), BLACKNESS);
        // WM_ERASEBKGND carries its DC in wParam, so the bar paints into the memory bitmap and
        // nothing depends on what is visible on screen. The bitmap was blackened first, so a bar
        // that paints nothing yields black.
        wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
        const COLORREF colour = ::GetPixel(dc, client.Width() / 2, client.Height() / 2);
        ::SelectObject(dc, old);
        ::DeleteObject(dib);
        ::DeleteDC(dc);
        return colour;
    }
};

// Reads the colour out of the brush's LOGBRUSH, which is meaningful for a solid brush. The
// structure starts zeroed, so a failed GetObject gives black and not a random value.
COLORREF BrushColour(CBrush& brush)
{
    LOGBRUSH info = {};
    ::GetObjectW(static_cast<HBRUSH>(brush.GetSafeHandle()), sizeof(info), &info);
    return info.lbColor;
}

}  // namespace

TEST_F(DialogBarTest, ControlsComeFromTheTemplateAndClicksReachThem)
{
    CDARADialogBar* bar = MakeDialogBar(0x7301, CBRS_LEFT, DARA_CBRS_FULL);
    CWnd* button = bar->GetDlgItem(kButton);
    ASSERT_NE(nullptr, button);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();

    // A click on the dialog's background starts no drag of the pane.
    CRect buttonRect;
    button->GetWindowRect(&buttonRect);
    bar->ScreenToClient(&buttonRect);
    // A point 4 pixels right of the button and 2 below its top edge. It has to miss the template's
    // controls, or it would not stand for the background.
    const CPoint background(buttonRect.right + 4, buttonRect.top + 2);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(background.x, background.y));
    // A started drag would show as the bar holding the mouse capture. The ReleaseCapture at the
    // end keeps any leftover capture from reaching the next test.
    EXPECT_NE(bar->GetSafeHwnd(), ::GetCapture());
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(background.x, background.y));
    ::ReleaseCapture();
}

TEST_F(DialogBarTest, BackgroundIsTheFaceColourUnlessTheLookStyleIsOn)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManager2007));
    CDARADialogBar* bar = MakeDialogBar(0x7302, CBRS_LEFT, DARA_CBRS_FULL);
    // Gives the bar a real area: ErasedColour needs a bitmap that is not empty and a middle pixel
    // to read.
    bar->SetWindowPos(nullptr, 0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(BrushColour(DARAGlobals().m_brFace), ErasedColour(bar));
}

namespace {

// Neither colour is black, which is what the canvases start with, so an unpainted pixel cannot
// pass for either of them.
constexpr COLORREF kDialogColour = RGB(200, 30, 140);
constexpr COLORREF kPaneColour = RGB(20, 160, 90);

// A look that paints dialog bars itself, and every other bar background in
// a colour of its own, so that a probe tells which of the two ran.
class DialogBarLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(DialogBarLook)
public:
    // Returning TRUE reports the background as painted. The bar and rectangle are recorded so that
    // a test can check what the hook was given, not just that it ran.
    BOOL PaintDialogBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rect) override
    {
        s_pBar = pBar;
        s_rect = rect;
        pDC->FillSolidRect(&rect, kDialogColour);
        return TRUE;
    }
    void OnFillBarBackground(CDC* pDC, CDARABaseControlBar*, CRect rectClient, CRect, BOOL) override
    {
        pDC->FillSolidRect(&rectClient, kPaneColour);
    }
    // Static because ChangeVisualManager takes a runtime class, not an object: the tests hold no
    // pointer to the look that does the painting.
    static CDARABaseControlBar* s_pBar;
    static CRect s_rect;
};
IMPLEMENT_DYNCREATE(DialogBarLook, CDARAVisualManager)
CDARABaseControlBar* DialogBarLook::s_pBar = nullptr;
CRect DialogBarLook::s_rect;


}  // namespace

TEST_F(DialogBarTest, LookPaintsTheBackgroundOnlyWithItsStyleOn)
{
    const LookRestorer restore;
    const COLORREF face = BrushColour(DARAGlobals().m_brFace);
    // Were the two colours equal, the cases below could not tell the look's painting from the
    // bar's own.
    ASSERT_NE(face, kDialogColour);
    const struct {
        const char* name;
        CRuntimeClass* look;
        BOOL style;
        COLORREF expected;
    } cases[] = {
        {"painting look, style on: the look's colour", RUNTIME_CLASS(DialogBarLook), TRUE, kDialogColour},
        {"painting look, style off: the face colour", RUNTIME_CLASS(DialogBarLook), FALSE, face},
        {"base look, style on: left to the bar", nullptr, TRUE, face},
        {"2003 look, style on: left to the bar", RUNTIME_CLASS(CDARAVisualManager2003), TRUE, face},
        {"2007 look, style on: left to the bar", RUNTIME_CLASS(CDARAVisualManager2007), TRUE, face},
    };
    // The loop does not destroy the bars of earlier cases, so each new one takes a fresh id:
    // 0x7320 to 0x7324 for the five cases.
    UINT id = 0x7320;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAVisualManager::ChangeVisualManager(c.look);
        CDARADialogBar* bar = MakeDialogBar(id++, CBRS_LEFT, DARA_CBRS_FULL);
        bar->SetWindowPos(nullptr, 0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (c.style)
            bar->m_dialogLook->EnableVisualManagerLook(TRUE);
        // For the cases with the style off nothing was called, so this also checks that a new bar
        // starts without the style.
        ASSERT_EQ(c.style, bar->m_dialogLook->m_bVisualManagerStyle);
        // Cleared so that a pointer recorded earlier cannot satisfy the check below.
        DialogBarLook::s_pBar = nullptr;

        CRect client;
        bar->GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(0, 0, 0));
        EXPECT_TRUE(bar->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc())));
        // Two opposite corners and the centre, so a fill that covers just part of the client area
        // is caught. Right and bottom are exclusive, hence the - 1.
        for (const CPoint& p : {CPoint(0, 0), client.CenterPoint(), CPoint(client.right - 1, client.bottom - 1)})
            EXPECT_EQ(c.expected, canvas.Pixel(p.x, p.y)) << p.x << "," << p.y;
        if (c.expected == kDialogColour) {
            // The hook gets the bar and its whole client rectangle.
            EXPECT_EQ(bar, DialogBarLook::s_pBar);
            EXPECT_EQ(client, DialogBarLook::s_rect);
        }
    }
}

// What the bar's non-client erase leaves over a 40 x 30 window rectangle
// that starts black.
struct NonClientErase {
    static CRect Window() { return CRect(0, 0, 40, 30); }
    // The size has to match Window(), since the erase is checked up to the last pixel, (39, 29).
    uitest::DibCanvas canvas{40, 30, RGB(0, 0, 0)};
    // The constructor does the whole erase and leaves the result in canvas, so a test can probe a
    // temporary in one expression.
    explicit NonClientErase(CDARADialogBar* bar)
    {
        CDC dc;
        dc.Attach(canvas.Dc());
        bar->OnEraseNCBackground(&dc, Window());
        // Without the Detach, CDC's destructor would delete the DC that canvas still needs for
        // reading its pixels.
        dc.Detach();
    }
};

TEST_F(DialogBarTest, NonClientBackgroundGoesToTheLookFirst)
{
    const LookRestorer restore;
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(DialogBarLook));
    CDARADialogBar* bar = MakeDialogBar(0x7330, CBRS_LEFT, DARA_CBRS_FULL);
    // Style off: the pane's own background, which the look gives every bar.
    EXPECT_EQ(kPaneColour, NonClientErase(bar).canvas.Pixel(20, 15));

    // Style on: the dialog-bar hook over the window rectangle.
    bar->m_dialogLook->EnableVisualManagerLook(TRUE);
    // The look may have recorded a bar by now; clearing it ties the check below to the styled
    // erase.
    DialogBarLook::s_pBar = nullptr;
    const NonClientErase styled(bar);
    EXPECT_EQ(kDialogColour, styled.canvas.Pixel(0, 0));
    EXPECT_EQ(kDialogColour, styled.canvas.Pixel(39, 29));
    EXPECT_EQ(bar, DialogBarLook::s_pBar);
    EXPECT_EQ(NonClientErase::Window(), DialogBarLook::s_rect);

    // A look that leaves it: the pane's own background again.
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager));
    // The exact colour is left open here. The checks ask that something was painted over the
    // black, and that it was not the dialog-bar hook of the look just replaced.
    const COLORREF left = NonClientErase(bar).canvas.Pixel(20, 15);
    EXPECT_NE(kDialogColour, left);
    EXPECT_NE(RGB(0, 0, 0), left);
}

TEST_F(DialogBarTest, FixedHorizontalBarKeepsItsMinimumHeight)
{
    const struct {
        const char* name;
        DWORD controlBarStyle;
        int height;
    } cases[] = {
        {"may not be resized: kept at its minimum", DARA_CBRS_FLOAT, 60},
        {"may be resized: takes the height", DARA_CBRS_FULL, 20},
    };
    UINT id = 0x7310;
    for (const auto& c : cases) {
        CDARADialogBar* bar = MakeDialogBar(id++, CBRS_TOP, c.controlBarStyle);
        bar->SetMinSize(CSize(50, 60));
        // The bar is not docked in this test, so it is made horizontal by setting its alignment
        // directly.
        bar->SetCurrentAlignment(CBRS_ALIGN_TOP);
        // Asks for a height of 20, below the minimum of 60 set above. The bar with DARA_CBRS_FLOAT
        // ends up 60 high, the one with DARA_CBRS_FULL 20.
        bar->SetWindowPos(nullptr, 0, 0, 200, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rect;
        bar->GetWindowRect(&rect);
        EXPECT_EQ(c.height, rect.Height()) << c.name;
    }
}

namespace {

constexpr UINT kControlTemplate = 3110;
constexpr UINT kControlBefore = 3111;
constexpr UINT kControl = 3112;
constexpr UINT kControlAfter = 3113;
constexpr UINT kUnknownControlTemplate = 3120;
constexpr UINT kUnregisteredClassTemplate = 3130;

// A dialog bar that takes its OLE control over in its data exchange and
// hears the control's events.
class ControlDialogBar : public CDARADialogBar {
public:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kControl, m_control);
        // Noted during the exchange itself, because a look at m_control after Create could not
        // tell when the control was attached.
        m_controlAtExchange = m_control.GetSafeHwnd() != nullptr;
    }
    BOOL OnTextChanged(LPCWSTR text, long)
    {
        // The text is copied, as the event's string need not outlive the call. A null one is
        // recorded as a marker, since a std::wstring must not be built from a null pointer.
        m_texts.push_back(text ? text : L"(null)");
        return TRUE;
    }
    CWnd m_control;
    bool m_controlAtExchange = false;
    std::vector<std::wstring> m_texts;
    DECLARE_EVENTSINK_MAP()
};

// The parameter list in the entry has to match the handler's signature, a string and then a long,
// because the event's arguments are passed on by that list.
BEGIN_EVENTSINK_MAP(ControlDialogBar, CDARADialogBar)
    ON_EVENT(ControlDialogBar, kControl, DISPID_TEST_CHANGED, OnTextChanged, VTS_BSTR VTS_I4)
END_EVENTSINK_MAP()

class DialogBarControls : public DialogBarTest {
protected:
    void SetUp() override
    {
        DialogBarTest::SetUp();
        // OLE has to be initialised before the control's class object can be registered.
        ASSERT_TRUE(AfxOleInit());
        m_cookie = GwRegisterTestControl();
        ASSERT_NE(0u, m_cookie);
    }
    void TearDown() override
    {
        // The base class cleans up first, while the control's class is still registered; the
        // registration is revoked last.
        DialogBarTest::TearDown();
        CoRevokeClassObject(m_cookie);
    }
    DWORD m_cookie = 0;
};

}  // namespace

TEST_F(DialogBarControls, TheTemplatesOleControlIsHostedInItsPlaceBeforeTheBarsSetUp)
{
    // Objects are counted relative to this value, so the test does not depend on the count
    // starting at zero.
    const LONG before = GwTestControlObjects();
    auto* bar = new ControlDialogBar;
    bars.emplace_back(bar);
    ASSERT_TRUE(bar->Create(L"Search", frame, TRUE, kControlTemplate, WS_VISIBLE | CBRS_LEFT, 0x7320, 0x20,
                            DARA_CBRS_FULL));
    EXPECT_EQ(nullptr, bar->m_pOleControlInfo) << "nothing kept once the bar is made";
    EXPECT_TRUE(bar->m_controlAtExchange) << "the data exchange already found the control";
    ASSERT_EQ(bar->m_control.GetSafeHwnd(), ::GetDlgItem(bar->GetSafeHwnd(), kControl));
    EXPECT_EQ(before + 1, GwTestControlObjects());

    // The control's place in dialog units, 80 x 20 at (10, 28), as the template gives it.
    // MapDialogRect turns it into pixels for the dialog's font, so the test holds for different
    // font sizes.
    CRect expected(10, 28, 90, 48);
    ::MapDialogRect(bar->GetSafeHwnd(), &expected);
    CRect placed;
    bar->m_control.GetWindowRect(&placed);
    bar->ScreenToClient(&placed);
    EXPECT_EQ(expected, placed);
    // Between the button and the edit box, as in the template.
    EXPECT_EQ(bar->m_control.GetSafeHwnd(), ::GetWindow(::GetDlgItem(bar->GetSafeHwnd(), kControlBefore), GW_HWNDNEXT));
    EXPECT_EQ(::GetDlgItem(bar->GetSafeHwnd(), kControlAfter), ::GetWindow(bar->m_control.GetSafeHwnd(), GW_HWNDNEXT));

    // Calls through the member, the control's events into the bar's sink map.
    bar->m_control.SetProperty(DISPID_TEST_TEXT, VT_BSTR, L"from the bar");
    // No messages are pumped between setting the property and this check, so the event has to
    // arrive within the SetProperty call, and exactly once.
    ASSERT_EQ(1u, bar->m_texts.size());
    EXPECT_EQ(L"from the bar", bar->m_texts[0]);

    // Destroys the window now and not in TearDown, so that the release of the control can be
    // counted here.
    bar->DestroyWindow();
    EXPECT_EQ(before, GwTestControlObjects()) << "the control goes with the bar";
}

// A control that cannot be made, or a bar window that cannot: the bar fails
// and keeps nothing of the controls' scope, which ended with the attempt.
TEST_F(DialogBarControls, AControlThatCannotBeMadeFailsTheBar)
{
    const struct {
        const char* what;
        UINT templateId;
    } cases[] = {
        {"unknown control", kUnknownControlTemplate},
        {"unregistered bar class", kUnregisteredClassTemplate},
    };
    UINT id = 0x7321;
    for (const auto& c : cases) {
        // Taken anew for each case, so that an object left over by one failed attempt is not
        // counted against the next.
        const LONG before = GwTestControlObjects();
        auto* bar = new CDARADialogBar;
        bars.emplace_back(bar);
        EXPECT_FALSE(bar->Create(L"Search", frame, TRUE, c.templateId, WS_VISIBLE | CBRS_LEFT, id++, 0x20,
                                 DARA_CBRS_FULL))
            << c.what;
        // A failed Create must leave no half-made window behind, whether the control or the bar's
        // own window was what could not be made.
        EXPECT_EQ(nullptr, bar->GetSafeHwnd()) << c.what;
        EXPECT_EQ(nullptr, bar->m_pOleControlInfo) << c.what;
        EXPECT_EQ(before, GwTestControlObjects()) << c.what;
    }
}
