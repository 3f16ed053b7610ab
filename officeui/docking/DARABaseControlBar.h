// Bars of the library (docking bars, toolbars, caption bars, sliders). The
// docking code fills in their behaviour; the foundation needs their
// run-time classes and the queries the looks ask while drawing.
#pragma once

#include "officeui/controls/DARAWnd.h"

class CDARABaseControlBar : public CDARAWnd {
    DECLARE_DYNAMIC(CDARABaseControlBar)
public:
    CDARABaseControlBar() = default;

    // Whether the bar floats in a mini frame.
    virtual BOOL IsFloatingInMiniFrame() const { return FALSE; }
    // CBRS_BORDER_* and CBRS_ALIGN_* bits.
    virtual DWORD GetBarStyle() const { return m_dwBarStyle; }
    virtual DWORD GetCurrentAlignment() const { return m_dwBarStyle & CBRS_ALIGN_ANY; }
    // Whether the bar sits in a dialog (it then takes the button colours
    // unless it is in the visual manager's style).
    virtual BOOL IsDialogControl() const { return m_bIsDlgControl; }
    // The second border query: 0 asks for an etched line along the top.
    virtual int GetSecondBorderQuery() const { return 1; }

    DWORD m_dwBarStyle = 0;
    BOOL m_bIsDlgControl = FALSE;
};

class CDARAControlBar : public CDARABaseControlBar {
    DECLARE_DYNAMIC(CDARAControlBar)
public:
    CDARAControlBar() = default;
};

// The bar that docked bars sit in along a frame edge.
class CDARADockBar : public CDARABaseControlBar {
    DECLARE_DYNAMIC(CDARADockBar)
public:
    CDARADockBar() = default;
};

class CDARADialogBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARADialogBar)
public:
    CDARADialogBar() = default;
    // The dialog bar paints its own background.
    BOOL m_bOwnBackground = FALSE;
};

class CDARACaptionBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARACaptionBar)
public:
    CDARACaptionBar() = default;
    BOOL m_bIsMessageBarMode = FALSE;
    COLORREF m_clrBarBackground = (COLORREF)-1;
};

class CDARADockingControlBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARADockingControlBar)
public:
    CDARADockingControlBar() = default;
};

// The slider between docked bars.
class CDARASlider : public CDARABaseControlBar {
    DECLARE_DYNAMIC(CDARASlider)
public:
    CDARASlider() = default;
};

// A caption button of a docking bar or mini frame.
class CDARACaptionButton : public CObject {
public:
    CDARACaptionButton() = default;
    // The glyph for the bar's orientation and maximised state.
    virtual int GetIconID(BOOL /*bHorz*/, BOOL /*bMaximized*/) const { return m_nGlyph; }

    CRect m_rect;
    int m_nGlyph = 5;
    BOOL m_bPushed = FALSE;
    BOOL m_bFocused = FALSE;
    BOOL m_bHighlighted = FALSE;
    COLORREF m_clrForeground = (COLORREF)-1;
};
