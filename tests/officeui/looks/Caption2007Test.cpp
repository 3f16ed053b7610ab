// The 2007 look's frame captions: the style's caption section, the caption
// buttons' pictures and backgrounds by state, the two-part title's order
// and colours, the title split of a frame's window text, activation and
// the window region on real windows, a whole caption drawn off screen, the
// menu bar's system buttons and the ribbon's caption buttons.
#include "officeui/controls/DARADialog.h"
#include "officeui/docking/DARACaptionButton.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "BlankDialog.h"
#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"

#include "classlib/WndFlags.h"
#include "tests/officeui/LookRestorer.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <vector>

using uitest::DibCanvas;

namespace {

// The caption glyph strip's pictures: normal, highlighted, pressed, inactive.
COLORREF Glyph(int row) { return RGB(40 + 60 * row, 20, 220 - 50 * row); }
// The caption button background skin (three 8-pixel frames) and the ribbon
// button skin.
const COLORREF kSysBack[] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200)};

// Title text is pure blue and document text pure red, so the colour of a drawn pixel tells which
// of the two parts it belongs to. The inactive pair keeps the same channels at 150 instead of 200,
// which lets a test see the activation state as well.
const COLORREF kTitle = RGB(0, 0, 200), kDocument = RGB(200, 0, 0);
const COLORREF kTitleInactive = RGB(0, 0, 150), kDocumentInactive = RGB(150, 0, 0);

using Caption2007 = FullColourStyle;

// Checks what loading the style leaves in the look's members, before the later tests draw with
// them. The 30 by 20 button size and the 6 by 6 glyph size found here are the ones the canvases
// and probe points of the button tests are built on.
TEST_F(Caption2007, CaptionSectionOfTheStyle)
{
    Look2007WithStyle look;
    // Stops the test here when no style was loaded, since the checks below would then only repeat
    // that one failure.
    ASSERT_TRUE(look.m_bStyleLoaded);
    EXPECT_EQ(CSize(30, 20), look.GetNcBtnSize(FALSE));
    // The small button size is expected to be the system's own small caption metrics, so it is
    // read at run time; a fixed number would hold only on some display settings.
    EXPECT_EQ(CSize(::GetSystemMetrics(SM_CXSMSIZE), ::GetSystemMetrics(SM_CYSMSIZE)), look.GetNcBtnSize(TRUE));
    EXPECT_EQ(CSize(6, 6), look.m_imgSysBtnClose[0].GetImageSize());
    EXPECT_TRUE(look.m_imgSysBtnHelp[0].GetImageWell() != nullptr);
    // No small glyphs without their own size.
    EXPECT_TRUE(look.m_imgSysBtnClose[1].GetImageWell() == nullptr);
    EXPECT_TRUE(look.m_ctrlSysBtnBack[0].IsValid());
    EXPECT_FALSE(look.m_ctrlSysBtnBack[1].IsValid());
    EXPECT_TRUE(look.m_ctrlMainBorderCaption.IsValid());
    // One colour from each pair: the title's active colour and the document's inactive colour,
    // equal to kTitle and kDocumentInactive.
    EXPECT_EQ(RGB(0, 0, 200), look.m_clrAppCaptionActiveTitleText);
    EXPECT_EQ(RGB(150, 0, 0), look.m_clrAppCaptionInactiveText);
    EXPECT_TRUE(look.m_brMainClientArea.GetSafeHandle() != nullptr);
    EXPECT_TRUE(look.m_fntNcCaption.GetSafeHandle() != nullptr);
}

