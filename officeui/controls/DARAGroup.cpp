/*
 * Paints a group box through the visual manager instead of the button's own drawing. OnPaint hands
 * its DC to DoPaint, which on glass composes the parent's background and the group in a buffer,
 * and otherwise calls Draw directly. Two registered messages set the mode flags; neither handler
 * repaints, so a new glass flag takes effect at the next paint.
 */
#include "officeui/controls/DARAGroup.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

IMPLEMENT_DYNAMIC(CDARAGroup, CButton)

BEGIN_MESSAGE_MAP(CDARAGroup, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_ENABLE()
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
    ON_MESSAGE(WM_UPDATEUISTATE, OnUpdateUIState)
END_MESSAGE_MAP()

BOOL CDARAGroup::OnEraseBkgnd(CDC*)
{
    // Reporting the background as done keeps the default erase from running ahead of OnPaint.
    return TRUE;
}

LRESULT CDARAGroup::OnUpdateUIState(WPARAM, LPARAM)
{
    // The platform would repaint the caption in its own look.
    return 0;
}

void CDARAGroup::OnEnable(BOOL bEnable)
{
    CButton::OnEnable(bEnable);
    DARARedrawInParent(this);
}

void CDARAGroup::Draw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    CFont* oldFont = pDC->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(DARAGlobals().m_clrBarText);
    CDARAVisualManager::GetInstance()->OnDrawGroupBox(pDC, this, client, text);
    pDC->SelectObject(oldFont);
}

void CDARAGroup::OnPaint()
{
    CPaintDC paintDC(this);
    DoPaint(&paintDC);
}


void CDARAGroup::DoPaint(CDC* pDC)
{
    if (m_bOnGlass) {
        CDARABufferedDC buffered(pDC, this);
        // The background has to come first: Draw sets transparent text and puts the group over
        // whatever the buffer already holds.
        DARAGlobals().PaintParentBackground(this, buffered.GetDrawDC());
        Draw(buffered.GetDrawDC());
        return;
    }
    Draw(pDC);
}

LRESULT CDARAGroup::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bVisualManagerStyle = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CDARAGroup::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bOnGlass = static_cast<BOOL>(wParam);
    return 0;
}
