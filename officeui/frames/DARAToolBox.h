// The tool box: pages of tools shown as a list (image and label) or a grid
// (images only), one tool of a page selected at a time. Pages live in the
// task groups of a tasks pane in tool-box mode (CDARAToolBoxEx).
#pragma once

#include "officeui/docking/DARAControlBar.h"

class CDARAToolBoxEx;

class CDARAToolBoxButton : public CObject {
public:
    CString m_strLabel;
    int m_iImage = -1;
    BOOL m_bIsHighlighted = FALSE;
    BOOL m_bIsChecked = FALSE;
    CRect m_rect;
    int m_nID = -1;
};

class CDARAToolBoxPage : public CDARAControlBar {
    DECLARE_DYNCREATE(CDARAToolBoxPage)
public:
    enum Mode { ToolBoxPageMode_Default = 0, ToolBoxPageMode_Images = 1 };

    CDARAToolBoxPage() = default;
    ~CDARAToolBoxPage() override;

    // The images, a strip of cx-wide images; FALSE when it cannot be made.
    BOOL SetImages(HIMAGELIST hImages);
    int AddTool(LPCTSTR lpszLabel, int iImage = -1);
    void SetMode(int nMode);
    int GetMode() const { return m_nMode; }
    int GetToolCount() const { return static_cast<int>(m_arButtons.GetSize()); }
    CDARAToolBoxButton* GetTool(int nIndex) const;
    int HitTest(CPoint point) const;
    void SetHotTool(int nTool);
    BOOL SelectTool(int nTool);
    int GetSelected() const { return m_nCheckedButton; }
    int GetRequiredHeight() const;
    void SetScrollPixels(int nPixels);
    void RecalcTools();
    CSize GetToolSize() const;

    void AdjustLayout() override;
    void DoPaint(CDC* pDC) override;
    CSize CalcFixedLayout(BOOL, BOOL) override;
    BOOL IsShownInBarsMenu() const override { return FALSE; }

    CDARAToolBoxEx* m_pToolBoxEx = nullptr;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT, CPoint) {}
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CArray<CDARAToolBoxButton*, CDARAToolBoxButton*> m_arButtons;
    CSize m_sizeImage{0, 0};
    int m_nCheckedButton = -1;
    int m_nHighlightedButton = -1;
    int m_nScrollOffset = 0;
    int m_nScrollPixels = 0;
    int m_nHiddenRows = 0;
    int m_nMode = ToolBoxPageMode_Default;
    CImageList m_Images;
};
