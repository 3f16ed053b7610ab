// Smart docking: while a floating pane is dragged, markers at the edges of
// the frame's docking area and a group of five over the pane under the
// cursor show where it can go; the marker under the cursor decides, and a
// translucent hint shows the place it would take.
#pragma once

#include "classlib/Afx.h"

// Marker numbers: 0-3 the frame's left, right, top and bottom edges, 4-7
// the same sides of the target pane, 8 join it as a tab, -1 none.
enum DARA_SD_MARKER {
    sdNONE = -1,
    sdLEFT = 0,
    sdRIGHT = 1,
    sdTOP = 2,
    sdBOTTOM = 3,
    sdCLEFT = 4,
    sdCRIGHT = 5,
    sdCTOP = 6,
    sdCBOTTOM = 7,
    sdCMIDDLE = 8,
};

// The parameters of the markers' look.
class CDARASmartDockingSettings : public CObject {
public:
    CSize m_sizeTotal = CSize(93, 93);  // the central group
    int m_nCentralGroupOffset = 5;      // inset of the diamond
    COLORREF m_clrTransparent = RGB(255, 0, 255);
    COLORREF m_clrBaseBackground = (COLORREF)-1;  // the diamond's fill
    COLORREF m_clrBaseBorder = (COLORREF)-1;      // and outline
    BOOL m_bUseCaptionColor = FALSE;              // hint in the active-caption colour
};

// A marker: a small topmost window of its own (the side markers) or an arm
// of the central group (4-8), hit-tested by its rectangle.
class CDARASmartDockingMarker : public CObject {
    DECLARE_DYNCREATE(CDARASmartDockingMarker)
public:
    CDARASmartDockingMarker() = default;
    ~CDARASmartDockingMarker() override;

    virtual BOOL Create(int nMarker, CWnd* pOwner);
    virtual void Destroy();
    virtual void Show(BOOL bShow);
    // Places a side marker on the docking area (screen coordinates).
    virtual void PlaceOn(const CRect& rectOuter);
    virtual void SetHot(BOOL bHot);
    virtual BOOL Contains(CPoint ptScreen) const;
    BOOL IsHot() const { return m_bHot; }
    BOOL IsShown() const { return m_bShown; }
    int GetMarker() const { return m_nMarker; }
    // Its place on the screen.
    CRect GetScreenRect() const { return m_rectScreen; }
    static CSize ImageSize() { return CSize(29, 29); }

protected:
    int m_nMarker = -1;
    HWND m_hWnd = nullptr;
    BOOL m_bHot = FALSE;
    BOOL m_bShown = FALSE;
    CRect m_rectScreen;
};

// The diamond-shaped group of markers 4-8 over a target pane.
class CDARASDCentralGroup : public CObject {
    DECLARE_DYNCREATE(CDARASDCentralGroup)
public:
    CDARASDCentralGroup() = default;
    ~CDARASDCentralGroup() override;

    virtual BOOL Create(CWnd* pOwner);
    virtual void Destroy();
    virtual void Show(BOOL bShow);
    // Centres the group on the rectangle; nCentre 1 shows the centre marker,
    // 0 hides it, -1 keeps it. FALSE when the group was there already.
    virtual BOOL PlaceOn(const CRect& rect, int nCentre = -1);
    virtual CDARASmartDockingMarker* MarkerOf(int nMarker);
    // Which arms show, by the target's enabled sides.
    void SetArms(DWORD dwEnabledAlignment);
    BOOL IsShown() const { return m_bShown; }
    BOOL IsCentreOn() const { return m_bCentre; }
    CRect GetScreenRect() const { return m_rectScreen; }

protected:
    HWND m_hWnd = nullptr;
    BOOL m_bShown = FALSE;
    BOOL m_bCentre = TRUE;
    CRect m_rectScreen;
    CDARASmartDockingMarker* m_arms[5] = {};
};

// The translucent window that shows where the dragged pane would go.
class CDARASmartDockingHintWnd {
public:
    ~CDARASmartDockingHintWnd();
    BOOL Create(CWnd* pOwner);
    void Destroy();
    void ShowRect(const CRect& rect);
    void Hide();
    BOOL IsShown() const { return m_bShown; }
    CRect GetRect() const { return m_rect; }

private:
    HWND m_hWnd = nullptr;
    BOOL m_bShown = FALSE;
    CRect m_rect;
};

class CDARASmartDockingManager : public CObject {
public:
    CDARASmartDockingManager() = default;
    ~CDARASmartDockingManager() override;
    CDARASmartDockingManager(const CDARASmartDockingManager&) = delete;
    CDARASmartDockingManager& operator=(const CDARASmartDockingManager&) = delete;

    BOOL Create(CWnd* pOwner, CRuntimeClass* pMarkerRTC = nullptr, CRuntimeClass* pGroupRTC = nullptr);
    void Destroy();
    // Shows the side markers the dragged pane may dock to.
    void Start(CWnd* pDraggedWnd);
    void Stop();
    void Show(BOOL bShow);
    // Highlights the marker under the point; higher numbers win.
    void TrackPoint(CPoint ptScreen);
    // The docking area, in the owner's client coordinates.
    void SetDockArea(const CRect& rectClient);
    void PreviewRect(const CRect& rect);
    void HidePreview();
    void PlaceDiamond(const CRect& rectTarget, BOOL bCentre, DWORD dwEnabledAlignment);
    void ShowDiamond(BOOL bShow, DWORD dwEnabledAlignment);
    void AbortDrag();

    int GetHighlightedMarker() const { return m_nHighlighted; }
    BOOL IsStarted() const { return m_bStarted; }
    BOOL IsCreated() const { return m_bCreated; }
    BOOL IsShown() const { return m_bShown; }
    DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    CDARASmartDockingMarker* GetMarker(int nMarker) const;
    CDARASDCentralGroup* GetCentralGroup() const { return m_pCentralGroup; }
    const CDARASmartDockingHintWnd& GetHint() const { return m_hint; }

    static CDARASmartDockingSettings s_settings;

private:
    BOOL m_bStarted = FALSE;
    BOOL m_bCreated = FALSE;
    BOOL m_bShown = FALSE;
    BOOL m_bCentralGroupShown = FALSE;
    int m_nHighlighted = sdNONE;
    CWnd* m_pOwner = nullptr;
    CWnd* m_pDraggedWnd = nullptr;
    DWORD m_dwEnabledAlignment = CBRS_ALIGN_ANY;
    CRect m_rectOuter;
    CDARASmartDockingHintWnd m_hint;
    CDARASmartDockingMarker* m_pSideMarkers[4] = {};
    CDARASDCentralGroup* m_pCentralGroup = nullptr;
};
