/*
 * Lays out, draws and runs a gallery: a grid of choosable icons with scroll and menu buttons at
 * its right edge, which falls back to a plain button when it cannot show inline. The gallery owns
 * its child elements in m_arIcons, made by CreateIcons as captions and icons in order, then the
 * three edge buttons. GetRegularSize asks for room, OnAfterChangeRect works out columns and rows
 * from the room given, and RepositionIcons places what is scrolled into view. Clicks travel from
 * an icon to the gallery's OnClickPaletteIcon, which stores the choice in a map shared by key, so
 * that copies and popups pick it up.
 */
#include "officeui/ribbon/DARARibbonGallery.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"

#include <algorithm>
#include <oleacc.h>

// DYNAMIC_DOWNCAST relies on this class information to tell the icons in m_arIcons from the
// caption labels between them.
IMPLEMENT_DYNCREATE(CDARARibbonPaletteIcon, CDARARibbonButton)
IMPLEMENT_DYNCREATE(CDARARibbonPaletteButton, CDARARibbonButton)

namespace {

// Gallery key to selected icon, shared by every copy of a gallery.
CMap<UINT, UINT, int, int>& SelectedItems()
{
    // Made on first use and kept until the program ends, so a choice outlives the gallery that
    // stored it. Clear takes an entry out again.
    static CMap<UINT, UINT, int, int> map(10);
    return map;
}

}  // namespace

// ---- icon ----

CDARARibbonPaletteIcon::CDARARibbonPaletteIcon(CDARARibbonPaletteButton* pOwner, int nIndex)
    : m_nIndex(nIndex), m_pOwner(pOwner)
{
    // The category is taken over at creation; a later change arrives through the gallery's
    // SetParentCategory.
    if (pOwner)
        m_pParent = pOwner->m_pParent;
}

CSize CDARARibbonPaletteIcon::GetRegularSize(CDC*)
{
    if (!m_pOwner)
        return CSize(0, 0);
    const CSize icon = m_pOwner->GetIconSize();
    // Larger icons get 4 pixels on each side, so 32 x 32 becomes 40 x 40. OnDrawPaletteIcon takes
    // the same 4 pixels off again, so the two must change together.
    return m_pOwner->m_bSmallIcons ? icon : CSize(icon.cx + 8, icon.cy + 8);
}

void CDARARibbonPaletteIcon::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty() || !m_pOwner)
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    if (!IsIcon()) {
        vm->OnDrawRibbonGalleryButton(pDC, this);
        const int glyph = m_nIndex == ScrollUp ? 7 : m_nIndex == ScrollDown ? 0 : 29;
        CRect rect = m_rect;
        // The menu button may be much taller than wide, as it takes the rest of the edge column.
        // Limiting the height to width + 2 keeps the glyph near the top: a button 15 wide and 30
        // high centres it in the upper 17 pixels.
        if (m_nIndex == MenuButton)
            rect.bottom = std::min((int)rect.bottom, (int)(rect.top + rect.Width() + 2));
        // The white glyph goes first, one pixel lower, so the real one drawn over it leaves a
        // light lower edge.
        CRect shadow = rect;
        shadow.OffsetRect(0, 1);
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, shadow, CDARAMenuGlyphs::kWhite, CSize(0, 0));
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, rect, m_bIsDisabled ? CDARAMenuGlyphs::kGray
                                                                          : CDARAMenuGlyphs::kNormal, CSize(0, 0));
        return;
    }
    // The icons of a disabled gallery are not drawn at all; the edge buttons have been drawn and
    // left above.
    if (m_pOwner->IsDisabled())
        return;
    COLORREF text = (COLORREF)-1;
    // An owner-drawn gallery without the default button style gets neither fill nor border, and
    // its drawing code receives -1 as the text colour.
    const bool face = !m_pOwner->m_bIsOwnerDraw || m_pOwner->m_bDefaultButtonStyle;
    if (face)
        text = vm->OnFillRibbonButton(pDC, this);
    m_pOwner->OnDrawPaletteIcon(pDC, m_rect, m_nIndex, this, text);
    if (face)
        vm->OnDrawRibbonButtonBorder(pDC, this);
}

void CDARARibbonPaletteIcon::OnClick(CPoint)
{
    if (!m_pOwner)
        return;
    // A popup may show a copy of the icon. OnClickPaletteIcon finds the clicked icon by its
    // address in m_arIcons, so the original is passed on when it belongs to the same gallery; a
    // copy would not be found and nothing would be selected.
    auto* source = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, m_pOriginal);
    m_pOwner->OnClickPaletteIcon(source && source->m_pOwner == m_pOwner ? source : this);
    if (!IsIcon())
        return;
    // In a popup the palette ID has to be armed before OnClickButton, the step that runs the
    // command. Outside a popup the gallery notifies directly, unless the gallery itself stands in
    // a menu.
    if (m_pParentMenu) {
        // The command goes out under the palette's own ID when it has one.
        if (m_pOwner->m_nPaletteID)
            m_pOwner->SetNotifyPaletteID(TRUE);
        if (m_pOwner->m_bIsFocused) {
            m_pOwner->m_bIsFocused = FALSE;
            m_pOwner->Redraw();
        }
        m_pParentMenu->OnClickButton(m_pOwner, CPoint(0, 0));  // closes the popup, runs the gallery's command
    }
    else if (!m_pOwner->m_pParentMenu)
        m_pOwner->NotifyCommand(FALSE);
}

void CDARARibbonPaletteIcon::OnLButtonDown(CPoint pt)
{
    // The popup opens on the press, not on the click, so the pressed and highlighted marks are
    // cleared and redrawn first. The base handler is skipped for this button.
    if (m_nIndex == MenuButton && m_pOwner) {
        m_bIsPressed = m_bIsHighlighted = FALSE;
        Redraw();
        m_pOwner->OnShowPopupMenu();
        return;
    }
    CDARARibbonButton::OnLButtonDown(pt);
}

