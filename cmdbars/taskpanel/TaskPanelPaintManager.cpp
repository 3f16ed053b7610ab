// The task panel paint manager: its state, fonts and metrics, the margin
// queries the panel lays itself out with, the base colours and the colour
// arithmetic.
#include "cmdbars/taskpanel/TaskPanel.h"

#include "cmdbars/common/ColorTable.h"

#include <algorithm>
#include <cmath>

// Holds the colours, fonts and margins a task panel is drawn with, plus the colour arithmetic the
// themes share. RefreshMetrics reloads the standard values from the system; a theme's own
// RefreshMetrics calls up to it first and then overwrites what it wants different, so a value set
// before that call may be lost. Normal and special groups each have a colour set, picked by
// GetGroupColors. The margin queries combine what an item, group or panel asks for with the
// manager's defaults. The manager also owns the AlphaBlend library handle, two icons and the shell
// bitmaps until it is destroyed.
CTKPTaskPanelPaintManager::CTKPTaskPanelPaintManager()
{
    m_hMsImg32 = ::LoadLibraryW(L"msimg32.dll");
    if (m_hMsImg32)
        m_pfnAlphaBlend = reinterpret_cast<PFNALPHABLEND>(::GetProcAddress(m_hMsImg32, "AlphaBlend"));
}

CTKPTaskPanelPaintManager::~CTKPTaskPanelPaintManager()
{
    if (m_hMsImg32)
        ::FreeLibrary(m_hMsImg32);
    if (m_hExpandIcon)
        ::DestroyIcon(m_hExpandIcon);
    if (m_hExpandIconSpecial)
        ::DestroyIcon(m_hExpandIconSpecial);
    DeleteShellStyleBitmaps();
}

// The index goes to the toolkit's colour table, so it may lie above the Win32 COLOR_ constants, as
// 31 to 36, 41 and 54 do in the themes.
COLORREF CTKPTaskPanelPaintManager::SysColor(int index)
{
    return CTKPColorTable::Get().GetColor(static_cast<UINT>(index));
}

// The flag is stored even for a null font, so a null call only decides whether RefreshMetrics may
// replace the caption font later.
void CTKPTaskPanelPaintManager::SetCaptionFont(const LOGFONTW* font, BOOL standard)
{
    m_bStandardCaptionFont = standard;
    if (!font)
        return;
    m_fntCaption.DeleteObject();
    m_fntCaption.CreateFontIndirect(font);
    // The caption never gets lower than 25 pixels here: a 16 pixel font gives 25, a 30 pixel font
    // gives 30. Themes that want a lower caption set the height again afterwards.
    m_nCaptionHeight = (std::max)(25, SpaceHeight(m_fntCaption));
}

// Measures one space on the screen DC, which gives the line height of the font. The result is 0
// without a DC, so callers put a minimum around it.
int CTKPTaskPanelPaintManager::SpaceHeight(CFont& font)
{
    int height = 0;
    HWND desktop = ::GetDesktopWindow();
    HDC dc = ::GetDC(desktop);
    if (dc) {
        // The old object is selected back before the release, because a font still selected in a
        // DC cannot be deleted properly.
        HGDIOBJ old = ::SelectObject(dc, font.GetSafeHandle());
        SIZE size{};
        ::GetTextExtentPoint32W(dc, L" ", 1, &size);
        height = size.cy;
        ::SelectObject(dc, old);
        ::ReleaseDC(desktop, dc);
    }
    return height;
}

// Builds the four item fonts from one description. Face, height and the other attributes come from
// the caller, while weight and underline are overwritten.
void CTKPTaskPanelPaintManager::SetItemFont(const LOGFONTW* font, BOOL standard)
{
    m_bStandardItemFont = standard;
    if (!font)
        return;
    LOGFONTW lf = *font;
    // CreateFontIndirect attaches a new handle and needs an empty CFont, so the old fonts go
    // first.
    m_fntItem.DeleteObject();
    m_fntItemBold.DeleteObject();
    m_fntItemUnderline.DeleteObject();
    m_fntItemBoldUnderline.DeleteObject();
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = FALSE;
    m_fntItem.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_fntItemUnderline.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    // The same structure is reused, so the underline left from the previous font must be cleared.
    lf.lfUnderline = FALSE;
    m_fntItemBold.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_fntItemBoldUnderline.CreateFontIndirect(&lf);
}

