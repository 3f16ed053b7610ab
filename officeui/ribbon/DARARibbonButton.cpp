/*
 * Implements a ribbon button that can carry a command, a menu of sub-items it owns, or both as a
 * split button. Layout starts with OnCalcTextSize, whose cached text sizes the size getters turn
 * into a width and height; once the rectangle is assigned, OnAfterChangeRect picks the large or
 * small image and the matching margin. OnDraw then works out which part runs the command and which
 * opens the menu, and the mouse handlers test against those stored rectangles, so hit-testing
 * reflects the last drawing. A copy shares icons and menu with its source without owning them, and
 * takes its images through the original it is linked to.
 */
#include "officeui/ribbon/DARARibbonButton.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonButtonsGroup.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include <algorithm>

// CopyFrom clones sub-items through their runtime class, so a button needs creation by runtime
// class and a constructor without arguments.
IMPLEMENT_DYNCREATE(CDARARibbonButton, CDARABaseRibbonElement)

CDARARibbonButton::CDARARibbonButton() = default;

CDARARibbonButton::CDARARibbonButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex,
                                     BOOL bAlwaysShowDescription)
    : m_nSmallImageIndex(nSmallImageIndex), m_nLargeImageIndex(nLargeImageIndex),
      m_bAlwaysShowDescription(bAlwaysShowDescription)
{
    m_nID = nID;
    // Besides storing the label, this records the word stops, which DrawBottomText needs to break
    // it over two lines.
    SetText(lpszText);
}

// The icons stay the caller's unless bAutoDestroyIcon is set. Having either icon makes
// GetImageSize and DrawImage ignore the image indices.
CDARARibbonButton::CDARARibbonButton(UINT nID, LPCTSTR lpszText, HICON hIcon, BOOL bAlwaysShowDescription,
                                     HICON hIconSmall, BOOL bAutoDestroyIcon, BOOL bAlphaBlendIcon)
    : m_hIcon(hIcon), m_hIconSmall(hIconSmall), m_bAutoDestroyIcon(bAutoDestroyIcon),
      m_bAlphaBlendIcon(bAlphaBlendIcon), m_bAlwaysShowDescription(bAlwaysShowDescription)
{
    m_nID = nID;
    SetText(lpszText);
}

CDARARibbonButton::~CDARARibbonButton() { ReleaseOwned(); }

// Shared by the destructor and CopyFrom. Handles are cleared even when they are not owned, so a
// second call finds nothing left to destroy.
void CDARARibbonButton::ReleaseOwned()
{
    RemoveAllSubItems();
    if (m_bAutodestroyMenu && m_hMenu)
        ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    if (m_bAutoDestroyIcon) {
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
        if (m_hIconSmall)
            ::DestroyIcon(m_hIconSmall);
    }
    m_hIcon = m_hIconSmall = nullptr;
}

// Scaling needs both the global switch and a factor other than 1. OnDraw turns the switch off for
// a moment to get images at their own size.
bool CDARARibbonButton::IsScaled()
{
    const CDARAGlobals& g = DARAGlobals();
    return g.m_bScaleImages && g.m_dblScale != 1.0;
}

// Returns the index from the last row it tried to add, not the button's own row, when sub-items
// are listed. Sub-items with ID 0 are left out together with whatever they contain, and a button
// whose sub-items count as a unit lists just itself.
int CDARARibbonButton::AddToListBox(CListBox* pWndListBox, BOOL bDeep)
{
    int index = CDARABaseRibbonElement::AddToListBox(pWndListBox, bDeep);
    if (bDeep && !m_bSubItemsAsUnit)
        for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
            if (m_arSubItems[i]->m_nID != 0)
                index = m_arSubItems[i]->AddToListBox(pWndListBox, TRUE);
    return index;
}

void CDARARibbonButton::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL,
                                     BOOL bHighlighted)
{
    const BOOL disabled = m_bIsDisabled;
    // DrawImage greys a disabled button's image, so the flag is cleared while the row is drawn and
    // put back at the end.
    m_bIsDisabled = FALSE;
    DrawListImage(pDC, nTextOffset, rect, m_bDrawDefaultIcon);
    CRect rectText = rect;
    if (HasMenu()) {
        // The arrow gets a square at the right end and the text stops where it begins: in a row
        // from 0 to 200 that is 20 high, the arrow takes 180 to 200 and the text ends at 180.
        CRect arrow(rect.right - rect.Height(), rect.top, rect.right, rect.bottom);
        rectText.right = arrow.left;
        const int glyph = IsScaled() && DARAGlobals().m_dblScale > 1.0 ? 14 : 1;
        // On a light selection the arrow is drawn dark over its white
        // shadow; on a dark one the other way round.
        const COLORREF selection = ::GetSysColor(COLOR_HIGHLIGHT);
        const bool light = bHighlighted && GetRValue(selection) > 128 && GetGValue(selection) > 128 &&
                           GetBValue(selection) > 128;
        CRect shadow = arrow;
        shadow.OffsetRect(0, 1);
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, shadow, light ? CDARAMenuGlyphs::kNormal : CDARAMenuGlyphs::kWhite,
                                          CSize(0, 0));
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, arrow, light ? CDARAMenuGlyphs::kWhite : CDARAMenuGlyphs::kNormal,
                                          CSize(0, 0));
    }
    DrawListRowText(pDC, strText, nTextOffset, rectText);
    m_bIsDisabled = disabled;
}

// The image is centred vertically at its own size, one pixel in from the left: a 16-pixel image in
// a 22-pixel row starts 3 pixels down. Without an image the column stays empty unless bPlaceholder
// asks for the default picture.
void CDARARibbonButton::DrawListImage(CDC* pDC, int nTextOffset, const CRect& rect, BOOL bPlaceholder)
{
    CRect column(rect.left, rect.top, rect.left + nTextOffset, rect.bottom);
    const CSize image = GetImageSize(ImageSmall);
    if (image != CSize(0, 0)) {
        column.DeflateRect(1, 0);
        const CRect rectImage(CPoint(column.left, column.top + (column.Height() - image.cy) / 2), image);
        DrawImage(pDC, ImageSmall, rectImage);
    } else if (bPlaceholder) {
        CDARAVisualManager::GetInstance()->OnDrawDefaultRibbonImage(pDC, column, FALSE, FALSE, FALSE);
    }
}

