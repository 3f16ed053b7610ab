// Controls made from Windows menus: popups with their popup bars, groups
// from separators, states, default items, the item that makes no control,
// popups filled from a menu resource, and the site's say through the
// control-create and popup-bar requests.
#include "BarTestKit.h"
#include "BarsTestApp.h"
#include "TestWindows.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlLists.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ToolBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A menu destroyed with the test.
struct Menu {
    // Creates an empty popup menu. Items appended to it live as long as this object, so a test can
    // load the same handle more than once.
    Menu() : handle(::CreatePopupMenu()) {}
    ~Menu() { ::DestroyMenu(handle); }
    HMENU handle;
};

// A site that answers the control-create and popup-bar requests.
class CSiteFrame : public CTestFrame {
public:
    // Returns 1 when the site has changed the record or request and 0 when it leaves it alone.
    // Messages other than the three handled here go on to CTestFrame.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TKPM_BEFORECREATECONTROL) {
            auto* record = reinterpret_cast<TKPCONTROLCREATE*>(lParam);
            // Noted before the branches below rewrite the record, so the list holds the ids as the
            // menu gave them: item 501 is listed as 501 although its control ends up as 502.
            before.push_back(record->commandId);
            if (record->commandId == 501) {  // the site's own control
                record->control = new CTKPControlButton;
                record->commandId = 502;
                record->caption = L"Mine";
                return 1;
            }
            if (record->commandId == 503) {  // a type nothing is made for
                record->type = 42;
                return 1;
            }
            // The item for 129 is plain text without a submenu. Changing only the type leaves the
            // id in place, and that id then names the menu resource the popup is filled from.
            if (record->commandId == 129) {  // a popup where the item has none
                record->type = TKPCONTROL_BUTTONPOPUP;
                return 1;
            }
            // Only the style changes here. No control is supplied, so the loader still makes one,
            // with id 504.
            if (record->commandId == 504) {  // another style
                record->style = TKPSTYLE_CAPTION;
                return 1;
            }
            return 0;
        }
        if (message == TKPM_AFTERCREATECONTROL) {
            // These pointers are not owned and serve only for comparison. They may be used while
            // the bar that holds the controls is alive.
            after.push_back(reinterpret_cast<TKPCONTROLCREATE*>(lParam)->control);
            return 0;
        }
        if (message == TKPM_NEWBAR) {
            auto* request = reinterpret_cast<TKPNEWBARREQUEST*>(lParam);
            // Copies the request before the branch below changes it, so a test sees what arrived
            // and not what was answered. The caption goes into a CString, which keeps the text
            // after the message has returned; a null caption is stored as an empty one.
            requests.push_back({request->pCommandBar, request->bControlPopup, request->bExpandButton,
                                request->bToolBar, request->bTearOff,
                                request->lpszCaption ? request->lpszCaption : L"", request->nID});
            // Matches the text without its ampersand: the menu item is "&Tools", the request says
            // "Tools". The null test comes before the conversion because a request may have no
            // caption.
            if (request->bControlPopup && request->lpszCaption && CString(request->lpszCaption) == L"Tools") {
                // The site keeps this pointer only so that a test can recognize the bar later;
                // nothing in this class releases it.
                given = new CTKPPopupBar;
                request->pCommandBar = given;
                request->lpszCaption = L"My Tools";
                return 1;
            }
            return 0;
        }
        return CTestFrame::WindowProc(message, wParam, lParam);
    }
    // What a popup-bar request carried when it arrived.
    struct Request {
        CTKPCommandBar* bar;
        BOOL controlPopup, expandButton, toolBar, tearOff;
        CString caption;
        UINT id;
    };
    std::vector<int> before;
    std::vector<CTKPControl*> after;
    std::vector<Request> requests;
    CTKPCommandBar* given = nullptr;
};

// A toolbar in a collection whose site is a CSiteFrame.
struct SiteHost {
    // The collection gets its site before any menu is loaded, and the bar is tied to the
    // collection by setting the member directly. Through this link the create and popup-bar
    // requests of the bar reach CSiteFrame.
    SiteHost()
    {
        bars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
        bars->SetSite(&site);
        bar = new CTKPToolBar;
        bar->m_pCommandBars = bars;
    }
    // The bar goes first, while the collection it points to and the site's window still exist. The
    // collection is released last.
    ~SiteHost()
    {
        bar->InternalRelease();
        site.DestroyWindow();
        bars->InternalRelease();
    }
    CTKPControls* Controls() const { return bar->GetControls(); }
    CSiteFrame site;
    CTKPCommandBars* bars;
    CTKPToolBar* bar;
};

}  // namespace

