// Customization by the mouse: where a dropped control goes, drops on the
// control's own place, copies into other bars, and drags that end outside
// every bar.
#include "BarTestKit.h"
#include "BarHost.h"
#include "FixedBar.h"
#include "UiHarness.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/Hooks.h"

#include <gtest/gtest.h>

namespace {

// A control of a fixed size placed by hand.
class CPlacedControl : public CTKPControlButton {
public:
    CPlacedControl(CRect rect, BOOL wrap = FALSE, DWORD flags = 0)
    {
        m_rcControl = rect;
        m_bWrap = wrap;
        Flags = flags;
    }
};

// A bar whose controls sit where the test puts them.
struct PlacedBar {
    explicit PlacedBar(int position, std::initializer_list<CPlacedControl*> controls)
    {
        bar = position == TKPBAR_POPUP ? static_cast<CTKPCommandBar*>(new CTKPPopupBar) : new CTKPToolBar;
        bar->Position = position;
        for (CPlacedControl* control : controls)
            bar->GetControls()->AddControl(control);
    }
    ~PlacedBar() { bar->InternalRelease(); }
    CTKPControl* At(int i) const { return bar->GetControls()->GetAt(i); }
    CTKPCommandBar* bar;
};

// A toolbar of the collection with buttons laid out in its window.
CTKPToolBar* Toolbar(CBarsHost& host, LPCWSTR title, std::initializer_list<int> ids)
{
    CTKPToolBar* bar = host.bars->AddToolBar(title, TKPBAR_TOP);
    for (int id : ids)
        bar->GetControls()->Add(TKPCONTROL_BUTTON, id);
    host.Layout();
    bar->OnRecalcLayout();
    return bar;
}

// The controls the user put there (toolbars add temporary ones of their
// own, such as the hidden expand button).
int UserCount(CTKPControls* controls)
{
    int count = 0;
    for (int i = 0; i < controls->GetCount(); ++i)
        count += controls->GetAt(i)->m_bTemporary ? 0 : 1;
    return count;
}

// The bar's answer to where a control dropped at the point goes.
struct InsertPosition {
    CRect mark;
    int index = -1;
    BOOL after = TRUE;
    BOOL columns = FALSE;
};
InsertPosition FindInsertPosition(CTKPCommandBar* bar, CTKPControl* dragged, CPoint point)
{
    InsertPosition found;
    found.mark = CRect(-1, -1, -1, -1);
    found.index = -2;
    bar->FindInsertPosition(dragged, point, found.mark, found.index, found.after);
    found.columns = bar->m_bColumnMark;
    return found;
}

// Ends a modal loop that did not end by itself within the time.
struct CustomizeLoopDeadline {
    CustomizeLoopDeadline() { m_timer = ::SetTimer(nullptr, 0, uitest::ScaledWait(3000), &CustomizeLoopDeadline::Expired); }
    ~CustomizeLoopDeadline() { ::KillTimer(nullptr, m_timer); }
    static void CALLBACK Expired(HWND, UINT, UINT_PTR, DWORD) { PostToThread(WM_KEYDOWN, VK_ESCAPE); }
    UINT_PTR m_timer;
};

// A bar that takes every dropped control as its first: its own drop
// operations place the drag before its first control.
class CFirstPlaceBar : public CTKPToolBar {
    DECLARE_DYNCREATE(CFirstPlaceBar)
public:
    DWORD OnCustomizeDragOver(CTKPControl* control, CPoint point) override
    {
        return CTKPToolBar::OnCustomizeDragOver(control, FirstPlace(point));
    }
    void OnCustomizeDrop(CTKPControl* control, int& result, CPoint drop, CPoint start) override
    {
        CTKPToolBar::OnCustomizeDrop(control, result, FirstPlace(drop), start);
    }

private:
    CPoint FirstPlace(CPoint point) const
    {
        CTKPControl* first = GetControls()->GetAt(0);
        return first ? CPoint(first->GetRect().left + 1, first->GetRect().CenterPoint().y) : point;
    }
};
IMPLEMENT_DYNCREATE(CFirstPlaceBar, CTKPToolBar)

}  // namespace

