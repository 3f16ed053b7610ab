/*
 * Paints a static text itself on glass, or when it is disabled in the visual manager's style, and
 * otherwise leaves it to the platform. PaintsItself makes that choice at each paint from two
 * marks, the enabled state and the look. Changes of text or enabled state therefore redraw the
 * control through its parent.
 */
#include "officeui/controls/DARAStatic.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

IMPLEMENT_DYNAMIC(CDARAStatic, CStatic)

BEGIN_MESSAGE_MAP(CDARAStatic, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
END_MESSAGE_MAP()

UINT CDARAStatic::TextFormat(DWORD style)
{
    // SS_RIGHT with SS_NOPREFIX gives DT_WORDBREAK, DT_RIGHT and DT_NOPREFIX; with neither
    // alignment bit the text stays at the left.
    UINT format = DT_WORDBREAK;
    if (style & SS_CENTER)
        format |= DT_CENTER;
    else if (style & SS_RIGHT)
        format |= DT_RIGHT;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

BOOL CDARAStatic::PaintsItself() const
{
    if (m_bOnGlass)
        return TRUE;
    return m_bVisualManagerStyle && !IsWindowEnabled() && !CDARAVisualManager::GetInstance()->IsEmbossDisabledText();
}

BOOL CDARAStatic::OnEraseBkgnd(CDC* pDC)
{
    // On glass DoPaint supplies the background itself, from the parent.
    if (m_bOnGlass)
        return TRUE;
    return CStatic::OnEraseBkgnd(pDC);
}

void CDARAStatic::OnEnable(BOOL bEnable)
{
    CStatic::OnEnable(bEnable);
    // The enabled state decides both who paints the text and its colour, so the whole control has
    // to be drawn again.
    DARARedrawInParent(this);
}

LRESULT CDARAStatic::OnSetText(WPARAM, LPARAM)
{
    // The control must store the new text first, since DoPaint reads it back from the window.
    const LRESULT result = Default();
    DARARedrawInParent(this);
    return result;
}

void CDARAStatic::OnPaint()
{
    if (!PaintsItself()) {
        Default();
        return;
    }
    CPaintDC paintDC(this);
    DoPaint(&paintDC);
}


void CDARAStatic::DoPaint(CDC* pTargetDC)
{
    CDARABufferedDC buffered(pTargetDC, this);
    CDC* pDC = buffered.GetDrawDC();
    CDARAGlobals& g = DARAGlobals();
    g.PaintParentBackground(this, pDC);

    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    CFont* oldFont = pDC->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    const UINT format = TextFormat(GetStyle());
    const BOOL enabled = IsWindowEnabled();
    if (m_bOnGlass) {
        CDARAVisualManager::GetInstance()->DrawTextOnGlass(pDC, text, client, format, 6,
                                                           enabled ? g.m_clrBarText : g.m_clrGrayText);
    } else {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(enabled ? g.m_clrBarText : g.m_clrGrayText);
        pDC->DrawText(text, &client, format);
    }
    // The old font goes back while the buffer's DC still exists.
    pDC->SelectObject(oldFont);
}

LRESULT CDARAStatic::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    // No redraw here: OnPaint reads the mark the next time it runs.
    m_bVisualManagerStyle = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CDARAStatic::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bOnGlass = static_cast<BOOL>(wParam);
    return 0;
}
