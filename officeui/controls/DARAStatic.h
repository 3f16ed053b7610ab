// A static text that the library paints on glass (with a glow) and, in the
// visual manager's style, when disabled text is not drawn embossed.
#pragma once

#include "officeui/controls/DARAControlMarks.h"

class CDARAStatic : public CStatic, public CDARAControlMarks {
    DECLARE_DYNAMIC(CDARAStatic)
public:
    CDARAStatic() = default;

    // Whether the library paints the text rather than the platform.
    BOOL PaintsItself() const;
    // DrawText flags for the control's SS_ style.
    static UINT TextFormat(DWORD style);

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnEnable(BOOL bEnable);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void DoPaint(CDC* pDC);
};
