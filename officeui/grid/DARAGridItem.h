// One cell of the library's grid: its value (a VARIANT whose type is fixed by
// the first value it gets), the text shown for it and parsed back from its
// in-place editor, its drawing, and the mouse and key handling the row hands
// to it. The kinds (colour, date/time, check, hyperlink) and the Gantt
// chart's percentage cell derive from it.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleVariant.h"
#include "officeui/grid/DARAGridTypes.h"

class CDARAGridCtrl;
class CDARAGridRow;
class CDARAGridMergedRange;

// Flag bits of an item.
constexpr DWORD DARAGRID_HAS_LIST = 0x1;      // drop-down option list
constexpr DWORD DARAGRID_HAS_BUTTON = 0x2;    // "..." button
constexpr DWORD DARAGRID_HAS_SPIN = 0x4;      // spin control while edited
constexpr DWORD DARAGRID_VCENTER = 0x20;      // text centred vertically
constexpr DWORD DARAGRID_VBOTTOM = 0x40;      // text at the bottom
constexpr DWORD DARAGRID_MULTILINE = 0x200;   // multi-line editor
constexpr DWORD DARAGRID_WORDWRAP = 0x400;    // with 0x200: the editor wraps

class CDARAGridItem : public CObject {
    DECLARE_DYNCREATE(CDARAGridItem)
public:
    CDARAGridItem();
    explicit CDARAGridItem(const VARIANT& value, DWORD_PTR dwData = 0, LPCTSTR lpszEditMask = nullptr,
                           LPCTSTR lpszEditTemplate = nullptr, LPCTSTR lpszValidChars = nullptr);
    ~CDARAGridItem() override;

    // A value of another type than the item's is refused (FALSE). Program
    // changes are not reported to the owner.
    BOOL SetValue(const VARIANT& value, BOOL bRedraw = TRUE);
    const COleVariant& GetValue() const { return m_varValue; }
    void SetImage(int nImage, BOOL bRedraw = TRUE);
    int GetImage() const { return m_nImage; }
    void SetBackgroundColor(COLORREF clr, BOOL bRedraw = TRUE);
    void SetTextColor(COLORREF clr, BOOL bRedraw = TRUE);
    void Enable(BOOL bEnable);
    BOOL IsEnabled() const { return m_bEnabled; }
    void AllowEdit(BOOL bAllow) { m_bAllowEdit = bAllow; }
    BOOL IsAllowEdit() const { return m_bAllowEdit; }
    void Select(BOOL bSelect);
    BOOL IsSelected() const { return m_bSelected; }
    void Redraw();
    void SetOwnerRow(CDARAGridRow* pRow);
    CDARAGridRow* GetOwnerRow() const { return m_pRow; }
    CDARAGridCtrl* GetOwnerList() const;
    CDARAGridItem* HitTest(CPoint pt, int* pArea = nullptr);
    // The cached display text, rebuilt when the value changed.
    const CString& GetFormattedText();
    void AddOption(LPCTSTR lpszOption) { m_options.AddTail(lpszOption); }
    void RemoveAllOptions() { m_options.RemoveAll(); }
    const CStringList& GetOptions() const { return m_options; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetSpinRange(int nMin, int nMax) { m_nMinValue = nMin; m_nMaxValue = nMax; }
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData, BOOL bRedraw = FALSE)
    {
        m_dwData = dwData;
        if (bRedraw)
            Redraw();
    }
    const CRect& GetRect() const { return m_rect; }
    const CRect& GetButtonRect() const { return m_rectButton; }
    BOOL IsButtonPressed() const { return m_bButtonPressed; }
    int GetColumnId() const { return m_nColumn; }
    BOOL IsEditing() const { return m_bEditing; }
    CWnd* GetInPlaceWnd() const { return m_pWndInPlace; }
    CComboBox* GetComboWnd() const { return m_pWndCombo; }
    CSpinButtonCtrl* GetSpinWnd() const { return m_pWndSpin; }
    BOOL IsTruncated() const { return m_bTruncated; }
    BOOL IsChanged() const { return m_bChanged; }
    // The text the grid draws for the item and puts into its editor: the
    // item's own formatting (FormatItem, which each kind may replace).
    CString GetDisplayText() { return FormatItem(); }
    // The text of a value by its type, booleans with the captions of the
    // item's grid (none without a grid).
    CString FormatValue(const VARIANT& value) const;
    // Takes the editor's text as the value; FALSE refuses it and the editor
    // stays open.
    virtual BOOL ApplyEditorText();
    // Whether the value may be stored: TRUE without a grid, else the grid's
    // current permission (withdrawn while an edit is cancelled).
    BOOL CanStoreValue() const;

