// The tab painter: fonts, the appearance and colour sets, measuring and
// laying out tabs, keeping the selected tab visible, drawing tab content
// and the whole control.
#include "cmdbars/taskpanel/TabManager.h"
#include "cmdbars/taskpanel/TabPosition.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

// Measures, lays out and draws a strip of tabs on whichever side of the control the position
// names. The painter owns one appearance set and one colour set and hands shape and colour work to
// them, while the tab rectangles, row ranges and header rectangle it computes are stored in the
// manager and its items. RepositionTabControl resets that state and starts a layout, which
// RepositionSingleRow and RepositionMultiRow carry out. Layout has to come before drawing and
// EnsureVisible, because both read the stored rectangles. DrawItemContent serves both phases: it
// returns a tab's length when measuring and paints the tab when drawing.
IMPLEMENT_DYNAMIC(CTKPTabPainter, CCmdTarget)

using namespace tab_position;

namespace {

// The caller owns the returned object. Code 0 and any code not listed give the property page look,
// so the result is never null.
CTKPTabAppearanceSet* CreateAppearance(int code)
{
    switch (code) {
    case 1: return new CTKPTabAppearancePropertyPageSelected;
    case 2: return new CTKPTabAppearanceRounded;
    case 3: return new CTKPTabAppearanceSlanted;
    case 4: return new CTKPTabAppearanceStateButtons;
    case 5: return new CTKPTabAppearanceFlatSeparated;
    case 6: return new CTKPTabAppearanceFlat;
    case 7: return new CTKPTabAppearanceTrapezoid;
    case 8: return new CTKPTabAppearanceList;
    case 9: return new CTKPTabAppearanceSlantedRounded;
    default: return new CTKPTabAppearancePropertyPage;
    }
}

// The codes are 2, 4, 8 and 16 rather than consecutive numbers; anything else, such as 1 or 3,
// gives the default set.
CTKPTabColorSet* CreateColorSet(int code)
{
    switch (code) {
    case 2: return new CTKPTabColorSetFlat;
    case 4: return new CTKPTabColorSetOffice;
    case 8: return new CTKPTabColorSetVisualStyles;
    case 16: return new CTKPTabColorSetOfficeLight;
    default: return new CTKPTabColorSetDefault;
    }
}

// Pairs a tab's length with its index, so that the tab can still be found after sorting by length.
struct LengthIndex {
    int length;
    int index;
};

// qsort callback for descending order: lengths 80 and 50 give -1, which puts the 80 first. It
// compares instead of subtracting, so no difference can overflow.
int CompareLongestFirst(const void* a, const void* b)
{
    const int first = static_cast<const LengthIndex*>(a)->length;
    const int second = static_cast<const LengthIndex*>(b)->length;
    return first > second ? -1 : (first < second ? 1 : 0);
}

}  // namespace

// SetAppearance also installs the matching colour set, so both sets exist before RefreshMetrics
// goes through them.
CTKPTabPainter::CTKPTabPainter()
{
    SetAppearance(0);
    EnableAutomation();
    RefreshMetrics();
}

CTKPTabPainter::~CTKPTabPainter()
{
    delete m_pAppearanceSet;
    delete m_pColorSet;
}

// Changing the appearance also replaces the colour set with the new appearance's default one, so a
// particular colour set has to be chosen after this call, not before it.
CTKPTabAppearanceSet* CTKPTabPainter::SetAppearance(int code)
{
    m_nAppearance = code;
    return SetAppearanceSet(CreateAppearance(code));
}

// The painter takes ownership of the set and deletes the previous one. Null is refused and leaves
// the current set in place. The back pointer is set before RefreshMetrics so that the set can
// reach its painter while it computes.
CTKPTabAppearanceSet* CTKPTabPainter::SetAppearanceSet(CTKPTabAppearanceSet* set)
{
    if (!set)
        return nullptr;
    delete m_pAppearanceSet;
    m_pAppearanceSet = set;
    set->m_pPainter = this;
    set->RefreshMetrics();
    SetColor(set->GetDefaultColorSet());
    return set;
}

CTKPTabColorSet* CTKPTabPainter::SetColor(int code)
{
    m_nColor = code;
    return SetColorSet(CreateColorSet(code));
}

// Takes ownership in the same way as SetAppearanceSet, but leaves the appearance alone.
CTKPTabColorSet* CTKPTabPainter::SetColorSet(CTKPTabColorSet* set)
{
    if (!set)
        return nullptr;
    delete m_pColorSet;
    m_pColorSet = set;
    set->m_pPainter = this;
    set->RefreshMetrics();
    return set;
}

