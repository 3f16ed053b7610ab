// Two-colour gradient looks after the Windows XP colour schemes: theme code
// 2 takes a fixed palette for the blue, olive green and silver schemes and
// mixes its gradients from the system colours otherwise; code 4 never takes
// those palettes and has its own, chosen by the system's scheme.
#pragma once

#include "cmdbars/bars/ThemeFlat.h"
#include "cmdbars/common/VisualStyles.h"

#include <commctrl.h>

class CTKPBarThemeGradient : public CTKPBarThemeFlat {
public:
    CTKPBarThemeGradient();
    ~CTKPBarThemeGradient() override;

    void RefreshMetrics() override;
    void FillCommandBar(CDC* dc, CTKPCommandBar* bar) override;
    void DrawButtonFace(CDC* dc, const CRect& rect, int selected, int pressed, BOOL enabled, BOOL checked,
                        BOOL popped, BOOL draw, int barPosition) override;
    CSize DrawGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) override;
    CSize DrawTearOffGripper(CDC* dc, const CRect& rect, BOOL selected, BOOL draw) override;
    CSize DrawDialogBarGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) override;
    void DrawStatusPaneBorder(CDC* dc, const CRect& rect, BOOL lastPane) override;
    void DrawStatusBarGripper(CDC* dc, const CRect& rect) override;
    void FillDockBar(CDC* dc, CTKPDockBar* dockBar) override;
    CRect GetBarBorders(CTKPCommandBar* bar) override;
    CSize DrawSeparator(CDC* dc, CTKPCommandBar* bar, CTKPControl* control, BOOL draw) override;
    CSize DrawSpecialControl(CDC* dc, int kind, CTKPControl* control, CTKPCommandBar* bar, BOOL draw,
                             int* pair) override;
    int GetThemeKind() const override { return TKPTHEME_GRADIENT; }
    void FillIconColumn(CDC* dc, int x, int y, int width, int height, BOOL rarelyUsed) override;

    virtual BOOL IsDockableToolBar(CTKPCommandBar* bar) const;

    // The shade (0-255, 255 = transparent) of pixel (x, y) of the popups'
    // 16 x 16 expand image.
    static int ExpandImageShade(int x, int y);
    HIMAGELIST GetExpandImage() const { return m_hExpandImage; }

    CTKPGradientColor m_grcDock;
    CTKPGradientColor m_grcToolBar;
    CTKPGradientColor m_grcExpand;
    CTKPGradientColor m_grcPopupExpand;
    CTKPGradientColor m_grcRarelyUsed;
    CTKPGradientColor m_grcPopped;
    CTKPColorValue m_clrToolBarEdge;
    CTKPColorValue m_clrFloatingCaption;
    CTKPColorValue m_clrPaneBorder;
    CTKPColorValue m_clrTearOff;
    BOOL m_bSchemePalette = FALSE;
    BOOL m_bSingleLineSeparators = FALSE;
    CTKPVisualStyles m_themeStatus;
    HIMAGELIST m_hExpandImage = nullptr;
    CTKPGradientColor m_grcChecked;
    CTKPGradientColor m_grcPressed;
    CTKPGradientColor m_grcHot;

protected:
    void ApplySchemePalette(int scheme);
    void RebuildExpandImage();
    void FillGradient(CDC* dc, const CRect& rect, const CTKPGradientColor& gradient, BOOL horizontal,
                      const CRect* clip = nullptr);
    // The part of the dock gradient behind a bar docked in `parent`.
    void FillParentGradient(CDC* dc, CTKPCommandBar* bar, const CRect& client);
    // The expand button's glyph: an arrow towards the bar's end under a bar,
    // and with hidden controls two chevrons.
    void DrawExpandGlyph(CDC* dc, BOOL vertical, const CRect& rect, BOOL hidden, COLORREF color);
};

class CTKPBarThemeGradientSystem : public CTKPBarThemeGradient {
public:
    CTKPBarThemeGradientSystem();
    void RefreshMetrics() override;
    int GetThemeKind() const override { return TKPTHEME_GRADIENT_SYSTEM; }
};
