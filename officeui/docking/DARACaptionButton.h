// Small buttons drawn in a non-client caption (close, pin, menu of docking
// panes and mini frames). They are plain objects: the owner lays them out,
// hit-tests them and asks them to paint through the visual manager.
#pragma once

#include "classlib/Afx.h"

// Hit codes of the caption buttons.
constexpr UINT DARA_HTCLOSE = 19;
constexpr UINT DARA_HTMINFRAME_CLOSE = 20;
constexpr UINT DARA_HTPIN = 9;
constexpr UINT DARA_HTMENU = 8;
constexpr UINT DARA_HTMINFRAME_MENU = 25;

class CDARACaptionButton : public CObject {
public:
    CDARACaptionButton() = default;
    explicit CDARACaptionButton(UINT nHit, BOOL bLeftAlign = FALSE) : m_nHit(nHit), m_bLeftAlign(bLeftAlign) {}

    // The button's rectangle at its origin; empty when hidden.
    virtual CRect Bounds() const;
    virtual void Paint(CDC* pDC, BOOL bActive, BOOL bHorz, BOOL bState, BOOL bDisabled);
    // The standard glyph for the hit code, orientation and state; -1 none.
    virtual int GlyphIndex(BOOL bHorz, BOOL bState) const;
    // What the look draws: an explicit glyph when set, else by hit code.
    virtual int GetIconID(BOOL bHorz, BOOL bMaximized) const
    {
        return m_nGlyph >= 0 ? m_nGlyph : GlyphIndex(bHorz, bMaximized);
    }
    void Move(CPoint ptOrigin);
    CSize GetSize() const { return Bounds().Size(); }

    // Margins on each side of the glyph.
    static const int s_nMarginHorz = 3;
    static const int s_nMarginVert = 4;

    CRect m_rect;  // placed rectangle (the owner's window coordinates)
    int m_nGlyph = -1;
    BOOL m_bPushed = FALSE;
    BOOL m_bFocused = FALSE;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bHidden = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bDroppedDown = FALSE;
    COLORREF m_clrForeground = (COLORREF)-1;
    UINT m_nHit = 0;
    BOOL m_bLeftAlign = FALSE;
    CPoint m_ptOrigin = CPoint(0, 0);
    // Shown by the owner's tooltip instead of the text of the button's kind.
    CString m_strToolTip;
};

// A caption button with an explicit rectangle.
class CDARAFixedCaptionButton : public CDARACaptionButton {
public:
    explicit CDARAFixedCaptionButton(UINT nHit) : CDARACaptionButton(nHit, FALSE) {}
    CRect Bounds() const override { return m_rectFixed; }
    CRect m_rectFixed;
};

// A caption button that opens a popup menu.
class CDARADropCaptionButton : public CDARACaptionButton {
public:
    CDARADropCaptionButton() = default;
    CDARADropCaptionButton(UINT nHit, BOOL bLeftAlign) : CDARACaptionButton(nHit, bLeftAlign) {}
    void Paint(CDC* pDC, BOOL bActive, BOOL bHorz, BOOL bState, BOOL bDisabled) override;
    int GlyphIndex(BOOL bHorz, BOOL bState) const override;
    // Runs the menu under the button; answers the chosen command (0 none).
    UINT RunMenu(HMENU hMenu, CWnd* pOwner);

    UINT m_nLastCommand = 0;
    BOOL m_bPlainMenu = TRUE;
    BOOL m_bMenuOpen = FALSE;
};
