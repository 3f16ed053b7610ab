// A desktop application bar: a top-level window that docks to an edge of
// the screen and reserves that strip of the work area through the shell's
// application-bar protocol, or floats as an ordinary window. It can
// auto-hide to a 2-pixel strip, stay on top, be dragged from edge to edge
// and keep its placement in the registry.
#pragma once

#include "classlib/Afx.h"

#include <shellapi.h>

class CDARAAppBarWnd : public CWnd {
    DECLARE_SERIAL(CDARAAppBarWnd)
public:
    CDARAAppBarWnd();
    ~CDARAAppBarWnd() override = default;

    static constexpr int kFloating = -2;
    // Allowed states.
    static constexpr DWORD kAllowLeftRight = 0x01;
    static constexpr DWORD kAllowTopBottom = 0x02;
    static constexpr DWORD kAllowFloating = 0x04;
    static constexpr DWORD kAllowAutoHide = 0x10;
    static constexpr DWORD kAllowAlwaysOnTop = 0x20;
    // The strip an auto-hidden bar leaves on its edge.
    static constexpr int kHiddenThickness = 2;

    // The shell's application-bar entry point; tests put a fake shell here.
    static UINT_PTR(WINAPI* s_pfnAppBarMessage)(DWORD dwMessage, PAPPBARDATA pData);
    // "VUZU_APPBAR_CALLBACK": the shell's notifications to the bar.
    static UINT GetCallbackMessage();

    BOOL SetSide(int nSide);
    BOOL Float();
    BOOL SetAutoHide(BOOL bOn);
    BOOL SetAlwaysOnTop(BOOL bOn);
    int GetSide() const { return m_nSide; }
    BOOL IsRegistered() const { return m_bRegistered; }
    BOOL IsAutoHidden() const { return m_bAutoHidden; }
    BOOL IsSlidOut() const { return m_bSlidOut; }
    virtual BOOL LoadState(LPCTSTR lpszProfileName, int nIndex);
    virtual BOOL SaveState(LPCTSTR lpszProfileName, int nIndex);

    // Shell protocol.
    BOOL Register();
    BOOL Unregister();
    void QueryPos(CRect& rect);
    void SetPos(CRect& rect);
    UINT GetTaskbarState();
    HWND GetAutoHideBar(int nEdge);
    BOOL SetAutoHideBar(int nEdge, BOOL bRegister);

    virtual void CalcBorderSize(CRect& rect) const;
    virtual void GetCaptionRect(CRect& rect) const;
    virtual CString GetCaptionText() const;
    virtual void DrawBorder(CDC* pDC);
    virtual void DrawCaption(CDC* pDC);
    virtual LRESULT HitTest(CPoint ptScreen, BOOL bDetectCaption);
    virtual BOOL IsFloating() const { return !m_bRegistered; }
    virtual void GetScreenRect(CRect& rect) const;
    virtual void OnAppBarPosChanged();
    virtual void OnAppBarFullScreenApp(BOOL bOpen);
    virtual void OnAppBarWindowArrange(BOOL /*bBegin*/) {}
    virtual void OnAppBarStateChange(BOOL bAutoHide, BOOL bAlwaysOnTop);

    // The drag's choice for a cursor position: a side 0 to 3, or floating.
    int SideForPoint(CPoint ptScreen, BOOL bCtrl) const;
    void SlideOut();
    void SlideIn();

    BOOL m_bAutoHideWanted = FALSE;
    BOOL m_bAlwaysOnTop = FALSE;
    int m_nSide = ABE_TOP;
    int m_nDockDims[4] = {80, 60, 80, 60};
    CRect m_rectFloat = CRect(0, 0, 0, 0);
    BOOL m_bNoSlideAnimation = FALSE;
    int m_nCaptionHeight;
    HWND m_hwndTitle = nullptr;
    DWORD m_dwAllowedStates = 0x37;
    CRect m_rectDocked = CRect(0, 0, 0, 0);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillData(APPBARDATA& data) const;
    void QueryDockedRect(CRect& rect);
    void SetDockedRect(int nSide, CRect rect, BOOL bMove, BOOL bNoSetPos);
    BOOL DockToSide(int nSide, BOOL bMove, BOOL bNoSetPos);
    BOOL SetAutoHideState(BOOL bOn, BOOL bMove, BOOL bNoSetPos);
    void SlideWindow(const CRect& rectTarget);
    void UpdateDockedRect();
    CRect StripOf(int nSide, int nThickness) const;
    void OnDragMove(CPoint ptScreen);
    void OnDragEnd();
    void OnDragCancel();
    void OnNcPaint();

    BOOL m_bRegistered = FALSE;
    BOOL m_bAutoHidden = FALSE;
    BOOL m_bSlidOut = FALSE;
    BOOL m_bDockedInDrag = FALSE;
    BOOL m_bDragging = FALSE;
    CRect m_rectDrag = CRect(0, 0, 0, 0);
    CPoint m_ptPress;
    int m_nPrevSide = ABE_TOP;
    // Where a cancelled drag puts the bar back: registered or floating at
    // the press, and the floating rectangle then.
    BOOL m_bRegisteredAtPress = FALSE;
    CRect m_rectFloatAtPress = CRect(0, 0, 0, 0);
    BOOL m_bInSizeMove = FALSE;
    BOOL m_bUpdatingFromMove = FALSE;
    BOOL m_bInSetPos = FALSE;
    BOOL m_bPlacing = FALSE;
    static HWND s_hwndAboveFullScreen;
};
