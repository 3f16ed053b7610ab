// Task panel themes: the looks selected by theme code.
#include "cmdbars/taskpanel/TaskPanel.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/taskpanel/TaskPanelThemeColors.h"

#include <algorithm>

using namespace taskpanel_theme;

namespace {

// Passes its arguments straight to the colour table, so the weights given here are read by
// BlendColors and are not MixColors weights out of 255.
COLORREF Blend(COLORREF a, COLORREF b, int percent)
{
    return CTKPColorTable::BlendColors(a, b, percent);
}

}  // namespace

// Returns a new object that the caller must delete. The theme constructors only set margins,
// flags, text formats and the highlight style; call RefreshMetrics before drawing to get the
// theme's colours and fonts.
CTKPTaskPanelPaintManager* CreateTaskPanelTheme(int code)
{
    switch (code) {
    case 0: return new CTKPTaskPanelPaintManager;
    case 1: return new CTKPTaskPanelTaskPaneTheme;
    case 3: return new CTKPTaskPanelFramedTheme;
    case 4: return new CTKPTaskPanelListTheme;
    case 5: return new CTKPTaskPanelListXPTheme;
    case 6: return new CTKPTaskPanelFramedXPTheme;
    case 7: return new CTKPTaskPanelToolboxTheme;
    case 8: return new CTKPTaskPanelToolboxOfficeTheme;
    case 9: return new CTKPTaskPanelShortcutBarTheme;
    case 10: return new CTKPTaskPanelShortcutBarOfficeTheme;
    case 11: return new CTKPTaskPanelShortcutBarGradientTheme;
    case 12: return new CTKPTaskPanelNavigationTheme;
    // Code 2 has no case of its own, so it arrives here together with unknown codes.
    default: return new CTKPTaskPanelExplorerTheme;
    }
}

// --- TaskPane (1) ------------------------------------------------------------------------

CTKPTaskPanelTaskPaneTheme::CTKPTaskPanelTaskPaneTheme()
{
    // The zero right margin goes with RefreshMetrics below, which rounds only the left corner and
    // opens the right edge.
    m_rcControlMargins.SetRect(8, 8, 0, 8);
    m_nGroupSpacing = 15;
    // The base RefreshMetrics reads this style to choose the highlight colours, so it has to be
    // set before the first refresh.
    m_nHighlightStyle = 2;
}

// The base call comes first because it resets the button style, corners, open edge and colours
// that are changed here.
void CTKPTaskPanelTaskPaneTheme::RefreshMetrics()
{
    CTKPTaskPanelPaintManager::RefreshMetrics();
    // Style 0 makes GetCaptionButtonWidth return 0, so no room is kept for a button.
    m_nExpandButtonStyle = 0;
    // A caption font supplied by the caller stays, along with the height SetCaptionFont gave it.
    // The system font is read again because this theme needs its own height and face.
    if (m_bStandardCaptionFont) {
        LOGFONTW lf{};
        ::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
        lf.lfWeight = FW_BOLD;
        lf.lfUnderline = FALSE;
        // A positive lfHeight asks for the height of the whole character cell, internal leading
        // included.
        lf.lfHeight = 18;
        // Without Tahoma the face of the icon title font is kept.
        if (CTKPDrawUtil::FontExists(L"Tahoma"))
            lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
        SetCaptionFont(&lf, TRUE);
        // SetCaptionFont has just applied its minimum of 25; this lowers it to 20, so the order of
        // the two matters.
        m_nCaptionHeight = (std::max)(20, SpaceHeight(m_fntCaption));
    }
    struct Row {
        COLORREF background[2], caption[2], captionText, client, link;
    };
    const Row rows[3] = {
        {{0xFEECDD, 0xC97A4A}, {0xF9DBC4, 0xE08F65}, 0x862D00, 0xFEECDD, 0xB23D00},
        {{0xE7F2F3, 0x98C6BE}, {0xAEDFD2, 0x80B0A1}, 0x466B5A, 0xE7F2F3, 0xB23D00},
        {{0xF4EEEE, 0xC3B0B1}, {0xDECFCF, 0xBFA8A9}, 0x795B5C, 0xF4EEEE, 0xB23D00},
    };
    const int t = Theme();
    Row row;
    // The table covers themes 1 to 3 only, and t - 1 is its index. Other values, 0 included, mix
    // the colours from the system's, so the look follows the user's scheme.
    if (t >= 1 && t <= 3) {
        row = rows[t - 1];
    } else {
        row = {{Blend(Sys(15), Sys(5), 50), Sys(15)},
               {Blend(Sys(15), Sys(5), 39), Blend(Sys(15), Sys(5), 70)},
               Sys(18),
               Blend(Sys(15), Sys(5), 49),
               0xFF0000};
    }
    m_grcBackground.SetStandardValue(row.background[0], row.background[1]);
    m_groupNormal.grcCaption.SetStandardValue(row.caption[0], row.caption[1]);
    SetColor(m_groupNormal.clrCaptionText, row.captionText);
    SetColor(m_groupNormal.clrCaptionTextHot, row.captionText);
    m_groupNormal.grcClient.SetStandardValue(row.client, row.client);
    SetColor(m_groupNormal.clrLink, row.link);
    SetColor(m_groupNormal.clrLinkHot, row.link);
    SetColor(m_groupNormal.clrClientBorder, Sys(5));
    // Has to follow the last change to m_groupNormal, or special groups would get the base values.
    CopyNormalToSpecial();
    m_bRoundLeftCorner = TRUE;
    m_bRoundRightCorner = FALSE;
    m_bOpenRightEdge = TRUE;
}

