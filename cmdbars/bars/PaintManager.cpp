/*
 * Keeps the process-wide current paint manager and implements the colours, fonts and simple shapes
 * that the themes share. Making a manager current releases the previous one and calls
 * RefreshMetrics, which rebuilds the fonts and reloads the colour slots. Drawing code then reads
 * those results through GetColor and GetControlFont, so a manager has to be refreshed before it
 * draws. GetCurrent creates the default theme on demand, while PeekCurrent may answer null.
 */
#include "cmdbars/bars/PaintManager.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/bars/ThemeFlat.h"
#include "cmdbars/bars/ThemeGradient.h"
#include "cmdbars/bars/ThemeNative.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/OSVersionInfo.h"

#include <algorithm>
#include <cwchar>

namespace {

// Owns one reference, taken over from whoever passed the manager to SetCustomTheme: no reference
// is added there, and InternalRelease gives it up on replacement or at exit.
CTKPBarPaintManager* g_pCurrent = nullptr;

// Releases the current manager when the program ends.
struct CurrentReleaser {
    ~CurrentReleaser() { CTKPBarPaintManager::ReleaseCurrent(); }
} g_releaser;

}  // namespace

CTKPBarPaintManager::CTKPBarPaintManager()
{
    // Derived icon variants are made again in the new theme's colours.
    CTKPImageManager::Get()->RefreshAll();
}

CTKPBarPaintManager::~CTKPBarPaintManager() = default;

// Neither makes the manager current nor refreshes its metrics; SetCustomTheme does both. Creating
// one already has a side effect, since the base constructor refreshes the image manager.
CTKPBarPaintManager* CTKPBarPaintManager::CreateTheme(int code)
{
    CTKPBarPaintManager* manager;
    switch (code) {
    case TKPTHEME_FLAT:
        manager = new CTKPBarThemeFlat;
        break;
    case TKPTHEME_GRADIENT:
        manager = new CTKPBarThemeGradient;
        break;
    case TKPTHEME_NATIVE:
        manager = new CTKPBarThemeNative;
        break;
    case TKPTHEME_GRADIENT_SYSTEM:
        manager = new CTKPBarThemeGradientSystem;
        break;
    default:
        manager = new CTKPBarThemeDefault;
        break;
    }
    manager->m_nThemeCode = code;
    return manager;
}

void CTKPBarPaintManager::SetCustomTheme(CTKPBarPaintManager* manager)
{
    if (!manager)
        return;
    CTKPBarPaintManager* old = g_pCurrent;
    // The new manager is installed before the old one is released, so code reached from the old
    // destructor already finds the new one. The comparison with old keeps a manager that is set a
    // second time from being released while it is still current.
    g_pCurrent = manager;
    if (old && old != manager)
        old->InternalRelease();
    manager->m_nThemeCode = TKPTHEME_CUSTOM;
    manager->RefreshMetrics();
}

void CTKPBarPaintManager::SetTheme(int code)
{
    SetCustomTheme(CreateTheme(code));
    // SetCustomTheme has just stamped TKPTHEME_CUSTOM, so the requested code is put back. While
    // RefreshMetrics runs, the manager therefore still reports the custom code.
    g_pCurrent->m_nThemeCode = code;
}

CTKPBarPaintManager* CTKPBarPaintManager::GetCurrent()
{
    if (!g_pCurrent)
        SetTheme(TKPTHEME_DEFAULT);
    return g_pCurrent;
}

CTKPBarPaintManager* CTKPBarPaintManager::PeekCurrent()
{
    return g_pCurrent;
}

void CTKPBarPaintManager::ReleaseCurrent()
{
    CTKPBarPaintManager* old = g_pCurrent;
    // Cleared before the release so that nothing reached from the destructor can pick up a manager
    // that is being destroyed.
    g_pCurrent = nullptr;
    if (old)
        old->InternalRelease();
}

COLORREF CTKPBarPaintManager::GetColor(int index) const
{
    // Callers may pass a slot number or a colour in the same parameter. Slots 0 to 61 are looked
    // up and anything else is returned as a COLORREF, so 62 means RGB(62, 0, 0). Colours with
    // values below 62 cannot be passed this way: black, which is 0, reads slot 0.
    if (index < 0 || index >= COLOR_SLOTS)
        return static_cast<COLORREF>(index);
    const CTKPColorValue& slot = m_colors[index];
    return slot.GetEffective();
}

// Overwrites the standard values of the given slots and skips indices outside the table. The base
// RefreshMetrics reloads the same values from the colour table, so colours set here last only
// until the next refresh.
void CTKPBarPaintManager::SetColors(int count, const UINT* indices, const COLORREF* colors)
{
    for (int i = 0; i < count; ++i)
        if (indices[i] < static_cast<UINT>(COLOR_SLOTS))
            m_colors[indices[i]].m_clrStandard = colors[i];
}

