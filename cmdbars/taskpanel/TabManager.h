// The tab manager: the window-independent model of a strip of tabs (items,
// the selected and the hot item, a scroll offset, navigation buttons), the
// colour sets and appearance sets that decide how tabs look, the painter
// that lays the strip out and draws it, and the tab control window that
// hosts a strip and shows the page of the selected tab.
#pragma once

#include "cmdbars/common/ColorValue.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/ToolTipController.h"

#include "cmdbars/common/VisualStyles.h"

#include "classlib/Afx.h"
#include "classlib/OleDragDrop.h"

#include <vector>

// The classes refer to one another in a ring: an item points to its manager, the manager answers
// its painter, and the painter is handed managers and items. The names therefore have to be
// declared before the first class body.
class CTKPTabManager;
class CTKPTabPainter;
class CTKPTabManagerItem;
class CTKPTabAppearanceSet;

// --- Items and the manager ----------------------------------------------------------

class CTKPTabManagerItem : public CCmdTarget {
    // Adds the run-time class data for IsKindOf and DYNAMIC_DOWNCAST. It needs a matching
    // IMPLEMENT_DYNAMIC in one source file, and it does not let the class be created by name as
    // DECLARE_DYNCREATE would.
    DECLARE_DYNAMIC(CTKPTabManagerItem)
public:
    CTKPTabManagerItem();
    // The page window is held as a plain HWND, so destroying an item leaves that window alive.
    // Whoever created the page still has to destroy it.
    ~CTKPTabManagerItem() override = default;

    void SetCaption(LPCWSTR caption);
    CString GetCaption() const;
    COLORREF GetColor() const;
    // Stores the handle and does nothing else: no window is shown, hidden or moved here. If the
    // item is already selected, the strip has to be updated separately before the new page can
    // take the old one's place.
    void SetHandle(HWND hwnd) { m_hwndClient = hwnd; }
    HWND GetHandle() const { return m_hwndClient; }
    void SetVisible(BOOL visible);
    BOOL IsVisible() const { return m_bVisible; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void Remove();
    BOOL IsSelected() const;
    BOOL IsHighlighted() const;
    CTKPTabManager* GetTabManager() const { return m_pManager; }

    int m_nLength = 0;
    int m_nContentLength = 0;
    int m_nImage = -1;
    // Starts at -1, which cannot be a position in the manager's array. GetItem on the manager
    // answers null for it, so an item that has not been placed is not mistaken for the first one.
    int m_nIndex = -1;
    BOOL m_bEnabled = TRUE;
    BOOL m_bVisible = TRUE;
    HWND m_hwndClient = nullptr;
    // Empty until a layout pass has given the tab a place, so code that reads it before then sees
    // no area at all.
    CRect m_rcItem{0, 0, 0, 0};
    CString m_strCaption;
    CString m_strTooltip;
    COLORREF m_clrItem = 0;
    // Null until the item is tied to a manager. GetTabManager hands this out unchecked, so callers
    // working with a detached item must test the result.
    CTKPTabManager* m_pManager = nullptr;
    int m_nRow = 0;
    BOOL m_bClosable = TRUE;
};

// A navigation button of the strip: scroll back (0), scroll forward (1), close (2).
class CTKPTabNavigateButton {
public:
    CTKPTabNavigateButton(CTKPTabManager* manager, int id, int displayMode);
    virtual ~CTKPTabNavigateButton() = default;

    // The length and, in Layout, the header rectangle are passed by pointer so that a button can
    // change the caller's value in place. Buttons handled one after another thus work on what the
    // previous ones left, which makes their order significant.
    virtual void AdjustWidth(int* length);
    virtual void PerformClick(HWND hwnd, CPoint point);
    virtual void Layout(CRect* header);
    virtual void DrawSymbol(CDC* dc, CRect rect) = 0;
    // The base does nothing on execution, while DrawSymbol is pure. A new kind of button must
    // therefore supply its symbol, but it may go without an action.
    virtual void OnExecute(BOOL) {}
    void Draw(CDC* dc);
    // Placement has no flag of its own: a rectangle of zero width or height means that the button
    // is not on the strip. Code that takes a button off the strip has to empty m_rcButton, or
    // IsPlaced goes on answering TRUE.
    BOOL IsPlaced() const { return !m_rcButton.IsRectEmpty(); }

