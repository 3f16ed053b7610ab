// The customization sheet's menu page driven by messages: the application
// menus of the frame and of the document templates shown on the menu bar
// and reset to their resources, the context-menu preview with its place and
// its reset, and the animation and shadow choices that reach the popups.
// Also the catalogue of a sheet set up from the templates' menus.
#include "RecordingFrame.h"
#include "customize_sheet_res.h"

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuPage.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the menu page by sending it the notifications a user would cause, then reads the result
// back from the menu bar, the templates' shared menus and the messages the frame recorded. The
// fixture sets up an application with its templates, a frame with a native menu and a bar that
// takes that menu over; ShowPage opens the sheet on top of these. Questions go to a stub that
// answers with g_menuPageAnswer, so a test sets the answer before it clicks a reset. Closing the
// sheet brings back the opening menu and applies the popup settings, so CloseSheet comes before
// those checks. The MDI test at the end builds its own frame, because it needs an open document.
BOOL g_menuPageAnswer = FALSE;
// Question texts in the order asked. SetUp clears the list, so sizes and indexes count from the
// start of a test.
std::vector<std::wstring> g_asked;
// Takes the place of the yes/no box through s_pfnAskYesNo. The text is noted before the answer is
// given, so a question answered with No counts as well.
BOOL Answer(CWnd*, LPCTSTR text)
{
    g_asked.emplace_back(text);
    return g_menuPageAnswer;
}

