// How a menu button measures and draws itself: as a button with a
// drop-down arrow on a bar, and as an item of a popup menu (image column,
// check mark, highlight, label, accelerator text, sub-menu arrow).
#include "officeui/controls/DARADropDownList.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <algorithm>

namespace {

// Passed to DrawGlyphCentred for a button on a bar. Items of a popup menu draw their arrow as a
// Marlett character instead.
constexpr int kToolbarMenuButtonDrawGlyphArrowDown = 13;
constexpr int kToolbarMenuButtonDrawGlyphArrowRight = 14;
// The temporary style bit of a menu button drawn in a look that marks them.
constexpr UINT kMenuButtonMarkStyle = 0x800000;

// OnDraw splits a button into a command part and an arrow part only when this holds. An id of 0 or
// the sub-menu id has no command to run, so such a button stays in one piece.
BOOL IsRealMenuCommand(UINT id)
{
    return id != 0 && id != DARA_MENU_SUBMENU_ID;
}

// The range takes in 0xF000 and leaves out 0xF1F0. CalculateSize leaves the text of these items as
// it is, so key text after a tab, as in "Close\tAlt+F4", stays.
BOOL ToolbarMenuButtonDrawIsSystemCommand(UINT id)
{
    return id >= 0xF000 && id < 0xF1F0;
}

// The label as shown without keyboard cues: single "&" go, "&&" is "&".
CString WithoutMnemonics(const CString& text)
{
    return CDARAToolbarButton::DisplayText(text);
}

// The drop-down list whose list-mode bar holds the item, which draws and
// measures the item itself.
CDARADropDownList* DropDownListOf(CDARAPopupMenuBar* bar)
{
    // Null for a null bar, a bar not in list mode or a parent menu of another class, so callers
    // can pass the result of a failed cast straight in.
    return bar && bar->m_bListMode ? DYNAMIC_DOWNCAST(CDARADropDownList, bar->GetParentPopupMenu()) : nullptr;
}

// Returns the glyph id for the four commands that have one and -1 for the rest, which is why
// DrawMenuItem tests for >= 0.
int SystemGlyph(UINT id)
{
    switch (id) {
    case SC_MINIMIZE:
        return 3;
    case SC_MAXIMIZE:
        return 6;
    case SC_CLOSE:
        return 5;
    case SC_RESTORE:
        return 4;
    default:
        return -1;
    }
}

// The key text of the command in the frame's tables (the frame's own, then
// its active frame's), when a keyboard manager is installed.
CString AcceleratorText(UINT id, CWnd* pBar)
{
    CString text;
    // The text stays empty when there is no manager, bar or frame, and the item is then measured
    // and drawn without a key column.
    if (!CDARAKeyboardManager::GetInstance() || !pBar)
        return text;
    CFrameWnd* frame = CDARAPopupMenu::GetMenuFrame(pBar);
    if (!frame)
        return text;
    if (!CDARAKeyboardManager::FindDefaultAccelerator(id, text, frame, TRUE)) {
        // GetActiveFrame gives back the frame itself when no child is active, so the second search
        // runs only for a frame not yet searched.
        CFrameWnd* active = frame->GetActiveFrame();
        if (active && active != frame)
            CDARAKeyboardManager::FindDefaultAccelerator(id, text, active, FALSE);
    }
    return text;
}

}  // namespace

void CDARAToolbarMenuButton::GetSeparatorInsets(int& nLeft, int& nRight)
{
    // With a menu image 16 wide the left inset is 16 / 2 + 3 = 11.
    nLeft = CDARAToolBar::GetMenuImageSize().cx / 2 + 3;
    nRight = CDARAMenuGlyphs::GetGlyphSize().cx;
}

// The column takes the full height of the item and is one margin wider than the image. With a
// margin of 3 and an image 16 wide it runs from left + 3 to left + 22. DrawMenuItem starts from
// the same rectangle but adjusts it further for looks with a full highlight.
CRect CDARAToolbarMenuButton::GetImageRect(const CRect& rectItem) const
{
    const int margin = CDARAVisualManager::GetInstance()->GetMenuImageMargin();
    const CSize image = CDARAToolBar::GetMenuImageSize();
    return CRect(rectItem.left + margin, rectItem.top, rectItem.left + 2 * margin + image.cx, rectItem.bottom);
}