    int m_nId;
    int m_nDisplayMode;
    int m_nWidth = 14;
    int m_nHeight = 15;
    CTKPTabManager* m_pManager;
    CRect m_rcButton{0, 0, 0, 0};
    BOOL m_bEnabled = TRUE;
    BOOL m_bPressed = FALSE;
    BOOL m_bHot = FALSE;

protected:
    BOOL ShouldPlace(CRect header) const;
};

class CTKPTabNavigateLeftButton : public CTKPTabNavigateButton {
public:
    explicit CTKPTabNavigateLeftButton(CTKPTabManager* manager) : CTKPTabNavigateButton(manager, 0, 1) {}
    void DrawSymbol(CDC* dc, CRect rect) override;
    void OnExecute(BOOL repeat) override;
};

class CTKPTabNavigateRightButton : public CTKPTabNavigateButton {
public:
    explicit CTKPTabNavigateRightButton(CTKPTabManager* manager) : CTKPTabNavigateButton(manager, 1, 1) {}
    void DrawSymbol(CDC* dc, CRect rect) override;
    void OnExecute(BOOL repeat) override;
};

class CTKPTabNavigateCloseButton : public CTKPTabNavigateButton {
public:
    // The id is 2 and the display mode 0, whereas both scroll buttons pass mode 1. The ids are
    // fixed in these constructors, and OnNavigateButtonClick of the manager receives such an id,
    // so renumbering a button affects the code that handles its click.
    explicit CTKPTabNavigateCloseButton(CTKPTabManager* manager) : CTKPTabNavigateButton(manager, 2, 0) {}
    void DrawSymbol(CDC* dc, CRect rect) override;
    void OnExecute(BOOL repeat) override;
};

class CTKPTabManagerBase {
public:
    virtual ~CTKPTabManagerBase() = default;
    // The one thing this interface asks for is a new layout. CTKPTabManager leaves it pure as
    // well, so the concrete strip decides which rectangle it lays out.
    virtual void Reposition() = 0;
};

// The rows of a strip: (first, last) item index pairs.
class CTKPTabRowArray {
public:
    explicit CTKPTabRowArray(CTKPTabManager* manager) : m_pManager(manager) {}
    // Makes n rows (keeping the pairs when the count is already n); row 0
    // covers every item.
    std::vector<std::pair<int, int>>& SetRowCount(int n);
    int GetCount() const { return static_cast<int>(rows.size()); }

    // Starts with one row whose pair is (0, -1). As the last index is inclusive, a loop from 0 to
    // -1 runs no times, so a strip without items still has a row but nothing in it. With three
    // items, the single row would be (0, 2).
    std::vector<std::pair<int, int>> rows{{0, -1}};
    CTKPTabManager* m_pManager;
};

class CTKPTabManager : public CTKPTabManagerBase {
public:
    CTKPTabManager();
    // Runs after the derived part has been destroyed. Reposition, RedrawControl, GetPaintManager
    // and DrawIcon have no body at this level, so neither the constructor nor the destructor may
    // reach them, not even through another method.
    ~CTKPTabManager() override;
    // The manager holds raw pointers to its items, buttons and rows, and the items point back to
    // it. A member-wise copy would share them between two strips while every item still named the
    // first, so copying is ruled out.
    CTKPTabManager(const CTKPTabManager&) = delete;
    CTKPTabManager& operator=(const CTKPTabManager&) = delete;

    // Virtual so that a derived strip can supply the text from elsewhere. Code that needs the
    // caption as shown should ask the manager instead of reading m_strCaption. The item is
    // dereferenced without a test and must not be null; the same holds for GetItemTooltip.
    virtual CString GetItemCaption(const CTKPTabManagerItem* item) const { return item->m_strCaption; }
    virtual COLORREF GetItemColor(const CTKPTabManagerItem* item) const;
    virtual CString GetItemTooltip(const CTKPTabManagerItem* item) const { return item->m_strTooltip; }
    virtual void OnItemsChanged();
    virtual void SetSelectedItem(CTKPTabManagerItem* item);
    virtual void OnKeyboardSelect(CTKPTabManagerItem* item);
    virtual void GetItemMetrics(CSize* size, CSize* minSize, CSize* maxSize) const;
    virtual CTKPTabPainter* GetPaintManager() const = 0;
    virtual void SetPaintManager(CTKPTabPainter*) {}
    // Pure, since the model has no window of its own and cannot invalidate anything. A strip
    // hosted in another kind of window supplies its own repaint here.
    virtual void RedrawControl() = 0;
    virtual BOOL IsAllowReorder() const { return m_bAllowReorder; }
    virtual void SetAllowReorder(BOOL allow) { m_bAllowReorder = allow; }
    virtual BOOL IsDrawStaticFrame() const;
    virtual BOOL DrawIcon(CDC* dc, CPoint point, CTKPTabManagerItem* item, BOOL draw, CSize* size) = 0;
    virtual int GetPosition() const;
    virtual void OnScroll(BOOL forward);
    virtual BOOL IsNavigateButtonAllowed(const CTKPTabNavigateButton* button) const;
    // Clicking and selecting are separate hooks: the default turns a click into a virtual
    // SetSelectedItem call. An override that does not call this version, or SetSelectedItem
    // itself, leaves the selection as it was.
    virtual void OnItemClick(CTKPTabManagerItem* item) { SetSelectedItem(item); }
    virtual void ReOrder(HWND hwnd, CPoint point, CTKPTabManagerItem* item);
    virtual void OnNavigateButtonClick(int) {}
    virtual BOOL IsMouseLocked() const { return FALSE; }
    virtual BOOL PerformKeyDown(HWND hwnd, UINT key);
    virtual BOOL HeaderHasFocus() const { return FALSE; }

