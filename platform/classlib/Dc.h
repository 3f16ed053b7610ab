// Device contexts. A CDC has an output DC (m_hDC) where drawing goes and an
// attribute DC (m_hAttribDC) that queries read; they are the same handle
// except in print preview, where output goes to the screen and metrics come
// from the printer.
#pragma once

#include "classlib/GdiObject.h"

class CWnd;

// Where a print job's document and page calls go. Tests install one to take
// pages drawn on a memory DC instead of a printer's.
class GwPrintSeam {
public:
    // A test may own its seam through a pointer to this base, so deletion has to reach the derived
    // class.
    virtual ~GwPrintSeam() = default;
    // These calls take the raw DC handle and mirror the GDI functions of the same names, so an
    // implementation can forward one unchanged and record or replace another.
    virtual int StartDoc(HDC dc, const DOCINFOW* info) = 0;
    virtual int StartPage(HDC dc) = 0;
    virtual int EndPage(HDC dc) = 0;
    virtual int EndDoc(HDC dc) = 0;
    virtual int AbortDoc(HDC dc) = 0;
};
// Null restores the system's calls. Returns the previous seam.
GwPrintSeam* GwSetPrintSeam(GwPrintSeam* seam);

// Most members are thin forwards to GDI. Drawing, clipping and selection use m_hDC directly. The
// inline metric and state queries use m_hAttribDC and fall back to m_hDC when it is null. Keep
// that split when adding a member: a layout query sent to m_hDC would measure the screen in print
// preview instead of the printer.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    ~CDC() override;
    // Not copyable: two objects holding one handle could not tell which of them has to release it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Null means there is no output DC, and GDI calls made through the object then fail.
    HDC m_hDC = nullptr;
    // Null is a valid state and means that queries go to m_hDC.
    HDC m_hAttribDC = nullptr;
    // IsPrinting returns this flag without looking at the device, so holding a printer's handle
    // does not by itself make it true.
    BOOL m_bPrinting = FALSE;

    HDC GetSafeHdc() const { return m_hDC; }
    // Lets the object be passed straight to Win32 functions. It yields the output handle, so a
    // metric query made this way bypasses the attribute DC.
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC dc);
    static void DeleteTempMap();

    BOOL Attach(HDC dc);
    HDC Detach();
    // Only stores the handle. The one it replaces is neither deleted nor released, so its owner
    // must still keep track of it.
    virtual void SetAttribDC(HDC dc) { m_hAttribDC = dc; }
    virtual void SetOutputDC(HDC dc) { m_hDC = dc; }
    // Forgets the handle without freeing it. Queries fall back to the output DC from here on.
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    // Also only forgets the handle. Queries still work if an attribute DC is set, but drawing has
    // no target until SetOutputDC is called.
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }
    BOOL IsPrinting() const { return m_bPrinting; }

    BOOL CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init);
    BOOL CreateIC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init);
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    CWnd* GetWindow() const;

    // Saves the state of the output DC only; a separate attribute DC keeps its own.
    int SaveDC() { return ::SaveDC(m_hDC); }
    // A positive value is one returned by SaveDC, a negative one counts back from the latest save.
    // After two saves that returned 1 and 2, RestoreDC(-1) undoes the second, while RestoreDC(1)
    // undoes both.
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    // In preview this describes the printer, so LOGPIXELSX may be 600 although the pixels drawn
    // are on a 96 dpi screen.
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index); }

    // Selection: the previous object, wrapped for this thread.
    CGdiObject* SelectStockObject(int index);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // GDI copies a region when it is selected, so there is no previous object to put back later.
    int SelectObject(CRgn* region);  // region type, as SelectClipRgn
    CGdiObject* SelectObject(CGdiObject* object);
    // HGDIOBJ is a void pointer, so an HPEN or HFONT lands here by implicit conversion, while a
    // CPen pointer takes its exact overload above.
    HGDIOBJ SelectObject(HGDIOBJ object);
    // Asks GDI for the pen instead of remembering it, so a pen selected with a raw GDI call is
    // found too. The three getters below work the same way.
    CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    // Maps the palette that is currently selected, so SelectPalette has to come first.
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }

    // Colours and modes.
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC ? m_hAttribDC : m_hDC); }
    COLORREF SetBkColor(COLORREF color);
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC ? m_hAttribDC : m_hDC); }
    int SetBkMode(int mode);
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC ? m_hAttribDC : m_hDC); }
    COLORREF SetTextColor(COLORREF color);
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC ? m_hAttribDC : m_hDC); }
    int SetROP2(int mode);
    int GetROP2() const { return ::GetROP2(m_hAttribDC ? m_hAttribDC : m_hDC); }
    int SetPolyFillMode(int mode);
    int SetStretchBltMode(int mode);
    // Answers for the attribute device: in preview, the colour the printer would produce.
    COLORREF GetNearestColor(COLORREF color) const { return ::GetNearestColor(m_hAttribDC ? m_hAttribDC : m_hDC, color); }

    // Coordinates.
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC ? m_hAttribDC : m_hDC); }
    // Virtual, like the viewport setters and SetWindowExt, so that a derived DC can adjust the
    // mapping. The window origin setters are not virtual and cannot be intercepted.
    virtual int SetMapMode(int mode);
    CPoint GetViewportOrg() const;
    virtual CPoint SetViewportOrg(int x, int y);
    // Forwards to the virtual overload, so a derived class overrides only the x, y form to catch
    // both.
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    CSize GetViewportExt() const;
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CPoint GetWindowOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize GetWindowExt() const;
    virtual CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    // Converts in place with the attribute DC's mapping; count is in points, not in coordinates.
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hAttribDC ? m_hAttribDC : m_hDC, points, count); }
    // A RECT has the layout of two POINTs, left/top and right/bottom, hence the count of 2. The
    // result is not normalised. With a window extent of 100, 100 on a viewport extent of 200, -200
    // and both origins at 0, the device rectangle 0, 0, 200, 200 becomes 0, 0, 100, -100, with top
    // above bottom in value.
    void DPtoLP(LPRECT rect) const { DPtoLP(reinterpret_cast<LPPOINT>(rect), 2); }
    void DPtoLP(LPSIZE size) const;
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hAttribDC ? m_hAttribDC : m_hDC, points, count); }
    void LPtoDP(LPRECT rect) const { LPtoDP(reinterpret_cast<LPPOINT>(rect), 2); }
    void LPtoDP(LPSIZE size) const;
    // HIMETRIC (0.01 mm) and device pixels, as OLE sizes are given.
    void HIMETRICtoDP(LPSIZE size) const;
    // An inch is 2540 HIMETRIC units, so at 96 pixels per inch a length of 96 pixels corresponds
    // to 2540.
    void DPtoHIMETRIC(LPSIZE size) const;

    // Clipping.
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int ExcludeClipRect(int l, int t, int r, int b);
    // The rectangle is read here, so it must not be null. As usual in GDI its right and bottom
    // edges do not count: 0, 0, 10, 10 covers pixels 0 to 9 when units are pixels.
    int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int OffsetClipRgn(int dx, int dy);
    // Clip tests ask the output DC, because its clip region decides which pixels drawing can
    // reach. Coordinates are logical.
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    // True if any part of the rectangle lies inside the clip region, which lets a paint routine
    // skip items that would not show.
    BOOL RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }
    int ExcludeUpdateRgn(CWnd* wnd);

    // Lines and shapes.
    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    // Neither uses nor moves the current position, unlike LineTo.
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    // The points of all lines lie one after another, and counts tells how many belong to each.
    // Counts of 3 and 2 need five points and a lines value of 2.
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int lines) { return ::PolyPolyline(m_hDC, points, counts, lines); }
    // GDI closes the figure from the last point to the first and fills it with the selected brush
    // according to the polygon fill mode.
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons) { return ::PolyPolygon(m_hDC, points, counts, polygons); }
    // The first curve takes four points and each further one three, starting at the previous end:
    // 4 points give one curve, 7 give two.
    BOOL PolyBezier(const POINT* points, int count) { return ::PolyBezier(m_hDC, points, count); }
    // The last two points need not lie on the ellipse. They give the directions from its centre at
    // which the arc starts and ends. Pie and Chord read their arguments the same way.
    BOOL Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) { return ::Arc(m_hDC, l, t, r, b, x3, y3, x4, y4); }
    BOOL Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) { return ::Pie(m_hDC, l, t, r, b, x3, y3, x4, y4); }
    BOOL Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4) { return ::Chord(m_hDC, l, t, r, b, x3, y3, x4, y4); }
    // Outlines with the selected pen and fills with the selected brush; select a null brush to get
    // the outline alone.
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT r, POINT p) { return RoundRect(r->left, r->top, r->right, r->bottom, p.x, p.y); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }

    // Fills and frames.
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, *brush); }
    // The brush is dereferenced here and in FillRect, so it must not be null. The frame is one
    // logical unit wide whatever pen is selected.
    void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, *brush); }
    // Inverting the same rectangle a second time restores the pixels.
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // Top and left edges in topLeft, bottom and right in bottomRight.
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // The rectangle is not const because BF_ADJUST in the flags shrinks it to the area inside the
    // edge.
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }
    // Drawn with XOR, so a second call with the same rectangle erases it.
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    // The XOR frame of a drag; the previous frame (if any) is erased first.
    // The checkerboard brush of drag rectangles (shared, never deleted).
    static CBrush* GetHalftoneBrush() { return GwGetHalftoneBrush(); }
    // The caller carries the state of the drag: it passes the rectangle and size of the last call
    // back as lastRect and lastSize, and a null lastRect for the first frame. Wrong values leave
    // traces, since XOR only erases what it exactly repeats.
    void DrawDragRect(LPCRECT rect, SIZE size, LPCRECT lastRect, SIZE lastSize, CBrush* brush = nullptr,
                      CBrush* lastBrush = nullptr);
    // Here the colour is the boundary at which filling stops. ExtFloodFill with FLOODFILLSURFACE
    // reverses this and spreads only across that colour.
    BOOL FloodFill(int x, int y, COLORREF color) { return ::FloodFill(m_hDC, x, y, color); }
    BOOL ExtFloodFill(int x, int y, COLORREF color, UINT type) { return ::ExtFloodFill(m_hDC, x, y, color, type); }
    // Uses the brush selected in the DC, whereas FillRgn takes its own. The region is dereferenced
    // and must not be null.
    BOOL PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, *region); }
    BOOL FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, *region, *brush); }
    BOOL FrameRgn(CRgn* region, CBrush* brush, int w, int h) { return ::FrameRgn(m_hDC, *region, *brush, w, h); }
    BOOL InvertRgn(CRgn* region) { return ::InvertRgn(m_hDC, *region); }

    // Icons, states and bitmaps.
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
    BOOL DrawState(CPoint p, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr);
    BOOL DrawState(CPoint p, CSize size, CBitmap* bitmap, UINT flags, CBrush* brush = nullptr);
    BOOL DrawState(CPoint p, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr);
    // The brush has no default here. With one, an icon call that leaves the brush out would match
    // both icon overloads and not compile.
    BOOL DrawState(CPoint p, CSize size, HICON icon, UINT flags, CBrush* brush);
    BOOL DrawState(CPoint p, CSize size, LPCWSTR text, UINT flags, BOOL prefixText = TRUE, int length = 0,
                   HBRUSH brush = nullptr);
    // There is no source, so only raster operations that combine the brush and the destination
    // apply, such as PATCOPY or DSTINVERT.
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    BOOL BitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, DWORD rop);
    BOOL MaskBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, CBitmap& mask, int mx, int my, DWORD rop);
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, UINT transparent);
    BOOL AlphaBlend(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, BLENDFUNCTION blend);
    BOOL GradientFill(TRIVERTEX* vertices, ULONG count, void* mesh, ULONG meshCount, DWORD mode);
    // Reads the output DC, where the pixels are. GDI returns CLR_INVALID for a point outside the
    // clip region.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    // Returns success rather than the colour actually set, which spares GDI from reporting it
    // back; prefer it to SetPixel when the result is not needed.
    BOOL SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }

    // Text.
    BOOL TextOut(int x, int y, LPCWSTR text, int length);
    BOOL TextOut(int x, int y, const class CString& text);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT length, const INT* widths);
    CSize TabbedTextOut(int x, int y, LPCWSTR text, int length, int tabs, const INT* tabStops, int origin);
    int DrawText(LPCWSTR text, int length, LPRECT rect, UINT format);
    int DrawText(const class CString& text, LPRECT rect, UINT format);
    int DrawTextEx(LPWSTR text, int length, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params);
    BOOL GrayString(CBrush* brush, GRAYSTRINGPROC output, LPARAM data, int length, int x, int y, int w, int h);
    CSize GetTextExtent(LPCWSTR text, int length) const;
    CSize GetTextExtent(const class CString& text) const;
    CSize GetOutputTextExtent(LPCWSTR text, int length) const;
    CSize GetTabbedTextExtent(LPCWSTR text, int length, int tabs, const INT* tabStops) const;
    BOOL GetTextMetrics(LPTEXTMETRICW metrics) const { return ::GetTextMetricsW(m_hAttribDC ? m_hAttribDC : m_hDC, metrics); }
    // Measures the font of the output DC. In preview it can differ from GetTextMetrics, which
    // gives the printer's figures that layout should rest on.
    BOOL GetOutputTextMetrics(LPTEXTMETRICW metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }
    int GetTextFace(int count, LPWSTR face) const { return ::GetTextFaceW(m_hAttribDC ? m_hAttribDC : m_hDC, count, face); }
    int SetTextCharacterExtra(int extra) { return ::SetTextCharacterExtra(m_hDC, extra); }
    // The range includes both ends, so widths needs last - first + 1 entries: 26 for A to Z.
    BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const { return ::GetCharWidth32W(m_hAttribDC ? m_hAttribDC : m_hDC, first, last, widths); }

    // Printing: documents and pages (through the print seam when a test set one).
    int StartDoc(LPDOCINFOW info);
    int StartDoc(LPCWSTR name);
    // Pages are bracketed by StartPage and EndPage between StartDoc and EndDoc. AbortDoc takes the
    // place of EndDoc when a job is given up.
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    // Goes straight to GDI, as GwPrintSeam has no call for it. GDI expects the procedure to be set
    // before StartDoc.
    int SetAbortProc(ABORTPROC proc) { return ::SetAbortProc(m_hDC, proc); }
    int Escape(int escape, int count, LPCSTR input, LPVOID output) { return ::Escape(m_hDC, escape, count, input, output); }

    // Paths and metafiles.
    BOOL BeginPath() { return ::BeginPath(m_hDC); }
    // Closes the bracket opened by BeginPath. FillPath, StrokePath and SelectClipPath work only on
    // a path that has been closed like this.
    BOOL EndPath() { return ::EndPath(m_hDC); }
    BOOL AbortPath() { return ::AbortPath(m_hDC); }
    // GDI discards the path once it is used, here as in StrokePath, so one path cannot be filled
    // and then stroked by calling both.
    BOOL FillPath() { return ::FillPath(m_hDC); }
    BOOL StrokePath() { return ::StrokePath(m_hDC); }
    BOOL SelectClipPath(int mode) { return ::SelectClipPath(m_hDC, mode); }
    // Scales the picture to fit bounds, given in logical units. The metafile handle stays with the
    // caller.
    BOOL PlayMetaFile(HENHMETAFILE meta, LPCRECT bounds) { return ::PlayEnhMetaFile(m_hDC, meta, bounds); }
};

