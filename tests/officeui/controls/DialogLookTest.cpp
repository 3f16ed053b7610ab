// The library dialog and its look companion: the wrapper class chosen for
// each child window class, no double wrapping, excluded ids, glass margins
// with composition off, the static and button colours, the background
// bitmap's placements, and the popup-menu cooperation.
#include "DialogTemplates.h"
#include "UiHarness.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARAGroup.h"
#include "officeui/controls/DARAProgressCtrl.h"
#include "officeui/controls/DARASliderCtrl.h"
#include "officeui/controls/DARAStatic.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

// The template and the tests share these ids, which run on from 10 to 19 in the order written.
enum : WORD { kStatic = 10, kGroup, kPush, kCheck, kProgress, kSlider, kEdit, kList, kIcon, kSimple };

std::vector<WORD> LookTemplate()
{
    // DS_SETFONT * 0 is zero, so the flag is not set. It has to stay out, because BuildTemplate
    // writes no font data and Windows would read the bytes of the first item as a font. WS_VISIBLE
    // is absent too, so the template does not ask for the dialog to be shown.
    return BuildTemplate(WS_POPUP | WS_CAPTION | DS_SETFONT * 0, 200, 140,
                         {{L"Static", SS_LEFT, 5, 5, 60, 10, kStatic, L"Label"},
                          {L"Button", BS_GROUPBOX, 5, 20, 90, 50, kGroup, L"Group"},
                          {L"Button", BS_PUSHBUTTON, 100, 5, 50, 14, kPush, L"Push"},
                          {L"Button", BS_AUTOCHECKBOX, 100, 25, 60, 10, kCheck, L"Check"},
                          {L"msctls_progress32", 0, 5, 75, 90, 10, kProgress, L""},
                          {L"msctls_trackbar32", 0, 5, 90, 90, 15, kSlider, L""},
                          {L"Edit", ES_AUTOHSCROLL, 100, 40, 60, 12, kEdit, L""},
                          {L"ListBox", 0, 100, 60, 60, 40, kList, L""},
                          {L"Static", SS_ICON, 170, 5, 20, 20, kIcon, L""},
                          {L"Static", SS_SIMPLE, 170, 30, 20, 10, kSimple, L"S"}});
}

// Counts the look messages a window receives.
class CountingWnd : public CWnd {
public:
    // Messages are counted and still passed on, so the subclassed child keeps working. The mode
    // message counts whatever it carries; the glass message counts only with a nonzero wParam, so
    // switching glass off adds nothing.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VUZU_ONSETCONTROLVMMODE)
            ++vmMessages;
        if (message == VUZU_ONSETCONTROLAERO && wParam)
            ++glassMessages;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int vmMessages = 0;
    int glassMessages = 0;
};

// A library popup menu that records the close requests and keys it is sent
// instead of acting on them.
class RecordingPopup : public CDARAPopupMenu {
public:
    // Close requests and keys stop here, so the menu stays open and one test can send it several
    // in a row. Such a menu has to be ended with DestroyWindow.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) {
            ++closes;
            return 0;
        }
        if (message == WM_KEYDOWN) {
            lastKey = static_cast<int>(wParam);
            return 0;
        }
        return CDARAPopupMenu::WindowProc(message, wParam, lParam);
    }
    int closes = 0;
    int lastKey = 0;
};

// Opens a recording popup of one item at (500, 500), owned by the dialog.
RecordingPopup* OpenPopup(CWnd& dialog)
{
    HMENU items = ::CreatePopupMenu();
    ::AppendMenuW(items, MF_STRING, 601, L"Item with some width");
    // The object is not deleted by the callers, since it goes with its window. The menu handle is
    // needed only during Create and is destroyed straight after.
    auto* popup = new RecordingPopup;
    if (!popup->Create(&dialog, 500, 500, items, FALSE, TRUE)) {
        ::DestroyMenu(items);
        return nullptr;
    }
    ::DestroyMenu(items);
    return popup;
}

class DialogLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The template names the progress and trackbar classes. Their registration has to come
        // before CreateIndirect, which fails on a control whose class is unknown.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&icc);
        m_template = LookTemplate();
        // The dialog starts with the library look off; each test turns on what it needs.
        ASSERT_TRUE(m_dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(m_template.data()), nullptr));
    }
    void TearDown() override { m_dialog.DestroyWindow(); }
    // FromHandlePermanent finds only objects really attached to the window, so null means "not
    // wrapped". FromHandle would make a temporary object instead and hide the difference.
    CWnd* Permanent(WORD id) { return CWnd::FromHandlePermanent(::GetDlgItem(m_dialog.m_hWnd, id)); }

    std::vector<WORD> m_template;
    CDARADialog m_dialog{0u};
};

}  // namespace

TEST_F(DialogLook, EachChildClassGetsItsWrapperOnce)
{
    m_dialog.EnableVisualManagerStyle(TRUE);
    struct Case {
        WORD id;
        CRuntimeClass* wrapper;  // null: left alone
    };
    const Case cases[] = {{kStatic, RUNTIME_CLASS(CDARAStatic)},     {kGroup, RUNTIME_CLASS(CDARAGroup)},
                          {kPush, RUNTIME_CLASS(CDARAButton)},       {kCheck, RUNTIME_CLASS(CDARAButton)},
                          {kProgress, RUNTIME_CLASS(CDARAProgressCtrl)}, {kSlider, RUNTIME_CLASS(CDARASliderCtrl)},
                          {kList, nullptr}};
    for (const Case& c : cases) {
        CWnd* wnd = Permanent(c.id);
        // Null is the expected answer here, so the row ends before the checks that need an object.
        if (!c.wrapper) {
            EXPECT_EQ(nullptr, wnd) << c.id;
            continue;
        }
        ASSERT_NE(nullptr, wnd) << c.id;
        EXPECT_TRUE(wnd->IsKindOf(c.wrapper)) << c.id;
    }
    // The edit box belongs to another part of the library: wrapped only
    // when that class is in the program.
    CRuntimeClass* edit = CRuntimeClass::FromName("CDARAEdit");
    CWnd* editWnd = Permanent(kEdit);
    // Both sides must agree: the edit box has a wrapper exactly when the class lookup by name
    // succeeds.
    EXPECT_EQ(edit != nullptr, editWnd != nullptr);

    auto* push = static_cast<CDARAButton*>(Permanent(kPush));
    EXPECT_TRUE(push->m_bVisualManagerStyle);
    const INT_PTR wrappers = m_dialog.m_Impl.m_arSubclassedCtrls.GetSize();
    // The template has ten children. Without the list nine remain, and eight if there is no edit
    // class either. The icon and the simple static are not in the table above but are counted
    // here.
    EXPECT_EQ(edit ? 9 : 8, wrappers);  // every child but the list (and the edit box)

    // On again: nothing is wrapped twice. Off: the marks go, the wrappers stay.
    m_dialog.EnableVisualManagerStyle(TRUE);
    EXPECT_EQ(wrappers, m_dialog.m_Impl.m_arSubclassedCtrls.GetSize());
    m_dialog.EnableVisualManagerStyle(FALSE);
    EXPECT_FALSE(push->m_bVisualManagerStyle);
    EXPECT_FALSE(static_cast<CDARAStatic*>(Permanent(kStatic))->m_bVisualManagerStyle);
    EXPECT_EQ(wrappers, m_dialog.m_Impl.m_arSubclassedCtrls.GetSize());
}

TEST_F(DialogLook, ExcludedControlIsNeitherWrappedNorTold)
{
    CountingWnd counted;
    // The list is a good listener because the library puts no wrapper of its own on it, so the
    // test can attach one and count what the list is told.
    ASSERT_TRUE(counted.SubclassWindow(::GetDlgItem(m_dialog.m_hWnd, kList)));
    CList<UINT, UINT> excluded;
    excluded.AddTail(kList);
    excluded.AddTail(kPush);
    m_dialog.EnableVisualManagerStyle(TRUE, FALSE, &excluded);
    EXPECT_EQ(0, counted.vmMessages);
    // An excluded id gets no wrapper, while the check box, which is not in the list of ids, gets
    // one from the same call.
    EXPECT_EQ(nullptr, Permanent(kPush));
    EXPECT_NE(nullptr, Permanent(kCheck));

    m_dialog.EnableVisualManagerStyle(TRUE);
    // The exclusion lasts for one call only: the same list box is told as soon as the look is
    // enabled without it.
    EXPECT_EQ(1, counted.vmMessages);
    // The list window lives on until TearDown, but this object ends with the test. It must let go
    // first, because the CWnd destructor would otherwise destroy the window.
    counted.UnsubclassWindow();
}

