// The library's toolbars and their buttons. The toolbar code fills in their
// behaviour; the foundation needs the run-time classes, the list of live
// toolbars and what the looks read while drawing.
#pragma once

#include "officeui/docking/DARABaseControlBar.h"

class CDARABaseToolBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARABaseToolBar)
public:
    CDARABaseToolBar() = default;
};

class CDARAToolBar : public CDARABaseToolBar {
    DECLARE_DYNCREATE(CDARAToolBar)
public:
    CDARAToolBar() = default;

    // Every live toolbar; a toolbar enters it when its window is made and
    // leaves when the window is destroyed.
    static CObList& GetAllToolbars();

    // Passes a change of the library fonts on to the toolbar's buttons.
    virtual void FontsChanged() {}
    // Asks the look whether the toolbar wants a shaped window, applies or
    // removes the region and recalculates the layout.
    virtual void OnChangeVisualManager() {}

    // The colour of highlighted button text; the button text colour while unset.
    static COLORREF GetHotTextColor();
    static COLORREF s_clrTextHot;
    // Set while the toolbars are customised.
    static BOOL s_bCustomizeMode;
    // By how much the checked-button background is inset.
    static int s_nButtonMarginHorz;
    static int s_nButtonMarginVert;
};

// The bar of a popup menu.
class CDARAPopupMenuBar : public CDARAToolBar {
    DECLARE_DYNCREATE(CDARAPopupMenuBar)
public:
    CDARAPopupMenuBar() = default;
    // A palette menu: the bar is filled with the window colour.
    BOOL m_bPaletteMode = FALSE;
};

class CDARAOutlookBarPane : public CDARAToolBar {
    DECLARE_DYNCREATE(CDARAOutlookBarPane)
public:
    CDARAOutlookBarPane() = default;
    // The pane fills its own background.
    virtual void FillBackground(CDC* pDC, CRect rect) { pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_3DFACE)); }
};

// Button style bits the looks read.
constexpr UINT DARA_TBBS_CHECKED = 0x10000;
constexpr UINT DARA_TBBS_DISABLED = 0x40000;
constexpr UINT DARA_TBBS_INDETERMINATE = 0x100000;

class CDARAToolbarButton : public CObject {
    DECLARE_SERIAL(CDARAToolbarButton)
public:
    CDARAToolbarButton() = default;
    // Whether the button may be customised (read while customisation runs).
    virtual BOOL IsEditable() const { return TRUE; }
    virtual CWnd* GetParentWnd() const { return m_pWndParent; }
    virtual BOOL IsHighlighted() const { return m_bHighlighted; }

    UINT m_nID = 0;  // the command
    UINT m_nStyle = 0;
    CString m_strText;  // the caption
    BOOL m_bHighlighted = FALSE;
    CRect m_rect;
    CWnd* m_pWndParent = nullptr;
};

class CDARAToolbarMenuButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARAToolbarMenuButton)
public:
    CDARAToolbarMenuButton() = default;
    // Whether the button's menu is open.
    virtual BOOL IsDroppedDown() const { return m_bDroppedDown; }
    BOOL m_bDroppedDown = FALSE;
};

class CDARAShowAllButton : public CDARAToolbarMenuButton {
    DECLARE_DYNCREATE(CDARAShowAllButton)
public:
    CDARAShowAllButton() = default;
};

class CDARAOutlookButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARAOutlookButton)
public:
    CDARAOutlookButton() = default;
};
