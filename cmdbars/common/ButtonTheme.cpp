/*
 * Draws push buttons in the default, Office XP and browse styles. DrawItem fixes the order:
 * background, text, image, then focus frame, each painted over the one before. Derived themes
 * replace single steps and inherit the placement code, which works from the button's gaps, image
 * size and style bits. RefreshMetrics copies system and toolkit colours into the standard part of
 * each colour member, and most drawing reads them back through GetEffective. Pressed, disabled and
 * focus states come from the draw request, while the hot state comes from the button.
 */
#include "cmdbars/common/ButtonTheme.h"

#include "cmdbars/common/Button.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"

// Makes the factory creatable from its runtime class, which is what CTKButton passes to its theme
// host by default.
IMPLEMENT_DYNCREATE(CTKButtonThemeFactory, CTKThemeManagerStyleFactory)

namespace {

COLORREF TableColor(UINT index)
{
    return CTKPColorTable::Get().GetColor(index);
}

DWORD Alignment(CTKButton* button)
{
    // The mask covers both horizontal alignment bits: BS_LEFT is 0x100, BS_RIGHT 0x200 and
    // BS_CENTER 0x300. A button with neither bit gives 0, which callers treat as centred or as
    // their default.
    return static_cast<DWORD>(button->GetStyle()) & 0x300;
}

// The window text with its mnemonic ampersands removed, measured in the
// theme font.
CSize MeasureText(CDC* dc, CFont* font, const CString& text)
{
    CSize size(0, 0);
    if (text.IsEmpty())
        return size;
    // Without a usable font the text is measured in whatever font the DC already holds, and
    // nothing has to be restored.
    HGDIOBJ old = font && font->GetSafeHandle() ? ::SelectObject(dc->GetSafeHdc(), font->GetSafeHandle()) : nullptr;
    ::GetTextExtentPoint32W(dc->GetSafeHdc(), text, text.GetLength(), &size);
    if (old)
        ::SelectObject(dc->GetSafeHdc(), old);
    return size;
}

}  // namespace

// ---------------------------------------------------------------- default theme

void CTKButtonTheme::RefreshMetrics()
{
    // Only the standard values are replaced here. The light colour starts equal to the face, so
    // the inner light edge of a raised button blends into it.
    m_clrFace.m_clrStandard = TableColor(COLOR_3DFACE);
    m_clrText.m_clrStandard = TableColor(COLOR_BTNTEXT);
    m_clrGrayText.m_clrStandard = TableColor(COLOR_GRAYTEXT);
    m_clrLight.m_clrStandard = TableColor(COLOR_3DFACE);
    m_clrShadow.m_clrStandard = TableColor(COLOR_3DSHADOW);
    m_clrHighlight.m_clrStandard = TableColor(COLOR_3DHILIGHT);
    m_clrDarkShadow.m_clrStandard = TableColor(COLOR_3DDKSHADOW);
}

CString CTKButtonTheme::StripSingleAmpersands(const CString& text)
{
    CString out;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const wchar_t ch = text[i];
        // A single ampersand is dropped and a doubled one is kept as it is: "&Save" gives "Save",
        // while "A && B" comes back unchanged. One at the very end has no letter to mark and is
        // kept, so "Save&" stays "Save&".
        if (ch == L'&' && i + 1 < length) {
            if (text[i + 1] == L'&') {
                out += L"&&";
                ++i;
            }
            continue;
        }
        out += ch;
    }
    return out;
}

BOOL CTKButtonTheme::NeedsHotTracking(CTKButton* button)
{
    // A themed button has a hot look of its own, so it is tracked even when neither flat style is
    // set.
    return UseVisualStyles(button) || (button && (button->GetXButtonStyle() & (TKBS_FLAT | TKBS_SEMIFLAT)));
}

BOOL CTKButtonTheme::UseVisualStyles(CTKButton* button)
{
    if (!button || !(button->GetXButtonStyle() & TKBS_VISUAL_STYLE))
        return FALSE;
    // The theme data is opened on first need and kept. While opening fails the handle stays null,
    // and each later call tries again.
    if (!m_themeButton.GetHandle())
        m_themeButton.OpenThemeData(button->GetSafeHwnd(), L"BUTTON");
    // Checked on each call as well as the handle, so the button falls back to its own drawing when
    // theming is switched off.
    return CTKPVisualStyles::IsThemingActive() && m_themeButton.GetHandle() != nullptr;
}

