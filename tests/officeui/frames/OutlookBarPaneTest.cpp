// The Outlook bar's page of large buttons: one centred column, the corner
// scroll buttons shown only when needed and driven by presses that go
// through the pane's message filter, labels that do not fit, the command a
// click sends, and what the pane paints.
#include "DockingFixture.h"
#include "SolidImages.h"

#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/foundation/DARAGlobals.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Outer width that MakePane gives a pane. The client area is narrower by the pane's borders, so
// tests that compare edges read the client rectangle instead of using this number.
constexpr int kPaneWidth = 120;
// Side of the square test images. The paint tests derive rows from it: the image's middle is
// looked for at r.top + 5 + 16, the label from r.top + 5 + 32 + 7 downwards.
constexpr int kImage = 32;

// A window that records the commands it receives.
class CommandSink : public CWnd {
public:
    // Ids in order of arrival, duplicates kept, so that the size shows a command sent twice.
    std::vector<UINT> m_commands;
    BOOL Make()
    {
        // A popup without a parent and without WS_VISIBLE: it exists just to have a handle that
        // commands can be sent to, and does not appear on the screen.
        return CreateEx(0, AfxRegisterWndClass(0), L"sink", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The low word of wParam is the command id, the high word a notification code that is
        // dropped here. Returning TRUE ends MFC's routing, so the command goes no further than
        // this window.
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// Fixture for panes that are children of the test frame. MakePane builds them and hands them to
// the inherited list, PressAndRelease drives their scroll buttons, and the tests then read the
// button rectangles or paint into a canvas in memory.
class OutlookBarPaneTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        HDC screen = ::GetDC(nullptr);
        // Made from the screen's DC because a fresh memory DC holds a monochrome bitmap and would
        // give a monochrome result. Nothing is drawn into it, so tests that look at image pixels
        // make bitmaps of their own.
        m_image = ::CreateCompatibleBitmap(screen, kImage, kImage);
        ::ReleaseDC(nullptr, screen);
    }
    void TearDown() override
    {
        // The base class tears down first. The bitmap was handed to the panes, so it is deleted
        // once nothing in that teardown can come across it.
        docktest::DockingFrameTest::TearDown();
        ::DeleteObject(m_image);
    }
    // Creates a pane, fills it with buttons of ids 40000, 40001 and so on, and sizes it last.
    // Passing 0 buttons gives an empty pane for tests that add their own. The result is null when
    // the window cannot be created, hence the ASSERT_NE after the calls.
    CDARAOutlookBarPane* MakePane(int buttons, int height, int spacing = 4)
    {
        auto* pane = new CDARAOutlookBarPane;
        // Until Create succeeds the pane belongs to this function, which deletes it on failure.
        // Once it is in the list below, callers must not delete it.
        if (!pane->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE901, 0)) {
            delete pane;
            return nullptr;
        }
        bars.emplace_back(pane);
        // Set ahead of the buttons and the resize, so that the layout they lead to already uses
        // this spacing.
        pane->m_nExtraSpace = spacing;
        for (int i = 0; i < buttons; ++i) {
            CString label;
            label.Format(L"Item %d", i);
            pane->AddButton(m_image, label, 40000 + i);
        }
        // The height is that of the window with its borders. A test that needs an exact client
        // height has to add the frame itself, as the column test does.
        pane->SetWindowPos(nullptr, 0, 0, kPaneWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
        return pane;
    }
    // A press and release on a window, through the pane's message filter as
    // the application's message loop runs it.
    static void PressAndRelease(CDARAOutlookBarPane* pane, CWnd& target)
    {
        CRect rect;
        target.GetClientRect(&rect);
        // Mouse messages carry client coordinates of the window they go to, so the middle is taken
        // from the target's client size and not from the pane's.
        const LPARAM at = MAKELPARAM(rect.Width() / 2, rect.Height() / 2);
        // Posted, not sent: a sent message goes straight to the window procedure and would bypass
        // the message filter this helper is meant to run.
        target.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        target.PostMessage(WM_LBUTTONUP, 0, at);
        MSG msg;
        // Ends the loop if the two messages do not turn up. Nothing is asserted here, so a press
        // that got lost shows up in the caller's expectations about the scroll position.
        const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(2000);
        int seen = 0;
        while (seen < 2 && ::GetTickCount64() < deadline) {
            // PeekMessage returns at once on an empty queue, which lets the loop look at the
            // deadline again. With no window given it also takes this thread's other messages,
            // such as paints, and they are handled below like the rest.
            if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                continue;
            // Counted when taken from the queue, before the filter may swallow it. The loop
            // condition is tested on the next round, so the release is still processed in full.
            if (msg.hwnd == target.GetSafeHwnd() && (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP))
                ++seen;
            // Offers the message to PreTranslateMessage of the target and of its parents up to the
            // pane. TRUE means one of them consumed it, and then it must not be dispatched a
            // second time.
            if (!CWnd::WalkPreTranslateTree(pane->GetSafeHwnd(), &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    }
    HBITMAP m_image = nullptr;
};

}  // namespace

// A first, tall pane serves to measure the column. From it comes the exact height at which the
// scroll button must appear, and a new pane is then made for each height around that limit.
TEST_F(OutlookBarPaneTest, ButtonsStandInOneCentredColumnAndScrollButtonsShowOnlyWhenNeeded)
{
    CDARAOutlookBarPane* probe = MakePane(3, 400);
    ASSERT_NE(nullptr, probe);
    const int spacing = probe->m_nExtraSpace;
    CRect client;
    probe->GetClientRect(&client);
    for (int i = 0; i < probe->GetCount(); ++i) {
        const CRect r = probe->GetButton(i)->m_rect;
        // With a spacing of 4 the first button starts 4 pixels below the client's top, and each
        // later one 4 pixels below the bottom of the one before.
        EXPECT_EQ(i == 0 ? client.top + spacing : probe->GetButton(i - 1)->m_rect.bottom + spacing, r.top) << i;
        // An odd amount of spare width cannot be halved: 69 spare pixels leave margins of 34 and
        // 35, so a difference of one is accepted.
        EXPECT_LE(std::abs((r.left - client.left) - (client.right - r.right)), 1) << i;
        EXPECT_GE(r.Height(), kImage + 10) << i;
    }
    CRect window;
    probe->GetWindowRect(&window);
    const int frameHeight = window.Height() - client.Height();
    // The smallest window height that still holds everything: the last button's bottom, the
    // spacing below it, and the borders that turn a client height into a window height.
    const int end = probe->GetButton(2)->m_rect.bottom + spacing + frameHeight;
    // At exactly that height no scroll button is needed. One pixel less cuts into the spacing
    // under the last button, and that is enough to call for it.
    const struct {
        int height;
        bool down;
    } cases[] = {{end, false}, {end - 1, true}, {400, false}, {end / 2, true}};
    for (const auto& c : cases) {
        CDARAOutlookBarPane* pane = MakePane(3, c.height);
        ASSERT_NE(nullptr, pane);
        EXPECT_EQ(c.down, pane->IsScrollDownShown() != FALSE) << c.height;
        // A new pane stands at the top of its column, so there is nothing to scroll up to at any
        // of these heights.
        EXPECT_FALSE(pane->IsScrollUpShown()) << c.height;
        if (c.down) {
            CRect pane_client, button;
            pane->GetClientRect(&pane_client);
            // GetWindowRect answers in screen coordinates. They are mapped into the pane's client
            // area to be compared with its corner, from which the button keeps 5 pixels on both
            // sides.
            pane->ScrollDownButton().GetWindowRect(&button);
            pane->ScreenToClient(&button);
            EXPECT_EQ(pane_client.right - 5, button.right);
            EXPECT_EQ(pane_client.bottom - 5, button.bottom);
        }
    }
}

// The difference between window and client size must equal one BorderSize. Borders subtracted
// twice would make that difference twice as large.
TEST_F(OutlookBarPaneTest, ItsFrameIsTheBarsBordersTakenOnce)
{
    CDARAOutlookBarPane* pane = MakePane(3, 200);
    ASSERT_NE(nullptr, pane);
    CRect window, client;
    pane->GetWindowRect(&window);
    pane->GetClientRect(&client);
    const CSize frameSize = pane->BorderSize(pane->IsHorizontal());
    // With a border of zero, taking it once or twice would give the same width and the comparison
    // below would prove nothing.
    ASSERT_GT(frameSize.cx, 0);
    EXPECT_EQ(frameSize, CSize(window.Width() - client.Width(), window.Height() - client.Height()));
}

// Five buttons of at least 42 pixels with gaps of 4 need 234 pixels or more, so a pane 120 high
// has to scroll.
TEST_F(OutlookBarPaneTest, PressesOnTheScrollButtonsMoveTheColumnByOneButton)
{
    CDARAOutlookBarPane* pane = MakePane(5, 120);
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(pane->IsScrollDownShown());
    const int firstTop = pane->GetButton(0)->m_rect.top;
    // One scroll step is a button and the gap after it. After one step the second button therefore
    // stands exactly where the first one stood.
    const int step = pane->GetButton(0)->m_rect.Height() + pane->m_nExtraSpace;

    PressAndRelease(pane, pane->ScrollDownButton());
    EXPECT_EQ(1, pane->GetFirstVisibleButton());
    EXPECT_EQ(step, pane->GetScrollOffset());
    EXPECT_EQ(firstTop, pane->GetButton(1)->m_rect.top);
    EXPECT_TRUE(pane->IsScrollUpShown());

    // Down until the last button is reached: then no further step.
    for (int i = 0; i < 10 && pane->IsScrollDownShown(); ++i)
        PressAndRelease(pane, pane->ScrollDownButton());
    // The loop above ends when the down button hides or after ten presses. This line tells the two
    // apart, and the limit keeps a button that stays shown from looping forever.
    EXPECT_FALSE(pane->IsScrollDownShown());
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_LE(pane->GetButton(4)->m_rect.bottom + pane->m_nExtraSpace, client.bottom);
    // At the end of the column a direct call must report that nothing moved. The test of the
    // taller pane uses this result to end its loop.
    EXPECT_FALSE(pane->ScrollDown());

    while (pane->IsScrollUpShown())
        PressAndRelease(pane, pane->ScrollUpButton());
    EXPECT_EQ(0, pane->GetFirstVisibleButton());
    EXPECT_EQ(0, pane->GetScrollOffset());
    EXPECT_EQ(firstTop, pane->GetButton(0)->m_rect.top);
}

TEST_F(OutlookBarPaneTest, PageScrollMovesByAClientHeightOfButtons)
{
    CDARAOutlookBarPane* pane = MakePane(8, 200);
    ASSERT_NE(nullptr, pane);
    pane->m_bPageScrollMode = TRUE;
    // Whole buttons that fit the height, gaps included: buttons 60 high with a spacing of 4 would
    // give 200 / 64 = 3.
    const int perPage = 200 / (pane->m_nExtraSpace + pane->GetButton(0)->m_rect.Height());
    // At one button per page this mode could not be told from the ordinary single step.
    ASSERT_GT(perPage, 1);
    ASSERT_TRUE(pane->ScrollDown());
    EXPECT_EQ(perPage, pane->GetFirstVisibleButton());
}

TEST_F(OutlookBarPaneTest, ATallerPaneScrollsBackUntilTheLastButtonReachesTheBottom)
{
    CDARAOutlookBarPane* pane = MakePane(4, 100);
    ASSERT_NE(nullptr, pane);
    while (pane->ScrollDown()) {
    }
    // More than one step must have been made, so that growing the pane has to undo several of them
    // and not just the last.
    ASSERT_GT(pane->GetFirstVisibleButton(), 1);
    // SWP_NOMOVE makes the two zeros meaningless; just the size changes. At 1000 pixels all four
    // buttons fit, so the scroll position has to return to the start.
    pane->SetWindowPos(nullptr, 0, 0, kPaneWidth, 1000, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(0, pane->GetFirstVisibleButton());
    EXPECT_EQ(0, pane->GetScrollOffset());
    EXPECT_FALSE(pane->IsScrollUpShown());
    EXPECT_FALSE(pane->IsScrollDownShown());
}

TEST_F(OutlookBarPaneTest, ALabelWiderThanThePaneIsCutWithAnEllipsis)
{
    CDARAOutlookBarPane* pane = MakePane(0, 300);
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(pane->AddButton(m_image, L"Mail", 1));
    // One long word, without a space at which the label could be broken.
    ASSERT_TRUE(pane->AddButton(m_image, L"Correspondenceaboutthemigrationproject", 2));
    // GetButton gives the general button type, while the flag read below is reached through the
    // large button's class. A null result would mean that AddButton had made some other kind of
    // button.
    auto* fits = DYNAMIC_DOWNCAST(CDARAOutlookButton, pane->GetButton(0));
    auto* cut = DYNAMIC_DOWNCAST(CDARAOutlookButton, pane->GetButton(1));
    ASSERT_NE(nullptr, fits);
    ASSERT_NE(nullptr, cut);
    EXPECT_TRUE(fits->m_bIsWholeText);
    EXPECT_FALSE(cut->m_bIsWholeText);
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_LE(cut->m_rect.Width(), client.Width() - 1);
    EXPECT_GE(cut->m_rect.left, client.left);
}

TEST_F(OutlookBarPaneTest, AnIconWithoutColourBitmapStillGivesAButtonAndTheLabelMayBeNull)
{
    CDARAOutlookBarPane* pane = MakePane(0, 300);
    ASSERT_NE(nullptr, pane);
    // The cast picks the overload that takes an icon; a bare nullptr would fit the bitmap one as
    // well.
    EXPECT_TRUE(pane->AddButton(static_cast<HICON>(nullptr), nullptr, 7));
    ASSERT_EQ(1, pane->GetCount());
    EXPECT_EQ(7u, pane->GetButton(0)->m_nID);
    EXPECT_TRUE(pane->GetButton(0)->m_strText.IsEmpty());
    EXPECT_EQ(-1, pane->GetButton(0)->GetImage());
    // Inserted at a position, not only at the end.
    EXPECT_TRUE(pane->AddButton(m_image, L"first", 8, 0));
    // Position 0 pushes the earlier button, id 7, to index 1.
    EXPECT_EQ(8u, pane->GetButton(0)->m_nID);
    // Removing every button scrolls back to the top.
    pane->RemoveAllButtons();
    EXPECT_EQ(0, pane->GetCount());
    EXPECT_EQ(0, pane->GetScrollOffset());
    EXPECT_FALSE(pane->IsScrollDownShown());
}

TEST_F(OutlookBarPaneTest, AClickOnAButtonSendsItsCommandToTheOwner)
{
    CommandSink sink;
    ASSERT_TRUE(sink.Make());
    CDARAOutlookBarPane* pane = MakePane(3, 400);
    ASSERT_NE(nullptr, pane);
    pane->SetOwner(&sink);
    // Set together with the owner: the test expects the click to reach the sink and not the frame.
    pane->m_bCommandsToFrame = FALSE;
    const CPoint at = pane->GetButton(1)->m_rect.CenterPoint();
    uitest::PostClick(pane->GetSafeHwnd(), at);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !sink.m_commands.empty(); }, 2000));
    // Exactly one entry: a click that sent its command on press and again on release would leave
    // two.
    ASSERT_EQ(1u, sink.m_commands.size());
    EXPECT_EQ(40001u, sink.m_commands[0]);
    // The window goes while its C++ object is still whole, instead of being left for the CWnd
    // destructor to clean up.
    sink.DestroyWindow();
}

TEST_F(OutlookBarPaneTest, PaintsItsBackgroundColourAndLabelsInTheTextColour)
{
    CDARAOutlookBarPane* pane = MakePane(2, 300);
    ASSERT_NE(nullptr, pane);
    // Background, text and the canvas's initial black lie far apart, so a pixel can be put down to
    // one of them even with a tolerance of 40.
    pane->m_clrBackColor = RGB(0, 90, 160);
    pane->m_clrRegText = RGB(250, 240, 10);
    CRect client;
    pane->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(0, 0, 0));
    pane->DoPaint(CDC::FromHandle(canvas.Dc()));
    // Below the last button: the background colour.
    const int below = pane->GetButton(1)->m_rect.bottom + 20;
    EXPECT_TRUE(uitest::ColorNear(RGB(0, 90, 160), canvas.Pixel(client.Width() / 2, below)))
        << uitest::DescribeColor(canvas.Pixel(client.Width() / 2, below));
    // Under each image, the label in the pane's text colour.
    for (int i = 0; i < 2; ++i) {
        const CRect r = pane->GetButton(i)->m_rect;
        int text = 0;
        // Starts 44 rows below the button's top: 5 of margin, 32 of image and 7 more. The image
        // rows are left out because nothing was ever drawn into that bitmap.
        for (int y = r.top + 5 + kImage + 7; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                text += uitest::ColorNear(RGB(250, 240, 10), canvas.Pixel(x, y), 40) ? 1 : 0;
        EXPECT_GT(text, 0) << i;
        // Nothing of the text colour above the label.
        int above = 0;
        // The margin above the image, where text placed too high would show.
        for (int y = r.top; y < r.top + 5; ++y)
            for (int x = r.left; x < r.right; ++x)
                above += uitest::ColorNear(RGB(250, 240, 10), canvas.Pixel(x, y), 40) ? 1 : 0;
        EXPECT_EQ(0, above) << i;
    }
}

TEST_F(OutlookBarPaneTest, EachButtonDrawsItsOwnImageAboveItsLabel)
{
    CDARAOutlookBarPane* pane = MakePane(0, 300);
    ASSERT_NE(nullptr, pane);
    const COLORREF colours[2] = {RGB(200, 60, 60), RGB(60, 90, 200)};
    for (COLORREF colour : colours) {
        HBITMAP bitmap = SolidBitmap(colour, kImage);
        // Both buttons share id and label, so the image alone tells them apart. The bitmap is
        // deleted right after this call and the painting comes later, so the pane must not depend
        // on the caller's handle.
        ASSERT_TRUE(pane->AddButton(bitmap, L"x", 50));
        ::DeleteObject(bitmap);
    }
    CRect client;
    pane->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(0, 0, 0));
    pane->DoPaint(CDC::FromHandle(canvas.Dc()));
    for (int i = 0; i < 2; ++i) {
        const CRect r = pane->GetButton(i)->m_rect;
        const COLORREF centre = canvas.Pixel(r.CenterPoint().x, r.top + 5 + kImage / 2);
        EXPECT_TRUE(uitest::ColorNear(colours[i], centre, 8)) << i << ": " << uitest::DescribeColor(centre);
    }
}

