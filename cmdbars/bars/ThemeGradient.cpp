/*
 * Draws bars, buttons, grippers, separators and expand buttons with colour gradients, and hands
 * the cases it does not treat specially to the flat look or the base painter. RefreshMetrics fills
 * the shared gradients and colour slots that the drawing methods read, so it has to run before
 * they draw and again when the colours change. It first derives values from the current colours,
 * then lays a fixed palette over them for schemes 1 to 3. The flag m_bSchemePalette records this
 * and switches button faces from flat colours to gradients. The system variant runs the same
 * refresh and then replaces values according to the system theme. Both finish by rebuilding the
 * picture for the popup's expand button.
 */
#include "cmdbars/bars/ThemeGradient.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"

#include <algorithm>

namespace {

// The plain values of one gradient, kept as constants until Set copies them into a
// CTKPGradientColor.
struct Grad {
    COLORREF first, second;
    float factor;
};

// The code-2 palettes of the blue, olive green and silver schemes.
struct SchemePalette {
    // The tables below are initialised by position, so a member that is added or moved here needs
    // the same change in all three of them.
    Grad dock, toolBar, popped, expand, rarelyUsed, popupExpand, disabledTint;
    COLORREF toolBarEdge, floatingCaption, paneBorder, tearOff, shadow;
    // The number in a slot's name is its index in m_colors; slot32_37_50 is one colour written to
    // three slots.
    COLORREF slot12, slot51, slot52, slot53, slot56, slot30, slot31, slot32_37_50, slot33, slot36, slot38, slot39,
        slot40, slot41, slot43, slot47;
};

// Indexed by scheme number minus one, so the order blue, olive green, silver is fixed by the
// scheme numbers 1, 2 and 3.
const SchemePalette kSchemePalettes[3] = {
    {// blue
     {RGB(158, 190, 245), RGB(196, 218, 250), 0.5f}, {RGB(221, 236, 254), RGB(129, 169, 226), 0.75f},
     {RGB(227, 239, 255), RGB(147, 181, 231), 0.5f}, {RGB(117, 166, 241), RGB(0, 53, 145), 0.75f},
     {RGB(203, 221, 246), RGB(121, 161, 220), 0.5f}, {RGB(227, 239, 254), RGB(129, 169, 226), 0.5f},
     {RGB(233, 236, 242), RGB(97, 122, 172), 0.5f}, RGB(59, 97, 156), RGB(42, 102, 201), RGB(211, 211, 211),
     RGB(169, 199, 240), RGB(22, 30, 54), RGB(144, 153, 174), RGB(216, 231, 252), RGB(158, 190, 245),
     RGB(203, 225, 252), RGB(189, 211, 247), RGB(196, 219, 249), RGB(255, 238, 194), RGB(0, 0, 128),
     RGB(254, 128, 62), RGB(255, 192, 111), RGB(39, 65, 118), RGB(106, 140, 203), RGB(109, 150, 208),
     RGB(246, 246, 246), RGB(0, 45, 150), RGB(0, 0, 0)},
    {// olive green
     {RGB(217, 217, 167), RGB(242, 241, 228), 0.5f}, {RGB(244, 247, 222), RGB(183, 198, 145), 0.3f},
     {RGB(236, 240, 213), RGB(194, 206, 159), 0.5f}, {RGB(176, 194, 140), RGB(96, 119, 107), 0.3f},
     {RGB(230, 230, 209), RGB(164, 180, 120), 0.3f}, {RGB(236, 240, 213), RGB(184, 198, 147), 0.5f},
     {RGB(243, 244, 240), RGB(131, 144, 113), 0.5f}, RGB(96, 128, 88), RGB(116, 134, 94), RGB(211, 211, 211),
     RGB(197, 212, 159), RGB(31, 34, 25), RGB(151, 160, 123), RGB(226, 231, 191), RGB(171, 192, 138),
     RGB(216, 227, 182), RGB(222, 227, 189), RGB(209, 222, 173), RGB(255, 238, 194), RGB(63, 93, 56),
     RGB(254, 128, 62), RGB(255, 192, 111), RGB(81, 94, 51), RGB(96, 128, 88), RGB(159, 174, 122),
     RGB(244, 244, 238), RGB(117, 141, 94), RGB(0, 0, 0)},
    {// silver
     {RGB(215, 215, 229), RGB(243, 243, 247), 0.5f}, {RGB(249, 249, 255), RGB(156, 155, 183), 0.75f},
     {RGB(233, 231, 241), RGB(186, 185, 205), 0.5f}, {RGB(179, 178, 200), RGB(118, 116, 146), 0.75f},
     {RGB(215, 215, 226), RGB(133, 131, 162), 0.5f}, {RGB(232, 232, 241), RGB(176, 174, 197), 0.5f},
     {RGB(247, 245, 249), RGB(122, 121, 153), 0.5f}, RGB(124, 124, 148), RGB(122, 121, 153), RGB(236, 234, 218),
     RGB(192, 192, 211), RGB(36, 32, 41), RGB(155, 154, 179), RGB(223, 223, 234), RGB(177, 176, 195),
     RGB(214, 211, 231), RGB(214, 215, 231), RGB(219, 218, 228), RGB(255, 238, 194), RGB(75, 75, 111),
     RGB(254, 128, 62), RGB(255, 192, 111), RGB(84, 84, 117), RGB(110, 109, 143), RGB(168, 167, 190),
     RGB(253, 250, 255), RGB(124, 124, 148), RGB(0, 0, 0)},
};

// One shade per pixel, row first. 255 marks a transparent pixel; lower values mix the two popup
// expand gradient colours, with 0 giving the second colour unmixed. RebuildExpandImage turns them
// into colours.
const unsigned char kExpandShades[16][16] = {
    {255, 255, 255, 255, 234, 234, 234, 198, 198, 198, 198, 252, 255, 255, 255, 255},
    {255, 255, 255, 234, 252, 252, 234, 234, 198, 180, 144, 144, 198, 255, 255, 255},
    {255, 255, 234, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 180, 255, 255},
    {255, 234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 108, 198, 255},
    {252, 234, 252, 252, 252, 252, 234, 198, 198, 180, 144, 126, 108, 90, 90, 252},
    {234, 234, 234, 234, 234, 234, 234, 198, 180, 180, 144, 126, 108, 90, 72, 180},
    {198, 234, 234, 234, 234, 234, 198, 198, 180, 144, 126, 108, 90, 90, 72, 108},
    {180, 198, 198, 198, 198, 198, 180, 180, 144, 126, 126, 108, 90, 72, 72, 72},
    {180, 180, 180, 180, 180, 180, 144, 144, 126, 126, 108, 90, 90, 72, 54, 54},
    {180, 144, 144, 144, 144, 144, 144, 126, 126, 108, 108, 90, 72, 54, 36, 90},
    {198, 126, 126, 126, 126, 126, 126, 126, 108, 90, 72, 54, 54, 36, 36, 126},
    {252, 126, 108, 108, 108, 108, 108, 72, 72, 54, 54, 36, 36, 18, 18, 234},
    {255, 198, 90, 90, 90, 72, 72, 54, 54, 36, 36, 18, 18, 0, 108, 255},
    {255, 255, 144, 54, 54, 54, 36, 36, 18, 18, 18, 0, 0, 54, 255, 255},
    {255, 255, 255, 126, 36, 36, 18, 18, 18, 0, 0, 0, 72, 255, 255, 255},
    {255, 255, 255, 255, 234, 90, 36, 18, 0, 0, 54, 180, 255, 255, 255, 255},
};

void Set(CTKPGradientColor& target, const Grad& g)
{
    target.SetStandardValue(g.first, g.second, g.factor);
}

COLORREF Blend(COLORREF a, COLORREF b, int weight)
{
    return CTKPColorTable::BlendColors(a, b, weight);
}

// Excludes one pixel from the clip region.
void ExcludePixel(CDC* dc, int x, int y)
{
    // The right and bottom edges of a clip rectangle are exclusive, so adding 1 covers exactly
    // this pixel.
    dc->ExcludeClipRect(x, y, x + 1, y + 1);
}

}  // namespace

