// The drop-down box of a bar: a popup control whose popup bar holds one
// list-box window. With an edit field (drop-down) the user may type, with
// prefix completion from the list; without one (drop-down list) the
// control draws the selected item itself. Its owner hears the platform's
// CBN_* codes through the toolkit's control notification.
#pragma once

#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/PopupBar.h"

class CTKPControlComboBox;

// The popup bar of a combo box: a popup list-box window.
class CTKPControlComboBoxList : public CTKPPopupBar {
    DECLARE_SERIAL(CTKPControlComboBoxList)
public:
    CTKPControlComboBoxList();

    // The list-box window, made on first use (hidden).
    BOOL CreateListWindow();
    int AddString(LPCWSTR text);
    int GetCount() const;
    void ResetContent();
    // Shows the list below the combo box: rows as many as the items, at most
    // the combo's drop-down count, at least one.
    void Open(CTKPControlComboBox* combo);
    void Close();
    BOOL IsOpen() const { return m_pCombo != nullptr; }
    // A key for the list while the combo box has the focus; TRUE when used.
    BOOL ProcessKey(CTKPControlComboBox* combo, UINT key, LPARAM keyData);
    // The open list tracks like a menu: a click elsewhere, Escape, another
    // application coming forward or the frame moving ends the tracking,
    // which closes the list through its combo box.
    BOOL SetTrackingMode(int mode, BOOL selectFirst = TRUE, BOOL fromKeyboard = FALSE) override;
    // Keys while open: Esc closes (a focused box restores it itself), Tab
    // goes on, Enter confirms, the rest move through the list.
    int OnHookKeyDown(UINT key, LPARAM keyData) override;
    // The wheel turned while the list is open scrolls the list.
    int OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;
    // The list and the box it drops from: a click on the box is the box's.
    int IsPointInBar(POINT screen) const override;
    // The size Open gives the window for an item height and count.
    static CSize ListSize(int itemHeight, int itemCount, int dropDownCount, int width);

    BOOL IsCustomizable() const override { return FALSE; }
    void DrawCommandBar(CDC* dc) override;
    // The list's frame over the window rectangle (window coordinates): paint
    // manager colour 43 outside, the window colour inside.
    void DrawFrame(CDC* dc, const CRect& window);
    void Copy(CTKPCommandBar* source, BOOL recursive = FALSE) override;
    // The popup bar's values, then the items and the selected one.
    void DoPropExchange(CTKPPropExchange* px) override;
    // The text of the item at the index; empty when there is none.
    CString GetItemText(int index) const;

    // Styles of the list box added to the popup styles.
    DWORD m_dwListStyle = LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
    CTKPControlComboBox* m_pCombo = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CTKPControlComboBox : public CTKPControlPopup, public CTKPEditHost {
    DECLARE_SERIAL(CTKPControlComboBox)
public:
    CTKPControlComboBox();
    ~CTKPControlComboBox() override;

    CTKPControlComboBoxList* GetList() const;
    int AddString(LPCWSTR text);
    int GetCount() const;
    int GetCurSel() const;
    void SetCurSel(int index);
    // The text of the list's selected item.
    virtual CString GetListText() const;
    // Draws the box's interior: the selection, the icon and, without an
    // edit, the selected item or the hint.
    virtual void DrawEditText(CDC* dc, CRect rect);
    // The box's text: the list's selected item.
    virtual CString GetText() const;
    // The edit's text (empty while the hint shows), or the selected item's.
    CString GetEditText() override;
    void SetDropDownListStyle(BOOL dropDownList = TRUE) { SetHasEdit(!dropDownList); }
    void SetHasEdit(BOOL hasEdit);
    BOOL HasEdit() const { return m_bHasEdit; }
    void SetAutoComplete(BOOL autoComplete) { m_bAutoComplete = autoComplete; }
    void SetDropDownItemCount(int count) { m_nDropDownItemCount = count; }
    int GetWidth() const { return m_nWidth; }

    virtual CTKPEdit* CreateEditWindow();
    virtual void OnSelChanged();
    virtual void AdjustEditRect(CRect& rect);

    // CTKPEditHost
    CTKPControl* GetHostControl() override { return this; }
    void OnEditSetFocus(HWND oldFocus) override;
    void OnEditKillFocus() override;
    void OnEditChanged() override;
    void OnEditRightButton() override;
    void OnAutoSuggestShown() override;

    void SetEnabled(BOOL enabled) override;
    void SetFocused(BOOL focused) override;
    BOOL IsFocused() const override { return m_bFocused; }
    void SetRect(const CRect& rect) override;
    BOOL IsCaptionVisible() override { return m_nComboStyle == 1 && !GetCaption().IsEmpty(); }
    BOOL Compare(CTKPControl* other) override;
    void SetHideFlags(DWORD flags) override;
    void OnExecute() override;
    void OnCalcDynamicSize(DWORD layoutFlags) override;
    void OnUnderlineActivate() override { SetFocused(TRUE); }
    BOOL IsFocusable() const override { return TRUE; }
    int OnHookKeyDown(UINT key, LPARAM keyData) override;
    void SetParent(CTKPCommandBar* bar) override;
    void Copy(CTKPControl* source, BOOL recursive = FALSE) override;
    BOOL OnSetPopup(BOOL open) override;
    void OnClick(BOOL keyboard, CPoint point) override;
    void OnMouseHover() override;
    BOOL OnSetSelected(int state) override;
    BOOL IsCustomizeResizeAllow() const override { return TRUE; }
    int GetCustomizeMinWidth() const override { return m_nButtonWidth + m_nLabelWidth + 5; }
    void SetWidth(int width) override;
    // The box's values; a box one types in keeps its text too.
    void DoPropExchange(CTKPPropExchange* px) override;

    BOOL m_bHasEdit = FALSE;
    int m_nComboStyle = 0;
    int m_nWidth = 100;
    int m_nSavedSel = -1;
    BOOL m_bDelayReposition = FALSE;
    int m_nLabelWidth = 0;
    int m_nButtonWidth = 15;
    BOOL m_bAutoComplete = FALSE;
    BOOL m_bSuppressCompletion = FALSE;
    BOOL m_bFocused = FALSE;
    int m_nEditIconId = 0;
    BOOL m_bSelEndOk = FALSE;
    int m_nDropDownItemCount = 12;
    int m_nCurSel = -1;

private:
    HWND ListHwnd() const;
    void CloseList();
};
