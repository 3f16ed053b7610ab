/*
 * Implements a button that carries a current colour and the popup that hosts a colour bar for
 * choosing one. CreatePopupMenu hands the button's colours, labels and layout to a CColorPopup,
 * whose OnCreate builds the embedded bar, activates the popup and lays it out. SetColor updates
 * the button, the last-colour table CDARAColorBar keeps per command and, on request, the other
 * buttons and colour bars of the same command. OnDraw paints the colour as a strip over the lower
 * edge of the image.
 */
#include "officeui/toolbars/DARAColorMenuButton.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

// VERSIONABLE_SCHEMA lets archives with another schema number reach Serialize instead of being
// rejected. Serialize does not look at the number, so a change to the stored fields has to add
// that check.
IMPLEMENT_SERIAL(CDARAColorMenuButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

CDARAColorMenuButton::CDARAColorMenuButton() = default;
CDARAColorMenuButton::~CDARAColorMenuButton() = default;

UINT CDARAColorMenuButton::GetDocumentColorsMessage()
{
    // Registering the same string gives the same message number throughout the session, so a frame
    // that registers it for itself can answer the query.
    static const UINT s_message = ::RegisterWindowMessageW(L"VIVOVADODE__GETDOCUMENTCOLORS");
    return s_message;
}

void CDARAColorMenuButton::Serialize(CArchive& ar)
{
    CDARAToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The load branch reads the same fields in the same order and widths; changing one side
        // alone shifts everything read after it.
        CDARAColorBar::SerializeColors(ar, m_Colors);
        ar << static_cast<LONG>(m_nColumns) << static_cast<LONG>(m_nVertDockColumns)
           << static_cast<LONG>(m_nHorzDockRows);
        ar << static_cast<LONG>(m_bShowAutomatic) << static_cast<LONG>(m_bShowOther)
           << static_cast<LONG>(m_bShowDocColors);
        ar << m_strAutomaticLabel << m_strOtherLabel << m_strDocColorsLabel;
        ar << static_cast<DWORD>(m_colorAutomatic);
        ar << static_cast<LONG>(m_bSystemColorDialog);
        return;
    }
    // The colours, numbers and flags go to locals first, so an archive exception midway leaves
    // those members as they were.
    std::vector<COLORREF> colors;
    CDARAColorBar::SerializeColors(ar, colors);
    LONG columns = 0, vertColumns = 0, horzRows = 0, showAuto = 0, showOther = 0, showDoc = 0, system = 0;
    DWORD automatic = 0;
    ar >> columns >> vertColumns >> horzRows >> showAuto >> showOther >> showDoc;
    ar >> m_strAutomaticLabel >> m_strOtherLabel >> m_strDocColorsLabel;
    ar >> automatic;
    ar >> system;
    m_colorAutomatic = automatic;
    m_Colors = colors;
    m_nColumns = columns;
    m_nVertDockColumns = vertColumns;
    m_nHorzDockRows = horzRows;
    m_bShowAutomatic = showAuto;
    m_bShowOther = showOther;
    m_bShowDocColors = showDoc;
    m_bSystemColorDialog = system;
    // The colour is not stored: the command's other colour buttons give it.
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nID, buttons);
    // The loop does not stop at a match: the last button in the list with a colour other than -1
    // wins, and if there is none m_Color keeps its value.
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CDARAColorMenuButton, buttons.GetNext(pos));
        if (other && other != this && other->m_Color != (COLORREF)-1)
            m_Color = other->m_Color;
    }
}

void CDARAColorMenuButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarMenuButton::CopyFrom(src);
    // The cast only satisfies DYNAMIC_DOWNCAST, which yields a non-const pointer; the source is
    // not changed. A source of another class gives just the base part copied above.
    const auto* other = DYNAMIC_DOWNCAST(CDARAColorMenuButton, const_cast<CDARAToolbarButton*>(&src));
    if (!other)
        return;
    m_Color = other->m_Color;
    CDARAColorBar::LastColors()[m_nID] = m_Color;
    m_colorAutomatic = other->m_colorAutomatic;
    // m_Palette is left out because a CPalette owns its GDI handle; OnDraw builds one from
    // m_Colors when it needs one and has none.
    m_Colors = other->m_Colors;
    m_nColumns = other->m_nColumns;
    m_nVertDockColumns = other->m_nVertDockColumns;
    m_nHorzDockRows = other->m_nHorzDockRows;
    m_bShowAutomatic = other->m_bShowAutomatic;
    m_bShowOther = other->m_bShowOther;
    m_bShowDocColors = other->m_bShowDocColors;
    m_strAutomaticLabel = other->m_strAutomaticLabel;
    m_strOtherLabel = other->m_strOtherLabel;
    m_strDocColorsLabel = other->m_strDocColorsLabel;
    m_bSystemColorDialog = other->m_bSystemColorDialog;
}

void CDARAColorMenuButton::SetColor(COLORREF clr, BOOL bNotify)
{
    m_Color = clr;
    CDARAColorBar::LastColors()[m_nID] = clr;
    if (m_pWndParent && m_pWndParent->GetSafeHwnd())
        m_pWndParent->InvalidateRect(&m_rect, TRUE);
    if (!bNotify)
        return;
    // The other buttons are called with bNotify FALSE and stop at the return above, so the update
    // goes one level deep and two buttons cannot keep calling each other.
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CDARAColorMenuButton, buttons.GetNext(pos));
        if (other && other != this)
            other->SetColor(clr, FALSE);
    }
    CObList& bars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAColorBar, bars.GetNext(pos));
        if (bar && bar->m_nCommandID == m_nID)
            bar->SetColor(clr);
    }
}

// For a small image from y 3 to 18 the strip is first 13 to 18, then moves down to 14 to 19: it
// covers the lowest four image rows and one row below them.
CRect CDARAColorMenuButton::GetColorStripRect(const CRect& rectImage, BOOL bLarge) const
{
    CRect strip = rectImage;
    strip.top = strip.bottom - (bLarge ? 10 : 5);
    strip.OffsetRect(0, 1);
    return strip;
}

void CDARAColorMenuButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                  BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    CDARAToolbarMenuButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
    if (!m_bImage || GetImage() < 0 || !pImages)
        return;
    CPalette* oldPalette = nullptr;
    // Only a 256-colour display needs the palette. It is built once and kept for later paints, and
    // released at the first paint after the display has become deeper.
    if (DARAGlobals().m_nBitsPerPixel == 8) {
        if (!m_Palette.GetSafeHandle())
            CDARAColorBar::BuildPalette(m_Colors, m_Palette);
        if (m_Palette.GetSafeHandle()) {
            oldPalette = pDC->SelectPalette(&m_Palette, FALSE);
            pDC->RealizePalette();
        }
    } else if (m_Palette.GetSafeHandle()) {
        m_Palette.DeleteObject();
    }
    // Outside menu mode the position is wherever pImages last drew, so this depends on the base
    // OnDraw above having just drawn this button's image.
    const CRect image = m_bMenuMode ? GetImageRect(rect) : pImages->GetLastDrawnRect();
    CRect strip = GetColorStripRect(image, CDARAToolBar::s_bLargeIcons && !m_bMenuMode);
    const CDARAGlobals& g = DARAGlobals();
    const BOOL disabled = (m_nStyle & DARA_TBBS_DISABLED) != 0;
    if (bHighlight && !bCustomizeMode && CDARAVisualManager::GetInstance()->m_bShadowHotImages &&
        !g.m_bIsBlackHighContrast && !g.m_bIsWhiteHighContrast &&
        !(m_nStyle & (DARA_TBBS_CHECKED_OR_PRESSED | DARA_TBBS_DISABLED))) {
        // The shadow is filled at the original place and the strip then moves one pixel up and
        // left, which leaves the shadow showing along the right and bottom edges.
        pDC->FillSolidRect(&strip, g.m_clrBarShadow);
        strip.OffsetRect(-1, -1);
    }
    const COLORREF color = disabled ? g.m_clrBarShadow : (m_Color == (COLORREF)-1 ? m_colorAutomatic : m_Color);
    // A palette-relative brush (matched through the button's palette on a
    // palette display) and no outline.
    CBrush brush(PALETTERGB(GetRValue(color), GetGValue(color), GetBValue(color)));
    CBrush* oldBrush = pDC->SelectObject(&brush);
    HGDIOBJ oldPen = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_PEN));
    // With a null pen Rectangle fills one pixel less in width and height, so the last column and
    // row are left to the frame below, if one is drawn.
    pDC->Rectangle(&strip);
    ::SelectObject(pDC->GetSafeHdc(), oldPen);
    // The brush is a local object and must be out of the DC before its destructor deletes it.
    pDC->SelectObject(oldBrush);
    // A 3-D frame, or in a flat look a line only where the strip would not
    // stand out from the bar.
    if (!CDARAVisualManager::GetInstance()->m_bFlatFrames)
        pDC->Draw3dRect(&strip, g.m_clrBarShadow, g.m_clrBarLight);
    else if ((color & 0x00FFFFFF) == g.m_clrBarFace)
        pDC->Draw3dRect(&strip, g.m_clrBarDarkShadow, g.m_clrBarDarkShadow);
    // m_Palette belongs to the button, so it must not stay selected in the caller's DC, where a
    // later DeleteObject would meet it still in use.
    if (oldPalette)
        pDC->SelectPalette(oldPalette, FALSE);
}

