// Draws what sits inside a Gantt chart's task area: bar shadows, task bars
// with their progress, group bars, milestones, the selection frame and the
// link arrows. Holds no state; a different look derives from it.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Dc.h"
#include "officeui/planner/DARAGanttItem.h"

// A GDI object selected into a DC for the life of the selector, then
// deselected and, when the selector made it, deleted.
class CDARAGdiSelector {
public:
    CDARAGdiSelector(HDC dc, HGDIOBJ object, bool owned)
        : m_hDC(dc), m_hObject(object), m_bOwned(owned), m_hOld(object ? ::SelectObject(dc, object) : nullptr)
    {
    }
    ~CDARAGdiSelector()
    {
        if (m_hOld)
            ::SelectObject(m_hDC, m_hOld);
        if (m_bOwned && m_hObject)
            ::DeleteObject(m_hObject);
    }
    CDARAGdiSelector(const CDARAGdiSelector&) = delete;
    CDARAGdiSelector& operator=(const CDARAGdiSelector&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hObject;
    bool m_bOwned;
    HGDIOBJ m_hOld;
};

// A pen made and selected for the life of the object.
class CDARAPenSelector : public CDARAGdiSelector {
public:
    CDARAPenSelector(CDC& dc, int style, int width, COLORREF color)
        : CDARAGdiSelector(dc.GetSafeHdc(), ::CreatePen(style, width, color), true)
    {
    }
};

struct CDARAGanttDrawContext {
    CDARAGanttItem* pItem = nullptr;
    CDC* pDC = nullptr;
    CRect rectClip;
    CRect rectBar;
    COLORREF clrFill = ::GetSysColor(COLOR_BTNFACE);
    COLORREF clrComplete = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF clrBorder = ::GetSysColor(COLOR_WINDOWFRAME);
};

class CDARAGanttRenderer : public CObject {
    DECLARE_DYNAMIC(CDARAGanttRenderer)
public:
    virtual void DrawShadow(CDARAGanttDrawContext& ctx);
    virtual void DrawItem(CDARAGanttDrawContext& ctx);
    virtual void DrawSelection(CDARAGanttDrawContext& ctx);
    virtual void DrawLink(CDARAGanttDrawContext& ctx, const CDARAGanttLink& link);
    virtual void DrawTaskBar(CDARAGanttDrawContext& ctx);
    virtual void DrawGroupBar(CDARAGanttDrawContext& ctx);
    virtual void DrawMilestone(CDARAGanttDrawContext& ctx);
    virtual void DrawLinkSegment(CDARAGanttDrawContext& ctx, int x1, int y1, int x2, int y2, BOOL bFirst, BOOL bLast);
    virtual void DrawGroupBarShape(CDC* pDC, int left, int top, int right, int bottom);
    virtual void DrawMilestoneShape(CDC* pDC, int left, int top, int right, int bottom);

protected:
    // A plain fill through the visual manager's bar hook; factor in percent.
    void FillBar(CDARAGanttDrawContext& ctx, CRect rect, COLORREF color, int factor);
    // The completed part of a task bar, shaded by the look's progress hook.
    void FillProgress(CDARAGanttDrawContext& ctx, CRect rect);
};
