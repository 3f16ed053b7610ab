/*
 * Holds one current colour and rebuilds a popup of colour boxes and extra entries at each opening.
 * A box's index runs through m_Colors and then m_DocumentColors, and GetColorByIndex turns it back
 * into a colour for drawing, tooltips, highlighting and clicks. Clicks on boxes and entries end in
 * SetColor, which updates a hosting control or the copies on the ribbon and closes the popup where
 * needed. Command notification follows SetColor, so that a handler reads the new colour.
 */
#include "officeui/ribbon/DARARibbonColorButton.h"

#include "officeui/controls/DARAColorButton.h"
#include "officeui/controls/DARAColorPickerDialog.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonFloaty.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CDARARibbonColorMenuButton, CDARARibbonButton)
IMPLEMENT_DYNCREATE(CDARARibbonColorButton, CDARARibbonPaletteButton)

namespace {

// Values made with RGB have a zero high byte, so none of them equals this marker. It stands both
// for the automatic choice and for an index without a colour.
constexpr COLORREF kAutomatic = (COLORREF)-1;

// colorChosen is written only after OK, so a cancelled dialog leaves the caller's value as it was.
BOOL PickWithDialog(COLORREF colorInit, CWnd* pParent, COLORREF& colorChosen)
{
    CDARAColorPickerDialog dialog(colorInit, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    colorChosen = dialog.GetColor();
    return TRUE;
}

}  // namespace

BOOL (*CDARARibbonColorButton::s_pfnPickColor)(COLORREF, CWnd*, COLORREF&) = PickWithDialog;

// ---- the automatic and other-colours entries ----

CDARARibbonColorMenuButton::CDARARibbonColorMenuButton(LPCTSTR lpszLabel, BOOL bIsChecked,
                                                       CDARARibbonColorButton* pOwner, int nType)
    : CDARARibbonButton(0, lpszLabel), m_pOwner(pOwner), m_nButtonType(nType)
{
    m_bIsChecked = bIsChecked;
}

void CDARARibbonColorMenuButton::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARARibbonButton::CopyFrom(s);
    m_bIsChecked = s.IsChecked();
    // The copy refers to the same owner button and does not own it. A source of another class
    // leaves owner and type unchanged.
    if (auto* src = DYNAMIC_DOWNCAST(CDARARibbonColorMenuButton, const_cast<CDARABaseRibbonElement*>(&s))) {
        m_pOwner = src->m_pOwner;
        m_nButtonType = src->m_nButtonType;
    }
}

void CDARARibbonColorMenuButton::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    // With 16-pixel images and a margin of 3 the column is 16 + 6 + 2 = 24 pixels wide.
    const int column = CDARAToolBar::GetMenuImageSize().cx + 2 * vm->GetMenuImageMargin() + 2;
    const CRect image(m_rect.left, m_rect.top, m_rect.left + column, m_rect.bottom);
    const COLORREF fill = OnFillBackground(pDC);
    COLORREF text = fill;
    // The background fill returns the text colour, with -1 for no choice of its own; only then
    // does a disabled entry take the toolbar's disabled colour.
    if (IsDisabled() && text == (COLORREF)-1)
        text = vm->GetToolbarDisabledTextColor();
    // When the colour stays -1 the current one is merely read, so the restore after the text is
    // right in both cases.
    const COLORREF old = text != (COLORREF)-1 ? pDC->SetTextColor(text) : pDC->GetTextColor();
    CRect rectText(m_rect.left + column + 3, m_rect.top, m_rect.right, m_rect.bottom);
    rectText.DeflateRect(m_szMargin.cx, m_szMargin.cx);
    DrawRibbonText(pDC, m_strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pDC->SetTextColor(old);
    if (m_nButtonType == TypeOther) {
        // The library's icon of the colour dialog, loaded once.
        static HICON s_hIcon = static_cast<HICON>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(17105), IMAGE_ICON, 16, 16, LR_SHARED));
        // If the icon did not load, the entry shows its label alone. LR_SHARED leaves the handle
        // to the system, so it must not be destroyed here.
        if (s_hIcon)
            ::DrawIconEx(pDC->GetSafeHdc(), image.left + (image.Width() - 16) / 2, image.top + (image.Height() - 16) / 2,
                         s_hIcon, 16, 16, 0, nullptr, DI_NORMAL);
    } else if (m_nButtonType == TypeAutomatic && m_pOwner) {
        // The automatic colour in a box, checked while it is chosen.
        CRect box = image;
        box.DeflateRect(2, 2);
        // A column of 24 by 22 deflates to 20 by 18, which gives a square of side 18, moved in by
        // 1 to centre it.
        const int side = std::min(box.Width(), box.Height());
        const CRect square(CPoint(box.left + (box.Width() - side) / 2, box.top + (box.Height() - side) / 2),
                           CSize(side, side));
        // The null icon makes DrawPaletteBox take the automatic colour instead of looking up the
        // index.
        m_pOwner->OnDrawPaletteIcon(pDC, square, -1, nullptr, (COLORREF)-1);
    }
}