    int GetItemCount() const { return static_cast<int>(m_arrItems.size()); }
    // The range check lets callers walk past either end without testing first. With three items,
    // GetItem(2) gives the last one, while GetItem(-1) and GetItem(3) give null. The count is cast
    // to int so that the comparison with a negative index is a signed one.
    CTKPTabManagerItem* GetItem(int index) const
    {
        return index >= 0 && index < GetItemCount() ? m_arrItems[static_cast<size_t>(index)] : nullptr;
    }
    CTKPTabManagerItem* GetSelectedItem() const { return m_pSelected; }
    CTKPTabManagerItem* GetHighlightedItem() const { return m_pHighlighted; }
    CTKPTabManagerItem* AddItem(int index, CTKPTabManagerItem* item = nullptr);
    BOOL DeleteItem(int index);
    void SetCurSel(int index);
    void SetScrollOffset(int offset);
    int GetScrollOffset() const { return m_nHeaderOffset; }
    int GetItemsLength() const;
    void EnsureVisible(CTKPTabManagerItem* item);
    CTKPTabManagerItem* HitTest(CPoint point) const;
    CTKPTabManagerItem* FindNextItem(int index, int step) const;
    BOOL PerformClick(HWND hwnd, CPoint point, BOOL navigateButtonsOnly);
    void PerformMouseMove(HWND hwnd, CPoint point);
    // The tooltip of a tab: its index, or -1 when it shows none.
    int PerformToolHitTest(HWND hwnd, CTKPTabManagerItem* item, TOOLINFOW* ti) const;
    void SetPosition(int position);
    // Installs the painter's appearance set of the code and lays out again.
    CTKPTabAppearanceSet* SetAppearance(int code);
    int GetLayout() const;
    BOOL IsActive() const { return m_bActive; }

    // The selected and the hot item are plain pointers to items of this strip, null when there is
    // none. Whatever takes an item out of m_arrItems has to clear those that still name it, or
    // they would outlive the item.
    CTKPTabManagerItem* m_pSelected = nullptr;
    CTKPTabManagerItem* m_pHighlighted = nullptr;
    int m_nHeaderOffset = 0;
    BOOL m_bAllowReorder = TRUE;
    BOOL m_bActive = TRUE;
    CSize m_szItem{70, 18};
    CSize m_szItemMin{0, 0};
    CSize m_szItemMax{0, 0};
    CRect m_rcHeader{0, 0, 0, 0};
    CRect m_rcControl{0, 0, 0, 0};
    CRect m_rcClient{0, 0, 0, 0};
    std::vector<CTKPTabManagerItem*> m_arrItems;
    std::vector<CTKPTabNavigateButton*> m_arrNavigateButtons;
    // Has no initial value here, unlike the pointers above, so a constructor has to set it before
    // any layout reads the rows.
    CTKPTabRowArray* m_pRows;
    int m_nScrollStep = 20;
};

// --- Colour sets --------------------------------------------------------------------------

class CTKPTabColorSet {
public:
    CTKPTabColorSet() = default;
    // Sets are held and passed as pointers to this base, so the destructor must be virtual for a
    // derived set, with its own members, to be destroyed properly through such a pointer.
    virtual ~CTKPTabColorSet() = default;

