// Splitter windows: panes (views) in rows and columns separated by bars the
// user drags. Static splitters have a fixed grid; dynamic ones split and
// join panes on request. The layout, drawing and tracking steps are virtual
// so that programs can change how bars look and move.
#pragma once

#include "classlib/FrameWnd.h"

#define SPLS_DYNAMIC_SPLIT 0x0001
#define SPLS_INVERT_TRACKER 0x0002

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
    enum HitTestValue {
        noHit = 0,
        vSplitterBox = 1,
        hSplitterBox = 2,
        bothSplitterBox = 3,
        vSplitterBar1 = 101,  // between rows
        vSplitterBar15 = 115,
        hSplitterBar1 = 201,  // between columns
        hSplitterBar15 = 215,
        splitterIntersection1 = 301,
        splitterIntersection225 = 525
    };
    struct CRowColInfo {
        int nMinSize;
        int nIdealSize;
        int nCurSize;
    };

    CSplitterWnd();
    ~CSplitterWnd() override;

    // A dynamic splitter of at most maxRows x maxCols (each 1 or 2) whose
    // first pane comes from the context's view class.
    BOOL Create(CWnd* parent, int maxRows, int maxCols, SIZE minPane, CCreateContext* context,
                DWORD style = WS_CHILD | WS_VISIBLE | SPLS_DYNAMIC_SPLIT, UINT id = AFX_IDW_PANE_FIRST);
    // A fixed grid of rows x cols (at most 16 each); the panes are made
    // with CreateView.
    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    virtual BOOL CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    void GetRowInfo(int row, int& current, int& minimum) const;
    void SetRowInfo(int row, int ideal, int minimum);
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void SetColumnInfo(int col, int ideal, int minimum);
    CWnd* GetPane(int row, int col) const;
    BOOL IsChildPane(CWnd* wnd, int* row, int* col);
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }

    virtual void RecalcLayout();
    virtual CWnd* GetActivePane(int* row = nullptr, int* col = nullptr);
    virtual void SetActivePane(int row, int col, CWnd* wnd = nullptr);
    virtual BOOL SplitRow(int cyBefore);
    virtual BOOL SplitColumn(int cxBefore);
    virtual void DeleteRow(int row);
    virtual void DeleteColumn(int col);
    // Draws one part (null DC: invalidates it).
    virtual void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect);
    virtual void OnInvertTracker(const CRect& rect);

    // Dragging, also for programs that start it themselves.
    virtual int HitTest(CPoint point) const;
    virtual void GetHitRect(int hit, CRect& rect);
    virtual void GetInsideRect(CRect& rect) const;
    virtual void StartTracking(int hit);
    virtual void StopTracking(BOOL accept);
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);
    virtual void SetSplitCursor(int hit);

protected:
    virtual void DrawAllSplitBars(CDC* dc, int cxInside, int cyInside);
    BOOL CreateCommon(CWnd* parent, SIZE minPane, DWORD style, UINT id);
    // The first pixel of a row or column and its size, as laid out.
    int ColumnLeft(int col) const;
    int RowTop(int row) const;

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnLButtonDownMessage(WPARAM, LPARAM);
    LRESULT OnLButtonUpMessage(WPARAM, LPARAM);
    LRESULT OnMouseMoveMessage(WPARAM, LPARAM);
    LRESULT OnSetCursorMessage(WPARAM, LPARAM);
    LRESULT OnKeyDownMessage(WPARAM, LPARAM);
    LRESULT OnCancelModeMessage(WPARAM, LPARAM);
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()

public:
    // Sizes of the parts (protected in spirit: programs tune them).
    int m_cxSplitter, m_cySplitter;
    int m_cxBorderShare, m_cyBorderShare;
    int m_cxSplitterGap, m_cySplitterGap;
    int m_cxBorder, m_cyBorder;
    int m_nMaxRows = 0, m_nMaxCols = 0;
    int m_nRows = 0, m_nCols = 0;
    BOOL m_bHasHScroll = FALSE, m_bHasVScroll = FALSE;
    CRowColInfo* m_pColInfo = nullptr;
    CRowColInfo* m_pRowInfo = nullptr;
    BOOL m_bTracking = FALSE, m_bTracking2 = FALSE;
    CPoint m_ptTrackOffset;
    CRect m_rectLimit;
    CRect m_rectTracker, m_rectTracker2;
    int m_htTrack = noHit;
    CRuntimeClass* m_pDynamicViewClass = nullptr;
    CSize m_sizeMin;
};
