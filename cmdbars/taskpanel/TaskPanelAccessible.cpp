// The IAccessible objects of the task panel and its items, and the answers
// of each.
#include "cmdbars/taskpanel/TaskPanelAccessible.h"

#include "cmdbars/common/Accessible.h"

#include "cmdbars/taskpanel/TaskPanel.h"

namespace {

// Returned where a call needs the provider but Disconnect has already cleared it. A client may
// keep its reference longer than the item or panel lives, so these methods test m_pProvider before
// using it.
const HRESULT kGone = CO_E_OBJNOTCONNECTED;

// Allocates a new BSTR that passes to the client through the out parameter, and the client frees
// it. An empty string gives a zero-length BSTR, not a null one.
BSTR MakeBstr(const CString& text)
{
    return ::SysAllocString(text);
}

}  // namespace

// --- The COM object -----------------------------------------------------------------

long CTKPAccessibleObject::GetChildId(const VARIANT& child)
{
    return CTKPAccessible::GetChildId(child);
}

// IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three ids.
// The reference added here belongs to the caller. Any other id gets a null pointer, as COM
// requires on failure.
STDMETHODIMP CTKPAccessibleObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CTKPAccessibleObject::Release()
{
    // The new count is kept in a local because m_nRef no longer exists once the object has deleted
    // itself.
    const LONG count = InterlockedDecrement(&m_nRef);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP CTKPAccessibleObject::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP CTKPAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

// As in the getters below, the out parameter is cleared before the provider is consulted, so a
// client that ignores a failure code finds null and not a stray pointer.
STDMETHODIMP CTKPAccessibleObject::get_accParent(IDispatch** parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    return m_pProvider ? m_pProvider->AccessibleParent(parent) : kGone;
}

STDMETHODIMP CTKPAccessibleObject::get_accChildCount(long* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return m_pProvider ? m_pProvider->AccessibleChildCount(count) : kGone;
}

STDMETHODIMP CTKPAccessibleObject::get_accChild(VARIANT child, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return m_pProvider ? m_pProvider->AccessibleChild(GetChildId(child), object) : kGone;
}

STDMETHODIMP CTKPAccessibleObject::get_accName(VARIANT child, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    return m_pProvider ? m_pProvider->AccessibleName(GetChildId(child), name) : kGone;
}

STDMETHODIMP CTKPAccessibleObject::get_accDescription(VARIANT child, BSTR* description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    return m_pProvider ? m_pProvider->AccessibleDescription(GetChildId(child), description) : kGone;
}

STDMETHODIMP CTKPAccessibleObject::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role)
        return E_POINTER;
    ::VariantInit(role);
    if (!m_pProvider)
        return kGone;
    long value = 0;
    HRESULT hr = m_pProvider->AccessibleRole(GetChildId(child), &value);
    // The variant stays VT_EMPTY unless the provider succeeds, so a failed call never hands out
    // the 0 in value as if it were a role.
    if (SUCCEEDED(hr)) {
        role->vt = VT_I4;
        role->lVal = value;
    }
    return hr;
}

STDMETHODIMP CTKPAccessibleObject::get_accState(VARIANT child, VARIANT* state)
{
    if (!state)
        return E_POINTER;
    ::VariantInit(state);
    if (!m_pProvider)
        return kGone;
    long value = 0;
    HRESULT hr = m_pProvider->AccessibleState(GetChildId(child), &value);
    if (SUCCEEDED(hr)) {
        state->vt = VT_I4;
        state->lVal = value;
    }
    return hr;
}

STDMETHODIMP CTKPAccessibleObject::get_accFocus(VARIANT* child)
{
    if (child)
        ::VariantInit(child);
    // The answer comes without asking the provider, so it is the same after Disconnect. An item's
    // focus is reported through STATE_SYSTEM_FOCUSED in its own state instead.
    return S_FALSE;
}

STDMETHODIMP CTKPAccessibleObject::get_accSelection(VARIANT* children)
{
    if (children)
        ::VariantInit(children);
    return S_FALSE;
}

STDMETHODIMP CTKPAccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!action)
        return E_POINTER;
    *action = nullptr;
    return m_pProvider ? m_pProvider->AccessibleDefaultAction(GetChildId(child), action) : kGone;
}

STDMETHODIMP CTKPAccessibleObject::accSelect(long flags, VARIANT child)
{
    return m_pProvider ? m_pProvider->AccessibleSelect(flags, GetChildId(child)) : kGone;
}

STDMETHODIMP CTKPAccessibleObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    // All four pointers are checked before any is written. The zeros stored next matter: the
    // providers return S_OK without touching them when the panel has no window, and the client
    // then gets an empty rectangle.
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    return m_pProvider ? m_pProvider->AccessibleLocation(left, top, width, height, GetChildId(child)) : kGone;
}

