// CDARAButton: painting, images and sizing.
#include "officeui/controls/DARAButton.h"

#include "officeui/controls/DARAPngBitmap.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

// The rectangle arrives by value, so passing its address on cannot change the caller's copy.
void CDARAButton::OnDrawParentBackground(CDC* pDC, CRect rect)
{
    DARAGlobals().PaintParentBackground(this, pDC, &rect);
}

// Paints into a buffered DC in a fixed order: background and border first, then text and image,
// then the focus rectangle. Each branch shrinks or moves content, and the later steps draw inside
// what is left of it.
void CDARAButton::OnDraw(CDC* pTargetDC, const CRect& rect, UINT uiState)
{
    CDARABufferedDC buffered(pTargetDC, rect);
    CDC* pDC = buffered.GetDrawDC();
    // OnDrawText lets m_clrText win over the regular and hover colours whenever it is not -1. It
    // is reset on each paint so that a colour left from an earlier one cannot carry over.
    m_clrText = (COLORREF)-1;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const BOOL markButton = IsMarkButton();
    CRect content = rect;

    if ((!m_bVisualManagerStyle && !markButton) || m_bTransparent) {
        OnFillBackground(pDC, content);
        OnDrawBorder(pDC, content, uiState);
    } else if (markButton) {
        OnDrawParentBackground(pDC, rect);
        // The box is limited by both the button and the text height. With a 20 pixel high button
        // starting at 0 and a text height of 13, size is min(18, 15) = 15, so the box runs from 10
        // - 7 = 3 to 18.
        const int size = std::min<int>(rect.Height() - 2, DARAGlobals().m_nTextHeight + 2);
        CRect box(rect.left, 0, rect.left + size, 0);
        if (m_bIsLeftText)
            box.SetRect(rect.right - size, 0, rect.right, 0);
        box.top = (rect.top + rect.bottom) / 2 - size / 2;
        box.bottom = box.top + size;
        const BOOL enabled = IsWindowEnabled();
        const BOOL highlighted = m_bHighlighted && enabled;
        // Both flags are needed for the pressed look: a pushed button that is no longer
        // highlighted is drawn as released. OnFillBackground and OnDrawBorder use the same test.
        const BOOL pressed = m_bPushed && m_bHighlighted;
        if (m_bCheckButton) {
            // 2 stands for indeterminate and is used only for three-state buttons; it takes
            // precedence over checked (1) and unchecked (0).
            const int state = (m_b3State && m_bIndeterminate) ? 2 : (m_bChecked ? 1 : 0);
            vm->OnDrawCheckBoxEx(pDC, box, state, highlighted, pressed, enabled);
        } else {
            // A radio button shows its mark while it is held down, before m_bChecked changes.
            vm->OnDrawRadioButtonEx(pDC, box, m_bChecked || pressed, highlighted, pressed, enabled);
        }
        // The text area is what remains beside the box. With the box on the left, one pixel is
        // kept free between the two.
        if (m_bIsLeftText) {
            content.right = box.left;
            content.left++;
        } else {
            content.left = box.right + 1;
        }
    } else if (vm->OnDrawPushButton(pDC, rect, this, m_clrText)) {
        // The visual manager has drawn both face and border here. The inset of 2 matches what
        // OnDrawBorder takes off, so the text area has the same size on either path.
        content.DeflateRect(2, 2);
    } else {
        // The visual manager declined to draw the button, so the classic painting takes over.
        OnFillBackground(pDC, content);
        OnDrawBorder(pDC, content, uiState);
    }

    OnDrawText(pDC, content, uiState);
    if ((uiState & ODS_FOCUS) && m_bDrawFocus)
        OnDrawFocusRect(pDC, content);
}

