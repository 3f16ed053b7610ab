// The child window along one edge of a frame that holds the docked
// toolbars of that edge in rows: it keeps the rows, resolves overlaps,
// wraps bars that do not fit into extra rows, shrinks bars that may hide
// controls and stretches bars that want the whole row.
#pragma once

#include "classlib/Afx.h"
#include "classlib/WndFlags.h"

#include <vector>

class CTKPCommandBars;
class CTKPToolBar;

// Dock bar ids (top, left, right, bottom as the class library numbers them).
constexpr UINT TKP_IDW_DOCKBAR_TOP = 59419;
constexpr UINT TKP_IDW_DOCKBAR_LEFT = 59420;
constexpr UINT TKP_IDW_DOCKBAR_RIGHT = 59421;
constexpr UINT TKP_IDW_DOCKBAR_BOTTOM = 59422;

class CTKPDockBar : public CWnd {
    DECLARE_DYNAMIC(CTKPDockBar)
public:
    explicit CTKPDockBar(CTKPCommandBars* commandBars = nullptr);
    ~CTKPDockBar() override;

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    // 0 top, 1 bottom, 2 left, 3 right, from the alignment bits.
    int GetPosition() const;
    static int PositionOfStyle(DWORD style);
    BOOL IsHorizontal() const { return (style & (0x2000 | 0x8000)) != 0; }

    int Find(const CTKPToolBar* bar, int skipIndex = -1) const;
    // Docks the bar at a screen rectangle, or as a new last row with none.
    void DockCommandBar(CTKPToolBar* bar, LPCRECT rect = nullptr);
    BOOL RemoveCommandBar(CTKPToolBar* bar, int skipIndex = -1);
    // The visible bars of the row that holds entry `index`, by their left
    // (top) edge.
    void GetVisibleRow(int index, std::vector<CTKPToolBar*>& list) const;
    DWORD GetLayoutMode(BOOL horizontal, const CTKPToolBar* bar) const;
    // Number of bars (row breaks not counted).
    int GetBarCount() const;

    // Row layout, in row coordinates. AdjustRow returns the row's thickness,
    // or 0 with the row index of the bar to move out when the row does not
    // fit. Bars are moved only through a layout with a positioning handle.
    int AdjustRow(std::vector<CTKPToolBar*>& row, CPoint offset, int length, BOOL horizontal,
                  AFX_SIZEPARENTPARAMS* layout, int& overflowIndex);
    int LayoutRowWithWrap(std::vector<CTKPToolBar*> row, CPoint& offset, int length, BOOL horizontal,
                          AFX_SIZEPARENTPARAMS* layout);
    // The size the dock bar takes for an available rectangle; moves the
    // bars when the layout has a positioning handle.
    CSize CalcLayout(const CRect& available, BOOL stretch, AFX_SIZEPARENTPARAMS* layout);

    DWORD style = 0;
    std::vector<CTKPToolBar*> slots;
    CTKPCommandBars* commandBars;

protected:
    int InsertBar(CTKPToolBar* bar, CPoint centre);
    void NormalizeRows();
    static bool IsBarVisible(const CTKPToolBar* bar);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSizeParent(AFX_SIZEPARENTPARAMS* layout);
};
