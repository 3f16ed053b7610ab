/*
 * Keeps a list of external programs the user can start by command id, and starts them through the
 * shell. The manager owns its tools: it creates them with the lowest free id of its range and
 * deletes them on removal or in its own destructor. A command goes from InvokeTool through
 * FindTool to the tool's Invoke. Each tool's icon follows its command string, so the command is
 * changed through SetCommand; the default icon is shared between tools and must not be destroyed.
 */
#include "officeui/toolbars/DARAUserTools.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <shellapi.h>

IMPLEMENT_SERIAL(CDARAUserTool, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kDefaultToolIcon = 16931;
// Messages of a failed copy of a tool's icon.
constexpr UINT kCopyIconFailed = 16010;
constexpr UINT kCopyIconException = 16008;

void ShowLibraryMessage(UINT id)
{
    CDARAResourceScope scope;
    AfxMessageBox(id);
}
CDARAUserToolsManager* g_pUserToolsManager = nullptr;

}  // namespace

CDARAUserToolsManager* DARAGetUserToolsManager()
{
    return g_pUserToolsManager;
}

void DARASetUserToolsManager(CDARAUserToolsManager* pManager)
{
    g_pUserToolsManager = pManager;
}

CDARAUserTool::~CDARAUserTool()
{
    DeleteIcon();
}

// Loading reads the fields in the order storing wrote them, so a change on one side needs the same
// change on the other. The icon is not archived but loaded again from the command.
void CDARAUserTool::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strLabel << m_strCommand << m_strArguments << m_strInitialDirectory;
        ar << static_cast<DWORD>(m_uiCmdId);
        return;
    }
    CString command;
    DWORD id = 0;
    ar >> m_strLabel >> command >> m_strArguments >> m_strInitialDirectory;
    ar >> id;
    m_uiCmdId = id;
    // The command was read into a local so that SetCommand sees a difference and loads the icon;
    // filling m_strCommand directly would make the two equal and skip that.
    SetCommand(command);
}

BOOL CDARAUserTool::Invoke()
{
    if (m_strCommand.IsEmpty())
        return FALSE;
    CWnd* main = AfxGetMainWnd();
    const HINSTANCE result =
        ::ShellExecuteW(main ? main->GetSafeHwnd() : nullptr, nullptr, m_strCommand, m_strArguments,
                        m_strInitialDirectory, SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32; smaller values are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void CDARAUserTool::SetCommand(LPCTSTR lpszCmd)
{
    const CString command = lpszCmd ? lpszCmd : L"";
    if (command == m_strCommand)
        return;
    // LoadToolIcon reads m_strCommand, so the new text must be in place before it runs.
    m_strCommand = command;
    DeleteIcon();
    m_hIcon = LoadToolIcon();
}

HICON CDARAUserTool::LoadToolIcon()
{
    CString path = m_strCommand;
    // A bare name such as notepad.exe has no separator or colon and is looked up on the system's
    // search path; a full path goes to the shell as it stands.
    if (path.FindOneOf(L"\\/:") < 0) {
        wchar_t found[MAX_PATH] = {};
        if (!::SearchPathW(nullptr, path, nullptr, MAX_PATH, found, nullptr))
            return GetDefaultIcon();
        path = found;
    }
    SHFILEINFOW info{};
    if (!::SHGetFileInfoW(path, 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SHELLICONSIZE) ||
        !info.hIcon)
        return GetDefaultIcon();
    return info.hIcon;
}

HICON CDARAUserTool::GetDefaultIcon()
{
    // Loaded once; a load that failed is tried again on the next call.
    static HICON s_icon = nullptr;
    if (!s_icon) {
        const CSize size = DARAGlobals().m_sizeSmallIcon;
        CDARAResourceScope scope;
        s_icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kDefaultToolIcon),
                                                 IMAGE_ICON, size.cx, size.cy, LR_SHARED));
    }
    return s_icon;
}

void CDARAUserTool::DeleteIcon()
{
    if (m_hIcon && m_hIcon != GetDefaultIcon())
        ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
}