// Owns the surroundings of the page. The bar is deleted by hand, the frame is only destroyed
// through its window, and the templates belong to the application's document manager. Animation
// type, shadows and the question hook are process-wide, so SetUp saves them and TearDown puts them
// back.
class MenuPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        animation = CDARAPopupMenu::GetAnimationType();
        shadows = CDARAMenuBar::IsMenuShadows();
        previousConfirm = CDARAToolbarCustomize::s_pfnAskYesNo;
        CDARAToolbarCustomize::s_pfnAskYesNo = Answer;
        g_asked.clear();
        // A CWinApp registers itself as the current application when constructed, so it has to
        // exist before the templates and windows and is released after them.
        app = std::make_unique<CWinApp>(L"menu page");
        app->m_pDocManager = new CDocManager;
        // Two templates of one menu resource: the page lists it once.
        for (int i = 0; i < 2; ++i) {
            auto* mail = new CMultiDocTemplate(IDR_SHEET_MAIL, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd),
                                               RUNTIME_CLASS(CView));
            // Adding a template makes it load its resources, which gives each of the two its own
            // m_hMenuShared although the resource is the same. The document manager owns the
            // template from here on.
            app->m_pDocManager->AddDocTemplate(mail);
            templates.push_back(mail);
        }
        ASSERT_NE(nullptr, templates[0]->m_hMenuShared);

        frame = new RecordingFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"menus", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440)));
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        defaultMenu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_SHEET_MAIN));
        // The menu goes onto the frame before the bar is created. The bar adopts this very handle
        // without a CreateFromMenu call, which the last check of SetUp confirms.
        ASSERT_TRUE(::SetMenu(frame->GetSafeHwnd(), defaultMenu));
        bar = new CDARAMenuBar;
        ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        // This is the resource a reset of the default menu loads from; an id of 0 means there is
        // none to load.
        bar->SetDefaultMenuResId(IDR_SHEET_MAIN);
        bar->MoveWindow(0, 0, 500, 24);
        ASSERT_EQ(defaultMenu, bar->GetHMenu());
    }
    void TearDown() override
    {
        // A sheet that got its window is freed when that window is destroyed, so only one whose
        // Create failed is deleted directly. Deleting in both cases would free it twice.
        if (sheet && sheet->GetSafeHwnd())
            sheet->DestroyWindow();
        else
            delete sheet;
        sheet = nullptr;
        // The manager goes after the sheet, since the page lists the manager's menus while it is
        // open.
        context.reset();
        // Read before the bar is deleted. After a reset this is a newer handle than defaultMenu,
        // so the bar has to be asked.
        HMENU shown = bar->GetDefaultMenu();
        bar->DestroyWindow();
        delete bar;
        frame->DestroyWindow();
        // The store outlives the test; menu states kept in it would otherwise be carried into the
        // next one.
        DARAGetMenuStateStore().DiscardAll();
        // Destroying a window also destroys the menu attached to it, so the handle may already be
        // gone with the frame. IsMenu keeps it from being destroyed a second time.
        if (shown && ::IsMenu(shown))
            ::DestroyMenu(shown);
        // Deletes the document manager too, and with it the templates and their shared menus. It
        // comes after the bar and the frame, which may still show one of those menus.
        app.reset();
        CDARAToolbarCustomize::s_pfnAskYesNo = previousConfirm;
        CDARAPopupMenu::SetAnimationType(animation);
        CDARAMenuBar::EnableMenuShadows(shadows);
        CDARAToolBar::s_bCustomizing = FALSE;
    }
    // Opens a new sheet and returns its menu page, or null when the sheet or the page has no
    // window. The result is stored in the sheet field, so an earlier sheet has to be closed before
    // this is called again.
    CDARAMenuPage* ShowPage(UINT flags = CDARAToolbarCustomize::kMenuShadows | CDARAToolbarCustomize::kMenuAnimations)
    {
        sheet = new CDARAToolbarCustomize(frame, TRUE, flags);
        if (!sheet->Create())
            return nullptr;
        CDARAMenuPage* page = sheet->GetMenuPage();
        // The page is made active before it is handed out, because its controls can be reached
        // only once its window exists.
        sheet->SetActivePage(page);
        return page && page->GetSafeHwnd() ? page : nullptr;
    }
    // Destroying the window frees the sheet, so the pointer is cleared at once; TearDown would
    // otherwise use a dead object. Pages obtained from ShowPage are invalid afterwards too.
    void CloseSheet()
    {
        sheet->DestroyWindow();
        sheet = nullptr;
    }
    static CComboBox* Combo(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id)); }
    // Returns the texts in list order, so comparisons check the order of the entries as well as
    // their presence.
    static std::vector<std::wstring> Items(CComboBox* combo)
    {
        std::vector<std::wstring> items;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            items.emplace_back(static_cast<LPCWSTR>(text));
        }
        return items;
    }
    // Setting the selection from code sends no CBN_SELCHANGE to the parent, so the notification is
    // sent by hand. SendMessage returns after the page has handled it, and the caller can check
    // the effect right away.
    static void Choose(CWnd* page, int id, int index)
    {
        CComboBox* combo = Combo(page, id);
        combo->SetCurSel(index);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    }
    // Sends the click notification straight to the page. The button window takes no part, so
    // whether it is enabled has to be checked separately.
    static void Click(CWnd* page, int id) { page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static CString Text(CWnd* page, int id)
    {
        CString text;
        page->GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    // Command ids from left to right or top to bottom; works for the bar inside a popup as well,
    // since that is a toolbar too.
    std::vector<UINT> BarCommands(CDARAToolBar& toolbar) const
    {
        std::vector<UINT> ids;
        for (int i = 0; i < toolbar.GetCount(); ++i)
            ids.push_back(toolbar.GetButton(i)->m_nID);
        return ids;
    }

    std::unique_ptr<CWinApp> app;
    // Not owned: the document manager deletes them. Index 0 is the template the page lists, index
    // 1 its duplicate.
    std::vector<CMultiDocTemplate*> templates;
    RecordingFrame* frame = nullptr;
    CDARAMenuBar* bar = nullptr;
    // The handle loaded in SetUp, kept for comparison. Once the default menu has been reset the
    // bar holds another one, so TearDown does not destroy the menu through this field.
    HMENU defaultMenu = nullptr;
    CDARAToolbarCustomize* sheet = nullptr;
    // Set only by tests that need context menus. The page shows its context-menu group depending
    // on whether a manager exists when it opens.
    std::unique_ptr<CDARAContextMenuManager> context;
    int animation = 0;
    BOOL shadows = TRUE;
    BOOL (*previousConfirm)(CWnd*, LPCTSTR) = nullptr;
};

TEST_F(MenuPageTest, SheetSetUpFromMenusCataloguesTheTemplatesCommands)
{
    // Create is not called: the constructor alone fills the catalogue from the menus, so no window
    // or page is needed here.
    CDARAToolbarCustomize fromMenus(frame, TRUE, 0);
    ASSERT_NE(nullptr, fromMenus.GetCommandName(ID_SHEET_REPLY_ALL)) << "a document template's command";
    EXPECT_STREQ(L"Reply to all", fromMenus.GetCommandName(ID_SHEET_REPLY_ALL));
    EXPECT_STREQ(L"Forward", fromMenus.GetCommandName(ID_SHEET_FORWARD));
    EXPECT_STREQ(L"Open", fromMenus.GetCommandName(ID_SHEET_OPEN)) << "and the frame's";
    const CObList* message = fromMenus.GetCategory(L"Message");
    ASSERT_NE(nullptr, message);
    // Two templates carry this menu, yet the count stays at two, so the second template must not
    // add its commands again.
    EXPECT_EQ(2, message->GetCount());
}

TEST_F(MenuPageTest, ChosenMenuIsEditedOnTheBarAndTheOpeningMenuComesBack)
{
    CDARAMenuPage* page = ShowPage();
    ASSERT_NE(nullptr, page) << "a frame with a menu bar brings the page";
    EXPECT_EQ(bar, page->GetMenuBar());
    CComboBox* menus = Combo(page, CDARAMenuPage::kMenuSelector);
    // The two templates share one entry, and the default menu stands last. Later selections rely
    // on this: 0 is the mail menu, 1 the default menu.
    EXPECT_EQ((std::vector<std::wstring>{L"Mail message", L"Default menu"}), Items(menus));
    EXPECT_EQ(1, menus->GetCurSel()) << "the bar showed the default menu";
    EXPECT_EQ(CString(L"The menu shown when no document is open."), Text(page, CDARAMenuPage::kMenuDescription));

    Choose(page, CDARAMenuPage::kMenuSelector, 0);
    const HMENU mail = templates[0]->m_hMenuShared;
    // The bar shows the template's own shared handle, not a copy, so the handles can be compared
    // directly.
    EXPECT_EQ(mail, bar->GetHMenu());
    EXPECT_EQ(mail, page->GetSelectedMenu());
    ASSERT_EQ(2, bar->GetCount());
    EXPECT_EQ(CString(L"&Message"), bar->GetButton(1)->m_strText);
    EXPECT_EQ(CString(L"GroupWise mail message"), Text(page, CDARAMenuPage::kMenuDescription));
    EXPECT_NE(0, page->GetDlgItem(CDARAMenuPage::kMenuIcon)->SendMessage(STM_GETICON));

    // The menu bar picks a menu for the page after its own reset.
    EXPECT_TRUE(page->SelectTemplate(nullptr));
    EXPECT_EQ(defaultMenu, bar->GetHMenu());
    EXPECT_EQ(1, menus->GetCurSel());
    // Never added to the document manager, so the page cannot have an entry for it. A refused
    // template must also leave the bar's menu alone.
    CMultiDocTemplate unknown(0x7A99, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView));
    EXPECT_FALSE(page->SelectTemplate(&unknown)) << "a template the page does not list";
    EXPECT_EQ(defaultMenu, bar->GetHMenu());
    // Its menu resource is in the list, but the entry belongs to templates[0]. The lookup goes by
    // template and not by resource, so the duplicate is refused.
    EXPECT_FALSE(page->SelectTemplate(templates[1])) << "listed once, under the first template";
    EXPECT_TRUE(page->SelectTemplate(templates[0]));
    EXPECT_EQ(mail, bar->GetHMenu());

    // The user takes the Message menu off the bar; closing the sheet shows
    // the default menu again, and the mail menu keeps the change.
    ASSERT_TRUE(bar->RemoveButton(1));
    CloseSheet();
    EXPECT_EQ(defaultMenu, bar->GetHMenu());
    // The default menu has one item of its own. The count of 1 is therefore not the result of the
    // removal, which was made on the mail menu.
    EXPECT_EQ(1, bar->GetCount());
    // Showing the same handle again brings the edit back: the mail menu had two buttons, one was
    // removed, and one is left.
    bar->CreateFromMenu(mail);
    EXPECT_EQ(1, bar->GetCount()) << "the edited mail menu";
}

