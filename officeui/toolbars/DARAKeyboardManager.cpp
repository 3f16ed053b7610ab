/*
 * Installs, replaces and looks up accelerator tables for document templates and frames. Changes
 * run through InstallForTemplate or the frame's own handle: the new table is put in place first,
 * then the old one is dropped from the caches and destroyed. Look-ups go through FindEntry, which
 * copies a frame's table into one of two static caches and searches the copy. The caches are keyed
 * by handle alone, so a table must leave them before its handle is destroyed.
 */
#include "officeui/toolbars/DARAKeyboardManager.h"

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARAKeyHelper.h"
#include "officeui/toolbars/DARATemplateFrames.h"

#include <cwctype>

namespace {

CDARAKeyboardManager* g_pKeyboardManager = nullptr;

BOOL IsAltHeld()
{
    // The high bit is set while the key is down, which makes the SHORT negative.
    return ::GetAsyncKeyState(VK_MENU) < 0;
}

// The frame the default-frame argument or the thread's main window names.
CFrameWnd* TargetFrame(CFrameWnd* pDefaultFrame)
{
    if (pDefaultFrame)
        return pDefaultFrame;
    CWinThread* thread = AfxGetThread();
    return thread ? DYNAMIC_DOWNCAST(CFrameWnd, thread->m_pMainWnd) : nullptr;
}

void ForgetCachedTable(HACCEL hAccel);

// Destroys a table that is being replaced; no cache keeps its entries.
void DestroyReplaced(HACCEL hOld, HACCEL hNew)
{
    // Loading a resource table can return the handle that is already installed; destroying it
    // would then take away the table just put in place.
    if (!hOld || hOld == hNew)
        return;
    ForgetCachedTable(hOld);
    ::DestroyAcceleratorTable(hOld);
}

void InstallForTemplate(CDocTemplate* pTemplate, HACCEL hAccelNew)
{
    // The old handle is kept because it tells which frames follow the template. If the template
    // had none, frames without a table match as well and receive the new one. Only when no such
    // frame uses the old table is it destroyed.
    const HACCEL old = pTemplate->m_hAccelTable;
    pTemplate->m_hAccelTable = hAccelNew;
    // Frames that share the template's table follow it; a frame with a
    // table of its own keeps it.
    DARAForEachViewFrame(pTemplate, [&](CFrameWnd* frame) {
        if (frame->m_hAccelTable == old)
            frame->m_hAccelTable = hAccelNew;
    });
    DestroyReplaced(old, hAccelNew);
}

UINT FrameResourceId(CFrameWnd* pFrame)
{
    if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, pFrame))
        return mdi->GetFrameImpl().m_nIDDefaultResource;
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, pFrame))
        return frame->GetFrameImpl().m_nIDDefaultResource;
    if (auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, pFrame))
        return inPlace->GetFrameImpl().m_nIDDefaultResource;
    // Other kinds of frame give 0, which RestoreDefaultAccelerators treats as no resource to load.
    return 0;
}

}  // namespace

int CDARAKeyboardManager::s_nCacheRefreshes = 0;
BOOL CDARAKeyboardManager::s_bMenusEnteredByKeyboard = FALSE;

void CDARAKeyboardManager::SetMenusEnteredByKeyboard(BOOL bSet)
{
    s_bMenusEnteredByKeyboard = bSet;
}

BOOL CDARAKeyboardManager::AreMenusEnteredByKeyboard()
{
    return s_bMenusEnteredByKeyboard;
}

namespace {

void ForgetCachedTable(HACCEL hAccel)
{
    CDARAKeyboardManager::ForgetTable(hAccel);
}

}  // namespace

void CDARAKeyboardManager::ForgetTable(HACCEL hAccel)
{
    // The same table may sit in both caches, so both are checked.
    for (BOOL which : {TRUE, FALSE}) {
        Cache& cache = GetCache(which);
        if (cache.hAccel == hAccel) {
            cache.entries.clear();
            cache.hAccel = nullptr;
        }
    }
}

CDARAKeyboardManager::CDARAKeyboardManager()
{
    g_pKeyboardManager = this;
}

CDARAKeyboardManager::~CDARAKeyboardManager()
{
    // A manager made later has taken over the pointer and must keep it.
    if (g_pKeyboardManager == this)
        g_pKeyboardManager = nullptr;
}

