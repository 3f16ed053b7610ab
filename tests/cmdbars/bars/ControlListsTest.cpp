// Placeholder lists rebuilt at layout (toolbars, recent files), their
// customization behaviour, and the grid selector.
#include "BarHost.h"
#include "FixedBar.h"
#include "cmdbars/bars/ControlLists.h"
#include "cmdbars/bars/PopupBar.h"
#include "classlib/OleDocument.h"
#include "classlib/RecentFileList.h"
#include "classlib/View.h"

#include <gtest/gtest.h>

namespace {

// Hidden controls are included, because the loop goes by index and never looks at the hide flags.
// The layout tests count on that: a hidden placeholder still shows up here as an entry with its
// own caption.
std::vector<CString> Captions(CTKPControls* controls)
{
    std::vector<CString> captions;
    for (int i = 0; i < controls->GetCount(); ++i)
        captions.push_back(controls->GetAt(i)->GetCaption());
    return captions;
}

}  // namespace

// Four bars meet the filter. "Fixed" drops out because it cannot be closed, "Private" because it
// does not offer itself in the context menu. "Format" is hidden but still listed, only unchecked,
// since the list is the way to bring it back.
TEST(ToolbarList, ListsClosableToolbarsThatOfferThemselves)
{
    struct Bar {
        LPCWSTR title;
        BOOL closeable, contextMenu, visible;
    };
    const Bar specs[] = {
        {L"Standard", TRUE, TRUE, TRUE},
        {L"Fixed", FALSE, TRUE, TRUE},
        {L"Private", TRUE, FALSE, TRUE},
        {L"Format", TRUE, TRUE, FALSE},
    };
    CBarsHost host;
    int id = 200;
    for (const Bar& spec : specs) {
        // The bars are added in the order of specs, so a bar's index in the collection is its
        // index in the table: "Format" is 3.
        CFixedBar* bar = host.Add(TKPBAR_TOP, 100, 24, id++);
        ASSERT_NE(bar, nullptr);
        bar->Title = spec.title;
        bar->Closeable = spec.closeable;
        bar->ContextMenuPresent = spec.contextMenu;
        bar->m_bVisible = spec.visible;
    }
    // The same bars fill a new menu in each pass. Only the second pass, with customization
    // allowed, gets a third entry, which runs the customize command and begins its own group.
    for (BOOL customizable : {FALSE, TRUE}) {
        host.bars->customizable = customizable;
        auto* menu = new CTKPPopupBar;
        menu->m_pCommandBars = host.bars;
        host.bars->FillToolbarList(menu, 0, TKPID_TOOLBARLIST, TRUE);
        std::vector<CString> expected{L"Standard", L"Format"};
        CTKPControls* controls = menu->GetControls();
        ASSERT_EQ(controls->GetCount(), customizable ? 3 : 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(controls->GetAt(i)->GetCaption(), expected[static_cast<size_t>(i)]);
            EXPECT_TRUE(controls->GetAt(i)->m_bTemporary);
            EXPECT_EQ(controls->GetAt(i)->GetID(), TKPID_TOOLBARLIST);
        }
        EXPECT_TRUE(controls->GetAt(0)->GetChecked());
        EXPECT_FALSE(controls->GetAt(1)->GetChecked());
        // Tag holds the bar's index in the collection, not its place in the list. "Format" is the
        // second entry but the fourth bar, hence 3, and executing the entry must reach that bar.
        EXPECT_EQ(controls->GetAt(1)->Tag, 3);
        if (customizable) {
            EXPECT_EQ(controls->GetAt(2)->GetID(), TKPID_CUSTOMIZE);
            EXPECT_TRUE(controls->GetAt(2)->GetBeginGroup());
        }
        // Running a toggle shows the bar it names.
        controls->GetAt(1)->OnExecute();
        EXPECT_TRUE(host.bars->GetAt(3)->IsVisible());
        // Hidden again, because the next pass expects the entry for "Format" to start unchecked.
        host.bars->GetAt(3)->SetVisible(FALSE);
        menu->InternalRelease();
    }
}

