// A toolbar that hosts one child window (typically a dialog) instead of
// buttons, under a caption strip; it keeps separate client sizes for the
// docked and the floating state and can be resized by its edges.
#pragma once

#include "cmdbars/bars/ToolBar.h"

class CTKPPopupBar;

class CTKPDialogBar : public CTKPToolBar {
    DECLARE_SERIAL(CTKPDialogBar)
public:
    CTKPDialogBar();
    ~CTKPDialogBar() override;

    CSize CalcDockingLayout(int length, DWORD layoutFlags, int minimum = 0) override;
    // Floating or docked, the size comes from the client sizes.
    CSize CalcDynamicLayout(int length, DWORD mode) override { return CalcDockingLayout(length, mode); }
    BOOL IsDialogBar() const override { return TRUE; }
    int IsPointInBar(POINT screen) const override;

    // Size of the bar for a client size (the caption measured by the paint
    // manager); records where the caption ends.
    CSize CalcSize(int length, DWORD mode, int clientWidth, int clientHeight);
    // A drag of an edge to the new window rectangle (hit code of the edge).
    void OnResize(const CRect& rect, UINT hitCode) override;
    // Where the edges of a resizable bar answer a hit test: the window
    // rectangle, the screen point, the bar's position and its stretched flag.
    static LRESULT HitTestEdges(CRect window, CPoint point, int position, BOOL stretched);
    void SetChildWindow(HWND child);
    // The popup of commands the caption opens.
    CTKPCommandBar* GetCaptionPopupBar() const;
    int GetCaptionHeight() const { return captionVisible ? captionBottom - margins.top : 0; }

    CRect margins{3, 3, 3, 3};
    BOOL resizable = TRUE;
    CSize minSize{50, 50};
    BOOL captionVisible = TRUE;
    BOOL captionPopup = TRUE;
    int captionBottom = 0;
    CSize dockedClientSize{200, 200};
    CSize floatingClientSize{200, 200};
    HWND childWindow = nullptr;
    CString caption;
    // The popup of commands the caption opens; owned (the host fills it).
    CTKPPopupBar* captionPopupBar;

protected:
    void PlaceChild();
    // The close button and the caption across the strip of the width.
    void LayoutCaption(int width, int gripperWidth, int captionHeight);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
