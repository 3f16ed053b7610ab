// How big a toolbar button is and how it paints itself: the geometry and
// state are the button's, every colour, fill and border the look's.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <algorithm>

namespace {

// Measures a toolbar button and paints it, both in a bar and as a row of the command list.
// CalculateSize has to run before OnDraw: it leaves the measured caption in m_sizeText, which
// OnDraw uses to centre a caption below the image. OnDraw works in layers, interior, image,
// caption and border, and passes states to the visual manager as 0 for plain, 1 for checked or
// pressed and 2 for highlighted. Captions keep their "&" marks in m_strText; small helpers strip
// or locate them for measuring and underlining. DrawInCommandList is a separate path that draws
// from the image strips shared by the toolbars.
constexpr int kSeparatorDefault = 8;

// The constant is a mask of several style bits, so one set bit is enough for TRUE.
BOOL CheckedOrPressed(UINT style)
{
    return (style & DARA_TBBS_CHECKED_OR_PRESSED) != 0;
}

// Asked of the current look on each call, so a change of look takes effect without a stored copy.
// The zero start is the result if the look leaves the value alone.
CSize ExtraSize()
{
    CSize extra(0, 0);
    CDARAVisualManager::GetInstance()->GetButtonExtraSize(&extra);
    return extra;
}

// The index of the caption's mnemonic mark (a single "&" before a
// character; "&&" pairs are literal ampersands), or -1.
int MnemonicIndex(const CString& text)
{
    // Stops one character early so that text[i + 1] exists; a trailing "&" is therefore no mark.
    // In "A&&B&C" the pair at 1 and 2 is stepped over and the result is 4.
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return i;
        ++i;
    }
    return -1;
}

}  // namespace

// Parks the "&&" pairs as two control characters so that removing the single marks can't touch
// them, then turns each pair into one "&". "A&&B&C" comes out as "A&BC".
CString CDARAToolbarButton::DisplayText(const CString& text)
{
    CString shown = text;
    shown.Replace(L"&&", L"\x01\x01");
    shown.Remove(L'&');
    shown.Replace(L"\x01\x01", L"&");
    return shown;
}

void CDARAToolbarButton::FillInterior(CDC* pDC, const CRect& rect, BOOL bHighlight, BOOL bMenuVariant)
{
    if (m_bNoFill)
        return;
    int state = 0;
    // While the bars are being customized, an unlocked button is filled as plain, whatever its
    // highlight or style, unless an Alt drag is going on. Otherwise the highlight wins over
    // checked or pressed.
    if (!(CDARAToolBar::s_bCustomizing && !CDARAToolBar::s_bAltDragging && !m_bLocked))
        state = bHighlight ? 2 : CheckedOrPressed(m_nStyle) ? 1 : 0;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    if (bMenuVariant)
        look->OnFillMenuButtonInterior(pDC, this, rect, state);
    else
        look->OnFillButtonInterior(pDC, this, rect, state);
}