TEST_F(DialogLook, GlassWithoutCompositionPaintsNoStrip)
{
    // The expectations below hold only with composition off, so the test stops at once on a
    // machine where it is on.
    ASSERT_FALSE(DARAGlobals().IsDwmCompositionEnabled());
    CountingWnd counted;
    ASSERT_TRUE(counted.SubclassWindow(::GetDlgItem(m_dialog.m_hWnd, kList)));
    // The order is left, right, top, bottom, so this asks for a strip 40 pixels high along the
    // top.
    MARGINS margins = {0, 0, 40, 0};
    m_dialog.EnableAero(margins);
    EXPECT_TRUE(m_dialog.m_Impl.HasAeroMargins());
    // Glass turns the library look on.
    EXPECT_TRUE(m_dialog.IsVisualManagerStyle());
    // The margins are kept, but no child is told to go to glass while composition is off.
    EXPECT_EQ(0, counted.glassMessages);
    uitest::DibCanvas canvas(300, 200, RGB(255, 255, 255));
    m_dialog.m_Impl.ClearAeroAreas(CDC::FromHandle(canvas.Dc()));
    // (10, 10) lies inside the 40 pixel strip, so a painted strip would have changed this white
    // pixel.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(10, 10));
    counted.UnsubclassWindow();
}

TEST_F(DialogLook, StaticAndButtonColours)
{
    CDARADialogLook& look = m_dialog.m_Impl;
    uitest::DibCanvas canvas(10, 10);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    const HBRUSH nullBrush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    // The look's dialog brush (the bar face in the base look); asking for it
    // makes the look first, which rebuilds the global brushes.
    const HBRUSH face = static_cast<HBRUSH>(CDARAVisualManager::GetInstance()->GetDlgBackBrush(&m_dialog)->GetSafeHandle());
    EXPECT_EQ(DARAGlobals().m_brBarFace.GetSafeHandle(), face);
    // A null expected brush means that the look has no answer for that control and type, which is
    // different from NULL_BRUSH, a real brush that paints nothing.
    struct Case {
        BOOL vmStyle;
        WORD id;
        UINT type;
        HBRUSH expected;
    };
    // The check box depends on the style: the dialog brush with it on, the null brush with it off.
    // The icon takes the dialog brush even with the style off. The last row follows from the style
    // values: SS_SIMPLE is 0xB and SS_ICON is 0x3, and the low two bits of both are 3.
    const Case cases[] = {
        {FALSE, kStatic, CTLCOLOR_STATIC, nullBrush}, {FALSE, kIcon, CTLCOLOR_STATIC, face},
        {TRUE, kCheck, CTLCOLOR_STATIC, face},        {FALSE, kCheck, CTLCOLOR_STATIC, nullBrush},
        {TRUE, kPush, CTLCOLOR_STATIC, nullBrush},    {TRUE, kList, CTLCOLOR_STATIC, nullptr},
        {TRUE, kStatic, CTLCOLOR_EDIT, nullptr},
        // A simple static shares the icon's low style bits: it takes the
        // dialog brush too.
        {FALSE, kSimple, CTLCOLOR_STATIC, face},
    };
    for (const Case& c : cases) {
        // The flag is set directly instead of through EnableVisualManagerStyle, so no child gets
        // wrapped and the answers come from OnCtlColor alone.
        look.m_bVisualManagerStyle = c.vmStyle;
        ::SetBkMode(canvas.Dc(), OPAQUE);
        EXPECT_EQ(c.expected, look.OnCtlColor(dc, CWnd::FromHandle(::GetDlgItem(m_dialog.m_hWnd, c.id)), c.type))
            << c.id << " vm " << c.vmStyle;
    }
    // Besides returning a brush, the call prepares the device context: the text gets the bar's
    // colour and its background is left transparent.
    look.m_bVisualManagerStyle = TRUE;
    look.OnCtlColor(dc, CWnd::FromHandle(::GetDlgItem(m_dialog.m_hWnd, kStatic)), CTLCOLOR_STATIC);
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(canvas.Dc()));
    EXPECT_EQ(DARAGlobals().m_clrBarText, ::GetTextColor(canvas.Dc()));
}

