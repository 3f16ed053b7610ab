// The planner's views. The planner code fills in their behaviour; the
// foundation needs their run-time classes and the values the looks read.
#pragma once

#include "classlib/Afx.h"

class CDARAAppointment;
class CDARAAppointmentDrawPartEx;

class CDARAPlannerView : public CObject {
    DECLARE_DYNAMIC(CDARAPlannerView)
public:
    CDARAPlannerView() = default;
    // The colour kept for the view's status bar (-1: none) and its style.
    virtual COLORREF GetStatusBarColor() const { return m_clrStatusBar; }
    virtual int GetStatusBarStyle() const { return m_nStatusBarStyle; }
    // Draws one piece of an appointment; the view leaves the piece's edit
    // and text rectangles and draw flags on it.
    virtual void DrawAppointment(CDC*, CDARAAppointment*, CDARAAppointmentDrawPartEx*) {}

    COLORREF m_clrStatusBar = (COLORREF)-1;
    int m_nStatusBarStyle = 0;
};

class CDARAPlannerViewDay : public CDARAPlannerView {
    DECLARE_DYNCREATE(CDARAPlannerViewDay)
public:
    CDARAPlannerViewDay() = default;
};

class CDARAPlannerViewMonth : public CDARAPlannerView {
    DECLARE_DYNCREATE(CDARAPlannerViewMonth)
public:
    CDARAPlannerViewMonth() = default;
};
