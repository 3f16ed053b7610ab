// The flat look (theme code 1): no 3D frames; hot and pressed buttons are
// boxes with a one-pixel border in the toolkit colours 30-61, popups have a
// shaded icon column, disabled captions and icons are drawn flat.
#pragma once

#include "cmdbars/bars/PaintManager.h"

class CTKPBarThemeFlat : public CTKPBarPaintManager {
public:
    CTKPBarThemeFlat();

    void FillCommandBar(CDC* dc, CTKPCommandBar* bar) override;
    void DrawControlFrame(CDC* dc, const CRect& rect, BOOL enabled, int selected, int pressed, BOOL checked,
                          BOOL popped, int barPosition) override;
    void DrawButtonFace(CDC* dc, const CRect& rect, int selected, int pressed, BOOL enabled, BOOL checked,
                        BOOL popped, BOOL draw, int barPosition) override;
    CSize DrawGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) override;
    CSize DrawTearOffGripper(CDC* dc, const CRect& rect, BOOL selected, BOOL draw) override;
    CSize DrawDialogBarGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw) override;
    void DrawStatusPaneBorder(CDC* dc, const CRect& rect, BOOL lastPane) override;
    CSize DrawControlInPopup(CDC* dc, CTKPControl* control, BOOL draw) override;
    CSize DrawSeparator(CDC* dc, CTKPCommandBar* bar, CTKPControl* control, BOOL draw) override;
    void AdjustControlRect(CRect& rect, CTKPControl* control, BOOL vertical) override;
    CSize DrawEditControl(CDC* dc, CTKPControl* control, BOOL draw) override;
    CSize DrawComboBoxControl(CDC* dc, CTKPControl* control, BOOL draw) override;
    CSize DrawListItemControl(CDC* dc, CTKPControl* control, CRect rect, BOOL selected, BOOL draw,
                              CTKPCommandBars* commandBars) override;
    BOOL IsFlatLook() const override { return TRUE; }
    int GetThemeKind() const override { return TKPTHEME_FLAT; }
    void DrawImage(CDC* dc, CPoint point, CSize size, CTKPImageIcon* icon, int selected, int pressed, BOOL enabled,
                   BOOL checked, BOOL popped, BOOL toolBar) override;

    virtual void FillIconColumn(CDC* dc, int x, int y, int width, int height, BOOL rarelyUsed);
    int GetIconColumnWidth(CTKPCommandBar* bar) const;
    // Opens a popup's frame towards the control it dropped from: the part of
    // the frame over that control is filled with the colour.
    void FillPopupGap(CDC* dc, CTKPCommandBar* bar, COLORREF color);

protected:
    // The label of an edit or combo box (menus: in the item's colours over
    // its face when hot); answers the box's rectangle after it.
    CRect DrawBoxLabel(CDC* dc, const TKPBOXCONTROL& box);

public:

    // (border, fill) colour indices of a button face; -1 where nothing is
    // drawn. The table the flat and gradient looks share.
    static void FlatFaceColors(int selected, int pressed, BOOL enabled, BOOL checked, BOOL popped, int barPosition,
                               int& border, int& fill);
};