TEST_F(MenuPageTest, ResetAsksThenReloadsTheTemplatesMenu)
{
    CDARAMenuPage* page = ShowPage();
    ASSERT_NE(nullptr, page);
    Choose(page, CDARAMenuPage::kMenuSelector, 0);
    const HMENU before = templates[0]->m_hMenuShared;
    // An edit made first, so that a reset can be told from no reset by the count: 1 stays after
    // No, 2 comes back after Yes.
    ASSERT_TRUE(bar->RemoveButton(0));

    g_menuPageAnswer = FALSE;
    Click(page, CDARAMenuPage::kResetFrameMenu);
    ASSERT_EQ(1u, g_asked.size());
    // The question names the selected menu in quotes, so the user can see which one would lose its
    // changes.
    EXPECT_NE(std::wstring::npos, g_asked[0].find(L"'Mail message'")) << g_asked[0];
    EXPECT_EQ(before, templates[0]->m_hMenuShared) << "No changes nothing";
    EXPECT_EQ(1, bar->GetCount());
    EXPECT_TRUE(frame->m_resetMenus.empty());

    g_menuPageAnswer = TRUE;
    Click(page, CDARAMenuPage::kResetFrameMenu);
    // Read from the template again, because a confirmed reset replaces the handle and destroys the
    // one held in before.
    const HMENU fresh = templates[0]->m_hMenuShared;
    ASSERT_NE(nullptr, fresh);
    EXPECT_NE(before, fresh);
    EXPECT_FALSE(::IsMenu(before)) << "the old menu is destroyed";
    EXPECT_EQ(fresh, bar->GetHMenu());
    EXPECT_EQ(2, bar->GetCount()) << "the resource's menus again";
    // The frame is told once, with the resource id of the menu that was reset. The refused attempt
    // added nothing.
    EXPECT_EQ((std::vector<WPARAM>{IDR_SHEET_MAIL}), frame->m_resetMenus);
    EXPECT_EQ(fresh, page->GetSelectedMenu());

    // The default menu resets from the bar's resource and becomes the frame's.
    Choose(page, CDARAMenuPage::kMenuSelector, 1);
    // The default menu's single item is removed, so the count goes from 1 to 0 and the reset has
    // to bring it back to 1.
    ASSERT_TRUE(bar->RemoveButton(0));
    EXPECT_EQ(0, bar->GetCount());
    Click(page, CDARAMenuPage::kResetFrameMenu);
    EXPECT_EQ(1, bar->GetCount());
    EXPECT_NE(defaultMenu, bar->GetDefaultMenu());
    EXPECT_EQ(bar->GetDefaultMenu(), frame->m_hMenuDefault);
    // The default menu was also the one shown when the sheet opened. The page has to exchange that
    // handle as well, or closing would put a replaced menu on the bar.
    EXPECT_EQ(bar->GetDefaultMenu(), page->GetMenuAtOpening()) << "the menu shown at closing";
    EXPECT_EQ((std::vector<WPARAM>{IDR_SHEET_MAIL, IDR_SHEET_MAIN}), frame->m_resetMenus);

    // A default menu with no resource to come back from: the user is asked,
    // then the menu stays as it is.
    bar->SetDefaultMenuResId(0);
    const HMENU kept = bar->GetDefaultMenu();
    const size_t asked = g_asked.size();
    Click(page, CDARAMenuPage::kResetFrameMenu);
    EXPECT_EQ(asked + 1, g_asked.size());
    EXPECT_EQ(kept, bar->GetDefaultMenu());
    EXPECT_TRUE(::IsMenu(kept));
    // Still the two earlier messages: the frame hears only of resets that took place, even though
    // the question was asked a third time.
    EXPECT_EQ(2u, frame->m_resetMenus.size());
    CloseSheet();
    EXPECT_EQ(frame->m_hMenuDefault, bar->GetHMenu());
}

