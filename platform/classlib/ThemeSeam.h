// The theme-dependent questions the drawing code asks (is the application
// themed, which visual style and colour scheme, is desktop composition on),
// answered by the system unless a test installed its own answers. Each
// branch of themed drawing can so be reached: the classic look, Wine's own
// style, or a Windows XP scheme such as Luna's "NormalColor" or "Metallic".
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class GwThemeSeam {
public:
    virtual ~GwThemeSeam() = default;
    virtual BOOL IsAppThemed() = 0;
    // The system's theme is on (whether or not this application draws with it).
    virtual BOOL IsThemeActive() { return IsAppThemed(); }
    // As uxtheme's GetCurrentThemeName: the style file, colour scheme and
    // size; E_FAIL or similar when not themed. Any buffer may be null.
    virtual HRESULT GetCurrentThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR size,
                                        int sizeChars) = 0;
    virtual BOOL IsCompositionEnabled() = 0;
};

// The seam in force (the system's unless set).
GwThemeSeam* GwGetThemeSeam();
// Installs a seam (null: the system again); returns the previous one.
GwThemeSeam* GwSetThemeSeam(GwThemeSeam* seam);

// Fixed answers, for tests.
class GwFixedTheme : public GwThemeSeam {
public:
    GwFixedTheme(bool themed, LPCWSTR file, LPCWSTR color, LPCWSTR size, bool composition);
    BOOL IsAppThemed() override { return m_themed; }
    HRESULT GetCurrentThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR size,
                                int sizeChars) override;
    BOOL IsCompositionEnabled() override { return m_composition; }

private:
    bool m_themed;
    WCHAR m_file[MAX_PATH];
    WCHAR m_color[64];
    WCHAR m_size[64];
    bool m_composition;
};
