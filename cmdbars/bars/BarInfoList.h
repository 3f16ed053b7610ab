// What a save or load of customized bars carries along: the persistence
// options every exchange of it sees as its owner, and the list of bars
// written or read, each held with a reference.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CTKPCommandBar;
class CTKPCommandBars;

struct TKPPROPEXCHANGEOPTIONS {
    BOOL bSaveOnlyCustomized = TRUE;
    BOOL bSilent = FALSE;
    BOOL bSaveOriginalControls = TRUE;
    CTKPCommandBars* pCommandBars = nullptr;
};

class CTKPBarInfoList {
public:
    CTKPBarInfoList() = default;
    ~CTKPBarInfoList();
    CTKPBarInfoList(const CTKPBarInfoList&) = delete;
    CTKPBarInfoList& operator=(const CTKPBarInfoList&) = delete;

    // Appends the bar with a reference of the list's own.
    void Add(CTKPCommandBar* bar);
    BOOL Contains(const CTKPCommandBar* bar) const;
    CTKPCommandBar* FindBar(int id) const;
    int GetCount() const { return static_cast<int>(m_bars.size()); }
    CTKPCommandBar* GetAt(int index) const { return m_bars[static_cast<size_t>(index)]; }

    // Ids popup bars take while they are saved.
    int m_nNextId = 0x1000000;

private:
    std::vector<CTKPCommandBar*> m_bars;
};