// The DC of one WM_PAINT: BeginPaint in the constructor, EndPaint in the
// destructor.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    // Create one per WM_PAINT and only while handling it: BeginPaint validates the update region,
    // so a second one would find nothing left to paint.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and needed again by EndPaint, so leave it unchanged. Its rcPaint tells
    // which part of the client area needs drawing.
    PAINTSTRUCT m_ps{};

protected:
    // EndPaint needs the window as well as the paint structure, so the handle is kept for the
    // destructor.
    HWND m_hWnd;
};

// A window's client area (GetDC / ReleaseDC).
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    // ReleaseDC takes the window together with the DC, so the handle is kept until destruction.
    HWND m_hWnd;
};

// The whole window, non-client area included (GetWindowDC / ReleaseDC).
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    // The origin is the top left corner of the window, not of its client area, so client
    // coordinates are off by the border and caption.
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};

// Records drawing into an enhanced metafile. The attribute DC (the screen
// unless set) answers metric queries while recording.
class CMetaFileDC : public CDC {
    DECLARE_DYNAMIC(CMetaFileDC)
public:
    CMetaFileDC() = default;
    ~CMetaFileDC() override;
    BOOL CreateEnhanced(CDC* reference, LPCWSTR fileName, LPCRECT bounds, LPCWSTR description);
    // Ends the recording; the caller owns the metafile.
    HENHMETAFILE CloseEnhanced();

private:
    bool m_ownsAttrib = false;
};