// Rounds to the nearest pixel: 16 at a factor of 1.1 is 17.6 and gives 18. With scaling off the
// value comes back unchanged.
int CDARARibbonButton::Scaled(int n) { return IsScaled() ? (int)(n * DARAGlobals().m_dblScale + 0.5) : n; }

void CDARARibbonButton::SetText(LPCTSTR lpszText)
{
    CDARABaseRibbonElement::SetText(lpszText);
    // The text sizes are cached and OnCalcTextSize returns early while both are set, so a new
    // label has to drop them or the layout would keep the old width.
    CleanUpSizes();
    // The stops are positions in the raw label, ampersands included: "Save all now" gives 4 and 8.
    // DrawBottomText cuts the same raw string at them.
    m_arWordStops.RemoveAll();
    for (int i = 0; i < m_strText.GetLength(); ++i)
        if (m_strText[i] == L' ')
            m_arWordStops.Add(i);
}

// A button that already shows its description gets no tooltip repeating it. In quick access mode
// the label and description are not drawn, so the tooltip stays.
CString CDARARibbonButton::GetToolTipText() const
{
    if (!m_bQuickAccessMode && ShowsDescription())
        return CString();
    return CDARABaseRibbonElement::GetToolTipText();
}

void CDARARibbonButton::SetDescription(LPCTSTR lpszText)
{
    CDARABaseRibbonElement::SetDescription(lpszText);
    // The description is part of the cached right-hand text size, but just for buttons that show
    // it.
    if (m_bAlwaysShowDescription)
        CleanUpSizes();
}

// A button with a large image index and no small one has nothing to show when shrunk, so it counts
// as always large even without the flag.
BOOL CDARARibbonButton::IsAlwaysLarge() const
{
    return m_bIsAlwaysLarge || (m_nLargeImageIndex >= 0 && m_nSmallImageIndex < 0);
}

// The sources are tried in a fixed order: the original button, own icons, the group's images, then
// the category's. A result of 0 by 0 means "no image", and the layout and drawing code branch on
// it. DrawImage follows the same order, so the two must be changed together.
CSize CDARARibbonButton::GetImageSize(int nType) const
{
    if (auto* source = DYNAMIC_DOWNCAST(CDARARibbonButton, m_pOriginal))
        return source->GetImageSize(nType);
    if (m_hIcon || m_hIconSmall) {
        // One icon is enough for both sizes: the side depends on the type asked for, not on which
        // handle is set.
        const int side = Scaled(nType == ImageSmall ? 16 : 32);
        return CSize(side, side);
    }
    const int index = nType == ImageSmall ? m_nSmallImageIndex : m_nLargeImageIndex;
    if (index < 0)
        return CSize(0, 0);
    if (m_pParentGroup && m_pParentGroup->HasImages())
        return m_pParentGroup->GetImageSize();
    if (!m_pParent)
        return CSize(0, 0);
    // An index past the end counts as no image: with 5 images loaded, index 4 is the last that
    // yields a size.
    return m_pParent->GetImageCount(nType == ImageLarge) > index ? m_pParent->GetImageSize(nType == ImageLarge)
                                                                  : CSize(0, 0);
}

void CDARARibbonButton::DrawImage(CDC* pDC, int nType, CRect rectImage)
{
    if (auto* source = DYNAMIC_DOWNCAST(CDARARibbonButton, m_pOriginal)) {
        // The source draws with this copy's state and place.
        const BOOL disabled = source->m_bIsDisabled;
        const CRect rect = source->m_rect;
        // The source is passed on to the group or category as the element being drawn, so it has
        // to carry the copy's values during the call. They are restored straight after, because
        // the source may itself be on screen.
        source->m_bIsDisabled = m_bIsDisabled;
        source->m_rect = m_rect;
        source->DrawImage(pDC, nType, rectImage);
        source->m_bIsDisabled = disabled;
        source->m_rect = rect;
        return;
    }
    if (m_hIcon || m_hIconSmall) {
        // The small icon is used for the small size if there is one; otherwise whichever handle
        // exists is stretched. The test above guarantees that one of them is set.
        HICON icon = (nType == ImageSmall && m_hIconSmall) ? m_hIconSmall : (m_hIcon ? m_hIcon : m_hIconSmall);
        const int unscaled = nType == ImageSmall ? 16 : 32;
        const int side = Scaled(unscaled);
        if (m_bIsDisabled) {
            // Greyed as a strip image is.
            CDARAImageStrip strip;
            // The temporary strip holds this one icon as image 0 at its unscaled size; the scaled
            // size goes to PrepareDrawing. EndDrawing is called only after a successful
            // PrepareDrawing.
            strip.SetImageSize(CSize(unscaled, unscaled));
            strip.AddIcon(icon, m_bAlphaBlendIcon);
            CDARAImageDrawInfo info;
            if (strip.PrepareDrawing(info, CSize(side, side), FALSE)) {
                strip.DrawImage(pDC, rectImage.left, rectImage.top, 0, FALSE, TRUE, FALSE, FALSE, FALSE);
                strip.EndDrawing(info);
            }
            return;
        }
        UINT flags = DI_NORMAL;
        // In a window with right-to-left layout the DC is mirrored and would flip the icon;
        // DI_NOMIRROR keeps it the right way round.
        CWnd* host = GetParentWnd();
        if (host && host->GetSafeHwnd() && (host->GetExStyle() & WS_EX_LAYOUTRTL))
            flags |= DI_NOMIRROR;
        ::DrawIconEx(pDC->GetSafeHdc(), rectImage.left, rectImage.top, icon, side, side, 0, nullptr, flags);
        return;
    }
    if (m_pParentGroup && m_pParentGroup->HasImages()) {
        // A group with its own images is indexed by the small image index, whichever size was
        // asked for.
        m_pParentGroup->OnDrawImage(pDC, rectImage, this, m_nSmallImageIndex);
        return;
    }
    if (m_pParent && rectImage.Width() > 0 && rectImage.Height() > 0)
        m_pParent->DrawImage(pDC, rectImage, this, nType == ImageLarge,
                             nType == ImageLarge ? m_nLargeImageIndex : m_nSmallImageIndex, FALSE);
}

