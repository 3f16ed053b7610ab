// The 2007 look's task panes and popup windows: group captions in the
// style's caption colours (tool box groups in the toolbar's shades), the
// scroll button skin, the popup window's gradient, and the smart docking
// marker style; with the style's TASK and POPUP sections.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/visualmanagers/DARALookObjects.h"

#include <cmath>

void CDARAVisualManager2007::CleanUpTaskPaneStyle()
{
    // The group caption colours and the popup gradient stay as the last
    // description gave them.
    m_ctrlTaskScrollBtn.CleanUp();
}

void CDARAVisualManager2007::ReadTask(CDARATagParser& style)
{
    // Both ends start from the light bar gradient, so a style that names neither gets an even
    // fill. The bar gradient must therefore be read before this runs.
    m_clrTaskPaneGradientDark = m_clrTaskPaneGradientLight = m_clrBarGradientLight;
    CDARATagParser task = Element(style, L"TASK");
    task.ReadColor(L"GradientDark", m_clrTaskPaneGradientDark);
    task.ReadColor(L"GradientLight", m_clrTaskPaneGradientLight);
    CDARATagParser group = Element(task, L"GROUP");
    // Both group kinds go through one loop, each row listing where its colours are stored. These
    // colours get no starting value here, so a key the style leaves out keeps the earlier colour.
    const struct {
        LPCWSTR name;
        COLORREF* caption[6];  // dark, light, dark and light highlighted, text, text highlighted
        COLORREF* area[2];     // dark, light
    } kinds[] = {
        {L"NORMAL",
         {&m_clrTaskPaneGroupCaptionDark, &m_clrTaskPaneGroupCaptionLight, &m_clrTaskPaneGroupCaptionHighDark,
          &m_clrTaskPaneGroupCaptionHighLight, &m_clrTaskPaneGroupCaptionText, &m_clrTaskPaneGroupCaptionTextHigh},
         {&m_clrTaskPaneGroupAreaDark, &m_clrTaskPaneGroupAreaLight}},
        {L"SPECIAL",
         {&m_clrTaskPaneGroupCaptionSpecDark, &m_clrTaskPaneGroupCaptionSpecLight,
          &m_clrTaskPaneGroupCaptionHighSpecDark, &m_clrTaskPaneGroupCaptionHighSpecLight,
          &m_clrTaskPaneGroupCaptionTextSpec, &m_clrTaskPaneGroupCaptionTextHighSpec},
         {&m_clrTaskPaneGroupAreaSpecDark, &m_clrTaskPaneGroupAreaSpecLight}},
    };
    // The order must match the caption arrays above, as both are walked with the same index: entry
    // 2, DarkHighlighted, is stored through caption[2], the dark highlighted colour.
    static const LPCWSTR captionKeys[6] = {L"DarkNormal",       L"LightNormal", L"DarkHighlighted",
                                           L"LightHighlighted", L"TextNormal",  L"TextHighlighted"};
    for (const auto& kind : kinds) {
        CDARATagParser section = Element(group, kind.name);
        CDARATagParser caption = Element(section, L"CAPTION");
        for (int i = 0; i < 6; ++i)
            caption.ReadColor(captionKeys[i], *kind.caption[i]);
        CDARATagParser area = Element(section, L"AREA");
        area.ReadColor(L"DarkNormal", *kind.area[0]);
        area.ReadColor(L"LightNormal", *kind.area[1]);
    }
    // The border sits directly under GROUP and is shared by normal and special groups. Its pen is
    // rebuilt only when the style names a colour.
    if (group.ReadColor(L"BORDER", m_clrTaskPaneGroupBorder))
        DARALook::Recreate(m_penTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);
    ReadRenderer(task, L"SCROLL_BUTTON", L"IDB_OFFICE2007_TASKPANE_SCROLL_BTN", m_ctrlTaskScrollBtn);
}

void CDARAVisualManager2007::ReadPopup(CDARATagParser& style)
{
    // The bar gradient is the starting value here too, so it must already hold this style's
    // colours.
    m_clrPopupGradientLight = m_clrBarGradientLight;
    m_clrPopupGradientDark = m_clrBarGradientDark;
    CDARATagParser popup = Element(style, L"POPUP");
    popup.ReadColor(L"GradientFillLight", m_clrPopupGradientLight);
    popup.ReadColor(L"GradientFillDark", m_clrPopupGradientDark);
}