TEST(InsertPosition, InRows)
{
    // Three 20 x 22 buttons in a row from x 10; a second row from y 30.
    struct Case {
        const char* name;
        CPoint point;
        int index;
        BOOL after;
        CRect mark;
        bool draggingFirst;
    };
    const Case cases[] = {
        {"left half of the first", {12, 10}, 0, FALSE, {10, 2, 16, 24}, false},
        {"right half of the second, joined to the third", {45, 10}, 1, TRUE, {50, 2, 56, 24}, false},
        {"right half of the last of its row", {65, 10}, 2, TRUE, {64, 2, 70, 24}, false},
        {"below, in the second row", {15, 40}, 3, FALSE, {10, 30, 16, 52}, false},
        {"on the dragged control itself", {12, 10}, 0, FALSE, {0, 0, 0, 0}, true},
    };
    for (const Case& test : cases) {
        auto* first = new CPlacedControl({10, 2, 30, 24});
        PlacedBar placed(TKPBAR_TOP, {first, new CPlacedControl({30, 2, 50, 24}), new CPlacedControl({50, 2, 70, 24}),
                                      new CPlacedControl({10, 30, 30, 52}, TRUE)});
        InsertPosition found = FindInsertPosition(placed.bar, test.draggingFirst ? first : nullptr, test.point);
        EXPECT_EQ(found.index, test.index) << test.name;
        EXPECT_EQ(found.after, test.after) << test.name;
        EXPECT_EQ(found.mark, test.mark) << test.name;
        EXPECT_FALSE(found.columns) << test.name;
    }
}

TEST(InsertPosition, InColumnsAndSkippingFixedControls)
{
    // A popup bar: controls run down; the second is fixed.
    auto* first = new CPlacedControl({2, 2, 100, 22});
    PlacedBar placed(TKPBAR_POPUP, {first, new CPlacedControl({2, 22, 100, 42}, FALSE, 0x10),
                                    new CPlacedControl({2, 42, 100, 62})});
    InsertPosition found = FindInsertPosition(placed.bar, nullptr, CPoint(50, 30));
    EXPECT_TRUE(found.columns);
    EXPECT_EQ(found.index, 0);
    EXPECT_TRUE(found.after);
    // The next control (the fixed one) begins no group: the mark sits on
    // the bottom edge.
    EXPECT_EQ(found.mark, CRect(2, 22, 100, 28));
    found = FindInsertPosition(placed.bar, nullptr, CPoint(50, 45));
    EXPECT_EQ(found.index, 2);
    EXPECT_FALSE(found.after);
    EXPECT_EQ(found.mark, CRect(2, 42, 100, 48));
}

TEST(InsertPosition, AnEmptyBarTakesTheControlAtTheStart)
{
    CBarsHost host;
    CTKPToolBar* bar = Toolbar(host, L"Empty", {});
    CRect client;
    bar->GetClientRect(&client);
    InsertPosition found = FindInsertPosition(bar, nullptr, CPoint(30, 5));
    EXPECT_EQ(found.index, -1);
    EXPECT_TRUE(found.after);
    EXPECT_EQ(found.mark, CRect(client.left + 2, client.top + 2, client.left + 8, client.bottom - 2));

    // Dropped there, a copy of another bar's control is its first.
    CTKPToolBar* source = Toolbar(host, L"Source", {101});
    int result = TKPDRAG_COPIED;
    bar->OnCustomizeDrop(source->GetControls()->GetAt(0), result, CPoint(30, 5), CPoint(0, 0));
    EXPECT_EQ(result, TKPDRAG_COPIED);
    ASSERT_EQ(UserCount(bar->GetControls()), 1);
    EXPECT_EQ(bar->GetControls()->GetAt(0)->GetID(), 101);
    EXPECT_EQ(host.bars->dragControl, bar->GetControls()->GetAt(0));
    EXPECT_EQ(UserCount(source->GetControls()), 1);
}

