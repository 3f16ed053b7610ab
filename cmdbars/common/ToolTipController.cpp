/*
 * Turns the mouse messages an owner passes in into tools of one tooltip window.
 * FilterToolTipMessage does the work: it drops the tip on keys and button presses, rebuilds the
 * window when the owner's top-level parent changes, runs the hit test and compares the answer with
 * m_lastInfo to choose between relaying and registering. Tool registrations die with the window,
 * so DestroyToolTip clears m_lastInfo too. Settings are sent to a window just after it is made;
 * the toolkit's own windows also read width, margins and colours back from the controller.
 */
#include "cmdbars/common/ToolTipController.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/VisualStyles.h"

#include <cstdlib>
#include <cwchar>

namespace {

// The range stops short of the wheel messages, whose lParam holds screen coordinates and must not
// be rewritten as client ones.
bool IsClientMouse(UINT message)
{
    return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK;
}

bool AnyButtonDown()
{
    return ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 || ::GetKeyState(VK_MBUTTON) < 0;
}

bool IsButtonPress(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

LPWSTR HeapCopy(LPCWSTR text)
{
    // _wcsdup allocates with malloc, so each copy has to be released with std::free, as FreeTexts
    // and FilterToolTipMessage do.
    return text ? _wcsdup(text) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- controller

CTKPToolTipController::CTKPToolTipController()
    : m_dwComCtlVersion(CTKPVisualStyles::GetComCtlVersion()), m_nMaxTipWidth(::GetSystemMetrics(SM_CXSCREEN) / 2)
{
    // Makes the RICHEDIT window class available, from which the rich tip creates its child
    // control.
    AfxInitRichEdit();
}

CTKPToolTipController::~CTKPToolTipController()
{
    DestroyToolTip();
}

void CTKPToolTipController::DestroyToolTip()
{
    if (m_pToolTip) {
        if (m_pToolTip->GetSafeHwnd())
            m_pToolTip->DestroyWindow();
        delete m_pToolTip;
        m_pToolTip = nullptr;
    }
    // A cbSize of 0 marks that no tool has been seen, so the next hit is registered from scratch
    // in the new window.
    m_lastInfo = TOOLINFOW();
}

void CTKPToolTipController::ModifyStyle(DWORD remove, DWORD add)
{
    // A bit in both masks ends up set. The style is applied at creation, so a real change drops
    // the window and the next tracked message makes another.
    const DWORD style = (m_dwStyle & ~remove) | add;
    if (style == m_dwStyle)
        return;
    DestroyToolTip();
    m_dwStyle = style;
}

void CTKPToolTipController::SetDelayTime(int initial, int reshow, int autoPop)
{
    m_nDelayInitial = initial;
    m_nDelayReshow = reshow;
    m_nDelayAutoPop = autoPop;
}

COLORREF CTKPToolTipController::GetTipBkColor() const
{
    return m_clrTipBack != static_cast<COLORREF>(-1) ? m_clrTipBack : CTKPColorTable::Get().GetColor(COLOR_INFOBK);
}

COLORREF CTKPToolTipController::GetTipTextColor() const
{
    return m_clrTipText != static_cast<COLORREF>(-1) ? m_clrTipText : CTKPColorTable::Get().GetColor(COLOR_INFOTEXT);
}

void CTKPToolTipController::CancelToolTip()
{
    // The window and its tools stay. Since FilterToolTipMessage switches the tip on again just
    // when it registers a tool, the item under the pointer gets no tip until the pointer has been
    // elsewhere.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
}

CWnd* CTKPToolTipController::CreateToolTip(CWnd* topLevel)
{
    CTKPToolTipWnd* own = nullptr;
    switch (m_nKind) {
    case TKPTIP_PLAIN:
        own = new CTKPToolTipWnd(this);
        break;
    case TKPTIP_RICH:
        own = new CTKPToolTipRichWnd(this);
        break;
    case TKPTIP_OFFICE:
        own = new CTKPToolTipOfficeWnd(this);
        break;
    default: {
        auto* control = new CTKPToolTipCtrl;
        // TTS_ALWAYSTIP stops the system control from judging by itself whether its owner is
        // active; FilterToolTipMessage makes that decision.
        control->Create(topLevel, m_dwStyle | TTS_ALWAYSTIP | (m_nKind == TKPTIP_BALLOON ? TTS_BALLOON : 0));
        return control;
    }
    }
    own->Create(topLevel, m_dwStyle);
    return own;
}

void CTKPToolTipController::Configure()
{
    CWnd* tip = m_pToolTip;
    tip->SendMessage(TTM_SETMAXTIPWIDTH, 0, m_nMaxTipWidth);
    tip->SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&m_rcMargin));
    if (m_clrTipBack != static_cast<COLORREF>(-1))
        tip->SendMessage(TTM_SETTIPBKCOLOR, m_clrTipBack);
    if (m_clrTipText != static_cast<COLORREF>(-1))
        tip->SendMessage(TTM_SETTIPTEXTCOLOR, m_clrTipText);
    // A delay of -1 is not sent, which leaves the control's own default in force.
    if (m_nDelayReshow != -1)
        tip->SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(m_nDelayReshow, 0));
    if (m_nDelayInitial != -1)
        tip->SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(m_nDelayInitial, 0));
    if (m_nDelayAutoPop != -1)
        tip->SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(m_nDelayAutoPop, 0));
    tip->SendMessage(TTM_ACTIVATE, FALSE);
}