// --- Explorer (2, and every code not listed) ----------------------------------------------

CTKPTaskPanelExplorerTheme::CTKPTaskPanelExplorerTheme()
{
    m_nHighlightStyle = 2;
}

// Normal and special groups differ in this theme, so both sets are filled and CopyNormalToSpecial
// is not called.
void CTKPTaskPanelExplorerTheme::RefreshMetrics()
{
    CTKPTaskPanelPaintManager::RefreshMetrics();
    const int t = Theme();
    // Without a system theme, and without a request to imitate XP, the plain look from the base
    // stays, including its button style 2 and square corners.
    if (!m_bEmulateXPLook && t == 0)
        return;
    m_nExpandButtonStyle = 1;
    m_bRoundLeftCorner = m_bRoundRightCorner = TRUE;
    SetColor(m_groupNormal.clrClientBorder, Sys(5));
    SetColor(m_groupSpecial.clrClientBorder, Sys(5));

    struct Row {
        COLORREF background[2], specialCaption[2], specialText, specialTextHot, specialClient, normalCaption[2],
            normalText, normalTextHot, normalClient, link, linkHot;
    };
    // The values are COLORREFs with blue in the high byte: 0xE7A27B is red 7B, green A2, blue E7.
    // The order within a row must match the members of Row.
    const Row rows[3] = {
        {{0xE7A27B, 0xD67563}, {0xB54900, 0xCE5D29}, 0xFFFFFF, 0xFF8E42, 0xFFF3EF, {0xFFFFFF, 0xF7D3C6}, 0xC65D21,
         0xFF8E42, 0xF7DFD6, 0xC65D21, 0xFF8E42},
        {{0xADD9CC, 0x84BDA5}, {0x408C77, 0x67A896}, 0xFFFFFF, 0xB8E7E0, 0xECF6F6, {0xECFCFF, 0xB8E7E0}, 0x2D6656,
         0x1D9272, 0xECF6F6, 0x2D6656, 0x1D9272},
        {{0xD4C8C4, 0xC8B3B1}, {0x927777, 0xC7B6B4}, 0xFFFFFF, 0xE6E6E6, 0xF5F1F0, {0xFFFFFF, 0xE0D7D6}, 0x3D3D3F,
         0x7C7C7E, 0xF5F1F0, 0x3D3D3F, 0x7C7C7E},
    };
    Row row;
    if (t >= 1 && t <= 3) {
        row = rows[t - 1];
    } else {
        // Reached with emulation on and no system theme, or with a theme code above 3. k is the
        // special client colour and also the start of the normal one, which keeps 230 of 255 parts
        // of it and takes the rest from Sys(2).
        const COLORREF k = MixColors(Sys(15), Sys(5), 24);
        row = {{MixColors(Sys(3), Sys(5), 128), MixColors(Sys(2), Sys(5), 192)},
               {Sys(2), MixColors(Sys(2), Sys(5), 92)},
               Sys(9),
               MixColors(Sys(20), Sys(13), 128),
               k,
               {Sys(5), MixColors(Sys(3), Sys(5), 92)},
               MixColors(Sys(13), Sys(18), 192),
               MixColors(Sys(13), Sys(18), 240),
               MixColors(k, Sys(2), 230),
               Sys(18),
               Sys(13)};
    }
    m_grcBackground.SetStandardValue(row.background[0], row.background[1]);
    m_groupSpecial.grcCaption.SetStandardValue(row.specialCaption[0], row.specialCaption[1]);
    SetColor(m_groupSpecial.clrCaptionText, row.specialText);
    SetColor(m_groupSpecial.clrCaptionTextHot, row.specialTextHot);
    m_groupSpecial.grcClient.SetStandardValue(row.specialClient, row.specialClient);
    m_groupNormal.grcCaption.SetStandardValue(row.normalCaption[0], row.normalCaption[1]);
    // Only theme 1 starts its normal caption gradient later; the base has already put the others
    // back to 0.
    if (t == 1)
        m_groupNormal.dCaptionGradientStart = 0.5;
    SetColor(m_groupNormal.clrCaptionText, row.normalText);
    SetColor(m_groupNormal.clrCaptionTextHot, row.normalTextHot);
    m_groupNormal.grcClient.SetStandardValue(row.normalClient, row.normalClient);
    for (CTKPTaskPanelGroupColors* set : {&m_groupNormal, &m_groupSpecial}) {
        SetColor(set->clrLink, row.link);
        SetColor(set->clrLinkHot, row.linkHot);
    }
    // Comes last because the fallback icons are tinted with the second caption colours set above.
    LoadShellStyleBitmaps();
}