// ---- the colour button ----

CDARARibbonColorButton::CDARARibbonColorButton()
{
    CommonInit();
}

CDARARibbonColorButton::CDARARibbonColorButton(UINT nID, LPCTSTR lpszText, BOOL bSimpleButtonLook,
                                               int nSmallImageIndex, int nLargeImageIndex, COLORREF color)
    : CDARARibbonPaletteButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex, CSize(0, 0), 0)
{
    // The base is built with an empty icon size and no icons; this call supplies the colours and
    // the box size.
    CommonInit();
    m_bSimpleButtonLook = bSimpleButtonLook;
    m_Color = color;
}

CDARARibbonColorButton::~CDARARibbonColorButton() = default;

void CDARARibbonColorButton::CommonInit()
{
    // A gallery that behaves as a colour chooser: a split button, never
    // inline, boxes without margin drawn by the button in five columns.
    m_bIsDefaultCommand = TRUE;
    m_bIsButtonMode = TRUE;
    m_bSmallIcons = TRUE;
    m_bIsOwnerDraw = TRUE;
    m_bDefaultButtonStyle = FALSE;
    m_nIconsInMenuRow = 5;
    SetPalette(nullptr);
    SetColorBoxSize(22, 22);
}

void CDARARibbonColorButton::SetColorBoxSize(int cx, int cy)
{
    // Callers pass unscaled sizes, and m_sizeBox keeps the scaled result: 22 at a factor of 1.25
    // is 27.5, rounded to 28. Passing m_sizeBox back in would scale it twice.
    if (IsScaled()) {
        cx = (int)(cx * DARAGlobals().m_dblScale + 0.5);
        cy = (int)(cy * DARAGlobals().m_dblScale + 0.5);
    }
    m_sizeBox = CSize(cx, cy);
    ApplyBoxSize();
}

void CDARARibbonColorButton::ApplyBoxSize()
{
    // Boxes that join into columns need both the owner's groups and at least one range; their
    // icons are 3 pixels lower, so a 22-pixel box becomes 19.
    const bool joined = m_bHasColorGroups && m_arColumnRanges.GetSize() > 0;
    m_sizeOwnerIcon = CSize(m_sizeBox.cx, joined ? m_sizeBox.cy - 3 : m_sizeBox.cy);
}

void CDARARibbonColorButton::SetPalette(CPalette* pPalette)
{
    if (m_bHasColorGroups)
        return;
    // A given palette switches to 16-pixel boxes; null leaves the box size alone.
    if (pPalette)
        SetColorBoxSize(16, 16);
    m_Colors.RemoveAll();
    std::vector<COLORREF> colors;
    CDARAColorBar::InitColors(pPalette, colors);
    for (COLORREF color : colors)
        m_Colors.Add(color);
}