CDARAKeyboardManager* CDARAKeyboardManager::GetInstance()
{
    return g_pKeyboardManager;
}

BOOL CDARAKeyboardManager::UpdateAcceleratorTable(CDocTemplate* pTemplate, LPACCEL lpAccel, int nSize,
                                                  CFrameWnd* pDefaultFrame)
{
    // Comes before the null check, since an empty list may well arrive with a null pointer.
    if (nSize == 0)
        return RemoveAcceleratorTable(pTemplate, pDefaultFrame);
    if (!lpAccel || nSize < 0)
        return FALSE;
    HACCEL table = ::CreateAcceleratorTableW(lpAccel, nSize);
    if (!table)
        return FALSE;
    // A successful install hands the table over to the template or frame. On failure nobody took
    // it, so it is destroyed here.
    if (!InstallAcceleratorTable(pTemplate, table, pDefaultFrame)) {
        ::DestroyAcceleratorTable(table);
        return FALSE;
    }
    return TRUE;
}

// The platform makes no empty table: a table emptied of its last key is
// dropped, and the frame or template is left with none.
BOOL CDARAKeyboardManager::RemoveAcceleratorTable(CDocTemplate* pTemplate, CFrameWnd* pDefaultFrame)
{
    if (pTemplate) {
        InstallForTemplate(pTemplate, nullptr);
        return TRUE;
    }
    CFrameWnd* frame = TargetFrame(pDefaultFrame);
    if (!frame)
        return FALSE;
    const HACCEL old = frame->m_hAccelTable;
    frame->m_hAccelTable = nullptr;
    DestroyReplaced(old, nullptr);
    return TRUE;
}

BOOL CDARAKeyboardManager::InstallAcceleratorTable(CDocTemplate* pTemplate, HACCEL hAccelNew, CFrameWnd* pDefaultFrame)
{
    if (pTemplate) {
        InstallForTemplate(pTemplate, hAccelNew);
        return TRUE;
    }
    CFrameWnd* frame = TargetFrame(pDefaultFrame);
    if (!frame)
        return FALSE;
    const HACCEL old = frame->m_hAccelTable;
    frame->m_hAccelTable = hAccelNew;
    // A frame without a table before has nothing to give up: the new one
    // stays installed and the call succeeds.
    DestroyReplaced(old, hAccelNew);
    return TRUE;
}

// Templates come first, then the main frame, and the result speaks for the main frame alone: FALSE
// can come back after templates were restored. A template whose resource does not load keeps its
// present table.
BOOL CDARAKeyboardManager::RestoreDefaultAccelerators()
{
    CWinApp* app = AfxGetApp();
    const HINSTANCE resources = AfxGetResourceHandle();
    if (app && app->m_pDocManager) {
        for (POSITION pos = app->m_pDocManager->GetFirstDocTemplatePosition(); pos;) {
            auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->m_pDocManager->GetNextDocTemplate(pos));
            if (!multi || !multi->m_hAccelTable)
                continue;
            if (HACCEL table = ::LoadAcceleratorsW(resources, MAKEINTRESOURCEW(multi->m_nIDResource)))
                InstallForTemplate(multi, table);
        }
    }
    CWinThread* thread = AfxGetThread();
    auto* main = thread ? DYNAMIC_DOWNCAST(CFrameWnd, thread->m_pMainWnd) : nullptr;
    if (!main || !main->m_hAccelTable)
        return FALSE;
    const UINT id = FrameResourceId(main);
    if (id == 0)
        return FALSE;
    HACCEL table = ::LoadAcceleratorsW(resources, MAKEINTRESOURCEW(id));
    if (!table)
        return FALSE;
    return InstallAcceleratorTable(nullptr, table, main);
}

CDARAKeyboardManager::Cache& CDARAKeyboardManager::GetCache(BOOL bIsDefaultFrame)
{
    // Two caches let look-ups alternate between the default frame and another one without copying
    // a table each time.
    static Cache defaultFrame, other;
    // Made after the caches, so gone before them: gives them back once
    // more when the process ends.
    static struct AtExit {
        ~AtExit() { FreeAcceleratorCaches(); }
    } atExit;
    return bIsDefaultFrame ? defaultFrame : other;
}

int CDARAKeyboardManager::GetCacheRefreshCount()
{
    return s_nCacheRefreshes;
}