// A transparent button shows its parent, a face colour of -1 means the shared face brush, and
// other values are filled as a solid colour.
void CDARAButton::OnFillBackground(CDC* pDC, const CRect& rectClient)
{
    if (m_bTransparent) {
        OnDrawParentBackground(pDC, rectClient);
    } else if (m_clrFace == (COLORREF)-1) {
        pDC->FillRect(&rectClient, &DARAGlobals().m_brFace);
    } else {
        pDC->FillSolidRect(&rectClient, m_clrFace);
    }
    // The checked highlight is left out while the button is held down, so that the pressed look is
    // not mixed with it.
    if (m_bChecked && m_bHighlightChecked && !(m_bPushed && m_bHighlighted))
        CDARADCPainter(*pDC).HighlightArea(rectClient, -1, (COLORREF)-1, 0, (COLORREF)-1);
}

// Works on the caller's rectangle: each path takes 2 pixels off every side, whether or not an edge
// is drawn, so the content does not change size between states. A pressed or checked button may
// also have its content shifted.
void CDARAButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState)
{
    if (m_nFlatStyle == ButtonStyleNoBorders) {
        rectClient.DeflateRect(2, 2);
        return;
    }
    CDARAGlobals& g = DARAGlobals();
    // True only when the system theme is in use and the visual manager really drew the border;
    // otherwise the edges below are drawn by hand.
    const BOOL themed =
        UsesSystemTheme() && CDARAVisualManager::GetInstance()->OnDrawPushButtonBorderXP(pDC, rectClient, this, uiState);
    // A checked button keeps the sunken border even when it is not being pushed.
    const BOOL pressedLook = (m_bPushed && m_bHighlighted) || (uiState & ODS_SELECTED) || m_bChecked;
    if (pressedLook) {
        if (themed) {
            rectClient.DeflateRect(2, 2);
        } else {
            pDC->Draw3dRect(&rectClient, g.m_clrDarkShadow, g.m_clrHighlight);
            rectClient.DeflateRect(1, 1);
            // A flat button gets only the outer sunken line; the other styles add the inner one.
            // The inset below is applied either way.
            if (m_nFlatStyle != ButtonStyleFlat) {
                pDC->Draw3dRect(&rectClient, g.m_clrShadow, g.m_clrLight);
            }
            rectClient.DeflateRect(1, 1);
        }
        // The shift moves the content without resizing it, which gives the pushed-in effect. It
        // depends on the theme setting, not on whether the themed border was drawn.
        if (!UsesSystemTheme())
            rectClient.OffsetRect(m_sizePushOffset);
        return;
    }
    // A flat button has no edge until it is highlighted; until then it takes the plain inset at
    // the end.
    if (!themed && (m_nFlatStyle != ButtonStyleFlat || m_bHighlighted)) {
        pDC->Draw3dRect(&rectClient, g.m_clrHighlight, g.m_clrDarkShadow);
        rectClient.DeflateRect(1, 1);
        // The inner raised line is for 3D buttons, and for semi-flat ones only while highlighted.
        // A semi-flat button at rest has just the outer line.
        if (m_nFlatStyle == ButtonStyle3D || (m_nFlatStyle == ButtonStyleSemiFlat && m_bHighlighted))
            pDC->Draw3dRect(&rectClient, g.m_clrLight, g.m_clrShadow);
        rectClient.DeflateRect(1, 1);
        return;
    }
    rectClient.DeflateRect(2, 2);
}

// Selects the button's font, or the stock GUI font when m_hFont is null or no longer a font
// object. Returns the font that was selected before, which the caller must select back when done.
CFont* CDARAButton::SelectFont(CDC* pDC)
{
    HFONT font = m_hFont && ::GetObjectType(m_hFont) == OBJ_FONT ? m_hFont
                                                                 : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    return pDC->SelectObject(CFont::FromHandle(font));
}