TEST(MenuConversion, MenuResourceBecomesPopupsWithTheirItems)
{
    OwnedBar owner;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(owner.bar->LoadMenu(menu));
    ::DestroyMenu(menu);
    // The Windows menu is already destroyed at this point, so the checks below also show that the
    // controls and popup bars keep their own copies of texts and ids.
    CTKPControls* controls = owner.Controls();
    ASSERT_EQ(controls->GetCount(), 2);
    CTKPControl* file = controls->GetAt(0);
    EXPECT_EQ(file->GetType(), TKPCONTROL_POPUP);
    EXPECT_EQ(file->GetID(), 0);
    EXPECT_EQ(file->GetCaption(), CString(L"&File"));
    EXPECT_EQ(file->GetParent(), owner.bar);
    CTKPCommandBar* popup = file->GetCommandBar();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CTKPPopupBar)));
    EXPECT_EQ(popup->GetType(), TKPBARTYPE_POPUP);
    // The popup bar's title drops the ampersand that the control's caption keeps: "&File" becomes
    // "File".
    EXPECT_EQ(popup->Title, CString(L"File"));
    ASSERT_EQ(popup->GetControls()->GetCount(), 2);
    CTKPControl* item = popup->GetControls()->GetAt(0);
    EXPECT_EQ(item->GetID(), 57600);
    EXPECT_EQ(item->GetType(), TKPCONTROL_BUTTON);
    EXPECT_TRUE(item->IsKindOf(RUNTIME_CLASS(CTKPControlButton)));
    EXPECT_EQ(item->GetCaption(), CString(L"&New"));
    EXPECT_EQ(item->GetShortcutText(), CString(L"Ctrl+N"));
    // The last argument decides whether popups are searched too. &About sits in the second menu's
    // popup bar, not on the bar itself, so it is found with TRUE and missed with FALSE.
    EXPECT_EQ(controls->FindControl(0, 57664, FALSE, TRUE)->GetCaption(), CString(L"&About"));
    EXPECT_EQ(controls->FindControl(0, 57664, FALSE, FALSE), nullptr);

    // Loading again replaces; without clearing, appends.
    HMENU again = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(129));
    // Menu 129 has one popup. Appending it to the two from menu 128 gives 3 controls; the clearing
    // load after it leaves 1.
    ASSERT_TRUE(owner.bar->LoadMenu(again, FALSE));
    EXPECT_EQ(controls->GetCount(), 3);
    ASSERT_TRUE(owner.bar->LoadMenu(again, TRUE));
    EXPECT_EQ(controls->GetCount(), 1);
    ::DestroyMenu(again);
    // A null menu makes the load fail, and the control already on the bar stays.
    EXPECT_FALSE(owner.bar->LoadMenu(nullptr));
    EXPECT_EQ(controls->GetCount(), 1);
}

TEST(MenuConversion, SeparatorsStatesDefaultAndSkippedItems)
{
    Menu menu;
    ::AppendMenuW(menu.handle, MF_STRING, 10, L"&Open");
    ::AppendMenuW(menu.handle, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu.handle, MF_STRING, 0xFF00, L"Placeholder");
    ::AppendMenuW(menu.handle, MF_STRING | MF_CHECKED, 11, L"&Ruler");
    ::AppendMenuW(menu.handle, MF_STRING | MF_GRAYED, 12, L"&Paste");
    ::AppendMenuW(menu.handle, MF_STRING | MF_DISABLED, 13, L"&Undo");
    ::AppendMenuW(menu.handle, MF_STRING, 0xFF00, L"Placeholder");
    ::AppendMenuW(menu.handle, MF_STRING, 14, L"&Close");
    // No submenu, but the id names menu resource 129: its first popup fills it.
    ::AppendMenuW(menu.handle, MF_STRING, 129, L"&Recent");
    ::SetMenuDefaultItem(menu.handle, 0, TRUE);
    Menu sub;
    ::AppendMenuW(sub.handle, MF_STRING, 20, L"&Inner");
    ::AppendMenuW(menu.handle, MF_POPUP, reinterpret_cast<UINT_PTR>(sub.handle), L"&More");

    OwnedBar owner;
    ASSERT_TRUE(owner.bar->LoadMenu(menu.handle));
    CTKPControls* controls = owner.Controls();
    struct Expect {
        int id;
        bool group, checked, enabled, isDefault;
    };
    // Ten items were appended. The separator and the two with id 0xFF00 make no control, which
    // leaves seven. The group start passes over the placeholder behind the separator and lands on
    // item 11. The submenu's control has id 0.
    const Expect expected[] = {
        {10, false, false, true, true}, {11, true, true, true, false},   {12, false, false, false, false},
        {13, false, false, false, false}, {14, false, false, true, false}, {129, false, false, true, false},
        {0, false, false, true, false},
    };
    ASSERT_EQ(controls->GetCount(), 7);
    for (int i = 0; i < 7; ++i) {
        CTKPControl* control = controls->GetAt(i);
        EXPECT_EQ(control->GetID(), expected[i].id) << i;
        EXPECT_EQ(control->GetBeginGroup() != FALSE, expected[i].group) << i;
        EXPECT_EQ(control->GetChecked() != FALSE, expected[i].checked) << i;
        // Grayed item 12 and disabled item 13 both come out as not enabled; the controls show no
        // difference between the two menu flags.
        EXPECT_EQ(control->GetEnabled() != FALSE, expected[i].enabled) << i;
        EXPECT_EQ(control->DefaultItem != FALSE, expected[i].isDefault) << i;
        // The index counts controls made, not menu positions: &Close is at position 7 in the menu
        // but has index 4 on the bar.
        EXPECT_EQ(control->m_nIndex, i);
    }
    // The plain item stays a button; the popup control gets a filled bar.
    EXPECT_EQ(controls->GetAt(5)->GetType(), TKPCONTROL_BUTTON);
    CTKPCommandBar* more = controls->GetAt(6)->GetCommandBar();
    ASSERT_NE(more, nullptr);
    ASSERT_EQ(more->GetControls()->GetCount(), 1);
    EXPECT_EQ(more->GetControls()->GetAt(0)->GetID(), 20);
}

