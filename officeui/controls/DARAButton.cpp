// CDARAButton: style, check state, mouse and keyboard.
#include "officeui/controls/DARAButton.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/controls/DARADialogLook.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAPopupMenu.h"

namespace {

// Windows gives everyone who registers this string the same message number for the session, so a
// sender has to use exactly the same text.
const UINT kUpdateToolTips = ::RegisterWindowMessageW(L"VUZU_UPDATETOOLTIPS");
constexpr UINT_PTR kAutoRepeatTimer = 1;
constexpr DWORD kButtonTooltip = 0x40;

}  // namespace

IMPLEMENT_DYNCREATE(CDARAButton, CButton)

BOOL CDARAButton::s_bWinXPTheme = FALSE;
// TRUE once EnableWinXPTheme() was called or a first button ran InitStyle(). The automatic default
// is then no longer applied, so an explicit choice made before any button exists survives.
BOOL CDARAButton::s_bThemeDecided = FALSE;

// Check state, font and radio kind live in this object's members, so the messages that set or read
// them are answered here instead of by the standard button.
BEGIN_MESSAGE_MAP(CDARAButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_CANCELMODE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_ENABLE()
    ON_WM_SIZE()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_GETDLGCODE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_SETIMAGE, OnSetImage)
    ON_MESSAGE(BM_GETIMAGE, OnGetImage)
    ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, OnReflectDrawItem)
    ON_REGISTERED_MESSAGE(kUpdateToolTips, OnUpdateToolTips)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
END_MESSAGE_MAP()

CDARAButton::~CDARAButton()
{
    delete m_pToolTip;
    m_pToolTip = nullptr;
}

void CDARAButton::EnableWinXPTheme(BOOL bEnable)
{
    s_bWinXPTheme = bEnable;
    s_bThemeDecided = TRUE;
}

BOOL CDARAButton::UsesSystemTheme() const
{
    return s_bWinXPTheme && !m_bDontUseWinXPTheme;
}

BOOL CDARAButton::IsMarkButton() const
{
    return (m_bCheckButton || m_bRadioButton) && !(GetStyle() & BS_PUSHLIKE);
}

void CDARAButton::InitStyle(DWORD dwStyle)
{
    if (!s_bThemeDecided) {
        s_bThemeDecided = TRUE;
        if (AfxGetResourceHandle())
            s_bWinXPTheme = TRUE;
    }
    m_bDefaultButton = m_bCheckButton = m_bAutoCheck = m_bRadioButton = m_b3State = FALSE;
    switch (dwStyle & 0x0F) {
    case BS_DEFPUSHBUTTON:
        m_bDefaultButton = TRUE;
        break;
    case BS_CHECKBOX:
        m_bCheckButton = TRUE;
        break;
    case BS_AUTOCHECKBOX:
        m_bCheckButton = m_bAutoCheck = TRUE;
        break;
    case BS_RADIOBUTTON:
        m_bRadioButton = TRUE;
        break;
    case BS_3STATE:
        m_bCheckButton = m_b3State = TRUE;
        break;
    case BS_AUTO3STATE:
        m_bCheckButton = m_b3State = m_bAutoCheck = TRUE;
        break;
    case BS_AUTORADIOBUTTON:
        m_bRadioButton = m_bAutoCheck = TRUE;
        break;
    default:
        break;
    }
    if (m_bCheckButton || m_bRadioButton) {
        m_bIsLeftText = (dwStyle & BS_LEFTTEXT) != 0;
        // BS_CENTER is BS_LEFT and BS_RIGHT together (0x300 = 0x100 | 0x200), so it serves as the
        // mask too; with neither bit set the text goes left.
        switch (dwStyle & BS_CENTER) {
        case BS_RIGHT:
            m_nAlignStyle = AlignRight;
            break;
        case BS_CENTER:
            m_nAlignStyle = AlignCenter;
            break;
        default:
            m_nAlignStyle = AlignLeft;
            break;
        }
    }
}

DWORD CDARAButton::DrawingType() const
{
    // Plain radio buttons and 3-state boxes cannot be owner-drawn by the
    // system (their type bits would be lost); they paint in WM_PAINT.
    return (m_b3State || (m_bRadioButton && !m_bAutoCheck)) ? 0x0F : BS_OWNERDRAW;
}

