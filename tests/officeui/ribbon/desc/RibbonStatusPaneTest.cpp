// The ribbon status-bar pane: the width reserved by its sample text, the
// clipped label as tooltip, text alignment, the static look, margins that
// do not change, and the animation's start and stop.
#include "RibbonFixtures.h"
#include "RibbonImages.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonDescBuilder.h"
#include "officeui/ribbon/DARARibbonStatusBarPane.h"

#include <gtest/gtest.h>

#include <vector>

namespace panetest {

using ribbontest::MeasureDC;

// The state of a pane as the look saw it. It serves both as a record and, in the table of cases,
// as the expected state.
struct Fill {
    BOOL highlighted, pressed, disabled;
    CDARARibbonStatusBar* bar;
};

// A look that notes a pane's flags each time its background is filled. It reads them during the
// call, because the pane changes them just for the drawing.
class PaneLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(PaneLook)
public:
    COLORREF OnFillRibbonStatusBarPane(CDC*, CDARARibbonStatusBar* pBar, CDARARibbonButton* pPane) override
    {
        s_fills.push_back({pPane->IsHighlighted(), pPane->IsPressed(), pPane->IsDisabled(), pBar});
        // An unlikely colour, so that a test can see the pane hand on the look's own return value.
        return RGB(1, 2, 3);
    }
    // Static, since the look is made from its runtime class and the tests hold no object of it.
    static std::vector<Fill> s_fills;
};
IMPLEMENT_DYNCREATE(PaneLook, CDARAVisualManager)
std::vector<Fill> PaneLook::s_fills;

// A pane that records its text drawing and paints no text. The texts pile up over the calls, while
// the rectangle and the flags are those of the last call.
class RecordingPane : public CDARARibbonStatusBarPane {
public:
    using CDARARibbonStatusBarPane::CDARARibbonStatusBarPane;
    int DrawRibbonText(CDC*, const CString& text, CRect rect, UINT flags, COLORREF) override
    {
        m_texts.push_back(text);
        m_rect0 = rect;
        m_flags = flags;
        return 0;
    }
    std::vector<CString> m_texts;
    CRect m_rect0;
    UINT m_flags = 0;
};

// Puts the recording look in place for each test and goes back to the base look afterwards, so
// that no later test draws through the recorder.
class RibbonStatusPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(PaneLook));
        // The records are static and would otherwise carry over from the test before.
        PaneLook::s_fills.clear();
    }
    void TearDown() override { CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager)); }
};

TEST_F(RibbonStatusPaneTest, SampleTextReservesTheWidth)
{
    MeasureDC dc;
    const CString label = L"Converting mailbox 12 of 40";
    CDARARibbonStatusBarPane pane(10, label, TRUE, nullptr, L"Page 99");
    // The text sizes are worked out here; the clipping and the tooltip checked below rest on them.
    pane.OnCalcTextSize(dc.Get());
    const int sample = dc->GetTextExtent(CString(L"Page 99")).cx;
    // The sample decides the width even though the label is longer. That is why the label counts
    // as clipped and is offered as the tooltip.
    EXPECT_EQ(pane.m_sizeTextRight.cx, sample);
    EXPECT_TRUE(pane.IsTextClipped());
    EXPECT_EQ(pane.GetToolTipText(), label);
    // Width: the sample text plus the margins (9 each side).
    EXPECT_EQ(pane.GetIntermediateSize(dc.Get()).cx, sample + 18);
    EXPECT_EQ(pane.GetSize(dc.Get()).cx, sample + 18);

    CDARARibbonStatusBarPane wide(11, L"Ready", TRUE, nullptr, L"A much longer sample text");
    wide.OnCalcTextSize(dc.Get());
    // The opposite case: the sample is longer than the text, so nothing is cut off and no tooltip
    // is needed.
    EXPECT_FALSE(wide.IsTextClipped());
    EXPECT_TRUE(wide.GetToolTipText().IsEmpty());
    wide.SetDescription(L"What the pane shows");
    // With a description set the pane has a tooltip again, and its text is the label, not the
    // description.
    EXPECT_EQ(wide.GetToolTipText(), CString(L"Ready"));

    CDARARibbonStatusBarPane plain(12, L"Ready");
    plain.OnCalcTextSize(dc.Get());
    // Without a sample the text's own width is used.
    EXPECT_EQ(plain.m_sizeTextRight.cx, dc->GetTextExtent(CString(L"Ready")).cx);
}

