/*
 * Creates, fills and destroys tooltip controls through static calls that work with or without an
 * installed manager; an installed one chooses the control class by type and remembers the owner
 * windows. A type is a single bit, turned into an index into the manager's per-type arrays.
 * MakeTip builds a control, SetTipText points a tool info at its text, and DropTip releases the
 * window, the object and the held text together. RebuildAll asks the remembered owners to go
 * through that cycle again.
 */
#include "officeui/docking/DARATooltipManager.h"

#include "officeui/controls/DARAToolTipCtrl.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/foundation/DARAGlobals.h"

#include <map>
#include <vector>

CDARATooltipManager* CDARATooltipManager::s_pInstalled = nullptr;

namespace {

// The text each tooltip control was last given, owned here so that the
// tool info can point at it without a copy per request.
std::map<HWND, CString>& HeldTexts()
{
    // Made on first use, so it is ready whatever the order in which other static objects are
    // initialised.
    static std::map<HWND, CString> texts;
    return texts;
}

}  // namespace

int CDARATooltipManager::HeldTextCount()
{
    return static_cast<int>(HeldTexts().size());
}

// Compares with each shifted bit in turn: 0x4 gives 2 and 0x1000 gives 12, while 0 or a
// combination such as 0x3 matches nothing.
int CDARATooltipManager::TypeIndex(UINT nType)
{
    for (int n = 0; n < kTypeCount; ++n)
        if (nType == (1u << n))
            return n;
    return -1;
}

BOOL CDARATooltipManager::MakeTip(CToolTipCtrl*& pToolTip, CWnd* pWndOwner, UINT nType)
{
    const int index = TypeIndex(nType);
    if (index < 0)
        return FALSE;
    // Comes after the type check, so a bad type leaves the caller's existing tooltip untouched.
    if (pToolTip)
        DropTip(pToolTip);
    if (s_pInstalled) {
        if (!s_pInstalled->CreateToolTipObject(pToolTip, static_cast<UINT>(index)))
            return FALSE;
    } else {
        pToolTip = new CToolTipCtrl;
    }
    // An object whose window cannot be made is deleted and the pointer nulled, so the caller never
    // keeps a tooltip without a window.
    if (!pToolTip->Create(pWndOwner, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
        delete pToolTip;
        pToolTip = nullptr;
        return FALSE;
    }
    pToolTip->Activate(TRUE);
    // -1 means no width limit. Setting one also lets the control break its text over several
    // lines.
    if (DARAGlobals().m_nMaxToolTipWidth != -1)
        pToolTip->SetMaxTipWidth(DARAGlobals().m_nMaxToolTipWidth);
    // An owner with several tooltips is listed once, so RebuildAll sends it a single message.
    if (s_pInstalled && pWndOwner && pWndOwner->GetSafeHwnd() &&
        !s_pInstalled->m_lstOwners.Find(pWndOwner->GetSafeHwnd()))
        s_pInstalled->m_lstOwners.AddTail(pWndOwner->GetSafeHwnd());
    return TRUE;
}

void CDARATooltipManager::RelayKeyAndMouse(CToolTipCtrl* pToolTip, MSG* pMsg)
{
    if (!pToolTip || !pToolTip->GetSafeHwnd() || !pMsg)
        return;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        pToolTip->RelayEvent(pMsg);
        break;
    default:
        break;
    }
}

void CDARATooltipManager::RelayCaptionKeyAndMouse(CToolTipCtrl* pToolTip, MSG* pMsg)
{
    if (!pToolTip || !pToolTip->GetSafeHwnd() || !pMsg)
        return;
    switch (pMsg->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        pToolTip->RelayEvent(pMsg);
        break;
    default:
        RelayKeyAndMouse(pToolTip, pMsg);
        break;
    }
}

