// The collection of all command bars of one frame window: the menu bar,
// the toolbars, the four dock bars along the frame's edges, and the
// services the bars share (options, paint manager, shortcut table). The
// frame routes its messages through it; it saves and restores the bars'
// layout.
#pragma once

#include "classlib/Afx.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/bars/ShortcutTable.h"

#include <vector>

class CTKPBarPaintManager;
class CTKPImageManager;
class CTKPMouseTracker;
class CTKPCommandBar;
class CTKPControl;
class CTKPControls;
class CTKPToolBar;
class CTKPCustomizeDragContext;
class CTKPMenuBar;
class CTKPDockState;
class CTKPPopupBar;
class CTKPEdit;
class CTKPPropExchange;
class CTKPBarInfoList;
class CTKPToolTipController;
class CWinApp;
struct TKPPROPEXCHANGEOPTIONS;

// Messages the collection sends to its site.
constexpr UINT TKPM_CUSTOMIZE_SELCHANGED = 0x2857;  // the drag control changed
constexpr UINT TKPM_TOOLBARSMENU = 0x285C;          // wParam bar or 0, lParam the popup
constexpr UINT TKPM_NEWBAR = 0x2861;                // a custom toolbar is being made
constexpr UINT TKPM_EXECUTE = 0x2862;               // a control notification (NMHDR in lParam)

// The customize command; a frame that handles it makes its collection
// customizable.
constexpr UINT TKP_ID_CUSTOMIZE = 35001;
constexpr UINT TKP_ID_VIEW_TOOLBAR = 59392;
constexpr UINT TKP_ID_STATUS_BAR = 59393;

// The bar request record of a new custom toolbar (TKPM_NEWBAR).
struct TKPNEWBARREQUEST {
    CTKPCommandBar* pCommandBar;  // out: a bar the site gives
    BOOL bControlPopup;           // 1: the popup bar of a control is asked for
    BOOL bExpandButton;           // 1: a toolbar's expand button asks for its popup
    BOOL bToolBar;                // 1: a new toolbar is asked for
    BOOL bTearOff;
    LPCWSTR lpszCaption;          // in and out: the site may change the text
    UINT nID;
};

class CTKPCommandBars : public CCmdTarget {
    DECLARE_DYNCREATE(CTKPCommandBars)
public:
    CTKPCommandBars();
    ~CTKPCommandBars() override;