// Extra pixels that depend on the button's place in its group, added to the width by the size
// getters. Location 3 is the one case that looks at the group: with exactly two buttons it adds
// nothing.
int CDARARibbonButton::GetGroupExtraWidth() const
{
    if (!m_pParentGroup)
        return 0;
    switch (m_Location) {
    case 1: return 2;
    case 2: return 1;
    case 3: return m_pParentGroup->GetCount() == 2 ? 0 : 1;
    case 4: return 2;
    default: return 0;
    }
}

// Measures with the font currently selected in the DC, so the caller must select the ribbon font
// first. It has to run before the size getters, which just read the two cached sizes.
void CDARARibbonButton::OnCalcTextSize(CDC* pDC)
{
    if (m_strText.IsEmpty() || IsMainButton()) {
        m_sizeTextRight = m_sizeTextBottom = CSize(0, 0);
        return;
    }
    // Both sizes must be set for the cache to count. A button without a large image keeps an empty
    // bottom size and is therefore measured again on each call.
    if (m_sizeTextRight != CSize(0, 0) && m_sizeTextBottom != CSize(0, 0))
        return;
    const CString plain = StripMnemonics(m_strText);
    m_sizeTextRight = pDC->GetTextExtent(plain);
    if (ShowsDescription()) {
        // The label above a description is drawn bold, so it is measured bold; the description
        // itself uses the DC's own font, which is why the old font goes back first.
        CFont* old = pDC->SelectObject(&DARAGlobals().m_fontBold);
        const CSize label = pDC->GetTextExtent(plain);
        pDC->SelectObject(old);
        CSize description(0, 0);
        if (label.cx > 0) {
            // The narrowest wrapping that keeps the description to two lines.
            for (int w = label.cx; w < 10 * label.cx; w += 10) {
                CRect calc(0, 0, w, 10000);
                pDC->DrawText(m_strDescription, &calc, DT_WORDBREAK | DT_CALCRECT);
                description = calc.Size();
                if (calc.Height() <= 2 * label.cy)
                    break;
            }
        }
        // The description counts for at most two label lines. With a label 15 high, a vertical
        // margin of 3 and a description 30 high, the block is 15 + 6 + 30 = 51.
        m_sizeTextRight = CSize(std::max(label.cx, description.cx),
                                label.cy + 2 * m_szMargin.cy + std::min((int)description.cy, 2 * (int)label.cy));
    }
    m_sizeTextBottom = GetImageSize(ImageLarge) == CSize(0, 0) ? CSize(0, 0) : DrawBottomText(pDC, TRUE);
}

// Works in two passes. With bCalcOnly it chooses the break, stores it in m_nWrapIndex and returns
// the size; otherwise it draws using the stored break and returns an empty size. Measuring must
// therefore come before drawing whenever the label has changed.
CSize CDARARibbonButton::DrawBottomText(CDC* pDC, BOOL bCalcOnly)
{
    if (!m_pParent || m_strText.IsEmpty() || m_pParent->GetImageSize(TRUE) == CSize(0, 0))
        return CSize(0, 0);
    const bool withArrow = HasMenu() || IsDefaultPanelButton();
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    int arrow = 0;
    if (withArrow) {
        arrow = glyph.cx;
        if (IsScaled() && DARAGlobals().m_dblScale > 1.0)
            arrow = (int)(arrow * DARAGlobals().m_dblScale + 0.5);
    }
    const CSize full = pDC->GetTextExtent(m_strText);
    // A default panel button shows its ampersands literally, so they are measured too; this
    // matches DT_NOPREFIX in the drawing format below.
    auto plain = [this](const CString& s) { return IsDefaultPanelButton() ? s : StripMnemonics(s); };
    if (bCalcOnly) {
        m_nWrapIndex = -1;
        int width = full.cx;
        if (m_arWordStops.GetSize() > 0) {
            int best = -1;
            // Tries each space and keeps the break whose wider line is narrowest, counting the
            // arrow as part of the second line. Take "Paste from File" at 10 pixels a character
            // and an arrow of 12: breaking at 5 gives max(50, 102) = 102, at 10 gives max(100, 52)
            // = 100, so 10 wins. On a tie the earlier break stays.
            for (INT_PTR i = 0; i < m_arWordStops.GetSize(); ++i) {
                const int p = m_arWordStops[i];
                const int first = pDC->GetTextExtent(plain(m_strText.Left(p))).cx;
                const int second = pDC->GetTextExtent(plain(m_strText.Mid(p + 1))).cx + arrow;
                const int candidate = std::max(first, second);
                if (best < 0 || candidate < best) {
                    best = candidate;
                    m_nWrapIndex = p;
                }
            }
            width = best;
        }
        if (width % 2)
            --width;
        // Two lines are reserved even for a label of one word; the second line then has room for
        // the arrow.
        return CSize(width, 2 * full.cy);
    }
    // The text starts below the category's large image size rather than the button's own image, so
    // labels line up across buttons whose images differ.
    const int y0 = m_rect.top + m_pParent->GetImageSize(TRUE).cy + 6 + (IsDefaultPanelButton() ? 2 : 0);
    CRect area(m_rect.left, y0, m_rect.right, m_rect.bottom);
    const UINT format = DT_SINGLELINE | DT_CENTER | (IsDefaultPanelButton() ? DT_NOPREFIX : 0);
    CRect arrowRect;
    if (m_nWrapIndex < 0) {
        DrawRibbonText(pDC, m_strText, area, format);
        if (withArrow) {
            // An unbroken label leaves the second line free, so the arrow is centred there on its
            // own.
            const int left = (area.left + area.right) / 2 - glyph.cx / 2 - 1;
            arrowRect = CRect(left, y0 + full.cy + 2, left + arrow, y0 + full.cy + 2 + glyph.cy);
        }
    } else {
        DrawRibbonText(pDC, m_strText.Left(m_nWrapIndex), area, format);
        // The second line is narrowed by the arrow's width, so that text and arrow together look
        // centred.
        CRect second(area.left, y0 + full.cy, area.right - arrow, area.bottom);
        const CString rest = m_strText.Mid(m_nWrapIndex + 1);
        DrawRibbonText(pDC, rest, second, format);
        if (withArrow) {
            const int width = pDC->GetTextExtent(plain(rest)).cx;
            // This is the right-hand end of the centred text: in a line from 0 to 80, text 50 wide
            // ends at 80 - 15 = 65, and the arrow starts there.
            const int left = second.right - (second.Width() - width) / 2;
            arrowRect = CRect(left, second.top + 2, left + arrow, second.top + 2 + glyph.cy);
        }
    }
    if (!arrowRect.IsRectEmpty()) {
        const int glyphNo = IsScaled() && DARAGlobals().m_dblScale > 1.0 ? 13 : 0;
        CRect shadow = arrowRect;
        shadow.OffsetRect(0, 1);
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyphNo, shadow, CDARAMenuGlyphs::kWhite, CSize(0, 0));
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyphNo, arrowRect,
                                          IsDisabled() ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal,
                                          CSize(0, 0));
    }
    return CSize(0, 0);
}

