// The task panel: a child window of groups shown one below the other, each
// with a caption and, when expanded, a client area of items (links that act
// like buttons, text lines, items hosting a child window). Groups expand,
// collapse and move in animation steps; the panel reports clicks and
// changes to its owner with WM_TASKPANEL_NOTIFY.
//
// Every colour, font, metric and pixel comes from the panel's paint
// manager, chosen by a theme code; the base paint manager is the classic
// look (code 0).
#pragma once

#include "cmdbars/common/ColorValue.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/ToolTipController.h"
#include "cmdbars/taskpanel/TaskPanelAccessible.h"

#include "classlib/Afx.h"
#include "classlib/OleDataSource.h"
#include "classlib/OleDragDrop.h"

#include <vector>

class CTKPTaskPanel;
class CTKPTaskPanelGroup;
class CTKPTaskPanelGroupItem;
class CTKPTaskPanelItems;
class CTKPTaskPanelPaintManager;
class CTKPTaskPanelEditItem;
class CTKPPropExchange;

#define WM_TASKPANEL_NOTIFY 10220

enum {
    TPN_ITEMCLICK = 1,
    TPN_ITEMRCLICK = 2,
    TPN_BEGINDRAG = 3,
    TPN_RENAMEITEM = 4,
    TPN_ITEMDROPPED = 5,
    TPN_GROUPEXPANDING = 6,
    TPN_EXPANDDONE = 7,
    TPN_ITEMDBLCLICK = 8,
    TPN_FOCUSCHANGED = 9,
};

// Item types.
enum {
    TKP_TPITEM_GROUP = 0,
    TKP_TPITEM_LINK = 1,
    TKP_TPITEM_TEXT = 2,
    TKP_TPITEM_CONTROL = 3,
};

// Default marker: a margin component holding it takes the paint manager's value.
constexpr LONG TKP_TP_DEFAULT = static_cast<LONG>(0x80000000);

struct TPN_EXPANDINGINFO {
    CTKPTaskPanelGroup* pGroup;
    BOOL bExpanding;
};

// --- Items -------------------------------------------------------------------------

// The common part of groups and group items. Reference counted: the
// collection holding an item keeps one reference, the panel one each for
// its hot, focused and active item.
class CTKPTaskPanelItem : public CCmdTarget, public CTKPAccessibleProvider {
    DECLARE_DYNCREATE(CTKPTaskPanelItem)
public:
    CTKPTaskPanelItem();
    ~CTKPTaskPanelItem() override;

    // The item's IAccessible (no reference added).
    IAccessible* GetAccessible();
    HRESULT AccessibleParent(IDispatch** parent) override;
    HRESULT AccessibleName(long childId, BSTR* name) override;
    HRESULT AccessibleDescription(long childId, BSTR* description) override;
    HRESULT AccessibleRole(long childId, long* role) override;
    HRESULT AccessibleState(long childId, long* state) override;
    HRESULT AccessibleSelect(long flags, long childId) override;
    HRESULT AccessibleLocation(long* left, long* top, long* width, long* height, long childId) override;
    HRESULT AccessibleHitTest(long x, long y, VARIANT* child) override;

    virtual BOOL IsAcceptFocus() const;
    // The item itself for groups and plain items, the owner group for group items.
    virtual CTKPTaskPanelItem* GetItemGroup() const { return const_cast<CTKPTaskPanelItem*>(this); }
    // In the panel's client coordinates.
    virtual CRect GetItemRect() const { return CRect(0, 0, 0, 0); }
    virtual void DoPropExchange(CTKPPropExchange* px);

    // The drag and clipboard form: a class record and the properties.
    HGLOBAL SaveToGlobalMemory();
    static CTKPTaskPanelItem* LoadFromFile(CFile* file);
    static CTKPTaskPanelItem* CreateFromData(COleDataObject* dataObject);
    static CLIPFORMAT GetClipboardFormat();

    void SetCaption(LPCWSTR caption);
    const CString& GetCaption() const { return m_strCaption; }
    void SetTooltip(LPCWSTR tooltip) { m_strTooltip = tooltip; }
    const CString& GetTooltip() const { return m_strTooltip; }
    void SetID(int id);
    int GetID() const { return m_nID; }
    void SetType(int type);
    int GetType() const { return m_nType; }
    void SetIconIndex(int index);
    int GetIconIndex() const { return m_nIconIndex; }
    // The icon of the item at the width, from the panel's image manager;
    // null when there is none.
    CTKPImageIcon* GetImage(int width) const;
    void SetEnabled(BOOL enabled);
    BOOL GetEnabled() const { return m_bEnabled; }
    void SetVisible(BOOL visible);
    BOOL IsVisible() const { return m_bVisible; }
    void SetAllowDrag(int flags) { m_nAllowDrag = flags; }
    int GetAllowDrag() const;
    void SetAllowDrop(BOOL allow) { m_bAllowDrop = allow; }
    BOOL IsAllowDrop() const;
    BOOL IsGroup() const { return m_nType == TKP_TPITEM_GROUP; }

    void RedrawPanel() const;
    void RepositionPanel() const;

    BOOL IsHot() const;
    BOOL IsPressed() const;
    BOOL IsFocused() const;
    BOOL IsDragged() const;
    BOOL IsDropHighlighted() const;

