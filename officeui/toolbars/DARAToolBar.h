// The library's toolbar window: an ordered list of toolbar buttons laid
// out in rows or columns inside a control bar, drawn through the visual
// manager, sending its buttons' commands to its owner, and saved in the
// registry. Every bar that shows buttons derives from it.
#pragma once

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/frames/DARABarNcPainter.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarDragDrop.h"

#include <unordered_map>
#include <vector>

class CDARARegistry;
class CDARAReBar;
class CDARACommandUsageStatistics;
using CDARACmdUsageCount = CDARACommandUsageStatistics;

// Posted to a toolbar (no parameters): it asks the user and resets itself.
extern const UINT VIVOVADODE_RESETRPROMPT;

// The bitmaps of a toolbar's image sets, by resource id (0: none).
struct CDARAToolBarImageIds {
    UINT m_uiColdResID = 0;
    UINT m_uiHotResID = 0;  // the default images
    UINT m_uiDisabledResID = 0;
    UINT m_uiLargeColdResID = 0;
    UINT m_uiLargeHotResID = 0;
    UINT m_uiLargeDisabledResID = 0;
    UINT m_uiMenuResID = 0;
    UINT m_uiMenuDisabledResID = 0;
};

class CDARABaseToolBar : public CDARAControlBar {
    DECLARE_DYNCREATE(CDARABaseToolBar)
public:
    CDARABaseToolBar() = default;

    // 40 x 16 for a horizontal bar, 16 x 40 for a vertical one.
    void GetMinSize(CSize& size) const override;
    // A stretch that left the client and the virtual rectangle apart
    // redraws the whole bar at once.
    void OnAfterStretch(int nStretchSize) override;
};

// The customize (chevron) button: always the last button of its bar; the
// layout puts the buttons that do not fit into its hidden list.
class CDARACustomizeButton : public CDARAToolbarMenuButton {
    DECLARE_SERIAL(CDARACustomizeButton)
public:
    CDARACustomizeButton() = default;
    CDARACustomizeButton(UINT uiCustomizeCmdId, const CString& strCustomizeText);

    void CopyFrom(const CDARAToolbarButton& src) override;
    // 0 x 0 while it takes no room or its bar's docking shows no customize button.
    CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    // Shows no text, takes room again and notes whether its bar sits in a rebar.
    void OnChangeParentWnd(CWnd* pWndParent) override;
    BOOL CanBeSaved() const override { return FALSE; }
    BOOL IsCustomizable() const override { return FALSE; }

    std::vector<CDARAToolbarButton*>& GetHiddenButtons() { return m_hidden; }
    // The standard glyph size, doubled for large icons.
    static CSize GetGlyphSize();
    // Where a mark goes in the button: the chevron's band or the arrow's.
    static CRect GetMarkRect(const CRect& rect, BOOL bHorz, BOOL bChevron);

    // A click opens the menu of the hidden buttons (and the customize
    // command); nothing while customizing.
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    // The menu of the hidden buttons (and the customize command).
    CDARAPopupMenu* CreatePopupMenu() override;
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    // Closes as a menu button; a part of the button drawn in the toolbar's
    // border is drawn again.
    void OnCancelMode() override;
    ~CDARACustomizeButton() override;
    // The menu's items: one per hidden button, repeated separators dropped;
    // each item's hidden button (null for separators and the customize
    // command) is kept by position, so a choice runs the button it shows.
    virtual void BuildHiddenMenu(CObList& items);
    // Runs the hidden button of the menu item at that position; FALSE when
    // the item stands for no hidden button.
    BOOL RunHiddenButtonCommand(CDARAToolBar* pToolBar, int iItem);
    // The same for an item of this button's menu, found by its position on
    // the menu's bar: the menu bar hands every chosen item here first.
    BOOL RunHiddenButtonCommand(CDARAToolBar* pToolBar, const CDARAToolbarButton* pItem);
    // A new "add or remove buttons" item for the toolbar (the caller owns
    // it): it opens the toolbar's list and this button's command.
    CDARAToolbarMenuButton* CreateAddRemoveItem(CDARAToolBar& toolbar) const;
    // The menu button that opens the menu: the button itself.
    CDARAToolbarMenuButton* GetMenuButton() const { return const_cast<CDARACustomizeButton*>(this); }

    UINT m_uiCustomizeCmdId = 0;
    CString m_strCustomizeText;
    // While set the button measures only its chevron strip.
    BOOL m_bCollapsed = FALSE;
    // A look may draw the button as a customize area that runs on from the
    // button to the bar's end; cleared, the button keeps to its rectangle.
    BOOL m_bCustomizeArea = TRUE;
    // How far that area reaches past the button's rectangle towards the
    // bar's end (through the bar's border), as the look found it when it
    // last painted the border; (0, 0) when it does not.
    CSize m_sizeExtra = CSize(0, 0);
    // Set for each paint; a look that draws the button's marks itself (over
    // its customize area) clears it so that the button does not draw them
    // a second time.
    BOOL m_bDrawMarks = TRUE;
    // The menu opens with its right edge at the button's (left to right).
    BOOL m_bAlignRight = TRUE;
    // While set the button takes no room at all (0 x 0).
    BOOL m_bNoRoom = FALSE;
    // Its toolbar sits in a rebar band, which draws the bar's end itself.
    BOOL m_bOnRebar = FALSE;

private:
    std::vector<CDARAToolbarButton*> m_hidden;  // not owned
    std::vector<CDARAToolbarButton*> m_itemButtons;  // by menu item, not owned
};