void CDARARibbonPaletteIcon::OnHighlight(BOOL bHighlight)
{
    if (!m_pOwner || !IsIcon())
        return;
    if (bHighlight) {
        m_pOwner->NotifyHighlightListItem(m_nIndex);
        return;
    }
    // Straight onto another icon the application hears of that one only.
    CWnd* host = GetParentWnd();
    // The icon under the pointer is looked up in the popup's panel or, inline, in the gallery. If
    // it is another icon of the same gallery, its own highlight call does the notifying, and the
    // -1 below would only make a preview flicker between the two.
    if (host && host->GetSafeHwnd()) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        host->ScreenToClient(&cursor);
        CDARARibbonPanel* panel = m_pParentMenu ? m_pParentMenu->GetPanel() : nullptr;
        CDARABaseRibbonElement* under = panel ? panel->HitTest(cursor) : m_pOwner->HitTest(cursor);
        auto* next = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, under);
        if (next && next != this && next->IsIcon() && next->m_pOwner == m_pOwner)
            return;
    }
    // -1 means that no icon is highlighted any more.
    m_pOwner->NotifyHighlightListItem(-1);
}

BOOL CDARARibbonPaletteIcon::OnAutoRepeat()
{
    // Holding a scroll button repeats the step. RepositionIcons disables the button at the end of
    // the range, so the next repeat returns FALSE here.
    if (m_bIsDisabled || !m_pOwner)
        return FALSE;
    m_pOwner->OnClickPaletteIcon(this);
    return TRUE;
}

BOOL CDARARibbonPaletteIcon::KeepsMenuOnLeftKey() const
{
    return !(m_pOwner && m_pOwner->IsLeftKeyClosingMenu());
}

CString CDARARibbonPaletteIcon::GetToolTipText() const
{
    return m_pOwner ? m_pOwner->GetIconToolTip(this) : CString();
}

// Icons answer with the gallery's ID; the icon's own ID counts only when there is no gallery.
UINT CDARARibbonPaletteIcon::GetNotifyID() { return m_pOwner ? m_pOwner->GetNotifyID() : m_nID; }

CString CDARARibbonPaletteIcon::GetDescription() const
{
    return m_pOwner ? m_pOwner->GetIconDescription(this) : CString();
}

CWnd* CDARARibbonPaletteIcon::GetParentWnd() const
{
    // In a popup the base class finds the window. Inline, the icon lives in whatever window its
    // gallery is in.
    if (m_pParentMenu || !m_pOwner)
        return CDARARibbonButton::GetParentWnd();
    return m_pOwner->GetParentWnd();
}

BOOL CDARARibbonPaletteIcon::OnAddToQAToolbar(CDARARibbonQuickAccessToolbar& qat)
{
    // Adding an icon to the quick access toolbar adds the whole gallery, not that single icon.
    return m_pOwner ? m_pOwner->OnAddToQAToolbar(qat) : CDARARibbonButton::OnAddToQAToolbar(qat);
}

BOOL CDARARibbonPaletteIcon::SetACCData(CWnd* pParent, CDARAAccessibilityData& data)
{
    // The base class fills in the defaults first; the cases below then replace or extend them.
    CDARARibbonButton::SetACCData(pParent, data);
    if (!m_pOwner)
        return TRUE;
    switch (m_nIndex) {
    case MenuButton: {
        const BOOL open = IsDroppedDown();
        data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWNGRID;
        data.m_bAccState |= STATE_SYSTEM_HASPOPUP;
        if (open)
            data.m_bAccState |= STATE_SYSTEM_PRESSED;
        data.m_strAccName = StripMnemonics(m_pOwner->m_strText);
        data.m_strAccValue = GetToolTipText();
        data.m_strAccDefAction = open ? L"Close" : L"Open";
        break;
    }
    case ScrollUp:
    case ScrollDown:
        data.m_strAccName = RibbonText(m_nIndex == ScrollUp ? 17123 : 17124, m_nIndex == ScrollUp ? L"Up" : L"Down");
        data.m_strAccValue = GetToolTipText();
        break;
    default:
        data.m_nAccRole = ROLE_SYSTEM_LISTITEM;
        // Assigned, not added, so the state bits the base class set are dropped for icons, while
        // the menu button keeps them.
        data.m_bAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        // The highlighted icon is reported as selected and focused; the chosen one is reported as
        // checked. The two can be different icons.
        if (IsHighlighted())
            data.m_bAccState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
        if (m_bIsChecked)
            data.m_bAccState |= STATE_SYSTEM_CHECKED;
        data.m_strAccName = GetToolTipText();
        data.m_strAccDefAction = L"DoubleClick";
        break;
    }
    return TRUE;
}

void CDARARibbonPaletteIcon::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARARibbonButton::CopyFrom(s);
    // The const_cast is there because DYNAMIC_DOWNCAST takes a non-const pointer; the source is
    // only read.
    if (auto* src = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, const_cast<CDARABaseRibbonElement*>(&s))) {
        m_nIndex = src->m_nIndex;
        // The copy keeps pointing at the source's gallery, which is how a click on a popup copy
        // gets back to the right one.
        m_pOwner = src->m_pOwner;
        // The chosen icon shows as chosen in the popup too.
        m_bIsChecked = src->m_bIsChecked;
    }
}

// ---- gallery ----

CDARARibbonPaletteButton::CDARARibbonPaletteButton() { m_bIsDefaultCommand = FALSE; }