int CTKPBarPaintManager::GetColorScheme() const
{
    // Scheme 5 follows the system theme but falls back to 0 when theme colours are disabled;
    // scheme 4 takes the detected theme without looking at that switch. Other values are returned
    // as stored.
    const CTKPColorTable& table = CTKPColorTable::Get();
    if (m_nColorScheme == 5)
        return table.IsThemeColorsDisabled() ? 0 : table.GetSystemTheme();
    if (m_nColorScheme == 4)
        return table.GetDetectedTheme();
    return m_nColorScheme;
}

void CTKPBarPaintManager::RefreshMetrics()
{
    UpdateFonts();
    // The shared table has to be brought up to date before its colours are copied into the slots,
    // and the status text and disabled-icon colours further down have to wait for the copy because
    // they read the slots through GetColor.
    CTKPColorTable::RefreshIfDue();
    const CTKPColorTable& table = CTKPColorTable::Get();
    for (int i = 0; i < COLOR_SLOTS; ++i)
        m_colors[i].m_clrStandard = table.GetColor(static_cast<UINT>(i));
    m_clrShadow = 0;
    m_clrStatusText = GetColor(COLOR_BTNTEXT);
    m_grcDisabledIcon.SetStandardValue(GetColor(COLOR_BTNFACE), GetColor(COLOR_BTNSHADOW), 0.5f);
}

void CTKPBarPaintManager::UpdateFonts()
{
    const CTKNonClientInfo metrics;

    if (m_bFollowSystemFont) {
        LOGFONTW font{};
        HDC desktop = ::GetWindowDC(nullptr);
        // The character set comes from the screen DC, while height, weight, slant and face come
        // from the system menu font.
        font.lfCharSet = static_cast<BYTE>(::GetTextCharsetInfo(desktop, nullptr, 0));
        ::ReleaseDC(nullptr, desktop);
        font.lfHeight = CommandBarsFontHeight(metrics.lfMenuFont.lfHeight);
        font.lfWeight = metrics.lfMenuFont.lfWeight;
        font.lfItalic = metrics.lfMenuFont.lfItalic;
        // The structure was zeroed, so copying at most LF_FACESIZE - 1 characters leaves a
        // terminator even after a face name of full length.
        wcsncpy(font.lfFaceName, metrics.lfMenuFont.lfFaceName, LF_FACESIZE - 1);
        // Passing TRUE keeps m_bFollowSystemFont set, so the next UpdateFonts takes this branch
        // again.
        SetCommandBarsFont(&font, TRUE);
    }

    // Replaces a font only if it follows the system or has no handle yet; a font the application
    // has set is left alone. The old GDI object must be deleted before the CFont can hold a new
    // one.
    auto rebuild = [](CTKPFollowFont& target, const LOGFONTW& from) {
        if (target.m_bFollowSystem || !target.m_font.GetSafeHandle()) {
            target.m_font.DeleteObject();
            target.m_font.CreateFontIndirect(&from);
        }
    };
    rebuild(m_fontCaption, metrics.lfSmCaptionFont);
    LOGFONTW iconTitle{};
    ::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(iconTitle), &iconTitle, 0);
    rebuild(m_fontIconTitle, iconTitle);
    // The same LOGFONT serves both icon-title fonts, so the regular one must be built before the
    // weight is changed.
    iconTitle.lfWeight = FW_BOLD;
    rebuild(m_fontIconTitleBold, iconTitle);
}

LONG CTKPBarPaintManager::CommandBarsFontHeight(LONG menuHeight)
{
    // Menu fonts smaller than 11 pixels make unreadable bars.
    return menuHeight < 0 && menuHeight > -11 ? -11 : menuHeight;
}

