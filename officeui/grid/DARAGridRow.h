// One line of the library's grid: one item per column, and for group rows a
// list of sub-rows forming a tree. A row lays itself and its cells out at a
// vertical position, draws its cells, caption, expand box and marker, answers
// hit tests and hands mouse, key and edit events to the right item.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CDARAGridCtrl;
class CDARAGridItem;

// Click areas reported by HitTest.
constexpr int DARAGRID_AREA_EXPAND = 0;
constexpr int DARAGRID_AREA_ROW = 1;
constexpr int DARAGRID_AREA_ITEM = 2;
// Extra flag of the group rows built by grouping.
constexpr DWORD DARAGRID_AUTOGROUP = 0x100;

class CDARAGridRow : public CObject {
    DECLARE_DYNAMIC(CDARAGridRow)
public:
    explicit CDARAGridRow(int nColumnsNum = 0, DWORD_PTR dwData = 0, int nBlockSize = 10);
    CDARAGridRow(const CString& strGroupName, DWORD_PTR dwData = 0, int nBlockSize = 10);
    ~CDARAGridRow() override;

    void SetGroup(BOOL bGroup) { m_bGroup = bGroup; }
    void AllowSubItems(BOOL bAllow = TRUE) { m_bGroup = bAllow; }
    BOOL IsGroup() const { return m_bGroup; }
    BOOL IsAutoGroup() const { return (m_dwFlags & DARAGRID_AUTOGROUP) != 0; }
    CDARAGridItem* AddItem(CDARAGridItem* pItem);
    BOOL AddSubItem(CDARAGridRow* pRow, BOOL bRedraw = TRUE);
    int GetSubItemsCount(BOOL bRecursive = FALSE) const;
    void GetSubItems(std::vector<CDARAGridRow*>& rows, BOOL bRecursive = FALSE) const;
    void GetSubItems(CList<CDARAGridRow*, CDARAGridRow*>& rows, BOOL bRecursive = FALSE) const;
    CDARAGridRow* GetSubItem(int nIndex) const;
    BOOL IsSubItem(const CDARAGridRow* pRow) const;
    CDARAGridRow* FindSubItemById(int nId) const;
    void SetOwnerGrid(CDARAGridCtrl* pGrid);
    CDARAGridCtrl* GetOwnerList() const { return m_pGrid; }
    void Expand(BOOL bExpand = TRUE);
    BOOL IsExpanded() const { return m_bExpanded; }
    void SetExpandedDeep(BOOL bExpand);
    BOOL IsSelected() const;
    void SetSelectedFlag(BOOL bSelected) { m_bSelected = bSelected; }
    BOOL AreParentsExpanded() const;
    BOOL IsFilteredOut() const;
    void Redraw();
    void AdjustButtons();
    // While the row is editing, the first editor, option combo or spin
    // control among its items; null otherwise.
    CWnd* GetInPlaceEditWnd() const;
    CComboBox* GetInPlaceComboWnd() const;
    CSpinButtonCtrl* GetInPlaceSpinWnd() const;
    CDARAGridRow* HitTest(CPoint point, int& nColumn, CDARAGridItem*& pItem, int* pArea = nullptr);
    void Repos(int& y);
    void Shift(int dx, int dy);
    // Grouping by columns: makes the automatic group rows above this data
    // row for the levels below the one it shares with the previous row
    // (-1: none), appends them to the display list and returns the deepest
    // one. levelGroups holds the group row open at each level.
    CDARAGridRow* BuildGroupRows(std::vector<CDARAGridRow*>& displayRows, std::vector<CDARAGridRow*>& levelGroups,
                                 int sharedDepth);
    // Whether the group the data row sat in before the regrouping, that many
    // levels up, was expanded (TRUE for a group that did not exist).
    BOOL IsGroupExpandedSaved(const CDARAGridRow* row, int levels) const;
    // Moves the cells by the scrolling they missed while the row was out of
    // view (Shift moves only the row then).
    void ApplyPendingShift();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CDARAGridItem* GetItem(int nColumn) const;
    CDARAGridRow* GetParent() const { return m_pParent; }
    int GetRowId() const { return m_nIdRow; }
    const CRect& GetRect() const { return m_rect; }
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    BOOL IsEditing() const { return m_bEditing; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void Enable(BOOL bEnable) { m_bEnabled = bEnable; }
    virtual BOOL IsItemVisible() const;
    // Whether the grid shows rows as a tree (not sorted without grouping).
    BOOL IsTreeDisplay() const;

    // ---- virtual operations ----
    virtual CDARAGridItem* CreateItem(int nRow, int nColumn);
    virtual BOOL ReplaceItem(int nIndex, CDARAGridItem* pItem, BOOL bRedraw = TRUE, BOOL bRepos = FALSE);
    virtual BOOL OnItemChanged(CDARAGridItem* pItem, int nRow, int nColumn);
    // Whether the editor losing the focus may end the edit: the current
    // item's say while it edits with an editor, TRUE otherwise.
    virtual BOOL OnEditKillFocus();
    virtual void OnDrawName(CDC* pDC, CRect rect);
    virtual void OnDrawNameArea(CDC*, CRect) {}
    virtual void OnDrawExpandBox(CDC* pDC, CRect rect);
    virtual void OnDrawRowMarker(CDC* pDC, CRect rect);
    virtual void OnDrawItems(CDC* pDC, CRect rect);
    virtual void OnPrintName(CDC* pDC, CRect rect);
    virtual void OnPrintItems(CDC* pDC, CRect rect);
    virtual int GetHierarchyLevel() const;
    virtual void OnExpand(BOOL) {}
    virtual CString GetValuesText() const;
    virtual CString GetName() const;
    // The caption as a tip when it was cut short in the last paint.
    virtual CString GetNameTooltip() const { return m_bNameTruncated ? GetName() : CString(); }
    // A group row offers no tip over its value area.
    virtual CString GetGroupValueTooltip() const { return CString(); }
    // The caption's rectangle: the row, for a group row shown as a tree
    // after its indentation and expand box; empty when not laid out.
    virtual CRect GetNameRect() const;
    virtual BOOL OnUpdateValue();
    virtual BOOL OnEdit(LPPOINT lptClick);
    virtual BOOL OnEndEdit();
    virtual BOOL OnClickValue(UINT uiMsg, CPoint point);
    virtual BOOL OnDblClick(CPoint point);
    // Hook for derived rows; nothing here calls it.
    virtual void ExtensionHook1(WPARAM, LPARAM) {}
    virtual void OnClickName(CPoint) {}
    virtual void OnRClickName(CPoint) {}
    // A right press in the value area: the item under the point is told,
    // unless an edit runs.
    virtual void OnRClickValue(CPoint point, BOOL bSelChanged);
    // The option list of the current item: an entry chosen, the list closed.
    virtual void OnSelectCombo();
    virtual void OnCloseCombo();
    // Colours of an in-place editor in this row.
    virtual HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor);
    // Whether the focus leaving the grid for pNewWnd may end the edit.
    virtual BOOL OnKillFocus(CWnd* pNewWnd);
    // Text a derived row adds; nothing here calls it.
    virtual void GetExtraText(CString& strText) const { strText.Empty(); }
    // Told after a layout or a scroll moved the row.
    virtual void OnPosSizeChanged(CRect /*rectOld*/) {}
    virtual BOOL PushChar(UINT nChar);
    virtual BOOL HasValueField() const { return TRUE; }
    virtual void OnAdjustRowRect(CRect&) {}
    virtual void OnAdjustItemRect(CRect&, CDARAGridItem*) {}
    // Told, in a whole-row single-selection grid, of the row that became
    // current after this one (3) or before this one (2).
    virtual void ExtensionHook2(CDARAGridRow* /*pRow*/) {}
    virtual void ExtensionHook3(CDARAGridRow* /*pRow*/) {}

    std::vector<CDARAGridItem*> m_items;
    CDARAGridCtrl* m_pGrid = nullptr;
    DWORD_PTR m_dwData = 0;
    CRect m_rect;
    BOOL m_bEditing = FALSE;
    BOOL m_bGroup = FALSE;
    BOOL m_bExpanded = TRUE;
    BOOL m_bSelected = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bAllowTextInput = TRUE;
    DWORD m_dwFlags = 0;
    BOOL m_bNameTruncated = FALSE;
    CDARAGridRow* m_pParent = nullptr;
    std::vector<CDARAGridRow*> m_subRows;
    int m_nIdRow = -1;
    // The automatic group row this data row is placed under.
    CDARAGridRow* m_pGroupRow = nullptr;
    // Scrolling not yet applied to the cells of a row out of view: with
    // many rows, moving every cell on each scroll costs more than the paint.
    CPoint m_ptPendingShift;

private:
    CDARAGridItem* CurrentItemInRow() const;
    void ShiftItems(int dx, int dy);
};