TEST(CustomizeDrop, OnItsOwnPlaceOnlyTheGroupStartMayChange)
{
    struct Case {
        const char* name;
        int dx;  // from the control's centre, to the right
        BOOL beginsGroup;
    };
    const Case cases[] = {{"3 pixels", 3, FALSE}, {"5 pixels right of the centre", 5, TRUE}};
    for (const Case& test : cases) {
        CBarsHost host;
        CTKPToolBar* bar = Toolbar(host, L"Standard", {101, 102, 103});
        CTKPControl* second = bar->GetControls()->GetAt(1);
        CPoint centre = second->GetRect().CenterPoint();
        int result = TKPDRAG_MOVED;
        bar->OnCustomizeDrop(second, result, centre + CSize(test.dx, 0), centre);
        EXPECT_EQ(result, TKPDRAG_CANCELLED) << test.name;
        EXPECT_EQ(UserCount(bar->GetControls()), 3) << test.name;
        EXPECT_EQ(second->GetBeginGroup(), test.beginsGroup) << test.name;
    }
}

TEST(CustomizeDrop, BeforeAControlThatBeginsAGroupTheNewOneTakesTheGroupStart)
{
    CBarsHost host;
    CTKPToolBar* bar = Toolbar(host, L"Standard", {101, 102});
    CTKPToolBar* other = Toolbar(host, L"Other", {201});
    CTKPControl* second = bar->GetControls()->GetAt(1);
    second->BeginGroup = TRUE;
    bar->OnRecalcLayout();
    CRect rect = second->GetRect();
    int result = TKPDRAG_COPIED;
    bar->OnCustomizeDrop(other->GetControls()->GetAt(0), result, CPoint(rect.left + 1, rect.CenterPoint().y),
                         CPoint(0, 0));
    ASSERT_EQ(UserCount(bar->GetControls()), 3);
    EXPECT_EQ(bar->GetControls()->GetAt(1)->GetID(), 201);
    EXPECT_TRUE(bar->GetControls()->GetAt(1)->GetBeginGroup());
    EXPECT_FALSE(second->GetBeginGroup());
}

TEST(CustomizeDrop, ACopyKeepsTheGroupStartOfItsSource)
{
    CBarsHost host;
    CTKPToolBar* bar = Toolbar(host, L"Standard", {101, 102});
    CTKPToolBar* other = Toolbar(host, L"Other", {201, 202});
    CTKPControl* source = other->GetControls()->GetAt(1);
    source->BeginGroup = TRUE;
    // Dropped after the last control of the bar.
    CRect last = bar->GetControls()->GetAt(1)->GetRect();
    int result = TKPDRAG_COPIED;
    bar->OnCustomizeDrop(source, result, CPoint(last.right - 1, last.CenterPoint().y), CPoint(0, 0));
    ASSERT_EQ(UserCount(bar->GetControls()), 3);
    CTKPControl* copy = bar->GetControls()->GetAt(2);
    EXPECT_EQ(copy->GetID(), 202);
    EXPECT_TRUE(copy->GetBeginGroup());
}

TEST(CustomizeDrag, DroppedOutsideEveryBarTheControlGoesAndPassesItsGroupStart)
{
    struct Case {
        const char* name;
        int dragged;
        BOOL groupOfDragged;
        std::vector<int> left;
        bool followerBeginsGroup;
    };
    const Case cases[] = {
        {"a group start passes on", 1, TRUE, {101, 103}, true},
        {"the new first keeps none", 0, FALSE, {102, 103}, false},
        {"not even the old first's", 0, TRUE, {102, 103}, false},
    };
    for (const Case& test : cases) {
        CBarsHost host;
        host.frame.ShowWindow(SW_SHOWNA);
        CTKPToolBar* bar = Toolbar(host, L"Standard", {101, 102, 103});
        host.bars->customizeMode = TRUE;
        CTKPControls* controls = bar->GetControls();
        controls->GetAt(1)->BeginGroup = test.dragged == 1 ? test.groupOfDragged : TRUE;
        if (test.dragged == 0)
            controls->GetAt(0)->BeginGroup = test.groupOfDragged;
        CTKPControl* dragged = controls->GetAt(test.dragged);
        // A move far below the bars with the button down, then the release.
        PostToThread(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 350));
        PostToThread(WM_LBUTTONUP, 0, MAKELPARAM(300, 350));
        CustomizeLoopDeadline deadline;
        dragged->OnClick(FALSE, dragged->GetRect().CenterPoint());
        EXPECT_EQ(::GetCapture(), nullptr) << test.name;
        ASSERT_EQ(UserCount(controls), 2) << test.name;
        for (size_t i = 0; i < test.left.size(); ++i)
            EXPECT_EQ(controls->GetAt(static_cast<int>(i))->GetID(), test.left[i]) << test.name;
        // The control that followed the dragged one.
        EXPECT_EQ(controls->GetAt(test.dragged)->GetBeginGroup() != FALSE, test.followerBeginsGroup) << test.name;
        EXPECT_EQ(host.bars->dragControl, nullptr) << test.name;
        host.bars->customizeMode = FALSE;
    }
}

