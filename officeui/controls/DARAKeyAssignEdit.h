// The box in which the user presses the shortcut to assign to a command: it
// captures the key presses itself, records them as an accelerator
// (modifiers and virtual key) and shows that accelerator as text.
#pragma once

#include "classlib/Afx.h"
#include "officeui/toolbars/DARAKeyHelper.h"

class CDARAKeyAssignEdit : public CEdit {
public:
    CDARAKeyAssignEdit();
    ~CDARAKeyAssignEdit() override;

    // Forgets the accelerator and empties the box.
    void Reset();
    BOOL IsArmed() const { return m_bArmed; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL m_bKeyComplete = FALSE;
    ACCEL m_keyAccel{};

protected:
    void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    CDARAKeyHelper m_helper;
    // The next non-modifier key counts: the key that brought the focus in
    // (or its release) does not.
    BOOL m_bArmed = FALSE;
};
