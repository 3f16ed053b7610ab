// Small helpers the base look's drawing operations share.
#pragma once

#include "officeui/foundation/DARAGlobals.h"

#include <commctrl.h>

class CDARABaseControlBar;
class CDARABaseTabWnd;

namespace DARADraw {

// Button states the looks are asked to draw.
enum { kStateNormal = 0, kStatePressed = 1, kStateHighlighted = 2 };

// The dialog rule: a bar in a dialog that is not in the visual manager's
// style takes the button colours, every other bar the bar colours.
bool UsesButtonColors(const CWnd* pWnd);

struct BarColors {
    COLORREF face, light, dark;
    explicit BarColors(const CWnd* pWnd)
    {
        CDARAGlobals& g = DARAGlobals();
        if (UsesButtonColors(pWnd)) {
            face = g.m_clrFace;
            light = g.m_clrHighlight;
            dark = g.m_clrShadow;
        } else {
            face = g.m_clrBarFace;
            light = g.m_clrBarHighlight;
            dark = g.m_clrBarShadow;
        }
    }
};

// Takes one pixel off each side of a bar's rectangle that has a border line
// (the CBRS_BORDER_* bits of the bar's style).
void ShrinkByBorders(CRect& rect, DWORD dwBarStyle);

// A one-pixel line in the pen from the rectangle's top-left corner, down
// its left side when bVert, else along its top.
void LeadingEdgeLine(CDC* pDC, const CRect& rect, CPen* pPen, BOOL bVert);

// Whether the window is a rebar control (the class library keeps no rebar
// bar class of its own).
bool IsRebarWindow(HWND hwnd);

// A tab outline made to fit its tabs area: points right of `right` are
// pulled back to it, and with `flip` each y becomes flipSum - y (tabs at the
// bottom). Answers whether any point was pulled back.
bool FitTabOutline(POINT* points, int count, int right, bool flip, int flipSum);

// The tab window numbers its shaped styles: style 4 (the slanted notebook
// tabs) answers IsVS2005Style, style 5 IsOneNoteStyle. The looks ask by
// number through these.
bool IsTabStyle4(const CDARABaseTabWnd* pTabWnd);
bool IsTabStyle5(const CDARABaseTabWnd* pTabWnd);

}  // namespace DARADraw
