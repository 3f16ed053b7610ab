// Command ids for menus that can be torn off into floating toolbars. A
// marked popup (MF_MENUBARBREAK) gets an id from the application's range,
// written into the item's text as 0x01 <id> 0x01 <text> so that bars built
// from the menu find it again.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CDARATearOffMenuManager : public CObject {
public:
    // Ids uiFirst..uiLast; an empty or zero range hands out nothing.
    CDARATearOffMenuManager(UINT uiFirst = 0, UINT uiLast = 0);
    ~CDARATearOffMenuManager() override;

    void SetRange(UINT uiFirst, UINT uiLast);
    // Gives an id to every marked popup of the menu and its sub-menus.
    void SetupTearOffMenus(HMENU hMenu);
    // Frees the ids the menu carries; null frees all.
    void ReleaseIds(HMENU hMenu);
    // 0 when none is free.
    UINT GetFreeTearOffId();
    // Counts uses up or down (never below 0); ids outside the range are ignored.
    void SetInUse(UINT uiId, BOOL bInUse);
    int GetUseCount(UINT uiId) const;

    // The id at the front of the text (0 without one); the text loses the tag.
    static UINT ParseTearOffId(CString& text);
    static void BuildTearOffText(UINT uiId, CString& text);

private:
    BOOL InRange(UINT uiId) const { return m_uiFirst != 0 && uiId >= m_uiFirst && uiId <= m_uiLast; }
    UINT m_uiFirst = 0;
    UINT m_uiLast = 0;
    std::vector<int> m_used;
};

// The manager of the program, or null (the application installs one; the
// pointer does not own it).
CDARATearOffMenuManager* DARAGetTearOffMenuManager();
void DARASetTearOffMenuManager(CDARATearOffMenuManager* pManager);
