/*
 * Draws the rows of an owner-drawn list box and follows the mouse to highlight the row under it.
 * OnMouseMove and OnMouseLeave keep m_nHotRow up to date and repaint the rows concerned; DrawItem
 * reads it together with the selection and focus states. Depending on m_bControlVMMode, which a
 * registered message sets, the visual manager or the system colours fill such a row.
 */
#include "officeui/controls/DARAListBox.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/controls/DARATrackMouseLeave.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

IMPLEMENT_DYNAMIC(CDARAListBox, CListBox)

BEGIN_MESSAGE_MAP(CDARAListBox, CListBox)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
END_MESSAGE_MAP()

LRESULT CDARAListBox::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bControlVMMode = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CDARAListBox::OnSetControlAero(WPARAM, LPARAM)
{
    return 0;
}

int CDARAListBox::RowHeight()
{
    // Whole-number arithmetic: a text height of 16 gives 28.
    return DARAGlobals().m_nTextHeight * 9 / 5;
}

void CDARAListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    lpMIS->itemHeight = RowHeight();
}

void CDARAListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    const int index = static_cast<int>(lpDIS->itemID);
    // An item id of -1 comes for an empty list, which has no row to draw.
    if (index < 0)
        return;
    CDARAGlobals& g = DARAGlobals();
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rect(lpDIS->rcItem);
    const BOOL highlighted = index == m_nHotRow || (lpDIS->itemState & ODS_FOCUS) != 0;
    const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;

    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(pDC->GetSafeHdc(), g.m_fontRegular.GetSafeHandle());
    pDC->FillRect(&rect, &g.m_brWindow);

    COLORREF text = g.m_clrWindowText;
    if (highlighted || selected) {
        if (m_bControlVMMode) {
            text = CDARAVisualManager::GetInstance()->OnFillListBoxRow(pDC, this, index, rect, highlighted, selected);
            // -1 means that the visual manager names no text colour of its own.
            if (text == (COLORREF)-1)
                text = g.m_clrWindowText;
        } else {
            ::FillRect(pDC->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_HIGHLIGHT));
            if (highlighted)
                pDC->DrawFocusRect(&rect);
            text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
    }
    CString str;
    GetText(index, str);
    const COLORREF oldText = pDC->SetTextColor(text);
    CRect rectText = rect;
    rectText.DeflateRect(10, 0);
    pDC->DrawText(str, &rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pDC->SetTextColor(oldText);
    ::SelectObject(pDC->GetSafeHdc(), oldFont);
    pDC->SetBkMode(oldMode);
}

void CDARAListBox::OnMouseMove(UINT, CPoint point)
{
    Default();
    // Stays -1 when the point lies below the last row.
    int hot = -1;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CRect row;
        if (GetItemRect(i, &row) != LB_ERR && row.PtInRect(point)) {
            hot = i;
            break;
        }
    }
    // One request lasts until WM_MOUSELEAVE, whose handler clears the flag so that the next move
    // asks again.
    if (!m_bTrackingLeave) {
        m_bTrackingLeave = TRUE;
        DARATrackMouseLeave(m_hWnd);
    }
    if (hot == m_nHotRow)
        return;
    CRect row;
    if (m_nHotRow >= 0 && GetItemRect(m_nHotRow, &row) != LB_ERR)
        InvalidateRect(&row, TRUE);
    if (hot >= 0 && GetItemRect(hot, &row) != LB_ERR)
        InvalidateRect(&row, TRUE);
    // Set before UpdateWindow, because the repaint it forces calls DrawItem, which must see the
    // new hot row.
    m_nHotRow = hot;
    UpdateWindow();
}

void CDARAListBox::OnMouseLeave()
{
    m_bTrackingLeave = FALSE;
    if (m_nHotRow < 0)
        return;
    CRect row;
    // The rectangle is fetched while the index is still known; the index is cleared before the
    // redraw, so the row is no longer painted as hot.
    const BOOL hasRow = GetItemRect(m_nHotRow, &row) != LB_ERR;
    m_nHotRow = -1;
    if (hasRow)
        RedrawWindow(&row, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
