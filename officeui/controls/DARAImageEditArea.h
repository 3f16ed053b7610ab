// The pixel area of the button image editor: an owner-drawn button that
// shows a small bitmap magnified as a grid of cells and edits it with six
// tools (pen, flood fill, line, rectangle, ellipse, colour picker).
#pragma once

#include "classlib/Afx.h"

class CDARAButtonImageEditor;

class CDARAImageEditArea : public CButton {
public:
    enum Tool { ToolPen = 0, ToolFill = 1, ToolLine = 2, ToolRectangle = 3, ToolEllipse = 4, ToolPicker = 5 };

    explicit CDARAImageEditArea(CDARAButtonImageEditor* pOwner);
    ~CDARAImageEditArea() override;

    void SetBitmap(CBitmap* pBitmap);
    void SetPenColor(COLORREF color);
    COLORREF GetPenColor() const { return m_clrDraw; }
    CSize GetCellSize() const { return CSize(m_nCellWidth, m_nCellHeight); }

    void ClientToPixel(CPoint& point) const;
    void PixelRectToClient(CRect& rect) const;
    void SetPixelAt(CPoint point);
    void FloodFillAt(CPoint pixel);

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

protected:
    void PreSubclassWindow() override;
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCancelMode();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    // The cells of the bitmap, from the client origin (the cell field).
    CRect CellField() const;
    CRect PressField() const;
    BOOL CanEdit() const;
    void DrawShape(CDC* pDC, int tool, const CRect& pixels) const;
    void DrawBand(const CRect& pixels);
    void InvalidatePreview();
    void LoadCursors();

public:
    CRect m_rectPreview;  // in the owner's client coordinates; set by the owner
private:
    COLORREF m_clrDraw = RGB(0, 0, 0);
    CDC m_dcMem;
    int m_nBitmapWidth = 0;
    int m_nBitmapHeight = 0;
    CBitmap* m_pBitmap = nullptr;
public:
    int m_nTool = ToolPen;  // set by the owner
private:
    HCURSOR m_hCursors[6] = {};
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    CDARAButtonImageEditor* m_pOwner = nullptr;
    CPen m_penDraw;
    CPen m_penFeedback;
    CRect m_rectDrag;
};