// The icons come from one image strip. The loaded height is kept, the width becomes nIconWidth and
// the count is taken anew, so a strip 320 wide cut at 32 makes 10 icons. Without a resource ID the
// gallery stays empty and acts as a plain button.
CDARARibbonPaletteButton::CDARARibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex, UINT uiImagesPaletteResID, int nIconWidth)
    : CDARARibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex)
{
    m_bIsDefaultCommand = FALSE;
    if (uiImagesPaletteResID) {
        m_imagesPalette.Load(uiImagesPaletteResID, nullptr, FALSE);
        const CSize size = m_imagesPalette.GetImageSize();
        m_imagesPalette.SetImageSize(CSize(nIconWidth, size.cy));
        m_imagesPalette.UpdateCount();
        const CDARAGlobals& g = DARAGlobals();
        if (g.m_bScaleImages && g.m_dblScale != 1.0 && m_imagesPalette.GetCount() > 0) {
            m_imagesPalette.CreateDerivedImage(0);
            m_imagesPalette.ResizeImages(g.m_dblScale);
        }
        // Read last, after cutting and scaling, so that it matches the list that will be drawn
        // from.
        m_nIcons = m_imagesPalette.GetCount();
    }
}

CDARARibbonPaletteButton::CDARARibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex, CSize sizeIcon, int nIconsNum,
                                                   BOOL bDefaultButtonStyle)
    : CDARARibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex)
{
    m_bIsDefaultCommand = FALSE;
    // With this set the size comes from m_sizeOwnerIcon, AddGroup is allowed, and
    // OnDrawPaletteIcon here draws nothing, which leaves the picture to a derived class.
    m_bIsOwnerDraw = TRUE;
    m_bDefaultButtonStyle = bDefaultButtonStyle;
    m_sizeOwnerIcon = sizeIcon;
    m_nIcons = std::max(0, nIconsNum);
}

CDARARibbonPaletteButton::~CDARARibbonPaletteButton() { RemoveIcons(); }

// Gives the number of rows that can be scrolled past, which is also the largest valid scroll
// offset. With 20 icons in 6 columns there are (20 + 5) / 6 = 4 rows; if 2 are visible the result
// is 2.
int CDARARibbonPaletteButton::ScrollTotal(int nIcons, int nColumns, int nRows)
{
    // Fewer icons than fit leave nothing to scroll; no columns, no grid.
    if (nColumns <= 0)
        return 0;
    return std::max(0, (nIcons + nColumns - 1) / nColumns - nRows);
}

CSize CDARARibbonPaletteButton::GetIconSize() const
{
    return m_bIsOwnerDraw ? m_sizeOwnerIcon : m_imagesPalette.GetImageSize();
}

// Decides between the grid and a plain button; size, layout, drawing, hit testing and popup
// placement all ask this. A gallery without icons is never inline.
BOOL CDARARibbonPaletteButton::IsInline() const
{
    return !m_bQuickAccessMode && !m_bFloatyMode && !m_pParentGroup && !m_bIsButtonMode && !m_bIsCollapsed &&
           m_nIcons > 0;
}

void CDARARibbonPaletteButton::RemoveIcons()
{
    // The gallery owns these elements, so pointers taken from m_arIcons are dead after this call.
    // CreateIcons builds a new set when one is needed.
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        delete m_arIcons[i];
    m_arIcons.RemoveAll();
}

void CDARARibbonPaletteButton::CreateIcons()
{
    // An existing set is kept as it is. Code that changes the icon count or the groups must call
    // RemoveIcons first, as AddGroup, Clear and CopyFrom do.
    if (m_arIcons.GetSize() > 0)
        return;
    int group = 0;
    for (int i = 0; i < m_nIcons; ++i) {
        // A caption goes in just before its group's first icon. Groups of 5 and 3 start at 0 and
        // 5, giving caption, icons 0 to 4, caption, icons 5 to 7. Captions do not use up an icon
        // index.
        if (group < m_arGroupStarts.GetSize() && m_arGroupStarts[group] == i) {
            const CString& name = m_arGroupNames[group];
            auto* label = new CDARARibbonLabel(name.IsEmpty() ? name : L"   " + name);
            label->m_dwData = (DWORD_PTR)label;
            label->SetParentCategory(m_pParent);
            m_arIcons.Add(label);
            ++group;
        }
        auto* icon = new CDARARibbonPaletteIcon(this, i);
        icon->m_bIsChecked = i == m_nSelected;
        m_arIcons.Add(icon);
    }
    // The edge buttons must be the last three elements: GetMenuItems leaves them out by position.
    for (int edge : {(int)CDARARibbonPaletteIcon::ScrollUp, (int)CDARARibbonPaletteIcon::ScrollDown,
                     (int)CDARARibbonPaletteIcon::MenuButton})
        m_arIcons.Add(new CDARARibbonPaletteIcon(this, edge));
}

CDARARibbonPaletteIcon* CDARARibbonPaletteButton::GetEdgeButton(int nIndex) const
{
    // Searched from the end, where the edge buttons are. The result is null until CreateIcons has
    // run, so callers check it.
    for (INT_PTR i = m_arIcons.GetSize() - 1; i >= 0; --i) {
        auto* icon = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, m_arIcons[i]);
        if (icon && icon->m_nIndex == nIndex)
            return icon;
    }
    return nullptr;
}

void CDARARibbonPaletteButton::UpdateSmallIcons()
{
    // Icons up to one and a half times the category's small image width count as small: with 16
    // the limit is 24, so 24 is small and 25 is not. A width of 0 is replaced by 16.
    const int smallWidth = m_pParent ? m_pParent->GetImageSize(FALSE).cx : 16;
    m_bSmallIcons = GetIconSize().cx <= (3 * (smallWidth ? smallWidth : 16)) / 2;
}