TEST(CustomizeDrag, ABarDecidesWhereADropLands)
{
    CBarsHost host;
    host.frame.ShowWindow(SW_SHOWNA);
    CTKPToolBar* source = Toolbar(host, L"Source", {101, 102});
    auto* target = static_cast<CFirstPlaceBar*>(host.bars->AddToolBar(L"First", TKPBAR_TOP, RUNTIME_CLASS(CFirstPlaceBar)));
    for (int id : {201, 202})
        target->GetControls()->Add(TKPCONTROL_BUTTON, id);
    host.Layout();
    target->OnRecalcLayout();
    host.bars->customizeMode = TRUE;
    // Released past the last control of the target, where a plain bar
    // would append it.
    CTKPControl* last = target->GetControls()->GetAt(1);
    CPoint drop(last->GetRect().right + 3, last->GetRect().CenterPoint().y);
    target->ClientToScreen(&drop);
    ASSERT_EQ(host.bars->GetCustomizeContext()->FindTarget(drop), target);
    CTKPControl* dragged = source->GetControls()->GetAt(0);
    PostToThread(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(drop.x, drop.y));
    PostToThread(WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
    CustomizeLoopDeadline deadline;
    dragged->OnClick(FALSE, dragged->GetRect().CenterPoint());
    host.bars->customizeMode = FALSE;

    CTKPControls* controls = target->GetControls();
    ASSERT_EQ(UserCount(controls), 3);
    EXPECT_EQ(controls->GetAt(0)->GetID(), 101);
    EXPECT_EQ(controls->GetAt(1)->GetID(), 201);
    EXPECT_EQ(controls->GetAt(2)->GetID(), 202);
    EXPECT_TRUE(target->m_rcInsertMark.IsRectEmpty());
    // Moved: the source keeps only the other control.
    ASSERT_EQ(UserCount(source->GetControls()), 1);
    EXPECT_EQ(source->GetControls()->GetAt(0)->GetID(), 102);
}

TEST(CustomizeDrag, EscapeLeavesTheControlWhereItWas)
{
    CBarsHost host;
    CTKPToolBar* bar = Toolbar(host, L"Standard", {101, 102});
    host.bars->customizeMode = TRUE;
    CTKPControl* dragged = bar->GetControls()->GetAt(0);
    // The site hears of the selection when the drag starts and, once more,
    // when the drag has ended.
    struct SelectionNotes : CTKPHookClient {
        int OnHookMessage(HWND, UINT message, WPARAM&, LPARAM&, LRESULT&) override
        {
            if (message == TKPM_CUSTOMIZE_SELCHANGED)
                ++count;
            return TKPHOOK_PASS;
        }
        int count = 0;
    } notes;
    ASSERT_EQ(host.bars->GetSite(), &host.frame);
    CTKPSubclassManager::SetHook(host.frame.GetSafeHwnd(), &notes);
    PostToThread(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 350));
    PostToThread(WM_KEYDOWN, VK_ESCAPE);
    CustomizeLoopDeadline deadline;
    dragged->OnClick(FALSE, dragged->GetRect().CenterPoint());
    CTKPSubclassManager::RemoveHook(host.frame.GetSafeHwnd(), &notes);
    EXPECT_EQ(UserCount(bar->GetControls()), 2);
    EXPECT_EQ(bar->GetControls()->GetAt(0), dragged);
    EXPECT_EQ(host.bars->dragControl, dragged);
    EXPECT_EQ(notes.count, 2);
}

