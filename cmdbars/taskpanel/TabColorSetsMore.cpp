// The Office, light Office and visual-styles tab colour sets.
#include "cmdbars/taskpanel/TabManager.h"
#include "cmdbars/taskpanel/TaskPanelThemeColors.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"

#include <vssym32.h>

using namespace taskpanel_theme;

// --- Office (4) --------------------------------------------------------------------------------

void CTKPTabColorSetOffice::ApplyOfficeColors()
{
    // System-table colours go in first as the fallback. When a scheme palette applies, the branch
    // below overwrites the header face, the state button colours and the highlight, so this block
    // must stay ahead of it.
    m_clrHeaderFace.SetStandardValue(Index(15), CTKPColorTable::BlendColors(Index(15), Index(5), 205));
    m_clrStateButtonFace.SetStandardValue(Index(36));
    m_clrStateButtonBorder.SetStandardValue(Index(37));
    SetColor(m_clrButtonHighlighted, Index(36));
    SetColor(m_clrTextHighlight, Index(18));
    m_bLunaTheme = FALSE;
    // The painter's own switch and the global colour table can each turn theme colours off. Either
    // one forces theme 0, which has no palette and leads to the plain system colours.
    const BOOL themeColors = !(m_pPainter && m_pPainter->m_bDisableThemeColors) &&
                             !CTKPColorTable::Get().IsThemeColorsDisabled();
    const int theme = themeColors ? CTKPDrawUtil::GetSystemTheme() : 0;
    struct Palette {
        COLORREF frame, dark, shadow, face, border, header[2], normal, selected, hot;
    };
    // Rows follow the theme numbers 1 to 3, so theme 2 reads palettes[1]. The values are
    // COLORREFs, laid out as 0x00BBGGRR: 0x6FC0FF has red 0xFF, green 0xC0 and blue 0x6F. Adding a
    // row means widening the range test below as well.
    const Palette palettes[3] = {
        {0x9C613B, 0x9A3500, 0xF1A675, 0x6FC0FF, 0x800000, {0xFADAC4, 0xFEFDFC}, 0xF6C0A2, 0x73C2FF, 0xC9F0FF},
        {0x588060, 0x6B7760, 0x8CC2B0, 0x6FC0FF, 0x385D3F, {0xE4F1F2, 0xFEFEFC}, 0xAADED0, 0x73C2FF, 0xC7F0FF},
        {0x947C7C, 0x927476, 0xCEB9BA, 0x6FC0FF, 0x6F4B4B, {0xF7F3F3, 0xFEFEFC}, 0xE6D9D9, 0x73C2FF, 0xC2EEFF},
    };
    if (theme >= 1 && theme <= 3) {
        const Palette& p = palettes[theme - 1];
        m_bLunaTheme = TRUE;
        SetColor(m_clrFrameBorder, p.frame);
        SetColor(m_clrTabBorderSelected, p.frame);
        SetColor(m_clrEdgeDarkShadow, p.dark);
        SetColor(m_clrTabBorder, p.dark);
        SetColor(m_clrEdgeShadow, p.shadow);
        SetColor(m_clrTabInnerFar, p.shadow);
        SetColor(m_clrTabInnerTop, 0xFFFFFF);
        m_clrStateButtonFace.SetStandardValue(p.face);
        m_clrStateButtonBorder.SetStandardValue(p.border);
        SetColor(m_clrNavigateButtonBorder, p.border);
        m_clrHeaderFace.SetStandardValue(p.header[0], p.header[1]);
        SetColor(m_clrButtonNormal, p.normal);
        SetColor(m_clrButtonSelected, p.selected);
        SetColor(m_clrButtonHighlighted, p.hot);
    } else {
        SetColor(m_clrButtonSelected, Index(36));
    }
    // Runs after the palette branch because the first three slant entries take whatever frame
    // border colour is in force by then. Entries 3 to 5 are set to CLR_NONE, so both slant arrays
    // need at least six elements.
    for (CTKPColorValue* slant : {m_clrSlantSelected, m_clrSlantNormal}) {
        for (int i = 0; i < 3; i++)
            slant[i] = m_clrFrameBorder;
        for (int i = 3; i < 6; i++)
            SetColor(slant[i], CLR_NONE);
    }
    // Has to come last: for appearance 4 it replaces the two-colour header chosen above with a
    // single system colour.
    if (m_pPainter && m_pPainter->GetAppearance() == 4)
        m_clrHeaderFace.SetStandardValue(Index(15));
}