STDMETHODIMP CTKPAccessibleObject::accHitTest(long x, long y, VARIANT* child)
{
    if (!child)
        return E_INVALIDARG;
    ::VariantInit(child);
    return m_pProvider ? m_pProvider->AccessibleHitTest(x, y, child) : kGone;
}

STDMETHODIMP CTKPAccessibleObject::accDoDefaultAction(VARIANT child)
{
    return m_pProvider ? m_pProvider->AccessibleDoDefaultAction(GetChildId(child)) : kGone;
}

// --- Items ----------------------------------------------------------------------------------

IAccessible* CTKPTaskPanelItem::GetAccessible()
{
    // Created on first request. The object starts with a count of 1, and that reference belongs to
    // the item until ReleaseAccessible. The returned pointer is borrowed, so code that passes it
    // to a client must call AddRef first.
    if (!m_pAccessible)
        m_pAccessible = new CTKPAccessibleObject(this);
    return m_pAccessible;
}

LPUNKNOWN CTKPTaskPanelItem::GetInterfaceHook(const void* iid)
{
    if (IsEqualIID(*static_cast<const IID*>(iid), IID_IAccessible))
        return GetAccessible();
    return CCmdTarget::GetInterfaceHook(iid);
}

void CTKPTaskPanelItem::ReleaseAccessible()
{
    if (!m_pAccessible)
        return;
    // Disconnect has to come before Release. If a client still holds the object it survives the
    // Release and must no longer point at this item; if nobody does, Release deletes it and it
    // can't be touched afterwards. This must run before the item is destroyed. Clearing the
    // pointer makes a second call do nothing.
    m_pAccessible->Disconnect();
    m_pAccessible->Release();
    m_pAccessible = nullptr;
}

HRESULT CTKPTaskPanelItem::AccessibleParent(IDispatch** parent)
{
    // The parent is the panel even for an item inside a group: the accessible tree is flat, with
    // groups and their items as siblings under the panel.
    if (!m_pPanel)
        return E_FAIL;
    *parent = m_pPanel->GetAccessible();
    (*parent)->AddRef();
    return S_OK;
}

HRESULT CTKPTaskPanelItem::AccessibleName(long childId, BSTR* name)
{
    // An item has no numbered children, so CHILDID_SELF (0) is the one id accepted. The same check
    // guards the other item methods that take a child id.
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *name = MakeBstr(m_strCaption);
    return S_OK;
}

HRESULT CTKPTaskPanelItem::AccessibleDescription(long childId, BSTR* description)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *description = MakeBstr(m_strTooltip);
    return S_OK;
}

HRESULT CTKPTaskPanelItem::AccessibleRole(long childId, long* role)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *role = ROLE_SYSTEM_LISTITEM;
    return S_OK;
}

// Builds the bits shared by all items; the group and group item versions of AccessibleState add
// their own. A hidden, disabled item without focus gives 0x100000 | 0x8000 | 0x1 = 0x108001.
long CTKPTaskPanelItem::GetAccessibleState() const
{
    long state = STATE_SYSTEM_FOCUSABLE;
    if (IsFocused())
        state |= STATE_SYSTEM_FOCUSED;
    if (!IsVisible())
        state |= STATE_SYSTEM_INVISIBLE;
    if (!m_bEnabled)
        state |= STATE_SYSTEM_UNAVAILABLE;
    return state;
}

HRESULT CTKPTaskPanelItem::AccessibleState(long childId, long* state)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *state = GetAccessibleState();
    return S_OK;
}

HRESULT CTKPTaskPanelItem::AccessibleSelect(long flags, long childId)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    // Other flags still end in S_OK, which lets CTKPTaskPanelGroupItem::AccessibleSelect go on to
    // handle selection after calling this.
    if (flags == SELFLAG_TAKEFOCUS && m_pPanel)
        m_pPanel->SetFocusedItem(this, FALSE);
    return S_OK;
}