CDARAPopupMenu* CDARAColorMenuButton::CreatePopupMenu()
{
    std::vector<COLORREF> documentColors;
    if (m_bShowDocColors && m_pWndParent && m_pWndParent->GetSafeHwnd()) {
        CWnd* frame = CDARAPopupMenu::GetMenuFrame(m_pWndParent);
        if (!frame)
            frame = m_pWndParent->GetTopLevelFrame();
        // SendMessage returns only after the handler has run, so passing the address of a local
        // vector works. A frame that ignores the message leaves it empty.
        if (frame)
            frame->SendMessage(GetDocumentColorsMessage(), m_nID, reinterpret_cast<LPARAM>(&documentColors));
    }
    // The three show flags travel as labels: a cleared flag becomes a null pointer, while a set
    // flag passes its label even when that is empty.
    auto* popup = new CColorPopup(m_Colors, m_Color, m_bShowAutomatic ? static_cast<LPCTSTR>(m_strAutomaticLabel) : nullptr,
                                  m_bShowOther ? static_cast<LPCTSTR>(m_strOtherLabel) : nullptr,
                                  m_bShowDocColors ? static_cast<LPCTSTR>(m_strDocColorsLabel) : nullptr,
                                  documentColors, m_nColumns, m_nHorzDockRows, m_nVertDockColumns, m_colorAutomatic,
                                  m_nID);
    popup->m_wndColorBar.m_bSystemColorDialog = m_bSystemColorDialog;
    // Must be set before the window is created, because OnCreate tests it to decide whether the
    // popup may open during customization.
    popup->m_bEnabledInCustomizeMode = FALSE;
    return popup;
}

// ---- the popup ----

IMPLEMENT_DYNAMIC(CColorPopup, CDARAPopupMenu)

BEGIN_MESSAGE_MAP(CColorPopup, CDARAPopupMenu)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CColorPopup::CColorPopup(const std::vector<COLORREF>& colors, COLORREF color, LPCTSTR lpszAutoColor,
                         LPCTSTR lpszOtherColor, LPCTSTR lpszDocColors, const std::vector<COLORREF>& lstDocColors,
                         int nColumns, int nHorzDockRows, int nVertDockColumns, COLORREF colorAutomatic,
                         UINT uiCommandID)
    : m_wndColorBar(colors, color, lpszAutoColor, lpszOtherColor, lpszDocColors, lstDocColors, nColumns,
                    nHorzDockRows, nVertDockColumns, colorAutomatic, uiCommandID)
{
}