    void Remove();
    int GetIndex() const;
    void CalcTextRect(CDC* dc, CRect& rect, UINT format);
    CTKPTaskPanelPaintManager* GetPaintManager() const;
    CTKPTaskPanel* GetTaskPanel() const { return m_pPanel; }
    CTKPTaskPanelItems* GetParentItems() const { return m_pParentItems; }
    CRect GetTextRect() const { return m_rcText; }

protected:
    // The accessibility part: the item's IAccessible, made on first demand.
    CTKPAccessibleObject* m_pAccessible = nullptr;

public:
    CTKPTaskPanel* m_pPanel = nullptr;

protected:
    CString m_strCaption;
    CString m_strTooltip;
    int m_nID = 0;
    int m_nType = TKP_TPITEM_LINK;

public:
    CTKPTaskPanelItems* m_pParentItems = nullptr;

protected:
    int m_nIconIndex = -1;
    BOOL m_bEnabled = TRUE;
    BOOL m_bAllowDrop = TRUE;
    int m_nAllowDrag = 1;
    CRect m_rcText{0, 0, 0, 0};
    UINT m_nTextFormat = 0;
    BOOL m_bVisible = TRUE;

public:
    CRect m_rcIconPadding;

protected:
    // The IAccessible state bits every kind of item shares.
    long GetAccessibleState() const;
    void ReleaseAccessible();
    // IID_IAccessible is answered by the item's accessible object.
    LPUNKNOWN GetInterfaceHook(const void* iid) override;

    friend class CTKPTaskPanelItems;
};

// The ordered, reference-holding collection of items.
class CTKPTaskPanelItems : public CCmdTarget {
    DECLARE_DYNCREATE(CTKPTaskPanelItems)
public:
    explicit CTKPTaskPanelItems(CTKPTaskPanel* panel = nullptr);
    ~CTKPTaskPanelItems() override;

    virtual CRuntimeClass* GetItemRuntimeClass() const { return RUNTIME_CLASS(CTKPTaskPanelItem); }
    void DoPropExchange(CTKPPropExchange* px);

    CTKPTaskPanelItem* Add(CTKPTaskPanelItem* item, int id);
    CTKPTaskPanelItem* InsertAt(int index, CTKPTaskPanelItem* item);
    int IndexOf(const CTKPTaskPanelItem* item) const;
    void Move(CTKPTaskPanelItem* item, int newIndex);
    void Remove(CTKPTaskPanelItem* item) { RemoveAt(IndexOf(item)); }
    void RemoveAt(int index);
    void Clear(BOOL reposition);
    int GetCount() const { return static_cast<int>(m_arrItems.size()); }
    CTKPTaskPanelItem* GetAt(int index) const
    {
        return index >= 0 && index < GetCount() ? m_arrItems[static_cast<size_t>(index)] : nullptr;
    }
    int GetNextVisibleIndex(int index, int step) const;
    CTKPTaskPanelItem* GetFirstVisibleItem() const { return GetAt(GetNextVisibleIndex(-1, 1)); }
    CTKPTaskPanelItem* GetLastVisibleItem() const { return GetAt(GetNextVisibleIndex(GetCount(), -1)); }

    CTKPTaskPanel* m_pPanel;

protected:
    std::vector<CTKPTaskPanelItem*> m_arrItems;

public:
    CCmdTarget* m_pOwner = nullptr;
};

class CTKPTaskPanelGroups : public CTKPTaskPanelItems {
public:
    explicit CTKPTaskPanelGroups(CTKPTaskPanel* panel) : CTKPTaskPanelItems(panel) {}
    CRuntimeClass* GetItemRuntimeClass() const override;
};

class CTKPTaskPanelGroupItems : public CTKPTaskPanelItems {
public:
    explicit CTKPTaskPanelGroupItems(CTKPTaskPanel* panel) : CTKPTaskPanelItems(panel) {}
    CRuntimeClass* GetItemRuntimeClass() const override;
};

class CTKPTaskPanelGroupItem : public CTKPTaskPanelItem {
    DECLARE_SERIAL(CTKPTaskPanelGroupItem)
public:
    CTKPTaskPanelGroupItem();
    ~CTKPTaskPanelGroupItem() override;

    CTKPTaskPanelItem* GetItemGroup() const override;
    CTKPTaskPanelGroup* GetGroup() const;
    CRect GetItemRect() const override;
    void DoPropExchange(CTKPPropExchange* px) override;
    BOOL PrepareDataSource(COleDataSource* source, BOOL withText);
    HRESULT AccessibleState(long childId, long* state) override;
    HRESULT AccessibleSelect(long flags, long childId) override;
    HRESULT AccessibleDefaultAction(long childId, BSTR* action) override;
    HRESULT AccessibleDoDefaultAction(long childId) override;
    virtual CRect PlaceItem(CRect rect);
    virtual void DrawItem(CDC* dc, CRect rect);
    virtual CString GetDragText() const { return m_strDragText; }
    void OnAnimate(int steps);

    BOOL IsBold() const { return m_bBold; }
    void SetBold(BOOL bold) { m_bBold = bold; }
    BOOL IsSelected() const;
    void SetSelected(BOOL selected);
    CRect GetItemRectInGroup() const { return m_rcItem; }