// The checked, pressed and hot gradients are set here once, as neither refresh in this file
// changes them. They are used while a scheme palette is active.
CTKPBarThemeGradient::CTKPBarThemeGradient()
{
    m_iconOptions.bUseFadedIcons = FALSE;
    m_iconOptions.bIconsWithShadow = FALSE;
    m_bSingleLineSeparators = FALSE;
    m_grcChecked.SetStandardValue(RGB(255, 213, 140), RGB(255, 173, 85), 0.5f);
    m_grcPressed.SetStandardValue(RGB(254, 142, 75), RGB(255, 207, 139), 0.5f);
    m_grcHot.SetStandardValue(RGB(255, 242, 200), RGB(255, 212, 151), 0.5f);
}

CTKPBarThemeGradient::~CTKPBarThemeGradient()
{
    // The image list belongs to this object; RebuildExpandImage replaces it and this releases the
    // last one.
    if (m_hExpandImage)
        ImageList_Destroy(m_hExpandImage);
}

// Coordinates outside the 16 by 16 picture answer 255, the same value as a transparent pixel, so
// callers need no range check.
int CTKPBarThemeGradient::ExpandImageShade(int x, int y)
{
    if (x < 0 || x > 15 || y < 0 || y > 15)
        return 255;
    return kExpandShades[y][x];
}

// Works in a fixed order: base metrics, gradients derived from the colour slots, scheme palette,
// grey slots, picture. A later step overwrites or reads what an earlier one set, so the steps
// cannot be swapped.
void CTKPBarThemeGradient::RefreshMetrics()
{
    CTKPBarPaintManager::RefreshMetrics();
    CWnd* main = AfxGetMainWnd();
    // Opened here for DrawStatusBarGripper. The window handle may be null when there is no main
    // window yet.
    m_themeStatus.OpenThemeData(main ? main->GetSafeHwnd() : nullptr, L"STATUS");

    auto c = [this](int i) { return GetColor(i); };
    m_grcRarelyUsed.SetStandardValue(Blend(c(5), c(42), 550), c(42), 0.5f);
    m_grcToolBar.SetStandardValue(Blend(c(15), c(5), 205), c(15), 0.5f);
    m_grcDock.SetStandardValue(c(15), Blend(c(5), c(15), 205), 0.5f);
    m_clrTearOff.m_clrStandard = c(30);
    m_clrToolBarEdge.m_clrStandard = c(30);
    m_clrFloatingCaption.m_clrStandard = c(16);
    m_grcPopped.SetStandardValue(c(41), Blend(c(5), c(15), 550), 0.5f);
    m_grcPopupExpand.SetStandardValue(c(41), Blend(c(5), c(15), 550), 0.5f);
    m_grcExpand.SetStandardValue(Blend(c(51), c(16), 51), c(16), 0.5f);
    m_clrPaneBorder.m_clrStandard = Blend(c(15), c(5), 70);
    // Cleared on each refresh, so that leaving schemes 1 to 3 brings back the flat button faces;
    // ApplySchemePalette sets it again.
    m_bSchemePalette = FALSE;
    m_colors[55].m_clrStandard = CTKPColorTable::Get().GetGradient(1).m_clrSecond.GetEffective();

    int scheme = GetColorScheme();
    // Other scheme numbers keep the derived values above. The test also guards the table index in
    // ApplySchemePalette.
    if (scheme >= 1 && scheme <= 3)
        ApplySchemePalette(scheme);
    if (m_bSchemePalette)
        for (int slot : {58, 60, 35})
            m_colors[slot].m_clrStandard = RGB(141, 141, 141);
    // Has to come last, because the picture is coloured from m_grcPopupExpand, which the palette
    // may just have replaced.
    RebuildExpandImage();
}