void CDARAKeyboardManager::RefreshAcceleratorCache(Cache& cache, HACCEL hAccel)
{
    // A table's entries cannot change under the same handle, so an equal handle means the copy is
    // still good.
    if (cache.hAccel == hAccel)
        return;
    cache.entries.clear();
    // Set before the copy, so a table that yields no entries is not asked again at each look-up.
    cache.hAccel = hAccel;
    ++s_nCacheRefreshes;
    // Without a buffer the call returns the number of entries.
    const int count = ::CopyAcceleratorTableW(hAccel, nullptr, 0);
    if (count <= 0)
        return;
    cache.entries.resize(static_cast<size_t>(count));
    const int copied = ::CopyAcceleratorTableW(hAccel, cache.entries.data(), count);
    cache.entries.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
}

void CDARAKeyboardManager::FreeAcceleratorCaches()
{
    for (BOOL which : {TRUE, FALSE}) {
        Cache& cache = GetCache(which);
        cache.entries.clear();
        cache.entries.shrink_to_fit();
        cache.hAccel = nullptr;
    }
}

// The result points into the cache and holds only until that cache is refreshed or cleared, so
// callers use it at once and do not keep it.
const ACCEL* CDARAKeyboardManager::FindEntry(CFrameWnd* pWndFrame, BOOL bIsDefaultFrame,
                                             const std::function<bool(const ACCEL&)>& matches)
{
    const HACCEL table = pWndFrame ? pWndFrame->GetDefaultAccelerator() : nullptr;
    if (!table)
        return nullptr;
    Cache& cache = GetCache(bIsDefaultFrame);
    RefreshAcceleratorCache(cache, table);
    for (const ACCEL& entry : cache.entries) {
        if (matches(entry))
            return &entry;
    }
    return nullptr;
}

BOOL CDARAKeyboardManager::FindDefaultAccelerator(UINT uiCmd, CString& str, CFrameWnd* pWndFrame, BOOL bIsDefaultFrame)
{
    str.Empty();
    // Entries hold 16-bit commands, so the id is cut to the same width: 70000 is compared as 4464.
    const ACCEL* entry = FindEntry(pWndFrame, bIsDefaultFrame,
                                   [&](const ACCEL& a) { return a.cmd == static_cast<WORD>(uiCmd); });
    if (!entry)
        return FALSE;
    CDARAKeyHelper(entry).Format(str);
    return TRUE;
}

BOOL CDARAKeyboardManager::IsKeyInAccelerators(WORD wKey, BYTE fVirt, CFrameWnd* pWndFrame, BOOL bIsDefaultFrame)
{
    // The whole flag byte counts: an entry that also has FNOINVERT does not match a key given
    // without it.
    return FindEntry(pWndFrame, bIsDefaultFrame,
                     [&](const ACCEL& a) { return a.key == wKey && a.fVirt == fVirt; }) != nullptr;
}

BOOL CDARAKeyboardManager::IsKeyPrintable(UINT nChar)
{
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    wchar_t buffer[2] = {};
    const HKL layout = ::GetKeyboardLayout(0);
    // A dead key returns a negative value and so does not count as printable.
    return ::ToUnicodeEx(nChar, ::MapVirtualKeyW(nChar, 0), state, buffer, 2, 0, layout) > 0;
}

UINT CDARAKeyboardManager::TranslateCharToUpper(UINT nChar)
{
    // Keypad digits must be handled before the general case, because their key codes coincide with
    // small letters: keypad 5 is 101, the code of 'e', and would become 'E'. The fallback below
    // gives '0' + 5, which is '5'.
    if (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9 && !IsAltHeld()) {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        wchar_t buffer[3] = {};  // two characters and the end of the string
        const HKL layout = ::GetKeyboardLayout(0);
        if (::ToUnicodeEx(nChar, ::MapVirtualKeyW(nChar, 0), state, buffer, 2, 1, layout) > 0) {
            ::CharUpperW(buffer);
            return buffer[0];
        }
        // A keypad digit key is a digit, also where the layout, reading the
        // key state with NumLock off, gives no character for it.
        return L'0' + (nChar - VK_NUMPAD0);
    }
    // With Alt held the code is passed on unchanged, keypad digits included.
    if ((nChar >= 'A' && nChar <= 'Z') || IsAltHeld())
        return nChar;
    return static_cast<UINT>(towupper(static_cast<wint_t>(nChar)));
}