CFont* CTKButtonTheme::GetThemeFont(CTKButton* button)
{
    // The theme's own font comes before the one the button received through WM_SETFONT.
    if (m_pFont && m_pFont->GetSafeHandle())
        return m_pFont;
    if (!button || !button->GetSafeHwnd())
        return nullptr;
    return CFont::FromHandle(reinterpret_cast<HFONT>(button->SendMessage(WM_GETFONT)));
}

void CTKButtonTheme::SetThemeFont(CFont* font)
{
    // A null or empty font is ignored, so this cannot clear an earlier one. The CFont is not
    // copied and has to outlive its use here.
    if (font && font->GetSafeHandle())
        m_pFont = font;
}

void CTKButtonTheme::SetColors(COLORREF face, COLORREF light, COLORREF shadow, COLORREF text)
{
    SetFaceColor(face);
    SetTextColor(text);
    SetLightColor(light);
    SetShadowColor(shadow);
}

// Centres a box of the given size, and serves for text as well as images. In a client area 24
// high, a 16 high image gets y = 4; a 30 high one would get -3 and is moved to 0, so that its top
// stays visible.
void CTKButtonTheme::CalcImageOrigin(CPoint& point, int width, int height, CTKButton* button)
{
    CRect client;
    button->GetClientRect(&client);
    point.y = (client.Height() - height) / 2;
    point.x = (button->GetXButtonStyle() & TKBS_IMAGE_ABOVE_TEXT) ? (client.Width() - width) / 2 : button->m_nBorderGap;
    if (point.x < 0)
        point.x = 0;
    if (point.y < 0)
        point.y = 0;
}

// Example: a rectangle 100 wide, border gap 4, image gap 8, a 16 wide image on the left and text
// 40 wide. Left alignment gives x = 4 + 16 + 8 = 28, right gives 100 - 4 - 40 = 56, and centring
// in the space after the image gives 20 + (100 - 4 - 40 - 20) / 2 = 38.
void CTKButtonTheme::CalcTextPoint(CPoint& point, UINT, const CRect& rect, CSize textSize, CTKButton* button)
{
    if (button->m_bUseFixedPositions) {
        // With images switched off the fixed points no longer apply, and the text goes to the top
        // left corner.
        point = m_bDrawImages ? button->m_ptText : CPoint(0, 0);
        return;
    }
    const int gap = button->m_nBorderGap, imageGap = button->m_nImageGap;
    const CSize image = m_bDrawImages ? button->m_sizeImage : CSize(0, 0);
    const bool above = (button->GetXButtonStyle() & TKBS_IMAGE_ABOVE_TEXT) != 0;
    CalcImageOrigin(point, textSize.cx, textSize.cy, button);
    // Text moves down by half the image and half the gap, while CalcImagePoint moves the image up
    // to match. In a 60 high button with a 16 high image, 13 high text and a gap of 8, the text
    // lands at 23 + 12 = 35 and the image at 22 - 10 = 12. The image ends at 28, so rounding
    // leaves 7 pixels between them.
    if (above)
        point.y += imageGap / 2 + image.cy / 2;
    switch (Alignment(button)) {
    case BS_LEFT:
        point.x = above ? gap : gap + image.cx + imageGap;
        break;
    case BS_RIGHT:
        point.x = rect.right - gap - textSize.cx;
        break;
    default: {
        const int start = gap + (above ? 0 : image.cx);
        point.x = start + (rect.right - gap - textSize.cx - start) / 2;
        break;
    }
    }
}

COLORREF CTKButtonTheme::GetTextColor(UINT state, CTKButton*)
{
    return (state & ODS_DISABLED) ? m_clrGrayText.GetEffective() : m_clrText.GetEffective();
}