void CTKPTabColorSetOffice::RefreshMetrics()
{
    // The base values are loaded first, and the Office colours then replace a part of them.
    // Swapping the two calls would let the base set overwrite the Office look.
    CTKPTabColorSet::RefreshMetrics();
    ApplyOfficeColors();
}

COLORREF CTKPTabColorSetOffice::FillPropertyButton(CDC* dc, CRect rect, CTKPTabManagerItem* item)
{
    // The highlight takes precedence over the item's own back colour, so a tab that is both
    // selected and hot shows as hot. An item without a manager is treated as being at position 0.
    const COLORREF color = item->IsHighlighted() ? static_cast<COLORREF>(m_clrButtonHighlighted) : GetItemBackColor(item);
    const int position = item->GetTabManager() ? item->GetTabManager()->GetPosition() : 0;
    if (m_bGradientButton)
        FillGradient(dc, rect, CTKPColorTable::BlendColors(color, 0xFFFFFF, 300), color, position);
    else
        dc->FillSolidRect(rect, color);
    return color;
}

// Besides filling the background, this leaves the symbol colour in the DC's text colour.
// CTKPTabNavigateButton::Draw reads it back right afterwards to make its pen and brush, so each
// path here has to set it.
void CTKPTabColorSetOffice::DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect)
{
    const BOOL hot = button->m_bHot, pressed = button->m_bPressed;
    if (!button->m_bEnabled || (!hot && !pressed)) {
        dc->SetTextColor(Index(18));
        return;
    }
    // Hot and pressed together give the stronger fill. Just one of the two, such as a held button
    // whose pointer has moved off it, gives the lighter fill in the branch below.
    if (hot && pressed) {
        if (m_bLunaTheme) {
            CTKPDrawUtil::GradientFill(dc, rect, 0x4B8EFE, 0x8BCFFF, FALSE);
        } else {
            dc->FillSolidRect(rect, Index(33));
            dc->Draw3dRect(rect, Index(50), Index(50));
        }
        dc->SetTextColor(Index(47));
    } else {
        if (m_bLunaTheme) {
            CTKPDrawUtil::GradientFill(dc, rect, 0xC8F2FF, 0x97D4FF, FALSE);
        } else {
            dc->FillSolidRect(rect, Index(31));
            dc->Draw3dRect(rect, Index(32), Index(32));
        }
        dc->SetTextColor(Index(45));
    }
    // With a scheme palette the border is drawn over the gradient, and the text colour set in
    // either branch above is replaced, so hot and pressed buttons share one symbol colour.
    if (m_bLunaTheme) {
        dc->Draw3dRect(rect, m_clrNavigateButtonBorder, m_clrNavigateButtonBorder);
        dc->SetTextColor(Index(18));
    }
}

// --- Light Office (16) --------------------------------------------------------------------------

void CTKPTabColorSetOfficeLight::RefreshMetrics()
{
    CTKPTabColorSet::RefreshMetrics();
    SetColor(m_clrButtonSelected, 0xFFFFFF);
    SetColor(m_clrButtonHighlighted, Index(36));
    SetColor(m_clrTextHighlight, Index(18));
    // Both flags are cleared before the theme is examined, so a refresh after leaving a theme does
    // not keep gradients or palette drawing from the previous one.
    m_bGradientButton = FALSE;
    // Theme-coloured only while the Office colours below apply a scheme's palette.
    m_bLunaTheme = FALSE;
    const BOOL themeColors = !(m_pPainter && m_pPainter->m_bDisableThemeColors) &&
                             !CTKPColorTable::Get().IsThemeColorsDisabled();
    if (themeColors)
        ApplyOfficeColors();
    // Placed after ApplyOfficeColors because both write the header face, and the lighter value
    // given here has to win. Themes other than 1 to 3 keep the flat button fill.
    switch (CTKPDrawUtil::GetSystemTheme()) {
    case 1:
    case 2:
        m_clrHeaderFace.SetStandardValue(0xD5E2E4);
        m_bGradientButton = TRUE;
        break;
    case 3:
        SetColor(m_clrButtonNormal, 0xF8F5F5);
        m_clrHeaderFace.SetStandardValue(0xEEEEEE);
        m_bGradientButton = TRUE;
        break;
    default: break;
    }
    // ApplyOfficeColors may have put palette colours into these two borders, so they are set again
    // at the end.
    SetColor(m_clrTabBorderSelected, Index(57));
    SetColor(m_clrFrameBorder, Index(57));
}