// Splits the rectangle into an image area and a text area, settles colour and DrawText flags, then
// draws the text and after it the image. OnDraw must have set m_clrText for this paint first.
void CDARAButton::OnDrawText(CDC* pDC, const CRect& rect, UINT uiState)
{
    CString text;
    GetWindowText(text);
    CRect textRect = rect;
    CRect imageRect(0, 0, 0, 0);
    const int margin = GetImageHorzMargin();
    const int vmargin = GetVertMargin();
    // An image width of 0 means that there is no image, and the text keeps the whole rectangle.
    if (m_sizeImage.cx != 0) {
        if (text.IsEmpty()) {
            imageRect = rect;
        } else if (m_bTopImage) {
            imageRect = rect;
            // The image strip at the top is the image height plus one vertical margin. The text
            // gets the rest, less a margin at the bottom.
            imageRect.bottom = imageRect.top + m_sizeImage.cy + vmargin;
            textRect.top = imageRect.bottom;
            textRect.bottom -= vmargin;
        } else if (m_bRightImage) {
            // With a rectangle from 0 to 100, an image 16 wide and a margin of 10, the text ends
            // at 100 - 21 = 79 and the image takes 79 to 95.
            textRect.right -= m_sizeImage.cx + margin / 2;
            imageRect = rect;
            imageRect.left = textRect.right;
            imageRect.right -= margin / 2;
        } else {
            imageRect = rect;
            // The mirror case with the same numbers: the image takes 5 to 21 and the text starts
            // at 26.
            imageRect.left += margin / 2;
            imageRect.right = imageRect.left + m_sizeImage.cx;
            textRect.left = imageRect.right + margin / 2;
        }
        // Centre the image in its area; only the vertical offset stays in it.
        const int dx = (imageRect.Width() - m_sizeImage.cx) / 2;
        // An image taller than its area starts at the top edge instead of above it. The horizontal
        // offset has no such limit: 16 pixels in a width of 10 give -3, so the image sticks out
        // evenly on both sides.
        const int dy = std::max<int>(0, (imageRect.Height() - m_sizeImage.cy) / 2);
        imageRect = CRect(CPoint(imageRect.left + dx, imageRect.top + dy), m_sizeImage);
    }

    CFont* oldFont = SelectFont(pDC);
    pDC->SetBkMode(TRANSPARENT);
    CDARAGlobals& g = DARAGlobals();
    COLORREF color = IsMarkButton() ? g.m_clrBarText : g.m_clrButtonText;
    // Later choices override earlier ones: the default for the kind of button, then the regular
    // colour, then the hover colour, and further down the visual manager's colour or the disabled
    // grey.
    if (m_clrRegular != (COLORREF)-1)
        color = m_clrRegular;
    if (m_bHighlighted && m_clrHover != (COLORREF)-1)
        color = m_clrHover;

    const DWORD style = GetStyle();
    const BOOL multiLine = (style & BS_MULTILINE) != 0;
    UINT flags = DT_END_ELLIPSIS;
    bool align = true;
    bool singleLine = false;
    if (IsMarkButton()) {
        if (!multiLine) {
            // A single-line mark button ignores m_nAlignStyle, so its text stays next to the box.
            // OnDrawFocusRect counts on that when it frames the text from the left edge.
            flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
            singleLine = true;
            align = false;
        } else {
            flags = DT_WORDBREAK | DT_END_ELLIPSIS;
        }
    } else if (multiLine) {
        flags = DT_WORDBREAK | DT_END_ELLIPSIS;
        textRect.DeflateRect(vmargin / 2, vmargin / 2);
        CRect measured = textRect;
        // DT_VCENTER works only with DT_SINGLELINE, so wrapped text is measured first and centred
        // by hand. An area 40 high with text 26 high gives an offset of 7; text 52 high gives -6
        // and starts above the area.
        pDC->DrawText(text, &measured, DT_CALCRECT | DT_WORDBREAK);
        const int offset = (textRect.Height() - measured.Height()) / 2;
        textRect.top += offset;
        textRect.bottom = textRect.top + measured.Height();
    } else if (text.Find(L'\n') < 0) {
        flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        singleLine = true;
    } else {
        // Text with its own line breaks but without BS_MULTILINE is neither wrapped nor centred
        // vertically; it starts half a margin below the top.
        textRect.top += vmargin / 2;
        textRect.bottom -= vmargin / 2;
    }
    if (align) {
        if (m_nAlignStyle == AlignLeft) {
            textRect.left += margin / 2;
        } else if (m_nAlignStyle == AlignRight) {
            flags |= DT_RIGHT;
            textRect.right -= margin / 2;
        } else {
            flags |= DT_CENTER;
        }
    }
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        flags |= DT_RTLREADING;

    // Without m_bGrayDisabled a disabled button keeps its normal text colour, and its image is not
    // greyed either.
    const BOOL disabled = (uiState & ODS_DISABLED) && m_bGrayDisabled;
    if (disabled) {
        // The highlight copy goes one pixel down and to the right and must be drawn first, so that
        // the grey text lies on top of it.
        if (!m_bOnGlass && CDARAVisualManager::GetInstance()->IsEmbossDisabledText()) {
            CRect shadow = textRect;
            shadow.OffsetRect(1, 1);
            pDC->SetTextColor(g.m_clrHighlight);
            pDC->DrawText(text, &shadow, flags);
        }
        color = g.m_clrGrayText;
    } else if (m_clrText != (COLORREF)-1) {
        color = m_clrText;
    }
    pDC->SetTextColor(color);

    // Done once per request, with the button's font still selected so that the width is right.
    // Only a single line that does not fit gets the full text as tooltip: 120 pixels of text in 90
    // do, while otherwise the tooltip is removed.
    if (m_bCheckTooltip) {
        const CSize extent = pDC->GetTextExtent(text);
        SetTooltip(singleLine && extent.cx > textRect.Width() ? static_cast<LPCTSTR>(text) : nullptr);
        m_bCheckTooltip = FALSE;
    }
    if (!text.IsEmpty())
        DoDrawText(pDC, text, textRect, flags, uiState);

    // A standard glyph takes precedence over the image strips. Without a disabled glyph of its own
    // the normal one is used.
    if (m_nStdImageId >= 0) {
        const int glyph = (disabled && m_nStdImageDisabledId >= 0) ? m_nStdImageDisabledId : m_nStdImageId;
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, imageRect, m_nStdImageState, CSize(0, 0));
    } else if (m_sizeImage.cx != 0) {
        // A dedicated disabled strip when there is one, else the hot strip
        // while highlighted, else the normal one; for each set.
        auto pick = [&](CDARAImageStrip& plain, CDARAImageStrip& hot, CDARAImageStrip& grey, BOOL& dedicated) {
            // Tells the drawing code below whether the chosen strip already looks disabled.
            dedicated = FALSE;
            if (disabled && grey.GetCount() > 0) {
                dedicated = TRUE;
                return &grey;
            }
            return (m_bHighlighted && hot.GetCount() > 0) ? &hot : &plain;
        };
        BOOL checkedDedicated = FALSE, normalDedicated = FALSE;
        CDARAImageStrip* checked = pick(m_ImageChecked, m_ImageCheckedHot, m_ImageCheckedDisabled, checkedDedicated);
        CDARAImageStrip* normal = pick(m_Image, m_ImageHot, m_ImageDisabled, normalDedicated);
        // A checked button without checked images falls back to the normal set. The dedicated flag
        // must come from the same set as the strip.
        const BOOL useChecked = m_bChecked && checked->GetCount() > 0;
        CDARAImageStrip* strip = useChecked ? checked : normal;
        const BOOL dedicatedDisabled = useChecked ? checkedDedicated : normalDedicated;
        if (strip->GetCount() > 0) {
            CDARAImageDrawInfo info;
            if (strip->PrepareDrawing(info, CSize(0, 0), FALSE)) {
                // Image 0 of the strip is drawn. It is drawn as disabled only when no strip made
                // for that state was found, since greying such a strip again would spoil it.
                strip->DrawImage(pDC, imageRect.left, imageRect.top, 0, FALSE, disabled && !dedicatedDisabled, FALSE,
                                 FALSE, FALSE);
                strip->EndDrawing(info);
            }
        }
    }
    pDC->SelectObject(oldFont);
}

