// The base of every item shown on a ribbon: command and texts, key-tip keys,
// the rectangle the layout gave it, its interaction state, the three size
// modes and the links to its containers. Elements are plain objects drawn
// into their host window's DC.
#pragma once

#include "classlib/Afx.h"

class CDARARibbonCategory;
class CDARARibbonPanel;
class CDARARibbonButtonsGroup;
class CDARARibbonButton;
class CDARARibbonPanelMenuBar;
class CDARARibbonBar;
class CDARARibbonQuickAccessToolbar;
class CDARARibbonCmdUI;
class CDARARibbonKeyTip;
class CDARAPopupMenu;
struct CDARAAccessibilityData;

class CDARABaseRibbonElement;
typedef CArray<CDARABaseRibbonElement*, CDARABaseRibbonElement*> CDARARibbonElementArray;
typedef CArray<CDARARibbonKeyTip*, CDARARibbonKeyTip*> CDARARibbonKeyTipArray;

class CDARABaseRibbonElement : public CObject {
    DECLARE_DYNAMIC(CDARABaseRibbonElement)
public:
    CDARABaseRibbonElement();
    ~CDARABaseRibbonElement() override;
    CDARABaseRibbonElement(const CDARABaseRibbonElement&) = delete;
    CDARABaseRibbonElement& operator=(const CDARABaseRibbonElement&) = delete;

    virtual void SetID(UINT nID) { m_nID = nID; }
    virtual void SetText(LPCTSTR lpszText);
    virtual void SetKeys(LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys = nullptr);
    virtual void SetTextAlwaysOnRight(BOOL bSet = TRUE) { m_bTextAlwaysOnRight = bSet; }
    virtual CString GetToolTipText() const;
    virtual CString GetDescription() const { return m_strDescription; }
    virtual void SetToolTipText(LPCTSTR lpszText) { m_strToolTip = lpszText ? lpszText : L""; }
    virtual void SetDescription(LPCTSTR lpszText) { m_strDescription = lpszText ? lpszText : L""; }

    virtual BOOL IsHighlighted() const { return m_bIsHighlighted; }
    virtual BOOL IsFocused() const { return m_bIsFocused; }
    virtual BOOL IsPressed() const { return m_bIsPressed; }
    virtual BOOL IsDisabled() const { return m_bIsDisabled; }
    virtual BOOL IsChecked() const { return m_bIsChecked; }
    virtual BOOL IsDroppedDown() const { return m_bIsDroppedDown; }
    virtual BOOL IsAlwaysLarge() const { return m_bIsAlwaysLarge; }

    // Size modes: large (neither flag), intermediate, compact.
    virtual BOOL ChangeSizeStep(BOOL bSmaller);
    virtual BOOL CanShrink() const;
    virtual CSize GetSize(CDC* pDC);
    virtual CSize GetRegularSize(CDC* pDC) = 0;
    virtual CSize GetCompactSize(CDC* pDC) { return GetRegularSize(pDC); }
    virtual CSize GetIntermediateSize(CDC* pDC) { return GetRegularSize(pDC); }
    virtual BOOL HasLargeMode() const { return FALSE; }
    virtual BOOL HasIntermediateMode() const { return TRUE; }
    virtual BOOL HasCompactMode() const { return FALSE; }
    virtual BOOL SetInitialMode(BOOL bCompact = FALSE);
    BOOL IsLarge() const { return !m_bCompactMode && !m_bIntermediateMode; }