// Draws one button per case and reads two pixels. A 6 by 6 glyph centred in 30 by 20 covers x 12
// to 17 and y 7 to 12, so (15, 10) shows the glyph and (3, 3) shows what lies behind it: a skin
// frame, or kBack when no background was drawn.
TEST_F(Caption2007, CaptionButtonPictureAndBackgroundByState)
{
    Look2007WithStyle look;
    // The state numbers do not follow the order of the pictures. State 2 is highlighted and takes
    // glyph row 1 with background frame 0; state 1 is pressed and takes glyph row 2 with frame 1;
    // state 0 takes row 0 and no background. An inactive caption takes row 3 whatever the state.
    const struct {
        const char* name;
        UINT command;
        int state, styleType;
        BOOL active, ribbon;
        COLORREF centre, corner;
    } cases[] = {
        {"idle", SC_CLOSE, 0, 20, TRUE, FALSE, Glyph(0), kBack},
        {"highlighted", SC_CLOSE, 2, 20, TRUE, FALSE, Glyph(1), kSysBack[0]},
        {"pressed", SC_MINIMIZE, 1, 20, TRUE, FALSE, Glyph(2), kSysBack[1]},
        // An inactive caption never shows a highlighted button.
        {"inactive highlighted", SC_CLOSE, 2, 20, FALSE, FALSE, Glyph(3), kBack},
        {"inactive pressed", SC_RESTORE, 1, 20, FALSE, FALSE, Glyph(3), kBack},
        {"ribbon highlighted", SC_MAXIMIZE, 2, 20, TRUE, TRUE, Glyph(1), Eight(0)},
        {"ribbon under an older style type", SC_MAXIMIZE, 2, 10, TRUE, TRUE, Glyph(1), kSysBack[0]},
        // A command without a picture: the background only.
        {"no picture", SC_MOVE, 2, 20, TRUE, FALSE, kSysBack[0], kSysBack[0]},
        {"help", SC_CONTEXTHELP, 0, 20, TRUE, FALSE, Glyph(0), kBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each drawing because the look is shared by the cases and the type picks the
        // skin: with the ribbon flag set, type 20 gives the ribbon button skin and type 10 the
        // caption button background.
        look.m_nStyleType = c.styleType;
        DibCanvas canvas(30, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            look.DrawNcBtn(dc, CRect(0, 0, 30, 20), c.command, c.state, FALSE, c.active, c.ribbon);
        });
        EXPECT_EQ(c.centre, canvas.Pixel(15, 10));
        EXPECT_EQ(c.corner, canvas.Pixel(3, 3));
    }
}

// The bounds of the pixels of one colour along the canvas.
CRect Bounds(const DibCanvas& canvas, COLORREF clr)
{
    return CRect(canvas.BoundsOfColor(clr));
}