// Expects a scheme from 1 to 3 and does not check it; 0 would read before the table.
void CTKPBarThemeGradient::ApplySchemePalette(int scheme)
{
    const SchemePalette& p = kSchemePalettes[scheme - 1];
    Set(m_grcDock, p.dock);
    Set(m_grcToolBar, p.toolBar);
    Set(m_grcPopped, p.popped);
    Set(m_grcExpand, p.expand);
    Set(m_grcRarelyUsed, p.rarelyUsed);
    Set(m_grcPopupExpand, p.popupExpand);
    Set(m_grcDisabledIcon, p.disabledTint);
    m_clrToolBarEdge.m_clrStandard = p.toolBarEdge;
    m_clrFloatingCaption.m_clrStandard = p.floatingCaption;
    m_clrPaneBorder.m_clrStandard = p.paneBorder;
    m_clrTearOff.m_clrStandard = p.tearOff;
    m_clrShadow = p.shadow;
    // Pairs of slot index and colour. One palette colour appears three times, for slots 32, 37 and
    // 50, which keeps those slots equal.
    const std::pair<int, COLORREF> slots[] = {
        {12, p.slot12},       {51, p.slot51},       {52, p.slot52}, {53, p.slot53}, {56, p.slot56},
        {30, p.slot30},       {31, p.slot31},       {32, p.slot32_37_50}, {37, p.slot32_37_50},
        {50, p.slot32_37_50}, {33, p.slot33},       {36, p.slot36}, {38, p.slot38}, {39, p.slot39},
        {40, p.slot40},       {41, p.slot41},       {43, p.slot43}, {47, p.slot47},
    };
    for (const auto& slot : slots)
        m_colors[slot.first].m_clrStandard = slot.second;
    // From here on DrawButtonFace and DrawSpecialControl use the gradient faces, and
    // RefreshMetrics goes on to set the grey slots.
    m_bSchemePalette = TRUE;
}

// Paints the shade table into a bitmap and stores it as a masked image list. It may run
// repeatedly, and does so twice in one refresh of the system variant, because the old list is
// destroyed first.
void CTKPBarThemeGradient::RebuildExpandImage()
{
    if (m_hExpandImage) {
        ImageList_Destroy(m_hExpandImage);
        m_hExpandImage = nullptr;
    }
    COLORREF b = m_grcPopupExpand.m_clrFirst.GetEffective();
    COLORREF e = m_grcPopupExpand.m_clrSecond.GetEffective();
    HDC desktop = ::GetDC(nullptr);
    // The bitmap is made for the desktop DC because a new memory DC holds a monochrome bitmap, and
    // one compatible with that would have no colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(desktop, 16, 16);
    HDC memory = ::CreateCompatibleDC(desktop);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    // Shade 0 gives the second colour, and higher shades move towards the first. From 200 to 100
    // with shade 51 the result is 100 + 51 * 100 / 255 = 120.
    auto channel = [](int from, int to, int shade) { return to - shade * (to - from) / 255; };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int s = kExpandShades[y][x];
            // Pure green is the mask colour passed to ImageList_AddMasked below, so the two values
            // must stay the same.
            COLORREF color = s == 255 ? RGB(0, 255, 0)
                                      : RGB(channel(GetRValue(b), GetRValue(e), s),
                                            channel(GetGValue(b), GetGValue(e), s),
                                            channel(GetBValue(b), GetBValue(e), s));
            ::SetPixelV(memory, x, y, color);
        }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, desktop);
    // The bitmap has been selected out of the memory DC by now, which adding it to an image list
    // requires. The list keeps its own copy, so the bitmap is deleted afterwards. If the list
    // cannot be created the handle stays null and DrawSpecialControl leaves the picture out.
    m_hExpandImage = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
    if (m_hExpandImage)
        ImageList_AddMasked(m_hExpandImage, bitmap, RGB(0, 255, 0));
    ::DeleteObject(bitmap);
}

// The rectangle sets the span over which the colours run, while the optional clip rectangle names
// the part to paint. Bars use this to show a section of a wider gradient.
void CTKPBarThemeGradient::FillGradient(CDC* dc, const CRect& rect, const CTKPGradientColor& gradient,
                                        BOOL horizontal, const CRect* clip)
{
    CTKPDrawUtil::GradientFillColorSet(dc, rect, gradient, horizontal, clip ? static_cast<const RECT*>(*clip) : nullptr);
}

// The flat look calls this virtual method for its popup items and list rows, so they get a
// gradient column without overriding those methods.
void CTKPBarThemeGradient::FillIconColumn(CDC* dc, int x, int y, int width, int height, BOOL rarelyUsed)
{
    FillGradient(dc, CRect(x, y, x + width, y + height), rarelyUsed ? m_grcRarelyUsed : m_grcToolBar, TRUE);
}

BOOL CTKPBarThemeGradient::IsDockableToolBar(CTKPCommandBar* bar) const
{
    // A bar counts as dockable when at least one of the low four flag bits is set. FillCommandBar
    // asks this for floating bars.
    return bar->GetType() != TKPBARTYPE_MENUBAR && (bar->GetFlags() & 0xF) != 0;
}

// There are three ways through: a popped button gets its own gradient, a button on a bar under a
// scheme palette gets a gradient chosen by state, and the rest goes to the flat look. Popup items
// arrive with the popup position and stay flat if that lies outside the range tested below.
void CTKPBarThemeGradient::DrawButtonFace(CDC* dc, const CRect& rect, int selected, int pressed, BOOL enabled,
                                          BOOL checked, BOOL popped, BOOL draw, int barPosition)
{
    if (popped) {
        FillGradient(dc, rect, m_grcPopped, FALSE);
        Draw3dRect(dc, rect, 43, 43);
        return;
    }
    if (m_bSchemePalette && draw && barPosition >= TKPBAR_TOP && barPosition <= TKPBAR_FLOATING) {
        const CTKPGradientColor* face = nullptr;
        int frame = -1;
        if (enabled) {
            // For an enabled button, checked and at rest gives the checked face. Checked and hot,
            // or hot and pressed, gives the pressed face, as does pressed state 2 alone. Hot
            // alone, or pressed state 1 without hot, gives the hot face. So checked = 1, selected
            // = 1, pressed = 0 ends in the second case.
            if (checked && !selected && !pressed) {
                face = &m_grcChecked;
                frame = 50;
            } else if ((checked && selected && !pressed) || pressed == 2 || (selected && pressed)) {
                face = &m_grcPressed;
                frame = 50;
            } else if ((selected && !pressed) || (!selected && pressed == 1)) {
                face = &m_grcHot;
                frame = 32;
            }
        } else if (selected == 2) {
            face = checked ? &m_grcPressed : &m_grcHot;
            frame = 50;
        } else if (checked) {
            face = &m_grcChecked;
            frame = 58;
        }
        // No face means a button at rest: nothing is painted and the bar's own gradient stays
        // visible.
        if (face) {
            // On vertical bars the gradient runs from left to right, the same direction as the
            // bar's own.
            BOOL horizontal = barPosition == TKPBAR_LEFT || barPosition == TKPBAR_RIGHT;
            FillGradient(dc, rect, *face, horizontal);
            Draw3dRect(dc, rect, frame, frame);
        }
        return;
    }
    CTKPBarThemeFlat::DrawButtonFace(dc, rect, selected, pressed, enabled, checked, FALSE, draw, barPosition);
}

