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
    // Custom images are recoloured from the one to the other when both set.
    COLORREF m_clrToneSrc = (COLORREF)-1;
    COLORREF m_clrToneDest = (COLORREF)-1;
    // Custom images by image number (left, right, top, bottom, centre); 0
    // takes the built-in image of the look.
    UINT m_uiMarkerBmpResID[5] = {};
    UINT m_uiMarkerLightBmpResID[5] = {};
    UINT m_uiBaseBmpResID = 0;  // the central group's background
    COLORREF m_clrBaseBackground = (COLORREF)-1;  // the diamond's fill
    COLORREF m_clrBaseBorder = (COLORREF)-1;      // and outline
    BOOL m_bUseCaptionColor = FALSE;              // hint in the active-caption colour
    BOOL m_bIsAlphaMarkers = FALSE;               // per-pixel alpha whatever the look
};

class CDARASDCentralGroup;

// One marker image with the region of its opaque pixels.
class CDARASDMarkerImage {
public:
    CDARASDMarkerImage() = default;
    ~CDARASDMarkerImage() { Free(); }
    CDARASDMarkerImage(const CDARASDMarkerImage&) = delete;
    CDARASDMarkerImage& operator=(const CDARASDMarkerImage&) = delete;
    // Loads the bitmap resource (recoloured when asked); FALSE when absent.
    BOOL Load(UINT nResId, COLORREF clrToneSrc = (COLORREF)-1, COLORREF clrToneDest = (COLORREF)-1);
    void Attach(HBITMAP hBitmap);
    void Free();
    HBITMAP GetBitmap() const { return m_hBitmap; }
    CSize GetSize() const { return m_size; }
    BOOL IsEmpty() const { return m_hBitmap == nullptr; }
    // The pixels other than the transparent colour, as a new region at the
    // offset; an empty region without an image.
    HRGN CreateOpaqueRegion(COLORREF clrTransparent, CPoint offset = CPoint(0, 0)) const;
    // Draws the image's opaque pixels at the point.
    void Draw(HDC hdc, CPoint at, COLORREF clrTransparent) const;
    // Draws them in the library's disabled look (half opaque).
    void DrawDisabled(HDC hdc, CPoint at, COLORREF clrTransparent) const;
    // Makes the faded copy an image strip makes of its images: only for an
    // image loaded with 4 bits per pixel or less, on a screen of more than 8.
    // FALSE (and the target left empty) when no copy is made.
    BOOL MakeFadedCopy(CDARASDMarkerImage& target, COLORREF clrTransparent) const;
    // Draws the opaque pixels into a 32-bit premultiplied image of the
    // given width with the alpha (0..255); the transparent ones are left.
    void DrawAlpha(DWORD* pPixels, CSize sizeTarget, CPoint at, BYTE nAlpha, COLORREF clrTransparent) const;

private:
    HBITMAP m_hBitmap = nullptr;
    CSize m_size;
    int m_nLoadedBitsPerPixel = 0;  // of the resource as loaded, 0 for an image made here
};

// The window of a side marker: its image, and in the plain look the frame
// and shade the code draws round it.
class CDARASDMarkerWindow : public CWnd {
public:
    BOOL Create(CWnd* pOwner, DWORD dwExStyle, CSize size);
    void SetImage(const CDARASDMarkerImage* pImage, BOOL bBuiltIn, BOOL bVertical);
    void Highlight(BOOL bHot);
    // Paints the marker at the origin of the DC.
    void Draw(CDC* pDC) const;
    // The marker as a 32-bit premultiplied image (transparent pixels clear);
    // the caller frees it.
    HBITMAP CreateAlphaImage() const;
    // Pushes the alpha image to the layered window (alpha look only).
    void PushAlpha();
    BOOL IsHighlighted() const { return m_bHighlighted; }
    COLORREF m_clrFrame = RGB(128, 128, 128);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    const CDARASDMarkerImage* m_pImage = nullptr;
    BOOL m_bBuiltIn = FALSE;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bVertical = FALSE;
    CSize m_size;
};

// A marker: a small topmost window of its own (the side markers) or an arm
// of the central group (4-8), hit-tested by the region of its image.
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
    // Loads the images of the marker's side in the current look.
    virtual BOOL LoadImages(const CDARASmartDockingSettings& settings);
    BOOL IsHot() const { return m_bHot; }
    BOOL IsShown() const { return m_bShown; }
    int GetMarker() const { return m_nMarker; }
    // Its place on the screen.
    CRect GetScreenRect() const { return m_rectScreen; }
    // The size of the image's opaque part.
    CSize GetImageSize() const { return CSize(m_cxImage, m_cyImage); }
    BOOL IsLayered() const { return m_bLayered; }
    BOOL IsBuiltIn() const { return m_bBuiltIn; }
    const CDARASDMarkerImage& GetNormalImage() const { return m_imageNormal; }
    const CDARASDMarkerImage& GetHotImage() const { return m_imageHot; }
    // Empty unless the normal image is one an image strip fades.
    const CDARASDMarkerImage& GetFadedImage() const { return m_imageFaded; }
    // What the marker window shows: the highlighted image (or the normal one)
    // when hot, else the faded copy (or the normal one).
    const CDARASDMarkerImage* WindowImage(BOOL bHot) const;
    CDARASDMarkerWindow* GetMarkerWindow() { return m_pWnd; }
    // Which image a marker number shows: left 0, right 1, top 2, bottom 3,
    // centre 4.
    static int ImageOf(int nMarker) { return nMarker == 8 ? 4 : nMarker % 4; }

