// Task panel themes 6 to 12: FramedXP, the toolboxes, the shortcut bars
// and the navigation look.
#include "cmdbars/taskpanel/TaskPanel.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/taskpanel/TaskPanelThemeColors.h"

#include <algorithm>

using namespace taskpanel_theme;

namespace {

// RGB keeps only the low byte of each channel, so without this a value of -27 would wrap to 229
// and 300 to 44.
int Clamp(int value)
{
    return (std::max)(0, (std::min)(255, value));
}

}  // namespace

// --- FramedXP (6) -----------------------------------------------------------------------------

CTKPTaskPanelFramedXPTheme::CTKPTaskPanelFramedXPTheme()
{
    m_nHighlightStyle = 2;
}

// Builds on the Framed theme's metrics and not directly on the base, so without a theme or
// emulation the result is the Framed look, button style 3 included.
void CTKPTaskPanelFramedXPTheme::RefreshMetrics()
{
    CTKPTaskPanelFramedTheme::RefreshMetrics();
    // Cleared before the early return, so a refresh after the system theme goes away also gives up
    // the XP buttons.
    m_bXPButtons = FALSE;
    const int t = Theme();
    if (!m_bEmulateXPLook && t == 0)
        return;
    m_bXPButtons = TRUE;
    m_nExpandButtonStyle = 1;
    SetColor(m_groupNormal.clrClientBorder, Sys(5));
    SetColor(m_groupSpecial.clrClientBorder, Sys(5));
    struct Row {
        COLORREF background[2], client, link, linkHot;
    };
    // These colours repeat the background, normal client and link values of the Explorer theme,
    // and the fallback below uses the same mixes. Change both places together to keep the two
    // looks alike.
    const Row rows[3] = {
        {{0xE7A27B, 0xD67563}, 0xF7DFD6, 0xC65D21, 0xFF8E42},
        {{0xADD9CC, 0x84BDA5}, 0xECF6F6, 0x2D6656, 0x1D9272},
        {{0xD4C8C4, 0xC8B3B1}, 0xF5F1F0, 0x3D3D3F, 0x7C7C7E},
    };
    Row row;
    if (t >= 1 && t <= 3)
        row = rows[t - 1];
    else
        row = {{MixColors(Sys(3), Sys(5), 128), MixColors(Sys(2), Sys(5), 192)},
               MixColors(MixColors(Sys(15), Sys(5), 24), Sys(2), 230),
               Sys(18),
               Sys(13)};
    m_grcBackground.SetStandardValue(row.background[0], row.background[1]);
    m_groupNormal.grcClient.SetStandardValue(row.client, row.client);
    SetColor(m_groupNormal.clrLink, row.link);
    SetColor(m_groupNormal.clrLinkHot, row.linkHot);
    CopyNormalToSpecial();
    // Called after the colours are final, since the fallback icons take their tint from the
    // caption colours.
    LoadShellStyleBitmaps();
}

// With XP buttons on, the base routine runs with style 1 and the previous style is put back, so
// the member is unchanged for the next caller. A caption that is not expandable or is narrower
// than 26 pixels is returned whole, the same limit GetCaptionButtonWidth uses.
CRect CTKPTaskPanelFramedXPTheme::DrawGroupCaptionButton(CDC* dc, CTKPTaskPanelGroup* group, CRect rect)
{
    if (!m_bXPButtons)
        return CTKPTaskPanelPaintManager::DrawGroupCaptionButton(dc, group, rect);
    if (!group->IsExpandable() || rect.Width() < 26)
        return rect;
    const int saved = m_nExpandButtonStyle;
    m_nExpandButtonStyle = 1;
    CRect result = CTKPTaskPanelPaintManager::DrawGroupCaptionButton(dc, group, rect);
    m_nExpandButtonStyle = saved;
    return result;
}

// --- Toolbox (7) ------------------------------------------------------------------------------------

CTKPTaskPanelToolboxTheme::CTKPTaskPanelToolboxTheme()
{
    m_rcGroupInnerMargins.SetRect(0, 4, 0, 2);
    // The base RefreshMetrics reads this flag and gives the standard caption font normal weight.
    m_bBoldCaption = FALSE;
    m_bFramed = FALSE;
    m_nHighlightStyle = 0;
    m_rcControlMargins.SetRect(2, 2, 2, 2);
    m_bInvertHighlight = TRUE;
    m_bCaptionScrollButtons = TRUE;
    m_nGroupSpacing = 1;
    m_rcGroupIconPadding.SetRect(2, 2, 0, 2);
    // A single line with an ellipsis cannot wrap, so DrawGroupCaption can use a fixed caption
    // height instead of measuring the text.
    m_nCaptionTextFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
}