    void TakeSnapshot();

    CRect m_rcMargins;
    CRect m_rcItem{0, 0, 0, 0};

protected:
    BOOL m_bBold = FALSE;
    BOOL m_bSelected = FALSE;

public:
    HWND m_hWnd = nullptr;
    CSize m_szItemSize{0, 0};
    // The control window's picture, shown while its group animates.
    CBitmap m_bmpSnapshot;
    CSize m_szSnapshot{0, 0};
    CString m_strDragText;
    BOOL m_bAutoHeight = FALSE;
};

class CTKPTaskPanelGroup : public CTKPTaskPanelItem {
    DECLARE_SERIAL(CTKPTaskPanelGroup)
public:
    explicit CTKPTaskPanelGroup(CTKPTaskPanel* panel = nullptr);
    ~CTKPTaskPanelGroup() override;

    BOOL IsAcceptFocus() const override;
    CRect GetItemRect() const override;
    void DoPropExchange(CTKPPropExchange* px) override;
    HRESULT AccessibleState(long childId, long* state) override;
    HRESULT AccessibleDefaultAction(long childId, BSTR* action) override;
    HRESULT AccessibleDoDefaultAction(long childId) override;

    CTKPTaskPanelGroupItem* AddLinkItem(int id, int iconIndex);
    CTKPTaskPanelGroupItem* AddTextItem(LPCWSTR text);
    CTKPTaskPanelGroupItem* GetAt(int index) const;
    int GetItemCount() const { return m_pItems->GetCount(); }
    CTKPTaskPanelGroupItem* GetNextVisibleItem(int index, int step) const;
    CTKPTaskPanelGroupItems* GetItems() const { return m_pItems; }

    BOOL IsExpanded() const;
    void SetExpanded(BOOL expanded);
    BOOL IsExpandable() const;
    void SetExpandable(BOOL expandable) { m_bExpandable = expandable; }
    BOOL IsExpandPending() const { return m_bExpandPending; }
    BOOL IsCaptionVisible() const { return m_bCaptionVisible; }
    void ShowCaption(BOOL show);
    BOOL IsSpecialGroup() const { return m_bSpecial; }
    void SetSpecialGroup(BOOL special) { m_bSpecial = special; }
    int GetLayout() const;
    void SetLayout(int layout) { m_nLayout = layout; }
    CSize GetItemIconSize() const;
    void SetSelectedItem(CTKPTaskPanelGroupItem* item);
    BOOL IsChildDropHighlighted() const;
    BOOL IsAnimating() const { return m_rcCurrent != m_rcTarget; }

    // Layout and animation.
    void RepositionItems(CDC* dc, CRect rect);
    CRect PlaceGroup(CRect rect, BOOL animate);
    int GetAvailableClientHeight() const;
    void DistributeExtraHeight(int extra);
    void FitFirstVisibleItem();
    int GetFirstVisibleIndex() const;
    int GetFirstVisibleOffset() const;
    void SetFirstVisibleIndex(int index, BOOL apply);
    void ScrollItems(int delta);
    BOOL CanScroll(BOOL up) const;
    BOOL IsItemInView(const CTKPTaskPanelGroupItem* item, BOOL partial) const;
    void EnsureItemVisible(CTKPTaskPanelGroupItem* item, BOOL apply);
    void AnimateStep(int steps);
    CTKPTaskPanelGroupItem* HitTestItem(CPoint point, CRect* itemRect) const;

    CRect GetCaptionRect() const;  // content coordinates
    CRect GetClientRect() const;   // content coordinates
    CRect GetTargetRect() const { return m_rcTarget; }
    CRect GetCurrentRect() const { return m_rcCurrent; }
    int GetCaptionHeight() const { return m_nCaptionHeight; }
    int GetClientHeight() const { return m_nClientHeight; }
    int GetColumns() const { return m_nColumns; }

    virtual void DrawCaptionImage(CDC* dc, int x, int y);

protected:
    CRect m_rcTarget{0, 0, 0, 0};
    CRect m_rcCurrent{0, 0, 0, 0};

public:
    CRect m_rcMarginsOuter;
    CRect m_rcMarginsInner;

protected:
    int m_nCaptionHeight = 0;
    BOOL m_bSpecial = FALSE;
    BOOL m_bExpandable = TRUE;
    BOOL m_bExpanded = TRUE;
    BOOL m_bExpandPending = FALSE;
    int m_nClientHeight = 0;
    BOOL m_bCaptionVisible = TRUE;

public:
    CImageList m_ilCaption;
    CSize m_szCaptionImageOffset{0, 0};

protected:
    int m_nFirstVisible = 0;
    int m_nColumns = 1;

public:
    CSize m_szIconSize{0, 0};

protected:
    CTKPTaskPanelGroupItems* m_pItems;
    int m_nLayout = 0;

    friend class CTKPTaskPanel;
};

// --- Paint manager -------------------------------------------------------------------

// The colour set of one kind of group.
struct CTKPTaskPanelGroupColors {
    CTKPGradientColor grcCaption;
    CTKPGradientColor grcClient;
    CTKPColorValue clrClientBorder;
    double dCaptionGradientStart = 0.0;
    CTKPColorValue clrCaptionText;
    CTKPColorValue clrCaptionTextHot;
    CTKPColorValue clrItemText;
    CTKPColorValue clrLink;
    CTKPColorValue clrLinkHot;
    CTKPColorValue clrLinkHighlight;
};