// Gives the size in large mode, falling back to the compact size on quick access and floating bars
// and to the intermediate one when there is no large mode. It relies on the text sizes already
// measured by OnCalcTextSize.
CSize CDARARibbonButton::GetRegularSize(CDC* pDC)
{
    // Sub-items find their images through the category, so they receive it before anything is
    // measured.
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->SetParentCategory(m_pParent);
    if (m_bQuickAccessMode || m_bFloatyMode)
        return GetCompactSize(pDC);
    if (!HasLargeMode())
        return GetIntermediateSize(pDC);
    const CSize large = GetImageSize(ImageLarge);
    if (IsMainButton())
        return large;
    if (!m_bTextAlwaysOnRight) {
        SetMargin(CSize(5, 1));
        int w = large.cx + (IsDefaultPanelButton() ? 2 * m_szMargin.cx + 2 : 0);
        // The wider of image and label decides. With an image of 32 and a margin of 5, the image
        // needs 42; a label of 60 needs 65, so the button starts from 65.
        w = std::max(w + 2 * (int)m_szMargin.cx, (int)m_sizeTextBottom.cx + 5);
        if (IsDefaultPanelButton())
            w += 2;
        if (m_bIsDefaultMenuLook)
            w += 6;
        TEXTMETRIC tm{};
        pDC->GetTextMetrics(&tm);
        const int gap = (tm.tmHeight < 15 || IsScaled()) ? 1 : 5;
        // The text area is at least one pixel taller than the image: a 32-pixel image, a gap of 5
        // and text 30 high give 32 + 5 + 33 = 70.
        const int height = large.cy + gap + std::max((int)large.cy + 1, (int)m_sizeTextBottom.cy);
        return CSize(w + GetGroupExtraWidth(), height);
    }
    CSize image = CSize(large.cx + 2, large.cy + 2);
    CSize margin = m_szMargin;
    // Only the local copy changes, so the taller vertical margin affects this size and not the
    // margin OnDraw uses.
    margin.cy = 5;
    int width = image.cx + 2 * margin.cx;
    if (m_sizeTextRight.cx > 0)
        width += m_sizeTextRight.cx + 2 * margin.cx;
    int height = std::max(image.cy, m_sizeTextRight.cy) + 2 * margin.cy;
    if (HasMenu()) {
        width += GetDropDownImageWidth();
        // A split button needs an extra gap between its command part and its menu part.
        if (m_bIsDefaultCommand && DARAIsRibbonCommand(m_nID) && !m_strText.IsEmpty())
            width += m_nMenuArrowGap;
    }
    if (m_bIsDefaultMenuLook && !m_bQuickAccessMode)
        width += 6;
    return CSize(width + GetGroupExtraWidth(), height);
}

CSize CDARARibbonButton::GetCompactSize(CDC*)
{
    CSize image = GetImageSize(ImageSmall);
    if (IsMainButton())
        return image;
    int extra = 0;
    if (m_bQuickAccessMode || m_bFloatyMode) {
        SetMargin(IsScaled() ? CSize(3, 2) : CSize(3, 3));
        // Room for a 16-pixel picture is kept even without an image, because OnDraw puts a
        // placeholder of that size there.
        if (image == CSize(0, 0))
            image = CSize(Scaled(16), Scaled(16));
    } else {
        SetMargin(CSize(3, 3));
        extra = GetGroupExtraWidth() + (m_bIsDefaultMenuLook ? 6 : 0);
    }
    int arrowPart = 0;
    if (HasMenu()) {
        const int arrow = GetDropDownImageWidth();
        // A split button needs a separate strip for the arrow, while a plain menu button lets it
        // reach into the margin. With a margin of 3 and an arrow of 10 the parts are 1 + 10 + 1 =
        // 12 and 10 - 1 - 1 = 8; the halved margin rounds down.
        arrowPart = (m_bIsDefaultCommand && DARAIsRibbonCommand(m_nID)) ? m_szMargin.cx / 2 + arrow + 1
                                                                        : arrow - m_szMargin.cx / 2 - 1;
    }
    return CSize(arrowPart + 2 * m_szMargin.cx + image.cx + extra, image.cy + 2 * m_szMargin.cy);
}

CSize CDARARibbonButton::GetIntermediateSize(CDC* pDC)
{
    if (m_bQuickAccessMode || m_bFloatyMode)
        return GetCompactSize(pDC);
    SetMargin(CSize(3, 3));
    const CSize image = GetImageSize(ImageSmall);
    int width = GetImageToTextGap() + GetGroupExtraWidth() + 2 * m_szMargin.cx + m_sizeTextRight.cx + image.cx +
                (HasMenu() ? GetDropDownImageWidth() : 0) + 1;
    if (m_bIsDefaultMenuLook)
        width += 6;
    // The 16 keeps a button without an image as tall as its neighbours with small ones: text 13
    // high and a margin of 3 give 16 + 6 = 22.
    const int height = std::max({(int)image.cy, 16, (int)m_sizeTextRight.cy}) + 2 * m_szMargin.cy;
    return CSize(width, height);
}