void CTKPTabPainter::SetStyleFlag(BOOL disableThemeColors)
{
    m_bDisableThemeColors = disableThemeColors;
    RefreshMetrics();
}

void CTKPTabPainter::SetUseItemColors(BOOL use)
{
    m_bUseItemColors = use;
    RefreshMetrics();
}

// Builds four fonts from one description: normal and bold for flat text, and the same pair turned
// for text that runs down a tab. A null font changes only the system font flag and keeps the
// existing fonts. Pass FALSE for the flag with a font of your own, because RefreshMetrics
// otherwise replaces it with the system's.
void CTKPTabPainter::SetFontIndirect(const LOGFONTW* font, BOOL useSystemFont)
{
    m_bUseSystemFont = useSystemFont;
    if (!font)
        return;
    LOGFONTW lf = *font;
    // A CFont can't be created again while it still holds a handle, so the old handles go first.
    m_fontNormal.DeleteObject();
    m_fontBold.DeleteObject();
    m_fontVertical.DeleteObject();
    m_fontVerticalBold.DeleteObject();
    lf.lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
    m_fontNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);
    // From here on lf describes the turned fonts: they use the toolkit's default face instead of
    // the caller's.
    lstrcpynW(lf.lfFaceName, CTKPDrawUtil::GetDefaultFontName(FALSE), LF_FACESIZE);
    // Escapement counts tenths of a degree, so 2700 is 270 degrees and the text runs from top to
    // bottom.
    lf.lfEscapement = 2700;
    lf.lfOrientation = 900;
    // Character heights of 1 to 10 units are raised to 11 for turned text: -8 becomes -11, while
    // -12 stays as it is.
    if (lf.lfHeight <= -1 && lf.lfHeight >= -10)
        lf.lfHeight = -11;
    lf.lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
    m_fontVertical.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontVerticalBold.CreateFontIndirect(&lf);
}

// Reloads the icon title font if the system font is in use, then lets both sets recompute. The
// fonts come first so that the sets can measure with the new ones. Either set may still be null
// here.
void CTKPTabPainter::RefreshMetrics()
{
    if (m_bUseSystemFont) {
        LOGFONTW lf{};
        ::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
        SetFontIndirect(&lf, TRUE);
    }
    if (m_pColorSet)
        m_pColorSet->RefreshMetrics();
    if (m_pAppearanceSet)
        m_pAppearanceSet->RefreshMetrics();
}

void CTKPTabPainter::DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect)
{
    m_pColorSet->DrawNavigateButton(dc, button, rect);
}

// Takes the frame off the rectangle and then, only if there are tabs, the room the appearance
// needs. A control without tabs therefore gives all the space inside its frame to the page.
void CTKPTabPainter::AdjustClientRect(CTKPTabManager* manager, CRect* rect)
{
    if (manager->IsDrawStaticFrame())
        CTKPTabAppearanceSet::DeflateRectByPosition(*rect, 2, 1, 2, 2, m_nPosition);
    if (manager->GetItemCount() > 0)
        m_pAppearanceSet->AdjustClientRect(manager, rect);
}

// Entry point of a layout. Header, rows and item row numbers are reset first, so nothing from an
// earlier multi-row layout survives. The client rectangle is cut down last, once the rows are
// known.
void CTKPTabPainter::RepositionTabControl(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    manager->m_rcHeader.SetRectEmpty();
    manager->m_rcControl = rect;
    manager->m_rcClient = rect;
    manager->m_pRows->SetRowCount(1);
    for (CTKPTabManagerItem* item : manager->m_arrItems)
        item->m_nRow = 0;
    m_pAppearanceSet->RepositionTabControl(manager, dc, rect);
    AdjustClientRect(manager, &manager->m_rcClient);
}

// Places the navigate buttons and returns the part of the header left for tabs. Callers use the
// far edge of the result to end the header where the buttons begin.
CRect CTKPTabPainter::LayoutNavigateButtons(CTKPTabManager* manager, CRect rect)
{
    CRect header = m_pAppearanceSet->GetHeaderRect(rect, manager);
    const CRect margin = m_pAppearanceSet->GetHeaderMargin();
    if (Vertical(m_nPosition)) {
        header.top += margin.left + margin.right;
        header.bottom -= 1;
    } else {
        header.left += margin.left + margin.right;
        header.right -= 1;
    }
    // Goes from the last button to the first, and every button works on the rectangle as the
    // previous one left it.
    for (auto it = manager->m_arrNavigateButtons.rbegin(); it != manager->m_arrNavigateButtons.rend(); ++it)
        (*it)->Layout(&header);
    return header;
}

