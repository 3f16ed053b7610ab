#include "officeui/planner/DARAPlannerPrint.h"
#include "officeui/planner/DARAPlannerView.h"

IMPLEMENT_DYNAMIC(CDARAPlannerView, CObject)
IMPLEMENT_DYNAMIC(CDARAPlannerPrint, CObject)
IMPLEMENT_DYNCREATE(CDARAPlannerViewDay, CDARAPlannerView)
IMPLEMENT_DYNCREATE(CDARAPlannerViewMonth, CDARAPlannerView)
