// The caption bar: its height for a font, the give-way rule between its
// elements, the button firing on press or release, and the message bar's
// close glyph.
#include "officeui/docking/DARACaptionBar.h"

#include "DockingFixture.h"
#include "UiHarness.h"

#include "officeui/docking/DARADockingMessages.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <gtest/gtest.h>

namespace {

// Records the commands the bar sends to its owner.
class CommandSink : public CWnd {
public:
    // Returning TRUE marks the command as handled, so it goes no further. The low word of wParam
    // is the command id, and ids are kept in order of arrival.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> commands;
};

// Bars are made by each test through MakeBar, not in SetUp, so a test can choose the message bar
// form. The sink is a window apart from the frame, which lets a test count the bar's commands
// alone.
class CaptionBarTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        // A positive height asks for a 16 pixel cell rather than a character height. The 30 pixels
        // expected of the bar's height rest on this number.
        font = ::CreateFontW(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        ASSERT_TRUE(sink.CreateEx(0, L"STATIC", L"sink", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    }
    void TearDown() override
    {
        // The base goes first because bars from MakeBar have the sink as owner and use the font,
        // so both must outlast the base's tear-down.
        docktest::DockingFrameTest::TearDown();
        sink.DestroyWindow();
        ::DeleteObject(font);
    }
    CDARACaptionBar* MakeBar(BOOL messageBar = FALSE)
    {
        auto* bar = new CDARACaptionBar;
        bars.emplace_back(bar);
        // EXPECT is used because gtest's ASSERT macros need a function returning void. A failed
        // creation is therefore reported, but the helper runs on.
        EXPECT_TRUE(bar->Create(WS_CHILD | WS_VISIBLE | CBRS_TOP, frame, 990, -1, messageBar));
        bar->SetOwner(&sink);
        bar->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        bar->EnableDocking(CBRS_ALIGN_TOP);
        Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        return bar;
    }
    HFONT font = nullptr;
    CommandSink sink;
};

}  // namespace

TEST(CaptionBarLayout, ARectangleGivesWayToAnElement)
{
    // The margin is 4 throughout. An element on the right from x = 100 leaves the rectangle ending
    // at 100 - 4 = 96, while the same element on the left, ending at 120, makes it start at 120 +
    // 4 = 124. An empty element takes nothing, not even the margin.
    const struct {
        const char* name;
        CRect r, e;
        BOOL eRight;
        CRect expected;
    } cases[] = {
        {"right edge inside E", CRect(0, 0, 100, 10), CRect(90, 0, 120, 10), TRUE, CRect(0, 0, 86, 10)},
        {"left edge inside E", CRect(50, 0, 150, 10), CRect(30, 0, 60, 10), FALSE, CRect(64, 0, 150, 10)},
        {"inside E collapses", CRect(40, 0, 50, 10), CRect(30, 0, 60, 10), TRUE, CRect()},
        {"E inside, on the right", CRect(0, 0, 200, 10), CRect(100, 0, 120, 10), TRUE, CRect(0, 0, 96, 10)},
        {"E inside, on the left", CRect(0, 0, 200, 10), CRect(100, 0, 120, 10), FALSE, CRect(124, 0, 200, 10)},
        {"wrong side collapses", CRect(200, 0, 300, 10), CRect(0, 0, 50, 10), TRUE, CRect()},
        {"apart on the right side", CRect(0, 0, 50, 10), CRect(100, 0, 150, 10), TRUE, CRect(0, 0, 50, 10)},
        {"empty element", CRect(0, 0, 50, 10), CRect(), TRUE, CRect(0, 0, 50, 10)},
    };
    for (const auto& c : cases) {
        CRect r = c.r;
        CDARACaptionBar::GiveWay(r, c.e, c.eRight, 4);
        // A collapsed rectangle is checked for having no area, since its exact coordinates are not
        // part of the rule.
        if (c.expected.IsRectEmpty())
            EXPECT_TRUE(r.IsRectEmpty()) << c.name;
        else
            EXPECT_EQ(c.expected, r) << c.name;
    }
}

TEST_F(CaptionBarTest, HeightFollowsTheFontAndTheBarSpansTheFrame)
{
    CDARACaptionBar* bar = MakeBar();
    bar->SetText(L"Mailbox of J. Smith");
    frame->RecalcLayout();
    // 4 border + 2 x 4 margin + 16 + 2.
    EXPECT_EQ(30, bar->m_nCurrentHeight);
    const CRect rect = InFrame(bar);
    EXPECT_EQ(CRect(0, 0, kWidth, 30), rect);
    // The view's area starts where the bar ends, so the docked bar's height is taken from it.
    EXPECT_EQ(30, Manager()->GetInnerRect().top);
    // A fixed height wins over the 30 pixels worked out from the font, and shows after the next
    // layout.
    bar->SetFixedHeight(40);
    frame->RecalcLayout();
    EXPECT_EQ(40, InFrame(bar).Height());
}

TEST_F(CaptionBarTest, ADropDownButtonFiresOnPressAPlainOneOnRelease)
{
    CDARACaptionBar* bar = MakeBar();
    bar->SetText(L"Text");
    bar->SetButton(L"Options", 7001, CDARACaptionBar::ALIGN_RIGHT, TRUE);
    frame->RecalcLayout();
    ASSERT_FALSE(bar->m_rectButton.IsRectEmpty());
    const CPoint on = bar->m_rectButton.CenterPoint();
    const LPARAM at = MAKELPARAM(on.x, on.y);
    bar->SendMessage(WM_MOUSEMOVE, 0, at);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    // Checked before the release is sent, so the command can only come from the press. The count
    // after the release shows that it adds no second one.
    EXPECT_EQ((std::vector<UINT>{7001}), sink.commands);
    bar->SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(1u, sink.commands.size());

    sink.commands.clear();
    // The new id tells this button's command from the earlier one's.
    bar->SetButton(L"Options", 7002, CDARACaptionBar::ALIGN_RIGHT, FALSE);
    frame->RecalcLayout();
    // The point is taken again because the changed button has been laid out anew.
    const CPoint again = bar->m_rectButton.CenterPoint();
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(again.x, again.y));
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(again.x, again.y));
    EXPECT_TRUE(sink.commands.empty());
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(again.x, again.y));
    EXPECT_EQ((std::vector<UINT>{7002}), sink.commands);
}