CSize CDARARibbonPaletteButton::GetMenuPreferredSize() const
{
    // An explicit m_nIconsInMenuRow wins. Otherwise small icons get 10 columns, and larger ones as
    // many as the inline grid has, but at least 4. Six columns of 32-pixel icons ask for 6 * 40 =
    // 240 pixels; the height is left at 0.
    int columns = m_nIconsInMenuRow > 0 ? m_nIconsInMenuRow : (IsInline() ? m_nPanelColumns : 4);
    if (m_nIconsInMenuRow <= 0)
        columns = m_bSmallIcons ? 10 : std::max(columns, 4);
    return CSize(columns * (GetIconSize().cx + (m_bSmallIcons ? 0 : 8)), 0);
}

CSize CDARARibbonPaletteButton::GetRegularSize(CDC* pDC)
{
    const CSize icon = GetIconSize();
    // Must come before the column count and the size, since both depend on m_bSmallIcons.
    UpdateSmallIcons();
    // The column count starts again only after SetInitialMode has asked for it. Otherwise the
    // columns taken away by ReduceWidth would return at the next measuring.
    if (m_bResetColumns && !m_bSmallIcons)
        m_nPanelColumns = m_pParentMenu && !m_pParentMenu->GetCategory() ? 3 : 6;
    m_bResetColumns = FALSE;
    if (!IsInline())
        return CDARARibbonButton::GetRegularSize(pDC);
    CreateIcons();
    int width, height;
    if (m_bSmallIcons) {
        // Small icons stand in at least 3 rows, or as many as fit in twice the large image height.
        // With 32-pixel large images and 16-pixel icons that is 4 rows and a height of 16 * 4 + 6
        // = 70.
        int rows = 3;
        const CSize large = m_pParent ? m_pParent->GetImageSize(TRUE) : CSize(0, 0);
        if (large.cy > 0 && icon.cy > 0)
            rows = std::max(rows, (int)(2 * large.cy / icon.cy));
        height = icon.cy * rows + 6;
        width = m_nPanelColumns * icon.cx;
    } else {
        // Larger icons ask for the height of a single row.
        height = icon.cy + 18;
        width = m_nPanelColumns * (icon.cx + 8);
    }
    // The extra width is room for the column of edge buttons and the borders.
    return CSize(width + CDARAMenuGlyphs::GetGlyphSize().cx + 12, height);
}

CSize CDARARibbonPaletteButton::GetCompactSize(CDC* pDC)
{
    return IsInline() ? CDARARibbonButton::GetRegularSize(pDC) : CDARARibbonButton::GetCompactSize(pDC);
}

BOOL CDARARibbonPaletteButton::HasLargeMode() const
{
    // Only button mode without a large image leaves the answer to the base class; in other cases
    // large mode is available.
    return !(m_bIsButtonMode && m_nLargeImageIndex < 0) || CDARARibbonButton::HasLargeMode();
}

BOOL CDARARibbonPaletteButton::SetInitialMode(BOOL bCompact)
{
    m_bCompactMode = m_bIntermediateMode = FALSE;
    BOOL result = TRUE;
    // Inside a group, or when compact is asked for, compact mode is tried first and intermediate
    // second. FALSE means that neither exists.
    if (m_pParentGroup || bCompact) {
        if (HasCompactMode())
            m_bCompactMode = TRUE;
        else if (HasIntermediateMode())
            m_bIntermediateMode = TRUE;
        else
            result = FALSE;
    } else if (!HasLargeMode()) {
        m_bIntermediateMode = HasIntermediateMode();
        result = m_bIntermediateMode;
    }
    // Together these two undo earlier ReduceWidth calls: the next GetRegularSize restores the full
    // column count and the grid may show again.
    m_bResetColumns = TRUE;
    m_bIsCollapsed = FALSE;
    return result;
}

void CDARARibbonPaletteButton::ReduceWidth()
{
    // Larger icons give up one column per call down to 3, then the gallery collapses into a
    // button. From 6 columns that takes four calls: 5, 4, 3, collapsed. Small icons collapse on
    // the first call.
    if (!m_bSmallIcons && m_nPanelColumns > 3)
        --m_nPanelColumns;
    else
        m_bIsCollapsed = TRUE;
}

void CDARARibbonPaletteButton::OnAfterChangeRect(CDC* pDC)
{
    CDARARibbonButton::OnAfterChangeRect(pDC);
    // Any new rectangle scrolls back to the top, because an old offset may not fit the new row
    // count.
    m_nScrollOffset = m_nScrollTotal = 0;
    const CSize icon = GetIconSize();
    // Without a grid the counts are zeroed and RepositionIcons empties the rectangles. The size
    // test also keeps empty icons away from the divisions below.
    if (!IsInline() || icon.cx <= 0 || icon.cy <= 0) {
        m_nIconsInRow = m_nVisibleRows = 0;
        RepositionIcons();
        return;
    }
    CreateIcons();
    const int p = Margin();
    const int glyph = CDARAMenuGlyphs::GetGlyphSize().cx;
    CRect area = m_rect;
    area.DeflateRect(0, p, glyph + 6, p);
    // The grid starts 2 pixels in and must end before the edge buttons'
    // column (right edge 3 pixels in, glyph + 6 wide), or the last column
    // would lie under them.
    const int gridWidth = (m_rect.right - 3 - glyph - 6) - (area.left + 2);
    // Only whole columns and rows count. With 32-pixel icons and a margin of 4, a grid 250 wide
    // holds 250 / 40 = 6 columns. Zero is possible, and RepositionIcons then hides all icons.
    m_nIconsInRow = std::max(0, gridWidth / (int)(icon.cx + 2 * p));
    m_nVisibleRows = std::max(0, area.Height() / (int)(icon.cy + 2 * p));
    m_nScrollTotal = ScrollTotal(m_nIcons, m_nIconsInRow, m_nVisibleRows);
    RepositionIcons();
    CRect edge = m_rect;
    edge.DeflateRect(1, 3);
    edge.right -= 2;
    const int left = edge.right - glyph - 6;
    const int third = edge.Height() / 3;
    int top = edge.top;
    for (int index : {(int)CDARARibbonPaletteIcon::ScrollUp, (int)CDARARibbonPaletteIcon::ScrollDown,
                      (int)CDARARibbonPaletteIcon::MenuButton}) {
        if (CDARARibbonPaletteIcon* button = GetEdgeButton(index)) {
            // The menu button ends at the bottom edge and so takes what the division leaves over:
            // a height of 50 gives 16, 16 and 18.
            const int bottom = index == CDARARibbonPaletteIcon::MenuButton ? edge.bottom : top + third;
            button->m_rect = CRect(left, top, edge.right, bottom);
            top = bottom;
        }
    }
}

