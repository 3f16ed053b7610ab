// Tab colour sets: every colour a tab strip uses and the fills that depend
// on colours only.
#include "cmdbars/taskpanel/TabManager.h"
#include "cmdbars/taskpanel/TaskPanelThemeColors.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"

using namespace taskpanel_theme;

namespace {

void HalftoneFill(CDC* dc, CRect rect)
{
    // CreateBitmap expects each monochrome scan line padded to a 16-bit boundary, hence one WORD
    // per row although the pattern is 8 pixels wide.
    const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    CBitmap bitmap;
    bitmap.Attach(::CreateBitmap(8, 8, 1, 1, pattern));
    CBrush brush;
    brush.CreatePatternBrush(&bitmap);
    CBrush* old = dc->SelectObject(&brush);
    // A monochrome pattern brush takes its two colours from the device context's background and
    // text colours, so both must be set before PatBlt.
    COLORREF oldBack = dc->SetBkColor(CTKPTabColorSet::Index(COLOR_BTNFACE));
    COLORREF oldText = dc->SetTextColor(CTKPTabColorSet::Index(COLOR_BTNHIGHLIGHT));
    dc->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATCOPY);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    // The old brush goes back in before the local brush and bitmap are destroyed at the end of the
    // function.
    dc->SelectObject(old);
}

}  // namespace

// Indexes may be Win32 COLOR_ constants, such as 15 for COLOR_BTNFACE, or higher numbers like 48
// and 49 that the colour table resolves itself.
COLORREF CTKPTabColorSet::Index(UINT index)
{
    return CTKPColorTable::Get().GetColor(index);
}

void CTKPTabColorSet::RefreshMetrics()
{
    // The table is refreshed first so that the lookups below read current colours. Derived sets
    // call this method before applying their own values, which would otherwise be overwritten.
    CTKPColorTable::RefreshIfDue();
    m_clrHeaderFace.SetStandardValue(Index(15));
    SetColor(m_clrFrameBorder, Index(16));
    SetColor(m_clrControlFace, Index(15));
    SetColor(m_clrButtonHighlight, Index(20));
    SetColor(m_clrText, Index(18));
    SetColor(m_clrTextInactive, Index(18));
    SetColor(m_clrTextSelected, Index(18));
    SetColor(m_clrTextHighlight, RGB(0, 0, 128));
    SetColor(m_clrTextDisabled, Index(17));
    m_clrStateButtonFace.SetStandardValue(Index(5));
    m_clrStateButtonBorder.SetStandardValue(Index(13));
    SetColor(m_clrTabBorder, Index(16));
    SetColor(m_clrTabBorderSelected, Index(16));
    SetColor(m_clrTabInnerFar, Index(15));
    SetColor(m_clrTabInnerTop, Index(15));
    SetColor(m_clrEdgeHighlight, Index(20));
    SetColor(m_clrEdgeShadow, Index(16));
    SetColor(m_clrEdgeDarkShadow, Index(21));
    SetColor(m_clrSlantSelected[0], Index(18));
    SetColor(m_clrSlantSelected[1], Index(16));
    SetColor(m_clrSlantSelected[2], Index(18));
    for (int i = 3; i < 6; i++)
        SetColor(m_clrSlantSelected[i], CLR_NONE);
    // The unselected slant colours start as a copy, and then entries 3 and 4 are replaced. Later
    // changes to the selected array do not carry over, so a derived set has to change both.
    for (int i = 0; i < 6; i++)
        m_clrSlantNormal[i] = m_clrSlantSelected[i];
    SetColor(m_clrSlantNormal[3], Index(5));
    SetColor(m_clrSlantNormal[4], Index(16));
    SetColor(m_clrButtonNormal, Index(15));
    // A set without a painter is treated as an ordinary appearance, not as 7.
    const BOOL trapezoid = m_pPainter && m_pPainter->GetAppearance() == 7;
    SetColor(m_clrButtonSelected, trapezoid ? Index(5) : Index(15));
}

