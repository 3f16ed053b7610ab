// A system source with fixed answers: a palette of system colours, a colour
// depth, a visual style, a clock and a main window, installed for the
// lifetime of the object.
#pragma once

#include "cmdbars/common/SystemSource.h"

#include <array>
#include <string>

struct SystemPalette {
    const char* name;
    std::array<COLORREF, 28> colors;
};

// Windows 2000 "Windows Standard" and Windows XP (Luna) system colours.
extern const SystemPalette kClassicPalette;
extern const SystemPalette kLunaPalette;

class FakeSystem : public CTKPSystemSource {
public:
    explicit FakeSystem(const SystemPalette& palette = kClassicPalette);
    ~FakeSystem() override;

    COLORREF GetSysColor(int index) override { return m_colors.at(index); }
    int GetBitsPerPixel(HDC) override { return m_bits; }
    bool GetThemeNames(std::wstring& file, std::wstring& color) override;
    bool GetTreeViewBorderColor(COLORREF& color) override;
    DWORD GetTickCount() override { return m_tick; }
    bool HasMainWindow() override { return m_mainWindow; }

    void SetTheme(const wchar_t* file, const wchar_t* color)
    {
        m_themed = true;
        m_file = file;
        m_color = color;
    }

    std::array<COLORREF, 28> m_colors;
    int m_bits = 32;
    bool m_themed = false;
    std::wstring m_file, m_color;
    COLORREF m_treeBorder = CLR_INVALID;
    DWORD m_tick = 100000;
    bool m_mainWindow = true;

private:
    CTKPSystemSource* m_previous;
};
