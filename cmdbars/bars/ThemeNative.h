// The native look (theme code 3): buttons, grippers, bar and dock
// backgrounds, combo boxes and the status bar drawn with the system's
// visual styles; the default theme wherever no style is open.
#pragma once

#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/common/VisualStyles.h"

class CTKPBarThemeNative : public CTKPBarThemeDefault {
public:
    CTKPBarThemeNative();
    ~CTKPBarThemeNative() override;

    void RefreshMetrics() override;
    void FillCommandBar(CDC* dc, CTKPCommandBar* bar) override;
    void DrawButtonFace(CDC* dc, const CRect& rect, int selected, int pressed, BOOL enabled, BOOL checked,
                        BOOL popped, BOOL draw, int barPosition) override;
    CSize DrawGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) override;
    CSize DrawDialogBarGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) override;
    void FillDockBar(CDC* dc, CTKPDockBar* dockBar) override;
    void FillStatusBar(CDC* dc, CTKPStatusBar* statusBar) override;
    void DrawStatusPaneBorder(CDC* dc, const CRect& rect, BOOL lastPane) override;
    void DrawStatusBarGripper(CDC* dc, const CRect& rect) override;
    void DrawComboBoxFrame(CDC* dc, const CRect& rect, BOOL enabled, int selected) override;
    void DrawComboBoxButton(CDC* dc, CRect rect, BOOL enabled, int selected, BOOL dropped) override;
    void DrawSplitButton(CDC* dc, CTKPControl* control, const CRect& rect) override;
    void AdjustControlRect(CRect& rect, CTKPControl* control, BOOL vertical) override;
    int GetThemeKind() const override { return TKPTHEME_NATIVE; }

    // The visual-style state of a toolbar button face.
    static int ButtonState(int selected, int pressed, BOOL enabled, BOOL checked, BOOL popped);
    static BOOL IsOpen(const CTKPVisualStyles& style);

    CTKPVisualStyles m_themeRebar;
    CTKPVisualStyles m_themeToolbar;
    CTKPVisualStyles m_themeCombo;
    CTKPVisualStyles m_themeStatus;
    COLORREF m_clrRebarEdge = 0;
    BOOL m_bFlatMenus = TRUE;

protected:
    // The rebar background behind `wnd`, continued across `reference`.
    void FillRebarBackground(CDC* dc, CWnd* wnd, CWnd* reference);
};