void CTKPTabColorSet::SetTextColor(CDC* dc, CTKPTabManagerItem* item)
{
    CTKPTabManager* manager = item->GetTabManager();
    COLORREF color;
    // The first match wins: disabled, then inactive manager, then selected, then highlighted. A
    // selected tab in an inactive manager therefore gets the inactive colour. An item without a
    // manager skips the activity test.
    if (!item->IsEnabled())
        color = m_clrTextDisabled;
    else if (manager && !manager->IsActive())
        color = m_clrTextInactive;
    else if (item->IsSelected())
        color = m_clrTextSelected;
    else if (item->IsHighlighted())
        color = m_clrTextHighlight;
    else
        color = m_clrText;
    dc->SetTextColor(color);
}

void CTKPTabColorSet::FillGradient(CDC* dc, CRect rect, COLORREF first, COLORREF second, int position)
{
    // A first colour of -2 is a marker for the halftone pattern, not a colour. It must be caught
    // before the swap below, which could move it into second place.
    if (first == static_cast<COLORREF>(-2)) {
        HalftoneFill(dc, rect);
        return;
    }
    if (m_pPainter && m_pPainter->m_bInvertGradient)
        std::swap(first, second);
    // The first colour lies at the outer edge of the strip.
    switch (position) {
    case 0: CTKPDrawUtil::GradientFill(dc, rect, first, second, FALSE); break;
    // Positions 2 and 3 pass the colours in reverse, because there the outer edge is the bottom or
    // right end of the rectangle.
    case 2: CTKPDrawUtil::GradientFill(dc, rect, second, first, FALSE); break;
    case 1: CTKPDrawUtil::GradientFill(dc, rect, first, second, TRUE); break;
    default: CTKPDrawUtil::GradientFill(dc, rect, second, first, TRUE); break;
    }
}

void CTKPTabColorSet::FillHeader(CDC* dc, CRect rect, CTKPTabManager* manager)
{
    FillGradient(dc, rect, m_clrHeaderFace.m_clrFirst, m_clrHeaderFace.m_clrSecond, manager->GetPosition());
}

void CTKPTabColorSet::FillClient(CDC* dc, CRect rect, CTKPTabManager* manager)
{
    CTKPTabManagerItem* selected = manager->GetSelectedItem();
    // The page takes the same colour as the selected tab so that the two look joined. With nothing
    // selected it falls back to the selected button colour, even when item colours are in use.
    dc->FillSolidRect(rect, selected ? GetItemBackColor(selected) : static_cast<COLORREF>(m_clrButtonSelected));
}

void CTKPTabColorSet::FillStateButton(CDC* dc, CRect rect, CTKPTabManagerItem* item)
{
    if (item->IsSelected()) {
        // An item colour replaces the gradient, and with it the halftone marker, but the border is
        // still drawn on top.
        if (m_pPainter && m_pPainter->m_bUseItemColors)
            dc->FillSolidRect(rect, item->GetColor());
        else
            FillGradient(dc, rect, m_clrStateButtonFace.m_clrFirst, m_clrStateButtonFace.m_clrSecond,
                         item->GetTabManager()->GetPosition());
        dc->Draw3dRect(rect, m_clrStateButtonBorder.m_clrFirst, m_clrStateButtonBorder.m_clrSecond);
        return;
    }
    // Unselected items get a groove two pixels wide just outside their rectangle, dark on the near
    // side and light on the far side. The item must have a manager here, as its position decides
    // the direction.
    const int position = item->GetTabManager()->GetPosition();
    if (position == 1 || position == 3)
        dc->Draw3dRect(rect.left + 2, rect.bottom, rect.Width() - 4, 2, Index(16), Index(20));
    else
        dc->Draw3dRect(rect.right, rect.top + 2, 2, rect.Height() - 4, Index(16), Index(20));
}

COLORREF CTKPTabColorSet::FillPropertyButton(CDC* dc, CRect rect, CTKPTabManagerItem* item)
{
    const COLORREF color = GetItemBackColor(item);
    dc->FillSolidRect(rect, color);
    return color;
}

