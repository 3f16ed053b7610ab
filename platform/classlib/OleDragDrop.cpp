/*
 * Connects OLE drag and drop to overridable methods: the nested XDropSource and XDropTarget parts
 * receive OLE's calls and forward them to the object that contains them. On the source side
 * OnBeginDrag decides whether a press becomes a drag, and m_bDragStarted carries that answer into
 * QueryContinueDrag. On the target side DragEnter attaches the data object, DragOver keeps
 * m_lastEffect current, and Drop or DragLeave detaches the data. A process-wide map from window to
 * target, guarded by a mutex, lets GwRevokeDropTargetOf find the target from the window handle.
 */
#include "classlib/OleDragDrop.h"

#include "classlib/OleVariant.h"

#include <map>
#include <mutex>

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDropSource, CCmdTarget)
    INTERFACE_PART(COleDropSource, IID_IDropSource, DropSource)
END_INTERFACE_MAP()

BEGIN_INTERFACE_MAP(COleDropTarget, CCmdTarget)
    INTERFACE_PART(COleDropTarget, IID_IDropTarget, DropTarget)
END_INTERFACE_MAP()

namespace {

// What an exception escaping into OLE becomes.
template <class Call>
HRESULT Guarded(Call call)
{
    try {
        return call();
    } catch (CException* e) {
        HRESULT hr = COleException::Process(e);
        e->Delete();
        return hr;
    }
}

}  // namespace

// --- COleDropSource ------------------------------------------------------------------

COleDropSource::COleDropSource() : m_nDragDelay(::GetDoubleClickTime())
{
}

// Runs its own small message loop, which takes mouse and key messages off the queue without
// dispatching them, so no window sees them while the decision is open. A left or right button
// going up or down, Escape, or loss of the capture ends it with FALSE.
BOOL COleDropSource::OnBeginDrag(CWnd* wnd)
{
    HWND capture = wnd ? wnd->m_hWnd : nullptr;
    if (!capture)
        return FALSE;
    m_bDragStarted = FALSE;
    ::SetCapture(capture);
    DWORD start = ::GetTickCount();
    while (!m_bDragStarted) {
        if (::GetCapture() != capture)
            break;  // taken away: no drag
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
            ::PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_LBUTTONDOWN ||
                msg.message == WM_RBUTTONDOWN)
                break;
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                break;
            // msg.pt is in screen coordinates, so m_rectStartDrag has to be too. An empty
            // rectangle contains no point, so with one the first message that gets here starts the
            // drag.
            m_bDragStarted = !m_rectStartDrag.PtInRect(msg.pt);
        } else {
            // Wait no longer than the delay: a press resting in place, with
            // no input coming, must still become a drag when it runs out.
            const DWORD waited = ::GetTickCount() - start;
            // One millisecond more than the remainder, because the test below needs the delay to
            // be exceeded: with a delay of 500 and 200 waited, the wait is at most 301. Unsigned
            // subtraction keeps the elapsed time right when the tick count wraps.
            if (waited <= m_nDragDelay)
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, m_nDragDelay - waited + 1, QS_INPUT);
        }
        // Resting long enough inside the rectangle starts the drag too.
        if (::GetTickCount() - start > m_nDragDelay)
            m_bDragStarted = TRUE;
    }
    ::ReleaseCapture();
    return m_bDragStarted;
}

// Cancelling is tested first, so Escape pressed as the left button goes up still cancels. S_OK
// keeps the drag going.
SCODE COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (escapePressed || (keyState & MK_RBUTTON)) {
        m_bDragStarted = FALSE;
        return DRAGDROP_S_CANCEL;
    }
    if (!(keyState & MK_LBUTTON))
        return m_bDragStarted ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

GW_DELEGATE_IUNKNOWN(COleDropSource, DropSource)

STDMETHODIMP COleDropSource::XDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    METHOD_PROLOGUE(COleDropSource, DropSource)
    return Guarded([&] { return pThis->QueryContinueDrag(escapePressed, keyState); });
}

STDMETHODIMP COleDropSource::XDropSource::GiveFeedback(DWORD effect)
{
    METHOD_PROLOGUE(COleDropSource, DropSource)
    return Guarded([&] { return pThis->GiveFeedback(effect); });
}

// --- COleDropTarget -------------------------------------------------------------------

