// The planner window's part in printing: it picks the print style of the
// shown view, makes the print object and drives it through one page.
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerPrint.h"

CRuntimeClass* CDARAPlannerManagerCtrl::GetPrintClass() const
{
    switch (m_Type) {
    case VIEW_WORK_WEEK:
    case VIEW_WEEK: return RUNTIME_CLASS(CDARAPlannerPrintWeek);
    case VIEW_MONTH: return RUNTIME_CLASS(CDARAPlannerPrintMonth);
    case VIEW_MULTI: return nullptr;  // the resources' columns have no print style
    default:
        // A day view of one day prints that day, of several the day and its week.
        return m_pCurrentView && m_pCurrentView->GetViewDays() > 1 ? RUNTIME_CLASS(CDARAPlannerPrintDual)
                                                                    : RUNTIME_CLASS(CDARAPlannerPrintDay);
    }
}

CDARAPlannerPrint* CDARAPlannerManagerCtrl::PreparePrinting(CPrintInfo* pInfo, CRuntimeClass* pPrintClass)
{
    delete m_pPrinter;
    m_pPrinter = nullptr;
    // Only a print style: any other class given stands for the view's own.
    CRuntimeClass* rtc = pPrintClass && pPrintClass->IsDerivedFrom(RUNTIME_CLASS(CDARAPlannerPrint)) ? pPrintClass
                                                                                                     : GetPrintClass();
    if (!rtc)
        return nullptr;
    m_pPrinter = static_cast<CDARAPlannerPrint*>(rtc->CreateObject());
    if (m_pPrinter)
        m_pPrinter->OnPreparePrinting(pInfo);
    return m_pPrinter;
}

void CDARAPlannerManagerCtrl::BeginPrinting(CDC* pDC, CPrintInfo* pInfo, CRuntimeClass* pPrintClass)
{
    if (!m_pPrinter && !PreparePrinting(nullptr, pPrintClass))
        return;
    m_pPrinter->OnBeginPrinting(pDC, pInfo, this);
}

void CDARAPlannerManagerCtrl::Print(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pPrinter)
        m_pPrinter->OnPrint(pDC, pInfo);
}

void CDARAPlannerManagerCtrl::EndPrinting(CDC*, CPrintInfo*)
{
    delete m_pPrinter;
    m_pPrinter = nullptr;
    // The print layout wrote into the appointments.
    AdjustLayout(TRUE);
}
