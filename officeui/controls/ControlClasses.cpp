#include "officeui/controls/DARAButton.h"

// The class library keeps no run-time record for CButton; the chain goes on at CWnd.
IMPLEMENT_DYNCREATE(CDARAButton, CWnd)

