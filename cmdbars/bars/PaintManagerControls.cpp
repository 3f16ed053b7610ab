// The drawing of controls that the paint manager base does itself: the
// layout and face of a control on a toolbar or menu bar, the split button
// and the special buttons of toolbars and popups.
#include "cmdbars/bars/PaintManager.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/ImageIcon.h"

#include <algorithm>

// Edits and combo boxes are sorted out before the bar is looked at, since their own methods serve
// toolbars and popups alike. With draw FALSE the same path measures instead of painting. A control
// without a parent ends in DrawControlInToolBar, which gives it no size.
CSize CTKPBarPaintManager::DrawControl(CDC* dc, CTKPControl* control, BOOL draw)
{
    if (control->GetType() == TKPCONTROL_EDIT)
        return DrawEditControl(dc, control, draw);
    if (control->GetType() == TKPCONTROL_COMBOBOX)
        return DrawComboBoxControl(dc, control, draw);
    CTKPCommandBar* bar = control->GetParent();
    if (bar && bar->GetType() == TKPBARTYPE_POPUP)
        return DrawControlInPopup(dc, control, draw);
    return DrawControlInToolBar(dc, control, draw);
}

void CTKPBarPaintManager::DrawControlState(CDC* dc, CTKPControl* control)
{
    CTKPCommandBar* bar = control->GetParent();
    DrawControlFrame(dc, control->GetRect(), control->GetEnabled(), control->GetSelected(), control->GetPressed(),
                     control->GetChecked(), control->IsPopupOpen(), bar ? bar->GetPosition() : TKPBAR_TOP);
}

// The automatic style gives an icon to every type but TKPCONTROL_POPUP; any other style gives one
// unless it is TKPSTYLE_CAPTION.
BOOL CTKPBarPaintManager::WantsIcon(const CTKPControl* control)
{
    const int style = control->GetStyle();
    return style == TKPSTYLE_AUTOMATIC ? control->GetType() != TKPCONTROL_POPUP : style != TKPSTYLE_CAPTION;
}