TEST_F(DialogLook, BackgroundBitmapTilesOrSitsInACorner)
{
    // The size is fixed before the client area is read, since the points in the table are worked
    // out from it. At this size the 20 pixel bitmap covers only one corner unless it is tiled.
    m_dialog.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    m_dialog.GetClientRect(&client);
    // Both red points must fall on the bitmap and notRed must fall outside it. A negative x in
    // notRed means there is no such point, as with tiling, which covers everything.
    struct Case {
        int location;
        CPoint red[2];
        CPoint notRed;
    };
    // At the bottom right of a client area w wide, the bitmap covers columns w-20 to w-1. So w-3
    // and w-18 are red, near its two opposite corners, and (5, 5) is not. Location -1 puts the
    // bitmap at the top left.
    const Case cases[] = {
        {CDARADialog::BACKGR_TILE, {CPoint(5, 5), CPoint(client.right - 3, client.bottom - 3)}, CPoint(-1, -1)},
        {-1, {CPoint(5, 5), CPoint(15, 15)}, CPoint(client.right - 3, client.bottom - 3)},
        {CDARADialog::BACKGR_BOTTOMRIGHT, {CPoint(client.right - 3, client.bottom - 3), CPoint(client.right - 18, client.bottom - 18)}, CPoint(5, 5)},
        {CDARADialog::BACKGR_TOPRIGHT, {CPoint(client.right - 3, 3), CPoint(client.right - 18, 18)}, CPoint(5, 5)},
    };
    for (const Case& c : cases) {
        uitest::DibCanvas tile(20, 20, RGB(255, 0, 0));
        // The canvas keeps its own bitmap, so the dialog is given a copy that can be deleted
        // independently.
        HBITMAP bitmap = static_cast<HBITMAP>(::CopyImage(tile.Bitmap(), IMAGE_BITMAP, 0, 0, 0));
        ::SelectObject(tile.Dc(), ::GetStockObject(BLACK_BRUSH));
        // Each round replaces the bitmap of the round before, which is deleted here because the
        // plain assignment below would lose its handle.
        if (m_dialog.m_hBkgrBitmap)
            ::DeleteObject(m_dialog.m_hBkgrBitmap);
        m_dialog.m_hBkgrBitmap = bitmap;
        m_dialog.m_sizeBkgrBitmap = CSize(20, 20);
        m_dialog.m_nBkgrLocation = c.location;
        m_dialog.m_bAutoDestroyBmp = TRUE;
        // The canvas starts blue, so any red found in it came from the bitmap.
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(0, 0, 255));
        // WM_ERASEBKGND carries the target device context in wParam, so the dialog's own handler
        // paints into the canvas and not on the screen.
        m_dialog.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()));
        for (const CPoint& p : c.red)
            EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(p.x, p.y)) << c.location << " at " << p.x << "," << p.y;
        if (c.notRed.x >= 0) {
            EXPECT_NE(RGB(255, 0, 0), canvas.Pixel(c.notRed.x, c.notRed.y)) << c.location;
        }
    }
}