// Gives each icon its place for the current scroll offset, and an empty rectangle if it is out of
// view. It has to run after any change of m_nScrollOffset, as it also updates the scroll buttons'
// disabled state.
void CDARARibbonPaletteButton::RepositionIcons()
{
    const CSize icon = GetIconSize();
    const int p = Margin();
    const CSize cell(icon.cx + 2 * p, icon.cy + 2 * p);
    CRect area = m_rect;
    area.DeflateRect(0, p, CDARAMenuGlyphs::GetGlyphSize().cx + 6, p);
    // Height left over by whole rows is split above and below, so the grid stands centred.
    const int yOffset = std::max(0, (area.Height() - (int)cell.cy * m_nVisibleRows) / 2);
    const bool inlineGrid = IsInline() && m_nIconsInRow > 0 && m_nVisibleRows > 0;
    int ordinal = 0;
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        auto* icon = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, m_arIcons[i]);
        if (!icon) {
            m_arIcons[i]->m_rect.SetRectEmpty();  // captions get no place inline
            continue;
        }
        icon->SetParentMenu(m_pParentMenu);
        icon->m_bIsFirstInRow = icon->m_bIsLastInRow = icon->m_bIsFirstInColumn = icon->m_bIsLastInColumn = FALSE;
        // Inline, the edge buttons keep the places OnAfterChangeRect gives them, as they do not
        // scroll.
        if (!icon->IsIcon()) {
            if (!inlineGrid && !IsInline())
                icon->m_rect.SetRectEmpty();
            continue;
        }
        // In 6 columns, icon 14 falls in row 2, column 2, both counted from 0. With a scroll
        // offset of 1 it is drawn in the second visible row.
        const int row = inlineGrid ? ordinal / m_nIconsInRow : 0;
        const int column = inlineGrid ? ordinal % m_nIconsInRow : 0;
        ++ordinal;
        // The empty rectangle is what marks an icon as hidden: OnDraw and HitTest pass over it,
        // and OnClickPaletteIcon takes it as the sign to scroll.
        if (!inlineGrid || row < m_nScrollOffset || row >= m_nScrollOffset + m_nVisibleRows) {
            icon->m_rect.SetRectEmpty();
            continue;
        }
        const int x = area.left + 2 + column * cell.cx;
        const int y = area.top + yOffset + (row - m_nScrollOffset) * cell.cy;
        icon->m_rect = CRect(x, y, x + cell.cx, y + cell.cy);
        icon->m_bIsFirstInRow = column == 0;
        icon->m_bIsLastInRow = column == m_nIconsInRow - 1;
        // First and last in a column are meant among the visible rows, so these marks change with
        // scrolling.
        icon->m_bIsFirstInColumn = row == m_nScrollOffset;
        icon->m_bIsLastInColumn = row == m_nScrollOffset + m_nVisibleRows - 1;
    }
    // Each scroll button is disabled at its end of the range; with nothing to scroll, offset and
    // total are both 0 and both are disabled.
    if (CDARARibbonPaletteIcon* up = GetEdgeButton(CDARARibbonPaletteIcon::ScrollUp))
        up->m_bIsDisabled = m_nScrollOffset == 0;
    if (CDARARibbonPaletteIcon* down = GetEdgeButton(CDARARibbonPaletteIcon::ScrollDown))
        down->m_bIsDisabled = m_nScrollOffset >= m_nScrollTotal;
}

void CDARARibbonPaletteButton::OnClickPaletteIcon(CDARARibbonPaletteIcon* pIcon)
{
    if (!pIcon)
        return;
    switch (pIcon->m_nIndex) {
    // Nothing to do: the icon's OnLButtonDown has opened the popup already.
    case CDARARibbonPaletteIcon::MenuButton:
        return;
    case CDARARibbonPaletteIcon::ScrollDown:
        // Held at the last offset, and at 0 in the other direction, so repeated clicks at an end
        // change nothing.
        m_nScrollOffset = std::min(m_nScrollTotal, m_nScrollOffset + 1);
        RepositionIcons();
        Redraw();
        return;
    case CDARARibbonPaletteIcon::ScrollUp:
        m_nScrollOffset = std::max(0, m_nScrollOffset - 1);
        RepositionIcons();
        Redraw();
        return;
    default:
        break;
    }
    // Counts icons only, so captions do not shift the number that becomes m_nSelected. The loop
    // goes on after the match to uncheck the remaining icons.
    int ordinal = 0, found = -1;
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        auto* icon = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, m_arIcons[i]);
        if (!icon || !icon->IsIcon())
            continue;
        icon->m_bIsChecked = icon == pIcon;
        if (icon == pIcon)
            found = ordinal;
        ++ordinal;
    }
    if (found < 0)
        return;
    m_nSelected = found;
    // A choice made in the popup may be scrolled out of the inline grid. Its row is brought to the
    // top as far as the range allows: icon 14 in 6 columns asks for offset 2, but gets 1 if the
    // total is 1. The test for columns guards the division.
    if (m_nIconsInRow > 0 && pIcon->m_rect.IsRectEmpty()) {
        m_nScrollOffset = std::min(m_nScrollTotal, found / m_nIconsInRow);
        RepositionIcons();
    }
    Redraw();
    // Stored under the key so that other copies of the gallery find the choice when they open
    // their popup.
    SelectedItems()[SelectionKey()] = pIcon->m_nIndex;
}