// Menu mode measures label and accelerator itself, while bar mode leaves face and caption to the
// base class and adds the arrow and margins. In menu mode the call also has a lasting effect: it
// rewrites m_strText as label, tab and accelerator, and DrawMenuItem splits it at that tab. An
// item has to be measured before its accelerator can show.
CSize CDARAToolbarMenuButton::CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (!m_bVisible)
        return CSize(0, 0);
    m_bHorz = bHorz;
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    // Room for the arrow: in menus the menu-arrow extent (the sub-menu arrow
    // with its margins), on bars the standard glyph less 2.
    int extra = 0;
    // With a glyph 9 wide a menu item gets 9 + 8 = 17, a bar button 9 - 2 = 7, and one with large
    // icons 18 - 2 = 16.
    if (m_bMenuMode)
        extra = (bHorz ? glyph.cx : glyph.cy) + 8;
    else
        extra = (bHorz ? glyph.cx : glyph.cy) * (CDARAToolBar::s_bLargeIcons ? 2 : 1) - 2;

    const CString savedText = m_strText;
    CFont* oldFont = nullptr;
    if (m_bMenuMode) {
        if (!ToolbarMenuButtonDrawIsSystemCommand(m_nID)) {
            // The old key text is cut before the lookup, so measuring again does not pile up
            // accelerators. It also means that the tables alone supply the keys: without an entry
            // there, "Copy\tCtrl+C" becomes "Copy".
            const int tab = m_strText.Find(L'\t');
            if (tab >= 0)
                m_strText = m_strText.Left(tab);
            const CString keys = AcceleratorText(m_nID, GetParentWnd());
            if (!keys.IsEmpty())
                m_strText += L"\t" + keys;
        }
        // DrawMenuItem draws labels in bold, so they are measured in bold as well; the old font
        // goes back into the DC before the return.
        if (m_nID == DARA_MENU_LABEL_ID)
            oldFont = pDC->SelectObject(&DARAGlobals().m_fontBold);
    }
    CSize size;
    if (m_bMenuMode) {
        // The label, a gap and the accelerator, measured as one line.
        CString shown = WithoutMnemonics(m_strText);
        // Four spaces stand in for the tab, which gives the one-line measurement a fixed gap
        // between label and keys.
        shown.Replace(L"\t", L"    ");
        CSize text(0, 0);
        ::GetTextExtentPoint32W(pDC->GetSafeHdc(), shown, shown.GetLength(), &text);
        // Only the width comes from the text. On a popup bar the height is the bar's row height,
        // so that text height plays no part; elsewhere it is the larger of the default height and
        // the text height plus 4.
        size = CSize(text.cx, sizeDefault.cy);
        if (auto* bar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd()))
            size.cy = bar->GetRowHeight();
        else
            size.cy = (std::max)(static_cast<int>(size.cy), static_cast<int>(text.cy) + 4);
        // A list's owner may measure its entries itself.
        if (CDARADropDownList* list = DropDownListOf(DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd())))
            size = list->OnGetItemSize(pDC, this, size);
    } else {
        size = CDARAToolbarButton::CalculateSize(pDC, sizeDefault, bHorz);
    }
    // The arrow's room is added along the direction of the bar, and it also goes on top of a size
    // that a list's owner has returned.
    if (bHorz)
        size.cx += extra;
    else
        size.cy += extra;
    if (m_bMenuMode) {
        // Room for the image column, added to the width whatever the direction. For a horizontal
        // call with text 60 wide, a glyph of 9 and a default width of 22 the item ends up 60 + 17
        // + 28 = 105 wide.
        size.cx += sizeDefault.cx + 6;
    } else {
        const int margins = 2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin();
        (bHorz ? size.cx : size.cy) += margins;
    }
    if (oldFont)
        pDC->SelectObject(oldFont);
    // The accelerator stays in the text so that drawing shows it.
    if (!m_bMenuMode)
        m_strText = savedText;
    return size;
}