TEST_F(MenuPageTest, ContextMenuPreviewReopensWhereItWasAndResets)
{
    context = std::make_unique<CDARAContextMenuManager>();
    ASSERT_TRUE(context->AddMenu(L"Message", IDR_SHEET_CONTEXT));
    // Static, so the place outlasts a single preview. It is in screen coordinates, which is why it
    // can be compared with GetWindowRect below.
    CDARAMenuPage::s_ptMenuPreview = CPoint(120, 90);
    CDARAMenuPage* page = ShowPage();
    ASSERT_NE(nullptr, page);
    CComboBox* menus = Combo(page, CDARAMenuPage::kContextMenus);
    EXPECT_EQ((std::vector<std::wstring>{L"(none)", L"Message"}), Items(menus));
    EXPECT_TRUE(menus->IsWindowEnabled());
    // With "(none)" chosen there is nothing to reset, so the button stays disabled until a menu is
    // picked.
    EXPECT_FALSE(page->GetDlgItem(CDARAMenuPage::kResetContextMenu)->IsWindowEnabled());

    Choose(page, CDARAMenuPage::kContextMenus, 1);
    CDARAPopupMenu* preview = page->GetContextMenuPreview();
    ASSERT_NE(nullptr, preview);
    CRect rect;
    preview->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(120, 90), rect.TopLeft());
    EXPECT_TRUE(page->GetDlgItem(CDARAMenuPage::kResetContextMenu)->IsWindowEnabled());
    EXPECT_EQ((std::vector<UINT>{ID_SHEET_COPY, ID_SHEET_PASTE}), BarCommands(*preview->GetMenuBar()));

    // Moved and edited, then put away: it comes back there, as edited.
    preview->SetWindowPos(nullptr, 210, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Removing Copy leaves only Paste. That makes an edited preview distinguishable from one
    // rebuilt from the resource.
    ASSERT_TRUE(preview->GetMenuBar()->RemoveButton(0));
    // Choosing "(none)" closes the preview, and that is when its current position is written to
    // s_ptMenuPreview.
    Choose(page, CDARAMenuPage::kContextMenus, 0);
    EXPECT_EQ(nullptr, page->GetContextMenuPreview());
    EXPECT_EQ(CPoint(210, 160), CDARAMenuPage::s_ptMenuPreview);
    Choose(page, CDARAMenuPage::kContextMenus, 1);
    // Fetched anew after each change of selection or reset, since the earlier pointer may belong
    // to a popup that has been closed.
    preview = page->GetContextMenuPreview();
    ASSERT_NE(nullptr, preview);
    preview->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(210, 160), rect.TopLeft());
    EXPECT_EQ((std::vector<UINT>{ID_SHEET_PASTE}), BarCommands(*preview->GetMenuBar()));

    // Reset brings the registered menu's items back and tells the frame.
    g_menuPageAnswer = TRUE;
    Click(page, CDARAMenuPage::kResetContextMenu);
    ASSERT_EQ(1u, frame->m_resetContextMenus.size());
    // The frame gets the id under which the menu was registered with the manager, as it does for
    // the frame menus.
    EXPECT_EQ(static_cast<WPARAM>(IDR_SHEET_CONTEXT), frame->m_resetContextMenus[0].first);
    preview = page->GetContextMenuPreview();
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ((std::vector<UINT>{ID_SHEET_COPY, ID_SHEET_PASTE}), BarCommands(*preview->GetMenuBar()));

    // Closed by the user: the page forgets it and shows no context menu.
    preview->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, page->GetContextMenuPreview());
    EXPECT_EQ(0, menus->GetCurSel());
    EXPECT_FALSE(page->GetDlgItem(CDARAMenuPage::kResetContextMenu)->IsWindowEnabled());
    EXPECT_NE(nullptr, context->GetMenuByName(L"Message")) << "the menu stays the manager's";
}