// Fonts marked as not standard survive a refresh; the standard colours are rewritten on each call.
void CTKPTaskPanelPaintManager::RefreshMetrics()
{
    CTKPColorTable::RefreshIfDue();

    LOGFONTW lf{};
    ::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    if (m_bStandardItemFont)
        SetItemFont(&lf, TRUE);
    // SetItemFont worked on its own copy, so lf still holds the system's values here and the
    // weight set below affects the caption alone.
    if (m_bStandardCaptionFont) {
        lf.lfWeight = m_bBoldCaption ? FW_BOLD : FW_NORMAL;
        lf.lfUnderline = FALSE;
        SetCaptionFont(&lf, TRUE);
    }

    // The Explorer theme sets 0.5 for one system theme only; without this reset the value would
    // outlive a switch to another.
    m_groupNormal.dCaptionGradientStart = 0.0;
    m_groupSpecial.dCaptionGradientStart = 0.0;
    m_bOpenRightEdge = FALSE;

    m_grcBackground.SetStandardValue(SysColor(COLOR_WINDOW), SysColor(COLOR_WINDOW));
    m_groupSpecial.grcCaption.SetStandardValue(SysColor(COLOR_ACTIVECAPTION), SysColor(COLOR_ACTIVECAPTION));
    m_groupSpecial.clrClientBorder.m_clrStandard = SysColor(COLOR_ACTIVECAPTION);
    m_groupSpecial.clrCaptionText.m_clrStandard = SysColor(COLOR_CAPTIONTEXT);
    m_groupSpecial.clrCaptionTextHot.m_clrStandard = SysColor(COLOR_CAPTIONTEXT);
    m_groupSpecial.grcClient.SetStandardValue(SysColor(COLOR_WINDOW), SysColor(COLOR_WINDOW));
    m_groupNormal.grcCaption.SetStandardValue(SysColor(COLOR_BTNFACE), SysColor(COLOR_BTNFACE));
    m_groupNormal.clrClientBorder.m_clrStandard = SysColor(COLOR_BTNFACE);
    m_groupNormal.clrCaptionText.m_clrStandard = SysColor(COLOR_BTNTEXT);
    m_groupNormal.clrCaptionTextHot.m_clrStandard = SysColor(COLOR_BTNTEXT);
    m_groupNormal.grcClient.SetStandardValue(SysColor(COLOR_WINDOW), SysColor(COLOR_WINDOW));
    for (CTKPTaskPanelGroupColors* set : {&m_groupNormal, &m_groupSpecial}) {
        set->clrItemText.m_clrStandard = SysColor(COLOR_BTNTEXT);
        set->clrLink.m_clrStandard = SysColor(COLOR_BTNTEXT);
        set->clrLinkHot.m_clrStandard = SysColor(COLOR_HIGHLIGHT);
        set->clrLinkHighlight.m_clrStandard = SysColor(COLOR_BTNTEXT);
    }

    m_bRoundLeftCorner = m_bRoundRightCorner = FALSE;
    m_nExpandButtonStyle = 2;

    // Style 0 sets only a hot colour and a two-coloured border; the other styles also set selected
    // and pressed colours.
    if (m_nHighlightStyle == 0) {
        m_clrHighlightHot.m_clrStandard = SysColor(COLOR_BTNFACE);
        m_grcHighlightBorder.SetStandardValue(RGB(0x80, 0x80, 0x80), RGB(0xC6, 0xC6, 0xC6));
    } else {
        m_clrHighlightHot.m_clrStandard = SysColor(31);
        m_clrHighlightSelected.m_clrStandard = SysColor(36);
        m_clrHighlightPressed.m_clrStandard = SysColor(33);
        m_grcHighlightBorder.SetStandardValue(SysColor(32), SysColor(32));
        const int theme = CTKPColorTable::Get().GetSystemTheme();
        if (m_nHighlightStyle == 2 && theme != TKPTHEME_NONE) {
            // COLORREF keeps red in the low byte, so 0xC2EEFF is red FF, green EE, blue C2.
            m_clrHighlightHot.m_clrStandard = 0xC2EEFF;
            m_clrHighlightPressed.m_clrStandard = 0x3E80FE;
            m_clrHighlightSelected.m_clrStandard = 0x6FC0FF;
            COLORREF border = theme == TKPTHEME_BLUE    ? 0x800000
                              : theme == TKPTHEME_OLIVE ? 0x385D3F
                              : theme == TKPTHEME_SILVER ? 0x6F4B4B
                                                        : SysColor(32);
            m_grcHighlightBorder.SetStandardValue(border, border);
        }
    }
}

// A null group gets the normal set. The pointer refers to a member of the manager and must not be
// deleted.
CTKPTaskPanelGroupColors* CTKPTaskPanelPaintManager::GetGroupColors(const CTKPTaskPanelGroup* group)
{
    return group && group->IsSpecialGroup() ? &m_groupSpecial : &m_groupNormal;
}

// Each side is resolved separately, and 0 is a real margin. Own (default, 0, 5, default) with
// defaults (12, 4, 12, 6) gives (12, 0, 5, 6).
CRect CTKPTaskPanelPaintManager::ResolveMargins(const CRect& own, const CRect& defaults)
{
    return CRect(own.left == TKP_TP_DEFAULT ? defaults.left : own.left,
                 own.top == TKP_TP_DEFAULT ? defaults.top : own.top,
                 own.right == TKP_TP_DEFAULT ? defaults.right : own.right,
                 own.bottom == TKP_TP_DEFAULT ? defaults.bottom : own.bottom);
}