namespace {

// The target registered for each window, so that a window's registration
// goes with the window.
std::map<HWND, COleDropTarget*>& RegisteredTargets()
{
    static std::map<HWND, COleDropTarget*> targets;
    return targets;
}

std::mutex& RegisteredTargetsLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

// Called as a window is destroyed: its drop target no longer takes drops.
void GwRevokeDropTargetOf(HWND window)
{
    COleDropTarget* target = nullptr;
    {
        // The lock covers the lookup alone: Revoke takes the same mutex, which is not recursive,
        // so calling it inside this block would deadlock.
        std::lock_guard<std::mutex> lock(RegisteredTargetsLock());
        auto found = RegisteredTargets().find(window);
        if (found != RegisteredTargets().end())
            target = found->second;
    }
    if (target)
        target->Revoke();
}

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget()
{
    // In a destructor the virtual call reaches this class's Revoke, not an override, so a derived
    // class must run its own clean-up in its own destructor.
    Revoke();
}

// A target serves one window at a time: while m_hWnd is set, a further call fails until Revoke.
// OLE must already be initialised on the thread, or RegisterDragDrop fails.
BOOL COleDropTarget::Register(CWnd* wnd)
{
    if (!wnd || !wnd->m_hWnd || m_hWnd)
        return FALSE;
    if (FAILED(::RegisterDragDrop(wnd->m_hWnd, &m_xDropTarget)))
        return FALSE;
    m_hWnd = wnd->m_hWnd;
    std::lock_guard<std::mutex> lock(RegisteredTargetsLock());
    RegisteredTargets()[m_hWnd] = this;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_hWnd)
        return;
    {
        std::lock_guard<std::mutex> lock(RegisteredTargetsLock());
        auto found = RegisteredTargets().find(m_hWnd);
        // The entry goes only if it still names this target; another target's entry for the same
        // window stays.
        if (found != RegisteredTargets().end() && found->second == this)
            RegisteredTargets().erase(found);
    }
    ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*)
{
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // All bits set means no decision, as distinct from DROPEFFECT_NONE, which would be a final
    // answer.
    return static_cast<DROPEFFECT>(-1);
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

CPoint COleDropTarget::ClientPoint(POINTL screen) const
{
    POINT point = { screen.x, screen.y };
    ::ScreenToClient(m_hWnd, &point);
    return CPoint(point);
}

GW_DELEGATE_IUNKNOWN(COleDropTarget, DropTarget)

STDMETHODIMP COleDropTarget::XDropTarget::DragEnter(LPDATAOBJECT dataObject, DWORD keyState, POINTL point,
                                                    LPDWORD effect)
{
    METHOD_PROLOGUE(COleDropTarget, DropTarget)
    if (!effect)
        return E_INVALIDARG;
    return Guarded([&] {
        CWnd* wnd = CWnd::FromHandle(pThis->m_hWnd);
        pThis->m_dataObject.Attach(dataObject, FALSE);
        CPoint client = pThis->ClientPoint(point);
        DROPEFFECT allowed = *effect;
        // Scrolling has the first say: if OnDragScroll sets the scroll bit, OnDragEnter is not
        // called for this event and the scroll result is the answer.
        DROPEFFECT result = pThis->OnDragScroll(wnd, keyState, client);
        if (!(result & DROPEFFECT_SCROLL))
            result = pThis->OnDragEnter(wnd, &pThis->m_dataObject, keyState, client);
        // Limits the answer to what the source allows, with the scroll bit let through. If the
        // source allows copy (1) and the handler answers move (2) with scroll, the scroll bit
        // alone remains. Drop later uses m_lastEffect as its default.
        pThis->m_lastEffect = *effect = result & (allowed | DROPEFFECT_SCROLL);
        return S_OK;
    });
}

STDMETHODIMP COleDropTarget::XDropTarget::DragOver(DWORD keyState, POINTL point, LPDWORD effect)
{
    METHOD_PROLOGUE(COleDropTarget, DropTarget)
    if (!effect)
        return E_INVALIDARG;
    return Guarded([&] {
        CWnd* wnd = CWnd::FromHandle(pThis->m_hWnd);
        CPoint client = pThis->ClientPoint(point);
        DROPEFFECT allowed = *effect;
        DROPEFFECT result = pThis->OnDragScroll(wnd, keyState, client);
        if (!(result & DROPEFFECT_SCROLL))
            result = pThis->OnDragOver(wnd, &pThis->m_dataObject, keyState, client);
        pThis->m_lastEffect = *effect = result & (allowed | DROPEFFECT_SCROLL);
        return S_OK;
    });
}

STDMETHODIMP COleDropTarget::XDropTarget::DragLeave()
{
    METHOD_PROLOGUE(COleDropTarget, DropTarget)
    return Guarded([&] {
        // The handler runs before Detach, so it can still reach the data through GetDataObject.
        pThis->OnDragLeave(CWnd::FromHandle(pThis->m_hWnd));
        pThis->m_dataObject.Detach();
        return S_OK;
    });
}

STDMETHODIMP COleDropTarget::XDropTarget::Drop(LPDATAOBJECT dataObject, DWORD, POINTL point, LPDWORD effect)
{
    METHOD_PROLOGUE(COleDropTarget, DropTarget)
    if (!effect)
        return E_INVALIDARG;
    return Guarded([&] {
        CWnd* wnd = CWnd::FromHandle(pThis->m_hWnd);
        pThis->m_dataObject.Attach(dataObject, FALSE);
        CPoint client = pThis->ClientPoint(point);
        DROPEFFECT allowed = *effect;
        // The default is what the last drag-over said; OnDropEx may choose
        // among the allowed ones, else OnDrop decides.
        DROPEFFECT result = pThis->OnDropEx(wnd, &pThis->m_dataObject, pThis->m_lastEffect, allowed, client);
        if (result == static_cast<DROPEFFECT>(-1)) {
            // Masked because m_lastEffect may still hold the scroll bit, which is not an effect to
            // drop with.
            result = pThis->m_lastEffect & allowed;
            if (!pThis->OnDrop(wnd, &pThis->m_dataObject, result, client))
                result = DROPEFFECT_NONE;
        }
        *effect = result & allowed;
        pThis->m_dataObject.Detach();
        return S_OK;
    });
}