HRESULT CTKPTaskPanelItem::AccessibleLocation(long* left, long* top, long* width, long* height, long childId)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    if (!m_pPanel || !::IsWindow(m_pPanel->GetSafeHwnd()))
        return S_OK;
    // The item rectangle is in the panel's client coordinates, while clients expect screen
    // coordinates. With the client area at screen (100, 200), an item at (10, 20)-(110, 45) is
    // reported as left 110, top 220, width 100, height 25.
    CRect rect = GetItemRect();
    m_pPanel->ClientToScreen(rect);
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CTKPTaskPanelItem::AccessibleHitTest(long x, long y, VARIANT* child)
{
    if (!m_pPanel || !::IsWindow(m_pPanel->GetSafeHwnd()))
        return S_FALSE;
    CRect window;
    m_pPanel->GetWindowRect(window);
    if (!window.PtInRect(CPoint(x, y)))
        return S_FALSE;
    // Filled in before the item itself is tested. A point inside the panel's window but off the
    // item therefore returns S_FALSE with child 0, while a point outside the window has already
    // returned with the variant still VT_EMPTY.
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    CPoint point(x, y);
    m_pPanel->ScreenToClient(&point);
    return GetItemRect().PtInRect(point) ? S_OK : S_FALSE;
}

HRESULT CTKPTaskPanelGroup::AccessibleState(long childId, long* state)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *state = GetAccessibleState() | (IsExpanded() ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED);
    return S_OK;
}

HRESULT CTKPTaskPanelGroup::AccessibleDefaultAction(long childId, BSTR* action)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *action = ::SysAllocString(L"Expand");
    return S_OK;
}

HRESULT CTKPTaskPanelGroup::AccessibleDoDefaultAction(long childId)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    // Works as a toggle, so the next AccessibleState call swaps the expanded and collapsed bits.
    SetExpanded(!IsExpanded());
    return S_OK;
}

HRESULT CTKPTaskPanelGroupItem::AccessibleState(long childId, long* state)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *state = GetAccessibleState() | STATE_SYSTEM_SELECTABLE;
    CTKPTaskPanelGroup* group = GetGroup();
    // An item can count as visible by its own flag and still not be on screen, because its group
    // is collapsed or IsItemInView says no. A selected, enabled, unfocused item in a collapsed
    // group gives 0x100000 | 0x200000 | 0x8000 | 0x2 = 0x308002.
    if (group && (!group->IsExpanded() || !group->IsItemInView(this, TRUE)))
        *state |= STATE_SYSTEM_INVISIBLE;
    if (IsSelected())
        *state |= STATE_SYSTEM_SELECTED;
    return S_OK;
}

HRESULT CTKPTaskPanelGroupItem::AccessibleSelect(long flags, long childId)
{
    // The base runs first because it rejects a wrong child id and handles focus; the selection
    // changes only if it succeeded.
    HRESULT hr = CTKPTaskPanelItem::AccessibleSelect(flags, childId);
    if (SUCCEEDED(hr) && flags == SELFLAG_TAKESELECTION)
        SetSelected(TRUE);
    return hr;
}

HRESULT CTKPTaskPanelGroupItem::AccessibleDefaultAction(long childId, BSTR* action)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *action = ::SysAllocString(L"Click");
    return S_OK;
}

HRESULT CTKPTaskPanelGroupItem::AccessibleDoDefaultAction(long childId)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    if (!m_pPanel)
        return E_FAIL;
    // Focus is requested before the click is delivered. An item that does not accept focus is
    // still clicked.
    if (IsAcceptFocus())
        m_pPanel->SetFocusedItem(this, FALSE);
    m_pPanel->OnClick(this);
    return S_OK;
}

// --- The panel ------------------------------------------------------------------------------------

IAccessible* CTKPTaskPanel::GetAccessible()
{
    // Same ownership as for items: m_pAccessible holds the first reference and callers get a
    // borrowed pointer.
    if (!m_pAccessible)
        m_pAccessible = new CTKPAccessibleObject(this);
    return m_pAccessible;
}

LPUNKNOWN CTKPTaskPanel::GetInterfaceHook(const void* iid)
{
    if (IsEqualIID(*static_cast<const IID*>(iid), IID_IAccessible))
        return GetAccessible();
    return CWnd::GetInterfaceHook(iid);
}

// Child ids count from 1, each group followed by its items. With group A holding two items and
// group B one, A is 1, its items 2 and 3, B is 4 and its item 5. Collapsed groups are counted in
// full. Ids are positions, so adding or removing an item shifts those after it.
// GetAccessibleChildId and AccessibleChildCount must keep the same scheme.
CTKPTaskPanelItem* CTKPTaskPanel::GetAccessibleChild(long childId) const
{
    long id = 0;
    for (int i = 0; i < GetGroupCount(); i++) {
        CTKPTaskPanelGroup* group = GetGroup(i);
        if (++id == childId)
            return group;
        for (int j = 0; j < group->GetItemCount(); j++)
            if (++id == childId)
                return group->GetAt(j);
    }
    return nullptr;
}