    virtual void RefreshMetrics();
    virtual void SetTextColor(CDC* dc, CTKPTabManagerItem* item);
    virtual void FillHeader(CDC* dc, CRect rect, CTKPTabManager* manager);
    virtual void FillClient(CDC* dc, CRect rect, CTKPTabManager* manager);
    virtual void FillStateButton(CDC* dc, CRect rect, CTKPTabManagerItem* item);
    // Unlike FillStateButton, this answers a colour. FillPolygon of the appearance sets passes
    // that answer on, so a drawing routine can learn which colour the tab was filled with, and an
    // override has to return a meaningful one.
    virtual COLORREF FillPropertyButton(CDC* dc, CRect rect, CTKPTabManagerItem* item);
    virtual void ExcludeClientCorners(CDC*, CRect, CTKPTabManager*) {}
    // Draws the button's frame and chooses the symbol's colour; may move the
    // rectangle the symbol is drawn in (a pressed button's symbol sinks).
    virtual void DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect) = 0;
    virtual COLORREF GetItemBackColor(CTKPTabManagerItem* item);
    virtual BOOL IsAppThemed() const { return FALSE; }

    // A two-colour fill across the strip; colour -2 is the halftone fill.
    void FillGradient(CDC* dc, CRect rect, COLORREF first, COLORREF second, int position);
    static COLORREF Index(UINT index);

    CTKPGradientColor m_clrHeaderFace;
    CTKPColorValue m_clrFrameBorder;
    CTKPColorValue m_clrControlFace;
    CTKPColorValue m_clrButtonHighlight;
    CTKPColorValue m_clrButtonSelected;
    CTKPColorValue m_clrButtonNormal;
    CTKPColorValue m_clrText;
    CTKPColorValue m_clrTextInactive;
    CTKPColorValue m_clrTextSelected;
    CTKPColorValue m_clrTextHighlight;
    CTKPColorValue m_clrTextDisabled;
    CTKPGradientColor m_clrStateButtonFace;
    CTKPGradientColor m_clrStateButtonBorder;
    CTKPColorValue m_clrEdgeHighlight, m_clrEdgeShadow, m_clrEdgeDarkShadow;
    CTKPColorValue m_clrTabBorder, m_clrTabBorderSelected, m_clrTabInnerFar, m_clrTabInnerTop;
    CTKPColorValue m_clrSlantSelected[6];
    CTKPColorValue m_clrSlantNormal[6];
    // Back pointer to the painter that uses the set, null until one is assigned. As there is room
    // for just one, a set should not be shared between painters.
    CTKPTabPainter* m_pPainter = nullptr;
};

class CTKPTabColorSetDefault : public CTKPTabColorSet {
public:
    void RefreshMetrics() override;
    // The flat and the visual-styles sets derive from this class and can fall back on this
    // drawing. A change here can therefore show in them too.
    void DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect) override;
};

class CTKPTabColorSetFlat : public CTKPTabColorSetDefault {
public:
    void RefreshMetrics() override;
    void DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect) override;
};

// Office colours (code 4), with the XP schemes' fixed palettes.
class CTKPTabColorSetOffice : public CTKPTabColorSet {
public:
    void RefreshMetrics() override;
    COLORREF FillPropertyButton(CDC* dc, CRect rect, CTKPTabManagerItem* item) override;
    void DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect) override;

    CTKPColorValue m_clrButtonHighlighted;  // background of the hot tab
    CTKPColorValue m_clrNavigateButtonBorder;
    BOOL m_bLunaTheme = FALSE;
    BOOL m_bGradientButton = TRUE;

protected:
    // Protected and not virtual: a helper shared with the light variant. That variant replaces
    // RefreshMetrics alone, so its fills and navigation buttons are drawn by the code of this
    // class, with different colour values.
    void ApplyOfficeColors();
};

// Light Office colours (code 16).
class CTKPTabColorSetOfficeLight : public CTKPTabColorSetOffice {
public:
    void RefreshMetrics() override;
};

// Through the system's visual styles when they are on (code 8), else as code 1.
class CTKPTabColorSetVisualStyles : public CTKPTabColorSetDefault {
public:
    void RefreshMetrics() override;
    void FillClient(CDC* dc, CRect rect, CTKPTabManager* manager) override;
    COLORREF FillPropertyButton(CDC* dc, CRect rect, CTKPTabManagerItem* item) override;
    void FillStateButton(CDC* dc, CRect rect, CTKPTabManagerItem* item) override;
    void DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect) override;
    void ExcludeClientCorners(CDC* dc, CRect rect, CTKPTabManager* manager) override;
    // This is the one override in the header; the other sets inherit FALSE. The answer is asked
    // for at run time because visual styles can be switched off while the program runs.
    BOOL IsAppThemed() const override;

