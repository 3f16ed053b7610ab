// What a saved layout keeps of one pane pinned away to a side's strip, and
// the archive it is kept in.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CDARADockingControlBar;

class CDARAAutoHideBarRecord : public CObject {
public:
    CDARAAutoHideBarRecord() = default;
    CDARAAutoHideBarRecord(const CDARAAutoHideBarRecord&) = default;
    CDARAAutoHideBarRecord& operator=(const CDARAAutoHideBarRecord&) = default;

    // Takes what the archive keeps of a pinned pane: its id, its side, its
    // visibility (shown, unless it hides while pinned), no sibling ids, its
    // window rectangle (its full one while slid away) and its strip's flags.
    void RecordBar(CDARADockingControlBar* pBar);
    // Bar id, side, visibility, the sibling ids (count, then the ids; -1
    // entries are skipped when read), the rectangle and the three flags.
    // Reading throws on a side that is none of the four or a count out of
    // bounds.
    void Serialize(CArchive& ar) override;

    int m_nBarID = -1;
    DWORD m_dwAlignment = 0;
    BOOL m_bVisible = FALSE;
    // Layouts saved before kept a tab group pinned whole here: then the id
    // is the group's and these are its panes, in tab order.
    std::vector<int> m_lstSiblingIds;
    CRect m_rectBar;
    // The strip's first-of-group, last-of-group and on-top flags; for a
    // tab group of those earlier layouts, its first strip's first flag, its
    // last strip's last flag and the 1-based place of its strip on top
    // (0: none).
    int m_nToolbarFlags[3] = {1, 1, 1};
    // The bar the record was made from or applied to; not archived.
    CDARADockingControlBar* m_pBar = nullptr;
};
