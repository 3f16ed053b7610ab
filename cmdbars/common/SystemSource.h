// The system inputs the toolkit's colours and looks depend on: system
// colours, the display's colour depth, the visual style in force, the
// clock that throttles refreshes and whether the application has a main
// window. The system answers unless a test installs its own source, so the
// classic, Luna and Royale palettes and low-colour displays can each be
// reached on any machine.
#pragma once

#include "classlib/Afx.h"

#include <string>

class CTKPSystemSource {
public:
    virtual ~CTKPSystemSource() = default;

    virtual COLORREF GetSysColor(int index);
    // Bits per pixel of the DC, or of the desktop for a null DC; 0 when
    // unknown (counts as full colour).
    virtual int GetBitsPerPixel(HDC hdc);
    // The visual-style file and colour-scheme names when a style is active
    // and its names can be read.
    virtual bool GetThemeNames(std::wstring& file, std::wstring& color);
    // The themed tree view's border colour, when the application is themed.
    virtual bool GetTreeViewBorderColor(COLORREF& color);
    virtual DWORD GetTickCount();
    // Whether the current thread, or else the application, has a main window.
    virtual bool HasMainWindow();

    // The source in force: the system's unless one was installed.
    static CTKPSystemSource* Current();
    // Installs a source (null: the system again); returns the previous one.
    static CTKPSystemSource* SetCurrent(CTKPSystemSource* source);
};
