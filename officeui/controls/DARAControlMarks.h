// The two look marks of the themed platform controls that a library dialog
// subclasses (slider, progress bar, group box, static text): whether the
// visual manager draws them and whether they lie on glass.
#pragma once

#include "classlib/Afx.h"

struct CDARAControlMarks {
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bOnGlass = FALSE;
};

// Where a control's notifications go: its owner, else its parent.
CWnd* DARANotifyTarget(CWnd* control);

// Redraws a control's rectangle in its parent (its text or state changed
// and the parent paints what shows around it).
void DARARedrawInParent(CWnd* control);

// Draws the look's control border over a bordered window's frame (its
// WM_NCPAINT); FALSE, drawing nothing, for a window without WS_BORDER.
BOOL DARADrawLookBorder(CWnd* control);

// A library dialog takes the application main window's right-to-left
// layout, so that it opens mirrored in a mirrored program.
void DARAFollowMainWindowLayout(CWnd* dialog);