protected:
    int m_nMarker = -1;
    CDARASDMarkerWindow* m_pWnd = nullptr;
    CDARASDMarkerImage m_imageNormal;
    CDARASDMarkerImage m_imageHot;
    CDARASDMarkerImage m_imageFaded;
    HRGN m_hRgn = nullptr;  // opaque pixels, image coordinates
    int m_cxImage = -1;
    int m_cyImage = -1;
    BOOL m_bHot = FALSE;
    BOOL m_bShown = FALSE;
    BOOL m_bLayered = FALSE;
    BOOL m_bBuiltIn = FALSE;
    CRect m_rectScreen;
};

// An arm of the central group (and its centre): drawn by the group's
// window at its place inside the group.
class CDARASDGroupArm : public CDARASmartDockingMarker {
public:
    CDARASDGroupArm() = default;
    ~CDARASDGroupArm() override;
    BOOL Create(int, CWnd*) override { return TRUE; }
    void Destroy() override {}
    void Show(BOOL bShow) override { m_bShown = bShow; }
    void PlaceOn(const CRect& rectGroup) override;
    void SetHot(BOOL bHot) override { m_bHot = bHot; }
    BOOL Contains(CPoint ptScreen) const override;

    BOOL CreateInDiamond(int nMarker, CDARASDCentralGroup* pGroup);
    void FreeRegion();
    // Draws the arm at its place in the group's DC; in the alpha look into
    // the group's 32-bit image instead.
    virtual void Draw(CDC* pDC, BOOL bAlpha);
    void DrawAlpha(DWORD* pPixels, CSize sizeGroup);
    CPoint GetOffset() const { return CPoint(m_nOffsetX, m_nOffsetY); }
    HRGN GetRegion() const { return m_hRgn; }

    CDARASDCentralGroup* m_pGroup = nullptr;
    COLORREF m_clrFrame = (COLORREF)-1;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    BOOL m_bVisible = TRUE;
};

// The window the central group draws in.
class CDARASDGroupWindow : public CWnd {
public:
    CDARASDCentralGroup* m_pGroup = nullptr;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnClose();
    DECLARE_MESSAGE_MAP()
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
    CSize GetSize() const { return m_rectScreen.Size(); }
    // Paints the group (background or diamond, then the arms) at the DC's
    // origin; the alpha look builds a 32-bit image instead.
    void Draw(CDC* pDC);
    HBITMAP CreateAlphaImage();
    BOOL IsLayered() const { return m_bLayered; }
    // The diamond's fill and outline colours.
    COLORREF m_clrFill = RGB(228, 228, 228);
    COLORREF m_clrBorder = RGB(181, 181, 181);

protected:
    void Redraw();
    CDARASDGroupWindow m_wnd;
    CDARASDMarkerImage m_imageBackground;
    HRGN m_hDiamond = nullptr;
    BOOL m_bCreated = FALSE;
    BOOL m_bShown = FALSE;
    BOOL m_bCentre = TRUE;
    BOOL m_bLayered = FALSE;
    CRect m_rectScreen;
    CDARASDGroupArm m_arms[5];
};

// The translucent window that shows where the dragged pane would go: a
// rectangle, or a rectangle with a tab where the pane would join as a tab.
// It stays below the topmost markers so that they remain in sight.
class CDARASmartDockingHintWnd : public CWnd {
public:
    ~CDARASmartDockingHintWnd() override;
    BOOL Create(CWnd* pOwner);
    void Destroy();
    void SetDraggedWnd(CWnd* pDraggedWnd) { m_pDraggedWnd = pDraggedWnd; }
    void ShowRect(const CRect& rect);
    // The bar's rectangle with a tab of the width and height at the x
    // offset, below the bar or, with the tabs on top, above it.
    void ShowTabbedRect(const CRect& rectBar, int nTabOffset, int nTabWidth, int nTabHeight, BOOL bTabsOnTop);
    void Hide();
    BOOL IsShown() const { return m_bShown; }
    BOOL IsShaped() const { return m_bShaped; }
    // The window's rectangle, the tab included.
    CRect GetRect() const { return m_rect; }
    // The tab's rectangle relative to the window; empty without a tab.
    CRect GetTabRect() const { return m_rectTab; }
    // The colour the hint is painted in: the active caption's when the
    // parameters asked for it as the hint was made.
    COLORREF HintColor() const;

protected:
    void OnPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    // Fills the client area in the hint colour, or inverts it where no
    // translucent layer is to be had.
    void Paint(HDC hdc);
    void PlaceShown(const CRect& rect);
    CWnd* m_pOwner = nullptr;
    CWnd* m_pDraggedWnd = nullptr;
    BOOL m_bShown = FALSE;
    BOOL m_bShaped = FALSE;
    BOOL m_bLayered = FALSE;
    BOOL m_bUseCaptionColor = FALSE;
    CRect m_rect;
    CRect m_rectTab;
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
    // The bar's rectangle with a tab: the place of a pane joining it as a tab.
    void PreviewTabbedRect(const CRect& rectBar, int nTabOffset, int nTabWidth, int nTabHeight);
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
    // The hint itself, for the drag frame's outline under smart docking.
    CDARASmartDockingHintWnd& Hint() { return m_hint; }

    static CDARASmartDockingSettings s_settings;
    // The look of the markers: 0 custom images, 1 plain, 2 shaded; the
    // alpha look draws with per-pixel alpha.
    static int GetTheme();
    static BOOL IsAlphaLook();
    // The look the markers were made in.
    int GetCreatedTheme() const { return m_nTheme; }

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
    int m_nTheme = -1;
};
