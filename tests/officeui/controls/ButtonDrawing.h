// Draws a library button into a canvas as the system's WM_DRAWITEM would.
#pragma once

#include "officeui/controls/DARAButton.h"

#include "UiHarness.h"

inline void DrawButtonInto(CDARAButton& button, uitest::DibCanvas& canvas, UINT itemState = 0)
{
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button.m_hWnd;
    item.hDC = canvas.Dc();
    item.rcItem = CRect(0, 0, canvas.Width(), canvas.Height());
    item.itemState = itemState;
    button.DrawItem(&item);
}