// Builds the horizontal and vertical fonts from one LOGFONT, which is also used as scratch space:
// on return its face, orientation and escapement may differ, though the weight is restored. A null
// font changes only the follow-system flag and keeps the existing fonts. With useStandardFace
// FALSE, UpdateFonts stops replacing these fonts by the system menu font.
void CTKPBarPaintManager::SetCommandBarsFont(LOGFONTW* font, BOOL useStandardFace)
{
    m_bFollowSystemFont = useStandardFace;
    if (!font)
        return;
    m_fontRegular.DeleteObject();
    m_fontBold.DeleteObject();
    m_fontVert.DeleteObject();
    m_fontVertBold.DeleteObject();
    m_fontIconTitleBold.m_font.DeleteObject();

    if (_wcsicmp(font->lfFaceName, L"Tahoma") == 0)
        m_bStandardFaceSeen = TRUE;
    // Once Tahoma has been requested, the flag stays set for later calls. From then on a font with
    // character set 0 to 2 (ANSI, default or symbol) is switched to Tahoma, provided
    // useStandardFace is set and the face is installed.
    if (font->lfCharSet <= SYMBOL_CHARSET && useStandardFace && m_bStandardFaceSeen &&
        CTKPDrawUtil::FontExists(L"Tahoma"))
        wcscpy(font->lfFaceName, L"Tahoma");

    m_fontRegular.CreateFontIndirect(font);
    LONG weight = font->lfWeight;
    font->lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(font);
    font->lfWeight = weight;

    font->lfOrientation = 900;
    // Escapement counts tenths of a degree counterclockwise, so 2700 is 270 degrees and the text
    // runs downwards. Both vertical fonts use the face from GetDefaultFontName instead of the
    // caller's.
    font->lfEscapement = 2700;
    CString face = CTKPDrawUtil::GetDefaultFontName(m_bStandardFaceSeen);
    wcsncpy(font->lfFaceName, face, LF_FACESIZE - 1);
    font->lfFaceName[LF_FACESIZE - 1] = 0;
    m_fontVert.CreateFontIndirect(font);
    font->lfWeight = FW_BOLD;
    m_fontVertBold.CreateFontIndirect(font);
    font->lfWeight = weight;

    CDC screen;
    // The DC is borrowed from the screen and must go back through ReleaseDC. Detaching it first
    // keeps the CDC destructor from deleting it.
    screen.Attach(::GetDC(nullptr));
    m_nTextHeight = SpaceHeight(&screen, &m_fontRegular) + 6;
    ::ReleaseDC(nullptr, screen.Detach());
}

int CTKPBarPaintManager::SpaceHeight(CDC* dc, CFont* font)
{
    CTKPFontSelector select(dc, font->GetSafeHandle() ? font : nullptr);
    SIZE size{};
    ::GetTextExtentPoint32W(dc->GetSafeHdc(), L" ", 1, &size);
    return size.cy;
}

void CTKPBarPaintManager::DrawRectangle(CDC* dc, const CRect& rect, int borderIndex, int fillIndex)
{
    // An index of -1 leaves out that part. The fill comes first because it covers the edge pixels
    // too, and a border of the same index as the fill is skipped since it would not show.
    if (fillIndex != -1)
        dc->FillSolidRect(rect, GetColor(fillIndex));
    if (borderIndex != -1 && borderIndex != fillIndex)
        dc->Draw3dRect(rect, GetColor(borderIndex), GetColor(borderIndex));
}

void CTKPBarPaintManager::Draw3dRect(CDC* dc, const CRect& rect, int topLeftIndex, int bottomRightIndex)
{
    dc->Draw3dRect(rect, GetColor(topLeftIndex), GetColor(bottomRightIndex));
}

void CTKPBarPaintManager::DrawTriangle(CDC* dc, CPoint p1, CPoint p2, CPoint p3, COLORREF color)
{
    // Polygon outlines with the pen and fills with the brush; giving both one colour makes the
    // triangle solid up to its edge.
    CTKPPenSelector pen(dc->GetSafeHdc(), color);
    CTKPBrushSelector brush(dc->GetSafeHdc(), color);
    POINT points[3] = {p1, p2, p3};
    dc->Polygon(points, 3);
}

void CTKPBarPaintManager::Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    // LineTo leaves out the end point, so a line from x 0 to x 10 paints pixels 0 to 9.
    dc->LineTo(x2, y2);
}

void CTKPBarPaintManager::DrawLine(CDC* dc, int x1, int y1, int x2, int y2, int colorIndex)
{
    CTKPPenSelector pen(dc->GetSafeHdc(), GetColor(colorIndex));
    Line(dc, x1, y1, x2, y2);
}

void CTKPBarPaintManager::DrawCheckGlyph(CDC* dc, const CRect& rect, COLORREF color, BOOL rightToLeft)
{
    CTKPPenSelector pen(dc->GetSafeHdc(), color);
    // The strokes are laid out in a 20 by 20 cell centred on the rectangle, which may be smaller
    // than the cell. In a 16 by 16 rectangle at the origin x0 and y0 are -2, so the first stroke
    // starts at (4, 7). The second stroke repeats the first one pixel lower to thicken it.
    int x0 = rect.left + rect.Width() / 2 - 10;
    int y0 = rect.top + rect.Height() / 2 - 10;
    auto stroke = [&](int ax, int ay, int bx, int by, int cx, int cy) {
        dc->MoveTo(x0 + ax, y0 + ay);
        dc->LineTo(x0 + bx, y0 + by);
        dc->LineTo(x0 + cx, y0 + cy);
    };
    if (!rightToLeft) {
        stroke(6, 9, 8, 11, 13, 6);
        stroke(6, 10, 8, 12, 13, 7);
    } else {
        stroke(6, 7, 10, 11, 13, 8);
        stroke(6, 8, 10, 12, 13, 9);
    }
}

