// The saved arrangement of a collection's bars: one record per bar (id,
// visibility, floating state, positions remembered for docking and
// floating), the order of each dock bar's bars and rows, and the status
// bar's visibility, kept in the application's profile.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CTKPToolBar;
class CWinApp;

class CTKPBarState {
public:
    void GetBarInfo(CTKPToolBar* bar);
    void SetBarInfo(CTKPToolBar* bar) const;
    void Save(CWinApp* app, LPCWSTR section) const;
    void Load(CWinApp* app, LPCWSTR section);

    int barId = 0;
    BOOL visible = TRUE;
    BOOL floating = FALSE;
    CPoint position{-1, -1};
    int mruWidth = 32767;
    UINT mruDockId = 0;
    CRect mruDockRect{0, 0, 0, 0};
    CTKPToolBar* bar = nullptr;
    CPoint mruFloatPos{0, 0};
    BOOL dialogBar = FALSE;
    CSize dockedClientSize{200, 200};
    CSize floatingClientSize{200, 200};
};

class CTKPDockState {
public:
    CTKPDockState();
    ~CTKPDockState();
    CTKPDockState(const CTKPDockState&) = delete;
    CTKPDockState& operator=(const CTKPDockState&) = delete;

    void SaveState(LPCWSTR profileName) const;
    // Reads the summary and the bar records (positions scaled to this screen).
    void LoadState(LPCWSTR profileName);
    CPoint ScalePoint(CPoint point) const;
    CRect ScaleRect(CRect rect) const;
    void Clear();

    // The screen size positions are saved with and scaled to; a test may
    // pose as another screen (0 x 0: the real one).
    static void SetScreenSizeOverride(CSize size);
    static CSize GetScreenSize();

    std::vector<CTKPBarState*> barStates;
    BOOL scaling = FALSE;
    CPoint screenOrigin{0, 0};
    CSize screenSize;
    CSize savedScreenSize{0, 0};
    CRect clampRect;
};
