/*
 * Ties one date to a command ID: a button holds the date, draws itself with an optional drop-down
 * arrow and opens a popup whose calendar bar starts on that date. A change goes through SetDate,
 * which records the command's last date and hands the new one to the other calendar buttons and
 * bars with the same ID. Loading and copying take the date from another button instead, after the
 * base class has done its part. The popup builds its bar while its own window is being created,
 * and can make a separate dockable bar from it.
 */
#include "officeui/controls/DARACalendarMenuButton.h"

#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAMenuBar.h"

namespace {
// The standard glyphs of the drop-down arrow.
constexpr int kGlyphArrowDown = 0;
constexpr int kGlyphArrowSideways = 1;
}  // namespace

// VERSIONABLE_SCHEMA lets an archive with another schema number reach Serialize instead of failing
// with a bad-schema exception. Serialize does not ask for the number, so it reads the same four
// integers whatever was stored.
IMPLEMENT_SERIAL(CDARACalendarMenuButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(CDARACalendarPopup, CDARAControlPopup)

CDARACalendarMenuButton::CDARACalendarMenuButton() : m_Date(COleDateTime::GetCurrentTime())
{
}

// Stores and records the date first, then repaints, then tells the others. With bNotify FALSE it
// stops after this button, which is how one button updates the rest without each of them starting
// a round of its own.
void CDARACalendarMenuButton::SetDate(const COleDateTime& date, BOOL bNotify)
{
    m_Date = date;
    CDARACalendarBar::SetLastDate(m_nID, date);
    if (CWnd* parent = GetParentWnd(); parent && parent->GetSafeHwnd())
        parent->InvalidateRect(&m_rect, TRUE);
    if (!bNotify)
        return;
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nID, buttons);
    // The cast gives null for buttons of other classes, which are skipped. Passing FALSE ends the
    // chain here; with TRUE two buttons of the command would call each other without end.
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CDARACalendarMenuButton, buttons.GetNext(pos));
        if (other && other != this)
            other->SetDate(date, FALSE);
    }
    for (POSITION pos = CDARAToolBar::GetAllToolbars().GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARACalendarBar, CDARAToolBar::GetAllToolbars().GetNext(pos));
        if (bar && bar->m_nCommandID == m_nID)
            bar->GetCalendar().SetDate(date);
    }
}

void CDARACalendarMenuButton::Serialize(CArchive& ar)
{
    // The base part goes first in both directions, and the four integers follow in one fixed
    // order. Changing either order on one side only would misread existing archives.
    CDARAToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nReserved1 << m_nReserved2 << m_nReserved3 << m_nReserved4;
        return;
    }
    ar >> m_nReserved1 >> m_nReserved2 >> m_nReserved3 >> m_nReserved4;
    // The date is not stored: the command's other calendar buttons give it.
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nID, buttons);
    // The loop has no early exit, so the last matching button in the list decides. If there is
    // none, m_Date keeps the value it had, which for a new button is the time of its construction.
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CDARACalendarMenuButton, buttons.GetNext(pos));
        if (other && other != this)
            m_Date = other->m_Date;
    }
}

void CDARACalendarMenuButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarMenuButton::CopyFrom(src);
    // A source of another class has no date to give, so this button keeps its own date and
    // integers; only the base part has been copied.
    if (!src.IsKindOf(RUNTIME_CLASS(CDARACalendarMenuButton)))
        return;
    const auto* other = static_cast<const CDARACalendarMenuButton*>(&src);
    m_Date = other->m_Date;
    CDARACalendarBar::SetLastDate(m_nID, m_Date);
    m_nReserved1 = other->m_nReserved1;
    m_nReserved2 = other->m_nReserved2;
    m_nReserved3 = other->m_nReserved3;
    m_nReserved4 = other->m_nReserved4;
}

void CDARACalendarMenuButton::OnChangeParentWnd(CWnd* pWndParent)
{
    // The flag is set after the call, so it ends TRUE whatever the change of parent left in it.
    ChangeParentKeepingImage(pWndParent);
    m_bImage = TRUE;
}

void CDARACalendarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                     BOOL bCustomizeMode, BOOL bHighlight, BOOL /*bDrawBorder*/,
                                     BOOL bGrayDisabledButtons)
{
    // Menu mode is drawn elsewhere and leaves here at once, so m_rectArrow is not updated on this
    // path.
    if (m_bMenuMode) {
        DrawMenuItem(pDC, rect, pImages, bCustomizeMode, bHighlight, bGrayDisabledButtons);
        return;
    }
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    const BOOL open = m_pPopupMenu != nullptr;
    FillInterior(pDC, rect, bHighlight || open, FALSE);

    CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    if (CDARAToolBar::s_bLargeIcons)
        glyph = CSize(glyph.cx * 2, glyph.cy * 2);
    CSize extra(0, 0);
    CRect content = rect;
    if (UsesExtraMargin()) {
        look->GetButtonExtraSize(&extra);
        content.DeflateRect(extra.cx / 2 + 1, extra.cy / 2 + 1);
    }
    CRect button = rect;
    const int margin = look->GetMenuImageMargin();
    if (bHorz) {
        content.DeflateRect(margin, 0);
        button.DeflateRect(margin, 0);
    } else {
        content.DeflateRect(0, margin);
        button.DeflateRect(0, margin);
    }
    // The arrow takes its strip from the end of the content. With content from 0 to 40 and a glyph
    // 5 wide, the content shrinks to 0-33 and the arrow gets 32-40, overlapping it by one pixel.
    // When vertical the same is done at the bottom. Without a drop-down arrow, the arrow rectangle
    // equals the whole content.
    CRect arrow = content;
    if (m_bDrawDownArrow) {
        if (bHorz) {
            content.right -= glyph.cx + 2;
            arrow.left = content.right - 1;
            arrow.OffsetRect(-extra.cx / 2, -extra.cy / 2);
        } else {
            content.bottom -= glyph.cy + 2;
            arrow.top = content.bottom - 1;
        }
    }
    m_rectArrow = arrow;

    // The base class draws by m_nStyle, so the pressed look is arranged by changing the style for
    // that one call. The original is kept here, put back afterwards, and used for the tests
    // further down; an early return in between would leave the button with the wrong state.
    const UINT style = m_nStyle;
    const BOOL realCommand = m_nID != 0 && m_nID != DARA_MENU_SUBMENU_ID;
    // Splitting the button into a command part and an arrow part makes sense only when it has a
    // command of its own: an ID that is neither 0 nor the submenu ID, on a button that is not
    // menu-only.
    const BOOL arrowClicked = m_bClickedOnMenu && realCommand && !m_bMenuOnly;
    if (look->m_bFlatFrames)
        m_nStyle &= ~DARA_TBBS_CHECKED_OR_PRESSED;
    else if (arrowClicked)
        m_nStyle &= ~DARA_TBBS_PRESSED;
    else if (open)
        m_nStyle |= DARA_TBBS_PRESSED;
    const BOOL noFill = m_bNoFill;
    m_bNoFill = TRUE;  // filled above, over the whole button
    CDARAToolbarButton::OnDraw(pDC, content, pImages, bHorz, bCustomizeMode, bHighlight, FALSE,
                               bGrayDisabledButtons);
    m_bNoFill = noFill;
    m_nStyle = style;

    const BOOL down = (style & DARA_TBBS_CHECKED_OR_PRESSED) != 0;
    const BOOL disabled = bCustomizeMode ? !IsEditable() : (style & DARA_TBBS_DISABLED) != 0;
    if (m_bDrawDownArrow) {
        CRect glyphRect = arrow;
        if ((down || open) && !look->m_bFlatFrames)
            glyphRect.OffsetRect(1, 1);
        // The arrow points down only on a horizontal bar and when the button is not menu-only;
        // otherwise it points sideways.
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, (bHorz && !m_bMenuOnly) ? kGlyphArrowDown : kGlyphArrowSideways,
                                          glyphRect, disabled ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal,
                                          CSize(0, 0));
    }
    if (bCustomizeMode)
        return;
    if (down || open) {
        // After a press on the arrow, the content and the arrow get separate borders with
        // different states. Otherwise one border goes round the whole button. The arrow is trimmed
        // in a copy, so m_rectArrow stays as it was.
        if (arrowClicked && !look->m_bFlatFrames) {
            look->OnDrawButtonBorder(pDC, this, content, 2);
            CRect arrowPart = arrow;
            arrowPart.right--;
            arrowPart.bottom--;
            look->OnDrawButtonBorder(pDC, this, arrowPart, 1);
        } else {
            look->OnDrawButtonBorder(pDC, this, button, 1);
        }
    } else if (bHighlight && !disabled && !(style & DARA_TBBS_CHECKED) && !IsHidden()) {
        look->OnDrawButtonBorder(pDC, this, button, 2);
    }
}