TEST_F(RibbonStatusPaneTest, AlignmentAndMargins)
{
    MeasureDC dc;
    RecordingPane pane(10, L"x");
    pane.SetMargin(CSize(1, 7));
    // The call has no effect: the margin stays 9 at the sides and 0 above and below.
    EXPECT_EQ(pane.m_szMargin, CSize(9, 0));
    struct Case {
        int align;
        UINT extra;
        // Right-aligned text ends before the margin, 200 - 9 = 191. Left and centred text get the
        // whole rectangle.
        int right;
    } cases[] = {{TA_LEFT, 0, 200}, {TA_CENTER, DT_CENTER, 200}, {TA_RIGHT, DT_RIGHT, 191}};
    for (const Case& c : cases) {
        pane.SetTextAlign(c.align);
        pane.DrawPaneText(dc.Get(), L"text", CRect(100, 0, 200, 20));
        EXPECT_EQ(pane.m_rect0, CRect(100, 0, c.right, 20)) << c.align;
        // The alignment only adds its own flag. Left adds nothing, since DT_LEFT is 0.
        EXPECT_EQ(pane.m_flags, (UINT)(DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | c.extra)) << c.align;
    }
}

TEST_F(RibbonStatusPaneTest, StaticPanesNeverLookHotPressedOrDisabled)
{
    MeasureDC dc;
    struct Case {
        BOOL isStatic, highlighted, pressed, disabled;
        // A static pane shows none of its flags, not even disabled. For the others disabled wins
        // over highlighted and pressed, and an enabled pane shows both as they are.
        Fill seen;
    } cases[] = {
        {TRUE, TRUE, TRUE, TRUE, {FALSE, FALSE, FALSE, nullptr}},
        {FALSE, TRUE, TRUE, TRUE, {FALSE, FALSE, TRUE, nullptr}},
        {FALSE, TRUE, TRUE, FALSE, {TRUE, TRUE, FALSE, nullptr}},
    };
    for (const Case& c : cases) {
        CDARARibbonStatusBarPane pane(10, L"x", c.isStatic);
        pane.m_bIsHighlighted = c.highlighted;
        pane.m_bIsPressed = c.pressed;
        pane.m_bIsDisabled = c.disabled;
        // Cleared for each case, so that the count of 1 and the entry at index 0 belong to this
        // pane.
        PaneLook::s_fills.clear();
        EXPECT_EQ(pane.OnFillBackground(dc.Get()), RGB(1, 2, 3));
        ASSERT_EQ(PaneLook::s_fills.size(), 1u);
        EXPECT_EQ(PaneLook::s_fills[0].highlighted, c.seen.highlighted);
        EXPECT_EQ(PaneLook::s_fills[0].pressed, c.seen.pressed);
        EXPECT_EQ(PaneLook::s_fills[0].disabled, c.seen.disabled);
        // The flags are given back.
        EXPECT_EQ(pane.m_bIsHighlighted, c.highlighted);
        EXPECT_EQ(pane.m_bIsDisabled, c.disabled);
    }
}

