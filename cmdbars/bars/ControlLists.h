// Placeholders for lists that change at run time: the open MDI windows, the
// toolbars, an embedded object's verbs, the recent files and the tab-group
// actions. Each rebuilds its list right after itself whenever its bar lays
// out, hiding itself while the list shows; in customization mode it stays
// as one item that can be moved or deleted (onto popup bars only). Also
// the grid selector, a picker of rows and columns.
#pragma once

#include "cmdbars/bars/ControlButton.h"

class CRecentFileList;

// Command ids of the placeholders.
constexpr int TKPID_WINDOWLIST = 35000;
constexpr int TKPID_CUSTOMIZE = 35001;
constexpr int TKPID_WORKSPACEACTIONS = 35002;
constexpr int TKPID_RECENTFILELIST = 35003;
constexpr int TKPID_TOOLBARLIST = 59392;
constexpr int TKPID_OLEVERBS = 57872;
constexpr int TKPID_FILE_MRU_FIRST = 57616;
// Notification code of the selector's selection.
constexpr UINT TKPN_SELECTORCHANGE = 0x1006;

// The placeholder for a list's command id (the OLE verbs and the
// recent-file id 57616 only from a menu, given by its item text; 35003 only
// when not from a menu); null for other ids.
CTKPControlButton* TKPCreateListPlaceholder(int id, LPCWSTR menuText);

// What the five placeholders share: a list can be dropped on popup bars
// only, and a rebuild removes the last list before inserting the new one.
class CTKPControlListPlaceholder : public CTKPControlButton {
public:
    BOOL IsCustomizeDragOverAvail(CTKPCommandBar* bar, CPoint point, DWORD& effect) override;

protected:
    // Removes the controls right after this one while they match.
    template <class Match>
    void RemoveFollowing(Match match);
    // Inserts a temporary button after `after` (or after this control).
    CTKPControl* InsertAfter(CTKPControl* after, int id, const CString& caption);
};

class CTKPControlWindowList : public CTKPControlListPlaceholder {
    DECLARE_SERIAL(CTKPControlWindowList)
public:
    void OnCalcDynamicSize(DWORD layoutFlags) override;
    // Shared by every window list.
    static int s_nFirstWindowId;
    static int s_nMaxWindowCount;
};

class CTKPControlToolbars : public CTKPControlListPlaceholder {
    DECLARE_SERIAL(CTKPControlToolbars)
public:
    void OnCalcDynamicSize(DWORD layoutFlags) override;
};

class COleClientItem;

class CTKPControlOleItems : public CTKPControlListPlaceholder {
    DECLARE_SERIAL(CTKPControlOleItems)
public:
    void OnCalcDynamicSize(DWORD layoutFlags) override;
    // The item active in place in the site frame's active view, when its
    // document is an OLE document and the item shows its user interface;
    // null otherwise.
    virtual COleClientItem* GetActiveOleItem();
    // Lets the platform put the item's verb menu into the empty menu.
    virtual void FillVerbMenu(COleClientItem* item, CMenu* menu);
};

class CTKPControlRecentFileList : public CTKPControlListPlaceholder {
    DECLARE_SERIAL(CTKPControlRecentFileList)
public:
    void OnCalcDynamicSize(DWORD layoutFlags) override;
    virtual CRecentFileList* GetRecentFileList();
    virtual int GetFirstCommandId() const { return TKPID_FILE_MRU_FIRST; }
};

class CTKPControlWorkspaceActions : public CTKPControlListPlaceholder {
    DECLARE_SERIAL(CTKPControlWorkspaceActions)
public:
    void OnCalcDynamicSize(DWORD layoutFlags) override;
};

// A grid of cells the user drags out (tables, layouts); applications draw
// the cells' contents in DrawItem.
class CTKPControlSelector : public CTKPControl {
    DECLARE_SERIAL(CTKPControlSelector)
public:
    CTKPControlSelector() = default;

    virtual void DrawItem(CDC*, const CRect&, COLORREF) {}
    void SetSelection(CSize selection, BOOL force = FALSE);
    CSize GetSelection() const { return m_szSelection; }
    CSize GetResult() const { return m_szResult; }
    CSize GetGrid() const { return m_szGrid; }

    CSize GetSize(CDC* dc) override;
    void Draw(CDC* dc) override;
    void OnCalcDynamicSize(DWORD layoutFlags) override;
    void Copy(CTKPControl* source, BOOL recursive = FALSE) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    BOOL OnSetSelected(int state) override;
    void DoPropExchange(CTKPPropExchange* px) override;

    CSize m_szItemsCount{5, 4};
    CSize m_szItemsMax{12, 12};
    CSize m_szSelection{0, 0};
    CSize m_szItemSize{28, 28};
    CSize m_szResult{0, 0};
    CSize m_szGrid{5, 4};
    BOOL m_bResizing = FALSE;

    // The grid grown towards a point dragged beyond it (client
    // coordinates), capped at the largest grid.
    static CSize GrowGrid(CSize grid, CSize itemSize, CSize maximum, CPoint origin, CPoint point);
};