// On glass the colour is passed as an argument, so the regular, hover and visual manager colours
// chosen in OnDrawText are not used there. Elsewhere the text takes the colour already set in the
// DC.
void CDARAButton::DoDrawText(CDC* pDC, const CString& strText, CRect& rect, UINT uiDTFlags, UINT uiState)
{
    if (m_bOnGlass) {
        CDARAGlobals& g = DARAGlobals();
        const BOOL disabled = (uiState & ODS_DISABLED) != 0;
        CDARAVisualManager::GetInstance()->DrawTextOnGlass(pDC, strText, rect, uiDTFlags, 6,
                                                           disabled ? g.m_clrGrayText : g.m_clrBarText);
        return;
    }
    pDC->DrawText(strText, &rect, uiDTFlags);
}

void CDARAButton::OnDrawFocusRect(CDC* pDC, const CRect& rectClient)
{
    if (m_bOnGlass)
        return;
    CRect rect = rectClient;
    const BOOL multiLine = (GetStyle() & BS_MULTILINE) != 0;
    // Push buttons and multi-line mark buttons get the focus rectangle around their whole content
    // area.
    if (!IsMarkButton() || multiLine) {
        rect.DeflateRect(1, 1);
        if (!UsesSystemTheme()) {
            rect.DeflateRect(1, 1);
            const COLORREF face = m_clrFace == (COLORREF)-1 ? DARAGlobals().m_clrFace : m_clrFace;
            // DrawFocusRect inverts what lies beneath it, so a line in the face colour is laid
            // down first to give the dots an even ground.
            pDC->Draw3dRect(&rect, face, face);
        }
        pDC->DrawFocusRect(&rect);
        return;
    }
    // A single-line mark button: round the text only.
    CString text;
    GetWindowText(text);
    // GetTextExtent counts an ampersand as a character, while DrawText turns it into an underline.
    // It is removed so that the frame is not too wide.
    text.Remove(L'&');
    CFont* oldFont = SelectFont(pDC);
    const CSize extent = pDC->GetTextExtent(text);
    pDC->SelectObject(oldFont);
    // Centred vertically like the text itself: in a height of 20, text 14 high starts 3 pixels
    // down. The frame is then widened by 1 on each side.
    CRect focus(rect.left, rect.top + (rect.Height() - extent.cy) / 2, rect.left + extent.cx, 0);
    focus.bottom = focus.top + extent.cy;
    focus.InflateRect(1, 1);
    pDC->DrawFocusRect(&focus);
}

