/*
 * Looks up the msimg32 blending functions at run time and keeps them in static pointers, which are
 * null until Bind has found them and again after Release.
 */
#include "officeui/foundation/DARABlendLibrary.h"

HMODULE CDARABlendLibrary::s_hModule = nullptr;
CDARABlendLibrary::PFN_AlphaBlend CDARABlendLibrary::s_pfnAlphaBlend = nullptr;
CDARABlendLibrary::PFN_TransparentBlt CDARABlendLibrary::s_pfnTransparentBlt = nullptr;

void CDARABlendLibrary::Bind(BOOL bWithoutTransparentBlt)
{
    // A repeated call keeps the module, so the single FreeLibrary in Release balances the load,
    // but looks the functions up anew.
    if (!s_hModule)
        s_hModule = ::LoadLibraryW(L"msimg32.dll");
    if (!s_hModule)
        return;
    s_pfnAlphaBlend =
        reinterpret_cast<PFN_AlphaBlend>(reinterpret_cast<void*>(::GetProcAddress(s_hModule, "AlphaBlend")));
    s_pfnTransparentBlt = bWithoutTransparentBlt ? nullptr
                                                 : reinterpret_cast<PFN_TransparentBlt>(reinterpret_cast<void*>(
                                                       ::GetProcAddress(s_hModule, "TransparentBlt")));
}

void CDARABlendLibrary::Release()
{
    if (s_hModule)
        ::FreeLibrary(s_hModule);
    s_hModule = nullptr;
    // Pointers into an unloaded library must not be called, so they go with it.
    s_pfnAlphaBlend = nullptr;
    s_pfnTransparentBlt = nullptr;
}