class CDARAToolBar : public CDARABaseToolBar {
    DECLARE_SERIAL(CDARAToolBar)
public:
    CDARAToolBar();
    ~CDARAToolBar() override;

    // ---- the bar's own virtual operations, in slot order ----
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = 0xE800);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID);
    // Every button takes its command's image from the shared map again.
    virtual void RestoreDefaultImages();
    virtual BOOL LoadImages(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0, BOOL bPrivate = FALSE,
                            UINT uiDisabledResID = 0, UINT uiMenuDisabledResID = 0);
    // Builds the buttons from a toolbar resource (type 241) and gives its
    // commands the images loaded from the bitmap of the same id, or from
    // uiHotResID when given; the other ids load the cold, menu and disabled
    // sets. A private bar keeps its images and sizes to itself.
    virtual BOOL LoadToolBar(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0, BOOL bPrivate = FALSE,
                             UINT uiDisabledResID = 0, UINT uiMenuDisabledResID = 0, UINT uiHotResID = 0);
    virtual BOOL LoadImagesFromIds(const CDARAToolBarImageIds& ids, BOOL bPrivate = FALSE);
    virtual BOOL LoadToolBarFromIds(UINT uiResID, const CDARAToolBarImageIds& ids, BOOL bPrivate = FALSE);
    virtual BOOL SetButtons(const UINT* lpIDArray, int nIDCount, BOOL bRemapImages = TRUE);
    // Takes the button (the bar owns it from now); -1 when refused.
    virtual int InsertButton(CDARAToolbarButton* pButton, int iInsertAt = -1);
    // Inserts a copy of the button (a new object of its class).
    virtual int InsertButton(const CDARAToolbarButton& button, int iInsertAt = -1);
    virtual int InsertSeparator(int iInsertAt = -1);
    virtual BOOL RemoveButton(int iIndex);
    virtual void RemoveAllButtons();
    virtual int GetRowHeight() const;
    virtual int GetColumnWidth() const;
    virtual BOOL UsesButtonExtraSize() const { return TRUE; }
    // No hot button any more; the focus goes back.
    virtual void LeaveKeyboardMode();
    // The focus back to the window that had it before the bar.
    virtual void GiveBackFocus();
    virtual BOOL HasResourceChangedSinceSave() const { return m_bResourceDiffers; }
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
    // The rectangle the button asks to be redrawn; empty without one.
    virtual CRect GetItemRedrawRect(int nIndex) const;
    virtual void SetButtonStyle(int nIndex, UINT nStyle);
    virtual BOOL CanToggleTextLabels() const { return !m_bIsMenu; }
    // Whether a button dragged out with that effect leaves this bar.
    virtual BOOL CanLoseDraggedButton(CDARAToolbarButton* /*pButton*/, DROPEFFECT /*dropEffect*/) { return TRUE; }
    virtual BOOL DeleteSavedState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1);
    // Whether the bar has a set of buttons to go back to (ResetToResource).
    virtual BOOL HasResourceToReset() const { return m_nResourceId != 0; }
    virtual BOOL ResetToResource();
    virtual void OnAfterResetButtons() {}
    virtual int HitTest(CPoint point) const;
    virtual BOOL ProcessMnemonicKey(UINT nKey);
    // Moves the open menu to the previous or next enabled menu button,
    // wrapping at the ends, and opens it with its first item highlighted.
    virtual BOOL OpenPreviousMenu() { return StepMenu(-1); }
    virtual BOOL OpenNextMenu() { return StepMenu(+1); }
    // The second part of the command's string as the button's text.
    virtual BOOL TakeTextFromCommandString(CDARAToolbarButton* pButton);
    virtual void OnAfterFillBackground(CDC* /*pDC*/) {}
    // Passes a change of the library fonts on to the toolbar's buttons.
    virtual void RefreshButtonFonts();
    // The text the frame that shows the bar (an MDI child, or the main
    // frame's active child) gives the button's tip; FALSE when it gives none.
    virtual BOOL QueryFrameTooltipText(const CDARAToolbarButton* pButton, CString& strText) const;
    // The keyboard highlight (the same index again clears it).
    virtual void SetKeyboardHot(int nIndex);
    // Asks the look again: region, size and images.
    virtual void OnLookChanged();
    virtual CSize CalcLayout(DWORD dwMode, int nLength = -1);
    virtual BOOL PaintButton(CDC* pDC, CDARAToolbarButton* pButton, CDARAImageStrip* pImages, BOOL bHighlighted);
    // The I-beam with serifs that shows where a dragged button would go.
    virtual void DrawInsertionMark(CDC* pDC);
    virtual CWnd* GetCommandTarget() const;
    // Inserts the dropped button where the mark was; a move within the bar
    // takes the button from its old place.
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // What a button dragged over the bar would do: copy with Ctrl, else
    // move; none where it cannot go.
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // Posts the control's notification to the owner (unless the button
    // keeps it); TRUE.
    virtual BOOL ForwardControlCommand(CDARAToolbarButton* pButton, BOOL bFromKeyboard, int nCode, WPARAM wParam,
                                       LPARAM lParam);
    // Where a button dropped at the point goes, and the mark that shows it.
    virtual int FindInsertionIndex(CPoint point, CRect& rectDrag) const;
    virtual void AdjustLocations();
    // TRUE: the bar runs the button's command itself.
    virtual BOOL InterceptButtonCommand(CDARAToolbarButton* /*pButton*/) { return FALSE; }
    // Hooks a derived bar answers differently.
    virtual BOOL CanHotTrackDisabled() const { return FALSE; }
    virtual BOOL IsListedInCustomization() const { return TRUE; }
    virtual BOOL KeepsHotOnLeave() const { return FALSE; }
    virtual void PaintSeparator(CDC* pDC, const CRect& rect, BOOL bHorz);
    // The button a drop makes: text cut at the tab, image only when it
    // came from the command list, text only without an image.
    virtual CDARAToolbarButton* MakeButtonFromDrop(COleDataObject* pDataObject);
    virtual BOOL OnMenuKeyDown(UINT /*nChar*/) { return FALSE; }
    // Every bar hears of customization starting or ending: nothing stays
    // pressed, hot or selected, and control windows follow the mode.
    virtual void OnCustomizeModeChanged(BOOL bCustomize);
    // Greys and checks the menu's items for the button (a button that
    // prepares the menu itself decides alone); FALSE keeps the menu closed.
    virtual BOOL EnableContextMenuItems(CDARAToolbarButton* pButton, CMenu* pPopup);
    // Whether the bar draws its buttons as menu items (style fixed to text).
    virtual BOOL ShowsButtonAsMenuItem() const { return m_bIsMenu; }
    virtual CRect GetSeparatorPaintRect(const CDARAToolbarButton* pButton, BOOL bHorz) const;