    // nType 0: the large image, 1: the small one.
    enum { ImageLarge = 0, ImageSmall = 1 };
    virtual CSize GetImageSize(int /*nType*/) const { return CSize(0, 0); }
    virtual BOOL IsSeparator() const { return FALSE; }
    virtual BOOL IsTabStop() const { return TRUE; }
    virtual void DrawImage(CDC* /*pDC*/, int /*nType*/, CRect /*rectImage*/) {}
    virtual void OnAfterChangeRect(CDC* pDC);
    virtual void OnShow(BOOL /*bShow*/) {}
    virtual CDARABaseRibbonElement* HitTest(CPoint /*pt*/) { return this; }
    virtual CDARARibbonPanel* GetParentPanel() const;
    virtual CWnd* GetParentWnd() const;
    virtual void SetParentRibbonBar(CDARARibbonBar* pBar) { m_pRibbonBar = pBar; }
    virtual BOOL HasMenu() const { return FALSE; }
    virtual void OnShowPopupMenu();
    virtual BOOL CanBeAddedToQuickAccessToolBar() const;
    virtual BOOL IsWholeRowHeight() const { return FALSE; }
    virtual UINT GetID() const { return m_nID; }
    virtual BOOL IsAutoRepeatMode(int& /*nDelay*/) const { return FALSE; }
    virtual BOOL OnAutoRepeat() { return FALSE; }
    virtual BOOL StretchToWholeHeight(CDC* pDC, int nHeight);
    // Draws the element's image in a menu's image column; TRUE when drawn.
    virtual BOOL OnDrawMenuImage(CDC* pDC, CRect rect);
    virtual void SetParentCategory(CDARARibbonCategory* pParent) { m_pParent = pParent; }
    virtual void CopyFrom(const CDARABaseRibbonElement& src);
    virtual void SetParentMenu(CDARARibbonPanelMenuBar* pMenuBar) { m_pParentMenu = pMenuBar; }
    virtual void SetOriginal(CDARABaseRibbonElement* pOriginal);
    // Adds the element's row to a customisation list (the element as its
    // item data); the row's index, or -1 when the element is not listed.
    // bDeep lists a button's sub-items as well.
    virtual int AddToListBox(CListBox* pWndListBox, BOOL bDeep);
    // The element as a row of a commands list: the first nTextOffset pixels
    // hold its image, the text follows. Rows never look disabled.
    virtual void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                              BOOL bHighlighted);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnCalcTextSize(CDC* /*pDC*/) {}
    virtual void CleanUpSizes() {}
    virtual BOOL CanBeStretched() { return TRUE; }
    virtual BOOL CanBeStretchedHorizontally() { return m_bCanStretchHorizontally; }
    virtual BOOL CanReduceWidth() { return FALSE; }
    virtual void ReduceWidth() {}
    virtual BOOL IsAlignByColumn() const { return TRUE; }
    virtual void ClosePopupMenu();
    virtual CDARABaseRibbonElement* Find(const CDARABaseRibbonElement* p) { return p == this ? this : nullptr; }
    virtual CDARABaseRibbonElement* FindByID(UINT nID) { return m_nID == nID ? this : nullptr; }
    virtual CDARABaseRibbonElement* FindByData(DWORD_PTR dwData) { return m_dwData == dwData ? this : nullptr; }
    virtual CDARABaseRibbonElement* FindByOriginal(CDARABaseRibbonElement* pOriginal)
    {
        return m_pOriginal == pOriginal ? this : nullptr;
    }
    virtual void UpdateTooltipInfo();
    virtual BOOL OnAddToQAToolbar(CDARARibbonQuickAccessToolbar& qat);
    virtual UINT GetNotifyID() { return m_nID; }
    virtual void Redraw();
    // Elements with child windows (edit boxes) destroy them here.
    virtual void DestroyCtrl() {}
    virtual CDARABaseRibbonElement* GetPressed() { return IsPressed() ? this : nullptr; }
    virtual CDARABaseRibbonElement* GetDroppedDown() { return IsDroppedDown() ? this : nullptr; }
    virtual CDARABaseRibbonElement* GetHighlighted() { return IsHighlighted() ? this : nullptr; }
    virtual CDARABaseRibbonElement* GetFocused() { return IsFocused() ? this : nullptr; }
    virtual void OnDrawKeyTip(CDC* pDC, CRect rect, BOOL bIsMenu);
    virtual CSize GetKeyTipSize(CDC* pDC);
    virtual CRect GetKeyTipRect(CDC* /*pDC*/, BOOL /*bIsMenu*/) { return CRect(); }
    virtual BOOL OnKey(BOOL bIsMenuKey);
    virtual void AddToKeyList(CDARARibbonKeyTipArray& arElems);
    // A key typed in a menu that shows the element; TRUE when it took it.
    virtual BOOL OnMenuKey(UINT /*nUpperChar*/) { return FALSE; }
    virtual void GetElementsByID(UINT nID, CDARARibbonElementArray& arElems);
    virtual void GetVisibleElements(CDARARibbonElementArray& arElems);
    virtual void GetElements(CDARARibbonElementArray& arElems) { arElems.Add(this); }
    virtual void OnRTLChanged(BOOL /*bIsRTL*/) {}
    // The element became a sub-item of a button.
    virtual void OnAddToMenu(CDARARibbonButton* /*pParentButton*/) {}
    virtual BOOL IsStandalone() const { return m_pRibbonBar == nullptr; }
    // The keys moved the highlight of the popup this element opened.
    virtual void OnChangeMenuHighlight(CDARARibbonPanelMenuBar* /*pBar*/, CDARABaseRibbonElement* /*pHot*/) {}
    virtual int NotifyHighlightListItem(int nIndex);
    virtual BOOL IsPaletteIcon() const { return FALSE; }
    // A copy in a panel popup that lies outside what the popup shows now.
    virtual BOOL IsScrolledOut() const;
    virtual CDARABaseRibbonElement* GetFirstTabStop() { return IsTabStop() && !m_rect.IsRectEmpty() ? this : nullptr; }
    virtual CDARABaseRibbonElement* GetLastTabStop() { return IsTabStop() && !m_rect.IsRectEmpty() ? this : nullptr; }
    virtual void GetItemIDsList(CList<UINT, UINT>& lstItems) const;
    virtual void OnLButtonDown(CPoint pt);
    virtual void OnLButtonUp(CPoint /*pt*/) {}
    virtual void OnMouseMove(CPoint /*pt*/) {}
    virtual void OnLButtonDblClk(CPoint /*pt*/) {}
    virtual void OnHighlight(BOOL /*bHighlight*/) {}
    virtual void OnSetFocus(BOOL /*bSet*/) {}
    virtual void OnUpdateCmdUI(CDARARibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    virtual BOOL NotifyControlCommand(int /*nCode*/, int /*nNotifyCode*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
    {
        return FALSE;
    }
    virtual BOOL ReplaceByID(UINT /*nID*/, CDARABaseRibbonElement* /*pElem*/) { return FALSE; }
    virtual void OnEnable(BOOL /*bEnable*/) {}
    virtual void OnCheck(BOOL /*bCheck*/) {}
    virtual int GetDropDownImageWidth() const;
    virtual BOOL OnProcessKey(UINT /*nChar*/) { return FALSE; }
    virtual BOOL HasFocus() const { return FALSE; }
    // Fills the accessibility record of the element; pParent is its host.
    virtual BOOL SetACCData(CWnd* pParent, CDARAAccessibilityData& data);
    virtual int DrawRibbonText(CDC* pDC, const CString& str, CRect rect, UINT uiDTFlags,
                               COLORREF clrText = (COLORREF)-1);
    // The text of such a row, from the image column on, 3 pixels in from
    // either side.
    void DrawListRowText(CDC* pDC, const CString& strText, int nTextOffset, CRect rect);

    // The rectangle the looks draw into.
    virtual CRect GetRect() const { return m_rect; }
    // The left-arrow key on the element moves within the menu that shows it
    // rather than closing that menu (a gallery's icons).
    virtual BOOL KeepsMenuOnLeftKey() const { return FALSE; }

    CDARARibbonBar* GetTopLevelRibbonBar() const;
    // Whether the element sits in a panel menu shown as a vertical menu.
    BOOL IsMenuMode() const { return m_bMenuMode; }
    // Records the popup the element opened (null: it closed) and shows the
    // element dropped down while one is open.
    void SetDroppedDown(CDARAPopupMenu* pPopup);
    CDARAPopupMenu* GetPopupMenu() const { return m_pPopupMenu; }
    // Sends the command of the root element to the frame; TRUE when sent.
    BOOL NotifyCommand(BOOL bWithDelay = FALSE);
    // The popup menu bar ran a command chosen in this element's popup.
    void OnAfterMenuCommand(UINT nID);
    // A label with its mnemonics removed ("&&" stays one ampersand).
    static CString StripMnemonics(const CString& str);
    // The key of a label's mnemonic ("&x" gives x), empty when none.
    static CString MnemonicKey(const CString& str);
    // A string resource of the program; FALSE when there is none.
    static BOOL LoadRibbonString(UINT nID, CString& str);
    // A string resource of the program, or the library's own wording when
    // the program has none.
    static CString RibbonText(UINT nID, LPCTSTR lpszDefault);

    int m_Location = 0;
    UINT m_nID = 0;
    DWORD_PTR m_dwData = 0;
    CString m_strText;
    CString m_strKeys;
    CString m_strMenuKeys;
    BOOL m_bTextAlwaysOnRight = FALSE;
    CRect m_rect;
    CDARARibbonCategory* m_pParent = nullptr;
    CDARARibbonButtonsGroup* m_pParentGroup = nullptr;
    CDARARibbonPanelMenuBar* m_pParentMenu = nullptr;
    CDARARibbonBar* m_pRibbonBar = nullptr;
    BOOL m_bCompactMode = FALSE;
    BOOL m_bIntermediateMode = FALSE;
    BOOL m_bFloatyMode = FALSE;
    BOOL m_bQuickAccessMode = FALSE;
    BOOL m_bIsHighlighted = FALSE;
    BOOL m_bIsFocused = FALSE;
    BOOL m_bIsPressed = FALSE;
    BOOL m_bIsDisabled = FALSE;
    BOOL m_bIsChecked = FALSE;
    // Checked as one of a group of choices (a command-UI update's radio).
    BOOL m_bIsRadio = FALSE;
    int m_nMenuArg = 0;
    BOOL m_bIsDroppedDown = FALSE;
    CDARABaseRibbonElement* m_pOriginal = nullptr;
    CString m_strToolTip;
    CString m_strDescription;
    int m_nRow = -1;
    BOOL m_bDontNotify = FALSE;
    // The popup the element opened, while it is open.
    CDARAPopupMenu* m_pPopupMenu = nullptr;
    int m_nTextOffset = 0;
    BOOL m_bGroupLayoutFlag = FALSE;
    BOOL m_bIsVisible = TRUE;
    BOOL m_bIsDefaultMenuLook = FALSE;
    BOOL m_bIsAlwaysLarge = FALSE;
    BOOL m_bDrawDefaultIcon = TRUE;
    BOOL m_bIsOnPaletteTop = FALSE;
    BOOL m_bPopupNotified = FALSE;
    BOOL m_bIsTabElement = FALSE;
    BOOL m_bAutoLoadTooltip = TRUE;
    BOOL m_bShowShortcutKeys = TRUE;
    BOOL m_bWholeRowHeight = FALSE;
    BOOL m_bCanStretchHorizontally = FALSE;
    // Set by the panel menu that shows the element as a menu item.
    BOOL m_bMenuMode = FALSE;

protected:
    // Closes the open popup unless it is locked open (FALSE then) and
    // forgets it.
    BOOL ClosePopupWindow();
};

// A line between elements: vertical on a panel, horizontal in a menu.
class CDARARibbonSeparator : public CDARABaseRibbonElement {
    DECLARE_DYNCREATE(CDARARibbonSeparator)
public:
    explicit CDARARibbonSeparator(BOOL bIsHorizontal = FALSE) : m_bIsHorizontal(bIsHorizontal) {}
    BOOL IsSeparator() const override { return TRUE; }
    BOOL IsTabStop() const override { return FALSE; }
    CSize GetRegularSize(CDC*) override { return CSize(4, 4); }
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    int AddToListBox(CListBox* pWndListBox, BOOL bDeep) override;
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    // A separator in a button's menu runs across it.
    void OnAddToMenu(CDARARibbonButton*) override { m_bIsHorizontal = TRUE; }

    BOOL m_bIsHorizontal;
};

// Whether a command ID stands for a command (0 and -1 do not).
inline bool DARAIsRibbonCommand(UINT nID) { return nID != 0 && nID != (UINT)-1; }
// The command of an item of the windows list; the item keeps its child
// window in m_dwData.
constexpr UINT kWindowsListItemID = 0xFF00;
