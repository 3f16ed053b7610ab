// The interior of a ribbon edit box: the base look's fill and colours, the
// 2007 look's from its style, and an edit box drawn without its window
// going through the look as the window does.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonEdit.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

// Holds one outcome of the fill and is used both for what a look produced and for what a case
// expects.
struct EditFill {
    COLORREF fill, text, selectionBack, selectionText;
};

// Draws the interior once and gathers the painted colour with the three colours the look hands
// back. The canvas belongs to the caller, who can then probe the edges of the same drawing.
EditFill FillEdit(CDARAVisualManager& look, BOOL highlighted, BOOL disabled, DibCanvas& canvas)
{
    // Out colours start as a marker, to show which ones the look leaves alone.
    const COLORREF untouched = RGB(1, 2, 3);
    EditFill result{kBack, untouched, untouched, untouched};
    DrawOn(canvas, [&](CDC* dc) {
        // No edit window is passed, so a look has to answer from the state flags alone.
        look.OnFillRibbonEdit(dc, nullptr, CRect(5, 5, 45, 25), highlighted, FALSE, disabled, result.text,
                              result.selectionBack, result.selectionText);
    });
    // The centre of the rectangle, read after the drawing is done; it replaces the background
    // colour the result started with.
    result.fill = canvas.Pixel(25, 15);
    return result;
}

using RibbonEditFill2007 = FullColourStyle;

TEST_F(RibbonEditFill2007, TheStylesFillAndTextColoursByState)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    // Selection and text get colours of their own here, so a value that ends up in the wrong out
    // parameter is noticed. The selected text is expected to share the ordinary text colour.
    look.m_clrRibbonEditSelection = RGB(60, 90, 200);
    look.m_clrMenuText = RGB(30, 40, 50);
    const COLORREF untouched = RGB(1, 2, 3);
    const struct {
        const char* name;
        BOOL highlighted, disabled;
        EditFill expected;
    } cases[] = {
        {"normal", FALSE, FALSE, {RGB(240, 240, 250), RGB(30, 40, 50), RGB(60, 90, 200), RGB(30, 40, 50)}},
        {"highlighted", TRUE, FALSE, {RGB(255, 255, 255), RGB(30, 40, 50), RGB(60, 90, 200), RGB(30, 40, 50)}},
        // Disabled: grey text; the selection colours are left as they were.
        {"disabled", TRUE, TRUE, {RGB(200, 200, 200), DARAGlobals().m_clrGrayText, untouched, untouched}},
    };
    // The disabled case is highlighted as well, which shows that disabled is decided first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(50, 30, kBack);
        const EditFill got = FillEdit(look, c.highlighted, c.disabled, canvas);
        EXPECT_EQ(c.expected.fill, got.fill);
        EXPECT_EQ(c.expected.text, got.text);
        EXPECT_EQ(c.expected.selectionBack, got.selectionBack);
        EXPECT_EQ(c.expected.selectionText, got.selectionText);
        // The rectangle only, with no frame of another colour.
        EXPECT_EQ(c.expected.fill, canvas.Pixel(5, 5));
        // (5, 5) and (44, 24) are the first and last pixels inside the rectangle, while x = 4 and
        // x = 45 lie just beyond it.
        EXPECT_EQ(c.expected.fill, canvas.Pixel(44, 24));
        EXPECT_EQ(kBack, canvas.Pixel(4, 15));
        EXPECT_EQ(kBack, canvas.Pixel(45, 15));
    }
}

TEST_F(RibbonEditFill2007, WithoutAStyleTheBaseFillAndSystemColours)
{
    const CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager base(TRUE);
    Look2007WithStyle lowColour;
    // The depth is lowered after the style was loaded, and the colours are refreshed afterwards,
    // so the look is left with a style it may not use.
    DARAGlobals().m_nBitsPerPixel = 8;
    lowColour.RefreshColors();
    ASSERT_FALSE(lowColour.IsStyleUsable());
    // Both looks go through one loop because they must give the same result. The cast gives the
    // two list entries a common pointer type.
    for (CDARAVisualManager* look : {&base, static_cast<CDARAVisualManager*>(&lowColour)}) {
        SCOPED_TRACE(look == &base ? "base look" : "2007 look without its style");
        const struct {
            const char* name;
            BOOL highlighted, disabled;
        } cases[] = {{"normal", FALSE, FALSE}, {"highlighted", TRUE, FALSE}, {"disabled", TRUE, TRUE}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            DibCanvas canvas(50, 30, kBack);
            const EditFill got = FillEdit(*look, c.highlighted, c.disabled, canvas);
            // What the edit window shows as its background.
            EXPECT_EQ(look->GetRibbonEditBackgroundColor(nullptr, c.highlighted, FALSE, c.disabled), got.fill);
            EXPECT_EQ(c.disabled ? g.m_clrGrayText : g.m_clrWindowText, got.text);
            // The selection colours are filled in even for a disabled box, whereas the style's
            // path leaves them alone.
            EXPECT_EQ(g.m_clrSelection, got.selectionBack);
            EXPECT_EQ(g.m_clrSelectionText, got.selectionText);
        }
    }
}

