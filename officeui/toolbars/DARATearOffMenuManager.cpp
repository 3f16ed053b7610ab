/*
 * Hands out command ids from a fixed range to popups that can be torn off, and keeps a use count
 * for each id. SetupTearOffMenus walks a menu tree, takes a free id for each marked popup and
 * writes it into the item's text; ParseTearOffId later reads the id back and strips it. The counts
 * sit in a vector indexed by id minus the first id, so a valid range must be set before an id can
 * be given.
 */
#include "officeui/toolbars/DARATearOffMenuManager.h"

#include "officeui/toolbars/DARAMenuItemText.h"

namespace {

constexpr wchar_t kTag = 0x01;
CDARATearOffMenuManager* g_pTearOffManager = nullptr;

}  // namespace

CDARATearOffMenuManager* DARAGetTearOffMenuManager()
{
    return g_pTearOffManager;
}

void DARASetTearOffMenuManager(CDARATearOffMenuManager* pManager)
{
    g_pTearOffManager = pManager;
}

CDARATearOffMenuManager::CDARATearOffMenuManager(UINT uiFirst, UINT uiLast)
{
    SetRange(uiFirst, uiLast);
}

CDARATearOffMenuManager::~CDARATearOffMenuManager()
{
    // Another manager may be installed by now; only the installed one clears the pointer.
    if (g_pTearOffManager == this)
        g_pTearOffManager = nullptr;
}

void CDARATearOffMenuManager::SetRange(UINT uiFirst, UINT uiLast)
{
    m_used.clear();
    if (uiFirst == 0 || uiLast == 0 || uiLast < uiFirst) {
        m_uiFirst = m_uiLast = 0;
        return;
    }
    m_uiFirst = uiFirst;
    m_uiLast = uiLast;
    // Both ends count: 100 to 104 gives five slots.
    m_used.assign(static_cast<size_t>(uiLast - uiFirst) + 1, 0);
}

UINT CDARATearOffMenuManager::GetFreeTearOffId()
{
    for (size_t i = 0; i < m_used.size(); ++i) {
        if (m_used[i] == 0) {
            // Counted as used at once, so the next call gives a different id.
            m_used[i] = 1;
            return m_uiFirst + static_cast<UINT>(i);
        }
    }
    return 0;
}

void CDARATearOffMenuManager::SetInUse(UINT uiId, BOOL bInUse)
{
    if (!InRange(uiId))
        return;
    int& used = m_used[uiId - m_uiFirst];
    if (bInUse)
        ++used;
    else if (used > 0)
        --used;
}

int CDARATearOffMenuManager::GetUseCount(UINT uiId) const
{
    return InRange(uiId) ? m_used[uiId - m_uiFirst] : 0;
}

void CDARATearOffMenuManager::ReleaseIds(HMENU hMenu)
{
    if (!hMenu) {
        std::fill(m_used.begin(), m_used.end(), 0);
        return;
    }
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        CString text = DARAGetMenuItemText(hMenu, i);
        const UINT id = ParseTearOffId(text);
        if (InRange(id))
            m_used[id - m_uiFirst] = 0;
        if (HMENU sub = ::GetSubMenu(hMenu, i))
            ReleaseIds(sub);
    }
}

void CDARATearOffMenuManager::SetupTearOffMenus(HMENU hMenu)
{
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = ::GetSubMenu(hMenu, i);
        if (!sub)
            continue;
        const UINT state = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        CString text = DARAGetMenuItemText(hMenu, i);
        // A text that already starts with the tag keeps its id, so a second pass over the same
        // menu uses up no more ids.
        if ((state & MF_MENUBARBREAK) && (text.IsEmpty() || text[0] != kTag)) {
            const UINT id = GetFreeTearOffId();
            if (id == 0)
                return;
            BuildTearOffText(id, text);
            ::ModifyMenuW(hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING | MF_POPUP | (state & MF_MENUBARBREAK),
                          reinterpret_cast<UINT_PTR>(sub), text);
        }
        SetupTearOffMenus(sub);
    }
}

UINT CDARATearOffMenuManager::ParseTearOffId(CString& text)
{
    if (text.IsEmpty() || text[0] != kTag)
        return 0;
    // _wtoi stops at the second tag: 0x01 57 0x01 File gives 57, and File stays as the text.
    const UINT id = static_cast<UINT>(_wtoi(static_cast<LPCWSTR>(text) + 1));
    const int last = text.ReverseFind(kTag);
    text = text.Mid(last + 1);
    return id;
}

void CDARATearOffMenuManager::BuildTearOffText(UINT uiId, CString& text)
{
    CString tagged;
    tagged.Format(L"%c%d%c%s", kTag, static_cast<int>(uiId), kTag, static_cast<LPCWSTR>(text));
    text = tagged;
}