// A scroll button of the single-active-group behaviour.
struct CTKPTaskPanelScrollButton {
    explicit CTKPTaskPanelScrollButton(BOOL up) : bScrollUp(up) {}
    BOOL IsVisible() const;
    BOOL bScrollUp;
    BOOL bEnabled = FALSE;
    BOOL bPressed = FALSE;
    CRect rcButton{0, 0, 0, 0};
    BOOL bHot = FALSE;
    CTKPTaskPanelGroup* pScrollGroup = nullptr;
    CTKPTaskPanelGroup* pCaptionGroup = nullptr;
};

// The base paint manager: the classic look (theme code 0) and the
// operations every theme inherits.
class CTKPTaskPanelPaintManager {
public:
    CTKPTaskPanelPaintManager();
    virtual ~CTKPTaskPanelPaintManager();
    CTKPTaskPanelPaintManager(const CTKPTaskPanelPaintManager&) = delete;
    CTKPTaskPanelPaintManager& operator=(const CTKPTaskPanelPaintManager&) = delete;

    // The margins and paddings of items, groups and panels that are not
    // set: each side holding the marker takes the paint manager's value.
    inline static const CRect rectDefault{TKP_TP_DEFAULT, TKP_TP_DEFAULT, TKP_TP_DEFAULT, TKP_TP_DEFAULT};

    virtual void FillTaskPanel(CDC* dc, CTKPTaskPanel* panel);
    virtual void DrawGroupClient(CDC* dc, CTKPTaskPanelGroup* group);
    virtual int DrawGroupCaption(CDC* dc, CTKPTaskPanelGroup* group, BOOL draw);
    virtual CRect DrawGroupItem(CDC* dc, CTKPTaskPanelGroupItem* item, CRect rect, BOOL draw);
    virtual void RefreshMetrics();
    virtual CTKPTaskPanelGroupColors* GetGroupColors(const CTKPTaskPanelGroup* group);
    virtual void DrawGroupItemFrame(CDC* dc, CTKPTaskPanelGroupItem* item, CRect rect);
    virtual CRect GetItemOuterMargins(const CTKPTaskPanelGroupItem* item) const;
    virtual CRect GetItemInnerMargins(const CTKPTaskPanelGroupItem* item) const;
    virtual CRect GetGroupOuterMargins(const CTKPTaskPanelGroup* group) const;
    virtual CRect GetItemIconPadding(const CTKPTaskPanelItem* item) const;
    virtual CRect GetGroupInnerMargins(const CTKPTaskPanelGroup* group) const;
    virtual CRect GetControlMargins(const CTKPTaskPanel* panel) const;
    virtual int GetGroupSpacing(const CTKPTaskPanel* panel) const;
    virtual void DrawScrollButton(CDC* dc, CTKPTaskPanelScrollButton* button);
    virtual void DrawGroupClientFace(CDC* dc, CTKPTaskPanelGroup* group, CRect rect);
    virtual void DrawGroupClientItems(CDC* dc, CTKPTaskPanelGroup* group, CRect rect);
    virtual CRect DrawGroupCaptionButton(CDC* dc, CTKPTaskPanelGroup* group, CRect rect);
    virtual int GetCaptionButtonWidth(const CTKPTaskPanelGroup* group, CRect rect) const;
    virtual void DrawItemCaption(CDC* dc, CTKPTaskPanelItem* item, CRect rect, UINT format);
    virtual void DrawItemImage(CDC* dc, CTKPTaskPanelItem* item, CPoint position, CTKPImageIcon* image, CSize size);
    // The group's icon at the left of the caption text rectangle; moves the
    // rectangle's left past it (by noIconShift when the group has none).
    // Returns whether an icon was drawn.
    BOOL DrawGroupCaptionIcon(CDC* dc, CTKPTaskPanelGroup* group, CRect& text, int extra, int noIconShift);
    virtual CPoint GetHighlightOffset(const CTKPTaskPanelGroupItem* item) const;
    virtual void DrawDragArrow(CDC* dc, CTKPTaskPanelItem* item, CRect rect, BOOL after);
    virtual void DrawFocusRect(CDC* dc, CRect rect);

    void SetCaptionFont(const LOGFONTW* font, BOOL standard);
    void SetItemFont(const LOGFONTW* font, BOOL standard);
    static COLORREF MixColors(COLORREF a, COLORREF b, int n);
    static void RGBtoHSL(COLORREF color, double& hue, double& saturation, double& lightness);
    static COLORREF HSLtoRGB(double hue, double saturation, double lightness);
    static CRect ResolveMargins(const CRect& own, const CRect& defaults);
    static void FillAndFrameRect(CDC* dc, CRect rect, COLORREF border, COLORREF fill);
    static void DrawChevron(CDC* dc, CPoint centre, COLORREF color, BOOL up);
    // Colour table entries (system 1..27, toolkit colours above).
    static COLORREF SysColor(int index);
    // The height of one space in the font (on a DC of the desktop window).
    static int SpaceHeight(CFont& font);
    void CopyNormalToSpecial() { m_groupSpecial = m_groupNormal; }

