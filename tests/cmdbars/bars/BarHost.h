// A site window that records the control notifications it hears, with a
// toolbar window inside it, for tests that drive controls by messages.
#pragma once

#include "BarsTestApp.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ToolBar.h"

#include <vector>

class CRecordingSite : public CWnd {
public:
    CRecordingSite();
    ~CRecordingSite() override;

    std::vector<UINT> codes;  // of TKPM_EXECUTE, in order
    std::vector<int> commands;  // ids of WM_COMMAND
    LRESULT answer = 0;       // to TKPM_EXECUTE
    // Whether the code was heard.
    bool Heard(UINT code) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {}
};

// A toolbar with a window, a child of the recording site.
struct CBarHost {
    CBarHost();
    ~CBarHost();
    // Adds the control and lays the bar out so that hosted windows exist.
    template <class T>
    T* Add(T* control)
    {
        bar->GetControls()->AddControl(control);
        Layout();
        return control;
    }
    void Layout();
    CTKPControls* Controls() const { return bar->GetControls(); }

    CRecordingSite site;
    CTKPToolBar* bar;
};

#include <ostream>

// Readable rectangles, points and sizes in test failures.
inline void PrintTo(const CRect& rect, std::ostream* os)
{
    *os << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom << ")";
}
inline void PrintTo(const CPoint& point, std::ostream* os)
{
    *os << "(" << point.x << "," << point.y << ")";
}
inline void PrintTo(const CSize& size, std::ostream* os)
{
    *os << size.cx << "x" << size.cy;
}