    // Creation and bars.
    void SetSite(CWnd* frame);
    void CreateDockBars();
    CTKPMenuBar* SetMenu(LPCWSTR title, UINT menuId);
    CTKPToolBar* AddToolBar(LPCWSTR title, int position, CRuntimeClass* runtimeClass = nullptr);
    CTKPToolBar* Add(LPCWSTR title, int position, CRuntimeClass* runtimeClass = nullptr)
    {
        return AddToolBar(title, position, runtimeClass);
    }
    CTKPToolBar* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(bars.size()); }
    int IndexOf(const CTKPCommandBar* bar) const;
    CTKPToolBar* FindBar(int id) const;
    void ToggleBarVisible(int index);
    void RemoveBar(CTKPToolBar* bar);
    BOOL FloatBar(CTKPToolBar* bar);
    BOOL DockBar(CTKPToolBar* bar, LPCRECT rect = nullptr);
    BOOL DockBar(CTKPToolBar* bar, CTKPDockBar* dockBar, LPCRECT rect);
    CTKPMenuBar* GetMenuBar() const { return menuBar; }
    CTKPDockBar* GetDockBar(int position) const
    {
        return position >= 0 && position < 4 ? dockBars[position] : nullptr;
    }

    // Shared services.
    CTKPBarPaintManager* GetPaintManager() const;
    void SetPaintManager(CTKPBarPaintManager* manager);
    CTKPImageManager* GetImageManager() const;
    // An image manager of the collection's own (reference taken).
    void SetImageManager(CTKPImageManager* manager);
    CTKPMouseTracker* GetMouseTracker();
    CTKPCommandBarsOptions* GetCommandBarsOptions() const { return options; }
    CTKPShortcutTable* GetShortcutManager() const { return shortcuts; }
    // The tooltip controller every bar of the collection shows its tips with.
    CTKPToolTipController* GetToolTipContext() const { return toolTips; }
    CWnd* GetSite() const { return site; }
    BOOL IsLayoutRTL() const;
    void CloseTracking();
    // The edit box of a bar that has the keyboard focus; null when the focus
    // is elsewhere.
    static CTKPEdit* GetFocusedBarEdit();
    // A popup bar of this thread is open (a menu is tracking).
    static BOOL IsPopupTracked();

    // Shows the popup bar at the screen point (away from exclude) and runs
    // its loop until it closes. Flags as the system's menus take them:
    // TPM_RETURNCMD answers the chosen command (0 for none) instead of 1,
    // TPM_RIGHTBUTTON lets the right button choose, TPM_RIGHTALIGN opens it
    // left of the point, TPM_NONOTIFY updates no command states, TPM_RECURSE
    // opens it inside the menus that are open. 0 when it could not open.
    // Commands go to notify, else owner.
    static UINT TrackPopupMenu(CTKPCommandBar* popup, UINT flags, int x, int y, CWnd* owner,
                               LPCRECT exclude = nullptr, CWnd* notify = nullptr);
    // The same for a Windows menu, converted into a popup bar of the
    // collection (which may be null).
    static UINT TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner, LPCRECT exclude,
                               CWnd* notify, CTKPCommandBars* commandBars);
    // The toolkit's edit fields show their menus as popup bars from now on.
    static void UsePopupBarsForEditMenus();
    // The visible bars of the bar's dock row in row order (the bar alone
    // when it floats).
    std::vector<CTKPToolBar*> GetRowBars(CTKPToolBar* bar) const;
    // A toggle per toolbar that may be closed and takes part in the context
    // menu (checked while shown), inserted at the position (-1: at the end)
    // with the command id; then the customize command when asked and the
    // collection is customizable.
    void FillToolbarList(CTKPCommandBar* popup, int position, int commandId, BOOL withCustomize);
    // The customize command (35001) at the end of a list, beginning a group.
    void AddCustomizeEntry(CTKPControls* controls);

    // Layout.
    void RecalcFrameLayout(BOOL delay = FALSE);
    void FlushFrameLayout();
    CTKPDockBar* CanDock(CPoint point, CTKPDockBar* dockBar = nullptr) const;
    void RecalcBarsLayout();
    void InvalidateBars();

    // Virtual operations.
    virtual BOOL IsCommandHidden(UINT id) const;
    // A hidden command, or a popup whose controls are all hidden.
    virtual BOOL IsControlHidden(CTKPControl* control) const;
    virtual UINT GetActiveDocTemplate() const;
    virtual void ShowToolbarsMenu(CTKPCommandBar* bar, int x, int y);
    // The toolbars popup of the bars' context menu; the caller owns it.
    virtual CTKPPopupBar* CreateToolbarsPopup();
    // Copies of the controls that did not fit on the bars of the row.
    virtual void AddHiddenControls(CTKPToolBar* bar, CTKPCommandBar* popup);
    // A submenu per bar of the row with its add-or-remove list, and the
    // customize command when the collection is customizable.
    virtual void AddCustomizeControls(CTKPToolBar* bar, CTKPCommandBar* popup);
    virtual BOOL OnBarAdded(CTKPCommandBar*) { return FALSE; }
    virtual void OnBarRemoved(CTKPCommandBar* bar);
    virtual int OnTrackingModeChanged(CTKPCommandBar* bar, int mode);
    virtual CTKPToolBar* AddCustomToolBar(LPCWSTR title, UINT id, BOOL tearOff = FALSE);

    // Customized bars in an exchange: writing and reading them, which bars
    // go (with the popup bars of their controls), and merging loaded bars
    // into the ones the program made. FALSE when the exchange fails.
    virtual BOOL SaveCommandBarList(CTKPPropExchange* px, CTKPBarInfoList* list);
    virtual BOOL LoadCommandBarList(CTKPPropExchange* px, CTKPBarInfoList* list);
    virtual void GenerateCommandBarList(CTKPBarInfoList* list, TKPPROPEXCHANGEOPTIONS* options);
    virtual void MergeCommandBarList(CTKPBarInfoList* list, BOOL silent);
    // Asks whether a customized toolbar whose program default changed is
    // reset to the new default; tests answer for the user.
    static BOOL (*s_pfnAskResetChangedToolBar)(CTKPToolBar* bar);

    // Options, shortcuts and layout in the profile.
    void SaveOptions(LPCWSTR profileName);
    void LoadOptions(LPCWSTR profileName);
    void SaveBarState(LPCWSTR profileName, BOOL onlyCustomized = TRUE);
    void LoadBarState(LPCWSTR profileName, BOOL silent = FALSE);
    void SaveAccelerators(LPCWSTR section) { shortcuts->SaveAccelerators(section); }
    void LoadAccelerators(LPCWSTR section) { shortcuts->LoadAccelerators(section); }
    void HideCommand(UINT id) { options->HideCommand(id); }
    void SetHiddenCommands(const UINT* ids, int count) { options->SetHiddenCommands(ids, count); }
    void SetCommandUsed(UINT id) { options->SetCommandUsed(id); }
    void ResetUsageData() { options->ResetUsageData(); }
    // The customized bars of a customizable collection ("%s-Controls").
    void SaveControlsState(LPCWSTR profileName, BOOL onlyCustomized);
    void LoadControlsState(LPCWSTR profileName, BOOL silent);
    // Where a customized-controls blob too large for the registry goes.
    CString GetControlsFileName(LPCWSTR profileName) const;
    static CString GetDataFilePath(LPCWSTR fileName);

    // Customization.
    void SetCustomizeMode(BOOL on);
    // The control selected while customizing (reference held); the open
    // customization window, or the site, hears of every call.
    void SetDragControl(CTKPControl* control);
    // The drag of controls while customizing.
    CTKPCustomizeDragContext* GetCustomizeContext();
    // The open customization window (held by the drag context); null when
    // none is open.
    CWnd* GetCustomizeWindow() const;
    void OnSetPreviewMode(BOOL preview);

    // Keyboard cues and mnemonics.
    void ShowKeyboardCues(BOOL show);
    BOOL SetTrackingBar(CTKPCommandBar* bar, int step);
    int NextVisibleBar(int index, int step) const;
    BOOL HandleMnemonicKey(UINT key);
    // The control whose access letter (or first letter) the key gives,
    // searched from the one after the bar's selected control.
    CTKPControl* FindMnemonicControl(CTKPCommandBar* bar, UINT key, BOOL& ambiguous);

    // Frame message routing.
    BOOL PreTranslateFrameMessage(MSG* msg);
    BOOL OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Members in the order of the collection's record.
    CCmdTarget* dragSource = nullptr;
    BOOL ignoreShiftMnemonics = FALSE;
    CTKPCustomizeDragContext* customizeContext;  // holds the open customization window
    CTKPBarPaintManager* paintManager = nullptr;
    CTKPImageManager* imageManager = nullptr;
    CTKPControl* dragControl = nullptr;  // the control selected while customizing
    BOOL customizeMode = FALSE;
    BOOL customizable = FALSE;
    UINT menuId = 0;
    BOOL quickCustomize = FALSE;
    CString controlsFileName;
    CTKPCommandBarsOptions* options;
    std::vector<CTKPToolBar*> bars;
    CTKPDockBar* dockBars[4] = {nullptr, nullptr, nullptr, nullptr};
    CWnd* site = nullptr;
    CTKPMenuBar* menuBar = nullptr;
    CTKPToolTipController* toolTips;
    CTKPMouseTracker* mouseTracker = nullptr;
    BOOL cuesShown = TRUE;
    CTKPShortcutTable* shortcuts;
    BOOL layoutLocked = FALSE;
    BOOL cuesOnAltOnly = FALSE;
    BOOL rightToLeft = FALSE;

    // The name another host uses for `customizable`.
    BOOL& m_bCustomizeAvail = customizable;

protected:
    void SaveDockState(CTKPDockState& state, LPCWSTR profileName);
    // The controls blob of SaveControlsState, in the registry or a file.
    void WriteControlsState(CWinApp* app, LPCWSTR profileName, BOOL onlyCustomized);
};

// The collection `gwmbox` uses: no toolbars menu on right clicks.
class CTKPCommandBarsEx : public CTKPCommandBars {
    DECLARE_DYNCREATE(CTKPCommandBarsEx)
public:
    void ShowToolbarsMenu(CTKPCommandBar*, int, int) override {}
};
