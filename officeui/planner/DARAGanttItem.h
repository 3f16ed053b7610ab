// A Gantt task (a named interval with progress, colours, an outline level
// and a group flag) and a link between two tasks. A task reports every
// change to the storage that holds it.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"

class CDARAGanttItemStorageBase;

// Change mask of a task's notification.
enum : DWORD {
    DARA_GANTT_CHANGED_NAME = 0x00000001,
    DARA_GANTT_CHANGED_INTERVAL = 0x00000006,
    DARA_GANTT_CHANGED_PROGRESS = 0x00000008,
    DARA_GANTT_CHANGED_SELECTION = 0x00000020,
    DARA_GANTT_CHANGED_VISIBILITY = 0x00000200,
    DARA_GANTT_CHANGED_ALL = 0xFFFFFFFF,
};

// Stands for "the chart's colour" in a task's colour fields.
const COLORREF DARA_GANTT_DEFAULT_COLOR = 0xFF000000;

class CDARAGanttItem : public CObject {
    DECLARE_SERIAL(CDARAGanttItem)
public:
    CDARAGanttItem();

    void SetName(const CString& name);
    // A finish before the start becomes the start (a milestone).
    void SetInterval(const COleDateTime& start, const COleDateTime& finish);
    // Clamped to 0.0 .. 1.0; NaN counts as 0.0.
    void SetProgress(double progress);
    void SetSelected(BOOL selected);
    void SetVisible(BOOL visible);
    void NotifyStorage(DWORD mask);

    BOOL IsMilestone() const { return m_dtStart == m_dtFinish; }

    void Serialize(CArchive& ar) override;
    virtual void Refresh() { NotifyStorage(0); }

    CDARAGanttItemStorageBase* m_pStorage = nullptr;
    BOOL m_bVisible = TRUE;
    BOOL m_bFlag2 = TRUE;
    BOOL m_bSelected = FALSE;
    int m_nValue1 = 0;
    BOOL m_bGroup = FALSE;
    CString m_strName;
    CString m_strDescription;
    COleDateTime m_dtStart;
    COleDateTime m_dtFinish;
    double m_dProgress = 0.0;
    COLORREF m_clrPrimary = DARA_GANTT_DEFAULT_COLOR;
    COLORREF m_clrComplete = DARA_GANTT_DEFAULT_COLOR;
    int m_nValue2 = 0;
    int m_nLevel = 0;
    DWORD m_dwID = 0;
};

// Link types: the first word names the source's end, the second the target's.
enum {
    DARA_GANTT_LINK_FINISH_FINISH = 0,
    DARA_GANTT_LINK_START_START = 1,
    DARA_GANTT_LINK_START_FINISH = 2,
    DARA_GANTT_LINK_FINISH_START = 3,
};

// A dependency; its points are the routed arrow, relative to the top-left
// corner of the source's bar (empty while either task is hidden).
struct CDARAGanttLink {
    CDARAGanttItem* pSourceItem = nullptr;
    CDARAGanttItem* pTargetItem = nullptr;
    CList<CPoint, CPoint> points{10};
    int nType = DARA_GANTT_LINK_FINISH_START;

    CDARAGanttLink() = default;
    CDARAGanttLink(const CDARAGanttLink& other) { *this = other; }
    CDARAGanttLink& operator=(const CDARAGanttLink& other);
};

// Links refer to tasks by pointer: the storage archives them by task index,
// never as a bare array.
template <>
inline void SerializeElements<CDARAGanttLink>(CArchive&, CDARAGanttLink*, INT_PTR)
{
    AfxThrowNotSupportedException();
}
