/*
 * Lays borrowed toolbar buttons out as rows of tiles, draws them, and turns clicks and keys into a
 * single selection reported to the parent. LayoutButtons stores unscrolled rectangles in the
 * buttons; OnScreen subtracts the scroll offset, and drawing, hit testing and selection go through
 * it. Mouse and keyboard input ends in SelectButton, which repaints, scrolls if needed and
 * notifies. SetImages empties the list, so it has to be called before the buttons are added.
 * Layout needs a window; without one it is put off until the first DrawItem.
 */
#include "officeui/controls/DARAImageButtonList.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

#include <algorithm>

namespace {
enum { kScrollBarId = 1 };

CDARAToolbarButton* ButtonAt(const CObList& list, POSITION pos)
{
    return static_cast<CDARAToolbarButton*>(list.GetAt(pos));
}
}  // namespace

BEGIN_MESSAGE_MAP(CDARAImageButtonList, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_VSCROLL()
    ON_WM_ENABLE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

CDARAImageButtonList::CDARAImageButtonList() : m_Buttons(10)
{
}

// The scroll bar's width is taken off whether or not the bar exists, so its appearance never
// changes where rows wrap.
CRect CDARAImageButtonList::TileArea() const
{
    CRect area;
    GetClientRect(&area);
    area.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    area.DeflateRect(4, 5);
    return area;
}

CRect CDARAImageButtonList::OnScreen(const CDARAToolbarButton* pButton) const
{
    CRect rect = pButton->m_rect;
    rect.OffsetRect(0, -m_iScrollOffset);
    return rect;
}

void CDARAImageButtonList::SetImages(CDARAImageStrip* pImages)
{
    m_pImages = pImages;
    if (pImages) {
        const CSize image = pImages->GetImageSize();
        // The tile is the image plus a fixed margin: a 16 x 15 image gives a 22 x 22 tile and,
        // with the gap of 5, a row pitch of 27.
        m_sizeButton = CSize(image.cx + 6, image.cy + 7);
    }
    // Existing buttons were laid out for the former tile size, so they are detached; the caller
    // has to add its buttons again.
    RemoveButtons();
}

void CDARAImageButtonList::AddButton(CDARAToolbarButton* pButton)
{
    if (!pButton)
        return;
    m_Buttons.AddTail(pButton);
    pButton->OnChangeParentWnd(this);
    LayoutButtons();
    // A control hosted by a button is for show only here: disabled, it cannot take the clicks and
    // keys meant for the list.
    if (HWND hosted = pButton->GetHwnd())
        ::EnableWindow(hosted, FALSE);
}

void CDARAImageButtonList::RemoveButtons()
{
    // Clearing the selection while the buttons are still attached lets the old tile be
    // invalidated. If something was selected, the parent gets BN_CLICKED at this point, so its
    // handler must cope with GetSelected returning null.
    SelectButton(nullptr);
    while (!m_Buttons.IsEmpty())
        static_cast<CDARAToolbarButton*>(m_Buttons.RemoveHead())->OnChangeParentWnd(nullptr);
    m_pSelButton = nullptr;
    m_iScrollOffset = m_iScrollTotal = m_iScrollPage = 0;
    if (GetSafeHwnd()) {
        EnableScrollBarCtrl(SB_VERT, FALSE);
        if (m_wndScrollBar.GetSafeHwnd())
            m_wndScrollBar.SetScrollRange(0, 0);
    }
}

// Takes a client point and compares it with the scrolled rectangles; a point in the gap between
// tiles gives null.
CDARAToolbarButton* CDARAImageButtonList::HitTest(CPoint point) const
{
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos; m_Buttons.GetNext(pos)) {
        CDARAToolbarButton* button = ButtonAt(m_Buttons, pos);
        if (OnScreen(button).PtInRect(point))
            return button;
    }
    return nullptr;
}