// Computes the size that fits text, image and margins, and resizes the window to it unless
// bCalcOnly is set. The size is returned in both cases.
CSize CDARAButton::SizeToContent(BOOL bCalcOnly)
{
    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    CFont* oldFont = SelectFont(&dc);
    CSize textSize;
    if (text.Find(L'\n') >= 0) {
        CRect client;
        GetClientRect(&client);
        // GetTextExtent would measure the lines as one. DT_CALCRECT draws nothing and changes the
        // rectangle to the size of the text.
        dc.DrawText(text, &client, DT_CALCRECT);
        textSize = client.Size();
    } else {
        textSize = dc.GetTextExtent(text);
    }
    dc.SelectObject(oldFont);

    const int margin = GetImageHorzMargin();
    const int vmargin = GetVertMargin();
    CSize size;
    if (m_bTopImage) {
        // With margins of 10 and 5, an image of 16 x 16 and text of 40 x 13, the image on top
        // gives 60 x 44 and the image beside the text gives 76 x 26. Without text the extra margin
        // between the two is dropped.
        size.cx = std::max<int>(textSize.cx, m_sizeImage.cx) + margin + (text.IsEmpty() ? 0 : margin);
        size.cy = m_sizeImage.cy + 2 * vmargin + textSize.cy + (textSize.cy > 0 ? vmargin : 0);
    } else {
        size.cx = margin + m_sizeImage.cx + textSize.cx + (text.IsEmpty() ? 0 : margin);
        size.cy = std::max<int>(m_sizeImage.cy, textSize.cy) + 2 * vmargin;
    }
    if (!bCalcOnly)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    return size;
}