// Settles m_bIsLargeImage, which OnDraw and GetKeyTipRect rely on, so it must run after each
// change of the rectangle or size mode.
void CDARARibbonButton::OnAfterChangeRect(CDC* pDC)
{
    CDARABaseRibbonElement::OnAfterChangeRect(pDC);
    if (IsMainButton()) {
        m_bIsLargeImage = TRUE;
        return;
    }
    m_bIsLargeImage = FALSE;
    if (m_bQuickAccessMode || m_bFloatyMode)
        return;
    const CSize large = GetImageSize(ImageLarge);
    if (IsLarge()) {
        if (large != CSize(0, 0)) {
            // An icon button given less room than the scaled large icon falls back to the small
            // size, even in large mode.
            const bool iconTooSmall = m_hIcon && (m_rect.Width() < Scaled(32) || m_rect.Height() < Scaled(32));
            m_bIsLargeImage = !iconTooSmall;
        }
    } else if (GetImageSize(ImageSmall) == CSize(0, 0) && large != CSize(0, 0)) {
        // With no small image to fall back on, the large one is used in the smaller modes as well.
        m_bIsLargeImage = TRUE;
    }
    // The margin must follow the image choice. A margin of (5, 1) is taken as left over from the
    // large look and replaced; other margins are kept.
    if (m_bIsLargeImage)
        m_szMargin = CSize(5, 1);
    else if (m_szMargin == CSize(5, 1))
        m_szMargin = CSize(3, 3);
}

void CDARARibbonButton::SetParentRibbonBar(CDARARibbonBar* pBar)
{
    CDARABaseRibbonElement::SetParentRibbonBar(pBar);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->SetParentRibbonBar(pBar);
}

void CDARARibbonButton::SetParentCategory(CDARARibbonCategory* pParent)
{
    CDARABaseRibbonElement::SetParentCategory(pParent);
    // The category holds the images: an item whose large image only now
    // exists leaves the plain menu look.
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        // The category has to be set first, since whether an item has a large mode can depend on
        // the images it supplies.
        m_arSubItems[i]->SetParentCategory(pParent);
        m_arSubItems[i]->m_bIsDefaultMenuLook = !m_arSubItems[i]->HasLargeMode();
    }
}

// The button owns its sub-items. Pointers obtained earlier through FindByID or GetElements dangle
// after this.
void CDARARibbonButton::RemoveAllSubItems()
{
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        delete m_arSubItems[i];
    m_arSubItems.RemoveAll();
}

// An owned old menu is destroyed, unless the same handle is set again. The new menu stays the
// caller's, because ownership is switched off here and has to be turned on separately afterwards.
void CDARARibbonButton::SetMenu(HMENU hMenu, BOOL bIsDefaultCommand, BOOL bRightAlign)
{
    if (m_bAutodestroyMenu && m_hMenu && m_hMenu != hMenu)
        ::DestroyMenu(m_hMenu);
    m_hMenu = hMenu;
    m_bAutodestroyMenu = FALSE;
    m_bIsDefaultCommand = bIsDefaultCommand;
    m_bRightAlignMenu = bRightAlign;
}

// Own resources are released first, so the source must be a different element. The icons and menu
// are shared without ownership, which means the source has to outlive the copy or at least its use
// of them. From a source that is not a button, just the base part is copied.
void CDARARibbonButton::CopyFrom(const CDARABaseRibbonElement& s)
{
    ReleaseOwned();
    CDARABaseRibbonElement::CopyFrom(s);
    auto* src = DYNAMIC_DOWNCAST(CDARARibbonButton, const_cast<CDARABaseRibbonElement*>(&s));
    if (!src)
        return;
    m_nSmallImageIndex = src->m_nSmallImageIndex;
    m_nLargeImageIndex = src->m_nLargeImageIndex;
    m_hMenu = src->m_hMenu;
    m_bAutodestroyMenu = FALSE;  // the menu stays the source's
    m_bRightAlignMenu = src->m_bRightAlignMenu;
    m_bIsDefaultCommand = src->m_bIsDefaultCommand;
    m_szMargin = src->m_szMargin;
    m_hIcon = src->m_hIcon;
    m_hIconSmall = src->m_hIconSmall;
    m_bAutoDestroyIcon = FALSE;
    m_bAlphaBlendIcon = src->m_bAlphaBlendIcon;
    m_bIsEditBox = src->m_bIsEditBox;
    m_bAlwaysShowDescription = src->m_bAlwaysShowDescription;
    m_bSubItemsAsUnit = src->m_bSubItemsAsUnit;
    m_bIsWindowsMenu = src->m_bIsWindowsMenu;
    m_nWindowsMenuItems = src->m_nWindowsMenuItems;
    for (INT_PTR i = 0; i < src->m_arSubItems.GetSize(); ++i) {
        CDARABaseRibbonElement* item = src->m_arSubItems[i];
        // The clone has the item's real class, which must support creation by runtime class. An
        // item that cannot be created is left out, and the differing count then stops SetOriginal
        // from pairing the sub-items.
        auto* copy = static_cast<CDARABaseRibbonElement*>(item->GetRuntimeClass()->CreateObject());
        if (!copy)
            continue;
        copy->CopyFrom(*item);
        m_arSubItems.Add(copy);
    }
    // The break and the word stops are positions in the source's label and are only valid together
    // with it.
    m_nWrapIndex = src->m_nWrapIndex;
    m_arWordStops.RemoveAll();
    m_arWordStops.Append(src->m_arWordStops);
}

void CDARARibbonButton::SetOriginal(CDARABaseRibbonElement* pOriginal)
{
    CDARABaseRibbonElement::SetOriginal(pOriginal);
    auto* src = DYNAMIC_DOWNCAST(CDARARibbonButton, pOriginal);
    // Sub-items are paired with the original's by position, which is sound only while both lists
    // have the same length. If the counts differ, or the original is null or not a button, the
    // sub-items keep the links they had.
    if (src && src->m_arSubItems.GetSize() > 0 && src->m_arSubItems.GetSize() == m_arSubItems.GetSize())
        for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
            m_arSubItems[i]->SetOriginal(src->m_arSubItems[i]);
}

// The button itself is tested before its sub-items, and the search goes down each branch in turn,
// so with duplicate IDs the first in that order wins. GetElementsByID collects the duplicates as
// well.
CDARABaseRibbonElement* CDARARibbonButton::FindByID(UINT nID)
{
    if (CDARABaseRibbonElement* found = CDARABaseRibbonElement::FindByID(nID))
        return found;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arSubItems[i]->FindByID(nID))
            return found;
    return nullptr;
}

// Item data starts out as 0, so a search for 0 finds the first element without data, often the
// button itself.
CDARABaseRibbonElement* CDARARibbonButton::FindByData(DWORD_PTR dwData)
{
    if (CDARABaseRibbonElement* found = CDARABaseRibbonElement::FindByData(dwData))
        return found;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arSubItems[i]->FindByData(dwData))
            return found;
    return nullptr;
}

