#include "officeui/planner/DARAPlannerView.h"

IMPLEMENT_DYNAMIC(CDARAPlannerView, CObject)
IMPLEMENT_DYNCREATE(CDARAPlannerViewDay, CDARAPlannerView)
IMPLEMENT_DYNCREATE(CDARAPlannerViewMonth, CDARAPlannerView)