void CDARAImageButtonList::NotifyParent()
{
    // SendMessage returns only after the parent has handled the click, so the selection and scroll
    // state must be final before this call.
    if (CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CDARAImageButtonList::SelectButton(CDARAToolbarButton* pButton)
{
    // Choosing the selected button again only repaints it; the parent hears of real changes alone.
    if (pButton == m_pSelButton) {
        RedrawSelected();
        return;
    }
    CDARAToolbarButton* old = m_pSelButton;
    m_pSelButton = pButton;
    // Without a window the selection is just remembered, with no repaint, scrolling or
    // notification.
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    for (CDARAToolbarButton* b : {old, pButton}) {
        if (!b)
            continue;
        CRect rect = OnScreen(b);
        // The margin of 2 also covers selection marks drawn just outside the tile.
        rect.InflateRect(2, 2);
        rect.IntersectRect(&rect, &client);
        InvalidateRect(&rect);
    }
    if (pButton) {
        const CRect tile = OnScreen(pButton);
        // Only a tile wholly out of view causes scrolling; a partly visible one stays where it is.
        if (tile.top >= client.bottom || tile.bottom <= client.top) {
            // Adding the old offset gives the unscrolled bottom, which is then aligned with the
            // client's bottom edge. With a pitch of 27 the fifth row ends at 135, so a client
            // height of 80 gives offset 55. The clamp keeps the result within the scroll range,
            // and the offset need not be a multiple of the pitch.
            const int offset = std::min(std::max(static_cast<int>(tile.bottom) + m_iScrollOffset - client.Height(), 0), m_iScrollTotal);
            m_iScrollOffset = offset;
            if (m_wndScrollBar.GetSafeHwnd())
                m_wndScrollBar.SetScrollPos(offset);
            Invalidate();
        }
    }
    // The new selection is painted before the parent's handler runs, which may take a while.
    UpdateWindow();
    NotifyParent();
}

BOOL CDARAImageButtonList::SelectButtonByImage(int iImage)
{
    if (iImage < 0) {
        SelectButton(nullptr);
        return TRUE;
    }
    // The first button with the image wins if several share it; when none does, the current
    // selection stays.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos; m_Buttons.GetNext(pos)) {
        CDARAToolbarButton* button = ButtonAt(m_Buttons, pos);
        if (button->GetImage() == iImage) {
            SelectButton(button);
            return TRUE;
        }
    }
    return FALSE;
}

void CDARAImageButtonList::RedrawSelected()
{
    if (!m_pSelButton || !GetSafeHwnd())
        return;
    CRect rect = OnScreen(m_pSelButton);
    rect.InflateRect(2, 2);
    InvalidateRect(&rect);
    UpdateWindow();
}

void CDARAImageButtonList::LayoutButtons()
{
    if (!GetSafeHwnd() || m_Buttons.IsEmpty())
        return;
    const CRect area = TileArea();
    int x = area.left;
    int y = area.top;
    CClientDC dc(this);
    int lastBottom = y;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos; m_Buttons.GetNext(pos)) {
        CDARAToolbarButton* button = ButtonAt(m_Buttons, pos);
        CSize size = button->CalculateSize(&dc, m_sizeButton, TRUE);
        if (x + size.cx > area.right) {
            if (x == area.left) {
                size.cx = area.Width();  // starts its row and is still too wide
            } else {
                x = area.left;
                y += size.cy + 5;
            }
        }
        const CRect tile(x, y, x + size.cx, y + m_sizeButton.cy);
        // OnMove runs only for a tile that really changed, so laying out again after each
        // AddButton does not disturb the others.
        if (tile != button->m_rect) {
            button->m_rect = tile;
            button->OnMove();
        }
        lastBottom = tile.bottom;
        x += size.cx + 4;
    }
    const int pitch = RowPitch();
    const int visibleRows = pitch > 0 ? area.Height() / pitch : 0;
    // The top margin of 5 equals the gap between rows, so with buttons of tile height the last
    // bottom is an exact multiple of the pitch: with a pitch of 27, three rows end at 81, and 81 /
    // 27 = 3.
    const int neededRows = pitch > 0 ? lastBottom / pitch : 0;
    const int extraRows = neededRows - visibleRows;
    if (extraRows > 0) {
        if (!m_wndScrollBar.GetSafeHwnd()) {
            CRect client;
            GetClientRect(&client);
            const CRect bar(client.right - 1 - ::GetSystemMetrics(SM_CXVSCROLL), client.top + 1, client.right - 1,
                            client.bottom - 1);
            m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, bar, this, kScrollBarId);
        }
        EnableScrollBarCtrl(SB_VERT, TRUE);
        // The range is in pixels but the page is in rows: five rows with two visible at a pitch of
        // 27 give a range of 81 and a page of 2.
        m_iScrollTotal = extraRows * pitch;
        m_iScrollPage = visibleRows;
        if (m_wndScrollBar.GetSafeHwnd()) {
            m_wndScrollBar.EnableWindow(TRUE);
            m_wndScrollBar.SetScrollRange(0, m_iScrollTotal);
        }
    }
    m_bInited = TRUE;
}