// Shortens the longest tabs first, so short tabs keep their full length as long as possible. For
// lengths 100, 60 and 40 in 150 the excess is 50: the 100 drops to 60, leaving an excess of 10,
// then both 60s lose 5, giving 55, 55 and 40. Nothing changes if the tabs already fit.
void CTKPTabPainter::ShrinkItemsToFit(CTKPTabManager* manager, int available)
{
    if (manager->GetItemsLength() <= available)
        return;
    const int count = manager->GetItemCount();
    if (count == 0)
        return;
    if (count == 1) {
        manager->GetItem(0)->m_nLength = available;
        return;
    }
    // Every item's index with its length (a hidden item's is 0), longest
    // first (the order among equal lengths does not matter: a group of equal
    // lengths is cut alike).
    std::vector<LengthIndex> order;
    for (int i = 0; i < count; i++)
        order.push_back({manager->GetItem(i)->m_nLength, i});
    std::qsort(order.data(), order.size(), sizeof(LengthIndex), CompareLongestFirst);
    std::vector<CTKPTabManagerItem*> items;
    for (const LengthIndex& entry : order)
        items.push_back(manager->GetItem(entry.index));
    // The length still to be removed; it falls with each levelling step below.
    int excess = manager->GetItemsLength() - available;
    // The first k items form the group of equally long tabs that is cut together. k only grows, so
    // the loop ends either with a final cut or when the group holds all the items.
    size_t k = 1;
    for (;;) {
        while (k < items.size() && items[k]->m_nLength == items[0]->m_nLength)
            k++;
        const int current = items[0]->m_nLength;
        if (k >= items.size()) {
            // Every item already has the same length.
            const int each = available / static_cast<int>(items.size());
            for (CTKPTabManagerItem* item : items)
                item->m_nLength = each;
            return;
        }
        // The next shorter length is the level to which the group may drop before more tabs join
        // it.
        const int d = items[k]->m_nLength;
        // If dropping to that level would remove at least the excess, the group shares what is
        // left and the work is done.
        if ((current - d) * static_cast<int>(k) >= excess) {
            const int cut = excess / static_cast<int>(k);
            for (size_t i = 0; i < k; i++)
                items[i]->m_nLength -= cut;
            return;
        }
        for (size_t i = 0; i < k; i++)
            items[i]->m_nLength = d;
        excess -= (current - d) * static_cast<int>(k);
    }
}

// Lays all tabs in one line, or passes the already inset rectangle on to RepositionMultiRow for
// layout 4. The order matters: measure, shrink, correct the scroll offset, place the tabs, then
// end the header at the buttons.
void CTKPTabPainter::RepositionSingleRow(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    if (manager->IsDrawStaticFrame())
        CTKPTabAppearanceSet::DeflateRectByPosition(rect, 2, 1, 2, 2, m_nPosition);
    CTKPTabAppearanceSet::DeflateRectByPosition(rect, m_rcControlMargin.left, m_rcControlMargin.top,
                                                m_rcControlMargin.right, m_rcControlMargin.bottom, m_nPosition);
    if (m_nLayout == 4) {
        RepositionMultiRow(manager, dc, rect);
        return;
    }
    for (CTKPTabManagerItem* item : manager->m_arrItems) {
        // m_nContentLength keeps the natural length while m_nLength may be changed later;
        // DrawItemContent centres the content by the difference. Hidden tabs count as 0.
        item->m_nLength = item->m_nContentLength = item->m_bVisible ? m_pAppearanceSet->GetButtonLength(dc, item) : 0;
        if (!item->m_bVisible)
            item->m_rcItem.SetRectEmpty();
    }
    // Set before the early return, so that a strip without tabs still has a header rectangle.
    manager->m_rcHeader = m_pAppearanceSet->GetHeaderRect(rect, manager);
    if (manager->m_arrItems.empty())
        return;
    const CRect margin = m_pAppearanceSet->GetHeaderMargin();
    const int h = m_pAppearanceSet->GetRowHeight(manager);
    const BOOL vertical = Vertical(m_nPosition);
    int available = (vertical ? rect.Height() : rect.Width()) - margin.left - margin.right;
    // The buttons take their share of the length before the tabs are fitted into the rest.
    for (CTKPTabNavigateButton* button : manager->m_arrNavigateButtons)
        button->AdjustWidth(&available);
    if (m_nLayout == 1)
        ShrinkItemsToFit(manager, available);
    // A negative offset means the strip is scrolled. If the tabs now end before the available room
    // does, the offset is pulled back to close the gap. With 300 of tabs, room for 200 and an
    // offset of -150, only 150 would be filled, so the offset becomes -100. If everything fits it
    // becomes 0.
    if (manager->m_nHeaderOffset < 0) {
        CRect space = LayoutNavigateButtons(manager, rect);
        const int room = vertical ? space.Height() : space.Width();
        if (manager->GetItemsLength() + manager->m_nHeaderOffset < room) {
            const int offset = room - manager->GetItemsLength();
            manager->m_nHeaderOffset = offset <= 0 ? offset : 0;
        }
    }
    // Across the strip: the row's near edge; along it: the running position.
    int across;
    // margin.top is the gap on the outer side for all four positions, which is why the bottom and
    // right cases subtract it together with the row height.
    switch (m_nPosition) {
    case 0: across = rect.top + margin.top; break;
    case 2: across = rect.bottom - margin.top - h; break;
    case 1: across = rect.left + margin.top; break;
    default: across = rect.right - margin.top - h; break;
    }
    int along = (vertical ? rect.top : rect.left) + margin.left + manager->m_nHeaderOffset;
    for (CTKPTabManagerItem* item : manager->m_arrItems) {
        if (!item->m_bVisible)
            continue;
        // In this layout the item's length runs across the strip, so the running position advances
        // by the row height instead of the length.
        if (m_nLayout == 5) {
            // Rotated: every tab one row height wide, anchored on the page side.
            const CRect header = manager->m_rcHeader;
            switch (m_nPosition) {
            case 0: item->m_rcItem.SetRect(along, header.bottom - margin.bottom - item->m_nLength, along + h, header.bottom - margin.bottom); break;
            case 2: item->m_rcItem.SetRect(along, header.top + margin.bottom, along + h, header.top + margin.bottom + item->m_nLength); break;
            case 1: item->m_rcItem.SetRect(header.right - margin.bottom - item->m_nLength, along, header.right - margin.bottom, along + h); break;
            default: item->m_rcItem.SetRect(header.left + margin.bottom, along, header.left + margin.bottom + item->m_nLength, along + h); break;
            }
            along += h;
            continue;
        }
        if (vertical)
            item->m_rcItem.SetRect(across, along, across + h, along + item->m_nLength);
        else
            item->m_rcItem.SetRect(along, across, along + item->m_nLength, across + h);
        along += item->m_nLength;
    }
    // The tabs are placed first and the header is then cut off where the buttons begin, which
    // gives EnsureVisible the edge up to which a tab can be seen.
    CRect buttons = LayoutNavigateButtons(manager, rect);
    if (vertical)
        manager->m_rcHeader.bottom = buttons.bottom;
    else
        manager->m_rcHeader.right = buttons.right;
}