// Removes glyph and images alike. The glyph ids must go back to -1, because OnDrawText tests them
// before it looks at the strips.
void CDARAButton::CleanUp()
{
    m_nStdImageId = -1;
    m_nStdImageDisabledId = -1;
    m_sizeImage = CSize(0, 0);
    ClearImages(FALSE);
    ClearImages(TRUE);
}

// Empties one of the two sets and leaves m_sizeImage alone; the callers reset that themselves
// where needed.
void CDARAButton::ClearImages(BOOL bChecked)
{
    if (bChecked) {
        m_ImageChecked.Clear();
        m_ImageCheckedHot.Clear();
        m_ImageCheckedDisabled.Clear();
    } else {
        m_Image.Clear();
        m_ImageHot.Clear();
        m_ImageDisabled.Clear();
    }
}

void CDARAButton::SetStandardGlyph(int nGlyph, int nColorState, int nDisabledGlyph)
{
    // Must come first, since it resets the very ids and the size that are set below.
    CleanUp();
    m_sizeImage = CDARAMenuGlyphs::GetGlyphSize();
    m_nStdImageId = nGlyph;
    m_nStdImageState = nColorState;
    m_nStdImageDisabledId = nDisabledGlyph;
}

// Adds one bitmap to a strip after choosing its transparent colour. The bitmap still belongs to
// the caller, and a handle that GetObject rejects is skipped silently.
void CDARAButton::AddBitmap(CDARAImageStrip& strip, HBITMAP hbmp, BOOL bMap3dColors)
{
    BITMAP info = {};
    if (!::GetObjectW(hbmp, sizeof(info), &info))
        return;
    const int bits = info.bmBitsPixel;
    COLORREF transparent = DARAGlobals().m_clrFace;
    // A 32-bit bitmap relies on its alpha channel, so no colour is transparent. A 24-bit one uses
    // the light grey, and an 8-bit one without bMap3dColors uses the face colour.
    if (bits == 32 && CDARAImageStrip::IsAlphaBlendSupported()) {
        transparent = (COLORREF)-1;
    } else if (bMap3dColors || (bits > 8 && bits < 32)) {
        transparent = RGB(192, 192, 192);
    }
    if (strip.GetTransparentColor() != transparent) {
        strip.SetTransparentColor(transparent);
        strip.RefreshFromBitmap();
    }
    // The first bitmap fixes the image size of the strip. The height can be negative, hence abs.
    if (strip.GetCount() == 0)
        strip.SetImageSize(CSize(info.bmWidth, std::abs(info.bmHeight)));
    if (bits == 32 && transparent == (COLORREF)-1) {
        // Premultiplying rewrites the pixels, so it is done on a copy and the caller's bitmap
        // stays as it was.
        HBITMAP copy = CDARAImageStrip::CopyBitmap(hbmp);
        CDARAImageStrip::PreMultiplyAlpha(copy, TRUE);
        strip.AddImage(copy, TRUE);
        ::DeleteObject(copy);
    } else {
        strip.AddImage(hbmp, TRUE);
    }
    // Only the first bitmap sets the layout size. Hot, disabled and checked images added later do
    // not change it.
    if (m_sizeImage.cx == 0)
        m_sizeImage = CSize(info.bmWidth, std::abs(info.bmHeight));
}

void CDARAButton::SetImage(HBITMAP hbmp, BOOL bAutoDestroy, HBITMAP hbmpHot, BOOL bMap3dColors, BOOL bChecked,
                           HBITMAP hbmpDisabled)
{
    ClearImages(bChecked);
    // Checked images share the size of the normal ones, so replacing them must not reset it.
    if (!bChecked)
        m_sizeImage = CSize(0, 0);
    CDARAImageStrip* strips[3] = {bChecked ? &m_ImageChecked : &m_Image, bChecked ? &m_ImageCheckedHot : &m_ImageHot,
                                  bChecked ? &m_ImageCheckedDisabled : &m_ImageDisabled};
    HBITMAP images[3] = {hbmp, hbmpHot, hbmpDisabled};
    // In order, up to the first one missing.
    for (int i = 0; i < 3 && images[i]; ++i)
        AddBitmap(*strips[i], images[i], bMap3dColors);
    // All handles passed in are destroyed, including those that the loop above did not reach
    // because an earlier one was missing.
    if (bAutoDestroy)
        for (HBITMAP image : images)
            if (image)
                ::DeleteObject(image);
    // Images may be set before the window is created; there is nothing to repaint then.
    if (GetSafeHwnd())
        Invalidate();
}