CColorPopup::~CColorPopup() = default;

int CColorPopup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAToolBar::s_bCustomizing && !m_bEnabledInCustomizeMode)
        return -1;
    // Goes straight to CMiniFrameWnd and passes over CDARAPopupMenu, so the bar creation and
    // activation below are done here. Returning -1 makes the window creation fail.
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Hidden while the popup's animation will show it.
    DWORD style = WS_CHILD | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE | CBRS_TOOLTIPS |
                  CBRS_FLYBY;
    if (!m_bAnimates)
        style |= WS_VISIBLE;
    if (!m_wndColorBar.CreateColorBar(this, style, 1, nullptr, 0, 0, 0))
        return -1;
    m_wndColorBar.SetOwner(GetParent());
    m_wndColorBar.m_dwStyle |= CBRS_TOOLTIPS;
    // A frame that refuses the popup has it closed by the activation; the
    // creation itself stands.
    InitMenuBar();
    return 0;
}

BOOL CColorPopup::InitMenuBar()
{
    // Activation comes first because a refused popup is already being closed and must not be laid
    // out.
    if (!ActivatePopupMenu(GetMenuFrame(this), this))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

void CColorPopup::RecalcLayout(BOOL /*bNotify*/)
{
    if (!GetSafeHwnd() || !m_wndColorBar.GetSafeHwnd() || m_bLayoutLocked)
        return;
    const int b = GetBorderSize();
    CSize size = m_wndColorBar.CalcSize(TRUE);
    size.cx += 2 * b;
    size.cy += 2 * b;
    const CRect work = GetWorkArea(m_ptLocation);
    CPoint at = m_ptLocation;
    // With a work area ending at 1920, a popup 200 wide at x 1800 would reach 2000, so it moves to
    // 1720. The max keeps the left edge visible when the popup is wider than the work area; the
    // vertical case works the same way.
    if (at.x + size.cx > work.right)
        at.x = (std::max)(work.left, work.right - size.cx);
    if (at.y + size.cy > work.bottom)
        at.y = (std::max)(work.top, work.bottom - size.cy);
    m_FinalSize = size;
    // A changed size also reaches OnSize, which fits the bar. The calls below are still needed
    // when the size stays the same, since no WM_SIZE comes then.
    SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndColorBar.SetWindowPos(nullptr, b, b, size.cx - 2 * b, size.cy - 2 * b, SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndColorBar.AdjustLocations();
}

void CColorPopup::OnSize(UINT nType, int cx, int cy)
{
    CMiniFrameWnd::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the popup is being created, before the bar has a window.
    if (m_wndColorBar.GetSafeHwnd()) {
        const int b = GetBorderSize();
        m_wndColorBar.SetWindowPos(nullptr, b, b, cx - 2 * b, cy - 2 * b, SWP_NOZORDER | SWP_NOACTIVATE);
        m_wndColorBar.AdjustLocations();
    }
}

CDARAToolBar* CColorPopup::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    auto* button = DYNAMIC_DOWNCAST(CDARAColorMenuButton, GetParentButton());
    if (!button || !pWndMain)
        return nullptr;
    // The popup's bar is a member and goes away with the popup, so the torn-off bar is a separate
    // object built from it. The caller receives it on success; on failure it is deleted here.
    auto* bar = new CDARAColorBar(m_wndColorBar, button->m_nID);
    if (!bar->CreateColorBar(pWndMain, WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                           CBRS_HIDE_INPLACE,
                             uiID, nullptr, 0, 0, 0)) {
        delete bar;
        return nullptr;
    }
    bar->SetWindowText(lpszName ? lpszName : L"");
    bar->m_dwStyle |= CBRS_TOOLTIPS | CBRS_FLYBY;
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}

void CDARAColorMenuButton::OnChangeParentWnd(CWnd* pWndParent)
{
    ChangeParentKeepingImage(pWndParent);
}

int CDARAColorMenuButton::DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    return DrawInCommandListAsPicker(pDC, rect, bSelected);
}