// Scrolls by just enough to bring a tab inside the header. With the header starting at 0, a margin
// of 2, a tab at -30 and an offset of -50, the new offset is -18 and the tab moves to 2. A tab
// reaching 30 past the far end lowers the offset by 30.
void CTKPTabPainter::EnsureVisible(CTKPTabManager* manager, CTKPTabManagerItem* item)
{
    // An empty rectangle means the tab is hidden or not yet laid out, so there is no position to
    // scroll to.
    if (!item || manager->m_rcHeader.IsRectEmpty() || item->m_rcItem.IsRectEmpty())
        return;
    const CRect margin = m_pAppearanceSet->GetHeaderMargin();
    const CRect header = manager->m_rcHeader;
    const CRect r = item->m_rcItem;
    const int offset = manager->GetScrollOffset();
    if (!Vertical(m_nPosition)) {
        if (r.left < header.left)
            manager->SetScrollOffset(offset + margin.left + header.left - r.left);
        else if (r.right > header.right)
            manager->SetScrollOffset(offset + header.right - r.right);
    } else {
        if (r.top < header.top)
            manager->SetScrollOffset(offset + margin.left + header.top - r.top);
        else if (r.bottom > header.bottom)
            manager->SetScrollOffset(offset + header.bottom - r.bottom);
    }
}

