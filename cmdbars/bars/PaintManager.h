// The paint manager of the command bars: every colour, font and shape that
// bars, dock bars and the status bar show comes from here. The class is
// abstract; the themes (default, flat, gradient, native) derive from it and
// one of them is current for the whole process. A command-bar collection
// may carry its own and falls back to the current one.
#pragma once

#include "classlib/Afx.h"
#include "cmdbars/common/ColorValue.h"

class CTKPCommandBar;
class CTKPControl;
class CTKPCommandBars;
class CTKPImageIcon;
class CTKPDockBar;
class CTKPStatusBar;
class CTKPStatusBarPane;
class CTKPControlComboBox;

// The measured parts of an edit or combo-box control's box that the themes
// read and set: its width, the label width, the flag that makes the next
// placing move the edit window, and (combo boxes) the drop button width.
struct TKPBOXCONTROL {
    CTKPControl* control = nullptr;
    CTKPControlComboBox* combo = nullptr;  // null for an edit
    int width = 0;
    int* labelWidth = nullptr;
    BOOL* delayReposition = nullptr;
    int* buttonWidth = nullptr;
};
// The box parts of an edit or combo-box control; FALSE for other controls.
BOOL TKPGetBoxControl(CTKPControl* control, TKPBOXCONTROL& box);

// Bar positions (a bar's `Position`).
enum TKPBarPosition : int {
    TKPBAR_TOP = 0,
    TKPBAR_BOTTOM = 1,
    TKPBAR_LEFT = 2,
    TKPBAR_RIGHT = 3,
    TKPBAR_FLOATING = 4,
    TKPBAR_POPUP = 5,
    TKPBAR_LIST = 6,
    TKPBAR_NONE = 7,
};

// Bar types (a bar's `Type`).
enum TKPBarType : int {
    TKPBARTYPE_MENUBAR = 0,
    TKPBARTYPE_NORMAL = 1,
    TKPBARTYPE_POPUP = 2,
};

// Theme codes of CreateTheme / SetTheme.
enum TKPThemeCode : int {
    TKPTHEME_DEFAULT = 0,
    TKPTHEME_FLAT = 1,
    TKPTHEME_GRADIENT = 2,
    TKPTHEME_NATIVE = 3,
    TKPTHEME_GRADIENT_SYSTEM = 4,
    TKPTHEME_CUSTOM = 5,
};

// The three icon options, side by side as the options exchange reads them.
struct TKPICONOPTIONS {
    BOOL bUseFadedIcons;
    BOOL bUseDisabledIcons;
    BOOL bIconsWithShadow;
};

// A font that follows the system settings until the application sets its own.
struct CTKPFollowFont {
    CFont m_font;
    BOOL m_bFollowSystem = TRUE;
};

class CTKPBarPaintManager : public CCmdTarget {
public:
    static constexpr int COLOR_SLOTS = 62;

    CTKPBarPaintManager();
    ~CTKPBarPaintManager() override;

    // Theme selection. CreateTheme makes a manager of the code (unknown
    // codes give the default theme carrying that code); SetCustomTheme makes
    // the given manager current (code 5) and refreshes it; SetTheme makes a
    // new manager of the code current.
    static CTKPBarPaintManager* CreateTheme(int code);
    static void SetCustomTheme(CTKPBarPaintManager* manager);
    static void SetTheme(int code);
    // The current manager; the default theme is made current when none is.
    static CTKPBarPaintManager* GetCurrent();
    // The current manager or null, without making one.
    static CTKPBarPaintManager* PeekCurrent();
    // Releases the current manager (program exit).
    static void ReleaseCurrent();

    // Takes the rectangle's four corner pixels out of the DC's clip region.
    static void ExcludeCorners(CDC* dc, const RECT& rect)
    {
        dc->ExcludeClipRect(rect.left, rect.top, rect.left + 1, rect.top + 1);
        dc->ExcludeClipRect(rect.right - 1, rect.top, rect.right, rect.top + 1);
        dc->ExcludeClipRect(rect.left, rect.bottom - 1, rect.left + 1, rect.bottom);
        dc->ExcludeClipRect(rect.right - 1, rect.bottom - 1, rect.right, rect.bottom);
    }

    // Colours: indices above 61 are colours themselves.
    COLORREF GetColor(int index) const;
    void SetColors(int count, const UINT* indices, const COLORREF* colors);
    int GetColorScheme() const;
    TKPICONOPTIONS* GetIconOptions() { return &m_iconOptions; }
    int GetThemeCode() const { return m_nThemeCode; }
    void SetThemeCode(int code) { m_nThemeCode = code; }