void CDARAButton::PreSubclassWindow()
{
    // PreCreateWindow() has already replaced the type bits, so reading them again would lose the
    // kind: BS_AUTOCHECKBOX (0x03) has become BS_OWNERDRAW (0x0B), for which InitStyle() would
    // leave every kind flag FALSE.
    if (m_bKindFromCreate) {
        // Made by this object: the kind came from the requested style.
        m_bKindFromCreate = FALSE;
        CButton::PreSubclassWindow();
        return;
    }
    // Has to run before ModifyStyle() overwrites the type bits, and before DrawingType(), which
    // depends on the flags set here.
    InitStyle(GetStyle());
    // Read the state before the style change: an owner-drawn button keeps none.
    const LRESULT state = ::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0);
    ModifyStyle(BS_TYPEMASK, DrawingType(), SWP_FRAMECHANGED);
    m_bChecked = state != BST_UNCHECKED;
    // An indeterminate box has m_bChecked set as well; OnSetCheck() and ApplyClick() keep the same
    // pairing.
    m_bIndeterminate = m_b3State && state == BST_INDETERMINATE;
    CButton::PreSubclassWindow();
}

BOOL CDARAButton::PreCreateWindow(CREATESTRUCT& cs)
{
    // A created button takes the same drawing type as a subclassed one of
    // the requested kind, and keeps that kind.
    InitStyle(cs.style);
    // Only the type bits are swapped, so BS_PUSHLIKE survives for IsMarkButton() to read.
    cs.style = (cs.style & ~static_cast<DWORD>(BS_TYPEMASK)) | DrawingType();
    m_bKindFromCreate = TRUE;
    return CButton::PreCreateWindow(cs);
}

void CDARAButton::NotifyParent()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CDARAButton::UncheckRadioButtonsInGroup()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // Walk the group from this button until the walk comes back round: to
    // this button, or, when the walk passes over it (a disabled one), to the
    // first button it found.
    CWnd* first = parent->GetNextDlgGroupItem(this);
    // Handles are compared, not CWnd pointers, since a window without a permanent object can come
    // back as a temporary one.
    const HWND start = first ? first->m_hWnd : nullptr;
    for (CWnd* next = first; next && next->m_hWnd != m_hWnd;) {
        auto* other = DYNAMIC_DOWNCAST(CDARAButton, CWnd::FromHandlePermanent(next->m_hWnd));
        if (other && other->m_bRadioButton && other->m_bChecked) {
            // Cleared directly, without a message or a notification to the parent. Controls of the
            // group that are not library radio buttons were passed over by the cast and the test
            // above.
            other->m_bChecked = FALSE;
            other->RedrawWindow();
        }
        next = parent->GetNextDlgGroupItem(next);
        if (next && next->m_hWnd == start)
            break;
    }
}

void CDARAButton::ApplyClick()
{
    if (m_b3State) {
        // unchecked -> checked -> indeterminate -> unchecked
        if (!m_bChecked) {
            m_bChecked = TRUE;
        } else if (!m_bIndeterminate) {
            // m_bChecked stays TRUE here, so checked/indeterminate runs 0/0, 1/0, 1/1, 0/0 over
            // three clicks, and IsChecked() is TRUE for an indeterminate box.
            m_bIndeterminate = TRUE;
        } else {
            m_bChecked = FALSE;
            m_bIndeterminate = FALSE;
        }
    } else if (m_bCheckButton) {
        m_bChecked = !m_bChecked;
    } else if (m_bRadioButton && !m_bChecked) {
        m_bChecked = TRUE;
        // A click reaches the rest of the group only from an enabled button.
        if (IsWindowEnabled())
            UncheckRadioButtonsInGroup();
    }
}

void CDARAButton::StopTracking()
{
    if (m_bCaptured || ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bCaptured = FALSE;
}

BOOL CDARAButton::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, which avoids flicker; the drawing code therefore has to
    // fill it.
    return TRUE;
}

void CDARAButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    // This mode sends the command at the press. BN_CLICKED is 0, so the bare control ID is a full
    // WM_COMMAND wParam. The press sets none of the flags that OnLButtonUp() tests for a click.
    if (m_bResponseOnButtonDown) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, GetDlgCtrlID(), reinterpret_cast<LPARAM>(m_hWnd));
    } else {
        m_bPushed = m_bClickiedInside = m_bHighlighted = TRUE;
        SetCapture();
        m_bCaptured = TRUE;
        Invalidate();
        UpdateWindow();
        if (m_nAutoRepeatTimeDelay > 0)
            SetTimer(kAutoRepeatTimer, static_cast<UINT>(m_nAutoRepeatTimeDelay));
    }
    CButton::OnLButtonDown(nFlags, point);
}

void CDARAButton::OnMouseMove(UINT nFlags, CPoint point)
{
    const BOOL leftDown = (nFlags & MK_LBUTTON) != 0;
    // Hover is followed only for flat or themed buttons; a plain 3D one takes part only while the
    // left button is down.
    if (leftDown || m_nFlatStyle != ButtonStyle3D || UsesSystemTheme()) {
        CRect client;
        GetClientRect(&client);
        const BOOL wasHighlighted = m_bHighlighted, wasPushed = m_bPushed;
        if (client.PtInRect(point)) {
            m_bHover = TRUE;
            m_bHighlighted = TRUE;
            // Dragging back in presses the button again, but only if the press began here; a drag
            // that started elsewhere merely highlights.
            if (leftDown && m_bClickiedInside)
                m_bPushed = TRUE;
            // With the capture held, moves beyond the edge still arrive here, which is how leaving
            // the button is noticed.
            if (!m_bCaptured) {
                SetCapture();
                m_bCaptured = TRUE;
            }
        } else {
            m_bHover = FALSE;
            // During a drag outside, highlight and capture stay so that the drag can come back;
            // with no button down, the hover ends and the capture is released.
            if (leftDown)
                m_bPushed = FALSE;
            else
                m_bHighlighted = FALSE;
            if (!leftDown)
                StopTracking();
        }
        if (wasHighlighted != m_bHighlighted || wasPushed != m_bPushed)
            RedrawWindow();
    }
    CButton::OnMouseMove(nFlags, point);
}

void CDARAButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Taken before the flags are cleared. Releasing outside gives no click, because OnMouseMove()
    // cleared m_bPushed when the drag left.
    const BOOL click = m_bPushed && m_bClickiedInside && m_bHighlighted;
    m_bPushed = m_bClickiedInside = m_bHighlighted = FALSE;
    // The check changes before any notification goes out, so the parent's handler reads the new
    // state.
    if (click && m_bAutoCheck)
        ApplyClick();
    if (click && m_bWasDblClk)
        NotifyParent();
    m_bWasDblClk = FALSE;
    HWND self = m_hWnd;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CButton::OnLButtonUp(nFlags, point);
    // The click notification may have destroyed the button.
    if (!::IsWindow(self))
        return;
    StopTracking();
    if (m_nAutoRepeatTimeDelay > 0)
        KillTimer(kAutoRepeatTimer);
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
        CString text;
        m_pToolTip->GetText(text, this);
        m_pToolTip->Pop();
        m_pToolTip->UpdateTipText(text, this);
    }
}

void CDARAButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Windows sends this message in place of a second WM_LBUTTONDOWN, so the pressed state is set
    // here. m_bWasDblClk then makes OnLButtonUp() send the command for the second click itself.
    m_bPushed = m_bClickiedInside = m_bHighlighted = TRUE;
    Invalidate();
    UpdateWindow();
    CButton::OnLButtonDblClk(nFlags, point);
    m_bWasDblClk = TRUE;
}

void CDARAButton::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kAutoRepeatTimer) {
        // Sliding off the button pauses the commands without stopping the timer. With the default
        // delay of 500 ms, a press held for 1.6 s sends three of them, near 500, 1000 and 1500 ms.
        if (m_bPushed && m_bHighlighted)
            NotifyParent();
        return;
    }
    CButton::OnTimer(nIDEvent);
}

void CDARAButton::OnCancelMode()
{
    CButton::OnCancelMode();
    StopTracking();
    // An interrupted press must not end in a click, so the flags that OnLButtonUp() tests are
    // cleared.
    m_bPushed = m_bClickiedInside = m_bHighlighted = m_bHover = FALSE;
    Invalidate();
    UpdateWindow();
    if (m_nAutoRepeatTimeDelay > 0)
        KillTimer(kAutoRepeatTimer);
}

void CDARAButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    StopTracking();
    m_bPushed = m_bClickiedInside = m_bHighlighted = m_bHover = FALSE;
    Invalidate();
    UpdateWindow();
}

void CDARAButton::OnEnable(BOOL bEnable)
{
    if (!bEnable) {
        m_bPushed = m_bClickiedInside = m_bHighlighted = FALSE;
        StopTracking();
    }
    RedrawWindow();
    CButton::OnEnable(bEnable);
}

BOOL CDARAButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_hCursor) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point)) {
            ::SetCursor(m_hCursor);
            return TRUE;
        }
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void CDARAButton::OnSize(UINT nType, int cx, int cy)
{
    m_bCheckTooltip = m_bAutomaticTooltip;
    CButton::OnSize(nType, cx, cy);
}

UINT CDARAButton::OnGetDlgCode()
{
    UINT code = CButton::OnGetDlgCode();
    // The changed type bits hide the radio kind from the system; this flag tells the dialog
    // manager about it again.
    if (m_bRadioButton)
        code |= DLGC_RADIOBUTTON;
    return code;
}

void CDARAButton::OnDestroy()
{
    CDARATooltipManager::DeleteToolTip(m_pToolTip);
    CButton::OnDestroy();
}

void CDARAButton::OnPaint()
{
    // Owner-drawn buttons are asked through WM_DRAWITEM; the kinds the system
    // cannot owner-draw paint here.
    if (!(m_b3State || (m_bRadioButton && !m_bAutoCheck))) {
        // Default processing makes the system send WM_DRAWITEM, which comes back through
        // OnReflectDrawItem(). The test above has to agree with DrawingType().
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    OnDraw(&dc, client, ::GetFocus() == m_hWnd ? ODS_FOCUS : 0);
}

LRESULT CDARAButton::OnReflectDrawItem(WPARAM, LPARAM lParam)
{
    // The owner window gets WM_DRAWITEM first and the class library reflects it back; TRUE reports
    // it as handled.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

void CDARAButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (!lpDIS)
        return;
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    OnDraw(dc, CRect(lpDIS->rcItem), lpDIS->itemState);
}

LRESULT CDARAButton::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam))
        Invalidate();
    return 0;
}

LRESULT CDARAButton::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

LRESULT CDARAButton::OnGetCheck(WPARAM, LPARAM)
{
    // Tested first because m_bChecked is also TRUE in this state.
    if (m_b3State && m_bIndeterminate)
        return BST_INDETERMINATE;
    if (m_bCheckButton || m_bRadioButton)
        return m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    return 0;
}

LRESULT CDARAButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    if (m_b3State) {
        // BST_INDETERMINATE (2) sets both flags, BST_CHECKED (1) only m_bChecked.
        m_bChecked = wParam != BST_UNCHECKED;
        m_bIndeterminate = wParam == BST_INDETERMINATE;
        Invalidate();
        UpdateWindow();
        return 0;
    }
    if (!m_bCheckButton && !m_bRadioButton)
        return 0;
    const BOOL check = wParam != BST_UNCHECKED;
    if (check == m_bChecked)
        return 0;
    m_bChecked = check;
    // Unlike ApplyClick(), this clears the group even when the button is disabled. No BN_CLICKED
    // is sent; code that wants one calls NotifyParent() itself, as the arrow keys do.
    if (m_bRadioButton && m_bChecked)
        UncheckRadioButtonsInGroup();
    Invalidate();
    UpdateWindow();
    return 0;
}

LRESULT CDARAButton::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bVisualManagerStyle = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CDARAButton::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bOnGlass = static_cast<BOOL>(wParam);
    return 0;
}

CString CDARAButton::GetTooltip() const
{
    CString text;
    if (m_pToolTip && m_pToolTip->GetSafeHwnd() && m_bTooltipActive)
        m_pToolTip->GetText(text, const_cast<CDARAButton*>(this));
    return text;
}