protected:
    // Moving a button by at least 6 pixels onto its neighbour starts a
    // group before it (forward) or ends the one before it (backward).
    virtual void ToggleSeparatorByDrag(CDARAToolbarButton* pButton, CPoint ptOrigin, CPoint ptDrop);
    virtual void ShowCommandPrompt(UINT uiCmd);
    virtual int MeasureTallestButton();
    // Whether Alt+drag may move this bar's buttons.
    virtual BOOL CanAltDrag() const { return TRUE; }
public:
    // AdjustLayout for a floating bar, a refit to the dock row otherwise.
    virtual void RecalcLayoutOrFrame();
    virtual BOOL StoreResourceButtons(CDARARegistry& registry);
    virtual BOOL ReadResourceButtons(CDARARegistry& registry);
    // Brings a saved layout up to date with the resource it was made from:
    // buttons the resource lost go, buttons it gained come in at their
    // place. TRUE when the resource changed.
    virtual BOOL MergeResourceChanges(const CObList& savedResourceButtons);

    // A toolbar's commands act on the window the user works in: floating or docked, the bar
    // never takes the focus (nor, floating, the activation) from it.
    BOOL CanFocus() const override { return FALSE; }

    // ---- creation and resources ----
    using CDARAControlBar::Create;
    using CDARAControlBar::CreateEx;

    // ---- buttons ----
    // A copy of the button, of the button's own class (null when that class
    // cannot be made at run time); the caller owns it.
    static CDARAToolbarButton* CopyButton(const CDARAToolbarButton& button);
    // bAddRemove: a new customize button offers the add-or-remove-buttons menu.
    void ShowCustomizeButton(BOOL bShow, UINT uiCustomizeCmd = 0, LPCTSTR lpszText = nullptr,
                             BOOL bAddRemove = FALSE);
    // The customize button ShowCustomizeButton makes; a bar may make its own kind.
    virtual CDARACustomizeButton* NewCustomizeButton(UINT uiCustomizeCmd, const CString& strText)
    {
        return new CDARACustomizeButton(uiCustomizeCmd, strText);
    }
    CDARACustomizeButton* GetCustomizeButton() const { return m_pChevron; }

    int GetCount() const { return static_cast<int>(m_buttons.GetCount()); }
    CDARAToolbarButton* GetButton(int iIndex) const;
    int CommandToIndex(UINT nIDFind, int iIndexFirst = 0) const;
    int ButtonToIndex(const CDARAToolbarButton* pButton) const;
    UINT GetItemID(int nIndex) const;
    UINT GetButtonStyle(int nIndex) const;
    CString GetButtonText(int nIndex) const;
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CDARAToolbarButton* InvalidateButton(int nIndex);
    int GetHotIndex() const { return m_nHotIndex; }
    int GetPressedIndex() const { return m_nPressedIndex; }
    CDARAToolbarButton* GetSelectedButton() const { return GetButton(m_nHotIndex); }
    void RebuildMnemonicMap();

    // The accessibility focus event for the button (child id index + 1).
    void AccNotifyButton(int nIndex) override;
    // An accessibility client's question about the element at a point (the
    // child id packs the screen point): the button there describes itself
    // in the bar's accessibility data (name, role, state, location); FALSE
    // when none. The window base's hook for it, filled by FillAccessibleData.
    BOOL OnSetAccData(long lVal) override;
    BOOL FillAccessibleData(const CPoint& point);
    int GetKeyboardIndex() const { return m_nKeyboardIndex; }
    // With text: the given one or the command's; then the show flags.
    BOOL SetButtonTextAndImage(int nIndex, LPCTSTR lpszText, BOOL bShowText, BOOL bShowImage);
    static void MarkCommandBasic(UINT uiCmd);
    // Redraws every text button with a mnemonic (the cues came or went).
    static void RedrawMnemonicButtons();
    // The colour menu images are drawn in (the button text colour unless set).
    static COLORREF GetMenuImagesSetting();
    static COLORREF s_clrMenuImages;
    // Lays the buttons out for a length; a bar outside a dock row keeps it
    // as its most recently used length.
    CSize CalcSizeForLength(int nLength, BOOL bLengthIsHeight);
    int GetCustomizeSelIndex() const { return m_nCustomizeSelIndex; }

    // ---- menus on the bar ----
    // The menu button whose popup is open, with its index; null (and -1) when none.
    CDARAToolbarMenuButton* GetDroppedDownMenu(int* pIndex = nullptr) const;
    // Makes the button the highlighted one (null: none); FALSE when it is
    // not on the bar. Nothing changes while an open menu keeps the highlight.
    BOOL SetHotButton(CDARAToolbarButton* pButton);
    // Opens the menu of a menu button with its first item highlighted and
    // makes the button the highlighted one; FALSE for any other button or
    // when the menu does not open.
    BOOL DropDownMenu(CDARAToolbarButton* pButton);

    // ---- commands ----
    // A bar that runs its items itself (a popup menu's) answers TRUE.
    virtual BOOL OnSendCommand(const CDARAToolbarButton* /*pButton*/) { return FALSE; }
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    static int GetCommandButtons(UINT uiCmd, CObList& listButtons);
    // The image that loading gave a command (the default-image table), or -1.
    static int GetDefaultImage(UINT uiCmd);

    // ---- layout ----
    // Whether a button on the bar may take the look's extra size.
    BOOL AllowsButtonExtraSize() const { return UsesButtonExtraSize(); }
    // The button and image sizes in force (own or shared, large or not).
    CSize GetButtonSize() const;
    CSize GetImageSize() const;
    // Sizes of this bar alone; the unscaled flag keeps its images from the
    // screen's DPI scale.
    void SetOwnSizes(CSize sizeButton, CSize sizeImage, BOOL bUnscaled = FALSE);
    // Own sizes that do not follow the large-icons mode either.
    void SetLockedSizes(CSize sizeButton, CSize sizeImage);
    BOOL HasLockedSizes() const { return m_bPrivate || m_bOwnSizes; }
    // The bar's own images, drawn instead of the class-wide ones; loaded at
    // the locked image size. FALSE when the bitmap cannot be loaded.
    BOOL LoadLockedImages(UINT uiResID);
    CDARAImageStrip& GetLockedImages() { return m_ownImages; }
    CDARAImageStrip& GetLockedLargeImages() { return m_ownLargeImages; }
    CDARAImageStrip& GetLockedMenuImages() { return m_ownMenuImages; }
    // The ones the large-icons mode does not change.
    void SetBooleanOption(BOOL bFollowsLargeIcons) { m_bFollowsLargeIcons = bFollowsLargeIcons; }
    CSize CalcSize(BOOL bVertDock) override;
    int WrapToolBar(int nWidth, int nHeight = 32767, CDC* pDC = nullptr, int nColumnWidth = -1,
                    int nRowHeight = -1);
    void SizeToolBar(int nLength, BOOL bVert = FALSE);
    // The length a floating bar wraps its buttons to (the last one the user gave it).
    void SetFloatingLength(int nLength) { m_nMRULength = nLength; }
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // What the borders and the gripper add to the buttons' size.
    CSize BorderSize(BOOL bHorz) const;
    virtual void AdjustLayout();
    // Sizes the window to the layout; a stretched length ends at the
    // parent's client size, or at m_nStretchLimit when that is set.
    void ResizeToContent();
    void SetLayoutParameter(BOOL bTextLabels);
    BOOL IsHorizontal() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
    // Window style of a bar that shows its parent's background under its buttons.
    static constexpr DWORD kTransparentStyle = 0x8000;
    BOOL IsOnGlass() const { return m_bOnGlass; }
    // Floating in a mini frame (set when the bar's parent changes).
    BOOL IsFloating() const override { return m_bInMiniFrame; }
    // Whether the bar's docking shows its customize button: a floating bar
    // offers the button's menu on its caption instead.
    virtual BOOL ShowsCustomizeButton() const { return !IsFloating(); }

    // ---- painting ----
    virtual void DoPaint(CDC* pDC);
    BOOL IsButtonShownHot(int iButton) const;
    // The scale the bar's images are drawn at (the screen's DPI scale
    // unless the bar's images are unscaled).
    double GetImageScale() const;
    // Borders and gripper round the client area: sized, painted and hit
    // tested through it.
    CDARABarNcPainter& GetNcPainter() { return m_ncPainter; }

    // ---- state ----
    void Serialize(CArchive& ar) override;
    virtual BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1);
    virtual BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1);
    // The buttons as they stood right after the last reset ("OrigResetItems").
    BOOL StoreResetStateButtons(CDARARegistry& registry);
    BOOL ReadResetStateButtons(CDARARegistry& registry);
    BOOL RemoveResetStateButton(UINT uiCmdId);
    int AddResetStateButton(const CDARAToolbarButton& button, int iIndex = -1);
    const CObList& GetResetStateButtons() const { return m_resetStateButtons; }
    // Whether saved layouts keep the resource's buttons to merge changes
    // of the resource into them later (the workspace's choice; off without
    // a workspace).
    static BOOL MergesResourceChanges();
    // The registry section of the bar's state ("VIVOvadOdes").
    virtual LPCTSTR GetStateSection() const;
    // The registry key of the bar's state: "<path>VIVOvadOde-<index>[<sub-id hex>]".
    CString GetStateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID) const;

    // ---- customizing by drag and drop ----
    // Where a button dropped at the point goes (FindInsertionIndex), the same
    // among the bar's rows of buttons, before a menu's own rules.
    int RowDropIndex(CPoint point, CRect& rectDrag) const;
    // FALSE when the bar is the menu of the button being dragged, unless copied.
    BOOL MenuTakesDraggedButton(BOOL bCopy) const;
    // Drags the button off the bar (customize mode): moved, copied with
    // Ctrl, or removed when dropped where no bar takes it.
    BOOL DragButton(int iIndex);
    // Puts the button's data into the source and remembers where it came
    // from; FALSE for a button that cannot be dragged.
    BOOL BeginButtonDrag(int iIndex, COleDataSource& source);
    // The bar a customization drag started from (with the dragged button's
    // index), null when none; forgetting it leaves that bar out of the
    // drag's end.
    static CDARAToolBar* GetDragSourceBar(int* pIndex = nullptr)
    {
        if (pIndex)
            *pIndex = s_iDragSourceIndex;
        return s_pDragSourceBar;
    }
    static void ForgetDragSource()
    {
        s_pDragSourceBar = nullptr;
        s_iDragSourceIndex = -1;
    }
    // How a drag of one of its buttons ended for the bar it came from:
    // removes the button after a move elsewhere or a drop on no bar.
    void OnDragFinished(int iIndex, DROPEFFECT dropEffect, BOOL bEscaped);
    // The text for a dropped button that has none: the command's menu text
    // from the application's strings; FALSE when there is none.
    virtual BOOL GetDefaultButtonText(UINT uiID, CString& strText) const;
    CBarButtonDropTarget& GetDropTarget() { return m_dropTarget; }
    static CBarButtonDropSource& GetDropSource();
    int GetDragIndex() const { return m_nInsertIndex; }
    const CRect& GetInsertMarkRect() const { return m_rectInsertMark; }

    // ---- the customization context menu ----
    // A right click on a button while customizing selects it and opens the
    // library's menu (first sub-menu) with these commands.
    enum : UINT {
        kCustomizeMenuResId = 16102,
        kMenuResetImage = 16910,
        kMenuCopyImage = 16911,
        kMenuDeleteButton = 16912,
        kMenuAppearance = 16913,
        kMenuImageOnly = 16914,
        kMenuTextOnly = 16915,
        kMenuImageAndText = 16916,
        kMenuBeginGroup = 16917,
        kMenuNewMenu = 16918,
    };

    // ---- the customization sheet's view of the bar ----
    // A bar the user made in the sheet (which may rename and delete it):
    // its frame says so from the range of ids it gives such bars.
    virtual BOOL IsUserDefined() const;
    BOOL GetTextLabels() const { return m_bTextUnderImages; }

    // ---- the customize button's add-or-remove menu ----
    // The buttons the bar was loaded with (separators included).
    const CObList& GetOriginalButtons() const { return m_resourceButtons; }
    // A bar that shares the dock row with this one or takes the row below:
    // the add-or-remove menu switches the two between one row and two.
    void SetSiblingToolBar(CDARAToolBar* pSibling);
    CDARAToolBar* GetSiblingToolBar() const;
    // Paired bars: both in one row, both in one dock bar; the second bar
    // joins the first one's row, or the first leaves for a row of its own.
    BOOL IsPairOnOneRow() const;
    BOOL IsPairDockedTogether() const;
    void MoveToPairedRow();
    void SplitPairRow();
    // "VIVOVADODE_RESETRPROMPT": posted to a bar to ask the user and reset it.
    static UINT GetResetPromptMessage() { return VIVOVADODE_RESETRPROMPT; }
    // Asks whether to reset the bar to its original buttons.
    virtual BOOL ConfirmReset();

    // ---- class-wide ----
    static CObList& GetAllToolbars();
    static void SetSizes(SIZE sizeButton, SIZE sizeImage);
    static CSize GetMenuImageSize();
    static CSize GetMenuButtonSize();
    // An image size scaled by the ratio, each part rounded.
    static CSize ScaleSize(CSize size, double dblRatio);
    static void SwitchCustomizeMode(BOOL bOn);
    // Large icons on or off, every bar re-laid out.
    static void SwitchLargeIcons(BOOL bLarge);
    // Reads the class-wide "LargeIcons" setting saved under the profile
    // ("<path>VIVOvadodeParameters"); the caller switches the sizes.
    static BOOL ReadToolbarParameters(LPCTSTR lpszProfileName = nullptr);
    // Installs (once) or removes the thread's mouse hook that keeps the hot
    // button under the pointer while another window holds the mouse;
    // removing it cancels every bar's mode.
    static BOOL SetHook(BOOL bSet);
    static BOOL IsHookSet() { return s_hMouseHook != nullptr; }
    // One tool per button but separators, after the old tools are gone.
    void UpdateTooltips();
    // Esc leaves the keyboard mode and gives the focus back.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    HWND GetPrevFocus() const { return m_hwndPrevFocus; }
    CToolTipCtrl* GetToolTip() const { return m_pTipCtrl; }
    // Asks the look again and re-lays out the bar.
    virtual void OnChangeVisualManager();
    // Set while the bar has its row and frame laid out round its new size.
    BOOL m_bFittingFrame = FALSE;
    // A rounded region while the bar sits in a dock bar and the look wants
    // one; otherwise the window stays rectangular.
    void ApplyRoundedRegion();
    void OnAfterChangeParent(CWnd* pWndOldParent) override;
    void OnAfterFloat() override;
    // Keeps the row its dock bar says it is in: the row its saved state
    // names.
    void StoreDockValue(int nRowIndex) override
    {
        m_nRowIndex = nRowIndex;
        m_bRowIndexValid = TRUE;
    }
    BOOL OnBeforeDock(CDARABaseControlBar** ppDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod) override;
    void OnAfterDock(CDARABaseControlBar* pBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod) override;
    // The colour of highlighted button text; the button text colour while unset.
    static COLORREF GetHotTextColor();

    // ---- personalised menus ----
    // The process-wide usage counts of the commands run from bars and menus.
    static CDARACmdUsageCount& GetCommandUsage();
    static void AddCommandUsage(UINT uiCommand);
    // Commands that personalised menus always show.
    static void SetBasicCommands(const std::vector<UINT>& commands) { s_basicCommands = commands; }
    static BOOL IsBasicCommand(UINT uiCommand);
    // Never while customizing, nor for recent-file and system commands;
    // otherwise when enough usage is known and the command is neither basic
    // nor frequently used.
    static BOOL IsCommandRarelyUsed(UINT uiCommand);
    // Whether the forbidden-command list holds the command.
    static BOOL IsCommandBarred(UINT uiCommand);
    static std::vector<UINT> s_basicCommands;

    static COLORREF s_clrTextHot;
    static BOOL s_bCustomizing;
    static BOOL s_bAltDragging;
    // Alt+drag moves buttons without the customization sheet.
    static BOOL s_bAltDragAllowed;
    // The bar whose button is selected while customizing.
    static CDARAToolBar* s_pCustomizeSelBar;
    static CSize s_sizeButtonNow;
    static CSize s_sizeImageNow;
    static CSize s_sizeMenuButton;
    static double s_largeRatio;
    static BOOL s_bImagesUnscaled;
    static CDARAImageStrip s_coldImages;
    static CDARAImageStrip s_largeImages;
    static CDARAImageStrip s_largeColdImages;
    static CDARAImageStrip s_largeDisabledImages;
    static CDARAImageStrip s_disabledMenuImages;
    static BOOL s_bLargeIcons;
    static BOOL s_bShowTooltips;
    static BOOL s_bShowShortcutKeys;
    // By how much the checked-button background is inset.
    static int s_nButtonMarginHorz;
    static int s_nButtonMarginVert;
    static CSize s_sizeButton;
    static CSize s_sizeImage;
    static CSize s_sizeMenuImage;
    static CDARAImageStrip s_images;
    static CDARAImageStrip s_disabledImages;
    static CDARAImageStrip s_menuImages;
    static CDARAImageStrip* s_pUserImages;
    static std::unordered_map<UINT, int> s_commandImages;
    // Commands the program does not permit anywhere: bars refuse them and
    // ribbon elements with such an id take no room.
    static std::vector<UINT> s_barredCommands;

    // Whether commands go to the top-level frame when the owner is no frame
    // (cleared for bars made as a dialog's controls).
    BOOL RouteCommandsToFrame() const { return m_bCommandsToFrame; }
    void RouteCommandsToFrame(BOOL bRoute) { m_bCommandsToFrame = bRoute; }
    enum : UINT_PTR { kHoverTimerId = 20 };