// FillClient and FillPropertyButton both take their colour from here, which keeps page and tab in
// step.
COLORREF CTKPTabColorSet::GetItemBackColor(CTKPTabManagerItem* item)
{
    if (m_pPainter && m_pPainter->m_bUseItemColors)
        return item->GetColor();
    return item->IsSelected() ? m_clrButtonSelected : m_clrButtonNormal;
}

// --- Code 1 -------------------------------------------------------------------------------------

void CTKPTabColorSetDefault::RefreshMetrics()
{
    CTKPTabColorSet::RefreshMetrics();
    // This is the marker that FillGradient turns into a halftone fill, so selected state buttons
    // look dithered.
    m_clrStateButtonFace.SetStandardValue(static_cast<COLORREF>(-2));
    m_clrStateButtonBorder.SetStandardValue(Index(16), Index(20));
    SetColor(m_clrSlantSelected[0], Index(18));
    SetColor(m_clrSlantSelected[1], Index(18));
    SetColor(m_clrSlantSelected[2], Index(18));
    SetColor(m_clrSlantSelected[3], Index(5));
    SetColor(m_clrSlantSelected[4], Index(16));
    SetColor(m_clrSlantSelected[5], Index(16));
    for (int i = 0; i < 3; i++)
        SetColor(m_clrSlantNormal[i], Index(18));
    // Appearance 7 reverses the base set's choice: the selected tab takes Index(15) and the others
    // Index(5).
    if (m_pPainter && m_pPainter->GetAppearance() == 7) {
        SetColor(m_clrButtonSelected, Index(15));
        SetColor(m_clrButtonNormal, Index(5));
        SetColor(m_clrFrameBorder, Index(18));
    }
}

void CTKPTabColorSetDefault::DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect)
{
    if (button->m_bEnabled) {
        if (button->m_bPressed) {
            dc->Draw3dRect(rect, Index(16), Index(20));
            // The rectangle is passed by reference, so this shift also reaches the caller, and
            // whatever it draws there moves with the pressed button. Pressed takes priority over
            // hot, and a disabled button gets neither frame nor shift.
            rect.OffsetRect(1, 1);
        } else if (button->m_bHot) {
            dc->Draw3dRect(rect, Index(20), Index(16));
        }
    }
    dc->SetTextColor(Index(18));
}

// --- Code 2 -------------------------------------------------------------------------------------

void CTKPTabColorSetFlat::RefreshMetrics()
{
    // The base colours, not those code 1 adds.
    CTKPTabColorSet::RefreshMetrics();
    const int appearance = m_pPainter ? m_pPainter->GetAppearance() : 0;
    // Appearances 4 and 7 keep the base header colour, and DrawNavigateButton below makes the same
    // exception. The two conditions belong together.
    if (appearance != 4 && appearance != 7)
        m_clrHeaderFace.SetStandardValue(Index(48));
    // In the separated flat shape unselected tabs have no fill, so their text lies on the header
    // colour set above and needs its own colour. The selected text colour is left alone.
    if (appearance == 5) {
        SetColor(m_clrText, Index(49));
        SetColor(m_clrTextInactive, Index(49));
    }
}

void CTKPTabColorSetFlat::DrawNavigateButton(CDC* dc, CTKPTabNavigateButton* button, CRect& rect)
{
    const int appearance = m_pPainter ? m_pPainter->GetAppearance() : 0;
    if (appearance == 4 || appearance == 7) {
        // The qualified name calls the code 1 version directly. A plain call would be dispatched
        // back to this method and recurse.
        CTKPTabColorSetDefault::DrawNavigateButton(dc, button, rect);
        return;
    }
    // Flat buttons show their pressed and hot frames whether enabled or not.
    if (button->m_bPressed) {
        dc->Draw3dRect(rect, Index(18), Index(15));
        rect.OffsetRect(1, 1);
    } else if (button->m_bHot) {
        dc->Draw3dRect(rect, Index(15), Index(18));
    }
    dc->SetTextColor(Index(49));
}
