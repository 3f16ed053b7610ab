/*
 * Turns key presses into an accelerator before the edit control sees them. Modifiers follow their
 * keys until an ordinary key completes the combination, which then stays fixed until a new press
 * starts over. m_helper holds a pointer to m_keyAccel and formats the shown text from it.
 */
#include "officeui/controls/DARAKeyAssignEdit.h"

BEGIN_MESSAGE_MAP(CDARAKeyAssignEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CDARAKeyAssignEdit::CDARAKeyAssignEdit() : m_helper(&m_keyAccel)
{
    Reset();
}

// The key formatter goes first, then the edit.
CDARAKeyAssignEdit::~CDARAKeyAssignEdit() = default;

void CDARAKeyAssignEdit::Reset()
{
    m_keyAccel = ACCEL{};
    m_bKeyComplete = FALSE;
    // The constructor calls this before a window exists.
    if (::IsWindow(m_hWnd))
        SetWindowText(L"");
}

BOOL CDARAKeyAssignEdit::PreTranslateMessage(MSG* pMsg)
{
    BOOL down = FALSE;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Bit 30 is set on auto-repeat, so holding the key down does not start over.
        if (m_bKeyComplete && (pMsg->lParam & 0x40000000) == 0)
            Reset();
        down = TRUE;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP: down = FALSE; break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m_bArmed = TRUE;
        SetFocus();
        return TRUE;
    default: return CEdit::PreTranslateMessage(pMsg);
    }

    // Once Ctrl+K is complete, releasing either key changes nothing.
    if (!m_bKeyComplete) {
        const UINT key = static_cast<UINT>(pMsg->wParam);
        const auto setFlag = [&](BYTE flag) {
            if (down)
                m_keyAccel.fVirt |= flag;
            else
                m_keyAccel.fVirt &= static_cast<BYTE>(~flag);
        };
        switch (key) {
        case VK_SHIFT: setFlag(FSHIFT); break;
        case VK_CONTROL: setFlag(FCONTROL); break;
        case VK_MENU: setFlag(FALT); break;
        default:
            if (!m_bArmed) {
                m_bArmed = TRUE;
                return TRUE;
            }
            m_keyAccel.key = static_cast<WORD>(key);
            if (down) {
                m_bKeyComplete = TRUE;
                m_keyAccel.fVirt |= FVIRTKEY;
            }
            break;
        }
    }

    // Plain Tab is passed on so that it can move the focus, and plain Escape clears the box; with
    // a modifier both are recorded like other keys.
    if ((m_keyAccel.fVirt & FVIRTKEY) && (m_keyAccel.fVirt & (FSHIFT | FCONTROL | FALT)) == 0) {
        if (m_keyAccel.key == VK_TAB) {
            Reset();
            return CEdit::PreTranslateMessage(pMsg);
        }
        if (m_keyAccel.key == VK_ESCAPE) {
            Reset();
            return TRUE;
        }
    }
    CString text;
    m_helper.Format(text);
    SetWindowText(text);
    return TRUE;
}

void CDARAKeyAssignEdit::OnKillFocus(CWnd*)
{
    m_bArmed = FALSE;
    Default();
}