// The recent-file list comes from a menu by its first file command; the
// list's own id makes it only when the control is added by id.
TEST(MenuConversion, TheRecentFileListGoesByTheFirstFileCommandInMenus)
{
    Menu menu;
    ::AppendMenuW(menu.handle, MF_STRING, TKPID_RECENTFILELIST, L"Recent");
    ::AppendMenuW(menu.handle, MF_STRING, TKPID_FILE_MRU_FIRST, L"Recent File");
    OwnedBar owner;
    ASSERT_TRUE(owner.bar->LoadMenu(menu.handle));
    CTKPControls* controls = owner.Controls();
    ASSERT_EQ(controls->GetCount(), 2);
    // A null cast means the item became an ordinary control that merely carries the list's id.
    EXPECT_EQ(dynamic_cast<CTKPControlRecentFileList*>(controls->GetAt(0)), nullptr);
    EXPECT_EQ(controls->GetAt(0)->GetID(), TKPID_RECENTFILELIST);
    EXPECT_NE(dynamic_cast<CTKPControlRecentFileList*>(controls->GetAt(1)), nullptr);

    // The id outweighs the requested type here: a button is asked for, and a recent-file list
    // comes back.
    CTKPControl* added = controls->Add(TKPCONTROL_BUTTON, TKPID_RECENTFILELIST);
    EXPECT_NE(dynamic_cast<CTKPControlRecentFileList*>(added), nullptr);
}

TEST(MenuConversion, PopupTypeWithoutSubmenuLoadsTheMenuResource)
{
    SiteHost owner;
    CSiteFrame& site = owner.site;
    Menu menu;
    ::AppendMenuW(menu.handle, MF_STRING, 129, L"&Recent");
    ASSERT_TRUE(owner.bar->LoadMenu(menu.handle));
    CTKPControls* controls = owner.Controls();
    ASSERT_EQ(controls->GetCount(), 1);
    CTKPControl* popup = controls->GetAt(0);
    // The type comes from the site's answer for 129. Without such an answer the same item stays a
    // button, as the separator test shows.
    EXPECT_EQ(popup->GetType(), TKPCONTROL_BUTTONPOPUP);
    EXPECT_EQ(popup->GetID(), 129);
    ASSERT_NE(popup->GetCommandBar(), nullptr);
    ASSERT_EQ(popup->GetCommandBar()->GetControls()->GetCount(), 1);
    EXPECT_EQ(popup->GetCommandBar()->GetControls()->GetAt(0)->GetID(), 57665);
    // The popup's own item is announced too, before the popup itself.
    EXPECT_EQ(site.before, (std::vector<int>{129, 57665}));
    // The order is reversed compared with the announcements: the popup is filled before it is
    // reported, so its inner item comes first and the popup last.
    ASSERT_EQ(site.after.size(), 2u);
    EXPECT_EQ(site.after[1], popup);
}