TEST_F(MenuPageTest, ContextMenuGroupFollowsTheManager)
{
    {
        CDARAMenuPage* page = ShowPage();
        ASSERT_NE(nullptr, page);
        // No manager exists yet, so the whole group is hidden, not just disabled.
        for (int id : {CDARAMenuPage::kContextGroup, CDARAMenuPage::kContextMenus, CDARAMenuPage::kResetContextMenu})
            EXPECT_FALSE(page->GetDlgItem(id)->IsWindowVisible()) << id;
        // Needed before the second ShowPage, which overwrites the sheet pointer. The new sheet
        // then opens with a manager present.
        CloseSheet();
    }
    context = std::make_unique<CDARAContextMenuManager>();
    CDARAMenuPage* page = ShowPage();
    ASSERT_NE(nullptr, page);
    // IsWindowVisible also needs visible parents, so this check shows that the sheet is on screen
    // and that the controls above were hidden on their own account.
    EXPECT_TRUE(page->GetDlgItem(CDARAMenuPage::kContextMenus)->IsWindowVisible());
    EXPECT_FALSE(page->GetDlgItem(CDARAMenuPage::kContextMenus)->IsWindowEnabled()) << "only the placeholder";
}

TEST_F(MenuPageTest, AnimationAndShadowChoicesReachThePopups)
{
    // Pairs a list position with the animation type it stands for. The order matters: the last row
    // is what the page must show when it is opened again below.
    const struct {
        int item;
        BOOL shadows;
        int animation;
    } cases[] = {
        {2, FALSE, DARA_ANIMATION_SLIDE},
        {0, TRUE, DARA_ANIMATION_NONE},
        {4, FALSE, DARA_ANIMATION_SYSTEM},  // the last item follows the system
    };
    for (const auto& c : cases) {
        CDARAMenuPage* page = ShowPage();
        ASSERT_NE(nullptr, page);
        // Neither call notifies the page, so it has to read both controls when the sheet closes.
        // The settings are therefore checked only after CloseSheet.
        Combo(page, CDARAMenuPage::kMenuAnimations)->SetCurSel(c.item);
        ::CheckDlgButton(page->GetSafeHwnd(), CDARAMenuPage::kMenuShadows, c.shadows ? BST_CHECKED : BST_UNCHECKED);
        CloseSheet();
        EXPECT_EQ(c.animation, CDARAPopupMenu::GetAnimationType()) << c.item;
        EXPECT_EQ(c.shadows, CDARAMenuBar::IsMenuShadows()) << c.item;
    }
    // The page opens with the settings as they are.
    CDARAMenuPage* page = ShowPage();
    ASSERT_NE(nullptr, page);
    // The settings left by the last row, item 4 with shadows off, read back into the controls.
    EXPECT_EQ(4, Combo(page, CDARAMenuPage::kMenuAnimations)->GetCurSel());
    EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(page->GetSafeHwnd(), CDARAMenuPage::kMenuShadows));
    CloseSheet();
    // Sheets that do not offer the choices hide them.
    page = ShowPage(0);
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->GetDlgItem(CDARAMenuPage::kMenuShadows)->IsWindowVisible());
    EXPECT_FALSE(page->GetDlgItem(CDARAMenuPage::kMenuAnimations)->IsWindowVisible());
}


