// Turns one accelerator entry into the text that lists, menus and tooltips
// show: the modifier names, each followed by "+", then the key's name.
#pragma once

#include "classlib/Afx.h"

class CDARAKeyHelper {
public:
    explicit CDARAKeyHelper(LPACCEL lpAccel = nullptr) : m_lpAccel(lpAccel) {}
    virtual ~CDARAKeyHelper() = default;

    void SetAccelerator(LPACCEL lpAccel) { m_lpAccel = lpAccel; }
    // Empties the text and fills it from the entry (nothing without one).
    void Format(CString& str) const;

protected:
    // Appends a virtual key's name ("Pause", else the platform's key name,
    // lower case with its first letter upper case), and "+" unless last.
    void AddVirtKeyStr(CString& str, UINT uiVirtKey, BOOL bLast = FALSE) const;

    LPACCEL m_lpAccel;
};
