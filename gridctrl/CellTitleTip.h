// The title tip: a small topmost popup that shows a cell's text in full when
// it does not fit in the cell, or as several lines when it holds semicolons.
// It hides itself as soon as the mouse leaves the cell or anything is
// clicked or typed, and passes those clicks and keys on to the window below.
#pragma once

#include "classlib/Afx.h"

class CCellTitleTip : public CWnd {
public:
    CCellTitleTip();
    ~CCellTitleTip() override;

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    virtual BOOL Create(CWnd* parent);

    // Rectangles in the parent's client coordinates; colours may be
    // CLR_DEFAULT.
    void Show(CRect titleRect, LPCWSTR text, int xOffset, LPCRECT hoverRect, const LOGFONTW* font, COLORREF textColor,
              COLORREF backColor);
    void Hide();
    void SetParentWnd(CWnd* parent) { m_pParentWnd = parent; }

protected:
    void OnMouseMove(UINT flags, CPoint point);
    // Hands a mouse message at a screen point to the window under it.
    BOOL ForwardMouse(UINT message, WPARAM wParam, CPoint screen);
    DECLARE_MESSAGE_MAP()

    CWnd* m_pParentWnd = nullptr;
    CRect m_rectHover;
    DWORD m_dwLastLButtonDown = ULONG_MAX;
    DWORD m_dwDblClickMsecs;
    BOOL m_bCreated = FALSE;
};
