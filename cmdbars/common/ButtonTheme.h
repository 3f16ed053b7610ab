// Themes of the toolkit's push button: the default theme (classic, flat or
// semi-flat 3-D, or the system's visual style) and the Office XP theme (a
// flat face that becomes a framed, coloured box when hot or pressed, with a
// raised image over its shadow).
#pragma once

#include "cmdbars/common/ColorValue.h"
#include "cmdbars/common/ThemeFramework.h"
#include "cmdbars/common/VisualStyles.h"

class CTKButton;
class CTKPIconHandle;

// Toolkit style bits of a button.
enum TKButtonStyle : DWORD {
    TKBS_FLAT = 0x0001,            // no border unless hot or pressed
    TKBS_SEMIFLAT = 0x0002,        // a one-pixel raised border, sunken when pressed
    TKBS_IMAGE_ABOVE_TEXT = 0x0004,
    TKBS_SHOW_FOCUS = 0x0010,
    TKBS_DITHER_PRESSED = 0x0020,
    TKBS_OFFICEXP = 0x0040,        // the button's own Office XP theme
    TKBS_VISUAL_STYLE = 0x1000,    // the system visual style "BUTTON" when theming is active
};

class CTKButtonTheme : public CTKThemeStyle {
public:
    CTKButtonTheme() = default;
    ~CTKButtonTheme() override = default;

    void RefreshMetrics() override;

    virtual BOOL NeedsHotTracking(CTKButton* button);
    virtual BOOL UseVisualStyles(CTKButton* button);
    virtual BOOL GetDrawImages() const { return m_bDrawImages; }
    virtual void SetDrawImages(BOOL draw) { m_bDrawImages = draw; }
    virtual CFont* GetThemeFont(CTKButton* button);
    virtual void SetThemeFont(CFont* font);
    virtual void SetColors(COLORREF face, COLORREF light, COLORREF shadow, COLORREF text);
    virtual void SetFaceColor(COLORREF color) { m_clrFace.m_clrOverride = color; }
    virtual COLORREF GetFaceColor() const { return m_clrFace.GetEffective(); }
    virtual void SetLightColor(COLORREF color) { m_clrLight.m_clrOverride = color; }
    virtual void SetShadowColor(COLORREF color) { m_clrShadow.m_clrOverride = color; }
    virtual void SetTextColor(COLORREF color) { m_clrText.m_clrOverride = color; }
    virtual void CalcImageOrigin(CPoint& point, int width, int height, CTKButton* button);
    virtual void CalcTextPoint(CPoint& point, UINT state, const CRect& rect, CSize textSize, CTKButton* button);
    virtual COLORREF GetTextColor(UINT state, CTKButton* button);
    virtual void DrawButtonText(CDC* dc, UINT state, const CRect& rect, CTKButton* button);
    virtual void CalcImagePoint(CPoint& point, CDC* dc, UINT state, const CRect& rect, BOOL hasImage,
                                CTKButton* button);
    virtual void DrawButtonImage(CDC* dc, UINT state, const CRect& rect, CTKButton* button);
    virtual void DrawItem(LPDRAWITEMSTRUCT draw, CTKButton* button);
    virtual BOOL DrawVisualStylesBackground(LPDRAWITEMSTRUCT draw, CTKButton* button);
    virtual BOOL DrawButtonBackground(LPDRAWITEMSTRUCT draw, CTKButton* button);
    virtual void DrawFocus(CDC* dc, UINT state, const CRect& rect, CTKButton* button);

    // The "BUTTON" push-button state for an item state and the hot flag.
    static int GetVisualStyleState(UINT itemState, BOOL hot);
    // "&x" loses its ampersand unless it ends the text; "&&" stays.
    static CString StripSingleAmpersands(const CString& text);

    BOOL m_bDrawImages = TRUE;
    BOOL m_bShiftText = TRUE;
    CFont* m_pFont = nullptr;
    CTKPColorValue m_clrFace;
    CTKPColorValue m_clrText;
    CTKPColorValue m_clrGrayText;
    CTKPColorValue m_clrLight;
    CTKPColorValue m_clrShadow;
    CTKPColorValue m_clrHighlight;
    CTKPColorValue m_clrDarkShadow;
    CTKPVisualStyles m_themeButton;
};

class CTKButtonThemeOfficeXP : public CTKButtonTheme {
public:
    void RefreshMetrics() override;
    BOOL NeedsHotTracking(CTKButton*) override { return TRUE; }
    COLORREF GetTextColor(UINT state, CTKButton* button) override;
    void DrawButtonImage(CDC* dc, UINT state, const CRect& rect, CTKButton* button) override;
    BOOL DrawButtonBackground(LPDRAWITEMSTRUCT draw, CTKButton* button) override;
    void DrawFocus(CDC* dc, UINT state, const CRect& rect, CTKButton* button) override;

    virtual void SetToolbarLook(BOOL toolbarLook);
    virtual void SetPressedBackColor(COLORREF color) { m_clrPressedBack.m_clrOverride = color; }
    virtual void SetHotBackColor(COLORREF color) { m_clrHotBack.m_clrOverride = color; }
    virtual void SetPressedTextColor(COLORREF color) { m_clrPressedText.m_clrOverride = color; }
    virtual void SetHotTextColor(COLORREF color) { m_clrHotText.m_clrOverride = color; }

    BOOL m_bToolbarLook = FALSE;
    BOOL m_bFadeIdleImages = TRUE;
    BOOL m_bRaiseHotImages = TRUE;
    CTKPColorValue m_clrPressedBack;
    CTKPColorValue m_clrHotBack;
    CTKPColorValue m_clrPressedText;
    CTKPColorValue m_clrHotText;
};

// The browse button's look: the default theme drawing its icon with the
// system's DrawState.
class CTKBrowseButtonTheme : public CTKButtonTheme {
public:
    void DrawButtonImage(CDC* dc, UINT state, const CRect& rect, CTKButton* button) override;
};

class CTKButtonThemeFactory : public CTKThemeManagerStyleFactory {
    DECLARE_DYNCREATE(CTKButtonThemeFactory)
public:
    CTKThemeStyle* CreateTheme() override { return new CTKButtonTheme; }
};