private:
    CTKPVisualStyles m_themeTab;
    CTKPVisualStyles m_themeToolbar;
};

// --- Appearance sets ------------------------------------------------------------------------

class CTKPTabAppearanceSet {
public:
    CTKPTabAppearanceSet() = default;
    virtual ~CTKPTabAppearanceSet() = default;

    virtual void RefreshMetrics();
    virtual CRect GetHeaderRect(CRect rect, CTKPTabManager* manager);
    virtual CRect GetClientRect(CRect rect, CTKPTabManager* manager);
    // Read the margin through this method and not from m_rcHeaderMargin. The slanted, the slanted
    // rounded and the trapezoid sets override it, so for them the stored rectangle need not be the
    // margin in force.
    virtual CRect GetHeaderMargin() { return m_rcHeaderMargin; }
    virtual CRect GetClientMargin();
    virtual int GetButtonLength(CDC* dc, CTKPTabManagerItem* item);
    virtual int GetRowHeight(CTKPTabManager* manager);
    virtual void DrawTabControl(CTKPTabManager* manager, CDC* dc, CRect rect);
    virtual CRect DrawHeaderBackground(CTKPTabManager* manager, CDC* dc, CRect rect);
    // Layout and drawing as a whole live in this base, and most sets replace just the background
    // and the single tab. The list set is the exception: it overrides RepositionTabControl,
    // AdjustClientRect and DrawTabControl, so a change to these three here does not reach it by
    // itself.
    virtual void RepositionTabControl(CTKPTabManager* manager, CDC* dc, CRect rect);
    virtual void AdjustClientRect(CTKPTabManager* manager, CRect* rect);
    // Empty and not pure, so the base can be instantiated but paints no tabs. A new set that
    // forgets this override compiles and leaves the tabs blank.
    virtual void DrawSingleButton(CDC*, CTKPTabManagerItem*) {}
    virtual void DrawWorkspacePart(CDC* dc, LPRECT rect, int part);
    // The code of the colour set that suits the appearance; derived sets inherit it unless they
    // override it. The trapezoid set, for example, gets 2 from the flat set, while the rounded
    // set, also derived from the flat one, goes back to 1.
    virtual int GetDefaultColorSet() const { return 1; }

    static void InflateRectByPosition(CRect& rect, int l, int t, int r, int b, int position);
    static void DeflateRectByPosition(CRect& rect, int l, int t, int r, int b, int position);
    static void DrawLine(CDC* dc, COLORREF color, int x1, int y1, int x2, int y2);
    static void DrawSideLine(CDC* dc, CRect rect, int position, COLORREF first, COLORREF second);
    // A 1-pixel line through the points, each given as an offset from the one before.
    static void DrawPolyLine(CDC* dc, COLORREF color, const POINT* points, int count);
    // Fills the polygon (points as offsets, or absolute with `absolute`) with the
    // colour set's tab fill; the colour the fill answered.
    COLORREF FillPolygon(CDC* dc, CTKPTabManagerItem* item, const POINT* points, int count, int position,
                         BOOL absolute);
    CTKPTabColorSet* GetColorSet() const;
    int GetPosition(const CTKPTabManagerItem* item) const;

    CRect m_rcHeaderMargin{0, 0, 0, 0};
    int m_nRowSpacing = -2;
    int m_nButtonHeight = 18;
    CTKPTabPainter* m_pPainter = nullptr;
    BOOL m_bDrawLeftToRight = FALSE;
};

// Raised 3-D tabs with chamfered corners (code 0).
class CTKPTabAppearancePropertyPage : public CTKPTabAppearanceSet {
public:
    // The margin is set in the constructor body because a derived class cannot name a base's
    // member in its initialiser list. The arguments are left, top, right and bottom, so this
    // leaves 2, 3, 6 and 0.
    CTKPTabAppearancePropertyPage() { m_rcHeaderMargin.SetRect(2, 3, 6, 0); }
    CRect GetClientMargin() override;
    CRect DrawHeaderBackground(CTKPTabManager* manager, CDC* dc, CRect rect) override;
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
};

// Code 0, but only the selected and the hot tab are raised (code 1).
class CTKPTabAppearancePropertyPageSelected : public CTKPTabAppearancePropertyPage {
public:
    // Drawing is the one thing replaced, so margins and header background stay those of code 0.
    // Because the layout does not differ, a tab can change between raised and plain without moving
    // its neighbours.
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
};