// Both the prefix flag and right-to-left layout turn the order of the two parts round. The cases
// name the expected colours from left to right, so a wrong order and a wrong colour are caught by
// the same comparison.
TEST_F(Caption2007, TitleAndDocumentInOrderAndColour)
{
    Look2007WithStyle look;
    const struct {
        const char* name;
        BOOL prefix, active, rtl;
        COLORREF first, second;  // from the left
    } cases[] = {
        {"title - document", FALSE, TRUE, FALSE, kTitle, kDocument},
        {"document - title", TRUE, TRUE, FALSE, kDocument, kTitle},
        {"inactive", FALSE, FALSE, FALSE, kTitleInactive, kDocumentInactive},
        {"right to left", FALSE, TRUE, TRUE, kDocument, kTitle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(300, 24, RGB(255, 255, 255));
        DrawOn(canvas, [&](CDC* dc) {
            look.DrawNcText(dc, CRect(0, 0, 300, 24), L"Title", L" - Document", c.prefix, c.active, c.rtl, FALSE);
        });
        const CRect first = Bounds(canvas, c.first), second = Bounds(canvas, c.second);
        // Both parts must have been found before their edges are compared: an empty rectangle at
        // zero would satisfy the comparison below without a single pixel of text. A failed ASSERT
        // leaves the whole test, including the checks after the loop.
        ASSERT_FALSE(first.IsRectEmpty());
        ASSERT_FALSE(second.IsRectEmpty());
        EXPECT_LE(first.right, second.left);
    }
    // Centred: the text starts away from the left edge; the previous text
    // colour is back afterwards.
    DibCanvas canvas(300, 24, RGB(255, 255, 255));
    COLORREF after = 0;
    DrawOn(canvas, [&](CDC* dc) {
        // A colour that neither the title nor the document uses, so a text colour left behind by
        // the drawing cannot be mistaken for the restored one.
        dc->SetTextColor(RGB(1, 2, 3));
        look.DrawNcText(dc, CRect(0, 0, 300, 24), L"Title", CString(), FALSE, TRUE, FALSE, TRUE);
        after = dc->GetTextColor();
    });
    // Text centred in 300 pixels starts at (300 - width) / 2: a title 40 pixels wide would start
    // at 130. The limit of 100 therefore holds for a title narrower than 100 pixels, while
    // left-aligned text would start near 0.
    EXPECT_GT(Bounds(canvas, kTitle).left, 100);
    EXPECT_EQ(RGB(1, 2, 3), after);
    // Nothing at all for two empty parts.
    DibCanvas empty(100, 24, kBack);
    DrawOn(empty, [&](CDC* dc) {
        look.DrawNcText(dc, CRect(0, 0, 100, 24), CString(), CString(), FALSE, TRUE, FALSE, FALSE);
    });
    // 100 by 24 pixels make 2400, so the count proves that the whole canvas kept its background.
    EXPECT_EQ(2400, empty.CountColor(RECT{0, 0, 100, 24}, kBack));
}

// Adds real windows to the style fixture. Tests get raw pointers from Frame and Plain and must not
// destroy them; both lists are emptied of their windows in TearDown, also after a failed ASSERT
// has ended the test early. The fixture also keeps the composition query that a test may replace.
class FrameWindows2007 : public FullColourStyle {
protected:
    void TearDown() override
    {
        // A frame deletes itself with its window.
        for (CFrameWnd* frame : m_frames)
            frame->DestroyWindow();
        // A plain CWnd object outlives its window, unlike a frame, so it needs the delete as well.
        // This difference is why the fixture keeps two lists; a frame put into this one would be
        // deleted twice.
        for (CWnd* wnd : m_windows) {
            wnd->DestroyWindow();
            delete wnd;
        }
        DARAGlobals().m_pfnDwmIsCompositionEnabled = m_dwm;
        FullColourStyle::TearDown();
    }
    // Makes a frame whose own title and window text are set separately, since the split under test
    // works by comparing the two.
    CFrameWnd* Frame(DWORD style, LPCWSTR title, LPCWSTR text)
    {
        auto* frame = new CFrameWnd;
        m_frames.push_back(frame);
        // EXPECT is needed here because gtest's ASSERT macros return without a value, which does
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(frame->Create(nullptr, text, style, CRect(0, 0, 200, 120)));
        // A frame that adds to its title is made with the document first;
        // the cases choose.
        frame->ModifyStyle(FWS_PREFIXTITLE, style & FWS_PREFIXTITLE);
        frame->SetTitle(title);
        return frame;
    }
    CWnd* Plain(DWORD style = WS_POPUP)
    {
        auto* wnd = new CWnd;
        m_windows.push_back(wnd);
        EXPECT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), L"plain", style, CRect(0, 0, 200, 120), nullptr, 0));
        return wnd;
    }
    // Takes the place of the system's composition query through the pointer in DARAGlobals() and
    // reports a composed desktop, whatever the machine running the test does.
    static HRESULT WINAPI ComposedDesktop(BOOL* enabled)
    {
        *enabled = TRUE;
        return S_OK;
    }
    std::vector<CWnd*> m_windows;
    std::vector<CFrameWnd*> m_frames;
    // Read when the fixture is constructed, which gtest does anew for each test and before its
    // body runs, so it holds the pointer from before a test installs ComposedDesktop.
    CDARAGlobals::PFN_DwmIsCompositionEnabled m_dwm = DARAGlobals().m_pfnDwmIsCompositionEnabled;
};