// With draw FALSE this returns the length the tab wants and paints no text; with draw TRUE it
// paints into rect and returns 0. Both use the same font choice, prefix flags and image size, so a
// change to one branch's spacing has to be matched in the other.
int CTKPTabPainter::DrawItemContent(CDC* dc, CTKPTabManagerItem* item, CRect rect, BOOL draw)
{
    CTKPTabManager* manager = item->GetTabManager();
    const BOOL vertical = Vertical(m_nPosition) || m_nLayout == 5;
    // Bold applies only while the manager is active, so a change of activity can change the
    // measured length of the selected tab.
    const BOOL bold = m_bBoldSelected && item->IsSelected() && manager && manager->IsActive();
    CFont* font = vertical ? (bold ? &m_fontVerticalBold : &m_fontVertical) : (bold ? &m_fontBold : &m_fontNormal);
    CFont* oldFont = font->GetSafeHandle() ? dc->SelectObject(font) : nullptr;
    const BOOL showCaption = m_nLayout != 3 || item->IsSelected();
    CSize image = m_szIcon;
    // Called with FALSE and a dummy point, this only asks whether the item has an image and how
    // large it is.
    const BOOL hasImage = manager && manager->DrawIcon(dc, CPoint(0, 0), item, FALSE, &image);
    const UINT textFormat = DT_SINGLELINE | (m_bNoPrefix ? DT_NOPREFIX : 0);
    const int imageExtent = vertical ? image.cy : image.cx;
    int result = 0;

    auto captionWidth = [&](const CString& caption) {
        CRect calc(0, 0, 0, 0);
        dc->DrawText(caption, -1, calc, DT_CALCRECT | DT_NOCLIP | textFormat);
        return calc.Width();
    };

    if (!draw) {
        CSize size, minSize, maxSize;
        if (manager)
            manager->GetItemMetrics(&size, &minSize, &maxSize);
        int length;
        if (m_nLayout == 2) {
            // Layout 2 gives tabs a fixed length, whatever their caption or image.
            length = size.cx;
        } else if (m_nLayout == 3) {
            if (showCaption) {
                // Only the selected tab shows its caption in layout 3, and it gets room for the
                // widest caption of all, so its length does not depend on which caption is
                // showing.
                int widest = 0;
                for (CTKPTabManagerItem* each : manager->m_arrItems)
                    widest = (std::max)(widest, captionWidth(each->GetCaption()));
                length = (hasImage ? imageExtent : 0) + widest + 12;
            } else {
                length = imageExtent + 8;
            }
        } else {
            // The 12 covers the gaps used when drawing. An image of 16 and a caption of 50 give
            // 78: drawing starts at 6, the caption at 6 + 16 + 2 = 24, and it ends at 76, which
            // leaves 52 for the text.
            length = (hasImage ? imageExtent : 0) + captionWidth(item->GetCaption()) + 12;
        }
        length += m_rcButtonMargin.left + m_rcButtonMargin.right;
        // A limit of 0 means no limit. The maximum is applied last, so it wins over a larger
        // minimum.
        if (minSize.cx > 0)
            length = (std::max)(length, static_cast<int>(minSize.cx));
        if (maxSize.cx > 0)
            length = (std::min)(length, static_cast<int>(maxSize.cx));
        result = length;
    } else {
        if (m_pColorSet)
            m_pColorSet->SetTextColor(dc, item);
        dc->SetBkMode(TRANSPARENT);
        CRect r = rect;
        // Length that the layout added beyond the natural size is split evenly on both sides: a
        // tab of 80 with content of 60 moves in by 10 at each end. A shrunken tab gives a negative
        // value and is left alone.
        const int spare = item->m_nLength - item->m_nContentLength;
        if (spare > 0) {
            if (Vertical(m_nPosition))
                r.DeflateRect(0, spare / 2);
            else
                r.DeflateRect(spare / 2, 0);
        }
        if (!vertical) {
            r.left += m_rcButtonMargin.left + 6;
            // At the bottom the tab is mirrored, so the top and bottom margins change places.
            if (m_nPosition == 2) {
                r.top += m_rcButtonMargin.bottom;
                r.bottom -= m_rcButtonMargin.top;
            } else {
                r.top += m_rcButtonMargin.top;
                r.bottom -= m_rcButtonMargin.bottom;
            }
            // An image too wide for the tab is not drawn, but its room is still taken off, so the
            // caption doesn't move into its place.
            if (hasImage) {
                if (image.cx < r.Width())
                    manager->DrawIcon(dc, CPoint(r.left - 1, r.CenterPoint().y - image.cy / 2), item, TRUE, &image);
                r.left += image.cx + 2;
            }
            if (showCaption && r.Width() > 0) {
                r.right -= m_rcButtonMargin.right + 2;
                if (m_bMiddleEllipsis)
                    DrawTextMiddleEllipsis(dc, item->GetCaption(), r, textFormat | DT_VCENTER);
                else
                    dc->DrawText(item->GetCaption(), -1, r, textFormat | DT_VCENTER | DT_END_ELLIPSIS);
            }
        } else {
            // Turned: the margins that inset a flat caption top and bottom
            // inset it across the strip, the outer edge first.
            r.top += m_rcButtonMargin.left + 6;
            if (m_nPosition == 3) {
                r.left += m_rcButtonMargin.bottom;
                r.right -= m_rcButtonMargin.top;
            } else {
                r.left += m_rcButtonMargin.top;
                r.right -= m_rcButtonMargin.bottom;
            }
            if (hasImage) {
                if (image.cy < r.Height())
                    manager->DrawIcon(dc, CPoint(r.CenterPoint().x - image.cx / 2, r.top), item, TRUE, &image);
                r.top += image.cy + 2;
            }
            r.bottom -= m_rcButtonMargin.right + 2;
            // With less than 8 units left along the tab, no caption is drawn.
            if (showCaption && r.Height() >= 8) {
                CString caption = item->GetCaption();
                // The turned text is drawn without prefix processing, so mnemonics are taken out first.
                if (!m_bNoPrefix)
                    CTKPDrawUtil::StripMnemonics(caption);
                // Read while the turned font is selected, since its height decides where the text
                // line sits across the tab.
                TEXTMETRICW tm{};
                dc->GetTextMetrics(&tm);
                // Along the strip the text rectangle's width is the room left down the tab.
                CRect text(r.CenterPoint().x + tm.tmHeight / 2, r.top, r.CenterPoint().x + tm.tmHeight / 2 + r.Height(),
                           r.top + r.Width());
                // The turned glyphs fall outside this unturned rectangle, so clipping has to be
                // off. For a tab area of x 0 to 20 and y 10 to 90 and a text height of 14, the
                // rectangle starts at (17, 10) and is 80 wide, the length available for shortening
                // the caption.
                const UINT flags = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
                if (m_bMiddleEllipsis)
                    DrawTextMiddleEllipsis(dc, caption, text, flags);
                else
                    dc->DrawText(caption, -1, text, flags | DT_END_ELLIPSIS);
            }
        }
        if (item->IsSelected() && manager && manager->HeaderHasFocus())
            DrawItemFocusRect(dc, item, rect);
    }
    // The fonts are members of the painter and may be deleted later, so the DC must not keep one
    // selected.
    if (oldFont)
        dc->SelectObject(oldFont);
    return result;
}