// Works along the bar's direction: cx grows in a horizontal bar and cy in a vertical one, while
// the other side keeps the default unless a caption goes below the image. An invisible button
// takes no room.
CSize CDARAToolbarButton::CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (!m_bVisible)
        return CSize(0, 0);
    CSize size = sizeDefault;
    if (IsSeparator()) {
        // A separator has no picture, so m_iImage holds its width instead: 12 gives 12 pixels,
        // while 0 or a negative value falls back to 8. A vertical bar ignores it.
        if (bHorz)
            size.cx = m_iImage > 0 ? m_iImage : kSeparatorDefault;
        else
            size.cy = kSeparatorDefault;
        return size;
    }
    // Without an image the default length is dropped, and what remains is the look's extra size or
    // nothing; the caption's length is added further down.
    if (!HasImage()) {
        const CSize extra = m_bExtraSize ? ExtraSize() : CSize(0, 0);
        if (bHorz)
            size.cx = extra.cx;
        else
            size.cy = extra.cy;
    }
    // Cleared before the return for an empty caption, so that no size from an earlier caption
    // stays behind for drawing.
    m_sizeText = CSize(0, 0);
    if (m_strText.IsEmpty())
        return size;
    if (m_bTextBelow && bHorz) {
        // The caption may wrap within three default widths. With a default of 24 x 22 and a
        // measured 40 x 13, m_sizeText becomes 46 x 13 and the button max(46, 24) + 12 = 58 wide
        // and 22 + 13 + 1 = 36 high.
        CRect measure(0, 0, sizeDefault.cx * 3, sizeDefault.cy);
        pDC->DrawText(m_strText, &measure, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        m_sizeText = CSize(measure.Width() + 6, measure.Height());
        size.cx = (std::max)(m_sizeText.cx, size.cx) + 12;
        size.cy += m_sizeText.cy + 1;
    } else if (m_bText) {
        // Measured without the marks, since they take no room on screen. A 40 pixel caption adds
        // 40 + 9 + 6 = 55 beside an image and 49 without one; in a vertical bar the same length
        // goes to the height.
        const CString shown = GetDisplayText();
        CSize extent(0, 0);
        ::GetTextExtentPoint32W(pDC->GetSafeHdc(), shown, shown.GetLength(), &extent);
        const int grow = extent.cx + 9 + (HasImage() ? 6 : 0);
        (bHorz ? size.cx : size.cy) += grow;
    }
    return size;
}

void CDARAToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    m_bHorz = bHorz;
    // The interior comes first because it would cover the image and the caption.
    FillInterior(pDC, rect, bHighlight, FALSE);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    CDARAGlobals& globals = DARAGlobals();
    const CSize image = pImages ? pImages->GetImageSize() : CSize(0, 0);
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    // User buttons are not looked up among the user tools, so an id they share with a tool doesn't
    // bring in that tool's icon.
    CDARAUserTool* tool = tools && !m_bUserButton ? tools->FindTool(m_nID) : nullptr;
    const BOOL pressed = CheckedOrPressed(m_nStyle);
    const BOOL disabled = (m_nStyle & DARA_TBBS_DISABLED) != 0;

    // Image and caption are placed in this inner rectangle, while interior and border use the full
    // one.
    CRect inner = rect;
    if (m_bExtraSize) {
        const CSize extra = ExtraSize();
        inner.DeflateRect(extra.cx / 2, extra.cy / 2);
    }
    const CString shown = GetDisplayText();
    CSize extent(0, 0);
    ::GetTextExtentPoint32W(pDC->GetSafeHdc(), shown, shown.GetLength(), &extent);
    const BOOL textBelow = m_bTextBelow && bHorz;
    const BOOL sideText = m_bText && !m_strText.IsEmpty() && !textBelow;
    const int textLength = sideText ? extent.cx + (HasImage() ? 0 : 3) : 0;

    // The part of the button left for the image once the caption has its share. For a button of 80
    // x 22 with a 40 pixel caption at the side it is 40 x 22, so a 16 x 16 image is centred at
    // offset (12, 3).
    CSize area;
    if (textBelow)
        area = CSize(inner.Width(), image.cy + 6);
    else if (bHorz)
        area = CSize(inner.Width() - textLength, inner.Height());
    else
        area = CSize(inner.Width(), inner.Height() - textLength);
    CPoint imageOffset((area.cx - image.cx) / 2, (area.cy - image.cy) / 2);
    CPoint textOffset(3, 3);
    if (sideText) {
        TEXTMETRICW tm{};
        pDC->GetTextMetrics(&tm);
        // The image moves 3 pixels towards the start, away from the caption. In a horizontal bar
        // the caption is centred by the font's height: 22 pixels and a 13 pixel font give (22 - 13
        // - 1) / 2 = 4.
        if (bHorz) {
            imageOffset.x -= 3;
            textOffset.y = (area.cy - tm.tmHeight - 1) / 2;
        } else {
            imageOffset.y -= 3;
            textOffset.x = (area.cx - tm.tmHeight + 1) / 2;
        }
    }
    const BOOL highContrast = globals.m_bIsBlackHighContrast || globals.m_bIsWhiteHighContrast;
    // The raised image is for a highlighted button that is neither checked, pressed nor disabled
    // and has no popup open. It is left out in high contrast and while customizing.
    const BOOL shadow = bHighlight && !bCustomizeMode && !IsPopupOpen() && look->m_bShadowHotImages &&
                        !highContrast && !(m_nStyle & (DARA_TBBS_CHECKED_OR_PRESSED | DARA_TBBS_DISABLED));
    // Looks that raise hot images don't shift pressed ones, so the two effects never meet on one
    // button.
    if (pressed && !bCustomizeMode && !look->m_bShadowHotImages && look->OffsetsPressedImage()) {
        imageOffset += CPoint(1, 1);
        textOffset.y += 1;
        textOffset.x += bHorz ? 1 : -1;
    }
    const BOOL faded = !bHighlight && look->m_bFadeInactiveImages;

    // Images of disabled, unpressed buttons come in a second pass, greyed.
    const BOOL firstPass = (m_nStyle & DARA_TBBS_PRESSED) || !disabled || bCustomizeMode;
    if (HasImage() && pImages) {
        const CPoint at(inner.left + imageOffset.x, inner.top + imageOffset.y);
        if (tool) {
            tool->DrawIcon(pDC, CRect(at, image));  // the program's own icon
        } else if (firstPass) {
            // The copy drawn last covers the one before it, so the shadow, one pixel down and
            // right, has to come before the image, one pixel up and left.
            if (shadow) {
                pImages->DrawImage(pDC, at.x + 1, at.y + 1, GetImage(), FALSE, FALSE, FALSE, TRUE, faded);
                pImages->DrawImage(pDC, at.x - 1, at.y - 1, GetImage(), FALSE, FALSE, FALSE, FALSE, faded);
            } else {
                pImages->DrawImage(pDC, at.x, at.y, GetImage(), FALSE, FALSE, FALSE, FALSE, faded);
            }
        } else {
            // Reached by disabled buttons that aren't pressed, outside customizing. The caller's
            // bGrayDisabledButtons decides whether the image is greyed or drawn as it is.
            pImages->DrawImage(pDC, at.x, at.y, GetImage(), FALSE, bGrayDisabledButtons, FALSE, FALSE, faded);
        }
    }

    if (textBelow || sideText) {
        const int state = bHighlight ? 2 : pressed ? 1 : 0;
        const COLORREF color = look->GetToolbarButtonTextColor(this, state);
        pDC->SetTextColor(color);
        CRect text = inner;
        UINT flags;
        if (textBelow) {
            flags = DT_CENTER | DT_WORDBREAK;
            // Starts the caption 3 pixels below the image, on top of the 3 pixel offset it already
            // has. Its left and right edges come from m_sizeText: in an inner width of 58 with a
            // caption of 46 they are 6 + 3 = 9 and 52.
            textOffset.y += image.cy + 3;
            text.left = (inner.left + inner.right - m_sizeText.cx) / 2 + textOffset.x;
            text.right = (inner.left + inner.right + m_sizeText.cx) / 2;
        } else {
            flags = DT_SINGLELINE;
            if (HasImage()) {
                // Steps over the image along the bar, with 6 more pixels for large icons. With a
                // 16 pixel image at offset 9 the plain sum gives 3 + 16 + 3 = 22, so the later
                // maximum moves the caption to 9 + 16 + 2 = 27.
                const int grow = (bHorz ? image.cx : image.cy) + (CDARAToolBar::s_bLargeIcons ? 6 : 0);
                (bHorz ? textOffset.x : textOffset.y) += grow;
                text.left = inner.left + textOffset.x + 3;
                // The image is centred in what the caption leaves: the caption
                // starts after it, never over it.
                if (bHorz)
                    text.left = (std::max)(text.left, inner.left + imageOffset.x + image.cx + 2);
            } else {
                text.left = inner.left + 4;
            }
        }
        if (bHorz) {
            text.top += textOffset.y;
            if (textBelow && m_bExtraSize)
                text.OffsetRect(0, ExtraSize().cy / 2);
            const BOOL plain = !globals.m_bShowKeyboardCues && !CDARAToolBar::s_bCustomizing;
            DrawButtonText(pDC, plain ? shown : m_strText, text, flags, color, state);
        } else {
            // The bar chose a rotated font: the caption runs downwards.
            const int c = (inner.left + inner.right) / 2, h = extent.cy;
            // Left lies to the right of right on purpose: the rotated glyphs extend leftwards from
            // that edge, and DT_NOCLIP keeps the inverted rectangle from clipping them. With c =
            // 11 and h = 13 the edges are 18 and 5.
            CRect rotated(c - h / 2 + h, inner.top + textOffset.y, c - h / 2, inner.bottom);
            // Room left over along the bar is split in half to centre the caption; when the
            // caption is too long, it starts at the top offset.
            const int spare = inner.bottom - rotated.top - extent.cx;
            rotated.top += (std::max)(0, spare / 2);
            // DrawText would take a literal "&" as a mark, so it is doubled again here.
            CString doubled = shown;
            doubled.Replace(L"&", L"&&");
            pDC->DrawText(doubled, &rotated, DT_NOCLIP | DT_SINGLELINE);
            // The doubled text holds no mark, so DrawText underlines nothing and the line is drawn
            // by hand.
            const int mnemonic = MnemonicIndex(m_strText);
            if (mnemonic >= 0 && globals.m_bShowKeyboardCues && !CDARAToolBar::s_bCustomizing) {
                // The underline runs from the end of the text before the mnemonic to the end of
                // the mnemonic. For "Sa&ve" these are the widths of "Sa" and "Sav"; the 2 takes in
                // the mark and its character.
                const CString before = DisplayText(m_strText.Left(mnemonic));
                const CString through = DisplayText(m_strText.Left(mnemonic + 2));
                CRect a(0, 0, 0, 0), b(0, 0, 0, 0);
                pDC->DrawText(before, &a, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
                pDC->DrawText(through, &b, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
                const int x = (rect.left + rect.right) / 2 - h / 2;
                CPen pen(PS_SOLID, 1, color);
                // The old pen goes back before the local pen is destroyed, as a pen must not be
                // deleted while a DC holds it.
                CPen* old = pDC->SelectObject(&pen);
                pDC->MoveTo(x, rotated.top + a.Width());
                pDC->LineTo(x, rotated.top + b.Width());
                pDC->SelectObject(old);
            }
        }
    }

    // Comes last so that the image and caption can't cover it. A checked or pressed border wins
    // over the hot one, and disabled or indeterminate buttons get no hot border.
    if (!bCustomizeMode && DrawsHotBorder() && bDrawBorder) {
        if (pressed)
            look->OnDrawButtonBorder(pDC, this, rect, 1);
        else if (bHighlight && !(m_nStyle & (DARA_TBBS_DISABLED | DARA_TBBS_INDETERMINATE)))
            look->OnDrawButtonBorder(pDC, this, rect, 2);
    }
}

void CDARAToolbarButton::DrawButtonText(CDC* pDC, const CString& text, CRect rect, UINT uiDTFlags, COLORREF clrText,
                                        int state)
{
    // Off glass clrText and state play no part: the text takes the colour selected in the DC, so a
    // caller has to set that first.
    if (!CDARADCPainter::m_bIsDrawOnGlass) {
        pDC->DrawText(text, &rect, uiDTFlags);
        return;
    }
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    COLORREF color = clrText;
    // White replaces the caller's colour on a maximized frame if the look asks for it. Buttons
    // with an edit field keep their own colour.
    if (!HasEditField() && m_pWndParent && m_pWndParent->GetSafeHwnd()) {
        CFrameWnd* frame = m_pWndParent->GetParentFrame();
        if (frame && frame->GetSafeHwnd() && frame->IsZoomed() && look->UsesWhiteGlassText(this, state))
            color = RGB(255, 255, 255);
    }
    look->DrawTextOnGlass(pDC, text, rect, uiDTFlags, 0, color);
}

void CDARAToolbarButton::DrawCommandListField(CDC* pDC, const CRect& field)
{
    CDARAGlobals& g = DARAGlobals();
    // Filled before the frame is drawn, since the fill covers the whole rectangle including its
    // edge.
    pDC->FillSolidRect(&field, g.m_clrWindow);
    pDC->Draw3dRect(&field, g.m_clrBarShadow, g.m_clrBarShadow);
}

int CDARAToolbarButton::DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    // Switched off while the row is drawn, because the look receives this button, and put back
    // before the return. A new early return in between would have to restore it too.
    const BOOL savedText = m_bText;
    m_bText = FALSE;
    CDARAImageStrip* strip = nullptr;
    // The menu strip is used when it holds as many images as the normal one, because the same
    // index is used in both. The user strip may be null, which hasImage checks.
    if (m_bUserButton)
        strip = CDARAToolBar::s_pUserImages;
    else if (CDARAToolBar::s_menuImages.GetCount() == CDARAToolBar::s_images.GetCount())
        strip = &CDARAToolBar::s_menuImages;
    else
        strip = &CDARAToolBar::s_images;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    CDARAGlobals& globals = DARAGlobals();
    const CSize menuImage = CDARAToolBar::GetMenuImageSize();
    const int column = menuImage.cx + 6;
    const BOOL hasImage = GetImage() >= 0 && strip != nullptr;

    CRect row = rect;
    // For a look that doesn't highlight the whole row, the image column is painted as a hot button
    // and the row background starts to its right.
    if (bSelected && !look->HighlightsWholeRow() && hasImage) {
        CRect imageColumn(rect.left, rect.top, rect.left + column, rect.bottom);
        look->OnFillButtonInterior(pDC, this, imageColumn, 2);
        look->OnDrawButtonBorder(pDC, this, imageColumn, 2);
        row.left = imageColumn.right;
    }
    const COLORREF textColor = look->OnDrawCommandListRow(pDC, row, bSelected);
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    CDARAUserTool* tool = tools && !m_bUserButton ? tools->FindTool(m_nID) : nullptr;
    if (hasImage && tool) {
        tool->DrawIcon(pDC, CRect(rect.left, rect.top, rect.left + column, rect.bottom));
    } else if (hasImage) {
        const BOOL highContrast = globals.m_bIsBlackHighContrast || globals.m_bIsWhiteHighContrast;
        const BOOL faded = !bSelected && look->m_bFadeInactiveImages;
        const int x = rect.left + 3, y = rect.top + 3;
        // The row draws the image itself: the list prepares no strip.
        const BOOL scaled = globals.m_bScaleImages && globals.m_dblScale != 1.0;
        CDARAImageDrawInfo info;
        // A zero size asks for no scaling. EndDrawing is paired with a successful PrepareDrawing;
        // if that fails, the row goes without its image.
        if (strip->PrepareDrawing(info, scaled ? menuImage : CSize(0, 0), faded)) {
            if (bSelected && look->m_bShadowHotImages && !highContrast) {
                strip->DrawImage(pDC, x + 1, y + 1, GetImage(), FALSE, FALSE, FALSE, TRUE, faded);
                strip->DrawImage(pDC, x - 1, y - 1, GetImage(), FALSE, FALSE, FALSE, FALSE, faded);
            } else {
                strip->DrawImage(pDC, x, y, GetImage(), FALSE, FALSE, FALSE, FALSE, faded);
            }
            strip->EndDrawing(info);
        }
    }
    int width = column;
    if (!m_strText.IsEmpty()) {
        CRect text(rect.left + menuImage.cx + 10, rect.top, rect.right, rect.bottom);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldColor = pDC->SetTextColor(textColor);
        pDC->DrawText(m_strText, &text, DT_SINGLELINE | DT_VCENTER);
        pDC->SetTextColor(oldColor);
        pDC->SetBkMode(oldMode);
        CSize extent(0, 0);
        ::GetTextExtentPoint32W(pDC->GetSafeHdc(), m_strText, m_strText.GetLength(), &extent);
        // Counts no more text than fits the row. With 16 pixel menu images the column is 22, so a
        // 50 pixel caption gives 72; derived buttons place their own field after this width.
        width += (std::min)(static_cast<int>(extent.cx), text.Width());
    }
    m_bText = savedText;
    return width;
}