// The title comes from the frame and the document is what remains of the window text without the
// title and the three-character separator. "App - Letter.txt" has 16 characters; less 3 for "App"
// and 3 for " - " leaves the 10 of "Letter.txt", taken from the end, or from the start when the
// prefix style is set. Without FWS_ADDTOTITLE the text is not split, even if it contains the
// separator.
TEST_F(FrameWindows2007, TitleSplitOfAFramesText)
{
    const DWORD add = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    const struct {
        const char* name;
        DWORD style;
        LPCWSTR title, text;
        LPCWSTR appTitle, document;
        BOOL prefix;
    } cases[] = {
        {"title first", add, L"App", L"App - Letter.txt", L"App", L"Letter.txt", FALSE},
        {"document first", add | FWS_PREFIXTITLE, L"App", L"Letter.txt - App", L"App", L"Letter.txt", TRUE},
        // A text no longer than the title and its separator has no document.
        {"text is the title", add | FWS_PREFIXTITLE, L"App", L"App", L"App", L"", TRUE},
        {"text shorter than the title", add, L"Application", L"App", L"Application", L"", FALSE},
        {"no frame title", add, L"", L"Letter.txt", L"", L"Letter.txt", FALSE},
        {"not added to the title", WS_OVERLAPPEDWINDOW, L"App", L"App - Letter.txt", L"App - Letter.txt", L"",
         FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameWnd* frame = Frame(c.style, c.title, c.text);
        CString title, document;
        // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison
        // below.
        BOOL prefix = -1;
        CDARAVisualManager2007::GetCaptionTitleParts(frame, title, document, prefix);
        EXPECT_STREQ(c.appTitle, title.GetString());
        EXPECT_STREQ(c.document, document.GetString());
        EXPECT_EQ(c.prefix, prefix);
    }
    // The outputs start filled and TRUE, so the call with a null frame passes only if it resets
    // all three.
    CString title = L"x", document = L"y";
    BOOL prefix = TRUE;
    CDARAVisualManager2007::GetCaptionTitleParts(nullptr, title, document, prefix);
    EXPECT_TRUE(title.IsEmpty() && document.IsEmpty() && !prefix);
}

// OnNcActivate returns whether the look took the message over, and IsFrameActive reads the state
// remembered for that window handle. The two are checked in turn because the remembered state can
// differ from the one passed in.
TEST_F(FrameWindows2007, ActivationIsRememberedPerWindow)
{
    Look2007WithStyle look;
    CWnd* plain = Plain();
    CWnd* stay = Plain();
    // This flag wins over the message: the window is told to deactivate but is still remembered as
    // active. The disabled window is the opposite case, told to activate but remembered as
    // inactive.
    stay->m_nFlags |= WF_STAYACTIVE;
    CWnd* disabled = Plain(WS_POPUP | WS_DISABLED);
    // A window never activated counts as active.
    EXPECT_TRUE(look.IsFrameActive(plain->GetSafeHwnd()));
    EXPECT_TRUE(look.OnNcActivate(plain, FALSE));
    EXPECT_FALSE(look.IsFrameActive(plain->GetSafeHwnd()));
    EXPECT_TRUE(look.OnNcActivate(stay, FALSE));
    EXPECT_TRUE(look.IsFrameActive(stay->GetSafeHwnd()));
    EXPECT_TRUE(look.OnNcActivate(disabled, TRUE));
    EXPECT_FALSE(look.IsFrameActive(disabled->GetSafeHwnd()));
    EXPECT_FALSE(look.OnNcActivate(nullptr, TRUE));
    // Without a usable style, nor while the desktop is composed, the system
    // draws the frame.
    DARAGlobals().m_nBitsPerPixel = 8;
    // The window was remembered as inactive above. Passing TRUE here shows that a refused call
    // also leaves the remembered state alone; had it been stored, the next check would find the
    // window active.
    EXPECT_FALSE(look.OnNcActivate(plain, TRUE));
    EXPECT_FALSE(look.IsFrameActive(plain->GetSafeHwnd()));
    // Full colour is put back first, so that composition is the only reason left for the next
    // refusal.
    DARAGlobals().m_nBitsPerPixel = 32;
    DARAGlobals().m_pfnDwmIsCompositionEnabled = ComposedDesktop;
    EXPECT_FALSE(look.OnNcActivate(plain, TRUE));
    EXPECT_FALSE(look.IsFrameActive(plain->GetSafeHwnd()));
}

TEST_F(FrameWindows2007, WindowRegionRoundOrNone)
{
    Look2007WithStyle look;
    CWnd* wnd = Plain();
    ASSERT_TRUE(look.OnSetWindowRegion(wnd, CSize(200, 120)));
    CRgn region;
    // GetWindowRgn copies into a region that must already exist, hence the empty one made first.
    // It returns ERROR when the window has no region.
    region.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(wnd->GetSafeHwnd(), static_cast<HRGN>(region.GetSafeHandle())));
    // Row 119 is the last of the 120, so these two probes are the left-hand corners, which the
    // rounding cuts off. The two after them show that the middle and the left side halfway down
    // stay inside.
    EXPECT_FALSE(region.PtInRegion(0, 0));
    EXPECT_FALSE(region.PtInRegion(0, 119));
    EXPECT_TRUE(region.PtInRegion(100, 60));
    EXPECT_TRUE(region.PtInRegion(5, 60));

    // A maximised window has no region.
    CWnd* zoomed = Plain(WS_POPUP | WS_MAXIMIZE);
    ::SetWindowRgn(zoomed->GetSafeHwnd(), ::CreateRectRgn(0, 0, 10, 10), FALSE);
    // The window was given a small region just before, so finding none afterwards proves that the
    // call removed it and did not merely leave the window as it was.
    ASSERT_TRUE(look.OnSetWindowRegion(zoomed, CSize(200, 120)));
    CRgn none;
    none.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ERROR, ::GetWindowRgn(zoomed->GetSafeHwnd(), static_cast<HRGN>(none.GetSafeHandle())));

    DARAGlobals().m_pfnDwmIsCompositionEnabled = ComposedDesktop;
    EXPECT_FALSE(look.OnSetWindowRegion(wnd, CSize(200, 120)));
}