void CTKPToolTipController::FillToolInfo(TOOLINFOW* info, HWND hwnd, const RECT& rect, UINT_PTR id, LPCWSTR text,
                                         LPCWSTR title, LPCWSTR description)
{
    // The record without lParam (V1) and the one with it (V2) are the two
    // sizes the hit tests are given; only the second carries the title texts.
    if (!info || info->cbSize < TTTOOLINFOW_V1_SIZE)
        return;
    info->hwnd = hwnd;
    info->rect = rect;
    info->uId = id;
    info->lpszText = HeapCopy(text ? text : L"");
    // Both title texts are copied or neither is: a title without a description leaves the record
    // as a plain tip.
    if (info->cbSize == TTTOOLINFOW_V2_SIZE && title && *title && description && *description && info->lParam) {
        auto* texts = reinterpret_cast<TKPTOOLTIPTEXTS*>(info->lParam);
        texts->lpszDescription = HeapCopy(description);
        texts->lpszTitle = HeapCopy(title);
    }
}

void CTKPToolTipController::FreeTexts(TOOLINFOW& info)
{
    // The callback marker, resource ids and strings of a module are not heap copies, and freeing
    // them would corrupt the heap.
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW && !info.hinst && !IS_INTRESOURCE(info.lpszText))
        std::free(info.lpszText);
    info.lpszText = nullptr;
}

void CTKPToolTipController::RelayHover(CWnd* owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!owner || !owner->GetSafeHwnd())
        return;
    MSG msg = {};
    msg.hwnd = owner->GetSafeHwnd();
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = ::GetMessageTime();
    ::GetCursorPos(&msg.pt);
    FilterToolTipMessage(owner, &msg);
}

void CTKPToolTipController::RelayToTip(const MSG& msg)
{
    POINT point = msg.pt;
    // The tip window names the window that counts as being under the pointer, so a message over a
    // hosted child control is relayed as its parent's, with lParam converted to the parent's
    // client coordinates.
    auto target = reinterpret_cast<HWND>(m_pToolTip->SendMessage(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&point)));
    MSG relay = msg;
    if (target) {
        relay.hwnd = target;
        if (IsClientMouse(msg.message)) {
            POINT client = msg.pt;
            ::ScreenToClient(target, &client);
            relay.lParam = MAKELPARAM(client.x, client.y);
        }
    }
    m_pToolTip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

