// The user-visible switches of a command-bar collection (full or
// personalised menus, tooltips, icon sizes, animation, keyboard cues), the
// commands personalised menus hide and the hidden commands the user has
// used. Saved in the registry section "%s-Options" or through an archive.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Collections.h"

class CTKPCommandBars;
class CTKPPropExchange;

// A set of command ids (17 buckets, blocks of 10); serialised as a count and
// (id, flag) pairs in bucket order.
class CTKPCommandIdSet : public CMap<UINT, UINT, BOOL, BOOL> {
public:
    CTKPCommandIdSet() : CMap<UINT, UINT, BOOL, BOOL>(10) { InitHashTable(17, FALSE); }
    BOOL Contains(UINT id) const
    {
        BOOL flag;
        return Lookup(id, flag);
    }
};

// Exchanges a set as one blob where the medium keeps blobs, else as a section
// of numbered items; an empty set is not stored where the medium keeps
// defaults out (the registry then keeps an older value).
void TKPExchangeCommandIdSet(CTKPPropExchange* px, LPCWSTR name, CTKPCommandIdSet& set);

class CTKPCommandBarsOptions : public CCmdTarget {
public:
    CTKPCommandBarsOptions();

    void DoPropExchange(CTKPPropExchange* px, BOOL userOptionsOnly = FALSE);
    void Serialize(CArchive& ar) override;

    void HideCommand(UINT id);
    void SetHiddenCommands(const UINT* ids, int count);
    BOOL IsCommandHidden(UINT id) const;
    void SetCommandUsed(UINT id);
    void ResetUsageData() { usedCommands.RemoveAll(); }
    void SetKeyboardCuesShow(int mode);
    // Applies the cue-display mode to the collection.
    void ApplyKeyboardCuesShow();

    BOOL alwaysShowFullMenus = TRUE;
    BOOL showFullAfterDelay = TRUE;
    BOOL toolBarScreenTips = TRUE;
    BOOL toolBarAccelTips = FALSE;
    BOOL largeIcons = FALSE;
    BOOL syncFloatingBars = TRUE;
    BOOL showExpandButtonAlways = TRUE;
    BOOL dblClickFloat = FALSE;
    BOOL showTextBelowIcons = FALSE;
    BOOL altDragCustomization = TRUE;
    BOOL autoHideUnusedPopups = TRUE;
    BOOL customized = FALSE;
    BOOL popupScreenTips = FALSE;
    int animation = 0;
    BOOL autoShortcutText = TRUE;
    int keyboardCuesUse = 1;
    BOOL statusBarDescriptions = TRUE;
    SIZE iconsSize{0, 0};
    SIZE largeIconsSize{0, 0};
    SIZE popupIconsSize{16, 16};
    CTKPCommandIdSet hiddenCommands;
    CTKPCommandIdSet usedCommands;
    CTKPCommandBars* commandBars = nullptr;
    int keyboardCuesShow = 0;

    // Names other hosts use for the same switches.
    BOOL& bAlwaysShowFullMenus = alwaysShowFullMenus;
    BOOL& bShowFullAfterDelay = showFullAfterDelay;
    BOOL& bToolBarScreenTips = toolBarScreenTips;
    BOOL& bToolBarAccelTips = toolBarAccelTips;
    BOOL& bLargeIcons = largeIcons;
    BOOL& bDirty = customized;
};
