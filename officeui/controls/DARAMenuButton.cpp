/*
 * Shows a menu supplied by the owner and reports the pick to the parent as BN_CLICKED. Mouse and
 * key input both end in DropMenu, which waits for the menu to close, stores the pick and notifies
 * the parent before it clears the open state. The mouse handlers share a flag telling whether the
 * last press asked for the menu, so the base class does not see the release of a press it was
 * never given. Drawing and the split hit test take the arrow's width from one place.
 */
#include "officeui/controls/DARAMenuButton.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"

IMPLEMENT_DYNAMIC(CDARAMenuButton, CDARAButton)

namespace {
// Standard glyphs of the arrow: down, and right for a menu on the right.
const int kGlyphArrowDown = 13;
const int kGlyphArrowRight = 14;
}  // namespace

BEGIN_MESSAGE_MAP(CDARAMenuButton, CDARAButton)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

int CDARAMenuButton::ArrowWidth() const
{
    return CDARAMenuGlyphs::GetGlyphSize().cx + 10;
}

CRect CDARAMenuButton::GetArrowRect() const
{
    CRect client;
    GetClientRect(&client);
    client.left = client.right - ArrowWidth();
    return client;
}

// Screen coordinates, as the menu calls in DropMenu expect: the top right corner for a menu on the
// right, else the bottom left.
CPoint CDARAMenuButton::GetMenuPosition() const
{
    CRect window;
    GetWindowRect(&window);
    return m_bMenuOnRight ? CPoint(window.right, window.top) : CPoint(window.left, window.bottom);
}

// The capture is released only when this window holds it, so a capture taken by another window is
// left alone.
void CDARAMenuButton::ReleaseHeldCapture()
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bCaptured = FALSE;
}

// Does nothing without a menu or while one is open, so a second key or click cannot nest a menu.
void CDARAMenuButton::DropMenu()
{
    if (!m_hDropMenu || m_bMenuOpen)
        return;
    const CPoint pos = GetMenuPosition();
    if (m_bPressedWhileOpen)
        m_bPushed = m_bHighlighted = TRUE;
    m_bMenuOpen = TRUE;
    Invalidate();

    // Messages are dispatched while the menu is up and may destroy the button. The handle is kept
    // in a local so that it can be tested without touching members.
    const HWND self = m_hWnd;
    CDARAContextMenuManager* manager = DARAGetContextMenuManager();
    if (m_bPlatformMenu || !manager) {
        // TPM_RETURNCMD makes the call return the picked command, or 0 on cancel, and TPM_NONOTIFY
        // keeps the menu from sending its own messages.
        m_nChosenCommand = static_cast<int>(::TrackPopupMenu(m_hDropMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN,
                                                             pos.x, pos.y, 0, self, nullptr));
        if (!::IsWindow(self))
            return;
    } else {
        m_nChosenCommand = static_cast<int>(manager->TrackContextMenu(m_hDropMenu, pos.x, pos.y, this, FALSE));
        if (!::IsWindow(self))
            return;
        SetFocus();
    }
    // The parent gets the button's ID, not the command, and reads m_nChosenCommand for the pick. A
    // cancelled menu sends nothing.
    if (m_nChosenCommand != 0) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(self));
    }
    // SendMessage returns only after the parent's handler has run, and that handler may have
    // destroyed the button.
    if (!::IsWindow(self))
        return;
    m_bPushed = m_bHighlighted = m_bMenuOpen = FALSE;
    Invalidate();
    UpdateWindow();
    ReleaseHeldCapture();
}

// ---------------------------------------------------------------- input

void CDARAMenuButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bMenuOpen) {
        Default();
        return;
    }
    m_bMenuRequested = TRUE;
    // In split mode a press left of the arrow is an ordinary click. The old command is zeroed so
    // the parent can tell this click from a menu pick.
    if (m_bSplit && !GetArrowRect().PtInRect(point)) {
        m_bMenuRequested = FALSE;
        m_nChosenCommand = 0;
        CDARAButton::OnLButtonDown(nFlags, point);
        return;
    }
    SetFocus();
    DropMenu();
}

void CDARAMenuButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bMenuOpen && m_bPressedWhileOpen && m_bPushed) {
        m_bClickiedInside = FALSE;
        Default();
        ReleaseHeldCapture();
        return;
    }
    // Only a press that went to the base class gets its release there.
    if (!m_bMenuRequested)
        CDARAButton::OnLButtonUp(nFlags, point);
}

void CDARAMenuButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!m_bMenuOpen)
        CDARAButton::OnLButtonDblClk(nFlags, point);
    ReleaseHeldCapture();
}

void CDARAMenuButton::OnKeyDown(UINT nChar, UINT, UINT)
{
    // The down arrow arrives here in a dialog only because OnGetDlgCode asks for arrow keys.
    if (nChar == VK_SPACE || nChar == VK_DOWN) {
        m_bMenuRequested = TRUE;
        DropMenu();
        return;
    }
    Default();
}

BOOL CDARAMenuButton::PreTranslateMessage(MSG* pMsg)
{
    // Return is taken before dialog handling can turn it into the default button's click. While a
    // popup is tracked, the key is passed on.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !CDARAPopupMenu::GetActiveTrackedPopup()) {
        m_bMenuRequested = TRUE;
        DropMenu();
        return TRUE;
    }
    return CDARAButton::PreTranslateMessage(pMsg);
}

void CDARAMenuButton::OnKillFocus(CWnd* pNewWnd)
{
    // Losing focus to the open menu must not reset the pressed look, so the base handler is
    // skipped.
    if (m_bMenuOpen && m_bPressedWhileOpen && m_bPushed) {
        Default();
        ReleaseHeldCapture();
        m_bClickiedInside = m_bHover = FALSE;
        return;
    }
    CDARAButton::OnKillFocus(pNewWnd);
}

UINT CDARAMenuButton::OnGetDlgCode()
{
    return DLGC_WANTARROWS;
}

// ---------------------------------------------------------------- size and drawing

CSize CDARAMenuButton::SizeToContent(BOOL bCalcOnly)
{
    CSize size = CDARAButton::SizeToContent(FALSE);
    size.cx += CDARAMenuGlyphs::GetGlyphSize().cx;
    if (!bCalcOnly)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

void CDARAMenuButton::OnDrawText(CDC* pDC, const CRect& rect, UINT uiState)
{
    CDARAPainterSwitchScope scope(m_bOnGlass);
    const int w = ArrowWidth();
    // The text gets what the arrow leaves: with a glyph 9 wide the arrow part is 19, so a rect
    // from 0 to 100 gives text 0 to 81 and arrow 81 to 100.
    CRect rectText = rect;
    rectText.right -= w;
    CDARAButton::OnDrawText(pDC, rectText, uiState);

    CRect arrow = rect;
    arrow.left = arrow.right - w;
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, m_bMenuOnRight ? kGlyphArrowRight : kGlyphArrowDown, arrow,
                                      (uiState & ODS_DISABLED) ? 1 : 0, CSize(0, 0));
    if (!m_bSplit)
        return;
    CDARAGlobals& g = DARAGlobals();
    CRect separator(arrow.left, arrow.top + 2, arrow.left + 2, arrow.bottom - 2);
    if (!UsesSystemTheme())
        separator.OffsetRect(m_sizePushOffset);
    if (m_bOnGlass)
        CDARADCPainter(*pDC).DrawPixelLine(separator.left, separator.top, separator.left, separator.bottom,
                                           g.m_clrBarDarkShadow);
    else
        pDC->Draw3dRect(&separator, g.m_clrDarkShadow, g.m_clrHighlight);
}