TEST(ToolbarList, ThePlaceholderRebuildsAtLayoutAndStaysOneItemWhileCustomizing)
{
    CBarsHost host;
    CFixedBar* bar = host.Add(TKPBAR_TOP, 100, 24, 300);
    bar->Title = L"Standard";
    bar->Closeable = TRUE;
    auto* menu = new CTKPPopupBar;
    menu->m_pCommandBars = host.bars;
    CTKPControl* placeholder = menu->GetControls()->Add(TKPCONTROL_BUTTON, TKPID_TOOLBARLIST);
    // A plain button was asked for, yet the id TKPID_TOOLBARLIST made Add create the list
    // placeholder.
    ASSERT_TRUE(placeholder->IsKindOf(RUNTIME_CLASS(CTKPControlToolbars)));
    // A control behind the placeholder shows where the entries go: right after the placeholder,
    // not at the end of the menu.
    menu->GetControls()->Add(TKPCONTROL_BUTTON, 4500)->SetCaption(L"After");
    // The second pass proves that a layout removes the entries of the one before. If it only
    // inserted, "Standard" would appear twice.
    for (int pass = 0; pass < 2; ++pass) {
        placeholder->OnCalcDynamicSize(0);
        EXPECT_EQ(Captions(menu->GetControls()), (std::vector<CString>{L"", L"Standard", L"After"})) << pass;
        // The placeholder is hidden but stays in the collection, so it can mark the place for the
        // next rebuild.
        EXPECT_TRUE(placeholder->GetHideFlags() & TKPHIDE_GENERIC);
    }
    host.bars->customizeMode = TRUE;
    placeholder->OnCalcDynamicSize(0);
    // The temporary "Standard" entry is gone, leaving the placeholder and "After". The
    // placeholder's hide flag is cleared as well, so there is something to see and drag.
    EXPECT_EQ(menu->GetControls()->GetCount(), 2);
    EXPECT_EQ(placeholder->GetHideFlags(), 0u);
    host.bars->customizeMode = FALSE;

    // It may be dropped on popup bars only.
    DWORD effect = DROPEFFECT_MOVE;
    // The effect goes in and comes out. Accepting leaves DROPEFFECT_MOVE untouched, so the refusal
    // below starts from a move and has to set DROPEFFECT_NONE itself.
    EXPECT_TRUE(placeholder->IsCustomizeDragOverAvail(menu, CPoint(0, 0), effect));
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_FALSE(placeholder->IsCustomizeDragOverAvail(bar, CPoint(0, 0), effect));
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    menu->InternalRelease();
}

TEST(RecentFileList, EmptyListLeavesThePlaceholderVisibleAndDisabled)
{
    CWinApp& app = BarsApp();
    // The application is pointed at this empty local list, so the result does not depend on files
    // remembered from elsewhere.
    CRecentFileList files(0, L"Recent File List", L"File%d", 4);
    CRecentFileList* saved = app.m_pRecentFileList;
    app.m_pRecentFileList = &files;
    CBarHost host;
    auto* placeholder = new CTKPControlRecentFileList;
    placeholder->Id = TKPID_FILE_MRU_FIRST;
    placeholder->SetCaption(L"Recent File");
    host.bar->GetControls()->AddControl(placeholder);
    host.bar->GetControls()->Add(TKPCONTROL_BUTTON, 4600);

    placeholder->OnCalcDynamicSize(0);
    EXPECT_EQ(placeholder->GetHideFlags(), 0u);
    EXPECT_FALSE(placeholder->GetEnabled());
    // Nothing was inserted: only the placeholder and button 4600 are there.
    EXPECT_EQ(host.Controls()->GetCount(), 2);

    // Files in the current directory are listed by name alone, which keeps the expected captions
    // free of a path that differs between machines.
    wchar_t directory[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, directory);
    files.Add(CString(directory) + L"\\second.gwbat");
    files.Add(CString(directory) + L"\\A&B.gwbat");
    placeholder->OnCalcDynamicSize(0);
    EXPECT_TRUE(placeholder->GetHideFlags() & TKPHIDE_GENERIC);
    ASSERT_EQ(host.Controls()->GetCount(), 4);
    // The file added last comes first. Its ampersand is doubled so that it is drawn as a
    // character; the single one before the number marks the access key.
    EXPECT_EQ(host.Controls()->GetAt(1)->GetCaption(), CString(L"&1 A&&B.gwbat"));
    EXPECT_EQ(host.Controls()->GetAt(1)->GetID(), TKPID_FILE_MRU_FIRST);
    EXPECT_EQ(host.Controls()->GetAt(2)->GetCaption(), CString(L"&2 second.gwbat"));
    EXPECT_EQ(host.Controls()->GetAt(2)->GetID(), TKPID_FILE_MRU_FIRST + 1);
    EXPECT_FALSE(host.Controls()->GetAt(1)->GetBeginGroup());  // the placeholder is first
    // Rebuilt, not appended again.
    placeholder->OnCalcDynamicSize(0);
    EXPECT_EQ(host.Controls()->GetCount(), 4);
    // The local list ends with this function, so the application must not go on pointing at it.
    app.m_pRecentFileList = saved;
}