// Background, client area, border and caption all get one colour, so a caption stands out only by
// the edges DrawGroupCaptionBackground draws.
void CTKPTaskPanelToolboxTheme::RefreshMetrics()
{
    CTKPTaskPanelPaintManager::RefreshMetrics();
    m_grcBackground.SetStandardValue(Sys(15), Sys(15));
    m_groupNormal.grcClient.SetStandardValue(Sys(15), Sys(15));
    SetColor(m_groupNormal.clrClientBorder, Sys(15));
    m_groupNormal.grcCaption.SetStandardValue(Sys(15), Sys(15));
    SetColor(m_groupNormal.clrLink, Sys(18));
    SetColor(m_groupNormal.clrLinkHot, Sys(13));
    SetColor(m_groupNormal.clrCaptionText, Sys(18));
    SetColor(m_groupNormal.clrCaptionTextHot, Sys(18));
    CopyNormalToSpecial();
    // Replaces the minimum of 25 from SetCaptionFont: a space height of 13 gives 18, one of 16
    // gives 21.
    m_nCaptionHeight = (std::max)(18, SpaceHeight(m_fntCaption) + 5);
    // Themes that refresh through this one with style 1 or 2 skip the block and keep the highlight
    // colours of the base.
    if (m_nHighlightStyle == 0) {
        m_grcHighlightBorder.SetStandardValue(Sys(16), Sys(20));
        const COLORREF f = Sys(15), w = Sys(20);
        // m is red when no other channel exceeds it, else the smallest channel. Face (212, 208,
        // 200) with white as w has m = 212, so the hot colour is (212 + 255) / 2 = 233, (255 + 416
        // - 212) / 2 = 229 and (255 + 400 - 212) / 2 = 221.
        const int m = GetRValue(f) >= GetGValue(f) && GetRValue(f) >= GetBValue(f)
                          ? GetRValue(f)
                          : (std::min)({GetRValue(f), GetGValue(f), GetBValue(f)});
        // Kept in range for strongly coloured faces.
        m_clrHighlightHot.m_clrStandard = RGB(Clamp((GetRValue(f) + GetRValue(w)) / 2),
                                              Clamp((GetGValue(w) + 2 * GetGValue(f) - m) / 2),
                                              Clamp((GetBValue(w) + 2 * GetBValue(f) - m) / 2));
    }
}

// With draw FALSE this returns the height needed, 0 for a hidden caption, and paints nothing. With
// draw TRUE it paints and returns 0. The font is restored on both paths.
int CTKPTaskPanelToolboxTheme::DrawGroupCaption(CDC* dc, CTKPTaskPanelGroup* group, BOOL draw)
{
    CFont* oldFont = dc->SelectObject(&m_fntCaption);
    int result = 0;
    CRect r = group->GetCaptionRect();
    const CRect p = GetItemIconPadding(group);
    if (!draw) {
        if (group->IsCaptionVisible()) {
            result = m_nCaptionHeight;
            CTKPTaskPanel* panel = group->GetTaskPanel();
            const int cx = panel ? panel->GetLargeIconSize().cx : 32;
            CTKPImageIcon* image = group->GetImage(cx);
            // The image is scaled to width cx and keeps its proportions: 48 by 48 at 32 gives 48 *
            // 32 / 48 = 32, plus 2 and 2 of default padding makes 36. The width test prevents a
            // division by zero.
            if (image && image->GetWidth() > 0)
                result = (std::max)(result, static_cast<int>(image->GetHeight() * cx / image->GetWidth() + p.top + p.bottom));
        }
    } else if (group->IsCaptionVisible() && !r.IsRectEmpty()) {
        CTKPTaskPanelGroupColors* c = GetGroupColors(group);
        // The returned rectangle places the icon and text, so a background that shifts it for a
        // pressed caption moves them along.
        CRect t = DrawGroupCaptionBackground(dc, group, r);
        DrawGroupCaptionIcon(dc, group, t, 0, 0);
        t.DeflateRect(3, 0);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(group->GetEnabled() ? static_cast<COLORREF>(c->clrCaptionText) : Sys(COLOR_GRAYTEXT));
        DrawItemCaption(dc, group, t, m_nCaptionTextFormat);
        // Inverted after the text and icon are drawn, so they are reversed with the background.
        if (group->IsDragged())
            dc->InvertRect(r);
        // With m_bInvertHighlight off, the arrow appears on the caption only if the group is
        // collapsed or has no visible item.
        if (group->IsDropHighlighted() &&
            (m_bInvertHighlight || !group->IsExpanded() || !group->GetItems()->GetFirstVisibleItem()))
            DrawDragArrow(dc, group, r, TRUE);
        if (group->IsChildDropHighlighted() && m_bInvertHighlight)
            dc->InvertRect(r);
        if (group->IsFocused() && group->GetTaskPanel()->IsDrawFocusRect()) {
            CRect focus = t;
            // One pixel wider on each side and two pixels less at top and bottom, which keeps the
            // focus frame off the caption's edges.
            focus.InflateRect(1, -2);
            DrawFocusRect(dc, focus);
        }
    }
    dc->SelectObject(oldFont);
    return result;
}