void CTKPBarThemeGradient::FillDockBar(CDC* dc, CTKPDockBar* dockBar)
{
    CRect client;
    dockBar->GetClientRect(&client);
    // Dock bars with either of these style bits get the plain end colour. FillParentGradient
    // repeats the test, so that a bar and the dock bar behind it match.
    if (dockBar->style & (0x4000 | 0x0100)) {
        dc->FillSolidRect(client, m_grcDock.m_clrSecond.GetEffective());
        return;
    }
    // The gradient spans at least half the screen width. On a screen of 1920, a dock bar 300 wide
    // shows the first 300 pixels of a 960-pixel run, so bars of different widths start with the
    // same colours.
    CRect wide(client.left, client.top, client.left + std::max<int>(client.Width(), ::GetSystemMetrics(SM_CXSCREEN) / 2),
               client.bottom);
    FillGradient(dc, wide, m_grcDock, TRUE, &client);
}

// Paints the part of the dock gradient that lies behind this bar, so the bar's uncovered edges
// blend with its parent. Without a parent nothing is painted, and the face colour the caller
// filled in before remains.
void CTKPBarThemeGradient::FillParentGradient(CDC* dc, CTKPCommandBar* bar, const CRect& client)
{
    CWnd* parent = bar->GetParent();
    if (!parent)
        return;
    auto* dockBar = dynamic_cast<CTKPDockBar*>(parent);
    if (dockBar && (dockBar->style & (0x4000 | 0x0100))) {
        dc->FillSolidRect(client, m_grcDock.m_clrSecond.GetEffective());
        return;
    }
    CRect parentRect;
    parent->GetWindowRect(&parentRect);
    // In the bar's coordinates the parent usually starts at a negative position: a bar 40 pixels
    // inside its parent gets a left edge of -40. The gradient then starts there and continues
    // through the bar without a seam.
    bar->ScreenToClient(&parentRect);
    int half = ::GetSystemMetrics(SM_CXSCREEN) / 2;
    // Widened to half the screen as in FillDockBar; with another rule here the two gradients would
    // not line up.
    if (parentRect.Width() < half)
        parentRect.right = parentRect.left + half;
    FillGradient(dc, parentRect, m_grcDock, TRUE, &client);
}

namespace {

// The first visible control, when it lies in a row: the expand button is
// placed at the bar's end outside the rows and has none, so a bar holding
// only it keeps its full band.
CTKPControl* FirstVisibleControl(CTKPCommandBar* bar)
{
    CTKPControls* controls = bar->GetControls();
    // The search ends at the first visible control. If its row rectangle is empty the answer is
    // null, and later controls are not tried.
    for (int i = 0; controls && i < controls->GetCount(); ++i)
        if (controls->GetAt(i)->IsVisible())
            return controls->GetAt(i)->GetRowRect().IsRectEmpty() ? nullptr : controls->GetAt(i);
    return nullptr;
}

}  // namespace