// On a bar the order is background, face and caption, arrow, then borders, since each step paints
// over the one before. m_nStyle and m_bNoFill are changed for the base class call and put back, so
// an early return added in between would leave the button in a wrong state.
void CDARAToolbarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    // Both are cleared first so that no rectangle from an earlier drawing survives. The bar path
    // sets m_rectArrow, and a menu item with a split arrow sets m_rectButton.
    m_rectArrow.SetRectEmpty();
    m_rectButton.SetRectEmpty();
    if (m_bMenuMode) {
        DrawMenuItem(pDC, rect, pImages, bCustomizeMode, bHighlight, bGrayDisabledButtons);
        return;
    }
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    // Two copies of the style are kept. This one is put back at the end; the one taken below lacks
    // the checked bit in palette mode and decides how everything here is drawn.
    const UINT savedStyle = m_nStyle;
    if (m_bMenuPaletteMode)
        m_nStyle &= ~DARA_TBBS_CHECKED;
    const UINT style = m_nStyle;
    const BOOL open = m_pPopupMenu != nullptr;
    // A button whose menu is open is filled like a hot one, even when the mouse has left it.
    FillInterior(pDC, rect, bHighlight || open, FALSE);

    CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    if (CDARAToolBar::s_bLargeIcons)
        glyph = CSize(glyph.cx * 2, glyph.cy * 2);
    CSize extra(0, 0);
    CRect content = rect;
    if (UsesExtraMargin()) {
        look->GetButtonExtraSize(&extra);
        // An extra size of 4 takes 4 / 2 + 1 = 3 from each side.
        content.DeflateRect(extra.cx / 2 + 1, extra.cy / 2 + 1);
    }
    // Taken before the margins come off, so the arrow part reaches the outer edge of the content
    // and keeps its full breadth. Without a drop-down arrow it stays the whole content.
    m_rectArrow = content;
    const int margin = look->GetMenuImageMargin();
    if (bHorz)
        content.DeflateRect(margin, 0);
    else
        content.DeflateRect(0, margin);
    if (m_bDrawDownArrow) {
        if (bHorz) {
            // For content from 0 to 60, a margin of 3, a glyph 9 wide and no extra size, the
            // content ends at 57 - 9 = 48 and the arrow part runs from 49 to 60.
            content.right -= extra.cx + glyph.cx;
            m_rectArrow.left = content.right + 1;
            if (UsesExtraMargin())
                m_rectArrow.OffsetRect(1 - extra.cx / 2, 1 - extra.cy / 2);
        } else {
            content.bottom -= glyph.cy + 1;
            m_rectArrow.top = content.bottom;
        }
    }

    // The face and caption as a toolbar button's, in the style of the moment.
    const BOOL split = m_bDrawDownArrow && IsRealMenuCommand(m_nID) && !m_bMenuOnly;
    if (look->m_bFlatFrames) {
        m_nStyle &= ~DARA_TBBS_CHECKED_OR_PRESSED;
    } else {
        // The pressed bit is first dropped for a split button that was not clicked on its menu
        // part, then set for an open menu. In this order an open menu always wins.
        if (split && !m_bClickedOnMenu)
            m_nStyle &= ~DARA_TBBS_PRESSED;
        if (open)
            m_nStyle |= DARA_TBBS_PRESSED;
    }
    const BOOL noFill = m_bNoFill;
    m_bNoFill = TRUE;  // filled above, over the whole button
    CDARAToolbarButton::OnDraw(pDC, m_bDrawDownArrow ? content : rect, pImages, bHorz, bCustomizeMode, bHighlight,
                               FALSE, bGrayDisabledButtons);
    m_bNoFill = noFill;
    // The look's calls below receive this button and can read its style, so the bits changed for
    // the base class are undone before them.
    m_nStyle = style;

    const BOOL down = (style & DARA_TBBS_CHECKED_OR_PRESSED) != 0;
    const BOOL disabled = (style & DARA_TBBS_DISABLED) != 0;
    if (m_bDrawDownArrow) {
        // A copy is shifted for the pressed state; m_rectArrow itself must stay, because the
        // separator and the borders are placed by it.
        CRect arrow = m_rectArrow;
        if (down && !look->m_bFlatFrames)
            arrow.OffsetRect(1, 1);
        if ((bHighlight || down || open) && split && !m_bClickedOnMenu) {
            // The line between the command part and the arrow part.
            CRect line = m_rectArrow;
            if (bHorz)
                line.right = line.left + 2;
            else
                line.bottom = line.top + 2;
            look->OnDrawMenuButtonBorder(pDC, this, line, (down || open) ? 1 : 2, 0);
        }
        // The look proposes the state, white replaces it on glass, and gray comes last so that a
        // disabled button is gray in both cases.
        int state = look->GetMenuButtonArrowState(this, bHighlight, style & DARA_TBBS_CHECKED_OR_PRESSED, disabled);
        if (IsMaximizedFrameOnGlass(state))
            state = CDARAMenuGlyphs::kWhite;
        if (disabled)
            state = CDARAMenuGlyphs::kGray;
        // The arrow points right on a vertical bar and on a button that only opens its menu.
        const int glyphId = (bHorz && !m_bMenuOnly) ? kToolbarMenuButtonDrawGlyphArrowDown
                                                    : kToolbarMenuButtonDrawGlyphArrowRight;
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyphId, arrow, state, CSize(0, 0));
    }
    if (!bCustomizeMode && bDrawBorder) {
        if (down || open) {
            if (split && m_bDrawDownArrow) {
                CRect commandPart = rect, arrowPart = rect;
                // Both parts meet at the start of m_rectArrow, so together they cover the whole
                // button without a gap or an overlap.
                if (bHorz)
                    commandPart.right = arrowPart.left = m_rectArrow.left;
                else
                    commandPart.bottom = arrowPart.top = m_rectArrow.top;
                // The command part gets the value used for a hot button and the arrow part the one
                // used for a pressed or open button.
                look->OnDrawButtonBorder(pDC, this, commandPart, 2);
                look->OnDrawButtonBorder(pDC, this, arrowPart, 1);
                look->OnDrawButtonSeparator(pDC, this, m_rectArrow, 1, bHorz);
            } else {
                look->OnDrawButtonBorder(pDC, this, rect, 1);
            }
        } else if (bHighlight && !disabled && !(style & DARA_TBBS_CHECKED) && !m_bOverflowHidden) {
            look->OnDrawButtonBorder(pDC, this, rect, 2);
            // The looks draw their own line before a split button's arrow.
            if (split && m_bDrawDownArrow)
                look->OnDrawButtonSeparator(pDC, this, m_rectArrow, 2, bHorz);
        }
    }
    // Brings back the checked bit that palette mode took out at the start.
    m_nStyle = savedStyle;
}