void CTKPBarPaintManager::DrawCheckMark(CDC* dc, const CRect& rect, COLORREF color, BOOL rightToLeft)
{
    DrawCheckGlyph(dc, rect, color, rightToLeft);
    if (m_bBoldCheckMarks) {
        CRect lower = rect;
        lower.OffsetRect(0, 1);
        DrawCheckGlyph(dc, lower, color, rightToLeft);
    }
}

void CTKPBarPaintManager::DrawDropDownArrow(CDC* dc, int left, int top, int right, int bottom, COLORREF color)
{
    // The triangle is 2s wide and s high. A box 16 wide gives s = 4, so the arrow is 8 by 4;
    // widths of 12 or less end at the minimum of 2.
    int s = (right - left) / 2 - 4;
    if (s < 2)
        s = 2;
    int cx = (left + right) / 2;
    int y = (top + bottom) / 2 - s / 2;
    DrawTriangle(dc, CPoint(cx - s, y), CPoint(cx + s, y), CPoint(cx, y + s), color);
}

void CTKPBarPaintManager::GradientFill(CDC* dc, const CRect& rect, COLORREF from, COLORREF to, BOOL horizontal,
                                       const CRect* clip)
{
    CTKPDrawUtil::GradientFillClipped(dc, rect, from, to, horizontal, clip ? static_cast<const RECT*>(*clip) : nullptr);
}

void CTKPBarPaintManager::DrawStatusPaneBorder(CDC* dc, const CRect& rect, BOOL)
{
    Draw3dRect(dc, rect, TKP_SUNKEN_TL, TKP_SUNKEN_BR);
}

void CTKPBarPaintManager::FillDockBar(CDC* dc, CTKPDockBar* dockBar)
{
    CRect client;
    dockBar->GetClientRect(&client);
    dc->FillSolidRect(client, GetColor(COLOR_BTNFACE));
}

CRect CTKPBarPaintManager::GetBarBorders(CTKPCommandBar*)
{
    return CRect(2, 2, 2, 2);
}

CFont* CTKPBarPaintManager::GetControlFont(CTKPCommandBar* bar, BOOL bold)
{
    // Without a bar the position counts as top, which selects the horizontal fonts.
    int position = bar ? bar->GetPosition() : TKPBAR_TOP;
    if (position == TKPBAR_LEFT || position == TKPBAR_RIGHT)
        return bold ? &m_fontVertBold : &m_fontVert;
    return bold ? &m_fontBold : &m_fontRegular;
}

CSize CTKPBarPaintManager::DrawFloatingCaption(CDC* dc, CTKPCommandBar* bar, BOOL draw, COLORREF fill, COLORREF textColor)
{
    CRect client;
    bar->GetClientRect(&client);
    CTKPFontSelector font(dc, GetCaptionFont()->GetSafeHandle() ? GetCaptionFont() : nullptr);
    SIZE space{};
    ::GetTextExtentPoint32W(dc->GetSafeHdc(), L" ", 1, &space);
    int h = space.cy;
    // The top is 3, so a bottom of 18 or h + 3 makes the caption as high as the larger of 15 and
    // h. A client 200 wide gives a caption 194 wide.
    CRect caption(3, 3, client.right - 3, h < 15 ? 18 : h + 3);
    if (draw) {
        dc->FillSolidRect(caption, fill);
        COLORREF oldText = dc->SetTextColor(textColor);
        int oldMode = dc->SetBkMode(TRANSPARENT);
        // Stops two caption heights short of the right edge, which keeps the title clear of the
        // buttons there.
        CRect text(5, 3, caption.right - 2 * caption.Height(), caption.bottom);
        dc->DrawText(bar->Title, text, DT_SINGLELINE | DT_VCENTER);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldText);
    }
    return caption.Size();
}

CRect CTKPBarPaintManager::SeparatorRow(const CTKPCommandBar* bar, const CTKPControl* control)
{
    CRect row = control->GetRowRect();
    if (bar && bar->GetPosition() == TKPBAR_FLOATING) {
        const CRect rect = control->GetRect();
        // Cuts the row down to the control's own extent: a row from 0 to 40 with a control from 22
        // to 40 becomes 22 to 40.
        row.top = std::max<int>(row.top, rect.top);
        row.bottom = std::min<int>(row.bottom, rect.bottom);
    }
    return row;
}

BOOL CTKPBarPaintManager::HasCheckColumn(const CTKPCommandBar* bar)
{
    // The cast is needed because DYNAMIC_DOWNCAST takes a non-const pointer. A null bar, or one
    // that is not a popup, answers FALSE.
    auto* popup = bar ? DYNAMIC_DOWNCAST(CTKPPopupBar, const_cast<CTKPCommandBar*>(bar)) : nullptr;
    return popup && popup->DoubleGripper;
}