// Picks the background by type and position: menu bars take the dock gradient, docked bars a
// rounded gradient band, dockable floating bars a caption and bands, and popups a framed box with
// an icon column. Other bars fall to the flat look.
void CTKPBarThemeGradient::FillCommandBar(CDC* dc, CTKPCommandBar* bar)
{
    CRect client;
    bar->GetClientRect(&client);
    int position = bar->GetPosition();
    COLORREF frame = GetColor(43);
    // Sets one pixel just inside each corner of the double frame, which makes the inner corners
    // look rounded.
    auto corners = [&](COLORREF color) {
        dc->SetPixel(2, 2, color);
        dc->SetPixel(client.right - 3, 2, color);
        dc->SetPixel(2, client.bottom - 3, color);
        dc->SetPixel(client.right - 3, client.bottom - 3, color);
    };
    auto doubleFrame = [&]() {
        CRect r = client;
        dc->Draw3dRect(r, frame, frame);
        r.DeflateRect(1, 1);
        dc->Draw3dRect(r, frame, frame);
    };
    if (bar->GetType() == TKPBARTYPE_MENUBAR && position != TKPBAR_POPUP) {
        CRect wide(client.left, client.top,
                   client.left + std::max<int>(client.Width(), ::GetSystemMetrics(SM_CXSCREEN) / 2), client.bottom);
        FillGradient(dc, wide, m_grcDock, TRUE, &client);
        if (position == TKPBAR_FLOATING) {
            doubleFrame();
            corners(frame);
        }
    } else if (position == TKPBAR_TOP || position == TKPBAR_BOTTOM) {
        // The face colour goes down first because FillParentGradient may paint nothing. The
        // parent's gradient has to be complete before the clipping below, as it shows through the
        // excluded pixels.
        dc->FillSolidRect(client, GetColor(COLOR_BTNFACE));
        FillParentGradient(dc, bar, client);
        // The saved state brings back the full clip region once the band is drawn.
        int saved = dc->SaveDC();
        // The first three pixels are kept out of the band, as are the four corner pixels below, so
        // the band looks rounded and set off from the bar before it.
        dc->ExcludeClipRect(client.left, client.top, client.left + 3, client.bottom);
        CRect cut(client.left + 3, client.top + 1, client.right, client.bottom - 1);
        ExcludePixel(dc, cut.left, cut.top);
        ExcludePixel(dc, cut.right - 1, cut.top);
        ExcludePixel(dc, cut.left, cut.bottom - 1);
        ExcludePixel(dc, cut.right - 1, cut.bottom - 1);
        // The band spans the first row of controls; what lies below it (a
        // wrapped bar) keeps the band's end colour.
        CRect body(client.left, client.top + 1, client.right, client.bottom);
        if (CTKPControl* first = FirstVisibleControl(bar)) {
            // In a bar 50 high whose first row ends at 25, the gradient covers the pixels down to
            // 26 and the solid end colour takes the rest, apart from the bottom pixel line.
            body.bottom = std::min<int>(body.bottom, first->GetRowRect().bottom + 1);
            dc->FillSolidRect(CRect(client.left, body.bottom, client.right, client.bottom - 1),
                              m_grcToolBar.m_clrSecond.GetEffective());
        }
        FillGradient(dc, body, m_grcToolBar, FALSE);
        CTKPPenSelector pen(dc->GetSafeHdc(), m_clrToolBarEdge.GetEffective());
        // The edge line starts 5 pixels in and ends 2 before the right side, clear of the rounded
        // corners: for a width of 200 it runs from 5 to 198.
        Line(dc, client.left + 5, client.bottom - 1, client.left + 5 + client.Width() - 7, client.bottom - 1);
        dc->RestoreDC(saved);
    } else if (position == TKPBAR_LEFT || position == TKPBAR_RIGHT) {
        // The same steps as for horizontal bars, turned by 90 degrees: the gap is at the top, the
        // gradient runs to the right and the edge line is on the right side.
        dc->FillSolidRect(client, GetColor(COLOR_BTNFACE));
        FillParentGradient(dc, bar, client);
        int saved = dc->SaveDC();
        dc->ExcludeClipRect(client.left, client.top, client.right, client.top + 3);
        CRect cut(client.left + 1, client.top + 3, client.right - 1, client.bottom);
        ExcludePixel(dc, cut.left, cut.top);
        ExcludePixel(dc, cut.right - 1, cut.top);
        ExcludePixel(dc, cut.left, cut.bottom - 1);
        ExcludePixel(dc, cut.right - 1, cut.bottom - 1);
        CRect body(client.left + 1, client.top, client.right, client.bottom);
        if (CTKPControl* first = FirstVisibleControl(bar))
            body.right = std::min<int>(body.right, first->GetRowRect().right + 1);
        FillGradient(dc, body, m_grcToolBar, TRUE);
        CTKPPenSelector pen(dc->GetSafeHdc(), m_clrToolBarEdge.GetEffective());
        Line(dc, client.right - 1, client.top + 5, client.right - 1, client.top + 5 + client.Height() - 7);
        dc->RestoreDC(saved);
    } else if (position == TKPBAR_FLOATING && IsDockableToolBar(bar)) {
        dc->FillSolidRect(client, GetColor(30));
        doubleFrame();
        int h = SpaceHeight(dc, GetCaptionFont());
        // Leaves room for the caption above the body. The caption part is at least 17 pixels: a
        // font height of 14 gives 17 and one of 20 gives 22.
        CRect body(client.left + 2, client.top + (h < 15 ? 17 : h + 2), client.right - 2, client.bottom - 2);
        // One band per row of controls.
        int bandTop = body.top;
        if (CTKPControls* controls = bar->GetControls()) {
            BOOL first = TRUE;
            for (int i = 0; i < controls->GetCount(); ++i) {
                CTKPControl* control = controls->GetAt(i);
                if (!control->IsVisible())
                    continue;
                const int rowTop = control->GetRect().top;
                // A new band begins at a visible wrapped control that lies below the current
                // band's top and still inside the body. With a body from 17 to 70 and a second row
                // at 45, the bands are 17 to 45 and 45 to 70.
                if (!first && control->GetWrap() && rowTop > bandTop && rowTop < body.bottom) {
                    FillGradient(dc, CRect(body.left, bandTop, body.right, rowTop), m_grcToolBar, FALSE);
                    bandTop = rowTop;
                }
                first = FALSE;
            }
        }
        // Paints the last band, or the whole body when no control wraps.
        FillGradient(dc, CRect(body.left, bandTop, body.right, body.bottom), m_grcToolBar, FALSE);
        corners(frame);
    } else if (position == TKPBAR_POPUP) {
        DrawRectangle(dc, client, 43, 41);
        // A bar of another type can also be shown at the popup position, and then it has no icon
        // column.
        if (bar->GetType() == TKPBARTYPE_POPUP)
            FillIconColumn(dc, 1, 2, GetIconColumnWidth(bar), client.bottom - 4, FALSE);
        // Comes after the frame, because it paints over the part of the frame next to the control
        // the popup dropped from.
        FillPopupGap(dc, bar, GetColor(41));
    } else {
        CTKPBarThemeFlat::FillCommandBar(dc, bar);
    }
    // This removes clipping altogether, so a clip region the caller had set is gone after the
    // call.
    dc->SelectClipRgn(nullptr);
}

// Dialog bars are handled first, whatever their position. For the others the size answered is the
// room the gripper takes along the bar: a width for horizontal bars, a height for vertical ones.
// Positions without a gripper answer an empty size.
CSize CTKPBarThemeGradient::DrawGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw)
{
    if (bar->IsDialogBar())
        return DrawDialogBarGripper(dc, bar, draw);
    CRect client;
    bar->GetClientRect(&client);
    auto dot = [&](int x, int y, int index) { dc->FillSolidRect(x, y, 2, 2, GetColor(index)); };
    switch (bar->GetPosition()) {
    case TKPBAR_TOP:
    case TKPBAR_BOTTOM:
        if (draw)
            for (int y = 8; y - 3 < client.Height() - 8; y += 4) {
                dot(6, y - 2, 20);
                dot(5, y - 3, 38);
            }
        return CSize(6, 0);
    case TKPBAR_LEFT:
    case TKPBAR_RIGHT:
        if (draw)
            for (int x = 8; x - 3 < client.Width() - 8; x += 4) {
                dot(x - 2, 7, 20);
                dot(x - 3, 6, 38);
            }
        return CSize(0, 9);
    case TKPBAR_FLOATING:
        return DrawFloatingCaption(dc, bar, draw, m_clrFloatingCaption.GetEffective(), GetColor(COLOR_BTNHIGHLIGHT));
    default:
        return CSize(0, 0);
    }
}