TEST(MenuConversion, TheSiteMakesChangesOrSkipsControls)
{
    SiteHost owner;
    CSiteFrame& site = owner.site;
    Menu menu;
    ::AppendMenuW(menu.handle, MF_STRING, 500, L"&Plain");
    ::AppendMenuW(menu.handle, MF_STRING, 501, L"&Given");
    ::AppendMenuW(menu.handle, MF_STRING, 503, L"&Skipped");
    ::AppendMenuW(menu.handle, MF_STRING, 504, L"&Styled");
    Menu tools;
    ::AppendMenuW(tools.handle, MF_STRING, 600, L"&Options");
    ::AppendMenuW(menu.handle, MF_POPUP, reinterpret_cast<UINT_PTR>(tools.handle), L"&Tools");

    ASSERT_TRUE(owner.bar->LoadMenu(menu.handle));
    CTKPControls* controls = owner.Controls();
    // Five items were appended, and 503 was given a type that makes no control, so four remain.
    // The later controls move up: 504 is at index 2 and the Tools popup at index 3.
    ASSERT_EQ(controls->GetCount(), 4);
    EXPECT_EQ(controls->GetAt(0)->GetID(), 500);
    EXPECT_EQ(controls->GetAt(1)->GetID(), 502);
    EXPECT_EQ(controls->GetAt(1)->GetCaption(), CString(L"Mine"));
    EXPECT_EQ(controls->GetAt(2)->GetID(), 504);
    EXPECT_EQ(controls->GetAt(2)->Style, TKPSTYLE_CAPTION);
    CTKPControl* popup = controls->GetAt(3);
    ASSERT_NE(site.given, nullptr);
    EXPECT_EQ(popup->GetCommandBar(), site.given);
    EXPECT_EQ(site.given->Title, CString(L"My Tools"));
    // A bar supplied by the site is filled from the submenu just like one the loader makes itself.
    ASSERT_EQ(site.given->GetControls()->GetCount(), 1);
    // Every item was announced; only made controls were reported, the
    // popup's own item among them.
    EXPECT_EQ(site.before, (std::vector<int>{500, 501, 503, 504, 0, 600}));
    // The five reports are for 500, 502, 504, 600 and the popup. Item 503 was announced but never
    // made, so it is missing, and the popup's own item precedes it at index 3.
    ASSERT_EQ(site.after.size(), 5u);
    EXPECT_EQ(site.after[3], site.given->GetControls()->GetAt(0));
    EXPECT_EQ(site.after[4], popup);
}

// A toolbar that hands out its expand button.
class COptionsToolBar : public CTKPToolBar {
public:
    using CTKPToolBar::GetExpandButton;
};

// The popup-bar request tells the site who asks by flags of value 1: a menu
// item's popup control, and a toolbar's expand button (both flags).
TEST(MenuConversion, PopupBarRequestsFlagWhoAsks)
{
    SiteHost owner;
    CSiteFrame& site = owner.site;
    Menu menu;
    Menu edit;
    ::AppendMenuW(edit.handle, MF_STRING, 700, L"&Undo");
    ::AppendMenuW(menu.handle, MF_POPUP, reinterpret_cast<UINT_PTR>(edit.handle), L"&Edit");
    ASSERT_TRUE(owner.bar->LoadMenu(menu.handle));
    ASSERT_EQ(site.requests.size(), 1u);
    const CSiteFrame::Request& popup = site.requests[0];
    // The bar is still null when the request arrives; a site that wants its own bar puts it there.
    EXPECT_EQ(popup.bar, nullptr);
    // The flags are compared with exactly 1, not just with nonzero, so another true value would
    // fail the test.
    EXPECT_EQ(popup.controlPopup, 1);
    EXPECT_EQ(popup.expandButton, 0);
    EXPECT_EQ(popup.toolBar, 0);
    EXPECT_EQ(popup.tearOff, 0);
    EXPECT_EQ(popup.caption, CString(L"Edit"));
    EXPECT_EQ(popup.id, 0u);

    // Empties the list so that the expand button's request is counted alone. The reference popup
    // points into this list and must not be used after this line.
    site.requests.clear();
    auto* toolBar = new COptionsToolBar;
    toolBar->m_pCommandBars = owner.bars;
    CTKPControl* expand = toolBar->GetExpandButton();
    // Opening and closing together cause a single request, as the count below shows.
    expand->OnSetPopup(TRUE);
    expand->OnSetPopup(FALSE);
    // The toolbar can go before the checks because the recorded request holds plain values and its
    // own copy of the caption.
    toolBar->InternalRelease();
    ASSERT_EQ(site.requests.size(), 1u);
    const CSiteFrame::Request& options = site.requests[0];
    EXPECT_EQ(options.bar, nullptr);
    EXPECT_EQ(options.controlPopup, 1);
    EXPECT_EQ(options.expandButton, 1);
    // The toolbar flag stays 0 even though a toolbar's button is asking; the expand flag and the
    // id tell the site where the request comes from.
    EXPECT_EQ(options.toolBar, 0);
    EXPECT_EQ(options.tearOff, 0);
    EXPECT_EQ(options.id, static_cast<UINT>(TKP_ID_EXPAND_TOOLBAR));
}