COLORREF CDARARibbonColorButton::GetColorByIndex(int nIndex) const
{
    if (nIndex < 0)
        return kAutomatic;
    const int main = (int)m_Colors.GetSize();
    if (nIndex < main)
        return m_Colors[nIndex];
    // With 20 main and 3 document colours, indices 0 to 19 are main, 20 to 22 map to document
    // entries 0 to 2, and 23 gives kAutomatic.
    if (nIndex < main + (int)m_DocumentColors.GetSize())
        return m_DocumentColors[nIndex - main];
    return kAutomatic;
}

void CDARARibbonColorButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable,
                                                   LPCTSTR lpszToolTip, BOOL bOnTop, BOOL bDrawBorder)
{
    m_bHasAutomaticButton = bEnable;
    m_strAutomaticButtonLabel = lpszLabel ? lpszLabel : L"";
    // Only a null tooltip falls back to the label, which must therefore be stored first. The entry
    // itself is made at the next opening, so changes here show then.
    m_strAutomaticButtonToolTip = lpszToolTip ? CString(lpszToolTip) : m_strAutomaticButtonLabel;
    m_ColorAutomatic = colorAutomatic;
    m_bAutomaticButtonOnTop = bOnTop;
    m_bAutomaticButtonBorder = bDrawBorder;
}

void CDARARibbonColorButton::EnableOtherButton(LPCTSTR lpszLabel, LPCTSTR lpszToolTip)
{
    // A null label takes the entry out of the next popup.
    m_bHasOtherButton = lpszLabel != nullptr;
    m_strOtherButtonLabel = lpszLabel ? lpszLabel : L"";
    m_strOtherButtonToolTip = lpszToolTip ? CString(lpszToolTip) : m_strOtherButtonLabel;
}

void CDARARibbonColorButton::SetDocumentColors(LPCTSTR lpszLabel, const CArray<COLORREF, COLORREF>& arColors)
{
    m_strDocumentColorsLabel = lpszLabel ? lpszLabel : L"";
    m_DocumentColors.RemoveAll();
    m_DocumentColors.Append(arColors);
}

void CDARARibbonColorButton::SetColor(COLORREF color)
{
    // Choosing the current colour again changes nothing and closes no popup from here.
    if (color == m_Color)
        return;
    m_Color = color;
    // A palette hosted in a colour picker button hands the colour on.
    if (auto* host = DYNAMIC_DOWNCAST(CDARAColorButton, m_pParentControl)) {
        // The host takes over from here: neither the ribbon's copies nor a parent menu are
        // handled.
        host->SetColor(color);
        return;
    }
    // Every copy (the quick access toolbar's, the floaty's) shows it too.
    if (CDARARibbonBar* ribbon = GetTopLevelRibbonBar()) {
        CDARARibbonElementArray copies;
        ribbon->GetElementsByID(m_nID, copies, TRUE);
        for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
            auto* copy = DYNAMIC_DOWNCAST(CDARARibbonColorButton, copies[i]);
            if (copy && copy != this) {
                // The member is set directly, because SetColor on a copy would search the ribbon
                // again and could close the copy's own menu.
                copy->m_Color = color;
                copy->Redraw();
            }
        }
    }
    if (m_pParentMenu) {
        // A floaty that stands on its own stays open; any other popup goes.
        auto* floaty = DYNAMIC_DOWNCAST(CDARARibbonFloaty, m_pParentMenu->GetParent());
        if (m_pParentMenu->m_bIsFloaty && floaty && !floaty->m_bContextMenuMode)
            return;
        // The frame that holds the menu bar is its popup.
        if (CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(m_pParentMenu))
            frame->PostMessage(WM_CLOSE);
        // The close is posted, not sent, so the calls now running on this button can return before
        // the frame handles it.
        return;
    }
    Redraw();
}

