// The in-place edit in which an appointment's description is edited. The
// appointment owns it: Tab and Enter apply the text, Escape discards it,
// losing the focus applies it.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"

class CDARAAppointment;

// What the edit asks of the window it is created in, when that window is a
// planner: the current view's row height (the edit wraps lines when the
// appointment is taller than a row) and whether an edited appointment is
// accepted (the planner files the change and may refuse it). Other parents
// accept every change and edit on one line.
class CDARAPlannerEditHost {
public:
    virtual ~CDARAPlannerEditHost() = default;
    virtual int GetEditRowHeight() const = 0;
    virtual BOOL AcceptEditedAppointment(CDARAAppointment* app, const COleDateTime& date) = 0;
};

class CDARAPlannerEdit : public CEdit {
public:
    explicit CDARAPlannerEdit(CDARAAppointment* owner) : m_pAppointment(owner) {}
    ~CDARAPlannerEdit() override = default;

    BOOL PreTranslateMessage(MSG* msg) override;
    // The appointment lets go of the edit before destroying it.
    void Detach() { m_pAppointment = nullptr; }

protected:
    void OnKillFocusReflect();
    // The window's end deletes the object.
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    CDARAAppointment* m_pAppointment;
};