TEST_F(MenuPageTest, ResetOfTheWholeBarHandsThePageTheNewMenus)
{
    CDARAMenuPage* page = ShowPage();
    ASSERT_NE(nullptr, page);
    Choose(page, CDARAMenuPage::kMenuSelector, 0);
    const HMENU before = templates[0]->m_hMenuShared;
    // Called on the bar itself, not through the page's button, so the page learns of the new menus
    // only if the bar tells it.
    ASSERT_TRUE(bar->RestoreOriginalState());
    EXPECT_FALSE(::IsMenu(before)) << "the bar destroyed the old menu";
    ASSERT_TRUE(::IsMenu(bar->GetHMenu()));
    // The menu remembered at opening is the default one, not the selected one. It has to be live
    // too, because closing the sheet shows it.
    EXPECT_TRUE(::IsMenu(page->GetMenuAtOpening())) << "the page holds no destroyed menu";
    EXPECT_EQ(bar->GetHMenu(), page->GetSelectedMenu());
    CloseSheet();
    EXPECT_TRUE(::IsMenu(bar->GetHMenu()));
    EXPECT_GT(bar->GetCount(), 0) << "the bar shows a live menu again";
}

// A reset of the whole bar keeps its customize button at the end.
TEST_F(MenuPageTest, ResetOfTheWholeBarKeepsItsCustomizeButton)
{
    bar->ShowCustomizeButton(TRUE, 0x8A10, L"Customize...");
    ASSERT_NE(nullptr, bar->GetCustomizeButton());
    // Takes the default menu's only item, so just the customize button is left. The restore then
    // gives 1 + 1 = 2 buttons.
    ASSERT_TRUE(bar->RemoveButton(0));
    ASSERT_TRUE(bar->RestoreOriginalState());
    ASSERT_EQ(2, bar->GetCount()) << "the menu's item and the customize button";
    auto* last = DYNAMIC_DOWNCAST(CDARACustomizeButton, bar->GetButton(bar->GetCount() - 1));
    ASSERT_NE(nullptr, last);
    // The bar's own pointer has to refer to the button now standing at the end, with command id
    // and text as they were set before the reset.
    EXPECT_EQ(last, bar->GetCustomizeButton());
    EXPECT_EQ(0x8A10u, last->m_uiCustomizeCmdId);
    EXPECT_EQ(CString(L"Customize..."), last->m_strCustomizeText);
}