// --- Visual styles (8) -------------------------------------------------------------------------------

void CTKPTabColorSetVisualStyles::RefreshMetrics()
{
    CTKPTabColorSetDefault::RefreshMetrics();
    m_themeTab.OpenThemeData(nullptr, L"TAB");
    m_themeToolbar.OpenThemeData(nullptr, L"TOOLBAR");
    // With themes active the theme part paints the edges, so the edge colours are switched off
    // with CLR_NONE. Without themes the default set's colours stay, matching the fallbacks to
    // CTKPTabColorSetDefault in the drawing methods.
    if (m_themeTab.IsAppThemed()) {
        SetColor(m_clrEdgeHighlight, CLR_NONE);
        SetColor(m_clrEdgeShadow, CLR_NONE);
        SetColor(m_clrEdgeDarkShadow, CLR_NONE);
        m_clrTextHighlight = m_clrText;
    }
}

BOOL CTKPTabColorSetVisualStyles::IsAppThemed() const
{
    return m_themeTab.IsAppThemed();
}

void CTKPTabColorSetVisualStyles::FillClient(CDC* dc, CRect rect, CTKPTabManager* manager)
{
    if (!m_themeTab.IsAppThemed()) {
        CTKPTabColorSetDefault::FillClient(dc, rect, manager);
        return;
    }
    const int position = manager->GetPosition();
    if (position == 2)
        rect.bottom += 1;
    else if (position == 3)
        rect.right += 1;
    m_themeTab.DrawThemeBackground(dc->GetSafeHdc(), TABP_PANE, 0, rect, nullptr);
}