void CTKButtonTheme::DrawButtonText(CDC* dc, UINT state, const CRect& rect, CTKButton* button)
{
    CString text;
    button->GetWindowText(text);
    if (text.IsEmpty())
        return;
    CFont* font = GetThemeFont(button);
    HGDIOBJ old = font && font->GetSafeHandle() ? ::SelectObject(dc->GetSafeHdc(), font->GetSafeHandle()) : nullptr;
    // Measured without mnemonic marks but drawn from the original text, because DST_PREFIXTEXT
    // needs the ampersand to underline the letter.
    const CString measured = StripSingleAmpersands(text);
    CSize size(0, 0);
    ::GetTextExtentPoint32W(dc->GetSafeHdc(), measured, measured.GetLength(), &size);
    CPoint point;
    CalcTextPoint(point, state, rect, size, button);
    // The shift comes after placement, so the text moves one pixel with the press without
    // affecting alignment.
    if ((state & ODS_SELECTED) && m_bShiftText)
        point.Offset(1, 1);
    const COLORREF oldColor = ::SetTextColor(dc->GetSafeHdc(), GetTextColor(state, button));
    // Alignment 0 makes the point the top left corner of the text, whatever the DC was set to
    // before.
    const UINT oldAlign = ::SetTextAlign(dc->GetSafeHdc(), 0);
    ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)),
                 static_cast<WPARAM>(text.GetLength()), point.x, point.y, size.cx, size.cy, DST_PREFIXTEXT);
    ::SetTextAlign(dc->GetSafeHdc(), oldAlign);
    ::SetTextColor(dc->GetSafeHdc(), oldColor);
    if (old)
        ::SelectObject(dc->GetSafeHdc(), old);
}

void CTKButtonTheme::CalcImagePoint(CPoint& point, CDC* dc, UINT, const CRect& rect, BOOL, CTKButton* button)
{
    if (button->m_bUseFixedPositions) {
        point = m_bDrawImages ? button->m_ptImage : CPoint(0, 0);
        return;
    }
    const int gap = button->m_nBorderGap, imageGap = button->m_nImageGap;
    const CSize image = button->m_sizeImage;
    CString text;
    button->GetWindowText(text);
    // The text size is needed only when the image sits above the text. It uses the same font as
    // DrawButtonText, so the two positions fit together.
    const CSize textSize = MeasureText(dc, GetThemeFont(button), StripSingleAmpersands(text));
    CalcImageOrigin(point, image.cx, image.cy, button);
    point.x = gap;
    const DWORD style = static_cast<DWORD>(button->GetStyle());
    if (button->GetXButtonStyle() & TKBS_IMAGE_ABOVE_TEXT) {
        // Without text there is nothing to make room for, and the image keeps its centred height.
        if (!text.IsEmpty())
            point.y -= imageGap / 2 + textSize.cy / 2;
        if (Alignment(button) == BS_LEFT) {
            point.x = gap;
        } else if (Alignment(button) == BS_RIGHT) {
            point.x = rect.right - gap - image.cx;
        } else {
            const int half = (rect.Width() - image.cx) / 2;
            // An image wider than the rectangle starts at its left edge instead of being cut off
            // on both sides.
            point.x = half >= 0 ? rect.left + half : rect.left;
        }
    } else if (text.IsEmpty()) {
        // BS_CENTER consists of the left and right bits together, so the full value is compared; a
        // plain bit test would also accept BS_LEFT. With no alignment bits the image stays at the
        // border gap. BS_VCENTER is tested the same way because it combines the top and bottom
        // bits.
        if ((style & BS_CENTER) == BS_CENTER && image.cx <= rect.Width())
            point.x = (rect.Width() - image.cx) / 2;
        if ((style & BS_VCENTER) == BS_VCENTER && image.cy <= rect.Height())
            point.y = (rect.Height() - image.cy) / 2;
    } else {
        point.x = gap;
    }
}