TEST_F(RibbonStatusPaneTest, AnimationStartsAdvancesAndStops)
{
    MeasureDC dc;
    RecordingPane pane(10, L"Working");
    pane.StopAnimation();  // none running: nothing happens
    EXPECT_EQ(pane.GetAnimationFrame(), -1);
    // Without images there is nothing to show, so the start is refused.
    EXPECT_FALSE(pane.StartAnimation());  // no frames
    ribbontest::FillStrip(pane.m_AnimImages, 16, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
    // Once the pane holds frames its size comes from one frame, 16 x 16, plus the margins of 9 on
    // each side. The label no longer counts for the width and is offered as the tooltip instead.
    EXPECT_EQ(pane.GetIntermediateSize(dc.Get()), CSize(16 + 18, 16));
    EXPECT_EQ(pane.GetToolTipText(), CString(L"Working"));
    EXPECT_FALSE(pane.ShowsToolTipImage());

    // The count covers all panes, so the test compares with the value before its own start and not
    // with zero.
    const int before = CDARARibbonStatusBarPane::GetAnimationCount();
    // The interval is not waited for: the test calls the timer function itself with this pane's
    // timer ID.
    ASSERT_TRUE(pane.StartAnimation(1000));
    EXPECT_EQ(CDARARibbonStatusBarPane::GetAnimationCount(), before + 1);
    EXPECT_EQ(pane.GetAnimationFrame(), 0);
    // With three frames the index goes from 0 to 1 and 2 and then wraps to 0.
    for (int expected : {1, 2, 0}) {
        CDARARibbonStatusBarPane::OnAnimationTimer(pane.m_nAnimTimerID);
        EXPECT_EQ(pane.GetAnimationFrame(), expected);
    }
    // The shown frame is drawn centred in the pane.
    CBitmap bitmap;
    bitmap.CreateBitmap(40, 20, 1, 32, nullptr);
    CBitmap* old = dc->SelectObject(&bitmap);
    pane.m_rect = CRect(0, 0, 40, 20);
    // One more step takes frame 0 to frame 1, the green one. Centred in 40 x 20, it covers x from
    // 12 to 28 and y from 2 to 18, so the point (20, 10) lies inside it.
    CDARARibbonStatusBarPane::OnAnimationTimer(pane.m_nAnimTimerID);
    pane.OnDraw(dc.Get());
    EXPECT_EQ(dc->GetPixel(20, 10), RGB(0, 255, 0));

    pane.StopAnimation();
    EXPECT_FALSE(pane.IsAnimating());
    EXPECT_EQ(pane.GetAnimationFrame(), -1);
    EXPECT_EQ(CDARARibbonStatusBarPane::GetAnimationCount(), before);
    // Stopped while holding frames: the icon without the label.
    pane.m_texts.clear();
    pane.OnDraw(dc.Get());
    for (const CString& text : pane.m_texts)
        EXPECT_TRUE(text.IsEmpty());
    // The label is left out of the drawing only; the pane still has it.
    EXPECT_EQ(pane.m_strText, CString(L"Working"));
    // The bitmap must leave the DC before it is destroyed, because GDI does not delete a selected
    // bitmap.
    dc->SelectObject(old);

    // A pane destroyed while animating leaves no timer behind.
    {
        CDARARibbonStatusBarPane gone(11, L"x");
        ribbontest::FillStrip(gone.m_AnimImages, 8, {RGB(1, 1, 1)});
        // The pane leaves its scope while still animating, so its destructor has to end the
        // animation and bring the count back.
        ASSERT_TRUE(gone.StartAnimation(1000));
    }
    EXPECT_EQ(CDARARibbonStatusBarPane::GetAnimationCount(), before);
}

TEST_F(RibbonStatusPaneTest, BuiltIntoTheStatusBar)
{
    CDARARibbonDescription description;
    // The two panes together cover given and missing entries: the first has no ALMOST_LARGE_TEXT
    // and the second has no STATIC.
    ASSERT_TRUE(description.Read(
        L"<HEADER></HEADER><STATUS_BAR><ELEMENTS>"
        L"<ELEMENT><ELEMENT_NAME>StatusPane</ELEMENT_NAME><ID><VALUE>7</VALUE></ID><TEXT>Ready</TEXT>"
        L"<STATIC>FALSE</STATIC><LABEL>State</LABEL></ELEMENT>"
        L"</ELEMENTS><ELEMENTS_EXTENDED>"
        L"<ELEMENT><ELEMENT_NAME>StatusPane</ELEMENT_NAME><TEXT>100%</TEXT><ALMOST_LARGE_TEXT>1000%</ALMOST_LARGE_TEXT>"
        L"<TEXT_ALIGN>2</TEXT_ALIGN><VISIBLE>FALSE</VISIBLE></ELEMENT>"
        L"</ELEMENTS_EXTENDED></STATUS_BAR>",
        CDARARibbonDescription::PartStatusBar));
    CDARARibbonStatusBar status;
    CDARARibbonDescBuilder(description).BuildStatusBar(status);
    ASSERT_EQ(status.GetCount(), 1);
    auto* ready = dynamic_cast<CDARARibbonStatusBarPane*>(status.GetElement(0));
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->IsStatic());
    // Panes under ELEMENTS become ordinary elements; those under ELEMENTS_EXTENDED go to the
    // separate extended list and carry the flag.
    EXPECT_FALSE(ready->m_bIsExtended);
    EXPECT_TRUE(ready->GetAlmostLargeText().IsEmpty());
    // The label is kept by the status bar, under the element's index, and not by the pane.
    EXPECT_EQ(status.m_arElementLabels[0], CString(L"State"));
    ASSERT_EQ(status.GetExCount(), 1);
    auto* zoom = dynamic_cast<CDARARibbonStatusBarPane*>(status.GetExElement(0));
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->m_bIsExtended);
    // A pane is static unless the description says FALSE.
    EXPECT_TRUE(zoom->IsStatic());
    EXPECT_EQ(zoom->GetAlmostLargeText(), CString(L"1000%"));
    // The value 2 in the description is TA_RIGHT.
    EXPECT_EQ(zoom->GetTextAlign(), TA_RIGHT);
    EXPECT_FALSE(zoom->m_bIsVisible);
}

}  // namespace panetest