// The drag cursors and the resize cursor are the toolkit's own, from the
// resources, each with its hot spot.
TEST(CustomizeDrag, CursorsComeFromTheResources)
{
    const struct {
        UINT id;
        POINT hotSpot;
    } cursors[] = {{TKPCUR_DRAGCOPY, {0, 0}}, {TKPCUR_DRAGMOVE, {0, 0}}, {TKPCUR_DRAGNONE, {15, 15}},
                   {TKPCUR_RESIZE, {15, 15}}};
    for (const auto& c : cursors) {
        HCURSOR cursor = TKPCustomizeCursor(c.id);
        ASSERT_NE(cursor, nullptr) << c.id;
        EXPECT_EQ(cursor, ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(c.id))) << c.id;
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(cursor, &info)) << c.id;
        EXPECT_FALSE(info.fIcon) << c.id;
        EXPECT_EQ(info.xHotspot, static_cast<DWORD>(c.hotSpot.x)) << c.id;
        EXPECT_EQ(info.yHotspot, static_cast<DWORD>(c.hotSpot.y)) << c.id;
        BITMAP mask = {};
        ::GetObjectW(info.hbmMask, sizeof(mask), &mask);
        EXPECT_EQ(mask.bmWidth, 32) << c.id;
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
    }
}

// Losing the mouse capture during a drag, even after the control left every
// bar, leaves it where it was.
TEST(CustomizeDrag, ALostCaptureLeavesTheControlWhereItWas)
{
    CBarsHost host;
    host.frame.ShowWindow(SW_SHOWNA);
    CTKPToolBar* bar = Toolbar(host, L"Standard", {101, 102});
    host.bars->customizeMode = TRUE;
    CTKPControl* dragged = bar->GetControls()->GetAt(0);
    PostToThread(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 350));
    host.frame.PostMessage(WM_CANCELMODE);  // its default handling releases the capture
    CustomizeLoopDeadline deadline;
    dragged->OnClick(FALSE, dragged->GetRect().CenterPoint());
    host.bars->customizeMode = FALSE;
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(UserCount(bar->GetControls()), 2);
    EXPECT_EQ(bar->GetControls()->GetAt(0), dragged);
}

// A menu on a bar opens under a control dragged over it, so that the control
// can go inside; a menu dragged over itself closes.
TEST(CustomizeDrag, AMenuOpensUnderTheDraggedControl)
{
    CBarsHost host;
    host.frame.ShowWindow(SW_SHOWNA);
    CTKPToolBar* bar = Toolbar(host, L"Standard", {101});
    CTKPControlPopup* menu = CTKPControlPopup::CreateControlPopup(TKPCONTROL_POPUP);
    CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(host.bars);
    popup->GetControls()->Add(TKPCONTROL_BUTTON, 301);
    menu->SetCommandBar(popup);
    popup->InternalRelease();
    menu->SetCaption(L"Menu");
    bar->GetControls()->AddControl(menu);
    host.Layout();
    bar->OnRecalcLayout();
    host.bars->customizeMode = TRUE;
    CTKPControl* button = bar->GetControls()->GetAt(0);
    const CPoint overMenu = menu->GetRect().CenterPoint();

    bar->OnCustomizeDragOver(button, overMenu);
    EXPECT_EQ(bar->GetPopuped(), menu->m_nIndex);
    EXPECT_TRUE(menu->IsPopupOpen());

    bar->OnCustomizeDragOver(menu, overMenu);
    EXPECT_EQ(bar->GetPopuped(), -1);
    EXPECT_FALSE(menu->IsPopupOpen());
    host.bars->CloseTracking();
    host.bars->customizeMode = FALSE;
}