CRect CTKPTaskPanelPaintManager::GetItemOuterMargins(const CTKPTaskPanelGroupItem* item) const
{
    return ResolveMargins(item->m_rcMargins, m_rcItemOuterMargins);
}

// Inner margins have no override per item, so the argument is ignored.
CRect CTKPTaskPanelPaintManager::GetItemInnerMargins(const CTKPTaskPanelGroupItem*) const
{
    return m_rcItemInnerMargins;
}

CRect CTKPTaskPanelPaintManager::GetGroupOuterMargins(const CTKPTaskPanelGroup* group) const
{
    return ResolveMargins(group->m_rcMarginsOuter, m_rcGroupOuterMargins);
}

CRect CTKPTaskPanelPaintManager::GetItemIconPadding(const CTKPTaskPanelItem* item) const
{
    return ResolveMargins(item->m_rcIconPadding, item->IsGroup() ? m_rcGroupIconPadding : m_rcItemIconPadding);
}

CRect CTKPTaskPanelPaintManager::GetGroupInnerMargins(const CTKPTaskPanelGroup* group) const
{
    return ResolveMargins(group->m_rcMarginsInner, m_rcGroupInnerMargins);
}

CRect CTKPTaskPanelPaintManager::GetControlMargins(const CTKPTaskPanel* panel) const
{
    return ResolveMargins(panel->GetMargins(), m_rcControlMargins);
}

int CTKPTaskPanelPaintManager::GetGroupSpacing(const CTKPTaskPanel* panel) const
{
    int own = panel->GetGroupSpacingField();
    return own == TKP_TP_DEFAULT ? m_nGroupSpacing : own;
}

// A caption under 26 pixels wide gets no button, so its text keeps the full width. The 23 matches
// the distance from the right edge at which DrawCircularButton places its button.
int CTKPTaskPanelPaintManager::GetCaptionButtonWidth(const CTKPTaskPanelGroup* group, CRect rect) const
{
    if (!group->IsExpandable() || rect.Width() < 26)
        return 0;
    switch (m_nExpandButtonStyle) {
    case 1:
    case 2: return 23;
    case 3: return 19;
    default: return 0;
    }
}

CPoint CTKPTaskPanelPaintManager::GetHighlightOffset(const CTKPTaskPanelGroupItem* item) const
{
    return item->IsSelected() && m_nHighlightStyle == 0 ? CPoint(1, 1) : CPoint(0, 0);
}

// The weight n is the share of a out of 255, not a percentage: 255 gives a, 0 gives b. Channels
// 200 and 100 with n = 128 give (100 * 127 + 200 * 128) / 255 = 150.
COLORREF CTKPTaskPanelPaintManager::MixColors(COLORREF a, COLORREF b, int n)
{
    auto mix = [n](int ca, int cb) { return (std::min)(255, (std::max)(0, (cb * (255 - n) + ca * n) / 255)); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// All three results lie between 0 and 1. Hue counts sixths of the circle before the division: pure
// blue is 4 + 0, then 4 / 6 = 0.667.
void CTKPTaskPanelPaintManager::RGBtoHSL(COLORREF color, double& h, double& s, double& l)
{
    const double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0, b = GetBValue(color) / 255.0;
    const double max = (std::max)({r, g, b}), min = (std::min)({r, g, b});
    l = (max + min) / 2;
    // A grey has no hue, and d would be 0 in the divisions below.
    if (max == min) {
        h = s = 0;
        return;
    }
    const double d = max - min;
    s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
    if (r == max)
        h = (g - b) / d;
    else if (g == max)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    h /= 6;
    // Red with more blue than green comes out negative: RGB(255, 0, 128) gives about -0.084, which
    // wraps to 0.916.
    if (h < 0)
        h += 1;
}

COLORREF CTKPTaskPanelPaintManager::HSLtoRGB(double h, double s, double l)
{
    if (s == 0) {
        int v = static_cast<int>(l * 255);
        return RGB(v, v, v);
    }
    // q and p are the highest and lowest channel. For h = 0, s = 1, l = 0.5 they are 1 and 0, so
    // red becomes 255 and green and blue 0.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    // One step of wrapping is enough, because a hue from 0 to 1 shifted by a third stays between
    // -1/3 and 4/3.
    auto f = [p, q](double t) {
        if (t < 0)
            t += 1;
        else if (t > 1)
            t -= 1;
        if (6 * t < 1)
            return p + (q - p) * 6 * t;
        if (2 * t < 1)
            return q;
        if (3 * t < 2)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    return RGB(static_cast<int>(f(h + 1.0 / 3) * 255), static_cast<int>(f(h) * 255),
               static_cast<int>(f(h - 1.0 / 3) * 255));
}

// The frame goes on last, since the fill covers the whole rectangle including its edge pixels.
void CTKPTaskPanelPaintManager::FillAndFrameRect(CDC* dc, CRect rect, COLORREF border, COLORREF fill)
{
    dc->FillSolidRect(rect, fill);
    dc->Draw3dRect(rect, border, border);
}
