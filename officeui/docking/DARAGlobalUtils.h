// What the docking classes share: finding the dock manager of any frame, the
// side test of a point against a bar or frame, work-area clamping, forced
// layout refresh, re-parenting of bar lists, rectangle rotation, the window
// icon of a frame and the currency and decimal text conversions.
#pragma once

#include "classlib/Afx.h"

#include <oleauto.h>

class CDARABarContainerManager;
class CDARADockManager;
class CDARABaseControlBar;
class CDARADockingControlBar;

class CDARAGlobalUtils {
public:
    CDARAGlobalUtils() = default;
    virtual ~CDARAGlobalUtils() = default;

    // The one object of the process.
    static CDARAGlobalUtils& Instance();

    // The dock manager a frame, MDI child or mini frame works with; null for
    // anything else (a dialog or property sheet also sets m_bDialogApp).
    static CDARADockManager* GetDockManager(CWnd* pWnd);

    // The side of pBar's rectangle (else of lpRect) whose band holds the
    // point: bands outside the edges with bOuterEdge, across them without.
    // Sides are tried top, left, bottom, right, each only when enabled.
    BOOL CheckAlignment(CPoint point, CDARABaseControlBar* pBar, int nSensitivity, const CDARADockManager* pDockManager,
                        BOOL bOuterEdge, DWORD& dwAlignment, DWORD dwEnabledDockBars = CBRS_ALIGN_ANY,
                        LPCRECT lpRectBounds = nullptr) const;

    // The pane of a group a point aims at, and the side of it (inner bands,
    // all sides), or a tab-area or caption hit. The target stays null when
    // the group has nothing there; the tab-area and caption flags are still
    // refreshed. FALSE only without a container manager.
    BOOL FindDockTarget(const CDARABarContainerManager* pManager, CPoint point, CDARADockingControlBar*& pTarget,
                        DWORD& dwAlignment, BOOL& bTabArea, BOOL& bCaption) const;
    // Where a dragged pane (or mini frame) would go inside a group: the
    // rectangle it would take beside the target, or bAttach when it would
    // join the target as a tab. Outputs stay cleared when it goes nowhere
    // (also while Ctrl is held).
    void GetDockingTarget(const CDARABarContainerManager* pManager, CWnd* pDraggedWnd, CPoint point, CRect& rect,
                          BOOL& bAttach, CDARADockingControlBar*& pTarget) const;
    // Reads whether Ctrl is held; tests replace it.
    static SHORT(WINAPI* s_pfnGetKeyState)(int nVirtKey);
    // The size a dragged window's panes take when they dock, from which
    // docking carves their place: a pane's (a mini frame's pane's) window
    // grown to its minimum size; a group frame's visible group, at least
    // its minimum size; any other window's own size.
    static CSize SizeWhenDocked(CWnd* pDraggedWnd);

    BOOL CanBeAttached(CWnd* pWnd) const;
    BOOL CanFloatMulti(CWnd* pWnd) const;

    // Keeps the rectangle reachable inside the work area of its monitor (of
    // the cursor's while a mini frame is dragged); the size never changes.
    void AdjustRectToWorkArea(CRect& rect, CRect* pRectDelta = nullptr);
    // Re-lays out the dock site by resizing it one pixel and back.
    void ForceAdjustLayout(CDARADockManager* pDockManager, BOOL bForce = FALSE, BOOL bForceInvisible = FALSE);
    // Paints the dock site, its bars' captions and frames included, at once:
    // after a dock no smears of the drag are left for later paints.
    static void RepaintDockSite(CDARADockManager* pDockManager);
    void ReparentBars(CObList& lstBars, CWnd* pWndNewParent, BOOL bVisibleOnly = FALSE);
    // 90, 180 and 270 (or -90) degrees; other angles leave it unchanged.
    static void RotateRect(CRect& rect, int nAngle);

    BOOL CurrencyToString(CString& str, const CURRENCY& cy);
    BOOL StringToCurrency(CURRENCY& cy, LPCTSTR lpszText);
    BOOL DecimalToString(CString& str, const DECIMAL& dec);
    BOOL StringToDecimal(DECIMAL& dec, LPCTSTR lpszText);

    // The window's small icon; else its big icon shrunk to 16 x 16 (then
    // *pbDestroy is set and the caller destroys the icon); else the class's
    // small icon, else the class icon. NULL for no window.
    static HICON GetWndIcon(CWnd* pWnd, BOOL* pbDestroy = nullptr);

    BOOL m_bDialogApp = FALSE;
    BOOL m_bIsDragging = FALSE;
    // Set while a floating frame docks its bar where the outline or the
    // markers show.
    BOOL m_bDockingInProgress = FALSE;

    // Lets a bar dock on a side it has not enabled (nothing sets it).
    static BOOL s_bDockAnySide;
};

// The names the grid's value items use for the same conversions.
BOOL VariantCurrencyToText(const CURRENCY& cy, CString& strText);
BOOL VariantTextToCurrency(LPCTSTR lpszText, CURRENCY& cy);
BOOL VariantDecimalToText(const DECIMAL& dec, CString& strText);
BOOL VariantTextToDecimal(LPCTSTR lpszText, DECIMAL& dec);