// Fills the caption with the flat second caption colour and returns the rectangle for its
// contents. Themes replace this method to change the caption without repeating DrawGroupCaption.
CRect CTKPTaskPanelToolboxTheme::DrawGroupCaptionBackground(CDC* dc, CTKPTaskPanelGroup* group, CRect r)
{
    CTKPTaskPanelGroupColors* c = GetGroupColors(group);
    const COLORREF fill = c->grcCaption.m_clrSecond;
    dc->FillSolidRect(r, fill);
    // Both states are needed: a caption pressed while the pointer is elsewhere is drawn raised
    // again.
    if (group->IsHot() && group->IsPressed()) {
        dc->Draw3dRect(r, Sys(21), Sys(20));
        CRect inner = r;
        inner.DeflateRect(1, 1);
        dc->Draw3dRect(inner, Sys(16), fill);
        // The contents move one pixel right and down, so the caption seems to sink with its edges.
        r.OffsetRect(1, 1);
        return r;
    }
    dc->Draw3dRect(r, Sys(20), Sys(16));
    return r;
}

// --- ToolboxOffice (8) ------------------------------------------------------------------------------

CTKPTaskPanelToolboxOfficeTheme::CTKPTaskPanelToolboxOfficeTheme()
{
    // Any style but 0 makes the Toolbox refresh leave out its computed hot colour.
    m_nHighlightStyle = 1;
    m_bBoldCaption = TRUE;
    m_bInvertHighlight = FALSE;
    m_bCaptionScrollButtons = FALSE;
}

void CTKPTaskPanelToolboxOfficeTheme::RefreshMetrics()
{
    CTKPTaskPanelToolboxTheme::RefreshMetrics();
    m_grcBackground.SetStandardValue(Sys(15), Sys(15));
    // Themes 2 and 3 replace the highlight colours, and 3 the highlight border too. Theme 1 keeps
    // what the base refresh chose, and other values keep the Sys(15) background set above.
    switch (Theme()) {
    case 1:
        m_groupNormal.grcCaption.SetStandardValue(0xCBDCDE, 0xB0C1C4);
        m_grcBackground.SetStandardValue(0xE6F1F3, 0xD0E1E4);
        break;
    case 2:
        m_groupNormal.grcCaption.SetStandardValue(0xD1E4DF, 0xCEE3DE);
        m_grcBackground.SetStandardValue(0xE6F1F3, 0xD0E1E4);
        m_clrHighlightHot.m_clrStandard = 0x8DC6B6;
        m_clrHighlightPressed.m_clrStandard = 0x70A093;
        m_clrHighlightSelected.m_clrStandard = 0x9ECFC2;
        break;
    case 3:
        m_groupNormal.grcCaption.SetStandardValue(0xEDE8E9, 0xE3E0DF);
        m_grcBackground.SetStandardValue(0xEEE9EA, 0xDAD5D7);
        m_clrHighlightHot.m_clrStandard = 0xC2EEFF;
        m_clrHighlightPressed.m_clrStandard = 0x3280FE;
        m_clrHighlightSelected.m_clrStandard = 0x6FC0FF;
        m_grcHighlightBorder.SetStandardValue(0x6F4B4B, 0x6F4B4B);
        break;
    default: m_groupNormal.grcCaption.SetStandardValue(Sys(16), Sys(15)); break;
    }
    // The client area takes over the background gradient, so this has to come after the switch.
    m_groupNormal.grcClient.SetStandardValue(m_grcBackground);
    CopyNormalToSpecial();
}