// Tabs with a 45-degree leading edge (code 3).
class CTKPTabAppearanceSlanted : public CTKPTabAppearanceSet {
public:
    CTKPTabAppearanceSlanted() { m_rcHeaderMargin.SetRect(2, 3, 6, 0); }
    CRect GetHeaderMargin() override;
    CRect DrawHeaderBackground(CTKPTabManager* manager, CDC* dc, CRect rect) override;
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
    int GetDefaultColorSet() const override { return 4; }

protected:
    // Its point lists have the type that PolyLine below takes, which expects absolute points,
    // whereas DrawPolyLine of the base expects offsets. A corner through (10,20), (15,20) and
    // (15,28) is written like that for PolyLine, but from its start at (10,20) it continues as
    // (5,0) and (0,8) for DrawPolyLine.
    void DrawOutline(CDC* dc, CTKPTabManagerItem* item, const std::vector<POINT>& fill,
                     const std::vector<POINT>& outline, const std::vector<POINT>& innerFar,
                     const std::vector<POINT>& innerTop, COLORREF* filled);
    // DrawPolyLine through absolute points.
    static void PolyLine(CDC* dc, COLORREF color, const std::vector<POINT>& points);
};

// State buttons (code 4).
class CTKPTabAppearanceStateButtons : public CTKPTabAppearanceSet {
public:
    CTKPTabAppearanceStateButtons()
    {
        m_rcHeaderMargin.SetRect(2, 2, 4, 2);
        m_nRowSpacing = 0;
    }
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
    int GetDefaultColorSet() const override { return 2; }
};

// Flat tabs separated by lines, the selected one raised (code 5).
class CTKPTabAppearanceFlatSeparated : public CTKPTabAppearanceSet {
public:
    CTKPTabAppearanceFlatSeparated() { m_rcHeaderMargin.SetRect(4, 2, 4, 0); }
    CRect DrawHeaderBackground(CTKPTabManager* manager, CDC* dc, CRect rect) override;
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
    int GetDefaultColorSet() const override { return 2; }
};

// Full-width buttons stacked around the page (code 8).
class CTKPTabAppearanceList : public CTKPTabAppearanceSet {
public:
    // There is no single strip to report, since the buttons lie on different sides of the page.
    // Code that uses the header rectangle gets an empty one and must take the tabs' places from
    // the items themselves.
    CRect GetHeaderRect(CRect, CTKPTabManager*) override { return CRect(0, 0, 0, 0); }
    CRect GetClientRect(CRect rect, CTKPTabManager* manager) override;
    void RepositionTabControl(CTKPTabManager* manager, CDC* dc, CRect rect) override;
    void AdjustClientRect(CTKPTabManager* manager, CRect* rect) override;
    void DrawTabControl(CTKPTabManager* manager, CDC* dc, CRect rect) override;
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
};

// Tabs with steep sides and rounded outer corners, drawn left to right (code 9).
class CTKPTabAppearanceSlantedRounded : public CTKPTabAppearanceSlanted {
public:
    // The constructor of the slanted set runs first, so its margin of 2, 3, 6, 0 and its default
    // colour set 4 carry over. Just the drawing direction is changed here.
    CTKPTabAppearanceSlantedRounded() { m_bDrawLeftToRight = TRUE; }
    CRect GetHeaderMargin() override;
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
};

// Bordered flat rectangles (code 6).
class CTKPTabAppearanceFlat : public CTKPTabAppearanceSet {
public:
    CTKPTabAppearanceFlat() { m_rcHeaderMargin.SetRect(2, 2, 4, 0); }
    CRect DrawHeaderBackground(CTKPTabManager* manager, CDC* dc, CRect rect) override;
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
    int GetDefaultColorSet() const override { return 2; }
};

// Filled rectangles with rounded, softened corners (code 2).
class CTKPTabAppearanceRounded : public CTKPTabAppearanceFlat {
public:
    CTKPTabAppearanceRounded() { m_rcHeaderMargin.SetRect(2, 2, 4, 0); }
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
    int GetDefaultColorSet() const override { return 1; }
    BOOL m_bRoundedCorners = TRUE;
};

// Trapezoids slanting out by half the tab height on both sides (code 7).
class CTKPTabAppearanceTrapezoid : public CTKPTabAppearanceFlat {
public:
    CTKPTabAppearanceTrapezoid() { m_rcHeaderMargin.SetRect(2, 3, 2, 0); }
    CRect GetHeaderMargin() override;
    void DrawSingleButton(CDC* dc, CTKPTabManagerItem* item) override;
};

// --- The painter ------------------------------------------------------------------------------