void CDARAUserTool::DrawIcon(CDC* pDC, const CRect& rect)
{
    if (!m_hIcon)
        return;
    CSize size = CDARAImageStrip::GetIconBitmapSize(m_hIcon);
    if (size.cx <= 0 || size.cy <= 0)
        size = CSize(16, 16);
    // Centres the icon without starting left of or above the rectangle: with left 10, width 16 and
    // an icon 32 wide, 10 + (16 - 32) / 2 gives 2, and the maximum puts it back to 10.
    const int x = (std::max)(static_cast<int>(rect.left), static_cast<int>(rect.left + (rect.Width() - size.cx) / 2));
    const int y = (std::max)(static_cast<int>(rect.top), static_cast<int>(rect.top + (rect.Height() - size.cy) / 2));
    ::DrawIconEx(pDC->GetSafeHdc(), x, y, m_hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL CDARAUserTool::CopyIconToClipboard()
{
    BOOL copied = FALSE;
    try {
        copied = PutIconOnClipboard();
    } catch (CException* e) {
        e->Delete();
        ShowLibraryMessage(kCopyIconException);
        return FALSE;
    }
    if (!copied)
        ShowLibraryMessage(kCopyIconFailed);
    return copied;
}

BOOL CDARAUserTool::PutIconOnClipboard()
{
    CDARAGlobals& g = DARAGlobals();
    const CSize size = g.m_sizeSmallIcon;
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = screen ? ::CreateCompatibleBitmap(screen, size.cx, size.cy) : nullptr;
    BOOL copied = FALSE;
    if (bitmap) {
        HDC memory = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        CDC dc;
        dc.Attach(memory);
        dc.FillSolidRect(0, 0, size.cx, size.cy, g.m_clrBarFace);
        DrawIcon(&dc, CRect(0, 0, size.cx, size.cy));
        // Detach keeps dc's destructor from deleting the memory DC, which is deleted by hand once
        // the bitmap is selected out of it.
        dc.Detach();
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        CWnd* main = AfxGetMainWnd();
        if (::OpenClipboard(main ? main->GetSafeHwnd() : nullptr)) {
            if (::EmptyClipboard() && ::SetClipboardData(CF_BITMAP, bitmap)) {
                copied = TRUE;
                bitmap = nullptr;  // the clipboard's now
            }
            ::CloseClipboard();
        }
        if (bitmap)
            ::DeleteObject(bitmap);
    }
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return copied;
}

CDARAUserToolsManager::CDARAUserToolsManager(UINT uiPlaceholderID, UINT uiFirstID, UINT uiLastID,
                                             CRuntimeClass* pToolClass)
    : m_uiPlaceholderID(uiPlaceholderID), m_uiFirstID(uiFirstID), m_uiLastID(uiLastID), m_pToolClass(pToolClass)
{
}

CDARAUserToolsManager::~CDARAUserToolsManager()
{
    while (!m_tools.IsEmpty())
        delete m_tools.RemoveHead();
    if (g_pUserToolsManager == this)
        g_pUserToolsManager = nullptr;
}

CDARAUserTool* CDARAUserToolsManager::CreateNewTool()
{
    // The reversed range is tested first because the unsigned subtraction would wrap. A range of
    // 100..109 holds 109 - 100 + 1 = 10 tools.
    if (m_uiLastID < m_uiFirstID ||
        static_cast<UINT>(m_tools.GetCount()) >= m_uiLastID - m_uiFirstID + 1)
        return nullptr;
    UINT id = m_uiFirstID;
    for (POSITION pos = m_tools.GetHeadPosition(); pos;) {
        // The list is not in id order, so each hit restarts the scan with the next id. With the
        // range 100..102 and the ids 101, 100 in the list, 100 is taken, then 101, and 102 is
        // given out.
        if (static_cast<CDARAUserTool*>(m_tools.GetNext(pos))->m_uiCmdId == id) {
            if (++id > m_uiLastID)
                return nullptr;
            pos = m_tools.GetHeadPosition();  // scan again from the head
        }
    }
    CObject* object = m_pToolClass ? m_pToolClass->CreateObject() : nullptr;
    auto* tool = DYNAMIC_DOWNCAST(CDARAUserTool, object);
    if (!tool) {
        delete object;
        return nullptr;
    }
    tool->m_uiCmdId = id;
    m_tools.AddTail(tool);
    return tool;
}

BOOL CDARAUserToolsManager::RemoveTool(CDARAUserTool* pTool)
{
    POSITION found = pTool ? m_tools.Find(pTool) : nullptr;
    if (!found)
        return FALSE;
    const UINT id = pTool->m_uiCmdId;
    m_tools.RemoveAt(found);
    delete pTool;
    CObList& bars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, bars.GetNext(pos));
        if (!bar)
            continue;
        BOOL removed = FALSE;
        // Removal moves the following buttons down, so the search resumes at the same index. A
        // refused removal ends the loop, which would otherwise keep finding that button.
        for (int index = bar->CommandToIndex(id); index >= 0; index = bar->CommandToIndex(id, index)) {
            if (!bar->RemoveButton(index))
                break;
            removed = TRUE;
        }
        if (removed)
            bar->AdjustLayout();
    }
    return TRUE;
}

BOOL CDARAUserToolsManager::MoveTool(CDARAUserTool* pTool, BOOL bUp)
{
    POSITION found = pTool ? m_tools.Find(pTool) : nullptr;
    if (!found || found == (bUp ? m_tools.GetHeadPosition() : m_tools.GetTailPosition()))
        return FALSE;
    // The neighbour's position is taken before RemoveAt, which invalidates found. Moving C up in
    // A, B, C finds B, removes C and inserts it before B, giving A, C, B.
    POSITION neighbour = found;
    if (bUp)
        m_tools.GetPrev(neighbour);
    else
        m_tools.GetNext(neighbour);
    m_tools.RemoveAt(found);
    if (bUp)
        m_tools.InsertBefore(neighbour, pTool);
    else
        m_tools.InsertAfter(neighbour, pTool);
    return TRUE;
}

CDARAUserTool* CDARAUserToolsManager::FindTool(UINT uiCmdId) const
{
    if (!IsUserToolCmd(uiCmdId))
        return nullptr;
    for (POSITION pos = m_tools.GetHeadPosition(); pos;) {
        auto* tool = static_cast<CDARAUserTool*>(m_tools.GetNext(pos));
        if (tool->m_uiCmdId == uiCmdId)
            return tool;
    }
    return nullptr;
}

BOOL CDARAUserToolsManager::InvokeTool(UINT uiCmdId)
{
    CDARAUserTool* tool = FindTool(uiCmdId);
    return tool ? tool->Invoke() : FALSE;
}
