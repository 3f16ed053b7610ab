// A group box that the library always paints (frame by the visual manager,
// caption in the bar text colour), on glass too.
#pragma once

#include "officeui/controls/DARAControlMarks.h"

class CDARAGroup : public CButton, public CDARAControlMarks {
    DECLARE_DYNAMIC(CDARAGroup)
public:
    CDARAGroup() = default;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnEnable(BOOL bEnable);
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateUIState(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Draw(CDC* pDC);
    void DoPaint(CDC* pDC);
};