// Paints the frame of a real window onto a canvas of the window's size and probes the caption, the
// left border and the client area. The probe points are derived from the window's measured
// rectangles because border and caption sizes depend on the system.
TEST_F(FrameWindows2007, NonClientAreaOfAFrame)
{
    Look2007WithStyle look;
    look.m_nStyleType = 20;
    ASSERT_TRUE(look.m_ctrlMainBorder.IsValid());
    CWnd* wnd = Plain(WS_POPUP | WS_CAPTION | WS_THICKFRAME);
    CRect window, client;
    wnd->GetWindowRect(&window);
    wnd->GetClientRect(&client);
    wnd->ClientToScreen(&client);
    // Turns the client rectangle from screen into window coordinates, as the canvas starts at the
    // window's top left corner. For example, a window at (30, 40) with its client area at (38, 71)
    // on the screen gives (8, 31).
    client.OffsetRect(-window.left, -window.top);
    const COLORREF four[] = {RGB(250, 20, 20), RGB(250, 70, 20)};
    for (BOOL active : {TRUE, FALSE}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        // PaintNonClient has no argument for activation, so the state has to be remembered for the
        // window's handle before the drawing.
        look.SetFrameActive(wnd->GetSafeHwnd(), active);
        DibCanvas canvas(window.Width(), window.Height(), kBack);
        CObList noButtons;
        BOOL painted = FALSE;
        DrawOn(canvas, [&](CDC* dc) { painted = look.PaintNonClient(dc, wnd, noButtons); });
        EXPECT_TRUE(painted);
        // The caption skin above the client area, the border skin's sides
        // beside it, the client area untouched.
        EXPECT_EQ(Eight(active ? 0 : 1), canvas.Pixel(window.Width() / 2, client.top / 2));
        // The border skin's fill starts one pixel in; column 0, checked next, is the skin's black
        // outer line.
        EXPECT_EQ(four[active ? 0 : 1], canvas.Pixel(1, client.CenterPoint().y));
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(0, client.CenterPoint().y));
        EXPECT_EQ(kBack, canvas.Pixel(client.CenterPoint().x, client.CenterPoint().y));
        // The client area's bottom left pixel touches the border on two sides, so a border drawn
        // one pixel too wide would show here though not at the centre.
        EXPECT_EQ(kBack, canvas.Pixel(client.left, client.bottom - 1));
    }
    DARAGlobals().m_nBitsPerPixel = 8;
    EXPECT_FALSE(look.OnNcPaint(wnd, CObList(), CRect()));
}