void CTKButtonTheme::DrawButtonImage(CDC* dc, UINT state, const CRect& rect, CTKButton* button)
{
    CTKPImageIcon* image = button->GetImage();
    if (!m_bDrawImages || !image)
        return;
    CPoint point;
    CalcImagePoint(point, dc, state, rect, TRUE, button);
    // The image shifts on every press, while the text shifts only when m_bShiftText is set.
    if (state & ODS_SELECTED)
        point.Offset(1, 1);
    // Disabled is tested first, so a leftover hot flag cannot give a disabled button its hot
    // image.
    if (state & ODS_DISABLED)
        image->Draw(dc, point, image->GetDisabledIcon(TRUE));
    else if (button->IsHot() || (state & ODS_SELECTED))
        image->Draw(dc, point, image->GetHotIcon());
    else
        image->Draw(dc, point, image->GetIcon());
}

void CTKButtonTheme::DrawItem(LPDRAWITEMSTRUCT draw, CTKButton* button)
{
    if (!draw || !button)
        return;
    CDC* dc = CDC::FromHandle(draw->hDC);
    const CRect rect(draw->rcItem);
    const UINT state = draw->itemState;
    // A FALSE result means visual styles are off or their drawing failed; either way the theme's
    // own background is painted instead.
    if (!DrawVisualStylesBackground(draw, button))
        DrawButtonBackground(draw, button);
    // Text drawn in opaque mode would put a filled box over the background just painted. The old
    // mode is restored because the DC belongs to the caller.
    const int oldMode = ::SetBkMode(draw->hDC, TRANSPARENT);
    DrawButtonText(dc, state, rect, button);
    DrawButtonImage(dc, state, rect, button);
    if ((button->GetXButtonStyle() & TKBS_SHOW_FOCUS) && (state & ODS_FOCUS))
        DrawFocus(dc, state, rect, button);
    ::SetBkMode(draw->hDC, oldMode);
}

// The order of the tests sets the priority: a button that is both hot and focused gives 2, and one
// that is also pressed gives 3.
int CTKButtonTheme::GetVisualStyleState(UINT itemState, BOOL hot)
{
    if (itemState & ODS_DISABLED)
        return 4;  // PBS_DISABLED
    if (itemState & ODS_SELECTED)
        return 3;  // PBS_PRESSED
    if (hot)
        return 2;  // PBS_HOT
    if (itemState & ODS_FOCUS)
        return 5;  // PBS_DEFAULTED
    return 1;      // PBS_NORMAL
}

BOOL CTKButtonTheme::DrawVisualStylesBackground(LPDRAWITEMSTRUCT draw, CTKButton* button)
{
    if (!UseVisualStyles(button))
        return FALSE;
    return m_themeButton.DrawThemeBackground(draw->hDC, 1 /* BP_PUSHBUTTON */,
                                             GetVisualStyleState(draw->itemState, button->IsHot()), &draw->rcItem,
                                             nullptr) == S_OK;
}

BOOL CTKButtonTheme::DrawButtonBackground(LPDRAWITEMSTRUCT draw, CTKButton* button)
{
    CDC* dc = CDC::FromHandle(draw->hDC);
    CRect rect(draw->rcItem);
    const bool pressed = (draw->itemState & ODS_SELECTED) != 0;
    const bool hot = button->IsHot() != FALSE;
    const DWORD style = button->GetXButtonStyle();
    // The face is filled first, and the dither and edges go on top of it.
    dc->FillSolidRect(rect, m_clrFace.GetEffective());
    if ((style & TKBS_DITHER_PRESSED) && pressed) {
        // CreateBitmap expects monochrome rows padded to 16 bits, hence one WORD for each row of
        // eight pixels.
        const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH brush = ::CreatePatternBrush(pattern);
        // Set bits take the background colour, clear ones the text colour.
        const COLORREF oldText = ::SetTextColor(draw->hDC, TableColor(COLOR_3DHILIGHT));
        const COLORREF oldBack = ::SetBkColor(draw->hDC, TableColor(COLOR_3DFACE));
        // The brush is selected out again before it is deleted, since GDI objects must not be
        // deleted while a DC still holds them.
        HGDIOBJ oldBrush = ::SelectObject(draw->hDC, brush);
        ::PatBlt(draw->hDC, rect.left, rect.top, rect.Width(), rect.Height(), PATCOPY);
        ::SelectObject(draw->hDC, oldBrush);
        ::SetBkColor(draw->hDC, oldBack);
        ::SetTextColor(draw->hDC, oldText);
        ::DeleteObject(brush);
        ::DeleteObject(pattern);
    }
    const COLORREF highlight = m_clrHighlight.GetEffective(), shadow = m_clrShadow.GetEffective();
    // Flat is tested before semi-flat and wins when both bits are set. An idle flat button gets no
    // edge at all; swapping the two edge colours turns raised into sunken.
    if (style & TKBS_FLAT) {
        if (pressed)
            dc->Draw3dRect(rect, shadow, highlight);
        else if (hot)
            dc->Draw3dRect(rect, highlight, shadow);
    } else if (style & TKBS_SEMIFLAT) {
        if (pressed)
            dc->Draw3dRect(rect, shadow, highlight);
        else
            dc->Draw3dRect(rect, highlight, shadow);
    } else {
        // The full look uses two one-pixel rings, an outer one in highlight and dark shadow and an
        // inner one in light and shadow.
        const COLORREF dark = m_clrDarkShadow.GetEffective(), light = m_clrLight.GetEffective();
        if (pressed)
            dc->Draw3dRect(rect, dark, highlight);
        else
            dc->Draw3dRect(rect, highlight, dark);
        rect.DeflateRect(1, 1);
        if (pressed)
            dc->Draw3dRect(rect, shadow, light);
        else
            dc->Draw3dRect(rect, light, shadow);
    }
    return TRUE;
}