void CDARARibbonColorButton::OnShowPopupMenu()
{
    // The rebuild below deletes the entries, so it must not run while a popup is open.
    if (GetDroppedDown())
        return;
    m_ColorHighlighted = kAutomatic;
    CDARABaseRibbonElement::OnShowPopupMenu();
    // The entries of the previous opening go; the application's own stay.
    for (INT_PTR i = m_arSubItems.GetSize() - 1; i >= 0; --i) {
        // Going from the last index down keeps the indices still to be visited valid after
        // RemoveAt. The object is deleted here before its slot is dropped.
        if (DYNAMIC_DOWNCAST(CDARARibbonColorMenuButton, m_arSubItems[i])) {
            delete m_arSubItems[i];
            m_arSubItems.RemoveAt(i);
        }
    }
    // Both pointed at entries just deleted, and OnClickPaletteSubItem compares against them, so
    // they must not outlive the loop.
    m_pOtherButton = m_pAutomaticButton = nullptr;
    // Without the owner's groups the palette is set up again as one group holding all of m_Colors;
    // otherwise the groups stay as the owner made them.
    if (!m_bHasColorGroups) {
        Clear();
        AddGroup(L"", (int)m_Colors.GetSize());
    } else {
        RemoveIcons();
    }
    const int documentColors = (int)m_DocumentColors.GetSize();
    // This group has to come last, because GetColorByIndex counts the document colours after the
    // main ones.
    if (documentColors > 0)
        AddGroup(m_strDocumentColorsLabel, documentColors);
    if (m_bHasOtherButton) {
        m_pOtherButton = new CDARARibbonColorMenuButton(m_strOtherButtonLabel, FALSE, this,
                                                        CDARARibbonColorMenuButton::TypeOther);
        m_pOtherButton->SetToolTipText(m_strOtherButtonToolTip);
        AddSubItem(m_pOtherButton, 0, FALSE);
    }
    if (m_bHasAutomaticButton) {
        m_pAutomaticButton = new CDARARibbonColorMenuButton(m_strAutomaticButtonLabel, m_Color == kAutomatic, this,
                                                            CDARARibbonColorMenuButton::TypeAutomatic);
        m_pAutomaticButton->SetToolTipText(m_strAutomaticButtonToolTip);
        AddSubItem(m_pAutomaticButton, 0, m_bAutomaticButtonOnTop);
    }
    ApplyBoxSize();
    // The palette's own opening runs last, when groups, entries and icon size are in place.
    CDARARibbonPaletteButton::OnShowPopupMenu();
    if (documentColors > 0) {
        // The next opening adds the document colours as they are then; the
        // boxes shown now stay until then.
        const INT_PTR last = m_arGroupNames.GetSize() - 1;
        // Names, starts and icon count are taken back together so that they keep matching: 20 main
        // and 3 document colours go from 23 icons back to 20. With the owner's groups nothing else
        // removes this group, and each opening would add another.
        m_arGroupNames.RemoveAt(last);
        m_arGroupStarts.RemoveAt(last);
        m_nIcons -= documentColors;
    }
}

void CDARARibbonColorButton::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARARibbonPaletteButton::CopyFrom(s);
    auto* src = DYNAMIC_DOWNCAST(CDARARibbonColorButton, const_cast<CDARABaseRibbonElement*>(&s));
    // A source of another class supplies only the base part. For a colour button, the pointers to
    // the two entries are not copied, as they belong to the source's own opening.
    if (!src)
        return;
    m_Color = src->m_Color;
    m_ColorAutomatic = src->m_ColorAutomatic;
    m_Colors.RemoveAll();
    m_Colors.Append(src->m_Colors);
    m_DocumentColors.RemoveAll();
    m_DocumentColors.Append(src->m_DocumentColors);
    m_arColumnRanges.RemoveAll();
    m_arColumnRanges.Append(src->m_arColumnRanges);
    m_bHasAutomaticButton = src->m_bHasAutomaticButton;
    m_bAutomaticButtonOnTop = src->m_bAutomaticButtonOnTop;
    m_bAutomaticButtonBorder = src->m_bAutomaticButtonBorder;
    m_bHasOtherButton = src->m_bHasOtherButton;
    m_strAutomaticButtonLabel = src->m_strAutomaticButtonLabel;
    m_strAutomaticButtonToolTip = src->m_strAutomaticButtonToolTip;
    m_strOtherButtonLabel = src->m_strOtherButtonLabel;
    m_strOtherButtonToolTip = src->m_strOtherButtonToolTip;
    m_strDocumentColorsLabel = src->m_strDocumentColorsLabel;
    m_bHasColorGroups = src->m_bHasColorGroups;
    // Copied as it is, since the source has already scaled it; SetColorBoxSize would scale again.
    m_sizeBox = src->m_sizeBox;
    m_bSimpleButtonLook = src->m_bSimpleButtonLook;
    m_sizeOwnerIcon = src->m_sizeOwnerIcon;
}