// --- Framed (3) ----------------------------------------------------------------------------

CTKPTaskPanelFramedTheme::CTKPTaskPanelFramedTheme()
{
    // Captions may wrap over several lines, so their height is measured in DrawGroupCaption.
    // DT_NOPREFIX shows ampersands as they are.
    m_nCaptionTextFormat = DT_WORDBREAK | DT_NOPREFIX;
    m_rcGroupIconPadding.SetRect(0, 0, 3, 0);
}

void CTKPTaskPanelFramedTheme::RefreshMetrics()
{
    CTKPTaskPanelPaintManager::RefreshMetrics();
    m_nExpandButtonStyle = 3;
    m_grcBackground.SetStandardValue(Sys(1), Sys(1));
    m_groupNormal.grcClient.SetStandardValue(Sys(5), Sys(5));
    SetColor(m_groupNormal.clrClientBorder, Sys(18));
    SetColor(m_groupNormal.clrLink, Sys(18));
    SetColor(m_groupNormal.clrLinkHot, Sys(13));
    CopyNormalToSpecial();
}

// Draws one rounded frame around all groups, from the first visible caption to the last visible
// client area, over the background the base has filled.
void CTKPTaskPanelFramedTheme::FillTaskPanel(CDC* dc, CTKPTaskPanel* panel)
{
    CTKPTaskPanelPaintManager::FillTaskPanel(dc, panel);
    if (!m_bFramed)
        return;
    CTKPTaskPanelGroups* groups = panel->GetGroups();
    CTKPTaskPanelGroup* first = static_cast<CTKPTaskPanelGroup*>(groups->GetFirstVisibleItem());
    CTKPTaskPanelGroup* last = static_cast<CTKPTaskPanelGroup*>(groups->GetLastVisibleItem());
    if (!first || !last)
        return;
    CRect caption = first->GetCaptionRect();
    // The frame reaches past the groups: a caption of (10, 20, 210, 45) and a last client bottom
    // of 300 give (9, 17, 211, 308).
    CRect frame(caption.left - 1, caption.top - 3, caption.right + 1, last->GetClientRect().bottom + 8);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, m_groupNormal.clrClientBorder);
    CBrush brush;
    brush.CreateSolidBrush(m_groupNormal.grcClient.m_clrSecond);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->RoundRect(frame, CPoint(10, 10));
    // The old objects go back before the local pen and brush are destroyed, since GDI objects must
    // not be deleted while selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// Works in two modes. With draw FALSE it paints nothing and returns the height the caption needs;