    // The shell's circular expand buttons of the current Luna colour scheme,
    // or, without them, tinted copies of the toolkit's bitmaps 9197/9198.
    void LoadShellStyleBitmaps();
    // Where the scheme's shellstyle.dll lives: next to a luna.msstyles theme
    // file, else under the Windows directory's Luna folder.
    static CString ShellStyleFileName(LPCWSTR themeFile, LPCWSTR windowsDirectory, int themeCode);
    static void PremultiplyAlpha(HBITMAP bitmap);
    // Replaces the icon with the bitmap resource recoloured to the colour's
    // hue and saturation (its top-left pixel is transparent); null when the
    // bitmap cannot be loaded.
    static void CreateTintedIcon(HICON& icon, UINT resource, COLORREF color);
    // One opaque pixel of a tinted icon: the target's hue and saturation,
    // the pixel's lightness scaled by target / backdrop (highlights stay).
    static COLORREF TintPixel(COLORREF pixel, COLORREF target, double backdropLightness);
    // The bitmap slot of a button: 4 x special + 2 x collapsed + hot.
    static int ShellStyleSlot(BOOL special, BOOL collapsed, BOOL hot) { return 4 * !!special + 2 * !!collapsed + !!hot; }

    typedef BOOL(WINAPI* PFNALPHABLEND)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

    BOOL m_bEmulateXPLook = TRUE;
    int m_nExpandButtonStyle = 2;
    BOOL m_bBoldCaption = TRUE;
    CRect m_rcGroupOuterMargins{0, 0, 0, 0};
    CRect m_rcGroupInnerMargins{11, 8, 11, 8};
    CRect m_rcItemOuterMargins{0, 0, 0, 0};
    CRect m_rcItemInnerMargins{2, 2, 2, 2};
    CRect m_rcControlMargins{12, 12, 12, 12};
    int m_nGroupSpacing = 15;
    CRect m_rcImageLayoutMargins{6, 6, 6, 6};
    CRect m_rcItemIconPadding{0, 0, 0, 0};
    CRect m_rcGroupIconPadding{0, 0, 0, 0};
    int m_nHighlightStyle = 0;
    BOOL m_bInvertHighlight = FALSE;
    BOOL m_bCaptionScrollButtons = FALSE;
    BOOL m_bEmbossDisabledText = FALSE;
    BOOL m_bShellStyleLoaded = FALSE;
    HICON m_hExpandIcon = nullptr;
    HICON m_hExpandIconSpecial = nullptr;
    HBITMAP m_hShellStyleBitmaps[8] = {};
    CFont m_fntCaption;
    CFont m_fntItem;
    CFont m_fntItemBold;
    CFont m_fntItemUnderline;
    CFont m_fntItemBoldUnderline;
    CTKPGradientColor m_grcBackground;
    CTKPTaskPanelGroupColors m_groupNormal;
    CTKPTaskPanelGroupColors m_groupSpecial;
    CTKPColorValue m_clrHighlightHot;
    CTKPColorValue m_clrHighlightSelected;
    CTKPColorValue m_clrHighlightPressed;
    CTKPGradientColor m_grcHighlightBorder;
    BOOL m_bOpenRightEdge = FALSE;
    BOOL m_bRoundLeftCorner = FALSE;
    BOOL m_bRoundRightCorner = FALSE;
    int m_nCaptionHeight = 25;
    PFNALPHABLEND m_pfnAlphaBlend = nullptr;

protected:
    HMODULE m_hMsImg32 = nullptr;

public:
    BOOL m_bStandardCaptionFont = TRUE;
    BOOL m_bStandardItemFont = TRUE;
    UINT m_nItemTextFormat = DT_WORDBREAK | DT_NOPREFIX;
    UINT m_nCaptionTextFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

protected:
    void DeleteShellStyleBitmaps();
    void DrawCircularButton(CDC* dc, CTKPTaskPanelGroup* group, CRect rect, COLORREF chevron);
};

// Theme codes: 0 classic, 1 TaskPane, 2 (and any code not listed) Explorer,
// 3 Framed, 4 List, 5 ListXP.
class CTKPTaskPanelTaskPaneTheme : public CTKPTaskPanelPaintManager {
public:
    CTKPTaskPanelTaskPaneTheme();
    void RefreshMetrics() override;
};

class CTKPTaskPanelExplorerTheme : public CTKPTaskPanelPaintManager {
public:
    CTKPTaskPanelExplorerTheme();
    void RefreshMetrics() override;
};

class CTKPTaskPanelFramedTheme : public CTKPTaskPanelPaintManager {
public:
    CTKPTaskPanelFramedTheme();
    void RefreshMetrics() override;
    void FillTaskPanel(CDC* dc, CTKPTaskPanel* panel) override;
    int DrawGroupCaption(CDC* dc, CTKPTaskPanelGroup* group, BOOL draw) override;
    void DrawGroupClientFace(CDC* dc, CTKPTaskPanelGroup* group, CRect rect) override;

    BOOL m_bFramed = TRUE;
    BOOL m_bCaptionUnderline = FALSE;
};

class CTKPTaskPanelListTheme : public CTKPTaskPanelFramedTheme {
public:
    CTKPTaskPanelListTheme();
    void RefreshMetrics() override;
};

