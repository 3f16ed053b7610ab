/*
 * Base window that exposes itself to accessibility clients and takes look settings by message.
 * WM_GETOBJECT is answered with the object's IAccessible interface, found through the interface
 * map. Two registered messages carry a flag in wParam, which is stored in a member.
 */
#include "officeui/controls/DARAWnd.h"

#include "officeui/foundation/DARAGlobals.h"

// Windows returns the same number for the same string, so senders must register this exact text.
const UINT VUZU_ONSETCONTROLVMMODE = ::RegisterWindowMessageW(L"VUZU_ONSETCONTROLVMMODE");
const UINT VUZU_ONSETCONTROLAERO = ::RegisterWindowMessageW(L"VUZU_ONSETCONTROLAERO");

void CDARAAccessibilityData::Clear()
{
    *this = CDARAAccessibilityData();
}

IMPLEMENT_DYNCREATE(CDARAWnd, CWnd)
IMPLEMENT_OLECREATE(CDARAWnd, "DARAOleAcc.DARAPopupMenuAcc2", 0xD4082021, 0x53DE, 0x4F13, 0x83, 0x34, 0x7D, 0x5D, 0x70,
                    0xD5, 0x0E, 0xC1)

BEGIN_MESSAGE_MAP(CDARAWnd, CWnd)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
END_MESSAGE_MAP()

// __uuidof, not IID_IAccessible: MinGW's oleacc import library has that name as
// an import thunk, so taking it as data reads code bytes.
BEGIN_INTERFACE_MAP(CDARAWnd, CWnd)
    INTERFACE_PART(CDARAWnd, __uuidof(IAccessible), Accessible)
END_INTERFACE_MAP()

CDARAWnd::CDARAWnd()
{
    EnableAutomation();
}

CDARAWnd::~CDARAWnd() = default;

LRESULT CDARAWnd::OnGetObject(WPARAM wParam, LPARAM /*lParam*/)
{
    // Returning 0 tells the client that this window offers no object of its own.
    if (!DARAGlobals().m_bAccessibilitySupport || !IsAccessibilityCompatible())
        return 0;
    auto* accessible = reinterpret_cast<IAccessible*>(GetInterface(&__uuidof(IAccessible)));
    if (!accessible)
        return static_cast<LRESULT>(E_FAIL);
    m_pStdObject = accessible;
    // Wraps the interface in a result that the client can turn back into a pointer, even from
    // another process.
    return ::LresultFromObject(__uuidof(IAccessible), wParam, accessible);
}

LRESULT CDARAWnd::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bVisualManagerStyle = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CDARAWnd::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bOnGlass = static_cast<BOOL>(wParam);
    return 0;
}

// Destroying a live window leads to PostNcDestroy by itself; with no window that message never
// comes, so it is called directly.
void CDARAWnd::OnFinalRelease()
{
    if (GetSafeHwnd())
        DestroyWindow();
    else
        PostNcDestroy();
}

BOOL CDARAWnd::OnSetAccData(long)
{
    return TRUE;
}