void CTKPTaskPanelToolboxOfficeTheme::FillTaskPanel(CDC* dc, CTKPTaskPanel* panel)
{
    CRect client;
    panel->GetClientRect(client);
    // The rectangle starts at 0 and ends at the larger of the window's bottom and GetMember84, so
    // the gradient is spread over that whole length and not just the visible part.
    CRect rect(client.left, 0, client.right, (std::max)(static_cast<int>(client.bottom), panel->GetMember84()));
    CTKPDrawUtil::GradientFillColorSet(dc, rect, m_grcBackground, TRUE, nullptr);
}

void CTKPTaskPanelToolboxOfficeTheme::DrawGroupClientFace(CDC* dc, CTKPTaskPanelGroup* group, CRect rect)
{
    // The gradient runs over this group's rectangle alone, so it starts afresh in each group.
    CTKPDrawUtil::GradientFillColorSet(dc, rect, GetGroupColors(group)->grcClient, TRUE, nullptr);
    group->DrawCaptionImage(dc, rect.left, rect.top);
    if (group->IsExpanded() || group->IsAnimating())
        DrawGroupClientItems(dc, group, rect);
}

// Paints the band and a small expand box at the left, then returns the space to the right of the
// box for the icon and text.
CRect CTKPTaskPanelToolboxOfficeTheme::DrawGroupCaptionBackground(CDC* dc, CTKPTaskPanelGroup* group, CRect r)
{
    CTKPTaskPanelGroupColors* c = GetGroupColors(group);
    const COLORREF e = c->grcCaption.m_clrFirst;
    if (group->IsFocused()) {
        // Hot is tested first, so a focused caption under the pointer gets the pressed colour
        // whether or not it is pressed. The hot colour is left for one that is pressed without
        // being hot.
        COLORREF fill = group->IsHot()       ? static_cast<COLORREF>(m_clrHighlightPressed)
                        : group->IsPressed() ? static_cast<COLORREF>(m_clrHighlightHot)
                                             : static_cast<COLORREF>(m_clrHighlightSelected);
        FillAndFrameRect(dc, r, m_grcHighlightBorder.m_clrFirst, fill);
    } else {
        // The gradient stops two rows above the bottom and the line takes the last row. The row
        // between them is not painted here and shows what was there before.
        CRect band(r.left, r.top, r.right, r.bottom - 2);
        CTKPDrawUtil::GradientFillColorSet(dc, band, m_groupNormal.grcCaption, FALSE, nullptr);
        dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, e);
    }
    const int m = (r.top + r.bottom) / 2;
    // A box of 9 by 9 pixels: for a caption from 0 to 20, m is 10 and the box runs from 4 to 13.
    CRect x(r.left + 6, m - 6, r.left + 15, m + 3);
    // The whole square is filled first, then the inside and four sides of 7 pixels go over it.
    // Only the corner pixels keep this colour, which makes the box look slightly rounded.
    dc->FillSolidRect(x, e);
    dc->FillSolidRect(x.left + 1, x.top + 1, 7, 7, Sys(15));
    dc->FillSolidRect(x.left + 1, x.top, 7, 1, Sys(16));
    dc->FillSolidRect(x.left + 1, x.bottom - 1, 7, 1, Sys(16));
    dc->FillSolidRect(x.left, x.top + 1, 1, 7, Sys(16));
    dc->FillSolidRect(x.right - 1, x.top + 1, 1, 7, Sys(16));
    dc->FillSolidRect(x.left + 1, x.top + 1, 7, 3, RGB(255, 255, 255));
    dc->FillSolidRect(x.left + 1, x.top + 4, 5, 2, RGB(255, 255, 255));
    // The black bar covers columns 2 to 6 of row 4, a minus sign centred in the box.
    dc->FillSolidRect(x.left + 2, x.top + 4, 5, 1, RGB(0, 0, 0));
    // A collapsed group adds column 4 from row 2 to row 6, which turns the minus into a plus.
    if (!group->IsExpanded())
        dc->FillSolidRect(x.left + 4, x.top + 2, 1, 5, RGB(0, 0, 0));
    // The box ends at 15, so 19 leaves a gap of 4 pixels. The two bottom rows are left out to keep
    // text off the line.
    return CRect(r.left + 19, r.top, r.right, r.bottom - 2);
}