COLORREF CTKPTabColorSetVisualStyles::FillPropertyButton(CDC* dc, CRect rect, CTKPTabManagerItem* item)
{
    if (!m_themeTab.IsAppThemed())
        return CTKPTabColorSetDefault::FillPropertyButton(dc, rect, item);
    // Selection is tested before the highlight, so a selected tab keeps its selected look under
    // the pointer.
    const int state = item->IsSelected() ? 3 : item->IsHighlighted() ? 5 : 1;
    const int position = item->GetTabManager() ? item->GetTabManager()->GetPosition() : 0;
    if (item->IsSelected())
        CTKPTabAppearanceSet::InflateRectByPosition(rect, 0, 0, 0, 1, position);
    // The theme part is drawn for tabs on top, so position 0 can paint straight to the target.
    // CLR_NONE is returned because a themed background has no single fill colour to report.
    if (position == 0) {
        rect.InflateRect(1, 1, 1, 0);
        m_themeTab.DrawThemeBackground(dc->GetSafeHdc(), TABP_TABITEM, state, rect, nullptr);
        return CLR_NONE;
    }
    // Other positions: drawn upright into a bitmap, then turned into place.
    switch (position) {
    case 1: rect.InflateRect(1, 1, 0, 1); break;
    case 2: rect.InflateRect(1, 0, 1, 2); break;
    default: rect.InflateRect(0, 1, 2, 1); break;
    }
    // For positions 1 and 3 the upright tab has width and height exchanged: a rectangle 24 wide
    // and 80 high is first drawn into a bitmap 80 wide and 24 high. Position 2 keeps its size.
    const BOOL turned = position == 1 || position == 3;
    const int w = turned ? rect.Height() : rect.Width(), h = turned ? rect.Width() : rect.Height();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, so row 0 is the top row and the pixel loop can
    // index from the top without flipping.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP upright = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!upright)
        return CLR_NONE;
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    HGDIOBJ old = ::SelectObject(memory, upright);
    RECT area = {0, 0, w, h};
    // GDI may batch drawing calls, so the flush after this one is needed before the bitmap's
    // memory is read directly.
    m_themeTab.DrawThemeBackground(memory, TABP_TABITEM, state, &area, nullptr);
    ::GdiFlush();
    // The second bitmap holds the part turned into place.
    BITMAPINFO finalInfo = info;
    finalInfo.bmiHeader.biWidth = rect.Width();
    finalInfo.bmiHeader.biHeight = -rect.Height();
    void* finalBits = nullptr;
    HBITMAP placed = ::CreateDIBSection(nullptr, &finalInfo, DIB_RGB_COLORS, &finalBits, nullptr, 0);
    if (placed) {
        // At 32 bits a pixel the rows carry no padding, so row times width plus column finds a
        // pixel in both buffers. The source is indexed with w and the target with the width of
        // rect.
        const UINT32* source = static_cast<const UINT32*>(bits);
        UINT32* target = static_cast<UINT32*>(finalBits);
        for (int y = 0; y < rect.Height(); y++) {
            for (int x = 0; x < rect.Width(); x++) {
                int sx, sy;
                switch (position) {
                case 2: sx = x, sy = h - 1 - y; break;   // rows reversed
                case 3: sx = y, sy = x; break;           // transposed
                default: sx = y, sy = h - 1 - x; break;  // transposed and reversed
                }
                target[y * rect.Width() + x] = source[sy * w + sx];
            }
        }
        ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(placed), 0, rect.left, rect.top,
                     rect.Width(), rect.Height(), DST_BITMAP | DSS_NORMAL);
        ::DeleteObject(placed);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(upright);
    return CLR_NONE;
}

void CTKPTabColorSetVisualStyles::FillStateButton(CDC* dc, CRect rect, CTKPTabManagerItem* item)
{
    // The toolbar theme is used here just for selected items; unselected ones, and systems without
    // themes, go to the default drawing.
    if (m_themeToolbar.IsAppThemed() && item->IsSelected()) {
        m_themeToolbar.DrawThemeBackground(dc->GetSafeHdc(), TP_BUTTON, item->IsHighlighted() ? 6 : 5, rect, nullptr);
        return;
    }
    CTKPTabColorSetDefault::FillStateButton(dc, rect, item);
}

void CTKPTabColorSetVisualStyles::DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect)
{
    if (!m_themeToolbar.IsAppThemed()) {
        CTKPTabColorSetDefault::DrawNavigateButton(dc, button, rect);
        return;
    }
    // A disabled button gets no themed background, but the text colour below is still set because
    // the symbol is drawn from it.
    if (button->m_bEnabled) {
        const int state = button->m_bPressed ? 3 : button->m_bHot ? 2 : 1;
        m_themeToolbar.DrawThemeBackground(dc->GetSafeHdc(), TP_BUTTON, state, rect, nullptr);
    }
    dc->SetTextColor(Index(18));
}

void CTKPTabColorSetVisualStyles::ExcludeClientCorners(CDC* dc, CRect rect, CTKPTabManager* manager)
{
    if (!m_themeTab.IsAppThemed() || !m_pPainter)
        return;
    // Cuts one pixel at a corner of the client area out of the clip region, so later drawing on
    // this DC leaves it untouched.
    const CRect client = m_pPainter->GetAppearanceSet()->GetClientRect(rect, manager);
    switch (manager->GetPosition()) {
    case 0:
    case 1: dc->ExcludeClipRect(client.left, client.top, client.left + 1, client.top + 1); break;
    // The right and bottom edges of the excluded rectangle do not count: with client.bottom at 100
    // this removes the pixel in row 98 alone.
    case 2: dc->ExcludeClipRect(client.left, client.bottom - 2, client.left + 1, client.bottom - 1); break;
    default: dc->ExcludeClipRect(client.right - 2, client.top, client.right - 1, client.top + 1); break;
    }
}
