// The customization sheet's menu page: which application menu the menu bar
// shows for editing (the frame's default menu or a document template's
// shared menu) and its reset to the resource, a live preview of a
// registered context menu and its reset, and the menus' animation and
// shadows.
#pragma once

#include "officeui/controls/DARAPropertyPage.h"

class CDARAMenuBar;
class CDARAPopupMenu;

class CDARAMenuPage : public CDARAPropertyPage {
    DECLARE_DYNCREATE(CDARAMenuPage)
public:
    enum {
        kTemplate = 16134,
        kMenuSelector = 16621,
        kContextMenus = 16622,
        kResetContextMenu = 16623,
        kResetFrameMenu = 16624,
        kMenuAnimations = 16625,
        kMenuShadows = 16626,
        kMenuDescription = 16506,
        kMenuIcon = 16507,
        kContextGroup = 16508,
        kContextLabel = 16519,
        kContextHint = 16520,
        kAnimationsLabel = 16543,
    };
    enum { kDefaultMenuName = 16106, kDefaultMenuText = 16107, kNoContextMenu = 16108, kConfirmReset = 16113 };

    CDARAMenuPage();
    CDARAMenuPage(CFrameWnd* pParentFrame, BOOL bAutoSet);

    // Shows the template's menu (null: the default menu) on the bar, as
    // the menu bar does after a reset; FALSE when the list lacks it.
    BOOL SelectTemplate(CMultiDocTemplate* pTemplate, BOOL bSavePrev = FALSE);
    // The context-menu preview closed itself.
    void OnContextMenuClosed();

    CDARAMenuBar* GetMenuBar() const { return m_pMenuBar; }
    CDARAPopupMenu* GetContextMenuPreview() const { return m_pContextMenu; }
    HMENU GetSelectedMenu() const { return m_hmenuSelected; }
    HMENU GetMenuAtOpening() const { return m_hmenuCurr; }

    BOOL OnInitDialog() override;

    // Where the context-menu preview opens: where it was last closed.
    static CPoint s_ptMenuPreview;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelchangeMenuSelector();
    void OnSelchangeContextMenus();
    void OnResetContextMenu();
    void OnResetFrameMenu();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CComboBox* MenuSelector() { return static_cast<CComboBox*>(GetDlgItem(kMenuSelector)); }
    CComboBox* ContextMenus() { return static_cast<CComboBox*>(GetDlgItem(kContextMenus)); }
    void SaveMenuPreviewState();
    void CloseMenuPreview();
    // Remembers the bar's buttons as the state of the menu it shows.
    void StoreBarState(HMENU hMenu);
    CFrameWnd* ResetTarget() const;

    CString m_strMenuDescription;
    CString m_strContextMenuName;
    CString m_strMenuName;
    int m_iMenuAnimationType = 0;
    BOOL m_bMenuShadows = TRUE;
    CDARAMenuBar* m_pMenuBar = nullptr;
    HMENU m_hmenuCurr = nullptr;
    HMENU m_hmenuSelected = nullptr;
    CDARAPopupMenu* m_pContextMenu = nullptr;
    UINT m_uiContextMenuResId = 0;
    BOOL m_bIsDefaultMDIMenu = FALSE;
    BOOL m_bAutoSet = FALSE;
    CFrameWnd* m_pParentFrame = nullptr;
};