// DrawFocusRect takes its pattern from the DC's text and background colours, so both are set
// first. They remain set on the DC afterwards.
void CTKPTabPainter::DrawItemFocusRect(CDC* dc, CTKPTabManagerItem*, CRect rect)
{
    if (!m_bDrawFocusRect)
        return;
    rect.DeflateRect(3, 3);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(RGB(255, 255, 255));
    dc->DrawFocusRect(rect);
}

void CTKPTabPainter::DrawTabControl(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    m_pAppearanceSet->DrawTabControl(manager, dc, rect);
}

// Draws one row so that the selected tab ends up on top of its neighbours. With tabs 0 to 4, tab 2
// selected and left-to-right drawing, the order is 0, 1, 4, 3, 2 and then 2 again. Without it the
// order is 4 down to 0, then 2. A row number out of range draws nothing.
void CTKPTabPainter::DrawTabRow(CTKPTabManager* manager, CDC* dc, CRect clip, int row)
{
    if (row < 0 || row >= static_cast<int>(manager->m_pRows->rows.size()))
        return;
    const int first = manager->m_pRows->rows[static_cast<size_t>(row)].first;
    const int last = manager->m_pRows->rows[static_cast<size_t>(row)].second;
    // Hidden tabs and tabs outside the clip rectangle are skipped.
    auto drawable = [&](CTKPTabManagerItem* item) {
        CRect overlap;
        return item && item->m_bVisible && overlap.IntersectRect(item->m_rcItem, clip);
    };
    CTKPTabManagerItem* selected = manager->GetSelectedItem();
    // Marks where the first pass stopped. If the selected tab is not in this row, that pass covers
    // the whole row and the second has nothing left.
    int lowest = first;
    if (m_pAppearanceSet->m_bDrawLeftToRight) {
        for (; lowest <= last; lowest++) {
            CTKPTabManagerItem* item = manager->GetItem(lowest);
            if (item == selected)
                break;
            if (drawable(item))
                m_pAppearanceSet->DrawSingleButton(dc, item);
        }
    }
    for (int i = last; i >= lowest; i--) {
        CTKPTabManagerItem* item = manager->GetItem(i);
        if (drawable(item))
            m_pAppearanceSet->DrawSingleButton(dc, item);
    }
    if (selected && selected->m_nIndex >= first && selected->m_nIndex <= last && drawable(selected))
        m_pAppearanceSet->DrawSingleButton(dc, selected);
}

namespace {

// Distributes items over the rows from row r on; FALSE when they do not
// fit. The search gives up (and the caller places greedily) after a bounded
// number of steps, so many tabs cannot make it take exponential time.
struct RowFitter {
    CTKPTabManager* manager;
    std::vector<std::pair<int, int>>& rows;
    int available;
    BOOL justify;
    // Shared by the whole recursion: once it runs out, every level returns FALSE.
    int budget = 10000;