// Works like the bitmap overload, except that a missing or unreadable icon is skipped and the ones
// after it are still added.
void CDARAButton::SetImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot, BOOL bChecked, HICON hIconDisabled,
                           BOOL bAlphaBlend)
{
    ClearImages(bChecked);
    if (!bChecked)
        m_sizeImage = CSize(0, 0);
    CDARAImageStrip* strips[3] = {bChecked ? &m_ImageChecked : &m_Image, bChecked ? &m_ImageCheckedHot : &m_ImageHot,
                                  bChecked ? &m_ImageCheckedDisabled : &m_ImageDisabled};
    HICON icons[3] = {hIcon, hIconHot, hIconDisabled};
    for (int i = 0; i < 3; ++i) {
        if (!icons[i])
            continue;
        ICONINFO info = {};
        if (!::GetIconInfo(icons[i], &info))
            continue;
        BITMAP bitmap = {};
        // A monochrome icon has no colour bitmap, so neither the strip size nor m_sizeImage is set
        // from it.
        if (info.hbmColor && ::GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap)) {
            strips[i]->SetImageSize(CSize(bitmap.bmWidth, bitmap.bmHeight));
            if (m_sizeImage.cx == 0)
                m_sizeImage = CSize(bitmap.bmWidth, bitmap.bmHeight);
        }
        // GetIconInfo creates both bitmaps for the caller, who must delete them or leak GDI
        // objects with each icon.
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (!bAlphaBlend)
            strips[i]->SetTransparentColor(DARAGlobals().m_clrFace);
        strips[i]->AddIcon(icons[i], bAlphaBlend);
    }
    if (bAutoDestroy)
        for (HICON icon : icons)
            if (icon)
                ::DestroyIcon(icon);
    if (GetSafeHwnd())
        Invalidate();
}

// Loads up to three resources and passes them to the bitmap overload. The handles are created
// here, so that overload is told to destroy them.
void CDARAButton::SetImage(UINT uiBmpResId, UINT uiBmpHotResId, BOOL bChecked, UINT uiBmpDsblResID)
{
    auto load = [](UINT id) -> HBITMAP {
        if (id == 0)
            return nullptr;
        CDARAPngBitmap png;
        // A resource is tried as PNG first and then as a plain bitmap. Detach gives up the handle,
        // so the bitmap outlives the local object.
        if (png.LoadFromResource(id))
            return static_cast<HBITMAP>(png.Detach());
        return static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                                 LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    };
    SetImage(load(uiBmpResId), TRUE, load(uiBmpHotResId), FALSE, bChecked, load(uiBmpDsblResID));
}

// The sender keeps its image: bAutoDestroy is FALSE for both kinds. Only the normal set is
// replaced, and other image types are ignored.
LRESULT CDARAButton::OnSetImage(WPARAM wParam, LPARAM lParam)
{
    if (wParam == IMAGE_BITMAP)
        SetImage(reinterpret_cast<HBITMAP>(lParam), FALSE, nullptr, TRUE);
    else if (wParam == IMAGE_ICON)
        SetImage(reinterpret_cast<HICON>(lParam), FALSE);
    return 0;
}

// Answers from the normal strip even when the button is checked, hot or disabled.
LRESULT CDARAButton::OnGetImage(WPARAM wParam, LPARAM)
{
    if (wParam == IMAGE_BITMAP)
        return reinterpret_cast<LRESULT>(m_Image.GetImageWell());
    if (wParam == IMAGE_ICON)
        return reinterpret_cast<LRESULT>(m_Image.ExtractIcon(0));
    return 0;
}
