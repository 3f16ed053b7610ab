// The Outlook bar's page of large buttons under the real mouse: when its
// buttons move under a pointer that stays still, the button now under the
// pointer is the one drawn highlighted, without waiting for a mouse move.
#include "RealInputFixture.h"
#include "RealMouse.h"

#include "officeui/frames/DARAOutlookBarPane.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPaneWidth = 120;
constexpr int kImage = 32;

class OutlookBarPaneInputTest : public docktest::RealInputFrameTest {
protected:
    void SetUp() override
    {
        docktest::RealInputFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        HDC screen = ::GetDC(nullptr);
        m_image = ::CreateCompatibleBitmap(screen, kImage, kImage);
        ::ReleaseDC(nullptr, screen);
        frame->SetForegroundWindow();
        uitest::PumpPending();
    }
    void TearDown() override
    {
        docktest::RealInputFrameTest::TearDown();
        if (m_image)
            ::DeleteObject(m_image);
    }
    CDARAOutlookBarPane* MakePane(int buttons, int height)
    {
        auto* pane = new CDARAOutlookBarPane;
        if (!pane->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE901, 0)) {
            delete pane;
            return nullptr;
        }
        bars.emplace_back(pane);
        pane->m_nExtraSpace = 4;
        for (int i = 0; i < buttons; ++i) {
            CString label;
            label.Format(L"Item %d", i);
            pane->AddButton(m_image, label, 40000 + i);
        }
        pane->SetWindowPos(nullptr, 0, 0, kPaneWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
        uitest::PumpPending();
        return pane;
    }
    // What the pane draws now, on a canvas of its client size.
    static void Paint(CDARAOutlookBarPane* pane, uitest::DibCanvas& canvas)
    {
        pane->DoPaint(CDC::FromHandle(canvas.Dc()));
    }
    // Pixels of a rectangle that differ between two paintings.
    static int Differing(const uitest::DibCanvas& a, const uitest::DibCanvas& b, const CRect& rect)
    {
        int differing = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                differing += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
        return differing;
    }
    HBITMAP m_image = nullptr;
};

}  // namespace

TEST_F(OutlookBarPaneInputTest, AfterAScrollTheButtonUnderTheStillPointerIsDrawnHighlighted)
{
    CDARAOutlookBarPane* pane = MakePane(6, 200);
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(pane->IsScrollDownShown());
    // The pointer rests on the second button's image.
    const CRect second = pane->GetButton(1)->m_rect;
    CPoint at(second.CenterPoint().x, second.top + 5 + kImage / 2);
    CPoint screen = at;
    pane->ClientToScreen(&screen);
    ASSERT_TRUE(realmouse::MoveTo(screen + CPoint(1, 0)));
    ASSERT_TRUE(realmouse::MoveTo(screen));

    // One button down: the third button now lies under the pointer.
    ASSERT_TRUE(pane->ScrollDown());
    const CRect third = pane->GetButton(2)->m_rect;
    ASSERT_TRUE(third.PtInRect(at));
    const CRect above = pane->GetButton(1)->m_rect;
    uitest::DibCanvas scrolled(kPaneWidth, 200, RGB(0, 0, 0)), moved(kPaneWidth, 200, RGB(0, 0, 0)),
        plain(kPaneWidth, 200, RGB(0, 0, 0));
    Paint(pane, scrolled);

    // The same after a mouse move over it, and with the pointer away.
    ASSERT_TRUE(realmouse::MoveTo(screen + CPoint(1, 0)));
    Paint(pane, moved);
    CPoint away(kPaneWidth + 150, 300);
    frame->ClientToScreen(&away);
    ASSERT_TRUE(realmouse::MoveTo(away));
    uitest::PumpUntil([&] { return pane->GetHotIndex() < 0; }, 2000);
    Paint(pane, plain);

    // Highlighted at once, as the move would have it...
    EXPECT_EQ(0, Differing(scrolled, moved, third));
    EXPECT_GT(Differing(scrolled, plain, third), 0);
    // ...and the button that scrolled away from the pointer plain.
    EXPECT_EQ(0, Differing(scrolled, plain, above));
}
