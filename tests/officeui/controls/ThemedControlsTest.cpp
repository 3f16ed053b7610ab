// The themed slider, progress bar, group box and static text: their look
// marks, the progress chunk arithmetic, what the slider hands the visual
// manager, when the static paints itself, and pixel probes of the progress
// bar as it paints itself.
#include "RecordingManager.h"

#include "officeui/controls/DARAGroup.h"
#include "officeui/controls/DARAProgressCtrl.h"
#include "officeui/controls/DARASliderCtrl.h"
#include "officeui/controls/DARAStatic.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "UiHarness.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <climits>

// Supplies the runtime class data and CreateObject() that the class's DECLARE_DYNCREATE promises;
// it must stand in exactly one source file of the program, or the link fails.
IMPLEMENT_DYNCREATE(CRecordingManager, CDARAVisualManager)

namespace {

// Each test gets a fresh host window and an installed recording manager. The manager goes in
// before any window exists and comes out after the host is destroyed, so windows never outlive it.
class ThemedControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The progress and trackbar window classes must be registered before a test creates either
        // control.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&icc);
        m_vm = CRecordingManager::Install();
        // A fatal failure here makes gtest skip the test body, so the tests can use m_parent
        // without checking it.
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                                      L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        CRecordingManager::Remove();
    }
    CWnd m_parent;
    // Borrowed from Install(); the fixture never deletes it and leaves its withdrawal to Remove().
    CRecordingManager* m_vm = nullptr;
};

}  // namespace

TEST(ProgressChunk, ScalesThePositionThroughTheRange)
{
    // The bar is 100 wide with a one-pixel margin inside. The expected edges fit scaling the full
    // width first and insetting afterwards: 1 + 100 * 10 / 20 - 1 = 50 for the half case. Scaling
    // the inset width of 98 would give 2 + 49 = 51 instead.
    const CRect bar(1, 1, 101, 11);
    struct Case {
        int lower, upper, pos;
        int right;  // -1: empty chunk
    };
    const Case cases[] = {
        {20, 40, 30, 50},             // half
        {20, 40, 40, 100},            // full
        {20, 40, 20, 2},              // nothing done: an empty strip at the left
        {5, 5, 5, -1},                // empty range
        {40, 20, 30, -1},             // reversed range
        {INT_MIN, INT_MAX, 0, 50},    // whole 32-bit range: no overflow
        {0, INT_MAX, INT_MAX, 100},
        {0, 10, 25, 100},             // a position past the end is held at the end
    };
    for (const Case& c : cases) {
        const CRect chunk = CDARAProgressCtrl::ChunkRect(bar, c.lower, c.upper, c.pos);
        // An empty range promises only emptiness, so its coordinates are not compared. The
        // zero-progress case is also empty, but its edges are pinned: left and right are both 2.
        if (c.right < 0) {
            EXPECT_TRUE(chunk.IsRectEmpty()) << c.lower << ".." << c.upper;
            continue;
        }
        EXPECT_EQ(2, chunk.left);
        EXPECT_EQ(2, chunk.top);
        EXPECT_EQ(10, chunk.bottom);
        EXPECT_EQ(c.right, chunk.right) << c.lower << ".." << c.upper << " @" << c.pos;
    }
}

TEST_F(ThemedControls, ProgressBarFillsHalfAtTheMiddleOfItsRange)
{
    CDARAProgressCtrl progress;
    // The rectangle gives 102 by 14 pixels, the size the client area and the canvas must both
    // have. By the chunk arithmetic the half-way edge is 0 + 51 - 1 = 50, so column 49 is the last
    // one filled.
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 112, 24), &m_parent, 5));
    progress.SetRange32(20, 40);
    progress.SetPos(30);
    // No frame of its own.
    CRect client;
    progress.GetClientRect(&client);
    EXPECT_EQ(CSize(102, 14), client.Size());

    uitest::DibCanvas canvas(102, 14, RGB(255, 255, 255));
    ASSERT_TRUE(uitest::CapturePaintedClient(progress.GetSafeHwnd(), canvas));
    // Read from the globals rather than written as a constant, so the probes follow whatever
    // selection colour is in force.
    const COLORREF done = DARAGlobals().m_clrSelection;
    EXPECT_TRUE(uitest::ColorNear(done, canvas.Pixel(10, 7))) << uitest::DescribeColor(canvas.Pixel(10, 7));
    EXPECT_TRUE(uitest::ColorNear(done, canvas.Pixel(49, 7)));
    EXPECT_FALSE(uitest::ColorNear(done, canvas.Pixel(53, 7)));
    EXPECT_FALSE(uitest::ColorNear(done, canvas.Pixel(90, 7)));

    EXPECT_EQ(0, progress.SendMessage(VUZU_ONSETCONTROLAERO, 1, 0));
    EXPECT_TRUE(progress.m_bOnGlass);
    // Destroyed while the object is still whole. CWnd's destructor would come after the derived
    // part is gone, and TearDown() later still.
    progress.DestroyWindow();
}