// The inverse of GetAccessibleChild, walking in the same order. An item that isn't in the panel
// yields CHILDID_SELF, the id of the panel itself.
long CTKPTaskPanel::GetAccessibleChildId(const CTKPTaskPanelItem* item) const
{
    long id = 0;
    for (int i = 0; i < GetGroupCount(); i++) {
        CTKPTaskPanelGroup* group = GetGroup(i);
        ++id;
        if (group == item)
            return id;
        for (int j = 0; j < group->GetItemCount(); j++) {
            ++id;
            if (group->GetAt(j) == item)
                return id;
        }
    }
    return CHILDID_SELF;
}

HRESULT CTKPTaskPanel::AccessibleChildCount(long* count)
{
    *count = 0;
    // One for the group plus its items, so valid ids run from 1 to this count: (1 + 2) + (1 + 1) =
    // 5 for groups of two and one items.
    for (int i = 0; i < GetGroupCount(); i++)
        *count += 1 + GetGroup(i)->GetItemCount();
    return S_OK;
}

HRESULT CTKPTaskPanel::AccessibleParent(IDispatch** parent)
{
    if (!::IsWindow(m_hWnd))
        return E_FAIL;
    // The panel's object stands for the client area, so its parent is the window object of the
    // same handle. OnGetObject leaves that id to default handling, which keeps this request from
    // leading back to the panel's own object.
    return CTKPAccessible::AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                                      reinterpret_cast<void**>(parent));
}

HRESULT CTKPTaskPanel::AccessibleChild(long childId, IDispatch** child)
{
    // Id 0 means the panel itself and is not a child, so it is refused along with ids past the
    // end. The reference added below is the client's; without it the client's Release would use up
    // the one the item holds.
    CTKPTaskPanelItem* item = childId > 0 ? GetAccessibleChild(childId) : nullptr;
    if (!item)
        return E_INVALIDARG;
    *child = item->GetAccessible();
    (*child)->AddRef();
    return S_OK;
}

HRESULT CTKPTaskPanel::AccessibleName(long childId, BSTR* name)
{
    // The panel names only itself. For an item's name, a client fetches the item's object through
    // AccessibleChild and asks that.
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *name = MakeBstr(::IsWindow(m_hWnd) ? GetWindowText() : CString());
    return S_OK;
}

HRESULT CTKPTaskPanel::AccessibleRole(long childId, long* role)
{
    if (childId != CHILDID_SELF)
        return E_INVALIDARG;
    *role = ROLE_SYSTEM_OUTLINE;
    return S_OK;
}

HRESULT CTKPTaskPanel::AccessibleState(long childId, long* state)
{
    *state = childId == CHILDID_SELF ? STATE_SYSTEM_FOCUSABLE : 0;
    return S_OK;
}

HRESULT CTKPTaskPanel::AccessibleSelect(long, long)
{
    return E_NOTIMPL;
}

HRESULT CTKPTaskPanel::AccessibleLocation(long* left, long* top, long* width, long* height, long childId)
{
    if (!::IsWindow(m_hWnd))
        return S_OK;
    CRect window;
    GetWindowRect(window);
    CTKPTaskPanelItem* item = childId > 0 ? GetAccessibleChild(childId) : nullptr;
    if (item) {
        CRect rect = item->GetItemRect();
        *left = window.left + rect.left;
        *top = window.top + rect.top;
        *width = rect.Width();
        *height = rect.Height();
    } else {
        *left = window.left;
        *top = window.top;
        *width = window.Width();
        *height = window.Height();
    }
    return S_OK;
}

HRESULT CTKPTaskPanel::AccessibleHitTest(long x, long y, VARIANT* child)
{
    if (!::IsWindow(m_hWnd))
        return S_FALSE;
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(CPoint(x, y)))
        return S_FALSE;
    CPoint point(x, y);
    // HitTestItem gets client coordinates, whereas the window test above needed the screen point.
    ScreenToClient(&point);
    CTKPTaskPanelItem* item = HitTestItem(point, FALSE);
    if (item) {
        // An item is returned as its own object, not as a child id, so the client can query it
        // directly. Clearing the variant releases the pointer, hence the AddRef. A point on no
        // item names the panel itself.
        child->vt = VT_DISPATCH;
        child->pdispVal = item->GetAccessible();
        child->pdispVal->AddRef();
    } else {
        child->vt = VT_I4;
        child->lVal = CHILDID_SELF;
    }
    return S_OK;
}

LRESULT CTKPTaskPanel::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // Object ids are 32-bit signed values, and OBJID_CLIENT is -4. Narrowing lParam makes the
    // comparison work in 64-bit builds whether the value arrived as 0x00000000FFFFFFFC or
    // sign-extended.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return Default();
    return CTKPAccessible::LresultFromObject(IID_IAccessible, wParam, GetAccessible());
}