int CDARACalendarMenuButton::DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    return DrawInCommandListAsPicker(pDC, rect, bSelected);
}

CDARAPopupMenu* CDARACalendarMenuButton::CreatePopupMenu()
{
    // Each call makes a new popup from the button's current date, so a calendar opened later
    // starts on the date set last.
    return new CDARACalendarPopup(m_Date, m_nID);
}

// Has three outcomes: an open popup is closed, a delayed press inside a popup menu only starts a
// timer, and any other press opens the popup now. FALSE is returned only when that opening fails,
// and then the hot button and the repaint are skipped too.
BOOL CDARACalendarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    m_bClickedOnMenu = FALSE;
    auto* menuBar = DYNAMIC_DOWNCAST(CDARAMenuBar, pWnd);
    if (m_pPopupMenu) {
        // A press while the popup is open closes it.
        CDARAPopupMenu* popup = m_pPopupMenu;
        // Both links are cut before the window is destroyed, so the teardown cannot reach this
        // button through the popup. The local pointer is not used after DestroyWindow.
        popup->SetParentButton(nullptr);
        m_pPopupMenu = nullptr;
        if (popup->GetSafeHwnd())
            popup->DestroyWindow();
    } else if (bDelay && DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pWnd) && !CDARAToolBar::s_bCustomizing) {
        static_cast<CDARAPopupMenuBar*>(pWnd)->StartPopupMenuTimer(this, 1);
    } else {
        // Another menu dropped down from the same bar is cancelled first, so that two are not open
        // side by side.
        if (menuBar)
            if (CDARAToolbarMenuButton* open = menuBar->GetDroppedDownMenu(); open && open != this)
                open->OnCancelMode();
        if (!OpenPopupMenu(pWnd))
            return FALSE;
    }
    if (menuBar)
        menuBar->SetHotButton(m_pPopupMenu ? this : nullptr);
    if (!pWnd || !pWnd->GetSafeHwnd())
        return TRUE;
    CRect rect = m_rect;
    // A copy is enlarged, so m_rect keeps its value; the repaint reaches 4 pixels beyond the
    // button on each side.
    rect.InflateRect(4, 4);
    pWnd->InvalidateRect(&rect, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- the popup

BEGIN_MESSAGE_MAP(CDARACalendarPopup, CDARAControlPopup)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CDARACalendarPopup::CDARACalendarPopup(const COleDateTime& date, UINT nCommandID) : m_wndCalendarBar(date, nCommandID)
{
}

BOOL CDARACalendarPopup::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL, BOOL bOwnMessage)
{
    // The caller's lock argument is ignored: the base class is always given TRUE.
    return CDARAControlPopup::Create(pWndParent, x, y, hMenu, TRUE, bOwnMessage);
}

int CDARACalendarPopup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from OnCreate makes the window creation fail, so during customization the popup
    // does not open unless m_bEnabledInCustomizeMode is set.
    if (CDARAToolBar::s_bCustomizing && !m_bEnabledInCustomizeMode)
        return -1;
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // One date at a time, no week numbers.
    m_wndCalendarBar.SetCalendarStyle(0x18, 0xFFFFFFFF);
    if (!m_wndCalendarBar.CreateCalendarBar(this, GetBarStyle(), 1, FALSE))
        return -1;
    // The bar is a child of the popup, but its owner is the popup's parent. This needs the bar's
    // window, so it follows the creation.
    m_wndCalendarBar.SetOwner(GetParent());
    m_wndCalendarBar.m_dwStyle |= CBRS_TOOLTIPS;
    FinishCreate();
    return 0;
}

// Returns null without a calendar parent button, without a main frame, or when the window cannot
// be created; in the last case the new bar is deleted here. On success the bar passes to the
// caller.
CDARAToolBar* CDARACalendarPopup::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    auto* button = DYNAMIC_DOWNCAST(CDARACalendarMenuButton, GetParentButton());
    if (!button || !pWndMain)
        return nullptr;
    auto* bar = new CDARACalendarBar(m_wndCalendarBar, button->m_nID, FALSE);
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE;
    if (!bar->CreateCalendarBar(pWndMain, style, uiID, FALSE)) {
        delete bar;
        return nullptr;
    }
    bar->SetWindowText(lpszName);
    bar->m_dwStyle |= CBRS_TOOLTIPS | CBRS_FLYBY;
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}
