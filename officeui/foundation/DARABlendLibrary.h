// The blending entry points of msimg32, bound by the first image strip
// (and again after a resume) and read by the painter and the strips.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct CDARABlendLibrary {
    typedef BOOL(WINAPI* PFN_AlphaBlend)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    typedef BOOL(WINAPI* PFN_TransparentBlt)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

    static HMODULE s_hModule;
    static PFN_AlphaBlend s_pfnAlphaBlend;
    static PFN_TransparentBlt s_pfnTransparentBlt;

    // Loads msimg32 and binds AlphaBlend and, unless bWithoutTransparentBlt,
    // TransparentBlt.
    static void Bind(BOOL bWithoutTransparentBlt);
    static void Release();
};