// True only while painting on glass, inside a maximized parent frame and with a look that wants
// white text for this state. A button without a parent window gives FALSE.
BOOL CDARAToolbarMenuButton::IsMaximizedFrameOnGlass(int state)
{
    if (!CDARADCPainter::m_bIsDrawOnGlass || !m_pWndParent || !m_pWndParent->GetSafeHwnd())
        return FALSE;
    CFrameWnd* frame = m_pWndParent->GetParentFrame();
    return frame && frame->GetSafeHwnd() && frame->IsZoomed() &&
           CDARAVisualManager::GetInstance()->UsesWhiteGlassText(this, state);
}

// Width and height are limited separately, so a column that is narrow but tall enough shrinks the
// width alone.
void CDARAToolbarMenuButton::DrawMenuIcon(CDC* pDC, HICON hIcon, const CRect& rectImage)
{
    // At the small-icon size, smaller when the column is narrower, centred.
    const int cx = std::min<int>(::GetSystemMetrics(SM_CXSMICON), rectImage.Width());
    const int cy = std::min<int>(::GetSystemMetrics(SM_CYSMICON), rectImage.Height());
    ::DrawIconEx(pDC->GetSafeHdc(), rectImage.left + (rectImage.Width() - cx) / 2,
                 rectImage.top + (rectImage.Height() - cy) / 2, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
}

// Works from back to front: highlight of the whole item if the look wants one, image column,
// image, check mark or system glyph, highlight of the text part for the other looks, label, keys
// and arrow. With bContentOnly the highlight and the fills are left out, but the text still takes
// the highlighted colour.
void CDARAToolbarMenuButton::DrawMenuItem(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages,
                                          BOOL bCustomizeMode, BOOL bHighlight, BOOL bGrayDisabledButtons,
                                          BOOL bContentOnly)
{
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    CDARAGlobals& g = DARAGlobals();
    // Fonts, colours and the clip region change below, and each return path restores this state. A
    // new early return has to do the same.
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);

    if (m_nID == DARA_MENU_LABEL_ID) {
        // The look paints the label's background here and returns the colour that reads on it, so
        // the call comes before the text.
        const COLORREF color = look->OnDrawMenuLabel(pDC, rect);
        pDC->SelectObject(&g.m_fontBold);
        pDC->SetTextColor(color);
        CRect text = rect;
        text.DeflateRect(3, 0, 3, 2);
        pDC->DrawText(m_strText, &text, DT_SINGLELINE | DT_VCENTER);
        pDC->RestoreDC(saved);
        return;
    }
    // While customizing, an item looks disabled when it cannot be customized; the state of its
    // command does not count then.
    const BOOL disabled = bCustomizeMode ? !IsCustomizable() : (m_nStyle & DARA_TBBS_DISABLED) != 0;
    auto* bar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd());
    if (CDARADropDownList* list = DropDownListOf(bar)) {
        // The highlight may replace the colour, so the colour goes into the DC only after it. The
        // owner then finds font and colour ready and draws the content.
        COLORREF listColor = look->GetMenuItemTextColor(this, bHighlight, FALSE);
        if (bHighlight)
            look->OnHighlightMenuItem(pDC, this, rect, listColor);
        pDC->SetTextColor(listColor);
        pDC->SelectObject(&g.m_fontRegular);
        list->OnDrawItem(pDC, this, bHighlight);
        pDC->RestoreDC(saved);
        return;
    }
    // Text-only keeps out images from strips and user tools. A window icon from a tab list still
    // shows, and the frame may still draw an image.
    const BOOL textOnly = m_nID == 17020 || m_nID == 17021 || GetCommandImageMap().IsMenuTextOnly(m_nID);
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    CDARAUserTool* tool = tools && !m_bUserButton ? tools->FindTool(m_nID) : nullptr;
    // An item stays highlighted while its sub-menu is open, but not once that menu is about to
    // close.
    if (m_pPopupMenu && !m_bToBeClosed)
        bHighlight = TRUE;

    // The look's highlight may change the text colour to one that reads on it.
    COLORREF textColor = look->GetMenuItemTextColor(this, bHighlight, disabled);
    // Says whether the image column gets a background and frame of its own. Looks that highlight
    // the full item start with FALSE and the others with TRUE; for a checked item the look's plain
    // setting below replaces either value.
    BOOL fillImageColumn = !look->IsMenuFullHighlight();
    if (bHighlight && !bContentOnly && look->IsMenuFullHighlight()) {
        look->OnHighlightMenuItem(pDC, this, rect, textColor);
        fillImageColumn = FALSE;
    }
    const BOOL checked = (m_nStyle & DARA_TBBS_CHECKED) != 0;
    // A checked item's image column is filled (framing its mark) unless
    // the look keeps it plain.
    if (checked)
        fillImageColumn = !look->IsMenuImageAreaPlain();
    // The font has to be in the DC before the label is shortened further down, as the text is
    // measured with it there.
    if (bar && m_nID != 0 && m_nID == bar->GetDefaultMenuId() && !m_bMenuOnly)
        pDC->SelectObject(&g.m_fontBold);
    else
        pDC->SelectObject(&g.m_fontRegular);

    const int margin = look->GetMenuImageMargin();
    const CSize imageSize = CDARAToolBar::GetMenuImageSize();
    CRect imageRect(rect.left + margin, rect.top, rect.left + 2 * margin + imageSize.cx, rect.bottom);
    if (look->IsMenuFullHighlight()) {
        CRect margins;
        look->GetMenuItemMargins(&margins);
        imageRect.left += margins.left;
        imageRect.top += margins.top;
        imageRect.bottom -= margins.bottom;
        // One pixel wider on the left and right, one pixel less at the top and bottom.
        imageRect.InflateRect(1, -1);
    }

    // The images: a bar related to a toolbar with images of its own takes
    // those, at the menu's image size.
    CDARAImageStrip* strip = pImages;
    CSize drawSize = imageSize;
    // The toolbar's menu images come first, then its normal ones. If it has neither, the strip
    // passed in stays, but the size still comes from the bar.
    if (bar && bar->m_pRelatedToolbar && bar->m_pRelatedToolbar->HasLockedSizes()) {
        CDARAToolBar* related = bar->m_pRelatedToolbar;
        if (related->GetLockedMenuImages().GetCount() > 0)
            strip = &related->GetLockedMenuImages();
        else if (related->GetLockedImages().GetCount() > 0)
            strip = &related->GetLockedImages();
        drawSize = bar->GetCurrentMenuImageSize();
    }
    int image = -1;
    // A window's entry in a tab list shows the window's icon.
    const HICON icon = m_nID != 0 ? CDARATabWnd::GetTabListMenuIcon(m_nID) : nullptr;
    if (!textOnly && !icon) {
        // The first source that has an image wins: the user's menu image for the command, the
        // button's own user image, its own index, and last the command map. An item with m_iImage
        // 5 and a menu user image 2 draws image 2 of the user strip.
        const int menuUser = GetCommandImageMap().GetMenuUserImage(m_nID);
        if (menuUser >= 0 && CDARAToolBar::s_pUserImages) {
            strip = CDARAToolBar::s_pUserImages;
            image = menuUser;
        } else if (m_bUserButton && m_iUserImage >= 0) {
            strip = CDARAToolBar::s_pUserImages;
            image = m_iUserImage;
        } else if (m_iImage >= 0) {
            image = m_iImage;
        } else if (m_nID != 0 && m_nID != DARA_MENU_SUBMENU_ID) {
            image = GetCommandImageMap().GetImage(m_nID, FALSE);
            // The user images of the command are tried only if the map has no standard one, and
            // the strip changes together with the index, since an index means nothing in another
            // strip.
            if (image < 0 && CDARAToolBar::s_pUserImages) {
                const int user = GetCommandImageMap().GetImage(m_nID, TRUE);
                if (user >= 0) {
                    strip = CDARAToolBar::s_pUserImages;
                    image = user;
                }
            }
        }
    }

    // Keeps images and fills that are larger than the item from painting over its neighbours.
    CRgn clip;
    clip.CreateRectRgnIndirect(&rect);
    pDC->SelectClipRgn(&clip);
    if (fillImageColumn && !bContentOnly)
        FillInterior(pDC, imageRect, bHighlight, TRUE);

    BOOL imageDrawn = FALSE;
    if (icon) {
        DrawMenuIcon(pDC, icon, imageRect);
        imageDrawn = TRUE;
    } else if (tool && !textOnly) {
        tool->DrawIcon(pDC, imageRect);
        imageDrawn = TRUE;
    } else if (strip && image >= 0 && image < strip->GetCount()) {
        // Centred at the size the strip draws (scaled with the DPI, or the
        // menu's image size).
        const BOOL scaled = g.m_dblScale != 1.0 && g.m_bScaleImages;
        const CSize size = drawSize == strip->GetImageSize() && !scaled ? strip->GetImageSize() : drawSize;
        // In a column 19 wide an image 16 wide starts (19 - 16) / 2 = 1 from the left edge.
        const int x = imageRect.left + (imageRect.Width() - size.cx) / 2;
        const int y = imageRect.top + (imageRect.Height() - size.cy) / 2;
        const BOOL faded = !bHighlight && look->m_bFadeInactiveImages;
        const BOOL shadow = bHighlight && !bContentOnly && !checked && !disabled && look->m_bShadowHotImages &&
                            !g.m_bIsBlackHighContrast && !g.m_bIsWhiteHighContrast;
        CDARAImageDrawInfo info;
        // EndDrawing is called only after a successful PrepareDrawing. If preparing fails,
        // imageDrawn stays FALSE, so the frame is asked for an image and a checked item gets its
        // check mark.
        if (strip->PrepareDrawing(info, drawSize, faded)) {
            if (shadow) {
                // The shadow goes first, one pixel down and right, and the image then covers most
                // of it from one pixel up and left. The other order would put the shadow on top.
                strip->DrawImage(pDC, x + 1, y + 1, image, FALSE, FALSE, FALSE, TRUE, faded);
                imageDrawn = strip->DrawImage(pDC, x - 1, y - 1, image, FALSE, FALSE, FALSE, FALSE, faded);
            } else {
                imageDrawn = strip->DrawImage(pDC, x, y, image, FALSE, disabled && bGrayDisabledButtons, FALSE,
                                              FALSE, faded);
            }
            strip->EndDrawing(info);
        }
    }
    // The frame may draw the image itself (a ribbon's image of the command).
    if (!imageDrawn || s_bAlwaysAskFrameForImage) {
        if (CFrameWnd* frame = CDARAPopupMenu::GetOwnerFrame(bar ? static_cast<CWnd*>(bar) : AfxGetMainWnd())) {
            BOOL drawn = FALSE;
            // Each frame class is called through its own type. A frame of none of these classes
            // leaves drawn FALSE, and the item has no image from it.
            if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, frame))
                drawn = mdi->OnDrawMenuImage(pDC, this, imageRect);
            else if (auto* sdi = DYNAMIC_DOWNCAST(CDARAFrameWnd, frame))
                drawn = sdi->OnDrawMenuImage(pDC, this, imageRect);
            else if (auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, frame))
                drawn = inPlace->OnDrawMenuImage(pDC, this, imageRect);
            else if (auto* docInPlace = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, frame))
                drawn = docInPlace->OnDrawMenuImage(pDC, this, imageRect);
            // An image drawn earlier still counts when the frame was asked as well and drew
            // nothing.
            imageDrawn = imageDrawn || drawn;
        }
    }
    // The text, frames and arrow below are drawn without this clipping; RestoreDC brings back the
    // region the caller had.
    pDC->SelectClipRgn(nullptr);

    BOOL glyphDrawn = FALSE;
    // When a checked item has an image, the frame around it shows the state and no check mark is
    // drawn over it.
    if (checked) {
        if (fillImageColumn) {
            // A look that marks menu buttons frames a hot checked item as such.
            const UINT style = m_nStyle;
            if (bHighlight && look->m_bMenuButtonMark)
                m_nStyle |= kMenuButtonMarkStyle;
            look->OnDrawMenuImageBorder(pDC, this, imageRect, 1);
            m_nStyle = style;
        }
        if (!imageDrawn)
            look->OnDrawMenuCheck(pDC, this, imageRect, bHighlight, m_bIsRadio);
    } else if (imageDrawn && bHighlight && !bContentOnly && fillImageColumn) {
        look->OnDrawMenuImageBorder(pDC, this, imageRect, 2);
    }
    if (!imageDrawn && SystemGlyph(m_nID) >= 0) {
        // The system command's glyph in a column of its own, filled and
        // framed like an image's.
        CRect glyphRect = imageRect;
        // With a margin of 3 a column from 3 to 22 becomes 2 to 23 and then 5 to 20.
        glyphRect.InflateRect(1, 0);
        glyphRect.DeflateRect(margin, margin);
        if (fillImageColumn && !bContentOnly)
            FillInterior(pDC, glyphRect, bHighlight, TRUE);
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, SystemGlyph(m_nID), imageRect,
                                          disabled ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal, CSize(0, 0));
        if (bHighlight && !bContentOnly && fillImageColumn)
            look->OnDrawMenuImageBorder(pDC, this, glyphRect, 2);
        glyphDrawn = TRUE;
    }

    // An image column that ends at 22 puts this edge at 22 + 3 + 2 = 27 for a margin of 3, and the
    // label 3 further on at 30.
    CRect textRect(imageRect.right + margin + 2, rect.top, rect.right, rect.bottom);
    if (bHighlight && !look->IsMenuFullHighlight()) {
        if (!bContentOnly) {
            // The highlight is painted after the image column, so it must start to the right of
            // anything drawn there. With an empty column it covers that too.
            const int left = (checked || imageDrawn || glyphDrawn) ? textRect.left - 1 : imageRect.left;
            look->OnHighlightMenuItem(pDC, this, CRect(left, rect.top, rect.right - 1, rect.bottom), textColor);
        } else {
            textColor = look->GetHighlightedMenuItemTextColor(this);
        }
    } else if (bContentOnly) {
        textColor = look->GetHighlightedMenuItemTextColor(this);
    }

    CString label = m_strText, keys;
    // The part after the first tab is the key text that CalculateSize appended; without a tab
    // there are no keys.
    const int tab = label.Find(L'\t');
    if (tab >= 0) {
        keys = label.Mid(tab + 1);
        label = label.Left(tab);
    }
    CRect labelRect = textRect;
    labelRect.left += 3;
    const BOOL cues = g.m_bShowKeyboardCues || bCustomizeMode;
    CString shown = cues ? label : WithoutMnemonics(label);
    if (!m_bTextFits) {
        // Cut one character at a time until the text with "..." fits.
        CString base = WithoutMnemonics(label);
        CSize extent = pDC->GetTextExtent(base + L"...");
        // Ends when the text fits or nothing is left to cut, so a very narrow item shows "..."
        // alone.
        while (!base.IsEmpty() && extent.cx > labelRect.Width()) {
            base = base.Left(base.GetLength() - 1);
            extent = pDC->GetTextExtent(base + L"...");
        }
        shown = base + L"...";
    }
    // A disabled item that is not highlighted is first drawn embossed when
    // the look asks for it; the label and the accelerator alike.
    const BOOL emboss = disabled && !bHighlight && look->IsEmbossDisabledText();
    // The light copy goes one pixel down and right, and the real text over it. The rectangle is
    // copied because DrawText takes one it may change.
    auto drawText = [&](const CString& text, const CRect& where, UINT format) {
        if (emboss) {
            pDC->SetTextColor(g.m_clrBarHighlight);
            CRect embossed = where;
            embossed.OffsetRect(1, 1);
            pDC->DrawText(text, &embossed, format);
        }
        pDC->SetTextColor(textColor);
        CRect plain = where;
        pDC->DrawText(text, &plain, format);
    };
    // Once the mnemonics are removed, an "&" left in the text is meant literally. Without
    // DT_NOPREFIX the "R&D" made from "R&&D" would lose its "&" and show an underlined D.
    drawText(shown, labelRect, DT_SINGLELINE | DT_VCENTER | (cues && m_bTextFits ? 0 : DT_NOPREFIX));
    if (!keys.IsEmpty()) {
        // The keys end before the arrow's column: in an item 200 wide with a glyph of 9 at 200 - 9
        // - 3 = 188.
        const CRect keysRect(textRect.left, rect.top, rect.right - CDARAMenuGlyphs::GetGlyphSize().cx - 3,
                             rect.bottom);
        drawText(keys, keysRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }

    if (m_nID == DARA_MENU_SUBMENU_ID || m_bDrawDownArrow || m_bMenuOnly) {
        // The arrow is a Marlett character drawn right-aligned over the whole
        // item: a right triangle, a left one in a right-to-left bar, a down
        // one when the item opens downwards.
        const BOOL rtl = bar && (bar->GetExStyle() & WS_EX_LAYOUTRTL);
        // Opening downwards takes precedence over the reading direction.
        const wchar_t* arrow = m_bMenuArrowDown ? L"6" : rtl ? L"3" : L"4";
        pDC->SelectObject(&g.m_fontMarlett);
        if (HasSplitArrow()) {
            m_rectButton = rect;
            // The width is that of the arrow character, so the Marlett font has to be selected
            // before it is measured.
            m_rectButton.left = rect.right - pDC->GetTextExtent(arrow, 1).cx;
            look->OnDrawMenuImageSeparator(pDC, this, m_rectButton.left, rect.top, m_rectButton.right, rect.bottom,
                                           bHighlight, disabled);
        }
        pDC->SetTextColor(textColor);
        CRect arrowRect = rect;
        pDC->DrawText(arrow, 1, &arrowRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    pDC->RestoreDC(saved);
}