class CTKPTaskPanelListXPTheme : public CTKPTaskPanelListTheme {
public:
    CTKPTaskPanelListXPTheme();
    void RefreshMetrics() override;
};

// Codes 6 to 12.
class CTKPTaskPanelFramedXPTheme : public CTKPTaskPanelFramedTheme {
public:
    CTKPTaskPanelFramedXPTheme();
    void RefreshMetrics() override;
    CRect DrawGroupCaptionButton(CDC* dc, CTKPTaskPanelGroup* group, CRect rect) override;
    BOOL m_bXPButtons = FALSE;
};

class CTKPTaskPanelToolboxTheme : public CTKPTaskPanelFramedTheme {
public:
    CTKPTaskPanelToolboxTheme();
    void RefreshMetrics() override;
    int DrawGroupCaption(CDC* dc, CTKPTaskPanelGroup* group, BOOL draw) override;
    virtual CRect DrawGroupCaptionBackground(CDC* dc, CTKPTaskPanelGroup* group, CRect rect);
};

class CTKPTaskPanelToolboxOfficeTheme : public CTKPTaskPanelToolboxTheme {
public:
    CTKPTaskPanelToolboxOfficeTheme();
    void RefreshMetrics() override;
    void FillTaskPanel(CDC* dc, CTKPTaskPanel* panel) override;
    void DrawGroupClientFace(CDC* dc, CTKPTaskPanelGroup* group, CRect rect) override;
    CRect DrawGroupCaptionBackground(CDC* dc, CTKPTaskPanelGroup* group, CRect rect) override;
};

class CTKPTaskPanelShortcutBarTheme : public CTKPTaskPanelToolboxTheme {
public:
    CTKPTaskPanelShortcutBarTheme();
    void RefreshMetrics() override;
};

class CTKPTaskPanelShortcutBarOfficeTheme : public CTKPTaskPanelShortcutBarTheme {
public:
    CTKPTaskPanelShortcutBarOfficeTheme();
    void RefreshMetrics() override;
};

class CTKPTaskPanelShortcutBarGradientTheme : public CTKPTaskPanelShortcutBarOfficeTheme {
public:
    CTKPTaskPanelShortcutBarGradientTheme();
    void RefreshMetrics() override;
    CRect DrawGroupCaptionBackground(CDC* dc, CTKPTaskPanelGroup* group, CRect rect) override;
    CTKPGradientColor m_grcCaptionHot;
    CTKPGradientColor m_grcCaptionPressed;
};

class CTKPTaskPanelNavigationTheme : public CTKPTaskPanelShortcutBarGradientTheme {
public:
    CTKPTaskPanelNavigationTheme();
    void RefreshMetrics() override;
    void FillTaskPanel(CDC* dc, CTKPTaskPanel* panel) override;
    void DrawGroupClientFace(CDC* dc, CTKPTaskPanelGroup* group, CRect rect) override;
    CRect DrawGroupCaptionBackground(CDC* dc, CTKPTaskPanelGroup* group, CRect rect) override;
};

// Makes the paint manager of a theme code.
CTKPTaskPanelPaintManager* CreateTaskPanelTheme(int code);

// --- The panel window ----------------------------------------------------------------------

// Forwards drags over the panel window to the panel: the window it is
// registered for is the panel itself.
class CTKPTaskPanelDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;
};

class CTKPTaskPanel : public CWnd, public CTKPAccessibleProvider {
    DECLARE_DYNAMIC(CTKPTaskPanel)
public:
    CTKPTaskPanel();
    ~CTKPTaskPanel() override;

    // The panel's IAccessible for its client object (no reference added);
    // children are numbered from 1: each group, then its items.
    IAccessible* GetAccessible();
    CTKPTaskPanelItem* GetAccessibleChild(long childId) const;
    long GetAccessibleChildId(const CTKPTaskPanelItem* item) const;
    HRESULT AccessibleChildCount(long* count) override;
    // The child's IDispatch (with a reference) for ids from 1; E_INVALIDARG else.
    HRESULT AccessibleParent(IDispatch** parent) override;
    HRESULT AccessibleChild(long childId, IDispatch** child) override;
    HRESULT AccessibleName(long childId, BSTR* name) override;
    HRESULT AccessibleRole(long childId, long* role) override;
    HRESULT AccessibleState(long childId, long* state) override;
    HRESULT AccessibleSelect(long flags, long childId) override;
    HRESULT AccessibleLocation(long* left, long* top, long* width, long* height, long childId) override;
    HRESULT AccessibleHitTest(long x, long y, VARIANT* child) override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Own virtual operations, in slot order.
    virtual void OnClick(CTKPTaskPanelItem* item);
    virtual void ExpandGroup(CTKPTaskPanelGroup* group, BOOL expanded);
    virtual void OnDraw(CDC* dc);
    virtual LRESULT NotifyOwner(WPARAM code, LPARAM lParam);
    virtual int StartItemDrag(CTKPTaskPanelGroupItem* item);
    virtual void StartGroupDrag(CTKPTaskPanelGroup* group);
    virtual void OnEndLabelEdit(CTKPTaskPanelItem* item, LPCWSTR text);
    virtual DROPEFFECT OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual BOOL OnDrop(COleDataObject* dataObject, DROPEFFECT effect, CPoint point);
    virtual void OnItemRemoved(CTKPTaskPanelItem* item);
    virtual void UpdateScrollBar();

