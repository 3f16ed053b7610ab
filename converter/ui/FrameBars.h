// The main frame's menu and status bar. The command-bar toolkit's menu bar and toolbar are
// not built yet, so the frame takes the class library's menu here; switching to the command
// bars later is an edit of this file alone.
#pragma once
#include "classlib/Afx.h"

extern const wchar_t kWizardCaption[];  // "gwmbox - ver 12.10.01"

void CreateFrameBars(CFrameWnd* frame);
// The part of the frame's client area that the bars leave to the steps.
CRect GetFrameBarsArea(CFrameWnd* frame);