    // Fills row r up to a target, then tries to fit the remaining tabs into the rows after it. If
    // that fails, the row takes one more tab, as long as it stays within the available length, and
    // tries again. remaining is the total length of the tabs from this row on.
    BOOL Fit(int r, int remaining)
    {
        if (--budget < 0)
            return FALSE;
        const int count = static_cast<int>(rows.size());
        // When justifying, the target is an even share. Four tabs of 40 with 130 available need
        // two rows: the share is 80, so they split 80 and 80 instead of 120 and 40.
        int target = available;
        if (justify && remaining / (count - r) < target)
            target = remaining / (count - r);
        int length = 0;
        const int items = manager->GetItemCount();
        int i = rows[static_cast<size_t>(r)].first;
        for (; i < items; i++) {
            CTKPTabManagerItem* item = manager->GetItem(i);
            // A row takes at least one tab with a length, even an oversized one, and a hidden tab
            // never starts a new row.
            if (length + item->m_nLength > target && length > 0 && item->m_nLength > 0) {
                if (r == count - 1)
                    return FALSE;
                rows[static_cast<size_t>(r) + 1].first = i;
                if (Fit(r + 1, remaining - length)) {
                    rows[static_cast<size_t>(r)].second = i - 1;
                    return TRUE;
                }
                if (budget < 0 || length + item->m_nLength > available)
                    return FALSE;
            }
            length += item->m_nLength;
            item->m_nRow = r;
        }
        rows[static_cast<size_t>(r)].second = items - 1;
        // Running out of tabs before the last row counts as failure, since it would leave empty
        // rows.
        return r == count - 1;
    }
};

}  // namespace

// Breaks the tabs into as many rows as greedy filling needs, balances them, brings the selected
// row next to the pages and then sets the rectangles. The rectangle must already be inset, as
// RepositionSingleRow does.
void CTKPTabPainter::RepositionMultiRow(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    manager->m_rcHeader = m_pAppearanceSet->GetHeaderRect(rect, manager);
    // Every tab has a place in some row, so the strip doesn't scroll.
    manager->m_nHeaderOffset = 0;
    if (manager->m_arrItems.empty())
        return;
    const CRect margin = m_pAppearanceSet->GetHeaderMargin();
    const int h = m_pAppearanceSet->GetRowHeight(manager);
    const BOOL vertical = Vertical(m_nPosition);
    CRect buttons = LayoutNavigateButtons(manager, rect);
    const int nearEdge = vertical ? rect.top : rect.left;
    const int available = (vertical ? buttons.bottom : buttons.right) - nearEdge - margin.left - margin.right;

    // Rows: a greedy count first.
    int total = 0, rowCount = 1, rowLength = 0;
    for (CTKPTabManagerItem* item : manager->m_arrItems) {
        item->m_nLength = item->m_nContentLength = item->m_bVisible ? m_pAppearanceSet->GetButtonLength(dc, item) : 0;
        item->m_nRow = 0;
        // The test on rowLength keeps a tab longer than a row from leaving an empty row before it.
        if (rowLength > 0 && rowLength + item->m_nLength > available) {
            rowCount++;
            rowLength = 0;
        }
        rowLength += item->m_nLength;
        total += item->m_nLength;
    }
    auto& rows = manager->m_pRows->SetRowCount(rowCount);
    if (rowCount > 1) {
        rows[0] = {0, 0};
        RowFitter fitter{manager, rows, available, m_bMultiRowJustify};
        if (!fitter.Fit(0, total)) {
            // Greedy placement when the balanced one cannot be found.
            int row = 0, length = 0;
            rows[0].first = 0;
            for (int i = 0; i < manager->GetItemCount(); i++) {
                CTKPTabManagerItem* item = manager->GetItem(i);
                // The last row takes whatever is left, so the index can't run past the rows that
                // were counted.
                if (length > 0 && length + item->m_nLength > available && row < rowCount - 1) {
                    rows[static_cast<size_t>(row)].second = i - 1;
                    rows[static_cast<size_t>(++row)].first = i;
                    length = 0;
                }
                item->m_nRow = row;
                length += item->m_nLength;
            }
            rows[static_cast<size_t>(row)].second = manager->GetItemCount() - 1;
        }
        // A failed attempt inside Fit may leave wrong row numbers on the items, so they are
        // rewritten from the final ranges.
        for (size_t r = 0; r < rows.size(); r++)
            for (int i = rows[r].first; i <= rows[r].second; i++)
                if (CTKPTabManagerItem* item = manager->GetItem(i))
                    item->m_nRow = static_cast<int>(r);
        CTKPTabManagerItem* selected = manager->GetSelectedItem();
        if (!m_bMultiRowFixedSelection && selected && selected->m_nRow > 0) {
            const int selectedRow = selected->m_nRow;
            // Only the two rows change places; the others keep their order. The items' row numbers
            // then have to be written again.
            std::swap(rows[0], rows[static_cast<size_t>(selectedRow)]);
            for (size_t r = 0; r < rows.size(); r++)
                for (int i = rows[r].first; i <= rows[r].second; i++)
                    if (CTKPTabManagerItem* item = manager->GetItem(i))
                        item->m_nRow = static_cast<int>(r);
        }
    }

    // Row 0 lies next to the pages, each further row one step further out.
    const int n = static_cast<int>(rows.size());
    const int s = m_pAppearanceSet->m_nRowSpacing;
    for (int r = 0; r < n; r++) {
        int across;
        // With a height of 20, spacing 2, three rows and no margin, rows 0, 1 and 2 start at 44,
        // 22 and 0 at the top position. At the bottom, with rect.bottom at 100, they start at 36,
        // 58 and 80.
        switch (m_nPosition) {
        case 0: across = rect.top + (h + s) * (n - 1) + margin.top - r * (h + s); break;
        case 2: across = rect.bottom - (n - 1) * s - h * n - margin.top + r * (h + s); break;
        case 1: across = rect.left + (h + s) * (n - 1) + margin.top - r * (h + s); break;
        default: across = rect.right - (n - 1) * s - h * n - margin.top + r * (h + s); break;
        }
        int along = nearEdge + margin.left;
        const int first = rows[static_cast<size_t>(r)].first, last = rows[static_cast<size_t>(r)].second;
        int freeLength = available, itemLength = 0, itemsLeft = 0;
        for (int i = first; i <= last; i++) {
            itemLength += manager->GetItem(i)->m_nLength;
            itemsLeft++;
        }
        for (int i = first; i <= last; i++) {
            CTKPTabManagerItem* item = manager->GetItem(i);
            if (m_bMultiRowJustify && n >= 2 && itemsLeft > 0) {
                // The free length is divided anew for each tab, so rounding is made up by later
                // ones. Tabs of 30, 30 and 20 in 100 become 36, 37 and 27, which fills the row
                // exactly.
                const int extra = (freeLength - itemLength) / itemsLeft;
                itemLength -= item->m_nLength;
                item->m_nLength += extra;
                freeLength -= item->m_nLength;
                itemsLeft--;
            }
            if (vertical)
                item->m_rcItem.SetRect(across, along, across + h, along + item->m_nLength);
            else
                item->m_rcItem.SetRect(along, across, along + item->m_nLength, across + h);
            along += item->m_nLength;
        }
    }
    // The header was first taken before the row count was known, so it is fetched again.
    manager->m_rcHeader = m_pAppearanceSet->GetHeaderRect(rect, manager);
    buttons = LayoutNavigateButtons(manager, rect);
    if (vertical)
        manager->m_rcHeader.bottom = buttons.bottom;
    else
        manager->m_rcHeader.right = buttons.right;
}