// Hands the framework the child control, so that its scroll-bar calls for SB_VERT act on this bar
// rather than on a window scroll bar.
CScrollBar* CDARAImageButtonList::GetScrollBarCtrl(int nBar) const
{
    if (nBar == SB_VERT && m_wndScrollBar.GetSafeHwnd())
        return const_cast<CScrollBar*>(&m_wndScrollBar);
    return nullptr;
}

// ---------------------------------------------------------------- drawing

void CDARAImageButtonList::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (!m_bInited)
        LayoutButtons();
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const CRect item(lpDIS->rcItem);
    const BOOL disabled = !IsWindowEnabled();
    if (m_pImages) {
        CDARAGlobals& g = DARAGlobals();
        // The strip's transparent colour has to follow the current face colour, and the derived
        // images depend on it, so both are renewed together before drawing.
        if (m_pImages->GetTransparentColor() != g.m_clrFace) {
            m_pImages->SetTransparentColor(g.m_clrFace);
            m_pImages->CreateDerivedImage(0);
            m_pImages->CreateDerivedImage(1);
        }
        CDARAImageDrawInfo info;
        if (!m_pImages->PrepareDrawing(info, CSize(0, 0), FALSE))
            return;
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos; m_Buttons.GetNext(pos)) {
            CDARAToolbarButton* button = ButtonAt(m_Buttons, pos);
            const CRect tile = OnScreen(button);
            // Rows run downwards in list order, so the first tile below the drawn area ends the
            // loop, while those above it are merely skipped.
            if (tile.top >= item.bottom)
                break;
            if (tile.bottom <= item.top)
                continue;
            const UINT style = button->m_nStyle;
            const BOOL locked = button->m_bLocked;
            button->m_bLocked = TRUE;  // the button draws its own image index
            BOOL highlighted = button == m_pSelButton;
            if (disabled) {
                button->m_nStyle |= DARA_TBBS_DISABLED;
                highlighted = FALSE;
            }
            button->OnDraw(pDC, tile, m_pImages, TRUE, FALSE, highlighted, TRUE, TRUE);
            // The disabled style and the lock were set for this one draw; the buttons belong to
            // the caller and get their own state back.
            button->m_nStyle = style;
            button->m_bLocked = locked;
        }
        m_pImages->EndDrawing(info);
    }
    CRect frame = item;
    frame.InflateRect(1, 1);
    CDARAToolbarComboBoxButton combo;
    CDARAVisualManager::GetInstance()->OnDrawComboBorder(pDC, frame, disabled, FALSE, TRUE, &combo);
}

BOOL CDARAImageButtonList::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
    return TRUE;
}

// ---------------------------------------------------------------- input

void CDARAImageButtonList::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    if (CDARAToolbarButton* button = HitTest(point))
        SelectButton(button);
}

