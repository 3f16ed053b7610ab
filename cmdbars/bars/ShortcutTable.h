// The keyboard accelerators of a command-bar collection: the table keys are
// translated with, the key names shortcut texts are written with, the
// shortcut text of a command, and the user's table kept in the profile
// value "Accelerators".
#pragma once

#include "classlib/Afx.h"
#include "classlib/Collections.h"

class CTKPCommandBars;

class CTKPShortcutTable : public CCmdTarget {
public:
    CTKPShortcutTable();
    ~CTKPShortcutTable() override;

    virtual BOOL FindDefaultAccelerator(UINT command, CString& text);
    virtual CString FormatShortcut(const ACCEL& accel, int* priority);
    virtual CString GetKeyName(UINT virtualKey);
    virtual BOOL IsShortcutAllowed(const ACCEL& accel) const;
    virtual HACCEL GetAccelTable() const { return accelTable; }
    virtual void Reset();

    BOOL TranslateAccelerator(HWND window, MSG* message);
    void Suspend(BOOL on) { suspendCount += on ? 1 : -1; }
    void SetAccelerators(const ACCEL* records, int count);
    // The default table a host may give; the current table becomes a copy.
    void SetDefaultAccelerators(HACCEL table);
    static HACCEL CopyTable(HACCEL table);
    void SaveAccelerators(LPCWSTR section);
    void LoadAccelerators(LPCWSTR section);
    // Reads no table: bars without a collection compare their access letters by it too.
    static BOOL IsKeyForChar(WCHAR character, UINT virtualKey);
    // The built-in name of a key (empty when it has none).
    CString GetBuiltInKeyName(UINT virtualKey) const;
    // The keyboard layout's name of a key, formatted as shortcut texts show it.
    static CString GetSystemKeyName(UINT virtualKey);

    BOOL allowEscape = FALSE;
    BOOL useSystemKeyNames = FALSE;
    int suspendCount = 0;
    CTKPCommandBars* commandBars = nullptr;
    HACCEL accelTable = nullptr;
    HACCEL defaultTable = nullptr;
    CMap<UINT, UINT, CString, LPCWSTR> keyNames;
};

// The name another host uses for the same table.
using CTKPShortcutManager = CTKPShortcutTable;