TEST_F(OutlookBarPaneTest, APictureThatCannotBeLoadedLeavesThePlainColour)
{
    CDARAOutlookBarPane* pane = MakePane(1, 200);
    ASSERT_NE(nullptr, pane);
    pane->SetBackgroundPicture(0x7F31);
    EXPECT_FALSE(pane->HasBackgroundPicture());
    pane->m_clrBackColor = RGB(10, 200, 30);
    uitest::DibCanvas canvas(kPaneWidth, 200, RGB(0, 0, 0));
    pane->DoPaint(CDC::FromHandle(canvas.Dc()));
    // Row 190 lies near the bottom, away from the one button at the top.
    EXPECT_TRUE(uitest::ColorNear(RGB(10, 200, 30), canvas.Pixel(kPaneWidth / 2, 190)));
}

TEST_F(OutlookBarPaneTest, OnlyLargeButtonsAreDroppedAndOneOverTheDownButtonScrolls)
{
    CDARAOutlookBarPane* pane = MakePane(8, 150);
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(pane->IsScrollDownShown());
    // Drag positions are given in the pane's client coordinates, so the scroll button's screen
    // rectangle is converted once, up front.
    CRect down;
    pane->ScrollDownButton().GetWindowRect(&down);
    pane->ScreenToClient(&down);

    // Each drag carries one button, as the customisation's drag source makes it.
    auto drag = [](CDARAToolbarButton& button, auto&& use) {
        // The source starts with one reference. GetInterface adds none, and FALSE in Attach keeps
        // the data object from releasing it, so the InternalRelease at the end drops that one
        // reference and frees the source.
        COleDataSource* source = new COleDataSource;
        COleDataObject data;
        data.Attach(static_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject)), FALSE);
        ASSERT_TRUE(button.ExportToDataSource(*source));
        use(data);
        data.Release();
        source->InternalRelease();
    };
    CDARAOutlookButton large;
    large.m_nID = 40200;
    large.m_strText = L"Journal";
    CDARAToolbarButton plain(40201, -1, L"Bold");

    // A small toolbar button is refused throughout: no effect, no scrolling even over the down
    // button, and a drop that leaves the eight buttons as they were.
    drag(plain, [&](COleDataObject& data) {
        EXPECT_EQ(DROPEFFECT_NONE, pane->OnDragEnter(&data, 0, down.CenterPoint()));
        EXPECT_EQ(DROPEFFECT_NONE, pane->OnDragOver(&data, 0, down.CenterPoint()));
        EXPECT_EQ(0, pane->GetFirstVisibleButton());
        EXPECT_FALSE(pane->OnDrop(&data, DROPEFFECT_COPY, CPoint(10, 10)));
        EXPECT_EQ(8, pane->GetCount());
    });
    // Entering away from the down button does not scroll; moving over it goes one button further.
    // The drop point is read after that, because scrolling has moved the rectangles.
    drag(large, [&](COleDataObject& data) {
        pane->OnDragEnter(&data, 0, CPoint(10, 10));
        EXPECT_EQ(0, pane->GetFirstVisibleButton());
        pane->OnDragOver(&data, 0, down.CenterPoint());
        EXPECT_EQ(1, pane->GetFirstVisibleButton());
        const CPoint top = pane->GetButton(1)->m_rect.TopLeft() + CSize(10, 2);
        EXPECT_EQ(DROPEFFECT_COPY, pane->OnDragOver(&data, MK_CONTROL, top));
        EXPECT_TRUE(pane->OnDrop(&data, DROPEFFECT_COPY, top));
        ASSERT_EQ(9, pane->GetCount());
    });
    // Searched by id, since the test does not fix the index at which the drop inserts. What
    // matters is that the button arrives and is still a large one after its trip through the data
    // object.
    int found = -1;
    for (int i = 0; i < pane->GetCount(); ++i)
        if (pane->GetButton(i)->m_nID == 40200)
            found = i;
    ASSERT_NE(-1, found);
    EXPECT_TRUE(pane->GetButton(found)->IsKindOf(RUNTIME_CLASS(CDARAOutlookButton)));
}