// --- ShortcutBar (9, 10) ------------------------------------------------------------------------------

CTKPTaskPanelShortcutBarTheme::CTKPTaskPanelShortcutBarTheme()
{
    m_rcGroupInnerMargins.SetRect(8, 6, 8, 6);
    // Without control margins or group spacing the captions fill the full width and touch each
    // other.
    m_rcControlMargins.SetRect(0, 0, 0, 0);
    m_bEmbossDisabledText = TRUE;
    m_nGroupSpacing = 0;
    m_nHighlightStyle = 0;
    m_bInvertHighlight = FALSE;
    m_bCaptionScrollButtons = FALSE;
}

void CTKPTaskPanelShortcutBarTheme::RefreshMetrics()
{
    CTKPTaskPanelToolboxTheme::RefreshMetrics();
    m_grcBackground.SetStandardValue(Sys(16), Sys(16));
    m_groupNormal.grcClient.SetStandardValue(Sys(16), Sys(16));
    SetColor(m_groupNormal.clrItemText, Sys(5));
    SetColor(m_groupNormal.clrLink, Sys(5));
    SetColor(m_groupNormal.clrLinkHot, Sys(5));
    SetColor(m_groupNormal.clrLinkHighlight, Sys(5));
    // The Toolbox refresh allows 18 pixels; this raises the minimum to 20.
    m_nCaptionHeight = (std::max)(m_nCaptionHeight, 20);
    // The hot fill equals the client colour, so in style 0 only the border marks the item under
    // the pointer.
    if (m_nHighlightStyle == 0) {
        m_clrHighlightHot.m_clrStandard = Sys(16);
        m_grcHighlightBorder.SetStandardValue(Sys(18), Sys(15));
    }
    // The Toolbox refresh has already done this, but before the changes above, so it has to be
    // repeated.
    CopyNormalToSpecial();
}

CTKPTaskPanelShortcutBarOfficeTheme::CTKPTaskPanelShortcutBarOfficeTheme()
{
    m_nHighlightStyle = 1;
    m_bEmbossDisabledText = FALSE;
}

// The text colours of the ShortcutBar theme suit its own background, so they are replaced together
// with it. The highlighted link gets a colour of its own, unlike the other links.
void CTKPTaskPanelShortcutBarOfficeTheme::RefreshMetrics()
{
    CTKPTaskPanelShortcutBarTheme::RefreshMetrics();
    m_grcBackground.SetStandardValue(Sys(30), Sys(30));
    m_groupNormal.grcClient.SetStandardValue(Sys(30), Sys(30));
    SetColor(m_groupNormal.clrItemText, Sys(18));
    SetColor(m_groupNormal.clrLink, Sys(18));
    SetColor(m_groupNormal.clrLinkHot, Sys(18));
    SetColor(m_groupNormal.clrLinkHighlight, Sys(45));
    m_nCaptionHeight = (std::max)(m_nCaptionHeight, 20);
    CopyNormalToSpecial();
}

// --- ShortcutBarGradient (11) and Navigation (12) ---------------------------------------------------------

CTKPTaskPanelShortcutBarGradientTheme::CTKPTaskPanelShortcutBarGradientTheme()
{
    m_nHighlightStyle = 2;
    m_bEmbossDisabledText = FALSE;
}

// Refreshes through the ShortcutBarOffice, ShortcutBar and Toolbox themes down to the base, then
// adds the two caption gradients DrawGroupCaptionBackground uses. They start as single colours,
// which remain if theme colours are disabled or there is no system theme.
void CTKPTaskPanelShortcutBarGradientTheme::RefreshMetrics()
{
    CTKPTaskPanelShortcutBarOfficeTheme::RefreshMetrics();
    m_grcCaptionPressed.SetStandardValue(Sys(33));
    m_grcCaptionHot.SetStandardValue(Sys(31));
    if (!CTKPColorTable::Get().IsThemeColorsDisabled()) {
        const int t = Theme();
        const COLORREF backgrounds[3] = {0xFCE7D8, 0xBFE7E2, 0xEADFDF};
        // Fixed backgrounds exist for themes 1 to 3 only, while the caption gradients below apply
        // to any theme but 0. A theme outside the table therefore keeps the inherited background
        // with the coloured captions.
        if (t >= 1 && t <= 3) {
            m_grcBackground.SetStandardValue(backgrounds[t - 1]);
            m_groupNormal.grcClient.SetStandardValue(backgrounds[t - 1]);
        }
        if (t != 0) {
            m_grcCaptionPressed.SetStandardValue(0x087FE8, 0x7CDAF7);
            m_grcCaptionHot.SetStandardValue(0xDCFFFF, 0x5BC0F7);
        }
    }
    CopyNormalToSpecial();
}

