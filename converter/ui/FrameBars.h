// The main frame's command bars: the menu bar, the "Standard" toolbar with
// the wizard's four commands under their texts, and the status bar, in the
// frame's own look.
#pragma once
#include "classlib/Afx.h"

class CTKPFrameWnd;

extern const wchar_t kWizardCaption[];  // "gwmbox - ver 12.10.01"

// FALSE when the menu bar or the toolbar cannot be made.
BOOL CreateFrameBars(CTKPFrameWnd* frame);
// The bars' options, layout and shortcut keys, kept in the profile under
// "CommandBars": read once the bars are made, written when the frame goes.
void LoadFrameBarsState(CTKPFrameWnd* frame);
void SaveFrameBarsState(CTKPFrameWnd* frame);
// The part of the frame's client area that the bars leave to the steps.
CRect GetFrameBarsArea(CFrameWnd* frame);