    // Fonts.
    void SetCommandBarsFont(LOGFONTW* font, BOOL useStandardFace = TRUE);
    void UpdateFonts();
    // The command-bar font height for the system menu font's: heights of -1
    // to -10 become -11, others stay.
    static LONG CommandBarsFontHeight(LONG menuHeight);
    CFont* GetRegularFont() { return &m_fontRegular; }
    CFont* GetRegularBoldFont() { return &m_fontBold; }
    CFont* GetVerticalFont() { return &m_fontVert; }
    CFont* GetCaptionFont() { return &m_fontCaption.m_font; }
    CFont* GetIconFont() { return &m_fontIconTitle.m_font; }
    CFont* GetIconBoldFont() { return &m_fontIconTitleBold.m_font; }
    int GetTextHeight() const { return m_nTextHeight; }

    // Shapes.
    void DrawRectangle(CDC* dc, const CRect& rect, int borderIndex, int fillIndex);
    void Draw3dRect(CDC* dc, const CRect& rect, int topLeftIndex, int bottomRightIndex);
    void DrawTriangle(CDC* dc, CPoint p1, CPoint p2, CPoint p3, COLORREF color);
    void Line(CDC* dc, int x1, int y1, int x2, int y2);
    void DrawLine(CDC* dc, int x1, int y1, int x2, int y2, int colorIndex);
    void DrawCheckGlyph(CDC* dc, const CRect& rect, COLORREF color, BOOL rightToLeft);
    void GradientFill(CDC* dc, const CRect& rect, COLORREF from, COLORREF to, BOOL horizontal,
                      const CRect* clip = nullptr);

    // Captions on bars.
    CSize DrawControlText(CDC* dc, const CString& text, CRect rect, BOOL draw, BOOL vertical, BOOL centre,
                          BOOL arrow, BOOL emboss, BOOL cues);
    CSize DrawCaptionBesideIcon(CDC* dc, const CString& text, CRect rect, BOOL vertical, BOOL draw, BOOL emboss,
                                BOOL arrow, int buttonWidth, int buttonHeight, BOOL hasIcon, BOOL cues);

    // Whether the control's style shows an icon: automatic shows one except
    // on popup controls, caption only never.
    static BOOL WantsIcon(const CTKPControl* control);

    // The entry by which a control draws (draw TRUE) or measures itself.
    CSize DrawControl(CDC* dc, CTKPControl* control, BOOL draw);