// Selects by index from code: it sends no command and does not scroll. An index that no icon has,
// such as -1, unchecks them all and is still stored.
void CDARARibbonPaletteButton::SelectItem(int nItemIndex)
{
    m_nSelected = nItemIndex;
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        auto* icon = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, m_arIcons[i]);
        if (icon && icon->IsIcon())
            icon->m_bIsChecked = icon->m_nIndex == nItemIndex;
    }
    SelectedItems()[SelectionKey()] = nItemIndex;
    Redraw();
}

int CDARARibbonPaletteButton::GetSelectedItem(UINT uiKey)
{
    // -1 for a key nothing was stored under, the same value as for a stored empty choice.
    int index = -1;
    return SelectedItems().Lookup(uiKey, index) ? index : -1;
}

void CDARARibbonPaletteButton::SetIconToolTip(int nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0)
        return;
    // The array grows to the index, and skipped entries stay empty strings. A null text is stored
    // as an empty one.
    m_arToolTips.SetAtGrow(nIndex, lpszText ? lpszText : L"");
}

// Includes the same 8 pixels that GetRegularSize adds to larger icons.
int CDARARibbonPaletteButton::GetRowHeight() const { return GetIconSize().cy + (m_bSmallIcons ? 0 : 8); }

// Appends a captioned group after the icons there are. Adding 5 and then 3 to an empty gallery
// records the starts 0 and 5 and leaves m_nIcons at 8. The old elements are dropped so that
// CreateIcons builds the captions in.
void CDARARibbonPaletteButton::AddGroup(LPCTSTR lpszGroupName, int nIconsNum)
{
    if (!m_bIsOwnerDraw || nIconsNum < 0)
        return;
    m_arGroupNames.Add(lpszGroupName ? lpszGroupName : L"");
    m_arGroupStarts.Add(m_nIcons);
    m_nIcons += nIconsNum;
    RemoveIcons();
}

void CDARARibbonPaletteButton::Clear()
{
    SelectedItems().RemoveKey(SelectionKey());
    RemoveIcons();
    m_arGroupNames.RemoveAll();
    m_arGroupStarts.RemoveAll();
    m_arToolTips.RemoveAll();
    m_imagesPalette.Clear();
    // With no icons left the gallery is no longer inline and OnShowPopupMenu refuses to open.
    m_nScrollOffset = m_nScrollTotal = m_nIcons = 0;
}

CString CDARARibbonPaletteButton::GetIconToolTip(const CDARARibbonPaletteIcon* pIcon) const
{
    if (!pIcon)
        return CString();
    CString text, format;
    switch (pIcon->m_nIndex) {
    case CDARARibbonPaletteIcon::MenuButton:
        LoadRibbonString(17107, text);
        return text;
    case CDARARibbonPaletteIcon::ScrollUp:
    case CDARARibbonPaletteIcon::ScrollDown:
        // The scroll buttons tell the position, counted from 1. With one visible row, offset 1 and
        // total 4, the numbers are 2 and 5. With three visible rows they are 2, 4 and 7: first
        // row, last row and all rows.
        if (m_nVisibleRows == 1) {
            if (LoadRibbonString(17108, format))
                text.Format(format, m_nScrollOffset + 1, m_nScrollTotal + 1);
        } else if (LoadRibbonString(17109, format)) {
            text.Format(format, m_nScrollOffset + 1, m_nScrollOffset + m_nVisibleRows,
                        m_nScrollTotal + m_nVisibleRows);
        }
        return text;
    default:
        return pIcon->m_nIndex < m_arToolTips.GetSize() ? m_arToolTips[pIcon->m_nIndex] : CString();
    }
}

CString CDARARibbonPaletteButton::GetIconDescription(const CDARARibbonPaletteIcon* pIcon) const
{
    // The edge buttons share the gallery's description; icons have none.
    return pIcon && !pIcon->IsIcon() ? GetDescription() : CString();
}

void CDARARibbonPaletteButton::GetMenuItems(CDARARibbonElementArray& arItems) const
{
    // The sub-items come first, then captions and icons, without the three edge buttons at the
    // end. The elements stay the gallery's own, and CreateIcons must have run before or no icons
    // are listed.
    arItems.Append(m_arSubItems);
    for (INT_PTR i = 0; i + 3 < m_arIcons.GetSize(); ++i)
        arItems.Add(m_arIcons[i]);
}

