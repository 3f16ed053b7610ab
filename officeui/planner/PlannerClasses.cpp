/*
 * Defines the runtime class information of the planner's view and print classes.
 */
#include "officeui/planner/DARAPlannerPrint.h"
#include "officeui/planner/DARAPlannerView.h"

IMPLEMENT_DYNAMIC(CDARAPlannerView, CObject)
IMPLEMENT_DYNCREATE(CDARAPlannerPrint, CObject)
IMPLEMENT_DYNCREATE(CDARAPlannerViewDay, CDARAPlannerView)