class CTKPTabPainter : public CCmdTarget {
    DECLARE_DYNAMIC(CTKPTabPainter)
public:
    CTKPTabPainter();
    ~CTKPTabPainter() override;

    // The painter keeps no pointer to a strip: the manager comes in with the call, or is reached
    // through the item or button passed. State that belongs to one strip, such as the scroll
    // offset, therefore has to stay in the manager.
    virtual void DrawTabControl(CTKPTabManager* manager, CDC* dc, CRect rect);
    virtual void AdjustClientRect(CTKPTabManager* manager, CRect* rect);
    virtual void RepositionTabControl(CTKPTabManager* manager, CDC* dc, CRect rect);
    virtual int DrawItemContent(CDC* dc, CTKPTabManagerItem* item, CRect rect, BOOL draw);
    virtual void RefreshMetrics();
    virtual void DrawItemFocusRect(CDC* dc, CTKPTabManagerItem* item, CRect rect);

    CTKPTabAppearanceSet* SetAppearance(int code);
    // Takes a ready-made set instead of a code, which is the way to install a custom appearance.
    // SetColorSet does the same for colours.
    CTKPTabAppearanceSet* SetAppearanceSet(CTKPTabAppearanceSet* set);
    CTKPTabAppearanceSet* GetAppearanceSet() const { return m_pAppearanceSet; }
    int GetAppearance() const { return m_nAppearance; }
    CTKPTabColorSet* SetColor(int code);
    CTKPTabColorSet* SetColorSet(CTKPTabColorSet* set);
    CTKPTabColorSet* GetColorSet() const { return m_pColorSet; }
    int GetColor() const { return m_nColor; }
    // Stores the side and no more. The painter does not know which strip to lay out, so the tabs
    // keep their rectangles until a manager is repositioned; the same goes for SetLayout.
    void SetPosition(int position) { m_nPosition = position; }
    int GetPosition() const { return m_nPosition; }
    void SetLayout(int layout) { m_nLayout = layout; }
    int GetLayout() const { return m_nLayout; }
    void SetStyleFlag(BOOL disableThemeColors);
    void SetUseItemColors(BOOL use);
    void SetFontIndirect(const LOGFONTW* font, BOOL useSystemFont);
    void EnsureVisible(CTKPTabManager* manager, CTKPTabManagerItem* item);
    void DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect);
    void DrawTabRow(CTKPTabManager* manager, CDC* dc, CRect clip, int row);
    CRect LayoutNavigateButtons(CTKPTabManager* manager, CRect rect);
    void RepositionSingleRow(CTKPTabManager* manager, CDC* dc, CRect rect);
    void RepositionMultiRow(CTKPTabManager* manager, CDC* dc, CRect rect);
    static void ShrinkItemsToFit(CTKPTabManager* manager, int available);
    // Draws a caption shortened in its middle ("head...tail") to fit.
    static void DrawTextMiddleEllipsis(CDC* dc, const CString& text, CRect rect, UINT flags);

    BOOL m_bHotTracking = FALSE;
    BOOL m_bShowIcons = TRUE;
    BOOL m_bBoldSelected = FALSE;
    BOOL m_bBoldNormal = FALSE;
    BOOL m_bDisableThemeColors = FALSE;
    BOOL m_bUseItemColors = FALSE;
    int m_nClientFrame = 0;
    BOOL m_bStaticFrame = FALSE;
    CRect m_rcClientMargin{0, 0, 0, 0};
    CRect m_rcControlMargin{0, 0, 0, 0};
    CRect m_rcButtonMargin{0, 0, 0, 0};
    BOOL m_bInvertGradient = FALSE;
    BOOL m_bFillBackground = TRUE;
    CSize m_szIcon{16, 16};
    BOOL m_bMiddleEllipsis = FALSE;
    BOOL m_bNoPrefix = TRUE;
    BOOL m_bMultiRowFixedSelection = FALSE;
    BOOL m_bMultiRowJustify = TRUE;
    BOOL m_bDrawFocusRect = TRUE;
    BOOL m_bSelectOnDragOver = TRUE;
    // Each set is kept beside the code it was chosen by, here and in m_nAppearance, m_pColorSet
    // and m_nColor. Go through the setters, because assigning one field directly would leave the
    // pair disagreeing. The initial codes match: appearance 0 names 1 as its default colour set.
    CTKPTabAppearanceSet* m_pAppearanceSet = nullptr;
    CTKPTabColorSet* m_pColorSet = nullptr;
    int m_nAppearance = 0;
    int m_nColor = 1;
    int m_nPosition = 0;
    int m_nLayout = 0;
    // A CFont that already holds a font has to be released with DeleteObject before it is created
    // anew, and it must not be selected into a device context at that moment.
    CFont m_fontNormal, m_fontBold, m_fontVertical, m_fontVerticalBold;
    BOOL m_bUseSystemFont = TRUE;
    int m_nToolTipMode = 2;
    int m_nAutoColorIndex = 0;
};

