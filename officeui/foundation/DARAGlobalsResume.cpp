// Re-binding the optional system entry points after the system returns
// from standby.
#include "officeui/foundation/DARAGlobals.h"

#include "officeui/foundation/DARABlendLibrary.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

// Drops each held module, loads it anew and fetches its entry points again, then renews what
// depends on them: the blend functions, the 2007 style and the current visual manager. FALSE comes
// back only when layered windows are supported but USER32 cannot be loaded.
BOOL CDARAGlobals::Resume()
{
    if (m_hUxTheme)
        ::FreeLibrary(m_hUxTheme);
    m_hUxTheme = nullptr;
    BindUxTheme();
    m_pfnDrawThemeIcon = m_hUxTheme ? m_pfnDrawThemeIcon : nullptr;

    if (m_hUser32)
        ::FreeLibrary(m_hUser32);
    m_hUser32 = ::LoadLibraryW(L"USER32.DLL");
    if (m_bIsLayeredSupported && !m_hUser32)
        return FALSE;
    BindUser32();

    // dwmapi is loaded again only if it was held before, so a system without it stays without it.
    if (m_hDwmApi) {
        ::FreeLibrary(m_hDwmApi);
        m_hDwmApi = ::LoadLibraryW(L"dwmapi.dll");
        BindDwm();
    }

    if (m_bAccessibilitySupport) {
        m_pfnNotifyWinEvent = nullptr;
        EnableAccessibilitySupport(TRUE);
    }

    if (CDARABlendLibrary::s_pfnAlphaBlend) {
        CDARABlendLibrary::Release();
        CDARABlendLibrary::Bind(m_bIsWin9x);
    }

    CDARAVisualManager2007::CleanStyle();
    if (CDARAVisualManager::GetManagerClass())
        CDARAVisualManager::ChangeVisualManager(CDARAVisualManager::GetManagerClass());
    return TRUE;
}