// A template creates its document through the runtime class, which needs DYNCREATE. The fixture
// can name plain CDocument and CView because it opens no document.
class MailDocument : public CDocument {
    DECLARE_DYNCREATE(MailDocument)
};
IMPLEMENT_DYNCREATE(MailDocument, CDocument)

class MailView : public CView {
    DECLARE_DYNCREATE(MailView)
public:
    // CView declares OnDraw pure virtual, so a view that is to be created needs a body for it,
    // even an empty one.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(MailView, CView)

// With a document open, a reset of the whole bar shows that document's
// menu again (freshly loaded), not the frame's default menu.
TEST(MenuBarReset, TheBarShowsTheMenuOfTheDocumentInUse)
{
    // Declared first and so destroyed last: the templates and their menus outlive the frame and
    // the bar.
    auto app = std::make_unique<CWinApp>(L"menu bar reset");
    app->m_pDocManager = new CDocManager;
    auto* mail = new CMultiDocTemplate(IDR_SHEET_MAIL, RUNTIME_CLASS(MailDocument), RUNTIME_CLASS(CDARAMDIChildWnd),
                                       RUNTIME_CLASS(MailView));
    app->m_pDocManager->AddDocTemplate(mail);
    auto* frame = new CDARAMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 40, 640, 440)));
    app->m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    HMENU main = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_SHEET_MAIN));
    ::SetMenu(frame->GetSafeHwnd(), main);
    auto* bar = new CDARAMenuBar;
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    bar->SetDefaultMenuResId(IDR_SHEET_MAIN);
    // A null path makes a new, untitled document with its child window. That window becomes the
    // active MDI child, from which the reset finds the document in use.
    CDocument* document = mail->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, document);
    ASSERT_NE(nullptr, frame->MDIGetActive());
    bar->CreateFromMenu(mail->m_hMenuShared);
    const HMENU before = mail->m_hMenuShared;
    // The customization dialog's reset of a toolbar.
    CDARAToolBar* toolbar = bar;
    // Both calls go through the toolbar base class, as the dialog makes them, so the menu bar's
    // own behaviour has to be reached from there.
    ASSERT_TRUE(toolbar->HasResourceToReset());
    ASSERT_TRUE(toolbar->ResetToResource());
    EXPECT_NE(before, mail->m_hMenuShared) << "the template's menu is loaded afresh";
    EXPECT_EQ(mail->m_hMenuShared, bar->GetHMenu()) << "and shown, the document being open";
    // The mail menu gives two buttons and the default menu one, so the count also shows which menu
    // is on the bar.
    EXPECT_EQ(2, bar->GetCount());
    // Read while the bar still exists. The handle is destroyed at the end only if it did not
    // already go with the frame.
    HMENU shownDefault = bar->GetDefaultMenu();
    bar->DestroyWindow();
    delete bar;
    // No longer the main window: its end posts no quit for the tests after.
    app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
    DARAGetMenuStateStore().DiscardAll();
    if (shownDefault && ::IsMenu(shownDefault))
        ::DestroyMenu(shownDefault);
}

}  // namespace
