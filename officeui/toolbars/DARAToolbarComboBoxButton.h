// A combo box on a toolbar. The button keeps its own copy of the items,
// selection and text (stored with the bar, carried to a new bar); its
// combo window stays hidden while the button paints a flat field through
// the look, and only the drop-down list and, for the drop-down style, an
// edit window laid over the field are seen. Every combo button of one
// command shows the same text and selection.
#pragma once

#include "officeui/controls/DARAEdit.h"
#include "officeui/toolbars/DARAToolbarButton.h"

#include <vector>

class CDARAComboBox;
class CDARAComboEdit;

class CDARAToolbarComboBoxButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARAToolbarComboBoxButton)
public:
    CDARAToolbarComboBoxButton();
    CDARAToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle = CBS_DROPDOWNLIST, int iWidth = 0);
    ~CDARAToolbarComboBoxButton() override;

    virtual int AddItem(LPCTSTR lpszItem, DWORD_PTR dwData = 0);
    virtual int AddSortedItem(LPCTSTR lpszItem, DWORD_PTR dwData = 0);
    virtual CComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect);
    virtual CEdit* CreateEdit(CWnd* pWndParent, const CRect& rect, DWORD dwEditStyle);
    virtual CEdit* GetEditCtrl();
    virtual void OnItemsChanged() {}
    virtual void OnBeforeItemDataCleared() {}
    virtual int CompareItems(LPCTSTR lpszItem1, LPCTSTR lpszItem2) const { return wcscmp(lpszItem1, lpszItem2); }
    virtual CString GetPrompt() const { return CString(); }

    BOOL SelectItem(int iIndex, BOOL bNotify = TRUE);
    int FindItem(LPCTSTR lpszText) const;
    // Index -1: the current selection. Null (0) out of range.
    LPCTSTR GetItem(int iIndex = -1) const;
    DWORD_PTR GetItemData(int iIndex = -1) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetCurSel() const { return m_iSelIndex; }
    const CString& GetText() const { return m_strEdit; }
    void SetHot(BOOL bHot);
    void Reposition();
    CComboBox* GetComboBox() const;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CDARAToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    BOOL ExportToMenuItem(CDARAToolbarMenuButton& menuItem) const override;
    void OnMove() override { Reposition(); }
    void OnSize(int iSize) override;
    HWND GetHwnd() override;
    BOOL IsResizable() const override { return TRUE; }
    BOOL OnControlNotify(int code) override;
    void OnAddToCustomizeList() override;
    void OnShow(BOOL bShow) override;
    void SetStyle(UINT nStyle) override;
    BOOL IsControlVisible() override;
    BOOL OwnsWindow(HWND hwnd) override;
    BOOL HasFocus() override;
    BOOL HasEditField() const override { return TRUE; }
    BOOL FillAccessibilityData(CWnd* pParent, CDARAAccessibilityData& data) override;
    HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor) override;
    void OnFontsChanged() override;
    void EnableControl(BOOL bEnable = TRUE) override;
    void SetOnGlass(BOOL bOnGlass) override;
    int DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    BOOL OnUpdateToolTip(CWnd* pWndParent, int iButtonIndex, CToolTipCtrl& tool, CString& text) override;

    DWORD m_dwStyle;
    int m_iWidth = 150;
    int m_nDropDownHeight = 150;
    CRect m_rectCombo;
    CRect m_rectButton;
    UINT m_uiMenuResID = 0;
    DWORD m_dwReserved1 = 0;
    DWORD m_dwReserved2 = 0;

protected:
    void DestroyWindows();
    // Copies the lists from the combo window (after the owner changed it).
    void ItemsFromCombo();
    // The other combo buttons of this command on every bar.
    std::vector<CDARAToolbarComboBoxButton*> Siblings() const;
    void SetEditText(const CString& text);

    CDARAComboBox* m_pWndCombo = nullptr;
    CDARAComboEdit* m_pWndEdit = nullptr;
    std::vector<CString> m_items;
    std::vector<DWORD_PTR> m_itemData;
    int m_iSelIndex = -1;
    BOOL m_bShown = FALSE;
    CString m_strEdit;
    BOOL m_bIsHotEdit = FALSE;

    friend class CDARAComboEdit;
};

// The edit window over a drop-down combo button's field: focus, typing,
// hovering and keys become the button's notifications; Enter sends the
// button's command.
class CDARAComboEdit : public CDARAEdit {
public:
    explicit CDARAComboEdit(CDARAToolbarComboBoxButton& combo) : m_combo(combo) {}

    // Keys and the wheel before translation: Enter, Tab, Escape and the
    // list keys belong to the field, not to the frame's accelerators.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Gone with its bar's window or by the button: the button forgets it.
    void PostNcDestroy() override;
    // The first submenu of the button's context menu at the cursor.
    BOOL ShowContextMenu();
    // The button's prompt in grey over an empty, unfocused field.
    void DrawPrompt(HDC hdc, const CString& prompt);

    CDARAToolbarComboBoxButton& m_combo;
    BOOL m_bTracked = FALSE;
};