TEST_F(DialogLook, OpenPopupMenuClosesOnClicksElsewhereAndOnAccelerators)
{
    RecordingPopup* popup = OpenPopup(m_dialog);
    ASSERT_NE(nullptr, popup);
    RecordingPopup& menu = *popup;
    CRect menuRect;
    menu.GetWindowRect(&menuRect);
    // The menu's size depends on its text and font, so a point inside is taken from the real
    // window rectangle.
    const CPoint inside = menuRect.CenterPoint();
    CDARADialogLook& look = m_dialog.m_Impl;
    look.SetActiveMenu(&menu);
    EXPECT_EQ(&menu, CDARADialogLook::GetActiveMenu());

    EXPECT_FALSE(look.ProcessMouseClick(inside));
    EXPECT_EQ(0, menu.closes);
    // The click outside closes the menu but is not swallowed: FALSE lets it go on to whatever it
    // hit.
    EXPECT_FALSE(look.ProcessMouseClick(CPoint(10, 10)));
    EXPECT_EQ(1, menu.closes);
    // Moves are treated the other way round from clicks: outside the menu they are swallowed, so
    // nothing underneath reacts while it is open.
    EXPECT_TRUE(look.ProcessMouseMove(CPoint(10, 10)));
    EXPECT_FALSE(look.ProcessMouseMove(inside));

    // An accelerator closes the menu with Escape instead of running.
    EXPECT_TRUE(look.OnCommand(MAKEWPARAM(123, 1), 0));
    EXPECT_EQ(VK_ESCAPE, menu.lastKey);
    EXPECT_FALSE(look.OnCommand(MAKEWPARAM(123, 0), 0));

    // The key is addressed to the dialog, yet it ends up in the menu, which is how an open menu is
    // steered without having the focus.
    MSG key = {m_dialog.m_hWnd, WM_KEYDOWN, VK_DOWN, 0};
    EXPECT_TRUE(look.PreTranslateMessage(&key));
    EXPECT_EQ(VK_DOWN, menu.lastKey);

    // The active menu is a static pointer shared by all dialogs, so it is cleared before the menu
    // object goes away with its window.
    look.SetActiveMenu(nullptr);
    EXPECT_EQ(nullptr, CDARADialogLook::GetActiveMenu());
    EXPECT_FALSE(look.OnCommand(MAKEWPARAM(123, 1), 0));
    EXPECT_FALSE(look.PreTranslateMessage(&key));
    menu.DestroyWindow();  // the popup goes with its window
}

namespace {

// A user tool that records that it ran instead of starting a program.
class RecordingTool : public CDARAUserTool {
    // The tools manager is given the runtime class and makes its tools from it, so the class must
    // support dynamic creation.
    DECLARE_DYNCREATE(RecordingTool)
public:
    BOOL Invoke() override
    {
        ++runs;
        return TRUE;
    }
    static int runs;
};
int RecordingTool::runs = 0;
IMPLEMENT_DYNCREATE(RecordingTool, CDARAUserTool)

}  // namespace

TEST_F(DialogLook, AcceleratorsAreCountedAndRunUserToolsAndCustomizingLeavesTheMenuAlone)
{
    CDARADialogLook& look = m_dialog.m_Impl;
    CDARAUserToolsManager tools(300, 310, 319, RUNTIME_CLASS(RecordingTool));
    CDARAUserTool* tool = tools.CreateNewTool();
    ASSERT_NE(nullptr, tool);
    // The manager is a local object registered for the whole program. It has to be unregistered
    // before the test returns, or the program would keep a pointer to a dead object.
    DARASetUserToolsManager(&tools);
    RecordingTool::runs = 0;
    // Usage counts are shared by the whole program and may not start at zero, so the checks are
    // made against this value.
    const UINT before = CDARAToolBar::GetCommandUsage().GetCount(tool->m_uiCmdId);

    // No menu open: the accelerator's command is counted and runs its tool.
    EXPECT_TRUE(look.OnCommand(MAKEWPARAM(tool->m_uiCmdId, 1), 0));
    EXPECT_EQ(1, RecordingTool::runs);
    EXPECT_EQ(before + 1, CDARAToolBar::GetCommandUsage().GetCount(tool->m_uiCmdId));
    // A command that is no tool is left to the dialog.
    EXPECT_FALSE(look.OnCommand(MAKEWPARAM(311, 1), 0));
    // With a menu open it is counted but closes the menu instead of running.
    RecordingPopup* popup = OpenPopup(m_dialog);
    ASSERT_NE(nullptr, popup);
    RecordingPopup& menu = *popup;
    look.SetActiveMenu(&menu);
    EXPECT_TRUE(look.OnCommand(MAKEWPARAM(tool->m_uiCmdId, 1), 0));
    // The number of runs stays at 1 while the usage count below reaches before + 2: counting
    // happens whether or not the open menu stops the command.
    EXPECT_EQ(1, RecordingTool::runs);
    EXPECT_EQ(before + 2, CDARAToolBar::GetCommandUsage().GetCount(tool->m_uiCmdId));
    DARASetUserToolsManager(nullptr);

    // While toolbars are customized, clicks and moves outside pass untouched.
    CDARAToolBar::s_bCustomizing = TRUE;
    EXPECT_FALSE(look.ProcessMouseClick(CPoint(10, 10)));
    EXPECT_FALSE(look.ProcessMouseMove(CPoint(10, 10)));
    CDARAToolBar::s_bCustomizing = FALSE;
    // The accelerator above reached the menu as an Escape key, not as a close request, so it does
    // not show up in this count.
    EXPECT_EQ(0, menu.closes);
    // The same move is swallowed again once the flag is off, which shows that the flag alone made
    // the difference.
    EXPECT_TRUE(look.ProcessMouseMove(CPoint(10, 10)));
    look.SetActiveMenu(nullptr);
    menu.DestroyWindow();
}