CSize CTKPBarThemeGradient::DrawDialogBarGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw)
{
    // The strip is at least 25 high and otherwise 6 more than the text: a text height of 13 gives
    // 25 and one of 22 gives 28.
    int h = std::max(25, m_nTextHeight + 6);
    if (draw) {
        CRect client;
        bar->GetClientRect(&client);
        client.DeflateRect(3, 3);
        FillGradient(dc, CRect(client.left, client.top, client.right, client.top + h), m_grcToolBar, FALSE);
        // The dots follow the strip's height but stand at a fixed distance of 5 and 6 pixels from
        // the bar's left edge.
        for (int y = client.top + 4; y < client.top + h - 5; y += 4) {
            dc->FillSolidRect(6, y + 1, 2, 2, GetColor(20));
            dc->FillSolidRect(5, y, 2, 2, GetColor(38));
        }
    }
    return CSize(8, h);
}

CRect CTKPBarThemeGradient::GetBarBorders(CTKPCommandBar* bar)
{
    int position = bar ? bar->GetPosition() : TKPBAR_NONE;
    // Horizontal bars have a wider left border, which holds the controls clear of the three pixels
    // that FillCommandBar leaves out of the band.
    if (position == TKPBAR_TOP || position == TKPBAR_BOTTOM)
        return CRect(4, 2, 2, 2);
    return CRect(2, 2, 2, 2);
}

CSize CTKPBarThemeGradient::DrawTearOffGripper(CDC* dc, const CRect& rect, BOOL selected, BOOL draw)
{
    if (!draw)
        return CSize(0, 9);
    // The strip is placed one pixel from the top left of the surface; from the given rectangle
    // just the right edge and the height are used.
    CRect strip(1, 1, rect.right + 1, rect.bottom - rect.top + 1);
    dc->FillSolidRect(strip, GetColor(41));
    strip.DeflateRect(1, 1);
    int half = rect.Width() / 2;
    // Half the length of the row of dots, at most 32. A width of 60 gives 30 - 10 = 20; from a
    // width of 84 on it stays at 32, which makes 16 dots at steps of 4.
    half = half > 42 ? 32 : half - 10;
    int mid = strip.CenterPoint().x;
    if (selected)
        DrawRectangle(dc, strip, 32, 31);
    else
        dc->FillSolidRect(strip, m_clrTearOff.GetEffective());
    for (int x = mid - half + 3; x - 3 < mid + half; x += 4) {
        dc->FillSolidRect(x - 2, 5, 2, 2, GetColor(20));
        dc->FillSolidRect(x - 3, 4, 2, 2, GetColor(38));
    }
    return CSize(0, 9);
}

// The unnamed last argument tells whether this is the last pane; here the border is the same for
// each pane.
void CTKPBarThemeGradient::DrawStatusPaneBorder(CDC* dc, const CRect& rect, BOOL)
{
    COLORREF border = m_clrPaneBorder.GetEffective();
    dc->Draw3dRect(rect, border, border);
}

void CTKPBarThemeGradient::DrawStatusBarGripper(CDC* dc, const CRect& rect)
{
    // With visual styles active the system draws the grip in the last 18 pixels, from the theme
    // data opened in RefreshMetrics. The lines below are the classic look.
    if (m_themeStatus.IsAppThemed()) {
        CRect grip(rect.right - 18, rect.top, rect.right, rect.bottom);
        m_themeStatus.DrawThemeBackground(dc->GetSafeHdc(), 3, 0, grip, nullptr);
        return;
    }
    int w = rect.Width(), h = rect.Height();
    int x0 = rect.left, y0 = rect.top;
    {
        // The inner block puts the shadow pen away before the highlight pen is selected.
        CTKPPenSelector pen(dc->GetSafeHdc(), GetColor(COLOR_BTNSHADOW));
        // Three groups of diagonals, 5 pixels apart. Each has three shadow lines, then one
        // highlight line from the second loop, and a free pixel before the next group.
        for (int k = 0; k <= 10; k += 5)
            for (int j = 0; j < 3; ++j)
                Line(dc, x0 + w - k - j, y0 + h - 1, x0 + w, y0 + h - k - j - 1);
    }
    CTKPPenSelector pen(dc->GetSafeHdc(), GetColor(COLOR_BTNHIGHLIGHT));
    for (int k = 0; k <= 10; k += 5)
        Line(dc, x0 + w - 3 - k, y0 + h - 1, x0 + w, y0 + h - 4 - k);
}

CTKPBarThemeGradientSystem::CTKPBarThemeGradientSystem()
{
    m_nColorScheme = 0;
    // Drops the highlight stroke beside the ordinary separators in DrawSeparator; wrapped ones
    // keep both strokes.
    m_bSingleLineSeparators = TRUE;
}

