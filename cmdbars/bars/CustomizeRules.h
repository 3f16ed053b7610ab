// The rules of the customization sheet that do not depend on its windows:
// naming and numbering new toolbars, assigning and removing shortcut keys,
// and what the control context menu offers for a control.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CTKPCommandBar;
class CTKPCommandBars;
class CTKPControl;

// New user toolbars take ids from here up to TKPID_LASTUSERBAR.
constexpr UINT TKPID_FIRSTUSERBAR = 0xE800;
constexpr UINT TKPID_LASTUSERBAR = 0xE8FE;

// The name offered for a new toolbar: "Custom %d" with the smallest number
// from 1 that no bar has as its title.
CString TKPNewToolbarName(CTKPCommandBars* commandBars);

enum TKPToolbarNameCheck : int {
    TKPNAME_OK = 0,
    TKPNAME_BLANK,   // "The toolbar name cannot be blank."
    TKPNAME_EXISTS,  // another bar has that title
    TKPNAME_LIMIT,   // no id left (creating only)
};
// Checks the name for a new bar (renamed null) or for the bar being
// renamed; for a new bar, id receives the first free id.
int TKPCheckToolbarName(CTKPCommandBars* commandBars, const CString& name, CTKPCommandBar* renamed, UINT& id);

// Shortcut tables as the keyboard page edits them.
// The entry with the same key and modifiers (FNOINVERT ignored), or -1.
int TKPFindShortcut(const std::vector<ACCEL>& table, const ACCEL& key);
// Gives the key to the command: the entry at reuse (from TKPFindShortcut)
// is taken over, or a new one appended. Answers the entry's index.
int TKPAssignShortcut(std::vector<ACCEL>& table, const ACCEL& key, WORD command, int reuse);
// Removes the entry: the last one moves into its place.
BOOL TKPRemoveShortcut(std::vector<ACCEL>& table, int index);
// The entries of an accelerator table (empty for none).
std::vector<ACCEL> TKPAcceleratorEntries(HACCEL table);

// What the control context menu shows for the command id and control.
struct TKPCONTEXTSTATE {
    BOOL enabled;
    BOOL checked;
};
TKPCONTEXTSTATE TKPContextCommandState(CTKPControl* control, UINT id, BOOL clipboardHasBitmap);
// Runs Reset, Delete, the style items, Reset Button Image and Begin a
// Group on the control (the image commands need the sheet); TRUE when the
// command was one of these. Delete removes the control from its bar.
BOOL TKPApplyContextCommand(CTKPCommandBars* commandBars, CTKPControl* control, UINT id);