void CDARARibbonPaletteButton::RedrawIcons()
{
    // With the popup open, its bar is repainted at once and the inline icons are left alone;
    // otherwise each element redraws itself.
    CDARABaseRibbonElement* open = GetDroppedDown();
    CDARAPopupMenu* popup = open ? open->GetPopupMenu() : nullptr;
    if (auto* ribbonPopup = dynamic_cast<CDARARibbonPanelMenu*>(popup)) {
        if (ribbonPopup->GetRibbonMenuBar()->GetSafeHwnd())
            ribbonPopup->GetRibbonMenuBar()->RedrawWindow(nullptr, nullptr,
                                                          RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        m_arIcons[i]->Redraw();
}

CDARABaseRibbonElement* CDARARibbonPaletteButton::GetDroppedDown()
{
    // Inline, the popup hangs on the menu button, not on the gallery, so that button is asked
    // first. OnShowPopupMenu uses the answer to avoid opening a second popup.
    CDARARibbonPaletteIcon* menu = GetEdgeButton(CDARARibbonPaletteIcon::MenuButton);
    if (menu && menu->IsDroppedDown())
        return menu;
    return CDARARibbonButton::GetDroppedDown();
}

CRect CDARARibbonPaletteButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu)
{
    if (!IsInline())
        return CDARARibbonButton::GetKeyTipRect(pDC, bIsMenu);
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty())
        return CRect();
    // Without a placed menu button the key tip is centred on the lower right corner; otherwise its
    // left edge starts at the middle of that button, 3 pixels above its bottom.
    CPoint at(m_rect.right - size.cx / 2, m_rect.bottom - size.cy / 2);
    CDARARibbonPaletteIcon* menu = GetEdgeButton(CDARARibbonPaletteIcon::MenuButton);
    if (menu && !menu->m_rect.IsRectEmpty())
        at = CPoint(menu->m_rect.CenterPoint().x, menu->m_rect.bottom - 3);
    return CRect(at, size);
}

BOOL CDARARibbonPaletteButton::OnKey(BOOL) { return CDARARibbonButton::OnKey(TRUE); }

void CDARARibbonPaletteButton::OnRTLChanged(BOOL bIsRTL)
{
    CDARARibbonButton::OnRTLChanged(bIsRTL);
    m_imagesPalette.Mirror();
}

void CDARARibbonPaletteButton::OnSetFocus(BOOL bSet)
{
    // Inline, the menu button shows the focus for the whole gallery.
    if (CDARARibbonPaletteIcon* menu = GetEdgeButton(CDARARibbonPaletteIcon::MenuButton)) {
        menu->m_bIsFocused = bSet;
        menu->Redraw();
    }
}

BOOL CDARARibbonPaletteButton::SetACCData(CWnd* pParent, CDARAAccessibilityData& data)
{
    CDARARibbonButton::SetACCData(pParent, data);
    data.m_nAccRole = IsCommandAreaHighlighted() ? ROLE_SYSTEM_SPLITBUTTON : ROLE_SYSTEM_BUTTONDROPDOWNGRID;
    return TRUE;
}

void CDARARibbonPaletteButton::OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CDARARibbonPaletteIcon*,
                                                 COLORREF)
{
    if (m_bIsOwnerDraw)
        return;
    // Takes off the margin that GetRegularSize of the icon added.
    if (!m_bSmallIcons)
        rectIcon.DeflateRect(4, 4);
    m_imagesPalette.RefreshDerivedImages();
    CDARAImageDrawInfo info;
    // EndDrawing belongs to a successful PrepareDrawing, so a failure leaves before it.
    if (!m_imagesPalette.PrepareDrawing(info, CSize(0, 0), FALSE))
        return;
    m_imagesPalette.DrawImage(pDC, rectIcon.left, rectIcon.top, nIconIndex, FALSE, IsDisabled(), FALSE, FALSE, FALSE);
    m_imagesPalette.EndDrawing(info);
}

// Set on the gallery and on its original alike, because either may be the one asked for its ID
// when the command goes out.
void CDARARibbonPaletteButton::SetNotifyPaletteID(BOOL bSet)
{
    m_bNotifyPaletteID = bSet;
    if (auto* source = DYNAMIC_DOWNCAST(CDARARibbonPaletteButton, m_pOriginal))
        source->m_bNotifyPaletteID = bSet;
}

// Asking uses up the flag. With a palette ID of 500 and an own ID of 100, the first call after a
// popup click gives 500 and the next gives 100, so an extra call in between would change the ID
// the command is sent under.
UINT CDARARibbonPaletteButton::GetID() const
{
    if (m_bNotifyPaletteID) {
        // Answered once after a click in the popup, then the own ID again.
        auto* self = const_cast<CDARARibbonPaletteButton*>(this);
        self->m_bNotifyPaletteID = FALSE;
        if (auto* source = DYNAMIC_DOWNCAST(CDARARibbonPaletteButton, m_pOriginal))
            source->m_bNotifyPaletteID = FALSE;
        return m_nPaletteID;
    }
    return m_nID;
}

void CDARARibbonPaletteButton::SetParentCategory(CDARARibbonCategory* pParent)
{
    CDARARibbonButton::SetParentCategory(pParent);
    // Captions and icons took the category when they were created, so those that exist have to be
    // told of the new one.
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        m_arIcons[i]->SetParentCategory(pParent);
}

BOOL CDARARibbonPaletteButton::AddSubItem(CDARABaseRibbonElement* pSubItem, int nIndex, BOOL bOnTop)
{
    if (!pSubItem)
        return FALSE;
    pSubItem->m_bIsOnPaletteTop = bOnTop;
    return CDARARibbonButton::AddSubItem(pSubItem, nIndex);
}