    CTKPTaskPanelGroup* AddGroup(int id, int iconIndex);
    int GetGroupCount() const { return m_pGroups->GetCount(); }
    CTKPTaskPanelGroup* GetGroup(int index) const;
    CTKPTaskPanelGroups* GetGroups() const { return m_pGroups; }

    void SetTheme(int code);
    int GetCurrentTheme() const { return m_nTheme; }
    CTKPTaskPanelPaintManager* GetPaintManager() const { return m_pPaintManager; }
    // 0 animates, 1 does not, any other mode takes the system's menu animation now; mode 2
    // also follows that setting whenever it changes.
    void SetAnimation(int mode);
    int GetAnimation() const { return m_nAnimationMode; }
    void SetGroupsExpandable(BOOL expandable) { m_bGroupsExpandable = expandable; }
    BOOL IsGroupsExpandable() const { return m_bGroupsExpandable; }
    void SetBehaviour(int behaviour) { m_nBehaviour = behaviour; }
    int GetBehaviour() const { return m_nBehaviour; }
    void SetHotTrackStyle(int style) { m_nHotTrackStyle = style; }
    int GetHotTrackStyle() const;
    int GetDefaultLayout() const;
    void SetDefaultLayout(int layout) { m_nDefaultLayout = layout; }
    void SetMargins(LONG left, LONG top, LONG right, LONG bottom) { m_rcMargins.SetRect(left, top, right, bottom); }
    CRect GetMargins() const { return m_rcMargins; }
    void SetGroupSpacing(int spacing) { m_nGroupSpacing = spacing; }
    int GetGroupSpacingField() const { return m_nGroupSpacing; }
    void AllowDrag(int flags) { m_nDefaultAllowDrag = flags; }
    int GetDefaultAllowDrag() const { return m_nDefaultAllowDrag; }
    void AllowDrop(BOOL allow) { m_bAllowDrop = allow; }
    BOOL IsAllowDrop() const { return m_bAllowDrop; }
    // FALSE: clicks act on items but leave the keyboard focus where it is.
    void SetAcceptFocus(BOOL accept) { m_bAcceptFocus = accept; }
    void SetSelectItemOnFocus(BOOL on) { m_bSelectOnFocus = on; }
    void SetSelectionFollowsFocus(BOOL on) { m_bSelectionFollowsFocus = on; }
    BOOL IsSelectionFollowsFocus() const { return m_bSelectionFollowsFocus; }
    void SetMultiColumn(BOOL on, int columnWidth)
    {
        m_bMultiColumn = on;
        m_nColumnWidth = columnWidth;
    }
    CSize GetSmallIconSize() const { return m_szSmallIcon; }
    CSize GetLargeIconSize() const { return m_szLargeIcon; }
    void SetIconSize(CSize smallIcon, CSize largeIcon)
    {
        m_szSmallIcon = smallIcon;
        m_szLargeIcon = largeIcon;
    }
    // The panel's image manager, or the process-wide one when it has none.
    CTKPImageManager* GetImageManager() const;
    // Replaces the panel's image manager (the panel takes over the caller's
    // reference; null falls back to the process-wide one).
    void SetImageManager(CTKPImageManager* manager);

    void LockRedraw(BOOL lock);
    int GetLockCount() const { return m_nLockCount; }
    void Reposition(BOOL animate);
    // The height of the whole content, as the last layout found it.
    int GetMember84() const { return m_nContentHeight; }
    BOOL IsAnimating() const;
    BOOL AnimateGroups(BOOL onlyMoving);
    void RepositionScrollButtons();
    void UpdateScrollButtons();
    int GetScrollOffset() const;
    void SetScrollOffset(int pos);
    void EnsureRectVisible(CRect rect);
    void EnsureVisible(CTKPTaskPanelItem* item);
    BOOL IsScrollBarVisible() const { return m_bScrollBarVisible; }
    int GetAnimationSteps() const { return m_nAnimationSteps; }
    UINT GetAnimationTimer() const { return m_nAnimationTimer; }

    BOOL IsGroupExpanded(const CTKPTaskPanelGroup* group) const;
    CTKPTaskPanelGroup* GetActiveGroup() const { return m_pActiveGroup; }

    CTKPTaskPanelScrollButton* HitTestScrollButton(CPoint point) const;
    CTKPTaskPanelGroup* HitTestGroup(CPoint point, BOOL* onCaption) const;
    CTKPTaskPanelItem* HitTestItem(CPoint point, BOOL groupIfNoItem) const;