// Alt held while pressing a toolbar's control drags it as in customization,
// when the program allows customization and the option is on; otherwise the
// press is an ordinary click.
TEST(CustomizeDrag, AltDragsAControlOutOfCustomization)
{
    struct Case {
        const char* name;
        BOOL customizable;
        BOOL altDrag;
        bool dragged;
    };
    const Case cases[] = {
        {"customizable", TRUE, TRUE, true},
        {"not customizable", FALSE, TRUE, false},
        {"option off", TRUE, FALSE, false},
    };
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    const BYTE alt = state[VK_MENU];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBarsHost host;
        host.frame.ShowWindow(SW_SHOWNA);
        CTKPToolBar* bar = Toolbar(host, L"Standard", {101, 102, 103});
        host.bars->customizable = c.customizable;
        host.bars->options->altDragCustomization = c.altDrag;
        CTKPControl* pressed = bar->GetControls()->GetAt(0);
        const CPoint at = pressed->GetRect().CenterPoint();
        // Away from every bar with the button down, then the release.
        PostToThread(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 350));
        PostToThread(WM_LBUTTONUP, 0, MAKELPARAM(300, 350));
        state[VK_MENU] = 0x80;
        ::SetKeyboardState(state);
        {
            CustomizeLoopDeadline deadline;
            bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        }
        state[VK_MENU] = alt;
        ::SetKeyboardState(state);
        uitest::PumpPending();
        EXPECT_FALSE(host.bars->customizeMode);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(UserCount(bar->GetControls()), c.dragged ? 2 : 3);
        EXPECT_EQ(bar->GetControls()->GetAt(0)->GetID(), c.dragged ? 102 : 101);
    }
}

// While customizing, the mouse over an edge of the selected edit box shows the
// resize cursor; elsewhere, or over an edge of a control that cannot be
// resized, the cursor stays.
TEST(CustomizeResize, TheSelectedEditsEdgesShowTheResizeCursor)
{
    CBarsHost host;
    host.frame.ShowWindow(SW_SHOW);
    host.frame.SetActiveWindow();
    CTKPToolBar* bar = Toolbar(host, L"Standard", {101});
    CTKPControl* edit = bar->GetControls()->Add(TKPCONTROL_EDIT, 102);
    host.Layout();
    bar->OnRecalcLayout();
    host.bars->customizeMode = TRUE;
    const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR resize = TKPCustomizeCursor(TKPCUR_RESIZE);
    ASSERT_NE(resize, arrow);
    auto cursorAt = [&](CPoint point) {
        ::SetCursor(arrow);
        bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        return ::GetCursor();
    };
    const CRect rect = edit->GetRect();
    const int middle = rect.CenterPoint().y;
    EXPECT_EQ(cursorAt(CPoint(rect.right - 1, middle)), arrow);  // not selected yet

    host.bars->SetDragControl(edit);
    EXPECT_EQ(cursorAt(CPoint(rect.right - 1, middle)), resize);
    EXPECT_EQ(cursorAt(CPoint(rect.left + 2, middle)), resize);
    EXPECT_EQ(cursorAt(rect.CenterPoint()), arrow);

    CTKPControl* button = bar->GetControls()->GetAt(0);
    host.bars->SetDragControl(button);
    EXPECT_EQ(cursorAt(CPoint(button->GetRect().right - 1, button->GetRect().CenterPoint().y)), arrow);
    host.bars->SetDragControl(nullptr);
    host.bars->customizeMode = FALSE;
}

TEST(CustomizeResize, TheGrabbedEdgeMovesDownToTheMinimumWidth)
{
    struct Case {
        BOOL right;
        int x;
        CRect expected;
    };
    const CRect rect(100, 0, 200, 22);
    const Case cases[] = {
        {TRUE, 250, {100, 0, 250, 22}},
        {TRUE, 105, {100, 0, 130, 22}},
        {FALSE, 50, {50, 0, 200, 22}},
        {FALSE, 190, {100 + 70, 0, 200, 22}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(TKPResizedRect(rect, test.right, test.x, test.right ? 30 : 30), test.expected) << test.x;
}
