/*
 * Keeps the views' double-click data in three hash maps: name to view id, view id to command and
 * view id to icon. AddView fills the names and icons, SetCommandForDblClk changes the commands,
 * and the getters read them back, with 0 or -1 standing for no entry. The constructor stores the
 * object in a file-level pointer that DARAGetMouseManager returns and the destructor clears.
 * Serialize handles the command map alone; names and icons come from AddView.
 */
#include "officeui/toolbars/DARAMouseManager.h"

IMPLEMENT_DYNCREATE(CDARAMouseManager, CObject)

namespace {

CDARAMouseManager* g_pMouseManager = nullptr;
constexpr UINT kBuckets = 17;

}  // namespace

CDARAMouseManager* DARAGetMouseManager()
{
    return g_pMouseManager;
}

CDARAMouseManager::CDARAMouseManager()
{
    // The bucket count has to be set while the maps are still empty.
    m_ViewsNames.InitHashTable(kBuckets);
    m_ViewsToCommands.InitHashTable(kBuckets);
    m_ViewsToIcons.InitHashTable(kBuckets);
    g_pMouseManager = this;
}

CDARAMouseManager::~CDARAMouseManager()
{
    // A manager constructed later may have taken over the pointer, which then stays.
    if (g_pMouseManager == this)
        g_pMouseManager = nullptr;
}

BOOL CDARAMouseManager::AddView(int iViewId, LPCTSTR lpszViewName, UINT uiIconId)
{
    if (!lpszViewName || !*lpszViewName)
        return FALSE;
    int existing = 0;
    // A name can be registered once, but the id is not checked: two names may share an id, and
    // with it one command and icon.
    if (m_ViewsNames.Lookup(lpszViewName, existing))
        return FALSE;
    m_ViewsNames.SetAt(lpszViewName, iViewId);
    if (uiIconId != 0)
        m_ViewsToIcons.SetAt(iViewId, uiIconId);
    return TRUE;
}

void CDARAMouseManager::SetCommandForDblClk(int iViewId, UINT uiCmd)
{
    if (uiCmd != 0)
        m_ViewsToCommands.SetAt(iViewId, uiCmd);
    else
        m_ViewsToCommands.RemoveKey(iViewId);
}

UINT CDARAMouseManager::GetViewDblClickCommand(int iViewId) const
{
    UINT command = 0;
    return m_ViewsToCommands.Lookup(iViewId, command) ? command : 0;
}

UINT CDARAMouseManager::GetViewIconId(int iViewId) const
{
    UINT icon = 0;
    return m_ViewsToIcons.Lookup(iViewId, icon) ? icon : 0;
}

int CDARAMouseManager::GetViewIdByName(LPCTSTR lpszName) const
{
    int id = -1;
    return lpszName && m_ViewsNames.Lookup(lpszName, id) ? id : -1;
}

void CDARAMouseManager::GetViewNames(CStringList& listOfNames) const
{
    listOfNames.RemoveAll();
    for (POSITION pos = m_ViewsNames.GetStartPosition(); pos;) {
        CString name;
        int id = 0;
        m_ViewsNames.GetNextAssoc(pos, name, id);
        listOfNames.AddTail(name);
    }
}

void CDARAMouseManager::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_ViewsToCommands.GetCount());
        for (POSITION pos = m_ViewsToCommands.GetStartPosition(); pos;) {
            int view = 0;
            UINT command = 0;
            m_ViewsToCommands.GetNextAssoc(pos, view, command);
            ar << static_cast<LONG>(view) << static_cast<LONG>(command);
        }
        return;
    }
    m_ViewsToCommands.RemoveAll();
    LONG count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < count; ++i) {
        LONG view = 0, command = 0;
        ar >> view >> command;
        // Going through the setter drops a loaded pair whose command is 0.
        SetCommandForDblClk(view, static_cast<UINT>(command));
    }
}