// Fills with a colour of its own and names another for the text.
class EditFillLook : public CDARAVisualManager {
    // The test hands over the runtime class and not an object, so the look must be creatable from
    // it.
    DECLARE_DYNCREATE(EditFillLook)
public:
    void OnFillRibbonEdit(CDC* pDC, CDARARibbonEditCtrl* pEdit, CRect rect, BOOL bIsHighlighted, BOOL,
                          BOOL bIsDisabled, COLORREF& clrText, COLORREF&, COLORREF&) override
    {
        ++s_calls;
        s_edit = pEdit;
        s_rect = rect;
        s_highlighted = bIsHighlighted;
        s_disabled = bIsDisabled;
        // Painting a colour that is this look's own lets the test see in the pixels that the box
        // went through it.
        pDC->FillSolidRect(&rect, kFill);
        clrText = kText;
    }
    static constexpr COLORREF kFill = RGB(250, 230, 40), kText = RGB(255, 0, 0);
    // The test does not create the look itself, so what a call received is kept in statics. Only
    // the counter is reset between cases; the rest is overwritten by the call.
    static int s_calls;
    static CDARARibbonEditCtrl* s_edit;
    static CRect s_rect;
    static BOOL s_highlighted, s_disabled;
};
IMPLEMENT_DYNCREATE(EditFillLook, CDARAVisualManager)
int EditFillLook::s_calls = 0;
CDARARibbonEditCtrl* EditFillLook::s_edit = nullptr;
CRect EditFillLook::s_rect;
BOOL EditFillLook::s_highlighted = FALSE, EditFillLook::s_disabled = FALSE;

TEST(RibbonEditFill, ABoxWithoutItsWindowIsFilledByTheLook)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(EditFillLook));
    // The expected highlight is hot or focused, and not disabled: the last case is hot but must
    // arrive without the highlight.
    const struct {
        const char* name;
        BOOL hot, focused, disabled;
        BOOL highlighted;
    } cases[] = {
        {"idle", FALSE, FALSE, FALSE, FALSE},
        {"hot", TRUE, FALSE, FALSE, TRUE},
        {"focused", FALSE, TRUE, FALSE, TRUE},
        {"disabled and hot", TRUE, FALSE, TRUE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonEdit edit(3001, 40, L"");
        // The element spans x = 4 to 64. Its right 40 pixels start at 24, and a border of one
        // pixel on each side leaves (25, 5, 63, 23).
        edit.m_rect = CRect(4, 4, 64, 24);
        edit.m_bIsHighlighted = c.hot;
        edit.m_bIsFocused = c.focused;
        edit.m_bIsDisabled = c.disabled;
        EditFillLook::s_calls = 0;
        DibCanvas canvas(70, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) { edit.OnDraw(dc); });
        // Without exactly one call the statics below would still hold an earlier case's values, so
        // the case stops here.
        ASSERT_EQ(1, EditFillLook::s_calls);
        // The box has no window, and the look must be told so with a null pointer.
        EXPECT_EQ(nullptr, EditFillLook::s_edit);
        EXPECT_EQ(c.highlighted, EditFillLook::s_highlighted);
        EXPECT_EQ(c.disabled, EditFillLook::s_disabled);
        // The box is the element's right 40 pixels; inside its border.
        EXPECT_EQ(CRect(25, 5, 63, 23), EditFillLook::s_rect);
        EXPECT_EQ(EditFillLook::kFill, canvas.Pixel(44, 14));
        EXPECT_EQ(c.hot, edit.m_bIsHighlighted);  // the drawing's states are put back
    }
}

}  // namespace
