// The grid's colours as drawn: what the application set wins, what it left
// unset (-1) comes from the current look's grid colours.
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/ribbon/DARATagParser.h"

#include <cstring>

namespace {

// Merges two colour sets, the application's m_colors and the current look's m_lookColors, into the
// one the grid draws with. TakeLookColors refreshes the look's set and tells its caller whether it
// differs from the last one; GetShownColors then lays it under the application's colours, the
// value -1 marking a gap. Until TakeLookColors has run after a change of look, the gaps are still
// filled from the old one.
GridColorEntry FromLook(const CDARAGridColorData& data)
{
    GridColorEntry entry;
    entry.background = data.m_clrBackground;
    entry.text = data.m_clrText;
    entry.gradient = data.m_clrGradient;
    entry.gradientAngle = data.m_nGradientAngle;
    entry.border = data.m_clrBorder;
    return entry;
}

void Complete(COLORREF& shown, COLORREF look)
{
    if (shown == (COLORREF)-1)
        shown = look;
}

// An entry without its own background takes the look's fill as a whole, so
// that a gradient or border never mixes with another fill.
void Complete(GridColorEntry& shown, const GridColorEntry& look)
{
    // With background -1, even a gradient or border the application did set is replaced by the
    // look's. The text is completed separately below, so the application's fill can carry the
    // look's text colour.
    if (shown.background == (COLORREF)-1 && look.background != (COLORREF)-1) {
        shown.background = look.background;
        shown.gradient = look.gradient;
        shown.gradientAngle = look.gradientAngle;
        shown.border = look.border;
    }
    Complete(shown.text, look.text);
}

}  // namespace

// Without a look, or when GetGridColors fails, the set stays as constructed, which also drops the
// colours of an earlier look.
BOOL CDARAGridCtrl::TakeLookColors()
{
    GridColorSet taken;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    CDARAGridColors colors;
    if (look && look->GetGridColors(this, colors, look->GetGridLeftOffsetColor(this))) {
        taken.background = colors.m_clrBackground;
        taken.text = colors.m_clrText;
        taken.evenRows = FromLook(colors.m_EvenColors);
        taken.oddRows = FromLook(colors.m_OddColors);
        taken.groupRows = FromLook(colors.m_GroupColors);
        taken.selectedGroupRows = FromLook(colors.m_GroupSelColors);
        taken.selection = FromLook(colors.m_SelColors);
        taken.header = FromLook(colors.m_HeaderColors);
        taken.selectedHeader = FromLook(colors.m_HeaderSelColors);
        taken.treeIndent = FromLook(colors.m_OffsetColors);
        taken.horzLine = colors.m_clrHorzLine;
        taken.vertLine = colors.m_clrVertLine;
    }
    // The comparison has to come before the assignment, which would make both sets equal and hide
    // the change.
    const BOOL changed = std::memcmp(&taken, &m_lookColors, sizeof(taken)) != 0;
    m_lookColors = taken;
    return changed;
}

// Rebuilt from m_colors on each call, so a colour set or cleared needs no further notice. The
// reference is to a shared member that the next call writes again.
const GridColorSet& CDARAGridCtrl::GetShownColors() const
{
    m_shownColors = m_colors;
    Complete(m_shownColors.background, m_lookColors.background);
    Complete(m_shownColors.text, m_lookColors.text);
    Complete(m_shownColors.evenRows, m_lookColors.evenRows);
    Complete(m_shownColors.oddRows, m_lookColors.oddRows);
    Complete(m_shownColors.groupRows, m_lookColors.groupRows);
    Complete(m_shownColors.selectedGroupRows, m_lookColors.selectedGroupRows);
    Complete(m_shownColors.selection, m_lookColors.selection);
    Complete(m_shownColors.header, m_lookColors.header);
    Complete(m_shownColors.selectedHeader, m_lookColors.selectedHeader);
    Complete(m_shownColors.treeIndent, m_lookColors.treeIndent);
    Complete(m_shownColors.horzLine, m_lookColors.horzLine);
    Complete(m_shownColors.vertLine, m_lookColors.vertLine);
    return m_shownColors;
}