void CDARARibbonPaletteButton::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARARibbonButton::CopyFrom(s);
    auto* src = DYNAMIC_DOWNCAST(CDARARibbonPaletteButton, const_cast<CDARABaseRibbonElement*>(&s));
    if (!src)
        return;
    // The old elements must go first, or CreateIcons at the end would keep them. New ones are
    // built instead of copied, so that each belongs to this gallery and is deleted by it alone.
    RemoveIcons();
    src->m_imagesPalette.CopyTo(m_imagesPalette);
    m_bSmallIcons = src->m_bSmallIcons;
    m_nSelected = src->m_nSelected;
    m_nPaletteID = src->m_nPaletteID;
    m_bIsButtonMode = src->m_bIsButtonMode;
    m_bMenuResize = src->m_bMenuResize;
    m_bMenuResizeVertical = src->m_bMenuResizeVertical;
    m_nIconsInMenuRow = src->m_nIconsInMenuRow;
    m_nPanelColumns = src->m_nPanelColumns;
    m_bIsOwnerDraw = src->m_bIsOwnerDraw;
    m_bDefaultButtonStyle = src->m_bDefaultButtonStyle;
    m_sizeOwnerIcon = src->m_sizeOwnerIcon;
    m_nIcons = src->m_nIcons;
    m_arGroupNames.Copy(src->m_arGroupNames);
    m_arGroupStarts.RemoveAll();
    m_arGroupStarts.Append(src->m_arGroupStarts);
    m_arToolTips.Copy(src->m_arToolTips);
    // Comes last, as it reads the icon count, the groups and the selection copied above.
    CreateIcons();
}

void CDARARibbonPaletteButton::OnDraw(CDC* pDC)
{
    if (!IsInline()) {
        CDARARibbonButton::OnDraw(pDC);
        return;
    }
    if (m_rect.IsRectEmpty())
        return;
    // The same inset as for the edge buttons in OnAfterChangeRect, so that those stand exactly
    // within the border.
    CRect border = m_rect;
    border.DeflateRect(1, 3);
    border.right -= 2;
    CDARAVisualManager::GetInstance()->OnDrawRibbonPaletteBorder(pDC, this, border);
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        m_arIcons[i]->OnDraw(pDC);
}

CDARABaseRibbonElement* CDARARibbonPaletteButton::HitTest(CPoint point)
{
    if (!IsInline())
        return CDARARibbonButton::HitTest(point);
    if (IsDisabled())
        return nullptr;
    // Only elements with a place can be hit, which leaves out captions and icons scrolled away. A
    // point between them finds nothing, not the gallery.
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        if (!m_arIcons[i]->m_rect.IsRectEmpty() && m_arIcons[i]->m_rect.PtInRect(point))
            return m_arIcons[i];
    return nullptr;
}

CDARABaseRibbonElement* CDARARibbonPaletteButton::GetPressed()
{
    // The child elements are asked first, so the exact icon or edge button is found before the
    // gallery itself.
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arIcons[i]->GetPressed())
            return found;
    return CDARARibbonButton::GetPressed();
}

CDARABaseRibbonElement* CDARARibbonPaletteButton::GetHighlighted()
{
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arIcons[i]->GetHighlighted())
            return found;
    return CDARARibbonButton::GetHighlighted();
}

void CDARARibbonPaletteButton::OnShowPopupMenu()
{
    // A gallery hosted in a window of its own takes the main frame's ribbon.
    if (m_pParentControl && !GetTopLevelRibbonBar()) {
        CWnd* main = AfxGetMainWnd();
        CDARARibbonBar* frameRibbon =
            main && main->GetSafeHwnd() ? CDARAFrameImpl::GetFrameRibbonBar(main) : nullptr;
        if (!frameRibbon || !frameRibbon->GetSafeHwnd() || !frameRibbon->IsWindowVisible())
            return;
        SetParentRibbonBar(frameRibbon);
    }
    CWnd* host = m_pParentControl ? m_pParentControl : GetParentWnd();
    CDARARibbonBar* ribbon = GetTopLevelRibbonBar();
    // Needs a live host window, a live ribbon and at least one icon, and does nothing while the
    // popup is already open.
    if (!host || !host->GetSafeHwnd() || !ribbon || !ribbon->GetSafeHwnd() || m_nIcons <= 0 || GetDroppedDown())
        return;
    // Calls the CDARABaseRibbonElement version directly, passing over CDARARibbonButton's, since
    // the gallery builds its own popup below.
    CDARABaseRibbonElement::OnShowPopupMenu();
    const BOOL rtl = (ribbon->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // The elements must exist before SelectItem can check one of them and before the popup asks
    // for its items.
    CreateIcons();
    const int stored = GetSelectedItem(SelectionKey());
    if (stored >= 0)
        SelectItem(stored);
    // Inline, the menu button stands for the popup.
    CDARABaseRibbonElement* owner = this;
    if (IsInline())
        if (CDARARibbonPaletteIcon* menu = GetEdgeButton(CDARARibbonPaletteIcon::MenuButton))
            owner = menu;
    CRect rect = m_rect;
    if (m_pParentControl)
        m_pParentControl->GetClientRect(&rect);
    host->ClientToScreen(&rect);
    // For a gallery at (100, 200) to (340, 250) on the screen, read left to right, the popup
    // starts at (100, 250) below a button, at (340, 200) beside a menu entry and at (100, 203)
    // over an inline grid. In a right-to-left layout the left and right edges swap.
    CPoint at(rtl ? rect.right : rect.left, rect.bottom);
    if (IsMenuMode())
        at = CPoint(rtl ? rect.left : rect.right, rect.top);
    else if (IsInline())
        at = CPoint(rtl ? rect.right : rect.left, rect.top + 3);  // covers the gallery
    auto* popup = new CDARARibbonPanelMenu(this);
    // Set before Create, so that the wanted width is known when the window is made.
    popup->GetRibbonMenuBar()->SetPreferredSize(GetMenuPreferredSize());
    if (!popup->Create(CWnd::GetSafeOwner(ribbon), at, owner)) {
        delete popup;
        return;
    }
    if (popup->IsTooTall())
        popup->RecalcLayout();
}

void CDARARibbonPaletteButton::OnEnable(BOOL bEnable)
{
    // Passed on to the children because the edge buttons draw and auto-repeat by their own
    // m_bIsDisabled, not by the gallery's.
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        m_arIcons[i]->m_bIsDisabled = !bEnable;
}