void CDARAButton::SetTooltip(LPCTSTR lpszToolTipText)
{
    // An empty text switches the tooltip off but keeps its window, so a later text reuses it
    // through UpdateTipText().
    if (!lpszToolTipText || !*lpszToolTipText) {
        if (m_pToolTip && m_pToolTip->GetSafeHwnd())
            m_pToolTip->Activate(FALSE);
        m_bTooltipActive = FALSE;
        return;
    }
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
        m_pToolTip->UpdateTipText(lpszToolTipText, this);
    } else if (GetSafeHwnd()) {
        // Made by the tooltip manager, so that an application's tooltip
        // class for buttons applies and a rebuild reaches this one.
        if (!CDARATooltipManager::CreateToolTip(m_pToolTip, this, kButtonTooltip))
            return;
        m_pToolTip->AddTool(this, lpszToolTipText);
    } else {
        // Without a window there is nothing to attach a tooltip to: the text is dropped, so call
        // this after the button is created.
        return;
    }
    m_pToolTip->Activate(TRUE);
    m_bTooltipActive = TRUE;
}

LRESULT CDARAButton::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    // wParam is a mask of tooltip kinds: 0x41 contains 0x40 and is acted on, 0x01 is ignored.
    if (!(wParam & kButtonTooltip) || !m_pToolTip || !m_pToolTip->GetSafeHwnd())
        return 0;
    // The text is held by the tooltip, and SetTooltip() switches the new one on, so text and
    // active state are both saved before the old one goes; a tooltip that was off is switched off
    // again below.
    CString text;
    m_pToolTip->GetText(text, this);
    const BOOL active = m_bTooltipActive;
    CDARATooltipManager::DeleteToolTip(m_pToolTip);
    SetTooltip(text);
    if (!active && m_pToolTip && m_pToolTip->GetSafeHwnd()) {
        m_pToolTip->Activate(FALSE);
        m_bTooltipActive = FALSE;
    }
    return 0;
}

BOOL CDARAButton::PreTranslateMessage(MSG* pMsg)
{
    if (m_pToolTip && m_pToolTip->GetSafeHwnd() &&
        (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP ||
         pMsg->message == WM_LBUTTONDBLCLK))
        m_pToolTip->RelayEvent(pMsg);

    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        switch (pMsg->wParam) {
        case VK_RETURN:
            // Enter belongs to an open library menu.
            if (CDARAPopupMenu::s_pActivePopup || CDARAPopupMenu::GetActiveTrackedPopup() ||
                CDARADialogLook::GetActiveMenu())
                break;
            // Handled here, so that Enter presses this button and goes no further; TRUE ends the
            // processing of the key.
            NotifyParent();
            return TRUE;
        case VK_SPACE:
            // Auto check boxes, 3-state ones included, change at key-down and swallow the key, so
            // that it is not processed as a press too; other kinds leave space to the base class.
            if (m_bAutoCheck && m_bCheckButton) {
                ApplyClick();
                RedrawWindow();
                NotifyParent();
                return TRUE;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (m_bRadioButton && m_bAutoCheck && GetParent()) {
                const BOOL previous = pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP;
                CWnd* parent = GetParent();
                CWnd* next = this;
                // The next visible, enabled library radio button of the group.
                for (;;) {
                    next = parent->GetNextDlgGroupItem(next, previous);
                    // The walk wraps round within the group; coming back to this button means that
                    // no other candidate was found.
                    if (!next || next->m_hWnd == m_hWnd)
                        break;
                    auto* other = DYNAMIC_DOWNCAST(CDARAButton, CWnd::FromHandlePermanent(next->m_hWnd));
                    if (other && other->m_bRadioButton && other->IsWindowVisible() && other->IsWindowEnabled())
                        break;
                }
                auto* target = next ? DYNAMIC_DOWNCAST(CDARAButton, CWnd::FromHandlePermanent(next->m_hWnd)) : nullptr;
                // Nothing to move to: the dialog handles the key as usual.
                if (!target || target == this || target->m_bChecked)
                    break;
                // OnSetCheck() clears the rest of the group, this button included, before the
                // focus moves and the parent is told, so the parent's handler sees the final
                // state.
                target->SendMessage(BM_SETCHECK, BST_CHECKED);
                target->SetFocus();
                target->NotifyParent();
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    return CButton::PreTranslateMessage(pMsg);
}
