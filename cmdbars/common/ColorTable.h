// The process-wide table of the toolkit's colours: entries 0-29 follow the
// system colours, 30-61 are derived from them by fixed blends and contrast
// rules, and ten gradients feed the painters. Under the Windows XP styles
// Luna (blue, olive, silver) and Royale seven gradients come from fixed
// palettes. Painters ask for colours by index every time they draw, so a
// refresh after a system colour change reaches all of them.
#pragma once

#include "cmdbars/common/ColorValue.h"

// Toolkit colour indices with a fixed meaning in the painters.
enum TKPColorIndex : UINT {
    TKPCOLOR_BASE = 30,          // takes the place of the button face in the XP look
    TKPCOLOR_HIGHLIGHT = 31,     // background of a hot control
    TKPCOLOR_HIGHLIGHT_BORDER = 32,
    TKPCOLOR_PUSHED = 33,        // background of a pressed hot control
    TKPCOLOR_THEME = 54,         // the XP scheme's own colour
    TKPCOLOR_TREE_BORDER = 57,
    TKPCOLOR_LAST = 61,
};

// Visual-style schemes the painters pick palettes by.
enum TKPSystemTheme : int {
    TKPTHEME_NONE = 0,
    TKPTHEME_BLUE = 1,    // Luna "normalcolor", or Royale
    TKPTHEME_OLIVE = 2,   // Luna "homestead"
    TKPTHEME_SILVER = 3,  // Luna "metallic"
    TKPTHEME_AUTO = 4,    // use the detected scheme
};

class CTKPSystemSource;

class CTKPColorTable : public CCmdTarget {
public:
    static constexpr int COLOR_COUNT = 62;
    static constexpr int GRADIENT_COUNT = 10;
    // Distance of black from white in the contrast space.
    static constexpr double FULL_SCALE = 442.0;

    CTKPColorTable();
    ~CTKPColorTable() override = default;

    // The process's table, built and fully refreshed on first use.
    static CTKPColorTable& Get();

    // Indices above 61 come back unchanged, so a caller may pass an index or
    // an RGB value (any RGB value with green or blue is above 61).
    COLORREF GetColor(UINT index) const;
    const CTKPGradientColor& GetGradient(int index) const { return m_grcGradients[index]; }
    int GetSystemTheme() const;
    int GetDetectedTheme() const { return m_nDetectedTheme; }
    BOOL IsThemeColorsDisabled() const { return m_bThemeColorsDisabled; }

    // Rebuilds every standard value and gradients 0-6 from the system source;
    // overrides stay.
    void Refresh();
    // Refreshes the process's table at most once per 501 ms while the
    // application has a main window (every time before it has one).
    static void RefreshIfDue();

    // Mixes per channel; w is the first colour's weight in percent below 100
    // and in tenths of a percent from 100 (so 165 is 16.5 %).
    static COLORREF BlendColors(COLORREF first, COLORREF second, int weight);
    static bool IsContrastEnough(COLORREF a, COLORREF b, BOOL adjust, float threshold);
    // b moved along its own direction to the (adjusted) threshold distance from a.
    static COLORREF EnsureContrast(COLORREF a, COLORREF b, float threshold);
    // b pulled towards a until it lies at the (adjusted) threshold distance.
    static COLORREF LimitContrast(COLORREF a, COLORREF b, float threshold);
    // Scheme code from a visual-style file and colour name (case ignored).
    static int DetectTheme(const wchar_t* file, const wchar_t* color);

private:
    void LoadSystemColors(CTKPSystemSource& source);
    void SetDefaults();
    void DeriveColors();
    void SetGradients();
    void SetStandard(UINT index, COLORREF color) { m_clrColors[index] = color; }

    CTKPGradientColor m_grcGradients[GRADIENT_COUNT];
    BOOL m_bThemeColorsDisabled = FALSE;
    // Standard values, then the override layer.
    COLORREF m_clrColors[COLOR_COUNT * 2];
    // Stands in for GetSysColor for entries 1-27 when set (nothing sets it).
    COLORREF (*m_pfnGetSysColor)(int index) = nullptr;
    int m_nPreferredTheme = TKPTHEME_AUTO;
    int m_nDetectedTheme = TKPTHEME_NONE;
};