void CDARARibbonButton::GetElementsByID(UINT nID, CDARARibbonElementArray& arElems)
{
    CDARABaseRibbonElement::GetElementsByID(nID, arElems);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->GetElementsByID(nID, arElems);
}

// The button comes before its sub-items, and each sub-item is followed by its own, so the array is
// in menu order.
void CDARARibbonButton::GetElements(CDARARibbonElementArray& arElems)
{
    CDARABaseRibbonElement::GetElements(arElems);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->GetElements(arElems);
}

void CDARARibbonButton::GetItemIDsList(CList<UINT, UINT>& lstItems) const
{
    CDARABaseRibbonElement::GetItemIDsList(lstItems);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->GetItemIDsList(lstItems);
}

// Returns the text colour chosen by the visual manager; (COLORREF)-1 means it chose none, and
// OnDraw then decides.
COLORREF CDARARibbonButton::OnFillBackground(CDC* pDC)
{
    // A disabled menu button still opens its menu: it looks enabled.
    const BOOL disabled = m_bIsDisabled;
    if (HasMenu())
        m_bIsDisabled = FALSE;
    const COLORREF text = CDARAVisualManager::GetInstance()->OnFillRibbonButton(pDC, this);
    m_bIsDisabled = disabled;
    return text;
}

void CDARARibbonButton::OnDrawBorder(CDC* pDC)
{
    const BOOL disabled = m_bIsDisabled;
    // Has to match OnFillBackground, or an enabled-looking background would get a disabled border.
    if (HasMenu())
        m_bIsDisabled = FALSE;
    CDARAVisualManager::GetInstance()->OnDrawRibbonButtonBorder(pDC, this);
    m_bIsDisabled = disabled;
}

void CDARARibbonButton::DrawAsMenuItem(CDC* pDC)
{
    // A plain menu item: the toolbar's menu-item painter draws it, and asks
    // the frame (and through it the ribbon) for the image.
    CDARAToolbarMenuButton item;
    item.m_strText = m_strText;
    item.m_nID = m_nID;
    item.m_iImage = m_nMenuArg;
    item.m_pWndParent = GetParentWnd();
    item.m_bMenuMode = TRUE;
    if (IsChecked())
        item.m_nStyle |= DARA_TBBS_CHECKED;
    if (HasMenu())
        item.m_bDrawDownArrow = TRUE;
    if (IsDisabled())
        item.m_nStyle |= DARA_TBBS_DISABLED;
    // A disabled item lights up for keyboard focus but not for the mouse, so the keys can still
    // show where they are.
    const BOOL highlight = IsDisabled() ? IsFocused() : (IsHighlighted() || IsFocused());
    item.OnDraw(pDC, m_rect, nullptr, TRUE, FALSE, highlight, TRUE, TRUE);
}

