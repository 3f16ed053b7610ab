// A document view that holds a planner window over its whole client area:
// it passes on the Edit commands, the focus, its size and the printing
// steps, and turns the window's notices to its parent into virtual calls
// an application overrides.
#pragma once

#include "classlib/Afx.h"
#include "classlib/View.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

class CDARAPlannerManagerView : public CView {
    DECLARE_DYNCREATE(CDARAPlannerManagerView)
public:
    CDARAPlannerManagerView() = default;
    ~CDARAPlannerManagerView() override;

    // The window made from m_pPlannerClass, else the embedded one.
    CDARAPlannerManagerCtrl* GetPlanner() { return m_pPlanner ? m_pPlanner : &m_wndPlanner; }

    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // The hit code under a client point; 0 before the window exists.
    virtual int HitTest(CPoint point);
    virtual void OnAppointmentAdded(CDARAAppointment*) {}
    virtual void OnAppointmentUpdated(CDARAAppointment*) {}
    virtual LRESULT OnBeforeUpdateAppointment(CDARAAppointment*) { return 0; }
    virtual LRESULT OnRemoveAppointment(CDARAAppointment*) { return 0; }
    virtual void OnAllAppointmentsRemoved() {}
    virtual BOOL OnBeforeSelectAppointment(CDARAAppointment*, BOOL) { return TRUE; }
    virtual void OnAppointmentSelected(CDARAAppointment*, BOOL) {}
    virtual void OnDropAppointments() {}
    virtual void OnDragAppointments(DROPEFFECT) {}
    virtual BOOL OnBeginChangeOperation(int) { return TRUE; }
    virtual void OnEndChangeOperation(int, BOOL) {}
    virtual void OnPlannerDblClk(UINT, int, int) {}
    virtual void OnPlannerKeyDown(UINT, UINT, UINT) {}
    virtual void OnSelectTimeInterval(const COleDateTime&, const COleDateTime&) {}
    virtual BOOL OnIconUpDownClick(BOOL) { return FALSE; }
    virtual BOOL OnDayCaptionClick() { return FALSE; }
    virtual BOOL OnWeekCaptionClick() { return FALSE; }
    virtual void OnTypeChanged(int, int) {}
    virtual void OnDateChanged() {}
    virtual void OnResourceIDChanged() {}

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnTimeChange();
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnEditCut();
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    LRESULT OnAddMessage(WPARAM, LPARAM);
    LRESULT OnUpdateMessage(WPARAM, LPARAM);
    LRESULT OnBeforeUpdateMessage(WPARAM, LPARAM);
    LRESULT OnRemoveMessage(WPARAM, LPARAM);
    LRESULT OnRemoveAllMessage(WPARAM, LPARAM);
    LRESULT OnBeforeSelectMessage(WPARAM, LPARAM);
    LRESULT OnSelectMessage(WPARAM, LPARAM);
    LRESULT OnDropMessage(WPARAM, LPARAM);
    LRESULT OnDragMessage(WPARAM, LPARAM);
    LRESULT OnBeginChangeMessage(WPARAM, LPARAM);
    LRESULT OnEndChangeMessage(WPARAM, LPARAM);
    LRESULT OnDblClkMessage(WPARAM, LPARAM);
    LRESULT OnKeyDownMessage(WPARAM, LPARAM);
    LRESULT OnIconUpDownMessage(WPARAM, LPARAM);
    LRESULT OnDayCaptionMessage(WPARAM, LPARAM);
    LRESULT OnWeekCaptionMessage(WPARAM, LPARAM);
    LRESULT OnTypeChangedMessage(WPARAM, LPARAM);
    LRESULT OnDateChangedMessage(WPARAM, LPARAM);
    LRESULT OnResourceChangedMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    CDARAPlannerManagerCtrl m_wndPlanner;
    CDARAPlannerManagerCtrl* m_pPlanner = nullptr;

public:
    // Set before the window is made: the class of planner window to make
    // (derived from CDARAPlannerManagerCtrl; any other is ignored).
    CRuntimeClass* m_pPlannerClass = nullptr;
};