void CDARAImageButtonList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Leaving early matters because the cases below pass the head or tail position straight to
    // GetAt, which must not be null.
    if (m_Buttons.IsEmpty() &&
        (nChar == VK_HOME || nChar == VK_END || nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT ||
         nChar == VK_DOWN))
        return;
    POSITION sel = m_pSelButton ? m_Buttons.Find(m_pSelButton) : nullptr;
    switch (nChar) {
    case VK_HOME: SelectButton(ButtonAt(m_Buttons, m_Buttons.GetHeadPosition())); return;
    case VK_END: SelectButton(ButtonAt(m_Buttons, m_Buttons.GetTailPosition())); return;
    case VK_LEFT:
    case VK_UP:
        if (!sel) {
            SelectButton(ButtonAt(m_Buttons, m_Buttons.GetHeadPosition()));
        } else {
            // GetPrev moves the position and leaves it null at the head, so the selection stops
            // there instead of wrapping. Left and Up are the same step in list order, not a move
            // by a whole row.
            m_Buttons.GetPrev(sel);
            if (sel)
                SelectButton(ButtonAt(m_Buttons, sel));
        }
        return;
    case VK_RIGHT:
    case VK_DOWN:
        if (!sel) {
            SelectButton(ButtonAt(m_Buttons, m_Buttons.GetHeadPosition()));
        } else {
            m_Buttons.GetNext(sel);
            if (sel)
                SelectButton(ButtonAt(m_Buttons, sel));
        }
        return;
    default: CButton::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
}

UINT CDARAImageButtonList::OnGetDlgCode()
{
    // Without this a dialog would use the arrow keys to move between controls, and OnKeyDown would
    // not see them.
    return DLGC_WANTARROWS;
}

void CDARAImageButtonList::ScrollTo(int offset, const CRect& invalid)
{
    // The upper limit is applied before the lower one, so an empty range always ends at 0.
    offset = std::min(offset, m_iScrollTotal);
    if (offset < 1)
        offset = 0;
    if (offset == m_iScrollOffset)
        return;
    m_iScrollOffset = offset;
    if (m_wndScrollBar.GetSafeHwnd())
        m_wndScrollBar.SetScrollPos(offset);
    InvalidateRect(&invalid);
}

void CDARAImageButtonList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int pitch = RowPitch();
    int offset = m_iScrollOffset;
    switch (nSBCode) {
    case SB_LINEUP: offset -= pitch; break;
    case SB_LINEDOWN: offset += pitch; break;
    case SB_PAGEUP: offset -= pitch * m_iScrollPage; break;
    case SB_PAGEDOWN: offset += pitch * m_iScrollPage; break;
    // The thumb snaps to the nearest row: with a pitch of 27, position 40 gives 27 and 41 gives
    // 54. Tracking messages fall to the default case, so the tiles move only on release.
    case SB_THUMBPOSITION: offset = pitch > 0 ? pitch * ((static_cast<int>(nPos) + pitch / 2) / pitch) : 0; break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = m_iScrollTotal; break;
    default: return;
    }
    CRect tiles;
    GetClientRect(&tiles);
    // The bar's strip and the border are left out of the repaint, since scrolling changes only the
    // tiles.
    tiles.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 2;
    tiles.DeflateRect(1, 1);
    ScrollTo(offset, tiles);
}

void CDARAImageButtonList::OnEnable(BOOL bEnable)
{
    CButton::OnEnable(bEnable);
    // The background colour depends on the enabled state, so the area must be erased as well as
    // redrawn.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDARAImageButtonList::OnSysColorChange()
{
    CButton::OnSysColorChange();
    if (!m_pImages)
        return;
    m_pImages->ReloadImages();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDARAImageButtonList::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    LayoutButtons();
}

HBRUSH CDARAImageButtonList::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CButton::OnCtlColor(pDC, pWnd, nCtlColor);
    HWND colored = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos && colored; m_Buttons.GetNext(pos)) {
        CDARAToolbarButton* button = ButtonAt(m_Buttons, pos);
        HWND hosted = button->GetHwnd();
        // The colour request may come from a child of the hosted control, such as the edit inside
        // a combo box, so descendants count too. A button that supplies no brush falls back on the
        // base class's one.
        if (hosted && (hosted == colored || ::IsChild(hosted, colored))) {
            HBRUSH own = button->OnCtlColor(pDC, nCtlColor);
            return own ? own : brush;
        }
    }
    return brush;
}