TEST_F(ThemedControls, SliderHandsChannelAndThumbToTheVisualManager)
{
    struct Case {
        DWORD style;
        BOOL vert, leftTop, rightBottom;
    };
    // TBS_HORZ, TBS_BOTTOM and TBS_RIGHT are all zero, so the first row is a plain default style.
    // The right or bottom side therefore has to be deduced from the absence of TBS_TOP, not from a
    // bit of its own.
    const Case cases[] = {{TBS_HORZ | TBS_BOTTOM, FALSE, FALSE, TRUE},
                          {TBS_HORZ | TBS_TOP, FALSE, TRUE, FALSE},
                          {TBS_HORZ | TBS_BOTH, FALSE, TRUE, TRUE},
                          {TBS_VERT | TBS_RIGHT, TRUE, FALSE, TRUE}};
    for (const Case& c : cases) {
        CDARASliderCtrl slider;
        // The long side follows the orientation, which is what makes the height and width
        // comparison of the channel below meaningful.
        const CRect rect = c.vert ? CRect(10, 10, 40, 190) : CRect(10, 10, 210, 40);
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | c.style, rect, &m_parent, 6));
        EXPECT_TRUE(slider.m_bDrawFocus);
        EXPECT_EQ(0, slider.SendMessage(VUZU_ONSETCONTROLVMMODE, 1, 0));
        ASSERT_TRUE(slider.m_bVisualManagerStyle);

        // The slider is created visible and may have painted already; clearing the records makes
        // the counts below cover this one capture.
        m_vm->channels.clear();
        m_vm->thumbs.clear();
        uitest::DibCanvas canvas(rect.Width(), rect.Height());
        ASSERT_TRUE(uitest::CapturePaintedClient(slider.GetSafeHwnd(), canvas));
        // Fatal checks, because element 0 of both lists is read next.
        ASSERT_EQ(1u, m_vm->channels.size());
        ASSERT_EQ(1u, m_vm->thumbs.size());
        const auto& thumb = m_vm->thumbs[0];
        EXPECT_EQ(c.vert, m_vm->channelVert);
        EXPECT_EQ(c.vert, thumb.vert);
        EXPECT_EQ(c.leftTop, thumb.leftTop) << c.style;
        EXPECT_EQ(c.rightBottom, thumb.rightBottom) << c.style;
        // A vertical channel comes back from the trackbar lying down: it is
        // stood up before drawing.
        const CRect channel = m_vm->channels[0];
        EXPECT_EQ(c.vert, channel.Height() > channel.Width()) << c.style;
        // The thumb is painted where the trackbar says it is.
        CRect thumbRect;
        slider.GetThumbRect(&thumbRect);
        EXPECT_EQ(thumbRect, thumb.rect);
        // Client and canvas coordinates coincide, so this probe shows that the thumb drawing
        // reached the captured surface and was not merely recorded.
        EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(thumbRect.CenterPoint().x, thumbRect.CenterPoint().y));
        slider.DestroyWindow();
    }
}

TEST_F(ThemedControls, SliderThumbIsHotAndPressedUnderTheMouse)
{
    CDARASliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(10, 10, 210, 40), &m_parent, 6));
    slider.SetRange(0, 100);
    slider.SetPos(50);
    CRect thumb;
    slider.GetThumbRect(&thumb);
    // Mouse messages carry client coordinates, the same space GetThumbRect() reports in. Position
    // 50 of 0..100 puts the thumb near the middle, well away from (5, 5).
    const LPARAM onThumb = MAKELPARAM(thumb.CenterPoint().x, thumb.CenterPoint().y);
    const LPARAM offThumb = MAKELPARAM(5, 5);

    // SendMessage() returns only after the handler has run, so the flags can be read straight away
    // without a message loop or a real cursor.
    slider.SendMessage(WM_MOUSEMOVE, 0, onThumb);
    EXPECT_TRUE(slider.m_bIsThumbHighligted);
    EXPECT_TRUE(slider.m_bTracked);
    slider.SendMessage(WM_MOUSEMOVE, 0, offThumb);
    EXPECT_FALSE(slider.m_bIsThumbHighligted);
    slider.SendMessage(WM_MOUSEMOVE, 0, onThumb);
    // Leaving the window ends both the highlight and the tracking. Windows drops a leave request
    // once it has delivered WM_MOUSELEAVE, so a later move has to ask again.
    slider.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(slider.m_bIsThumbHighligted);
    EXPECT_FALSE(slider.m_bTracked);

    slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onThumb);
    EXPECT_TRUE(slider.m_bIsThumPressed);
    slider.SendMessage(WM_LBUTTONUP, 0, onThumb);
    EXPECT_FALSE(slider.m_bIsThumPressed);
    // A press counts only when it lands on the thumb, not elsewhere on the control.
    slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, offThumb);
    EXPECT_FALSE(slider.m_bIsThumPressed);

    slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onThumb);
    slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, onThumb);
    // Cancel mode can interrupt a drag with no button-up to follow, so it must drop the pressed
    // and the hot state by itself.
    slider.SendMessage(WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(slider.m_bIsThumPressed);
    EXPECT_FALSE(slider.m_bIsThumbHighligted);
    slider.DestroyWindow();
}

