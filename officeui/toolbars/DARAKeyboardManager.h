// The owner of keyboard accelerators at run time: installs a table the
// user changed, reloads the resource tables on reset, gives menus the key
// text of a command and turns virtual keys into mnemonic characters.
#pragma once

#include "classlib/Afx.h"

#include <functional>
#include <vector>

class CDocTemplate;

class CDARAKeyboardManager : public CObject {
public:
    // The registry section kept for saved key tables (nothing saves them yet).
    static constexpr const wchar_t* kRegistrySection = L"DARAKeyboardManager";
    // Constructing the manager enables keyboard customization (the
    // process-wide pointer); destroying it disables it.
    CDARAKeyboardManager();
    ~CDARAKeyboardManager() override;

    // A new table from the entries, for the template, else the default (or
    // main) frame; no entries leave it without a table. FALSE leaves the old
    // tables in place.
    BOOL UpdateAcceleratorTable(CDocTemplate* pTemplate, LPACCEL lpAccel, int nSize, CFrameWnd* pDefaultFrame = nullptr);
    // The resource tables of every multi-document template and the main frame.
    BOOL RestoreDefaultAccelerators();
    // Puts the table in place and destroys the one it replaces. A target
    // that had no table simply takes the new one. FALSE only without target.
    BOOL InstallAcceleratorTable(CDocTemplate* pTemplate, HACCEL hAccelNew, CFrameWnd* pDefaultFrame);
    // Destroys the template's or frame's table and leaves it none.
    BOOL RemoveAcceleratorTable(CDocTemplate* pTemplate, CFrameWnd* pDefaultFrame);

    // The key text of the first entry for the command in the frame's
    // default table ("Ctrl+S"); FALSE with an empty text when none.
    static BOOL FindDefaultAccelerator(UINT uiCmd, CString& str, CFrameWnd* pWndFrame, BOOL bIsDefaultFrame);
    // Whether an entry has exactly this key and flag byte.
    static BOOL IsKeyInAccelerators(WORD wKey, BYTE fVirt, CFrameWnd* pWndFrame, BOOL bIsDefaultFrame);
    static BOOL IsKeyPrintable(UINT nChar);
    static UINT TranslateCharToUpper(UINT nChar);
    // Marks the menus and commands of the moment as reached from the keyboard
    // rather than the mouse (a mnemonic key runs a toolbar command).
    static void SetMenusEnteredByKeyboard(BOOL bSet);
    static BOOL AreMenusEnteredByKeyboard();
    static void FreeAcceleratorCaches();
    // How many times a cache copied a table (each copy is made once per handle).
    static int GetCacheRefreshCount();

    static CDARAKeyboardManager* GetInstance();
    // A table about to be destroyed leaves the caches (a new table may get
    // the same handle).
    static void ForgetTable(HACCEL hAccel);

private:
    struct Cache {
        std::vector<ACCEL> entries;
        HACCEL hAccel = nullptr;
    };
    static void RefreshAcceleratorCache(Cache& cache, HACCEL hAccel);
    static Cache& GetCache(BOOL bIsDefaultFrame);
    // The first entry of the frame's default table (through the cache) that matches.
    static const ACCEL* FindEntry(CFrameWnd* pWndFrame, BOOL bIsDefaultFrame,
                                  const std::function<bool(const ACCEL&)>& matches);
    static int s_nCacheRefreshes;
    static BOOL s_bMenusEnteredByKeyboard;
};
