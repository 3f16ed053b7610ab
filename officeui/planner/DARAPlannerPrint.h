// The planner's printing base as the appointments see it: it prints one
// piece of an appointment. The print styles fill in the rest.
#pragma once

#include "classlib/Afx.h"

class CDARAAppointment;
class CDARAAppointmentDrawPart;

class CDARAPlannerPrint : public CObject {
    DECLARE_DYNAMIC(CDARAPlannerPrint)
public:
    CDARAPlannerPrint() = default;
    virtual void PrintAppointment(CDC*, CDARAAppointment*, CDARAAppointmentDrawPart*) {}
};