// Windows can give a destroyed window's handle to a new one. If the entry stayed, an unrelated
// window could start out with the old inactive state.
TEST_F(Caption2007, ADestroyedDialogsCaptionStateIsForgotten)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManager2007));
    // The test needs the current global look instead of a local one, since the dialog's
    // destruction has no other look to report to.
    auto* look = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetInstance());
    ASSERT_NE(nullptr, look);
    CDARADialog dialog(0u);
    ASSERT_TRUE(CreateBlankDialog(dialog));
    const HWND hwnd = dialog.GetSafeHwnd();
    look->SetFrameActive(hwnd, FALSE);
    ASSERT_FALSE(look->IsFrameActive(hwnd));
    // Counted while the dialog's entry exists and compared relatively below, so entries of other
    // windows do not matter.
    const int entries = look->GetFrameActiveCount();
    dialog.DestroyWindow();
    EXPECT_EQ(entries - 1, look->GetFrameActiveCount());
    // With its entry gone the handle is unknown again, and an unknown window counts as active.
    EXPECT_TRUE(look->IsFrameActive(hwnd));
}

TEST_F(Caption2007, MDIClientAreaInTheStylesColour)
{
    Look2007WithStyle look;
    DibCanvas canvas(20, 20, kBack);
    BOOL erased = FALSE;
    // The rectangle covers the upper half of the canvas: y 5 lies in it and must take the style's
    // colour, y 15 lies below it and must not.
    DrawOn(canvas, [&](CDC* dc) { erased = look.OnEraseMDIClientArea(dc, CRect(0, 0, 20, 10)); });
    EXPECT_TRUE(erased);
    EXPECT_EQ(RGB(90, 100, 110), canvas.Pixel(10, 5));
    EXPECT_EQ(kBack, canvas.Pixel(10, 15));
    // Without a usable style, or without the colour, the system erases it.
    DARAGlobals().m_nBitsPerPixel = 8;
    // No DC is passed, so the look has to decide to refuse before it draws.
    EXPECT_FALSE(look.OnEraseMDIClientArea(nullptr, CRect(0, 0, 20, 10)));
    DARAGlobals().m_nBitsPerPixel = 32;
    look.m_brMainClientArea.DeleteObject();
    EXPECT_FALSE(look.OnEraseMDIClientArea(nullptr, CRect(0, 0, 20, 10)));
}

TEST_F(Caption2007, DialogsTakeTheStylesBackground)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_brDlgBackground.GetSafeHandle() != nullptr);
    DibCanvas canvas(20, 20, kBack);
    BOOL filled = FALSE;
    DrawOn(canvas, [&](CDC* dc) { filled = look.OnFillDialog(dc, nullptr, CRect(0, 0, 20, 20)); });
    EXPECT_TRUE(filled);
    EXPECT_EQ(RGB(200, 215, 235), canvas.Pixel(10, 10));
    // Compares addresses: the caller gets the look's own brush, which stays the look's to delete.
    // In 8-bit colour, below, a different brush must come back.
    EXPECT_EQ(&look.m_brDlgBackground, look.GetDlgBackBrush(nullptr));
    DARAGlobals().m_nBitsPerPixel = 8;
    EXPECT_NE(&look.m_brDlgBackground, look.GetDlgBackBrush(nullptr));
}