int CDARARibbonColorButton::NotifyHighlightListItem(int nIndex)
{
    // Stored before the base call, so code reached from there already finds the highlighted
    // colour. An index outside both lists stores kAutomatic.
    m_ColorHighlighted = GetColorByIndex(nIndex);
    return CDARARibbonPaletteButton::NotifyHighlightListItem(nIndex);
}

void CDARARibbonColorButton::OnClickPaletteIcon(CDARARibbonPaletteIcon* pIcon)
{
    if (pIcon) {
        const COLORREF color = GetColorByIndex(pIcon->m_nIndex);
        // An icon without a colour leaves the current one alone. The colour is set before the base
        // handles the click, so what that triggers sees the new value.
        if (color != kAutomatic)
            SetColor(color);
    }
    CDARARibbonPaletteButton::OnClickPaletteIcon(pIcon);
}

CString CDARARibbonColorButton::GetIconToolTip(const CDARARibbonPaletteIcon* pIcon) const
{
    const COLORREF color = pIcon ? GetColorByIndex(pIcon->m_nIndex) : kAutomatic;
    if (color == kAutomatic)
        return CDARARibbonPaletteButton::GetIconToolTip(pIcon);
    CString text;
    if (CDARAColorBar::GetColorName(color, text))
        return text;
    // Used only for colours without a name: RGB(255, 128, 0) reads Hex={FF,80,00}.
    text.Format(L"Hex={%02X,%02X,%02X}", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

BOOL CDARARibbonColorButton::OnClickPaletteSubItem(CDARARibbonButton* pSubItem, CDARARibbonPanelMenuBar* pMenuBar)
{
    // The clicked entry may be a copy, while the two member pointers refer to the originals, so
    // the comparison needs m_pOriginal where there is one.
    CDARABaseRibbonElement* item = pSubItem ? (pSubItem->m_pOriginal ? pSubItem->m_pOriginal : pSubItem) : nullptr;
    if (!item)
        return FALSE;
    if (item == m_pOtherButton) {
        // This button may itself be a copy; the dialog's result then goes to the original, whose
        // SetColor also reaches the copies its ribbon finds.
        auto* target = DYNAMIC_DOWNCAST(CDARARibbonColorButton, m_pOriginal);
        if (!target)
            target = this;
        // The entry's popup goes first; the dialog may then take its time.
        if (CDARARibbonPanelMenu* popup = pMenuBar ? pMenuBar->GetPopup() : nullptr)
            popup->CloseMenu();
        ClosePopupMenu();
        CDARARibbonBar* ribbon = target->GetTopLevelRibbonBar();
        COLORREF chosen = 0;
        // A null hook or a cancelled dialog leaves the colour as it is and sends no command. The
        // dialog starts from the shown colour, so an automatic choice opens with m_ColorAutomatic
        // and not with -1.
        if (s_pfnPickColor && s_pfnPickColor(target->GetShownColor(), ribbon, chosen)) {
            target->SetColor(chosen);
            target->NotifyCommand(FALSE);
        }
        return TRUE;
    }
    if (item == m_pAutomaticButton) {
        // Set before the notification, so a handler gets -1 from GetColor and the real colour from
        // GetShownColor.
        SetColor(kAutomatic);
        NotifyCommand(TRUE);
        return FALSE;
    }
    return FALSE;
}

void CDARARibbonColorButton::OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex,
                                               CDARARibbonPaletteIcon* pIcon, COLORREF)
{
    DrawPaletteBox(pDC, rectIcon, nIconIndex, pIcon);
}

void CDARARibbonColorButton::DrawPaletteBox(CDC* pDC, CRect rect, int nIconIndex, CDARARibbonPaletteIcon* pIcon)
{
    COLORREF color;
    BOOL checked, highlighted;
    if (pIcon) {
        color = GetColorByIndex(nIconIndex);
        // The comparison is by colour and not by index, so a colour listed twice is marked in both
        // boxes.
        checked = color == m_Color;
        highlighted = pIcon->IsHighlighted();
    } else {
        color = m_ColorAutomatic;
        checked = m_Color == kAutomatic;
        highlighted = FALSE;
    }
    BOOL top = TRUE, bottom = TRUE;
    if (m_arColumnRanges.GetSize() == 0) {
        // Without ranges each box keeps a one-pixel gap on all four sides: 22 by 22 draws as 20 by
        // 20.
        rect.DeflateRect(1, 1);
    } else {
        rect.DeflateRect(1, 0);
        bool inRange = false;
        for (INT_PTR i = 0; pIcon && i < m_arColumnRanges.GetSize() && nIconIndex < m_Colors.GetSize(); ++i) {
            // A range packs its first index in the low word and its last in the high word, both
            // inclusive: 5 and 9 cover five boxes. Document colours and the automatic box never
            // match, because the loop stops for them.
            const int first = LOWORD(m_arColumnRanges[i]), last = HIWORD(m_arColumnRanges[i]);
            inRange = inRange || (nIconIndex >= first && nIconIndex <= last);
        }
        if (inRange) {
            // Boxes of a range touch: only the ends of the column have edges.
            top = pIcon->m_bIsFirstInColumn;
            bottom = pIcon->m_bIsLastInColumn;
            if (top)
                rect.top++;
            if (bottom)
                rect.bottom--;
        } else {
            rect.bottom--;
        }
    }
    CDARAVisualManager::GetInstance()->OnDrawRibbonColorPaletteBox(pDC, this, pIcon, color, rect, top, bottom, highlighted,
                                                                   checked, FALSE);
}

void CDARARibbonColorButton::DrawImage(CDC* pDC, int nType, CRect rectImage)
{
    // The simple look is the image alone, without a colour bar.
    if (m_bSimpleButtonLook) {
        CDARARibbonPaletteButton::DrawImage(pDC, nType, rectImage);
        return;
    }
    // The scaled height is cut and not rounded, so a factor of 1.5 gives 7. The bar itself is one
    // pixel lower than h: with h = 5 and a bottom of 16 it covers rows 12 to 15.
    const int h = IsScaled() ? (int)(5 * DARAGlobals().m_dblScale) : 5;
    CRect bar(rectImage.left, rectImage.bottom - h + 1, rectImage.right, rectImage.bottom);
    if (m_rect.Width() % 2 == 0)
        bar.OffsetRect(1, 0);
    // The bar's rectangle was taken before this shift, so only the image moves up. The image is
    // drawn first and the bar then covers its lower edge.
    rectImage.OffsetRect(0, -1);
    CDARARibbonPaletteButton::DrawImage(pDC, nType, rectImage);
    const COLORREF color = IsDisabled() ? DARAGlobals().m_clrBarShadow : GetShownColor();
    // The grey border appears only when it was asked for and the automatic colour is chosen; -1
    // means no border.
    const COLORREF border =
        m_bAutomaticButtonBorder && m_Color == kAutomatic ? RGB(197, 197, 197) : (COLORREF)-1;
    // Plain GDI fills do not set the alpha that glass needs, so the bar goes through the painter
    // there.
    if (g_bDrawOnGlass) {
        bar.DeflateRect(1, 1);
        CDARADCPainter(*pDC).DrawPixelRect(bar, color, border);
        return;
    }
    // On a palette display PALETTERGB picks the nearest entry of the selected palette instead of
    // dithering.
    CBrush brush(PALETTERGB(GetRValue(color), GetGValue(color), GetBValue(color)));
    pDC->FillRect(&bar, &brush);
    if (border != (COLORREF)-1)
        pDC->Draw3dRect(&bar, border, border);
}