TEST_F(DialogLook, WindowBaseCopiesTheHostDialogsStyle)
{
    CDARAWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 10, 10), &m_dialog, 77));
    // The copy is taken at the moment of the call, so it is made once with the dialog's style off
    // and once with it on.
    child.SetControlVisualMode(&m_dialog);
    EXPECT_FALSE(child.m_bVisualManagerStyle);
    m_dialog.EnableVisualManagerStyle(TRUE);
    child.SetControlVisualMode(&m_dialog);
    EXPECT_TRUE(child.m_bVisualManagerStyle);
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The mark is cleared first, so the check shows that a host which is not a library dialog does
    // not turn it on.
    child.m_bVisualManagerStyle = FALSE;
    child.SetControlVisualMode(&plain);
    EXPECT_FALSE(child.m_bVisualManagerStyle);
    plain.DestroyWindow();
    child.DestroyWindow();
}

namespace {

// Records what the modal run looks like when the dialog starts.
class ModalLookDialog : public CDARADialog {
public:
    ModalLookDialog() : CDARADialog(0u) {}
    void PreInitDialog() override
    {
        // This is read before the base class runs, because by the time of OnInitDialog the pointer
        // is expected to be null again.
        scopeBeforeInit = m_pLocaRes != nullptr;
        CDARADialog::PreInitDialog();
    }
    BOOL OnInitDialog() override
    {
        // The base class goes first, since the child controls are wrapped by the time it returns.
        const BOOL result = CDARADialog::OnInitDialog();
        scopeAtInit = m_pLocaRes != nullptr;
        CWnd* push = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kPush));
        pushWrapped = push && push->IsKindOf(RUNTIME_CLASS(CDARAButton));
        // The cancel is posted, not sent, so it is handled after initialization has finished and
        // then ends the modal run with IDCANCEL.
        PostMessage(WM_COMMAND, IDCANCEL);
        return result;
    }
    // Each flag starts at the opposite of what the test expects, so a hook that never ran fails
    // the test.
    bool scopeBeforeInit = false, scopeAtInit = true, pushWrapped = false;
};

}  // namespace

TEST(DialogModal, LibraryResourcesOnlyWhileTheTemplateLoadsAndTheLookAtInit)
{
    std::vector<WORD> dialogTemplate = LookTemplate();
    ModalLookDialog dialog;
    dialog.m_bIsLocal = TRUE;
    // There is no window yet whose controls could be wrapped, so only the flag is set, and the
    // dialog acts on it when it initializes.
    dialog.m_Impl.m_bVisualManagerStyle = TRUE;
    // Only the pointer to the template is kept until DoModal creates the window, so the vector has
    // to outlive that call.
    ASSERT_TRUE(dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data())));
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(dialog.scopeBeforeInit);
    EXPECT_FALSE(dialog.scopeAtInit);
    EXPECT_TRUE(dialog.pushWrapped);
    EXPECT_EQ(nullptr, dialog.m_pLocaRes);
    // The wrappers went with the window.
    EXPECT_EQ(0, dialog.m_Impl.m_arSubclassedCtrls.GetSize());
}
