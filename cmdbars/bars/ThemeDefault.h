// The classic three-dimensional look (theme code 0): button-face bars,
// raised and sunken frames, embossed disabled text and a dithered face for
// checked buttons. Applications derive their own frame themes from it.
#pragma once

#include "cmdbars/bars/PaintManager.h"

// Methods with a draw argument serve layout and painting alike, so the sizes they return must
// agree with what they paint. DrawComboBoxFrame, DrawComboBoxButton and DrawCaptionText are
// virtual steps called from the larger routines; a derived theme can replace one and keep the
// layout around it.
class CTKPBarThemeDefault : public CTKPBarPaintManager {
public:
    CTKPBarThemeDefault() = default;

    void FillCommandBar(CDC* dc, CTKPCommandBar* bar) override;
    void DrawControlFrame(CDC* dc, const CRect& rect, BOOL enabled, int selected, int pressed, BOOL checked,
                          BOOL popped, int barPosition) override;
    // This theme ignores draw and barPosition here; DrawControlFrame uses the position for its
    // text colour.
    void DrawButtonFace(CDC* dc, const CRect& rect, int selected, int pressed, BOOL enabled, BOOL checked,
                        BOOL popped, BOOL draw, int barPosition) override;
    CSize DrawGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) override;
    CSize DrawTearOffGripper(CDC* dc, const CRect& rect, BOOL selected, BOOL draw) override;
    CSize DrawDialogBarGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) override;
    CRect GetBarBorders(CTKPCommandBar* bar) override;
    CSize DrawControlInPopup(CDC* dc, CTKPControl* control, BOOL draw) override;
    void DrawSplitButton(CDC* dc, CTKPControl* control, const CRect& rect) override;
    CSize DrawSeparator(CDC* dc, CTKPCommandBar* bar, CTKPControl* control, BOOL draw) override;
    void AdjustControlRect(CRect& rect, CTKPControl* control, BOOL vertical) override;
    CSize DrawSpecialControl(CDC* dc, int kind, CTKPControl* control, CTKPCommandBar* bar, BOOL draw,
                             int* pair) override;
    int GetThemeKind() const override { return TKPTHEME_DEFAULT; }
    void DrawImage(CDC* dc, CPoint point, CSize size, CTKPImageIcon* icon, int selected, int pressed, BOOL enabled,
                   BOOL checked, BOOL popped, BOOL toolBar) override;

    CSize DrawComboBoxControl(CDC* dc, CTKPControl* control, BOOL draw) override;
    CSize DrawEditControl(CDC* dc, CTKPControl* control, BOOL draw) override;
    CSize DrawListItemControl(CDC* dc, CTKPControl* control, CRect rect, BOOL selected, BOOL draw,
                              CTKPCommandBars* commandBars) override;

    // Called for edit controls as well as combo boxes, after the contents of the box are drawn.
    virtual void DrawComboBoxFrame(CDC* dc, const CRect& rect, BOOL enabled, int selected);
    virtual void DrawComboBoxButton(CDC* dc, CRect rect, BOOL enabled, int selected, BOOL dropped);
    // With draw FALSE, rect is changed to the extent of the text; with TRUE, the text takes the
    // colour already set in dc.
    virtual void DrawCaptionText(CDC* dc, const CString& text, CRect& rect, UINT format, BOOL draw, int selected,
                                 BOOL enabled);

    // When TRUE, a selected popup item is highlighted across its full width, and the separate
    // faces behind its check mark and icon are left out.
    BOOL m_bFlatSelection = FALSE;
    // A system colour index rather than a COLORREF, so it must go through GetColor. It is used for
    // popup items and for control frames whose position is TKPBAR_POPUP.
    int m_nPopupTextColor = COLOR_BTNTEXT;

protected:
    // The 8 x 8 checker of checked buttons, face and highlight.
    void FillDithered(CDC* dc, const CRect& rect);
};
