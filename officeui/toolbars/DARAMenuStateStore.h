// The customized contents of the menu bar for each menu it has shown, kept
// while the program runs in one delete-on-close temporary file per menu,
// so that the bar can switch menus without losing the user's changes.
#pragma once

#include "classlib/Afx.h"

#include <map>

class CDARAToolBar;

class CDARAMenuStateStore {
public:
    CDARAMenuStateStore() = default;
    ~CDARAMenuStateStore() = default;
    CDARAMenuStateStore(const CDARAMenuStateStore&) = delete;
    CDARAMenuStateStore& operator=(const CDARAMenuStateStore&) = delete;

    // Writes the bar's buttons as the state of the menu. The earlier state
    // is dropped only once the new one is safely written: a failure keeps it.
    BOOL StoreMenuState(HMENU hMenu, CDARAToolBar& bar);
    // Replaces the bar's buttons with the stored state; FALSE when none.
    BOOL RestoreMenuState(HMENU hMenu, CDARAToolBar& bar);
    BOOL DiscardMenuState(HMENU hMenu);
    BOOL HasMenuState(HMENU hMenu) const { return m_files.count(hMenu) != 0; }
    // Closes (and so deletes) every file.
    void DiscardAll();

    // Set while a bar is written or read: buttons then always carry the
    // fields that later data versions added.
    static BOOL s_bSerializing;
    // The file name of a stored menu, for tests; empty when none.
    CString GetFileName(HMENU hMenu) const;

private:
    struct Entry {
        HANDLE hFile;
        CString name;
    };
    std::map<HMENU, Entry> m_files;
};

// The one store of the program.
CDARAMenuStateStore& DARAGetMenuStateStore();