// The base refresh must run first, since it would overwrite the values set here. For a system
// theme other than the three tested, just the expand gradient differs from the base class.
void CTKPBarThemeGradientSystem::RefreshMetrics()
{
    CTKPBarThemeGradient::RefreshMetrics();
    auto c = [this](int i) { return GetColor(i); };
    m_grcExpand.SetStandardValue(Blend(c(5), c(15), 550), c(16), 0.5f);
    int theme = CTKPColorTable::Get().GetSystemTheme();
    if (theme == TKPTHEME_BLUE || theme == TKPTHEME_OLIVE) {
        m_grcToolBar.SetStandardValue(RGB(250, 249, 245), RGB(192, 192, 168), 0.75f);
        if (theme == TKPTHEME_BLUE)
            m_grcExpand.SetStandardValue(RGB(238, 237, 234), RGB(152, 152, 126), 0.75f);
        else
            m_grcExpand.SetStandardValue(RGB(238, 237, 234), RGB(176, 172, 158), 0.75f);
        m_grcDock.SetStandardValue(RGB(229, 229, 215), RGB(244, 241, 231), 0.5f);
        // Equal end colours make this a solid fill that still goes through the gradient code.
        m_grcRarelyUsed.SetStandardValue(RGB(204, 199, 186), RGB(204, 199, 186), 0.5f);
        // Copies the toolbar gradient, so it has to follow the line that sets it.
        m_grcPopupExpand.SetStandardValue(m_grcToolBar);
        m_clrToolBarEdge.m_clrStandard = RGB(163, 163, 124);
        if (theme == TKPTHEME_BLUE) {
            m_grcDisabledIcon.SetStandardValue(RGB(247, 245, 249), RGB(122, 121, 153), 0.5f);
        } else {
            // Of the two themes handled together here, olive alone also replaces colour slots, for
            // hot and pressed faces and the glyph on them.
            m_grcDisabledIcon.SetStandardValue(RGB(236, 233, 216), RGB(172, 168, 153), 0.5f);
            m_colors[31].m_clrStandard = RGB(182, 198, 141);
            m_colors[36].m_clrStandard = RGB(182, 198, 141);
            m_colors[33].m_clrStandard = RGB(147, 160, 112);
            m_colors[47].m_clrStandard = RGB(255, 255, 255);
        }
    } else if (theme == TKPTHEME_SILVER) {
        m_grcToolBar.SetStandardValue(RGB(243, 244, 250), RGB(153, 151, 181), 0.75f);
        m_grcExpand.SetStandardValue(RGB(179, 178, 200), RGB(118, 116, 146), 0.75f);
        m_grcDock.SetStandardValue(RGB(215, 215, 229), RGB(243, 243, 247), 0.5f);
        m_grcRarelyUsed.SetStandardValue(RGB(215, 215, 226), RGB(133, 131, 162), 0.5f);
        m_grcPopupExpand.SetStandardValue(RGB(232, 232, 241), RGB(176, 174, 197), 0.5f);
        m_clrToolBarEdge.m_clrStandard = RGB(124, 124, 148);
        m_grcDisabledIcon.SetStandardValue(RGB(247, 245, 249), RGB(122, 121, 153), 0.5f);
        // The same grey that the base refresh gives these slots under a scheme palette.
        for (int slot : {35, 60})
            m_colors[slot].m_clrStandard = RGB(141, 141, 141);
        m_colors[39].m_clrStandard = RGB(110, 109, 143);
        m_colors[38].m_clrStandard = RGB(84, 84, 117);
        // The base refresh copied the earlier colour of slot 30 into the tear-off and edge
        // colours. Changing the slot now does not reach those copies, so both are set separately
        // in this branch.
        m_colors[30].m_clrStandard = RGB(219, 218, 228);
        m_clrTearOff.m_clrStandard = RGB(192, 192, 211);
        m_clrFloatingCaption.m_clrStandard = RGB(122, 121, 153);
        m_colors[31].m_clrStandard = RGB(255, 238, 194);
        for (int slot : {32, 37, 50})
            m_colors[slot].m_clrStandard = RGB(75, 75, 111);
        m_colors[33].m_clrStandard = RGB(254, 128, 62);
        m_colors[36].m_clrStandard = RGB(255, 192, 111);
        m_colors[47].m_clrStandard = RGB(0, 0, 0);
    }
    // The base refresh already built the picture, but from the earlier popup expand gradient, so
    // it is built once more with the final colours.
    RebuildExpandImage();
}

// Draws an etched separator from two strokes, the second a pixel further right and down in the
// highlight colour. Positions outside the range from top to floating, such as none for a loose
// bar, are left to the flat look.
CSize CTKPBarThemeGradient::DrawSeparator(CDC* dc, CTKPCommandBar* bar, CTKPControl* control, BOOL draw)
{
    int position = bar ? bar->GetPosition() : TKPBAR_TOP;
    // A floating bar reserves 6 pixels of width and no height; the other positions use the flat
    // look's sizes.
    if (!draw)
        return position == TKPBAR_FLOATING ? CSize(6, 0) : CTKPBarThemeFlat::DrawSeparator(dc, bar, control, FALSE);
    if (position < TKPBAR_TOP || position > TKPBAR_FLOATING)
        return CTKPBarThemeFlat::DrawSeparator(dc, bar, control, TRUE);
    CRect r = control->GetRect(), row = SeparatorRow(bar, control);
    auto first = [&](int x1, int y1, int x2, int y2) { DrawLine(dc, x1, y1, x2, y2, 39); };
    auto second = [&](int x1, int y1, int x2, int y2) { DrawLine(dc, x1, y1, x2, y2, COLOR_BTNHIGHLIGHT); };
    if (position == TKPBAR_LEFT || position == TKPBAR_RIGHT) {
        if (control->GetWrap()) {
            first(row.right + 2, row.top + 4, row.right + 2, row.bottom);
            second(row.right + 3, row.top + 5, row.right + 3, row.bottom);
        } else {
            first(row.left + 4, r.top - 4, row.right - 4, r.top - 4);
            if (!m_bSingleLineSeparators)
                second(row.left + 5, r.top - 3, row.right - 3, r.top - 3);
        }
    } else if (control->GetWrap()) {
        // A wrapped row in a floating bar gets no line, because FillCommandBar starts a new
        // gradient band there.
        if (position != TKPBAR_FLOATING) {
            first(row.left + 4, row.top - 4, row.right, row.top - 4);
            second(row.left + 5, row.top - 3, row.right, row.top - 3);
        }
    } else {
        // For a control at x 50 in a row from 2 to 24, the first stroke is at x 46 from 6 to 20
        // and the second at x 47 from 7 to 21.
        first(r.left - 4, row.top + 4, r.left - 4, row.bottom - 4);
        if (!m_bSingleLineSeparators)
            second(r.left - 3, row.top + 5, r.left - 3, row.bottom - 3);
    }
    return CSize(0, 0);
}

