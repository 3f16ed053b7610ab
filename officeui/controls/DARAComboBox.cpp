/*
 * Two registered messages set the flags that choose between the system's painting and a buffered
 * paint of our own. That paint lays the control's own content down first, then the button and the
 * borders, and stores the button rectangle that the mouse handler tests against. Mouse, cancel and
 * drop-down handlers change the highlight, capture and dropped flags and repaint at once, so the
 * next paint reads them.
 */
#include "officeui/controls/DARAComboBox.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CDARAComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CDARAComboBox, CComboBox)
    ON_WM_NCPAINT()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_LBUTTONDOWN()
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseup)
    ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropdown)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
END_MESSAGE_MAP()

CDARAComboBox::~CDARAComboBox()
{
    // Created in OnSetControlAero and owned here; null when no edit was taken over.
    delete m_pWndEdit;
}

BOOL CDARAComboBox::PaintsItself() const
{
    // The low two style bits are one value, not flags: a drop-down list is 3, so testing the
    // CBS_SIMPLE bit (1) alone would take it for a simple combo.
    if ((GetStyle() & 0x3) == CBS_SIMPLE)
        return FALSE;
    return m_bVisualManagerStyle || m_bOnGlass;
}

void CDARAComboBox::OnNcPaint()
{
}

void CDARAComboBox::RedrawAll()
{
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
}

void CDARAComboBox::ReleaseButton()
{
    // Another window may have taken the capture meanwhile; only our own is released.
    if (m_bTracked && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bTracked = FALSE;
    m_bIsButtonHighlighted = FALSE;
}

void CDARAComboBox::DoPaint(CDC* pTargetDC)
{
    CRect client;
    GetClientRect(&client);
    CDARABufferedDC buffered(pTargetDC, client, m_bOnGlass ? 255 : 0);
    CDC* pDC = buffered.GetDrawDC();
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    if (!m_bPainting) {
        // The control's own content (the selected item), then ours over it.
        m_bPainting = TRUE;
        // A WM_PAINT arriving during this call finds m_bPainting set and goes to Default() instead
        // of nesting another DoPaint.
        DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), PRF_CLIENT);
        m_bPainting = FALSE;
    }
    m_rectBtn = client;
    // With a client 100 wide and 22 high and a 17-pixel scroll bar, left is 79, and deflating
    // gives a button from 81 to 98 and from 2 to 20.
    m_rectBtn.left = m_rectBtn.right - ::GetSystemMetrics(SM_CXVSCROLL) - 4;
    m_rectBtn.DeflateRect(2, 2);
    // The flag is global, so the old value is put back after the hook for whatever draws next.
    const BOOL oldGlass = g_bDrawOnGlass;
    g_bDrawOnGlass = m_bOnGlass;
    // The hook learns the kind of button it draws from a temporary one.
    CDARAToolbarComboBoxButton button;
    CDARAVisualManager::GetInstance()->OnDrawComboDropButton(pDC, m_rectBtn, !IsWindowEnabled(), m_bIsDroppedDown,
                                                             m_bIsButtonHighlighted, &button);
    g_bDrawOnGlass = oldGlass;
    pDC->Draw3dRect(&client, g.m_clrShadow, g.m_clrShadow);
    CRect inner = client;
    inner.DeflateRect(1, 1);
    pDC->Draw3dRect(&inner, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
}

void CDARAComboBox::OnPaint()
{
    // Default() has to run before a CPaintDC exists: BeginPaint would validate the update region
    // and leave the control nothing to paint.
    if (!PaintsItself() || m_bPainting) {
        Default();
        return;
    }
    CPaintDC dc(this);
    DoPaint(&dc);
}


void CDARAComboBox::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!(nFlags & MK_LBUTTON)) {
        const BOOL hot = m_rectBtn.PtInRect(point);
        if (hot != m_bIsButtonHighlighted) {
            m_bIsButtonHighlighted = hot;
            if (hot) {
                // With the capture, moves outside the window still arrive, so leaving the button
                // is noticed and the highlight goes out.
                SetCapture();
                m_bTracked = TRUE;
            } else if (m_bTracked) {
                if (::GetCapture() == m_hWnd)
                    ::ReleaseCapture();
                m_bTracked = FALSE;
            }
            RedrawAll();
        }
    }
    CComboBox::OnMouseMove(nFlags, point);
}

void CDARAComboBox::OnCancelMode()
{
    CComboBox::OnCancelMode();
    ReleaseButton();
    RedrawAll();
}

void CDARAComboBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    ReleaseButton();
    RedrawAll();
    CComboBox::OnLButtonDown(nFlags, point);
}

BOOL CDARAComboBox::OnDropdown()
{
    ReleaseButton();
    m_bIsDroppedDown = TRUE;
    RedrawAll();
    // FALSE lets the reflected notification go on to the parent.
    return FALSE;
}

BOOL CDARAComboBox::OnCloseup()
{
    m_bIsDroppedDown = FALSE;
    m_bIsButtonHighlighted = FALSE;
    RedrawAll();
    return FALSE;
}

LRESULT CDARAComboBox::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bVisualManagerStyle = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CDARAComboBox::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bOnGlass = static_cast<BOOL>(wParam);
    // CBS_DROPDOWN is 2, so a drop-down list (3) passes too; it has no edit child and the loop
    // finds nothing.
    if (!m_bOnGlass || m_pWndEdit || !(GetStyle() & CBS_DROPDOWN))
        return 0;
    // The library's edit comes from another part of the library: found by
    // name, it is simply absent from a program that does not link it.
    CRuntimeClass* editClass = CRuntimeClass::FromName("CDARAEdit");
    if (!editClass)
        return 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        ::GetClassNameW(child, name, 15);
        // A child that already has a permanent CWnd cannot be attached to a second one.
        if (CWnd::FromHandlePermanent(child) || std::wcscmp(name, L"Edit") != 0)
            continue;
        auto* edit = DYNAMIC_DOWNCAST(CWnd, editClass->CreateObject());
        if (edit && edit->SubclassWindow(child)) {
            m_pWndEdit = edit;
            edit->SendMessage(VUZU_ONSETCONTROLAERO, TRUE);
        } else {
            delete edit;
        }
        break;
    }
    return 0;
}