    CTKPTaskPanelItem* GetHotItem() const { return m_pHotItem; }
    CTKPTaskPanelItem* GetFocusedItem() const { return m_pFocusedItem; }
    CTKPTaskPanelItem* GetPressedItem() const { return m_pPressedItem; }
    CTKPTaskPanelItem* GetDragItem() const { return m_pDragItem; }
    CTKPTaskPanelItem* GetDropTarget() const { return m_pDropTarget; }
    void SetHotItem(CTKPTaskPanelItem* item);
    void SetFocusedItem(CTKPTaskPanelItem* item, BOOL focusRect);
    CTKPTaskPanelItem* GetNextFocusableItem(CTKPTaskPanelItem* item, int direction, BOOL groupsOnly,
                                            BOOL byRows) const;
    BOOL IsDrawFocusRect() const;
    // The next visible group after the group (before it with a negative
    // step); from no group, the first (last) one.
    CTKPTaskPanelGroup* GetNextVisibleGroup(const CTKPTaskPanelItem* group, int step) const;
    // Dispatches waiting paints, then takes the next message without
    // dispatching it; FALSE (with WM_QUIT posted again) ends a modal loop.
    static BOOL PumpMessage(MSG& msg);
    CTKPTaskPanelScrollButton* GetScrollButton(BOOL up) const { return up ? m_pScrollUp : m_pScrollDown; }

    // The hot item's tooltip (its id as the tool's id).
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* ti) const override;
    CTKPToolTipController* GetToolTipContext() const { return m_pToolTipContext; }
    // Popups of the command bars are tracking the mouse or a bar runs a
    // mouse loop: no hot tracking and no tooltips meanwhile.
    static BOOL IsMouseTrackerBusy();
    // The kind of tooltip window (TKPTIP_*); with titles an item's caption
    // heads its tooltip.
    void SetToolTipStyle(int kind, BOOL titles);
    // Opens an editor over the item's caption (closing one already open);
    // null for an item of another panel or without a window.
    CTKPTaskPanelEditItem* RenameItem(CTKPTaskPanelItem* item);
    CTKPTaskPanelEditItem* GetEditItem() const { return m_pEditItem; }
    void OnEditItemGone(CTKPTaskPanelEditItem* edit);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void GrabFocus();
    // Holds a scroll button down: scrolls at once, then again and again until it is released,
    // Escape is pressed or the group can scroll no further that way.
    void TrackScrollButton(CTKPTaskPanelScrollButton* button);
    // The focus came from `previous`: when that is the dialog's tab stop before (after, with
    // Shift) the panel, Tab brought it, and the first (last) group takes the keyboard.
    void FocusFromTabOrder(CWnd* previous);
    // The dialog's tab stop after the panel (before it with `previous`); null when it is the
    // panel itself.
    HWND GetNextTabWindow(BOOL previous) const;
    void ReplaceReference(CTKPTaskPanelItem*& field, CTKPTaskPanelItem* item);
    void UpdateScrollButtonsHot(CPoint point);

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    void OnSysColorChange();
    void OnSettingChange(UINT flags, LPCWSTR section);
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // IID_IAccessible is answered by the panel's accessible object.
    LPUNKNOWN GetInterfaceHook(const void* iid) override;

    CTKPAccessibleObject* m_pAccessible = nullptr;
    CTKPTaskPanelGroups* m_pGroups;
    CTKPTaskPanelPaintManager* m_pPaintManager = nullptr;
    int m_nTheme = 2;
    int m_nLockCount = 0;
    int m_nContentHeight = 0;
    CRect m_rcMargins;
    int m_nGroupSpacing = TKP_TP_DEFAULT;
    BOOL m_bScrollBarVisible = FALSE;
    CTKPTaskPanelItem* m_pHotItem = nullptr;
    CTKPTaskPanelItem* m_pFocusedItem = nullptr;
    CTKPTaskPanelItem* m_pPressedItem = nullptr;
    CTKPTaskPanelItem* m_pDragItem = nullptr;
    CTKPTaskPanelItem* m_pDropTarget = nullptr;
    BOOL m_bAnimation = TRUE;
    int m_nAnimationMode = 0;
    HCURSOR m_hHandCursor;
    UINT m_nAnimationTimer = 0;
    int m_nAnimationSteps = 10;
    CTKPImageManager* m_pImageManager;
    BOOL m_bGroupsExpandable = TRUE;
    BOOL m_bAcceptFocus = TRUE;
    BOOL m_bFocusGuard = FALSE;
    BOOL m_bDrawFocusRect = FALSE;
    CSize m_szSmallIcon{16, 16};
    CSize m_szLargeIcon{32, 32};
    BOOL m_bSelectOnFocus = FALSE;
    CPoint m_ptMouseDown{0, 0};
    int m_nDefaultAllowDrag = 0;
    BOOL m_bAllowDrop = TRUE;
    int m_nDefaultLayout = 0;
    BOOL m_bMultiColumn = FALSE;
    int m_nColumnWidth = 100;
    int m_nHotTrackStyle = 0;
    int m_nBehaviour = 0;
    CTKPTaskPanelGroup* m_pActiveGroup = nullptr;
    CTKPTaskPanelDropTarget* m_pDropTargetObject;
    BOOL m_bHoverExpandTimer = FALSE;
    CTKPTaskPanelScrollButton* m_pScrollDown;
    CTKPTaskPanelScrollButton* m_pScrollUp;
    BOOL m_bSelectionFollowsFocus = FALSE;
    CTKPToolTipController* m_pToolTipContext;
    BOOL m_bInUpdateScrollBar = FALSE;
    // The caption editor open over an item, if any.
    CTKPTaskPanelEditItem* m_pEditItem = nullptr;
    // OleInitialize succeeded, so the destructor balances it.
    BOOL m_bOleInitialized = FALSE;

    friend class CTKPTaskPanelGroup;
    friend class CTKPTaskPanelGroupItem;
};
