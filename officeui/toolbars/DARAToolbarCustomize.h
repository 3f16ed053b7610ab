// The modeless sheet through which the user customizes the toolbars: it owns
// the catalogue of commands (toolbar-button prototypes by category, plus one
// category that holds every command) and keeps the toolbars in customize
// mode for as long as its window exists.
#pragma once

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAPropertySheet.h"

#include <map>
#include <string>

class CDARAToolBar;
class CDARAToolbarButton;
class CDARACustomizePage;
class CDARAToolbarsPage;
class CDARAOptionsPage;
class CDARAKeyboardPage;
class CDARAMousePage;
class CDARAUserToolsPage;
class CDARAMenuPage;
class CDARAUserTool;

class CDARAToolbarCustomize : public CDARAPropertySheet {
    DECLARE_DYNAMIC(CDARAToolbarCustomize)
public:
    enum {
        kMenuShadows = 0x01,
        kTextLabels = 0x02,
        kMenuLook = 0x04,
        kMenuAnimations = 0x08,
        kNoHelp = 0x10,
        kContextHelp = 0x20,
        kNoUserTools = 0x80,
        kKeepAmpersands = 0x100,
        kNoLargeIcons = 0x200,
    };
    enum { kHelpImage = 16131, kHelpImageHighColor = 17067 };
    // Help ids of the pages' controls: 0x41000 plus the control id.
    static const DWORD s_helpIds[];
    enum { kCaption = 16103, kCancelCaption = 16105, kAllCommandsName = 16110, kNewMenuName = 16014 };

    CDARAToolbarCustomize(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus = FALSE, UINT uiFlags = kTextLabels,
                          CList<CRuntimeClass*, CRuntimeClass*>* plistCustomPages = nullptr);
    ~CDARAToolbarCustomize() override;

    // One of the library's strings; empty when missing.
    static CString LoadLibraryString(UINT uiId);
    // Asks the pages' Yes/No questions: the library string with "%1"
    // replaced by the name; TRUE for Yes.
    static BOOL AskUser(CWnd* pParent, UINT uiQuestion, const CString& strName = CString());
    // Shows the question; a message box unless replaced (tests answer).
    static BOOL (*s_pfnAskYesNo)(CWnd* pParent, LPCTSTR lpszText);
    // The sheet whose window exists, or null.
    static CDARAToolbarCustomize* GetCurrent() { return s_pCurrent; }

    // ---- the catalogue ----
    void AddButton(LPCTSTR lpszCategory, const CDARAToolbarButton& button, int iInsertAfter = -1);
    void AddMenuCommands(const CMenu* pMenu, BOOL bPopup, LPCTSTR lpszCategory = nullptr,
                         LPCTSTR lpszMenuPath = nullptr);
    void SetupFromMenus();
    // One button per user tool, in the tools' order.
    void AddUserTools(LPCTSTR lpszCategory);
    void FillCategoriesComboBox(CComboBox& wndCategory, BOOL bAddEmpty = TRUE) const;
    void FillCategoriesListBox(CListBox& wndCategory, BOOL bAddEmpty = TRUE) const;
    virtual void FillAllCommandsList(CListBox& wndListOfCommands) const;
    // The catalogue's text of the command, or null when it is not catalogued.
    LPCTSTR GetCommandName(UINT uiCmd) const;
    int GetCountInCategory(LPCTSTR lpszItemName, const CObList& lstCommands) const;
    // What a page lists for a button of the category: its custom text among
    // all commands or where another button has the same text, else its text.
    CString GetListedText(const CDARAToolbarButton& button, const CObList& lstCategory, BOOL bAllCommands) const;
    // The category's buttons, or null for a category never used.
    const CObList* GetCategory(LPCTSTR lpszCategory) const;
    const CStringList& GetCategoryNames() const { return m_lstCategories; }
    const CString& GetAllCommandsName() const { return m_strAllCommands; }
    // Lets the user make, rename and delete toolbars of their own (the
    // frame gives them ids from its user-toolbar range).
    void EnableUserDefinedToolbars(BOOL bEnable = TRUE);

    void ShowToolBar(CDARAToolBar* pToolBar, BOOL bShow);
    UINT GetFlags() const { return m_uiFlags; }
    CFrameWnd* GetParentFrame() const { return m_pParentFrame; }
    CDARACustomizePage* GetCommandsPage() const { return m_pCustomizePage; }
    CDARAToolbarsPage* GetToolbarsPage() const { return m_pToolbarsPage; }
    CDARAOptionsPage* GetOptionsPage() const { return m_pOptionsPage; }
    CDARAKeyboardPage* GetKeyboardPage() const { return m_pKeyboardPage; }
    CDARAMousePage* GetMousePage() const { return m_pMousePage; }
    CDARAButton& GetHelpButton() { return m_wndHelpButton; }
    CDARAUserToolsPage* GetUserToolsPage() const { return m_pToolsPage; }
    CDARAMenuPage* GetMenuPage() const { return m_pMenuPage; }

    // The user-tools page's hooks: an application reacts to the page and
    // to tool selection, and may refuse a tool list (the user then stays
    // on the page, and Cancel does not close the sheet).
    virtual void OnInitToolsPage() {}
    virtual void OnBeforeChangeTool(CDARAUserTool* /*pSelTool*/) {}
    virtual void OnAfterChangeTool(CDARAUserTool* /*pSelTool*/) {}
    virtual BOOL CheckToolsValidity(const CObList& /*lstTools*/) { return TRUE; }
    // An application vetoes a key assignment here (the key's cmd is set).
    virtual BOOL OnAssignKey(ACCEL* /*pAccel*/) { return TRUE; }

    // Creates the sheet modeless and enters customize mode; FALSE (and no
    // customize mode) when the window cannot be created.
    virtual BOOL Create();
    // Edits a button image for the customization (the appearance dialog
    // asks the open sheet): the library's image editor, modal over the
    // parent; TRUE when the user confirmed. An application may put its own
    // editor here.
    virtual BOOL OnEditToolbarMenuImage(CWnd* pWndParent, CBitmap& bitmap, int nBitsPerPixel);
    BOOL OnInitDialog() override;

protected:
    void EnableCustomizeMode(BOOL bEnable);
    // Tells the frame the user asked for help on the active page.
    void SendCustomizeHelp();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    CObList* CategoryList(const CString& strCategory, BOOL bCreate);
    // The menu item's text as catalogued: no "&" unless kept, cut at the tab.
    CString CatalogueText(CString strText) const;

    std::map<std::wstring, CObList*> m_buttonsByCategory;
    CStringList m_lstCategories;
    CDARACustomizePage* m_pCustomizePage = nullptr;
    CDARAToolbarsPage* m_pToolbarsPage = nullptr;
    CDARAOptionsPage* m_pOptionsPage = nullptr;
    CDARAKeyboardPage* m_pKeyboardPage = nullptr;
    CDARAMousePage* m_pMousePage = nullptr;
    CDARAUserToolsPage* m_pToolsPage = nullptr;
    CDARAMenuPage* m_pMenuPage = nullptr;
    CList<CPropertyPage*, CPropertyPage*> m_listCustomPages;
    CString m_strAllCommands;
    CFrameWnd* m_pParentFrame = nullptr;
    BOOL m_bAutoSetFromMenus = FALSE;
    UINT m_uiFlags = 0;
    BOOL m_bSaveMenuAmps = FALSE;
    BOOL m_bCustomizeModeOn = FALSE;
    CDARAButton m_wndHelpButton;

    static CDARAToolbarCustomize* s_pCurrent;
};