TEST_F(ThemedControls, GroupBoxAlwaysPaintsThroughTheVisualManager)
{
    CDARAGroup group;
    ASSERT_TRUE(group.Create(L"Options", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 150, 90), &m_parent, 7));
    // Unlike the slider test, which turns the mode on first, this one expects the same drawing
    // with the visual manager mode off and on.
    for (WPARAM vmMode : {0, 1}) {
        group.SendMessage(VUZU_ONSETCONTROLVMMODE, vmMode, 0);
        m_vm->groups.clear();
        m_vm->groupTexts.clear();
        uitest::DibCanvas canvas(140, 80);
        ASSERT_TRUE(uitest::CapturePaintedClient(group.GetSafeHwnd(), canvas));
        ASSERT_EQ(1u, m_vm->groups.size()) << vmMode;
        // The manager is handed the control object itself, so the pointers are compared, not just
        // the text.
        EXPECT_EQ(&group, m_vm->groups[0]);
        EXPECT_EQ(L"Options", m_vm->groupTexts[0]);
        EXPECT_EQ(RGB(0, 150, 0), canvas.Pixel(70, 40));
    }
    EXPECT_EQ(0, group.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0));
    group.DestroyWindow();
}

TEST_F(ThemedControls, StaticPaintsItselfOnGlassOrForFlatDisabledText)
{
    CDARAStatic text;
    ASSERT_TRUE(text.Create(L"Label", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 110, 30), &m_parent, 8));
    struct Case {
        BOOL glass, vmMode, enabled, emboss;
        BOOL paints;
    };
    // The rows add up to: glass, or else manager mode with a disabled control and embossing off.
    // The fifth row meets the second condition; the third, fourth and sixth each break one part of
    // it.
    const Case cases[] = {
        {FALSE, FALSE, TRUE, TRUE, FALSE}, {TRUE, FALSE, TRUE, TRUE, TRUE},  {FALSE, TRUE, TRUE, FALSE, FALSE},
        {FALSE, TRUE, FALSE, TRUE, FALSE}, {FALSE, TRUE, FALSE, FALSE, TRUE}, {FALSE, FALSE, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        // One window serves all the rows, so every row sets all four inputs; otherwise the glass
        // flag of the second row would carry over into the third.
        text.SendMessage(VUZU_ONSETCONTROLAERO, c.glass, 0);
        text.SendMessage(VUZU_ONSETCONTROLVMMODE, c.vmMode, 0);
        text.EnableWindow(c.enabled);
        m_vm->m_bEmbossDisabled = c.emboss;
        EXPECT_EQ(c.paints, text.PaintsItself()) << c.glass << c.vmMode << c.enabled << c.emboss;
    }
    text.DestroyWindow();

    struct FormatCase {
        DWORD style;
        UINT format;
    };
    // SS_LEFT and DT_LEFT are zero, so left alignment adds no bit and word breaking alone remains.
    // TextFormat() is static and works from the style, which is why it can be tested after the
    // window is gone.
    const FormatCase formats[] = {{SS_LEFT, DT_WORDBREAK},
                                  {SS_CENTER, DT_WORDBREAK | DT_CENTER},
                                  {SS_RIGHT, DT_WORDBREAK | DT_RIGHT},
                                  {SS_RIGHT | SS_NOPREFIX, DT_WORDBREAK | DT_RIGHT | DT_NOPREFIX},
                                  // Both bits: the centre bit is asked first.
                                  {SS_CENTER | SS_RIGHT, DT_WORDBREAK | DT_CENTER}};
    for (const FormatCase& f : formats)
        EXPECT_EQ(f.format, CDARAStatic::TextFormat(f.style)) << f.style;
}