// Pressed wins over hot when both apply. The rectangle comes back unchanged, so unlike in the
// Toolbox theme the text does not move when the caption is pressed.
CRect CTKPTaskPanelShortcutBarGradientTheme::DrawGroupCaptionBackground(CDC* dc, CTKPTaskPanelGroup* group, CRect r)
{
    if (group->IsHot() || group->IsPressed())
        CTKPDrawUtil::GradientFillColorSet(dc, r, group->IsPressed() ? m_grcCaptionPressed : m_grcCaptionHot, FALSE,
                                           nullptr);
    else
        CTKPDrawUtil::GradientFill(dc, r, CTKPColorTable::Get().GetGradient(1).m_clrFirst,
                                   CTKPColorTable::Get().GetGradient(1).m_clrSecond, FALSE);
    // Drawn after the fill, which would otherwise cover the edge.
    dc->Draw3dRect(r, Sys(20), Sys(54));
    return r;
}

CTKPTaskPanelNavigationTheme::CTKPTaskPanelNavigationTheme()
{
    // The inherited single line format with DT_CENTER added; all flags are repeated because the
    // assignment replaces the old value.
    m_nCaptionTextFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_CENTER;
}

void CTKPTaskPanelNavigationTheme::RefreshMetrics()
{
    CTKPTaskPanelShortcutBarGradientTheme::RefreshMetrics();
    // Computed anew from the font, so the inherited height does not count: a space height of 16
    // gives 22, one of 20 gives 23.
    m_nCaptionHeight = (std::max)(22, SpaceHeight(m_fntCaption) + 3);
    m_groupNormal.grcClient.SetStandardValue(Sys(5), Sys(5));
    SetColor(m_groupNormal.clrLink, Sys(5));
    SetColor(m_groupNormal.clrLinkHot, Sys(5));
    CopyNormalToSpecial();
}

void CTKPTaskPanelNavigationTheme::FillTaskPanel(CDC* dc, CTKPTaskPanel* panel)
{
    CRect client;
    panel->GetClientRect(client);
    // As in the ToolboxOffice theme, the gradient covers the longer of the window and GetMember84.
    CRect rect(client.left, 0, client.right, (std::max)(static_cast<int>(client.bottom), panel->GetMember84()));
    CTKPDrawUtil::GradientFillColorSet(dc, rect, CTKPColorTable::Get().GetGradient(0), FALSE, nullptr);
}

// The client area shows gradient 0 of the colour table, the same one FillTaskPanel uses, and does
// not read the group's client colour.
void CTKPTaskPanelNavigationTheme::DrawGroupClientFace(CDC* dc, CTKPTaskPanelGroup* group, CRect rect)
{
    CTKPDrawUtil::GradientFillColorSet(dc, rect, CTKPColorTable::Get().GetGradient(0), FALSE, nullptr);
    group->DrawCaptionImage(dc, rect.left, rect.top);
    if (group->IsExpanded() || group->IsAnimating())
        DrawGroupClientItems(dc, group, rect);
    // The line under the caption is drawn last so that neither the caption image nor the items
    // cover it.
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, Sys(54));
}

// Pressed again wins over hot, and an idle caption shows gradient 3. There is no edge all round,
// only a line at the top between neighbouring groups.
CRect CTKPTaskPanelNavigationTheme::DrawGroupCaptionBackground(CDC* dc, CTKPTaskPanelGroup* group, CRect r)
{
    if (group->IsHot() || group->IsPressed())
        CTKPDrawUtil::GradientFillColorSet(dc, r, group->IsPressed() ? m_grcCaptionPressed : m_grcCaptionHot, FALSE,
                                           nullptr);
    else
        CTKPDrawUtil::GradientFillColorSet(dc, r, CTKPColorTable::Get().GetGradient(3), FALSE, nullptr);
    // The first group has no group above it to be separated from.
    if (group->GetIndex() != 0)
        dc->FillSolidRect(r.left, r.top, r.Width(), 1, Sys(54));
    return r;
}
