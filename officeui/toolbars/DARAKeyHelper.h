// One accelerator entry as text: "Ctrl+Shift+F2".
#pragma once

#include "classlib/Afx.h"

class CDARAKeyHelper {
public:
    explicit CDARAKeyHelper(const ACCEL* lpAccel = nullptr) : m_lpAccel(lpAccel) {}
    void SetAccelerator(const ACCEL* lpAccel) { m_lpAccel = lpAccel; }
    // Empties the text, then the modifiers' names, each with "+", and the key.
    void Format(CString& str) const;
    // "Pause", or the keyboard's own name of the key, lower case but for
    // its first letter.
    static CString GetKeyName(UINT uiVirtKey);
    // Appends the key's name, followed by "+" unless it is the last.
    static void AddVirtKeyStr(CString& str, UINT uiVirtKey, BOOL bLast = FALSE);

private:
    const ACCEL* m_lpAccel;
};