void CTKPToolTipController::FilterToolTipMessage(CWnd* owner, MSG* msg)
{
    if (!owner || !owner->GetSafeHwnd() || !msg)
        return;
    const UINT message = msg->message;
    const bool tracked = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
                         message == WM_RBUTTONUP || message == WM_MBUTTONUP;
    if (!tracked) {
        if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || IsButtonPress(message))
            CancelToolTip();
        return;
    }
    if (AnyButtonDown())
        return;

    // The owner counts as active when the foreground window is the last active popup of its root
    // owner, so an open dialog of the same application may hold the foreground.
    HWND topOwner = ::GetAncestor(owner->GetSafeHwnd(), GA_ROOTOWNER);
    const bool active = topOwner && ::GetForegroundWindow() == ::GetLastActivePopup(topOwner);
    if (m_pToolTip && m_pToolTip->GetSafeHwnd() && m_pToolTip->IsWindowVisible() && !active) {
        CancelToolTip();
        return;
    }

    CWnd* topParent = owner->GetTopLevelParent();
    if (m_pToolTip) {
        HWND tipOwner = m_pToolTip->GetSafeHwnd() ? ::GetWindow(m_pToolTip->GetSafeHwnd(), GW_OWNER) : nullptr;
        if (!tipOwner && m_pToolTip->GetSafeHwnd())
            tipOwner = ::GetParent(m_pToolTip->GetSafeHwnd());
        // The tip is owned by one top-level window; a pointer that moves to an owner in another
        // one needs a new tip.
        if (!topParent || tipOwner != topParent->GetSafeHwnd())
            DestroyToolTip();
    }
    if (!m_pToolTip) {
        CWnd* tip = CreateToolTip(topParent);
        if (!tip || !tip->GetSafeHwnd()) {
            delete tip;
            return;
        }
        // Configure works on m_pToolTip, so the member has to be set first.
        m_pToolTip = tip;
        Configure();
    }

    CPoint point = msg->pt;
    owner->ScreenToClient(&point);
    TOOLINFOW info = {};
    TKPTOOLTIPTEXTS texts = {};
    // The record's size tells the hit test whether title texts are wanted; lParam leads it to the
    // local struct that receives them.
    info.cbSize = m_bTitleMode ? TTTOOLINFOW_V2_SIZE : TTTOOLINFOW_V1_SIZE;
    info.lParam = reinterpret_cast<LPARAM>(&texts);
    const INT_PTR hit = owner->OnToolHitTest(point, &info);

    // A hit of -1 is kept as the last tool too, so that moves over no item
    // after the first are neither registered nor relayed again.
    const bool sameTool = m_lastInfo.cbSize && info.hwnd == m_lastInfo.hwnd && info.uId == m_lastInfo.uId;
    if (sameTool && ::EqualRect(&info.rect, &m_lastInfo.rect)) {
        if (hit != -1)
            RelayToTip(*msg);
    } else {
        // The same item with a new rectangle is removed before it is added again, because window
        // and id alone identify a tool and two entries would clash.
        if (sameTool) {
            m_pToolTip->SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&m_lastInfo));
            m_lastInfo = TOOLINFOW();
        }
        if (hit == -1) {
            m_pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
        } else {
            TOOLINFOW add = info;
            // The top two bits are meant for the controller and are kept from the tooltip window:
            // 0x40000010 is registered as 0x10, while bit 0x40000000 still permits activation
            // below.
            add.uFlags &= ~0xC0000000u;
            m_pToolTip->SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&add));
            // 0x5004F is 5 * 65536 + 79, so a standard tip gets titles from version 5.80 (0x50050)
            // on.
            const bool oldControls = m_nKind == TKPTIP_STANDARD && m_dwComCtlVersion <= 0x5004F;
            if (m_nKind != TKPTIP_RICH && !oldControls) {
                if (m_bTitleMode && texts.lpszTitle && texts.lpszDescription) {
                    m_pToolTip->SendMessage(TTM_SETTITLEW, static_cast<WPARAM>(m_nTitleIcon),
                                            reinterpret_cast<LPARAM>(texts.lpszTitle));
                    // The update finds the tool by window and id, so it has to follow
                    // TTM_ADDTOOLW.
                    TOOLINFOW body = add;
                    body.lpszText = texts.lpszDescription;
                    m_pToolTip->SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&body));
                } else {
                    // The title belongs to the window and not to the tool, so one left by the
                    // previous item has to be cleared.
                    m_pToolTip->SendMessage(TTM_SETTITLEW, 0, 0);
                }
            }
            if ((info.uFlags & 0x40000000u) || active) {
                m_pToolTip->SendMessage(TTM_ACTIVATE, TRUE);
                ::SetWindowPos(m_pToolTip->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
            }
        }
        RelayToTip(*msg);
        if (!sameTool && m_lastInfo.cbSize)
            m_pToolTip->SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&m_lastInfo));
        m_lastInfo = info;
        m_lastInfo.lpszText = nullptr;
        // The texts are freed below and lParam points into this stack frame, so neither may
        // outlive the call in m_lastInfo.
        m_lastInfo.lParam = 0;
    }
    FreeTexts(info);
    std::free(texts.lpszDescription);
    std::free(texts.lpszTitle);
}

// ---------------------------------------------------------------- system control

LRESULT CTKPToolTipCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The control sends itself this message to learn which window is under the pointer, so the
    // answer here also steers its own tool lookup.
    if (message == TTM_WINDOWFROMPOINT && lParam)
        return reinterpret_cast<LRESULT>(CTKPToolTipWnd::AdjustedWindowFromPoint(*reinterpret_cast<POINT*>(lParam)));
    return CToolTipCtrl::WindowProc(message, wParam, lParam);
}