// Measures or draws through one path, so that the room asked for and the room used follow the same
// case. While measuring, the control's rectangle is not read, because it is the layout that will
// set it from the returned size.
CSize CTKPBarPaintManager::DrawControlInToolBar(CDC* dc, CTKPControl* control, BOOL draw)
{
    CTKPCommandBar* bar = control->GetParent();
    if (!bar)
        return CSize(0, 0);
    CFont* font = GetControlFont(bar, control->DefaultItem);
    CTKPFontSelector fontSelect(dc, font && font->GetSafeHandle() ? font : nullptr);
    CRect rect = draw ? control->GetRect() : CRect(0, 0, 0, 0);
    CSize iconSize = bar->GetIconSize();
    CSize button = bar->GetButtonSize();
    const int type = control->GetType();
    // From here on a null icon stands for every reason not to show one: the style, no icon id, or
    // no image found.
    CTKPImageIcon* icon = WantsIcon(control) && control->GetIconIdInUse() ? control->GetImage(iconSize.cx) : nullptr;
    const BOOL vertical = bar->GetPosition() == TKPBAR_LEFT || bar->GetPosition() == TKPBAR_RIGHT;
    const BOOL emboss = !control->GetEnabled() && !IsFlatLook();
    const BOOL captionVisible = control->IsCaptionVisible();
    const CString caption = control->GetDisplayCaption();
    const BOOL cues = bar->IsKeyboardCuesVisible();

    // The face goes first because the image and the caption are painted over it.
    if (draw) {
        if (type == TKPCONTROL_SPLITBUTTONPOPUP)
            DrawSplitButton(dc, control, rect);
        else
            DrawControlState(dc, control);
    }

    if (bar->GetShowTextBelowIcons() && icon) {
        // The caption under an icon runs horizontally even on a bar at the left or right, so these
        // fonts replace the bar's control font for this branch.
        CFont* flat = control->DefaultItem ? &m_fontBold : &m_fontRegular;
        CTKPFontSelector horizontalFont(dc, flat->GetSafeHandle() ? flat : nullptr);
        if (draw) {
            // The arrow part is cut off first, so that icon and caption are centred over the main
            // part of the button.
            if (type == TKPCONTROL_SPLITBUTTONPOPUP)
                rect.right -= 11;
            CSize extent = icon->GetExtent();
            // Keeps the image's proportions: a 32 by 16 image at icon width 16 becomes 8 high. An
            // image without a width would divide by zero and is taken as square.
            int height = extent.cx ? extent.cy * iconSize.cx / extent.cx : iconSize.cx;
            DrawImage(dc, CPoint((rect.left + rect.right) / 2 - iconSize.cx / 2, rect.top + 4),
                      CSize(iconSize.cx, height), icon, control->GetSelected(), control->GetPressed(),
                      control->GetEnabled(), control->GetChecked(), control->IsPopupOpen(), TRUE);
            DrawControlText(dc, caption, CRect(rect.left, rect.top + button.cy - 4, rect.right, rect.bottom), TRUE,
                            FALSE, TRUE, type == TKPCONTROL_POPUP, emboss, cues);
            return button;
        }
        CSize text = DrawControlText(dc, caption, CRect(), FALSE, FALSE, TRUE, type == TKPCONTROL_POPUP, emboss, cues);
        int height = button.cy + text.cy;
        int width = std::max<int>(button.cx, text.cx + 10) + (type == TKPCONTROL_SPLITBUTTONPOPUP ? 11 : 0);
        // The button is at least as wide as high. A 24 by 22 button with text 10 by 13 gives
        // height 35 and width 24, so it becomes 35 by 35; with text 30 wide it is 40 by 35.
        return CSize(std::max(width, height), height);
    }

    if (draw && icon) {
        CSize extent = icon->GetExtent();
        int height = extent.cx ? extent.cy * iconSize.cx / extent.cx : iconSize.cx;
        CPoint at = vertical ? CPoint((rect.left + rect.right) / 2 - iconSize.cx / 2, rect.top + 4)
                             : CPoint(rect.left + 3, (rect.top + rect.bottom) / 2 - height / 2);
        // These types have an arrow at the right edge, so on a vertical bar too their icon stays
        // at the left instead of in the middle.
        if (type == TKPCONTROL_SPLITBUTTONPOPUP || (type == TKPCONTROL_POPUP && !captionVisible))
            at.x = rect.left + 3;
        DrawImage(dc, at, CSize(iconSize.cx, height), icon, control->GetSelected(), control->GetPressed(),
                  control->GetEnabled(), control->GetChecked(), control->IsPopupOpen(), TRUE);
    }

    switch (type) {
    case TKPCONTROL_BUTTON:
    case TKPCONTROL_BUTTONPOPUP:
    case TKPCONTROL_LABEL:
        // Without an icon there is no image to size the button by, and 23 stands in for both of
        // its dimensions.
        if (captionVisible)
            return DrawCaptionBesideIcon(dc, caption, rect, vertical, draw, emboss, FALSE, icon ? button.cx : 23,
                                         icon ? button.cy : 23, icon != nullptr, cues);
        return button;
    case TKPCONTROL_POPUP:
        if (!icon) {
            // Measuring reserves the arrow's room on a menu bar too, though no arrow is drawn
            // there; the centred caption then has that room as space around it.
            BOOL arrow = !draw || bar->GetType() != TKPBARTYPE_MENUBAR;
            CSize extent = DrawControlText(dc, caption, rect, draw, vertical, TRUE, arrow, emboss, cues);
            return CSize(extent.cx + 6, extent.cy + 6);
        }
        if (captionVisible)
            return DrawCaptionBesideIcon(dc, caption, rect, vertical, draw, emboss,
                                         bar->GetType() != TKPBARTYPE_MENUBAR, button.cx, button.cy, TRUE, cues);
        if (draw) {
            int y = (rect.top + rect.bottom) / 2 - 1;
            DrawTriangle(dc, CPoint(rect.right - 9, y), CPoint(rect.right - 5, y), CPoint(rect.right - 7, y + 2),
                         dc->GetTextColor());
        }
        // The width is the button's height plus 7 for the arrow: a height of 22 gives 29 by 22.
        return CSize(button.cy + 7, button.cy);
    case TKPCONTROL_SPLITBUTTONPOPUP:
        if (captionVisible) {
            // The caption is laid out without the arrow part, whose 11 pixels are added back to
            // the size below. Both numbers must match the width that DrawSplitButton cuts off.
            rect.right -= 11;
            CSize size = DrawCaptionBesideIcon(dc, caption, rect, vertical, draw, emboss, FALSE,
                                               icon ? button.cx : 23, icon ? button.cy : 23, icon != nullptr, cues);
            size.cx += 11;
            return size;
        }
        return CSize((icon ? button.cx : 23) + 11, icon ? button.cy : 23);
    default:
        return CSize(0, 0);
    }
}

// Draws the main part and the arrow part as separate frames while closed. With the popup open, the
// main frame covers the whole width and the button looks like one piece.
void CTKPBarPaintManager::DrawSplitButton(CDC* dc, CTKPControl* control, const CRect& rect)
{
    CTKPCommandBar* bar = control->GetParent();
    int position = bar ? bar->GetPosition() : TKPBAR_TOP;
    BOOL popped = control->IsPopupOpen();
    CRect main = rect;
    if (!popped)
        main.right -= 11;
    DrawControlFrame(dc, main, control->GetEnabled(), control->GetSelected(), control->GetPressed(),
                     control->GetChecked(), popped, position);
    // The arrow frame starts at right - 12, the last pixel column of the main part, so the borders
    // share one line. It is drawn as selected and not pressed, even while the main part is
    // pressed.
    if (control->GetEnabled() && (control->GetSelected() || control->GetPressed()) && !popped)
        DrawControlFrame(dc, CRect(rect.right - 12, rect.top, rect.right, rect.bottom), TRUE, 1, 0, FALSE, FALSE,
                         position);
    int y = (rect.top + rect.bottom) / 2;
    DrawTriangle(dc, CPoint(rect.right - 9, y - 1), CPoint(rect.right - 5, y - 1), CPoint(rect.right - 7, y + 1),
                 dc->GetTextColor());
}