// Shortens text in the middle so that both its start and its end stay readable. Text containing a
// backslash is treated as a path and left to DrawText, which keeps the last component where it
// can.
void CTKPTabPainter::DrawTextMiddleEllipsis(CDC* dc, const CString& text, CRect rect, UINT flags)
{
    if (text.Find(L'\\') >= 0) {
        dc->DrawText(text, -1, rect, flags | DT_PATH_ELLIPSIS);
        return;
    }
    const int width = rect.Width();
    const int full = dc->GetTextExtent(text).cx;
    if (full <= width) {
        dc->DrawText(text, -1, rect, flags);
        return;
    }
    const int dots = dc->GetTextExtent(L"...", 3).cx;
    // If not even the dots fit inside the width, they are drawn alone.
    if (dots >= width) {
        dc->DrawText(L"...", -1, rect, flags);
        return;
    }
    const int target = width - dots;
    const int length = text.GetLength();
    // Joins the kept characters without the dots; an odd count gives the extra one to the front,
    // so 5 keeps 3 at the start and 2 at the end.
    auto joined = [&](int n) { return text.Left(n - n / 2) + text.Right(n / 2); };
    // A first guess by proportion saves measuring from zero: 20 characters 200 wide with a target
    // of 100 start at 10. The loops then grow the count up to the target and cut it back until the
    // text fits.
    int n = full > 0 ? target * length / full : 0;
    n = (std::max)(0, (std::min)(n, length));
    while (n < length && dc->GetTextExtent(joined(n)).cx < target)
        n++;
    while (n > 0 && dc->GetTextExtent(joined(n)).cx > target)
        n--;
    CString shown = text.Left(n - n / 2) + L"..." + text.Right(n / 2);
    dc->DrawText(shown, -1, rect, flags);
}