// Changes several state flags for the time of the drawing, because the visual manager reads them
// from the button itself. From there on the function must run to its end, where they are restored;
// an early return would leave the button in a false state.
void CDARARibbonButton::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    // This path leaves the command and menu rectangles as they were.
    if (m_bIsDefaultMenuLook && !m_bQuickAccessMode && !m_bIsLargeImage) {
        DrawAsMenuItem(pDC);
        return;
    }
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const BOOL highlighted = m_bIsHighlighted, disabled = m_bIsDisabled, dropped = m_bIsDroppedDown;
    const BOOL menuHot = m_bIsMenuAreaHot, commandHot = m_bIsCommandAreaHot;
    const bool hasMenu = HasMenu() != FALSE;
    const bool command = DARAIsRibbonCommand(m_nID);
    const bool split = hasMenu && m_bIsDefaultCommand && command;
    // A disabled menu without a command of its own still opens: it looks
    // enabled. Any other disabled button with a menu shows no highlight.
    if (m_bIsDisabled && hasMenu) {
        if (!command)
            m_bIsDisabled = FALSE;
        else
            m_bIsHighlighted = FALSE;
    }
    if (m_bNoDroppedDownLook)
        m_bIsDroppedDown = FALSE;
    // Keyboard focus belongs to the whole button, so both parts of a split button light up.
    if (m_bIsFocused) {
        m_bIsHighlighted = TRUE;
        m_bIsMenuAreaHot = m_bIsCommandAreaHot = TRUE;
    }
    const int arrowWidth = GetDropDownImageWidth();
    CRect arrow;
    // Empty rectangles tell the mouse handlers that the button has no separate parts, so they are
    // filled for split buttons only.
    m_rectMenu.SetRectEmpty();
    m_rectCommand.SetRectEmpty();
    if (hasMenu) {
        arrow = m_rect;
        arrow.left = arrow.right - m_nMenuArrowGap - arrowWidth - (m_sizeTextRight.cx == 0 && !m_bQuickAccessMode ? 2 : 0);
        arrow.bottom -= m_nMenuArrowGap;
        if (split) {
            m_bMenuOnBottom = FALSE;
            m_rectMenu = m_rect;
            // With the right edge at 100, a gap of 2 and an arrow of 10, the menu part starts at
            // 87 and the command part ends there, so no point falls into both.
            m_rectMenu.left = m_rect.right - m_nMenuArrowGap - arrowWidth - 1;
            m_rectCommand = m_rect;
            m_rectCommand.right = m_rectMenu.left;
        }
    }
    const bool drawLabel = !IsMainButton() && !m_bQuickAccessMode && !m_bFloatyMode && !m_bCompactMode;
    // This lasts only when the text stands to the right of the large image. With the text below,
    // the rectangles are replaced further down and the arrow is drawn with the label.
    if (drawLabel && GetImageSize(ImageLarge) != CSize(0, 0) && !m_bMenuOnBottom && m_bIsLargeImage &&
        !m_rectMenu.IsRectEmpty()) {
        // Beside a large image the menu part takes a wider strip.
        m_rectMenu.left -= arrowWidth;
        m_rectCommand.right = m_rectMenu.left;
        arrow.OffsetRect(-arrowWidth / 2, 0);
    }
    const int type = m_bIsLargeImage ? ImageLarge : ImageSmall;
    CSize image = GetImageSize(type);
    // Such a button still needs something to click on, so a default picture of the size reserved
    // by GetCompactSize stands in.
    const bool placeholder = (m_bQuickAccessMode || m_bFloatyMode) && image == CSize(0, 0);
    if (placeholder)
        image = CSize(Scaled(16), Scaled(16));
    CRect shrunk = m_rect;
    shrunk.DeflateRect(m_szMargin);
    CRect rectImage;
    if (IsMainButton()) {
        // The main button's image grows by four fifths of the scale factor: 40 pixels at 1.5
        // become 48.
        if (IsScaled())
            image = CSize((int)(image.cx * DARAGlobals().m_dblScale * 0.8), (int)(image.cy * DARAGlobals().m_dblScale * 0.8));
        rectImage = CRect(CPoint(shrunk.CenterPoint().x - image.cx / 2, shrunk.CenterPoint().y - image.cy / 2), image);
        rectImage.OffsetRect(vm->m_ptRibbonMainImageOffset);
    } else if (m_bIsLargeImage && !m_bTextAlwaysOnRight) {
        const int top = shrunk.top + m_szMargin.cy + 1;
        const int x = shrunk.left + (shrunk.Width() - image.cx) / 2;
        // With a label the image stays at the top to leave room below; without one it is centred
        // in the height.
        const int y = drawLabel ? top : top + (shrunk.bottom - top - image.cy) / 2;
        rectImage = CRect(CPoint(x, y), image);
    } else {
        rectImage = CRect(CPoint(shrunk.left, shrunk.top + (shrunk.Height() - image.cy) / 2), image);
    }
    // A large split button is divided horizontally, 3 pixels below the image: if that ends at 36,
    // the command part covers up to 39 and the menu part starts at 39. A point on that line
    // belongs to the menu, as PtInRect leaves out the bottom edge.
    if (split && m_bIsLargeImage && !m_bTextAlwaysOnRight) {
        m_bMenuOnBottom = TRUE;
        m_rectMenu = m_rect;
        m_rectMenu.top = rectImage.bottom + 3;
        m_rectCommand = m_rect;
        m_rectCommand.bottom = rectImage.bottom + 3;
    }
    COLORREF text = (COLORREF)-1;
    // The background goes first, since the image and text are painted over it.
    if (!IsMainButton())
        text = OnFillBackground(pDC);
    if (IsMenuMode() && IsChecked() && image != CSize(0, 0))
        vm->OnDrawRibbonMenuCheckFrame(pDC, this, rectImage);
    if (placeholder) {
        vm->OnDrawDefaultRibbonImage(pDC, rectImage, m_bIsDisabled, m_bIsPressed, m_bIsHighlighted);
    } else {
        // A menu shows small images at their own size, except the
        // application menu.
        CDARARibbonPanel* shown = m_pParentMenu ? m_pParentMenu->GetPanel() : nullptr;
        const bool unscaled = IsMenuMode() && type == ImageSmall && !(shown && shown->IsMainPanel());
        CDARAGlobals& g = DARAGlobals();
        const BOOL scale = g.m_bScaleImages;
        // The switch is global and read by the scaling helpers used in DrawImage, so it must be
        // put back before anything else is drawn.
        if (unscaled)
            g.m_bScaleImages = FALSE;
        DrawImage(pDC, type, rectImage);
        g.m_bScaleImages = scale;
    }
    if (drawLabel) {
        COLORREF colour = text;
        // The disabled colour steps in only when the visual manager gave no colour of its own.
        if (m_bIsDisabled && (split || command) && text == (COLORREF)-1)
            colour = vm->GetToolbarDisabledTextColor();
        const COLORREF old = colour != (COLORREF)-1 ? pDC->SetTextColor(colour) : pDC->GetTextColor();
        if (m_bIsLargeImage && !m_bTextAlwaysOnRight) {
            DrawBottomText(pDC, FALSE);
            // DrawBottomText has drawn its own arrow, so the one computed here is cleared to avoid
            // a second.
            arrow.SetRectEmpty();
        } else {
            CRect rectText = m_rect;
            rectText.left = rectImage.right;
            // A text offset puts the labels in a common column, whatever the width of the image
            // beside them.
            if (m_nTextOffset > 0)
                rectText.left = m_rect.left + m_nTextOffset + 3 * m_szMargin.cx;
            else if (image.cx > 0)
                rectText.left += GetImageToTextGap();
            const bool description = ShowsDescription();
            UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
            CFont* oldFont = nullptr;
            if (description) {
                oldFont = pDC->SelectObject(&DARAGlobals().m_fontBold);
                // Label and description are centred as one block of the measured height: a block
                // of 51 in a button of 60 starts 4 pixels down.
                rectText.top += std::max(0, (m_rect.Height() - (int)m_sizeTextRight.cy) / 2);
                format = DT_SINGLELINE | DT_END_ELLIPSIS;
            }
            if (m_bIsTabElement)
                rectText.OffsetRect(0, 2);
            const int height = DrawRibbonText(pDC, m_strText, rectText, format);
            if (description) {
                pDC->SelectObject(oldFont);
                // The description starts below the label by the height just drawn plus the margin,
                // and wraps within the space left.
                rectText.top += height + m_szMargin.cy;
                rectText.right = m_rect.right - m_szMargin.cx;
                DrawRibbonText(pDC, m_strDescription, rectText, DT_WORDBREAK | DT_END_ELLIPSIS);
            }
            if (height == m_sizeTextRight.cy && m_bIsLargeImage && hasMenu) {
                // Beside a large image the arrow sits in the bottom-right corner.
                arrow = m_rect;
                arrow.DeflateRect(m_nMenuArrowGap, 2 * m_nMenuArrowGap);
                arrow.right -= 2;
                arrow.top = arrow.bottom - CDARAMenuGlyphs::GetGlyphSize().cy;
                arrow.left = arrow.right - arrowWidth;
            }
        }
        pDC->SetTextColor(old);
    }
    if (!IsMainButton()) {
        if (!arrow.IsRectEmpty()) {
            int glyph = 0;
            if (IsMenuMode()) {
                CWnd* host = GetParentWnd();
                // In a menu the arrow points sideways to the sub-menu, so it depends on whether
                // the host window is mirrored.
                glyph = host && host->GetSafeHwnd() && (host->GetExStyle() & WS_EX_LAYOUTRTL) ? 17 : 14;
            }
            CRect shadow = arrow;
            shadow.OffsetRect(0, 1);
            CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, shadow, CDARAMenuGlyphs::kWhite, CSize(0, 0));
            CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, arrow,
                                              m_bIsDisabled ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal,
                                              CSize(0, 0));
        }
        // The border is drawn last and before the flags are restored, so it shows the same state
        // as the background.
        OnDrawBorder(pDC);
    }
    m_bIsHighlighted = highlighted;
    m_bIsDisabled = disabled;
    m_bIsDroppedDown = dropped;
    m_bIsMenuAreaHot = menuHot;
    m_bIsCommandAreaHot = commandHot;
}