TEST_F(CaptionBarTest, ANarrowBarDropsTheButtonAndTruncatesTheText)
{
    CDARACaptionBar* bar = MakeBar();
    bar->SetText(L"A rather long line of text that cannot fit in a narrow bar");
    bar->SetButton(L"A wide button label", 7003, CDARACaptionBar::ALIGN_RIGHT, FALSE);
    frame->RecalcLayout();
    // At the frame's width there is room for the button, so its loss below is due to the
    // narrowing.
    EXPECT_FALSE(bar->m_rectButton.IsRectEmpty());
    // The window is narrowed directly and the bar's parts are then placed by UpdatePositionRecord.
    // A frame layout here would stretch the bar to the frame's width again.
    bar->CWnd::SetWindowPos(nullptr, 0, 0, 60, 30, SWP_NOMOVE | SWP_NOZORDER);
    bar->UpdatePositionRecord();
    EXPECT_TRUE(bar->m_rectButton.IsRectEmpty());
    EXPECT_TRUE(bar->m_bTextIsTruncated);
}

TEST(CaptionBarText, TheTooltipTextLeavesOutBackspaces)
{
    // This bar never gets a window, so setting and reading the text must work without one.
    CDARACaptionBar bar;
    bar.SetText(CString(L"a\bb\bc"));
    EXPECT_STREQ(L"abc", bar.GetPlainText());
}

TEST_F(CaptionBarTest, TheMessageBarClosesOnlyWhenReleasedOverItsGlyph)
{
    CDARACaptionBar* bar = MakeBar(TRUE);
    bar->SetText(L"The mailbox is read only.");
    frame->RecalcLayout();
    ASSERT_FALSE(bar->m_rectClose.IsRectEmpty());
    const CPoint on = bar->m_rectClose.CenterPoint();
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    // The release away from the glyph ends this press without closing, so the next attempt needs a
    // press of its own.
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));  // released elsewhere
    EXPECT_TRUE(bar->IsWindowVisible());
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on.x, on.y));
    EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(CaptionBarTest, ItsTooltipIsMadeAnewOnRequestAndKeepsQuietUnderAnOpenMenu)
{
    CDARACaptionBar* bar = MakeBar();
    bar->SetButton(L"Options", 7004, CDARACaptionBar::ALIGN_RIGHT, FALSE);
    bar->SetButtonToolTip(L"Change the options", L"Opens the options");
    frame->RecalcLayout();
    ASSERT_NE(nullptr, bar->m_pToolTip);
    // The window handle is kept, not the object's address, because the checks below ask whether
    // the tooltip window itself was replaced.
    const HWND before = bar->m_pToolTip->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(before));

    // Another kind's change leaves it; its own kind makes it anew, tools placed.
    bar->SendMessage(DARAMessages().m_uiUpdateToolTips, 0x8, 0);
    EXPECT_EQ(before, bar->m_pToolTip->GetSafeHwnd());
    bar->SendMessage(DARAMessages().m_uiUpdateToolTips, 0x400, 0);
    ASSERT_NE(nullptr, bar->m_pToolTip);
    EXPECT_NE(before, bar->m_pToolTip->GetSafeHwnd());
    EXPECT_FALSE(::IsWindow(before));
    EXPECT_EQ(4, bar->m_pToolTip->GetToolCount());
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = bar->GetSafeHwnd();
    // Tool 4 is the button's: its rectangle is compared with m_rectButton, and the text request
    // below uses the same id. The control finds a tool by window and id together, so both are
    // filled in before asking.
    info.uId = 4;
    ASSERT_TRUE(bar->m_pToolTip->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(bar->m_rectButton, CRect(info.rect));

    // Sends the bar the request a tooltip control makes when it needs text, so no hovering or
    // waiting is needed. The request starts zeroed, so one left unanswered reads as empty. The
    // text is copied out before the request goes out of scope, as the pointer may lead into it.
    auto askText = [bar] {
        NMTTDISPINFOW request = {};
        request.hdr.hwndFrom = bar->m_pToolTip->GetSafeHwnd();
        request.hdr.idFrom = 4;
        request.hdr.code = TTN_NEEDTEXTW;
        bar->SendMessage(WM_NOTIFY, 4, reinterpret_cast<LPARAM>(&request));
        return CString(request.lpszText ? request.lpszText : L"");
    };
    EXPECT_EQ(CString(L"Change the options"), askText());
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x9601, L"Item");
    auto* popup = new CDARAPopupMenu;  // goes with its window
    // Detach gives up the menu handle, so the local CMenu does not destroy a menu the popup is
    // showing.
    ASSERT_TRUE(popup->Create(frame, Screen(20, 20).x, Screen(20, 20).y, menu.Detach(), FALSE, TRUE));
    EXPECT_EQ(CString(), askText());
    popup->SendMessage(WM_CLOSE);
    // Lets messages still queued by the close run before the text is asked for again. The popup
    // pointer must not be used from here on.
    uitest::PumpPending();
    EXPECT_EQ(CString(L"Change the options"), askText());
}
