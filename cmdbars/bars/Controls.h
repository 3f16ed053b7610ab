// The ordered collection of a bar's controls; it holds one reference to
// each.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CTKPCommandBar;
class CTKPCommandBars;
class CTKPControl;
class CTKPPropExchange;
class CTKPBarInfoList;
struct TKPPROPEXCHANGEOPTIONS;

// Sent to the bar's site before (may supply the control, or change id,
// caption, type and style) and after a control is made for a menu item or a
// toolbar button; lParam is the record.
constexpr UINT TKPM_BEFORECREATECONTROL = 0x285E;
constexpr UINT TKPM_AFTERCREATECONTROL = 0x285F;
struct TKPCONTROLCREATE {
    int commandId;
    CTKPControl* control;
    BOOL toolBar;
    int index;
    HMENU menu;
    CTKPCommandBar* bar;
    LPCWSTR caption;
    int type;
    int style;
};

class CTKPControls : public CCmdTarget {
    DECLARE_DYNCREATE(CTKPControls)
public:
    CTKPControls() = default;
    ~CTKPControls() override;

    int GetCount() const { return static_cast<int>(m_arrControls.size()); }
    CTKPControl* GetAt(int index) const;
    CTKPControl* GetFirst() const { return GetAt(0); }
    CTKPControl* GetNextControl(const CTKPControl* control) const;
    // Inserts an existing control before `before` (appended when outside
    // the range); the collection takes over the caller's reference.
    CTKPControl* AddControl(CTKPControl* control, int before = -1);
    // Same, setting the control's parameter, temporary mark and id first.
    CTKPControl* AddControl(CTKPControl* control, int id, LPCWSTR parameter, int before, BOOL temporary);
    // Creates a control of the type with the id; null for a type this
    // collection cannot make.
    CTKPControl* Add(int type, int id, LPCWSTR parameter = nullptr, int before = -1, BOOL temporary = FALSE);
    // Makes the control for the menu item at the position (a popup control
    // with its popup bar filled for a submenu) and appends it; the site
    // hears TKPM_BEFORECREATECONTROL and TKPM_AFTERCREATECONTROL. Null for
    // an item that makes no control.
    CTKPControl* AddMenuItem(HMENU menu, int position);
    // Where the collection's notifications go: the command bars' site, else
    // the bar's owner, else the bar's site.
    CWnd* GetSite() const;
    // Lays the controls out (see TKPLayoutFlags) inside borders for the
    // length; with TKPLM_COMMIT the controls take their places. Answers the
    // bar's size including the borders.
    CSize CalcDynamicSize(CDC* dc, int length, DWORD layoutFlags, const CRect& borders, int minimum = 0);
    // Appends without renumbering (the caller renumbers once at the end).
    void AppendControl(CTKPControl* control);
    // Inserts a clone of the control (with recursive, of its popup too).
    CTKPControl* AddClone(CTKPControl* control, int before = -1, BOOL recursive = FALSE);
    void Remove(CTKPControl* control);
    void RemoveAt(int index) { Remove(GetAt(index)); }
    void RemoveAll();
    void RefreshIndexes();
    void SetParent(CTKPCommandBar* bar);
    // onlyShown: controls with no hide flag; otherwise those hidden only
    // because they did not fit count too.
    int GetVisibleCount(BOOL onlyShown = TRUE) const;
    CTKPCommandBars* GetCommandBars() const;
    // The next control the user reaches from index in the direction (+1 or
    // -1), wrapping once; -1 when none.
    int GetNext(int index, int direction, BOOL keyboard = TRUE, BOOL skipTemporary = FALSE,
                BOOL skipRarelyUsed = FALSE) const;
    CTKPControl* HitTest(CPoint point) const;
    // Type 0 and id -1 match any.
    CTKPControl* FindControl(int type, int id, BOOL visibleOnly = FALSE, BOOL recursive = FALSE) const;
    CTKPControl* FindControl(int id) const { return FindControl(0, id, FALSE, FALSE); }

    // A new collection with clones of the controls that are not temporary
    // (and a duplicate of the originals); the caller owns the reference.
    CTKPControls* Duplicate(BOOL recursive = FALSE) const;
    // Keeps a duplicate of the controls as they are now, to detect and undo
    // the user's changes.
    void CreateOriginalControls();
    void ClearOriginalControls();
    CTKPControls* GetOriginalControls() const { return m_pOriginalControls; }
    // Whether both hold alike controls, temporary ones not counted.
    BOOL Compare(const CTKPControls* other) const;
    // TRUE when there are no originals or the controls differ from them.
    BOOL IsChanged() const { return !m_pOriginalControls || !Compare(m_pOriginalControls); }

    CTKPCommandBar* m_pParent = nullptr;
    std::vector<CTKPControl*> m_arrControls;
    CTKPCommandBars* m_pCommandBars = nullptr;
    CTKPControls* m_pOriginalControls = nullptr;

    // The non-temporary controls with their classes, and the original
    // controls when the options ask for them.
    void DoPropExchange(CTKPPropExchange* px);
    void GenerateCommandBarList(CTKPBarInfoList* list, TKPPROPEXCHANGEOPTIONS* options);
    void RestoreCommandBarList(CTKPBarInfoList* list);

    // A new control of the class of a control type (1 to 8); null for any
    // other code.
    static CTKPControl* CreateControlOfType(int type);
    // The text of a menu item by position.
    static CString MenuText(HMENU menu, int position);

private:
    // The popup bar for a popup control: the site's (TKPM_NEWBAR, which may
    // change the caption) or a new one; the caller owns the reference.
    CTKPCommandBar* RequestPopupBar(CTKPControl* control, CString& caption) const;
};