    // Drawing operations; themes override them.
    virtual CSize DrawControlInPopup(CDC* dc, CTKPControl* control, BOOL draw) = 0;
    virtual CSize DrawControlInToolBar(CDC* dc, CTKPControl* control, BOOL draw);
    virtual void DrawSplitButton(CDC* dc, CTKPControl* control, const CRect& rect);
    virtual CSize DrawComboBoxControl(CDC* dc, CTKPControl* control, BOOL draw) = 0;
    virtual CSize DrawEditControl(CDC* dc, CTKPControl* control, BOOL draw) = 0;
    // The size of an edit or combo-box control, as every theme measures it:
    // a line of the icon-title font (of the regular one too with a label)
    // plus 7 high; the label is the caption plus popupLabelExtra wide in
    // menus, the caption plus 5 when shown on a toolbar. Sets the label and
    // drop-button widths, flagging a move of the edit window on a change.
    CSize MeasureBoxControl(CDC* dc, const TKPBOXCONTROL& box, int popupLabelExtra);
    // One entry of the customization sheet's command list (control null:
    // the background only); answers the icon column width and row height.
    virtual CSize DrawListItemControl(CDC* dc, CTKPControl* control, CRect rect, BOOL selected, BOOL draw,
                                      CTKPCommandBars* commandBars) = 0;
    // The colours a look gives an entry's caption and the hints of its kind.
    struct ListItemLook {
        int textColor;       // caption and popup triangle
        int splitColor;      // split button's divider
        int boxColor;        // frame of the edit or combo box
        int arrowColor;      // the combo box's drop arrow
        BOOL raisedDrop;     // a chosen entry's drop button as a button face rather than a box
    };
    // Draws an entry's caption from textLeft and, for popups, boxes and
    // drop-downs, the hint of its kind.
    void DrawListItemCaption(CDC* dc, CTKPControl* control, const CRect& rect, int textLeft, BOOL selected,
                             const ListItemLook& look, CTKPCommandBars* commandBars);
    virtual void FillCommandBar(CDC* dc, CTKPCommandBar* bar) = 0;
    virtual void DrawControlFrame(CDC* dc, const CRect& rect, BOOL enabled, int selected, int pressed, BOOL checked,
                                  BOOL popped, int barPosition) = 0;
    virtual void DrawControlState(CDC* dc, CTKPControl* control);
    virtual void DrawButtonFace(CDC* dc, const CRect& rect, int selected, int pressed, BOOL enabled, BOOL checked,
                                BOOL popped, BOOL draw, int barPosition) = 0;
    virtual CSize DrawGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) = 0;
    virtual CSize DrawSeparator(CDC* dc, CTKPCommandBar* bar, CTKPControl* control, BOOL draw) = 0;
    virtual void AdjustControlRect(CRect& rect, CTKPControl* control, BOOL vertical) = 0;
    virtual void DrawStatusPane(CDC* dc, CRect rect, CTKPStatusBarPane* pane);
    virtual void DrawStatusPaneBorder(CDC* dc, const CRect& rect, BOOL lastPane);
    virtual void DrawStatusBarGripper(CDC* dc, const CRect& rect);
    virtual void FillDockBar(CDC* dc, CTKPDockBar* dockBar);
    virtual void FillStatusBar(CDC* dc, CTKPStatusBar* statusBar);
    virtual void RefreshMetrics();
    virtual BOOL IsFlatLook() const { return FALSE; }
    // Kind 0 the expand button of a docked toolbar, 1 that of a popup, 2
    // and 3 the close and expand buttons of a floating toolbar's caption;
    // pair: available size when measuring kind 0, hidden controls when
    // drawing it.
    virtual CSize DrawSpecialControl(CDC* dc, int kind, CTKPControl* control, CTKPCommandBar* bar, BOOL draw,
                                     int* pair);
    virtual CRect GetBarBorders(CTKPCommandBar* bar);
    virtual CSize DrawTearOffGripper(CDC* dc, const CRect& rect, BOOL selected, BOOL draw) = 0;
    // An icon in a control's states: normal, hot, checked, faded, shadow or
    // disabled variant, or an embossed silhouette.
    virtual void DrawImage(CDC* dc, CPoint point, CSize size, CTKPImageIcon* icon, int selected, int pressed,
                           BOOL enabled, BOOL checked, BOOL popped, BOOL toolBar) = 0;
    virtual CSize DrawDialogBarGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) = 0;
    virtual int GetThemeKind() const = 0;
    virtual CFont* GetControlFont(CTKPCommandBar* bar, BOOL bold);
    virtual void DrawCheckMark(CDC* dc, const CRect& rect, COLORREF color, BOOL rightToLeft);
    virtual void DrawDropDownArrow(CDC* dc, int left, int top, int right, int bottom, COLORREF color);
    // Plays an opening popup from its finished image (memory DC, client
    // coordinates): 2 unfold, 3 slide, 4 fade (the caller draws the end).
    virtual void AnimatePopup(CDC* windowDc, CDC* memoryDc, CRect rect, int kind);
    // Plays a popup growing as its rarely used controls unfold, from its
    // finished image; anchored at the top (or the bottom). Answers the
    // number of frames.
    virtual int AnimateExpanding(CTKPCommandBar* popup, CDC* windowDc, CDC* memoryDc, BOOL anchoredTop);
    // Called before the captions of a right-to-left bar are drawn.
    virtual void PrepareCaption(CString&) {}

    // Members in the order the themes read them.
    COLORREF m_clrShadow = 0;
    COLORREF m_clrStatusText = 0;
    CTKPGradientColor m_grcDisabledIcon;
    BOOL m_bBoldCheckMarks = FALSE;
    BOOL m_bShadowsEnabled = TRUE;
    CFont m_fontRegular, m_fontBold;
    CFont m_fontVert, m_fontVertBold;
    CTKPFollowFont m_fontCaption, m_fontIconTitle, m_fontIconTitleBold;
    int m_nTextHeight = 0;
    BOOL m_bStandardFaceSeen = FALSE;
    BOOL m_bFollowSystemFont = TRUE;
    int m_nThemeCode = 0;
    TKPICONOPTIONS m_iconOptions{FALSE, FALSE, FALSE};
    BOOL m_bTintedDisabledIcons = FALSE;
    int m_nAnimationSteps = 10;
    int m_nAnimationTime = 100;
    int m_nForcedKeyboardCues = -1;
    CTKPColorValue m_colors[COLOR_SLOTS];
    int m_nColorScheme = 5;

protected:
    // The caption of a floating bar: its rectangle, filled and titled when
    // drawing (the default, flat and gradient themes differ in colours only).
    CSize DrawFloatingCaption(CDC* dc, CTKPCommandBar* bar, BOOL draw, COLORREF fill, COLORREF text);
    // Height of " " in the font on the DC.
    static int SpaceHeight(CDC* dc, CFont* font);
    // The bar is a popup whose check marks get a column of their own beside
    // the icons.
    static BOOL HasCheckColumn(const CTKPCommandBar* bar);
    // The row a separator before the control runs along: a floating bar's
    // single row spans its caption too, which the line must leave alone.
    static CRect SeparatorRow(const CTKPCommandBar* bar, const CTKPControl* control);
};

// Raised and sunken frames by colour index.
constexpr int TKP_RAISED_TL = 20, TKP_RAISED_BR = 16;
constexpr int TKP_SUNKEN_TL = 16, TKP_SUNKEN_BR = 20;
