/*
 * Works out where a caption button lies, picks its glyph and leaves the drawing to the visual
 * manager. A button stores its origin; Bounds derives the rectangle from it, the glyph size, the
 * margins and the extra size the visual manager asks for, and Move and both Paint methods refresh
 * m_rect that way. The drop-down kind also runs a popup menu and stays pushed until the menu
 * closes.
 */
#include "officeui/docking/DARACaptionButton.h"

#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAContextMenuManager.h"

CRect CDARACaptionButton::Bounds() const
{
    // A hidden button keeps its origin but has no extent, so no point can lie in it.
    if (m_bHidden)
        return CRect(m_ptOrigin, CSize(0, 0));
    CSize size = CDARAMenuGlyphs::GetGlyphSize();
    size.cx += 2 * s_nMarginHorz;
    size.cy += 2 * s_nMarginVert;
    CSize extra(0, 0);
    CDARAVisualManager::GetInstance()->GetCaptionButtonExtraSize(&extra);
    return CRect(m_ptOrigin, size + extra);
}

void CDARACaptionButton::Move(CPoint ptOrigin)
{
    m_ptOrigin = ptOrigin;
    m_rect = Bounds();
}

void CDARACaptionButton::Paint(CDC* pDC, BOOL bActive, BOOL /*bHorz*/, BOOL bState, BOOL bDisabled)
{
    if (m_bHidden)
        return;
    m_rect = Bounds();
    // The base button is drawn in its horizontal form whatever the bar's.
    const int glyph = GlyphIndex(FALSE, bState);
    CDARAVisualManager::GetInstance()->OnDrawCaptionButton(pDC, this, bActive, FALSE, bState,
                                                           bDisabled || !m_bEnabled,
                                                           m_nGlyph >= 0 ? m_nGlyph : glyph);
}

int CDARACaptionButton::GlyphIndex(BOOL bHorz, BOOL bState) const
{
    switch (m_nHit) {
    case DARA_HTMENU:
        if (bHorz)
            return bState ? 9 : 1;
        return bState ? 13 : 7;
    case DARA_HTPIN:
        return bState ? 15 : 16;
    case DARA_HTCLOSE:
    case DARA_HTMINFRAME_CLOSE:
        return 5;
    case 23:
        return 27;
    case 24:
        return 28;
    case DARA_HTMINFRAME_MENU:
        return 13;
    default:
        return -1;
    }
}

void CDARADropCaptionButton::Paint(CDC* pDC, BOOL bActive, BOOL bHorz, BOOL bState, BOOL bDisabled)
{
    if (m_bHidden)
        return;
    m_rect = Bounds();
    CDARAVisualManager::GetInstance()->OnDrawCaptionButton(pDC, this, bActive, bHorz, bState, bDisabled,
                                                           m_nGlyph >= 0 ? m_nGlyph : GlyphIndex(bHorz, bState));
}

int CDARADropCaptionButton::GlyphIndex(BOOL bHorz, BOOL bState) const
{
    return CDARACaptionButton::GlyphIndex(bHorz, bState);
}

UINT CDARADropCaptionButton::RunMenu(HMENU hMenu, CWnd* pOwner)
{
    if (!hMenu || !pOwner || !pOwner->GetSafeHwnd())
        return 0;
    CRect window;
    pOwner->GetWindowRect(&window);
    const CSize size = Bounds().Size();
    // The origin counts from the window's corner, not the client area. A window at (100, 50) with
    // a 14 by 17 button at (200, 4) opens the menu at (314, 71).
    const CPoint at(window.left + m_ptOrigin.x + size.cx, window.top + m_ptOrigin.y + size.cy);
    m_bPushed = m_bMenuOpen = TRUE;
    // Sent before the menu starts its own message loop, so that the pushed look shows while the
    // menu is open.
    pOwner->SendMessage(WM_NCPAINT);
    // The program's context-menu manager runs the library's own menu.
    CDARAContextMenuManager* manager = m_bPlainMenu ? nullptr : DARAGetContextMenuManager();
    // TPM_RETURNCMD makes the choice the return value; 0 means the menu was dismissed.
    const UINT command =
        manager ? manager->TrackContextMenu(hMenu, at.x, at.y, pOwner, TRUE)
                : static_cast<UINT>(::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0,
                                                     pOwner->GetSafeHwnd(), nullptr));
    m_nLastCommand = command;
    m_bPushed = m_bMenuOpen = FALSE;
    if (::IsWindow(pOwner->GetSafeHwnd()))
        pOwner->SendMessage(WM_NCPAINT);
    return command;
}