// Draws the caption with two buttons, one highlighted and one idle, to see that activation reaches
// both the skin and the buttons.
TEST_F(Caption2007, WholeCaptionWithItsButtons)
{
    Look2007WithStyle look;
    look.m_nStyleType = 20;
    CObList buttons;
    CDARACaptionButton close(19), maximize(26);
    // In the caption's own coordinates, which start at (10, 5) here.
    close.m_rect = CRect(170, 10, 200, 30);
    close.m_bHighlighted = TRUE;
    maximize.m_rect = CRect(140, 10, 170, 30);
    buttons.AddTail(&close);
    buttons.AddTail(&maximize);
    for (BOOL active : {TRUE, FALSE}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        DibCanvas canvas(220, 50, kBack);
        DrawOn(canvas, [&](CDC* dc) {
            look.DrawNcCaption(dc, CRect(10, 5, 210, 40), WS_OVERLAPPEDWINDOW, 0, CString(), CString(), nullptr,
                               FALSE, active, FALSE, buttons);
        });
        // The caption skin's frame, the buttons at their places.
        const COLORREF caption = Eight(active ? 0 : 1);
        EXPECT_EQ(caption, canvas.Pixel(60, 20));
        // (185, 20) is the centre of the close button's rectangle and (173, 13) lies 3 pixels
        // inside its corner. The highlight appears in the active caption only; in the inactive one
        // the button shows glyph row 3 and the caption skin behind it. The maximize button's
        // probes, (155, 20) and (143, 13), are chosen the same way.
        EXPECT_EQ(active ? Glyph(1) : Glyph(3), canvas.Pixel(185, 20));
        EXPECT_EQ(active ? kSysBack[0] : caption, canvas.Pixel(173, 13));
        EXPECT_EQ(active ? Glyph(0) : Glyph(3), canvas.Pixel(155, 20));
        EXPECT_EQ(caption, canvas.Pixel(143, 13));
        // Nothing outside the caption.
        EXPECT_EQ(kBack, canvas.Pixel(5, 20));
        EXPECT_EQ(kBack, canvas.Pixel(60, 45));
    }
}

// These buttons show their state through the background: hot takes frame 0 of the ribbon button
// skin and pressed frame 1, while the glyph stays in row 0. Disabled wins over hot, with glyph row
// 3 and no background. SC_MAXIMIZE draws nothing, even when hot.
TEST_F(Caption2007, MenuBarSystemButtons)
{
    Look2007WithStyle look;
    const struct {
        const char* name;
        UINT command, style;
        BOOL hot;
        COLORREF centre, corner;
    } cases[] = {
        {"idle", SC_CLOSE, 0, FALSE, Glyph(0), kBack},
        {"hot", SC_MINIMIZE, 0, TRUE, Glyph(0), Eight(0)},
        {"hot and pressed", SC_RESTORE, DARA_TBBS_PRESSED, TRUE, Glyph(0), Eight(1)},
        {"disabled and hot", SC_CLOSE, DARA_TBBS_DISABLED, TRUE, Glyph(3), kBack},
        {"other command", SC_MAXIMIZE, 0, TRUE, kBack, kBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(20, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawMenuSystemButton(dc, CRect(0, 0, 20, 20), c.command, c.style, c.hot); });
        EXPECT_EQ(c.centre, canvas.Pixel(10, 10));
        EXPECT_EQ(c.corner, canvas.Pixel(2, 2));
    }
}