void CDARATooltipManager::DropTip(CToolTipCtrl*& pToolTip)
{
    if (!pToolTip)
        return;
    // Text and owner are both looked up through the window handle, so they go before the window
    // does. For a popup such as a tooltip, GetParent returns its owner. A text left behind could
    // later be met under a reused handle.
    if (HWND hwnd = pToolTip->GetSafeHwnd()) {
        HeldTexts().erase(hwnd);
        if (s_pInstalled) {
            if (POSITION pos = s_pInstalled->m_lstOwners.Find(::GetParent(hwnd)))
                s_pInstalled->m_lstOwners.RemoveAt(pos);
        }
        pToolTip->DestroyWindow();
    }
    delete pToolTip;
    pToolTip = nullptr;
}

void CDARATooltipManager::SetTipText(TOOLINFOW* pTI, CToolTipCtrl* pToolTip, UINT nType, const CString& strText,
                                     LPCTSTR lpszDescription)
{
    const int index = TypeIndex(nType);
    if (index < 0 || !pTI || !pToolTip || !pToolTip->GetSafeHwnd())
        return;
    CString text = strText;
    // With a description, the text becomes the title and the description the body. Without one, an
    // empty title clears what an earlier tool may have set, and the text stays in the body.
    if (s_pInstalled && s_pInstalled->m_bTextAsTitle[index]) {
        const bool hasDescription = lpszDescription && *lpszDescription;
        ::SendMessageW(pToolTip->GetSafeHwnd(), TTM_SETTITLEW, 1,
                       reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(hasDescription ? strText : CString())));
        if (hasDescription)
            text = lpszDescription;
    }
    if (auto* library = DYNAMIC_DOWNCAST(CDARAToolTipCtrl, pToolTip))
        library->SetDescription(lpszDescription ? CString(lpszDescription) : CString());
    // Map entries stay in place when others are added, so the pointer handed out survives texts
    // set for other tooltips.
    CString& held = HeldTexts()[pToolTip->GetSafeHwnd()];
    held = text;
    pTI->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(held));
}

BOOL CDARATooltipManager::CreateToolTipObject(CToolTipCtrl*& pToolTip, UINT nTypeIndex)
{
    if (nTypeIndex >= static_cast<UINT>(kTypeCount))
        return FALSE;
    CRuntimeClass* rtc = m_pClasses[nTypeIndex];
    if (rtc) {
        CObject* object = rtc->CreateObject();
        // A class that is not a tooltip control gives null here; the object is then deleted and
        // the call ends in FALSE.
        pToolTip = DYNAMIC_DOWNCAST(CToolTipCtrl, object);
        if (!pToolTip)
            delete object;
    } else {
        pToolTip = new CToolTipCtrl;
    }
    if (auto* library = DYNAMIC_DOWNCAST(CDARAToolTipCtrl, pToolTip))
        library->SetParams(&m_params[nTypeIndex]);
    return pToolTip != nullptr;
}

// Takes effect for controls made from now on; existing ones change when their owners rebuild. A
// null class means a plain CToolTipCtrl.
void CDARATooltipManager::SetTooltipClass(UINT nTypeIndex, CRuntimeClass* pClass, BOOL bTextAsTitle)
{
    if (nTypeIndex >= static_cast<UINT>(kTypeCount))
        return;
    m_pClasses[nTypeIndex] = pClass;
    m_bTextAsTitle[nTypeIndex] = bTextAsTitle;
}

void CDARATooltipManager::RebuildAll()
{
    // Each owner drops its tooltip and makes a new one, which takes it off
    // the list and puts it back at the end: walk a copy.
    std::vector<HWND> owners;
    for (POSITION pos = m_lstOwners.GetHeadPosition(); pos;)
        owners.push_back(m_lstOwners.GetNext(pos));
    // Checked just before each send, because handling an earlier message may have destroyed a
    // later owner.
    for (HWND owner : owners)
        if (::IsWindow(owner))
            ::SendMessageW(owner, DARAMessages().m_uiUpdateToolTips, 0xFFFF, 0);
}
