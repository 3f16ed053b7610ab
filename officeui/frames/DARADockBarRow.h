// One row of a dock bar: the bars side by side along the dock bar.
#pragma once

#include "classlib/Afx.h"

class CDARADockBar;
class CDARABaseControlBar;
class CDARAControlBar;

class CDARADockBarRow {
public:
    explicit CDARADockBarRow(CDARADockBar* pParentDockBar) : m_pParentDockBar(pParentDockBar) {}
    CDARADockBarRow(const CDARADockBarRow&) = delete;
    CDARADockBarRow& operator=(const CDARADockBarRow&) = delete;

    void AddBar(CDARAControlBar* pBar);
    void RemoveBar(CDARAControlBar* pBar);
    BOOL HasBar(const CDARAControlBar* pBar) const { return m_lstBars.Find(const_cast<CDARAControlBar*>(pBar)) != nullptr; }
    BOOL IsEmpty() const { return m_lstBars.IsEmpty(); }
    // The row's thickness across the dock bar: its thickest visible bar.
    int GetThickness() const;
    // Places the bars one after another from the row's start, at the
    // offset given (dock-bar client coordinates).
    void ArrangeBars();
    void SetOffset(int nOffset) { m_nOffset = nOffset; }
    int GetOffset() const { return m_nOffset; }
    void OnBarResized(CDARABaseControlBar* pBar);
    const CList<CDARAControlBar*, CDARAControlBar*>& GetBars() const { return m_lstBars; }

private:
    CDARADockBar* m_pParentDockBar;
    CList<CDARAControlBar*, CDARAControlBar*> m_lstBars;
    int m_nOffset = 0;
    BOOL m_bArranging = FALSE;
};