// The grid grows only as far as the cursor needs, each direction by itself. At (150, 50) the
// cursor is exactly on the right end, which already asks for a sixth column, while y 50 stays
// within the four rows. At (160, 130) both ends are passed, giving 6 x 5. (1000, 1000) would need
// 36 columns and is held at 12.
TEST(Selector, GrowsTowardsTheCursorUpToItsLargestGrid)
{
    struct Case {
        CPoint point;
        CSize grid;
    };
    // Cells of 28 x 28 from (10, 10); a 5 x 4 grid ends at (150, 122).
    const Case cases[] = {
        {{100, 100}, {5, 4}},
        {{150, 50}, {6, 4}},
        {{160, 130}, {6, 5}},
        {{1000, 1000}, {12, 12}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CTKPControlSelector::GrowGrid(CSize(5, 4), CSize(28, 28), CSize(12, 12), CPoint(10, 10), test.point),
                  test.grid)
            << test.point.x << "," << test.point.y;
}

TEST(Selector, SelectsUnderTheMouseAndExecutesWithTheSelection)
{
    CBarHost host;
    auto* selector = host.Add(new CTKPControlSelector);
    selector->Id = 4700;
    CRect rect = selector->GetRect();
    EXPECT_EQ(rect.Size(), CSize(5 * 28, 4 * 28));
    // Clears what was noted while the control was set up, so the notification checked below can
    // only come from the mouse move.
    host.site.codes.clear();
    // 60 pixels in, with cells 28 wide, is the third column (56 to 84), and 1 pixel down is the
    // first row. Selections count from 1, so this gives 3 x 1.
    selector->OnMouseMove(CPoint(rect.left + 60, rect.top + 1));
    EXPECT_EQ(selector->GetSelection(), CSize(3, 1));
    EXPECT_TRUE(host.site.Heard(TKPN_SELECTORCHANGE));
    selector->OnLButtonUp(CPoint(rect.left + 60, rect.top + 1));
    EXPECT_EQ(selector->GetResult(), CSize(3, 1));
    ASSERT_EQ(host.site.commands.size(), 1u);
    // Nothing selected: nothing runs.
    selector->SetSelection(CSize(0, 0));
    // The release is outside the control, over no cell, and the selection was just emptied. The
    // command count therefore stays at the one from before.
    selector->OnLButtonUp(CPoint(rect.left - 5, rect.top - 5));
    EXPECT_EQ(host.site.commands.size(), 1u);
}

namespace {

// An embedded object the test puts in a state, active in a view.
class CTestOleItem : public COleClientItem {
public:
    // State and view are set directly, so the test needs no running server to have an active
    // object.
    CTestOleItem(COleDocument* document, CView* view, ItemState state) : COleClientItem(document)
    {
        m_nItemState = state;
        m_pView = view;
    }
};

// CView leaves OnDraw abstract, so it needs a body here. The using declaration opens the protected
// document pointer, which the test links by hand.
class CPlainView : public CView {
public:
    void OnDraw(CDC*) override {}
    using CView::m_pDocument;
};

// The platform's verb menu of an item: one popup "&Object" holding the
// item's verbs.
class CVerbsPlaceholder : public CTKPControlOleItems {
public:
    // Stands in for the platform's verbs and notes which item was asked about, so a test can tell
    // "not asked" from "asked, but no verbs".
    void FillVerbMenu(COleClientItem* item, CMenu* menu) override
    {
        asked = item;
        // A negative count leaves the menu entirely empty; zero would still append a popup, one
        // without entries.
        if (verbCount < 0)
            return;
        // Once appended as a popup, this menu belongs to the one it sits in and is destroyed with
        // it, so it is not freed here.
        HMENU verbs = ::CreatePopupMenu();
        for (int i = 0; i < verbCount; ++i)
            ::AppendMenuW(verbs, MF_STRING, TKPID_OLEVERBS + i, i == 0 ? L"&Edit" : L"&Open");
        ::AppendMenuW(menu->m_hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(verbs), L"Document &Object");
        if (extraItem)
            ::AppendMenuW(menu->m_hMenu, MF_STRING, 4501, L"Extra");
    }
    COleClientItem* asked = nullptr;
    int verbCount = 2;
    bool extraItem = false;
};

}  // namespace

TEST(OleItemsList, TheActiveItemsVerbsBecomeAPopupAfterThePlaceholder)
{
    CBarsHost host;
    COleDocument document;
    CPlainView view;
    view.m_pDocument = &document;
    host.frame.SetActiveView(&view, FALSE);
    auto* menu = new CTKPPopupBar;
    menu->m_pCommandBars = host.bars;
    auto* placeholder = new CVerbsPlaceholder;
    menu->GetControls()->AddControl(placeholder, TKPID_OLEVERBS, L"", -1, FALSE);
    menu->GetControls()->Add(TKPCONTROL_BUTTON, 4500)->SetCaption(L"After");

    // No item: nothing is asked, nothing inserted, the placeholder hides.
    placeholder->OnCalcDynamicSize(0);
    EXPECT_EQ(placeholder->asked, nullptr);
    EXPECT_EQ(menu->GetControls()->GetCount(), 2);
    EXPECT_TRUE(placeholder->GetHideFlags() & TKPHIDE_GENERIC);

    auto* item = new CTestOleItem(&document, &view, COleClientItem::activeUIState);
    for (int pass = 0; pass < 2; ++pass) {
        placeholder->OnCalcDynamicSize(0);
        EXPECT_EQ(placeholder->asked, item);
        CTKPControls* controls = menu->GetControls();
        ASSERT_EQ(controls->GetCount(), 3) << pass;  // rebuilt, not added twice
        CTKPControl* popup = controls->GetAt(1);
        EXPECT_EQ(popup->GetType(), TKPCONTROL_POPUP);
        EXPECT_EQ(popup->Parameter, CString(L"OLEMENUPOPUP"));
        EXPECT_EQ(popup->GetID(), 0);
        EXPECT_TRUE(popup->m_bTemporary);
        EXPECT_EQ(popup->GetCaption(), CString(L"Document &Object"));
        CTKPCommandBar* verbs = popup->GetCommandBar();
        ASSERT_NE(verbs, nullptr);
        ASSERT_EQ(verbs->GetControls()->GetCount(), 2);
        // The verbs keep the ids they had in the platform's menu, TKPID_OLEVERBS plus their
        // position.
        EXPECT_EQ(verbs->GetControls()->GetAt(0)->GetID(), TKPID_OLEVERBS);
        EXPECT_EQ(verbs->GetControls()->GetAt(1)->GetCaption(), CString(L"&Open"));
        EXPECT_EQ(controls->GetAt(2)->GetCaption(), CString(L"After"));
    }

    // A menu of more than one item, or none, gives no popup; the old one goes.
    placeholder->extraItem = true;
    // The menu now has two top entries, the object popup and "Extra", so there is no single popup
    // to take over.
    placeholder->OnCalcDynamicSize(0);
    EXPECT_EQ(menu->GetControls()->GetCount(), 2);
    placeholder->extraItem = false;
    placeholder->verbCount = -1;
    placeholder->OnCalcDynamicSize(0);
    EXPECT_EQ(menu->GetControls()->GetCount(), 2);
    placeholder->verbCount = 2;

    // Active without its user interface, or only loaded: no verbs.
    for (COleClientItem::ItemState state : {COleClientItem::activeState, COleClientItem::loadedState}) {
        // The old item leaves the document before it is deleted, so the document holds no dead
        // pointer and the new item is the only one it can find.
        document.RemoveItem(item);
        delete item;
        item = new CTestOleItem(&document, &view, state);
        // Still points at an earlier item; without the reset the check below could not show that
        // no verbs were asked for.
        placeholder->asked = nullptr;
        placeholder->OnCalcDynamicSize(0);
        EXPECT_EQ(placeholder->asked, nullptr) << state;
        EXPECT_EQ(menu->GetControls()->GetCount(), 2) << state;
    }

    // While customizing the placeholder shows as itself, the list removed.
    document.RemoveItem(item);
    delete item;
    item = new CTestOleItem(&document, &view, COleClientItem::activeUIState);
    placeholder->OnCalcDynamicSize(0);
    // The popup has to be there first, or the count of 2 after switching to customizing would
    // prove nothing.
    ASSERT_EQ(menu->GetControls()->GetCount(), 3);
    host.bars->customizeMode = TRUE;
    placeholder->OnCalcDynamicSize(0);
    EXPECT_EQ(menu->GetControls()->GetCount(), 2);
    EXPECT_EQ(placeholder->GetHideFlags(), 0u);
    host.bars->customizeMode = FALSE;

    // The frame belongs to host, which was declared first and so outlives the view. Both links
    // made by hand are cut before the view goes.
    host.frame.SetActiveView(nullptr, FALSE);
    view.m_pDocument = nullptr;
    menu->InternalRelease();
}