// Draws a short line with a small triangle at one end of the button, and two tiny triangles at the
// other end when controls are hidden. The vertical form is the same sign turned on its side.
// DrawSpecialControl calls it twice with shifted rectangles, so the position must depend on the
// rectangle alone.
void CTKPBarThemeGradient::DrawExpandGlyph(CDC* dc, BOOL vertical, const CRect& rect, BOOL hidden, COLORREF color)
{
    CTKPPenSelector pen(dc->GetSafeHdc(), color);
    if (vertical) {
        const int mid = (rect.top + rect.bottom) / 2;
        Line(dc, rect.right - 10, mid - 2, rect.right - 10, mid + 3);
        DrawTriangle(dc, CPoint(rect.right - 5, mid), CPoint(rect.right - 7, mid - 2), CPoint(rect.right - 7, mid + 2),
                     color);
        if (hidden) {
            for (int top : {rect.top + 3, rect.top + 7})
                DrawTriangle(dc, CPoint(rect.left + 5, top), CPoint(rect.left + 6, top + 1), CPoint(rect.left + 7, top),
                             color);
        }
        return;
    }
    const int cx = (rect.left + rect.right) / 2;
    Line(dc, cx - 2, rect.bottom - 10, cx + 3, rect.bottom - 10);
    DrawTriangle(dc, CPoint(cx - 2, rect.bottom - 7), CPoint(cx + 2, rect.bottom - 7), CPoint(cx, rect.bottom - 5),
                 color);
    if (hidden) {
        for (int left : {rect.left + 3, rect.left + 7})
            DrawTriangle(dc, CPoint(left, rect.top + 5), CPoint(left + 1, rect.top + 6), CPoint(left, rect.top + 7),
                         color);
    }
}

// Kind 0 is placed and drawn here, kind 1 measured and drawn, and other kinds go to the base
// painter. For kind 0 the pair has two meanings: the bar's width and height when placing, and in
// its first value a flag for hidden controls when drawing. It may be null in both.
CSize CTKPBarThemeGradient::DrawSpecialControl(CDC* dc, int kind, CTKPControl* control, CTKPCommandBar* bar,
                                               BOOL draw, int* pair)
{
    const int position = bar ? bar->GetPosition() : TKPBAR_TOP;
    const BOOL vertical = position == TKPBAR_LEFT || position == TKPBAR_RIGHT || position == TKPBAR_POPUP;
    if (kind == 0) {  // the expand button at the end of a docked toolbar
        if (!draw) {
            const int w = pair ? pair[0] : 0, h = pair ? pair[1] : 0;
            // Places the button on the bar's last 12 pixels: a horizontal bar of 200 by 26 gives
            // 188, 1, 200, 26. The size answered is empty because the rectangle is already stored
            // in the control.
            control->SetRect(vertical ? CRect(0, h - 12, w, h) : CRect(w - 12, 1, w, h));
            return CSize(0, 0);
        }
        const CRect rect = control->GetRect();
        // Rounded at the bar's end; the side joining the bar shows the bar.
        if (vertical) {
            ExcludePixel(dc, rect.left, rect.bottom - 1);
            ExcludePixel(dc, rect.right - 1, rect.bottom - 1);
            dc->ExcludeClipRect(rect.left + 1, rect.top, rect.right - 1, rect.top + 1);
        } else {
            ExcludePixel(dc, rect.right - 1, rect.top);
            ExcludePixel(dc, rect.right - 1, rect.bottom - 1);
            // Leaves out the joining pixel line except for its two end pixels, which are still
            // painted and so fill the corners where button and bar meet.
            dc->ExcludeClipRect(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1);
        }
        const BOOL open = control->IsPopupOpen();
        const BOOL selected = control->GetSelected() != 0;
        // Open is tested before hot, so an open button keeps the pressed look under the mouse.
        // Each state has a gradient under a scheme palette and a solid colour without one; the
        // resting face is a gradient in both.
        if (open) {
            if (m_bSchemePalette)
                FillGradient(dc, rect, m_grcPressed, vertical);
            else
                dc->FillSolidRect(rect, GetColor(36));
        } else if (!selected) {
            FillGradient(dc, rect, m_grcExpand, vertical);
        } else if (m_bSchemePalette) {
            FillGradient(dc, rect, m_grcHot, vertical);
        } else {
            dc->FillSolidRect(rect, GetColor(31));
        }
        const COLORREF glyph = GetColor(!open && selected ? 45 : 46);
        const BOOL hidden = pair && pair[0];
        // The glyph is first drawn in the highlight colour, one pixel right and down, then in its
        // own colour on top, which gives it a raised edge. The reverse order would cover the
        // glyph.
        CRect raised(rect);
        raised.OffsetRect(1, 1);
        DrawExpandGlyph(dc, vertical, raised, hidden, GetColor(COLOR_BTNHIGHLIGHT));
        DrawExpandGlyph(dc, vertical, rect, hidden, glyph);
        // Removes the exclusions made above together with any clip region the caller had set.
        dc->SelectClipRgn(nullptr);
        return CSize(0, 0);
    }
    if (kind == 1) {  // the expand button at the bottom of a popup
        if (draw) {
            DrawControlState(dc, control);
            const CRect rect = control->GetRect();
            const int cx = rect.CenterPoint().x;
            // The 16-pixel picture is centred on the button, one pixel below its top. The total
            // height of 18 answered below leaves a pixel above and below it.
            if (m_hExpandImage)
                ImageList_Draw(m_hExpandImage, 0, dc->GetSafeHdc(), cx - 7, rect.top + 1, ILD_TRANSPARENT);
            // Two chevrons, each drawn twice on neighbouring lines to make the stroke two pixels
            // thick. LineTo leaves out its end point, so aiming at cx + 3 ends the right arm at cx
            // + 2, level with the left arm. The strokes use the pen currently selected in the DC.
            for (int y : {rect.top + 5, rect.top + 6, rect.top + 9, rect.top + 10}) {
                dc->MoveTo(cx - 2, y);
                dc->LineTo(cx, y + 2);
                dc->LineTo(cx + 3, y - 1);
            }
        }
        return CSize(0, 18);
    }
    return CTKPBarPaintManager::DrawSpecialControl(dc, kind, control, bar, draw, pair);
}