void CTKButtonTheme::DrawFocus(CDC* dc, UINT, const CRect& rect, CTKButton* button)
{
    const COLORREF old = ::SetTextColor(dc->GetSafeHdc(), m_clrText.GetEffective());
    CRect focus(rect);
    // Two pixels clear the two edge rings of the full look; the themed border needs more room.
    const int inset = UseVisualStyles(button) ? 4 : 2;
    focus.DeflateRect(inset, inset);
    ::DrawFocusRect(dc->GetSafeHdc(), &focus);
    ::SetTextColor(dc->GetSafeHdc(), old);
}

// ---------------------------------------------------------------- Office XP theme

void CTKButtonThemeOfficeXP::RefreshMetrics()
{
    // The base call has to come first: it sets several of the same members, and run later it would
    // overwrite the Office XP values. Colours not listed here keep the base values.
    CTKButtonTheme::RefreshMetrics();
    m_clrFace.m_clrStandard = TableColor(m_bToolbarLook ? TKPCOLOR_BASE : COLOR_3DFACE);
    m_clrPressedBack.m_clrStandard = TableColor(TKPCOLOR_PUSHED);
    m_clrHotBack.m_clrStandard = TableColor(TKPCOLOR_HIGHLIGHT);
    m_clrShadow.m_clrStandard = TableColor(COLOR_3DSHADOW);
    m_clrLight.m_clrStandard = TableColor(TKPCOLOR_HIGHLIGHT_BORDER);
    m_clrText.m_clrStandard = TableColor(46);
    m_clrHotText.m_clrStandard = TableColor(45);
    m_clrPressedText.m_clrStandard = TableColor(47);
}

void CTKButtonThemeOfficeXP::SetToolbarLook(BOOL toolbarLook)
{
    m_bToolbarLook = toolbarLook;
    // The face colour depends on the look, so it is read again at once. No repaint is requested;
    // the caller has to do that.
    RefreshMetrics();
}

COLORREF CTKButtonThemeOfficeXP::GetTextColor(UINT state, CTKButton* button)
{
    if (state & ODS_DISABLED)
        return TableColor(COLOR_GRAYTEXT);
    // Hot is tested before pressed. A mouse press ends hot tracking, so the pressed colour shows
    // once the hot flag is cleared; a key press with the cursor over the button keeps the hot
    // colour.
    if (button && button->IsHot())
        return m_clrHotText.GetEffective();
    if (state & ODS_SELECTED)
        return m_clrPressedText.GetEffective();
    return m_clrText.GetEffective();
}

