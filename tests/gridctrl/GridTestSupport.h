// Shared pieces of the grid tests: a host window that records the grid's
// notifications and answers its requests, a grid made in it, held keys and
// mouse messages sent as the window system would send them.
#pragma once

#include "gridctrl/CellGridCtrl.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace gridtest {

struct Notice {
    int code;
    int row;
    int col;
};

// The grid with the state the tests read back: the mouse mode, the scroll
// limits, the bars shown, the number of selected cells and the title tip.
class ProbeGrid : public CCellGridCtrl {
public:
    using CCellGridCtrl::CCellGridCtrl;
    int GetMouseMode() const { return m_nMouseMode; }
    int GetHScrollLimit() const { return m_nHScrollLimit; }
    int GetVScrollLimit() const { return m_nVScrollLimit; }
    UINT GetShownScrollBars() const { return m_nShownBars; }
    int GetSelectedCount() const { return static_cast<int>(m_mapSelected.GetCount()); }
    CCellTitleTip& GetTitleTip() { return m_tip; }
};

// A top-level window that receives the grid's WM_NOTIFY and WM_COMMAND.
class GridHost {
public:
    explicit GridHost(int width = 420, int height = 300);
    ~GridHost();
    GridHost(const GridHost&) = delete;
    GridHost& operator=(const GridHost&) = delete;

    HWND Hwnd() const { return m_hwnd; }
    CWnd* Wnd() const { return CWnd::FromHandle(m_hwnd); }

    std::vector<Notice> notices;
    std::vector<WPARAM> commands;
    LRESULT editStartingAnswer = 0;
    LRESULT editDoneAnswer = 0;
    std::vector<CCellGridCellRange> rangeHints;
    // Fills display requests of a virtual grid (none: left unanswered).
    std::function<void(CG_DISPINFO*)> dispInfo;
    int dispRequests = 0;

    int Count(int code) const;
    const Notice* Last(int code) const;
    void Clear()
    {
        notices.clear();
        commands.clear();
        rangeHints.clear();
        dispRequests = 0;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd = nullptr;
};

// Creates the grid window in the host with id 100, every row `height` and
// every column `width` pixels.
void CreateGrid(CCellGridCtrl& grid, GridHost& host, int width = 60, int height = 20, int gridWidth = 400,
                int gridHeight = 260);
// Texts "r<row>c<col>" in every cell.
void FillTexts(CCellGridCtrl& grid);

// The grid's own state that it hands to no caller: the drop target OLE
// calls, the cell a drag is over, and the sizes a print job computed.
struct GridState : CCellGridCtrl {
    static CCellGridDropTarget& DropTarget(CCellGridCtrl& grid) { return grid.*(&GridState::m_dropTarget); }
    static CCellGridCellPos DragOverCell(CCellGridCtrl& grid) { return grid.*(&GridState::m_cellDragOver); }
    static int PageHeight(CCellGridCtrl& grid) { return grid.*(&GridState::m_nPageHeight); }
    static int PageWidth(CCellGridCtrl& grid) { return grid.*(&GridState::m_nPageWidth); }
    static int PageCount(CCellGridCtrl& grid) { return grid.*(&GridState::m_nPageCount); }
    static int PageMultiplier(CCellGridCtrl& grid) { return grid.*(&GridState::m_nPageMultiplier); }
    static CSize CharSize(CCellGridCtrl& grid) { return grid.*(&GridState::m_CharSize); }
};

// Keys held down for the object's lifetime (the thread's key state).
class HeldKeys {
public:
    HeldKeys(std::initializer_list<int> keys);
    ~HeldKeys();

private:
    BYTE m_saved[256];
};

// The centre of a cell, in the grid's client coordinates.
CPoint CellCentre(CCellGridCtrl& grid, int row, int col);
// The grid's window foreground and focused (the open editor keeps the focus).
void TakeFocus(CCellGridCtrl& grid);
void Click(CCellGridCtrl& grid, CPoint point, UINT flags = 0);
void ClickCell(CCellGridCtrl& grid, int row, int col, UINT flags = 0);
void Key(CCellGridCtrl& grid, UINT vk);
void Char(CCellGridCtrl& grid, wchar_t ch);

}  // namespace gridtest