// pGroup is used without a null test; OnDrawTasksGroupCaption has already turned null away.
void CDARAVisualManager2007::FillTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted,
                                                   BOOL bToolBox)
{
    const CRect& caption = pGroup->m_rect;
    CDARADCPainter painter(*pDC);
    if (bToolBox) {
        // Tool box groups have no caption colours of their own: both shades come from the
        // toolbar's dark gradient colour, at 105 and 120 percent. The fill stays a pixel inside
        // the left and right edges, where the border is drawn later.
        const COLORREF light = CDARADCPainter::ScaleColor(m_clrToolBarGradientDark, 120);
        painter.FillLinearGradient(CRect(caption.left + 1, caption.top + 1, caption.right - 1, caption.bottom - 2),
                                   CDARADCPainter::ScaleColor(m_clrToolBarGradientDark, 105), light, TRUE);
        pDC->FillSolidRect(caption.left + 1, caption.bottom - 1, caption.Width() - 2, 1, light);
        return;
    }
    const bool special = pGroup->m_bIsSpecial != FALSE;
    COLORREF light = special ? m_clrTaskPaneGroupCaptionSpecLight : m_clrTaskPaneGroupCaptionLight;
    COLORREF dark = special ? m_clrTaskPaneGroupCaptionSpecDark : m_clrTaskPaneGroupCaptionDark;
    if (bIsHighlighted) {
        const COLORREF hotLight = special ? m_clrTaskPaneGroupCaptionHighSpecLight : m_clrTaskPaneGroupCaptionHighLight;
        const COLORREF hotDark = special ? m_clrTaskPaneGroupCaptionHighSpecDark : m_clrTaskPaneGroupCaptionHighDark;
        // A style without highlighted colours keeps the idle ones.
        if (hotLight != (COLORREF)-1 && hotDark != (COLORREF)-1) {
            light = hotLight;
            dark = hotDark;
        }
    }
    // Older style types get one gradient across the caption. From type 20 it is split at 50
    // percent, with the light colour meeting itself in the middle and the dark one at both ends.
    if (m_nStyleType < 20)
        painter.FillLinearGradient(caption, light, dark, TRUE);
    else
        painter.FillSplitGradient(caption, dark, light, light, dark, FALSE, 50);
}

// Draws from back to front: fill, tool box expand box, border, icon, name and collapse glyph. The
// x position carries the space used by the expand box on to the icon test, the text and the glyph.
void CDARAVisualManager2007::OnDrawTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted,
                                                     BOOL bIsSelected, BOOL bCanCollapse)
{
    if (!IsStyleUsable() || !pGroup) {
        CDARAVisualManager2003::OnDrawTasksGroupCaption(pDC, pGroup, bIsHighlighted, bIsSelected, bCanCollapse);
        return;
    }
    const CDARAGlobals& g = DARAGlobals();
    const CRect caption = pGroup->m_rect;
    const int L = caption.left, T = caption.top, R = caption.right, B = caption.bottom, H = caption.Height();
    CDARATasksPane* pane = pGroup->m_pPane;
    // A group without a pane is drawn as an ordinary one.
    const bool toolBox = pane && pane->IsKindOf(RUNTIME_CLASS(CDARAToolBoxEx));
    FillTasksGroupCaption(pDC, pGroup, bIsHighlighted, toolBox);
    int x = L;
    if (toolBox) {
        // The flag has to be read here because it is cleared right after. From then on a tool box
        // group gets no collapse glyph, and its name may run further right.
        if (bCanCollapse) {
            int size = 9;
            // At a scale of 1.5 the box becomes 13.5, rounded to 14.
            if (g.m_bScaleImages && g.m_dblScale != 1.0)
                size = static_cast<int>(std::lround(size * g.m_dblScale));
            // Centres the box in the caption less its edges: for T = 0, B = 22 and size 9 this is
            // 21 / 2 - 9 / 2 = 10 - 4 = 6, so the box covers 6 to 15.
            const int y = ((T + 1) + (B - 2)) / 2 - size / 2;
            OnDrawExpandBox(pDC, CRect(L + 7, y, L + 7 + size, y + size), !pGroup->m_bIsCollapsed, g.m_clrBarText);
            // Seven pixels before the box and six after it: with L = 0 and size 9, what follows
            // starts from 22.
            x = L + 7 + size + 6;
        }
        // Past its expand box a tool box group has nothing to collapse.
        bCanCollapse = FALSE;
    }
    // The rectangle reaches to B + 1, which puts the bottom border line at y = B, just under the
    // caption.
    pDC->Draw3dRect(CRect(L, T, R, B + 1), m_clrTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);

    // A pane offset of -1 means the pane has no setting of its own, and the visual manager's value
    // is used.
    const int horzOffset =
        (pane && pane->m_nGroupCaptionHorzOffset != -1) ? pane->m_nGroupCaptionHorzOffset : m_nGroupCaptionHorzOffset;
    const int vertOffset =
        (pane && pane->m_nGroupCaptionVertOffset != -1) ? pane->m_nGroupCaptionVertOffset : m_nGroupCaptionVertOffset;
    // The icon is dropped when it would leave less than a caption height of room. With 100 pixels
    // left and a caption 22 high, it must be narrower than 78.
    const bool icon = pGroup->m_hIcon && pGroup->m_sizeIcon.cx < (R - x) - H;
    if (icon)
        OnDrawTasksGroupIcon(pDC, pGroup, 5, bIsHighlighted, bIsSelected, bCanCollapse);

    COLORREF clrText = g.m_clrBarText;
    if (!toolBox) {
        const bool special = pGroup->m_bIsSpecial != FALSE;
        // Only a group that can collapse reacts to the mouse with its text colour, though its
        // background can still change.
        const bool hot = bCanCollapse && bIsHighlighted;
        clrText = hot ? pGroup->m_clrTextHot : pGroup->m_clrText;
        // The group's own colour comes first, then the style's caption text, and last the older
        // look's colour; -1 means not given at each stage.
        if (clrText == (COLORREF)-1) {
            if (hot)
                clrText = special ? m_clrTaskPaneGroupCaptionTextHighSpec : m_clrTaskPaneGroupCaptionTextHigh;
            else
                clrText = special ? m_clrTaskPaneGroupCaptionTextSpec : m_clrTaskPaneGroupCaptionText;
        }
        // A style that names no caption text leaves the older look's.
        if (clrText == (COLORREF)-1)
            clrText = special ? m_clrTaskPaneGroupBorder : m_clrTaskPaneHotText;
    }
    CRect text;
    // With an icon 16 wide the name starts at x + 5 + 16 + 5 = x + 26; without one it starts at x
    // + 5 plus the caption offset.
    text.left = x + 5 + (icon ? pGroup->m_sizeIcon.cx + 5 : horzOffset);
    text.top = T + vertOffset;
    text.bottom = B;
    // A collapsible caption keeps a square as wide as its height free for the glyph. The maximum
    // stops the right side from passing left of the text start in a narrow caption, so the width
    // is never negative.
    text.right = std::max<LONG>(text.left, bCanCollapse ? R - H : R - horzOffset);
    DrawTasksGroupName(pDC, pGroup, text, clrText);
    if (bCanCollapse)
        DrawTasksGroupCollapseGlyph(pDC, pGroup, x, bIsHighlighted);
}

