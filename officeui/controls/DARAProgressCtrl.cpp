/*
 * Paints a progress control through the current visual manager instead of the system's drawing.
 * The non-client handlers leave no border and erasing is suppressed, so DoPaint covers the whole
 * window: background first, then the bar with the chunk computed from range and position. Two
 * registered messages set the style and glass flags.
 */
#include "officeui/controls/DARAProgressCtrl.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonSlider.h"

IMPLEMENT_DYNAMIC(CDARAProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(CDARAProgressCtrl, CProgressCtrl)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
END_MESSAGE_MAP()

CRect CDARAProgressCtrl::ChunkRect(const CRect& bar, int lower, int upper, int pos)
{
    // An empty or reversed range gives an empty chunk and avoids dividing by zero.
    if (lower >= upper)
        return CRect(0, 0, 0, 0);
    // 64-bit arithmetic, since the span of two ints can overflow an int.
    const long long span = static_cast<long long>(upper) - lower;
    long long done = static_cast<long long>(pos) - lower;
    done = done < 0 ? 0 : (done > span ? span : done);
    CRect chunk = bar;
    // For a bar from 1 to 101, range 0 to 50 and position 20, this gives 100 * 20 / 50 = 40, so
    // right is 41; the deflation then leaves 2 to 40.
    chunk.right = chunk.left + static_cast<int>(bar.Width() * done / span);
    chunk.DeflateRect(1, 1);
    // Near zero progress the deflation would turn the chunk inside out; it becomes zero wide
    // instead.
    if (chunk.right < chunk.left)
        chunk.right = chunk.left;
    return chunk;
}

// TRUE reports the background as erased; DoPaint fills it, which avoids flicker.
BOOL CDARAProgressCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDARAProgressCtrl::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    // The whole window is client area.
}

void CDARAProgressCtrl::OnNcPaint()
{
}

void CDARAProgressCtrl::OnPaint()
{
    CPaintDC paintDC(this);
    DoPaint(&paintDC);
}


void CDARAProgressCtrl::DoPaint(CDC* pTargetDC)
{
    CDARABufferedDC buffered(pTargetDC, this);
    CDC* pDC = buffered.GetDrawDC();
    // The parent's background is the fallback when the visual manager declines to fill.
    if (!CDARAVisualManager::GetInstance()->OnFillParentBarBackground(this, pDC, nullptr))
        DARAGlobals().PaintParentBackground(this, pDC);

    CRect bar;
    GetClientRect(&bar);
    bar.DeflateRect(1, 1);
    int lower = 0, upper = 0;
    GetRange(lower, upper);
    const CRect chunk = ChunkRect(bar, lower, upper, GetPos());

    // The glass flag is global and shared with other drawing, so it is put back afterwards.
    const BOOL oldGlass = g_bDrawOnGlass;
    g_bDrawOnGlass = m_bOnGlass;
    // The looks draw a ribbon progress element; a temporary one stands for this control.
    CDARARibbonProgressBar element;
    CDARAVisualManager::GetInstance()->OnDrawProgressBar(pDC, &element, bar, chunk, FALSE);
    g_bDrawOnGlass = oldGlass;
}

LRESULT CDARAProgressCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bVisualManagerStyle = static_cast<BOOL>(wParam);
    return 0;
}

// Stores the flag without repainting; DoPaint picks it up at the next paint.
LRESULT CDARAProgressCtrl::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bOnGlass = static_cast<BOOL>(wParam);
    return 0;
}
