// The look companion of the library's dialogs, property pages and sheets:
// skins the plain child controls in the visual manager's style (by window
// class), extends the frame into the client area as glass, answers the
// static and button colours, and cooperates with a library popup menu that
// was opened from one of the dialog's controls.
#pragma once

#include "classlib/Afx.h"

#include "officeui/docking/DARABaseControlBar.h"

#include <uxtheme.h>

// A caption button of a dialog whose caption the visual manager draws: the
// hit code says which (19 close, 26 maximize, 27 minimize, 28 help).
class CDARADialogCaptionButton : public CDARACaptionButton {
public:
    // The base's hit code too: the looks choose the button's glyph by it.
    explicit CDARADialogCaptionButton(int nHit) : CDARACaptionButton(static_cast<UINT>(nHit)), m_nHitCode(nHit) {}
    int m_nHitCode;
};

extern const UINT VUZU_ONAFTERUPDATECAPTION;

class CDARAPopupMenu;

class CDARADialogLook {
public:
    explicit CDARADialogLook(CWnd& owner);
    virtual ~CDARADialogLook();
    CDARADialogLook(const CDARADialogLook&) = delete;
    CDARADialogLook& operator=(const CDARADialogLook&) = delete;

    // Sets both flags and, with a window, wraps the plain children (once
    // each) and tells every child which style to draw in.
    void EnableVisualManagerLook(BOOL bEnable, BOOL bNCArea = FALSE, const CList<UINT, UINT>* plstNonSubclassedItems = nullptr);
    BOOL EnableAero(MARGINS& margins);
    BOOL HasAeroMargins() const;
    void ClearAeroAreas(CDC* pDC);
    void OnDWMCompositionChanged();

    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    BOOL PreTranslateMessage(MSG* pMsg);
    // The library popup menu opened from a control of this window (null
    // when it closes); a thread mouse hook closes it on clicks elsewhere.
    void SetActiveMenu(CDARAPopupMenu* pMenu);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    void OnActivate(UINT nState, CWnd* pWndOther);
    void OnNcActivate(BOOL& bActive);
    void OnDestroy();
    void OnChangeVisualManager();
    // The border style, window region and caption buttons for a caption
    // the visual manager draws (bOwnerDrawn) or the system's.
    void ApplyCaptionStyle(BOOL bOwnerDrawn);
    // WM_SIZE of the owner: whether its default processing runs (only when
    // minimized, maximized or coming back from a maximize); records whether
    // this size event was a maximize.
    static BOOL SizeNeedsDefault(UINT nType, BOOL& bWasMaximized);
    // WM_SETTEXT of the owner after its default processing: a caption the
    // visual manager draws is drawn again with the new text.
    void OnSetText(LRESULT lDefaultResult);

    // The caption drawn by the visual manager: engaged when the style and
    // the caption flag are on and the manager draws captions.
    BOOL IsOwnerDrawCaption() const;
    void UpdateCaptionButtons();
    void UpdateCaptionButtonsState();
    int GetCaptionHeight() const;
    CRect GetCaptionRect() const;
    BOOL OnNcPaint();
    BOOL OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    UINT HitTest(CPoint point) const;
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnMouseMove(CPoint point);
    BOOL OnLButtonDown(CPoint point);
    BOOL OnLButtonUp(CPoint point);
    void OnTrackCaptionButtons(CPoint point);
    void StopCaptionButtonsTracking();
    void RedrawCaptionButton(CDARACaptionButton* pButton);
    CDARADialogCaptionButton* FindCaptionButton(int nHit) const;
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    // The caption's share of a window message of the owner: TRUE with the
    // result when the look answered it, FALSE when the owner's own handling
    // runs (after the look has taken what it needs).
    BOOL HandleCaptionMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The command a caption button sends when released on.
    UINT CaptionButtonCommand(int nHit) const;
    const CObList& GetCaptionButtons() const { return m_lstCaptionSysButtons; }

    // A press at a screen point while a library popup menu is open: on the
    // menu's edges, or outside its chain, the menu closes; TRUE when the
    // press is used up (on the menu's edges or on the button that opened
    // it). Nothing while toolbars are being customized.
    BOOL ProcessMouseClick(POINT pt);
    BOOL ProcessMouseMove(POINT pt);

    static CDARAPopupMenu* GetActiveMenu() { return s_pActiveMenu; }

    CWnd& m_Dlg;
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bVisualManagerNCArea = FALSE;
    CArray<CWnd*, CWnd*> m_arSubclassedCtrls;
    MARGINS m_AeroMargins = {0, 0, 0, 0};
    BOOL m_bTransparentStaticCtrls = TRUE;
    int m_nHotSysButton = 0;
    int m_nHitSysButton = 0;
    CObList m_lstCaptionSysButtons;
    CRect m_rectRedraw;
    BOOL m_bWindowPosChanging = FALSE;
    BOOL m_bHasBorder = FALSE;
    BOOL m_bIsWindowRgn = FALSE;

    // The wrapper class for a child window class, null when the child keeps
    // its platform look. Classes of other parts of the library are found by
    // name, so a program without them simply keeps those children plain.
    static CWnd* CreateWrapperFor(LPCTSTR lpszClassName, DWORD dwStyle);

private:
    void RedrawOwner();
    void RedrawFrame();
    // A toolbar left with the focus after a menu closed gives it back.
    void FocusDialogAwayFromToolbar();
    // The client strips that the glass margins cover.
    void GetAeroStrips(CRect strips[4]) const;

    static LRESULT CALLBACK MouseHook(int nCode, WPARAM wParam, LPARAM lParam);
    static CDARAPopupMenu* s_pActiveMenu;
    static HHOOK s_hookMouse;
    static CDARADialogLook* s_pHookedLook;
};