void CTKButtonThemeOfficeXP::DrawButtonImage(CDC* dc, UINT state, const CRect& rect, CTKButton* button)
{
    CTKPImageIcon* image = button->GetImage();
    if (!m_bDrawImages || !image)
        return;
    CPoint point;
    CalcImagePoint(point, dc, state, rect, TRUE, button);
    // Unlike the default theme, this one does not move the image when the button is pressed.
    if (state & ODS_DISABLED) {
        image->Draw(dc, point, image->GetDisabledIcon(TRUE));
    } else if (!button->IsHot()) {
        if (state & ODS_SELECTED)
            image->Draw(dc, point, image->GetHotIcon());
        else
            image->Draw(dc, point, m_bFadeIdleImages ? image->GetFadedIcon() : image->GetIcon());
    } else if (m_bRaiseHotImages) {
        // The shadow is drawn first so that the icon covers it. For a point of (4, 4) the shadow
        // goes to (5, 5) and the icon to (3, 3), which makes the icon look lifted.
        image->Draw(dc, point + CPoint(1, 1), image->GetShadowIcon());
        image->Draw(dc, point - CPoint(1, 1), image->GetHotIcon());
    } else {
        image->Draw(dc, point, image->GetHotIcon());
    }
}

BOOL CTKButtonThemeOfficeXP::DrawButtonBackground(LPDRAWITEMSTRUCT draw, CTKButton* button)
{
    CDC* dc = CDC::FromHandle(draw->hDC);
    const CRect rect(draw->rcItem);
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    const bool hot = button->IsHot() != FALSE;
    if (selected || hot) {
        // Pressed wins over hot for the fill, and both share one border colour on all four sides,
        // which gives a flat frame instead of a raised edge.
        dc->FillSolidRect(rect, selected ? m_clrPressedBack.GetEffective() : m_clrHotBack.GetEffective());
        dc->Draw3dRect(rect, m_clrLight.GetEffective(), m_clrLight.GetEffective());
    } else {
        dc->FillSolidRect(rect, m_clrFace.GetEffective());
        // An idle button has a border only in the toolbar look; otherwise it is just the face
        // colour.
        if (m_bToolbarLook)
            dc->Draw3dRect(rect, m_clrShadow.GetEffective(), m_clrShadow.GetEffective());
    }
    return TRUE;
}

void CTKButtonThemeOfficeXP::DrawFocus(CDC* dc, UINT state, const CRect& rect, CTKButton* button)
{
    // The solid frame below is kept for an idle button in the toolbar look. The test reads the
    // style bit alone, so that style gets the dotted rectangle even while theming is inactive.
    if (!m_bToolbarLook || button->IsHot() || (state & ODS_SELECTED) ||
        (button->GetXButtonStyle() & TKBS_VISUAL_STYLE)) {
        CTKButtonTheme::DrawFocus(dc, state, rect, button);
        return;
    }
    const COLORREF color = TableColor(COLOR_HIGHLIGHT);
    CRect frame(rect);
    // Two nested one-pixel frames give a border two pixels thick, drawn over the outermost pixels
    // of the button.
    dc->Draw3dRect(frame, color, color);
    frame.DeflateRect(1, 1);
    dc->Draw3dRect(frame, color, color);
}

// ---------------------------------------------------------------- browse button

void CTKBrowseButtonTheme::DrawButtonImage(CDC* dc, UINT state, const CRect& rect, CTKButton* button)
{
    CTKPImageIcon* image = button->GetImage();
    if (!m_bDrawImages || !image)
        return;
    CPoint point;
    CalcImagePoint(point, dc, state, rect, TRUE, button);
    if (state & ODS_SELECTED)
        point.Offset(1, 1);
    HICON icon = nullptr;
    UINT flags = DST_ICON;
    // The disabled look is left to DrawStateW, which greys the normal icon, so the image's own
    // disabled form is not used here.
    if (state & ODS_DISABLED) {
        icon = image->GetIcon().GetIcon();
        flags |= DSS_DISABLED;
    } else if (button->IsHot() || (state & ODS_SELECTED)) {
        icon = image->GetHotIcon().GetIcon();
    } else {
        icon = image->GetIcon().GetIcon();
    }
    // The image object may hold no icon, for instance after FreeImage, and then there is nothing
    // to draw.
    if (!icon)
        return;
    const CSize extent = image->GetExtent();
    ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, point.x, point.y, extent.cx,
                 extent.cy, flags);
}