namespace {
// A pane over which a button is being dragged, its drop position at hand.
class DropTargetPane : public CDARAOutlookBarPane {
public:
    // Sets the drop position directly, so that painting the mark can be tested without running a
    // drag through OnDragOver.
    void SetDrop(int index, const CRect& mark)
    {
        m_nInsertIndex = index;
        m_rectInsertMark = mark;
    }
};
}  // namespace

// While toolbars are customised, a button dragged over the pane shows where
// it would go: the insertion mark in the button-text colour.
TEST_F(OutlookBarPaneTest, ADraggedButtonIsMarkedWhereItWouldGo)
{
    auto* pane = new DropTargetPane;
    ASSERT_TRUE(pane->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE902, 0));
    bars.emplace_back(pane);
    pane->AddButton(m_image, L"One", 40100);
    pane->AddButton(m_image, L"Two", 40101);
    pane->SetWindowPos(nullptr, 0, 0, kPaneWidth, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    pane->m_clrBackColor = RGB(0, 90, 160);
    pane->m_clrRegText = RGB(250, 240, 10);
    const CRect first = pane->GetButton(0)->m_rect;
    // Six rows across the gap's edge: three above the first button's bottom and three below it, as
    // wide as the button.
    const CRect mark(first.left, first.bottom - 3, first.right, first.bottom + 3);
    pane->SetDrop(1, mark);
    CRect client;
    pane->GetClientRect(&client);
    const COLORREF ink = DARAGlobals().m_clrButtonText;
    // Paints the pane onto a new canvas and counts the pixels of the mark's rectangle that have
    // the ink colour.
    auto marked = [&]() {
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(0, 0, 0));
        pane->DoPaint(CDC::FromHandle(canvas.Dc()));
        int count = 0;
        for (int y = mark.top; y < mark.bottom; ++y)
            for (int x = mark.left; x < mark.right; ++x)
                count += uitest::ColorNear(ink, canvas.Pixel(x, y), 8) ? 1 : 0;
        return count;
    };
    // A flag shared by all toolbars. It is put back before the check, so later tests find it as it
    // was whatever the outcome.
    const BOOL saved = CDARAToolBar::s_bCustomizing;
    CDARAToolBar::s_bCustomizing = TRUE;
    const int during = marked();
    CDARAToolBar::s_bCustomizing = saved;
    // More pixels than the mark is wide cannot come from a single row, so a thin line or stray
    // text would not pass.
    EXPECT_GT(during, mark.Width()) << "the mark across the pane";
}

// Taking the focus, the pane notes no window to give it back to, as
// toolbars do.
TEST_F(OutlookBarPaneTest, TakingTheFocusItKeepsNoWindowToReturnItTo)
{
    CDARAOutlookBarPane* pane = MakePane(2, 300);
    ASSERT_NE(nullptr, pane);
    CWnd edit;
    ASSERT_TRUE(edit.Create(L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(300, 0, 360, 20), frame, 0x7FF0));
    // Gives the pane a window it could have noted; without a previous focus the null result would
    // say nothing.
    edit.SetFocus();
    ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    pane->SetFocus();
    ASSERT_EQ(pane->GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(nullptr, pane->GetPrevFocus());
    edit.DestroyWindow();
}