// Places the key tip by where the button sits; bIsMenu asks for the tip of the menu part, which
// goes to the right edge by default. An empty rectangle means no tip, either because it has no
// size or the button no place.
CRect CDARARibbonButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu)
{
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty())
        return CRect();
    int x = bIsMenu ? m_rect.right - size.cx / 2 : m_rect.left + 10;
    int y = m_rect.bottom - size.cy / 2;
    CDARARibbonPanel* panel = GetParentPanel();
    int rowLine = y;
    if (panel && !IsMenuMode() && !(m_bQuickAccessMode && m_bFloatyMode) && !IsDefaultPanelButton() &&
        !panel->m_rect.IsRectEmpty()) {
        // On a panel the tips are centred on the line where the caption begins, so they line up: a
        // panel ending at 90 with a caption of 16 puts the line at 74, and a tip 16 high starts at
        // 66.
        rowLine = panel->m_rect.bottom - panel->m_rectCaption.Height();
        y = rowLine - size.cy / 2;
    }
    if (IsDefaultPanelButton() && !m_bQuickAccessMode && !m_bFloatyMode) {
        y = m_rect.bottom;
        x = m_rect.CenterPoint().x - size.cx / 2;
    } else if (IsMainButton()) {
        x = m_rect.CenterPoint().x - size.cx / 2;
        y = m_rect.CenterPoint().y - size.cy / 2;
    } else if (!m_bIsLargeImage && !m_bFloatyMode) {
        if (IsMenuMode()) {
            y = m_rect.CenterPoint().y;
        } else if (m_bQuickAccessMode) {
            x = m_rect.CenterPoint().x - size.cx / 2;
            y = m_rect.CenterPoint().y;
        } else if (panel && !panel->m_rect.IsRectEmpty()) {
            // Small buttons stacked in rows get tips at different heights. With the panel top at 0
            // and the line at 74 the middle is 37: a button from 2 to 24 has its tip around its
            // top edge, one from 26 to 48 around its centre, and one from 50 to 72 keeps the line
            // at 74.
            const int mid = (panel->m_rect.top + rowLine) / 2;
            if (m_rect.bottom <= mid)
                y = m_rect.top - size.cy / 2;
            else if (m_rect.top < mid)
                y = m_rect.CenterPoint().y - size.cy / 2;
        }
    } else if (m_bTextAlwaysOnRight && m_bIsLargeImage) {
        if (!bIsMenu)
            x = m_rect.left + GetImageSize(ImageLarge).cx + 4 - size.cx;
        y = m_rect.bottom - size.cy - 4;
    } else if (!bIsMenu) {
        x = m_rect.CenterPoint().x - size.cx / 2;
    }
    if (m_bIsTabElement)
        y += 2;
    return CRect(x, y, x + size.cx, y + size.cy);
}

// Opens the menu on the press, while a command waits for the release in OnLButtonUp. Items in a
// menu are left out, because the menu bar opens their sub-menus.
void CDARARibbonButton::OnLButtonDown(CPoint pt)
{
    CDARABaseRibbonElement::OnLButtonDown(pt);
    if (!HasMenu() || IsMenuMode())
        return;
    const bool split = m_bIsDefaultCommand && DARAIsRibbonCommand(m_nID);
    // On a split button a press on the command part must not open the menu. For other buttons the
    // rectangle is empty and the whole button counts.
    if (!m_rectMenu.IsRectEmpty() && !m_rectMenu.PtInRect(pt))
        return;
    if (m_bIsDisabled && (split || m_rectCommand.IsRectEmpty()))
        return;
    OnShowPopupMenu();
}

void CDARARibbonButton::OnLButtonUp(CPoint pt)
{
    // Outside a menu the press must have started on this button, and moving off it before the
    // release cancels the click. In a menu no earlier press is needed, so the user can drag to an
    // item and let go.
    if (!(m_bIsPressed || IsMenuMode()) || m_bIsDisabled || !m_bIsHighlighted)
        return;
    if (!m_bIsDroppedDown) {
        // Letting go over the menu part of a split button does not run its command.
        if (!m_rectCommand.IsRectEmpty() && !m_rectCommand.PtInRect(pt))
            return;
        OnClick(pt);
    } else if (IsMenuMode() && !m_rectCommand.IsRectEmpty() && m_rectCommand.PtInRect(pt)) {
        OnClick(pt);
    }
}

void CDARARibbonButton::OnMouseMove(CPoint pt)
{
    // Only a button with both a menu and a command has two parts to tell apart.
    if (!HasMenu() || !DARAIsRibbonCommand(m_nID))
        return;
    const BOOL menuHot = m_rectMenu.PtInRect(pt), commandHot = m_rectCommand.PtInRect(pt);
    // Redrawing and telling the menu bar happen only when the pointer crosses from one part to
    // another, not on every move.
    if (menuHot != m_bIsMenuAreaHot || commandHot != m_bIsCommandAreaHot) {
        m_bIsMenuAreaHot = menuHot;
        m_bIsCommandAreaHot = commandHot;
        Redraw();
        // A popup's bar opens or closes the item's sub-menu by the part hovered.
        if (m_pParentMenu && m_pParentMenu->GetSafeHwnd())
            m_pParentMenu->OnChangeHighlighted(this);
    }
}

void CDARARibbonButton::OnClick(CPoint pt)
{
    // An item that only opens a sub-menu has no command part and nothing to run.
    if (IsMenuMode() && HasMenu() && m_rectCommand.IsRectEmpty())
        return;
    // Inside a popup the click goes to the menu bar showing the item, instead of being sent from
    // here as a command.
    if (m_pParentMenu) {
        m_pParentMenu->OnClickButton(this, pt);
        return;
    }
    NotifyCommand(FALSE);
}
