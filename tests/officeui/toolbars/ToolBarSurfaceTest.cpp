// What a toolbar shows to its surroundings: it paints with the glass state
// it was told (the library's on-glass switch holds the bar's state while it
// paints, and is restored after), a transparent bar shows its parent's
// background between its buttons, and an accessibility client asking about
// a point of the screen gets the button there (name, role, state, location).
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/toolbars/DARACommandImageMap.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <memory>

namespace {

// Puts a loaded toolbar into a parent window of a known colour and checks what comes out of
// painting and of accessibility queries. Painting goes through DoPaint into a memory canvas, where
// a derived bar records the global on-glass switch midway and single pixels show whether the
// parent's colour comes through. The accessibility test works on the screen instead, so it must
// show the parent first. The on-glass switch and the image strips are static and have to be put
// back between tests.
const COLORREF kParentColour = RGB(0, 128, 255);

// A bar that notes the on-glass switch as the painting sees it.
class GlassWitnessBar : public CDARAToolBar {
public:
    // The value -1 is neither TRUE nor FALSE, so a paint that never reaches the hook fails both
    // comparisons.
    BOOL m_bSeenOnGlass = -1;

protected:
    // This hook is called in the middle of a paint, which is the only time the switch holds the
    // bar's own state. The base class still does its part afterwards.
    void OnAfterFillBackground(CDC* pDC) override
    {
        m_bSeenOnGlass = CDARADCPainter::m_bIsDrawOnGlass;
        CDARAToolBar::OnAfterFillBackground(pDC);
    }
};

// A plain parent window whose class paints it in kParentColour.
class ColouredParent {
public:
    ColouredParent()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        // The brush is created by its member initialiser, so it exists before this constructor
        // body runs.
        wc.hbrBackground = m_brush;
        wc.lpszClassName = kClassName;
        ::RegisterClassW(&wc);
        // The window is created hidden. WS_CLIPCHILDREN keeps its own background painting off the
        // area of the bar.
        m_hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"parent", WS_POPUP | WS_CLIPCHILDREN, 20, 20, 400, 120,
                                   nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~ColouredParent()
    {
        ::DestroyWindow(m_hwnd);
        // The class goes with its brush: the next parent registers it anew.
        ::UnregisterClassW(kClassName, ::GetModuleHandleW(nullptr));
        ::DeleteObject(m_brush);
    }
    // FromHandle may return a temporary object, so the pointer is for immediate use and should not
    // be stored.
    CWnd* Wnd() const { return CWnd::FromHandle(m_hwnd); }

private:
    static constexpr const wchar_t* kClassName = L"GwToolbarSurfaceParent";
    HBRUSH m_brush = ::CreateSolidBrush(kParentColour);
    HWND m_hwnd = nullptr;
};

// Creates the bar as a child of the coloured parent and lays it out wide enough to leave bare
// background after the last button.
class ToolBarSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDARAToolBar::s_images.Clear();
        CDARAToolBar::s_commandImages.clear();
        GetCommandImageMap().RemoveAll();
        ASSERT_TRUE(bar.Create(parent.Wnd(), WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
        bar.SetWindowPos(nullptr, 0, 0, 360, bar.CalcFixedLayout(FALSE, TRUE).cy, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.AdjustLocations();
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        CDARAToolBar::s_images.Clear();
        CDARAToolBar::s_commandImages.clear();
    }
    // Paints the bar into a canvas of its client size. One test calls it only for the effect of
    // painting and drops the result.
    std::unique_ptr<uitest::DibCanvas> Paint()
    {
        CRect client;
        bar.GetClientRect(&client);
        auto canvas = std::make_unique<uitest::DibCanvas>(client.Width(), client.Height(), RGB(1, 2, 3));
        CDC dc;
        dc.Attach(canvas->Dc());
        bar.DoPaint(&dc);
        // The DC belongs to the canvas, and the CDC destructor would delete it if it were still
        // attached.
        dc.Detach();
        return canvas;
    }
    // A client point right of the last button: only background there.
    CPoint Background()
    {
        const CRect last = ItemRect(bar, bar.GetCount() - 1);
        CRect client;
        bar.GetClientRect(&client);
        // Takes the point halfway between the last button and the client's right edge, which needs
        // the bar to be wider than its buttons.
        return CPoint((last.right + client.right) / 2, client.CenterPoint().y);
    }

    // The parent is declared first, so it is created before the bar and destroyed after it.
    ColouredParent parent;
    GlassWitnessBar bar;
};

TEST_F(ToolBarSurface, PaintsWithTheGlassStateItWasToldAndRestoresTheSwitch)
{
    for (const BOOL onGlass : {TRUE, FALSE}) {
        SCOPED_TRACE(onGlass);
        // The state is handed over as a message, and the bar passes it on to each of its buttons,
        // as the loop below checks.
        bar.SendMessage(VUZU_ONSETCONTROLAERO, onGlass);
        EXPECT_EQ(onGlass, bar.IsOnGlass());
        for (int i = 0; i < bar.GetCount(); ++i)
            EXPECT_EQ(onGlass, bar.GetButton(i)->IsOnGlass()) << "button " << i;
        // The switch starts as the opposite of the bar's state. With a bar on glass it is FALSE
        // before, must be TRUE during the paint and FALSE again after; equal values could not show
        // either the change or its undoing.
        const BOOL before = !onGlass;
        CDARADCPainter::m_bIsDrawOnGlass = before;
        // The witness is cleared in each round, so a value left by the round before cannot pass.
        bar.m_bSeenOnGlass = -1;
        Paint();
        EXPECT_EQ(onGlass, bar.m_bSeenOnGlass);
        EXPECT_EQ(before, CDARADCPainter::m_bIsDrawOnGlass) << "the switch is restored after the paint";
    }
    // The last round leaves the switch TRUE, and it is static, so it is cleared for other tests.
    CDARADCPainter::m_bIsDrawOnGlass = FALSE;
}

TEST_F(ToolBarSurface, ATransparentBarShowsItsParentsBackgroundBetweenItsButtons)
{
    struct Case {
        const char* name;
        bool transparent;
    } const cases[] = {{"opaque", false}, {"transparent", true}};
    // The same bar is used for both cases, so the style bit is taken away as well as added.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.transparent)
            bar.ModifyStyle(0, CDARAToolBar::kTransparentStyle);
        else
            bar.ModifyStyle(CDARAToolBar::kTransparentStyle, 0);
        const auto canvas = Paint();
        const CPoint at = Background();
        const COLORREF seen = canvas->Pixel(at.x, at.y);
        // This checks both ways: the transparent bar must show the parent's colour there, and the
        // opaque bar must not.
        EXPECT_EQ(c.transparent, uitest::ColorNear(seen, kParentColour)) << uitest::DescribeColor(seen);
        if (c.transparent)
            canvas->SavePng(L"toolbar_transparent");
    }
}

TEST_F(ToolBarSurface, AnAccessibilityClientGetsTheButtonUnderAPoint)
{
    ::CoInitialize(nullptr);
    ::ShowWindow(::GetParent(bar.GetSafeHwnd()), SW_SHOWNOACTIVATE);
    // Messages from showing the window are handled before the screen is queried, because the
    // lookup by point finds only visible windows.
    uitest::PumpPending();
    bar.GetButton(3)->SetStyle(bar.GetButton(3)->m_nStyle | DARA_TBBS_DISABLED);
    struct Case {
        int index;
        const wchar_t* name;
        // Holds only the unavailable bit that is expected; 0 means that the button is enabled.
        long state;
    } const cases[] = {{0, L"New", 0}, {3, L"Save", STATE_SYSTEM_UNAVAILABLE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CRect item = ItemRect(bar, c.index);
        // Accessibility works in screen coordinates, so the whole rectangle is converted. It
        // serves both for the point asked about and for the location compared at the end.
        bar.ClientToScreen(&item);
        IAccessible* object = nullptr;
        VARIANT child{};
        ASSERT_EQ(S_OK, ::AccessibleObjectFromPoint(item.CenterPoint(), &object, &child));
        ASSERT_NE(nullptr, object);
        // A simple element comes back as the bar's object plus a child number, and the calls below
        // need that number to speak of the button.
        ASSERT_EQ(VT_I4, child.vt);
        EXPECT_NE(CHILDID_SELF, child.lVal) << "the point names a button, not the bar";
        BSTR name = nullptr;
        ASSERT_EQ(S_OK, object->get_accName(child, &name));
        EXPECT_STREQ(c.name, name);
        ::SysFreeString(name);
        VARIANT role{};
        ASSERT_EQ(S_OK, object->get_accRole(child, &role));
        EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, role.lVal);
        VARIANT state{};
        ASSERT_EQ(S_OK, object->get_accState(child, &state));
        // The other state bits are masked out, so being hot or focusable does not affect the
        // comparison.
        EXPECT_EQ(c.state, state.lVal & STATE_SYSTEM_UNAVAILABLE);
        long x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(S_OK, object->accLocation(&x, &y, &w, &h, child));
        // accLocation returns a width and a height, so the right and bottom edges are worked out
        // from them.
        EXPECT_EQ(item, CRect(x, y, x + w, y + h));
        // The lookup hands over a reference that the caller has to release, once for each round.
        object->Release();
    }
    // Empty space right of the buttons is the bar itself.
    CPoint empty = Background();
    bar.ClientToScreen(&empty);
    IAccessible* object = nullptr;
    VARIANT child{};
    ASSERT_EQ(S_OK, ::AccessibleObjectFromPoint(empty, &object, &child));
    // Over empty space the same kind of object comes back, but the child number is CHILDID_SELF
    // and stands for the bar as a whole.
    EXPECT_EQ(CHILDID_SELF, child.lVal);
    object->Release();
}

}  // namespace