    // ---- virtual operations ----
    virtual int OnDrawValue(CDC* pDC, CRect rect);
    virtual int OnDrawIcon(CDC* pDC, CRect& rect);
    virtual COLORREF OnFillBackground(CDC* pDC, CRect rect);
    virtual void OnDrawButton(CDC* pDC, CRect rect);
    virtual void OnDrawBorders(CDC* pDC, CRect rect);
    virtual void OnPrintValue(CDC* pDC, CRect rect);
    // Hook for derived cells; nothing here calls it.
    virtual BOOL ExtensionCheck1(WPARAM, LPARAM) { return TRUE; }
    virtual CString FormatItem();
    virtual BOOL OnUpdateValue();
    virtual BOOL NotifyChanged();
    virtual BOOL OnEdit(LPPOINT lptClick);
    virtual CWnd* CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat);
    virtual CSpinButtonCtrl* CreateSpinControl(CRect rectSpin);
    virtual BOOL OnEndEdit();
    // A press of the cell's button: OnClickButton under the wait cursor,
    // reported when the shown text changed.
    virtual void DoClickButton(CPoint point);
    virtual void OnClickButton(CPoint point);
    virtual BOOL OnClickValue(UINT uiMsg, CPoint point);
    virtual BOOL OnDblClick(CPoint point);
    virtual void OnSelectCombo();
    virtual void OnCloseCombo();
    virtual BOOL OnSetCursor() const;
    virtual BOOL PushChar(UINT nChar);
    virtual CString GetValueTooltip();
    virtual CRect GetTooltipRect() const;
    virtual void OnRClickValue(CPoint, BOOL) {}
    // Hooks for derived cells; nothing here calls them.
    virtual void ExtensionHook1(LPARAM) {}
    virtual void ExtensionHook2(LPARAM) {}
    // The cell moved or changed size: a merged cell has its block laid out
    // again after the layout pass (the grid's merged-item list).
    virtual void OnPosSizeChanged(CRect rectOld);
    virtual void AdjustButtonRect();
    virtual void AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin);
    // The sides that carry grid lines, as 0/1 per side of the rectangle.
    virtual BOOL GetGridLineRect(CRect& rect) const;
    // Which sides carry grid lines: the bottom and the right.
    virtual void GetGridLines(BOOL& bTop, BOOL& bBottom, BOOL& bLeft, BOOL& bRight) const;
    // Merged blocks: joining (a reference is held) or leaving (null).
    virtual void SetMergedRange(CDARAGridMergedRange* pRange);
    virtual CDARAGridMergedRange* GetMergedRange() const { return m_pMerged; }
    // The block's rectangle, worked out from this cell's place (all zero
    // when not merged).
    virtual CRect GetMergedRect();
    virtual BOOL GetMergedCells(CDARAGridRange* pRange) const;
    virtual CDARAGridItem* GetMergedMainItem() const;
    virtual HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor);
    virtual CComboBox* CreateCombo(CWnd* pWndParent, CRect rect);
    virtual CEdit* CreateEditControl();
    virtual void DestroyInPlaceControls();
    virtual BOOL OnKillFocus(CWnd*) { return TRUE; }
    virtual BOOL OnEditKillFocus() { return TRUE; }
    virtual BOOL HasButton() const { return (m_dwFlags & (DARAGRID_HAS_LIST | DARAGRID_HAS_BUTTON)) != 0; }
    // Hook for derived cells; nothing here calls it.
    virtual BOOL ExtensionCheck2() { return TRUE; }
    virtual BOOL TextToVar(const CString& strText);
    virtual BOOL CanWriteBack() const { return CanStoreValue(); }

    // Position and index set by the row.
    void SetRect(const CRect& rect) { m_rect = rect; }
    void SetColumn(int nColumn) { m_nColumn = nColumn; }
    // Whether the value's type is edited as text (typing replaces it).
    BOOL IsTextType() const;

    // The editor while an edit runs, and a grid reached directly (an item
    // used outside a row); the row's grid wins.
    CWnd* m_pWndInPlace = nullptr;
    CDARAGridCtrl* m_pGridCtrl = nullptr;
    int m_nRow = -1;
    int m_nColumn = -1;

protected:
    // Reports a change to the owner and marks the item changed.
    void ReportChange();
    // Ends the edit as a typed key does: editor closed, capture released.
    void EndEditFromKey();
    // Text of the option after the editor's, the first after the last;
    // FALSE when the editor's text is no option.
    BOOL NextOption(CString& strNext) const;
    CString EditorText() const;
    void SetEditorText(const CString& strText);
    void InitDefaults();

    COleVariant m_varValue;
    CString m_strText;
    BOOL m_bTextStale = TRUE;
    CDARAGridRow* m_pRow = nullptr;
    DWORD_PTR m_dwData = 0;
    CString m_strEditMask;
    CString m_strEditTemplate;
    CString m_strValidChars;
    CStringList m_options;
    int m_nDropDownMinWidth = 50;
    int m_nDropDownHeight = 400;
    BOOL m_bEditing = FALSE;
    CComboBox* m_pWndCombo = nullptr;
    CSpinButtonCtrl* m_pWndSpin = nullptr;
    CRect m_rect;
    CRect m_rectButton;
    BOOL m_bButtonPressed = FALSE;
    BOOL m_bSelected = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bAllowEdit = TRUE;
    DWORD m_dwFlags = 0;
    BOOL m_bTruncated = FALSE;
    int m_nMinValue = 0;
    int m_nMaxValue = 0;
    COLORREF m_clrBackground = (COLORREF)-1;
    COLORREF m_clrText = (COLORREF)-1;
    int m_nImage = -1;
    BOOL m_bChanged = FALSE;
    // The editor was made here (and is deleted here); one handed in from
    // outside is left to its owner.
    BOOL m_bOwnEditor = FALSE;
    CDARAGridMergedRange* m_pMerged = nullptr;

    friend class CDARAGridRow;
    friend class CDARAGridCtrl;
};