void CDARAVisualManager2007::OnDrawTasksScrollButton(CDC* pDC, CRect& rect, int nOffset, int nGlyph,
                                                     BOOL bHighlighted)
{
    if (!IsStyleUsable() || !m_ctrlTaskScrollBtn.IsValid()) {
        CDARAVisualManager2003::OnDrawTasksScrollButton(pDC, rect, nOffset, nGlyph, bHighlighted);
        return;
    }
    // The skin is drawn one pixel taller, on a copy, so the glyph is still centred in the caller's
    // rectangle and that rectangle is not changed.
    CRect skin = rect;
    skin.top--;
    m_ctrlTaskScrollBtn.Draw(pDC, skin, bHighlighted ? 1 : 0);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, nGlyph, rect, 0, CSize(0, 0));
}

void CDARAVisualManager2007::OnFillPopupWindowBackground(CDC* pDC, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnFillPopupWindowBackground(pDC, rect);
        return;
    }
    CDARADCPainter(*pDC).FillLinearGradient(rect, m_clrPopupGradientDark, m_clrPopupGradientLight, TRUE);
}

COLORREF CDARAVisualManager2007::OnDrawPopupWindowCaption(CDC* pDC, CRect rectCaption,
                                                          const CDARAPopupWindowInfo* pPopupWnd)
{
    // The base draws the whole caption either way; a usable style changes only the text colour
    // handed back.
    const COLORREF clrText = CDARAVisualManager2003::OnDrawPopupWindowCaption(pDC, rectCaption, pPopupWnd);
    return IsStyleUsable() ? m_clrOutlookCaptionTextNormal : clrText;
}

// The shaded markers, 2, need more than 8 bits per pixel, no high contrast, the layered window
// function and Vista or later. If one is missing the answer is 1, whether or not a style is
// usable.
int CDARAVisualManager2007::GetSmartDockingTheme()
{
    const CDARAGlobals& g = DARAGlobals();
    const bool shaded = g.m_nBitsPerPixel > 8 && !g.m_bIsBlackHighContrast && !g.m_bIsWhiteHighContrast &&
                        g.m_pfnSetLayeredWindowAttributes && g.m_bIsVistaOrLater;
    return shaded ? 2 : 1;
}