// The button object's two flags and its child handle choose the drawing. Pressed wins when both
// flags are set. The child handle 1 is no real window; it only has to differ from null.
TEST_F(Caption2007, RibbonCaptionButtons)
{
    Look2007WithStyle look;
    look.m_nStyleType = 20;
    const struct {
        const char* name;
        HWND child;
        BOOL hot, pressed;
        COLORREF centre, corner;
    } cases[] = {
        {"idle", nullptr, FALSE, FALSE, Glyph(0), kBack},
        {"hot", nullptr, TRUE, FALSE, Glyph(1), kSysBack[0]},
        {"pressed", nullptr, TRUE, TRUE, Glyph(2), kSysBack[1]},
        // A maximised MDI child's buttons take the ribbon button skin.
        {"MDI child hot", reinterpret_cast<HWND>(1), TRUE, FALSE, Glyph(1), Eight(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonCaptionButton button(SC_CLOSE, c.child);
        button.m_rect = CRect(0, 0, 30, 20);
        button.m_bIsHighlighted = c.hot;
        button.m_bIsPressed = c.pressed;
        DibCanvas canvas(30, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonCaptionButton(dc, &button); });
        EXPECT_EQ(c.centre, canvas.Pixel(15, 10));
        EXPECT_EQ(c.corner, canvas.Pixel(3, 3));
    }
}

// The strip has three ways to be drawn: the caption skin from style type 20, a gradient for type
// 10, and nothing on a transparent caption, which wins over the type. With a border of 3 by 3, for
// example, the strip would start at (17, 17) instead of (20, 20).
TEST_F(Caption2007, RibbonCaptionStripBackground)
{
    Look2007WithStyle look;
    const CSize border = CDARAVisualManager2007::GetNcFrameSize(TRUE);
    ASSERT_EQ(CSize(::GetSystemMetrics(SM_CYFRAME) - 1, ::GetSystemMetrics(SM_CXFRAME) - 1), border);
    const CRect caption(20, 20, 180, 50);
    const struct {
        const char* name;
        int styleType;
        BOOL glass;
    } cases[] = {{"skin", 20, FALSE}, {"gradient", 10, FALSE}, {"glass", 20, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        CDARARibbonBar bar;
        bar.m_bIsTransparentCaption = c.glass;
        DibCanvas canvas(200, 60, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonCaption(dc, &bar, caption, CRect(40, 20, 160, 50)); });
        // The strip reaches over the frame's border left, right and at the top.
        const int left = caption.left - border.cx, top = caption.top - border.cy;
        EXPECT_EQ(kBack, canvas.Pixel(left - 1, 35));
        if (c.glass) {
            EXPECT_EQ(kBack, canvas.Pixel(100, 35));
        } else if (c.styleType >= 20) {
            // Three pixels in from the strip's edge lies the skin's fill; the topmost row itself,
            // checked last, is its black outer line.
            EXPECT_EQ(Eight(0), canvas.Pixel(left + 3, 35));
            EXPECT_EQ(Eight(0), canvas.Pixel(100, top + 3));
            EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(100, top));
        } else {
            // The caption colours split at the middle, inside the skin's
            // frame: start at the ends, finish in the middle.
            EXPECT_TRUE(uitest::ColorNear(RGB(240, 200, 200), canvas.Pixel(left + 3, 35), 12))
                << uitest::DescribeColor(canvas.Pixel(left + 3, 35));
            // x 99 is the last pixel before the middle of the caption, (20 + 180) / 2 = 100, so
            // the left half has nearly reached its finishing colour. Green falls from 200 to 120
            // over some 80 pixels, about one step per pixel, which puts the probe 3 pixels from
            // the end about 3 steps off and well within the tolerance of 12.
            EXPECT_TRUE(uitest::ColorNear(RGB(200, 120, 120), canvas.Pixel(99, 35), 12))
                << uitest::DescribeColor(canvas.Pixel(99, 35));
            EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(100, top));
        }
    }
}

TEST_F(Caption2007, QuickAccessToolbarOnTheRibbonCaption)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlRibbonCaptionQA.IsValid());
    EXPECT_EQ(3, look.GetRibbonQATChevronOffset());
    const COLORREF quickSkin = RGB(250, 20, 20);  // frame 0 of the four-frame test skin
    const struct {
        const char* name;
        int styleType, buttons;
        bool onCaption;
    } cases[] = {
        {"two buttons", 20, 2, true},
        // A toolbar of one button stays off the caption unless the style
        // type is 10.
        {"one button", 20, 1, false},
        {"one button, style type 10", 10, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        CDARARibbonBar bar;
        bar.m_bReplaceFrameCaption = TRUE;
        CDARARibbonQuickAccessToolbar& toolbar = bar.GetQuickAccessToolbar();
        for (int i = 0; i < c.buttons; ++i)
            toolbar.AddButton(new CDARARibbonButton(100 + i, L""));
        // The rectangles are set by hand because the bar has no window and is never laid out here.
        // The commands end at x 80, before the toolbar's own right edge at 100.
        toolbar.m_rect = CRect(40, 22, 100, 44);
        toolbar.m_rectCommands = CRect(40, 22, 80, 44);
        DibCanvas canvas(200, 60, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonCaption(dc, &bar, CRect(20, 20, 180, 50), CRect(110, 20, 160, 50)); });
        // From the toolbar's left to its commands' right, widened by the
        // chevron offset: x 40 to 84.
        EXPECT_EQ(c.onCaption, canvas.Pixel(60, 33) == quickSkin) << uitest::DescribeColor(canvas.Pixel(60, 33));
        // x 90 is still inside the toolbar's rectangle but past its commands, so this fails if the
        // skin is stretched over the whole toolbar.
        EXPECT_NE(quickSkin, canvas.Pixel(90, 33));
    }
}

}  // namespace