// The kind picks the button, and pair changes its meaning with the mode. For kind 0 it holds the
// bar's width and height while measuring, and a non-zero first entry means hidden controls while
// drawing. The other kinds don't read it.
CSize CTKPBarPaintManager::DrawSpecialControl(CDC* dc, int kind, CTKPControl* control, CTKPCommandBar* bar, BOOL draw,
                                              int* pair)
{
    int position = bar ? bar->GetPosition() : TKPBAR_TOP;
    bool vertical = position == TKPBAR_LEFT || position == TKPBAR_RIGHT || position == TKPBAR_POPUP;
    switch (kind) {
    case 0: {  // expand button at the end of a docked toolbar
        // Here the measuring call places the button itself and returns no size. A horizontal bar
        // of 200 by 26 gives the rectangle (187, 2, 198, 24), a strip 11 wide at the end of the
        // bar.
        if (!draw) {
            int w = pair ? pair[0] : 0, h = pair ? pair[1] : 0;
            control->SetRect(vertical ? CRect(2, h - 13, w - 2, h - 2) : CRect(w - 13, 2, w - 2, h - 2));
            return CSize(0, 0);
        }
        DrawControlState(dc, control);
        CRect r = control->GetRect();
        COLORREF color = dc->GetTextColor();
        CTKPPenSelector pen(dc->GetSafeHdc(), color);
        bool hidden = pair && pair[0];
        if (vertical) {
            DrawTriangle(dc, CPoint(r.left + 6, r.top + 3), CPoint(r.left + 6, r.top + 7), CPoint(r.left + 4, r.top + 5),
                         color);
            // Neighbouring start rows make each chevron two pixels thick. LineTo leaves out its
            // end point, so the second arm aims one pixel further, at y - 1, to finish level with
            // the first.
            if (hidden)
                for (int y : {r.top + 2, r.top + 3, r.top + 6, r.top + 7}) {
                    dc->MoveTo(r.right - 8, y);
                    dc->LineTo(r.right - 6, y + 2);
                    dc->LineTo(r.right - 3, y - 1);
                }
        } else {
            int cx = r.CenterPoint().x;
            DrawTriangle(dc, CPoint(cx - 2, r.bottom - 7), CPoint(cx + 2, r.bottom - 7), CPoint(cx, r.bottom - 5),
                         color);
            if (hidden)
                for (int x : {r.left + 2, r.left + 3, r.left + 6, r.left + 7}) {
                    dc->MoveTo(x, r.top + 4);
                    dc->LineTo(x + 2, r.top + 6);
                    dc->LineTo(x - 1, r.top + 9);
                }
        }
        return CSize(0, 0);
    }
    case 1: {  // expand button at the bottom of a popup
        if (draw) {
            DrawControlState(dc, control);
            CRect r = control->GetRect();
            int cx = r.CenterPoint().x;
            for (int y : {r.top + 2, r.top + 3, r.top + 6, r.top + 7}) {
                dc->MoveTo(cx - 2, y);
                dc->LineTo(cx, y + 2);
                dc->LineTo(cx + 3, y - 1);
            }
        }
        // CalcDynamicLayout of the popup adds this height to its bottom border; the width is 0
        // because the popup gives the button the width of its column.
        return CSize(0, 12);
    }
    case 2: {  // close button in the caption row of a floating toolbar
        if (!draw)
            return CSize(0, 0);
        CFont marlett;
        // CreatePointFont scales by the screen resolution, and this division cancels that. At 96
        // dpi it asks for 8 points, at 192 dpi for 4, and both come to about 11 pixels, which
        // suits a caption row of fixed size.
        marlett.CreatePointFont(::MulDiv(80, 96, dc->GetDeviceCaps(LOGPIXELSX)), L"Marlett");
        DrawControlState(dc, control);
        if (!control->GetPressed() && !control->GetSelected())
            dc->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
        // The selector is declared after the font, so it is destroyed first and the font outlives
        // its use. The letter r is the close cross in Marlett.
        CTKPFontSelector select(dc, &marlett);
        CRect r = control->GetRect();
        dc->DrawText(L"r", 1, r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return CSize(0, 0);
    }
    case 3: {  // expand button in the caption row of a floating toolbar
        if (!draw)
            return CSize(0, 0);
        DrawControlState(dc, control);
        CRect r = control->GetRect();
        CPoint c = r.CenterPoint();
        // An open popup counts as highlighted here, so the arrow keeps the text colour as long as
        // the popup is showing.
        COLORREF color =
            control->GetSelected() || control->IsPopupOpen() ? dc->GetTextColor() : GetColor(COLOR_BTNHIGHLIGHT);
        DrawTriangle(dc, CPoint(c.x - 3, c.y - 2), CPoint(c.x + 3, c.y - 2), CPoint(c.x, c.y + 1), color);
        return CSize(0, 0);
    }
    default:
        return CSize(0, 0);
    }
}
