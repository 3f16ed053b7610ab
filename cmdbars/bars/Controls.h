// The ordered collection of a bar's controls; it holds one reference to
// each.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CTKPCommandBar;
class CTKPCommandBars;
class CTKPControl;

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
    void Remove(CTKPControl* control);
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

    CTKPCommandBar* m_pParent = nullptr;
    std::vector<CTKPControl*> m_arrControls;
    CTKPCommandBars* m_pCommandBars = nullptr;
};