protected:
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override;
    // Control notifications go to the button hosting the control.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    // The tooltip control asks for a button's text.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Message handlers (a bar built on the toolbar may map its own).
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSize(UINT nType, int cx, int cy);
    // Fonts and the work area: the global fonts made again and the bar laid out anew.
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    // Customizing: the toolbars page follows a bar shown or hidden, and a
    // hidden bar gives up the selection.
    void OnShowWindow(BOOL bShow, UINT nStatus);
    // A right press gives the focus to the pane that holds the bar.
    void OnRButtonDown(UINT nFlags, CPoint point);
    // While customizing, a button that hosts the coloured control colours it.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // In a re-bar band the bar lays itself out again whenever it is moved
    // or sized, not only when its band is.
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnTimer(UINT_PTR nIDEvent);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnCustomizeCommand(UINT nID);
    void OnMouseLeave();
    void OnDestroy();
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnTbButtonCount(WPARAM wParam, LPARAM lParam);
    LRESULT OnTbGetItemRect(WPARAM wParam, LPARAM lParam);
    LRESULT OnTbGetButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnTbGetButtonText(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnResetPrompt(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBarOnGlass(WPARAM wParam, LPARAM lParam);
    // "VUZU_UPDATETOOLTIPS": with the toolbars' type (bit 2) the tooltip control is made again.
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    // The system's colours changed: the images are loaded again in the new colours.
    void OnSysColorChange();
    // Every shared and own image set loaded again from its resources.
    void ReloadAllImages();
    DECLARE_MESSAGE_MAP()
    // Hot tracking of a pointer move; FALSE when the move is to go no
    // further (the bar's own dragging is skipped).
    BOOL TrackHot(CPoint point);
    // The button under the point, separators and disabled buttons included.
    int ItemUnderPoint(CPoint point) const;
    // Customization: selects the button under the point, then resizes it
    // (a combo or edit button grabbed at its right edge) or drags it.
    // This bar takes the customization selection from the bar that held it.
    void TakeCustomizeSelection();
    void CustomizeButtonDown(UINT nFlags, CPoint point, int nIndex);
    void EndButtonResize(CPoint point, BOOL bApply);
    // The size-all cursor when the bar can be moved (a press on its empty space).
    void ShowMoveCursor();
    void DrawResizeOutline(const CRect& rectNew, const CRect& rectOld);
    BOOL StepMenu(int nStep);
    void UpdateButton(int nIndex);
    // The hot (highlighted) button changes; a derived bar follows after.
    virtual void SetHot(int nIndex);
    // After a customization command: AdjustLayout, and a docked bar is
    // refitted to its new size as well.
    void RelayoutAfterCustomize(BOOL bAlwaysFit);
    void ToggleGroupBefore(int nIndex);
    enum class AppearanceAnswer { Ok, Cancelled, Gone };
    // The appearance dialog for the button; Gone when the bar was closed
    // meanwhile or (bOnBar) the button is no longer on it.
    AppearanceAnswer RunAppearanceDialog(CDARAToolbarButton* pButton, BOOL bOnBar = TRUE);
    void SetButtonStyle(CDARAToolbarButton* pButton, UINT nStyleCmd);
    void ResetButtonImage(CDARAToolbarButton* pButton);
    // Puts the image the button shows on the clipboard; FALSE when there is
    // none to copy or the clipboard refused it.
    BOOL CopyButtonImage(CDARAToolbarButton* pButton);
    // The appearance dialog for the button; on OK the bar is laid out anew.
    void EditButtonAppearance(CDARAToolbarButton* pButton);
    // A new, empty menu made through the appearance dialog, inserted at the
    // index and opened; null when cancelled.
    CDARAToolbarMenuButton* InsertNewMenu(int nIndex);
    CWnd* GetOwnerOrParent() const;
    CFont* SelectOrientationFont(CDC& dc);
    void SizeReBarBand(CDARAReBar* pReBar);
    void DeleteList(CObList& list);
    // Reads a list of buttons, keeping only toolbar buttons.
    static BOOL ReadButtonList(CArchive& ar, CObList& list);

    static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    // The tooltip text of a button: the command's short text, else its caption.
    CString GetButtonTip(const CDARAToolbarButton* pButton) const;
    // The same with the command's shortcut key after it when tips show keys.
    CString GetButtonTipWithKeys(const CDARAToolbarButton* pButton) const;
public:
protected:
    // A derived bar's own tooltip text for a button; FALSE for the usual one.
    virtual BOOL GetOwnButtonTip(const CDARAToolbarButton* /*pButton*/, CString& /*strText*/) const { return FALSE; }
    // Command updates of the buttons through any command target.
    void UpdateButtonsFrom(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    static HHOOK s_hMouseHook;
    static CDARAToolBar* s_pHookBar;

    BOOL m_bReBarLayoutRunning = FALSE;  // the band's resize comes back as a position change
    // While a command chosen from the customization menu runs: the button
    // the menu was opened on.
    CDARAToolbarButton* m_pContextMenuButton = nullptr;
    int m_nMRULength = 32767;
    // The last archive read could not be used (the bar went back to its resource).
    BOOL m_bStateUnreadable = FALSE;
    BOOL m_bOwnSizes = FALSE;
    HWND m_hwndSibling = nullptr;
    // The bar and index of the button being dragged, and whether its own
    // bar took the drop (a move within the bar).
    static CDARAToolBar* s_pDragSourceBar;
    static int s_iDragSourceIndex;
    static BOOL s_bDropHandledBySource;

    // ---- the bar's state, in declaration order ----
public:
    CDARAImageStrip m_ownImages;
    CDARAImageStrip m_ownColdImages;
    CDARAImageStrip m_ownDisabledImages;
    CDARAImageStrip m_ownLargeImages;
    CDARAImageStrip m_ownLargeColdImages;
    CDARAImageStrip m_ownLargeDisabledImages;
    CDARAImageStrip m_ownMenuImages;
    CDARAImageStrip m_ownDisabledMenuImages;
    // The bar uses its own images and sizes, is not customized and saves
    // nothing of its own.
    BOOL m_bPrivate = FALSE;
    BOOL m_bFollowsLargeIcons = TRUE;
protected:
    CDARABarNcPainter m_ncPainter{this};
public:
    BOOL m_bTextUnderImages = FALSE;
protected:
    BOOL m_bUniformRowHeight = FALSE;
    int m_nUniformRowHeight = 0;
public:
    CSize m_sizeOwnButton{23, 22};
    CSize m_sizeOwnImage{16, 15};
    CSize m_sizeOwnButtonNow{23, 22};
    CSize m_sizeOwnImageNow{16, 15};
    BOOL m_bOwnImagesUnscaled = FALSE;
protected:
    int m_nPressedIndex = -1;
    int m_nHotIndex = -1;
public:
    // Customization: the selected button, the one dragged out of the bar
    // and where the drag began, a combo or edit button being resized.
    int m_nCustomizeSelIndex = -1;
protected:
    int m_nKeyboardIndex = -1;
    CObList m_buttons;
    CObList m_resourceButtons;
    CObList m_resetStateButtons;
    BOOL m_bResourceDiffers = FALSE;
public:
    // The bar remembers the window that had the focus before it.
    BOOL m_bReturnsFocus = TRUE;
    BOOL m_bInMiniFrame = FALSE;
protected:
    CBarButtonDropTarget m_dropTarget;
    CToolTipCtrl* m_pTipCtrl = nullptr;
    int m_nTipTools = 0;
    int m_nInsertIndex = -1;
    CRect m_rectInsertMark;
    CPen m_penInsertMark;
public:
    CDARAToolbarButton* m_pDraggedButton = nullptr;
    CPoint m_ptDragOrigin{-1, -1};
    BOOL m_bDragCopies = FALSE;
    BOOL m_bResizingButton = FALSE;
    CRect m_rectResizeOutline{0, 0, 0, 0};
    int m_nFirstImage = 0;
    UINT m_nResourceId = 0;
protected:
    BOOL m_bLeaveTracked = FALSE;
    CPoint m_ptMouseLast = CPoint(-1, -1);  // the last pointer position a move brought
public:
    BOOL m_bIsMenu = FALSE;
protected:
    HWND m_hwndPrevCapture = nullptr;
    HWND m_hwndPrevFocus = nullptr;  // a handle: SetCapture's CWnd is temporary
public:
    BOOL m_bDisableUnhandled = TRUE;
    BOOL m_bCommandsToFrame = TRUE;
protected:
    CSize m_sizeClientLast = CSize(0, 0);  // the client size the last window-position change gave
    std::unordered_map<wchar_t, CDARAToolbarButton*> m_mnemonics;
public:
    BOOL m_bButtonBorders = TRUE;
    BOOL m_bGreyDisabled = TRUE;
    // Upper limit of a stretched bar's length; 0: the parent's client size.
    int m_nStretchLimit = 0;
protected:
    CDARACustomizeButton* m_pChevron = nullptr;
public:
    // Whether the customize button's menu offers to add or remove buttons.
    BOOL m_bChevronAddRemove = FALSE;
    BOOL m_bPaired = FALSE;
    BOOL m_bPairFirst = FALSE;
    CDARAToolBar* m_pPairBar = nullptr;
    // The button for which the hover timer (20) runs.
    int m_nHoverTimerIndex = -10;
    // The look asked for a rounded window (kept from the last time it was asked).
    BOOL m_bRoundedRegion = FALSE;
    // Bars that place their buttons themselves keep them where they are when
    // the window changes size.
    BOOL m_bNoLayoutOnSize = FALSE;
};

#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
