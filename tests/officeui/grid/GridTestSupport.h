// What the grid's tests share: a host window that records what the grid
// tells its owner, and a grid made in it from a table of values.
#pragma once

#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <functional>
#include <vector>

namespace grid_test {

struct HostMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Copies of the records that lParam pointed at when sent.
    DARAGRID_ITEM_CHANGED changed{};
    DARAGRID_SELNOTIFY sel{};
};

// A visible top-level window (400 x 300 client at 100,100) that records the
// grid's registered messages and WM_NOTIFY records.
class GridHost : public CWnd {
public:
    GridHost();
    ~GridHost() override;
    std::vector<HostMessage> Of(UINT message) const;
    std::vector<HostMessage> Notifications(int code) const;
    void Clear() { m_log.clear(); }
    std::function<BOOL(UINT, WPARAM, LPARAM, LRESULT*)> m_handler;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<HostMessage> m_log;
};

// A grid child of the host filling its client area, with a fixed font.
class GridFixture {
public:
    explicit GridFixture(int nColumns = 3, int nWidth = 80);
    // The same with a grid of a derived class (the fixture deletes it).
    GridFixture(CDARAGridCtrl* pGrid, int nColumns, int nWidth);
    ~GridFixture();
    // Appends a row of values (one per column).
    CDARAGridRow* AddRow(const std::vector<COleVariant>& values, BOOL bLayout = TRUE);
    // The formatted texts of the shown rows in one column ("" for group
    // rows' absent items, their caption in column 0).
    std::vector<CString> ColumnTexts(int nColumn);
    GridHost m_host;
    CDARAGridCtrl& Grid() { return *m_grid; }
    CDARAGridCtrl* m_grid;

private:
    CFont m_font;
};

// The left button down in this thread's keyboard state while the object
// lives, as a real press leaves it until its release is read: messages sent
// to the grid then look like a held button's (a drag selection or a border
// drag starts only while the button is down).
class HeldLeftButton {
public:
    HeldLeftButton() { Set(true); }
    ~HeldLeftButton() { Set(false); }
    HeldLeftButton(const HeldLeftButton&) = delete;
    HeldLeftButton& operator=(const HeldLeftButton&) = delete;
    static void Set(bool down);
};

// A left-button drag sent to a window: press, one move, release.
void SendDrag(CWnd& wnd, CPoint from, CPoint to);

// Rows of numbers enough to scroll a grid of six 200-pixel columns both
// ways, laid out.
void FillPastBothScrollEdges(GridFixture& f);

// A grid whose group rows are twice as high as the others, on the screen
// and on paper.
class TallGroupRowsGrid : public CDARAGridCtrl {
public:
    void UpdateRowHeights() override
    {
        CDARAGridCtrl::UpdateRowHeights();
        if (m_printing)
            m_printGroupRowHeight = 2 * m_printRowHeight;
        else
            m_groupRowHeight = 2 * m_rowHeight;
    }
};

COleVariant Str(LPCWSTR text);
COleVariant I4(long value);
COleVariant UI4(ULONG value);
COleVariant Date(DATE value);

}  // namespace grid_test