// with draw TRUE it paints and returns 0. Button width, insets, icon space and text format must
// agree in both branches, or wrapped text will not fit the height that was measured.
int CTKPTaskPanelFramedTheme::DrawGroupCaption(CDC* dc, CTKPTaskPanelGroup* group, BOOL draw)
{
    CFont* oldFont = dc->SelectObject(&m_fntCaption);
    int result = 0;
    CRect r = group->GetCaptionRect();
    if (!draw) {
        if (group->IsCaptionVisible()) {
            CRect t = r;
            t.right -= GetCaptionButtonWidth(group, r);
            if (!m_bCaptionUnderline)
                t.DeflateRect(13, 0, 13, 0);
            CTKPTaskPanel* panel = group->GetTaskPanel();
            // 32 stands in for the icon width while the group has no panel.
            const int cx = panel ? panel->GetLargeIconSize().cx : 32;
            if (group->GetImage(cx)) {
                const CRect p = GetItemIconPadding(group);
                t.left += p.left + p.right + cx;
            }
            // An empty caption is measured as a space, so it still gets the height of one line.
            CString text = group->GetCaption().IsEmpty() ? CString(L" ") : group->GetCaption();
            dc->DrawText(text, -1, t, m_nCaptionTextFormat | DT_CALCRECT);
            // The 5 pixels match the top inset in the drawing branch.
            result = t.Height() + 5;
        }
    } else if (group->IsCaptionVisible() && !r.IsRectEmpty()) {
        // The button is drawn first, and the rectangle it returns is what is left for the icon and
        // text.
        CRect t = DrawGroupCaptionButton(dc, group, r);
        if (!m_bCaptionUnderline)
            t.DeflateRect(13, 5, 13, 0);
        DrawGroupCaptionIcon(dc, group, t, 0, 0);
        dc->SetBkMode(TRANSPARENT);
        // The item text colour of the normal set is used for special groups as well, not a caption
        // colour.
        dc->SetTextColor(group->GetEnabled() ? static_cast<COLORREF>(m_groupNormal.clrItemText) : Sys(COLOR_GRAYTEXT));
        DrawItemCaption(dc, group, t, m_nCaptionTextFormat);
        // The line runs along the last pixel row of the full caption, under the button too, which
        // is why it uses r and not t.
        if (m_bCaptionUnderline)
            dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, m_groupNormal.grcCaption.m_clrFirst);
        if (group->IsFocused() && group->GetTaskPanel()->IsDrawFocusRect()) {
            // DT_CALCRECT shrinks a copy to the size of the text, so the focus frame surrounds the
            // words and not the whole caption.
            CRect focus = t;
            dc->DrawText(group->GetCaption(), -1, focus, m_nCaptionTextFormat | DT_CALCRECT);
            DrawFocusRect(dc, focus);
        }
    }
    dc->SelectObject(oldFont);
    return result;
}

void CTKPTaskPanelFramedTheme::DrawGroupClientFace(CDC* dc, CTKPTaskPanelGroup* group, CRect r)
{
    dc->FillSolidRect(r, GetGroupColors(group)->grcClient.m_clrSecond);
    group->DrawCaptionImage(dc, r.left, r.top);
    // Items are also drawn while the group animates, so the contents stay visible as it closes.
    if (group->IsExpanded() || group->IsAnimating())
        DrawGroupClientItems(dc, group, r);
}

// --- List (4): the converter's look ------------------------------------------------------------

CTKPTaskPanelListTheme::CTKPTaskPanelListTheme()
{
    // The underline takes the place of the frame. It also drops the 13 pixel side insets in the
    // Framed theme's DrawGroupCaption.
    m_bCaptionUnderline = TRUE;
    m_nHighlightStyle = 1;
    m_bFramed = FALSE;
}

void CTKPTaskPanelListTheme::RefreshMetrics()
{
    CTKPTaskPanelPaintManager::RefreshMetrics();
    m_nExpandButtonStyle = 0;
    m_grcBackground.SetStandardValue(Sys(41), Sys(41));
    m_groupNormal.grcClient.SetStandardValue(Sys(41), Sys(41));
    // The Framed theme's DrawGroupCaption draws its underline in this caption colour. Background
    // and client area share one colour, so the groups have no visible box.
    m_groupNormal.grcCaption.SetStandardValue(Sys(16), Sys(16));
    // In a COLORREF this is pure blue, and the hot link does not change colour.
    SetColor(m_groupNormal.clrLink, 0xFF0000);
    SetColor(m_groupNormal.clrLinkHot, 0xFF0000);
    CopyNormalToSpecial();
}

// --- ListXP (5) ----------------------------------------------------------------------------------

CTKPTaskPanelListXPTheme::CTKPTaskPanelListXPTheme()
{
    m_nHighlightStyle = 2;
}

void CTKPTaskPanelListXPTheme::RefreshMetrics()
{
    CTKPTaskPanelPaintManager::RefreshMetrics();
    m_nExpandButtonStyle = 0;
    COLORREF b, c;
    // b serves as background and client colour, c as caption colour. Themes 1 to 3 have fixed
    // pairs; other values take them from the system colours.
    switch (Theme()) {
    case 1: b = 0xFEECDD, c = 0xE0A47B; break;
    case 2: b = 0xE7F2F3, c = 0xB1BBBC; break;
    case 3: b = 0xF4EEEE, c = 0xBBA0A1; break;
    default: b = Blend(Sys(15), Sys(5), 50), c = Sys(16); break;
    }
    m_grcBackground.SetStandardValue(b, b);
    m_groupNormal.grcClient.SetStandardValue(b, b);
    m_groupNormal.grcCaption.SetStandardValue(c, c);
    SetColor(m_groupNormal.clrLink, 0xFF0000);
    SetColor(m_groupNormal.clrLinkHot, 0xFF0000);
    CopyNormalToSpecial();
}