// --- The tab control window ------------------------------------------------------------------------

class CTKPTabCtrlWnd;

// Brings forward the page whose tab something is dragged over; nothing can
// be dropped on the tabs themselves.
class CTKPTabCtrlDropTarget : public COleDropTarget {
public:
    explicit CTKPTabCtrlDropTarget(CTKPTabCtrlWnd* tabs) : m_pTabs(tabs) {}
    // OLE calls this again and again during a drag, even while the pointer rests, so it has to be
    // cheap and must cope with the same tab many times over. The point is in client coordinates of
    // the window.
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;

private:
    // Not owned: the class has no destructor that would release it. The window must outlive the
    // target, or the registration must be revoked before the window goes.
    CTKPTabCtrlWnd* m_pTabs;
};

// CWnd has to come first in the list of bases, as MFC's message maps and run-time classes rely on
// it. The manager part therefore lies at another address in the object, so convert between CWnd
// and CTKPTabManager pointers with static_cast or implicitly, not with reinterpret_cast.
class CTKPTabCtrlWnd : public CWnd, public CTKPTabManager {
    DECLARE_DYNAMIC(CTKPTabCtrlWnd)
public:
    CTKPTabCtrlWnd();
    ~CTKPTabCtrlWnd() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    CTKPTabManagerItem* InsertItem(int index, LPCWSTR caption, HWND hwndClient, int image);

    void Reposition() override;
    void SetSelectedItem(CTKPTabManagerItem* item) override;
    void OnKeyboardSelect(CTKPTabManagerItem* item) override;
    CTKPTabPainter* GetPaintManager() const override { return m_pPaintManager; }
    void SetPaintManager(CTKPTabPainter* painter) override;
    void RedrawControl() override;
    BOOL DrawIcon(CDC* dc, CPoint point, CTKPTabManagerItem* item, BOOL draw, CSize* size) override;
    // The source of the tab icons (the window's own).
    CTKPImageManager* GetImageManager() const { return m_pImageManager; }
    void OnItemClick(CTKPTabManagerItem* item) override;
    void OnNavigateButtonClick(int id) override;
    BOOL HeaderHasFocus() const override;
    // MFC's tooltip support calls this and takes -1 to mean that there is no tool at the point.
    // PerformToolHitTest of the manager uses the same convention, so its answer can be passed
    // through unchanged.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* ti) const override;
    CTKPToolTipController* GetToolTipContext() const { return m_pToolTipContext; }
    CTKPTabCtrlDropTarget* GetDropTarget() const { return m_pDropTarget; }

protected:
    // Sees each message before the message map is searched. Whatever is not dealt with has to go
    // on to the base class, or the handlers below are not reached.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // MFC calls this both for a window made by Create and for an existing one that is subclassed.
    // Setup that needs the window handle works for both ways when it is done here, and it cannot
    // be done in the constructor, where no handle exists yet.
    void PreSubclassWindow() override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    // Windows sends WM_MOUSELEAVE after a request through TrackMouseEvent, and each request is
    // used up by one message. Mouse moves have to ask again, or a tab stays hot after the pointer
    // has left.
    void OnMouseLeave();
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    // Inside a dialog, the dialog manager takes the arrow keys for itself unless the control
    // claims them in this answer. It therefore decides which keys reach OnKeyDown there.
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    // Windows sends WM_SYSCOLORCHANGE to top-level windows, so as a child this control depends on
    // its parent to pass the message down.
    void OnSysColorChange();
    // The handlers above are not virtual and are reached through entries in the message map. A new
    // handler stays without effect until it has an entry there.
    DECLARE_MESSAGE_MAP()

    HWND m_hwndClient = nullptr;
    // Has no initial value here, unlike the pointers after it, and GetPaintManager returns it
    // unchecked. The constructor has to set it before anything lays out or draws the strip.
    CTKPTabPainter* m_pPaintManager;
    CTKPImageManager* m_pImageManager = nullptr;
    CTKPTabCtrlDropTarget* m_pDropTarget = nullptr;
    CTKPToolTipController* m_pToolTipContext = nullptr;
};
